#include "ioview/report/IoViewReportMorvanSelect.h"

IMPLEMENT_DYNCREATE(CIoViewReportMorvanSelect, CIoViewBase)
