// A tab-styled windowless button: a CNCButton that, without an image, fills its state's
// background, can draw a separator line at its right edge and, while checked, a line
// along its top edge. The view manager's tab bar and the quote list's tab bar use it.
#pragma once

#include "ctrlpack/NCButton.h"

class CTabNcButton : public CNCButton {
public:
    CTabNcButton() = default;
    ~CTabNcButton() override = default;

    void ShowTopThreeDimeLine(int bShow) { m_bTopLine = bShow; }
    void ShowRightSpliterLine(int bShow) { m_bRightLine = bShow; }
    int IsTopThreeDimeLineShown() const { return m_bTopLine; }
    int IsRightSpliterLineShown() const { return m_bRightLine; }

    void DrawButton(Gdiplus::Graphics* pGraphics) override;

private:
    int m_bTopLine = 0;
    int m_bRightLine = 0;
};
