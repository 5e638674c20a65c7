// The "港股成交统计" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMarketData : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMarketData)
public:
    CIoViewMarketData() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
