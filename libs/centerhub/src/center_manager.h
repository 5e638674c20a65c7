// The center manager of the embedded market (see AbsCenterManager.h for the contract).
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/AccountStore.h"
#include "centerhub/PluginDataStore.h"
#include "centerhub/VcmWatchList.h"
#include "dispatch.h"
#include "feed.h"
#include "market_model.h"
#include "offline_store.h"
#include "remote_link.h"
#include "ui_delivery.h"

#include <marketsim/clock.h>
#include <marketsim/engine.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace centerhub::detail {

class QuoteCommHolder;
class AuthClientHolder;
class NewsClient;
class RequestService;
class UserBlockLink;
class Gatepass;

// Tests: called on the start-time walk's thread before it begins (a test holds the walk
// there to see what happens before the market has caught up). Set before the manager.
void SetCatchUpHoldForTests(std::function<void()> fnHold);

class CenterManager final : public CAbsCenterManager {
public:
    explicit CenterManager(const T_CenterConfig& config);
    // UI thread: the hidden window, the directory and the worker.
    bool Init();

    // ---- CAbsCenterManager ----
    void Release() override;
    void AddRef() override;
    CQuoteCommHolder* GetQuoteCommHolder() override;
    CAuthClientHolder* GetAuthClientHolder() override;
    CNewsClient* GetNewsClient() override;
    CRequestService* GetRequestService() override;
    void SetImageItem(const CString& StrItem, const CString& StrLocalPath) override;

    void SetNotifyWnd(HWND hWnd) override;
    HWND GetNotifyWnd() const override { return m_hNotifyWnd.load(); }
    void SetMainWnd(HWND hWnd) override;
    LRESULT OnNotify(int iCode, WPARAM wParam, LPARAM lParam) override;
    void OnWndMsg060C(WPARAM) override {}
    void OnWndMsg060D(WPARAM) override {}
    void OnWndMsg060E(WPARAM) override {}
    void OnWndMsg060F() override {}
    void OnWndMsg0610(WPARAM wParam) override;
    void OnWndMsg0611(WPARAM) override {}
    void OnWndMsg0612(WPARAM, LPARAM) override {}
    void OnWndMsg0640() override;
    void OnWndMsg0649() override {}
    void OnWndMsg0620(const CString& StrText) override { m_StrLastNewsNotice = StrText; }
    int GetNewsRequestId() override { return m_iNewsRequestId; }
    void SetTextNewsViewVisible(bool bVisible) override { m_bTextNewsVisible = bVisible; }

    int GetLoginState() const override { return m_iLoginState.load(); }
    void SetLoginState(int iState) override { m_iLoginState = iState; }
    BOOL IsOfflineStart() const override { return m_Config.m_bOfflineStart; }
    void EnterOfflineMode(int iOffline) override { m_bOfflineMode = iOffline != 0; }
    BOOL IsOfflineLogin() const override { return m_bOfflineLogin; }
    BOOL StartupOfflineLogin(const CString& StrDefUser, const CString& StrServerAddr, const CString& StrVersionNo,
                             const CString& StrOrgKey) override;
    BOOL OfflineLogin(const CString& StrUserName, CString& StrError) override;
    BOOL Login(const CString& StrUser, const CString& StrPassword) override;
    // The login component's phone logins (phone_login.cpp): the code checked by the code
    // service, then the same steps as Login; a phone token file for the next automatic login.
    BOOL LoginWithCode(const CString& StrMobile, const CString& StrCode);
    bool LoginWithPhoneToken();
    CString PrivateDataUrl() const;
    // The logged-in user's record read again and told as changed (0x63D); nothing without one.
    void RefreshUserInfo();
    void AcceptPhoneUser(const CString& StrMobile);
    // A login with a code checked by the service at StrService (body strBody, reply
    // {"ok","msg"}): the number's token is stored for the next automatic login.
    BOOL LoginWithCodeAt(const CString& StrService, const std::string& strBody, const CString& StrMobile);
    // A refusal as the login window of the numbering expects it.
    void PostAuthFailure(const CString& StrReason);
    void SetLine5Login(bool bLine5) override { m_bLine5 = bLine5; }
    bool IsLine5Login() const override { return m_bLine5; }
    auth::iGatepass* GetGatepass() override;
    bool LoadMarketInitData(const std::atomic<bool>* pCancel) override;
    CString GetAuthenticatedUser() const override;
    void SetGuestLogin(bool bGuest) override { m_bGuestLogin = bGuest; }
    bool IsGuestName(const CString& StrUser) const override;
    void SetAuthUser(auth::iGatepassUser* pUser) override { m_pAuthUser = pUser; }
    void SetLoginAccount(const CString& StrAccount, const CString& StrPassword, const CString& StrVersionNo) override;
    void BeginConnect() override;
    void ConnectQuoteServers(const CProxyInfo* pProxy) override;
    void SetRequestStage(int iStage) override { m_iRequestStage = iStage; }
    void ResetAttempt() override { m_iAttempt = 0; }
    void SetAuthPending(int iPending) override { m_iAuthPending = iPending; }
    void SetSaveMarketInfo(int iSave) override { m_iSaveMarketInfo = iSave; }
    void SetReady(int iReady) override { m_iReady = iReady; }
    void OnAllMarketsReady() override { m_bAllMarketsReady = true; }
    void Logout() override;
    void ConnectServer() override;
    void DisconnectServer() override;
    BOOL IsConnected() const override { return m_bConnected.load(); }

