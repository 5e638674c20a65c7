// A future-index alarm record, as the message service pushes it and the future-index alarm
// centre keeps it.
#pragma once

#include "afx.h"

struct T_FutureAlarmRecord {
    int m_iId = 0;
    int m_iMarketId = 0;
    CString m_StrCode;
    CString m_StrName;
    int m_iKind = 0;     // the alarm's formula kind
    int m_iCycle = 0;
    double m_fPrice = 0.0;
    CString m_StrTime;   // "YYYY-MM-DD hh:mm:ss", market time
};
