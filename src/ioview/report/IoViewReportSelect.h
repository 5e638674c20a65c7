// The stock-selection report view. For now the frame only needs its kind; the list comes with the quote-list views.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewReportSelect : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReportSelect)
public:
    CIoViewReportSelect() = default;
};
