// Plug-in indicator values for screening, from the merchandise's day closes.
#include "feed.h"
#include "text_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace centerhub::detail {

namespace {

// One value per day, the latest at the back; results keep the length of their input so that equal
// indexes mean equal days.
typedef std::vector<double> Series;
// Marks a day without a value. NaN is not equal even to itself, so it has to be tested with
// std::isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Enough days for the longest average and its value of the day before.
constexpr size_t kBssDays = 260;

// Keeps a running sum of the last n values: for 1, 2, 3, 4 and n = 3 the sum at the last value is
// 10 - 1 = 9, the average 3. The input must hold no kNone, since NaN would never leave the sum
// again.
Series Ma(const Series& x, size_t n)
{
    Series out(x.size(), kNone);
    double sum = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        if (i >= n)
            sum -= x[i - n];
        if (i + 1 >= n)
            out[i] = sum / double(n);
    }
    return out;
}

// Weighted smoothing Y = (X + (n - 1) Y') / n, seeded with the first value; valid from n values on.
Series Sma(const Series& x, size_t n)
{
    Series out(x.size(), kNone);
    double y = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // For n = 3 the values 3, 6 give 3, then (6 + 2 * 3) / 3 = 4. The smoothing runs from the
        // first value although results are held back until n values are in.
        y = i == 0 ? x[0] : (x[i] + double(n - 1) * y) / double(n);
        if (i + 1 >= n)
            out[i] = y;
    }
    return out;
}

// Like Sma, but the new value weighs 2 / (n + 1): for n = 3 the values 3, 6 give 3, then (2 * 6 +
// 2 * 3) / 4 = 4.5.
Series Ema(const Series& x, size_t n)
{
    Series out(x.size(), kNone);
    double y = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        y = i == 0 ? x[0] : (2.0 * x[i] + double(n - 1) * y) / double(n + 1);
        if (i + 1 >= n)
            out[i] = y;
    }
    return out;
}

// The latest value weighs n and the oldest 1: 1, 2, 3 with n = 3 give (3 * 3 + 2 * 2 + 1 * 1) / 6
// = 2.33.
Series Wma(const Series& x, size_t n)
{
    Series out(x.size(), kNone);
    const double weights = double(n) * double(n + 1) / 2.0;
    // Starting at n - 1 keeps i - k from going below zero; n must be at least 1, as the unsigned n
    // - 1 would wrap.
    for (size_t i = n - 1; i < x.size(); ++i) {
        double s = 0;
        for (size_t k = 0; k < n; ++k)
            s += x[i - k] * double(n - k);
        out[i] = s / weights;
    }
    return out;
}

// The smoothed rises as a percentage of the smoothed moves of either direction: 2 against 5 gives
// 40.
Series Rsi(const Series& c, size_t n)
{
    Series up(c.size(), 0.0), all(c.size(), 0.0);
    for (size_t i = 1; i < c.size(); ++i) {
        up[i] = std::max(c[i] - c[i - 1], 0.0);
        all[i] = std::fabs(c[i] - c[i - 1]);
    }
    Series out(c.size(), kNone);
    if (c.size() < 2)
        return out;
    // The first day has no change. Its 0 is cut off so that it does not seed the smoothing, and
    // the results go back one place later, which puts the first value at index n.
    const Series a = Sma(Series(up.begin() + 1, up.end()), n), b = Sma(Series(all.begin() + 1, all.end()), n);
    // Without any movement the ratio would be 0 / 0; the middle value 50 stands in.
    for (size_t i = 0; i < a.size(); ++i)
        if (!std::isnan(a[i]))
            out[i + 1] = b[i] > 0 ? a[i] * 100.0 / b[i] : 50.0;
    return out;
}

}  // namespace

