// SingleFrameEdit and CNewSpinButtonCtrl: the number fields of the filter bars.
#include "ctrlpack/NewSpinButtonCtrl.h"
#include "ctrlpack/SingleFrameEdit.h"

#include "ctl/ctl_internal.h"

#include <algorithm>

using namespace ctrlpack::ctl;

IMPLEMENT_DYNAMIC(SingleFrameEdit, CEditFlat)

void SingleFrameEdit::SetTextColors(COLORREF clrNormal, COLORREF clrFocus)
{
    m_clrTextNormal = clrNormal;
    m_clrTextFocus = clrFocus;
    // From here on OnChildNotify() applies the two colours and a focus change repaints the field.
    m_bTextColors = true;
    SetTextColor(clrNormal);
}

bool SingleFrameEdit::AcceptsChar(wchar_t ch) const
{
    if (!m_bCheckInput || ch < L' ')
        return true;  // control keys (backspace, copy, paste) pass
    if (ch >= L'0' && ch <= L'9')
        return true;
    if (ch != L'.')
        return false;
    // One decimal point, unless the selection being replaced holds it.
    CString StrText;
    // Without a window the text counts as empty, and a point is accepted.
    int iStart = 0, iEnd = 0;
    if (GetSafeHwnd()) {
        GetWindowText(StrText);
        GetSel(iStart, iEnd);
    }
    const int iDot = StrText.Find(L'.');
    // In "1.5" the point has index 1: with the whole text selected (0 to 3) a new point may
    // replace it, with the caret at the end (3 to 3) it is refused.
    return iDot < 0 || (iDot >= iStart && iDot < iEnd);
}

LRESULT SingleFrameEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning without calling the base drops the character before the edit control sees it.
    if (message == WM_CHAR && !AcceptsChar(wchar_t(wParam)))
        return 0;
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        // The base handles the focus change first. The repaint then makes the control ask for its
        // colours again, and OnChildNotify() chooses by m_bFocus.
        const LRESULT r = CEditFlat::WindowProc(message, wParam, lParam);
        if (m_bTextColors)
            Invalidate(FALSE);
        return r;
    }
    return CEditFlat::WindowProc(message, wParam, lParam);
}

BOOL SingleFrameEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // An edit control asks with WM_CTLCOLORSTATIC when it is disabled or read-only.
    if (m_bTextColors && (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC)) {
        // The base goes first because it may set a text colour on the same DC; the one set last
        // wins. The base's result, the background brush, is passed on unchanged.
        const BOOL bDone = CEditFlat::OnChildNotify(message, wParam, lParam, pResult);
        ::SetTextColor(reinterpret_cast<HDC>(wParam), GetTextColorOf(m_bFocus));
        return bDone;
    }
    return CEditFlat::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- CNewSpinButtonCtrl ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewSpinButtonCtrl, CSpinButtonCtrl)

void CNewSpinButtonCtrl::SetColors(COLORREF clrBack, COLORREF clrArrow, COLORREF clrFrame)
{
    m_clrBack = clrBack;
    m_clrArrow = clrArrow;
    m_clrFrame = clrFrame;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

COLORREF CNewSpinButtonCtrl::GetBackColor() const
{
    return SetOrSkin(m_clrBack, RGB(255, 255, 255), RGB(30, 30, 34));
}

COLORREF CNewSpinButtonCtrl::GetArrowColor() const
{
    return SetOrSkin(m_clrArrow, RGB(90, 90, 90), RGB(200, 200, 200));
}

COLORREF CNewSpinButtonCtrl::GetFrameColor() const
{
    return SetOrSkin(m_clrFrame, RGB(200, 200, 204), RGB(72, 72, 80));
}

void CNewSpinButtonCtrl::Paint(HDC hdc, const CRect& rc)
{
    HBRUSH back = ::CreateSolidBrush(GetBackColor());
    ::FillRect(hdc, &rc, back);
    ::DeleteObject(back);
    HBRUSH frame = ::CreateSolidBrush(GetFrameColor());
    const int yMid = rc.top + rc.Height() / 2;
    // The halves share one row so that their borders form a single dividing line: a height of 20
    // gives rows 0 to 10 and 10 to 19.
    CRect halves[2] = {CRect(rc.left, rc.top, rc.right, yMid + 1), CRect(rc.left, yMid, rc.right, rc.bottom)};
    for (int i = 0; i < 2; ++i) {
        // m_iPressed is 1 for the upper half, -1 for the lower and 0 for neither.
        if (m_iPressed == (i == 0 ? 1 : -1)) {
            CRect in = halves[i];
            in.DeflateRect(1, 1);
            ::FillRect(hdc, &in, frame);
        }
        ::FrameRect(hdc, &halves[i], frame);
    }
    ::DeleteObject(frame);
    // A small triangle in each half: up in the upper one, down in the lower one.
    HBRUSH arrow = ::CreateSolidBrush(GetArrowColor());
    HPEN pen = ::CreatePen(PS_SOLID, 1, GetArrowColor());
    HGDIOBJ oldBrush = ::SelectObject(hdc, arrow), oldPen = ::SelectObject(hdc, pen);
    for (int i = 0; i < 2; ++i) {
        const CRect& h = halves[i];
        const int cx = (h.left + h.right) / 2, cy = (h.top + h.bottom) / 2;
        // An upper half 16 wide and 11 high has its centre at (8, 5) and w = min(6, 7) = 6, so the
        // tip is at (8, 2) and the base runs from (5, 5) to (11, 5). The lower limit of 1 keeps w
        // positive in a tiny control.
        const int w = std::max(1, std::min(h.Width() / 2 - 2, h.Height() - 4));
        const int tip = i == 0 ? cy - w / 2 : cy + w / 2, base = i == 0 ? tip + w / 2 : tip - w / 2;
        POINT pts[3] = {{cx, tip}, {cx - w / 2, base}, {cx + w / 2, base}};
        ::Polygon(hdc, pts, 3);
    }
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(arrow);
    ::DeleteObject(pen);
}

LRESULT CNewSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Paint() fills the whole client area, so erasing first would just add flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        CRect rc;
        GetClientRect(&rc);
        Paint(dc, rc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CRect rc;
        GetClientRect(&rc);
        // Records the pressed half for Paint(); the value change itself is left to the base class,
        // called after the switch.
        m_iPressed = GET_Y_LPARAM(lParam) < rc.top + rc.Height() / 2 ? 1 : -1;
        Invalidate(FALSE);
        break;
    }
    case WM_LBUTTONUP:
    // The capture can be lost without a button release, so this message clears the pressed look
    // too.
    case WM_CAPTURECHANGED:
        if (m_iPressed) {
            m_iPressed = 0;
            Invalidate(FALSE);
        }
        break;
    default:
        break;
    }
    return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
}
