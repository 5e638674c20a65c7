/*
 * Runs the radar on two worker threads that meet at a shared record map. RequestThread asks for
 * prices and ticks in batches, the replies come back through OnRealtimePrice and
 * OnDataRespMerchTimeSales, and Merge joins the two halves and queues a complete record for
 * EvaluateThread. Hits pass through PublishResults into m_mapResults and on to the listeners.
 * Separate mutexes guard settings, records, requests, results and the time base; Merge takes the
 * request and base locks while holding m_dataLock, so the reverse order must not be introduced.
 * Start needs a host with a center, and SetParam stops the workers before replacing settings that
 * affect hits.
 */
#include "alarm/MarketRadarCalc.h"

#include "commonlib/EtcConfig.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/Thread.h"
#include "quotemodel/Merch.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "mmsystem.h"
#include "winfile.h"
#include "winuser.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

constexpr wchar_t kRadarSection[] = L"MarketRadar";
constexpr wchar_t kRangeFileName[] = L"MerchRange.dat";
constexpr int kRadarBatchSize = 18;
// With 40 merchandise, none asked recently, batches of 18, 18 and 4 go out about 5, 8 and 11
// seconds after the start. The call at 14 seconds finds the list empty, which starts the 60 second
// pause before the next full round.
constexpr DWORD kRadarFirstCycleMs = 5000, kRadarBatchMs = 3000, kRadarFullCycleMs = 60000;
// A wait looks at the clock at least this often, so a clock moved by hand is noticed.
constexpr DWORD kRadarRecheckMs = 1000;

}  // namespace

// ---- listeners ---------------------------------------------------------------------------------

CMarketRadarListener::~CMarketRadarListener()
{
    // The pointer is set by AddListener and cleared by RemoveListener or by the engine's
    // destructor, so a listener that outlives the engine does not call into it.
    if (CMarketRadarCalc* pEngine = m_pRadarEngine.load())
        pEngine->RemoveListener(this);
}

CMarketRadarAlarm::~CMarketRadarAlarm() = default;

// Fresh hits alone raise the alarm. PublishResults also sends its maps when they are empty, so the
// emptiness test is what keeps a round of pure repeats silent.
void CMarketRadarAlarm::OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated)
{
    if (mapResults.empty() || iRepeated != 0 || !m_pOwner)
        return;
    if (CMarketRadarHost* pHost = m_pOwner->GetHost())
        pHost->PostAlarm();
}

// ---- the engine ------------------------------------------------------------------------------

CMarketRadarCalc* CMarketRadarCalc::Instance()
{
    static CMarketRadarCalc s_Calc;
    return &s_Calc;
}

CMarketRadarCalc::CMarketRadarCalc() { m_Alarm.m_pOwner = this; }

// The workers are stopped before the listener list is emptied, since they may still be notifying.
// Clearing each back pointer then keeps later listener destructors from calling RemoveListener on
// a destroyed engine.
CMarketRadarCalc::~CMarketRadarCalc()
{
    Stop();
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    for (CMarketRadarListener* p : m_aListeners)
        p->m_pRadarEngine.store(nullptr);
    m_aListeners.clear();
}

void CMarketRadarCalc::SetClock(std::function<DWORD()> fnClock) { m_fnClock = std::move(fnClock); }

DWORD CMarketRadarCalc::ClockNow() const { return m_fnClock ? m_fnClock() : ::timeGetTime(); }

// The empty locked section is deliberate: a worker that has read the clock but not yet begun to
// wait holds m_wakeLock, so taking it once ensures the notification cannot fall into that gap.
void CMarketRadarCalc::WakeWorkers()
{
    { std::lock_guard<std::mutex> lock(m_wakeLock); }
    m_wakeCv.notify_all();
}

CGmtTime CMarketRadarCalc::GetServerNow() const
{
    T_TimeBase Base;
    {
        std::lock_guard<std::mutex> lock(m_baseLock);
        Base = m_TimeBase;
    }
    // The time is extrapolated from the pair taken in Start, so no call to the host is needed. The
    // unsigned subtraction stays right when the millisecond clock wraps past zero, and the
    // division drops parts of a second: 2999 ms count as 2.
    if (Base.m_dwTick != 0)
        return Base.m_Server + CGmtTimeSpan(int64_t((ClockNow() - Base.m_dwTick) / 1000));
    // Before Start has set the base, the host's own server time is used, or a default time when
    // there is no center.
    CMarketRadarHost* pHost = m_pHost.load();
    if (pHost && pHost->HasCenter())
        return pHost->GetServerTime();
    return CGmtTime();
}

// The running flag doubles as the stored wish to run: LoadSettings sets it from the Start key and
// this method acts on it. TRUE is also returned when the radar is not meant to run.
BOOL CMarketRadarCalc::LoadAndStart()
{
    LoadSettings();
    return IsRunning() ? Start() : TRUE;
}

