#include "ioview/report/IoViewNewStockReport.h"

IMPLEMENT_DYNCREATE(CIoViewNewStockReport, CIoViewBase)
