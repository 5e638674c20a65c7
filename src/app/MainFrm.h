// The program's single top-level window: the MDI frame that holds the pages, the
// two rebars (main tool bar, caption tab bar), the status and scrolling-news bars,
// the left shortcut tool bar and the bottom floating bar. Built once after the
// login, reached everywhere through AfxGetMainWnd()->IsKindOf(RUNTIME_CLASS(CMainFrame)).
// UI thread only.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MDIClientEx.h"
#include "toolbar/FrameBars.h"

#include <map>
#include <memory>
#include <queue>

class CAbsCenterManager;
class CServerState;
class CMyContainerBar;
class CPlexarDoc;
class CIoViewBase;
namespace Gdiplus { class Image; }

// The logged-in user's record, read from the center manager's user object.
struct T_UserInfoRecord {
    int m_iUserId = 0;
    CString m_StrSessionCode;
    CString m_StrLoginName;
    CString m_StrMobile;
    CString m_StrFaceImg;   // photo address
    CString m_StrNickName;
    CString m_StrOrgCode;
    bool m_bNeedUpdate = false;  // the user's data must be updated
};

// An entry of the frame's block menus: a group header (command 0) or a command.
struct T_BlockMenuInfo {
    CString m_StrName;
    int m_iCommand = 0;
};

class CMainFrame : public CMDIFrameWnd, public CObserverUserBlock, public COptimizeServerNotify {
    DECLARE_DYNAMIC(CMainFrame)
public:
    // Ids the frame gives its windows and its timers.
    enum {
        kFrameResource = 128,
        kFloatingBarId = 59647,
        kMainToolBarId = 0x1234,
        kCaptionTabBarId = 0x2345,
        kShortcutToolBarResource = 706,
        kMenuImagesBitmap = 601,
        kCaptionClockTimer = 1000190,
        kCmdCloseActivePage = 34501,
        kCmdToggleNewsBar = 46853,
        kHotKeyTargetFrame = 6,
    };
    // Tool ids of the self-drawn caption buttons (the hit-test codes they stand for).
    enum { kToolMinimize = 8, kToolMaximize = 9, kToolClose = 20 };
    enum { kMinTrackWidth = 1366, kMinTrackHeight = 768 };

    CMainFrame();
    ~CMainFrame() override;

    // ---- life cycle ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

    // ---- closing ----
    // Asks to close the program (restart after exit when bRestart); posts WM_CLOSE.
    // Refused (false) while an earlier request is on its way.
    bool ExitApplication(bool bRestart);
    // Asks for confirmation unless an exit or restart was requested already, saves the
    // user's state, offers the offline-data completion and closes. False when the user
    // said no (the frame stays).
    bool ConfirmAndClose();
    // Offers the offline-data completion and saves the user's state before closing.
    virtual void PromptOfflineDataCompletion();
    bool HasExitRequest() const { return !m_qExitRequests.empty(); }

    // ---- key actions (the key table of PreTranslateMessage calls these) ----
    virtual bool ShowCurrentMerchKLine();
    virtual LRESULT OnDisabledCommand() { return 0; }
    virtual void ShowMicroTrade();
    virtual bool OpenCfmPage(const CString& StrName);
    virtual void CloseActivePage();
    virtual void ShowKeyBoardDlg(MSG* pMsg, CWnd* pTarget, int iKind);
    virtual void RunFormulaManager();
    virtual void PostCloseActiveFrame();
    virtual bool RunShortcutAction(int iKey);
    virtual BOOL PreTranslateKeyBoard(MSG* pMsg);
    // The open keyboard-spirit dialog, null when none.
    CWnd* GetKeyBoardDlg() const { return m_pDlgKeyBoard; }
    void SetKeyBoardDlg(CWnd* pDlg) { m_pDlgKeyBoard = pDlg; }

    // ---- pages ----
    // Opens a new page child frame holding one default view and leaves it active.
    void NewBlankChildFrame();
    // Where a new page frame is placed (its top-left corner counts).
    virtual CRect CalcChildFrameRect();

