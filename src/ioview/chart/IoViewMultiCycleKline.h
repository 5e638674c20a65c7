// The "多周期同列" view: one merchandise in a grid of K-line charts ("RowCount" x "ColumnCount"
// of its element), each in a cycle of its own. Grids of four and six charts take their cycles
// from a fixed table; every chart starts with MA over the bars and VOL below. The view owns the
// charts, lays them out with a 1-pixel margin and 2-pixel gaps, hands them the merchandise and
// routes the wheel, the arrows and the keyboard spirit to them. It requests nothing itself.
// UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"

#include <vector>

class CIoViewKLine;
class CDC;

class CIoViewMultiCycleKline : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMultiCycleKline)
public:
    enum : UINT {
        kTimerDefaultIndexes = 3200,  // one-shot, after the charts were made
        kTimerDefaultIndexesMs = 10,
        kChartIdBase = 1280,
        kHoverSkinColor = 43,
    };

    CIoViewMultiCycleKline();
    ~CIoViewMultiCycleKline() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    CIoViewBase* GetActiveIoView() override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool UiNotifyUpdate() override { return false; }

    // ---- the grid -----------------------------------------------------------------------------
    int GetRowCount() const { return m_iRowCount; }
    int GetColumnCount() const { return m_iColumnCount; }
    int GetChartCount() const { return int(m_aCharts.size()); }
    CIoViewKLine* GetChart(int i) const { return i >= 0 && i < GetChartCount() ? m_aCharts[size_t(i)] : nullptr; }
    int GetActiveIndex() const { return m_iActiveIndex; }
    const CRect& GetHoverFrame() const { return m_rcHoverFrame; }
    void SetActiveChild(int iIndex);
    // The chart whose window holds the point (client coordinates of this view); null when none.
    CIoViewKLine* HitTestChild(const CPoint& pt);
    void RecalcLayout();

    // The cycles (E_NodeTimeInterval values) a grid of that many charts gives its charts in
    // index order; empty when the charts keep their own.
    static std::vector<int> CyclesForChartCount(int iCount);
    // The cells of a grid in a client rectangle, row-major: a 1-pixel margin, 2-pixel gaps,
    // the last pixel row and column left out; the remainder of the division stays at the
    // right and bottom. Empty for a count of 0 or less.
    static std::vector<CRect> CalcCellRects(const CRect& rcClient, int iRows, int iColumns);

    // The wheel: up shows the previous merchandise of the order, down the next one.
    void StepMerchByWheel(bool bUp);
    // A keyboard-spirit result (the view takes ownership of a key it handles): 1 when handled.
    LRESULT OnMsgHotKey(WPARAM wParam, LPARAM lParam);

protected:
    void CreateChildCharts();
    void DestroyChildCharts();
    void DrawFrameRect(CDC* pDC, const CRect& rc, COLORREF clr);
    // The index of the chart whose window is hWnd or holds it; -1 when none.
    int ChartIndexOfWindow(HWND hWnd) const;
    void OnChartDoubleClick(CIoViewKLine* pChart);
    void TrackHover(const CPoint& ptClient);
    void EraseHoverFrame();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHotKeyMsg(WPARAM wParam, LPARAM lParam) { return OnMsgHotKey(wParam, lParam); }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::vector<CIoViewKLine*> m_aCharts;  // row-major; owned
    int m_iRowCount = 0;
    int m_iColumnCount = 0;
    int m_iActiveIndex = 0;
    CRect m_rcHoverFrame;
    bool m_bTrackingLeave = false;
};
