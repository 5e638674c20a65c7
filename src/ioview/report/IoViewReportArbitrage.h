// The arbitrage quote list. For now the frame needs its kind and the selected row's
// arbitrage; the list comes with the quote lists.
#pragma once

#include "ioview/base/IoViewBase.h"

class CArbitrage;

class CIoViewReportArbitrage : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReportArbitrage)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewReportArbitrage() = default;

    // The arbitrage of the last selected row; null for none or the header row (the list
    // has no rows yet).
    virtual CArbitrage* GetSelectedArbitrage() { return nullptr; }
};
