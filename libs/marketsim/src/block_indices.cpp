// The indices of the sector, concept and region blocks: one index merchandise per block, in the
// Shanghai index market, moved by its members: an index starts at 1000 points and each day (and
// during the day) changes by its members' change weighted as the block figures weigh them
// (BlockMemberWeight); the engine walks the members beside it. Its volume is theirs.
#include "gen.h"

#include <marketsim/universe.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace marketsim {

std::string BlockIndexCode(std::int32_t blockId) {
    char code[8];
    std::snprintf(code, sizeof code, "88%04d", int(blockId % 10000));
    return code;
}

std::string BlockCloudCode(std::int32_t blockId) {
    return "BK" + std::to_string(blockId);
}

int Universe::FindBlockIndex(std::int32_t blockId) const {
    const Block* b = FindBlock(blockId);
    if (!b || b->kind == BlockKind::Market) return -1;
    const int i = Find(kBlockIndexMarket, BlockIndexCode(blockId));
    return i >= 0 && merchs_[size_t(i)].blockId == blockId ? i : -1;
}

void Universe::AddBlockIndices() {
    const MarketInfo* mk = FindMarket(kBlockIndexMarket);
    if (!mk) return;
    for (const Block& b : blocks_) {
        if (b.kind == BlockKind::Market || b.members.empty()) continue;
        const std::string code = BlockIndexCode(b.id);
        const std::string key = std::to_string(mk->id) + ":" + code;
        if (byKey_.count(key)) continue;  // already there (a rebuild after AddSynthetic)
        double vol = 0;
        std::int64_t volume = 0;
        double amount = 0;
        for (std::uint32_t idx : b.members) {
            const MerchInfo& x = merchs_[idx];
            vol += x.volatility;
            volume += x.baseVolume;
            amount += double(x.baseVolume) * x.basePrice * x.multiplier;
        }
        const double n = double(b.members.size());
        MerchInfo m;
        m.market = mk->id;
        m.code = code;
        m.name = b.name;
        m.pinyin = "BK" + code.substr(2);
        m.kind = Kind::Index;
        m.lotSize = mk->lotSize;
        m.decimals = mk->decimals;
        m.tickUnits = mk->tickUnits;
        m.basePrice = 1000.0;
        // Members move partly together: the spread of their average falls slower than 1/sqrt(n).
        m.volatility = std::max(0.006, vol / n / std::pow(n, 0.25));
        m.baseVolume = std::max<std::int64_t>(volume, 1000000);
        // Its amount is its members' (shares at their prices), not its volume at its own level.
        if (volume > 0 && amount > 0) m.multiplier = amount / (double(m.baseVolume) * m.basePrice);
        m.profile = mk->profile;
        m.blockId = b.id;
        m.hash = MerchHash(m.market, m.code);
        byKey_[key] = std::uint32_t(merchs_.size());
        merchs_.push_back(std::move(m));
    }
}

double BlockMemberWeight(const MerchInfo& m, double prevClose) {
    return m.floatShares > 0 ? double(m.floatShares) * prevClose : 1.0;
}

namespace detail {

void SetBlockIndexMembers(const Universe& u, const MerchInfo& m, Params& p) {
    p.members.clear();
    const Block* b = m.blockId >= 0 ? u.FindBlock(m.blockId) : nullptr;
    if (b) p.members = b->members;
}

}  // namespace detail

}  // namespace marketsim
