/*
 * Answers sector, war zone, stock and sell signal requests with JSON worked out from the marketsim
 * engine's bars, and turns changes in those results into pushes. A request enters through Answer,
 * whose handlers build close and volume series with Bars, derive states from them (rotation,
 * moving-average decision, volume activity) and write them out. Tick runs the same calculations
 * for the subscriptions and compares the results with the states it remembers. The two are linked
 * by the last stock and position request bodies, which Answer stores and Tick reads, so stock and
 * sell signal pushes need such a request first. One mutex guards that shared memory and another
 * the cache of hour bars.
 */
#include "cloudsvc/WarZoneEmbedded.h"

#include "commonlib/Json.h"
#include "warzone_data.h"

#include <marketsim/calendar.h>
#include <marketsim/engine.h>
#include <marketsim/universe.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numeric>

namespace zvq_cloudengine {

namespace {

using marketsim::Bar;
using marketsim::MerchKey;

// A period's bars of one merchandise (or a war zone's mean), oldest first.
struct T_Series {
    // The three vectors run in parallel: index i is the same bar in each, so bars must be added to
    // or dropped from all of them together.
    std::vector<double> close;
    std::vector<double> volume;
    std::vector<std::string> label;  // "YYYY-MM-DD" (Day1) or "YYYY-MM-DD HH:MM" (Min60)
    // Strictly more than n bars, so that the newest bar and the one n bars before it both exist:
    // Enough(10) needs 11.
    bool Enough(size_t n) const { return close.size() > n; }
};

// One assessment of a series at its newest bar. Tick compares the tips text to detect a change, so
// rewording a tip also changes what counts as a new state.
struct T_State {
    std::string code;   // the score's code
    std::string tips;   // its state text
    std::string color;  // its colour
    double score = 0;
    int position = 0;   // 1 while rotating / holding
};

// Red marks an active or rising state, green a close-out or low activity, grey a rotation that has
// just ended, and the plain colour everything else.
const char kRed[] = "#E8323C";
const char kGreen[] = "#1AAD19";
const char kGrey[] = "#8C8C8C";
const char kPlain[] = "#4A4A4A";

std::string DateText(marketsim::Date d)
{
    // The date is a number with the decimal digits YYYYMMDD, split by division. The zero padding
    // matters: it makes the labels sort as text in time order, which Bars relies on when it cuts a
    // series.
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", int(d / 10000), int(d / 100 % 100), int(d % 100));
    return s;
}

// Averages the n values that end just before index end: end 20 and n 5 take indices 15 to 19.
// Gives 0 when fewer than n values lie before end.
double Mean(const std::vector<double>& v, size_t end, size_t n)
{
    if (end < n || n == 0)
        return 0;
    return std::accumulate(v.begin() + long(end - n), v.begin() + long(end), 0.0) / double(n);
}

// The N-bar change in per cent at bar index i (exclusive end i + 1).
double Change(const T_Series& s, size_t i, size_t n)
{
    // Too little history, or a start price that is not positive, counts as no change instead of
    // dividing by zero. A rise from 50 to 55 gives 10.
    if (i < n || s.close[i - n] <= 0)
        return 0;
    return (s.close[i] / s.close[i - n] - 1) * 100;
}

double Round2(double v)
{
    return std::round(v * 100) / 100;
}

// Rotating takes two things at once: an N-bar change above the reference change, and a close above
// the series' own N-bar mean. With a reference of 4, a series up 6 passes the first test by 2
// points.
bool Rotating(const T_Series& s, size_t i, size_t n, double meanChange)
{
    return i >= n && Change(s, i, n) - meanChange > 0 && s.close[i] > Mean(s.close, i + 1, n);
}

// Compares the rotation test at the newest bar with the one at the bar before, each against the
// reference change of its own bar. The caller chooses the reference: the mean of the blocks for
// sectors and war zones, the stock's own block for stocks.
T_State RotationState(const T_Series& s, size_t n, double meanNow, double meanBefore)
{
    T_State st;
    st.code = n == 10 ? "rotate_10" : "rotate_20";
    st.tips = "未轮动";
    st.color = kPlain;
    // The test at the bar before needs n further bars behind it, so n + 2 bars are the minimum: 12
    // for n = 10. A shorter series keeps the neutral state set above.
    if (!s.Enough(n + 1))
        return st;
    const size_t i = s.close.size() - 1;
    const bool now = Rotating(s, i, n, meanNow);
    const bool before = Rotating(s, i - 1, n, meanBefore);
    // The score is the lead over the reference in percentage points, so it can be negative, and it
    // can be positive without rotation when the close is not above its mean.
    st.score = Round2(Change(s, i, n) - meanNow);
    st.position = now ? 1 : 0;
    // The start and end texts last for one bar only: at the next bar a started rotation reads as
    // ongoing, and an ended one falls back to the initial text.
    if (now && !before)
        st.tips = "开始轮动", st.color = kRed;
    else if (now)
        st.tips = "轮动中", st.color = kRed;
    else if (before)
        st.tips = "轮空", st.color = kGrey;
    return st;
}

// The holding rule: the 5-bar mean stands above the 20-bar mean. Equal means are not holding, nor
// is a bar with fewer than 19 bars before it.
bool Holding(const T_Series& s, size_t i)
{
    return i + 1 >= 20 && Mean(s.close, i + 1, 5) > Mean(s.close, i + 1, 20);
}

// Works like RotationState with the moving-average rule: opened or closed at the bar where Holding
// flips, held or empty otherwise. Tick and the stock list's strategy filter read this state.
T_State DecisionState(const T_Series& s)
{
    T_State st;
    st.code = "i_mmzs";
    st.tips = "空仓";
    st.color = kPlain;
    // At least 21 bars, so that the bar before the newest also has a full 20-bar mean.
    if (!s.Enough(20))
        return st;
    const size_t i = s.close.size() - 1;
    const bool now = Holding(s, i), before = Holding(s, i - 1);
    // The gap between the two means in per cent: a 5-bar mean of 10.5 over a 20-bar mean of 10
    // scores 5.
    st.score = Round2((Mean(s.close, i + 1, 5) / Mean(s.close, i + 1, 20) - 1) * 100);
    st.position = now ? 1 : 0;
    if (now && !before)
        st.tips = "开仓", st.color = kRed;
    else if (now)
        st.tips = "持仓", st.color = kRed;
    else if (before)
        st.tips = "平仓", st.color = kGreen;
    return st;
}

// The newest bar's volume as a percentage of the mean of the five bars before it. 3000 after a
// mean of 2000 gives 150, which is already red; 60 or less is green.
T_State ActivityState(const T_Series& s)
{
    T_State st;
    st.code = "i_gjhy";
    st.tips = "0";
    st.color = kPlain;
    if (!s.Enough(5))
        return st;
    const size_t i = s.volume.size() - 1;
    // The end index i is exclusive, so the newest bar stays out of the mean it is measured
    // against.
    const double before = Mean(s.volume, i, 5);
    const int pct = before > 0 ? int(std::lround(s.volume[i] / before * 100)) : 0;
    st.score = pct;
    st.tips = std::to_string(pct);
    st.color = pct >= 150 ? kRed : pct <= 60 ? kGreen : kPlain;
    return st;
}

// The index of the last sell signal (the 5-bar mean crossing below the 20-bar mean); -1 none.
long LastSell(const T_Series& s)
{
    // Walks from the newest bar back to index 20, the first one whose predecessor has a full
    // 20-bar mean. The decrement sits in the test, so the unsigned index never wraps, even for an
    // empty series.
    for (size_t i = s.close.size(); i-- > 20;)
        if (!Holding(s, i) && Holding(s, i - 1))
            return long(i);
    return -1;
}

Json::Value ScoreJson(const T_State& st, const char* title)
{
    Json::Value v;
    v["code"] = st.code;
    v["score"] = double(st.score);
    v["colorHex"] = st.color;
    v["scoreTips"] = st.tips;
    v["title"] = title;
    return v;
}

const char* ScoreTitle(const std::string& code)
{
    if (code == "i_mmzs")
        return "买卖指示";
    if (code == "i_gjhy")
        return "股价活跃度";
    // Both rotation codes, for 10 and 20 bars, share this title.
    return "轮动强度";
}

std::string Write(const Json::Value& v)
{
    // Compact output on one line, without the line feed that FastWriter otherwise adds at the end.
    Json::FastWriter w;
    w.omitEndingLineFeed();
    return w.write(v);
}

std::string Reply(const Json::Value& data, int code = 0, const char* message = "ok")
{
    Json::Value v;
    v["code"] = code;
    v["message"] = message;
    // An error reply carries only code and message; the data member is left out.
    if (code == 0)
        v["data"] = data;
    return Write(v);
}

// The Shanghai and Shenzhen shares the service assesses (no Hong Kong shares).
bool IsAShare(const marketsim::MerchInfo& m)
{
    return m.kind == marketsim::Kind::Stock && (m.market == 1 || m.market == 1001 || m.market == 1004 || m.market == 1008);
}

std::string Symbol(const marketsim::MerchInfo& m)
{
    // Must agree with FindStock, which maps .SS back to market 1 and any other ending to the 1001,
    // 1004 and 1008 markets.
    const bool shanghai = m.market < 1000;
    return m.code + (shanghai ? ".SS" : ".SZ");
}

// Accepts an array of strings or a single string, so a request may send either form. Other
// elements are dropped, duplicates merge, and the result comes out in sorted order.
std::set<std::string> TextSet(const Json::Value& v)
{
    std::set<std::string> out;
    if (v.isArray())
        for (const Json::Value& e : v)
            if (e.isString())
                out.insert(e.asString());
    if (v.isString() && !v.asString().empty())
        out.insert(v.asString());
    return out;
}

std::string Text(const Json::Value& body, const char* key, const char* fallback = "")
{
    // Keyed access fails on JSON values such as arrays or numbers, so a body that is not an object
    // is treated as having no members. A member that is not a string gives the fallback too.
    const Json::Value& v = body.isObject() ? body[key] : Json::Value::nullSingleton();
    return v.isString() ? v.asString() : fallback;
}

}  // namespace

struct CWarZoneEmbedded::Impl {
    struct T_Zone {
        std::string code, title;
        std::vector<int> blocks;  // indices into aBlocks
    };
    // A sector of the universe. Its members are indices into the universe's merchandise list, zone
    // is an index into aZones, and indexMerch is the merchandise whose bars stand for the sector,
    // or -1 when it has none.
    struct T_Block {
        int id = 0;
        std::string code, name;
        int zone = 0;
        int indexMerch = -1;
        std::vector<std::uint32_t> members;  // stocks
    };

