// CPPToolTip: an HTML tooltip window. Tools are hit-tested on relayed mouse
// messages; the initial delay, auto-pop and leave checks run on the tip
// window's timers (the layer's clock, so tests advance it).
#include "ppkit/PPToolTip.h"

#include "pp_html.h"

#include "afx.h"
#include "gdi/gdi_internal.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

// Relayed mouse and keyboard messages drive a small state machine that shows and hides one popup.
// A move over a tool records it as pending and restarts the initial timer; when that fires with
// the cursor still inside, the tool becomes current, and its text is laid out, placed and painted.
// From then on the auto-pop timer, the leave timer, a click, a key or a move elsewhere hides it.
// The state holds indexes into the tool list, so removing tools has to fix or clear them. Create
// must have made the window before a tip can show, since the timers belong to it.
IMPLEMENT_DYNAMIC(CPPToolTip, CWnd)

namespace {

// Timer ids are local to the tip window. Setting one that is already running restarts it, which
// RelayEvent relies on.
constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheckMs = 100;
constexpr int kHelpTip = -2;     // `current` while a help tip shows
// Passed to GDI as the width and height of the corner ellipse, so each arc spans 4 pixels. The
// window region and the border in Paint must use the same value or the outline would not follow
// the edge.
constexpr int kCornerRadius = 8;
constexpr POINT kCursorOffset{2, 20};  // the tip sits below the cursor

} // namespace

struct CPPToolTip::Impl {
    struct Tool {
        HWND hwnd = nullptr;
        UINT id = 0;
        bool whole = true;  // the whole client area
        // Client coordinates of hwnd, read only while `whole` is false.
        RECT rect{};
        CString html;
    };
    std::vector<Tool> tools;
    ppkit::detail::HtmlText html;
    CString shownHtml;
    bool active = true;
    bool round = false;
    UINT initial = 500, autopop = 5000, reshow = 100;
    // Top, middle and bottom colours. With bkCount 1, Paint uses the first as a flat fill; with 2
    // or 3 it draws the same three-stop gradient, so all three must be filled in.
    COLORREF bk[3] = {RGB(255, 255, 225), RGB(255, 255, 225), RGB(255, 255, 225)};
    int bkCount = 1;
    COLORREF text = RGB(0, 0, 0);
    COLORREF border = RGB(118, 118, 118);
    int borderWidth = 1;
    int maxWidth = 400;
    int marginX = 6, marginY = 4;
    std::wstring face = L"微软雅黑";
    int pointSize = 9;
    DWORD behaviour = 0;
    // Negative values are states, not indexes: -1 means no tip and kHelpTip a tip without a tool.
    // Test for >= 0 before indexing `tools`, and for != -1 to include help tips.
    int current = -1;  // tool shown (kHelpTip for a help tip)
    int pending = -1;  // tool waiting for the initial delay
    int hot = -1;      // tool under the mouse
    bool suppressed = false;  // a click hid the tip: not again until the mouse leaves the tool
    // Tick count when a visible tip was last hidden; RelayEvent uses it to choose the shorter
    // reshow delay.
    DWORD lastHide = 0;

    // A tool is identified by window and id together, so one window can carry several tools with
    // different ids.
    int Find(HWND h, UINT id) const
    {
        for (size_t i = 0; i < tools.size(); ++i)
            if (tools[i].hwnd == h && tools[i].id == id)
                return int(i);
        return -1;
    }
};

CPPToolTip::CPPToolTip() : d_(new Impl) {}

CPPToolTip::~CPPToolTip()
{
    // The window has to go before d_ does: DestroyWindow sends WM_DESTROY to WindowProc, which
    // still writes to d_.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    delete d_;
}

BOOL CPPToolTip::Create(CWnd* pParentWnd, BOOL bRoundCorners)
{
    HWND owner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    // A child window cannot own a popup, so climb to the first ancestor without WS_CHILD. With no
    // parent the tip has no owner.
    while (owner && (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    d_->round = bRoundCorners != FALSE;
    LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW));
    // Created hidden at 1 by 1 pixel; ShowAt gives it a real size and place. WS_EX_NOACTIVATE
    // keeps the focus where it is.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, L"", WS_POPUP, 0, 0, 1, 1, owner,
                    nullptr);
}

