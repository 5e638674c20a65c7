// CXScrollBar: arrow, channel and thumb clicks move the bar and report Windows'
// scroll codes to the owner (or the parent), listeners hear message 0x700, held
// arrows repeat, positions clamp with and without a page, the SBM_* messages work,
// and the bar is drawn in both skins.
#include "ctl_test_support.h"

#include "ctrlpack/XScrollBar.h"

#include <memory>

using namespace ctltest;

namespace {

// Works a custom scroll bar by mouse, by method and by the standard scroll messages, and compares
// its position with what its host, owner or listeners receive. The fixture's vertical bar has a
// fixed geometry, from which the click points and expected positions are worked out. Scrolls turns
// the host's log into pairs of code and position; tests that count messages rely on the log having
// been emptied first. Further tests cover clamping without a window and the colours in both skins.
constexpr UINT kVertId = 10203;
constexpr UINT kHorzId = 10204;

class XScrollBarTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>();
        // 12 x 212: arrows of 12 at both ends, a 188-pixel track, fixed 24-pixel thumb.
        ASSERT_TRUE(vert.Create(WS_CHILD | WS_VISIBLE | 0x101, host.get(), CRect(0, 0, 0, 0), kVertId));
        // The bar is created with an empty rectangle and gets its real place here, before the
        // range is set and the window painted.
        vert.SetSBRect(CRect(300, 20, 312, 232));
        vert.SetScrollRange(0, 100, TRUE);
        pt::Pump();
        // Messages from the set-up must not count as scroll reports.
        host->m_log.clear();
    }
    void TearDown() override
    {
        vert.DestroyWindow();
        host.reset();
        SkinTest::TearDown();
    }
    // Codes and positions of the scroll messages the host got.
    std::vector<std::pair<UINT, int>> Scrolls(UINT msg = WM_VSCROLL) const
    {
        std::vector<std::pair<UINT, int>> v;
        // The low word of wParam is the code and the high word the position, read as a signed
        // 16-bit number, so this suits positions up to 32767.
        for (const T_Msg& m : host->Of(msg))
            v.push_back({LOWORD(m.wParam), short(HIWORD(m.wParam))});
        return v;
    }
    void ClickBar(CXScrollBar& bar, CPoint pt)
    {
        // Nothing is pumped and the clock is not advanced between press and release, so one click
        // stands for one step and not for a held button.
        pt::MouseDown(bar.m_hWnd, pt.x, pt.y);
        pt::MouseUp(bar.m_hWnd, pt.x, pt.y);
        pt::Pump();
    }

    std::unique_ptr<CHost> host;
    CXScrollBar vert;
};

} // namespace

TEST_F(XScrollBarTest, ClicksMoveTheBarAndReportTheirCodes)
{
    vert.SetScrollPos(50, FALSE);
    struct Case {
        const char* name;
        CPoint pt;
        UINT code;
        int pos;
    };
    // Thumb at 50 of 100: track 12..200, thumb 12 + 164 * 50 / 100 = 94 .. 118.
    const Case cases[] = {
        {"top arrow", {6, 5}, SB_LINEUP, 49},
        {"bottom arrow", {6, 206}, SB_LINEDOWN, 51},
        {"channel above the thumb", {6, 40}, SB_PAGEUP, 40},
        {"channel below the thumb", {6, 180}, SB_PAGEDOWN, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 50 again, because the points are chosen for a thumb at 94 .. 118
        // and the previous click has moved it.
        vert.SetScrollPos(50, FALSE);
        host->m_log.clear();
        ClickBar(vert, c.pt);
        auto s = Scrolls();
        // One click gives two messages: the step with its new position, then SB_ENDSCROLL. An
        // arrow moves by 1 and the channel by 10, from 50 to 40 or 60.
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0], std::make_pair(c.code, c.pos));
        EXPECT_EQ(s[1].first, UINT(SB_ENDSCROLL));
        EXPECT_EQ(vert.GetScrollPos(), c.pos);
        // The bar's window travels in lParam, as from a standard scroll bar.
        EXPECT_EQ(host->Of(WM_VSCROLL)[0].lParam, reinterpret_cast<LPARAM>(vert.m_hWnd));
    }
    vert.SetScrollPos(50, FALSE);
    EXPECT_EQ(vert.HitTest(CPoint(6, 100)), CXScrollBar::kThumb);
    // The thumb's rectangle excludes its lower edge: 93 is the last pixel above it, and 118
    // already belongs to the channel below.
    EXPECT_EQ(vert.HitTest(CPoint(6, 93)), CXScrollBar::kPageUp);
    EXPECT_EQ(vert.HitTest(CPoint(6, 118)), CXScrollBar::kPageDown);
}

