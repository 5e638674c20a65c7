// The "Kelvaro" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewTrendAnalysis : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTrendAnalysis)
public:
    CIoViewTrendAnalysis() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
