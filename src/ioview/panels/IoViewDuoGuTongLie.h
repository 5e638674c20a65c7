// The "多合约同列" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "quotemodel/Merch.h"

class CIoViewDuoGuTongLie : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDuoGuTongLie)
public:
    CIoViewDuoGuTongLie() = default;
    // The current contract cell shows the merchandise (null: keeps its own). Until the
    // cells come the view has the one cell of its caption.
    void SetCurrentCellMerch(CMerch* pMerch)
    {
        if (pMerch)
            OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    IOVIEW_PLAIN_OPERATIONS()
};
