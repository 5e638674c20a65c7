// The splitter bar: the drag clamped to its range, the bar's final place and the
// distance its parent is told, and the helpers that move the neighbours.
#include "common/SplitterControl.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt = platform::test;

namespace {

// A top-level parent away from the screen's origin, so screen and parent
// coordinates differ; it records the bar's notifications.
class CParent : public CWnd {
public:
    // The window has neither border nor caption, so its client area begins at (60, 40) on the
    // screen. A bar that mixed up screen and parent coordinates would be off by exactly that much.
    CParent() { VERIFY(CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 60, 40, 400, 300, nullptr, nullptr)); }
    ~CParent() override { DestroyWindow(); }
    std::vector<SPC_NMHDR> notes;
    std::vector<WPARAM> ids;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_NOTIFY) {
            // Other notifications carry only the plain header, so the code is tested before the
            // whole structure is copied. The members after the header may be read only for
            // SPN_SIZED.
            const auto* p = reinterpret_cast<const SPC_NMHDR*>(lp);
            if (p->hdr.code == SPN_SIZED) {
                notes.push_back(*p);
                ids.push_back(wp);
            }
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
};

CRect RectInParent(CWnd& child, CWnd& parent)
{
    CRect rc;
    child.GetWindowRect(rc);
    parent.ScreenToClient(rc);
    return rc;
}

} // namespace

TEST(SplitterControl, CreationPicksTheOrientationAndThickness)
{
    CParent parent;
    CSplitterControl v, h;
    // The longer side decides the orientation and the thickness becomes 5, measured from the left
    // or top edge. The width of 30 asked for here shrinks to 200..205, and the height of 10 below
    // to 100..105.
    ASSERT_TRUE(v.CreateSplitter(WS_CHILD | WS_VISIBLE, CRect(200, 10, 230, 200), &parent, 501));
    ASSERT_TRUE(h.CreateSplitter(WS_CHILD | WS_VISIBLE, CRect(10, 100, 300, 110), &parent, 502));
    EXPECT_EQ(v.GetOrientation(), SPS_VERTICAL);
    EXPECT_EQ(h.GetOrientation(), SPS_HORIZONTAL);
    EXPECT_EQ(RectInParent(v, parent), CRect(200, 10, 205, 200));
    EXPECT_EQ(RectInParent(h, parent), CRect(10, 100, 300, 105));
    EXPECT_TRUE(v.GetStyle() & SS_NOTIFY);
    // The first range is the bar's own centre, in the parent's coordinates.
    EXPECT_EQ(v.GetMin(), 202);
    EXPECT_EQ(v.GetMax(), 202);
    // The centre of the horizontal bar is 102, so the range runs from 102 - 30 = 72 to 102 + 50 =
    // 152, and the upper end is returned.
    EXPECT_EQ(h.SetRangeAround(30, 50), 152);
    EXPECT_EQ(h.GetMin(), 72);
}

