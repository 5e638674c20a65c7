/*
 * Runs the centre of the program: it joins the market engine, the merchandise model, the login,
 * the listeners and the link to the quote servers. Requests are cloned and queued for one worker
 * thread, which serves them from the in-process feed or hands them to the link. Results are
 * gathered in m_Outbox as closures and posted to the UI thread, where the Apply methods write the
 * model first and then tell the listeners. Login steps have a queue of their own, because they
 * must run while the market's history is still being walked. While the user has cut the quotes,
 * requests wait on the worker and deliveries on the UI thread until ResumeQuotes lets them go.
 */
#include "center_manager.h"

#include "centerhub/EmbeddedMarket.h"
#include "gatepass.h"
#include "user_block_link.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/ServerList.h"
#include "centerhub/UserBlockManager.h"
#include "digest.h"
#include "new_stock_reply.h"
#include "paths.h"
#include "text_util.h"

#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePriceNotify.h"

#include "winthread.h"
#include "winuser.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <unordered_map>

namespace centerhub::detail {

namespace {

// Set by GetCenterManagerObj and cleared by the destructor of the manager it points to, so it
// holds no reference of its own.
CenterManager* g_pProcessInstance = nullptr;
std::function<void()> g_fnCatchUpHold;  // tests only
// The last manager to run PublishShared takes this over. An earlier one then leaves the shared
// stores alone in LoadUserData, Logout and its destructor.
CenterManager* g_pPublisher = nullptr;  // whose directory the shared block stores point into

// Taken from the steady clock, so a change of the system time does not disturb it. The value has
// no meaning as a date; use it for differences and for the replay clock.
double RealSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- components ------------------------------------------------------------------------------

class QuoteComm final : public CQuoteComm {
public:
    // iServer: the server's position in the link's list; -1 the market inside the program.
    QuoteComm(CenterManager& m, int iServer) : m_Manager(m), m_iServer(iServer) {}
    void FillServerState(CServerState& s) const override
    {
        // Two cases: without a link, or with position -1, the fixed figures of the in-process
        // market are given, otherwise those of the server at m_iServer in the link's list.
        RemoteLink* link = m_Manager.Link();
        if (m_iServer < 0 || !link) {
            s.m_StrServerName = L"内置行情";
            s.m_StrServerAddr = L"embedded";
            s.m_iNetType = 5;
            s.m_iMaxOnline = 1;
            s.m_uiPing = 0;
            s.m_iScore = 100;
            s.m_iOrder = 0;
            s.m_bConnected = IsConnected();
        } else {
            const T_QuoteServerEntry& e = link->Servers()[size_t(m_iServer)];
            s.m_StrServerName = e.m_StrName;
            s.m_StrServerAddr = e.m_StrAddr;
            s.m_uiPort = UINT(e.m_iPort);
            s.m_iNetType = e.m_iNetType;
            s.m_iMaxOnline = 0;
            s.m_uiPing = link->FlowOf(m_iServer).ping;
            // The score is worked out from s as filled so far, so the ping has to be in place
            // before this call.
            s.m_iScore = COptimizeServer::CalcServerScore(s);
            s.m_iOrder = m_iServer;
            s.m_bConnected = IsConnected();
        }
        // The in-process market has position -1 but reports the id 0.
        s.m_iServerId = m_iServer < 0 ? 0 : m_iServer;
        DWORD seconds = 0;
        GetFlow(s.m_ullBytesUp, s.m_ullBytesDown, seconds);
        s.m_dwConnectedSeconds = seconds;
    }
    bool IsConnected() const override
    {
        if (m_iServer < 0 || !m_Manager.Link())
            return m_Manager.IsConnected() != FALSE;
        // The server quotes come from, while they come: not while the user has cut them nor
        // while the link is lost and tried again.
        return m_Manager.IsConnected() != FALSE && m_Manager.Link()->Current() == m_iServer;
    }
    void GetFlow(ULONGLONG& up, ULONGLONG& down, DWORD& seconds) const override
    {
        if (m_iServer < 0 || !m_Manager.Link()) {
            // Nothing travels; the counters say how much was asked and answered.
            up = m_Manager.RequestCount() * 64;
            down = m_Manager.ReplyCount() * 256;
            seconds = 0;
            return;
        }
        const RemoteLink::Flow& f = m_Manager.Link()->FlowOf(m_iServer);
        up = f.up;
        down = f.down;
        // since is on the same clock as RealSeconds. The cast drops the fraction: connected at
        // 100.0 and asked at 163.7 gives 63 seconds.
        seconds = f.connected && f.since > 0 ? DWORD(RealSeconds() - f.since) : 0;
    }

private:
    CenterManager& m_Manager;
    int m_iServer;
};

class QuoteCommHolder final : public CQuoteCommHolder {
public:
    // One object per quote server of the link, else one for the market inside the program.
    explicit QuoteCommHolder(CenterManager& m) : m_Manager(m) { Rebuild(); }
    // Replaces all the objects, so pointers handed out earlier by GetQuoteComms are dead
    // afterwards. It runs once from the constructor, when there is no link yet, and again from
    // MakeLink once the link is there.
    void Rebuild()
    {
        m_aComms.clear();
        const int n = m_Manager.Link() ? int(m_Manager.Link()->Servers().size()) : 0;
        if (n == 0)
            m_aComms.push_back(std::make_unique<QuoteComm>(m_Manager, -1));
        for (int i = 0; i < n; ++i)
            m_aComms.push_back(std::make_unique<QuoteComm>(m_Manager, i));
    }
    void GetQuoteComms(CArray<CQuoteComm*, CQuoteComm*>& a) const override
    {
        // The array is emptied first and then filled with borrowed pointers; the holder keeps the
        // objects.
        a.RemoveAll();
        for (const auto& c : m_aComms)
            a.Add(c.get());
    }

private:
    CenterManager& m_Manager;
    std::vector<std::unique_ptr<QuoteComm>> m_aComms;
};

class NewsComm final : public CNewsComm {
public:
    std::atomic<bool> m_bConnected{false};  // set by the login's worker step, read on the UI thread
    void GetConnectStatus(int& connected, CString& text, int& v1, int& v2) const override
    {
        connected = m_bConnected ? 1 : 0;
        text = m_bConnected ? L"已连接" : L"未连接";
        v1 = v2 = 0;
    }
    void FillServerState(CNewsServerState& s) const override
    {
        s.m_StrServerName = L"内置资讯";
        s.m_StrServerAddr = L"embedded";
        s.m_bConnected = m_bConnected;
    }
};

// The embedded market publishes no news; its news "server" connects at once.
class NewsClient final : public CNewsClient {
public:
    void Connect(int) override { m_Comm.m_bConnected = true; }
    void Disconnect() override { m_Comm.m_bConnected = false; }
    void GetNewsComms(CArray<CNewsComm*, CNewsComm*>& a) const override
    {
        a.RemoveAll();
        // The interface hands out changeable pointers from a const method, hence the cast. The
        // object is a member, so the pointer is good as long as the news client lives.
        a.Add(const_cast<NewsComm*>(&m_Comm));
    }

private:
    NewsComm m_Comm;
};

// Holds no login state of its own: each call that needs some goes on to the center manager, so
// this object and the manager cannot disagree.
class AuthClientHolder final : public CAuthClientHolder {
public:
    explicit AuthClientHolder(CenterManager& m) : m_Manager(m) {}
    bool IsLoaded() const override { return true; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return m_Manager.GetCurrentUser(); }
    BOOL Login(const CString& a, const CString& p) override { return m_Manager.Login(a, p); }
    void Logout() override { m_Manager.Logout(); }
    void OnTimerTick() override {}
    // An offline login counts as authorised too, because OfflineLogin ends in the same state
    // ELSLoggedIn.
    bool CheckAuthorization() override { return m_Manager.GetLoginState() == ELSLoggedIn; }
    BOOL LoginWithCode(const CString& m, const CString& c) override { return m_Manager.LoginWithCode(m, c); }
    bool AutoLogin() override { return m_Manager.LoginWithPhoneToken(); }
    CString GetPrivateDataUrl() const override { return m_Manager.PrivateDataUrl(); }
    void RegisterExtendDataNotify(iExtendDataNotify* pNotify) override { m_Manager.SetExtendDataNotify(pNotify); }
    void RefreshUser() override { m_Manager.RefreshUserInfo(); }
    void SetTradeConfig(const CString& StrModule) override { m_Manager.SetTradeConfig(StrModule); }
    CString GetTradeConfig() const override { return m_Manager.GetTradeConfig(); }
    void SetSessionId(const std::string& strSessionId) override { m_Manager.SetSessionId(strSessionId); }
    void Release() override { m_Manager.ReleaseAuthSession(); }
    // The user object is the center manager's: closing it ends the login.
    void CloseUser() override
    {
        // Before FinishLogin there is no user object though a login may be under way. Calling
        // Logout then would stop the link and set the state back to idle, so nothing is done.
        if (m_Manager.GetCurrentUser())
            m_Manager.Logout();
    }
    CString GetHotline() const override { return m_Manager.GetHotline(); }

private:
    CenterManager& m_Manager;
};

class RequestService final : public CRequestService {
public:
    explicit RequestService(CenterManager& m) : m_Manager(m) {}
    bool RequestData(const CMmiCommBase& req, CReqNodeArray& nodes, int flag, int id) override
    {
        // The manager takes the id before the flag, the reverse of this interface's order. A
        // negative result means that the request was refused, and then no node is added.
        const int got = m_Manager.RequestData(req, id, flag);
        if (got < 0)
            return false;
        T_ReqNode n;
        n.m_iCommunicationId = got;
        n.m_eCommType = req.GetCommType();
        nodes.Add(n);
        return true;
    }

private:
    CenterManager& m_Manager;
};

// ---- construction ----------------------------------------------------------------------------

CenterManager::CenterManager(const T_CenterConfig& config) : m_Config(config), m_Accounts(config.m_StrAccountFile)
{
    // A start time of zero or less means the present time, and a replay speed of zero or less
    // means 1.0.
    if (m_Config.m_iStartTime <= 0)
        m_Config.m_iStartTime = std::int64_t(std::time(nullptr));
    if (m_Config.m_fReplaySpeed <= 0)
        m_Config.m_fReplaySpeed = 1.0;
    // The worker sleeps for this long between two ticks. The floor of 10 ms keeps it from spinning
    // when the setting is zero or negative.
    if (m_Config.m_iPushIntervalMs < 10)
        m_Config.m_iPushIntervalMs = 10;
    // The helpers keep a reference to this manager and are owned by it, so they must not be used
    // once it is gone.
    m_pQuoteComm = std::make_unique<QuoteCommHolder>(*this);
    m_pAuth = std::make_unique<AuthClientHolder>(*this);
    m_pNews = std::make_unique<NewsClient>();
    m_pRequestService = std::make_unique<RequestService>(*this);
    // Windows that attach merchandise for their prices are part of the subscription.
    IRealtimePriceNotifyMsg::AddAttachObserver(this, [this] { ScheduleAttendCollect(); });
}

bool CenterManager::Init()
{
    // This is the one step whose failure makes Init return false. CreateCenterManager then
    // releases the object, and the destructor copes with a worker that was never started.
    if (!m_Delivery.Create())
        return false;
    marketsim::EngineConfig ec;
    ec.seed = m_Config.m_uSeed;
    ec.dataDir = ToUtf8(m_Config.m_StrMarketDataDir);
    ec.userDataDir = ToUtf8(m_Config.m_StrUserDataDir);
    ec.syntheticTotal = m_Config.m_uSyntheticTotal;
    ec.workerThreads = m_Config.m_iEngineThreads;
    ec.riskFreeRate = m_Config.m_fRiskFreeRate;  // the market values its options at the rate the views price with
    // The clock is set on the worker: walking the history to the start time takes a while.
    m_pEngine = std::make_unique<marketsim::Engine>(ec);
    // The directory and the option tables come from the universe, not from the quotes, so they can
    // be built here, before the history has been walked to the start time.
    m_Model.Build(m_pEngine->GetUniverse());
    centerhub::BuildOptionProducts(m_pEngine->GetUniverse(), m_mapOptionProducts);
    centerhub::BuildOptionSeriesTable(m_pEngine->GetUniverse(), m_mapOptionSeries);
    // The A/H pairs are part of the merchandise list: known before any view asks.
    {
        CAHPairArray pairs;
        AHPairsOf(m_pEngine->GetUniverse(), pairs);
        // The map leads from the H share to its A share. If an H key came twice, the later pair
        // would replace the earlier.
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
            m_mapAShares[pairs[i].m_KeyH] = pairs[i].m_KeyA;
    }
    m_pBlockLink = std::make_unique<UserBlockLink>(&m_pEngine->GetUniverse());
    PublishShared();
    // Entries marked as embedded make no link. If none other remains, m_pLink stays null and the
    // in-process market serves the quotes. This choice is made before the worker exists and
    // governs nearly every method below.
    std::vector<T_QuoteServerEntry> entries, servers;
    ReadQuoteServers(m_Config.m_StrServerInfoFile, entries);
    for (const auto& e : entries)
        if (!e.IsEmbedded())
            servers.push_back(e);
    if (!servers.empty())
        MakeLink(servers);
    // Until the catch-up is over GetServerTime answers with this value, so the views have a
    // sensible time from the start.
    m_iMarketNow = m_Config.m_iStartTime;
    {
        std::lock_guard lock(m_ClockLock);
        m_Replay.Start(m_Config.m_iStartTime, RealSeconds(), m_Config.m_fReplaySpeed);
    }
    // This has to follow MakeLink, which rebuilds the comm objects. Taken earlier, the states
    // would describe the in-process market instead of the servers.
    CArray<CServerState, const CServerState&> states;
    CArray<CQuoteComm*, CQuoteComm*> comms;
    m_pQuoteComm->GetQuoteComms(comms);
    for (INT_PTR i = 0; i < comms.GetSize(); ++i) {
        CServerState s;
        comms[i]->FillServerState(s);
        states.Add(s);
    }
    COptimizeServer::Instance()->SetServers(states);
    if (m_pLink) {
        // The speed test measures a real round trip to each server.
        RemoteLink* link = m_pLink.get();
        // The closure holds the bare link pointer, so the destructor takes the pinger away again.
        // The measured time is also stored in the link's flow record, from which FillServerState
        // reads it.
        COptimizeServer::Instance()->SetPinger([link](const CServerState& s) -> UINT {
            for (size_t i = 0; i < link->Servers().size(); ++i) {
                const T_QuoteServerEntry& e = link->Servers()[i];
                // Servers are matched by address and port because the states here carry no
                // reliable position: the optimizer may hold them in another order than the link.
                if (e.m_StrAddr == s.m_StrServerAddr && UINT(e.m_iPort) == s.m_uiPort) {
                    const unsigned ms = RemoteLink::Ping(e, 1000, COptimizeServer::kMaxPing, link->Proxy());
                    link->FlowOf(int(i)).ping = ms;
                    return ms;
                }
            }
            // A server that the link does not know counts as kMaxPing.
            return COptimizeServer::kMaxPing;
        });
    }
    // Started last, since the thread uses the engine, the link and the clock set up above without
    // any further check.
    m_Worker = std::thread([this] { WorkerMain(); });
    return true;
}

bool CenterManager::GetOptionProducts(COptionProductMap& aProducts) const
{
    // The caller gets a copy of its own. The result tells whether there is anything in it, and an
    // empty table still overwrites what the caller passed in. GetOptionSeries works alike.
    aProducts = m_mapOptionProducts;
    return !aProducts.empty();
}

bool CenterManager::GetOptionSeries(COptionSeriesMap& aSeries) const
{
    aSeries = m_mapOptionSeries;
    return !aSeries.empty();
}

}  // namespace centerhub::detail (reopened below)

std::shared_ptr<const marketsim::Engine> GetEmbeddedMarket(const CAbsCenterManager* pCenter)
{
    // The cast yields null both for a null argument and for a center manager of another class, and
    // the caller then gets an empty pointer.
    const auto* pOurs = dynamic_cast<const centerhub::detail::CenterManager*>(pCenter);
    return pOurs ? pOurs->GetEmbeddedMarket() : nullptr;
}

namespace centerhub::detail {

bool CenterManager::RequestNewStockReply(bool bListed)
{
    HWND h = m_hNotifyWnd.load();
    if (!h || !m_pEngine)
        return false;
    // The text is made on the calling thread and put on the heap, because a posted message is read
    // after this method has returned. Once the post succeeds, the receiving window owns the
    // string; if it fails, it is deleted here.
    auto* p = new std::string(centerhub::detail::NewStockReplyText(*m_pEngine, bListed));
    if (!PostMessageW(h, UM_CENTER_NEW_STOCKS, reinterpret_cast<WPARAM>(p), bListed ? 1 : 0)) {
        delete p;
        return false;
    }
    return true;
}

void CenterManager::PublishShared()
{
    // From here on the process-wide stores resolve codes in this manager's directory. They hold
    // pointers into it, which is why the destructor has to empty them.
    m_Model.PublishBlocks();
    g_pPublisher = this;
    CUserBlockManager::Instance()->SetMerchManager(&m_Model.Manager());
    CReportScheme::Instance()->SetPrivateRoot(m_Config.m_StrPrivateRoot);
}

CenterManager::~CenterManager()
{
    // The order of the shutdown matters: first the sources that call in from outside are closed,
    // then the worker is joined, and after that the things it used are taken down.
    IRealtimePriceNotifyMsg::RemoveAttachObserver(this);
    m_pGatepass.reset();  // its QR session calls back into the manager
    m_Offline.Stop();  // it leaves the listeners while they still exist
    if (m_pLink) {
        // The link's callbacks queue jobs, so it stops before the worker does. The pinger goes
        // next because it holds the link's bare pointer.
        m_pLink->Stop();
        COptimizeServer::Instance()->SetPinger(nullptr);
    }
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(m_QueueLock);
        m_bStop = true;
    }
    m_QueueCv.notify_all();
    // If Init failed at its first step there is no thread to join.
    if (m_Worker.joinable())
        m_Worker.join();
    m_Delivery.Destroy();
    m_pBlockLink.reset();
    if (g_pPublisher == this) {
        // The shared stores point into this directory: empty them.
        CUserBlockManager* ub = CUserBlockManager::Instance();
        // Saving has to come before DelAllUserBlock, or the user's blocks would already be gone
        // when the file is written. Without a user or a file path there is nothing to save to.
        if (m_pUser && !ub->GetFilePath().IsEmpty())
            ub->Save();
        ub->DelAllUserBlock();
        ub->SetMerchManager(nullptr);
        ub->SetNotifyWnd(nullptr);
        CSysBlockManager::Instance()->SetBlocks(CBlockArray());
        if (CBlockConfig* bc = CBlockConfig::PureInstance())
            bc->Reset({}, {}, -1);
        g_pPublisher = nullptr;
    }
    if (g_pProcessInstance == this)
        g_pProcessInstance = nullptr;
}

void CenterManager::AddRef()
{
    ++m_iRef;
}

void CenterManager::Release()
{
    // The last Release runs the destructor, which joins the worker. It must therefore not happen
    // in a job on the worker, as a thread cannot join itself.
    if (--m_iRef == 0)
        delete this;
}

CQuoteCommHolder* CenterManager::GetQuoteCommHolder() { return m_pQuoteComm.get(); }
CAuthClientHolder* CenterManager::GetAuthClientHolder() { return m_pAuth.get(); }
CNewsClient* CenterManager::GetNewsClient() { return m_pNews.get(); }
CRequestService* CenterManager::GetRequestService() { return m_pRequestService.get(); }

void CenterManager::SetImageItem(const CString& StrItem, const CString& StrLocalPath)
{
    m_mapImages[StrItem] = StrLocalPath;
}

// ---- worker ------------------------------------------------------------------------------------

void SetCatchUpHoldForTests(std::function<void()> fnHold)
{
    // The catch-up thread reads this without a lock, so it has to be set before a manager is
    // created.
    g_fnCatchUpHold = std::move(fnHold);
}

void CenterManager::Enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(m_QueueLock);
        // After the stop a job is dropped without being run. A caller gets no sign of it, so
        // nothing may depend on a job queued during the shutdown.
        if (m_bStop)
            return;
        m_Queue.push_back(std::move(job));
    }
    // Notified after the lock is given back, so the woken worker does not run straight into a held
    // mutex.
    m_QueueCv.notify_one();
}

