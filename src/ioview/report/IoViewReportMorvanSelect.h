// The "Korvane精选" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewReportMorvanSelect : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReportMorvanSelect)
public:
    CIoViewReportMorvanSelect() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
