// A dialog that paints its own frame: a gradient caption with the program icon, the title in
// bold and a close glyph, and gradient borders. Enter and Escape do not end it.
#pragma once

#include "afxdialog.h"
#include "afxwin.h"

class CDialogClr : public CDialog {
    DECLARE_DYNAMIC(CDialogClr)
public:
    CDialogClr(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CDialogClr() override;

    static constexpr int kBorder = 3;
    static constexpr COLORREF kClientBk = RGB(236, 233, 216);
    static constexpr COLORREF kStaticText = RGB(0, 100, 0);
    static constexpr COLORREF kCloseHot = RGB(127, 0, 0);
    static int CaptionHeight();

    // The close glyph's cell in screen coordinates, empty before the first frame paint.
    CRect GetCloseRect() const { return m_rcClose; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    void DrawFrame(CDC* pDC);
    void DrawCloseGlyph(CDC* pDC, bool bHot);

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    CRect m_rcIcon;
    CRect m_rcClose;
    COLORREF m_clrCaptionBottom = 0;
    COLORREF m_clrCaptionTop = 0;
    COLORREF m_clrCaptionText = 0;
    COLORREF m_clrClose = 0;
    HICON m_hIcon = nullptr;
    CBrush m_brBk;
};
