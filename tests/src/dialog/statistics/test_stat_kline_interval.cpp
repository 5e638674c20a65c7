// The K-line interval statistics: the figures of the bars handed over, the cycles that show
// times or date pickers, and moving the interval with the pickers over the merchandise's bars.
#include "dialog/settings/DlgKLineInteval.h"

#include "commonlib/NumberFormat.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include "afxdialog.h"
#include "commctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The smallest market that can own a merchandise. The members stand in the order they are built
// from one another, so the merchandise is destroyed before its market and the market before its
// breed.
struct IntervalMarket {
    CBreed breed{0, L"test"};
    std::unique_ptr<CMarket> market;
    std::unique_ptr<CMerch> merch;
    IntervalMarket()
    {
        CMarketInfo info;
        info.m_iMarketId = 0;
        market = std::make_unique<CMarket>(breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = 0;
        mi.m_StrMerchCode = L"600001";
        mi.m_iVolScale = 100;
        merch = std::make_unique<CMerch>(*market, mi);
    }
};

// The close comes second, before high and low: 10, 11, 12, 9 means open 10, close 11, high 12, low
// 9.
CKLine IntervalBar(int yyyymmdd, float o, float c, float h, float l, float v, float a)
{
    CKLine k;
    k.m_TimeCurrent = GmtTimeFromDate(yyyymmdd);
    k.m_fPriceOpen = o, k.m_fPriceClose = c, k.m_fPriceHigh = h, k.m_fPriceLow = l;
    k.m_fVolume = v, k.m_fAmount = a;
    return k;
}

// A copy of what the dialog showed. It has to be taken while the dialog is open, because the
// controls are gone once DoModal returns.
struct IntervalShown {
    std::map<int, std::wstring> texts;
    bool pickersShown = false, timesShown = false;
};

// The buffer starts zeroed, so a control that does not exist reads as an empty text and not as an
// error.
std::wstring IntervalText(HWND h, int id)
{
    wchar_t sz[256] = {};
    ::GetDlgItemTextW(h, id, sz, 256);
    return sz;
}

IntervalShown IntervalRead(HWND h)
{
    IntervalShown s;
    // The tests look texts up with operator[], which yields an empty string for an id that is not
    // in this list. A newly checked control has to be added here first.
    for (int id : {1378, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1379})
        s.texts[id] = IntervalText(h, id);
    // Each flag needs both of its controls to be visible. IsWindowVisible also looks at the
    // parents, so the dialog itself must be on screen when this runs.
    s.pickersShown = ::IsWindowVisible(::GetDlgItem(h, CDlgKLineInteval::IDC_DATE_START)) &&
                     ::IsWindowVisible(::GetDlgItem(h, CDlgKLineInteval::IDC_DATE_END));
    s.timesShown = ::IsWindowVisible(::GetDlgItem(h, CDlgKLineInteval::IDC_TEXT_START)) &&
                   ::IsWindowVisible(::GetDlgItem(h, CDlgKLineInteval::IDC_TEXT_END));
    return s;
}

// Packs the date into one number, as in 2026 * 10000 + 12 * 100 + 8 = 20261208, so dates compare
// as plain integers.
int IntervalPickerDate(HWND h, int id)
{
    SYSTEMTIME st{};
    ::SendMessageW(::GetDlgItem(h, id), DTM_GETSYSTEMTIME, 0, LPARAM(&st));
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

// Only sets the control; the tests send the change notice apart from it through IntervalNotify.
// That lets a case set both pickers before the dialog reacts. 20261209 splits into 2026, 12 and 9.
void IntervalSetPicker(HWND h, int id, int yyyymmdd)
{
    SYSTEMTIME st{};
    st.wYear = WORD(yyyymmdd / 10000), st.wMonth = WORD(yyyymmdd / 100 % 100), st.wDay = WORD(yyyymmdd % 100);
    st.wHour = 12;
    ::SendMessageW(::GetDlgItem(h, id), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&st));
}

// The user picks a date: the picker tells its dialog.
void IntervalNotify(HWND h, int id)
{
    NMDATETIMECHANGE nm{};
    nm.nmhdr.hwndFrom = ::GetDlgItem(h, id);
    nm.nmhdr.idFrom = UINT_PTR(id);
    nm.nmhdr.code = DTN_DATETIMECHANGE;
    // The notice's own date stays zero, so the dialog can reach the expected interval only by
    // reading the pickers.
    nm.dwFlags = GDT_VALID;
    ::SendMessageW(h, WM_NOTIFY, WPARAM(id), LPARAM(&nm));
}

// Runs the dialog; fnDrive acts on it while it is open.
void IntervalRun(CDlgKLineInteval& Dlg, const std::function<void(HWND)>& fnDrive)
{
    // DoModal blocks, so the work is done from a hook that is called with the modal window. After
    // fnDrive it sends Cancel, which lets DoModal return.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // Windows of other classes are left alone: they are not in the permanent map or fail the
        // cast.
        if (!dynamic_cast<CDlgKLineInteval*>(CWnd::FromHandlePermanent(h)))
            return false;
        fnDrive(h);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    Dlg.DoModal();
    // The hook holds references to this call's arguments, so it must not stay installed after the
    // return.
    platform::ui::SetModalHook(old);
}

// Expected volumes go through the common formatter, so the test checks the sum of the bars, 1000 +
// 1000, and not the way it is written.
CString IntervalVolume(float fShares) { return Float2String(fShares, 2, true, true, false); }

}  // namespace

