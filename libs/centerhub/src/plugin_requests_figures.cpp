// Plug-in requests for figures by minute and per exchange: a stock market's general figures
// (for its benchmark index), a stock's trend indexes, its opening call auction, and the
// market-wide finance figures of an exchange.
#include "feed.h"
#include "market_model.h"
#include "text_util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace centerhub::detail {

namespace {


// Maps a hash to [0, 1): the upper 53 bits are as many as a double holds exactly, so the result
// never rounds up to 1.
double Unit(std::uint64_t h)
{
    return double(h >> 11) / double(1ull << 53);
}

}  // namespace

// Only markets of report type 1 on exchange 0 or 1 have a benchmark. When the universe lacks the
// index the result is false although both outputs are already set, so callers must go by the
// result.
bool Feed::BenchmarkOf(int iStockMarket, int& iIndexMarket, std::string& StrIndexCode) const
{
    const marketsim::MarketInfo* m = m_Universe.FindMarket(iStockMarket);
    if (!m || m->reportType != 1)
        return false;
    if (m->exchange == 0) {
        iIndexMarket = 0;
        StrIndexCode = "000001";
    } else if (m->exchange == 1) {
        iIndexMarket = 1000;
        StrIndexCode = "399001";
    } else {
        return false;
    }
    return m_Universe.Find(iIndexMarket, StrIndexCode) >= 0;
}

// Collects bars and deals of the market's stocks, then walks the minutes in time order. False
// means that the market has no benchmark; a market without bars yet gives true and no records.
bool Feed::GeneralNormalOf(int iStockMarket, std::vector<T_GeneralNormal>& out)
{
    out.clear();
    int indexMarket = -1;
    std::string indexCode;
    if (!BenchmarkOf(iStockMarket, indexMarket, indexCode))
        return false;
    struct Member {
        double prevClose = 0;
        std::vector<marketsim::Bar> bars;
    };
    std::vector<Member> members;
    std::map<marketsim::UtcSeconds, std::pair<double, double>> sides;  // minute -> (bought, sold)
    std::vector<marketsim::UtcSeconds> minutes;
    for (std::uint32_t idx : m_Universe.MerchsOfMarket(iStockMarket)) {
        const auto& info = m_Universe.Merchs()[idx];
        // The previous close is the divisor of each change below, so stocks without one are left
        // out here.
        marketsim::Quote q;
        if (info.kind != marketsim::Kind::Stock || !m_Engine.GetQuote(idx, q) || q.prevClose <= 0)
            continue;
        Member mb;
        mb.prevClose = q.prevClose;
        mb.bars = m_Engine.MinuteBars(info.Key());
        // Minutes of all members go into one list, so a minute gets a record as soon as one stock
        // has a bar in it.
        for (const auto& b : mb.bars)
            minutes.push_back(b.time);
        for (const auto& t : m_Engine.Ticks(info.Key(), 0, kAllTicks).ticks) {
            if (t.side == marketsim::Side::Neutral)
                continue;
            // Cuts the time to the start of its minute: 36629 - 29 = 36600.
            auto& side = sides[t.time - t.time % 60];
            (t.side == marketsim::Side::Buy ? side.first : side.second) += t.amount;
        }
        members.push_back(std::move(mb));
    }
    std::sort(minutes.begin(), minutes.end());
    minutes.erase(std::unique(minutes.begin(), minutes.end()), minutes.end());
    // The opening match's deals belong to the first minute, as in the minute bars.
    if (!minutes.empty())
        for (auto it = sides.begin(); it != sides.end() && it->first < minutes.front();) {
            // Adding to the map leaves its iterators valid, and the first minute's own entry ends
            // the loop because its key is no longer smaller.
            sides[minutes.front()].first += it->second.first;
            sides[minutes.front()].second += it->second.second;
            it = sides.erase(it);
        }
    // The minutes ascend, so each position only moves forward and no bar is looked at again for a
    // later minute.
    std::vector<size_t> at(members.size(), 0);  // bars of each member up to the minute
    for (marketsim::UtcSeconds minute : minutes) {
        T_GeneralNormal rec;
        rec.m_iTime = std::int32_t(minute);
        double rise = 0;
        int traded = 0;
        for (size_t i = 0; i < members.size(); ++i) {
            const auto& bars = members[i].bars;
            while (at[i] < bars.size() && bars[at[i]].time <= minute)
                ++at[i];
            if (at[i] == 0)
                continue;  // not traded yet
            // A stock without a bar in this minute counts with its latest close, so it stays in
            // the figures once it has traded.
            const double close = bars[at[i] - 1].close;
            rise += (close - members[i].prevClose) * 100.0 / members[i].prevClose;
            ++traded;
            rec.m_iRiseCount += close > members[i].prevClose;
            rec.m_iFallCount += close < members[i].prevClose;
        }
        // A plain mean in which each traded stock weighs the same: changes of 3 and -1 percent
        // give 1.
        rec.m_fLeadRise = traded ? float(rise / traded) : 0.f;
        // A minute in which no deal had a side keeps the record's starting amounts.
        if (auto it = sides.find(minute); it != sides.end()) {
            rec.m_fBuyAmount = float(it->second.first);
            rec.m_fSellAmount = float(it->second.second);
        }
        out.push_back(rec);
    }
    return true;
}

