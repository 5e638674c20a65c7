// The multi-cycle K-line view: the cycles its grids give their charts, where the charts go,
// MA and VOL once, the wheel's direction, the keyboard spirit, its element, and rebuilding.
#include "ioview/chart/IoViewMultiCycleKline.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/childframe_support.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// A view whose merchandise order is a fixed list (null past either end).
class OrderedMultiCycle : public CIoViewMultiCycleKline {
public:
    // Finds pMerch by pointer in aOrder and returns its neighbour: the one before it when dwPrev
    // is nonzero, otherwise the one after. A pointer that is not in the list, which includes every
    // pointer while aOrder is empty, gives null like the two ends.
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override
    {
        for (size_t i = 0; i < aOrder.size(); ++i)
            if (aOrder[i] == pMerch) {
                if (dwPrev)
                    return i > 0 ? aOrder[i - 1] : nullptr;
                return i + 1 < aOrder.size() ? aOrder[i + 1] : nullptr;
            }
        return nullptr;
    }
    std::vector<CMerch*> aOrder;
};

// The market is built once for the suite and shared by its tests, while the frame and the view
// belong to a single test. A test may therefore change the view freely but must leave the market
// as it found it.
class MultiCycleView : public frametest::FrameFixture {
protected:
    static void SetUpTestSuite()
    {
        s_pMarket = CreateCenterManager(ReportCenterConfig("multi-cycle", 5));
        // The wait ends as soon as the market is ready and after 200 rounds at the latest, so a
        // market that never becomes ready cannot hang the suite.
        for (int i = 0; s_pMarket && i < 200 && !s_pMarket->IsMarketReady(); ++i)
            s_pMarket->WaitWorkerIdle(100);
    }
    static void TearDownTestSuite()
    {
        if (s_pMarket)
            s_pMarket->Release();
        s_pMarket = nullptr;
    }
    void SetUp() override
    {
        // A fatal assertion leaves SetUp at once, so nothing below runs with a null market.
        ASSERT_NE(s_pMarket, nullptr);
        FrameFixture::SetUp();
        frame = PageFromXml(frametest::OneViewPage());
        ASSERT_NE(frame, nullptr);
        view.SetCenterManager(s_pMarket);
        // The size matters to the layout test, which computes its expected cells from the same 803
        // x 603 client area.
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 803, 603),
                                frame->GetFirstPlexarView(), 4400));
        platform::test::Pump();
    }
    // GoogleTest calls this even when SetUp stopped at an assertion, so the window may not exist
    // yet. It is destroyed before the base class tears down the frame it is a child of.
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        view.SetCenterManager(nullptr);
        FrameFixture::TearDown();
    }
    // Returns false both for text without a root element and for an element the view refuses; the
    // && keeps a null root away from FromXml. Messages are pumped in either case, so the checks
    // that follow see a settled view.
    bool Load(const std::string& StrXml)
    {
        TiXmlDocument Doc;
        Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        const bool bTaken = Doc.RootElement() && view.FromXml(Doc.RootElement());
        platform::test::Pump();
        return bTaken;
    }
    CMerch* Find(int iMarketId, const wchar_t* pszCode) { return s_pMarket->GetMerchManager()->FindMerch(pszCode, iMarketId); }
    // Lists one cycle for each chart, in chart order, read from the chart's first merchandise
    // parameter; -1 marks a chart that has no parameter yet.
    std::vector<int> Cycles()
    {
        std::vector<int> a;
        for (int i = 0; i < view.GetChartCount(); ++i) {
            CIoViewKLine* p = view.GetChart(i);
            a.push_back(p->m_MerchParamArray.GetSize() > 0 ? int(p->m_MerchParamArray[0]->m_eTimeIntervalFull) : -1);
        }
        return a;
    }
    // Counts the chart windows that really exist under the view, independently of GetChartCount,
    // so charts left behind by a rebuild would show up. FromHandlePermanent gives null for a
    // window without a permanent MFC object, and such a child adds nothing to the sum.
    int ChartWindows()
    {
        int n = 0;
        for (HWND h = ::GetWindow(view.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            n += DYNAMIC_DOWNCAST(CIoViewKLine, CWnd::FromHandlePermanent(h)) != nullptr;
        return n;
    }
    // Message 0x600 carries a heap-allocated CHotKey in wParam. The helper keeps no pointer to it
    // after the send, so the object passes to the receiving side and a test must not reuse it.
    LRESULT SendKey(E_HotKeyType eKind, const CString& StrParam, int iMarketId)
    {
        auto* pKey = new CHotKey(eKind, StrParam, StrParam, StrParam, iMarketId);
        return view.SendMessage(0x600, reinterpret_cast<WPARAM>(pKey), 0);
    }

    static inline CAbsCenterManager* s_pMarket = nullptr;
    CMPIChildFrame* frame = nullptr;
    OrderedMultiCycle view;
};

// The market id is fixed at 1. MakretId is the spelling the view also writes in ToXml, so changing
// it here alone would part the two.
std::string GridXml(int iRows, int iColumns, const char* pszCode = "600000")
{
    return "<IoView IoViewType=\"IoViewMultiCycleKline\" RowCount=\"" + std::to_string(iRows) + "\" ColumnCount=\"" +
           std::to_string(iColumns) + "\" MerchCode=\"" + pszCode + "\" MakretId=\"1\" />";
}

}  // namespace

