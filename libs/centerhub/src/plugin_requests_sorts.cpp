// Plug-in sorts of a list the asker gives, and the rankings of a past trading day.
#include "feed.h"
#include "market_model.h"
#include "text_util.h"

#include <marketsim/calendar.h>

#include <algorithm>
#include <cmath>

namespace centerhub::detail {

namespace {

// The figure of a custom sort key (false for a key the market has no figure for).
bool CustomSortValue(int key, const marketsim::Quote& q, const marketsim::MerchInfo& m, double& v)
{
    // Filled by MerchIndexValues for the three keys that read it; the other keys leave it unset.
    float values[kMerchIndexValueCount];
    switch (key) {
    case ECSKLast: v = q.last; return true;
    case ECSKPrevClose: v = q.prevClose; return true;
    case ECSKChangePercent: v = q.ChangePercent(); return true;
    // Volume as a percentage of the floating shares: 2,000,000 traded of 100,000,000 gives 2.0.
    // Without a float the figure is 0, which also avoids a division by zero.
    case ECSKTurnover: v = m.floatShares > 0 ? double(q.volume) * 100.0 / double(m.floatShares) : 0.0; return true;
    case ECSKSignal1:
    case ECSKSignal2:
    case ECSKOrderImbalance:
        MerchIndexValues(q, m, values);
        v = values[key == ECSKSignal1 ? 0 : key == ECSKSignal2 ? 1 : 5];
        return true;
    case ECSKPe: {
        double eps = 0, nav = 0;
        // A share without positive earnings gets 0, so it ranks ahead of real ratios in an
        // ascending sort. A price of 30 with earnings of 1.5 a share gives 20.
        v = StockFinanceOf(m, eps, nav) && eps > 0 ? q.last / eps : 0.0;
        return true;
    }
    case ECSKChange: v = q.Change(); return true;
    case ECSKVolume: v = double(q.volume); return true;
    case ECSKAmount: v = q.amount; return true;
    case ECSKMarketValue: v = q.last * double(m.totalShares); return true;
    case ECSKCircMarketValue: v = q.last * double(m.floatShares); return true;
    case ECSKAmplitude: v = q.tickCount && q.prevClose > 0 ? (q.high - q.low) * 100.0 / q.prevClose : 0.0; return true;
    case ECSKCode: v = 0; return true;  // ties: the code order
    default: return false;
    }
}

}  // namespace

// Resolves the asker's list to universe indexes, computes one figure for each, sorts them and
// returns the requested window. The window's keys go into the plug-in response and their quotes
// into r.quotes. Each path pushes exactly one response, errors included.
void Feed::ServeCustomMerchSort(const CMmiReqCustomMerchSort& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespCustomMerchSort>();
    resp->m_iCommunicationId = r.id;
    resp->m_bDescSort = req.m_bDescSort;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    resp->m_iSortKey = req.m_iSortKey;
    double probe = 0;
    // Whether a key is known depends on the key alone, so an empty quote is enough to test it.
    // Testing first lets the loop below ignore the return value, and tells an unknown key apart
    // from a list with nothing usable in it.
    if (!CustomSortValue(req.m_iSortKey, marketsim::Quote(), marketsim::MerchInfo(), probe)) {
        resp->m_iErrorCode = EPEUnknownKey;
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    struct Entry {
        double value;
        std::uint32_t idx;
    };
    std::vector<Entry> order;
    for (int i = 0; i < int(req.m_aMerchs.GetSize()); ++i) {
        const int idx = Find(req.m_aMerchs[i].m_iMarketId, req.m_aMerchs[i].m_StrMerchCode);
        marketsim::Quote q;
        // Unknown codes and merchandise without a quote are dropped silently, and a repeated one
        // keeps its first entry. The total count is therefore that of the entries kept, which can
        // be less than the length of the list sent.
        if (idx < 0 || !m_Engine.GetQuote(std::uint32_t(idx), q) ||
            std::any_of(order.begin(), order.end(), [&](const Entry& e) { return e.idx == std::uint32_t(idx); }))
            continue;
        double v = 0;
        CustomSortValue(req.m_iSortKey, q, m_Universe.Merchs()[size_t(idx)], v);
        order.push_back({v, std::uint32_t(idx)});
    }
    if (order.empty()) {
        resp->m_iErrorCode = EPEUnknownMerch;
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    const bool desc = req.m_bDescSort != FALSE;
    const auto& merchs = m_Universe.Merchs();
    // The direction applies to the chosen key. For the code key all values are 0, so the codes are
    // compared first. Ties on other keys go by ascending code and then market even in a descending
    // sort, which keeps pages consistent between requests.
    std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        const auto& x = merchs[a.idx];
        const auto& y = merchs[b.idx];
        if (req.m_iSortKey == ECSKCode && x.code != y.code)
            return desc ? x.code > y.code : x.code < y.code;
        if (a.value != b.value)
            return desc ? a.value > b.value : a.value < b.value;
        return x.code != y.code ? x.code < y.code : x.market < y.market;
    });
    resp->m_iTotalCount = int(order.size());
    const size_t start = std::min(order.size(), size_t(std::max(0, req.m_iStart)));
    // A negative count means up to the end. With 12 entries, start 5 and count 10 the window is 5
    // to 11; a start past the end gives an empty window, not an error.
    const size_t end = req.m_iCount < 0 ? order.size() : std::min(order.size(), start + size_t(req.m_iCount));
    for (size_t i = start; i < end; ++i) {
        const auto& m = merchs[order[i].idx];
        resp->m_aMerchs.Add(CMerchKey(m.market, FromUtf8(m.code)));
        marketsim::Quote q;
        if (m_Engine.GetQuote(order[i].idx, q))
            r.quotes.push_back(MakeRecord(q));
    }
    r.pluginResps.push_back(std::move(resp));
}

// Ranks the stocks of a scope by their day bar of a past trading day, highest first. The request
// is checked before any bars are read, and the result carries the ranked figure, that day's close
// and the change since.
void Feed::ServeMerchSortByDate(const CMmiReqMerchSortByDate& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchSortByDate>();
    resp->m_iCommunicationId = r.id;
    resp->m_uMarketKey = req.m_uMarketKey;
    resp->m_uSortKind = req.m_uSortKind;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    std::vector<std::uint32_t> merchs;
    CString scope;
    scope.Format(L"%u", unsigned(req.m_uMarketKey));
    if (!ScopeMerchs(scope, merchs)) {
        resp->m_iErrorCode = EPEUnknownScope;
    } else if (req.m_uSortKind != EDSKRise && req.m_uSortKind != EDSKAmount && req.m_uSortKind != EDSKTurnover) {
        resp->m_iErrorCode = EPEUnknownKey;
    }
    // The China calendar's trading day of the time, not after now.
    const auto& cal = marketsim::TradingCalendar::Get(marketsim::CalendarId::China);
    // A time before a day's open ranks the trading day before.
    marketsim::Date day = req.m_llTime > 0 ? cal.OnOrBefore(marketsim::LocalDate(req.m_llTime)) : 0;
    // Trading starts at 9:30 Beijing time. On a Monday at 9:00 the day found is Monday, which has
    // no trades yet, so Friday is ranked if it was a trading day.
    if (day && req.m_llTime < marketsim::BeijingTime(day, 9, 30))
        day = cal.Prev(day);
    // An earlier scope or key error is kept, since it says more than a missing day would.
    if (resp->m_iErrorCode == EPENone && (req.m_llTime <= 0 || req.m_llTime > m_Engine.Now() || !day))
        resp->m_iErrorCode = EPENoData;
    if (resp->m_iErrorCode != EPENone) {
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    resp->m_iDate = day;
    struct Entry {
        double value;
        std::uint32_t idx;
        double close;
        double since;
    };
    std::vector<Entry> order;
    for (std::uint32_t idx : merchs) {
        const auto& m = m_Universe.Merchs()[idx];
        if (m.kind != marketsim::Kind::Stock)
            continue;
        // The day's bar and the one before it, for the change.
        const auto bars = m_Engine.DayBars(m.Key(), cal.Prev(day), day);
        // The range can hold just the day before, for a stock that did not trade on the day asked;
        // it must not be ranked on that older bar.
        if (bars.empty() || bars.back().date != day)
            continue;
        const marketsim::Bar& bar = bars.back();
        // With no bar on the trading day before, the rise is measured from the day's own open.
        // Otherwise a close of 11 after 10 gives 10.0.
        const double prev = bars.size() > 1 ? bars[bars.size() - 2].close : bar.open;
        marketsim::Quote q;
        m_Engine.GetQuote(idx, q);
        double v = 0;
        if (req.m_uSortKind == EDSKRise)
            v = prev > 0 ? (bar.close - prev) * 100.0 / prev : 0.0;
        else if (req.m_uSortKind == EDSKAmount)
            v = bar.amount;
        else
            v = m.floatShares > 0 ? double(bar.volume) * 100.0 / double(m.floatShares) : 0.0;
        // The last figure is the percentage move from that day's close to the latest price: 20
        // then and 21 now gives 5.0.
        order.push_back({v, idx, bar.close, bar.close > 0 ? (q.last - bar.close) * 100.0 / bar.close : 0.0});
    }
    const auto& all = m_Universe.Merchs();
    std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        if (a.value != b.value)
            return a.value > b.value;
        return all[a.idx].code != all[b.idx].code ? all[a.idx].code < all[b.idx].code : all[a.idx].market < all[b.idx].market;
    });
    const size_t start = std::min(order.size(), size_t(std::max(0, req.m_iStart)));
    const size_t end = req.m_iCount < 0 ? order.size() : std::min(order.size(), start + size_t(req.m_iCount));
    for (size_t i = start; i < end; ++i) {
        T_MerchSortByDateItem item;
        item.m_iMarketId = all[order[i].idx].market;
        item.m_StrMerchCode = FromUtf8(all[order[i].idx].code);
        item.m_afValues[0] = float(order[i].value);
        item.m_afValues[1] = float(order[i].close);
        item.m_afValues[2] = float(order[i].since);
        resp->m_aItems.push_back(item);
    }
    // A window past the end of the ranking is reported as no data too, with the date already
    // filled in.
    if (resp->m_aItems.empty())
        resp->m_iErrorCode = EPENoData;
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
