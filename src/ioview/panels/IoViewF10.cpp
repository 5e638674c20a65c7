#include "ioview/panels/IoViewF10.h"

IMPLEMENT_DYNCREATE(CIoViewF10, CIoViewBase)
