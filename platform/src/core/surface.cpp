// Where a window's pixels live. A child window paints into its top-level window's surface
// (the top-level's buffer), clipped to the part of it that shows, as Qt's backing store
// composes child widgets: one picture per top-level window, not one per window. So
// drawing outside WM_PAINT and XOR raster operations work on the very pixels the screen
// shows, and a window that is uncovered is told to paint again (as Windows exposes it).
// A window keeps a buffer of its own only where it must: a layered child's own pixels, a
// window under a widget that is not ours. A hidden window has no pixels (a picture asked of
// it is painted on the spot, paint.cpp); a hidden top-level window gives its surface back.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "widget.h"

#include <vector>

namespace platform::core {

namespace {

uint64_t g_gen = 0;                         // layout generations, unique across windows
std::vector<QPointer<WndWidget>> g_dirty;   // top-level widgets whose layout changed

WndWidget* AsWnd(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    return w ? dynamic_cast<WndWidget*>(w) : nullptr;
}

// The part of a widget that covers what lies below it, in its own coordinates. A top-level
// window's mask cuts what shows on the screen only: nothing else shares its surface there.
QRegion Shape(const QWidget* w)
{
    const QRect r(QPoint(0, 0), w->size());
    const QRegion m = w->isWindow() ? QRegion() : w->mask();
    return m.isEmpty() ? QRegion(r) : (m & r);
}

// A child widget that is ours, shown and composed into its parent (not a window of its own).
bool ShownChild(QObject* o, WndWidget** out)
{
    WndWidget* c = AsWnd(o);
    if (!c || c->isWindow() || c->isHidden() || !c->wnd())
        return false;
    *out = c;
    return true;
}

enum class Place { Surface, Hidden, Own };

struct Placement {
    Place place = Place::Hidden;
    Window* top = nullptr;
    QPoint offset;       // window origin in the top-level's surface
    QRegion visible;     // window coordinates
    bool covered = false;  // nothing of it shows even where its own children are
};

// Where the window's pixels are, from the widgets as Qt stacks and shows them.
Placement Locate(Window* w)
{
    Placement p;
    WndWidget* ww = w->widget;
    if (!ww || w->ownPixels) {
        p.place = Place::Own;
        return p;
    }
    if (ww->isHidden() && !ww->isWindow())
        return p;
    QRegion r = Shape(ww);
    QRegion whole = r;  // the same without its own children cut out
    for (QObject* o : ww->children()) {
        WndWidget* c;
        if (ShownChild(o, &c))
            r -= Shape(c).translated(c->pos());
    }
    QPoint off;  // ww's origin in the coordinates of `cur`'s parent, then of the top-level
    QWidget* cur = ww;
    while (!cur->isWindow()) {
        QWidget* parent = cur->parentWidget();
        WndWidget* pw = parent ? AsWnd(parent) : nullptr;
        if (!pw || !pw->wnd()) {
            p.place = Place::Own;  // under a widget that is not a window of ours
            return p;
        }
        off += cur->pos();
        r &= Shape(pw).translated(-off);
        whole &= Shape(pw).translated(-off);
        const QObjectList& kids = parent->children();
        const qsizetype at = kids.indexOf(cur);
        for (qsizetype i = at + 1; i < kids.size(); ++i) {
            WndWidget* s;
            if (ShownChild(kids[i], &s)) {
                r -= Shape(s).translated(s->pos() - off);
                whole -= Shape(s).translated(s->pos() - off);
            }
        }
        cur = parent;
        if (cur->isHidden() && !cur->isWindow())
            return p;
    }
    p.top = static_cast<WndWidget*>(cur)->wnd();
    if (!p.top)
        return Placement{};
    p.place = Place::Surface;
    p.offset = off;
    p.visible = r;
    p.covered = whole.isEmpty();
    return p;
}

// The placement for the top-level's current layout, computed once per change.
void Refresh(Window* w)
{
    WndWidget* ww = w->widget;
    QWidget* topWidget = ww ? ww->window() : nullptr;
    WndWidget* tw = topWidget ? dynamic_cast<WndWidget*>(topWidget) : nullptr;
    Window* top = tw ? tw->wnd() : nullptr;
    const uint64_t gen = top ? top->layoutGen : 0;
    if (gen != 0 && w->placeGen == gen && w->placeTop == top)
        return;
    const Placement p = Locate(w);
    w->placeKind = int(p.place);
    w->placeTop = p.top;
    w->placeOffset = p.offset;
    w->placeVisible = p.visible;
    w->placeCovered = p.covered;
    w->placeGen = gen;
}

// What became visible: the client part invalid (to be erased), the frame to be painted.
void Expose(Window* w, const QRegion& gained)
{
    if (gained.isEmpty())
        return;
    const QRegion client = gained & QRegion(w->client);
    if (!client.isEmpty())
        InvalidateClient(w, client.translated(-w->client.topLeft()), true);
    const QRegion frame = gained - QRegion(w->client);
    if (!frame.isEmpty()) {
        w->ncPaintNeeded = true;
        NotePaintPending();
        ScheduleScreenUpdate(w, frame);
    }
}

void DropOwnBuffer(Window* w)
{
    if (w->buffer.isNull())
        return;
    platform::gdi::FlushImage(&w->buffer);
    w->buffer = QImage();
}

void SettleTree(Window* top, Window* w)
{
    Refresh(w);
    if (w->placeKind == int(Place::Surface) && w->placeTop == top) {
        const QRegion gained = (!w->shown || w->shownOffset != w->placeOffset)
                                   ? w->placeVisible
                                   : w->placeVisible - w->shownVisible;
        w->shown = true;
        w->shownOffset = w->placeOffset;
        w->shownVisible = w->placeVisible;
        if (w != top)
            DropOwnBuffer(w);
        Expose(w, gained);
    } else {
        w->shown = false;
        w->shownVisible = QRegion();
    }
    for (Window* c : w->children)
        SettleTree(top, c);
}

void MakeSurface(Window* top);

void SettleTop(Window* top)
{
    if (top->buffer.isNull()) {
        // Nothing shown yet: every window paints anew once the surface is made, which a
        // shown top-level window gets now, before its windows are handed WM_PAINT.
        if (top->widget && top->widget->isVisible() && !top->ownPixels)
            MakeSurface(top);
        return;
    }
    SettleTree(top, top);
}

void MakeSurface(Window* top)
{
    top->buffer = QImage(top->rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    top->buffer.fill(Qt::white);
    // Nothing of the tree is in it yet.
    std::vector<Window*> todo{top};
    while (!todo.empty()) {
        Window* x = todo.back();
        todo.pop_back();
        x->shown = false;
        x->shownVisible = QRegion();
        for (Window* c : x->children)
            todo.push_back(c);
    }
    SettleTop(top);
}

} // namespace

void MarkLayoutChanged(QWidget* widget)
{
    QWidget* topWidget = widget ? widget->window() : nullptr;
    WndWidget* tw = topWidget ? dynamic_cast<WndWidget*>(topWidget) : nullptr;
    Window* top = tw ? tw->wnd() : nullptr;
    if (!top)
        return;
    NotePaintPending();  // what the change uncovers is found by the next look for WM_PAINT
    const bool pending = top->layoutGen > top->settledGen;
    top->layoutGen = ++g_gen;
    if (!pending)
        g_dirty.emplace_back(tw);
}

bool ShowsNothing(Window* w)
{
    Refresh(w);
    // Covered by what lies above it or cut off by its parents, not by its own children: a window
    // under its children still paints (it may lay them out as it paints, as on Windows).
    return w->placeKind == int(Place::Surface) && w->placeCovered && !w->placeTop->buffer.isNull();
}

void SettleSurfaces()
{
    if (g_dirty.empty())
        return;
    std::vector<QPointer<WndWidget>> dirty;
    dirty.swap(g_dirty);
    for (const QPointer<WndWidget>& tw : dirty) {
        Window* top = tw ? tw->wnd() : nullptr;
        if (!top || top->settledGen >= top->layoutGen)
            continue;
        top->settledGen = top->layoutGen;
        SettleTop(top);
    }
}

void ReleaseSurface(Window* top)
{
    if (top->ownPixels || top->buffer.isNull())
        return;
    platform::gdi::FlushImage(&top->buffer);
    top->buffer = QImage();
}

void ResizeBuffer(Window* w, QSize size, bool keepContent)
{
    size = size.expandedTo(QSize(1, 1));
    if (w->buffer.isNull() || w->buffer.size() == size)
        return;
    // The top-level's surface holds its children's pixels too: it keeps them always.
    if (w->isTopLevel() && !w->ownPixels)
        keepContent = true;
    platform::gdi::FlushImage(&w->buffer);
    QImage fresh(size, w->buffer.format());
    fresh.fill(Qt::white);
    if (keepContent) {
        QPainter p(&fresh);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, w->buffer);
    }
    w->buffer = fresh;
}

Surface WindowSurface(Window* w)
{
    Surface s;
    Refresh(w);
    switch (Place(w->placeKind)) {
    case Place::Surface: {
        Window* top = w->placeTop;
        if (top->buffer.isNull()) {
            if (!(top->widget && top->widget->isVisible()))
                return s;  // a hidden top-level window's windows draw nowhere, as on Windows
            MakeSurface(top);
            top->settledGen = top->layoutGen;
        }
        s.image = &top->buffer;
        s.offset = w->placeOffset;
        s.visible = w->placeVisible;
        s.shared = true;
        return s;
    }
    case Place::Hidden:
        return s;  // nothing of it shows: it draws nowhere
    case Place::Own:
        if (w->buffer.isNull()) {
            w->buffer = QImage(w->rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            w->buffer.fill(Qt::white);
            Expose(w, QRegion(0, 0, w->rect.width(), w->rect.height()));
        } else if (w->buffer.size() != w->rect.size().expandedTo(QSize(1, 1))) {
            ResizeBuffer(w, w->rect.size(), true);
        }
        break;
    }
    s.image = &w->buffer;
    s.visible = QRegion(0, 0, w->rect.width(), w->rect.height());
    return s;
}

} // namespace platform::core
