// A ranking view in a pop-up parent over a center manager of its own (on the manual clock, a
// trading morning), and helpers that answer its ranking requests the way the market does.
#pragma once

#include "ioview/panels/IoViewReportRank.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class RankViewTest : public ::testing::Test {
protected:
    // bCenter: the view asks the center manager; without it nothing is sent, so the test
    // alone fills the view.
    void Start(const char* pszFolder, int cx, int cy, bool bCenter = true, const T_CenterConfig* pConfig = nullptr)
    {
        center = CreateCenterManager(pConfig ? *pConfig : ReportCenterConfig(pszFolder, 5));
        ASSERT_NE(center, nullptr);
        // The view was made before the market's blocks existed: it takes the default block now.
        view.SetBlock(CBlockConfig::GetDefaultMarketlClassBlockPseudoId());
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        if (bCenter)
            view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        platform::test::Pump();
        block = CBlockConfig::Instance()->FindBlock(view.GetBlockId());
        ASSERT_NE(block, nullptr);
        ASSERT_GE(block->m_blockInfo.m_aSubMerchs.GetSize(), 30);
    }

    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        platform::test::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    bool Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 60; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
            if (done())
                return true;
        }
        return done();
    }

    CMerch* Member(int i) const { return block->m_blockInfo.m_aSubMerchs[i]; }

    // A merchandise outside the ranked block.
    CMerch* Outsider() const
    {
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(L"00700", 2002, p);
        return p && !block->IsMerchInBlock(p) ? p : nullptr;
    }

    // The answer to the view's current request, with the given merchandise.
    void Answer(const std::vector<CMerch*>& aMerchs, long lCount = -1)
    {
        const CMmiReqBlockReport& r = view.GetRankRequest();
        CMerchPtrArray a;
        for (CMerch* p : aMerchs)
            a.Add(p);
        view.OnVDataReportInBlockUpdate(r.m_iBlockId, r.m_eMerchReportField, r.m_bDescSort, r.m_iStart,
                                        lCount < 0 ? long(aMerchs.size()) : lCount, a);
    }

    std::vector<CMerch*> Members(int n) const
    {
        std::vector<CMerch*> v;
        for (int i = 0; i < n; ++i)
            v.push_back(Member(i));
        return v;
    }

    // The text height the view lays its rows out by.
    int TextHeight() const { return view.GetTitleRect().Height() - 8; }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewReportRank view;
    CBlockLikeMarket* block = nullptr;
};
