/*
 * Groups a universe's options into product series, each with its underlying and its expiry months.
 * One pass over the merchandise names the series of each option and gathers expiries under that
 * name; a second pass joins the two maps. Both maps sort by name and the months sit in a set, so
 * the result is ordered and free of repeated dates.
 */
#include <marketsim/option_series.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace marketsim {

std::string OptionSeriesName(const MerchInfo& m)
{
    if (m.kind != Kind::Option)
        return std::string();
    const std::string& c = m.code;
    // A code that starts with a letter gives the part before its first digit, so HSI17000L6 yields
    // HSI.
    if (!c.empty() && ((c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z'))) {
        size_t n = 0;
        while (n < c.size() && !(c[n] >= '0' && c[n] <= '9'))
            ++n;
        return c.substr(0, n);
    }
    // Numbered contracts carry the product in their name before the call/put word.
    size_t cut = std::string::npos;
    // npos is the largest size_t, so a word that is missing can't win the min and the earlier hit
    // decides.
    for (const char* word : {"购", "沽"})
        cut = std::min(cut, m.name.find(word));
    return cut == std::string::npos ? std::string() : m.name.substr(0, cut);
}

std::vector<OptionSeries> BuildOptionSeries(const Universe& universe)
{
    std::map<std::string, OptionSeries> byName;
    std::map<std::string, std::set<Date>> months;
    const auto& merchs = universe.Merchs();
    // Options that walk on their own keep no underlying index: their underlying is the
    // merchandise of that code on their exchange.
    auto underlyingOf = [&](const MerchInfo& m) -> int {
        if (m.underlyingIndex >= 0 || m.underlying.empty())
            return m.underlyingIndex;
        const MarketInfo* own = universe.FindMarket(m.market);
        for (const MarketInfo& mk : universe.Markets()) {
            if (!own || mk.exchange != own->exchange)
                continue;
            const int i = universe.Find(mk.id, m.underlying);
            // A hit that is itself an option is passed over, and the search goes on in the
            // exchange's other markets.
            if (i >= 0 && merchs[size_t(i)].kind != Kind::Option)
                return i;
        }
        return -1;
    };
    for (const MerchInfo& m : merchs) {
        const int under = m.kind == Kind::Option ? underlyingOf(m) : -1;
        if (m.kind != Kind::Option || under < 0 || m.expiry <= 0)
            continue;
        const std::string name = OptionSeriesName(m);
        if (name.empty())
            continue;
        months[name].insert(m.expiry);
        OptionSeries& s = byName[name];
        // The first option seen under a name fixes the underlying of the whole series; later ones
        // add only their expiry.
        if (s.name.empty()) {
            const MerchInfo& u = merchs[size_t(under)];
            s.name = name;
            s.underlyingMarket = u.market;
            s.underlyingCode = u.code;
        }
    }
    std::vector<OptionSeries> out;
    for (auto& [name, s] : byName) {
        for (Date d : months[name]) {
            // 20260327 / 100 is 202603, and % 10000 leaves 2603 as the label.
            const int yymm = d / 100 % 10000;
            char label[8];
            std::snprintf(label, sizeof label, "%04d", yymm);
            s.months.push_back(OptionSeriesMonth{d, label});
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace marketsim
