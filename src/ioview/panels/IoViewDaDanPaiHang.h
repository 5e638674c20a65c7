// The "大单组合" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDaDanPaiHang : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDaDanPaiHang)
public:
    CIoViewDaDanPaiHang() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