    std::shared_ptr<const marketsim::Engine> pEngine;
    Json::Value config;
    std::vector<T_Block> aBlocks;
    std::vector<T_Zone> aZones;

    mutable std::mutex cacheLock;
    mutable std::map<std::pair<std::uint32_t, marketsim::Date>, T_Series> mapHourBars;  // finished days
    std::mutex lock;                                // the remembered requests and states
    // The raw bodies of the last stock and position requests. Answer writes them and Tick parses
    // them again to learn which sectors, symbols and periods to watch.
    std::string strLastStocksBody, strLastPositionBody;
    std::map<std::string, std::string> mapStates;  // push key -> state last told
    // Subscriptions that Tick has already seen; the first sight of one records its states without
    // pushing them.
    std::set<std::pair<int, std::wstring>> setNoted;
    long long iLastMinute = -1;

    explicit Impl(std::shared_ptr<const marketsim::Engine> p) : pEngine(std::move(p))
    {
        Json::Value data;
        Json::Reader().parse(detail::kWarZoneAssessment, data, false);
        config = data["config"];
        for (const Json::Value& z : data["warZones"])
            aZones.push_back({z["code"].asString(), z["title"].asString(), {}});
        // At least one zone must exist, since a block that no zone lists goes to the last one and
        // the index size - 1 has to be valid.
        if (aZones.empty())
            aZones.push_back({"ZQ01", "战区", {}});
        const marketsim::Universe& u = pEngine->GetUniverse();
        for (const marketsim::Block& b : u.Blocks()) {
            if (b.kind != marketsim::BlockKind::Sector)
                continue;
            T_Block blk;
            blk.id = b.id;
            blk.code = SectorCode(b.id);
            blk.name = b.name;
            blk.indexMerch = u.FindBlockIndex(b.id);
            for (std::uint32_t m : b.members)
                if (IsAShare(u.Merchs()[m]))
                    blk.members.push_back(m);
            // The last zone is the default. The loop below overrides it by sector name, and if
            // several zones name the same sector the last of them wins.
            blk.zone = int(aZones.size()) - 1;
            for (size_t zi = 0; zi < size_t(data["warZones"].size()); ++zi)
                for (const Json::Value& name : data["warZones"][Json::ArrayIndex(zi)]["sectors"])
                    if (name.asString() == b.name)
                        blk.zone = int(zi);
            // The block's index is its position before the push_back below, so these two lines
            // must stay in this order.
            aZones[size_t(blk.zone)].blocks.push_back(int(aBlocks.size()));
            aBlocks.push_back(std::move(blk));
        }
    }

