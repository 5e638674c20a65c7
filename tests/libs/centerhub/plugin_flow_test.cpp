// Plug-in requests on deals and blocks answered by the embedded market: period statistics and
// their ranking, long/short money, main-force deals, short-term signals, block figures and
// block order; push subscriptions; failures; one seed giving one answer.
#include "centerhub_test_util.h"

#include "plugquote/PluginComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using namespace centerhub_test;

namespace {

// Sends plug-in requests to an embedded market running on a manually set clock and checks the
// replies. Small builders turn keys and numbers into requests, Ask sends one through a registered
// PluginView and hands back the reply, and PluginCast picks the branch that knows its fields. Many
// checks then ask a second, related request and compare the two, so a ranking is held against the
// figures it ranks. Each test builds its own manager, registers its views before asking and
// removes them at the end. In the push tests nothing is expected until AdvanceMarketTime has moved
// the clock and Settle has let the pushes arrive.
CMmiReqPeriodMerchSort PeriodSort(const wchar_t* scope, int field, int period, int start, int count, BOOL desc = TRUE)
{
    CMmiReqPeriodMerchSort r;
    r.m_StrBlockId = scope;
    r.m_iSortField = field;
    r.m_bytePeriod = BYTE(period);
    r.m_iStart = start;
    r.m_iCount = count;
    r.m_bDescSort = desc;
    return r;
}

// The first key goes into the request's own fields and the others into m_aMerchMore: {1, 600000}
// and {1001, 000001} give one head key and one extra. An empty list leaves the head fields at
// their defaults.
CMmiReqPeriodTickEx PeriodStats(const std::vector<CMerchKey>& keys, int period)
{
    CMmiReqPeriodTickEx r;
    r.m_bytePeriod = BYTE(period);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == 0) {
            r.m_iMarketId = keys[i].m_iMarketId;
            r.m_StrMerchCode = keys[i].m_StrMerchCode;
        } else {
            // An extra key carries a period of its own, so the request's period is repeated here;
            // both must stay the same for one reply to cover all keys.
            r.m_aMerchMore.Add(CPeriodMerchKey(keys[i].m_iMarketId, keys[i].m_StrMerchCode, BYTE(period)));
        }
    }
    return r;
}

// The market argument changes meaning with the number: for EMSBlock the callers pass a block id
// such as 2000 with an empty code, for EMSMarket a market id with the code "-1". Keys in `more`
// get the same number as the head key.
template <class Req>
Req Monitor(int number, int market, const wchar_t* code, std::initializer_list<std::pair<int, const wchar_t*>> more = {})
{
    Req r;
    r.m_iNumber = number;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    for (const auto& [m, c] : more)
        r.m_aMerchMore.Add(T_PluginNumberedKey{number, m, c});
    return r;
}

// The first id is the head of the request and the rest follow in the array. The order matters to
// the callers, which read the returned blocks by position.
CMmiReqLogicBlock LogicBlocks(const std::vector<int>& ids)
{
    CMmiReqLogicBlock r;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i == 0)
            r.m_iBlockId = ids[i];
        else
            r.m_aBlockIds.Add(ids[i]);
    }
    return r;
}

// Descending unless told otherwise. The reply to this request holds block ids only, so a test that
// wants to check the order asks for the figures with LogicBlocks.
CMmiReqBlockSort BlockSort(int collection, int field, BOOL desc = TRUE)
{
    CMmiReqBlockSort r;
    r.m_iCollectionId = collection;
    r.m_iSortField = field;
    r.m_bDescSort = desc;
    return r;
}

// Splits the keys into a head key and extras as PeriodStats does, with a flag in place of an index
// because the range loop over the list gives none.
CMmiReqMainMasukura Masukura(std::initializer_list<std::pair<int, const wchar_t*>> keys)
{
    CMmiReqMainMasukura r;
    bool first = true;
    for (const auto& [market, code] : keys) {
        if (first) {
            r.m_iMarketId = market;
            r.m_StrMerchCode = code;
            first = false;
        } else {
            r.m_aMerchMore.Add(CPluginMerchKey(market, code));
        }
    }
    return r;
}

// Unlike the builders with a head key, this one puts every key into the array. A count of -1 asks
// for the whole list from the start position: the case with three known keys expects three
// records.
CMmiReqCustomMerchSort CustomSort(int key, std::initializer_list<std::pair<int, const wchar_t*>> keys, int start,
                                  int count, BOOL desc = TRUE)
{
    CMmiReqCustomMerchSort r;
    r.m_iSortKey = key;
    r.m_iStart = start;
    r.m_iCount = count;
    r.m_bDescSort = desc;
    for (const auto& [market, code] : keys)
        r.m_aMerchs.Add(CPluginMerchKey(market, code));
    // Taken after the loop so that it equals the array size. It counts keys as sent, the unknown
    // ones included: five keys of which one is unknown still give 5.
    r.m_iMerchCount = int(r.m_aMerchs.GetSize());
    return r;
}

// The time is in seconds, so adding 86400 * 3 moves a request three days on. It is this time, not
// the market's clock, that picks the day to rank.
CMmiReqMerchSortByDate SortByDate(int kind, std::int64_t time, int start = 0, int count = 15)
{
    CMmiReqMerchSortByDate r;
    r.m_uSortKind = uint16_t(kind);
    r.m_llTime = time;
    r.m_iStart = start;
    r.m_iCount = count;
    return r;
}

// Takes a single merchandise; there is no list of extras as in the statistics requests.
CMmiReqDKMoney DKMoney(int market, const wchar_t* code)
{
    CMmiReqDKMoney r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    return r;
}

// Keeps the order of the page, so that statistics asked with these keys can be compared neighbour
// by neighbour to prove the ranking.
std::vector<CMerchKey> Keys(const CMmiRespPeriodMerchSort& r)
{
    std::vector<CMerchKey> keys;
    for (INT_PTR i = 0; i < r.m_aMerchs.GetSize(); ++i)
        keys.push_back(r.m_aMerchs[i]);
    return keys;
}

}  // namespace

