// The center manager: the program's data engine. It answers requests, pushes the data that
// views attend, keeps the login state and reaches the UI only through messages posted to its
// notification window and through listener calls on the UI thread.
//
// Threads: every operation is called on the UI thread, except RequestData, the request
// service and the market-clock operations, which any thread may call. The work runs on the
// center manager's own worker thread, which moves the simulated market's clock (from real
// time at the replay speed, or by hand when the clock is manual), computes replies and
// pushes, and hands them to the UI thread through a hidden message-only window; there the
// merchandise (CMerch) is updated and the listeners are called, in request order. A
// listener removed with DelViewListner/DelDataListner is never called again, also not for
// replies already queued.
#pragma once

#include "centerhub/CenterhubRecords.h"
#include "centerhub/Components.h"
#include "centerhub/IoViewListner.h"
#include "centerhub/OffLineData.h"
#include "centerhub/OptionProduct.h"
#include "centerhub/ViewDataListner.h"
#include "centerhub/ViewNewsListner.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/MmiComm.h"
#include "afxcoll.h"
#include "afxstr.h"
#include "winsysinfo.h"  // GetUserName is a macro there; see it everywhere alike

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CMerchManager;
typedef CArray<CKLine, const CKLine&> CKLineArray;  // as quotemodel/MerchKLineNode.h names it
class CProxyInfo;                        // connection proxy settings (sockcore)
class CPluginDataStore;                  // plug-in data kept for the views (PluginDataStore.h)
class CVcmWatchList;                     // the user's VCM watch list (VcmWatchList.h)
class CIndexChsStkReplies;               // the index stock-picking core's replies (IndexChsStkReply.h)
namespace auth { class iGatepassUser; class iGatepass; }  // objects of the authentication library

// Login states (GetLoginState).
enum E_LoginState {
    ELSIdle = 0,
    ELSLogging = 1,          // an attempt runs
    ELSConnecting = 2,       // quote servers being connected
    ELSFailed = 3,
    ELSOfflineInit = 5,      // offline data being prepared
    ELSLoggedIn = 6,         // logged in
    ELSOfflineFailed = 7,
};

// Private messages to the notification window. Posted texts (CString*) are heap objects the
// receiver deletes; the server states of 0x604 are sent and stay the sender's.
enum E_CenterMessage : UINT {
    UM_CENTER_SERVER_TEST = 0x609,      // lParam: CArray<CServerState>* the receiver deletes (TestServers)
    UM_CENTER_MANUAL_SERVER = 0x604,    // lParam: CArray<CServerState>* the sender keeps; offer the manual choice
    UM_CENTER_QUOTE_CONNECTED = 0x610,  // wParam: server id; hand back to OnWndMsg0610
    UM_CENTER_MARKET_RECORDS = 0x624,   // markets' record lists grew (GetMarketRecords)
    UM_CENTER_AUTH_AGAIN = 0x62A,
    UM_CENTER_AUTH_SUCCEEDED = 0x62C,   // wParam: progress position, lParam: progress range
    UM_CENTER_AUTH_MESSAGE = 0x62D,     // wParam: CString* text, lParam: 1 = try the next server
    UM_CENTER_PROGRESS_TEXT = 0x62E,    // wParam: CString* text
    UM_CENTER_ALL_SYNCHRONISED = 0x62F, // every market synchronised
    UM_CENTER_CONFIG_STAGE = 0x630,
    UM_CENTER_QUOTE_STAGE = 0x631,      // connect the quote servers now (SetLoginAccount, BeginConnect, ConnectQuoteServers)
    UM_CENTER_USER_INFO = 0x63D,
    UM_CENTER_USER_BLOCKS = 0x640,      // user blocks changed; hand back to OnWndMsg0640
    UM_CENTER_RECONNECTING = 0x64C,     // wParam: server id; the quote server's link ended, reconnecting
    // Records of CenterhubRecords.h the receiver frees with CenterhubFree:
    UM_CENTER_STOCK_PICK = 0xBC0,        // wParam: T_StockPickResult*, a stock-picking answer or push
    UM_CENTER_MARKET_STATE = 0xBC1,      // wParam: T_CenterhubStateRecord*, a market-state answer
    UM_CENTER_CHOOSE_STOCK_STATE = 0xBC2,  // wParam: T_CenterhubStateRecord*, a stock-picking status answer
    // wParam: std::string* (the receiver deletes it), the new-stock service's JSON reply;
    // lParam: 1 the listed issues, 0 the issues to come.
    UM_CENTER_NEW_STOCKS = 0xBD2,
};

