// Window classes, the HWND table, creation and destruction, state and relations.
#include "application.h"
#include "core_state.h"
#include "widget.h"
#include "winerror.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <memory>
#include <mutex>

namespace platform::core {

namespace {

// ---- HWND table ------------------------------------------------------------------
// Handle value = 0x10000 + slot * 4, generation in the upper 32 bits: never 0, 1,
// 0xffff or a negative pseudo handle, and a reused slot gets a new generation.
struct Slot {
    // Null while the slot is free. The slot itself stays in the table and waits in g_freeSlots for
    // its next window.
    Window* window = nullptr;
    // Starting at 1 keeps the upper half of every issued handle non-zero, so a small integer or a
    // pseudo handle with generation 0 never matches a slot.
    uint32_t gen = 1;
};
// The tables are never destroyed: a window kept for the whole run (a hidden helper)
// stays a live window to the end, and one destroyed from a static destructor still
// finds them. What the process holds at its end the system reclaims, as on Windows.
template <class T>
union Lasting {
    // A union does not destroy its members by itself, so the empty destructor below leaves the
    // vector untouched at exit. The constexpr constructor lets the tables be initialized at
    // compile time, before any static constructor could create a window.
    T value;
    constexpr Lasting() : value() {}
    ~Lasting() {}
};
// Guards the slot and free-slot vectors, not g_topLevels. It is not recursive: code that holds it
// must not call PeekHandle, AllocHandle or FreeHandle.
std::mutex g_tableMutex;
constinit Lasting<std::vector<Slot>> g_slotTable;
constinit Lasting<std::vector<uint32_t>> g_freeSlotTable;
constinit Lasting<std::vector<Window*>> g_topLevelTable;
// The references let the rest of the code use the tables as plain vectors.
constinit std::vector<Slot>& g_slots = g_slotTable.value;
constinit std::vector<uint32_t>& g_freeSlots = g_freeSlotTable.value;
constinit std::vector<Window*>& g_topLevels = g_topLevelTable.value;  // creation order

// Slot 3 with generation 2 gives a low half of 0x10000 + 12 = 0x1000C and the handle
// 0x000000020001000C. DecodeHandle must stay the exact inverse of this.
HWND MakeHandle(uint32_t slot, uint32_t gen)
{
    return reinterpret_cast<HWND>((uintptr_t(gen) << 32) | (0x10000u + uintptr_t(slot) * 4u));
}

// Checks only the form of the value, not the table: the caller still has to compare the slot with
// the table size and the generation with the slot's. 0x000000020001000C decodes to slot 3,
// generation 2. A low half of 0x1000E is refused, because 14 is not a multiple of 4.
bool DecodeHandle(HWND h, uint32_t& slot, uint32_t& gen)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    uintptr_t low = v & 0xffffffffu;
    // The range test comes first because the subtraction is unsigned and would wrap for smaller
    // values.
    if (low < 0x10000u || (low - 0x10000u) % 4u)
        return false;
    slot = uint32_t((low - 0x10000u) / 4u);
    gen = uint32_t(v >> 32);
    return true;
}

HWND AllocHandle(Window* w)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    uint32_t slot;
    // The slot freed last is reused first. Its generation was already raised by FreeHandle, so
    // nothing but the window pointer has to be set.
    if (!g_freeSlots.empty()) {
        slot = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        slot = uint32_t(g_slots.size());
        g_slots.push_back({});
    }
    g_slots[slot].window = w;
    return MakeHandle(slot, g_slots[slot].gen);
}

void FreeHandle(HWND h)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    uint32_t slot, gen;
    // A stale handle is ignored. Without the generation test a second call could clear the slot's
    // next window and put the slot on the free list twice.
    if (!DecodeHandle(h, slot, gen) || slot >= g_slots.size() || g_slots[slot].gen != gen)
        return;
    g_slots[slot].window = nullptr;
    // From here on each copy of the old handle fails in PeekHandle, even after the slot has a new
    // window.
    g_slots[slot].gen++;
    g_freeSlots.push_back(slot);
}

// ---- classes ---------------------------------------------------------------------
// The table owns the records: what is still registered goes with it at exit.
std::map<std::wstring, std::unique_ptr<WndClass>>& Classes()
{
    // Keyed by the lower-case name. The records are held by pointer, so the WndClass* stored in
    // windows stays valid while other classes come and go.
    static std::map<std::wstring, std::unique_ptr<WndClass>> classes;
    return classes;
}
// Counts up with each registration; the atom of an unregistered class is not given out again.
ATOM g_nextAtom = 0xC000;

// Gives the case-insensitive key for class and property names. A null pointer gives an empty key.
std::wstring LowerKey(LPCWSTR s)
{
    std::wstring k;
    for (; s && *s; ++s)
        k.push_back(wchar_t(std::towlower(*s)));
    return k;
}

WndClass* FindClass(LPCWSTR name)
{
    auto& classes = Classes();
    // A name may also be an atom passed as a pointer, which must not be read as a string. A null
    // name takes this branch too, as atom 0, and finds nothing because atoms start at 0xC000.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = ATOM(reinterpret_cast<uintptr_t>(name));
        for (auto& [k, c] : classes)
            if (c->atom == atom)
                return c.get();
        return nullptr;
    }
    auto it = classes.find(LowerKey(name));
    return it == classes.end() ? nullptr : it->second.get();
}

