// Shared by the MFC wrappers of the common controls.
#pragma once

#include "afxcmn.h"

#include <map>
#include <memory>

namespace platform::ui::cc {

// CWnd::CreateEx for a control of class `cls` as the MFC wrappers' Create does.
inline BOOL CreateCcControl(CWnd* self, LPCWSTR cls, DWORD dwExStyle, DWORD dwStyle, const RECT& rect,
                            CWnd* pParentWnd, UINT nID)
{
    return self->CreateEx(dwExStyle, cls, nullptr, dwStyle, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                          reinterpret_cast<HMENU>(UINT_PTR(nID)));
}

// The object for a control window that the program did not wrap itself (a list
// view's header, a tooltip control made by a control): the program's own object
// when it subclassed the window, else one of ours of the right class that never
// owns the window (as MFC's temporary objects do, but of the derived class).
template <class T>
T* WrapperFor(HWND h)
{
    if (!h || !::IsWindow(h))
        return nullptr;
    if (T* p = dynamic_cast<T*>(CWnd::FromHandlePermanent(h)))
        return p;
    struct Release {
        void operator()(T* p) const
        {
            p->m_hWnd = nullptr;
            delete p;
        }
    };
    static std::map<HWND, std::unique_ptr<T, Release>> wrappers;
    for (auto it = wrappers.begin(); it != wrappers.end();)
        it = ::IsWindow(it->first) ? std::next(it) : wrappers.erase(it);
    auto& slot = wrappers[h];
    if (!slot) {
        slot.reset(new T);
        slot->m_hWnd = h;
    }
    return slot.get();
}

} // namespace platform::ui::cc
