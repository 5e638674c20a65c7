// The merchandise grid: where its cells go, which merchandise each child gets and how the
// arrows page them (also at both ends of the order), what its element refuses, that a second
// element rebuilds the grid in place of the first, and a grid of quote panels in both skins.
#include "ioview/hk/IoViewMostLucky.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/childframe_support.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/WrapView.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// A grid whose merchandise order is a fixed list (null past either end).
class OrderedGrid : public CIoViewMostLucky {
public:
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override
    {
        if (aOrder.empty())
            return CIoViewMostLucky::GetNextMerch(pMerch, dwPrev);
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

// A page frame of its own and the embedded market; the grid sits in the frame.
class MostLuckyGrid : public frametest::FrameFixture {
protected:
    static void SetUpTestSuite()
    {
        s_pMarket = CreateCenterManager(ReportCenterConfig("most-lucky", 5));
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
        ASSERT_NE(s_pMarket, nullptr);
        FrameFixture::SetUp();
        frame = PageFromXml(frametest::OneViewPage());
        ASSERT_NE(frame, nullptr);
        host = frame->GetFirstPlexarView();
        ASSERT_NE(host, nullptr);
        grid.SetCenterManager(s_pMarket);
        ASSERT_TRUE(grid.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 602, 402), host, 4321));
        platform::test::Pump();
    }
    void TearDown() override
    {
        if (grid.m_hWnd)
            grid.DestroyWindow();
        grid.SetCenterManager(nullptr);
        FrameFixture::TearDown();
    }
    bool Load(const std::string& StrXml)
    {
        TiXmlDocument Doc;
        Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        const bool bTaken = Doc.RootElement() && grid.FromXml(Doc.RootElement());
        platform::test::Pump();
        return bTaken;
    }
    CMerch* Find(int iMarketId, const wchar_t* pszCode) { return s_pMarket->GetMerchManager()->FindMerch(pszCode, iMarketId); }
    // The codes the children show, in index order ("-" for none).
    std::vector<std::string> Shown()
    {
        std::vector<std::string> a;
        for (int i = 0; i < grid.GetChildCount(); ++i) {
            CMerch* p = grid.GetChild(i) ? grid.GetChild(i)->GetMerchXml() : nullptr;
            a.push_back(p ? frametest::U8(p->GetCode()) : "-");
        }
        return a;
    }
    // The host windows (wrapper views) directly inside the grid.
    int HostCount()
    {
        int n = 0;
        for (HWND h = ::GetWindow(grid.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            n += DYNAMIC_DOWNCAST(CWrapView, CWnd::FromHandlePermanent(h)) != nullptr;
        return n;
    }

    static inline CAbsCenterManager* s_pMarket = nullptr;
    CMPIChildFrame* frame = nullptr;
    CPlexarView* host = nullptr;
    OrderedGrid grid;
};

std::string GridXml(int iRows, int iColumns, const char* pszCode = "600000", const char* pszChild = "IoViewPrice")
{
    return "<IoView IoViewType=\"IoViewMostLucky\" ChildView=\"" + std::string(pszChild) + "\" Row=\"" +
           std::to_string(iRows) + "\" Column=\"" + std::to_string(iColumns) + "\" MerchCode=\"" + pszCode +
           "\" MakretId=\"1\" TabName=\"网格\" ChildViewTabName=\"盘口\" />";
}

}  // namespace

TEST(MostLuckyLayout, CellsHaveAOnePixelMarginAndTheGapsBetween)
{
    const struct {
        const char* name;
        CRect client;
        int rows, columns, gapH, gapV;
        std::vector<CRect> cells;
    } cases[] = {
        {"2 x 3, gaps of 1", CRect(0, 0, 302, 202), 2, 3, 1, 1,
         {CRect(1, 1, 100, 100), CRect(101, 1, 200, 100), CRect(201, 1, 300, 100), CRect(1, 101, 100, 200),
          CRect(101, 101, 200, 200), CRect(201, 101, 300, 200)}},
        // Gaps of 0: neighbouring cells touch; the last column and row reach 2 short of the edge.
        {"1 x 2, no gaps", CRect(0, 0, 105, 50), 1, 2, 0, 0, {CRect(1, 1, 52, 48), CRect(52, 1, 103, 48)}},
        {"wide gaps", CRect(0, 0, 100, 40), 1, 2, 10, 1, {CRect(1, 1, 45, 38), CRect(55, 1, 98, 38)}},
        {"no rows", CRect(0, 0, 100, 40), 0, 2, 1, 1, {}},
        {"empty client", CRect(0, 0, 0, 0), 2, 2, 1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CIoViewMostLucky::CalcCellRects(c.client, c.rows, c.columns, c.gapH, c.gapV), c.cells);
    }
}

TEST_F(MostLuckyGrid, ChildrenShowConsecutiveMerchandiseRowByRow)
{
    ASSERT_TRUE(Load(GridXml(2, 3)));
    ASSERT_EQ(grid.GetChildCount(), 6);
    EXPECT_EQ(HostCount(), 6);
    CMerch* pFirst = Find(1, L"600000");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(grid.GetMerchXml(), pFirst);
    std::vector<CMerch*> aExpected{pFirst};
    for (int i = 1; i < 6; ++i)
        aExpected.push_back(grid.CIoViewMostLucky::GetNextMerch(aExpected.back(), 0));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grid.GetChild(i)->GetMerchXml(), aExpected[size_t(i)]) << i;
    // Row 1, column 0 of a 2 x 3 grid is child 3: the fourth merchandise.
    EXPECT_EQ(grid.GetChild(1 * 3 + 0)->GetMerchXml(), aExpected[3]);
    EXPECT_EQ(grid.GetChild(0)->m_StrTabName, CString(L"盘口"));
    EXPECT_EQ(grid.GetOwnTabName(), CString(L"网格"));
    // Each child fills its host; the hosts sit in the cells.
    const std::vector<CRect> aCells = CIoViewMostLucky::CalcCellRects(CRect(0, 0, 602, 402), 2, 3, 1, 1);
    for (int i = 0; i < 6; ++i) {
        CRect rc;
        grid.GetChild(i)->GetParent()->GetWindowRect(&rc);
        grid.ScreenToClient(&rc);
        EXPECT_EQ(rc, aCells[size_t(i)]) << i;
    }
}

