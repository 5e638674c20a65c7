/*
 * Gives the view class its MFC run-time creation support.
 */
#include "ioview/report/IoViewAHReport.h"

IMPLEMENT_DYNCREATE(CIoViewAHReport, CIoViewBase)
