#include "ioview/hk/IoViewHKBuySellData.h"

IMPLEMENT_DYNCREATE(CIoViewHKBuySellData, CIoViewBase)