    CString GetUserName() const override;
    CString GetUserId() const override;
    CLoginUser* GetCurrentUser() override { return m_pUser.get(); }
    // The receiver of each login's web session (the authentication client's registration).
    void SetExtendDataNotify(iExtendDataNotify* pNotify) { m_pExtendNotify = pNotify; }
    // Any thread (the QR session hands its replies from its own).
    iExtendDataNotify* GetExtendDataNotify() const { return m_pExtendNotify.load(); }
    // The trade login's module text and the session id of its web session (UI thread); the
    // session id goes with this login only.
    void SetTradeConfig(const CString& StrModule) { m_StrTradeConfig = StrModule; }
    CString GetTradeConfig() const { return m_StrTradeConfig; }
    void SetSessionId(const std::string& strSessionId);
    // The component's release: the session's trade configuration and session id go.
    void ReleaseAuthSession();
    CString GetHotline() const { return m_pUser && !m_pUser->m_bOffline ? m_Config.m_StrHotline : CString(); }
    CString GetUserPrivateFolder() const override;

    CMerchManager* GetMerchManager() override { return &m_Model.Manager(); }
    CGmtTime GetServerTime() const override;
    int64_t GetReportedTime() const override;
    bool TestServers(HWND hWnd, int iFlag) override;
    void GetMarketRecords(int iMarketId, CMarketRecordArray& aRecords) const override;
    float GetMerchRatio(const CMerch*) const override { return 0.f; }

    void AddViewListner(CIoViewListner* pListener) override;
    void DelViewListner(CIoViewListner* pListener) override;
    void AddDataListner(CViewDataListner* pListener) override;
    void DelDataListner(CViewDataListner* pListener) override;
    void AddViewNewsListner(CViewNewsListner* pListener) override;
    void DelViewNewsListner(CViewNewsListner* pListener) override;

    int RequestData(const CMmiCommBase& Req, int iCommunicationId, int iFlag) override;
    int RequestPluginData(const CMmiQuotePluginBase* pReq, int iCommunicationId) override;
    int RequestPluginDataFor(const CMmiQuotePluginBase* pReq, CIoViewListner* pSubscriber, int iCommunicationId) override;
    const CPluginDataStore* GetPluginDataStore() const override { return &m_PluginStore; }
    CVcmWatchList* GetVcmWatchList() override;
    bool CompleteVcmWatchChange() override;

    void SetAttendMerchs(const CSmartAttendMerchArray& aAttends, int iAttendKind) override;
    void ClearAttendKind(int iAttendKind) override;
    void OnAttendChanged() override;

