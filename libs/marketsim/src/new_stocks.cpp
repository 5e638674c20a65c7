#include <marketsim/new_stocks.h>

#include "gen.h"

#include <algorithm>
#include <cmath>

namespace marketsim {

namespace {

// A fraction in [0, 1) drawn from a hash and a salt.
double NsFraction(std::uint64_t h, std::uint64_t salt)
{
    return double(detail::SplitMix(h + 0x9E3779B97F4A7C15ull * salt) >> 11) / double(1ull << 53);
}

double NsRound2(double v) { return std::round(v * 100.0) / 100.0; }

// The clock's trading day on the mainland calendar (the day before the open counts too).
Date NsToday(const Engine& engine, const TradingCalendar& cal)
{
    return cal.OnOrBefore(LocalDate(engine.Now()));
}

// The n-th trading day after (n > 0) or before (n < 0) a day.
Date NsShift(const TradingCalendar& cal, Date d, int n)
{
    for (; n > 0 && d; --n)
        d = cal.Next(d);
    for (; n < 0 && d; ++n)
        d = cal.Prev(d);
    return d;
}

bool NsIsNewBoard(const MerchInfo& m)
{
    if (m.kind != Kind::Stock)
        return false;
    return (m.market == 1 && m.code.rfind("688", 0) == 0) || (m.market == 1008 && m.code >= "300700");
}

// Subscription terms of an issue at its price, drawn from its hash.
void NsTerms(NewStock& s, std::uint64_t h)
{
    s.issuePe = NsRound2(18.0 + 40.0 * NsFraction(h, 3));
    s.industryPe = NsRound2(20.0 + 25.0 * NsFraction(h, 4));
    s.issueTotal = 2000 + std::int64_t(8000 * NsFraction(h, 5));
    s.netIssueTotal = s.issueTotal * 10000 * 7 / 10;
    s.purchaseLimit = NsRound2(double(s.issueTotal) / 4000.0 + 0.5);
}

// Names and codes of the issues still to list: none of them is in the universe.
struct NsUpcoming {
    const char* code;
    const char* purchase;
    const char* name;
};
const NsUpcoming kNsUpcoming[] = {
    {"688721", "787721", "澄川科技"}, {"301592", "301592", "北辰智造"}, {"688735", "787735", "嘉禾微电"},
    {"301607", "301607", "青岚生物"}, {"688752", "787752", "远航能源"}, {"301618", "301618", "云岫软件"},
};

}  // namespace

std::vector<NewStock> ListedNewStocks(const Engine& engine)
{
    std::vector<NewStock> out;
    const TradingCalendar& cal = TradingCalendar::Get(CalendarId::China);
    const Date today = NsToday(engine, cal);
    if (!today)
        return out;
    const Universe& u = engine.GetUniverse();
    int n = 0;
    for (const MerchInfo& m : u.Merchs()) {
        if (!NsIsNewBoard(m))
            continue;
        // One listing every few trading days going back from yesterday.
        const int back = 1 + n * 3 + int(3 * NsFraction(m.hash, 1));
        ++n;
        if (back > kListedWindow)
            continue;
        const Date listed = NsShift(cal, today, -back);
        const std::vector<Bar> bars = engine.DayBars(m.Key(), listed, listed);
        if (!listed || bars.empty() || bars.front().close <= 0)
            continue;
        NewStock s;
        s.code = m.code;
        s.market = m.market;
        s.name = m.name;
        s.purchaseCode = m.market == 1 ? "787" + m.code.substr(3) : m.code;
        s.listedDate = listed;
        s.purchaseDate = NsShift(cal, listed, -8);
        s.signDate = NsShift(cal, s.purchaseDate, 2);
        s.firstDayClose = bars.front().close;
        // First days of new shares close well above the issue price.
        s.issuePrice = NsRound2(s.firstDayClose / (1.3 + 1.5 * NsFraction(m.hash, 2)));
        NsTerms(s, m.hash);
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(), [](const NewStock& a, const NewStock& b) { return a.listedDate > b.listedDate; });
    return out;
}

std::vector<NewStock> UpcomingNewStocks(const Engine& engine)
{
    std::vector<NewStock> out;
    const TradingCalendar& cal = TradingCalendar::Get(CalendarId::China);
    const Date today = NsToday(engine, cal);
    if (!today)
        return out;
    int i = 0;
    for (const NsUpcoming& e : kNsUpcoming) {
        const std::uint64_t h = MerchHash(e.code[0] == '6' ? 1 : 1001, e.code);
        NewStock s;
        s.code = e.code;
        s.name = e.name;
        s.purchaseCode = e.purchase;
        s.purchaseDate = NsShift(cal, today, i / 2);  // two issues a day from today
        s.signDate = NsShift(cal, s.purchaseDate, 2);
        s.issuePrice = NsRound2(8.0 + 60.0 * NsFraction(h, 6));
        NsTerms(s, h);
        out.push_back(std::move(s));
        ++i;
    }
    return out;
}

}  // namespace marketsim
