// The main warrants list over the embedded market grown by 40 Hong Kong shares with one
// warrant each: the first window, the server sort cycle, the page edges, a row towards the
// start, jumps to a main merchandise, answers to older requests, the warrants report
// following a click, the user-block menu rule, the saved element, the signal pictures and the picture.
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/panels/IoViewWarrantsReport.h"

#include "../report/report_test_support.h"
#include "../../picture_checks.h"

#include "centerhub/UserBlockManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace pt = platform::test;

namespace {

// The added share rows in GrownMarketDir carry the same number as literal text, so the two must be
// changed together.
constexpr int kHkMain = 2002;

// markets.csv as shipped; universe.csv with 40 more shares, each under one call warrant.
std::string GrownMarketDir()
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mw-market-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The shipped market directory is only read. overwrite_existing lets a later SetUp in the same
    // process write to the directory an earlier one made, where copy_file would otherwise fail.
    const std::filesystem::path src = std::filesystem::path(U8(CPathFactory::GetResourcePath())) / "market";
    std::filesystem::copy_file(src / "markets.csv", dir / "markets.csv", std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(src / "universe.csv");
    std::stringstream all;
    all << in.rdbuf();
    // If the shipped file does not end in a newline, the first added share would be glued to its
    // last row without this one.
    all << "\n";
    // %05d pads to five digits, so i = 1 gives share 08001 with warrant 28001 and i = 40 gives
    // 08040 with 28040. The warrant row names its share in the under= field, so both rows must use
    // the same i.
    for (int i = 1; i <= 40; ++i) {
        char share[16], warrant[16];
        std::snprintf(share, sizeof share, "%05d", 8000 + i);
        std::snprintf(warrant, sizeof warrant, "%05d", 28000 + i);
        all << "2002," << share << ",主板样本" << i << ",ZBYB,stock,10000,10000,12.00,综合企业,香港,,lot=1000\n";
        all << "2003," << warrant << ",样本购" << i << ",YBG,warrant,,,0.300,,,,under=" << share
            << ";cp=C;strike=13;expiry=20270630;vol=1e7;ratio=10;issued=1e8\n";
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the path is handed to the center manager.
    std::ofstream(dir / "universe.csv") << all.str();
    return dir.string();
}

// Runs the report against a real center manager. SetUp builds the grown market, starts the manager
// and creates the view in a popup parent. The tests then call the view's handlers directly, or
// wait with Settle, Loaded and Answered for replies from the manager's worker. The list in mains
// is the expected default order that the pages are compared with.
class MainWarrants : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig config = ReportCenterConfig("main-warrants");
        // The directory has to be in the config before CreateCenterManager gets it. The path is
        // built as a narrow string and widened as UTF-8 here.
        config.m_StrMarketDataDir = CString(CA2W(GrownMarketDir().c_str(), CP_UTF8));
        center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(center->WaitWorkerIdle(60000));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 520, nullptr, nullptr));
        // The view gets its manager before its window exists, because the first page is asked for
        // without any further call: the first test reads the window 0 to 49 straight after SetUp.
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 520), &parent, 1));
        center->GetMainMerchList(mains);
        // The test of older answers reads mains[40] to mains[44], which needs 45 entries. The jump
        // test needs more than 31 for its index n - 31.
        ASSERT_GE(mains.GetSize(), 45);
    }

    void TearDown() override
    {
        // The child window goes before its parent, the pump then handles messages still queued,
        // and the view lets go of the manager before the manager is released.
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        // GoogleTest runs TearDown after a failed ASSERT in SetUp as well, so center can still be
        // null here.
        if (center)
            center->Release();
    }

    // Alternates between letting the worker finish and pumping this thread's messages, since a
    // pumped message can start new work whose result needs another round. It gives up after 50
    // rounds with a last check. The condition may run many times, so it must stand being repeated;
    // one that is true at once costs a single round.
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }

    // The first page has come.
    bool Loaded()
    {
        // Both parts matter: the total shows that an answer has come, and the entries show that it
        // filled the window.
        return Settle([&] { return view.GetPage().iTotal > 0 && view.GetPage().aEntries.GetSize() > 0; });
    }

    // Waits for the reply to the page now asked for (after the 50 ms timer); in the default
    // order entry i of the window is main merchandise first + i.
    bool Answered()
    {
        // The 60 ms sleep inside the condition outlasts the 50 ms timer, so the pump after it can
        // deliver the timer message. The next round of Settle then waits for the worker and pumps
        // the reply.
        return Settle([&] {
            ::Sleep(60);
            pt::Pump();
            const int first = view.GetPage().iFirst;
            // The range check on first comes before mains[first], so a window position outside the
            // list counts as not yet answered. Grid row 0 is the header, hence row 1 for the first
            // entry.
            return first >= 0 && first < int(mains.GetSize()) && view.GetRowMerch(1) == mains[first];
        });
    }

    // Tests name columns by type because the position depends on the report scheme, which the
    // derived fixture changes. A type that is not in the scheme gives -1, so check the result
    // before using it as a column.
    int ColumnOf(int type)
    {
        for (int c = 0; c < view.GetGrid().GetColumnCount(); ++c)
            if (view.ColumnType(c) == type)
                return c;
        return -1;
    }

    // Holds the reference from CreateCenterManager that TearDown releases.
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewMainWarrantsReport view;
    CMerchPtrArray mains;
};

}  // namespace

