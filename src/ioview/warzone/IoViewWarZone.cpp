#include "ioview/warzone/IoViewWarZone.h"

IMPLEMENT_DYNCREATE(CIoViewWarZone, CIoViewBase)
