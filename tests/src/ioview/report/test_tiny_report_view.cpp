// The tiny quote table in the program's frame: its layout element (defaults, the period and
// sort-column rules, a round trip of texts that need escaping), the ten rows the embedded
// market ranks, answers that are not its own or are longer or shorter than ten, pushes that
// touch or leave a column, the name's user-block colour, the double click, the context menu,
// and pictures in both skins.
#include "ioview/report/IoViewTinyReport.h"

#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "app/session_support.h"
#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

// One recorded ShowMerchChart call. TinyFrame fills it by brace initialisation, so the fields must
// keep the order of that method's arguments; swapping cmd, market and flag would still compile, as
// all three are int.
struct T_Chart {
    int cmd;
    CString code;
    int market;
    int flag;
};

// Stands in for the main frame so that a double click leaves a record instead of opening a chart
// page: the override does not call the base and always reports success.
class TinyFrame : public CMainFrame {
public:
    std::vector<T_Chart> charts;
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int iFlag) override
    {
        charts.push_back({iCommand, StrCode, iMarketId, iFlag});
        return true;
    }
};

// The view with its ranking requests recorded; with a fake id set they go nowhere and that
// id comes back as the request's.
class CProbeTiny : public CIoViewTinyReport {
public:
    // Communication types in sending order. They are recorded before fakeId is looked at, so
    // requests that go to the real channel are listed too.
    std::vector<E_CommType> sent;
    // Zero lets requests through to the embedded market. Any other value becomes the id of the
    // next requests, and a test then plays the answer itself with Answer().
    int fakeId = 0;
    std::vector<CNewMenu*> tracked;

protected:
    bool SendToRequestChannel(const CMmiCommBase& Req, CReqNodeArray& aNodes) override
    {
        sent.push_back(Req.GetCommType());
        if (!fakeId)
            return CIoViewTinyReport::SendToRequestChannel(Req, aNodes);
        // The view learns the ids it has to wait for from aNodes, so the made-up id must be added
        // here; otherwise an answer carrying it would count as foreign.
        T_ReqNode Node;
        Node.m_iCommunicationId = fakeId;
        aNodes.Add(Node);
        return true;
    }
    void TrackContextMenu(CNewMenu& Menu) override { tracked.push_back(&Menu); }
};

// Polls a condition while keeping the window messages moving. The condition is tested before the
// deadline, so one that already holds returns true without pumping; false means that maxMs ran
// out.
bool PumpUntil(const std::function<bool()>& done, int maxMs = 20000)
{
    // A steady clock keeps the wait at its length even when the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pt::Pump();
        // The short sleep leaves the processor to the threads that work out the answer instead of
        // spinning on the condition.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Opens an offline session with a frame and a blank page, into which AddView puts the view under
// test. The view pointer belongs to the latest AddView call; the fixture never deletes it, as the
// page's view manager has taken it over. Cells or merchandise lists taken from one view must not
// be used after the next AddView.
struct TinyReportTest : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    TinyFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    CProbeTiny* view = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("tinyreport");
        // The roots are moved before the session opens, so that what it reads and writes under the
        // home goes to this test's own folder. The resource path is passed back unchanged.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"tinyuser", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the frame may be
        // missing here. The order matters: the window goes first while its session still exists,
        // and the home folder last.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // Replaces the page's views by one fresh probe. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void AddView(int fakeId = 0)
    {
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        view = new CProbeTiny;
        // The id and the center manager are set before the view joins the page, so that whatever
        // it does while being created already finds them.
        view->fakeId = fakeId;
        view->SetCenterManager(center);
        ASSERT_TRUE(manager.AddIoView(view));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        pt::Pump();
    }
    bool Read(const std::string& attrs)
    {
        TiXmlDocument doc;
        // The attributes are pasted in as they stand, so callers must write them already escaped.
        // The encoding is named because a tab name may hold Chinese text.
        doc.Parse(("<IoView IoViewType=\"IoViewTinyReport\" " + attrs + "/>").c_str(), nullptr, TIXML_ENCODING_UTF8);
        return view->FromXml(doc.RootElement());
    }
    // Takes the first n merchandise of market 1 in the market's own order, so s[0], s[1] and so on
    // are distinct list entries. It returns fewer when the market is short and none when it is not
    // found.
    std::vector<CMerch*> Stocks(size_t n)
    {
        std::vector<CMerch*> a;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && a.size() < n; ++i)
            a.push_back(pMarket->m_MerchsPtr[i]);
        return a;
    }
    // Plays a ranking answer by calling the view directly, without the request channel. The view
    // has dealt with it when the call returns, so tests check the grid at once without pumping.
    void Answer(int id, const std::vector<CMerch*>& merchs)
    {
        CMerchPtrArray a;
        for (CMerch* p : merchs)
            a.Add(p);
        view->OnVDataReportNoSignleMarketUpdate(id, {}, E_MerchReportField(0), 1, 0, long(a.GetSize()), a);
    }
    int FilledRows() const
    {
        int n = 0;
        // Starts below the header. A blank row still exists in the grid but has no merchandise,
        // which is why rows are counted by GetRowMerch and not by the row count.
        for (int r = view->GetFixedRows(); r < view->GetGrid()->GetRowCount(); ++r)
            n += view->GetRowMerch(r) != nullptr;
        return n;
    }
};

