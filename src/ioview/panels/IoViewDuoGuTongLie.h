// The "多合约同列" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDuoGuTongLie : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDuoGuTongLie)
public:
    CIoViewDuoGuTongLie() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