    void SetOffLineDataNotify(COffLineDataNotify* pNotify) override { m_Offline.SetNotify(pNotify); }
    void SetOffLineDownloading(bool b) override { m_Offline.SetDownloading(b); }
    bool IsOffLineDownloading() const override { return m_Offline.IsDownloading(); }
    void CancelOffLineDownload() override { m_Offline.Stop(); }
    void ResetOffLineDownload() override { m_Offline.Stop(); }
    bool GetOffLineDataTime(CGmtTime& Time, int iKLineType) const override { return m_Offline.GetDataTime(Time, iKLineType); }
    bool IsOffLineDataComplete(int iKLineType) override;
    bool ReqOffLineRealtimeData(const T_OffLineDataReq& Req) override
    {
        return Req.eReqType == EOLRTRealtime && m_Offline.Start(Req);
    }
    bool ReqOffLineKLineData(const T_OffLineDataReq& Req) override { return Req.eReqType == EOLRTKLine && m_Offline.Start(Req); }
    bool ReqOffLineFinanceData(const T_OffLineDataReq& Req) override
    {
        return Req.eReqType == EOLRTFinance && m_Offline.Start(Req);
    }
    bool ReadOffLineKLines(int iMarketId, const CString& StrCode, int eKLineType, int /*iMode*/, const CGmtTime& TimeEnd,
                           int iCount, int /*iFlag*/, CKLineArray& aKLines) const override
    {
        return OfflineStore::ReadKLines(GetReadFolder(), iMarketId, StrCode, eKLineType, TimeEnd, iCount, aKLines);
    }
    std::shared_ptr<const CKLineArray> ReadOffLineKLinesShared(int iMarketId, const CString& StrCode,
                                                               int eKLineType) const override
    {
        return OfflineStore::ReadKLinesShared(GetReadFolder(), iMarketId, StrCode, eKLineType);
    }
    bool ReadOffLineRealtimePrice(int iMarketId, const CString& StrCode, CRealtimePrice& Price) const override
    {
        return OfflineStore::ReadRealtimePrice(GetReadFolder(), iMarketId, StrCode, Price);
    }
    bool GetOffLineFilePath(int iKind, int iMarketId, const CString& StrCode, CString& StrPath) const override
    {
        return OfflineStore::FilePath(GetReadFolder(), iKind, iMarketId, StrCode, StrPath);
    }

    bool IsManualClock() const override { return m_Config.m_bManualClock; }
    void SetReplaySpeed(double fSpeed) override;
    double GetReplaySpeed() const override;
    void SetMarketTime(const CGmtTime& Time) override;
    void AdvanceMarketTime(int64_t iSeconds) override;
    bool WaitWorkerIdle(DWORD dwTimeoutMs) override;
    bool IsMarketReady() const override { return m_bMarketReady.load(); }
    std::shared_ptr<const marketsim::Engine> GetEmbeddedMarket() const
    {
        return m_bMarketReady.load() && !m_pLink ? m_pEngine : nullptr;
    }

    // Hong Kong look-ups (center_manager_hk.cpp).
    BOOL GetBrokerByNo(int iBrokerNo, CBrokerInfo& Info) const override;
    BOOL GetBrokerByName(const CString& StrName, CBrokerInfo& Info) const override;
    float GetSpreadStep(int iMarketId, int iTableId, float fPrice, BOOL bBuy) const override;
    CMerch* GetAShareOfH(const CMerch* pMerchH) override;
    void GetMainMerchList(CMerchPtrArray& aMerchs) override;
    CString GetMarketDataAddress() override;  // center_manager_daystats.cpp
    bool GetOptionProducts(COptionProductMap& aProducts) const override;
    bool GetOptionSeries(COptionSeriesMap& aSeries) const override;
    bool RequestNewStockReply(bool bListed) override;
    float GetRiskFreeRate() const override { return m_Config.m_fRiskFreeRate; }

    // Counters for the connection component.
    std::uint64_t RequestCount() const { return m_uRequests.load(); }
    std::uint64_t ReplyCount() const { return m_uReplies.load(); }
    // The link to the quote servers (null: the market runs in the process).
    RemoteLink* Link() const { return m_pLink.get(); }

private:
    // The login's user token and web tokens, made from the account and a secret of the
    // session, handed to the registered receiver (UI thread).
    void HandUserToken(const CString& StrUser);
    void HandWebTokens(const CString& StrUser);
    std::atomic<iExtendDataNotify*> m_pExtendNotify{nullptr};
    bool m_bLine5 = false;
    std::unique_ptr<Gatepass> m_pGatepass;
    friend class Gatepass;
    std::string m_strSessionSecret;
    std::string m_strSessionId;  // given by the program; empty: made from the secret
    CString m_StrTradeConfig;
    ~CenterManager() override;

