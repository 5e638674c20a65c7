// CNCButton: state, mouse handling and GDI+ drawing of the window-less button.
#include "ctrlpack/NCButton.h"

#include "ctl/ctl_internal.h"

#include <algorithm>

using namespace ctrlpack::ctl;

// One switch shared by the buttons: GetCaption prefers slot 1 when it is TRUE and slot 0
// otherwise. Changing it repaints nothing by itself.
BOOL CNCButton::s_bSimplified = TRUE;

namespace {

// Callers hand over 0x00RRGGBB values: alpha 0 means opaque.
Gdiplus::Color Opaque(const Gdiplus::Color& c)
{
    // As a result, the setters that pass through here cannot store a fully transparent colour;
    // alpha 1 to 255 is kept as given.
    if (c.GetA() != 0)
        return c;
    return Gdiplus::Color(255, c.GetR(), c.GetG(), c.GetB());
}

Gdiplus::Color FromRef(COLORREF c)
{
    return Gdiplus::Color::FromCOLORREF(c);
}

Gdiplus::Color Mix(const Gdiplus::Color& a, const Gdiplus::Color& b, float t)
{
    // Adding 0.5 rounds, since the cast cuts the fraction: from 200 to 128 at t = 0.55 gives 160.4
    // + 0.5, so 160. With t from 0 to 1 the result lies between the two bytes.
    auto m = [t](int x, int y) { return BYTE(x + (y - x) * t + 0.5f); };
    return Gdiplus::Color(m(a.GetA(), b.GetA()), m(a.GetR(), b.GetR()), m(a.GetG(), b.GetG()), m(a.GetB(), b.GetB()));
}

} // namespace

CNCButton::CNCButton()
    : m_rcRect(0, 0, 0, 0), m_rcAreaOffset(0, 0, 0, 0), m_bCreate(FALSE), m_bVisiable(TRUE), m_bHovering(FALSE),
      m_bPress(FALSE), m_bCheck(FALSE), m_bDisable(FALSE), m_pImage(nullptr), m_pImageHot(nullptr),
      m_pImagePress(nullptr), m_bAutoFreeImage(FALSE), m_nImageCount(3), m_bImageFill(FALSE), m_bTextBkgSet(FALSE),
      m_bTextFrameSet(FALSE), m_clrBtnBkg(0, 0, 0, 0), m_bDrawBtnBkg(FALSE), m_bDrawEx(FALSE), m_bExLineBottom(FALSE),
      m_bExLineRight(FALSE), m_bExLineTop(FALSE), m_bShowCaption(TRUE), m_bNoWrap(FALSE), m_ptTextOff(0, 0), m_nID(0),
      m_hParent(nullptr), m_bParentFocus(TRUE), m_bClientDC(FALSE), m_bNeedDBuffering(FALSE), m_nSysIndex(kSysNone),
      m_lUserData(0), m_pChildMenu(nullptr), m_dwSelectTypes(0), m_dwSelectFlags(0), m_nDaPanStatus(0)
{
    // Skin defaults of text, back and frame (normal, hover, pressed); owners normally set their own.
    static const BYTE kDefaults[2][3][3][3] = {
        {// black skin
         {{200, 200, 200}, {255, 255, 255}, {255, 255, 255}},
         {{36, 36, 40}, {58, 58, 66}, {170, 36, 36}},
         {{70, 70, 78}, {110, 110, 120}, {200, 60, 60}}},
        {// white skin
         {{60, 60, 60}, {0, 112, 255}, {255, 255, 255}},
         {{245, 245, 245}, {229, 240, 255}, {0, 112, 255}},
         {{215, 215, 215}, {0, 112, 255}, {0, 112, 255}}}};
    // The skin is read once, at construction; a later skin change leaves these colours as they
    // are.
    const auto& skin = kDefaults[SkinType() == 1 ? 1 : 0];
    // The order must match the second level of kDefaults: text, back, frame.
    Gdiplus::Color* const targets[3] = {m_clrText, m_clrTextBkg, m_clrTextFrame};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            targets[k][i] = Gdiplus::Color(255, skin[k][i][0], skin[k][i][1], skin[k][i][2]);
    m_font.m_StrName = _T("宋体");
    m_font.m_Size = 9.0f;
}

CNCButton::~CNCButton() = default;

