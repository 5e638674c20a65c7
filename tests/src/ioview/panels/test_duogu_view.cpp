// The side-by-side view: its layouts and their cells, the saved layout, how the cells get
// consecutive merchandise, page turning, the highlighted cell, the keyboard spirit and the
// full chart opened from a cell.
#include "duogu_test_support.h"

#include "commonlib/HotKey.h"
#include "plotcore/MerchNodeUserData.h"

#include <functional>
#include <iterator>
#include <tinyxml.h>

namespace pt = platform::test;

namespace duogutest {
namespace {

std::vector<int> Ids(const CArray<CIoViewBase*, CIoViewBase*>& aViews)
{
    std::vector<int> a;
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
        a.push_back(aViews[i]->GetDlgCtrlID());
    return a;
}

std::vector<int> Range(int iFirst, int iLast)
{
    std::vector<int> a;
    for (int i = iFirst; i <= iLast; ++i)
        a.push_back(i);
    return a;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool LoadElement(CIoViewDuoGuTongLie& View, const char* pszXml)
{
    TiXmlDocument Doc;
    Doc.Parse(pszXml, nullptr, TIXML_ENCODING_UTF8);
    return View.FromXml(Doc.RootElement());
}

TEST_F(DuoGuView, EachLayoutMakesItsCellsWithTheirIdsAndConsecutiveMerchandise)
{
    MakeMarket(20);
    MakeView();
    // Made from its default element the view has no cells.
    ASSERT_TRUE(LoadElement(*view, CStringA(CW2A(view->GetDefaultXML(), CP_UTF8))));
    EXPECT_EQ(view->GetCellCount(), 0);
    EXPECT_TRUE(Shown().empty());
    view->OnVDataMerchChanged(1, L"600003", M(3));

    const struct {
        int type, rows, cols;
        int rowsKept, klines, trends;
        std::vector<int> ids;    // in list order
        std::vector<int> shown;  // merchandise numbers in list order
    } cases[] = {
        {0, 3, 3, 3, 9, 0, Range(768, 776), Range(3, 11)},
        {1, 2, 3, 2, 0, 6, Range(1024, 1029), Range(3, 8)},
        // A K-line cell above a trend cell in each column: both show the column's merchandise.
        {2, 4, 3, 2, 3, 3, Concat(Range(768, 770), Range(1024, 1026)), {3, 4, 5, 3, 4, 5}},
        {0, 4, 4, 4, 16, 0, Range(768, 783), Range(3, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.type) + " " + std::to_string(c.rows) + "x" + std::to_string(c.cols));
        view->SetSubView(c.type, c.rows, c.cols);
        pt::Pump();
        EXPECT_EQ(view->GetSubViewType(), c.type);
        EXPECT_EQ(view->GetRowCount(), c.rowsKept);
        EXPECT_EQ(view->GetCellCount(), c.rowsKept * c.cols);
        EXPECT_EQ(view->GetKLineCells().GetSize(), c.klines);
        EXPECT_EQ(view->GetTrendCells().GetSize(), c.trends);
        CArray<CIoViewBase*, CIoViewBase*> aViews;
        view->GetSubViews(aViews);
        EXPECT_EQ(Ids(aViews), c.ids);
        EXPECT_EQ(Shown(), c.shown);
        // The cells lie in the grid, row by row with 2-pixel gaps, none outside the view.
        CRect rcView;
        view->GetClientRect(&rcView);
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
            CRect rc;
            aViews[i]->GetWindowRect(&rc);
            view->ScreenToClient(&rc);
            const int r = int(i) / c.cols, col = int(i) % c.cols;
            const int h = (rcView.Height() - 1 - 2 * c.rowsKept) / c.rowsKept;
            const int w = (rcView.Width() - 1 - 2 * c.cols) / c.cols;
            EXPECT_EQ(rc, CRect(1 + col * (w + 2), 1 + r * (h + 2), 1 + col * (w + 2) + w, 1 + r * (h + 2) + h)) << i;
            EXPECT_TRUE(aViews[i]->IsWindowVisible()) << i;
        }
    }
    // A type outside 0..2 changes nothing.
    view->SetSubView(3, 2, 2);
    EXPECT_EQ(view->GetSubViewType(), 0);
    EXPECT_EQ(view->GetCellCount(), 16);
}

TEST_F(DuoGuView, SavedLayoutsAreClampedAndWrittenBack)
{
    MakeMarket(12);
    MakeView();
    const struct {
        const char* attrs;
        int type, rows, cols;
    } cases[] = {
        {R"(SubViewRowCount="9" SubViewColCount="0")", 0, 4, 1},
        {R"(SubViewType="5" SubViewRowCount="3" SubViewColCount="2")", 2, 2, 2},
        {R"(SubViewType="-1" SubViewRowCount="2" SubViewColCount="7")", 0, 2, 4},
        {R"(SubViewType="1" SubViewRowCount="1" SubViewColCount="3")", 1, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto fresh = std::make_unique<CIoViewDuoGuTongLie>();
        fresh->SetCenterManager(&center);
        ASSERT_TRUE(fresh->Create(WS_CHILD | WS_VISIBLE, &parent, CRect(0, 0, 600, 400), 302));
        const std::string xml = std::string(R"(<IoView IoViewType="IoViewDuoGuTongLie" MerchCode="600002" MakretId="1" )") +
                                c.attrs + "></IoView>";
        ASSERT_TRUE(LoadElement(*fresh, xml.c_str()));
        EXPECT_EQ(fresh->GetSubViewType(), c.type);
        EXPECT_EQ(fresh->GetRowCount(), c.rows);
        EXPECT_EQ(fresh->GetColumnCount(), c.cols);
        EXPECT_EQ(fresh->GetCellCount(), c.rows * c.cols);
        EXPECT_EQ(fresh->GetPageAnchor(), M(2));
        EXPECT_EQ(fresh->GetActiveIoView()->GetMerchXml(), M(2));
        fresh->DestroyWindow();
    }
    // Foreign elements are refused and change nothing.
    view->SetSubView(0, 2, 2);
    EXPECT_FALSE(LoadElement(*view, R"(<IoView IoViewType="IoViewKLine" SubViewRowCount="4"></IoView>)"));
    EXPECT_FALSE(LoadElement(*view, R"(<IoView SubViewRowCount="4"></IoView>)"));
    EXPECT_FALSE(LoadElement(*view, R"(<Other IoViewType="IoViewDuoGuTongLie"></Other>)"));
    EXPECT_EQ(view->GetCellCount(), 4);

    // What is written is the view's own merchandise and its layout, and it reads back the same.
    view->OnVDataMerchChanged(1, L"600005", M(5));
    view->SetSubView(2, 2, 3);
    const CString StrXml = view->ToXml();
    for (const wchar_t* psz : {L"IoViewType=\"IoViewDuoGuTongLie\"", L"MerchCode=\"600005\"", L"MakretId=\"1\"",
                               L"SubViewType=\"2\"", L"SubViewRowCount=\"2\"", L"SubViewColCount=\"3\""})
        EXPECT_NE(StrXml.Find(psz), -1) << CStringA(psz).GetString();
    auto again = std::make_unique<CIoViewDuoGuTongLie>();
    again->SetCenterManager(&center);
    ASSERT_TRUE(again->Create(WS_CHILD | WS_VISIBLE, &parent, CRect(0, 0, 600, 400), 303));
    ASSERT_TRUE(LoadElement(*again, CStringA(CW2A(StrXml, CP_UTF8))));
    EXPECT_EQ(again->GetSubViewType(), 2);
    EXPECT_EQ(again->GetColumnCount(), 3);
    EXPECT_EQ(again->GetMerchXml(), M(5));
    again->DestroyWindow();
}

TEST_F(DuoGuView, AListShorterThanThePageStartsAgainAtItsFirstMerchandise)
{
    MakeMarket(4);
    MakeView();
    // The directory goes round by itself; a list that ends does not: the page starts again.
    for (bool bEnding : {false, true}) {
        SCOPED_TRACE(bEnding ? "a list that ends" : "the directory");
        if (bEnding)
            UseEndingList(4);
        view->SetSubView(0, 3, 3);
        view->ShowMerch(M(1));
        EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
        EXPECT_EQ(view->GetPageAnchor(), M(1));
    }
}

TEST_F(DuoGuView, PageKeysAndTheWheelTurnWholePages)
{
    MakeMarket(12);
    MakeView();
    view->SetSubView(0, 2, 2);
    view->ShowMerch(M(1));
    ASSERT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4}));
    const HWND hCell = view->GetKLineCells()[1]->GetSafeHwnd();
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<int> shown;
    } steps[] = {
        {"Page Down", [&] { Key(VK_NEXT); }, {5, 6, 7, 8}},
        {"Page Up", [&] { Key(VK_PRIOR); }, {1, 2, 3, 4}},
        {"a wheel notch down", [&] { EXPECT_TRUE(Pre(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)))); }, {5, 6, 7, 8}},
        {"a wheel notch up", [&] { EXPECT_TRUE(Pre(WM_MOUSEWHEEL, MAKEWPARAM(0, 120))); }, {1, 2, 3, 4}},
        // With a cell focused the page keys are still the view's, not the cell's.
        {"Page Down in a cell", [&] { EXPECT_TRUE(Pre(WM_KEYDOWN, VK_NEXT, hCell)); }, {5, 6, 7, 8}},
        {"Page Down", [&] { Key(VK_NEXT); }, {9, 10, 11, 12}},
        // The directory goes round.
        {"Page Down", [&] { Key(VK_NEXT); }, {1, 2, 3, 4}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(view->GetPageAnchor(), M(s.shown.front()));
    }
    // A column of K-line and trend cells turns by the columns.
    view->SetSubView(2, 2, 3);
    view->ShowMerch(M(1));
    Key(VK_NEXT);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6, 4, 5, 6}));
}

