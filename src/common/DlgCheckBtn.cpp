/*
 * Implements a check box as an owner-drawn button that keeps its own check and hover state. Mouse
 * and BM_SETCHECK handlers change that state, then either invalidate the window or draw at once
 * through DrawWithState, which hands DrawItem a request like the one Windows sends. DrawItem
 * paints background, box, tick and text in that order, borrowing the parent's background when the
 * button is transparent. A small group class at the end clears the other buttons through messages.
 * The button object deletes itself with its window, so it has to be created with new.
 */
#include "common/DlgCheckBtn.h"

#include "commonlib/ImageUtil.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDlgCheckBtn, CButton)

BEGIN_MESSAGE_MAP(CDlgCheckBtn, CButton)
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(BM_SETCHECK, &CDlgCheckBtn::OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, &CDlgCheckBtn::OnGetCheck)
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

namespace {

const COLORREF kTickColour = RGB(33, 161, 33);
// Side of the box in pixels when no tick image sets the size.
const int kBoxSize = 13;

// A radial blend: `to` at the centre, fading to `from` at `range` pixels and beyond.
COLORREF RayColour(COLORREF from, COLORREF to, int range, CPoint centre, int x, int y)
{
    double d = std::hypot(double(x - centre.x), double(y - centre.y));
    // The blend weight falls linearly from 1 to 0 and is kept from going negative. With range 16
    // and distance 8 it is 0.5, so a channel going from 255 to 222 gives 239. The range must not
    // be zero.
    double t = std::max(0.0, 1.0 - d / range);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

void DrawImageInto(HDC hdc, Gdiplus::Image* pImage, const CRect& rc)
{
    Gdiplus::Graphics g(hdc);
    // The image is stretched to the rectangle. GDI+ must already be started.
    g.DrawImage(pImage, Gdiplus::RectF(Gdiplus::REAL(rc.left), Gdiplus::REAL(rc.top), Gdiplus::REAL(rc.Width()),
                                       Gdiplus::REAL(rc.Height())));
}

} // namespace

// Only the font description is filled here; m_font stays empty until SetTextFont, and DrawItem
// uses the window's font until then.
CDlgCheckBtn::CDlgCheckBtn()
    : m_bTransparent(FALSE), m_bHover(FALSE), m_nCheck(0), m_clrText(::GetSysColor(COLOR_BTNTEXT)),
      m_pBoxImage(nullptr), m_pCheckImage(nullptr), m_lf{}
{
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_lf), &m_lf);
}

CDlgCheckBtn::~CDlgCheckBtn()
{
    FreeImages();
    m_font.DeleteObject();
}

void CDlgCheckBtn::FreeImages()
{
    delete m_pBoxImage;
    delete m_pCheckImage;
    // Cleared so that a second call, or the destructor after LoadImages, does not delete the same
    // images twice.
    m_pBoxImage = m_pCheckImage = nullptr;
}

void CDlgCheckBtn::PostNcDestroy()
{
    CButton::PostNcDestroy();
    // Must stay the last statement, since no member exists after it. Owners must not delete the
    // button themselves once it has had a window.
    delete this;
}

// The low five style bits, which include the button type, are replaced and the others kept: type
// 0x3, an automatic check box, becomes 0xB. The later tests of bit 0x2 rely on this, as that bit
// is part of BS_OWNERDRAW.
void CDlgCheckBtn::PreSubclassWindow()
{
    // Owner draw, whatever button type the template gave.
    DWORD dwStyle = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, LONG((dwStyle & ~0x1FUL) | BS_OWNERDRAW));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CButton::PreSubclassWindow();
}

void CDlgCheckBtn::SetCheckState(int nState)
{
    // An unchanged state costs no drawing. Any number is accepted, but only 1 shows a tick.
    if (nState == m_nCheck)
        return;
    m_nCheck = nState;
    RedrawCheck();
}

BOOL CDlgCheckBtn::LoadImages(UINT nIDCheck, UINT nIDBox)
{
    FreeImages();
    m_pCheckImage = ImageFromIDResource(nIDCheck, L"PNG");
    m_pBoxImage = ImageFromIDResource(nIDBox, L"PNG");
    // Only the box image decides the result; without a tick image DrawItem draws the tick with
    // lines.
    return m_pBoxImage != nullptr;
}

void CDlgCheckBtn::SetImages(Gdiplus::Image* pCheck, Gdiplus::Image* pBox)
{
    // The button takes ownership of both images and deletes them later, so they must come from new
    // and must not be one and the same object. Passing the current image again keeps it, and null
    // returns to the built-in drawing.
    if (pCheck != m_pCheckImage)
        delete m_pCheckImage;
    if (pBox != m_pBoxImage)
        delete m_pBoxImage;
    m_pCheckImage = pCheck;
    m_pBoxImage = pBox;
}

