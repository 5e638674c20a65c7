// The "图表管理" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewGraph : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewGraph)
public:
    CIoViewGraph() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