// Each kind with its reply kind, record count and the fields a view reads.
TEST(PluginFlowRequests, EachKindIsAnsweredWithItsReply)
{
    // The clock stands at 10:30, in the morning session, so the day already has deals to count and
    // to rank.
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    m->AddViewListner(&view);
    // The request is held through its base class so that all kinds fit one table; the loop casts
    // it back to read what was asked.
    struct Case {
        const char* name;
        std::shared_ptr<CMmiQuotePluginBase> req;
        int kind;
        int records;  // -1: at least one
    };
    // Unknown keys are mixed in on purpose, as they must drop out without failing the reply: three
    // block ids with 424242 among them give 2 records. The period statistics answer with a kind of
    // their own per period: 32 for one day, 38 for three, 39 for five and 40 for ten.
    const Case cases[] = {
        {"period sort of a block", std::make_shared<CMmiReqPeriodMerchSort>(PeriodSort(L"2000", EPSFNetAmountSuper, 1, 0, 10)), 34, 10},
        {"period sort of a market, 5 days, ascending", std::make_shared<CMmiReqPeriodMerchSort>(PeriodSort(L"1", 101, 5, 2, 6, FALSE)), 34, 6},
        {"period statistics of 1 day", std::make_shared<CMmiReqPeriodTickEx>(PeriodStats({{1, L"600000"}, {1001, L"000001"}}, 1)), 32, 2},
        {"period statistics of 3 days", std::make_shared<CMmiReqPeriodTickEx>(PeriodStats({{1, L"600000"}}, 3)), 38, 1},
        {"period statistics of 5 days", std::make_shared<CMmiReqPeriodTickEx>(PeriodStats({{1, L"600000"}, {1, L"999999"}}, 5)), 39, 1},
        {"period statistics of 10 days", std::make_shared<CMmiReqPeriodTickEx>(PeriodStats({{1001, L"000001"}}, 10)), 40, 1},
        {"long/short money", std::make_shared<CMmiReqDKMoney>(DKMoney(1, L"600000")), 10009, 1},
        {"main-force deals of a market", std::make_shared<CMmiReqMainMonitor>(Monitor<CMmiReqMainMonitor>(EMSMarket, 1, L"-1")), 12, -1},
        {"main-force deals of a block", std::make_shared<CMmiReqMainMonitor>(Monitor<CMmiReqMainMonitor>(EMSBlock, 2000, L"")), 12, -1},
        {"short-term signals of a list", std::make_shared<CMmiReqShortMonitor>(Monitor<CMmiReqShortMonitor>(EMSMerchs, 2000, L"", {})), 10004, -1},
        {"block figures", std::make_shared<CMmiReqLogicBlock>(LogicBlocks({2000, 3001, 424242})), 6, 2},
        {"sector order", std::make_shared<CMmiReqBlockSort>(BlockSort(3, EBSRisePercent)), 10, -1},
        {"custom sort by change", std::make_shared<CMmiReqCustomMerchSort>(CustomSort(ECSKChangePercent, {{1, L"600000"}, {1, L"600036"}, {1001, L"000001"}, {1001, L"000002"}, {1, L"999999"}}, 1, 2)), 78, 2},
        {"custom sort by amount, ascending", std::make_shared<CMmiReqCustomMerchSort>(CustomSort(ECSKAmount, {{1, L"600000"}, {1, L"600036"}, {1001, L"000001"}}, 0, -1, FALSE)), 78, 3},
        {"yesterday's risers", std::make_shared<CMmiReqMerchSortByDate>(SortByDate(EDSKRise, marketsim::BeijingTime(TradingDay(), 8, 0))), 10063, 15},
        {"today's amounts", std::make_shared<CMmiReqMerchSortByDate>(SortByDate(EDSKAmount, marketsim::BeijingTime(TradingDay(), 10, 0), 5, 10)), 10063, 10},
        {"main-force figures", std::make_shared<CMmiReqMainMasukura>(Masukura({{1, L"600000"}, {1, L"999999"}, {1001, L"000001"}})), 10015, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests of all cases go through the one view, and a missing reply ends the whole test
        // here, because the checks below dereference it.
        const CMmiQuotePluginBase* resp = Ask(m.p, view, *c.req);
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->GetCommType(), c.kind);
        // With EMSMerchs the pair 2000 and an empty code names no merchandise, so this case
        // expects a failure code. It has to leave the loop before the check for EPENone, and its
        // record count is not looked at.
        if (auto* ms = PluginCast<CMmiReqShortMonitor>(c.req.get()); ms && ms->m_iMarketId == 2000) {
            // A list's signals: kept for the next test with merchandise that have deals.
            EXPECT_EQ(resp->m_iErrorCode, EPEUnknownMerch);
            continue;
        }
        EXPECT_EQ(resp->m_iErrorCode, EPENone);
        // An exact number where the request fixes it, otherwise at least one, for replies whose
        // size depends on what the market has produced.
        auto count = [&](INT_PTR n) {
            if (c.records >= 0)
                EXPECT_EQ(int(n), c.records);
            else
                EXPECT_GT(n, 0);
        };
        // The chain goes by the reply's class: PluginCast gives null for another class and the
        // next branch is tried.
        if (auto* r = PluginCast<CMmiRespPeriodMerchSort>(resp)) {
            auto* q = PluginCast<CMmiReqPeriodMerchSort>(c.req.get());
            count(r->m_aMerchs.GetSize());
            EXPECT_EQ(r->m_StrBlockId, q->m_StrBlockId);
            EXPECT_EQ(r->m_iSortField, q->m_iSortField);
            EXPECT_EQ(r->m_bytePeriod, q->m_bytePeriod);
            EXPECT_EQ(r->m_bDescSort, q->m_bDescSort);
            EXPECT_EQ(r->m_iStart, q->m_iStart);
            // The total is counted before the page is cut out. A page that starts at 2 and holds 6
            // records needs a total of at least 8.
            EXPECT_GE(r->m_iTotalCount, r->m_iStart + int(r->m_aMerchs.GetSize()));
            // The page follows the field over the period's statistics.
            const auto keys = Keys(*r);
            // The sort reply has keys but no figures, so the figures are asked for the same keys
            // and the same period.
            const auto* stats = PluginCast<CMmiRespMerchPeriodTickEx>(Ask(m.p, view, PeriodStats(keys, q->m_bytePeriod)));
            ASSERT_TRUE(stats);
            // Equal sizes show that no key was dropped, which the comparison by position below
            // relies on.
            ASSERT_EQ(stats->m_aTickEx.GetSize(), r->m_aMerchs.GetSize());
            for (INT_PTR i = 1; i < stats->m_aTickEx.GetSize(); ++i) {
                float a = 0, b = 0;
                // The value comes back through the last argument and the return value tells
                // whether the field could be read, so it must be checked before the comparison.
                ASSERT_TRUE(PeriodSortValue(stats->m_aTickEx[i - 1], q->m_iSortField, a));
                ASSERT_TRUE(PeriodSortValue(stats->m_aTickEx[i], q->m_iSortField, b));
                // Equal neighbours are allowed in both directions, since two shares may have the
                // same figure.
                if (q->m_bDescSort)
                    EXPECT_GE(a, b);
                else
                    EXPECT_LE(a, b);
            }
        } else if (auto* r = PluginCast<CMmiRespMerchPeriodTickEx>(resp)) {
            // Only the first record is held against the request's head key. In the five-day case
            // the second key is unknown and leaves just that record.
            auto* q = PluginCast<CMmiReqPeriodTickEx>(c.req.get());
            count(r->m_aTickEx.GetSize());
            EXPECT_EQ(r->m_bytePeriod, q->m_bytePeriod);
            EXPECT_EQ(r->m_aTickEx[0].m_iMarketId, q->m_iMarketId);
            EXPECT_EQ(r->m_aTickEx[0].m_StrMerchCode, q->m_StrMerchCode);
            // Position 27 is the deal count and is stored as an integer, hence IntValue where the
            // money figures are read with Value.
            EXPECT_GT(r->m_aTickEx[0].IntValue(27), 0);
        } else if (auto* r = PluginCast<CMmiRespDKMoney>(resp)) {
            EXPECT_EQ(r->m_iMarketId, 1);
            EXPECT_EQ(r->m_StrMerchCode, L"600000");
            EXPECT_GT(r->m_fLongAmount, 0.f);
            EXPECT_GT(r->m_fShortAmount, 0.f);
            // The two shares split the whole: 3,000,000 long and 1,000,000 short give 75 and 25.
            // The tolerance covers float rounding only.
            EXPECT_NEAR(r->m_fLongPercent + r->m_fShortPercent, 100.f, 1e-3f);
            EXPECT_NEAR(r->m_fLongPercent, r->m_fLongAmount * 100.f / (r->m_fLongAmount + r->m_fShortAmount), 1e-3f);
            // The same money as the day's statistics count.
            CMmiReqTickEx day;
            day.m_iMarketId = 1;
            day.m_StrMerchCode = L"600000";
            const auto* t = PluginCast<CMmiRespTickEx>(Ask(m.p, view, day));
            ASSERT_TRUE(t && t->m_aTickEx.GetSize() == 1);
            // Compared exactly, not within a tolerance: the clock is not advanced between the two
            // requests, so both must give the same float. Positions 19 and 20 hold the long and
            // the short amount.
            EXPECT_EQ(r->m_fLongAmount, t->m_aTickEx[0].Value(19));
            EXPECT_EQ(r->m_fShortAmount, t->m_aTickEx[0].Value(20));
        } else if (auto* r = PluginCast<CMmiRespMainMonitor>(resp)) {
            auto* q = PluginCast<CMmiReqMainMonitor>(c.req.get());
            count(INT_PTR(r->m_aItems.size()));
            for (const auto& item : r->m_aItems) {
                // For the block request the market field holds the block id 2000, so there is no
                // market to compare with; only the market request can be checked this way.
                if (q->m_iNumber == EMSMarket) {
                    EXPECT_EQ(item.m_iMarketId, 1);
                }
                const CMerch* merch = Find(m.p, item.m_iMarketId, item.m_StrMerchCode);
                ASSERT_TRUE(merch);
                // A merchandise without main-force deals has no item at all, so an empty list of
                // nodes would be an error.
                ASSERT_FALSE(item.m_aNodes.empty());
                for (size_t i = 0; i < item.m_aNodes.size(); ++i) {
                    // A deal belongs here from an amount of 1,000,000. One price stands for all
                    // its fills, so 2 percent are given away: 98,000 shares at 10.00 make 980,000
                    // and still pass.
                    const auto& n = item.m_aNodes[i];
                    EXPECT_TRUE(n.m_cKind == 'A' || n.m_cKind == 'B');
                    // The deal's amount is its fills' (prices within a tick of the last).
                    EXPECT_GE(double(n.m_fPrice) * n.m_fVolume, 1000000.0 * 0.98);
                    // Deals of the same second are fine; only a step back in time fails.
                    if (i) {
                        EXPECT_LE(item.m_aNodes[i - 1].m_iTime, n.m_iTime);
                    }
                }
            }
        } else if (auto* r = PluginCast<CMmiRespLogicBlock>(resp)) {
            // The known blocks come back in the order asked, with 424242 left out, so positions 0
            // and 1 are 2000 and 3001.
            count(r->m_aLogicBlocks.GetSize());
            EXPECT_EQ(r->m_aLogicBlocks[0].m_iBlockId, 2000);
            EXPECT_EQ(r->m_aLogicBlocks[1].m_iBlockId, 3001);
            for (INT_PTR i = 0; i < r->m_aLogicBlocks.GetSize(); ++i) {
                const T_LogicBlock& b = r->m_aLogicBlocks[i];
                EXPECT_GT(b.m_iTradedCount, 0);
                // Members that traded but did not change count as neither: with 10 traded, 6 up
                // and 3 down, one is unchanged.
                EXPECT_LE(b.m_iRiseCount + b.m_iFallCount, b.m_iTradedCount);
                EXPECT_FALSE(b.m_StrLeadName.IsEmpty());
                // The leader is a member, and none rose more.
                const CMerch* lead = Find(m.p, b.m_iLeadMarketId, b.m_StrLeadCode);
                ASSERT_TRUE(lead);
                // The members are not walked here; the leader's rise is held against the block's
                // own rise, which it may not fall short of.
                EXPECT_GE(b.m_fLeadRise, b.m_fRisePercent);
                EXPECT_GT(b.m_fAmount, 0.f);
            }
        } else if (auto* r = PluginCast<CMmiRespBlockSort>(resp)) {
            // The ids of this collection lie from 3001 up to, but not including, 5000. An id
            // outside that range would mean that blocks of another collection got in.
            count(r->m_aBlockIds.GetSize());
            std::vector<int> ids;
            for (INT_PTR i = 0; i < r->m_aBlockIds.GetSize(); ++i) {
                EXPECT_GE(r->m_aBlockIds[i], 3001);
                EXPECT_LT(r->m_aBlockIds[i], 5000);
                ids.push_back(r->m_aBlockIds[i]);
            }
            // The order can be proved only with the figures, so they are asked for in the returned
            // order and must then fall from one to the next.
            const auto* figures = PluginCast<CMmiRespLogicBlock>(Ask(m.p, view, LogicBlocks(ids)));
            ASSERT_TRUE(figures);
            ASSERT_EQ(size_t(figures->m_aLogicBlocks.GetSize()), ids.size());
            for (INT_PTR i = 1; i < figures->m_aLogicBlocks.GetSize(); ++i)
                EXPECT_GE(figures->m_aLogicBlocks[i - 1].m_fRisePercent, figures->m_aLogicBlocks[i].m_fRisePercent);
        } else if (auto* r = PluginCast<CMmiRespCustomMerchSort>(resp)) {
            auto* q = PluginCast<CMmiReqCustomMerchSort>(c.req.get());
            count(r->m_aMerchs.GetSize());
            EXPECT_EQ(r->m_iSortKey, q->m_iSortKey);
            EXPECT_EQ(r->m_iStart, q->m_iStart);
            EXPECT_EQ(r->m_bDescSort, q->m_bDescSort);
            // The total counts known keys before paging: five keys give 4 although the page from
            // position 1 holds only 2, and the case with three keys gives 3.
            EXPECT_EQ(r->m_iTotalCount, q->m_aMerchs.GetSize() > 3 ? 4 : 3);  // the unknown one left out
            // The page follows the figure of the merchandise's prices, which came with it.
            std::vector<double> values;
            for (INT_PTR i = 0; i < r->m_aMerchs.GetSize(); ++i) {
                const CMerch* merch = Find(m.p, r->m_aMerchs[i].m_iMarketId, r->m_aMerchs[i].m_StrMerchCode);
                // The reply has keys only, so the sort figure is recomputed from the price
                // attached to the merchandise, which must therefore be there before it is
                // dereferenced.
                ASSERT_TRUE(merch && merch->m_pRealtimePrice);
                const CRealtimePrice& p = *merch->m_pRealtimePrice;
                // The change stays a plain ratio, without the factor 100, because only the order
                // of the values is compared.
                values.push_back(q->m_iSortKey == ECSKAmount ? p.m_fAmountTotal
                                                             : (p.m_fPriceNew - p.m_fPricePrevClose) / p.m_fPricePrevClose);
            }
            for (size_t i = 1; i < values.size(); ++i) {
                if (q->m_bDescSort)
                    EXPECT_GE(values[i - 1], values[i]);
                else
                    EXPECT_LE(values[i - 1], values[i]);
            }
        } else if (auto* r = PluginCast<CMmiRespMerchSortByDate>(resp)) {
            auto* q = PluginCast<CMmiReqMerchSortByDate>(c.req.get());
            count(INT_PTR(r->m_aItems.size()));
            EXPECT_EQ(r->m_uSortKind, q->m_uSortKind);
            EXPECT_EQ(r->m_iStart, q->m_iStart);
            // Before the open the last trading day is ranked; during the session today.
            const auto& cal = marketsim::TradingCalendar::Get(marketsim::CalendarId::China);
            // The kind tells the two cases apart: the risers are asked for 8:00 and get the
            // previous trading day, the amounts for 10:00 and get the day itself. A new case that
            // pairs kind and time differently needs its own expectation here.
            EXPECT_EQ(r->m_iDate, q->m_uSortKind == EDSKRise ? cal.Prev(TradingDay()) : TradingDay());
            for (size_t i = 0; i < r->m_aItems.size(); ++i) {
                const auto& item = r->m_aItems[i];
                EXPECT_TRUE(Find(m.p, item.m_iMarketId, item.m_StrMerchCode));
                // Slot 0 holds the figure that is ranked and is compared with its neighbour below;
                // slot 1 must be positive in every item.
                EXPECT_GT(item.m_afValues[1], 0.f);
                if (i) {
                    EXPECT_GE(r->m_aItems[i - 1].m_afValues[0], item.m_afValues[0]);
                }
            }
        } else if (auto* r = PluginCast<CMmiRespMainMasukura>(resp)) {
            // The unknown 999999 in the middle drops out, which moves 000001 up to position 1.
            count(r->m_aItems.GetSize());
            EXPECT_EQ(r->m_aItems[0].m_StrMerchCode, L"600000");
            EXPECT_EQ(r->m_aItems[1].m_StrMerchCode, L"000001");
            for (INT_PTR i = 0; i < r->m_aItems.GetSize(); ++i) {
                const T_MainMasukura& f = r->m_aItems[i];
                // Today's main-force deals are those the main-force monitor lists.
                const auto* deals = PluginCast<CMmiRespMainMonitor>(Ask(
                    m.p, view, Monitor<CMmiReqMainMonitor>(EMSMerchs, f.m_iMarketId, f.m_StrMerchCode.GetString())));
                ASSERT_TRUE(deals);
                // A merchandise without such deals has no item in the monitor's reply, which
                // counts as zero deals here.
                const size_t today = deals->m_aItems.empty() ? 0 : deals->m_aItems[0].m_aNodes.size();
                // The count is stored as a float; whole numbers of this size are exact in it, so a
                // plain comparison works.
                EXPECT_EQ(f.Value(34), float(today));
                double net = 0;
                // The size test in the loop condition keeps item 0 from being read when the reply
                // has none; the net money then stays 0.
                for (size_t k = 0; deals->m_aItems.size() == 1 && k < deals->m_aItems[0].m_aNodes.size(); ++k) {
                    const auto& n = deals->m_aItems[0].m_aNodes[k];
                    // Kind 'A' adds and any other kind subtracts: 200,000 at 10.00 as 'A' and
                    // 50,000 at 20.00 as 'B' leave a net of 1,000,000.
                    net += (n.m_cKind == 'A' ? 1.0 : -1.0) * double(n.m_fPrice) * n.m_fVolume;
                }
                // The larger of 100,000 and 3 percent applies: a net of 10,000,000 may be off by
                // 300,000, one of 1,000,000 by 100,000. The fixed part is needed where buys and
                // sells nearly cancel, as 3 percent of almost nothing would allow no rounding at
                // all.
                EXPECT_NEAR(f.Value(33), net, std::max(1e5, std::fabs(net) * 0.03));
                // Longer periods hold the shorter ones' deals; the last 30 minutes are part of today.
                EXPECT_LE(f.Value(34), f.Value(37));
                EXPECT_LE(f.Value(37), f.Value(40));
                EXPECT_LE(f.Value(40), f.Value(43));
                EXPECT_LE(f.Value(46), f.Value(34));
                // A signed percentage, so its size is bounded on both sides of zero.
                EXPECT_LE(std::fabs(f.Value(35)), 100.f);
            }
        } else {
            // A case whose reply class has no branch above ends here, so a new kind in the table
            // needs a branch as well.
            ADD_FAILURE() << "unexpected reply kind";
        }
    }
    // The view is declared after the manager and so is destroyed first; it is taken off the
    // listeners while it is still alive.
    m->DelViewListner(&view);
}

