// The "大单统计" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewTimeSaleStatistic : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTimeSaleStatistic)
public:
    CIoViewTimeSaleStatistic() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
