// A view that holds other views. Its content is a list of cells of which one is shown at a
// time; a cell lays its child views (units) side by side or one above the other, each with
// its gap, share of the length and optional limits. A tab strip offers one tab per ordinary
// cell; the cells of the "Locker" group are reached through a trailing "更多▼" tab with a
// menu. Containers of one bind group follow each other: showing a cell shows the cells its
// bind names lead to in the others. The container owns its child views; each lives in a
// wrapper view (CWrapView) made by the child frame. UI thread only.
#pragma once

#include "ctrlpack/GuiTabWnd.h"
#include "ioview/base/IoViewBase.h"

#include <vector>

class TiXmlElement;

class CIoViewContainer : public CIoViewBase, public CGuiTabWndCB {
    DECLARE_DYNCREATE(CIoViewContainer)
public:
    // One child view of a cell.
    struct T_CellUnit {
        CIoViewBase* m_pIoView = nullptr;  // owned by the container
        int m_iHSpace = 0;                 // gap before the unit, pixels
        int m_iVSpace = 0;
        int m_iMaxX = 0;                   // limits (0: none), applied only with m_bMinMax
        int m_iMinX = 0;
        int m_iMinY = 0;
        int m_iMaxY = 0;
        int m_iFixedWidth = 0;             // sizes in fixed-size mode
        int m_iFixedHeight = 0;
        bool m_bMinMax = false;
        float m_fPercent = 0.0f;           // share of the free length (0.5 is half)
        CRect m_rcUnit;                    // where it was last placed (container client)
    };

    // One cell (page) of the container. A copy keeps the id, orientation, locker flag,
    // texts, units (the same views) and bind names; not the overflow, scroll or size mode.
    struct T_Cell {
        T_Cell() = default;
        T_Cell(const T_Cell& Other) { *this = Other; }
        T_Cell& operator=(const T_Cell& Other);

        int m_iLayoutId = 0;
        bool m_bHor = false;        // units left to right; false: top to bottom
        bool m_bOverflowV = false;  // fixed-size mode: the units do not fit
        bool m_bOverflowH = false;
        bool m_bLocker = false;     // no tab of its own
        CString m_StrSimpleName = L"视图容器标签";
        CString m_StrTradName = L"視圖容器標簽";
        CString m_StrVirtualWnd;    // the cell's bind name
        int m_iScrollX = 0;
        int m_iScrollY = 0;
        int m_iSizeMode = 0;        // 0 by percentage, 1 fixed sizes (scrolling)
        std::vector<T_CellUnit> m_aUnits;
        CStringArray m_aBindVirtualWnds;

        // At least one unit and every unit's view has a window.
        bool IsValid() const;
        // Fixed-size mode: whether the units overflow rc, and by how much (0 when not).
        bool IsOverflow(const CRect& rc) const;
        int GetScrollExtent(const CRect& rc) const;
        // The content rectangle for rc: less the 12-pixel scroll-bar strip on overflow.
        CRect GetContentRect(const CRect& rc) const;
        // The scroll-bar strip below (horizontal) or right of (vertical) the content.
        CRect GetStripRect(const CRect& rc) const;
        // Stores the overflow of the cell's direction (fixed-size mode); none resets the scroll.
        void SetStripState(bool bHor, bool bOverflow);
        // The size of unit i in the content rectangle c.
        CSize GetUnitSize(size_t i, const CRect& c) const;
    };

    static constexpr UINT kTabWndId = 39321;
    static constexpr int kLockerTabValue = 255;
    static constexpr int kStripWidth = 12;

    CIoViewContainer();
    ~CIoViewContainer() override;

    // ---- the view ----
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    // The container's own XML name (each variant gives its own).
    virtual CString GetXmlName() const { return L"IoViewViewContainer"; }
    // The IoViewType the container writes and accepts: its entry in the view-type table.
    CString GetOwnXmlName() const;
    // The container has no title of its own to give.
    void SetChildFrameTitle() override {}
    // The container shows no merchandise of its own: its views take their own changes.
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    // The view base's key handling is not the container's: keys go to the control's own.
    BOOL PreTranslateMessage(MSG* pMsg) override { return CControlBase::PreTranslateMessage(pMsg); }
    // Line 5 passes a forced update on to the views of the cell shown, except lists of
    // merchandise; the first program's container takes none.
    void OnVDataForceUpdate() override;
    // Called once by the first paint after a layout was read.
    virtual void OnFirstPaintAfterLoad() {}

