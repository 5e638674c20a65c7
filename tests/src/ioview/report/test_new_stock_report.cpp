// The new-share calendar and its report view: replies accepted or refused (a bad one keeps the
// list), 64-bit millisecond dates, the listeners told, the rows of both modes from fixture
// replies over the embedded market's merchandise (the bid fallback of the change, an issue
// price of 0, a code the directory lacks), live price updates, the element a saved page
// keeps, and pictures of both modes in both skins from the embedded market's own calendar.
#include "ioview/report/IoViewNewStockReport.h"

#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/signals_test_support.h"
#include "picture_checks.h"
#include "ioview/report/NewStockManager.h"
#include "quotemodel/RealtimePrice.h"
#include "wintime.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace signaltest;
namespace pt = platform::test;

namespace {

// A listener that counts what it is told.
struct NsCounter : CNewStockNotify {
    int told = 0;
    // Runs inside the notification, after the count, so a test can change the manager's
    // registrations while the manager is still telling its listeners.
    std::function<void()> also;
    void OnNewStockDataChanged() override
    {
        ++told;
        if (also)
            also();
    }
};

// A minimal accepted reply. The second record has no price, which shows that a record may leave
// fields out.
const char* const kNsTwoRecords =
    R"({"code":0,"message":"","result":{"records":[{"code":"600000","stock_name":"甲","pub_price":5.5},)"
    R"({"code":"600004","stock_name":"乙"}]}})";

// The grid's text and colour of a column id in a data row.
struct NsCell {
    CString text;
    COLORREF color = 0;
};
// Finds the cell through the column table of the view's current mode, because a column's id is not
// its position in the grid. An id absent from that mode, or a row without such a cell, fails the
// test and gives back an empty text with colour 0.
NsCell NsCellOf(CIoViewNewStockReport& v, int iRow, int iColumnId)
{
    int n = 0;
    const T_NewStockColumn* pCols = CIoViewNewStockReport::GetColumns(v.GetMode(), n);
    for (int c = 0; c < n; ++c)
        if (pCols[c].m_iColumnId == iColumnId)
            if (CGridCellBase* pCell = v.GetGrid()->GetCell(iRow, c))
                return {pCell->GetText(), pCell->GetTextClr()};
    ADD_FAILURE() << "no column " << iColumnId;
    return {};
}

class NewStockTest : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        // The calendar is one instance for the whole process, so a list left by an earlier test
        // would otherwise show up in this one.
        CNewStockManager::Instance()->Reset();
    }
    void TearDown() override
    {
        // Puts the shared market's quotes back. A record that existed gets its saved values again;
        // one that came into being during the test is blanked instead of removed, which leaves
        // pointers to it valid.
        for (auto& [pMerch, saved] : prices) {
            if (saved)
                *pMerch->GetOrCreateRealtimePrice() = *saved;
            else if (pMerch->m_pRealtimePrice)
                *pMerch->m_pRealtimePrice = CRealtimePrice();
        }
        CNewStockManager::Instance()->Reset();
        SignalsTest::TearDown();
    }
    // The merchandise's realtime record for the test (put back afterwards).
    CRealtimePrice& Price(CMerch* pMerch)
    {
        // The copy is taken before GetOrCreateRealtimePrice, since afterwards a merchandise that
        // had no record could not be told from one that had. Call Price once per merchandise: a
        // second call would save the test's own values and, being restored last, leave them in
        // place.
        prices.emplace_back(pMerch, pMerch->m_pRealtimePrice ? std::make_unique<CRealtimePrice>(*pMerch->m_pRealtimePrice)
                                                             : nullptr);
        CRealtimePrice& p = *pMerch->GetOrCreateRealtimePrice();
        // Starts from a blank record, so that a row shows only the fields the test sets and
        // nothing the market delivered before.
        p = CRealtimePrice();
        return p;
    }
    void MakeView(CIoViewNewStockReport& v, int iMode, CAbsCenterManager* pCenter, int cx = 1000, int cy = 300)
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        // Mode and center manager are set before Create, so whatever the view does while its
        // window is made already sees both.
        v.SetMode(iMode);
        v.SetCenterManager(pCenter);
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &frame, 9));
        pt::Pump();
    }
    void EndView(CIoViewNewStockReport& v)
    {
        // Leaves the frame without a window, so MakeView can create it again for another view in
        // the same test.
        v.DestroyWindow();
        frame.DestroyWindow();
        pt::Pump();
    }
    // The records to put back, with a null copy for merchandise that had none.
    std::vector<std::pair<CMerch*, std::unique_ptr<CRealtimePrice>>> prices;
    CWnd frame;
};

}  // namespace

