// The frame's MDI client window, subclassed so that the page area paints in the skin's
// colour instead of the system's application-workspace grey.
#pragma once

#include "afx.h"

class CMDIClientEx : public CWnd {
    DECLARE_DYNAMIC(CMDIClientEx)
public:
    CMDIClientEx() = default;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
