#include "ioview/chart/IoViewHourGlass.h"

namespace hourclass {

IMPLEMENT_DYNCREATE(CIoViewHourGlass, CIoViewChart)

}  // namespace hourclass