// A request as the request service registered it: the answer carries m_iCommunicationId.
struct T_ReqNode {
    int32_t m_iCommunicationId = -1;
    E_CommType m_eCommType = ECTUnknown;
};
typedef CArray<T_ReqNode, const T_ReqNode&> CReqNodeArray;

// The request channel that reports the ids of what it sent (the quote recorder, lists that
// match their replies by id). Any thread.
class CRequestService {
public:
    virtual ~CRequestService() = default;
    // Sends one request; aNodes receives one node per request sent. False when nothing was sent.
    virtual bool RequestData(const CMmiCommBase& Req, CReqNodeArray& aNodes, int iFlag, int iCommunicationId) = 0;
};

// One record of a market's record list: the market's members at a market minute.
struct T_MarketRecord {
    int64_t m_iTime = 0;       // the minute (UTC seconds)
    int32_t m_iRiseCount = 0;  // members above their previous close
    int32_t m_iFallCount = 0;  // below it
    int32_t m_iEqualCount = 0; // at it, or not traded yet
    double m_fAmount = 0;      // the members' turnover of the day so far
    bool operator==(const T_MarketRecord& o) const
    {
        return m_iTime == o.m_iTime && m_iRiseCount == o.m_iRiseCount && m_iFallCount == o.m_iFallCount &&
               m_iEqualCount == o.m_iEqualCount && m_fAmount == o.m_fAmount;
    }
    bool operator!=(const T_MarketRecord& o) const { return !(*this == o); }
};
typedef CArray<T_MarketRecord, const T_MarketRecord&> CMarketRecordArray;

// The logged-in user.
// One entry of the user's server block list: a user block as the quote server knows it.
struct T_ServerUserBlock {
    CString m_StrName;
    int32_t m_iId = -1;
};

class CLoginUser {
public:
    // A copy of the user's server block list, in server order (empty without a server).
    void GetServerBlocks(CArray<T_ServerUserBlock, const T_ServerUserBlock&>& aBlocks) const
    {
        aBlocks.RemoveAll();
        if (m_fnServerBlocks)
            m_fnServerBlocks(aBlocks);
    }
    // The server id of the user's block of that name; -1 when the server knows none.
    int GetServerBlockId(const CString& StrName) const
    {
        CArray<T_ServerUserBlock, const T_ServerUserBlock&> a;
        GetServerBlocks(a);
        for (int i = 0; i < int(a.GetSize()); ++i)
            if (a[i].m_StrName == StrName)
                return a[i].m_iId;
        return -1;
    }
    std::function<void(CArray<T_ServerUserBlock, const T_ServerUserBlock&>&)> m_fnServerBlocks;

    CString m_StrUserId;      // decimal text; empty after an offline login
    CString m_StrUserName;    // login name
    CString m_StrNickName;
    CString m_StrMobile;
    CString m_StrOrgCode;
    CString m_StrSessionCode;
    CString m_StrFaceImg;     // photo address
    bool m_bGuest = false;    // accepted by the guest rule, not by a stored account
    bool m_bOffline = false;
    bool m_bNeedUpdate = false;
};

