// Update regions, WM_PAINT/WM_NCPAINT/WM_ERASEBKGND and DCs on the windows' surfaces.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "widget.h"
#include "wingdi.h"
#include "gdiplus.h"

#include <QPainter>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace platform::core {

namespace {

// One entry per DC that MakeWindowDC handed out. The pointer is a plain one and EndPaint writes
// through it, so DetachDCs has to drop a window's entries before the Window goes away.
struct OpenDC {
    Window* window;
    bool paint;   // from BeginPaint
};
std::map<HDC, OpenDC> g_openDCs;

// Windows being painted by PaintNow, innermost last, and whether their window procedure
// validated them (BeginPaint, ValidateRect) meanwhile.
struct PaintNowFrame {
    Window* window;
    // Read by PaintNow after WM_PAINT returns: when it is still false, the leftover update region
    // is thrown away.
    bool validated;
};
// Used as a stack, because a window procedure can cause another PaintNow while it paints. Each
// push needs its pop, as PaintNow reads its own frame back from the end.
std::vector<PaintNowFrame> g_paintNow;

// A window's painting redirected onto another image (PaintParentBehind, PaintedPicture): its
// DCs draw there, and BeginPaint hands out `region` and leaves the window's update region alone.
struct PaintRedirect {
    Window* window;
    QImage* target;
    QPoint origin;       // the window's origin in the image
    QRegion clip;        // image coordinates
    QRegion region;      // client coordinates, what BeginPaint paints
    std::function<void(const QRect&)> onDirty;
    // Set by the first BeginPaint on the window. PaintParentBehind looks at it to decide whether
    // it must still erase the background itself.
    bool begun = false;
};
std::vector<PaintRedirect> g_redirects;
int g_pictures = 0;

// Searches from the innermost redirect outwards. The pointer goes into the vector, so a later
// push_back can leave it dangling: copy what is needed before sending a message.
PaintRedirect* RedirectOf(Window* w)
{
    for (auto it = g_redirects.rbegin(); it != g_redirects.rend(); ++it)
        if (it->window == w)
            return &*it;
    return nullptr;
}

void NoteValidated(Window* w)
{
    // Marks each frame of the window, not just the innermost, since a handler that calls
    // UpdateWindow before BeginPaint nests a second frame for the same window.
    for (PaintNowFrame& f : g_paintNow)
        if (f.window == w)
            f.validated = true;
}

// Builds the clip in window coordinates, then moves it to the coordinates of the image behind the
// window or of its redirect. `whole` puts the DC's origin at the window's corner and ignores
// clipClient; otherwise the origin is the client area's corner.
HDC MakeWindowDC(Window* w, bool whole, const QRegion& clipClient, bool paint)
{
    QRegion clip;
    if (whole)
        clip = QRegion(0, 0, w->rect.width(), w->rect.height());
    else
        clip = clipClient.translated(w->client.topLeft()) & QRegion(w->client);
    if (PaintRedirect* r = RedirectOf(w)) {
        clip = clip.translated(r->origin) & r->clip;
        if (clip.isEmpty())
            clip = QRegion(-2, -2, 1, 1);
        const QPoint origin = r->origin + (whole ? QPoint(0, 0) : w->client.topLeft());
        HDC hdc = platform::gdi::CreateImageDC(r->target, origin, clip, r->onDirty);
        if (hdc)
            g_openDCs[hdc] = OpenDC{w, paint};
        return hdc;
    }
    // A window nothing of which shows draws nowhere, as on Windows.
    static QImage nowhere(1, 1, QImage::Format_RGB32);
    const Surface s = WindowSurface(w);
    QImage* target = s.image ? s.image : &nowhere;
    QPoint origin = s.offset + (whole ? QPoint(0, 0) : w->client.topLeft());
    clip = s.image ? clip & s.visible : QRegion();
    if (clip.isEmpty()) {
        // An empty clip would mean "whole image" to the GDI layer: clip to nothing visible instead.
        clip = QRegion(-2, -2, 1, 1);
    } else {
        clip.translate(s.offset);
    }
    // The callback keeps the handle, not the Window pointer, and looks it up at each report, so a
    // window destroyed while the DC is open is not touched.
    HWND hwnd = w->hwnd;
    const QPoint offset = s.offset;
    // The DC reports the box around what it drew; nothing lands outside its clip (a paint
    // DC's is the update region, often many cells apart).
    HDC hdc = platform::gdi::CreateImageDC(target, origin, clip, [hwnd, clip, offset](const QRect& r) {
        // With a clip of two cells at x 0-10 and 90-100, drawing in both reports the box 0-100,
        // but only the two cells are scheduled. Subtracting the offset leads back to window
        // coordinates.
        if (Window* win = PeekHandle(hwnd))
            ScheduleScreenUpdate(win, (clip.rectCount() > 1 ? clip & r : QRegion(r)).translated(-offset));
    });
    if (hdc)
        g_openDCs[hdc] = OpenDC{w, paint};
    return hdc;
}

void SendNcPaint(Window* w)
{
    if (!w->ncPaintNeeded)
        return;
    // Cleared before sending, so that a frame request made by the handler itself is kept for the
    // next round.
    w->ncPaintNeeded = false;
    // A client area as large as the window leaves no frame to paint.
    if (w->client != QRect(0, 0, w->rect.width(), w->rect.height()))
        Send(w, WM_NCPAINT, 1, 0);
}

} // namespace

