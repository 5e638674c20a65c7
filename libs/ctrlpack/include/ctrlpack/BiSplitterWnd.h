// CBiSplitterWnd: a window divided into two panes, side by side or stacked, with a
// bar between them that the user drags. Each pane shows one window (a view or a
// nested splitter), so a page becomes a tree of splitters with views at the leaves.
//
// Splitter style (Create, AcquireStyles): kSplitVert (1) panes side by side with a
// vertical bar, kSplitHorz (2) panes stacked; the resize mode under kResizeMask says
// what the bar does when the window is resized (kResizeKeepPane1 keeps pane 1's
// extent, kResizeProportional keeps the share, anything else keeps the position);
// kLook3D draws pane frames three-dimensionally. The child frame makes splitters with
// style 1 or 2 plus 16.
//
// Pane style (CreatePane): border width (0..3), caption kind and frame, a close
// button in the caption, arrow buttons on the bar, and the corner strips 0x1000
// (right edge), 0x2000 (left), 0x4000 (top), 0x8000 (bottom), each compared exactly,
// that carry a button hiding and showing the other pane (SetSplitterParam's
// RightRect / TopRect options). The child frame's plain pane style is 0x40.
//
// The layout only computes rectangles and invalidates; the pane windows are moved
// onto their view rectangles when the splitter paints. Dragging the bar shows an
// inverted tracker; dropping it within 50 pixels of a pane's outer edge closes that
// pane through the child frame (UM_ChildFrameClosePane) unless the frame's layout is
// locked. A pane can be zoomed to fill its splitter (SetRadio with the zoom flag).
//
// The splitter talks to its child frame (its parent frame window) through the
// messages below only. UI thread only.
#pragma once

#include "afx.h"
#include "quotemodel/UiNotify.h"

#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewDateTimeCtrl.h"

class TiXmlElement;

// Messages the kit's splitter windows send to their child frame.
enum E_ChildFrameMsg : UINT {
    UM_ChildFrameSetGroupId = 0x704,      // wParam: group id
    UM_ChildFrameCreateViewXml = 0x705,   // lParam: T_SplitXmlCreateParam* of a "PlexarView" element
    UM_ChildFrameCreateSplitXml = 0x706,  // lParam: T_SplitXmlCreateParam* of a "DualSplitWnd" element
    UM_ChildFrameClosePane = 0x70A,       // wParam: the view window (CWnd*) whose pane closes
    UM_ChildFrameIsLockSplit = 0x70D,     // answer: the layout is locked
    UM_ChildFrameSetF9Max = 0x70E,        // wParam: the zoom state
    UM_ChildFrameIsF9Max = 0x70F          // answer: the zoom state
};

// What the frame builds for UM_ChildFrameCreateViewXml / UM_ChildFrameCreateSplitXml:
// the element, the window to create it in, and the pane index (or control id).
struct T_SplitXmlCreateParam {
    TiXmlElement* m_pElement = nullptr;
    CWnd* m_pParent = nullptr;
    int m_iPane = 0;
};

class CBiSplitterWnd : public CWnd, public IUiNotifyMsg {
    DECLARE_DYNCREATE(CBiSplitterWnd)
public:
    enum : UINT {
        kSplitVert = 0x1,
        kSplitHorz = 0x2,
        kResizeMask = 0x1C,
        kResizeKeepPane1 = 0x8,
        kResizeProportional = 0x10,
        kLook3D = 0x20
    };
    enum : UINT {
        kPaneBorderMask = 0x3,
        kPaneCaptionFrameMask = 0xC,
        kPaneSmallCaption = 0x10,
        kPaneCaption = 0x20,
        kPaneLookMask = 0x1C0,
        kPanePlain = 0x40,
        kPaneCloseButton = 0x200,
        kPaneBarButtonMask = 0xC00,
        kPaneStripRight = 0x1000,
        kPaneStripLeft = 0x2000,
        kPaneStripTop = 0x4000,
        kPaneStripBottom = 0x8000
    };
    enum { kIdRightButton = 6600, kIdTopButton = 6601 };
    // Hit codes of HitTest.
    enum { kHitNone = 0, kHitBar = 1, kHitClose0 = 2, kHitClose1 = 3 };
    static constexpr double kF9Ratio0 = 0.99999999;   // pane 0 zoomed
    static constexpr int kCloseZone = 50;              // drop zone that closes a pane

