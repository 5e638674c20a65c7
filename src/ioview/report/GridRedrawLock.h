// The redraw lock of a list view that is one grid: while a pane is dragged or a splitter
// tracked, neither the view nor its grid draws; on release the rows are reloaded once.
#pragma once

#include "afxwin.h"

#include <functional>

struct T_GridRedrawLock {
    bool m_bLocked = false;
    // A window that stops drawing reports itself hidden: whether the view was shown is
    // remembered when the lock comes on.
    bool m_bWasVisible = false;
};

// Stops the view's and the grid's drawing; nothing when already locked.
void LockGridRedraw(CWnd& View, CWnd* pGrid, T_GridRedrawLock& Lock);

// Lets both draw again and reloads the rows; a view that was hidden before the lock stays hidden.
void UnLockGridRedraw(CWnd& View, CWnd* pGrid, T_GridRedrawLock& Lock, const std::function<void()>& Reload);