std::atomic<Qt::HANDLE> g_uiThread{nullptr};
// GetCurrentThreadId of the UI thread, the thread of every window (recorded when
// the first window is made there).
std::atomic<DWORD> g_uiThreadId{0};
CreateHook g_createHook = nullptr;
SystemClassLoader g_classLoader = nullptr;

// The layer's own classes are registered on first use; a registrar that asks
// whether its class exists must not come back here.
WndClass* FindOrLoadClass(LPCWSTR name)
{
    static thread_local bool loading = false;
    WndClass* c = FindClass(name);
    // The loader works by name, so an unknown atom is simply not found. While the loader runs, a
    // nested call for a missing class returns null instead of starting the loader again.
    if (!c && !loading && g_classLoader && name && !IS_INTRESOURCE(name)) {
        loading = true;
        bool ok = g_classLoader(name);
        loading = false;
        // The loader only reports success; the record itself is fetched with a second lookup.
        if (ok)
            c = FindClass(name);
    }
    return c;
}

// Derives the Qt window flags from the extended style, so it has to run again whenever exStyle
// changes or a window becomes top-level. Child windows are left alone.
void SetWindowStyleFlags(Window* w)
{
    if (!w->widget || !w->isTopLevel())
        return;
    Qt::WindowFlags f = Qt::Window | Qt::FramelessWindowHint;
    if (w->exStyle & WS_EX_TOOLWINDOW)
        f |= Qt::Tool;
    if (w->exStyle & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    if (w->exStyle & WS_EX_NOACTIVATE)
        f |= Qt::WindowDoesNotAcceptFocus;
    f |= LayeredWindowFlags(w);
    if (w->widget->windowFlags() != f) {
        // Qt hides a widget when its window flags are set, so visibility is read beforehand and
        // restored afterwards. The comparison above spares a window whose flags stay the same this
        // hide and show.
        bool vis = w->widget->isVisible();
        w->widget->setWindowFlags(f);
        if (vis)
            w->widget->show();
    }
    w->widget->setAttribute(Qt::WA_ShowWithoutActivating, (w->exStyle & WS_EX_NOACTIVATE) != 0);
    if (w->shaped || w->alphaShaped || w->alpha == 0)
        ApplyWindowShape(w);  // WS_EX_LAYERED may have come or gone
}

} // namespace

// ---- table access -------------------------------------------------------------------
Window* PeekHandle(HWND h)
{
    // The quiet lookup: it sets no last error, for callers to whom a missing window is a normal
    // answer. The lock covers the lookup only. The returned pointer is good until the window is
    // destroyed, so after sending a message check the handle again rather than the pointer.
    uint32_t slot, gen;
    if (!h || !DecodeHandle(h, slot, gen))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (slot >= g_slots.size() || g_slots[slot].gen != gen)
        return nullptr;
    return g_slots[slot].window;
}

// PeekHandle plus the last error. A null handle returns null but leaves the last error as it was;
// CheckWindow differs in setting it for null as well.
Window* FromHandle(HWND h)
{
    Window* w = PeekHandle(h);
    // Every call that takes a window handle fails this way on a destroyed or foreign one.
    if (!w && h)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

bool CheckWindow(HWND h)
{
    if (PeekHandle(h))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

bool HandleAlive(HWND h)
{
    return PeekHandle(h) != nullptr;
}

// Tells a destroyed window from a value that never was a handle. With the slot at generation 3,
// handles of generation 1 and 2 are gone, while 3 (current or next to be issued) and 4 (not issued
// yet) give false.
bool WindowGone(HWND h)
{
    uint32_t slot, gen;
    if (!h || !DecodeHandle(h, slot, gen))
        return false;
    std::lock_guard<std::mutex> lock(g_tableMutex);
    // A freed slot's generation moves on: an older one was a window there.
    return slot < g_slots.size() && gen >= 1 && gen < g_slots[slot].gen;
}

// Returns a copy, so a caller can create or destroy windows while walking the list. The pointers
// in it are not kept alive by that.
std::vector<Window*> TopLevelWindows()
{
    return g_topLevels;
}

void EnsureUiThreadKnown()
{
    if (!g_uiThread.load() && QCoreApplication::instance())
        g_uiThread = QCoreApplication::instance()->thread()->currentThreadId();
    // GetCurrentThreadId answers for the calling thread, so the id may be stored only when that is
    // the UI thread. Until then UiThreadId gives 0 to a worker.
    if (!g_uiThreadId.load() && IsUiThread())
        g_uiThreadId = GetCurrentThreadId();
}

DWORD UiThreadId()
{
    EnsureUiThreadKnown();
    return g_uiThreadId.load();
}

// False as long as there is no application object, which makes CreateWindowExW fail before
// EnsureApplication has run.
bool IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void SetCreateHook(CreateHook hook)
{
    g_createHook = hook;
}

void SetSystemClassLoader(SystemClassLoader loader)
{
    g_classLoader = loader;
}

namespace {
const MenuBarHooks* g_menuBarHooks = nullptr;
}

// Keeps the pointer, not a copy: the hooks must live as long as they are set. Null turns them off,
// and DestroyWindow tests for that.
void SetMenuBarHooks(const MenuBarHooks* hooks)
{
    g_menuBarHooks = hooks;
}

const MenuBarHooks* GetMenuBarHooks()
{
    return g_menuBarHooks;
}

HINSTANCE ModuleHandle()
{
    return reinterpret_cast<HINSTANCE>(uintptr_t(0x400000));
}

void EnsureApplication(int& argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    // Qt goes on using argc by reference for the life of the application, so it gets a static copy
    // rather than the caller's variable.
    static int s_argc = argc;
    // No Qt::AA_ShareOpenGLContexts here: it starts OpenGL (Mesa, LLVM) with the
    // application. The browser engine module starts the shared context when a page is
    // first shown (see docs/ARCHITECTURE.md).
    new Application(s_argc, argv);
}

// Goes by the WS_VISIBLE style of the window and all its parents, not by Qt's visibility. Null
// gives true, because the loop has nothing to refuse; callers test for null first.
bool IsVisibleTree(Window* w)
{
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

LRESULT CallProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!w || !w->proc)
        return 0;
    // The guard spans the whole call to the window procedure. The procedure may destroy the
    // window, so w must not be used here after the call.
    DispatchGuard guard;
    return w->proc(w->hwnd, msg, wParam, lParam);
}

} // namespace platform::core

