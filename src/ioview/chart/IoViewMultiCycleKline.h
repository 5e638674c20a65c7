// The "多周期同列" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewMultiCycleKline : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewMultiCycleKline)
public:
    CIoViewMultiCycleKline() = default;
};
