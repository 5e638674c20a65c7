// The "香港期权" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewOptionsReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewOptionsReport)
public:
    CIoViewOptionsReport() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
