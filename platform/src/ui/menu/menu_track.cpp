// Menu tracking: pop-up menu windows ("#32768"), the modal menu loop behind
// TrackPopupMenu and the menu bar, keyboard and mouse navigation.
//
// The loop is ours (GetMessage), so timers, painting and posted messages keep
// going while a menu is open. Input is taken out of the queue by the loop, as
// Windows' menu loop does: mouse messages by their screen position whatever
// window they were meant for, keys whatever window has the focus.
#include "menu_internal.h"
#include "core/core_state.h"
#include "winerror.h"

#include <cwctype>
#include <memory>

#ifndef ERROR_POPUP_ALREADY_ACTIVE
// Fallback for a winerror.h that does not define this code; TrackPopup reports it when a second
// menu is asked for while one is open.
#define ERROR_POPUP_ALREADY_ACTIVE 1446L
#endif

namespace platform::ui::menu {

namespace {

const wchar_t kPopupClass[] = L"#32768";

// While this is set, TrackPopup goes through RunHook and neither shows a window nor runs the loop.
MenuTrackHook g_trackHook;
// Called from Idle once for each pop-up shown, after the message queue has run empty.
MenuPopupHook g_popupHook;

// What a pop-up window needs to paint itself.
struct PopupData {
    HMENU menu = nullptr;
    HWND owner = nullptr;
};

struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    bool sys = false;
    bool hookPending = true;  // the pop-up hook has not seen this pop-up yet
};

// State of one modal menu session. It lives on the stack of TrackPopup or MenuBarSysCommand, is
// linked in by Begin and must be unlinked by Finish before that function returns. Handlers end a
// session by setting `done`; the command fields only count when `chosen` is set.
struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    bool notify = true;
    bool popupMode = true;    // TrackPopupMenu; false: a menu bar
    bool sys = false;         // the system menu
    HMENU root = nullptr;
    HWND barWnd = nullptr;
    HMENU bar = nullptr;
    int barSel = -1;
    // Outermost pop-up first. Each Level has its own allocation, so a Level& or Level* stays valid
    // when opening a sub-menu makes the vector grow.
    std::vector<std::unique_ptr<Level>> levels;
    std::vector<HWND> closed;  // hidden pop-ups, destroyed once no input for them waits
    bool done = false;
    bool chosen = false;
    UINT cmd = 0;
    HMENU cmdMenu = nullptr;
    int cmdIndex = -1;
    bool cmdSys = false;
    POINT lastPt{};
    bool armed = false;       // a button release may choose (the mouse moved or a button went down)
    // Borrowed from the caller of TrackPopupMenuEx, which does not return until tracking has
    // ended.
    const RECT* exclude = nullptr;
    // The session this one was opened inside, or null; Finish makes it current again.
    Tracker* outer = nullptr;
};

// The innermost session, or null when no menu is open. EndMenu and mouse input that reaches
// PopupProc directly act on this one.
Tracker* g_tracker = nullptr;

