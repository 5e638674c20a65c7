#include "ioview/panels/IoViewWebCapitalFlow.h"

IMPLEMENT_DYNCREATE(CIoViewWebCapitalFlow, CIoViewBase)
