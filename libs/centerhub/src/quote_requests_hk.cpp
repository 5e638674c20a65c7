// The embedded market's answers about Hong Kong detail data (brokers, broker positions and
// deal counts, odd lots, spread tables, A/H pairs, free texts) and linked merchandise
// (warrants and contracts of a stock, the underlying of a warrant, warrant conditions).
#include "feed.h"

#include "text_util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace centerhub::detail {

namespace {

using marketsim::Kind;

// Warrants and callable contracts share the underlying, strike and expiry handling below, so both
// count here; code that needs one of the two checks the kind itself.
bool IsDerivativeWarrant(Kind k) { return k == Kind::Warrant || k == Kind::Cbbc; }

// Starts a response about one merchandise by echoing the request's market and code with the
// communication id. Req must have both members; the caller fills in the rest and pushes the
// result.
template <class Resp, class Req>
std::unique_ptr<Resp> MerchResp(const Req& req, int id)
{
    auto resp = std::make_unique<Resp>();
    resp->m_iCommunicationId = id;
    resp->m_iMarketId = req.m_iMarketId;
    resp->m_StrMerchCode = req.m_StrMerchCode;
    return resp;
}

}  // namespace

// Builds a name from the index, not from the broker number. The first part changes with each k and
// the second after every 12: k = 13 takes entry 1 of both tables. The tables give 48 different
// names, and an index out of range, such as the -1 of BrokerIndexOf, gives an empty one.
CString BrokerNameOf(int k)
{
    static const wchar_t* const kFirst[] = {L"恒", L"信", L"华", L"盛", L"丰", L"达", L"安", L"富", L"联", L"泰", L"永", L"宏"};
    static const wchar_t* const kSecond[] = {L"通", L"利", L"升", L"源"};
    if (k < 0 || k >= kBrokerCount)
        return CString();
    CString s;
    s.Format(L"%s%s证券", kFirst[k % 12], kSecond[(k / 12) % 4]);
    return s;
}

// The inverse of BrokerNumberOf, found by trying each index in turn. A number that no broker has
// gives -1, which callers use as the test for an unknown broker.
int BrokerIndexOf(int iBrokerNo)
{
    for (int k = 0; k < kBrokerCount; ++k)
        if (BrokerNumberOf(k) == iBrokerNo)
            return k;
    return -1;
}

// Finds the pairs from the Hong Kong side: a merchandise with an aShare of the form market:code is
// linked to that A share. The pair takes the A share's name. Pairs are appended, so out is not
// cleared first.
void AHPairsOf(const marketsim::Universe& u, CAHPairArray& out)
{
    const auto& merchs = u.Merchs();
    for (const auto& m : merchs) {
        // An empty aShare has no colon either, so merchandise without an A share is skipped here.
        const size_t colon = m.aShare.find(':');
        if (colon == std::string::npos)
            continue;
        // The text before the colon is the numeric market id and the rest is the code. A pair
        // whose A share is not in the universe is left out, because its key and name could not be
        // filled in.
        const int a = u.Find(std::atoi(m.aShare.substr(0, colon).c_str()), m.aShare.substr(colon + 1));
        if (a < 0)
            continue;
        T_AHPair pair;
        pair.m_KeyH = CMerchKey(m.market, FromUtf8(m.code));
        pair.m_KeyA = CMerchKey(merchs[size_t(a)].market, FromUtf8(merchs[size_t(a)].code));
        pair.m_StrName = FromUtf8(merchs[size_t(a)].name);
        out.Add(pair);
    }
}

