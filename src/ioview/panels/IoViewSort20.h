// The ranking board of twenty. For now the frame only needs its kind; the board comes with the single-merchandise panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewSort20 : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSort20)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewSort20() = default;
};
