// CEditFlat and CSpecialCEdit: flat-framed edits with a tip text and a left icon.
#include "ctrlpack/EditFlat.h"
#include "ctrlpack/SpecialCEdit.h"

#include "ctl/ctl_internal.h"

#include <algorithm>

using namespace ctrlpack::ctl;

namespace {

const wchar_t kIconClass[] = L"CtrlpackEditIcon";

// The colour the edit's field shows: ours, else the parent's WM_CTLCOLOREDIT answer.
COLORREF FieldColorOf(HWND edit)
{
    HWND parent = ::GetParent(edit);
    COLORREF c = ::GetSysColor(COLOR_WINDOW);
    if (!parent)
        return c;
    HDC dc = ::GetDC(edit);
    auto br = reinterpret_cast<HBRUSH>(::SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(edit)));
    LOGBRUSH lb{};
    if (br && ::GetObjectW(br, sizeof(lb), &lb) == sizeof(lb) && lb.lbStyle == BS_SOLID)
        c = lb.lbColor;
    ::ReleaseDC(edit, dc);
    return c;
}

} // namespace

LRESULT CALLBACK CtrlpackEditIconProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* edit = reinterpret_cast<CEditFlat*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(h, &ps);
        RECT rc;
        ::GetClientRect(h, &rc);
        if (edit)
            edit->PaintIcon(dc, CRect(rc));
        ::EndPaint(h, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetCapture(h);
        return 0;
    case WM_LBUTTONUP: {
        bool captured = ::GetCapture() == h;
        if (captured)
            ::ReleaseCapture();
        RECT rc;
        ::GetClientRect(h, &rc);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (captured && edit && ::PtInRect(&rc, pt))
            edit->OnIconClicked();
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcW(h, msg, wParam, lParam);
}

namespace {

void RegisterIconClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = CtrlpackEditIconProc;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_HAND);
    wc.lpszClassName = kIconClass;
    ::RegisterClassW(&wc);
    done = true;
}

} // namespace

IMPLEMENT_DYNAMIC(CEditFlat, CEdit)

CEditFlat::CEditFlat()
    : m_clrTip(RGB(137, 142, 148)), m_clrBk(RGB(255, 255, 255)), m_clrText(RGB(0, 0, 0)), m_bBkSet(FALSE),
      m_bTextSet(FALSE), m_clrFrame(CLR_DEFAULT), m_clrFrameFocus(CLR_DEFAULT), m_hBkBrush(nullptr),
      m_pImage(nullptr), m_pOwnedImage(nullptr), m_hIconWnd(nullptr), m_nLeftSpace(-1), m_nRightSpace(2),
      m_bFocus(FALSE)
{
}

CEditFlat::~CEditFlat()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hBkBrush)
        ::DeleteObject(m_hBkBrush);
    delete m_pOwnedImage;
}

BOOL CEditFlat::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    dwStyle &= ~DWORD(ES_MULTILINE | ES_WANTRETURN);
    dwStyle |= ES_AUTOHSCROLL;
    if (!CEdit::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ApplySettings();
    return TRUE;
}

void CEditFlat::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    ApplySettings();
}

void CEditFlat::ApplySettings()
{
    if (!m_strTip.IsEmpty())
        SetCueBanner(m_strTip, TRUE);
    ApplyMargins();
    UpdateIconWindow();
}

void CEditFlat::SetTipText(LPCTSTR lpszTip)
{
    m_strTip = lpszTip ? lpszTip : _T("");
    if (GetSafeHwnd())
        SetCueBanner(m_strTip, TRUE);
}

void CEditFlat::SetBkColorref(COLORREF clr)
{
    m_clrBk = clr;
    m_bBkSet = TRUE;
    if (m_hBkBrush)
        ::DeleteObject(m_hBkBrush);
    m_hBkBrush = ::CreateSolidBrush(clr);
    if (GetSafeHwnd()) {
        Invalidate(FALSE);   // the field asks for its colours again when it paints
        DrawFrame();
        if (m_hIconWnd)
            ::InvalidateRect(m_hIconWnd, nullptr, FALSE);
    }
}