TEST_F(MostLuckyGrid, ArrowsPageTheWholeGridAndStopAtEitherEnd)
{
    // An order of eight: 600000 and the seven after it in its market.
    std::vector<CMerch*> aOrder{Find(1, L"600000")};
    ASSERT_NE(aOrder[0], nullptr);
    while (aOrder.size() < 8)
        aOrder.push_back(grid.CIoViewMostLucky::GetNextMerch(aOrder.back(), 0));
    grid.aOrder = aOrder;
    auto codes = [&](std::initializer_list<int> aIndexes) {
        std::vector<std::string> a;
        for (int i : aIndexes)
            a.push_back(frametest::U8(aOrder[size_t(i)]->GetCode()));
        return a;
    };
    ASSERT_TRUE(Load(GridXml(2, 2)));
    EXPECT_EQ(Shown(), codes({0, 1, 2, 3}));
    const struct {
        UINT vk;
        std::vector<std::string> shown;
    } steps[] = {
        {VK_RIGHT, codes({4, 5, 6, 7})},
        {VK_DOWN, codes({4, 5, 6, 7})},  // past the end: nothing to show
        {VK_UP, codes({0, 1, 2, 3})},
        {VK_LEFT, codes({0, 1, 2, 3})},  // before the start: nothing either
        {VK_DOWN, codes({4, 5, 6, 7})},
    };
    for (const auto& s : steps) {
        MSG Msg{};
        Msg.hwnd = grid.GetChild(0)->m_hWnd;
        Msg.message = WM_KEYDOWN;
        Msg.wParam = s.vk;
        EXPECT_TRUE(grid.PreTranslateMessage(&Msg)) << "the arrow is eaten";
        EXPECT_EQ(Shown(), s.shown) << s.vk;
    }
    // With six in the order, one page forward from 1-4 fills only the first child; the
    // others keep what they showed.
    grid.aOrder.resize(6);
    grid.OnVDataMerchChanged(1, aOrder[1]->GetCode(), aOrder[1]);
    EXPECT_EQ(Shown(), codes({1, 2, 3, 4}));
    MSG Msg{};
    Msg.message = WM_KEYDOWN;
    Msg.wParam = VK_RIGHT;
    grid.PreTranslateMessage(&Msg);
    EXPECT_EQ(Shown(), codes({5, 2, 3, 4}));
}

TEST_F(MostLuckyGrid, ElementsItCannotBuildAreRefused)
{
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"no view type", "<IoView ChildView=\"IoViewPrice\" Row=\"1\" Column=\"1\" />"},
        {"another view type", "<IoView IoViewType=\"IoViewPositions\" ChildView=\"IoViewPrice\" Row=\"1\" Column=\"1\" />"},
        {"not a view element", "<View IoViewType=\"IoViewMostLucky\" ChildView=\"IoViewPrice\" Row=\"1\" Column=\"1\" />"},
        {"no child kind", "<IoView IoViewType=\"IoViewMostLucky\" Row=\"1\" Column=\"1\" />"},
        {"an unknown child kind", GridXml(1, 1, "600000", "IoViewNoSuchKind")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Load(c.xml));
        EXPECT_EQ(grid.GetChildCount(), 0);
    }
    // Outside a page frame there is nothing to host the children.
    CWnd Loose;
    ASSERT_TRUE(Loose.CreateEx(0, AfxRegisterWndClass(0), L"L", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CIoViewMostLucky Alone;
    Alone.SetCenterManager(s_pMarket);
    ASSERT_TRUE(Alone.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 100, 100), &Loose, 1));
    TiXmlDocument Doc;
    Doc.Parse(GridXml(1, 1).c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(Alone.FromXml(Doc.RootElement()));
    EXPECT_EQ(Alone.GetChildCount(), 0);
    Alone.DestroyWindow();
    Alone.SetCenterManager(nullptr);
    Loose.DestroyWindow();
    // Nor without a center manager.
    grid.SetCenterManager(nullptr);
    EXPECT_FALSE(Load(GridXml(1, 1)));
    grid.SetCenterManager(s_pMarket);
}