// ---- geometry ------------------------------------------------------------------------------------
RECT MonitorArea(POINT p)
{
    // Takes the whole monitor, not its work area, so a menu may cover the task bar. If the monitor
    // can't be queried, the primary screen's size stands in.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &mi))
        return mi.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool Inside(const RECT& r, POINT p)
{
    // Right and bottom edges are outside, so two rectangles that share an edge do not both claim a
    // point on it.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool Overlaps(const RECT& a, const RECT& b)
{
    // Rectangles that only touch do not overlap: a menu placed exactly at exclude->bottom counts
    // as clear of it.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The left and top limits are applied last, so a menu larger than the area keeps its top-left
// corner visible. With w = 2000 on an area from 0 to 1920, min gives at most -80 and max brings it
// back to 0.
POINT Clamp(POINT p, int w, int h, const RECT& area)
{
    p.x = std::max<LONG>(area.left, std::min<LONG>(p.x, area.right - w));
    p.y = std::max<LONG>(area.top, std::min<LONG>(p.y, area.bottom - h));
    return p;
}

// Works in four steps: align to the point, move off the excluded rectangle, flip at the screen
// edge, clamp. The later steps win, so a menu with no room on either side of the excluded
// rectangle may still cover it.
POINT PlaceRoot(int x, int y, int w, int h, UINT flags, const RECT* exclude)
{
    POINT p{x, y};
    if (flags & TPM_RIGHTALIGN)
        p.x = x - w;
    else if (flags & TPM_CENTERALIGN)
        p.x = x - w / 2;
    if (flags & TPM_BOTTOMALIGN)
        p.y = y - h;
    else if (flags & TPM_VCENTERALIGN)
        p.y = y - h / 2;
    RECT area = MonitorArea(POINT{x, y});
    if (exclude) {
        RECT me{p.x, p.y, p.x + w, p.y + h};
        if (Overlaps(me, *exclude)) {
            // TPM_VERTICAL means moving the menu up or down to clear the rectangle and keeping its
            // horizontal alignment; without it the menu moves sideways. The side after the
            // rectangle is tried first.
            if (flags & TPM_VERTICAL) {
                p.y = exclude->bottom;
                if (p.y + h > area.bottom)
                    p.y = exclude->top - h;
            } else {
                p.x = exclude->right;
                if (p.x + w > area.right)
                    p.x = exclude->left - w;
            }
        }
    }
    // Off the screen: flip to the other side of the point, then keep it on screen.
    if (p.x + w > area.right && !(flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN)))
        p.x = x - w;
    // Flips only a menu that was aligned by its top edge. At y = 1000 with h = 200 on a screen
    // 1080 high, 1200 is past the bottom, so the menu opens upwards from 800. With a vertical
    // exclusion it goes above the rectangle instead of above the point.
    if (p.y + h > area.bottom && !(flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN)))
        p.y = (exclude && (flags & TPM_VERTICAL)) ? exclude->top - h : y - h;
    return Clamp(p, w, h, area);
}

POINT PlaceSub(const RECT& parentWnd, const RECT& item, int w, int h)
{
    // The sub-menu overlaps its parent by one border, and is raised by one border so that its
    // first item lines up with the parent item. With a border of 3 and a parent ending at x = 300,
    // it starts at 297.
    int b = PopupBorder();
    POINT p{parentWnd.right - b, item.top - b};
    RECT area = MonitorArea(POINT{item.left, item.top});
    if (p.x + w > area.right)
        p.x = parentWnd.left - w + b;
    // No room below: the last item is lined up with the bottom of the parent item, so the menu
    // grows upwards.
    if (p.y + h > area.bottom)
        p.y = item.bottom + b - h;
    return Clamp(p, w, h, area);
}

POINT PlaceBelow(const RECT& item, int w, int h)
{
    // Hangs from the item's lower left corner. If it would pass the bottom of the monitor, it
    // stands on the item's top edge instead.
    POINT p{item.left, item.bottom};
    RECT area = MonitorArea(POINT{item.left, item.top});
    if (p.y + h > area.bottom)
        p.y = item.top - h;
    return Clamp(p, w, h, area);
}

// Item rectangles are in the pop-up's client coordinates, which start inside the border drawn by
// WM_NCPAINT.
RECT ItemOnScreen(HWND popup, const RECT& r)
{
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(popup, &a);
    ClientToScreen(popup, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

// ---- pop-up windows ------------------------------------------------------------------------------
LRESULT CALLBACK PopupProc(HWND, UINT, WPARAM, LPARAM);

void ResizePopup(HWND wnd, const Menu* m)
{
    int b = PopupBorder();
    RECT wr;
    GetWindowRect(wnd, &wr);
    int w = m->size.cx + 2 * b, h = m->size.cy + 2 * b;
    // Skips the call when the size already fits, since WM_PAINT gets here after each new layout.
    // Position and z-order stay as they are.
    if (wr.right - wr.left != w || wr.bottom - wr.top != h)
        SetWindowPos(wnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

enum class Where { Root, Sub, Bar };

// Root: at `at` with the TPM_ alignment; Sub: beside `item` of the pop-up `parent`;
// Bar: below the bar item `item` (screen coordinates).
Level* ShowPopup(Tracker& t, HMENU h, bool sys, Where where, POINT at, const RECT& parent, const RECT& item)
{
    Menu* m = Peek(h);
    // An empty menu shows nothing and returns null, which callers treat as "did not open".
    if (!m || m->items.empty() || !RegisterMenuClass(kPopupClass))
        return nullptr;
    LayoutPopup(m, t.owner);
    m = Peek(h);  // WM_MEASUREITEM handlers may have changed things
    if (!m)
        return nullptr;
    int b = PopupBorder();
    int w = m->size.cx + 2 * b, hgt = m->size.cy + 2 * b;
    POINT p = where == Where::Root  ? PlaceRoot(int(at.x), int(at.y), w, hgt, t.flags, t.exclude)
              : where == Where::Sub ? PlaceSub(parent, item, w, hgt)
                                    : PlaceBelow(item, w, hgt);
    // A local is enough here: PopupProc copies it during WM_NCCREATE, before CreateWindowExW
    // returns.
    PopupData data{h, t.owner};
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, L"",
                               WS_POPUP | WS_CLIPSIBLINGS, int(p.x), int(p.y), w, hgt, t.owner, nullptr, nullptr,
                               &data);
    if (!wnd)
        return nullptr;
    // Creating the window sends messages, so the menu is looked up again before it is written to.
    // MenuPopupWindow, GetMenuItemRect and MenuItemFromPoint find the open window through this
    // field.
    if ((m = Peek(h)))
        m->popupWindow = wnd;
    // Shown without activation, so the owner's window stays active; RunLoop closes the menu when
    // the active window is lost.
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    auto level = std::make_unique<Level>();
    level->menu = h;
    level->wnd = wnd;
    level->sys = sys;
    t.levels.push_back(std::move(level));
    return t.levels.back().get();
}

// ---- selection -----------------------------------------------------------------------------------
UINT ItemFlags(const Item& it)
{
    return (it.type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP)) |
           (it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT)) | (it.sub ? MF_POPUP : 0);
}

void NotifySelect(Tracker& t, Menu* m, int index, bool sys, bool mouse)
{
    if (!t.notify || index < 0)
        return;
    const Item& it = m->items[size_t(index)];
    UINT flags = ItemFlags(it) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0) | (sys ? MF_SYSMENU : 0);
    // An item with a sub-menu is reported by position, a command by its ID. The third item, if it
    // opens a sub-menu, sends 2 in the low word with MF_POPUP set in the high word.
    UINT id = it.sub ? UINT(index) : it.id;
    SendMessageW(t.owner, WM_MENUSELECT, MAKEWPARAM(WORD(id), WORD(flags)), reinterpret_cast<LPARAM>(m->handle));
}

void RepaintItem(Level& level, Menu* m, int index, HWND owner)
{
    if (!IsWindow(level.wnd))
        return;
    // Draws at once instead of invalidating, so the highlight follows the pointer without waiting
    // for WM_PAINT.
    HDC dc = GetDC(level.wnd);
    PaintPopupItem(dc, m, index, owner, ODA_SELECT);
    ReleaseDC(level.wnd, dc);
}

// Moves the highlight of one level and tells the owner. An index of -1, a separator or an index
// past the end clears the highlight, and then no WM_MENUSELECT is sent.
void Select(Tracker& t, size_t lvl, int index, bool mouse)
{
    if (lvl >= t.levels.size())
        return;
    Level& level = *t.levels[lvl];
    Menu* m = Peek(level.menu);
    if (!m)
        return;
    if (index >= int(m->items.size()) || (index >= 0 && m->items[size_t(index)].separator()))
        index = -1;
    // The highlight is kept in the items' state, not in Level, so selecting the same item again is
    // a no-op: no repaint and no second WM_MENUSELECT.
    int old = HilitedIndex(m);
    if (old == index)
        return;
    // Repainting owner-drawn items calls the owner: the menu is looked up again after.
    if (old >= 0) {
        m->items[size_t(old)].state &= ~UINT(MFS_HILITE);
        RepaintItem(level, m, old, t.owner);
    }
    // The index is tested again because the repaint above may have run owner code that removed
    // items or destroyed the menu.
    if (index >= 0 && (m = Peek(level.menu)) && index < int(m->items.size())) {
        m->items[size_t(index)].state |= MFS_HILITE;
        RepaintItem(level, m, index, t.owner);
        if ((m = Peek(level.menu)) && index < int(m->items.size()))
            NotifySelect(t, m, index, level.sys, mouse);
    }
}

// Closes pop-ups from the innermost outwards until `keep` are left: 0 closes them all, lvl + 1
// closes only what hangs below level lvl.
void CloseLevels(Tracker& t, size_t keep)
{
    while (t.levels.size() > keep) {
        std::unique_ptr<Level> level = std::move(t.levels.back());
        // Taken off the list before the owner hears of it, so code run by WM_UNINITMENUPOPUP finds
        // a list without this level.
        t.levels.pop_back();
        if (Menu* m = Peek(level->menu)) {
            // The highlight belongs to the menu and outlives the window; left set, it would show
            // again the next time the menu opens.
            for (Item& it : m->items)
                it.state &= ~UINT(MFS_HILITE);
            m->popupWindow = nullptr;
        }
        // Destroying the window would drop input queued for it (keys go to it when
        // the window system made it active), so it is hidden now and destroyed later.
        if (IsWindow(level->wnd)) {
            ShowWindow(level->wnd, SW_HIDE);
            t.closed.push_back(level->wnd);
        }
        if (t.notify && IsWindow(t.owner))
            SendMessageW(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level->menu),
                         MAKELPARAM(0, level->sys ? MF_SYSMENU : 0));
    }
}

bool HasOpenableSub(const Item& it)
{
    // A disabled item does not open, nor does one whose sub-menu handle no longer leads to a menu.
    return it.sub && !it.disabled() && (Peek(it.sub) != nullptr);
}

// Selects the first or last item that is not a separator. Disabled items do count. `lvl` must be
// an open level.
void SelectEdge(Tracker& t, size_t lvl, bool first)
{
    Menu* m = Peek(t.levels[lvl]->menu);
    if (!m)
        return;
    int n = int(m->items.size());
    for (int k = 0; k < n; ++k) {
        int i = first ? k : n - 1 - k;
        if (!m->items[size_t(i)].separator()) {
            Select(t, lvl, i, false);
            return;
        }
    }
}

