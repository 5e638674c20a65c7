#include "ioview/kline/IoViewKLine.h"

IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewBase)
