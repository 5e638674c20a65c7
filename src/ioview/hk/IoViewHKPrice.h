// The "最新报价" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHKPrice : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHKPrice)
public:
    CIoViewHKPrice() = default;
    IOVIEW_PLAIN_OPERATIONS()
    // The height of what the panel shows now, in pixels; the panel keeps it current as it
    // lays out (expanded or collapsed).
    int m_iContentHeight = 0;
};
