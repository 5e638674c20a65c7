/*
 * Routes WM_PAINT to the derived class's Paint() and claims the background erase, so Paint() must
 * fill the whole client area itself.
 */
#include "ctrlpack/PaintedStatic.h"

IMPLEMENT_DYNAMIC(CPaintedStatic, CStatic)

LRESULT CPaintedStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(dc);
        return 0;
    }
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}