// Short-term signals are the day's big deals and fast moves, in time order; the main-force
// deals of a merchandise are among them.
TEST(PluginFlowRequests, SignalsAreTheDaysBigDealsAndFastMoves)
{
    // Late in the afternoon session, so that a day's worth of deals and moves has built up.
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 30)));
    PluginView view;
    m->AddViewListner(&view);
    const auto* main = PluginCast<CMmiRespMainMonitor>(Ask(m.p, view, Monitor<CMmiReqMainMonitor>(EMSBlock, 2000, L"")));
    ASSERT_TRUE(main);
    ASSERT_FALSE(main->m_aItems.empty());
    // Copied, because it is still needed after the next request, both for the keys and for the
    // final count.
    const T_MainMonitorItem item = main->m_aItems[0];
    const auto* sig = PluginCast<CMmiRespShortMonitor>(
        Ask(m.p, view, Monitor<CMmiReqShortMonitor>(EMSMerchs, item.m_iMarketId, item.m_StrMerchCode.GetString())));
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->GetCommType(), 10004);
    ASSERT_EQ(sig->m_aItems.size(), 1u);
    size_t big = 0;
    const auto& events = sig->m_aItems[0].m_aEvents;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        if (i) {
            EXPECT_LE(events[i - 1].m_iTime, e.m_iTime);
        }
        // ESMKFastMove is the highest kind known here, and the rest of the loop takes any lower
        // one for a big deal.
        ASSERT_LE(e.m_uKind, ESMKFastMove);
        if (e.m_uKind == ESMKFastMove) {
            // A fast move may go down as well as up, hence the absolute value. It has no place in
            // the count of big deals, so the loop goes on to the next event.
            EXPECT_GE(std::fabs(e.m_fRise), 2.f);
            continue;
        }
        ++big;
        // The threshold depends on the kind: 5,000,000 for a huge trade and 1,000,000 otherwise.
        // With the 2 percent for the single price, 4,900,000 and 980,000 are the lowest amounts
        // that pass.
        EXPECT_GE(double(e.m_fPrice) * e.m_fVolume, (e.m_uKind == ESMKHugeTrade ? 5000000.0 : 1000000.0) * 0.98);
    }
    // The monitor and the signals must agree on the number of big deals; the deals themselves are
    // not matched one by one.
    EXPECT_EQ(big, item.m_aNodes.size());
    m->DelViewListner(&view);
}

