// The small lucky panel. For now the frame only needs its kind; the panel comes with the single-merchandise panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewSmLucky : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSmLucky)
public:
    CIoViewSmLucky() = default;
};
