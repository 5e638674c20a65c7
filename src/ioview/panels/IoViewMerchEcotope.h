// The "商品生态" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMerchEcotope : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMerchEcotope)
public:
    CIoViewMerchEcotope() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
