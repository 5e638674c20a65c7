// Plain value types of the simulated market. No Qt, no platform layer: these are used from
// worker threads and tests. Times are UTC seconds; calendar dates are Beijing dates (YYYYMMDD).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace marketsim {

using UtcSeconds = std::int64_t;  // seconds since 1970-01-01 00:00 UTC
using Date = std::int32_t;        // YYYYMMDD, local (exchange) calendar date

enum class Kind : std::uint8_t { Stock, Index, Fund, Warrant, Cbbc, Future, Option, Bond };

const char* KindName(Kind k);  // "stock", "index", ...

struct MerchKey {
    std::int32_t market = 0;
    std::string code;

    MerchKey() = default;
    MerchKey(std::int32_t m, std::string_view c) : market(m), code(c) {}
    friend bool operator==(const MerchKey&, const MerchKey&) = default;
    friend auto operator<=>(const MerchKey&, const MerchKey&) = default;
};

// One OHLC bar. Day bars: time is the Beijing midnight of `date` in UTC seconds.
// Minute bars: time is the start of the minute (the bar covers [time, time + 60)).
struct Bar {
    UtcSeconds time = 0;
    Date date = 0;  // trading day the bar belongs to (night sessions count for the next day)
    double open = 0, high = 0, low = 0, close = 0;
    std::int64_t volume = 0;   // shares (stocks, funds, indexes) or contracts (futures, options)
    double amount = 0;         // currency units (yuan, HK dollars)
    std::int64_t openInterest = 0;  // futures and options; 0 otherwise
    double settle = 0;              // futures and options: settlement price of the day
};

// Buy side (outer volume) or sell side (inner volume) of a trade.
enum class Side : std::int8_t { Sell = -1, Neutral = 0, Buy = 1 };

struct Tick {
    UtcSeconds time = 0;
    std::uint32_t index = 0;   // position in the trading day's tick stream
    double price = 0;
    std::int64_t volume = 0;
    double amount = 0;
    std::int64_t openInterest = 0;
    Side side = Side::Neutral;
    double bid1 = 0, ask1 = 0;  // 0 when that side is empty (limit price reached)
    // Hong Kong deals only: the exchange's deal-type character, 'A' at the ask, 'B' at the
    // bid, now and then one of X D * M Y P U; 0 for every other market.
    char dealType = 0;
    // The trades the tick sums up (a tick is the market's state every few seconds, not one
    // trade): at least 1 and at most its lots.
    std::int32_t deals = 1;
};

// Ex-rights event per share: cash dividend, bonus/transfer shares, rights issue.
// Reference price on the ex-date: (prev - dividend + rightsPrice*rightsRatio) / (1 + bonusRatio + rightsRatio)
struct ExRight {
    Date date = 0;
    double dividend = 0;     // cash per share
    double bonusRatio = 0;   // new shares per share (10送3 -> 0.3)
    double rightsRatio = 0;  // rights shares per share
    double rightsPrice = 0;  // price per rights share
};

enum class Phase : std::uint8_t {
    BeforeOpen,  // trading day started (or not yet), no session and no auction yet
    Auction,     // opening call auction
    Trading,
    Break,       // between two sessions of the day
    Closed,      // after the last session of the day
};

// Bid/ask levels of a quote: Hong Kong markets fill ten, the others five (the rest 0).
constexpr int kLevels = 10;

// Realtime state of one merchandise at the market clock.
struct Quote {
    MerchKey key;
    std::uint32_t merchIndex = 0;
    Date tradingDay = 0;
    Phase phase = Phase::BeforeOpen;
    UtcSeconds time = 0;         // time of the last trade (0 before the first trade of the day)
    std::uint64_t sequence = 0;  // engine sequence of the last change
    std::uint32_t tickCount = 0;

    double prevClose = 0;   // ex-rights reference price on an ex-date
    double prevSettle = 0;  // futures and options
    double open = 0, high = 0, low = 0;  // 0 before the first trade
    double last = 0;                      // prevClose before the first trade
    double limitUp = 0, limitDown = 0;    // 0 when the merchandise has no limit
    double average = 0;                   // amount / (volume * multiplier)
    double settle = 0;                    // futures/options: running settlement (final after close)

    std::int64_t volume = 0, curVolume = 0;
    double amount = 0;
    std::int64_t innerVolume = 0;  // sell side
    std::int64_t outerVolume = 0;  // buy side
    std::int64_t openInterest = 0, prevOpenInterest = 0;

    double bid[kLevels] = {}, ask[kLevels] = {};
    std::int64_t bidVolume[kLevels] = {}, askVolume[kLevels] = {};
    std::int32_t bidOrders[kLevels] = {}, askOrders[kLevels] = {};  // orders per level (Hong Kong only)

    // Hong Kong closing auction session, from the close of the day's last session on, for
    // merchandise that take part: reference price (the last price), its +-5 % band, the
    // unmatched quantity (shares) and its side ('B' buy surplus, 'S' sell surplus, 'N' none).
    double casRef = 0, casLower = 0, casUpper = 0;
    std::int64_t imbalanceQty = 0;
    char imbalanceDirection = 0;
    // Hong Kong volatility control: the cooling-off window [vcmStart, vcmEnd] while the clock
    // is inside it, its reference price (the price five minutes before the start) and the
    // +-10 % band; all 0 outside the window.
    UtcSeconds vcmStart = 0, vcmEnd = 0;
    double vcmRef = 0, vcmLower = 0, vcmUpper = 0;
    // Change in per cent over the last five minutes: the last price against the close of the
    // last trading minute that had ended five minutes ago (the previous close before the
    // first); 0 before the first trade.
    double riseSpeed = 0;
    // Hong Kong opening auction, from its start until the opening match: the indicative
    // equilibrium price (on the price grid) and the shares that would match at it, drawn per
    // minute and converging on the day's open; both 0 outside that window.
    double indicativePrice = 0;
    std::int64_t indicativeVolume = 0;

    double Change() const { return tickCount ? last - prevClose : 0.0; }
    double ChangePercent() const { return tickCount && prevClose > 0 ? (last - prevClose) * 100.0 / prevClose : 0.0; }
};

}  // namespace marketsim
