// The merchandise-ecotope panel (related merchandise and a text). For now the view
// containers need its kind and the height it asks for; the panel comes with its own subsystem.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMerchEcotope : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMerchEcotope)
public:
    CIoViewMerchEcotope() = default;

    // The height the panel asks for: 60 in display mode 1 when it has related merchandise or
    // a text; 30 in every mode but 1 and 2; 30 in mode 2 only with a text; else 0.
    int GetPreferredHeight() const;

    int m_iDisplayMode = 1;
    bool m_bHasRelatedMerchs = false;
    CString m_StrText;
};