using namespace platform::core;

// ---- classes ----------------------------------------------------------------------------
ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Uses FindClass and not FindOrLoadClass, so registering a name never starts the class loader.
    // Names that differ only in case count as the same class.
    if (!IS_INTRESOURCE(wc->lpszClassName) && FindClass(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto owned = std::make_unique<WndClass>();
    WndClass* c = owned.get();
    c->name = IS_INTRESOURCE(wc->lpszClassName) ? std::wstring() : std::wstring(wc->lpszClassName);
    c->key = LowerKey(c->name.c_str());
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cbClsExtra = wc->cbClsExtra;
    c->cbWndExtra = wc->cbWndExtra;
    c->hInstance = wc->hInstance;
    c->hIcon = wc->hIcon;
    c->hIconSm = wc->hIconSm;
    c->hCursor = wc->hCursor;
    c->hbrBackground = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
        c->menuName = wc->lpszMenuName;
    // Extra bytes are kept in 8-byte cells, rounded up: 12 bytes give (12 + 7) / 8 = 2 cells, 0
    // bytes give none, and a negative count is taken as 0.
    c->clsExtra.assign(size_t(std::max(0, wc->cbClsExtra) + 7) / 8, 0);
    c->atom = g_nextAtom++;
    // Only the ownership moves, not the record, so c stays valid for the return below.
    Classes()[c->key] = std::move(owned);
    return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Fields that WNDCLASSW does not have, such as the small icon, stay zero. The name and
    // procedure are checked by RegisterClassExW.
    WNDCLASSEXW ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    // Looks up without the loader, as there is no point in loading a class just to remove it. The
    // instance is ignored because all classes share one table.
    WndClass* c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    // Windows refuses while windows of the class exist; keep the record alive then.
    std::lock_guard<std::mutex> lock(g_tableMutex);
    for (auto& s : g_slots)
        if (s.window && s.window->cls == c)
            return FALSE;
    // This destroys the record. Windows hold a raw pointer to their class, which is why the scan
    // above must find none first.
    Classes().erase(c->key);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc)
{
    WndClass* c = FindOrLoadClass(className);  // the layer's own classes exist before their first window
    if (!c || !wc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->cbClsExtra;
    wc->cbWndExtra = c->cbWndExtra;
    wc->hInstance = c->hInstance;
    wc->hIcon = c->hIcon;
    wc->hIconSm = c->hIconSm;
    wc->hCursor = c->hCursor;
    wc->hbrBackground = c->hbrBackground;
    wc->lpszMenuName = nullptr;
    // Points into the class record, so the string is good only until the class is unregistered.
    wc->lpszClassName = c->name.c_str();
    return c->atom;
}

BOOL GetClassInfoW(HINSTANCE hInst, LPCWSTR className, WNDCLASSW* wc)
{
    // Filled through the Ex call, which also loads the layer's own classes. The class name points
    // into the class record and not into this local, so it outlives the function.
    WNDCLASSEXW ex{};
    if (!GetClassInfoExW(hInst, className, &ex) || !wc)
        return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = ex.lpszClassName;
    return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR name, int maxCount)
{
    Window* w = FromHandle(hWnd);
    if (!w || !name || maxCount <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Room is kept for the terminator: with maxCount 4 the name "Button" is cut to "But" and the
    // result is 3.
    int n = std::min<int>(int(w->cls->name.size()), maxCount - 1);
    wmemcpy(name, w->cls->name.c_str(), size_t(n));
    name[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtrW(HWND hWnd, int index)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return 0;
    WndClass* c = w->cls;
    switch (index) {
    case GCLP_HBRBACKGROUND: return ULONG_PTR(c->hbrBackground);
    case GCLP_HCURSOR: return ULONG_PTR(c->hCursor);
    case GCLP_HICON: return ULONG_PTR(c->hIcon);
    case GCLP_HICONSM: return ULONG_PTR(c->hIconSm);
    case GCLP_WNDPROC: return ULONG_PTR(c->proc);
    case GCL_STYLE: return c->style;
    case GCL_CBWNDEXTRA: return ULONG_PTR(c->cbWndExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(c->cbClsExtra);
    case GCLP_HMODULE: return ULONG_PTR(c->hInstance);
    case GCW_ATOM: return c->atom;
    default:
        // A non-negative index is a byte offset into the class's extra data, so offset 8 reads
        // cell 1. Unknown negative indexes and offsets past the end give 0.
        if (index >= 0 && size_t(index) / sizeof(LONG_PTR) < c->clsExtra.size())
            return ULONG_PTR(c->clsExtra[size_t(index) / sizeof(LONG_PTR)]);
        return 0;
    }
}

ULONG_PTR SetClassLongPtrW(HWND hWnd, int index, LONG_PTR value)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return 0;
    // The record is shared, so a change reaches every window of the class and not just hWnd.
    WndClass* c = w->cls;
    ULONG_PTR old = GetClassLongPtrW(hWnd, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: c->hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c->hIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c->hIconSm = reinterpret_cast<HICON>(value); break;
    // Windows copy the procedure when they are created, so this affects windows made later;
    // existing ones keep theirs.
    case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = UINT(value); break;
    // Indexes that can be read but not set, such as GCW_ATOM, are negative and end here without
    // any change. The old value is still returned.
    default:
        if (index >= 0 && size_t(index) / sizeof(LONG_PTR) < c->clsExtra.size())
            c->clsExtra[size_t(index) / sizeof(LONG_PTR)] = value;
        break;
    }
    return old;
}

// ---- creation ------------------------------------------------------------------------------
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentHwnd, HMENU menuOrId, HINSTANCE hInst, LPVOID param)
{
    if (!IsUiThread()) {
        // Windows belong to the UI thread here; workers post to them instead.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    EnsureUiThreadKnown();
    WndClass* cls = FindOrLoadClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    HWND owner = nullptr;
    // HWND_MESSAGE counts as no parent: the window becomes an unowned top-level window, or the
    // call fails if WS_CHILD is set.
    if (parentHwnd && parentHwnd != HWND_MESSAGE) {
        Window* pw = FromHandle(parentHwnd);
        if (!pw) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (style & WS_CHILD)
            parent = pw;
        else {
            // The owner of a top-level window is always a top-level window.
            while (pw->parent)
                pw = pw->parent;
            owner = pw->hwnd;
        }
    } else if (style & WS_CHILD) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    // Held by raw pointer from here until DestroyWindow deletes it. The procedure is copied from
    // the class, so replacing it later affects this window alone.
    auto* w = new Window;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;  // shown at the end, after WM_CREATE
    w->exStyle = exStyle;
    if (!(style & WS_CHILD) && !(style & WS_POPUP))
        w->style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows always have a caption
    // One argument with two meanings, as in Win32: the control id of a child, or the menu handle
    // of a top-level window.
    w->id = reinterpret_cast<LONG_PTR>(menuOrId);
    w->hInstance = hInst;
    w->parent = parent;
    w->owner = owner;
    w->extra.assign(size_t(std::max(0, cls->cbWndExtra) + 7) / 8, 0);

    // CW_USEDEFAULT only means something for overlapped windows.
    QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                   : QRect(0, 0, 1920, 1080);
    // A default x also replaces y, and a default width also replaces the height. On a 1920 x 1080
    // screen area starting at 0,0 a window without a parent gets position 240,135 and size 1440 x
    // 810. A child gets 0.
    if (x == int(CW_USEDEFAULT)) {
        x = parent ? 0 : avail.x() + avail.width() / 8;
        y = parent ? 0 : avail.y() + avail.height() / 8;
    }
    if (width == int(CW_USEDEFAULT)) {
        width = parent ? 0 : avail.width() * 3 / 4;
        height = parent ? 0 : avail.height() * 3 / 4;
    }
    w->rect = QRect(x, y, std::max(0, width), std::max(0, height));
    // The handle must exist before the first message is sent, because the window procedure
    // receives it and calls back with it.
    w->hwnd = AllocHandle(w);

    // A new child goes to the bottom of its siblings, as on Windows: the z-order
    // (and so the dialog tab order) follows the order of creation.
    if (parent)
        parent->children.push_back(w);
    else
        g_topLevels.push_back(w);

    QWidget* parentWidget = nullptr;
    Qt::WindowFlags flags;
    if (parent) {
        parentWidget = parent->widget;
    } else {
        // The owner's widget becomes the Qt parent, which ties the two windows together in the
        // window system. Without an owner the lookup gives null and the widget stands alone.
        Window* ow = PeekHandle(owner);
        parentWidget = ow ? static_cast<QWidget*>(ow->widget) : nullptr;
        flags = Qt::Window | Qt::FramelessWindowHint;
    }
    CreateWidget(w, parentWidget, flags);
    // Qt puts a new child on top of its siblings. Lowering it matches its place at the end of the
    // children list, whose front is the topmost window.
    if (parent)
        w->widget->lowerWindow();
    SetWindowStyleFlags(w);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInst;
    cs.hMenu = menuOrId;
    cs.hwndParent = parentHwnd;
    // Position and size are the resolved ones, with defaults and negative sizes already replaced.
    // The style below is the caller's, so WS_VISIBLE shows up there although w->style does not
    // have it yet.
    cs.cy = w->rect.height();
    cs.cx = w->rect.width();
    cs.y = w->rect.y();
    cs.x = w->rect.x();
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Called before the creation messages below, so the hook can still change the window ahead of
    // WM_NCCREATE.
    if (g_createHook)
        g_createHook(w->hwnd, &cs);

    // WM_GETMINMAXINFO for resizable top-level windows, then WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE.
    if (!parent && (style & (WS_THICKFRAME | WS_CAPTION))) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = {LONG(avail.width()), LONG(avail.height())};
        mmi.ptMaxPosition = {LONG(avail.x()), LONG(avail.y())};
        mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    // Any message from here on may destroy the window and delete w. The saved handle can still be
    // tested then, and its generation keeps a new window in the same slot from passing for this
    // one.
    HWND self = w->hwnd;
    if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (HandleAlive(self))
            DestroyWindow(self);
        // Set after DestroyWindow, whose handlers may change the last error themselves.
        SetLastError(ERROR_CANCELLED);
        return nullptr;
    }
    if (!HandleAlive(self))
        return nullptr;
    // Works out the client area before WM_CREATE, so a handler that lays out its children finds
    // the real size.
    RecalcNonClient(w, true);
    ApplyWidgetGeometry(w);
    // Unlike WM_NCCREATE, where 0 cancels, WM_CREATE cancels with -1.
    if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (HandleAlive(self))
            DestroyWindow(self);
        SetLastError(ERROR_CANCELLED);
        return nullptr;
    }
    if (!HandleAlive(self))
        return nullptr;
    w->created = true;
    // Windows sends the first WM_SIZE and WM_MOVE after WM_CREATE.
    Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.width(), w->client.height()));
    // WM_MOVE reports the corner of the client area: a window at 100,50 whose client area starts
    // at 8,30 inside it sends 108,80.
    Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.x() + w->client.x(), w->rect.y() + w->client.y()));
    if (!HandleAlive(self))
        return nullptr;
    if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
        // Tells the parent and then each further ancestor, up to and including the first one that
        // is not a child itself. A window with WS_EX_NOPARENTNOTIFY ends the climb without being
        // told.
        for (Window* p = parent; p && !(p->exStyle & WS_EX_NOPARENTNOTIFY) ; p = p->parent) {
            Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, LOWORD(w->id)), reinterpret_cast<LPARAM>(self));
            if (!HandleAlive(self))
                return nullptr;
            if (!(p->style & WS_CHILD))
                break;
        }
    }
    // Tests the caller's style, as WS_VISIBLE was taken out of w->style above. Maximized wins if
    // both states are asked for.
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            ShowWindow(self, SW_SHOWMAXIMIZED);
        else if (style & WS_MINIMIZE)
            ShowWindow(self, SW_SHOWMINIMIZED);
        else
            ShowWindow(self, SW_SHOW);
    }
    // Showing sends messages as well, so the window may be gone even now.
    return HandleAlive(self) ? self : nullptr;
}

