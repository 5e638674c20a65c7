#include "ioview/panels/IoViewCapitalFlow.h"

IMPLEMENT_DYNCREATE(CIoViewCapitalFlow, CIoViewBase)
