/*
 * Each request travels by an event name: a request method turns stored parameters into JSON,
 * SendNamed looks up the route, and the reply comes back through OnEvent to the handler bound to
 * that name. Handlers parse under the stored value's lock, take a copy, release the lock and only
 * then call the views. Radar texts skip parsing and storing and are posted raw to a window. Pushes
 * enter through OnWssEvent by kind; signal pushes are checked against the sectors parameters,
 * while position changes are merged into the stored record. An accepted sectors reply also
 * switches on the sector pushes, and removing the last view drops them.
 */
#include "ioview/warzone/WarZoneCloudClient.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/TradeCalendar.h"
#include "cloudsvc/CloudClient.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/warzone/WarZoneMessages.h"

#include <algorithm>

namespace zvq_cloudengine {

namespace {

// These names key both the handler table and the route table, and AcceptReply finds the path for
// its log line by them, so a request and its reply handler must use the same constant.
const char kEvRadars[] = "ev";
const char kEvRadarStocks[] = "ev6";
const char kEvSectorsConfig[] = "ev2";
const char kEvSectors[] = "ev4";
const char kEvSectorsStocks[] = "ev3";
const char kEvPositionStocks[] = "ev5";

const int kShanghaiMarket = 1001;

template <class T>
T Copy(LockSingle& lock, const T& value)
{
    // The return value is constructed before the guard is destroyed, so the copy is made entirely
    // under the lock.
    CLockSingleGuard g(lock);
    return value;
}

CString Wide(const std::string& s)
{
    return CString(Utf8ToUnicode(s).c_str());
}

}  // namespace

CWarZoneCloudClient* CWarZoneCloudClient::GetInstance()
{
    static CWarZoneCloudClient s_Client;
    return &s_Client;
}

CWarZoneCloudClient::CWarZoneCloudClient()
{
    // One row supplies both the route and the handler, so a request cannot be sendable yet have no
    // place for its reply.
    struct Binding {
        const char* event;
        const wchar_t* path;
        const wchar_t* method;
        void (CWarZoneCloudClient::*handler)(const std::string&);
    } const bindings[] = {
        {kEvRadars, L"/api/v2/sc/assess/radars", L"POST", &CWarZoneCloudClient::OnRadars},
        {kEvRadarStocks, L"/api/v2/sc/assess/radars/stocks", L"POST", &CWarZoneCloudClient::OnRadarStocks},
        {kEvSectorsConfig, L"/api/v2/sc/assess/sectors/config", L"GET", &CWarZoneCloudClient::OnSectorsConfig},
        {kEvSectors, L"/api/v2/sc/assess/sectors", L"POST", &CWarZoneCloudClient::OnSectors},
        {kEvSectorsStocks, L"/api/v2/sc/assess/sectors/stocks", L"POST", &CWarZoneCloudClient::OnSectorsStocks},
        {kEvPositionStocks, L"/api/v2/sc/assess/position/stocks", L"POST", &CWarZoneCloudClient::OnPositionStocks},
    };
    // Both tables are filled only in this constructor and not changed afterwards, which is why
    // SendNamed, OnEvent and OnWssEvent read them without a lock.
    for (const Binding& b : bindings) {
        m_EventDispatch.Register(b.event, b.handler);
        m_mapRoutes.emplace(b.event, T_Route{b.path, b.method});
    }
    m_PushDispatch.Register(EWWERadar, &CWarZoneCloudClient::OnRadarPush);
    m_PushDispatch.Register(EWWESectorSignal, &CWarZoneCloudClient::OnSectorSignalPush);
    m_PushDispatch.Register(EWWEStockSignal, &CWarZoneCloudClient::OnStockSignalPush);
    m_PushDispatch.Register(EWWEPositionChange, &CWarZoneCloudClient::OnPositionPush);
    m_PushDispatch.Register(EWWEPositionWarn, &CWarZoneCloudClient::OnPositionWarnPush);
}

CWarZoneCloudClient::~CWarZoneCloudClient()
{
    // Called here while the members and the OnEvent and OnWssEvent overrides still exist; by the
    // time the base destructor runs, both are gone.
    StopRequests();
}

// ---- views ----------------------------------------------------------------------------------

void CWarZoneCloudClient::ConnectWarZoneView(CWarZoneViewPort* pView)
{
    if (!pView)
        return;
    // Connecting the same view twice leaves one link, so it gets each result once and a single
    // disconnect removes it.
    std::lock_guard g(m_ViewLock);
    for (const auto& p : m_aWarZoneViews)
        if (p->pView == pView)
            return;
    auto pLink = std::make_shared<T_ViewLink>();
    pLink->pView = pView;
    m_aWarZoneViews.push_back(pLink);
}

void CWarZoneCloudClient::DisconnectWarZoneView(CWarZoneViewPort* pView)
{
    bool bLast = false;
    {
        // The link is erased before the wait so that no new UseViews can pick it up, and pLink
        // keeps it alive after the erase. The wait gives up m_ViewLock, which lets ReleaseViews
        // lower the count. Do not call this from inside a ForEachView callback: that callback's
        // own use would keep iUsers above zero and the wait would not end.
        std::unique_lock g(m_ViewLock);
        auto it = std::find_if(m_aWarZoneViews.begin(), m_aWarZoneViews.end(),
                               [&](const std::shared_ptr<T_ViewLink>& p) { return p->pView == pView; });
        if (it == m_aWarZoneViews.end())
            return;
        std::shared_ptr<T_ViewLink> pLink = *it;
        m_aWarZoneViews.erase(it);
        bLast = m_aWarZoneViews.empty();
        m_ViewReleased.wait(g, [&] { return pLink->iUsers == 0; });
    }
    // Runs after m_ViewLock is released, so the lock is not held while messages are sent.
    if (bLast)
        SubscribeSectorPush(false);
}

int CWarZoneCloudClient::GetWarZoneViewCount() const
{
    std::lock_guard g(m_ViewLock);
    return int(m_aWarZoneViews.size());
}

CWarZoneCloudClient::CViewLinks CWarZoneCloudClient::UseViews()
{
    // Counting and copying under one lock means a disconnect sees either the raised count or a
    // list taken without its view. The copy shares the links, so the later decrement reaches the
    // same counters.
    std::lock_guard g(m_ViewLock);
    for (const auto& p : m_aWarZoneViews)
        ++p->iUsers;
    return m_aWarZoneViews;
}

void CWarZoneCloudClient::ReleaseViews(const CViewLinks& aLinks)
{
    {
        std::lock_guard g(m_ViewLock);
        for (const auto& p : aLinks)
            --p->iUsers;
    }
    // All waiters are woken because several disconnects may wait on this one condition for
    // different links; each rechecks its own count.
    m_ViewReleased.notify_all();
}

template <class Fn>
void CWarZoneCloudClient::ForEachView(Fn fn)
{
    // The callbacks run without m_ViewLock, on the thread that delivered the reply or push. A view
    // connected meanwhile is not in this list and gets the next result. fn must not throw, or
    // ReleaseViews would be skipped and a later disconnect would wait forever.
    const CViewLinks aLinks = UseViews();
    for (const auto& p : aLinks)
        fn(*p->pView);
    ReleaseViews(aLinks);
}

void CWarZoneCloudClient::ConnectRadarView(CIoViewRadar* pView)
{
    // Only the window handle is kept, not the view pointer. The window must therefore exist before
    // connecting: without one the handle is null, which counts as no radar view.
    std::lock_guard g(m_ViewLock);
    m_hRadarView = pView ? pView->GetSafeHwnd() : nullptr;
}

void CWarZoneCloudClient::DisconnectRadarView(CIoViewRadar*)
{
    {
        std::lock_guard g(m_ViewLock);
        m_hRadarView = nullptr;
    }
    SubscribeRadarPush(false);
}

bool CWarZoneCloudClient::HasRadarView() const
{
    std::lock_guard g(m_ViewLock);
    return m_hRadarView != nullptr;
}

bool CWarZoneCloudClient::ForwardRadarData(const std::string& strEvent, const std::string& strText)
{
    // An unknown name leaves -1 and is turned away below. The radar handlers do not use
    // AcceptReply, so the window also receives replies the service refused.
    int iKind = -1;
    if (strEvent == kEvRadars)
        iKind = CIoViewRadar::ERTRadarData;
    else if (strEvent == kEvRadarStocks)
        iKind = CIoViewRadar::ERTRadarStocks;
    else if (strEvent.empty())
        iKind = CIoViewRadar::ERTRadarPush;
    if (iKind < 0)
        return false;
    // Held across the post, so once DisconnectRadarView has cleared the handle no further message
    // is posted to that window. Messages already queued can still arrive.
    std::lock_guard g(m_ViewLock);
    if (!m_hRadarView)
        return false;
    // The text must outlive this call, so it is copied to the heap. A successful post hands
    // ownership to the window, which must delete it; a failed post leaves it here to be deleted.
    auto* pText = new std::string(strText);
    if (!::PostMessage(m_hRadarView, CIoViewRadar::kMsgRadarText, WPARAM(iKind), LPARAM(pText))) {
        delete pText;
        return false;
    }
    return true;
}

// ---- stored values --------------------------------------------------------------------------

T_WarZonePublicConfig CWarZoneCloudClient::GetPublicConfig() const
{
    return Copy(m_ConfigLock, m_PublicConfig);
}

T_WarZoneSectorsParam CWarZoneCloudClient::GetSectorsParam() const
{
    bool bSet = false;
    {
        CLockSingleGuard g(m_SectorsParamLock);
        bSet = m_bSectorsParamSet;
    }
    if (!bSet) {
        // The date is worked out between the two lock scopes, so threads filtering pushes do not
        // wait for the clock and calendar. If parameters are stored in the meantime,
        // StoredSectorsParam checks the flag again and ignores this default.
        const CString StrToday = TodayTradingDate();
        CLockSingleGuard g(m_SectorsParamLock);
        m_StrDefaultDate = StrToday;
    }
    return StoredSectorsParam();
}

T_WarZoneSectorsParam CWarZoneCloudClient::StoredSectorsParam() const
{
    T_WarZoneSectorsParam Param;
    {
        // The default date is only put into the copy, so it can move on with the day until a view
        // stores its own parameters. It is empty until GetSectorsParam has run once.
        CLockSingleGuard g(m_SectorsParamLock);
        Param = m_SectorsParam;
        if (!m_bSectorsParamSet)
            Param.date = m_StrDefaultDate;
    }
    // Only the copy's time is cleared; the stored time stays and shows again when the period
    // changes.
    if (Param.period == L"Day1")
        Param.time.Empty();
    return Param;
}

T_WarZonePositionParam CWarZoneCloudClient::GetPositionParam() const
{
    return Copy(m_PositionParamLock, m_PositionParam);
}

T_WarZoneRadarParam CWarZoneCloudClient::GetRadarParam() const
{
    return Copy(m_RadarLock, m_RadarParam);
}

T_WarZoneRecord CWarZoneCloudClient::GetWarZoneRecord() const
{
    return Copy(m_RecordLock, m_WarZoneRecord);
}

T_WarZoneSectorsResult CWarZoneCloudClient::GetSectorsResult() const
{
    return Copy(m_SectorsResultLock, m_SectorsResult);
}

T_WarZoneStrategyRecord CWarZoneCloudClient::GetStrategyRecord() const
{
    return Copy(m_StrategyLock, m_StrategyRecord);
}

CString CWarZoneCloudClient::TodayTradingDate() const
{
    // The local clock is the last resort, after the center set by SetCenterManager and the
    // process's own. Only the latter is released, because it was obtained here.
    CGmtTime Now = CGmtTime::GetCurrentTime();
    if (CAbsCenterManager* pOwn = m_pCenter.load()) {
        Now = pOwn->GetServerTime();
    } else if (CAbsCenterManager* pCenter = GetCenterManagerObj(0)) {
        Now = pCenter->GetServerTime();
        pCenter->Release();
    }
    // The time is shifted by the market's offset first, so that the date changes at the market's
    // midnight rather than at GMT midnight.
    int iDate = GetGmtDate(CGmtTime(Now.GetTime() + kMarketZoneMinutes * 60));
    // Without a calendar, or when no earlier trading day is found (a result of 0 or less), the
    // calendar date stands.
    if (CTradeCalendar* pCalendar = CTradeCalendar::ins(); pCalendar && !pCalendar->IsTradeDate(kShanghaiMarket, iDate))
        if (const int iPrev = pCalendar->PrevTradeDate(kShanghaiMarket, iDate); iPrev > 0)
            iDate = iPrev;
    CString s;
    // The date is packed as year, month, day in decimal digits: one ending in 0307 gives month 3
    // from / 100 % 100 and day 7 from % 100, padded to "03" and "07".
    s.Format(L"%04d-%02d-%02d", iDate / 10000, iDate / 100 % 100, iDate % 100);
    return s;
}

// ---- parameters -----------------------------------------------------------------------------

void CWarZoneCloudClient::SetSectorsParam(const T_WarZoneSectorsParam& Param, bool bSend, bool bForce)
{
    // Fetched before the lock is taken, since GetSectorsParam takes the same one.
    const T_WarZoneSectorsParam Current = GetSectorsParam();
    {
        CLockSingleGuard g(m_SectorsParamLock);
        // Before the first store the comparison is with the defaults, so passing them back
        // unchanged stores nothing and the date keeps following today. With bForce they are stored
        // and the date becomes fixed. An early return also skips the send, even with bSend.
        if (Param == (m_bSectorsParamSet ? m_SectorsParam : Current) && !bForce)
            return;
        m_SectorsParam = Param;
        m_bSectorsParamSet = true;
    }
    // Sends only the stocks request; a caller that needs the sectors record too calls
    // RequestSectors itself. The lock is already released, as the request reads the parameters
    // back under it.
    if (bSend)
        RunOrCollect(&CWarZoneCloudClient::RequestSectorsStocks);
}

void CWarZoneCloudClient::SetPositionParam(const T_WarZonePositionParam& Param, bool bSend, bool bForce)
{
    {
        CLockSingleGuard g(m_PositionParamLock);
        if (Param == m_PositionParam && !bForce)
            return;
        m_PositionParam = Param;
    }
    if (bSend)
        RunOrCollect(&CWarZoneCloudClient::RequestPositionStocks);
}

void CWarZoneCloudClient::SetRadarParam(const T_WarZoneRadarParam& Param, bool bSend, bool bForce)
{
    {
        CLockSingleGuard g(m_RadarLock);
        if (Param == m_RadarParam && !bForce)
            return;
        m_RadarParam = Param;
    }
    if (bSend)
        RunOrCollect(&CWarZoneCloudClient::RequestRadars);
}

void CWarZoneCloudClient::RunOrCollect(RequestOp pfn)
{
    if (m_bBatching) {
        CLockSingleGuard g(m_BatchLock);
        // Only the operation is kept, not its parameters, which are read when it runs. Setting
        // sectors, position and sectors again in one batch sends two requests, sectors stocks
        // first, with the last sectors values.
        if (std::find(m_aPendingBatch.begin(), m_aPendingBatch.end(), pfn) == m_aPendingBatch.end())
            m_aPendingBatch.push_back(pfn);
        return;
    }
    (this->*pfn)();
}

void CWarZoneCloudClient::BeginBatch()
{
    // A flag, not a count: batches do not nest, and the first EndBatch ends the batch.
    m_bBatching = true;
}

void CWarZoneCloudClient::EndBatch()
{
    m_bBatching = false;
    std::vector<RequestOp> aOps;
    {
        // The list is swapped out so the requests run without the lock and the next batch starts
        // empty.
        CLockSingleGuard g(m_BatchLock);
        aOps.swap(m_aPendingBatch);
    }
    for (RequestOp pfn : aOps)
        (this->*pfn)();
}

// ---- requests -------------------------------------------------------------------------------

void CWarZoneCloudClient::SendNamed(const std::string& strEvent, const std::string& strBody)
{
    auto it = m_mapRoutes.find(strEvent);
    if (it == m_mapRoutes.end() || !m_EventDispatch.IsRegistered(strEvent))
        return;
    SendEvent(strEvent, it->second.m_StrPath, strBody, it->second.m_StrMethod);
}

void CWarZoneCloudClient::RequestSectorsConfig()
{
    SendNamed(kEvSectorsConfig, std::string());
}

void CWarZoneCloudClient::RequestSectors()
{
    std::string strBody;
    // Uses GetSectorsParam rather than the stored copy, so a default date is brought up to today
    // before each request.
    GetSectorsParam().ToJson(strBody);
    SendNamed(kEvSectors, strBody);
}

void CWarZoneCloudClient::RequestSectorsStocks()
{
    std::string strBody;
    GetSectorsParam().ToJson(strBody);
    SendNamed(kEvSectorsStocks, strBody);
}

void CWarZoneCloudClient::RequestPositionStocks()
{
    std::string strBody;
    GetPositionParam().ToJson(strBody);
    SendNamed(kEvPositionStocks, strBody);
}

void CWarZoneCloudClient::RequestRadars()
{
    std::string strBody;
    GetRadarParam().ToJson(strBody);
    SendNamed(kEvRadars, strBody);
    SubscribeRadarPush(true);
}

void CWarZoneCloudClient::RequestRadarStocks()
{
    std::string strBody;
    GetRadarParam().ToJson(strBody);
    SendNamed(kEvRadarStocks, strBody);
}

void CWarZoneCloudClient::SubscribeSectorPush(bool bSubscribe)
{
    // OnSectors calls this on a reply thread, so it takes the date already found instead of
    // looking up today's.
    const T_WarZoneSectorsParam Sectors = StoredSectorsParam();
    if (!Sectors.IsEmpty()) {
        // The subscription names only the period; date, strategy and time are checked when a
        // signal arrives, in PassesPushFilter.
        SendWssEvent(EWWESectorSignal, Sectors.period, bSubscribe);
        SendWssEvent(EWWEStockSignal, Sectors.period, bSubscribe);
    }
    const T_WarZonePositionParam Position = GetPositionParam();
    if (!Position.period.empty())
        SendWssEvent(EWWEPositionChange, *Position.period.begin(), bSubscribe);
}

void CWarZoneCloudClient::SubscribeRadarPush(bool bSubscribe)
{
    const T_WarZoneRadarParam Param = GetRadarParam();
    if (!Param.IsEmpty())
        SendWssEvent(EWWERadar, Param.period, bSubscribe);
}

// ---- replies --------------------------------------------------------------------------------

void CWarZoneCloudClient::OnEvent(const std::string& strEvent, const std::string& strReply)
{
    m_EventDispatch.Dispatch(this, strEvent, strReply);
}

bool CWarZoneCloudClient::AcceptReply(const std::string& strEvent, const std::string& strReply) const
{
    Json::Value Root;
    Json::Reader Reader;
    CString StrWhy;
    if (!Reader.parse(strReply, Root, false) || !Root.isObject()) {
        StrWhy = L"the reply is not a JSON object";
    } else {
        const Json::Value& Code = Root["code"];
        // A missing code reads as null and is refused, as is a string "0". The type is tested
        // first because asInt64 throws on values it cannot convert.
        if (!Code.isIntegral() || Code.asInt64() != 0) {
            StrWhy = L"the service refused the request (code " + Wide(Code.isNull() ? "missing" : Json::FastWriter().write(Code)) + L")";
            // FastWriter ends its text with a newline, which would break the log line.
            StrWhy.Replace(L"\n", L"");
        }
    }
    if (StrWhy.IsEmpty())
        return true;
    CString StrPath;
    if (auto it = m_mapRoutes.find(strEvent); it != m_mapRoutes.end())
        StrPath = it->second.m_StrPath;
    CCloudClient::Log(L"war zone " + StrPath + L": " + StrWhy + L"; nothing changed");
    return false;
}

void CWarZoneCloudClient::OnRadars(const std::string& strText)
{
    ForwardRadarData(kEvRadars, strText);
}

void CWarZoneCloudClient::OnRadarStocks(const std::string& strText)
{
    ForwardRadarData(kEvRadarStocks, strText);
}

void CWarZoneCloudClient::OnSectorsConfig(const std::string& strText)
{
    // A refused reply returns before anything is stored, so the last good value stays and the
    // views are not called. The other storing reply handlers do the same.
    if (!AcceptReply(kEvSectorsConfig, strText))
        return;
    T_WarZonePublicConfig Config;
    {
        CLockSingleGuard g(m_ConfigLock);
        m_PublicConfig.Parse(strText);
        // The copy lets the views be called after the lock is released, so a view may call
        // GetPublicConfig from its callback.
        Config = m_PublicConfig;
    }
    ForEachView([&](CWarZoneViewPort& View) { View.SendPublicConfig(Config); });
}

void CWarZoneCloudClient::OnSectors(const std::string& strText)
{
    if (!AcceptReply(kEvSectors, strText))
        return;
    T_WarZoneRecord Record;
    {
        CLockSingleGuard g(m_RecordLock);
        m_WarZoneRecord.Parse(strText);
        Record = m_WarZoneRecord;
    }
    ForEachView([&](CWarZoneViewPort& View) { View.PostWarZoneRecord(Record); });
    // Asked for after the views have been handed the record, so the signals this subscription
    // brings follow the record they belong to.
    SubscribeSectorPush(true);
}

void CWarZoneCloudClient::OnSectorsStocks(const std::string& strText)
{
    if (!AcceptReply(kEvSectorsStocks, strText))
        return;
    T_WarZoneSectorsResult Result;
    {
        CLockSingleGuard g(m_SectorsResultLock);
        m_SectorsResult.Parse(strText);
        Result = m_SectorsResult;
    }
    ForEachView([&](CWarZoneViewPort& View) { View.PostSectorsResult(Result); });
}

void CWarZoneCloudClient::OnPositionStocks(const std::string& strText)
{
    if (!AcceptReply(kEvPositionStocks, strText))
        return;
    T_WarZoneStrategyRecord Record;
    {
        CLockSingleGuard g(m_StrategyLock);
        m_StrategyRecord.Parse(strText);
        Record = m_StrategyRecord;
    }
    ForEachView([&](CWarZoneViewPort& View) { View.PostStrategyRecordResult(Record); });
}

// ---- pushes ---------------------------------------------------------------------------------

void CWarZoneCloudClient::OnWssEvent(int eKind, const std::string& strText)
{
    m_PushDispatch.Dispatch(this, eKind, strText);
}

bool CWarZoneCloudClient::PassesPushFilter(const T_WarZoneSectorsParam& Param, const CString& StrTradeDate,
                                           const CString& StrStrategy, const CString& StrPeriod,
                                           const CString& StrTradeTime)
{
    if (StrTradeDate != Param.date || StrStrategy != Param.strategyCode || StrPeriod != Param.period)
        return false;
    // The time is a substring test: a signal at "09:35:00" passes for the parameter "09:35", but
    // one at "09:36:00" does not.
    return StrTradeTime.IsEmpty() || StrTradeTime.Find(Param.time) >= 0;
}

void CWarZoneCloudClient::OnRadarPush(const std::string& strText)
{
    ForwardRadarData(std::string(), strText);
}

void CWarZoneCloudClient::OnSectorSignalPush(const std::string& strText)
{
    if (strText.empty())
        return;
    T_WarZoneSectorSignal Signal;
    // Parsed only for the filter; the views get the original text.
    Signal.Parse(strText);
    if (!PassesPushFilter(StoredSectorsParam(), Signal.tradeDate, Signal.strategyCode, Signal.period, Signal.tradeTime))
        return;
    ForEachView([&](CWarZoneViewPort& View) { View.PushSectorSignal(strText); });
}

void CWarZoneCloudClient::OnStockSignalPush(const std::string& strText)
{
    if (strText.empty())
        return;
    T_WarZoneStockSignal Signal;
    Signal.Parse(strText);
    if (!PassesPushFilter(StoredSectorsParam(), Signal.tradeDate, Signal.strategyCode, Signal.period, Signal.tradeTime))
        return;
    ForEachView([&](CWarZoneViewPort& View) { View.PushStockSignal({strText, std::string()}); });
}

void CWarZoneCloudClient::OnPositionPush(const std::string& strText)
{
    if (strText.empty())
        return;
    T_WarZoneStrategyRecord Batch;
    Batch.Parse(strText);
    T_WarZoneStrategyRecord Record;
    {
        CLockSingleGuard g(m_StrategyLock);
        // A push is merged into the record of the last position reply instead of replacing it, and
        // the views are then sent the whole merged record. Parsing is done beforehand to keep the
        // lock short.
        m_StrategyRecord.MergePush(Batch);
        Record = m_StrategyRecord;
    }
    ForEachView([&](CWarZoneViewPort& View) { View.PostStrategyRecordResult(Record); });
}

void CWarZoneCloudClient::OnPositionWarnPush(const std::string& strText)
{
    if (strText.empty())
        return;
    T_WarZoneStrategyRecordWarn Warn;
    // Must stay before Parse, or it would overwrite a tag read from the text. The warning is not
    // stored, so a view connected later does not get it.
    Warn.tag = 0;
    Warn.Parse(strText);
    ForEachView([&](CWarZoneViewPort& View) { View.PostStrategyRecordWarn(Warn); });
}

}  // namespace zvq_cloudengine
