// The built-in functions. Each runs over whole arrays; invalid values are NaN.
#include "engine_internal.h"
#include "quotemodel/Civil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace indicalc::detail {

namespace {

constexpr double NaN = kInvalid;
// NaN is the one value unequal to itself, so infinities pass as valid here; Fin is what turns
// those into NaN.
inline bool Bad(double v) { return v != v; }
inline double Fin(double v) { return std::isfinite(v) ? v : NaN; }
// An invalid condition counts as false, so signal functions need no separate NaN check.
inline bool True(double v) { return v == v && v != 0; }

// Materialises a scalar argument as a series for the functions that need one.
const double* Ser(Ctx& c, const Reg& r, std::vector<double>& tmp)
{
    // A series is handed back without a copy. For a scalar the pointer leads into tmp, so the
    // caller must keep tmp alive and unchanged while it uses the result.
    if (!r.scalar) return r.p;
    tmp.assign(c.n, r.s);
    return tmp.data();
}

template <class F>
void Map1(Ctx& c, Reg& out, const Reg& a, F f)
{
    // A constant stays a constant: f runs once and later functions can take their scalar paths
    // too.
    if (a.scalar) return Ctx::Scalar(out, f(a.s));
    const double* x = a.p;
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) o[i] = f(x[i]);
}

template <class F>
void Map2(Ctx& c, Reg& out, const Reg& a, const Reg& b, F f)
{
    if (a.scalar && b.scalar) return Ctx::Scalar(out, f(a.s, b.s));
    double* o = c.Series(out);
    const size_t n = c.n;
    // The scalar-or-series choice is made once, outside the loops, so that no loop tests it on
    // each bar.
    if (!a.scalar && !b.scalar) {
        const double *x = a.p, *y = b.p;
        for (size_t i = 0; i < n; ++i) o[i] = f(x[i], y[i]);
    } else if (a.scalar) {
        const double x = a.s, *y = b.p;
        for (size_t i = 0; i < n; ++i) o[i] = f(x, y[i]);
    } else {
        const double *x = a.p, y = b.s;
        for (size_t i = 0; i < n; ++i) o[i] = f(x[i], y);
    }
}

template <class F>
void Map3(Ctx& c, Reg& out, const Reg& a, const Reg& b, const Reg& d, F f)
{
    if (a.scalar && b.scalar && d.scalar) return Ctx::Scalar(out, f(a.s, b.s, d.s));
    double* o = c.Series(out);
    // At(i) reads a scalar or a series alike, which spares writing out the eight scalar and series
    // combinations.
    for (size_t i = 0; i < c.n; ++i) o[i] = f(a.At(i), b.At(i), d.At(i));
}

// A period argument: the whole number of bars at bar i (negative when invalid).
inline long Period(const Reg& r, size_t i)
{
    double v = r.At(i);
    // The upper bound keeps the cast to long in range even where long has 32 bits. A fraction is
    // cut off, so 2.9 gives 2, while -0.5 is already invalid and gives -1.
    if (Bad(v) || v < 0 || v > 1e9) return -1;
    return long(v);
}

// A setting taken once for the whole series (its first bar's value when it is a series).
inline double Lead(const Ctx& c, const Reg& r) { return r.scalar ? r.s : (c.n ? r.p[0] : NaN); }
inline long LeadPeriod(const Ctx& c, const Reg& r)
{
    // The value is wrapped in a scalar register so that Period applies the same range checks and
    // truncation as elsewhere.
    Reg s;
    Ctx::Scalar(s, Lead(c, r));
    return Period(s, 0);
}

void Quote(Ctx& c, Reg& out, const double* col)
{
    // A column the bars do not carry becomes a scalar NaN, so formulas using it yield invalid
    // values and no null pointer is passed on.
    if (!col) return Ctx::Scalar(out, NaN);
    // The register borrows the column and copies nothing; the bar data must outlive its use, and
    // nothing may write through this pointer.
    out.scalar = false;
    out.p = col;
}

// The common signature of the table's functions: a points to the argument registers, na is their
// count, ins the instruction being run. The table's argument limits are what the bodies rely on
// when they index a[] without looking at na.
#define FN(name) void name(Ctx& c, Reg& out, const Reg* const* a, int na, const Instr& ins)
// Keeps the compiler quiet about parameters a body does not use; a body may still use them after
// it.
#define UNUSED (void)c, (void)a, (void)na, (void)ins

FN(FnOpen) { UNUSED; Quote(c, out, c.bars->open); }
FN(FnHigh) { UNUSED; Quote(c, out, c.bars->high); }
FN(FnLow) { UNUSED; Quote(c, out, c.bars->low); }
FN(FnClose) { UNUSED; Quote(c, out, c.bars->close); }
FN(FnVol) { UNUSED; Quote(c, out, c.bars->volume); }
FN(FnAmount) { UNUSED; Quote(c, out, c.bars->amount); }
FN(FnHold) { UNUSED; Quote(c, out, c.bars->hold); }
FN(FnAdvance) { UNUSED; Quote(c, out, c.bars->advance); }
FN(FnDecline) { UNUSED; Quote(c, out, c.bars->decline); }
// Tick and order-book values do not exist on bars.
FN(FnNoData) { UNUSED; Ctx::Scalar(out, NaN); }
// A single number for the whole series, so it stays scalar; Chips reads the same field directly as
// the divisor of the turnover.
FN(FnCapital) { UNUSED; Ctx::Scalar(out, c.bars->capital); }
FN(FnTotalCapital) { UNUSED; Ctx::Scalar(out, c.bars->totalCapital); }

const double* IndexCol(Ctx& c, int which)
{
    const BarSeries* x = c.bars->index;
    // Index values are matched to bars by position alone, so an index series of another length
    // cannot be lined up and counts as absent.
    if (!x || x->count != c.n) return nullptr;
    // The numbers are private to this function and the FnIndex wrappers below it; a change here
    // must be made in both places. The default branch serves 7, the volume.
    switch (which) {
    case 0: return x->amount;
    case 1: return x->advance;
    case 2: return x->close;
    case 3: return x->decline;
    case 4: return x->high;
    case 5: return x->low;
    case 6: return x->open;
    default: return x->volume;
    }
}
FN(FnIndexA) { UNUSED; Quote(c, out, IndexCol(c, 0)); }
FN(FnIndexAdv) { UNUSED; Quote(c, out, IndexCol(c, 1)); }
FN(FnIndexC) { UNUSED; Quote(c, out, IndexCol(c, 2)); }
FN(FnIndexDec) { UNUSED; Quote(c, out, IndexCol(c, 3)); }
FN(FnIndexH) { UNUSED; Quote(c, out, IndexCol(c, 4)); }
FN(FnIndexL) { UNUSED; Quote(c, out, IndexCol(c, 5)); }
FN(FnIndexO) { UNUSED; Quote(c, out, IndexCol(c, 6)); }
FN(FnIndexV) { UNUSED; Quote(c, out, IndexCol(c, 7)); }

// ---- time (the market's: UTC+8, no daylight saving) ----

struct Civil {
    // Calendar date, weekday and clock time of one bar in the market's zone.
    int y, m, d, wday, hh, mm;
};
Civil ToCivil(int64_t utc)
{
    using namespace quotemodel;
    // The zone shift must come before the split into days, otherwise bars between midnight and
    // 8:00 market time would land on the previous date.
    const int64_t t = utc + kMarketZoneSeconds;
    const int64_t days = DaysOfTime(t);
    const int64_t secs = t - days * kSecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    // The seconds left over in the day give the clock: 34200 / 3600 is 9 and 34200 / 60 % 60 is
    // 30, so 9:30.
    return Civil{date.year, date.month, date.day, WeekdayOfDays(days), int(secs / 3600), int(secs / 60 % 60)};
}

template <class F>
void TimeFn(Ctx& c, Reg& out, F f)
{
    const int64_t* t = c.bars->time;
    if (!t) return Ctx::Scalar(out, NaN);
    // Period codes below 5 and code 8 carry a clock time. FROMOPEN and VALUEDAY repeat this test,
    // so the three must stay in step.
    bool intraday = c.bars->period < 5 || c.bars->period == 8;
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        Civil cv = ToCivil(t[i]);
        // Day and longer bars report 0 for hour and minute whatever their time stamp holds, which
        // is why TIME is 0 there and VALUEDAY can be asked with hour 0.
        if (!intraday) cv.hh = cv.mm = 0;
        o[i] = f(cv);
    }
}
// Years count from 1900: 15 March 2024 gives 124 * 10000 + 315 = 1240315. VALUEDAY builds its keys
// from the same form.
FN(FnDate) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double((v.y - 1900) * 10000 + v.m * 100 + v.d); }); }
FN(FnYear) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.y); }); }
FN(FnMonth) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.m); }); }
FN(FnDay) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.d); }); }
FN(FnWeek) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.wday); }); }
FN(FnHour) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.hh); }); }
FN(FnMinute) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.mm); }); }
// Hour and minute as one number, so 13:05 gives 1305.
FN(FnTime) { UNUSED; TimeFn(c, out, [](const Civil& v) { return double(v.hh * 100 + v.mm); }); }
FN(FnPeriod) { UNUSED; Ctx::Scalar(out, c.bars->period); }
// Minutes of trading since the 9:30 open (the lunch break not counted); 240 for day and longer bars.
FN(FnFromOpen)
{
    UNUSED;
    bool intraday = c.bars->period < 5 || c.bars->period == 8;
    if (!intraday) return Ctx::Scalar(out, 240);
    TimeFn(c, out, [](const Civil& v) {
        // Works in minutes since midnight. 10:15 gives 45, the lunch break holds at 120, 13:30
        // gives 120 + 30 = 150, and times past 15:00 stay at 240.
        int m = v.hh * 60 + v.mm;
        if (m < 9 * 60 + 30) return 0.0;
        if (m <= 11 * 60 + 30) return double(m - (9 * 60 + 30));
        if (m < 13 * 60) return 120.0;
        return double(std::min(240, 120 + m - 13 * 60));
    });
}

// ---- reference ----

// Rolling sum over the last N valid-or-not values; invalid until N bars and while an
// invalid value lies in the window.
// The first valid index, and whether no invalid value follows it.
size_t CleanFrom(const double* x, size_t n, bool& clean)
{
    // Returns n when there is no valid value at all; clean is then true, since nothing follows, so
    // callers must check the index as well as the flag.
    size_t s = 0;
    while (s < n && Bad(x[s])) ++s;
    bool bad = false;
    // The loop has no early exit on purpose of simplicity: it only gathers a flag, and callers on
    // the hot paths run it just when a result has turned to NaN.
    for (size_t i = s; i < n; ++i) bad |= Bad(x[i]);
    clean = !bad;
    return s;
}

void RollingSum(const double* x, size_t n, long N, double* o, bool mean)
{
    // Covers both a zero period and the -1 that Period gives for an invalid one.
    if (N <= 0) {
        std::fill(o, o + n, NaN);
        return;
    }
    size_t s = 0;
    while (s < n && Bad(x[s])) ++s;
    {  // the common case, no invalid value after the first valid one: one add on the chain
        // The first bar with a full window of values: with two leading invalid bars and N = 3 it
        // is bar 4, covering bars 2 to 4. With no valid value s is n, so the test below fills
        // everything with NaN.
        size_t first = s + size_t(N) - 1;
        if (first >= n) return (void)std::fill(o, o + n, NaN);
        std::fill(o, o + first, NaN);
        double sum = 0;
        for (size_t j = s; j <= first; ++j) sum += x[j];
        const double scale = mean ? 1.0 / double(N) : 1.0;
        o[first] = sum * scale;
        for (size_t i = first + 1; i < n; ++i) {
            // The difference is formed first, so each bar adds to the running sum once and waits
            // on the previous bar for that one addition.
            sum += x[i] - x[i - N];
            o[i] = sum * scale;
        }
        // An invalid value stays in the sum: only then is the series looked through.
        bool clean = true;
        // NaN sticks to a running sum, so testing the final sum is enough to detect one anywhere
        // after s. The sum can also become NaN through infinities; the series then proves clean
        // and the results above stand.
        if (sum != sum) CleanFrom(x, n, clean);
        if (clean) return;
    }
    // The slow pass rewrites the output from bar 0. Invalid values are counted and kept out of the
    // sum, so the sum recovers once they leave the window: for 1, NaN, 3, 4 with N = 2 the first
    // three bars are invalid and the mean at the last is 3.5.
    double sum = 0;
    long bad = 0;
    const double dn = double(N);
    size_t i = 0;
    // Fills up the first N - 1 values without giving a result.
    for (; i < n && i < size_t(N) - 1; ++i) {
        double v = x[i];
        if (Bad(v)) ++bad;
        else sum += v;
        o[i] = NaN;
    }
    for (; i < n; ++i) {
        double v = x[i];
        if (Bad(v)) ++bad;
        else sum += v;
        o[i] = bad ? NaN : (mean ? sum / dn : sum);
        // The oldest value of this window leaves after the result is written, so that the next bar
        // starts with N - 1 values. Removing it earlier would shorten the window.
        double w = x[i + 1 - N];
        if (Bad(w)) --bad;
        else sum -= w;
    }
}

