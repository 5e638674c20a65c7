/*
 * Gives the view class its MFC run-time creation support.
 */
#include "ioview/report/IoViewOptionsReport.h"

IMPLEMENT_DYNCREATE(CIoViewOptionsReport, CIoViewBase)
