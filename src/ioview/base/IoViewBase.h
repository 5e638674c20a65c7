// The base of every view: a control window inside a view manager or container that is at
// the same time the center manager's data listener, the control kit's face provider and a
// receiver of language and skin notices. Derived views supply their merchandise change,
// their XML element and the child frame's title; everything else has a default here.
//
// The class is spread over files by concern: IoViewBase.cpp (window, keys, activation),
// IoViewBaseData.cpp (requests and listener defaults), IoViewBaseFace.cpp (colours, fonts,
// marks), IoViewBaseXml.cpp (the shared XML names, per-skin overrides, relation ids),
// IoViewBaseMenu.cpp (context menus and their commands) and IoViewBaseOps.cpp (merchandise,
// trade times, rights and keyboard).
#pragma once

#include "afx.h"
#include "centerhub/IoViewListner.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/ControlBase.h"
#include "ctrlpack/IoViewBase.h"
#include "quotemodel/MerchKey.h"
#include "quotemodel/QuoteTypes.h"
#include "quotemodel/UiNotify.h"

#include <map>
#include <memory>
#include <vector>

class CAbsCenterManager;
class CMerch;
class CIoViewManager;
class CMenu;
class CNewMenu;
class CGmtTime;
class CWeightData;
class CFormularContent;
class CCmdUI;
class CMmiCommBase;
class CMmiQuotePluginBase;
class CKeyRepeatFilter;
class TiXmlElement;
struct T_Block;
struct _GV_DRAWMARK_ITEM;

// A colour the view keeps apart from the face scheme: its key name and value.
struct T_SysColorSave {
    CString m_StrKeyName;
    COLORREF m_clrColor = 0;
};

// A font the view keeps apart from the face scheme: its index (0..3) and LOGFONT.
struct T_SysFontSave {
    int m_iFontIndex = 0;
    LOGFONT m_lf{};
};

