// The merchandise universe: markets, merchandise and blocks, loaded from two UTF-8 CSV files
// (markets.csv, universe.csv; see resources/market/README.md). A copy of both files is compiled
// into the library, so the default market needs no file at run time.
#pragma once

#include <marketsim/calendar.h>
#include <marketsim/types.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marketsim {

// Report type numbering of the quote layer (the market class views switch on):
// 0 futures, 1 and 4 stocks (4: Hong Kong), 3 and 10 indexes (10: Hong Kong), 6 and 7 warrants
// and bull/bear contracts (7: Hong Kong), 12 options.
struct MarketInfo {
    std::int32_t id = 0;
    std::string name;
    std::int32_t exchange = 0;  // 0 Shanghai, 1 Shenzhen, 2 Hong Kong, 3 CFFEX, 4 SHFE, 5 DCE, 6 ZCE
    std::int32_t reportType = 0;
    std::int32_t tzMinutes = kBeijingOffsetMinutes;
    std::int32_t decimals = 2;  // default price precision
    std::int64_t tickUnits = 1; // default tick in 10^-decimals units; 0 = Hong Kong spread table
    std::int32_t lotSize = 100;
    std::string sessionText;    // e.g. "0930-1130,1300-1500"
    std::string auctionText;    // e.g. "15/5"
    int profile = 0;            // index into Universe::Profiles()
};

struct MerchInfo {
    std::int32_t market = 0;
    std::string code;
    std::string name;     // simplified Chinese, UTF-8
    std::string pinyin;   // initials, e.g. "PFYH"
    Kind kind = Kind::Stock;
    std::int64_t totalShares = 0;  // shares; 0 when not applicable
    std::int64_t floatShares = 0;
    std::int32_t lotSize = 100;
    std::int32_t decimals = 2;
    std::int64_t tickUnits = 1;    // 0 = Hong Kong spread table
    double basePrice = 0;          // typical price level; the walk starts and reverts here
    double multiplier = 1;         // contract size (futures, options); indexes: amount per share and point; else 1
    double limitRatio = 0;         // daily price limit (0.1 = ±10%); 0 = none
    double volatility = 0;         // daily volatility of the walk
    std::int64_t baseVolume = 0;   // typical day volume in shares/contracts
    std::int64_t baseOpenInterest = 0;
    std::string sector, region;
    std::vector<std::string> concepts;
    Date expiry = 0;               // futures/options; informational (contracts never expire here)
    double strike = 0;
    char optionType = 0;           // 'C' or 'P'
    std::string underlying;
    std::string aShare;            // Hong Kong shares: "market:code" of the same company's A share
    int vcmMinute = -1;            // Hong Kong: minute of the day (local) a daily VCM window starts; -1 none
    bool cas = false;              // Hong Kong: takes part in the closing auction session
    double conversionRatio = 0;    // warrants and bull/bear contracts: units per underlying share (index point)
    std::int64_t issued = 0;       // warrants and bull/bear contracts: units issued
    double callLevel = 0;          // bull/bear contracts: the underlying's level that calls the contract; 0 none
    // Options priced from their underlying (Black-Scholes): the annual volatility (iv=); 0 for
    // options that walk on their own.
    double optionVolatility = 0;
    int underlyingIndex = -1;      // merchandise index of `underlying` on the same exchange; -1 none
    // A priced option's source: the future of its product and expiry on the same exchange (the
    // price a quote screen measures the option's intrinsic value by), else the underlying; -1 none.
    int pricingIndex = -1;
    int profile = 0;               // index into Universe::Profiles()
    bool synthetic = false;        // added by AddSynthetic
    std::int32_t blockId = -1;     // a block's index: the sector, concept or region block it stands for
    std::uint64_t hash = 0;        // stable per (market, code): seeds this merchandise's streams

    MerchKey Key() const { return MerchKey(market, code); }
    double TickSize(double price) const;  // tick at that price (spread table aware)
};

// Statistic: the blocks the daily market statistics are kept for (StatisticsBlockIds).
// Style and Curated: A-share groups by price level (8001 高价股, 8002 低价股) and the curated
// group (8101 精选组合).
enum class BlockKind : std::uint8_t { Market, Sector, Concept, Region, Statistic, Style, Curated };