std::string U8s(const CString& s)
{
    // The converter is a temporary that dies at the end of this statement, so the text is copied
    // into the string before that.
    return std::string(CW2A(s, CP_UTF8));
}

} // namespace

TEST_F(TinyReportTest, ElementDefaultsAndClamps)
{
    struct Case {
        const char* attrs;
        const wchar_t* markets;
        int sortColumn;
        // Field expected in the report request: column 6 maps to 3 and column 194 to 22, while 15
        // maps to 0, the same value that column 0 leaves.
        int field;
        E_CommType request;
        // PeriodSort counts minutes: 1.5 gives 1.5 * 60000 = 90000 ms. A positive value that is
        // too small is raised, so 0.01 gives 6000 and not 600 ms. Zero, negative, infinite and
        // unreadable values fall back to half a minute, 30000 ms.
        UINT periodMs;
        bool desc;
        bool showTab;
        const wchar_t* tabName;  // null: the sort column's header name
    };
    const E_CommType kRank = ECTReqNoSingleMarketReport, kFive = ECTReqNoSingleMarketFiveRiseReport;
    const Case cases[] = {
        {"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"Markets=\"\" TabName=\"\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"Markets=\"2002\" sortColumnType=\"6\" Desc=\"0\"", L"2002", 6, 3, kRank, 30000, false, false, nullptr},
        {"sortColumnType=\"194\"", L"1,1001,1004,1008", 194, 22, kFive, 30000, true, false, nullptr},
        {"sortColumnType=\"0\"", L"1,1001,1004,1008", 0, 0, kRank, 30000, true, false, nullptr},  // no server field
        {"sortColumnType=\"x\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"PeriodSort=\"1.5\"", L"1,1001,1004,1008", 15, 0, kRank, 90000, true, false, nullptr},
        {"PeriodSort=\"0\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"PeriodSort=\"-1\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"PeriodSort=\"abc\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"PeriodSort=\"nan\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"PeriodSort=\"inf\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, false, nullptr},
        {"PeriodSort=\"0.01\"", L"1,1001,1004,1008", 15, 0, kRank, 6000, true, false, nullptr},
        {"ShowTab=\"1\" TabName=\"热门\"", L"1,1001,1004,1008", 15, 0, kRank, 30000, true, true, L"热门"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        // A new view for each case, so that an attribute left out shows its default and not the
        // value of the case before, and so that sent starts empty.
        AddView(4242);
        ASSERT_TRUE(Read(c.attrs));
        EXPECT_EQ(view->GetMarkets(), c.markets);
        EXPECT_EQ(view->GetSortColumn(), c.sortColumn);
        EXPECT_EQ(int(view->GetReportRequest().m_eMerchReportField), c.field);
        EXPECT_EQ(view->GetReportRequest().m_StrMarketList, c.markets);
        // Both requests are kept filled in whatever column is chosen, and the five-rise one always
        // has field 22. The sort column only decides which of them is sent.
        EXPECT_EQ(view->GetFiveRiseRequest().m_StrMarketList, c.markets);
        EXPECT_EQ(int(view->GetFiveRiseRequest().m_eMerchReportField), 22);
        EXPECT_EQ(view->GetReportRequest().m_bDescSort != 0, c.desc);
        EXPECT_EQ(view->GetFiveRiseRequest().m_bDescSort != 0, c.desc);
        EXPECT_EQ(view->GetReportRequest().m_iCount, 10);
        // Exactly one request goes out per element read. This is an ASSERT because the next line
        // indexes the list.
        ASSERT_EQ(view->sent.size(), 1u);
        EXPECT_EQ(view->sent[0], c.request);
        EXPECT_EQ(view->GetTimerPeriod(), c.periodMs);
        EXPECT_EQ(view->IsShowTab(), c.showTab);
        EXPECT_EQ(view->GetTabName(), c.tabName ? CString(c.tabName) : CReportScheme::GetReportHeaderCnName(c.sortColumn));
        EXPECT_EQ(view->GetAwaitedReqIds().count(4242), 1u);
        // The fifth grid column is the one that follows the sort column, and its header cell
        // carries the same number as item data.
        EXPECT_EQ(view->GetColumnType(4), c.sortColumn);
        EXPECT_EQ(int(view->GetGrid()->GetItemData(0, 4)), c.sortColumn);
    }
    // Elements of another kind are refused and send nothing.
    AddView(4242);
    TiXmlDocument other;
    other.Parse("<IoView IoViewType=\"IoViewSort20\" Markets=\"9\"/>");
    EXPECT_FALSE(view->FromXml(other.RootElement()));
    other.Parse("<View IoViewType=\"IoViewTinyReport\" Markets=\"9\"/>");
    EXPECT_FALSE(view->FromXml(other.RootElement()));
    other.Parse("<IoView Markets=\"9\"/>");
    EXPECT_FALSE(view->FromXml(other.RootElement()));
    EXPECT_TRUE(view->sent.empty());
    EXPECT_TRUE(view->GetMarkets().IsEmpty()) << "the constructor's empty list stays";
    EXPECT_TRUE(view->GetDefaultXML().IsEmpty());
}

TEST_F(TinyReportTest, ElementRoundTripWithTextsThatNeedEscaping)
{
    AddView(7);
    ASSERT_TRUE(Read("ShowTab=\"1\" TabName=\"a&quot;&amp;&lt;b\" Desc=\"0\" sortColumnType=\"14\" PeriodSort=\"2.25\" "
                     "Markets=\"1,a&quot;&amp;&lt;b\""));
    EXPECT_EQ(view->GetTabName(), L"a\"&<b");
    const CString xml = view->ToXml();
    const std::string text = U8s(xml);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows Markets is left open. Spacing and attribute names, MakretId included, are
    // compared exactly as written.
    EXPECT_EQ(text.rfind("<IoView IoViewType=\"IoViewTinyReport\" MerchCode=\"\" MakretId=\"\"     ShowTab=\"1\"  "
                         "TabName=\"a&quot;&amp;&lt;b\"  Desc=\"0\"   sortColumnType=\"14\"  PeriodSort=\"2.250000\"  "
                         "Markets=\"1,a&quot;&amp;&lt;b\"  ",
                         0),
              0u)
        << text;
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << text;
    // The text is read into a fresh view, so the values below can come only from the XML and not
    // from what the first view still held.
    AddView(8);
    ASSERT_TRUE(view->FromXml(doc.RootElement()));
    EXPECT_EQ(view->GetTabName(), L"a\"&<b");
    EXPECT_EQ(view->GetMarkets(), L"1,a\"&<b");
    EXPECT_TRUE(view->IsShowTab());
    EXPECT_FALSE(view->IsDesc());
    EXPECT_EQ(view->GetSortColumn(), 14);
    // 2.25 is exact in binary, so its six-decimal text 2.250000 brings back the same number.
    EXPECT_FLOAT_EQ(view->GetPeriodSort(), 2.25f);
}

TEST_F(TinyReportTest, TheEmbeddedMarketRanksTheTopTen)
{
    AddView();
    ASSERT_TRUE(Read("Markets=\"1,1001\" sortColumnType=\"15\""));
    // Looked at before the first pump, while the answer is still outstanding; once it has been
    // taken the set must be empty again.
    ASSERT_EQ(view->GetAwaitedReqIds().size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return view->GetMerchs().GetSize() == 10; }));
    EXPECT_TRUE(view->GetAwaitedReqIds().empty());
    // Higher than any percentage, so that the first row passes the comparison and sets the real
    // bound for the second.
    float last = 1e30f;
    for (int r = 1; r <= 10; ++r) {
        CMerch* m = view->GetRowMerch(r);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->GetMarketId() == 1 || m->GetMarketId() == 1001) << m->GetMarketId();
        EXPECT_EQ(view->GetGrid()->GetItemText(r, 1), m->GetCode());
        EXPECT_EQ(view->GetGrid()->GetItemText(r, 0), m->m_MerchInfo.m_StrMerchCnName);
        const float fRise = view->GetGrid()->GetCell(r, 4)->GetCompareFloat();
        EXPECT_LE(fRise, last + 0.001f) << "row " << r;  // descending change percentage
        last = fRise;
    }
    // The rows are attended for their prices (kind 8).
    CSmartAttendMerchArray attends;
    view->GetSmartAttendArray(attends);
    ASSERT_EQ(attends.GetSize(), 10);
    for (INT_PTR i = 0; i < attends.GetSize(); ++i)
        EXPECT_EQ(attends[i].m_iDataServiceTypes, 8u);
    // Stepping through the rows stays inside them.
    CMerch* first = view->GetRowMerch(1);
    CMerch* tenth = view->GetRowMerch(10);
    // TRUE steps to the row above and FALSE to the row below. At either end the same merchandise
    // comes back, neither null nor the one at the other end.
    EXPECT_EQ(view->GetNextMerch(first, TRUE), first);
    EXPECT_EQ(view->GetNextMerch(first, FALSE), view->GetRowMerch(2));
    EXPECT_EQ(view->GetNextMerch(tenth, FALSE), tenth);
}