// The functions tested here are static and need neither a window nor a market.
TEST(MultiCycleLayout, OnePixelMarginsAndTwoPixelGaps)
{
    const struct {
        const char* name;
        CRect client;
        int rows, columns;
        // Cells run row by row from the top left. The expected width is (client width - 1 - 2 *
        // columns) / columns in whole pixels: (203 - 1 - 4) / 2 = 99, and (101 - 1 - 6) / 3 = 31
        // for three columns. The next cell starts its width plus 2 further on, hence 1, 34 and 67.
        std::vector<CRect> cells;
    } cases[] = {
        // 203 x 103: the last row and column of pixels left out, then 99 x 49 cells.
        {"2 x 2", CRect(0, 0, 203, 103), 2, 2,
         {CRect(1, 1, 100, 50), CRect(102, 1, 201, 50), CRect(1, 52, 100, 101), CRect(102, 52, 201, 101)}},
        // The remainder of the division stays at the right.
        {"1 x 3", CRect(0, 0, 101, 41), 1, 3, {CRect(1, 1, 32, 39), CRect(34, 1, 65, 39), CRect(67, 1, 98, 39)}},
        {"no columns", CRect(0, 0, 100, 100), 2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CIoViewMultiCycleKline::CalcCellRects(c.client, c.rows, c.columns), c.cells);
    }
    using V = std::vector<int>;
    EXPECT_EQ(CIoViewMultiCycleKline::CyclesForChartCount(4), (V{ENTIMinute5, ENTIMinute30, ENTIDay, ENTIWeek}));
    EXPECT_EQ(CIoViewMultiCycleKline::CyclesForChartCount(6),
              (V{ENTIMinute, ENTIMinute5, ENTIMinute15, ENTIMinute30, ENTIMinute60, ENTIDay}));
    // A count without a cycle list of its own gives an empty list, which leaves the charts' cycles
    // alone.
    EXPECT_TRUE(CIoViewMultiCycleKline::CyclesForChartCount(9).empty());
}

