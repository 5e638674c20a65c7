#include "ioview/hk/IoViewHKBuySellInfo.h"

IMPLEMENT_DYNCREATE(CIoViewHKBuySellInfo, CIoViewBase)
