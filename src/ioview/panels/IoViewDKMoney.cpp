#include "ioview/panels/IoViewDKMoney.h"

IMPLEMENT_DYNCREATE(CIoViewDKMoney, CIoViewBase)
