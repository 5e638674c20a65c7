/*
 * Checks the simulated market's table of merchandise, mostly as built into the library: look-ups
 * by market and code, per-entry fields, price ticks, sessions and blocks. One shared read-only
 * copy serves the tests that only look; M() turns a market and code into an entry of it, going
 * through the index that Find returns. Those indexes are the common currency here: block members,
 * underlyings and main merchandise are all positions in Merchs(). The remaining tests build
 * universes of their own, from short CSV texts, from the data folder or by adding synthetic
 * entries.
 */
#include "marketsim_test_util.h"

#include <marketsim/universe.h>

#include <set>

using namespace marketsim;

namespace {

// Built on the first call and then kept for the whole run, so references into it that a test holds
// stay good. It is const: a test that changes a universe has to make its own.
const Universe& U() {
    static const Universe u = Universe::Embedded();
    return u;
}

// Fetches by market and code together, since a code alone does not name one entry. The result is a
// reference into the shared table, not a copy.
const MerchInfo& M(std::int32_t market, const char* code) {
    const int i = U().Find(market, code);
    EXPECT_GE(i, 0) << market << ":" << code;
    return U().Merchs()[size_t(i)];
}

}  // namespace

TEST(MarketsimUniverse, MarketTable) {
    struct Row { std::int32_t id; std::int32_t reportType; std::int32_t exchange; const char* name; };
    const Row rows[] = {
        {0, 3, 0, "上海指数"},    {1, 1, 0, "上海A股"},   {1000, 3, 1, "深圳指数"}, {1001, 1, 1, "深圳A股"},
        {1004, 1, 1, "中小板"},   {1008, 1, 1, "创业板"},  {2002, 4, 2, "港股主板"}, {2003, 7, 2, "港股认股证"},
        {2004, 7, 2, "港股牛熊证"}, {2005, 10, 2, "港股指数"}, {4000, 0, 3, "中金所"},   {4100, 0, 4, "上期所"},
        {9, 12, 0, "上证期权"},    {6000, 10, 7, "外汇"},    {6100, 10, 8, "国际指数"},
    };
    for (const Row& r : rows) {
        // The assertion ends the test on a missing market, because the lines after it read through
        // the pointer.
        const MarketInfo* m = U().FindMarket(r.id);
        ASSERT_NE(m, nullptr) << r.id;
        EXPECT_EQ(m->reportType, r.reportType) << r.id;
        EXPECT_EQ(m->exchange, r.exchange) << r.id;
        EXPECT_EQ(m->name, r.name) << r.id;
        // 480 minutes is UTC+8, expected of the currency and international index markets in the
        // table as well.
        EXPECT_EQ(m->tzMinutes, 480);
    }
    // An id that is not in the table gives a null pointer, not some default market.
    EXPECT_EQ(U().FindMarket(77), nullptr);
}

