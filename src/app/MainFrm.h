// The program's single top-level window: the MDI frame that holds the pages, the
// two rebars (main tool bar, caption tab bar), the status and scrolling-news bars,
// the left shortcut tool bar and the bottom floating bar. Built once after the
// login, reached everywhere through AfxGetMainWnd()->IsKindOf(RUNTIME_CLASS(CMainFrame)).
// UI thread only.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"
#include "app/MainFrmMsgs.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/GmtTime.h"
#include "centerhub/ViewDataListner.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MDIClientEx.h"
#include "ioview/base/MainFrameListener.h"
#include "ioview/base/RecentMerchList.h"
#include "toolbar/FrameBars.h"
#include "toolbar/NewTBWnd.h"
#include "app/Workspace.h"
#include "dialog/trade/MicroTrade.h"

#include <deque>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <set>
#include <vector>

class CDlgKlineFiles;
class CDlgAccount;
class CDlgUserBlockManager;
class CDlgNetFlow;
class CDlgNetWork;
class CAbsCenterManager;
class CServerState;
class CMyContainerBar;
class CPlexarDoc;
class CIoViewBase;
class CIoViewDynSelectStock;
class CClientRefreshDataDlg;
class CMerch;
struct T_CefFunctionCall;
class CMPIChildFrame;
class CMerch;
namespace Gdiplus { class Image; }
class CIoViewKLine;
class CIoViewManager;
struct T_IoViewObject;
class CIoViewFenShiChaJia;
class CView;
class CDlgBrokerWatch;
class CDlgBuySellBrokerData;
class CDlgWarrantsFilter;
class CDlgImmediateMonitoring;
class CPlexarView;
class CArbitrage;
class CFormularContent;
struct T_PhaseSortParam;
class CDlgPullDown;
class TiXmlElement;
struct T_PushMessage;
struct T_BlockDesc;
class CIoViewNews;
class CDlgNewCommentIE;
class CDlgShowDetailInfo;
class CDlgJPNews;
class CDlgTradeDownload;
class CDlgAdvertise;
class CDlgIm;
class CDlgWeb;
class CIoViewReport;
class CIoViewChart;
class CIoViewContainer;
class CIoViewDuoGuTongLie;
class CDlgPushMessage;
class CDlgWait;
namespace auth { struct T_FutureAlarmRecord; }
class CFutureIndexQuoteFeed;
using auth::T_FutureAlarmRecord;
struct T_MainMonitorNode;
class CAlarmCenterNew;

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

class CRecordDataCenter;

class CMainFrame : public CMDIFrameWnd, public CObserverUserBlock, public COptimizeServerNotify, public iMicroTradeComm {
    DECLARE_DYNAMIC(CMainFrame)
    friend class CNewTBWnd;  // the main tool bar runs the frame's operations
    friend int ShowSpecialPageView(int iKind, int iIgnored);
    friend class CDlgPushMessage;  // the pushed message opens its stock-model page
    friend class CMainFrameListenerAdapter;  // the frame as the view library sees it (MainFrmListener.cpp)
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
    // The exit question (重新登录 / 退出 / 取消): true when the program is to close, with the
    // re-login choice stored as the application's restart request. Asks nothing (true) when
    // an exit or restart was requested already; false without an application or document.
    virtual bool ConfirmExit();
    // The close-time sequence: offers the offline-data completion (silent until the offline
    // store can answer it), saves the session's workspace, ends the frame's timers and the
    // quote recorder, stores the schemes, the open alarm windows' lists, the drawn-line
    // alarms and the alarm centre, and closes the pages. Nothing without a center manager.
    virtual void PromptOfflineDataCompletion();
    // The frame's own periodic work ends (the timers of MainFrmTimers.cpp and the clock).
    void StopFrameTimers();
    bool HasExitRequest() const { return !m_qExitRequests.empty(); }

    // ---- key actions (the key table of PreTranslateMessage calls these) ----
    virtual bool ShowCurrentMerchKLine();
    virtual LRESULT OnDisabledCommand() { return 0; }
    // F6: the user's watch-list page through the main tool bar's page opener (nothing
    // without the bar); the key is consumed either way (1).
    int OpenUserStockPage();
    virtual void ShowMicroTrade();
    virtual bool OpenCfmPage(const CString& StrName);
    // The page loader of the page manager: a new frame read from the page's file (the system
    // page's file when the user's copy is gone), each linked group's views then handed the
    // merchandise the group shows now. Null when the page is unknown or its file missing or
    // unreadable (such a file is set aside and the user told). The frame comes marked
    // IsLayoutIncomplete when only part of its file could be read.
    virtual CMPIChildFrame* LoadCfmChildFrameKeepMerch(const CString& StrPage);
protected:
    // A new page frame read from the page's file (see LoadCfmChildFrameKeepMerch), named
    // after the page; null as there.
    CMPIChildFrame* ReadCfmChildFrame(const CString& StrPage);
public:
    virtual void CloseActivePage();
    // The frame's pop-ups that Esc closes before it acts on pages: the keyboard spirit, the
    // drop-down lists of the caption, tool bars and tab bar, the expand-tool panel and tips.
    bool HasOpenPopup() const;
    // Closes them; whether one was open.
    bool CloseOpenPopups();
    // The caption tab bar's Home button.
    void OpenHomePage() { ShowHomePage(); }
    // The main tool bar's page state, which the caption tab bar keeps in step: the page
    // button of a caption checked, or every button unchecked once no page tab is left.
    virtual void CheckToolBarPageButton(const CString& StrCaption);
    virtual void UncheckToolBarButtons();

    // ---- the status bar's services (MainFrmBars.cpp) ----
    // The frame's alarm dialogs, created by the status bar through CreateAlarmDialog; not owned.
    enum { kAlarmDlgCondition = 0, kAlarmDlgOption = 1, kAlarmDlgOptionMonitor = 2, kAlarmDlgFutureIndex = 3 };
    CWnd* m_pDlgAlarm = nullptr;
    CWnd* m_pDlgOptAlarm = nullptr;
    CWnd* m_pDlgOptMonitor = nullptr;
    CWnd* m_pDlgFiAlarm = nullptr;
    // The indicator prompt at the frame's bottom-right corner (CDlgIndexPrompt), null when
    // none is open; the prompt empties it when it closes.
    CWnd* m_pDlgIndexPrompt = nullptr;
    // An indicator chosen by name (the keyboard spirit): its name, description and notes in
    // the prompt, through the status bar. False when there is no such formula.
    bool ShowIndexPromptFor(const CString& StrName);
    // The alarm dialogs the status bar opens, created hidden under the frame: the condition
    // alarm dialog (template 322), option alarm (773), option monitor (778), future-index
    // alarm (780); null for any other kind.
    virtual CWnd* CreateAlarmDialog(int iKind);
    // The option alarm and option monitor windows (MainFrmOptions.cpp), created hidden; their
    // centres (made at login, owned by the frame, kept in the document) with our option alarm
    // service; at close the service stops before the lists are stored, the centres after.
    virtual CWnd* CreateOptionAlarmDlg(int iKind);
    virtual void SetupOptionAlarms(CAbsCenterManager* pCenter);
    void CloseOptionAlarmService();
    void SaveOptionAlarmCentres();
    // The future-index alarm (MainFrmFutureAlarm.cpp): the window, hidden; the centre, our
    // signal service and its quote feed at login; stopped before a new login and at close.
    virtual CWnd* CreateFiAlarmDlg();
    virtual void SetupFutureIndexAlarm(CAbsCenterManager* pCenter);
    virtual void StopFutureIndexAlarm();
    void CloseFutureIndexAlarmDlg();
    CFutureIndexQuoteFeed* m_pFutureIndexFeed = nullptr;
    // The condition alarm dialog reads its alarm and prompt switches again.
    virtual void ReloadConditionAlarmFlags();
    // A main-force monitor hit as a row of the condition alarm list (the trade's full time
    // kept, so the row keeps its date in the log), the list then shown when hidden; false
    // while there is no list to take it.
    virtual bool AddMonitorAlarm(CMerch* pMerch, const T_MainMonitorNode& Trade, float fPrice, float fValue,
                                 const CString& StrText);
    // The recently viewed merchandise dialog (template 319), created hidden under the frame;
    // null when it could not be made.
    virtual CWnd* CreateRecentMerchDlg();
    // The instant-messaging client brought up through its tray window (the frame's CDlgIm);
    // a toast says so when no client is there.
    virtual void ActivateImClient();
    CDlgIm* GetImDialog();
    // The status-bar list's settings dialog, modal: true (OK) with the user's entries and period.
    virtual bool RunStatusMerchSettings(T_StatusBarMerch* pEntries, const T_StatusBarMerch* pDefaults, int& iSeconds);
    // The shortcut bar's actions: the trade program, and the single-view pages of the
    // main tool bar (kind 2: the K-line view); false when nothing was shown.
    void RunTradeProgram() { LaunchTradeProgram(); }
    virtual bool ShowSpecialPageKind(int iKind);
    // The open keyboard spirit searches the text.
    virtual void SetKeyBoardSearchText(const CString& StrText);
    // Opens the keyboard spirit at its own size with its left and bottom edges on the
    // anchor's (screen coordinates); null when none could be opened.
    CWnd* ShowKeyBoardDlgAbove(const CRect& rcAnchorScreen, CWnd* pTarget, int iKind);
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
    // A progress or authentication text of the center manager (0x62E, 0x62D), which reach the
    // frame once it is the notify window: the frame shows none, but each is the receiver's to free.
    afx_msg LRESULT OnCenterText(WPARAM wParam, LPARAM lParam);
    // Tears the logged-in state down (end of the close path, or before a new login).
    void ClearLoginState();
    // The current user's record; empty without a center manager or a user.
    void GetUserInfo(T_UserInfoRecord& Info) const;
    void GetBlockMenuInfos(CArray<T_BlockMenuInfo, const T_BlockMenuInfo&>& aInfos) const;
    // The center manager's offline flag (false without one).
    bool IsOfflineLogin() const;

    // ---- the line-5 program's additions (line5/frame/MainFrmLine5.cpp) ----
    // krvnmain's own frame messages (0x637 indicators, 0x63A user blocks and alarms, 0x64B,
    // 0xBDB keyboard-spirit merchandise, 0x1396); false for any other, and always in vexa.
    bool OnLine5Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // krvnmain's own frame commands (2071 message board, 2338 drawing tool bar, 2546 extended
    // quotes); false for any other, and always in vexa.
    bool OnLine5Command(UINT nId);
    void ShowMessageBoard();
    // The authentication component lists a server that is no main station.
    bool HasExtendedQuoteServer() const;
    bool IsExtendedQuoteConnected() const { return m_bExtendedQuoteConnected; }
    // The merchandise's chart page (4001/4002/4038/4039 the trend page, 4003/4040 the K-line
    // page); the page's child frame, null when nothing opened.
    CMDIChildWnd* OpenMerchChart(int iViewType, const CString& StrCode, int iMarketId, bool bOpenOnly);
    // The first of the markets 1, 7, 1001 and 1008 that lists the code, in the trend page.
    CMDIChildWnd* ShowCodeInTrend(const CString& StrCode);
    // The component's synchronisation after a change of the user blocks, online only.
    void SyncAuthClient();
    void ShowFormulaManager() { RunFormulaManager(); }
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
    // The first command id of the market menu entries (46900 + running number).
    enum { kCmdMarketMenuFirst = 46900 };

    // ---- shared services ----
    CArray<CHotKey, const CHotKey&>& GetHotKeys() { return m_aHotKeys; }
    // Line 5: the hot keys by T_ShortKey, the document's (the frame's own without one); the
    // keyboard spirit's list is made again from it in its key order.
    CHotKeyMap& GetHotKeyMap();
    void RemakeHotKeyList();
    void RegisterIoView(CIoViewBase* pView);
    void UnregisterIoView(CIoViewBase* pView);
    // The frame's listener part, which views reach through CMainFrameManager once the window
    // has registered itself there (OnCreate).
    CMainFrameListener* GetFrameListener();
    void RegisterAsFrameListener();
    // The merchandise of view group iGroupId (1..32 or 128..256): that of its first view of a
    // single merchandise that has one, else that of its first view; null for other ids or no view.
    virtual CMerch* GetGroupMerch(int iGroupId);
    // The merchandise a new view of the group starts with: that of the group's first view that
    // shows one, else "600000" of market 1. False (pMerch untouched) for an id that is no
    // group, without a center manager, or when neither is there.
    bool GetGroupMerch(int iGroupId, CMerch*& pMerch) const;
    // A view manager's current view was activated (its view and whether its window exists)
    // or deactivated (null, FALSE).
    virtual void OnIoViewActiveChanged(CIoViewBase* pView, BOOL bWindowExists) { (void)pView, (void)bWindowExists; }
    // The next value of the random table, refilled when used up (a view's tab id).
    int GetNextRandom();
    // Changes the merchandise of the view and of the views linked to it, then has the shown
    // ones (all but pExcept) ask for their data.
    virtual void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcept = nullptr);
    // A K-line view's indicators or merchandise changed: the tool bar's indicator buttons
    // follow them once the change has settled.
    virtual void OnKLineIndexesChanged();
    // Records the merchandise as the one now shown and hands it to the members of the view's
    // group that follow the view (IsRelative), or to the view alone outside a group; 0 for a
    // null view or merchandise.
    virtual int ChangeGroupViewsMerch(CIoViewBase* pView, CMerch* pMerch);
    // The frame's default views in creation order: one entry per addition, each removal
    // takes every entry of the view.
    void AddPlexarView(CPlexarView* pView);
    void RemovePlexarView(CPlexarView* pView);
    void GetPlexarViewList(CArray<CPlexarView*, CPlexarView*>& aViews) const { aViews.Copy(m_aPlexarViews); }
    // The caption clock text ("%02d:%02d:%02d").
    const CString& GetClockText() const { return m_StrClockText; }
    // The whole bar, or (bClockOnly) the clock's rectangle alone.
    void DrawCaption(bool bClockOnly = false);
    // The clock's second: only the clock's part of the bar is drawn again.
    void DrawCaptionClock();

    // ---- Hong Kong panels ----
    // The broker a Hong Kong panel's context menu was opened on (its shown name; empty
    // off a broker), kept for the menu's commands.
    void SetCurBrokerCode(const CString& StrBroker) { m_strCurBroker = StrBroker; }
    CString GetCurBrokerCode() const { return m_strCurBroker; }
    // The one broker board window ("买卖经纪"): made hidden on the first call and kept; null
    // only when its window cannot be made.
    CDlgBuySellBrokerData* GetBuySellBrokerDataDlg();
    // The warrants report's advanced screening dialog: made hidden from its template on the
    // first call and kept by the frame; null only when its window cannot be made.
    CDlgWarrantsFilter* GetWarrantsFilterDlg();

    // ---- the center manager's messages (MainFrmHub.cpp) ----
    // A page call waiting for the realtime price its request id will bring (0x61B).
    struct T_PendingJsCall {
        std::shared_ptr<const T_CefFunctionCall> m_pCall;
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
    // The block-membership window; it clears this when it closes. Not owned.
    CWnd* GetBelongBlockDlg() const { return m_pDlgBelongBlock; }
    void SetBelongBlockDlg(CWnd* pDlg) { m_pDlgBelongBlock = pDlg; }
    CWnd* m_pDlgBelongBlock = nullptr;
    // The smart stock picker; it clears this when it closes. Not owned.
    CWnd* GetIndexChooseStockDlg() const { return m_pDlgIndexChooseStock; }
    void ForgetIndexChooseStockDlg(CWnd* pDlg)
    {
        if (m_pDlgIndexChooseStock == pDlg)
            m_pDlgIndexChooseStock = nullptr;
    }
    CWnd* m_pDlgIndexChooseStock = nullptr;
    // The merchandise goes to the recently viewed store (now its time) and the open dialog
    // of recently viewed merchandise refreshes.
    void AddViewedMerch(CMerch* pMerch);
    // The recently viewed store, newest first.
    void GetRecentMerchList(CArray<T_RecentMerch, const T_RecentMerch&>& aRecent) const;
    // Opens the recently viewed merchandise dialog unless it is open (the status bar's click).
    void ShowRecentMerchDlg();

    // ---- views: lookup, new pages, zoom, view groups (MainFrmViews.cpp, MainFrmGroups.cpp) ----
    // The searches walk the frame's list of live views; each answers null (0) without a center
    // manager or for a view type without a class. A view type is a command id of the view-type
    // table (the chart aliases 33388-33390 resolve to their charts).
    //
    // The view of the type nearest to pReference: the reference and its manager's views, the
    // active view and its manager's, the reference's group in its page, its page, then all
    // (each step visible views first). A candidate's table entry must be exactly iViewType
    // (bDerived: its class a kind of the type's); bSameGroup, bSameFrame and bOtherManager
    // compare it with the reference. A reference that is gone counts as none, and then any of
    // those three finds nothing; outside a group bSameGroup matches the reference alone.
    CIoViewBase* FindIoView(int iViewType, CIoViewBase* pReference, bool bSameGroup, bool bVisibleOnly,
                            bool bSameFrame, bool bOtherManager, bool bDerived) const;
    // As FindIoViewInFrame, leaving out views hosted directly by a container's cell.
    CIoViewBase* FindIoViewInFrameEx(int iViewType, CMDIChildWnd* pFrame = nullptr, bool bVisibleOnly = false,
                                     bool bDerived = true, int iGroupId = -1) const;
    // In the active page: the first view of the active manager with exactly that type, else the
    // active view and the page's views of group iGroupId (>= 0) whose class is the type's.
    CIoViewBase* FindIoViewInActiveFrame(int iViewType, int iGroupId = -1) const;
    // Fills aViews (emptied first) with the views of the page (null: the active one) in list
    // order: visible ones (bVisibleOnly), of the type's class (bTypeFilter), of group iGroupId
    // (> 0). 0 when the page has no active default view or the type is unknown.
    int FindIoViewsInFrame(CArray<CIoViewBase*, CIoViewBase*>& aViews, int iViewType, CMDIChildWnd* pFrame,
                           bool bVisibleOnly, bool bTypeFilter, int iGroupId) const;
    // The quote list (not locked; newest first), the K-line view (newest first), the several-
    // contracts view (oldest first); with bInActiveFrame only the active page's. On a page of
    // tab pages only a view on its current tab page counts.
    CIoViewReport* FindReportView(BOOL bInActiveFrame) const;
    CIoViewKLine* FindKLineView(BOOL bInActiveFrame) const;
    CIoViewDuoGuTongLie* FindDuoGuTongLieView(BOOL bInActiveFrame) const;
    // The first view of the reference's group (null reference: any) that is no quote list,
    // visible up to its frame, in the reference's page when bSameFrame.
    CIoViewBase* FindVisibleGroupView(CIoViewBase* pReference, bool bSameFrame) const;
    // A new page holding one quote list, and a new empty page whose view manager takes group
    // iGroupId; each left active. Null when none could be made.
    CMPIChildFrame* NewReportChildFrame();
    CMPIChildFrame* NewBlankChildFrameInGroup(int iGroupId);
    // F7 (the frame's key, the view title bar's zoom, the charts' full-screen button): the
    // default view holding pView (null: the active one) takes its page's whole area, or gives
    // it back when the page is zoomed already. False when nothing changed (no view, or one
    // whose CanF7 is off).
    virtual bool ToggleViewZoom(CIoViewBase* pView);
    // ToggleViewZoom for the page's (null: the active page's) active view.
    bool ToggleFrameZoom(CMDIChildWnd* pFrame);
    // Whether the page holding pWnd (null: the active page) is zoomed.
    bool IsViewFrameZoomed(CWnd* pWnd) const;
    // The view a layout activates once read, or the active view while a workspace is written.
    void SetActiveOnlyView(CWnd* pView) { m_hActiveOnlyView = pView ? pView->GetSafeHwnd() : nullptr; }
    CWnd* GetActiveOnlyView() const;
    // The program's file name without folder and ".exe"; the sibling program "qplk.exe" in the
    // program's folder.
    static CString GetProgramName();
    static CString GetQplkProgramPath();

    // The whole group iGroupId (0: every view outside a group; 1..32, 128..256) shows the
    // merchandise; the shown ones but pExcept ask for their data. Other ids change nothing.
    virtual void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pExcept = nullptr);
    void OnViewMerchChangedFinish(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcept);
    void OnGroupMerchChangedFinish(int iGroupId, CMerch* pMerch, CIoViewBase* pExcept);
    // Told every merchandise change (kind 0 here, 2 from the chart views); nothing to do.
    virtual void OnViewMerchChangedHook(int iKind, CMerch* pMerch, int iArg) { (void)iKind, (void)pMerch, (void)iArg; }
    // Overlays: every view of the view's group (or the view alone) adds, removes or clears the
    // overlay merchandise; an overlay taken by a view is recorded with the group.
    struct T_CompareMerchInfo {
        int m_iGroupId = 0;
        CMerch* m_pMerch = nullptr;
    };
    bool AddGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch);
    void RemoveGroupCompareMerch(CIoViewChart* pChart, CMerch* pMerch);
    void ClearGroupCompareMerchs(CIoViewBase* pView);
    const CArray<T_CompareMerchInfo, const T_CompareMerchInfo&>& GetCompareMerchs() const { return m_aCompareMerchs; }
    // A formula changed (added, changed, removed): every view is told.
    void NotifyViewsFormulaChanged(int iUpdateType, const CString& StrName);
    // The first group 1..32 no view uses; 0, with a toast, when every one is taken.
    int GetFreeViewGroupId();
    // The quote-list container (relation id "QuoteReportContainerId") of the page, or of any
    // page for null; null when none.
    CIoViewContainer* FindQuoteReportContainer(CMDIChildWnd* pFrame) const;
    // The quote-list container of a page: the container holding a quote list, else the page's
    // first container; null when it has none.
    CIoViewContainer* FindPageListContainer(CWnd* pFrame) const;
    // The merchandise of a code in any market; null when unknown.
    CMerch* FindMerchByCode(const CString& StrCode) const;
    // The active page's container views of the market-overview kind are deactivated and the
    // active view (or pView) is activated again.
    void ReactivateIoView(CIoViewBase* pView);