TEST_F(XScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    CRect th = vert.GetPartRect(CXScrollBar::kThumb);
    ASSERT_EQ(th, CRect(0, 12, 12, 36));
    // The thumb is caught at y = 20, 8 pixels below its top, and that distance has to be kept:
    // moving to 102 is a shift of 82, and 82 * 100 / 164 = 50.
    pt::MouseDown(vert.m_hWnd, 6, 20);
    pt::Pump();
    EXPECT_TRUE(vert.IsMouseDrag());
    // 82 of the 164 free pixels: half way.
    pt::MouseMove(vert.m_hWnd, 6, 102);
    pt::Pump();
    EXPECT_EQ(vert.GetScrollPos(), 50);
    // Far past the end: clamped to the maximum.
    pt::MouseMove(vert.m_hWnd, 6, 400);
    pt::Pump();
    pt::MouseUp(vert.m_hWnd, 6, 400);
    pt::Pump();
    EXPECT_FALSE(vert.IsMouseDrag());
    auto s = Scrolls();
    // Two moves give two SB_THUMBTRACK reports, and the release adds SB_THUMBPOSITION and
    // SB_ENDSCROLL.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], std::make_pair(UINT(SB_THUMBTRACK), 50));
    EXPECT_EQ(s[1], std::make_pair(UINT(SB_THUMBTRACK), 100));
    EXPECT_EQ(s[2], std::make_pair(UINT(SB_THUMBPOSITION), 100));
    EXPECT_EQ(s[3].first, UINT(SB_ENDSCROLL));
    // At the maximum the thumb has used all 164 free pixels: 12 + 164 = 176, and it ends at 200,
    // where the bottom arrow begins.
    EXPECT_EQ(vert.GetPartRect(CXScrollBar::kThumb), CRect(0, 176, 12, 200));
}

TEST_F(XScrollBarTest, AHeldArrowRepeatsUntilReleased)
{
    pt::MouseDown(vert.m_hWnd, 6, 206);
    pt::Pump();
    // The first step comes with the press itself, before any repeat.
    EXPECT_EQ(vert.GetScrollPos(), 1);
    for (int i = 0; i < 3; ++i) {
        pt::AdvanceClock(400);
        pt::Pump();
    }
    int held = vert.GetScrollPos();
    // One step from the press and at least one for each of the three clock advances; the exact
    // repeat rate is left open.
    EXPECT_GE(held, 4);
    pt::MouseUp(vert.m_hWnd, 6, 206);
    pt::Pump();
    pt::AdvanceClock(1000);
    pt::Pump();
    // The release must stop the repeating: a further second on the clock moves nothing.
    EXPECT_EQ(vert.GetScrollPos(), held);
    EXPECT_EQ(Scrolls().back().first, UINT(SB_ENDSCROLL));
}

