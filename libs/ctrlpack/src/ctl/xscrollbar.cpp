// CXScrollBar: a self-drawn scroll bar window that moves itself and then reports
// the scroll to its owner with Windows' codes.
#include "ctrlpack/XScrollBar.h"

#include "commonlib/ImageUtil.h"
#include "ctrlpack/SkinManager.h"
#include "ctl/ctl_internal.h"

#include <algorithm>
#include <memory>

using namespace ctrlpack::ctl;

namespace {

// Auto-repeat of a held arrow or channel: a first pause, then a steady rate.
constexpr UINT_PTR kRepeatTimer = 0x5801;
constexpr UINT kRepeatDelay = 350;
constexpr UINT kRepeatRate = 60;
constexpr int kFixedThumb = 24;

// Images taken from the application's skin (UseAppRes).
struct AppImages {
    // A null pointer means that part is painted in plain colours.
    std::unique_ptr<Gdiplus::Image> channel, thumb;
};

std::unique_ptr<Gdiplus::Image> LoadSkinImage(int id)
{
    // A negative id stands for no image; the constructor sets -1.
    if (id < 0)
        return nullptr;
    // A skin image of the current skin, else a bitmap resource of that number.
    if (Gdiplus::Image* img = ImageFromFile(CSkinManager::Ins()->GetImagePath(id, CString())))
        return std::unique_ptr<Gdiplus::Image>(img);
    HBITMAP hbm = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
    if (!hbm)
        return nullptr;
    auto bmp = std::make_unique<Gdiplus::Bitmap>(hbm, nullptr);
    ::DeleteObject(hbm);
    if (bmp->GetLastStatus() != Gdiplus::Ok || bmp->GetWidth() == 0)
        return nullptr;
    return bmp;
}

} // namespace

IMPLEMENT_DYNAMIC(CXScrollBar, CScrollBar)

CXScrollBar::CXScrollBar()
    : m_bVertical(FALSE), m_hOwner(nullptr), m_rcBar(0, 0, 0, 0), m_nFitSize(12), m_nMin(0), m_nMax(0), m_nPos(0),
      m_nTrackPos(0), m_nPage(0), m_nStep(1), m_bDynThumb(FALSE), m_bArrows(TRUE), m_clrFace(0), m_clrChannel(0),
      m_clrThumb{0, 0, 0}, m_clrArrow(0), m_clrArrowHot(0), m_bFaceSet(FALSE), m_bAppRes(FALSE), m_nArrowImage(-1),
      m_nChannelImage(-1), m_nThumbImage(-1), m_pImages(nullptr), m_nHotPart(kNone), m_nDragPart(kNone),
      m_nGrabOffset(0), m_bTrackLeave(FALSE)
{
    // m_bAppRes is still FALSE here, so this computes the colours and loads no images.
    LoadSkin();
}

CXScrollBar::~CXScrollBar()
{
    // m_pImages is untyped, so the cast is needed to destroy the images. It is cleared before
    // DestroyWindow(), whose messages could otherwise reach freed images.
    delete static_cast<AppImages*>(m_pImages);
    m_pImages = nullptr;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CXScrollBar::Create(DWORD dwStyle, CWnd* pParentWnd, const RECT& rect, UINT nID)
{
    // Read here because the low word of dwStyle, which holds this bit, is masked off before the
    // window is made.
    m_bVertical = (dwStyle & SBS_VERT) != 0;
    m_rcBar = rect;
    // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which WindowProc()
    // treats like a normal press.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    // Only window styles reach the window; the bar bits are ours.
    DWORD style = (dwStyle & 0xFFFF0000u) | WS_CHILD;
    if (!CWnd::Create(cls, _T(""), style, rect, pParentWnd, nID))
        return FALSE;
    LoadSkin();
    return TRUE;
}

BOOL CXScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return Create(dwStyle, pParentWnd, rect, nID);
}

void CXScrollBar::SetOwnerWnd(CWnd* pOwner)
{
    // The handle is kept, not the object, so that IsWindow() can tell later whether the owner
    // still exists.
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
}

