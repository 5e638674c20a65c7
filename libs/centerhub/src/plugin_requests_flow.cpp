// Plug-in requests on the market's deals: period statistics and their ranking, long/short
// money, main-force deals and short-term signals.
#include "feed.h"
#include "text_util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace centerhub::detail {

namespace {

constexpr double kMainForceAmount = 1000000;  // a main-force deal, and a big order
constexpr double kHugeAmount = 5000000;
constexpr double kFastMovePercent = 2.0;
constexpr std::int64_t kFastMoveWindow = 300;  // seconds

}  // namespace

bool Feed::PeriodTickEx(std::uint32_t idx, int days, T_TickEx& out)
{
    const auto& info = m_Universe.Merchs()[idx];
    const auto kept = m_Engine.MinuteDays(info.Key());
    if (days <= 0 || kept.size() < size_t(days))
        return false;
    TickExSums sums;
    for (size_t i = kept.size() - size_t(days); i < kept.size(); ++i)
        sums.Add(m_Engine.Ticks(info.Key(), 0, kAllTicks, kept[i]).ticks);
    sums.Fill(info, out);
    return true;
}

bool Feed::ScopeMerchs(const CString& StrScope, std::vector<std::uint32_t>& out) const
{
    out.clear();
    CString s = StrScope;
    s.Trim();
    wchar_t* end = nullptr;
    const long id = std::wcstol(s.GetString(), &end, 10);
    if (s.IsEmpty() || !end || *end)
        return false;
    if (id == -1) {
        for (std::uint32_t i = 0; i < m_Universe.Merchs().size(); ++i)
            out.push_back(i);
        return true;
    }
    if (const auto* b = m_Universe.FindBlock(std::int32_t(id))) {
        out = b->members;
        return true;
    }
    if (m_Universe.FindMarket(std::int32_t(id))) {
        out = m_Universe.MerchsOfMarket(std::int32_t(id));
        return true;
    }
    return false;
}

bool Feed::MonitorMerchs(int iNumber, int iMarketId, const CString& StrCode, const CPluginNumberedKeyArray& aMore,
                         std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (iNumber == EMSMarket || iNumber == EMSBlock) {
        CString id;
        id.Format(L"%d", iMarketId);
        return iMarketId != -1 && ScopeMerchs(id, out);
    }
    std::set<std::uint32_t> seen;
    auto add = [&](int market, const CString& code) {
        const int idx = Find(market, code);
        if (idx >= 0 && seen.insert(std::uint32_t(idx)).second)
            out.push_back(std::uint32_t(idx));
    };
    add(iMarketId, StrCode);
    for (int i = 0; i < int(aMore.GetSize()); ++i)
        add(aMore[i].m_iMarketId, aMore[i].m_StrMerchCode);
    return true;
}

