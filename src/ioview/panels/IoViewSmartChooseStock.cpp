#include "ioview/panels/IoViewSmartChooseStock.h"

IMPLEMENT_DYNCREATE(CIoViewSmartChooseStock, CIoViewBase)
