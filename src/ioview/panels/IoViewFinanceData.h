// The "基本数据" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewFinanceData : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewFinanceData)
public:
    CIoViewFinanceData() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
