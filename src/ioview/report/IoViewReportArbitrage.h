// The arbitrage quote list. For now the frame only needs its kind; the list comes with the quote lists.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewReportArbitrage : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReportArbitrage)
public:
    CIoViewReportArbitrage() = default;
};