class CIoViewBase : public CControlBase, public CIoViewListner, public IIoViewBase, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CIoViewBase)
public:
    // What kind of view it is for merchandise stepping and the keyboard.
    enum E_IoViewType {
        EIVTSingleMerch = 0,  // a view of one merchandise
        EIVTMerchList = 1,    // a list of merchandise
        EIVTBlockReport = 2,  // the block report
    };

    enum : UINT {
        kTimerIgnoredReq = 4625,  // repeats a dropped request once the view may request
        kTimerIgnoredReqMs = 100,
        kMsgFromXmlDone = 4004,   // posted to itself at creation
    };

    CIoViewBase();
    ~CIoViewBase() override;

    using CWnd::Create;
    using CControlBase::Create;

    // ---- what every view supplies -----------------------------------------------------------
    virtual void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) = 0;
    virtual void OnVDataGridHeaderChanged(E_ReportType eReportType) { (void)eReportType; }
    // eUpdateType: the formula library's kind of change (added, changed, removed).
    virtual void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) { (void)eUpdateType, (void)StrName; }
    virtual BOOL OnVDataAddCompareMerch(CMerch* pMerch) { (void)pMerch; return FALSE; }
    virtual void OnVDataRemoveCompareMerch(CMerch* pMerch) { (void)pMerch; }
    virtual void OnVDataClearCompareMerchs() {}
    virtual void OnIoViewGroupIdChange(int iGroupId) { (void)iGroupId; }
    // Whether the view may repaint now: it is visible, its page is not covered by another
    // maximised page, and it is its manager's current tab.
    virtual BOOL IsNowCanRefreshUI();
    virtual bool FromXml(TiXmlElement* pElement) = 0;
    virtual CString ToXml() = 0;
    virtual CString GetDefaultXML() = 0;
    virtual void SetChildFrameTitle() = 0;
    virtual void OnFromXmlDone() {}
    virtual void DoInitNoXml() {}
    virtual void AdditionalAfterPaste() {}
    virtual void OnIoViewActive();
    virtual void OnIoViewDeactive() {}
    virtual void OnIoViewTabShow() {}
    virtual void OnIoViewTabHide() {}
    virtual bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) { (void)aMerchs; return true; }
    virtual void GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs);
    virtual E_IoViewType GetIoViewType() { return EIVTSingleMerch; }
    virtual void OnEscBackFrameMerch(CMerch* pMerch) { (void)pMerch; }
    virtual BOOL IsIoViewContainer() { return FALSE; }
    virtual CIoViewBase* GetActiveIoView() { return this; }
    virtual BOOL OnSpecialEsc() { return TRUE; }
    virtual BOOL GetStdMenuEnable(MSG* pMsg) { (void)pMsg; return TRUE; }
    virtual void LockRedraw();
    virtual void UnLockRedraw();
    virtual void KLineCycleChange(UINT nCycle) { (void)nCycle; }
    virtual void RefreshRegion() {}
    virtual void RequestViewData() {}
    virtual int OnContainer_ShowLayout(BOOL bShow) { (void)bShow; return 0; }
    virtual CMerch* GetDragMerch() { return m_pMerchXml; }
    virtual BOOL BeValidDragArea(const CPoint& pt) { (void)pt; return TRUE; }
    // Whether the page view lets BeValidDragArea decide on a drag (the type's drag flag).
    virtual BOOL IsDragEnabled() const;
    virtual bool CanLoadUrl();
    virtual void SetShortShow(BOOL bShort) { m_bShortShow = bShort; }
    virtual BOOL BeShowGridLine() { return m_bShowGridLine; }

    // Fills the insert-content menu with the view types that can be inserted (the commands
    // go to the main frame). Returns how many items were added.
    static int AppendIoViewsMenu(CMenu* pMenu, DWORD dwLocked);
    // Context menus, merchandise stepping, rights, the keyboard spirit and Esc: the block of
    // menus and operations at the end of the class.

    // ---- IIoViewBase ------------------------------------------------------------------------
    COLORREF GetIoViewColor(E_SysColor eSysColor) override;
    LOGFONT* GetIoViewFont(E_SysFont eSysFont) override;
    CFont* GetIoViewFontObject(E_SysFont eSysFont) override;
    BOOL IsActive() override { return m_bActive; }
    // Marks the view active or not (a panel taking the focus by a click of its own).
    void SetActiveFlag(BOOL bActive) { m_bActive = bActive ? TRUE : FALSE; }
    BOOL ParentIsIoView() override;
    int GetChartType() override { return -1; }
    CMerch* GetMerchXml() override { return m_pMerchXml; }
    BOOL BeShortShow() override { return m_bShortShow; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- IUiNotifyMsg -----------------------------------------------------------------------
    bool UiNotifyUpdate() override { return false; }
    // Kind 0 takes the face scheme's fonts now in use, kind 1 its colours; then repaints.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CIoViewListner: the view's answers -----------------------------------------------------
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType) override;
    BOOL IsAttendNews(CMerch* pMerch) override;
    BOOL IsNowCanReqData() override;
    void ForceUpdateVisibleIoView() override;
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override;
    void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) override;

    // ---- data requests ------------------------------------------------------------------------
    // Registers with the manager (removing the view from a different previous one) and with
    // the main frame's list of views.
    void SetCenterManager(CAbsCenterManager* pManager);
    CAbsCenterManager* GetCenterManager() const { return m_pAbsCenterManager; }
    // Sends the request when forced or when the view may request now, and a center manager
    // exists: 1. Otherwise 0, remembering the drop when bRememberIgnored.
    DWORD DoRequestViewData(CMmiCommBase& Req, DWORD bForce = 0, DWORD bRememberIgnored = 1);
    DWORD DoRequestViewData(CMmiQuotePluginBase& Req, DWORD bForce = 0, DWORD bRememberIgnored = 1);
    // The F10 files of the first iCount merchandise of the attention list (all when -1) whose
    // services include them, sent as DoRequestViewData(File, 0, 1) until one is refused.
    void RequestAttendF10Files(INT_PTR iCount = -1);
    // The communication id of the last plug-in request sent (-1 before any): its replies
    // carry it, so a view can tell its own replies from other views'.
    int GetLastPluginRequestId() const { return m_iLastPluginRequestId; }
    // The view's timer repeats a dropped request; nothing is kept to resend here.
    DWORD RequestLastIgnoredReqData() { return 0; }
    void SetHasIgnoreLastViewDataReqFlag(DWORD bFlag);
    BOOL GetHasIgnoreLastViewDataReqFlag() const { return m_bHasIgnoreLastViewDataReq; }
    // Kills the repeat timer and, with bRestart, starts it again. The timer ticks only while
    // a dropped request waits: an idle view has no timer running.
    void SetKillerTimer(DWORD bRestart);
    // The formula library's formula of that name; null when there is none.
    virtual CFormularContent* GetFomular(const CString& StrName) const;

    // ---- manager, frame and activation --------------------------------------------------------
    CIoViewManager* GetIoViewManager() const { return m_pIoViewManager; }
    void SetIoViewManager(CIoViewManager* pManager) { m_pIoViewManager = pManager; }
    int GetIoViewGroupId() const;
    // The view is the active view of the manager of the default view that is its frame's
    // active view.
    bool IsActiveInFrame();
    // The list view that opened this view, null when it is gone.
    CIoViewBase* GetResourceReort();
    // The drag flag of the enclosing default view; 0 when none.
    int GetParentPlexarViewDragFlag();
    // Brings the view's page, tab page and tab to the front.
    void BringIoViewToFront(const CString& StrTabName);
    // Set while a splitter drag is about to delete the view; clearing it refreshes the data.
    void SetBiSplitTrackDelFlag(DWORD dwFlag);
    DWORD GetBiSplitTrackDelFlag() const { return m_bBiSplitTrackDel ? 1u : 0u; }
    int GetIndexPreNext() const { return m_iIndexPreNext; }
    void SetIndexPreNext(int iIndex);
    int GetTabId() const { return m_iTabId; }
    BOOL IsLockRedraw() const { return m_bLockRedraw; }
    BOOL IsFromXmlDone() const { return m_bFromXmlDone; }
    BOOL IsFromXml() const { return 0; }
    // Repaints what the view shows (after a pane's edge drag, for example).
    virtual void RefreshView()
    {
        if (m_hWnd)
            Invalidate();
    }

    // ---- merchandise history (all views) ------------------------------------------------------
    static void AddLastCurrentMerch(CMerch* pMerch);
    // The merchandise shown before the current one (null with fewer than two); bRemove takes
    // the last two entries off.
    static CMerch* GetLastCurrentMerch(bool bRemove);
    // The merchandise the user changed to last (null before any change).
    static CMerch* GetLatestViewedMerch();
    static int GetLastCurrentMerchCount();
    static void ClearLastCurrentMerchs();
    // The view from which the current merchandise change started (null when none).
    static CIoViewBase* m_pIoViewMerchChangeSrc;

    // ---- face (IoViewBaseFace.cpp) ----------------------------------------------------------
    // Takes the face of the view's type (mode 1), of its child frame (mode 4), or the face
    // scheme's face now in use.
    void InitialIoViewFace(CIoViewBase* pView);
    void SetIoViewColorArray(const COLORREF aColors[ESCCount]);
    void SetIoViewFontArray(const CFontNode aFonts[ESFCount]);
    void SetNowUseFontColor();
    // Ctrl+Up / Ctrl+Down: one step for all four fonts; the frame re-applies the face.
    void ChangeFontByUpDownKey(DWORD bLarger);
    void ChangeFontToBold(DWORD bBold);
    // Fills the mark item of the merchandise's user mark; 1 when it is drawn.
    int InitDrawMarkItem(CMerch* pMerch, _GV_DRAWMARK_ITEM& Item);
    // The merchandise's name (and code) centred in the rectangle, with its mark after it.
    void DrawMerchName(CDC& dc, CMerch* pMerch, const CRect& rect, DWORD bWithCode, CRect* pRectMark = nullptr);
    // Fonts by purpose (the flag is not used).
    LOGFONT* GetColumnExLF(bool b = false) { (void)b; return GetIoViewFont(ESFSmall); }
    LOGFONT* GetChineseRowExLF(bool b = false) { (void)b; return GetIoViewFont(ESFSmall); }
    LOGFONT* GetDigitRowExLF(bool b = false) { (void)b; return GetIoViewFont(ESFNormal); }
    LOGFONT* GetCodeRowExLF(bool b = false) { (void)b; return GetIoViewFont(ESFNormal); }
    LOGFONT* GetIndexRowExLF(bool b = false) { (void)b; return GetIoViewFont(ESFText); }
    // Frees the fonts shared by all views (program exit).
    static void DeleteSharedFonts();

    // ---- XML (IoViewBaseXml.cpp) ------------------------------------------------------------
    static const char* GetXmlElementValue() { return "IoView"; }
    static const char* GetXmlElementAttrIoViewType() { return "IoViewType"; }
    static const char* GetXmlElementAttrMarketId() { return "MakretId"; }
    static const char* GetXmlElementAttrMerchCode() { return "MerchCode"; }
    static const char* GetXmlElementAttrShowTabName() { return "TABNAME"; }
    static const char* GetXmlElementAttrShowTabTradName() { return "TABTRADNAME"; }
    static const char* GetXmlElementAttrRelativeID() { return "RelativeId"; }
    static const char* GetXmlElementAttrBindRelavtiveViewID() { return "BindViewID"; }
    void SetColorsFromXml(TiXmlElement* pElement);
    void SetFontsFromXml(TiXmlElement* pElement);
    CString SaveColorsToXml();
    CString SaveFontsToXml();
    // The colour and font overrides as attributes of a view's element, each value escaped
    // by the XML library.
    void AddFaceAttributes(TiXmlElement& Element);
    // Re-applies the overrides recorded for the skin now in force.
    void SetIoViewFontColor();
    void SetRelativeID(const CString& StrId) { m_StrRelativeId = StrId; }
    const CString& GetRelativeID() const { return m_StrRelativeId; }
    void SetBindRelativeViewId(const CString& StrIds);
    CString ToBindViewIdString() const;
    bool IsRelative(const CIoViewBase* pOther) const;
    // The element of a view that keeps nothing beyond the shared attributes: IoViewType,
    // the tab names when set, the merchandise, then the colour and font overrides.
    CString ToXmlSimple();
    // Attributes a view writes beside the shared ones (after the merchandise and the bound
    // ids, before the colour and font overrides); setting a shared one replaces its value.
    virtual void AddXmlExtraAttributes(TiXmlElement& Element) { (void)Element; }
    static CString GetDefaultXmlSimple(const CString& StrXmlName);
    // Reads what ToXmlSimple wrote (the merchandise is resolved through the center manager
    // when there is one). False for an element that is not an IoView.
    bool FromXmlSimple(TiXmlElement* pElement);
    // The view's XML name from the view-type table.
    CString GetIoViewXmlName() const;

    // ---- fields -------------------------------------------------------------------------------
    CFontNode m_aIoViewFont[ESFCount];
    COLORREF m_aIoViewColor[ESCCount] = {};
    int m_iMarginX = 2;
    int m_iMarginY = 2;
    CMerch* m_pMerchXml = nullptr;
    CSmartAttendMerchArray m_aSmartAttendMerchs;
    CArray<T_SysFontSave, const T_SysFontSave&> m_aSysFontSave;
    CArray<T_SysColorSave, const T_SysColorSave&> m_aSysColorSave;
    CString m_StrTabName;
    CString m_StrTabTradName;
    BOOL m_bShowFlag = TRUE;
    std::map<int, CString> m_mapSkinColorXml;
    std::map<int, CString> m_mapSkinFontXml;
    HWND m_hResourceReport = nullptr;

