/*
 * Clicks, resizes and restyles a CGuiTabWnd strip and checks which tab is current, where the tabs
 * lie and how they are painted. The fixture puts a strip with three tabs into a CHostWnd that
 * records the notifications sent to the parent, while CRecordingCB records the direct callbacks.
 * Both hold preset answers, so a test can allow or refuse a selection and then compare what each
 * side heard. Simulated input is followed by pt::Pump before the checks.
 */
#include "ctrlpack/GuiTabWnd.h"

#include "wnd_test_support.h"

#include <gtest/gtest.h>

using namespace wndtest;

namespace {

constexpr UINT kStripId = 39321;

// One record type for the three callbacks, kept in a single list so that their order can be
// checked.
struct T_Call {
    int m_kind;   // 0 context menu, 1 left press, 2 blind question
    CPoint m_pt;
    long m_iTab;
};

class CRecordingCB : public CGuiTabWndCB {
public:
    void OnTabContextMenu(CPoint point, long iTab) override { m_calls.push_back({0, point, iTab}); }
    // An answer of 0 lets the strip go on and select the tab; 1 means that the callback has dealt
    // with the press, and the selection stays.
    DWORD OnLButtonDown2(CPoint point, long iTab) override
    {
        m_calls.push_back({1, point, iTab});
        return m_dwLeftAnswer;
    }
    // Asked on a right press, before the menu callback. An answer of 1 makes the strip handle a
    // left press first, which can select the tab. No point is passed, so (0, 0) is stored.
    DWORD BlindLButtonBeforeRButtonDown(long iTab) override
    {
        m_calls.push_back({2, CPoint(0, 0), iTab});
        return m_dwBlindAnswer;
    }
    std::vector<T_Call> m_calls;
    DWORD m_dwLeftAnswer = 0;
    DWORD m_dwBlindAnswer = 0;
};

class GuiTabWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The status belongs to the class and not to one strip, so it is set before each test and
        // put back in TearDown. With 1 the strip shows a tab's first title, with 0 its second.
        CGuiTabWnd::SetLanguageStatus(1);
        ASSERT_TRUE(m_strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 26), &m_host, kStripId));
        m_strip.SetUserCB(&m_cb);
        // The first two texts are the titles for the two language states, the third is the short
        // tag that vertical strips show, and the last is the value returned by GetTabsValue.
        m_strip.Addtab(L"自选股", L"自選股", L"自选", L"我的自选股", L"10");
        m_strip.Addtab(L"沪深A股", L"滬深A股", L"沪深", L"沪深两市A股", L"20");
        m_strip.Addtab(L"创业板", L"創業板", L"创业", L"创业板股票", L"30");
        pt::Pump();
    }
    void TearDown() override { CGuiTabWnd::SetLanguageStatus(1); }

    // Uses EXPECT_TRUE because the fatal ASSERT form cannot be used in a function that returns a
    // value.
    CPoint Centre(int iTab) const
    {
        CRect rc;
        EXPECT_TRUE(m_strip.GetTabRect(iTab, rc));
        return rc.CenterPoint();
    }

    // Declared before the strip, so the parent is destroyed after its child.
    CHostWnd m_host;
    CGuiTabWnd m_strip;
    CRecordingCB m_cb;
};

}  // namespace

TEST_F(GuiTabWndTest, ClickSelectsTabAndNotifiesOwnerAndCallback)
{
    // The first tab added becomes current by itself, without a call to SetCurtab.
    EXPECT_EQ(m_strip.GetCurtab(), 0);
    const CPoint pt = Centre(2);
    pt::Click(m_strip.m_hWnd, pt.x, pt.y);
    pt::Pump();

    ASSERT_EQ(m_cb.m_calls.size(), 1u);
    EXPECT_EQ(m_cb.m_calls[0].m_kind, 1);
    EXPECT_EQ(m_cb.m_calls[0].m_iTab, 2);
    EXPECT_EQ(m_cb.m_calls[0].m_pt, pt);
    EXPECT_EQ(m_strip.GetCurtab(), 2);
    // The parent is asked before the change and told after it, so the order of the two codes
    // matters.
    ASSERT_EQ(m_host.Codes(), (std::vector<UINT>{UINT(TCN_SELCHANGING), UINT(TCN_SELCHANGE)}));
    EXPECT_EQ(m_host.m_notifies[1].m_id, kStripId);
    EXPECT_EQ(m_host.m_notifies[1].m_hwndFrom, m_strip.m_hWnd);
    EXPECT_EQ(m_strip.GetTabsValue(m_strip.GetCurtab()), CString(L"30"));

    // The current tab again: the callback hears it, the owner does not.
    pt::Click(m_strip.m_hWnd, pt.x, pt.y);
    pt::Pump();
    EXPECT_EQ(m_cb.m_calls.size(), 2u);
    EXPECT_EQ(m_host.m_notifies.size(), 2u);
}