// Steps queued here overtake the ordinary jobs and run even before the market is ready. They must
// not touch m_pFeed, which does not exist until then.
void CenterManager::EnqueueLoginStep(std::function<void()> job)
{
    {
        std::lock_guard lock(m_QueueLock);
        if (m_bStop)
            return;
        m_LoginQueue.push_back(std::move(job));
    }
    m_QueueCv.notify_one();
}

void CenterManager::WorkerMain()
{
    SetThreadDescription(GetCurrentThread(), L"centerhub");
    // Walking the history to the start time takes a while. It runs beside the worker so
    // the login's steps, which need no quotes, are answered meanwhile; every other job
    // waits for it, in its order, and the quotes reach the views as pushes.
    std::thread catchUp([this] {
        SetThreadDescription(GetCurrentThread(), L"centerhub-catchup");
        // Tests use this to keep the market in the state of not having caught up while they drive
        // the login.
        if (g_fnCatchUpHold)
            g_fnCatchUpHold();
        // The servers' market is the one shown: this one only gives the directory.
        if (!m_pLink)
            m_pEngine->SetTime(m_Config.m_iStartTime);
        {
            // Set under the queue's lock, since the worker's wait condition reads it; otherwise
            // the wake-up could fall between the test and the sleep and be lost.
            std::lock_guard lock(m_QueueLock);
            m_bCaughtUp = true;
        }
        m_QueueCv.notify_one();
    });
    const auto interval = std::chrono::milliseconds(m_Config.m_iPushIntervalMs);
    auto nextTick = std::chrono::steady_clock::now() + interval;
    // One round takes the waiting work under the lock, then without it runs the login steps,
    // adopts the market once it has caught up, runs the jobs, moves the clock if a tick is due and
    // posts the results.
    for (;;) {
        std::deque<std::function<void()>> logins, jobs;
        bool bNowReady = false;
        {
            std::unique_lock lock(m_QueueLock);
            // Until the market is ready the worker counts as busy, so WaitWorkerIdle also waits
            // for the catch-up and not just for empty queues.
            m_bBusy = !m_bMarketReady;
            if (!m_bBusy && m_Queue.empty() && m_LoginQueue.empty())
                m_IdleCv.notify_all();
            auto ready = [this] {
                // Before the market is ready an ordinary job does not wake the worker: it could
                // not run yet and the loop would spin. Login steps and the end of the catch-up do.
                return m_bStop || !m_LoginQueue.empty() ||
                       (m_bMarketReady ? !m_Queue.empty() : m_bCaughtUp);
            };
            // Without ticks there is no deadline: a manual clock moves by jobs, and a market that
            // is not ready has nothing to push.
            if (m_Config.m_bManualClock || !m_bMarketReady)
                m_QueueCv.wait(lock, ready);
            else
                m_QueueCv.wait_until(lock, nextTick, ready);
            if (m_bStop)
                break;
            // The queues are swapped out and run without the lock, so a job may itself call
            // Enqueue; what it adds waits for the next round.
            logins.swap(m_LoginQueue);
            // True in a single round, the one that first sees the catch-up finished. That round
            // also takes the jobs that have piled up since the start, in their order.
            bNowReady = !m_bMarketReady && m_bCaughtUp;
            if (m_bMarketReady || bNowReady)
                jobs.swap(m_Queue);
            m_bBusy = true;
        }
        for (auto& job : logins)
            job();
        if (bNowReady) {
            // Created before the jobs below are run, because they use m_pFeed without testing it.
            m_pFeed = std::make_unique<Feed>(*m_pEngine);
            m_pFeed->News().SetLinkBase(std::string(CStringA(m_Config.m_StrNewsLinkBase).GetString()));
            // The time is stored before the ready flag, since GetServerTime on another thread
            // trusts the flag.
            m_iMarketNow = m_pEngine->Now();
            m_bMarketReady = true;
            nextTick = std::chrono::steady_clock::now() + interval;
        }
        for (auto& job : jobs)
            job();
        if (m_bMarketReady && !m_Config.m_bManualClock && std::chrono::steady_clock::now() >= nextTick) {
            ClockTick();
            // Adding the interval rather than starting from now keeps the ticks evenly spaced.
            // Ticks missed during a long job are not made up: at 500 ms, with a tick due at 1000
            // and run at 2300, the next would be 1500, which is past, so it becomes 2800.
            nextTick += interval;
            const auto now = std::chrono::steady_clock::now();
            if (nextTick < now)
                nextTick = now + interval;
        }
        // The results of the whole round are posted together, which keeps replies and pushes in
        // the order they were made.
        FlushOutbox();
    }
    // The catch-up thread uses this object, so it has to end first. A stop during the walk through
    // the history therefore waits for that walk.
    catchUp.join();
    m_pFeed.reset();
    // Releases callers of WaitWorkerIdle that are still waiting when the loop ends.
    std::lock_guard lock(m_QueueLock);
    m_bBusy = false;
    m_IdleCv.notify_all();
}

