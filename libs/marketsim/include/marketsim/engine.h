// The simulated market: a deterministic data source driven by a market clock the caller sets.
//
//   marketsim::Engine e({.seed = 7});
//   e.SetTime(marketsim::BeijingTime(20261216, 10, 30));   // never reads the wall clock
//   marketsim::Quote q;
//   e.GetQuote({1, "600000"}, q);
//   e.Advance(1);                                           // one second later
//   auto changed = e.ChangedSince(lastSequence);
//
// Threads: one writer moves the clock (SetTime/Advance); any number of threads may query at the
// same time. Everything is a function of (seed, universe, user data, clock): two engines built
// alike and driven to the same time answer the same, whatever path their clocks took.
#pragma once

#include <marketsim/calendar.h>
#include <marketsim/types.h>
#include <marketsim/universe.h>

#include <memory>
#include <string>
#include <vector>

namespace marketsim {

struct EngineConfig {
    std::uint64_t seed = 20240607;
    std::string dataDir;         // folder with markets.csv and universe.csv; empty = built-in copy
    std::string userDataDir;     // day-bar CSV files named "<market>_<code>.csv" (see daybar_csv.h)
    size_t syntheticTotal = 0;   // grow the universe to this many merchandise (measurements)
    Date historyStart = 20200102;
    int minuteHistoryDays = 10;  // trading days before today that keep minute bars and ticks
    UtcSeconds startTime = 0;    // when not 0, the clock starts there
    int workerThreads = 0;       // threads for large clock moves (0: up to 8, 1: none); results do not depend on it
    double riskFreeRate = 0.03;  // annual rate the options priced from their underlying are valued at
};

enum class SortField : std::uint8_t {
    Code, Last, Change, ChangePercent, Volume, Amount, Turnover, Amplitude,
    Open, High, Low, PrevClose, OpenInterest, MarketValue, CurVolume, Average,
    WarrantPremium, WarrantGearing,  // WarrantFigures at the last prices; 0 for other merchandise
    RiseSpeed,    // Quote::riseSpeed
    VolumeRatio,  // VolumeRatioOf at the clock
    BidRatio,     // BidRatioOf
};

// Today's volume per trading minute so far against the typical day's (MerchInfo::baseVolume
// spread over the day's minutes); 0 before the first trade or without a typical volume.
double VolumeRatioOf(const Quote& q, const MerchInfo& m, const DaySchedule& s, UtcSeconds now);
// (B - S) * 100 / (B + S) over the five best bid (B) and ask (S) volumes; 0 when both are empty.
double BidRatioOf(const Quote& q);

struct RankQuery {
    SortField field = SortField::ChangePercent;
    bool descending = true;
    std::vector<std::int32_t> markets;  // empty: every market
    std::int32_t blockId = -1;          // >= 0: members of that block only
    std::vector<MerchKey> keys;         // not empty: exactly these (other filters ignored)
    size_t offset = 0, count = 50;
};

struct RankResult {
    size_t total = 0;             // candidates before paging
    std::vector<Quote> quotes;    // the page, in order
    std::vector<double> values;   // sort value of each quote
};

struct TickPage {
    size_t total = 0;   // ticks of the day so far
    size_t offset = 0;
    std::vector<Tick> ticks;  // oldest first
};

struct ChangeSet {
    std::uint64_t sequence = 0;            // pass this to the next ChangedSince call
    std::vector<std::uint32_t> merchIndices;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const;
    const Universe& GetUniverse() const;  // fixed after construction
    const std::string& LoadError() const; // non-empty when dataDir or user data could not be read

    // Market clock. Moving backwards recomputes the live state for the new time.
    void SetTime(UtcSeconds t);
    void Advance(std::int64_t seconds);
    UtcSeconds Now() const;
    std::uint64_t Sequence() const;  // grows by one on every clock move that changed a quote

    // Trading calendar at the clock.
    Date TradingDay(const MerchKey& k) const;  // 0 for an unknown merchandise or before the history
    Phase PhaseOf(const MerchKey& k) const;
    DaySchedule Schedule(const MerchKey& k, Date day) const;

