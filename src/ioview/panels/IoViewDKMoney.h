// The "多空资金" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDKMoney : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDKMoney)
public:
    CIoViewDKMoney() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
