#include "alarm/FutureIndexQuoteFeed.h"

#include "alarm/FutureIndexAlarmCenter.h"
#include "alarm/FutureIndexSignalService.h"
#include "centerhub/AbsCenterManager.h"
#include "dialog/alarm/DlgFiAlarm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

namespace {
constexpr UINT_PTR kFiFeedTimer = 1;
}

BEGIN_MESSAGE_MAP(CFutureIndexQuoteFeed, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CFutureIndexQuoteFeed::CFutureIndexQuoteFeed(CFutureIndexSignalService* pService, CAbsCenterManager* pCenter)
    : m_pService(pService), m_pCenter(pCenter)
{
}

bool CFutureIndexQuoteFeed::Start()
{
    if (!::IsWindow(m_hWnd) && !CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), nullptr, 0))
        return false;
    SetTimer(kFiFeedTimer, 1000, nullptr);
    return true;
}

void CFutureIndexQuoteFeed::Stop()
{
    if (::IsWindow(m_hWnd)) {
        KillTimer(kFiFeedTimer);
        DestroyWindow();
    }
}

void CFutureIndexQuoteFeed::OnTimer(UINT_PTR nId)
{
    if (nId == kFiFeedTimer)
        Sample();
    else
        CWnd::OnTimer(nId);
}

void CFutureIndexQuoteFeed::Sample()
{
    CMerchManager* pMerchs = m_pCenter ? m_pCenter->GetMerchManager() : nullptr;
    if (!pMerchs || !m_pService)
        return;
    const __time64_t tNow = m_pCenter->GetServerTime().GetTime();
    CMmiReqRealtimePrice Req;
    for (const wchar_t* pszCode : CDlgFiAlarm::kFutureCodes) {
        CMerch* pMerch = pMerchs->FindMerch(pszCode, CFutureIndexAlarmCenter::kFutureMarketId);
        if (!pMerch)
            continue;
        if (Req.m_StrMerchCode.IsEmpty()) {
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
        } else
            Req.m_aMerchMore.Add(pMerch->GetKey());
        if (const CRealtimePrice* p = pMerch->m_pRealtimePrice)
            m_pService->PushQuote(pMerch->GetMarketId(), pMerch->GetCode(), tNow, p->m_fPriceNew, p->m_fVolumeTotal);
    }
    m_pService->PushClock(tNow);
    if (!Req.m_StrMerchCode.IsEmpty())
        m_pCenter->RequestData(Req);
}
