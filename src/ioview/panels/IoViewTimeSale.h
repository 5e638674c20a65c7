// The time-and-sales table. For now the view containers need its kind;
// the view comes with its own subsystem.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewTimeSale : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTimeSale)
public:
    CIoViewTimeSale() = default;
};
