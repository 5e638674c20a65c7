// The login of a trading terminal, shown instead of the quote login when the configuration
// asks for the micro-trade engine. Two modes: "行情+交易" logs the account in to the quote
// service and to the trade engine, after a four-character check code drawn by the dialog;
// "独立行情" is a password login to the quote service only and may log in by itself. The
// dialog ends with IDOK once every market is synchronised (and, in "行情+交易", the trade
// login succeeded).
#pragma once

#include "afx.h"
#include "config/UserInfoFile.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonHover.h"
#include "dialog/login/DlgNewLogin.h"
#include "minitrade/MicroTrade.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAbsCenterManager;
class CAuthClientHolder;
class CEditFlat;

// The check code: four characters of the 62 letters and digits, each followed by a blank.
CString MakeTradeCheckCode(unsigned int uSeed);
// Whether the typed text is the code without its blanks, whatever the case of its letters.
bool TradeCheckCodeMatches(const CString& StrTyped, const CString& StrCode);

// The trade login's section of the configuration INI file ([TradeLogin] SaveUser, User; never
// a password).
struct T_TradeLoginSection {
    bool m_bSaveUser = false;
    CString m_StrUser;
};
T_TradeLoginSection ReadTradeLoginSection();
bool WriteTradeLoginSection(const T_TradeLoginSection& Section);

class CDlgTradeLogin : public CLoginDlgBase<CDialog>, public iMicroTradeLoginNotify {
    DECLARE_DYNAMIC(CDlgTradeLogin)
public:
    enum {
        IDD = 4101,
        IDC_USER = 1546, IDC_PASSWORD = 1547, IDC_CHECK_CODE = 517, IDC_CODE_PICTURE = 1001, IDC_PROGRESS = 1165,
        IDC_GUEST = 1557, IDC_REGISTER = 1584, IDC_HIDDEN_EDIT = 1554,
        IDC_SAVE_LABEL_CMD = 1558, IDC_AUTO_LABEL_CMD = 1559,
        IDC_LABEL_SIMPLE = 100012, IDC_LABEL_TRAD = 100013, IDC_LABEL_AUTO = 100014, IDC_LABEL_SAVE = 100015,
        IDC_LABEL_SAVE_USER = 100020, IDC_STATUS = 100018,
        // The dialog's own drawn buttons.
        IDB_SETTINGS = 10000, IDB_CLOSE = 10001, IDB_LOGIN = 10002, IDB_CANCEL = 10003, IDB_SAVE_PASSWORD = 10004,
        IDB_AUTO_LOGIN = 10005, IDB_SIMPLE = 100010, IDB_TRADITIONAL = 100011, IDB_MODE_TRADE = 100016,
        IDB_MODE_QUOTE = 100017, IDB_SAVE_USER = 100019,
    };
    enum { kTimerAutoLogin = 111, kTimerDeferredLogin = 112 };
    enum { kWidth = 350, kHeight = 445, kCaptionHeight = 30 };

    CDlgTradeLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent);
    ~CDlgTradeLogin() override;

    void SetFirstLogin(BOOL bFirst) { m_bAutoLoginAllowed = bFirst; }

    // What the dialog holds (tests).
    bool IsQuoteOnly() const { return m_bQuoteOnly; }
    CString GetCheckCode() const { return m_StrCheckCode; }
    CString GetStatusText() const;
    bool IsStatusError() const { return m_bStatusError; }
    const CNCButton* GetButton(int iId) const;
    bool IsAutoLoginScheduled() const { return m_bAutoLoginScheduled; }

    // ---- iMicroTradeLoginNotify ----
    void OnTradeLoginSuccess() override;
    void OnTradeLoginFailed(const CString& StrError) override;
    void OnTradeLoginMessage(const CString& StrText) override;

    // ---- the login pages' commands (RegisterTradeLoginJsCommands), as the quote login's;
    // ShowUserAgreement shows nothing here.
    bool OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                          const std::string& strParams, std::string& strResult);
    bool OnJsGetUser(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                     const std::string& strParams, std::string& strResult);
    bool OnJsSkinFaceConfig(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                            const std::string& strParams, std::string& strResult);
    bool OnJsShowUserAgreement(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                               const std::string& strParams, std::string& strResult);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT pDraw);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnAuthenticateAgain(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRequestConfig(WPARAM wParam, LPARAM lParam);
    // krvnmain's numbering of the login progress: 0x653 configuration loaded (connect the
    // quote servers), 0x62F authenticated, 0x652 every market synchronised, 0x64F refused,
    // 0x651 a progress text; vexa's 0x62F is every market synchronised.
    afx_msg LRESULT OnConfigLoaded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSynchronisedOrAuthenticated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLine5Synchronised(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLine5AuthFailed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLine5Prompt(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTradeMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The seed of the next check code (the time in seconds); tests choose it.
    virtual unsigned int CheckCodeSeed() const;

    void ShowStatus(const CString& StrText, bool bError) override { SetStatus(StrText, bError); }
    void UpdateControlsForState(int iState) override;
    bool LoginToNextServer() override { return LoginToServer(-1); }
    void OnAllMarketsReady() override;
    void OnAuthenticated() override;
    void TakeUserSwitches(const T_UsersInfo& User) override;
    void SetProgress(int iPos, int iRange) override;

private:
    void CreateButtons();
    void AddButton(int iId, const CString& StrCaption);
    void LayOutMode();
    void SetMode(bool bQuoteOnly);
    void NewCheckCode();
    void SetStatus(const CString& StrText, bool bError);
    void ResetStatus();
    void OnLoginButton();
    void OnGuestButton();
    void StartLogin(bool bGuest);
    bool LoginToServer(int iIndex);
    void SaveUserRecord();
    void ToggleSavePassword();
    void ToggleAutoLogin();
    void OnAccountChanged();
    void OnCancelAttempt();
    void SwitchScript(bool bSimplified);
    void OpenLoginLeftLink(CPoint ptClient);
    void OnRegister();
    int HitButton(CPoint point) const;
    // Controls and the drawn buttons of the same id alike.
    void ShowItem(int id, bool bShow);
    void EnableItem(int id, bool bEnable);
    void RefreshCheckImages();

    std::map<int, CNCButton> m_mapButtons;
    std::vector<std::unique_ptr<CEditFlat>> m_aEdits;
    std::vector<std::unique_ptr<CWnd>> m_aLabels;
    CString m_StrTradeAccount;
    CString m_StrLastQuoteUser, m_StrSavedPassword;
    CString m_StrCheckCode;
    CRect m_rcCodePicture;
    int m_iEnvIndex = 0;
    int m_iShowScToolBar = 0;
    CDrawnButtonHover m_Hover;
    bool m_bSavePassword = true;
    bool m_bSaveTradeAccount = false;
    bool m_bQuoteOnly = false;
    bool m_bAutoLogin = false;
    BOOL m_bAutoLoginAllowed = TRUE;
    bool m_bGuest = false;
    bool m_bLoginPending = false;
    bool m_bStatusError = false;
    bool m_bAutoLoginScheduled = false;
    bool m_bUnattendedGuest = false;  // the next login is the unattended guest's: no password
    // "行情+交易": the trade login's outcome, and the markets waiting for it.
    enum E_Trade { ETradeNone, ETradeRunning, ETradeDone, ETradeFailed };
    E_Trade m_eTrade = ETradeNone;
    bool m_bMarketsReady = false;
    CBrush m_brBody;  // the statics' background: the dialog's colour
};
