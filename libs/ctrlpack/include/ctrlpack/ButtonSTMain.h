// CButtonSTMain: a flat skinned push button with a window of its own (owner-drawn). Six
// colours (SetColor): 0 background, 1 text, 2 background under the mouse or pressed,
// 3 text when pressed, 4 frame, 5 background when disabled. A disabled button
// (SetEnable(FALSE)) draws greyed and sends no command. A click sends WM_COMMAND
// (BN_CLICKED, control id) to the parent like any button.
#pragma once

#include "afx.h"

class CButtonSTMain : public CButton {
    DECLARE_DYNAMIC(CButtonSTMain)
public:
    enum { kColorCount = 6 };
    CButtonSTMain();
    ~CButtonSTMain() override;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    void SetColor(int iIndex, COLORREF clr, BOOL bRepaint = TRUE);
    COLORREF GetColor(int iIndex) const;
    // 1: the caption is drawn; 0: only the face.
    void SetShowText(int iShow);
    int GetShowText() const { return m_iShowText; }
    // Draws a one-pixel frame (bDraw) in the text colour; bRepaint repaints at once.
    void DrawBorder(BOOL bDraw, BOOL bRepaint);
    BOOL GetDrawBorder() const { return m_bDrawBorder; }
    void SetEnable(BOOL bEnable);
    BOOL GetEnable() const { return m_bEnable; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    COLORREF m_aColors[kColorCount];
    int m_iShowText = 1;
    BOOL m_bDrawBorder = FALSE;
    BOOL m_bEnable = TRUE;
};
