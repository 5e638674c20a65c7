// Window shadows: a layered, click-through window around a top-level window,
// drawn with a soft edge (size, sharpness, darkness, offset, colour or a
// nine-grid image) and kept with its window by watching the window's messages.
#include "dui_internal.h"

#include "winerror.h"

#include "gdi/gdi_internal.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace DuiLib::detail {

class ShadowWindow {
public:
    int size = 0;
    int sharpness = 5;
    int darkness = 200;
    int xOffset = 5;
    int yOffset = 5;
    COLORREF color = 0;
    QString image;
    RECT corner{0, 0, 0, 0};
    HWND parent = nullptr;
    HWND hwnd = nullptr;

    ~ShadowWindow() { Detach(); }

    void Attach(HWND hParent);
    void Detach();
    void Update();

    // The look's setters of both shadow classes, which differ only in the largest
    // size and offset they take (`limit`); false leaves the look as it was.
    bool SetSize(int v, int limit) { return Set(v >= -limit && v <= limit, size, v); }
    bool SetSharpness(unsigned v, unsigned limit) { return Set(v <= limit, sharpness, int(v)); }
    bool SetDarkness(unsigned v) { return Set(v <= 255, darkness, int(v)); }
    bool SetPosition(int x, int y, int limit)
    {
        if (x > limit || x < -limit || y > limit || y < -limit)
            return false;
        xOffset = x;
        yOffset = y;
        Update();
        return true;
    }
    bool SetColor(COLORREF c) { return Set(true, color, COLORREF(c & 0xFFFFFF)); }

private:
    static LRESULT CALLBACK ParentProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    QImage Render(int w, int h, const QRect& hole) const;
    template <class T>
    bool Set(bool ok, T& field, T value)
    {
        if (!ok)
            return false;
        field = value;
        Update();
        return true;
    }
};

namespace {

const wchar_t kShadowClass[] = L"DuiWndShadow";

struct Watch {
    WNDPROC oldProc = nullptr;
    std::vector<ShadowWindow*> shadows;
};

std::map<HWND, Watch>& Watched()
{
    static std::map<HWND, Watch> map;
    return map;
}

bool RegisterShadowClass(HINSTANCE hInstance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (::GetClassInfoExW(hInstance, kShadowClass, &wc))
        return true;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kShadowClass;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

LRESULT CALLBACK ShadowWindow::ParentProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto it = Watched().find(hWnd);
    if (it == Watched().end())
        return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    WNDPROC old = it->second.oldProc;
    std::vector<ShadowWindow*> shadows = it->second.shadows;
    if (uMsg == WM_DESTROY || uMsg == WM_NCDESTROY) {
        // The shadows go first; the window's own handling follows.
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        Watched().erase(hWnd);
        for (ShadowWindow* s : shadows) {
            if (s->hwnd && ::IsWindow(s->hwnd))
                ::DestroyWindow(s->hwnd);
            s->hwnd = nullptr;
            s->parent = nullptr;
        }
        return ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
    }
    LRESULT r = ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE:
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        for (ShadowWindow* s : shadows)
            s->Update();
        break;
    case WM_SHOWWINDOW:
        for (ShadowWindow* s : shadows) {
            if (wParam)
                s->Update();
            else if (s->hwnd)
                ::ShowWindow(s->hwnd, SW_HIDE);
        }
        break;
    default:
        break;
    }
    return r;
}

void ShadowWindow::Attach(HWND hParent)
{
    Detach();
    if (!hParent || !::IsWindow(hParent))
        return;
    HINSTANCE inst = CPaintManagerUI::GetInstance();
    RegisterShadowClass(inst);
    parent = hParent;
    hwnd = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kShadowClass,
                             nullptr, WS_POPUP, 0, 0, 1, 1, ::GetWindow(hParent, GW_OWNER), nullptr, inst, nullptr);
    Watch& w = Watched()[hParent];
    if (!w.oldProc)
        w.oldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShadowWindow::ParentProc)));
    w.shadows.push_back(this);
    Update();
}

