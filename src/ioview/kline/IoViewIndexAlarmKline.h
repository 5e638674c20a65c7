// The "指标走势" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewIndexAlarmKline : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewIndexAlarmKline)
public:
    CIoViewIndexAlarmKline() = default;
};
