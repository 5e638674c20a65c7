// The market radar list. For now the frame only needs its kind; the list comes with the alarms and monitoring.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewRadar : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewRadar)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewRadar() = default;
};
