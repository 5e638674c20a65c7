// The scatter chart as the user works it: layout, the selection rectangle and its zoom, Esc and
// Space, the command states, blinking, the export into a user block, and pictures of it.
#include "starry_test_support.h"

#include "centerhub/UserBlockManager.h"
#include "picture_checks.h"

using namespace starrytest;

namespace {

// Operates the chart through the same entry points as a user, with mouse messages, keys, tab
// changes and command ids, and reads the resulting state back from the view. Spread gives most
// tests their start: a loaded block, a price for each stock, an axis pair and computed ranges.
// Messages are pumped after an action so that the view has handled it before a check. The last
// test prices a whole market block and compares captured pixels with the skin's colours.
class StarryView : public StarryTest {
protected:
    // A view of n stocks with prices spread over the plane, ready and laid out.
    TestStarry& Spread(size_t n, int cx = 900, int cy = 560)
    {
        TestStarry& v = MakeStarry(cx, cy);
        const std::vector<CMerch*> stocks = Stocks(n);
        v.LoadBlock(BlockOf(stocks), false);
        // The two figures cycle with periods 10 and 7, which share no factor, so the first 70
        // stocks get different pairs: stock 0 gets 5 and 5, stock 7 gets 12 and 5, stock 10 gets 5
        // and 8. Rises, falls and unchanged prices all occur.
        for (size_t i = 0; i < stocks.size(); ++i)
            GivePrice(v, stocks[i], 5.f + float(i % 10), 5.f + float(i % 7));
        v.SetAxisPair(15, 6);  // rise against price
        v.CalcRanges(true);
        pt::Pump();
        return v;
    }
    // Calls PreTranslateMessage directly instead of posting the key, because its return value
    // tells whether the view consumed it.
    static void Key(CIoViewStarry& v, int vk, bool& bConsumed)
    {
        MSG msg{};
        msg.hwnd = v.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = WPARAM(vk);
        bConsumed = v.PreTranslateMessage(&msg) != FALSE;
    }
};

TEST_F(StarryView, LayoutOfThePanelTabsAndPlot)
{
    // 150 pixels is less than the 160 the panel takes in the wide view below (740 to 900), so
    // nothing is left for the plot and both tab strips collapse.
    TestStarry& narrow = MakeStarry(150, 400);
    EXPECT_TRUE(narrow.GetPlotRect().IsRectEmpty());
    CRect rc;
    narrow.GetBlockTabs().GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    narrow.GetAxisTabs().GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());

    TestStarry& v = MakeStarry(900, 560);
    EXPECT_EQ(v.GetPanelRect(), CRect(740, 0, 900, 560));
    const CRect plot = v.GetPlotRect();
    EXPECT_EQ(plot.left, 62);
    EXPECT_EQ(plot.top, 10);
    EXPECT_EQ(plot.right, 740 - 10);
    EXPECT_EQ(v.GetXAxisRect().top, plot.bottom);
    EXPECT_EQ(v.GetXAxisRect().Height(), 25);
    EXPECT_EQ(v.GetYAxisRect(), CRect(0, 10, 62, plot.bottom));
    // The list and information grids write in face font 0, the selection grid in face font 1.
    const auto FontOf = [](CGridCtrlSys& g) { return CString(g.GetDefaultCell(FALSE, FALSE)->GetFont()->lfFaceName) +
                                                     CString(std::to_wstring(g.GetDefaultCell(FALSE, FALSE)->GetFont()->lfHeight).c_str()); };
    const auto Face = [&](int i) { const LOGFONT* p = v.GetIoViewFont(E_SysFont(i)); return CString(p->lfFaceName) + CString(std::to_wstring(p->lfHeight).c_str()); };
    // If both faces were equal, the three checks below could not tell which font a grid uses.
    ASSERT_NE(Face(0), Face(1));
    EXPECT_EQ(FontOf(v.GetListGrid()), Face(0));
    EXPECT_EQ(FontOf(v.GetInfoGrid()), Face(0));
    EXPECT_EQ(FontOf(v.GetSelGrid()), Face(1));
    // Both tab strips sit below the chart and show their tabs.
    v.GetBlockTabs().GetWindowRect(&rc);
    v.ScreenToClient(&rc);
    EXPECT_EQ(rc.bottom, 560);
    EXPECT_EQ(rc.top, v.GetXAxisRect().bottom);
    EXPECT_EQ(v.GetAxisTabs().GetCount(), 6);
    EXPECT_GT(v.GetBlockTabs().GetCount(), 0);
    EXPECT_EQ(v.GetBlockTabs().GetTabsTitle(0).Right(1), CString(L"▲"));
    EXPECT_EQ(v.GetInfoGrid().GetItemText(0, 0), CString(L"星空类型"));
}

