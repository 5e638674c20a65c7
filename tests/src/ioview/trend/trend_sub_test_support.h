// An intraday view under test over the embedded market: regions of its own when the view
// makes none yet, a volume sub-chart, the main record of a merchandise on its recent trading
// day, and the toasts it would show.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "tick_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace trendsub {

// Puts a real intraday chart window on a center manager with a manual clock, so tests can read its
// records, buttons and toasts. SetUp makes the center, the parent window and the view, and
// attaches the center before it checks the regions. A test then calls Show to put a merchandise on
// the chart, Settle to let worker and message queue run, and Captions to read the button row. The
// view adds regions when its base made none, and keeps toast texts in a list. TearDown destroys
// the windows and detaches the center before releasing it.
class CTestTrendView : public CIoViewTrend {
public:
    std::vector<CString> aToasts;
    CChartRegionViewParam Param{this};

    void CreateRegion() override
    {
        CIoViewTrend::CreateRegion();
        // A main region from the base means the base has its own layout, so none is added here.
        if (m_pRegionMain)
            return;
        auto make = [this](CChartRegion*& pMember, const wchar_t* pszTitle, uint32_t uiStyle) {
            pMember = new CChartRegion(&Param, this, pszTitle, uiStyle, nullptr, false);
            pMember->SetFace(this);
            pMember->SetRegionData(this);
        };
        // The main region comes first because the x axis and the right y axis take it as their
        // data source.
        make(m_pRegionMain, L"main", 0x8071);
        make(m_pRegionXAxis, L"x", 0x20082);
        m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);
        make(m_pRegionSubAnchor, L"split", 0x8);
        make(m_pRegionRightY, L"y", 0x10004);
        // The price axis is linked both ways: the main region knows its dependent, and the axis
        // reads from the main region.
        m_pRegionMain->AddYDependentRegion(m_pRegionRightY);
        m_pRegionRightY->SetDataSourceRegion(m_pRegionMain);
    }
    void ShowTrendToast(const CString& StrText) override { aToasts.push_back(StrText); }
    T_MerchNodeUserData* Main() const { return GetMainData(); }
};

class TrendSubTest : public ::testing::Test {
protected:
    // 14:00 of a trading Monday.
    int64_t iStartTime = ticktest::At(ticktest::kToday, 1400).GetTime();
    void SetUp() override
    {
        center = CreateCenterManager(ticktest::TickCenterConfig("trendsub", iStartTime));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 1000, nullptr,
                                    nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 1000), &parent, 1));
        view.SetCenterManager(center);
        platform::test::Pump();
        ASSERT_NE(view.m_pRegionMain, nullptr);
        if (view.m_SubRegions.GetSize() == 0) {
            ASSERT_TRUE(view.AddSubRegion(0, 0, 0, 0)) << "the volume sub-chart";
        }
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        platform::test::Pump();
        view.SetCenterManager(nullptr);
        // GoogleTest runs TearDown even when SetUp stopped early, so the center may still be null.
        if (center)
            center->Release();
    }
    CMerch* Find(int iMarket, const wchar_t* pszCode = nullptr)
    {
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarket);
        if (!pMarket || pMarket->m_MerchsPtr.GetSize() == 0)
            return nullptr;
        // Without a code the loop is skipped and the market's first merchandise is returned; a
        // code that is not found gives null, not the first one.
        for (INT_PTR i = 0; pszCode && i < pMarket->m_MerchsPtr.GetSize(); ++i)
            if (pMarket->m_MerchsPtr[i]->GetCode() == pszCode)
                return pMarket->m_MerchsPtr[i];
        return pszCode ? nullptr : pMarket->m_MerchsPtr[0];
    }
    // The merchandise shown: its main record on the recent trading day and its button row.
    void Show(CMerch* pMerch)
    {
        // A failed assertion leaves this helper but not the calling test.
        ASSERT_NE(pMerch, nullptr);
        view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        if (!view.Main()) {
            int iReused = 0;
            view.CreateMerchNodeUserData(pMerch, true, &iReused);
        }
        T_MerchNodeUserData* pMain = view.Main();
        ASSERT_NE(pMain, nullptr);
        pMain->m_pMerchNode = pMerch;
        pMain->m_eTimeIntervalFull = ENTIMinute;
        CMarketIOCTimeInfo Day;
        ASSERT_TRUE(pMerch->m_Market.GetRecentTradingDay(center->GetServerTime(), Day, pMerch, 0));
        pMain->m_TrendTradingDayInfo.Set(pMerch, Day);
        pMain->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        // No realtime price was asked for: a reference of its own, so percentages exist.
        if (!(pMain->m_TrendTradingDayInfo.GetPrevReferPrice() > 0))
            pMain->m_TrendTradingDayInfo.m_fPricePrevClose = 10.0f;
        // The buttons are made last, when the record has its merchandise, day and reference price.
        view.CreateTrendBtns();
    }
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 40; ++i) {
            // The worker goes first, so that messages it posted are handled by the pump of the
            // same round.
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
            if (done())
                return true;
        }
        return done();
    }
    std::vector<CString> Captions() const
    {
        std::vector<CString> a;
        for (const T_TrendBtn& b : view.m_aTrendBtn)
            a.push_back(b.m_Btn.GetCaption());
        return a;
    }

    CAbsCenterManager* center = nullptr;
    // Declared before the view, so the view is destructed first.
    CWnd parent;
    CTestTrendView view;
};

}  // namespace trendsub