// Unknown merchandise, scope, field or period: a reply of the kind with a failure code and no records.
TEST(PluginFlowRequests, FailuresAnswerEmptyWithACode)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    m->AddViewListner(&view);
    // As in the first test's table, but with the failure code in place of a record count.
    struct Case {
        const char* name;
        std::shared_ptr<CMmiQuotePluginBase> req;
        int kind;
        int code;
    };
    // Where a request takes several keys, all of them are unknown here, since a single known one
    // would turn the reply into a success with fewer records. The reply's kind still follows the
    // request: five days answer with 39 even when failing, while the unsupported two days fall
    // back to 32.
    const Case cases[] = {
        {"period sort of an unknown block", std::make_shared<CMmiReqPeriodMerchSort>(PeriodSort(L"424242", 119, 1, 0, 10)), 34, EPEUnknownScope},
        {"period sort of a scope that is no number", std::make_shared<CMmiReqPeriodMerchSort>(PeriodSort(L"20x", 119, 1, 0, 10)), 34, EPEUnknownScope},
        {"period sort without a field", std::make_shared<CMmiReqPeriodMerchSort>(PeriodSort(L"2000", EPSFNone, 1, 0, 10)), 34, EPEUnknownKey},
        {"period sort of 7 days", std::make_shared<CMmiReqPeriodMerchSort>(PeriodSort(L"2000", 119, 7, 0, 10)), 34, EPEUnknownPeriod},
        {"statistics of 2 days", std::make_shared<CMmiReqPeriodTickEx>(PeriodStats({{1, L"600000"}}, 2)), 32, EPEUnknownPeriod},
        {"statistics of unknown merchandise", std::make_shared<CMmiReqPeriodTickEx>(PeriodStats({{1, L"999999"}, {77, L"1"}}, 5)), 39, EPEUnknownMerch},
        {"money of an unknown merchandise", std::make_shared<CMmiReqDKMoney>(DKMoney(1001, L"ZZZ")), 10009, EPEUnknownMerch},
        {"main-force deals of an unknown market", std::make_shared<CMmiReqMainMonitor>(Monitor<CMmiReqMainMonitor>(EMSMarket, 424242, L"-1")), 12, EPEUnknownScope},
        {"main-force deals of unknown merchandise", std::make_shared<CMmiReqMainMonitor>(Monitor<CMmiReqMainMonitor>(EMSUserMerchs, 1, L"999999", {{5, L"1"}})), 12, EPEUnknownMerch},
        {"signals of unknown merchandise", std::make_shared<CMmiReqShortMonitor>(Monitor<CMmiReqShortMonitor>(EMSMerchs, 1, L"999999")), 10004, EPEUnknownMerch},
        {"figures of unknown blocks", std::make_shared<CMmiReqLogicBlock>(LogicBlocks({424242, -1})), 6, EPEUnknownScope},
        {"order of an unknown collection", std::make_shared<CMmiReqBlockSort>(BlockSort(99, EBSRisePercent)), 10, EPEUnknownScope},
        {"order by an unknown field", std::make_shared<CMmiReqBlockSort>(BlockSort(3, EBSCount)), 10, EPEUnknownKey},
        {"custom sort without a key", std::make_shared<CMmiReqCustomMerchSort>(CustomSort(ECSKNone, {{1, L"600000"}}, 0, 10)), 78, EPEUnknownKey},
        {"custom sort by a figure the market has not", std::make_shared<CMmiReqCustomMerchSort>(CustomSort(8, {{1, L"600000"}}, 0, 10)), 78, EPEUnknownKey},
        {"custom sort of unknown merchandise", std::make_shared<CMmiReqCustomMerchSort>(CustomSort(ECSKAmount, {{1, L"999999"}}, 0, 10)), 78, EPEUnknownMerch},
        {"ranking of a later day", std::make_shared<CMmiReqMerchSortByDate>(SortByDate(EDSKRise, marketsim::BeijingTime(TradingDay(), 10, 31) + 86400 * 3)), 10063, EPENoData},
        {"ranking of an unknown kind", std::make_shared<CMmiReqMerchSortByDate>(SortByDate(124, marketsim::BeijingTime(TradingDay(), 10, 0))), 10063, EPEUnknownKey},
    };
    // A failure is still a reply of the proper kind; no reply at all would end the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMmiQuotePluginBase* resp = Ask(m.p, view, *c.req);
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->GetCommType(), c.kind);
        EXPECT_EQ(resp->m_iErrorCode, c.code);
        // The checks are independent: the cast gives null for every class but the reply's own, so
        // just the matching one runs.
        if (auto* r = PluginCast<CMmiRespPeriodMerchSort>(resp)) {
            EXPECT_EQ(r->m_aMerchs.GetSize(), 0);
            EXPECT_EQ(r->m_iTotalCount, 0);
        }
        if (auto* r = PluginCast<CMmiRespMerchPeriodTickEx>(resp)) {
            EXPECT_EQ(r->m_aTickEx.GetSize(), 0);
        }
        if (auto* r = PluginCast<CMmiRespDKMoney>(resp)) {
            EXPECT_EQ(r->m_fLongAmount + r->m_fShortAmount + r->m_fLongPercent + r->m_fShortPercent, 0.f);
        }
        if (auto* r = PluginCast<CMmiRespMainMonitor>(resp)) {
            EXPECT_TRUE(r->m_aItems.empty());
        }
        if (auto* r = PluginCast<CMmiRespShortMonitor>(resp)) {
            EXPECT_TRUE(r->m_aItems.empty());
        }
        if (auto* r = PluginCast<CMmiRespLogicBlock>(resp)) {
            EXPECT_EQ(r->m_aLogicBlocks.GetSize(), 0);
        }
        if (auto* r = PluginCast<CMmiRespBlockSort>(resp)) {
            EXPECT_EQ(r->m_aBlockIds.GetSize(), 0);
        }
        if (auto* r = PluginCast<CMmiRespCustomMerchSort>(resp)) {
            EXPECT_EQ(r->m_aMerchs.GetSize(), 0);
        }
        if (auto* r = PluginCast<CMmiRespMerchSortByDate>(resp)) {
            EXPECT_TRUE(r->m_aItems.empty());
        }
    }
    // In the opening auction, before its match, nobody has traded today: no money shares to
    // give, and no block leader.
    ManagerHolder early(CreateCenterManager(ManualConfig(9, 20, 7, "early")));
    // Two managers are alive from here on, so the early one gets a view of its own and their
    // replies stay apart.
    PluginView earlyView;
    early->AddViewListner(&earlyView);
    const auto* money = Ask(early.p, earlyView, DKMoney(1, L"600000"));
    ASSERT_TRUE(money);
    // The merchandise is known, so the code is "no data", unlike the unknown merchandise in the
    // table above.
    EXPECT_EQ(money->m_iErrorCode, EPENoData);
    const auto* blocks = PluginCast<CMmiRespLogicBlock>(Ask(early.p, earlyView, LogicBlocks({2000})));
    // The block request succeeds at the same moment and returns a record, with zero traded members
    // and no leader's name.
    ASSERT_TRUE(blocks && blocks->m_aLogicBlocks.GetSize() == 1);
    EXPECT_EQ(blocks->m_aLogicBlocks[0].m_iTradedCount, 0);
    EXPECT_TRUE(blocks->m_aLogicBlocks[0].m_StrLeadName.IsEmpty());
    early->DelViewListner(&earlyView);
    m->DelViewListner(&view);
}

