// Which of a dialog's drawn buttons the mouse is over: the one it leaves gets its leave look,
// the one it enters its hover look, and the window asks to hear when the mouse leaves it.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"

#include <functional>
#include <map>

class CDrawnButtonHover {
public:
    // The argument each button's hover and leave take (the library's redraw flag): TRUE for
    // every button unless a dialog says otherwise.
    std::function<BOOL(int)> fnRedraw;
    // The mouse moved over hWnd and is now over button iNow (-1: none).
    void Move(HWND hWnd, std::map<int, CNCButton>& mapButtons, int iNow);
    // The mouse left the window (WM_MOUSELEAVE).
    void Leave(std::map<int, CNCButton>& mapButtons);

    // The created button under the point (only an enabled one with bEnabledOnly), -1 for none.
    static int Hit(const std::map<int, CNCButton>& mapButtons, CPoint point, bool bEnabledOnly = true);
    // Draws the created buttons that meet the clip rectangle (all of them for an empty one).
    static void Draw(Gdiplus::Graphics& g, std::map<int, CNCButton>& mapButtons, const CRect& rcClip);

private:
    BOOL RedrawOf(int iId) const { return fnRedraw ? fnRedraw(iId) : TRUE; }
    int m_iHover = -1;
    bool m_bTracking = false;
};