    // worker
    void Enqueue(std::function<void()> job);
    // A login step: needs no quotes, so it runs before the market has caught up.
    void EnqueueLoginStep(std::function<void()> job);
    void WorkerMain();
    void ClockTick();
    void AfterClockMove();
    void DeliverReply(Reply&& r);
    // Hands what reaches the program to the UI thread; while the quotes are cut it waits
    // there until they are connected again.
    void Deliver(std::function<void()> apply);
    // A job that answers from the market: held while the quotes are cut.
    void RunQuoteJob(std::function<void()> job);
    // The market records of a new minute that differ from the newest ones.
    void MarketRecordPass();
    void FlushOutbox();
    void PostNotify(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostText(UINT msg, const CString& text, LPARAM lParam = 0);

    // UI thread
    // The listeners as a reply or push found them: each of its parts walks the same ones.
    typedef ListenerList<CIoViewListner>::Walk ViewWalk;
    typedef ListenerList<CViewDataListner>::Walk DataWalk;
    void ApplyReply(Reply& r);
    // After the prices the reply carries are stored.
    void ApplyPluginReplies(Reply& r, const ViewWalk& views, const DataWalk& datas);
    void ApplyPush(PushBatch& b);
    void ApplyMarketRecords(const std::vector<std::pair<std::int32_t, T_MarketRecord>>& records);
    // The cut quotes connected again: what waited reaches the program, in its order.
    void ResumeQuotes();
    void ApplyPluginPushes(std::vector<Feed::PluginPush>& pushes);
    // Keeps the plug-in data a reply carries and tells the views of the merchandise it is about.
    void KeepPluginData(const CMmiQuotePluginBase& resp, const ViewWalk& views, const void* subscriber);
    // A reply about Hong Kong detail data or linked merchandise: stored and announced (false
    // for other kinds; center_manager_hk.cpp).
    bool ApplyHkDetail(int iId, const CMmiCommBase& resp, const ViewWalk& views, const DataWalk& datas);
    // The merchandise of keys in their order; keys missing from the directory are left out.
    void MerchsOf(const CArray<CMerchKey, const CMerchKey&>& keys, CMerchPtrArray& out);
    void WriteAHPairFile(const CMmiRespAHsym& resp);
    // The answers the notification window gets as records too: market states, stock-picking
    // results and statuses (UM_CENTER_MARKET_STATE, UM_CENTER_STOCK_PICK, UM_CENTER_CHOOSE_STOCK_STATE).
    void PostPluginRecord(const CMmiQuotePluginBase& resp);
    void CollectAttends();
    void ScheduleAttendCollect();
    void FinishLogin();
    void MakeUser(const CString& StrUser, bool bGuest, bool bOffline);
    void LoadUserData();
    void PublishShared();

    // ---- quote servers (remote_link.h) ----
    void MakeLink(const std::vector<T_QuoteServerEntry>& servers);
    // The server to try first: the first of the chosen order (COptimizeServer).
    int PreferredServer() const;
    // Link thread: a server took the login, or the connection ended.
    void OnLinkConnected(int iServer, bool bFirst);
    void OnLinkLost(int iServer);
    // UI thread: every view asks again for what it shows (after a reconnection).
    void ForceUpdateViews();
    // Worker thread: the number a subscriber is known by on the wire (never its address).
    std::uint64_t TokenOf(const void* subscriber);

    T_CenterConfig m_Config;
    std::atomic<int> m_iRef{1};

    std::shared_ptr<marketsim::Engine> m_pEngine;  // shared with the embedded services
    MarketModel m_Model;
    COptionProductMap m_mapOptionProducts;  // from the universe, fixed after Init
    COptionSeriesMap m_mapOptionSeries;     // likewise
    std::unique_ptr<Feed> m_pFeed;  // worker thread only
    UiDelivery m_Delivery;
    CAccountStore m_Accounts;
    CPluginDataStore m_PluginStore;  // UI thread
    OfflineStore m_Offline{*this};   // UI thread

    // worker queue
    std::thread m_Worker;
    std::mutex m_QueueLock;
    std::condition_variable m_QueueCv;
    std::condition_variable m_IdleCv;
    std::deque<std::function<void()>> m_Queue;
    std::deque<std::function<void()>> m_LoginQueue;
    bool m_bCaughtUp = false;  // the start-time walk is done (the worker then builds the feed)
    bool m_bStop = false;
    bool m_bBusy = true;
    std::deque<UiDelivery::Task> m_Outbox;  // worker thread only

    // market clock
    mutable std::mutex m_ClockLock;
    marketsim::ReplayClock m_Replay;
    std::atomic<std::int64_t> m_iMarketNow{0};
    std::atomic<bool> m_bMarketReady{false};

    // listeners and attention (UI thread)
    ListenerList<CIoViewListner> m_Views;
    ListenerList<CViewDataListner> m_Datas;
    ListenerList<CViewNewsListner> m_News;
    std::map<int, std::vector<std::pair<CMerch*, DWORD>>> m_mapAttendKinds;
    AttendList m_LastAttends;
    bool m_bAttendCollectPending = false;
    bool m_bAttendSent = false;
    std::atomic<int> m_iNextId{1};
    std::atomic<std::uint64_t> m_uRequests{0};
    std::atomic<std::uint64_t> m_uReplies{0};

    // login and session
    std::atomic<HWND> m_hNotifyWnd{nullptr};
    HWND m_hMainWnd = nullptr;
    std::atomic<int> m_iLoginState{ELSIdle};
    std::atomic<bool> m_bConnected{false};
    // The user cut the quotes (DisconnectServer): nothing of the market reaches the program.
    std::atomic<bool> m_bQuotesCut{false};
    std::deque<std::function<void()>> m_HeldJobs;           // worker thread only
    std::deque<std::function<void()>> m_HeldDeliveries;     // UI thread only
    std::int64_t m_iLastRecordMinute = -1;                   // worker thread only
    std::vector<std::pair<std::int32_t, T_MarketRecord>> m_aLastRecords;  // worker thread only
    std::map<int, std::vector<T_MarketRecord>> m_mapMarketRecords;        // UI thread only
    bool m_bOfflineMode = false;
    bool m_bOfflineLogin = false;
    bool m_bGuestLogin = false;
    bool m_bAllMarketsReady = false;
    int m_iRequestStage = 0, m_iAttempt = 0, m_iAuthPending = 0, m_iSaveMarketInfo = 0, m_iReady = 0;
    int m_iNewsRequestId = kLiveNewsColumn;  // the live commentary's news column
    bool m_bTextNewsVisible = false;
    CString m_StrLastNewsNotice;
    auth::iGatepassUser* m_pAuthUser = nullptr;
    CString m_StrPendingUser;   // accepted by Login, waiting for the markets
    bool m_bPendingGuest = false;
    CString m_StrAccount;
    // What the quote servers' login takes (kept for the link's reconnections).
    CString m_StrLoginUser, m_StrLoginPassword, m_StrAccountPassword;
    CString m_StrDefUser;
    std::unique_ptr<CLoginUser> m_pUser;
    std::unique_ptr<CVcmWatchList> m_pVcmWatch;  // the user's, read on first use
    void AttendVcmWatch();
    // The user's private folder for the local store's readers, which may run on any thread.
    mutable std::mutex m_ReadFolderLock;
    CString m_StrReadFolder;
    void SetReadFolder(const CString& StrFolder);
    CString GetReadFolder() const;
    std::map<CString, CString> m_mapImages;

    // Hong Kong detail data as last answered (UI thread).
    std::map<int, CBrokerInfo> m_mapBrokers;                       // by number
    std::map<std::pair<int, int>, CSpreadTable> m_mapSpreadTables;  // by (market, table)
    std::map<CMerchKey, CMerchKey> m_mapAShares;                    // H share -> A share

    std::unique_ptr<RemoteLink> m_pLink;
    std::map<const void*, std::uint64_t> m_mapSubTokens;  // worker thread only
    std::map<std::uint64_t, const void*> m_mapTokenSubs;  // worker thread only
    std::uint64_t m_uNextToken = 1;

    std::unique_ptr<QuoteCommHolder> m_pQuoteComm;
    std::unique_ptr<AuthClientHolder> m_pAuth;
    std::unique_ptr<NewsClient> m_pNews;
    std::unique_ptr<RequestService> m_pRequestService;
    std::unique_ptr<UserBlockLink> m_pBlockLink;  // the logged-in user's user-block requests
};

}  // namespace centerhub::detail