// Opens the sub-menu of the selected item of level `lvl`.
bool OpenSub(Tracker& t, size_t lvl, bool selectFirst)
{
    if (lvl >= t.levels.size())
        return false;
    Level& level = *t.levels[lvl];
    Menu* m = Peek(level.menu);
    int sel = m ? HilitedIndex(m) : -1;
    if (sel < 0 || !HasOpenableSub(m->items[size_t(sel)]))
        return false;
    CloseLevels(t, lvl + 1);
    // Everything needed to place the sub-menu is copied out before WM_INITMENUPOPUP, because its
    // handler may rebuild the parent menu or move things.
    HMENU sub = m->items[size_t(sel)].sub;
    RECT item = ItemOnScreen(level.wnd, m->items[size_t(sel)].rect);
    RECT parent;
    GetWindowRect(level.wnd, &parent);
    bool sys = level.sys;
    if (t.notify)
        SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(sel, sys));
    // The handler may have called EndMenu or destroyed the sub-menu, so nothing is shown in those
    // cases.
    if (t.done || !Peek(sub))
        return false;
    // The items are read only now, after WM_INITMENUPOPUP, so a sub-menu the owner fills in that
    // handler opens with its new contents.
    Level* opened = ShowPopup(t, sub, sys, Where::Sub, POINT{}, parent, item);
    if (opened && selectFirst)
        SelectEdge(t, t.levels.size() - 1, true);
    return opened != nullptr;
}

// Only records the command and ends the loop; Deliver sends it after Finish has closed the menu.
// Separators, disabled items and items with a sub-menu are ignored and leave the menu open.
void Choose(Tracker& t, Menu* m, int index, bool sys)
{
    const Item& it = m->items[size_t(index)];
    if (it.sub || it.separator() || it.disabled())
        return;
    t.chosen = true;
    t.cmd = it.id;
    t.cmdMenu = m->handle;
    t.cmdIndex = index;
    t.cmdSys = sys;
    t.done = true;
}

void Cancel(Tracker& t)
{
    t.done = true;
}

// Selects and opens, or chooses (a mnemonic, Enter, MNC_EXECUTE).
void Activate(Tracker& t, size_t lvl, int index)
{
    Select(t, lvl, index, false);
    Menu* m = Peek(t.levels[lvl]->menu);
    if (!m || index < 0 || index >= int(m->items.size()))
        return;
    const Item& it = m->items[size_t(index)];
    if (it.sub)
        OpenSub(t, lvl, true);
    else
        Choose(t, m, index, t.levels[lvl]->sys);
}

// ---- the menu bar --------------------------------------------------------------------------------
void SelectBar(Tracker& t, int index, bool mouse)
{
    Menu* bar = Peek(t.bar);
    if (!bar || index == t.barSel)
        return;
    for (Item& it : bar->items)
        it.state &= ~UINT(MFS_HILITE);
    // Set before the owner is notified, so a nested call for the same index returns early.
    t.barSel = index;
    if (index >= 0 && index < int(bar->items.size())) {
        bar->items[size_t(index)].state |= MFS_HILITE;
        NotifySelect(t, bar, index, false, mouse);
    }
    RedrawBar(t.barWnd);
}

bool BarItemRect(Tracker& t, int index, RECT* rc)
{
    Menu* bar = Peek(t.bar);
    RECT b;
    if (!bar || index < 0 || index >= int(bar->items.size()) || !BarRectOnScreen(t.barWnd, &b))
        return false;
    *rc = bar->items[size_t(index)].rect;
    // Bar items are stored relative to the bar's top-left corner. BarRectOnScreen above also lays
    // the bar out, so it has to run before the item's rectangle is read.
    OffsetRect(rc, b.left, b.top);
    return true;
}

// Opens the pop-up of the current bar item. False means nothing opened, and OnKeyDown, OnChar and
// OnMouse then go on to treat the item as a plain command.
bool OpenBarPopup(Tracker& t, bool selectFirst)
{
    Menu* bar = Peek(t.bar);
    int sel = t.barSel;
    if (!bar || sel < 0 || sel >= int(bar->items.size()) || !HasOpenableSub(bar->items[size_t(sel)]))
        return false;
    CloseLevels(t, 0);
    HMENU sub = bar->items[size_t(sel)].sub;
    RECT item{};
    BarItemRect(t, sel, &item);
    if (t.notify)
        SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(sel, FALSE));
    // As in OpenSub, the WM_INITMENUPOPUP handler may have ended the menu or destroyed this
    // pop-up.
    if (t.done || !Peek(sub))
        return false;
    Level* opened = ShowPopup(t, sub, false, Where::Bar, POINT{}, RECT{}, item);
    if (opened && selectFirst)
        SelectEdge(t, 0, true);
    return opened != nullptr;
}

void MoveBar(Tracker& t, int dir)
{
    Menu* bar = Peek(t.bar);
    if (!bar || bar->items.empty())
        return;
    int n = int(bar->items.size());
    int i = t.barSel;
    for (int k = 0; k < n; ++k) {
        // Adding n before the remainder keeps the result from going negative when moving left:
        // from item 0 of 5, (0 - 1 + 5) % 5 = 4. Separators are stepped over, and the loop ends
        // after n steps even if there is nothing else.
        i = (i + dir + n) % n;
        if (!bar->items[size_t(i)].separator())
            break;
    }
    // Noted before CloseLevels empties the list: moving along the bar keeps pop-ups open if one
    // was open, and otherwise only moves the highlight.
    bool wasOpen = !t.levels.empty();
    CloseLevels(t, 0);
    SelectBar(t, i, false);
    if (wasOpen)
        OpenBarPopup(t, true);
}

// The bar item under `pt`: -2 when not over the bar, -1 over no item.
int BarItemAt(Tracker& t, POINT pt)
{
    RECT b;
    Menu* bar = Peek(t.bar);
    if (!bar || !BarRectOnScreen(t.barWnd, &b) || !Inside(b, pt))
        return -2;
    int i = ItemAt(bar, POINT{pt.x - b.left, pt.y - b.top});
    // A separator on the bar counts as "no item" but still as the bar, so a press on it does not
    // close the menu.
    return (i >= 0 && bar->items[size_t(i)].separator()) ? -1 : i;
}

// ---- input ---------------------------------------------------------------------------------------
int LevelAt(Tracker& t, POINT pt)
{
    // Searched from the innermost out, because a sub-menu overlaps its parent's border and lies on
    // top of it.
    for (int i = int(t.levels.size()) - 1; i >= 0; --i) {
        RECT wr;
        if (IsWindow(t.levels[size_t(i)]->wnd) && GetWindowRect(t.levels[size_t(i)]->wnd, &wr) && Inside(wr, pt))
            return i;
    }
    return -1;
}

