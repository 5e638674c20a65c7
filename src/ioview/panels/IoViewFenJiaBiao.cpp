#include "ioview/panels/IoViewFenJiaBiao.h"

IMPLEMENT_DYNCREATE(CIoViewFenJiaBiao, CIoViewBase)
