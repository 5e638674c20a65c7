#include "ioview/panels/IoViewSingleReportEx.h"

IMPLEMENT_DYNCREATE(CIoViewSingleReportEx, CIoViewBase)