void ShadowWindow::Detach()
{
    if (parent) {
        auto it = Watched().find(parent);
        if (it != Watched().end()) {
            auto& v = it->second.shadows;
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
            if (v.empty()) {
                if (::IsWindow(parent))
                    ::SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.oldProc));
                Watched().erase(it);
            }
        }
    }
    if (hwnd && ::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    hwnd = nullptr;
    parent = nullptr;
}

QImage ShadowWindow::Render(int w, int h, const QRect& hole) const
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (!image.isEmpty()) {
        QImage src = SkinImage(image);
        if (!src.isNull()) {
            QPainter p(&img);
            int l = int(corner.left), t = int(corner.top), r = int(corner.right), b = int(corner.bottom);
            int sx[4] = {0, l, src.width() - r, src.width()}, sy[4] = {0, t, src.height() - b, src.height()};
            int dx[4] = {0, l, w - r, w}, dy[4] = {0, t, h - b, h};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    if (row == 1 && col == 1)
                        continue;
                    p.drawImage(QRect(QPoint(dx[col], dy[row]), QPoint(dx[col + 1] - 1, dy[row + 1] - 1)), src,
                                QRect(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1)));
                }
            p.end();
        }
    } else {
        const int radius = std::abs(size);
        const int blur = std::min(sharpness, radius);
        // The window's rectangle in shadow coordinates, shifted by the offset.
        const QRect core(radius, radius, w - 2 * radius, h - 2 * radius);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                int dx = std::max({core.left() - x, 0, x - core.right()});
                int dy = std::max({core.top() - y, 0, y - core.bottom()});
                double d = std::sqrt(double(dx * dx + dy * dy));
                double f;
                if (d > radius)
                    f = 0;
                else if (d <= radius - blur)
                    f = 1;
                else
                    f = (radius - d) / double(blur + 1);
                int a = int(darkness * f + 0.5);
                if (a <= 0)
                    continue;
                int r = GetRValue(color) * a / 255, g = GetGValue(color) * a / 255, b = GetBValue(color) * a / 255;
                line[x] = qRgba(r, g, b, a);
            }
        }
    }
    // Nothing is drawn under the window itself.
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(hole, Qt::transparent);
    p.end();
    return img;
}

