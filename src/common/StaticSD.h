// The caption strip at the top of several panels: a title on its own, or a title with
// a large figure and two small stacked figures, over two thin lines along the bottom,
// in the colours and fonts of the view it sits in (else of the face scheme).
#pragma once

#include "afxwin.h"
#include "afxctrl.h"

class CStaticSD : public CStatic {
    DECLARE_DYNAMIC(CStaticSD)
public:
    CStaticSD();
    ~CStaticSD() override;

    // title: text from the first '(' on is drawn smaller when a value is shown;
    // value: empty, or three figures joined by '|' ("12.5|+0.30|+2.46%").
    void SetTexts(CString strTitle, CString strValue);
    void SetOwnerValues(int nValue1, int nValue2, int nValue3);

    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetValue() const { return m_strValue; }

    // Paints the label into `pDC` over `rcClient` (what WM_PAINT draws through a
    // memory DC).
    void DrawLabel(CDC* pDC, const CRect& rcClient);

    // Splits "A|B|C" (no '|': all empty; one '|': B and C empty).
    static void SplitValue(const CString& strValue, CString& strA, CString& strB, CString& strC);
    // The colour slot of the figures inside a view for the change B: fall (8) when it
    // holds a '-', unchanged (7) when it is exactly "0.00", else rise (6).
    static int FigureColorSlot(const CString& strB);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    COLORREF LabelColor(int nSlot);
    CFont* LabelFont(int nSlot);
    bool ParentIsView() const;

    CString m_strTitle;
    CString m_strValue;
    int m_nOwnerValue1 = -1;
    int m_nOwnerValue2 = -1;
    int m_nOwnerValue3 = 0;
    int m_nFrame = 0;
    int m_nTagMode = 0;
    COLORREF m_clrTag = 0;
    CString m_strTag;
    CRect m_rcTag;
    bool m_bCornerMark = false;
};
