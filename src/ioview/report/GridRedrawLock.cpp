#include "ioview/report/GridRedrawLock.h"

void LockGridRedraw(CWnd& View, CWnd* pGrid, bool& bLocked)
{
    if (bLocked)
        return;
    bLocked = true;
    View.SendMessage(WM_SETREDRAW, FALSE, 0);
    if (pGrid && pGrid->GetSafeHwnd())
        pGrid->SendMessage(WM_SETREDRAW, FALSE, 0);
}

void UnLockGridRedraw(CWnd& View, CWnd* pGrid, bool& bLocked, const std::function<void()>& Reload)
{
    if (!bLocked)
        return;
    bLocked = false;
    const BOOL bWasVisible = View.IsWindowVisible();
    View.SendMessage(WM_SETREDRAW, TRUE, 0);
    if (pGrid && pGrid->GetSafeHwnd())
        pGrid->SendMessage(WM_SETREDRAW, TRUE, 0);
    Reload();
    if (!bWasVisible)
        View.ShowWindow(SW_HIDE);
}