protected:
    // Ends a view's element built attribute by attribute: merges the colour and font overrides
    // and prints it as a start tag, a line break and the end tag, as ToXmlSimple does.
    CString FinishIoViewXml(TiXmlElement& Element);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnMsgFromXmlDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPostToMainFrame(UINT nID);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    // A view kind whose drawing comes later paints its background and caption here;
    // false leaves the base's plain fill.
    virtual bool DrawPlainFace(CDC& dc, const CRect& rc) { (void)dc, (void)rc; return false; }
    bool DrawCaptionFace(CDC& dc, const CRect& rc);


    CAbsCenterManager* m_pAbsCenterManager = nullptr;
    CIoViewManager* m_pIoViewManager = nullptr;
    int m_iTabId = 0;
    BOOL m_bBiSplitTrackDel = FALSE;
    BOOL m_bLockRedraw = FALSE;
    BOOL m_bActive = FALSE;
    BOOL m_bHasIgnoreLastViewDataReq = FALSE;
    bool m_bIgnoredReqTimerOn = false;     // the repeat timer runs (SetKillerTimer)
    bool m_bIgnoredReqTimerArmed = false;  // ... and ticks, a dropped request waiting
    void ArmIgnoredReqTimer();
    int m_iLastPluginRequestId = -1;
    BOOL m_bShowGridLine = FALSE;
    std::unique_ptr<CKeyRepeatFilter> m_pKeyThrottle;
    int m_iIndexPreNext = -1;
    BOOL m_bShortShow = TRUE;
    BOOL m_bFromXmlDone = FALSE;
    CString m_StrRelativeId;
    CStringArray m_aBindRelativeViewIds;
    bool m_bBackspaceStep = false;  // a Backspace step waits for its key-up
    std::vector<HWND> m_aLockedChildren;  // children LockRedraw stopped drawing
    bool m_bLockedSelf = false;           // LockRedraw stopped the view's own drawing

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
    // Hong Kong stocks and warrants (report types 4 and 7) take the Hong Kong layouts.
    static bool IsHKStock(CMerch* pMerch)
    {
        const int iKind = pMerch ? int(GetMerchKind(pMerch)) : -1;
        return iKind == ERTStockHk || iKind == ERTWarrantHk;
    }
    // The index of the merchandise's board, through the document's center manager.
    static CMerch* GetMerchAccordExpMerch(CMerch* pMerch);
    // The four board indexes that exist: 000001, 399001, 399102, 399101.
    static void GetSpecialAccordExpMerch(CArray<CMerch*, CMerch*>& aMerchs);
    // The market's most recent trading day is not today, or closed a minute ago or more.
    static BOOL BePassedCloseTime(CMerch* pMerch);
    // The same by the given center manager's clock (the document's when null).
    static BOOL BePassedCloseTime(CMerch* pMerch, CAbsCenterManager* pCenter);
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
    // A keyboard-spirit answer posted to the view (WPARAM a heap CHotKey, deleted here): tells
    // the spirit its input was taken and gives the merchandise the key names, null when none.
    CMerch* TakeSpiritMerch(WPARAM wParam);
    int DealEscKey(DWORD dwChartFirst);
    int DealEscKeyReturnToReport();
    // The split lock of the view's page; 1 outside a page frame.
    BOOL IsLockedSplit();
    void NotifyActiveState(BOOL* pActive) { (void)pActive; }
    void NotifyMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch)
    {
        (void)iMarketId, (void)StrCode, (void)pMerch;
    }
    // Hands the merchandise to the extended Hong Kong panel (view type 33361) of the view's
    // page, through its OnVDataMerchChanged, when the view is visible and active in its page
    // and the switch is on; nothing otherwise (also for the panel itself).
    void SyncMerchToSingleReportEx(CMerch* pMerch);
    // The program-wide switch of SyncMerchToSingleReportEx (on by default).
    static void SetSyncSingleReportEx(bool bOn);
    static bool IsSyncSingleReportEx();

