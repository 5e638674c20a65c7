// The "即时监察" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMainMonitoring : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainMonitoring)
public:
    CIoViewMainMonitoring() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
