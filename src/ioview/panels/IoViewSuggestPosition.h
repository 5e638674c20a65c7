// The "建议仓位" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewSuggestPosition : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSuggestPosition)
public:
    CIoViewSuggestPosition() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