void WindowGeneric(Ctx& c, Reg& out, const Reg& x, const Reg& N, bool mean)
{
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        // The period may change from bar to bar, so no running sum can be kept; each window is
        // added up afresh at a cost of k steps.
        long k = Period(N, i);
        // The second test refuses windows that reach back before the first bar.
        if (k <= 0 || size_t(k) > i + 1) {
            o[i] = NaN;
            continue;
        }
        double s = 0;
        // An invalid value needs no check here, since adding NaN makes the whole sum NaN.
        for (size_t j = i + 1 - k; j <= i; ++j) s += x.At(j);
        o[i] = mean ? s / double(k) : s;
    }
}

FN(FnMA)
{
    UNUSED;
    const Reg &x = *a[0], &N = *a[1];
    // The mean of a constant is that constant, so the result stays scalar and has no invalid bars
    // at the start.
    if (x.scalar && N.scalar) return Ctx::Scalar(out, N.s >= 1 ? x.s : NaN);
    if (!N.scalar) return WindowGeneric(c, out, x, N, true);
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    RollingSum(xs, c.n, Period(N, 0), c.Series(out), true);
}

FN(FnSum)
{
    UNUSED;
    const Reg &x = *a[0], &N = *a[1];
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    // A period of 0 means a running total. Unlike the windowed sum it skips invalid values: 1,
    // NaN, 2 gives 1, 1, 3, and just the bars before the first valid value are invalid.
    if (N.scalar && Period(N, 0) == 0) {  // from the first bar
        double* o = c.Series(out);
        double s = 0;
        bool any = false;
        for (size_t i = 0; i < c.n; ++i) {
            if (!Bad(xs[i])) s += xs[i], any = true;
            o[i] = any ? s : NaN;
        }
        return;
    }
    if (!N.scalar) {
        // Wraps the pointer from Ser as a series register, because WindowGeneric takes registers.
        // It borrows xs and must not outlive tmp.
        Reg tmpReg;
        tmpReg.scalar = false;
        tmpReg.p = xs;
        return WindowGeneric(c, out, tmpReg, N, false);
    }
    RollingSum(xs, c.n, Period(N, 0), c.Series(out), false);
}

// Exponential smoothing y = w*x + (1-w)*y, seeded by the first valid x; an invalid x
// leaves the state and gives an invalid value.
void Smooth(const double* x, size_t n, double w, double* o)
{
    size_t i = 0;
    for (; i < n && Bad(x[i]); ++i) o[i] = NaN;
    if (i == n) return;
    // The first valid value is taken as it is, without weighting, so the start has no pull towards
    // zero.
    double y = x[i];
    o[i++] = y;
    // y = a*y + b*v, four bars at a time: the value four bars on is a^4*y plus a sum of
    // the four inputs, so only one multiply and one add per four bars wait on the last.
    // Taken as free of invalid values; an invalid value stays in y, and only then is the
    // series looked through and, if it has one, walked again bar by bar.
    const double keep = 1 - w;
    // Position and state are saved so that the bar-by-bar walk can start again from the same point
    // if an invalid value turns up.
    const size_t i0 = i;
    const double y0Seed = y;
    {
        const double a = keep, b = w, a2 = a * a, a3 = a2 * a, a4 = a2 * a2;
        for (; i + 4 <= n; i += 4) {
            const double x0 = x[i], x1 = x[i + 1], x2 = x[i + 2], x3 = x[i + 3];
            const double y0 = a * y + b * x0;
            const double y1 = a * y0 + b * x1;
            const double y2 = a * y1 + b * x2;
            // This value is computed straight from y, not from y2, which is what breaks the
            // dependency chain. With a = b = 0.5, y = 8 and inputs 0, 0, 0, 16 it gives 0.0625 * 8
            // + 0.5 * 16 = 8.5, the same as stepping 4, 2, 1, 8.5.
            const double y3 = a4 * y + b * (a3 * x0 + a2 * x1 + a * x2 + x3);
            o[i] = y0, o[i + 1] = y1, o[i + 2] = y2, o[i + 3] = y3;
            y = y3;
        }
        bool clean = true;
        // A NaN state can also come from infinities; then the series holds no invalid value and
        // the block results are kept.
        if (y != y) CleanFrom(x + i0, n - i0, clean);
        // Rewinds to just after the seed, and the loop below overwrites what the blocks wrote.
        if (!clean) i = i0, y = y0Seed;
    }
    // Does two jobs: it finishes up to three bars left over by the blocks, or walks the whole
    // series again after a rewind.
    for (; i < n; ++i) {
        double v = x[i];
        // The state is left alone, so smoothing picks up at the next valid bar as if this one were
        // not there.
        if (Bad(v)) {
            o[i] = NaN;
            continue;
        }
        y = keep * y + w * v;
        o[i] = y;
    }
}

FN(FnEMA)
{
    UNUSED;
    const Reg &x = *a[0], &N = *a[1];
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    double* o = c.Series(out);
    if (N.scalar) {
        long k = Period(N, 0);
        if (k <= 0) return (void)std::fill(o, o + c.n, NaN);
        // The usual smoothing weight: a period of 9 gives 2 / 10 = 0.2, and a period of 1 gives
        // weight 1, which returns the input.
        return Smooth(xs, c.n, 2.0 / (k + 1), o);
    }
    double y = NaN;
    for (size_t i = 0; i < c.n; ++i) {
        long k = Period(N, i);
        // With a period that varies, an invalid period is treated like an invalid input: this bar
        // is invalid and the state waits.
        if (Bad(xs[i]) || k <= 0) {
            o[i] = NaN;
            continue;
        }
        // Same recurrence as Smooth, written as a step towards the new value since the weight
        // differs per bar.
        y = Bad(y) ? xs[i] : y + 2.0 / (k + 1) * (xs[i] - y);
        o[i] = y;
    }
}

FN(FnSMA)
{
    UNUSED;
    const Reg &x = *a[0], &N = *a[1], &M = *a[2];
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    double* o = c.Series(out);
    if (N.scalar && M.scalar) {
        // The negated comparisons also catch NaN. M above N would give a weight above 1 and a
        // negative share for the old value. N and M are used unrounded here, unlike periods.
        if (!(N.s > 0) || !(M.s > 0) || M.s > N.s) return (void)std::fill(o, o + c.n, NaN);
        return Smooth(xs, c.n, M.s / N.s, o);
    }
    double y = NaN;
    for (size_t i = 0; i < c.n; ++i) {
        double n = N.At(i), m = M.At(i);
        if (Bad(xs[i]) || !(n > 0) || !(m > 0) || m > n) {
            o[i] = NaN;
            continue;
        }
        // With N = 3 and M = 1 this is (x + 2 * y) / 3.
        y = Bad(y) ? xs[i] : (m * xs[i] + (n - m) * y) / n;
        o[i] = y;
    }
}

FN(FnDMA)
{
    UNUSED;
    const Reg &x = *a[0], &A = *a[1];
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    double* o = c.Series(out);
    double y = NaN;
    for (size_t i = 0; i < c.n; ++i) {
        double w = A.At(i);
        // The weight must lie above 0 and at most 1. A bar with another weight is invalid and
        // leaves the average as it was.
        if (Bad(xs[i]) || !(w > 0) || w > 1) {
            o[i] = NaN;
            continue;
        }
        y = Bad(y) ? xs[i] : w * xs[i] + (1 - w) * y;
        o[i] = y;
    }
}

// The extreme over a window of k bars (a shorter one at the start) without invalid
// values: with the bars cut into blocks of k, a window spans the end of one block and the
// start of the next, so it is the better of a suffix and a prefix extreme (van Herk).
template <int sign>
void WindowExtremeClean(const double* x, size_t n, size_t k, double* o, double* suffix)
{
    // The sign is a template argument, so the choice between highest and lowest is settled at
    // compile time and not on each bar.
    auto pick = [](double a, double b) { return sign > 0 ? (a > b ? a : b) : (a < b ? a : b); };
    // The first pass leaves prefix extremes in o and suffix extremes in suffix. For highs of 3, 1,
    // 2, 5, 4, 0 with k = 3 these are 3, 3, 3, 5, 5, 5 and 3, 2, 2, 5, 4, 0.
    for (size_t b0 = 0; b0 < n; b0 += k) {
        const size_t e = std::min(n, b0 + k);
        double m = x[b0];
        o[b0] = m;
        for (size_t i = b0 + 1; i < e; ++i) o[i] = m = pick(m, x[i]);
        m = x[e - 1];
        suffix[e - 1] = m;
        // Counting down with the test before the decrement lets the unsigned index stop at b0
        // without wrapping, even when b0 is 0.
        for (size_t i = e - 1; i-- > b0;) suffix[i] = m = pick(m, x[i]);
    }
    // Joins the two parts: for bar 4 of the example the window is bars 2 to 4, so it takes the
    // larger of suffix[2] = 2 and o[4] = 5. Bars before k keep their prefix extreme, which is the
    // shorter window at the start.
    for (size_t i = k; i < n; ++i) o[i] = pick(suffix[i + 1 - k], o[i]);
}

// The extreme over a fixed window: the latest extreme is kept and the window searched
// again only when it slides out.
template <int sign>
void ExtremeRun(const double* xs, size_t n, long k, double* val, double* bars)
{
    // Equal values count as better, so the latest of several equal extremes is kept. That gives
    // the smallest distance and also the longest time before it slides out.
    auto better = [](double u, double v) { return sign > 0 ? u >= v : u <= v; };
    long best = -1;
    for (size_t i = 0; i < n; ++i) {
        // First bar of the window. With k = 0 it stays at 0, so the extreme never slides out and
        // no search is repeated.
        const size_t lo = (k == 0 || size_t(k) > i) ? 0 : i + 1 - k;
        // The kept extreme has left the window. The search stops short of bar i, which is compared
        // just below in either case.
        if (best >= 0 && size_t(best) < lo) {
            best = -1;
            for (size_t j = lo; j < i; ++j)
                if (!Bad(xs[j]) && (best < 0 || better(xs[j], xs[best]))) best = long(j);
        }
        const double v = xs[i];
        if (!Bad(v) && (best < 0 || better(v, xs[best]))) best = long(i);
        // Either output may be null; the callers ask for the value or for the distance.
        if (val) val[i] = best < 0 ? NaN : xs[best];
        if (bars) bars[i] = best < 0 ? NaN : double(i - best);
    }
}

