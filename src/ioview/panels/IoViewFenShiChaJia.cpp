#include "ioview/panels/IoViewFenShiChaJia.h"

IMPLEMENT_DYNCREATE(CIoViewFenShiChaJia, CIoViewBase)