// Derives the price bands from TickSize by walking up the prices and closing a band wherever the
// step changes. The walk uses whole units of the last decimal place, so that adding thousands of
// small steps gathers no floating-point error. With 3 decimals the scale is 1000 and a price of
// 0.25 is 250 units.
void SpreadTableOf(const marketsim::MerchInfo& m, CSpreadTable& out)
{
    out.m_iMarketId = m.market;
    out.m_iTableId = 0;
    out.m_aBands.RemoveAll();
    std::int64_t scale = 1;
    for (int i = 0; i < m.decimals; ++i)
        scale *= 10;
    // The tick at a price, in units. Rounding is needed because a product such as 0.005 * 1000 may
    // not come out exact, and the minimum of 1 guarantees that the walk below moves forward and
    // ends.
    const auto stepAt = [&](std::int64_t units) { return std::max<std::int64_t>(1, std::llround(m.TickSize(double(units) / double(scale)) * double(scale))); };
    // Adds one band given in units; a negative upper bound means no limit and becomes the largest
    // float.
    auto add = [&](std::int64_t lower, std::int64_t upper, std::int64_t step) {
        T_SpreadBand b;
        b.m_fLower = float(double(lower) / double(scale));
        b.m_fUpper = upper < 0 ? std::numeric_limits<float>::max() : float(double(upper) / double(scale));
        b.m_fStep = float(double(step) / double(scale));
        out.m_aBands.Add(b);
    };
    // A fixed tick needs no walk: one band from 0 without an upper limit.
    if (m.tickUnits != 0) {
        add(0, -1, stepAt(0));
        return;
    }
    // The Hong Kong table, up to the exchange's highest price.
    const std::int64_t top = 9995 * scale;
    std::int64_t lower = 0, step = stepAt(0);
    for (std::int64_t p = 0; p < top; p += step) {
        const std::int64_t next = stepAt(p);
        // If the step is 1 unit below 250 and 5 from there, p reaches 250 with step 1, the band 0
        // to 250 is closed and the new one starts at 250. The step must change before the loop
        // adds it to p, so that the walk goes on with the new band's step.
        if (next != step) {
            add(lower, p, step);
            lower = p;
            step = next;
        }
    }
    // The loop closes a band only when a new step begins, so the last one is still open here.
    add(lower, top, step);
}