// Highest (sign 1) or lowest (sign -1) over the last N bars, a shorter window at the start;
// N = 0: since the first bar. Also gives the distance to the extreme.
void Extreme(Ctx& c, const Reg& x, const Reg& N, int sign, double* val, double* bars)
{
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    const size_t n = c.n;
    if (N.scalar) {
        long k = Period(N, 0);
        if (k < 0) {
            // Writes to whichever output was given; when val is null, bars must not be.
            for (size_t i = 0; i < n; ++i) val ? val[i] = NaN : bars[i] = NaN;
            return;
        }
        bool clean;
        size_t st = CleanFrom(xs, n, clean);
        // The block method gives values and no positions, needs input without gaps, and needs a
        // real window, so k = 0 and the distance functions go to ExtremeRun.
        if (clean && val && !bars && k >= 2 && st < n) {
            // Leading invalid bars are left out of the blocks. Windows that would reach into them
            // are just shorter, which matches ExtremeRun skipping invalid values.
            std::fill(val, val + st, NaN);
            // Borrowed work space from the context. It has to be returned through Give on the way
            // out so that it can be used again.
            std::vector<double> suffix = c.Take();
            if (sign > 0) WindowExtremeClean<1>(xs + st, n - st, size_t(k), val + st, suffix.data());
            else WindowExtremeClean<-1>(xs + st, n - st, size_t(k), val + st, suffix.data());
            c.Give(std::move(suffix));
            return;
        }
        if (sign > 0) ExtremeRun<1>(xs, n, k, val, bars);
        else ExtremeRun<-1>(xs, n, k, val, bars);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        long k = Period(N, i);
        long best = -1;
        if (k >= 0) {
            size_t lo = (k == 0 || size_t(k) > i) ? 0 : i + 1 - k;
            // Searches from bar i backwards with a strict comparison, so equal values again
            // resolve to the latest bar, as in ExtremeRun.
            for (size_t j = i + 1; j-- > lo;)
                if (!Bad(xs[j]) && (best < 0 || (sign > 0 ? xs[j] > xs[best] : xs[j] < xs[best]))) best = long(j);
        }
        if (val) val[i] = best < 0 ? NaN : xs[best];
        if (bars) bars[i] = best < 0 ? NaN : double(i - best);
    }
}
FN(FnHHV) { UNUSED; Extreme(c, *a[0], *a[1], 1, c.Series(out), nullptr); }
FN(FnLLV) { UNUSED; Extreme(c, *a[0], *a[1], -1, c.Series(out), nullptr); }
FN(FnHHVBars) { UNUSED; Extreme(c, *a[0], *a[1], 1, nullptr, c.Series(out)); }
FN(FnLLVBars) { UNUSED; Extreme(c, *a[0], *a[1], -1, nullptr, c.Series(out)); }

void AllExtreme(Ctx& c, Reg& out, const Reg& x, int sign)
{
    // Looks at the whole series, later bars included, and returns one scalar that holds for all
    // bars.
    double best = NaN;
    // A scalar needs just one look; the minimum with c.n makes an empty series give NaN.
    for (size_t i = 0; i < (x.scalar ? std::min<size_t>(c.n, 1) : c.n); ++i) {
        double v = x.At(i);
        if (!Bad(v) && (Bad(best) || (sign > 0 ? v > best : v < best))) best = v;
    }
    Ctx::Scalar(out, best);
}
FN(FnHHAV) { UNUSED; AllExtreme(c, out, *a[0], 1); }
FN(FnLLAV) { UNUSED; AllExtreme(c, out, *a[0], -1); }

FN(FnRef)
{
    UNUSED;
    const Reg &x = *a[0], &N = *a[1];
    double* o = c.Series(out);
    if (N.scalar && !x.scalar) {
        long k = Period(N, 0);
        if (k < 0) return (void)std::fill(o, o + c.n, NaN);
        // A shift longer than the series is cut to its length, so the fill stays inside the buffer
        // and the copy is skipped.
        size_t kk = std::min<size_t>(size_t(k), c.n);
        std::fill(o, o + kk, NaN);
        // A fixed shift of a series is a block copy: with N = 2, bar 2 receives bar 0.
        if (kk < c.n) std::memcpy(o + kk, x.p, (c.n - kk) * sizeof(double));
        return;
    }
    for (size_t i = 0; i < c.n; ++i) {
        long k = Period(N, i);
        // Bars that would reach back before the start are invalid, for a scalar input too.
        o[i] = (k < 0 || size_t(k) > i) ? NaN : x.At(i - k);
    }
}

FN(FnRefBegin)
{
    UNUSED;
    long k = LeadPeriod(c, *a[1]);
    // Counts from the first bar, so N = 0 is bar 0. The result is one scalar for the whole series.
    Ctx::Scalar(out, (k < 0 || size_t(k) >= c.n) ? NaN : a[0]->At(k));
}
FN(FnRefLast)
{
    UNUSED;
    long k = LeadPeriod(c, *a[1]);
    // Counts back from the last bar, so N = 0 is the last one; earlier bars therefore see a later
    // value.
    Ctx::Scalar(out, (k < 0 || size_t(k) >= c.n) ? NaN : a[0]->At(c.n - 1 - k));
}

FN(FnCount)
{
    UNUSED;
    const Reg &x = *a[0], &N = *a[1];
    double* o = c.Series(out);
    // Conditions become 0 or 1 first, an invalid one 0, so invalid inputs do not spoil the window
    // and the plain sum can do the counting.
    std::vector<double> flags(c.n);
    for (size_t i = 0; i < c.n; ++i) flags[i] = True(x.At(i)) ? 1 : 0;
    // N = 0 counts from the first bar, and gives 0 rather than an invalid value before the first
    // hit.
    if (N.scalar && Period(N, 0) == 0) {
        double s = 0;
        for (size_t i = 0; i < c.n; ++i) o[i] = s += flags[i];
        return;
    }
    if (N.scalar) return RollingSum(flags.data(), c.n, Period(N, 0), o, false);
    Reg f;
    f.scalar = false;
    f.p = flags.data();
    // WindowGeneric writes to a register of its own, so the sums are gathered in tmp and then
    // copied into the series already taken from out.
    Reg tmp;
    WindowGeneric(c, tmp, f, N, false);
    std::copy(tmp.buf.begin(), tmp.buf.end(), o);
}

FN(FnBarsCount)
{
    UNUSED;
    double* o = c.Series(out);
    long first = -1;
    for (size_t i = 0; i < c.n; ++i) {
        // Fixed at the first valid bar, which counts as 1. Later invalid values do not stop the
        // count.
        if (first < 0 && !Bad(a[0]->At(i))) first = long(i);
        o[i] = first < 0 ? NaN : double(i - first + 1);
    }
}
FN(FnBarsLast)
{
    UNUSED;
    double* o = c.Series(out);
    // Distance to the latest true bar: 0 on that bar itself, invalid before the first one.
    long last = -1;
    for (size_t i = 0; i < c.n; ++i) {
        if (True(a[0]->At(i))) last = long(i);
        o[i] = last < 0 ? NaN : double(i - last);
    }
}
FN(FnBarsSince)
{
    UNUSED;
    double* o = c.Series(out);
    // Unlike BARSLAST this is set once, so the count runs on from the first true bar whatever
    // follows.
    long first = -1;
    for (size_t i = 0; i < c.n; ++i) {
        if (first < 0 && True(a[0]->At(i))) first = long(i);
        o[i] = first < 0 ? NaN : double(i - first);
    }
}
FN(FnSumBars)
{
    UNUSED;
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        // Adds up backwards from bar i until the target is met and returns how many bars that
        // took. For 5, 3, 4 and a target of 7, the last bar gives 2.
        double target = a[1]->At(i), s = 0;
        o[i] = NaN;
        if (Bad(target)) continue;
        for (size_t j = i + 1; j-- > 0;) {
            double v = a[0]->At(j);
            // An invalid value met before the target ends the search and leaves the bar invalid,
            // as does reaching the first bar too early.
            if (Bad(v)) break;
            s += v;
            if (s >= target) {
                o[i] = double(i - j + 1);
                break;
            }
        }
    }
}
FN(FnBackSet)
{
    UNUSED;
    double* o = c.Series(out);
    std::fill(o, o + c.n, 0.0);
    for (size_t i = 0; i < c.n; ++i) {
        if (!True(a[0]->At(i))) continue;
        long k = Period(*a[1], i);
        // Marks bar i and the k - 1 bars before it: a signal on bar 5 with k = 3 sets bars 3, 4
        // and 5. Earlier bars thus depend on later ones, and the second test stops at the first
        // bar.
        for (long j = 0; j < k && size_t(j) <= i; ++j) o[i - j] = 1;
    }
}
FN(FnCurrBarsCount)
{
    UNUSED;
    double* o = c.Series(out);
    // The last bar counts as 1, so the first holds the length of the series.
    for (size_t i = 0; i < c.n; ++i) o[i] = double(c.n - i);
}
FN(FnIsLastBar)
{
    UNUSED;
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) o[i] = i + 1 == c.n ? 1 : 0;
}
FN(FnDrawNull) { UNUSED; Ctx::Scalar(out, NaN); }

// ---- arithmetic ----

FN(FnAbs) { UNUSED; Map1(c, out, *a[0], [](double x) { return std::fabs(x); }); }
// The explicit check is needed because std::max compares with <, and with NaN its result would
// depend on the argument order.
FN(FnMax) { UNUSED; Map2(c, out, *a[0], *a[1], [](double x, double y) { return Bad(x) || Bad(y) ? NaN : std::max(x, y); }); }
FN(FnMin) { UNUSED; Map2(c, out, *a[0], *a[1], [](double x, double y) { return Bad(x) || Bad(y) ? NaN : std::min(x, y); }); }
// The result takes the sign of the dividend, as fmod does: -7 and 3 give -1. A zero divisor is
// invalid.
FN(FnMod) { UNUSED; Map2(c, out, *a[0], *a[1], [](double x, double y) { return y == 0 ? NaN : std::fmod(x, y); }); }
FN(FnNot) { UNUSED; Map1(c, out, *a[0], [](double x) { return Bad(x) ? NaN : double(x == 0); }); }
FN(FnReverse) { UNUSED; Map1(c, out, *a[0], [](double x) { return -x; }); }
FN(FnSgn) { UNUSED; Map1(c, out, *a[0], [](double x) { return Bad(x) ? NaN : double((x > 0) - (x < 0)); }); }
FN(FnBetween)
{
    UNUSED;
    Map3(c, out, *a[0], *a[1], *a[2], [](double x, double lo, double hi) {
        if (Bad(x) || Bad(lo) || Bad(hi)) return NaN;
        // The bounds may come in either order and both are included; RANGE below wants them in
        // order and excludes them.
        return double((lo <= x && x <= hi) || (hi <= x && x <= lo));
    });
}
FN(FnRange)
{
    UNUSED;
    Map3(c, out, *a[0], *a[1], *a[2], [](double x, double lo, double hi) {
        return Bad(x) || Bad(lo) || Bad(hi) ? NaN : double(lo < x && x < hi);
    });
}
FN(FnCross)
{
    UNUSED;
    double* o = c.Series(out);
    const Reg &x = *a[0], &y = *a[1];
    // The first bar has no bar before it to compare with, so it cannot be a cross.
    if (c.n) o[0] = 0;
    for (size_t i = 1; i < c.n; ++i) {
        double x0 = x.At(i - 1), y0 = y.At(i - 1), x1 = x.At(i), y1 = y.At(i);
        // Touching counts as not yet above: from equal to higher is a cross, from lower to equal
        // is not.
        o[i] = (x1 > y1 && x0 <= y0) ? 1 : 0;  // an invalid operand compares false
    }
}
FN(FnLongCross)
{
    UNUSED;
    double* o = c.Series(out);
    const Reg &x = *a[0], &y = *a[1];
    for (size_t i = 0; i < c.n; ++i) {
        long k = Period(*a[2], i);
        o[i] = 0;
        // Needs k earlier bars, so bars with less history give 0, as does an invalid period or
        // operand.
        if (k <= 0 || size_t(k) > i || !(x.At(i) > y.At(i))) continue;
        bool below = true;
        // X must have been strictly below Y on each of the k bars before this one; one equal or
        // invalid bar cancels the signal.
        for (size_t j = i - k; j < i && below; ++j) below = x.At(j) < y.At(j);
        o[i] = below ? 1 : 0;
    }
}
FN(FnFilter)
{
    UNUSED;
    double* o = c.Series(out);
    size_t blockedUntil = 0;
    for (size_t i = 0; i < c.n; ++i) {
        o[i] = 0;
        if (i < blockedUntil || !True(a[0]->At(i))) continue;
        o[i] = 1;
        // An invalid period counts as 0 and blocks nothing, rather than making the bar invalid.
        long k = std::max(0L, Period(*a[1], i));
        // First bar that may signal again: a signal on bar 4 with N = 3 blocks bars 5 to 7, so
        // this is 8. Signals inside the block do not prolong it.
        blockedUntil = i + 1 + size_t(k);
    }
}
// FILTERX looks from the last bar backwards: a signal clears the N signals before it.
FN(FnFilterX)
{
    UNUSED;
    double* o = c.Series(out);
    // Mirrors FILTER from the end: a signal on bar 10 with N = 3 sets this to 7, which clears bars
    // 9, 8 and 7. Whether a bar keeps its signal therefore depends on later bars.
    long blockedDownTo = long(c.n);
    for (size_t i = c.n; i-- > 0;) {
        o[i] = 0;
        if (long(i) >= blockedDownTo || !True(a[0]->At(i))) continue;
        o[i] = 1;
        long k = std::max(0L, Period(*a[1], i));
        blockedDownTo = long(i) - k;
    }
}