    // ---- keys and skin ----
    // Passes the keys on to the main frame's active view when it is a K-line or intraday
    // trend view of the cell shown; always 0.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Kind 2 (a new skin) also takes the tab colours again.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    // Activated as its page's view: the keys go to the shown cell's first view (a quote list
    // in a cell pages with Page Down and opens a row with Enter as it does on its own).
    void OnIoViewActive() override;

    // ---- tab strip callback ----
    DWORD OnLButtonDown2(CPoint point, long iTab) override;
    DWORD BlindLButtonBeforeRButtonDown(long) override { return 0; }

    // ---- what the frame and the tool bar ask ----
    bool HasPage(const CString& StrVirtualWnd) const;
    void ShowPageByName(const CString& StrVirtualWnd);
    CIoViewBase* FindPageIoView(const CString& StrVirtualWnd, CRuntimeClass* pClass) const;
    CIoViewBase* GetCurPageIoView() const;
    CString GetCurPageName() const;
    // Shows the cell of that layout id; false only without a main frame.
    bool ShowCell(int iLayoutId, bool bActivate);
    const CString& GetBindViewContainerGroup() const { return m_StrBindViewContainerGroup; }
    int GetCellCount() const { return int(m_aCells.size()); }
    const T_Cell* GetCell(int i) const { return (i >= 0 && i < GetCellCount()) ? &m_aCells[size_t(i)] : nullptr; }
    int GetCurLayoutId() const { return m_iCurLayoutId; }
    void SetShowTab(bool bShow) { m_bShowTab = bShow; }
    bool IsShowTab() const { return m_bShowTab; }
    int GetTabHeight() const { return m_iTabHeight; }
    CGuiTabWnd& GetTabWnd() { return m_GuiTabWnd; }
    // Every container among the main frame's views; the count (0 without a main frame).
    static int CollectContainers(CArray<CIoViewContainer*, CIoViewContainer*>& aContainers);

protected:
    bool FindCellById(int iLayoutId, T_Cell& Cell) const;
    bool FindCellByVirtualWnd(const CString& StrVirtualWnd, T_Cell& Cell) const;
    bool IsLockerCell(int iLayoutId) const;
    bool HasLockerCell() const;
    int GetTabLayoutId(int iTab) const;
    int FindTabIndex(int iLayoutId) const;

    // Reads a Tab or Locker group; a cell that cannot be read ends the group.
    void ReadGroup(TiXmlElement* pGroup, bool bLocker);
    bool ReadCell(TiXmlElement* pCellElement, T_Cell& Cell);
    void CreateTabStrip();
    void ApplyTabColors();
    // Places the units of the cell with that id (data requests with bRequest) and hides the rest.
    void ShowCellLayout(int iLayoutId, bool bRequest);
    void LayoutUnits(T_Cell& Cell, const CRect& rc, bool bRequest);
    static void MoveUnitView(const T_CellUnit& Unit, bool bShow);
    static void HideUnits(T_Cell& Cell);
    void SyncBindContainers(const T_Cell& Cell);
    // The client rectangle less the tab strip.
    CRect GetCellsRect() const;

    // The main frame's active view when it is a K-line or intraday trend view among the
    // units of the cell shown; null otherwise.
    CIoViewBase* ActiveChartOfShownCell() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CGuiTabWnd m_GuiTabWnd;
    int m_iTabHeight = 0;
    bool m_bShowTab = true;
    int m_iCurLayoutId = -1;
    std::vector<T_Cell> m_aCells;
    int m_iChildIdSeed = 100024;
    CString m_StrBindViewContainerGroup;
    bool m_bLayoutLoaded = false;
    bool m_bInBindSync = false;  // this container started the bind synchronisation now running
};

// Sets the window's parent; the previous parent (null when none or no window).
CWnd* ReparentWindow(CWnd* pWnd, CWnd* pParent);
