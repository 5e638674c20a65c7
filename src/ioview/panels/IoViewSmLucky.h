// The small lucky panel. For now the frame needs its kind and its display switch; the panel
// comes with the single-merchandise panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewSmLucky : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSmLucky)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewSmLucky() = default;

    // Switches between the panel's two display modes and redraws.
    void ToggleDisplayMode();
    int GetDisplayMode() const { return m_iDisplayMode; }

private:
    int m_iDisplayMode = 0;
};
