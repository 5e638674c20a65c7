#include "ioview/report/IoViewTinyReport.h"

IMPLEMENT_DYNCREATE(CIoViewTinyReport, CIoViewBase)
