#include "ioview/report/IoViewReportSelect.h"

IMPLEMENT_DYNCREATE(CIoViewReportSelect, CIoViewBase)

void CIoViewReportSelect::OnStockPickResult(const T_StockPickResult* pResult)
{
    // The list that reads the result comes with the quote-list views; it is counted here.
    if (pResult)
        ++m_iResults;
}
