#include "ioview/panels/IoViewReportRank.h"

IMPLEMENT_DYNCREATE(CIoViewReportRank, CIoViewBase)
