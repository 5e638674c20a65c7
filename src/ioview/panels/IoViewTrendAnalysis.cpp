#include "ioview/panels/IoViewTrendAnalysis.h"

IMPLEMENT_DYNCREATE(CIoViewTrendAnalysis, CIoViewBase)
