/*
 * Feeds the signal service from the quote data: once a second a timer on an unshown window passes
 * on current prices, and each watched future is seeded with past minute bars. m_mapSeeds tracks
 * the seeding by code: no entry means not asked yet, a tick count means waiting for the answer, 0
 * means seeded. SeedWatched sends the requests and OnVDataMerchKLineUpdate takes the answers.
 * Sample calls SeedWatched on its passes, so new or unanswered codes are picked up.
 */
#include "alarm/FutureIndexQuoteFeed.h"

#include "alarm/FutureIndexAlarmCenter.h"
#include "alarm/FutureIndexSignalService.h"
#include "centerhub/AbsCenterManager.h"
#include "dialog/alarm/DlgFiAlarm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <algorithm>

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

CFutureIndexQuoteFeed::~CFutureIndexQuoteFeed() { Stop(); }

bool CFutureIndexQuoteFeed::Start()
{
    if (!::IsWindow(m_hWnd) && !CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), nullptr, 0))
        return false;
    // Start may be called again: the same timer id replaces the running timer, m_bListening
    // prevents a second registration, and clearing the seeds asks for the bars anew.
    SetTimer(kFiFeedTimer, 1000, nullptr);
    if (m_pCenter && !m_bListening) {
        m_pCenter->AddViewListner(this);
        m_bListening = true;
    }
    m_mapSeeds.clear();
    SeedWatched();
    return true;
}

void CFutureIndexQuoteFeed::Stop()
{
    // Start sets this only after checking m_pCenter, so the pointer needs no test here.
    if (m_bListening) {
        m_pCenter->DelViewListner(this);
        m_bListening = false;
    }
    m_mapSeeds.clear();
    if (::IsWindow(m_hWnd)) {
        KillTimer(kFiFeedTimer);
        DestroyWindow();
    }
}

void CFutureIndexQuoteFeed::SeedWatched()
{
    CMerchManager* pMerchs = m_pCenter ? m_pCenter->GetMerchManager() : nullptr;
    if (!pMerchs || !m_pService)
        return;
    const std::vector<CString> aCodes = m_pService->GetWatchedCodes();
    // A future that leaves the list is asked for again when it comes back.
    for (auto it = m_mapSeeds.begin(); it != m_mapSeeds.end();)
        it = std::find(aCodes.begin(), aCodes.end(), it->first) == aCodes.end() ? m_mapSeeds.erase(it) : std::next(it);
    const DWORD dwNow = ::GetTickCount();
    for (const CString& StrCode : aCodes) {
        auto it = m_mapSeeds.find(StrCode);
        // Unsigned subtraction keeps the wait right when the tick count wraps: asked at 0xFFFFFF00
        // and now 0x100 gives 0x200, or 512 ms.
        if (it != m_mapSeeds.end() && (it->second == 0 || dwNow - it->second < kSeedRetryMs))
            continue;
        CMerch* pMerch = pMerchs->FindMerch(StrCode, CFutureIndexAlarmCenter::kFutureMarketId);
        if (!pMerch)
            continue;
        CMmiReqMerchKLine Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        Req.m_eKLineTypeBase = EKTBMinute;
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = m_pCenter->GetServerTime();
        Req.m_iFrontCount = kSeedMinutes;
        Req.m_byteKeepUpdate = 0;
        // Written before the request, because an answer for a code with no waiting entry is
        // dropped. A tick count of 0 becomes 1, as 0 would read as seeded.
        m_mapSeeds[StrCode] = dwNow ? dwNow : 1;
        m_pCenter->RequestData(Req);
    }
}

void CFutureIndexQuoteFeed::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    if (!pMerch || !m_pService || dwKLineTypeBase != DWORD(EKTBMinute) ||
        pMerch->GetMarketId() != CFutureIndexAlarmCenter::kFutureMarketId)
        return;
    auto it = m_mapSeeds.find(pMerch->GetCode());
    if (it == m_mapSeeds.end() || it->second == 0)
        return;
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
    // An empty answer leaves the entry waiting, so SeedWatched asks again after kSeedRetryMs.
    if (!pNode || pNode->m_KLines.GetSize() == 0)
        return;
    std::vector<T_SignalBar> aMinutes;
    aMinutes.reserve(size_t(pNode->m_KLines.GetSize()));
    for (INT_PTR i = 0; i < pNode->m_KLines.GetSize(); ++i) {
        const CKLine& k = pNode->m_KLines[i];
        T_SignalBar b;
        b.m_tStart = k.m_TimeCurrent.GetTime();
        b.m_fOpen = k.m_fPriceOpen;
        b.m_fHigh = k.m_fPriceHigh;
        b.m_fLow = k.m_fPriceLow;
        b.m_fClose = k.m_fPriceClose;
        b.m_fVolume = k.m_fVolume;
        aMinutes.push_back(b);
    }
    m_pService->SeedMinuteBars(pMerch->GetMarketId(), pMerch->GetCode(), std::move(aMinutes),
                               m_pCenter->GetServerTime().GetTime());
    // Later updates for this code are ignored until it leaves the watch list or Start or Stop
    // clears the map.
    it->second = 0;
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
    SeedWatched();
    const __time64_t tNow = m_pCenter->GetServerTime().GetTime();
    CMmiReqRealtimePrice Req;
    for (const wchar_t* pszCode : CDlgFiAlarm::kFutureCodes) {
        CMerch* pMerch = pMerchs->FindMerch(pszCode, CFutureIndexAlarmCenter::kFutureMarketId);
        if (!pMerch)
            continue;
        // The first future found fills the request's own fields and the rest go to m_aMerchMore,
        // so one request covers them all.
        if (Req.m_StrMerchCode.IsEmpty()) {
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
        } else
            Req.m_aMerchMore.Add(pMerch->GetKey());
        // Passes on the price held now; the request below can only serve a later pass. A future
        // without a price is skipped but still requested.
        if (const CRealtimePrice* p = pMerch->m_pRealtimePrice)
            m_pService->PushQuote(pMerch->GetMarketId(), pMerch->GetCode(), tNow, p->m_fPriceNew, p->m_fVolumeTotal);
    }
    // Comes after the quotes with the same tNow, and runs even when no quote was pushed.
    m_pService->PushClock(tNow);
    if (!Req.m_StrMerchCode.IsEmpty())
        m_pCenter->RequestData(Req);
}
