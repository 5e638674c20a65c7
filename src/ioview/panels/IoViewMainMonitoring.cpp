#include "ioview/panels/IoViewMainMonitoring.h"

IMPLEMENT_DYNCREATE(CIoViewMainMonitoring, CIoViewBase)