void CenterManager::ClockTick()
{
    if (m_pLink)
        return;  // the server moves the clock and pushes
    std::int64_t t;
    {
        // The lock covers the reading of the replay clock alone. Moving the engine can take long,
        // and GetServerTime needs the same lock.
        std::lock_guard lock(m_ClockLock);
        t = m_Replay.MarketTime(RealSeconds());
    }
    // Market time counts whole seconds, so with short intervals many ticks find no change and end
    // here. A tick does not move the market back; SetMarketTime can.
    if (t > m_pEngine->Now()) {
        m_pEngine->SetTime(t);
        AfterClockMove();
    }
}

// Gathers what has changed since the last pass: market records, plug-in pushes, news and last the
// quotes. It has to run on the worker, as it uses the feed and fills the outbox.
void CenterManager::AfterClockMove()
{
    if (m_pLink)
        return;
    // Published before the test for cut quotes, so the time shown goes on while the figures stand
    // still.
    m_iMarketNow = m_pEngine->Now();
    // Cut: the market goes on, nothing is gathered; the pass after the reconnection takes
    // everything that changed meanwhile.
    if (m_bQuotesCut)
        return;
    MarketRecordPass();
    auto plugins = m_pFeed->PluginPushPass();
    if (!plugins.empty()) {
        auto shared = std::make_shared<std::vector<Feed::PluginPush>>(std::move(plugins));
        Deliver([this, shared] { ApplyPluginPushes(*shared); });
    }
    if (Reply news = m_pFeed->NewsPushPass(); !news.resps.empty())
        DeliverReply(std::move(news));
    PushBatch batch = m_pFeed->PushPass();
    if (batch.Empty())
        return;
    // Shared because a std::function must be copyable: copies of the closure then point to one
    // batch instead of copying it.
    auto shared = std::make_shared<PushBatch>(std::move(batch));
    Deliver([this, shared] { ApplyPush(*shared); });
}

void CenterManager::MarketRecordPass()
{
    // Integer division rounds down to the full minute: 34265 becomes 34260. One pass is made per
    // minute, and a jump over several minutes gives one record for the minute reached.
    const std::int64_t minute = m_pEngine->Now() / 60 * 60;
    if (minute == m_iLastRecordMinute)
        return;
    m_iLastRecordMinute = minute;
    auto records = m_pFeed->MarketRecords(minute);
    // A market whose members did not move since its newest record gets none (nights, breaks).
    std::vector<std::pair<std::int32_t, T_MarketRecord>> changed;
    // A market is recorded when its counts of rising, falling or equal members or its amount
    // differ from the last pass. A market seen for the first time has no match and is recorded as
    // well.
    for (const auto& [market, rec] : records) {
        auto same = [&](const std::pair<std::int32_t, T_MarketRecord>& o) {
            return o.first == market && o.second.m_iRiseCount == rec.m_iRiseCount &&
                   o.second.m_iFallCount == rec.m_iFallCount && o.second.m_iEqualCount == rec.m_iEqualCount &&
                   o.second.m_fAmount == rec.m_fAmount;
        };
        if (std::none_of(m_aLastRecords.begin(), m_aLastRecords.end(), same))
            changed.emplace_back(market, rec);
    }
    // The whole set is kept, not just the changed part, or a market that stood still once would
    // look new at the next pass.
    m_aLastRecords = std::move(records);
    if (changed.empty())
        return;
    auto shared = std::make_shared<std::vector<std::pair<std::int32_t, T_MarketRecord>>>(std::move(changed));
    Deliver([this, shared] { ApplyMarketRecords(*shared); });
}

// Everything that answers a request, errors of the link included, goes to the UI thread this way.
// The reply is moved into shared storage so that the closure can be copied.
void CenterManager::DeliverReply(Reply&& r)
{
    auto shared = std::make_shared<Reply>(std::move(r));
    Deliver([this, shared] { ApplyReply(*shared); });
}

void CenterManager::Deliver(std::function<void()> apply)
{
    // Whether the quotes are cut is asked when the closure runs on the UI thread, not when it is
    // queued. A reply already on its way when the user cuts the quotes is thus held back too.
    m_Outbox.push_back([this, apply = std::move(apply)] {
        if (m_bQuotesCut)
            m_HeldDeliveries.push_back(apply);
        else
            apply();
    });
}

void CenterManager::RunQuoteJob(std::function<void()> job)
{
    // The same test on the worker's side: a request that comes up during a cut waits in
    // m_HeldJobs. That list is touched on the worker alone, so it needs no lock.
    if (m_bQuotesCut)
        m_HeldJobs.push_back(std::move(job));
    else
        job();
}

void CenterManager::FlushOutbox()
{
    if (!m_Outbox.empty())
        m_Delivery.PostAll(m_Outbox);
}

void CenterManager::PostNotify(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without a window the message is lost, not kept. SetMainWnd therefore posts again what a
    // line-5 frame needs when it comes after the login.
    if (HWND h = m_hNotifyWnd.load())
        PostMessageW(h, msg, wParam, lParam);
}

void CenterManager::PostText(UINT msg, const CString& text, LPARAM lParam)
{
    HWND h = m_hNotifyWnd.load();
    if (!h)
        return;
    // The line-5 login window takes 0x62E as "configuration received": its progress texts
    // go to its prompt line instead, or each one would start the market load again.
    if (m_bLine5 && msg == UM_CENTER_PROGRESS_TEXT && h != m_hMainWnd)
        msg = auth::UM_GP_PROMPT;
    // The text is copied to the heap since the window reads it later. The window owns it once
    // posted; if the post fails, or with no window above, nothing is left behind.
    auto* p = new CString(text);
    if (!PostMessageW(h, msg, reinterpret_cast<WPARAM>(p), lParam))
        delete p;
}

// ---- market clock ----------------------------------------------------------------------------

CGmtTime CenterManager::GetServerTime() const
{
    // With a manual clock, and before the market is ready, the replay clock would run on while the
    // market stands. The last published market time is given instead.
    if (m_Config.m_bManualClock || !m_bMarketReady)
        return CGmtTime(m_iMarketNow.load());
    // The later of the two times is taken: with the market last moved to 1000 and the replay clock
    // at 1003 the answer is 1003, so the time goes on between two ticks.
    std::lock_guard lock(m_ClockLock);
    // Never ahead of what the market has shown, never behind it.
    return CGmtTime(std::max<std::int64_t>(m_iMarketNow.load(), m_Replay.MarketTime(RealSeconds())));
}

int64_t CenterManager::GetReportedTime() const
{
    // Zero says that there is no market time yet, where GetServerTime would already give the start
    // time.
    return m_bMarketReady ? GetServerTime().GetTime() : 0;
}

bool CenterManager::TestServers(HWND hWnd, int iFlag)
{
    if (!hWnd || !m_pQuoteComm)
        return false;
    (void)iFlag;  // every server is measured
    auto pStates = std::make_unique<CArray<CServerState, const CServerState&>>();
    CArray<CQuoteComm*, CQuoteComm*> comms;
    m_pQuoteComm->GetQuoteComms(comms);
    RemoteLink* link = Link();
    // The servers are measured one after the other on the calling thread, so the call lasts as
    // long as the pings together.
    for (INT_PTR i = 0; i < comms.GetSize(); ++i) {
        CServerState s;
        comms[i]->FillServerState(s);
        if (link)
            for (size_t k = 0; k < link->Servers().size(); ++k) {
                const T_QuoteServerEntry& e = link->Servers()[k];
                // The new ping also goes into the link's flow record, so that a later
                // FillServerState shows it without a new test.
                if (e.m_StrAddr == s.m_StrServerAddr && UINT(e.m_iPort) == s.m_uiPort) {
                    s.m_uiPing = RemoteLink::Ping(e, kServerTestTimeOut, kServerTestTimeOut, link->Proxy());
                    link->FlowOf(int(k)).ping = s.m_uiPing;
                }
            }
        // Capped at the test's time-out first and scored afterwards, because the score is worked
        // out from the state. The in-process market keeps its ping of 0.
        s.m_uiPing = std::min<UINT>(s.m_uiPing, kServerTestTimeOut);
        s.m_iScore = COptimizeServer::CalcServerScore(s);
        pStates->Add(s);
    }
    // The window becomes the owner of the array once the message is posted, so the pointer is
    // released after that. If the post fails, the array is freed on return.
    if (!PostMessageW(hWnd, UM_CENTER_SERVER_TEST, 0, reinterpret_cast<LPARAM>(pStates.get())))
        return false;
    pStates.release();
    return true;
}

void CenterManager::SetReplaySpeed(double fSpeed)
{
    // A speed of zero or less is ignored, so the clock cannot be stopped or turned back here.
    if (fSpeed <= 0)
        return;
    std::lock_guard lock(m_ClockLock);
    m_Replay.SetSpeed(fSpeed, RealSeconds());
    m_Config.m_fReplaySpeed = fSpeed;
}

double CenterManager::GetReplaySpeed() const
{
    std::lock_guard lock(m_ClockLock);
    return m_Replay.Speed();
}

void CenterManager::SetMarketTime(const CGmtTime& Time)
{
    if (m_pLink)
        return;  // the server's clock
    const std::int64_t t = Time.GetTime();
    // Runs as a job because the engine and the feed are used on the worker. The call returns
    // before the market has moved; a caller that needs the new state waits with WaitWorkerIdle.
    Enqueue([this, t] {
        {
            // The replay clock and the engine are moved within one job, so no tick comes between
            // them and takes the market to the old clock's time.
            std::lock_guard lock(m_ClockLock);
            m_Replay.Start(t, RealSeconds(), m_Replay.Speed());
        }
        m_pEngine->SetTime(t);
        AfterClockMove();
    });
}

void CenterManager::AdvanceMarketTime(int64_t iSeconds)
{
    if (iSeconds <= 0 || m_pLink)
        return;
    Enqueue([this, iSeconds] {
        // The engine moves first and the replay clock is then started from where it arrived, the
        // reverse of SetMarketTime, which knows its target beforehand.
        m_pEngine->Advance(iSeconds);
        {
            std::lock_guard lock(m_ClockLock);
            m_Replay.Start(m_pEngine->Now(), RealSeconds(), m_Replay.Speed());
        }
        AfterClockMove();
    });
}

bool CenterManager::WaitWorkerIdle(DWORD dwTimeoutMs)
{
    std::unique_lock lock(m_QueueLock);
    // Idle means that the jobs have run and their results are posted; the UI thread may not have
    // applied them yet. A stop counts as idle as well. Called from a job on the worker this would
    // wait for itself.
    auto idle = [this] { return m_bStop || (!m_bBusy && m_Queue.empty() && m_LoginQueue.empty()); };
    if (dwTimeoutMs == INFINITE) {
        m_IdleCv.wait(lock, idle);
        return true;
    }
    return m_IdleCv.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs), idle);
}

// ---- requests ----------------------------------------------------------------------------------

