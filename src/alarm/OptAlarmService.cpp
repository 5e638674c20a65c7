/*
 * Watches option quotes and reports contracts whose total volume has passed the previous open
 * holding. The feed listens to the center manager and turns each price update of the option market
 * into a quote, which it pushes to the service's queue. A worker thread takes the queue, skips
 * contracts already reported for the same Hong Kong day and hands the rest to the sink in one
 * call. One mutex guards the queue and the stop and busy flags, and quotes are taken only between
 * Start and Stop.
 */
#include "alarm/OptAlarmService.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/GmtTime.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace optAlarmService {

namespace {
constexpr int64_t kMarketZoneSeconds = 8 * 3600;  // Hong Kong, as the record times say

int32_t ClampToInt(double f)
{
    // Written as a negation so that NaN also gives 0.
    if (!(f > 0))
        return 0;
    // The limit is tested before the cast, which could not hold a larger value; 2.6 becomes 3.
    return f >= 2147483647.0 ? 2147483647 : int32_t(std::llround(f));
}
}  // namespace

COptAlarmService::COptAlarmService(Sink fnSink) : m_fnSink(std::move(fnSink)) {}

COptAlarmService::~COptAlarmService()
{
    Stop();
}

void COptAlarmService::Start()
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    if (m_Thread.joinable())
        return;
    m_bStop = false;
    m_Thread = std::thread([this] { Run(); });
}

void COptAlarmService::Stop()
{
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        m_bStop = true;
        m_Queue.clear();
    }
    m_Wake.notify_all();
    // Joined without the lock, because Run needs it to see the stop. The sink must not call Stop:
    // its thread would join itself.
    if (m_Thread.joinable())
        m_Thread.join();
    std::lock_guard<std::mutex> Lock(m_Mutex);
    m_bBusy = false;
    m_Idle.notify_all();
}

bool COptAlarmService::IsRunning() const
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    return m_Thread.joinable() && !m_bStop;
}

void COptAlarmService::PushQuotes(std::vector<T_OptQuote> aQuotes)
{
    if (aQuotes.empty())
        return;
    {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        // Without a worker nothing would empty the queue, so the quotes are dropped.
        if (m_bStop || !m_Thread.joinable())
            return;
        m_Queue.push_back(std::move(aQuotes));
    }
    m_Wake.notify_one();
}

void COptAlarmService::SetScope(long lScope)
{
    std::lock_guard<std::mutex> Lock(m_Mutex);
    m_lScope = lScope;
}

void COptAlarmService::WaitIdle()
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    // A stopped or never started service also counts as idle; otherwise the caller could wait
    // forever.
    m_Idle.wait(Lock, [this] { return (m_Queue.empty() && !m_bBusy) || m_bStop || !m_Thread.joinable(); });
}

bool COptAlarmService::Passes(const T_OptQuote& Quote)
{
    // Strictly greater: with 500 held, a volume of 500 does not pass and 501 does.
    return Quote.m_fVolumeTotal > 0 && Quote.m_fVolumeTotal > Quote.m_fHoldPrev;
}

std::string COptAlarmService::FormatTime(int64_t tUtc)
{
    const int64_t tLocal = tUtc + kMarketZoneSeconds;
    const CGmtTime Time(tLocal);
    char sz[40];
    std::snprintf(sz, sizeof(sz), "%04d-%02d-%02d %02d:%02d:%02d+0800", Time.GetYear(), Time.GetMonth(), Time.GetDay(),
                  Time.GetHour(), Time.GetMinute(), Time.GetSecond());
    return sz;
}

T_OptAlarmContract COptAlarmService::MakeRecord(const T_OptQuote& Quote)
{
    T_OptAlarmContract Record;
    Record.m_iMarketId = Quote.m_iMarketId;
    // Copies at most size - 1 characters, cutting longer codes, and relies on the last byte
    // already being zero.
    std::strncpy(Record.m_szCode, Quote.m_strCode.c_str(), sizeof(Record.m_szCode) - 1);
    const std::string strTime = FormatTime(Quote.m_tTime);
    std::strncpy(Record.m_szTime, strTime.c_str(), sizeof(Record.m_szTime) - 1);
    Record.m_iOpenInterest = ClampToInt(Quote.m_fHoldPrev);
    Record.m_iTotalVolume = ClampToInt(Quote.m_fVolumeTotal);
    Record.m_iVolume = ClampToInt(Quote.m_fVolume);
    return Record;
}

