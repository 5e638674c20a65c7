// The window classes of the layer itself ("Edit", "SysListView32", "#32770"...)
// are registered on first use: the core asks this loader for class names it does
// not know, and each area registers its own.
#include "wintypes.h"
#include "core/core_internal.h"

namespace platform::ui {

// Defined by the areas that have window classes; weak so an area may be absent.
__attribute__((weak)) bool RegisterCtlClass(LPCWSTR name);
__attribute__((weak)) bool RegisterCcClass(LPCWSTR name);
__attribute__((weak)) bool RegisterDlgClass(LPCWSTR name);
__attribute__((weak)) bool RegisterMenuClass(LPCWSTR name);
__attribute__((weak)) bool RegisterFrameClass(LPCWSTR name);

// Menu bars of top-level windows, drawn and tracked by the menu area.
__attribute__((weak)) int MenuBarHeight(HWND hwnd, int barWidth);
__attribute__((weak)) void PaintMenuBar(HWND hwnd, HDC hdc, const RECT& bar);
__attribute__((weak)) bool MenuBarSysCommand(HWND hwnd, WPARAM sysCommand, LPARAM lParam);
__attribute__((weak)) void MenuWindowDestroyed(HWND hwnd);
__attribute__((weak)) void PaintWindowScrollBars(HWND hwnd, HDC hdc);
__attribute__((weak)) bool TrackWindowScrollBar(HWND hwnd, int hitTest, POINT screenPt);

namespace {

bool LoadSystemClass(LPCWSTR name)
{
    bool (*const loaders[])(LPCWSTR) = {RegisterCtlClass, RegisterCcClass, RegisterDlgClass, RegisterMenuClass,
                                        RegisterFrameClass};
    for (auto fn : loaders)
        if (fn && fn(name))
            return true;
    return false;
}

const platform::core::MenuBarHooks g_menuBars = {MenuBarHeight, PaintMenuBar, MenuBarSysCommand,
                                                 MenuWindowDestroyed};

const bool g_installed = [] {
    platform::core::SetSystemClassLoader(LoadSystemClass);
    if (MenuBarHeight && PaintMenuBar && MenuBarSysCommand)
        platform::core::SetMenuBarHooks(&g_menuBars);
    if (PaintWindowScrollBars && TrackWindowScrollBar)
        platform::core::SetScrollBarHooks(PaintWindowScrollBars, TrackWindowScrollBar);
    return true;
}();

} // namespace

} // namespace platform::ui
