// The "相关数值" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewValue : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewValue)
public:
    CIoViewValue() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