// How a center manager is set up. CenterConfigFromSettings reads the user's settings file.
struct T_CenterConfig {
    uint64_t m_uSeed = 20240607;     // the simulated market's seed
    CString m_StrMarketDataDir;      // markets.csv and universe.csv; empty: the built-in copy
    CString m_StrUserDataDir;        // the user's day-bar CSV files
    size_t m_uSyntheticTotal = 0;    // grow the universe (measurements)
    bool m_bManualClock = false;     // the clock moves only by SetMarketTime/AdvanceMarketTime
    int64_t m_iStartTime = 0;        // market time at start (UTC seconds); 0: now
    double m_fReplaySpeed = 1.0;     // market seconds per real second
    int m_iPushIntervalMs = 1000;    // real-time clock: how often the clock moves and pushes go
    int m_iEngineThreads = 0;        // the market's threads for large clock moves (0: automatic)
    bool m_bGuestAllowed = true;     // any non-empty user name logs in (stored accounts still need their password)
    bool m_bOfflineStart = false;    // the program starts offline (login dialog offers the offline login)
    CString m_StrAccountFile;        // the account store; empty: <config>/centerhub/accounts.ini
    CString m_StrHotline;            // the service's hot line, told to a logged-in user
    CString m_StrPrivateRoot;        // users' private folders; empty: <config>/users
    // The quote servers (ServerList.h). When it names servers other than the embedded market,
    // the market comes from them over TCP; otherwise (and when empty) it runs in the process.
    CString m_StrServerInfoFile;
    int m_iConnectTimeoutMs = 3000;  // a server's connect and login answer
    int m_iLinkTimeoutMs = 10000;    // a connected server silent this long counts as gone
    int m_iRetryDelayMs = 1000;      // between rounds of reconnection
    CString m_StrNewsLinkBase = L"https://news.example.com";  // featured news pages (https only)
    float m_fRiskFreeRate = kDefaultRiskFreeRate;  // option pricing, annual decimal (the market prices at it too)
};

// Reads "<config>/centerhub.ini" (or the given file): [Market] Seed, ReplaySpeed, StartTime
// ("YYYY-MM-DD HH:MM:SS" Beijing time, or 0), PushIntervalMs, DataDir, UserDataDir;
// [Login] GuestAllowed (default 1), OfflineStart, AccountFile, Hotline; [Paths] PrivateRoot;
// [Connection] ConnectTimeoutMs, LinkTimeoutMs, RetryDelayMs; [News] LinkBase; [Options] RiskFreeRate
// (annual decimal, default 0.03; a value that is not a number from -0.5 to 1 keeps the default). The server list is the user's
// config/ServerInfo.xml.
// The environment variable VEXA_MARKET_TIME (same forms as StartTime) overrides StartTime.
T_CenterConfig CenterConfigFromSettings(const CString& StrIniPath = CString());

class CAbsCenterManager {
public:
    // ---- life and components ----------------------------------------------------------------
    // Drops the caller's reference; the last one stops the worker and deletes the object.
    virtual void Release() = 0;
    virtual void AddRef() = 0;
    virtual CQuoteCommHolder* GetQuoteCommHolder() = 0;  // the connection component
    virtual CAuthClientHolder* GetAuthClientHolder() = 0;
    virtual CNewsClient* GetNewsClient() = 0;            // the third component
    virtual CRequestService* GetRequestService() = 0;
    // A configured image item and the local file it is kept in (nothing to download here).
    virtual void SetImageItem(const CString& StrItem, const CString& StrLocalPath) = 0;

