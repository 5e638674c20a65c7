// An intraday view under test: its state set by hand, trading days built by hand, and
// merchandise of a market of a chosen report type.
#pragma once

#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "tick_test_support.h"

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

    ~CTestTrendView() override
    {
        for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
            delete m_MerchParamArray[i];
        m_MerchParamArray.RemoveAll();
    }
    // A record of the merchandise on a trading day (entry 0 the main one).
    T_MerchNodeUserData* AddRecord(CMerch* pMerch, const CMarketIOCTimeInfo& Day)
    {
        auto* p = new T_MerchNodeUserData(pMerch, m_MerchParamArray.GetSize() == 0);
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

protected:
    BOOL GetCurSessionTime(CGmtTime& Open, CGmtTime& Close) override
    {
        Open = SessionOpen, Close = SessionClose;
        return bHasSession ? TRUE : FALSE;
    }
};

}  // namespace trendtest
