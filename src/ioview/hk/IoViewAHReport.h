// The "AH行情" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewAHReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewAHReport)
public:
    CIoViewAHReport() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
