#include "ioview/panels/IoViewDuanXianJianKong.h"

IMPLEMENT_DYNCREATE(CIoViewDuanXianJianKong, CIoViewBase)
