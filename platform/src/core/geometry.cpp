// Showing, moving and sizing windows; client/screen coordinates; metrics.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "widget.h"
#include "winerror.h"
#include "wingdi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform::core {

namespace {

// Without a primary screen a fixed 1920 x 1080 area stands in, so callers need not handle an empty
// rectangle.
QRect ScreenRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

QRect WorkArea()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
}

// RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself. Hence left + width: a QRect at x 10 with width 5 has right() 14 but must give 15.
RECT ToRECT(const QRect& r)
{
    return RECT{LONG(r.left()), LONG(r.top()), LONG(r.left() + r.width()), LONG(r.top() + r.height())};
}

QRect FromRECT(const RECT& r)
{
    return QRect(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
}

} // namespace

// A top-level rect is in screen coordinates, a child's is relative to its parent's client area.
// This and ClientOriginOnScreen call each other up the parent chain: with a top-level window at
// (100, 50), its client offset (4, 26) and a child at (10, 10), the child's origin is (114, 86).
QPoint WindowOriginOnScreen(Window* w)
{
    if (!w->parent)
        return w->rect.topLeft();
    return ClientOriginOnScreen(w->parent) + w->rect.topLeft();
}

QPoint ClientOriginOnScreen(Window* w)
{
    return WindowOriginOnScreen(w) + w->client.topLeft();
}

