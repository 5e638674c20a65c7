#include "ioview/panels/IoViewRadar.h"

IMPLEMENT_DYNCREATE(CIoViewRadar, CIoViewBase)
