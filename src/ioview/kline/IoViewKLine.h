// The K-line chart view. For now the frame only needs its kind; the chart comes with the K-line views.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewKLine : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    CIoViewKLine() = default;
};
