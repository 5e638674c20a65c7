// The Hong Kong price panel. For now the view containers need its kind;
// the view comes with its own subsystem.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewHKPrice : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewHKPrice)
public:
    CIoViewHKPrice() = default;
    // The height of what the panel shows now, in pixels; the panel keeps it current as it
    // lays out (expanded or collapsed).
    int m_iContentHeight = 0;
};
