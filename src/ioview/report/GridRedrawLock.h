// The redraw lock of a list view that is one grid: while a pane is dragged or a splitter
// tracked, neither the view nor its grid draws; on release the rows are reloaded once.
#pragma once

#include "afxwin.h"

#include <functional>

// Stops the view's and the grid's drawing; nothing when already locked.
void LockGridRedraw(CWnd& View, CWnd* pGrid, bool& bLocked);

// Lets both draw again and reloads the rows. Lifting the lock shows the view: one that was
// hidden under it is hidden again.
void UnLockGridRedraw(CWnd& View, CWnd* pGrid, bool& bLocked, const std::function<void()>& Reload);