// Compares the day's running volume with the mean running volume of up to five earlier days at the
// same minute. False means no earlier day is kept; true with no records means that the day has no
// bars yet.
bool Feed::TrendIndexOf(std::uint32_t idx, std::vector<T_MerchTrendIndex>& out)
{
    out.clear();
    const auto& info = m_Universe.Merchs()[idx];
    const auto key = info.Key();
    const auto days = m_Engine.MinuteDays(key);
    const auto today = m_Engine.MinuteBars(key);
    // The previous kept days (up to five): their volume up to each minute of the session.
    std::vector<std::vector<double>> before;
    // Walks from the back of the list. The decrement sits in the test, so the unsigned i runs from
    // size - 1 down to 0 without wrapping.
    for (size_t i = days.size(); i-- > 0 && before.size() < 5;) {
        const auto bars = m_Engine.MinuteBars(key, days[i]);
        // The list of days may hold the current one, which must not be compared with itself.
        if (bars.empty() || (!today.empty() && bars.front().date == today.front().date))
            continue;
        std::vector<double> cum;
        double v = 0;
        // Stores running totals: volumes 5, 3, 2 become 5, 8, 10.
        for (const auto& b : bars)
            cum.push_back(v += double(b.volume));
        before.push_back(std::move(cum));
    }
    if (before.empty())
        return false;  // nothing to compare the day with
    std::map<marketsim::UtcSeconds, std::pair<double, double>> sides;
    for (const auto& t : m_Engine.Ticks(key, 0, kAllTicks).ticks) {
        if (t.side == marketsim::Side::Neutral)
            continue;
        // The opening match's deals belong to the first minute, as in the minute bars.
        const marketsim::UtcSeconds minute = t.time - t.time % 60;
        auto& side = sides[today.empty() ? minute : std::max(minute, today.front().time)];
        (t.side == marketsim::Side::Buy ? side.first : side.second) += double(t.volume);
    }
    double volume = 0;
    for (size_t i = 0; i < today.size(); ++i) {
        volume += double(today[i].volume);
        double mean = 0;
        int n = 0;
        for (const auto& cum : before) {
            if (cum.empty())
                continue;
            // Days are matched by bar position, not by clock. A day with fewer bars gives its
            // final total for the positions beyond its end.
            mean += cum[std::min(i, cum.size() - 1)];
            ++n;
        }
        mean = n ? mean / n : 0;
        T_MerchTrendIndex rec;
        rec.m_iTime = std::int32_t(today[i].time);
        // A volume of 300 so far against 100 and 200 on two earlier days gives 300 / 150 = 2.
        rec.m_fVolumeRatio = mean > 0 ? float(volume / mean) : 0.f;
        if (auto it = sides.find(today[i].time); it != sides.end()) {
            rec.m_fBuyVolume = float(it->second.first);
            rec.m_fSellVolume = float(it->second.second);
        }
        out.push_back(rec);
    }
    return true;
}

