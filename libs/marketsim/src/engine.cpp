#include <marketsim/engine.h>

#include <marketsim/daybar_csv.h>
#include <marketsim/options.h>

#include "gen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>
#include <shared_mutex>
#include <thread>

namespace marketsim {

using namespace detail;

namespace {

constexpr UtcSeconds kNever = INT64_MAX;

// The live state of one merchandise on its current trading day.
struct Live {
    Date day = 0;
    Chain chain;       // walk state after the trading day before `day`
    DayRecord rec;     // the whole day, fixed in advance; the ticks reveal it
    std::vector<MinuteRow> plan;
    const DaySchedule* sched = nullptr;

    int minute = -1;   // minute whose ticks are loaded
    std::vector<TickRow> ticks;
    size_t next = 0;   // next tick of `ticks` to apply
    UtcSeconds nextTime = kNever;

    std::int64_t open = 0, high = 0, low = 0, last = 0;
    std::int64_t lots = 0, amountCents = 0, innerLots = 0, outerLots = 0, oi = 0;
    std::uint32_t tickCount = 0;
    UtcSeconds lastTime = 0;
    std::int64_t lastLots = 0;
    Side lastSide = Side::Neutral;
    std::uint64_t seq = 0;
    std::uint8_t auction = 0;  // AuctionState at the clock
    // The day's volatility-control trigger: when the price first stood 10 % or more away from
    // the price five trading minutes before (0 none), and that earlier price.
    UtcSeconds vcmTrigger = 0;
    std::int64_t vcmRef = 0;
    // The rise speed's reference: the close of the last minute ended five minutes before the
    // clock (the previous close before the first), for ref5Minutes such minutes.
    int ref5Minutes = -1;
    std::int64_t ref5 = 0;
    int opening = 0;           // OpeningMinute at the clock
    // A block's index: its members' records of `day` (date 0: no record that day), taken when it
    // rolled, so a member that has moved on to its next day still counts with the day it had.
    std::vector<DayRecord> memberRecs;
    std::vector<double> memberWeights;      // and their weights that day
    std::int64_t runHigh = 0, runLow = 0;  // its highest and lowest in the minute under way
    std::int64_t minuteHigh = 0, minuteLow = 0;  // the highest and lowest trade of `minute` so far
};

// Weighted change of a block's members, the weights those of the block figures.
struct WeightSum {
    double w = 0, wr = 0;
    void Add(double weight, std::int64_t price, std::int64_t ref) {
        if (ref <= 0) return;
        w += weight;
        wr += weight * (double(price) / double(ref) - 1.0);
    }
    bool Any() const { return w > 0; }
    double Change() const { return w > 0 ? wr / w : 0.0; }
};

// Current trading day of one session profile, shared by every merchandise that uses it.
struct ProfileDay {
    Date day = 0;
    UtcSeconds open = 0, nextOpen = 0;  // this day's open and the next day's open
    std::unique_ptr<DaySchedule> sched;
    int minutesBefore5 = 0;  // sched's trading minutes ended five minutes before the clock
};

int VcmTriggerMinute(const std::vector<MinuteRow>& plan) {
    std::vector<double> closes(plan.size());
    for (size_t m = 0; m < plan.size(); ++m) closes[m] = double(plan[m].close);
    return marketsim::VcmTriggerMinute(closes);
}

int NumTicks(const MinuteRow& r) { return r.lots <= 0 ? 0 : int(std::min<std::int64_t>(kMaxTicksPerMinute, r.lots)); }

}  // namespace

struct Engine::Impl {
    EngineConfig config;
    Universe universe;
    std::string loadError;
    std::vector<Params> params;
    std::vector<std::vector<Event>> events;
    std::vector<std::vector<Bar>> userBars;  // per merchandise, sorted; empty when none
    std::vector<std::uint32_t> blockIndices; // the block indices' merchandise indices
    std::vector<char> blockMember;           // per merchandise: a member of a block that has an index
    std::vector<char> vcmShare;              // per merchandise: under the volatility control mechanism
    // While the clock makes a large move, the members' walks keep their closes for the indices,
    // which then need not walk the members again; dropped once the indices have rolled.
    struct SeriesDay {
        Date date;
        std::int32_t ref, close;
    };
    bool keepSeries = false;
    std::vector<std::vector<SeriesDay>> series;
    std::vector<Date> seriesUntil;           // the day before which series[i] holds every day

    mutable std::shared_mutex mu;
    UtcSeconds now = 0;
    bool clockSet = false;
    std::uint64_t seq = 0;
    std::vector<ProfileDay> profileDays;
    std::vector<Live> live;

    // ----- history walk -----------------------------------------------------------------------

    static DayRecord UserRecord(const Params& p, const Bar& b, std::int64_t prevClose) {
        DayRecord r;
        r.date = b.date;
        auto units = [&](double x) { return std::max<std::int64_t>(1, std::llround(x * double(p.scale))); };
        r.open = units(b.open);
        r.high = units(b.high);
        r.low = units(b.low);
        r.close = units(b.close);
        r.prevClose = prevClose ? prevClose : r.open;
        r.prevSettle = r.prevClose;
        r.lots = std::max<std::int64_t>(0, std::llround(double(b.volume) / double(p.lotSize)));
        r.amountCents = std::llround(b.amount * 100.0);
        return r;
    }

    Date FirstDay(const Params& p) const {
        return TradingCalendar::Get(p.calendar).OnOrAfter(config.historyStart);
    }

    // Walks merchandise i over every day before `until`, calling f(record, userBar or null).
    // Days from `fullFrom` on carry volume and amount. Returns the walk state before `until`.
    template <class F>
    Chain Walk(std::uint32_t i, Date until, Date fullFrom, F&& f) const {
        if (!params[i].members.empty()) return WalkIndex(i, until, fullFrom, f);
        if (params[i].pricedFrom >= 0) return WalkOption(i, until, fullFrom, f);
        const Params& p = params[i];
        const auto& ub = userBars[i];
        Chain c = StartChain(p);
        Date start = FirstDay(p);
        std::int64_t prevClose = 0;
        for (const Bar& b : ub) {
            if (b.date >= until) break;
            DayRecord r = UserRecord(p, b, prevClose);
            f(r, &b);
            AcceptDay(p, c, r);
            prevClose = r.close;
            start = 0;
        }
        const auto& cal = TradingCalendar::Get(p.calendar);
        const auto& days = cal.Days();
        if (start == 0) start = c.date ? cal.Next(c.date) : FirstDay(p);
        if (!start) return c;
        DayRecord r;
        for (size_t k = size_t(cal.IndexOf(start)); k < days.size() && days[k] < until; ++k) {
            StepDay(p, events[i], c, days[k], days[k] >= fullFrom, r);
            f(r, static_cast<const Bar*>(nullptr));
        }
        return c;
    }

    // ----- block indices ----------------------------------------------------------------------

    // One member's days in date order, as Walk makes them (user bars first, then the walk from
    // the last of them), for walking it beside its block's index.
    struct MemberCursor {
        const Impl* e = nullptr;
        std::uint32_t j = 0;
        Date until = 0;
        Chain c;
        size_t ub = 0;          // next user bar
        std::int64_t userPrev = 0;
        bool generating = false;
        size_t k = 0;           // next generated day in the calendar
        DayRecord rec, scratch;

        MemberCursor(const Impl& impl, std::uint32_t member, Date untilDay)
            : e(&impl), j(member), until(untilDay), c(StartChain(impl.params[member])) {}

        // The member's record of day d (d rising from call to call); null when it has none.
        const DayRecord* At(Date d, bool full) {
            const Params& p = e->params[j];
            const auto& bars = e->userBars[j];
            if (!generating) {
                for (; ub < bars.size() && bars[ub].date < until; ++ub) {
                    const Bar& b = bars[ub];
                    if (b.date > d) return nullptr;  // a day the user's file leaves out
                    rec = UserRecord(p, b, userPrev);
                    AcceptDay(p, c, rec);
                    userPrev = rec.close;
                    if (b.date == d) {
                        ++ub;
                        return &rec;
                    }
                }
                generating = true;
                const auto& cal = TradingCalendar::Get(p.calendar);
                const Date start = c.date ? cal.Next(c.date) : e->FirstDay(p);
                const int at = start ? cal.IndexOf(start) : -1;
                k = at < 0 ? cal.Days().size() : size_t(at);
            }
            const auto& days = TradingCalendar::Get(p.calendar).Days();
            for (; k < days.size() && days[k] < d && days[k] < until; ++k) StepDay(p, e->events[j], c, days[k], false, scratch);
            if (k < days.size() && days[k] == d && d < until) {
                StepDay(p, e->events[j], c, d, full, rec);
                ++k;
                return &rec;
            }
            return nullptr;
        }
    };

    double MemberWeight(std::uint32_t j, std::int64_t ref) const {
        return BlockMemberWeight(universe.Merchs()[j], ToPrice(ref, params[j].scale));
    }

    static std::int64_t IndexPrice(const Params& p, std::int64_t prev, const WeightSum& s) {
        return std::max(p.grid.Min(), p.grid.Nearest(double(prev) * (1.0 + s.Change())));
    }

    // Trading day d of block index i from its members' records of the day (null: none): its close
    // the previous close times one plus their weighted change, its open, high and low likewise
    // from theirs, its volume their sum. Moves the chain on to d.
    void IndexDay(std::uint32_t i, Chain& chain, Date d, const std::vector<const DayRecord*>& recs, bool full,
                  DayRecord& out) const {
        const Params& p = params[i];
        out = DayRecord();
        out.date = d;
        out.prevClose = out.prevSettle = chain.close;
        WeightSum c, o, h, l;
        double shares = 0;
        for (size_t k = 0; k < recs.size(); ++k) {
            const DayRecord* r = recs[k];
            if (!r) continue;
            const std::uint32_t j = p.members[k];
            const double w = MemberWeight(j, r->prevClose);
            c.Add(w, r->close, r->prevClose);
            if (!full) continue;
            o.Add(w, r->open, r->prevClose);
            h.Add(w, r->high, r->prevClose);
            l.Add(w, r->low, r->prevClose);
            shares += double(r->lots) * double(params[j].lotSize);
        }
        const std::int64_t prev = chain.close;
        out.close = IndexPrice(p, prev, c);
        if (full) {
            out.open = IndexPrice(p, prev, o);
            out.high = std::max({IndexPrice(p, prev, h), out.open, out.close});
            out.low = std::min({IndexPrice(p, prev, l), out.open, out.close});
            const double minLots = double(p.minLotsPerMinute) * p.dayMinutes;
            out.lots = std::llround(std::max(shares / double(p.lotSize), minLots));
            // Valued at the index's level through its multiplier, as the other indices are: about
            // its members' amount, while amount over volume (the average line) stays with its price.
            const double typical = double(out.open + out.high + out.low + out.close) / 4.0 / double(p.scale);
            out.amountCents = std::llround(double(out.lots) * double(p.lotSize) * p.multiplier * typical * 100.0);
        }
        chain.close = chain.settle = out.close;
        chain.anchor = double(out.close);
        chain.date = d;
    }

