// The base of every quote and chart view that a view manager holds as a tab.
// For now it carries what a page pane asks of its views: activation, the merchandise,
// drag areas, refresh and the layout text; the concrete views override these.
#pragma once

#include "afx.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/IoViewBase.h"
#include "quotemodel/MerchKey.h"
#include "quotemodel/QuoteTypes.h"

#include <vector>

class CAbsCenterManager;
class CMerch;
class CIoViewManager;
class CMenu;
class CNewMenu;
class CGmtTime;
class CWeightData;
class TiXmlElement;
struct T_Block;

class CIoViewBase : public CWnd, public IIoViewBase {
    DECLARE_DYNAMIC(CIoViewBase)
public:
    CIoViewBase();
    ~CIoViewBase() override = default;

    // The manager holding this view (set by the manager when the view is added).
    CIoViewManager* GetIoViewManager() const { return m_pIoViewManager; }
    void SetIoViewManager(CIoViewManager* pManager) { m_pIoViewManager = pManager; }

    // Activation by the manager.
    virtual void OnIoViewActive() { m_bActive = TRUE; }
    virtual void OnIoViewDeactive() { m_bActive = FALSE; }
    BOOL IsActive() override { return m_bActive; }

    // The merchandise shown (null when none).
    CMerch* GetMerchXml() override { return m_pMerchXml; }
    // The merchandise the view's commands act on: by default its own, when it has one.
    virtual void GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs)
    {
        aMerchs.RemoveAll();
        if (CMerch* pMerch = GetMerchXml())
            aMerchs.Add(pMerch);
    }
    // The center manager the view asks for its data; null before it has one.
    CAbsCenterManager* GetCenterManager() const { return m_pAbsCenterManager; }
    virtual void OnVDataMerchChanged(CMerch* pMerch) { m_pMerchXml = pMerch; }
    virtual void OnVDataForceUpdate() {}

    // Whether a merchandise may be dragged from the point (client coordinates), and which.
    virtual BOOL BeValidDragArea(const CPoint& pt);
    virtual CMerch* GetDragMerch() { return m_pMerchXml; }
    // Views of types that allow dragging their merchandise to another pane.
    virtual BOOL IsDragEnabled() const { return FALSE; }

    virtual void SetBiSplitTrackDelFlag(DWORD dwFlag) { m_dwSplitTrackDelFlag = dwFlag; }
    DWORD GetBiSplitTrackDelFlag() const { return m_dwSplitTrackDelFlag; }

    // Gives the child frame its title; nothing for a view without one.
    virtual void SetChildFrameTitle() {}
    // Refreshes what the view shows (after a pane's edge drag, for example).
    virtual void RefreshView() { if (m_hWnd) Invalidate(); }

    // The view's layout element; the concrete views write their own settings.
    virtual CString ToXml();
    // The XML name of the view's type.
    virtual CString GetXmlName() const { return L"IoView"; }
    // Called once after the view was created from a pasted layout element.
    virtual void AdditionalAfterPaste() {}

    // Fills the insert-content menu with the view types that can be inserted (the
    // commands go to the main frame). Returns how many items were added.
    static int AppendIoViewsMenu(CMenu* pMenu, DWORD dwLocked);

protected:
    // Until a view draws itself: its background colour.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CIoViewManager* m_pIoViewManager = nullptr;
    CAbsCenterManager* m_pAbsCenterManager = nullptr;
    CMerch* m_pMerchXml = nullptr;
    BOOL m_bActive = FALSE;
    DWORD m_dwSplitTrackDelFlag = 0;

    // ---- what the view manager keeps of its views ----
