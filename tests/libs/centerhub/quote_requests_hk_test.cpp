// Hong Kong detail data and linked merchandise answered by the embedded market: reply kinds and
// records, brokers consistent with the queues behind the order book, deal counts from the day's
// deals, spread steps of the price grid, warrants and their underlyings, what lands in the
// merchandise and the center manager's look-ups, failures, and one seed giving one answer.
#include "centerhub_test_util.h"

#include "commonlib/PathFactory.h"
#include "quotemodel/MmiComm.h"

#include "feed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <tinyxml.h>

using namespace centerhub_test;

namespace {

// Records the Hong Kong notices of a view.
class HkView : public RecordingView {
public:
    // Names of the notices in the order they came. The tests clear the list before a request and
    // then compare all of it, so an extra or repeated notice fails as much as a missing one.
    std::vector<std::string> calls;
    std::vector<long> brokers, spreadMarkets;
    std::vector<CMerch*> merchs;  // per merchandise notice
    CMerchPtrArray list;          // the last list notice
    // Shared by both list notices: it holds the total from whichever of them came last, converted
    // to DWORD for the warrant conditions.
    DWORD listArg = 0;
    CMerch* origin = nullptr;
    CMerch* warrant = nullptr;

    void OnVDataBrokerBuySellUpdate(long no) override { Note("buysell"), brokers.push_back(no); }
    void OnVDataBrokerInOutUpdate(CMerch* m) override { Note("inout"), merchs.push_back(m); }
    void OnVDataOddLotUpdate(CMerch* m) override { Note("oddlot"), merchs.push_back(m); }
    void OnVDataSpreatTableUpdate(long market) override { Note("spread"), spreadMarkets.push_back(market); }
    void OnVDataAHsymUpdate() override { Note("ah"); }
    void OnVDataLinkMerchUpdate(CMerch* m) override { Note("link"), merchs.push_back(m); }
    void OnVDataFreeTextUpdate(CMerch* m) override { Note("freetext"), merchs.push_back(m); }
    // The list is copied because the argument is just a reference to the caller's array. The copy
    // holds the same merchandise pointers, not copies of the merchandise.
    void OnVDataLinkMainMerchUpdate(DWORD total, const CMerchPtrArray& a) override { Note("linkmain"), listArg = total, list.Copy(a); }
    void OnVDataConditionWarrant(int total, const CMerchPtrArray& a) override { Note("condition"), listArg = DWORD(total), list.Copy(a); }
    void OnVDataOriginMerchByWarrant(CMerch* o, CMerch* w) override { Note("origin"), origin = o, warrant = w; }

private:
    int Note(const char* s)
    {
        calls.push_back(s);
        return 0;
    }
};

// Works for any request type with a market id and a code. All other fields keep their defaults,
// and the callers that need more set them on the result.
template <class T>
std::shared_ptr<T> MerchReq(int market, const wchar_t* code)
{
    auto r = std::make_shared<T>();
    r->m_iMarketId = market;
    r->m_StrMerchCode = code;
    return r;
}

std::shared_ptr<CMmiReqBroker> BrokerReq(int breed, int market)
{
    auto r = std::make_shared<CMmiReqBroker>();
    r->m_iBreedId = breed;
    r->m_iMarketId = market;
    return r;
}

// Asks for the positions of several brokers over several markets at once. Either list may hold
// numbers the market does not know, which the tests use on purpose.
std::shared_ptr<CMmiReqBrokerBuySell> BuySellReq(std::initializer_list<int> brokers, std::initializer_list<int> markets)
{
    auto r = std::make_shared<CMmiReqBrokerBuySell>();
    for (int b : brokers)
        r->m_aBrokers.Add(b);
    for (int m : markets)
        r->m_aMarkets.Add(m);
    return r;
}

std::shared_ptr<CMmiReqSpreatTable> SpreadReq(int market)
{
    auto r = std::make_shared<CMmiReqSpreatTable>();
    r->m_iMarketId = market;
    return r;
}

// A set drops order, market and repeats, so it answers just the question which codes are present.
// Tests that care about the number of records check a count beside it.
std::set<CString> Codes(const CArray<CMerchKey, const CMerchKey&>& a)
{
    std::set<CString> s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        s.insert(a[i].m_StrMerchCode);
    return s;
}

}  // namespace