    // Walk of a block index: its members walked beside it, day by day.
    template <class F>
    Chain WalkIndex(std::uint32_t i, Date until, Date fullFrom, F&& f) const {
        const Params& p = params[i];
        std::vector<MemberCursor> cursors;
        cursors.reserve(p.members.size());
        for (std::uint32_t j : p.members) cursors.emplace_back(*this, j, until);
        std::vector<const DayRecord*> recs(p.members.size());
        Chain c = StartChain(p);
        const auto& cal = TradingCalendar::Get(p.calendar);
        const auto& days = cal.Days();
        const int first = cal.IndexOf(FirstDay(p));
        if (first < 0) return c;
        DayRecord r;
        for (size_t k = size_t(first); k < days.size() && days[k] < until; ++k) {
            const bool full = days[k] >= fullFrom;
            for (size_t m = 0; m < cursors.size(); ++m) recs[m] = cursors[m].At(days[k], full);
            IndexDay(i, c, days[k], recs, full, r);
            f(r, static_cast<const Bar*>(nullptr));
        }
        return c;
    }

    // The window of the index's minute m: from its start (the opening trade for the first) to the
    // next minute's start, the last to the end of the members' day, so that what the members do
    // in a break of the index's sessions counts in the minute before it.
    void IndexWindow(const DaySchedule& s, int m, UtcSeconds& begin, UtcSeconds& end) const {
        begin = m == 0 && s.auctionMatch ? s.auctionMatch : s.MinuteStart(m);
        end = m + 1 < s.Minutes() ? s.MinuteStart(m + 1) : kNever;
    }

    // Member M's minutes [first, last] that end inside the window [begin, end).
    static void MinutesIn(const Live& M, UtcSeconds begin, UtcSeconds end, int& first, int& last) {
        const int n = int(M.plan.size());
        first = std::min(M.sched->MinutesBefore(begin), n);
        last = (end == kNever ? n : std::min(M.sched->MinutesBefore(end), n)) - 1;
    }

    // Today's minutes of a block index from its members' planned minutes: in each minute's window
    // its close where their weighted change stands at the end, its high and low their highest and
    // lowest taken together (a bound of every price the index shows in the window), the day's
    // volume shared out as theirs falls; the last minute closes at the day's close.
    void PlanIndexMinutes(std::uint32_t i) {
        Live& L = live[i];
        const Params& p = params[i];
        const DaySchedule& s = *L.sched;
        const int n = s.Minutes();
        L.plan.assign(size_t(std::max(n, 0)), MinuteRow());
        if (n <= 0) return;
        const std::int64_t prev = L.rec.prevClose;
        std::vector<double> lotWeight(static_cast<size_t>(n), 0.0), typ(static_cast<size_t>(n), 0.0);
        std::int64_t lastClose = prev;
        for (int m = 0; m < n; ++m) {
            UtcSeconds begin = 0, end = 0;
            IndexWindow(s, m, begin, end);
            WeightSum o, h, l, c;
            for (size_t k = 0; k < p.members.size(); ++k) {
                const DayRecord& r = L.memberRecs[k];
                if (!r.date) continue;
                const std::uint32_t j = p.members[k];
                const Live& M = live[j];
                const double w = MemberWeight(j, r.prevClose);
                if (M.day != L.day || !M.sched) {  // its day is over: it stands at its close
                    for (WeightSum* x : {&o, &h, &l, &c}) x->Add(w, r.close, r.prevClose);
                    continue;
                }
                int first = 0, last = 0;
                MinutesIn(M, begin, end, first, last);
                if (last < 0) continue;  // not traded yet
                std::int64_t hi = M.plan[size_t(last)].close, lo = hi;
                const std::int64_t op = first <= last ? M.plan[size_t(first)].open : hi;
                for (int x = first; x <= last; ++x) {
                    hi = std::max<std::int64_t>(hi, M.plan[size_t(x)].high);
                    lo = std::min<std::int64_t>(lo, M.plan[size_t(x)].low);
                    lotWeight[size_t(m)] += double(M.plan[size_t(x)].lots) * double(params[j].lotSize);
                }
                o.Add(w, op, r.prevClose);
                h.Add(w, hi, r.prevClose);
                l.Add(w, lo, r.prevClose);
                c.Add(w, M.plan[size_t(last)].close, r.prevClose);
            }
            MinuteRow& row = L.plan[size_t(m)];
            const std::int64_t close = m == n - 1 ? L.rec.close
                                                  : std::clamp(c.Any() ? IndexPrice(p, prev, c) : lastClose, L.rec.low, L.rec.high);
            const std::int64_t open = std::clamp(o.Any() ? IndexPrice(p, prev, o) : lastClose, L.rec.low, L.rec.high);
            row.open = std::int32_t(open);
            row.close = std::int32_t(close);
            row.high = std::int32_t(std::clamp(h.Any() ? IndexPrice(p, prev, h) : 0, std::max(open, close), L.rec.high));
            row.low = std::int32_t(std::clamp(l.Any() ? IndexPrice(p, prev, l) : INT64_MAX, L.rec.low, std::min(open, close)));
            typ[size_t(m)] = double(row.open + row.high + row.low + row.close) / 4.0;
            lastClose = close;
        }
        const std::int64_t minLots = p.minLotsPerMinute;
        const std::int64_t rest = std::max<std::int64_t>(0, L.rec.lots - minLots * n);
        std::vector<std::int64_t> part(static_cast<size_t>(n));
        Partition(rest, lotWeight.data(), n, part.data());
        std::vector<double> w(static_cast<size_t>(n));
        for (int m = 0; m < n; ++m) {
            L.plan[size_t(m)].lots = std::int32_t(minLots + part[size_t(m)]);
            w[size_t(m)] = double(L.plan[size_t(m)].lots) * typ[size_t(m)];
        }
        Partition(L.rec.amountCents, w.data(), n, part.data());
        for (int m = 0; m < n; ++m) L.plan[size_t(m)].amountCents = part[size_t(m)];
    }

    // A block index's live prices from its members' at the clock (a member counts once it has
    // traded on the index's day): the last their weighted change, the open that of their opens;
    // the high and the low the highest and lowest of its minutes so far, the minute under way
    // taking its members' highest and lowest since it began. True on a change.
    bool FollowMembers(std::uint32_t i, std::uint64_t stamp, bool own) {
        Live& L = live[i];
        if (!L.day || !L.tickCount || L.minute < 0) return false;
        const Params& p = params[i];
        // Nothing to do while none of its members moved (nor its own day or minute).
        bool moved = own || L.runHigh == 0;
        for (size_t k = 0; k < p.members.size() && !moved; ++k) moved = live[p.members[k]].seq == stamp;
        if (!moved) return false;
        UtcSeconds begin = 0, end = 0;
        IndexWindow(*L.sched, L.minute, begin, end);
        WeightSum o, h, l, c;
        for (size_t k = 0; k < p.members.size(); ++k) {
            const DayRecord& r = L.memberRecs[k];
            if (!r.date) continue;
            const Live& M = live[p.members[k]];
            const double w = L.memberWeights[k];
            if (M.day != L.day) {  // its day is over: it moved on to its next one
                o.Add(w, r.open, r.prevClose);
                for (WeightSum* x : {&h, &l, &c}) x->Add(w, r.close, r.prevClose);
                continue;
            }
            if (!M.tickCount) continue;
            std::int64_t hi = M.last, lo = M.last;
            // Its extremes since the index's minute began: the minute under way, and in a break of
            // the index's sessions its minutes before it.
            const UtcSeconds started = M.sched->MinuteStart(M.minute);
            const int first = started == begin ? M.minute
                              : started > begin ? std::min(M.sched->MinutesBefore(begin), int(M.plan.size()))
                                                : M.minute + 1;  // its minute ended before the index's began
            for (int x = first; x < M.minute; ++x) {
                hi = std::max<std::int64_t>(hi, M.plan[size_t(x)].high);
                lo = std::min<std::int64_t>(lo, M.plan[size_t(x)].low);
            }
            if (M.minute >= first && M.next > 0) {
                hi = std::max(hi, M.minuteHigh);
                lo = std::min(lo, M.minuteLow);
            }
            o.Add(w, M.open, r.prevClose);
            h.Add(w, hi, r.prevClose);
            l.Add(w, lo, r.prevClose);
            c.Add(w, M.last, r.prevClose);
        }
        if (!c.Any()) return false;
        const std::int64_t prev = L.rec.prevClose;
        const std::int64_t last = IndexPrice(p, prev, c), open = IndexPrice(p, prev, o);
        L.runHigh = std::max(IndexPrice(p, prev, h), last);
        L.runLow = std::min(IndexPrice(p, prev, l), last);
        std::int64_t high = std::max({open, L.runHigh}), low = std::min({open, L.runLow});
        for (int m = 0; m < L.minute; ++m) {
            high = std::max<std::int64_t>(high, L.plan[size_t(m)].high);
            low = std::min<std::int64_t>(low, L.plan[size_t(m)].low);
        }
        const bool changed = last != L.last || open != L.open || high != L.high || low != L.low;
        L.last = last;
        L.open = open;
        L.high = high;
        L.low = low;
        return changed;
    }

