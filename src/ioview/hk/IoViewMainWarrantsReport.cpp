#include "ioview/hk/IoViewMainWarrantsReport.h"

IMPLEMENT_DYNCREATE(CIoViewMainWarrantsReport, CIoViewBase)