// Every kind: the reply kind, its records and the fields the views read, and the notice the
// views get.
TEST(HkRequests, EachKindAnswersWithItsRecords)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    HkView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    // These pointers serve two purposes: the checks read from them what an answer left in the
    // merchandise, and they are compared by address with what the view was handed.
    CMerch* tencent = Find(m.p, 2002, L"00700");
    CMerch* call = Find(m.p, 2003, L"13502");
    ASSERT_TRUE(tencent && call);

    // notice is null when the view must hear nothing, as for the broker list. check gets the reply
    // after its kind has been confirmed, so it can use the result of its cast directly.
    struct Case {
        const char* name;
        std::shared_ptr<CMmiCommBase> req;
        E_CommType reply;
        const char* notice;
        std::function<void(const CMmiCommBase&)> check;
    };
    const Case cases[] = {
        {"brokers of the Hong Kong exchange", BrokerReq(2, 2002), ECTRespBroker, nullptr, [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespBroker>(&c);
             // An ASSERT inside one of these lambdas leaves the lambda alone; the loop goes on to
             // the notice check and the next case.
             ASSERT_EQ(r.m_aBrokers.GetSize(), centerhub::detail::kBrokerCount);
             std::set<CString> names;
             for (INT_PTR i = 0; i < r.m_aBrokers.GetSize(); ++i) {
                 EXPECT_EQ(r.m_aBrokers[i].m_iBreedId, 2);
                 EXPECT_FALSE(r.m_aBrokers[i].m_StrName.IsEmpty());
                 names.insert(r.m_aBrokers[i].m_StrName);
                 // Strictly rising numbers mean both a fixed order and no broker listed twice.
                 if (i > 0) {
                     EXPECT_LT(r.m_aBrokers[i - 1].m_iBrokerNo, r.m_aBrokers[i].m_iBrokerNo);
                 }
             }
             EXPECT_EQ(names.size(), size_t(r.m_aBrokers.GetSize()));  // a name finds one broker
         }},
        {"deal counts of a share", MerchReq<CMmiReqBrokerInOut>(2002, L"00700"), ECTRespBrokerInOut, "inout",
         [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespBrokerInOut>(&c);
             ASSERT_EQ(r.m_aBrokerIOItems.GetSize(), 3);
             // The answer also lands in the merchandise. The three groups come in the order of
             // their types, so group 0 has type 1 and group 2 has type 3.
             EXPECT_EQ(tencent->m_aBrokerIOItems.GetSize(), 3);
             for (int g = 0; g < 3; ++g)
                 EXPECT_EQ(r.m_aBrokerIOItems[g].m_iType, g + 1);
         }},
        {"odd lots of a share", MerchReq<CMmiReqOddLot>(2002, L"00700"), ECTRespOddLot, "oddlot", [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespOddLot>(&c);
             const CRealtimePrice* p = tencent->m_pRealtimePrice;
             // One side may be empty, but not both, or the loop below would have nothing to check.
             EXPECT_GT(r.m_aBuy.GetSize() + r.m_aSell.GetSize(), 0);
             for (const COddLotArray* a : {&r.m_aBuy, &r.m_aSell})
                 for (INT_PTR i = 0; i < a->GetSize(); ++i) {
                     EXPECT_GT((*a)[i].m_fVolume, 0);
                     EXPECT_LT((*a)[i].m_fVolume, tencent->m_MerchInfo.m_iVolScale);  // under a lot
                     EXPECT_GT((*a)[i].m_fPrice, 0);
                 }
             // The buy side of the reply must have been stored in the merchandise as well.
             EXPECT_EQ(tencent->m_aOddLotBuy.GetSize(), r.m_aBuy.GetSize());
             (void)p;
         }},
        {"spread table of the main board", SpreadReq(2002), ECTRespSpreatTable, "spread", [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespSpreatTable>(&c);
             ASSERT_EQ(r.m_aTables.GetSize(), 1);
             const CSpreadTable& t = r.m_aTables[0];
             EXPECT_EQ(t.m_iMarketId, 2002);
             // Eleven bands are needed before bands 0 and 10 may be read. The finest step, 0.001,
             // belongs to the lowest prices, and the table ends at 9995.
             ASSERT_EQ(t.m_aBands.GetSize(), 11);
             EXPECT_FLOAT_EQ(t.m_aBands[0].m_fStep, 0.001f);
             EXPECT_FLOAT_EQ(t.m_aBands[10].m_fUpper, 9995.f);
             // Each band begins where the one before ends, so no price inside the table falls into
             // a gap or into two bands.
             for (INT_PTR i = 1; i < t.m_aBands.GetSize(); ++i)
                 EXPECT_FLOAT_EQ(t.m_aBands[i].m_fLower, t.m_aBands[i - 1].m_fUpper);
         }},
        {"spread table of a market of one step", SpreadReq(1), ECTRespSpreatTable, "spread", [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespSpreatTable>(&c);
             ASSERT_EQ(r.m_aTables.GetSize(), 1);
             // A market with a single step still answers with a table, made of one band, so the
             // look-up needs no special case for it.
             ASSERT_EQ(r.m_aTables[0].m_aBands.GetSize(), 1);
             EXPECT_FLOAT_EQ(r.m_aTables[0].m_aBands[0].m_fStep, 0.01f);
         }},
        {"A/H pairs", std::make_shared<CMmiReqAHsym>(), ECTRespAHsym, "ah", [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespAHsym>(&c);
             // Each pair must have its H side in market 2002 and an A side that the merchandise
             // list really holds.
             ASSERT_GE(r.m_aPairs.GetSize(), 5);
             for (INT_PTR i = 0; i < r.m_aPairs.GetSize(); ++i) {
                 EXPECT_EQ(r.m_aPairs[i].m_KeyH.m_iMarketId, 2002);
                 EXPECT_TRUE(Find(m.p, r.m_aPairs[i].m_KeyA.m_iMarketId, r.m_aPairs[i].m_KeyA.m_StrMerchCode));
             }
         }},
        {"warrants and contracts of a share", MerchReq<CMmiReqLinkMerch>(2002, L"00700"), ECTRespLinkMerch, "link",
         [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespLinkMerch>(&c);
             EXPECT_EQ(Codes(r.m_aLinkMerchs), (std::set<CString>{L"13502", L"14218", L"52480", L"53916"}));
             // The reply names keys while the merchandise holds pointers to the linked entries.
             // The size is asserted first because entry 0 is read next.
             ASSERT_EQ(tencent->m_aLinkMerchs.GetSize(), 4);
             EXPECT_EQ(tencent->m_aLinkMerchs[0]->m_MerchInfo.m_iMarketId, 2003);
         }},
        {"underlying of a warrant, as its link", MerchReq<CMmiReqLinkMerch>(2003, L"13502"), ECTRespLinkMerch, "link",
         [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespLinkMerch>(&c);
             // Asked for a warrant, the same request goes the other way and gives the one share it
             // is written on.
             ASSERT_EQ(r.m_aLinkMerchs.GetSize(), 1);
             EXPECT_EQ(r.m_aLinkMerchs[0], CMerchKey(2002, L"00700"));
             ASSERT_EQ(call->m_aLinkMerchs.GetSize(), 1);
             EXPECT_EQ(call->m_aLinkMerchs[0], tencent);
         }},
        {"shares with warrants, by code", std::make_shared<CMmiReqLinkMainMerch>(), ECTRespLinkMainMerch, "linkmain",
         [&](const CMmiCommBase& c) {
             const auto& r = *MmiCast<CMmiRespLinkMainMerch>(&c);
             // The total and the list agree, as all eight shares fit one answer. First and last
             // code pin the order by code, from 00005 up to 09988.
             EXPECT_EQ(r.m_iTotalCount, 8);
             ASSERT_EQ(r.m_aMerchs.GetSize(), 8);
             EXPECT_EQ(r.m_aMerchs[0].m_StrMerchCode, L"00005");
             EXPECT_EQ(r.m_aMerchs[7].m_StrMerchCode, L"09988");
             EXPECT_EQ(view.listArg, 8u);
             EXPECT_EQ(view.list.GetSize(), 8);
         }},
        {"underlying of a warrant", MerchReq<CMmiReqOriginMerchByWarrant>(2003, L"13502"), ECTRespOriginMerchByWarrant,
         "origin", [&](const CMmiCommBase& c) {
             EXPECT_EQ(MmiCast<CMmiRespOriginMerchByWarrant>(&c)->m_OriginKey, CMerchKey(2002, L"00700"));
             // The notice hands over the underlying first and the warrant second, both as the
             // manager's own objects.
             EXPECT_EQ(view.origin, tencent);
             EXPECT_EQ(view.warrant, call);
         }},
        {"underlying of an index contract", MerchReq<CMmiReqOriginMerchByWarrant>(2004, L"50123"), ECTRespOriginMerchByWarrant,
         "origin", [&](const CMmiCommBase& c) {
             // An underlying need not be a share: this contract of market 2004 leads to the index
             // HSI.
             EXPECT_EQ(MmiCast<CMmiRespOriginMerchByWarrant>(&c)->m_OriginKey.m_StrMerchCode, L"HSI");
         }},
        {"free text of a warrant", MerchReq<CMmiReqFreeText>(2003, L"13502"), ECTRespFreeText, "freetext",
         [&](const CMmiCommBase& c) {
             const CString& s = MmiCast<CMmiRespFreeText>(&c)->m_StrFreeText;
             // The text has to name the strike with three decimals and the expiry as
             // year-month-day. The whole text is printed on failure, since a position of -1 says
             // little.
             EXPECT_NE(s.Find(L"行使价500.000"), -1) << s.GetString();
             EXPECT_NE(s.Find(L"2027-06-30"), -1) << s.GetString();
             EXPECT_EQ(call->m_StrFreeText, s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, notices of earlier cases would still be in the list and the comparison
        // below would fail.
        view.calls.clear();
        const CMmiCommBase* reply = Ask(m.p, data, *c.req);
        ASSERT_TRUE(reply);
        // The kind is asserted before check runs, because the lambdas dereference the result of
        // their cast without testing it.
        ASSERT_EQ(reply->GetCommType(), c.reply);
        c.check(*reply);
        if (c.notice)
            EXPECT_EQ(view.calls, std::vector<std::string>{c.notice});
        else
            EXPECT_TRUE(view.calls.empty());
    }
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// A broker's positions are the places it holds in the queues behind the order book: the same
// queues a level-2 answer shows, counted per merchandise and spread; the look-ups give them.
TEST(HkRequests, BrokerPositionsMatchTheQueues)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    HkView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    // The level-2 answer is taken first, as the independent source of the count that the broker's
    // positions are compared with later.
    CMmiReqRealtimeLevel2 l2req;
    l2req.m_iMarketId = 2002;
    l2req.m_StrMerchCode = L"00700";
    const auto* l2 = MmiCast<CMmiRespRealtimeLevel2>(Ask(m.p, data, l2req));
    ASSERT_TRUE(l2);
    const CLevel2DetailArray& bids = l2->m_RealtimeLevel2.m_aBuyDetails;
    // The first broker of the best bid, and its places there.
    ASSERT_GT(bids.GetSize(), 0);
    ASSERT_EQ(bids[0].m_iKind, CLevel2Detail::EKBroker);
    // The number, and the count below, are kept as plain integers, so the later requests do not
    // depend on this reply.
    const int no = bids[0].m_iValue;
    int atBest = 0;
    // Walks the queue of the best bid and stops at the first entry of another kind, which ends
    // that price. For brokers 12, 40, 12 and then another kind, no is 12 and atBest becomes 2.
    for (INT_PTR i = 0; i < bids.GetSize() && bids[i].m_iKind == CLevel2Detail::EKBroker; ++i)
        atBest += bids[i].m_iValue == no;

    CBrokerInfo info;
    EXPECT_FALSE(m->GetBrokerByNo(no, info));  // no broker answer yet
    ASSERT_TRUE(MmiCast<CMmiRespBroker>(Ask(m.p, data, *BrokerReq(2, 2002))));
    ASSERT_TRUE(m->GetBrokerByNo(no, info));
    // The broker list brings numbers and names only; positions come with an answer of their own.
    EXPECT_EQ(info.m_aBuyPositions.GetSize(), 0);
    CBrokerInfo byName;
    // Finding the same number again through the name shows that both look-ups lead to one broker.
    ASSERT_TRUE(m->GetBrokerByName(info.m_StrName, byName));
    EXPECT_EQ(byName.m_iBrokerNo, no);

    // Number 1 is left out of the answer without failing it, because the other broker is known.
    // Asked for alone it is refused, as the failure test shows.
    const auto* bs = MmiCast<CMmiRespBrokerBuySell>(Ask(m.p, data, *BuySellReq({no, 1}, {2002})));
    ASSERT_TRUE(bs);
    ASSERT_EQ(bs->m_aBrokers.GetSize(), 1);  // 1 is no broker's number
    EXPECT_EQ(view.brokers, std::vector<long>{no});
    ASSERT_TRUE(m->GetBrokerByNo(no, info));
    // The name is still there after the positions arrived, so they were added to the known broker
    // and did not replace it.
    EXPECT_EQ(info.m_StrName, byName.m_StrName);
    // Spread 0 first: the best bid of 00700 with the broker's places there.
    int found = -1;
    // The positions before the first spread marker belong to spread 0, so the search ends there; a
    // later entry for 00700 would be at a worse price. If it is missing, found stays -1, which
    // atBest, being at least 1, can never equal.
    for (INT_PTR i = 0; i < info.m_aBuyPositions.GetSize() && !info.m_aBuyPositions[i].m_iSpreadFlag; ++i)
        if (info.m_aBuyPositions[i].m_StrCode == L"00700")
            found = info.m_aBuyPositions[i].m_iCount;
    EXPECT_EQ(found, atBest);
    // Markers carry their spread count in the code text, in rising order.
    int last = 0;
    for (INT_PTR i = 0; i < info.m_aBuyPositions.GetSize(); ++i)
        if (info.m_aBuyPositions[i].m_iSpreadFlag) {
            // last starts at 0, so the first marker needs a count of 1 or more. Markers 1, 2, 4
            // pass, while 1, 1 or 2, 1 fail.
            EXPECT_GT(info.m_aBuyPositions[i].m_iCount, last);
            last = info.m_aBuyPositions[i].m_iCount;
            EXPECT_EQ(_wtoi(info.m_aBuyPositions[i].m_StrCode), last);
        }
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// The deal counts cover every deal of the day once on each side; the spread look-up gives the
// step below a bid and above an ask, switching at a band's bound.
TEST(HkRequests, DealCountsAndSpreadSteps)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(11, 0)));
    ReplyData data;
    m->AddDataListner(&data);
    CMmiReqRealtimeTick ticks;
    ticks.m_iMarketId = 2002;
    ticks.m_StrMerchCode = L"00005";
    const auto* t = MmiCast<CMmiRespRealtimeTick>(Ask(m.p, data, ticks));
    ASSERT_TRUE(t);
    ASSERT_GT(t->m_aTicks.GetSize(), 0);
    const auto* io = MmiCast<CMmiRespBrokerInOut>(Ask(m.p, data, *MerchReq<CMmiReqBrokerInOut>(2002, L"00005")));
    ASSERT_TRUE(io);
    // Summed over all groups and brokers. Each deal adds one to a buying and one to a selling
    // broker, so three deals give 3 on both sides, however they are spread.
    double buys = 0, sells = 0;
    for (INT_PTR g = 0; g < io->m_aBrokerIOItems.GetSize(); ++g) {
        const auto& a = io->m_aBrokerIOItems[g].m_aBrokerIO;
        for (INT_PTR i = 0; i < a.GetSize(); ++i) {
            buys += a[i].m_fBuy;
            sells += a[i].m_fSell;
            // A negative index would mean a deal was booked to a number that belongs to no broker.
            EXPECT_GE(centerhub::detail::BrokerIndexOf(a[i].m_iBrokerId), 0);
            if (i > 0) {
                // Inside a group the busiest broker comes first, counting both sides together: 5 +
                // 3 may stand before 4 + 4, but not before 6 + 3.
                EXPECT_GE(a[i - 1].m_fBuy + a[i - 1].m_fSell, a[i].m_fBuy + a[i].m_fSell);
            }
        }
    }
    EXPECT_EQ(buys, double(t->m_aTicks.GetSize()));
    EXPECT_EQ(sells, double(t->m_aTicks.GetSize()));

    // The look-up works on the stored table. Before one has arrived the step is 0, which callers
    // must take as unknown.
    EXPECT_EQ(m->GetSpreadStep(2002, 0, 10.f, TRUE), 0.f);  // not asked yet
    ASSERT_TRUE(MmiCast<CMmiRespSpreatTable>(Ask(m.p, data, *SpreadReq(2002))));
    struct Step {
        float price;
        BOOL buy;
        float step;
    };
    // 10 and 500 are bounds between two bands, so the side decides: from 10.00 a bid steps down to
    // 9.99 and an ask up to 10.02, from 500 to 499.8 and 500.5. 0.3 lies in a band of its own
    // step, and 20000 is beyond the table's end at 9995, which gives 0.
    for (const Step& s : {Step{10.f, TRUE, 0.01f}, Step{10.f, FALSE, 0.02f}, Step{0.3f, TRUE, 0.005f}, Step{500.f, FALSE, 0.5f},
                          Step{500.f, TRUE, 0.2f}, Step{20000.f, TRUE, 0.f}}) {
        SCOPED_TRACE(s.price);
        EXPECT_FLOAT_EQ(m->GetSpreadStep(2002, 0, s.price, s.buy), s.step);
    }
    // The table received covers 0 as second argument; for 1 there is no entry and the step is 0
    // again.
    EXPECT_EQ(m->GetSpreadStep(2002, 1, 10.f, TRUE), 0.f);
    m->DelDataListner(&data);
}

