// The left tool bar takes every page and view-type notice without a window and changes nothing.
#include "toolbar/LeftToolBar.h"

#include <gtest/gtest.h>

TEST(LeftToolBar, TakesEveryNoticeWithoutAWindow)
{
    CLeftToolBar* bar = CLeftToolBar::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CLeftToolBar::GetCfmPage(), static_cast<ICfmPage*>(bar));
    EXPECT_EQ(CLeftToolBar::GetViewNotify(), static_cast<leftbar::IViewNotiy*>(bar));
    EXPECT_EQ(bar->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(bar->OnCfmPageShown(reinterpret_cast<HWND>(0x1234), L"页面", L"Page", true));
    bar->OnPageActivated(reinterpret_cast<HWND>(0x1234), true);
    bar->OnPageClosed(reinterpret_cast<HWND>(0x1234));
    bar->ShowForPage(L"Page");
    bar->OnViewTypeChanged(33432);
    EXPECT_FALSE(bar->UiNotifyUpdate());
    bar->SkinNotifyUpdate(ESFUSkin);
    EXPECT_EQ(bar->GetSafeHwnd(), nullptr);
}