TEST_F(GuiTabWndTest, OwnerCanKeepTheTab)
{
    // The callback handles the click itself.
    m_cb.m_dwLeftAnswer = 1;
    pt::Click(m_strip.m_hWnd, Centre(1).x, Centre(1).y);
    pt::Pump();
    EXPECT_EQ(m_strip.GetCurtab(), 0);
    EXPECT_TRUE(m_host.m_notifies.empty());

    // The parent refuses the change.
    m_cb.m_dwLeftAnswer = 0;
    // As with the standard tab control, TRUE in reply to TCN_SELCHANGING forbids the change, so no
    // TCN_SELCHANGE follows.
    m_host.m_lSelChangingAnswer = TRUE;
    pt::Click(m_strip.m_hWnd, Centre(1).x, Centre(1).y);
    pt::Pump();
    EXPECT_EQ(m_strip.GetCurtab(), 0);
    EXPECT_EQ(m_host.Codes(), (std::vector<UINT>{UINT(TCN_SELCHANGING)}));

    // A press beside the tabs reaches the callback with -1 and changes nothing.
    CRect rc;
    m_strip.GetClientRect(&rc);
    m_host.m_notifies.clear();
    // Three short tabs do not fill the 500 pixels, so a point near the right end is empty strip.
    pt::Click(m_strip.m_hWnd, rc.right - 3, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(m_cb.m_calls.back().m_iTab, -1);
    EXPECT_TRUE(m_host.m_notifies.empty());
}

TEST_F(GuiTabWndTest, SetCurtabTellsTheOwnerAboutChanges)
{
    struct {
        int iTab;
        BOOL bNotify;
        // The counts run on from row to row, since the host's list is not cleared between them: 1,
        // 1, 2, 2, 2.
        size_t nNotifies;   // TCN_SELCHANGE count after the call
    } cases[] = {
        {1, FALSE, 1},   // a change is always reported
        {1, FALSE, 1},   // the same tab without the flag: silent
        {1, TRUE, 2},    // with the flag: reported again
        {7, TRUE, 2},    // out of range: ignored
        {-1, TRUE, 2},
    };
    for (const auto& c : cases) {
        m_strip.SetCurtab(c.iTab, c.bNotify);
        EXPECT_EQ(m_host.m_notifies.size(), c.nNotifies) << c.iTab;
        // The first row selects tab 1 and the later ones must leave it there, the indexes 7 and -1
        // included.
        EXPECT_EQ(m_strip.GetCurtab(), 1);
    }
    // A selection made by code sends no TCN_SELCHANGING, so the parent has no chance to refuse it.
    for (const T_Notify& n : m_host.m_notifies)
        EXPECT_EQ(n.m_code, UINT(TCN_SELCHANGE));

    // Rebuilt tabs: the first tab is current, and selecting it still reaches the
    // owner once, so that it loads the tab.
    m_strip.DeleteAll();
    m_strip.Addtab(L"上证", L"上證", L"", L"", L"1");
    m_strip.Addtab(L"深证", L"深證", L"", L"", L"2");
    EXPECT_EQ(m_strip.GetCurtab(), 0);
    m_host.m_notifies.clear();
    // Tab 0 is already current and the flag is off, yet one notification is due because the tabs
    // are new. The same call again is silent, as in the table above.
    m_strip.SetCurtab(0, FALSE);
    EXPECT_EQ(m_host.m_notifies.size(), 1u);
    m_strip.SetCurtab(0, FALSE);
    EXPECT_EQ(m_host.m_notifies.size(), 1u);
}

TEST_F(GuiTabWndTest, CloseMarkOnTheCurrentTabAsksTheOwnerToCloseIt)
{
    CRect rcMark;
    EXPECT_FALSE(m_strip.GetCloseMarkRect(0, rcMark));  // off by default
    m_strip.SetCloseMark(TRUE);
    pt::Pump();
    ASSERT_TRUE(m_strip.GetCloseMarkRect(0, rcMark));
    EXPECT_FALSE(m_strip.GetCloseMarkRect(1, rcMark));  // only the current tab has one
    EXPECT_FALSE(m_strip.GetCloseMarkRect(-1, rcMark));
    // Fetched again, so that the checks below do not depend on what the two refused calls did to
    // rcMark.
    ASSERT_TRUE(m_strip.GetCloseMarkRect(0, rcMark));
    CRect rcTab;
    ASSERT_TRUE(m_strip.GetTabRect(0, rcTab));
    // PtInRect excludes the right and bottom edges, so the mark's last inner point is one pixel up
    // and left of its BottomRight.
    EXPECT_TRUE(rcTab.PtInRect(rcMark.TopLeft()) && rcTab.PtInRect(rcMark.BottomRight() - CSize(1, 1)));
    EXPECT_GT(rcMark.left, rcTab.CenterPoint().x);  // at the tab's far end

    // A press on it: the owner is asked to close the tab; the strip neither selects nor asks
    // its callback, and keeps its tabs until the owner acts.
    pt::Click(m_strip.m_hWnd, rcMark.CenterPoint().x, rcMark.CenterPoint().y);
    pt::Pump();
    ASSERT_EQ(m_host.Codes(), (std::vector<UINT>{UINT(CGuiTabWnd::kNotifyTabClose)}));
    EXPECT_EQ(m_host.m_notifies[0].m_id, kStripId);
    EXPECT_TRUE(m_cb.m_calls.empty());
    // Closing is left to the parent: the strip only sends the request, so all three tabs are still
    // there.
    EXPECT_EQ(m_strip.GetCount(), 3);
    EXPECT_EQ(m_strip.GetCurtab(), 0);
    // A double click on it asks once: its second press may find the next tab's mark there.
    m_host.m_notifies.clear();
    pt::DoubleClick(m_strip.m_hWnd, rcMark.CenterPoint().x, rcMark.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(m_host.Codes(), (std::vector<UINT>{UINT(CGuiTabWnd::kNotifyTabClose)}));

    // Another tab made current takes the mark; the mark's old place now selects as before.
    m_host.m_notifies.clear();
    // A tab's centre lies left of the place for the mark, so this click selects and does not ask
    // to close.
    pt::Click(m_strip.m_hWnd, Centre(2).x, Centre(2).y);
    pt::Pump();
    EXPECT_EQ(m_strip.GetCurtab(), 2);
    EXPECT_FALSE(m_strip.GetCloseMarkRect(0, rcMark));
    EXPECT_TRUE(m_strip.GetCloseMarkRect(2, rcMark));

    // Vertical strips have none.
    m_strip.SetALingTabs(CGuiTabWnd::EALeft);
    EXPECT_FALSE(m_strip.GetCloseMarkRect(2, rcMark));
}

TEST_F(GuiTabWndTest, RightPressAsksBeforeSelecting)
{
    const CPoint pt = Centre(1);
    // The final argument picks the right button.
    pt::MouseDown(m_strip.m_hWnd, pt.x, pt.y, 1);
    pt::MouseUp(m_strip.m_hWnd, pt.x, pt.y, 1);
    pt::Pump();
    // Not asked to select: only the context menu callback.
    ASSERT_EQ(m_cb.m_calls.size(), 2u);
    EXPECT_EQ(m_cb.m_calls[0].m_kind, 2);
    EXPECT_EQ(m_cb.m_calls[1].m_kind, 0);
    EXPECT_EQ(m_cb.m_calls[1].m_iTab, 1);
    EXPECT_EQ(m_strip.GetCurtab(), 0);

    m_cb.m_calls.clear();
    m_cb.m_dwBlindAnswer = 1;
    pt::MouseDown(m_strip.m_hWnd, pt.x, pt.y, 1);
    pt::MouseUp(m_strip.m_hWnd, pt.x, pt.y, 1);
    pt::Pump();
    // The whole order with an answer of 1: question, left press, menu. m_dwLeftAnswer is still 0,
    // so the left press goes through and tab 1 is current by the time the menu callback runs.
    ASSERT_EQ(m_cb.m_calls.size(), 3u);
    EXPECT_EQ(m_cb.m_calls[1].m_kind, 1);   // the left press it asked for
    EXPECT_EQ(m_cb.m_calls[2].m_kind, 0);
    EXPECT_EQ(m_strip.GetCurtab(), 1);
    EXPECT_EQ(m_host.Codes().back(), UINT(TCN_SELCHANGE));
}

TEST_F(GuiTabWndTest, AlignmentLaysTabsAlongTheirEdge)
{
    struct {
        int nAlign;
        CRect rcStrip;
        bool vertical;
    } cases[] = {
        {CGuiTabWnd::EATop, CRect(0, 0, 500, 26), false},
        {CGuiTabWnd::EABottom, CRect(0, 0, 500, 26), false},
        {CGuiTabWnd::EALeft, CRect(0, 0, 24, 300), true},
        {CGuiTabWnd::EARight, CRect(0, 0, 24, 300), true},
    };
    // One strip goes through all the alignments, so tab and colour settings carry over from one
    // pass to the next.
    for (const auto& c : cases) {
        m_strip.SetALingTabs(c.nAlign);
        m_strip.MoveWindow(&c.rcStrip);
        pt::Pump();
        CRect client, r0, r1, r2;
        m_strip.GetClientRect(&client);
        ASSERT_TRUE(m_strip.GetTabRect(0, r0) && m_strip.GetTabRect(1, r1) && m_strip.GetTabRect(2, r2)) << c.nAlign;
        if (c.vertical) {
            // The + 2 allows neighbours to overlap by one pixel. With the next tab starting at 20,
            // an end at 21 passes and an end at 22 fails.
            EXPECT_LT(r0.bottom, r1.top + 2) << c.nAlign;
            EXPECT_LT(r1.bottom, r2.top + 2) << c.nAlign;
            EXPECT_EQ(r0.left, r1.left);
        } else {
            EXPECT_LT(r0.right, r1.left + 2) << c.nAlign;
            EXPECT_LT(r1.right, r2.left + 2) << c.nAlign;
            EXPECT_EQ(r0.top, r1.top);
        }
        // The tabs meet the content on the side the strip is aligned to.
        switch (c.nAlign) {
        // A strip at the top has its content below, so its tabs touch the lower edge and leave the
        // gap above; the other three cases mirror this.
        case CGuiTabWnd::EATop: EXPECT_EQ(r0.bottom, client.bottom); EXPECT_GT(r0.top, 0); break;
        case CGuiTabWnd::EABottom: EXPECT_EQ(r0.top, 0); EXPECT_LT(r0.bottom, client.bottom); break;
        case CGuiTabWnd::EALeft: EXPECT_EQ(r0.right, client.right); EXPECT_GT(r0.left, 0); break;
        case CGuiTabWnd::EARight: EXPECT_EQ(r0.left, 0); EXPECT_LT(r0.right, client.right); break;
        }
        // Vertical strips show the short tags, one character per line.
        EXPECT_EQ(m_strip.GetTabDisplayText(1), CString(c.vertical ? L"沪深" : L"沪深A股"));
        // Clicking still selects the tab under the mouse.
        const CPoint pt = r2.CenterPoint();
        // Moves the selection off tab 2 first; otherwise the click would prove nothing from the
        // second pass on.
        m_strip.SetCurtab(0, FALSE);
        pt::Click(m_strip.m_hWnd, pt.x, pt.y);
        pt::Pump();
        EXPECT_EQ(m_strip.GetCurtab(), 2) << c.nAlign;
        // The current tab is painted in the current-tab colour.
        m_strip.SetTabBkColor(RGB(10, 20, 30), RGB(200, 40, 40));
        m_strip.SetTabTextColor(RGB(150, 150, 150), RGB(255, 255, 0));
        pt::Pump();
        CRect wr;
        m_strip.GetWindowRect(&wr);
        // One capture serves the whole scan, which saves rendering the window again for each
        // pixel.
        const pt::Capture cap = pt::CaptureWindow(m_strip.m_hWnd);
        int selPixels = 0;
        for (int y = r2.top; y < r2.bottom; ++y)
            for (int x = r2.left; x < r2.right; ++x)
                selPixels += cap.at(x, y) == RGB(200, 40, 40);
        // A third of the area leaves room for the text and the tab's edges. A 60 x 24 tab has 1440
        // pixels, so more than 480 must have the current-tab colour.
        EXPECT_GT(selPixels, r2.Width() * r2.Height() / 3) << c.nAlign;
    }
}

TEST_F(GuiTabWndTest, OverflowingTabsScroll)
{
    // Twelve more tabs make fifteen, too many for the 300 pixels set below.
    for (int i = 0; i < 12; ++i) {
        CString s;
        s.Format(L"板块%d", i);
        m_strip.Addtab(s, s, s, s, s);
    }
    m_strip.MoveWindow(0, 0, 300, 26);
    pt::Pump();
    ASSERT_TRUE(m_strip.IsScrollShown());
    CRect last;
    // GetTabRect fails for a tab that is not in view, which is how the checks below tell shown
    // tabs from hidden ones.
    EXPECT_FALSE(m_strip.GetTabRect(m_strip.GetCount() - 1, last));
    // The wished size covers all the tabs, not just the part that fits.
    EXPECT_GT(m_strip.GetWindowWishSize().cx, 300);

    // The right arrow scrolls by one tab.
    CRect client;
    m_strip.GetClientRect(&client);
    // Eight pixels from the right end lies on the right arrow.
    pt::Click(m_strip.m_hWnd, client.right - 8, client.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(m_strip.GetShowBeginIndex(), 1);
    CRect first;
    EXPECT_FALSE(m_strip.GetTabRect(0, first));

    // Selecting a hidden tab brings it into view.
    m_strip.SetCurtab(m_strip.GetCount() - 1, FALSE);
    EXPECT_TRUE(m_strip.GetTabRect(m_strip.GetCount() - 1, last));
    // The tab brought into view must also keep clear of the last 16 pixels, where the arrow
    // clicked above sits.
    EXPECT_LE(last.right, client.right - 16);

    // Wider again: every tab shows and the arrows go.
    m_strip.MoveWindow(0, 0, 1200, 26);
    pt::Pump();
    EXPECT_FALSE(m_strip.IsScrollShown());
    // With room for everything the scroll position goes back to the first tab; otherwise tab 0
    // would stay hidden with no arrow to reach it.
    EXPECT_EQ(m_strip.GetShowBeginIndex(), 0);
    EXPECT_TRUE(m_strip.GetTabRect(0, first));
}

TEST_F(GuiTabWndTest, TitlesFollowTheLanguage)
{
    EXPECT_EQ(m_strip.GetTabDisplayText(1), CString(L"沪深A股"));
    // The title is chosen when it is read, so the switch takes effect on existing tabs without
    // adding them again.
    CGuiTabWnd::SetLanguageStatus(0);
    EXPECT_EQ(m_strip.GetTabDisplayText(1), CString(L"滬深A股"));
    m_strip.SetTabsTitle(1, L"深证", L"深證");
    EXPECT_EQ(m_strip.GetTabDisplayText(1), CString(L"深證"));
    // GetTabsTitle gives the first title even while the second is on display.
    EXPECT_EQ(m_strip.GetTabsTitle(1), CString(L"深证"));

    // The later tabs move down one place, so index 0 now has the value of the former second tab.
    // With no tabs left, the current index is -1.
    m_strip.DeleteTab(0);
    EXPECT_EQ(m_strip.GetCount(), 2);
    EXPECT_EQ(m_strip.GetTabsValue(0), CString(L"20"));
    m_strip.DeleteAll();
    EXPECT_EQ(m_strip.GetCount(), 0);
    EXPECT_EQ(m_strip.GetCurtab(), -1);
}

TEST_F(GuiTabWndTest, PictureTabsUseTheirStateFrames)
{
    // Three frames stacked: normal, hover, current.
    Gdiplus::Bitmap picture(40, 60);
    {
        // The inner block ends the Graphics object before the strip uses the bitmap, so the
        // drawing is finished by then.
        Gdiplus::Graphics g(&picture);
        const Gdiplus::Color colors[3] = {Gdiplus::Color(255, 10, 20, 30), Gdiplus::Color(255, 0, 200, 0),
                                          Gdiplus::Color(255, 220, 30, 30)};
        for (int i = 0; i < 3; ++i) {
            Gdiplus::SolidBrush brush(colors[i]);
            // Each frame is 20 pixels high, so the three start at 0, 20 and 40 in the 60-pixel
            // picture.
            g.FillRectangle(&brush, 0, i * 20, 40, 20);
        }
    }
    m_strip.SetPngBkGround(&picture, &picture, 3, 597);
    m_strip.SetGraphicStyle(1);
    pt::Pump();
    CRect r0, r1, client;
    ASSERT_TRUE(m_strip.GetTabRect(0, r0) && m_strip.GetTabRect(1, r1));
    m_strip.GetClientRect(&client);
    // Three pixels in from the tab's lower left corner, away from the title, so the pixel comes
    // from the picture. Tab 0 is current and must show the third frame; tab 1 shows the first.
    EXPECT_EQ(pt::RenderedPixel(m_strip.m_hWnd, r0.left + 3, r0.bottom - 3), RGB(220, 30, 30));   // current
    EXPECT_EQ(pt::RenderedPixel(m_strip.m_hWnd, r1.left + 3, r1.bottom - 3), RGB(10, 20, 30));    // normal
    // The bare strip beyond the last tab is filled from the normal frame too.
    EXPECT_EQ(pt::RenderedPixel(m_strip.m_hWnd, client.right - 2, client.bottom - 2), RGB(10, 20, 30));
    EXPECT_EQ(m_strip.GetPngSkinImage(), 597u);
}

TEST_F(GuiTabWndTest, LeftTopPointIsOnScreen)
{
    CRect rc;
    ASSERT_TRUE(m_strip.GetTabRect(1, rc));
    CPoint expect = rc.TopLeft();
    m_strip.ClientToScreen(&expect);
    EXPECT_EQ(m_strip.GetLeftTopPoint(1), expect);
}

// Works without the fixture, since it needs a larger host and four strips side by side, all made
// anew under each skin.
TEST(GuiTabWndLook, RendersInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinScope scope(skin);
        CSkinManager* sm = CSkinManager::Ins();
        CHostWnd host(520, 160);
        struct {
            int nAlign;
            CRect rc;
            DWORD dwStyle;
        } strips[] = {
            {CGuiTabWnd::EATop, CRect(10, 10, 510, 36), CGuiTabWnd::kStyleSloped},
            {CGuiTabWnd::EABottom, CRect(10, 50, 510, 76), CGuiTabWnd::kStyleSloped},
            {CGuiTabWnd::EATop, CRect(10, 90, 510, 116), CGuiTabWnd::kStyleUnderline},
            {CGuiTabWnd::EATop, CRect(10, 124, 510, 150), CGuiTabWnd::kStyleFlat},
        };
        // Declared after the host, so the strips are destroyed first.
        CGuiTabWnd tabs[4];
        for (int i = 0; i < 4; ++i) {
            CGuiTabWnd& t = tabs[i];
            ASSERT_TRUE(t.Create(WS_CHILD | WS_VISIBLE, strips[i].rc, &host, 100 + i));
            // The colours are read once the scope has set the skin and are handed to the strip by
            // the test, as a client of the control would do.
            const T_SkinThreeColor text = sm->GetThreeColor(ESTCTabText);
            const T_SkinThreeColor back = sm->GetThreeColor(ESTCTabBk);
            t.SetTabTextColor(text.m_clrNormal, text.m_clrSelect);
            t.SetTabBkColor(back.m_clrNormal, back.m_clrSelect);
            t.SetBkGround(0, sm->GetOneColor(ESOCTabBk), 0, 0, 1, 0);
            t.SetTabFrameColor(back.m_clrSelect);
            t.SetFontHeight(14);
            t.SetALingTabs(strips[i].nAlign);
            t.StyleDispl(strips[i].dwStyle);
            // Both titles are the same text, so the picture does not depend on the language
            // status.
            for (LPCTSTR name : {L"自选股", L"沪深A股", L"创业板", L"科创板", L"港股通", L"期货"})
                t.Addtab(name, name, name, name, L"");
            t.SetCurtab(1, FALSE);
        }
        pt::Pump();
        pt::RenderToPng(host.m_hWnd, pt::OutputPath(skin == ESTBlack ? "wnd_tabs_black.png" : "wnd_tabs_white.png"));
        // The current tab is drawn in the skin's current-tab colour.
        CRect rc;
        ASSERT_TRUE(tabs[0].GetTabRect(1, rc));
        const COLORREF sel = sm->GetThreeColor(ESTCTabBk).m_clrSelect;
        // Near the tab's lower edge, below the text, so the pixel is plain background.
        EXPECT_EQ(pt::RenderedPixel(tabs[0].m_hWnd, rc.CenterPoint().x, rc.bottom - 3), sel);
    }
}
