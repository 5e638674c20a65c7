// A tab-styled windowless button: a state frame of its image, or the state's background,
// with optional separator lines, then its caption.
#pragma once

#include "ctrlpack/NCButton.h"

class CTabNcButton : public CNCButton {
public:
    CTabNcButton() = default;
    ~CTabNcButton() override = default;

    // A line along the top edge while the button is checked.
    void ShowTopThreeDimeLine(int bShow) { m_bShowTopLine = bShow; }
    // A line at the right edge (image-less buttons).
    void ShowRightSpliterLine(int bShow) { m_bShowRightLine = bShow; }
    int IsTopThreeDimeLineShown() const { return m_bShowTopLine; }
    int IsRightSpliterLineShown() const { return m_bShowRightLine; }

    void DrawButton(Gdiplus::Graphics* pGraphics) override;

    // The image frame drawn for a state: 3 disabled, 2 pressed or checked, 1 hovered, 0;
    // each only when the image has more frames than that number.
    static int StateFrame(UINT nFrames, BOOL bDisabled, BOOL bPressedOrChecked, BOOL bHovered);

private:
    int m_bShowTopLine = 0;
    int m_bShowRightLine = 0;
};
