// The "资金流向" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewWebCapitalFlow : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewWebCapitalFlow)
public:
    CIoViewWebCapitalFlow() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
