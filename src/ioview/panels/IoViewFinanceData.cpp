#include "ioview/panels/IoViewFinanceData.h"

IMPLEMENT_DYNCREATE(CIoViewFinanceData, CIoViewBase)