TEST_F(MainWarrants, TheFirstRequestAsksForEntriesZeroToFortyNineInTheDefaultOrder)
{
    // These two checks come before Loaded on purpose: the window is set when the request is made,
    // not when the answer arrives.
    EXPECT_EQ(view.GetPage().iFirst, 0);
    EXPECT_EQ(view.GetPage().iLast, 49);
    ASSERT_TRUE(Loaded());
    const CMmiReqLinkMainMerch& req = view.GetPageRequest();
    EXPECT_EQ(req.m_iStart, 0);
    // Both ends of the window are included, so 0 to 49 makes 49 - 0 + 1 = 50 entries.
    EXPECT_EQ(req.m_iCount, 50);
    // 72 is the sort key that goes with the default order; the header test sees it again whenever
    // the sort state is back at 0.
    EXPECT_EQ(req.m_iSortKey, 72);
    EXPECT_EQ(view.GetPage().iTotal, int(mains.GetSize()));
    // The default order is the center manager's list of main merchandise.
    for (int i = 0; i < int(view.GetPage().aEntries.GetSize()); ++i)
        EXPECT_EQ(view.GetPage().aEntries[i], mains[i]) << i;
    // Rows show their position in the whole list, counted from 1.
    EXPECT_EQ(view.GetGrid().GetShownItemText(1, ColumnOf(1)), mains[0]->GetCode());
    // Entry i stands in grid row i + 1, so row 2 holds entry 1 and shows position 2.
    EXPECT_EQ(view.GetGrid().GetShownItemText(2, ColumnOf(0)), CString(L"2"));
}

TEST_F(MainWarrants, HeaderClicksCycleDescendingAscendingAndTheServersOrder)
{
    ASSERT_TRUE(Loaded());
    const int change = ColumnOf(15);
    ASSERT_GE(change, 0);
    struct Step {
        int column;
        int state, key, direction;
    };
    // The key sent to the server is looked up from the column type rather than assumed equal to
    // it.
    int key15 = -1;
    ASSERT_TRUE(CIoViewMainWarrantsReport::GetServerSortKey(15, key15));
    // The steps build on each other and cannot be reordered. The state runs 2, 1, 0 and 2 again on
    // the change column; the last step starts from that 2, so the click on the code column has a
    // sort to reset.
    const Step steps[] = {
        {change, 2, key15, 1},       // first click: descending
        {change, 1, key15, 0},       // second: ascending
        {change, 0, 72, 0},          // third: the server's order
        {change, 2, key15, 1},       // and round again
        {ColumnOf(1), 0, 72, 0},     // the code column always resets
    };
    // Nothing is waited for in the loop: the sort state and the request must already be right when
    // the click handler returns.
    for (const Step& s : steps) {
        CCellID cell(0, s.column);
        view.OnFixedRowClickCB(cell);
        EXPECT_EQ(view.GetPage().iSortState, s.state) << s.column;
        EXPECT_EQ(view.GetPageRequest().m_iSortKey, s.key);
        EXPECT_EQ(view.GetPageRequest().m_iSortDirection, s.direction);
        EXPECT_EQ(view.GetPage().iFirst, 0) << "a new sort starts at the top";
    }
}