void CPPToolTip::AddTool(CWnd* pWnd, LPCWSTR lpszHtml, LPCRECT lpRect, UINT nIDTool)
{
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (!h)
        return;
    // Adding the same window and id again overwrites the entry in place, so its index stays valid
    // for `current`, `pending` and `hot`.
    int i = d_->Find(h, nIDTool);
    if (i < 0) {
        d_->tools.emplace_back();
        i = int(d_->tools.size()) - 1;
    }
    Impl::Tool& t = d_->tools[size_t(i)];
    t.hwnd = h;
    t.id = nIDTool;
    t.whole = lpRect == nullptr;
    t.rect = lpRect ? *lpRect : RECT{};
    // A null text is stored as empty. Such a tool still takes part in hit-testing, but ShowTool
    // declines to show it.
    t.html = lpszHtml ? lpszHtml : L"";
}

void CPPToolTip::RemoveTool(CWnd* pWnd, UINT nIDTool)
{
    int i = d_->Find(pWnd ? pWnd->GetSafeHwnd() : nullptr, nIDTool);
    if (i < 0)
        return;
    // Erasing shifts later tools down by one. With tool 3 shown and tool 1 removed, `current` must
    // become 2 to name the same tool. A help tip (-2) is below any index and stays as it is.
    if (d_->current == i)
        HideTooltip();
    else if (d_->current > i)
        --d_->current;
    d_->tools.erase(d_->tools.begin() + i);
    // These may be stale after the shift, so they are dropped; the next mouse move finds them
    // again.
    d_->pending = d_->hot = -1;
    if (m_hWnd)
        ::KillTimer(m_hWnd, kInitialTimer);
}

void CPPToolTip::RemoveAllTools()
{
    // A help tip belongs to no tool and stays up.
    if (d_->current >= 0)
        HideTooltip();
    d_->tools.clear();
    d_->pending = d_->hot = -1;
    if (m_hWnd)
        ::KillTimer(m_hWnd, kInitialTimer);
}

void CPPToolTip::UpdateTipText(LPCWSTR lpszHtml, CWnd* pWnd, UINT nIDTool)
{
    int i = d_->Find(pWnd ? pWnd->GetSafeHwnd() : nullptr, nIDTool);
    if (i < 0)
        return;
    d_->tools[size_t(i)].html = lpszHtml ? lpszHtml : L"";
    // The text is showing now, so lay it out again from the window's present corner; the size may
    // change with it. The auto-pop timer is not restarted.
    if (d_->current == i && IsTipVisible()) {
        RECT wr;
        ::GetWindowRect(m_hWnd, &wr);
        ShowAt(POINT{wr.left, wr.top}, d_->tools[size_t(i)].html);
    }
}

void CPPToolTip::SetToolRect(CWnd* pWnd, UINT nIDTool, LPCRECT lpRect)
{
    int i = d_->Find(pWnd ? pWnd->GetSafeHwnd() : nullptr, nIDTool);
    if (i < 0)
        return;
    // Takes effect at the next hit test. If the tip is up and the cursor is outside the new area,
    // the leave timer hides it.
    d_->tools[size_t(i)].whole = lpRect == nullptr;
    d_->tools[size_t(i)].rect = lpRect ? *lpRect : RECT{};
}

int CPPToolTip::GetToolCount() const
{
    return int(d_->tools.size());
}

