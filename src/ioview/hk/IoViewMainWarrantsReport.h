// The Hong Kong main warrants list. For now the frame only needs its kind; the list comes with the Hong Kong quote lists.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMainWarrantsReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainWarrantsReport)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewMainWarrantsReport() = default;
};
