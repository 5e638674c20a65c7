#include "ioview/panels/IoViewPhaseSort.h"

IMPLEMENT_DYNCREATE(CIoViewPhaseSort, CIoViewBase)
