// The index-quote container: a view container that stacks single-merchandise panels (price,
// detail, time-sharing spread, broker queue...) one above the other, each as tall as the
// panel asks, and scrolls the stack with a vertical bar when it is taller than the view.
// Heights and scrolling apply to its first cell; the cell laid out is the current tab's.
// UI thread only.
#pragma once

#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewContainer.h"

class CIoViewContainer_DPBJ : public CIoViewContainer {
    DECLARE_DYNCREATE(CIoViewContainer_DPBJ)
public:
    // A panel that changed its height posts this to its grandparent (the container).
    enum : UINT { UM_PanelHeightChanged = 4010 };
    static constexpr UINT kScrollBarId = 9000;
    // While the thumb is dragged, positions closer than this to the last applied are dropped.
    static constexpr DWORD kDragScrollMs = 150;

    CIoViewContainer_DPBJ() = default;
    ~CIoViewContainer_DPBJ() override = default;

    CString GetXmlName() const override { return L"IoViewContainer_DPBJ"; }
    void OnFirstPaintAfterLoad() override { RefreshLayout(true); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The working cell's shown views request now; hidden ones from their own timer.
    void OnVDataForceUpdate() override;
    // Kind 2 (a new skin) reloads the scroll bar's images; nothing else of the skin here.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // Heights, scroll bar and layout of the current tab's cell again.
    void RefreshLayout(bool bRequest);
    CXScrollBar& GetScrollBar() { return m_XScrollBar; }
    // The cell heights and scrolling work on: the first cell, or an empty one.
    T_Cell& GetWorkingCell() { return m_aCells.empty() ? m_DefaultCell : m_aCells[0]; }

protected:
    void CalcFixedHeights();
    void UpdateScrollBar();
    void LayoutCurrentTab(bool bRequest);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnPanelHeightChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CXScrollBar m_XScrollBar;
    DWORD m_dwLastDragScroll = 0;
    T_Cell m_DefaultCell;
};
