// The "国际期货" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHKFuturesReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHKFuturesReport)
public:
    CIoViewHKFuturesReport() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
