// The view of every page pane. Each default view holds one view manager (the pane's
// quote and chart views as tabs) and adds the page mechanics around it: its layout
// element, splitting by dragging an outer edge or by command, F9 maximising within
// the page, keyboard shortcuts, dragging a merchandise between panes, the fixed-size
// option, a one-pixel border and printing of the page.
#pragma once

#include "afx.h"
#include "afxframe.h"
#include "ioview/base/IoViewManager.h"

#include <vector>

class CIoViewBase;
class CIoViewReport;
class CMerch;
class CMPIChildFrame;
class TiXmlElement;

// Private messages other windows send to a default view.
enum : UINT {
    UM_PlexarViewAlive = 0x708,        // answers 1
    UM_PlexarViewSplit = 0x709,        // wParam: kind 1-4 (else 0)
    UM_PlexarViewXml = 0x70B,          // a new wchar_t[] copy of ToXml(); the sender delete[]s it
    UM_PlexarViewSplitTrackDel = 0x70C,
    UM_PlexarViewTag = 0x904,
};

class CPlexarView : public CView {
    DECLARE_DYNCREATE(CPlexarView)
public:
    CPlexarView();
    ~CPlexarView() override;

    // ---- layout element ----
    static const char* GetXmlElementValue() { return "PlexarView"; }
    BOOL FromXml(CWnd* pParent, TiXmlElement* pElement);
    CString ToXml();
    static CString GetDefaultXml(int iGroupId, int iFlag, CIoViewReport* pReport);

    CIoViewManager& GetIoViewManager() { return m_IoViewManager; }

    // ---- state ----
    BOOL IsEmptyView();
    BOOL IsF9MaxView();
    BOOL IsSplitLocked();
    BOOL IsSplitDragging() const { return m_iDragEdge != 0; }
    // The page child frame holding the view (walking up the parents), null when none.
    CMPIChildFrame* GetChildFrame() const;

    // Splits this pane: kind 1 new view left, 2 right, 3 above, 4 below, 0 into the
    // enclosing tab window; ratio is the first pane's share. A pane of 100 pixels or
    // less in the split direction is refused with a message. FALSE when not split.
    virtual BOOL SplitView(int iKind, double dRatio);

    // F9: makes this pane fill its page, or gives the page its panes back.
    BOOL ToggleF9Max();
    // The F9-maximised default view of a page frame (null when none) and recording it.
    static CPlexarView* GetF9MaxPlexarView(CFrameWnd* pFrame);
    static void SetF9MaxPlexarView(CFrameWnd* pFrame, CPlexarView* pView);

    // Enter: opens the chart page of the active view's merchandise (a day chart with its
    // cross-hair on a bar: that day's intraday trend).
    void OpenChartOfActiveView();
    // A double click on a chart of this pane outside its marks: the same for that chart.
    void OnChartDoubleClick(CIoViewBase* pView);
    // Opens a chart page (command 33351 trend, 33352 K-line, 33353 ticks) of a
    // merchandise; installed by the main frame. Nothing happens while unset.
    using OpenChartFn = void (*)(UINT uCommand, CMerch* pMerch);
    static void SetOpenChartHandler(OpenChartFn pfn);
    void OpenChartOf(CIoViewBase* pView);

    // Shows the "pane too small" message; replaceable (tests). Default: the skinned tip box.
    using TipsFn = void (*)(HWND hOwner, const CString& StrText, const CString& StrCaption, UINT uType);
    static TipsFn SetTipsHandler(TipsFn pfn);

    // Content drag between panes (one at a time in the process).
    static void ResetContentDrag();
    static BOOL IsContentDragArmed();
    BOOL DropDraggedMerch(CPlexarView* pTarget);

    // Every default view alive, in creation order.
    static const std::vector<CPlexarView*>& GetAllPlexarViews();

    // The page picture captured before printing; the view takes ownership.
    void SetPrintSnapshot(HBITMAP hBitmap);
    // The file the last print wrote (the print dialog's choice), once; empty when it wrote
    // none (cancelled or failed).
    CString TakePrintedFile();

    void EndSplitDrag();
    void DrawSplitTrack(int x, int y, int iEdge);
    void DrawBorder();

    // ---- CView ----
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC*, CPrintInfo* pInfo) override;

    // ---- members (public for the page and its dialogs) ----
    int m_bDrawBorder = 1;
    int m_bEmpty = 0;
    int m_bEdgeHover = 0;
    int m_bFarEnough = 0;
    int m_iTag = 0;
    int m_bActiveXml = 0;      // "bActive"
    int m_bActiveOnly = 0;     // "bActiveOnly"
    int m_bLayoutPending = 0;
    CPoint m_ptDrag{0, 0};
    CPoint m_ptDragPrev{0, 0};
    int m_iDragEdge = 0;       // 0 none, 1 right, 2 left, 3 bottom, 4 top
    int m_bDragging = 0;
    DWORD m_dwSplitTrackDelFlag = 0;
    int m_bActive = 0;
    int m_bMinMax = 0;
    int m_bCanF7 = 1;
    MINMAXINFO m_mmiChild{};
    int m_iMinX = 0, m_iMinY = 0, m_iMaxX = 0, m_iMaxY = 0;

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnPaint();
    afx_msg void OnMouseLeave();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg LRESULT OnMsgAlive(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgSplit(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgXml(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgSplitTrackDel(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgTag(WPARAM, LPARAM);
    afx_msg void OnSplitRight();
    afx_msg void OnSplitLeft();
    afx_msg void OnSplitTop();
    afx_msg void OnSplitBottom();
    afx_msg void OnSplitTab();
    afx_msg void OnCloseSplitPane();
    afx_msg void OnAdjustViewLayout();  // the layout adjustment dialog for this pane
    afx_msg void OnUpdateAdjustViewLayout(CCmdUI* pCmdUI);
    afx_msg void OnMinMax();
    afx_msg void OnUpdateMinMax(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void PrintPage(CDC* pDC);
    void ApplyF9Max(BOOL bMax);

    CIoViewManager m_IoViewManager;
    HBITMAP m_hPrintSnapshot = nullptr;
    CString m_StrPrintFile;     // where the print under way goes
    CString m_StrPrintedFile;   // what the last print wrote
    long long m_llPrintFileBefore = -1;  // that file's last write before the print, -1 none
    CRect m_rcBeforeF9{0, 0, 0, 0};
};

// The default view pWnd is or holds (depth first, the window before its children, children
// in z order): pTarget when given, otherwise the first one found. Null for a null window or
// when none is there.
CPlexarView* FindPlexarViewInWnd(CWnd* pWnd, CPlexarView* pTarget);
