// The "四度空间" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMarketProfile : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMarketProfile)
public:
    CIoViewMarketProfile() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