    // The index's walk before d from its members' kept closes, as WalkIndex makes it; false when a
    // member's closes were not kept up to d.
    bool SeriesWalk(std::uint32_t i, Date d, Chain& c) const {
        const Params& p = params[i];
        for (std::uint32_t j : p.members)
            if (seriesUntil.empty() || seriesUntil[j] != d) return false;
        c = StartChain(p);
        const auto& cal = TradingCalendar::Get(p.calendar);
        const auto& days = cal.Days();
        const int first = cal.IndexOf(FirstDay(p));
        if (first < 0) return true;
        std::vector<size_t> at(p.members.size(), 0);
        for (size_t k = size_t(first); k < days.size() && days[k] < d; ++k) {
            WeightSum sum;
            for (size_t m = 0; m < p.members.size(); ++m) {
                const std::uint32_t j = p.members[m];
                const auto& sj = series[j];
                size_t& x = at[m];
                while (x < sj.size() && sj[x].date < days[k]) ++x;
                if (x < sj.size() && sj[x].date == days[k]) sum.Add(MemberWeight(j, sj[x].ref), sj[x].close, sj[x].ref);
            }
            c.close = c.settle = IndexPrice(p, c.close, sum);
            c.anchor = double(c.close);
            c.date = days[k];
        }
        return true;
    }

    void RollIndexTo(std::uint32_t i, const ProfileDay& pd) {
        Live& L = live[i];
        const Params& p = params[i];
        const Date d = pd.day;
        const auto& cal = TradingCalendar::Get(p.calendar);
        Chain c;
        if (L.day && L.rec.date == L.day && cal.Next(L.day) == d) {
            // Yesterday's record, made from the members' whole day, holds the close to go on from.
            c = StartChain(p);
            c.close = c.settle = L.rec.close;
            c.anchor = double(L.rec.close);
            c.date = L.day;
        } else if (!SeriesWalk(i, d, c)) {
            c = WalkIndex(i, d, d, [](const DayRecord&, const Bar*) {});
        }
        L.chain = c;
        L.memberRecs.assign(p.members.size(), DayRecord());
        std::vector<const DayRecord*> recs(p.members.size(), nullptr);
        for (size_t k = 0; k < p.members.size(); ++k) {
            const std::uint32_t j = p.members[k];
            const Live& M = live[j];
            if (M.day == d) L.memberRecs[k] = M.rec;
            else if (M.day > d && !DayRecordOf(j, d, L.memberRecs[k])) L.memberRecs[k] = DayRecord();
            if (L.memberRecs[k].date == d) recs[k] = &L.memberRecs[k];
            else L.memberRecs[k].date = 0;
        }
        L.memberWeights.assign(p.members.size(), 0.0);
        for (size_t k = 0; k < p.members.size(); ++k)
            if (L.memberRecs[k].date) L.memberWeights[k] = MemberWeight(p.members[k], L.memberRecs[k].prevClose);
        IndexDay(i, c, d, recs, true, L.rec);
        L.day = d;
        L.sched = pd.sched.get();
        PlanIndexMinutes(i);
    }

    // ----- options priced from their underlying ---------------------------------------------

    // The option's price in its units on day d at the underlying's price (in the underlying's units).
    std::int64_t OptionUnits(const Params& p, Date d, std::int64_t underUnits) const {
        const double S = ToPrice(underUnits, params[size_t(p.pricedFrom)].scale);
        const double v = BlackScholesValue(p.call, S, p.strike, YearsToExpiry(d, p.expiry), p.rate, p.optionSigma);
        return std::max(p.grid.Min(), p.grid.Nearest(v * double(p.scale)));
    }

    // Trading day u.date of option i from its underlying's record u of that day: its prices the
    // values at the underlying's (a put's high at the underlying's low), its volume and open
    // interest its own; it settles at its close. Moves the chain on to that day.
    void OptionDay(std::uint32_t i, Chain& chain, const DayRecord& u, bool full, DayRecord& out) const {
        const Params& p = params[i];
        const Date d = u.date;
        out = DayRecord();
        out.date = d;
        out.prevClose = chain.close;
        out.prevSettle = chain.settle;
        out.close = OptionUnits(p, d, u.close);
        if (full) {
            out.open = OptionUnits(p, d, u.open);
            const std::int64_t a = OptionUnits(p, d, u.high), b = OptionUnits(p, d, u.low);
            out.high = std::max({a, b, out.open, out.close});
            out.low = std::min({a, b, out.open, out.close});
            Rng r(p.seed, p.hash, DaysFromCivil(d), kStreamDay);
            const double minLots = double(p.minLotsPerMinute) * p.dayMinutes;
            out.lots = std::llround(std::max(p.baseLots * std::exp(0.3 * r.Normal()), minLots));
            const double typical = double(out.open + out.high + out.low + out.close) / 4.0 / double(p.scale);
            out.amountCents = std::llround(double(out.lots) * double(p.lotSize) * p.multiplier * typical * 100.0);
            out.oi = OpenInterestOn(p, d);
            out.prevOi = chain.date ? OpenInterestOn(p, chain.date) : out.oi;
        }
        out.settle = out.close;
        chain.close = chain.settle = out.close;
        chain.anchor = double(out.close);
        chain.date = d;
    }

    // Walk of an option: its underlying walked beneath it, day by day. The underlying's days reach
    // it through one callback type, so the two walks do not instantiate each other without end.
    template <class F>
    Chain WalkOption(std::uint32_t i, Date until, Date fullFrom, F&& f) const {
        Chain c = StartChain(params[i]);
        DayRecord r;
        const std::function<void(const DayRecord&, const Bar*)> step = [&](const DayRecord& u, const Bar*) {
            OptionDay(i, c, u, u.date >= fullFrom, r);
            f(r, static_cast<const Bar*>(nullptr));
        };
        Walk(std::uint32_t(params[i].pricedFrom), until, fullFrom, step);
        return c;
    }

    // The minutes of option i on its day rec.date from its underlying's minutes that day (u: the
    // underlying's record; null when it has none, then the option draws its own): each minute's
    // prices the values at the underlying's, the day's volume shared out as the underlying's
    // falls, the amount at each minute's prices, the open interest moving evenly over the day.
    void PlanOptionMinutes(std::uint32_t i, const DayRecord& rec, const DayRecord* u, int n, std::vector<MinuteRow>& out) const {
        const Params& p = params[i];
        std::vector<MinuteRow> up;
        const std::uint32_t ui = std::uint32_t(p.pricedFrom);
        const DaySchedule us = ScheduleOf(universe.ProfileOf(universe.Merchs()[ui]), rec.date);
        if (u) PlanMinutes(params[ui], *u, us.Minutes(), up);
        if (n <= 0 || up.empty()) {
            PlanMinutes(p, rec, n, out);
            return;
        }
        out.assign(size_t(n), MinuteRow());
        const int un = int(up.size());
        // A source trading other hours (a future opening earlier and closing later) is read at the
        // option's own minute, so the option and its source stand at the same moment.
        std::vector<int> source(static_cast<size_t>(n));
        const DaySchedule os = un == n ? DaySchedule() : ScheduleOf(universe.ProfileOf(universe.Merchs()[i]), rec.date);
        for (int m = 0; m < n; ++m) {
            int k = un == n ? m : (os.Minutes() == n ? us.MinuteIndexAt(os.MinuteStart(m)) : -1);
            if (k < 0 || k >= un) k = int(std::int64_t(m) * un / n);
            source[size_t(m)] = k;
        }
        std::vector<double> lotWeight(static_cast<size_t>(n), 0.0);
        double weights = 0;
        for (int m = 0; m < n; ++m) {
            const MinuteRow& x = up[size_t(source[size_t(m)])];
            MinuteRow& row = out[size_t(m)];
            const std::int64_t o = OptionUnits(p, rec.date, x.open), c = OptionUnits(p, rec.date, x.close);
            const std::int64_t a = OptionUnits(p, rec.date, x.high), b = OptionUnits(p, rec.date, x.low);
            row.open = std::int32_t(std::clamp(o, rec.low, rec.high));
            row.close = std::int32_t(std::clamp(c, rec.low, rec.high));
            row.high = std::int32_t(std::clamp(std::max({a, b, o, c}), rec.low, rec.high));
            row.low = std::int32_t(std::clamp(std::min({a, b, o, c}), rec.low, rec.high));
            lotWeight[size_t(m)] = double(x.lots);
            weights += double(x.lots);
        }
        // The day's open, close and extremes stand where its record has them (they do already when
        // both trade the same minutes: the values rise or fall with the underlying).
        out.front().open = std::int32_t(rec.open);
        out.back().close = std::int32_t(rec.close);
        int hi = 0, lo = 0;
        for (int m = 0; m < n; ++m) {
            MinuteRow& row = out[size_t(m)];
            row.high = std::max({row.high, row.open, row.close});
            row.low = std::min({row.low, row.open, row.close});
            if (row.high > out[size_t(hi)].high) hi = m;
            if (row.low < out[size_t(lo)].low) lo = m;
        }
        out[size_t(hi)].high = std::int32_t(rec.high);
        out[size_t(lo)].low = std::int32_t(rec.low);
        if (weights <= 0) std::fill(lotWeight.begin(), lotWeight.end(), 1.0);
        const std::int64_t minLots = p.minLotsPerMinute;
        const std::int64_t rest = std::max<std::int64_t>(0, rec.lots - minLots * n);
        std::vector<std::int64_t> part(static_cast<size_t>(n));
        Partition(rest, lotWeight.data(), n, part.data());
        std::vector<double> w(static_cast<size_t>(n));
        for (int m = 0; m < n; ++m) {
            MinuteRow& row = out[size_t(m)];
            row.lots = std::int32_t(minLots + part[size_t(m)]);
            w[size_t(m)] = double(row.lots) * double(row.open + row.high + row.low + row.close) / 4.0;
        }
        Partition(rec.amountCents, w.data(), n, part.data());
        for (int m = 0; m < n; ++m) out[size_t(m)].amountCents = part[size_t(m)];
        if (rec.oi > 0)
            for (int m = 0; m < n; ++m) {
                const double f = double(m + 1) / n;
                out[size_t(m)].oi = std::int32_t(m == n - 1 ? rec.oi
                                                            : std::max<std::int64_t>(1, std::llround(double(rec.prevOi) + double(rec.oi - rec.prevOi) * f)));
            }
    }