    // ---- logged-in state ----
    // The start-up after login; the application runs it once, when the center manager is logged in.
    virtual void StartLoggedInServices();
    // Every market is synchronised (0x62F): binds the market services to the center manager,
    // rebuilds the market menu entries and starts the frame's timers. Runs on every 0x62F.
    afx_msg LRESULT OnAllMarketsSynchronised(WPARAM wParam, LPARAM lParam);
    // The user's information changed (0x63D): pushed to every page, photo and caption name renewed.
    afx_msg LRESULT OnUserInfoChanged(WPARAM wParam, LPARAM lParam);
    // Tears the logged-in state down (end of the close path, or before a new login).
    void ClearLoginState();
    // The current user's record; empty without a center manager or a user.
    void GetUserInfo(T_UserInfoRecord& Info) const;
    void GetBlockMenuInfos(CArray<T_BlockMenuInfo, const T_BlockMenuInfo&>& aInfos) const;
    // The center manager's offline flag (false without one).
    bool IsOfflineLogin() const;
    // The title bar's user name: StrName, or StrFallback when the name is empty.
    void SetCaptionUserName(const CString& StrName, const CString& StrFallback);
    const CString& GetCaptionUserName() const { return m_StrCaptionUserName; }
    // The user photo shown in the title bar; null when there is none.
    Gdiplus::Image* GetUserPhoto() const { return m_pUserPhoto.get(); }
    // The title-bar buttons by control id (the caption drawing creates them).
    enum {
        kBtnUserCenter = 49007,
        kBtnLogin = 49008,
        kBtnRegister = 49009,
        kBtnMicroTrade = 49070,
        kBtnUser = 49090,
    };
    std::map<int, CNCButton> m_mapCaptionButtons;
    // Timers of the logged-in state.
    enum : UINT {
        kTimerMarketTick = 123461,
        kTimerSecond = 123466,
        kTimerHourly = 123470,
        kTimerAuthCheck = 123471,
        kTimerAuthTick = 123475,
    };
    // The first command id of the market menu entries (46900 + running number).
    enum { kCmdMarketMenuFirst = 46900 };

    // ---- shared services ----
    CArray<CHotKey, const CHotKey&>& GetHotKeys() { return m_aHotKeys; }
    void RegisterIoView(CIoViewBase* pView);
    void UnRegisterIoView(CIoViewBase* pView);
    void AddPlexarView(CWnd* pView);
    void RemovePlexarView(CWnd* pView);
    // The caption clock text ("%02d:%02d:%02d").
    const CString& GetClockText() const { return m_StrClockText; }
    void DrawCaption();

    // ---- the center manager's messages (MainFrmHub.cpp) ----
    // A page call waiting for the realtime price its request id will bring (0x61B).
    struct T_PendingJsCall {
        HWND m_hPage = nullptr;
        CString m_StrCall;
    };
    // The document's center manager, null when there is none.
    virtual CAbsCenterManager* GetCenterManager() const;
    // Hands notification iCode (1-47) back to the center manager; other codes are dropped.
    void ForwardNotify(int iCode, WPARAM wParam, LPARAM lParam);
    // Answers a private message of the center manager (0x600-0x653) into lResult; false when
    // the message is none of those the frame takes.
    bool OnCenterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    void AddPendingJsCall(WPARAM iRequestId, const T_PendingJsCall& Call);
    bool HasPendingJsCall(WPARAM iRequestId) const { return m_mapPendingJsCalls.count(iRequestId) != 0; }
    // The recently viewed merchandise dialog (0x63F refreshes one of its rows); not owned.
    CWnd* m_pDlgRecentMerch = nullptr;

    // ---- CObserverUserBlock ----
    void OnUserBlockUpdate(int iKind) override;