int CenterManager::RequestData(const CMmiCommBase& Req, int iCommunicationId, int iFlag)
{
    // A type that is not a request is refused with -1, and nothing is queued or counted.
    if (!IsRequestCommType(Req.GetCommType()))
        return -1;
    // With -1 a new id is drawn, otherwise the caller's own is used. The id is returned at once
    // and comes back as r.id with the reply, which is how an asker knows its answer.
    const int id = iCommunicationId != -1 ? iCommunicationId : m_iNextId.fetch_add(1);
    // The worker serves the request after this call has returned, when the caller's object may be
    // gone, so a copy is queued.
    std::shared_ptr<CMmiCommBase> copy(Req.Clone());
    copy->m_iCommunicationId = id;
    ++m_uRequests;
    if (m_pLink) {
        CMmiWriter w;
        MmiWriteComm(w, *copy);
        auto bytes = std::make_shared<std::string>(std::move(w.Bytes()));
        // Two layers: Enqueue brings the request to the worker, and there RunQuoteJob either sends
        // it or keeps it while the quotes are cut.
        Enqueue([this, id, bytes] { RunQuoteJob([this, id, bytes] { m_pLink->Request(id, false, *bytes); }); });
    } else {
        Enqueue([this, copy] { RunQuoteJob([this, copy] { DeliverReply(m_pFeed->Serve(*copy)); }); });
    }
    // A view sends its requests after it rebuilt its attention list.
    if (m_Delivery.IsUiThread())
        ScheduleAttendCollect();
    return id;
}

int CenterManager::RequestPluginData(const CMmiQuotePluginBase* pReq, int iCommunicationId)
{
    return RequestPluginDataFor(pReq, nullptr, iCommunicationId);
}

int CenterManager::RequestPluginDataFor(const CMmiQuotePluginBase* pReq, CIoViewListner* pSubscriber, int iCommunicationId)
{
    // A kind the market does not serve is refused now rather than left waiting for a reply.
    if (!pReq)
        return -1;
    // Push types are subscriptions and get no direct reply. The other types have to be served by
    // the feed, even if a server will answer them in the end.
    const bool push = Feed::IsPluginPushType(*pReq);
    if (!push && !Feed::IsServedPluginType(pReq->GetCommType()))
        return -1;
    const int id = iCommunicationId != -1 ? iCommunicationId : m_iNextId.fetch_add(1);
    std::shared_ptr<CMmiQuotePluginBase> copy(pReq->Clone());
    copy->m_iCommunicationId = id;
    ++m_uRequests;
    if (m_pLink) {
        CMmiWriter w;
        PluginWriteComm(w, *copy);
        auto bytes = std::make_shared<std::string>(std::move(w.Bytes()));
        const void* subscriber = pSubscriber;
        if (push) {
            // A subscription is not passed through RunQuoteJob, so it is registered even while the
            // quotes are cut. TokenOf has to run on the worker, where the token maps are kept.
            Enqueue([this, bytes, subscriber] { m_pLink->Subscribe(TokenOf(subscriber), false, *bytes); });
            return id;
        }
        Enqueue([this, id, bytes] { RunQuoteJob([this, id, bytes] { m_pLink->Request(id, true, *bytes); }); });
        // Asking for block figures does two things: the request above brings the figures of now,
        // and this subscription the later changes. Without a subscriber there is nobody to push
        // to.
        if (PluginCast<CMmiReqLogicBlock>(copy.get()) && pSubscriber)
            Enqueue([this, bytes, subscriber] { m_pLink->Subscribe(TokenOf(subscriber), true, *bytes); });
        if (m_Delivery.IsUiThread())
            ScheduleAttendCollect();
        return id;
    }
    if (push) {
        const void* subscriber = pSubscriber;
        // The listener's address serves as an identity here. ApplyPluginPushes compares it with
        // the views still registered, and DelViewListner queues its removal.
        Enqueue([this, copy, subscriber] { m_pFeed->SubscribePlugin(*copy, subscriber); });
        return id;
    }
    Enqueue([this, copy] { RunQuoteJob([this, copy] { DeliverReply(m_pFeed->ServePlugin(*copy)); }); });
    // A view that asks for block figures follows them (pushed as reply 10023).
    if (auto* blocks = PluginCast<CMmiReqLogicBlock>(copy.get()); blocks && pSubscriber) {
        const void* subscriber = pSubscriber;
        // The cast is repeated inside the job because the typed pointer belongs to copy, which the
        // closure keeps alive.
        Enqueue([this, copy, subscriber] { m_pFeed->SubscribeLogicBlocks(*PluginCast<CMmiReqLogicBlock>(copy.get()), subscriber); });
    }
    if (m_Delivery.IsUiThread())
        ScheduleAttendCollect();
    return id;
}

// ---- listeners ---------------------------------------------------------------------------------

void CenterManager::AddViewListner(CIoViewListner* pListener)
{
    m_Views.Add(pListener);
    ScheduleAttendCollect();
}

void CenterManager::DelViewListner(CIoViewListner* pListener)
{
    // The clean-up is made if the listener was really registered; removing an unknown one changes
    // nothing.
    if (m_Views.Remove(pListener)) {
        ScheduleAttendCollect();
        const void* subscriber = pListener;
        // The removal goes through the same queue as the subscriptions, so it comes after the ones
        // this view queued earlier and none is left over.
        Enqueue([this, subscriber] {
            if (!m_pLink) {
                m_pFeed->DropPluginSubscriber(subscriber);
                return;
            }
            auto it = m_mapSubTokens.find(subscriber);
            if (it == m_mapSubTokens.end())
                return;
            // The server is told first, then both maps lose the pair. A push still under way finds
            // no token afterwards and is dropped.
            m_pLink->DropSubscriber(it->second);
            m_mapTokenSubs.erase(it->second);
            m_mapSubTokens.erase(it);
        });
    }
}

void CenterManager::AddDataListner(CViewDataListner* pListener)
{
    m_Datas.Add(pListener);
}

void CenterManager::DelDataListner(CViewDataListner* pListener)
{
    m_Datas.Remove(pListener);
}

void CenterManager::AddViewNewsListner(CViewNewsListner* pListener)
{
    m_News.Add(pListener);
}

void CenterManager::DelViewNewsListner(CViewNewsListner* pListener)
{
    m_News.Remove(pListener);
}

void CenterManager::SetAttendMerchs(const CSmartAttendMerchArray& aAttends, int iAttendKind)
{
    // Replaces the whole list of this kind and leaves the other kinds as they are, so an empty
    // array ends the attention for the kind.
    auto& list = m_mapAttendKinds[iAttendKind];
    list.clear();
    for (int i = 0; i < int(aAttends.GetSize()); ++i)
        if (aAttends[i].m_pMerch)
            list.emplace_back(aAttends[i].m_pMerch, aAttends[i].m_iDataServiceTypes);
    CollectAttends();
}

void CenterManager::ClearAttendKind(int iAttendKind)
{
    m_mapAttendKinds.erase(iAttendKind);
    CollectAttends();
}

void CenterManager::OnAttendChanged()
{
    CollectAttends();
}

void CenterManager::ScheduleAttendCollect()
{
    // Many changes in a row, such as several windows being opened, lead to one collection, which
    // runs when the UI thread gets to the posted call.
    if (m_bAttendCollectPending)
        return;
    m_bAttendCollectPending = true;
    m_Delivery.Post([this] {
        // A direct CollectAttends in the meantime has cleared the flag, and then the posted call
        // has nothing left to do.
        if (m_bAttendCollectPending)
            CollectAttends();
    });
}

void CenterManager::CollectAttends()
{
    m_bAttendCollectPending = false;
    std::unordered_map<std::uint32_t, std::uint32_t> kinds;
    // The wishes for one merchandise are joined bit by bit: 0x1 from one view and 0x4 from another
    // give 0x5. A mask of 0 stands for all kinds and becomes 0xFFFFFFFF. Merchandise that is not
    // in the model is left out.
    auto add = [&](CMerch* m, DWORD k) {
        const int idx = m_Model.IndexOf(m);
        if (idx >= 0)
            kinds[std::uint32_t(idx)] |= k ? std::uint32_t(k) : 0xFFFFFFFFu;
    };
    CSmartAttendMerchArray arr;
    // A view's own code runs in this loop and may remove listeners, so the walk goes over a
    // snapshot and asks Alive before each call.
    auto walk = m_Views.Snapshot();
    for (CIoViewListner* v : walk.items) {
        if (!walk.Alive(v))
            continue;
        arr.RemoveAll();
        v->GetSmartAttendArray(arr);
        for (int i = 0; i < int(arr.GetSize()); ++i)
            if (arr[i].m_pMerch)
                add(arr[i].m_pMerch, arr[i].m_iDataServiceTypes);
    }
    for (const auto& [kind, list] : m_mapAttendKinds)
        for (const auto& [m, k] : list)
            add(m, k);
    std::vector<CMerch*> aNotified;
    IRealtimePriceNotifyMsg::GetAllAttachMerchs(aNotified);
    for (CMerch* m : aNotified)
        add(m, EDSTPrice);
    // The hash map has no fixed order. Sorted, two lists with the same content compare as equal,
    // and an unchanged list is not sent again.
    AttendList list(kinds.begin(), kinds.end());
    std::sort(list.begin(), list.end());
    // The flag makes the very first list go out even when it is empty and so equal to the initial
    // m_LastAttends.
    if (m_bAttendSent && list == m_LastAttends)
        return;
    m_LastAttends = list;
    m_bAttendSent = true;
    Enqueue([this, list = std::move(list)] {
        if (m_pLink)
            m_pLink->SetAttends(list);
        else
            m_pFeed->SetAttends(list);
    });
}

// ---- applying replies and pushes (UI thread) ---------------------------------------------------