    // The minutes of merchandise i on its day rec.date (not a block index's: those follow their members live).
    void PlanFor(std::uint32_t i, const DayRecord& rec, int n, std::vector<MinuteRow>& out) const {
        if (params[i].pricedFrom < 0) {
            PlanMinutes(params[i], rec, n, out);
            return;
        }
        DayRecord u;
        const bool has = DayRecordOf(std::uint32_t(params[i].pricedFrom), rec.date, u);
        PlanOptionMinutes(i, rec, has ? &u : nullptr, n, out);
    }

    // What an option rolling to day d needs of its underlying: its day before d (date and close)
    // and its full record of d. Shared by all the options on it (many options, few underlyings),
    // so one walk of the underlying serves them all; any thread.
    struct UnderlyingDays {
        Date until = 0;
        Date prevDate = 0;
        std::int64_t prevClose = 0;
        DayRecord day;
        bool hasDay = false;
    };
    mutable std::mutex underlyingMu;
    mutable std::map<std::uint32_t, std::shared_ptr<const UnderlyingDays>> underlyingDays;

    std::shared_ptr<const UnderlyingDays> UnderlyingDaysTo(std::uint32_t u, Date d) const {
        {
            std::lock_guard lock(underlyingMu);
            auto it = underlyingDays.find(u);
            if (it != underlyingDays.end() && it->second->until == d) return it->second;
        }
        auto x = std::make_shared<UnderlyingDays>();
        x->until = d;
        Walk(u, AddDays(d, 1), d, [&](const DayRecord& r, const Bar*) {
            if (r.date < d) {
                x->prevDate = r.date;
                x->prevClose = r.close;
            } else if (r.date == d) {
                x->day = r;
                x->hasDay = true;
            }
        });
        std::lock_guard lock(underlyingMu);
        underlyingDays[u] = x;
        return x;
    }

    void RollOptionTo(std::uint32_t i, const ProfileDay& pd) {
        Live& L = live[i];
        const Params& p = params[i];
        const Date d = pd.day;
        const auto under = UnderlyingDaysTo(std::uint32_t(p.pricedFrom), d);
        // The walk before d holds only the day before's close (an option's day depends on no other).
        Chain c = StartChain(p);
        if (under->prevDate) {
            DayRecord prev, r;
            prev.date = under->prevDate;
            prev.close = under->prevClose;
            OptionDay(i, c, prev, false, r);
        }
        L.chain = c;
        L.day = d;
        L.sched = pd.sched.get();
        if (under->hasDay) {
            OptionDay(i, c, under->day, true, L.rec);
            PlanOptionMinutes(i, L.rec, &under->day, L.sched->Minutes(), L.plan);
        } else {  // the underlying has no such day: the option walks on its own
            StepDay(p, events[i], c, d, true, L.rec);
            PlanMinutes(p, L.rec, L.sched->Minutes(), L.plan);
        }
    }

    // The full record of trading day d (generated or from user data); false when outside the history.
    bool DayRecordOf(std::uint32_t i, Date d, DayRecord& out) const {
        // Options and member-priced indices are walked from their sources up to the day.
        const bool option = params[i].pricedFrom >= 0;
        if (option || !params[i].members.empty()) {
            if (!TradingCalendar::Get(params[i].calendar).IsTradingDay(d) || d < FirstDay(params[i])) return false;
            bool found = false;
            auto take = [&](const DayRecord& r, const Bar*) {
                if (r.date == d) {
                    out = r;
                    found = true;
                }
            };
            if (option)
                WalkOption(i, AddDays(d, 1), d, take);
            else
                WalkIndex(i, AddDays(d, 1), d, take);
            return found;
        }
        Chain c = Walk(i, d, d, [](const DayRecord&, const Bar*) {});
        const auto& ub = userBars[i];
        auto it = std::lower_bound(ub.begin(), ub.end(), d, [](const Bar& b, Date x) { return b.date < x; });
        if (it != ub.end() && it->date == d) {
            out = UserRecord(params[i], *it, c.date ? c.close : 0);
            return true;
        }
        const Params& p = params[i];
        if (!ub.empty() && d <= ub.back().date) return false;  // a day the user's file leaves out
        if (d < FirstDay(p) && ub.empty()) return false;
        if (!TradingCalendar::Get(p.calendar).IsTradingDay(d)) return false;
        StepDay(p, events[i], c, d, true, out);
        return true;
    }

    // ----- live state -------------------------------------------------------------------------

    void UpdateProfileDays(UtcSeconds t) {
        const auto& profiles = universe.Profiles();
        profileDays.resize(profiles.size());
        for (size_t k = 0; k < profiles.size(); ++k) {
            ProfileDay& pd = profileDays[k];
            if (pd.day && t >= pd.open && t < pd.nextOpen) {
                pd.minutesBefore5 = pd.sched->MinutesBefore(t - 300);
                continue;
            }
            const SessionProfile& prof = profiles[k];
            Date d = CurrentTradingDay(prof, t);
            const Date first = TradingCalendar::Get(prof.calendar).OnOrAfter(config.historyStart);
            if (d && d < first) d = 0;
            pd.day = d;
            if (!d) {
                pd.sched.reset();
                pd.open = LLONG_MIN;
                const DaySchedule fs = ScheduleOf(prof, first);
                pd.nextOpen = fs.Open();
                continue;
            }
            pd.sched = std::make_unique<DaySchedule>(ScheduleOf(prof, d));
            pd.open = pd.sched->Open();
            pd.minutesBefore5 = pd.sched->MinutesBefore(t - 300);
            const Date nd = TradingCalendar::Get(prof.calendar).Next(d);
            pd.nextOpen = nd ? ScheduleOf(prof, nd).Open() : kNever;
        }
    }

    void RollTo(std::uint32_t i, const ProfileDay& pd) {
        Live& L = live[i];
        const Params& p = params[i];
        const Date d = pd.day;
        const auto& ub = userBars[i];
        const bool userAhead = !ub.empty() && L.day && ub.back().date >= L.day;
        Chain c;
        if (p.pricedFrom >= 0) {
            RollOptionTo(i, pd);
        } else if (!p.members.empty()) {
            RollIndexTo(i, pd);
        } else if (L.day && L.day < d && !userAhead) {
            // Continue the walk from the previous live day instead of starting over.
            c = L.chain;
            const auto& cal = TradingCalendar::Get(p.calendar);
            DayRecord r;
            for (Date x = L.day; x && x < d; x = cal.Next(x)) StepDay(p, events[i], c, x, false, r);
        } else if (keepSeries && blockMember[i]) {
            auto& out = series[i];
            out.clear();
            c = Walk(i, d, d, [&out](const DayRecord& r, const Bar*) {
                out.push_back({r.date, std::int32_t(r.prevClose), std::int32_t(r.close)});
            });
            seriesUntil[i] = d;
        } else {
            c = Walk(i, d, d, [](const DayRecord&, const Bar*) {});
        }
        if (p.members.empty() && p.pricedFrom < 0) {
            L.chain = c;
            StepDay(p, events[i], c, d, true, L.rec);
            L.day = d;
            L.sched = pd.sched.get();
            PlanMinutes(p, L.rec, L.sched->Minutes(), L.plan);
        }
        L.minute = -1;
        L.ticks.clear();
        L.next = 0;
        L.nextTime = L.sched->auctionMatch ? L.sched->auctionMatch : (L.sched->Minutes() ? L.sched->MinuteStart(0) : kNever);
        L.open = L.high = L.low = 0;
        L.last = L.rec.prevClose;
        L.lots = L.amountCents = L.innerLots = L.outerLots = 0;
        L.oi = L.rec.prevOi;
        L.tickCount = 0;
        L.lastTime = 0;
        L.lastLots = 0;
        L.lastSide = Side::Neutral;
        L.runHigh = L.runLow = 0;
        L.minuteHigh = L.minuteLow = 0;
    }

    static void Apply(Live& L, const TickRow& t) {
        if (L.tickCount == 0) L.open = L.high = L.low = t.price;
        if (!L.minuteHigh || t.price > L.minuteHigh) L.minuteHigh = t.price;
        if (!L.minuteLow || t.price < L.minuteLow) L.minuteLow = t.price;
        L.high = std::max(L.high, t.price);
        L.low = std::min(L.low, t.price);
        L.last = t.price;
        L.lots += t.lots;
        L.amountCents += t.amountCents;
        if (t.side == Side::Buy) L.outerLots += t.lots;
        else if (t.side == Side::Sell) L.innerLots += t.lots;
        if (t.oi) L.oi = t.oi;
        ++L.tickCount;
        L.lastTime = t.time;
        L.lastLots = t.lots;
        L.lastSide = t.side;
    }

    // A block index's first tick of a minute falls on the minute's first second, so its minute so
    // far is there as soon as its members trade in it.
    void StartsItsMinute(std::uint32_t i, UtcSeconds auctionTrade, UtcSeconds minuteStart, std::vector<TickRow>& ticks) const {
        if (!params[i].members.empty() && !auctionTrade && !ticks.empty()) ticks[0].time = minuteStart;
    }

    void LoadMinute(std::uint32_t i, int m, std::vector<TickRow>& out) const {
        const Live& L = live[i];
        const DaySchedule& s = *L.sched;
        const UtcSeconds first = m == 0 && s.auctionMatch ? s.auctionMatch : 0;
        const std::int64_t prevPrice = m == 0 ? L.rec.prevClose : L.plan[size_t(m - 1)].close;
        const std::int64_t prevOi = m == 0 ? L.rec.prevOi : L.plan[size_t(m - 1)].oi;
        MakeTicks(params[i], L.day, m, L.plan[size_t(m)], prevPrice, prevOi, s.MinuteStart(m), first, out);
        StartsItsMinute(i, first, s.MinuteStart(m), out);
    }

