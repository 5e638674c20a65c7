#include "ioview/panels/IoViewMultiRank.h"

IMPLEMENT_DYNCREATE(CIoViewMultiRank, CIoViewBase)
