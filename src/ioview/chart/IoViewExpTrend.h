// The "指数走势" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewExpTrend : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewExpTrend)
public:
    CIoViewExpTrend() = default;
};
