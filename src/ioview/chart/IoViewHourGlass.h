// The "市场轮廓" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/chart/IoViewChart.h"

namespace hourclass {

class CIoViewHourGlass : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewHourGlass)
public:
    CIoViewHourGlass() = default;
};

}  // namespace hourclass