    // ---- members ----
    CStatusBarEx m_wndStatusBar;
    CCommentStatusBar m_wndCommentSBar;
    CShortCutMenuToolBar m_wndShortCutToolBar;
    CMDIClientEx m_wndMDIClient;
    CReBar m_wndReBar;          // holds the main tool bar
    CReBar m_wndReBarCaption;   // holds the caption tab bar
    CNewMenu m_menuMain;
    CNewTBWnd* m_pNewWndTB = nullptr;
    CNewCaptionTBWnd* m_pCaptionTB = nullptr;
    CMyContainerBar* m_pFloatingBar = nullptr;
    // Pop-ups and panels the frame owns once their dialogs exist; null until then.
    CWnd* m_pDlgPushMessage = nullptr;
    CWnd* m_pDlgAdvertisingBoard = nullptr;
    CWnd* m_pDlgPullDown = nullptr;
    CWnd* m_pDlgAccount = nullptr;
    CWnd* m_pDlgWebContent = nullptr;
    CWnd* m_pOwnedPopup = nullptr;  // destroyed with the frame window when one is set
    CWnd* m_pDlgKeyBoard = nullptr; // not owned: the dialog deletes itself
    CArray<CHotKey, const CHotKey&> m_aHotKeys;
    CArray<CIoViewBase*, CIoViewBase*> m_aIoViews;
    CArray<CWnd*, CWnd*> m_aPlexarViews;  // the default views
    CString m_StrClockText;
    int m_bShowCaptionClock = 0;
    CString m_StrCaptionFontName = L"Arial";
    float m_fCaptionFontSize = 8.7f;
    CRect m_rectCaptionButtons[4];  // minimise, maximise, close, menu
    int m_iFrameBorderX = 0;
    int m_iFrameBorderY = 0;
    HWND m_hWndNextClipboardViewer = nullptr;
    CSize m_sizeFloatingBarDefault;
    int m_aRandomTable[500] = {};

    // The frame window handle of the live frame (null when none); for code that cannot
    // reach the main window through the application.
    static CMainFrame* GetGlobal();

protected:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnCloseActivePageCommand(WPARAM, LPARAM);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The bars of OnCreate, each false when creation must fail.
    bool CreateReBars();
    bool CreateStatusBars();
    void CreateFloatingBar();
    bool CreateToolBarWindows();
    bool CreateShortcutToolBar();
    void LoadMainIcon();
    void FillRandomTable();
    void UpdateClockText();
    // The document's flag that shows the shortcut tool bar.
    bool IsShortcutToolBarWanted() const;

    // Steps of the center manager's messages that belong to windows and stores still to come;
    // each does nothing until its owner exists.
    virtual void RebuildStatusTicker() {}
    virtual void RefreshStatusLatestRecords() {}
    virtual void ShowStatusNotice(bool bReconnecting) { (void)bReconnecting; }
    virtual void ResetNetFlow(WPARAM wServer, bool bOtherKind) { (void)wServer, (void)bOtherKind; }
    virtual void RefreshUserBlockDialog() {}
    virtual bool IsRecentMerch(WPARAM wMerch) const { (void)wMerch; return false; }
    // The manual quote-server choice; false when it could not be offered.
    virtual bool RunManualServerChoice(const CArray<CServerState, const CServerState&>& aStates);
    virtual void ShowToast(const CString& StrText);
    // Delivers a page call to its page; false when it could not be delivered.
    virtual bool DeliverJsCall(const T_PendingJsCall& Call);
    void RefreshRecentMerch(WPARAM wMerch);
    void DrainMerchUpdates();

    std::map<WPARAM, T_PendingJsCall> m_mapPendingJsCalls;