TEST_F(DuoGuView, PagesPastTheEndOfAListStartAgainAtItsFirstMerchandise)
{
    MakeMarket(12);
    MakeView();
    UseEndingList(6);
    view->SetSubView(0, 2, 2);
    view->ShowMerch(M(1));
    const struct {
        UINT key;
        std::vector<int> shown;
    } steps[] = {
        {VK_NEXT, {5, 6, 1, 2}},   // never a cell without merchandise
        {VK_NEXT, {1, 2, 3, 4}},   // past the end: the first page
        {VK_PRIOR, {1, 2, 3, 4}},  // before the start: the first page still
        {VK_NEXT, {5, 6, 1, 2}},
        {VK_PRIOR, {1, 2, 3, 4}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Key(steps[i].key);
        EXPECT_EQ(Shown(), steps[i].shown);
    }
}

TEST_F(DuoGuView, ArrowsMoveTheHighlightInTrendGridsAndPressesPickACell)
{
    MakeMarket(12);
    MakeView();
    view->SetSubView(1, 2, 3);
    view->ShowMerch(M(1));
    const struct {
        int from;
        UINT key;
        int to;
    } cases[] = {
        {2, VK_RIGHT, 3},  // the end of row 0 goes on at the start of row 1
        {0, VK_LEFT, 5},   // the start of the first row goes back to the end of the last
        {5, VK_RIGHT, 0},
        {3, VK_LEFT, 2},
        {1, VK_RIGHT, 2},
        {4, VK_UP, 4},     // up and down belong to K-line grids
        {4, VK_DOWN, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        view->SetActiveSubView(c.from);
        Key(c.key);
        EXPECT_EQ(view->GetActiveIndex(), c.to);
        EXPECT_EQ(view->GetActiveIoView(), view->GetTrendCells()[c.to]);
        EXPECT_EQ(view->GetMerchXml(), M(c.to + 1));
    }
    // The same keys in a focused cell.
    view->SetActiveSubView(2);
    EXPECT_TRUE(Pre(WM_KEYDOWN, VK_RIGHT, view->GetTrendCells()[2]->GetSafeHwnd()));
    EXPECT_EQ(view->GetActiveIndex(), 3);
    // A press in another cell makes it the highlighted one (the cell still gets the press).
    EXPECT_FALSE(Pre(WM_LBUTTONDOWN, 0, view->GetTrendCells()[1]->GetSafeHwnd()));
    EXPECT_EQ(view->GetActiveIndex(), 1);

    // In a K-line grid left and right leave the highlight alone.
    view->SetSubView(0, 2, 3);
    view->SetActiveSubView(2);
    Key(VK_RIGHT);
    Key(VK_LEFT);
    EXPECT_EQ(view->GetActiveIndex(), 2);
    // Its cell's own arrows stay the cell's (the cross cursor).
    MSG msg{};
    msg.hwnd = view->GetKLineCells()[0]->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_LEFT;
    EXPECT_FALSE(view->IsOwnCellMessage(&msg));
}

TEST_F(DuoGuView, TheKeyboardSpiritChangesOnlyTheHighlightedCell)
{
    MakeMarket(12);
    MakeView();
    view->SetSubView(0, 2, 2);
    view->ShowMerch(M(1));
    view->SetActiveSubView(2);
    auto choose = [&](CHotKey* pKey) {
        return ::SendMessageW(view->GetSafeHwnd(), CIoViewDuoGuTongLie::kMsgHotKeyChosen, reinterpret_cast<WPARAM>(pKey), 0);
    };
    EXPECT_EQ(choose(new CHotKey(EHKTMerch, L"600010", L"测试10", L"600010", 1)), 1);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 10, 4}));
    // An unknown code changes nothing; an entry of another kind goes on to the frame.
    EXPECT_EQ(choose(new CHotKey(EHKTMerch, L"699999", L"", L"699999", 1)), 1);
    EXPECT_EQ(choose(new CHotKey(EHKTBlock, L"沪深A股", L"沪深A股")), 0);
    EXPECT_EQ(choose(nullptr), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 10, 4}));
    // Trend grids hand indicator entries on as well.
    view->SetSubView(1, 1, 2);
    EXPECT_EQ(choose(new CHotKey(EHKTIndex, L"MACD", L"MACD", L"MACD")), 0);
}

