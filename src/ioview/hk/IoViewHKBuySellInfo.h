// The Hong Kong buy/sell broker panel. For now the frame only needs its kind; the panel comes with the Hong Kong quote panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHKBuySellInfo : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHKBuySellInfo)
public:
    CIoViewHKBuySellInfo() = default;
};