void CEditFlat::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    m_bTextSet = TRUE;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CEditFlat::SetFrameColor(COLORREF clrNormal, COLORREF clrFocus)
{
    m_clrFrame = clrNormal;
    m_clrFrameFocus = clrFocus;
    DrawFrame();
}

COLORREF CEditFlat::GetFrameColor(BOOL bFocus) const
{
    if (bFocus && m_clrFrameFocus != CLR_DEFAULT)
        return m_clrFrameFocus;
    if (!bFocus && m_clrFrame != CLR_DEFAULT)
        return m_clrFrame;
    bool white = SkinType() == 1;
    if (bFocus)
        return white ? RGB(0, 112, 255) : RGB(200, 60, 60);
    return white ? RGB(200, 200, 204) : RGB(72, 72, 80);
}

void CEditFlat::SetImage(Gdiplus::Image* pImage, BOOL bRedraw)
{
    if (m_pOwnedImage && m_pOwnedImage != pImage) {
        delete m_pOwnedImage;
        m_pOwnedImage = nullptr;
    }
    m_pImage = pImage;
    ApplyMargins();
    UpdateIconWindow();
    if (bRedraw && m_hIconWnd)
        ::InvalidateRect(m_hIconWnd, nullptr, FALSE);
}

BOOL CEditFlat::SetBitmap(UINT nIDBitmap)
{
    HBITMAP hbm = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIDBitmap));
    if (!hbm)
        return FALSE;
    auto* img = new Gdiplus::Bitmap(hbm, nullptr);
    ::DeleteObject(hbm);
    SetImage(img, TRUE);
    m_pOwnedImage = img;
    return TRUE;
}

void CEditFlat::SetEditArea(int nLeft, int /*nTop*/, int nRight, int /*nBottom*/, int /*nWidth*/, int /*nHeight*/)
{
    m_nLeftSpace = std::max(0, nLeft);
    m_nRightSpace = std::max(0, nRight);
    ApplyMargins();
    UpdateIconWindow();
}

CRect CEditFlat::GetIconRect() const
{
    if (!m_pImage || !GetSafeHwnd())
        return CRect(0, 0, 0, 0);
    CRect rc;
    GetClientRect(&rc);
    int w = m_nLeftSpace >= 0 ? m_nLeftSpace : int(m_pImage->GetWidth()) + 8;
    rc.right = std::min<LONG>(rc.right, rc.left + w);
    return rc;
}

void CEditFlat::ApplyMargins()
{
    if (!GetSafeHwnd())
        return;
    int left = m_nLeftSpace >= 0 ? m_nLeftSpace : (m_pImage ? int(m_pImage->GetWidth()) + 8 : 2);
    SetMargins(UINT(left), UINT(m_nRightSpace));
}

