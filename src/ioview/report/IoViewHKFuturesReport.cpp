/*
 * Gives the view class its MFC run-time creation support.
 */
#include "ioview/report/IoViewHKFuturesReport.h"

IMPLEMENT_DYNCREATE(CIoViewHKFuturesReport, CIoViewBase)
