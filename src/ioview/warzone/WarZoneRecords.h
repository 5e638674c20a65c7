// The request records of the sector-assessment service as they travel: what the cloud
// client keeps as the current parameters and writes as request bodies (JSON, UTF-8).
#pragma once

#include "afxstr.h"

#include <string>
#include <vector>

namespace zvq_cloudengine {

// The radar requests ("/radars", "/radars/stocks"). All empty by default.
struct T_WarZoneRadarParam {
    CString date;
    CString period;  // "Min60" or "Day1"
    CString radarBlockCode;
    std::vector<CString> radarCodes;
    CString radarSensCode;
    CString time;

    T_WarZoneRadarParam() { Reset(); }
    void Reset();
    // Empty while the date or the period is not set: the body is then the JSON null.
    bool IsEmpty() const { return date.IsEmpty() || period.IsEmpty(); }
    // The request body: {date, period, time, radarBlockCode, radarSensCode, radarCodes}.
    void ToJson(std::string& strOut) const;
    bool operator==(const T_WarZoneRadarParam& o) const;
    bool operator!=(const T_WarZoneRadarParam& o) const { return !(*this == o); }
};

}  // namespace zvq_cloudengine
