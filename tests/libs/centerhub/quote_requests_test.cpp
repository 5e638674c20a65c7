// Quote requests answered by the embedded market beyond prices, bars and deals: reply kinds and
// records, what lands in the merchandise and markets, failures, and one seed giving one answer.
#include "centerhub_test_util.h"

#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include "feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace centerhub_test;

namespace {

// Adds lists of snapshot, level 2 and summary notifications to the recording base, in order of
// arrival. The merchandise pointers are kept as they come, so tests can compare them with what
// Find returns from the same manager.
class SnapshotView : public RecordingView {
public:
    std::vector<int> snapshotMarkets;
    std::vector<CMerch*> level2Merchs;
    void OnVDataMarketSnapshotUpdate(int iMarketId) override { snapshotMarkets.push_back(iMarketId); }
    void OnVDataRealtimeLevel2Update(CMerch* m) override { level2Merchs.push_back(m); }
    void OnVDataMerchSummaryUpdate(CMerch* m) override { summaryMerchs.push_back(m); }
    std::vector<CMerch*> summaryMerchs;
};

// The market id goes in unchecked, which lets the failure test build a request for a market that
// doesn't exist.
CMmiReqMarketSnapshot SnapshotRequest(int market)
{
    CMmiReqMarketSnapshot r;
    r.m_iMarketId = market;
    return r;
}

CMmiReqRealtimeLevel2 Level2Request(int market, const wchar_t* code)
{
    CMmiReqRealtimeLevel2 r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    return r;
}

CMmiReqMerchSummary SummaryRequest(int market, const wchar_t* code)
{
    CMmiReqMerchSummary r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    return r;
}

}  // namespace

