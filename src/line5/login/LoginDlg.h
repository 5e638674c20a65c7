// The line-5 login window: an invisible dialog (CLoginDlg) that owns the logic, the
// remembered users and the server list, and the skinned window over it (CLoginDlgUI) with
// the account, phone and QR pages. The authentication component (auth::iGatepass) and the
// center manager report by posting messages to the dialog; the dialog ends with IDOK once
// every market is synchronised (0x652), with IDCANCEL when the user closes it.
#pragma once

#include "afx.h"
#include "afxdialog.h"
#include "config/UserInfoFile.h"
#include "dialog/login/LoginDlgBase.h"
#include "duilib/UIlib.h"
#include "duilib/XMLWnd.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class CAbsCenterManager;
class CLoginDlg;
class CPlexarDoc;
class QRCodeButton;
namespace auth { class iGatepass; }



class CLoginDlgUI : public DuiLib::CXMLWnd {
public:
    // Timers of the code buttons' countdowns.
    enum : UINT_PTR { kTimerSmsCountdown = 50, kTimerVoiceCountdown = 52 };
    enum { kQrSize = 176 };

    CLoginDlgUI(CLoginDlg* pHost, LPCTSTR pszLayout);

    // ---- what the dialog asks of it ----
    void FillFromUser(const T_UsersInfo& User);
    void CollectInput();
    void SetPrompt(const CString& StrText);
    CString GetPrompt() const;
    void EnableInputs(bool bEnable);
    void SetQrCodeValid(bool bValid);
    void LoadQrCode();
    void SetUserName(const CString& StrUser) { m_StrUser = StrUser; }
    CSize GetPanelSize() const;

    const CString& GetUser() const { return m_StrUser; }
    const CString& GetPassword() const { return m_StrPassword; }
    const CString& GetCode() const { return m_StrCode; }
    bool GetRemember() const { return m_bRemember; }
    bool GetAutoLogin() const { return m_bAutoLogin; }
    int GetLoginType() const { return m_iLoginType; }
    void SetLoginType(int iType) { m_iLoginType = iType; }
    const CString& GetQrImagePath() const { return m_StrQrImagePath; }
    int GetCountdown() const { return m_iCountdown; }
    // 0 or 1: the page of the account and phone tab; 2: the QR page is shown.
    int GetShownPage() const;
    QRCodeButton* GetQrCode() const { return m_pQrCode; }
    DuiLib::CPaintManagerUI& PaintManager() { return m_PaintManager; }
    // A control of the current page (account or phone) by name.
    DuiLib::CControlUI* PageControl(LPCTSTR pszName) const;
    void Detach() { m_pHost = nullptr; }

    // ---- the skinned window ----
    void InitWindow() override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override;
    LPCTSTR GetResourceID() const override;
    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
    LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnChar(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

private:
    void OnSelectChanged(DuiLib::TNotifyUI& msg);
    void OnTextChanged(DuiLib::TNotifyUI& msg);
    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnMouseEnter(DuiLib::TNotifyUI& msg);
    void OnMouseLeave(DuiLib::TNotifyUI& msg);
    void OnCountdownTick(UINT_PTR nTimer);
    void ShowCodeButton();
    void UpdateLoginButton();
    DuiLib::CControlUI* Find(LPCTSTR pszName) const;
    DuiLib::CContainerUI* CurrentPage() const;

    CString m_StrUser, m_StrPassword, m_StrCode;
    bool m_bRemember = false;
    bool m_bAutoLogin = false;
    int m_iLoginType = 0;
    CLoginDlg* m_pHost;
    CString m_StrQrImagePath;
    int m_iCountdown = 0;
    QRCodeButton* m_pQrCode = nullptr;
};

class CLoginDlg : public CDialog {
    DECLARE_DYNAMIC(CLoginDlg)
public:
    enum { IDD = 592 };
    // The auto-login timer and the messages of the window's own worker and the bridge.
    enum : UINT_PTR { kTimerAutoLogin = 111 };
    enum : UINT { UM_MARKETS_INITIALISED = 0x2B10, UM_PAGE_CALL = 0xBD6, UM_CHOOSE_SERVER = 0x608 };