BOOL CNCButton::CreateButton(LPCTSTR lpszCaption, LPCRECT lpRect, CWnd* pParent, Gdiplus::Image* pImage, UINT nCount,
                             UINT nID, Gdiplus::Image* pImageHot, Gdiplus::Image* pImagePress, LPCTSTR lpszTip)
{
    // The caption goes to slot 1, and to slot 0 just when that is empty. A text set earlier with
    // SetCaption for slot 0 survives, and so does the first caption when the button is created
    // again.
    m_strCaption[1] = lpszCaption ? lpszCaption : _T("");
    if (m_strCaption[0].IsEmpty())
        m_strCaption[0] = m_strCaption[1];
    m_rcRect = lpRect ? CRect(*lpRect) : CRect(0, 0, 0, 0);
    m_hParent = pParent ? pParent->GetSafeHwnd() : nullptr;
    m_nImageCount = nCount;
    m_nID = nID;
    m_pImageHot = pImageHot;
    m_pImagePress = pImagePress;
    m_strDescription = lpszTip ? lpszTip : _T("");
    // Goes through SetImage so that an image handed over under m_bAutoFreeImage gets its owner.
    // The hot and press images above have no such handling.
    SetImage(pImage, FALSE);
    m_bCreate = TRUE;
    // The check and disabled states are not reset here, so they carry over when a button is
    // created again.
    m_bHovering = m_bPress = FALSE;
    return TRUE;
}

BOOL CNCButton::CreateButton(LPCTSTR lpszCaption, LPCRECT lpRect, CWnd* pParent, Gdiplus::Image* pImage, UINT nCount,
                             UINT nID, LPCTSTR lpszTip)
{
    return CreateButton(lpszCaption, lpRect, pParent, pImage, nCount, nID, nullptr, nullptr, lpszTip);
}

void CNCButton::SetVisiable(BOOL bVisiable, BOOL bRedraw)
{
    // Hover and press are dropped so that the button does not come back highlighted; MouseHover
    // and LButtonDown ignore it while hidden.
    if (!bVisiable)
        m_bHovering = m_bPress = FALSE;
    m_bVisiable = bVisiable;
    Invalidate(bRedraw);
}

void CNCButton::SetRect(const CRect& rect, BOOL bRedraw)
{
    // Invalidate works from m_rcRect, so the old place must be marked before the assignment below.
    if (bRedraw && rect != m_rcRect)
        Invalidate(TRUE);   // where it was
    m_rcRect = rect;
    Invalidate(bRedraw);
}

void CNCButton::SetRect(LPCRECT lpRect, BOOL bRedraw)
{
    SetRect(lpRect ? CRect(*lpRect) : CRect(0, 0, 0, 0), bRedraw);
}

