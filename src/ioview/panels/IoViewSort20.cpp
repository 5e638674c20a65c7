#include "ioview/panels/IoViewSort20.h"

IMPLEMENT_DYNCREATE(CIoViewSort20, CIoViewBase)