    const marketsim::MerchInfo& Merch(std::uint32_t i) const { return pEngine->GetUniverse().Merchs()[i]; }

    // The bars up to a moment ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM"; empty: all).
    T_Series Bars(std::uint32_t merch, const std::string& period, const std::string& upTo = std::string()) const
    {
        T_Series s = AllBars(merch, period);
        // Labels sort in time order, so dropping from the back leaves the bars up to the moment.
        // The cut comes after the fetch: a date older than the fetched bars leaves an empty
        // series, and the states then take their neutral defaults.
        if (!upTo.empty())
            while (!s.label.empty() && s.label.back() > upTo) {
                s.label.pop_back();
                s.close.pop_back();
                s.volume.pop_back();
            }
        return s;
    }

    // The moment a request asks about: its date and, for hour bars, its time slot.
    static std::string UpTo(const Json::Value& body, const std::string& period)
    {
        const std::string date = Text(body, "date");
        if (date.empty())
            return date;
        if (period != "Min60")
            return date;
        // Without a time the whole day counts. A bare date would sort before that day's own "date
        // 10:30" labels and cut them all off.
        const std::string time = Text(body, "time");
        return date + (time.empty() ? "~" : " " + time);  // '~' sorts after every time
    }

    // Builds a series from day bars for "Day1"; any other period name gives hour bars joined over
    // the days that have minute data.
    T_Series AllBars(std::uint32_t merch, const std::string& period) const
    {
        const marketsim::MerchInfo& m = Merch(merch);
        const MerchKey k(m.market, m.code);
        T_Series s;
        if (period == "Day1") {
            for (const Bar& b : pEngine->LastDayBars(k, 80)) {
                s.close.push_back(b.close);
                s.volume.push_back(double(b.volume));
                s.label.push_back(DateText(b.date));
            }
            return s;
        }
        const std::vector<marketsim::Date> days = pEngine->MinuteDays(k);
        for (size_t i = 0; i < days.size(); ++i) {
            // A finished day's hour bars never change: they are made once.
            const bool bFinished = i + 1 < days.size();
            T_Series part;
            if (bFinished) {
                // The lock covers only the map access, not the building of the bars. Two threads
                // may therefore build the same day at once; they store the same result.
                std::lock_guard g(cacheLock);
                if (auto it = mapHourBars.find({merch, days[i]}); it != mapHourBars.end())
                    part = it->second;
            }
            // Empty stands for not cached, so a day without bars is asked for again each time.
            if (part.close.empty()) {
                part = HourBars(k, days[i]);
                if (bFinished) {
                    std::lock_guard g(cacheLock);
                    mapHourBars[{merch, days[i]}] = part;
                }
            }
            s.close.insert(s.close.end(), part.close.begin(), part.close.end());
            s.volume.insert(s.volume.end(), part.volume.begin(), part.volume.end());
            s.label.insert(s.label.end(), part.label.begin(), part.label.end());
        }
        return s;
    }

