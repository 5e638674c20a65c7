// The "买卖经纪" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHKBuySellData : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHKBuySellData)
public:
    CIoViewHKBuySellData() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
