// The intraday view under test: its state and trading days set by hand on merchandise of a
// market of a chosen report type, or (TrendSubTest) a window over the embedded market with the
// main record of a merchandise on its recent trading day; the toasts it would show.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "tick_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace trendtest {

using ticktest::At;
using ticktest::MakeDay;

inline CMarketIOCTimeInfo StockDay(int yyyymmdd)
{
    return MakeDay(yyyymmdd, {{930, 1130}, {1300, 1500}});
}

// A merchandise of its own market (one market per report type), with a realtime record.
inline CMerch* MakeMerch(E_ReportType eType, const wchar_t* pszName = L"测试股份", int iDec = 2)
{
    static CBreed s_Breed(0, L"测试");
    static std::map<int, std::unique_ptr<CMarket>> s_mapMarkets;
    static std::vector<std::unique_ptr<CMerch>> s_aMerchs;
    std::unique_ptr<CMarket>& pMarket = s_mapMarkets[int(eType)];
    if (!pMarket) {
        CMarketInfo Info;
        Info.m_iMarketId = 900 + int(eType);
        Info.m_eMarketReportType = eType;
        Info.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 210));   // 09:30-11:30
        Info.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 420));  // 13:00-15:00
        pMarket = std::make_unique<CMarket>(s_Breed, Info);
    }
    CMerchInfo Info;
    Info.m_iMarketId = pMarket->GetMarketId();
    Info.m_StrMerchCode = L"000001";
    Info.m_StrMerchCnName = pszName;
    Info.m_iSaveDec = iDec;
    s_aMerchs.push_back(std::make_unique<CMerch>(*pMarket, Info));
    CMerch* p = s_aMerchs.back().get();
    p->GetOrCreateRealtimePrice();
    return p;
}

// A button row of the given sub-chart kinds (command 3000 + kind), button iCur selected.
inline void SetTrendButtons(CIoViewTrend& View, const std::vector<int>& aKinds, int iCur)
{
    View.m_aTrendBtn.clear();
    for (int iKind : aKinds) {
        View.m_aTrendBtn.emplace_back();
        View.m_aTrendBtn.back().m_iKind = iKind;
        View.m_aTrendBtn.back().m_nID = UINT(3000 + iKind);
    }
    View.m_iCurTrendBtn = iCur;
}

class CTestTrendView : public CIoViewTrend {
public:
    using CIoViewTrend::m_aTrendMultiDayIOCTimes;
    using CIoViewTrend::m_bTimePeriod;
    using CIoViewTrend::m_iTrendDayCount;
    using CIoViewTrend::m_MerchParamArray;

    std::vector<CString> aToasts;

    ~CTestTrendView() override
    {
        // Records made by hand and still held go here; the chart frees the others.
        for (T_MerchNodeUserData* p : aHandMade)
            for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i)
                if (m_MerchParamArray[i] == p) {
                    m_MerchParamArray.RemoveAt(i);
                    delete p;
                }
    }
    void ShowTrendToast(const CString& StrText) override { aToasts.push_back(StrText); }
    T_MerchNodeUserData* Main() const { return GetMainData(); }
    // A record of the merchandise on a trading day (entry 0 the main one).
    T_MerchNodeUserData* AddRecord(CMerch* pMerch, const CMarketIOCTimeInfo& Day)
    {
        auto* p = new T_MerchNodeUserData(pMerch, m_MerchParamArray.GetSize() == 0);
        aHandMade.push_back(p);
        p->m_TrendTradingDayInfo.m_bInit = true;
        p->m_TrendTradingDayInfo.m_pMerch = pMerch;
        p->m_TrendTradingDayInfo.m_MarketIOCTime = Day;
        m_MerchParamArray.Add(p);
        return p;
    }
    void SetDays(std::initializer_list<CMarketIOCTimeInfo> aNewestFirst)
    {
        m_aTrendMultiDayIOCTimes.RemoveAll();
        for (const CMarketIOCTimeInfo& d : aNewestFirst)
            m_aTrendMultiDayIOCTimes.Add(d);
    }

    CGmtTime SessionOpen, SessionClose;
    bool bHasSession = false;

private:
    std::vector<T_MerchNodeUserData*> aHandMade;

protected:
    // The session set by hand, else the view's own (from the server time).
    BOOL GetCurSessionTime(CGmtTime& Open, CGmtTime& Close) override
    {
        if (!bHasSession)
            return CIoViewTrend::GetCurSessionTime(Open, Close);
        Open = SessionOpen, Close = SessionClose;
        return TRUE;
    }
};

}  // namespace trendtest

namespace trendsub {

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
        if (center)
            center->Release();
    }
    CMerch* Find(int iMarket, const wchar_t* pszCode = nullptr)
    {
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarket);
        if (!pMarket || pMarket->m_MerchsPtr.GetSize() == 0)
            return nullptr;
        for (INT_PTR i = 0; pszCode && i < pMarket->m_MerchsPtr.GetSize(); ++i)
            if (pMarket->m_MerchsPtr[i]->GetCode() == pszCode)
                return pMarket->m_MerchsPtr[i];
        return pszCode ? nullptr : pMarket->m_MerchsPtr[0];
    }
    // The merchandise shown: its main record on the recent trading day and its button row.
    void Show(CMerch* pMerch)
    {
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
        view.CreateTrendBtns();
    }
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 40; ++i) {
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
    CWnd parent;
    trendtest::CTestTrendView view;
};

}  // namespace trendsub
