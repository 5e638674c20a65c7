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

const bool g_installed = [] {
    platform::core::SetSystemClassLoader(LoadSystemClass);
    return true;
}();

} // namespace

} // namespace platform::ui
