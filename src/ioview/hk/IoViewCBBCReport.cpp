#include "ioview/hk/IoViewCBBCReport.h"

IMPLEMENT_DYNCREATE(CIoViewCBBCReport, CIoViewBase)
