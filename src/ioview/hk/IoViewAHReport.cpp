#include "ioview/hk/IoViewAHReport.h"

IMPLEMENT_DYNCREATE(CIoViewAHReport, CIoViewBase)
