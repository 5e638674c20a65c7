// The arbitrage K-line chart's value axes.
#include "ioview/chart/IoViewKLineArbitrage.h"

#include "ioview/chart/ArbitrageChartShared.h"
#include "plotcore/ChartRegion.h"

// Fills the value-axis divides for the main region or a sub chart's main region, using the
// arbitrage's saved decimals; a null or unknown region yields false. The main region gets divides
// here for axis type 0 alone. The list is cleared first, so a false result leaves it empty.
bool CIoViewKLineArbitrage::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion)
        return false;
    const int iRow = ArbitrageAxisRowHeight(*this, pDC, L"IoViewKLineArbitrage_4148_0");
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (pRegion == m_pRegionMain) {
        if (GetAxisYType() != 0)
            return false;
        CalcArbitrageValueAxis(*this, pMain, pRegion, iRow, m_Arbitrage.GetSaveDec(), false, aDivides);
        return true;
    }
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
            CalcArbitrageValueAxis(*this, pMain, pRegion, iRow, m_Arbitrage.GetSaveDec(), true, aDivides);
            return true;
        }
    return false;
}
