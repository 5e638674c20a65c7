// The stock-selection report view. For now the frame needs its kind and its entry for
// stock-picking results; the list comes with the quote-list views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/base/IoViewBase.h"

struct T_StockPickResult;

class CIoViewReportSelect : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReportSelect)
public:
    IOVIEW_PLAIN_OPERATIONS()

    CIoViewReportSelect() = default;

    BOOL IsKindOfReportSelect() override { return TRUE; }
    // A stock-picking result of centerhub, valid during the call only (the sender frees it).
    virtual void OnStockPickResult(const T_StockPickResult* pResult);
    int GetStockPickResultCount() const { return m_iResults; }

private:
    int m_iResults = 0;
};
