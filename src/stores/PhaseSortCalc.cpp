#include "stores/PhaseSortCalc.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "stores/KLineDataSource.h"

#include <algorithm>
#include <vector>

void T_PhaseSortCalcParam::CopyFrom(const T_PhaseSortCalcParam& Src)
{
    m_aResults.Copy(Src.m_aResults);
    m_aMerchs.Copy(Src.m_aMerchs);
    m_iStatus = Src.m_iStatus.load();
    m_TimeBegin = Src.m_TimeBegin;
    m_TimeEnd = Src.m_TimeEnd;
    m_iWeight = Src.m_iWeight;
}

namespace {

void PostToWindow(HWND hWnd, UINT uMsg, T_PhaseSortCalcParam* pParam, LPARAM lParam)
{
    if (hWnd)
        ::PostMessageW(hWnd, uMsg, reinterpret_cast<WPARAM>(pParam), lParam);
}

// The last bar takes today's figures while the period reaches today.
void MergeRealtime(CKLineArray& aKLines, const CRealtimePrice& Price, const CGmtTime& EndDay)
{
    // An empty record (no price from the view) carries nothing to merge.
    if (aKLines.IsEmpty() || Price.m_TimeCurrent.GetTime().GetTime() <= 0 || Price.m_fPriceNew <= 0)
        return;
    CGmtTime PriceDay = Price.m_TimeCurrent.GetTime();
    SaveDay(PriceDay);
    if (PriceDay > EndDay)
        return;
    CKLine& Last = aKLines[aKLines.GetSize() - 1];
    Last.m_fPriceClose = Price.m_fPriceNew;
    Last.m_fPriceAvg = Price.m_fPriceAvg;
    Last.m_fPriceHigh = std::max(Last.m_fPriceHigh, Price.m_fPriceHigh);
    Last.m_fPriceLow = std::min(Last.m_fPriceLow, Price.m_fPriceLow);
    Last.m_fVolume = Price.m_fVolumeTotal;
    Last.m_fAmount = Price.m_fAmountTotal;
    Last.m_fHold = Price.m_fHoldTotal;
}

void ComputeBars(const CKLineArray& aKLines, int k, T_PhaseSortCalcReslt& Result)
{
    const int iCount = int(aKLines.GetSize());
    Result.m_fHigh = aKLines[k].m_fPriceHigh;
    Result.m_fLow = aKLines[k].m_fPriceLow;
    Result.m_fVolume = aKLines[k].m_fVolume;
    Result.m_fAmount = aKLines[k].m_fAmount;
    for (int i = k + 1; i < iCount; ++i) {
        const CKLine& Bar = aKLines[i];
        Result.m_fVolume += Bar.m_fVolume;
        Result.m_fAmount += Bar.m_fAmount;
        Result.m_fHigh = std::max(Result.m_fHigh, Bar.m_fPriceHigh);
        Result.m_fLow = std::min(Result.m_fLow, Bar.m_fPriceLow);
    }
    Result.m_fPreClose = k > 0 ? aKLines[k - 1].m_fPriceClose : aKLines[k].m_fPriceOpen;
    Result.m_fClose = aKLines[iCount - 1].m_fPriceClose;

    float fRecent = 0;
    for (int i = std::max(iCount - 5, 0); i < iCount; ++i)
        fRecent += aKLines[i].m_fVolume;
    float fBase = 0;
    for (int i = std::max(k - 4, 0), n = 0; i < iCount && n < 5; ++i, ++n)
        fBase += aKLines[i].m_fVolume;
    if (fBase > 1.0f)
        Result.m_fVolumeChange5 = (fRecent - fBase) / fBase;
}

}  // namespace

int StartPhaseSortCalc(T_PhaseSortCalcParam* pParam)
{
    if (!pParam)
        return 0;
    pParam->m_iStatus = T_PhaseSortCalcParam::kStatusRunning;
    if (!pParam->m_pDataSource || pParam->m_TimeEnd < pParam->m_TimeBegin)
        return 0;
    pParam->m_aResults.SetSize(pParam->m_aMerchs.GetSize());
    if (pParam->m_aMerchs.IsEmpty()) {
        pParam->m_iStatus = T_PhaseSortCalcParam::kStatusDone;
        PostToWindow(pParam->m_hWnd, UINT(pParam->m_iMsgBase), pParam, 0);
        PostToWindow(pParam->m_hWnd, UINT(pParam->m_iMsgBase + 2), pParam, 1);
        return 1;
    }
    pParam->m_hThread = nullptr;
    pParam->m_bStop = 0;
    CWinThread* pThread = AfxBeginThread(PhaseSortCalcThreadProc, pParam, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread)
        return 0;
    HANDLE hDup = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hDup, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
        // A suspended thread cannot be taken back: it ends at once without a result.
        pParam->m_bStop = 1;
        pThread->ResumeThread();
        return 0;
    }
    pParam->m_hThread = hDup;
    pThread->ResumeThread();
    ::Sleep(0);
    return 1;
}

void ClosePhaseSortCalcHandle(T_PhaseSortCalcParam* pParam)
{
    if (!pParam)
        return;
    if (HANDLE h = pParam->m_hThread.exchange(nullptr))
        ::CloseHandle(h);
}

