// The floating main-force time-and-sales window: one window however often it is shown, and
// its view keeps the chosen tab through a resize.
#include "dialog/alarm/DlgMainTimeSale.h"

#include "ioview/panels/IoViewMainTimeSale.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace pt = platform::test;

TEST(MainTimeSaleWindow, ShowingTwiceKeepsOneWindowAndAResizeKeepsTheTab)
{
    ASSERT_EQ(ShowMainTimeSaleDialog(), 1);
    pt::Pump();
    CDlgMainTimeSale* pFirst = CDlgMainTimeSale::GetOpen();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->IsWindowVisible());
    CString StrTitle;
    pFirst->GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, CString(L"主力监控"));
    ASSERT_EQ(ShowMainTimeSaleDialog(), 1);
    EXPECT_EQ(CDlgMainTimeSale::GetOpen(), pFirst) << "the second show brings the same window";
    // Hidden, then shown again: the same window, visible.
    pFirst->ShowWindow(SW_HIDE);
    ASSERT_EQ(ShowMainTimeSaleDialog(), 1);
    EXPECT_EQ(CDlgMainTimeSale::GetOpen(), pFirst);
    EXPECT_TRUE(pFirst->IsWindowVisible());

    CIoViewMainTimeSale* pView = pFirst->GetView();
    ASSERT_NE(pView, nullptr);
    ASSERT_GE(pView->GetTabCount(), 2);
    pView->SelectItem(1);
    pFirst->MoveWindow(10, 10, 420, 520);
    pt::Pump();
    EXPECT_EQ(pView->GetSelectedIndex(), 1);
    CRect rcClient, rcView;
    pFirst->GetClientRect(&rcClient);
    pView->GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Size(), rcClient.Size()) << "the view fills the window";

    pFirst->DestroyWindow();
    pt::Pump();
    EXPECT_EQ(CDlgMainTimeSale::GetOpen(), nullptr);
}