TEST_F(MainWarrants, PagingStopsAtBothEnds)
{
    ASSERT_TRUE(Loaded());
    const int total = view.GetPage().iTotal;
    const int rows = view.GetRowsPerPage();
    ASSERT_GT(rows, 0);
    // With a whole list on one page there would be no second page and the checks below would prove
    // nothing.
    ASSERT_LT(rows, total);
    // Up at the first entry: nothing.
    view.PageUpDown(1);
    EXPECT_EQ(view.GetPage().iFirst, 0);
    // A step of 0 in the low 16 bits: nothing.
    view.PageUpDown(0x10000);
    EXPECT_EQ(view.GetPage().iFirst, 0);
    // Down page by page until the end is shown; then down changes nothing.
    int guard = 0;
    // Starting before at -1 guarantees a first pass. The loop ends when a page down leaves iFirst
    // unchanged, and guard stops it after 100 rounds if that never happens.
    for (int before = -1; before != view.GetPage().iFirst && guard++ < 100;) {
        before = view.GetPage().iFirst;
        view.PageUpDown(-1);
    }
    EXPECT_EQ(view.GetPage().iLast, total - 1);
    EXPECT_GT(view.GetPage().iFirst, 0);
    // The last window may be shorter than a page but must not be longer.
    EXPECT_LE(view.GetPage().iLast - view.GetPage().iFirst + 1, rows);
    // Up from the second page lands on (0, rows - 1).
    while (view.GetPage().iFirst > rows && guard++ < 200)
        view.PageUpDown(1);
    // The loop above stops with iFirst between 1 and rows, so this page up reaches the start or
    // would pass it. With 20 rows and iFirst at 15, a plain subtraction gives -5; the window must
    // become 0 to 19 instead.
    view.PageUpDown(1);
    EXPECT_EQ(view.GetPage().iFirst, 0);
    EXPECT_EQ(view.GetPage().iLast, std::min(rows - 1, total - 1));
}

TEST_F(MainWarrants, ARowTowardsTheStartAppendsABlankRowWhereThereIsRoom)
{
    ASSERT_TRUE(Loaded());
    // At the first entry nothing happens.
    view.OnRowPastStart();
    EXPECT_EQ(view.GetPage().iFirst, 0);
    // From a later window whose short answer leaves room below the last row.
    view.PageUpDown(-1);
    const int first = view.GetPage().iFirst;
    ASSERT_GT(first, 0);
    // Renews the request for the present window, so that the hand-made answer below matches it in
    // start, sort key and direction; a mismatch in these would be dropped.
    ASSERT_TRUE(view.RequestPage(true));
    CMerchPtrArray two;
    two.Add(mains[first]);
    two.Add(mains[first + 1]);
    view.OnVDataLinkMainMerchPage(first, 72, 0, DWORD(mains.GetSize()), two);
    // One header row and the two entries of the short answer.
    ASSERT_EQ(view.GetGrid().GetRowCount(), 3);
    const int last = view.GetPage().iLast;
    view.OnRowPastStart();
    // Only the first end moves. If the window were 20 to 39, it would now be 19 to 39, which is 21
    // entries instead of 20.
    EXPECT_EQ(view.GetPage().iFirst, first - 1);
    EXPECT_EQ(view.GetPage().iLast, last) << "one row back, one row more";
    EXPECT_EQ(view.GetGrid().GetRowCount(), 4);
    // The new row 3 is appended below the two filled ones and shows a single space until an answer
    // fills it; the focus moves to it.
    EXPECT_EQ(view.GetGrid().GetShownItemText(3, ColumnOf(1)), CString(L" "));
    EXPECT_EQ(view.GetGrid().GetFocusCell().row, 3);
}

TEST_F(MainWarrants, AJumpAsksForAtMostThirtyEntriesFromTheMerchandise)
{
    ASSERT_TRUE(Loaded());
    // The expected count is the smaller of 30 and the entries left from the index on. n - 5 leaves
    // 5; index 2 leaves at least 43 and is cut to 30; n - 31 leaves 31, one more than the limit,
    // and is cut to 30 too.
    const int n = int(mains.GetSize());
    struct Case {
        int index;
        int count;
    } cases[] = {{n - 5, 5}, {2, 30}, {n - 31, 30}};
    for (const Case& c : cases) {
        view.RequestReportFrom(mains[c.index]);
        // The pending flag, the count and the request are checked before Settle, as the reply
        // clears the flag and puts the count back to -1.
        EXPECT_TRUE(view.IsJumpPending()) << c.index;
        EXPECT_EQ(view.GetJumpCount(), c.count) << c.index;
        EXPECT_EQ(view.GetPageRequest().m_iStart, c.index);
        ASSERT_TRUE(Settle([&] { return !view.IsJumpPending(); }));
        EXPECT_EQ(view.GetJumpCount(), -1);
        EXPECT_EQ(view.GetRowMerch(1), mains[c.index]) << "the merchandise is on top";
        EXPECT_EQ(view.GetPage().iFirst, c.index);
        EXPECT_EQ(view.GetGrid().GetSelectedCellRange().GetMinRow(), 1);
    }
    // A merchandise that is no main merchandise asks for nothing.
    CMerch* index = center->GetMerchManager()->FindMerch(L"HSI", 2005);
    // The index is a known merchandise, so the refusal below comes from its not being in the main
    // list and not from a failed lookup.
    ASSERT_NE(index, nullptr);
    view.RequestReportFrom(index);
    EXPECT_FALSE(view.IsJumpPending());
}

