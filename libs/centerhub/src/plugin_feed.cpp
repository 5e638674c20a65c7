// Plug-in requests answered by the embedded market.
#include "feed.h"
#include "text_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace centerhub::detail {

namespace {

float Sign(double a, double b)
{
    return a > b ? 1.f : (a < b ? -1.f : 0.f);
}

// A zero whole gives 0 instead of an infinity or NaN, so callers can pass a missing price or
// volume unchecked.
float Percent(double part, double whole)
{
    return whole != 0 ? float(part * 100.0 / whole) : 0.f;
}

}  // namespace

// Fills the array a caller provides, which must hold kMerchIndexValueCount floats. The slot
// numbers are shared with the callers: ServeMerchSort picks its sort value from slots 0 and 1.
void MerchIndexValues(const marketsim::Quote& q, const marketsim::MerchInfo& m, float* v)
{
    std::fill(v, v + kMerchIndexValueCount, 0.f);
    const bool traded = q.tickCount > 0;
    // The values derived from the day's trades stay 0 until the first tick; the order book and the
    // plain counters below are filled either way.
    if (traded) {
        v[0] = Sign(q.last, q.average);
        v[1] = Sign(q.last, q.open);
        v[2] = float(q.ChangePercent());
        v[3] = Percent(q.high - q.low, q.prevClose);
        v[4] = Percent(double(q.outerVolume), double(q.volume));
        // Where the last price stands in the day's range: low 10, high 12 and last 11.5 give 75. A
        // day with a single price has no range and gives 0.
        v[6] = q.high > q.low ? Percent(q.last - q.low, q.high - q.low) : 0.f;
        v[7] = Percent(q.last - q.average, q.average);
        v[8] = Percent(q.last - q.open, q.open);
        v[9] = m.floatShares > 0 ? Percent(double(q.volume), double(m.floatShares)) : 0.f;
        v[26] = Percent(double(q.outerVolume - q.innerVolume), double(q.volume));
    }
    double bids = 0, asks = 0;
    for (int i = 0; i < 5 && i < marketsim::kLevels; ++i) {
        v[10 + i] = float(q.bidVolume[i]);
        v[15 + i] = float(q.askVolume[i]);
        bids += double(q.bidVolume[i]);
        asks += double(q.askVolume[i]);
    }
    // The balance of the book from -100 to 100: 300 bid against 100 asked gives 50, and an empty
    // book gives 0.
    v[5] = Percent(bids - asks, bids + asks);
    v[20] = float(q.tickCount);
    v[21] = float(q.volume);
    v[22] = float(q.amount);
    v[23] = float(q.curVolume);
    v[24] = float(q.openInterest);
    v[25] = float(q.openInterest - q.prevOpenInterest);
}

// The plug-in requests the market answers, each with its answer: one table for knowing a kind
// and for serving it.
const Feed::PluginServer* Feed::FindPluginServer(int iCommType)
{
// The cast to Req holds because an entry is only reached through its own kCommType, so a request
// must report the type of its real class.
#define PLUGIN_SERVER(Req, Fn) \
    {Req::kCommType, [](Feed& f, const CMmiQuotePluginBase& q, Reply& r) { f.Fn(static_cast<const Req&>(q), r); }}
    static const PluginServer kServers[] = {
        PLUGIN_SERVER(CMmiReqMerchIndex, ServeMerchIndex),
        PLUGIN_SERVER(CMmiReqMerchSort, ServeMerchSort),
        PLUGIN_SERVER(CMmiReqTickEx, ServeTickEx),
        PLUGIN_SERVER(CMmiReqHistoryTickEx, ServeHistoryTickEx),
        PLUGIN_SERVER(CMmiReqPeriodMerchSort, ServePeriodMerchSort),
        PLUGIN_SERVER(CMmiReqPeriodTickEx, ServePeriodTickEx),
        PLUGIN_SERVER(CMmiReqBlockSort, ServeBlockSort),
        PLUGIN_SERVER(CMmiReqLogicBlock, ServeLogicBlock),
        PLUGIN_SERVER(CMmiReqDKMoney, ServeDKMoney),
        PLUGIN_SERVER(CMmiReqMainMonitor, ServeMainMonitor),
        PLUGIN_SERVER(CMmiReqShortMonitor, ServeShortMonitor),
        PLUGIN_SERVER(CMmiReqMainMasukura, ServeMainMasukura),
        {CMmiReqGeneralNormal::kCommType,
         [](Feed& f, const CMmiQuotePluginBase& q, Reply& r) {
             // This server takes just the market id, not the request, so the macro does not fit
             // it.
             f.ServeGeneralNormal(static_cast<const CMmiReqGeneralNormal&>(q).m_iMarketId, r);
         }},
        PLUGIN_SERVER(CMmiReqGeneralNormalByIndex, ServeGeneralNormalByIndex),
        PLUGIN_SERVER(CMmiReqMerchTrendIndex, ServeMerchTrendIndex),
        PLUGIN_SERVER(CMmiReqMerchAution, ServeMerchAution),
        PLUGIN_SERVER(CMmiReqGeneralFinance, ServeGeneralFinance),
        PLUGIN_SERVER(CMmiReqFundHold, ServeFundHold),
        PLUGIN_SERVER(CMmiReqCustomMerchSort, ServeCustomMerchSort),
        PLUGIN_SERVER(CMmiReqMerchSortByDate, ServeMerchSortByDate),
        PLUGIN_SERVER(CMmiReqMerchBss, ServeMerchBss),
        PLUGIN_SERVER(CMmiReqChooseStock, ServeChooseStock),
        PLUGIN_SERVER(CMmiReqChooseStockStatus, ServeChooseStockStatus),
        PLUGIN_SERVER(CMmiReqDapanState, ServeDapanState),  // quote_requests_state.cpp
    };
#undef PLUGIN_SERVER
    // The table is static, so the returned pointer stays valid after the call.
    for (const PluginServer& s : kServers)
        if (s.type == iCommType)
            return &s;
    return nullptr;
}

