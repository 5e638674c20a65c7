/*
 * An owner-drawn push button painted from a table of six colours. The setters store a value and
 * repaint if the window exists, so the look can be prepared before Create. DrawItem reads the
 * stored values together with the item state Windows passes in and does all the painting.
 */
#include "ctrlpack/ButtonSTMain.h"

IMPLEMENT_DYNAMIC(CButtonSTMain, CButton)

CButtonSTMain::CButtonSTMain()
{
    // By index, as DrawItem uses them: 0 background, 1 text, 2 pressed background, 3 pressed text,
    // 4 outer frame, 5 disabled background.
    m_aColors[0] = RGB(240, 240, 240);
    m_aColors[1] = RGB(0, 0, 0);
    m_aColors[2] = RGB(220, 220, 220);
    m_aColors[3] = RGB(0, 0, 0);
    m_aColors[4] = RGB(160, 160, 160);
    m_aColors[5] = RGB(240, 240, 240);
}

CButtonSTMain::~CButtonSTMain() = default;

BOOL CButtonSTMain::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Without BS_OWNERDRAW Windows would draw the button itself and DrawItem would not be called.
    return CButton::Create(lpszCaption, dwStyle | BS_OWNERDRAW, rect, pParentWnd, nID);
}

void CButtonSTMain::SetColor(int iIndex, COLORREF clr, BOOL bRepaint)
{
    if (iIndex < 0 || iIndex >= kColorCount)
        return;
    // Just the RGB bytes are kept, so a special value such as CLR_DEFAULT (0xFF000000) becomes
    // black.
    m_aColors[iIndex] = clr & 0xFFFFFF;
    if (bRepaint && GetSafeHwnd())
        Invalidate();
}

COLORREF CButtonSTMain::GetColor(int iIndex) const
{
    // An index out of range gives 0, which cannot be told from a stored black.
    return (iIndex >= 0 && iIndex < kColorCount) ? m_aColors[iIndex] : 0;
}

void CButtonSTMain::SetShowText(int iShow)
{
    m_iShowText = iShow;
    if (GetSafeHwnd())
        Invalidate();
}

void CButtonSTMain::DrawBorder(BOOL bDraw, BOOL bRepaint)
{
    m_bDrawBorder = bDraw;
    if (bRepaint && GetSafeHwnd())
        Invalidate();
}

void CButtonSTMain::SetEnable(BOOL bEnable)
{
    m_bEnable = bEnable ? TRUE : FALSE;
    if (GetSafeHwnd()) {
        EnableWindow(m_bEnable);
        Invalidate();
    }
}

void CButtonSTMain::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC)
        return;
    const CRect rc(lpDIS->rcItem);
    // Either flag is enough, so a window disabled directly through EnableWindow is also drawn as
    // disabled.
    const bool bDisabled = !m_bEnable || (lpDIS->itemState & ODS_DISABLED);
    const bool bPressed = (lpDIS->itemState & ODS_SELECTED) != 0;
    COLORREF clrBack = bDisabled ? m_aColors[5] : (bPressed ? m_aColors[2] : m_aColors[0]);
    COLORREF clrText = bPressed ? m_aColors[3] : m_aColors[1];
    // Halfway between text and background: black on 240 gives (0 + 240) / 2 = 120 per channel, a
    // grey that fades with whatever colours are set.
    if (bDisabled)
        clrText = RGB((GetRValue(clrText) + GetRValue(clrBack)) / 2, (GetGValue(clrText) + GetGValue(clrBack)) / 2,
                      (GetBValue(clrText) + GetBValue(clrBack)) / 2);
    pDC->FillSolidRect(&rc, clrBack);
    CBrush frame(m_aColors[4]);
    pDC->FrameRect(&rc, &frame);
    // The extra border lies one pixel inside the outer frame and takes the text colour, so it
    // changes with the pressed and disabled states.
    if (m_bDrawBorder) {
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        CBrush border(clrText);
        pDC->FrameRect(&inner, &border);
    }
    if (m_iShowText) {
        CString StrText;
        GetWindowText(StrText);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(clrText);
        CFont* pOld = pDC->SelectObject(GetFont());
        CRect rcText = rc;
        pDC->DrawText(StrText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            pDC->SelectObject(pOld);
    }
}
