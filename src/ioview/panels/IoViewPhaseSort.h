// The phase ranking list. For now the frame only needs its kind; the list comes with the feature panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewPhaseSort : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewPhaseSort)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewPhaseSort() = default;
};