bool Feed::IsServedPluginType(int e)
{
    return FindPluginServer(e) != nullptr;
}

Reply Feed::ServePlugin(const CMmiQuotePluginBase& req)
{
    Reply r;
    r.id = req.m_iCommunicationId;
    // A kind without a server still gets a reply with its id, but with no plug-in answer in it.
    if (const PluginServer* s = FindPluginServer(req.GetCommType()))
        s->serve(*this, req, r);
    return r;
}

void Feed::ServeMerchIndex(const CMmiReqMerchIndex& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchIndex>();
    resp->m_iCommunicationId = r.id;
    resp->m_iIndexSetId = req.m_iIndexSetId;
    // Adds one merchandise to the answer and its quote to the reply, in the same order. One that
    // is unknown or has no quote is left out silently.
    auto add = [&](int market, const CString& code) {
        const int idx = Find(market, code);
        marketsim::Quote q;
        if (idx < 0 || !m_Engine.GetQuote(std::uint32_t(idx), q))
            return;
        T_MerchIndexItem item;
        item.m_iMarketId = market;
        item.m_StrMerchCode = code;
        MerchIndexValues(q, m_Universe.Merchs()[size_t(idx)], item.m_aValues);
        resp->m_aItems.Add(item);
        // The prices the values were computed from, so a row shows both alike.
        r.quotes.push_back(MakeRecord(q));
    };
    add(req.m_iMarketId, req.m_StrMerchCode);
    for (int i = 0; i < int(req.m_aMerchMore.GetSize()); ++i)
        add(req.m_aMerchMore[i].m_iMarketId, req.m_aMerchMore[i].m_StrMerchCode);
    // Only an answer with no item at all is an error; a partly known list is answered with what
    // was found.
    if (resp->m_aItems.IsEmpty())
        resp->m_iErrorCode = EPEUnknownMerch;
    r.pluginResps.push_back(std::move(resp));
}