// ---- maths ----

#define MATH1(nm, expr) \
    FN(nm) { UNUSED; Map1(c, out, *a[0], [](double x) { return Fin(expr); }); }
// Arguments outside a function's domain are turned to NaN before the call. Fin then catches
// overflow, so EXP(1000) is invalid and not infinite.
MATH1(FnAcos, (x < -1 || x > 1) ? NaN : std::acos(x))
MATH1(FnAsin, (x < -1 || x > 1) ? NaN : std::asin(x))
MATH1(FnAtan, std::atan(x))
MATH1(FnCos, std::cos(x))
MATH1(FnSin, std::sin(x))
MATH1(FnTan, std::tan(x))
MATH1(FnExp, std::exp(x))
MATH1(FnLn, x <= 0 ? NaN : std::log(x))
MATH1(FnLog, x <= 0 ? NaN : std::log10(x))
MATH1(FnSqrt, x < 0 ? NaN : std::sqrt(x))
MATH1(FnCeiling, std::ceil(x))
MATH1(FnFloor, std::floor(x))
MATH1(FnIntPart, std::trunc(x))
FN(FnPow) { UNUSED; Map2(c, out, *a[0], *a[1], [](double x, double y) { return Fin(std::pow(x, y)); }); }

// ---- logic ----

FN(FnIf)
{
    UNUSED;
    // An invalid condition gives an invalid result and does not fall to the else value. Both
    // branches have been computed by this point, so this just selects.
    Map3(c, out, *a[0], *a[1], *a[2], [](double cnd, double x, double y) { return Bad(cnd) ? NaN : (cnd != 0 ? x : y); });
}
FN(FnValueWhen)
{
    UNUSED;
    double* o = c.Series(out);
    double held = NaN;
    for (size_t i = 0; i < c.n; ++i) {
        // If X is invalid on the bar where the condition holds, the invalid value is held until
        // the condition next comes true.
        if (True(a[0]->At(i))) held = a[1]->At(i);
        o[i] = held;
    }
}
template <class F>
void CompareOC(Ctx& c, Reg& out, F f)
{
    const BarSeries& b = *c.bars;
    if (!b.open || !b.close) return Ctx::Scalar(out, NaN);
    double* o = c.Series(out);
    // A bar with an invalid open or close gives 0, since the comparisons in f are false for NaN.
    for (size_t i = 0; i < c.n; ++i) o[i] = f(b.close[i], b.open[i]);
}
FN(FnIsUp) { UNUSED; CompareOC(c, out, [](double cl, double op) { return double(cl > op); }); }
FN(FnIsDown) { UNUSED; CompareOC(c, out, [](double cl, double op) { return double(cl < op); }); }
FN(FnIsEqual) { UNUSED; CompareOC(c, out, [](double cl, double op) { return double(cl == op); }); }

// ---- statistics over the last N bars (invalid until N bars) ----

template <class F>
void Window(Ctx& c, Reg& out, const Reg& x, const Reg& N, long minN, F f)
{
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        long k = Period(N, i);
        // The bar starts out invalid and is filled in only if the window fits and holds valid
        // values throughout.
        o[i] = NaN;
        // A minimum of at least 1 also rejects the -1 of an invalid period.
        if (k < minN || size_t(k) > i + 1) continue;
        // f receives k values with the oldest first and bar i last; the order matters to the
        // regression.
        const double* w = xs + i + 1 - k;
        bool ok = true;
        for (long j = 0; j < k && ok; ++j) ok = !Bad(w[j]);
        if (ok) o[i] = Fin(f(w, k));
    }
}

// Rolling variance with running sums (like the usual library implementations).
void RollingVar(Ctx& c, Reg& out, const Reg& x, const Reg& N, bool sample, bool root)
{
    long k = N.scalar ? Period(N, 0) : -1;
    long minN = sample ? 2 : 1;
    // A period that varies, or one too short, takes the direct route. A sample variance needs two
    // values because it divides by n - 1, and Window makes shorter periods invalid.
    if (!N.scalar || k < minN) {
        return Window(c, out, x, N, minN, [sample, root](const double* w, long n) {
            // Two passes over the window, first the mean and then the squared deviations, so no
            // running sums are involved.
            double m = 0;
            for (long j = 0; j < n; ++j) m += w[j];
            m /= n;
            double s = 0;
            for (long j = 0; j < n; ++j) s += (w[j] - m) * (w[j] - m);
            s /= sample ? n - 1 : n;
            return root ? std::sqrt(s) : s;
        });
    }
    std::vector<double> tmp;
    const double* xs = Ser(c, x, tmp);
    double* o = c.Series(out);
    bool clean;
    size_t st = CleanFrom(xs, c.n, clean);
    if (clean) {
        const double invN = 1.0 / double(k), invDiv = 1.0 / (sample ? double(k - 1) : double(k));
        // First bar with a full window after the leading invalid ones. It lies beyond the series
        // when there is no valid value.
        size_t first = st + size_t(k) - 1;
        if (first >= c.n) return (void)std::fill(o, o + c.n, NaN);
        std::fill(o, o + first, NaN);
        // Sums of the values less the first one: far less cancellation than raw squares.
        // The window moves on by what comes in less what goes out, taken apart from the
        // sums, so each sum waits on one addition a bar.
        const double K = xs[st];
        double s1 = 0, s2 = 0;
        for (size_t j = st; j <= first; ++j) s1 += xs[j] - K, s2 += (xs[j] - K) * (xs[j] - K);
        // Rounding can leave a tiny negative number for equal values; held at 0, it cannot become
        // NaN under the root.
        o[first] = std::max(0.0, (s2 - s1 * s1 * invN) * invDiv);
        for (size_t i = first + 1; i < c.n; ++i) {
            const double v = xs[i] - K, w = xs[i - k] - K;
            s1 += v - w, s2 += v * v - w * w;
            o[i] = std::max(0.0, (s2 - s1 * s1 * invN) * invDiv);
        }
        if (root)  // apart from the sums, so that several roots are taken at once
            for (size_t i = first; i < c.n; ++i) o[i] = std::sqrt(o[i]);
        return;
    }
    // This path serves series with gaps. The same shift by the first valid value applies, and st
    // lies inside the series since a gap was found after it.
    const double K = st < c.n ? xs[st] : 0;
    double s1 = 0, s2 = 0;
    long bad = 0;
    const double dn = double(k), div = sample ? dn - 1 : dn;
    for (size_t i = 0; i < c.n; ++i) {
        double v = xs[i] - K;
        // Invalid values are counted and kept out of the sums, as in the slow pass of RollingSum,
        // so results come back once the gap has left the window.
        if (Bad(v)) ++bad;
        else s1 += v, s2 += v * v;
        if (i + 1 < size_t(k)) {
            o[i] = NaN;
            continue;
        }
        if (bad) o[i] = NaN;
        else {
            double var = std::max(0.0, (s2 - s1 * s1 / dn) / div);
            o[i] = root ? std::sqrt(var) : var;
        }
        // Takes out the oldest value after the result is written, using the same shift K with
        // which it was added.
        double w = xs[i + 1 - k] - K;
        if (Bad(w)) --bad;
        else s1 -= w, s2 -= w * w;
    }
}
// The two flags select division by n - 1 or n, and the root or the plain variance.
FN(FnStd) { UNUSED; RollingVar(c, out, *a[0], *a[1], true, true); }
FN(FnStdP) { UNUSED; RollingVar(c, out, *a[0], *a[1], false, true); }
FN(FnVar) { UNUSED; RollingVar(c, out, *a[0], *a[1], true, false); }
FN(FnVarP) { UNUSED; RollingVar(c, out, *a[0], *a[1], false, false); }
FN(FnAveDev)
{
    UNUSED;
    // Mean distance from the mean: for 1, 2, 6 the mean is 3, the distances 2, 1, 3, and the
    // result 2.
    Window(c, out, *a[0], *a[1], 1, [](const double* w, long n) {
        double m = 0;
        for (long j = 0; j < n; ++j) m += w[j];
        m /= n;
        double s = 0;
        for (long j = 0; j < n; ++j) s += std::fabs(w[j] - m);
        return s / n;
    });
}
FN(FnDevSq)
{
    UNUSED;
    // The sum of squared deviations, not divided by anything: 1, 2, 6 gives 4 + 1 + 9 = 14.
    Window(c, out, *a[0], *a[1], 1, [](const double* w, long n) {
        double m = 0;
        for (long j = 0; j < n; ++j) m += w[j];
        m /= n;
        double s = 0;
        for (long j = 0; j < n; ++j) s += (w[j] - m) * (w[j] - m);
        return s;
    });
}
// Least-squares line through the window, x = 0..n-1: slope, and its value at the last bar.
void Regression(const double* w, long n, double& slope, double& last)
{
    // For 1, 2, 6 the sums are sx = 3, sy = 9, sxx = 5, sxy = 14, so d = 6, the slope is 15 / 6 =
    // 2.5, the intercept 0.5 and the last value 5.5.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (long j = 0; j < n; ++j) sx += j, sy += w[j], sxx += double(j) * j, sxy += j * w[j];
    double d = n * sxx - sx * sx;
    // The denominator is 0 for a single point, which has no slope; both callers ask Window for at
    // least two.
    slope = d == 0 ? 0 : (n * sxy - sx * sy) / d;
    double icpt = (sy - slope * sx) / n;
    last = icpt + slope * (n - 1);
}
FN(FnSlope)
{
    UNUSED;
    Window(c, out, *a[0], *a[1], 2, [](const double* w, long n) {
        double s, l;
        Regression(w, n, s, l);
        return s;
    });
}
FN(FnForcast)
{
    UNUSED;
    Window(c, out, *a[0], *a[1], 2, [](const double* w, long n) {
        double s, l;
        Regression(w, n, s, l);
        return l;
    });
}

// ---- indicators ----

FN(FnUpward)
{
    UNUSED;
    double* o = c.Series(out);
    long run = 0;
    for (size_t i = 0; i < c.n; ++i) {
        // Counts rises in a row. An equal or invalid neighbour breaks the run, because the
        // comparison is then false.
        run = (i > 0 && a[0]->At(i) > a[0]->At(i - 1)) ? run + 1 : 0;
        long k = Period(*a[1], i);
        // N = 0 is met on each bar, since a run is at least 0.
        o[i] = k < 0 ? NaN : double(run >= k);
    }
}
FN(FnDownward)
{
    UNUSED;
    double* o = c.Series(out);
    long run = 0;
    for (size_t i = 0; i < c.n; ++i) {
        run = (i > 0 && a[0]->At(i) < a[0]->At(i - 1)) ? run + 1 : 0;
        long k = Period(*a[1], i);
        o[i] = k < 0 ? NaN : double(run >= k);
    }
}
// X1 crosses X2 after rising (falling) for N bars.
void SlowCross(Ctx& c, Reg& out, const Reg* const* a, bool up)
{
    double* o = c.Series(out);
    long run = 0;
    // The period comes first in the argument list here, followed by the line that must rise or
    // fall and the line it crosses.
    const Reg &x = *a[1], &y = *a[2];
    for (size_t i = 0; i < c.n; ++i) {
        bool step = i > 0 && (up ? x.At(i) > x.At(i - 1) : x.At(i) < x.At(i - 1));
        run = step ? run + 1 : 0;
        long k = Period(*a[0], i);
        bool cross = i > 0 && (up ? (x.At(i) > y.At(i) && x.At(i - 1) <= y.At(i - 1))
                                  : (x.At(i) < y.At(i) && x.At(i - 1) >= y.At(i - 1)));
        // The run includes the step into the crossing bar, so N = 1 asks for no more than that
        // step.
        o[i] = k < 0 ? NaN : double(cross && run >= k);
    }
}
FN(FnSlowUpCross) { UNUSED; SlowCross(c, out, a, true); }
FN(FnSlowDownCross) { UNUSED; SlowCross(c, out, a, false); }