    // One day's hour bars: slots ending 10:30, 11:30, 14:00 and 15:00.
    T_Series HourBars(const MerchKey& k, marketsim::Date day) const
    {
        // Slot ends in minutes after midnight: 630 is 10:30, 900 is 15:00. An end belongs to the
        // next slot, so a bar at minute 630 falls in the 11:30 slot, while minute 900 and later
        // stay in the last one.
        static const int kSlotEnd[] = {630, 690, 840, 900};
        static const char* const kSlotText[] = {"10:30", "11:30", "14:00", "15:00"};
        T_Series s;
        int slot = -1;
        for (const Bar& b : pEngine->MinuteBars(k, day)) {
            const int minute = marketsim::LocalSecondOfDay(b.time) / 60;
            int t = 0;
            while (t < 3 && minute >= kSlotEnd[t])
                ++t;
            // A new hour bar opens when the slot changes, so a slot without minute bars gives no
            // bar at all. This relies on the minute bars coming in time order.
            if (t != slot) {
                slot = t;
                s.close.push_back(b.close);
                s.volume.push_back(0);
                s.label.push_back(DateText(day) + " " + kSlotText[t]);
            }
            // The last minute's close becomes the hour's close, while volumes add up from the 0
            // pushed above.
            s.close.back() = b.close;
            s.volume.back() += double(b.volume);
        }
        return s;
    }

    // A war zone's series: the mean move of its blocks (each scaled to 100 at its first bar).
    static T_Series Mean(const std::vector<const T_Series*>& parts)
    {
        T_Series s;
        size_t n = SIZE_MAX;
        // The shortest part sets the length. Parts are aligned at their newest bars, so one empty
        // part would empty the whole result; Sectors leaves those out.
        for (const T_Series* p : parts)
            n = std::min(n, p->close.size());
        if (parts.empty() || n == 0)
            return s;
        s.close.assign(n, 0);
        s.volume.assign(n, 0);
        for (const T_Series* p : parts) {
            const size_t off = p->close.size() - n;
            const double base = p->close[off] > 0 ? p->close[off] : 1;
            for (size_t i = 0; i < n; ++i) {
                // Scaling keeps a high-priced index from dominating. Parts going from 50 to 55 and
                // from 200 to 180 become 110 and 90, a mean of 100. Volumes are summed, not
                // averaged.
                s.close[i] += p->close[off + i] / base * 100 / double(parts.size());
                s.volume[i] += p->volume[off + i];
            }
        }
        s.label.assign(parts[0]->label.end() - long(n), parts[0]->label.end());
        return s;
    }