int CPPToolTip::ToolAt(HWND hwnd, POINT clientPt) const
{
    auto inside = [&](const Impl::Tool& t, POINT p) {
        // Tools can outlive their windows in the list, so a destroyed or hidden window simply does
        // not match.
        if (!::IsWindow(t.hwnd) || !::IsWindowVisible(t.hwnd))
            return false;
        RECT r = t.rect;
        // Read at each test, so a whole-window tool follows the window's size.
        if (t.whole)
            ::GetClientRect(t.hwnd, &r);
        return ::PtInRect(&r, p) != FALSE;
    };
    // The window's own tools first, then tools of the windows containing it.
    for (size_t i = 0; i < d_->tools.size(); ++i)
        if (d_->tools[i].hwnd == hwnd && inside(d_->tools[i], clientPt))
            return int(i);
    // The message may come from a child inside a tool's window. The point is converted from the
    // child's client coordinates to those of the tool's window before testing. Among several
    // matches the one added first wins.
    for (size_t i = 0; i < d_->tools.size(); ++i) {
        const Impl::Tool& t = d_->tools[i];
        if (t.hwnd == hwnd || !::IsWindow(t.hwnd) || !::IsChild(t.hwnd, hwnd))
            continue;
        POINT p = clientPt;
        ::MapWindowPoints(hwnd, t.hwnd, &p, 1);
        if (inside(t, p))
            return int(i);
    }
    return -1;
}

// Like the test in ToolAt, but for one known tool and a screen point. Timers and WM_MOUSELEAVE use
// it because they have a cursor position and no window to start from. Negative indexes, including
// kHelpTip, give false.
bool CPPToolTip::CursorInTool(int index, POINT screenPt) const
{
    if (index < 0 || index >= int(d_->tools.size()))
        return false;
    const Impl::Tool& t = d_->tools[size_t(index)];
    if (!::IsWindow(t.hwnd) || !::IsWindowVisible(t.hwnd))
        return false;
    POINT p = screenPt;
    ::ScreenToClient(t.hwnd, &p);
    RECT r = t.rect;
    if (t.whole)
        ::GetClientRect(t.hwnd, &r);
    return ::PtInRect(&r, p) != FALSE;
}

void CPPToolTip::RelayEvent(MSG* pMsg)
{
    if (!pMsg || !m_hWnd || !d_->active)
        return;
    switch (pMsg->message) {
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
        int i = ToolAt(pMsg->hwnd, pt);
        // Moving to another tool, or off the tools, lifts the block a click placed on showing the
        // tip.
        if (i != d_->hot) {
            d_->suppressed = false;
            d_->hot = i;
        }
        if (i < 0) {
            // A help tip is left alone here; mouse movement off the tools does not close it.
            if (d_->current >= 0)
                HideTooltip();
            d_->pending = -1;
            ::KillTimer(m_hWnd, kInitialTimer);
            return;
        }
        // The tip for this tool is already up: at most it follows the cursor, and no new delay is
        // started.
        if (i == d_->current) {
            if (d_->behaviour & PPTOOLTIP_TRACKING_MOUSE) {
                POINT c;
                ::GetCursorPos(&c);
                Reposition(POINT{c.x + kCursorOffset.x, c.y + kCursorOffset.y});
            }
            return;
        }
        if (d_->suppressed)
            return;
        if (d_->current >= 0)
            HideTooltip();  // moving to another tool: its tip follows after the reshow delay
        // The delay counts from the last move: the tip shows once the mouse rests.
        d_->pending = i;
        // Unsigned subtraction stays right when the tick count wraps. With the defaults, a tip
        // hidden 300 ms ago gives 300 < 500, so the next one waits 100 ms rather than 500. A tip
        // hidden just above counts as recent too.
        bool recent = ::GetTickCount() - d_->lastHide < d_->initial;
        ::SetTimer(m_hWnd, kInitialTimer, recent ? d_->reshow : d_->initial, nullptr);
        return;
    }
    case WM_MOUSELEAVE:
        if (d_->current >= 0 && d_->tools[size_t(d_->current)].hwnd == pMsg->hwnd) {
            POINT c;
            ::GetCursorPos(&c);
            // The mouse may have left the window for a child that still lies in the tool's area,
            // so the cursor position decides.
            if (!CursorInTool(d_->current, c))
                HideTooltip();
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEWHEEL:
        // Tests against -1 rather than >= 0 so that input closes help tips as well.
        if (d_->current != -1)
            HideTooltip();
        d_->pending = -1;
        ::KillTimer(m_hWnd, kInitialTimer);
        // Without PPTOOLTIP_MULTIPLE_SHOW the tip stays away until `hot` changes; with it, the
        // next move over the tool starts the delay again.
        d_->suppressed = !(d_->behaviour & PPTOOLTIP_MULTIPLE_SHOW);
        return;
    default:
        return;
    }
}

