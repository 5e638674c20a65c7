#include "ioview/panels/IoViewMarketProfile.h"

IMPLEMENT_DYNCREATE(CIoViewMarketProfile, CIoViewBase)