    bool Consume(std::uint32_t i, UtcSeconds t) {
        Live& L = live[i];
        const DaySchedule& s = *L.sched;
        const int minutes = s.Minutes();
        bool applied = false;
        for (;;) {
            if (L.minute >= 0 && L.next < L.ticks.size()) {
                const TickRow& tr = L.ticks[L.next];
                if (tr.time > t) {
                    L.nextTime = tr.time;
                    break;
                }
                Apply(L, tr);
                ++L.next;
                applied = true;
                continue;
            }
            const int m = L.minute + 1;
            if (m >= minutes) {
                L.nextTime = kNever;
                break;
            }
            const UtcSeconds earliest = m == 0 && s.auctionMatch ? s.auctionMatch : s.MinuteStart(m);
            if (earliest > t) {
                L.nextTime = earliest;
                break;
            }
            LoadMinute(i, m, L.ticks);
            L.minute = m;
            L.next = 0;
            L.minuteHigh = L.minuteLow = 0;
        }
        return applied;
    }

    // Brings merchandise i to the clock; true when it changed.
    bool AdvanceOne(std::uint32_t i, UtcSeconds t, std::uint64_t stamp) {
        const auto& merchs = universe.Merchs();
        Live& L = live[i];
        const ProfileDay& pd = profileDays[size_t(merchs[i].profile)];
        if (!pd.day) return false;
        bool changed = false;
        if (L.day != pd.day) {
            RollTo(i, pd);
            L.ref5Minutes = -1;
            FindVcmTrigger(i);
            changed = true;
        }
        if (L.ref5Minutes != pd.minutesBefore5) {
            const int before = std::min<int>(pd.minutesBefore5, int(L.plan.size()));
            L.ref5 = before > 0 ? L.plan[size_t(before - 1)].close : L.rec.prevClose;
            // No change of its own: the figure moves with the merchandise's next deal.
            L.ref5Minutes = pd.minutesBefore5;
        }
        if (t >= L.nextTime) changed |= Consume(i, t);
        // A block's index stands where its members stand.
        if (!params[i].members.empty()) changed |= FollowMembers(i, stamp, changed);
        // The auction figures come and go with the clock, not with a deal.
        if (merchs[i].cas || HasVcm(i)) {
            const std::uint8_t st = AuctionState(i, t);
            changed |= st != L.auction;
            L.auction = st;
        }
        if (params[i].indicative) {
            const int om = OpeningMinute(i, t);
            changed |= om != L.opening;
            L.opening = om;
        }
        if (changed) L.seq = stamp;
        return changed;
    }

    // Brings merchandise [begin, end) to the clock, the block indices left for later (they follow
    // their members); true when any of them changed.
    bool AdvanceRange(std::uint32_t begin, std::uint32_t end, UtcSeconds t, std::uint64_t stamp) {
        bool any = false;
        for (std::uint32_t i = begin; i < end; ++i)
            if (params[i].members.empty()) any |= AdvanceOne(i, t, stamp);
        return any;
    }

    // Brings the block indices blockIndices[begin, end) to the clock, once their members are there.
    bool AdvanceIndexRange(std::uint32_t begin, std::uint32_t end, UtcSeconds t, std::uint64_t stamp) {
        bool any = false;
        for (std::uint32_t k = begin; k < end; ++k) any |= AdvanceOne(blockIndices[k], t, stamp);
        return any;
    }

    void AdvanceTo(UtcSeconds t) {
        // Large moves (start, jumps, going back) walk histories and replay many ticks; every
        // merchandise is independent, so they are shared out to a few threads.
        const bool large = !clockSet || t < now || t - now > 120;
        if (clockSet && t < now) {
            for (Live& L : live) L.day = 0;  // the walk restarts for an earlier time
            for (ProfileDay& pd : profileDays) pd.day = 0;
        }
        now = t;
        clockSet = true;
        UpdateProfileDays(t);
        const std::uint64_t stamp = seq + 1;
        const std::uint32_t n = std::uint32_t(live.size());
        unsigned threads = 1;
        if (large && n >= 512) {
            threads = config.workerThreads > 0 ? unsigned(config.workerThreads)
                                               : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        }
        // Shares [0, count) out to the threads: the merchandise first, then the block indices.
        auto run = [&](std::uint32_t count, auto&& step) {
            if (threads <= 1 || count < 2) return step(0u, count);
            std::vector<std::thread> pool;
            std::vector<char> changed(threads, 0);
            const std::uint32_t chunk = (count + threads - 1) / threads;
            for (unsigned k = 0; k < threads; ++k) {
                const std::uint32_t b = std::min(count, k * chunk), e = std::min(count, b + chunk);
                pool.emplace_back([&, b, e, k] { changed[k] = step(b, e); });
            }
            for (auto& th : pool) th.join();
            bool any = false;
            for (char c : changed) any |= c != 0;
            return any;
        };
        keepSeries = large && !blockIndices.empty();
        if (keepSeries) {
            series.resize(live.size());
            seriesUntil.assign(live.size(), 0);
        }
        bool any = run(n, [&](std::uint32_t b, std::uint32_t e) { return AdvanceRange(b, e, t, stamp); });
        any |= run(std::uint32_t(blockIndices.size()),
                   [&](std::uint32_t b, std::uint32_t e) { return AdvanceIndexRange(b, e, t, stamp); });
        if (keepSeries) {
            keepSeries = false;
            std::vector<std::vector<SeriesDay>>().swap(series);
            std::vector<Date>().swap(seriesUntil);
        }
        if (any) seq = stamp;
    }

    // ----- reading ----------------------------------------------------------------------------

    double Px(std::uint32_t i, std::int64_t units) const { return ToPrice(units, params[i].scale); }

    void BuildQuote(std::uint32_t i, Quote& q) const {
        const MerchInfo& m = universe.Merchs()[i];
        const Params& p = params[i];
        const Live& L = live[i];
        q = Quote();
        q.key = m.Key();
        q.merchIndex = i;
        if (!L.day) return;
        q.tradingDay = L.day;
        q.phase = L.sched->PhaseAt(now);
        q.time = L.lastTime;
        q.sequence = L.seq;
        q.tickCount = L.tickCount;
        q.prevClose = Px(i, L.rec.prevClose);
        q.prevSettle = p.hasSettle ? Px(i, L.rec.prevSettle) : 0.0;
        q.limitUp = L.rec.limitUp ? Px(i, L.rec.limitUp) : 0.0;
        q.limitDown = L.rec.limitDown ? Px(i, L.rec.limitDown) : 0.0;
        q.last = Px(i, L.last);
        q.prevOpenInterest = L.rec.prevOi;
        q.openInterest = L.oi;
        if (params[i].indicative) IndicativeFigures(i, q);
        if (!L.tickCount) return;
        q.open = Px(i, L.open);
        q.high = Px(i, L.high);
        q.low = Px(i, L.low);
        q.volume = L.lots * p.lotSize;
        q.curVolume = L.lastLots * p.lotSize;
        q.amount = double(L.amountCents) / 100.0;
        q.innerVolume = L.innerLots * p.lotSize;
        q.outerVolume = L.outerLots * p.lotSize;
        const double avg = q.amount / (double(q.volume) * p.multiplier);
        q.average = avg;
        if (p.hasSettle)
            q.settle = Px(i, std::clamp(p.grid.Nearest(avg * double(p.scale)), L.low, L.high));
        std::int64_t bid[kLevels], ask[kLevels], bl[kLevels], al[kLevels];
        const bool orders = p.levels > 5;
        MakeBook(p, L.rec, L.day, L.tickCount - 1, L.last, L.lastSide, bid, ask, bl, al, orders ? q.bidOrders : nullptr,
                 orders ? q.askOrders : nullptr);
        // The levels past the book's stay 0, as Quote() left them.
        for (int k = 0; k < p.levels; ++k) {
            q.bid[k] = bid[k] ? Px(i, bid[k]) : 0.0;
            q.ask[k] = ask[k] ? Px(i, ask[k]) : 0.0;
            q.bidVolume[k] = bl[k] * p.lotSize;
            q.askVolume[k] = al[k] * p.lotSize;
        }
        if (m.cas || HasVcm(i)) AuctionFigures(i, q);
        q.riseSpeed = RiseSpeed(i);
    }

    // The last price against the close of the last trading minute that had ended five
    // minutes ago (the previous close before the first), in per cent.
    double RiseSpeed(std::uint32_t i) const {
        const Live& L = live[i];
        if (!L.tickCount || L.ref5 <= 0) return 0.0;
        return double(L.last - L.ref5) * 100.0 / double(L.ref5);
    }

    // Hong Kong shares are under the volatility control mechanism; a vcm= minute of the
    // universe fixes a daily window for one that the market keeps for demonstration.
    bool HasVcm(std::uint32_t i) const { return vcmShare[i] != 0; }

    // The first minute of the live day whose close lies 10 % or more away from the close five
    // trading minutes before; the window starts at the end of that minute.
    void FindVcmTrigger(std::uint32_t i) {
        Live& L = live[i];
        L.vcmTrigger = 0;
        L.vcmRef = 0;
        if (!HasVcm(i) || universe.Merchs()[i].vcmMinute >= 0 || !L.sched) return;
        const int k = VcmTriggerMinute(L.plan);
        if (k < 0) return;
        L.vcmTrigger = L.sched->MinuteStart(k) + 59;
        L.vcmRef = L.plan[size_t(k - 5)].close;
    }

    // The start of the merchandise's volatility-control window on its live day (0 none).
    UtcSeconds VcmStart(std::uint32_t i) const {
        const MerchInfo& m = universe.Merchs()[i];
        if (m.vcmMinute < 0) return live[i].vcmTrigger;
        return LocalToUtc(live[i].day, m.vcmMinute, universe.ProfileOf(m).tzMinutes);
    }

    // Bit 0: the closing auction figures stand at t; bit 1: t lies in the VCM window.
    std::uint8_t AuctionState(std::uint32_t i, UtcSeconds t) const {
        const MerchInfo& m = universe.Merchs()[i];
        const Live& L = live[i];
        if (!L.day || !L.tickCount || !L.sched) return 0;
        std::uint8_t st = 0;
        if (m.cas && !L.sched->sessions.empty() && t >= L.sched->Close()) st |= 1;
        const UtcSeconds vcm = HasVcm(i) ? VcmStart(i) : 0;
        if (vcm > 0 && t >= vcm && t <= vcm + 300) st |= 2;
        return st;
    }

