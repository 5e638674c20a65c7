#include "gen.h"

#include <algorithm>
#include <cmath>

namespace marketsim::detail {

namespace {

// Hong Kong spread table in units of 0.001: {lower bound, tick}.
struct Band { std::int64_t lower, tick; };
constexpr Band kHkBands[] = {{0, 1},           {250, 5},         {500, 10},        {10000, 20},
                             {20000, 50},      {100000, 100},    {200000, 200},    {500000, 500},
                             {1000000, 1000},  {2000000, 2000},  {5000000, 5000}};

const Band& BandAt(double x) {
    size_t i = std::size(kHkBands) - 1;
    while (i > 0 && x < double(kHkBands[i].lower)) --i;
    return kHkBands[i];
}

constexpr double kEps = 1e-7;

std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Tilts the weights w[i] by exp(beta * (v[i] - target)) so that their weighted mean of v is the
// target; where the target lies outside the values, as close as a steep tilt gets. The weighted
// mean grows with beta (its slope is the weighted variance), so a safeguarded Newton search
// finds it in a few steps.
void TiltTowards(double* w, const double* v, int n, double target, double span) {
    constexpr double kSteep = 1e4;  // x is in spans: at this tilt a thousandth of a span weighs e^-10
    // Ticks of a minute call this often: their few values stay on the stack.
    double xBuf[32], eBuf[32];
    std::vector<double> xHeap, eHeap;
    double* x = xBuf;
    double* e = eBuf;
    if (n > 32) {
        xHeap.resize(size_t(n));
        eHeap.resize(size_t(n));
        x = xHeap.data();
        e = eHeap.data();
    }
    double xMin = HUGE_VAL, xMax = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        x[i] = (v[i] - target) / span;
        if (w[i] > 0) {
            xMin = std::min(xMin, x[i]);
            xMax = std::max(xMax, x[i]);
        }
    }
    if (!(xMin <= xMax)) return;
    // Mean and variance of x under the tilt beta (shifted by the largest exponent against overflow).
    auto moments = [&](double beta, double& mean, double& var) {
        const double top = beta >= 0 ? beta * xMax : beta * xMin;
        double s0 = 0, s1 = 0, s2 = 0;
        for (int i = 0; i < n; ++i) {
            if (!(w[i] > 0)) {
                e[i] = 0;
                continue;
            }
            const double xi = x[i];
            const double wi = e[i] = w[i] * std::exp(beta * xi - top);
            s0 += wi;
            s1 += wi * xi;
            s2 += wi * xi * xi;
        }
        mean = s1 / s0;
        var = std::max(0.0, s2 / s0 - mean * mean);
    };
    double lo = -kSteep, hi = kSteep, beta = 0, mean = 0, var = 0;
    if (xMin >= 0) beta = lo;
    else if (xMax <= 0) beta = hi;
    else {
        for (int it = 0; it < 100; ++it) {
            moments(beta, mean, var);
            if (std::fabs(mean) < 1e-10) break;
            (mean > 0 ? hi : lo) = beta;
            double next = var > 0 ? beta - mean / var : 0.5 * (lo + hi);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            if (hi - lo < 1e-12) break;
            beta = next;
        }
    }
    moments(beta, mean, var);
    for (int i = 0; i < n; ++i) w[i] = e[i];
}

}  // namespace

