// The scatter chart of merchandise (the starry view). For now the frame only needs its kind
// and the state of its commands 33600-33650; the chart comes with the other chart panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CCmdUI;

class CIoViewStarry : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewStarry)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewStarry() = default;
    // The state of a menu item of its range while it is the active view. Until the chart
    // has settings to show, every item is enabled and none is checked.
    virtual void OnUpdateStarryCommand(CCmdUI* pCmdUI);
};