    // 1 + the minute of the opening auction that t lies in, from its start until the match; 0 outside.
    int OpeningMinute(std::uint32_t i, UtcSeconds t) const {
        const Live& L = live[i];
        if (!L.day || !L.sched || !L.sched->auctionBegin) return 0;
        if (t < L.sched->auctionBegin || t >= L.sched->auctionMatch) return 0;
        return 1 + int((t - L.sched->auctionBegin) / 60);
    }

    // The opening auction's indicative price and volume: drawn per minute, the price wanders
    // less as the match nears and ends close to the day's open; the volume builds up.
    void IndicativeFigures(std::uint32_t i, Quote& q) const {
        const int k = OpeningMinute(i, now);
        if (!k) return;
        const Params& p = params[i];
        const Live& L = live[i];
        const int minutes = std::max(1, int((L.sched->auctionMatch - L.sched->auctionBegin) / 60));
        Rng r(p.seed, p.hash, std::int64_t(DaysFromCivil(L.day)) * 64 + k, kStreamIndicative);
        const double left = double(std::max(0, minutes - k)) / double(minutes);
        const double x = double(L.rec.open) * (1.0 + p.sigma * 0.4 * (0.1 + left) * r.Bell());
        std::int64_t price = std::max(p.grid.Min(), p.grid.Nearest(x));
        if (L.rec.limitUp) price = std::min(price, L.rec.limitUp);
        if (L.rec.limitDown) price = std::max(price, L.rec.limitDown);
        q.indicativePrice = Px(i, price);
        const double lots = p.baseLots * 0.001 * double(k) * (0.6 + 0.8 * r.Uniform());
        q.indicativeVolume = std::max<std::int64_t>(1, std::llround(lots)) * p.lotSize;
    }

    // The closing auction and volatility-control figures of a Hong Kong merchandise that has them.
    void AuctionFigures(std::uint32_t i, Quote& q) const {
        const Params& p = params[i];
        const Live& L = live[i];
        const DaySchedule& s = *L.sched;
        auto band = [&](std::int64_t ref, double ratio, double& lower, double& upper) {
            lower = Px(i, std::max(p.grid.Min(), p.grid.Up(double(ref) * (1.0 - ratio))));
            upper = Px(i, p.grid.Down(double(ref) * (1.0 + ratio)));
        };
        const std::uint8_t state = AuctionState(i, now);
        if (state & 1) {
            // The auction matches at the last price; its imbalance is drawn once per day.
            q.casRef = Px(i, L.last);
            band(L.last, 0.05, q.casLower, q.casUpper);
            Rng r(p.seed, p.hash, DaysFromCivil(L.day), kStreamAuction);
            const int side = r.Below(5);
            const std::int64_t lots = side == 0 ? 0 : 1 + std::int64_t(r.Uniform() * p.baseLots * 0.01);
            q.imbalanceDirection = side == 0 ? 'N' : (side % 2 ? 'B' : 'S');
            q.imbalanceQty = lots * p.lotSize;
        }
        if (state & 2) {
            // Reference: the price five minutes before the window, the close of the last
            // trading minute that had ended by then (the previous close before the first).
            const UtcSeconds start = VcmStart(i);
            const int before = std::min<int>(s.MinutesBefore(start - 300), int(L.plan.size()));
            std::int64_t ref = before > 0 ? L.plan[size_t(before - 1)].close : L.rec.prevClose;
            if (universe.Merchs()[i].vcmMinute < 0) ref = L.vcmRef;
            q.vcmStart = start;
            q.vcmEnd = start + 300;
            q.vcmRef = Px(i, ref);
            band(ref, 0.10, q.vcmLower, q.vcmUpper);
        }
    }

    Bar MakeDayBar(std::uint32_t i, const DayRecord& r) const {
        const Params& p = params[i];
        Bar b;
        b.date = r.date;
        b.time = LocalToUtc(r.date, 0);
        b.open = Px(i, r.open);
        b.high = Px(i, r.high);
        b.low = Px(i, r.low);
        b.close = Px(i, r.close);
        b.volume = r.lots * p.lotSize;
        b.amount = double(r.amountCents) / 100.0;
        b.openInterest = r.oi;
        b.settle = p.hasSettle ? Px(i, r.settle) : 0.0;
        return b;
    }

    bool TodayBar(std::uint32_t i, Bar& b) const {
        const Live& L = live[i];
        if (!L.day || !L.tickCount) return false;
        const Params& p = params[i];
        b = Bar();
        b.date = L.day;
        b.time = LocalToUtc(L.day, 0);
        b.open = Px(i, L.open);
        b.high = Px(i, L.high);
        b.low = Px(i, L.low);
        b.close = Px(i, L.last);
        b.volume = L.lots * p.lotSize;
        b.amount = double(L.amountCents) / 100.0;
        b.openInterest = p.baseOi ? L.oi : 0;
        if (p.hasSettle) {
            const double avg = b.amount / (double(b.volume) * p.multiplier);
            b.settle = Px(i, std::clamp(p.grid.Nearest(avg * double(p.scale)), L.low, L.high));
        }
        return true;
    }

    Bar MinuteBar(std::uint32_t i, Date day, const DaySchedule& s, int m, const MinuteRow& r) const {
        const Params& p = params[i];
        Bar b;
        b.date = day;
        b.time = s.MinuteStart(m);
        b.open = Px(i, r.open);
        b.high = Px(i, r.high);
        b.low = Px(i, r.low);
        b.close = Px(i, r.close);
        b.volume = std::int64_t(r.lots) * p.lotSize;
        b.amount = double(r.amountCents) / 100.0;
        b.openInterest = r.oi;
        return b;
    }

    Tick MakeTick(std::uint32_t i, const DayRecord& rec, Date day, std::uint32_t index, const TickRow& t) const {
        const Params& p = params[i];
        Tick k;
        k.time = t.time;
        k.index = index;
        k.price = Px(i, t.price);
        k.volume = t.lots * p.lotSize;
        k.amount = double(t.amountCents) / 100.0;
        k.openInterest = t.oi;
        k.side = t.side;
        std::int64_t bid[kLevels], ask[kLevels], bl[kLevels], al[kLevels];
        MakeBook(p, rec, day, index, t.price, t.side, bid, ask, bl, al);
        k.bid1 = bid[0] ? Px(i, bid[0]) : 0.0;
        k.ask1 = ask[0] ? Px(i, ask[0]) : 0.0;
        k.dealType = DealTypeOf(p, day, index, t.side);
        k.deals = DealsOf(p, day, index, t.lots, t.amountCents);
        return k;
    }

    // Is `day` one of the kept minute days (today and minuteHistoryDays trading days before)?
    bool KeepsMinutes(std::uint32_t i, Date day) const {
        const Live& L = live[i];
        if (!L.day || day > L.day) return false;
        const auto& cal = TradingCalendar::Get(params[i].calendar);
        const int a = cal.IndexOf(day), b = cal.IndexOf(L.day);
        return a >= 0 && b >= 0 && b - a <= std::max(0, config.minuteHistoryDays) &&
               day >= FirstDay(params[i]);
    }

    int Index(const MerchKey& k) const { return universe.Find(k); }
};

// ---------------------------------------------------------------------------------------------

Engine::Engine(EngineConfig config) : d_(std::make_unique<Impl>()) {
    d_->config = std::move(config);
    if (!d_->config.dataDir.empty()) {
        std::string err;
        if (!Universe::LoadFolder(d_->config.dataDir, d_->universe, &err)) {
            d_->loadError = err;
            d_->universe = Universe::Embedded();
        }
    } else {
        d_->universe = Universe::Embedded();
    }
    if (d_->config.syntheticTotal) d_->universe.AddSynthetic(d_->config.syntheticTotal);
    const auto& merchs = d_->universe.Merchs();
    d_->params.reserve(merchs.size());
    d_->events.reserve(merchs.size());
    for (const auto& m : merchs) {
        d_->params.push_back(MakeParams(d_->universe, m, d_->config.seed));
        d_->params.back().rate = d_->config.riskFreeRate;
        d_->events.push_back(ScheduleEvents(d_->params.back(), d_->params.back().calendar));
        if (!d_->params.back().members.empty()) d_->blockIndices.push_back(std::uint32_t(d_->params.size() - 1));
    }
    d_->vcmShare.assign(merchs.size(), 0);
    for (std::uint32_t i = 0; i < merchs.size(); ++i)
        d_->vcmShare[i] = merchs[i].vcmMinute >= 0 ||
                          (merchs[i].kind == Kind::Stock && d_->universe.MarketOf(merchs[i]).reportType == 4);
    d_->blockMember.assign(merchs.size(), 0);
    for (std::uint32_t i : d_->blockIndices)
        for (std::uint32_t j : d_->params[i].members) d_->blockMember[j] = 1;
    d_->userBars.resize(merchs.size());
    if (!d_->config.userDataDir.empty()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(d_->config.userDataDir, ec)) {
            MerchKey key;
            if (!entry.is_regular_file() || !ParseDayBarFileName(entry.path().filename().string(), key)) continue;
            const int idx = d_->universe.Find(key);
            // A block index comes from its members, an option priced from its underlying from that.
            if (idx < 0 || !d_->params[size_t(idx)].members.empty() || d_->params[size_t(idx)].pricedFrom >= 0) continue;
            std::vector<Bar> bars;
            std::string err;
            if (ReadDayBarCsv(entry.path().string(), bars, &err)) d_->userBars[size_t(idx)] = std::move(bars);
            else if (d_->loadError.empty()) d_->loadError = err;
        }
        if (ec && d_->loadError.empty()) d_->loadError = "cannot list " + d_->config.userDataDir;
    }
    d_->live.resize(merchs.size());
    if (d_->config.startTime) d_->AdvanceTo(d_->config.startTime);
}

Engine::~Engine() = default;

const EngineConfig& Engine::Config() const { return d_->config; }
const Universe& Engine::GetUniverse() const { return d_->universe; }
const std::string& Engine::LoadError() const { return d_->loadError; }

