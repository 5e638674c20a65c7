// A check the derivative lists share: no figure of a row is cut by its column.
#pragma once

#include "ioview/hk/DerivativeList.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrl.h"

#include <gtest/gtest.h>

#include <string>

// Every cached cell of the merchandise fits its column in the grid's font for that column; the
// columns' types are the report scheme's for the report type. Gives the number of cells looked at.
inline int ExpectCellsFitTheirColumns(CGridCtrl& grid, const CReportCellCache& cache, const CMerch* pMerch,
                                      int iReportType)
{
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int iFixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(iReportType, heads, iFixed);
    int iChecked = 0;
    for (int c = 0; c < int(heads.GetSize()) && c < grid.GetColumnCount(); ++c) {
        const int type = heads[c].m_eReportHeader;
        const T_ReportCellValue* pCell = type == 0 ? nullptr : cache.Find(pMerch, type);
        if (!pCell || pCell->strText.IsEmpty())
            continue;
        CGridCellBase* pDefault = grid.GetDefaultCell(FALSE, c < grid.GetFixedColumnCount());
        const int iText = int(pDefault->GetTextExtent(pCell->strText, nullptr).cx);
        EXPECT_LE(iText + 2 * int(pDefault->GetMargin()), grid.GetColumnWidth(c))
            << "column " << c << " type " << type << " " << std::string(CT2A(pCell->strText, CP_UTF8));
        ++iChecked;
    }
    return iChecked;
}