TEST(MarketsimUniverse, MerchandiseFields) {
    const MerchInfo& pf = M(1, "600000");
    EXPECT_EQ(pf.name, "浦发银行");
    EXPECT_EQ(pf.pinyin, "PFYH");
    EXPECT_EQ(pf.kind, Kind::Stock);
    EXPECT_EQ(pf.lotSize, 100);
    EXPECT_EQ(pf.decimals, 2);
    EXPECT_DOUBLE_EQ(pf.limitRatio, 0.1);
    // The count is past what 32 bits hold (about 4.29 billion unsigned), so the field has to stay
    // 64 bits wide.
    EXPECT_EQ(pf.totalShares, 29352080000LL);
    EXPECT_EQ(pf.sector, "银行");
    EXPECT_EQ(pf.region, "上海");

    // The same code in two markets: the Shanghai composite and Ping An Bank.
    EXPECT_EQ(M(0, "000001").name, "上证指数");
    EXPECT_EQ(M(0, "000001").kind, Kind::Index);
    EXPECT_EQ(M(1001, "000001").name, "平安银行");

    // The limit cannot be worked out from the market alone: 600000, 688981 and 600654 are all in
    // market 1, with ratios 0.1, 0.2 and 0.05. The Hong Kong share has 0, no daily limit.
    EXPECT_DOUBLE_EQ(M(1008, "300750").limitRatio, 0.2);
    EXPECT_DOUBLE_EQ(M(1, "688981").limitRatio, 0.2);
    EXPECT_DOUBLE_EQ(M(1, "600654").limitRatio, 0.05);  // ST
    EXPECT_DOUBLE_EQ(M(2002, "00700").limitRatio, 0.0);

    EXPECT_EQ(M(2002, "00005").lotSize, 400);
    EXPECT_EQ(M(2002, "00700").decimals, 3);
    EXPECT_EQ(M(3, "510050").decimals, 3);

    const MerchInfo& ifm = M(4000, "IF888");
    EXPECT_EQ(ifm.kind, Kind::Future);
    EXPECT_DOUBLE_EQ(ifm.multiplier, 300);
    EXPECT_DOUBLE_EQ(ifm.TickSize(3900), 0.2);
    EXPECT_GT(ifm.baseOpenInterest, 0);

    const MerchInfo& opt = M(9, "10009004");
    EXPECT_EQ(opt.kind, Kind::Option);
    EXPECT_EQ(opt.optionType, 'C');
    EXPECT_DOUBLE_EQ(opt.strike, 2.8);
    EXPECT_EQ(opt.underlying, "510050");
    // The expiry is a single integer made of the year, month and day digits, so expiries compare
    // in time order as plain numbers.
    EXPECT_EQ(opt.expiry, 20270324);
    EXPECT_EQ(opt.decimals, 4);

    // Every bull/bear contract has its call level, a bull's above its strike, a bear's below.
    for (const MerchInfo& m : U().Merchs()) {
        // A plain warrant has no call level and holds exactly 0 there; the checks below are for
        // bull/bear contracts.
        if (m.kind == Kind::Warrant) {
            EXPECT_EQ(m.callLevel, 0.0) << m.code;
        }
        if (m.kind != Kind::Cbbc)
            continue;
        if (m.optionType == 'C') {
            EXPECT_GT(m.callLevel, m.strike) << m.code;
        } else {
            EXPECT_LT(m.callLevel, m.strike) << m.code;
        }
        // A bear contract whose level was left at 0 would still pass as below its strike, so a
        // level above zero is asked for separately.
        EXPECT_GT(m.callLevel, 0.0) << m.code;
    }
    EXPECT_DOUBLE_EQ(M(2004, "50123").callLevel, 18200);
}

TEST(MarketsimUniverse, HongKongSpreadTable) {
    const MerchInfo& m = M(2002, "00700");
    struct Case { double price, tick; };
    const Case cases[] = {{0.2, 0.001}, {0.25, 0.005}, {0.3, 0.005}, {5, 0.01}, {15, 0.02}, {50, 0.05},
                          {150, 0.1},   {450, 0.2},    {800, 0.5},  {1500, 1}, {3000, 2},  {6000, 5}};
    // The tick follows the price passed in, not the share's own price, which is why one share can
    // serve for the whole table. A price on the edge of a band takes the upper band's tick: 0.25
    // gives 0.005, while 0.2 gives 0.001.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(m.TickSize(c.price), c.tick) << c.price;
}

TEST(MarketsimUniverse, SessionsPerMerchandise) {
    // 240 minutes are two sessions of 120, 0930-1130 and 1300-1500.
    const auto& a = U().ProfileOf(M(1, "600000"));
    EXPECT_EQ(a.DayMinutes(), 240);
    EXPECT_EQ(a.auctionBefore, 15);
    EXPECT_FALSE(a.HasNight());
    EXPECT_EQ(U().ProfileOf(M(2002, "00700")).DayMinutes(), 330);
    EXPECT_EQ(U().ProfileOf(M(4000, "T888")).DayMinutes(), 255);
    const auto& cu = U().ProfileOf(M(4100, "cu888"));
    EXPECT_TRUE(cu.HasNight());
    // DayMinutes includes the night session: 225 minutes by day plus 240 at night. Gold below is
    // in the same market but has 330 at night, so the profile has to be found per merchandise and
    // not per market.
    EXPECT_EQ(cu.DayMinutes(), 225 + 240);
    EXPECT_FALSE(U().ProfileOf(M(4300, "AP888")).HasNight());
    EXPECT_EQ(U().ProfileOf(M(4100, "au888")).DayMinutes(), 225 + 330);
}

