// The "Vortel" indicator view. For now the view containers need its kind;
// the view comes with its own subsystem.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewVortel : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewVortel)
public:
    CIoViewVortel() = default;
};