TEST_F(StarryView, SelectionRectangleKeptOrReset)
{
    TestStarry& v = Spread(40);
    const CRect plot = v.GetPlotRect();
    const CPoint o(plot.left + 50, plot.top + 50);
    struct Case {
        int w, h;
        bool kept;
    };
    // A rectangle is kept from 3 pixels on in both directions: 3x3 stays, while 2x3 and 3x2 are
    // dropped although one side is long enough.
    for (const Case& c : {Case{0, 0, false}, Case{3, 3, true}, Case{2, 3, false}, Case{3, 2, false}, Case{200, 150, true}}) {
        pt::MouseDown(v.m_hWnd, o.x, o.y);
        pt::MouseUp(v.m_hWnd, o.x + c.w, o.y + c.h);
        pt::Pump();
        CRect rc;
        EXPECT_EQ(v.GetSelectionRect(rc), c.kept) << c.w << "x" << c.h;
        if (!c.kept) {
            // (-1, -1) stands for no drag in progress.
            EXPECT_EQ(v.GetDragStart(), CPoint(-1, -1));
        }
        // A press outside a kept rectangle clears it.
        if (c.kept) {
            // The press and release at one point make a 0x0 rectangle, so nothing new is kept. The
            // next case also needs the old rectangle gone, since it presses at the same origin
            // again and a press inside a kept rectangle zooms.
            pt::MouseDown(v.m_hWnd, plot.right - 2, plot.bottom - 2);
            pt::MouseUp(v.m_hWnd, plot.right - 2, plot.bottom - 2);
            pt::Pump();
            EXPECT_FALSE(v.GetSelectionRect(rc));
        }
    }
    // The big rectangle lists exactly the stars whose centre lies in it.
    pt::MouseDown(v.m_hWnd, plot.left + 1, plot.top + 1);
    pt::MouseUp(v.m_hWnd, plot.left + plot.Width() / 2, plot.bottom - 1);
    pt::Pump();
    CRect sel;
    ASSERT_TRUE(v.GetSelectionRect(sel));
    size_t inside = 0;
    for (const auto& [m, rc] : v.GetStars()) {
        const CPoint c = rc.CenterPoint();
        // Counts with all four edges included, independently of the view's own list.
        inside += (c.x >= sel.left && c.x <= sel.right && c.y >= sel.top && c.y <= sel.bottom) ? 1 : 0;
    }
    // Without this, two empty lists would satisfy the comparisons that follow.
    ASSERT_GT(inside, 0u);
    EXPECT_EQ(v.GetSelectionMembers().size(), inside);
    EXPECT_EQ(v.GetListGrid().GetRowCount(), int(inside));
    CString StrCount;
    StrCount.Format(L"共筛选: %d 个商品", int(inside));
    // The pointer is moved into the rectangle before the selection grid is read for the count.
    pt::MouseMove(v.m_hWnd, plot.left + 10, plot.top + 10);
    pt::Pump();
    EXPECT_EQ(v.GetSelGrid().GetItemText(2, 0), StrCount);
}

