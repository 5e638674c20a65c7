/*
 * Makes CIoViewReportRank creatable at run time by MFC, with CIoViewBase as base.
 */
#include "ioview/report/IoViewReportRank.h"

IMPLEMENT_DYNCREATE(CIoViewReportRank, CIoViewBase)