TEST_F(TinyReportTest, OnlyItsOwnAnswersAndNeverMoreThanTenRows)
{
    AddView(500);
    ASSERT_TRUE(Read(""));
    const std::vector<CMerch*> s = Stocks(12);
    // Twelve are needed: two more than the table holds, and s[11] is used below as one that never
    // got a row.
    ASSERT_EQ(s.size(), 12u);
    Answer(499, s);  // another view's answer
    EXPECT_EQ(FilledRows(), 0);
    Answer(500, s);  // its own, longer than ten
    EXPECT_EQ(FilledRows(), 10);
    EXPECT_EQ(view->GetRowMerch(10), s[9]);
    EXPECT_EQ(view->GetMerchs().GetSize(), 10);
    Answer(500, {s[11]});  // answered once: a repeat of the id is stale
    EXPECT_EQ(view->GetRowMerch(1), s[0]);

    // The next request's answer is shorter: the rows below it show nothing.
    view->fakeId = 501;
    view->RequestViewData();
    Answer(500, s);  // the previous id is stale now
    EXPECT_EQ(view->GetRowMerch(1), s[0]);
    // These three differ from the rows on show, so row 1 changing from s[0] to s[5] proves that
    // the answer was taken.
    Answer(501, {s[5], s[6], s[7]});
    EXPECT_EQ(FilledRows(), 3);
    EXPECT_EQ(view->GetRowMerch(1), s[5]);
    for (int r = 4; r <= 10; ++r) {
        EXPECT_EQ(view->GetRowMerch(r), nullptr) << r;
        for (int c = 0; c < 5; ++c)
            EXPECT_TRUE(view->GetGrid()->GetItemText(r, c).IsEmpty()) << r << "," << c;
    }
    EXPECT_EQ(view->GetMerchs().GetSize(), 3);
}