void StopPhaseSortCalc(T_PhaseSortCalcParam* pParam)
{
    if (!pParam)
        return;
    const BYTE bClose = pParam->m_bCloseWhenDone;
    pParam->m_bCloseWhenDone = 0;  // the handle stays for the wait below
    pParam->m_bStop = 1;
    if (HANDLE h = pParam->m_hThread.exchange(nullptr)) {
        for (;;) {
            const DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE);
            if (r != WAIT_OBJECT_0 + 1)
                break;
            // A pending base + 3 is answered so that the worker can see the stop.
            MSG msg;
            ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
        ::CloseHandle(h);
    }
    pParam->m_bCloseWhenDone = bClose;
}

UINT AFX_CDECL PhaseSortCalcThreadProc(LPVOID pVoid)
{
    auto* pParam = static_cast<T_PhaseSortCalcParam*>(pVoid);
    if (!pParam)
        return 0;
    const HWND hWnd = pParam->m_hWnd;
    const int iMsgBase = pParam->m_iMsgBase;
    int iStatus = T_PhaseSortCalcParam::kStatusFailed;
    {
        try {
            IKLineDataSource* pSource = pParam->m_pDataSource;
            if (!pSource)
                throw 0;
            CGmtTime BeginDay = pParam->m_TimeBegin;
            SaveDay(BeginDay);
            const CGmtTime End = pParam->m_TimeEnd;
            CGmtTime EndDay = End;
            SaveDay(EndDay);
            const bool bWeight = pParam->m_iWeight != 0;
            const bool bAsk = pParam->m_iAskWindow != 0;
            CArray<CMerch*, CMerch*> aMerchs;
            aMerchs.Copy(pParam->m_aMerchs);
            CArray<T_PhaseSortCalcRequestData, const T_PhaseSortCalcRequestData&> aRequests;
            aRequests.Copy(pParam->m_aRequestData);
            std::vector<T_PhaseSortCalcReslt> aResults(size_t(aMerchs.GetSize()));

            PostToWindow(hWnd, UINT(iMsgBase), pParam, 0);
            const int n = int((EndDay.GetTime() - BeginDay.GetTime()) / 86400) + 5;
            int iReached = 0;
            bool bLeft = false;
            for (int i = 0; i < int(aMerchs.GetSize()) && !pParam->m_bStop; ++i) {
                iReached = i + 1;
                CMerch* pMerch = aMerchs[i];
                if (!pMerch)
                    continue;
                PostToWindow(hWnd, UINT(iMsgBase + 1), pParam, i);
                T_PhaseSortCalcRequestData Request;
                if (i < aRequests.GetSize())
                    Request = aRequests[i];
                else
                    Request.m_pMerch = pMerch;

                // Only the bars of the range and the five before it are read: the rights
                // adjustment works on them alone, so the whole stored series is not needed.
                CKLineArray aKLines;
                aKLines.SetSize(0, n);
                pSource->ReadKLines(pMerch->GetMarketId(), pMerch->GetCode(), 1, 2, End, -n, aKLines);
                MergeRealtime(aKLines, Request.m_RealtimePrice, EndDay);
                if (bWeight && !aKLines.IsEmpty()) {
                    CKLineArray aWeighted;
                    if (CMerchKLineNode::WeightKLine(pMerch, aKLines, pMerch->m_aWeightDatas, EKTBDay, true, aWeighted))
                        aKLines.Copy(aWeighted);
                }
                const int k = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aKLines, BeginDay);
                if (k < 0)
                    continue;
                T_PhaseSortCalcReslt& Result = aResults[size_t(i)];
                ComputeBars(aKLines, k, Result);
                if (pParam->m_bStop) {
                    bLeft = true;
                    break;
                }
                if (bAsk && (Request.m_fCircStock == 0 || Request.m_fMarketAmount == 0)) {
                    DWORD_PTR dwResult = 0;
                    if (!hWnd || !::SendMessageTimeoutW(hWnd, UINT(iMsgBase + 3), reinterpret_cast<WPARAM>(pParam),
                                                        reinterpret_cast<LPARAM>(&Request), SMTO_ABORTIFHUNG, 1500,
                                                        &dwResult)) {
                        bLeft = true;
                        break;
                    }
                }
                // Bars carry shares, so the turnover is their volume over the circulating shares.
                if (Request.m_fCircStock > 1.0f)
                    Result.m_fTradeRate = Result.m_fVolume / Request.m_fCircStock;
                if (Request.m_fMarketAmount != 0)
                    Result.m_fMarketRate = Result.m_fAmount / Request.m_fMarketAmount;
            }
            for (size_t i = 0; i < aResults.size() && INT_PTR(i) < pParam->m_aResults.GetSize(); ++i)
                pParam->m_aResults[INT_PTR(i)] = aResults[i];
            const bool bAll = !bLeft && iReached == int(aMerchs.GetSize());
            iStatus = bAll ? T_PhaseSortCalcParam::kStatusDone : T_PhaseSortCalcParam::kStatusStopped;
        } catch (...) {
            iStatus = T_PhaseSortCalcParam::kStatusFailed;
        }
    }
    pParam->m_iStatus = iStatus;
    if (pParam->m_bCloseWhenDone)
        ClosePhaseSortCalcHandle(pParam);
    PostToWindow(hWnd, UINT(iMsgBase + 2), pParam, iStatus);
    return 0;
}
