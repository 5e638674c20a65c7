#include "ioview/panels/IoViewPositions.h"

IMPLEMENT_DYNCREATE(CIoViewPositions, CIoViewBase)
