// Internal: the deterministic generators behind the engine. Every random number comes from a
// counter-based stream keyed by (seed, merchandise hash, day, stream), so any day, minute or
// tick can be produced on its own and always comes out the same.
//
// Three levels, each an exact partition of the level above:
//   day    (open, high, low, close, volume, amount) from a mean-reverting walk of closes;
//   minute bars of that day, a bridge through the day's open, high, low and close;
//   ticks of one minute, a bridge through the minute's open, high, low and close.
// Prices are integers in units of 10^-decimals; volumes are lots; amounts are cents.
#pragma once

#include <marketsim/calendar.h>
#include <marketsim/types.h>
#include <marketsim/universe.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace marketsim::detail {

inline std::uint64_t SplitMix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) { return SplitMix(a ^ SplitMix(b + 0x632BE59BD9B4E019ull)); }

// Inverse of the standard normal distribution (rational approximation, error below 1e-4);
// one uniform per variate keeps every draw tied to its position in the stream.
double InverseNormal(double p);

class Rng {
public:
    explicit Rng(std::uint64_t key) : s_(key) {}
    Rng(std::uint64_t seed, std::uint64_t hash, std::int64_t day, std::uint64_t stream)
        : s_(Mix(Mix(Mix(seed, hash), std::uint64_t(day)), stream)) {}
    std::uint64_t Next() {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    int Below(int n) { return int((Next() >> 33) % std::uint64_t(n)); }
    double Normal() { return InverseNormal((double(Next() >> 11) + 0.5) * 0x1.0p-53); }
    // Cheap bell-shaped variate (sum of four uniforms, unit variance, |x| < 3.47) for the
    // intraday levels, where millions are drawn and tails do not matter.
    double Bell() {
        const std::uint64_t a = Next(), b = Next();
        const double s = double(a >> 40) + double((a >> 16) & 0xFFFFFF) + double(b >> 40) + double((b >> 16) & 0xFFFFFF);
        return (s * 0x1.0p-24 - 2.0) * 1.7320508075688772;
    }

private:
    std::uint64_t s_;
};

// Stream ids.
enum : std::uint64_t {
    kStreamClose = 1, kStreamDay, kStreamMinute, kStreamTick, kStreamBook, kStreamEvent, kStreamOi, kStreamDealType,
    kStreamOrders, kStreamAuction, kStreamDeals, kStreamIndicative, kStreamOutstanding
};

// Price grid in integer units; tick 0 = Hong Kong spread table (units of 0.001).
struct Grid {
    std::int64_t tick = 1;