namespace {
// Starts out true, so the first question asked gets a yes. Painting a window does not lower it
// here; only NoPaintPending does, hence "may be".
bool g_paintPending = true;
} // namespace

void NotePaintPending()
{
    g_paintPending = true;
}

bool PaintMayBePending()
{
    return g_paintPending;
}

void NoPaintPending()
{
    g_paintPending = false;
}

void ScheduleScreenUpdate(Window* w, const QRect& r)
{
    ScheduleScreenUpdate(w, QRegion(r));
}

// Takes window coordinates. It concerns only the widget's repaint and leaves the window's update
// region alone, so a call dropped because of redrawOff does not lose the invalidation.
void ScheduleScreenUpdate(Window* w, const QRegion& rgn)
{
    if (!w->widget || w->redrawOff)
        return;
    if (const QRegion* painting = w->widget->screenPaintRegion()) {
        // Only what lies outside the region being painted asks for another update: if x 0-50 is
        // being painted and 30-80 changed, 50-80 is requested.
        const QRegion rest = rgn - *painting;
        if (!rest.isEmpty())
            w->widget->update(rest);
        return;
    }
    w->widget->update(rgn);
}

void InvalidateClient(Window* w, const QRegion& rgn, bool erase)
{
    // The region comes in client coordinates and is cut to the client area. If nothing is left,
    // neither the flags nor the screen update are touched.
    QRegion r = rgn & QRegion(0, 0, w->client.width(), w->client.height());
    if (r.isEmpty())
        return;
    w->update |= r;
    NotePaintPending();
    // The flag is only ever raised here. A later call without erase does not cancel an erase that
    // is still owed for an earlier one.
    if (erase)
        w->eraseNeeded = true;
    ScheduleScreenUpdate(w, r.translated(w->client.topLeft()));
}

void PaintNow(Window* w)
{
    // Set between BeginPaint and EndPaint: a handler that calls UpdateWindow on its own window
    // must not enter its WM_PAINT again.
    if (w->painting)
        return;
    SettleSurfaces();
    // Each Send runs a window procedure that may destroy the window, so w is used again only after
    // HandleAlive(h) has confirmed it.
    HWND h = w->hwnd;
    // Comes before the test for an empty update region, so a window with only its frame to redraw
    // still gets WM_NCPAINT.
    SendNcPaint(w);
    if (!HandleAlive(h))
        return;
    if (w->update.isEmpty())
        return;
    // A window covered by its siblings' or cut off by its parents is not painted now: its
    // update region waits until something of it shows, as the queue's WM_PAINT does. A view
    // on a page under another costs nothing for repainting at every push.
    if (ShowsNothing(w))
        return;
    g_paintNow.push_back(PaintNowFrame{w, false});
    Send(w, WM_PAINT);
    const bool validated = g_paintNow.back().validated;
    g_paintNow.pop_back();
    if (!HandleAlive(h))
        return;
    // What the window invalidated while it painted stays invalid, as on Windows: the loop
    // paints it again. A handler that neither painted nor validated is taken as done, so
    // that it is not called for ever.
    if (!validated && !w->update.isEmpty() && !w->painting)
        w->update = QRegion();
}