// A Hong Kong deal's type reaches the tick's flag word, so that the deal shows its "A" or "B"
// (or one of the exchange's other kinds); Shanghai deals carry none. Both ways deals arrive
// (an answer of time sales and the realtime ticks) bring the same marks.
TEST(HkRequests, DealsCarryTheirDealType)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(11, 0)));
    // Adds the time-sales replies to those collected for Ask. A clone is stored, because p belongs
    // to the caller.
    struct : ReplyData {
        void OnDataRespMerchTimeSales(int, const CMmiRespMerchTimeSales* p) override { replies.push_back(p->CloneUnique()); }
    } data;
    m->AddDataListner(&data);
    // The unmarked cases are a Shanghai share and an index, so being in a Hong Kong market is not
    // enough for a deal to carry a type.
    struct Case {
        int market;
        const wchar_t* code;
        bool marked;
    } cases[] = {{2002, L"00005", true}, {2003, L"13502", true}, {1, L"600000", false}, {2005, L"HSI", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CW2A(c.code)));
        CMmiReqRealtimeTick live;
        live.m_iMarketId = c.market;
        live.m_StrMerchCode = c.code;
        const auto* t = MmiCast<CMmiRespRealtimeTick>(Ask(m.p, data, live));
        ASSERT_TRUE(t);
        // Some twenty deals are needed for the shares of A, B and the other kinds to mean
        // anything.
        ASSERT_GT(t->m_aTicks.GetSize(), 20);
        // The ticks are copied into an array of their own before the next request, so the
        // comparison does not depend on how long the first reply is kept.
        const CTickArray dayTicks = [&] {
            CTickArray a;
            a.Copy(t->m_aTicks);
            return a;
        }();
        CMmiReqMerchTimeSales ask;
        ask.m_iMarketId = c.market;
        ask.m_StrMerchCode = c.code;
        ask.m_eReqTimeType = ERTYFrontCount;
        // Asks for exactly as many deals as the first answer held, counted back from now, so that
        // both lists cover the same deals and can be compared index by index.
        ask.m_iFrontCount = int(dayTicks.GetSize());
        const auto* s = MmiCast<CMmiRespMerchTimeSales>(Ask(m.p, data, ask));
        ASSERT_TRUE(s);
        ASSERT_EQ(s->m_aTicks.GetSize(), dayTicks.GetSize());
        int a = 0, b = 0, other = 0;
        for (INT_PTR i = 0; i < dayTicks.GetSize(); ++i) {
            const CTick& k = dayTicks[i];
            EXPECT_EQ(s->m_aTicks[i].m_dwFlag, k.m_dwFlag) << i;
            // The type takes up the low byte of the flag word; no other bit may be set.
            EXPECT_EQ(k.m_dwFlag & ~0xFFu, 0u) << i;
            const CString type = k.GetTickString();
            if (!c.marked) {
                EXPECT_EQ(k.m_dwFlag, 0u) << i;
                // A deal without a type shows as one space, not as an empty text.
                EXPECT_EQ(type, L" ") << i;
                continue;
            }
            if (type == L"A") {
                ++a;
                // The letter has to agree with the direction of the deal: A goes with a buy, and B
                // below with a sell.
                EXPECT_EQ(k.m_eTradeKind, uint32_t(ETKBuy)) << i;
            } else if (type == L"B") {
                ++b;
                EXPECT_EQ(k.m_eTradeKind, uint32_t(ETKSell)) << i;
            } else {
                ++other;
                // Any other type must be one of these letters or signs. The message gives the
                // index and the text, since the loop runs over a whole morning of deals.
                EXPECT_NE(CString(L"XD*MYPU").Find(type), -1) << i << " " << CW2A(type);
            }
        }
        if (c.marked) {
            EXPECT_GT(a, 0);
            EXPECT_GT(b, 0);
            // The special kinds stay rare. With 60 A and 50 B the integer division gives 22, so at
            // most 21 others pass.
            EXPECT_LT(other, (a + b) / 5);
        }
    }
    m->DelDataListner(&data);
}

