// The base of every quote and chart view that a view manager holds as a tab.
// For now it carries what a page pane asks of its views: activation, the merchandise,
// drag areas, refresh and the layout text; the concrete views override these.
#pragma once

#include "afx.h"
#include "ctrlpack/IoViewBase.h"

class CMerch;
class CIoViewManager;
class CMenu;
class CAbsCenterManager;

class CIoViewBase : public CWnd, public IIoViewBase {
    DECLARE_DYNAMIC(CIoViewBase)
public:
    CIoViewBase() = default;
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
};