TEST_F(NewStockTest, BadRepliesKeepTheListAndOnlyAcceptedOnesAreTold)
{
    CNewStockManager* m = CNewStockManager::Instance();
    NsCounter counter;
    m->AddNotify(&counter);
    m->AddNotify(&counter);  // once only
    ASSERT_TRUE(m->ParseReply(kNsTwoRecords, true));
    EXPECT_EQ(counter.told, 1);
    ASSERT_EQ(m->GetList(true).size(), 2u);
    EXPECT_TRUE(m->GetList(false).empty());  // the other list is untouched

    // Each entry breaks one condition of an accepted reply. The later ones are well-formed JSON,
    // so parsing alone is not enough: code must be the number 0, message must be there, and result
    // must hold an array of records.
    const struct {
        const char* name;
        const char* json;
    } bad[] = {
        {"not json", "{\"code\":0,"},
        {"empty", ""},
        {"an array", "[1,2]"},
        {"no code", R"({"message":"","result":{"records":[]}})"},
        {"no message", R"({"code":0,"result":{"records":[]}})"},
        {"no result", R"({"code":0,"message":""})"},
        {"code not 0", R"({"code":3,"message":"busy","result":{"records":[]}})"},
        {"code as text", R"({"code":"0","message":"","result":{"records":[]}})"},
        {"records not an array", R"({"code":0,"message":"","result":{"records":{}}})"},
        {"result without records", R"({"code":0,"message":"","result":{}})"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(m->ParseReply(c.json, true));
        EXPECT_EQ(m->GetList(true).size(), 2u);
        // Size and first code are checked after each refusal, so a reply that clears the list
        // before it is found bad would be caught at its own entry.
        EXPECT_EQ(m->GetList(true)[0].m_StrCode, L"600000");
    }
    // Still the one call from the accepted reply; the refusals in the loop added none.
    EXPECT_EQ(counter.told, 1);

    // No records: the list is emptied, and that is news too.
    ASSERT_TRUE(m->ParseReply(R"({"code":0,"message":"","result":{"records":[]}})", true));
    EXPECT_TRUE(m->GetList(true).empty());
    EXPECT_EQ(counter.told, 2);

    // A listener that leaves while it is told ends its own calls; the others still hear.
    NsCounter leaving, staying;
    // Removes the listener from within its own call, so the manager must stand a change to its
    // listeners while it goes through them.
    leaving.also = [&] { m->RemoveNotify(&leaving); };
    m->AddNotify(&leaving);
    m->AddNotify(&staying);
    ASSERT_TRUE(m->ParseReply(kNsTwoRecords, false));
    ASSERT_TRUE(m->ParseReply(kNsTwoRecords, false));
    // The first reply counts and unregisters this listener, so the second no longer reaches it.
    // The one registered after it hears both, so the removal made the manager skip nobody.
    EXPECT_EQ(leaving.told, 1);
    EXPECT_EQ(staying.told, 2);
    // The listeners are registered by address and live in this function, so those still registered
    // must be taken out before it returns.
    m->RemoveNotify(&counter);
    m->RemoveNotify(&staying);
}

TEST_F(NewStockTest, RecordFieldsTheirTypesAndSixtyFourBitDates)
{
    CNewStockManager* m = CNewStockManager::Instance();
    // The first record gives its fields in the expected types; the second mixes in text, an array
    // and a fraction where other types are wanted. The reply as a whole is accepted, so a field of
    // the wrong type costs only that field.
    ASSERT_TRUE(m->ParseReply(
        R"({"code":0,"message":"ok","result":{"records":[)"
        R"({"code":"688721","stock_name":"澄川科技","purchase_code":"787721","pub_price":12.5,"pub_win_rate":23.4,)"
        R"("industry_win_rate":30,"pub_total":4500,"net_pub_total":4294967301,"purchase_limit":1.5,)"
        R"("first_day_close_price":30.25,"purchase_date":1699963200000,"sign_date":4102444800000,"listed_date":0},)"
        R"({"code":600000,"stock_name":["x"],"pub_price":"12","pub_total":45.5,"purchase_date":"1699963200000",)"
        R"("listed_date":1699963200123.0}]}})",
        false));
    const auto& a = m->GetList(false);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].m_StrCode, L"688721");
    EXPECT_EQ(a[0].m_StrName, L"澄川科技");
    EXPECT_EQ(a[0].m_StrPurchaseCode, L"787721");
    EXPECT_FLOAT_EQ(a[0].m_fPubPrice, 12.5f);
    EXPECT_FLOAT_EQ(a[0].m_fPubWinRate, 23.4f);
    EXPECT_FLOAT_EQ(a[0].m_fIndustryWinRate, 30.f);
    EXPECT_EQ(a[0].m_iPubTotal, 4500);
    // 4294967301 is 2^32 + 5, so a 32-bit field keeps 5.
    EXPECT_EQ(a[0].m_iNetPubTotal, 5);  // the low 32 bits
    EXPECT_FLOAT_EQ(a[0].m_fPurchaseLimit, 1.5f);
    EXPECT_FLOAT_EQ(a[0].m_fFirstDayClose, 30.25f);
    EXPECT_EQ(a[0].m_iPurchaseDate, 1699963200);
    // 4102444800 seconds is above 2147483647, the largest signed 32-bit value, so the dates need
    // 64 bits throughout. A 32-bit step on the way would already break the milliseconds.
    EXPECT_EQ(a[0].m_iSignDate, int64_t(4102444800));  // past 2038
    EXPECT_EQ(a[0].m_iListedDate, 0);
    // Values of another type are left at their defaults.
    EXPECT_TRUE(a[1].m_StrCode.IsEmpty());
    EXPECT_TRUE(a[1].m_StrName.IsEmpty());
    EXPECT_EQ(a[1].m_fPubPrice, 0.f);
    // 45.5 is not cut to 45: a fraction in a whole-number field counts as another type.
    EXPECT_EQ(a[1].m_iPubTotal, 0);
    // The same date in quotes is not converted.
    EXPECT_EQ(a[1].m_iPurchaseDate, 0);
    // Dates may come as floating-point numbers, unlike pub_total. The division by 1000 drops the
    // 123 ms.
    EXPECT_EQ(a[1].m_iListedDate, 1699963200);
}