namespace {

void DestroyTree(Window* w, std::vector<Window*>& order)
{
    // WM_DESTROY parent first, then children; WM_NCDESTROY children first.
    w->destroying = true;
    // For a parent P with children A and B, where A has a child A1, WM_DESTROY goes to P, A, A1,
    // B.
    Send(w, WM_DESTROY);
    std::vector<Window*> kids = w->children;
    for (Window* c : kids)
        if (!c->destroying)
            DestroyTree(c, order);
    // Added after its children, which gives A1, A, B, P for the same tree. DestroyWindow relies on
    // this order: it unlinks each window from its parent, which must not have been deleted yet.
    order.push_back(w);
}

} // namespace

BOOL DestroyWindow(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A nested call from one of the window's own handlers ends here; the outer call completes the
    // work.
    if (w->destroying)
        return TRUE;

    // Owned top-level windows go first.
    if (w->isTopLevel()) {
        // By handle: destroying one owned window may take others with it.
        std::vector<HWND> owned;
        for (Window* o : TopLevelWindows())
            if (o->owner == hWnd)
                owned.push_back(o->hwnd);
        for (HWND h : owned)
            if (Window* o = PeekHandle(h); o && !o->destroying)
                DestroyWindow(h);
        // Destroying an owned window runs its handlers, and one of them may already have destroyed
        // this window.
        if (!HandleAlive(hWnd))
            return TRUE;
    }
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        for (Window* p = w->parent; p && !(p->exStyle & WS_EX_NOPARENTNOTIFY); p = p->parent) {
            Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, LOWORD(w->id)), reinterpret_cast<LPARAM>(hWnd));
            if (!(p->style & WS_CHILD))
                break;
        }
        if (!HandleAlive(hWnd))
            return TRUE;
    }
    // Hiding moves focus and activation, whose handlers may call DestroyWindow on this window
    // again: mark it first so that inner call returns at once and this one finishes the job.
    w->destroying = true;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!HandleAlive(hWnd))
        return TRUE;

    // First the whole tree gets WM_DESTROY while all its windows still exist, then the loop takes
    // the windows down one by one.
    std::vector<Window*> order;
    DestroyTree(w, order);
    for (Window* d : order) {
        ForgetInputWindow(d);
        CaretWindowDestroyed(d);
        OnWindowDestroyed(d);
        // Sent while the handle still resolves and the window is still linked to its parent, so
        // the handler can use ordinary window calls for its cleanup.
        Send(d, WM_NCDESTROY);
        if (d->isTopLevel() && g_menuBarHooks && g_menuBarHooks->destroyed)
            g_menuBarHooks->destroyed(d->hwnd);
        DetachDCs(d);
        if (d->parent) {
            auto& sib = d->parent->children;
            sib.erase(std::remove(sib.begin(), sib.end(), d), sib.end());
        } else {
            g_topLevels.erase(std::remove(g_topLevels.begin(), g_topLevels.end(), d), g_topLevels.end());
        }
        // After this the handle no longer finds the window. The object itself is deleted last
        // because the widget's removal still needs it.
        FreeHandle(d->hwnd);
        DestroyWidgetLater(d);
        d->proc = nullptr;
        delete d;
    }
    return TRUE;
}