// A skin or language notice rebuilds the rows from the last answer, and the ten rows stay for
// the answers after it, also when it comes before the first one.
TEST_F(TinyReportTest, NoticesKeepTheTenRows)
{
    AddView(900);
    ASSERT_TRUE(Read(""));
    const std::vector<CMerch*> s = Stocks(10);
    view->SkinNotifyUpdate(ESFUSkin);  // before any answer
    // The header and the ten rows, although there is nothing to fill them with yet.
    EXPECT_EQ(view->GetGrid()->GetRowCount(), 11);
    Answer(900, s);
    EXPECT_EQ(FilledRows(), 10);
    view->fakeId = 901;
    view->RequestViewData();
    Answer(901, {s[3], s[4]});
    view->UiNotifyUpdate();  // after a short answer
    // Rebuilding from a two-row answer must not shrink the grid to three rows, or the full answer
    // that follows would not find its ten.
    EXPECT_EQ(view->GetGrid()->GetRowCount(), 11);
    EXPECT_EQ(view->GetRowMerch(1), s[3]);
    EXPECT_EQ(view->GetGrid()->GetItemText(2, 1), s[4]->GetCode());
    view->fakeId = 902;
    view->RequestViewData();
    Answer(902, s);
    EXPECT_EQ(FilledRows(), 10);
}