// Pushes reach their subscriber alone, carry only the subscribed merchandise, and stop when
// the merchandise is withdrawn or the subscriber is removed; a shared subscription reaches
// every plug-in data view.
TEST(PluginFlowRequests, PushesReachTheirSubscribersUntilWithdrawn)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView a, b;
    m->AddViewListner(&a);
    m->AddViewListner(&b);
    // Builds a subscription of the given type, with the first key as head and the others as
    // extras.
    auto push = [](int type, std::initializer_list<std::pair<int, const wchar_t*>> keys) {
        CMmiReqPushPlugInMerchData r(type);
        bool first = true;
        for (const auto& [market, code] : keys) {
            if (first) {
                r.m_iMarketId = market;
                r.m_StrMerchCode = code;
                first = false;
            } else {
                r.m_aMerchMore.Add(T_PushMerchKey{market, code, 2});
            }
        }
        return r;
    };
    // Moves the clock and then settles with a condition that is never true, so the wait runs to
    // its limit instead of ending at the first push. That also gives unwanted pushes the chance to
    // show up where a test expects none.
    auto advance = [&](int seconds) {
        m->AdvanceMarketTime(seconds);
        Settle(m.p, [] { return false; }, 3);
    };
    // An unknown push type is refused at once.
    const CMmiReqPushPlugInMerchData unknown = push(9999, {{1, L"600000"}});
    // Refusal shows in the return value: -1 here, zero or more for an accepted request.
    EXPECT_EQ(m->RequestPluginDataFor(&unknown, &a), -1);

    const auto tickEx = push(EPPTTickEx, {{1, L"600000"}, {1001, L"000001"}});
    const auto period = push(EPPTPeriodTickEx5, {{1, L"600000"}});
    // Both subscriptions are made for view a; view b is registered too and must stay empty, which
    // shows that they are not spread to all.
    ASSERT_GE(m->RequestPluginDataFor(&tickEx, &a), 0);
    ASSERT_GE(m->RequestPluginDataFor(&period, &a), 0);
    Settle(m.p, [] { return false; }, 3);
    EXPECT_TRUE(a.replies.empty());  // nothing before new deals
    advance(120);
    // The day's statistics are pushed as kind 14 and the five-day ones as kind 26.
    ASSERT_GT(a.CountKind(14), 0u);
    ASSERT_GT(a.CountKind(26), 0u);
    EXPECT_EQ(b.replies.size(), 0u);
    // One push need not hold every subscribed merchandise, so the codes are gathered over all of
    // them. The set must then match exactly: none missing and none that was not asked for.
    std::set<CString> codes;
    for (const auto& r : a.replies) {
        if (auto* t = PluginCast<CMmiRespTickEx>(r.get())) {
            for (INT_PTR i = 0; i < t->m_aTickEx.GetSize(); ++i)
                codes.insert(t->m_aTickEx[i].m_StrMerchCode);
        }
        if (auto* p = PluginCast<CMmiRespPeriodTickEx>(r.get())) {
            EXPECT_EQ(p->m_bytePeriod, 5);
            // The five-day subscription names one merchandise, so each of its pushes holds exactly
            // one record.
            ASSERT_EQ(p->m_aTickEx.GetSize(), 1);
            EXPECT_EQ(p->m_aTickEx[0].m_StrMerchCode, L"600000");
        }
    }
    EXPECT_EQ(codes, (std::set<CString>{L"600000", L"000001"}));
    // The pushed statistics are the day's statistics at the clock.
    CMmiReqTickEx day;
    day.m_iMarketId = 1;
    day.m_StrMerchCode = L"600000";
    // Searches from the newest push backwards, as the last one may lack 600000. The index is
    // tested before it is lowered, so the unsigned counter ends at 0 without wrapping. Without a
    // match an empty record is returned.
    const T_TickEx lastPushed = [&] {
        for (size_t i = a.replies.size(); i-- > 0;)
            if (auto* t = PluginCast<CMmiRespTickEx>(a.replies[i].get()))
                for (INT_PTR k = 0; k < t->m_aTickEx.GetSize(); ++k)
                    if (t->m_aTickEx[k].m_StrMerchCode == L"600000")
                        return t->m_aTickEx[k];
        return T_TickEx();
    }();
    // Asked through b so that the answer does not mix with a's pushes, and without moving the
    // clock, so that both describe the same moment.
    const auto* now = PluginCast<CMmiRespTickEx>(Ask(m.p, b, day));
    ASSERT_TRUE(now);
    // Compares the raw words bit for bit, which covers float and integer figures alike.
    EXPECT_EQ(0, std::memcmp(now->m_aTickEx[0].m_auWords, lastPushed.m_auWords, sizeof lastPushed.m_auWords));
    // The answer above landed in b, which has to be empty again for the later check that no push
    // reaches it.
    b.replies.clear();

    // Withdrawn merchandise: no more of it, the rest goes on.
    CMmiReqRemovePushPlugInMerchData remove;
    // The withdrawal names a merchandise but no push type, so it applies to both of a's
    // subscriptions: the five-day one had only 600000 and falls silent, the day's statistics go on
    // with 000001.
    remove.m_aMerchs.Add(CPluginMerchKey(1, L"600000"));
    EXPECT_GE(m->RequestPluginDataFor(&remove, &a), 0);
    Settle(m.p, [] { return false; }, 3);
    // Emptied after settling, so that pushes already on their way when the merchandise was
    // withdrawn are not counted.
    a.replies.clear();
    advance(300);
    EXPECT_EQ(a.CountKind(26), 0u);
    ASSERT_GT(a.CountKind(14), 0u);
    for (const auto& r : a.replies) {
        if (auto* t = PluginCast<CMmiRespTickEx>(r.get())) {
            for (INT_PTR i = 0; i < t->m_aTickEx.GetSize(); ++i)
                EXPECT_EQ(t->m_aTickEx[i].m_StrMerchCode, L"000001");
        }
    }
    EXPECT_TRUE(b.replies.empty());

    // A shared subscription reaches both; a removed view gets nothing more.
    const auto shared = push(EPPTMainMonitor, {{1, L"600000"}, {1, L"600036"}, {1001, L"000001"}, {1001, L"000002"}});
    // Sent without a view, which makes the subscription a shared one.
    ASSERT_GE(m->RequestPluginData(&shared), 0);
    const auto figures = push(EPPTMainMasukura, {{1, L"600000"}});
    ASSERT_GE(m->RequestPluginData(&figures), 0);
    // Removing a also ends what was left of its own subscriptions. Its replies are cleared
    // afterwards, so whatever is in there at the end came after the removal.
    m->DelViewListner(&a);
    a.replies.clear();
    // Big deals do not come at fixed times, so the clock moves in steps of 600 seconds until the
    // first main-force push, at most ten times or 6,000 seconds.
    for (int i = 0; i < 10 && b.CountKind(22) == 0; ++i)
        advance(600);
    EXPECT_GT(b.CountKind(22), 0u);
    EXPECT_GT(b.CountKind(10017), 0u);
    EXPECT_TRUE(a.replies.empty());
    for (const auto& r : b.replies) {
        if (auto* p = PluginCast<CMmiRespMainMonitor>(r.get())) {
            for (const auto& item : p->m_aItems)
                EXPECT_FALSE(item.m_aNodes.empty());
        }
    }
    m->DelViewListner(&b);
}

