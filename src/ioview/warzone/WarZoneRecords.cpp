/*
 * Turns JSON texts into war-zone records and request records back into JSON. Each Parse builds a
 * local tree from the text, finds its "data" member and lets ParseValue copy out the known keys
 * through the Read helpers. A key that is absent or of the wrong type leaves its target as it was,
 * so what remains after a failed or partial reply depends on what that Parse cleared beforehand.
 * Configuration, sector status and sector stocks require reply code 0, while position and signal
 * messages are read without checking a code. The ToJson methods go the other way.
 */
#include "ioview/warzone/WarZoneRecords.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"

#include <cstring>
#include <memory>

namespace zvq_cloudengine {

namespace {

std::string Utf8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// Gives nullptr for a missing key and for a value that is not an object, so callers may pass a
// scalar or an array without testing it first. The result points into v and lives only as long as
// that tree.
const Json::Value* Member(const Json::Value& v, const char* key)
{
    if (!v.isObject())
        return nullptr;
    return v.find(key, key + strlen(key));
}

// Only a JSON string is taken: a number under the key is not converted, and out keeps its earlier
// text. An empty string does overwrite it.
void ReadText(const Json::Value& v, const char* key, CString& out)
{
    if (const Json::Value* p = Member(v, key); p && p->isString())
        out = Utf8ToUnicode(p->asString()).c_str();
}

bool IsInteger(const Json::Value& v)
{
    // The type test comes first because isInt() also accepts a real with a whole value: 3.0 would
    // pass it but is refused here. isInt() then refuses integers outside the int range, such as
    // 3000000000, on which asInt() would fail.
    return (v.type() == Json::intValue || v.type() == Json::uintValue) && v.isInt();
}

void ReadInt(const Json::Value& v, const char* key, int& out)
{
    if (const Json::Value* p = Member(v, key); p && IsInteger(*p))
        out = p->asInt();
}

void ReadFloat(const Json::Value& v, const char* key, float& out)
{
    // Integers are welcome here, so 12 reads as 12.0. The isBool() test keeps true from being read
    // as 1, whatever isNumeric() says of booleans.
    if (const Json::Value* p = Member(v, key); p && p->isNumeric() && !p->isBool())
        out = float(p->asDouble());
}

void ReadFlag(const Json::Value& v, const char* key, bool& out)
{
    if (const Json::Value* p = Member(v, key); p && p->isBool())
        out = p->asBool();
}

// A list from an array: resized to its length, kept elements updated key by key.
template <class List>
void ReadList(const Json::Value& v, const char* key, List& out)
{
    // A missing or non-array value leaves the whole list alone, whereas an empty array empties it.
    const Json::Value* p = Member(v, key);
    if (!p || !p->isArray())
        return;
    // Elements are matched by position, not by code. With three held and two received, the third
    // is dropped and the first two keep the value of any key their new object lacks.
    out.resize(p->size());
    for (Json::ArrayIndex i = 0; i < p->size(); ++i)
        out[i].ParseValue((*p)[i]);
}

// The text as JSON; false when it is not.
bool ParseText(const std::string& strText, Json::Value& root)
{
    Json::CharReaderBuilder b;
    b["collectComments"] = false;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string strError;
    return r->parse(strText.data(), strText.data() + strText.size(), &root, &strError);
}

// The reply code: -1 when it is missing or not an integer.
int ReplyCode(const Json::Value& root)
{
    // ReadInt leaves the -1 in place for a missing code, for a code sent as text such as "0", and
    // for a root that is not an object, so callers testing for 0 reject all of these.
    int iCode = -1;
    ReadInt(root, "code", iCode);
    return iCode;
}

const Json::Value* Data(const Json::Value& root)
{
    return Member(root, "data");
}

// data as an array (one element each) or as a single object (one element).
template <class Fn>
void ForEachData(const Json::Value& data, Fn fn)
{
    // A scalar or null data calls fn not at all, so the caller ends up with no elements rather
    // than one blank element.
    if (data.isArray()) {
        for (const Json::Value& e : data)
            fn(e);
    } else if (data.isObject()) {
        fn(data);
    }
}

Json::Value TextArray(const auto& texts)
{
    // Starting from an array value makes an empty list come out as [] instead of null.
    Json::Value a(Json::arrayValue);
    for (const CString& s : texts)
        a.append(Utf8(s));
    return a;
}

std::string Write(const Json::Value& v)
{
    Json::FastWriter w;
    // FastWriter otherwise ends its text with a line feed, which would become part of the request
    // body.
    w.omitEndingLineFeed();
    return w.write(v);
}

// "2026-12-17 10:30:00" becomes the date and, after the first blank, the clock time.
void SplitTradeDate(CString& tradeDate, CString& tradeTime)
{
    const int i = tradeDate.Find(L' ');
    if (i < 0)
        return;
    // The time has to be taken first, since the next statement cuts it off tradeDate. Without a
    // blank neither text changes, so a date alone leaves tradeTime as it was.
    tradeTime = tradeDate.Mid(i + 1);
    tradeDate = tradeDate.Left(i);
}

}  // namespace

// ---- configuration --------------------------------------------------------------------------

void T_WarZonePeriodTab::ParseValue(const Json::Value& v)
{
    ReadText(v, "title", title);
    ReadText(v, "period", period);
}

void T_WarZoneStrategyTab::ParseValue(const Json::Value& v)
{
    ReadText(v, "code", code);
    ReadText(v, "title", title);
}

void T_WarZoneMenu::ParseValue(const Json::Value& v)
{
    ReadText(v, "code", code);
    ReadText(v, "title", title);
    ReadList(v, "periodTabs", periodTabs);
    ReadList(v, "strategyTabs", strategyTabs);
}

void T_WarZoneTableField::ParseValue(const Json::Value& v)
{
    ReadText(v, "code", code);
    ReadText(v, "title", title);
    ReadFlag(v, "sort", sort);
    ReadFlag(v, "checkbox", checkbox);
    ReadText(v, "tab", tab);
}

// Nothing is cleared before the checks, so a reply that is unreadable, refused or without data
// leaves the previous configuration in force.
void T_WarZonePublicConfig::Parse(const std::string& strText)
{
    Json::Value root;
    if (!ParseText(strText, root) || ReplyCode(root) != 0)
        return;
    const Json::Value* pData = Data(root);
    if (!pData)
        return;
    if (const Json::Value* p = Member(*pData, "posTracker"); p && p->isObject()) {
        ReadList(*p, "period", posTrackerPeriods);
        ReadText(*p, "title", posTrackerTitle);
    }
    ReadList(*pData, "menus", menus);
    ReadList(*pData, "tableFields", tableFields);
    // Derived from tableFields and rebuilt after each accepted reply, in the same order. Clearing
    // first avoids duplicates when a configuration is parsed again.
    sortableFields.clear();
    for (const T_WarZoneTableField& f : tableFields)
        if (f.sort)
            sortableFields.push_back({f.code, f.title});
}

// ---- sector status --------------------------------------------------------------------------

namespace {

// The fields an indicator's score and each of its details both carry.
template <class Score>
void ReadScoreFields(const Json::Value& v, Score& s)
{
    ReadText(v, "code", s.code);
    ReadFloat(v, "score", s.score);
    ReadText(v, "title", s.title);
    ReadText(v, "scoreTips", s.scoreTips);
    ReadText(v, "colorHex", s.colorHex);
}

}  // namespace

void T_WarZoneScoreDetail::ParseValue(const Json::Value& v)
{
    ReadScoreFields(v, *this);
}

void T_WarZoneIndicatorScore::ParseValue(const Json::Value& v)
{
    ReadScoreFields(v, *this);
    ReadList(v, "scoreDetails", scoreDetails);
}

void T_WarZoneSector::ParseValue(const Json::Value& v)
{
    ReadText(v, "code", code);
    ReadText(v, "title", title);
    ReadList(v, "indicatorScores", indicatorScores);
}

void T_WarZoneRecord::Parse(const std::string& strText)
{
    // Both lists go before the text is examined, so a failed reply leaves them empty instead of
    // showing the previous sectors.
    hangye.clear();
    zhanqu.clear();
    Json::Value root;
    if (!ParseText(strText, root) || ReplyCode(root) != 0)
        return;
    const Json::Value* pData = Data(root);
    if (!pData)
        return;
    ReadList(*pData, "hangye", hangye);
    ReadList(*pData, "zhanqu", zhanqu);
    // Reached only after a code 0 reply with a data member. It does not promise sectors: both
    // lists may still be empty.
    valid = true;
}

// ---- sector stocks --------------------------------------------------------------------------

void T_WarZoneRadarItem::ParseValue(const Json::Value& v)
{
    ReadText(v, "code", code);
    ReadText(v, "title", title);
    ReadText(v, "colorHex", colorHex);
    ReadInt(v, "flash", flash);
    ReadInt(v, "id", id);
}

void T_WarZoneSectorStock::ParseValue(const Json::Value& v)
{
    ReadText(v, "symbol", symbol);
    ReadText(v, "reason", reason);
    ReadInt(v, "industryRank", industryRank);
    // The nested records are updated in place. A member that is present but not an object changes
    // nothing, because the Read helpers find no keys in it.
    if (const Json::Value* p = Member(v, "hangye"))
        hangye.ParseValue(*p);
    if (const Json::Value* p = Member(v, "zhanqu"))
        zhanqu.ParseValue(*p);
    if (const Json::Value* p = Member(v, "radarBlock"))
        radarBlock.ParseValue(*p);
    if (const Json::Value* p = Member(v, "radarSensitivity"))
        radarSensitivity.ParseValue(*p);
    ReadList(v, "radarSummary", radarSummary);
    ReadList(v, "scores", scores);
}

void T_WarZoneSectorsResult::Parse(const std::string& strText)
{
    // The record is itself the list of stocks. Emptying it first means each element starts from
    // its defaults and a failed reply leaves no rows.
    clear();
    Json::Value root;
    if (!ParseText(strText, root) || ReplyCode(root) != 0)
        return;
    if (const Json::Value* pData = Data(root))
        ForEachData(*pData, [this](const Json::Value& e) { emplace_back().ParseValue(e); });
}

// ---- positions ------------------------------------------------------------------------------

void T_WarZonePosition::ParseValue(const Json::Value& v)
{
    ReadFloat(v, "posPrice", posPrice);
    ReadText(v, "posTime", posTime);
    ReadText(v, "reason", reason);
    ReadText(v, "symbol", symbol);
    ReadText(v, "colorHex", colorHex);
    ReadText(v, "periodTag", periodTag);
    ReadText(v, "period", period);
    ReadText(v, "positionTitle", positionTitle);
    ReadInt(v, "position", position);
}

// Unlike the sector-stock reply, no code is checked here: a text with a usable data member is
// accepted whatever its code says.
void T_WarZoneStrategyRecord::Parse(const std::string& strText)
{
    clear();
    Json::Value root;
    if (!ParseText(strText, root))
        return;
    if (const Json::Value* pData = Data(root))
        ForEachData(*pData, [this](const Json::Value& e) { emplace_back().ParseValue(e); });
}

// Puts the batch in front one by one, so its last position ends up first: merging [a, b] into [x]
// gives [b, a, x]. Batch must be a different list, since pushing into the list being walked would
// break the walk.
void T_WarZoneStrategyRecord::MergePush(const T_WarZoneStrategyRecord& Batch)
{
    if (size() >= size_t(kMergeLimit)) {
        // Room is made only when the list has already reached kMergeLimit; a shorter one simply
        // grows. With a limit of L and a batch of 3, L - 3 entries stay and the merge ends at L.
        // The comparison guards the unsigned subtraction from wrapping when the batch is larger
        // than the limit. The entries dropped are those at the back.
        const size_t keep = Batch.size() >= size_t(kMergeLimit) ? 0 : size_t(kMergeLimit) - Batch.size();
        resize(keep);
    }
    for (const T_WarZonePosition& p : Batch)
        push_front(p);
}

void T_WarZoneStrategyRecordWarn::Parse(const std::string& strText)
{
    Json::Value root;
    if (!ParseText(strText, root))
        return;
    const Json::Value* pData = Data(root);
    if (!pData)
        return;
    // Cleared only once data has been found, so an unreadable text keeps the earlier warnings.
    // Data that is neither an array nor an object still empties the list.
    positions.clear();
    const bool bSingle = pData->isObject();
    ForEachData(*pData, [&](const Json::Value& e) {
        T_WarZonePosition& p = positions.emplace_back();
        // Only a message carrying a single object keeps its whole text, outer members included;
        // positions from an array get no rawText.
        if (bSingle)
            p.rawText = strText;
        p.ParseValue(e);
    });
}

// ---- signals --------------------------------------------------------------------------------

namespace {

// The returned pointer leads into root, which is why the caller supplies the tree and must keep it
// alive while reading the fields.
const Json::Value* SignalData(const std::string& strText, Json::Value& root)
{
    if (!ParseText(strText, root))
        return nullptr;
    return Data(root);
}

// The fields a sector's and a stock's signal both carry.
template <class Signal>
void ReadSignalFields(const Json::Value& d, Signal& s)
{
    // Read as text here, while a radar item's flash is an integer; a numeric flash in a signal
    // would be ignored.
    ReadText(d, "flash", s.flash);
    ReadFloat(d, "posPrice", s.posPrice);
    ReadText(d, "posTime", s.posTime);
    ReadText(d, "rotateTitle", s.rotateTitle);
    ReadText(d, "colorHex", s.colorHex);
    ReadText(d, "periodTag", s.periodTag);
    ReadText(d, "period", s.period);
    ReadText(d, "positionTitle", s.positionTitle);
    ReadText(d, "tradeDate", s.tradeDate);
    ReadText(d, "strategyCode", s.strategyCode);
    ReadInt(d, "position", s.position);
    // Must follow the reading of tradeDate, whose text it splits in two.
    SplitTradeDate(s.tradeDate, s.tradeTime);
}

}  // namespace

// Fields are not reset and no reply code is checked, so parsing into a used record keeps the old
// value of each key the new message lacks.
void T_WarZoneSectorSignal::Parse(const std::string& strText)
{
    Json::Value root;
    if (const Json::Value* d = SignalData(strText, root)) {
        ReadSignalFields(*d, *this);
        ReadText(*d, "code", code);
    }
}

void T_WarZoneStockSignal::Parse(const std::string& strText)
{
    Json::Value root;
    if (const Json::Value* d = SignalData(strText, root)) {
        ReadSignalFields(*d, *this);
        ReadText(*d, "symbol", symbol);
        ReadText(*d, "scoreTips", scoreTips);
    }
}

// ---- request bodies -------------------------------------------------------------------------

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
    // Assigning the first key turns the null value into an object. An empty record skips that and
    // is sent as the text null.
    if (!IsEmpty()) {
        v["date"] = Utf8(date);
        v["period"] = Utf8(period);
        v["time"] = Utf8(time);
        v["radarBlockCode"] = Utf8(radarBlockCode);
        v["radarSensCode"] = Utf8(radarSensCode);
        v["radarCodes"] = TextArray(radarCodes);
    }
    strOut = Write(v);
}

