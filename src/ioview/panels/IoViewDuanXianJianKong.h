// The "短线监控" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDuanXianJianKong : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDuanXianJianKong)
public:
    CIoViewDuanXianJianKong() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