// The counts cover the market's members once each and agree with their prices.
TEST(QuoteRequests, MarketSnapshotCountsAgreeWithThePrices)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    SnapshotView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    const CMarket* market = m->GetMerchManager()->FindMarket(1);
    ASSERT_TRUE(market);
    // No snapshot is held before the request, so the counts found in the market further down must
    // come from this reply.
    EXPECT_FALSE(market->m_MarketSnapshotInfo.IsValid());

    const auto* snap = MmiCast<CMmiRespMarketSnapshot>(Ask(m.p, data, SnapshotRequest(1)));
    ASSERT_TRUE(snap);
    const CMarketSnapshotInfo& info = snap->m_MarketSnapshotInfo;
    EXPECT_EQ(info.m_iMarketId, 1);
    EXPECT_GT(info.m_iRiseCount, 0);
    EXPECT_GT(info.m_iFallCount, 0);
    // Rising, falling and equal must add up to the membership, so a member without a price has to
    // be in the equal count: the loop below adds it to neither of the other two. With 100 members,
    // 60 rising and 30 falling, 10 are left as equal.
    EXPECT_EQ(info.m_iRiseCount + info.m_iFallCount + info.m_iEqualCount, int(market->m_MerchsPtr.GetSize()));
    // The market keeps the answer and its views hear of it.
    EXPECT_EQ(market->m_MarketSnapshotInfo.m_iRiseCount, info.m_iRiseCount);
    EXPECT_EQ(market->m_MarketSnapshotInfo.m_iFallCount, info.m_iFallCount);
    // One request gives exactly one notification; a second one would fail here.
    ASSERT_EQ(view.snapshotMarkets.size(), 1u);
    EXPECT_EQ(view.snapshotMarkets[0], 1);

    // The whole market ranked brings every member's price: the counts follow from them.
    CMmiReqReport all;
    all.m_iMarketId = 1;
    // The page is as long as the market, so a single report brings all members.
    all.m_iCount = int(market->m_MerchsPtr.GetSize());
    m->RequestData(all);
    // This request goes out without Ask because the test needs the view's merchandise list, with
    // the prices attached, and not the reply itself. The wait ends once the view has recorded a
    // report.
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("report") > 0; }));
    int rise = 0, fall = 0;
    for (INT_PTR i = 0; i < view.reportMerchs.GetSize(); ++i) {
        const CRealtimePrice* p = view.reportMerchs[i]->m_pRealtimePrice;
        ASSERT_TRUE(p);
        // Without this skip a price of 0 would lie below the previous close and be counted as a
        // fall.
        if (p->m_fPriceNew <= 0)
            continue;
        // Each comparison adds 1 or 0. A price of 10.2 against a close of 10.0 raises only the
        // rise count, and a price equal to the close raises neither.
        rise += p->m_fPriceNew > p->m_fPricePrevClose;
        fall += p->m_fPriceNew < p->m_fPricePrevClose;
    }
    EXPECT_EQ(rise, info.m_iRiseCount);
    EXPECT_EQ(fall, info.m_iFallCount);
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// The broker queues stand behind the order book: a spread marker before every level after the
// best one, brokers for each level with orders, more brokers for more lots; they land in the
// merchandise with its prices.
TEST(QuoteRequests, BrokerQueuesFollowTheOrderBook)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    SnapshotView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    const auto* l2 = MmiCast<CMmiRespRealtimeLevel2>(Ask(m.p, data, Level2Request(2002, L"00001")));
    ASSERT_TRUE(l2);
    CMerch* merch = Find(m.p, 2002, L"00001");
    // The price is needed next to the queues, because its buy and sell levels are what the brokers
    // are matched with below.
    ASSERT_TRUE(merch && merch->m_pRealtimePrice && merch->m_pRealtimeLevel2);
    ASSERT_EQ(view.level2Merchs.size(), 1u);
    EXPECT_EQ(view.level2Merchs[0], merch);
    const CRealtimePrice& p = *merch->m_pRealtimePrice;
    // Pairs the queue stored in the merchandise with the one sent in the reply, so that both sides
    // of the book run through the same checks. The sign is the prefix expected in the text of the
    // spread markers.
    struct Side {
        const char* name;
        const CLevel2DetailArray& kept;
        const CLevel2DetailArray& sent;
        const T_PriceVolume* levels;
        const wchar_t* sign;
    };
    const Side sides[] = {
        {"bid", merch->m_pRealtimeLevel2->m_aBuyDetails, l2->m_RealtimeLevel2.m_aBuyDetails, p.m_astBuyPrices, L"-"},
        {"ask", merch->m_pRealtimeLevel2->m_aSellDetails, l2->m_RealtimeLevel2.m_aSellDetails, p.m_astSellPrices, L"+"},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.kept.GetSize(), s.sent.GetSize());
        ASSERT_GT(s.kept.GetSize(), 0);
        // The limit of 40 entries a side includes the spread markers, not just the brokers.
        ASSERT_LE(s.kept.GetSize(), 40);
        // Brokers per level, in level order.
        std::vector<int> brokers;
        // Counts the markers seen so far, while brokers starts with one slot for the best price,
        // which has no marker before it. The entries broker, broker, marker, broker end with level
        // at 1 and brokers at {2, 1}.
        int level = 0;
        brokers.push_back(0);
        for (INT_PTR i = 0; i < s.kept.GetSize(); ++i) {
            const CLevel2Detail& e = s.kept[i];
            EXPECT_TRUE(e == s.sent[i]);
            if (e.m_iKind == CLevel2Detail::EKSpread) {
                // Markers are numbered from 1 without gaps. The increment inside the check is safe
                // to rely on, as the macro evaluates its arguments once, and the text check below
                // uses the new number: the first bid marker reads "-1", the first ask marker "+1".
                EXPECT_EQ(e.m_iValue, ++level);
                EXPECT_NE(e.m_dwFlag, 0u);
                EXPECT_EQ(e.m_StrText, CString(s.sign) + CString(std::to_wstring(level).c_str()));
                // A marker opens the slot of the next level, and the brokers that follow are
                // counted there.
                brokers.push_back(0);
            } else {
                // An entry is either a marker or a broker. The loop stops at any other kind, since
                // the checks below only make sense for a broker number.
                ASSERT_EQ(e.m_iKind, CLevel2Detail::EKBroker);
                EXPECT_EQ(e.m_dwFlag, 0u);
                EXPECT_GE(e.m_iValue, 1000);
                EXPECT_LE(e.m_iValue, 9999);
                EXPECT_EQ(e.m_StrText1, CString(std::to_wstring(e.m_iValue).c_str()));
                ++brokers.back();
            }
        }
        // The first entry is a broker of the best price; every listed level has orders.
        EXPECT_EQ(s.kept[0].m_iKind, CLevel2Detail::EKBroker);
        // A slot left at 0 would mean two markers in a row or a marker at the end of the queue.
        // Slot 0 belongs to the best price, so the slot index is also the index into the price
        // levels.
        for (size_t l = 0; l < brokers.size(); ++l) {
            SCOPED_TRACE(l);
            EXPECT_GE(brokers[l], 1);
            EXPECT_GT(s.levels[l].m_fVolume, 0.f);
        }
    }
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// A company's summary names it and its trade, and lands in the merchandise.
TEST(QuoteRequests, SummaryDescribesTheCompany)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    SnapshotView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    struct Case {
        int market;
        const wchar_t* code;
        const wchar_t* parts[2];
    };
    // Each case lists two pieces of text that must both occur in the summary: the company's name,
    // then its trade.
    const Case cases[] = {
        {2002, L"00001", {L"长和", L"综合企业行业"}},
        {2002, L"00003", {L"香港中华煤气", L"公用事业行业"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.code).GetString());
        const auto* sum = MmiCast<CMmiRespMerchSummary>(Ask(m.p, data, SummaryRequest(c.market, c.code)));
        ASSERT_TRUE(sum);
        for (const wchar_t* part : c.parts)
            EXPECT_GE(sum->m_StrSummary.Find(part), 0) << CStringA(sum->m_StrSummary).GetString();
        CMerch* merch = Find(m.p, c.market, c.code);
        ASSERT_TRUE(merch);
        EXPECT_EQ(merch->m_StrSummary, sum->m_StrSummary);
        ASSERT_FALSE(view.summaryMerchs.empty());
        // The view keeps collecting across the cases, so the last entry is the one that belongs to
        // this request.
        EXPECT_EQ(view.summaryMerchs.back(), merch);
    }
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// Several markets ranked as one: the members of the listed markets only, in the field's order,
// pages slicing one order; a range stands for the markets within it.
TEST(QuoteRequests, SeveralMarketsRankTogether)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    SnapshotView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    // Asks for one page of the joint ranking and copies its keys, so pages from different requests
    // can be compared later. A reply of another kind gives an empty vector, which the size check
    // on the whole ranking catches. The reply must also repeat the market list exactly as it was
    // sent, even when it is written as a range.
    auto page = [&](const wchar_t* list, int start, int count) {
        CMmiReqNoSingleMarketReport r;
        r.m_StrMarketList = list;
        r.m_eMerchReportField = EMRFRisePercent;
        r.m_iStart = start;
        r.m_iCount = count;
        std::vector<CMerchKey> keys;
        if (const auto* rep = MmiCast<CMmiRespNoSingleMarketReport>(Ask(m.p, data, r))) {
            EXPECT_EQ(rep->m_StrMarketList, CString(list));
            for (INT_PTR i = 0; i < rep->m_aMerchs.GetSize(); ++i)
                keys.push_back(rep->m_aMerchs[i]);
        }
        return keys;
    };
    // A count far above the expected number of members asks for the full ranking in one page. More
    // than 20 keys are required so that the slice taken below lies inside it.
    const std::vector<CMerchKey> whole = page(L"2002,2003", 0, 100000);
    ASSERT_GT(whole.size(), 20u);
    std::set<int> markets;
    // Starts far above a real percentage, so the first member passes the order check.
    float prev = 1e9f;
    for (const CMerchKey& k : whole) {
        markets.insert(k.m_iMarketId);
        const CMerch* merch = Find(m.p, k.m_iMarketId, k.m_StrMerchCode);
        ASSERT_TRUE(merch && merch->m_pRealtimePrice);
        const CRealtimePrice& p = *merch->m_pRealtimePrice;
        // A member without a price or a previous close ranks as 0 percent, which also avoids
        // dividing by zero. Otherwise 10.3 against 10 gives 3. The check below allows 0.001 for
        // float rounding between neighbours.
        const float pct = p.m_fPricePrevClose > 0 && p.m_fPriceNew > 0 ? (p.m_fPriceNew - p.m_fPricePrevClose) * 100.f / p.m_fPricePrevClose : 0.f;
        EXPECT_LE(pct, prev + 1e-3f);
        prev = pct;
    }
    // Set equality works both ways: each listed market contributes at least one member, and no
    // other market appears.
    EXPECT_EQ(markets, (std::set<int>{2002, 2003}));
    // Start 5 with count 7 covers indexes 5 to 11, so the end iterator stands at 12.
    EXPECT_EQ(page(L"2002,2003", 5, 7), std::vector<CMerchKey>(whole.begin() + 5, whole.begin() + 12));
    EXPECT_EQ(page(L"2002-2003", 0, 100000), whole);
    // A joint ranking belongs to no single market, and the view sees -1 in place of an id.
    EXPECT_EQ(view.reportMarket, -1);
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// The five-minute rise: from the close five minute bars back, the day's open before that.
TEST(QuoteRequests, FiveMinuteRiseOfTheBars)
{
    // Sets only the open and the close, the two values the cases vary.
    auto bar = [](double open, double close) {
        marketsim::Bar b;
        b.open = open;
        b.close = close;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<marketsim::Bar> bars;
        bool ok;
        double rise;
    };
    // With up to five bars the base is the first bar's open: five bars from 10 to 9 give -10,
    // although the first close is 11. With seven bars the base is the close five bars before the
    // last, the 8 of the second bar, so 10 gives 25; the open of 1 would give 900. No bars, or a
    // price of 0, leave nothing to divide by and return false.
    const Case cases[] = {
        {"no bars", {}, false, 0},
        {"first minute", {bar(10, 10.5)}, true, 5},
        {"five bars", {bar(10, 11), bar(11, 11), bar(11, 11), bar(11, 11), bar(11, 9)}, true, -10},
        {"seven bars", {bar(1, 1), bar(1, 8), bar(8, 8), bar(8, 8), bar(8, 8), bar(8, 8), bar(8, 10)}, true, 25},
        {"no price", {bar(0, 0)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rise = 0;
        EXPECT_EQ(centerhub::detail::FiveMinuteRise(c.bars, rise), c.ok);
        // The rise is compared only on success; the 0 in the failing cases is just a filler.
        if (c.ok) {
            EXPECT_NEAR(rise, c.rise, 1e-9);
        }
    }
}

// The five-minute ranking of one market and of several: ordered pages of traded members.
TEST(QuoteRequests, FiveMinuteRankings)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    m->AddDataListner(&data);
    CMmiReqFiveRiseReport one;
    one.m_iMarketId = 1;
    one.m_iCount = 10;
    const auto* rep = MmiCast<CMmiRespReport>(Ask(m.p, data, one));
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->m_iMarketId, 1);
    // The request names no ranking field, yet the reply carries this one, which marks an ordinary
    // report as the five-minute ranking.
    EXPECT_EQ(rep->m_eMerchReportField, EMRFField22);
    ASSERT_EQ(rep->m_aMerchs.GetSize(), 10);
    // The total counts the ranked members and not the page, so it may be larger than the 10
    // returned.
    EXPECT_GE(rep->m_iTotalCount, 10);
    for (INT_PTR i = 0; i < rep->m_aMerchs.GetSize(); ++i)
        EXPECT_EQ(rep->m_aMerchs[i].m_iMarketId, 1);
    // Copied by value, because it is looked up again after the next request has been answered.
    const CMerchKey top = rep->m_aMerchs[0];

    CMmiReqNoSingleMarketFiveRiseReport several;
    several.m_StrMarketList = L"1,1001";
    several.m_iCount = 100000;
    const auto* all = MmiCast<CMmiRespNoSingleMarketReport>(Ask(m.p, data, several));
    ASSERT_TRUE(all);
    // The requested count exceeds the number of ranked members, so the page must hold all of them
    // and match the total.
    ASSERT_EQ(all->m_aMerchs.GetSize(), all->m_iTotalCount);
    std::set<int> markets;
    bool topSeen = false;
    for (INT_PTR i = 0; i < all->m_aMerchs.GetSize(); ++i) {
        markets.insert(all->m_aMerchs[i].m_iMarketId);
        // Stays true once the key has been met. The leader of market 1 must also turn up when that
        // market is ranked together with another.
        topSeen |= all->m_aMerchs[i] == top;
    }
    EXPECT_EQ(markets, (std::set<int>{1, 1001}));
    EXPECT_TRUE(topSeen);
    // Ascending: the page's only member is one of the ranked ones.
    several.m_bDescSort = FALSE;
    several.m_iCount = 1;
    const auto* low = MmiCast<CMmiRespNoSingleMarketReport>(Ask(m.p, data, several));
    ASSERT_TRUE(low);
    ASSERT_EQ(low->m_aMerchs.GetSize(), 1);
    // Neither the page size nor the sort direction changes the total: a page of one member still
    // reports the full number.
    EXPECT_EQ(low->m_iTotalCount, all->m_iTotalCount);
    m->DelDataListner(&data);
}

