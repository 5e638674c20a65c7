// The "多合约同列" view: several merchandise side by side, each in a child chart view of its
// own. The cells form a grid of up to four by four K-line views, a grid of trend views, or up
// to four columns of a K-line view above a trend view; they show consecutive merchandise of
// the list the user came from (else of the merchandise directory). Page keys and the wheel
// turn the pages, the arrows move the highlighted cell or zoom all K-line cells together,
// and Enter or a double click opens the highlighted cell's merchandise in its full chart.
//
// Every cell is a whole view of the framework that asks for its own data; the view itself
// requests nothing.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewKLine;
class CIoViewTrend;
class CMerch;

class CIoViewDuoGuTongLie : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDuoGuTongLie)
public:
    enum E_SubViewType {
        ESVTKLine = 0,       // a grid of K-line cells
        ESVTTrend = 1,       // a grid of trend cells
        ESVTKLineTrend = 2,  // columns of a K-line cell above a trend cell
    };
    enum : UINT {
        kTimerFirstMerch = 1115,    // 50 ms: cells made after the merchandise came take it
        kTimerDefaultIndex = 1116,  // 10 ms after new cells got their merchandise: "MA"
        kKLineCellIdBase = 768,
        kTrendCellIdBase = 1024,
        kMsgHotKeyChosen = 0x600,   // WPARAM: a CHotKey the view owns from now on
    };
    enum { kMaxRows = 4, kMaxColumns = 4 };

    CIoViewDuoGuTongLie();
    ~CIoViewDuoGuTongLie() override;

    // ---- the view's own operations -------------------------------------------------------
    // A new layout (types outside 0..2 change nothing): the old cells go, new ones come with
    // the page's merchandise.
    void SetSubView(int iType, int iRows, int iColumns);
    // A page of merchandise beginning with the given one (null: the view's own); nothing
    // without cells.
    void ShowMerch(CMerch* pMerch);
    // The highlighted cell shows the merchandise (null: the view's own); nothing without cells.
    void SetCurrentCellMerch(CMerch* pMerch);
    // Turns pages: above 0 back, below 0 forward.
    void PageMerchs(int iPages);
    void SetActiveSubView(int iIndex);
    // The cells in list order: K-line cells, then trend cells (type 2: all K-line cells first).
    void GetSubViews(CArray<CIoViewBase*, CIoViewBase*>& aViews) const;
    // Opens the highlighted cell's merchandise in its full chart page (a K-line cell's cycle
    // goes with it).
    void OpenActiveMerchChart();

    int GetSubViewType() const { return m_iSubViewType; }
    int GetRowCount() const { return m_iRows; }
    int GetColumnCount() const { return m_iColumns; }
    int GetCellCount() const { return m_iCellCount; }
    int GetActiveIndex() const { return m_iActiveIndex; }
    CMerch* GetPageAnchor() const { return m_pPageAnchor; }
    CMerch* GetShownMerch() const { return m_pShownMerch; }
    const CArray<CIoViewKLine*, CIoViewKLine*>& GetKLineCells() const { return m_aKLineCells; }
    const CArray<CIoViewTrend*, CIoViewTrend*>& GetTrendCells() const { return m_aTrendCells; }

    // ---- the view base --------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    CIoViewBase* GetActiveIoView() override;
    CMerch* GetMerchXml() override;
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    BOOL IsIoViewContainer() override { return TRUE; }
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL GetStdMenuEnable(MSG* pMsg) override { (void)pMsg; return TRUE; }
    void KLineCycleChange(UINT nCycle) override { (void)nCycle; }
    void RequestViewData() override {}
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void AddXmlExtraAttributes(TiXmlElement& Element) override;

    // Whether a message for a cell's window belongs to this view (its page keys, the wheel,
    // Enter, F5, a double click): the cells leave those to it.
    bool IsOwnCellMessage(const MSG* pMsg) const;

protected:
    // Opens the full chart page of the command (33351 trend, 33352 K-line) for the
    // merchandise and answers the frame's active view then; a seam for tests.
    virtual CIoViewBase* OpenFullChart(int iCommand, CMerch* pMerch);

    void CreateSubViews();
    void DeleteSubViews();
    void ShowSubViews(int iType);
    void SetMerchToSubViews(CMerch* pMerch);
    void LayoutSubViews();
    void CopyFaceToSubViews();
    void AddDefaultIndex();
    // The list the cells step through: the list the view was opened from, else the view.
    CIoViewBase* MerchSource();
    // The next (or previous) merchandise of the list; none at its end.
    CMerch* StepMerch(CMerch* pMerch, bool bPrev);
    // The list's first merchandise, walking back from the given one.
    CMerch* FirstOfList(CMerch* pMerch);
    // How many merchandise a page shows (type 2: one a column).
    int MerchsPerPage() const;
    // The cells of page position i (type 2: both cells of column i).
    void GiveCellsOfPosition(int i, CMerch* pMerch);
    void GiveCell(CIoViewBase* pCell, CMerch* pMerch);
    int HitCell(CPoint ptClient) const;
    int CellIndexOfWindow(HWND hWnd) const;
    void HandleKey(UINT nChar);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHotKeyChosen(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CArray<CIoViewKLine*, CIoViewKLine*> m_aKLineCells;  // owned
    CArray<CIoViewTrend*, CIoViewTrend*> m_aTrendCells;  // owned
    int m_iActiveIndex = 0;
    CMerch* m_pShownMerch = nullptr;  // what the first cell was last given
    int m_iSubViewType = ESVTKLine;
    int m_iCellCount = 0;
    int m_iRows = 0;
    int m_iColumns = 0;
    CMerch* m_pPageAnchor = nullptr;  // the first cell's merchandise of the page
};