void Engine::SetTime(UtcSeconds t) {
    std::unique_lock lock(d_->mu);
    d_->AdvanceTo(t);
}

void Engine::Advance(std::int64_t seconds) {
    std::unique_lock lock(d_->mu);
    d_->AdvanceTo(d_->now + seconds);
}

UtcSeconds Engine::Now() const {
    std::shared_lock lock(d_->mu);
    return d_->now;
}

std::uint64_t Engine::Sequence() const {
    std::shared_lock lock(d_->mu);
    return d_->seq;
}

Date Engine::TradingDay(const MerchKey& k) const {
    std::shared_lock lock(d_->mu);
    const int i = d_->Index(k);
    return i < 0 ? 0 : d_->live[size_t(i)].day;
}

Phase Engine::PhaseOf(const MerchKey& k) const {
    std::shared_lock lock(d_->mu);
    const int i = d_->Index(k);
    if (i < 0 || !d_->live[size_t(i)].day) return Phase::BeforeOpen;
    return d_->live[size_t(i)].sched->PhaseAt(d_->now);
}

DaySchedule Engine::Schedule(const MerchKey& k, Date day) const {
    const int i = d_->Index(k);
    if (i < 0) return DaySchedule();
    return ScheduleOf(d_->universe.ProfileOf(d_->universe.Merchs()[size_t(i)]), day);
}

bool Engine::GetQuote(const MerchKey& k, Quote& out) const {
    const int i = d_->Index(k);
    if (i < 0) return false;
    std::shared_lock lock(d_->mu);
    d_->BuildQuote(std::uint32_t(i), out);
    return true;
}

bool Engine::GetQuote(std::uint32_t i, Quote& out) const {
    if (i >= d_->live.size()) return false;
    std::shared_lock lock(d_->mu);
    d_->BuildQuote(i, out);
    return true;
}

std::vector<Quote> Engine::GetQuotes(const std::vector<MerchKey>& keys) const {
    std::vector<Quote> out;
    out.reserve(keys.size());
    std::shared_lock lock(d_->mu);
    for (const auto& k : keys) {
        const int i = d_->Index(k);
        if (i < 0) continue;
        out.emplace_back();
        d_->BuildQuote(std::uint32_t(i), out.back());
    }
    return out;
}

ChangeSet Engine::ChangedSince(std::uint64_t sequence) const {
    ChangeSet cs;
    std::shared_lock lock(d_->mu);
    cs.sequence = d_->seq;
    for (std::uint32_t i = 0; i < d_->live.size(); ++i)
        if (d_->live[i].seq > sequence) cs.merchIndices.push_back(i);
    return cs;
}

std::vector<Quote> Engine::ChangedQuotesSince(std::uint64_t sequence, std::uint64_t* current) const {
    std::vector<Quote> out;
    std::shared_lock lock(d_->mu);
    if (current) *current = d_->seq;
    size_t n = 0;
    for (const Live& L : d_->live) n += L.seq > sequence;
    out.reserve(n);
    for (std::uint32_t i = 0; i < d_->live.size(); ++i) {
        if (d_->live[i].seq <= sequence) continue;
        out.emplace_back();
        d_->BuildQuote(i, out.back());
    }
    return out;
}

double VolumeRatioOf(const Quote& q, const MerchInfo& m, const DaySchedule& s, UtcSeconds now) {
    if (q.tickCount == 0 || m.baseVolume <= 0 || !q.tradingDay) return 0.0;
    const int dayMinutes = std::max(1, s.Minutes());
    const int minutes = std::clamp(s.MinutesBefore(now) + 1, 1, dayMinutes);
    return (double(q.volume) / minutes) / (double(m.baseVolume) / dayMinutes);
}

double BidRatioOf(const Quote& q) {
    double b = 0, a = 0;
    for (int k = 0; k < 5 && k < kLevels; ++k) {
        b += double(q.bidVolume[k]);
        a += double(q.askVolume[k]);
    }
    return b + a > 0 ? (b - a) * 100.0 / (b + a) : 0.0;
}

RankResult Engine::Rank(const RankQuery& q) const {
    RankResult res;
    const Universe& u = d_->universe;
    std::vector<std::uint32_t> cand;
    if (!q.keys.empty()) {
        for (const auto& k : q.keys) {
            const int i = u.Find(k);
            if (i >= 0) cand.push_back(std::uint32_t(i));
        }
    } else {
        const Block* block = q.blockId >= 0 ? u.FindBlock(q.blockId) : nullptr;
        if (q.blockId >= 0 && !block) return res;
        const std::vector<std::uint32_t>* pool = block ? &block->members : nullptr;
        const size_t n = pool ? pool->size() : u.Merchs().size();
        for (size_t j = 0; j < n; ++j) {
            const std::uint32_t i = pool ? (*pool)[j] : std::uint32_t(j);
            if (!q.markets.empty() &&
                std::find(q.markets.begin(), q.markets.end(), u.Merchs()[i].market) == q.markets.end())
                continue;
            cand.push_back(i);
        }
    }
    std::vector<Quote> quotes(cand.size());
    std::vector<double> values(cand.size(), 0.0);
    const bool warrant = q.field == SortField::WarrantPremium || q.field == SortField::WarrantGearing;
    std::vector<double> underLast(warrant ? cand.size() : 0, 0.0);
    {
        std::shared_lock lock(d_->mu);
        for (size_t j = 0; j < cand.size(); ++j) {
            d_->BuildQuote(cand[j], quotes[j]);
            if (q.field == SortField::VolumeRatio) {
                const DaySchedule* s = d_->live[cand[j]].sched;
                values[j] = s ? VolumeRatioOf(quotes[j], u.Merchs()[cand[j]], *s, d_->now) : 0.0;
            }
            if (!warrant) continue;
            const int under = u.Merchs()[cand[j]].underlyingIndex;
            if (under >= 0) {
                Quote uq;
                d_->BuildQuote(std::uint32_t(under), uq);
                underLast[j] = uq.last;
            }
        }
    }
    for (size_t j = 0; j < cand.size(); ++j) {
        const Quote& x = quotes[j];
        const MerchInfo& m = u.Merchs()[cand[j]];
        double v = 0;
        switch (q.field) {
        case SortField::Code: v = 0; break;
        case SortField::Last: v = x.last; break;
        case SortField::Change: v = x.Change(); break;
        case SortField::ChangePercent: v = x.ChangePercent(); break;
        case SortField::Volume: v = double(x.volume); break;
        case SortField::Amount: v = x.amount; break;
        case SortField::Turnover: v = m.floatShares > 0 ? double(x.volume) * 100.0 / double(m.floatShares) : 0.0; break;
        case SortField::Amplitude: v = x.tickCount && x.prevClose > 0 ? (x.high - x.low) * 100.0 / x.prevClose : 0.0; break;
        case SortField::Open: v = x.open; break;
        case SortField::High: v = x.high; break;
        case SortField::Low: v = x.low; break;
        case SortField::PrevClose: v = x.prevClose; break;
        case SortField::OpenInterest: v = double(x.openInterest); break;
        case SortField::MarketValue: v = x.last * double(m.totalShares); break;
        case SortField::CurVolume: v = double(x.curVolume); break;
        case SortField::Average: v = x.average; break;
        case SortField::WarrantPremium:
        case SortField::WarrantGearing: {
            double premium = 0, gearing = 0;
            WarrantFigures(m, x.last, underLast[j], premium, gearing);
            v = q.field == SortField::WarrantPremium ? premium : gearing;
            break;
        }
        case SortField::RiseSpeed: v = x.riseSpeed; break;
        case SortField::VolumeRatio: v = values[j]; break;
        case SortField::BidRatio: v = BidRatioOf(x); break;
        }
        values[j] = v;
    }
    std::vector<size_t> order(cand.size());
    std::iota(order.begin(), order.end(), size_t(0));
    auto codeLess = [&](size_t a, size_t b) {
        const Quote& x = quotes[a];
        const Quote& y = quotes[b];
        return x.key.code != y.key.code ? x.key.code < y.key.code : x.key.market < y.key.market;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (q.field == SortField::Code) return q.descending ? codeLess(b, a) : codeLess(a, b);
        if (values[a] != values[b]) return q.descending ? values[a] > values[b] : values[a] < values[b];
        return codeLess(a, b);  // ties in code order, whatever the direction
    });
    res.total = order.size();
    for (size_t j = q.offset; j < order.size() && res.quotes.size() < q.count; ++j) {
        res.quotes.push_back(quotes[order[j]]);
        res.values.push_back(values[order[j]]);
    }
    return res;
}

std::int64_t Engine::Outstanding(std::uint32_t i) const {
    if (i >= d_->live.size()) return 0;
    const MerchInfo& m = d_->universe.Merchs()[i];
    if ((m.kind != Kind::Warrant && m.kind != Kind::Cbbc) || m.issued <= 0) return 0;
    std::shared_lock lock(d_->mu);
    const Live& L = d_->live[i];
    if (!L.day) return 0;
    const Params& p = d_->params[i];
    // A share of the issue fixed per contract, moving a little from day to day.
    const double base = 0.05 + 0.6 * double((m.hash >> 24) % 1000) / 1000.0;
    Rng r(p.seed, p.hash, DaysFromCivil(L.day), kStreamOutstanding);
    const double share = std::min(1.0, base * (0.85 + 0.3 * r.Uniform()));
    const std::int64_t lots = std::max<std::int64_t>(1, std::llround(double(m.issued) * share / double(p.lotSize)));
    return std::min(m.issued, lots * p.lotSize);
}

std::vector<Bar> Engine::DayBars(const MerchKey& k, Date from, Date to) const {
    std::vector<Bar> out;
    const int idx = d_->Index(k);
    if (idx < 0 || from > to) return out;
    const std::uint32_t i = std::uint32_t(idx);
    std::shared_lock lock(d_->mu);
    const Date today = d_->live[i].day;
    if (!today) return out;
    const Date until = std::min<Date>(today, to == INT_MAX ? to : AddDays(to, 1));
    d_->Walk(i, until, from, [&](const DayRecord& r, const Bar* user) {
        if (r.date < from || r.date > to) return;
        out.push_back(user ? *user : d_->MakeDayBar(i, r));
    });
    Bar b;
    if (today >= from && today <= to && d_->TodayBar(i, b)) out.push_back(b);
    return out;
}

