// Hooks of the UI thread (SetWindowsHookEx): keyboard and mouse hooks see
// input as the queue hands it out and may drop it, WH_GETMESSAGE sees every
// message handed out, WH_CALLWNDPROC(RET) every sent message. And
// AttachThreadInput, which has nothing to join with one UI thread.
#include "core_state.h"
#include "sys/kobject.h"
#include "winerror.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace platform::core {

namespace hooks_impl {

struct Hook {
    int type = 0;
    HOOKPROC proc = nullptr;
    std::atomic<bool> dead{false};
};

constexpr int kHookKinds = WH_MAX - WH_MIN + 1;

std::mutex g_hookLock;
std::vector<std::shared_ptr<Hook>> g_hookChains[kHookKinds];  // newest first
std::atomic<int> g_hookCount[kHookKinds];

int HookSlot(int type)
{
    return type - WH_MIN;
}

bool HookKindServed(int type)
{
    return type == WH_KEYBOARD || type == WH_MOUSE || type == WH_GETMESSAGE || type == WH_CALLWNDPROC ||
           type == WH_CALLWNDPROCRET;
}

bool AnyHook(int type)
{
    return g_hookCount[HookSlot(type)].load(std::memory_order_relaxed) > 0;
}

// One walk along a chain. CallNextHookEx calls the hook after the one running
// in the innermost walk (whatever handle it is given, as Windows does now).
struct HookWalk {
    std::vector<std::shared_ptr<Hook>> chain;
    size_t current = 0;
};
thread_local std::vector<HookWalk*> t_hookWalks;

// Calls the first live hook from `from` on; 0 when there is none.
LRESULT CallHookFrom(HookWalk& walk, size_t from, int code, WPARAM wParam, LPARAM lParam)
{
    while (from < walk.chain.size() && walk.chain[from]->dead)
        ++from;
    if (from >= walk.chain.size())
        return 0;
    const size_t saved = walk.current;
    walk.current = from;
    std::shared_ptr<Hook> hook = walk.chain[from];
    LRESULT r = hook->proc(code, wParam, lParam);
    walk.current = saved;
    return r;
}

LRESULT RunHookChain(int type, int code, WPARAM wParam, LPARAM lParam)
{
    HookWalk walk;
    {
        std::lock_guard<std::mutex> guard(g_hookLock);
        walk.chain = g_hookChains[HookSlot(type)];
    }
    t_hookWalks.push_back(&walk);
    struct Pop {
        ~Pop() { t_hookWalks.pop_back(); }
    } pop;
    return CallHookFrom(walk, 0, code, wParam, lParam);
}

HHOOK HookHandle(const Hook* h)
{
    return reinterpret_cast<HHOOK>(const_cast<Hook*>(h));
}

bool IsHookedMouseMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// Input attachments: pairs (attach, attachTo) made by AttachThreadInput.
std::mutex g_attachLock;
std::set<std::pair<DWORD, DWORD>> g_attached;

} // namespace hooks_impl
using namespace hooks_impl;

bool InputHooksInstalled()
{
    return AnyHook(WH_KEYBOARD) || AnyHook(WH_MOUSE);
}

bool InputHooksDrop(const MSG& m, bool remove)
{
    const int code = remove ? HC_ACTION : HC_NOREMOVE;
    const UINT msg = m.message;
    if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) {
        if (!AnyHook(WH_KEYBOARD))
            return false;
        return RunHookChain(WH_KEYBOARD, code, m.wParam, m.lParam) != 0;
    }
    if (!IsHookedMouseMessage(msg) || !AnyHook(WH_MOUSE))
        return false;
    MOUSEHOOKSTRUCTEX info{};
    info.pt = m.pt;
    info.hwnd = m.hwnd;
    const bool nonClient = msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK;
    info.wHitTestCode = nonClient ? UINT(m.wParam) : UINT(HTCLIENT);
    if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL || msg == WM_XBUTTONDOWN || msg == WM_XBUTTONUP ||
        msg == WM_XBUTTONDBLCLK)
        info.mouseData = DWORD(HIWORD(m.wParam)) << 16;
    return RunHookChain(WH_MOUSE, code, WPARAM(msg), reinterpret_cast<LPARAM>(&info)) != 0;
}

void GetMessageHooks(MSG* m, bool remove)
{
    if (AnyHook(WH_GETMESSAGE))
        RunHookChain(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(m));
}

LRESULT CallSentProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool fromThisThread)
{
    if (!AnyHook(WH_CALLWNDPROC) && !AnyHook(WH_CALLWNDPROCRET))
        return CallProc(w, msg, wParam, lParam);
    const HWND hwnd = w ? w->hwnd : nullptr;
    if (AnyHook(WH_CALLWNDPROC)) {
        CWPSTRUCT cwp{lParam, wParam, msg, hwnd};
        RunHookChain(WH_CALLWNDPROC, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
        // A hook may have destroyed the window.
        w = PeekHandle(hwnd);
    }
    const LRESULT r = CallProc(w, msg, wParam, lParam);
    if (AnyHook(WH_CALLWNDPROCRET)) {
        CWPRETSTRUCT ret{r, lParam, wParam, msg, hwnd};
        RunHookChain(WH_CALLWNDPROCRET, HC_ACTION, fromThisThread ? 1 : 0, reinterpret_cast<LPARAM>(&ret));
    }
    return r;
}

} // namespace platform::core

using namespace platform::core;

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hMod, DWORD dwThreadId)
{
    if (idHook < WH_MIN || idHook > WH_MAX) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!lpfn) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    if (dwThreadId == 0 && !hMod) {
        SetLastError(ERROR_HOOK_NEEDS_HMOD);
        return nullptr;
    }
    if (dwThreadId != 0 && dwThreadId != UiThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!HookKindServed(idHook)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto hook = std::make_shared<Hook>();
    hook->type = idHook;
    hook->proc = lpfn;
    std::lock_guard<std::mutex> guard(g_hookLock);
    auto& chain = g_hookChains[HookSlot(idHook)];
    chain.insert(chain.begin(), hook);
    g_hookCount[HookSlot(idHook)].fetch_add(1);
    return HookHandle(hook.get());
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    for (int t = 0; t < kHookKinds; ++t) {
        auto& chain = g_hookChains[t];
        auto it = std::find_if(chain.begin(), chain.end(), [&](const auto& h) { return HookHandle(h.get()) == hhk; });
        if (it != chain.end()) {
            (*it)->dead = true;  // a walk holding it passes over it
            chain.erase(it);
            g_hookCount[t].fetch_sub(1);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK, int nCode, WPARAM wParam, LPARAM lParam)
{
    if (t_hookWalks.empty())
        return 0;
    HookWalk& walk = *t_hookWalks.back();
    return CallHookFrom(walk, walk.current + 1, nCode, wParam, lParam);
}

BOOL AttachThreadInput(DWORD idAttach, DWORD idAttachTo, BOOL fAttach)
{
    const DWORD ui = UiThreadId();
    const DWORD other = idAttach == ui ? idAttachTo : idAttach;
    const bool valid = idAttach != idAttachTo && ui != 0 && (idAttach == ui || idAttachTo == ui) &&
                       platform::sys::ThreadRunning(other);
    if (!valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_attachLock);
    if (fAttach) {
        g_attached.insert({idAttach, idAttachTo});
        return TRUE;
    }
    if (g_attached.erase({idAttach, idAttachTo}) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