    // ---- logged-in services of subsystems still to come (MainFrmLogin.cpp); each is empty
    // until its owner joins ----
    virtual void ConnectCloudClients() {}          // index and war-zone cloud clients
    virtual void DownloadUserPrivateData() {}      // the user's private data archive
    virtual void LoadKLineParams() {}              // K-line display parameters of the user
    virtual void SaveKLineParams() {}
    virtual void LoadRecentMerchs() {}             // recently viewed merchandise store
    virtual void SaveRecentMerchs() {}
    virtual void ClearRecentUsedList() {}          // the frame's recently used list
    virtual void SetCfmUserFolder(const CString& StrUser) { (void)StrUser; }  // page-file manager
    virtual void ConnectMessageCenter() {}         // message-centre HTTP client of the document
    virtual void DeleteMessageCenter() {}
    virtual void ShowHomePage() {}
    virtual void ShowHomeAdvertisement(const CString& StrLink, const CString& StrImageFolder)
    {
        (void)StrLink, (void)StrImageFolder;  // the advertisement board
    }
    virtual void ShowWelcomeDlg() {}
    virtual void ShowMicroTradeAtLogin() {}       // micro trade, when the document wants it open
    virtual void LogoutMicroTrade() {}
    virtual void BindIndicatorLibrary(CAbsCenterManager* pCenter) { (void)pCenter; }  // indicator library
    virtual void BuildHotKeyList() {}              // keyboard-spirit hot keys
    virtual void UpdateSystemMenu() {}
    virtual void SortQuoteServers() {}             // by ping, when automatic sorting is on
    virtual void UpdateFeatureMenu() {}
    virtual void StartMarketRadar() {}
    virtual void StopMarketRadar() {}
    virtual void SetupAlarmCentres(CAbsCenterManager* pCenter) { (void)pCenter; }  // alarm and arbitrage centres
    virtual void PrepareAlarmDialogs() {}          // the status bar's alarm dialogs, hidden
    virtual void StartQuoteRecorder(CAbsCenterManager* pCenter) { (void)pCenter; }  // SQL quote recorder
    virtual void ToggleToolBarBand() {}            // command 35106's handler
    virtual void SyncAuthClientState() {}          // the authentication client
    virtual CString GetAuthHotline() const { return CString(); }
    virtual void TearDownAuthClient() {}           // authentication component: logout, release
    virtual void CloseAuthUser() {}                // authentication component's inner user
    // Downloads the user photo to StrPath; false when nothing was stored.
    virtual bool DownloadUserPhoto(const CString& StrUrl, const CString& StrPath);

    // Fetches the photo of StrUrl (http/https only) into the user photo file; true when it
    // was stored. Otherwise the file is deleted, so no earlier user's photo stays behind.
    bool FetchUserPhoto(const CString& StrUrl);
    // Loads the photo file into the photo image (none when it cannot be loaded).
    void LoadUserPhoto();
    void DropUserPhoto() { m_pUserPhoto.reset(); }
    // Rebuilds the market part of the block-menu list from the merchandise manager.
    void RebuildMarketMenuInfos(CAbsCenterManager* pCenter);
    void UpdateCaptionUserName(const T_UserInfoRecord& Info);
    void ShowCaptionButton(int iId, bool bShow);

    struct PhotoDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<Gdiplus::Image, PhotoDeleter> m_pUserPhoto;
    CString m_StrCaptionUserName;
    CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> m_aBlockMenuInfos;
    INT_PTR m_iMarketMenuStart = -1;  // where the market entries start; -1 before the first build
    INT_PTR m_iMarketMenuCount = 0;

    std::queue<int> m_qExitRequests;
    bool m_bExitConfirmed = false;  // the user agreed, or an exit/restart was asked for

    // ---- messages from views, pages and workers (MainFrmMsgs.cpp) ----
    // ---- page, workspace and title-bar commands (MainFrmPages.cpp) ----
    // ---- timers and the update program (MainFrmTimers.cpp) ----
    // ---- non-client area and caption buttons (MainFrmCaption.cpp) ----
    // ---- commands routed to views, shortcuts (MainFrmRouting.cpp) ----

    DECLARE_MESSAGE_MAP()
};

// The live main frame, set by its constructor and cleared by its destructor.
extern CMainFrame* g_pMainFrame;
// Set at program start; the first logged-in start-up runs the login completion itself
// and shows the advertisements, then clears it.
extern bool g_bFirstLoggedInStart;