BOOL CMarketRadarCalc::Start()
{
    // Ends an earlier run completely first. Assigning a new thread to a std::thread that is still
    // joinable would terminate the program.
    Stop();
    ClearQueue();
    CMarketRadarHost* pHost = m_pHost.load();
    if (!pHost || !pHost->HasCenter())
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        // The block and the favourites are fetched anew at each start; for the own list the
        // merchandise already in m_Param is kept.
        if (m_Param.m_iMerchRange == 0 || m_Param.m_iMerchRange == 1) {
            CArray<CMerch*, CMerch*> aMerchs;
            pHost->GetRangeMerchs(m_Param.m_iMerchRange, aMerchs);
            m_Param.m_aMerchs.Copy(aMerchs);
        }
        // Nothing to watch: refused rather than a radar that runs and finds nothing.
        if (m_Param.m_aMerchs.GetSize() == 0 || m_Param.m_uiConditions == 0)
            return FALSE;
    }
    // Both flags must be set before the threads are created, because RequestThread and
    // EvaluateThread test them first and would leave at once.
    m_bStop.store(false);
    SetRunning(1);
    pHost->Attach(this, m_Param.m_iMerchRange == 1);
    {
        std::lock_guard<std::mutex> lock(m_baseLock);
        // Zero marks the base as not set, so GetServerNow asks the host until the new pair below
        // is in place.
        m_TimeBase.m_dwTick = 0;
    }
    CGmtTime Server = pHost->GetServerTime();
    {
        std::lock_guard<std::mutex> lock(m_baseLock);
        m_TimeBase.m_Server = Server;
        m_TimeBase.m_dwTick = ClockNow();
        // A clock that happens to read 0 is stored as 1, because 0 would be taken for an unset
        // base; the cost is one millisecond.
        if (m_TimeBase.m_dwTick == 0)
            m_TimeBase.m_dwTick = 1;
    }
    AddListener(&m_Alarm);
    m_RequestThread = std::thread([this] { RequestThread(); });
    m_EvaluateThread = std::thread([this] { EvaluateThread(); });
    return TRUE;
}

// Can be called when nothing runs: unjoinable threads are passed over. Because it joins, a caller
// must not hold a lock that a worker may need to finish, such as m_dataLock or m_rangeLock.
void CMarketRadarCalc::Stop()
{
    SetRunning(0);
    {
        // Setting the flag under the lock keeps WaitUntil from testing it just before the change
        // and then sleeping through the notification. The empty section on m_dataLock below does
        // the same for the evaluator.
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_bStop.store(true);
    }
    m_wakeCv.notify_all();
    { std::lock_guard<std::mutex> lock(m_dataLock); }
    m_dataCv.notify_all();
    for (std::thread* t : {&m_RequestThread, &m_EvaluateThread}) {
        if (!t->joinable())
            continue;
        // A thread cannot join itself, so when Stop is reached from a worker, for example through
        // a listener's callback, that worker is detached and leaves its loop on its own.
        if (t->get_id() == std::this_thread::get_id())
            t->detach();
        else
            t->join();
    }
    RemoveListener(&m_Alarm);
    if (CMarketRadarHost* pHost = m_pHost.load())
        pHost->Detach(this);
}

void CMarketRadarCalc::GetParam(T_MarketRadarParam& Param) const
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    Param = m_Param;
}

int CMarketRadarCalc::SetParam(const T_MarketRadarParam& Param)
{
    bool bSame;
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        bSame = m_Param.IsSameCalcParam(Param) != FALSE;
        if (bSame) {
            // None of these three fields influences a hit, so they are changed in place and the
            // workers keep running with their queue and results.
            m_Param.m_iShowDlgListAlarm = Param.m_iShowDlgListAlarm;
            m_Param.m_iVoiceType = Param.m_iVoiceType;
            m_Param.m_StrVoiceFilePath = Param.m_StrVoiceFilePath;
        }
    }
    if (bSame) {
        SaveSettings();
        return 1;
    }
    const bool bWasRunning = IsRunning();
    // Must come before m_rangeLock is taken, since a worker may be waiting for that lock while
    // Stop waits for the worker. It also clears the running flag, which is why the old state is
    // read first.
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        m_Param = Param;
    }
    SaveSettings();
    // The running state survives the restart (stored again once it is known).
    if (bWasRunning) {
        Start();
        SaveRunState();
    }
    return 1;
}

// ---- settings ------------------------------------------------------------------------------------

void CMarketRadarCalc::LoadSettings()
{
    CEtcXmlConfig* pEtc = CEtcXmlConfig::Instance();
    T_MarketRadarParam Param;
    GetParam(Param);
    // The current settings supply the list of keys and also the defaults: a key that is not stored
    // leaves its field as it is.
    for (const auto& KeyValue : MarketRadarSettingsToKeys(Param)) {
        CString StrValue;
        if (pEtc->ReadEtcConfig(kRadarSection, KeyValue.first, nullptr, StrValue))
            MarketRadarKeyToSettings(KeyValue.first, StrValue, Param);
    }
    // Done after the loop, once the stored range kind is known, and on a local copy, so the file
    // and the host are used without m_rangeLock held.
    if (Param.m_iMerchRange == 2)
        LoadMerchRange(Param.m_aMerchs);
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        m_Param = Param;
    }
    CString StrStart;
    if (pEtc->ReadEtcConfig(kRadarSection, L"Start", nullptr, StrStart) && _wtol(StrStart) != 0)
        SetRunning(1);
}

