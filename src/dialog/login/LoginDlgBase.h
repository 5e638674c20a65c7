// What the two login dialogs (the quote login and the trading terminal's) share: the server
// list and the remembered users, the account's proxy, the connection settings and the manual
// server choice, the status line's progress, and the center manager's messages that both
// answer alike. The dialog class itself (the skinned dialog or a plain one) is the parameter.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "config/ProxyInfoFile.h"
#include "config/UserInfoFile.h"
#include "ctrlpack/DialogEx.h"  // the skinned instantiation below needs the whole class
#include "dialog/login/LoginDlgObserver.h"
#include "sockcore/SocketClient.h"

#include <vector>

class CAbsCenterManager;
class CAuthClientHolder;
class CPlexarDoc;
class CServerState;

// A quote server entry of the server-information file.
struct T_LoginServer {
    CString m_StrName;
    CString m_StrAddr;
    int m_iPort = 0;
    int m_iNetType = 5;
};
// The <Server> entries of config/ServerInfo.xml (or the given file); empty when none, and
// then *pStrError says why, naming the file.
std::vector<T_LoginServer> LoadLoginServers(const CString& StrPath = CString(), CString* pStrError = nullptr);
// The one server when the file names none: "DefaultHost" at the configured default address
// and port.
T_LoginServer DefaultLoginServer();
// The economic calendar's server of the same file: the "IP" of the first element under
// "CalendarTipInfo"; empty when there is none.
CString LoadCalendarTipIp(const CString& StrPath = CString());

// Set when the user chose the offline login (the about box hides a text then).
extern bool OfflineLoginChosen;

// Wipes a password's characters before the text is emptied.
void WipeLoginText(CString& s);

template <class TDialog>
class CLoginDlgBase : public TDialog {
public:
    CLoginDlgBase(UINT nIDTemplate, CAbsLoginDlgObserver* pObserver, CWnd* pParent);
    ~CLoginDlgBase() override;

    // The controls both dialogs have under these ids.
    enum { IDC_USER = 1546, IDC_PASSWORD = 1547 };

    // Idle states take a new attempt; busy ones run one.
    static bool IsIdleState(int iState);
    static bool IsBusyState(int iState);

    int GetServerIndex() const { return m_iServerIndex; }
    const std::vector<T_LoginServer>& GetServers() const { return m_aServers; }
    const std::vector<T_UsersInfo>& GetUsers() const { return m_aUsers; }
    int GetUseProxy() const { return m_iUseProxy; }
    int GetGreenChannel() const { return m_iGreenChannel; }
    int GetManualServerChoice() const { return m_iManualServerChoice; }
    // The proxy the quote connection goes through (kind 0: none).
    const CProxyInfo& GetProxy() const { return m_Proxy; }

protected:
    // An attempt in flight is abandoned: its later messages no longer reach this window.
    void OnCancel() override;

    // ---- what each dialog does its own way
    virtual void ShowStatus(const CString& StrText, bool bError) = 0;
    virtual void UpdateControlsForState(int iState) = 0;
    // A login to the next server of the list after a refusal that allows one; false when
    // there is none (or it could not start).
    virtual bool LoginToNextServer() = 0;
    // Every market is synchronised: the dialog may end (EndWithSuccess).
    virtual void OnAllMarketsReady() = 0;
    // The account was authenticated: what the dialog keeps of it (its user record).
    virtual void OnAuthenticated() = 0;
    // The last user's switches as the typed account becomes that user again.
    virtual void TakeUserSwitches(const T_UsersInfo& User) = 0;
    // The progress of the attempt (a negative range keeps the range).
    virtual void SetProgress(int iPos, int iRange);
    // The connection settings and the manual server choice, modal.
    virtual void OnConnectSettings();
    virtual void RunManualChoice(const CArray<CServerState, const CServerState&>& aStates);

    // ---- shared pieces
    CAbsCenterManager* CenterManager() const;
    CAuthClientHolder* AuthClient() const;
    CString ItemText(int id) const;
    void ShowItem(int id, bool bShow);
    void EnableItem(int id, bool bEnable);
    // The message with the attempt's step (" (n/m)") while the progress runs.
    CString WithProgress(const CString& StrText) const;
    // The servers of the file, else the default one; the calendar's server goes to the
    // document.
    void LoadServerList();
    // The first remembered user marked as the last one (null: none).
    const T_UsersInfo* LastUser() const;
    // The account's proxy file: the two flags, and the proxy when it is in use. False when
    // the file could not be read (both flags 0, no proxy).
    bool LoadProxy(T_ProxySetting* pSetting = nullptr);
    // False, with the reason shown and the attempt ended, when the embedded login component
    // could not start.
    bool AuthClientReady(CAuthClientHolder* pAuth);
    // The account and password as typed.
    void TakeTypedAccount();
    // What every new attempt starts from: the account's tool-bar switch, no default account,
    // no offline login.
    void BeginAttempt(CPlexarDoc& Doc);
    // The server of the first attempt (the chosen one, the first when past the end) and how
    // the optimise-server object orders the servers.
    void PrepareServerChoice();
    // The server of an attempt (a negative index: the next after a refusal); null when none.
    const T_LoginServer* AttemptServer(int iIndex) const;
    // The login component set to the server; null (the attempt ended) when it cannot start.
    CAuthClientHolder* StartAuthAt(CPlexarDoc& Doc, const T_LoginServer& Server);
    // The attempt runs (unless a refusal already ended it).
    void AttemptRunning(int iIndex);
    // The typed account is the last user's, whatever the case: its password, server and
    // switches come back; else the password is emptied (without a last user only when
    // bClearWithoutLastUser).
    void FollowTypedAccount(bool bClearWithoutLastUser);
    // A new attempt: the first server again, no progress, "未登录".
    void ResetAttemptStatus();
    // The dialog ends logged in.
    void EndWithSuccess();
    // The dialog goes: the center manager's messages no longer reach it, and an attempt in
    // flight is abandoned when bEndAttempt.
    void ReleaseCenter(bool bEndAttempt);

    // The dialog's own timers first; the optimise-server object's measuring timer here.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // After the dialog's own clean-up: the center manager, the trace and the page commands.
    afx_msg void OnDestroy();
    afx_msg LRESULT OnAuthSucceeded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAuthMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgressText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMarketsSynchronised(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectQuoteServers(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadPrivateData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForward(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnJsCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChooseServer(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CAbsLoginDlgObserver* m_pObserver;
    std::vector<T_LoginServer> m_aServers;
    std::vector<T_UsersInfo> m_aUsers;
    CString m_StrAccount, m_StrPassword;
    int m_iServerIndex = 0;
    int m_iRetryIndex = 0;  // the next server after a refusal
    int m_iManualServerChoice = 0;
    int m_iUseProxy = 0;
    int m_iGreenChannel = 0;
    CProxyInfo m_Proxy;
    int m_iProgressPos = 0, m_iProgressRange = 0;
    bool m_bCancelled = false;  // the running attempt was cancelled: its answers stay unshown
};

extern template class CLoginDlgBase<CDialog>;
extern template class CLoginDlgBase<CDialogEx>;