CWnd* CXScrollBar::GetOwnerWnd() const
{
    // FromHandle() may return a temporary object, so the pointer should not be stored.
    return m_hOwner && ::IsWindow(m_hOwner) ? CWnd::FromHandle(m_hOwner) : nullptr;
}

void CXScrollBar::AddMsgListener(HWND hWnd)
{
    // A window listed twice would get two messages per scroll, so a repeat is ignored.
    if (!hWnd || std::find(m_listeners.begin(), m_listeners.end(), hWnd) != m_listeners.end())
        return;
    m_listeners.push_back(hWnd);
}

void CXScrollBar::RemoveMsgListener(HWND hWnd)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), hWnd), m_listeners.end());
}

void CXScrollBar::SetSBRect(const RECT& rect, BOOL bRedraw)
{
    // Without a window, TrackBounds() and GetPartRect() use this size as the client area.
    m_rcBar = rect;
    if (GetSafeHwnd())
        MoveWindow(&m_rcBar, bRedraw);
}

void CXScrollBar::SetSBRect(LPCRECT lpRect, BOOL bRedraw)
{
    if (lpRect)
        SetSBRect(*lpRect, bRedraw);
}

// ---- range and position ------------------------------------------------------------------------

int CXScrollBar::GetScrollLimit() const
{
    // The last page ends at m_nMax: range 0 to 99 with page 20 gives 99 - 20 + 1 = 80. A page
    // larger than the range gives m_nMin, which means nothing can scroll.
    int limit = m_nMax;
    if (m_nPage > 0)
        limit = m_nMax - int(m_nPage) + 1;
    return std::max(limit, m_nMin);
}

BOOL CXScrollBar::MoveTo(int nPos)
{
    // Apart from thumb dragging, position changes pass through here, which keeps m_nPos between
    // m_nMin and the limit. It neither redraws nor notifies; the callers do.
    nPos = std::clamp(nPos, m_nMin, GetScrollLimit());
    m_nTrackPos = nPos;
    if (nPos == m_nPos)
        return FALSE;
    m_nPos = nPos;
    return TRUE;
}

void CXScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    m_nMin = nMinPos;
    // Keeps the bounds ordered for the clamp in MoveTo(), which then pulls the current position
    // into the new range.
    m_nMax = std::max(nMinPos, nMaxPos);
    MoveTo(m_nPos);
    if (bRedraw)
        Redraw();
}

void CXScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    if (lpMinPos)
        *lpMinPos = m_nMin;
    if (lpMaxPos)
        *lpMaxPos = m_nMax;
}

// Sends no notification, so an owner can call it from its own scroll handler without starting a
// loop.
int CXScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    int old = m_nPos;
    MoveTo(nPos);
    if (bRedraw)
        Redraw();
    return old;
}

void CXScrollBar::SetScrollPage(UINT nPage, BOOL bRedraw)
{
    m_nPage = nPage;
    // A larger page lowers the limit, so the position may have to move back.
    MoveTo(m_nPos);
    if (bRedraw)
        Redraw();
}

BOOL CXScrollBar::SetScrollInfo(LPCSCROLLINFO lpsi, BOOL bRedraw)
{
    if (!lpsi)
        return FALSE;
    // The order matters: the page is limited by the range, and the position by both. With range 0
    // to 99 a page of 500 becomes 100.
    if (lpsi->fMask & SIF_RANGE) {
        m_nMin = lpsi->nMin;
        m_nMax = std::max(lpsi->nMin, lpsi->nMax);
    }
    if (lpsi->fMask & SIF_PAGE)
        m_nPage = std::min<UINT>(lpsi->nPage, UINT(m_nMax - m_nMin + 1));
    if (lpsi->fMask & SIF_POS)
        MoveTo(lpsi->nPos);
    else
        MoveTo(m_nPos);
    if (bRedraw)
        Redraw();
    return TRUE;
}

