// The "分笔成交" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewTimeSale : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTimeSale)
public:
    CIoViewTimeSale() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
