/*
 * Pairs a lock that turns drawing off with an unlock that turns it on; the flag in Lock makes a
 * repeated call of either do nothing.
 */
#include "ioview/report/GridRedrawLock.h"

void LockGridRedraw(CWnd& View, CWnd* pGrid, T_GridRedrawLock& Lock)
{
    if (Lock.m_bLocked)
        return;
    Lock.m_bLocked = true;
    // Read before WM_SETREDRAW goes out; afterwards it would be false.
    Lock.m_bWasVisible = View.IsWindowVisible() != FALSE;
    View.SendMessage(WM_SETREDRAW, FALSE, 0);
    if (pGrid && pGrid->GetSafeHwnd())
        pGrid->SendMessage(WM_SETREDRAW, FALSE, 0);
}

void UnLockGridRedraw(CWnd& View, CWnd* pGrid, T_GridRedrawLock& Lock, const std::function<void()>& Reload)
{
    if (!Lock.m_bLocked)
        return;
    Lock.m_bLocked = false;
    // Drawing again shows the window, whether or not it was shown before.
    View.SendMessage(WM_SETREDRAW, TRUE, 0);
    if (pGrid && pGrid->GetSafeHwnd())
        pGrid->SendMessage(WM_SETREDRAW, TRUE, 0);
    Reload();
    if (!Lock.m_bWasVisible)
        View.ShowWindow(SW_HIDE);
}
