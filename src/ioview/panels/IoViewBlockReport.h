// The block report. For now the frame only needs its kind; the report comes with the feature panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewBlockReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewBlockReport)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewBlockReport() = default;
};
