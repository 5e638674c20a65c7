// The MDI client window ("MDIClient"), DefFrameProc and DefMDIChildProc: child
// creation and destruction, activation (WM_MDIACTIVATE to the deactivated and the
// activated child, both handles), maximised children whose client fills the MDI
// client with the caption out of sight and the frame titled "Frame - [Child]",
// next/previous, tile, cascade. The registration of the area's window classes too.
#include "ui/frame/frame_internal.h"
#include "winmenu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::ui::frame {

namespace {

// Window property on the frame that holds the client's handle. The constructor sets it, WM_DESTROY
// removes it, and MdiClientOf reads it back.
const wchar_t kClientProp[] = L"VexaMdiClient";

// A child counts as shown by its own style: children shown while the frame is still
// hidden (the first document of a starting program) take part in activation.
bool Shown(HWND c) { return (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE) != 0; }

// State of one MDI client window. MdiClientProc creates it at WM_NCCREATE, keeps the pointer in
// the window's extra bytes and deletes it at WM_NCDESTROY.
struct MdiClient {
    HWND hwnd;
    HWND frame;
    HMENU windowMenu = nullptr;
    // Zero switches off the child lookup that DefFrameProcW does for WM_COMMAND.
    UINT idFirstChild = 0;
    // May name a destroyed window until Prune runs, so users check IsWindow or prune first.
    HWND active = nullptr;
    std::vector<HWND> children;  // creation order
    // The frame's own title without the " - [Child]" part; UpdateFrameText builds the visible text
    // from it.
    std::wstring frameTitle;
    // Once true, the title is no longer read from the window, whose text may by then carry a
    // child's name.
    bool titleKnown = false;
    // Counts successful creations and does not drop when a child goes; it only staggers default
    // positions.
    int created = 0;
    bool closing = false;  // the client goes (with its frame): no child takes over

    MdiClient(HWND h, const CREATESTRUCTW* cs) : hwnd(h), frame(cs->hwndParent)
    {
        // Without create parameters the window menu stays null and the first child id stays 0.
        if (auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
            windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
            idFirstChild = ccs->idFirstChild;
        }
        SetPropW(frame, kClientProp, hwnd);
    }

    // Drops handles of windows that no longer exist, from the list and from active. Sent messages
    // can destroy children at many points, so methods call this before they rely on either.
    void Prune()
    {
        children.erase(std::remove_if(children.begin(), children.end(), [](HWND c) { return !IsWindow(c); }),
                       children.end());
        if (active && !IsWindow(active))
            active = nullptr;
    }

    // Tells whether a child can take the activation: a live, shown MDI child directly under this
    // client. Disabled and minimised children pass too.
    bool Eligible(HWND c) const
    {
        return c && IsWindow(c) && GetParent(c) == hwnd && (GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_MDICHILD) &&
               Shown(c);
    }

    // Children in z-order, top first.
    std::vector<HWND> ZOrder() const
    {
        std::vector<HWND> out;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_MDICHILD)
                out.push_back(c);
        return out;
    }