// Answers one page of a block, a market or everything, ranked by a signal. An unknown scope or
// sort key is answered with an error code and no rows, the scope being reported first when both
// are wrong.
void Feed::ServeMerchSort(const CMmiReqMerchSort& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchSort>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketKey = req.m_iMarketKey;
    resp->m_bDescSort = req.m_bDescSort;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    resp->m_iSortKey = req.m_iSortKey;

    // The key names a block first (2000 and up), else a market; -1 is every merchandise.
    const marketsim::Block* block = m_Universe.FindBlock(req.m_iMarketKey);
    std::vector<std::uint32_t> marketMerchs;
    if (!block && m_Universe.FindMarket(req.m_iMarketKey))
        marketMerchs = m_Universe.MerchsOfMarket(req.m_iMarketKey);
    else if (!block && req.m_iMarketKey != -1)
        resp->m_iErrorCode = EPEUnknownScope;
    // Doubles as the slot in the MerchIndexValues array; -1 marks a key that cannot be sorted by.
    const int valueIndex = req.m_iSortKey == EPSKSignal1 ? 0 : (req.m_iSortKey == EPSKSignal2 ? 1 : -1);
    if (resp->m_iErrorCode == EPENone && valueIndex < 0)
        resp->m_iErrorCode = EPEUnknownKey;
    if (resp->m_iErrorCode != EPENone) {
        r.pluginResps.push_back(std::move(resp));
        return;
    }

    // By the signal, then by change, then by code and market: one total order, so only the
    // page needs sorting. Only the keys are kept; the page's quotes are read again.
    struct Entry {
        float signal;
        double change;
        std::uint32_t idx;
    };
    std::vector<Entry> order;
    const size_t n = block ? block->members.size() : req.m_iMarketKey == -1 ? m_Universe.Merchs().size() : marketMerchs.size();
    order.reserve(n);
    float values[kMerchIndexValueCount];
    marketsim::Quote qt;
    for (size_t j = 0; j < n; ++j) {
        const std::uint32_t idx = block ? block->members[j] : req.m_iMarketKey == -1 ? std::uint32_t(j) : marketMerchs[j];
        // Merchandise without a quote are not ranked and do not count in the total either.
        if (!m_Engine.GetQuote(idx, qt))
            continue;
        MerchIndexValues(qt, m_Universe.Merchs()[idx], values);
        order.push_back({values[valueIndex], qt.ChangePercent(), idx});
    }
    const bool desc = req.m_bDescSort != FALSE;
    const auto& merchs = m_Universe.Merchs();
    auto before = [&](const Entry& a, const Entry& b) {
        if (a.signal != b.signal)
            return desc ? a.signal > b.signal : a.signal < b.signal;
        if (a.change != b.change)
            return desc ? a.change > b.change : a.change < b.change;
        // Ties go by ascending code and market whichever way the signal is sorted, so rows with
        // equal values keep one order from page to page.
        const auto& x = merchs[a.idx];
        const auto& y = merchs[b.idx];
        return x.code != y.code ? x.code < y.code : x.market < y.market;
    };
    // The total covers the whole scope, not the page, so the receiver can tell how many pages
    // there are.
    resp->m_iTotalCount = int(order.size());
    // Both ends are clamped: with 50 entries, start 40 and count 20 give rows 40 to 49. A start
    // past the end gives an empty page, and a negative count means all the rest.
    const size_t start = std::min(order.size(), size_t(std::max(0, req.m_iStart)));
    const size_t end = req.m_iCount < 0 ? order.size() : std::min(order.size(), start + size_t(req.m_iCount));
    // Everything up to the page's end is put in order, since the rows before the page decide which
    // ones fall into it.
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(end), order.end(), before);
    for (size_t i = start; i < end; ++i) {
        const auto& m = merchs[order[i].idx];
        resp->m_aMerchs.Add(CMerchKey(m.market, FromUtf8(m.code)));
        if (m_Engine.GetQuote(order[i].idx, qt))
            r.quotes.push_back(MakeRecord(qt));
    }
    r.pluginResps.push_back(std::move(resp));
}

// Adds to the sums already held, so the ticks of a day may be passed in several portions.
void TickExSums::Add(const std::vector<marketsim::Tick>& ticks)
{
    for (const auto& t : ticks) {
        allVolume += double(t.volume);
        allAmount += t.amount;
        // A tick that carries no deal count is taken as one deal.
        deals += size_t(std::max(1, t.deals));
        // Neutral ticks count in the totals above but belong to neither side, so bought plus sold
        // can be less than the whole amount.
        if (t.side == marketsim::Side::Neutral)
            continue;
        // The class goes by the amount of the single tick, largest first: a buy of 250,000 lands
        // in class 1, side 0.
        const int c = t.amount >= 1000000 ? 0 : t.amount >= 200000 ? 1 : t.amount >= 40000 ? 2 : 3;
        const int s = t.side == marketsim::Side::Buy ? 0 : 1;
        vol[c][s] += double(t.volume);
        amt[c][s] += t.amount;
    }
}