void CMarketRadarCalc::SaveSettings()
{
    T_MarketRadarParam Param;
    GetParam(Param);
    CEtcXmlConfig* pEtc = CEtcXmlConfig::Instance();
    for (const auto& KeyValue : MarketRadarSettingsToKeys(Param))
        pEtc->WriteEtcConfig(kRadarSection, KeyValue.first, KeyValue.second);
    SaveRunState();
    // For the other kinds the range file is left alone, so a user's own list survives a switch to
    // the favourites and back.
    if (Param.m_iMerchRange == 2)
        SaveMerchRange(Param.m_aMerchs);
}

void CMarketRadarCalc::SaveRunState()
{
    CString StrValue;
    StrValue.Format(L"%d", m_iRunning.load());
    CEtcXmlConfig::Instance()->WriteEtcConfig(kRadarSection, L"Start", StrValue);
}

void CMarketRadarCalc::LoadMerchRange(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    CMarketRadarHost* pHost = Instance()->GetHost();
    // A code can be turned into a CMerch only through the center. Without one the list stays empty
    // and the file is not touched.
    if (!pHost || !pHost->HasCenter())
        return;
    CString StrPath;
    if (!CPathFactory::GetExistConfigFileName(StrPath, kRangeFileName, CString()))
        return;
    std::string Bytes;
    if (ReadUserFile(StrPath, Bytes) != EUserFile::Loaded)
        return;
    std::vector<T_MerchRangeEntry> aEntries;
    // The entries parsed before the damage are still used below, so a file cut in its last record
    // loses that record alone.
    if (ParseMerchRange(Bytes, aEntries) == E_MerchRangeRead::Damaged)
        platform::sys::SetAsideDamagedFile(StrPath);  // kept for the user; rewritten only on OK
    // An entry the host cannot find is left out of the list, and is then missing from the file as
    // well after the next save.
    for (const T_MerchRangeEntry& e : aEntries)
        if (CMerch* pMerch = pHost->FindMerch(e.m_StrCode, e.m_iMarketId))
            aMerchs.Add(pMerch);
}

void CMarketRadarCalc::SaveMerchRange(const CArray<CMerch*, CMerch*>& aMerchs)
{
    CString StrPath = CPathFactory::GetSaveConfigFileName(kRangeFileName, CString());
    // An empty list is represented by having no file, which LoadMerchRange reads back as an empty
    // list.
    if (aMerchs.GetSize() == 0) {
        ::DeleteFileW(StrPath);
        return;
    }
    std::vector<T_MerchRangeEntry> aEntries;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (CMerch* pMerch = aMerchs[i])
            aEntries.push_back({pMerch->GetMarketId(), pMerch->GetCode()});
    const std::string Bytes = BuildMerchRange(aEntries);
    SaveToFile(StrPath, Bytes.data(), Bytes.size());  // atomic: a failure keeps the old file
}

// ---- listeners and results -------------------------------------------------------------------

void CMarketRadarCalc::AddListener(CMarketRadarListener* pListener)
{
    if (!pListener)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    // Registering twice has no effect, so a listener is told once per event and one removal is
    // enough.
    if (std::find(m_aListeners.begin(), m_aListeners.end(), pListener) != m_aListeners.end())
        return;
    m_aListeners.push_back(pListener);
    pListener->m_pRadarEngine.store(this);
}

void CMarketRadarCalc::RemoveListener(CMarketRadarListener* pListener)
{
    if (!pListener)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), pListener), m_aListeners.end());
    CMarketRadarCalc* pMe = this;
    // The back pointer is cleared only if it still names this engine, so a listener that has since
    // registered with another keeps that link.
    pListener->m_pRadarEngine.compare_exchange_strong(pMe, nullptr);
}

// The lock is recursive and stays held during the callbacks, so a listener may call back into the
// engine from the same thread, while other threads wait until all have been told. Listeners should
// therefore return quickly.
void CMarketRadarCalc::NotifyResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated,
                                     CMarketRadarListener* pSkip)
{
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    // Iterating over a copy lets a callback add or remove listeners without invalidating the loop.
    const std::vector<CMarketRadarListener*> aListeners = m_aListeners;
    for (CMarketRadarListener* p : aListeners) {
        if (p == pSkip)
            continue;
        // An exception from one listener is swallowed so that the others are still told and the
        // evaluator thread does not end with it.
        try {
            p->OnRadarResults(mapResults, iRepeated);
        } catch (...) {
        }
    }
}

