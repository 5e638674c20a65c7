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
    // The height of the panel's preferred size, from its rows and columns (the panel keeps
    // it as it lays out).
    int GetPreferredHeight() const { return m_iPreferredHeight; }
    int m_iPreferredHeight = 0;

private:
    CPriceTab m_PriceTab;
};