public:
    // Tab captions in simplified and traditional characters (TABNAME, TABTRADNAME).
    CString m_StrTabName;
    CString m_StrTabTradName;
    // Set while the manager shows the view as its tab.
    BOOL m_bShowFlag = TRUE;
    void SetCenterManager(CAbsCenterManager* pCenter) { m_pAbsCenterManager = pCenter; }
    // Reads the view's own settings from its layout element; false when it cannot.
    virtual bool FromXml(TiXmlElement* pElement);
    // The element of a new view of this kind: its type, no merchandise.
    virtual CString GetDefaultXML();
    // The view's identifier in its manager's title bar (unique in the process).
    int GetTabId() const { return m_iTabId; }
    // Activation rank in the manager: 0 the view brought forward last.
    int GetIndexPreNext() const { return m_iIndexPreNext; }
    // Kept only for 0 <= index < the manager's view count.
    void SetIndexPreNext(int iIndex);
    void SetHasIgnoreLastViewDataReqFlag(bool bIgnored) { m_bHasIgnoreLastViewDataReq = bIgnored ? TRUE : FALSE; }
    BOOL GetHasIgnoreLastViewDataReqFlag() const { return m_bHasIgnoreLastViewDataReq; }
    // Stops the view's request timer and, with bRestart, starts it again.
    void SetKillerTimer(bool bRestart);
    virtual void OnIoViewTabShow() {}
    virtual void OnIoViewTabHide() {}
    virtual void OnIoViewGroupIdChange(int iGroupId) { (void)iGroupId; }
    virtual int IsIoViewContainer() { return 0; }
    // 0 a single-merchandise view, 1 a merchandise list, 2 the block report.
    virtual int GetIoViewType() { return 0; }
    // The group id of the manager holding the view (0 when its window is gone or none).
    int GetIoViewGroupId() const;
    enum { kRequestTimerId = 4625, kRequestTimerPeriod = 100 };

protected:
    int m_iTabId = 0;
    int m_iIndexPreNext = -1;
    BOOL m_bHasIgnoreLastViewDataReq = FALSE;

    // ---- what the view containers use of every view ----
public:
    void SetRelativeID(const CString& StrId) { m_StrRelativeId = StrId; }
    const CString& GetRelativeID() const { return m_StrRelativeId; }
    // Asks for the data the view shows (views that show data override it).
    virtual void RequestViewData() {}
    // A container laid the view out in the cell it shows.
    virtual int OnContainer_ShowLayout(BOOL bShow) { (void)bShow; return 0; }
    // Stops and restarts the painting of the view and its child windows.
    virtual void LockRedraw();
    virtual void UnLockRedraw();
    BOOL IsLockRedraw() const { return m_bLockRedraw; }

protected:
    CString m_StrRelativeId;
    BOOL m_bLockRedraw = FALSE;
    std::vector<HWND> m_aRedrawStopped;  // the windows LockRedraw stopped, to start again

    // ---- context menus and commands; merchandise, trade-time and keyboard operations ----
    // (IoViewBaseMenu.cpp, IoViewBaseOps.cpp)