// Cuts the window's open DCs loose. With the entries gone, WindowFromDC returns null for them and
// EndPaint has to find the window through its handle.
void DetachDCs(Window* w)
{
    for (auto it = g_openDCs.begin(); it != g_openDCs.end();) {
        if (it->second.window == w) {
            // Flushed first, so that drawing still held back for the image gets there before its
            // DC is destroyed.
            platform::gdi::FlushImage(platform::gdi::DCTargetImage(it->first));
            // The DC stays valid for ReleaseDC/EndPaint but no longer reaches the window.
            platform::gdi::DestroyImageDC(it->first);
            it = g_openDCs.erase(it);
        } else {
            ++it;
        }
    }
}

// Lets the parent paint the part of itself that lies under the child into the child's DC. False
// means the parent could not be asked; true includes the case where the clip leaves nothing to
// paint. hdc has to be a client DC, as its offset is taken for the child's client origin.
bool PaintParentBehind(HWND child, HDC hdc)
{
    Window* c = PeekHandle(child);
    Window* p = c ? c->parent : nullptr;
    QImage* target = hdc ? platform::gdi::DCTargetImage(hdc) : nullptr;
    // A parent that is painting or already redirected is refused; otherwise parent and child could
    // ask each other without end.
    if (!p || !target || target->isNull() || p->painting || RedirectOf(p))
        return false;
    const QPoint childOrigin = platform::gdi::DCImageOffset(hdc);
    // The child's client origin in the parent's window coordinates.
    const QPoint at = p->client.topLeft() + c->rect.topLeft() + c->client.topLeft();
    QRegion clip = platform::gdi::DCClipRegion(hdc);
    const QRect childArea(childOrigin, c->client.size());
    // An empty clip region stands for an unclipped DC, so the child's whole client area is meant.
    clip = clip.isEmpty() ? QRegion(childArea) : (clip & childArea);
    if (clip.isEmpty())
        return true;
    PaintRedirect r;
    r.window = p;
    r.target = target;
    // Parent client at (4,20), child at (10,10) without a frame: `at` is (14,30). If the child's
    // origin in the image is (0,0), the parent's becomes (-14,-30).
    r.origin = childOrigin - at;
    r.clip = clip;
    // Continuing those numbers, a clip (0,0,50,20) becomes (10,10,50,20) in the parent's client
    // coordinates.
    r.region = clip.translated(-r.origin - p->client.topLeft());
    const Surface s = WindowSurface(c);
    // Only drawing that lands on the child's own surface has to reach the screen. On another
    // image, such as a memory bitmap, onDirty stays empty.
    if (s.image == target) {
        const QPoint offset = s.offset;
        r.onDirty = [child, offset](const QRect& box) {
            if (Window* win = PeekHandle(child))
                ScheduleScreenUpdate(win, QRegion(box.translated(-offset)));
        };
    }
    HWND parent = p->hwnd;
    g_redirects.push_back(r);
    Send(p, WM_PAINT);
    // Redirects pushed during the Send are popped again before it returns, so the last element is
    // this call's own.
    const bool begun = g_redirects.back().begun;
    if (!begun && HandleAlive(parent)) {
        // A window procedure that does not paint with BeginPaint: its background at least.
        if (HDC dc = MakeWindowDC(p, false, r.region, false)) {
            Send(p, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(parent, dc);
        }
    }
    g_redirects.pop_back();
    return true;
}

// Has the window paint into a fresh image through a redirect. Its update region stays as it was
// and, with no onDirty, its DCs schedule nothing on the screen. Image and window coordinates are
// the same, as the origin stays (0,0).
QImage PaintedPicture(Window* w, bool frame, bool client)
{
    // At least one pixel each way, since a QImage of zero size is a null image that cannot be
    // painted on.
    QImage picture(w->rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (RedirectOf(w) || w->painting)
        return picture;  // asked while it paints
    PaintRedirect r;
    r.window = w;
    r.target = &picture;
    r.clip = QRegion(picture.rect());
    r.region = QRegion(0, 0, w->client.width(), w->client.height());
    const HWND h = w->hwnd;
    g_redirects.push_back(r);
    if (frame && w->client != QRect(QPoint(0, 0), w->rect.size()))
        Send(w, WM_NCPAINT, 1, 0);
    if (client && HandleAlive(h))
        Send(w, WM_PAINT);
    g_redirects.pop_back();
    platform::gdi::FlushImage(&picture);
    return picture;
}

// A count and not a flag, so that nested PictureScopes keep it true until the outermost one ends.
bool TakingPicture()
{
    return g_pictures > 0;
}

PictureScope::PictureScope()
{
    ++g_pictures;
}

PictureScope::~PictureScope()
{
    --g_pictures;
}

} // namespace platform::core

using namespace platform::core;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps)
{
    Window* w = FromHandle(hWnd);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    // The redirected case: w->update and eraseNeeded are not touched, so the window's real
    // painting remains due.
    if (PaintRedirect* r = RedirectOf(w); r && !r->begun) {
        r->begun = true;
        w->painting = true;
        const QRegion region = r->region;
        HDC hdc = MakeWindowDC(w, false, region, true);
        ps->hdc = hdc;
        const QRect b = region.boundingRect();
        // RECT's right and bottom are exclusive while QRect::right() is the last pixel inside,
        // hence left + width: QRect(2,3,10,5) gives {2,3,12,8}.
        ps->rcPaint = RECT{LONG(b.left()), LONG(b.top()), LONG(b.left() + b.width()), LONG(b.top() + b.height())};
        // A nonzero answer means the handler erased the background, so fErase tells the caller
        // whether that is still to be done.
        ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
        return hdc;
    }
    WindowSurface(w);  // a surface made now uncovers the window: before its update region is taken
    if (w->ncPaintNeeded) {
        w->ncPaintNeeded = false;
        if (w->client != QRect(0, 0, w->rect.width(), w->rect.height()))
            Send(w, WM_NCPAINT, 1, 0);
        if (!HandleAlive(hWnd))
            return nullptr;
    }
    QRegion rgn = w->update;
    bool erase = w->eraseNeeded;
    NoteValidated(w);
    // Taken and emptied before WM_ERASEBKGND and before the caller draws. What gets invalidated
    // from here on collects in w->update and is painted in the next round.
    w->update = QRegion();
    w->eraseNeeded = false;
    w->painting = true;
    HDC hdc = MakeWindowDC(w, false, rgn, true);  // nothing invalid: the DC clips everything away
    ps->hdc = hdc;
    QRect b = rgn.boundingRect();
    ps->rcPaint = RECT{LONG(b.left()), LONG(b.top()), LONG(b.left() + b.width()), LONG(b.top() + b.height())};
    ps->fErase = TRUE;
    if (erase && !rgn.isEmpty()) {
        // fErase tells the window the background still needs erasing.
        ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    } else {
        ps->fErase = FALSE;
    }
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return FALSE;
    auto it = g_openDCs.find(ps->hdc);
    if (it != g_openDCs.end()) {
        // The DC's entry decides which window has finished painting; hWnd serves only when
        // DetachDCs has removed the entry. Were the flag left set, PaintNow would skip the window
        // from then on.
        it->second.window->painting = false;
        g_openDCs.erase(it);
        platform::gdi::DestroyImageDC(ps->hdc);
    } else if (Window* w = FromHandle(hWnd)) {
        w->painting = false;
    }
    return TRUE;
}

