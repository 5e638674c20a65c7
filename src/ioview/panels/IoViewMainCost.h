// The "主力成本" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMainCost : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainCost)
public:
    CIoViewMainCost() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