// The chain of tests splits bit into ranges, and each later test relies on the earlier ones having
// returned. Bit must lie within 0 to 25, as the tables are read unchecked. h and l are read for
// bits 15 and 16 only and must then be as long as c.
Series BssIndicator(int bit, const Series& c, const Series& h, const Series& l)
{
    static const size_t kMa[] = {5, 10, 20, 60}, kEma[] = {50, 100, 250}, kRsi[] = {6, 9, 12, 14}, kMtm[] = {6, 12},
                        kBias[] = {6, 12, 24};
    if (bit <= 3)
        return Ma(c, kMa[bit]);
    if (bit <= 7)
        return Sma(c, kMa[bit - 4]);
    // Bit 9 reads kEma[9 - 8], the 100-day average; the weighted averages from bit 11 on share the
    // same table.
    if (bit <= 10)
        return Ema(c, kEma[bit - 8]);
    if (bit <= 13)
        return Wma(c, kEma[bit - 11]);
    if (bit == 14) {
        const Series f = Ema(c, 12), s = Ema(c, 26);
        Series dif(c.size(), 0.0);
        // The slow average starts later than the fast one, so its gaps decide where the difference
        // exists: from index 25, the 26th day.
        for (size_t i = 0; i < c.size(); ++i)
            dif[i] = std::isnan(s[i]) ? kNone : f[i] - s[i];
        Series out(c.size(), kNone);
        const size_t from = 25;  // DIF's first day
        if (c.size() <= from)
            return out;
        // The leading gaps are cut off because Ema would carry a NaN into every later value. The
        // nine-day average needs eight days more, so the first result is at index 33.
        const Series dea = Ema(Series(dif.begin() + from, dif.end()), 9);
        for (size_t i = 0; i < dea.size(); ++i)
            if (!std::isnan(dea[i]))
                out[i + from] = 2.0 * (dif[i + from] - dea[i]);
        return out;
    }
    if (bit <= 16) {
        Series rsv(c.size(), kNone);
        // The window is the nine days i - 8 to i; the end iterator i + 1 is exclusive.
        for (size_t i = 8; i < c.size(); ++i) {
            const double hh = *std::max_element(h.begin() + std::ptrdiff_t(i - 8), h.begin() + std::ptrdiff_t(i + 1));
            const double ll = *std::min_element(l.begin() + std::ptrdiff_t(i - 8), l.begin() + std::ptrdiff_t(i + 1));
            // Where the close lies in the window's range: low 10, high 12 and close 11.5 give 75.
            // A window without any range counts as 50.
            rsv[i] = hh > ll ? (c[i] - ll) * 100.0 / (hh - ll) : 50.0;
        }
        Series out(c.size(), kNone);
        if (c.size() < 9)
            return out;
        const Series k = Sma(Series(rsv.begin() + 8, rsv.end()), 3);
        const Series d = Sma(k, 3);
        const Series& v = bit == 15 ? k : d;
        for (size_t i = 0; i < v.size(); ++i)
            out[i + 8] = v[i];
        return out;
    }
    if (bit <= 20)
        return Rsi(c, kRsi[bit - 17]);
    // A plain price difference, not a percentage; the first n days have none.
    if (bit <= 22) {
        Series out(c.size(), kNone);
        const size_t n = kMtm[bit - 21];
        for (size_t i = n; i < c.size(); ++i)
            out[i] = c[i] - c[i - n];
        return out;
    }
    // Bits 23 to 25: the distance of the close from its average in percent of the average. A close
    // of 95 against 100 gives -5.
    Series out = Ma(c, kBias[bit - 23]);
    for (size_t i = 0; i < c.size(); ++i)
        if (!std::isnan(out[i]))
            out[i] = out[i] > 0 ? (c[i] - out[i]) * 100.0 / out[i] : kNone;
    return out;
}

void Feed::ServeMerchBss(const CMmiReqMerchBss& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchBss>();
    resp->m_iCommunicationId = r.id;
    // The answer holds one or two values per indicator; any other count asked is brought to the
    // nearer of the two.
    resp->m_iValueCount = req.m_iValueCount >= 2 ? 2 : 1;
    resp->m_uIndicatorMask = req.m_uIndicatorMask;
    if (!(req.m_uIndicatorMask & kMerchBssMask)) {
        resp->m_iErrorCode = EPEUnknownKey;  // none of the asked indicators is the market's
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    // Merchandise already answered, so that one asked twice appears once, at its first place.
    // Unknown keys are skipped.
    std::vector<std::uint32_t> done;
    for (int i = 0; i < int(req.m_aMerchs.GetSize()); ++i) {
        const int idx = Find(req.m_aMerchs[i].m_iMarketId, req.m_aMerchs[i].m_StrMerchCode);
        if (idx < 0 || std::find(done.begin(), done.end(), std::uint32_t(idx)) != done.end())
            continue;
        done.push_back(std::uint32_t(idx));
        const auto& m = m_Universe.Merchs()[size_t(idx)];
        // The recursive averages are seeded with the oldest bar fetched, so a change of kBssDays
        // can shift their values too, not only decide which exist.
        const auto bars = m_Engine.LastDayBars(m.Key(), kBssDays);
        Series c, h, l;
        for (const auto& b : bars) {
            // Today before its first deal has no bar of its own yet.
            if (b.volume == 0 && b.close <= 0)
                continue;
            c.push_back(b.close);
            h.push_back(b.high);
            l.push_back(b.low);
        }
        T_MerchBss item;
        item.m_iMarketId = m.market;
        item.m_StrMerchCode = FromUtf8(m.code);
        for (int bit = 0; bit < kMerchBssIndicatorCount && !c.empty(); ++bit) {
            if (!(req.m_uIndicatorMask & (1u << bit)))
                continue;
            const Series v = BssIndicator(bit, c, h, l);
            const double cur = v.back();
            const double prev = v.size() > 1 ? v[v.size() - 2] : kNone;
            // With two values asked, both must exist: 20 closes give a 20-day average for the last
            // day but none for the day before, so it is sent when one value is asked and left out
            // when two are.
            if (std::isnan(cur) || (resp->m_iValueCount == 2 && std::isnan(prev)))
                continue;
            T_MerchBssValue value;
            value.m_iBit = bit;
            value.m_fCur = float(cur);
            value.m_fPrev = resp->m_iValueCount == 2 ? float(prev) : 0.f;
            item.m_aValues.push_back(value);
        }
        // A known merchandise is listed even without values, so EPEUnknownMerch below means that
        // not one key was found.
        resp->m_aItems.push_back(std::move(item));
    }
    if (resp->m_aItems.empty())
        resp->m_iErrorCode = EPEUnknownMerch;
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
