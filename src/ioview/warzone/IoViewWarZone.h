// The "热点战区" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewWarZone : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewWarZone)
public:
    CIoViewWarZone() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