// Parabolic stop and reverse: N bars to start, step S and limit M in percent.
void Sar(Ctx& c, const Reg* const* a, double* sarOut, double* turnOut)
{
    const BarSeries& b = *c.bars;
    size_t n = c.n;
    long N = LeadPeriod(c, *a[0]);
    // Step and limit come as percentages: 2 becomes an acceleration of 0.02. Like N, they are read
    // once for the whole series.
    double step = Lead(c, *a[1]) / 100, lim = Lead(c, *a[2]) / 100;
    if (sarOut) std::fill(sarOut, sarOut + n, NaN);
    // Bars before the start report 0, no turn, while the stop itself is invalid there.
    if (turnOut) std::fill(turnOut, turnOut + n, 0.0);
    // Checks the inputs as a group; the negated comparisons also reject NaN settings, and a limit
    // below the step is refused.
    if (!b.high || !b.low || !b.close || N < 1 || size_t(N) > n || !(step > 0) || !(lim >= step)) {
        if (turnOut) std::fill(turnOut, turnOut + n, NaN);
        return;
    }
    size_t s = size_t(N) - 1;
    // The starting direction comes from the closes of the first N bars; an unchanged close counts
    // as rising.
    bool up = b.close[s] >= b.close[0];
    double hi = b.high[0], lo = b.low[0];
    for (size_t j = 0; j <= s; ++j) hi = std::max(hi, b.high[j]), lo = std::min(lo, b.low[j]);
    // A rising start puts the stop at the lowest low and the extreme point at the highest high so
    // far, a falling one the other way round.
    double sar = up ? lo : hi, ep = up ? hi : lo, af = step;
    if (sarOut) sarOut[s] = sar;
    for (size_t i = s + 1; i < n; ++i) {
        // Moves the stop with the previous bar's extreme and acceleration, before this bar changes
        // them: a stop of 10, an extreme of 12 and 0.02 give 10.04.
        sar += af * (ep - sar);
        int turn = 0;
        if (up) {
            // While rising, the stop may not lie above the lows of the two bars before. On bar 1
            // there is just one such bar, so it is used twice.
            sar = std::min({sar, b.low[i - 1], i >= 2 ? b.low[i - 2] : b.low[i - 1]});
            if (b.low[i] < sar) {
                // On a reversal the stop jumps to the old extreme. It must be read before ep takes
                // the new low, so the order of these assignments matters.
                up = false, sar = ep, ep = b.low[i], af = step, turn = -1;
            } else if (b.high[i] > ep) {
                // The acceleration grows only when a new extreme is reached, and stops at the
                // limit.
                ep = b.high[i], af = std::min(af + step, lim);
            }
        } else {
            sar = std::max({sar, b.high[i - 1], i >= 2 ? b.high[i - 2] : b.high[i - 1]});
            if (b.high[i] > sar) {
                up = true, sar = ep, ep = b.high[i], af = step, turn = 1;
            } else if (b.low[i] < ep) {
                ep = b.low[i], af = std::min(af + step, lim);
            }
        }
        if (sarOut) sarOut[i] = sar;
        if (turnOut) turnOut[i] = turn;
    }
}
FN(FnSar) { UNUSED; Sar(c, a, c.Series(out), nullptr); }
FN(FnSarTurn) { UNUSED; Sar(c, a, nullptr, c.Series(out)); }

// Zigzag turning points of X for a turn of N percent: (bar, +1 peak / -1 trough).
std::vector<std::pair<size_t, int>> ZigPoints(const double* x, size_t n, double pct)
{
    std::vector<std::pair<size_t, int>> pts;
    size_t i = 0;
    while (i < n && Bad(x[i])) ++i;
    // No valid value, or a percentage that is invalid or not above 0, gives no points at all.
    if (i == n || !(pct > 0)) return pts;
    // The candidate is the best extreme since the last confirmed turn; it may still move while the
    // trend goes on.
    size_t cand = i, start = i;
    int trend = 0;  // 1 rising towards a peak, -1 falling towards a trough
    size_t hiI = i, loI = i;
    for (size_t j = i + 1; j < n; ++j) {
        double v = x[j];
        if (Bad(v)) continue;
        // Until the first swing is large enough both extremes are tracked, since the direction is
        // not known yet.
        if (trend == 0) {
            if (v > x[hiI]) hiI = j;
            if (v < x[loI]) loI = j;
            if (x[loI] != 0 && (x[hiI] - x[loI]) / std::fabs(x[loI]) * 100 >= pct) {
                // Whichever extreme came later tells the direction. The earlier one is then a
                // confirmed turn and the later one the running candidate.
                trend = hiI > loI ? 1 : -1;
                cand = trend == 1 ? hiI : loI;
                pts.push_back({trend == 1 ? loI : hiI, trend == 1 ? -1 : 1});
            }
            continue;
        }
        if (trend == 1) {
            // An equal value moves the candidate on, so a flat top is placed at its last bar.
            if (v >= x[cand]) cand = j;
            else if (x[cand] != 0 && (x[cand] - v) / std::fabs(x[cand]) * 100 >= pct) {
                // The peak is confirmed only once the fall from it is large enough: from a peak of
                // 100 with 10 percent, by a value of 90 or less.
                pts.push_back({cand, 1});
                trend = -1, cand = j;
            }
        } else {
            if (v <= x[cand]) cand = j;
            else if (x[cand] != 0 && (v - x[cand]) / std::fabs(x[cand]) * 100 >= pct) {
                pts.push_back({cand, -1});
                trend = 1, cand = j;
            }
        }
    }
    // The line has to begin at the first valid bar. Kind 0 marks a point that is neither peak nor
    // trough, and PeakTrough passes over it.
    if (pts.empty() || pts.front().first != start) pts.insert(pts.begin(), {start, 0});
    // The running candidate is added although no turn has confirmed it, so the last point can move
    // when bars are added.
    if (trend != 0) pts.push_back({cand, trend});
    return pts;
}

FN(FnZig)
{
    UNUSED;
    std::vector<double> tmp;
    const double* xs = Ser(c, *a[0], tmp);
    double* o = c.Series(out);
    std::fill(o, o + c.n, NaN);
    auto pts = ZigPoints(xs, c.n, Lead(c, *a[1]));
    // Finds the last valid bar, and the line is drawn on to it from the last turn.
    size_t last = c.n;
    while (last > 0 && Bad(xs[last - 1])) --last;
    if (!pts.empty() && last && pts.back().first != last - 1) pts.push_back({last - 1, 0});
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        size_t p = pts[k].first, q = pts[k + 1].first;
        // Straight line between neighbouring points, which also fills invalid bars lying between
        // them. The shared end point is written twice with the same value.
        for (size_t j = p; j <= q; ++j) o[j] = xs[p] + (xs[q] - xs[p]) * double(j - p) / double(q - p ? q - p : 1);
    }
    // With one point there is no segment, so its single bar is set directly.
    if (pts.size() == 1) o[pts[0].first] = xs[pts[0].first];
}

// The M-th last peak (kind 1) or trough (-1) of the zigzag at or before each bar.
void PeakTrough(Ctx& c, Reg& out, const Reg* const* a, int kind, bool bars)
{
    std::vector<double> tmp;
    const double* xs = Ser(c, *a[0], tmp);
    auto pts = ZigPoints(xs, c.n, Lead(c, *a[1]));
    std::vector<size_t> at;
    for (auto& p : pts)
        if (p.second == kind) at.push_back(p.first);
    double* o = c.Series(out);
    // Counts the turns at or before bar i. Both lists ascend, so the counter just moves forward.
    size_t seen = 0;
    for (size_t i = 0; i < c.n; ++i) {
        while (seen < at.size() && at[seen] <= i) ++seen;
        long m = Period(*a[2], i);
        if (m < 1 || size_t(m) > seen) {
            o[i] = NaN;
            continue;
        }
        // M = 1 is the latest turn. It is reported from its own bar onward, not from the bar that
        // confirmed it, so values here depend on later bars.
        size_t p = at[seen - m];
        o[i] = bars ? double(i - p) : xs[p];
    }
}
FN(FnPeak) { UNUSED; PeakTrough(c, out, a, 1, false); }
FN(FnPeakBars) { UNUSED; PeakTrough(c, out, a, 1, true); }
FN(FnTrough) { UNUSED; PeakTrough(c, out, a, -1, false); }
FN(FnTroughBars) { UNUSED; PeakTrough(c, out, a, -1, true); }

// ---- the chip distribution (COST, WINNER) ----

// Who holds at which price: each bar, the day's turnover (VOL / CAPITAL) of the holdings
// changes hands, spread evenly over the bar's range, and the rest keeps its prices. On a
// grid of 400 prices over the whole series' range. Without the circulating shares it is
// unknown (invalid).
template <class F>
void Chips(Ctx& c, Reg& out, F answer)
{
    const BarSeries& b = *c.bars;
    double* o = c.Series(out);
    std::fill(o, o + c.n, NaN);
    if (!b.high || !b.low || !b.volume || !(b.capital > 0) || c.n == 0) return;
    // The price grid spans the entire series, so early bars are placed on a grid set by later
    // highs and lows too.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (size_t i = 0; i < c.n; ++i)
        if (!Bad(b.low[i]) && !Bad(b.high[i])) lo = std::min(lo, b.low[i]), hi = std::max(hi, b.high[i]);
    if (!(hi >= lo)) return;
    constexpr int kCells = 400;
    // A series with one single price has no range; a step of 1 avoids a division by zero.
    const double step = hi > lo ? (hi - lo) / kCells : 1;
    // One cell more than the steps, because a price equal to the highest lands on index 400.
    std::vector<double> chips(kCells + 1, 0.0);
    bool any = false;
    for (size_t i = 0; i < c.n; ++i) {
        const double l = b.low[i], h = b.high[i], v = b.volume[i];
        if (!Bad(l) && !Bad(h) && !Bad(v) && v >= 0) {
            const double t = any ? std::min(1.0, v / b.capital) : 1.0;  // the first bar seeds the holdings
            // The old holdings shrink by the part that changes hands, and the next loop adds that
            // part back, so the total stays 1 apart from rounding. A turnover of 0.25 over five
            // cells leaves 0.75 of each old cell and adds 0.05 to each of the five.
            for (double& x : chips) x *= 1 - t;
            const int a = int((std::min(l, h) - lo) / step), z = int((std::max(l, h) - lo) / step);
            for (int k = a; k <= z; ++k) chips[k] += t / double(z - a + 1);
            any = true;
        }
        // A bar with invalid values trades nothing but still gets an answer from the holdings as
        // they stand.
        if (any) o[i] = answer(chips, lo, step, i);
    }
}
// WINNER(X): the share (0-1) of holdings bought below X.
FN(FnWinner)
{
    UNUSED;
    const Reg& x = *a[0];
    Chips(c, out, [&x](const std::vector<double>& chips, double lo, double step, size_t i) {
        const double p = x.At(i);
        if (Bad(p)) return NaN;
        double below = 0, total = 0;
        for (size_t k = 0; k < chips.size(); ++k) {
            total += chips[k];
            // A cell counts whole or not at all, judged by the price at its middle.
            if (lo + (double(k) + 0.5) * step < p) below += chips[k];
        }
        return total > 0 ? below / total : NaN;
    });
}
// COST(N): the price below which N percent of the holdings were bought.
FN(FnCost)
{
    UNUSED;
    const Reg& pct = *a[0];
    Chips(c, out, [&pct](const std::vector<double>& chips, double lo, double step, size_t i) {
        const double q = pct.At(i);
        if (Bad(q) || q < 0 || q > 100) return NaN;
        double total = 0;
        for (double x : chips) total += x;
        if (!(total > 0)) return NaN;
        double run = 0;
        for (size_t k = 0; k < chips.size(); ++k) {
            // Stops in the cell where the running share reaches the target and interpolates inside
            // it: with 0.4 below, 0.2 in the cell and a target of 0.5, the price is halfway up the
            // cell. Skipping empty cells avoids dividing by zero, which matters for N = 0.
            if (run + chips[k] >= total * q / 100 && chips[k] > 0)
                return lo + (double(k) + (total * q / 100 - run) / chips[k]) * step;
            run += chips[k];
        }
        // Reached if rounding leaves the running sum just short of the target; the top of the grid
        // is then the answer.
        return lo + double(chips.size()) * step;
    });
}