// The index push carries, after new deals, the values the index request gives at that moment.
TEST(PluginFlowRequests, IndexPushesCarryTheIndexValuesAfterNewDeals)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    // The second view takes the direct answer, so that view holds pushes only.
    PluginView view, asker;
    m->AddViewListner(&view);
    m->AddViewListner(&asker);
    CMmiReqPushPlugInMerchData push(EPPTMerchIndex);
    AddPushRequestMerch(push, 1, L"600000");
    AddPushRequestMerch(push, 1001, L"000001", 1);
    ASSERT_GE(m->RequestPluginDataFor(&push, &view), 0);
    Settle(m.p, [] { return false; }, 3);
    // A subscription alone sends nothing; the first push needs new deals.
    EXPECT_EQ(view.CountKind(EPCTRespMerchIndexPush), 0u) << "nothing before new deals";
    m->AdvanceMarketTime(120);
    Settle(m.p, [] { return false; }, 3);
    ASSERT_GT(view.CountKind(EPCTRespMerchIndexPush), 0u);
    std::set<CString> codes;
    const CMmiRespMerchIndex* last = nullptr;
    // The class alone does not tell a push from an answer, as both use it, so the kind is checked
    // too. The pointer kept in `last` refers to a reply owned by view.replies, which is not
    // cleared while it is in use.
    for (const auto& r : view.replies)
        if (auto* p = PluginCast<CMmiRespMerchIndex>(r.get()); p && r->GetCommType() == EPCTRespMerchIndexPush) {
            for (INT_PTR i = 0; i < p->m_aItems.GetSize(); ++i)
                codes.insert(p->m_aItems[i].m_StrMerchCode);
            last = p;
        }
    EXPECT_EQ(codes, (std::set<CString>{L"600000", L"000001"}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_iIndexSetId, -1);
    CMmiReqMerchIndex now;
    AddPluginRequestMerch(now, 1, L"600000");
    // Asked without advancing the clock after the push, so the values must be those of the same
    // moment.
    const auto* answer = PluginCast<CMmiRespMerchIndex>(Ask(m.p, asker, now));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->m_aItems.GetSize(), 1);
    // The record is looked up by code, not by position, and its values are compared bit for bit.
    for (INT_PTR i = 0; i < last->m_aItems.GetSize(); ++i)
        if (last->m_aItems[i].m_StrMerchCode == L"600000")
            EXPECT_EQ(0, std::memcmp(last->m_aItems[i].m_aValues, answer->m_aItems[0].m_aValues,
                                     sizeof answer->m_aItems[0].m_aValues));
    m->DelViewListner(&view);
    m->DelViewListner(&asker);
}

