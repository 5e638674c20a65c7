// The quote panel of one merchandise. For now the frame needs its kind and its tab strip's
// own-stock button; the panel comes with the quote-panel views.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/price/PriceTab.h"

class CIoViewPrice : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewPrice)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewPrice() = default;

    CPriceTab& GetPriceTab() { return m_PriceTab; }

private:
    CPriceTab m_PriceTab;
};
