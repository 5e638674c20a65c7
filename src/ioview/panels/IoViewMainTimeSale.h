// The "主力监控" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMainTimeSale : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainTimeSale)
public:
    CIoViewMainTimeSale() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