// Warrant conditions the market can judge (kind, expiry, strike) select; one it cannot judge
// is refused with a code, not ignored.
TEST(HkRequests, WarrantConditions)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    m->AddDataListner(&data);
    // set changes only the fields its case is about; the rest of the request keeps its defaults
    // and so does not restrict the result.
    struct Case {
        const char* name;
        std::function<void(CMmiReqConditionWarrantNX&)> set;
        std::set<CString> codes;  // empty with code: refused
        int code;
    };
    // Ranges come in pairs with the upper bound first: 0 and 1 for the strike, 12 and 13 for
    // delta. With 600 and 450 the call 13502 passes, its strike being 500. Since 0 leaves a side
    // open, the sign of delta is tested with 0.001 and -0.001. Dates are whole numbers of the form
    // year, month, day, so they compare in order of time. A condition that nothing meets gives an
    // empty answer, not an error.
    const Case cases[] = {
        {"any kind", [](CMmiReqConditionWarrantNX& r) { r.m_iType = 5; }, {L"13502", L"14218", L"52480", L"53916"}, 0},
        {"both kinds of warrant", [](CMmiReqConditionWarrantNX& r) { r.m_iType = 3; }, {L"13502", L"14218"}, 0},
        {"calls", [](CMmiReqConditionWarrantNX& r) { r.m_iType = 1; }, {L"13502"}, 0},
        {"puts", [](CMmiReqConditionWarrantNX& r) { r.m_iType = 2; }, {L"14218"}, 0},
        {"expiring in June", [](CMmiReqConditionWarrantNX& r) { r.m_iStartDate = 20270601, r.m_iEndDate = 20270701; }, {L"13502"}, 0},
        {"strike 450 to 600", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[0] = 600, r.m_afRanges[1] = 450; }, {L"13502"}, 0},
        {"expired range", [](CMmiReqConditionWarrantNX& r) { r.m_iEndDate = 20200101; }, {}, 0},
        {"positive delta", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[12] = 1, r.m_afRanges[13] = 0.001f; }, {L"13502"}, 0},
        // A 0 on one side is an open bound.
        {"delta up to 1, open below", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[12] = 1; }, {L"13502", L"14218"}, 0},
        {"delta up to -0.001, open below", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[12] = -0.001f; }, {L"14218"}, 0},
        {"delta from -0.001, open above", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[13] = -0.001f; }, {L"13502"}, 0},
        {"strike from 450, open above", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[1] = 450; }, {L"13502"}, 0},
        {"strike up to 450, open below", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[0] = 450; }, {L"14218"}, 0},
        {"outstanding quantity below a million", [](CMmiReqConditionWarrantNX& r) { r.m_fQuantityUpper = 1e6f; }, {}, 0},
        {"call level of warrants", [](CMmiReqConditionWarrantNX& r) { r.m_afRanges[8] = 1e6f; }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new request for each case, so no condition of an earlier one is carried over.
        auto req = MerchReq<CMmiReqConditionWarrantNX>(2002, L"00700");
        c.set(*req);
        const CMmiCommBase* reply = Ask(m.p, data, *req);
        ASSERT_TRUE(reply);
        if (c.code) {
            const auto* e = MmiCast<CMmiRespError>(reply);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->m_iErrorCode, c.code);
            continue;
        }
        const auto* r = MmiCast<CMmiRespConditionWarrantNX>(reply);
        ASSERT_TRUE(r);
        EXPECT_EQ(Codes(r->m_aWarrants), c.codes);
        // Codes has already merged repeats, so a total larger than the number of distinct codes
        // would show up here.
        EXPECT_EQ(r->m_iTotalCount, int(c.codes.size()));
    }
    m->DelDataListner(&data);
}

