// The phase sort: ranks merchandise over a period of days (change, turnover, five-day
// volume change, amplitude, prices, volume, amount, share of the market's amount), computed
// on a worker thread per calculation. The view owns the parameter block, hears of the
// calculation by posted messages from the message base on (base started, base + 1 the
// merchandise begun, base + 2 ended with the status) and answers base + 3, sent, by filling
// in missing circulating shares and market amount of the request record in lParam.
#pragma once

#include "afx.h"
#include "commonlib/GmtTime.h"
#include "quotemodel/RealtimePrice.h"

#include <atomic>

class CMerch;
class IKLineDataSource;

struct T_PhaseSortCalcRequestData {
    CMerch* m_pMerch = nullptr;
    float m_fCircStock = 0;    // circulating shares; 0 when the view has none
    float m_fMarketAmount = 0; // amount of the market over the period; 0 when the view has none
    CRealtimePrice m_RealtimePrice;
};

struct T_PhaseSortCalcReslt {
    float m_fPreClose = 0;
    float m_fHigh = 0;
    float m_fLow = 0;
    float m_fClose = 0;
    float m_fVolume = 0;
    float m_fAmount = 0;
    float m_fVolumeChange5 = 0;  // last five bars' volume against the five ending at the first
    float m_fMarketRate = 0;     // amount / market amount
    float m_fTradeRate = 0;      // turnover: volume / circulating shares
};

struct T_PhaseSortCalcParam {
    enum { kStatusRunning = 0, kStatusDone = 1, kStatusStopped = 2, kStatusFailed = 3 };

    T_PhaseSortCalcParam() = default;
    T_PhaseSortCalcParam(const T_PhaseSortCalcParam&) = delete;
    T_PhaseSortCalcParam& operator=(const T_PhaseSortCalcParam&) = delete;

    // The results and what they describe (merchandise, status, period, weighting).
    void CopyFrom(const T_PhaseSortCalcParam& Src);

    HWND m_hWnd = nullptr;
    int m_iMsgBase = 0;
    std::atomic<BYTE> m_bStop{1};
    std::atomic<BYTE> m_bCloseWhenDone{1};
    std::atomic<HANDLE> m_hThread{nullptr};  // the worker's thread, owned by the block
    CGmtTime m_TimeBegin;
    CGmtTime m_TimeEnd;
    int m_iWeight = 0;     // non-zero: rights-adjusted bars
    int m_iAskWindow = 1;  // non-zero: ask the window for missing base values
    IKLineDataSource* m_pDataSource = nullptr;
    CArray<CMerch*, CMerch*> m_aMerchs;
    CArray<T_PhaseSortCalcRequestData, const T_PhaseSortCalcRequestData&> m_aRequestData;
    CArray<T_PhaseSortCalcReslt, const T_PhaseSortCalcReslt&> m_aResults;
    std::atomic<int> m_iStatus{kStatusDone};
};

// 1 when the calculation started (or finished at once, for no merchandise); 0 when refused
// (no block, no data source, an end before the begin, no thread).
int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam);
// Asks the worker to stop and waits for it, answering sent messages meanwhile.
void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam);
void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam);
UINT AFX_CDECL PhaseSortCalcThreadProc(LPVOID pParam);