TEST_F(MultiCycleView, GridsOfFourAndSixTakeTheirCyclesOthersKeepTheirs)
{
    using V = std::vector<int>;
    const V four{ENTIMinute5, ENTIMinute30, ENTIDay, ENTIWeek};
    const V six{ENTIMinute, ENTIMinute5, ENTIMinute15, ENTIMinute30, ENTIMinute60, ENTIDay};
    const struct {
        int rows, columns;
        // The number of charts decides, not the shape of the grid: 2 x 2 and 1 x 4 share one list,
        // 2 x 3 and 3 x 2 the other. An empty list here stands for charts that keep their own
        // cycle.
        V cycles;
    } cases[] = {{2, 2, four}, {1, 4, four}, {2, 3, six}, {3, 2, six}, {3, 3, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        ASSERT_TRUE(Load(GridXml(c.rows, c.columns)));
        // Fatal, because the loops below index the charts by this count.
        ASSERT_EQ(view.GetChartCount(), c.rows * c.columns);
        EXPECT_EQ(ChartWindows(), c.rows * c.columns) << "a second element replaces the charts";
        const V got = Cycles();
        if (c.cycles.empty()) {
            // Each chart keeps the cycle a new chart has.
            for (int v : got)
                EXPECT_EQ(v, got[0]);
        } else {
            EXPECT_EQ(got, c.cycles);
        }
        for (int i = 0; i < view.GetChartCount(); ++i)
            EXPECT_EQ(view.GetChart(i)->GetMerchXml(), Find(1, L"600000"));
    }
    // The charts sit in their cells.
    ASSERT_TRUE(Load(GridXml(2, 2)));
    // In this client area a cell is (802 - 4) / 2 = 399 wide and (602 - 4) / 2 = 299 high, so the
    // last chart covers 402,302 to 801,601.
    const std::vector<CRect> aCells = CIoViewMultiCycleKline::CalcCellRects(CRect(0, 0, 803, 603), 2, 2);
    for (int i = 0; i < 4; ++i) {
        CRect rc;
        view.GetChart(i)->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while the cells are relative to the view's
        // client area.
        view.ScreenToClient(&rc);
        EXPECT_EQ(rc, aCells[size_t(i)]) << i;
    }
}

TEST_F(MultiCycleView, TimerAddsMaAndVolOnceAndOnlyWithAMerchandise)
{
    // The code names no merchandise, but the grid is still accepted and its two charts are built.
    ASSERT_TRUE(Load(GridXml(1, 2, "NOSUCH")));
    // Sending WM_TIMER directly runs the handler before the call returns, so the test does not
    // wait for a real timer.
    view.SendMessage(WM_TIMER, CIoViewMultiCycleKline::kTimerDefaultIndexes, 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(view.GetChart(i)->GetSubRegionCount(), 0) << "no merchandise, no indicators";
    ASSERT_TRUE(Load(GridXml(1, 2)));
    view.SendMessage(WM_TIMER, CIoViewMultiCycleKline::kTimerDefaultIndexes, 0);
    for (int i = 0; i < 2; ++i) {
        CIoViewKLine* p = view.GetChart(i);
        // Must hold before m_SubRegions[0] is read below. The volume sits in a sub-region of its
        // own, while MA is looked for among the main region's indicators.
        ASSERT_EQ(p->GetSubRegionCount(), 1) << i;
        EXPECT_GT(p->m_SubRegions[0].m_pSubRegionMain->GetCurveNum(), 0) << i;
        CStringArray aNames;
        p->GetRegionIndexNames(p->m_pRegionMain, aNames);
        bool bHasMa = false;
        for (INT_PTR j = 0; j < aNames.GetSize(); ++j)
            bHasMa = bHasMa || aNames[j] == L"MA";
        EXPECT_TRUE(bHasMa) << i;
    }
    // Once: a second run finds the first chart's volume and adds nothing.
    view.SendMessage(WM_TIMER, CIoViewMultiCycleKline::kTimerDefaultIndexes, 0);
    EXPECT_EQ(view.GetChart(0)->GetSubRegionCount(), 1);
}

TEST_F(MultiCycleView, WheelUpShowsThePreviousMerchandiseAndDownTheNext)
{
    std::vector<CMerch*> aOrder{Find(1, L"600000")};
    ASSERT_NE(aOrder[0], nullptr);
    // The qualified call goes past the override to the base class, since the view's own aOrder is
    // still empty here and would answer null. The list thus holds 600000 and the two that follow
    // it in the base class's order.
    while (aOrder.size() < 3)
        aOrder.push_back(view.CIoViewMultiCycleKline::GetNextMerch(aOrder.back(), 0));
    view.aOrder = aOrder;
    ASSERT_TRUE(Load(GridXml(2, 2)));
    // A negative delta moves forward. From index 0 the steps show 1, 2, 2, 1, 0, 0: where the
    // order returns null, the view keeps what it shows.
    const struct {
        short delta;
        size_t shown;
    } steps[] = {{-120, 1}, {-120, 2}, {-120, 2} /* the end of the order */, {120, 1}, {120, 0}, {120, 0} /* its start */};
    for (const auto& s : steps) {
        MSG Msg{};
        // The message is addressed to a chart, not to the view, yet the view takes it and moves
        // all four charts together.
        Msg.hwnd = view.GetChart(1)->m_hWnd;
        Msg.message = WM_MOUSEWHEEL;
        // The wheel delta travels in the high word of wParam; the cast to WORD keeps the bits of a
        // negative value, so -120 arrives as 0xFF88.
        Msg.wParam = MAKEWPARAM(0, WORD(s.delta));
        EXPECT_TRUE(view.PreTranslateMessage(&Msg));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(view.GetChart(i)->GetMerchXml(), aOrder[s.shown]) << s.delta << " chart " << i;
        EXPECT_EQ(view.GetMerchXml(), aOrder[s.shown]);
    }
    // A grid without charts eats the wheel and changes nothing.
    ASSERT_TRUE(Load(GridXml(0, 0)));
    MSG Msg{};
    Msg.message = WM_MOUSEWHEEL;
    Msg.wParam = MAKEWPARAM(0, WORD(short(-120)));
    EXPECT_TRUE(view.PreTranslateMessage(&Msg));
    // The element just loaded named 600000, which is aOrder[0]; a wheel step that took effect
    // would have shown aOrder[1].
    EXPECT_EQ(view.GetMerchXml(), aOrder[0]);
}

// The view hands a merchandise of the keyboard spirit to its active chart; in the program the
// frame's group step then gives it to the whole view (no program frame here).
TEST_F(MultiCycleView, KeyboardSpiritMerchandiseReachesTheActiveChart)
{
    ASSERT_TRUE(Load(GridXml(2, 2)));
    view.SetActiveChild(2);
    EXPECT_EQ(view.GetActiveIoView(), view.GetChart(2));
    CMerch* pFirst = Find(1, L"600000");
    CMerch* pOther = Find(1, L"600004");
    ASSERT_TRUE(pOther);
    // The answer 1 says that the view took the key, not that the merchandise was found: the
    // unknown code below gets 1 as well.
    EXPECT_EQ(SendKey(EHKTMerch, L"600004", 1), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.GetChart(i)->GetMerchXml(), i == 2 ? pOther : pFirst) << i;
    // A code that names nothing changes nothing.
    EXPECT_EQ(SendKey(EHKTMerch, L"NOSUCH", 1), 1);
    EXPECT_EQ(view.GetChart(2)->GetMerchXml(), pOther);
    // Function keys and blocks are not this view's: they go on (here, with no program frame
    // to take them, they are dropped).
    EXPECT_EQ(SendKey(EHKTShortCut, L"06", 0), 0);
    EXPECT_EQ(SendKey(EHKTBlock, L"沪深A股", 0), 0);
    // A message without a key object is answered with 0 too.
    EXPECT_EQ(view.SendMessage(0x600, 0, 0), 0);
    // Reloading with fewer charts than the active index leaves no active chart.
    view.SetActiveChild(3);
    ASSERT_TRUE(Load(GridXml(1, 2)));
    EXPECT_EQ(view.GetActiveIoView(), nullptr);
    // The key still counts as taken although no chart is active, and both charts keep the
    // merchandise of the element.
    EXPECT_EQ(SendKey(EHKTMerch, L"600004", 1), 1);
    EXPECT_EQ(view.GetChart(0)->GetMerchXml(), pFirst);
    EXPECT_EQ(view.GetChart(1)->GetMerchXml(), pFirst);
}

TEST_F(MultiCycleView, ElementRoundTripsAndForeignElementsAreRefused)
{
    ASSERT_TRUE(Load(GridXml(2, 3)));
    // Kept for the new view further down, which has to get 600000 from it although this view moves
    // on to 600004 in between.
    const std::string StrXml = frametest::U8(view.ToXml());
    EXPECT_NE(StrXml.find("RowCount=\"2\""), std::string::npos) << StrXml;
    EXPECT_NE(StrXml.find("ColumnCount=\"3\""), std::string::npos);
    EXPECT_NE(StrXml.find("MerchCode=\"600000\""), std::string::npos);
    EXPECT_NE(StrXml.find("MakretId=\"1\""), std::string::npos);
    EXPECT_TRUE(view.GetDefaultXML().IsEmpty());
    const struct {
        const char* name;
        std::string xml;
    } refused[] = {
        {"no view type", "<IoView RowCount=\"1\" ColumnCount=\"1\" />"},
        {"another view type", "<IoView IoViewType=\"IoViewKLine\" RowCount=\"1\" ColumnCount=\"1\" />"},
        {"not a view element", "<View IoViewType=\"IoViewMultiCycleKline\" RowCount=\"1\" ColumnCount=\"1\" />"},
    };
    // The refused elements ask for 1 x 1, so even a partly applied one would show against the six
    // charts already loaded.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Load(c.xml));
        EXPECT_EQ(view.GetChartCount(), 6) << "a refused element changes nothing";
    }
    // Without counts the grid keeps those it had; a new view has none.
    ASSERT_TRUE(Load("<IoView IoViewType=\"IoViewMultiCycleKline\" MerchCode=\"600004\" MakretId=\"1\" />"));
    EXPECT_EQ(view.GetChartCount(), 6);
    EXPECT_EQ(view.GetMerchXml(), Find(1, L"600004"));
    OrderedMultiCycle Fresh;
    Fresh.SetCenterManager(s_pMarket);
    ASSERT_TRUE(Fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                             frame->GetFirstPlexarView(), 4401));
    TiXmlDocument Doc;
    Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(Fresh.FromXml(Doc.RootElement()));
    EXPECT_EQ(Fresh.GetRowCount(), 2);
    EXPECT_EQ(Fresh.GetColumnCount(), 3);
    EXPECT_EQ(Fresh.GetMerchXml(), Find(1, L"600000"));
    // Fresh is a local, so its window is closed here, while the frame that is its parent still
    // exists.
    Fresh.DestroyWindow();
    Fresh.SetCenterManager(nullptr);
    // Without a merchandise the element names market 2002, code 0001.
    OrderedMultiCycle Empty;
    // This view has neither a window nor a center manager; ToXml has to work without both.
    const std::string StrEmpty = frametest::U8(Empty.ToXml());
    EXPECT_NE(StrEmpty.find("MerchCode=\"0001\""), std::string::npos) << StrEmpty;
    EXPECT_NE(StrEmpty.find("MakretId=\"2002\""), std::string::npos);
}