    // The mean N-bar change of the blocks, at the newest bar and the one before.
    static std::pair<double, double> MeanChange(const std::vector<T_Series>& blocks, size_t n)
    {
        double now = 0, before = 0;
        int count = 0;
        // A block with too few bars is left out of the count instead of pulling the mean towards
        // 0.
        for (const T_Series& s : blocks)
            if (s.Enough(n + 1)) {
                now += Change(s, s.close.size() - 1, n);
                before += Change(s, s.close.size() - 2, n);
                ++count;
            }
        return count ? std::make_pair(now / count, before / count) : std::make_pair(0.0, 0.0);
    }

    // The series of one request: blocks runs parallel to aBlocks and zones to aZones, so an index
    // fits both. mean holds the blocks' mean change now and one bar before, over n bars.
    struct T_Sectors {
        std::vector<T_Series> blocks, zones;
        std::pair<double, double> mean;
        size_t n = 10;
    };

    T_Sectors Sectors(const std::string& period, const std::string& mode, const std::string& upTo = std::string()) const
    {
        T_Sectors r;
        r.n = mode == "indicator" ? 20 : 10;
        // A block without an index merchandise still gets an empty series, which keeps the indices
        // in step with aBlocks.
        for (const T_Block& b : aBlocks)
            r.blocks.push_back(b.indexMerch >= 0 ? Bars(std::uint32_t(b.indexMerch), period, upTo) : T_Series());
        for (const T_Zone& z : aZones) {
            // These pointers into r.blocks stay valid because that vector is completely filled
            // before the zones are built.
            std::vector<const T_Series*> parts;
            for (int bi : z.blocks)
                if (!r.blocks[size_t(bi)].close.empty())
                    parts.push_back(&r.blocks[size_t(bi)]);
            r.zones.push_back(Mean(parts));
        }
        r.mean = MeanChange(r.blocks, r.n);
        return r;
    }

    // The order is relied on elsewhere: index 0 is rotation and index 1 the moving-average
    // decision. StockRows fills its rows in the same order.
    std::vector<T_State> States(const T_Series& s, const T_Sectors& r) const
    {
        return {RotationState(s, r.n, r.mean.first, r.mean.second), DecisionState(s), ActivityState(s)};
    }

    Json::Value SectorJson(const std::string& code, const std::string& title, const std::vector<T_State>& states) const
    {
        Json::Value v;
        v["code"] = code;
        v["title"] = title;
        v["indicatorScores"] = Json::Value(Json::arrayValue);
        for (const T_State& st : states)
            v["indicatorScores"].append(ScoreJson(st, ScoreTitle(st.code)));
        return v;
    }

    std::string AnswerSectors(const Json::Value& body) const
    {
        const std::string period = Text(body, "period", "Day1");
        const T_Sectors r = Sectors(period, Text(body, "mode", "rotate"), UpTo(body, period));
        Json::Value data;
        data["hangye"] = Json::Value(Json::arrayValue);
        data["zhanqu"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < aBlocks.size(); ++i)
            data["hangye"].append(SectorJson(aBlocks[i].code, aBlocks[i].name, States(r.blocks[i], r)));
        for (size_t i = 0; i < aZones.size(); ++i)
            data["zhanqu"].append(SectorJson(aZones[i].code, aZones[i].title, States(r.zones[i], r)));
        return Reply(data);
    }

    // The blocks the codes name: a block by its code, a war zone by its blocks.
    std::vector<size_t> ChosenBlocks(const std::set<std::string>& codes) const
    {
        std::vector<size_t> out;
        for (size_t i = 0; i < aBlocks.size(); ++i)
            if (codes.count(aBlocks[i].code) || codes.count(aZones[size_t(aBlocks[i].zone)].code))
                out.push_back(i);
        return out;
    }

    // One assessed stock, with block as an index into aBlocks and states in the order States uses.
    struct T_StockRow {
        std::uint32_t merch = 0;
        size_t block = 0;
        std::vector<T_State> states;
    };

    std::vector<T_StockRow> StockRows(const Json::Value& body) const
    {
        const std::string period = Text(body, "period", "Day1");
        const std::string upTo = UpTo(body, period);
        const T_Sectors r = Sectors(period, Text(body, "mode", "rotate"), upTo);
        std::vector<T_StockRow> rows;
        std::set<std::uint32_t> seen;
        for (size_t bi : ChosenBlocks(TextSet(body["sectorCodes"]))) {
            // A stock is measured against its own block's move.
            const T_Series& blockBars = r.blocks[bi];
            for (std::uint32_t m : aBlocks[bi].members) {
                // A stock that belongs to several chosen blocks is listed once, under the first of
                // them in aBlocks order, and is ranked and measured there.
                if (!seen.insert(m).second)
                    continue;
                const T_Series s = Bars(m, period, upTo);
                double blockNow = 0, blockBefore = 0;
                if (blockBars.Enough(r.n + 1)) {
                    blockNow = Change(blockBars, blockBars.close.size() - 1, r.n);
                    blockBefore = Change(blockBars, blockBars.close.size() - 2, r.n);
                }
                rows.push_back({m, bi, {RotationState(s, r.n, blockNow, blockBefore), DecisionState(s), ActivityState(s)}});
            }
        }
        return rows;
    }

