// The single-merchandise ranking panel. For now the frame only needs its kind; the panel comes with the single-merchandise panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewSingleReportEx : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSingleReportEx)
public:
    CIoViewSingleReportEx() = default;
};
