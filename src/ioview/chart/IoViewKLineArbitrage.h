// The "套利K线图" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewKLineArbitrage : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewKLineArbitrage)
public:
    CIoViewKLineArbitrage() = default;
};