    // Moves the activation to child, or to none when it is null. The old child is told first, then
    // the new one is raised, maximised if need be, told, and given the focus. Each message sent
    // can run code that destroys a window or activates another one, so the state is checked again
    // between the steps.
    void Activate(HWND child)
    {
        Prune();
        // The active child is only raised again; no WM_MDIACTIVATE goes out, so handlers don't see
        // a change that did not happen.
        if (child == active) {
            if (child)
                SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return;
        }
        HWND old = active;
        // Read before any message goes out, because the old child's handlers may change its state.
        bool wasMax = old && IsZoomed(old);
        // Set before the messages, so that code running inside them already sees the new active
        // child.
        active = child;
        if (old) {
            SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
            if (IsWindow(old))
                SendMessageW(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        }
        // If a handler of the old child activated some other child, that nested call has done the
        // work and this one must not undo it.
        if (child && IsWindow(child) && active == child) {
            SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            // With A maximised and B activated, A is restored first and B is then maximised, so
            // switching documents keeps the maximised view.
            if (wasMax && !IsZoomed(child)) {
                // The maximised state passes to the newly active child.
                if (old && IsWindow(old))
                    ShowWindow(old, SW_SHOWNOACTIVATE), ShowWindow(old, SW_RESTORE);
                ShowWindow(child, SW_SHOWMAXIMIZED);
            }
            SendMessageW(child, WM_NCACTIVATE, TRUE, 0);
            if (active == child && IsWindow(child))
                SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
            // The keyboard goes to the child when the frame is the active window.
            HWND top = GetAncestor(hwnd, GA_ROOT);
            // If the focus is already on the child or on a control inside it, it stays there;
            // moving it would take the caret out of the control in use.
            HWND focus = GetFocus();
            if (active == child && IsWindow(child) && (GetActiveWindow() == top || !GetActiveWindow()) &&
                !(focus && (focus == child || IsChild(child, focus))))
                SetFocus(child);
        }
        UpdateFrameText();
    }

    // Called when a child goes away (destroyed or hidden while active).
    void ChildGone(HWND child, bool destroyed)
    {
        // A child that is only hidden stays in the list, so its command id still finds it.
        if (destroyed)
            children.erase(std::remove(children.begin(), children.end(), child), children.end());
        if (child == active && closing) {
            // Activating a sibling now would put its menu back on the frame after the
            // frame restored its own, which the frame's destruction then frees.
            active = nullptr;
        } else if (child == active) {
            // The topmost eligible sibling takes over, which is normally the one used last.
            HWND next = nullptr;
            for (HWND c : ZOrder())
                if (c != child && Eligible(c)) {
                    next = c;
                    break;
                }
            if (next) {
                // active still names the leaving child here, so Activate also sends that child its
                // deactivation.
                Activate(next);
            } else {
                // Nobody takes over: the child is told with a null handle for the activated
                // window, and the frame title loses its child part.
                active = nullptr;
                if (IsWindow(child))
                    SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
                UpdateFrameText();
            }
        }
        Prune();
    }

    // Steps through the eligible children in z-order. Forward activates the one below cur and
    // sends cur to the bottom; backward fetches the bottom one. With A, B, C from the top, forward
    // gives B, C, A, and backward from there gives A, B, C again.
    void Next(HWND from, bool prev)
    {
        Prune();
        std::vector<HWND> z = ZOrder();
        std::vector<HWND> ok;
        for (HWND c : z)
            if (Eligible(c))
                ok.push_back(c);
        if (ok.size() < 2)
            return;
        // A caller may pass null for from; the step then starts at the active child.
        HWND cur = from && IsWindow(from) ? from : active;
        HWND target = nullptr;
        if (prev) {
            // If cur itself is at the bottom, the one above it is taken.
            target = ok.back() == cur ? ok[ok.size() - 2] : ok.back();
            Activate(target);
        } else {
            auto it = std::find(ok.begin(), ok.end(), cur);
            // Wraps to the top when cur is the last one, or when it is not eligible and so not in
            // the list.
            target = (it == ok.end() || it + 1 == ok.end()) ? ok.front() : *(it + 1);
            if (target == cur)
                return;
            Activate(target);
            if (cur)
                SetWindowPos(cur, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }

    RECT ClientArea() const
    {
        RECT rc;
        GetClientRect(hwnd, &rc);
        return rc;
    }

    // The children that Tile and Cascade lay out: eligible and not minimised, and without the
    // disabled ones if asked.
    std::vector<HWND> Arrangeable(bool skipDisabled) const
    {
        std::vector<HWND> out;
        for (HWND c : ZOrder()) {
            if (!Eligible(c) || IsIconic(c))
                continue;
            if (skipDisabled && !IsWindowEnabled(c))
                continue;
            out.push_back(c);
        }
        std::reverse(out.begin(), out.end());  // bottom first, the active one ends on top
        return out;
    }

    // Has to run before a layout: while a child is maximised, DefMDIChildProcW replaces any new
    // size with the full client area.
    void RestoreMaximised()
    {
        if (active && IsZoomed(active))
            ShowWindow(active, SW_RESTORE);
    }

    int CascadeStep() const { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME); }

    // Lays the windows out diagonally, one step apart. With three windows, a 1000 x 600 client and
    // a step of 30, each is 940 x 540 at 0, 30 and 60, so the last ends exactly at the right and
    // bottom edges.
    void Cascade(UINT flags)
    {
        RestoreMaximised();
        auto list = Arrangeable(flags & MDITILE_SKIPDISABLED);
        RECT rc = ClientArea();
        int n = int(list.size());
        if (!n)
            return;
        int step = CascadeStep();
        int w = std::max(100, int(rc.right - step * (n - 1)));
        int h = std::max(60, int(rc.bottom - step * (n - 1)));
        // Many windows would shrink the size too far, so it never goes below two thirds of the
        // client. With 20 windows in the example the width would be 430 and is raised to 666.
        w = std::max(w, int(rc.right) * 2 / 3);
        h = std::max(h, int(rc.bottom) * 2 / 3);
        // Each window goes on top of the one before; as the list runs from the bottom up, the
        // order among them is kept.
        for (int i = 0; i < n; ++i)
            SetWindowPos(list[size_t(i)], HWND_TOP, step * i, step * i, w, h, SWP_NOACTIVATE);
    }

    // Divides the client into a near-square grid and fills it column by column, starting at the
    // top left with the topmost window.
    void Tile(UINT flags)
    {
        RestoreMaximised();
        auto list = Arrangeable(flags & MDITILE_SKIPDISABLED);
        std::reverse(list.begin(), list.end());  // the active one first
        RECT rc = ClientArea();
        int n = int(list.size());
        if (!n)
            return;
        // a is the square root of n rounded up, b is n / a rounded up. Five windows give a = 3 and
        // b = 2.
        int a = int(std::ceil(std::sqrt(double(n))));
        int b = (n + a - 1) / a;
        bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
        // MDITILE_HORIZONTAL takes the smaller number as columns, which makes the windows wider:
        // five windows stand in two columns instead of three.
        int cols = horizontal ? b : a, rowsTotal = horizontal ? a : b;
        (void)rowsTotal;
        // Fill column by column; the last columns may have fewer windows.
        int i = 0;
        for (int c = 0; c < cols && i < n; ++c) {
            int left = n - i, colsLeft = cols - c;
            // Shares the remaining windows over the remaining columns, rounding up. Five windows
            // in three columns come out as 2, 2 and 1.
            int inCol = (left + colsLeft - 1) / colsLeft;
            // Both edges come from the same formula, so a column starts exactly where the last one
            // ended and rounding leaves no gap. A width of 1000 in three columns has its edges at
            // 0, 333, 666 and 1000.
            int x0 = int(rc.right) * c / cols, x1 = int(rc.right) * (c + 1) / cols;
            for (int r = 0; r < inCol && i < n; ++r, ++i) {
                int y0 = int(rc.bottom) * r / inCol, y1 = int(rc.bottom) * (r + 1) / inCol;
                SetWindowPos(list[size_t(i)], nullptr, x0, y0, x1 - x0, y1 - y0, SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    // Puts minimised children in rows from the bottom left, going right and then up.
    void IconArrange()
    {
        RECT rc = ClientArea();
        int x = 0, w = 160, h = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYSIZEFRAME);
        int y = rc.bottom - h;
        for (HWND c : ZOrder())
            if (IsIconic(c)) {
                SetWindowPos(c, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
                x += w;
                // Starts a new row when the next icon would not fit. In a client 400 wide two fit,
                // since a third would end at 480.
                if (x + w > rc.right) {
                    x = 0;
                    y -= h;
                }
            }
    }

    // Creates a child from the WM_MDICREATE data. The window is made hidden and not maximised;
    // both wishes are applied once it is in the list, so activation works on a child the client
    // already knows.
    HWND Create(const MDICREATESTRUCTW* mcs)
    {
        if (!mcs)
            return nullptr;
        DWORD style = mcs->style;
        // Unless the client has MDIS_ALLCHILDSTYLES, each child gets a full caption and a sizing
        // border, whatever the caller asked for.
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
            style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        style |= WS_CHILD | WS_CLIPSIBLINGS;
        style &= ~(WS_POPUP | WS_MAXIMIZE);
        bool visible = (style & WS_VISIBLE) != 0;
        style &= ~WS_VISIBLE;
        RECT rc = ClientArea();
        // Default positions move down and right with each child and start again at the corner
        // after eight.
        int step = CascadeStep() * (created % 8);
        int x = mcs->x == int(CW_USEDEFAULT) ? step : mcs->x;
        // y follows x: with CW_USEDEFAULT in x the value in y is ignored.
        int y = mcs->x == int(CW_USEDEFAULT) ? step : mcs->y;
        int cx = mcs->cx == int(CW_USEDEFAULT) ? std::max(160, int(rc.right) * 3 / 4) : mcs->cx;
        // A default width makes the height default too, while a default height alone leaves the
        // width as given. In a 1000 x 600 client the default size is 750 x 450.
        int cy = mcs->cx == int(CW_USEDEFAULT) || mcs->cy == int(CW_USEDEFAULT) ? std::max(120, int(rc.bottom) * 3 / 4)
                                                                                : mcs->cy;
        UINT id = idFirstChild + UINT(children.size());
        // A new child also opens maximised when the active one is.
        bool maximise = (mcs->style & WS_MAXIMIZE) || (active && IsZoomed(active));
        // The create parameter is the MDICREATESTRUCT itself, since MDI children expect to find it
        // behind lpCreateParams in WM_CREATE.
        HWND child = CreateWindowExW(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, hwnd,
                                     reinterpret_cast<HMENU>(UINT_PTR(id)), static_cast<HINSTANCE>(mcs->hOwner),
                                     const_cast<MDICREATESTRUCTW*>(mcs));
        if (!child)
            return nullptr;
        ++created;
        children.push_back(child);
        // The child's own handlers may have destroyed it already, which is why IsWindow is asked
        // before each further step and for the result.
        if (visible && IsWindow(child)) {
            if (maximise)
                ShowWindow(child, SW_SHOWMAXIMIZED);
            else
                ShowWindow(child, SW_SHOW);
            if (IsWindow(child))
                Activate(child);
        } else if (maximise && IsWindow(child)) {
            // Hidden: remember the size the child will have when shown.
            SendMessageW(child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
        }
        return IsWindow(child) ? child : nullptr;
    }

    // Rebuilds the frame's text from frameTitle, adding the active child's title while that child
    // is maximised, as in "App - [Doc1]". A child without a title adds nothing.
    void UpdateFrameText()
    {
        if (!IsWindow(frame))
            return;
        // The first call takes the title the frame was created with, unless MdiSetFrameTitle has
        // supplied one.
        if (!titleKnown) {
            wchar_t buf[512];
            int n = DefWindowProcW(frame, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf)) > 0 ? int(wcslen(buf)) : 0;
            frameTitle.assign(buf, size_t(n));
            titleKnown = true;
        }
        std::wstring text = frameTitle;
        if (active && IsWindow(active) && IsZoomed(active)) {
            wchar_t buf[512];
            int n = GetWindowTextW(active, buf, 512);
            if (n > 0) {
                text += L" - [";
                text.append(buf, size_t(n));
                text += L"]";
            }
        }
        // Goes straight to DefWindowProcW. A WM_SETTEXT sent to the frame could reach
        // DefFrameProcW, which would store the composed text as the base title and call this
        // method again.
        DefWindowProcW(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_MDICREATE:
            return reinterpret_cast<LRESULT>(Create(reinterpret_cast<const MDICREATESTRUCTW*>(lParam)));
        case WM_MDIDESTROY: {
            HWND child = reinterpret_cast<HWND>(wParam);
            // Handles that are not direct children of this client are ignored, here and in the
            // activate, maximise and restore cases.
            if (!IsWindow(child) || GetParent(child) != hwnd)
                return 0;
            // The first call runs while the child still exists, so it receives its deactivation.
            // The second, after DestroyWindow, takes it off the list even if its procedure did not
            // pass WM_DESTROY on; if it did, there is nothing left to remove.
            ChildGone(child, false);
            DestroyWindow(child);
            ChildGone(child, true);
            UpdateFrameText();
            return 0;
        }
        case WM_MDIACTIVATE: {
            HWND child = reinterpret_cast<HWND>(wParam);
            if (child && IsWindow(child) && GetParent(child) == hwnd)
                Activate(child);
            return 0;
        }
        case WM_MDIGETACTIVE:
            Prune();
            // The caller may pass null if it does not want the maximised state.
            if (auto* pMax = reinterpret_cast<BOOL*>(lParam))
                *pMax = active && IsZoomed(active);
            return reinterpret_cast<LRESULT>(active);
        case WM_MDINEXT:
            Next(reinterpret_cast<HWND>(wParam), lParam != 0);
            return 0;
        case WM_MDIMAXIMIZE: {
            HWND child = reinterpret_cast<HWND>(wParam);
            if (IsWindow(child) && GetParent(child) == hwnd) {
                ShowWindow(child, SW_SHOWMAXIMIZED);
                UpdateFrameText();
            }
            return 0;
        }
        case WM_MDIRESTORE: {
            HWND child = reinterpret_cast<HWND>(wParam);
            if (IsWindow(child) && GetParent(child) == hwnd) {
                ShowWindow(child, SW_RESTORE);
                UpdateFrameText();
            }
            return 0;
        }
        case WM_MDITILE:
            Tile(UINT(wParam));
            return TRUE;
        case WM_MDICASCADE:
            Cascade(UINT(wParam));
            return TRUE;
        case WM_MDIICONARRANGE:
            IconArrange();
            return 0;
        // A null parameter leaves that menu as it is. The result is the frame's previous menu,
        // which the caller may want to put back.
        case WM_MDISETMENU: {
            HMENU old = GetMenu(frame);
            if (wParam)
                SetMenu(frame, reinterpret_cast<HMENU>(wParam));
            if (lParam)
                windowMenu = reinterpret_cast<HMENU>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_MDIREFRESHMENU:
            DrawMenuBar(frame);
            return reinterpret_cast<LRESULT>(GetMenu(frame));
        // Only a maximised child follows the client's size. The size given here mainly sets off
        // its WM_WINDOWPOSCHANGING, where DefMDIChildProcW puts in the real rectangle with the
        // borders outside.
        case WM_SIZE:
            if (active && IsWindow(active) && IsZoomed(active))
                SetWindowPos(active, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        case WM_SETFOCUS:
            if (active && IsWindow(active) && IsWindowVisible(active))
                SetFocus(active);
            return 0;
        // A parent gets WM_DESTROY before its children are destroyed, so closing is already set
        // when their WM_DESTROY reaches ChildGone.
        case WM_DESTROY:
            closing = true;
            RemovePropW(frame, kClientProp);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }
};

// Returns the state behind a client handle, or null for anything else. The class name is checked
// first, because the extra bytes of another class's window would hold something other than an
// MdiClient pointer.
MdiClient* ClientState(HWND hClient)
{
    if (!hClient || !IsWindow(hClient))
        return nullptr;
    wchar_t cls[32];
    if (!GetClassNameW(hClient, cls, 32) || _wcsicmp(cls, L"MDIClient") != 0)
        return nullptr;
    return reinterpret_cast<MdiClient*>(GetWindowLongPtrW(hClient, 0));
}

MdiClient* ClientOfChild(HWND hChild)
{
    return ClientState(GetParent(hChild));
}

// Compares class names without regard to case. A class may also be given as an atom in the pointer
// value, which must not be read as a string.
bool SameName(LPCWSTR a, LPCWSTR b)
{
    return a && !IS_INTRESOURCE(a) && _wcsicmp(a, b) == 0;
}

} // namespace

LRESULT CALLBACK MdiClientProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = reinterpret_cast<MdiClient*>(GetWindowLongPtrW(h, 0));
    if (!s) {
        // Some messages arrive before WM_NCCREATE; there is no state yet, so they get the default
        // handling.
        if (msg != WM_NCCREATE)
            return DefWindowProcW(h, msg, wParam, lParam);
        s = new MdiClient(h, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(s));
    }
    LRESULT r = s->Proc(msg, wParam, lParam);
    // The last message a window gets. The pointer is cleared before the delete, so a later lookup
    // finds null instead of freed memory.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(h, 0, 0);
        delete s;
    }
    return r;
}

// Finds the client of a frame, or null if it has none. The stored handle is checked through
// ClientState before it is handed out.
HWND MdiClientOf(HWND hFrame)
{
    HWND h = static_cast<HWND>(GetPropW(hFrame, kClientProp));
    return ClientState(h) ? h : nullptr;
}

// Sets the base title; null counts as empty. A maximised child's name is added again at once.
void MdiSetFrameTitle(HWND hClient, LPCWSTR title)
{
    if (MdiClient* s = ClientState(hClient)) {
        s->frameTitle = title ? title : L"";
        s->titleKnown = true;
        s->UpdateFrameText();
    }
}

void MdiUpdateFrameText(HWND hClient)
{
    if (MdiClient* s = ClientState(hClient))
        s->UpdateFrameText();
}

void EnsureClass(LPCWSTR name)
{
    platform::ui::RegisterFrameClass(name);
}

} // namespace platform::ui::frame

namespace platform::ui {

// Registers one of the area's classes by name. It returns true if the class exists already, and
// false for a name not in the table or a failed registration.
bool RegisterFrameClass(LPCWSTR name)
{
    using namespace platform::ui::frame;
    struct Spec {
        const wchar_t* name;
        WNDPROC proc;
        UINT style;
        // A system colour index plus one, as WNDCLASS expects it, or 0 for no background brush.
        int brush;
    };
    static const Spec kClasses[] = {
        {L"MDIClient", MdiClientProc, 0, COLOR_APPWORKSPACE + 1},
        {TOOLBARCLASSNAMEW, ToolbarProc, CS_DBLCLKS, 0},
        {STATUSCLASSNAMEW, StatusBarProc, CS_DBLCLKS, 0},
        {REBARCLASSNAMEW, ReBarProc, CS_DBLCLKS, 0},
    };
    for (const Spec& c : kClasses) {
        if (!SameName(name, c.name))
            continue;
        WNDCLASSW existing{};
        if (GetClassInfoW(nullptr, c.name, &existing))
            return true;
        WNDCLASSW wc{};
        // CS_GLOBALCLASS lets windows of the class be created with any module's instance handle.
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        // Room for one pointer at offset 0; MdiClientProc keeps its state there.
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = c.brush ? reinterpret_cast<HBRUSH>(INT_PTR(c.brush)) : nullptr;
        wc.lpszClassName = c.name;
        return RegisterClassW(&wc) != 0;
    }
    return false;
}

} // namespace platform::ui

// ---- user32 --------------------------------------------------------------------------------------------------
using platform::ui::frame::MdiClient;

// Default handling for a frame with an MDI client. With a null or foreign client handle it is
// plain DefWindowProcW.
LRESULT DefFrameProcW(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    using namespace platform::ui::frame;
    MdiClient* s = ClientState(hWndMDIClient);
    if (s) {
        switch (uMsg) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            // lParam is 0 for menu commands but not for control notifications. With a first id of
            // 50000, ids 50000 to 50255 are looked up; an id without a child goes on to
            // DefWindowProcW.
            if (s->idFirstChild && id >= s->idFirstChild && id < s->idFirstChild + 0x100 && lParam == 0) {
                s->Prune();
                for (HWND c : s->children)
                    if (UINT(GetDlgCtrlID(c)) == id) {
                        if (IsIconic(c))
                            ShowWindow(c, SW_RESTORE);
                        s->Activate(c);
                        // The loop must end here, because Activate prunes the list it is walking
                        // over.
                        return 0;
                    }
            }
            break;
        }
        // The new text becomes the base title and UpdateFrameText writes the window text, so
        // DefWindowProcW must not also store the bare title.
        case WM_SETTEXT:
            MdiSetFrameTitle(hWndMDIClient, reinterpret_cast<LPCWSTR>(lParam));
            return TRUE;
        // The client gets the frame's whole client area. A frame that keeps room for bars has to
        // place the client itself and not pass WM_SIZE on.
        case WM_SIZE: {
            RECT rc;
            GetClientRect(hWnd, &rc);
            MoveWindow(hWndMDIClient, 0, 0, rc.right, rc.bottom, TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            SetFocus(hWndMDIClient);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProcW(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    using namespace platform::ui::frame;
    MdiClient* s = ClientOfChild(hWnd);
    if (!s)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CHILDACTIVATE:
        if (Shown(hWnd))
            s->Activate(hWnd);
        return 0;
    case WM_MOUSEACTIVATE: {
        // The default handling runs first because its answer may forbid activation, and that
        // answer is respected.
        LRESULT r = DefWindowProcW(hWnd, uMsg, wParam, lParam);
        if (s->active != hWnd && Shown(hWnd) && r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT)
            s->Activate(hWnd);
        return r;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself: a double-click on the caption sends
        // 0xF032, which masks to 0xF030, SC_MAXIMIZE.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            // Activated first, since the frame title shows only the active child's name.
            if (s->active != hWnd)
                s->Activate(hWnd);
            ShowWindow(hWnd, SW_SHOWMAXIMIZED);
            s->UpdateFrameText();
            return 0;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            s->UpdateFrameText();
            return 0;
        // Sent as WM_CLOSE so that the child's own handler can ask the user or refuse.
        case SC_CLOSE:
            SendMessageW(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            s->Next(hWnd, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        default:
            return DefWindowProcW(hWnd, uMsg, wParam, lParam);
        }
    // The client destroys the child, so the activation moves on before the window is gone.
    case WM_CLOSE:
        SendMessageW(s->hwnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
    case WM_SETTEXT: {
        // The text is stored first; UpdateFrameText then reads the new one.
        LRESULT r = DefWindowProcW(hWnd, uMsg, wParam, lParam);
        if (s->active == hWnd && IsZoomed(hWnd))
            s->UpdateFrameText();
        return r;
    }
    // Maximising and restoring both arrive here, so the child's name joins or leaves the frame
    // title with them.
    case WM_SIZE: {
        LRESULT r = DefWindowProcW(hWnd, uMsg, wParam, lParam);
        if (s->active == hWnd)
            s->UpdateFrameText();
        return r;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE) && IsZoomed(hWnd)) {
            // Maximised: the client area covers the MDI client, the frame lies outside it.
            RECT wr, cr;
            GetWindowRect(hWnd, &wr);
            GetClientRect(hWnd, &cr);
            POINT org{0, 0};
            ClientToScreen(hWnd, &org);
            // The border widths are measured from the current window. A 1016 x 639 window with a
            // 1000 x 600 client starting at 8, 31 has l = 8, t = 31, r = 8 and b = 8; for a 1200 x
            // 700 MDI client it is placed at -8, -31 with a size of 1216 x 739.
            int l = org.x - wr.left, t = org.y - wr.top;
            int r = (wr.right - wr.left) - l - cr.right, b = (wr.bottom - wr.top) - t - cr.bottom;
            RECT area;
            GetClientRect(s->hwnd, &area);
            wp->x = -l;
            wp->y = -t;
            wp->cx = area.right + l + r;
            wp->cy = area.bottom + t + b;
            // Without this a pure size change would ignore the new x and y.
            wp->flags &= ~UINT(SWP_NOMOVE);
        }
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
    // An active child that is being hidden hands the activation on while it still exists.
    case WM_SHOWWINDOW:
        if (!wParam && s->active == hWnd)
            s->ChildGone(hWnd, false);
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    // Also covers children destroyed directly, without WM_MDIDESTROY.
    case WM_DESTROY:
        s->ChildGone(hWnd, true);
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    default:
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
}

// Handles Ctrl+F4, Ctrl+F6 and Ctrl+Tab for the message loop. TRUE means the key was used and must
// not be dispatched; combinations with Alt are left alone.
BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg)
{
    using namespace platform::ui::frame;
    MdiClient* s = ClientState(hWndClient);
    if (!s || !lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (!ctrl || GetKeyState(VK_MENU) < 0)
        return FALSE;
    s->Prune();
    if (!s->active)
        return FALSE;
    switch (lpMsg->wParam) {
    case VK_F4:
        SendMessageW(s->active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    case VK_F6:
    case VK_TAB:
        // Shift reverses the direction. The command goes to the active child, whose default
        // procedure calls Next.
        SendMessageW(s->active, WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

HWND CreateMDIWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                      HWND hWndParent, HINSTANCE hInstance, LPARAM lParam)
{
    MDICREATESTRUCTW mcs{};
    mcs.szClass = lpClassName;
    mcs.szTitle = lpWindowName;
    mcs.hOwner = static_cast<HANDLE>(hInstance);
    mcs.x = X;
    mcs.y = Y;
    mcs.cx = nWidth;
    mcs.cy = nHeight;
    mcs.style = dwStyle;
    mcs.lParam = lParam;
    // hWndParent is the MDI client. The message has to be sent, not posted, because mcs lives on
    // this stack.
    return reinterpret_cast<HWND>(SendMessageW(hWndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
