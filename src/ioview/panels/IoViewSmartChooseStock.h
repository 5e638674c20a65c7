// The "智能选股" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewSmartChooseStock : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSmartChooseStock)
public:
    CIoViewSmartChooseStock() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