void CDlgCheckBtn::SetTextFont(int nSize, LPCTSTR lpszFace, BOOL bRedraw)
{
    // The old font has to go first, because a CFont that still holds a handle cannot take a new
    // one.
    m_font.DeleteObject();
    // A negative height asks GDI for the character height in pixels instead of the cell height, so
    // 12 is stored as -12.
    m_lf.lfHeight = -nSize;
    wcsncpy(m_lf.lfFaceName, lpszFace ? lpszFace : L"", LF_FACESIZE - 1);
    // wcsncpy adds no terminator when the name fills the buffer, so one is written here; at most
    // 31 characters are kept.
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    if (!m_font.CreateFontIndirect(&m_lf))
        m_font.CreateFontIndirect(&m_lf);
    if (bRedraw && ::IsWindow(m_hWnd))
        Invalidate();
}

void CDlgCheckBtn::DrawWithState(UINT nAction, UINT nState)
{
    if (!::IsWindow(m_hWnd))
        return;
    // Draws straight into the window without waiting for WM_PAINT, so the change shows at once.
    // The state bits are just those the caller passes.
    CClientDC dc(this);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID());
    dis.itemID = 0;
    dis.itemAction = nAction;
    dis.itemState = nState;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
}

void CDlgCheckBtn::RedrawCheck()
{
    DrawWithState(ODA_DRAWENTIRE, ODS_FOCUS | (m_nCheck == 1 ? ODS_SELECTED : 0));
}

CRect CDlgCheckBtn::GetBoxRect(const CRect& rcItem) const
{
    CRect rcBox(0, 0, kBoxSize, kBoxSize);
    // A tick image sets the size of the box too, so the tick and a box image share one rectangle.
    if (m_pCheckImage)
        rcBox = CRect(0, 0, int(m_pCheckImage->GetWidth()), int(m_pCheckImage->GetHeight()));
    // Centres the box vertically: 21 pixels of height and a 13 pixel box give an offset of 4. In a
    // lower item the box stays at the top.
    if (rcItem.Height() >= rcBox.Height())
        rcBox.OffsetRect(0, rcItem.top + (rcItem.Height() - rcBox.Height()) / 2);
    return rcBox;
}

void CDlgCheckBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!(GetStyle() & 0x2)) {
        CButton::DrawItem(lpDIS);
        return;
    }
    CDC dc;
    // The DC belongs to the caller and is only wrapped here. It must be detached at the end,
    // because the CDC destructor would otherwise delete it.
    dc.Attach(lpDIS->hDC);
    CString strText;
    GetWindowText(strText);
    CRect rcItem(lpDIS->rcItem);
    const UINT nState = lpDIS->itemState;
    const BOOL bDisabled = (nState & ODS_DISABLED) != 0;

    CWnd* pParent = GetParent();
    // Asks the parent as a static control would, so it can supply the background brush.
    HBRUSH hbr = pParent ? reinterpret_cast<HBRUSH>(pParent->SendMessage(
                               WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(lpDIS->hDC),
                               reinterpret_cast<LPARAM>(m_hWnd)))
                         : nullptr;
    if (m_bTransparent) {
        DrawParentBackground(&dc);
    } else {
        // With no parent, or no brush from it, the standard button face is used.
        if (!hbr)
            hbr = ::GetSysColorBrush(COLOR_BTNFACE);
        HGDIOBJ hOldPen = ::SelectObject(lpDIS->hDC, ::GetStockObject(NULL_PEN));
        ::FillRect(lpDIS->hDC, &rcItem, hbr);
        ::SelectObject(lpDIS->hDC, hOldPen);
    }

    // The font set by SetTextFont wins over the window's own. If neither exists, the DC keeps its
    // current font.
    CFont* pFont = m_font.GetSafeHandle() ? &m_font : GetFont();
    CFont* pOldFont = pFont ? dc.SelectObject(pFont) : nullptr;

    COLORREF clrTick = kTickColour;
    COLORREF clrText = m_clrText;
    CRect rcBox = GetBoxRect(rcItem);
    if (m_pBoxImage)
        DrawImageInto(lpDIS->hDC, m_pBoxImage, rcBox);

    COLORREF clrFrame = bDisabled ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(127, 127, 127);
    dc.Draw3dRect(rcBox, clrFrame, clrFrame);
    CRect rcInner(rcBox);
    rcInner.DeflateRect(1, 1);
    if (bDisabled) {
        ::FillRect(lpDIS->hDC, &rcInner, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        clrText = clrTick = clrFrame;
    } else {
        const BOOL bSelected = (nState & ODS_SELECTED) != 0;
        const COLORREF clrDark = bSelected ? RGB(180, 180, 180) : RGB(222, 222, 222);
        // The last pixel inside the rectangle, as right and bottom lie just outside. The shade is
        // darkest there and fades towards the upper left: in an 11 pixel interior the opposite
        // corner is about 14 pixels away, leaving a weight near 0.12.
        const CPoint ptBR(rcInner.right - 1, rcInner.bottom - 1);
        for (int y = rcInner.top; y < rcInner.bottom; ++y)
            for (int x = rcInner.left; x < rcInner.right; ++x)
                dc.SetPixelV(x, y, RayColour(RGB(255, 255, 255), clrDark, 16, ptBR, x, y));
        // Hovering adds an orange glow in a ring two pixels wide, strongest at the upper left. The
        // core is skipped so that its shading remains: 7 by 7 pixels of an 11 by 11 interior.
        if (!bSelected && m_bHover) {
            CRect rcCore(rcInner);
            rcCore.DeflateRect(2, 2);
            for (int y = rcInner.top; y < rcInner.bottom; ++y)
                for (int x = rcInner.left; x < rcInner.right; ++x)
                    if (!rcCore.PtInRect(CPoint(x, y)))
                        dc.SetPixelV(x, y,
                                     RayColour(RGB(255, 240, 207), RGB(248, 170, 40), 16, rcInner.TopLeft(), x, y));
        }
    }

    if (m_nCheck == 1) {
        if (m_pCheckImage) {
            DrawImageInto(lpDIS->hDC, m_pCheckImage, rcBox);
        } else {
            CRect rc(rcBox);
            rc.DeflateRect(3, 3);
            CPen pen(PS_SOLID, 1, clrTick);
            CPen* pOldPen = dc.SelectObject(&pen);
            // Three copies, each one pixel higher, make the tick three pixels thick. For a 13
            // pixel box at the origin the first copy runs from (3,7) down to (5,9) and then up to
            // (9,5), as LineTo leaves out its end point.
            for (int i = 0; i < 3; ++i) {
                dc.MoveTo(rc.left, rc.bottom - 3 - i);
                dc.LineTo(rc.left + 3, rc.bottom - i);
                dc.MoveTo(rc.left + 2, rc.bottom - 1 - i);
                dc.LineTo(rc.right, rc.top + 1 - i);
            }
            dc.SelectObject(pOldPen);
        }
    }

    CRect rcText(rcItem);
    rcText.left = rcBox.right + 3;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(bDisabled ? ::GetSysColor(COLOR_GRAYTEXT) : clrText);
    int h = dc.DrawText(strText, rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (h > 0) {
        CSize sz = dc.GetTextExtent(strText);
        int nTop = rcText.top + (rcText.Height() - h) / 2;   // where the centred line sits
        CRect rcFocus(rcText.left, nTop, rcText.left + sz.cx, nTop + h);
        rcFocus.InflateRect(1, 1);
        if (nState & ODS_FOCUS)
            dc.DrawFocusRect(rcFocus);
    }

    if (pOldFont)
        dc.SelectObject(pOldFont);
    // Gives the handle back to the caller undeleted.
    dc.Detach();
}

void CDlgCheckBtn::DrawParentBackground(CDC* pDC)
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    CRect rc;
    GetClientRect(rc);
    ClientToScreen(rc);
    // The rectangle is now the button's area in the parent's coordinates, used for both the
    // clipping and the copy below.
    pParent->ScreenToClient(rc);
    CRect rcParent;
    pParent->GetClientRect(rcParent);

    CDC* pParentDC = pParent->GetDC();
    CDC memDC;
    memDC.CreateCompatibleDC(pParentDC);
    CBitmap bmp;
    // Made from the parent's DC, since a fresh memory DC would yield a monochrome bitmap. It has
    // the parent's full size so that the parent can paint at its usual coordinates, and at least
    // one pixel each way because a zero size gives no usable colour bitmap.
    bmp.CreateCompatibleBitmap(pParentDC, std::max(1, rcParent.Width()), std::max(1, rcParent.Height()));
    CBitmap* pOldBmp = memDC.SelectObject(&bmp);
    CRgn clip;
    clip.CreateRectRgnIndirect(rc);
    // Limits the parent's painting to the part that will be copied.
    memDC.SelectClipRgn(&clip);
    // The parent erases into the memory DC, so a pattern or picture lines up with what surrounds
    // the button.
    pParent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memDC.GetSafeHdc()), 0);
    pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, rc.left, rc.top, SRCCOPY);
    // The bitmap must leave the DC before its destructor runs, because GDI does not delete a
    // selected bitmap.
    memDC.SelectObject(pOldBmp);
    pParent->ReleaseDC(pParentDC);
}