// Two markets with one seed at one time give the same answers.
TEST(PluginFlowRequests, OneSeedOneAnswer)
{
    // Builds a fresh market for each call; clock and seed are fixed, and only the folder name
    // differs between the two runs.
    auto answer = [](const std::string& folder) {
        ManagerHolder m(CreateCenterManager(ManualConfig(11, 0, 11, folder)));
        PluginView view;
        m->AddViewListner(&view);
        // Four replies are flattened into one list of strings in a fixed order, so a single
        // comparison covers them all. A reply that does not come adds nothing.
        std::vector<std::wstring> out;
        if (const auto* s = PluginCast<CMmiRespPeriodMerchSort>(Ask(m.p, view, PeriodSort(L"2000", 134, 3, 0, 20))))
            for (const auto& k : Keys(*s))
                out.push_back(k.m_StrMerchCode.GetString());
        if (const auto* s = PluginCast<CMmiRespBlockSort>(Ask(m.p, view, BlockSort(5, EBSAmount))))
            for (INT_PTR i = 0; i < s->m_aBlockIds.GetSize(); ++i)
                out.push_back(std::to_wstring(s->m_aBlockIds[i]));
        if (const auto* mm = PluginCast<CMmiRespMainMonitor>(Ask(m.p, view, Monitor<CMmiReqMainMonitor>(EMSMarket, 1001, L"-1"))))
            for (const auto& item : mm->m_aItems)
                for (const auto& n : item.m_aNodes)
                    out.push_back(std::to_wstring(n.m_iTime) + L" " + std::to_wstring(n.m_fVolume));
        if (const auto* d = PluginCast<CMmiRespDKMoney>(Ask(m.p, view, DKMoney(1001, L"000001"))))
            out.push_back(std::to_wstring(d->m_fLongPercent));
        m->DelViewListner(&view);
        return out;
    };
    const auto a = answer("flow-seed-a");
    // Two empty lists would be equal too, so a minimum is required. It lies above the 20 codes the
    // period sort can give, so at least one other reply must have contributed.
    ASSERT_GT(a.size(), 25u);
    EXPECT_EQ(a, answer("flow-seed-b"));
}