TEST_F(NewStockTest, MillisecondDatesReadTheSameDayFromUtcMinusToPlusEleven)
{
    // The zone belongs to the process, so it is kept here and set again at the end for the tests
    // that follow.
    const std::string zone = platform::sys::GetLocalTimeZone();
    // Noon UTC on 14 November 2023, as the reply gives it.
    const int64_t t = int64_t(1699963200000) / 1000;
    // The sign in the Etc names is reversed: Etc/GMT+11 is eleven hours behind UTC. Noon UTC is
    // 01:00 there and 23:00 in Etc/GMT-11, so both ends are still on the 14th. An hour further
    // either way would come close to the change of day.
    for (const char* z : {"Etc/GMT+11", "America/New_York", "Europe/London", "Asia/Shanghai", "Etc/GMT-11"}) {
        ASSERT_TRUE(platform::sys::SetLocalTimeZone(z)) << z;
        EXPECT_EQ(std::string(CW2A(CIoViewNewStockReport::FormatDay(t))), "20231114") << z;
    }
    // 0 stands for a date not given, and must not be shown as a day in 1970.
    EXPECT_EQ(CIoViewNewStockReport::FormatDay(0), L"-");
    platform::sys::SetLocalTimeZone(zone.c_str());
}

TEST_F(NewStockTest, ListedRowsFromTheirRecordsAndTheirQuotes)
{
    CMerch* pA = Find(1, L"600000");
    CMerch* pB = Find(1, L"600004");
    ASSERT_TRUE(pA && pB);
    // 600000 has not traded yet: best bid 11 over a previous close of 10.
    CRealtimePrice& a = Price(pA);
    a.m_fPricePrevClose = 10.f;
    a.m_astBuyPrices[0].m_fPrice = 11.f;
    // 600004 trades below its open.
    CRealtimePrice& b = Price(pB);
    b.m_fPricePrevClose = 10.f;
    b.m_fPriceOpen = 10.f;
    b.m_fPriceNew = 9.5f;
    b.m_fVolumeTotal = 123456.f;
    ASSERT_TRUE(CNewStockManager::Instance()->ParseReply(
        R"({"code":0,"message":"","result":{"records":[)"
        R"({"code":"600000","stock_name":"浦发","pub_price":5,"first_day_close_price":8,"listed_date":1699963200000},)"
        R"({"code":"600004","stock_name":"白云","pub_price":0,"first_day_close_price":12},)"
        R"({"code":"688999","stock_name":"未知","pub_price":6}]}})",
        true));

    CIoViewNewStockReport v;
    MakeView(v, CIoViewNewStockReport::kModeListed, spy.get());
    // The header and one row for each of the three records, including the one without merchandise.
    ASSERT_EQ(v.GetGrid()->GetRowCount(), 4);
    // Row 1 has no latest price. Its bid feeds the change alone, (11 - 10) / 10 = 10%, while
    // columns 11 and 13 fall back on the previous close: (10 - 5) / 5 = 100% and (10 - 8) / 8 =
    // 25%. Column 12 is first-day close against issue price, (8 - 5) / 5 = 60%. In row 2 the
    // latest price counts: (9.5 - 10) / 10 = -5% and (9.5 - 12) / 12 = -20.83%. An issue price of
    // 0 would divide by zero, so a dash is shown.
    const struct {
        int row, column;
        const wchar_t* text;
        COLORREF color;  // 0: not checked
    } cells[] = {
        {1, 0, L"1", RGB(200, 200, 200)},
        {1, 1, L"600000", 0},
        {1, 2, L"浦发", RGB(245, 253, 170)},
        {1, 3, L"10.00", RGB(233, 70, 70)},   // from the bid
        {1, 4, L"0.00", RGB(230, 230, 230)},
        {1, 5, L"20231114", 0},
        {1, 11, L"100.00", RGB(233, 70, 70)},  // previous close 10 against 5
        {1, 12, L"60.00", RGB(233, 70, 70)},
        {1, 13, L"25.00", RGB(233, 70, 70)},
        {2, 3, L"-5.00", RGB(51, 204, 102)},
        {2, 4, L"9.50", RGB(51, 204, 102)},
        {2, 5, L"-", 0},
        {2, 11, L"-", 0},  // issue price 0
        {2, 12, L"-", 0},
        {2, 13, L"-20.83", RGB(51, 204, 102)},
        {3, 1, L"688999", 0},  // not in the directory: its row all the same
        {3, 2, L"未知", 0},
        {3, 3, L"-", 0},
        {3, 4, L"-", 0},
        {3, 9, L"-", 0},
        {3, 10, L"-", 0},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        const NsCell got = NsCellOf(v, c.row, c.column);
        EXPECT_EQ(got.text, c.text);
        if (c.color) {
            EXPECT_EQ(got.color, c.color);
        }
    }
    EXPECT_EQ(v.GetRowMerch(1), pA);
    // Callers of GetRowMerch must expect null for a row whose code is not in the directory.
    EXPECT_EQ(v.GetRowMerch(3), nullptr);

    // A live price refills its row only.
    b.m_fPriceNew = 10.5f;
    v.OnVDataRealtimePriceUpdate(pB);
    EXPECT_EQ(NsCellOf(v, 2, 4).text, L"10.50");
    EXPECT_EQ(NsCellOf(v, 2, 4).color, RGB(233, 70, 70));

    // A bad reply leaves the rows; a new one refills them through the view's registration.
    EXPECT_FALSE(CNewStockManager::Instance()->ParseReply("{}", true));
    EXPECT_EQ(v.GetGrid()->GetRowCount(), 4);
    ASSERT_TRUE(CNewStockManager::Instance()->ParseReply(R"({"code":0,"message":"","result":{"records":[]}})", true));
    // The test calls nothing on the view here: the manager tells it of the accepted reply, and the
    // rows follow.
    EXPECT_EQ(v.GetGrid()->GetRowCount(), 1);  // the header alone

    // The attended merchandise: none for an empty list.
    v.RebuildAttendList();
    EXPECT_EQ(v.m_aSmartAttendMerchs.GetSize(), 0);
    EndView(v);
    // A view gone is no longer told.
    EXPECT_TRUE(CNewStockManager::Instance()->ParseReply(kNsTwoRecords, true));
}

