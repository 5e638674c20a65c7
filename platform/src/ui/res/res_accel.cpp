// Accelerator tables: handles, loading from resources, and key translation.
#include "afxres.h"
#include "winuser.h"
#include "winerror.h"
#include "res_internal.h"

#include <map>
#include <mutex>

namespace platform::res {

namespace {

// Handles are numbers never reused, so a destroyed table's handle stays invalid.
std::mutex g_accelMutex;
std::map<ULONG_PTR, std::vector<ACCEL>> g_tables;
std::map<std::pair<const void*, UINT>, HACCEL> g_loaded;   // (store, id) -> shared handle
ULONG_PTR g_nextAccel = 0x7A000;

HACCEL NewTable(std::vector<ACCEL> entries)
{
    std::lock_guard<std::mutex> lock(g_accelMutex);
    ULONG_PTR h = (g_nextAccel += 4);
    g_tables[h] = std::move(entries);
    return reinterpret_cast<HACCEL>(h);
}

bool CopyTable(HACCEL h, std::vector<ACCEL>* out)
{
    std::lock_guard<std::mutex> lock(g_accelMutex);
    auto it = g_tables.find(reinterpret_cast<ULONG_PTR>(h));
    if (it == g_tables.end())
        return false;
    *out = it->second;
    return true;
}

bool IsLoaded(HACCEL h)
{
    for (const auto& [key, handle] : g_loaded)
        if (handle == h)
            return true;
    return false;
}

} // namespace

} // namespace platform::res

namespace res = platform::res;

HACCEL CreateAcceleratorTableW(LPACCEL paccel, int cAccel)
{
    if (!paccel || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return res::NewTable(std::vector<ACCEL>(paccel, paccel + cAccel));
}

int CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    std::vector<ACCEL> t;
    if (!res::CopyTable(hAccelSrc, &t)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (!lpAccelDst)
        return int(t.size());
    int n = std::min(int(t.size()), std::max(cAccelEntries, 0));
    for (int i = 0; i < n; ++i)
        lpAccelDst[i] = t[size_t(i)];
    return n;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR lpTableName)
{
    if (!lpTableName)
        return nullptr;
    const res::ResourceEntry* e = res::FindEntry(RT_ACCELERATOR, lpTableName);
    if (!e) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto tableIt = e->store->accelerators.find(e->id);
    if (tableIt == e->store->accelerators.end() || tableIt->second.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(res::g_accelMutex);
        auto it = res::g_loaded.find({e->store, e->id});
        if (it != res::g_loaded.end())
            return it->second;
    }
    std::vector<ACCEL> entries;
    for (const res::AccelEntry& a : tableIt->second)
        entries.push_back(ACCEL{a.fVirt, a.key, a.cmd});
    HACCEL h = res::NewTable(std::move(entries));
    std::lock_guard<std::mutex> lock(res::g_accelMutex);
    auto [it, inserted] = res::g_loaded.emplace(std::make_pair(e->store, e->id), h);
    if (!inserted) {   // another thread loaded it meanwhile
        res::g_tables.erase(reinterpret_cast<ULONG_PTR>(h));
        return it->second;
    }
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    std::lock_guard<std::mutex> lock(res::g_accelMutex);
    auto it = res::g_tables.find(reinterpret_cast<ULONG_PTR>(hAccel));
    if (it == res::g_tables.end()) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    if (!res::IsLoaded(hAccel))
        res::g_tables.erase(it);
    return TRUE;
}

int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    if (!lpMsg)
        return 0;
    UINT msg = lpMsg->message;
    bool virt = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    bool chr = msg == WM_CHAR || msg == WM_SYSCHAR;
    if (!virt && !chr)
        return 0;
    std::vector<ACCEL> table;
    if (!res::CopyTable(hAccTable, &table)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    bool sys = msg == WM_SYSKEYDOWN || msg == WM_SYSCHAR;
    bool alt = GetKeyState(VK_MENU) < 0 || (sys && (HIWORD(lpMsg->lParam) & KF_ALTDOWN));
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    for (const ACCEL& a : table) {
        if (a.key != WORD(lpMsg->wParam))
            continue;
        if (a.fVirt & FVIRTKEY) {
            if (!virt || bool(a.fVirt & FCONTROL) != ctrl || bool(a.fVirt & FSHIFT) != shift ||
                bool(a.fVirt & FALT) != alt)
                continue;
        } else {
            // Character entries: the character decides; Alt must match (Alt+char comes as WM_SYSCHAR).
            if (!chr || bool(a.fVirt & FALT) != alt)
                continue;
        }
        if (!IsWindow(hWnd))
            return 0;
        SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