void CEditFlat::UpdateIconWindow()
{
    if (!GetSafeHwnd())
        return;
    CRect rc = GetIconRect();
    if (rc.IsRectEmpty()) {
        if (m_hIconWnd)
            ::ShowWindow(m_hIconWnd, SW_HIDE);
        return;
    }
    if (!m_hIconWnd) {
        RegisterIconClass();
        m_hIconWnd = ::CreateWindowExW(0, kIconClass, L"", WS_CHILD, rc.left, rc.top, rc.Width(), rc.Height(),
                                       m_hWnd, nullptr, nullptr, nullptr);
        if (!m_hIconWnd)
            return;
        ::SetWindowLongPtrW(m_hIconWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // New children go to the bottom; the icon must sit over the text field.
        ::SetWindowPos(m_hIconWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        ::SetWindowPos(m_hIconWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    }
    ::ShowWindow(m_hIconWnd, SW_SHOWNA);
    ::InvalidateRect(m_hIconWnd, nullptr, FALSE);
}

void CEditFlat::PaintIcon(HDC hdc, const CRect& rc)
{
    COLORREF back = m_bBkSet ? m_clrBk : FieldColorOf(m_hWnd);
    HBRUSH br = ::CreateSolidBrush(back);
    ::FillRect(hdc, &rc, br);
    ::DeleteObject(br);
    if (!m_pImage)
        return;
    int iw = int(m_pImage->GetWidth()), ih = int(m_pImage->GetHeight());
    // A strip of square state pictures stacked vertically shows its first.
    int fh = (iw > 0 && ih > iw && ih % iw == 0) ? iw : ih;
    Gdiplus::Graphics g(hdc);
    int x = rc.left + (rc.Width() - iw) / 2, y = rc.top + (rc.Height() - fh) / 2;
    g.DrawImage(m_pImage, Gdiplus::Rect(x, y, iw, fh), 0, 0, iw, fh, Gdiplus::UnitPixel);
}

void CEditFlat::DrawFrame()
{
    if (!GetSafeHwnd())
        return;
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    ClientToScreen(&cr);
    int l = cr.left - wr.left, t = cr.top - wr.top, r = wr.right - cr.right, b = wr.bottom - cr.bottom;
    if (l <= 0 && t <= 0 && r <= 0 && b <= 0)
        return;
    HDC dc = ::GetWindowDC(m_hWnd);
    CRect all(0, 0, wr.Width(), wr.Height());
    COLORREF back = m_bBkSet ? m_clrBk : FieldColorOf(m_hWnd);
    HBRUSH fill = ::CreateSolidBrush(back);
    // Everything between the frame line and the client area takes the field colour.
    CRect inner = all;
    inner.DeflateRect(1, 1);
    CRect parts[4] = {CRect(inner.left, inner.top, inner.right, inner.top + std::max(0, t - 1)),
                      CRect(inner.left, inner.bottom - std::max(0, b - 1), inner.right, inner.bottom),
                      CRect(inner.left, inner.top, inner.left + std::max(0, l - 1), inner.bottom),
                      CRect(inner.right - std::max(0, r - 1), inner.top, inner.right, inner.bottom)};
    for (const CRect& p : parts)
        if (!p.IsRectEmpty())
            ::FillRect(dc, &p, fill);
    ::DeleteObject(fill);
    HBRUSH frame = ::CreateSolidBrush(GetFrameColor(m_bFocus));
    ::FrameRect(dc, &all, frame);
    ::DeleteObject(frame);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CEditFlat::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) && (m_bBkSet || m_bTextSet)) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (m_bTextSet)
            ::SetTextColor(dc, m_clrText);
        HBRUSH br = m_bBkSet ? m_hBkBrush : ::GetSysColorBrush(COLOR_WINDOW);
        ::SetBkColor(dc, m_bBkSet ? m_clrBk : ::GetSysColor(COLOR_WINDOW));
        if (pResult)
            *pResult = reinterpret_cast<LRESULT>(br);
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CEditFlat::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCPAINT:
        DrawFrame();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        m_bFocus = message == WM_SETFOCUS;
        LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        DrawFrame();
        return r;
    }
    case WM_SIZE: {
        LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        UpdateIconWindow();
        return r;
    }
    case WM_SETFONT: {
        LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        ApplyMargins();
        return r;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---- CSpecialCEdit -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSpecialCEdit, CEditFlat)

CSpecialCEdit::CSpecialCEdit() : m_nButtonMsg(0), m_hMsgOwner(nullptr) {}

CSpecialCEdit::~CSpecialCEdit() = default;

void CSpecialCEdit::OnIconClicked()
{
    if (!m_nButtonMsg || !GetSafeHwnd())
        return;
    HWND target = m_hMsgOwner && ::IsWindow(m_hMsgOwner) ? m_hMsgOwner : nullptr;
    if (!target) {
        CWnd* owner = GetOwner();
        target = owner ? owner->GetSafeHwnd() : ::GetParent(m_hWnd);
    }
    if (target)
        ::PostMessageW(target, m_nButtonMsg, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
}
