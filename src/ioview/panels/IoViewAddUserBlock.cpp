#include "ioview/panels/IoViewAddUserBlock.h"

IMPLEMENT_DYNCREATE(CIoViewAddUserBlock, CIoViewBase)