void CMarketRadarCalc::NotifyResultRemoved(CMerch* pMerch, int iReason, CMarketRadarListener* pSkip)
{
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    const std::vector<CMarketRadarListener*> aListeners = m_aListeners;
    for (CMarketRadarListener* p : aListeners) {
        if (p == pSkip)
            continue;
        try {
            p->OnRadarResultRemoved(pMerch, iReason);
        } catch (...) {
        }
    }
}

void CMarketRadarCalc::NotifyResultsCleared(CMarketRadarListener* pSkip)
{
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    const std::vector<CMarketRadarListener*> aListeners = m_aListeners;
    for (CMarketRadarListener* p : aListeners) {
        if (p == pSkip)
            continue;
        try {
            p->OnRadarResultsCleared();
        } catch (...) {
        }
    }
}

// A hit counts as repeated when the stored one has the same condition and direction. A rise
// followed by another rise is repeated; a change from a rise to a new high is fresh and raises the
// alarm again.
int CMarketRadarCalc::PublishResults(const std::map<CMerch*, T_MarketRadarResult>& mapHits)
{
    if (mapHits.empty())
        return 0;
    std::map<CMerch*, T_MarketRadarResult> mapFresh, mapRepeated;
    {
        std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
        for (const auto& [pMerch, Hit] : mapHits) {
            auto it = m_mapResults.find(pMerch);
            if (it != m_mapResults.end() && it->second.m_iCondition == Hit.m_iCondition &&
                it->second.m_iDirection == Hit.m_iDirection)
                mapRepeated[pMerch] = Hit;
            else
                mapFresh[pMerch] = Hit;
            // Stored even when repeated, so the time, the tick and the trading day follow the
            // latest hit.
            m_mapResults[pMerch] = Hit;
        }
    }
    NotifyResults(mapFresh, 0, nullptr);
    NotifyResults(mapRepeated, 1, nullptr);
    return int(mapHits.size());
}

// Listeners hear of it only if there was a result to remove, so the evaluator can call this for
// each record that does not hit.
void CMarketRadarCalc::RemoveResult(CMerch* pMerch, int iReason, CMarketRadarListener* pSkip)
{
    bool bHad;
    {
        std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
        bHad = m_mapResults.erase(pMerch) > 0;
    }
    if (bHad)
        NotifyResultRemoved(pMerch, iReason, pSkip);
}

void CMarketRadarCalc::RemoveOutdated(CMarketRadarListener* pSkip)
{
    CMarketRadarHost* pHost = m_pHost.load();
    if (!pHost || !pHost->HasCenter() || !IsRunning())
        return;
    const CGmtTime Now = GetServerNow();
    // Keeps the trading day found for each market, so it is looked up once per market rather than
    // once per result. Now is taken before the locks, which makes all entries compare against the
    // same moment.
    std::map<const CMarket*, CGmtTime> mapDays;
    auto IsStale = [&](CMerch* pMerch, const CGmtTime& Day) {
        if (!pMerch)
            return false;
        auto it = mapDays.find(&pMerch->m_Market);
        if (it == mapDays.end()) {
            CMarketIOCTimeInfo Info;
            // When the trading day cannot be determined the entry is kept. IsOutdated decides the
            // other way for incoming data and treats it as outdated.
            if (!pMerch->m_Market.GetRecentTradingDay(Now, Info, pMerch))
                return false;
            it = mapDays.emplace(&pMerch->m_Market, Info.m_TimeTradingDay).first;
        }
        return it->second != Day;
    };
    // The removed merchandise are collected first and reported after the loop, so a callback
    // cannot change m_mapResults while it is being iterated.
    std::vector<CMerch*> aRemoved;
    {
        std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
        for (auto it = m_mapResults.begin(); it != m_mapResults.end();) {
            if (IsStale(it->first, it->second.m_TradeDay)) {
                aRemoved.push_back(it->first);
                it = m_mapResults.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CMerch* pMerch : aRemoved)
        NotifyResultRemoved(pMerch, 0, pSkip);
    // Taken only after the callbacks: this mutex is not recursive, and a listener that asked for
    // the queue size while it was held would block its own thread.
    std::lock_guard<std::mutex> lock(m_dataLock);
    for (auto* pMap : {&m_mapQueue, &m_mapData})
        for (auto it = pMap->begin(); it != pMap->end();)
            it = IsStale(it->first, it->second.m_TradeDay) ? pMap->erase(it) : std::next(it);
}

void CMarketRadarCalc::GetResults(std::map<CMerch*, T_MarketRadarResult>& mapOut, CMarketRadarListener* pSkip)
{
    mapOut.clear();
    RemoveOutdated(pSkip);
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    mapOut = m_mapResults;
}

void CMarketRadarCalc::GetSortedResults(CArray<T_MarketRadarResult, const T_MarketRadarResult&>& aOut,
                                        CMarketRadarListener* pSkip)
{
    aOut.RemoveAll();
    // Runs before the lock and the copy, so results of an earlier trading day are not handed out.
    // As a consequence, a plain read can make the other listeners receive removals; pSkip spares
    // the one who asks.
    RemoveOutdated(pSkip);
    std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
    SortResultsByTime(m_mapResults, aOut);
}

void CMarketRadarCalc::ClearResults(CMarketRadarListener* pSkip)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_resultsLock);
        m_mapResults.clear();
    }
    NotifyResultsCleared(pSkip);
}

