#include "ioview/panels/IoViewSuggestPosition.h"

IMPLEMENT_DYNCREATE(CIoViewSuggestPosition, CIoViewBase)
