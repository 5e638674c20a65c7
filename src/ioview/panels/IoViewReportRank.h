// The "报价排行" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewReportRank : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReportRank)
public:
    CIoViewReportRank() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
