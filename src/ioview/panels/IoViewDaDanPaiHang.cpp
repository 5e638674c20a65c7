#include "ioview/panels/IoViewDaDanPaiHang.h"

IMPLEMENT_DYNCREATE(CIoViewDaDanPaiHang, CIoViewBase)
