// The Hong Kong big lucky panel. For now the frame only needs its kind; the panel comes with the Hong Kong and cross-market views.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewBigLucky : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewBigLucky)
public:
    CIoViewBigLucky() = default;
};