    typedef ::T_UsersInfo T_UsersInfo;

    CLoginDlg();
    ~CLoginDlg() override;

    // ---- what the skinned window calls ----
    void StartLogin();
    void RequestSmsCode();
    void RequestVoiceCode();
    void OpenRegisterPage();
    void OpenForgotPasswordPage();
    void ShowUserAgreement();
    void RefreshQrCode();
    void StartQrLogin();
    bool IsLoginBusy() const;
    // The page that the login type shows: the prompt of a page that needs the
    // authentication service says when none is configured.
    void OnPageShown(int iLoginType);
    // Places the skinned window (z-order unchanged).
    virtual void MoveSkinWindow(const CRect& rc);

    // ---- the login pages' commands ----
    bool OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                          const std::string& strParams, std::string& strResult);
    bool OnJsGetUser(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                     const std::string& strParams, std::string& strResult);
    bool OnJsSkinFaceConfig(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                            const std::string& strParams, std::string& strResult);
    bool OnJsShowUserAgreement(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                               const std::string& strParams, std::string& strResult);

    // ---- state (tests) ----
    CLoginDlgUI* GetSkinWindow() const { return m_pUI; }
    const std::vector<T_LoginServer>& GetServers() const { return m_aServers; }
    const std::vector<T_UsersInfo>& GetUsers() const { return m_aUsers; }
    bool IsAutoLogin() const { return m_bAutoLogin; }
    bool IsTimerLogin() const { return m_bTimerLogin; }
    bool IsMarketLoading() const { return m_bMarketLoading; }
    bool IsQrSessionActive() const { return m_bQrSessionActive; }
    bool IsQrCodeValid() const { return m_bQrCodeValid; }
    int GetCodeKind() const { return m_iCodeKind; }
    int GetServerIndex() const { return m_iServerIndex; }
    // Whether the program was restarted by itself ("-recreate" on its command line).
    static bool IsRecreated();
    // The QR image file: the user's private folder.
    static CString QrImagePath();
    // The once-per-run QR session starts again (tests).
    static void ResetQrOnceForTest();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter never closes the login
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnChooseServer(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForward(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConfigReceived(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAuthenticated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMarketInfoFailed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAuthFailed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPromptText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAllSynchronised(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCodeResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQrInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQrStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQrExpired(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMarketsInitialised(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPageCall(WPARAM wParam, LPARAM lParam);
    // A business task's completion: its handlers run here while the dialog takes the tasks'
    // answers (no main window exists before the login ends).
    afx_msg LRESULT OnBusinessFuture(WPARAM wParam, LPARAM lParam);
    static UINT s_uMsgBusinessFuture;
    DECLARE_MESSAGE_MAP()

private:
    CPlexarDoc* Document() const;
    CAbsCenterManager* CenterManager() const;
    auth::iGatepass* Gatepass() const;
    void LoginToServer(int iIndex);
    void SaveUser();
    void FollowState();
    void SetPrompt(const CString& StrText);
    // The market-load worker: joined (after being told to stop) before a new one or when
    // the dialog goes.
    void JoinMarketWorker();

    CLoginDlgUI* m_pUI = nullptr;
    HWND m_hUI = nullptr;  // m_pUI's window: when it is gone, so is the object
    bool m_bAutoLogin = false;
    std::vector<T_UsersInfo> m_aUsers;
    int m_iServerIndex = 0;
    CString m_StrServerAddr;
    int m_iCodeKind = 0;
    bool m_bTimerLogin = false;
    bool m_bUnattendedGuest = false;  // the next login is the unattended guest's: no password
    std::vector<T_LoginServer> m_aServers;
    bool m_bQrSessionActive = false;
    std::string m_strQrSession;
    bool m_bMarketLoading = false;
    bool m_bQrCodeValid = false;

    std::thread m_MarketWorker;
    std::atomic<bool> m_bCancelMarketLoad{false};
};
