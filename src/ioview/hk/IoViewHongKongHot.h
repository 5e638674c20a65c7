// The "综合排行" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHongKongHot : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHongKongHot)
public:
    CIoViewHongKongHot() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
