#include "ioview/panels/IoViewDuoGuTongLie.h"

IMPLEMENT_DYNCREATE(CIoViewDuoGuTongLie, CIoViewBase)