// Builds the auction's records up to now. iError is written only when the result is false:
// EPEUnknownMerch for what has no such auction or no quote, EPENoData before the auction begins.
bool Feed::AuctionOf(std::uint32_t idx, std::vector<T_MerchAuction>& out, int& iError)
{
    out.clear();
    const auto& info = m_Universe.Merchs()[idx];
    const marketsim::MarketInfo& market = m_Universe.MarketOf(info);
    marketsim::Quote q;
    if ((market.reportType != 1 && market.reportType != 4) || info.kind != marketsim::Kind::Stock ||
        !m_Engine.GetQuote(idx, q) || !q.tradingDay) {
        iError = EPEUnknownMerch;
        return false;
    }
    const marketsim::DaySchedule sched = m_Engine.Schedule(info.Key(), q.tradingDay);
    const marketsim::UtcSeconds now = m_Engine.Now();
    // A begin of 0 means that the day's schedule has no auction.
    if (!sched.auctionBegin || now < sched.auctionBegin) {
        iError = EPENoData;
        return false;
    }
    // Indicative matches every 10 seconds: a walk from the previous close that depends only on
    // the merchandise, the day and the step, so an earlier answer is a prefix of a later one.
    const double tick = info.TickSize(q.prevClose);
    double price = q.prevClose;
    double prev = price;
    const std::uint64_t seed = Mix64(info.hash ^ std::uint64_t(q.tradingDay));
    // Stops a second before the match, whose record is added separately below, however late the
    // request comes.
    const marketsim::UtcSeconds last = std::min<marketsim::UtcSeconds>(now, sched.auctionMatch - 1);
    int step = 0;
    for (marketsim::UtcSeconds t = sched.auctionBegin; t <= last; t += 10, ++step) {
        const std::uint64_t h = Mix64(seed + std::uint64_t(step));
        // Moves the price by at most 0.2 percent either way: a draw of 0.75 gives the factor
        // 1.001.
        price *= 1.0 + (Unit(h) - 0.5) * 0.004;
        if (info.limitRatio > 0)
            price = std::clamp(price, q.prevClose * (1 - info.limitRatio), q.prevClose * (1 + info.limitRatio));
        // Only the shown price is rounded to ticks. The walk goes on from the unrounded one, so
        // moves smaller than half a tick still add up.
        const double shown = tick > 0 ? std::round(price / tick) * tick : price;
        T_MerchAuction rec;
        rec.m_iTime = std::int32_t(t);
        rec.m_fPrice = float(shown);
        // Grows with the step and is cut down to whole lots: a base volume of 1000000 at step 0
        // gives 500, times a drawn 0.9 is 450, shown as 400 for lots of 100. Hashing h again gives
        // a draw other than the price's, and the max keeps a lot size of 0 from dividing.
        rec.m_fVolume = float(std::floor(double(info.baseVolume) * 0.0005 * (step + 1) * (0.5 + Unit(Mix64(h))) /
                                         double(std::max(1, info.lotSize))) * double(std::max(1, info.lotSize)));
        // Compared with the price shown before, at first the previous close: '1' is higher, '2'
        // lower, '0' the same.
        rec.m_cDirection = shown > prev ? '1' : shown < prev ? '2' : '0';
        prev = shown;
        out.push_back(rec);
    }
    // The match itself: the open and the opening deal.
    if (now >= sched.auctionMatch && q.tickCount > 0) {
        const auto first = m_Engine.Ticks(info.Key(), 0, 1).ticks;
        T_MerchAuction rec;
        rec.m_iTime = std::int32_t(sched.auctionMatch);
        rec.m_fPrice = float(q.open);
        rec.m_fVolume = first.empty() ? 0.f : float(first.front().volume);
        rec.m_cDirection = '0';
        out.push_back(rec);
    }
    return true;
}

// Sums the exchange's stocks first and forms the ratios from the totals. Only the index markets 0
// and 1000 are known, the same pair BenchmarkOf gives out.
bool Feed::GeneralFinanceOf(int iIndexMarket, T_GeneralFinance& out)
{
    int exchange = -1;
    if (iIndexMarket == 0)
        exchange = 0;
    else if (iIndexMarket == 1000)
        exchange = 1;
    else
        return false;
    double total = 0, circ = 0, value = 0, circValue = 0, book = 0, earnings = 0;
    for (std::uint32_t idx = 0; idx < m_Universe.Merchs().size(); ++idx) {
        const auto& m = m_Universe.Merchs()[idx];
        const auto& market = m_Universe.MarketOf(m);
        double eps = 0, nav = 0;
        marketsim::Quote q;
        // Stocks without finance figures or a quote are left out of all sums, so numerators and
        // divisors cover the same companies.
        if (market.exchange != exchange || market.reportType != 1 || !StockFinanceOf(m, eps, nav) ||
            !m_Engine.GetQuote(idx, q))
            continue;
        total += double(m.totalShares);
        circ += double(m.floatShares);
        value += q.last * double(m.totalShares);
        circValue += q.last * double(m.floatShares);
        // Per-share figures become company totals. Values 100 and 300 with earnings 10 and 5 thus
        // give 400 / 15 = 26.7 for the market, not 35, the mean of the two ratios.
        book += nav * double(m.totalShares);
        earnings += eps * double(m.totalShares);
    }
    // Book and earnings are divisors below, so a market that loses money as a whole has no answer
    // either.
    if (total <= 0 || book <= 0 || earnings <= 0)
        return false;
    out.m_afValues[0] = float(total);
    out.m_afValues[1] = float(circ);
    out.m_afValues[2] = float(value / book);
    out.m_afValues[3] = float(earnings * 100.0 / book);
    out.m_afValues[4] = float(value);
    out.m_afValues[5] = float(circValue);
    out.m_afValues[6] = float(value / earnings);
    return true;
}