BOOL CXScrollBar::GetScrollInfo(LPSCROLLINFO lpsi, UINT nMask) const
{
    if (!lpsi)
        return FALSE;
    UINT mask = nMask & SIF_ALL;
    if (mask & SIF_RANGE) {
        lpsi->nMin = m_nMin;
        lpsi->nMax = m_nMax;
    }
    if (mask & SIF_PAGE)
        lpsi->nPage = m_nPage;
    if (mask & SIF_POS)
        lpsi->nPos = m_nPos;
    if (mask & SIF_TRACKPOS)
        lpsi->nTrackPos = m_nDragPart == kThumb ? m_nTrackPos : m_nPos;
    // Overwrites the caller's mask with the fields really filled in.
    lpsi->fMask = mask;
    return TRUE;
}

void CXScrollBar::ShowArrows(BOOL bShow)
{
    m_bArrows = bShow;
    Redraw();
}

// ---- programmatic scrolling --------------------------------------------------------------------

void CXScrollBar::ScrollUp()
{
    // The result is ignored, so SB_LINEUP goes out even when the bar already stands at its
    // minimum. The redraw comes before Notify(), because a receiver may destroy the bar.
    MoveTo(m_nPos - m_nStep);
    Redraw();
    Notify(SB_LINEUP, m_nPos);
}

void CXScrollBar::ScrollDown()
{
    MoveTo(m_nPos + m_nStep);
    Redraw();
    Notify(SB_LINEDOWN, m_nPos);
}

void CXScrollBar::PageUp()
{
    // Without a page size a page is a tenth of the range, but at least one step: range 0 to 200
    // with step 1 moves by 20.
    int page = m_nPage > 0 ? int(m_nPage) : std::max(m_nStep, (m_nMax - m_nMin) / 10);
    MoveTo(m_nPos - page);
    Redraw();
    Notify(SB_PAGEUP, m_nPos);
}

void CXScrollBar::PageDown()
{
    int page = m_nPage > 0 ? int(m_nPage) : std::max(m_nStep, (m_nMax - m_nMin) / 10);
    MoveTo(m_nPos + page);
    Redraw();
    Notify(SB_PAGEDOWN, m_nPos);
}

void CXScrollBar::ScrollToMin()
{
    MoveTo(m_nMin);
    Redraw();
    Notify(SB_TOP, m_nPos);
}

void CXScrollBar::ScrollToMax()
{
    // The limit, not m_nMax, is the end of travel; the two differ once the page is larger than 1.
    MoveTo(GetScrollLimit());
    Redraw();
    Notify(SB_BOTTOM, m_nPos);
}

void CXScrollBar::Notify(UINT nCode, int nPos)
{
    HWND self = GetSafeHwnd();
    // The parent stands in when no owner is set or its window is gone.
    HWND target = m_hOwner && ::IsWindow(m_hOwner) ? m_hOwner : (self ? ::GetParent(self) : nullptr);
    // Copies: a receiver may remove listeners (or destroy the bar) while handling.
    std::vector<HWND> listeners = m_listeners;
    // Both messages carry the position in 16 bits, so 70000 arrives as 4464. A receiver with a
    // larger range must read the position from the bar, for example with GetScrollInfo().
    WPARAM wp = MAKEWPARAM(WORD(nCode), WORD(nPos));
    if (target)
        ::SendMessageW(target, m_bVertical ? WM_VSCROLL : WM_HSCROLL, wp, reinterpret_cast<LPARAM>(self));
    // Tested one by one, since an earlier receiver may have destroyed a later window.
    for (HWND h : listeners)
        if (::IsWindow(h))
            ::SendMessageW(h, XSB_MSG_SCROLLED, reinterpret_cast<WPARAM>(self), MAKELPARAM(WORD(nCode), WORD(nPos)));
}

// ---- skin --------------------------------------------------------------------------------------

void CXScrollBar::SetFaceChemeColor(COLORREF clrFace)
{
    m_clrFace = clrFace;
    // Later LoadSkin() calls keep this colour instead of taking the skin's background.
    m_bFaceSet = TRUE;
    LoadSkin();
    Redraw();
}

