// A static splitter of two views in an SDI frame: pane ids, layout from the
// column sizes, dragging the bar with the mouse, the active pane.
#include "frame_test_support.h"

using namespace frametest;

namespace {

class SplitterFrame : public CFrameWnd {
public:
    CSplitterWnd m_wndSplitter;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        if (!m_wndSplitter.CreateStatic(this, 1, 2))
            return FALSE;
        return m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(TestView), CSize(200, 100), pContext) &&
               m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(TestView), CSize(100, 100), pContext);
    }
};

TEST(Splitter, StaticPanesLayOutAndTheBarDrags)
{
    auto* frame = new SplitterFrame;
    CCreateContext context;
    ASSERT_TRUE(frame->Create(nullptr, L"切分窗口", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 400), nullptr, nullptr, 0,
                              &context));
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    platform::test::Pump();
    CSplitterWnd& sp = frame->m_wndSplitter;
    EXPECT_EQ(sp.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    CWnd* left = sp.GetPane(0, 0);
    CWnd* right = sp.GetPane(0, 1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->GetDlgCtrlID(), sp.IdFromRowCol(0, 0));
    EXPECT_EQ(right->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 1);
    EXPECT_TRUE(left->IsKindOf(RUNTIME_CLASS(TestView)));

    int cur = 0, min = 0;
    sp.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 200);
    CRect rcSplit, rcRight;
    sp.GetClientRect(&rcSplit);
    right->GetWindowRect(&rcRight);
    sp.ScreenToClient(&rcRight);
    EXPECT_EQ(rcRight.right, rcSplit.right - 2);  // the last pane takes the rest, inside the border

    // Drag the bar from its middle 100 pixels to the right.
    int barX = 2 + 200 + 3;
    platform::test::MouseDown(sp.m_hWnd, barX, 50);
    platform::test::MouseMove(sp.m_hWnd, barX + 50, 50);
    platform::test::MouseMove(sp.m_hWnd, barX + 100, 50);
    platform::test::MouseUp(sp.m_hWnd, barX + 100, 50);
    platform::test::Pump();
    sp.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 300);

    // A click in a pane (WM_MOUSEACTIVATE, as Windows sends it for a click in a child
    // window) makes its view the frame's active view.
    right->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd),
                       MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(frame->GetActiveView(), right);
    int row = -1, col = -1;
    EXPECT_EQ(sp.GetActivePane(&row, &col), right);
    EXPECT_EQ(col, 1);
    ASSERT_TRUE(platform::test::RenderToPng(frame->m_hWnd, platform::test::OutputPath("frame_splitter.png")));
    frame->DestroyWindow();
    platform::test::Pump();
}

} // namespace