CRect CNCButton::GetDrawRect() const
{
    // The offsets are insets from the four sides. Where they overlap, the result shrinks to zero
    // width or height instead of turning inside out: 0..10 with 8 on both sides gives 8..2, then
    // 8..8.
    CRect rc(m_rcRect.left + m_rcAreaOffset.left, m_rcRect.top + m_rcAreaOffset.top,
             m_rcRect.right - m_rcAreaOffset.right, m_rcRect.bottom - m_rcAreaOffset.bottom);
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

BOOL CNCButton::PtInButton(CPoint point, BOOL bArea) const
{
    if (!m_bCreate || !m_bVisiable)
        return FALSE;
    // PtInRect leaves out the right and bottom edges, so two buttons that share an edge do not
    // both claim a point.
    return (bArea ? GetDrawRect() : m_rcRect).PtInRect(point);
}

CWnd* CNCButton::GetParentWnd() const
{
    // The handle may outlive its window, hence IsWindow. FromHandle can return a temporary object,
    // so the pointer should not be stored.
    return m_hParent && ::IsWindow(m_hParent) ? CWnd::FromHandle(m_hParent) : nullptr;
}

void CNCButton::SetParentWnd(CWnd* pParent)
{
    m_hParent = pParent ? pParent->GetSafeHwnd() : nullptr;
}

// ---- captions and looks ------------------------------------------------------------------------

void CNCButton::SetLanguageStatus(BOOL bSimplified)
{
    s_bSimplified = bSimplified ? TRUE : FALSE;
}

BOOL CNCButton::GetLanguageStatus()
{
    return s_bSimplified;
}

void CNCButton::SetCaption(LPCTSTR lpszCaption, BOOL bRedraw, int nLang)
{
    m_strCaption[nLang == 1 ? 1 : 0] = lpszCaption ? lpszCaption : _T("");
    Invalidate(bRedraw);
}

CString CNCButton::GetCaption(int nLang) const
{
    // A slot asked for by number is returned even if empty. With another value the current
    // language decides, and the other slot stands in when its text is empty.
    if (nLang == 0 || nLang == 1)
        return m_strCaption[nLang];
    int want = s_bSimplified ? 1 : 0;
    return m_strCaption[want].IsEmpty() ? m_strCaption[1 - want] : m_strCaption[want];
}

void CNCButton::SetShowCaption(BOOL bShow, BOOL bRedraw)
{
    m_bShowCaption = bShow;
    Invalidate(bRedraw);
}

void CNCButton::SetFont(const T_NcFont& font)
{
    if (font.m_StrName.IsEmpty() && font.m_Size <= 0.0f)
        return;
    // Missing parts come from the current font: an empty name with size 12 changes the size and
    // keeps the name. The style is taken from the new font as it is. The font and colour setters
    // request no repaint, so their change shows at the next draw.
    T_NcFont f = font;
    if (f.m_StrName.IsEmpty())
        f.m_StrName = m_font.m_StrName;
    if (f.m_Size <= 0.0f)
        f.m_Size = m_font.m_Size;
    m_font = f;
}

void CNCButton::SetFont(LPCTSTR lpszName, float fSize, int nStyle)
{
    SetFont(T_NcFont(lpszName, fSize, nStyle));
}

void CNCButton::SetTextColor(Gdiplus::Color clrNormal, Gdiplus::Color clrHover, Gdiplus::Color clrPress)
{
    m_clrText[0] = Opaque(clrNormal);
    m_clrText[1] = Opaque(clrHover);
    m_clrText[2] = Opaque(clrPress);
}

void CNCButton::SetTextBkgColor(Gdiplus::Color clrNormal, Gdiplus::Color clrHover, Gdiplus::Color clrPress)
{
    m_clrTextBkg[0] = Opaque(clrNormal);
    m_clrTextBkg[1] = Opaque(clrHover);
    m_clrTextBkg[2] = Opaque(clrPress);
    // Without this flag or m_bDrawEx, DrawPlain leaves the back unpainted, so the constructor's
    // default back colours do not show.
    m_bTextBkgSet = TRUE;
}

void CNCButton::SetTextFrameColor(Gdiplus::Color clrNormal, Gdiplus::Color clrHover, Gdiplus::Color clrPress)
{
    m_clrTextFrame[0] = Opaque(clrNormal);
    m_clrTextFrame[1] = Opaque(clrHover);
    m_clrTextFrame[2] = Opaque(clrPress);
    m_bTextFrameSet = TRUE;
}

void CNCButton::SetTextColor(const T_SkinThreeColor& c)
{
    SetTextColor(FromRef(c.m_clrNormal), FromRef(c.m_clrHover), FromRef(c.m_clrSelect));
}

void CNCButton::SetTextBkgColor(const T_SkinThreeColor& c)
{
    SetTextBkgColor(FromRef(c.m_clrNormal), FromRef(c.m_clrHover), FromRef(c.m_clrSelect));
}

void CNCButton::SetTextFrameColor(const T_SkinThreeColor& c)
{
    SetTextFrameColor(FromRef(c.m_clrNormal), FromRef(c.m_clrHover), FromRef(c.m_clrSelect));
}

void CNCButton::SetBtnBkgColor(COLORREF clr)
{
    m_clrBtnBkg = FromRef(clr);
    m_bDrawBtnBkg = TRUE;
}

void CNCButton::SetBtnBkgColor(const Gdiplus::Color& clr)
{
    m_clrBtnBkg = Opaque(clr);
    m_bDrawBtnBkg = TRUE;
}

void CNCButton::SetImage(Gdiplus::Image* pImage, BOOL bRedraw)
{
    // Passing the current image again must change nothing: resetting the owner with the pointer it
    // already holds would delete the image still in use.
    if (pImage != m_pImage) {
        m_pImage = pImage;
        // A shared owned image stays with the copies that still use it.
        if (m_bAutoFreeImage && pImage)
            m_spOwnedImage.reset(pImage);
        else
            m_spOwnedImage.reset();
    }
    Invalidate(bRedraw);
}

void CNCButton::ChangeImage(Gdiplus::Image* pImage, BOOL bRedraw)
{
    SetImage(pImage, bRedraw);
}

void CNCButton::SetAutoFreeImage(BOOL bFree)
{
    // Turning it off affects later images only: one already owned stays owned.
    m_bAutoFreeImage = bFree;
    // Takes over an image set earlier, so the caller must not delete it afterwards. The test for
    // an existing owner keeps reset from deleting the very image it is given.
    if (bFree && m_pImage && !m_spOwnedImage)
        m_spOwnedImage.reset(m_pImage);
}

// ---- state -------------------------------------------------------------------------------------

void CNCButton::SetCheckStatus(BOOL bCheck, BOOL bRedraw)
{
    m_bCheck = bCheck ? TRUE : FALSE;
    Invalidate(bRedraw);
}

void CNCButton::EnableButton(BOOL bEnable, BOOL bRedraw)
{
    m_bDisable = !bEnable;
    if (m_bDisable)
        m_bHovering = m_bPress = FALSE;
    Invalidate(bRedraw);
}

int CNCButton::GetState() const
{
    // Without an image at least 3 states count; with one, its frame count decides. A picture of 2
    // frames has no pressed frame, so a pressed button falls back to hover, which LButtonDown also
    // sets. The disabled state needs a fourth frame; with 3 frames, a disabled but checked button
    // shows as pressed.
    UINT count = m_pImage ? std::max<UINT>(m_nImageCount, 1) : std::max<UINT>(m_nImageCount, 3);
    if (m_bDisable && count > 3)
        return kDisable;
    if ((m_bPress || m_bCheck) && count > 2)
        return kPress;
    if (m_bHovering && count > 1)
        return kHover;
    return kNormal;
}

int CNCButton::ColorIndex() const
{
    // Disabled buttons use the normal colour, which ShowText then fades. A count of 0 without an
    // image keeps the normal colours in every state.
    if (m_bDisable || (!m_pImage && m_nImageCount == 0))
        return 0;
    if (m_bPress || m_bCheck)
        return 2;
    return m_bHovering ? 1 : 0;
}

// ---- mouse -------------------------------------------------------------------------------------

void CNCButton::MouseHover(BOOL bRedraw)
{
    // Returning early when already hovering keeps a stream of mouse moves from repainting the
    // button each time.
    if (!m_bCreate || !m_bVisiable || m_bDisable || m_bHovering)
        return;
    m_bHovering = TRUE;
    Invalidate(bRedraw);
}

void CNCButton::MouseLeave(BOOL bRedraw)
{
    // The press is dropped along with the hover. LButtonUp needs m_bPress, so a release after the
    // mouse has left sends no command, even if the mouse came back.
    if (!m_bHovering && !m_bPress)
        return;
    m_bHovering = FALSE;
    m_bPress = FALSE;
    Invalidate(bRedraw);
}

void CNCButton::LButtonDown(BOOL bRedraw)
{
    if (!m_bCreate || !m_bVisiable || m_bDisable)
        return;
    m_bPress = TRUE;
    m_bHovering = TRUE;
    // The button has no window and cannot hold the focus, so its parent gets it. Comparing with
    // GetFocus avoids needless focus changes when the parent has it already.
    if (m_bParentFocus && m_hParent && ::IsWindow(m_hParent) && ::GetFocus() != m_hParent)
        ::SetFocus(m_hParent);
    Invalidate(bRedraw);
}

void CNCButton::LButtonUp(BOOL bRedraw)
{
    if (!m_bCreate || !m_bVisiable || m_bDisable || !m_bPress)
        return;
    m_bPress = FALSE;
    Invalidate(bRedraw);
    SendCommand(0);   // last: the owner may drop this button while handling it
}

void CNCButton::RButtonUp(BOOL bRedraw)
{
    // No earlier press is needed here, unlike in LButtonUp. The parent tells the two clicks apart
    // by lParam: 0 for left, 1 for right.
    if (!m_bCreate || !m_bVisiable || m_bDisable)
        return;
    m_bPress = FALSE;
    Invalidate(bRedraw);
    SendCommand(1);
}

void CNCButton::DoCommandNoUI()
{
    // Works for a hidden button too, as visibility is not tested, and leaves hover and press
    // alone.
    if (m_bCreate && !m_bDisable)
        SendCommand(0);
}

void CNCButton::SendCommand(LPARAM lParam)
{
    // Handle and ID are copied first and no member is touched after SendMessageW, which returns
    // only when the handler is done and may have destroyed this object. Just the low 16 bits of
    // m_nID reach the parent.
    HWND parent = m_hParent;
    WPARAM wp = MAKEWPARAM(WORD(m_nID), 0);
    if (parent && ::IsWindow(parent))
        ::SendMessageW(parent, WM_COMMAND, wp, lParam);
}

// ---- painting ----------------------------------------------------------------------------------

void CNCButton::Invalidate(BOOL bRedraw)
{
    if (!bRedraw || !m_hParent || !::IsWindow(m_hParent) || m_rcRect.IsRectEmpty())
        return;
    // Here m_rcRect is in client coordinates and can be passed on as it stands.
    if (m_bClientDC) {
        ::InvalidateRect(m_hParent, &m_rcRect, FALSE);
        return;
    }
    // Window coordinates: the client part is invalidated, the frame repainted.
    RECT wr;
    ::GetWindowRect(m_hParent, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(m_hParent, &origin);
    CRect rc = m_rcRect;
    // Shifts from window to client coordinates. With the client origin 8 right of and 31 below the
    // window corner, (10, 40)-(60, 60) becomes (2, 9)-(52, 29), while (10, 5)-(60, 25) becomes (2,
    // -26)-(52, -6), outside the client area.
    rc.OffsetRect(-(origin.x - wr.left), -(origin.y - wr.top));
    CRect client;
    ::GetClientRect(m_hParent, &client);
    CRect inClient;
    bool anyClient = inClient.IntersectRect(&rc, &client) != FALSE;
    // True as soon as some part lies outside the client area, so a button across the border counts
    // for both.
    bool inFrame = !(client.left <= rc.left && client.top <= rc.top && rc.right <= client.right &&
                     rc.bottom <= client.bottom);
    UINT flags = (anyClient ? RDW_INVALIDATE : 0) | (inFrame ? RDW_FRAME : 0);
    if (flags)
        ::RedrawWindow(m_hParent, anyClient ? &inClient : nullptr, nullptr, flags);
}

void CNCButton::Refresh()
{
    Invalidate(TRUE);
}

void CNCButton::DrawImageFrame(Gdiplus::Graphics* g, const CRect& area)
{
    Gdiplus::Image* img = m_pImage;
    int frame = GetState();
    UINT count = std::max<UINT>(m_nImageCount, 1);
    // The separate hot and press images are single pictures, so they are drawn whole, as frame 0
    // of 1. Press and check win over hover. m_pImage itself must not be null, which DrawButton
    // checks.
    if (m_bHovering && !m_bPress && !m_bCheck && m_pImageHot) {
        img = m_pImageHot;
        frame = 0;
        count = 1;
    } else if ((m_bPress || m_bCheck) && m_pImagePress) {
        img = m_pImagePress;
        frame = 0;
        count = 1;
    }
    int iw = int(img->GetWidth());
    // Frames are stacked from top to bottom: 96 pixels and 4 frames give 24 each, and frame 2
    // starts at 48. An image with fewer pixel rows than frames gives 0 and is not drawn.
    int fh = int(img->GetHeight() / count);
    if (iw <= 0 || fh <= 0)
        return;
    int sy = fh * std::min<int>(frame, int(count) - 1);
    bool captioned = m_bShowCaption && !GetCaption().IsEmpty();
    if (m_bImageFill || (area.Width() == iw && area.Height() == fh)) {
        g->DrawImage(img, Gdiplus::Rect(area.left, area.top, area.Width(), area.Height()), 0, sy, iw, fh,
                     Gdiplus::UnitPixel);
    } else if (captioned) {
        // A background for a caption: stretched, the end caps kept at their size.
        int cap = std::min({fh / 2, iw / 3, area.Width() / 2});
        // A frame 90 by 24 in an area 200 wide has caps of min(12, 30, 100) = 12, and the middle
        // 66 pixels stretch to 176. An area 10 wide gives caps of 5 and no middle. Just the width
        // of the caps is kept; their height follows the area.
        int midSrc = iw - 2 * cap;
        int midDst = area.Width() - 2 * cap;
        int h = area.Height();
        if (cap > 0) {
            g->DrawImage(img, Gdiplus::Rect(area.left, area.top, cap, h), 0, sy, cap, fh, Gdiplus::UnitPixel);
            g->DrawImage(img, Gdiplus::Rect(area.right - cap, area.top, cap, h), iw - cap, sy, cap, fh,
                         Gdiplus::UnitPixel);
        }
        if (midSrc > 0 && midDst > 0)
            g->DrawImage(img, Gdiplus::Rect(area.left + cap, area.top, midDst, h), cap, sy, midSrc, fh,
                         Gdiplus::UnitPixel);
    } else {
        // An icon: its own size, centred.
        int x = area.left + (area.Width() - iw) / 2;
        int y = area.top + (area.Height() - fh) / 2;
        g->DrawImage(img, Gdiplus::Rect(x, y, iw, fh), 0, sy, iw, fh, Gdiplus::UnitPixel);
    }
}

void CNCButton::DrawPlain(Gdiplus::Graphics* g, const CRect& area)
{
    if (area.IsRectEmpty())
        return;
    int ci = ColorIndex();
    if (m_bTextBkgSet || m_bDrawEx) {
        Gdiplus::SolidBrush br(m_clrTextBkg[ci]);
        g->FillRectangle(&br, area.left, area.top, area.Width(), area.Height());
    }
    if (m_bTextFrameSet || m_bDrawEx) {
        Gdiplus::Pen pen(m_clrTextFrame[ci], 1.0f);
        // Starting half a pixel in and taking one off the size keeps the lines inside: an area of
        // 0..20 is drawn at 0.5 and 19.5.
        g->DrawRectangle(&pen, Gdiplus::RectF(area.left + 0.5f, area.top + 0.5f, area.Width() - 1.0f,
                                              area.Height() - 1.0f));
    }
}

void CNCButton::DrawExLines(Gdiplus::Graphics* g, const CRect& area)
{
    if (!m_bExLineBottom && !m_bExLineRight && !m_bExLineTop)
        return;
    // The normal frame colour is used whatever the state, so these lines do not react to the
    // mouse.
    Gdiplus::Pen pen(m_clrTextFrame[0], 1.0f);
    float l = area.left + 0.5f, t = area.top + 0.5f, r = area.right - 0.5f, b = area.bottom - 0.5f;
    if (m_bExLineBottom)
        g->DrawLine(&pen, l, b, r, b);
    if (m_bExLineRight)
        g->DrawLine(&pen, r, t, r, b);
    if (m_bExLineTop)
        g->DrawLine(&pen, l, t, r, t);
}

void CNCButton::DrawButton(Gdiplus::Graphics* g)
{
    if (!g || !m_bCreate || !m_bVisiable)
        return;
    CRect area = GetDrawRect();
    // This colour covers the whole of m_rcRect and so must go first; the picture and caption drawn
    // later would otherwise be hidden.
    if (m_bDrawBtnBkg && !m_rcRect.IsRectEmpty()) {
        Gdiplus::SolidBrush br(m_clrBtnBkg);
        g->FillRectangle(&br, m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height());
    }
    if (m_pImage)
        DrawImageFrame(g, area);
    else
        DrawPlain(g, area);
    // The image would cover the frame, so the frame follows it. Without m_bTextFrameSet it appears
    // just while the button is hovered, pressed or checked.
    if (m_pImage && m_bDrawEx && (m_bTextFrameSet || m_bHovering || m_bPress || m_bCheck)) {
        Gdiplus::Pen pen(m_clrTextFrame[ColorIndex()], 1.0f);
        g->DrawRectangle(&pen, Gdiplus::RectF(area.left + 0.5f, area.top + 0.5f, area.Width() - 1.0f,
                                              area.Height() - 1.0f));
    }
    DrawExLines(g, area);
    if (m_bShowCaption)
        ShowText(g);
}

void CNCButton::ShowText(Gdiplus::Graphics* g, LPCRECT lpRect)
{
    if (!g)
        return;
    CString text = GetCaption();
    if (text.IsEmpty())
        return;
    CRect rc = lpRect ? CRect(*lpRect) : GetDrawRect();
    // Moves the box without changing its size, so an offset can carry text past the button's edge.
    rc.OffsetRect(m_ptTextOff);
    if (rc.IsRectEmpty())
        return;
    Gdiplus::Font font(m_font.m_StrName.IsEmpty() ? L"宋体" : static_cast<LPCWSTR>(m_font.m_StrName),
                       m_font.m_Size > 0.0f ? m_font.m_Size : 9.0f, m_font.m_iStyle, Gdiplus::UnitPoint);
    Gdiplus::StringFormat fmt(m_bNoWrap ? Gdiplus::StringFormatFlagsNoWrap : 0);
    // GDI+ numbers near, centre and far as 0, 1 and 2, so the clamp keeps the cast on a real
    // value.
    fmt.SetAlignment(Gdiplus::StringAlignment(std::clamp(m_font.m_iHAlign, 0, 2)));
    fmt.SetLineAlignment(Gdiplus::StringAlignment(std::clamp(m_font.m_iVAlign, 0, 2)));
    // An ampersand in the caption is drawn as it is, not as a shortcut mark.
    fmt.SetHotkeyPrefix(Gdiplus::HotkeyPrefixNone);
    if (m_bNoWrap)
        fmt.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    Gdiplus::Color clr = m_clrText[ColorIndex()];
    // ColorIndex gives 0 for a disabled button; that colour moves 55 percent toward the back
    // colour, or toward mid grey if none was set.
    if (m_bDisable)
        clr = Mix(clr, m_bTextBkgSet ? m_clrTextBkg[0] : Gdiplus::Color(255, 128, 128, 128), 0.55f);
    Gdiplus::SolidBrush br(clr);
    g->DrawString(text, text.GetLength(), &font,
                  Gdiplus::RectF(float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())), &fmt, &br);
}

void CNCButton::DrawSysButton(Gdiplus::Graphics* g)
{
    if (!g || !m_bCreate || !m_bVisiable)
        return;
    DrawButton(g);
    if (m_pImage)
        return;   // the image carries the glyph
    CRect area = GetDrawRect();
    if (area.IsRectEmpty())
        return;
    // The old mode is put back at the end, so later drawing on g is not affected.
    Gdiplus::SmoothingMode old = g->GetSmoothingMode();
    g->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(m_clrText[ColorIndex()], 1.2f);
    // Half the glyph's size, taken from the shorter side: an area of 30 by 20 gives 6.4 and a
    // glyph 12.8 wide.
    float s = std::min(area.Width(), area.Height()) * 0.32f;
    float cx = area.left + area.Width() / 2.0f, cy = area.top + area.Height() / 2.0f;
    switch (m_nSysIndex) {
    case kSysMin:
        g->DrawLine(&pen, cx - s, cy + 0.5f, cx + s, cy + 0.5f);
        break;
    case kSysMax:
        g->DrawRectangle(&pen, Gdiplus::RectF(cx - s, cy - s, 2 * s, 2 * s));
        break;
    case kSysRestore:
        // The rectangle is the front window, low and to the left; the four lines trace the part of
        // the window behind it that shows.
        g->DrawRectangle(&pen, Gdiplus::RectF(cx - s, cy - s * 0.5f, s * 1.5f, s * 1.5f));
        g->DrawLine(&pen, cx - s * 0.5f, cy - s * 0.5f, cx - s * 0.5f, cy - s);
        g->DrawLine(&pen, cx - s * 0.5f, cy - s, cx + s, cy - s);
        g->DrawLine(&pen, cx + s, cy - s, cx + s, cy + s * 0.5f);
        g->DrawLine(&pen, cx + s, cy + s * 0.5f, cx + s * 0.5f, cy + s * 0.5f);
        break;
    case kSysClose:
        g->DrawLine(&pen, cx - s, cy - s, cx + s, cy + s);
        g->DrawLine(&pen, cx - s, cy + s, cx + s, cy - s);
        break;
    default:
        break;
    }
    g->SetSmoothingMode(old);
}

// ---- owner's data ------------------------------------------------------------------------------

void CNCButton::SetUserData(LONG_PTR lData, LPCTSTR lpszValue)
{
    m_lUserData = lData;
    // An empty or null string keeps the earlier value, so this call cannot clear it.
    if (lpszValue && *lpszValue)
        m_strUserValue = lpszValue;
}

void CNCButton::SetSelectStockFlagAndDaPanStatus(DWORD dwSelectTypes, DWORD dwSelectFlags, int nDaPanStatus)
{
    m_dwSelectTypes = dwSelectTypes;
    m_dwSelectFlags = dwSelectFlags;
    m_nDaPanStatus = nDaPanStatus;
}