TEST_F(XScrollBarTest, TheOwnerWindowAndListenersAreNotified)
{
    CHost owner(200, 100);
    CHost listener(200, 100);
    vert.SetOwnerWnd(&owner);
    vert.AddMsgListener(&listener);
    vert.AddMsgListener(listener.m_hWnd);   // once is enough
    vert.ScrollDown();
    // An owner replaces the parent as receiver; it is not told in addition.
    EXPECT_TRUE(host->Of(WM_VSCROLL).empty());
    ASSERT_EQ(owner.Of(WM_VSCROLL).size(), 1u);
    EXPECT_EQ(LOWORD(owner.Of(WM_VSCROLL)[0].wParam), UINT(SB_LINEDOWN));
    auto heard = listener.Of(0x700);
    // The same window was added once as an object and once as a handle; two entries would deliver
    // the message twice.
    ASSERT_EQ(heard.size(), 1u);
    // A listener gets the bar's window in wParam and the code in lParam, the other way round from
    // WM_VSCROLL.
    EXPECT_EQ(heard[0].wParam, reinterpret_cast<WPARAM>(vert.m_hWnd));
    EXPECT_EQ(LOWORD(heard[0].lParam), UINT(SB_LINEDOWN));

    // Without an owner the parent hears again.
    vert.SetOwnerWnd(nullptr);
    // Added as an object, removed by its handle: both name the same entry.
    vert.RemoveMsgListener(listener.m_hWnd);
    vert.ScrollToMin();
    // ScrollToMin sends SB_TOP alone. SB_ENDSCROLL closes a mouse action and does not follow a
    // call from code.
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<UINT, int>>{{SB_TOP, 0}}));
    EXPECT_EQ(listener.Of(0x700).size(), 1u);
}

TEST_F(XScrollBarTest, AHorizontalBarReportsHorizontalCodes)
{
    CXScrollBar horz;
    ASSERT_TRUE(horz.Create(WS_CHILD | WS_VISIBLE | 0x100, host.get(), CRect(20, 280, 220, 292), kHorzId));
    horz.SetScrollRange(0, 10, TRUE);
    pt::Pump();
    // The bar is 200 pixels long, so x = 195 is in its right arrow.
    ClickBar(horz, CPoint(195, 6));
    horz.ScrollRight();
    horz.ScrollLeft();
    auto s = Scrolls(WM_HSCROLL);
    // Two messages from the click, its step and SB_ENDSCROLL, and one from each of the two calls;
    // s[1] is the SB_ENDSCROLL.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], std::make_pair(UINT(SB_LINERIGHT), 1));
    EXPECT_EQ(s[2], std::make_pair(UINT(SB_LINERIGHT), 2));
    EXPECT_EQ(s[3], std::make_pair(UINT(SB_LINELEFT), 1));
    EXPECT_TRUE(Scrolls(WM_VSCROLL).empty());
    horz.DestroyWindow();
}

TEST_F(XScrollBarTest, PositionsClampToTheRangeAndPage)
{
    struct Case {
        int min, max;
        UINT page;
        int set;
        int expect;
    };
    const Case cases[] = {
        {0, 100, 0, 150, 100}, {0, 100, 0, -5, 0}, {0, 99, 10, 95, 90}, {10, 20, 0, 15, 15}, {0, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " set " << c.set);
        CXScrollBar bar;   // no window needed
        // Range and page come first, because the position is clamped against them when it is set.
        bar.SetScrollRange(c.min, c.max, FALSE);
        bar.SetScrollPage(c.page, FALSE);
        bar.SetScrollPos(c.set, FALSE);
        // With a page, the highest position is max - page + 1: for 0..99 and a page of 10 that is
        // 90, so 95 becomes 90. With page 0 the maximum itself can be reached.
        EXPECT_EQ(bar.GetScrollPos(), c.expect);
    }
    // The standard messages reach the same state.
    ::SetScrollPos(vert.m_hWnd, SB_CTL, 30, TRUE);
    EXPECT_EQ(vert.GetScrollPos(), 30);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    // For SB_CTL Windows asks the control by message, so this succeeds only if the bar answers it.
    ASSERT_TRUE(::GetScrollInfo(vert.m_hWnd, SB_CTL, &si));
    EXPECT_EQ(si.nMax, 100);
    EXPECT_EQ(si.nPos, 30);
    // Stepping past the end keeps reporting, at the limit.
    vert.SetStep(40);
    vert.ScrollDown();
    vert.ScrollDown();
    EXPECT_EQ(vert.GetScrollPos(), 100);
    EXPECT_EQ(Scrolls().back(), std::make_pair(UINT(SB_LINEDOWN), 100));
}