// Takes the frame, caption, menu bar and scroll bars off wr and returns the rest in the same
// coordinates as wr. A 200 x 100 window at (0, 0) with WS_CAPTION and WS_THICKFRAME, and no menu,
// loses 4 on each side and 22 more at the top, leaving (4, 26) with size 192 x 70.
QRect DefaultClientRect(Window* w, const QRect& wr)
{
    int border = 0;
    // The styles overlap, so the widest frame is tested first and just one applies. The two edge
    // styles below add to it.
    if (w->style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXSIZEFRAME);
    else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXFIXEDFRAME);
    else if (w->style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    if (w->exStyle & WS_EX_CLIENTEDGE)
        border += GetSystemMetrics(SM_CXEDGE);
    if (w->exStyle & WS_EX_STATICEDGE)
        border += GetSystemMetrics(SM_CXBORDER);
    int left = wr.left() + border, top = wr.top() + border;
    int right = wr.left() + wr.width() - border, bottom = wr.top() + wr.height() - border;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain bit test
    // would give bordered windows a caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION)
        top += GetSystemMetrics((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // Child windows have no menu bar. The probe window of AdjustWindowRectEx has no handle and
    // skips this too, because that function adds the menu height itself.
    if (!(w->style & WS_CHILD) && w->hwnd) {
        const MenuBarHooks* hooks = GetMenuBarHooks();
        int edge = ((w->exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0) +
                   ((w->exStyle & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0);
        // The bar spans the width inside the frame but over the client edges, so those are taken
        // back out of border. With a sizing frame and WS_EX_CLIENTEDGE, border is 6 and edge 2, so
        // a 200 wide window gives the menu 192.
        if (hooks && hooks->height)
            top += hooks->height(w->hwnd, std::max(0, wr.width() - 2 * (border - edge)));
    }
    if (w->style & WS_VSCROLL)
        right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL)
        bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its own frame gets an empty client area, not one of negative size.
    right = std::max(right, left);
    bottom = std::max(bottom, top);
    return QRect(left, top, right - left, bottom - top);
}

// Recomputes w->client from w->rect and stores it relative to the window's top-left corner. With
// sendMessage the window procedure decides through WM_NCCALCSIZE, otherwise DefaultClientRect
// does.
void RecalcNonClient(Window* w, bool sendMessage)
{
    QRect old = w->client;
    if (sendMessage) {
        NCCALCSIZE_PARAMS p{};
        // The first rectangle goes in as the window rectangle and comes back as the client
        // rectangle, both in the coordinates of w->rect.
        p.rgrc[0] = ToRECT(w->rect);
        p.rgrc[1] = p.rgrc[0];
        p.rgrc[2] = p.rgrc[0];
        WINDOWPOS wp{};
        wp.hwnd = w->hwnd;
        wp.x = w->rect.x();
        wp.y = w->rect.y();
        wp.cx = w->rect.width();
        wp.cy = w->rect.height();
        p.lppos = &wp;
        Send(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        // The procedure may answer with anything, so the result is clipped to the window. If
        // nothing remains, the client area becomes zero-sized at the window's corner.
        QRect c = FromRECT(p.rgrc[0]).intersected(w->rect);
        if (!c.isValid())
            c = QRect(w->rect.topLeft(), QSize(0, 0));
        w->client = c.translated(-w->rect.topLeft());
    } else {
        w->client = DefaultClientRect(w, w->rect).translated(-w->rect.topLeft());
    }
    // Child widgets are placed with the client offset added, so a shifted client origin moves them
    // all although their own rects stay the same.
    if (w->client.topLeft() != old.topLeft() && w->widget) {
        for (Window* c : w->children)
            ApplyWidgetGeometry(c);
    }
    if (w->client != old)
        SyncHostedGeometry(w);
}

// Puts the Qt widget where w->rect says. A child widget's position counts from the parent's window
// corner, so the parent's client offset is added: a child at (10, 10) under a client offset of (4,
// 26) goes to (14, 36).
void ApplyWidgetGeometry(Window* w)
{
    if (!w->widget)
        return;
    QRect g = w->rect;
    if (w->parent)
        g.translate(w->parent->client.topLeft());
    w->widget->applyGeometry(g);
    MarkLayoutChanged(w->widget);  // Qt holds back the events of a hidden widget
}

// windowPt is relative to the window's top-left corner, as w->client is.
bool IsMouseOverNc(Window* w, QPoint windowPt)
{
    return !w->client.contains(windowPt);
}

} // namespace platform::core

using namespace platform::core;

namespace {

// Changes WS_VISIBLE and the widget together, then requests the repaint that follows from it.
// Nothing happens if the style bit already has the wanted value.
void SetVisibleFlag(Window* w, bool visible)
{
    if (visible == bool(w->style & WS_VISIBLE))
        return;
    if (visible)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    if (w->widget)
        w->widget->setVisible(visible);
    if (visible) {
        w->ncPaintNeeded = true;
        InvalidateClient(w, QRegion(0, 0, w->client.width(), w->client.height()), true);
    } else if (w->parent) {
        // The area the child covered belongs to the parent again and must be painted; w->rect is
        // already in the parent's client coordinates.
        InvalidateClient(w->parent, QRegion(w->rect), true);
    }
    if (!visible) {
        HWND focus = GetFocus();
        if (focus == w->hwnd || IsChild(w->hwnd, focus)) {
            // Focus leaves a hidden child for its parent; a hidden top-level loses it.
            SetFocus(w->parent ? w->parent->hwnd : nullptr);
        }
    }
}

} // namespace

// The central path for moving, sizing, restacking, showing and hiding; MoveWindow, ShowWindow and
// SetWindowPlacement come through here. It asks the window with WM_WINDOWPOSCHANGING, updates rect
// and client area, then buffer, order, widget and visibility, and reports with
// WM_WINDOWPOSCHANGED.
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = FromHandle(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WINDOWPOS wp{};
    wp.hwnd = hWnd;
    wp.hwndInsertAfter = insertAfter;
    // For a part that is not to change, the message carries the present values and not the
    // caller's unused arguments.
    wp.x = (flags & SWP_NOMOVE) ? w->rect.x() : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.y() : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.width() : std::max(0, cx);
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.height() : std::max(0, cy);
    wp.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        // The handler may have destroyed the window, after which w must not be used.
        if (!HandleAlive(hWnd))
            return FALSE;
    }
    // The handler may have edited the flags, position and size, so they are taken from wp again
    // and the size is clamped once more.
    flags = wp.flags;
    QRect oldRect = w->rect;
    QRect newRect(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    // The flags win over the numbers: an x or y changed by the handler has no effect while
    // SWP_NOMOVE is set.
    if (flags & SWP_NOMOVE)
        newRect.moveTopLeft(oldRect.topLeft());
    if (flags & SWP_NOSIZE)
        newRect.setSize(oldRect.size());

    bool moved = newRect.topLeft() != oldRect.topLeft();
    bool sized = newRect.size() != oldRect.size();
    bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
    QRect oldClient = w->client;
    // Has to be stored before RecalcNonClient, which works from w->rect.
    w->rect = newRect;
    if (sized || frameChanged)
        RecalcNonClient(w, true);  // a move alone keeps the client offset

    if (sized || frameChanged) {
        // Either class redraw style makes any change of size repaint the whole client area,
        // whichever direction changed.
        bool full = frameChanged || (w->cls->style & (CS_HREDRAW | CS_VREDRAW));
        ResizeBuffer(w, newRect.size(), !full);
        w->ncPaintNeeded = true;
        NotePaintPending();
        if (!(flags & SWP_NOREDRAW)) {
            QRegion inval(0, 0, w->client.width(), w->client.height());
            // If the client origin stayed put, the old part is still good and only the new part is
            // invalidated. Growing from 100 x 50 to 120 x 50 leaves a strip 20 wide at the right.
            if (!full && oldClient.topLeft() == w->client.topLeft())
                inval -= QRegion(0, 0, oldClient.width(), oldClient.height());
            if (!inval.isEmpty())
                InvalidateClient(w, inval, true);
        }
    }

    if (!(flags & SWP_NOZORDER)) {
        // A parent's children are listed front to back, the order hit testing relies on. Top-level
        // windows have no such list here, so only their widget is restacked.
        std::vector<Window*>* sib = w->parent ? &w->parent->children : nullptr;
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            DWORD ex = w->exStyle;
            if (insertAfter == HWND_TOPMOST)
                ex |= WS_EX_TOPMOST;
            else
                ex &= ~DWORD(WS_EX_TOPMOST);
            // Goes through SetWindowLongW, and only when the bit really changes, so repeated calls
            // cause no further style change.
            if (ex != w->exStyle)
                SetWindowLongW(hWnd, GWL_EXSTYLE, LONG(ex));
            if (w->widget)
                w->widget->raiseWindow();
            if (w->isTopLevel())
                KeepModalOnTop(w);
        } else if (insertAfter == HWND_TOP || insertAfter == nullptr) {
            if (sib) {
                sib->erase(std::remove(sib->begin(), sib->end(), w), sib->end());
                sib->insert(sib->begin(), w);
            }
            if (w->widget)
                w->widget->raiseWindow();
            if (w->isTopLevel())
                KeepModalOnTop(w);
        } else if (insertAfter == HWND_BOTTOM) {
            if (sib) {
                sib->erase(std::remove(sib->begin(), sib->end(), w), sib->end());
                sib->push_back(w);
            }
            if (w->widget)
                w->widget->lowerWindow();
        } else if (Window* a = PeekHandle(insertAfter); a && a != w && a->parent == w->parent) {
            if (sib) {
                sib->erase(std::remove(sib->begin(), sib->end(), w), sib->end());
                // Searched after the erase, since removing w shifts the elements and invalidates
                // iterators. w then goes directly behind a.
                auto it = std::find(sib->begin(), sib->end(), a);
                sib->insert(it == sib->end() ? sib->end() : it + 1, w);
            }
            if (w->widget && a->widget)
                w->widget->stackUnder(a->widget);
        }
    }

    // The rect is final by now, and the widget takes its position from it.
    if (moved || sized)
        ApplyWidgetGeometry(w);
    if (w->parent && (moved || sized) && !(flags & SWP_NOREDRAW) && (w->style & WS_VISIBLE)) {
        // Only what the window no longer covers: moving a 100 wide child 20 to the right exposes
        // the 20 wide strip on its left.
        QRegion exposed = QRegion(oldRect) - QRegion(newRect);
        if (!exposed.isEmpty())
            InvalidateClient(w->parent, exposed, true);
    }
    if (flags & SWP_SHOWWINDOW) {
        // True for a hidden top-level window that is to appear without taking the activation.
        const bool bQuietShow = (flags & SWP_NOACTIVATE) && w->isTopLevel() && !(w->style & WS_VISIBLE) && w->widget;
        if (bQuietShow) {
            w->skipShowActivation = true;
            // Qt looks at this attribute when the widget is shown, so it has to be set before
            // SetVisibleFlag.
            w->widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        }
        SetVisibleFlag(w, true);
        // The attribute served this one show; afterwards it again follows WS_EX_NOACTIVATE alone.
        if (bQuietShow && HandleAlive(hWnd))
            w->widget->setAttribute(Qt::WA_ShowWithoutActivating, (w->exStyle & WS_EX_NOACTIVATE) != 0);
        if (HandleAlive(hWnd) && w->isTopLevel())
            KeepModalOnTop(w);  // a window shown maps above the others
    } else if (flags & SWP_HIDEWINDOW)
        SetVisibleFlag(w, false);

    // Showing, hiding or a focus change can run handlers that destroy the window. The request
    // itself was carried out, so the result is still TRUE.
    if (!HandleAlive(hWnd))
        return TRUE;
    // Only a call that also shows the window activates it; a plain move or resize does not, even
    // without SWP_NOACTIVATE.
    if (!(flags & SWP_NOACTIVATE) && w->isTopLevel() && (w->style & WS_VISIBLE) && (flags & SWP_SHOWWINDOW))
        SetActiveWindow(hWnd);

    if (moved || sized || frameChanged || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
        // The flags sent tell what really happened, not what was asked: a move to the present
        // position is reported with SWP_NOMOVE.
        UINT outFlags = flags;
        if (!moved)
            outFlags |= SWP_NOMOVE;
        if (!sized)
            outFlags |= SWP_NOSIZE;
        if (!moved)
            outFlags |= SWP_NOCLIENTMOVE;
        // A frame change can alter the client size while the window size stays, so it must not be
        // reported as unchanged.
        if (!sized && !frameChanged)
            outFlags |= SWP_NOCLIENTSIZE;
        WINDOWPOS done{};
        done.hwnd = hWnd;
        done.hwndInsertAfter = insertAfter;
        // Read from w->rect again, because handlers run since then may have moved the window.
        done.x = w->rect.x();
        done.y = w->rect.y();
        done.cx = w->rect.width();
        done.cy = w->rect.height();
        done.flags = outFlags;
        Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    }
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint)
{
    // A false repaint becomes SWP_NOREDRAW, which suppresses the invalidation of both the window
    // and the parent area it uncovers.
    return SetWindowPos(hWnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

// Returns whether the window was visible before the call, not whether the call succeeded. The
// minimized and maximized flags, the matching style bits and restoreRect are kept in step here.
BOOL ShowWindow(HWND hWnd, int cmd)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    auto sizeState = [&](WPARAM state) {
        Send(w, WM_SIZE, state, MAKELPARAM(w->client.width(), w->client.height()));
    };
    // The space a maximized window fills: the parent's client area for a child, the work area of
    // the primary screen for a top-level window.
    QRect area = w->parent ? QRect(0, 0, w->parent->client.width(), w->parent->client.height()) : WorkArea();

    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        Send(w, WM_SHOWWINDOW, FALSE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window.
        if (!HandleAlive(hWnd))
            return wasVisible;
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (w->isTopLevel() && GetActiveWindow() == hWnd) {
            // Activation passes to the owner, as on Windows.
            SetActiveWindow(w->owner);
        }
        return wasVisible;

    case SW_SHOWMAXIMIZED: {
        if (!wasVisible)
            Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!w->maximized) {
            // A minimized window already has its normal rectangle in restoreRect, and if it was
            // maximized before, w->rect is the maximized one. Saving here would lose the normal
            // size.
            if (!w->minimized)
                w->restoreRect = w->rect;
            w->minimized = false;
            w->maximized = true;
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            if (w->widget && w->isTopLevel() && w->widget->isMinimized())
                w->widget->showNormal();
            SetWindowPos(hWnd, HWND_TOP, area.x(), area.y(), area.width(), area.height(),
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        } else {
            // Already maximized, so it is only shown and raised; restoreRect stays untouched.
            SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        }
        return wasVisible;
    }

    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
        if (!wasVisible)
            Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!w->minimized) {
            // From the maximized state restoreRect already holds the normal rectangle. The
            // maximized flag and WS_MAXIMIZE stay set, which lets SW_RESTORE return to that state.
            if (!w->maximized)
                w->restoreRect = w->rect;
            w->minimized = true;
            w->style = (w->style | WS_MINIMIZE);
            // A minimized window still counts as visible, so WS_VISIBLE is set; w->rect keeps its
            // value.
            SetVisibleFlag(w, true);
            if (w->widget && w->isTopLevel())
                w->widget->showMinimized();
            sizeState(SIZE_MINIMIZED);
            if (w->isTopLevel() && GetActiveWindow() == hWnd)
                SetActiveWindow(w->owner);
        }
        return wasVisible;
    }

    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: {
        if (!wasVisible)
            Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (w->minimized || w->maximized) {
            bool fromMin = w->minimized;
            // Only SW_RESTORE returns a minimized window to its maximized state. SW_SHOWNORMAL and
            // SW_SHOWDEFAULT go on to the normal rectangle.
            bool backToMax = fromMin && (w->style & WS_MAXIMIZE) && cmd == SW_RESTORE && w->maximized;
            w->minimized = false;
            w->style &= ~WS_MINIMIZE;
            if (w->widget && w->isTopLevel() && w->widget->isMinimized())
                w->widget->showNormal();
            if (backToMax) {
                // Minimizing left w->rect alone, so the maximized rectangle is still in place and
                // no move is needed. That also means no size change, hence the explicit WM_SIZE
                // message.
                SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
                sizeState(SIZE_MAXIMIZED);
            } else {
                w->maximized = false;
                w->style &= ~WS_MAXIMIZE;
                // Without a saved rectangle the window keeps the one it has.
                QRect r = w->restoreRect.isValid() ? w->restoreRect : w->rect;
                SetWindowPos(hWnd, HWND_TOP, r.x(), r.y(), r.width(), r.height(), SWP_SHOWWINDOW | SWP_FRAMECHANGED);
                if (fromMin && r.size() == w->rect.size())
                    sizeState(SIZE_RESTORED);
            }
        } else {
            SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        }
        return wasVisible;
    }

    // Both leave order and activation as they are.
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        if (!wasVisible)
            Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!HandleAlive(hWnd))
            return wasVisible;
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;

    // Unlike SW_SHOWNA this omits SWP_NOACTIVATE, so a top-level window becomes active, while its
    // place in the order is kept. Unknown commands are treated the same way.
    case SW_SHOW:
    default:
        if (!wasVisible)
            Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!HandleAlive(hWnd))
            return wasVisible;
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return wasVisible;
    }
}