// Non-client messages count too, since the pointer may be over a caption or frame while the menu
// is open. Wheel messages are left out and are dispatched as usual.
bool IsMouseMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL && m != WM_MOUSEHWHEEL) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// Acts on a screen position, whichever window the message was for. Pop-ups are tried first, then
// the bar, then everything else. Called by RunLoop, and by PopupProc for input that another loop
// dispatched.
void OnMouse(Tracker& t, UINT msg, POINT pt)
{
    // Non-client messages have the same order as the client ones, so a shift maps them:
    // WM_NCLBUTTONDOWN is one above WM_NCMOUSEMOVE, as WM_LBUTTONDOWN is one above WM_MOUSEMOVE.
    UINT m = msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK ? msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE : msg;
    bool move = m == WM_MOUSEMOVE;
    bool down = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_XBUTTONDOWN ||
                m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_XBUTTONDBLCLK;
    bool up = m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_XBUTTONUP;
    // The left button can choose in any menu. The right one can on a menu bar, but in a
    // TrackPopupMenu menu only with TPM_RIGHTBUTTON.
    bool chooses = m == WM_LBUTTONUP || (m == WM_RBUTTONUP && (!t.popupMode || (t.flags & TPM_RIGHTBUTTON)));
    if (move) {
        // Windows also sends move messages when the pointer has not moved, for example when a
        // window appears under it. Taking them as real would arm the menu and could undo a
        // keyboard selection.
        if (pt.x == t.lastPt.x && pt.y == t.lastPt.y)
            return;
        t.armed = true;
    }
    if (down)
        t.armed = true;
    t.lastPt = pt;

    int lvl = LevelAt(t, pt);
    if (lvl >= 0) {
        Level& level = *t.levels[size_t(lvl)];
        Menu* menu = Peek(level.menu);
        if (!menu)
            return;
        POINT local = pt;
        ScreenToClient(level.wnd, &local);
        int item = ItemAt(menu, local);
        if (item >= 0 && menu->items[size_t(item)].separator())
            item = -1;
        if (move || down) {
            int cur = HilitedIndex(menu);
            // The pointer is on a new item: pop-ups below this level belong to the old item and
            // are closed first, then the new item's own sub-menu opens with nothing selected in
            // it.
            if (item >= 0 && item != cur) {
                CloseLevels(t, size_t(lvl) + 1);
                Select(t, size_t(lvl), item, true);
                if ((menu = Peek(level.menu)) && HasOpenableSub(menu->items[size_t(item)]))
                    OpenSub(t, size_t(lvl), false);
            } else if (item >= 0) {
                // Back on the item whose sub-menu is open: that sub-menu stays and deeper ones
                // close. At level 0 with four levels open, two are kept.
                if (t.levels.size() > size_t(lvl) + 2)
                    CloseLevels(t, size_t(lvl) + 2);
                else if (t.levels.size() == size_t(lvl) + 1 && HasOpenableSub(menu->items[size_t(item)]))
                    OpenSub(t, size_t(lvl), false);
            } else if (t.levels.size() == size_t(lvl) + 1) {
                // Over no item, the highlight is dropped only on the innermost pop-up; elsewhere
                // it marks the way to the open sub-menu.
                Select(t, size_t(lvl), -1, true);
            }
        }
        // Chooses the item under the pointer. Until `armed` is set, the release of the button
        // press that brought the menu up has no effect.
        if (up && chooses && item >= 0 && t.armed && (menu = Peek(level.menu)))
            Choose(t, menu, item, level.sys);
        return;
    }

    int barItem = BarItemAt(t, pt);
    if (barItem != -2) {
        Menu* bar = Peek(t.bar);
        if (down && barItem >= 0) {
            if (barItem == t.barSel && !t.levels.empty()) {
                Cancel(t);  // a click on the open item closes the menu
                return;
            }
            CloseLevels(t, 0);
            SelectBar(t, barItem, true);
            // If the item has no pop-up that opens, it just stays highlighted and the button
            // release below may choose it.
            OpenBarPopup(t, false);
        } else if (move && barItem >= 0 && barItem != t.barSel &&
                   (!t.levels.empty() || (GetKeyState(VK_LBUTTON) & 0x8000))) {
            // Sliding along the bar switches pop-ups while one is open or the left button is held;
            // a plain move over a closed bar changes nothing.
            CloseLevels(t, 0);
            SelectBar(t, barItem, true);
            OpenBarPopup(t, false);
        } else if (up && chooses && t.armed && barItem >= 0 && barItem == t.barSel && t.levels.empty() && bar) {
            Choose(t, bar, barItem, false);
        }
        return;
    }

    // A press outside closes the menu. RunLoop does not dispatch the message, so the window under
    // the pointer does not get the click.
    if (down) {
        Cancel(t);
        return;
    }
    if (move && !t.levels.empty()) {
        // Off the menus: the innermost pop-up drops its selection unless it leads to an open sub-menu.
        Menu* menu = Peek(t.levels.back()->menu);
        int cur = menu ? HilitedIndex(menu) : -1;
        if (cur >= 0 && !menu->items[size_t(cur)].sub)
            Select(t, t.levels.size() - 1, -1, true);
    }
}

void MoveSelection(Tracker& t, size_t lvl, int dir)
{
    Menu* m = Peek(t.levels[lvl]->menu);
    if (!m || m->items.empty())
        return;
    int n = int(m->items.size());
    int i = HilitedIndex(m);
    // With nothing selected, start one step before the wanted item: Down begins at n - 1 and wraps
    // to the first, Up begins at 0 and wraps to the last.
    if (i < 0)
        i = dir > 0 ? n - 1 : 0;
    for (int k = 0; k < n; ++k) {
        i = (i + dir + n) % n;
        if (!m->items[size_t(i)].separator()) {
            Select(t, lvl, i, false);
            return;
        }
    }
}

// Keys act on the innermost pop-up, or on the bar when none is open. In popupMode there is no bar
// to fall back to, so Left and Right do nothing there unless there is a sub-menu to close or open.
void OnKeyDown(Tracker& t, UINT vk)
{
    bool open = !t.levels.empty();
    size_t deep = open ? t.levels.size() - 1 : 0;
    switch (vk) {
    case VK_ESCAPE:
        // Escape goes back one step at a time: sub-menu, then the first pop-up, then the bar. A
        // TrackPopupMenu menu ends with its first pop-up.
        if (t.levels.size() > 1)
            CloseLevels(t, t.levels.size() - 1);
        else if (open && !t.popupMode)
            CloseLevels(t, 0);  // back to the bar
        else
            Cancel(t);
        break;
    case VK_UP:
    case VK_DOWN:
        if (open)
            MoveSelection(t, deep, vk == VK_DOWN ? 1 : -1);
        else if (!t.popupMode)
            OpenBarPopup(t, true);
        break;
    case VK_HOME:
    case VK_END:
        if (open)
            SelectEdge(t, deep, vk == VK_HOME);
        break;
    case VK_LEFT:
        if (t.levels.size() > 1)
            CloseLevels(t, t.levels.size() - 1);
        else if (!t.popupMode)
            MoveBar(t, -1);
        break;
    case VK_RIGHT:
        // Right opens a sub-menu if the item has one; only when that fails does it move on to the
        // next bar item.
        if (open && OpenSub(t, deep, true))
            break;
        if (!t.popupMode)
            MoveBar(t, 1);
        break;
    case VK_RETURN:
        if (open) {
            Menu* m = Peek(t.levels[deep]->menu);
            int cur = m ? HilitedIndex(m) : -1;
            // Enter with nothing selected leaves the menu open, while Enter on a disabled item
            // closes it without a command.
            if (cur < 0)
                break;
            if (m->items[size_t(cur)].sub)
                OpenSub(t, deep, true);
            else if (m->items[size_t(cur)].disabled())
                Cancel(t);
            else
                Choose(t, m, cur, t.levels[deep]->sys);
        } else if (!t.popupMode && t.barSel >= 0) {
            Menu* bar = Peek(t.bar);
            // A bar item without a pop-up is itself the command. For one with a pop-up that could
            // not open, Choose does nothing.
            if (bar && !OpenBarPopup(t, true))
                Choose(t, bar, t.barSel, false);
        }
        break;
    case VK_MENU:
    case VK_F10:
        Cancel(t);
        break;
    default:
        break;
    }
}