HDC GetDC(HWND hWnd)
{
    if (!hWnd) {
        // The screen DC: an off-screen surface of the screen's size, for measuring and compatible DCs.
        static QImage screen(16, 16, QImage::Format_RGB32);
        // Not entered in g_openDCs: WindowFromDC returns null for it, and ReleaseDC goes straight
        // to destroying it.
        return platform::gdi::CreateImageDC(&screen, QPoint(0, 0), QRegion(), nullptr);
    }
    Window* w = FromHandle(hWnd);
    if (!w)
        return nullptr;
    return MakeWindowDC(w, false, QRegion(0, 0, w->client.width(), w->client.height()), false);
}

HDC GetDCEx(HWND hWnd, HRGN, DWORD flags)
{
    if (flags & DCX_WINDOW)
        return GetWindowDC(hWnd);
    return GetDC(hWnd);
}

HDC GetWindowDC(HWND hWnd)
{
    if (!hWnd)
        return GetDC(nullptr);
    Window* w = FromHandle(hWnd);
    if (!w)
        return nullptr;
    return MakeWindowDC(w, true, QRegion(), false);
}

int ReleaseDC(HWND, HDC hdc)
{
    if (!hdc)
        return 0;
    auto it = g_openDCs.find(hdc);
    if (it != g_openDCs.end()) {
        // Refused, so that the window's painting flag and its DC end together in EndPaint.
        if (it->second.paint)
            return 0;  // paint DCs end with EndPaint
        g_openDCs.erase(it);
    }
    platform::gdi::DestroyImageDC(hdc);
    return 1;
}

