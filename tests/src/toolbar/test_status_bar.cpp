// The frame's status bar paints itself in the skin's status-bar colours and follows a skin
// change at once.
#include "toolbar/FrameBars.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>

namespace pt = platform::test;

TEST(StatusBar, PaintsTheSkinsStatusColoursAndFollowsASkinChange)
{
    const int old = CSkinManager::GetSkinType();
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 200)));
    CStatusBarEx bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR));
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    ASSERT_TRUE(bar.SetIndicators(kIndicators, 4));
    frame->RecalcLayout();
    pt::Pump();
    CRect rc;
    bar.GetClientRect(&rc);
    ASSERT_GT(rc.Height(), 4);
    const HWND h = bar.GetSafeHwnd();
    COLORREF background[2] = {};
    for (int skin : {0, 1}) {
        // The skin change alone repaints the bar.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        CSkinManager* pSkin = CSkinManager::Ins();
        background[skin] = pSkin->GetOneColor(ESOCStatusBarBk);
        SCOPED_TRACE(skin);
        // The indicator panes never show: the whole bar is the skin's background.
        for (int x : {2, rc.Width() / 2, rc.Width() - 30, rc.Width() - 3})
            EXPECT_EQ(pt::RenderedPixel(h, x, rc.Height() / 2), background[skin]) << x;
        EXPECT_EQ(pt::RenderedPixel(h, rc.Width() / 2, 0), pSkin->GetOneColor(ESOCStatusLine1));
        EXPECT_EQ(pt::RenderedPixel(h, rc.Width() / 2, 1), pSkin->GetOneColor(ESOCStatusLine2));
        EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath(std::string("status_bar_") + (skin ? "white" : "black") + ".png")));
    }
    // Dark in the black skin, light in the white one.
    EXPECT_LT(GetRValue(background[0]) + GetGValue(background[0]) + GetBValue(background[0]), 3 * 64);
    EXPECT_GT(GetRValue(background[1]) + GetGValue(background[1]) + GetBValue(background[1]), 3 * 192);
    frame->DestroyWindow();
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