// Carries out the owner's answer to WM_MENUCHAR: the action in the high word, the item's position
// in the low word. An answer of 0, also used when notifications are off, ends in a beep.
void ApplyMenuChar(Tracker& t, size_t lvl, LRESULT r)
{
    Menu* m = Peek(t.levels[lvl]->menu);
    int index = LOWORD(r);
    switch (HIWORD(r)) {
    case MNC_EXECUTE:
        if (m && index < int(m->items.size()))
            Activate(t, lvl, index);
        break;
    case MNC_SELECT:
        Select(t, lvl, index, false);
        break;
    case MNC_CLOSE:
        Cancel(t);
        break;
    default:
        MessageBeep(MB_OK);
        break;
    }
}

// Positions of the items whose mnemonic is `ch`, ignoring case: with "&Save" at 2 and "&Send" at
// 5, both 's' and 'S' give {2, 5}. Separators, owner-drawn and bitmap items are skipped and left
// to the owner's WM_MENUCHAR.
std::vector<int> MnemonicMatches(const Menu* m, wchar_t ch)
{
    std::vector<int> out;
    wchar_t up = wchar_t(std::towupper(ch));
    for (int i = 0; i < int(m->items.size()); ++i) {
        const Item& it = m->items[size_t(i)];
        if (it.separator() || it.ownerDraw() || it.bitmap())
            continue;
        wchar_t mn = Mnemonic(it.text);
        if (mn && wchar_t(std::towupper(mn)) == up)
            out.push_back(i);
    }
    return out;
}

void OnChar(Tracker& t, wchar_t ch)
{
    // Enter, Escape and Tab also produce control characters through TranslateMessage. OnKeyDown
    // has handled the keys already, so these must not search for a mnemonic or beep.
    if (ch < 0x20)
        return;
    if (!t.levels.empty()) {
        size_t deep = t.levels.size() - 1;
        Level& level = *t.levels[deep];
        Menu* m = Peek(level.menu);
        if (!m)
            return;
        std::vector<int> matches = MnemonicMatches(m, ch);
        if (matches.empty()) {
            LRESULT r = 0;
            if (t.notify)
                r = SendMessageW(t.owner, WM_MENUCHAR, MAKEWPARAM(WORD(ch), WORD(MF_POPUP | (level.sys ? MF_SYSMENU : 0))),
                                 reinterpret_cast<LPARAM>(level.menu));
            // The owner may have ended the menu or closed this level while answering, and
            // ApplyMenuChar indexes the level without a test of its own.
            if (!t.done && deep < t.levels.size())
                ApplyMenuChar(t, deep, r);
            return;
        }
        if (matches.size() == 1) {
            Activate(t, deep, matches[0]);
            return;
        }
        // Several items share the letter: each press moves to the next one.
        int cur = HilitedIndex(m);
        // Starts with the first match, which stays if none lies after the selection. With matches
        // at 1, 4 and 6, a selection of 4 moves to 6, and 6 goes round to 1. The item is only
        // selected, not run.
        int next = matches[0];
        for (int i : matches)
            if (i > cur) {
                next = i;
                break;
            }
        Select(t, deep, next, false);
        return;
    }
    if (!t.popupMode) {
        Menu* bar = Peek(t.bar);
        if (!bar)
            return;
        std::vector<int> matches = MnemonicMatches(bar, ch);
        if (matches.empty()) {
            LRESULT r = SendMessageW(t.owner, WM_MENUCHAR, MAKEWPARAM(WORD(ch), 0), reinterpret_cast<LPARAM>(t.bar));
            if (HIWORD(r) == MNC_CLOSE)
                Cancel(t);
            else if (HIWORD(r) == MNC_EXECUTE || HIWORD(r) == MNC_SELECT) {
                SelectBar(t, LOWORD(r), false);
                // For MNC_EXECUTE, an item with no pop-up to open is chosen as a command;
                // MNC_SELECT stops at the highlight.
                if (HIWORD(r) == MNC_EXECUTE && !OpenBarPopup(t, true) && LOWORD(r) < bar->items.size())
                    Choose(t, bar, LOWORD(r), false);
            } else {
                MessageBeep(MB_OK);
            }
            return;
        }
        SelectBar(t, matches[0], false);
        if (!OpenBarPopup(t, true))
            Choose(t, bar, matches[0], false);
    }
}

// ---- the loop ------------------------------------------------------------------------------------
void DestroyClosed(Tracker& t)
{
    std::vector<HWND> closed;
    // Swapped out first, because DestroyWindow sends messages and their handlers may close further
    // pop-ups into t.closed while this list is being walked.
    closed.swap(t.closed);
    for (HWND w : closed)
        if (IsWindow(w))
            DestroyWindow(w);
}

void Idle(Tracker& t)
{
    // The queue was just found empty, so no input is left waiting for the hidden windows and they
    // can go.
    DestroyClosed(t);
    if (t.notify && IsWindow(t.owner))
        SendMessageW(t.owner, WM_ENTERIDLE, MSGF_MENU,
                     reinterpret_cast<LPARAM>(t.levels.empty() ? nullptr : t.levels.back()->wnd));
    if (!g_popupHook)
        return;
    // Goes by index and tests size and `done` each time round, because the hook may open or close
    // pop-ups or end the menu.
    for (size_t i = 0; i < t.levels.size() && !t.done; ++i) {
        Level& level = *t.levels[i];
        if (!level.hookPending)
            continue;
        // Cleared before the call, so a hook that runs messages and gets back here is not called
        // twice for the same pop-up.
        level.hookPending = false;
        // Called through a copy, so the hook may replace or clear g_popupHook while it runs.
        MenuPopupHook hook = g_popupHook;
        hook(level.wnd, level.menu);
    }
}