HWND WindowFromDC(HDC hdc)
{
    auto it = g_openDCs.find(hdc);
    return it == g_openDCs.end() ? nullptr : it->second.window->hwnd;
}

BOOL UpdateWindow(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // Still TRUE: the update region stays as it is for a later paint.
    if (!IsVisibleTree(w) || w->redrawOff)
        return TRUE;
    PaintNow(w);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase)
{
    if (!hWnd) {
        for (Window* w : TopLevelWindows())
            InvalidateRect(w->hwnd, nullptr, erase);
        return TRUE;
    }
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // QRect's second corner is inclusive, hence the -1: {0,0,10,10} gives corners (0,0) and (9,9),
    // ten pixels each way. An empty {5,5,5,5} gives an empty region, and nothing is invalidated.
    QRegion r = rect ? QRegion(QRect(QPoint(int(rect->left), int(rect->top)),
                                     QPoint(int(rect->right) - 1, int(rect->bottom) - 1)))
                     : QRegion(0, 0, w->client.width(), w->client.height());
    InvalidateClient(w, r, erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hWnd, HRGN rgn, BOOL erase)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    if (!rgn)
        return InvalidateRect(hWnd, nullptr, erase);
    RECT box{};
    // Only the bounding box is invalidated: cells at x 0-10 and 90-100 also bring in what lies
    // between them.
    GetRgnBox(rgn, &box);
    return InvalidateRect(hWnd, &box, erase);
}

BOOL ValidateRect(HWND hWnd, const RECT* rect)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // Without this note, PaintNow would take the handler for one that did nothing and discard the
    // part of the update region left invalid here.
    NoteValidated(w);
    if (!rect) {
        w->update = QRegion();
        w->eraseNeeded = false;
    } else {
        w->update -= QRegion(QRect(QPoint(int(rect->left), int(rect->top)),
                                   QPoint(int(rect->right) - 1, int(rect->bottom) - 1)));
    }
    return TRUE;
}

BOOL ValidateRgn(HWND hWnd, HRGN rgn)
{
    if (!rgn)
        return ValidateRect(hWnd, nullptr);
    RECT box{};
    GetRgnBox(rgn, &box);
    return ValidateRect(hWnd, &box);
}