    std::string AnswerStocks(const Json::Value& body) const
    {
        std::vector<T_StockRow> rows = StockRows(body);
        const std::string strategy = Text(body, "strategyCode");
        // Ranked in their block by rotation strength.
        std::stable_sort(rows.begin(), rows.end(), [](const T_StockRow& a, const T_StockRow& b) {
            return a.block != b.block ? a.block < b.block : a.states[0].score > b.states[0].score;
        });
        Json::Value data(Json::arrayValue);
        int rank = 0;
        size_t lastBlock = SIZE_MAX;
        for (const T_StockRow& row : rows) {
            // The rank restarts at 1 for each block, which works because the rows are sorted by
            // block. It is counted before the strategy filter, so ranks may have gaps: if the
            // second of three is not held, the list shows 1 and 3.
            rank = row.block == lastBlock ? rank + 1 : 1;
            lastBlock = row.block;
            if (strategy == "i_mmzs" && row.states[1].position == 0)
                continue;  // the strategy keeps the stocks it holds
            const marketsim::MerchInfo& m = Merch(row.merch);
            const T_Block& blk = aBlocks[row.block];
            const T_Zone& zone = aZones[size_t(blk.zone)];
            Json::Value v;
            v["symbol"] = Symbol(m);
            // Rotation takes precedence over holding; a stock with neither is given simply as a
            // member of its block.
            v["reason"] = row.states[0].position ? "强于板块" : row.states[1].position ? "趋势向上" : "板块成分";
            v["industryRank"] = rank;
            v["hangye"] = SectorJson(blk.code, blk.name, {});
            v["zhanqu"] = SectorJson(zone.code, zone.title, {});
            Json::Value radar;
            radar["code"] = blk.code;
            radar["title"] = blk.name;
            radar["colorHex"] = row.states[0].color;
            radar["flash"] = row.states[0].tips == "开始轮动" ? 1 : 0;
            radar["id"] = blk.id;
            v["radarBlock"] = radar;
            v["radarSensitivity"] = radar;
            v["radarSummary"] = Json::Value(Json::arrayValue);
            v["scores"] = Json::Value(Json::arrayValue);
            for (const T_State& st : row.states)
                v["scores"].append(ScoreJson(st, ScoreTitle(st.code)));
            data.append(v);
            // The cap counts the stocks written, not the rows that the filter skipped.
            if (data.size() >= 300)
                break;
        }
        return Reply(data);
    }

    // Turns a symbol back into a merchandise index, or -1. A symbol without a dot is taken whole
    // as the code and looked up in the 1001, 1004 and 1008 markets, where the first match wins.
    int FindStock(const std::string& symbol) const
    {
        const size_t dot = symbol.find('.');
        const std::string code = symbol.substr(0, dot);
        const bool shanghai = dot != std::string::npos && symbol.substr(dot) == ".SS";
        const marketsim::Universe& u = pEngine->GetUniverse();
        for (std::int32_t market : shanghai ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{1001, 1004, 1008})
            if (const int i = u.Find(market, code); i >= 0)
                return i;
        return -1;
    }

    // The last sell signal of a stock on a period; false when there is none.
    bool SellOf(const std::string& symbol, const std::string& period, Json::Value& out,
                const std::string& upTo = std::string()) const
    {
        const int m = FindStock(symbol);
        if (m < 0)
            return false;
        const T_Series s = Bars(std::uint32_t(m), period, upTo);
        const long i = LastSell(s);
        if (i < 0)
            return false;
        out["symbol"] = symbol;
        out["posPrice"] = s.close[size_t(i)];
        out["posTime"] = s.label[size_t(i)];
        out["reason"] = "5周期均线下穿20周期均线";
        out["colorHex"] = kGreen;
        out["periodTag"] = period == "Min60" ? "小时决策" : "长线决策";
        out["period"] = period;
        out["positionTitle"] = "卖出";
        out["position"] = 0;
        return true;
    }

    std::string AnswerPositions(const Json::Value& body) const
    {
        std::set<std::string> periods = TextSet(body["period"]);
        const std::set<std::string> alerts = TextSet(body["periodAlert"]);
        // Merging both lists into a set answers a period once even if it is named in both.
        periods.insert(alerts.begin(), alerts.end());
        Json::Value data(Json::arrayValue);
        for (const std::string& symbol : TextSet(body["symbols"]))
            for (const std::string& period : periods) {
                Json::Value v;
                if (SellOf(symbol, period, v, UpTo(body, period)))
                    data.append(v);
            }
        return Reply(data);
    }

