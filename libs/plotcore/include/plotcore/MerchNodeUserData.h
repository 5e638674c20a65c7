// A chart's record of one merchandise: its bars, the node sequence shown, its indicator
// parameter sets, and the trading-day information of intraday charts.
#pragma once

#include "afx.h"
#include "plotcore/IndexNodeList.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/QuoteTypes.h"

#include <vector>

class CMerch;
class CChartCurve;
struct T_IndexParam;  // indicalc's indicator parameter set

// Told when indicator parameter sets come and go.
class T_IndexParamNodify {
public:
    virtual ~T_IndexParamNodify() = default;
    virtual void OnIndexParamAdded(T_IndexParam* pParam) {}
    virtual void OnIndexParamRemoved(T_IndexParam* pParam) {}
};

// The previous reference price and open interest of an intraday chart's trading day.
class CTrendTradingDayInfo {
public:
    void Set(CMerch* pMerch, const CMarketIOCTimeInfo& info);
    // Takes the reference price / previous open interest from the merchandise's realtime
    // price; false when there is none.
    bool RecalcPrice(CMerch& merch);
    bool RecalcHold(CMerch& merch);
    float GetPrevReferPrice() const { return m_fPricePrevClose; }
    float GetPrevHold() const { return m_fHoldPrev; }
    const CMarketIOCTimeInfo& GetTimeInfo() const { return m_MarketIOCTime; }
    bool m_bInit = false;
    CMerch* m_pMerch = nullptr;
    CMarketIOCTimeInfo m_MarketIOCTime;
    float m_fPricePrevClose = 0;
    float m_fHoldPrev = 0;
};

// The name of a cycle as charts show it ("日线", "5分钟", "15日线"); user cycles (6 minutes,
// 7 days) name their count, or no count when it is 0.
CString TimeInterval2String(E_NodeTimeInterval eInterval, int iUserMinutes, int iUserDays);

class T_MerchNodeUserData {
public:
    explicit T_MerchNodeUserData(CMerch* pMerch = nullptr, bool bMainMerch = true);
    ~T_MerchNodeUserData();
    T_MerchNodeUserData(const T_MerchNodeUserData&) = delete;
    T_MerchNodeUserData& operator=(const T_MerchNodeUserData&) = delete;

    // Puts bars [iFirst, iLast) of m_aKLinesFull into m_pKLinesShow; non-zero on success
    // (a range inside the bars and a sequence to fill).
    int UpdateShowData(int iFirst, int iLast);

    void AddIndexParam(T_IndexParamNodify* pNotify, T_IndexParam* pParam);
    bool RemoveIndexParam(T_IndexParamNodify* pNotify, T_IndexParam* pParam);
    int GetIndexParamNum() const { return int(m_aIndexs.size()); }
    T_IndexParam* GetIndexParam(int i) const { return i >= 0 && i < int(m_aIndexs.size()) ? m_aIndexs[size_t(i)] : nullptr; }

    CMerch* m_pMerchNode;
    bool m_bMainMerch;
    bool m_bNeedInit = false;                     // set when the chart (re)starts the record
    CArray<CTick, const CTick&> m_aTicksCompare;  // the ticks of a tick chart
    CArray<CKLine, const CKLine&> m_aKLinesFull;  // every bar of the chart's cycle
    // K-line charts: the merchandise's server bars the cycle is made of, as received
    // (not adjusted for ex-rights), and the cycle those bars are of.
    CArray<CKLine, const CKLine&> m_aKLinesCompare;
    E_NodeTimeInterval m_eTimeIntervalCompare = ENTIDay;
    // Intraday charts: the minute bars copied from the shown range; m_aKLinesFull then holds
    // one bar per grid minute, and these flags run parallel to it (1: filler before the
    // first trade, 0x10: last bar of a day followed by a later one).
    CArray<CKLine, const CKLine&> m_aSourceKLines;
    CArray<uint32_t, uint32_t> m_aTrendKLineFlags;
    CNodeSequence* m_pKLinesShow = nullptr;       // not owned (the view's CreateNodes)
    E_NodeTimeInterval m_eTimeIntervalFull = ENTIDay;  // the chart's cycle
    E_KLineTypeBase m_eKLineTypeBaseUse = EKTBDay;     // the bars requested for it
    int m_iTimeUserMultipleMinutes = 0;           // a user minute cycle's minutes
    int m_iTimeUserMultipleDays = 0;              // a user day cycle's days
    int m_iShowPosInFullList = 0;
    int m_iShowCountInFullList = 0;
    CTrendTradingDayInfo m_TrendTradingDayInfo;

private:
    std::vector<T_IndexParam*> m_aIndexs;  // not owned
};
