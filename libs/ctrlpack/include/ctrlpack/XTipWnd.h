// CXTipWnd: a tip window that follows the mouse. Show places it just below and to
// the right of a point of its parent (kept on the screen), sized to its text: an
// optional bold title line, then the text's lines ("\n" separated). It never takes
// the focus or the mouse. Created once per owner (Create), shown and hidden freely.
#pragma once

#include "afx.h"

class CXTipWnd : public CWnd {
    DECLARE_DYNAMIC(CXTipWnd)
public:
    CXTipWnd();
    ~CXTipWnd() override;

    // A pop-up owned by pParentWnd (so it may reach outside the parent's area).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // ptPos: client coordinates of the parent (screen coordinates with bScreen).
    // nTitleStyle: 0 the title in bold above the text, 1 the title in the accent colour.
    void Show(CPoint ptPos, LPCTSTR lpszText, LPCTSTR lpszTitle = NULL, int nTitleStyle = 0, bool bScreen = false);
    void Hide();
    BOOL IsShowing() const;
    CString GetShowText() const { return m_strText; }
    CString GetShowTitle() const { return m_strTitle; }

    // Colours (CLR_DEFAULT: the skin's) and the font (face, pixel height).
    void SetColors(COLORREF clrBk, COLORREF clrText, COLORREF clrBorder = CLR_DEFAULT);
    void SetTipFont(LPCTSTR lpszFace, int nHeight);
    // Distance of the window from the point.
    void SetOffset(CSize sz) { m_szOffset = sz; }

    // The window's size for a text and title (for placing without showing).
    CSize CalcSize(LPCTSTR lpszText, LPCTSTR lpszTitle) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc);
    COLORREF BkColor() const;
    COLORREF TextColor() const;
    COLORREF BorderColor() const;

    HWND m_hOwnerWnd;
    CString m_strText, m_strTitle;
    int m_nTitleStyle;
    COLORREF m_clrBk, m_clrText, m_clrBorder;
    CString m_strFace;
    int m_nFontHeight;
    HFONT m_hFont, m_hBold;
    CSize m_szOffset;
};