void CXScrollBar::LoadSkin()
{
    if (!m_bFaceSet)
        m_clrFace = SkinBackground();
    // The other colours are derived from the face, with larger steps when it is dark. The three
    // thumb colours are normal, hot and dragged, in the order Paint() indexes them.
    bool dark = IsDark(m_clrFace);
    m_clrChannel = Lift(m_clrFace, dark ? 0.07 : 0.04);
    m_clrThumb[0] = Lift(m_clrFace, dark ? 0.30 : 0.24);
    m_clrThumb[1] = Lift(m_clrFace, dark ? 0.44 : 0.36);
    m_clrThumb[2] = Lift(m_clrFace, dark ? 0.56 : 0.46);
    m_clrArrow = Lift(m_clrFace, dark ? 0.50 : 0.45);
    m_clrArrowHot = Lift(m_clrFace, dark ? 0.80 : 0.75);
    if (m_bAppRes) {
        // Created on first use and kept; assigning new images frees the previous ones.
        auto* imgs = static_cast<AppImages*>(m_pImages);
        if (!imgs)
            m_pImages = imgs = new AppImages;
        imgs->channel = LoadSkinImage(m_nChannelImage);
        imgs->thumb = LoadSkinImage(m_nThumbImage);
    }
}

void CXScrollBar::InitResurceId(BOOL bRedraw)
{
    LoadSkin();
    if (bRedraw)
        Redraw();
}

void CXScrollBar::UseAppRes(BOOL bUse, int nArrowImage, int nChannelImage, int nThumbImage)
{
    m_bAppRes = bUse;
    m_nArrowImage = nArrowImage;
    m_nChannelImage = nChannelImage;
    m_nThumbImage = nThumbImage;
    if (!bUse) {
        delete static_cast<AppImages*>(m_pImages);
        m_pImages = nullptr;
    }
    LoadSkin();
    Redraw();
}

// ---- geometry ----------------------------------------------------------------------------------

void CXScrollBar::TrackBounds(int* pStart, int* pEnd) const
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    else
        rc = CRect(0, 0, m_rcBar.Width(), m_rcBar.Height());
    int len = m_bVertical ? rc.Height() : rc.Width();
    int thick = m_bVertical ? rc.Width() : rc.Height();
    // An arrow takes at most a third of the length, so some channel remains between the two: a bar
    // 12 thick and 30 long gets arrows of 10 and a track from 10 to 20.
    int arrow = m_bArrows ? std::min(thick, len / 3) : 0;
    *pStart = arrow;
    *pEnd = std::max(arrow, len - arrow);
}

int CXScrollBar::ThumbLength(int nTrack) const
{
    int range = m_nMax - m_nMin;
    // With a page the thumb shows the visible share: range 0 to 99, page 20 and track 200 give 200
    // * 20 / 100 = 40. Without one, m_bDynThumb lets the step act as the page: range 0 to 90 and
    // step 10 give 200 * 10 / (90 + 10) = 20. Otherwise the length is kFixedThumb.
    int page = m_nPage > 0 ? int(m_nPage) : (m_bDynThumb ? m_nStep : 0);
    int len = kFixedThumb;
    if (page > 0)
        len = int((long long)nTrack * page / (range + (m_nPage > 0 ? 1 : page)));
    // At least 10 pixels, so that the thumb can be grabbed, unless the track itself is shorter.
    int minLen = std::min(nTrack, 10);
    return std::clamp(len, minLen, nTrack);
}

