// The detail panel of the analysis panels. For now the frame only needs its kind; the panel comes with the analysis panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewDetail : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDetail)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewDetail() = default;
    // The height of the panel's content in pixels (its header and 25 per row), set by the
    // panel as it lays out.
    int m_iContentHeight = 0;
};
