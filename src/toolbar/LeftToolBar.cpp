#include "toolbar/LeftToolBar.h"

IMPLEMENT_DYNAMIC(CLeftToolBar, CToolBar)

namespace {
CLeftToolBar g_LeftToolBar;
}

CLeftToolBar* CLeftToolBar::Instance()
{
    return &g_LeftToolBar;
}

// Without a window there is nothing to show; no part of the program creates one.
bool CLeftToolBar::OnCfmPageShown(HWND, const CString&, const CString&, bool)
{
    return HasWindow();
}

void CLeftToolBar::OnPageClosed(HWND) {}

void CLeftToolBar::OnPageActivated(HWND, bool) {}

void CLeftToolBar::ShowForPage(const CString&) {}

void CLeftToolBar::OnViewTypeChanged(int) {}

bool CLeftToolBar::UiNotifyUpdate()
{
    return false;
}

void CLeftToolBar::SkinNotifyUpdate(const E_SkinFaceUpdate&) {}