// Painting and hit testing share this geometry, so the mouse hits what is drawn. The parts lie end
// to end along the bar, and one without any length comes back as an empty rectangle.
CRect CXScrollBar::GetPartRect(EPart part) const
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    else
        rc = CRect(0, 0, m_rcBar.Width(), m_rcBar.Height());
    int start, end;
    TrackBounds(&start, &end);
    int track = end - start;
    int limit = GetScrollLimit();
    bool scrollable = limit > m_nMin && track > 0;
    int thumbLen = scrollable ? ThumbLength(track) : 0;
    int pos = m_nDragPart == kThumb ? m_nTrackPos : m_nPos;
    int thumbStart = start;
    // Maps the position to pixels: a track of 200 with a thumb of 40 leaves 160, so position 20 of
    // 0 to 80 adds 40. The product is taken in 64 bits because a long range would overflow an int.
    if (scrollable && track > thumbLen)
        thumbStart = start + int((long long)(track - thumbLen) * (pos - m_nMin) / (limit - m_nMin));
    int a = 0, b = 0;
    switch (part) {
    case kArrowUp: a = 0; b = start; break;
    case kArrowDown: a = end; b = m_bVertical ? rc.Height() : rc.Width(); break;
    case kThumb:
        if (!scrollable)
            return CRect(0, 0, 0, 0);
        a = thumbStart; b = thumbStart + thumbLen;
        break;
    // When nothing can scroll, both channel parts come out empty and HitTest() finds no page area.
    case kPageUp: a = start; b = scrollable ? thumbStart : start; break;
    case kPageDown: a = scrollable ? thumbStart + thumbLen : end; b = end; break;
    default: return CRect(0, 0, 0, 0);
    }
    if (b <= a)
        return CRect(0, 0, 0, 0);
    return m_bVertical ? CRect(rc.left, a, rc.right, b) : CRect(a, rc.top, b, rc.bottom);
}

CXScrollBar::EPart CXScrollBar::HitTest(CPoint pt) const
{
    // PtInRect() leaves out the right and bottom edges, so neighbouring parts don't both claim a
    // border pixel.
    for (EPart p : {kArrowUp, kThumb, kPageUp, kPageDown, kArrowDown})
        if (GetPartRect(p).PtInRect(pt))
            return p;
    return kNone;
}

// ---- painting ----------------------------------------------------------------------------------

void CXScrollBar::Redraw()
{
    if (GetSafeHwnd() && ::IsWindowVisible(m_hWnd))
        Invalidate(FALSE);
}

void CXScrollBar::Paint(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    auto* imgs = static_cast<AppImages*>(m_pImages);

    // Channel.
    Gdiplus::SolidBrush face(ToGdi(m_clrChannel));
    if (m_bAppRes && imgs && imgs->channel)
        g.DrawImage(imgs->channel.get(), Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()));
    else
        g.FillRectangle(&face, rc.left, rc.top, rc.Width(), rc.Height());
    // Switched on after the channel, whose straight edges need no smoothing.
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);

    // Arrows: small filled triangles.
    bool enabled = GetScrollLimit() > m_nMin;
    for (EPart part : {kArrowUp, kArrowDown}) {
        CRect ar = GetPartRect(part);
        if (ar.IsRectEmpty())
            continue;
        bool hot = enabled && (m_nHotPart == part || m_nDragPart == part);
        // The pressed look needs the mouse to be still over the held arrow; sliding off changes
        // m_nHotPart and removes it.
        if (m_nDragPart == part && m_nHotPart == part) {
            Gdiplus::SolidBrush pressed(ToGdi(Lift(m_clrChannel, 0.12)));
            g.FillRectangle(&pressed, ar.left, ar.top, ar.Width(), ar.Height());
        }
        COLORREF clr = !enabled ? Blend(m_clrArrow, m_clrChannel, 0.5) : (hot ? m_clrArrowHot : m_clrArrow);
        Gdiplus::SolidBrush br(ToGdi(clr));
        float cx = ar.left + ar.Width() / 2.0f, cy = ar.top + ar.Height() / 2.0f;
        // A 17 x 17 box gives s = 3.74. The tip lies s from the centre and the base 0.7 s on the
        // other side, 2.6 s wide.
        float s = std::max(2.0f, std::min(ar.Width(), ar.Height()) * 0.22f);
        Gdiplus::PointF pts[3];
        bool first = part == kArrowUp;
        if (m_bVertical) {
            float dir = first ? -1.0f : 1.0f;
            pts[0] = Gdiplus::PointF(cx, cy + dir * s);
            pts[1] = Gdiplus::PointF(cx - s * 1.3f, cy - dir * s * 0.7f);
            pts[2] = Gdiplus::PointF(cx + s * 1.3f, cy - dir * s * 0.7f);
        } else {
            float dir = first ? -1.0f : 1.0f;
            pts[0] = Gdiplus::PointF(cx + dir * s, cy);
            pts[1] = Gdiplus::PointF(cx - dir * s * 0.7f, cy - s * 1.3f);
            pts[2] = Gdiplus::PointF(cx - dir * s * 0.7f, cy + s * 1.3f);
        }
        g.FillPolygon(&br, pts, 3);
    }

    // Thumb: a rounded bar inset from the channel's edges.
    CRect th = GetPartRect(kThumb);
    if (!th.IsRectEmpty()) {
        int state = m_nDragPart == kThumb ? 2 : (m_nHotPart == kThumb ? 1 : 0);
        if (m_bAppRes && imgs && imgs->thumb) {
            // The image holds three thumbs stacked in the order of state: at a height of 60 the
            // dragged one starts at row 40.
            UINT h = imgs->thumb->GetHeight() / 3;
            g.DrawImage(imgs->thumb.get(), Gdiplus::Rect(th.left, th.top, th.Width(), th.Height()), 0, INT(h * state),
                        INT(imgs->thumb->GetWidth()), INT(h), Gdiplus::UnitPixel);
        } else {
            Gdiplus::RectF r(float(th.left), float(th.top), float(th.Width()), float(th.Height()));
            float inset = (m_bVertical ? th.Width() : th.Height()) >= 9 ? 2.0f : 1.0f;
            if (m_bVertical) {
                r.X += inset;
                r.Width -= 2 * inset;
                r.Y += 1;
                r.Height -= 2;
            } else {
                r.Y += inset;
                r.Height -= 2 * inset;
                r.X += 1;
                r.Width -= 2;
            }
            if (r.Width > 0 && r.Height > 0) {
                Gdiplus::GraphicsPath path;
                // A radius of half the shorter side makes the ends fully round.
                AddRoundRect(path, r, std::min(r.Width, r.Height) / 2.0f);
                Gdiplus::SolidBrush br(ToGdi(m_clrThumb[state]));
                g.FillPath(&br, &path);
            }
        }
    }
}

