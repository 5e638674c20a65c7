// The "持仓仓位" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewPositions : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewPositions)
public:
    CIoViewPositions() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