TEST_F(TinyReportTest, PushesRewriteOnlyTheColumnsTheyTouch)
{
    AddView(600);
    ASSERT_TRUE(Read("sortColumnType=\"15\""));
    const std::vector<CMerch*> s = Stocks(2);
    Answer(600, s);
    CMerch* m = s[0];
    CRealtimePrice* p = m->GetOrCreateRealtimePrice();
    p->m_fPricePrevClose = 10.f;
    p->m_fPriceNew = 10.5f;
    // A full update sets the starting texts: 10.5 against a previous close of 10, a change of 0.5
    // or 5 percent.
    view->OnVDataRealtimePriceUpdate(m);
    const CString latest = view->GetGrid()->GetItemText(1, 2);
    const CString change = view->GetGrid()->GetItemText(1, 3);
    const CString rise = view->GetGrid()->GetItemText(1, 4);
    EXPECT_NE(latest.Find(L"10.5"), -1) << U8s(latest);
    // The price moves to 11 before any push, so the three cells are out of date from here on. A
    // push that wrongly rewrote them would show 11, which is how the first two cases prove that
    // the cells were left alone.
    p->m_fPriceNew = 11.f;
    struct Case {
        const char* what;
        std::vector<int> bits;
        bool rewritten;
    };
    // The rewriting case has to stay last: all cases compare with the texts taken at 10.5, and
    // after a rewrite an untouched cell could no longer be told from a rewritten one.
    const Case cases[] = {
        {"the volume alone", {EQPFVolumeTotal}, false},
        {"the amount and the open", {EQPFAmountTotal, EQPFPriceOpen}, false},
        {"the latest price", {EQPFPriceNew}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_QuotePushFlag flags;
        for (int b : c.bits)
            flags.SetBit(b);
        view->OnVDataRealtimePricePush(m, &flags);
        EXPECT_EQ(view->GetGrid()->GetItemText(1, 2) != latest, c.rewritten);
        EXPECT_EQ(view->GetGrid()->GetItemText(1, 3) != change, c.rewritten);
        EXPECT_EQ(view->GetGrid()->GetItemText(1, 4) != rise, c.rewritten);
        EXPECT_EQ(view->GetGrid()->GetItemText(1, 0), m->m_MerchInfo.m_StrMerchCnName);  // no push touches the name
    }
    EXPECT_NE(view->GetGrid()->GetItemText(1, 2).Find(L"11.0"), -1);
    EXPECT_EQ(view->GetGrid()->GetItemText(2, 1), s[1]->GetCode());  // the other row as it was
}

TEST_F(TinyReportTest, TheNameTakesItsUserBlocksColour)
{
    AddView(700);
    ASSERT_TRUE(Read(""));
    const std::vector<CMerch*> s = Stocks(3);
    // The blocks and their colours must be in place before the answer, since the name cells get
    // their colour when the rows are filled.
    ScopedUserBlock coloured(L"有色块", {s[0]});
    ScopedUserBlock plain(L"无色块", {s[1]});
    coloured.Get()->m_clrBlock = RGB(10, 200, 30);
    // A block with this value does not colour its members: row 2 shows the ordinary text colour,
    // just like row 3, whose merchandise is in neither block.
    plain.Get()->m_clrBlock = 0xFF000000;
    Answer(700, s);
    const COLORREF text = view->GetIoViewColor(ESCText);
    EXPECT_EQ(view->GetGrid()->GetCell(1, 0)->GetTextClr(), RGB(10, 200, 30));
    EXPECT_EQ(view->GetGrid()->GetCell(2, 0)->GetTextClr(), text);
    EXPECT_EQ(view->GetGrid()->GetCell(3, 0)->GetTextClr(), text);
    // A change of the blocks' merchandise recolours the names.
    coloured.Get()->m_clrBlock = RGB(200, 10, 30);
    view->OnUserBlockUpdate(CSubjectUserBlock::EUBUMerch);
    EXPECT_EQ(view->GetGrid()->GetCell(1, 0)->GetTextClr(), RGB(200, 10, 30));
    // A colour unlike the one on show, so that a recolouring by the next notice would be seen.
    coloured.Get()->m_clrBlock = RGB(1, 1, 1);
    view->OnUserBlockUpdate(CSubjectUserBlock::EUBUBlock);  // other kinds: nothing
    EXPECT_EQ(view->GetGrid()->GetCell(1, 0)->GetTextClr(), RGB(200, 10, 30));
}

TEST_F(TinyReportTest, DoubleClickOpensTheKLineAndTheMenuIsTheViewsOwn)
{
    AddView(800);
    ASSERT_TRUE(Read(""));
    const std::vector<CMerch*> s = Stocks(2);
    Answer(800, s);
    // Grid row 2 is the second merchandise, s[1], because row 0 is the header.
    view->OnGridDblClick(2);
    ASSERT_EQ(frame->charts.size(), 1u);
    EXPECT_EQ(frame->charts[0].cmd, 33352);
    EXPECT_EQ(frame->charts[0].code, s[1]->GetCode());
    EXPECT_EQ(frame->charts[0].market, s[1]->GetMarketId());
    EXPECT_EQ(frame->charts[0].flag, 1);
    view->OnGridDblClick(5);  // a blank row
    view->OnGridDblClick(0);  // the header
    // With two merchandise answered, rows 3 to 10 are blank. Neither the blank row nor the header
    // may add a chart, so the count stays at one.
    EXPECT_EQ(frame->charts.size(), 1u);

    CNewMenu menu;
    // The menu is built directly for row 1 and never shown, so its items can be looked up without
    // a click or a menu loop.
    CNewMenu* popup = view->BuildContextMenu(menu, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(view->GetMerchXml(), s[0]) << "the row's merchandise is the view's now";
    for (UINT id : {34003u, 34005u, 34004u, 32881u, 32780u})
        EXPECT_EQ(popup->FindMenuItem(id), nullptr) << id;
    EXPECT_NE(popup->FindMenuItem(34013), nullptr);  // 关闭内容 stays
    menu.DestroyMenu();
}

TEST_F(TinyReportTest, PicturesInBothSkins)
{
    // The skin is shared by the whole process, so it is remembered here and put back after the
    // loop for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // No fake id here: each skin gets a new view whose rows come from the embedded market,
        // hence the wait for ten of them before the picture is taken.
        AddView();
        ASSERT_TRUE(Read("ShowTab=\"1\" Markets=\"1,1001,1004,1008\""));
        ASSERT_TRUE(PumpUntil([&] { return view->GetMerchs().GetSize() == 10; }));
        view->SkinNotifyUpdate(ESFUSkin);
        pt::Pump();
        const std::string name = std::string("tiny_report") + (skin ? "_white.png" : "_black.png");
        EXPECT_TRUE(pt::RenderToPng(view->GetSafeHwnd(), pt::OutputPath(name)));
        const pt::Capture shot = pt::CaptureWindow(view->GetSafeHwnd());
        // Samples one pixel in the middle, three above the bottom edge: the area there must have
        // the skin's background colour, which would fail if the view kept the other skin's colour.
        EXPECT_EQ(shot.at(shot.width / 2, shot.height - 3), view->GetIoViewColor(ESCBackground)) << name;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
