#include "ioview/base/ChartOpener.h"

CIoViewBase* gChartOpenerIoView = nullptr;