bool Engine::TodayBar(const MerchKey& k, Bar& b) const {
    const int idx = d_->Index(k);
    if (idx < 0) return false;
    std::shared_lock lock(d_->mu);
    return d_->TodayBar(std::uint32_t(idx), b);
}

std::vector<Bar> Engine::LastDayBars(const MerchKey& k, size_t count) const {
    std::vector<Bar> all = DayBars(k, 0, INT_MAX);
    if (all.size() > count) all.erase(all.begin(), all.end() - std::ptrdiff_t(count));
    return all;
}

std::vector<ExRight> Engine::ExRights(const MerchKey& k) const {
    std::vector<ExRight> out;
    const int idx = d_->Index(k);
    if (idx < 0) return out;
    const std::uint32_t i = std::uint32_t(idx);
    std::shared_lock lock(d_->mu);
    const Live& L = d_->live[i];
    if (!L.day) return out;
    d_->Walk(i, L.day, INT_MAX, [&](const DayRecord& r, const Bar* user) {
        if (!user && r.hasEvent) out.push_back(r.event);
    });
    if (L.rec.hasEvent) out.push_back(L.rec.event);
    return out;
}

std::vector<Bar> Engine::MinuteBars(const MerchKey& k, Date day) const {
    std::vector<Bar> out;
    const int idx = d_->Index(k);
    if (idx < 0) return out;
    const std::uint32_t i = std::uint32_t(idx);
    std::shared_lock lock(d_->mu);
    const Live& L = d_->live[i];
    if (!L.day) return out;
    if (day == 0) day = L.day;
    if (!d_->KeepsMinutes(i, day)) return out;
    if (day == L.day) {
        const DaySchedule& s = *L.sched;
        for (int m = 0; m < L.minute; ++m) {
            if (L.plan[size_t(m)].lots > 0) out.push_back(d_->MinuteBar(i, day, s, m, L.plan[size_t(m)]));
        }
        if (L.minute >= 0 && L.next > 0) {
            MinuteRow r;
            r.open = std::int32_t(L.ticks[0].price);
            r.high = r.low = r.open;
            for (size_t j = 0; j < L.next; ++j) {
                const TickRow& t = L.ticks[j];
                r.high = std::max<std::int32_t>(r.high, std::int32_t(t.price));
                r.low = std::min<std::int32_t>(r.low, std::int32_t(t.price));
                r.close = std::int32_t(t.price);
                r.lots += std::int32_t(t.lots);
                r.amountCents += t.amountCents;
                r.oi = std::int32_t(t.oi);
            }
            if (!d_->params[i].members.empty() && L.runHigh) {  // a block index's minute so far: where it stood
                r.close = std::int32_t(L.last);
                r.high = std::int32_t(L.runHigh);
                r.low = std::int32_t(L.runLow);
                r.open = std::clamp(r.open, r.low, r.high);
            }
            out.push_back(d_->MinuteBar(i, day, s, L.minute, r));
        }
        return out;
    }
    DayRecord rec;
    if (!d_->DayRecordOf(i, day, rec)) return out;
    const DaySchedule s = ScheduleOf(d_->universe.ProfileOf(d_->universe.Merchs()[i]), day);
    std::vector<MinuteRow> plan;
    d_->PlanFor(i, rec, s.Minutes(), plan);
    for (int m = 0; m < int(plan.size()); ++m)
        if (plan[size_t(m)].lots > 0) out.push_back(d_->MinuteBar(i, day, s, m, plan[size_t(m)]));
    return out;
}

std::vector<Date> Engine::MinuteDays(const MerchKey& k) const {
    std::vector<Date> out;
    const int idx = d_->Index(k);
    if (idx < 0) return out;
    std::shared_lock lock(d_->mu);
    const Live& L = d_->live[size_t(idx)];
    if (!L.day) return out;
    const auto& cal = TradingCalendar::Get(d_->params[size_t(idx)].calendar);
    Date d = L.day;
    for (int n = 0; n <= std::max(0, d_->config.minuteHistoryDays) && d && d_->KeepsMinutes(std::uint32_t(idx), d); ++n) {
        out.push_back(d);
        d = cal.Prev(d);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

TickPage Engine::Ticks(const MerchKey& k, size_t offset, size_t count, Date day) const {
    TickPage page;
    page.offset = offset;
    const int idx = d_->Index(k);
    if (idx < 0) return page;
    const std::uint32_t i = std::uint32_t(idx);
    std::shared_lock lock(d_->mu);
    const Live& L = d_->live[i];
    if (!L.day) return page;
    if (day == 0) day = L.day;
    if (!d_->KeepsMinutes(i, day)) return page;

    const bool today = day == L.day;
    DayRecord recStore;
    std::vector<MinuteRow> planStore;
    DaySchedule schedStore;
    const DayRecord* rec = &L.rec;
    const std::vector<MinuteRow>* plan = &L.plan;
    const DaySchedule* s = L.sched;
    size_t total = L.tickCount;
    int lastMinute = L.minute;
    if (!today) {
        if (!d_->DayRecordOf(i, day, recStore)) return page;
        schedStore = ScheduleOf(d_->universe.ProfileOf(d_->universe.Merchs()[i]), day);
        d_->PlanFor(i, recStore, schedStore.Minutes(), planStore);
        rec = &recStore;
        plan = &planStore;
        s = &schedStore;
        total = 0;
        for (const auto& r : planStore) total += size_t(NumTicks(r));
        lastMinute = int(planStore.size()) - 1;
    }
    page.total = total;
    if (offset >= total || count == 0) return page;
    const size_t end = std::min(total, offset + count);
    size_t index = 0;
    std::vector<TickRow> rows;
    for (int m = 0; m <= lastMinute && index < end; ++m) {
        const MinuteRow& r = (*plan)[size_t(m)];
        const size_t n = size_t(NumTicks(r));
        if (index + n <= offset) {
            index += n;
            continue;
        }
        const UtcSeconds first = m == 0 && s->auctionMatch ? s->auctionMatch : 0;
        const std::int64_t prevPrice = m == 0 ? rec->prevClose : (*plan)[size_t(m - 1)].close;
        const std::int64_t prevOi = m == 0 ? rec->prevOi : (*plan)[size_t(m - 1)].oi;
        MakeTicks(d_->params[i], day, m, r, prevPrice, prevOi, s->MinuteStart(m), first, rows);
        d_->StartsItsMinute(i, first, s->MinuteStart(m), rows);
        for (size_t j = 0; j < rows.size() && index < end; ++j, ++index) {
            if (index < offset) continue;
            page.ticks.push_back(d_->MakeTick(i, *rec, day, std::uint32_t(index), rows[j]));
        }
    }
    return page;
}

bool Engine::HasUserData(const MerchKey& k) const {
    const int i = d_->Index(k);
    return i >= 0 && !d_->userBars[size_t(i)].empty();
}

namespace {

double DerivNormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

}  // namespace

bool DerivativeFiguresAt(const Engine& engine, std::uint32_t i, DerivativeFigures& out) {
    out = DerivativeFigures();
    const auto& merchs = engine.GetUniverse().Merchs();
    if (i >= merchs.size()) return false;
    const MerchInfo& m = merchs[i];
    if (m.kind != Kind::Warrant && m.kind != Kind::Cbbc) return false;
    Quote q;
    if (!engine.GetQuote(i, q) || !q.tradingDay) return false;
    out.outstanding = engine.Outstanding(i);
    if (m.issued > 0) out.outstandingRatio = double(out.outstanding) * 100.0 / double(m.issued);
    if (m.kind == Kind::Cbbc && m.callLevel > 0) {
        out.callLevel = m.callLevel;
        out.hasCallLevel = true;
    }
    const bool call = m.optionType == 'C', put = m.optionType == 'P';
    const MerchInfo* under = m.underlyingIndex >= 0 ? &merchs[size_t(m.underlyingIndex)] : nullptr;
    Quote uq;
    const bool underPrice = under && engine.GetQuote(std::uint32_t(m.underlyingIndex), uq) && uq.last > 0;
    if (underPrice && q.last > 0)
        out.hasPriceFigures = WarrantFigures(m, q.last, uq.last, out.premium, out.gearing);
    if (under && under->volatility > 0) {
        // The underlying's walk volatility a year, scaled by a factor fixed per warrant (0.85 to 1.25).
        const double factor = 0.85 + 0.4 * double((m.hash >> 16) % 1000) / 1000.0;
        out.impliedVolatility = under->volatility * std::sqrt(250.0) * 100.0 * factor;
        out.hasVolatility = true;
    }
    if (m.kind == Kind::Cbbc && (call || put)) {
        out.delta = call ? 1.0 : -1.0;
        out.hasDelta = true;
    } else if (m.kind == Kind::Warrant && (call || put) && underPrice && m.strike > 0 && out.hasVolatility &&
               m.expiry > 0) {
        const double years = double(DaysFromCivil(m.expiry) - DaysFromCivil(q.tradingDay)) / 365.0;
        const double sigma = out.impliedVolatility / 100.0;
        double nd1;
        if (years <= 0) {
            nd1 = uq.last > m.strike ? 1.0 : (uq.last < m.strike ? 0.0 : 0.5);
        } else {
            const double d1 = (std::log(uq.last / m.strike) + 0.5 * sigma * sigma * years) / (sigma * std::sqrt(years));
            nd1 = DerivNormalCdf(d1);
        }
        out.delta = call ? nd1 : nd1 - 1.0;
        out.hasDelta = true;
    }
    if (out.hasPriceFigures && out.hasDelta) {
        out.effectiveGearing = out.gearing * out.delta;
        out.hasEffectiveGearing = true;
    }
    return true;
}

int VcmTriggerMinute(const std::vector<double>& closes) {
    for (size_t m = 5; m < closes.size(); ++m) {
        const double ref = closes[m - 5];
        if (ref > 0 && std::fabs(closes[m] - ref) >= 0.10 * ref - 1e-9) return int(m);
    }
    return -1;
}

}  // namespace marketsim