TEST_F(StarryView, PressInsideZoomsAndEscOrSpaceGoBack)
{
    TestStarry& v = Spread(40);
    const CRect plot = v.GetPlotRect();
    const auto select = [&] {
        pt::MouseDown(v.m_hWnd, plot.left + 20, plot.top + 20);
        pt::MouseUp(v.m_hWnd, plot.left + 300, plot.top + 250);
        pt::Pump();
    };
    // Taken before the first zoom; every key case below has to come back to exactly this value.
    const double fullMax = v.GetXRange().m_fMax;
    select();
    pt::MouseDown(v.m_hWnd, plot.left + 100, plot.top + 100);
    pt::MouseUp(v.m_hWnd, plot.left + 100, plot.top + 100);
    pt::Pump();
    ASSERT_TRUE(v.IsZoomed());
    EXPECT_LT(v.GetXRange().m_fMax, fullMax);
    EXPECT_EQ(v.GetDragStart(), CPoint(-1, -1));

    struct Case {
        const char* state;
        int vk;
        bool consumed;
    };
    // Esc is consumed in both states, Space just when zoomed. During a drag Space is passed on,
    // yet the drag is expected to be over after either key.
    const Case cases[] = {{"zoomed", VK_ESCAPE, true}, {"zoomed", VK_SPACE, true},
                          {"dragging", VK_ESCAPE, true}, {"dragging", VK_SPACE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.vk == VK_SPACE ? " space" : " esc"));
        if (std::string(c.state) == "zoomed") {
            // The first case starts from the zoom made above, so it selects and presses again
            // inside a zoomed view, and one Esc must still lead back to the full range.
            select();
            // The press alone zooms: no release is sent before the check.
            pt::MouseDown(v.m_hWnd, plot.left + 100, plot.top + 100);
            pt::Pump();
            ASSERT_TRUE(v.IsZoomed());
        } else if (std::string(c.state) == "dragging") {
            // Without a release the drag stays open, which is the state the key has to end.
            pt::MouseDown(v.m_hWnd, plot.left + 30, plot.top + 30);
            pt::Pump();
            ASSERT_NE(v.GetDragStart(), CPoint(-1, -1));
        }
        bool consumed = false;
        Key(v, c.vk, consumed);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_FALSE(v.IsZoomed());
        EXPECT_EQ(v.GetDragStart(), CPoint(-1, -1));
        EXPECT_DOUBLE_EQ(v.GetXRange().m_fMax, fullMax);
    }
}

TEST_F(StarryView, CommandStatesFollowTheView)
{
    TestStarry& v = Spread(10);
    // Records what the update handler sets. The start value -1 differs from an explicit 0, so an
    // expected (0, 0) also proves that both Enable and SetCheck were called.
    struct Probe : CCmdUI {
        int enabled = -1, checked = -1;
        void Enable(BOOL b) override { enabled = b ? 1 : 0; }
        void SetCheck(int c) override { checked = c; }
    };
    auto state = [&](UINT id) {
        Probe p;
        p.m_nID = id;
        v.OnUpdateStarryCommand(&p);
        return std::pair<int, int>(p.enabled, p.checked);
    };
    EXPECT_EQ(state(33601), std::make_pair(0, 0));  // not zoomed
    EXPECT_EQ(state(33603), std::make_pair(1, 0));  // stars placed
    EXPECT_EQ(state(33604), std::make_pair(1, 1));
    EXPECT_EQ(state(33606), std::make_pair(0, 0));  // radius 5
    EXPECT_EQ(state(33610), std::make_pair(1, 0));
    // 33605 takes the check mark from 33604, as the two exclude each other. 33607 shrinks the
    // radius from 5 to 4, which enables 33606 again.
    v.OnStarryCommand(33605);
    v.OnStarryCommand(33607);
    v.OnStarryCommand(33602);
    EXPECT_EQ(state(33604), std::make_pair(1, 0));
    EXPECT_EQ(state(33605), std::make_pair(1, 1));
    EXPECT_EQ(state(33606), std::make_pair(1, 0));
    EXPECT_EQ(state(33602), std::make_pair(1, 1));
    EXPECT_EQ(v.GetStarRadius(), 4);
    // From 4 the first two calls reach 2 and the other three change nothing; at that lower limit
    // the command is disabled.
    for (int i = 0; i < 5; ++i)
        v.OnStarryCommand(33607);
    EXPECT_EQ(v.GetStarRadius(), 2);
    EXPECT_EQ(state(33607), std::make_pair(0, 0));
    // Every star follows the new radius.
    for (const auto& [m, rc] : v.GetStars())
        ASSERT_EQ(rc.Width(), 4);
}