BOOL CMarketRadarCalc::AddResult(const T_MarketRadarResult& Result)
{
    if (!Result.m_pMerch || Result.m_iCondition == 0)
        return FALSE;
    // Takes the same path as the evaluator's hits, so an added result can raise the alarm and
    // replaces one already stored for the merchandise.
    PublishResults({{Result.m_pMerch, Result}});
    return TRUE;
}

void CMarketRadarCalc::SortResultsByTime(const std::map<CMerch*, T_MarketRadarResult>& mapResults,
                                         CArray<T_MarketRadarResult, const T_MarketRadarResult&>& aOut)
{
    aOut.RemoveAll();
    for (const auto& KeyValue : mapResults) {
        const T_MarketRadarResult& r = KeyValue.second;
        // Binary insertion, oldest first. Equal times search to the right, so inserting 20 into
        // 10, 20, 20 visits positions 1 and 2 and lands at 3, behind its equals. With an empty
        // array mid stays -1 and the result is simply added.
        INT_PTR lo = 0, hi = aOut.GetSize() - 1, mid = -1;
        while (lo <= hi) {
            mid = (lo + hi) / 2;
            if (aOut[mid].m_Time > r.m_Time)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        if (mid < 0)
            aOut.Add(r);
        else if (aOut[mid].m_Time > r.m_Time)
            aOut.InsertAt(mid, r);
        else
            aOut.InsertAt(mid + 1, r);
    }
}

// ---- data intake ---------------------------------------------------------------------------------

BOOL CMarketRadarCalc::IsAttendCommType(int iCommType)
{
    return iCommType == ECTRespRealtimePrice || iCommType == ECTRespMerchTimeSales;
}

// Takes m_rangeLock itself, so it must not be called with that lock held.
bool CMarketRadarCalc::InRange(CMerch* pMerch) const
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    for (INT_PTR i = 0; i < m_Param.m_aMerchs.GetSize(); ++i)
        if (m_Param.m_aMerchs[i] == pMerch)
            return true;
    return false;
}

void CMarketRadarCalc::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool)
{
    CMarketRadarHost* pHost = m_pHost.load();
    if (!pHost)
        return;
    CMerch* pMerch = pHost->FindMerch(Price.m_StrMerchCode, Price.m_iMarketId);
    if (!pMerch || !InRange(pMerch))
        return;
    // Works on a copy because the received price is const. The levels are scaled along with the
    // total, since EvaluateMarketRadar measures both against shares derived from the total;
    // unequal units would distort what counts as big.
    CRealtimePrice Copy = Price;
    const int iScale = pMerch->m_Market.m_MarketInfo.m_iVolScale;
    Copy.m_fVolumeCur = CRealtimePrice::ReviseVolume(Copy.m_fVolumeCur, iScale);
    Copy.m_fVolumeTotal = CRealtimePrice::ReviseVolume(Copy.m_fVolumeTotal, iScale);
    for (int i = 0; i < kRealtimeLevels; ++i) {
        Copy.m_astBuyPrices[i].m_fVolume = CRealtimePrice::ReviseVolume(Copy.m_astBuyPrices[i].m_fVolume, iScale);
        Copy.m_astSellPrices[i].m_fVolume = CRealtimePrice::ReviseVolume(Copy.m_astSellPrices[i].m_fVolume, iScale);
    }
    MergePrice(pMerch, Copy);
}

void CMarketRadarCalc::OnDataRespMerchTimeSales(int, const CMmiRespMerchTimeSales* pResp)
{
    CMarketRadarHost* pHost = m_pHost.load();
    if (!pResp || !pHost || !pHost->HasCenter())
        return;
    CMerch* pMerch = pHost->FindMerch(pResp->m_StrMerchCode, pResp->m_iMarketId);
    if (!pMerch || !InRange(pMerch))
        return;
    CMarketIOCTimeInfo Info;
    if (!pMerch->m_Market.GetRecentTradingDay(pHost->GetServerTime(), Info, pMerch))
        return;
    // The response serves only to name the merchandise; the ticks are read from its own store.
    const CMerchTimeSales* pStore = pMerch->m_pMerchTimeSales;
    if (!pStore || pStore->m_Ticks.GetSize() == 0)
        return;
    const int iCount = int(pStore->m_Ticks.GetSize());
    // The store may reach beyond one session, so it is narrowed to the ticks between the start and
    // end of the recent trading day. The index test below also covers searches that find nothing
    // or bounds that cross.
    const int iFirst = pStore->QuickFindTickWithBigOrEqualReferTime(CMsTime(Info.m_TimeInit));
    const int iLast = pStore->QuickFindTickWithSmallOrEqualReferTime(CMsTime(Info.m_TimeEnd));
    if (iFirst < 0 || iFirst >= iCount || iLast < 0 || iLast >= iCount || iLast < iFirst)
        return;
    CArray<CTick, const CTick&> aTicks;
    for (int i = iFirst; i <= iLast; ++i)
        aTicks.Add(pStore->m_Ticks[i]);
    MergeTicks(pMerch, aTicks);
}