void Feed::ServePeriodMerchSort(const CMmiReqPeriodMerchSort& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespPeriodMerchSort>();
    resp->m_iCommunicationId = r.id;
    resp->m_StrBlockId = req.m_StrBlockId;
    resp->m_bDescSort = req.m_bDescSort;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    resp->m_bytePeriod = req.m_bytePeriod;
    resp->m_iSortField = req.m_iSortField;
    std::vector<std::uint32_t> merchs;
    float probe = 0;
    if (!ScopeMerchs(req.m_StrBlockId, merchs))
        resp->m_iErrorCode = EPEUnknownScope;
    else if (!PeriodSortValue(T_TickEx(), req.m_iSortField, probe))
        resp->m_iErrorCode = EPEUnknownKey;
    else if (!IsStatisticPeriod(req.m_bytePeriod))
        resp->m_iErrorCode = EPEUnknownPeriod;
    if (resp->m_iErrorCode != EPENone) {
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    // Members without the period's days kept (too young) are not ranked.
    std::vector<std::pair<float, std::uint32_t>> order;
    for (std::uint32_t idx : merchs) {
        T_TickEx t;
        float v = 0;
        if (PeriodTickEx(idx, req.m_bytePeriod, t) && PeriodSortValue(t, req.m_iSortField, v))
            order.emplace_back(v, idx);
    }
    const bool desc = req.m_bDescSort != FALSE;
    // Ties in universe order, so one market answers one order.
    std::stable_sort(order.begin(), order.end(), [desc](const auto& a, const auto& b) {
        return desc ? a.first > b.first : a.first < b.first;
    });
    resp->m_iTotalCount = int(order.size());
    const size_t start = std::min(order.size(), size_t(std::max(0, req.m_iStart)));
    const size_t end = req.m_iCount < 0 ? order.size() : std::min(order.size(), start + size_t(req.m_iCount));
    for (size_t i = start; i < end; ++i) {
        const auto& m = m_Universe.Merchs()[order[i].second];
        resp->m_aMerchs.Add(CMerchKey(m.market, FromUtf8(m.code)));
        marketsim::Quote q;
        if (m_Engine.GetQuote(order[i].second, q))
            r.quotes.push_back(MakeRecord(q));
    }
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServePeriodTickEx(const CMmiReqPeriodTickEx& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMerchPeriodTickEx>();
    resp->m_iCommunicationId = r.id;
    resp->SetKind(MerchPeriodTickExKind(req.m_bytePeriod));
    resp->m_bytePeriod = req.m_bytePeriod;
    if (!IsStatisticPeriod(req.m_bytePeriod)) {
        resp->m_iErrorCode = EPEUnknownPeriod;
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    bool known = false;
    auto add = [&](int market, const CString& code) {
        const int idx = Find(market, code);
        if (idx < 0)
            return;
        known = true;
        T_TickEx t;
        if (PeriodTickEx(std::uint32_t(idx), req.m_bytePeriod, t))
            resp->m_aTickEx.Add(t);
    };
    add(req.m_iMarketId, req.m_StrMerchCode);
    // Every key of one request is answered for the request's period.
    for (int i = 0; i < int(req.m_aMerchMore.GetSize()); ++i)
        add(req.m_aMerchMore[i].m_iMarketId, req.m_aMerchMore[i].m_StrMerchCode);
    if (resp->m_aTickEx.IsEmpty())
        resp->m_iErrorCode = known ? EPENoData : EPEUnknownMerch;
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeDKMoney(const CMmiReqDKMoney& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespDKMoney>();
    resp->m_iCommunicationId = r.id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    const int idx = Find(req.m_iMarketId, req.m_StrMerchCode);
    T_TickEx t;
    if (idx < 0) {
        resp->m_iErrorCode = EPEUnknownMerch;
    } else if (!DayTickEx(std::uint32_t(idx), 0, t) || t.Value(19) + t.Value(20) <= 0) {
        // Before a deal at either side there is no share to give.
        resp->m_iErrorCode = EPENoData;
    } else {
        resp->m_fLongAmount = t.Value(19);
        resp->m_fShortAmount = t.Value(20);
        const double all = double(resp->m_fLongAmount) + double(resp->m_fShortAmount);
        resp->m_fLongPercent = float(resp->m_fLongAmount * 100.0 / all);
        resp->m_fShortPercent = float(resp->m_fShortAmount * 100.0 / all);
    }
    r.pluginResps.push_back(std::move(resp));
}

void MainMonitorNodes(const std::vector<marketsim::Tick>& ticks, size_t from, std::vector<T_MainMonitorNode>& out)
{
    for (size_t i = from; i < ticks.size(); ++i) {
        const auto& t = ticks[i];
        if (t.amount < kMainForceAmount || t.side == marketsim::Side::Neutral)
            continue;
        T_MainMonitorNode n;
        n.m_iTime = std::int32_t(t.time);
        n.m_fPrice = float(t.price);
        n.m_fVolume = float(t.volume);
        n.m_cKind = t.side == marketsim::Side::Buy ? 'A' : 'B';
        out.push_back(n);
    }
}

void ShortMonitorEvents(const std::vector<marketsim::Tick>& ticks, size_t from, double prevClose,
                        std::vector<T_ShortMonitorEvent>& out)
{
    // A fast move is signalled once per window: the walk back looks at the deals of the last
    // five minutes, and a signal needs a window without one before it.
    std::int64_t lastMove = std::numeric_limits<std::int64_t>::min() / 2;
    size_t back = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const auto& t = ticks[i];
        while (back < i && ticks[back].time < t.time - kFastMoveWindow)
            ++back;
        T_ShortMonitorEvent e;
        e.m_iTime = std::int32_t(t.time);
        e.m_fPrice = float(t.price);
        e.m_fVolume = float(t.volume);
        e.m_uDirection = t.side == marketsim::Side::Sell ? 1 : 0;
        const double base = ticks[back].price;
        if (base > 0 && t.time - lastMove >= kFastMoveWindow) {
            const double move = (t.price - base) * 100.0 / base;
            if (std::fabs(move) >= kFastMovePercent) {
                lastMove = t.time;
                if (i >= from) {
                    T_ShortMonitorEvent m = e;
                    m.m_uKind = ESMKFastMove;
                    m.m_fRise = float(move);
                    m.m_uDirection = move < 0 ? 1 : 0;
                    out.push_back(m);
                }
            }
        }
        if (i < from || t.amount < kMainForceAmount || t.side == marketsim::Side::Neutral)
            continue;
        e.m_uKind = t.amount > kHugeAmount ? ESMKHugeTrade : ESMKBigOrder;
        e.m_fRise = prevClose > 0 ? float((t.price - prevClose) * 100.0 / prevClose) : 0.f;
        out.push_back(e);
    }
}

void Feed::ServeMainMonitor(const CMmiReqMainMonitor& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMainMonitor>();
    resp->m_iCommunicationId = r.id;
    std::vector<std::uint32_t> merchs;
    if (!MonitorMerchs(req.m_iNumber, req.m_iMarketId, req.m_StrMerchCode, req.m_aMerchMore, merchs)) {
        resp->m_iErrorCode = EPEUnknownScope;
    } else if (merchs.empty()) {
        resp->m_iErrorCode = EPEUnknownMerch;
    } else {
        for (std::uint32_t idx : merchs) {
            const auto& info = m_Universe.Merchs()[idx];
            T_MainMonitorItem item;
            MainMonitorNodes(m_Engine.Ticks(info.Key(), 0, kAllTicks).ticks, 0, item.m_aNodes);
            if (item.m_aNodes.empty())
                continue;
            item.m_iMarketId = info.market;
            item.m_StrMerchCode = FromUtf8(info.code);
            resp->m_aItems.push_back(std::move(item));
        }
    }
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeShortMonitor(const CMmiReqShortMonitor& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespShortMonitor>();
    resp->m_iCommunicationId = r.id;
    std::vector<std::uint32_t> merchs;
    if (!MonitorMerchs(req.m_iNumber, req.m_iMarketId, req.m_StrMerchCode, req.m_aMerchMore, merchs)) {
        resp->m_iErrorCode = EPEUnknownScope;
    } else if (merchs.empty()) {
        resp->m_iErrorCode = EPEUnknownMerch;
    } else {
        for (std::uint32_t idx : merchs) {
            const auto& info = m_Universe.Merchs()[idx];
            marketsim::Quote q;
            m_Engine.GetQuote(idx, q);
            T_ShortMonitorItem item;
            ShortMonitorEvents(m_Engine.Ticks(info.Key(), 0, kAllTicks).ticks, 0, q.prevClose, item.m_aEvents);
            if (item.m_aEvents.empty())
                continue;
            item.m_iMarketId = info.market;
            item.m_StrMerchCode = FromUtf8(info.code);
            resp->m_aItems.push_back(std::move(item));
        }
    }
    r.pluginResps.push_back(std::move(resp));
}

void Feed::MainMasukuraOf(std::uint32_t idx, T_MainMasukura& out)
{
    const auto& info = m_Universe.Merchs()[idx];
    out = T_MainMasukura();
    out.m_iMarketId = info.market;
    out.m_StrMerchCode = FromUtf8(info.code);
    struct Sum {
        double net = 0, amount = 0;
        int deals = 0;
        void Add(const marketsim::Tick& t)
        {
            amount += t.amount;
            if (t.amount < kMainForceAmount || t.side == marketsim::Side::Neutral)
                return;
            net += t.side == marketsim::Side::Buy ? t.amount : -t.amount;
            ++deals;
        }
    };
    // Groups: today, 3, 5 and 10 kept days (fewer when the market keeps fewer), last 30 minutes.
    Sum sums[5];
    const auto kept = m_Engine.MinuteDays(info.Key());
    const marketsim::UtcSeconds recent = m_Engine.Now() - 1800;
    for (size_t back = 0; back < kept.size() && back < 10; ++back) {
        const auto ticks = m_Engine.Ticks(info.Key(), 0, kAllTicks, kept[kept.size() - 1 - back]).ticks;
        for (const auto& t : ticks) {
            if (back == 0) {
                sums[0].Add(t);
                if (t.time >= recent)
                    sums[4].Add(t);
            }
            if (back < 3)
                sums[1].Add(t);
            if (back < 5)
                sums[2].Add(t);
            sums[3].Add(t);
        }
    }
    for (int g = 0; g < 5; ++g) {
        const int k = kMasukuraFirstValue + 3 * g;
        out.SetValue(k, float(sums[g].net));
        out.SetIntValue(k + 1, sums[g].deals);
        out.SetValue(k + 2, sums[g].amount > 0 ? float(sums[g].net * 100.0 / sums[g].amount) : 0.f);
    }
}

void Feed::ServeMainMasukura(const CMmiReqMainMasukura& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespMainMasukura>();
    resp->m_iCommunicationId = r.id;
    auto add = [&](int market, const CString& code) {
        const int idx = Find(market, code);
        if (idx < 0)
            return;
        T_MainMasukura m;
        MainMasukuraOf(std::uint32_t(idx), m);
        resp->m_aItems.Add(m);
    };
    add(req.m_iMarketId, req.m_StrMerchCode);
    for (int i = 0; i < int(req.m_aMerchMore.GetSize()); ++i)
        add(req.m_aMerchMore[i].m_iMarketId, req.m_aMerchMore[i].m_StrMerchCode);
    if (resp->m_aItems.IsEmpty())
        resp->m_iErrorCode = EPEUnknownMerch;
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