TEST_F(StarryView, ExportAsksOnlyForAUserBlockThatHoldsMerchandise)
{
    TestStarry& v = Spread(12);
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    T_Block Empty;
    Empty.m_StrName = L"星空导出";
    ASSERT_TRUE(pUser->AddUserBlock(Empty));
    // This is the name the test view's chooser answers with; an empty string, used further down,
    // is a cancelled choice.
    v.exportTo = L"星空导出";
    v.OnStarryCommand(33603);
    EXPECT_TRUE(v.questions.empty());
    ASSERT_NE(pUser->GetBlock(L"星空导出"), nullptr);
    EXPECT_EQ(pUser->GetBlock(L"星空导出")->m_aMerchs.GetSize(), INT_PTR(v.GetStars().size()));

    // Full now: asked, and No leaves it as it is.
    v.answerYes = false;
    v.LoadBlock(BlockOf(Stocks(3)), false);
    for (CMerch* m : Stocks(3))
        GivePrice(v, m, 10, 9);
    // The stars must belong to the new block before the export, because the exported list is taken
    // from the stars.
    v.CalcRanges(false);
    v.OnStarryCommand(33603);
    ASSERT_EQ(v.questions.size(), 1u);
    EXPECT_EQ(pUser->GetBlock(L"星空导出")->m_aMerchs.GetSize(), 12);
    v.answerYes = true;
    v.OnStarryCommand(33603);
    // 3 shows that a confirmed export replaces the contents, leaving none of the earlier 12 beyond
    // the new ones.
    EXPECT_EQ(pUser->GetBlock(L"星空导出")->m_aMerchs.GetSize(), 3);

    // A name no user block has, or a cancelled chooser, change nothing.
    v.exportTo = L"没有这个板块";
    v.OnStarryCommand(33603);
    v.exportTo.Empty();
    v.OnStarryCommand(33603);
    // Still the two questions from the full block: neither the unknown name nor the cancelled
    // choice led to one.
    EXPECT_EQ(v.questions.size(), 2u);
    // Without stars the user is told, and no chooser opens.
    const int chooser = v.chooserShown;
    v.LoadBlock(T_Block(), false);
    v.OnStarryCommand(33603);
    EXPECT_EQ(v.nothingTold, 1);
    EXPECT_EQ(v.chooserShown, chooser);
    // The manager is a singleton that outlives the test, so the block would otherwise still be
    // there for later tests.
    pUser->DelUserBlock(L"星空导出");
}

TEST_F(StarryView, CustomTabAppliesTheCustomPairAndOpensItsMenu)
{
    TestStarry& v = Spread(10);
    v.GetAxisTabs().SetCurtab(2, TRUE);
    pt::Pump();
    EXPECT_EQ(v.GetCurrentPair().m_iXType, 17);
    EXPECT_EQ(v.GetCurrentPair().m_StrName, CString(L"涨量比"));
    v.menuAnswer = 0;  // closed without a choice
    // Index 5 is the last of the six tabs. Its pair applies even though the menu is closed without
    // a choice.
    v.GetAxisTabs().SetCurtab(5, TRUE);
    pt::Pump();
    EXPECT_EQ(v.menus, 1);
    EXPECT_EQ(v.lastMenuItems, 2);  // 设定X轴, 设定Y轴
    EXPECT_EQ(v.GetCurrentPair().m_iXType, v.GetCustomPair().m_iXType);
    EXPECT_EQ(v.GetCurrentPair().m_StrName, CString(L"自定义"));
    // A choice in the second submenu sets the y kind: item 1001 is the first kind, 6.
    v.menuAnswer = 1004;
    CIoViewStarry::T_XYAxisType Pair = v.GetCustomPair();
    // The result 2 names the submenu that was used, and the choice is written into the pair passed
    // in. Item 1001 gives kind 6 but 1004 gives 15, not 9, so items map to kinds through a list
    // and not by an offset.
    EXPECT_EQ(v.ShowAxisMenu(0, 0, Pair), 2);
    EXPECT_EQ(Pair.m_iYType, 15);
}

