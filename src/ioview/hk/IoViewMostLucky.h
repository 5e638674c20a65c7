// The "大吉大利" view: a page of consecutive merchandise in a grid of "Row" x "Column" child
// views of one kind ("ChildView", an XML name of the view-type table). The first child shows
// the view's merchandise, each further one the next; the arrows page the whole grid a screen
// forward or back. Each child lives in a host window of its own inside this view and asks for
// its own data. UI thread only.
#pragma once

#include "ioview/base/IoViewBase.h"

#include <vector>

class CDC;

class CIoViewMostLucky : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMostLucky)
public:
    enum : UINT { kActiveSkinColor = 43 };
    static constexpr int kFirstControlId = 5429;  // the ids the grids' windows are counted from

    CIoViewMostLucky();
    ~CIoViewMostLucky() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override { m_bActive = m_hWnd && IsActiveInFrame() ? TRUE : FALSE; }
    void OnIoViewDeactive() override { m_bActive = FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool UiNotifyUpdate() override { return true; }

    // ---- the grid -----------------------------------------------------------------------------
    int GetRowCount() const { return m_iRowCount; }
    int GetColumnCount() const { return m_iColumnCount; }
    int GetChildCount() const { return int(m_aChildren.size()); }
    CIoViewBase* GetChild(int i) const { return i >= 0 && i < GetChildCount() ? m_aChildren[size_t(i)] : nullptr; }
    const CString& GetChildViewName() const { return m_StrChildView; }
    const CString& GetOwnTabName() const { return m_StrOwnTabName; }
    int GetGapH() const { return m_iGapH; }
    int GetGapV() const { return m_iGapV; }
    void RecalcLayout();
    // The whole grid a screen back (the merchandise before the first one shown) or forward
    // (those after the last one shown).
    void PageChildMerchs(bool bForward);
    // A keyboard-spirit result (the view takes ownership of a key it handles): 1 when handled.
    LRESULT OnMsgHotKey(WPARAM wParam, LPARAM lParam);

    // The cells of a grid in a client rectangle, row-major: a 1-pixel margin and the gaps
    // between cells; the last column and row reach to 2 pixels short of the client edge.
    // Empty for an empty client or no cells.
    static std::vector<CRect> CalcCellRects(const CRect& rcClient, int iRows, int iColumns, int iGapH, int iGapV);

protected:
    // Destroys the child views and their hosts and empties the list.
    void DestroyChildren();
    // The merchandise and those after it to the children in index order.
    void HandOutMerchs(CMerch* pMerch);
    void DrawFrameRect(CDC* pDC, const CRect& rc, COLORREF clr);
    static int NextControlId();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnHotKeyMsg(WPARAM wParam, LPARAM lParam) { return OnMsgHotKey(wParam, lParam); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_iRowCount = 0;
    int m_iColumnCount = 0;
    CString m_StrChildView;
    CString m_StrChildTabName;
    CString m_StrOwnTabName;
    std::vector<CIoViewBase*> m_aChildren;  // row-major; owned
    int m_iGapV = 1;
    int m_iGapH = 1;

    static int s_iControlId;
};