TEST(SplitterControl, DragIsClampedToTheRangeAndTheParentHearsTheDistance)
{
    struct Case {
        bool vertical;
        int target;     // where the mouse goes, along the axis, parent coordinates
        int expected;   // where the bar's centre ends
    };
    // For each orientation, one target lies below the range, one above it and one inside it.
    const Case cases[] = {
        {true, 50, 100},  {true, 350, 300},  {true, 180, 180},
        {false, 20, 60},  {false, 280, 200}, {false, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical to " : "horizontal to ") << c.target);
        CParent parent;
        CSplitterControl bar;
        CRect rc = c.vertical ? CRect(200, 10, 205, 200) : CRect(10, 120, 300, 125);
        ASSERT_TRUE(bar.CreateSplitter(WS_CHILD | WS_VISIBLE, rc, &parent, 777));
        if (c.vertical)
            bar.SetRange(100, 300);
        else
            bar.SetRange(60, 200);
        // These are the centres of the starting rectangles, rounded down: (200 + 205) / 2 and (120
        // + 125) / 2.
        const int start = c.vertical ? 202 : 122;
        pt::Pump();

        // Point (2, 2) lies on the centre line of the 5 px bar, so the centre ends exactly at the
        // mouse position with no grab offset to account for.
        pt::MouseDown(bar.GetSafeHwnd(), 2, 2);
        pt::Pump();
        EXPECT_TRUE(bar.IsDragging());
        // The target in the bar's client coordinates.
        CPoint p = c.vertical ? CPoint(c.target, 50) : CPoint(50, c.target);
        parent.ClientToScreen(&p);
        bar.ScreenToClient(&p);
        pt::MouseMove(bar.GetSafeHwnd(), p.x, p.y);
        pt::Pump();
        EXPECT_TRUE(parent.notes.empty());   // nothing moves before the release
        EXPECT_EQ(RectInParent(bar, parent), rc);
        pt::MouseUp(bar.GetSafeHwnd(), p.x, p.y);
        pt::Pump();
        EXPECT_FALSE(bar.IsDragging());

        CRect now = RectInParent(bar, parent);
        EXPECT_EQ(c.vertical ? now.CenterPoint().x : now.CenterPoint().y, c.expected);
        EXPECT_EQ(now.Size(), rc.Size());
        // This has to be an ASSERT, because the lines below index the first entry.
        ASSERT_EQ(parent.notes.size(), 1u);
        // The distance is the one really travelled after clamping. For the vertical target 50 the
        // centre stops at 100, so the parent hears 100 - 202 = -102, not -152.
        EXPECT_EQ(parent.notes[0].delta, c.expected - start);
        EXPECT_EQ(parent.notes[0].hdr.hwndFrom, bar.GetSafeHwnd());
        EXPECT_EQ(parent.notes[0].hdr.idFrom, UINT_PTR(777));
        EXPECT_EQ(parent.ids[0], WPARAM(777));
        // Capture left with the bar would keep sending it all mouse input after the drag.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST(SplitterControl, HelpersMoveAndStretchNeighboursByTheirSide)
{
    struct Case {
        int helper;   // 0 OffsetWindow(d, 7), 1 ExtendWindowWidth, 2 ExtendWindowEdge
        int side;
        CRect expected;
    };
    const CRect start(20, 30, 120, 90);
    const int d = 15;
    // The side tells where the neighbour lies, and the edge facing the bar moves. With d = 15, a
    // left neighbour's right edge goes from 120 to 135, while a right neighbour's left edge goes
    // from 20 to 5. Top and bottom work alike: 90 becomes 105, and 30 becomes 15.
    const Case cases[] = {
        {0, 0, CRect(5, 37, 105, 97)},       // by (-dx, +dy)
        {1, SPS_LEFT_SIDE, CRect(20, 30, 135, 90)},
        {1, SPS_RIGHT_SIDE, CRect(5, 30, 120, 90)},
        {1, 3, start},
        {2, SPS_TOP_SIDE, CRect(20, 30, 120, 105)},
        {2, SPS_BOTTOM_SIDE, CRect(20, 15, 120, 90)},
        {2, 5, start},                       // an unknown side leaves it where it is
    };
    CParent parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "helper " << c.helper << " side " << c.side);
        // A new window for each case keeps the moves from adding up.
        CStatic neighbour;
        ASSERT_TRUE(neighbour.Create(L"", WS_CHILD | WS_VISIBLE, start, &parent, 900));
        if (c.helper == 0)
            CSplitterControl::OffsetWindow(&neighbour, d, 7);
        else if (c.helper == 1)
            CSplitterControl::ExtendWindowWidth(&neighbour, d, c.side);
        else
            CSplitterControl::ExtendWindowEdge(&neighbour, d, c.side);
        EXPECT_EQ(RectInParent(neighbour, parent), c.expected);
        neighbour.DestroyWindow();
    }
    CSplitterControl::ExtendWindowEdge(nullptr, 5, SPS_TOP_SIDE);   // no window: nothing happens
}

TEST(SplitterControl, PaintsItsFrameAndFill)
{
    CParent parent;
    CSplitterControl bar;
    ASSERT_TRUE(bar.CreateSplitter(WS_CHILD | WS_VISIBLE, CRect(10, 100, 300, 110), &parent, 1));
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(bar.GetSafeHwnd());
    // A height of 10 was asked for, but the bar cuts it to 5. The rows read below depend on this.
    ASSERT_EQ(cap.height, 5);
    // Row 2 is the fill and row 1 the inner frame, while rows 0 and 4 are the outer edges. Column
    // 100 is far from both ends, so the short sides do not interfere.
    EXPECT_EQ(cap.at(100, 2), RGB(200, 220, 220));
    EXPECT_EQ(cap.at(100, 1), RGB(200, 200, 200));
    EXPECT_EQ(cap.at(100, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(cap.at(100, 4), ::GetSysColor(COLOR_BTNSHADOW));
}
