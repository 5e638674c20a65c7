// The scatter chart over the embedded market on a manual clock, in a pop-up parent: a view
// whose requests, menus and dialogs are the test's, and helpers for prices and blocks.
#pragma once

#include "ioview/chart/IoViewStarry.h"

#include "../market_folder_support.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace starrytest {

namespace pt = platform::test;

// 2024-06-03 10:30 Beijing, a trading Monday.
constexpr int64_t kMonday1030 = 1717381800;

// The view with the test's requests and dialogs. Requests are recorded (and, when live, sent).
class TestStarry : public CIoViewStarry {
public:
    void SendStarryRequest(CMmiCommBase& Req) override
    {
        if (auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
            CArray<CMerchKey, const CMerchKey&> aKeys;
            p->GetAllMerchKeys(aKeys);
            priceRequests.push_back(int(aKeys.GetSize()));
        } else {
            ++fileRequests;
        }
        if (live)
            CIoViewStarry::SendStarryRequest(Req);
    }
    bool ChooseExportBlock(CString& StrName) override
    {
        ++chooserShown;
        if (exportTo.IsEmpty())
            return false;
        StrName = exportTo;
        return true;
    }
    bool ConfirmClearBlock(const CString& StrName) override
    {
        questions.push_back(StrName);
        return answerYes;
    }
    void TellNothingToExport() override { ++nothingTold; }
    UINT TrackStarryMenu(CMenu& Menu, int, int) override
    {
        ++menus;
        lastMenuItems = int(Menu.GetMenuItemCount());
        return menuAnswer;
    }

    bool live = false;
    std::vector<int> priceRequests;
    int fileRequests = 0;
    CString exportTo;
    bool answerYes = true;
    std::vector<CString> questions;
    int chooserShown = 0;
    int nothingTold = 0;
    int menus = 0;
    int lastMenuItems = 0;
    UINT menuAnswer = 0;
};

// A price record of the merchandise itself (as an arrival leaves it) and in the view's cache.
inline CRealtimePrice& GivePrice(CIoViewStarry& View, CMerch* pMerch, float fNew, float fPrev)
{
    CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
    p->m_fPriceNew = fNew;
    p->m_fPricePrevClose = fPrev;
    p->m_fPriceHigh = std::max(fNew, fPrev);
    p->m_fPriceLow = std::min(fNew, fPrev);
    View.SetCachedPrice(pMerch, *p);
    return *p;
}

class StarryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c = IoTestMarketConfig(7, startTime, "starry", Folder());
        c.m_uSyntheticTotal = synthetic;
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        ASSERT_TRUE(center->IsMarketReady());
    }
    void TearDown() override
    {
        for (auto& w : windows)
            if (w->m_hWnd)
                w->DestroyWindow();
        pt::Pump();
        for (CIoViewBase* v : views)
            v->SetCenterManager(nullptr);
        windows.clear();
        owned.clear();
        views.clear();
        if (center)
            center->Release();
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    }
    virtual const char* Folder() const { return "starry"; }
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }

    // A view in a pop-up parent of that size; bLayout false: created as the frame creates a new one.
    TestStarry& MakeStarry(int cx, int cy, bool bLayout = true)
    {
        auto parent = std::make_unique<CWnd>();
        EXPECT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        auto view = std::make_unique<TestStarry>();
        TestStarry& v = *view;
        v.SetCenterManager(center);
        v.SetLayoutFlag(bLayout);
        EXPECT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), parent.get(), 1));
        pt::Pump();
        views.push_back(&v);
        owned.push_back(std::unique_ptr<CWnd>(view.release()));
        windows.push_back(owned.back().get());
        windows.push_back(parent.get());
        owned.push_back(std::move(parent));
        return v;
    }
    CMerch* M(int iMarketId, const wchar_t* pszCode) { return center->GetMerchManager()->FindMerch(pszCode, iMarketId); }
    // The first n stocks of 沪深A股.
    std::vector<CMerch*> Stocks(size_t n)
    {
        std::vector<CMerch*> v;
        const CBlockLikeMarket* p = CBlockConfig::Instance()->FindBlock(2000);
        for (int i = 0; p && i < int(p->m_blockInfo.m_aSubMerchs.GetSize()) && v.size() < n; ++i)
            v.push_back(p->m_blockInfo.m_aSubMerchs[i]);
        return v;
    }
    static T_Block BlockOf(const std::vector<CMerch*>& aMerchs, const CString& StrName = L"测试")
    {
        T_Block b;
        b.m_StrName = StrName;
        for (CMerch* m : aMerchs)
            b.m_aMerchs.Add(m);
        return b;
    }
    // Asks the market for the realtime prices of every merchandise at once and lets them arrive.
    void PriceAll(const std::vector<CMerch*>& aMerchs)
    {
        CMmiReqRealtimePrice Req;
        for (size_t i = 0; i < aMerchs.size(); ++i)
            AddRequestMerch(Req, aMerchs[i]->GetKey());
        center->RequestData(Req);
        Settle();
    }

    int64_t startTime = kMonday1030;
    size_t synthetic = 0;  // merchandise the market makes up besides its own
    CAbsCenterManager* center = nullptr;
    std::vector<std::unique_ptr<CWnd>> owned;
    std::vector<CWnd*> windows;
    std::vector<CIoViewBase*> views;
};

}  // namespace starrytest
