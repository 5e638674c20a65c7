#include "ioview/panels/IoViewMainCost.h"

IMPLEMENT_DYNCREATE(CIoViewMainCost, CIoViewBase)
