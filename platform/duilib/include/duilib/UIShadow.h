// Window shadows: a soft shadow drawn by a layered window around a top-level
// window, following it as it moves, resizes, shows and hides.
#pragma once

#include "duilib/UIDefine.h"

namespace DuiLib {

class CPaintManagerUI;

namespace detail {
class ShadowWindow;
}

// The shadow a layout asks for (Window attributes showshadow, shadowsize...).
// The paint manager owns one and creates it with the window.
class CShadowUI {
public:
    CShadowUI();
    ~CShadowUI();
    CShadowUI(const CShadowUI&) = delete;
    CShadowUI& operator=(const CShadowUI&) = delete;

    static bool Initialize(HINSTANCE hInstance);
    // Creates the shadow window for the manager's window (when shown).
    void Create(CPaintManagerUI* pPaintManager);

    void ShowShadow(bool bShow);
    bool IsShowShadow() const { return m_bIsShowShadow; }
    void DisableShadow(bool bDisable);
    bool IsDisableShadow() const { return m_bIsDisableShadow; }

    bool SetSize(int NewSize = 0);
    bool SetSharpness(unsigned int NewSharpness = 5);
    bool SetDarkness(unsigned int NewDarkness = 200);
    bool SetPosition(int NewXOffset = 5, int NewYOffset = 5);
    bool SetColor(COLORREF NewColor = 0);
    bool SetImage(LPCTSTR szImage);
    bool SetShadowCorner(RECT rcCorner);
    bool CopyShadow(CShadowUI* pShadow);

    // The shadow's own window (null until created).
    HWND GetHWND() const;

private:
    detail::ShadowWindow* m_pImpl;
    bool m_bIsShowShadow = false;
    bool m_bIsDisableShadow = false;
};

} // namespace DuiLib
