#include "ioview/panels/IoViewSmLucky.h"

IMPLEMENT_DYNCREATE(CIoViewSmLucky, CIoViewBase)
