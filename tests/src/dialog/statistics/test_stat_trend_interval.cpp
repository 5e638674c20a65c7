// The intraday interval statistics: deals classed by side and size, the tick store covering
// the interval, the big-deal list's order, the price rows' labels and the big-order limit file.
#include "dialog/statistics/DlgTrendInterval.h"

#include "ioview/chart/chart_test_view.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Market.h"

#include "afxdialog.h"
#include "commctrl.h"
#include "damagedfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A deal at t seconds with no milliseconds. The expectations below fix the kinds: 2 is a buy, 1 a
// sell, 0 neutral. The unit of the volume is up to the test: the list test gives shares.
CTick TrendTick(int64_t t, float price, float volume, int kind)
{
    CTick k;
    k.m_TimeCurrent = CMsTime(CGmtTime(t), 0);
    k.m_fPrice = price;
    k.m_fVolume = volume;
    k.m_eTradeKind = uint32_t(kind);
    return k;
}

// The process id in the name keeps test runs going on at the same time apart. Tests within one
// process share the folder, and calling this again is harmless because an existing directory is
// accepted.
std::filesystem::path TrendTempDir()
{
    auto p = std::filesystem::temp_directory_path() / ("trend_interval_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

// The dialog without a center manager, its limit file in a folder of the test's.
class TestTrendInterval : public CDlgTrendInterval {
public:
    // Has to be set before DoModal, since the dialog gets the place of its limit file from here.
    CString m_StrPath;
    // With no manager to deliver ticks, a test that needs them fills the store and calls the
    // response handler itself.
    CAbsCenterManager* FindCenterManager() override { return nullptr; }
    CString LimitFilePath() const override { return m_StrPath; }
};

// The order of the members matters: the market is built from the breed and the merchandise from
// the market, and destruction runs the other way, so neither goes before what was built from it.
struct TrendMarket {
    CBreed breed{0, L"test"};
    std::unique_ptr<CMarket> market;
    std::unique_ptr<CMerch> merch;
    TrendMarket()
    {
        CMarketInfo info;
        market = std::make_unique<CMarket>(breed, info);
        CMerchInfo mi;
        mi.m_StrMerchCode = L"600001";
        mi.m_iVolScale = 100;
        merch = std::make_unique<CMerch>(*market, mi);
    }
};

// The list view copies the text into the buffer given here, at most 128 characters with the
// terminator. The buffer starts zeroed, so a cell that yields nothing reads as an empty string.
std::wstring TrendListText(HWND hList, int row, int col)
{
    wchar_t sz[128] = {};
    LVITEMW item{};
    item.iSubItem = col;
    item.pszText = sz;
    item.cchTextMax = 128;
    ::SendMessageW(hList, LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&item));
    return sz;
}

}  // namespace

TEST(StatTrendInterval, DealsAreClassedBySideAndSizeAgainstTheLimit)
{
    const std::vector<CTick> ticks = {
        TrendTick(0, 10.0f, 500, 2),   // equal to the limit: big
        TrendTick(0, 10.0f, 499, 2),   // small
        TrendTick(0, 10.1f, 800, 1),   // big sell
        TrendTick(0, 10.1f, 100, 1),   // small sell
        TrendTick(0, 10.2f, 100, 0),   // neutral: neither big nor small
    };
    // The limit is in the same unit as the volumes, and a deal is big from the limit upwards: 500
    // counts as big, 499 as small.
    const T_TrendIntervalStats s = CDlgTrendInterval::CalcStats(ticks.data(), int(ticks.size()), 500);
    EXPECT_EQ(s.m_iBigCount, 2);
    EXPECT_FLOAT_EQ(s.m_fBigVolume, 1300);
    EXPECT_EQ(s.m_iBigBuyCount, 1);
    EXPECT_EQ(s.m_iBigSellCount, 1);
    EXPECT_EQ(s.m_iSmallCount, 2);
    EXPECT_EQ(s.m_iSmallBuyCount, 1);
    EXPECT_EQ(s.m_iSmallSellCount, 1);
    EXPECT_EQ(s.m_iNeutralCount, 1);
    // Side totals take big and small deals together: 500 + 499 = 999 bought, 800 + 100 = 900 sold.
    EXPECT_FLOAT_EQ(s.m_fBuyVolume, 999);
    EXPECT_FLOAT_EQ(s.m_fSellVolume, 900);
    const float total = 1999;
    // The order is big buy, small buy, big sell, small sell, neutral. The neutral 100 is part of
    // the total of 1999, so the five shares add up to 1.
    const float want[5] = {500 / total, 499 / total, 800 / total, 100 / total, 100 / total};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(s.m_afShares[i], want[i]) << i;
    // The maxima are sums per price, not single deals: both buys are at 10.0 and both sells at
    // 10.1. The price 10.2 has only a neutral deal and so gets no entry in the map.
    EXPECT_FLOAT_EQ(s.m_fMaxBuyAtPrice, 999);
    EXPECT_FLOAT_EQ(s.m_fMaxSellAtPrice, 900);
    ASSERT_EQ(s.m_mapPrices.size(), 2u);  // neutral deals draw no bar
    // Without any volume every share is 0.
    const std::vector<CTick> empty = {TrendTick(0, 10, 0, 2), TrendTick(0, 10, 0, 1)};
    // A total of 0 must not be divided by: a NaN share would fail the comparison with 0.
    const T_TrendIntervalStats z = CDlgTrendInterval::CalcStats(empty.data(), 2, 500);
    for (float f : z.m_afShares)
        EXPECT_EQ(f, 0.f);
}

