// The options T-quote view: the data export of the grid. Minimal until the export lands.
#include "ioview/options/IoViewOptionsReport.h"

void CIoViewOptionsReport::OnBtnExport() {}

void CIoViewOptionsReport::ExportChainData() {}