// WINNERTYPE(N): the share (0-1) of holdings bought at least N percent below the close, so
// holding a profit of N percent or more (N = 0: WINNER(CLOSE); a negative N counts losses
// down to that percent).
FN(FnWinnerType)
{
    UNUSED;
    const Reg& pct = *a[0];
    const double* close = c.bars->close;
    if (!close) return Ctx::Scalar(out, NaN);
    Chips(c, out, [&pct, close](const std::vector<double>& chips, double lo, double step, size_t i) {
        const double q = pct.At(i);
        // At -100 the divisor below would be zero, and beyond that negative.
        if (Bad(q) || q <= -100 || Bad(close[i])) return NaN;
        // The highest cost that still earns N percent at this close: a close of 12 and N = 20 give
        // 10.
        const double p = close[i] / (1 + q / 100);
        double below = 0, total = 0;
        for (size_t k = 0; k < chips.size(); ++k) {
            total += chips[k];
            if (lo + (double(k) + 0.5) * step <= p) below += chips[k];
        }
        return total > 0 ? below / total : NaN;
    });
}

// TOWERVALUE(N): the tower of closes. Each bar is a block from the previous close to its
// close; the tower stays red (rising) until a close falls below the bottom of the last block
// and green (falling) until one rises above its top; the block of such a turn is red and
// green. N = 1 the block's top, 2 its bottom, 3 its colour (1 red, 2 green, 3 red and green).
FN(FnTowerValue)
{
    UNUSED;
    const double* close = c.bars->close;
    if (!close) return Ctx::Scalar(out, NaN);
    double* o = c.Series(out);
    // Top and bottom describe the last block and prev the last valid close. All of it carries over
    // invalid closes unchanged.
    double prev = NaN, top = NaN, bottom = NaN;
    int trend = 0;  // 1 red, -1 green, 0 not yet
    for (size_t i = 0; i < c.n; ++i) {
        const double x = close[i];
        const long which = Period(*a[0], i);
        o[i] = NaN;
        if (Bad(x)) continue;
        // The first valid close has nothing before it to form a block with, so it only sets the
        // starting level.
        if (Bad(prev)) {
            prev = x;
            continue;
        }
        const double hi = std::max(prev, x), lo = std::min(prev, x);
        int colour;
        if (trend == 0) {
            trend = x > prev ? 1 : x < prev ? -1 : 0;
            colour = trend > 0 ? 1 : trend < 0 ? 2 : 0;
        } else if (trend > 0) {
            // Compared with the previous block, so top and bottom must not be updated before this.
            // After a red block from 10 to 12, a close of 9 gives colour 3, a block from 9 to 12,
            // and a green trend.
            colour = x < bottom ? 3 : 1;
            if (x < bottom) trend = -1;
        } else {
            colour = x > top ? 3 : 2;
            if (x > top) trend = 1;
        }
        prev = x;
        if (!colour) continue;  // no move yet: no block
        top = hi, bottom = lo;
        // An N other than 1, 2 or 3 gives an invalid value, though the tower itself is carried on.
        o[i] = which == 1 ? hi : which == 2 ? lo : which == 3 ? double(colour) : NaN;
    }
}

// VALUEDAY(DAY,HOUR,X): X at the bar of date DAY (as DATE gives it) and time HOUR (as TIME
// gives it, 0 on day bars), or at the last bar before that moment; invalid before the first.
FN(FnValueDay)
{
    UNUSED;
    const int64_t* t = c.bars->time;
    if (!t) return Ctx::Scalar(out, NaN);
    const bool intraday = c.bars->period < 5 || c.bars->period == 8;
    std::vector<double> key(c.n);
    for (size_t i = 0; i < c.n; ++i) {
        Civil v = ToCivil(t[i]);
        // Date and time in one sortable number: 1240315 at 14:05 becomes 12403151405, which a
        // double holds exactly.
        key[i] = double((v.y - 1900) * 10000 + v.m * 100 + v.d) * 10000 + (intraday ? v.hh * 100 + v.mm : 0);
    }
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        const double day = a[0]->At(i), hour = a[1]->At(i);
        o[i] = NaN;
        if (Bad(day) || Bad(hour)) continue;
        // Built like the keys, with fractions cut off so that a computed day or hour still
        // matches.
        const double want = std::floor(day) * 10000 + std::floor(hour);
        // Finds the first bar after the wanted moment, so the one before it is the match or the
        // last earlier bar. The search needs bar times in ascending order.
        const size_t at = size_t(std::upper_bound(key.begin(), key.end(), want) - key.begin());
        if (at > 0) o[i] = a[2]->At(at - 1);
    }
}

// VALUEAVERAGE(PRICE,VOL,PERCENT): the volume-weighted average PRICE of the latest bars
// that together hold PERCENT percent of the volume since the first bar (a bar with an
// invalid price or volume holds none).
FN(FnValueAverage)
{
    UNUSED;
    const Reg &price = *a[0], &vol = *a[1], &pct = *a[2];
    // Running totals with a leading 0: the sum over bars j to i is sv[i + 1] - sv[j], for volume
    // and for price times volume alike.
    std::vector<double> sv(c.n + 1, 0.0), spv(c.n + 1, 0.0);
    for (size_t i = 0; i < c.n; ++i) {
        const double p = price.At(i), v = vol.At(i);
        // A bar that fails this adds 0 to both totals, so one bad bar cannot spoil the later ones,
        // and sv never decreases, which the search below needs.
        const bool ok = !Bad(p) && !Bad(v) && v > 0 && std::isfinite(p * v);
        sv[i + 1] = sv[i] + (ok ? v : 0);
        spv[i + 1] = spv[i] + (ok ? p * v : 0);
    }
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        const double q = pct.At(i);
        o[i] = NaN;
        if (Bad(q) || !(q > 0) || q > 100 || !(sv[i + 1] > 0)) continue;
        // The volume to leave out at the old end. With volumes 10, 20, 30 and 60 percent this is
        // 60 - 36 = 24.
        const double rest = sv[i + 1] - sv[i + 1] * q / 100;
        // Finds the latest start that leaves out no more than that. In the example the totals 0,
        // 10, 30 give j = 1, so bars 1 and 2 count in full and hold 50, at least the 36 asked for.
        size_t j = size_t(std::upper_bound(sv.begin(), sv.begin() + long(i) + 1, rest) - sv.begin());
        j = j ? j - 1 : 0;
        const double v = sv[i + 1] - sv[j];
        if (v > 0) o[i] = Fin((spv[i + 1] - spv[j]) / v);
    }
}

// ---- the volume profile (DEPLOYREF, DEPLOYSUM, DEPLOYWIN) ----

// Each bar's volume spread evenly over its range from low to high, summed over the last N
// bars (N = 0: since the first bar; invalid until N bars). `answer` gets the window.
template <class F>
void Profile(Ctx& c, Reg& out, const Reg& vol, const Reg& low, const Reg& high, const Reg& N, F answer)
{
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        const long k = Period(N, i);
        o[i] = NaN;
        // A negative period is invalid and a window longer than the history is not shortened; N =
        // 0 passes both tests.
        if (k < 0 || size_t(k) > i + 1) continue;
        const size_t from = k == 0 ? 0 : i + 1 - size_t(k);
        // The answer function gets the first and last bar of the window and a reader, which puts
        // low and high in order and returns false for a bar that should be skipped.
        o[i] = answer(from, i, [&](size_t j, double& v, double& l, double& h) {
            v = vol.At(j), l = low.At(j), h = high.At(j);
            if (l > h) std::swap(l, h);
            return !Bad(v) && v >= 0 && std::isfinite(l) && std::isfinite(h);
        });
    }
}
// The part of a bar's volume below price p.
inline double VolumeBelow(double v, double l, double h, double p)
{
    // The order of the tests covers a bar whose low equals its high: it is wholly below p or not
    // at all, so the division is reached only when h is above l. A volume of 100 between 10 and 20
    // has 30 below 13.
    if (p <= l) return 0;
    if (p >= h) return v;
    return v * (p - l) / (h - l);
}
// DEPLOYREF(VOL,LOW,HIGH,N): the price at which the profile of the last N bars is highest
// (the middle of the busiest of 100 equal steps over the window's range).
FN(FnDeployRef)
{
    UNUSED;
    // Kept outside the callback so that its storage is reused from bar to bar.
    std::vector<double> cells;
    Profile(c, out, *a[0], *a[1], *a[2], *a[3], [&cells](size_t from, size_t to, auto bar) {
        constexpr int kCells = 100;
        double lo = HUGE_VAL, hi = -HUGE_VAL, v, l, h;
        for (size_t j = from; j <= to; ++j)
            if (bar(j, v, l, h) && v > 0) lo = std::min(lo, l), hi = std::max(hi, h);
        // No bar with volume in the window leaves the limits at their starting values, and the
        // result is invalid.
        if (!(hi >= lo)) return NaN;
        if (hi == lo) return lo;
        const double step = (hi - lo) / kCells;
        cells.assign(kCells, 0.0);
        for (size_t j = from; j <= to; ++j) {
            if (!bar(j, v, l, h) || !(v > 0)) continue;
            // The topmost price would fall on index 100, so it is moved into the last cell.
            const int s = std::min(kCells - 1, int((l - lo) / step)), e = std::min(kCells - 1, int((h - lo) / step));
            for (int q = s; q <= e; ++q) cells[q] += v / double(e - s + 1);
        }
        // With several equally busy steps the first, and so the lowest in price, is returned.
        const int best = int(std::max_element(cells.begin(), cells.end()) - cells.begin());
        return lo + (best + 0.5) * step;
    });
}
// DEPLOYSUM(VOL,N): the volume of the last N bars' profile below the close.
FN(FnDeploySum)
{
    UNUSED;
    const BarSeries& b = *c.bars;
    if (!b.low || !b.high || !b.close) return Ctx::Scalar(out, NaN);
    // Low and high are not arguments of this function, so the bar columns are wrapped as registers
    // for Profile without a copy.
    Reg low, high;
    Quote(c, low, b.low), Quote(c, high, b.high);
    Profile(c, out, *a[0], low, high, *a[1], [&b](size_t from, size_t to, auto bar) {
        // One price, the close of the window's last bar, is compared with the whole window.
        const double p = b.close[to];
        if (Bad(p)) return NaN;
        double s = 0, v, l, h;
        for (size_t j = from; j <= to; ++j)
            if (bar(j, v, l, h)) s += VolumeBelow(v, l, h, p);
        return s;
    });
}
// DEPLOYWIN(VOL,N,LTP): the share (0-1) of the last N bars' profile below the price LTP.
FN(FnDeployWin)
{
    UNUSED;
    const BarSeries& b = *c.bars;
    if (!b.low || !b.high) return Ctx::Scalar(out, NaN);
    Reg low, high;
    Quote(c, low, b.low), Quote(c, high, b.high);
    const Reg& price = *a[2];
    Profile(c, out, *a[0], low, high, *a[1], [&price](size_t from, size_t to, auto bar) {
        // The price is likewise taken at the window's last bar; a window without volume gives an
        // invalid share.
        const double p = price.At(to);
        if (Bad(p)) return NaN;
        double below = 0, total = 0, v, l, h;
        for (size_t j = from; j <= to; ++j)
            if (bar(j, v, l, h)) below += VolumeBelow(v, l, h, p), total += v;
        return total > 0 ? below / total : NaN;
    });
}

// ---- constants of the series ----

// For how many bars before this one X stayed below (TOPRANGE) or above (LOWRANGE) it.
void RangeRun(Ctx& c, Reg& out, const Reg& x, int sign)
{
    double* o = c.Series(out);
    for (size_t i = 0; i < c.n; ++i) {
        double v = x.At(i);
        if (Bad(v)) {
            o[i] = NaN;
            continue;
        }
        // Walks back until a bar fails the test; an equal or invalid value also ends the run. For
        // 5, 1, 2, 4 the last bar gives 2 with sign 1.
        size_t k = 0;
        while (k < i && (sign > 0 ? x.At(i - k - 1) < v : x.At(i - k - 1) > v)) ++k;
        o[i] = double(k);
    }
}
FN(FnTopRange) { UNUSED; RangeRun(c, out, *a[0], 1); }
FN(FnLowRange) { UNUSED; RangeRun(c, out, *a[0], -1); }