TEST(HkRequests, FailuresAnswerWithACodeAndChangeNothing)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ReplyData data;
    HkView view;
    m->AddDataListner(&data);
    m->AddViewListner(&view);
    struct Case {
        const char* name;
        std::shared_ptr<CMmiCommBase> req;
        int code;
    };
    // Code 2 answers an unknown merchandise and 6 unknown brokers. Code 5 answers something known
    // that the question does not fit, such as odd lots of a Shanghai share. Code 3 is for requests
    // left without a usable market; the positions asked in markets 1 and 424242 get it although
    // market 1 exists.
    const Case cases[] = {
        {"brokers of an exchange without queues", BrokerReq(0, 1), 5},
        {"brokers of nothing", BrokerReq(-1, -1), 3},
        {"positions in markets without queues", BuySellReq({1000}, {1, 424242}), 3},
        {"positions of no known broker", BuySellReq({1}, {2002}), 6},
        {"deal counts of an unknown merchandise", MerchReq<CMmiReqBrokerInOut>(2002, L"99999"), 2},
        {"deal counts of a Shanghai share", MerchReq<CMmiReqBrokerInOut>(1, L"600000"), 5},
        {"odd lots of a Shanghai share", MerchReq<CMmiReqOddLot>(1, L"600000"), 5},
        {"spread table of an unknown market", SpreadReq(424242), 3},
        {"links of an unknown merchandise", MerchReq<CMmiReqLinkMerch>(2002, L"99999"), 2},
        {"shares with warrants of an unknown market", [] {
             auto r = std::make_shared<CMmiReqLinkMainMerch>();
             r->m_iMarketId = 424242;
             return r;
         }(), 3},
        {"underlying of a share", MerchReq<CMmiReqOriginMerchByWarrant>(2002, L"00700"), 5},
        {"underlying of an unknown warrant", MerchReq<CMmiReqOriginMerchByWarrant>(2003, L"99999"), 2},
        {"conditions on an unknown share", MerchReq<CMmiReqConditionWarrantNX>(2002, L"99999"), 2},
        {"free text of a Shanghai share", MerchReq<CMmiReqFreeText>(1, L"600000"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives null for an ordinary answer, so a request that wrongly succeeds stops the
        // test here.
        const auto* e = MmiCast<CMmiRespError>(Ask(m.p, data, *c.req));
        ASSERT_TRUE(e);
        // All failures share one reply type, so the error names the kind of the request it belongs
        // to.
        EXPECT_EQ(e->m_eReqCommType, c.req->GetCommType());
        EXPECT_EQ(e->m_iErrorCode, c.code);
    }
    // Checked once after all the cases: none of them may have reached the view.
    EXPECT_TRUE(view.calls.empty());
    CBrokerInfo info;
    // Index 0 stands for a broker that exists, so the look-up fails only because no broker list
    // was stored.
    EXPECT_FALSE(m->GetBrokerByNo(centerhub::detail::BrokerNumberOf(0), info));
    const CMerch* sh = Find(m.p, 1, L"600000");
    ASSERT_TRUE(sh);
    // Deal counts and free text were both asked for this share and refused, so its fields must
    // still be empty.
    EXPECT_TRUE(sh->m_StrFreeText.IsEmpty());
    EXPECT_EQ(sh->m_aBrokerIOItems.GetSize(), 0);
    m->DelViewListner(&view);
    m->DelDataListner(&data);
}

// The A/H answer is kept for the pair look-up and written to the user's pair file.
TEST(HkRequests, AHPairsReachTheLookupAndThePairFile)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30, 7, "ahpairs")));
    CString error;
    // The pair file belongs to a user, so someone has to be logged in before the answer arrives.
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    ReplyData data;
    m->AddDataListner(&data);
    CMerch* h = Find(m.p, 2002, L"00386");
    CMerch* a = Find(m.p, 1, L"600028");
    ASSERT_TRUE(h && a);
    EXPECT_EQ(m->GetAShareOfH(h), a);  // known with the merchandise list; the answer keeps it
    ASSERT_TRUE(MmiCast<CMmiRespAHsym>(Ask(m.p, data, CMmiReqAHsym())));
    EXPECT_EQ(m->GetAShareOfH(h), a);
    // A share without a partner gives null, not the nearest or the last pair.
    EXPECT_EQ(m->GetAShareOfH(Find(m.p, 2002, L"00700")), nullptr);

    TiXmlDocument doc;
    const CString path = CPathFactory::GetAHcfgPath(L"alice");
    // The path is a wide string while TinyXML opens narrow ones, hence the conversion.
    ASSERT_TRUE(doc.LoadFile(CStringA(path).GetString()));
    bool seen = false;
    // Looks for one element that has all four values together: both codes and both markets. Once
    // it is found, the short circuit skips the attributes of the elements that follow.
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("s"); e; e = e->NextSiblingElement("s"))
        seen = seen || (std::string(e->Attribute("h")) == "00386" && std::string(e->Attribute("a")) == "600028" &&
                        std::string(e->Attribute("am")) == "1" && std::string(e->Attribute("hm")) == "2002");
    EXPECT_TRUE(seen);
    m->DelDataListner(&data);
}

