// The Hong Kong big lucky panel. For now the frame needs its kind and its display switch;
// the panel comes with the Hong Kong and cross-market views.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewBigLucky : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewBigLucky)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewBigLucky() = default;

    // Inverts the display mode and redraws both parts of the panel.
    void ToggleDisplayMode();
    bool GetDisplayMode() const { return m_bDisplayMode; }

private:
    bool m_bDisplayMode = false;
};