TEST(MarketsimUniverse, Blocks) {
    const Block* all = U().FindBlock(2000);
    ASSERT_NE(all, nullptr);
    // Members are indexes into Merchs(), hence the look-ups below are cast to the members'
    // unsigned type before they are compared.
    std::set<std::uint32_t> members(all->members.begin(), all->members.end());
    EXPECT_TRUE(members.count(std::uint32_t(U().Find(1, "600000"))));
    EXPECT_TRUE(members.count(std::uint32_t(U().Find(1001, "000001"))));
    EXPECT_FALSE(members.count(std::uint32_t(U().Find(0, "000001"))));  // an index
    EXPECT_FALSE(members.count(std::uint32_t(U().Find(2002, "00700"))));

    const Block* chinext = U().FindBlock(2006);
    ASSERT_NE(chinext, nullptr);
    for (auto i : chinext->members) EXPECT_EQ(U().Merchs()[i].market, 1008);
    const Block* star = U().FindBlock(2007);
    ASSERT_NE(star, nullptr);
    // The number is the count in the built-in data and has to change when the data gains or loses
    // such a share.
    EXPECT_EQ(star->members.size(), 8u);

    // Blocks can also be found by name. This is the same text as the sector field of its shares,
    // as with 600000 above; the kind tells sectors, concepts and regions apart.
    const Block* banks = U().FindBlock("银行");
    ASSERT_NE(banks, nullptr);
    EXPECT_EQ(banks->kind, BlockKind::Sector);
    EXPECT_GT(banks->id, 3000);
    std::set<std::uint32_t> bankSet(banks->members.begin(), banks->members.end());
    EXPECT_TRUE(bankSet.count(std::uint32_t(U().Find(1, "600036"))));
    EXPECT_FALSE(bankSet.count(std::uint32_t(U().Find(1, "600519"))));

    const Block* liquor = U().FindBlock("白酒");
    ASSERT_NE(liquor, nullptr);
    EXPECT_EQ(liquor->kind, BlockKind::Concept);
    EXPECT_TRUE(std::count(liquor->members.begin(), liquor->members.end(), std::uint32_t(U().Find(1001, "000858"))));
    const Block* guizhou = U().FindBlock("贵州");
    ASSERT_NE(guizhou, nullptr);
    EXPECT_EQ(guizhou->kind, BlockKind::Region);

    std::set<std::int32_t> ids;
    // insert reports false in second for an id already seen. Ids have to differ across all kinds
    // of block, since FindBlock takes an id without a kind.
    for (const Block& b : U().Blocks()) EXPECT_TRUE(ids.insert(b.id).second) << "duplicate block id " << b.id;
}

TEST(MarketsimUniverse, ParseErrorsNameTheLine) {
    // Market 1 is the only one defined, so a row that names market 5 is unknown.
    const char* markets = "id,name,exchange,report_type,calendar,tz_minutes,decimals,tick,lot,sessions,auction\n"
                          "1,上海A股,0,1,CN,480,2,0.01,100,0930-1130|1300-1500,15/5\n";
    struct Case { const char* universe; const char* error; };
    const Case cases[] = {
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "5,600000,x,X,stock,,,10,,,,\n", "universe.csv:2: unknown market 5"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,stock,,,10,,,,\n1,600000,y,Y,stock,,,10,,,,\n", "universe.csv:3: duplicate merchandise 600000"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,gadget,,,10,,,,\n", "universe.csv:2: bad kind"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,stock,,,10,,,,sessions=0930-2500\n", "universe.csv:2: bad sessions"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,stock,,,0,,,,\n", "universe.csv:2: bad base price"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,stock,,,10,,,,vcm=1460\n", "universe.csv:2: bad value for vcm"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,stock,,,10,,,,vcm=2400\n", "universe.csv:2: bad value for vcm"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,stock,,,10,,,,cas=2\n", "universe.csv:2: bad value for cas"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,warrant,,,10,,,,ratio=0\n", "universe.csv:2: bad value for ratio"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,warrant,,,10,,,,issued=-5\n", "universe.csv:2: bad value for issued"},
        {"market,code,name,pinyin,kind,total_wan,float_wan,base,sector,region,concepts,extra\n"
         "1,600000,x,X,cbbc,,,10,,,,call=0\n", "universe.csv:2: bad value for call"},
    };
    for (const Case& c : cases) {
        Universe u;
        std::string err;
        EXPECT_FALSE(Universe::Parse(markets, c.universe, u, &err));
        // rfind from position 0 can match only at the start, so this is a prefix test: the message
        // may go on after the expected text, but has to begin with file, line and reason.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
    }
}