// Two markets built from one seed at one time answer every kind alike, byte for byte.
TEST(HkRequests, OneSeedOneAnswer)
{
    // Each call builds a new manager, so equal results come from the seed and the clock and not
    // from anything kept in memory.
    auto answers = [](uint64_t seed) {
        ManagerHolder m(CreateCenterManager(ManualConfig(11, 15, seed)));
        ReplyData data;
        m->AddDataListner(&data);
        // The brokers are named by index and turned into numbers through BrokerNumberOf, which
        // keeps the request valid without fixed numbers in the test.
        const std::shared_ptr<CMmiCommBase> reqs[] = {
            BrokerReq(2, 2002),
            BuySellReq({centerhub::detail::BrokerNumberOf(3), centerhub::detail::BrokerNumberOf(17)}, {2002, 2003, 2004}),
            MerchReq<CMmiReqBrokerInOut>(2002, L"00700"),
            MerchReq<CMmiReqOddLot>(2002, L"00005"),
            SpreadReq(2002),
            std::make_shared<CMmiReqAHsym>(),
            MerchReq<CMmiReqLinkMerch>(2002, L"09988"),
            std::make_shared<CMmiReqLinkMainMerch>(),
            MerchReq<CMmiReqOriginMerchByWarrant>(2004, L"52480"),
            MerchReq<CMmiReqConditionWarrantNX>(2002, L"09988"),
            MerchReq<CMmiReqFreeText>(2002, L"00700"),
        };
        std::vector<std::string> out;
        // Each reply is written to bytes, so all fields that are sent are compared without naming
        // them. A missing reply still adds an entry, which keeps each position in out tied to its
        // request.
        for (const auto& r : reqs) {
            CMmiWriter w;
            if (const CMmiCommBase* reply = Ask(m.p, data, *r))
                MmiWriteComm(w, *reply);
            out.push_back(w.Bytes());
        }
        m->DelDataListner(&data);
        return out;
    };
    const auto a = answers(7);
    // Two missing replies would compare equal, so each entry must first be long enough to hold a
    // real answer.
    for (const auto& bytes : a)
        EXPECT_GT(bytes.size(), 10u);
    EXPECT_EQ(a, answers(7));
}
