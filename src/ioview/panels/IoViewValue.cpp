#include "ioview/panels/IoViewValue.h"

IMPLEMENT_DYNCREATE(CIoViewValue, CIoViewBase)