    std::string AnswerRadars(const Json::Value& body) const
    {
        const std::string period = Text(body, "period", "Day1");
        const T_Sectors r = Sectors(period, "rotate", UpTo(body, period));
        std::vector<std::pair<double, size_t>> order;
        // Index 0 is the rotation score. The block index travels with it, since the sort below
        // loses the original positions.
        for (size_t i = 0; i < aBlocks.size(); ++i)
            order.emplace_back(States(r.blocks[i], r)[0].score, i);
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        Json::Value data;
        data["date"] = Text(body, "date");
        data["period"] = Text(body, "period");
        data["blocks"] = Json::Value(Json::arrayValue);
        for (const auto& [score, i] : order) {
            Json::Value v;
            v["code"] = aBlocks[i].code;
            v["title"] = aBlocks[i].name;
            v["score"] = score;
            data["blocks"].append(v);
        }
        return Reply(data);
    }

    // Reuses the stock answer with the sector list replaced by the one radar block; the request's
    // other members, such as period, mode and strategy, still apply.
    std::string AnswerRadarStocks(const Json::Value& body) const
    {
        Json::Value stocks = body.isObject() ? body : Json::Value(Json::objectValue);
        stocks["sectorCodes"] = Json::Value(Json::arrayValue);
        stocks["sectorCodes"].append(Text(body, "radarBlockCode"));
        return AnswerStocks(stocks);
    }

    // A signal push's data for a sector or war zone's score.
    static Json::Value SignalData(const std::string& key, const std::string& code, const T_State& st,
                                  const std::string& period, const std::string& label)
    {
        Json::Value d;
        d[key] = code;
        d["flash"] = st.tips == "开始轮动" || st.tips == "开仓" ? "1" : "0";
        d["posPrice"] = 0.0;
        d["posTime"] = label;
        d["rotateTitle"] = st.tips;
        d["positionTitle"] = st.tips;
        d["colorHex"] = st.color;
        d["periodTag"] = period == "Min60" ? "小时决策" : "长线决策";
        d["period"] = period;
        d["tradeDate"] = label;
        d["strategyCode"] = st.code;
        d["position"] = st.position;
        return d;
    }

    // A push holds just the data, without the code and message that Reply adds.
    static std::string Push(const Json::Value& data)
    {
        Json::Value v;
        v["data"] = data;
        return Write(v);
    }

