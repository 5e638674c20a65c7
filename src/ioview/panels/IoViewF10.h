// The "基本面分析" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewF10 : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewF10)
public:
    CIoViewF10() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