void CMarketRadarCalc::MergePrice(CMerch* pMerch, const CRealtimePrice& Price) { Merge(pMerch, &Price, nullptr); }

void CMarketRadarCalc::MergeTicks(CMerch* pMerch, const CArray<CTick, const CTick&>& aTicks)
{
    Merge(pMerch, nullptr, &aTicks);
}

// Callers pass either a price or ticks, never both, and the other half of the stored record stays
// as it was. Ticks replace the earlier ones as a whole rather than being appended.
void CMarketRadarCalc::Merge(CMerch* pMerch, const CRealtimePrice* pPrice, const CArray<CTick, const CTick&>* pTicks)
{
    if (!pMerch)
        return;
    auto Fill = [&](T_CalcMerchData& d) {
        if (pPrice)
            d.m_Price = *pPrice;
        if (pTicks)
            d.m_aTicks.Copy(*pTicks);
    };
    bool bSignal = false;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        auto it = m_mapData.find(pMerch);
        // The first half to arrive for a trading day only opens a record and returns. The queue is
        // reached when a later call adds the other half, so a price is never evaluated against
        // ticks of another day.
        if (it == m_mapData.end() || IsOutdated(it->second)) {
            if (it != m_mapData.end()) {
                m_mapData.erase(it);
                m_mapQueue.erase(pMerch);
            }
            T_CalcMerchData d;
            d.m_pMerch = pMerch;
            Fill(d);
            InitCalcData(d);
            return;
        }
        Fill(it->second);
        if (it->second.IsComplete()) {
            // The queue is keyed by merchandise, so a record still waiting is overwritten with the
            // newer data. A slow evaluator skips intermediate states instead of falling behind.
            m_mapQueue[pMerch] = it->second;
            std::lock_guard<std::mutex> lockRequest(m_requestLock);
            m_aInFlight.erase(std::remove(m_aInFlight.begin(), m_aInFlight.end(), pMerch), m_aInFlight.end());
            bSignal = true;
        }
    }
    if (bSignal)
        m_dataCv.notify_all();
}

// Expects m_dataLock to be held, as Merge does. If the trading day is not available, m_TradeDay
// keeps its default value, and IsOutdated replaces the record at the next merge.
void CMarketRadarCalc::InitCalcData(T_CalcMerchData& Data)
{
    CMarketIOCTimeInfo Info;
    if (Data.m_pMerch && Data.m_pMerch->m_Market.GetRecentTradingDay(GetServerNow(), Info, Data.m_pMerch))
        Data.m_TradeDay = Info.m_TimeTradingDay;
    m_mapData[Data.m_pMerch] = Data;
}

bool CMarketRadarCalc::IsOutdated(const T_CalcMerchData& Data)
{
    if (!Data.m_pMerch)
        return true;
    CMarketIOCTimeInfo Info;
    if (!Data.m_pMerch->m_Market.GetRecentTradingDay(GetServerNow(), Info, Data.m_pMerch))
        return true;
    return Info.m_TimeTradingDay != Data.m_TradeDay;
}

// Hands out a copy, so the evaluator works without m_dataLock while Merge keeps changing the
// original in m_mapData.
bool CMarketRadarCalc::PopCalcData(T_CalcMerchData& Data)
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    while (!m_mapQueue.empty()) {
        auto it = m_mapQueue.begin();
        Data = it->second;
        m_mapQueue.erase(it);
        if (Data.IsComplete())
            return true;
    }
    return false;
}

void CMarketRadarCalc::ClearQueue()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    m_mapQueue.clear();
}

size_t CMarketRadarCalc::GetQueueSize() const
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_mapQueue.size();
}

std::vector<CMerch*> CMarketRadarCalc::GetRequestList() const
{
    std::lock_guard<std::mutex> lock(m_requestLock);
    return m_aRequest;
}

std::vector<CMerch*> CMarketRadarCalc::GetInFlight() const
{
    std::lock_guard<std::mutex> lock(m_requestLock);
    return m_aInFlight;
}

void CMarketRadarCalc::GetRangeList(CArray<CMerch*, CMerch*>& aMerchs) const
{
    std::lock_guard<std::mutex> lock(m_rangeLock);
    aMerchs.Copy(m_Param.m_aMerchs);
}

// ---- requests --------------------------------------------------------------------------------------

