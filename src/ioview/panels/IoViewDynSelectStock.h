// The dynamic stock-picking view. For now the frame only needs its kind; the view comes with the feature panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDynSelectStock : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDynSelectStock)
public:
    CIoViewDynSelectStock() = default;
};