void RunLoop(Tracker& t)
{
    // Without an active window at the start, the test at the end of the loop would close the menu
    // after the first dispatched message.
    bool wasActive = GetActiveWindow() != nullptr;
    while (!t.done) {
        if (!IsWindow(t.owner)) {
            Cancel(t);
            break;
        }
        MSG msg;
        // Looks without removing, only to learn whether the queue is empty. Idle has to run before
        // GetMessageW blocks, and may itself end the menu; without the test after it the loop
        // would wait for one more message.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            Idle(t);
            if (t.done)
                break;
        }
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // GetMessageW has taken WM_QUIT out of the queue. It is posted again so that the outer
            // loop sees it too.
            PostQuitMessage(int(msg.wParam));  // for the program's loop
            Cancel(t);
            break;
        }
        UINT m = msg.message;
        if (IsMouseMessage(m)) {
            OnMouse(t, m, msg.pt);
            continue;
        }
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            // Must come first to produce the WM_CHAR or WM_SYSCHAR that OnChar uses for mnemonics;
            // it is queued and picked up on a later round.
            TranslateMessage(&msg);
            OnKeyDown(t, UINT(msg.wParam));
            continue;
        }
        if (m == WM_CHAR || m == WM_SYSCHAR) {
            OnChar(t, wchar_t(msg.wParam));
            continue;
        }
        // Swallowed, so the window with the focus does not get releases for keys it never saw
        // pressed.
        if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_DEADCHAR || m == WM_SYSDEADCHAR)
            continue;
        DispatchMessageW(&msg);
        if (m == WM_PAINT && IsWindow(msg.hwnd) && GetUpdateRect(msg.hwnd, nullptr, FALSE))
            ValidateRect(msg.hwnd, nullptr);  // a window that does not validate must not spin here
        if (wasActive && !GetActiveWindow())
            Cancel(t);  // the user went to another application
    }
}

// Links the tracker in and announces the loop; each call needs a matching Finish. The messages
// sent here may already end the menu or destroy it, so callers test again afterwards.
void Begin(Tracker& t, HMENU first)
{
    t.outer = g_tracker;
    g_tracker = &t;
    if (GetCapture())
        ReleaseCapture();  // the menu takes the mouse
    // Starting from the present position means a first move message without real motion does not
    // arm the menu.
    GetCursorPos(&t.lastPt);
    if (t.notify) {
        SendMessageW(t.owner, WM_ENTERMENULOOP, t.popupMode, 0);
        SendMessageW(t.owner, WM_INITMENU, reinterpret_cast<WPARAM>(first), 0);
    }
}

// Takes everything down in the order owners expect: WM_UNINITMENUPOPUP from CloseLevels, then the
// closing WM_MENUSELECT, then WM_EXITMENULOOP.
void Finish(Tracker& t)
{
    CloseLevels(t, 0);
    DestroyClosed(t);
    if (t.bar && IsWindow(t.barWnd)) {
        if (Menu* bar = Peek(t.bar))
            for (Item& it : bar->items)
                it.state &= ~UINT(MFS_HILITE);
        RedrawBar(t.barWnd);
    }
    if (t.notify && IsWindow(t.owner)) {
        // Flags of 0xFFFF with a null menu are the documented sign that the menu has closed;
        // programs use it to clear their status bar help.
        SendMessageW(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageW(t.owner, WM_EXITMENULOOP, t.popupMode, 0);
    }
    // Restored last, so a handler of the messages above still finds this session current, and
    // TrackPopupMenu called from there without TPM_RECURSE is refused.
    g_tracker = t.outer;
}

// The chosen command reaches the owner, or is returned (TPM_RETURNCMD).
UINT Deliver(Tracker& t)
{
    bool returnCmd = t.popupMode && (t.flags & TPM_RETURNCMD);
    // With TPM_RETURNCMD the result is the command ID, 0 for none. Otherwise it is TRUE even when
    // the menu was dismissed, since tracking itself worked.
    if (!t.chosen)
        return returnCmd ? 0 : TRUE;
    if (returnCmd)
        return t.cmd;
    if (t.notify && IsWindow(t.owner)) {
        Menu* m = Peek(t.cmdMenu);
        // Posted, not sent: the command is handled after the tracking call has returned. System
        // menu commands go out as WM_SYSCOMMAND with the last mouse position.
        if (t.cmdSys || t.sys) {
            PostMessageW(t.owner, WM_SYSCOMMAND, t.cmd, MAKELPARAM(t.lastPt.x, t.lastPt.y));
        } else if (m && (m->style & MNS_NOTIFYBYPOS)) {
            // With MNS_NOTIFYBYPOS the owner gets position and menu handle in place of the ID. If
            // the menu has been destroyed meanwhile, its style is unknown and WM_COMMAND is used.
            PostMessageW(t.owner, WM_MENUCOMMAND, WPARAM(t.cmdIndex), reinterpret_cast<LPARAM>(t.cmdMenu));
        } else {
            PostMessageW(t.owner, WM_COMMAND, MAKEWPARAM(WORD(t.cmd), 0), 0);
        }
    }
    return TRUE;
}

// The items from `m` down to the command `id` (not through disabled pop-ups).
bool FindPath(HMENU h, UINT id, std::vector<std::pair<HMENU, int>>& path, int depth)
{
    Menu* m = Peek(h);
    if (!m || depth > 32)
        return false;
    for (int i = 0; i < int(m->items.size()); ++i) {
        const Item& it = m->items[size_t(i)];
        path.emplace_back(h, i);
        if ((!it.sub && !it.separator() && it.id == id) || (it.sub && FindPath(it.sub, id, path, depth + 1)))
            return true;
        path.pop_back();
    }
    return false;
}

// TrackPopupMenu through the test hook: the messages of a real menu, no window.
void RunHook(Tracker& t)
{
    MenuTrackHook hook = g_trackHook;
    UINT pick = hook(t.root, t.owner);
    std::vector<std::pair<HMENU, int>> path;
    // A pick of 0 means dismissed without a choice, and the hook may also have called EndMenu.
    if (!pick || t.done || !FindPath(t.root, pick, path, 0))
        return;
    std::vector<HMENU> opened;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        // Looked up afresh at each step, since the WM_INITMENUPOPUP handler of the step before may
        // have changed the menus.
        Menu* m = Peek(path[k].first);
        if (!m || size_t(path[k].second) >= m->items.size())
            break;
        const Item& it = m->items[size_t(path[k].second)];
        if (it.disabled())
            break;  // a disabled pop-up does not open
        HMENU sub = it.sub;
        if (t.notify)
            SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(path[k].second, t.sys));
        opened.push_back(sub);
    }
    // Holds only if each pop-up on the way was opened: a path of three entries needs two.
    // Otherwise the command could not be reached and nothing is chosen.
    if (opened.size() + 1 == path.size()) {
        Menu* m = Peek(path.back().first);
        int index = path.back().second;
        // The handlers may have rebuilt the menu since FindPath ran, so the item at that position
        // must still carry the picked ID.
        if (m && size_t(index) < m->items.size() && m->items[size_t(index)].id == pick) {
            NotifySelect(t, m, index, t.sys, true);
            Choose(t, m, index, t.sys);
        }
    }
    // Innermost first, as CloseLevels does for real pop-ups.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        if (t.notify)
            SendMessageW(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(*it), MAKELPARAM(0, t.sys ? MF_SYSMENU : 0));
}