    std::int64_t TickAt(std::int64_t p) const;       // step above p
    std::int64_t TickBelow(std::int64_t p) const;    // step below p
    std::int64_t Nearest(double x) const;
    std::int64_t Up(double x) const;                 // smallest grid price >= x
    std::int64_t Down(double x) const;               // largest grid price <= x
    std::int64_t Min() const { return tick ? tick : 1; }
};

struct Params {
    std::uint64_t seed = 0, hash = 0;
    std::uint64_t closeHash = 0;  // the daily closes' draws: an index future takes its index's
    Kind kind = Kind::Stock;
    std::int64_t scale = 100;  // units per currency unit
    Grid grid;
    double sigma = 0.02;
    double limit = 0;          // 0 = none
    bool limitRoundHalfUp = true;  // stock style limits (rounded); futures style: inward to the grid
    bool hasSettle = false;    // futures and options: settlement price, limits from it
    bool exRights = false;     // mainland stocks: ex-rights events
    bool book = true;          // bid/ask levels (indexes have none)
    int levels = 5;            // levels the book fills: ten in Hong Kong (with order counts), five elsewhere
    std::int64_t lotSize = 100;
    double multiplier = 1;
    double baseLots = 1e4;     // typical day volume in lots
    std::int64_t baseOi = 0;
    double anchor = 100;       // base price in units
    int minLotsPerMinute = 4;  // every minute carries at least this many lots (and ticks)
    int dayMinutes = 240;      // trading minutes of a full day
    CalendarId calendar = CalendarId::China;
    bool dealTypes = false;    // Hong Kong trading merchandise: deals carry a deal-type character
    double tradeAmount = 0;    // a typical single trade in currency units (see DealsOf)
    bool indicative = false;   // Hong Kong trading merchandise: the opening auction shows indicative figures
    // A block's index: its members (merchandise indices). Its prices are their weighted change,
    // made by the engine day by day and during the day from theirs; it draws no walk of its own.
    std::vector<std::uint32_t> members;
    // An option priced from its underlying (merchandise index; -1: it walks on its own): its
    // prices are the Black-Scholes values of the underlying's, day by day and minute by minute.
    int pricedFrom = -1;
    bool call = true;
    double strike = 0;
    Date expiry = 0;
    double optionSigma = 0;  // annual
    double rate = 0.03;      // annual risk-free rate (EngineConfig::riskFreeRate)
};

// The day shock of a walk (an index future draws its index's).
double DayShock(const Params& p, Date d);
// A block's index takes its block's members (nothing for any other merchandise).
void SetBlockIndexMembers(const Universe& u, const MerchInfo& m, Params& p);

Params MakeParams(const Universe& u, const MerchInfo& m, std::uint64_t seed);

struct Event {
    Date date = 0;
    double yield = 0;        // dividend / previous close
    double bonus = 0;
    double rightsRatio = 0;
    double rightsDiscount = 0;  // rights price = previous close * (1 - discount)
};
// Ex-rights dates and kinds of a merchandise (amounts are fixed by the walk on the day).
std::vector<Event> ScheduleEvents(const Params& p, CalendarId cal);

struct DayRecord {
    Date date = 0;
    std::int64_t prevClose = 0;   // reference price (ex-rights adjusted on an ex-date)
    std::int64_t prevSettle = 0;
    std::int64_t limitUp = 0, limitDown = 0;  // 0 = none
    std::int64_t open = 0, high = 0, low = 0, close = 0;
    std::int64_t lots = 0;
    std::int64_t amountCents = 0;
    std::int64_t settle = 0;
    std::int64_t oi = 0, prevOi = 0;
    bool hasEvent = false;
    ExRight event;
};

// The state of the walk after a trading day.
struct Chain {
    Date date = 0;          // last generated (or user-supplied) day
    std::int64_t close = 0;
    std::int64_t settle = 0;
    double anchor = 0;      // reversion level in units (moves with ex-rights)
    size_t nextEvent = 0;   // index into the event schedule
};

// Starts a walk on the day before `first` at the merchandise's base price.
Chain StartChain(const Params& p);
// Steps the walk to trading day d (> chain.date). With full = false only the close (and what the
// next step needs) is computed; `out` then holds prices and limits but no volume.
void StepDay(const Params& p, const std::vector<Event>& events, Chain& chain, Date d, bool full, DayRecord& out);
// A day taken from user data; continues the walk from it.
void AcceptDay(const Params& p, Chain& chain, const DayRecord& rec);
std::int64_t OpenInterestOn(const Params& p, Date d);

struct MinuteRow {
    std::int32_t open = 0, high = 0, low = 0, close = 0;
    std::int32_t lots = 0;
    std::int32_t oi = 0;
    std::int64_t amountCents = 0;
};

void PlanMinutes(const Params& p, const DayRecord& day, int minutes, std::vector<MinuteRow>& out);

// A minute carries min(lots, kMaxTicksPerMinute) ticks: about one every three seconds.
constexpr int kMaxTicksPerMinute = 20;

struct TickRow {
    UtcSeconds time = 0;
    std::int64_t price = 0;
    std::int64_t lots = 0;
    std::int64_t amountCents = 0;
    std::int64_t oi = 0;
    Side side = Side::Neutral;
};

// Ticks of minute m. prevPrice: the close of minute m-1 (the previous close for m = 0);
// prevOi likewise. firstTime: when not 0, the first tick happens then (opening auction match).
void MakeTicks(const Params& p, Date day, int m, const MinuteRow& row, std::int64_t prevPrice,
               std::int64_t prevOi, UtcSeconds minuteStart, UtcSeconds firstTime, std::vector<TickRow>& out);

// The deal-type character of tick tickIndex of day d (0 unless p.dealTypes): the side's 'A'
// (at the ask) or 'B' (at the bid), and for about one deal in 25 one of the exchange's other
// kinds. A stream of its own, so the ticks' other values do not depend on it.
char DealTypeOf(const Params& p, Date d, std::uint32_t tickIndex, Side side);

// The trades tick tickIndex of day d sums up: about its amount over the typical trade, at least
// 1 and at most its lots. A stream of its own, so the ticks' other values do not depend on it.
std::int32_t DealsOf(const Params& p, Date d, std::uint32_t tickIndex, std::int64_t lots, std::int64_t amountCents);

// The bid and ask levels after a trade (p.levels of them, prices 0 beyond a limit and for the
// levels past p.levels). A ten-level book's first five levels are those of a five-level one.
// With bidOrders / askOrders the orders per level (1 to the level's lots; 0 for an empty
// level) of a Hong Kong book, drawn apart from the levels.
void MakeBook(const Params& p, const DayRecord& day, Date d, std::uint32_t tickIndex, std::int64_t price, Side side,
              std::int64_t bid[kLevels], std::int64_t ask[kLevels], std::int64_t bidLots[kLevels],
              std::int64_t askLots[kLevels], std::int32_t* bidOrders = nullptr, std::int32_t* askOrders = nullptr);

// Splits total into parts proportional to weights (exact sum, each part >= 0).
void Partition(std::int64_t total, const double* weights, int n, std::int64_t* out);

inline double ToPrice(std::int64_t units, std::int64_t scale) { return double(units) / double(scale); }

}  // namespace marketsim::detail