void CenterManager::ApplyReply(Reply& r)
{
    // Runs on the UI thread. The quotes that come with the reply are written to the model before
    // any listener is called, so a listener that reads the merchandise finds the new values.
    ++m_uReplies;
    const bool priceReply = r.reqType == ECTReqRealtimePrice;
    CMerchPtrArray priceMerchs;
    // Quotes may come with other replies too. They update the model in any case, but are announced
    // below when the request was for prices.
    for (const auto& q : r.quotes) {
        T_QuotePushFlag flags;
        m_Model.ApplyQuote(q, flags);
        if (CMerch* m = m_Model.MerchAt(q.quote.merchIndex))
            priceMerchs.Add(m);
    }
    // One snapshot serves the whole reply. A callback may close a window and remove its listeners,
    // hence the Alive test before each call that follows.
    auto views = m_Views.Snapshot();
    auto datas = m_Datas.Snapshot();
    auto newsListners = m_News.Snapshot();
    auto merchOf = [this](int market, const CString& code) { return m_Model.Manager().FindMerch(code, market); };
    auto toNews = [&](const CMmiCommBase* pResp, CMerch* pMerch) {
        for (CViewNewsListner* n : newsListners.items)
            if (newsListners.Alive(n))
                n->OnNewsResponse(r.id, pResp, pMerch);
    };

    if (priceReply) {
        // For each merchandise the views come first, then the data listeners, then the attached
        // windows. The group call follows after the loop, when all the prices have been announced
        // singly.
        for (int i = 0; i < int(priceMerchs.GetSize()); ++i) {
            CMerch* m = priceMerchs[i];
            for (CIoViewListner* v : views.items)
                if (views.Alive(v))
                    v->OnVDataRealtimePriceUpdate(m);
            for (CViewDataListner* d : datas.items)
                if (datas.Alive(d) && m->m_pRealtimePrice && d->IsAttendCommType(ECTRespRealtimePrice))
                    d->OnRealtimePrice(*m->m_pRealtimePrice, r.id, 0, false);
            IRealtimePriceNotifyMsg::NotifyRealtimePrice(m);
        }
        if (priceMerchs.GetSize() > 0)
            for (CViewDataListner* d : datas.items)
                if (datas.Alive(d) && d->IsAttendCommType(ECTRespRealtimePrice))
                    d->OnRealtimePriceGroup(priceMerchs[0], r.id, priceMerchs);
    }

    for (auto& resp : r.resps) {
        const E_CommType type = resp->GetCommType();
        // Reaches the data listeners that ask for this response type; the views are told without
        // such a filter.
        auto toData = [&](auto&& call) {
            for (CViewDataListner* d : datas.items)
                if (datas.Alive(d) && d->IsAttendCommType(type))
                    call(d);
        };
        // The first matching type decides. Each branch stores the data in the model, then tells
        // the views, then the data listeners; a type without a branch goes to OnDataCommResponse.
        if (auto* k = MmiCast<CMmiRespMerchKLine>(resp.get())) {
            CMerch* m = merchOf(k->m_iMarketId, k->m_StrMerchCode);
            if (m)
                m->GetOrCreateMerchKLineNode(k->m_eKLineTypeBase)->MergeKLines(k->m_aKLines);
            if (m)
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataMerchKLineUpdate(m, DWORD(k->m_eKLineTypeBase));
            // Outside the test for m: a data listener gets the answer to its request even when the
            // directory does not know the merchandise, while the views are not told.
            toData([&](CViewDataListner* d) { d->OnDataRespMerchKLine(r.id, k); });
        } else if (auto* k = MmiCast<CMmiRespSpecificPeriodMerchKLine>(resp.get())) {
            CMerch* m = merchOf(k->m_iMarketId, k->m_StrMerchCode);
            if (m) {
                m->GetOrCreateMerchKLineNode(k->m_eKLineTypeBase)->MergeKLines(k->m_aKLines);
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataSpecificPeriodMerchKLineUpdate(m, DWORD(k->m_eKLineTypeBase));
            }
            toData([&](CViewDataListner* d) { d->OnDataCommResponse(r.id, k); });
        } else if (auto* t = MmiCast<CMmiRespMerchTimeSales>(resp.get())) {
            CMerch* m = merchOf(t->m_iMarketId, t->m_StrMerchCode);
            if (m) {
                m->GetOrCreateTimeSales()->MergeTicks(t->m_aTicks.GetData(), int(t->m_aTicks.GetSize()));
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataMerchTimeSalesUpdate(m, 0);
            }
            toData([&](CViewDataListner* d) { d->OnDataRespMerchTimeSales(r.id, t); });
        } else if (auto* t = MmiCast<CMmiRespRealtimeTick>(resp.get())) {
            CMerch* m = merchOf(t->m_iMarketId, t->m_StrMerchCode);
            if (m) {
                m->GetOrCreateTimeSales()->MergeTicks(t->m_aTicks.GetData(), int(t->m_aTicks.GetSize()));
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataRealtimeTickUpdate(m);
            }
            toData([&](CViewDataListner* d) { d->OnRealtimeTick(t, r.id); });
        } else if (auto* f = MmiCast<CMmiRespPublicFile>(resp.get())) {
            CMerch* m = merchOf(f->m_iMarketId, f->m_StrMerchCode);
            if (m) {
                // Weight data is replaced as a whole, and just when the buffer can be read;
                // otherwise the old weights and their checksum stay. Any other file type is handed
                // to the finance data.
                if (f->m_ePublicFileType == EPFTWeight) {
                    CWeightDataArray weights;
                    if (CMerch::ReadWeightDatasFromBuffer(f->m_StrData.GetString(), f->m_StrData.GetLength(), weights)) {
                        m->m_aWeightDatas.Copy(weights);
                        m->m_uiWeightDataCRC = f->m_uiCRC32;
                        m->m_TimeLastUpdateWeightDatas = GetServerTime();
                    }
                } else {
                    m->GetOrCreateFinanceData()->ProcessData(f->m_StrData.GetString(), f->m_StrData.GetLength());
                }
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataPublicFileUpdate(m, f->m_ePublicFileType);
            }
            toData([&](CViewDataListner* d) { d->OnDataRespPublicFile(r.id, f); });
        } else if (auto* rep = MmiCast<CMmiRespReport>(resp.get())) {
            CMerchPtrArray merchs;
            MerchsOf(rep->m_aMerchs, merchs);
            for (CIoViewListner* v : views.items) {
                // Each view is told twice, with and without the request id, as views may listen to
                // either form. Alive is asked again because the first call may have removed the
                // view.
                if (views.Alive(v))
                    v->OnVDataReportUpdate(r.id, rep->m_iMarketId, rep->m_eMerchReportField, DWORD(rep->m_bDescSort),
                                           rep->m_iStart, rep->m_iCount, merchs);
                if (views.Alive(v))
                    v->OnVDataReportUpdate(rep->m_iMarketId, rep->m_eMerchReportField, DWORD(rep->m_bDescSort),
                                           rep->m_iStart, rep->m_iCount, merchs);
            }
            toData([&](CViewDataListner* d) { d->OnDataRespReport(r.id, rep); });
        } else if (auto* rep = MmiCast<CMmiRespBlockReport>(resp.get())) {
            CMerchPtrArray merchs;
            MerchsOf(rep->m_aMerchs, merchs);
            for (CIoViewListner* v : views.items) {
                if (views.Alive(v))
                    v->OnVDataReportInBlockUpdate(r.id, rep->m_iBlockId, rep->m_eMerchReportField, DWORD(rep->m_bDescSort),
                                                  rep->m_iStart, rep->m_iCount, merchs);
                if (views.Alive(v))
                    v->OnVDataReportInBlockUpdate(rep->m_iBlockId, rep->m_eMerchReportField, DWORD(rep->m_bDescSort),
                                                  rep->m_iStart, rep->m_iCount, merchs);
            }
            toData([&](CViewDataListner* d) { d->OnDataRespReport(r.id, rep); });
        } else if (auto* nt = MmiCast<CMmiNewsRespTitleList>(resp.get())) {
            for (CIoViewListner* v : views.items)
                if (views.Alive(v))
                    v->OnVDataNewsTitleUpdate(nt->m_aNews);
            toNews(nt, nullptr);
        } else if (auto* nc = MmiCast<CMmiNewsRespNewsContent>(resp.get())) {
            for (CIoViewListner* v : views.items)
                if (views.Alive(v))
                    v->OnVDataNewsContentUpdate(nc->m_News);
            toNews(nc, nullptr);
        } else if (auto* np = MmiCast<CMmiNewsRespPushTitle>(resp.get())) {
            // A pushed title goes to the views alone; the news listeners get the answers to
            // requests.
            for (CIoViewListner* v : views.items)
                if (views.Alive(v))
                    v->OnVDataNewsPushTitle(np->m_News);
        } else if (auto* lm = MmiCast<CMmiNewsRespLandMine>(resp.get())) {
            CMerch* m = merchOf(lm->m_iMarketId, lm->m_StrMerchCode);
            if (m) {
                MergeLandMines(m->m_mapLandMine, lm->m_mapLandMine);
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataLandMineUpdate(m);
            }
            toNews(lm, m);
            toData([&](CViewDataListner* d) { d->OnDataCommResponse(r.id, lm); });
        } else if (auto* l2 = MmiCast<CMmiRespRealtimeLevel2>(resp.get())) {
            CMerch* m = merchOf(l2->m_iMarketId, l2->m_StrMerchCode);
            if (m) {
                *m->GetOrCreateRealtimeLevel2() = l2->m_RealtimeLevel2;
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataRealtimeLevel2Update(m);
            }
            toData([&](CViewDataListner* d) { d->OnDataCommResponse(r.id, l2); });
        } else if (auto* rep = MmiCast<CMmiRespNoSingleMarketReport>(resp.get())) {
            // Several markets: the market id is -1, the asker knows its page by the request id.
            CMerchPtrArray merchs;
            MerchsOf(rep->m_aMerchs, merchs);
            for (CIoViewListner* v : views.items) {
                if (views.Alive(v))
                    v->OnVDataReportUpdate(r.id, -1, rep->m_eMerchReportField, DWORD(rep->m_bDescSort), rep->m_iStart,
                                           rep->m_iCount, merchs);
                if (views.Alive(v))
                    v->OnVDataReportUpdate(-1, rep->m_eMerchReportField, DWORD(rep->m_bDescSort), rep->m_iStart,
                                           rep->m_iCount, merchs);
            }
            toData([&](CViewDataListner* d) { d->OnDataRespReport(r.id, rep); });
        } else if (auto* sum = MmiCast<CMmiRespMerchSummary>(resp.get())) {
            CMerch* m = merchOf(sum->m_iMarketId, sum->m_StrMerchCode);
            if (m) {
                m->m_StrSummary = sum->m_StrSummary;
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataMerchSummaryUpdate(m);
            }
            toData([&](CViewDataListner* d) { d->OnDataCommResponse(r.id, sum); });
        } else if (auto* snap = MmiCast<CMmiRespMarketSnapshot>(resp.get())) {
            const int market = snap->m_MarketSnapshotInfo.m_iMarketId;
            // For a market that the model does not know, the snapshot is neither stored nor shown
            // to the views, but the data listeners still get it.
            if (CMarket* pMarket = m_Model.Manager().FindMarket(market)) {
                pMarket->m_MarketSnapshotInfo = snap->m_MarketSnapshotInfo;
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataMarketSnapshotUpdate(market);
            }
            toData([&](CViewDataListner* d) { d->OnDataCommResponse(r.id, snap); });
        } else if (ApplyHkDetail(r.id, *resp, views, datas)) {
            // stored and announced
        } else if (auto* e = MmiCast<CMmiRespError>(resp.get())) {
            toData([&](CViewDataListner* d) { d->OnDataRespError(r.id, e); });
        } else {
            toData([&](CViewDataListner* d) { d->OnDataCommResponse(r.id, resp.get()); });
        }
    }
    // The plug-in responses of the reply come last and use the same snapshots, so a listener
    // removed above is not called here either.
    ApplyPluginReplies(r, views, datas);
}

void CenterManager::MerchsOf(const CArray<CMerchKey, const CMerchKey&>& keys, CMerchPtrArray& out)
{
    // Keys the directory does not know are left out, so the result can be shorter than the count
    // in the response; the order stays. The found ones are added to what out already holds.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (CMerch* m = m_Model.Manager().FindMerch(keys[i].m_StrMerchCode, keys[i].m_iMarketId))
            out.Add(m);
}

void CenterManager::ApplyPluginReplies(Reply& r, const ViewWalk& views, const DataWalk& datas)
{
    for (auto& resp : r.pluginResps) {
        PostPluginRecord(*resp);
        if (auto* bss = PluginCast<CMmiRespMerchBss>(resp.get())) {
            // The store takes the whole response before the first listener is called, so a view
            // that reads another item of it finds the new value.
            m_PluginStore.ApplyMerchBss(*bss);
            for (const auto& item : bss->m_aItems) {
                CMerch* m = m_Model.Manager().FindMerch(item.m_StrMerchCode, item.m_iMarketId);
                if (!m)
                    continue;
                for (CIoViewListner* v : views.items)
                    if (views.Alive(v))
                        v->OnVDataMerchBssUpdate(m);
                for (CViewDataListner* d : datas.items)
                    if (datas.Alive(d))
                        d->OnVdataMerchBssDataUpdate(r.id, m);
            }
        }
        // No subscriber means that any living view may be told, since these are replies and not
        // pushes for one view.
        KeepPluginData(*resp, views, nullptr);
        for (CIoViewListner* v : views.items)
            if (views.Alive(v) && v->IsPluginDataView())
                v->OnVDataPluginResp(resp.get());
        for (CViewDataListner* d : datas.items)
            if (datas.Alive(d) && d->IsAttendCommType(resp->GetCommType()))
                d->OnDataRespPlugin(r.id, resp.get());
    }
}

void CenterManager::ApplyPluginPushes(std::vector<Feed::PluginPush>& pushes)
{
    // Runs on the UI thread. The subscriber in a push may be the address of a view that has gone;
    // it is compared with the living views and not used itself.
    auto views = m_Views.Snapshot();
    auto datas = m_Datas.Snapshot();
    for (auto& p : pushes) {
        PostPluginRecord(*p.resp);
        KeepPluginData(*p.resp, views, p.subscriber);
        // A view's subscription reaches that view alone; a shared one every plug-in listener.
        for (CIoViewListner* v : views.items)
            if ((!p.subscriber || p.subscriber == v) && views.Alive(v) && v->IsPluginDataView())
                v->OnVDataPluginResp(p.resp.get());
        // A push for one view ends here; the data listeners get the shared ones.
        if (p.subscriber)
            continue;
        for (CViewDataListner* d : datas.items)
            if (datas.Alive(d) && d->IsAttendCommType(p.resp->GetCommType()))
                d->OnDataRespPlugin(p.id, p.resp.get());
    }
}