struct Block {
    std::int32_t id = 0;
    BlockKind kind = BlockKind::Sector;
    std::string name;
    std::vector<std::uint32_t> members;  // merchandise indices, in universe order
};

class Universe {
public:
    // Embedded copy of resources/market/{markets,universe}.csv.
    static Universe Embedded();
    // From a folder holding markets.csv and universe.csv. Returns false and an error text on failure.
    static bool LoadFolder(const std::string& dir, Universe& out, std::string* error);
    static bool Parse(std::string_view marketsCsv, std::string_view universeCsv, Universe& out, std::string* error);

    // Adds generated stocks (codes not used by real entries) until the universe holds `total`
    // merchandise; used to measure the engine at scale.
    void AddSynthetic(size_t total);

    const std::vector<MarketInfo>& Markets() const { return markets_; }
    const std::vector<MerchInfo>& Merchs() const { return merchs_; }
    const std::vector<Block>& Blocks() const { return blocks_; }
    const std::vector<SessionProfile>& Profiles() const { return profiles_; }

    const MarketInfo* FindMarket(std::int32_t id) const;
    int Find(std::int32_t market, std::string_view code) const;  // merchandise index or -1
    // The future of an option's product letters, underlying and expiry on its exchange; -1 none.
    int MonthFutureOf(const MerchInfo& option) const;
    int Find(const MerchKey& k) const { return Find(k.market, k.code); }
    std::vector<std::uint32_t> MerchsOfMarket(std::int32_t market) const;
    const Block* FindBlock(std::int32_t id) const;
    const Block* FindBlock(std::string_view name) const;
    // The main merchandise of a market: its shares that a listed warrant or bull/bear contract
    // has as underlying, by code.
    std::vector<std::uint32_t> MainMerchs(std::int32_t market) const;
    const SessionProfile& ProfileOf(const MerchInfo& m) const { return profiles_[size_t(m.profile)]; }
    const MarketInfo& MarketOf(const MerchInfo& m) const;
    // The index merchandise of a sector, concept or region block (-1 none; see BlockIndexCode).
    int FindBlockIndex(std::int32_t blockId) const;

private:
    void Index();
    void BuildBlocks();
    void AddBlockIndices();  // block_indices.cpp
    int ProfileFor(std::string_view sessions, std::string_view auction, CalendarId cal, int tz, std::string* error);

    std::vector<MarketInfo> markets_;
    std::vector<MerchInfo> merchs_;
    std::vector<Block> blocks_;
    std::vector<SessionProfile> profiles_;
    std::vector<std::string> profileKeys_;
    std::unordered_map<std::string, std::uint32_t> byKey_;  // "market:code"
};

// The Shanghai index market's code of a block's own index: "88" and the block id's last four
// digits (block 3001 -> "883001"); the index lives in market kBlockIndexMarket.
constexpr std::int32_t kBlockIndexMarket = 0;
std::string BlockIndexCode(std::int32_t blockId);
// The code a sector block is known by at the assessment service: "BK" and its id (3001 -> "BK3001").
std::string BlockCloudCode(std::int32_t blockId);
// A member's weight in its block's figures (the block's rise) and in its block's index: its
// tradable value at the previous close, float shares x previous close; one unit without shares.
double BlockMemberWeight(const MerchInfo& m, double prevClose);
// The statistics blocks, in id order: 1999, 7700, 7701, 7702.
const std::vector<std::int32_t>& StatisticsBlockIds();

// Stable 64-bit hash of a merchandise key (independent of the universe's order).
std::uint64_t MerchHash(std::int32_t market, std::string_view code);

// The premium and the gearing of a warrant or bull/bear contract (kind Warrant or Cbbc with a
// strike, a call/put type and a conversion ratio) at its price and its underlying's price S:
//   cost per underlying unit = price * ratio
//   premium (per cent of S)  = call: (strike + cost - S) / S * 100, put: (S - strike + cost) / S * 100
//   gearing                  = S / cost
// False (both 0) when one of them cannot be computed.
bool WarrantFigures(const MerchInfo& w, double price, double underlyingPrice, double& premium, double& gearing);

}  // namespace marketsim