bool T_WarZoneRadarParam::operator==(const T_WarZoneRadarParam& o) const
{
    return date == o.date && period == o.period && radarBlockCode == o.radarBlockCode && radarCodes == o.radarCodes &&
           radarSensCode == o.radarSensCode && time == o.time;
}

// Restores a working set of defaults rather than blanks, unlike the radar record's Reset, so the
// mode, period, date and time are filled in afterwards. Only the lists and strategyCode end up
// empty.
void T_WarZoneSectorsParam::Reset()
{
    date = L"2020-05-18";
    fq = L"re";
    includeSt = true;
    includeStandby = false;
    mode = L"rotate";
    period = L"Day1";
    sortFields.clear();
    sectorCodes.clear();
    rotateCodes.clear();
    strategyCode.Empty();
    time = L"10:30";
}

void T_WarZoneSectorsParam::ToJson(std::string& strOut) const
{
    Json::Value v;
    if (!IsEmpty()) {
        v["date"] = Utf8(date);
        v["mode"] = Utf8(mode);
        v["period"] = Utf8(period);
        v["fq"] = Utf8(fq);
        v["strategyCode"] = Utf8(strategyCode);
        v["time"] = Utf8(time);
        // Both switches are sent as the strings "true" and "false", not as JSON booleans.
        v["includeSt"] = includeSt ? "true" : "false";
        v["includeStandby"] = includeStandby ? "true" : "false";
        v["sortFields"] = TextArray(sortFields);
        v["sectorCodes"] = TextArray(sectorCodes);
        v["rotateCodes"] = TextArray(rotateCodes);
    }
    strOut = Write(v);
}

bool T_WarZoneSectorsParam::operator==(const T_WarZoneSectorsParam& o) const
{
    return date == o.date && fq == o.fq && includeSt == o.includeSt && includeStandby == o.includeStandby &&
           mode == o.mode && period == o.period && sortFields == o.sortFields && sectorCodes == o.sectorCodes &&
           rotateCodes == o.rotateCodes && strategyCode == o.strategyCode && time == o.time;
}

void T_WarZonePositionParam::ToJson(std::string& strOut) const
{
    Json::Value v;
    if (!IsEmpty()) {
        // The shape depends on the content: a plain string holding the first period, or an empty
        // array when there is none. Further periods are not sent, whereas periodAlert goes out as
        // a full array.
        v["period"] = period.empty() ? Json::Value(Json::arrayValue) : Json::Value(Utf8(*period.begin()));
        v["periodAlert"] = TextArray(periodAlert);
        v["symbols"] = TextArray(symbols);
        v["date"] = Utf8(date);
        v["time"] = Utf8(time);
        v["mode"] = Utf8(mode);
    }
    strOut = Write(v);
}

bool T_WarZonePositionParam::operator==(const T_WarZonePositionParam& o) const
{
    return period == o.period && periodAlert == o.periodAlert && symbols == o.symbols && date == o.date &&
           time == o.time;
}

}  // namespace zvq_cloudengine
