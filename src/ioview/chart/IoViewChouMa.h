// The "筹码分布" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

class CIoViewChouMa : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewChouMa)
public:
    CIoViewChouMa() = default;
};
