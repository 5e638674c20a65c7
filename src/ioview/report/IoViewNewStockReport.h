// The "新股报价表" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewNewStockReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewNewStockReport)
public:
    CIoViewNewStockReport() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
