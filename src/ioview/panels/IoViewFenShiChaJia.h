// The time-filtered price-difference table. For now the frame needs its kind and its
// filter dialog; the table comes with the time-and-sales views.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewFenShiChaJia : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewFenShiChaJia)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewFenShiChaJia() = default;
    // Runs the time filter dialog and applies the chosen threshold. The dialog comes with
    // the time-and-sales views; until then nothing is shown and nothing changes.
    virtual void ShowFilterDialog() {}
};
