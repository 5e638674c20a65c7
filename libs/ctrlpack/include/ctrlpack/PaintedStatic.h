// CPaintedStatic: a static that draws itself whole. Its background is never erased apart
// (no flicker) and WM_PAINT goes to Paint. UI thread only.
#pragma once

#include "afx.h"

class CPaintedStatic : public CStatic {
    DECLARE_DYNAMIC(CPaintedStatic)
protected:
    virtual void Paint(CDC& dc) = 0;
    // Erasing and painting; everything else goes to the static.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
