// The quote login: signs the user in to the center manager in password mode (account and
// password) or phone mode (mobile number with an SMS or voice code, or the stored phone
// token), remembers users in the user-info file, tries the next server when an attempt asks
// for it, and offers the offline login when the center manager starts offline. The center
// manager reports each step by posting messages; the dialog ends with IDOK once every market
// is synchronised. Also the start-up offline log-in that precedes it.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/login/LoginDlgBase.h"
#include "dialog/login/LoginSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The interface language is simplified Chinese (pages carry lang=cn, else lang=hk).
void SetSimplifiedChinese(BOOL bSimplified);
BOOL IsSimplifiedChinese();

// Start-up: the document takes the center manager, the center manager logs in offline
// with the first saved server, then the login dialog runs. True when the user is logged in.
// When it cannot go on (no center manager, no server, the offline log-in failed) it reports
// the start-up failure (ReportStartupFailure) before it answers false.
bool OfflineLogin();

class CEditFlat;
class CLoginImageButton;
namespace Gdiplus {
class Image;
}

class CDlgNewLogin : public CLoginDlgBase<CDialogEx> {
    DECLARE_DYNAMIC(CDlgNewLogin)
public:
    enum {
        IDD = 4100,
        IDC_USER = 1546, IDC_PASSWORD = 1547, IDC_CODE = 1548,
        IDC_STATUS = 2058, IDC_NOTICE = 2057, IDC_VOICE_FIELD = 2059,
        IDC_TITLE = 1562, IDC_FORGOT = 1561, IDC_VOICE_LINK = 1564, IDC_VOICE_LABEL = 1566, IDC_AGREEMENT = 1569,
        IDC_LOGIN = 2032, IDC_SAVE_PASSWORD = 2034, IDC_AUTO_LOGIN = 2035, IDC_AUTO_LOGIN_PHONE = 2042,
        IDC_SETTINGS = 2037, IDC_GET_CODE = 2039, IDC_CLOSE = 2036,
        // The labels of the three checks: a click toggles as the check does.
        IDC_SAVE_PASSWORD_LABEL = 1558, IDC_AUTO_LOGIN_LABEL = 1559, IDC_AUTO_LOGIN_PHONE_LABEL = 1570,
    };
    // The window: a caption strip drawn over the top of an 800 x 424 body.
    enum { kWidth = 800, kHeight = 424, kCaptionHeight = 34 };
    // Timers: automatic login, the two code countdowns, the idle check every second.
    enum { kTimerAutoLogin = 111, kTimerSmsCountdown = 50, kTimerVoiceCountdown = 52, kTimerIdleCheck = 51 };
    typedef ::T_UsersInfo T_UsersInfo;

    CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent);
    ~CDlgNewLogin() override;

    // Whether an automatic login may start (the caller decides before DoModal).
    void SetFirstLogin(BOOL bFirst) { m_bAutoLoginAllowed = bFirst; }
    BOOL IsFirstLogin() const { return m_bAutoLoginAllowed; }
    // Whether the program was started by itself (" -recreate" on its command line).
    static bool IsRecreated();
    bool IsLoggingIn() const;
    CString GetStatusText() const;

    // What the dialog holds (tests and the settings dialog).
    int GetLoginType() const { return m_byLoginType; }
    int GetSavePassword() const { return m_iSavePassword; }
    int GetAutoLogin() const { return m_iAutoLogin; }
    int GetAutoLoginPhone() const { return m_iAutoLoginPhone; }
    int GetAttemptIndex() const { return m_iRetryIndex; }
    const CCodeCountdown& GetCountdown() const { return m_Countdown; }
    bool IsAutoLoginScheduled() const { return m_bAutoLoginScheduled; }

    // ---- the login pages' commands (RegisterNewLoginJsCommands), run on the UI thread:
    // (browser id, command, content, params JSON text, result) -> handled.
    // Posts the call (page function from cefFunction); the dialog closes the page's window.
    bool OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                          const std::string& strParams, std::string& strResult);
    // The login page's user record (user id -1); false once someone is logged in.
    bool OnJsGetUser(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                     const std::string& strParams, std::string& strResult);
    bool OnJsSkinFaceConfig(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                            const std::string& strParams, std::string& strResult);
    // Shows the user agreement; the page is answered once it is closed.
    bool OnJsShowUserAgreement(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                               const std::string& strParams, std::string& strResult);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnAuthenticateAgain(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRequestConfig(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCodeSent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExtToolButtons(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // The automatic phone login's token file of the authentication client: only tested and
    // deleted here.
    virtual CString PhoneTokenPath() const;

    void ShowStatus(const CString& StrText, bool bError) override;
    void UpdateControlsForState(int iState) override;
    bool LoginToNextServer() override { return StartLogin(-1); }
    void OnAllMarketsReady() override { EndWithSuccess(); }
    void OnAuthenticated() override;
    void TakeUserSwitches(const T_UsersInfo& User) override;

private:
    void LayOut();
    void CreateImageButtons();
    void StyleControls();
    void ToggleSavePassword();
    void ToggleAutoLogin();
    void LoadUsers();
    void SetStatusText(const CString& StrText);
    void SwitchLoginMode(int iType);
    void OnPasswordMode();
    void OnPhoneMode();
    void OnAccountChanged();
    bool CheckPhoneNumber();
    void OnGetCode(bool bVoice);
    void OnCountdownTick(UINT_PTR nIDEvent);
    void DoLogin();
    void ResetLogin();
    bool StartLogin(int iIndex);
    bool CallLogin(CAuthClientHolder* pAuth);
    void CreateAuthClient();
    void OnOfflineLogin();
    void OnUserAgreement();
    void OnSimplifiedChinese();
    void SetCheck(int id, int iCheck);

    CString m_StrCode;
    int m_iSavePassword = 1;
    int m_iAutoLogin = 0;
    int m_iAutoLoginPhone = 1;
    BOOL m_bAutoLoginAllowed = TRUE;
    int m_iShowScToolBar = 0;
    BYTE m_byLoginType = 1;   // 1 password mode, 0 phone mode
    BYTE m_byCodeMode = 1;    // phone mode: 1 send the typed code, 0 use the stored phone token
    bool m_bUnattendedGuest = false;  // the next login is the unattended guest's: no password
    bool m_bVoiceFieldShown = false;
    bool m_bClientReuse = true;
    bool m_bAutoLoginScheduled = false;
    bool m_bForgotPage = false;  // the configuration gives the password page
    // The configuration's fixed account (and its password, when configured): not editable.
    bool m_bFixedAccount = false, m_bFixedPassword = false;
    CCodeCountdown m_Countdown;
    std::map<int, std::unique_ptr<CLoginImageButton>> m_mapButtons;  // by key
    std::vector<std::unique_ptr<CEditFlat>> m_apEdits;
    CFont m_FontEdit, m_FontTip, m_FontTitle, m_FontTitleSmall, m_FontLabel, m_FontLogin, m_FontGetCode;
    // The background's pictures, read once (the body's again when the language changes it) and
    // the caption's bold title font, made once: the erase only draws.
    bool m_bCaptionPicturesRead = false;
    std::unique_ptr<Gdiplus::Image> m_pCaptionImage, m_pLogoImage, m_pBodyImage;
    CString m_StrBodyImage;
    CFont m_FontCaption;
    CBrush m_brWhite;
};