// Tries the request against each type handled here. True means it was answered, be it with a
// response or an error; false means it is of another type and nothing was added to the reply. The
// lambdas first resolve merchandise and the links between warrants and underlyings, which several
// branches share.
bool Feed::ServeHkDetail(const CMmiCommBase& req, Reply& r)
{
    const auto& merchs = m_Universe.Merchs();
    // An unknown market counts as one without broker queues, so callers need no separate null
    // check.
    auto hasBrokers = [&](std::int32_t market) {
        const marketsim::MarketInfo* mi = m_Universe.FindMarket(market);
        return mi && HasBrokerQueues(mi->reportType);
    };
    // A merchandise of the request, or an error answered (false).
    auto findMerch = [&](const CMmiMerchCommBase& q, bool needBrokers, int& idx) {
        idx = Find(q.m_iMarketId, q.m_StrMerchCode);
        if (idx < 0) {
            Error(r, req, 2, L"unknown merchandise");
            return false;
        }
        if (needBrokers && !hasBrokers(q.m_iMarketId)) {
            Error(r, req, 5, L"no Hong Kong detail data");
            return false;
        }
        return true;
    };
    // The underlying of a warrant or contract: an ordinary share or index of its exchange.
    auto underlyingOf = [&](const marketsim::MerchInfo& w) -> int {
        if (!IsDerivativeWarrant(w.kind) || w.underlying.empty())
            return -1;
        const marketsim::MarketInfo* wm = m_Universe.FindMarket(w.market);
        for (const auto& mk : m_Universe.Markets()) {
            if (!wm || mk.exchange != wm->exchange)
                continue;
            const int i = m_Universe.Find(mk.id, w.underlying);
            if (i >= 0 && !IsDerivativeWarrant(merchs[size_t(i)].kind))
                return i;
        }
        return -1;
    };
    // The warrants and contracts on a merchandise, in universe order.
    auto derivativesOf = [&](std::uint32_t idx) {
        std::vector<std::uint32_t> out;
        // The code comparison is the cheap filter; underlyingOf then confirms that the link leads
        // to this very merchandise and not to one with the same code elsewhere. For a warrant the
        // list is empty, since underlyingOf never returns one.
        for (std::uint32_t i = 0; i < merchs.size(); ++i)
            if (IsDerivativeWarrant(merchs[i].kind) && merchs[i].underlying == merchs[idx].code && underlyingOf(merchs[i]) == int(idx))
                out.push_back(i);
        return out;
    };

    if (auto* p = MmiCast<CMmiReqBroker>(&req)) {
        // The market names the exchange; without one, the breed does.
        const marketsim::MarketInfo* mi = m_Universe.FindMarket(p->m_iMarketId);
        const std::int32_t exchange = mi ? mi->exchange : p->m_iBreedId;
        bool any = false;
        for (const auto& mk : m_Universe.Markets())
            any = any || (mk.exchange == exchange && HasBrokerQueues(mk.reportType));
        if (!any) {
            // Code 5 means that the market or breed was given but has no brokers, code 3 that
            // neither was usable: an unknown market with breed -1 gives 3.
            Error(r, req, mi || p->m_iBreedId >= 0 ? 5 : 3, mi || p->m_iBreedId >= 0 ? L"no brokers" : L"unknown market");
            return true;
        }
        auto resp = std::make_unique<CMmiRespBroker>();
        resp->m_iCommunicationId = r.id;
        resp->m_iBreedId = exchange;
        // Indexes are sorted, not numbers, because the name is built from the index while the list
        // must run by ascending broker number.
        std::vector<int> order(kBrokerCount);
        for (int k = 0; k < kBrokerCount; ++k)
            order[size_t(k)] = k;
        std::sort(order.begin(), order.end(), [](int a, int b) { return BrokerNumberOf(a) < BrokerNumberOf(b); });
        for (int k : order) {
            CBrokerInfo b;
            b.m_iBreedId = exchange;
            b.m_iBrokerNo = BrokerNumberOf(k);
            b.m_StrName = BrokerNameOf(k);
            resp->m_aBrokers.Add(b);
        }
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqBrokerBuySell>(&req)) {
        // Markets without broker queues and repeats are dropped. A repeated market would be walked
        // twice below and double its brokers' places.
        std::vector<std::int32_t> markets;
        for (INT_PTR i = 0; i < p->m_aMarkets.GetSize(); ++i)
            if (hasBrokers(p->m_aMarkets[i]) && std::find(markets.begin(), markets.end(), p->m_aMarkets[i]) == markets.end())
                markets.push_back(p->m_aMarkets[i]);
        std::vector<int> brokers;  // broker numbers asked for that exist, each once
        for (INT_PTR i = 0; i < p->m_aBrokers.GetSize(); ++i)
            if (BrokerIndexOf(p->m_aBrokers[i]) >= 0 && std::find(brokers.begin(), brokers.end(), p->m_aBrokers[i]) == brokers.end())
                brokers.push_back(p->m_aBrokers[i]);
        // One usable market and one known broker are enough; the unusable ones beside them are
        // ignored without an error.
        if (markets.empty() || brokers.empty()) {
            Error(r, req, markets.empty() ? 3 : 6, markets.empty() ? L"no market with broker queues" : L"unknown broker");
            return true;
        }
        // broker -> side -> spread level -> (merchandise, places), from the queues now.
        std::map<int, std::map<int, std::map<int, std::vector<std::pair<std::uint32_t, int>>>>> places;
        for (std::int32_t market : markets)
            for (std::uint32_t idx : m_Universe.MerchsOfMarket(market)) {
                marketsim::Quote q;
                if (!m_Engine.GetQuote(idx, q))
                    continue;
                CRealtimeLevel2 l2;
                BrokerQueues(q, merchs[idx], l2);
                for (int side = 0; side < 2; ++side) {
                    const CLevel2DetailArray& queue = side == 0 ? l2.m_aBuyDetails : l2.m_aSellDetails;
                    // A queue is a flat list in which a spread entry sets the level for the broker
                    // entries after it, up to the next one. Entries before the first marker are at
                    // level 0, so the level must start afresh for each side.
                    int level = 0;
                    for (INT_PTR e = 0; e < queue.GetSize(); ++e) {
                        if (queue[e].m_iKind == CLevel2Detail::EKSpread) {
                            level = queue[e].m_iValue;
                            continue;
                        }
                        if (std::find(brokers.begin(), brokers.end(), queue[e].m_iValue) == brokers.end())
                            continue;
                        auto& list = places[queue[e].m_iValue][side][level];
                        // Merchandise is handled one at a time, so comparing with the last entry
                        // is enough to find the current one. A broker standing three times at one
                        // level of a stock gets one entry with count 3.
                        if (list.empty() || list.back().first != idx)
                            list.emplace_back(idx, 0);
                        ++list.back().second;
                    }
                }
            }
        auto resp = std::make_unique<CMmiRespBrokerBuySell>();
        resp->m_iCommunicationId = r.id;
        for (int no : brokers) {
            CBrokerInfo b;
            // The markets left passed hasBrokers, so the lookup cannot give null. All brokers are
            // labelled with the exchange of the first market, even if several were asked for.
            b.m_iBreedId = m_Universe.FindMarket(markets.front())->exchange;
            b.m_iBrokerNo = no;
            b.m_StrName = BrokerNameOf(BrokerIndexOf(no));
            for (int side = 0; side < 2; ++side) {
                CBrokerPositionArray& out = side == 0 ? b.m_aBuyPositions : b.m_aSellPositions;
                // Indexing creates empty maps for a broker with no places, so a known broker is
                // still answered, with empty position lists.
                for (const auto& [level, list] : places[no][side]) {
                    // Positions are flattened again with a marker ahead of each level above 0.
                    // Places at levels 0 and 2 give the level 0 entries, a marker with count 2,
                    // then the level 2 entries.
                    if (level > 0) {
                        T_BrokerPosition marker;
                        marker.m_iSpreadFlag = 1;
                        marker.m_iCount = level;
                        marker.m_StrCode.Format(L"%d", level);
                        out.Add(marker);
                    }
                    for (const auto& [idx, count] : list) {
                        T_BrokerPosition e;
                        e.m_iCount = count;
                        e.m_iMarketId = merchs[idx].market;
                        e.m_StrCode = FromUtf8(merchs[idx].code);
                        out.Add(e);
                    }
                }
            }
            resp->m_aBrokers.Add(b);
        }
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqBrokerInOut>(&req)) {
        int idx = -1;
        if (!findMerch(*p, true, idx))
            return true;
        const auto& m = merchs[size_t(idx)];
        // Each deal has a buying and a selling broker; counted in the group of its amount.
        std::map<int, std::pair<int, int>> counts[3];
        for (const auto& t : m_Engine.Ticks(m.Key(), 0, std::numeric_limits<size_t>::max(), 0).ticks) {
            // Large deals start at 500,000 and medium ones at 100,000, both inclusive: an amount
            // of 120,000 is in group 1, sent as type 2.
            const int group = t.amount >= 500000 ? 0 : t.amount >= 100000 ? 1 : 2;
            // The brokers are derived from the merchandise hash and the deal index, so a deal
            // keeps its brokers over repeated requests. Doubling the index leaves the odd numbers
            // for the seller, so no two draws share an input. One broker may come out on both
            // sides.
            const int buyer = BrokerNumberOf(int(Mix64(m.hash ^ (std::uint64_t(t.index) * 2)) % kBrokerCount));
            const int seller = BrokerNumberOf(int(Mix64(m.hash ^ (std::uint64_t(t.index) * 2 + 1)) % kBrokerCount));
            ++counts[group][buyer].first;
            ++counts[group][seller].second;
        }
        auto resp = MerchResp<CMmiRespBrokerInOut>(*p, r.id);
        for (int g = 0; g < 3; ++g) {
            std::vector<T_BrokerIO> list;
            for (const auto& [no, bs] : counts[g])
                list.push_back(T_BrokerIO{no, float(bs.first), float(bs.second)});
            // The list comes from the map in ascending broker number, and the stable sort keeps
            // that order between brokers with equal totals.
            std::stable_sort(list.begin(), list.end(), [](const T_BrokerIO& a, const T_BrokerIO& b) {
                return a.m_fBuy + a.m_fSell > b.m_fBuy + b.m_fSell;
            });
            T_BrokerIOItem item;
            item.m_iType = g + 1;
            for (const auto& b : list)
                item.m_aBrokerIO.Add(b);
            // A group without deals is still added, so the answer has three items in a fixed
            // order.
            resp->m_aBrokerIOItems.Add(item);
        }
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqOddLot>(&req)) {
        int idx = -1;
        if (!findMerch(*p, true, idx))
            return true;
        const auto& m = merchs[size_t(idx)];
        marketsim::Quote q;
        m_Engine.GetQuote(std::uint32_t(idx), q);
        auto resp = MerchResp<CMmiRespOddLot>(*p, r.id);
        // Odd lots wait at some of the book's prices; a lot of one share has none.
        for (int side = 0; side < 2 && m.lotSize > 1; ++side) {
            const double* prices = side == 0 ? q.bid : q.ask;
            for (int level = 0; level < marketsim::kLevels; ++level) {
                if (prices[level] <= 0)
                    continue;
                // The hash depends on the merchandise, price and side, so an odd lot stays the
                // same while its price remains in the book. The price is rounded to thousandths to
                // make it a whole number, and the side takes the lowest bit so that bid and ask
                // differ.
                const std::uint64_t h = Mix64(m.hash ^ Mix64(std::uint64_t(std::llround(prices[level] * 1000.0)) * 2 + std::uint64_t(side)));
                if (h % 3 == 0)
                    continue;
                T_OddLot o;
                o.m_fPrice = float(prices[level]);
                // The remainder plus 1 gives 1 to lotSize - 1, which is always less than a full
                // lot: 1 to 499 for a lot of 500. The shift drops low bits of the hash, which was
                // also used for the choice above.
                o.m_fVolume = float((h >> 8) % std::uint64_t(m.lotSize - 1) + 1);
                (side == 0 ? resp->m_aBuy : resp->m_aSell).Add(o);
            }
        }
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqSpreatTable>(&req)) {
        // The first merchandise stands for its whole market, so a market without members has no
        // table to give and is answered as unknown.
        const auto members = m_Universe.MerchsOfMarket(p->m_iMarketId);
        if (!m_Universe.FindMarket(p->m_iMarketId) || members.empty()) {
            Error(r, req, 3, L"unknown market");
            return true;
        }
        auto resp = std::make_unique<CMmiRespSpreatTable>();
        resp->m_iCommunicationId = r.id;
        CSpreadTable t;
        SpreadTableOf(merchs[members.front()], t);
        resp->m_aTables.Add(t);
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (MmiCast<CMmiReqAHsym>(&req)) {
        auto resp = std::make_unique<CMmiRespAHsym>();
        resp->m_iCommunicationId = r.id;
        AHPairsOf(m_Universe, resp->m_aPairs);
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqLinkMerch>(&req)) {
        int idx = -1;
        if (!findMerch(*p, false, idx))
            return true;
        auto resp = MerchResp<CMmiRespLinkMerch>(*p, r.id);
        // The underlying comes first, then the derivatives. A warrant yields at most its
        // underlying and a share its warrants and contracts; a merchandise with no links gets an
        // empty list, not an error.
        const int under = underlyingOf(merchs[size_t(idx)]);
        if (under >= 0)
            resp->m_aLinkMerchs.Add(CMerchKey(merchs[size_t(under)].market, FromUtf8(merchs[size_t(under)].code)));
        for (std::uint32_t i : derivativesOf(std::uint32_t(idx)))
            resp->m_aLinkMerchs.Add(CMerchKey(merchs[i].market, FromUtf8(merchs[i].code)));
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqLinkMainMerch>(&req)) {
        if (!m_Universe.FindMarket(p->m_iMarketId)) {
            Error(r, req, 3, L"unknown market");
            return true;
        }
        marketsim::RankQuery q;
        for (std::uint32_t idx : m_Universe.MainMerchs(p->m_iMarketId))
            q.keys.push_back(merchs[idx].Key());
        auto resp = std::make_unique<CMmiRespLinkMainMerch>();
        resp->m_iCommunicationId = r.id;
        resp->m_iMarketId = p->m_iMarketId;
        resp->m_iSortKey = p->m_iSortKey;
        resp->m_iSortDirection = p->m_iSortDirection;
        resp->m_iStart = p->m_iStart;
        // A known market without main merchandise is answered with an empty list and no ranking is
        // run.
        if (!q.keys.empty()) {
            // The default order is by code, ascending.
            const bool byDefault = p->m_iSortKey == CMmiReqLinkMainMerch::kLinkMainDefaultSort;
            q.field = byDefault ? marketsim::SortField::Code : marketsim::SortField(RankFieldOf(p->m_iSortKey));
            q.descending = !byDefault && p->m_iSortDirection != 0;
            // Negative values are raised to 0 before the conversion, as they would wrap to huge
            // numbers in size_t. A negative count therefore does not mean up to the end here.
            q.offset = size_t(std::max(0, p->m_iStart));
            q.count = size_t(std::max(0, p->m_iCount));
            const auto res = m_Engine.Rank(q);
            resp->m_iTotalCount = int(res.total);
            for (const auto& qt : res.quotes) {
                resp->m_aMerchs.Add(CMerchKey(qt.key.market, FromUtf8(qt.key.code)));
                r.quotes.push_back(MakeRecord(qt));
            }
        }
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqOriginMerchByWarrant>(&req)) {
        int idx = -1;
        if (!findMerch(*p, false, idx))
            return true;
        const int under = underlyingOf(merchs[size_t(idx)]);
        if (under < 0) {
            // Both cases share code 5, and the text tells a warrant whose underlying is missing
            // from a merchandise that is no warrant.
            Error(r, req, 5, IsDerivativeWarrant(merchs[size_t(idx)].kind) ? L"underlying not listed" : L"not a warrant");
            return true;
        }
        auto resp = MerchResp<CMmiRespOriginMerchByWarrant>(*p, r.id);
        resp->m_OriginKey = CMerchKey(merchs[size_t(under)].market, FromUtf8(merchs[size_t(under)].code));
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqConditionWarrantNX>(&req)) {
        int idx = -1;
        if (!findMerch(*p, false, idx))
            return true;
        // Each range is upper then lower; a 0 on either side leaves that side open (both 0: no
        // condition). A figure the market cannot compute for a merchandise (a warrant's call
        // level, say) fails any condition on it.
        auto inRange = [](float upper, float lower, bool has, double x) {
            if (upper == 0 && lower == 0)
                return true;
            if (!has)
                return false;
            return (lower == 0 || x >= double(lower)) && (upper == 0 || x <= double(upper));
        };
        std::vector<std::uint32_t> found;
        for (std::uint32_t i : derivativesOf(std::uint32_t(idx))) {
            const auto& w = merchs[i];
            const bool contract = w.kind == Kind::Cbbc;
            // Contracts take part only in a search of type 5, while ordinary warrants pass this
            // step for every type.
            if (w.kind != Kind::Warrant && !(contract && p->m_iType == 5))
                continue;
            if ((p->m_iType == 1 && w.optionType != 'C') || (p->m_iType == 2 && w.optionType != 'P'))
                continue;
            // Dates are whole numbers in year, month, day order, so comparing them as numbers
            // follows the calendar. Both ends are inclusive, and a value of 0 or less leaves that
            // end open.
            if ((p->m_iStartDate > 0 && w.expiry < p->m_iStartDate) || (p->m_iEndDate > 0 && w.expiry > p->m_iEndDate))
                continue;
            marketsim::DerivativeFigures f;
            marketsim::DerivativeFiguresAt(m_Engine, i, f);
            if (p->m_iGearing != 0) {
                // Gearing classes 1 to 4 are 0 to 1, 1 to 5, 5 to 10, and 10 up. The lower bound
                // belongs to the class, so a gearing of exactly 5 is in class 3. A class out of
                // range is clamped to the nearest, and 0 sets no condition.
                static const double kGearingBounds[5] = {0, 1, 5, 10, 1e300};
                const int g = std::clamp(p->m_iGearing, 1, 4);
                if (!f.hasPriceFigures || f.gearing < kGearingBounds[g - 1] || f.gearing >= kGearingBounds[g])
                    continue;
            }
            if (!inRange(p->m_fQuantityUpper, p->m_fQuantityLower, true, double(f.outstanding)))
                continue;
            const float* a = p->m_afRanges;
            // The array holds upper and lower pairs in the order strike, outstanding ratio,
            // conversion ratio, premium, call level, implied volatility, delta. Each test passes
            // the flag that says whether its own figure exists.
            if (!inRange(a[0], a[1], w.strike > 0, w.strike) || !inRange(a[2], a[3], w.issued > 0, f.outstandingRatio) ||
                !inRange(a[4], a[5], w.conversionRatio > 0, w.conversionRatio) ||
                !inRange(a[6], a[7], f.hasPriceFigures, f.premium) || !inRange(a[8], a[9], f.hasCallLevel, f.callLevel) ||
                !inRange(a[10], a[11], f.hasVolatility, f.impliedVolatility) ||
                !inRange(a[12], a[13], f.hasDelta, f.delta))
                continue;
            found.push_back(i);
        }
        auto resp = MerchResp<CMmiRespConditionWarrantNX>(*p, r.id);
        resp->m_iTotalCount = int(found.size());
        // The start counts from 1 here, and 0 or less is taken as 1. Start 11 with count 10 gives
        // the found entries 10 to 19, while the total covers all matches.
        const size_t first = size_t(std::max(1, p->m_iStart) - 1);
        for (size_t i = first; i < found.size() && i < first + size_t(std::max(0, p->m_iCount)); ++i)
            resp->m_aWarrants.Add(CMerchKey(merchs[found[i]].market, FromUtf8(merchs[found[i]].code)));
        r.resps.push_back(std::move(resp));
        return true;
    }

    if (auto* p = MmiCast<CMmiReqFreeText>(&req)) {
        int idx = -1;
        if (!findMerch(*p, true, idx))
            return true;
        const auto& m = merchs[size_t(idx)];
        auto resp = MerchResp<CMmiRespFreeText>(*p, r.id);
        if (IsDerivativeWarrant(m.kind) && m.expiry > 0) {
            // The expiry is split by its digits: the last two are the day, the two before them the
            // month, and the rest the year. A derivative without an expiry gets the plain lot text
            // below.
            resp->m_StrFreeText.Format(L"%s 行使价%.3f 到期日%04d-%02d-%02d 每手%d", m.optionType == 'P' ? L"沽" : L"购", m.strike,
                                       m.expiry / 10000, m.expiry / 100 % 100, m.expiry % 100, m.lotSize);
        } else {
            resp->m_StrFreeText.Format(L"每手%d股", m.lotSize);
            if (std::find(m.concepts.begin(), m.concepts.end(), std::string("港股通")) != m.concepts.end())
                resp->m_StrFreeText += L" 港股通标的";
        }
        r.resps.push_back(std::move(resp));
        return true;
    }
    return false;
}

}  // namespace centerhub::detail