BOOL CMarketRadarCalc::RequestAll()
{
    CMarketRadarHost* pHost = m_pHost.load();
    if (!pHost || !pHost->HasCenter())
        return FALSE;
    RemoveOutdated(nullptr);
    std::vector<CMerch*> aCopy;
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        for (INT_PTR i = 0; i < m_Param.m_aMerchs.GetSize(); ++i)
            aCopy.push_back(m_Param.m_aMerchs[i]);
    }
    // Merchandise with a realtime price first, roughly.
    auto HasPrice = [](CMerch* p) { return p && p->m_pRealtimePrice; };
    // The two indexes move towards each other and swap a merchandise without a price for one with
    // a price from the back. With P for priced, the row -, P, -, P becomes P, P, -, -; the order
    // within each group is not preserved.
    for (int i = 0, j = int(aCopy.size()) - 1; i < j; ++i, --j) {
        if (!HasPrice(aCopy[i])) {
            while (i < j && !HasPrice(aCopy[j]))
                --j;
            if (i < j)
                std::swap(aCopy[i], aCopy[j]);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        std::set<CMerch*> setCopy(aCopy.begin(), aCopy.end()), setKept;
        // Walking backwards lets an entry be erased without shifting those still to be visited.
        // Entries left over from the previous round stay in front, ones no longer in the range go,
        // and of duplicates the last remains.
        for (int i = int(m_aRequest.size()) - 1; i >= 0; --i) {
            CMerch* p = m_aRequest[i];
            if (setCopy.count(p) && setKept.insert(p).second)
                continue;
            m_aRequest.erase(m_aRequest.begin() + i);
        }
        for (CMerch* p : aCopy)
            if (setKept.insert(p).second)
                m_aRequest.push_back(p);
        m_aInFlight.clear();
    }
    return RequestNextBatch();
}

// TRUE means that a full share was sent and the next batch may follow soon; FALSE makes
// RequestThread pause and begin a new round.
BOOL CMarketRadarCalc::RequestNextBatch()
{
    CMarketRadarHost* pHost = m_pHost.load();
    if (!pHost || !pHost->HasCenter())
        return FALSE;
    const CGmtTime Now = GetServerNow();
    std::vector<CMerch*> aBatch;
    size_t n;
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        if (m_aRequest.empty())
            return FALSE;
        m_aInFlight.clear();
        n = std::min(m_aRequest.size(), size_t(kRadarBatchSize));
        // iWalked also counts the merchandise passed over because they were asked less than 60
        // seconds ago. They leave the list together with the batch, so the walk may go beyond 18
        // entries to fill it.
        size_t iWalked = 0;
        while (iWalked < m_aRequest.size() && aBatch.size() < n) {
            CMerch* p = m_aRequest[iWalked++];
            auto it = m_mapLastRequest.find(p);
            if (it == m_mapLastRequest.end() || Now - it->second >= CGmtTimeSpan(60)) {
                aBatch.push_back(p);
                m_mapLastRequest[p] = Now;
            }
        }
        m_aRequest.erase(m_aRequest.begin(), m_aRequest.begin() + iWalked);
        m_aInFlight = aBatch;
    }
    // With 10 entries left of which 4 were asked recently, n is 10 but 6 are sent, so the answer
    // is FALSE. An empty batch gives 0, which also differs from n, as n is at least 1 here.
    return size_t(SendRequests(aBatch)) == n ? TRUE : FALSE;
}

int CMarketRadarCalc::SendRequests(const std::vector<CMerch*>& aBatch)
{
    CMarketRadarHost* pHost = m_pHost.load();
    // Offline the batch counts as sent, so the request cycle keeps its usual rhythm although
    // nothing leaves the program.
    if (pHost && pHost->IsOfflineLogin())
        return int(aBatch.size());
    if (!pHost || !pHost->HasCenter() || aBatch.empty())
        return 0;
    // One price request covers the whole batch, with the first merchandise in the main fields and
    // the others in m_aMerchMore. The ticks need a request for each merchandise, and the outcome
    // of those does not affect the count returned.
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = aBatch[0]->GetMarketId();
    ReqPrice.m_StrMerchCode = aBatch[0]->GetCode();
    for (size_t i = 1; i < aBatch.size(); ++i)
        ReqPrice.m_aMerchMore.Add(aBatch[i]->GetKey());
    if (!pHost->SendRequest(ReqPrice))
        return 0;
    const CGmtTime t = GetServerNow() + CGmtTimeSpan(3600);
    for (CMerch* p : aBatch) {
        CMmiReqMerchTimeSales Req;
        Req.m_iMarketId = p->GetMarketId();
        Req.m_StrMerchCode = p->GetCode();
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = t;
        Req.m_iFrontCount = 20;
        Req.m_iCount = 20;
        pHost->SendRequest(Req);
    }
    return int(aBatch.size());
}

