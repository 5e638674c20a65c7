// The detail panel of the analysis panels. For now the frame only needs its kind; the panel comes with the analysis panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDetail : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDetail)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewDetail() = default;
};