TEST_F(NewStockTest, UnlistedRowsShowTheSubscriptionTerms)
{
    ASSERT_TRUE(CNewStockManager::Instance()->ParseReply(
        R"({"code":0,"message":"","result":{"records":[)"
        R"({"code":"301592","stock_name":"北辰智造","purchase_code":"301592","purchase_date":1699963200000,)"
        R"("sign_date":1700136000000,"pub_total":3120,"purchase_limit":1.28,"pub_win_rate":31.456,"listed_date":0}]}})",
        false));
    CIoViewNewStockReport v;
    MakeView(v, CIoViewNewStockReport::kModeUnlisted, spy.get());
    // This mode has its own column table, so the grid is built with other columns than in the
    // listed mode.
    ASSERT_EQ(v.GetGrid()->GetColumnCount(), 10);
    ASSERT_EQ(v.GetGrid()->GetRowCount(), 2);
    const struct {
        int column;
        const wchar_t* text;
    } cells[] = {
        {15, L"301592"}, {16, L"20231114"}, {5, L"-"}, {19, L"3120"}, {22, L"1.28"}, {17, L"31.46"}, {20, L"20231116"},
    };
    // The sign date is 172800 seconds after the purchase date, two days, hence the 16th. The win
    // rate 31.456 is rounded to two decimals, and a listing date of 0 gives a dash.
    for (const auto& c : cells)
        EXPECT_EQ(NsCellOf(v, 1, c.column).text, c.text) << c.column;
    // The unlisted mode attends nothing.
    v.RebuildAttendList();
    // Nothing is attended although the list has a record, unlike the listed mode above, where the
    // list was empty.
    EXPECT_EQ(v.m_aSmartAttendMerchs.GetSize(), 0);
    EndView(v);
}

