#include "ioview/panels/IoViewMerchEcotope.h"

IMPLEMENT_DYNCREATE(CIoViewMerchEcotope, CIoViewBase)