void CPPToolTip::ShowTool(int index)
{
    if (index < 0 || index >= int(d_->tools.size()) || d_->tools[size_t(index)].html.IsEmpty())
        return;
    POINT c;
    ::GetCursorPos(&c);
    // Set before ShowAt, which reads `current` to decide how to place a tip that does not fit
    // below.
    d_->current = index;
    d_->pending = -1;
    ShowAt(POINT{c.x + kCursorOffset.x, c.y + kCursorOffset.y}, d_->tools[size_t(index)].html);
    // An auto-pop time of 0 or the behaviour flag leaves the tip up until something else hides it.
    if (d_->autopop > 0 && !(d_->behaviour & PPTOOLTIP_DISABLE_AUTOPOP))
        ::SetTimer(m_hWnd, kAutoPopTimer, d_->autopop, nullptr);
    ::SetTimer(m_hWnd, kLeaveTimer, kLeaveCheckMs, nullptr);
}

void CPPToolTip::ShowHelpTooltip(POINT pt, LPCWSTR lpszHtml)
{
    if (!m_hWnd || !lpszHtml || !*lpszHtml)
        return;
    ::KillTimer(m_hWnd, kInitialTimer);
    ::KillTimer(m_hWnd, kLeaveTimer);
    // A tool waiting for its delay is cancelled so its tip does not replace the help tip. No leave
    // timer is started, as there is no tool area to leave.
    d_->pending = -1;
    d_->current = kHelpTip;
    ShowAt(pt, lpszHtml);
    if (d_->autopop > 0 && !(d_->behaviour & PPTOOLTIP_DISABLE_AUTOPOP))
        ::SetTimer(m_hWnd, kAutoPopTimer, d_->autopop, nullptr);
}

void CPPToolTip::ShowHelpTooltip(LPPOINT pt, LPCWSTR lpszHtml)
{
    if (pt)
        ShowHelpTooltip(*pt, lpszHtml);
}

