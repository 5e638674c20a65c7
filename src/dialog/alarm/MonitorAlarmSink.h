// What the main-force monitor needs of the condition alarm list: a hit written as a monitor
// alarm row. The list implements it; the frame hands hits to its list through it.
#pragma once

#include "afxstr.h"

class CMerch;
struct T_MainMonitorNode;

class IMonitorAlarmSink {
public:
    virtual ~IMonitorAlarmSink() = default;
    // The trade's time (UTC seconds) is kept whole so the row keeps its date in the log;
    // false when no row was written (no merchandise or no realtime price).
    virtual bool AddMonitorAlarm(CMerch* pMerch, const T_MainMonitorNode& Trade, const float* pPrice,
                                 const float* pValue, const CString& StrText) = 0;
};