    // Realtime.
    bool GetQuote(const MerchKey& k, Quote& out) const;
    bool GetQuote(std::uint32_t merchIndex, Quote& out) const;
    std::vector<Quote> GetQuotes(const std::vector<MerchKey>& keys) const;  // unknown keys skipped
    ChangeSet ChangedSince(std::uint64_t sequence) const;
    std::vector<Quote> ChangedQuotesSince(std::uint64_t sequence, std::uint64_t* current) const;
    RankResult Rank(const RankQuery& q) const;
    // Units of a warrant or bull/bear contract held in the market on its current trading day
    // (at most the units issued, at least one lot); 0 for any other merchandise.
    std::int64_t Outstanding(std::uint32_t merchIndex) const;

    // History. Day bars are raw (not adjusted); today's bar, while it grows, is the last one.
    std::vector<Bar> DayBars(const MerchKey& k, Date from, Date to) const;
    // Today's growing bar as DayBars ends with it (false before the day's first trade), without
    // walking the history.
    bool TodayBar(const MerchKey& k, Bar& b) const;
    std::vector<Bar> LastDayBars(const MerchKey& k, size_t count) const;
    std::vector<ExRight> ExRights(const MerchKey& k) const;  // up to today, oldest first
    // Minute bars of a trading day (0 = today); today's stop at the clock. Empty outside the kept days.
    std::vector<Bar> MinuteBars(const MerchKey& k, Date day = 0) const;
    std::vector<Date> MinuteDays(const MerchKey& k) const;  // days that have minute bars, today last
    // Time and sales of a trading day (0 = today), oldest first; ticks [offset, offset + count).
    TickPage Ticks(const MerchKey& k, size_t offset, size_t count, Date day = 0) const;
    bool HasUserData(const MerchKey& k) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The figures of a warrant or bull/bear contract at the engine's clock that the quote service
// publishes and screens by. A figure that cannot be computed keeps its has* flag false.
struct DerivativeFigures {
    std::int64_t outstanding = 0;     // units held in the market
    double outstandingRatio = 0;      // per cent of the units issued
    double premium = 0, gearing = 0;  // as WarrantFigures
    bool hasPriceFigures = false;     // premium and gearing (both prices known)
    double impliedVolatility = 0;     // per cent a year
    bool hasVolatility = false;
    double delta = 0;                 // warrants: Black-Scholes delta (r = 0); contracts +1 bull, -1 bear
    bool hasDelta = false;
    double effectiveGearing = 0;      // gearing x delta
    bool hasEffectiveGearing = false;
    double callLevel = 0;             // contracts only
    bool hasCallLevel = false;
};

// The Hong Kong volatility control trigger over a day's trading-minute closes: the first
// minute whose close lies 10 % or more above or below the close five trading minutes before
// it; -1 when none does. Its window is the five minutes from the end of that minute.
int VcmTriggerMinute(const std::vector<double>& closes);

// False for an index that is not a warrant or contract, or before its first trading day.
bool DerivativeFiguresAt(const Engine& engine, std::uint32_t merchIndex, DerivativeFigures& out);

// One statistics block's figures of one trading day: its members that closed above, below or
// at the previous close (a member that did not trade counts as unchanged), and the turnover of
// the rising members (inflow) and of the falling ones (outflow). Today's are those so far.
struct BlockDayFigures {
    std::int32_t blockId = 0;
    std::int32_t rises = 0, falls = 0, unchanged = 0;
    double inflow = 0, outflow = 0;
};
struct BlockDay {
    Date date = 0;
    std::vector<BlockDayFigures> blocks;  // in StatisticsBlockIds order; none for a block whose market was closed
};
// The statistics blocks' figures of every day from `from` to `to` (capped at the clock's day) on
// which any of their members traded, oldest first.
std::vector<BlockDay> StatisticsBlockDays(const Engine& engine, Date from, Date to);

}  // namespace marketsim