// A request the market cannot answer: an error reply with a code, nothing stored or announced.
TEST(QuoteRequests, FailuresAnswerWithACodeAndChangeNothing)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    SnapshotView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    // The requests are of different classes, so each is held through a pointer to their common
    // base, and the expected error code stands beside it.
    struct Case {
        const char* name;
        std::shared_ptr<CMmiCommBase> req;
        int code;
    };
    // The expected codes follow the cause: 3 when no known market is named, 2 when the market is
    // known but the merchandise is not, and 5 when the merchandise exists but has no data of that
    // kind.
    const Case cases[] = {
        {"snapshot of an unknown market", std::make_shared<CMmiReqMarketSnapshot>(SnapshotRequest(424242)), 3},
        {"snapshot without a market", std::make_shared<CMmiReqMarketSnapshot>(), 3},
        {"level 2 of an unknown merchandise", std::make_shared<CMmiReqRealtimeLevel2>(Level2Request(2002, L"99999")), 2},
        {"level 2 of a market without broker queues", std::make_shared<CMmiReqRealtimeLevel2>(Level2Request(1, L"600000")), 5},
        {"ranking of unknown markets", [] {
             auto r = std::make_shared<CMmiReqNoSingleMarketReport>();
             // An unknown id, an entry that is no number and a range running backwards: none of
             // them yields a market, so the whole list is answered like an unknown one.
             r->m_StrMarketList = L"424242,x,9-2";
             return r;
         }(), 3},
        {"five-minute ranking of an unknown market", [] {
             auto r = std::make_shared<CMmiReqFiveRiseReport>();
             r->m_iMarketId = 424242;
             return r;
         }(), 3},
        {"five-minute ranking of unknown markets", std::make_shared<CMmiReqNoSingleMarketFiveRiseReport>(), 3},
        {"summary of an unknown merchandise", std::make_shared<CMmiReqMerchSummary>(SummaryRequest(1, L"999999")), 2},
        {"summary of an index", std::make_shared<CMmiReqMerchSummary>(SummaryRequest(0, L"000001")), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* e = MmiCast<CMmiRespError>(Ask(m.p, data, *c.req));
        ASSERT_TRUE(e);
        // The error repeats the kind of the request it answers, so a listener can tell which
        // request failed.
        EXPECT_EQ(e->m_eReqCommType, c.req->GetCommType());
        EXPECT_EQ(e->m_iErrorCode, c.code);
    }
    // Checked after the loop, so one stray notification from any of the cases is enough to fail.
    EXPECT_TRUE(view.snapshotMarkets.empty());
    EXPECT_TRUE(view.level2Merchs.empty());
    EXPECT_TRUE(view.summaryMerchs.empty());
    // The index does exist, so its empty summary shows that the refused request stored nothing.
    // The same holds below for 600000, whose level 2 pointer is still null.
    const CMerch* index = Find(m.p, 0, L"000001");
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->m_StrSummary.IsEmpty());
    const CMerch* shanghai = Find(m.p, 1, L"600000");
    ASSERT_TRUE(shanghai);
    EXPECT_FALSE(shanghai->m_pRealtimeLevel2);
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// Two markets built from one seed at one time answer alike.
TEST(QuoteRequests, OneSeedOneAnswer)
{
    // Each call builds its own manager at the same fixed time of 11:00, so equal answers have to
    // come from the seed and not from state left by an earlier call.
    auto answer = [](uint64_t seed) {
        ManagerHolder m(CreateCenterManager(ManualConfig(11, 0, seed)));
        ReplyData data;
        m->AddDataListner(&data);
        CMarketSnapshotInfo info;
        if (const auto* snap = MmiCast<CMmiRespMarketSnapshot>(Ask(m.p, data, SnapshotRequest(1))))
            info = snap->m_MarketSnapshotInfo;
        m->DelDataListner(&data);
        std::vector<int> v{info.m_iMarketId, info.m_iRiseCount, info.m_iFallCount, info.m_iEqualCount};
        if (const auto* l2 = MmiCast<CMmiRespRealtimeLevel2>(Ask(m.p, data, Level2Request(2002, L"00001"))))
            for (const CLevel2DetailArray* a : {&l2->m_RealtimeLevel2.m_aBuyDetails, &l2->m_RealtimeLevel2.m_aSellDetails})
                for (INT_PTR i = 0; i < a->GetSize(); ++i)
                    v.push_back((*a)[i].m_iValue * 2 + (*a)[i].m_iKind);
        return v;
    };
    const auto a = answer(7);
    // The first value is the market id of the snapshot, which ties the compared answers to market
    // 1.
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a, answer(7));
}
