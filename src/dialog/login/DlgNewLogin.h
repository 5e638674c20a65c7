// The quote login: a skinned dialog that logs the user in to the center manager
// (the embedded market) with a user name and password, and the start-up offline
// log-in that precedes it. No password is built in or kept: the password lives in
// the edit control until the attempt starts.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/login/LoginDlgObserver.h"

#include <vector>

class CAbsCenterManager;

// Set when the user chose the offline login (the about box hides a text then).
extern bool OfflineLoginChosen;

// The interface language is simplified Chinese (pages carry lang=cn, else lang=hk).
void SetSimplifiedChinese(BOOL bSimplified);
BOOL IsSimplifiedChinese();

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

// Start-up: the document takes the center manager, the center manager logs in offline
// with the first saved server, then the login dialog runs. True when the user is logged in.
// When it cannot go on (no center manager, no server, the offline log-in failed) it reports
// the start-up failure (ReportStartupFailure) before it answers false.
bool OfflineLogin();

class CDlgNewLogin : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNewLogin)
public:
    enum { IDD = 4100, IDC_USER_LABEL = 4101, IDC_USER = 4102, IDC_PASSWORD_LABEL = 4103, IDC_PASSWORD = 4104,
           IDC_STATUS = 4105 };

    CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent);
    ~CDlgNewLogin() override;

    void SetFirstLogin(BOOL bFirst) { m_bFirstLogin = bFirst; }
    BOOL IsFirstLogin() const { return m_bFirstLogin; }
    // Whether the program was started by itself (" -recreate" on its command line).
    static bool IsRecreated();
    bool IsLoggingIn() const { return m_bLogging; }
    CString GetStatusText() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnAuthMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgressText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQuoteStage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQuoteConnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAllSynchronised(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAuthSucceeded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CAbsCenterManager* CenterManager() const;
    void SetStatus(const CString& StrText);
    void SetBusy(bool bBusy);

    CAbsLoginDlgObserver* m_pObserver;
    BOOL m_bFirstLogin = FALSE;
    bool m_bLogging = false;
    CString m_StrUser;
};