    // A small glyph button: its rectangle (client coordinates) and state.
    class CBtn : public CRect {
    public:
        enum { kHot = 0, kPressed = 1, kNormal = 2 };
        CBtn() : CRect(0, 0, 0, 0), m_nState(kNormal) {}
        virtual ~CBtn() = default;
        void MoveToX(int x) { OffsetRect(x - left, 0); }
        void MoveToY(int y) { OffsetRect(0, y - top); }
        int m_nState;
    };

    class CPane {
    public:
        CPane() = default;
        virtual ~CPane() = default;
        void SetGripped() { m_bGripped = 1; }
        void ClearGripped() { m_bGripped = 0; }
        int IsGripped() const { return m_bGripped; }
        int IsVisible() const { return m_bVisible; }
        void SetHidden() { m_bVisible = 0; }
        // Marks the pane (and every pane of a nested splitter in it) for closing.
        void SetCloseMark(int bOn);

        UINT m_dwStyle = 0;
        int m_bGripped = 0;
        int m_bVisible = 1;
        CWnd* m_pWnd = nullptr;   // not owned
        CString m_strTitle;
        CRect m_rcPane;
        CRect m_rcCaption;
        CBtn m_btnClose;
        CRect m_rcView;
        CRect m_rcSideStrip;
        CRect m_rcEndStrip;
        int m_bCloseMark = 0;
    };

    struct T_SplitterBar {
        void MoveToX(int x)
        {
            m_rc.OffsetRect(x - m_rc.left, 0);
            m_btnArrow[0].MoveToX(x);
            m_btnArrow[1].MoveToX(x);
        }
        void MoveToY(int y)
        {
            m_rc.OffsetRect(0, y - m_rc.top);
            m_btnArrow[0].MoveToY(y);
            m_btnArrow[1].MoveToY(y);
        }
        int IsVisible() const { return m_bVisible; }
        void SetVisible(int bVisible) { m_bVisible = bVisible; }

        CRect m_rc{0, 0, 0, 0};
        int m_bVisible = 1;
        CBtn m_btnArrow[2];
    };

    // How a pane window that is not a splitter of this kit writes its layout element
    // (the program's page view): returns the element, or an empty text for windows it
    // does not know. Installed once by the program; without it such panes write nothing.
    typedef CString (*PFN_PaneXmlWriter)(CWnd* pPaneWnd, CView* pActiveView);
    static void SetPaneXmlWriter(PFN_PaneXmlWriter pfn);
    static PFN_PaneXmlWriter GetPaneXmlWriter();

    CBiSplitterWnd();
    ~CBiSplitterWnd() override;

    // ---- creation
    virtual BOOL Create(CWnd* pParentWnd, UINT dwStyle, UINT nID);
    virtual BOOL CreatePane(UINT nPane, UINT dwPaneStyle, LPCTSTR lpszTitle, CWnd* pWnd = NULL);
    // A view of a CView class, created as a visible child with the id and context.
    virtual CWnd* CreateView(CRuntimeClass* pViewClass, UINT nID, CCreateContext* pContext);
    // Any CWnd class, without a context.
    virtual CWnd* CreateView(CRuntimeClass* pWndClass, UINT nID);
    // A nested splitter (a CBiSplitterWnd class) that deletes itself.
    virtual CWnd* CreateView(CRuntimeClass* pSplitterClass, UINT nID, UINT dwSplitStyle);

    virtual UINT AcquireStyles() const { return m_dwStyle; }
    virtual void ChangeStyles(UINT dwRemove, UINT dwAdd);
    virtual UINT AcquirePaneStyles(UINT nPane) const;
    virtual void ChangePaneStyles(UINT nPane, UINT dwRemove, UINT dwAdd);
    // Puts the child window with control id nID into the pane.
    virtual void AssignViewToPane(UINT nID, UINT nPane);
    // Puts pWnd (a child of this splitter) into the pane; null leaves the pane empty.
    void SetPaneWindow(UINT nPane, CWnd* pWnd);
    virtual void RecalcLayout();
    virtual void HidePane(CWnd* pWnd);
    virtual void HidePane(UINT nPane);
    virtual void ShowPane(UINT nPane);
    virtual void ShowPane(CWnd* pWnd);
    virtual void GripPane(UINT nPane);
    virtual void SetActivePane(UINT nPane);
    virtual int GetActivePane() const { return m_nActivePane; }
    virtual BOOL IsPaneVisible(UINT nPane) const;
    virtual BOOL IsWndVisible() const;
    virtual CWnd* GetView(UINT nID) const;