void COptAlarmService::Run()
{
    for (;;) {
        std::deque<std::vector<T_OptQuote>> Rounds;
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            m_bBusy = false;
            m_Idle.notify_all();
            m_Wake.wait(Lock, [this] { return m_bStop || !m_Queue.empty(); });
            if (m_bStop)
                return;
            Rounds.swap(m_Queue);
            // Set under the same lock as the swap, so WaitIdle never sees an empty queue while a
            // round is still being worked on.
            m_bBusy = true;
        }
        // Everything queued meanwhile is one round: one list of records.
        std::vector<T_OptAlarmContract> aRecords;
        for (const std::vector<T_OptQuote>& aQuotes : Rounds)
            for (const T_OptQuote& Quote : aQuotes) {
                if (Quote.m_iMarketId != kOptionMarketId || Quote.m_strCode.empty() || !Passes(Quote))
                    continue;
                // The day changes at 16:00 UTC: second 57599 is day 0, 57600 is day 1.
                const int64_t iDay = (Quote.m_tTime + kMarketZoneSeconds) / 86400;
                // -1 marks a contract not yet reported. The map outlives a Stop and Start, so a
                // restart does not repeat the day's reports.
                int64_t& iFired = m_mapFiredDay.try_emplace({Quote.m_iMarketId, Quote.m_strCode}, -1).first->second;
                if (iFired == iDay)
                    continue;
                iFired = iDay;
                aRecords.push_back(MakeRecord(Quote));
            }
        // The sink runs on the worker thread without the lock; the records live only until it
        // returns.
        if (!aRecords.empty() && m_fnSink)
            m_fnSink(aRecords.data(), int(aRecords.size()));
    }
}

// ---- the feed ----

COptAlarmQuoteFeed::COptAlarmQuoteFeed(COptAlarmService& Service, CAbsCenterManager* pCenter)
    : m_Service(Service), m_pCenter(pCenter)
{
}

COptAlarmQuoteFeed::~COptAlarmQuoteFeed()
{
    Stop();
}

void COptAlarmQuoteFeed::Start()
{
    if (m_bListening || !m_pCenter)
        return;
    m_pCenter->AddViewListner(this);
    m_bListening = true;
    m_pCenter->OnAttendChanged();
}

void COptAlarmQuoteFeed::Stop()
{
    if (!m_bListening)
        return;
    m_bListening = false;
    // Uses the center manager, which must therefore outlive a listening feed.
    m_pCenter->DelViewListner(this);
}

bool COptAlarmQuoteFeed::QuoteOf(CMerch* pMerch, int64_t tNow, T_OptQuote& Out)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return false;
    const CRealtimePrice& Price = *pMerch->m_pRealtimePrice;
    Out.m_iMarketId = pMerch->GetMarketId();
    Out.m_strCode = std::string(CW2A(pMerch->GetCode().GetString(), CP_UTF8));
    // The server time on arrival, not a time from the price record, so it decides the day the
    // report counts for.
    Out.m_tTime = tNow;
    Out.m_fHoldPrev = Price.m_fHoldPrev;
    Out.m_fVolumeTotal = Price.m_fVolumeTotal;
    Out.m_fVolume = Price.m_fVolumeCur;
    return true;
}

void COptAlarmQuoteFeed::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    if (!pMerch || pMerch->GetMarketId() != kOptionMarketId || !m_pCenter)
        return;
    T_OptQuote Quote;
    if (QuoteOf(pMerch, m_pCenter->GetServerTime().GetTime(), Quote))
        m_Service.PushQuotes({Quote});
}

DWORD COptAlarmQuoteFeed::GetNeedPushDataType()
{
    return EDSTPrice;
}

void COptAlarmQuoteFeed::GetSmartAttendArray(CSmartAttendMerchArray& aAttends)
{
    CMerchManager* pMerchs = m_pCenter ? m_pCenter->GetMerchManager() : nullptr;
    CMarket* pMarket = pMerchs ? pMerchs->FindMarket(kOptionMarketId) : nullptr;
    if (!pMarket)
        return;
    for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i)
        if (CMerch* p = pMarket->m_MerchsPtr[i])
            aAttends.Add(CSmartAttendMerch(p, EDSTPrice));
}

}  // namespace optAlarmService
