// The dialog that paints its own frame: the close glyph's cell answers the hit test and closes
// the dialog (also when maximised), the system's caption buttons answer as the caption, the
// glyph turns hot under the pointer, and neither Enter nor Escape ends the dialog.
#include "dialog/settings/DialogClr.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace pt = platform::test;

// A frame over the name dialog's template (a caption and a system menu), its hooks in reach.
struct FrameDialog : CDialogClr {
    FrameDialog() : CDialogClr(846) {}
    int closes = 0;
    LRESULT HitTest(CPoint pt) { return OnNcHitTest(pt); }
    BOOL Translate(MSG* pMsg) { return PreTranslateMessage(pMsg); }
    COLORREF CloseColour() const { return m_clrClose; }

protected:
    void OnCancel() override { ++closes; }
    void OnOK() override { ++closes; }
};

class DialogClrFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg = std::make_unique<FrameDialog>();
        ASSERT_TRUE(dlg->Create(846, nullptr));
        dlg->ShowWindow(SW_SHOW);
        pt::Pump();
    }
    void TearDown() override
    {
        dlg->DestroyWindow();
        pt::Pump();
    }
    CWinApp app{L"vexatest"};
    std::unique_ptr<FrameDialog> dlg;
};

TEST_F(DialogClrFrame, TheCloseGlyphsCellHitsClosesAndTurnsHot)
{
    CRect rcWnd;
    dlg->GetWindowRect(&rcWnd);
    const CRect rcClose = dlg->GetCloseRect();
    // 16 x 15 pixels, 3 from the right edge and 2 from the top, in screen coordinates.
    ASSERT_EQ(rcClose, CRect(rcWnd.right - 3 - 16, rcWnd.top + 2, rcWnd.right - 3, rcWnd.top + 17));
    EXPECT_EQ(dlg->HitTest(rcClose.CenterPoint()), HTCLOSE);
    EXPECT_NE(dlg->HitTest(CPoint(rcClose.left - 2, rcClose.CenterPoint().y)), HTCLOSE);

    // The glyph's colour follows the pointer on and off its cell (window coordinates).
    const CPoint ptIn = rcClose.CenterPoint(), ptOut(rcWnd.left + 60, rcWnd.top + 8);
    const CPoint ptGlyph(ptIn.x - rcWnd.left, ptIn.y - rcWnd.top - 1);
    dlg->SendMessage(WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(ptIn.x, ptIn.y));
    EXPECT_EQ(pt::RenderedPixel(dlg->GetSafeHwnd(), ptGlyph.x, ptGlyph.y), CDialogClr::kCloseHot);
    dlg->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(ptOut.x, ptOut.y));
    EXPECT_EQ(pt::RenderedPixel(dlg->GetSafeHwnd(), ptGlyph.x, ptGlyph.y), dlg->CloseColour());

    // A press on the cell closes, maximised too; a press on the caption does not.
    dlg->ShowWindow(SW_MAXIMIZE);
    pt::Pump();
    const CRect rcMaxClose = dlg->GetCloseRect();
    ASSERT_FALSE(rcMaxClose.IsRectEmpty());
    dlg->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(rcMaxClose.left - 60, rcMaxClose.top + 4));
    pt::Pump();
    EXPECT_EQ(dlg->closes, 0);
    dlg->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(rcMaxClose.CenterPoint().x, rcMaxClose.CenterPoint().y));
    pt::Pump();
    EXPECT_EQ(dlg->closes, 1);
}

TEST_F(DialogClrFrame, EnterAndEscapeDoNotEndIt)
{
    for (WPARAM vk : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG msg{dlg->GetSafeHwnd(), WM_KEYDOWN, vk, 0};
        EXPECT_TRUE(dlg->Translate(&msg)) << vk;
        dlg->SetFocus();
        pt::KeyPress(int(vk));
        pt::Pump();
    }
    EXPECT_EQ(dlg->closes, 0);
    EXPECT_TRUE(dlg->IsWindowVisible());
}

}  // namespace