void CenterManager::KeepPluginData(const CMmiQuotePluginBase& resp, const ViewWalk& views, const void* subscriber)
{
    CPluginMerchKey key;
    // The store is updated even if the merchandise turns out to be unknown. Its result says which
    // kind of data changed, and key is filled with the merchandise concerned.
    const auto changed = m_PluginStore.Apply(resp, key);
    // Fund holdings are stored but announced to nobody: views read them when they want them.
    if (changed == CPluginDataStore::ECNone || changed == CPluginDataStore::ECFundHold)
        return;
    CMerch* m = m_Model.Manager().FindMerch(key.m_StrMerchCode, key.m_iMarketId);
    if (!m)
        return;
    for (CIoViewListner* v : views.items) {
        if (!views.Alive(v) || (subscriber && subscriber != v))
            continue;
        switch (changed) {
        case CPluginDataStore::ECGeneralNormal: v->OnVDataGeneralNormalUpdate(m); break;
        case CPluginDataStore::ECTrendIndex: v->OnVDataMerchTrendIndexUpdate(m); break;
        case CPluginDataStore::ECAuction: v->OnVDataMerchAuctionUpdate(m); break;
        case CPluginDataStore::ECGeneralFinance: v->OnVDataGeneralFinanaceUpdate(m); break;
        case CPluginDataStore::ECFundHold:  // read when wanted (HasFundHoldData)
        case CPluginDataStore::ECNone: break;
        }
    }
}

void CenterManager::ApplyPush(PushBatch& b)
{
    ApplyPushBatch(m_Model, b, m_Views, m_Datas);
}

void CenterManager::ApplyMarketRecords(const std::vector<std::pair<std::int32_t, T_MarketRecord>>& records)
{
    constexpr size_t kMaxRecords = 240;
    for (const auto& [market, rec] : records) {
        auto& list = m_mapMarketRecords[market];
        list.push_back(rec);
        // Keeps the newest 240 records of a market: with 241 the first one is erased, with 250 the
        // first ten.
        if (list.size() > kMaxRecords)
            list.erase(list.begin(), list.end() - kMaxRecords);
    }
    // One message for the whole batch and without data; the window fetches what it shows through
    // GetMarketRecords.
    PostNotify(UM_CENTER_MARKET_RECORDS);
}

void CenterManager::GetMarketRecords(int iMarketId, CMarketRecordArray& aRecords) const
{
    // Emptied first, so an unknown market gives an empty array and not the caller's old content.
    aRecords.RemoveAll();
    auto it = m_mapMarketRecords.find(iMarketId);
    if (it == m_mapMarketRecords.end())
        return;
    for (const T_MarketRecord& rec : it->second)
        aRecords.Add(rec);
}

// ---- notification window -------------------------------------------------------------------

void CenterManager::SetNotifyWnd(HWND hWnd)
{
    m_hNotifyWnd = hWnd;
    // The user-block store is shared by the process, so its window is changed by the manager that
    // published its directory and by no other.
    if (g_pPublisher == this)
        CUserBlockManager::Instance()->SetNotifyWnd(hWnd);
}

void CenterManager::SetMainWnd(HWND hWnd)
{
    // Stored before the notify window is changed: PostText compares the two, and would otherwise
    // take the new main window for the line-5 login window for a moment.
    m_hMainWnd = hWnd;
    SetNotifyWnd(hWnd);
    // The line-5 frame sets its indicators up, then its user blocks and alarms, when told.
    if (m_bLine5 && hWnd && m_iLoginState == ELSLoggedIn) {
        PostNotify(0x637);
        PostNotify(0x63A, 1);
    }
}

LRESULT CenterManager::OnNotify(int iCode, WPARAM wParam, LPARAM lParam)
{
    // The embedded market posts none of the numbered notifications; every code is accepted.
    return 0;
}

// ---- login -----------------------------------------------------------------------------------

BOOL CenterManager::StartupOfflineLogin(const CString& StrDefUser, const CString& StrServerAddr,
                                         const CString& StrVersionNo, const CString& StrOrgKey)
{
    m_StrDefUser = StrDefUser;
    if (!m_Model.IsBuilt())
        return FALSE;
    // The local market is the offline data: it is ready as soon as it is built.
    PostText(UM_CENTER_PROGRESS_TEXT, L"脱机数据初始化完成");
    return TRUE;
}

BOOL CenterManager::OfflineLogin(const CString& StrUserName, CString& StrError)
{
    CString user = StrUserName;
    user.Trim();
    if (user.IsEmpty()) {
        StrError = L"未登录用户，禁止进行脱机登录！";
        m_iLoginState = ELSOfflineFailed;
        return FALSE;
    }
    m_iLoginState = ELSOfflineInit;
    PostText(UM_CENTER_PROGRESS_TEXT, L"脱机数据初始化...");
    // Blocks the calling thread until the history has been walked and the queued jobs have run.
    WaitWorkerIdle(INFINITE);  // the market is built on the worker
    m_bOfflineMode = true;
    // The user has to exist before LoadUserData, which finds the folder from the user's name. The
    // state changes after both, so ELSLoggedIn means that the user's data is there.
    MakeUser(user, false, true);
    LoadUserData();
    m_iLoginState = ELSLoggedIn;
    PostNotify(UM_CENTER_USER_INFO);
    return TRUE;
}

// First step of the login. It checks the account, and the window then calls ConnectQuoteServers;
// when a connection is reported, OnWndMsg0610 queues FinishLogin, which makes the user object.
// Until then there is just the pending name. A result of TRUE means accepted, not logged in.
BOOL CenterManager::Login(const CString& StrUser, const CString& StrPassword)
{
    CString user = StrUser;
    user.Trim();
    const auto result = m_Accounts.Check(user, StrPassword, m_Config.m_bGuestAllowed);
    if (result != CAccountStore::ECRAccepted && result != CAccountStore::ECRGuest) {
        const wchar_t* text = result == CAccountStore::ECREmptyUser ? L"请输入用户名" : L"用户名或密码错误";
        m_iLoginState = ELSFailed;
        PostAuthFailure(text);
        return FALSE;
    }
    m_StrPendingUser = user;
    m_bPendingGuest = result == CAccountStore::ECRGuest;
    // Kept for ConnectQuoteServers, which logs in to the quote servers with them when no separate
    // account is set. Logout empties the password.
    m_StrLoginUser = user;
    m_StrLoginPassword = StrPassword;
    HandUserToken(user);
    m_iLoginState = ELSLogging;
    m_bOfflineLogin = false;
    // The authentication steps, from the worker as a server's answers would come.
    EnqueueLoginStep([this] {
        if (m_bLine5) {
            PostNotify(auth::UM_GP_CONFIG);
            return;
        }
        PostNotify(UM_CENTER_CONFIG_STAGE);
        PostText(UM_CENTER_PROGRESS_TEXT, L"认证中...");
        PostNotify(UM_CENTER_AUTH_SUCCEEDED, 1, 4);
        PostNotify(UM_CENTER_QUOTE_STAGE);
    });
    return TRUE;
}

bool CenterManager::IsGuestName(const CString& StrUser) const
{
    // Asks the account store with an empty password and takes its guest verdict. Where guests are
    // not allowed, no name is a guest name.
    return m_Config.m_bGuestAllowed && m_Accounts.Check(StrUser, CString(), true) == CAccountStore::ECRGuest;
}

void CenterManager::SetLoginAccount(const CString& StrAccount, const CString& StrPassword, const CString& StrVersionNo)
{
    // A separate account for the quote servers, which ConnectQuoteServers prefers to the name of
    // the login.
    m_StrAccount = StrAccount;
    m_StrAccountPassword = StrPassword;
}

void CenterManager::BeginConnect()
{
    m_iLoginState = ELSConnecting;
}

void CenterManager::ConnectQuoteServers(const CProxyInfo* pProxy)
{
    m_iLoginState = ELSConnecting;
    // A cut left over from before would hold back the answers of the new connection.
    ResumeQuotes();
    if (m_pLink) {
        // The link answers from its thread: 0x610 once a server took the login, else 0x62D.
        m_pLink->Stop();
        m_pLink->SetProxy(pProxy);
        // The window is called with SendMessage because states lies on this stack and the user's
        // order must be known before the link starts. PreferredServer below then reads the order
        // again.
        if (COptimizeServer::Instance()->GetSortMode() == 0) {
            // The manual choice: the window orders the servers (modally) before the link
            // starts with the first of them.
            if (HWND h = m_hNotifyWnd.load()) {
                CArray<CServerState, const CServerState&> states;
                COptimizeServer::Instance()->GetSortedServers(states);
                ::SendMessageW(h, UM_CENTER_MANUAL_SERVER, 0, reinterpret_cast<LPARAM>(&states));
            }
        }
        PostText(UM_CENTER_PROGRESS_TEXT, L"连接行情服务器...");
        const CString StrUser = m_StrAccount.IsEmpty() ? m_StrPendingUser : m_StrAccount;
        // The login's password is used for the login's own name and no other. With the account B
        // set without a password and a login as A, B is sent with an empty password, not with A's.
        const CString StrPassword =
            !m_StrAccountPassword.IsEmpty() ? m_StrAccountPassword : StrUser == m_StrLoginUser ? m_StrLoginPassword : CString();
        m_pLink->Start(StrUser, StrPassword, PreferredServer());
        return;
    }
    // Without servers the connection is only announced; it goes through the login queue so that it
    // comes after the steps which Login queued.
    EnqueueLoginStep([this] {
        // The "servers" answer at once; the quotes follow as the market catches up.
        m_bConnected = true;
        m_pNews->Connect(1);
        PostText(UM_CENTER_PROGRESS_TEXT, L"连接行情服务器成功");
        PostNotify(UM_CENTER_QUOTE_CONNECTED, 1, 0);
    });
}

void CenterManager::OnWndMsg0610(WPARAM wParam)
{
    // The connected message also comes after each reconnection. By then the state is no longer
    // ELSConnecting, so the login is not completed a second time.
    if (m_iLoginState != ELSConnecting)
        return;
    // Market information of every market (the universe is fixed from the start), then the
    // login completes on the UI thread.
    EnqueueLoginStep([this] {
        for (const auto& mi : m_pEngine->GetUniverse().Markets()) {
            CString text;
            text.Format(L"同步市场: %s", FromUtf8(mi.name).GetString());
            PostText(UM_CENTER_PROGRESS_TEXT, text);
        }
        // Put into the outbox directly and not through Deliver, as the login has to be completed
        // even if the user cuts the quotes in the meantime.
        m_Outbox.push_back([this] { FinishLogin(); });
    });
}

void CenterManager::FinishLogin()
{
    // The state is asked again because Logout may have come in between. The pending name is
    // emptied further down, so a second call ends here as well.
    if (m_iLoginState != ELSConnecting || m_StrPendingUser.IsEmpty())
        return;
    MakeUser(m_StrPendingUser, m_bPendingGuest, false);
    HandWebTokens(m_StrPendingUser);
    m_StrPendingUser.Empty();
    // The user's data is read before the state changes and the messages go out, so a window that
    // reacts to them finds the blocks loaded.
    LoadUserData();
    m_iLoginState = ELSLoggedIn;
    PostNotify(UM_CENTER_USER_INFO);
    PostNotify(UM_CENTER_ALL_SYNCHRONISED);  // line 5: authenticated
    if (m_bLine5)
        PostNotify(auth::UM_GP_SYNCHRONISED);
}

void CenterManager::PostAuthFailure(const CString& StrReason)
{
    PostText(m_bLine5 ? UINT(auth::UM_GP_AUTH_FAILED) : UINT(UM_CENTER_AUTH_MESSAGE), StrReason, 0);
}

void CenterManager::OnWndMsg0640()
{
    // The line-5 frame hears of the user blocks as a change of the user's record.
    if (!m_bLine5)
        return;
    PostNotify(0x63C);
    PostNotify(UM_CENTER_USER_INFO);
}

CString CenterManager::GetAuthenticatedUser() const
{
    // During a login the name that was just accepted is given, afterwards that of the user object.
    return m_StrPendingUser.IsEmpty() ? GetUserName() : m_StrPendingUser;
}