    // A state change to push: true when the key had another state, which is then replaced;
    // only noted while bNoteOnly.
    bool Changed(const std::string& key, const std::string& state, bool bNoteOnly)
    {
        auto it = mapStates.find(key);
        // Compared before the overwrite below. A key seen for the first time is recorded but
        // reported as unchanged, so it is only pushed once its state moves on.
        const bool changed = it != mapStates.end() && it->second != state;
        mapStates[key] = state;
        return changed && !bNoteOnly;
    }
};

std::string CWarZoneEmbedded::SectorCode(int iBlockId)
{
    return marketsim::BlockCloudCode(iBlockId);
}

CWarZoneEmbedded::CWarZoneEmbedded(std::shared_ptr<const marketsim::Engine> pEngine)
    : m_pImpl(std::make_unique<Impl>(std::move(pEngine)))
{
}

CWarZoneEmbedded::~CWarZoneEmbedded() = default;

std::string CWarZoneEmbedded::Answer(const std::string& strPath, const std::string& strBody)
{
    Impl& d = *m_pImpl;
    std::string strPart = strPath;
    const std::string strBase = "/api/v2/sc/assess";
    // The base path is optional: with or without it, the same handler is reached.
    if (strPart.compare(0, strBase.size(), strBase) == 0)
        strPart = strPart.substr(strBase.size());
    Json::Value body;
    // The result is not checked: a body that does not parse is not an error here, and the handlers
    // read missing members as their fallbacks.
    Json::Reader().parse(strBody, body, false);
    if (strPart == "/sectors/config")
        return Reply(d.config);
    if (strPart == "/sectors")
        return d.AnswerSectors(body);
    if (strPart == "/sectors/stocks") {
        {
            // The lock is held only for the store, so a long calculation does not block Tick or
            // other requests.
            std::lock_guard g(d.lock);
            d.strLastStocksBody = strBody;
        }
        return d.AnswerStocks(body);
    }
    if (strPart == "/position/stocks") {
        {
            std::lock_guard g(d.lock);
            d.strLastPositionBody = strBody;
        }
        return d.AnswerPositions(body);
    }
    if (strPart == "/radars")
        return d.AnswerRadars(body);
    if (strPart == "/radars/stocks")
        return d.AnswerRadarStocks(body);
    return Reply(Json::Value(), 404, "unknown path");
}

// Returns the pushes due as pairs of kind and JSON text. States are recorded even when nothing is
// pushed, so each call affects what the next one reports.
std::vector<std::pair<int, std::string>> CWarZoneEmbedded::Tick(const std::set<std::pair<int, std::wstring>>& setSubscriptions)
{
    Impl& d = *m_pImpl;
    std::vector<std::pair<int, std::string>> out;
    const long long minute = d.pEngine->Now() / 60;
    // Held for the whole call because mapStates, setNoted and the stored bodies are used
    // throughout. The Impl methods called below take only cacheLock; calling Answer from here
    // could deadlock, as it takes this same lock.
    std::lock_guard g(d.lock);
    const bool bNewMinute = minute != d.iLastMinute;
    d.iLastMinute = minute;
    for (const auto& [kind, wperiod] : setSubscriptions) {
        const std::string period(wperiod.begin(), wperiod.end());  // "Day1", "Min60": plain ASCII
        // insert reports true only for a subscription not seen before. Such a one runs even within
        // an old minute, to record the starting states against which later changes are measured.
        const bool bNoteOnly = d.setNoted.insert({kind, wperiod}).second;
        if (!bNewMinute && !bNoteOnly)
            continue;  // the states move with the market minute
        Json::Value stocksBody, positionBody;
        Json::Reader().parse(d.strLastStocksBody, stocksBody, false);
        Json::Reader().parse(d.strLastPositionBody, positionBody, false);
        const std::string mode = Text(stocksBody, "mode", "rotate");
        // The block ranking is sent each new minute whether or not it changed, except on the
        // subscription's first tick.
        if (kind == 1 && bNewMinute && !bNoteOnly) {
            Json::Value body;
            body["period"] = period;
            out.emplace_back(kind, d.AnswerRadars(body));
        } else if (kind == 2) {
            const Impl::T_Sectors r = d.Sectors(period, mode);
            auto tell = [&](const std::string& code, const T_Series& s) {
                if (s.label.empty())
                    return;
                // The activity state is skipped because its text is a percentage, which would
                // count as a new state whenever the number moved.
                for (const T_State& st : d.States(s, r))
                    if (st.code != "i_gjhy" &&
                        d.Changed("2/" + period + "/" + code + "/" + st.code, st.tips, bNoteOnly))
                        out.emplace_back(kind, Impl::Push(Impl::SignalData("code", code, st, period, s.label.back())));
            };
            for (size_t i = 0; i < d.aBlocks.size(); ++i)
                tell(d.aBlocks[i].code, r.blocks[i]);
            for (size_t i = 0; i < d.aZones.size(); ++i)
                tell(d.aZones[i].code, r.zones[i]);
        } else if (kind == 3 && stocksBody.isObject()) {
            Json::Value body = stocksBody;
            body["period"] = period;
            // An empty date makes UpTo return no limit, so the date and time of the remembered
            // request do not hold the pushes in the past.
            body["date"] = "";  // pushes tell the live bars
            for (const Impl::T_StockRow& row : d.StockRows(body)) {
                const std::string symbol = Symbol(d.Merch(row.merch));
                const T_Series s = d.Bars(row.merch, period);
                if (s.label.empty())
                    continue;
                // Only the moving-average decision is watched for stocks; their rotation state
                // causes no push.
                const T_State& st = row.states[1];
                if (d.Changed("3/" + period + "/" + symbol, st.tips, bNoteOnly)) {
                    Json::Value data = Impl::SignalData("symbol", symbol, st, period, s.label.back());
                    data["scoreTips"] = st.tips;
                    out.emplace_back(kind, Impl::Push(data));
                }
            }
        } else if (kind == 4 && positionBody.isObject()) {
            // New sell signals: the change on the subscribed period, the warning on the alert ones.
            const std::set<std::string> alerts = TextSet(positionBody["periodAlert"]);
            std::set<std::string> periods = alerts;
            periods.insert(period);
            Json::Value batch(Json::arrayValue);
            for (const std::string& symbol : TextSet(positionBody["symbols"]))
                for (const std::string& p : periods) {
                    Json::Value v;
                    if (!d.SellOf(symbol, p, v))
                        continue;
                    // The time label of the signal is the remembered state, so a cross at another
                    // bar counts as a change while the same cross is not told again.
                    if (!d.Changed("4/" + p + "/" + symbol, v["posTime"].asString(), bNoteOnly))
                        continue;
                    if (p == period)
                        batch.append(v);
                    // Alert periods go out as kind 5, one push per signal, while the subscribed
                    // period's signals are gathered into a single kind 4 push. A period that is
                    // both produces both.
                    if (alerts.count(p))
                        out.emplace_back(5, Impl::Push(v));
                }
            if (!batch.empty())
                out.emplace_back(kind, Impl::Push(batch));
        }
    }
    return out;
}

}  // namespace zvq_cloudengine
