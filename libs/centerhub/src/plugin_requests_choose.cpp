// Stock picking by criteria of the day bars: the answer, its pushes and the day's status.
#include "feed.h"
#include "text_util.h"

#include <marketsim/rights.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

namespace centerhub::detail {

namespace {

typedef std::vector<double> Series;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Enough days for MA60 and the crosses of MACD's averages.
constexpr int kChooseCalendarDays = 420;

// Zero is refused because a pick without criteria would match each stock in FillChooseStock;
// SubscribeChooseStock handles its own meaning of 0 before it relies on this test.
bool IsChooseFlags(std::uint32_t f)
{
    return f != 0 && (f & ~kChooseStockFlagMask) == 0;
}

// The criteria met on the last of the days (every comparison with a missing value fails).
// refPrev: the last day's reference price (the day before's close, adjusted on an ex-rights
// day), or 0 for the day before's close; the day's change runs from it, as the quote's does.
std::uint32_t CriteriaMet(const Series& c, const Series& h, const Series& l, const Series& v,
                          const marketsim::MerchInfo& m, double refPrev, double& change)
{
    // The series must not be empty, as n - 1 would wrap; MarkStocks skips stocks without bars.
    const size_t n = c.size();
    const size_t i = n - 1;
    // The first argument is BssIndicator's bit: 0 to 3 are the 5, 10, 20 and 60 day averages,
    // while 17, 21 and 23 are the six-day forms of their figures. A renumbering there must be
    // followed here.
    const Series ma5 = BssIndicator(0, c, h, l), ma10 = BssIndicator(1, c, h, l), ma20 = BssIndicator(2, c, h, l),
                 ma60 = BssIndicator(3, c, h, l), macd = BssIndicator(14, c, h, l), k = BssIndicator(15, c, h, l),
                 d = BssIndicator(16, c, h, l), rsi = BssIndicator(17, c, h, l), mtm = BssIndicator(21, c, h, l),
                 bias = BssIndicator(23, c, h, l);
    // With a single day the value before is NaN, so a cross, which needs both days, is not met.
    auto prev = [&](const Series& s) { return n >= 2 ? s[i - 1] : kNaN; };
    const double pc = refPrev > 0 ? refPrev : prev(c);
    // A missing pc is NaN and fails pc > 0 as well, giving a change of 0. From 10 to 10.5 the
    // change is 5.
    change = pc > 0 ? (c[i] - pc) * 100.0 / pc : 0.0;
    double vol5 = kNaN, high20 = kNaN;
    // The mean volume of the five days before the last one. The last day is left out so that it is
    // measured against others, hence at least six days.
    if (n > 5) {
        vol5 = 0;
        for (size_t j = i - 5; j < i; ++j)
            vol5 += v[j] / 5.0;
    }
    // The highest high of the twenty days before the last; the last day's close has to exceed it,
    // so its own high must not be in the window.
    if (n > 20)
        high20 = *std::max_element(h.begin() + std::ptrdiff_t(i - 20), h.begin() + std::ptrdiff_t(i));

    // A limit price is a whole number of ticks, so ECSFLimitUp below accepts half a tick under the
    // exact product: pc 10.03 with a ratio of 0.1 gives 11.033, and with a tick of 0.01 closes
    // from 11.028 on pass, among them 11.03.
    std::uint32_t met = 0;
    auto set = [&](std::uint32_t bit, bool yes) { met |= yes ? bit : 0u; };
    set(ECSFAboveMa5, c[i] > ma5[i]);
    set(ECSFMa5AboveMa10, ma5[i] > ma10[i]);
    set(ECSFMacdPositive, macd[i] > 0);
    set(ECSFKAboveD, k[i] > d[i]);
    set(ECSFRsiStrong, rsi[i] > 50);
    set(ECSFAboveMa20, c[i] > ma20[i]);
    set(ECSFAboveMa60, c[i] > ma60[i]);
    set(ECSFVolumeUp, v[i] > vol5);
    set(ECSFRising, c[i] > pc);
    set(ECSFRise3, pc > 0 && change >= 3);
    set(ECSFHeavyVolume, v[i] >= 2 * vol5);
    set(ECSFHigh20, c[i] > high20);
    set(ECSFMacdTurnUp, macd[i] > 0 && prev(macd) <= 0);
    set(ECSFKdjCross, k[i] > d[i] && prev(k) <= prev(d));
    set(ECSFMaCross, ma5[i] > ma10[i] && prev(ma5) <= prev(ma10));
    set(ECSFThreeRising, n >= 4 && c[i] > pc && c[i - 1] > c[i - 2] && c[i - 2] > c[i - 3]);
    set(ECSFRsiCross, rsi[i] > 50 && prev(rsi) <= 50);
    set(ECSFBullAligned, ma5[i] > ma10[i] && ma10[i] > ma20[i]);
    set(ECSFActive, m.floatShares > 0 && v[i] * 100.0 / double(m.floatShares) >= 3);
    set(ECSFWide, pc > 0 && (h[i] - l[i]) * 100.0 / pc >= 5);
    set(ECSFMomentum, mtm[i] > 0);
    set(ECSFBelowMean, bias[i] < -3);
    set(ECSFRsiWeak, rsi[i] < 30);
    set(ECSFKdjLow, d[i] < 20);
    set(ECSFLimitUp, m.limitRatio > 0 && pc > 0 && c[i] >= pc * (1 + m.limitRatio) - m.TickSize(c[i]) / 2);
    return met;
}

}  // namespace

// Tests all criteria for each stock at once and keeps them as a bit mask, so that one run can
// serve requests with different flags through FillChooseStock. Returns the latest day judged, or 0
// for a time to come or when no stock has bars.
marketsim::Date Feed::MarkStocks(std::int32_t iTime, std::vector<StockMark>& out)
{
    out.clear();
    const marketsim::UtcSeconds now = m_Engine.Now();
    if (iTime > now)
        return 0;  // the market cannot judge a day to come
    // A time of 0 stands for now.
    const marketsim::Date day = marketsim::LocalDate(iTime != 0 ? iTime : now);
    const marketsim::Date from = marketsim::AddDays(day, -kChooseCalendarDays);
    marketsim::Date judged = 0;
    const auto& merchs = m_Universe.Merchs();
    for (std::uint32_t idx = 0; idx < merchs.size(); ++idx) {
        const auto& m = merchs[idx];
        if (m.kind != marketsim::Kind::Stock || m_Universe.MarketOf(m).reportType != 1)
            continue;  // A shares only
        Series c, h, l, v;
        marketsim::Date last = 0;
        for (const auto& b : m_Engine.DayBars(m.Key(), from, day)) {
            // Today before its first deal has no bar of its own yet.
            if (b.volume == 0 && b.close <= 0)
                continue;
            c.push_back(b.close);
            h.push_back(b.high);
            l.push_back(b.low);
            v.push_back(double(b.volume));
            // Each stock is judged on its own last bar, which may be older than day when it did
            // not trade then.
            last = b.date;
        }
        if (c.empty())
            continue;
        // On an ex-rights day the change runs from the previous close adjusted for the event:
        // today's from the quote's reference price, a past day's from the day's event.
        double refPrev = 0;
        marketsim::Quote q;
        // The quote's reference price fits only if the quote shows the very day being judged; for
        // an earlier day the else branch looks for an ex-rights event.
        if (m_Engine.GetQuote(idx, q) && q.tradingDay == last) {
            refPrev = q.prevClose;
        } else if (c.size() >= 2) {
            for (const auto& e : m_Engine.ExRights(m.Key()))
                if (e.date == last) {
                    const double ref = marketsim::AdjustPrice(c[c.size() - 2], 0, {e}, marketsim::AdjustMode::Forward);
                    const double tick = m.TickSize(ref);
                    // Rounded to whole ticks and never below one tick: 9.3367 with a tick of 0.01
                    // becomes 9.34. Without an event on that day refPrev stays 0 and CriteriaMet
                    // takes the day before's close.
                    refPrev = std::max(tick, std::round(ref / tick) * tick);
                }
        }
        StockMark mark;
        mark.idx = idx;
        mark.met = CriteriaMet(c, h, l, v, m, refPrev, mark.change);
        out.push_back(mark);
        // The latest day of any stock, so one with older bars does not pull the answer's date
        // back.
        judged = std::max(judged, last);
    }
    // FillChooseStock keeps this order, so picks are listed from the largest change down, equal
    // changes in universe order.
    std::stable_sort(out.begin(), out.end(), [](const StockMark& a, const StockMark& b) { return a.change > b.change; });
    return judged;
}

// Filters marks made earlier, without judging anything itself. Bad flags are reported before
// missing data, and with either error no date is set. No match is a valid, empty answer. pPicked
// may be null; otherwise the universe indexes are appended in the order of the answer.
void Feed::FillChooseStock(std::uint32_t uFlags, std::int32_t iTime, const std::vector<StockMark>* pMarks,
                           marketsim::Date date, const marketsim::Universe& u, CMmiRespChooseStock& out,
                           std::vector<std::uint32_t>* pPicked)
{
    out.m_uChooseFlag = uFlags;
    out.m_iTime = iTime;
    if (!IsChooseFlags(uFlags)) {
        out.m_iErrorCode = EPEUnknownKey;
        return;
    }
    if (!pMarks || !date) {
        out.m_iErrorCode = EPENoData;
        return;
    }
    out.m_iDate = date;
    for (const StockMark& mark : *pMarks) {
        // All asked criteria must be met: flags 101 in binary pass with met 111 but not with 011.
        if ((mark.met & uFlags) != uFlags)
            continue;
        const auto& m = u.Merchs()[mark.idx];
        out.m_aMerchs.Add(CMerchKey(m.market, FromUtf8(m.code)));
        if (pPicked)
            pPicked->push_back(mark.idx);
    }
}

void Feed::ServeChooseStock(const CMmiReqChooseStock& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespChooseStock>();
    resp->m_iCommunicationId = r.id;
    std::vector<StockMark> marks;
    // Bad flags skip the walk over the whole universe. The date of 0 does no harm, as
    // FillChooseStock tests the flags first and answers EPEUnknownKey.
    const marketsim::Date date = IsChooseFlags(req.m_uChooseFlag) ? MarkStocks(req.m_iTime, marks) : 0;
    FillChooseStock(req.m_uChooseFlag, req.m_iTime, &marks, date, m_Universe, *resp, nullptr);
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeChooseStockStatus(const CMmiReqChooseStockStatus& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespChooseStockStatus>();
    resp->m_iCommunicationId = r.id;
    // Judged by the broad index's session.
    marketsim::Quote q;
    if (!BroadIndexQuote(q) || q.tradingDay == 0) {
        resp->m_iErrorCode = EPENoData;
    } else {
        resp->m_iDate = q.tradingDay;
        switch (q.phase) {
        case marketsim::Phase::BeforeOpen:
        case marketsim::Phase::Auction: resp->m_iStatus = ECSSWaiting; break;
        case marketsim::Phase::Closed: resp->m_iStatus = ECSSDone; break;
        // Any phase not named above counts as monitoring.
        default: resp->m_iStatus = ECSSMonitoring; break;
        }
    }
    r.pluginResps.push_back(std::move(resp));
}

// A subscription is known by its subscriber and flags. False is returned only for flags that are
// no criteria; withdrawing succeeds even if there was nothing to withdraw.
bool Feed::SubscribeChooseStock(const CMmiReqAddPushChooseStock& req, const void* subscriber)
{
    // Flags 0 withdraw the asker's subscriptions; another time replaces them. Flags that are
    // no criteria change nothing.
    if (req.m_uChooseFlag != 0 && !IsChooseFlags(req.m_uChooseFlag))
        return false;
    // After this the asker's remaining subscriptions all have the requested time, which is why add
    // compares only subscriber and flags.
    std::erase_if(m_aChooseSubs, [&](const ChooseSub& s) {
        return s.subscriber == subscriber && (req.m_uChooseFlag == 0 || s.time != req.m_iTime);
    });
    if (req.m_uChooseFlag == 0)
        return true;
    // Filled by add only when a new subscription needs a starting point, so repeating a known one
    // costs no run of MarkStocks.
    std::vector<StockMark> marks;
    marketsim::Date date = 0;
    bool judged = false;
    auto add = [&](std::uint32_t flags, bool pending) {
        for (auto& s : m_aChooseSubs)
            if (s.subscriber == subscriber && s.flags == flags) {
                // A repeated request only renews the id for later pushes; the last picks stay, so
                // no change is lost.
                s.id = req.m_iCommunicationId;
                return;
            }
        ChooseSub sub;
        sub.subscriber = subscriber;
        sub.id = req.m_iCommunicationId;
        sub.flags = flags;
        sub.time = req.m_iTime;
        sub.pending = pending;
        // Marks the current minute as judged, so the push pass leaves a subscription that is not
        // pending alone until the next one.
        sub.minute = m_Engine.Now() / 60;
        // What the request answered now: pushes follow the changes from there.
        if (!pending) {
            if (!judged)
                date = MarkStocks(req.m_iTime, marks), judged = true;
            // Filled only for its picks and date, the baseline that ChooseStockPushPass compares
            // with; it is not sent.
            CMmiRespChooseStock now;
            FillChooseStock(flags, req.m_iTime, &marks, date, m_Universe, now, &sub.last);
            sub.date = now.m_iDate;
        }
        m_aChooseSubs.push_back(std::move(sub));
    };
    add(req.m_uChooseFlag, false);
    // A subscriber that follows each single criterion of a stage gets the stage too, at once.
    std::uint32_t singles = 0;
    // Runs after the add above so that the criterion just asked counts too, and ends before the
    // stages are added, since add appends to the list walked here.
    for (const auto& s : m_aChooseSubs)
        if (s.subscriber == subscriber && std::popcount(s.flags) == 1)
            singles |= s.flags;
    // Pending makes the next push pass send the stage without waiting for a change. A stage
    // already subscribed only has its id renewed.
    for (std::uint32_t stage : kChooseStockStages)
        if ((singles & stage) == stage)
            add(stage, true);
    return true;
}

// Judges the due subscriptions and appends a push for those that are pending or whose picks or
// date changed. The caller receives the subscriber pointer and id with each push.
void Feed::ChooseStockPushPass(std::vector<PluginPush>& out)
{
    if (m_aChooseSubs.empty())
        return;
    const marketsim::UtcSeconds now = m_Engine.Now();
    const std::int64_t minute = now / 60;
    const marketsim::Date today = marketsim::LocalDate(now);
    // Judged once a pass for each time asked.
    std::map<std::int32_t, std::pair<marketsim::Date, std::vector<StockMark>>> judged;
    for (auto& s : m_aChooseSubs) {
        // Judged once a minute; a past day's result does not change.
        if (!s.pending && (s.minute == minute || (s.time != 0 && marketsim::LocalDate(s.time) < today)))
            continue;
        s.minute = minute;
        // Subscriptions with the same time share one run of MarkStocks, whatever their flags.
        auto it = judged.find(s.time);
        if (it == judged.end()) {
            std::vector<StockMark> marks;
            const marketsim::Date date = MarkStocks(s.time, marks);
            it = judged.emplace(s.time, std::make_pair(date, std::move(marks))).first;
        }
        auto resp = std::make_unique<CMmiRespChooseStock>();
        resp->SetKind(EPCTRespChooseStockPush);
        std::vector<std::uint32_t> picked;
        FillChooseStock(s.flags, s.time, &it->second.second, it->second.first, m_Universe, *resp, &picked);
        // The picks are compared in order, and they are sorted by change, so the same stocks in
        // another order count as a change too.
        const bool changed = picked != s.last || resp->m_iDate != s.date;
        // Errors are not pushed. They end the pending state as well, after which a push waits for
        // a difference from s.last.
        if (resp->m_iErrorCode != EPENone || (!s.pending && !changed)) {
            s.pending = false;
            continue;
        }
        s.pending = false;
        // Updated only with a push, so changes are measured from what the subscriber last
        // received. The move must come after the comparison above.
        s.last = std::move(picked);
        s.date = resp->m_iDate;
        resp->m_iCommunicationId = s.id;
        out.push_back({s.subscriber, s.id, std::move(resp)});
    }
}

}  // namespace centerhub::detail
