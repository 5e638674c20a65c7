#include "ioview/panels/IoViewBlockReport.h"

IMPLEMENT_DYNCREATE(CIoViewBlockReport, CIoViewBase)
