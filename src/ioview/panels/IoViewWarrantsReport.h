// The warrants list. For now the frame needs its kind and its filter commands; the list
// comes with the feature panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewWarrantsReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewWarrantsReport)
public:
    IOVIEW_PLAIN_OPERATIONS()

    enum : UINT { kCmdFilterFirst = 63018, kCmdFilterLast = 63022 };
    // The warrant filter bits: 15 all, 1, 2, 4 and 8 one kind each.
    enum { kFilterAll = 15 };

    CIoViewWarrantsReport() = default;

    // Commands 63018-63022 select the filter 15, 1, 2, 4 or 8; other ids do nothing.
    void OnFilterCommand(UINT nID);
    int GetWarrantFilter() const { return m_iFilter; }

private:
    int m_iFilter = kFilterAll;
};