TEST_F(NewStockTest, TheViewWritesItsElementSoASavedPageKeepsIt)
{
    CIoViewNewStockReport v;
    MakeView(v, CIoViewNewStockReport::kModeListed, spy.get());
    const CString StrXml = v.ToXml();
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    // The element belongs to doc, so doc has to live until FromXml has read it.
    const TiXmlElement* e = doc.RootElement();
    ASSERT_TRUE(e) << static_cast<const char*>(CW2A(StrXml, CP_UTF8));
    EXPECT_STREQ(e->Value(), "IoView");
    ASSERT_TRUE(e->Attribute("IoViewType"));
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewNewStockReport");
    EXPECT_TRUE(v.FromXml(const_cast<TiXmlElement*>(e)));
    EndView(v);
}

namespace {

// Hands the market's new-stock replies to the calendar, as the main frame does.
class NsReplyWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_CENTER_NEW_STOCKS) {
            // The message hands over a string made by the sender. The receiver owns it, and the
            // unique_ptr frees it whether or not the reply is accepted.
            std::unique_ptr<std::string> p(reinterpret_cast<std::string*>(wParam));
            // A non-zero lParam marks the reply for the listed list, zero for the unlisted one.
            if (p)
                CNewStockManager::Instance()->ParseReply(*p, lParam != 0);
            ++replies;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int replies = 0;
};

}  // namespace

