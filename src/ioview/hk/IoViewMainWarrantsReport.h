// The Hong Kong main warrants list. For now the frame needs its kind and the warrants report
// hands it an underlying to show; the list comes with the Hong Kong quote lists.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMainWarrantsReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainWarrantsReport)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewMainWarrantsReport() = default;

    // Shows that merchandise: it becomes the current one and the caption is repainted. The
    // list's report request comes with the list itself; a null merchandise changes nothing.
    void RequestReportFrom(CMerch* pMerch);
};