void CDlgCheckBtn::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!(GetStyle() & 0x2)) {
        CButton::OnMouseMove(nFlags, point);
        return;
    }
    // Leave tracking ends after one WM_MOUSELEAVE, so it is requested again on each move.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CRect rc;
    GetClientRect(rc);
    // While the mouse is captured, moves outside the button arrive here too, so the point has to
    // be tested.
    BOOL bInside = rc.PtInRect(point);
    // Repainting only on a change avoids redrawing at every move.
    if (bInside != m_bHover) {
        m_bHover = bInside;
        Invalidate();
    }
}

void CDlgCheckBtn::OnMouseLeave()
{
    if ((GetStyle() & 0x2) && m_bHover) {
        m_bHover = FALSE;
        Invalidate();
    }
    Default();
}

void CDlgCheckBtn::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    // With the capture held, the release reaches this button even if the pointer has left it.
    SetCapture();
    DrawWithState(ODA_SELECT | ODA_FOCUS, ODS_SELECTED | ODS_FOCUS);
}

void CDlgCheckBtn::OnLButtonUp(UINT, CPoint point)
{
    if (GetCapture() == this)
        ::ReleaseCapture();
    CRect rc;
    GetClientRect(rc);
    // Letting go outside cancels the click: the state stays and the parent hears nothing.
    if (!rc.PtInRect(point))
        return;
    // Toggles between 0 and 1, before the parent is told, so its handler already reads the new
    // state through BM_GETCHECK. Any other value stays as it is.
    if (m_nCheck == 1)
        m_nCheck = 0;
    else if (m_nCheck == 0)
        m_nCheck = 1;
    // Identifier and handle are copied to locals while the object certainly exists; the handle is
    // still needed after the call.
    const int nID = GetDlgCtrlID();
    HWND hSelf = m_hWnd;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hSelf));
    // The parent may have destroyed the button (and so this object) while handling the click.
    if (::IsWindow(hSelf) && CWnd::FromHandlePermanent(hSelf) == this)
        DrawWithState(ODA_SELECT | ODA_FOCUS, ODS_FOCUS);
}

LRESULT CDlgCheckBtn::OnSetCheck(WPARAM wParam, LPARAM)
{
    // An owner-drawn button keeps no check state of its own, so both check messages are answered
    // from m_nCheck. Setting it this way sends no BN_CLICKED.
    SetCheckState(int(wParam));
    return 0;
}

LRESULT CDlgCheckBtn::OnGetCheck(WPARAM, LPARAM)
{
    return GetCheckState();
}

BOOL CDlgCheckBtn::OnEraseBkgnd(CDC* pDC)
{
    if (!m_bTransparent)
        return CButton::OnEraseBkgnd(pDC);
    DrawParentBackground(pDC);
    // Reports the background as done, so Windows does not erase over the copied picture.
    return TRUE;
}

void CDlgCheckBtn::OnSetFocus(CWnd* pOldWnd)
{
    CButton::OnSetFocus(pOldWnd);
    // The focus frame depends on the item state, so gaining or losing focus needs a repaint.
    Invalidate();
}

void CDlgCheckBtn::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    Invalidate();
}

HBRUSH CDlgCheckBtn::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrText);
    if (m_font.GetSafeHandle())
        pDC->SelectObject(&m_font);
    // A stock brush needs no cleanup, and a hollow one leaves the background as it is.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CCheckBtnGroup::AddButton(CWnd* pButton)
{
    // Each button is kept once. The group stores plain pointers and owns none, so a button must be
    // removed before its object is deleted.
    if (std::find(m_buttons.begin(), m_buttons.end(), pButton) == m_buttons.end())
        m_buttons.push_back(pButton);
}

void CCheckBtnGroup::RemoveButton(CWnd* pButton)
{
    auto it = std::find(m_buttons.begin(), m_buttons.end(), pButton);
    if (it != m_buttons.end())
        m_buttons.erase(it);
}

void CCheckBtnGroup::UncheckOthers(CWnd* pExcept)
{
    for (CWnd* pBtn : m_buttons) {
        // Null entries and buttons without a live window are skipped. With a null pExcept, all
        // checked buttons are cleared.
        if (!pBtn || pBtn == pExcept || !::IsWindow(pBtn->GetSafeHwnd()))
            continue;
        // Messages are used so that other kinds of button can join the group; only checked ones
        // are changed, which spares the rest a redraw.
        if (pBtn->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED)
            pBtn->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
    }
}
