// The "套利分时图" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewTrendArbitrage : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrendArbitrage)
public:
    CIoViewTrendArbitrage() = default;
};
