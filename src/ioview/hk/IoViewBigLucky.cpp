#include "ioview/hk/IoViewBigLucky.h"

IMPLEMENT_DYNCREATE(CIoViewBigLucky, CIoViewBase)
