// The "Vortel" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewVortel : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewVortel)
public:
    CIoViewVortel() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
