// Which quote-list columns a pushed realtime price touches: list views repaint a column's
// cells only when a field it shows has changed.
#pragma once

#include "centerhub/IoViewListner.h"
#include "centerhub/ReportScheme.h"

// True when a column of type eHeader must be repainted for the changed fields in pMask.
// bFuture: the row's merchandise is a futures contract (CReportScheme::IsFuture of its
// market's report type). A null mask changes nothing.
bool IsReportHeaderChanged(CReportScheme::E_ReportHeader eHeader, bool bFuture, const T_QuotePushFlag* pMask);
