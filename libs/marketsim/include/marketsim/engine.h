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

}  // namespace marketsim