    // ---- IUiNotifyMsg
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- options (before Create)
    // nRightRect / nTopRect: which pane carries a corner button (0 none, 1 or 2);
    // bLockSplit: no bar thickness. bShowDateBtn puts a date picker in a 24-pixel band above
    // the panes, bShowTitle a listing-reason label there (both options are written to the
    // layout; layouts read back have them off).
    void SetSplitterParam(long nRightRect, long nTopRect, DWORD bCanDrag, DWORD bShowFirst, DWORD bLockSplit,
                          DWORD bShowDateBtn = 0, DWORD bShowTitle = 0);
    void SetAutoDelete(int bAutoDelete) { m_bAutoDelete = bAutoDelete; }
    void SetCanDrag(bool bCanDrag) { m_bCanDrag = bCanDrag ? 1 : 0; }
    int GetCanDrag() const { return m_bCanDrag; }
    long GetRightRect() const { return m_nRightRect; }
    long GetTopRect() const { return m_nTopRect; }

    // ---- bar position and shares
    int GetSplitterWidth() const { return m_nSplitterWidth; }
    void SetSplitterWidth(int nWidth);
    void SetSplitterPos(int nPos);
    int GetSplitterPos() const { return m_nSplitterPos; }
    int GetSplitterNumerator() const { return m_nSplitterNumerator; }
    int GetSplitterDenominator() const { return m_nSplitterDenominator; }
    // The share of pane 0; with bF9 zooms the pane GetF9Ratio names, or restores.
    void SetRadio(double dRadio, DWORD bF9 = 0);
    double GetRadio() const { return m_dRadio; }
    // A share applied at the first layout with a size.
    void SetRadioXml(double dRadio) { m_dRadioXml = dRadio; }
    double GetF9Ratio(CWnd* pWnd) const;
    CWnd* GetF9MaxPane() const;
    BOOL IsF9Zoomed() const { return m_dF9Radio != 0.0; }
    void UpdateRadioFromPos();

    // ---- panes
    CWnd* GetPaneView(UINT nPane) const;
    long GetViewPaneID(CWnd* pWnd) const;
    int GetPaneCtrlID(UINT nPane) const;
    void SetPaneTitle(UINT nPane, const CString& strTitle);
    CString GetPaneTitle(UINT nPane) const;
    const CPane& GetPane(UINT nPane) const { return m_panes[nPane > 1 ? 0 : nPane]; }
    const T_SplitterBar& GetBar() const { return m_bar; }
    DWORD BeVSplit() const { return (m_dwStyle & 3) == kSplitVert ? 1 : 0; }
    DWORD BeTracking() const { return m_nTrackHit == kHitBar ? 1 : 0; }
    void OnlyShowFirst();
    int GetRightBtnOn() const { return m_bRightBtnOn; }
    int GetTopBtnOn() const { return m_bTopBtnOn; }
    int HitTest(int x, int y) const;
    BOOL ShowOtherPane(BOOL bHide, UINT nPane);

    // ---- layout XML
    CString ToXml(CView* pActiveView);
    static const char* GetXmlElementValue() { return "DualSplitWnd"; }
    static const char* GetXmlElmAttrBiSplitIsH() { return "isH"; }
    static const char* GetXmlElmAttrBiSplitScale() { return "Scale"; }
    static const char* GetXmlElmAttrBiSplitRightRect() { return "RightRect"; }
    static const char* GetXmlElmAttrBiSplitTopRect() { return "TopRect"; }
    static const char* GetXmlElmAttrBiSplitCanDrag() { return "CanDrag"; }
    static const char* GetXmlElmAttrBiSplitShowFirst() { return "ShowFirst"; }
    static const char* GetXmlElmAttrBiSplitShowDateBtn() { return "ShowDateBtn"; }

    // ---- the child frame
    BOOL IsFrameSplitLocked() const;
    void SetFrameF9MaxState(BOOL bState);
    BOOL IsFrameF9MaxState() const;

    // ---- the header controls (with bShowDateBtn / bShowTitle)
    enum { kIdDatePicker = 5100, kIdReasonLabel = 9999 };
    enum { UM_ShowListReason = WM_USER + 1,   // wParam: the reason code, to the splitter
           UM_ListDateChanged = 0x707 };      // to the main window: wParam this splitter, lParam the date
    // The exchanges' text of a listing reason, empty for a code without one.
    static CString GetReasonText(int iCode);
    // The last date the picker accepted, 0 until one.
    CTime GetAcceptedDate() const { return m_tmDate; }
    CNewDateTimeCtrl& GetDatePicker() { return m_dateCtrl; }
    CBeautifulStatic& GetReasonLabel() { return m_staticReason; }