// For the plain bars the change is 12 - 10 = 2, or 20 % of the base. Turnover is 2000 / 1000000 =
// 0.20 %, and the average price is (10500 + 11500) / 2000 = 11. A missing divisor gives an empty
// text for change and turnover, but 0 for the average.
TEST(StatKLineInterval, FiguresOfTheBarsByCycleCapitalAndBase)
{
    IntervalMarket m;
    const std::vector<CKLine> two = {IntervalBar(20261201, 10, 11, 12, 9, 1000, 10500),
                                     IntervalBar(20261202, 11, 12, 13, 10.5f, 1000, 11500)};
    std::vector<CKLine> zeroClose = two;
    // Only the first close is cleared. With base 0 it is the fallback divisor, so nothing is left
    // to measure the change against. In the case before it the first close serves: 12 - 11 = 1,
    // and 1 / 11 = 9.09 %.
    zeroClose[0].m_fPriceClose = 0;
    std::vector<CKLine> noVolume = two;
    noVolume[0].m_fVolume = noVolume[1].m_fVolume = 0;
    struct Case {
        const char* what;
        int cycle;
        float capital, base;
        std::vector<CKLine> bars;
        bool pickers;
        std::wstring change, turnover, average;
    } cases[] = {
        {"day bars", 1, 1e6f, 10, two, true, L"2.00(20.00%)", L"0.20%", L"11"},
        {"one-minute bars", 0, 1e6f, 10, two, false, L"2.00(20.00%)", L"0.20%", L"11"},
        {"five-minute bars", 2, 1e6f, 10, two, false, L"2.00(20.00%)", L"0.20%", L"11"},
        {"user minutes", 6, 1e6f, 10, two, false, L"2.00(20.00%)", L"0.20%", L"11"},
        {"weeks", 8, 1e6f, 10, two, true, L"2.00(20.00%)", L"0.20%", L"11"},
        {"capital 0", 1, 0, 10, two, true, L"2.00(20.00%)", L"", L"11"},
        {"base 0: the first close", 1, 1e6f, 0, two, true, L"1.00(9.09%)", L"0.20%", L"11"},
        {"base and first close 0", 1, 1e6f, 0, zeroClose, true, L"", L"0.20%", L"11"},
        {"volume 0: no average", 1, 1e6f, 10, noVolume, true, L"2.00(20.00%)", L"0.00%", L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgKLineInteval Dlg;
        Dlg.SetIntervalData(nullptr, m.merch.get(), c.cycle, 3, c.capital, c.base, c.bars.data(), int(c.bars.size()));
        IntervalShown s;
        IntervalRun(Dlg, [&](HWND h) { s = IntervalRead(h); });
        // Cycles 1 and 8 show date pickers; 0, 2 and 6 show times in their place, never both.
        EXPECT_EQ(s.pickersShown, c.pickers);
        EXPECT_EQ(s.timesShown, !c.pickers);
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_CHANGE], c.change);
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_TURNOVER], c.turnover);
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_AVG_PRICE], c.average);
        // These figures are the same in each case: the open of the first bar, the close of the
        // last, and the extremes over both.
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_OPEN], L"10");
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_HIGH], L"13");
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_LOW], L"9");
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_CLOSE], L"12");
        // 13 - 9 = 4, measured against the low: 4 / 9 = 44.44 %.
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_AMPLITUDE], L"4.00(44.44%)");
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_COUNT], L"2");
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_VOLUME],
                  std::wstring(IntervalVolume(c.bars[0].m_fVolume + c.bars[1].m_fVolume).GetString()));
        // Only the start of the text is compared, month and day without leading zeros and then a
        // space. The time after it is left open.
        if (!c.pickers)
            EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_TEXT_START].find(L"12/1 "), 0u);
    }
}

