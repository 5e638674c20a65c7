// The "量价图" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewFenJiaBiao : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewFenJiaBiao)
public:
    CIoViewFenJiaBiao() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