// FINDHIGH(VAR,N,M,T): from N bars ago, over M bars, the T-th highest value (bars: its distance).
void Find(Ctx& c, Reg& out, const Reg* const* a, int sign, bool bars)
{
    double* o = c.Series(out);
    std::vector<std::pair<double, size_t>> w;
    for (size_t i = 0; i < c.n; ++i) {
        long N = Period(*a[1], i), M = Period(*a[2], i), T = Period(*a[3], i);
        o[i] = NaN;
        // The whole stretch of N + M bars must exist: N = 0 and M = 5 give a first result at bar
        // 4.
        if (N < 0 || M < 1 || T < 1 || size_t(N + M) > i + 1) continue;
        w.clear();
        for (long j = 0; j < M; ++j) {
            size_t at = i - N - j;
            double v = a[0]->At(at);
            if (!Bad(v)) w.push_back({v, at});
        }
        // Invalid values were left out, so there may be fewer than T candidates even in a full
        // stretch.
        if (w.size() < size_t(T)) continue;
        // Candidates were added newest first and the sort is stable, so among equal values the
        // most recent ranks first and gives the smallest distance.
        std::stable_sort(w.begin(), w.end(), [sign](auto& p, auto& q) { return sign > 0 ? p.first > q.first : p.first < q.first; });
        o[i] = bars ? double(i - w[T - 1].second) : w[T - 1].first;
    }
}
FN(FnFindHigh) { UNUSED; Find(c, out, a, 1, false); }
FN(FnFindHighBars) { UNUSED; Find(c, out, a, 1, true); }
FN(FnFindLow) { UNUSED; Find(c, out, a, -1, false); }
FN(FnFindLowBars) { UNUSED; Find(c, out, a, -1, true); }

// ---- drawing ----

void CondValues(Ctx& c, Reg& out, const Reg& cond, const Reg& v)
{
    double* o = c.Series(out);
    // Bars where the condition fails or is invalid hold NaN.
    for (size_t i = 0; i < c.n; ++i) o[i] = True(cond.At(i)) ? v.At(i) : NaN;
}
void Fill(Ctx& c, std::vector<double>& dst, const Reg& v)
{
    dst.resize(c.n);
    // Copies the values and spreads a scalar over the bars, so the extra columns have full length
    // whatever the argument was.
    for (size_t i = 0; i < c.n; ++i) dst[i] = v.At(i);
}
FN(FnDrawText)
{
    UNUSED;
    CondValues(c, out, *a[0], *a[1]);
    // The text travels in the register's string, not in its numbers.
    out.str = a[2]->str;
    out.drawStyle = EIDSDrawText;
}
FN(FnDrawTextFix)
{
    UNUSED;
    Reg one;
    Ctx::Scalar(one, 1);
    // This function has no price argument, so the main series just marks the bars with 1 where the
    // condition holds.
    CondValues(c, out, *a[0], one);
    Fill(c, out.buf2, *a[1]);
    Fill(c, out.buf3, *a[2]);
    Fill(c, out.buf4, *a[3]);
    out.str = a[4]->str;
    out.drawStyle = EIDSDrawTextFix;
}
FN(FnDrawIcon)
{
    UNUSED;
    CondValues(c, out, *a[0], *a[1]);
    Fill(c, out.buf2, *a[2]);
    out.drawStyle = EIDSDrawIcon;
}
FN(FnStickLine)
{
    UNUSED;
    CondValues(c, out, *a[0], *a[1]);
    Fill(c, out.buf2, *a[2]);
    Fill(c, out.buf3, *a[3]);
    Fill(c, out.buf4, *a[4]);
    out.drawStyle = EIDSStickLine;
}
FN(FnPolyline)
{
    UNUSED;
    CondValues(c, out, *a[0], *a[1]);
    out.drawStyle = EIDSPolyline;
}
// DRAWLINE(C1,P1,C2,P2,EXPAND): a straight line from each C1 point to the next C2 point.
FN(FnDrawLine)
{
    UNUSED;
    double* o = c.Series(out);
    std::fill(o, o + c.n, NaN);
    long start = -1;
    for (size_t i = 0; i < c.n; ++i) {
        // The end is tested before the start, so a bar that meets both conditions closes one line
        // and opens the next. Requiring i beyond start keeps the divisor above zero.
        if (start >= 0 && i > size_t(start) && True(a[2]->At(i))) {
            double p = a[1]->At(start), q = a[3]->At(i);
            for (size_t j = start; j <= i; ++j) o[j] = p + (q - p) * double(j - start) / double(i - start);
            start = -1;
        }
        // A further start point before any end point replaces the earlier one, so the line runs
        // from the latest.
        if (True(a[0]->At(i))) start = long(i);
    }
    Fill(c, out.buf2, *a[4]);
    out.drawStyle = EIDSDrawLine;
}
void KLine(Ctx& c, Reg& out, const Reg* const* a, int style)
{
    // The identity map copies a series into this register's own buffer instead of borrowing the
    // argument's.
    Map1(c, out, *a[0], [](double x) { return x; });
    if (out.scalar) {
        // The scalar is saved before Series turns the register into a series, and then spread over
        // the bars.
        double v = out.s;
        double* o = c.Series(out);
        std::fill(o, o + c.n, v);
    }
    Fill(c, out.buf2, *a[1]);
    Fill(c, out.buf3, *a[2]);
    Fill(c, out.buf4, *a[3]);
    out.drawStyle = EIDSDrawKLine;
    out.klineStyle = style;
}
FN(FnDrawKLine) { UNUSED; KLine(c, out, a, EIKDSNormal); }
FN(FnDrawKLine2)
{
    UNUSED;
    long t = LeadPeriod(c, *a[4]);
    // Styles 0 to 3 are accepted; an invalid or larger number falls back to the normal style.
    KLine(c, out, a, t >= 0 && t <= 3 ? int(t) : EIKDSNormal);
}
FN(FnDrawBand)
{
    UNUSED;
    Map1(c, out, *a[0], [](double x) { return x; });
    if (out.scalar) {
        double v = out.s;
        double* o = c.Series(out);
        std::fill(o, o + c.n, v);
    }
    // The buffers do not follow the argument order: the third argument goes to buf2 and the second
    // to buf3.
    Fill(c, out.buf2, *a[2]);
    Fill(c, out.buf3, *a[1]);
    Fill(c, out.buf4, *a[3]);
    out.drawStyle = EIDSDrawBand;
}
FN(FnDrawKLineColor)
{
    UNUSED;
    CondValues(c, out, *a[0], *a[1]);
    out.drawStyle = EIDSKLineColor;
}
FN(FnRGB)
{
    UNUSED;
    Map3(c, out, *a[0], *a[1], *a[2], [](double r, double g, double b) {
        if (Bad(r) || Bad(g) || Bad(b)) return NaN;
        auto cl = [](double v) { return long(std::clamp(v, 0.0, 255.0)); };
        // Red is the lowest byte: 255, 128, 0 gives 0x0080FF, the same layout as the named
        // colours. Channels are clamped to 0 to 255 and cut to whole numbers first.
        return double(cl(r) | (cl(g) << 8) | (cl(b) << 16));
    });
}

#undef FN
#undef UNUSED
#undef MATH1

// Categories: 0 quotes, 1 time, 2 reference, 3 arithmetic, 4 maths, 5 logic, 6 statistics,
// 7 indicators, 8 market, 9 constants, 10 drawing, 11 colour, 12 distribution.
const Builtin kBuiltins[] = {
    {L"ABS", 1, 1, FnAbs, 3},
    {L"ACOS", 1, 1, FnAcos, 4},
    {L"ADVANCE", 0, -1, FnAdvance, 0},
    {L"AMONUT", 0, -1, FnAmount, 0},
    {L"AMOUNT", 0, -1, FnAmount, 0},
    {L"ASIN", 1, 1, FnAsin, 4},
    {L"ASKPRICE", 1, 1, FnNoData, 0},
    {L"ASKVOL", 1, 1, FnNoData, 0},
    {L"ATAN", 1, 1, FnAtan, 4},
    {L"AVEDEV", 2, 2, FnAveDev, 6},
    {L"BACKSET", 2, 2, FnBackSet, 2},
    {L"BARSCOUNT", 1, 1, FnBarsCount, 2},
    {L"BARSLAST", 1, 1, FnBarsLast, 2},
    {L"BARSSINCE", 1, 1, FnBarsSince, 2},
    {L"BETWEEN", 3, 3, FnBetween, 3},
    {L"BIDPRICE", 1, 1, FnNoData, 0},
    {L"BIDVOL", 1, 1, FnNoData, 0},
    {L"BUYVOL", 0, -1, FnNoData, 0},
    {L"C", 0, -1, FnClose, 0},
    {L"CAPITAL", 0, -1, FnCapital, 9},
    {L"CEILING", 1, 1, FnCeiling, 4},
    {L"CLOSE", 0, -1, FnClose, 0},
    {L"COS", 1, 1, FnCos, 4},
    {L"COST", 1, 1, FnCost, 7},
    {L"COUNT", 2, 2, FnCount, 2},
    {L"CROSS", 2, 2, FnCross, 3},
    {L"CURRBARSCOUNT", 0, -1, FnCurrBarsCount, 2},
    {L"DATE", 0, -1, FnDate, 1},
    {L"DAY", 0, -1, FnDay, 1},
    {L"DECLINE", 0, -1, FnDecline, 0},
    {L"DEPLOYREF", 4, 4, FnDeployRef, 12},
    {L"DEPLOYSUM", 2, 2, FnDeploySum, 12},
    {L"DEPLOYWIN", 3, 3, FnDeployWin, 12},
    {L"DEVSQ", 2, 2, FnDevSq, 6},
    {L"DMA", 2, 2, FnDMA, 2},
    {L"DOWNWARD", 2, 2, FnDownward, 7},
    {L"DRAWBAND", 4, 4, FnDrawBand, 10},
    {L"DRAWICON", 3, 3, FnDrawIcon, 10},
    {L"DRAWKLINE", 4, 4, FnDrawKLine, 10},
    {L"DRAWKLINE2", 5, 5, FnDrawKLine2, 10},
    {L"DRAWKLINECOLOR", 2, 2, FnDrawKLineColor, 10},
    {L"DRAWLINE", 5, 5, FnDrawLine, 10},
    {L"DRAWNULL", 0, -1, FnDrawNull, 2},
    {L"DRAWTEXT", 3, 3, FnDrawText, 10},
    {L"DRAWTEXT_FIX", 5, 5, FnDrawTextFix, 10},
    {L"EMA", 2, 2, FnEMA, 2},
    {L"EXP", 1, 1, FnExp, 4},
    {L"EXPMA", 2, 2, FnEMA, 2},
    {L"EXTDATA", 1, 1, FnNoData, 2},
    {L"FILTER", 2, 2, FnFilter, 3},
    {L"FILTERX", 2, 2, FnFilterX, 3},
    {L"FINDHIGH", 4, 4, FnFindHigh, 9},
    {L"FINDHIGHBARS", 4, 4, FnFindHighBars, 9},
    {L"FINDLOW", 4, 4, FnFindLow, 9},
    {L"FINDLOWBARS", 4, 4, FnFindLowBars, 9},
    {L"FLOOR", 1, 1, FnFloor, 4},
    {L"FORCAST", 2, 2, FnForcast, 6},
    {L"FROMOPEN", 0, -1, FnFromOpen, 1},
    {L"H", 0, -1, FnHigh, 0},
    {L"HHAV", 1, 1, FnHHAV, 2},
    {L"HHV", 2, 2, FnHHV, 2},
    {L"HHVBARS", 2, 2, FnHHVBars, 2},
    {L"HIGH", 0, -1, FnHigh, 0},
    {L"HOUR", 0, -1, FnHour, 1},
    {L"HYZSCODE", 0, -1, FnNoData, 9},
    {L"IF", 3, 3, FnIf, 5},
    {L"INDEXA", 0, -1, FnIndexA, 8},
    {L"INDEXADV", 0, -1, FnIndexAdv, 8},
    {L"INDEXC", 0, -1, FnIndexC, 8},
    {L"INDEXDEC", 0, -1, FnIndexDec, 8},
    {L"INDEXH", 0, -1, FnIndexH, 8},
    {L"INDEXL", 0, -1, FnIndexL, 8},
    {L"INDEXO", 0, -1, FnIndexO, 8},
    {L"INDEXV", 0, -1, FnIndexV, 8},
    {L"INTPART", 1, 1, FnIntPart, 4},
    {L"ISBUYORDER", 0, -1, FnNoData, 0},
    {L"ISDOWN", 0, -1, FnIsDown, 5},
    {L"ISEQUAL", 0, -1, FnIsEqual, 5},
    {L"ISLASTBAR", 0, -1, FnIsLastBar, 2},
    {L"ISUP", 0, -1, FnIsUp, 5},
    {L"L", 0, -1, FnLow, 0},
    {L"LLAV", 1, 1, FnLLAV, 2},
    {L"LLV", 2, 2, FnLLV, 2},
    {L"LLVBARS", 2, 2, FnLLVBars, 2},
    {L"LN", 1, 1, FnLn, 4},
    {L"LOG", 1, 1, FnLog, 4},
    {L"LONGCROSS", 3, 3, FnLongCross, 3},
    {L"LOW", 0, -1, FnLow, 0},
    {L"LOWRANGE", 1, 1, FnLowRange, 9},
    {L"MA", 2, 2, FnMA, 2},
    {L"MAX", 2, 2, FnMax, 3},
    {L"MIN", 2, 2, FnMin, 3},
    {L"MINUTE", 0, -1, FnMinute, 1},
    {L"MOD", 2, 2, FnMod, 3},
    {L"MONTH", 0, -1, FnMonth, 1},
    {L"NOT", 1, 1, FnNot, 3},
    {L"O", 0, -1, FnOpen, 0},
    {L"OPEN", 0, -1, FnOpen, 0},
    {L"PEAK", 3, 3, FnPeak, 7},
    {L"PEAKBARS", 3, 3, FnPeakBars, 7},
    {L"PERIOD", 0, -1, FnPeriod, 1},
    {L"POLYLINE", 2, 2, FnPolyline, 10},
    {L"POSITION", 0, -1, FnHold, 0},
    {L"POW", 2, 2, FnPow, 4},
    {L"RANGE", 3, 3, FnRange, 3},
    {L"REF", 2, 2, FnRef, 2},
    {L"REFBEGIN", 2, 2, FnRefBegin, 2},
    {L"REFLAST", 2, 2, FnRefLast, 2},
    {L"REVERSE", 1, 1, FnReverse, 3},
    {L"RGB", 3, 3, FnRGB, 11},
    {L"RSTICKLINE", 5, 5, FnStickLine, 10},
    {L"SAR", 3, 3, FnSar, 7},
    {L"SARTURN", 3, 3, FnSarTurn, 7},
    {L"SCREENUM", 0, -1, FnNoData, 8},
    {L"SELLVOL", 0, -1, FnNoData, 0},
    {L"SGN", 1, 1, FnSgn, 3},
    {L"SIN", 1, 1, FnSin, 4},
    {L"SLOPE", 2, 2, FnSlope, 6},
    {L"SLOWDOWNCROSS", 3, 3, FnSlowDownCross, 7},
    {L"SLOWUPCROSS", 3, 3, FnSlowUpCross, 7},
    {L"SMA", 3, 3, FnSMA, 2},
    {L"SQRT", 1, 1, FnSqrt, 4},
    {L"STD", 2, 2, FnStd, 6},
    {L"STDP", 2, 2, FnStdP, 6},
    {L"STICKLINE", 5, 5, FnStickLine, 10},
    {L"SUM", 2, 2, FnSum, 2},
    {L"SUMBARS", 2, 2, FnSumBars, 2},
    {L"TAN", 1, 1, FnTan, 4},
    {L"TIME", 0, -1, FnTime, 1},
    {L"TOPRANGE", 1, 1, FnTopRange, 9},
    {L"TOTALCAPITAL", 0, -1, FnTotalCapital, 9},
    {L"TOWERVALUE", 1, 1, FnTowerValue, 7},
    {L"TROUGH", 3, 3, FnTrough, 7},
    {L"TROUGHBARS", 3, 3, FnTroughBars, 7},
    {L"UPWARD", 2, 2, FnUpward, 7},
    {L"V", 0, -1, FnVol, 0},
    {L"VALUEAVERAGE", 3, 3, FnValueAverage, 6},
    {L"VALUEDAY", 3, 3, FnValueDay, 1},
    {L"VALUEWHEN", 2, 2, FnValueWhen, 5},
    {L"VAR", 2, 2, FnVar, 6},
    {L"VARP", 2, 2, FnVarP, 6},
    {L"VOL", 0, -1, FnVol, 0},
    {L"WEEK", 0, -1, FnWeek, 1},
    {L"WINNER", 1, 1, FnWinner, 7},
    {L"WINNERTYPE", 1, 1, FnWinnerType, 7},
    {L"YEAR", 0, -1, FnYear, 1},
    {L"ZIG", 2, 2, FnZig, 7},
};