void CMarketRadarCalc::OnBlockConfigChange(long lBlockId, int iKind)
{
    CMarketRadarHost* pHost = m_pHost.load();
    if (iKind != 1 || !pHost)
        return;
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        if (m_Param.m_iMerchRange != 1)
            return;
    }
    CArray<CMerch*, CMerch*> aFav;
    // The host is asked between the two locked sections, so m_rangeLock is not held while its
    // block configuration is searched.
    if (!pHost->GetFavouritesIfBlock(lBlockId, aFav))
        return;
    std::set<CMerch*> setFav, setRemoved;
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        bool bSame = m_Param.m_aMerchs.GetSize() == aFav.GetSize();
        // An unchanged list ends here, so a notification that alters nothing causes no requests.
        for (INT_PTR i = 0; bSame && i < aFav.GetSize(); ++i)
            bSame = m_Param.m_aMerchs[i] == aFav[i];
        if (bSame)
            return;
        for (INT_PTR i = 0; i < aFav.GetSize(); ++i)
            setFav.insert(aFav[i]);
        for (INT_PTR i = 0; i < m_Param.m_aMerchs.GetSize(); ++i)
            if (!setFav.count(m_Param.m_aMerchs[i]))
                setRemoved.insert(m_Param.m_aMerchs[i]);
        m_Param.m_aMerchs.Copy(aFav);
    }
    if (setFav.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_aRequest.erase(std::remove_if(m_aRequest.begin(), m_aRequest.end(),
                                        [&](CMerch* p) { return setRemoved.count(p) > 0; }),
                         m_aRequest.end());
        // Merchandise already waiting may now be listed twice. The 60 second test in
        // RequestNextBatch drops the second occurrence, so it is not asked twice.
        m_aRequest.insert(m_aRequest.end(), setFav.begin(), setFav.end());
    }
    RequestNextBatch();
}

// ---- the workers ---------------------------------------------------------------------------------

bool CMarketRadarCalc::WaitUntil(DWORD dwDue)
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    while (!m_bStop.load()) {
        // The signed view of the unsigned difference survives a wrap of the clock: due at
        // 0x00000100 with the clock at 0xFFFFFF00 leaves 0x200, which is 512 ms. A due time
        // already passed becomes negative and ends the wait.
        const int32_t iLeft = int32_t(dwDue - ClockNow());
        if (iLeft <= 0)
            return true;
        m_wakeCv.wait_for(lock, std::chrono::milliseconds(std::min<DWORD>(DWORD(iLeft), kRadarRecheckMs)));
    }
    return false;
}

void CMarketRadarCalc::RequestThread()
{
    SetThreadName("MarketRadarRequest");
    DWORD dwDue = ClockNow() + kRadarFirstCycleMs;
    bool bFull = true;
    for (;;) {
        // Zero in m_dwNextDue says that no wait is pending, so a due time that is really 0 is
        // published as 1.
        m_dwNextDue.store(dwDue ? dwDue : 1);
        if (!IsRunning() || !WaitUntil(dwDue))
            break;
        m_dwNextDue.store(0);
        const BOOL bMore = bFull ? RequestAll() : RequestNextBatch();
        // A round that is used up or cut short is followed by RequestAll, which rebuilds the list
        // from the range; otherwise the remaining batches continue.
        bFull = !bMore;
        dwDue = ClockNow() + (bMore ? kRadarBatchMs : kRadarFullCycleMs);
    }
    m_dwNextDue.store(0);
}

void CMarketRadarCalc::EvaluateThread()
{
    SetThreadName("MarketRadarEval");
    T_MarketRadarCondition Cond;
    {
        std::lock_guard<std::mutex> lock(m_rangeLock);
        // Copied once for the whole life of the thread. That is enough because SetParam restarts
        // the workers whenever one of the compared values changes.
        Cond = m_Param;
    }
    // Hit times are counted from this fixed pair, so within one run they advance with the local
    // clock in whole seconds.
    const CGmtTime BaseServer = GetServerNow();
    const DWORD dwBaseTick = ClockNow();
    while (IsRunning()) {
        {
            std::unique_lock<std::mutex> lock(m_dataLock);
            m_bEvaluatorWaiting.store(m_mapQueue.empty());
            // The predicate is tested before sleeping, so records left over from a round that
            // ended early are taken up at once, and Stop ends the wait even with an empty queue.
            m_dataCv.wait(lock, [this] { return m_bStop.load() || !m_mapQueue.empty(); });
            m_bEvaluatorWaiting.store(false);
            if (m_bStop.load())
                return;
        }
        std::map<CMerch*, T_MarketRadarResult> mapHits;
        T_CalcMerchData Data;
        while (PopCalcData(Data)) {
            const CGmtTime Now = BaseServer + CGmtTimeSpan(int64_t((ClockNow() - dwBaseTick) / 1000));
            T_MarketRadarResult Result;
            bool bEnds = false;
            if (Data.m_Price.m_fVolumeTotal == 0 || Data.m_aTicks.GetSize() == 0)
                continue;
            if (EvaluateMarketRadar(Data, Cond, Now, Result, bEnds)) {
                mapHits[Data.m_pMerch] = Result;
                // Leaves the remaining records in the queue so that this hit is published without
                // waiting for them; the next pass of the outer loop goes on with them.
                if (bEnds)
                    break;
            } else {
                // A merchandise that no longer meets a condition loses its earlier result, with
                // reason 1, while RemoveOutdated reports reason 0 for a past trading day.
                RemoveResult(Data.m_pMerch, 1, nullptr);
            }
        }
        PublishResults(mapHits);
    }
}
