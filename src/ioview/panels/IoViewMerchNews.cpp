#include "ioview/panels/IoViewMerchNews.h"

IMPLEMENT_DYNCREATE(CIoViewMerchNews, CIoViewBase)