TEST(MarketsimUniverse, SyntheticEntriesAreUniqueStocks) {
    Universe u = Universe::Embedded();
    const size_t real = u.Merchs().size();
    // The argument is the total to reach, not the number to add: the universe ends at 5000
    // entries, real ones included.
    u.AddSynthetic(5000);
    ASSERT_EQ(u.Merchs().size(), 5000u);
    std::set<std::string> keys;
    // The market is part of the key because a code may occur in two markets, as 000001 does in 0
    // and 1001.
    for (const auto& m : u.Merchs()) EXPECT_TRUE(keys.insert(std::to_string(m.market) + ":" + m.code).second);
    // Synthetic entries are appended after the real ones, so they start at the old size; Find has
    // to know them by their new positions too.
    for (size_t i = real; i < u.Merchs().size(); ++i) {
        const MerchInfo& m = u.Merchs()[i];
        EXPECT_TRUE(m.synthetic);
        EXPECT_EQ(m.code.size(), 6u);
        EXPECT_EQ(u.Find(m.market, m.code), int(i));
    }
    // Adding must not move a real entry, as block members and underlyings refer to entries by
    // index.
    EXPECT_EQ(u.Find(1, "600000"), Universe::Embedded().Find(1, "600000"));
}

// Fails when the data files and the built-in copy drift apart. Entries are compared position by
// position, so a changed row order counts as a difference too.
TEST(MarketsimUniverse, BuiltInCopyMatchesTheDataFiles) {
    Universe files;
    std::string err;
    ASSERT_TRUE(Universe::LoadFolder(MARKETSIM_DATA_DIR, files, &err)) << err;
    ASSERT_EQ(files.Merchs().size(), U().Merchs().size());
    for (size_t i = 0; i < files.Merchs().size(); ++i) {
        EXPECT_EQ(files.Merchs()[i].code, U().Merchs()[i].code);
        EXPECT_EQ(files.Merchs()[i].name, U().Merchs()[i].name);
    }
    EXPECT_EQ(files.Blocks().size(), U().Blocks().size());
    // A folder that cannot be read gives false and an error that names the markets file.
    EXPECT_FALSE(Universe::LoadFolder("/nonexistent-marketsim", files, &err));
    EXPECT_NE(err.find("markets.csv"), std::string::npos);
}

TEST(MarketsimUniverse, StatisticsBlocksAndMainMerchandise) {
    // A market of -1 means the members' market is not checked: that block spans several markets.
    const struct {
        std::int32_t id;
        const char* name;
        std::int32_t market;
        Kind kind;
    } rows[] = {{1999, "全部A股", -1, Kind::Stock},
                {7700, "港股主板", 2002, Kind::Stock},
                {7701, "港股认股证", 2003, Kind::Warrant},
                {7702, "港股牛熊证", 2004, Kind::Cbbc}};
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    ASSERT_EQ(StatisticsBlockIds(), (std::vector<std::int32_t>{1999, 7700, 7701, 7702}));
    for (const auto& r : rows) {
        const Block* b = U().FindBlock(r.id);
        ASSERT_NE(b, nullptr) << r.id;
        EXPECT_EQ(b->name, r.name);
        EXPECT_EQ(b->kind, BlockKind::Statistic);
        // An empty block would pass the loop below without a single check.
        EXPECT_FALSE(b->members.empty());
        for (std::uint32_t i : b->members) {
            EXPECT_EQ(U().Merchs()[i].kind, r.kind) << r.id;
            if (r.market >= 0) {
                EXPECT_EQ(U().Merchs()[i].market, r.market) << r.id;
            }
        }
    }
    // 1999 holds the same shares as 沪深A股.
    EXPECT_EQ(U().FindBlock(1999)->members, U().FindBlock(2000)->members);
    // The main merchandise: Hong Kong shares with a warrant or contract on them, by code.
    const auto mains = U().MainMerchs(2002);
    ASSERT_FALSE(mains.empty());
    for (size_t k = 0; k < mains.size(); ++k) {
        if (k) {
            // Strictly less means sorted and also free of repeats. Codes compare as text, which
            // agrees with number order while they have equal length.
            EXPECT_LT(U().Merchs()[mains[k - 1]].code, U().Merchs()[mains[k]].code);
        }
        // Looks through the whole table for a warrant or bull/bear contract whose underlying is
        // this very entry, matched by index and not by code.
        bool has = false;
        for (const auto& w : U().Merchs())
            has = has || ((w.kind == Kind::Warrant || w.kind == Kind::Cbbc) && w.underlyingIndex == int(mains[k]));
        EXPECT_TRUE(has) << U().Merchs()[mains[k]].code;
    }
    EXPECT_TRUE(U().MainMerchs(1).empty()) << "no warrants on Shanghai shares here";
}
