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

float Percent(double part, double whole)
{
    return whole != 0 ? float(part * 100.0 / whole) : 0.f;
}

}  // namespace

void MerchIndexValues(const marketsim::Quote& q, const marketsim::MerchInfo& m, float* v)
{
    std::fill(v, v + kMerchIndexValueCount, 0.f);
    const bool traded = q.tickCount > 0;
    if (traded) {
        v[0] = Sign(q.last, q.average);
        v[1] = Sign(q.last, q.open);
        v[2] = float(q.ChangePercent());
        v[3] = Percent(q.high - q.low, q.prevClose);
        v[4] = Percent(double(q.outerVolume), double(q.volume));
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
    v[5] = Percent(bids - asks, bids + asks);
    v[20] = float(q.tickCount);
    v[21] = float(q.volume);
    v[22] = float(q.amount);
    v[23] = float(q.curVolume);
    v[24] = float(q.openInterest);
    v[25] = float(q.openInterest - q.prevOpenInterest);
}

bool Feed::IsServedPluginType(int e)
{
    return e == EPCTReqMerchIndex || e == EPCTReqMerchSort;
}

Reply Feed::ServePlugin(const CMmiQuotePluginBase& req)
{
    Reply r;
    r.id = req.m_iCommunicationId;
    if (auto* p = PluginCast<CMmiReqMerchIndex>(&req))
        ServeMerchIndex(*p, r);
    else if (auto* p = PluginCast<CMmiReqMerchSort>(&req))
        ServeMerchSort(*p, r);
    return r;
}

void Feed::ServeMerchIndex(const CMmiReqMerchIndex& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchIndex>();
    resp->m_iCommunicationId = r.id;
    resp->m_iIndexSetId = req.m_iIndexSetId;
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
    if (resp->m_aItems.IsEmpty())
        resp->m_iErrorCode = EPEUnknownMerch;
    r.pluginResps.push_back(std::move(resp));
}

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
    marketsim::RankQuery q;
    if (m_Universe.FindBlock(req.m_iMarketKey))
        q.blockId = req.m_iMarketKey;
    else if (m_Universe.FindMarket(req.m_iMarketKey))
        q.markets = {req.m_iMarketKey};
    else if (req.m_iMarketKey != -1)
        resp->m_iErrorCode = EPEUnknownScope;
    const int valueIndex = req.m_iSortKey == EPSKSignal1 ? 0 : (req.m_iSortKey == EPSKSignal2 ? 1 : -1);
    if (resp->m_iErrorCode == EPENone && valueIndex < 0)
        resp->m_iErrorCode = EPEUnknownKey;
    if (resp->m_iErrorCode != EPENone) {
        r.pluginResps.push_back(std::move(resp));
        return;
    }

    // The whole scope by change, then a stable sort by the signal: ties keep the change order.
    q.field = marketsim::SortField::ChangePercent;
    q.descending = req.m_bDescSort != FALSE;
    q.offset = 0;
    q.count = std::numeric_limits<size_t>::max() / 2;
    auto res = m_Engine.Rank(q);
    std::vector<std::pair<float, size_t>> order;
    order.reserve(res.quotes.size());
    float values[kMerchIndexValueCount];
    for (size_t i = 0; i < res.quotes.size(); ++i) {
        const auto& qt = res.quotes[i];
        MerchIndexValues(qt, m_Universe.Merchs()[qt.merchIndex], values);
        order.emplace_back(values[valueIndex], i);
    }
    const bool desc = req.m_bDescSort != FALSE;
    std::stable_sort(order.begin(), order.end(), [desc](const auto& a, const auto& b) {
        return desc ? a.first > b.first : a.first < b.first;
    });
    resp->m_iTotalCount = int(order.size());
    const size_t start = size_t(std::max(0, req.m_iStart));
    const size_t end = req.m_iCount < 0 ? order.size() : std::min(order.size(), start + size_t(req.m_iCount));
    for (size_t i = start; i < end; ++i) {
        const auto& qt = res.quotes[order[i].second];
        resp->m_aMerchs.Add(CMerchKey(qt.key.market, FromUtf8(qt.key.code)));
        r.quotes.push_back(MakeRecord(qt));
    }
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
