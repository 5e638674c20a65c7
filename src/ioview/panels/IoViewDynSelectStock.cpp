#include "ioview/panels/IoViewDynSelectStock.h"

IMPLEMENT_DYNCREATE(CIoViewDynSelectStock, CIoViewBase)

void CIoViewDynSelectStock::OnStockPickResult(const T_StockPickResult* pResult)
{
    // The picking list that reads the result comes with the feature panels; it is counted here.
    if (pResult)
        ++m_iResults;
}

void CIoViewDynSelectStock::PressTarvelPickButton(const CString& StrName, int iIndex)
{
    m_StrPressedButton = StrName;
    m_iPressedIndex = iIndex;
}