protected:
    // The micro-trade engine, when the document has one, takes the merchandise; its panel
    // takes a colour change when the configuration asks for micro trading (MainFrmActions.cpp).
    virtual void NotifyMicroTradeMerch(CMerch* pMerch);
    virtual void NotifyMicroTradeColors();
    // The F10 web dialog shows the merchandise when it belongs to pOwner (null: any owner);
    // nothing until the dialog exists.
    virtual void UpdateWebF10DialogMerch(CIoViewBase* pOwner, CMerch* pMerch);  // MainFrmWebDialogs.cpp
    // The first view of the class (a quote list only when not locked), newest or oldest first,
    // by the class finders' rule.
    CIoViewBase* FindViewOfClass(CRuntimeClass* pClass, bool bNewestFirst, BOOL bInActiveFrame) const;
    // The views of the list whose window still exists, in list order.
    void GetLiveIoViews(std::vector<CIoViewBase*>& aViews) const;
    // The page search of FindIoViewInFrame; bNoWrapped leaves out views a container cell hosts.
    CIoViewBase* FindIoViewInPage(int iViewType, CMDIChildWnd* pFrame, bool bVisibleOnly, bool bDerived, int iGroupId,
                                  bool bNoWrapped) const;

    CArray<T_CompareMerchInfo, const T_CompareMerchInfo&> m_aCompareMerchs;
    HWND m_hActiveOnlyView = nullptr;

public:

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
    // The two analysis pop-ups (MainFrmAnalysisMenus.cpp): made empty on first use with the menu
    // tool bar's pictures, filled once when the frame is made.
    CNewMenu* GetAnalysisMenu(BOOL bLocked);
    void BuildReportTypeMenu();
    // The quote list's column schemes (46080 + type) and the phase ranking in the view pop-up.
    void BuildQuoteTableTypeMenu();
    CNewMenu m_menuAnalysisView, m_menuAnalysisChart;
    CNewTBWnd* m_pNewWndTB = nullptr;
    CNewCaptionTBWnd* m_pCaptionTB = nullptr;
    CMyContainerBar* m_pFloatingBar = nullptr;
    // Pop-ups and panels the frame owns once their dialogs exist; null until then.
    CWnd* m_pDlgPushMessage = nullptr;
    CWnd* m_pDlgAdvertisingBoard = nullptr;
    CDlgPullDown* m_pDlgPullDown = nullptr;  // the title bar's menu drop-down
    std::vector<CDlgPullDown*> m_aSubMenuDropDowns;  // its nested lists, owned
    std::vector<CNCButton> m_aMenuButtons;           // the drop-down's buttons
    std::vector<CNCButton> m_aSubMenuButtons;        // scratch list of a nested list's buttons
    std::map<UINT, CString> m_mapShownMenus;         // the menus opened before, by tab id
    CDlgAccount* m_pDlgAccount = nullptr;  // the account panel, created hidden with the window
    CWnd* m_pDlgWebContent = nullptr;
    CWnd* m_pOwnedPopup = nullptr;  // destroyed with the frame window when one is set
    CWnd* m_pDlgKeyBoard = nullptr; // not owned: the dialog deletes itself
    CArray<CHotKey, const CHotKey&> m_aHotKeys;
    CHotKeyMap m_mapHotKeys;
    CArray<CIoViewBase*, CIoViewBase*> m_aIoViews;
    std::unique_ptr<CMainFrameListener> m_pFrameListener;
    CRecentMerchList m_RecentMerchList;  // the merchandise the user viewed in the last 31 days
    CArray<CPlexarView*, CPlexarView*> m_aPlexarViews;  // the default views
    CString m_StrClockText;
    CRect m_rcCaptionClock;          // where the bar's last full drawing put the clock (window coordinates)
    int m_bShowCaptionClock = 0;
    CString m_StrCaptionFontName = L"Arial";
    float m_fCaptionFontSize = 8.7f;
    // Tooltip areas (client coordinates) of minimise, maximise, close, menu; an empty one
    // follows its drawn window button.
    CRect m_rectCaptionButtons[4];
    int m_iFrameBorderX = 0;
    int m_iFrameBorderY = 0;
    HWND m_hWndNextClipboardViewer = nullptr;
    CSize m_sizeFloatingBarDefault;
    int m_aRandomTable[500] = {};
    int m_iRandomNext = 0;
    CString m_strCurBroker;  // SetCurBrokerCode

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
    afx_msg void OnMenuCommandWithoutAction(UINT nID);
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

    // Steps of the center manager's messages that reach the frame's windows and stores
    // (MainFrmHub.cpp); a step whose window is not open does nothing.
    virtual void RebuildStatusTicker();
    virtual void RefreshStatusLatestRecords();
    virtual void ShowStatusNotice(bool bReconnecting);
    // The flow dialog's counters of that server start again (bOtherKind: a quote server).
    virtual void ResetNetFlow(WPARAM wServer, bool bOtherKind);
    // The open user-block manager follows the store (0x640).
    virtual void RefreshUserBlockDialog();
    virtual bool IsRecentMerch(WPARAM wMerch) const
    {
        return m_RecentMerchList.HasMerch(reinterpret_cast<CMerch*>(wMerch));
    }
    // The manual quote-server choice; false when it could not be offered.
    virtual bool RunManualServerChoice(const CArray<CServerState, const CServerState&>& aStates);
    virtual void ShowToast(const CString& StrText);
    // Posts a waiting page call to the frame now that its data came; false when it could not be posted.
    virtual bool DeliverJsCall(const T_PendingJsCall& Call);
    void RefreshRecentMerch(WPARAM wMerch);
    void DrainMerchUpdates();

    std::map<WPARAM, T_PendingJsCall> m_mapPendingJsCalls;

    // ---- logged-in services (MainFrmLogin.cpp) ----
    virtual void ConnectCloudClients();            // index and war-zone cloud clients
    virtual void DownloadUserPrivateData();        // the user's private data archive
    virtual void LoadKLineParams();                // K-line display parameters of the user
    virtual void SaveKLineParams();
    virtual void LoadRecentMerchs() { m_RecentMerchList.Load(); }  // recently viewed merchandise store
    virtual void SaveRecentMerchs() { m_RecentMerchList.Save(); }
    virtual void ClearRecentUsedList();            // the usage records (MainFrmTimers.cpp)
    virtual void SetCfmUserFolder(const CString& StrUser);  // the page-file manager's user
    // The formula library keeps the user's formulas in the user's folder from now on.
    void SetFormulaUserFolder(const CString& StrUser);
    // The message-centre client of the document: empty, the program has no message-centre
    // transport; pushed messages come through the authentication client instead.
    virtual void ConnectMessageCenter() {}
    virtual void DeleteMessageCenter() {}
    // The home address in the tab "首页" (page "WangYe"); without one, the user's default page.
    virtual void ShowHomePage();
    // The home address a run asks for instead of the configured one (VEXA_HOME_PAGE); empty
    // for none.
    static CString HomePageOverride();
    // The advertisement board with the picture file and its link (CDlgAdversitingBoard).
    virtual void ShowHomeAdvertisement(const CString& StrLink, const CString& StrImageFolder);
    // The last step of the start-up; the service asks for nothing at start, so it sends nothing.
    void RequestStartupData();
    virtual void ShowWelcomeDlg();  // the welcome picture, at most once a day (MainFrmActions.cpp)
    virtual void ShowMicroTradeAtLogin() {}       // micro trade, when the document wants it open
    virtual void LogoutMicroTrade() {}
    // The indicator library's data source: ours evaluates the bars each view hands it, so
    // there is none to set.
    virtual void BindIndicatorLibrary(CAbsCenterManager* pCenter) { (void)pCenter; }
    virtual void BuildHotKeyList();                // keyboard-spirit hot keys (MainFrmRouting.cpp)
    // After an offline login the system pop-up ("系统(&S)") loses its connection entries.
    virtual void UpdateSystemMenu();
    virtual void SortQuoteServers();               // by ping, when automatic sorting is on
    // The feature pop-up ("特色(&T)") of the main menu, when it has one, under the captions the
    // installation renamed (MainFrmMenuActions.cpp).
    virtual void UpdateFeatureMenu();
    // The center manager's view mask: a view type is offered when its menu mask shares a bit.
    virtual int GetViewMenuMask() const;
    // The configuration's mode (6: no feature pop-up).
    virtual int GetConfigMode() const;
    virtual void StartMarketRadar();               // CMarketRadarCalc::LoadAndStart (MainFrmMarketRadar.cpp)
    virtual void StopMarketRadar();
    // The condition alarm centre of the login: made once (the frame owns it), then given the
    // center manager and the user's alarms; the status bar listens to it.
    virtual void SetupAlarmCentres(CAbsCenterManager* pCenter);
    virtual void PrepareAlarmDialogs();            // the status bar's alarm dialogs, hidden
    // The SQL quote recorder (MainFrmRecorder.cpp): created and started once; stopped and deleted
    // with the frame.
    virtual void StartQuoteRecorder(CAbsCenterManager* pCenter);
    void StopQuoteRecorder();
    CRecordDataCenter* GetQuoteRecorder() const { return m_pRecordDataCenter; }
    virtual void ToggleToolBarBand();              // command 35106's handler (MainFrmSettings.cpp)
    virtual void SyncAuthClientState();            // the authentication client
    virtual CString GetAuthHotline() const;       // the service's hot line (empty: none)
    virtual void TearDownAuthClient();             // authentication component: logout, release
    virtual void CloseAuthUser();                  // authentication component's inner user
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
public:
    // A page frame's share of the main frame's views: what the frame keeps of a page that goes.
    virtual void ClearHistoryTrendFrame(CWnd* pFrame);  // a history-trend page goes
    // The analysis pop-up ("分析(&F)") of the menu bar follows the active page's split lock: the
    // page-opening charts while locked, every offered view type otherwise.
    virtual void UpdateAnalysisMenu(BOOL bLockSplit);
    virtual void ClearCloudIndexResults();                                // the K-line page goes
    // Asks the quote server to add merchandise to (bAdd) or remove it from user blocks (stored
    // names), one block after the other: each block's request goes when the previous one is
    // answered, and the answer (0x1390 / 0x1391) carrying that request's id applies or drops
    // that block's change. The views' block menus, the quote panel, the quote list and the
    // page calls ask through here. False, with a toast, when nothing could be sent (another
    // request waits, or there is no server).
    bool RequestUserBlockMerchs(const CArray<CMerch*, CMerch*>& aMerchs, const CStringArray& aBlocks, bool bAdd);
    bool RequestUserBlockMerchs(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, bool bAdd);
    // Moves merchandise from one user block to another on the server's word: the addition to
    // StrTo is asked first, and only once it is agreed the removal from StrFrom.
    bool RequestUserBlockMove(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrFrom, const CString& StrTo);
    // The change waiting for its answer: the request's id (0: none), block and merchandise;
    // the blocks still to be asked after it.
    void SetPendingUserBlockChange(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlockName, int iRequest,
                                   bool bAdd);
    int GetPendingUserBlockRequest() const { return m_iPendingUserBlockRequest; }
    const CArray<CMerch*, CMerch*>& GetPendingUserBlockMerchs() const { return m_aPendingUserBlockMerchs; }
    const CString& GetPendingUserBlockName() const { return m_StrPendingUserBlockName; }
    const CStringArray& GetQueuedUserBlocks() const { return m_aQueuedUserBlocks; }
    // The first economic-calendar text an intraday chart received, for the charts made later.
    std::string m_strEconomicCache;
    // Adds a merchandise to the user's own-stock block, or removes it from it (local change).
    void ChangeUserStock(const CString& StrCode, int iMarketId, bool bRemove);
    // Runs the user-block manager (a second call while it runs does nothing).
    void ShowUserBlockManager();
    bool IsUserBlockManagerOpen() const { return m_bUserBlockManagerOpen; }
    // The re-login window of the last 0x1397, null before the first.
    CClientRefreshDataDlg* GetRefreshDataDlg() const { return m_pRefreshDataDlg.get(); }
    // Hands an http/https address to the desktop; anything else is refused and logged (false).
    bool OpenWebAddressInShell(const CString& StrUrl);
    // The same for an address a page asks for (pszCall: its call, for the log): only from a
    // page of the service's hosts or right after the user's click or key in the page, and
    // at most frame_msgs::kShellOpensPerMinute a minute.
    bool OpenPageAddressInShell(const CString& StrUrl, bool bFromService, bool bAfterUserInput, const wchar_t* pszCall);
    // Whether a page's call may show that address in a page or dialog (refusals logged).
    bool IsShowableJsAddress(const T_CefFunctionCall& Call, const CString& StrUrl);
    // Page commands that change the user's data, restart the program, start or download
    // programs or read the user's record: only pages of the configured service hosts
    // (CConfigManager::GetTrustedPageHosts) may run them.
    static bool IsGuardedJsCommand(const std::string& StrCommand);
    bool IsJsCallAllowed(const T_CefFunctionCall& Call) const;
    // Whether the call came from a page of the service's hosts (and, from a sub-frame, one
    // of the service's hosts as well).
    static bool IsJsCallFromService(const T_CefFunctionCall& Call);
    // The business layer's registered message ("WM_Business_Future:<tick count>").
    static UINT s_uMsgBusinessFuture;

