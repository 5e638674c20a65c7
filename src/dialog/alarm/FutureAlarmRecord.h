// The future-index alarm's records and choices, as they cross between the program and the
// signal service that stands in for the authentication proxy.
#pragma once

#include "afx.h"

#include <vector>

namespace auth {

// One signal record, as the service pushes it and the future-index alarm centre keeps it.
struct T_FutureAlarmRecord {
    int m_iId = 0;          // the record's number on the service
    int m_iMarketId = 0;
    CString m_StrCode;
    CString m_StrSecond;    // not pushed, not shown; copied with the record
    int m_iPeriod = 0;      // 1 one minute, 2 three, 3 five, 4 fifteen minutes
    CString m_StrSignal;    // the indicator signal's key ("macd", "kdj", ...)
    int m_iDirection = 0;   // 1 rising, 2 falling
    double m_fPrice = 0.0;
    CString m_StrTime;      // "YYYY-MM-DD hh:mm:ss", market time
};

// One indicator of the stored choice: its key and the rising and falling periods ("1,3").
struct T_FutureAlarmIndexInfo {
    CString m_StrIndexKey;
    CString m_StrFirstPeriods;
    CString m_StrSecondPeriods;
};

// The user's alarm choice as the service stores it.
struct T_FutureAlarmMerchAndIndexInfo {
    CString m_StrMerchCodes;  // watched codes of market 2015 joined by ","
    std::vector<T_FutureAlarmIndexInfo> m_aIndexInfo;
    bool m_bEnabled = false;
};

// The reminder settings as the service stores them.
struct T_FutureAlarmWarningSetting {
    int m_iWarningMethod = 0;  // 1 record only, 2 pop up
    int m_iWarningTone = 0;    // 1 default tone, 2 the user's own, 3 none
    int m_iMobileTone = 0;     // 1 on, 2 off; only stored
};

// What the future-index alarm centre asks of the proxy: stores the choice and the settings
// and answers the last choice, settings and record batch it holds.
class iFutureAlarmProxy {
public:
    virtual ~iFutureAlarmProxy() = default;
    // False when the choice could not be stored.
    virtual bool StoreFutureAlarmMerchAndIndexInfo(const T_FutureAlarmMerchAndIndexInfo* pInfo) = 0;
    virtual void StoreFutureAlarmWarningSetting(T_FutureAlarmWarningSetting* pSetting) = 0;
    virtual const T_FutureAlarmMerchAndIndexInfo* GetFutureAlarmMerchAndIndexInfo() = 0;
    virtual const T_FutureAlarmWarningSetting* GetFutureAlarmWarningSetting() = 0;
    // The last batch of records: its first record and its count (null and 0 for none). The
    // array stays valid until the next batch.
    virtual void GetFutureAlarmRecordList(const T_FutureAlarmRecord** ppFirst, int* pCount) = 0;
};

}  // namespace auth

using auth::T_FutureAlarmRecord;
