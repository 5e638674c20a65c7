// The "闪电图" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewTick : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTick)
public:
    CIoViewTick() = default;
};
