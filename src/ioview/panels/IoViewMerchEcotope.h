// The "商品生态" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMerchEcotope : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMerchEcotope)
public:
    CIoViewMerchEcotope() = default;
    IOVIEW_PLAIN_OPERATIONS()

    // The height the panel asks for: 60 in display mode 1 when it has related merchandise or
    // a text; 30 in every mode but 1 and 2; 30 in mode 2 only with a text; else 0.
    int GetPreferredHeight() const;

    int m_iDisplayMode = 1;
    bool m_bHasRelatedMerchs = false;
    CString m_StrText;
};
