// The "四度空间" window: one for the program, holding the tick profile view of the merchandise
// it is given, reused for the next one; pictured in both skins.
#include "dialog/settings/DlgMarketProfileContainer.h"
#include "ioview/panels/IoViewMarketProfile.h"

#include "../market_folder_support.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

namespace pt = platform::test;

CGmtTime TpdAt(int hhmm)
{
    return GmtTimeFromMarketTime(2024, 6, 3, hhmm / 100, hhmm % 100, 0);
}

class TickProfileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(IoTestMarketConfig(5, TpdAt(1400).GetTime(), "tickprofile", "dialog"));
        ASSERT_NE(center, nullptr);
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        other = center->GetMerchManager()->FindMerch(L"600036", 1);
        ASSERT_TRUE(merch && other);
        // A day of deals from the open to the server time, prices around 10.00.
        for (CMerch* m : {merch, other}) {
            CRealtimePrice* p = m->GetOrCreateRealtimePrice();
            p->m_fPriceHigh = 10.70f;
            p->m_fPriceLow = 9.30f;
            CTickArray& t = m->GetOrCreateTimeSales()->m_Ticks;
            t.RemoveAll();
            uint32_t seed = m == merch ? 3 : 4;
            int cents = 1000;
            for (int64_t s = TpdAt(930).GetTime(); s < TpdAt(1400).GetTime(); s += 3) {
                seed = seed * 1103515245u + 12345u;
                cents += int((seed >> 16) % 5) - 2;
                CTick d;
                d.m_TimeCurrent = CMsTime(CGmtTime(s));
                d.m_fPrice = float(cents) / 100.f;
                d.m_fVolume = float(100 * (1 + (seed >> 8) % 20));
                t.Add(d);
            }
        }
    }
    void TearDown() override
    {
        if (CDlgMarketProfileContainer* p = CDlgMarketProfileContainer::GetOpen())
            p->DestroyWindow();
        pt::Pump();
        if (center)
            center->Release();
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    }
    // Opens the window for the merchandise, over this test's market.
    CIoViewMarketProfile* Open(CMerch* m)
    {
        if (!CDlgMarketProfileContainer::GetOpen()) {
            // Made over the document's market for the other merchandise, then turned to this
            // test's market: the merchandise asked for next is a change the view takes.
            EXPECT_EQ(CDlgMarketProfileContainer::ShowForMerch(m == merch ? other : merch), 2);
            CDlgMarketProfileContainer* p = CDlgMarketProfileContainer::GetOpen();
            if (!p || !p->GetView())
                return nullptr;
            p->GetView()->SetCenterManager(center);
        }
        EXPECT_EQ(CDlgMarketProfileContainer::ShowForMerch(m), 2);
        CIoViewMarketProfile* v = CDlgMarketProfileContainer::GetOpen()->GetView();
        v->OnVDataMerchTimeSalesUpdate(m, 0);  // the page asked for, answered
        for (int i = 0; i < 4000 && v->GetCalcState() != CIoViewMarketProfile::ECSComputed; ++i) {
            pt::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return v;
    }

    CAbsCenterManager* center = nullptr;
    CMerch* merch = nullptr;
    CMerch* other = nullptr;
};

TEST_F(TickProfileDialog, OneWindowShowsTheMerchandiseItIsGiven)
{
    CIoViewMarketProfile* v = Open(merch);
    ASSERT_NE(v, nullptr);
    CDlgMarketProfileContainer* dlg = CDlgMarketProfileContainer::GetOpen();
    CString StrTitle;
    dlg->GetWindowText(StrTitle);
    EXPECT_EQ(StrTitle, CString(L"四度空间"));
    CRect rc;
    dlg->GetWindowRect(&rc);
    // 900 wide, or about the screen's width on a smaller screen.
    EXPECT_GE(rc.Width(), std::min(900, ::GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_LE(rc.Width(), 900);
    EXPECT_EQ(rc.Height(), 688);
    EXPECT_EQ(v->GetDlgCtrlID(), 360);
    EXPECT_EQ(v->GetMerchXml(), merch);
    EXPECT_EQ(v->GetCalcState(), CIoViewMarketProfile::ECSComputed);
    EXPECT_FALSE(v->GetProfile().empty());
    // A right click inside the window is not the view's.
    MSG msg{};
    msg.hwnd = v->m_hWnd;
    msg.message = WM_RBUTTONDOWN;
    EXPECT_TRUE(v->PreTranslateMessage(&msg));

    // The next merchandise goes to the same window and view.
    EXPECT_EQ(Open(other), v);
    EXPECT_EQ(CDlgMarketProfileContainer::GetOpen(), dlg);
    EXPECT_EQ(v->GetMerchXml(), other);
    EXPECT_EQ(v->GetCalcState(), CIoViewMarketProfile::ECSComputed);

    // No merchandise leaves the window as it is.
    EXPECT_EQ(CDlgMarketProfileContainer::ShowForMerch(nullptr), 2);
    EXPECT_EQ(v->GetMerchXml(), other);
    // Closing only hides it; the next request shows the same window with its view.
    dlg->SendMessage(WM_CLOSE);
    pt::Pump();
    EXPECT_EQ(CDlgMarketProfileContainer::GetOpen(), dlg);
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(Open(merch), v);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(v->GetMerchXml(), merch);
}

TEST_F(TickProfileDialog, Pictures)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CIoViewMarketProfile* v = Open(skin ? other : merch);
        ASSERT_NE(v, nullptr);
        v->SkinNotifyUpdate(ESFUSkin);
        v->OnVolumeRangeChange(70);
        v->RedrawWindow();
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(CDlgMarketProfileContainer::GetOpen()->m_hWnd,
                                               skin ? "tickprofile_dialog_white.png" : "tickprofile_dialog_black.png"));
        const pt::Capture shot = pt::CaptureWindow(v->m_hWnd);
        EXPECT_GT(picture::InkBounds(shot, CRect(0, 100, shot.width, shot.height), picture::MostFrequent(shot)).Height(), 100)
            << "the rows of the profile";
        CDlgMarketProfileContainer::GetOpen()->DestroyWindow();
        pt::Pump();
        EXPECT_EQ(CDlgMarketProfileContainer::GetOpen(), nullptr);
    }
}

}  // namespace