    static int GetPaneBorderWidth(UINT dwStyle) { return int(dwStyle & 0x3); }
    static int GetPaneCaptionFrame(UINT dwStyle) { return int((dwStyle & 0xC) >> 2); }
    static UINT GetOtherPaneIndex(UINT nPane) { return nPane ^ 1u; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The present moment the picker's dates are checked against.
    virtual CTime CurrentTime() const { return CTime::GetCurrentTime(); }
    // Tells the user that a later date was refused.
    virtual void TellFutureDateRefused();
    void CreateHeaderControls();
    void ColourHeaderControls();
    void PlaceReasonLabel();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    void PlacePane(UINT nPane, int left, int top, int right, int bottom);
    void PlaceBar(int left, int top, int right, int bottom);
    void LayoutOnePane(UINT nPane, CRect rc, BOOL bBarVisible);
    void LayoutBothPanes(const CRect& rc);
    void ApplyRadioXml();
    CRect GetLayoutRect() const;
    void RefreshMetrics();
    void RefreshSysColors();
    void LoadCornerImages();
    void FreeCornerImages();
    Gdiplus::Image* GetRightButtonImage() const;
    Gdiplus::Image* GetTopButtonImage() const;
    int HitTestRightButton(CPoint pt) const;
    int HitTestTopButton(CPoint pt) const;

    void DrawBar(CDC* pDC);
    void DrawPane(CDC* pDC, CPane& pane);
    void DrawPaneCaption(CDC* pDC, CPane& pane);
    void DrawCloseButton(CDC* pDC, CPane& pane);
    void DrawBarButton(CDC* pDC, UINT nPane);
    void DrawGlyphButton(CDC* pDC, CBtn& btn, int nGlyph, UINT dwPaneStyle, BOOL bSmall);
    void Draw3dEdge(CDC* pDC, CRect& r, int nDepth, BOOL bSunken);
    void DrawSideStrip(CDC* pDC, CPane& pane);
    void DrawEndStrip(CDC* pDC, CPane& pane);
    void RedrawCloseButton(UINT nPane);

    void InvertTracker(const CRect& rc);
    void StartTracking();
    void TrackMove(const CPoint& pt);
    BOOL StopTracking();
    void MarkPanesNearEdges(const CRect& rcTracker);
    void DrawCloseHatch(CDC* pDC, const RECT& rc);
    void ClosePane(UINT nPane);
    void CloseNestedPanes(CBiSplitterWnd* pSplitter);

    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg LRESULT OnSettingChangeMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnDateTimeChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnShowReason(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Corner buttons.
    CNCButton m_btnRight;
    Gdiplus::Image* m_pImgRight2;
    Gdiplus::Image* m_pImgRight1;
    int m_bRightBtnOn;
    int m_bRightBtnVisible;
    int m_nRightBtnHover;
    int m_nRightBtnSize;
    CNCButton m_btnTop;
    Gdiplus::Image* m_pImgTop1;
    Gdiplus::Image* m_pImgTop2;
    int m_bTopBtnOn;
    int m_bTopBtnVisible;
    int m_nTopBtnHover;
    int m_nTopBtnSize;

    CPane m_panes[2];
    int m_bAutoDelete;
    UINT m_dwStyle;
    int m_nActivePane;

    // Drawing resources.
    COLORREF m_clrBtnShadow, m_clrBtnHilight, m_clrWindowFrame, m_clrBtnFace;
    COLORREF m_clrFlatLine, m_clrHotFill, m_clrHotFrame;
    HCURSOR m_hcurSizeWE, m_hcurSizeNS, m_hcurArrow;
    int m_nSmCaptionHeight, m_nCaptionHeight;
    CFont m_fontSmCaption, m_fontCaption;
    int m_cxBarButton, m_cyBarButton;

    int m_nSplitterWidth;
    T_SplitterBar m_bar;
    int m_nSplitterPos, m_nSplitterNumerator, m_nSplitterDenominator;
    int m_nTrackHit;
    CRect m_rcTracker;
    int m_bTrackingLeave;
    double m_dRadio, m_dF9Radio, m_dRadioXml;
    long m_nRightRect, m_nTopRect;
    int m_bCanDrag;
    int m_bShowFirst;
    int m_bLockSplit;
    int m_bShowDateBtn;
    int m_bShowTitle;
    bool m_bRegistered;
    CNewDateTimeCtrl m_dateCtrl;
    CTime m_tmDate;
    CBeautifulStatic m_staticReason;
    CFont m_fontReason;
};