TEST_F(StarryView, PicturesLinearLogAndASelectionInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        TestStarry& v = MakeStarry(960, 600);
        v.live = true;
        const CBlockLikeMarket* pA = CBlockConfig::Instance()->FindBlock(2000);
        ASSERT_NE(pA, nullptr);
        T_Block Block;
        CIoViewStarry::FillBlock(*pA, Block);
        v.LoadBlock(Block, false);
        PriceAll(v.GetMembers());
        v.SetAxisPair(17, 15);
        v.CalcRanges(true);
        pt::Pump();
        // The colour counts below need many stars, with rises as well as falls among them.
        ASSERT_GT(v.GetStars().size(), 100u);
        const CRect plot = v.GetPlotRect();
        const CPoint m(plot.left + plot.Width() / 3, plot.top + plot.Height() / 3);
        pt::MouseMove(v.m_hWnd, m.x, m.y);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath("starry_linear" + suffix)));
        {
            // The view's own window is captured, so the client coordinates of the plot and axis
            // rectangles can be used on the picture directly.
            const pt::Capture cap = pt::CaptureWindow(v.m_hWnd);
            const COLORREF text = v.GetIoViewColor(E_SysColor(1));
            // The cross-hair in the text colour, away from the plot's edges.
            EXPECT_EQ(cap.at(m.x, plot.top + 3), text);
            EXPECT_EQ(cap.at(plot.right - 3, m.y), text);
            // The x value box below the plot: blue, its value in the text colour (no white on it).
            const CRect box = picture::ColourBounds(cap, CRect(m.x, v.GetXAxisRect().top, m.x + 120, v.GetXAxisRect().bottom), RGB(10, 100, 166));
            EXPECT_EQ(box.TopLeft(), CPoint(m.x, v.GetXAxisRect().top + 1));
            EXPECT_GT(box.Width(), 20);
            EXPECT_GT(picture::CountNear(cap, box, text, 40), 0);
            // Looked at just where the text colour is clearly not white, because near-white text
            // would itself be counted as white.
            if (picture::ColourDistance(text, RGB(255, 255, 255)) > 60) {
                EXPECT_EQ(picture::CountNear(cap, box, RGB(255, 255, 255), 40), 0);
            }
            // Each star off the cross-hair has the fill of its move: rise, unchanged or fall.
            const COLORREF up = v.GetIoViewColor(E_SysColor(6)), flat = v.GetIoViewColor(E_SysColor(7)),
                           down = v.GetIoViewColor(E_SysColor(8));
            int nUp = 0, nDown = 0, nOther = 0;
            for (const auto& [pMerch, rc] : v.GetStars()) {
                // Stars that touch the cross-hair's column or row, with a margin of one pixel, are
                // left out: their centre pixel may show the line and not the fill.
                if (rc.left <= m.x + 1 && rc.right >= m.x - 1)
                    continue;
                if (rc.top <= m.y + 1 && rc.bottom >= m.y - 1)
                    continue;
                const COLORREF c = cap.at(rc.CenterPoint().x, rc.CenterPoint().y);
                nUp += c == up;
                nDown += c == down;
                nOther += c != up && c != down && c != flat;
            }
            EXPECT_GT(nUp, 0);
            EXPECT_GT(nDown, 0);
            // Stars overlap, and a later one's outline may cross an earlier one's centre.
            EXPECT_LT(nOther, int(v.GetStars().size()) / 10);
        }

        v.OnStarryCommand(33605);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath("starry_log" + suffix)));

        // Back to the linear scale, so the selection is made and pictured there.
        v.OnStarryCommand(33604);
        pt::MouseDown(v.m_hWnd, plot.left + plot.Width() / 2, plot.top + 20);
        pt::MouseUp(v.m_hWnd, plot.right - 20, plot.top + plot.Height() / 2);
        // The pointer ends inside the new rectangle: 60 pixels from the right edge against its 20,
        // and a third of the way down against its half.
        pt::MouseMove(v.m_hWnd, plot.right - 60, plot.top + plot.Height() / 3);
        pt::Pump();
        EXPECT_GT(v.GetListGrid().GetRowCount(), 0);
        EXPECT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath("starry_selection" + suffix)));
    }
}

}  // namespace