protected:
    afx_msg LRESULT OnMsgHotKeyChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgExitForRestart(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGridHeaderChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgApplyFaceToView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgResetFaceOfView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgReapplySkin(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgSelfDrawBarUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCloseActivePage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgToastText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgFrameCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgJsCall(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgNativeOpenCfm(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgNativeSelectStock(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgOpenOnlineIme(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgBrowserPopup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgBrowserTitle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgBusinessFuture(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgStockPickResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCowBearState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgChooseStockState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgIndexPickMerch(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgSmartStockModels(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgSmartStockModelTypes(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgTodayStockPool(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgSmartStockModelData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgStrategyData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgNewStockData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgOptAlarmNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgFutureAlarmMerchs(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgFutureAlarmRecords(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgFutureAlarmWarnings(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCloudIndexData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgUserBlockAddAnswer(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgUserBlockDelAnswer(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgAuthError(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgRefreshProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgRelogin(WPARAM wParam, LPARAM lParam);

    // Runs a page call by its command name (the call stays the caller's).
    void DispatchJsCall(const T_CefFunctionCall& Call);
    // The dynamic stock-picking view of the active page, null when it has none.
    CIoViewDynSelectStock* FindDynSelectStockInActivePage() const;
    void ClearPendingUserBlockChange();
    // Sends one block's request (the block configuration answers this window); its id, 0
    // when nothing was sent.
    virtual int SendUserBlockMerchRequest(const CString& StrBlock, const CArray<CMerch*, CMerch*>& aMerchs, bool bAdd);
    // Sends the next queued block's request; false (queue emptied) when none could go.
    bool SendNextUserBlockRequest();
    // The answer to the pending change when it is the awaited one (kind and id): applies it
    // on agreement, tells a time-out, then asks for the next block. 1 when applied.
    LRESULT TakeUserBlockAnswer(bool bAdd, WPARAM wParam, LPARAM lParam);

    // keyboard-spirit choices (the view managers' tab bars show a merchandise through it too)
public:
    // The merchandise of that market and code in the active view and its linked views;
    // nothing when it is unknown or no view is active.
    virtual void ShowMerchInActivePage(int iMarketId, const CString& StrCode);
    // A merchandise for a view of a page that is not a chart page, by the view's class: a
    // list opens its chart page, a view of several views hands it to its inner view.
    void ShowMerchInViewOfClass(CIoViewBase* pView, CMerch* pMerch);
    // The quote list of the active page, else a new page holding one; null when none can be
    // made.
    CIoViewBase* ShowReportInActivePage();  // the active page's quote list, or a new page with one
    // The K-line view of the K-line page (opened or made as ShowMerchChart does), showing
    // the merchandise; null when no page can be had.
    CIoViewBase* ShowKLinePageOfMerch(CMerch* pMerch);
    // The chart page of a command (33351 intraday, 33352 K-line, 33353 ticks; 33388 to 33390
    // their Hong Kong forms) showing the merchandise: the open page, else its page file, else
    // a page made here. Without iOpenOnly the command's view comes to the front of its cell.
    // Null for no merchandise or no center manager.
    CMPIChildFrame* ShowMerchChartByMerch(int iCommand, CMerch* pMerch, int iOpenOnly);
    // The named page that holds a view type (the K-line page for 33352), "" when none.
    static CString GetPageOfViewType(int iViewType);
    // The page of a view type: the open one, else its page file; without a file, with
    // bCreate a blank page holding the view type. Null when none.
    CMPIChildFrame* OpenPageForViewType(int iViewType, bool bCreate);
    // A new page of that name holding the view type (showing pMerch when given), saved at
    // once as the user's page under the view's name; bMark marks it as the program's own.
    // Null when a page of that name exists or none can be made.
    CMPIChildFrame* CreatePageForViewType(const CString& StrPage, int iViewType, bool bMark, CMerch* pMerch);
    // The view of a view type (its class, or a kind of it with bDerived) in a page (null: the
    // active one): the active view of the page's active default view, the views of group
    // iGroupId (>= 0), then the others, visible ones first; only visible ones with bVisibleOnly.
    CIoViewBase* FindIoViewInFrame(int iViewType, CMDIChildWnd* pFrame = nullptr, bool bVisibleOnly = false,
                                   bool bDerived = true, int iGroupId = -1) const;
    // The page of the view type showing the merchandise (null: the active view's) in its
    // view group; with bFront its view is brought to the front. The frame, null when none.
    CMPIChildFrame* ShowIoViewWithMerch(int iViewType, CMerch* pMerch, bool bFront);
    // The page of a visited view type (quote list, K-line, intraday) goes to the end of the
    // page history.
    void RecordPageVisit(int iViewType);
    // The view's merchandise changed, and the chart view of its page (the first chart of a
    // chart page opened when the view has none); null view: the active one.
    void ChangeViewMerch(CMerch* pMerch, CIoViewBase* pView);
    // The first page showing the K-line or intraday page; with bOpen else the K-line page.
    CMPIChildFrame* OpenPageOfKind(bool bOpen);
    // The user's default page (an F9-maximised view restored first).
    CMPIChildFrame* ShowDefaultPage();
    // Whether the active page is named exactly so.
    bool IsActivePage(const CString& StrName) const;
    // The page "HangQing" with its quote-list container on the tab of that name; the
    // container, null when the page or container is missing.
    CIoViewBase* ShowHangQingTab(const CString& StrTab);
    // The intraday and K-line views of a page (null: the active one): the group's first,
    // visible ones before hidden ones, intraday before K-line.
    void GetChildFrameIoViews(CArray<CIoViewBase*, CIoViewBase*>& aViews, CMDIChildWnd* pFrame, int iGroupId);
    CIoViewBase* FindFirstIoViewInFrame(CMDIChildWnd* pFrame, CIoViewBase* pView);
    // The view when it is an intraday or K-line chart of a page, else the page's first chart.
    CIoViewBase* FindTrendViewOfFrame(CIoViewBase* pView);
    CIoViewBase* GetChildFrameActiveIoView(CMDIChildWnd* pFrame);
    // The K-line views whose cross cursor moves together: every linked one (pView null), else
    // the linked ones of pView's page other than pView.
    void CollectLinkedKLineViews(CIoViewBase* pView, CArray<CIoViewBase*, CIoViewBase*>& aViews);
    // The K-line (33388 for Hong Kong) of a merchandise for the chart commands 33351, 33352,
    // 33388, 33389, in front.
    void ShowKLineOfMerch(int iCommand, CMerch* pMerch);
    CMPIChildFrame* OpenKLineOfCurrentMerch();
    // An indicator of the keyboard spirit: toggled in the K-line view of a "Quistral" page,
    // else shown in the K-line view of the active (or K-line) page.
    void ToggleIndexFromSearch(const CHotKey& HotKey);
    // The indicator in the K-line view of the active page (a sub-region of its own unless it
    // is a main-chart indicator); nothing when it shows it already.
    void ShowSpecialIndexInKLine(const CString& StrName);
    // The indicator StrName off the K-line view when it shows it, else on: a main-chart
    // indicator in the main region, any other in a region of its own.
    void ToggleKLineIndex(CIoViewKLine* pKLine, const CString& StrName, bool bMainChart);
    // A formula that runs on indexes only, for a view whose merchandise is no index: the view
    // changes to the Shanghai composite index "000001".
    void EnsureIndexMerchForFormula(CIoViewBase* pView, const CFormularContent* pFormula);
    const CString& GetLastSearchedIndex() const { return m_StrLastSearchedIndex; }
    // A block in a quote list: the active page's (bPreferActive), else the quote-list page
    // when the active page's layout is locked, else the group's or a new one. The list, null
    // when none.
    CIoViewBase* ShowBlockInReport(const T_BlockDesc& Desc, bool bPreferActive);
    void ShowBlockInNamedPage(const CString& StrPage, const T_BlockDesc& Desc, bool bPreferActive);
protected:
    CString m_StrLastSearchedIndex;
    virtual void ShowBlockByName(const CString& StrName, int iKind);
    // An indicator chosen in the keyboard spirit goes into (or out of) the K-line view.
    virtual void OpenMerchPageByName(const CHotKey& HotKey) { ToggleIndexFromSearch(HotKey); }
    virtual void ShowBlockFromRecord(const CHotKey& HotKey);
    // views, faces and bars
    // Every view is told that the columns of a report type changed; the number of views.
    virtual int NotifyViewsGridHeaderChanged(int iReportType);
    // A font (1) or colour (0) change of the view spread over the face-effect range (MainFrmFaces.cpp).
    virtual void ApplyFaceSchemeToView(int iApply, CIoViewBase* pView);
    // The user's page files drop their stored fonts (colours) so they open with the new ones.
    virtual void ApplyFontsToUserCfms();
    virtual void ApplyFaceToUserCfms();
    virtual void UpdateSelfDrawBar();  // the drawing bar's line buttons enabled again (MainFrmDrawBars.cpp)
    virtual void LaunchTradeProgram();
    // pages and web windows
    // The smart stock-model page of a type or model code ("?" the custom model page) in the
    // page "智能选股"; nothing for a code the store does not know.
    virtual void OpenStockModelPage(const CString& StrName, int iKind);
    // A news page (an address beginning "www." or "http") as a tab of the news-detail window:
    // its tab selected when the address has one, else a new tab with the title (cut to 7
    // characters and "..."; "资讯详情" when empty).
    virtual void ShowNewsDetail(const CString& StrTitle, const CString& StrUrl);
    // The news-detail window, made on first use; null when it cannot be made.
    CDlgJPNews* GetNewsDetailDlg();
public:
    // The web comment dialog at an address: a width of 10 or less or a height of 33 or less
    // asks for 800 x 600; the dialog's frame is added to the size.
    virtual void OpenCommentWeb(const CString& StrUrl, int iWidth, int iHeight, int x, int y, const CString& StrTitle);
protected:
    // ShowUrlInPage: see the web pages' section (MainFrmWeb.cpp).
    // page commands whose work belongs to the web bridge and the subsystems it reaches
    virtual void DoJsChangeQuantitative(const T_CefFunctionCall& Call);
    virtual void DoJsChangeStockDecision(const T_CefFunctionCall& Call);
    virtual void DoJsRelogin(const T_CefFunctionCall& Call);
    virtual void DoJsCloseCefCell(const T_CefFunctionCall& Call);
    virtual void DoJsTradeAppDownload(const T_CefFunctionCall& Call);
    virtual void DoJsOpenTrendCfm(const T_CefFunctionCall& Call);
    virtual void DoJsRefreshUser(const T_CefFunctionCall& Call);
    virtual void DoJsNativeOpenCfm(const T_CefFunctionCall& Call);
    virtual void DoJsH5Mounted(const T_CefFunctionCall& Call);
    // No page call of the frame's table reaches it: the banner's mode is its own page's.
    virtual void DoJsBannerSwitchMode(const T_CefFunctionCall& Call) { (void)Call; }
    virtual void DoJsSwitchKline(const T_CefFunctionCall& Call);
    virtual void DoJsSwitchFixUrl(const T_CefFunctionCall& Call);
    // Writes (or appends) the call's text to a plain file of the user's private folder.
    virtual void DoJsSwitchSysApi(const T_CefFunctionCall& Call);
    virtual void DoJsMerchRealtimeprice(const T_CefFunctionCall& Call);
    virtual void DoJsUpdateCheckVerison(const T_CefFunctionCall& Call);
    virtual void DoJsHotRadar(const T_CefFunctionCall& Call);
    // The view that hosts a page's browser window (the nearest view above it); null for none.
    CIoViewBase* FindJsHostView(int iBrowserId) const;
    // The active view when it is a news view hosting that browser's page; null otherwise.
    CIoViewNews* FindActiveJsNewsView(int iBrowserId) const;
    // The trade download page that hosts a page's browser window; null for none.
    CDlgTradeDownload* FindJsTradeDownloadDlg(int iBrowserId) const;
    // The merchandise of a page call's code: market -1 a cloud block, else the code alone.
    CMerch* FindJsTrendMerch(const CString& StrCode, int iMarketId);
    virtual void DoJsHotRadarOpenTrendCfm(const T_CefFunctionCall& Call);
    virtual void DoJsMerchsHistoryKLine(const T_CefFunctionCall& Call);
    virtual void DoJsAddUserMerchs(const T_CefFunctionCall& Call);
    virtual void DoJsDelUserMerchs(const T_CefFunctionCall& Call);
    virtual void DoJsGetUserBlocks(const T_CefFunctionCall& Call);
    // No page call reaches it: the row answers the page at once.
    virtual void DoJsGetUserDefalutMerchs(const T_CefFunctionCall& Call) { (void)Call; }
    // The tracer: the merchandise (market -1: a cloud block) in the K-line chart with the
    // tracking indicator.
    virtual void DoJsVeltaPickFollow(const CString& StrCode, int iMarketId);

public:
    // ---- the pages' command table (MainFrmJs.cpp) ----
    // The rows of the frame's bridge table: (browser id, command, content, params JSON text,
    // result text) -> success. Direct rows answer in the result text; the others post the
    // call to the frame (0xBD3), which runs its DoJs worker.
#define VEXA_JS_ROW(Name)                                                                                        \
    bool OnJs##Name(int iBrowserId, const std::string& strCommand, const std::string& strContent, \
                    const std::string& strParams, std::string& strResult);
    VEXA_JS_ROW(GetUser) VEXA_JS_ROW(Relogin) VEXA_JS_ROW(ShowWebDlg) VEXA_JS_ROW(OpenExplorer)
    VEXA_JS_ROW(NativeOpenCfm) VEXA_JS_ROW(OpenTrendCfm) VEXA_JS_ROW(AddUserStock) VEXA_JS_ROW(DeleteUserStock)
    VEXA_JS_ROW(ChangeStockModle) VEXA_JS_ROW(OpenWebCfm) VEXA_JS_ROW(ChangeStockDecision)
    VEXA_JS_ROW(ChangeQuantitative) VEXA_JS_ROW(RefreshUser) VEXA_JS_ROW(BrowerIdentifier)
    VEXA_JS_ROW(QueryUserBlockInfo) VEXA_JS_ROW(QueryMerchIndustry) VEXA_JS_ROW(ShowNewspaper)
    VEXA_JS_ROW(CloseCefCell) VEXA_JS_ROW(TradeAppDownload) VEXA_JS_ROW(SkinFaceConfig) VEXA_JS_ROW(HttpDownload)
    VEXA_JS_ROW(H5Mounted) VEXA_JS_ROW(GetMerchOfReading) VEXA_JS_ROW(ExitApp) VEXA_JS_ROW(SwitchKline)
    VEXA_JS_ROW(SwitchFixUrl) VEXA_JS_ROW(SwitchSysApi) VEXA_JS_ROW(MerchRealtimeprice)
    VEXA_JS_ROW(UpdateCheckVerison) VEXA_JS_ROW(GetVerisonInfo) VEXA_JS_ROW(MerchsHistoryKLine)
    VEXA_JS_ROW(HotRadar) VEXA_JS_ROW(HotRadarOpenTrendCfm) VEXA_JS_ROW(AddUserMerchs) VEXA_JS_ROW(DelUserMerchs)
    VEXA_JS_ROW(GetUserBlocks) VEXA_JS_ROW(GetUserDefalutMerchs) VEXA_JS_ROW(VeltaPickFollow) VEXA_JS_ROW(KeyBoard)
#undef VEXA_JS_ROW
    // Whether the page of that browser may run the row: rows that read or change the user's
    // record or data, restart, start or download programs answer only pages of the
    // configured service hosts (a refusal is logged and written to strResult).
    bool IsJsRowAllowed(int iBrowserId, const std::string& strContent, std::string& strResult);
    // Answers "MerchRealtimeprice" to the browser with the prices of these codes, sorted by
    // the column of that English name ("asce": ascending); JSON null when none has prices.
    void ReplyMerchRealtimeprice(const std::vector<CString>& aCodes, const CString& StrSortField,
                                 const CString& StrOrder, int iBrowserId);
    // Answers "MerchsHistoryKLine" with the bars of the response (null without any).
    void ReplyMerchsHistoryKLine(const CMmiRespMerchKLine* pResp, int iBrowserId);
    // A page request waiting for the center manager's answer was answered (or replaced):
    // the frame's data listener calls these.
    void OnJsRealtimeAnswered(int iRequestId);
    void OnJsKLineAnswered(int iRequestId, const CMmiRespMerchKLine* pResp);
    size_t GetWaitingJsCallCount() const { return m_mapPendingJsCalls.size() + m_mapWaitingKLineCalls.size(); }

protected:
    // A call record of a row: browser id, command, content, params and the page's address.
    T_CefFunctionCall MakeJsCall(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                 const std::string& strParams) const;
    // Stores the call under a request id of its own, then sends the request under that id;
    // a request the center manager refuses posts the call at once. An earlier call of the
    // same browser and command still waiting is answered with null and dropped.
    void WaitForJsData(const T_CefFunctionCall& Call, const CMmiMerchCommBase& Req, bool bKLine);
    void ReplyJsNull(const T_CefFunctionCall& Call);
    void EnsureJsDataListener();
    // Leaves the center manager the listener was added to (the frame's window is going).
    void ReleaseJsDataListener();
    // AddUserMerchs and DelUserMerchs: the merchandise of the call's first group go to (or
    // leave) the user block of its id on the server; a group of no block sends nothing.
    void SyncJsUserMerchs(const T_CefFunctionCall& Call, bool bAdd);
    struct T_WaitingKLineCall {
        int m_iBrowserId = 0;
    };
    std::map<int, T_WaitingKLineCall> m_mapWaitingKLineCalls;
    std::unique_ptr<CViewDataListner> m_pJsDataListener;
    CAbsCenterManager* m_pJsListenerCenter = nullptr;
    int m_iNextJsRequestId = 0x5A000000;  // the frame's own request ids, apart from the views'
    // workers' results for the frame's services
    // A K-line reply of the index stock-picking core (MainFrmIndexPick.cpp).
    virtual void PassIndexPickMerch(int iMarketId, const CString& StrCode, LPARAM lRequestId);
    // A new-stock service reply for the listed (bFlag) or unlisted list (MainFrmNewStock.cpp).
    virtual void HandNewStockData(const std::string& StrData, bool bFlag);
    // wParam: an owned std::vector<T_OptAlarmContract>* of the option alarm window (taken here).
    virtual void OptAlarmSysNotify(WPARAM wParam, LPARAM lParam);
    virtual void InitFutureAlarmMerchAndIndexInfo();
    virtual void InitFutureAlarmRecordList();
    virtual void InitFutureAlarmWarningSetting();
    // The merchandise of the cloud block of that code; null when there is none.
    virtual CMerch* FindCloudBlockMerch(const CString& StrCode);
    // The user-block manager dialog (CDlgUserBlockManager), run modally; its result. The
    // frame keeps it in m_pUserBlockManagerDlg while it runs (MainFrmUserBlocks.cpp).
    virtual INT_PTR RunUserBlockManagerDialog();
    // Whether the block manager dialog exists: its menu items (32901) are enabled then.
    virtual bool HasUserBlockManagerDialog() const { return true; }
    // The desktop's "open" of an address already checked; false when it failed.
    virtual bool ShellOpen(const CString& StrUrl);
    // A line of the program's log (refused page calls and addresses).
    virtual void WriteLog(const CString& StrLine);
    // Seconds of a steady clock: the pages' desktop opens are counted by it.
    virtual double ShellClockSeconds() const;
    std::deque<double> m_aPageShellOpens;  // when the last of them went
    double m_fPageShellRefusalTold = -1e9;

    struct RefreshDlgDeleter {
        void operator()(CClientRefreshDataDlg* p) const;
    };
    std::unique_ptr<CClientRefreshDataDlg, RefreshDlgDeleter> m_pRefreshDataDlg;
    CArray<CMerch*, CMerch*> m_aPendingUserBlockMerchs;
    CString m_StrPendingUserBlockName;
    int m_iPendingUserBlockRequest = 0;
    bool m_bPendingUserBlockAdd = false;
    CStringArray m_aQueuedUserBlocks;  // the blocks of a several-block change still to ask
    CString m_StrPendingMoveFrom;      // a move's source block, asked once the addition is agreed
    bool m_bUserBlockManagerOpen = false;
    CDlgUserBlockManager* m_pUserBlockManagerDlg = nullptr;  // while it runs

protected:
    // ---- page, workspace and title-bar commands (MainFrmPages.cpp) ----
public:
    // Commands of the page, workspace and title-bar area.
    struct PageCmd {
        enum : UINT {
            SystemSetting = 32780,
            ColumnScheme = 32881,
            UserBlockManager = 32901,
            WorkspaceManager = 32902,
            OpenWorkspace = 32903,
            SaveWorkspaceAs = 32904,
            NewPage = 32905,
            OpenPage = 32906,
            SavePageAs = 32907,
            FormulaManager = 32921,
            SaveWorkspace = 33477,
            FiArbitrage = 33484,
            CloseSplitPane = 33566,    // 33566-33570 run the view commands 34012, 34008-34011
            SplitLast = 33570,
            ToggleQuoteConnect = 34503,
            ToggleNewsConnect = 35143,
            SavePage = 35165,
            ToggleSplitLock = 35166,
            CloseAllPages = 35167,
            OfflineDownload = 46002,
            AppSubscribe = 49011,
            ServiceMenu = 49093,
            About = 49094,
            MenuTabFirst = 2001,
            MenuTabLast = 2013,
            FeatureMenuFirst = 2750,
            FeatureMenuLast = 2811,
        };
    };
    // A title-bar menu tab's drop-down: captions in both scripts, menu kind and group.
    struct T_MenuDropDownInfo {
        CString m_StrCaption;
        CString m_StrCaptionTrad;
        int m_iKind = 0;
        int m_iGroup = 0;
        UINT m_nId = 0;  // the tab's command id
    };
    // The drop-down of a menu tab button (2001-2013); false for another id.
    static bool GetMenuTabDropDown(UINT nId, T_MenuDropDownInfo& Info);

    // Runs a command the way the command dispatch does (title-bar buttons, connections,
    // menu tabs, feature menu entries), then the base's dispatch.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void CloseAllChildFrames();
    // Asks the views of the active page to request their data again: those that may
    // request now, or all of them when bForce.
    void RefreshChildViews(BOOL bForce);
    void DisconnectQuoteServers();
    void ConnectQuoteServers();
    // The page commands as operations (the tool bar, the named-page code and the menus
    // call them directly).
    void NewPage();                   // 32905: a named new page
    void OpenPage();                  // 32906
    void SaveActivePage();            // 35165
    void SaveActivePageAs();          // 32907
    void ToggleActivePageSplitLock(); // 35166
    void RunPageLayoutCommand(UINT nId);  // 33566-33570
    void ManageWorkspaces();          // 32902
    bool SaveWorkspaceAs();           // 32904
    // Saves the open pages as a workspace: into StrPath (the current workspace when
    // empty; without one, as SaveWorkspaceAs) under the display name StrName (the file's
    // own when empty). The old file stays as it was when writing fails (reported).
    bool SaveWorkspace(const CString& StrName, const CString& StrPath);
    // Writes the workspace document: the main window's placement and face-effect range on
    // "MainFrame", below it one "ChildFrame" element per page with its z-order (0 the front
    // page; a named page with its "cfmname"). The version and read-only mark of the
    // catalogue's entry for the path win over StrVersion. False, with nothing written, when a
    // page's layout cannot be produced (no page is left out) or writing fails; the old file
    // then stays. A workspace file that was read only in part is set aside before it is
    // written over. *pText gets the document written.
    bool WriteWorkspaceXml(const CString& StrPath, const CString& StrShowName, const CString& StrVersion = CString(),
                           CString* pText = nullptr);
    // The default workspace document: one main frame of 800 x 600 at (150, 50) holding one
    // default page.
    CString MakeDefaultWorkspaceXml() const;
    // Writes the default document as "<user workspace folder><program>.xml"; the path, or
    // empty without a user or when it could not be written.
    CString WriteDefaultWorkspaceFile() const;
    // Restores the pages of a workspace document (highest z-order first, so the front page is
    // made last and active); the stored window placement only at the first read of a run,
    // always maximised. Files of the earlier kind without "MainFrame" still open. A file
    // damaged or holding a page that cannot be made opens what can be read, and the user is
    // told; the file is kept until it is next written, and set aside then. 1 when a page was
    // restored, 0 otherwise; the restoring state ends either way.
    int ReadWorkspaceXml(const CString& StrPath);
    bool IsRestoringLayout() const { return m_iRestoringLayout != 0; }
    // The marker shown while a workspace is read; null otherwise.
    CDlgWait* GetWaitDialog() const { return m_pDlgWait; }
    // 32903: the workspace the user picks; OpenWorkspaceFile(path) replaces the open pages
    // by those of the file (front page last, active). False when the file cannot be read.
    bool OpenWorkspaceFile();
    bool OpenWorkspaceFile(const CString& StrPath);
    // Gives the file the extension of the kind (1 ".xml", 2 ".wsp", 3 ".cfm", 4 ".vmg") and
    // answers the path the file has afterwards (the old one when it could not be moved);
    // empty for another kind.
    CString MakeWorkspaceFileName(const CString& StrPath, int iKind);
    // The newest ".wsp" of the user's workspace folder (empty name: the session's user) that
    // is no system workspace (a catalogue entry of that title with a version "100."); empty
    // when none.
    CString FindLatestWorkspaceFile(const CString& StrUser = CString()) const;
    // At close: the open pages go into the current workspace (the user's "<program>.wsp"
    // when there is none). At login: the newest workspace of the user comes back; false when
    // there was none or nothing of it could be restored.
    bool SaveSessionWorkspace();
    bool RestoreSessionWorkspace();

    // ---- the start-up entry (MainFrmWorkspace.cpp) ----
    // The XDG autostart entry of the program ("<config>/autostart/<program>.desktop").
    static CString GetAutostartEntryPath();
    // Writes (bRun) or removes the entry; the document's flag follows what was done. A write
    // that fails is told as a toast and changes nothing.
    bool SetRunAtStartup(bool bRun);
    // Sets the document's flag when the entry starts this program.
    bool ReadRunAtStartup();

    // ---- chart files: K-line views saved under a name (MainFrmWorkspace.cpp) ----
    // Tool-bar button 11019: the active K-line view under a name the user types (one plain
    // file name; an existing file only after a Yes). False when nothing was written.
    bool SaveChartFile();
    // Tool-bar button 11021: the list of chart files (made on first use, refilled after).
    void ShowKlineFilesDlg();
    // The user's chart files, file title -> path; false without a document or user.
    bool ListChartFiles(std::map<CString, CString>& mapFiles) const;
    // Rebuilds the chart in the page "LoadKLine"; false when the name is not listed or its
    // file cannot be read.
    bool LoadChartFile(const CString& StrName);
    // Deletes the listed chart file; false when it is not listed or could not be deleted.
    bool DeleteChartFile(const CString& StrName);
    CString GetChartFolder() const;  // the user's K-line folder, '/'-ended; empty without a user
    CDlgKlineFiles* GetKlineFilesDlg() const { return m_pDlgKlineFiles; }
    void OnKlineFilesDlgGone(CDlgKlineFiles* pDlg);
    // The network dialogs (MainFrmNetwork.cpp): the flow dialog of the network-flow command
    // and the status grid the status bar opens; each tells the frame when its window went.
    void ShowNetWorkDlg();
    CDlgNetFlow* GetNetFlowDlg() const { return m_pDlgNetFlow; }
    CDlgNetWork* GetNetWorkDlg() const { return m_pDlgNetWork; }
    void OnNetFlowDlgGone(CDlgNetFlow* pDlg);
    void OnNetWorkDlgGone(CDlgNetWork* pDlg);
    const CString& GetCurrentWorkspacePath() const { return m_StrCurWorkspacePath; }
    // The workspace dialogs: every open page saved and closed; a workspace document read
    // (its kind already checked) and made the current workspace.
    void SaveAndCloseAllPages() { CloseAllChildFrames(); }
    bool RestoreWorkspaceFromDialog(const CString& StrPath);
    // The application's catalogue of the user's workspace files (empty without an application).
    const std::vector<T_WspFileInfo>& GetWorkspaceFiles() const;
    // Refills the workspace catalogue for the current user.
    void RefreshWorkspaceCatalogue();

protected:
    afx_msg void OnWindowNewPage();
    afx_msg void OnSystemSetting();
    afx_msg void OnColumnScheme();
    afx_msg void OnFiArbitrage();
    afx_msg void OnOpenWorkspaceCmd();
    afx_msg void OnSaveWorkspaceAsCmd();
    afx_msg void OnSaveWorkspaceCmd();
    afx_msg void OnCloseAllPagesCmd();
    afx_msg void OnFormulaManagerCmd();
    afx_msg void OnOfflineDownload();
    afx_msg void OnWorkspaceManagerCmd();
    afx_msg void OnCloseActivePageCommand();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnUpdateActivePageCmd(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSplitCmd(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCloseActivePage(CCmdUI* pCmdUI);
    // 返回 of a view's menu: a chart steps back itself; another view goes back through the
    // page history, so the item is disabled where the history has no page to go back to.
    afx_msg void OnUpdateViewBack(CCmdUI* pCmdUI);
    bool CanCloseActivePage() const;
    // The active page frame, null when none.
    CMPIChildFrame* GetActivePage() const;
    // The active page's active view (GetActiveIoView), null when none.
    CIoViewBase* GetActivePageView() const { return GetActiveIoView(); }
    // A menu tab's drop-down below its title-bar button.
    void ShowMenuTabDropDown(UINT nId);
    void RunFeatureMenuEntry(UINT nId);

    // Dialogs and pages the frame runs; each answers false when cancelled.
    virtual bool RunSystemSettingDlg(CIoViewBase* pView);  // CDlgSystemSetting (MainFrmSettings.cpp)
    // The column-scheme page (CDlgSetMerch), its scheme combo locked when iLocked; true on OK.
    virtual bool RunColumnSchemeDlg(int iLocked);
    // The page-name dialog: a new page's name (false when cancelled).
    virtual bool RunCfmNameDlg(CString& StrName);
    // CDlgOpenWorksheet: the name of the page to open (false when cancelled or none found).
    virtual bool RunOpenWorksheetDlg(CString& StrName);
    // CDlgWorkSpaceSet (mode 10) over the user's own workspaces (title, path).
    virtual bool RunWorkSpaceSetDlg(const std::vector<T_WspFileInfo>& aFiles);
    // CDlgWspName (mode 10): a name or a full path; *piFlags bit 2: the catalogue changed.
    virtual bool RunWspNameDlg(CString& StrNameOrPath, int* piFlags);
    // The workspace file to open (its full path), chosen in CDlgWorkSpaceSet (mode 10) among
    // the catalogue's workspaces of the current format; false when none was chosen.
    virtual bool ChooseWorkspaceFile(CString& StrPath);
    // The offline data download dialog (CDlgDownLoad, staying open after a download), modal.
    virtual void RunOfflineDownloadDlg();
    virtual void ShowCompleteProfile();       // profile-completion page (MainFrmActions.cpp)
    virtual void ShowUserCenter();            // user centre page
    // The user button's account panel: opened below the button with the user-centre page, or
    // hidden when it is showing. False (nothing done) without a panel or a user-centre address.
    bool ToggleAccountPanel();
    CDlgAccount* GetAccountPanel() const { return m_pDlgAccount; }
    virtual void OpenRegisterPage();
    virtual void ShowServiceMenu();           // customer-service page
    virtual void ShowAboutPage();             // the about page of the help menu (command 2063)
    // The drop-down of a menu tab (its menu key is Info.m_iKind) below rcScreen; a request
    // while it is open closes it. Its entries' commands come back to the frame.
    virtual void ShowMenuDropDown(const T_MenuDropDownInfo& Info, const CRect& rcScreen, bool bChinese);
    // The name of a configured feature-menu entry (the menu groups' id-to-name maps).
    virtual bool FindFeatureMenuName(UINT nId, CString& StrName) const;
    // Toggles the indicator in the K-line view of the K-line page when that page is active;
    // otherwise hands it to the frame as an indicator chosen in the keyboard spirit.
    virtual void AddIndexToKLineView(const CString& StrIndex);
    // The F10 web dialog when it belongs to pOwner (null: any owner; MainFrmWebDialogs.cpp).
    virtual void CloseWebF10Dialog(CIoViewBase* pOwner = nullptr);
    // The web dialogs kept by statics (and the login pages' own) go with the frame's window.
    void CloseWebDialogWindows();
    // A view asks the market for its data again (the refresh commands).
    virtual void RequestIoViewData(CIoViewBase* pView);
    // Whether the view is an index-future arbitrage trend view.
    virtual bool IsFiArbitrageTrendView(CIoViewBase* pView) const;
    // The user name of the session; empty without a center manager or a user.
    CString GetSessionUserName() const;

    CString m_StrCurWorkspacePath;
    CString m_StrWorkspaceReadInPart;  // read only in part: set aside before it is written over
    int m_iRestoringLayout = 0;     // a workspace is being read
    int m_iApplyPlacement = 1;      // the first workspace read of a run places the window
    CDlgWait* m_pDlgWait = nullptr;  // while a workspace is read
    CDlgKlineFiles* m_pDlgKlineFiles = nullptr;
    CDlgNetFlow* m_pDlgNetFlow = nullptr;
    CDlgNetWork* m_pDlgNetWork = nullptr;
    bool m_bWspFromPublic = false;  // the catalogue lists the public workspaces
protected:
    // ---- timers and the update program (MainFrmTimers.cpp) ----
public:
    // The frame's timers (WM_TIMER ids); OnTimer runs one action per id.
    enum : UINT {
        kTimerQuoteRecorder = 1000,    // set on the main window by the quote recorder
        kTimerNewsPoll = 123457,       // every 5 s from ConnectNewsServers until a server answers
        kTimerUpdateCheck = 123461,    // one shot, 5 s after the login completed
        kTimerMarketState = 123466,    // one shot, 1 s after the login completed
        kTimerAuthHourly = 123470,     // hourly authorisation check; stops when it fails
        kTimerRecentUsed = 123471,     // every 10 s: the pending usage records are taken
        kTimerAuthClient = 123475,     // every 10 s: the authentication client's tick
        kNewsPollPeriodMs = 5000,
        kNewsPollGiveUp = 360,         // the poll's counter value that ends it
    };
    // Bits of the connection flag word.
    enum : DWORD { kConnectQuoteServers = 1, kConnectNewsServers = 2 };
    // flags = (flags AND NOT (dwClear AND dwMask)) OR (dwSet AND dwMask).
    void UpdateStyleFlags(DWORD dwClear, DWORD dwSet, DWORD dwMask);
    DWORD GetConnectFlags() const { return m_dwConnectFlags; }
    // Asks the news client to connect and polls it every 5 s until a server is connected
    // (toast) or about 15 minutes passed (toast). Nothing without a news client.
    void ConnectNewsServers();
    // Asks the news client to disconnect; a running poll ends by itself.
    void DisconnectNewsServers();
    UINT GetNewsPollCount() const { return m_uNewsPollCount; }

    enum class EUpdateStart { Failed, Started, AlreadyRunning };
    // Restores a running update program, else starts it (command line "Plexar"); a failed
    // start (a missing program included) is reported in a box.
    EUpdateStart StartUpdateProgram();
    // What the update check makes of the program's command line: its second argument is one
    // character and "A-B-D"; A 0 skips; B non-zero skips while today (iTodayDays, whole days
    // since 1970-01-01 UTC) is less than 7 days after day D.
    enum class EUpdateArgs { Skip, Start, Malformed };
    static EUpdateArgs ParseUpdateArguments(const CString& StrCommandLine, int64_t iTodayDays);
    // The configured update program; a relative path is taken under the current directory.
    static CString GetUpdateProgramPath();

    // The document's authentication-client holder and news client; null when none.
    virtual CAuthClientHolder* GetAuthClient() const;
    virtual CNewsClient* GetNewsClient() const;
    // The hourly tick: asks the authentication client's check and stops the hourly timer
    // when it fails; nothing without an authentication client.
    void OnAuthHourlyTick();

    // A usage record of what the user looked at (a merchandise or an indicator formula).
    struct T_RecentUsedItem {
        int m_iKind = 0;        // 4 stock, 5 index, 6 block, 7 indicator, 8 favourite indicator
        CString m_StrSource;    // "pc_stock", "pc_indicator_all", "pc_indicator_favor"
        CString m_StrCategory = L"stock";
        CString m_StrCode;
        CString m_StrName;
        CString m_StrType;      // "stock", "index", "block", "cloud", "native"
        CString m_StrExtra;
        int64_t m_iTime = 0;    // when it was made (UTC seconds)
    };
    // Each code is recorded once per login (none offline) and waits for timer 123471.
    void AddRecentItem(const T_RecentUsedItem& Item);
    void AddRecentMerch(const CMerch* pMerch);
    // StrId: the indicator's id in the authentication component's list, empty for others.
    void AddRecentFormula(const CString& StrName, const CString& StrId, bool bFavourite);
    const std::map<CString, T_RecentUsedItem>& GetPendingRecentItems() const { return m_mapRecentUsed; }

protected:
    void OnNewsPollTick();
    void OnUpdateCheckTick();
    void UpdateCaptionClock();
    bool RestoreRunningUpdateProgram();
    void ReportUpdateStartFailure();
    // The quote recorder's timer.
    virtual void OnQuoteRecorderTimer(UINT_PTR nIDEvent);
    CRecordDataCenter* m_pRecordDataCenter = nullptr;  // owned
    // The market-state plug-in request (CMmiReqDapanState) through the center manager's
    // plug-in requests; its answer comes back as the bull/bear state message.
    virtual void RequestMarketState(CAbsCenterManager* pCenter);
    // The program's own command line.
    virtual CString GetProgramCommandLine() const;
    // Starts a program (no inherited handles, no flags); false when it could not start.
    virtual bool StartProgram(const CString& StrApp, const CString& StrCmdLine, const CString& StrDir);

    UINT m_uNewsPollCount = 0;
    DWORD m_dwConnectFlags = 0;
    bool m_bExtendedQuoteConnected = false;  // krvnmain's extended quote servers
    bool m_bLine5BlocksSetUp = false;        // krvnmain: the first 0x63A set the alarms up
    std::map<CString, T_RecentUsedItem> m_mapRecentUsed;  // pending usage records by code
    std::set<CString> m_setRecentSeen;                    // codes recorded in this login
protected:
    // ---- non-client area and caption buttons (MainFrmCaption.cpp) ----
public:
    // The self-drawn title bar: its height below the top border, and the hit-test code the
    // frame answers on its own window buttons (no special area to the system, so it neither
    // draws nor runs caption buttons of its own there).
    enum { kCaptionHeight = 37, kHitOwnButton = 30 };
    // Window buttons (m_mapWindowButtons) and the other title-bar buttons (m_mapCaptionButtons).
    enum { kBtnClose = 1599, kBtnMaxRestore = 1601, kBtnMinimize = 1602 };
    enum { kBtnSubName = 49011, kBtnAbout = 49094 };
    // The menu tabs of the title bar, as they stand left to right.
    enum {
        kTabQuote = 2001,
        kTabHongKong = 2010,
        kTabFutures = 2011,
        kTabGlobalIndex = 2012,
        kTabTools = 2002,
        kTabRankings = 2013,
        kTabNews = 2005,
        kTabIndicators = 2009,
        kTabSettings = 2006,
        kTabHelp = 2007,
    };
    // The plain repaint entry (its argument is not used).
    void UpdateCaption(int) { DrawCaption(); }
    // The title bar's hit test of a screen point with the rectangles of the last paint:
    // HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTCAPTION, else 0.
    LRESULT OnNcHitTestCaption(CPoint ptScreen) const;
    // The first created button of the map (in id order) under a point in window coordinates; -1 when none.
    int HitTestTitleButtons(CPoint ptWindow) const;
    int HitTestSysButtons(CPoint ptWindow) const;
    // Creates the title-bar buttons (menu tabs, user centre, login, register, about, trade) and
    // the window buttons; once, while the window is created.
    void CreateMenuTabButtons();
    // A title-bar button: created with both captions, the skin's text colours and font; stored.
    CNCButton& AddTitleButton(const CString& StrCaption, const CString& StrCaptionTrad, Gdiplus::Image* pImage,
                              UINT nCount, int iId);
    CNCButton& AddSysButton(Gdiplus::Image* pImage, UINT nCount, int iId);
    // (Re)loads the title-bar and menu pictures of the skin in force (the frame owns them).
    void LoadMainMenuImages();
    // Menu item picture of a configured image kind (0-8); null for other kinds.
    Gdiplus::Image* GetCaptionImage(int iKind) const;
    // After a skin change: new pictures and text colours for the title-bar buttons, repainted.
    void UpdateTitleButtonsSkin();
    // The title bar and the window buttons' rectangles (window coordinates) of the last paint.
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    // The frame's title: the text last set on the window, else the frame title.
    CString GetOwnTitle() const;
    int GetHoveredWindowButton() const { return m_iHoverWindowButton; }
    int GetHoveredTitleButton() const { return m_iHoverTitleButton; }
    // Set while a workspace or page layout is written or read: WM_NCPAINT paints nothing then.
    bool m_bSuppressNcPaint = false;
    std::map<int, CNCButton> m_mapWindowButtons;

protected:
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseLeave();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg LRESULT OnSetOwnTitle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetOwnTitle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetOwnTitleLength(WPARAM wParam, LPARAM lParam);

    // The configuration's title-bar items: "member" non-zero and the user information's
    // "ShowType" not 3 (the user centre shows), and the organisation text "subname".
    virtual bool IsUserCenterConfigured() const;
    // Whether the user button has a page to open: the user's own page, or for a visitor the
    // page completing his profile. The button is disabled without it.
    bool HasUserCenterPage() const;
    // A disabled title button clicked: says once why it is disabled (no address configured).
    void TellCaptionButtonUnavailable(int iButtonId);
    std::set<int> m_setToldCaptionButtons;
    virtual CString GetCaptionSubName() const;
    // The main tool bar's docked instant-messaging dialog: its bottom follows the client
    // bottom, its stored rectangle follows a move.
    virtual void SetImDialogBottom(int iBottom)
    {
        if (m_pNewWndTB)
            m_pNewWndTB->SetImDialogHeight(iBottom);
    }
    virtual void OffsetImDialog(int dl, int dt, int dr, int db)
    {
        (void)dr, (void)db;
        if (m_pNewWndTB)
            m_pNewWndTB->OffsetImDialogRect(dl, dt);
    }
    // The advertisement board moves itself to its corner of the frame (with its dialog).
    virtual void RepositionAdvertisingBoard();
    // The hidden board, made once while the frame is made (MainFrmNewsWindows.cpp).
    void CreateAdvertisingBoard();
    bool IsAuthComponentLoaded() const;
    void EnsureCaptionButtons();
    // New pictures and text colours of the skin in force for the title-bar buttons.
    void ApplySkinToTitleButtons();
    // The bar's picture of a title-bar button; null for the text-only and unknown ones.
    Gdiplus::Image* TitleButtonImage(int iId) const;
    CPoint ScreenToWindowPoint(CPoint ptScreen) const;
    void TrackHover(std::map<int, CNCButton>& mapButtons, int& iHovered, int iNow);
    void PlacePushMessagePopup(const CRect& rcFrame);

    struct T_CaptionImages;
    struct CaptionImagesDeleter {
        void operator()(T_CaptionImages* p) const;
    };
    std::unique_ptr<T_CaptionImages, CaptionImagesDeleter> m_pCaptionImages;
    bool m_bCaptionButtonsMade = false;
    CRect m_rectCaption, m_rectSysClose, m_rectSysMax, m_rectSysMin;  // window coordinates
    int m_iHoverWindowButton = -1;
    int m_iHoverTitleButton = -1;
    CRect m_rectLastWindow;  // after the last size or move; empty before the first
    CString m_StrOwnTitle;
    bool m_bOwnTitleSet = false;
protected:
    // ---- commands routed to views, shortcuts (MainFrmRouting.cpp) ----
public:
    // The active view of the active page: inside a default view its view manager's current
    // view, inside another view its first child view; null when none.
    CIoViewBase* GetActiveIoView() const;
    // The default view holding the active view, else the active page's own view; null
    // without an active page.
    CView* GetActiveHostView() const;
    // Runs a view command; other windows call it too (a view's context-menu commands that the
    // view does not take). Without a host view nothing runs (0).
    LRESULT OnViewCommand(UINT nID);

    // Where the keyboard spirit's results go: pTarget with iKind; null means the frame, kind 6.
    void SetHotKeyTarget(CWnd* pTarget, int iKind);
    // The target window (the frame when none is set or the set one is gone) and its kind.
    CWnd* GetHotKeyTarget() const;
    int GetHotKeyKind() const;
    // Closes the open keyboard-spirit dialog, if any.
    void CloseKeyBoardDlg();
    // Opens the keyboard spirit for pTarget (kind iKind; null: the frame, kind 6) with the
    // target as parent, given the typed key when there is one, at rcScreen (screen
    // coordinates), and keeps it as the frame's spirit. Without a typed key it shows without
    // taking the activation, so the target (a bound edit) goes on typing. Null when a spirit
    // is open already (one at a time) or none could be made.
    virtual CWnd* ShowKeyBoardDlgForMsg(const CRect& rcScreen, const MSG* pInitialKey, CWnd* pTarget, int iKind);
    // The older keyboard spirit (CKeyBoardOldDlg, template 1905) for an owner that types into
    // an edit of its own: opened at rcScreen without taking the activation, searching iKind
    // (6 every kind); any open one is closed first. Null when it could not be made.
    virtual CWnd* ShowKeyBoardOldDlg(const CRect& rcScreen, const MSG* pInitialKey, CWnd* pTarget, int iKind);
    // Runs the first configured custom menu entry (the help of the tool dialogs).
    void OpenHelpEntry();
    void CloseKeyBoardOldDlg();
    // A spirit's place on the screen: one reaching below the screen keeps its height and ends
    // at the screen's bottom.
    static CRect FitSpiritRect(const CRect& rcScreen);
    // The open older spirit, null when none; the dialog clears it when it goes.
    CWnd* GetKeyBoardOldDlg() const;
    void SetKeyBoardOldDlg(CWnd* pDlg) { m_hDlgKeyBoardOld = pDlg ? pDlg->GetSafeHwnd() : nullptr; }
    // The merchandise of a code in a market (the center manager's), null when none.
    CMerch* FindMerch(const CString& StrCode, int iMarketId) const;
    // The status bar's merchandise box in screen coordinates (false when the bar shows none),
    // and its text; the keyboard spirit opens over the box and clears it when it closes.
    virtual bool GetStatusMerchEditRect(CRect& rcScreen) const;
    virtual void SetStatusMerchEditText(const CString& StrText);
    // Remembers the window as the last active view; forgotten once it is no longer a window.
    void SetLastActiveView(CWnd* pView);
    CWnd* GetLastActiveView() const;

    // Runs the shortcut entry of a chosen hot key (its key text is the typed code); false when
    // the table has no such code.
    bool RunShortcutActionByText(const CHotKey& HotKey);
    // Opens the page "ZiXuanGu" (the user's own list) when the main tool bar exists.
    bool OpenZiXuanGuPage();
    // The merchandise ShowCurrentMerchKLine showed last (empty code and -1 before).
    const CString& GetKLineMerchCode() const { return m_StrKLineMerchCode; }
    int GetKLineMerchMarketId() const { return m_iKLineMerchMarketId; }

    // Frame operations of the pages, charts and lists; the shortcut table and other windows
    // call them (false: nothing shown).
    // A view of the view type in pManager, else in the active view's manager, the last active
    // view's or the first default view's (a blank page is opened when there is none): a view
    // of that class there is reused and its tab selected, else one is made, given its group's
    // merchandise and, with iActivate, made the current tab. Null without a center manager, a
    // manager or a known class (told in a toast).
    virtual CIoViewBase* CreateIoViewByType(int iViewType, int iActivate, CIoViewManager* pManager);
    // A view command of the menus and tool bars (33351 intraday, 33352 K-line, 33353 ticks,
    // 33355 time and sales, 33376 phase ranking ...): its view in the page that holds it,
    // the page opened or made when needed.
    virtual void OnOpenViewCommand(UINT nID);
    // The phase ranking: the parameters given (null: those of the open ranking, else the
    // defaults) edited in the dialog, then applied in the ranking page's list; false when the
    // dialog was cancelled.
    virtual bool ShowPhaseSort(const T_PhaseSortParam* pParam = nullptr);
    // CDlgPhaseSort::EditParam: true with the chosen parameters in Out on OK.
    virtual bool RunPhaseSortDialog(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn);
    // A configured block or a market (by id) in the quote list of the active page.
    virtual void ShowBlockById(int iId);
    // The market or configured block in the active page's quote list (or a new one), sorted
    // on the service by iSortArg when it is not negative; false when nothing is shown.
    virtual bool ShowMarketReport(int iMarketId, int iSortArg, int iFlag);
    virtual bool ShowConfigBlockReport(int iBlockId, int iSortArg, int iFlag);
    // The user-block tab of the active page's quote list (else the quote-list page's); when
    // the list has none, the first user block of the user's block file opens there.
    void ShowUserBlockReport();
    // The hot-block page, its block list sorted on its default column; always null.
    CIoViewBase* ShowHotBlockReport();
    // The merchandise in the view of a view type, in its page (0: the active view and the
    // chart views of its page). False for an unknown merchandise.
    virtual bool ShowMerchInPage(int iMarketId, const CString& StrCode, int iViewType);
    // The chart page of a merchandise (33351 trend, 33352 K-line, 33353 ticks); iFlag set:
    // open only (ShowMerchChartByMerch). False when nothing was opened.
    virtual bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int iFlag);
    // "01": the time-and-sales view of the active page shows the active view's merchandise; a
    // page without one shows it in the detail-information window's time-and-sales page.
    virtual bool ShowTimeSaleForActiveMerch();
    // "02": the price-volume table of the active page shows the active view's merchandise;
    // a page without one shows it in the detail-information window's price-volume page.
    virtual bool ShowPriceVolumeForActiveMerch();
    // The detail-information window on page iKind (0 分笔成交, 1 分时查价, 2 量价图) for the
    // merchandise, placed by the frame's size; nothing for a null merchandise.
    virtual void ShowDetailInfoDlgForMerch(int iKind, CMerch* pMerch);
    // The view type showing the active view's merchandise: in the active page, else in the
    // page of iPageViewType (0: the chart pages), else anywhere. False when none was found.
    virtual bool ShowViewTypeForActiveMerch(int iViewType, int iPageViewType);
    // The merchandise of the view (null: the active view) in the next chart kind: K-line ->
    // ticks -> intraday -> K-line. False for another view or without a merchandise.
    virtual bool SwitchToNextChart(CIoViewBase* pView);
    // The K-line view of the active page (else of the K-line page) runs the command; a
    // negative one steps to its next cycle.
    virtual void ShowKLineAndRun(int iCommand);
    // ShowArbitrage with an empty combination: the one the view shows.
    virtual void ShowNewArbitrage(CIoViewBase* pView);
    // Between the arbitrage K-line and trend charts: from the K-line chart (null view: the
    // active view) its trend chart, from the trend chart or the list the K-line chart. An
    // empty combination (no first leg) is the one the view shows.
    void ShowArbitrage(const CArbitrage& Arb, CIoViewBase* pView);
    // The combination in the arbitrage view of a view type (33377 K-line, 33400 trend, 33399
    // the list; any other type: 33377) of the view's page, else the active page, else the
    // page that holds it; the view brought to the front.
    void ShowArbitrageByCommand(int iViewType, const CArbitrage& Arb, CIoViewBase* pView);
    // The combination's row selected in the arbitrage list found as above; whether a list
    // was found.
    bool SelectArbitrageInReport(const CArbitrage& Arb, CIoViewBase* pView);
    // The intraday chart of a past day for a chart view's merchandise, in its dialog; the
    // chart's tool bars are hidden meanwhile and shown again as they were. Always 0.
    int ShowHistoryTrend(CIoViewBase* pView, CGmtTime Day);
    // CDlgHistoryTrend::ShowForDate; its result.
    virtual INT_PTR RunHistoryTrendDialog(CIoViewBase* pView, CGmtTime Day);
    // The page frame that holds the one-day history trend view (null when none) and the word
    // beside it recording the open history trend view; a closing history trend view resets it.
    CMPIChildFrame* GetHistoryTrendFrame() const { return m_pHistoryTrendFrame; }
    void ResetHistoryTrendView() { m_dwHistoryTrendView = 0; }
    DWORD GetHistoryTrendView() const { return m_dwHistoryTrendView; }
    void SetHistoryTrendFrame(CMPIChildFrame* pFrame, DWORD dwView)
    {
        m_pHistoryTrendFrame = pFrame;
        m_dwHistoryTrendView = dwView;
    }
private:
    CMPIChildFrame* m_pHistoryTrendFrame = nullptr;
    DWORD m_dwHistoryTrendView = 0;
public:
private:
    // The arbitrage view of a view type in the view's page (its group first), else in the
    // active page, else in the page that holds the type, opened; null when none.
    CIoViewBase* FindArbitrageView(int iViewType, CIoViewBase* pView);
public:
    // The arbitrage definition dialog for a view's command (bNew: define a new one); its result.
    INT_PTR RunArbitrageDialog(BOOL bNew, CArbitrage* pArbitrage) { return RunArbitrageDlg(bNew, pArbitrage); }
    // The note panel (investment diary: 1, information mines: 0) in the bottom container bar,
    // at an optional time (the line of that day or moment is selected) for an optional view.
    virtual void ShowNotePad(int iMode, const CGmtTime* pTime = nullptr, CIoViewBase* pView = nullptr);
    virtual void ShowReportRank(int iBlockId);                     // the composite ranking dialog
    virtual void RunMarkManager();                                 // the mark manager, modal
    // The exchange notices (0 Shanghai, 1 Shenzhen, 2 Hong Kong) and the instant news in the
    // default browser, at the addresses of the information-address file (http/https only).
    void OpenBourseNotification(int iExchange);
    void OpenInstantNews();

protected:
    // View operations the frame runs for the active view (font steps, Esc, the view menu's
    // items, the K-line's signal dialogs).
    virtual void ChangeViewFont(CIoViewBase* pView, bool bLarger);      // one font step
    virtual void EscapeView(CIoViewBase* pView, bool bChart);           // Esc of the active view
    virtual void UpdateViewMenuItem(CIoViewBase* pView, CCmdUI* pCmdUI); // items 46012-46020
    virtual void RunKLineDialogCommand(CIoViewKLine* pView, UINT nID);  // 35103-35105
    virtual void UpdateKLineCommand(CIoViewKLine* pView, CCmdUI* pCmdUI);
    // The tool bar's block or market of a command (-1 when not mapped).
    virtual int LookupToolBarCommand(UINT nID) const;
    // The page names (cfmName) of the configured market entries, in order.
    virtual std::vector<CString> GetMarketEntryPages() const;
    // The broker buy/sell dialog's embedded view while that dialog is visible.
    virtual CWnd* GetBrokerBuySellView() const;
    // Creates and shows the keyboard-spirit dialog (CKeyBoardDlg, template 146) for the target
    // and kind, with the typed key when one is given; null when it cannot be made.
    // ShowKeyBoardDlgForMsg moves and shows it again at its own place; a dialog that would
    // open there without stealing the target's focus shows itself without activating.
    virtual CWnd* CreateKeyBoardDlg(CWnd* pParent, int iKind, const MSG* pInitialKey);
    // The indicators' hot keys (kind 3): one per formula of the formula library.
    virtual void BuildIndicatorHotKeys(CArray<CHotKey, const CHotKey&>& aHotKeys);
    // Every merchandise of the markets, in the markets' order.
    void AddMerchHotKeys(CArray<CHotKey, const CHotKey&>& aHotKeys);
    // The place asked of ShowKeyBoardDlgForMsg while its dialog is made; empty otherwise.
    CRect m_rectSpiritShow;
    HWND m_hDlgKeyBoardOld = nullptr;  // the older spirit's window (the dialog deletes itself)

    // The routed command entries.
    afx_msg void OnChartViewCommand(UINT nID);
    // The charts' export item: disabled while exporting the chart data does not exist.
    afx_msg void OnUpdateChartExport(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUserBlockManager(CCmdUI* pCmdUI);
    afx_msg void OnDetailViewCommand(UINT nID);
    afx_msg void OnStarryViewCommand(UINT nID);
    afx_msg void OnUpdateStarryViewCommand(CCmdUI* pCmdUI);
    afx_msg void OnWarrantsFilterCommand(UINT nID);
    afx_msg void OnKLineViewCommand(UINT nID);
    afx_msg void OnUpdateKLineViewCommand(CCmdUI* pCmdUI);
    afx_msg void OnReportViewCommand(UINT nID);
    // The quote lists' export commands: their state is the list's that would carry them out.
    afx_msg void OnUpdateReportExportCommand(CCmdUI* pCmdUI);
    afx_msg void OnSingleReportCommand(UINT nID);
    afx_msg void OnSort20Command(UINT nID);
    afx_msg void OnKLineDialogCommand(UINT nID);
    afx_msg void OnTimeFilterCommand();
    afx_msg void OnOpenViewTypeCommand(UINT nID);
    afx_msg void OnUpdateOpenViewTypeCommand(CCmdUI* pCmdUI);
    afx_msg void OnColumnSchemeCommand(UINT nID);
    afx_msg void OnToolBarMapCommand(UINT nID);
    afx_msg void OnMarketPageCommand(UINT nID);
    afx_msg void OnViewCommandRange(UINT nID);
    afx_msg void OnUpdateViewMenuCommand(CCmdUI* pCmdUI);

    // Posts the command to the window (lParam 0); false when it is not a window.
    static bool PostCommandTo(CWnd* pWnd, UINT nID);

    HWND m_hHotKeyTarget = nullptr;  // null: the frame
    int m_iHotKeyKind = kHotKeyTargetFrame;
    HWND m_hLastActiveView = nullptr;
    CString m_StrKLineMerchCode;
    int m_iKLineMerchMarketId = -1;

public:
    // The frame's own time-filter view (commands 34505-34507 and 63070); not owned, null when
    // none.
    CIoViewFenShiChaJia* m_pTimeFilterView = nullptr;

protected:

    // ---- settings, display toggles, clipboard (MainFrmSettings.cpp) ----
public:
    // Commands of the settings menu and the clipboard monitor.
    struct SettingsCmd {
        enum : UINT {
            ToggleStatusBar = 59393,
            ToggleNewsBar = 46853,
            ToggleToolBarBand = 35106,
            ShowToolBar = 2511,
            HideToolBar = 2512,
            ToggleShortcutBar = 46920,
            PriceLineOn = 2508,
            PriceLineOff = 2509,
            RecommendNewsOn = 2536,
            RecommendNewsOff = 2537,
            CaptionClockOn = 2544,
            CaptionClockOff = 2545,
            AutoLoginOn = 2504,
            AutoLoginOff = 2505,
            AutoLoginToggle = 46856,
            RunAtStartup = 46035,
            SkinBlack = 2526,
            SkinWhite = 2527,
            PostSkinWhite = 2050,
            PostSkinBlack = 2051,
            ColorStyleFirst = 2052,
            ColorStyleLast = 2055,
            LanguageFirst = 2523,
            LanguageLast = 2524,
            FontSizeFirst = 2529,
            FontSizeLast = 2531,
            StyleSetting = 2532,
            MonitorClipboard = 2340,
        };
    };
    // Inverts the document's shortcut-tool-bar flag, stores it for the logged-in user and
    // shows or hides the left shortcut tool bar (the status bar calls it too).
    void ToggleShortcutToolBar();
    // The account auto-login flag (login kind nonzero) or the phone one, set to bOn and stored
    // with the other for the logged-in user. False without a document, center manager or user.
    bool SetAutoLogin(bool bOn);
    bool IsAutoLoginOn() const;
    // Reads the clipboard's text and offers the codes found in it once (see OnDrawClipboard).
    void CheckClipboardMerchs();
    BYTE m_bMonitorClipboard = 0;     // armed by 2340, cleared when the clipboard dialog closes
    bool m_bClipboardDlgOpen = false;

protected:
    afx_msg void OnToggleStatusBar();
    afx_msg void OnUpdateToggleStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnToggleNewsBar();
    afx_msg void OnToggleToolBarBandCmd();
    afx_msg void OnUpdateToggleToolBarBand(CCmdUI* pCmdUI);
    afx_msg void OnShowToolBarCmd(UINT nID);
    afx_msg void OnToggleShortcutBarCmd();
    afx_msg void OnPriceLineCmd(UINT nID);
    afx_msg void OnRecommendNewsCmd(UINT nID);
    afx_msg void OnCaptionClockCmd(UINT nID);
    afx_msg void OnAutoLoginCmd(UINT nID);
    afx_msg void OnUpdateAutoLogin(CCmdUI* pCmdUI);
    afx_msg void OnRunAtStartupCmd();
    afx_msg void OnSkinCmd(UINT nID);
    afx_msg void OnPostSkinCmd(UINT nID);
    afx_msg void OnColorStyleCmd(UINT nID);
    afx_msg void OnLanguageCmd(UINT nID);
    afx_msg void OnFontSizeCmd(UINT nID);
    afx_msg void OnStyleSettingCmd();
    afx_msg void OnMonitorClipboardCmd();
    afx_msg void OnDrawClipboard();
    afx_msg void OnChangeCbChain(HWND hWndRemove, HWND hWndAfter);

    // Skin, colour style, fonts and start-up.
    // Every named page and view records its face for the skin in force, the skin changes
    // (kept for the user) and each takes its face of the new skin (MainFrmActions.cpp).
    virtual void ChangeSkin(int iSkin);
    // A colour style (2052-2055) with its rise/fall flags; the active view's fonts one step
    // larger (0), smaller (1) or bold switched (2), spread to every view (MainFrmActions.cpp).
    virtual void ApplyColorStyle(int iStyle, int iRaise, int iLight);
    virtual void ChangeActiveViewFontSize(int iKind);
    // Registers or removes the program in the desktop's start-up list.
    virtual void ApplyRunAtStartup(bool bRun) { SetRunAtStartup(bRun); }
    // A view showing the realtime price line repaints (the chart's asynchronous redraw).
    virtual void RedrawPriceLineView(CIoViewBase* pView);
    // CDlgClipboardStock run modally over the merchandise found; its result (-1 when it
    // could not run).
    virtual INT_PTR RunClipboardStockDlg(const CArray<CMerch*, CMerch*>& aMerchs);
    // The clipboard's text, empty when it holds none.
    virtual CString GetClipboardText();

protected:

    // ---- main-menu web pages, news and named pages (MainFrmWeb.cpp) ----
public:
    // Commands of the web pages, news and named pages that other windows send or test.
    struct WebCmd {
        enum : UINT {
            NewsFlash = 2400,
            ExpertNews = 2401,
            HkFinanceInfo = 2402,
            EcoIndicator = 2403,
            HolidaySchedule = 2404,
            Advise = 2070,
            TeamViewerDownload = 2064,
            NewsCategoryFirst = 46906,
            NewsCategoryLast = 46911,
            FinanceCalendar = 46888,
        };
    };
    // A new frame of the named page (such as "WangYe") whose web view goes to the address
    // when one is given; its tab shows the caption (the page's display name without one), and
    // the page and the address go into the page history. iFlag keeps the frame's loading flag
    // raised. Null when the page is unknown or its file missing or unreadable (the page code
    // reports it).
    virtual CMPIChildFrame* LoadCfmChildFrame(const CString& StrPage, const CString& StrUrl, const CString& StrCaption,
                                              int iFlag);
    // Opens a named page and shows the previously active view's merchandise in it.
    virtual bool OpenCfmByName(const CString& StrName);
    // The page manager's opening of a page (an open frame is activated); a page that cannot
    // be opened is reported. Null then.
    virtual CMPIChildFrame* OpenCfmFrame(const CString& StrName);
    // The news/web view of the frame's pages (only the active page's when bActiveOnly);
    // null when none.
    virtual CIoViewNews* FindNewsView(BOOL bActiveOnly);
    // The frame's web dialog, created (hidden, from template 726) when missing or no longer
    // a window; null when it cannot be made.
    virtual CDlgNewCommentIE* GetNewCommentDlg();
    // A web dialog going away: the frame forgets it when it is its own (MainFrmWebDialogs.cpp).
    void ForgetNewCommentDlg(const CDlgNewCommentIE* pDlg);
    // Shows an address in the web view of a named page: the active page when it shows that
    // page, else the page opened with the address as its parameter and the title as its tab
    // text (into the page history only with iFlag set). An empty address opens nothing.
    virtual void ShowUrlInPage(const CString& StrPage, const CString& StrUrl, const CString& StrTitle, int iFlag);
    // The Hong Kong financial information web dialog (command 2402).
    void OnMainMenuHkFinanceInfo();

protected:
    // The web dialog with the titles of both scripts at iWidth x iHeight (over the main window).
    virtual void ShowWebDialog(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrUrl, int iWidth,
                               int iHeight);
    // The same with the place in left and top and the size in right and bottom of rcPlace:
    // at that place unless it is (0, 0) or (-1, -1), centred otherwise.
    virtual void ShowWebDialogAt(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrUrl,
                                 const CRect& rcPlace);
    // The single today-comment web dialog (ShowTodayCommentDialog).
    virtual void ShowTodayComment(const CString& StrTitle, const CString& StrUrl, const CRect& rect, COLORREF clrBack);
    // The logged-in user's id (the center manager's); empty without one or after an offline login.
    virtual CString GetWebUserId() const;
    // Whether the interface language is simplified Chinese.
    virtual bool IsSimplifiedInterface() const;

    // Whether a web command has somewhere to go: its page, dialog or browser address (or, for
    // 帮助说明, its help entry) is configured, and someone is logged in where the page is the
    // user's. True for other ids.
    bool HasWebTarget(UINT nID) const;
    afx_msg void OnUpdateWebCommand(CCmdUI* pCmdUI);
    afx_msg void OnWebPageCommand(UINT nID);
    afx_msg void OnWebDialogCommand(UINT nID);
    afx_msg void OnHkFinanceInfoCmd();
    afx_msg void OnDefaultBrowserCommand(UINT nID);
    afx_msg void OnBourseNotificationCommand(UINT nID);
    afx_msg void OnInstantNewsCommand();
    afx_msg void OnTeamViewerDownloadCommand();
    afx_msg void OnNamedPageCommand(UINT nID);
    afx_msg void OnToolBarPageCommand(UINT nID);
    afx_msg void OnNewsCategoryCommand(UINT nID);
    afx_msg void OnFinanceCalendarCommand();

    struct NewCommentDlgDeleter {
        void operator()(CDlgNewCommentIE* p) const;
    };
    std::unique_ptr<CDlgNewCommentIE, NewCommentDlgDeleter> m_pDlgNewComment;

protected:

    // ---- main-menu tools, dialogs and programs (MainFrmTools.cpp) ----
public:
    // Operations the tool bars, the status bar and the chart views call.
    void ShowSelfDrawBarChecked();      // shows or hides the self-drawing tool bar
    void OnMainMenuMarketRadar();       // the market radar list
    int OnMainMenuConditionPicker();    // the condition stock-screening dialog, modal; 0
    void OnScreenCapture();             // starts the configured screen-capture program
    void OnFirstCustomMenu();           // the first configured menu entry (46881)
    // The broker watch dialog the frame keeps; null until it was first shown.
    CDlgBrokerWatch* GetBrokerWatchDlg() const { return m_pDlgBrokerWatch.get(); }
    // The configured path of an outside program (CConfigManager::EProgram as int): a name
    // without a folder lies in the current directory, except the calculator's, which the
    // system looks up.
    static CString ResolveProgramPath(int iProgram);
    // Whether the outside program (CConfigManager::EProgram as int) can be started here: its
    // resolved path names a runnable file. The entries that start it are disabled otherwise.
    virtual bool CanStartOutsideProgram(int iProgram) const;
    // The outside program a command or button starts (CConfigManager::EProgram as int); -1
    // for the others.
    static int OutsideProgramOfCommand(int iCommandId);
    // Says once per program, in a toast, why its entries are disabled: the program is not
    // installed here. Later calls say nothing.
    void TellOutsideProgramMissing(int iProgram);
    // The current directory, where the sibling programs lie and run ("." when unknown).
    static CString GetProgramFolder();
    // Copies the frame's client area (less a visible main tool bar band at the top and a
    // visible status bar at the bottom) into a new bitmap the caller deletes; null when
    // nothing is left to copy.
    virtual HBITMAP CopyClientAreaToBitmap();

protected:
    afx_msg void OnShowCurrentMerchKLineCmd();
    afx_msg void OnBrokerWatchCmd();
    afx_msg void OnChooseStockCmd();
    afx_msg void OnCustomStockCmd();
    afx_msg void OnCustomStockPtCmd();
    afx_msg void OnIndexChooseStockCmd();
    afx_msg void OnSyncExcelCmd();
    afx_msg void OnBelongBlockCmd();
    afx_msg void OnNetFlowCmd();
    afx_msg void OnNetworkSettingCmd();
    afx_msg void OnFindMerchCmd();
    afx_msg void OnNotePadCmd(UINT nID);
    afx_msg void OnMarketRadarCmd();
    afx_msg void OnUpdateMarketRadar(CCmdUI* pCmdUI);
    afx_msg void OnConditionAlarmCmd();
    afx_msg void OnUpdateConditionAlarm(CCmdUI* pCmdUI);
    afx_msg void OnFutureIndexAlarmCmd();
    afx_msg void OnDrawAlarmBarCmd();
    afx_msg void OnPhaseSortCmd();
    afx_msg void OnDuoGuTongLieCmd();
    afx_msg void OnFinanceDataCmd();
    afx_msg void OnMarketProfileCmd();
    afx_msg void OnHourGlassCmd();
    afx_msg void OnVcmCmd();
    afx_msg void OnProfitLossCmd();
    afx_msg void OnMainTimeSaleCmd();
    afx_msg void OnImmediateMonitoringCmd();
    afx_msg void OnDetailInfoDefaultCmd();
    afx_msg void OnDetailInfoCmd(UINT nID);
    afx_msg void OnSelfDrawBarCmd();
    afx_msg void OnUpdateProgramCmd();
    afx_msg void OnToggleQuoteConnectionCmd();
    afx_msg void OnMerchColumnSettingCmd();
    afx_msg void OnVcmSettingCmd();
    afx_msg void OnCalculatorCmd();
    afx_msg void OnScreenPrintCmd();
    afx_msg void OnExitCmd();
    afx_msg void OnResponsibilityCmd();
    afx_msg void OnCustomMenuCmd(UINT nID);
    afx_msg void OnRemoteHelpCmd();
    afx_msg void OnTradeProgramCmd();
    afx_msg void OnTradeSettingCmd();
    afx_msg void OnRestoreWkSpaceCmd();
    afx_msg void OnToolsNewPageCmd();
    afx_msg void OnToolsOpenPageCmd();
    afx_msg void OnToolsSavePageCmd();
    afx_msg void OnToolsSavePageAsCmd();
    afx_msg void OnRecordPageUnderKeyCmd();
    afx_msg void OnReportRankCmd();
    afx_msg void OnAccountCmd(UINT nID);

    // Starts an outside program at its resolved path with the command line, in the current
    // directory; a failed start (a missing program included) is reported in a box with
    // StrFailure. False then.
    bool StartToolProgram(const CString& StrPath, const CString& StrCmdLine, const CString& StrFailure);
    // The programs whose absence was told (TellOutsideProgramMissing).
    std::set<int> m_setToldMissingPrograms;

    // Dialogs and operations of the tools menu; the modal ones answer their result.
    virtual INT_PTR RunChooseStockDlg();                           // CDlgChooseStock, modal
    virtual INT_PTR RunCustomStockDlg();                           // CDlgCustomStock, modal
    virtual INT_PTR RunCustomStockPtDlg();                         // CDlgCustomSockPt, modal
    virtual void ShowIndexChooseStockDlg();                        // CDlgIndexChooseStock (template 443)
    virtual void SetupSyncExcel();                                 // CIoViewSyncExcel::GetInstance()->ShowSyncDialog
    // The block-membership window (CDlgBelongBlock, template 499) for the merchandise (null
    // allowed): the one open is shown, else one is made, centred and kept.
    virtual void ShowBelongBlockDlg(CMerch* pMerch);
    virtual void ShowNetFlowDlg();                                 // CDlgNetFlow (template 505)
    // CDlgConnectSet over the saved proxy settings (LoadProxyInfoFile("")), modal.
    virtual INT_PTR RunConnectSetDlg();
    // The merchandise picker (ChooseStocksByDialog), one merchandise or (iMultiple) several,
    // over the frame: false when nothing was chosen.
    virtual bool ChooseStocksByDialog(CArray<CMerch*, CMerch*>& aMerchs, int iMultiple = 0);
    // Whether ChooseStocksByDialog offers a picker (callers disable what needs it otherwise).
    virtual bool HasStockChooser() const { return true; }
    virtual void ShowMarketRadarList();                            // ShowMarketRadarList
    virtual bool IsMarketRadarRunning() const;                     // CMarketRadarCalc's running flag
    virtual int ShowConditionAlarmDialog();                        // CStatusBarEx::ShowAlarmDialog
    virtual bool IsConditionAlarmOn() const;                       // CAlarmCenterNew::GetAlarmFlag
    virtual void ToggleFutureIndexAlarmDlg();                      // CStatusBarEx::ToggleFutureIndexAlarmDialog
    virtual void ShowDrawAlarmBar();                               // the alarm-line bar (MainFrmDrawBars.cpp)
    virtual void ToggleSelfDrawBar();                              // the drawing bar shown or hidden
    virtual CMerch* GetToolBarMerch() const { return m_pNewWndTB ? m_pNewWndTB->GetCurrentMerch() : nullptr; }
    // The finance data dialog (CDlgFinanceData) for the merchandise (MainFrmNewStock.cpp).
    virtual void ShowFinanceDataDlg(CMerch* pMerch);
    // The "四度空间" window (CDlgMarketProfileContainer) for the merchandise: the one open takes
    // it, else one is made, centred.
    virtual void ShowMarketProfileDlg(CMerch* pMerch);
    virtual void ShowHourGlassDlg(CMerch* pMerch);                       // CDlgHourGlass
    // The floating main-force window (made on first use, centred when hidden, in front).
    virtual void ShowMainTimeSaleDialog();
    // The real-time monitoring window: restored when minimised, else shown and centred.
    virtual void ShowImmediateMonitoringDlg();
    // The frame's one real-time monitoring window, made hidden on first use; null when it
    // could not be made.
    CDlgImmediateMonitoring* GetImmediateMonitoringDlg();
    // The detail-information window for the current merchandise: page iKind (0 分笔成交,
    // 1 分时查价, 2 量价图) placed by the frame's size; the default is page 2.
    virtual void ShowDetailInfoDlgDefault() { ShowDetailInfoDlg(2); }
    virtual void ShowDetailInfoDlg(int iKind);
    // The frame's detail-information window, made once; null when it cannot be made.
    CDlgShowDetailInfo* GetShowDetailInfoDlg();
    // Where the detail-information window goes over a frame of that size.
    static CRect CalcDetailInfoDlgRect(const CSize& sizeFrame);
    // The page "DuoGuTongLie" (opened when it is not the active one) shows a page of
    // contracts beginning with the current merchandise, in the order of the list the user
    // comes from.
    virtual void ShowDuoGuTongLiePage();
    virtual void OnCustomMenuCommand(UINT nID);                    // the configured menu entries
    // CDlgRestoreWkSpace, modal; the chosen page's name on IDOK.
    virtual INT_PTR RunRestoreWkSpaceDlg(CString& StrName);
    // Activates the page's open frame; opens the page when it is not open or iReopen asks
    // for it to be read afresh. False for an empty name or a page that cannot open.
    virtual bool ActivateCfmFrame(const CString& StrName, int iReopen);
    // The responsibility notice: the application's command (CPlexarApp::OnResponsibility).
    virtual void ShowResponsibility();
    // Prints through the default view's print picture (the view's print command).
    virtual void PrintThroughView(CPlexarView* pView);
    // The default view that prints the screen: the document's first one; null when none.
    virtual CPlexarView* FindPrintView() const;

    struct BrokerWatchDeleter {
        void operator()(CDlgBrokerWatch* p) const;
    };
    std::unique_ptr<CDlgBrokerWatch, BrokerWatchDeleter> m_pDlgBrokerWatch;
    struct BuySellBrokerDataDeleter {
        void operator()(CDlgBuySellBrokerData* p) const;
    };
    std::unique_ptr<CDlgBuySellBrokerData, BuySellBrokerDataDeleter> m_pDlgBuySellBrokerData;
    struct WarrantsFilterDeleter {
        void operator()(CDlgWarrantsFilter* p) const;
    };
    std::unique_ptr<CDlgWarrantsFilter, WarrantsFilterDeleter> m_pDlgWarrantsFilter;
    struct ImmediateMonitoringDeleter {
        void operator()(CDlgImmediateMonitoring* p) const;
    };
    std::unique_ptr<CDlgImmediateMonitoring, ImmediateMonitoringDeleter> m_pDlgImmediateMonitoring;
    struct AlarmCenterDeleter {
        void operator()(CAlarmCenterNew* p) const;
    };
    std::unique_ptr<CAlarmCenterNew, AlarmCenterDeleter> m_pOwnAlarmCenter;  // the document's, made at login
    struct T_OptAlarmCentres;
    struct OptAlarmCentresDeleter {
        void operator()(T_OptAlarmCentres* p) const;
    };
    std::unique_ptr<T_OptAlarmCentres, OptAlarmCentresDeleter> m_pOptAlarmCentres;  // the document's, made at login

protected:

    // ---- main-menu analysis actions, market and indicator menus (MainFrmMenuActions.cpp) ----
public:
    // An entry of the market menus (QuoteMenu.xml): a market group (2100-2199: its page and
    // tab) or a market, block or report kind shown in a page's quote list (2200-2298,
    // 2850-2870, 2900-2920, 2950-2970).
    struct T_QuoteMenuItem {
        int m_iMarketType = 0;  // 1 market, 2 block, 3 report kind
        int m_iMarketId = -1;
        CString m_StrSimpleName;
        CString m_StrTraditionalName;
        int m_iPic = 7;
        CString m_StrCfmName;    // the page
        CString m_StrVirtualId;  // the tab
        int m_iReserved = 0;
        UINT m_uCommandId = 0;   // given by the menu builder
    };
    // An indicator shortcut of the function menu (2551-2599).
    struct T_IndexShortcut {
        CString m_StrName;  // display name; the indicator's name for K-line entries
        CString m_StrCode;
        int m_iKind = 0;    // kShortcutKindKLineIndex: a K-line indicator
    };
    enum { kShortcutKindKLineIndex = 5 };
    // A pending alarm of the market radar calculation.
    struct T_MarketRadarAlarm {
        int m_iSoundKind = 0;  // 1 beep, 2 sound file, others none
        CString m_StrSoundFile;
        bool m_bShowList = false;  // the radar list is asked for
    };
    struct MenuActionCmd {
        enum : UINT {
            MarketGroupFirst = 2100, MarketGroupLast = 2199,
            MarketCNFirst = 2200, MarketCNLast = 2298,
            MarketHKFirst = 2850, MarketHKLast = 2870,
            MarketFuturesFirst = 2900, MarketFuturesLast = 2920,
            MarketGlobalFirst = 2950, MarketGlobalLast = 2970,
            IndexShortcutFirst = 2551, IndexShortcutLast = 2599,
            SpecialIndexFirst = 35107, SpecialIndexLast = 35124,
            SpecialSelectFirst = 35125, SpecialSelectLast = 35140,
            Arbitrage = 2302, ArbitrageSetting = 46079, ArbitrageMenu = 46894,
            MarketRadarList = 46021, MarketRadarAlarm = 46022,
            AutoPagePeriod = 46023, AutoPage = 46028,
            AddToUserBlock = 46026, RemoveFromUserBlock = 46027,
            KLineChouMa = 2336, KLineCapitalFlow = 2337,
            BrokerNames = 63046, CopyIoView = 63077, PasteIoView = 63078,
            ViewAddToUserBlock = 35149, ViewRemoveFromUserBlock = 35148,
            ArbitrageView = 33399, TrendView = 33351, KLineView = 33352,
        };
    };
    // The market-menu entry of a command; false when none.
    bool FindMarketMenuItemById(UINT nId, T_QuoteMenuItem& Item) const;  // 2100-2199
    bool GetMarketMenuItemCN(UINT nId, T_QuoteMenuItem& Item) const;     // 2200-2298
    bool GetMarketMenuItem(UINT nId, T_QuoteMenuItem& Item) const;       // 2850-2870, 2900-2920, 2950-2970
    // The arbitrage dialog: edits the active view's arbitrage, else defines a new one.
    void OnMainMenuArbitrage();
    // Switches the active page's lockGroupId flag (the main tool bar calls it).
    void ToggleLockGroupId();
    // 63077 / 63078: remembers the active view's type and layout text; creates a view from
    // them in the active view's (or host view's) manager.
    void CopyIoView();
    void PasteIoView();
    // The active view's merchandise (a container's: its shown page's view's); without one
    // "600000" of market 1 (null when unknown).
    virtual CMerch* GetCurrentMerch() const;

    // ---- the menu model of the title bar's drop-downs (MainFrmMarketMenus.cpp) ----
    // One entry of a drop-down: its command, captions in both scripts, a third text of the
    // function menus, whether it opens a nested list, its image of three stacked states.
    struct T_MenuItem {
        int m_iCommandId = 0;
        CString m_StrText;
        CString m_StrText2;
        CString m_StrText3;
        bool m_bHasSubMenu = false;
        Gdiplus::Image* m_pImage = nullptr;  // the frame's, not owned
    };
    // The menu keys: 1 the market groups, 2 Hong Kong, 3 domestic futures, 4 global indexes,
    // 30 on the entries of each market group that has entries.
    enum { kMenuMarket = 1, kMenuHongKong = 2, kMenuFutures = 3, kMenuGlobalIndex = 4, kMenuMarketGroupFirst = 30 };
    // The function menus built in code: 5 tools, 7 news, 9 settings, 10 help, 12 the branded
    // indicator categories, 13 rankings; their nested lists take the keys from 51 to 69.
    enum { kMenuFunctions = 5, kMenuNews = 7, kMenuSettings = 9, kMenuHelp = 10, kMenuIndicators = 12, kMenuRankings = 13 };
    // Empties the menu model and builds the market menus, then the functions menu (the flag
    // is not read).
    void BuildMainMenu(int iFlag);
    // Key 1 and the keys from 30: one entry per quote-menu group (2100 + its position), its
    // entries under the next key from 30 (2200 on, counted across the groups).
    void BuildMarketMenu();
    // "港股" (key 2, from 2850), "期货" (key 3, from 2900), "全球指数" (key 4, from 2950): the
    // entries of that quote-menu group; nothing for another name or a missing group.
    void BuildMarketSubMenu(const CString& StrMarket);
    static void PushMenuItem(std::vector<T_MenuItem>& aItems, int iCommandId, const CString& StrText,
                             const CString& StrText2, bool bHasSubMenu, Gdiplus::Image* pImage,
                             const CString& StrText3 = CString());
    // The connection entry (2506) of the settings menu: "断开连线" while connected, "重新连线"
    // while not, in the script asked (the same command disconnects or reconnects).
    static CString GetConnectionItemCaption(bool bConnected, bool bSimplified);
    // The one colour entry (2052-2055) checked for a skin type and the red-rising flag.
    static int GetCheckedColorItem(int iSkinType, bool bRedRising);
    // Whether a settings entry of the drop-downs shows checked now (each pair exclusive).
    bool IsMenuItemChecked(int iCommandId) const;
    // The entries of a menu key; null when it has none.
    const std::vector<T_MenuItem>* GetMenuItems(int iKey) const;
    const std::map<int, std::vector<T_MenuItem>>& GetMenuMap() const { return m_mapMenus; }
    std::map<int, std::vector<T_MenuItem>> m_mapMenus;
    // A nested drop-down of the entries of menu key iKey that have a picture, at x and y + 10
    // (screen), its bottom kept inside the frame; kept for reuse. Null without entries.
    CDlgPullDown* BuildSubMenuDropDown(const T_MenuItem& Item, int iKey, int x, int y);
    // The nested drop-down first built for that caption, moved to x and y + 10; null when none.
    CDlgPullDown* FindSubMenuDropDown(const CString& StrCaption, int x, int y);
    // The menu key of the nested list the entry of that command opens: a market group with
    // entries its key from 30 (counting only the groups with entries before it), a function or
    // settings entry its fixed key; 0 when it opens none.
    int GetSubMenuKey(int iCommandId) const;
    // Whether a drop-down entry is enabled: false for the entries whose dialog has not joined.
    virtual bool IsMenuEntryAvailable(int iCommandId) const;
    // The menu model and the drop-downs' buttons point at the menu pictures: when these are
    // replaced (a skin change) the drop-down is closed, the model built again and the nested
    // lists made before restyled (ApplySkinToSubMenus), so nothing draws a picture that is gone.
    void RestyleMenuDropDowns();
    // The drop-down closed as the focus left it: a click on its own tab did that, and that
    // click's command then leaves it closed (a second click on a tab closes its menu).
    afx_msg LRESULT OnMenuDropDownClosed(WPARAM wParam, LPARAM lParam);
    // A click on a disabled drop-down entry (its command in wParam): says why, once.
    afx_msg LRESULT OnMenuDisabledEntryClicked(WPARAM wParam, LPARAM lParam);
    UINT m_nShownMenuTab = 0;   // the tab whose drop-down is shown
    UINT m_nClosedMenuTab = 0;  // the tab whose drop-down the focus closed last, and when
    DWORD m_dwMenuClosedTick = 0;
    // The open drop-down of the title bar's menus; null before the first one opened.
    CDlgPullDown* GetMenuDropDown() const { return m_pDlgPullDown; }
    const std::vector<CDlgPullDown*>& GetSubMenuDropDowns() const { return m_aSubMenuDropDowns; }

    // What the menu builder fills: market groups, stock-selection markets, other markets,
    // and the indicator shortcuts by command id.
    std::vector<T_QuoteMenuItem> m_aMarketMenuGroups;
    std::vector<T_QuoteMenuItem> m_aMarketMenuItemsCN;
    std::vector<T_QuoteMenuItem> m_aMarketMenuItems;
    std::map<UINT, T_IndexShortcut> m_mapIndexShortcuts;
    int m_iCopiedIoViewType = -1;  // view-type command id of the copied view
    CString m_StrCopiedIoViewXml;

protected:
    afx_msg void OnMarketGroupMenu(UINT nID);
    afx_msg void OnMarketCNMenu(UINT nID);
    afx_msg void OnMarketOtherMenu(UINT nID);
    afx_msg void OnIndexShortcutMenu(UINT nID);
    afx_msg void OnSpecialMenuCaption(UINT nID);
    afx_msg void OnUpdateSpecialMenuCaption(CCmdUI* pCmdUI);
    afx_msg void OnAutoPagePeriodCmd();
    afx_msg void OnAutoPageCmd();
    afx_msg void OnUpdateAutoPage(CCmdUI* pCmdUI);
    afx_msg void OnMarketRadarAlarmCmd();
    afx_msg void OnKLineWithPanelCmd(UINT nID);
    afx_msg void OnBrokerNamesCmd();
    afx_msg void OnUserBlockCmd(UINT nID);

    // The merchandise "600000.SS" (code, then the exchange suffix) in the merchandise manager.
    CMerch* FindDefaultShanghaiMerch() const;

    // The function menus (tools, rankings, news, branded indicators, settings, help and their
    // nested lists) into the menu model; the second is the form with micro trade.
    virtual void BuildFunctionMenu();
    virtual void BuildFunctionMenuHK();
    // A named page (the market menus' entries); in the quote page, the container tab named.
    virtual bool ShowPageTab(const CString& StrPage, const CString& StrTab);
    // The named page when one is given, then the market or block iId in its quote list.
    virtual bool ShowReportInPage(const CString& StrPage, const CString& StrTab, int iKind, int iId);
    // Whether the K-line page is the active page and its K-line view shows the indicator for
    // its merchandise: iKindFilter above 0 asks for an index, below 0 for anything else.
    virtual bool IsIndexInActiveKLine(const CString& StrName, int iKindFilter = 0) const;
    // ShowIoViewWithMerch with the active view's merchandise, not brought to front: whether a
    // page came back.
    virtual bool TryShowIoViewWithMerch(int iViewType);
    // FindIoView near the active view (none without one), else with bCreate a new view of the
    // type in the active view's manager (CreateIoViewByType, activated).
    virtual CIoViewBase* ShowOrCreateIoView(int iViewType, bool bCreate, bool bSameGroup = true,
                                            bool bVisibleOnly = false, bool bSameFrame = true,
                                            bool bOtherManager = false, bool bDerived = false);
    // The K-line and chart views' indicator operations (CIoViewKLine, CIoViewChart).
    virtual void ShowStelmarIndex(CIoViewKLine* pView);
    virtual void ShowFalcorIndex(CIoViewKLine* pView);
    virtual void AddShowIndex(CIoViewBase* pChart, const CString& StrName, int a, int b, int c);
    virtual void ReplaceIndex(CIoViewKLine* pView, const CString& StrName, const CString& StrReplaced);
    // The flags of the named formula (GetFomular); false when there is no such formula.
    virtual bool GetFomularFlags(const CString& StrName, DWORD& dwFlags) const;
    virtual void BringIoViewToFront(CIoViewBase* pView);
    virtual void ToggleOptionAlarmDialog();      // CStatusBarEx's option alarm dialog
    virtual void ToggleOptionMonitorDialog();    // CStatusBarEx's option monitor dialog
    // The stock-selection types (GetSelectStockTypeByCmd, CStockSelectManager).
    virtual bool GetSelectStockTypeByCmd(UINT nID, DWORD& dwBits) const;
    virtual DWORD GetStockSelectTypes() const;
    virtual void SetStockSelectTypes(DWORD dwTypes, int iKind);
    // The arbitrage of a CIoViewTrendArbitrage / CIoViewKLineArbitrage when all its legs are set.
    virtual CArbitrage* GetChartArbitrage(CIoViewBase* pView);
    // CDlgArbitrage run modally (bNew: define a new arbitrage); its result.
    virtual INT_PTR RunArbitrageDlg(BOOL bNew, CArbitrage* pArbitrage);
    // CDlgInputShowName::DoInput: true on IDOK with the text in StrValue.
    virtual bool RunInputShowNameDlg(CString& StrValue, const CString& StrPrompt, const CString& StrTitle);
    // CDlgName under the title: true on IDOK with the (non-empty) name typed.
    virtual bool RunNameDlg(CString& StrName, const CString& StrTitle);
    // The next pending alarm of CMarketRadarCalc; false when none.
    virtual bool TakeMarketRadarAlarm(T_MarketRadarAlarm& Alarm);
    virtual void PlayAlarmBeep();
    virtual void PlayAlarmSound(const CString& StrFile);
    // Whether the caption tab bar has a tab with that caption.
    virtual bool HasCaptionTab(const CString& StrCaption) const;
    // CMPIChildFrame::ActivateIoViewTabByRuntimeClass with the class of that name.
    virtual void ActivateIoViewTabByRuntimeClass(CMPIChildFrame* pPage, LPCTSTR lpszClassName);
    // A view made from an IoView element (a pasted view) in pManager, else in the active
    // view's manager, the last active view's or the first default view's: a view of that class
    // there is replaced. iActivate makes it the current tab; unless iKeepColors it takes the
    // active view's colours. Null when none was made.
    virtual CIoViewBase* CreateIoViewFromXml(int iType, int iActivate, CIoViewManager* pManager,
                                             TiXmlElement* pElement, int iKeepColors);
    // Where a new view of iType goes (a page made first when the frame has none): its class
    // entry, pManager filled in when null; null without a session, a live manager or a class
    // (the last with a toast).
    const T_IoViewObject* NewViewTarget(int iType, CIoViewManager*& pManager, bool bDirectParent);

protected:

    // ---- service messages and callbacks (MainFrmServices.cpp) ----
public:
    // Private messages through which views, pages, the browser host and workers ask the frame
    // for shared services or hand it news; payloads the frame frees are named.
    struct ServiceMsg {
        enum : UINT {
            ShowWindow = 0x510,       // wParam: HWND, shown when hidden; 1
            NewsText = 0x620,         // wParam: CString* (freed) to the center manager
            NewsRequestId = 0x621,
            NewsContent = 0x622,      // wParam: T_NewsInfo* (the sender's)
            NewsTitles = 0x623,       // wParam: request id, lParam: news-title record (the sender's)
            FindPlexarView = 0x702,   // wParam: HWND, lParam: CPlexarView* or 0; the view or 0
            AskTabName = 0x703,       // wParam: const wchar_t*; a new wchar_t[255] the caller delete[]s
            FaceColor = 0x710,        // colour 15 of the colours in use
            SysColor = 0x711,         // wParam: colour index
            SysFont = 0x712,          // wParam: font index; CFont*
            Reserved = 0x713,         // 128
            VolBuySellColor = 0x903,
            KLineStyle = 0x905,
            CenterManager = 0x909,    // CAbsCenterManager*
            PushMessage = 0xBBF,
            BrowserKey = 0xBC5,       // wParam: MSG*; 1 consumed
            UserBlockMerchs = 0xBD0,  // lParam: CArray<CMerch*, CMerch*>* appended to
            KLineMerch = 0xBD1,       // wParam: int* market, lParam: CString* code; 1 remembered
            PortalIgnored1 = 0x1399,
            PortalIgnored2 = 0x139A,
            PortalResult = 0x139B,    // wParam: kind, lParam: CString* (freed)
            PushJson = 0xBD6,         // wParam: std::string* (freed), a text the message centre pushed
        };
    };
    enum { kTabNameBufferChars = 255 };
    enum { kPushPopupWidth = 300, kPushPopupHeight = 200, kPushPopupMargin = 10 };

    // True when hWnd is hTarget or one of hWnd's ancestors (GetParent) is; false for a null hWnd.
    static BOOL IsWindowOrChildOf(HWND hTarget, HWND hWnd);
    // The message-centre client's callbacks: the connection callback reads the global frame
    // pointer; the data callback posts the text to the frame's window.
    static void OnHttpConnCallback(int iNotice);
    static void OnHttpDataCallback(const std::string& strJson);
    void RegisterHttpClientCallbacks();
    void UnregisterHttpClientCallbacks();
    // Where the pushed-message pop-up goes: bottom-right of the work area (10 pixels in) when
    // the frame is minimised, else of the frame's window rectangle; then up and left by the
    // vertical frame border.
    static CRect CalcPushPopupRect(bool bMinimized, const CRect& rcWorkArea, const CRect& rcFrame, int iFrameY);
    // Places the pop-up for the message and shows it there.
    void CalcPopupRect(T_PushMessage& Msg);
    // A change of the message-centre connection; nothing to do.
    virtual void OnHttpConnNotice(int iNotice) { (void)iNotice; }
    // A JSON text the message centre pushed (keys "fc" and "data"), on the UI thread (the
    // client's callback posts it here): a shown kind-6 message pops up, a future-index alarm
    // goes to the alarm centre, the rest is dropped.
    virtual void OnServerPushJson(const std::string& strJson);
    // Whether a visible text-news view is among the frame's views (CIoViewTextNews).
    virtual bool IsTextNewsViewVisible() const;

protected:
    afx_msg LRESULT OnSvcShowWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcNewsText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcNewsRequestId(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcNewsContent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcNewsTitles(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcFindPlexarView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcAskTabName(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcFaceColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcSysColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcSysFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcReserved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcVolBuySellColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcKLineStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcCenterManager(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcPushMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcBrowserKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcUserBlockMerchs(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcKLineMerch(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcIgnored(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSvcPortalResult(WPARAM wParam, LPARAM lParam);

    // The tab-name dialog opened with StrName; IDOK with the typed name in StrName. The
    // advertisement window shows a picture and takes no news, and no window shows the
    // authentication client's pushed message: these answer "none" or do nothing.
    virtual INT_PTR RunTabNameDlg(CString& StrName);
    // The same dialog over any parent (the pages' tab strips rename through it).
    static INT_PTR RunTabNameDlgOver(CWnd* pParent, CString& StrName);
    virtual void AdvertiseNewsContent(const T_NewsInfo& News) { (void)News; }  // CDlgAdvertise, when open
    virtual void AdvertiseNewsTitles(LPARAM lRecord) { (void)lRecord; }        // CDlgAdvertise, when open
    // The authentication client's latest pushed message (title, content, third text).
    virtual bool GetLatestPushMessage(CString& StrTitle, CString& StrContent, CString& StrText3)
    {
        (void)StrTitle, (void)StrContent, (void)StrText3;
        return false;
    }
    virtual void ShowPushMessagePopup(const T_PushMessage& Msg, const CRect& rcPopup);  // CDlgPushMessage
    afx_msg LRESULT OnSvcPushJson(WPARAM wParam, LPARAM lParam);

    // ---- frame actions, pushed messages, micro-trade docking (MainFrmActions.cpp) ----
public:
    // A configured web page's size and title (the window-size entry of that name, else the
    // defaults); width or height 0 means the default browser.
    struct T_WebPageSize {
        CString m_StrTitle;
        int m_iWidth = 0;
        int m_iHeight = 0;
        bool m_bConfigured = false;
    };
    static T_WebPageSize FindWebPageSize(const CString& StrId, int iWidth, int iHeight, const CString& StrTitle);
    // The address in the frame's web dialog at that size, or in the default browser (http and
    // https only); false when nothing was shown.
    bool ShowWebPage(const CString& StrUrl, const T_WebPageSize& Size);
    CString BuildCompleteProfileUrl() const;
    // The quantitative strategy of a code in the page "量化策略".
    void OpenQuantStrategyPage(const CString& StrCode);
    // The stored trade program ("TBWnd"/"trade"): true with the path when one was read; else
    // (or with bForceSetting) the trade-program settings run and the answer is false.
    bool FindTradeProgramPath(CString& StrPath, bool bForceSetting);
    // Stores the path; null clears it. False when it could not be written.
    bool SaveTradeProgramPath(const CString* pStrPath);
    // The pushed message's kind ("fc", 0 unless all digits) and information type; 0 for a
    // text that is no JSON object.
    static int GetPushMessageKind(const std::string& strJson, int* piInfoType);
    // Whether a kind-6 message of that information type is shown under the user's settings.
    static bool IsPushTypeShown(int iInfoType);
    // The alarm record a type-600 message carries in its extra data; false when it does not read.
    static bool DecodeFutureAlarm(const std::string& strExData, T_FutureAlarmRecord& Record);
    // Places the pop-up at the bottom right of the frame (of the screen when the frame is
    // minimised) and shows the message in it.
    void ShowPushPopup(const T_PushMessage& Msg);
    // The frame's pushed-message pop-up, made (hidden) when missing; null when it cannot be.
    CDlgPushMessage* EnsurePushMessagePopup();
    // The open welcome dialog, null when none.
    CWnd* GetWelcomeDlg() const;
    // The micro-trade engine's object (the document's), null when the engine does not run.
    virtual iMicroTradeNotify* GetMicroTrade() const;
    // The created sub-menu (in creation order) whose owner caption in that script is the
    // caption; null when none.
    CDlgPullDown* FindSubMenuByOwner(const CString& StrCaption, bool bSimplified) const;
    // The button of that id in the list; a shared empty button when there is none.
    static CNCButton& FindSubMenuButton(std::vector<CNCButton>& aButtons, int iId);
    // The fixed sub-menus already created take the skin's pictures and text colours.
    void ApplySkinToSubMenus(bool bSimplified);
    // The check marks of a settings sub-menu shown again under its item's caption.
    void UpdateSettingsMenuChecks(const CString& StrCaption);

    // ---- iMicroTradeComm ----
    void NotifyMicroTradeObject() override;
    void EnableMicroTradeDocking(DWORD dwDockStyle) override;
    void AddMicroTradeWnd(CWnd* pWnd) override;
    void RemoveMicroTradeWnd(CWnd* pWnd) override;
    void ShowMicroTradeWnd(CWnd* pWnd) override;
    BOOL HasMicroTradeWnd(CWnd* pWnd) override;
    void ToggleMicroTradeDock() override;
    void ShowMicroTradeMerchTrend(const CMerchKey* pKey) override;

protected:
    // The trade-program settings dialog, modal; its result.
    virtual INT_PTR RunTradeSettingDlg();
    // A future-index alarm for the alarm centre made at login (MainFrmFutureAlarm.cpp).
    virtual void PassFutureAlarmRecord(const T_FutureAlarmRecord& Record);
    struct RegisterDlgDeleter {
        void operator()(CDlgWeb* p) const;
    };
    std::unique_ptr<CDlgWeb, RegisterDlgDeleter> m_pDlgRegister;  // the registration page
public:
    CDlgWeb* GetRegisterDlg() const { return m_pDlgRegister.get(); }
protected:
    struct ShowDetailInfoDeleter {
        void operator()(CDlgShowDetailInfo* p) const;
    };
    std::unique_ptr<CDlgShowDetailInfo, ShowDetailInfoDeleter> m_pDlgShowDetailInfo;
    struct NewsDetailDeleter {
        void operator()(CDlgJPNews* p) const;
    };
    std::unique_ptr<CDlgJPNews, NewsDetailDeleter> m_pDlgNewsDetail;
    HWND m_hDlgWelcome = nullptr;  // the dialog deletes itself

public:
    // ---- the advertisement pop-up over the charts (MainFrmActions.cpp) ----
    // Creates the pop-up, hidden, once, when the configuration names a chart advertisement
    // (Advertise's KLineAdveriseUrl); the pop-up, or null. No start-up step calls it.
    CDlgAdvertise* CreateAdvertiseDlg();
    CDlgAdvertise* GetAdvertiseDlg() const { return m_pDlgAdvertise.get(); }
    // What the chart views tell the pop-up; each does nothing while the frame holds none.
    void SetAdvertiseChart(CIoViewChart* pChart);
    // Shown (normally) when the pop-up reports itself ready.
    void ShowAdvertiseDlg();
    // Moved to an empty rectangle and hidden.
    void HideAdvertiseDlg();
    void SetAdvertiseFont(const LOGFONT* pFont);
    // Its timer 101 (2000 ms).
    void StartAdvertiseTimer();

private:
    struct ImDialogDeleter {
        void operator()(CDlgIm* p) const;
    };
    std::unique_ptr<CDlgIm, ImDialogDeleter> m_pDlgIm;
    struct AdvertiseDeleter {
        void operator()(CDlgAdvertise* p) const;
    };
    std::unique_ptr<CDlgAdvertise, AdvertiseDeleter> m_pDlgAdvertise;

protected:

    DECLARE_MESSAGE_MAP()
};

// The live main frame, set by its constructor and cleared by its destructor.
extern CMainFrame* g_pMainFrame;
// Set at program start; the first logged-in start-up runs the login completion itself
// and shows the advertisements, then clears it.
extern bool g_bFirstLoggedInStart;