void CPPToolTip::ShowAt(POINT pt, const CString& html)
{
    d_->shownHtml = html;
    d_->html.SetContent(html.GetString(), ppkit::detail::KitFont(d_->face.c_str(), d_->pointSize),
                        platform::gdi::ToQColor(d_->text), QColor(0, 102, 204), d_->maxWidth);
    QSize ts = d_->html.Size();
    // The border and margin are counted on both sides. Text 100 wide with margin 6 and border 1
    // gives 100 + 2 * 7 = 114. Paint offsets the text by the same sum, so the two must change
    // together.
    int edge = std::max(d_->borderWidth, 0);
    int w = ts.width() + 2 * (d_->marginX + edge);
    int h = ts.height() + 2 * (d_->marginY + edge);
    // Inside the work area of the point's monitor.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
    // The left limit is applied last, so a tip wider than the work area keeps its start visible.
    int x = std::max(int(mi.rcWork.left), std::min(int(pt.x), int(mi.rcWork.right) - w));
    int y = int(pt.y);
    // A tool's tip flips above the cursor, others rest on the bottom edge. With the cursor at y
    // 1000, pt.y is 1020; at height 40 and a work area ending at 1040 the tip moves to 1020 - 20 -
    // 40 - 2 = 958 and ends 2 pixels above the cursor.
    if (y + h > mi.rcWork.bottom)
        y = d_->current >= 0 ? int(pt.y) - kCursorOffset.y - h - 2 : int(mi.rcWork.bottom) - h;  // above the cursor
    y = std::max(int(mi.rcWork.top), y);
    // The system owns the region once it is set, so it is not deleted here. The extra pixel is
    // there because the region leaves out its right and bottom edges.
    if (d_->round)
        ::SetWindowRgn(m_hWnd, ::CreateRoundRectRgn(0, 0, w + 1, h + 1, kCornerRadius, kCornerRadius), FALSE);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Moves the visible tip without a new layout, keeping its size. Unlike ShowAt it clamps at the
// bottom edge and does not flip above the cursor.
void CPPToolTip::Reposition(POINT pt)
{
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    int w = int(wr.right - wr.left), h = int(wr.bottom - wr.top);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
    int x = std::max(int(mi.rcWork.left), std::min(int(pt.x), int(mi.rcWork.right) - w));
    int y = std::max(int(mi.rcWork.top), std::min(int(pt.y), int(mi.rcWork.bottom) - h));
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPPToolTip::HideTooltip()
{
    if (!m_hWnd)
        return;
    ::KillTimer(m_hWnd, kAutoPopTimer);
    ::KillTimer(m_hWnd, kLeaveTimer);
    // `pending` is not touched: callers that also want to cancel a waiting tool clear it and kill
    // the initial timer themselves.
    d_->current = -1;
    d_->shownHtml.Empty();
    // The time is taken only when something was really hidden, so a call with no tip up does not
    // shorten the next delay.
    if (::IsWindowVisible(m_hWnd)) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        d_->lastHide = ::GetTickCount();
    }
}

BOOL CPPToolTip::IsTipVisible() const
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

CString CPPToolTip::GetShownText() const
{
    return IsTipVisible() ? d_->shownHtml : CString();
}

void CPPToolTip::Activate(BOOL bActivate)
{
    // While inactive, RelayEvent ignores messages; ShowHelpTooltip does not check this flag.
    d_->active = bActivate != FALSE;
    if (!d_->active) {
        HideTooltip();
        d_->pending = -1;
        if (m_hWnd)
            ::KillTimer(m_hWnd, kInitialTimer);
    }
}

void CPPToolTip::SetDelayTime(DWORD dwDuration, UINT nTime)
{
    switch (dwDuration) {
    // One value sets all three in the proportions of the defaults: 500 gives 5000 for auto-pop and
    // 100 for reshow.
    case TTDT_AUTOMATIC:
        d_->initial = nTime;
        d_->autopop = nTime * 10;
        d_->reshow = nTime / 5;
        break;
    case TTDT_INITIAL: d_->initial = nTime; break;
    case TTDT_AUTOPOP: d_->autopop = nTime; break;
    case TTDT_RESHOW: d_->reshow = nTime; break;
    default: break;
    }
}

UINT CPPToolTip::GetDelayTime(DWORD dwDuration) const
{
    switch (dwDuration) {
    case TTDT_AUTOPOP: return d_->autopop;
    case TTDT_RESHOW: return d_->reshow;
    // TTDT_AUTOMATIC and unknown values report the initial delay.
    default: return d_->initial;
    }
}

void CPPToolTip::SetColorBk(COLORREF color)
{
    d_->bk[0] = d_->bk[1] = d_->bk[2] = color;
    d_->bkCount = 1;
}

void CPPToolTip::SetColorBk(COLORREF clrBegin, COLORREF clrEnd)
{
    d_->bk[0] = clrBegin;
    d_->bk[2] = clrEnd;
    // The channels are added as int, so the sum does not overflow a byte: 255 and 225 give 480 / 2
    // = 240.
    d_->bk[1] = RGB((GetRValue(clrBegin) + GetRValue(clrEnd)) / 2, (GetGValue(clrBegin) + GetGValue(clrEnd)) / 2,
                    (GetBValue(clrBegin) + GetBValue(clrEnd)) / 2);
    d_->bkCount = 2;
}

void CPPToolTip::SetColorBk(COLORREF clrBegin, COLORREF clrMid, COLORREF clrEnd)
{
    d_->bk[0] = clrBegin;
    d_->bk[1] = clrMid;
    d_->bk[2] = clrEnd;
    d_->bkCount = 3;
}

void CPPToolTip::SetTextColor(COLORREF color)
{
    // The colour is handed over with the text in ShowAt, so a tip already up keeps its old one
    // until it is laid out again.
    d_->text = color;
}

void CPPToolTip::SetBorder(COLORREF color, int nWidth)
{
    d_->border = color;
    d_->borderWidth = std::max(nWidth, 0);
}

void CPPToolTip::SetMaxTipWidth(int nWidth)
{
    d_->maxWidth = nWidth > 0 ? nWidth : 400;
}

int CPPToolTip::GetMaxTipWidth() const
{
    return d_->maxWidth;
}

void CPPToolTip::SetMargins(int cx, int cy)
{
    d_->marginX = std::max(cx, 0);
    d_->marginY = std::max(cy, 0);
}

void CPPToolTip::SetDefaultFont(LPCWSTR lpszFaceName, int nPointSize)
{
    // An empty face or a size of 0 or less keeps the present setting, so either can be changed
    // alone.
    if (lpszFaceName && *lpszFaceName)
        d_->face = lpszFaceName;
    if (nPointSize > 0)
        d_->pointSize = nPointSize;
}

void CPPToolTip::SetBehaviour(DWORD dwBehaviour)
{
    d_->behaviour = dwBehaviour;
}

DWORD CPPToolTip::GetBehaviour() const
{
    return d_->behaviour;
}

void CPPToolTip::Paint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // WM_ERASEBKGND is answered without erasing, so the background has to be filled here before
    // the border and text.
    if (d_->bkCount == 1) {
        HBRUSH b = ::CreateSolidBrush(d_->bk[0]);
        ::FillRect(hdc, &rc, b);
        ::DeleteObject(b);
    } else if (QPainter* p = platform::gdi::ActivePainter(hdc)) {
        QLinearGradient g(0, rc.top, 0, rc.bottom);
        g.setColorAt(0, platform::gdi::ToQColor(d_->bk[0]));
        g.setColorAt(0.5, platform::gdi::ToQColor(d_->bk[1]));
        g.setColorAt(1, platform::gdi::ToQColor(d_->bk[2]));
        p->fillRect(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), g);
    }
    if (d_->borderWidth > 0) {
        // PS_INSIDEFRAME keeps a thick pen within the rectangle; a centred pen would lose its
        // outer half to clipping.
        HPEN pen = ::CreatePen(PS_INSIDEFRAME, d_->borderWidth, d_->border);
        HGDIOBJ op = ::SelectObject(hdc, pen), ob = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
        if (d_->round)
            ::RoundRect(hdc, rc.left, rc.top, rc.right, rc.bottom, kCornerRadius, kCornerRadius);
        else
            ::Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
        ::SelectObject(hdc, op);
        ::SelectObject(hdc, ob);
        ::DeleteObject(pen);
    }
    int edge = d_->borderWidth;
    d_->html.Draw(hdc, edge + d_->marginX, edge + d_->marginY);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CPPToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        // Mouse input goes through to the window below, so the tip does not take the mouse from
        // the tool it covers.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER: {
        POINT c;
        ::GetCursorPos(&c);
        switch (wParam) {
        case kInitialTimer:
            ::KillTimer(m_hWnd, kInitialTimer);
            // The mouse may have gone without a relayed message since the delay began, so the
            // cursor is tested again before showing.
            if (d_->pending >= 0 && CursorInTool(d_->pending, c))
                ShowTool(d_->pending);
            else
                d_->pending = -1;
            return 0;
        case kAutoPopTimer:
            HideTooltip();
            return 0;
        case kLeaveTimer: {
            // Polling catches a mouse that moved to a window whose messages are not relayed here.
            if (d_->current < 0 || CursorInTool(d_->current, c))
                return 0;
            RECT wr;
            ::GetWindowRect(m_hWnd, &wr);
            // With this flag the tip also stays while the cursor is over the tip itself.
            if ((d_->behaviour & PPTOOLTIP_NOCLOSE_OVER) && ::PtInRect(&wr, c))
                return 0;
            HideTooltip();
            return 0;
        }
        default: break;
        }
        break;
    }
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kInitialTimer);
        ::KillTimer(m_hWnd, kAutoPopTimer);
        ::KillTimer(m_hWnd, kLeaveTimer);
        // The window can be destroyed while this object lives on, so no tool may stay marked as
        // shown or waiting.
        d_->current = d_->pending = -1;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
