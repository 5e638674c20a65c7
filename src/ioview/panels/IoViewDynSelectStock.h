// The dynamic stock-picking view. For now the frame needs its kind, its entry for
// stock-picking results and its strategy buttons; the view comes with the feature panels.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/base/IoViewBase.h"

struct T_StockPickResult;

class CIoViewDynSelectStock : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDynSelectStock)
public:
    IOVIEW_PLAIN_OPERATIONS()

    // The view type's command id (the page "TarvelXuanGu" holds one).
    enum { kViewType = 33435 };

    CIoViewDynSelectStock() = default;

    BOOL IsKindOfReportSelect() override { return TRUE; }
    // A stock-picking result of centerhub, valid during the call only (the sender frees it).
    virtual void OnStockPickResult(const T_StockPickResult* pResult);
    int GetStockPickResultCount() const { return m_iResults; }

    // Presses the strategy button of that name with that strategy index.
    virtual void PressTarvelPickButton(const CString& StrName, int iIndex);
    const CString& GetPressedButton() const { return m_StrPressedButton; }
    int GetPressedIndex() const { return m_iPressedIndex; }

private:
    int m_iResults = 0;
    CString m_StrPressedButton;
    int m_iPressedIndex = -1;
};