TEST(StatKLineInterval, PickersMoveTheIntervalOverTheMerchandisesBars)
{
    IntervalMarket m;
    // Weekdays of two weeks, the weekend between them without bars.
    const int aDays[] = {20261201, 20261202, 20261203, 20261204, 20261207, 20261208, 20261209, 20261210};
    // The dialog is handed only four bars, yet some cases reach beyond them. The new interval is
    // cut from the merchandise's day bars, so these must be in place before the dialog runs.
    CMerchKLineNode* pNode = m.merch->GetOrCreateMerchKLineNode(EKTBDay);
    for (int i = 0; i < 8; ++i)
        pNode->m_KLines.Add(IntervalBar(aDays[i], 10.f + i, 10.5f + i, 11.f + i, 9.5f + i, 100, 1000));
    // A start picker without a bar on its day moves forward to the next bar, an end picker moves
    // back to the previous one, and a date past the other end stops at that end. For 12-05 and
    // 12-06 together, the start would go to 12-07 and the end to 12-04, which leaves no bars, so
    // the old interval stays.
    struct Case {
        const char* what;
        int start, end;      // the pickers before the change (0: as shown)
        int changed;         // the picker the user changed
        int wantFirst, wantLast;
        int wantCount;
    } cases[] = {
        {"start moved after the end", 20261209, 0, CDlgKLineInteval::IDC_DATE_START, 20261208, 20261208, 1},
        {"end moved before the start", 0, 20261202, CDlgKLineInteval::IDC_DATE_END, 20261203, 20261203, 1},
        {"start into the weekend", 20261205, 0, CDlgKLineInteval::IDC_DATE_START, 20261207, 20261208, 2},
        {"end into the weekend", 0, 20261206, CDlgKLineInteval::IDC_DATE_END, 20261203, 20261204, 2},
        {"start before the data", 20261101, 0, CDlgKLineInteval::IDC_DATE_START, 20261201, 20261208, 6},
        {"end after the data", 0, 20261231, CDlgKLineInteval::IDC_DATE_END, 20261203, 20261210, 6},
        {"both in one gap: nothing changes", 20261205, 20261206, CDlgKLineInteval::IDC_DATE_START, 20261203, 20261208, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown at first: 12-03 to 12-08.
        CDlgKLineInteval Dlg;
        Dlg.SetIntervalData(nullptr, m.merch.get(), 1, 1, 0, 0, pNode->m_KLines.GetData() + 2, 4);
        int iFirst = 0, iLast = 0;
        IntervalShown s;
        IntervalRun(Dlg, [&](HWND h) {
            if (c.start)
                IntervalSetPicker(h, CDlgKLineInteval::IDC_DATE_START, c.start);
            if (c.end)
                IntervalSetPicker(h, CDlgKLineInteval::IDC_DATE_END, c.end);
            // One notice after both pickers are set, so the dialog judges the final pair and not a
            // half-changed one.
            IntervalNotify(h, c.changed);
            // Read again after the notice because the dialog moves the pickers onto the days of
            // real bars.
            iFirst = IntervalPickerDate(h, CDlgKLineInteval::IDC_DATE_START);
            iLast = IntervalPickerDate(h, CDlgKLineInteval::IDC_DATE_END);
            s = IntervalRead(h);
        });
        EXPECT_EQ(iFirst, c.wantFirst);
        EXPECT_EQ(iLast, c.wantLast);
        EXPECT_EQ(s.texts[CDlgKLineInteval::IDC_COUNT], std::to_wstring(c.wantCount));
        // Stops the test on a wrong count, so the access to the first bar below cannot run on an
        // empty array.
        ASSERT_EQ(Dlg.GetKLines().GetSize(), c.wantCount);
        EXPECT_EQ(GetGmtDate(Dlg.GetKLines()[0].m_TimeCurrent), c.wantFirst);
    }
}
