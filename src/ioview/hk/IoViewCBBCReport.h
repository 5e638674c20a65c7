// The "牛熊证" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewCBBCReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewCBBCReport)
public:
    CIoViewCBBCReport() = default;
    IOVIEW_PLAIN_OPERATIONS()
    // The report type whose columns the list shows (Hong Kong warrants and contracts).
    int GetReportType() const { return 7; }
};