BOOL RedrawWindow(HWND hWnd, const RECT* update, HRGN updateRgn, UINT flags)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    QRegion r;
    if (update)
        r = QRegion(QRect(QPoint(int(update->left), int(update->top)),
                          QPoint(int(update->right) - 1, int(update->bottom) - 1)));
    else if (updateRgn) {
        RECT box{};
        GetRgnBox(updateRgn, &box);
        r = QRegion(QRect(QPoint(int(box.left), int(box.top)), QPoint(int(box.right) - 1, int(box.bottom) - 1)));
    } else
        r = QRegion(0, 0, w->client.width(), w->client.height());

    std::vector<Window*> targets{w};
    if (flags & RDW_ALLCHILDREN) {
        // Walks by index because the list grows during the loop. Parents come before their
        // children, so they are also painted first below.
        for (size_t i = 0; i < targets.size(); ++i)
            for (Window* c : targets[i]->children)
                targets.push_back(c);
    }
    for (Window* t : targets) {
        // r is in w's client coordinates and means nothing to a descendant, which takes part with
        // its whole client area.
        QRegion tr = (t == w) ? r : QRegion(0, 0, t->client.width(), t->client.height());
        if (flags & RDW_INVALIDATE)
            InvalidateClient(t, tr, (flags & RDW_ERASE) != 0);
        if (flags & RDW_FRAME) {
            t->ncPaintNeeded = true;
            // InvalidateClient does this for client areas; a request for the frame alone has to
            // raise the flag itself.
            NotePaintPending();
        }
        if (flags & RDW_VALIDATE) {
            NoteValidated(t);
            t->update -= tr;
            if (flags & RDW_NOERASE)
                t->eraseNeeded = false;
        }
        if (flags & RDW_NOFRAME)
            t->ncPaintNeeded = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        for (Window* t : targets)
            if (HandleAlive(t->hwnd) && IsVisibleTree(t))
                PaintNow(t);
    }
    if ((flags & RDW_FRAME) && !(flags & RDW_UPDATENOW))
        ScheduleScreenUpdate(w, QRect(0, 0, w->rect.width(), w->rect.height()));
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    SettleSurfaces();
    QRect b = w->update.boundingRect();
    if (rect)
        *rect = RECT{LONG(b.left()), LONG(b.top()), LONG(b.left() + b.width()), LONG(b.top() + b.height())};
    if (erase && w->eraseNeeded && !w->update.isEmpty()) {
        // An ordinary client DC, so the erasing is not limited to the update region. If the
        // handler returns zero, eraseNeeded stays set and BeginPaint sends the message again.
        HDC hdc = GetDC(hWnd);
        if (Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0))
            w->eraseNeeded = false;
        ReleaseDC(hWnd, hdc);
    }
    return !w->update.isEmpty();
}

int GetUpdateRgn(HWND hWnd, HRGN rgn, BOOL erase)
{
    if (!GetUpdateRect(hWnd, nullptr, erase)) {
        if (rgn)
            SetRectRgn(rgn, 0, 0, 0, 0);
        return NULLREGION;
    }
    // Looked up anew, because the WM_ERASEBKGND sent by GetUpdateRect may have destroyed the
    // window.
    Window* w = FromHandle(hWnd);
    if (!w)
        return ERROR;
    // The region itself, rectangle by rectangle, as Windows gives it.
    const QRegion u = w->update;
    if (rgn) {
        // RGNDATA is a header followed directly by its rectangles, so three rectangles need the
        // header plus three RECTs in one block.
        std::vector<char> buf(sizeof(RGNDATAHEADER) + size_t(u.rectCount()) * sizeof(RECT));
        auto* data = reinterpret_cast<RGNDATA*>(buf.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = DWORD(u.rectCount());
        data->rdh.nRgnSize = DWORD(size_t(u.rectCount()) * sizeof(RECT));
        const QRect b = u.boundingRect();
        data->rdh.rcBound = RECT{LONG(b.left()), LONG(b.top()), LONG(b.left() + b.width()), LONG(b.top() + b.height())};
        auto* out = reinterpret_cast<RECT*>(data->Buffer);
        for (const QRect& r : u)
            *out++ = RECT{LONG(r.left()), LONG(r.top()), LONG(r.left() + r.width()), LONG(r.top() + r.height())};
        HRGN made = ExtCreateRegion(nullptr, DWORD(buf.size()), data);
        if (!made)
            return ERROR;
        // The result is copied into the caller's region, which keeps its handle; the temporary one
        // belongs to this function and is deleted.
        CombineRgn(rgn, made, nullptr, RGN_COPY);
        DeleteObject(made);
    }
    return u.rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

// Graphics(HWND) of the GDI+ layer paints through the window's DC.
namespace {
// The constant exists only so that the lambda runs during static initialization and sets the hooks
// without anyone calling it.
const bool g_gdiplusHooks = [] {
    g_pfnGdiplusGetWindowDC = GetDC;
    g_pfnGdiplusReleaseWindowDC = ReleaseDC;
    return true;
}();
} // namespace
