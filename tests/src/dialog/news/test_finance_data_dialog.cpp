// The finance data window: one per process, reused for another merchandise, restored when
// minimised, only hidden by closing, made anew after its window went; its view fills it and
// leaves right-button presses to the window. Pictures in both skins.
#include "dialog/news/DlgFinanceData.h"

#include "ctrlpack/SkinManager.h"
#include "ioview/panels/IoViewFinanceData.h"
#include "ioview/panels/signals_test_support.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace signaltest;
namespace pt = platform::test;

namespace {

class FinanceDialogTest : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        app.m_pDocument->m_pAbsCenterManager = s_pMarket;
    }
    void TearDown() override
    {
        if (CDlgFinanceData* d = CDlgFinanceData::GetExisting()) {
            if (::IsWindow(d->GetSafeHwnd()))
                d->DestroyWindow();
            else
                delete d;
        }
        pt::Pump();
        SignalsTest::TearDown();
    }
    void Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 40 && !done(); ++i) {
            s_pMarket->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
};

}  // namespace

TEST_F(FinanceDialogTest, OneWindowReusedRestoredHiddenAndMadeAnew)
{
    EXPECT_EQ(CDlgFinanceData::ShowModelessFor(nullptr), 2);
    EXPECT_EQ(CDlgFinanceData::GetExisting(), nullptr);

    CMerch* pA = Find(2002, L"00700");
    CMerch* pB = Find(1, L"600000");
    ASSERT_TRUE(pA && pB);
    EXPECT_EQ(CDlgFinanceData::ShowModelessFor(pA), 2);
    pt::Pump();
    ASSERT_TRUE(CDlgFinanceData::GetExisting());
    CDlgFinanceData& d = *CDlgFinanceData::GetExisting();
    ASSERT_TRUE(::IsWindow(d.GetSafeHwnd()));
    EXPECT_TRUE(d.IsWindowVisible());
    CString StrTitle;
    d.GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, L"基本数据");
    CRect rc;
    d.GetWindowRect(&rc);
    // 850 x 500, as far as the screen allows.
    EXPECT_EQ(rc.Width(), std::min(850, int(::GetSystemMetrics(SM_CXMAXTRACK))));
    EXPECT_EQ(rc.Height(), std::min(500, int(::GetSystemMetrics(SM_CYMAXTRACK))));
    CIoViewFinanceData* pView = d.GetView();
    ASSERT_TRUE(pView);
    EXPECT_EQ(pView->GetDlgCtrlID(), 358);
    EXPECT_TRUE(pView->IsHostedInDialog());
    EXPECT_EQ(pView->m_pMerchXml, pA);
    CRect rcClient, rcView;
    d.GetClientRect(&rcClient);
    pView->GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Size(), rcClient.Size());
    // Hosted in the window, the view leaves right-button presses alone.
    MSG msg{};
    msg.hwnd = pView->GetSafeHwnd();
    msg.message = WM_RBUTTONDOWN;
    EXPECT_FALSE(pView->PreTranslateMessage(&msg));

    // Another merchandise: the same window and view show it.
    const HWND hWnd = d.GetSafeHwnd();
    EXPECT_EQ(CDlgFinanceData::ShowModelessFor(pB), 2);
    EXPECT_EQ(d.GetSafeHwnd(), hWnd);
    EXPECT_EQ(d.GetView(), pView);
    EXPECT_EQ(pView->m_pMerchXml, pB);

    // Minimised, it comes back restored.
    d.ShowWindow(SW_MINIMIZE);
    pt::Pump();
    CDlgFinanceData::ShowModelessFor(pA);
    pt::Pump();
    EXPECT_FALSE(d.IsIconic());
    EXPECT_TRUE(d.IsWindowVisible());

    // Closing hides it; the window and the view stay for the next time.
    d.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_FALSE(d.IsWindowVisible());
    EXPECT_EQ(d.GetView(), pView);
    CDlgFinanceData::ShowModelessFor(pB);
    EXPECT_TRUE(d.IsWindowVisible());

    // Resized, the view follows.
    d.SetWindowPos(nullptr, 0, 0, 700, 420, SWP_NOMOVE | SWP_NOZORDER);
    pt::Pump();
    d.GetClientRect(&rcClient);
    pView->GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Size(), rcClient.Size());

    // Its window gone, the dialog and its view go too; the next showing makes both anew.
    d.DestroyWindow();
    pt::Pump();
    EXPECT_EQ(CDlgFinanceData::GetExisting(), nullptr);
    CDlgFinanceData::ShowModelessFor(pA);
    CDlgFinanceData* pAgain = CDlgFinanceData::GetExisting();
    ASSERT_TRUE(pAgain && ::IsWindow(pAgain->GetSafeHwnd()));
    ASSERT_TRUE(pAgain->GetView());
    EXPECT_EQ(pAgain->GetView()->m_pMerchXml, pA);
}

TEST_F(FinanceDialogTest, PicturesInBothSkins)
{
    const int iSkin = CSkinManager::GetSkinType();
    CMerch* pMerch = Find(2002, L"00700");
    ASSERT_TRUE(pMerch);
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin ? "white" : "black");
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgFinanceData::ShowModelessFor(pMerch);
        ASSERT_TRUE(CDlgFinanceData::GetExisting());
        CDlgFinanceData& d = *CDlgFinanceData::GetExisting();
        ASSERT_TRUE(d.GetView());
        Settle([&] { return pMerch->m_pFinanceData && !d.GetView()->GetGrid().GetItemText(1, 1).IsEmpty(); });
        d.Invalidate();
        d.GetView()->Invalidate();
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(d.m_hWnd, std::string("finance_data_dialog") + (skin ? "_white.png" : "_black.png")));
        d.DestroyWindow();
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
}
