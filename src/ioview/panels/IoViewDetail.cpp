#include "ioview/panels/IoViewDetail.h"

IMPLEMENT_DYNCREATE(CIoViewDetail, CIoViewBase)