// ---- messages ----------------------------------------------------------------------------------

void CXScrollBar::LineOrPage(EPart part)
{
    switch (part) {
    case kArrowUp: ScrollUp(); break;
    case kArrowDown: ScrollDown(); break;
    case kPageUp: PageUp(); break;
    case kPageDown: PageDown(); break;
    default: break;
    }
}

LRESULT CXScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(&dc);
        return 0;
    }
    case WM_SIZE:
        Invalidate(FALSE);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        EPart part = HitTest(pt);
        // A bar that can't scroll ignores the press before it takes the capture or starts the
        // timer.
        if (part == kNone || GetScrollLimit() <= m_nMin)
            return 0;
        m_nDragPart = part;
        m_nHotPart = part;
        // Keeps the moves and the release coming here after the mouse leaves the bar.
        SetCapture();
        if (part == kThumb) {
            CRect th = GetPartRect(kThumb);
            // The distance from the thumb's start to the mouse. WM_MOUSEMOVE subtracts it, so the
            // thumb doesn't jump when it is grabbed.
            m_nGrabOffset = m_bVertical ? pt.y - th.top : pt.x - th.left;
            m_nTrackPos = m_nPos;
            Redraw();
        } else {
            LineOrPage(part);
            // If the scroll handler has already ended the press, the first tick finds m_nDragPart
            // at kNone and stops.
            SetTimer(kRepeatTimer, kRepeatDelay, nullptr);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // A leave request is used up by one WM_MOUSELEAVE. That handler clears the flag, and the
        // next move asks again.
        if (!m_bTrackLeave) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
            m_bTrackLeave = TRUE;
        }
        if (m_nDragPart == kThumb) {
            int start, end;
            TrackBounds(&start, &end);
            int track = end - start;
            int thumbLen = ThumbLength(track);
            int limit = GetScrollLimit();
            int at = (m_bVertical ? pt.y : pt.x) - m_nGrabOffset - start;
            int span = track - thumbLen;
            // The reverse of the mapping in GetPartRect(), rounded to the nearest position. With
            // span 100, limit - m_nMin = 50 and at = 33 it is (3300 + 100) / 200 = 17. A mouse
            // beyond either end of the track is caught by the clamp below.
            int pos = span > 0 ? m_nMin + int(((long long)at * (limit - m_nMin) * 2 + span) / (2LL * span)) : m_nMin;
            pos = std::clamp(pos, m_nMin, limit);
            // Mouse moves that stay within one position send nothing.
            if (pos != m_nTrackPos) {
                m_nTrackPos = pos;
                m_nPos = pos;
                Redraw();
                Notify(SB_THUMBTRACK, pos);
            }
            return 0;
        }
        EPart hot = HitTest(pt);
        if (hot != m_nHotPart) {
            m_nHotPart = hot;
            Redraw();
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        m_bTrackLeave = FALSE;
        // While a part is held the hot part is left alone; the release sets it anew.
        if (m_nHotPart != kNone && m_nDragPart == kNone) {
            m_nHotPart = kNone;
            Redraw();
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            // Stopped here and set again below, which replaces the first pause of 350 ms with the
            // 60 ms rate.
            KillTimer(kRepeatTimer);
            if (m_nDragPart == kNone || m_nDragPart == kThumb)
                return 0;
            CPoint pt;
            ::GetCursorPos(&pt);
            ScreenToClient(&pt);
            // A channel click repeats until the thumb reaches the mouse.
            if (HitTest(pt) == m_nDragPart)
                LineOrPage(m_nDragPart);
            // Checked again because LineOrPage() calls out through Notify(), and the press may
            // have ended meanwhile. While it lasts the timer runs on even with the mouse off the
            // part, so repeating resumes when the mouse returns.
            if (m_nDragPart != kNone)
                SetTimer(kRepeatTimer, kRepeatRate, nullptr);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        EPart was = m_nDragPart;
        if (was == kNone)
            return 0;
        // Cleared before ReleaseCapture(), which sends WM_CAPTURECHANGED at once. That nested call
        // then returns at the kNone test, and the closing notifications go out once.
        m_nDragPart = kNone;
        KillTimer(kRepeatTimer);
        if (message == WM_LBUTTONUP && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (message == WM_LBUTTONUP) {
            CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            m_nHotPart = HitTest(pt);
        } else {
            // For WM_CAPTURECHANGED lParam is a window handle and not a point, so there is nothing
            // to hit-test.
            m_nHotPart = kNone;
        }
        Redraw();
        // A thumb drag closes with SB_THUMBPOSITION and then SB_ENDSCROLL; an arrow or channel
        // press sends just the second.
        if (was == kThumb)
            Notify(SB_THUMBPOSITION, m_nPos);
        Notify(SB_ENDSCROLL, m_nPos);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // The cast to short keeps the sign of the wheel turn. One message moves one step, whatever
        // the size of delta.
        short delta = short(HIWORD(wParam));
        if (delta > 0)
            ScrollUp();
        else if (delta < 0)
            ScrollDown();
        return 0;
    }
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    // The standard scroll-bar messages, so ::GetScrollPos(SB_CTL) and friends work.
    case SBM_SETPOS:
        return SetScrollPos(int(wParam), BOOL(lParam));
    case SBM_GETPOS:
        return m_nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        SetScrollRange(int(wParam), int(lParam), message == SBM_SETRANGEREDRAW);
        return m_nPos;
    case SBM_GETRANGE:
        GetScrollRange(reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
        return 0;
    case SBM_SETSCROLLINFO:
        SetScrollInfo(reinterpret_cast<LPCSCROLLINFO>(lParam), BOOL(wParam));
        // Answers with the position after clamping, while SetScrollInfo() itself returns a BOOL.
        return m_nPos;
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<LPSCROLLINFO>(lParam);
        return si ? GetScrollInfo(si, si->fMask) : FALSE;
    }
    default:
        break;
    }
    // Messages that broke out of the switch, such as WM_SIZE and timers with another id, still
    // reach the base class.
    return CScrollBar::WindowProc(message, wParam, lParam);
}