void TickExSums::Fill(const marketsim::MerchInfo& info, T_TickEx& out) const
{
    out = T_TickEx();
    out.m_iMarketId = info.market;
    out.m_StrMerchCode = FromUtf8(info.code);
    double bought = 0, sold = 0;
    for (int c = 0; c < 4; ++c) {
        // Each class takes a pair of slots, buy then sell: volumes in 1 to 8 and amounts in 11 to
        // 18. Class 2 thus has volumes in 5 and 6, amounts in 15 and 16.
        out.SetValue(1 + 2 * c, float(vol[c][0]));
        out.SetValue(2 + 2 * c, float(vol[c][1]));
        out.SetValue(11 + 2 * c, float(amt[c][0]));
        out.SetValue(12 + 2 * c, float(amt[c][1]));
        bought += amt[c][0];
        sold += amt[c][1];
    }
    // Slots 9 and 10 join the two smaller classes, bought and sold.
    out.SetValue(9, float(vol[2][0] + vol[3][0]));
    out.SetValue(10, float(vol[2][1] + vol[3][1]));
    out.SetValue(19, float(bought));
    out.SetValue(20, float(sold));
    const size_t n = deals;
    out.SetValue(21, n ? float(allAmount / double(n)) : 0.f);
    out.SetValue(22, n ? float(allVolume / double(n)) : 0.f);
    // The net amount bought in the two larger classes; negative when they sold more.
    out.SetValue(23, float(amt[0][0] + amt[1][0] - amt[0][1] - amt[1][1]));
    // These are plain fractions of the floating shares, not percentages. Without a share count the
    // slots keep what a fresh record holds.
    if (info.floatShares > 0) {
        out.SetValue(24, float((vol[0][0] + vol[0][1]) / double(info.floatShares)));
        out.SetValue(25, float((vol[1][0] + vol[1][1]) / double(info.floatShares)));
    }
    out.SetValue(26, float(allVolume));
    out.SetIntValue(27, int32_t(n));
    // The bought share of the sided amount, from 0 to 1: 300 bought and 100 sold give 0.75.
    out.SetValue(28, bought + sold > 0 ? float(bought / (bought + sold)) : 0.f);
}

// Sums up all ticks of one day, where day 0 means today. The index is used unchecked, so callers
// must have found the merchandise first.
bool Feed::DayTickEx(std::uint32_t idx, marketsim::Date day, T_TickEx& out)
{
    const auto& info = m_Universe.Merchs()[idx];
    const auto page = m_Engine.Ticks(info.Key(), 0, kAllTicks, day);
    // No deals: today before the first deal is a day of zeros; another day is not kept.
    if (page.ticks.empty() && day != 0)
        return false;
    TickExSums sums;
    sums.Add(page.ticks);
    sums.Fill(info, out);
    return true;
}

void Feed::ServeTickEx(const CMmiReqTickEx& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespTickEx>();
    resp->m_iCommunicationId = r.id;
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    T_TickEx rec;
    if (idx < 0)
        resp->m_iErrorCode = EPEUnknownMerch;
    else if (DayTickEx(std::uint32_t(idx), 0, rec))
        resp->m_aTickEx.Add(rec);
    else
        resp->m_iErrorCode = EPENoData;
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeHistoryTickEx(const CMmiReqHistoryTickEx& req, Reply& r)
{
    // Newest first: record 0 is today's, which the day's pushes replace.
    auto resp = std::make_unique<CMmiRespTickExList>();
    resp->m_iCommunicationId = r.id;
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    if (idx < 0) {
        resp->m_iErrorCode = EPEUnknownMerch;
    } else {
        const auto days = m_Engine.MinuteDays(m_Universe.Merchs()[size_t(idx)].Key());
        // A request for zero or fewer days is treated as one day.
        const size_t want = size_t(std::max(1, req.m_iDays));
        // With 10 days kept and 3 wanted this is 7, so the loop visits days 9, 8 and 7.
        const size_t from = days.size() > want ? days.size() - want : 0;
        // The test runs before the decrement, so the unsigned index also stops properly when from
        // is 0.
        for (size_t i = days.size(); i-- > from;) {
            T_TickEx rec;
            // A day whose ticks are no longer kept is skipped, so fewer records than asked for may
            // come back. Record and date are added together, which keeps both lists aligned by
            // index.
            if (DayTickEx(std::uint32_t(idx), days[i], rec)) {
                resp->m_aTickEx.Add(rec);
                resp->m_aDates.Add(days[i]);
            }
        }
        if (resp->m_aTickEx.IsEmpty())
            resp->m_iErrorCode = EPENoData;
    }
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
