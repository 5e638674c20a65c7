// The block report. For now the frame only needs its kind; the report comes with the feature panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewBlockReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewBlockReport)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewBlockReport() = default;

    // The list's sort: a column and the order (1 descending). Kept until the list has rows.
    void SortByColumn(int iColumn, int iOrder)
    {
        m_iSortColumn = iColumn;
        m_iSortOrder = iOrder;
    }
    int GetSortColumn() const { return m_iSortColumn; }
    int GetSortOrder() const { return m_iSortOrder; }

private:
    int m_iSortColumn = -1;
    int m_iSortOrder = 0;
};
