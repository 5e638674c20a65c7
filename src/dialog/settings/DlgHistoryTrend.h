// CDlgHistoryTrend: a past day of a chart's merchandise, modal: its intraday chart on the left
// and its minute tick query on the right. Page Up and Page Down step to the day bar before or
// after (within the merchandise's day K-lines); both views ask for the new day's data once the
// key is released. The band between the panes drags the right pane's width; a double click on
// the right pane gives it the whole window, and another restores the split. UI thread only.
#pragma once

#include "commonlib/GmtTime.h"
#include "ctrlpack/DialogEx.h"

#include <memory>

class CIoViewBase;
class CIoViewFenShiChaJia;
class CIoViewTrend;
class CMerch;

class CDlgHistoryTrend : public CDialogEx {
public:
    enum { IDD = 476, IDC_TREND = 261, IDC_TICKS = 262 };
    enum { kRightPaneWidth = 250, kSplitterWidth = 2 };

    CDlgHistoryTrend(CMerch* pMerch, CGmtTime Day, CWnd* pParent = nullptr);
    ~CDlgHistoryTrend() override;

    // Runs the dialog for the view's merchandise and the day; 2 (nothing shown) without a
    // view, a merchandise or a day after 1900, else the dialog's result.
    static INT_PTR ShowForDate(CIoViewBase* pView, CGmtTime Day);

    // One Page Up (-1) or Page Down (+1) press moves to the neighbouring day bar, clamped to
    // the first and the last; the release after a move asks both views for their data.
    void StepDay(bool bKeyDown, UINT nKey);
    // Shows the day in both views (their data is asked for on the key's release).
    void ShowDay(const CGmtTime& Day);

    CIoViewTrend* GetTrendView() const { return m_pTrend.get(); }
    // The band between the panes (empty without the right pane) and the right pane's width
    // (0: the default).
    CRect GetSplitterRect() const { return m_RectSplitter; }
    int GetRightWidth() const { return m_iRightWidth; }
    CIoViewFenShiChaJia* GetTickView() const { return m_pTicks.get(); }
    CGmtTime GetDay() const { return m_Day; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    void Layout();
    // The splitter's share of the mouse messages of the dialog and its children; true when
    // the message is consumed.
    bool HandleSplitterMouse(MSG* pMsg);
    bool InSplitterBand(const CPoint& pt) const;
    void DrawTrackLine(int x);
    // Both views ask for the data of the day shown.
    virtual void RequestViews();
    // The index of the day shown among the merchandise's day bars; -1 when none.
    int FindDayBar(int& iCount) const;

    CMerch* m_pMerch = nullptr;
    CGmtTime m_Day;
    std::unique_ptr<CIoViewTrend> m_pTrend;
    std::unique_ptr<CIoViewFenShiChaJia> m_pTicks;
    bool m_bStepped = false;
    CRect m_RectSplitter;
    CPoint m_ptDrag{-1, -1};  // the tracking line's point while dragging or hovering
    int m_iRightWidth = 0;
    // The frame's remembered minute tick query while this dialog is up.
    CIoViewFenShiChaJia* m_pFrameTimeFilterBefore = nullptr;
};
