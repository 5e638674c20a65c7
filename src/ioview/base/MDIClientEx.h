// The frame's MDI client window (the area behind the pages), subclassed so that it shows
// the background picture stretched over the whole area and draws its sunken edge only at
// the top and bottom.
#pragma once

#include "afx.h"

namespace Gdiplus {
class Image;
}

class CMDIClientEx : public CWnd {
    DECLARE_DYNAMIC(CMDIClientEx)
public:
    // Loads the background picture; without a readable one, none is kept.
    CMDIClientEx();
    ~CMDIClientEx() override;

    bool HasBackgroundImage() const { return m_pBkImage != nullptr; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

private:
    Gdiplus::Image* m_pBkImage = nullptr;
};
