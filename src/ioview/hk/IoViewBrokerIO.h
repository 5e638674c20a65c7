// The "券商进出" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewBrokerIO : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewBrokerIO)
public:
    CIoViewBrokerIO() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