public:
    // Context menus. Every builder does nothing for a null menu.
    // The "插入内容" pop-up: the quote list (column schemes, or the frame's block menu when
    // dwBlockMenu) and the view types that can be inserted.
    static void AppendIoViewsMenu(CNewMenu* pMenu, DWORD dwBlockMenu);
    // The standard menu of a view with a merchandise.
    void AppendStdMenu(CNewMenu* pMenu, DWORD dwFlag = 0);
    // Head and tail of the list views' menus. The head returns the user-only-page test's
    // result when copy and paste stay, else how many items it removed.
    int AppendCommonHeadMenu(CNewMenu* pMenu, bool bFullScreen, DWORD dwFlag = 0);
    void AppendCommonTailMenu(CNewMenu* pMenu, DWORD dwFlag = 0);
    // The layout part of a report view's menu.
    void AppendStdReportPartMenu(CNewMenu* pMenu, DWORD dwFlag = 0, DWORD dwFlag2 = 0);
    // The "视图分组" pop-up with the manager's group checked; only for a view in a manager.
    void AppendIoViewGroupMenu(CNewMenu* pMenu);
    // Builds the standard menu (menu resource 417) and tracks it at the cursor.
    virtual void DoShowStdPopupMenu();
    // Enables and checks the view's own items (user blocks, marks).
    virtual void OnUpdateIoViewMenu(CCmdUI* pCmdUI);

    // Merchandise.
    // The report type of the merchandise's market; 4 for null.
    static E_ReportType GetMerchKind(const CMerch* pMerch);
    static bool IsStockReportType(E_ReportType eType) { return eType == ERTStockCn || eType == ERTStockHk; }
    static bool IsStock(CMerch* pMerch) { return IsStockReportType(GetMerchKind(pMerch)); }
    static bool IsHKStock(CMerch*) { return false; }
    // The index of the merchandise's board, through the document's center manager.
    static CMerch* GetMerchAccordExpMerch(CMerch* pMerch);
    // The four board indexes that exist: 000001, 399001, 399102, 399101.
    static void GetSpecialAccordExpMerch(CArray<CMerch*, CMerch*>& aMerchs);
    // The market's most recent trading day is not today, or closed a minute ago or more.
    static BOOL BePassedCloseTime(CMerch* pMerch);
    // The merchandise's local rights-adjustment file (at most 102400 bytes), parsed into
    // aWeights; uiCrc the CRC-32 of the bytes read. 1 when read and parsed.
    static BOOL ReadWeightDataFromLocalFile(CMerch* pMerch, CArray<CWeightData, const CWeightData&>& aWeights,
                                            UINT& uiCrc);
    CMerch* FindAccordExpMerch(CMerch* pMerch);
    CMerch* ConvertMerchKeyToMerch(int iMarketId, const CString& StrCode);
    // Appends the merchandise of each key (null for one not found unless dwSkip); the number found.
    int ConvertMerchKeysToMerchs(const CArray<CMerchKey, const CMerchKey&>& aKeys,
                                 CArray<CMerch*, CMerch*>& aMerchs, DWORD dwSkip);
    virtual CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev);

    // Trade times.
    BOOL GetNowServerTime(CGmtTime& Time);
    BOOL IsNowInTradeTimes(const CArray<CMerch*, CMerch*>& aMerchs, DWORD dwCheckDay);
    BOOL IsNowInTradeTimes(CMerch* pMerch, DWORD dwCheckDay);

    // Rights adjustment (0 forward, 1 backward, 2 none).
    E_WeightType GetWeightType() const { return m_eWeightType; }
    virtual void SetWeightType(E_WeightType eType);

    // Keyboard.
    // Opens the keyboard spirit at the rectangle's top-left corner (client coordinates) for
    // this view. Returns 1.
    virtual int DisplayKeyboardDlg(const CRect& rc);
    // Makes the view the keyboard spirit's target of that kind, or gives the target back to
    // the frame when the view holds it.
    void RegisterHotKeyTarget(DWORD dwOn, E_HotKeyType eKind);
    int DealEscKey(DWORD dwChartFirst);
    int DealEscKeyReturnToReport();
    // The split lock of the view's page; 1 outside a page frame.
    BOOL IsLockedSplit();
    void NotifyActiveState(BOOL* pActive) { (void)pActive; }
    void NotifyMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch)
    {
        (void)iMarketId, (void)StrCode, (void)pMerch;
    }
    void SyncMerchToSingleReportEx(CMerch* pMerch) { (void)pMerch; }

protected:
    // Fills menu with resource 417's first pop-up made ready for this view; null when the
    // resource cannot be loaded.
    CNewMenu* BuildStdPopupMenu(CNewMenu& menu);
    // The page frame's removals (split lock, copy and paste) on a menu of this view.
    void RemoveLockedMenuItems(CNewMenu* pMenu);

    afx_msg void OnAddToUserBlockN(UINT nID);
    afx_msg void OnUserBlockCommand(UINT nID);
    afx_msg void OnMarkCommand(UINT nID);
    afx_msg void OnFundsHoldingCommand();
    afx_msg void OnMerchAlarmCommand();

    // Dialogs of the block and mark subsystem; until they exist each answers "cancelled".
    // The user block to add the merchandise to; false when cancelled.
    virtual bool SelectUserBlock(T_Block& Block) { (void)Block; return false; }
    // The user blocks to remove the merchandise from (names); false when cancelled.
    virtual bool SelectUserBlocksToRemove(CMerch* pMerch, CStringArray& aNames) { (void)pMerch, (void)aNames; return false; }
    // The text-mark editor for the merchandise.
    virtual void RunMarkTextDialog(CMerch* pMerch) { (void)pMerch; }

    E_WeightType m_eWeightType = EWTNone;
};