protected:
    // Fills menu with resource 417's first pop-up made ready for this view; null when the
    // resource cannot be loaded.
    CNewMenu* BuildStdPopupMenu(CNewMenu& menu);
    // The page frame's removals (split lock, copy and paste) on a menu of this view.
    void RemoveLockedMenuItems(CNewMenu* pMenu);
    // A view's own context menu made ready: its "插入内容" list filled with the views, and in a
    // page the layout items gone while the split is locked, copy and paste unless the page is
    // the user's own.
    void PrepareViewPopupMenu(CNewMenu* pPopup);

    afx_msg void OnAddToUserBlockN(UINT nID);
    afx_msg void OnUserBlockCommand(UINT nID);
    afx_msg void OnMarkCommand(UINT nID);
    afx_msg void OnFundsHoldingCommand();
    afx_msg void OnMerchAlarmCommand();

    // Dialogs of the block and mark subsystem.
    // The user block to add the merchandise to (the add-to-block dialog); false when cancelled.
    virtual bool SelectUserBlock(T_Block& Block);
    // The user blocks to remove the merchandise from (their stored names, from the
    // remove-from-block dialog); false when cancelled.
    virtual bool SelectUserBlocksToRemove(CMerch* pMerch, CStringArray& aNames);
    // The text-mark editor for the merchandise, modal.
    virtual void RunMarkTextDialog(CMerch* pMerch);

    E_WeightType m_eWeightType = EWTNone;
};

// The operations of a view kind that shows only its caption until its own subsystem
// draws it: the shared XML attributes, the merchandise kept, the child frame's title.
#define IOVIEW_PLAIN_OPERATIONS()                                                                  \
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) override { m_pMerchXml = pMerch; } \
    bool FromXml(TiXmlElement* pElement) override { return FromXmlSimple(pElement); }             \
    CString ToXml() override { return ToXmlSimple(); }                                             \
    CString GetDefaultXML() override { return GetDefaultXmlSimple(GetIoViewXmlName()); }           \
    void SetChildFrameTitle() override {}                                                          \
                                                                                                   \
protected:                                                                                         \
    bool DrawPlainFace(CDC& dc, const CRect& rc) override { return DrawCaptionFace(dc, rc); }      \
                                                                                                   \
public:
