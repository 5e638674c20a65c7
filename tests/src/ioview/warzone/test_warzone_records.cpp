// The assessment service's records: which replies are accepted, how fields of the wrong kind
// and data as object or array are read, the request bodies, equality and the position merge.
#include "ioview/warzone/WarZoneRecords.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

using namespace zvq_cloudengine;

namespace {

Json::Value Parse(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

const char kSectorsData[] = R"("data":{"hangye":[{"code":"BK3001","title":"银行","indicatorScores":[
    {"code":"rotate_10","score":1.5,"colorHex":"#FF0000","scoreDetails":[{"code":"d","score":2.25}]}]}],
    "zhanqu":[{"code":"ZQ01","title":"金融战区"}]})";

}  // namespace

// The three records that test the code take only a reply with code 0 and data; the position
// records take any reply with data. A refused reply leaves the list records empty.
TEST(WarZoneRecords, RepliesAreAcceptedByTheirCodeAndData)
{
    struct Case {
        const char* what;
        std::string text;
        bool sectors;    // T_WarZoneRecord and T_WarZoneSectorsResult take it
        bool positions;  // T_WarZoneStrategyRecord takes it
    } cases[] = {
        {"code 0", std::string(R"({"code":0,)") + kSectorsData + "}", true, true},
        {"code 1", std::string(R"({"code":1,)") + kSectorsData + "}", false, true},
        {"no code", std::string("{") + kSectorsData + "}", false, true},
        {"code as a string", std::string(R"({"code":"0",)") + kSectorsData + "}", false, true},
        {"code 0 without data", R"({"code":0})", false, false},
        {"not JSON", "code 0 data", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_WarZoneRecord record;
        record.hangye.resize(3);
        record.Parse(c.text);
        EXPECT_EQ(record.valid, c.sectors);
        EXPECT_EQ(record.hangye.size(), c.sectors ? 1u : 0u);
        EXPECT_EQ(record.zhanqu.size(), c.sectors ? 1u : 0u);

        T_WarZoneSectorsResult stocks;
        stocks.resize(2);
        stocks.Parse(c.text);
        EXPECT_EQ(stocks.size(), c.sectors ? 1u : 0u);

        T_WarZoneStrategyRecord positions;
        positions.resize(2);
        positions.Parse(c.text);
        EXPECT_EQ(positions.size(), c.positions ? 1u : 0u);
    }
    // An accepted reply marks the record valid for good.
    T_WarZoneRecord record;
    record.Parse(std::string(R"({"code":0,)") + kSectorsData + "}");
    ASSERT_EQ(record.hangye.size(), 1u);
    const T_WarZoneSector& bank = record.hangye[0];
    EXPECT_EQ(bank.code, L"BK3001");
    EXPECT_EQ(bank.title, L"银行");
    ASSERT_EQ(bank.indicatorScores.size(), 1u);
    EXPECT_FLOAT_EQ(bank.indicatorScores[0].score, 1.5f);
    EXPECT_EQ(bank.indicatorScores[0].colorHex, L"#FF0000");
    ASSERT_EQ(bank.indicatorScores[0].scoreDetails.size(), 1u);
    EXPECT_FLOAT_EQ(bank.indicatorScores[0].scoreDetails[0].score, 2.25f);
    record.Parse(R"({"data":{}})");
    EXPECT_TRUE(record.valid);
    EXPECT_TRUE(record.hangye.empty());
}

// A refused configuration changes nothing; a later one without posTracker keeps it; the
// sortable fields are the table fields marked sortable, in table order.
TEST(WarZoneRecords, TheConfigurationIsUpdatedInPlace)
{
    T_WarZonePublicConfig config;
    config.Parse(R"({"code":0,"data":{
        "posTracker":{"title":"持仓跟踪","period":[{"title":"60分钟","period":"Min60"},{"title":"日线","period":"Day1"}]},
        "menus":[{"code":"rotate","title":"轮动","periodTabs":[{"title":"日线","period":"Day1"}],
                  "strategyTabs":[{"code":"i_mmzs","title":"买卖"}]}],
        "tableFields":[{"code":"a","title":"A"},{"code":"b","title":"B","sort":true,"checkbox":true,"tab":"i_mmzs"},
                       {"code":"c","title":"C","sort":false},{"code":"d","title":"D","sort":"true"},
                       {"code":"e","title":"E","sort":true}]}})");
    ASSERT_EQ(config.posTrackerPeriods.size(), 2u);
    EXPECT_EQ(config.posTrackerPeriods[1].period, L"Day1");
    EXPECT_EQ(config.posTrackerTitle, L"持仓跟踪");
    ASSERT_EQ(config.menus.size(), 1u);
    EXPECT_EQ(config.menus[0].strategyTabs[0].code, L"i_mmzs");
    ASSERT_EQ(config.tableFields.size(), 5u);
    EXPECT_TRUE(config.tableFields[1].checkbox);
    EXPECT_EQ(config.tableFields[1].tab, L"i_mmzs");
    EXPECT_FALSE(config.tableFields[3].sort);  // a string is no flag
    const std::vector<T_WarZoneSortField> sortable = {{L"b", L"B"}, {L"e", L"E"}};
    EXPECT_EQ(config.sortableFields, sortable);

    config.Parse(R"({"code":1,"data":{"tableFields":[]}})");
    EXPECT_EQ(config.tableFields.size(), 5u);
    config.Parse(R"({"code":0,"data":{"tableFields":[{"code":"x","title":"X","sort":true},{"code":"y","sort":false}]}})");
    EXPECT_EQ(config.posTrackerTitle, L"持仓跟踪");
    EXPECT_EQ(config.posTrackerPeriods.size(), 2u);
    ASSERT_EQ(config.tableFields.size(), 2u);
    // The elements kept from before are updated key by key.
    EXPECT_EQ(config.tableFields[1].code, L"y");
    EXPECT_EQ(config.tableFields[1].title, L"B");
    EXPECT_TRUE(config.tableFields[1].checkbox);
    ASSERT_EQ(config.sortableFields.size(), 1u);
    EXPECT_EQ(config.sortableFields[0].code, L"x");
}

// Fields of the wrong JSON kind are skipped: a score as a string stays 0, a real flash or id
// stays 0, an industryRank given as a real is not an int.
TEST(WarZoneRecords, FieldsOfTheWrongKindKeepTheirDefaults)
{
    T_WarZoneSectorsResult stocks;
    stocks.Parse(R"({"code":0,"data":{"symbol":"600000.SS","industryRank":2.5,"reason":7,
        "radarBlock":{"code":"R1","flash":1,"id":"9"},"radarSensitivity":{"flash":2.0,"id":4},
        "scores":[{"code":"s1","score":"3.5"},{"code":"s2","score":4}],"radarSummary":{"code":"x"}}})");
    ASSERT_EQ(stocks.size(), 1u);
    const T_WarZoneSectorStock& s = stocks[0];
    EXPECT_EQ(s.symbol, L"600000.SS");
    EXPECT_EQ(s.industryRank, 0);
    EXPECT_TRUE(s.reason.IsEmpty());
    EXPECT_EQ(s.radarBlock.flash, 1);
    EXPECT_EQ(s.radarBlock.id, 0);
    EXPECT_EQ(s.radarSensitivity.flash, 0);
    EXPECT_EQ(s.radarSensitivity.id, 4);
    ASSERT_EQ(s.scores.size(), 2u);
    EXPECT_EQ(s.scores[0].score, 0.f);
    EXPECT_FLOAT_EQ(s.scores[1].score, 4.f);
    EXPECT_TRUE(s.radarSummary.empty());  // not an array
}

// data may be an array or one object; a warning push keeps its whole text only for one object.
TEST(WarZoneRecords, DataAsObjectOrArray)
{
    const std::string one = R"({"code":5,"data":{"symbol":"600000.SS","posPrice":10.5,"position":1,"period":"Min60"}})";
    const std::string two =
        R"({"code":5,"data":[{"symbol":"600000.SS","position":1},{"symbol":"000001.SZ","posTime":"10:30","position":2}]})";
    struct Case {
        const std::string* text;
        size_t count;
        bool raw;
    } cases[] = {{&one, 1, true}, {&two, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.text);
        T_WarZoneStrategyRecord record;
        record.Parse(*c.text);
        ASSERT_EQ(record.size(), c.count);
        EXPECT_EQ(record[0].symbol, L"600000.SS");
        EXPECT_EQ(record.back().position, int(c.count));

        T_WarZoneStrategyRecordWarn warn;
        warn.tag = 0;
        warn.positions.resize(4);
        warn.Parse(*c.text);
        ASSERT_EQ(warn.positions.size(), c.count);
        EXPECT_EQ(warn.positions[0].rawText, c.raw ? *c.text : std::string());
        EXPECT_EQ(warn.tag, 0);
    }
    T_WarZoneStrategyRecord record;
    record.Parse(one);
    EXPECT_FLOAT_EQ(record[0].posPrice, 10.5f);
    EXPECT_EQ(record[0].period, L"Min60");
    // A warning push without data keeps what the record held.
    T_WarZoneStrategyRecordWarn warn;
    warn.positions.resize(1);
    warn.Parse(R"({"code":0})");
    EXPECT_EQ(warn.positions.size(), 1u);
    EXPECT_EQ(T_WarZoneStrategyRecordWarn().tag, 2);
}

// A pushed tradeDate with a blank splits into the date and the clock time; without one it stays
// whole. The stock signal reads its own subject and score tips.
TEST(WarZoneRecords, SignalsSplitTheirTradeDate)
{
    struct Case {
        const char* tradeDate;
        const wchar_t* date;
        const wchar_t* time;
    } cases[] = {
        {"2026-12-17 10:30:00", L"2026-12-17", L"10:30:00"},
        {"2026-12-17", L"2026-12-17", L""},
        {"2026-12-17 10:30 x", L"2026-12-17", L"10:30 x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tradeDate);
        const std::string text = std::string(R"({"data":{"code":"BK3001","symbol":"600000.SS","flash":"1","position":3,)") +
                                 R"("period":"Min60","strategyCode":"i_mmzs","scoreTips":"强","posPrice":9.75,"tradeDate":")" +
                                 c.tradeDate + "\"}}";
        T_WarZoneSectorSignal sector;
        sector.Parse(text);
        EXPECT_EQ(sector.tradeDate, c.date);
        EXPECT_EQ(sector.tradeTime, c.time);
        EXPECT_EQ(sector.code, L"BK3001");
        EXPECT_EQ(sector.flash, L"1");
        EXPECT_EQ(sector.position, 3);
        EXPECT_EQ(sector.strategyCode, L"i_mmzs");

        T_WarZoneStockSignal stock;
        stock.Parse(text);
        EXPECT_EQ(stock.tradeDate, c.date);
        EXPECT_EQ(stock.tradeTime, c.time);
        EXPECT_EQ(stock.symbol, L"600000.SS");
        EXPECT_EQ(stock.scoreTips, L"强");
        EXPECT_FLOAT_EQ(stock.posPrice, 9.75f);
    }
    // A signal is updated in place: a push that does not parse leaves it as it was.
    T_WarZoneSectorSignal sector;
    sector.Parse(R"({"data":{"code":"ZQ01"}})");
    sector.Parse("not json");
    EXPECT_EQ(sector.code, L"ZQ01");
}

// The request bodies: the JSON null for an empty record, the defaults as the service expects
// them (flags as strings, empty lists as empty arrays), the position period as one text.
TEST(WarZoneRecords, RequestBodies)
{
    std::string body;
    T_WarZoneSectorsParam sectors;
    sectors.ToJson(body);
    const Json::Value d = Parse(body);
    EXPECT_EQ(d["date"].asString(), "2020-05-18");
    EXPECT_EQ(d["fq"].asString(), "re");
    EXPECT_EQ(d["mode"].asString(), "rotate");
    EXPECT_EQ(d["period"].asString(), "Day1");
    EXPECT_EQ(d["time"].asString(), "10:30");
    EXPECT_EQ(d["strategyCode"].asString(), "");
    EXPECT_EQ(d["includeSt"], Json::Value("true"));
    EXPECT_EQ(d["includeStandby"], Json::Value("false"));
    for (const char* key : {"sortFields", "sectorCodes", "rotateCodes"}) {
        EXPECT_TRUE(d[key].isArray()) << key;
        EXPECT_EQ(d[key].size(), 0u) << key;
    }
    sectors.sectorCodes = {L"ZQ01", L"BK3002", L"BK3001"};
    sectors.rotateCodes = {L"ZQ01"};
    sectors.ToJson(body);
    EXPECT_EQ(Parse(body)["sectorCodes"], Parse(R"(["BK3001","BK3002","ZQ01"])"));
    EXPECT_EQ(Parse(body)["rotateCodes"], Parse(R"(["ZQ01"])"));
    for (CString T_WarZoneSectorsParam::*field : {&T_WarZoneSectorsParam::mode, &T_WarZoneSectorsParam::period,
                                                 &T_WarZoneSectorsParam::fq}) {
        T_WarZoneSectorsParam empty;
        empty.*field = L"";
        empty.ToJson(body);
        EXPECT_EQ(body, "null");
    }

    T_WarZonePositionParam position;
    position.ToJson(body);
    EXPECT_EQ(body, "null");
    position.periodAlert = {L"Min60"};
    position.date = L"2026-12-17";
    position.ToJson(body);
    Json::Value p = Parse(body);
    EXPECT_TRUE(p["period"].isArray());
    EXPECT_EQ(p["period"].size(), 0u);
    EXPECT_EQ(p["periodAlert"], Parse(R"(["Min60"])"));
    EXPECT_EQ(p["symbols"], Json::Value(Json::arrayValue));
    EXPECT_EQ(p["date"].asString(), "2026-12-17");
    position.period = {L"Min60", L"Day1"};
    position.ToJson(body);
    EXPECT_EQ(Parse(body)["period"], Json::Value("Day1"));
}

// Equality decides whether a request is sent again: every field counts, except the position
// request's mode.
TEST(WarZoneRecords, RequestEquality)
{
    const T_WarZoneSectorsParam base;
    struct SectorsCase {
        const char* what;
        void (*change)(T_WarZoneSectorsParam&);
    } sectorsCases[] = {
        {"date", [](T_WarZoneSectorsParam& p) { p.date = L"2026-12-17"; }},
        {"fq", [](T_WarZoneSectorsParam& p) { p.fq = L"no"; }},
        {"includeSt", [](T_WarZoneSectorsParam& p) { p.includeSt = false; }},
        {"includeStandby", [](T_WarZoneSectorsParam& p) { p.includeStandby = true; }},
        {"mode", [](T_WarZoneSectorsParam& p) { p.mode = L"indicator"; }},
        {"period", [](T_WarZoneSectorsParam& p) { p.period = L"Min60"; }},
        {"sortFields", [](T_WarZoneSectorsParam& p) { p.sortFields = {L"a"}; }},
        {"sectorCodes", [](T_WarZoneSectorsParam& p) { p.sectorCodes = {L"BK3001"}; }},
        {"rotateCodes", [](T_WarZoneSectorsParam& p) { p.rotateCodes = {L"BK3001"}; }},
        {"strategyCode", [](T_WarZoneSectorsParam& p) { p.strategyCode = L"i_mmzs"; }},
        {"time", [](T_WarZoneSectorsParam& p) { p.time = L"14:00"; }},
    };
    for (const SectorsCase& c : sectorsCases) {
        SCOPED_TRACE(c.what);
        T_WarZoneSectorsParam other;
        EXPECT_EQ(other, base);
        c.change(other);
        EXPECT_NE(other, base);
    }
    const T_WarZonePositionParam pbase;
    struct PositionCase {
        const char* what;
        void (*change)(T_WarZonePositionParam&);
        bool equal;
    } positionCases[] = {
        {"period", [](T_WarZonePositionParam& p) { p.period = {L"Min60"}; }, false},
        {"periodAlert", [](T_WarZonePositionParam& p) { p.periodAlert = {L"Min60"}; }, false},
        {"symbols", [](T_WarZonePositionParam& p) { p.symbols = {L"600000.SS"}; }, false},
        {"date", [](T_WarZonePositionParam& p) { p.date = L"2026-12-17"; }, false},
        {"time", [](T_WarZonePositionParam& p) { p.time = L"10:30"; }, false},
        {"mode", [](T_WarZonePositionParam& p) { p.mode = L"rotate"; }, true},
    };
    for (const PositionCase& c : positionCases) {
        SCOPED_TRACE(c.what);
        T_WarZonePositionParam other;
        c.change(other);
        EXPECT_EQ(other == pbase, c.equal);
    }
    T_WarZoneRadarParam radar;
    radar.radarCodes = {L"600000"};
    EXPECT_NE(radar, T_WarZoneRadarParam());
}

// A pushed batch goes in front, its last record first; a full stored list is cut from its
// oldest end first, one under the limit is not.
TEST(WarZoneRecords, PushedPositionsAreMergedNewestFirst)
{
    auto List = [](int n, const wchar_t* prefix) {
        T_WarZoneStrategyRecord r;
        for (int i = 0; i < n; ++i) {
            T_WarZonePosition p;
            p.symbol.Format(L"%s%d", prefix, i);
            r.push_back(p);
        }
        return r;
    };
    struct Case {
        int stored, batch;
        size_t after;
        const wchar_t* last;  // the record left at the end
    } cases[] = {
        {300, 10, 300, L"s289"},
        {295, 10, 305, L"s294"},
        {310, 10, 300, L"s289"},
        {300, 300, 300, L"b0"},
        {300, 301, 301, L"b0"},
        {0, 3, 3, L"b0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " + " << c.batch);
        T_WarZoneStrategyRecord stored = List(c.stored, L"s");
        const T_WarZoneStrategyRecord batch = List(c.batch, L"b");
        stored.MergePush(batch);
        ASSERT_EQ(stored.size(), c.after);
        CString first;
        first.Format(L"b%d", c.batch - 1);
        EXPECT_EQ(stored.front().symbol, first);
        EXPECT_EQ(stored.back().symbol, c.last);
        if (c.stored > 0 && c.batch < 300)
            EXPECT_EQ(stored[c.batch].symbol, L"s0");
    }
}
