// The quote panel of one merchandise. For now the frame only needs its kind; the panel comes with the quote-panel views.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewPrice : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewPrice)
public:
    CIoViewPrice() = default;
};