// Shared by TrackPopupMenu, TrackPopupMenuEx and the system menu; returns only when the menu is
// closed. From Begin on, Finish runs whether or not a pop-up could be shown, so the enter and exit
// messages stay paired.
UINT TrackPopup(HMENU h, UINT flags, int x, int y, HWND owner, const RECT* exclude, bool sys, bool keyboard)
{
    Menu* m = Lookup(h);
    if (!m)
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (g_tracker && !(flags & TPM_RECURSE)) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    // The loop is ours: Qt events that come while the menu works (showing and
    // hiding pop-ups) queue their input for it instead of dispatching it past it.
    platform::core::PollGuard menuLoop;
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    t.notify = !(flags & TPM_NONOTIFY);
    // Read before Begin, whose messages may destroy the menu; `m` is not used after that.
    t.sys = sys || m->system;
    t.root = h;
    t.exclude = exclude;
    Begin(t, h);
    if (t.notify && Peek(h))
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h), MAKELPARAM(0, t.sys));
    if (g_trackHook) {
        RunHook(t);
    } else if (!t.done && ShowPopup(t, h, t.sys, Where::Root, POINT{x, y}, RECT{}, RECT{})) {
        // A system menu opened from the keyboard starts with its first item selected; opened by
        // mouse it starts with none.
        if (keyboard)
            SelectEdge(t, 0, true);
        RunLoop(t);
    }
    Finish(t);
    // After Finish, so the owner has seen the menu loop end before a command is posted.
    return Deliver(t);
}

// Grays the commands that make no sense in the window's present state. For a maximized window
// Restore is enabled and is the default item, while Move, Size and Maximize are grayed.
void UpdateSystemMenu(HWND hwnd, HMENU sys)
{
    DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    bool max = IsZoomed(hwnd), min = IsIconic(hwnd);
    auto enable = [&](UINT id, bool on) { EnableMenuItem(sys, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(SC_RESTORE, max || min);
    enable(SC_MOVE, !max);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !max && !min);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !min);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !max);
    SetMenuDefaultItem(sys, max ? SC_RESTORE : SC_CLOSE, FALSE);
}

// Returns true when the menu was tracked, whether or not a command was chosen; false means the
// window has no system menu.
bool TrackSystemMenu(HWND hwnd, bool keyboard)
{
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU))
        return false;
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys)
        return false;
    UpdateSystemMenu(hwnd, sys);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT c{0, 0};
    ClientToScreen(hwnd, &c);
    RECT bar;
    // The menu opens just under the caption: at the top of the menu bar if there is one, otherwise
    // at the top of the client area.
    int y = BarRectOnScreen(hwnd, &bar) ? int(bar.top) : int(c.y);
    // Frame width without the sunken client edge, so the menu lines up with the inside of the
    // frame. A window at x = 100 with its client area at 110 and WS_EX_CLIENTEDGE gives 110 - 100
    // - 2 = 8.
    int frame = std::max<int>(0, int(c.x - wr.left) - ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? 2 : 0));
    TrackPopup(sys, TPM_LEFTALIGN | TPM_TOPALIGN, int(wr.left) + frame, y, hwnd, nullptr, true, keyboard);
    return true;
}

// ---- the pop-up window procedure ----------------------------------------------------------------------
PopupData* DataOf(HWND hwnd)
{
    // Null before WM_NCCREATE and after WM_NCDESTROY, both times when messages can still arrive;
    // callers test for it.
    return reinterpret_cast<PopupData*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* src = cs ? static_cast<PopupData*>(cs->lpCreateParams) : nullptr;
        // The window owns this copy until WM_NCDESTROY. Slot 0 exists because RegisterMenuClass
        // reserves cbWndExtra for one pointer.
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new PopupData(src ? *src : PopupData{})));
        break;
    }
    case WM_NCDESTROY:
        delete DataOf(hwnd);
        // Cleared so that a later message finds null and not the freed block.
        SetWindowLongPtrW(hwnd, 0, 0);
        break;
    case WM_NCCALCSIZE: {
        // With a nonzero wParam, lParam points to NCCALCSIZE_PARAMS, otherwise to a plain RECT.
        // Either way the border is taken off all four sides, matching the 2 * PopupBorder() added
        // to the size in ShowPopup and ResizePopup.
        RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (rc)
            InflateRect(rc, -PopupBorder(), -PopupBorder());
        return 0;
    }
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(hwnd);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        // Steps inside the raised edge and draws one more line in the menu's background, so the
        // border blends into the items.
        InflateRect(&r, -2, -2);
        PopupData* d = DataOf(hwnd);
        Menu* m = d ? Peek(d->menu) : nullptr;
        HBRUSH back = m && m->back ? m->back : GetSysColorBrush(COLOR_MENU);
        FrameRect(dc, &r, back);
        ReleaseDC(hwnd, dc);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased; drawing is left to WM_PAINT, which avoids flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PopupData* d = DataOf(hwnd);
        if (Menu* m = d ? Peek(d->menu) : nullptr) {
            // The menu was changed while open: lay it out again and fit the window to it before
            // painting. The layout may call the owner, hence the new lookup.
            if (!m->layoutValid) {
                LayoutPopup(m, d->owner);
                if ((m = Peek(d->menu)))
                    ResizePopup(hwnd, m);
            }
            if (m)
                PaintPopup(dc, m, d->owner);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        // Together with WS_EX_NOACTIVATE this keeps a click on the menu from taking activation
        // away from the owner.
        return MA_NOACTIVATE;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    case MN_GETHMENU: {
        PopupData* d = DataOf(hwnd);
        return reinterpret_cast<LRESULT>(d ? d->menu : nullptr);
    }
    case WM_CANCELMODE:
        EndMenu();
        return 0;
    default:
        // Mouse input dispatched past the menu loop (by a loop that is not ours)
        // still reaches the menu.
        if (IsMouseMessage(msg) && g_tracker) {
            DWORD pos = GetMessagePos();
            // The position is split with sign, since monitors left of or above the primary one
            // have negative coordinates.
            OnMouse(*g_tracker, msg, POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)});
            return 0;
        }
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

// ---- menu bars ---------------------------------------------------------------------------------------
bool BarRectOnScreen(HWND hwnd, RECT* rc)
{
    Menu* m = Peek(GetMenu(hwnd));
    if (!m)
        return false;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT c{0, 0};
    ClientToScreen(hwnd, &c);
    DWORD ex = DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE));
    int edge = (ex & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (ex & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0;
    int left = int(c.x) - edge;
    // The bar is worked out from the client area, assuming equal frames left and right. A window
    // from 100 to 500 whose client area starts at 108, with no edge, has left = 108, frame = 8 and
    // right = 492, so the bar is 384 wide.
    int frame = left - int(wr.left);
    int right = int(wr.right) - frame;
    int bottom = int(c.y) - edge;
    int height = LayoutBar(m, hwnd, right - left);
    *rc = RECT{left, bottom - height, right, bottom};
    return true;
}

void RedrawBar(HWND hwnd)
{
    RECT bar, wr;
    if (!BarRectOnScreen(hwnd, &bar) || !GetWindowRect(hwnd, &wr))
        return;
    // GetWindowDC has its origin at the window's top-left corner, so the screen rectangle is
    // shifted there.
    OffsetRect(&bar, -wr.left, -wr.top);
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    PaintMenuBar(hwnd, dc, bar);
    ReleaseDC(hwnd, dc);
}

} // namespace platform::ui::menu