void ShadowWindow::Update()
{
    if (!hwnd || !parent || !::IsWindow(parent))
        return;
    if (!::IsWindowVisible(parent) || ::IsIconic(parent) || ::IsZoomed(parent)) {
        ::ShowWindow(hwnd, SW_HIDE);
        return;
    }
    RECT rc{};
    ::GetWindowRect(parent, &rc);
    int radius = std::abs(size);
    RECT sh{rc.left + xOffset - radius, rc.top + yOffset - radius, rc.right + xOffset + radius,
            rc.bottom + yOffset + radius};
    int w = sh.right - sh.left, h = sh.bottom - sh.top;
    if (w <= 0 || h <= 0)
        return;
    QRect hole(int(rc.left - sh.left), int(rc.top - sh.top), int(rc.right - rc.left), int(rc.bottom - rc.top));
    QImage img = Render(w, h, hole);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = platform::gdi::BitmapFromImage(img);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    POINT dst{sh.left, sh.top};
    SIZE sz{w, h};
    POINT src{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(hwnd, screen, &dst, &sz, mem, &src, 0, &blend, ULW_ALPHA);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    ::SetWindowPos(hwnd, parent, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!::IsWindowVisible(hwnd))
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

} // namespace DuiLib::detail

namespace DuiLib {

using detail::ShadowWindow;

// ---- CShadowUI ---------------------------------------------------------------------------------------
CShadowUI::CShadowUI() : m_pImpl(new ShadowWindow)
{
    m_pImpl->size = 2;
    m_pImpl->sharpness = 2;
    m_pImpl->darkness = 80;
    m_pImpl->xOffset = 0;
    m_pImpl->yOffset = 0;
}

CShadowUI::~CShadowUI()
{
    delete m_pImpl;
}

bool CShadowUI::Initialize(HINSTANCE hInstance)
{
    return detail::RegisterShadowClass(hInstance);
}

void CShadowUI::Create(CPaintManagerUI* pPaintManager)
{
    if (!m_bIsShowShadow || m_bIsDisableShadow || !pPaintManager || !pPaintManager->GetPaintWindow())
        return;
    if (m_pImpl->parent == pPaintManager->GetPaintWindow() && m_pImpl->hwnd)
        return;
    m_pImpl->Attach(pPaintManager->GetPaintWindow());
}

void CShadowUI::ShowShadow(bool bShow)
{
    m_bIsShowShadow = bShow;
    if (!bShow)
        m_pImpl->Detach();
}

void CShadowUI::DisableShadow(bool bDisable)
{
    m_bIsDisableShadow = bDisable;
    if (m_pImpl->hwnd) {
        if (bDisable)
            ::ShowWindow(m_pImpl->hwnd, SW_HIDE);
        else
            m_pImpl->Update();
    }
}

bool CShadowUI::SetSize(int NewSize)
{
    return m_pImpl->SetSize(NewSize, 35);
}

bool CShadowUI::SetSharpness(unsigned int NewSharpness)
{
    return m_pImpl->SetSharpness(NewSharpness, 35);
}

bool CShadowUI::SetDarkness(unsigned int NewDarkness)
{
    return m_pImpl->SetDarkness(NewDarkness);
}

bool CShadowUI::SetPosition(int NewXOffset, int NewYOffset)
{
    return m_pImpl->SetPosition(NewXOffset, NewYOffset, 35);
}

bool CShadowUI::SetColor(COLORREF NewColor)
{
    return m_pImpl->SetColor(NewColor);
}

bool CShadowUI::SetImage(LPCTSTR szImage)
{
    if (!szImage)
        return false;
    m_pImpl->image = detail::ToQ(szImage);
    m_pImpl->Update();
    return true;
}

bool CShadowUI::SetShadowCorner(RECT rcCorner)
{
    if (rcCorner.left < 0 || rcCorner.top < 0 || rcCorner.right < 0 || rcCorner.bottom < 0)
        return false;
    m_pImpl->corner = rcCorner;
    m_pImpl->Update();
    return true;
}

bool CShadowUI::CopyShadow(CShadowUI* pShadow)
{
    if (!pShadow)
        return false;
    ShadowWindow& o = *pShadow->m_pImpl;
    o.size = m_pImpl->size;
    o.sharpness = m_pImpl->sharpness;
    o.darkness = m_pImpl->darkness;
    o.xOffset = m_pImpl->xOffset;
    o.yOffset = m_pImpl->yOffset;
    o.color = m_pImpl->color;
    o.image = m_pImpl->image;
    o.corner = m_pImpl->corner;
    pShadow->m_bIsShowShadow = m_bIsShowShadow;
    return true;
}

HWND CShadowUI::GetHWND() const
{
    return m_pImpl->hwnd;
}

// ---- CWndShadow ----------------------------------------------------------------------------------------
CWndShadow::CWndShadow() : m_pImpl(new ShadowWindow) {}

CWndShadow::~CWndShadow()
{
    delete m_pImpl;
}

bool CWndShadow::Initialize(HINSTANCE hInstance)
{
    return detail::RegisterShadowClass(hInstance);
}

void CWndShadow::Create(HWND hParentWnd)
{
    m_pImpl->Attach(hParentWnd);
}

bool CWndShadow::SetSize(int NewSize)
{
    return m_pImpl->SetSize(NewSize, 20);
}

bool CWndShadow::SetSharpness(unsigned int NewSharpness)
{
    return m_pImpl->SetSharpness(NewSharpness, 20);
}

bool CWndShadow::SetDarkness(unsigned int NewDarkness)
{
    return m_pImpl->SetDarkness(NewDarkness);
}

bool CWndShadow::SetPosition(int NewXOffset, int NewYOffset)
{
    return m_pImpl->SetPosition(NewXOffset, NewYOffset, 20);
}

bool CWndShadow::SetColor(COLORREF NewColor)
{
    return m_pImpl->SetColor(NewColor);
}

HWND CWndShadow::GetHWND() const
{
    return m_pImpl->hwnd;
}

} // namespace DuiLib