// The period statistics count the trades the day's ticks sum up: the deal-count ranking of the
// A shares runs from busy shares down to quiet ones, its counts differ, and the per-deal figures
// are the day's volume and amount over that count.
TEST(PluginFlowRequests, DealCountsFollowTheSharesActivity)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40, 20240607, "flow-deals")));
    PluginView view;
    m->AddViewListner(&view);
    // Ranks first and then fetches the figures for the ranked keys, in page order. It uses EXPECT
    // because the ASSERT macros return without a value and cannot stand in a lambda that returns a
    // vector; the null checks take over their part.
    auto ranked = [&](BOOL desc) {
        const auto* s = PluginCast<CMmiRespPeriodMerchSort>(Ask(m.p, view, PeriodSort(L"2000", EPSFDealCount, 1, 0, 10, desc)));
        EXPECT_TRUE(s);
        std::vector<T_TickEx> out;
        if (!s)
            return out;
        const auto* stats = PluginCast<CMmiRespMerchPeriodTickEx>(Ask(m.p, view, PeriodStats(Keys(*s), 1)));
        EXPECT_TRUE(stats);
        for (INT_PTR i = 0; stats && i < stats->m_aTickEx.GetSize(); ++i)
            out.push_back(stats->m_aTickEx[i]);
        return out;
    };
    // The same ranking from both ends: the ten shares with the most deals and the ten with the
    // fewest.
    const std::vector<T_TickEx> busy = ranked(TRUE), quiet = ranked(FALSE);
    ASSERT_EQ(busy.size(), 10u);
    ASSERT_EQ(quiet.size(), 10u);
    std::set<int> counts;
    for (const T_TickEx& t : busy)
        counts.insert(t.IntValue(27));
    // Ten shares must show at least nine different counts, which leaves room for one tie.
    EXPECT_GE(counts.size(), 9u);
    // The mean amount per deal times the deal count gives the day's amount back: 50,000 over 2,000
    // deals make 100,000,000.
    auto amount = [](const T_TickEx& t) { return t.Value(21) * float(t.IntValue(27)); };
    for (const T_TickEx& b : busy) {
        // Mean volume per deal times deals, divided by the day's volume, must be 1: 500 times
        // 2,000 over 1,000,000. Taking the ratio makes the tolerance relative, so it suits large
        // and small volumes.
        EXPECT_NEAR(b.Value(22) * float(b.IntValue(27)) / b.Value(26), 1.f, 1e-4f);
        // Each busy share is compared with each quiet one, a hundred pairs in all, so the weakest
        // of the busy must still have over three times the deals of the strongest of the quiet.
        for (const T_TickEx& q : quiet) {
            const std::string pair = std::string(CW2A(b.m_StrMerchCode + L" " + q.m_StrMerchCode, CP_UTF8));
            EXPECT_GT(b.IntValue(27), 3 * q.IntValue(27)) << pair;
            EXPECT_GT(amount(b), amount(q)) << pair;
        }
    }
    m->DelViewListner(&view);
}

// The sector list's rise of a block is its index's change (code "88" and the block id's last four
// digits): for sector, concept and region blocks, in the morning, the afternoon and after the
// mainland close while Hong Kong members still trade, within the index price's rounding.
TEST(PluginFlowRequests, ABlocksRiseIsItsIndexsChange)
{
    for (const auto& [hour, minute] : {std::pair{9, 45}, std::pair{14, 40}, std::pair{15, 30}}) {
        SCOPED_TRACE(std::to_string(hour) + ":" + std::to_string(minute));
        // A new market for each time of day, with the seed kept the same.
        ManagerHolder m(CreateCenterManager(ManualConfig(hour, minute, 7, "flow-block-rise")));
        PluginView view;
        m->AddViewListner(&view);
        const std::vector<int> ids = {3001, 3002, 3003, 3004, 3005, 3006, 5001, 5002, 5003, 7001, 7002, 7003};
        const auto* figures = PluginCast<CMmiRespLogicBlock>(Ask(m.p, view, LogicBlocks(ids)));
        ASSERT_TRUE(figures);
        // All ids are known blocks, so none may be missing from the reply.
        ASSERT_EQ(size_t(figures->m_aLogicBlocks.GetSize()), ids.size());
        for (INT_PTR i = 0; i < figures->m_aLogicBlocks.GetSize(); ++i) {
            const T_LogicBlock& b = figures->m_aLogicBlocks[i];
            // Six digits and the closing null take 7 of the 8 places. The remainder keeps the
            // block id to at most four digits: 3001 becomes 883001.
            wchar_t code[8];
            swprintf(code, 8, L"88%04d", b.m_iBlockId % 10000);
            SCOPED_TRACE(code);
            CMerch* index = Find(m.p, 0, code);
            ASSERT_TRUE(index);
            // Read before the request goes out; the wait below ends when one more event than this
            // has arrived, and an event counted too late would be missed.
            const size_t before = view.events.size();
            CMmiReqRealtimePrice price;
            price.m_iMarketId = 0;
            price.m_StrMerchCode = code;
            m->RequestData(price);
            ASSERT_TRUE(Settle(m.p, [&] { return view.events.size() > before; }));
            ASSERT_TRUE(index->m_pRealtimePrice);
            const CRealtimePrice& p = *index->m_pRealtimePrice;
            // The previous close is the divisor of both the change and the tolerance.
            ASSERT_GT(p.m_fPricePrevClose, 0.f);
            // Worked out in double so that the check adds no rounding of its own: from 1000 to
            // 1012.5 is 1.25 percent. At a close of 1000 the tolerance comes to 0.0005 + 0.0001 =
            // 0.0006 percentage points.
            const double change = (double(p.m_fPriceNew) - p.m_fPricePrevClose) * 100.0 / p.m_fPricePrevClose;
            // Half a tick of 0.01 at about 1000 points, and the figures' float precision.
            EXPECT_NEAR(change, b.m_fRisePercent, 0.005 * 100.0 / p.m_fPricePrevClose + 1e-4);
            // Shows that the block really traded, so that the match above is not just zero against
            // zero.
            EXPECT_GT(b.m_iTradedCount, 0);
        }
        m->DelViewListner(&view);
    }
}
