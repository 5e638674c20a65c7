// CBeautifulStatic: a label in its own colours; CCustomEdit: a flat edit in its own colours.
#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/CustomEdit.h"
#include "ctrlpack/FontFactory.h"

IMPLEMENT_DYNAMIC(CBeautifulStatic, CPaintedStatic)

void CBeautifulStatic::SetBkColor(COLORREF clr)
{
    // The colour is kept even without a window, so it can be set before the control exists; Paint
    // picks it up later.
    m_clrBk = clr;
    if (GetSafeHwnd())
        Invalidate();
}

void CBeautifulStatic::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (GetSafeHwnd())
        Invalidate();
}

// Zero or a negative size drops the label's own font, and Paint falls back to the one set on the
// window.
void CBeautifulStatic::SetFontSize(int iPixels)
{
    m_iFontPixels = iPixels > 0 ? iPixels : 0;
    // The old font must be deleted first, since a CFont that still holds a handle cannot take a
    // new one.
    if (m_Font.GetSafeHandle())
        m_Font.DeleteObject();
    if (m_iFontPixels > 0) {
        LOGFONT lf{};
        // A negative height asks for the character height without internal leading, so 16 gives
        // characters of 16 pixels.
        lf.lfHeight = -m_iFontPixels;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        const CString StrFace = gFontFactory.GetExistFontName(L"宋体");
        wcsncpy(lf.lfFaceName, StrFace.GetString(), LF_FACESIZE - 1);
        m_Font.CreateFontIndirect(&lf);
    }
    if (GetSafeHwnd())
        Invalidate();
}

void CBeautifulStatic::SetTextFormat(UINT nFormat)
{
    m_nFormat = nFormat;
    if (GetSafeHwnd())
        Invalidate();
}

void CBeautifulStatic::Paint(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    // CLR_DEFAULT is resolved at each painting, so the label follows a change of the system
    // colours.
    dc.FillSolidRect(&rc, m_clrBk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_clrBk);
    CString StrText;
    GetWindowText(StrText);
    if (StrText.IsEmpty())
        return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrText == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrText);
    CFont* pFont = m_Font.GetSafeHandle() ? &m_Font : GetFont();
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    // DT_VCENTER works only together with DT_SINGLELINE, so both are forced and m_nFormat is left
    // to choose things like the horizontal alignment.
    dc.DrawText(StrText, &rc, m_nFormat | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (pOld)
        dc.SelectObject(pOld);
}

LRESULT CBeautifulStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        // Goes straight to CStatic, past CPaintedStatic, to store the text; the repaint then shows
        // it through Paint.
        const LRESULT r = CStatic::WindowProc(message, wParam, lParam);
        Invalidate();
        return r;
    }
    default:
        return CPaintedStatic::WindowProc(message, wParam, lParam);
    }
}

// ---- CCustomEdit -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCustomEdit, CEditFlat)

void CCustomEdit::SetColors(COLORREF clrBk, COLORREF clrFrame, COLORREF clrText, COLORREF clrTextFocus)
{
    m_clrTextNormal = clrText;
    m_clrTextFocus = clrTextFocus;
    SetBkColorref(clrBk);
    SetFrameColor(clrFrame, clrFrame);
    // The handle is checked first because GetFocus can return null, which would equal the null
    // handle of a control not yet created and pick the focus colour.
    SetTextColor(GetSafeHwnd() && ::GetFocus() == GetSafeHwnd() ? clrTextFocus : clrText);
}

LRESULT CCustomEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The colour is switched before the base class handles the message. CLR_DEFAULT means no
    // colour was chosen for that state, and the current one stays.
    if (message == WM_SETFOCUS && m_clrTextFocus != CLR_DEFAULT)
        SetTextColor(m_clrTextFocus);
    else if (message == WM_KILLFOCUS && m_clrTextNormal != CLR_DEFAULT)
        SetTextColor(m_clrTextNormal);
    return CEditFlat::WindowProc(message, wParam, lParam);
}