TEST_F(MainWarrants, AmplitudeWithoutAPreviousCloseShowsNoValue)
{
    ASSERT_TRUE(Loaded());
    const int amplitude = ColumnOf(16);
    ASSERT_GE(amplitude, 0);
    CMerch* first = view.GetRowMerch(1);
    ASSERT_NE(first, nullptr);
    // The test writes into the price record of the merchandise itself, then calls the update
    // handler by hand so the row is rewritten from it.
    CRealtimePrice* p = first->GetOrCreateRealtimePrice();
    // The amplitude is (high - low) / previous close * 100, so (12 - 10) / 10 gives 20.00. A
    // previous close of 0 would divide by zero, and a high of 0 would give -100; both must show a
    // dash. The expected texts include the leading space of the cell.
    const struct {
        float prevClose, high, low;
        const wchar_t* text;
    } cases[] = {{0.f, 12.f, 10.f, L" -"}, {10.f, 12.f, 10.f, L" 20.00"}, {10.f, 0.f, 10.f, L" -"}};
    for (const auto& c : cases) {
        p->m_fPricePrevClose = c.prevClose;
        p->m_fPriceHigh = c.high;
        p->m_fPriceLow = c.low;
        view.OnVDataRealtimePriceUpdate(first);
        EXPECT_EQ(U8(view.GetGrid().GetShownItemText(1, amplitude)), U8(CString(c.text))) << c.prevClose << " " << c.high;
    }
}

TEST_F(MainWarrants, AnAnswerToAnOlderRequestIsDropped)
{
    ASSERT_TRUE(Loaded());
    // Entries 40 to 44 cannot be mistaken for the top row already shown, so a wrongly accepted
    // answer would change row 1.
    CMerchPtrArray stale;
    for (int i = 0; i < 5; ++i)
        stale.Add(mains[40 + i]);
    const CMerch* top = view.GetRowMerch(1);
    // The request out is start 0, key 72, direction 0. The first case differs from it in the
    // start, the second in key and direction, the third in the key alone.
    struct Case {
        int start, key, direction;
    } cases[] = {{40, 72, 0}, {0, 3, 1}, {0, 3, 0}};
    for (const Case& c : cases) {
        view.OnVDataLinkMainMerchPage(c.start, c.key, c.direction, DWORD(mains.GetSize()), stale);
        EXPECT_EQ(view.GetRowMerch(1), top) << c.start << " " << c.key << " " << c.direction;
    }
    // Replies that make no sense are ignored too.
    view.OnVDataLinkMainMerchPage(0, 72, 0, 0, stale);
    // Start, key and direction match here, so the total has to give these two replies away: 0 in
    // the call above, and 3 here, which is fewer than the five entries that came with it.
    view.OnVDataLinkMainMerchPage(0, 72, 0, 3, stale);
    EXPECT_EQ(view.GetRowMerch(1), top);
    // The answer to the request sent is taken.
    view.OnVDataLinkMainMerchPage(0, 72, 0, DWORD(mains.GetSize()), stale);
    // The same five entries are accepted once the total is plausible, which shows that the
    // refusals above were due to the other arguments.
    EXPECT_EQ(view.GetRowMerch(1), mains[40]);
}

