// The intraday time-sharing chart. For now the frame only needs its kind (a chart view);
// the chart comes with the intraday trend views.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewTrend : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrend)
public:
    CIoViewTrend() = default;
};
