#include "ioview/report/IoViewReportSelect.h"

IMPLEMENT_DYNCREATE(CIoViewReportSelect, CIoViewBase)
