#include "ioview/chart/IoViewChouMa.h"

IMPLEMENT_DYNCREATE(CIoViewChouMa, CIoViewChart)