TEST_F(MainWarrants, DeleteFromUserStocksIsOfferedOnlyForTheDefaultBlock)
{
    ASSERT_TRUE(Loaded());
    CUserBlockManager* ubm = CUserBlockManager::Instance();
    // The block manager is a process-wide instance, so it is pointed at this fixture's merchandise
    // before blocks are loaded or filled.
    ubm->SetMerchManager(center->GetMerchManager());
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("mw-blocks-" + std::to_string(getpid()) + ".xml");
    // A file left by an earlier run with the same process id would bring its own blocks into the
    // test.
    std::filesystem::remove(file);
    ubm->Load(CString(file.wstring().c_str()));  // no file: the default block alone
    const CString defaultBlock = ubm->GetUserOptionsBlockName();
    ASSERT_FALSE(defaultBlock.IsEmpty());
    T_Block other;
    other.m_StrName = L"另一板块";
    ASSERT_TRUE(ubm->AddUserBlock(other));
    CMerch* inDefault = mains[0];
    CMerch* inOther = mains[1];
    CMerch* inNone = mains[2];
    ASSERT_TRUE(ubm->AddMerchToUserBlock(inDefault, defaultBlock));
    ASSERT_TRUE(ubm->AddMerchToUserBlock(inOther, other.m_StrName));
    // The second case is the one that matters most: being in some user block is not enough, it has
    // to be the default one. A null merchandise must give false.
    const struct {
        CMerch* merch;
        bool offered;
    } cases[] = {{inDefault, true}, {inOther, false}, {inNone, false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewMainWarrantsReport::IsInDefaultUserBlock(c.merch), c.offered);
    // The command removes the selected rows from the default block.
    view.GetGrid().SetSelectedRange(1, 0, 1, view.GetGrid().GetColumnCount() - 1);
    view.DeleteSelectedFromUserBlock(CString());
    EXPECT_FALSE(CIoViewMainWarrantsReport::IsInDefaultUserBlock(inDefault));
    ubm->DelMerchFromUserBlock(inOther, other.m_StrName);
    std::filesystem::remove(file);
}

TEST_F(MainWarrants, TheElementRoundTripsAndAnotherTypeIsRefused)
{
    ASSERT_TRUE(Loaded());
    view.ToggleGridLine();
    ASSERT_TRUE(view.IsGridLineShown());
    // Makes mains[3] the view's current merchandise, so the saved MerchCode has a known value.
    view.OnVDataMerchChanged(kHkMain, mains[3]->GetCode(), mains[3]);
    const CString xml = view.ToXml();
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str());
    // The element belongs to doc, which must stay alive as long as e is used, including the
    // FromXml call below.
    TiXmlElement* e = doc.RootElement();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewMainWarrantsReport");
    EXPECT_STREQ(e->Attribute("SHOWGRIDLINE"), "1");
    EXPECT_STREQ(e->Attribute("MerchCode"), U8(mains[3]->GetCode()).c_str());

    CIoViewMainWarrantsReport other;
    // The code in the element has to be turned back into a merchandise, so the manager is set
    // before FromXml. This second view never gets a window.
    other.SetCenterManager(center);
    EXPECT_TRUE(other.FromXml(e));
    EXPECT_TRUE(other.IsGridLineShown());
    EXPECT_EQ(other.GetMerchXml(), mains[3]);
    TiXmlElement wrong("IoView");
    wrong.SetAttribute("IoViewType", "IoViewReport");
    // The opposite of the present setting: if the element were read in spite of its type, the grid
    // lines would go off and the last check would notice.
    wrong.SetAttribute("SHOWGRIDLINE", "0");
    EXPECT_FALSE(other.FromXml(&wrong));
    EXPECT_TRUE(other.IsGridLineShown()) << "another view's element changes nothing";
    other.SetCenterManager(nullptr);
}