void Feed::ServeGeneralNormal(int iStockMarket, Reply& r)
{
    auto resp = std::make_unique<CMmiRespGeneralNormal>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = iStockMarket;
    std::string code;
    if (!BenchmarkOf(iStockMarket, resp->m_iIndexMarketId, code) || !GeneralNormalOf(iStockMarket, resp->m_aRecords)) {
        resp->m_iErrorCode = EPEUnknownScope;
        // BenchmarkOf may have written the index market before it failed, so it is reset here.
        resp->m_iIndexMarketId = -1;
    } else {
        resp->m_StrIndexCode = FromUtf8(code);
        // A valid market whose stocks have no bars yet is told apart from an unknown one.
        if (resp->m_aRecords.empty())
            resp->m_iErrorCode = EPENoData;
    }
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeGeneralNormalByIndex(const CMmiReqGeneralNormalByIndex& req, Reply& r)
{
    // The index's exchange's A-share market.
    const std::string code = ToUtf8(req.m_StrMerchCode);
    int stockMarket = -1;
    // Searches the other way round: BenchmarkOf is asked for each of the two stock markets until
    // its index matches the request.
    for (const int market : {1, 1001}) {
        int indexMarket = -1;
        std::string indexCode;
        if (BenchmarkOf(market, indexMarket, indexCode) && indexMarket == req.m_iMarketId && indexCode == code)
            stockMarket = market;
    }
    if (stockMarket >= 0) {
        // ServeGeneralNormal adds the reply itself, so returning here keeps the request from being
        // answered twice.
        ServeGeneralNormal(stockMarket, r);
        return;
    }
    auto resp = std::make_unique<CMmiRespGeneralNormal>();
    resp->m_iCommunicationId = r.id;
    resp->m_iErrorCode = EPEUnknownMerch;
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeMerchTrendIndex(const CMmiReqMerchTrendIndex& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchTrendIndex>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    if (idx < 0)
        resp->m_iErrorCode = EPEUnknownMerch;
    else if (!TrendIndexOf(std::uint32_t(idx), resp->m_aRecords) || resp->m_aRecords.empty())
        resp->m_iErrorCode = EPENoData;
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeMerchAution(const CMmiReqMerchAution& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchAution>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    // Carries AuctionOf's reason into the answer, since its false has more than one cause.
    int error = EPENone;
    if (idx < 0)
        resp->m_iErrorCode = EPEUnknownMerch;
    else if (!AuctionOf(std::uint32_t(idx), resp->m_aRecords, error))
        resp->m_iErrorCode = error;
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeGeneralFinance(const CMmiReqGeneralFinance& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespGeneralFinance>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    if (!GeneralFinanceOf(req.m_iMarketId, resp->m_GeneralFinance))
        resp->m_iErrorCode = EPEUnknownScope;
    r.pluginResps.push_back(std::move(resp));
}

// Holdings are derived from hashes of the merchandise, so the same fund picks the same stocks at
// each request. They are built fund by fund and then turned round by stock, so all funds are
// worked out even when a single stock is asked.
void Feed::ServeFundHold(const CMmiReqFundHold& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespFundHold>();
    resp->m_iCommunicationId = r.id;
    const auto& merchs = m_Universe.Merchs();
    std::vector<std::uint32_t> stocks, funds;
    for (std::uint32_t i = 0; i < merchs.size(); ++i) {
        const auto& market = m_Universe.MarketOf(merchs[i]);
        if (merchs[i].kind == marketsim::Kind::Stock && market.reportType == 1 && merchs[i].floatShares > 0)
            stocks.push_back(i);
        else if (merchs[i].kind == marketsim::Kind::Fund)
            funds.push_back(i);
    }
    // -1 stands both for all stocks and for one not found, which is why the test below looks at
    // the requested market as well.
    const int only = req.m_iMarketId == -1 ? -1 : Find(req.m_iMarketId, req.m_StrMerchCode);
    if ((req.m_iMarketId != -1 && only < 0) || stocks.empty() || funds.empty()) {
        resp->m_iErrorCode = req.m_iMarketId != -1 && only < 0 ? EPEUnknownMerch : EPENoData;
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    // Funds hold the market's large companies: their picks come from the 40 stocks of the
    // largest tradable value (ties by universe order).
    std::stable_sort(stocks.begin(), stocks.end(), [&](std::uint32_t a, std::uint32_t b) {
        return double(merchs[a].floatShares) * merchs[a].basePrice > double(merchs[b].floatShares) * merchs[b].basePrice;
    });
    // Must follow the sort, which puts the largest first.
    if (stocks.size() > 40)
        stocks.resize(40);
    // Each fund's ten largest holdings: ten different stocks picked by the fund's own stream,
    // the top ten being 60 % of its net value in shares of the last report (valued at the
    // previous close).
    std::map<std::uint32_t, std::vector<T_FundHoldItem>> byStock;
    for (std::uint32_t f : funds) {
        const auto& fund = merchs[f];
        std::vector<std::uint32_t> picked;
        std::vector<double> weights;
        // A draw that hits a stock already picked is skipped and the next k tried. The bound of
        // 1000 ends the loop if draws keep repeating, leaving fewer than ten. The first draw
        // always picks, so the sum of weights is above zero.
        for (std::uint64_t k = 0; picked.size() < std::min<size_t>(10, stocks.size()) && k < 1000; ++k) {
            const std::uint32_t s = stocks[Mix64(fund.hash + k) % stocks.size()];
            if (std::find(picked.begin(), picked.end(), s) == picked.end()) {
                picked.push_back(s);
                // Weights lie between 0.5 and 1.5 and depend on the pair of fund and stock.
                weights.push_back(0.5 + Unit(Mix64(fund.hash ^ merchs[s].hash)));
            }
        }
        double weightSum = 0;
        for (double w : weights)
            weightSum += w;
        // The fund's size: a share of its stocks' tradable value.
        double holdingsValue = 0;
        for (std::uint32_t s : picked)
            holdingsValue += 0.004 * double(merchs[s].floatShares) * merchs[s].basePrice;
        const double netValue = holdingsValue / 0.6;
        for (size_t j = 0; j < picked.size(); ++j) {
            const auto& stock = merchs[picked[j]];
            marketsim::Quote q;
            const double price = m_Engine.GetQuote(picked[j], q) && q.prevClose > 0 ? q.prevClose : stock.basePrice;
            // With holdings of 60 million and a weight of 1.5 in a sum of 10 the stock gets 9
            // million, which is 9 percent of a net value of 100 million.
            const double value = holdingsValue * weights[j] / weightSum;
            T_FundHoldItem item;
            item.m_iFundMarketId = fund.market;
            item.m_StrFundCode = FromUtf8(fund.code);
            item.m_StrFundName = FromUtf8(fund.name);
            // Rounded to whole hundreds: 9000000 at a price of 7 is 1285714 shares, shown as
            // 1285700.
            item.m_fHolding = float(std::round(value / price / 100.0) * 100.0);
            // Both shares are fractions and start from the rounded holding, so they agree with the
            // number shown.
            item.m_fCompanyShare = stock.totalShares > 0 ? float(double(item.m_fHolding) / double(stock.totalShares)) : 0.f;
            item.m_fFundShare = float(double(item.m_fHolding) * price / netValue);
            // Between 0.7 and 1.3 times the present holding, again in hundreds.
            item.m_fPrevHolding = float(std::round(double(item.m_fHolding) * (0.7 + 0.6 * Unit(Mix64(fund.hash + stock.hash))) / 100.0) * 100.0);
            byStock[picked[j]].push_back(item);
        }
    }
    // The map is ordered by universe index, so the stocks come out in universe order.
    for (auto& [idx, items] : byStock) {
        if (only >= 0 && idx != std::uint32_t(only))
            continue;
        std::stable_sort(items.begin(), items.end(), [](const T_FundHoldItem& a, const T_FundHoldItem& b) {
            return a.m_fHolding > b.m_fHolding;
        });
        T_FundHold hold;
        hold.m_iMarketId = merchs[idx].market;
        hold.m_StrMerchCode = FromUtf8(merchs[idx].code);
        // Moves the list out of byStock, so sorting has to be done before, and the map's lists are
        // not used afterwards.
        hold.m_aFunds = std::move(items);
        resp->m_aStocks.push_back(std::move(hold));
    }
    // Also reached for a known stock outside the 40 largest, as funds pick only among those.
    if (resp->m_aStocks.empty())
        resp->m_iErrorCode = EPENoData;  // no fund holds it
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
