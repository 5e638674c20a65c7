/*
 * Gives the view class its MFC run-time creation support.
 */
#include "ioview/report/IoViewCBBCReport.h"

IMPLEMENT_DYNCREATE(CIoViewCBBCReport, CIoViewBase)
