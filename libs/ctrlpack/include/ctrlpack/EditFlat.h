// CEditFlat: an edit control with a flat one-pixel frame (its colour changes with
// the focus), optional text and background colours, a tip text shown while it is
// empty, and an optional icon at its left edge.
//
// It is a standard "Edit" window (create it, or subclass a dialog's edit with
// SubclassDlgItem); the frame is drawn over the non-client border (WS_BORDER or
// WS_EX_CLIENTEDGE), the colours answer WM_CTLCOLOREDIT reflected by an MFC parent.
// Tip texts need a single-line edit: Create drops ES_MULTILINE (the text is centred
// vertically anyway).
#pragma once

#include "afx.h"

class CEditFlat : public CEdit {
    DECLARE_DYNAMIC(CEditFlat)
public:
    CEditFlat();
    ~CEditFlat() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // Shown while the edit is empty (a cue banner).
    void SetTipText(LPCTSTR lpszTip);
    CString GetTipText() const { return m_strTip; }
    // Kept for callers; the field draws its tip in a dimmed text colour.
    void SetTipColor(COLORREF clr) { m_clrTip = clr; }
    void SetTipTextColor(COLORREF clr) { m_clrTip = clr; }
    COLORREF GetTipColor() const { return m_clrTip; }

    // Colours; not set, the parent's WM_CTLCOLOREDIT answer applies.
    void SetBkColorref(COLORREF clr);
    void SetBkColor(COLORREF clr) { SetBkColorref(clr); }
    void SetTextColor(COLORREF clr);
    COLORREF GetBkColorref() const { return m_clrBk; }
    // Frame colours without and with the focus (CLR_DEFAULT: the skin's).
    void SetFrameColor(COLORREF clrNormal, COLORREF clrFocus = CLR_DEFAULT);
    COLORREF GetFrameColor(BOOL bFocus) const;

    // An icon at the left edge (not owned); text starts after nLeftSpace pixels.
    void SetImage(Gdiplus::Image* pImage, BOOL bRedraw = TRUE);
    // The same from a bitmap resource (owned).
    BOOL SetBitmap(UINT nIDBitmap);
    Gdiplus::Image* GetImage() const { return m_pImage; }
    // Inner layout: text margins left/right, the icon area's width = nLeft. The
    // top/bottom margins and the width/height are accepted for compatibility
    // (single-line text is centred vertically).
    void SetEditArea(int nLeft, int nTop, int nRight, int nBottom, int nWidth = 0, int nHeight = 0);
    CRect GetIconRect() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PreSubclassWindow() override;
    void ApplySettings();   // tip, margins and icon onto the window
    void DrawFrame();
    void UpdateIconWindow();
    void ApplyMargins();
    // A click on the icon (the derived search edit posts its message).
    virtual void OnIconClicked() {}
    virtual void PaintIcon(HDC hdc, const CRect& rc);
    friend LRESULT CALLBACK CtrlpackEditIconProc(HWND, UINT, WPARAM, LPARAM);

    CString m_strTip;
    COLORREF m_clrTip;
    COLORREF m_clrBk, m_clrText;
    BOOL m_bBkSet, m_bTextSet;
    COLORREF m_clrFrame, m_clrFrameFocus;
    HBRUSH m_hBkBrush;
    Gdiplus::Image* m_pImage;
    Gdiplus::Image* m_pOwnedImage;
    HWND m_hIconWnd;
    int m_nLeftSpace, m_nRightSpace;
    BOOL m_bFocus;
};
