#include "ioview/hk/IoViewMostLucky.h"

IMPLEMENT_DYNCREATE(CIoViewMostLucky, CIoViewBase)
