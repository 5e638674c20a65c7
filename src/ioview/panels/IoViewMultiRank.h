// The "多排名同列" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMultiRank : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMultiRank)
public:
    CIoViewMultiRank() = default;
    IOVIEW_PLAIN_OPERATIONS()
};
