#include "ioview/hk/IoViewBrokerIO.h"

IMPLEMENT_DYNCREATE(CIoViewBrokerIO, CIoViewBase)
