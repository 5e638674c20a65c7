#include "ioview/panels/IoViewGraph.h"

IMPLEMENT_DYNCREATE(CIoViewGraph, CIoViewBase)
