// CWndShadow: a soft shadow around any top-level window (size, sharpness,
// darkness, offset and colour), drawn by a layered window that follows it.
#pragma once

#include "duilib/UIDefine.h"

namespace DuiLib {
namespace detail {
class ShadowWindow;
}

class CWndShadow {
public:
    CWndShadow();
    virtual ~CWndShadow();
    CWndShadow(const CWndShadow&) = delete;
    CWndShadow& operator=(const CWndShadow&) = delete;

    // Registers the shadow window class; call once at start-up.
    static bool Initialize(HINSTANCE hInstance);
    // Starts shadowing hParentWnd (a top-level window); the shadow goes with it.
    void Create(HWND hParentWnd);

    // Ranges as the classic library has them; false (and no change) outside.
    bool SetSize(int NewSize = 0);                     // -20..20 pixels
    bool SetSharpness(unsigned int NewSharpness = 5);  // 0..20 pixels of blur
    bool SetDarkness(unsigned int NewDarkness = 200);  // 0..255
    bool SetPosition(int NewXOffset = 5, int NewYOffset = 5);  // -20..20 each
    bool SetColor(COLORREF NewColor = 0);

    HWND GetHWND() const;

private:
    detail::ShadowWindow* m_pImpl;
};

} // namespace DuiLib

using DuiLib::CWndShadow;
