#include "ioview/panels/IoViewVortel.h"

IMPLEMENT_DYNCREATE(CIoViewVortel, CIoViewBase)