double InverseNormal(double p) {
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01,  -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549671010115149e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    constexpr double low = 0.02425, high = 1 - low;
    if (p < low || p > high) {
        const double q = std::sqrt(-2 * std::log(p < low ? p : 1 - p));
        const double x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
                         ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
        return p < low ? x : -x;
    }
    const double q = p - 0.5, r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

std::int64_t Grid::TickAt(std::int64_t p) const { return tick ? tick : BandAt(double(p)).tick; }

std::int64_t Grid::TickBelow(std::int64_t p) const { return tick ? tick : BandAt(double(p - 1)).tick; }

std::int64_t Grid::Nearest(double x) const {
    if (x < 0) x = 0;
    if (tick) return std::int64_t(std::floor(x / double(tick) + 0.5)) * tick;
    const Band& b = BandAt(x);
    return b.lower + std::int64_t(std::floor((x - double(b.lower)) / double(b.tick) + 0.5)) * b.tick;
}

std::int64_t Grid::Up(double x) const {
    if (x < 0) x = 0;
    if (tick) return std::int64_t(std::ceil(x / double(tick) - kEps)) * tick;
    const Band& b = BandAt(x);
    return b.lower + std::int64_t(std::ceil((x - double(b.lower)) / double(b.tick) - kEps)) * b.tick;
}

std::int64_t Grid::Down(double x) const {
    if (x < 0) x = 0;
    if (tick) return std::int64_t(std::floor(x / double(tick) + kEps)) * tick;
    const Band& b = BandAt(x);
    return b.lower + std::int64_t(std::floor((x - double(b.lower)) / double(b.tick) + kEps)) * b.tick;
}

void Partition(std::int64_t total, const double* w, int n, std::int64_t* out) {
    if (n <= 0) return;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += w[i];
    const bool equal = !(sum > 0);
    if (equal) sum = n;
    double cum = 0;
    std::int64_t prev = 0;
    for (int i = 0; i < n; ++i) {
        cum += equal ? 1.0 : w[i];
        std::int64_t cur = i == n - 1 ? total : std::int64_t(double(total) * (cum / sum));
        if (cur < prev) cur = prev;
        if (cur > total) cur = total;
        out[i] = cur - prev;
        prev = cur;
    }
}

// An index future draws its daily closes from its index's stream (the index on the same
// exchange named by `under`), so with the index's volatility it follows the index and its
// basis stays small. Everything else draws its own.
std::uint64_t CloseStreamHash(const Universe& u, const MerchInfo& m) {
    if (m.kind != Kind::Future || m.underlying.empty()) return m.hash;
    const std::int32_t exchange = u.MarketOf(m).exchange;
    for (const MarketInfo& mk : u.Markets()) {
        if (mk.exchange != exchange) continue;
        const int i = u.Find(mk.id, m.underlying);
        if (i >= 0 && u.Merchs()[size_t(i)].kind == Kind::Index) return u.Merchs()[size_t(i)].hash;
    }
    return m.hash;
}

Params MakeParams(const Universe& u, const MerchInfo& m, std::uint64_t seed) {
    Params p;
    const MarketInfo& mk = u.MarketOf(m);
    const SessionProfile& prof = u.ProfileOf(m);
    p.seed = seed;
    p.hash = m.hash;
    p.closeHash = CloseStreamHash(u, m);
    p.kind = m.kind;
    SetBlockIndexMembers(u, m, p);
    p.scale = 1;
    for (int i = 0; i < m.decimals; ++i) p.scale *= 10;
    p.grid.tick = m.tickUnits;
    p.sigma = m.volatility > 0 ? m.volatility : 0.02;
    p.limit = m.limitRatio;
    p.hasSettle = m.kind == Kind::Future || m.kind == Kind::Option;
    p.limitRoundHalfUp = !p.hasSettle;
    p.exRights = m.kind == Kind::Stock && mk.reportType == 1;
    p.book = m.kind != Kind::Index;
    p.levels = mk.exchange == 2 ? 10 : 5;
    p.lotSize = std::max<std::int64_t>(1, m.lotSize);
    p.multiplier = m.multiplier > 0 ? m.multiplier : 1;
    p.baseLots = std::max<double>(1.0, double(m.baseVolume) / double(p.lotSize));
    p.baseOi = m.baseOpenInterest;
    p.anchor = std::max<double>(double(p.grid.Min()), m.basePrice * double(p.scale));
    p.dayMinutes = std::max(1, prof.DayMinutes());
    p.calendar = prof.calendar;
    p.dealTypes = mk.exchange == 2 && m.kind != Kind::Index;
    p.indicative = p.dealTypes && prof.auctionBefore > 0;
    // Busier merchandise trade in larger tickets: the typical trade grows with the day's usual
    // turnover, more slowly, so deal counts rise with activity less than amounts do (a quiet share
    // some thousands of trades a day, the busiest around a hundred thousand).
    const double dayAmount = p.baseLots * double(p.lotSize) * p.multiplier * std::max(m.basePrice, 0.001);
    p.tradeAmount = 0.42 * std::pow(std::max(dayAmount, 1.0), 0.56);
    if (m.kind == Kind::Option && m.optionVolatility > 0 && m.pricingIndex >= 0 && m.strike > 0 && m.expiry > 0) {
        p.pricedFrom = m.pricingIndex;
        p.call = m.optionType != 'P';
        p.strike = m.strike;
        p.expiry = m.expiry;
        p.optionSigma = m.optionVolatility;
    }
    return p;
}

std::vector<Event> ScheduleEvents(const Params& p, CalendarId calId) {
    std::vector<Event> out;
    if (!p.exRights) return out;
    const auto& cal = TradingCalendar::Get(calId);
    for (int year = 2020; year <= TradingCalendar::kLast / 10000; ++year) {
        Rng r(p.seed, p.hash, year, kStreamEvent);
        if (r.Uniform() >= 0.6) continue;
        // Ex-dates fall in June and July, as most mainland dividends do.
        const int a = cal.IndexOnOrBefore(year * 10000 + 601) + 1;
        const int b = cal.IndexOnOrBefore(year * 10000 + 731);
        if (a < 0 || b < a) continue;
        Event e;
        e.date = cal.Days()[size_t(a + r.Below(b - a + 1))];
        const double u = r.Uniform();
        e.yield = r.Uniform() < 0.1 ? 0.0 : 0.004 + 0.03 * u * u;
        if (r.Uniform() < 0.15) {
            static const double kBonus[] = {0.2, 0.3, 0.5, 1.0};
            e.bonus = kBonus[r.Below(4)];
        }
        if (r.Uniform() < 0.04) {
            e.rightsRatio = 0.2 + 0.1 * r.Uniform();
            e.rightsRatio = std::round(e.rightsRatio * 100) / 100;
            e.rightsDiscount = 0.25;
        }
        if (e.yield == 0 && e.bonus == 0 && e.rightsRatio == 0) e.yield = 0.01;
        out.push_back(e);
    }
    return out;
}

Chain StartChain(const Params& p) {
    Chain c;
    c.close = std::max(p.grid.Min(), p.grid.Nearest(p.anchor));
    c.settle = c.close;
    c.anchor = p.anchor;
    return c;
}

std::int64_t OpenInterestOn(const Params& p, Date d) {
    if (p.baseOi <= 0 || !d) return 0;
    const int dn = DaysFromCivil(d);
    Rng r(p.seed, p.hash, dn, kStreamOi);
    const double phase = double(p.hash % 1000) / 1000.0 * 6.283185307179586;
    const double v = double(p.baseOi) * (1.0 + 0.2 * std::sin(6.283185307179586 * dn / 180.0 + phase) + 0.03 * r.Normal());
    return std::max<std::int64_t>(1, std::llround(v));
}

namespace {

void Details(const Params& p, DayRecord& out, Date prevDate) {
    const int dn = DaysFromCivil(out.date);
    Rng r(p.seed, p.hash, dn, kStreamDay);
    const double base = double(out.prevClose);
    const std::int64_t lo = out.limitDown ? out.limitDown : p.grid.Min();
    const std::int64_t hi = out.limitUp ? out.limitUp : INT64_MAX / 4;
    const std::int64_t c = out.close;
    std::int64_t o = Clamp(p.grid.Nearest(base * std::exp(p.sigma * 0.35 * r.Normal())), lo, hi);
    const double up = std::fabs(r.Normal()) * p.sigma * 0.5;
    const double dn2 = std::fabs(r.Normal()) * p.sigma * 0.5;
    std::int64_t h = Clamp(p.grid.Up(double(std::max(o, c)) * std::exp(up)), std::max(o, c), hi);
    std::int64_t l = Clamp(p.grid.Down(double(std::min(o, c)) * std::exp(-dn2)), lo, std::min(o, c));
    out.open = o;
    out.high = h;
    out.low = l;
    const double move = std::fabs(std::log(double(c) / base)) / p.sigma;
    double lots = p.baseLots * std::exp(0.3 * r.Normal()) * (1.0 + 0.6 * move);
    const double minLots = double(p.minLotsPerMinute) * p.dayMinutes;
    out.lots = std::llround(std::max(lots, minLots));
    const double typical = double(o + h + l + c) / 4.0 / double(p.scale);
    out.amountCents = std::llround(double(out.lots) * double(p.lotSize) * p.multiplier * typical * 100.0);
    if (p.hasSettle) {
        const double avg = double(out.amountCents) / 100.0 / (double(out.lots) * double(p.lotSize) * p.multiplier);
        out.settle = Clamp(p.grid.Nearest(avg * double(p.scale)), l, h);
    } else {
        out.settle = 0;
    }
    out.oi = OpenInterestOn(p, out.date);
    out.prevOi = prevDate ? OpenInterestOn(p, prevDate) : out.oi;
}

}  // namespace

// The shock of day d. Fat tails: one day in 25 moves as if the market were 2.5 times as volatile.
// An index future draws its index's shocks (closeHash), so the basis stays small.
double DayShock(const Params& p, Date d) {
    Rng rc(p.seed, p.closeHash, DaysFromCivil(d), kStreamClose);
    return rc.Normal() * (rc.Uniform() < 0.04 ? 2.5 : 1.0);
}

void StepDay(const Params& p, const std::vector<Event>& events, Chain& chain, Date d, bool full, DayRecord& out) {
    out = DayRecord();
    out.date = d;
    std::int64_t prev = chain.close;
    while (chain.nextEvent < events.size() && events[chain.nextEvent].date < d) ++chain.nextEvent;
    if (p.exRights && chain.nextEvent < events.size() && events[chain.nextEvent].date == d) {
        const Event& e = events[chain.nextEvent++];
        const double prevPrice = double(prev) / double(p.scale);
        ExRight x;
        x.date = d;
        x.dividend = std::round(prevPrice * e.yield * 1000.0) / 1000.0;
        x.bonusRatio = e.bonus;
        x.rightsRatio = e.rightsRatio;
        x.rightsPrice = e.rightsRatio > 0 ? std::round(prevPrice * (1.0 - e.rightsDiscount) * 100.0) / 100.0 : 0.0;
        const double ref = (prevPrice - x.dividend + x.rightsPrice * x.rightsRatio) / (1.0 + x.bonusRatio + x.rightsRatio);
        const std::int64_t refUnits = std::max(p.grid.Min(), p.grid.Nearest(ref * double(p.scale)));
        chain.anchor *= double(refUnits) / double(prev);
        prev = refUnits;
        out.hasEvent = true;
        out.event = x;
    }
    out.prevClose = prev;
    out.prevSettle = p.hasSettle ? chain.settle : prev;
    std::int64_t lo = p.grid.Min(), hi = INT64_MAX / 4;
    if (p.limit > 0) {
        if (p.limitRoundHalfUp) {
            const std::int64_t l = std::llround(p.limit * 1000.0);
            out.limitUp = p.grid.Nearest(double((prev * (1000 + l) + 500) / 1000));
            out.limitDown = std::max(p.grid.Min(), p.grid.Nearest(double((prev * (1000 - l) + 500) / 1000)));
        } else {
            const double ref = double(out.prevSettle);
            out.limitUp = p.grid.Down(ref * (1.0 + p.limit));
            out.limitDown = std::max(p.grid.Min(), p.grid.Up(ref * (1.0 - p.limit)));
        }
        lo = out.limitDown;
        hi = out.limitUp;
    }
    const double z = DayShock(p, d);
    const double drift = chain.anchor > 0 ? -0.01 * std::log(double(prev) / chain.anchor) : 0.0;
    const std::int64_t c = Clamp(p.grid.Nearest(double(prev) * std::exp(drift + p.sigma * z)), lo, hi);
    out.close = c;
    const Date prevDate = chain.date;
    if (full || p.hasSettle) Details(p, out, prevDate);
    chain.close = c;
    chain.settle = p.hasSettle ? out.settle : c;
    chain.date = d;
}

void AcceptDay(const Params& p, Chain& chain, const DayRecord& rec) {
    chain.close = rec.close;
    chain.settle = rec.settle ? rec.settle : rec.close;
    chain.anchor = double(rec.close);
    chain.date = rec.date;
}

void PlanMinutes(const Params& p, const DayRecord& day, int n, std::vector<MinuteRow>& out) {
    out.assign(size_t(std::max(n, 0)), MinuteRow());
    if (n <= 0) return;
    Rng r(p.seed, p.hash, DaysFromCivil(day.date), kStreamMinute);
    const double O = double(day.open), H = double(day.high), L = double(day.low), C = double(day.close);
    const double sigmaM = std::max<double>(double(p.grid.TickAt(day.close)), H - L) / std::sqrt(double(n)) * 0.8;
    // The high and the low fall some way apart: a day crossing its whole range within a few
    // minutes would stand out as a spike on a path that otherwise wanders.
    const int tH = r.Below(n);
    int tL = r.Below(n);
    for (int k = 0; k < 8 && std::abs(tL - tH) < n / 8; ++k) tL = r.Below(n);
    if (tL == tH) tL = (tH + 1) % n;

    // Closes: a bridge from the open through the high and the low (in their minutes) to the close.
    // Clipped to the day's range, a plain bridge lies flat on an extreme for an hour. A path that
    // stays below its high looks, seen from the high, like the length of a 3-d bridge: it leaves
    // the high at once and comes back only where it is pinned to it. So the distance below the
    // high is the length of (the plain bridge's distance, two more bridges), and the distance
    // above the low likewise; a stray beyond an extreme folds back inside. The steps stay near a
    // tick at least, so that a day only a few ticks wide still moves among its prices.
    std::vector<double> x(static_cast<size_t>(n));
    struct Pin { int at; double v; };
    Pin pins[4];
    int np = 0;
    pins[np++] = {-1, O};
    if (tH != n - 1) pins[np++] = {tH, H};
    if (tL != n - 1) pins[np++] = {tL, L};
    pins[np++] = {n - 1, C};
    if (np == 4 && pins[1].at > pins[2].at) std::swap(pins[1], pins[2]);
    const double step = std::max(0.7 * sigmaM, 0.6 * double(std::max(p.grid.TickAt(day.low), p.grid.TickBelow(day.high))));
    std::vector<double> bridges[5];
    for (int s = 0; s + 1 < np; ++s) {
        const int len = pins[s + 1].at - pins[s].at;
        if (len <= 0) continue;
        for (auto& b : bridges) {
            b.assign(size_t(len) + 1, 0.0);
            double w = 0;
            for (int j = 1; j <= len; ++j) b[size_t(j)] = (w += step * r.Bell());
            for (int j = 1; j <= len; ++j) b[size_t(j)] -= double(j) / len * w;
        }
        for (int j = 1; j <= len; ++j) {
            const size_t k = size_t(j);
            const auto& b = bridges;
            const double v = pins[s].v + (pins[s + 1].v - pins[s].v) * double(j) / len + b[0][k];
            const double below = std::sqrt((H - v) * (H - v) + b[1][k] * b[1][k] + b[2][k] * b[2][k]);
            const double above = std::sqrt((H - below - L) * (H - below - L) + b[3][k] * b[3][k] + b[4][k] * b[4][k]);
            x[size_t(pins[s].at + j)] = L + above;
        }
    }
    const std::int64_t iH = day.high, iL = day.low;
    const double span = H - L;
    std::vector<std::int64_t> close(static_cast<size_t>(n));
    for (int m = 0; m < n; ++m) {
        double v = L;  // pushed up from the low, a narrow day's path may pass its high: fold it
        if (span > 0) {
            v = std::fmod(x[size_t(m)] - L, 2 * span);
            if (v < 0) v += 2 * span;
            v = v <= span ? L + v : L + 2 * span - v;
        }
        close[size_t(m)] = m == n - 1 ? day.close : Clamp(p.grid.Nearest(v), iL, iH);
    }
    // On a day only a few ticks wide the path can still linger on an extreme: no more than
    // kMaxRun minutes in a row close on the day's high (or low). A free minute that would make the
    // run longer, counting the pinned minutes right after it, closes one step inside instead.
    if (iH > iL) {
        constexpr int kMaxRun = 3;
        const auto pinned = [&](int m) { return m == n - 1 || m == tH || m == tL; };
        int runH = 0, runL = 0;
        for (int m = 0; m < n; ++m) {
            std::int64_t& c = close[size_t(m)];
            if (!pinned(m)) {
                const auto pinsAhead = [&](std::int64_t level) {
                    int k = 0;
                    for (int j = m + 1; j < n && pinned(j) && close[size_t(j)] == level; ++j) ++k;
                    return k;
                };
                if (c == iH && runH + 1 + pinsAhead(iH) > kMaxRun) c = iH - p.grid.TickBelow(iH);
                if (c == iL && runL + 1 + pinsAhead(iL) > kMaxRun) c = iL + p.grid.TickAt(iL);
            }
            runH = c == iH ? runH + 1 : 0;
            runL = c == iL ? runL + 1 : 0;
        }
    }
    for (int m = 0; m < n; ++m) {
        MinuteRow& row = out[size_t(m)];
        const std::int64_t c = close[size_t(m)];
        std::int64_t o = m == 0 ? day.open : out[size_t(m - 1)].close;
        if (m > 0) {
            const double u = r.Uniform();
            if (u < 0.125) o = Clamp(o + p.grid.TickAt(o), iL, iH);
            else if (u < 0.25) o = Clamp(o - p.grid.TickBelow(o), iL, iH);
        }
        const double eh = std::fabs(r.Bell()) * sigmaM * 0.5, el = std::fabs(r.Bell()) * sigmaM * 0.5;
        row.open = std::int32_t(o);
        row.close = std::int32_t(c);
        row.high = std::int32_t(Clamp(p.grid.Up(double(std::max(o, c)) + eh), std::max(o, c), iH));
        row.low = std::int32_t(Clamp(p.grid.Down(double(std::min(o, c)) - el), iL, std::min(o, c)));
    }
    out[size_t(tH)].high = std::int32_t(iH);
    out[size_t(tL)].low = std::int32_t(iL);

    // Volume: U-shaped over the day, larger in wide minutes; every minute gets a minimum.
    std::vector<double> w(static_cast<size_t>(n)), typ(static_cast<size_t>(n));
    double typSum = 0;
    for (int m = 0; m < n; ++m) {
        const MinuteRow& row = out[size_t(m)];
        const double shape = 1.0 + 1.5 * std::exp(-m / 12.0) + 0.8 * std::exp(-(n - 1 - m) / 12.0);
        w[size_t(m)] = shape * (0.5 + r.Uniform()) * (1.0 + 0.3 * double(row.high - row.low) / std::max(sigmaM, 1.0));
        typSum += typ[size_t(m)] = double(row.open + row.high + row.low + row.close) / 4.0;
    }
    const std::int64_t minLots = p.minLotsPerMinute;
    const std::int64_t rest = std::max<std::int64_t>(0, day.lots - minLots * n);
    std::vector<std::int64_t> part(static_cast<size_t>(n));
    Partition(rest, w.data(), n, part.data());
    for (int m = 0; m < n; ++m) out[size_t(m)].lots = std::int32_t(minLots + part[size_t(m)]);
    // The day's amount is fixed by the day bar. Each minute's average is its typical price scaled
    // by one factor k, held inside the minute's own low and high, with k chosen so the minutes'
    // amounts add up to the day's: every minute's average then lies among its own prices. Only
    // where the day's average lies beyond what its minutes can reach do the volumes lean toward
    // the prices that meet it.
    const double dayAvg = day.lots > 0 ? double(day.amountCents) / 100.0 * double(p.scale) /
                                             (double(day.lots) * double(p.lotSize) * p.multiplier)
                                       : 0.0;
    // A quarter of the range in from either end, so that the minute's ticks can still meet it.
    auto minuteAvg = [&](int m, double k) {
        const MinuteRow& row = out[size_t(m)];
        const double margin = 0.25 * double(row.high - row.low);
        return std::clamp(k * typ[size_t(m)], double(row.low) + margin, double(row.high) - margin);
    };
    auto amountAt = [&](double k) {
        double sum = 0;
        for (int m = 0; m < n; ++m) sum += double(out[size_t(m)].lots) * minuteAvg(m, k);
        return sum;
    };
    const double target = dayAvg * double(day.lots);
    double kLo = HUGE_VAL, kHi = 0;
    for (int m = 0; m < n; ++m)
        if (typ[size_t(m)] > 0) {
            kLo = std::min(kLo, minuteAvg(m, 0) / typ[size_t(m)]);
            kHi = std::max(kHi, minuteAvg(m, HUGE_VAL) / typ[size_t(m)]);
        }
    if (rest > 0 && day.lots > 0 && kLo <= kHi && (amountAt(kLo) > target || amountAt(kHi) < target)) {
        const double leanTarget = (dayAvg * double(minLots * n + rest) - double(minLots) * typSum) / double(rest);
        for (int m = 0; m < n; ++m) w[size_t(m)] = double(out[size_t(m)].lots - minLots);
        TiltTowards(w.data(), typ.data(), n, leanTarget, std::max(1.0, H - L));
        Partition(rest, w.data(), n, part.data());
        for (int m = 0; m < n; ++m) out[size_t(m)].lots = std::int32_t(minLots + part[size_t(m)]);
    }
    double k = 1;
    if (kLo <= kHi && day.lots > 0) {
        double lo = kLo, hi = kHi;
        for (int it = 0; it < 60 && hi - lo > 1e-12; ++it) {
            k = 0.5 * (lo + hi);
            (amountAt(k) < target ? lo : hi) = k;
        }
        k = 0.5 * (lo + hi);
    }
    for (int m = 0; m < n; ++m) w[size_t(m)] = double(out[size_t(m)].lots) * minuteAvg(m, k);
    Partition(day.amountCents, w.data(), n, part.data());
    for (int m = 0; m < n; ++m) out[size_t(m)].amountCents = part[size_t(m)];

    if (day.oi > 0) {
        const double a = double(day.prevOi), b = double(day.oi);
        double walk = 0;
        std::vector<double> ws(static_cast<size_t>(n));
        for (int m = 0; m < n; ++m) ws[size_t(m)] = (walk += r.Bell() * b * 0.0015);
        for (int m = 0; m < n; ++m) {
            const double f = double(m + 1) / n;
            const double v = a + (b - a) * f + ws[size_t(m)] - f * ws[size_t(n - 1)];
            out[size_t(m)].oi = std::int32_t(m == n - 1 ? day.oi : std::max<std::int64_t>(1, std::llround(v)));
        }
    }
}

void MakeTicks(const Params& p, Date day, int m, const MinuteRow& row, std::int64_t prevPrice, std::int64_t prevOi,
               UtcSeconds minuteStart, UtcSeconds firstTime, std::vector<TickRow>& out) {
    out.clear();
    if (row.lots <= 0) return;
    Rng r(Mix(Mix(Mix(p.seed, p.hash), std::uint64_t(DaysFromCivil(day))), kStreamTick + std::uint64_t(m + 1) * 16));
    const int n = int(std::min<std::int64_t>(kMaxTicksPerMinute, row.lots));
    out.resize(size_t(n));

    // Times: one tick in each of n equal slots of the minute (the auction trade first, if any).
    int k0 = 0;
    if (firstTime) {
        out[0].time = firstTime;
        k0 = 1;
    }
    const int slots = n - k0;
    for (int j = 0; j < slots; ++j) {
        const int a = 60 * j / slots, b = 60 * (j + 1) / slots;
        out[size_t(k0 + j)].time = minuteStart + a + r.Below(std::max(1, b - a));
    }

    // Prices: open first, close last, high and low inside, a clipped walk elsewhere.
    const std::int64_t o = row.open, h = row.high, l = row.low, c = row.close;
    std::int64_t px[kMaxTicksPerMinute];
    px[0] = o;
    const double step = std::max<double>(double(p.grid.TickAt(l)), double(h - l) / 3.0);
    for (int i = 1; i < n; ++i) px[i] = Clamp(p.grid.Nearest(double(px[i - 1]) + step * r.Bell()), l, h);
    px[n - 1] = c;
    if (n >= 4) {
        const int iH = 1 + r.Below(n - 2);
        int iL = 1 + r.Below(n - 3);
        if (iL >= iH) ++iL;
        px[iH] = h;
        px[iL] = l;
    } else if (n == 3) {
        px[1] = h > std::max(o, c) ? h : l;
    }

    double w[kMaxTicksPerMinute];
    std::int64_t part[kMaxTicksPerMinute];
    for (int i = 0; i < n; ++i) w[i] = (0.35 + 1.3 * r.Uniform()) * (i == 0 && firstTime ? 5.0 : 1.0);
    // As with the minutes: the ticks' volume-weighted price meets the minute's average, so each
    // tick's amount goes with its own price and a part of the minute averages within its prices.
    if (row.lots > n) {
        const double avg = double(row.amountCents) / 100.0 * double(p.scale) /
                           (double(row.lots) * double(p.lotSize) * p.multiplier);
        double pxSum = 0;
        double v[kMaxTicksPerMinute];
        for (int i = 0; i < n; ++i) pxSum += v[i] = double(px[i]);
        TiltTowards(w, v, n, (avg * double(row.lots) - pxSum) / double(row.lots - n), std::max<double>(1.0, double(h - l)));
    }
    Partition(row.lots - n, w, n, part);
    for (int i = 0; i < n; ++i) {
        out[size_t(i)].price = px[i];
        out[size_t(i)].lots = 1 + part[i];
        w[i] = double(out[size_t(i)].lots) * double(px[i]);
    }
    Partition(row.amountCents, w, n, part);
    std::int64_t before = prevPrice;
    for (int i = 0; i < n; ++i) {
        TickRow& t = out[size_t(i)];
        t.amountCents = part[i];
        if (t.price > before) t.side = Side::Buy;
        else if (t.price < before) t.side = Side::Sell;
        else t.side = (r.Next() & 1) ? Side::Buy : Side::Sell;
        before = t.price;
        if (row.oi > 0) {
            t.oi = i == n - 1 ? row.oi
                              : std::llround(double(prevOi) + double(row.oi - prevOi) * double(i + 1) / double(n));
        }
    }
}

char DealTypeOf(const Params& p, Date d, std::uint32_t tickIndex, Side side) {
    if (!p.dealTypes) return 0;
    // Direct, odd-lot, overseas, manual, out-of-hours, previous-day and auction deals.
    static const char kOther[] = {'X', 'D', '*', 'M', 'Y', 'P', 'U'};
    Rng r(Mix(Mix(Mix(p.seed, p.hash), std::uint64_t(DaysFromCivil(d))), kStreamDealType + std::uint64_t(tickIndex) * 16));
    if (r.Below(25) == 0) return kOther[r.Below(int(sizeof kOther))];
    return side == Side::Buy ? 'A' : side == Side::Sell ? 'B' : ' ';
}

std::int32_t DealsOf(const Params& p, Date d, std::uint32_t tickIndex, std::int64_t lots, std::int64_t amountCents) {
    if (lots <= 1 || p.tradeAmount <= 0) return 1;
    Rng r(Mix(Mix(Mix(p.seed, p.hash), std::uint64_t(DaysFromCivil(d))), kStreamDeals + std::uint64_t(tickIndex) * 16));
    const double x = double(amountCents) / 100.0 / p.tradeAmount * (0.6 + 0.8 * r.Uniform());
    return std::int32_t(std::clamp(std::floor(x + r.Uniform()), 1.0, double(lots)));
}

void MakeBook(const Params& p, const DayRecord& day, Date d, std::uint32_t tickIndex, std::int64_t price, Side side,
              std::int64_t bid[kLevels], std::int64_t ask[kLevels], std::int64_t bidLots[kLevels],
              std::int64_t askLots[kLevels], std::int32_t* bidOrders, std::int32_t* askOrders) {
    for (int k = 0; k < kLevels; ++k) bid[k] = ask[k] = bidLots[k] = askLots[k] = 0;
    if (bidOrders) std::fill(bidOrders, bidOrders + kLevels, 0);
    if (askOrders) std::fill(askOrders, askOrders + kLevels, 0);
    if (!p.book || price <= 0) return;
    Rng r(Mix(Mix(Mix(p.seed, p.hash), std::uint64_t(DaysFromCivil(d))), kStreamBook + std::uint64_t(tickIndex) * 16));
    const std::int64_t up = day.limitUp, down = day.limitDown ? day.limitDown : p.grid.Min();
    std::int64_t b1, a1;
    if (up && price >= up) {
        b1 = price;
        a1 = 0;
    } else if (price <= down) {
        a1 = price;
        b1 = 0;
    } else if (side == Side::Sell) {
        b1 = price;
        a1 = price + p.grid.TickAt(price);
    } else {
        a1 = price;
        b1 = price - p.grid.TickBelow(price);
    }
    const double perMinute = p.baseLots / double(p.dayMinutes);
    const int levels = std::clamp(p.levels, 1, kLevels);
    for (int k = 0; k < levels; ++k) {
        if (b1 >= down && b1 > 0) {
            bid[k] = b1;
            bidLots[k] = std::max<std::int64_t>(1, std::llround(perMinute * (0.05 + 0.3 * r.Uniform()) * (1.0 + 0.25 * k)));
            b1 -= p.grid.TickBelow(b1);
        } else {
            b1 = 0;
        }
        if (a1 > 0 && (!up || a1 <= up)) {
            ask[k] = a1;
            askLots[k] = std::max<std::int64_t>(1, std::llround(perMinute * (0.05 + 0.3 * r.Uniform()) * (1.0 + 0.25 * k)));
            a1 += p.grid.TickAt(a1);
        } else {
            a1 = 0;
        }
    }
    if (!bidOrders && !askOrders) return;
    // Orders of one to eight lots each; their own stream, so the levels stay as they are.
    const std::uint64_t key = Mix(Mix(Mix(p.seed, p.hash), std::uint64_t(DaysFromCivil(d))),
                                  kStreamOrders + std::uint64_t(tickIndex) * 16);
    auto orders = [&](std::int64_t lots, int level, int side) {
        if (lots <= 0) return std::int32_t(0);
        const std::int64_t perOrder = 1 + std::int64_t(SplitMix(key ^ std::uint64_t(level * 2 + side)) % 8);
        return std::int32_t(std::clamp<std::int64_t>(lots / perOrder, 1, std::min<std::int64_t>(lots, INT32_MAX)));
    };
    for (int k = 0; k < levels; ++k) {
        if (bidOrders) bidOrders[k] = orders(bidLots[k], k, 0);
        if (askOrders) askOrders[k] = orders(askLots[k], k, 1);
    }
}

}  // namespace marketsim::detail