BOOL GetWindowRect(HWND hWnd, LPRECT rect)
{
    Window* w = FromHandle(hWnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // For a child this adds up the offsets of all its parents, so the result is in screen
    // coordinates for every window.
    QPoint o = WindowOriginOnScreen(w);
    *rect = RECT{LONG(o.x()), LONG(o.y()), LONG(o.x() + w->rect.width()), LONG(o.y() + w->rect.height())};
    return TRUE;
}

// The client area is given in its own coordinates, so left and top are 0 and right and bottom are
// its width and height.
BOOL GetClientRect(HWND hWnd, LPRECT rect)
{
    Window* w = FromHandle(hWnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, LONG(w->client.width()), LONG(w->client.height())};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT pt)
{
    Window* w = FromHandle(hWnd);
    if (!w || !pt)
        return FALSE;
    QPoint o = ClientOriginOnScreen(w);
    pt->x += o.x();
    pt->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT pt)
{
    Window* w = FromHandle(hWnd);
    if (!w || !pt)
        return FALSE;
    QPoint o = ClientOriginOnScreen(w);
    pt->x -= o.x();
    pt->y -= o.y();
    return TRUE;
}

// Shifts the points from one window's client coordinates to another's. A null or desktop handle
// leaves its origin at (0, 0), meaning screen coordinates. Both handles are resolved before a
// point is touched, so a bad one leaves the array unchanged.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count)
{
    QPoint a, b;
    if (from && from != GetDesktopWindow()) {
        Window* w = FromHandle(from);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        a = ClientOriginOnScreen(w);
    }
    if (to && to != GetDesktopWindow()) {
        Window* w = FromHandle(to);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        b = ClientOriginOnScreen(w);
    }
    // With client origins at (100, 50) and (30, 20) the shift is (70, 30), so the point (5, 5)
    // becomes (75, 35).
    int dx = a.x() - b.x(), dy = a.y() - b.y();
    for (UINT i = 0; i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    // A shift of (0, 0) also returns 0, so the cleared error code is what tells it from a failure.
    // Otherwise the low word is the horizontal and the high word the vertical shift.
    SetLastError(0);
    return MAKELONG(WORD(dx), WORD(dy));
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* wp)
{
    Window* w = FromHandle(hWnd);
    if (!w || !wp)
        return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    // Minimized is tested first because a window minimized from the maximized state has both flags
    // set.
    wp->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED
                  : (w->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
    wp->ptMinPosition = {-1, -1};
    wp->ptMaxPosition = {-1, -1};
    // Reports the rectangle the window would restore to, not the one it fills while maximized.
    QRect r = (w->minimized || w->maximized) && w->restoreRect.isValid() ? w->restoreRect : w->rect;
    wp->rcNormalPosition = RECT{LONG(r.left()), LONG(r.top()), LONG(r.left() + r.width()), LONG(r.top() + r.height())};
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* wp)
{
    Window* w = FromHandle(hWnd);
    if (!w || !wp)
        return FALSE;
    QRect r = FromRECT(wp->rcNormalPosition);
    // The rectangle is only stored for now, as moving the window would break its present state.
    // ShowWindow below applies it if showCmd brings the window back to normal, so it must be
    // stored first.
    if (w->minimized || w->maximized)
        w->restoreRect = r;
    else
        SetWindowPos(hWnd, nullptr, r.x(), r.y(), r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, int(wp->showCmd));
    return TRUE;
}

// Grows a client rectangle to the window rectangle around it by measuring what DefaultClientRect
// takes off a sample. With WS_CAPTION and WS_THICKFRAME, (0, 0, 200, 100) becomes (-4, -26, 204,
// 104); a menu lowers the top by another 20 to -46.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    // Large enough that the frame never uses it up; otherwise the clamping to an empty client area
    // would falsify the margins.
    QRect big(0, 0, 10000, 10000);
    QRect c = DefaultClientRect(&probe, big);
    rect->left -= c.left();
    rect->top -= c.top();
    rect->right += big.width() - (c.left() + c.width());
    rect->bottom += big.height() - (c.top() + c.height());
    if (menu)
        rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

namespace {

// Goes down one level per round and returns the innermost window under the point, which is w
// itself if no child fits.
Window* DeepestChildAt(Window* w, QPoint screenPt, UINT skip)
{
    for (;;) {
        QPoint local = screenPt - ClientOriginOnScreen(w);
        Window* hit = nullptr;
        // Front to back, so the first match is the child on top. Child rects are in client
        // coordinates, hence the comparison with local.
        for (Window* c : w->children) {
            if ((skip & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
                continue;
            if ((skip & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
                continue;
            if ((skip & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
                continue;
            if (c->rect.contains(local)) {
                hit = c;
                break;
            }
        }
        // A point on w's frame or caption belongs to w, even if a child's rect reaches under it.
        if (!hit || !w->client.contains(screenPt - WindowOriginOnScreen(w)))
            return w;
        w = hit;
    }
}

} // namespace

HWND WindowFromPoint(POINT pt)
{
    QPoint p(int(pt.x), int(pt.y));
    // Topmost windows above the others, the most recently made first in each group
    // (creation order stands in for the z-order).
    std::vector<Window*> tops = TopLevelWindows();
    std::reverse(tops.begin(), tops.end());
    // The partition is stable, so newest first still holds inside both groups.
    std::stable_partition(tops.begin(), tops.end(), [](Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; });
    Window* best = nullptr;
    for (Window* w : tops) {
        // Outside its region, over pixels it left transparent or click-through by style, the
        // mouse passes to the window below.
        if ((w->style & WS_VISIBLE) && !w->minimized && w->rect.contains(p) &&
            TakesMouseAt(w, p - w->rect.topLeft())) {
            best = w;
            break;
        }
    }
    if (!best)
        return nullptr;
    // Disabled children are passed over, so a point on one yields the sibling behind it or the
    // parent.
    Window* hit = DeepestChildAt(best, p, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    return hit->hwnd;
}

// Looks at direct children only, with pt in the parent's client coordinates. Outside the client
// area the result is null; inside it, with no child there, it is the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags)
{
    Window* w = FromHandle(parent);
    if (!w)
        return nullptr;
    QPoint p(int(pt.x), int(pt.y));
    if (!QRect(0, 0, w->client.width(), w->client.height()).contains(p))
        return nullptr;
    for (Window* c : w->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (c->rect.contains(p))
            return c->hwnd;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    // CWP_ALL skips nothing, so hidden and disabled children are found too.
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT pt)
{
    return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE);
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    // ScrollWindowEx returns a region kind on success, so only ERROR, given for an invalid window,
    // counts as failure.
    return ScrollWindowEx(hWnd, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE) != ERROR;
}

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN, LPRECT updateRect,
                   UINT flags)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return ERROR;
    // The area is in client coordinates, the whole client area by default, and clip can only make
    // it smaller.
    QRect area = scroll ? FromRECT(*scroll) : QRect(0, 0, w->client.width(), w->client.height());
    if (clip)
        area &= FromRECT(*clip);
    // Move the pixels on the window's surface, then invalidate what was uncovered and what
    // came from a part of the area that did not show (under a child or another window).
    QRect src = area.translated(w->client.topLeft());
    const Surface surface = WindowSurface(w);
    // Places that show on the screen but whose new contents came from a part that did not, so
    // there were no pixels to move there.
    QRegion unseen;  // client coordinates
    if (surface.image && !surface.image->isNull() && !src.isEmpty()) {
        // Where moved pixels land inside the area. Scrolling a 100 wide area by dx -10 fills
        // columns 0 to 89; if the shift exceeds the area this is empty and nothing moves.
        const QRect dst = src.translated(dx, dy) & src;
        const QRegion shows = surface.visible & QRegion(src);
        QImage& image = *surface.image;
        // The direct move needs the whole area to show and to lie inside the image, otherwise it
        // would carry foreign pixels or leave the buffer.
        if (shows == QRegion(src) && QRect(QPoint(0, 0), image.size()).contains(src.translated(surface.offset))) {
            // In place, row by row in the order that never reads a row already written (memmove
            // takes care of a row's own overlap): no copy of the area.
            const QRect to = dst.translated(surface.offset);
            // The source is the destination shifted back. Both are in image pixels, which are
            // window coordinates plus surface.offset.
            const QRect from = to.translated(-dx, -dy);
            uchar* bits = image.bits();
            const qsizetype bpl = image.bytesPerLine();
            const size_t bytes = size_t(to.width()) * 4;
            const auto Move = [&](int y) {
                memmove(bits + (to.top() + y) * bpl + to.left() * 4, bits + (from.top() + y) * bpl + from.left() * 4, bytes);
            };
            // With dy -2, row 0 reads row 2 and row 2 is overwritten only later, so going down
            // works. With a positive dy the source lies above, and the rows must go from the
            // bottom up.
            if (dy <= 0)
                for (int y = 0; y < to.height(); ++y)
                    Move(y);
            else
                for (int y = to.height() - 1; y >= 0; --y)
                    Move(y);
        } else if (!shows.isEmpty()) {
            // Only what shows moves, and only onto what shows.
            const QRegion moved = shows.translated(dx, dy) & shows;
            if (!moved.isEmpty()) {
                platform::gdi::FlushImage(&image);
                // The painter writes into the same image, so the source has to be a copy;
                // otherwise pixels already overwritten could be read.
                const QImage from = image.copy(src.translated(surface.offset));
                QPainter p(&image);
                // Replaces the pixels including their alpha; the default mode would blend them
                // with the old contents.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.setClipRegion(moved.translated(surface.offset));
                p.drawImage(src.topLeft() + surface.offset + QPoint(dx, dy), from);
            }
            unseen = ((QRegion(dst) & shows) - moved).translated(-w->client.topLeft());
        }
        ScheduleScreenUpdate(w, src);
    }
    // The part of the area that no moved pixels reached: with a height of 100 and dy -10 these are
    // rows 90 to 99. The unseen places need painting as well.
    QRegion uncovered = (QRegion(area) - QRegion(area.translated(dx, dy) & area)) | unseen;
    // Pending invalid parts move with the contents.
    if (!w->update.isEmpty()) {
        // An invalid strip at rows 40 to 49 moves to 30 to 39 with dy -10, and what leaves the
        // area is dropped. Invalid parts outside the area stay where they were.
        QRegion moved = (w->update & QRegion(area)).translated(dx, dy) & QRegion(area);
        w->update = (w->update - QRegion(area)) | moved;
    }
    if (flags & SW_SCROLLCHILDREN) {
        // Only children touching the area move. SWP_NOZORDER also keeps SetWindowPos from
        // reordering this list while the loop walks it.
        for (Window* c : w->children)
            if (c->rect.intersects(area))
                SetWindowPos(c->hwnd, nullptr, c->rect.x() + dx, c->rect.y() + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Without SW_INVALIDATE the uncovered part is only reported, and painting it is up to the
    // caller.
    if (flags & SW_INVALIDATE)
        InvalidateClient(w, uncovered, (flags & SW_ERASE) != 0);
    if (updateRect) {
        QRect b = uncovered.boundingRect();
        *updateRect = RECT{LONG(b.left()), LONG(b.top()), LONG(b.left() + b.width()), LONG(b.top() + b.height())};
    }
    return uncovered.isEmpty() ? NULLREGION : SIMPLEREGION;
}

// ---- monitors and metrics ---------------------------------------------------------------------
HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    const auto screens = QGuiApplication::screens();
    // A monitor handle is the screen's index in Qt's list plus 1, so that the first screen does
    // not become a null handle. GetMonitorInfoW undoes this.
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i]->geometry().contains(QPoint(int(pt.x), int(pt.y))))
            return reinterpret_cast<HMONITOR>(uintptr_t(i + 1));
    if (flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    return reinterpret_cast<HMONITOR>(uintptr_t(1));
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect)
        return MonitorFromPoint(POINT{0, 0}, flags);
    // The centre decides: a rectangle from x 1800 to 2100 has its centre at 1950, so it belongs to
    // a second screen that starts at 1920.
    POINT c{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    return MonitorFromPoint(c, flags);
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags)
{
    RECT r{};
    // A window that does not exist is handled like a point on no screen.
    if (!GetWindowRect(hWnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : reinterpret_cast<HMONITOR>(uintptr_t(1));
    return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfoW(HMONITOR hMon, LPMONITORINFO info)
{
    const auto screens = QGuiApplication::screens();
    size_t i = size_t(reinterpret_cast<uintptr_t>(hMon));
    // Handle 0 is refused, as is one beyond the last screen. With no screens at all, the fixed
    // rectangle below answers instead, so the upper limit is not applied.
    if (!info || i == 0 || (i > size_t(screens.size()) && !screens.isEmpty()))
        return FALSE;
    QRect g = screens.isEmpty() ? QRect(0, 0, 1920, 1080) : screens[int(i - 1)]->geometry();
    QRect a = screens.isEmpty() ? g : screens[int(i - 1)]->availableGeometry();
    info->rcMonitor = RECT{LONG(g.left()), LONG(g.top()), LONG(g.left() + g.width()), LONG(g.top() + g.height())};
    info->rcWork = RECT{LONG(a.left()), LONG(a.top()), LONG(a.left() + a.width()), LONG(a.top() + a.height())};
    info->dwFlags = (i == 1) ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

// Sizes depending on the screen are computed at each call, the rest are fixed. DefaultClientRect
// builds on the frame, caption and scroll bar values here, so changing one changes the client area
// of windows that use it.
int GetSystemMetrics(int index)
{
    QRect s = ScreenRect();
    QRect wa = WorkArea();
    switch (index) {
    case SM_CXSCREEN: return s.width();
    case SM_CYSCREEN: return s.height();
    case SM_CXVIRTUALSCREEN: return s.width();
    case SM_CYVIRTUALSCREEN: return s.height();
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXFULLSCREEN: return wa.width();
    case SM_CYFULLSCREEN: return wa.height() - 22;
    case SM_CXMAXIMIZED: return wa.width() + 8;
    case SM_CYMAXIMIZED: return wa.height() + 8;
    case SM_CXMAXTRACK: return s.width() + 12;
    case SM_CYMAXTRACK: return s.height() + 12;
    case SM_CXMINTRACK: return 136;
    case SM_CYMINTRACK: return 39;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHTHUMB:
    case SM_CYVTHUMB: return 17;
    case SM_CYCAPTION: return 22;
    case SM_CYSMCAPTION: return 18;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    case SM_CXSMSIZE: return 18;
    case SM_CYSMSIZE: return 18;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return 3;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return 4;
    case SM_CYMENU: return 20;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT: return 1;
    // Never below 1, in line with the fixed screen rectangle used when Qt reports no screen.
    case SM_CMONITORS: return int(std::max<qsizetype>(1, QGuiApplication::screens().size()));
    case SM_SWAPBUTTON:
    case SM_REMOTESESSION:
    // The three cases share this line, and only SM_DBCSENABLED gives 1.
    case SM_DBCSENABLED: return index == SM_DBCSENABLED ? 1 : 0;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    default: return 0;
    }
}

// Answers a few queries with the work area or fixed values. The action determines the type pv must
// point to; a null pv or an unknown action gives FALSE.
BOOL SystemParametersInfoW(UINT action, UINT, PVOID pv, UINT)
{
    switch (action) {
    case SPI_GETWORKAREA: {
        if (!pv)
            return FALSE;
        QRect a = WorkArea();
        *static_cast<RECT*>(pv) =
            RECT{LONG(a.left()), LONG(a.top()), LONG(a.left() + a.width()), LONG(a.top() + a.height())};
        return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
        if (pv)
            *static_cast<UINT*>(pv) = 3;
        return pv != nullptr;
    case SPI_GETWHEELSCROLLCHARS:
        if (pv)
            *static_cast<UINT*>(pv) = 3;
        return pv != nullptr;
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
        if (pv)
            *static_cast<BOOL*>(pv) = TRUE;
        return pv != nullptr;
    case SPI_GETMOUSEHOVERTIME:
        if (pv)
            *static_cast<UINT*>(pv) = 400;
        return pv != nullptr;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
        if (pv)
            *static_cast<UINT*>(pv) = 4;
        return pv != nullptr;
    default:
        return FALSE;
    }
}

BOOL FlashWindow(HWND hWnd, BOOL)
{
    Window* w = FromHandle(hWnd);
    // Only a top-level window with a widget can raise an alert. For other existing windows nothing
    // happens, yet the result is still TRUE.
    if (w && w->widget && w->isTopLevel())
        QApplication::alert(w->widget);
    return w != nullptr;
}

BOOL FlashWindowEx(PFLASHWINFO info)
{
    return info ? FlashWindow(info->hwnd, TRUE) : FALSE;
}

BOOL LockWindowUpdate(HWND)
{
    return TRUE;
}

// ---- window regions (layered windows: layered.cpp) --------------------------------------------
BOOL SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL redraw)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // The window owns the region from now on, as on Windows.
    if (w->windowRgn && w->windowRgn != hRgn)
        DeleteObject(w->windowRgn);
    // Setting the same handle again skips the delete above, which would free the very region being
    // stored. A null handle leaves the window without a region.
    w->windowRgn = hRgn;
    ApplyWindowShape(w);
    if (w->widget && redraw)
        w->widget->update();
    return TRUE;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn)
{
    Window* w = FromHandle(hWnd);
    if (!w || !w->windowRgn || !hRgn)
        return ERROR;
    // The caller's region receives a copy, so the one the window owns is not handed out.
    return CombineRgn(hRgn, w->windowRgn, nullptr, RGN_COPY);
}

