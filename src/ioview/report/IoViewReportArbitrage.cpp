#include "ioview/report/IoViewReportArbitrage.h"

IMPLEMENT_DYNCREATE(CIoViewReportArbitrage, CIoViewBase)