struct NamedColour {
    const wchar_t* name;
    // Stored as 0xBBGGRR, so pure red is 0x0000FF.
    int colour;
};
const NamedColour kColours[] = {
    {L"COLORBLACK", 0x000000},  {L"COLORBLUE", 0xFF0000},    {L"COLORBROWN", 0x004080}, {L"COLORCYAN", 0xFFFF00},
    {L"COLORGRAY", 0x808080},   {L"COLORGREEN", 0x00FF00},   {L"COLORLIGHTBLUE", 0xFF8080},
    {L"COLORLIGHTGRAY", 0xC0C0C0}, {L"COLORLIGHTGREEN", 0x80FF80}, {L"COLORLIGHTRED", 0x8080FF},
    {L"COLORMAGENTA", 0xFF00FF}, {L"COLORORANGE", 0x0080FF}, {L"COLORPURPLE", 0x800080}, {L"COLORRED", 0x0000FF},
    {L"COLORWHITE", 0xFFFFFF},  {L"COLORYELLOW", 0x00FFFF},
};

}  // namespace

const Builtin* FindBuiltin(const std::wstring& upper)
{
    // A binary search, so kBuiltins must stay sorted by character code; a row out of order may not
    // be found. Names are compared exactly and must be in upper case already.
    auto it = std::lower_bound(std::begin(kBuiltins), std::end(kBuiltins), upper,
                               [](const Builtin& b, const std::wstring& k) { return k.compare(b.name) > 0; });
    // The search returns the first name not below the key, which may be a different one, hence the
    // equality test.
    return (it != std::end(kBuiltins) && upper == it->name) ? it : nullptr;
}

bool ParseAttribute(const std::wstring& u, Attribute& out)
{
    // Starts from defaults, so nothing from an earlier word is left in out.
    out = Attribute();
    // Named colours have to come first: COLORORANGE also has 11 characters and would be turned
    // down as a hex number below.
    for (const auto& c : kColours)
        if (u == c.name) return out.colour = c.colour, true;
    if (u.size() == 11 && u.compare(0, 5, L"COLOR") == 0) {  // COLORBBGGRR
        int v = 0;
        for (size_t i = 5; i < 11; ++i) {
            wchar_t ch = u[i];
            int d = (ch >= L'0' && ch <= L'9') ? ch - L'0' : (ch >= L'A' && ch <= L'F') ? ch - L'A' + 10 : -1;
            // Lower-case digits are refused as well, since the word is expected in upper case.
            // COLORSTICK has 10 characters and so does not end up here.
            if (d < 0) return false;
            v = v * 16 + d;
        }
        return out.colour = v, true;
    }
    // One digit from 1 to 9 is the width; 0 is not accepted.
    if (u.size() == 10 && u.compare(0, 9, L"LINETHICK") == 0 && u[9] >= L'1' && u[9] <= L'9')
        return out.width = u[9] - L'0', true;
    if (u == L"BUYCASE" || u == L"SELLCASE") {
        out.drawStyle = EIDSDrawIcon;
        out.icon = u == L"BUYCASE" ? 1 : 2;
        return true;
    }
    static const struct {
        const wchar_t* name;
        // A style of -1 marks words that set just the extra flag and choose no line style.
        int style, ex;
    } kStyles[] = {
        {L"STICK", EIDSStick, 0},         {L"COLORSTICK", EIDSColorStick, 0}, {L"VOLSTICK", EIDSVolStick, 0},
        {L"LINESTICK", EIDSLineStick, 0}, {L"CROSSDOT", EIDSCrossDot, 0},     {L"CIRCLEDOT", EIDSCircleDot, 0},
        {L"POINTDOT", EIDSPointDot, 0},   {L"DOTLINE", EIDSDotLine, 0},       {L"LINE", EIDSLine, 0},
        {L"NODRAW", -1, EIDSENoDraw},     {L"NOTITLE", -1, EIDSENoTitle},     {L"DASHLINE", -1, EIDSEDashLine},
    };
    for (const auto& s : kStyles)
        if (u == s.name) {
            out.drawStyle = s.style;
            out.drawStyleEx = s.ex;
            if (out.drawStyle < 0 && !out.drawStyleEx) return false;
            return true;
        }
    return false;
}

void FnConst(Ctx&, Reg& out, const Reg* const*, int, const Instr& ins) { Ctx::Scalar(out, ins.k); }
// For a parameter, ins.k holds its index and not a value, so it must lie within c.params.
void FnParam(Ctx& c, Reg& out, const Reg* const*, int, const Instr& ins) { Ctx::Scalar(out, c.params[size_t(ins.k)]); }
void FnString(Ctx&, Reg& out, const Reg* const*, int, const Instr& ins)
{
    // A string has no numeric value, so arithmetic on it gives invalid results; the text functions
    // read str.
    Ctx::Scalar(out, NaN);
    out.str = ins.text;
}
void FnNeg(Ctx& c, Reg& out, const Reg* const* a, int, const Instr&) { Map1(c, out, *a[0], [](double x) { return -x; }); }

namespace {
template <class F>
void Bin(Ctx& c, Reg& out, const Reg* const* a, F f)
{
    Map2(c, out, *a[0], *a[1], f);
}
void OpAddF(Ctx& c, Reg& o, const Reg* const* a, int, const Instr&) { Bin(c, o, a, [](double x, double y) { return x + y; }); }
void OpSubF(Ctx& c, Reg& o, const Reg* const* a, int, const Instr&) { Bin(c, o, a, [](double x, double y) { return x - y; }); }
void OpMulF(Ctx& c, Reg& o, const Reg* const* a, int, const Instr&) { Bin(c, o, a, [](double x, double y) { return x * y; }); }
void OpDivF(Ctx& c, Reg& o, const Reg* const* a, int, const Instr&)
{
    // Division by zero is invalid rather than infinite, so it does not carry infinities into later
    // sums.
    Bin(c, o, a, [](double x, double y) { return y == 0 ? NaN : x / y; });
}
#define CMP(nm, e) \
    void nm(Ctx& c, Reg& o, const Reg* const* a, int, const Instr&) \
    { Bin(c, o, a, [](double x, double y) { return (Bad(x) || Bad(y)) ? NaN : double(e); }); }
// Comparisons and logic give 1 or 0, and an invalid operand makes the result invalid even where
// the other one would decide it: 1 OR an invalid value is invalid.
CMP(OpGtF, x > y)
CMP(OpLtF, x < y)
CMP(OpGeF, x >= y)
CMP(OpLeF, x <= y)
CMP(OpEqF, x == y)
CMP(OpNeF, x != y)
CMP(OpAndF, x != 0 && y != 0)
CMP(OpOrF, x != 0 || y != 0)
#undef CMP
}  // namespace

Fn BinaryOp(int op)
{
    // A code not listed here yields the OR function, so a new operator needs its own case.
    switch (op) {
    case OpAdd: return OpAddF;
    case OpSub: return OpSubF;
    case OpMul: return OpMulF;
    case OpDiv: return OpDivF;
    case OpGt: return OpGtF;
    case OpLt: return OpLtF;
    case OpGe: return OpGeF;
    case OpLe: return OpLeF;
    case OpEq: return OpEqF;
    case OpNe: return OpNeF;
    case OpAnd: return OpAndF;
    default: return OpOrF;
    }
}

}  // namespace indicalc::detail

namespace indicalc {
bool IsReservedName(const std::wstring& upperName)
{
    detail::Attribute at;
    // AND and OR are operators found in neither lookup, so they are named here. The parsed
    // attribute is discarded; just the success of the parse counts.
    return detail::FindBuiltin(upperName) || detail::ParseAttribute(upperName, at) || upperName == L"AND" ||
           upperName == L"OR";
}
}  // namespace indicalc
