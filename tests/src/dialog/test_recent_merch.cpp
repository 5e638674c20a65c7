// The recently viewed merchandise dialog: the values a row shows (rise from the previous
// close, from the previous settlement for futures, zero without a base), the list in the
// frame's store order capped at ten rows, the rows following a price update, a double
// click showing its merchandise, and one dialog at a time.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/DlgRecentMerch.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

std::vector<std::string> g_shown;

class RecentFrame : public CMainFrame {
public:
    void ShowMerchInActivePage(int iMarketId, const CString& StrCode) override
    {
        g_shown.push_back(std::to_string(iMarketId) + "," + std::string(CW2A(StrCode, CP_UTF8)));
    }
};

struct RecentFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    RecentFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("recent");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"recentuser", center, frame, hFrame, page, host));
        g_shown.clear();
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // The first n merchandise of a market.
    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }

    CDlgRecentMerch* Open()
    {
        frame->ShowRecentMerchDlg();
        pt::Pump();
        return dynamic_cast<CDlgRecentMerch*>(frame->m_pDlgRecentMerch);
    }
};

TEST_F(RecentFixture, RowValuesFollowThePriceAndTheBase)
{
    std::vector<CMerch*> stocks = Merchs(1, 1);
    std::vector<CMerch*> futures = Merchs(4000, 1);
    ASSERT_EQ(stocks.size(), 1u);
    ASSERT_EQ(futures.size(), 1u);
    CMerch* stock = stocks[0];
    CMerch* future = futures[0];

    CDlgRecentMerch::T_Values none = CDlgRecentMerch::GetMerchValues(nullptr);
    EXPECT_EQ(none.m_StrName, CString(L"_"));
    EXPECT_EQ(none.m_fLatest, 0);

    struct Case {
        CMerch* merch;
        float latest, prevClose, prevSettle;
        double rise;
    };
    const Case cases[] = {
        {stock, 11.0f, 10.0f, 9.0f, 10.0},   // from the previous close
        {stock, 11.0f, 0.0f, 9.0f, 0.0},     // no previous close: no rise
        {stock, 0.0f, 10.0f, 9.0f, 0.0},     // no latest price: no rise
        {future, 11.0f, 10.0f, 8.0f, 37.5},  // futures: from the previous settlement
    };
    for (const Case& c : cases) {
        CRealtimePrice* pPrice = c.merch->GetOrCreateRealtimePrice();
        pPrice->m_fPriceNew = c.latest;
        pPrice->m_fPricePrevClose = c.prevClose;
        pPrice->m_fPricePrevAvg = c.prevSettle;
        const CDlgRecentMerch::T_Values v = CDlgRecentMerch::GetMerchValues(c.merch);
        EXPECT_EQ(v.m_StrName, c.merch->m_MerchInfo.m_StrMerchCnName);
        EXPECT_DOUBLE_EQ(v.m_fLatest, c.latest);
        EXPECT_DOUBLE_EQ(v.m_fPrevClose, c.prevClose);
        EXPECT_NEAR(v.m_fRise, c.rise, 1e-4) << c.latest << " " << c.prevClose;
        EXPECT_EQ(v.m_iDecimals, c.merch->m_MerchInfo.m_iSaveDec);
    }
}

TEST_F(RecentFixture, ListShowsTheNewestTenAndFollowsPrices)
{
    std::vector<CMerch*> merchs = Merchs(1, 12);
    ASSERT_EQ(merchs.size(), 12u);
    for (CMerch* p : merchs) {
        CRealtimePrice* pPrice = p->GetOrCreateRealtimePrice();
        pPrice->m_fPriceNew = 10.5f;
        pPrice->m_fPricePrevClose = 10.0f;
    }
    // Recorded a second apart so the store's order is certain: the last one is the newest.
    __time64_t t = 1700000000;
    for (CMerch* p : merchs)
        frame->m_RecentMerchList.Touch(p, t++);

    CDlgRecentMerch* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    CGridCtrlSys& grid = dlg->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 11);
    ASSERT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetItemText(0, 0), CString(L"名称"));
    EXPECT_EQ(grid.GetItemText(0, 3), CString(L"涨幅"));
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(grid.GetItemText(r, 0), merchs[12 - r]->m_MerchInfo.m_StrMerchCnName) << r;
    EXPECT_EQ(grid.GetItemText(1, 2), CString(L"10.00"));
    EXPECT_NE(grid.GetItemText(1, 3).Find(L"5.00"), -1);

    // A price update of a listed merchandise rewrites its row; one no longer listed only redraws.
    merchs[11]->m_pRealtimePrice->m_fPricePrevClose = 12.0f;
    EXPECT_EQ(dlg->SendMessage(CDlgRecentMerch::UM_RealtimePrice, reinterpret_cast<WPARAM>(merchs[11]), 0), 1);
    EXPECT_EQ(grid.GetItemText(1, 2), CString(L"12.00"));
    merchs[0]->m_pRealtimePrice->m_fPricePrevClose = 20.0f;
    EXPECT_EQ(dlg->SendMessage(CDlgRecentMerch::UM_RealtimePrice, reinterpret_cast<WPARAM>(merchs[0]), 0), 1);
    for (int r = 1; r <= 10; ++r)
        EXPECT_NE(grid.GetItemText(r, 2), CString(L"20.00")) << r;

    // Viewing a merchandise records it and the open dialog shows it on top.
    std::vector<CMerch*> more = Merchs(1001, 1);
    ASSERT_EQ(more.size(), 1u);
    frame->AddViewedMerch(more[0]);
    EXPECT_EQ(grid.GetItemText(1, 0), more[0]->m_MerchInfo.m_StrMerchCnName);

    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg->SkinNotifyUpdate(ESFUSkin);
        ::RedrawWindow(dlg->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), skin ? "recent_merch_white.png" : "recent_merch_black.png"));
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

TEST_F(RecentFixture, DoubleClickShowsTheRowsMerchandiseAndOneDialogAtATime)
{
    std::vector<CMerch*> merchs = Merchs(1, 2);
    ASSERT_EQ(merchs.size(), 2u);
    frame->m_RecentMerchList.Touch(merchs[0], 1700000000);
    frame->m_RecentMerchList.Touch(merchs[1], 1700000001);
    CDlgRecentMerch* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    frame->ShowRecentMerchDlg();  // open already: nothing new
    EXPECT_EQ(frame->m_pDlgRecentMerch, dlg);

    auto dblClick = [&](int iRow) {
        NM_GRIDVIEW nm{};
        nm.hdr.hwndFrom = dlg->GetGrid().GetSafeHwnd();
        nm.hdr.idFrom = CDlgRecentMerch::IDC_GRID;
        nm.hdr.code = NM_DBLCLK;
        nm.iRow = iRow;
        dlg->SendMessage(WM_NOTIFY, CDlgRecentMerch::IDC_GRID, reinterpret_cast<LPARAM>(&nm));
    };
    dblClick(0);  // the header row
    dblClick(5);  // no entry there
    EXPECT_TRUE(g_shown.empty());
    dblClick(2);
    EXPECT_EQ(g_shown, std::vector<std::string>{std::to_string(merchs[0]->GetMarketId()) + "," +
                                                 std::string(CW2A(merchs[0]->GetCode(), CP_UTF8))});
    EXPECT_EQ(frame->m_pDlgRecentMerch, dlg);  // it stays open

    // Escape closes it and the frame forgets it.
    const HWND hDlg = dlg->GetSafeHwnd();
    MSG esc{hDlg, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    dlg->PreTranslateMessage(&esc);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(frame->m_pDlgRecentMerch, nullptr);
}

} // namespace
