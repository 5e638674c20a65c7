// The "微型报价表" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewTinyReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTinyReport)
public:
    CIoViewTinyReport() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
