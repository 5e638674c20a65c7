// The "大单排行" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewTimeSaleRank : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTimeSaleRank)
public:
    CIoViewTimeSaleRank() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
