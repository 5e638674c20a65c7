// The base of every quote and chart view that a view manager holds as a tab.
// For now it carries what a page pane asks of its views: activation, the merchandise,
// drag areas, refresh and the layout text; the concrete views override these.
#pragma once

#include "afx.h"
#include "ctrlpack/IoViewBase.h"

#include <vector>

class CAbsCenterManager;
class CMerch;
class CIoViewManager;
class CMenu;
class TiXmlElement;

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
    CAbsCenterManager* GetCenterManager() const { return m_pAbsCenterManager; }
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
    CAbsCenterManager* m_pAbsCenterManager = nullptr;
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
};
