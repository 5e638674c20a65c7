// The records of the sector-assessment service as they travel: the request bodies the cloud
// client writes (JSON, UTF-8), the replies and pushes it reads, and the merge of pushed
// positions into the stored list. Plain values, copied freely between the client's threads
// and the view; no record holds a pointer.
//
// Reading (Parse / ParseValue) never fails: a field is written only when its key is there with
// the expected JSON kind, otherwise it keeps what it held. The list replies are cleared before
// the text is read, so a refused reply leaves them empty; the configuration and the signals
// are updated in place.
#pragma once

#include "afxstr.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace zvq_cloudengine {

// ---- configuration ("/sectors/config") -------------------------------------------------------

struct T_WarZonePeriodTab {
    CString title;
    CString period;  // "Day1", "Min60", ...
    void ParseValue(const Json::Value& v);
    bool operator==(const T_WarZonePeriodTab& o) const { return title == o.title && period == o.period; }
};

struct T_WarZoneStrategyTab {
    CString code;
    CString title;
    void ParseValue(const Json::Value& v);
    bool operator==(const T_WarZoneStrategyTab& o) const { return code == o.code && title == o.title; }
};

struct T_WarZoneMenu {
    CString code;  // the mode: "rotate", "indicator", ...
    CString title;
    std::vector<T_WarZonePeriodTab> periodTabs;
    std::vector<T_WarZoneStrategyTab> strategyTabs;
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneTableField {
    CString code;
    CString title;
    bool sort = false;
    bool checkbox = false;
    CString tab;  // the strategy tab the column belongs to; empty for common columns
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneSortField {
    CString code;
    CString title;
    bool operator==(const T_WarZoneSortField& o) const { return code == o.code && title == o.title; }
};

struct T_WarZonePublicConfig {
    std::vector<T_WarZonePeriodTab> posTrackerPeriods;  // posTracker.period
    CString posTrackerTitle;                            // posTracker.title
    std::vector<T_WarZoneTableField> tableFields;
    std::vector<T_WarZoneSortField> sortableFields;     // the sortable table fields, in table order
    std::vector<T_WarZoneMenu> menus;

    // Accepted only with code 0 and data; otherwise it keeps the earlier reply.
    void Parse(const std::string& strText);
};

// ---- sector status ("/sectors") --------------------------------------------------------------

struct T_WarZoneScoreDetail {
    CString code;
    float score = 0;
    CString title;
    CString scoreTips;
    CString colorHex;
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneIndicatorScore {
    CString code;  // "rotate_10", "rotate_20", ...
    float score = 0;
    CString colorHex;
    CString scoreTips;
    CString title;
    std::vector<T_WarZoneScoreDetail> scoreDetails;
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneSector {
    CString code;
    CString title;
    std::vector<T_WarZoneIndicatorScore> indicatorScores;
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneRecord {
    std::deque<T_WarZoneSector> hangye;  // industry sectors
    std::deque<T_WarZoneSector> zhanqu;  // war zones
    bool valid = false;                  // a reply was accepted once; never cleared again

    // Accepted only with code 0 and data; the two lists are emptied first.
    void Parse(const std::string& strText);
};

// ---- sector stocks ("/sectors/stocks") -------------------------------------------------------

struct T_WarZoneRadarItem {
    CString code;
    CString title;
    CString colorHex;
    int flash = 0;
    int id = 0;
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneSectorStock {
    CString symbol;  // "600000.SS"
    CString reason;
    int industryRank = 0;
    T_WarZoneSector hangye;
    T_WarZoneSector zhanqu;
    T_WarZoneRadarItem radarBlock;
    T_WarZoneRadarItem radarSensitivity;
    std::vector<T_WarZoneScoreDetail> radarSummary;
    std::vector<T_WarZoneScoreDetail> scores;
    void ParseValue(const Json::Value& v);
};

struct T_WarZoneSectorsResult : std::deque<T_WarZoneSectorStock> {
    // Accepted only with code 0 and data (an array, or one object); emptied first.
    void Parse(const std::string& strText);
};

// ---- positions ("/position/stocks", pushes 4 and 5) ------------------------------------------

struct T_WarZonePosition {
    float posPrice = 0;
    CString posTime;
    CString reason;
    CString symbol;
    CString colorHex;
    CString periodTag;
    CString period;
    CString positionTitle;
    std::string rawText;  // the whole push text, when a warning push carried this one object
    int position = 0;
    void ParseValue(const Json::Value& v);
};

// Newest first after merges.
struct T_WarZoneStrategyRecord : std::deque<T_WarZonePosition> {
    enum { kMergeLimit = 300 };
    // Read whenever data is there, whatever the code; emptied first.
    void Parse(const std::string& strText);
    // A pushed batch goes in at the front, its last record first; a stored list of the limit
    // or more is first cut from its oldest end to make room.
    void MergePush(const T_WarZoneStrategyRecord& Batch);
};

struct T_WarZoneStrategyRecordWarn {
    std::vector<T_WarZonePosition> positions;
    int tag = 2;  // 2 built here, 0 filled from a push

    void Parse(const std::string& strText);
};

// ---- signals (pushes 2 and 3) ----------------------------------------------------------------

struct T_WarZoneSectorSignal {
    CString flash;  // a JSON string here
    float posPrice = 0;
    CString posTime;
    CString code;  // a sector ("B") or war-zone ("Z") code
    CString rotateTitle;
    CString colorHex;
    CString periodTag;
    CString period;
    CString positionTitle;
    CString tradeDate;  // the date part of the pushed tradeDate
    CString tradeTime;  // the part after its first blank
    CString strategyCode;
    int position = 0;

    void Parse(const std::string& strText);
};

struct T_WarZoneStockSignal {
    CString flash;
    float posPrice = 0;
    CString posTime;
    CString symbol;
    CString rotateTitle;
    CString colorHex;
    CString periodTag;
    CString period;
    CString positionTitle;
    CString tradeDate;
    CString tradeTime;
    CString strategyCode;
    CString scoreTips;
    int position = 0;

    void Parse(const std::string& strText);
};

// ---- request bodies --------------------------------------------------------------------------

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

// The sectors and sector-stocks requests ("/sectors", "/sectors/stocks").
struct T_WarZoneSectorsParam {
    CString date;
    CString fq;
    bool includeSt = true;
    bool includeStandby = false;
    CString mode;
    CString period;
    std::vector<CString> sortFields;
    std::set<CString> sectorCodes;
    std::vector<CString> rotateCodes;
    CString strategyCode;
    CString time;

    T_WarZoneSectorsParam() { Reset(); }
    // date "2020-05-18", fq "re", includeSt, mode "rotate", period "Day1", time "10:30".
    void Reset();
    // Empty while the mode, the period or fq is not set.
    bool IsEmpty() const { return mode.IsEmpty() || period.IsEmpty() || fq.IsEmpty(); }
    // The flags go as the strings "true"/"false"; the lists as arrays, empty ones too.
    void ToJson(std::string& strOut) const;
    bool operator==(const T_WarZoneSectorsParam& o) const;
    bool operator!=(const T_WarZoneSectorsParam& o) const { return !(*this == o); }
};

// The position request ("/position/stocks").
struct T_WarZonePositionParam {
    std::set<CString> period;
    std::set<CString> periodAlert;
    std::set<CString> symbols;
    CString date;
    CString time;
    CString mode;

    T_WarZonePositionParam() = default;
    void Reset() { *this = T_WarZonePositionParam(); }
    // Empty while neither period nor periodAlert holds anything.
    bool IsEmpty() const { return period.empty() && periodAlert.empty(); }
    // period goes as its first text (an empty array when there is none).
    void ToJson(std::string& strOut) const;
    // The mode does not count.
    bool operator==(const T_WarZonePositionParam& o) const;
    bool operator!=(const T_WarZonePositionParam& o) const { return !(*this == o); }
};

}  // namespace zvq_cloudengine