TEST_F(MostLuckyGrid, SecondElementReplacesTheFirstGrid)
{
    ASSERT_TRUE(Load(GridXml(2, 3)));
    ASSERT_EQ(HostCount(), 6);
    ASSERT_TRUE(Load(GridXml(1, 2, "600004")));
    EXPECT_EQ(grid.GetChildCount(), 2);
    EXPECT_EQ(HostCount(), 2) << "the old hosts and children are gone";
    EXPECT_EQ(grid.GetChild(0)->GetMerchXml(), Find(1, L"600004"));
    // A grid of no cells is built empty and paints only itself.
    ASSERT_TRUE(Load(GridXml(0, 2)));
    EXPECT_EQ(grid.GetChildCount(), 0);
    EXPECT_EQ(HostCount(), 0);
}

TEST_F(MostLuckyGrid, ElementRoundTrips)
{
    ASSERT_TRUE(Load("<IoView IoViewType=\"IoViewMostLucky\" ChildView=\"IoViewPrice\" Row=\"1\" Column=\"2\" "
                     "MerchCode=\"600000\" MakretId=\"1\" TabName=\"A&amp;B &lt;1&gt;\" ChildViewTabName=\"&quot;x&quot;\" "
                     "SpliteH=\"3\" SpliteV=\"4\" />"));
    const std::string StrXml = frametest::U8(grid.ToXml());
    OrderedGrid Copy;
    Copy.SetCenterManager(s_pMarket);
    ASSERT_TRUE(Copy.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), host, 4322));
    TiXmlDocument Doc;
    Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(Doc.RootElement()) << StrXml;
    ASSERT_TRUE(Copy.FromXml(Doc.RootElement())) << StrXml;
    EXPECT_EQ(Copy.GetChildViewName(), CString(L"IoViewPrice"));
    EXPECT_EQ(Copy.GetRowCount(), 1);
    EXPECT_EQ(Copy.GetColumnCount(), 2);
    EXPECT_EQ(Copy.GetOwnTabName(), CString(L"A&B <1>"));
    EXPECT_EQ(Copy.GetChild(0)->m_StrTabName, CString(L"\"x\""));
    EXPECT_EQ(Copy.GetGapH(), 3);
    EXPECT_EQ(Copy.GetGapV(), 4);
    EXPECT_EQ(Copy.GetMerchXml(), Find(1, L"600000"));
    Copy.DestroyWindow();
    Copy.SetCenterManager(nullptr);
}

TEST_F(MostLuckyGrid, GridOfQuotePanelsInBothSkins)
{
    const int iOldSkin = CSkinManager::GetSkinType();
    grid.MoveWindow(0, 0, 900, 560);
    ASSERT_TRUE(Load(GridXml(2, 3)));
    for (int skin : {ESTBlack, ESTWhite}) {
        SCOPED_TRACE(skin == ESTBlack ? "black" : "white");
        CSkinManager::Ins()->ChangeSkinType(skin, L"", false);
        for (int i = 0; i < grid.GetChildCount(); ++i)
            grid.GetChild(i)->SkinNotifyUpdate(ESFUColor);
        grid.SkinNotifyUpdate(ESFUColor);
        grid.RecalcLayout();
        for (int i = 0; i < 10; ++i) {
            s_pMarket->WaitWorkerIdle(200);
            platform::test::Pump();
        }
        const std::string StrName = skin == ESTBlack ? "mostlucky_grid_black.png" : "mostlucky_grid_white.png";
        ASSERT_TRUE(platform::test::RenderToPng(grid.m_hWnd, platform::test::OutputPath(StrName)));
        // The gap between the first two columns shows the grid's own fill (no outlines
        // without the program's main frame), not a panel.
        const std::vector<CRect> aCells = CIoViewMostLucky::CalcCellRects(CRect(0, 0, 900, 560), 2, 3, 1, 1);
        EXPECT_EQ(platform::test::RenderedPixel(grid.m_hWnd, aCells[0].right, 200), grid.GetIoViewColor(ESCBorder));
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, L"", false);
}
