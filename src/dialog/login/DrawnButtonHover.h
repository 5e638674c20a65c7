// Which of a dialog's drawn buttons the mouse is over: the one it leaves gets its leave look,
// the one it enters its hover look, and the window asks to hear when the mouse leaves it.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"

#include <map>

class CDrawnButtonHover {
public:
    // The mouse moved over hWnd and is now over button iNow (-1: none).
    void Move(HWND hWnd, std::map<int, CNCButton>& mapButtons, int iNow);
    // The mouse left the window (WM_MOUSELEAVE).
    void Leave(std::map<int, CNCButton>& mapButtons);

private:
    int m_iHover = -1;
    bool m_bTracking = false;
};