TEST_F(MainWarrants, PicturesInBothSkins)
{
    ASSERT_TRUE(Loaded());
    // Waits for a price so that the picture has figures to draw.
    ASSERT_TRUE(Settle([&] { return mains[0]->m_pRealtimePrice != nullptr; }));
    // The skin is shared by the whole process, so the old one is put back at the end for the tests
    // that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(ESFUColor);
        view.SkinNotifyUpdate(ESFUSkin);
        // Used as a wait: the skin change is followed by time for a reply, so the picture is not
        // taken of a half-filled grid.
        Answered();
        view.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "main_warrants_white.png" : "main_warrants_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid()));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

namespace {

// The scheme of the list with the signal, plug-in and 175 columns added (the old one is put
// back at the end).
class MainWarrantsIndexColumns : public MainWarrants {
protected:
    // The scheme must be changed before the base SetUp, because the view takes its columns from it
    // when it is created there.
    void SetUp() override
    {
        CReportScheme::Instance()->GetReportHeadInfoList(CIoViewMainWarrantsReport::kReportType, saved, savedFixed);
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        // The additions go into a copy, so saved still holds the old columns for TearDown.
        heads.Copy(saved);
        // Inserting at position 3 each time pushes the earlier ones to the right, so the columns
        // end up in reverse: 156 at 3, 155 at 4, and so on to 73 at 9.
        for (int type : {73, 74, 127, 128, 175, 155, 156}) {
            T_HeadInfo h;
            h.m_eReportHeader = type;
            h.m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(type);
            h.m_iHeadWidth = 84;
            heads.InsertAt(3, h);  // visible without scrolling
        }
        CReportScheme::Instance()->SetReportHeadInfoList(CIoViewMainWarrantsReport::kReportType, heads, savedFixed);
        MainWarrants::SetUp();
    }
    void TearDown() override
    {
        // The view is gone before the scheme changes back under it. Marks live in a process-wide
        // manager too and are cleared so that they do not show up in the next test.
        MainWarrants::TearDown();
        CReportScheme::Instance()->SetReportHeadInfoList(CIoViewMainWarrantsReport::kReportType, saved, savedFixed);
        CMarkManager::Instance().ResetForTest();
    }

    CArray<T_HeadInfo, const T_HeadInfo&> saved;
    int savedFixed = 2;
};

}  // namespace

TEST_F(MainWarrantsIndexColumns, TheMarketAnswersTheIndexValuesAndFinanceOfTheVisibleRows)
{
    ASSERT_TRUE(Loaded());
    CMerch* first = view.GetRowMerch(1);
    ASSERT_NE(first, nullptr);
    // No index request is made by the test; the data has to come from what the view asks for
    // because of its visible columns.
    ASSERT_TRUE(Settle([&] { return view.FindIndexData(first) != nullptr; }));
    EXPECT_EQ(view.FindIndexData(first)->m_StrMerchCode, first->GetCode());
    // Column 175 reads the finance file, so the rows ask for it too.
    EXPECT_TRUE(Settle([&] { return first->m_pFinanceData != nullptr; }));
}

TEST_F(MainWarrantsIndexColumns, IndexColumnsShowTheValuesOfTheirMerchandise)
{
    ASSERT_TRUE(Loaded());
    CMerch* first = view.GetRowMerch(1);
    ASSERT_NE(first, nullptr);
    // Column 175 relates values 5 and 11 to this figure: (30 + 70) / 2000 * 100 = 5.00 in the
    // first case and (10 + 10) / 2000 * 100 = 1.00 in the second.
    first->GetOrCreateFinanceData()->SetWord(11, 2000.f);
    struct Case {
        const char* what;
        float signal1, signal2, value2, value3, value5, value11;
        const wchar_t *text73, *text74, *text127, *text128, *text175;
    };
    // A signal out of 0..3 leaves the cell as it was; a figure's first character is its
    // rise/fall mark (the cell shows the rest), a zero is "-".
    const Case cases[] = {
        {"buy and sell", 0, 1, 1.5f, -2.25f, 30, 70, L"买入", L"卖出", L"+1.50", L"--2.25", L"+5.00"},
        {"hold and watch", 2, 3, 0, 4, 10, 10, L"持有", L"观望", L"-", L"+4.00", L"+1.00"},
        {"unknown signals keep the cells", 5, -1, 3, 3, 0, 0, L"持有", L"观望", L"+3.00", L"+3.00", L"-"},
    };
    // The order of the cases counts: the third sends signals 5 and -1, and its expected labels are
    // those the second case left in the cells.
    for (const Case& c : cases) {
        CMmiRespMerchIndex resp;
        T_MerchIndexItem item;
        item.m_iMarketId = first->GetMarketId();
        item.m_StrMerchCode = first->GetCode();
        item.m_aValues[0] = c.signal1;
        item.m_aValues[1] = c.signal2;
        item.m_aValues[2] = c.value2;
        item.m_aValues[3] = c.value3;
        item.m_aValues[5] = c.value5;
        item.m_aValues[11] = c.value11;
        resp.m_aItems.Add(item);
        T_MerchIndexItem unknown;  // a merchandise the market does not have is skipped
        unknown.m_iMarketId = kHkMain;
        unknown.m_StrMerchCode = L"NOSUCH";
        resp.m_aItems.Add(unknown);
        view.OnVDataPluginResp(&resp);
        const std::pair<int, const wchar_t*> expected[] = {
            {73, c.text73}, {74, c.text74}, {127, c.text127}, {128, c.text128}, {175, c.text175}};
        for (const auto& [type, text] : expected) {
            const int col = ColumnOf(type);
            ASSERT_GE(col, 0) << type;
            // The text keeps its mark in front, so -2.25 reads as the mark - followed by -2.25,
            // and 1.5 as the mark + followed by 1.50.
            EXPECT_EQ(U8(view.GetGrid().GetShownItemText(1, col).Trim()), U8(CString(text))) << c.what << " column " << type;
        }
    }
}

TEST_F(MainWarrantsIndexColumns, MainForceColumnsShowTheLastFiguresOfTheirMerchandise)
{
    ASSERT_TRUE(Loaded());
    CMerch* first = view.GetRowMerch(1);
    ASSERT_NE(first, nullptr);
    struct Case {
        int kind;  // reply or push
        float amount;
        int deals;
        const wchar_t *text155, *text156;
    };
    // Amounts are shown in units of 万 (10,000): 2500000 becomes 250.00万 and -30000 becomes -3.00万,
    // with the rise/fall mark in front. A count of 0 shows as a dash. The push must replace the
    // figures of the reply before it, through the same handler.
    const Case cases[] = {
        {EPCTRespMainMasukura, 2500000.f, 12, L"+250.00万", L"12"},
        {EPCTRespMainMasukuraPush, -30000.f, 0, L"--3.00万", L"-"},
    };
    for (const Case& c : cases) {
        CMmiRespMainMasukura resp;
        resp.SetKind(E_PluginCommType(c.kind));
        T_MainMasukura item;
        item.m_iMarketId = first->GetMarketId();
        item.m_StrMerchCode = first->GetCode();
        item.SetValue(33, c.amount);
        item.SetIntValue(34, c.deals);
        resp.m_aItems.Add(item);
        view.OnVDataPluginResp(&resp);
        EXPECT_EQ(U8(view.GetGrid().GetShownItemText(1, ColumnOf(155)).Trim()), U8(CString(c.text155))) << c.kind;
        EXPECT_EQ(U8(view.GetGrid().GetShownItemText(1, ColumnOf(156)).Trim()), U8(CString(c.text156))) << c.kind;
    }
}

TEST_F(MainWarrantsIndexColumns, AMarkChangeRewritesTheNameOfItsRow)
{
    ASSERT_TRUE(Loaded());
    CMerch* first = view.GetRowMerch(1);
    ASSERT_NE(first, nullptr);
    const int name = ColumnOf(2);
    ASSERT_GE(name, 0);
    // Reading the text first has the cell built without a mark, so the checks below test that a
    // change rewrites it and not merely that a new cell picks the mark up.
    view.GetGrid().GetShownItemText(1, name);  // shown once without a mark
    struct Case {
        const char* what;
        std::function<void()> change;
        const wchar_t* mark;
        bool textMark;
    };
    const Case cases[] = {
        {"a text mark", [&] { CMarkManager::Instance().SetMark(first, T_MarkData(EMT_Text, L"看多")); }, L"看多", true},
        {"a numbered mark", [&] { CMarkManager::Instance().SetMark(first, EMT_2); }, L"②", false},
        {"removed", [&] { CMarkManager::Instance().RemoveMark(first); }, L"", false},
    };
    // The test pumps no messages between the change and the lookup, so the new mark has to be in
    // the cell by then. The last case removes what the second one set.
    for (const Case& c : cases) {
        c.change();
        const T_ReportCellValue* cell = view.FindShownCell(first, 2);
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_EQ(U8(cell->strMarkText), U8(CString(c.mark))) << c.what;
        // The state flag follows any visible mark, numbered ones included, while the Ctrl+Q hint
        // in the tip belongs to text marks alone.
        EXPECT_EQ((cell->nState & GVIS_MARKTEXT) != 0, CString(c.mark).GetLength() > 0) << c.what;
        EXPECT_EQ(cell->strTipText.Find(L"Ctrl+Q") >= 0, c.textMark) << c.what;
    }
}

TEST_F(MainWarrantsIndexColumns, PicturesWithTheIndexColumnsInBothSkins)
{
    ASSERT_TRUE(Loaded());
    ASSERT_TRUE(Settle([&] { return view.FindIndexData(view.GetRowMerch(1)) != nullptr; }));
    // One text mark and one numbered mark, so both kinds are in the picture.
    CMarkManager::Instance().SetMark(view.GetRowMerch(1), T_MarkData(EMT_Text, L"看多"));
    CMarkManager::Instance().SetMark(view.GetRowMerch(2), EMT_3);
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(ESFUColor);
        view.SkinNotifyUpdate(ESFUSkin);
        view.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "main_warrants_index_white.png" : "main_warrants_index_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid()));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// Each signal draws its own picture (bitmaps 726 to 729 in the grid's image list) beside its
// label, with the label as the tip; white around the figure is left transparent in both skins.
TEST_F(MainWarrantsIndexColumns, TheFourSignalsDrawTheirOwnPicturesBesideTheLabel)
{
    ASSERT_TRUE(Loaded());
    CImageList* pList = view.GetSignalImages();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(view.GetGrid().GetImageList(), pList);
    ASSERT_EQ(pList->GetImageCount(), 4);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(pList->GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(CSize(cx, cy), CSize(16, 16));

    struct Case {
        int signal;
        int bitmap;
        const wchar_t* label;
        COLORREF figure;  // the one colour of the picture
        int pixels;       // how many pixels it has
    };
    // The position in the table equals the signal, and the lookups cases[r - 1] and cases[r % 4]
    // rely on it. The bitmaps run in a different order: signal 0 uses 727, which is image 1, while
    // signal 2 uses 726, which is image 0.
    const Case cases[] = {
        {0, 727, L"买入", RGB(224, 32, 32), 84},   // a red rising arrow
        {1, 728, L"卖出", RGB(0, 168, 64), 84},    // a green falling arrow
        {2, 726, L"持有", RGB(232, 150, 0), 88},   // a filled dot
        {3, 729, L"观望", RGB(40, 120, 232), 76},  // a ring
    };
    // Rows 1 to 4 show the four signals in column 73 and the next ones in column 74.
    ASSERT_TRUE(Settle([&] {
        // Waits until the market has answered for all four rows, so that the hand-made signals
        // below are applied after its values.
        for (int r = 1; r <= 4; ++r)
            if (!view.GetRowMerch(r) || !view.FindIndexData(view.GetRowMerch(r)))
                return false;
        return true;
    }));
    CMmiRespMerchIndex resp;
    for (int r = 1; r <= 4; ++r) {
        T_MerchIndexItem item;
        item.m_iMarketId = view.GetRowMerch(r)->GetMarketId();
        item.m_StrMerchCode = view.GetRowMerch(r)->GetCode();
        item.m_aValues[0] = float(r - 1);
        // Shifts the signals by one against column 73: rows 1 to 4 get 1, 2, 3 and, as 4 % 4 is 0,
        // signal 0. The two columns of a row thus never share a picture.
        item.m_aValues[1] = float(r % 4);
        resp.m_aItems.Add(item);
    }
    view.OnVDataPluginResp(&resp);
    const int col73 = ColumnOf(73), col74 = ColumnOf(74);
    ASSERT_GE(col73, 0);
    ASSERT_GE(col74, 0);
    for (int r = 1; r <= 4; ++r) {
        // The tuples hold references into cases, so c is the table entry itself and nothing is
        // copied.
        for (const auto& [col, type, c] : {std::tuple<int, int, const Case&>{col73, 73, cases[r - 1]},
                                           std::tuple<int, int, const Case&>{col74, 74, cases[r % 4]}}) {
            EXPECT_EQ(U8(view.GetGrid().GetShownItemText(r, col).Trim()), U8(CString(c.label))) << r << " " << type;
            const T_ReportCellValue* cell = view.FindShownCell(view.GetRowMerch(r), type);
            ASSERT_NE(cell, nullptr) << r << " " << type;
            EXPECT_EQ(cell->iImage, c.bitmap - 726) << r << " " << type;  // the list holds 726 to 729
            EXPECT_EQ(U8(cell->strTipText), U8(CString(c.label))) << r << " " << type;
        }
    }

    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(ESFUColor);
        view.SkinNotifyUpdate(ESFUSkin);
        Settle([] { return true; });  // the market answers the skin's new requests first
        // Values from the market may have replaced the hand-made ones during the wait, so the same
        // response is applied again.
        view.OnVDataPluginResp(&resp);  // then the rows get the four signals again
        view.Invalidate();
        // Paints at once; Invalidate alone would leave the painting to a later message, after the
        // capture.
        view.UpdateWindow();
        // The grid window itself is captured, so the cell rectangles from GetCellRect can be used
        // directly as pixel positions.
        const pt::Capture shot = pt::CaptureWindow(view.GetGrid().m_hWnd);
        for (int r = 1; r <= 4; ++r) {
            CRect rc;
            ASSERT_TRUE(view.GetGrid().GetCellRect(r, col73, &rc));
            const Case& c = cases[r - 1];
            // left and right start at the opposite edges, so the first matching pixel sets both.
            int own = 0, others = 0, left = rc.right, right = rc.left;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x) {
                    const COLORREF p = shot.at(x, y);
                    // Colours are compared exactly, so a figure that is stretched, blended or cut
                    // off would miss the expected pixel count.
                    if (p == c.figure) {
                        ++own;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    } else
                        for (const Case& o : cases)
                            others += p == o.figure;
                }
            EXPECT_EQ(own, c.pixels) << "skin " << skin << " row " << r;  // the whole picture, once
            EXPECT_EQ(others, 0) << "skin " << skin << " row " << r;
            // Columns 100 to 115 give a difference of 15, so the limit allows exactly the 16
            // pixels of one picture; a second one further along the cell would exceed it.
            EXPECT_LT(right - left, 16) << "skin " << skin << " row " << r;
        }
        const char* name = skin ? "main_warrants_signals_white.png" : "main_warrants_signals_black.png";
        EXPECT_TRUE(pt::RenderToPng(view.m_hWnd, pt::OutputPath(name)));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
