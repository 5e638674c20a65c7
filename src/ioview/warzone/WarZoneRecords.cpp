#include "ioview/warzone/WarZoneRecords.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"

namespace zvq_cloudengine {

namespace {

std::string Utf8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

}  // namespace

void T_WarZoneRadarParam::Reset()
{
    date.Empty();
    period.Empty();
    radarBlockCode.Empty();
    radarCodes.clear();
    radarSensCode.Empty();
    time.Empty();
}

void T_WarZoneRadarParam::ToJson(std::string& strOut) const
{
    Json::Value v;  // null for an empty record
    if (!IsEmpty()) {
        v["date"] = Utf8(date);
        v["period"] = Utf8(period);
        v["time"] = Utf8(time);
        v["radarBlockCode"] = Utf8(radarBlockCode);
        v["radarSensCode"] = Utf8(radarSensCode);
        v["radarCodes"] = Json::Value(Json::arrayValue);
        for (const CString& s : radarCodes)
            v["radarCodes"].append(Utf8(s));
    }
    Json::FastWriter w;
    w.omitEndingLineFeed();
    strOut = w.write(v);
}

bool T_WarZoneRadarParam::operator==(const T_WarZoneRadarParam& o) const
{
    return date == o.date && period == o.period && radarBlockCode == o.radarBlockCode && radarCodes == o.radarCodes &&
           radarSensCode == o.radarSensCode && time == o.time;
}

}  // namespace zvq_cloudengine