namespace platform::ui {

using namespace menu;

// Registers the pop-up class on first use and returns true only for that class name. A failed
// registration is tried again on the next call.
bool RegisterMenuClass(LPCWSTR name)
{
    // A class name may be an atom instead of a string, which must not be handed to wcscmp.
    if (!name || IS_INTRESOURCE(name) || wcscmp(name, kPopupClass) != 0)
        return false;
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        // CS_DBLCLKS turns a quick second press into a double-click message; OnMouse counts those
        // as presses too.
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = PopupProc;
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kPopupClass;
        registered = RegisterClassW(&wc) != 0;
    }
    return registered;
}

void SetMenuTrackHook(MenuTrackHook hook)
{
    g_trackHook = std::move(hook);
}

void SetMenuPopupHook(MenuPopupHook hook)
{
    g_popupHook = std::move(hook);
}

HWND MenuPopupWindow(HMENU h)
{
    Menu* m = Peek(h);
    return m && IsWindow(m->popupWindow) ? m->popupWindow : nullptr;
}

HMENU TrackingMenu()
{
    // Menu bar sessions are skipped: the result is the root of the innermost TrackPopupMenu menu.
    for (Tracker* t = g_tracker; t; t = t->outer)
        if (t->popupMode)
            return t->root;
    return nullptr;
}

HWND TrackingOwner()
{
    return g_tracker ? g_tracker->owner : nullptr;
}

int MenuBarHeight(HWND hwnd, int barWidth)
{
    Menu* m = Peek(GetMenu(hwnd));
    // The height depends on the width, which is held at 0 or more for very narrow windows.
    return m ? LayoutBar(m, hwnd, std::max(0, barWidth)) : 0;
}

void PaintMenuBar(HWND hwnd, HDC hdc, const RECT& bar)
{
    if (Menu* m = Peek(GetMenu(hwnd)))
        PaintBar(hdc, m, hwnd, bar);
}

// Handles SC_MOUSEMENU and SC_KEYMENU. True means the command is dealt with; false leaves it to
// the caller.
bool MenuBarSysCommand(HWND hwnd, WPARAM sysCommand, LPARAM lParam)
{
    // The low four bits are not part of the command: for SC_MOUSEMENU they carry the hit-test code
    // compared with HTSYSMENU below.
    UINT cmd = UINT(sysCommand & 0xFFF0);
    if ((cmd != SC_MOUSEMENU && cmd != SC_KEYMENU) || !IsWindow(hwnd))
        return false;
    if (g_tracker)
        return true;  // a menu is open already
    if (cmd == SC_MOUSEMENU && (sysCommand & 0xF) == HTSYSMENU)
        return TrackSystemMenu(hwnd, false);
    if (cmd == SC_KEYMENU && lParam == L' ')
        return TrackSystemMenu(hwnd, true);
    HMENU barMenu = GetMenu(hwnd);
    Menu* bar = Peek(barMenu);
    if (!bar || bar->items.empty()) {
        if (cmd == SC_KEYMENU && lParam)
            MessageBeep(MB_OK);
        // Without a bar, Alt with a letter beeps and counts as handled, while Alt or F10 alone
        // (lParam 0) is reported as not handled.
        return cmd == SC_KEYMENU && lParam;
    }
    platform::core::PollGuard menuLoop;
    Tracker t;
    t.owner = hwnd;
    t.popupMode = false;
    t.barWnd = hwnd;
    t.bar = barMenu;
    Begin(t, barMenu);
    if (cmd == SC_MOUSEMENU) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int item = BarItemAt(t, pt);
        t.lastPt = pt;
        t.armed = true;  // the press that opened the bar may choose on release
        if (item >= 0) {
            SelectBar(t, item, true);
            OpenBarPopup(t, false);
        } else {
            // The press hit the bar but no item. The session still runs through Finish so that the
            // loop messages stay paired.
            Cancel(t);
        }
    } else if (lParam == 0) {
        // Alt or F10 alone highlights the first real item and opens nothing; arrow keys and
        // mnemonics take over in the loop.
        for (int i = 0; i < int(bar->items.size()); ++i)
            if (!bar->items[size_t(i)].separator()) {
                SelectBar(t, i, false);
                break;
            }
    } else {
        OnChar(t, wchar_t(lParam));
        // Nothing on the bar matched the letter and the owner selected nothing, so the menu does
        // not stay open.
        if (t.barSel < 0)
            Cancel(t);
    }
    if (!t.done)
        RunLoop(t);
    Finish(t);
    Deliver(t);
    return true;
}

} // namespace platform::ui

using namespace platform::ui::menu;

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    return BOOL(TrackPopup(hMenu, uFlags, x, y, hWnd, nullptr, false, false));
}

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm)
{
    // The structure is only read when its stated size covers it; otherwise the menu is placed
    // without an excluded area.
    const RECT* exclude = lptpm && lptpm->cbSize >= sizeof(TPMPARAMS) ? &lptpm->rcExclude : nullptr;
    return BOOL(TrackPopup(hMenu, uFlags, x, y, hWnd, exclude, false, false));
}

// Ends the innermost session only and returns before the menu has closed; the loop notices `done`
// and cleans up. FALSE when no menu is open.
BOOL EndMenu()
{
    if (!g_tracker)
        return FALSE;
    g_tracker->done = true;
    PostMessageW(g_tracker->owner, WM_NULL, 0, 0);  // wakes the loop
    return TRUE;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem)
{
    Menu* m = Lookup(hMenu);
    if (!m || !lprcItem || uItem >= m->items.size())
        return FALSE;
    // An open pop-up takes precedence; otherwise the menu must be the bar of hWnd. A menu that is
    // not on screen has no rectangle, so the result is FALSE.
    if (IsWindow(m->popupWindow)) {
        *lprcItem = ItemOnScreen(m->popupWindow, m->items[uItem].rect);
        return TRUE;
    }
    RECT bar;
    if (hWnd && GetMenu(hWnd) == hMenu && BarRectOnScreen(hWnd, &bar)) {
        *lprcItem = m->items[uItem].rect;
        OffsetRect(lprcItem, bar.left, bar.top);
        return TRUE;
    }
    return FALSE;
}

int MenuItemFromPoint(HWND hWnd, HMENU hMenu, POINT ptScreen)
{
    Menu* m = Lookup(hMenu);
    if (!m)
        return -1;
    // Pop-up items are searched in the window's client coordinates, bar items relative to the
    // bar's corner, matching how each kind of rectangle is stored.
    if (IsWindow(m->popupWindow)) {
        POINT p = ptScreen;
        ScreenToClient(m->popupWindow, &p);
        return ItemAt(m, p);
    }
    RECT bar;
    if (hWnd && GetMenu(hWnd) == hMenu && BarRectOnScreen(hWnd, &bar) && Inside(bar, ptScreen))
        return ItemAt(m, POINT{ptScreen.x - bar.left, ptScreen.y - bar.top});
    return -1;
}
