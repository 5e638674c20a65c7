// The program's one document: not a file but the holder of the session (the center
// manager and its components, the user's schemes and per-session values).
#pragma once

#include "afx.h"
#include "afxframe.h"
#include "commonlib/HotKey.h"
#include "dialog/login/LoginDlgObserver.h"

#include <memory>
#include <string>

class CAbsCenterManager;
class IKLineDataSource;
class CLocalKLineSource;
class CQuoteCommHolder;
namespace auth { class iGatepass; }
class CAuthClientHolder;
class CGatepassHelper;
class iMicroTradeNotify;
class CNewsClient;
class CDlgNewLogin;
class CDialog;
class CAlarmCenterNew;
class COptAlarmCenter;
class COptMonitorCenter;
class CFutureIndexAlarmCenter;
class CFutureIndexSignalService;
struct _IP_ADAPTER_INFO;

class CPlexarDoc : public CDocument, public CAbsLoginDlgObserver {
    DECLARE_DYNCREATE(CPlexarDoc)
public:
    CPlexarDoc();
    ~CPlexarDoc() override;

    // ---- login ----
    BOOL PrepareLogin() override;
    BOOL AcquireCenterManager();
    void ReleaseCenterManager();
    // Runs the login dialog modally; TRUE when the user is logged in. A second call
    // while the dialog runs answers TRUE at once and opens nothing.
    BOOL RunLoginDialog(BOOL bFirstLogin);

    // ---- per-user state (after the login) ----
    void LoadUserSchemes();
    void LoadUserPrivateConfig();

    // ---- session values ----
    void RegenerateSessionId();
    std::string GetRandomSessionId() const { return m_strSessionId; }
    void StoreAuthText();
    void SetCalendarTipIp(std::string strIp);
    std::string GetCalendarTipIp() const { return m_strCalendarTipIp; }
    int HasCalendarTipIp() const { return m_iCalendarTipIpSet; }
    CArray<CHotKey, const CHotKey&>* GetHotKeys() { return &m_aHotKeys; }

    // The address of the first Ethernet adapter as 12 upper-case hexadecimal digits; "" when none.
    static CString GetMacAddress();
    // The same over an adapter list (the list GetAdaptersInfo returns).
    static CString FormatFirstEthernetAddress(const _IP_ADAPTER_INFO* pList);

    // ---- local data store ----
    // The local file of a merchandise's data of kind iKind (0: its rights-adjustment
    // records, "marketdata/weight/<market>_<code>.wgt" under the home folder); false when
    // the kind has no file or the code cannot name one.
    virtual bool GetLocalDataFilePath(int iKind, int iMarketId, const CString& StrCode, CString& StrPath) const;
    // The stored day bars of the logged-in user (the offline download's folder); null while
    // nobody is logged in. Kept until the user changes.
    IKLineDataSource* GetKLineDataSource();

    // ---- CDocument ----
    void Serialize(CArchive&) override {}
    void SetTitle(LPCTSTR lpszTitle) override;
    void OnCloseDocument() override;

    // ---- members (the session) ----
    CArray<CHotKey, const CHotKey&> m_aHotKeys;
    CHotKeyMap m_mapHotKeys;  // the line-5 program's hot keys
    CString m_StrAccessToken;
    std::string m_strCalendarTipIp;
    int m_iCalendarTipIpSet = 0;
    std::string m_strSessionId;
    std::string m_strAuthText;
    int m_iPortalUserId = 0;
    CAbsCenterManager* m_pAbsCenterManager = nullptr;
    CQuoteCommHolder* m_pQuoteCommHolder = nullptr;
    CAuthClientHolder* m_pAuthClient = nullptr;  // non-null: a user may be logged in
    // The holder a login dialog made for a fresh client (owned; null: the client is still the
    // one the center manager handed over at start).
    CGatepassHelper* m_pAuthHelper = nullptr;
    CNewsClient* m_pNewsClient = nullptr;
    // krvnmain: the authentication component (the center manager's; null when missing) and
    // what its login window leaves here: the login type (0 account, 1 phone, 2 QR code) and
    // the quote server of the attempt.
    auth::iGatepass* m_pGatepass = nullptr;
    int m_iLoginType = 0;
    int m_iQuoteServerPort = 0;
    CString m_StrQuoteServerAddr;
    CDialog* m_pDlgLogin = nullptr;              // set only while a login dialog runs
    // The alarm centres; not owned here, null until the alarm subsystem sets them up.
    CAlarmCenterNew* m_pAlarmCenter = nullptr;
    COptAlarmCenter* m_pOptAlarmCenter = nullptr;
    COptMonitorCenter* m_pOptMonitorCenter = nullptr;
    // The future-index alarm centre and our signal service standing in for its proxy; owned,
    // made at the first login.
    CFutureIndexAlarmCenter* m_pFutureIndexAlarmCenter = nullptr;
    CFutureIndexSignalService* m_pFutureIndexSignalService = nullptr;
    int m_iProxyWord = 0;
    int m_iNetType = 5;
    int m_bAutoLogin = 0;
    int m_bAutoLoginPhone = 1;
    int m_bLoginByAccount = 1;
    int m_bRealtimePriceLineOn = 0;
    int m_bShowScToolBar = 0;
    int m_bRunAtStartup = 0;
    CString m_StrLoginServer;
    int m_bMicroTradeLoggedIn = 0;
    // The micro-trade engine's object, when the engine runs; not owned.
    iMicroTradeNotify* m_pMicroTrade = nullptr;

private:
    std::unique_ptr<CLocalKLineSource> m_pKLineSource;

protected:
    DECLARE_MESSAGE_MAP()
};