TEST_F(DuoGuView, EnterAndDoubleClicksOpenTheHighlightedCellInItsChart)
{
    MakeMarket(12);
    MakeView();
    const struct {
        int type;
        int index;
        int command;
    } cases[] = {{0, 3, 33352}, {1, 2, 33351}, {2, 1, 33352}, {2, 4, 33351}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " cell " + std::to_string(c.index));
        view->SetSubView(c.type, 2, 3);
        view->ShowMerch(M(1));
        view->SetActiveSubView(c.index);
        CIoViewBase* pCell = view->GetActiveIoView();
        CMerch* pMerch = pCell->GetMerchXml();
        view->aOpened.clear();
        EXPECT_TRUE(Pre(WM_KEYDOWN, VK_RETURN));
        EXPECT_TRUE(Pre(WM_LBUTTONDBLCLK, 0, pCell->GetSafeHwnd()));
        ASSERT_EQ(view->aOpened.size(), 2u);
        for (const auto& o : view->aOpened) {
            EXPECT_EQ(o.iCommand, c.command);
            EXPECT_EQ(o.pMerch, pMerch);
        }
    }
    // F5 does nothing here.
    view->aOpened.clear();
    EXPECT_TRUE(Pre(WM_KEYDOWN, VK_F5));
    EXPECT_TRUE(view->aOpened.empty());

    // The K-line page's chart takes the cell's cycle, user days included.
    CIoViewKLine full;
    full.SetCenterManager(&center);
    ASSERT_TRUE(full.Create(WS_CHILD | WS_VISIBLE, &parent, CRect(0, 0, 400, 300), 304));
    full.OnVDataMerchChanged(1, L"600001", M(1));
    view->SetSubView(0, 2, 2);
    view->ShowMerch(M(1));
    view->SetActiveSubView(1);
    CIoViewKLine* pCell = view->GetKLineCells()[1];
    ASSERT_NE(pCell->GetMainData(), nullptr);
    ASSERT_NE(full.GetMainData(), nullptr);
    pCell->GetMainData()->m_iTimeUserMultipleDays = 12;
    pCell->SetTimeInterval(pCell->GetMainData(), ENTIDayUser);
    full.SetTimeInterval(full.GetMainData(), ENTIDay);
    view->pFrameView = &full;
    view->OpenActiveMerchChart();
    EXPECT_EQ(full.GetMainData()->m_eTimeIntervalFull, ENTIDayUser);
    EXPECT_EQ(full.GetMainData()->m_iTimeUserMultipleDays, 12);
    view->pFrameView = nullptr;
    full.DestroyWindow();
}

}  // namespace
}  // namespace duogutest