    // ---- notification window ----------------------------------------------------------------
    virtual void SetNotifyWnd(HWND hWnd) = 0;
    virtual HWND GetNotifyWnd() const = 0;
    // The main frame's window: it becomes the notification window.
    virtual void SetMainWnd(HWND hWnd) = 0;
    // Messages handed back by the notification window (codes 1-47); nothing returned is used.
    virtual LRESULT OnNotify(int iCode, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnWndMsg060C(WPARAM wParam) = 0;
    virtual void OnWndMsg060D(WPARAM wParam) = 0;
    virtual void OnWndMsg060E(WPARAM wParam) = 0;
    virtual void OnWndMsg060F() = 0;
    virtual void OnWndMsg0610(WPARAM wParam) = 0;  // a quote server is connected: load the markets
    virtual void OnWndMsg0611(WPARAM wParam) = 0;
    virtual void OnWndMsg0612(WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnWndMsg0640() = 0;
    virtual void OnWndMsg0649() = 0;
    virtual void OnWndMsg0620(const CString& StrText) = 0;  // a pushed text-news notice
    virtual int GetNewsRequestId() = 0;
    virtual void SetTextNewsViewVisible(bool bVisible) = 0;

    // ---- login --------------------------------------------------------------------------------
    virtual int GetLoginState() const = 0;  // E_LoginState; 6 = logged in
    virtual void SetLoginState(int iState) = 0;
    virtual BOOL IsOfflineStart() const = 0;
    virtual void EnterOfflineMode(int iOffline) = 0;
    virtual BOOL IsOfflineLogin() const = 0;
    // Start-up offline log-in: the local market is made ready; the login dialog follows.
    virtual BOOL StartupOfflineLogin(const CString& StrDefUser, const CString& StrServerAddr, const CString& StrVersionNo,
                                     const CString& StrOrgKey) = 0;
    // The login dialog's offline log-in of a remembered user.
    virtual BOOL OfflineLogin(const CString& StrUserName, CString& StrError) = 0;
    // Log-in to the embedded market: the user is checked against the local account store
    // (guests: see T_CenterConfig). Accepted: state 1 and the message sequence 0x630, 0x62E,
    // 0x62C, 0x631 is posted; the window answers 0x631 with SetLoginAccount, BeginConnect and
    // ConnectQuoteServers, after which 0x610 follows; handed back to OnWndMsg0610 it loads the
    // markets (0x62E progress texts), sets state 6, posts 0x63D and 0x62F. Refused: 0x62D with
    // the reason, state 3, FALSE.
    virtual BOOL Login(const CString& StrUser, const CString& StrPassword) = 0;
    virtual void SetGuestLogin(bool bGuest) = 0;
    // Whether Login would take this name as a guest: guests are allowed and no stored account
    // has the name.
    virtual bool IsGuestName(const CString& StrUser) const
    {
        (void)StrUser;
        return false;
    }
    virtual void SetAuthUser(auth::iGatepassUser* pUser) = 0;
    // ---- the line-5 program's login ----
    // Line-5 numbering of the login messages: 0x653 configuration received, 0x64F refused
    // (wParam: CString* reason), 0x62F authenticated, 0x652 every market synchronised; a
    // change of the user blocks handed back (OnWndMsg0640) is answered with 0x63C and 0x63D;
    // a logged-in main window (SetMainWnd) is sent 0x637 (indicators) and 0x63A (user blocks).
    virtual void SetLine5Login(bool bLine5) { (void)bLine5; }
    virtual bool IsLine5Login() const { return false; }
    // The authentication component of the line-5 login (Gatepass.h); null when there is none.
    virtual auth::iGatepass* GetGatepass() { return nullptr; }
    // Blocks until the markets' initial data is there (any thread); false when *pCancel was
    // set meanwhile.
    virtual bool LoadMarketInitData(const std::atomic<bool>* pCancel)
    {
        (void)pCancel;
        return true;
    }
    // The user an accepted authentication names while its login runs (a QR scan names the
    // scanning user); the logged-in user's name afterwards.
    virtual CString GetAuthenticatedUser() const { return GetUserName(); }
    virtual void SetLoginAccount(const CString& StrAccount, const CString& StrPassword, const CString& StrVersionNo) = 0;
    virtual void BeginConnect() = 0;
    virtual void ConnectQuoteServers(const CProxyInfo* pProxy) = 0;  // the connection's proxy settings (may be null)
    virtual void SetRequestStage(int iStage) = 0;
    virtual void ResetAttempt() = 0;
    virtual void SetAuthPending(int iPending) = 0;
    virtual void SetSaveMarketInfo(int iSave) = 0;
    virtual void SetReady(int iReady) = 0;     // the frame's start-up has run
    virtual void OnAllMarketsReady() = 0;     // the frame handled 0x62F
    virtual void Logout() = 0;
    // The frame's disconnect and reconnect commands. Disconnected, nothing of the market reaches
    // the program: no pushes, no replies (requests wait), no market records, while the market
    // goes on; reconnected, the waiting requests are answered and what changed meanwhile is
    // pushed at once. IsConnected tells the quote connection's state.
    virtual void ConnectServer() = 0;
    virtual void DisconnectServer() = 0;
    virtual BOOL IsConnected() const = 0;

    virtual CString GetUserName() const = 0;  // empty when nobody is logged in
    virtual CString GetUserId() const = 0;    // empty when nobody or an offline user is logged in
    virtual CLoginUser* GetCurrentUser() = 0; // null when nobody is logged in
    // The user's private folder (UTF-8 path as CString), empty when nobody is logged in.
    virtual CString GetUserPrivateFolder() const = 0;

    // ---- data ---------------------------------------------------------------------------------
    virtual CMerchManager* GetMerchManager() = 0;
    virtual CGmtTime GetServerTime() const = 0;  // the market clock
    // The time the quote server last reported (seconds since the epoch); 0 before it did.
    virtual int64_t GetReportedTime() const { return 0; }
    // Measures every quote server again and posts UM_CENTER_SERVER_TEST to hWnd with lParam a
    // heap CArray<CServerState> the receiver deletes; a delay of kServerTestTimeOut ms means no
    // answer. iFlag 1: all servers. False (nothing posted) without a window.
    enum { kServerTestTimeOut = 1000 };
    virtual bool TestServers(HWND hWnd, int iFlag) { (void)hWnd; (void)iFlag; return false; }
    virtual float GetMerchRatio(const CMerch* pMerch) const = 0;

    virtual void AddViewListner(CIoViewListner* pListener) = 0;
    virtual void DelViewListner(CIoViewListner* pListener) = 0;
    virtual void AddDataListner(CViewDataListner* pListener) = 0;
    virtual void DelDataListner(CViewDataListner* pListener) = 0;
    // News listeners hear every news reply (information mines, titles, contents).
    virtual void AddViewNewsListner(CViewNewsListner* pListener) { (void)pListener; }
    virtual void DelViewNewsListner(CViewNewsListner* pListener) { (void)pListener; }

    // Sends a request (any thread). Returns the request id its replies carry (the given id
    // when it is not -1), or -1 when the request cannot be served.
    virtual int RequestData(const CMmiCommBase& Req, int iCommunicationId = -1, int iFlag = 0) = 0;
    int RequestData(const CMmiCommBase* pReq, int iCommunicationId = -1, int iFlag = 0)
    {
        return pReq ? RequestData(*pReq, iCommunicationId, iFlag) : -1;
    }
    // Sends a plug-in request (plugquote; any thread). Returns the request id as RequestData
    // does, or -1 for a kind the market does not serve. The reply goes to the views that are
    // plug-in data views (OnVDataPluginResp) and to the data listeners (OnDataRespPlugin).
    virtual int RequestPluginData(const CMmiQuotePluginBase* pReq, int iCommunicationId = -1) = 0;
    // A plug-in request on behalf of a view: the push subscriptions it makes or withdraws
    // (CMmiReqPushPlugInMerchData, CMmiReqRemovePushPlugInMerchData) are that view's, their
    // pushes reach it alone, and they end when the view is removed (DelViewListner). Those of
    // the plain form are shared: their pushes reach every plug-in data view and data listener.
    virtual int RequestPluginDataFor(const CMmiQuotePluginBase* pReq, CIoViewListner* pSubscriber, int iCommunicationId = -1)
    {
        return RequestPluginData(pReq, iCommunicationId);
    }
    // The record list of a market (oldest first, its last 240 minutes at most), as the
    // market records notice (0x624) left it. UI thread.
    virtual void GetMarketRecords(int /*iMarketId*/, CMarketRecordArray& aRecords) const { aRecords.RemoveAll(); }
    // The plug-in data kept from replies and pushes (general figures, trend indexes, auctions,
    // exchange finance figures); null where none is kept. UI thread.
    virtual const CPluginDataStore* GetPluginDataStore() const { return nullptr; }
    // The logged-in user's VCM watch list (VcmWatchList.h), read from the user's folder on
    // first use; null before login. It stays the center manager's and goes at logout.
    virtual CVcmWatchList* GetVcmWatchList() { return nullptr; }
    // A change of the watch list is complete: it is saved, and the enabled entries' prices
    // are attended (kind kVcmAttendKind) so their cooling-off periods come in; false when
    // the list could not be saved or there is none.
    enum { kVcmAttendKind = 31 };
    virtual bool CompleteVcmWatchChange() { return false; }

    // Hong Kong look-ups (UI thread), from what the broker, spread-table and A/H answers brought.
    // A broker by number or by name: FALSE when no broker answer named it. Its position lists
    // are those of the last broker buy/sell answer about it.
    virtual BOOL GetBrokerByNo(int /*iBrokerNo*/, CBrokerInfo& /*Info*/) const { return FALSE; }
    virtual BOOL GetBrokerByName(const CString& /*StrName*/, CBrokerInfo& /*Info*/) const { return FALSE; }
    // The price step of a market's spread table at a price: going down from it for a bid (bBuy),
    // up from it for an ask. 0 while the market's table is not known.
    virtual float GetSpreadStep(int /*iMarketId*/, int /*iTableId*/, float /*fPrice*/, BOOL /*bBuy*/) const { return 0.f; }
    // The A share of a Hong Kong share (null when it has none or no A/H answer came yet).
    virtual CMerch* GetAShareOfH(const CMerch* /*pMerchH*/) { return nullptr; }
    // The Hong Kong main merchandise (the shares that warrants or bull/bear contracts are
    // issued on) in the server's default order, in one call; empty before the market is ready.
    virtual void GetMainMerchList(CMerchPtrArray& aMerchs) { aMerchs.RemoveAll(); }
    // The address (a file:// folder URL ending in '/') where the market's daily statistics
    // day files and their list (MarketDataFlag.xml) are published; they are written anew by
    // each call. Empty when the market publishes none.
    virtual CString GetMarketDataAddress() { return CString(); }

    // Options (UI thread). The option product table copied into the caller's map (emptied
    // first), keyed by product code; false when the market lists no option product.
    virtual bool GetOptionProducts(COptionProductMap& aProducts) const
    {
        aProducts.clear();
        return false;
    }
    // The annual risk-free rate of the option pricing (decimal: 0.03 = 3 %).
    virtual float GetRiskFreeRate() const { return kDefaultRiskFreeRate; }
    // The option series table (one record per product and underlying, with its expiry
    // months) copied into the caller's map (emptied first); false when there is none.
    virtual bool GetOptionSeries(COptionSeriesMap& aSeries) const
    {
        aSeries.clear();
        return false;
    }

    // The new-share calendar: the new-stock service's reply for the listed issues (bListed)
    // or the issues to come is posted to the notification window (UM_CENTER_NEW_STOCKS);
    // false when nothing was posted.
    virtual bool RequestNewStockReply(bool /*bListed*/) { return false; }

    // Attention: what the views attend (their GetSmartAttendArray) plus lists set here get
    // realtime pushes (prices; deals for entries with EDSTTick/EDSTTimeSale or kind 0) while
    // the market moves. Lists set here are kept per kind (iAttendKind).
    virtual void SetAttendMerchs(const CSmartAttendMerchArray& aAttends, int iAttendKind = 4) = 0;
    virtual void ClearAttendKind(int iAttendKind) = 0;
    // Views call this after a batch of requests: the attention lists are gathered again.
    virtual void OnAttendChanged() = 0;

    // ---- offline data download (UI thread) -------------------------------------------------------
    // The receiver of the download's progress (null: none); it must stay alive until it is
    // replaced or cleared.
    virtual void SetOffLineDataNotify(COffLineDataNotify* /*pNotify*/) {}
    // The download dialog's flag: true while it runs a download.
    virtual void SetOffLineDownloading(bool /*bDownloading*/) {}
    virtual bool IsOffLineDownloading() const { return false; }
    // Stops the running request; nothing of it is reported afterwards.
    virtual void CancelOffLineDownload() {}
    // A download has ended: the running request, if any, is forgotten.
    virtual void ResetOffLineDownload() {}
    // The newest bar of a kind kept locally (0 when there is none); false when nothing is kept.
    virtual bool GetOffLineDataTime(CGmtTime& Time, int /*iKLineType*/) const
    {
        Time = CGmtTime();
        return false;
    }
    // Whether the bars of a kind kept locally reach the last trading day whose session has
    // ended (the Shanghai market's calendar); false when none are kept.
    virtual bool IsOffLineDataComplete(int /*iKLineType*/) { return true; }
    // Starts a download of today's quote data / of bars; false when it cannot start (then
    // nothing is reported).
    virtual bool ReqOffLineRealtimeData(const T_OffLineDataReq& /*Req*/) { return false; }
    virtual bool ReqOffLineKLineData(const T_OffLineDataReq& /*Req*/) { return false; }
    virtual bool ReqOffLineFinanceData(const T_OffLineDataReq& /*Req*/) { return false; }

    // ---- local store: what the offline download kept (any thread; files only) ------------------
    // Stored bars of a server kind (E_KLineTypeBase), oldest first. iMode 2: the bars up to
    // TimeEnd (0: up to the newest); iCount the last bars (-1 all); iFlag reserved (0). False
    // when nothing of that kind is stored for the merchandise.
    virtual bool ReadOffLineKLines(int /*iMarketId*/, const CString& /*StrCode*/, int /*eKLineType*/, int /*iMode*/,
                                   const CGmtTime& /*TimeEnd*/, int /*iCount*/, int /*iFlag*/, CKLineArray& aKLines) const
    {
        aKLines.RemoveAll();
        return false;
    }
    // All stored bars of a server kind, oldest first, shared with the store and never to be
    // changed; null when none are stored. A run over many merchandise reads them without a copy.
    virtual std::shared_ptr<const CKLineArray> ReadOffLineKLinesShared(int iMarketId, const CString& StrCode,
                                                                       int eKLineType) const
    {
        auto pKLines = std::make_shared<CKLineArray>();
        if (!ReadOffLineKLines(iMarketId, StrCode, eKLineType, 2, CGmtTime(0), -1, 0, *pKLines) || pKLines->GetSize() == 0)
            return nullptr;
        return pKLines;
    }
    // The stored realtime price of the merchandise (its newest stored quote); false when none.
    virtual bool ReadOffLineRealtimePrice(int /*iMarketId*/, const CString& /*StrCode*/, CRealtimePrice& /*Price*/) const
    {
        return false;
    }
    // The path of a stored file of the merchandise: kind 1 its finance file (the text
    // CFinanceDataNew::ProcessData reads). False for another kind, nobody logged in or a code
    // that cannot name a file; the file itself may be missing.
    virtual bool GetOffLineFilePath(int /*iKind*/, int /*iMarketId*/, const CString& /*StrCode*/, CString& StrPath) const
    {
        StrPath.Empty();
        return false;
    }

    // ---- market clock (any thread) ----------------------------------------------------------------
    virtual bool IsManualClock() const = 0;
    virtual void SetReplaySpeed(double fSpeed) = 0;
    virtual double GetReplaySpeed() const = 0;
    virtual void SetMarketTime(const CGmtTime& Time) = 0;
    virtual void AdvanceMarketTime(int64_t iSeconds) = 0;  // manual clock
    // Waits until the worker has handled everything sent to it so far (replies may still wait
    // for the UI thread). False on time-out.
    virtual bool WaitWorkerIdle(DWORD dwTimeoutMs = INFINITE) = 0;
    // The worker has built the market.
    virtual bool IsMarketReady() const = 0;

    // ---- the index stock-picking core's K-line replies (any thread) ----------------------------
    // The collector whose receiver the main frame hands replies to (0xBC6); null: none.
    void SetIndexChsStkReplies(CIndexChsStkReplies* pReplies) { m_pIndexChsStkReplies.store(pReplies); }
    CIndexChsStkReplies* GetIndexChsStkReplies() const { return m_pIndexChsStkReplies.load(); }

protected:
    virtual ~CAbsCenterManager() = default;

private:
    std::atomic<CIndexChsStkReplies*> m_pIndexChsStkReplies{nullptr};
};

// The process's center manager. iCreate 1: created on first use from the user's settings;
// 0: null when none exists. Each call adds a reference the caller releases (Release).
// UI thread.
CAbsCenterManager* GetCenterManagerObj(int iCreate);
// A separate center manager (tests, tools); released with Release. UI thread.
CAbsCenterManager* CreateCenterManager(const T_CenterConfig& Config);

// Frees a block centerhub allocated for a receiver (the records of 0xBC0 to 0xBC2).
void CenterhubFree(void* p);
