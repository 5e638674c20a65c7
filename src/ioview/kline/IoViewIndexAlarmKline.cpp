#include "ioview/kline/IoViewIndexAlarmKline.h"

IMPLEMENT_DYNCREATE(CIoViewIndexAlarmKline, CIoViewChart)
