// The "大吉大利" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMostLucky : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMostLucky)
public:
    CIoViewMostLucky() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