TEST_F(NewStockTest, PicturesOfBothModesFromTheMarketsCalendar)
{
    NsReplyWindow sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), L"S", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    // The market is shared with other tests and now posts to this window, so the link has to be
    // undone before the window goes.
    s_pMarket->SetNotifyWnd(sink.m_hWnd);
    app.m_pDocument->m_pAbsCenterManager = s_pMarket;
    const int iSkin = CSkinManager::GetSkinType();
    for (int mode : {int(CIoViewNewStockReport::kModeListed), int(CIoViewNewStockReport::kModeUnlisted)})
        for (int skin = 0; skin <= 1; ++skin) {
            const std::string name = std::string("new_stock_report_") + (mode == 1 ? "listed" : "unlisted") +
                                     (skin ? "_white.png" : "_black.png");
            SCOPED_TRACE(name);
            // The skin is changed before the view is made, so the view is built in it and needs no
            // skin notification.
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            CIoViewNewStockReport v;
            MakeView(v, mode, s_pMarket, 1180, 420);
            // The view asks by itself after a delay. Each round lets the market's worker finish
            // and then pumps, which brings the reply to the sink window and from there through the
            // calendar into the grid. The loop stops at the first data row and gives up after 100
            // rounds.
            for (int i = 0; i < 100 && v.GetGrid()->GetRowCount() <= 1; ++i) {
                s_pMarket->WaitWorkerIdle(60000);
                pt::Pump();
                ::Sleep(10);  // the view asks 50 ms after it was made
            }
            ASSERT_GT(v.GetGrid()->GetRowCount(), 5);
            // The listed rows get their quotes.
            for (int i = 0; mode == 1 && i < 100 && NsCellOf(v, 1, 4).text == L"-"; ++i) {
                s_pMarket->WaitWorkerIdle(60000);
                pt::Pump();
                ::Sleep(10);
            }
            // A listed share must have a price and a first-day result; an unlisted one must have a
            // purchase day but no listing day yet.
            if (mode == 1) {
                EXPECT_NE(NsCellOf(v, 1, 4).text, L"-");
                EXPECT_NE(NsCellOf(v, 1, 12).text, L"-");
            } else {
                EXPECT_EQ(NsCellOf(v, 1, 5).text, L"-");
                EXPECT_NE(NsCellOf(v, 1, 16).text, L"-");
            }
            v.Invalidate();
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name)));
            // A picture can be written even when the texts are missing from it, so the drawn texts
            // are checked separately.
            EXPECT_TRUE(picture::GridTextsDrawn(*v.GetGrid())) << name;
            EndView(v);
        }
    CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
    // The market lets go of the window before it is destroyed, and the document gets back the
    // center the other tests expect.
    s_pMarket->SetNotifyWnd(nullptr);
    app.m_pDocument->m_pAbsCenterManager = spy.get();
    sink.DestroyWindow();
}