TEST_F(XScrollBarTest, BarsInBothSkins)
{
    for (int skin : {0, 1}) {
        UseSkin(skin);
        // Read after the switch, so the panel and the bars' faces get the colour of the skin under
        // test.
        COLORREF face = CSkinManager::Ins()->GetOneColor(ESOCClientBk);
        CHost panel(260, 140, face);
        CXScrollBar v1, v2, h1;
        v1.Create(WS_CHILD | WS_VISIBLE | 0x101, &panel, CRect(10, 10, 22, 130), 1);
        v2.Create(WS_CHILD | WS_VISIBLE | 0x101, &panel, CRect(40, 10, 52, 130), 2);
        h1.Create(WS_CHILD | WS_VISIBLE | 0x100, &panel, CRect(70, 118, 250, 130), 3);
        for (CXScrollBar* b : {&v1, &v2, &h1}) {
            b->SetFaceChemeColor(face);
            b->SetScrollRange(0, 99, TRUE);
        }
        v2.SetScrollPage(40);
        // With range 0..99 and a page of 40 the highest position is 60, so 30 puts the thumb in
        // the middle with channel on both sides.
        v2.SetScrollPos(30);
        h1.SetScrollPage(20);
        h1.SetScrollPos(60);
        pt::Pump();
        // Hover over the second bar's thumb.
        CRect th = v2.GetPartRect(CXScrollBar::kThumb);
        pt::MouseMove(v2.m_hWnd, th.CenterPoint().x, th.CenterPoint().y);
        pt::Pump();
        std::string name = skin == 0 ? "ctl_xscrollbar_black.png" : "ctl_xscrollbar_white.png";
        EXPECT_TRUE(pt::RenderToPng(panel.m_hWnd, pt::OutputPath(name)));
        // The thumb stands out from the channel.
        pt::Capture cap = pt::CaptureWindow(panel.m_hWnd);
        // The part rectangle is relative to the bar, the capture to the panel, so the bar's own
        // origin of 40, 10 is added.
        COLORREF thumb = cap.at(40 + 6, 10 + th.CenterPoint().y);
        COLORREF channel = cap.at(40 + 6, 10 + th.bottom + 20);
        EXPECT_FALSE(Near(thumb, channel, 20));
    }
}

TEST_F(XScrollBarTest, ReloadingTheSkinRecoloursABarWithoutItsOwnFace)
{
    CXScrollBar plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | 0x101, host.get(), CRect(340, 20, 352, 232), 2));
    plain.SetScrollRange(0, 10, TRUE);
    pt::Pump();
    // Takes a new capture at each call. The point is 190 below the bar's top: under the thumb,
    // which ends at 36 for position 0, and above the bottom arrow at 200.
    auto channel = [&] { return pt::CaptureWindow(host->m_hWnd).at(346, 20 + 190); };
    COLORREF dark = channel();
    EXPECT_LT(Luma(dark), 80);
    UseSkin(1);
    // Bars that already exist are told to reload after the skin has changed.
    plain.InitResurceId(TRUE);
    vert.SetFaceChemeColor(RGB(0, 0, 0));   // a face of its own stays
    vert.InitResurceId(TRUE);
    pt::Pump();
    EXPECT_GT(Luma(channel()), 180);
    // x = 306 is in the fixture's bar: it went through the same reload, yet keeps the black face
    // given to it.
    EXPECT_LT(Luma(pt::CaptureWindow(host->m_hWnd).at(306, 20 + 190)), 80);
    plain.DestroyWindow();
}