// ---- state ------------------------------------------------------------------------------------
BOOL IsWindow(HWND hWnd)
{
    return HandleAlive(hWnd);
}

BOOL IsWindowVisible(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    return w && IsVisibleTree(w);
}

BOOL IsWindowEnabled(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsWindowUnicode(HWND hWnd)
{
    return IsWindow(hWnd);
}

BOOL EnableWindow(HWND hWnd, BOOL enable)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // The return value is the earlier state and not success: nonzero means the window was disabled
    // before.
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes, so no WM_ENABLE is sent. Enabling a window that is already enabled compares
    // true with !false and returns here.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard or the mouse. The style is set first, so
        // handlers that run when the focus goes already see the window as disabled.
        HWND focus = GetFocus();
        if (focus == hWnd || IsChild(hWnd, focus))
            SetFocus(nullptr);
        if (GetCapture() == hWnd)
            ReleaseCapture();
    }
    if (w->widget)
        w->widget->setInputEnabled(enable != FALSE);
    Send(w, WM_ENABLE, enable ? TRUE : FALSE);
    return wasDisabled;
}

BOOL IsIconic(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    return w && w->maximized;
}

BOOL IsChild(HWND parent, HWND hWnd)
{
    Window* p = FromHandle(parent);
    Window* w = FromHandle(hWnd);
    if (!p || !w)
        return FALSE;
    // Starts at the parent, so a window is not its own child. Any depth counts, but owner links
    // are not followed.
    for (Window* x = w->parent; x; x = x->parent)
        if (x == p)
            return TRUE;
    return FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int index)
{
    Window* w = FromHandle(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->hInstance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->hwnd : w->owner);
    default:
        // The index is a byte offset into 8-byte cells: 8 reads cell 1, while 6 is refused because
        // it is not a multiple of 4. Unknown negative indexes are refused too.
        if (index >= 0 && size_t(index) % sizeof(LONG) == 0 && size_t(index) / sizeof(LONG_PTR) < w->extra.size())
            return w->extra[size_t(index) / sizeof(LONG_PTR)];
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int index, LONG_PTR value)
{
    Window* w = FromHandle(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtrW(hWnd, index);
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The handler of WM_STYLECHANGING may edit styleNew through the pointer, so the code below
        // uses ss and not the value argument.
        STYLESTRUCT ss{DWORD(old), DWORD(value)};
        Send(w, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
        if (!HandleAlive(hWnd))
            return old;
        if (index == GWL_STYLE) {
            // WS_VISIBLE is changed through ShowWindow only, as far as Qt is concerned.
            w->style = (ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
            if ((ss.styleNew ^ w->style) & WS_DISABLED)
                w->widget->setInputEnabled(!(ss.styleNew & WS_DISABLED));
        } else {
            // Has to be worked out before exStyle is overwritten. The surface is prepared only on
            // the step from not layered to layered, not each time the style is set.
            const bool bNowLayered = !(w->exStyle & WS_EX_LAYERED) && (ss.styleNew & WS_EX_LAYERED);
            w->exStyle = ss.styleNew;
            SetWindowStyleFlags(w);
            if (bNowLayered)
                PrepareLayeredSurface(w);
        }
        Send(w, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
        break;
    }
    case GWLP_ID: w->id = value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->hInstance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        // Changes the owner only. The parent of a child window is changed with SetParent.
        if (w->isTopLevel())
            w->owner = reinterpret_cast<HWND>(value);
        break;
    default:
        if (index >= 0 && size_t(index) / sizeof(LONG_PTR) < w->extra.size())
            w->extra[size_t(index) / sizeof(LONG_PTR)] = value;
        break;
    }
    return old;
}

LONG GetWindowLongW(HWND hWnd, int index)
{
    // Cuts the value to a LONG, so pointers should go through GetWindowLongPtrW.
    return LONG(GetWindowLongPtrW(hWnd, index));
}

LONG SetWindowLongW(HWND hWnd, int index, LONG value)
{
    LONG_PTR v = value;
    // Styles are bit masks, and sign extension would fill the upper half: WS_POPUP is 0x80000000,
    // negative as a LONG. Going through DWORD keeps it at 0x80000000.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        v = LONG_PTR(DWORD(value));
    return LONG(SetWindowLongPtrW(hWnd, index, v));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR text)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return FALSE;
    // The window procedure stores the text and its answer is the result, so a control can handle
    // its text in its own way. Null becomes an empty string.
    return BOOL(Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

int GetWindowTextW(HWND hWnd, LPWSTR text, int maxCount)
{
    Window* w = FromHandle(hWnd);
    if (!w || !text || maxCount <= 0)
        return 0;
    // Leaves a valid empty string if the window procedure does not write to the buffer.
    text[0] = 0;
    return int(Send(w, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    return w ? int(Send(w, WM_GETTEXTLENGTH)) : 0;
}

namespace {
// Property names are atoms, and atoms ignore case.
std::wstring PropKey(LPCWSTR name)
{
    // An integer name such as 5 becomes the key "#5", which the string "#5" would also give.
    // Callers rule out null beforehand.
    return IS_INTRESOURCE(name) ? L"#" + std::to_wstring(uintptr_t(name)) : LowerKey(name);
}
} // namespace

BOOL SetPropW(HWND hWnd, LPCWSTR name, HANDLE data)
{
    Window* w = FromHandle(hWnd);
    if (!w || !name)
        return FALSE;
    // Setting a name again replaces the earlier value. The handle is only stored, so whoever set
    // it still has to release what it refers to.
    w->props[PropKey(name)] = data;
    return TRUE;
}

HANDLE GetPropW(HWND hWnd, LPCWSTR name)
{
    Window* w = FromHandle(hWnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(PropKey(name));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hWnd, LPCWSTR name)
{
    Window* w = FromHandle(hWnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(PropKey(name));
    if (it == w->props.end())
        return nullptr;
    // Taken out before the erase, which invalidates the iterator. The value goes back to the
    // caller and is not released here.
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId)
{
    if (!IsWindow(hWnd))
        return 0;
    if (processId)
        *processId = DWORD(QCoreApplication::applicationPid());
    // The thread that made the window (always the UI thread here), whoever asks.
    EnsureUiThreadKnown();
    return g_uiThreadId.load();
}

// ---- relations ------------------------------------------------------------------------------------
HWND GetParent(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return nullptr;
    // Null can mean failure or simply no parent. An owned window without WS_POPUP also gives null
    // here, although GWLP_HWNDPARENT reports its owner.
    if (w->style & WS_CHILD)
        return w->parent ? w->parent->hwnd : nullptr;
    // Windows returns the owner for pop-ups.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent)
{
    Window* w = FromHandle(child);
    if (!w)
        return nullptr;
    Window* np = newParent ? FromHandle(newParent) : nullptr;
    if (newParent && !np)
        return nullptr;
    for (Window* x = np; x; x = x->parent)
        if (x == w)
            return nullptr;  // would make a cycle
    // The result is null both on failure and for a window that was top-level until now.
    HWND old = w->parent ? w->parent->hwnd : nullptr;
    if (w->parent) {
        auto& sib = w->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    } else {
        g_topLevels.erase(std::remove(g_topLevels.begin(), g_topLevels.end(), w), g_topLevels.end());
    }
    // Only the parent link changes: WS_CHILD, WS_POPUP and the owner stay as they are, so a caller
    // who needs other styles sets them separately.
    w->parent = np;
    // Read from the style before the widget moves, because Qt hides a widget when its parent is
    // set. It is shown again below.
    bool vis = (w->style & WS_VISIBLE) != 0;
    if (np) {
        // The front of the list is the top of the z-order, so a moved window comes in above its
        // new siblings, unlike a newly created one.
        np->children.insert(np->children.begin(), w);
        w->widget->setParent(np->widget, Qt::Widget);
    } else {
        g_topLevels.push_back(w);
        w->widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // setParent has just replaced the window flags with the plain ones, so those that follow
        // from the extended style are put back.
        SetWindowStyleFlags(w);
    }
    ApplyWidgetGeometry(w);
    w->widget->setVisible(vis);
    if (vis)
        w->widget->raiseWindow();
    return old;
}

HWND GetAncestor(HWND hWnd, UINT flags)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent ? w->parent->hwnd : GetDesktopWindow();
    case GA_ROOT:
        while (w->parent)
            w = w->parent;
        return w->hwnd;
    case GA_ROOTOWNER: {
        while (w->parent)
            w = w->parent;
        // Alternates between climbing to the top-level window and stepping to its owner. For a
        // button in a dialog owned by a main window it goes button, dialog, main window. A null or
        // destroyed owner ends the loop.
        while (Window* o = PeekHandle(w->owner)) {
            w = o;
            while (w->parent)
                w = w->parent;
        }
        return w->hwnd;
    }
    }
    return nullptr;
}

HWND GetWindow(HWND hWnd, UINT cmd)
{
    Window* w = FromHandle(hWnd);
    if (!w)
        return nullptr;
    const std::vector<Window*>& sib = w->parent ? w->parent->children : g_topLevels;
    // Looked for only where the answer needs it (a walk over the siblings with GW_HWNDNEXT
    // would look for each again).
    const auto it = (cmd == GW_HWNDNEXT || cmd == GW_HWNDPREV) ? std::find(sib.begin(), sib.end(), w) : sib.end();
    // Top-level z-order is not ours to know exactly; creation order stands in for it.
    bool topFirst = w->parent != nullptr;
    // Children are listed top first, top-level windows oldest first with the newest counted as
    // topmost. For the list A, B, C the first child is A and its next is B, while the first
    // top-level window is C and its next is B.
    switch (cmd) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->hwnd;
    case GW_OWNER:
        return w->isTopLevel() ? w->owner : nullptr;
    case GW_HWNDFIRST:
        return sib.empty() ? nullptr : (topFirst ? sib.front() : sib.back())->hwnd;
    case GW_HWNDLAST:
        return sib.empty() ? nullptr : (topFirst ? sib.back() : sib.front())->hwnd;
    case GW_HWNDNEXT:
        if (topFirst)
            return (it != sib.end() && it + 1 != sib.end()) ? (*(it + 1))->hwnd : nullptr;
        return (it != sib.end() && it != sib.begin()) ? (*(it - 1))->hwnd : nullptr;
    case GW_HWNDPREV:
        if (topFirst)
            return (it != sib.end() && it != sib.begin()) ? (*(it - 1))->hwnd : nullptr;
        return (it != sib.end() && it + 1 != sib.end()) ? (*(it + 1))->hwnd : nullptr;
    case GW_ENABLEDPOPUP:
        // Gives the oldest visible and enabled window that hWnd owns directly, or null if there is
        // none.
        for (Window* o : g_topLevels)
            if (o->owner == hWnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
                return o->hwnd;
        return nullptr;
    }
    return nullptr;
}

HWND GetTopWindow(HWND hWnd)
{
    if (!hWnd)
        return g_topLevels.empty() ? nullptr : g_topLevels.back()->hwnd;
    return GetWindow(hWnd, GW_CHILD);
}

// The value has the form of a handle for slot 4, but with generation 0, which no slot starts with.
// FromHandle therefore fails on it, and code that accepts the desktop has to compare with it
// first, as FindWindowExW does.
HWND GetDesktopWindow()
{
    // A pseudo handle: a parent of every top-level window, not a window of ours.
    return reinterpret_cast<HWND>(uintptr_t(0x10010));
}

HWND GetDlgItem(HWND hDlg, int id)
{
    Window* w = FromHandle(hDlg);
    if (!w)
        return nullptr;
    // Looks at direct children only. If several share an id, the topmost one is returned.
    for (Window* c : w->children)
        if (int(c->id) == id)
            return c->hwnd;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    Window* w = FromHandle(hWnd);
    // For a window without WS_CHILD the id field may hold a menu handle, so 0 is returned instead.
    return (w && (w->style & WS_CHILD)) ? int(w->id) : 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    // Handles are collected first because the callback may create or destroy windows. Those
    // destroyed meanwhile are skipped, new ones are not visited.
    std::vector<HWND> hs;
    for (Window* w : g_topLevels)
        hs.push_back(w->hwnd);
    for (HWND h : hs)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD, WNDENUMPROC proc, LPARAM lParam)
{
    // The thread id is ignored, since every window belongs to the UI thread.
    return EnumWindows(proc, lParam);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!parent)
        return EnumWindows(proc, lParam);
    Window* w = FromHandle(parent);
    if (!w)
        return FALSE;
    // All descendants, depth first, as Windows does.
    std::vector<HWND> hs;
    // Children go on the stack in reverse so that the topmost comes off first. For A with a child
    // A1, followed by B, the order is A, A1, B.
    std::vector<Window*> stack(w->children.rbegin(), w->children.rend());
    while (!stack.empty()) {
        Window* c = stack.back();
        stack.pop_back();
        hs.push_back(c->hwnd);
        stack.insert(stack.end(), c->children.rbegin(), c->children.rend());
    }
    for (HWND h : hs)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

namespace {
bool NameMatches(const std::wstring& have, LPCWSTR want, bool caseInsensitive)
{
    // Null matches any name, while an empty string matches only an empty one.
    if (!want)
        return true;
    if (!caseInsensitive)
        return have == want;
    return LowerKey(have.c_str()) == LowerKey(want);
}
bool ClassMatches(Window* w, LPCWSTR cls)
{
    if (!cls)
        return true;
    if (IS_INTRESOURCE(cls))
        return w->cls->atom == ATOM(reinterpret_cast<uintptr_t>(cls));
    return NameMatches(w->cls->name, cls, true);
}
} // namespace

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName)
{
    std::vector<Window*> list;
    if (parent && parent != GetDesktopWindow()) {
        Window* p = FromHandle(parent);
        if (!p)
            return nullptr;
        list = p->children;
    } else {
        // Newest first, the same order GetWindow uses for top-level windows.
        list.assign(g_topLevels.rbegin(), g_topLevels.rend());
    }
    // With childAfter set, the search starts just behind that window, so a caller can pass in the
    // last result to find the next. If it is not in the list, nothing is found.
    bool started = childAfter == nullptr;
    for (Window* w : list) {
        if (!started) {
            started = w->hwnd == childAfter;
            continue;
        }
        // Compares the stored text directly and sends no WM_GETTEXT, so the search runs no window
        // procedure. Titles must match in case, class names need not.
        if (ClassMatches(w, className) && NameMatches(w->text, windowName, false))
            return w->hwnd;
    }
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    return FindWindowExW(nullptr, nullptr, className, windowName);
}
