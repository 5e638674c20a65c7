#include <marketsim/engine.h>

#include <marketsim/daybar_csv.h>

#include "gen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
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
    // The rise speed's reference: the close of the last minute ended five minutes before the
    // clock (the previous close before the first), for ref5Minutes such minutes.
    int ref5Minutes = -1;
    std::int64_t ref5 = 0;
    int opening = 0;           // OpeningMinute at the clock
};

// Current trading day of one session profile, shared by every merchandise that uses it.
struct ProfileDay {
    Date day = 0;
    UtcSeconds open = 0, nextOpen = 0;  // this day's open and the next day's open
    std::unique_ptr<DaySchedule> sched;
    int minutesBefore5 = 0;  // sched's trading minutes ended five minutes before the clock
};

int NumTicks(const MinuteRow& r) { return r.lots <= 0 ? 0 : int(std::min<std::int64_t>(kMaxTicksPerMinute, r.lots)); }

}  // namespace

struct Engine::Impl {
    EngineConfig config;
    Universe universe;
    std::string loadError;
    std::vector<Params> params;
    std::vector<std::vector<Event>> events;
    std::vector<std::vector<Bar>> userBars;  // per merchandise, sorted; empty when none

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

    // The full record of trading day d (generated or from user data); false when outside the history.
    bool DayRecordOf(std::uint32_t i, Date d, DayRecord& out) const {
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
        if (L.day && L.day < d && !userAhead) {
            // Continue the walk from the previous live day instead of starting over.
            c = L.chain;
            const auto& cal = TradingCalendar::Get(p.calendar);
            DayRecord r;
            for (Date x = L.day; x && x < d; x = cal.Next(x)) StepDay(p, events[i], c, x, false, r);
        } else {
            c = Walk(i, d, d, [](const DayRecord&, const Bar*) {});
        }
        L.chain = c;
        StepDay(p, events[i], c, d, true, L.rec);
        L.day = d;
        L.sched = pd.sched.get();
        PlanMinutes(p, L.rec, L.sched->Minutes(), L.plan);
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
    }

    static void Apply(Live& L, const TickRow& t) {
        if (L.tickCount == 0) L.open = L.high = L.low = t.price;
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

    void LoadMinute(std::uint32_t i, int m, std::vector<TickRow>& out) const {
        const Live& L = live[i];
        const DaySchedule& s = *L.sched;
        const UtcSeconds first = m == 0 && s.auctionMatch ? s.auctionMatch : 0;
        const std::int64_t prevPrice = m == 0 ? L.rec.prevClose : L.plan[size_t(m - 1)].close;
        const std::int64_t prevOi = m == 0 ? L.rec.prevOi : L.plan[size_t(m - 1)].oi;
        MakeTicks(params[i], L.day, m, L.plan[size_t(m)], prevPrice, prevOi, s.MinuteStart(m), first, out);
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
        }
        return applied;
    }

    // Brings merchandise [begin, end) to the clock; true when any of them changed.
    bool AdvanceRange(std::uint32_t begin, std::uint32_t end, UtcSeconds t, std::uint64_t stamp) {
        const auto& merchs = universe.Merchs();
        bool any = false;
        for (std::uint32_t i = begin; i < end; ++i) {
            Live& L = live[i];
            const ProfileDay& pd = profileDays[size_t(merchs[i].profile)];
            if (!pd.day) continue;
            bool changed = false;
            if (L.day != pd.day) {
                RollTo(i, pd);
                L.ref5Minutes = -1;
                changed = true;
            }
            if (L.ref5Minutes != pd.minutesBefore5) {
                const int before = std::min<int>(pd.minutesBefore5, int(L.plan.size()));
                L.ref5 = before > 0 ? L.plan[size_t(before - 1)].close : L.rec.prevClose;
                // No change of its own: the figure moves with the merchandise's next deal.
                L.ref5Minutes = pd.minutesBefore5;
            }
            if (t >= L.nextTime) changed |= Consume(i, t);
            // The auction figures come and go with the clock, not with a deal.
            if (merchs[i].cas || merchs[i].vcmMinute >= 0) {
                const std::uint8_t st = AuctionState(i, t);
                changed |= st != L.auction;
                L.auction = st;
            }
            if (params[i].indicative) {
                const int om = OpeningMinute(i, t);
                changed |= om != L.opening;
                L.opening = om;
            }
            if (changed) {
                L.seq = stamp;
                any = true;
            }
        }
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
        bool any = false;
        if (threads <= 1) {
            any = AdvanceRange(0, n, t, stamp);
        } else {
            std::vector<std::thread> pool;
            std::vector<char> changed(threads, 0);
            const std::uint32_t chunk = (n + threads - 1) / threads;
            for (unsigned k = 0; k < threads; ++k) {
                const std::uint32_t b = std::min(n, k * chunk), e = std::min(n, b + chunk);
                pool.emplace_back([this, b, e, t, stamp, &changed, k] { changed[k] = AdvanceRange(b, e, t, stamp); });
            }
            for (auto& th : pool) th.join();
            for (char c : changed) any |= c != 0;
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
        if (m.cas || m.vcmMinute >= 0) AuctionFigures(i, q);
        q.riseSpeed = RiseSpeed(i);
    }

    // The last price against the close of the last trading minute that had ended five
    // minutes ago (the previous close before the first), in per cent.
    double RiseSpeed(std::uint32_t i) const {
        const Live& L = live[i];
        if (!L.tickCount || L.ref5 <= 0) return 0.0;
        return double(L.last - L.ref5) * 100.0 / double(L.ref5);
    }

    // The start of the merchandise's volatility-control window on its live day.
    UtcSeconds VcmStart(std::uint32_t i) const {
        const MerchInfo& m = universe.Merchs()[i];
        return LocalToUtc(live[i].day, m.vcmMinute, universe.ProfileOf(m).tzMinutes);
    }

    // Bit 0: the closing auction figures stand at t; bit 1: t lies in the VCM window.
    std::uint8_t AuctionState(std::uint32_t i, UtcSeconds t) const {
        const MerchInfo& m = universe.Merchs()[i];
        const Live& L = live[i];
        if (!L.day || !L.tickCount || !L.sched) return 0;
        std::uint8_t st = 0;
        if (m.cas && !L.sched->sessions.empty() && t >= L.sched->Close()) st |= 1;
        if (m.vcmMinute >= 0 && t >= VcmStart(i) && t <= VcmStart(i) + 300) st |= 2;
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
            const std::int64_t ref = before > 0 ? L.plan[size_t(before - 1)].close : L.rec.prevClose;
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
        d_->events.push_back(ScheduleEvents(d_->params.back(), d_->params.back().calendar));
    }
    d_->userBars.resize(merchs.size());
    if (!d_->config.userDataDir.empty()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(d_->config.userDataDir, ec)) {
            MerchKey key;
            if (!entry.is_regular_file() || !ParseDayBarFileName(entry.path().filename().string(), key)) continue;
            const int idx = d_->universe.Find(key);
            if (idx < 0) continue;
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
            out.push_back(d_->MinuteBar(i, day, s, L.minute, r));
        }
        return out;
    }
    DayRecord rec;
    if (!d_->DayRecordOf(i, day, rec)) return out;
    const DaySchedule s = ScheduleOf(d_->universe.ProfileOf(d_->universe.Merchs()[i]), day);
    std::vector<MinuteRow> plan;
    PlanMinutes(d_->params[i], rec, s.Minutes(), plan);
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
        PlanMinutes(d_->params[i], recStore, schedStore.Minutes(), planStore);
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

}  // namespace marketsim
