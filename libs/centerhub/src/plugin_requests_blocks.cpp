// Plug-in requests on the market's blocks: block figures and the order of a collection's blocks.
#include "centerhub/BlockConfig.h"
#include "feed.h"
#include "text_util.h"

#include <algorithm>

namespace centerhub::detail {

namespace {

// The kind of block a block collection of the configuration holds (false: none of the market's).
bool KindOfCollection(int iCollectionId, marketsim::BlockKind& kind)
{
    // A top block of the block tree stands for its collection.
    if (iCollectionId <= CBlockConfig::TopBlockIdOf(0))
        iCollectionId = -iCollectionId - 100;
    // kind is written only by the matching cases, so a caller must not use it after false.
    switch (iCollectionId) {
    case CBlockConfig::ECIStyle: kind = marketsim::BlockKind::Style; return true;
    case CBlockConfig::ECICurated: kind = marketsim::BlockKind::Curated; return true;
    case CBlockConfig::ECIMarketClass: kind = marketsim::BlockKind::Market; return true;
    case CBlockConfig::ECISector: kind = marketsim::BlockKind::Sector; return true;
    case CBlockConfig::ECIConcept: kind = marketsim::BlockKind::Concept; return true;
    case CBlockConfig::ECIRegion: kind = marketsim::BlockKind::Region; return true;
    default: return false;
    }
}

}  // namespace

// Works the figures out anew from the members' quotes at each call. An unknown block returns false
// and leaves out untouched; a known block returns true even if none of its members has traded,
// with the averages then left at their starting values.
bool Feed::LogicBlockOf(std::int32_t iBlockId, T_LogicBlock& out)
{
    const marketsim::Block* b = m_Universe.FindBlock(iBlockId);
    if (!b)
        return false;
    out = T_LogicBlock();
    out.m_iBlockId = iBlockId;
    double weight = 0, rise = 0, amplitude = 0, shares = 0, volume = 0, netVolume = 0;
    bool haveLead = false;
    // The figures of the block index's trading day: a member of a market that is closed that day
    // (still showing an earlier day) is left out, as the index leaves it out.
    marketsim::Date day = 0;
    // A block without an index, or whose index has no quote, leaves day at 0, which turns off the
    // day test in the loop below.
    if (const int ix = m_Universe.FindBlockIndex(iBlockId); ix >= 0) {
        marketsim::Quote iq;
        if (m_Engine.GetQuote(std::uint32_t(ix), iq))
            day = iq.tradingDay;
    }
    for (std::uint32_t idx : b->members) {
        marketsim::Quote q;
        if (!m_Engine.GetQuote(idx, q) || q.tickCount == 0 || (day && q.tradingDay != day))
            continue;
        const auto& m = m_Universe.Merchs()[idx];
        const double change = q.ChangePercent();
        // Weighted as the block's index weighs its members: tradable value at the previous close.
        const double w = marketsim::BlockMemberWeight(m, q.prevClose);
        // Sums of weight times figure, divided by the total weight after the loop: weights 3 and 1
        // with changes of 2 and -2 percent give (6 - 2) / 4 = 1 percent.
        weight += w;
        rise += w * change;
        amplitude += w * (q.prevClose > 0 ? (q.high - q.low) * 100.0 / q.prevClose : 0.0);
        shares += double(m.floatShares);
        volume += double(q.volume);
        netVolume += double(q.outerVolume - q.innerVolume);
        out.m_fAmount += float(q.amount);
        ++out.m_iTradedCount;
        // The comparison adds 0 or 1. An unchanged member counts on neither side, so rises and
        // falls together may be fewer than m_iTradedCount.
        out.m_iRiseCount += q.last > q.prevClose;
        out.m_iFallCount += q.last < q.prevClose;
        // haveLead makes the first traded member the leader whatever its change, so a block whose
        // members all fall still names its smallest loser.
        if (!haveLead || change > out.m_fLeadRise) {
            haveLead = true;
            out.m_fLeadRise = float(change);
            out.m_StrLeadName = FromUtf8(m.name);
            out.m_iLeadMarketId = m.market;
            out.m_StrLeadCode = FromUtf8(m.code);
        }
    }
    if (weight > 0) {
        out.m_fRisePercent = float(rise / weight);
        out.m_fAmplitude = float(amplitude / weight);
    }
    out.m_fVolume = float(volume);
    // A fraction, not a percentage like the amplitude above: 5 traded of 100 tradable gives 0.05.
    // Only the members counted in the loop add to shares.
    out.m_fTurnover = shares > 0 ? float(volume / shares) : 0.f;
    out.m_fRiseRatio = out.m_iTradedCount ? float(out.m_iRiseCount) / float(out.m_iTradedCount) : 0.f;
    // Outer 600 and inner 200 in a volume of 1000 give 0.4; more inner than outer volume makes it
    // negative.
    out.m_fNetBuyRatio = volume > 0 ? float(netVolume / volume) : 0.f;
    return true;
}

void Feed::ServeLogicBlock(const CMmiReqLogicBlock& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespLogicBlock>();
    resp->m_iCommunicationId = r.id;
    // Unknown ids are passed over without a trace, and an id asked twice is answered twice. The
    // error is set only when not one id was found.
    auto add = [&](std::int32_t id) {
        T_LogicBlock b;
        if (LogicBlockOf(id, b))
            resp->m_aLogicBlocks.Add(b);
    };
    add(req.m_iBlockId);
    for (int i = 0; i < int(req.m_aBlockIds.GetSize()); ++i)
        add(req.m_aBlockIds[i]);
    if (resp->m_aLogicBlocks.IsEmpty())
        resp->m_iErrorCode = EPEUnknownScope;
    r.pluginResps.push_back(std::move(resp));
}

void Feed::ServeBlockSort(const CMmiReqBlockSort& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespBlockSort>();
    resp->m_iCommunicationId = r.id;
    resp->m_iCollectionId = req.m_iCollectionId;
    resp->m_bDescSort = req.m_bDescSort;
    resp->m_iStart = req.m_iStart;
    resp->m_iCount = req.m_iCount;
    resp->m_iSortField = req.m_iSortField;
    marketsim::BlockKind kind{};
    // BlockSortValue is tried on an empty block just to learn whether it takes the field, before
    // any block is computed; the value itself is dropped.
    float probe = 0;
    if (!KindOfCollection(req.m_iCollectionId, kind))
        resp->m_iErrorCode = EPEUnknownScope;
    else if (!BlockSortValue(T_LogicBlock(), req.m_iSortField, probe))
        resp->m_iErrorCode = EPEUnknownKey;
    if (resp->m_iErrorCode != EPENone) {
        r.pluginResps.push_back(std::move(resp));
        return;
    }
    std::vector<std::pair<float, std::int32_t>> order;
    for (const auto& b : m_Universe.Blocks()) {
        T_LogicBlock lb;
        float v = 0;
        // The cheap tests stand first because LogicBlockOf walks all members of a block.
        if (b.kind == kind && !b.members.empty() && LogicBlockOf(b.id, lb) && BlockSortValue(lb, req.m_iSortField, v))
            order.emplace_back(v, b.id);
    }
    const bool desc = req.m_bDescSort != FALSE;
    // Both directions compare strictly, as a sort needs, so blocks of equal value keep the
    // universe's order whether rising or descending.
    std::stable_sort(order.begin(), order.end(), [desc](const auto& a, const auto& b) {
        return desc ? a.first > b.first : a.first < b.first;
    });
    // A negative start counts as 0 and one past the end gives an empty list without an error. A
    // negative count means all the rest: of 8 blocks, start 6 with count 5 returns the last two.
    const size_t start = std::min(order.size(), size_t(std::max(0, req.m_iStart)));
    const size_t end = req.m_iCount < 0 ? order.size() : std::min(order.size(), start + size_t(req.m_iCount));
    for (size_t i = start; i < end; ++i)
        resp->m_aBlockIds.Add(order[i].second);
    r.pluginResps.push_back(std::move(resp));
}

}  // namespace centerhub::detail