TEST(StatTrendInterval, TheStoreMustCoverTheIntervalForTheTicksToBeComplete)
{
    // The interval runs from 10:00 to the end of the minute that starts at 10:04, that is from t0
    // up to t0 + 300.
    const int64_t t0 = GmtTimeFromMarketTime(2026, 12, 17, 10, 0).GetTime();
    CMerchTimeSales store;
    struct Case {
        const char* what;
        int64_t first, last;  // the store's first and last tick
        bool complete;
        int held;
    } cases[] = {
        {"covering: the last minute whole", t0 - 120, t0 + 600, true, 4},
        {"first tick in the interval's first minute", t0 + 30, t0 + 600, true, 4},
        {"first tick after the interval's first minute", t0 + 90, t0 + 600, false, 4},
        {"last tick before the interval's last minute", t0 - 120, t0 + 230, false, 3},
        {"store after the interval", t0 + 400, t0 + 600, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.m_Ticks.RemoveAll();
        // The set sorts the times and merges equal ones, so a first tick at t0 + 30 is added once.
        // The condition below then drops the fixed times outside the store's range.
        for (int64_t t : std::set<int64_t>{c.first, t0 + 30, t0 + 150, t0 + 240, t0 + 290, c.last})
            if (t >= c.first && t <= c.last)
                store.m_Ticks.Add(TrendTick(t, 10, 100, 2));
        CTickArray held;  // the interval's bars start at 10:00 and 10:04
        // Being complete and the number held are separate results. A store from t0 + 90 still
        // holds four ticks (90, 150, 240, 290) but misses the first minute; one ending at t0 + 230
        // holds three (30, 150, 230).
        const bool complete = CDlgTrendInterval::CollectTicks(store, CGmtTime(t0), CGmtTime(t0 + 240), held);
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(int(held.GetSize()), c.held);
    }
}

TEST(StatTrendInterval, DealTimesAreShownInTheMarketsZone)
{
    // The market's clock is eight hours ahead of GMT, so 17:30 on May 3 becomes 01:30 on May 4 and
    // the date has to move too.
    struct Case {
        int64_t gmt;
        const wchar_t* text;
    } cases[] = {
        {CGmtTime(2026, 5, 3, 15, 30, 0).GetTime(), L"05/03 23:30"},
        {CGmtTime(2026, 5, 3, 17, 30, 0).GetTime(), L"05/04 01:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgTrendInterval::TickTimeText(CMsTime(CGmtTime(c.gmt), 0)), CString(c.text));
}

TEST(StatTrendInterval, BigDealsListNewestFirstAndTheDateColumnTurnsTheOrder)
{
    TrendMarket m;
    const int64_t t0 = GmtTimeFromMarketTime(2026, 12, 17, 10, 0).GetTime();
    CMerchTimeSales* pStore = m.merch->GetOrCreateTimeSales();
    // Shares, against the limit of 500 lots of 100 shares.
    pStore->m_Ticks.Add(TrendTick(t0 - 60, 9.9f, 90000, 2));
    // 50000 shares / 100 = 500 lots, exactly the limit, so this deal is listed; the next one, with
    // 499 lots, is not.
    pStore->m_Ticks.Add(TrendTick(t0 + 10, 10.0f, 50000, 2));
    pStore->m_Ticks.Add(TrendTick(t0 + 70, 10.1f, 49900, 1));  // small: not listed
    pStore->m_Ticks.Add(TrendTick(t0 + 80, 10.2f, 70000, 1));
    // A neutral deal of this size is listed too, although CalcStats counts neutral deals as
    // neither big nor small.
    pStore->m_Ticks.Add(TrendTick(t0 + 90, 10.3f, 80000, 0));
    // Together with the deal at t0 - 60 this makes the store reach beyond both ends of the
    // interval, whose last minute ends at t0 + 180.
    pStore->m_Ticks.Add(TrendTick(t0 + 200, 10.3f, 10000, 0));
    std::vector<CKLine> bars(3);
    for (int i = 0; i < 3; ++i) {
        bars[size_t(i)].m_TimeCurrent = CGmtTime(t0 + i * 60);
        bars[size_t(i)].m_fPriceOpen = bars[size_t(i)].m_fPriceClose = 10;
        bars[size_t(i)].m_fPriceHigh = 10.5f, bars[size_t(i)].m_fPriceLow = 9.5f;
    }
    TestTrendInterval Dlg;
    Dlg.m_StrPath = (TrendTempDir() / "none.xml").wstring().c_str();
    charttest::CTestChartView View;
    // The interval is handed over before DoModal; the bars, the view and the merchandise all
    // outlive the dialog's run.
    Dlg.SetIntervalData(&View, m.merch.get(), 10, bars.data(), 3);
    std::vector<std::vector<std::wstring>> newest, oldest;
    // Copies the texts out, because the list exists only while the dialog is open.
    auto rows = [](HWND hList) {
        std::vector<std::vector<std::wstring>> v;
        const int n = int(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < n; ++r)
            v.push_back({TrendListText(hList, r, 0), TrendListText(hList, r, 1), TrendListText(hList, r, 2),
                         TrendListText(hList, r, 3)});
        return v;
    };
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // The answer for the ticks is delivered by hand. The radio button is then checked
        // explicitly, since a sent WM_COMMAND does not move the check mark by itself.
        Dlg.OnDataRespMerchTimeSales(0, nullptr);
        ::CheckRadioButton(h, CDlgTrendInterval::IDC_PAGE_STATS, CDlgTrendInterval::IDC_PAGE_PRICES,
                           CDlgTrendInterval::IDC_PAGE_BIG);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgTrendInterval::IDC_PAGE_BIG, BN_CLICKED), 0);
        HWND hList = ::GetDlgItem(h, CDlgTrendInterval::IDC_LIST);
        newest = rows(hList);
        // A click on a column header arrives as this notification, with iItem -1 and the column in
        // iSubItem; column 3 is the date. One click turns newest first into oldest first.
        NMLISTVIEW nm{};
        nm.hdr.hwndFrom = hList;
        nm.hdr.idFrom = CDlgTrendInterval::IDC_LIST;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = 3;
        ::SendMessageW(h, WM_NOTIFY, CDlgTrendInterval::IDC_LIST, LPARAM(&nm));
        oldest = rows(hList);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    Dlg.DoModal();
    platform::ui::SetModalHook(old);
    // The interval's ticks (10:00 to 10:02): the deal before it is left out.
    const std::vector<std::vector<std::wstring>> want = {
        {L"中性", L"10.30", L"80000", L"12/17 10:01"},
        {L"主卖", L"10.20", L"70000", L"12/17 10:01"},
        {L"主买", L"10.00", L"50000", L"12/17 10:00"}};
    // The top two rows show the same minute, yet their order is fixed: the deals are at 10:01:30
    // and 10:01:20, so seconds count in the sort.
    EXPECT_EQ(newest, want);
    EXPECT_EQ(oldest, std::vector<std::vector<std::wstring>>(want.rbegin(), want.rend()));
}

TEST(StatTrendInterval, PriceLabelsAreSkippedWhereRowsAreLowerThanALabel)
{
    // The step is the label height divided by the row height, rounded up: 100 / 20 gives rows of 5
    // pixels, and 12 / 5 becomes 3; rows of 6 pixels give 2.
    struct Case {
        const char* what;
        int height, count, label;
        int every;  // every n-th row is labelled, from the lowest
    } cases[] = {
        {"rows as high as a label", 120, 10, 12, 1},
        {"rows of five pixels under twelve-pixel labels", 100, 20, 12, 3},
        {"rows of six pixels under twelve-pixel labels", 120, 20, 12, 2},
        {"tall rows are cut to twenty with gaps", 400, 4, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = CDlgTrendInterval::LayoutPriceRows(0, c.height, c.count, c.label);
        ASSERT_EQ(int(rows.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(rows[size_t(i)].m_bLabel, i % c.every == 0) << "row " << i;
            EXPECT_LT(rows[size_t(i)].m_iTop, rows[size_t(i)].m_iBottom);
            EXPECT_GE(rows[size_t(i)].m_iTop, 0);
            // Row 0 is the lowest, so each further row must end at or above the top of the one
            // before.
            if (i > 0)
                EXPECT_LE(rows[size_t(i)].m_iBottom, rows[size_t(i - 1)].m_iTop);  // upward, no overlap
        }
        // 400 / 4 would give 100 pixels a row; the bar itself stays at 20 and the rest is gap.
        if (c.height / c.count > 20)
            EXPECT_EQ(rows[0].m_iBottom - rows[0].m_iTop, 20);
    }
}

TEST(StatTrendInterval, TheLimitIsAtLeastFiveAndKeptInItsFile)
{
    const auto dir = TrendTempDir();
    // "read" is what the field shows on opening, "applied" what is kept after entering "typed" and
    // applying it. The third file has other element names and still counts: its 2 is raised to 5
    // instead of giving the default 500.
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
        int typed;
        int read, applied;
    } cases[] = {
        {"no file: the default", nullptr, 3, 500, 5},
        {"a stored limit", "<?xml version=\"1.0\" ?>\n<XMLDATA data=\"trend_interval\"><limit value=\"800\"/></XMLDATA>", 1200,
         800, 1200},
        {"a stored limit below five", "<?xml version=\"1.0\" ?>\n<root><x value=\"2\"/></root>", 5, 5, 5},
        {"a damaged file", "<XMLDATA><limit value=", 40, 500, 40},
    };
    // The number goes into the file name, and the checks after the loop rely on the order of the
    // cases: limit0 had no file, limit3 is the damaged one.
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir / ("limit" + std::to_string(i++) + ".xml");
        std::filesystem::remove(path);
        // The temporary stream is closed at the end of its statement, so the content is on disk
        // before the dialog reads it.
        if (c.content)
            std::ofstream(path) << c.content;
        TestTrendInterval Dlg;
        Dlg.m_StrPath = path.wstring().c_str();
        int iRead = 0;
        std::wstring shown;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            iRead = int(::GetDlgItemInt(h, CDlgTrendInterval::IDC_LIMIT, nullptr, FALSE));
            ::SetDlgItemInt(h, CDlgTrendInterval::IDC_LIMIT, UINT(c.typed), FALSE);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgTrendInterval::IDC_APPLY, BN_CLICKED), 0);
            // The field is read back before closing, because applying also corrects what it shows:
            // 3 typed becomes 5.
            wchar_t sz[32] = {};
            ::GetDlgItemTextW(h, CDlgTrendInterval::IDC_LIMIT, sz, 32);
            shown = sz;
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return false;
        });
        Dlg.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_EQ(iRead, c.read);
        EXPECT_EQ(Dlg.GetAppliedLimit(), c.applied);
        EXPECT_EQ(shown, std::to_wstring(c.applied));
        // The fallback -1 differs from all expected limits, so a file that was not written or
        // cannot be read fails here.
        EXPECT_EQ(CDlgTrendInterval::ReadLimitFile(Dlg.m_StrPath, -1), c.applied);
    }
    (void)platform::sys::TakeDamagedFileNotices();
    // The damaged file was set aside, not overwritten.
    int iAside = 0;
    // Searching backwards from position 0 can match only at the start, so this counts names
    // beginning with limit3 other than the file itself, which Apply has written anew.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        iAside += e.path().filename().string().rfind("limit3", 0) == 0 && e.path().filename() != "limit3.xml";
    EXPECT_EQ(iAside, 1);
    // A new file is the plain document this program writes.
    std::ifstream in(dir / "limit0.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("data=\"trend_interval\""), std::string::npos);
    EXPECT_NE(text.find("<limit value=\"5\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(StatTrendInterval, BigDealRowsCompareByColumnAndEqualRowsCompareEqual)
{
    using Row = CDlgTrendInterval::T_BigRow;
    // The values stand in column order: kind, price, volume, time. Row a is smaller than b in all
    // but the volume, which is why column 2 has the opposite sign in the table.
    const Row a{1, 10.0f, 600, 100}, b{2, 10.5f, 500, 200};
    struct Case {
        int column, flag;
        int ab;  // a against b; b against a is its opposite
    } cases[] = {
        {0, 0, 1}, {1, 0, 1}, {2, 0, -1}, {3, 0, 1},   // flag 0: the larger value first
        {0, 1, -1}, {1, 1, -1}, {2, 1, 1}, {3, 1, -1}, // flag 1: the smaller first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.flag);
        EXPECT_EQ(CDlgTrendInterval::CompareRows(&a, &b, c.column, c.flag), c.ab);
        // Swapping the rows must flip the sign and a row must equal itself, or a sort built on
        // this comparison would have no consistent order.
        EXPECT_EQ(CDlgTrendInterval::CompareRows(&b, &a, c.column, c.flag), -c.ab);
        EXPECT_EQ(CDlgTrendInterval::CompareRows(&a, &a, c.column, c.flag), 0);
    }
    // A row goes before a missing one.
    EXPECT_EQ(CDlgTrendInterval::CompareRows(&a, nullptr, 3, 0), -1);
}