bool CenterManager::LoadMarketInitData(const std::atomic<bool>* pCancel)
{
    // The market is walked to its start time on a thread of its own: its initial data is
    // there once it has caught up.
    while (!m_bMarketReady.load()) {
        // Asked every 20 ms while waiting. This must not run on the worker, since that thread is
        // the one that sets the ready flag.
        if (pCancel && pCancel->load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A cancel that comes just as the market gets ready still counts.
    return !(pCancel && pCancel->load());
}

auth::iGatepass* CenterManager::GetGatepass()
{
    // Made on first use. The destructor takes it down first among the members, because it calls
    // back into the manager.
    if (!m_pGatepass)
        m_pGatepass = std::make_unique<Gatepass>(*this);
    return m_pGatepass.get();
}

namespace {

// A stable number per user name.
std::uint32_t UserNumber(const CString& StrUser)
{
    const auto digest = Sha256(ToUtf8(StrUser));
    std::uint32_t id = 0;
    // The first four bytes of the digest form one number, the highest byte first. The last step
    // moves it into the range 100000000 to 999999999, so it has nine digits: a number of 5 gives
    // 100000005. Two names may share a number.
    for (int i = 0; i < 4; ++i)
        id = id << 8 | digest[size_t(i)];
    return id % 900000000u + 100000000u;
}

} // namespace

void CenterManager::HandUserToken(const CString& StrUser)
{
    // A new secret per login: the tokens of one session say nothing about another's.
    m_strSessionSecret = CCodeFile::GenerateRandmd5();
    // The session id belongs to the former login; SetSessionId has to give a new one.
    m_strSessionId.clear();
    iExtendDataNotify* pNotify = m_pExtendNotify.load();
    if (!pNotify)
        return;
    Json::Value Token(Json::objectValue);
    Token["uid"] = Json::Int(UserNumber(StrUser));
    // The token is a digest of its label, the name and the secret of this login, so the same user
    // gets another token at the next login.
    Token["access_token"] = Sha256Hex("access_token|" + ToUtf8(StrUser) + "|" + m_strSessionSecret);
    pNotify->OnUserToken(Token);
}

void CenterManager::HandWebTokens(const CString& StrUser)
{
    iExtendDataNotify* pNotify = m_pExtendNotify.load();
    if (!pNotify)
        return;
    Json::Value Tokens(Json::objectValue);
    // The label at the front makes each of the five tokens different although name and secret are
    // the same. Each is cut to 40 of the 64 digits. Called again in the same login, this gives the
    // same values.
    for (const char* pszName : {"rfToken", "scToken", "token", "X-SessionId", "x-jwt"})
        Tokens[pszName] = Sha256Hex(std::string(pszName) + "|" + ToUtf8(StrUser) + "|" + m_strSessionSecret).substr(0, 40);
    // A session id that was set explicitly replaces the derived one.
    if (!m_strSessionId.empty())
        Tokens["X-SessionId"] = m_strSessionId;
    pNotify->OnWebTokens(Tokens, 0);
}

bool CenterManager::IsOffLineDataComplete(int iKLineType)
{
    CGmtTime Newest;
    // No stored data of this kind at all means not complete.
    if (!m_Offline.GetDataTime(Newest, iKLineType))
        return false;
    // The reference is the Shanghai market: its last trading day whose session has ended.
    const CMarket* pMarket = m_Model.Manager().FindMarket(1);
    const CGmtTime Now = GetServerTime();
    CMarketIOCTimeInfo Info;
    if (!pMarket || !pMarket->GetRecentTradingDay(Now, Info))
        return true;  // no trading day to complete
    // The date becomes one number, year, month and day. 31 May ends in 0531 and 1 June in 0601, so
    // comparing the numbers follows the calendar.
    int iLast = Info.m_TimeTradingDay.GetYear() * 10000 + Info.m_TimeTradingDay.GetMonth() * 100 +
                Info.m_TimeTradingDay.GetDay();
    // While today's session has not ended its data cannot be complete, so the trading day before
    // it is the one required.
    if (Now < Info.m_TimeClose)
        iLast = pMarket->PrevTradingDay(iLast);
    // Day and month bars are stamped 00:00 UTC of their date, minute bars with their minute.
    int iNewest = 0;
    // A minute stamp has to be turned into local time to find its day, as the UTC date can differ
    // from it. Day stamps would be moved by that and are taken as they are.
    if (iKLineType == EKTBMinute || iKLineType == EKTB5Min || iKLineType == EKTBHour) {
        const CTime Local = Newest.ToLocalTime();
        iNewest = Local.GetYear() * 10000 + Local.GetMonth() * 100 + Local.GetDay();
    } else {
        iNewest = Newest.GetYear() * 10000 + Newest.GetMonth() * 100 + Newest.GetDay();
    }
    return iNewest >= iLast;
}

void CenterManager::ReleaseAuthSession()
{
    // Drops the session id and the trade setting; the user and the login state stay.
    m_strSessionId.clear();
    m_StrTradeConfig.Empty();
}

void CenterManager::SetSessionId(const std::string& strSessionId)
{
    m_strSessionId = strSessionId;
    // A session already handed over gets it at once; otherwise the login's tokens carry it.
    if (m_pUser && !m_pUser->m_bOffline && m_iLoginState == ELSLoggedIn)
        HandWebTokens(m_pUser->m_StrUserName);
}

void CenterManager::MakeUser(const CString& StrUser, bool bGuest, bool bOffline)
{
    // The former user object is destroyed here, so a pointer from GetCurrentUser must not be kept
    // over a login.
    m_pUser = std::make_unique<CLoginUser>();
    m_pUser->m_StrUserName = StrUser;
    m_pUser->m_StrNickName = StrUser;
    m_pUser->m_bGuest = bGuest;
    m_pUser->m_bOffline = bOffline;
    m_bOfflineLogin = bOffline;
    // Has to follow the name, because GetUserPrivateFolder derives the folder from m_pUser.
    SetReadFolder(GetUserPrivateFolder());
    if (m_pBlockLink) {
        m_pBlockLink->SetUser(StrUser);
        UserBlockLink* link = m_pBlockLink.get();
        m_pUser->m_fnServerBlocks = [link](CArray<T_ServerUserBlock, const T_ServerUserBlock&>& a) { link->GetServerBlocks(a); };
    }
    // An offline user gets neither an id nor a session code.
    if (!bOffline) {
        // A stable id per user name.
        m_pUser->m_StrUserId.Format(L"%u", unsigned(UserNumber(StrUser)));
        // The time in seconds is part of the digest, so a later login of the same user has another
        // code.
        m_pUser->m_StrSessionCode = FromUtf8(Sha256Hex(ToUtf8(StrUser) + ":" + std::to_string(std::time(nullptr))).substr(0, 32));
    }
}

void CenterManager::RefreshUserInfo()
{
    // The embedded service's user record is the one made at login: read again, it is the
    // same, and the program takes it anew.
    if (m_pUser && m_iLoginState == ELSLoggedIn)
        PostNotify(UM_CENTER_USER_INFO);
}

void CenterManager::LoadUserData()
{
    const CString folder = GetUserPrivateFolder();
    if (folder.IsEmpty())
        return;
    EnsureFolder(ToUtf8(folder));
    // A manager whose directory is not the published one creates the folder but leaves the shared
    // user blocks alone.
    if (g_pPublisher == this) {
        CUserBlockManager* ub = CUserBlockManager::Instance();
        ub->SetMerchManager(&m_Model.Manager());
        ub->SetNotifyWnd(m_hNotifyWnd.load());
        ub->Load(m_Config.m_StrPrivateRoot.IsEmpty() ? CPathFactory::GetUserBlocksFileFullName(m_pUser->m_StrUserName)
                                                      : folder + L"/UserBlocks.xml");
        // Connected after Load, so the link to the server starts from the blocks that were just
        // read.
        if (m_pBlockLink)
            m_pBlockLink->Connect();
    }
}

void CenterManager::Logout()
{
    // The link is stopped before the user goes, so no further quotes come in for a session that is
    // being closed.
    if (m_pLink)
        m_pLink->Stop();
    m_StrLoginPassword.Empty();
    m_StrAccountPassword.Empty();
    // Saved while the user still exists, and before the block link lets go of the name.
    if (g_pPublisher == this && m_pUser && !CUserBlockManager::Instance()->GetFilePath().IsEmpty())
        CUserBlockManager::Instance()->Save();
    if (m_pBlockLink) {
        m_pBlockLink->Disconnect();
        m_pBlockLink->SetUser(CString());
    }
    m_pUser.reset();
    // The watch list belongs to the user; the next GetVcmWatchList reads that of the new one.
    m_pVcmWatch.reset();
    SetReadFolder(CString());
    m_strSessionId.clear();
    // A FinishLogin still under way sees this state and makes no user.
    m_iLoginState = ELSIdle;
    m_bOfflineLogin = false;
    m_bConnected = false;
    m_pNews->Disconnect();
}

void CenterManager::ConnectServer()
{
    // The in-process market is there at once; with servers it depends on the link, which may be
    // trying to reconnect.
    m_bConnected = !m_pLink || m_pLink->IsConnected();
    ResumeQuotes();
}

void CenterManager::DisconnectServer()
{
    // The link itself stays up: only the handing on of quotes stops, and ConnectServer can resume
    // without a new login.
    m_bConnected = false;
    m_bQuotesCut = true;
}

void CenterManager::ResumeQuotes()
{
    // The exchange makes sure that one cut is resumed once; without a cut there is nothing to
    // release.
    if (!m_bQuotesCut.exchange(false))
        return;
    // What reached the UI thread after the cut comes first, then what the worker kept: the
    // waiting requests, and one pass over everything that changed meanwhile.
    std::deque<std::function<void()>> held;
    // Swapped out first, because an applied reply runs listener code, which may cut the quotes
    // again and so add to the list.
    held.swap(m_HeldDeliveries);
    for (auto& apply : held)
        apply();
    // The held requests are released by a job, as their list belongs to the worker. With quote
    // servers AfterClockMove returns at once, hence the request to the views below.
    Enqueue([this] {
        std::deque<std::function<void()>> jobs;
        jobs.swap(m_HeldJobs);
        for (auto& job : jobs)
            job();
        AfterClockMove();
        // From quote servers nothing of the cut was kept: the views ask again.
        if (m_pLink)
            Deliver([this] { ForceUpdateViews(); });
    });
}

// ---- quote servers ---------------------------------------------------------------------------

void CenterManager::MakeLink(const std::vector<T_QuoteServerEntry>& servers)
{
    RemoteLink::Callbacks cb;
    // What arrives goes through the worker, as the in-process market's answers do, so the
    // order of replies and pushes and the user's cut of the quotes hold alike.
    cb.reply = [this](Reply&& r) {
        // The reply is moved out here because the reference ends with the callback, while the job
        // runs later.
        auto shared = std::make_shared<Reply>(std::move(r));
        Enqueue([this, shared] { DeliverReply(std::move(*shared)); });
    };
    cb.push = [this](std::int64_t t, PushBatch&& b) {
        auto shared = std::make_shared<PushBatch>(std::move(b));
        Enqueue([this, t, shared] {
            // The clock moves forward only: an older push that arrives late does not turn it back,
            // but its figures are still handed on.
            if (t > m_iMarketNow.load()) {
                m_iMarketNow = t;
                std::lock_guard lock(m_ClockLock);
                m_Replay.Start(t, RealSeconds(), m_Replay.Speed());
            }
            // Cut by the user: pushes are not kept (the views ask anew when the quotes return).
            if (!shared->Empty() && !m_bQuotesCut)
                Deliver([this, shared] { ApplyPush(*shared); });
        });
    };
    cb.pluginPush = [this](std::uint64_t token, int id, std::unique_ptr<CMmiQuotePluginBase> resp) {
        std::shared_ptr<CMmiQuotePluginBase> shared(std::move(resp));
        Enqueue([this, token, id, shared] {
            if (m_bQuotesCut)
                return;
            const void* subscriber = nullptr;
            // Token 0 marks a push for everybody. Any other token must belong to a view still
            // registered, and the map is read on the worker, where it is kept.
            if (token) {
                auto it = m_mapTokenSubs.find(token);
                if (it == m_mapTokenSubs.end())
                    return;  // its view has gone
                subscriber = it->second;
            }
            auto pushes = std::make_shared<std::vector<Feed::PluginPush>>(1);
            (*pushes)[0].subscriber = subscriber;
            (*pushes)[0].id = id;
            (*pushes)[0].resp.reset(shared->Clone());
            Deliver([this, pushes] { ApplyPluginPushes(*pushes); });
        });
    };
    cb.records = [this](std::vector<std::pair<std::int32_t, T_MarketRecord>>&& recs) {
        auto shared = std::make_shared<std::vector<std::pair<std::int32_t, T_MarketRecord>>>(std::move(recs));
        Enqueue([this, shared] {
            if (!m_bQuotesCut)
                Deliver([this, shared] { ApplyMarketRecords(*shared); });
        });
    };
    cb.error = [this](int id, const CString& text) {
        // A negative id belongs to no request, so there is nobody to answer.
        if (id < 0)
            return;
        // The link's error is made into an ordinary reply, so the asker gets it through ApplyReply
        // under its own id and does not wait for ever.
        Enqueue([this, id, text] {
            Reply r;
            r.id = id;
            auto e = std::make_unique<CMmiRespError>();
            e->m_iErrorCode = -1;
            e->m_StrErrorMsg = text;
            r.resps.push_back(std::move(e));
            DeliverReply(std::move(r));
        });
    };
    // These run at once and not through the worker's queue, which holds ordinary jobs back until
    // the market has caught up; the login could not go on meanwhile.
    cb.connected = [this](int iServer, bool bFirst) { OnLinkConnected(iServer, bFirst); };
    cb.lost = [this](int iServer) { OnLinkLost(iServer); };
    cb.failed = [this](const CString& why) {
        m_bConnected = false;
        m_iLoginState = ELSFailed;
        PostText(UM_CENTER_AUTH_MESSAGE, CString(L"连接行情服务器失败：") + why, 0);
    };
    // User-block requests are answered by the server the quotes come from.
    cb.userBlockAnswer = [this](std::int32_t id, bool bAgreed, std::vector<marketsim::ServerBlock>&& blocks) {
        auto shared = std::make_shared<std::vector<marketsim::ServerBlock>>(std::move(blocks));
        Enqueue([this, id, bAgreed, shared] {
            // Handed to the UI thread like a quote, so an answer that comes while the quotes are
            // cut waits for ResumeQuotes.
            Deliver([this, id, bAgreed, shared] {
                if (m_pBlockLink)
                    m_pBlockLink->OnRemoteAnswer(id, bAgreed, std::move(*shared));
            });
        });
    };
    if (m_pBlockLink)
        m_pBlockLink->SetRemote([this](const std::string& payload) { return m_pLink && m_pLink->SendUserBlock(payload); },
                                [this](const std::string& payload) {
                                    if (m_pLink)
                                        m_pLink->SetUserBlockCopy(payload);
                                });
    RemoteLink::Timing timing;
    // The lower bounds keep unusable settings away, and the link's time-out is at least that of
    // the connection: 20 and 30 ms become 50 and 50.
    timing.connectTimeoutMs = std::max(50, m_Config.m_iConnectTimeoutMs);
    timing.linkTimeoutMs = std::max(timing.connectTimeoutMs, m_Config.m_iLinkTimeoutMs);
    timing.retryDelayMs = std::max(10, m_Config.m_iRetryDelayMs);
    m_pLink = std::make_unique<RemoteLink>(m_pEngine->GetUniverse(), servers, timing, std::move(cb));
    // The object for the in-process market, made in the constructor, is replaced by one per
    // server; this needs m_pLink to be set already.
    m_pQuoteComm->Rebuild();
}

int CenterManager::PreferredServer() const
{
    CArray<CServerState, const CServerState&> sorted;
    COptimizeServer::Instance()->GetSortedServers(sorted);
    if (!m_pLink || sorted.GetSize() == 0)
        return 0;
    const auto& servers = m_pLink->Servers();
    // The best server of the sorted list is looked up by address and port, as the link wants a
    // position in its own list. If it is not found, the first server is used.
    for (size_t i = 0; i < servers.size(); ++i)
        if (servers[i].m_StrAddr == sorted[0].m_StrServerAddr && UINT(servers[i].m_iPort) == sorted[0].m_uiPort)
            return int(i);
    return 0;
}

void CenterManager::OnLinkConnected(int iServer, bool bFirst)
{
    // If the user has cut the quotes, a regained link does not count as connected; ConnectServer
    // sets the mark later.
    m_bConnected = !m_bQuotesCut;
    if (bFirst) {
        m_pNews->Connect(1);
        PostText(UM_CENTER_PROGRESS_TEXT, L"连接行情服务器成功");
        PostNotify(UM_CENTER_QUOTE_CONNECTED, WPARAM(iServer), 0);
        return;
    }
    // The server knows the attention list and the unanswered requests again (the link sent
    // them); the views ask again for everything they show.
    PostNotify(UM_CENTER_QUOTE_CONNECTED, WPARAM(iServer), 0);
    // The way through the worker puts this behind the replies and pushes queued before it, and
    // Deliver holds it back during a cut.
    Enqueue([this] { Deliver([this] { ForceUpdateViews(); }); });
}

void CenterManager::OnLinkLost(int iServer)
{
    // The login state stays as it is, so the later reconnection is not taken for a new login.
    m_bConnected = false;
    PostNotify(UM_CENTER_RECONNECTING, WPARAM(iServer), 0);
}

void CenterManager::ForceUpdateViews()
{
    auto views = m_Views.Snapshot();
    for (CIoViewListner* v : views.items)
        if (views.Alive(v))
            v->OnVDataForceUpdate();
}

std::uint64_t CenterManager::TokenOf(const void* subscriber)
{
    // No subscriber is token 0, which the push callback reads as shared.
    if (!subscriber)
        return 0;
    auto it = m_mapSubTokens.find(subscriber);
    if (it != m_mapSubTokens.end())
        return it->second;
    // Numbers are counted up and not used again. A new view that happens to get the address of a
    // former one thus receives no pushes meant for that one.
    const std::uint64_t token = m_uNextToken++;
    m_mapSubTokens[subscriber] = token;
    m_mapTokenSubs[token] = subscriber;
    return token;
}

CString CenterManager::GetUserName() const
{
    return m_pUser ? m_pUser->m_StrUserName : CString();
}

CString CenterManager::GetUserId() const
{
    return m_pUser ? m_pUser->m_StrUserId : CString();
}

void CenterManager::SetReadFolder(const CString& StrFolder)
{
    // The folder is kept apart under its own lock, so that GetReadFolder need not touch m_pUser,
    // which login and logout replace.
    std::lock_guard<std::mutex> Guard(m_ReadFolderLock);
    m_StrReadFolder = StrFolder;
}

CString CenterManager::GetReadFolder() const
{
    std::lock_guard<std::mutex> Guard(m_ReadFolderLock);
    return m_StrReadFolder;
}

CVcmWatchList* CenterManager::GetVcmWatchList()
{
    if (!m_pUser)
        return nullptr;
    // Made when first asked for after a login. That first call also subscribes the enabled
    // entries, so it has an effect beyond reading.
    if (!m_pVcmWatch) {
        m_pVcmWatch = std::make_unique<CVcmWatchList>();
        const CString StrFolder = GetUserPrivateFolder();
        // Without a folder the path is empty: the list then starts from the defaults, and Save
        // refuses.
        m_pVcmWatch->Load(StrFolder.IsEmpty() ? CString() : StrFolder + L"/vcm_watch.xml", m_Model.Manager());
        AttendVcmWatch();
    }
    return m_pVcmWatch.get();
}

void CenterManager::AttendVcmWatch()
{
    CSmartAttendMerchArray aAttends;
    CMmiReqRealtimePrice Req;
    for (const T_VcmWatchEntry& e : m_pVcmWatch ? m_pVcmWatch->GetEntries() : std::vector<T_VcmWatchEntry>()) {
        if (!e.m_pMerch || !e.m_iEnable)
            continue;
        aAttends.Add(CSmartAttendMerch(e.m_pMerch, EDSTPrice));
        // The first enabled entry fills the request's own fields and the others go into its extra
        // list: three entries make one and two more.
        if (Req.m_StrMerchCode.IsEmpty()) {
            Req.m_iMarketId = e.m_pMerch->GetMarketId();
            Req.m_StrMerchCode = e.m_pMerch->GetCode();
        } else {
            Req.m_aMerchMore.Add(CMerchKey(e.m_pMerch->GetMarketId(), e.m_pMerch->GetCode()));
        }
    }
    // Sent even when no entry is enabled, since an empty list is what ends the former attention.
    SetAttendMerchs(aAttends, kVcmAttendKind);
    // The prices they have now; pushes follow while the market moves.
    if (!Req.m_StrMerchCode.IsEmpty())
        RequestData(Req, -1, 0);
}

bool CenterManager::CompleteVcmWatchChange()
{
    if (!GetVcmWatchList())
        return false;
    // The attention follows the changed list before the commit, so it is up to date whatever the
    // commit returns.
    AttendVcmWatch();
    return m_pVcmWatch->CommitChange();
}

CString CenterManager::GetUserPrivateFolder() const
{
    if (!m_pUser)
        return CString();
    if (m_Config.m_StrPrivateRoot.IsEmpty()) {
        CString path = CPathFactory::GetUserPath(m_pUser->m_StrUserName);
        // Callers add a slash and the file name themselves, so the folder is given without one at
        // the end.
        path.TrimRight(L'/');
        return path;
    }
    // The user's name goes through SafeFolderName before it becomes a part of the path.
    return FromUtf8(ToUtf8(m_Config.m_StrPrivateRoot) + "/" + SafeFolderName(ToUtf8(m_pUser->m_StrUserName)));
}

}  // namespace centerhub::detail

// ---- exported entries ---------------------------------------------------------------------------

using centerhub::detail::CenterManager;

CAbsCenterManager* CreateCenterManager(const T_CenterConfig& Config)
{
    auto* m = new CenterManager(Config);
    if (!m->Init()) {
        // Release and not delete, so a failed start takes the same way down as a normal end.
        m->Release();
        return nullptr;
    }
    return m;
}

CAbsCenterManager* GetCenterManagerObj(int iCreate)
{
    using centerhub::detail::g_pProcessInstance;
    if (g_pProcessInstance) {
        // Each non-null result carries a reference, whether the manager was found or made, so the
        // caller has to Release it. With iCreate 0 an existing one is given, or null.
        g_pProcessInstance->AddRef();
        return g_pProcessInstance;
    }
    if (!iCreate)
        return nullptr;
    auto* m = static_cast<CenterManager*>(CreateCenterManager(CenterConfigFromSettings()));
    // If the creation failed this stays null, and the next call tries again.
    g_pProcessInstance = m;
    return m;
}

void CenterhubFree(void* p)
{
    // Takes memory from the malloc family, such as the result of CenterhubNewStockPickResult,
    // which is one block and needs one call.
    std::free(p);
}

T_StockPickResult* CenterhubNewStockPickResult(uint32_t uKind, int32_t iTime, int32_t iDate,
                                               const CArray<CMerchKey, const CMerchKey&>& aMerchs)
{
    const size_t n = size_t(aMerchs.GetSize());
    // Header and entries lie in one block with room for every key. The zeros from calloc matter:
    // they start the count at 0 and end each code copied below, as its terminator is not copied.
    auto* p = static_cast<T_StockPickResult*>(std::calloc(1, sizeof(T_StockPickResult) + n * sizeof(T_StockPickMerch)));
    if (!p)
        return nullptr;
    p->m_uKind = uKind;
    p->m_iTime = iTime;
    p->m_iDate = iDate;
    for (size_t i = 0; i < n; ++i) {
        const CMerchKey& k = aMerchs[INT_PTR(i)];
        // Leaves room for the closing zero: with a size of N the longest code taken has N-1
        // characters. Longer ones are skipped whole, not cut.
        if (k.m_StrMerchCode.GetLength() >= kStockPickCodeSize)
            continue;
        // The count rises with each entry taken, so the entries stand without gaps. Of five keys
        // with one too long, m_iCount is 4 and the last place stays unused.
        T_StockPickMerch& m = p->Merch(p->m_iCount++);
        m.m_iMarketId = k.m_iMarketId;
        wmemcpy(m.m_szCode, k.m_StrMerchCode.GetString(), size_t(k.m_StrMerchCode.GetLength()));
    }
    return p;
}
