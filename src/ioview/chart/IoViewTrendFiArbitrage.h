// The "期指套利" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewTrendFiArbitrage : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrendFiArbitrage)
public:
    CIoViewTrendFiArbitrage() = default;
};
