// Plug-in requests answered by the embedded market: reply kinds and records, failures,
// the views that receive them, and one seed giving one answer.
#include "centerhub_test_util.h"

#include "plugquote/PluginComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

using namespace centerhub_test;

namespace {

// Keeps just the id and kind of each reply, so nothing here points at p after the callback
// returns. A request answered twice would leave two entries, which is what the size checks on got
// count on.
class PluginData : public CViewDataListner {
public:
    std::vector<std::pair<int, int>> got;  // (request id, reply kind)
    void OnDataRespPlugin(int id, const CMmiQuotePluginBase* p) override { got.emplace_back(id, p->GetCommType()); }
};

// The first pair fills the request's own market and code, the rest go to m_aMerchMore. {{1,
// 600000}, {1001, 000001}} gives 600000 in the request itself and one further key. With an empty
// list the request keeps its default key, and the caller has to fill it.
CMmiReqMerchIndex IndexRequest(std::initializer_list<std::pair<int, const wchar_t*>> keys, int set = -1)
{
    CMmiReqMerchIndex r;
    r.m_iIndexSetId = set;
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

// The scope is a market (1), a block (2000) or -1 for everything. A count of -1 asks for all
// records from start on. Pages are descending unless desc is FALSE.
CMmiReqMerchSort SortRequest(int scope, int key, int start, int count, BOOL desc = TRUE)
{
    CMmiReqMerchSort r;
    r.m_iMarketKey = scope;
    r.m_iSortKey = key;
    r.m_iStart = start;
    r.m_iCount = count;
    r.m_bDescSort = desc;
    return r;
}

}  // namespace

// Each request kind with its reply kind, record count and the fields a view reads back.
TEST(PluginRequests, EachKindIsAnsweredWithItsReply)
{
    // The clock is set to 10:30, so the trading day is under way and deal figures are not yet
    // those of a whole day.
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    // The view has to be registered before the first Ask, which takes its answer from the replies
    // the view receives.
    m->AddViewListner(&view);
    // The request is held through its base class so that index and sort requests can share one
    // table; PluginCast finds the concrete kind again in the loop.
    struct Case {
        const char* name;
        std::shared_ptr<CMmiQuotePluginBase> req;
        int kind;
        int records;  // -1: at least one
    };
    // One unknown code among known ones is dropped without failing the request: two keys go in,
    // one record comes back and the error stays EPENone. The 5, 10 page needs a market of at least
    // 15 entries to come back full.
    const Case cases[] = {
        {"index of two", std::make_shared<CMmiReqMerchIndex>(IndexRequest({{1, L"600000"}, {1001, L"000001"}})), 4, 2},
        {"index skips unknown", std::make_shared<CMmiReqMerchIndex>(IndexRequest({{1, L"600000"}, {1, L"999999"}}, 7)), 4, 1},
        {"sort page of a block", std::make_shared<CMmiReqMerchSort>(SortRequest(2000, EPSKSignal1, 0, 15)), 8, 15},
        {"sort of a market", std::make_shared<CMmiReqMerchSort>(SortRequest(1, EPSKSignal2, 5, 10, FALSE)), 8, 10},
        {"sort of everything", std::make_shared<CMmiReqMerchSort>(SortRequest(-1, EPSKSignal1, 0, -1)), 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMmiQuotePluginBase* resp = Ask(m.p, view, *c.req);
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->GetCommType(), c.kind);
        EXPECT_EQ(resp->m_iErrorCode, EPENone);
        // PluginCast yields null when the kind does not fit, so the reply itself chooses the
        // branch and the request is then cast to the matching kind.
        if (auto* idx = PluginCast<CMmiRespMerchIndex>(resp)) {
            auto* req = PluginCast<CMmiReqMerchIndex>(c.req.get());
            EXPECT_EQ(idx->m_iIndexSetId, req->m_iIndexSetId);
            // Stops the test on a wrong size, because record 0 is read straight afterwards.
            ASSERT_EQ(int(idx->m_aItems.GetSize()), c.records);
            // Record 0 belongs to the key held in the request itself. Both index cases put 600000
            // there, which is why the price comparison below can look up that code.
            EXPECT_EQ(idx->m_aItems[0].m_iMarketId, req->m_iMarketId);
            EXPECT_EQ(idx->m_aItems[0].m_StrMerchCode, req->m_StrMerchCode);
            // The values agree with the merchandise's price at the same market time.
            const CMerch* merch = Find(m.p, 1, L"600000");
            ASSERT_TRUE(merch && merch->m_pRealtimePrice);
            const float* v = idx->m_aItems[0].m_aValues;
            const CRealtimePrice& p = *merch->m_pRealtimePrice;
            // Value 2 is the change against the previous close in percent: a price of 10.20 after
            // a close of 10.00 gives 0.20 * 100 / 10.00 = 2.
            EXPECT_NEAR(v[2], (p.m_fPriceNew - p.m_fPricePrevClose) * 100.f / p.m_fPricePrevClose, 1e-2f);
            EXPECT_NE(v[20], 0.f);  // deals by 10:30
            // Value 0 takes just three values. It is also what EPSKSignal1 sorts by, as the next
            // test checks, so a sorted page has long runs of ties.
            EXPECT_TRUE(v[0] == 1.f || v[0] == -1.f || v[0] == 0.f);
        } else if (auto* sort = PluginCast<CMmiRespMerchSort>(resp)) {
            auto* req = PluginCast<CMmiReqMerchSort>(c.req.get());
            EXPECT_EQ(sort->m_iMarketKey, req->m_iMarketKey);
            EXPECT_EQ(sort->m_iSortKey, req->m_iSortKey);
            EXPECT_EQ(sort->m_iStart, req->m_iStart);
            EXPECT_EQ(sort->m_bDescSort, req->m_bDescSort);
            // With a fixed count the page must be exactly full. For -1 the size is not known
            // beforehand, so it is compared with the total the reply states.
            if (c.records >= 0)
                EXPECT_EQ(int(sort->m_aMerchs.GetSize()), c.records);
            else
                EXPECT_EQ(int(sort->m_aMerchs.GetSize()), sort->m_iTotalCount);
            // The total counts the whole scope, not the page: start 5 with 10 records needs a
            // total of 15 or more. The max keeps a negative start from lowering the bound.
            EXPECT_GE(sort->m_iTotalCount, int(sort->m_aMerchs.GetSize()) + std::max(0, sort->m_iStart));
            // insert reports false for a key already in the set, so a merchandise listed twice on
            // a page fails here.
            std::set<CMerchKey> seen;
            for (INT_PTR i = 0; i < sort->m_aMerchs.GetSize(); ++i) {
                const CMerchKey& k = sort->m_aMerchs[i];
                EXPECT_TRUE(seen.insert(k).second);
                // Scope 1 is a market, so its entries must carry that market id. The entries of
                // the block and of the everything scope are not held to one market.
                if (req->m_iMarketKey == 1) {
                    EXPECT_EQ(k.m_iMarketId, 1);
                }
                // The page's prices came with it.
                const CMerch* merch = Find(m.p, k.m_iMarketId, k.m_StrMerchCode);
                ASSERT_TRUE(merch);
                EXPECT_TRUE(merch->m_pRealtimePrice);
            }
        } else {
            ADD_FAILURE() << "unexpected reply kind";
        }
    }
    // The view is declared after the manager and so is destroyed first; it is taken out of the
    // manager's list before that happens.
    m->DelViewListner(&view);
}

// The sorted pages follow the signal they are sorted by, and pages are slices of one order.
TEST(PluginRequests, SortFollowsTheSignalAndPagesSliceOneOrder)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    m->AddViewListner(&view);
    // Copies the keys out of the reply, so a page stays usable while later requests are made. A
    // missing or wrong reply gives an empty vector, which the size check on whole catches.
    auto page = [&](int start, int count) {
        std::vector<CMerchKey> keys;
        const auto* r = PluginCast<CMmiRespMerchSort>(Ask(m.p, view, SortRequest(1, EPSKSignal1, start, count)));
        if (r)
            for (INT_PTR i = 0; i < r->m_aMerchs.GetSize(); ++i)
                keys.push_back(r->m_aMerchs[i]);
        return keys;
    };
    const std::vector<CMerchKey> whole = page(0, -1);
    // The slice below reaches whole.begin() + 7, so a shorter list has to stop the test here.
    ASSERT_GE(whole.size(), 10u);
    // Start 3 and count 4 must give entries 3, 4, 5 and 6 of the full order. An order that broke
    // ties differently on each request would fail here.
    EXPECT_EQ(page(3, 4), std::vector<CMerchKey>(whole.begin() + 3, whole.begin() + 7));

    // Asks for the values of the whole sorted list in its own order. The first key goes into the
    // request's own fields and the loop adds the others from index 1.
    CMmiReqMerchIndex idx = IndexRequest({});
    idx.m_iMarketId = whole[0].m_iMarketId;
    idx.m_StrMerchCode = whole[0].m_StrMerchCode;
    for (size_t i = 1; i < whole.size(); ++i)
        idx.m_aMerchMore.Add(CPluginMerchKey(whole[i].m_iMarketId, whole[i].m_StrMerchCode));
    const auto* values = PluginCast<CMmiRespMerchIndex>(Ask(m.p, view, idx));
    ASSERT_TRUE(values);
    // Unknown keys are left out of an index reply, so equal sizes mean that each key got its
    // record and record i can be read as belonging to whole[i].
    ASSERT_EQ(size_t(values->m_aItems.GetSize()), whole.size());
    // Neighbours may be equal but never rise, as the page was asked in descending order: 1, 1, 0,
    // -1 passes and 0, 1 fails.
    for (INT_PTR i = 1; i < values->m_aItems.GetSize(); ++i)
        EXPECT_GE(values->m_aItems[i - 1].m_aValues[0], values->m_aItems[i].m_aValues[0]);
    m->DelViewListner(&view);
}

// The day's deal statistics add up, and the history's last day is today's record.
TEST(PluginRequests, TickStatisticsAddUpAndTheHistoryEndsWithToday)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    m->AddViewListner(&view);
    CMmiReqTickEx day;
    day.m_iMarketId = 1;
    day.m_StrMerchCode = L"600000";
    const auto* today = PluginCast<CMmiRespTickEx>(Ask(m.p, view, day));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->GetCommType(), 14);
    ASSERT_EQ(today->m_aTickEx.GetSize(), 1);
    // A copy rather than a reference, because these figures are compared again after the history
    // request.
    const T_TickEx t = today->m_aTickEx[0];
    EXPECT_EQ(t.m_iMarketId, 1);
    EXPECT_EQ(t.m_StrMerchCode, L"600000");
    float classVolume = 0, bought = 0, sold = 0;
    // Each of the four classes has two volumes and a bought and a sold amount, all at a stride of
    // two. For c = 1 these are figures 3 and 4, then 13 and 14; for c = 3 they are 7 and 8, then
    // 17 and 18.
    for (int c = 0; c < 4; ++c) {
        classVolume += t.Value(1 + 2 * c) + t.Value(2 + 2 * c);
        bought += t.Value(11 + 2 * c);
        sold += t.Value(12 + 2 * c);
    }
    // Figure 27 is a whole number and figure 26 a float, both held in the same word array, so each
    // needs its own accessor.
    EXPECT_GT(t.IntValue(27), 0);
    EXPECT_GT(t.Value(26), 0.f);
    // The classes may cover less than the whole volume but not more. The factor 1.0001 leaves room
    // for rounding when eight floats are summed.
    EXPECT_LE(classVolume, t.Value(26) * 1.0001f);
    EXPECT_NEAR(t.Value(9), t.Value(5) + t.Value(7), 1.f);
    // The tolerance grows with the amount, since float sums lose absolute accuracy as they get
    // larger: for 2,000,000 bought it is 200.
    EXPECT_NEAR(t.Value(19), bought, bought * 1e-4f);
    EXPECT_NEAR(t.Value(20), sold, sold * 1e-4f);
    // The bought share of both sides: 3 million bought and 1 million sold give 0.75. If both sums
    // were zero the quotient would be NaN and the check would fail.
    EXPECT_NEAR(t.Value(28), bought / (bought + sold), 1e-4f);
    // Figure 22 is the average volume of a deal: 50,000 over 100 deals gives 500.
    EXPECT_NEAR(t.Value(22), t.Value(26) / float(t.IntValue(27)), t.Value(22) * 1e-4f);

    CMmiReqHistoryTickEx hist;
    hist.m_iMarketId = 1;
    hist.m_StrMerchCode = L"600000";
    // Newest first: record 0 is today's, the figures a reply 14 carries.
    const auto* days = PluginCast<CMmiRespTickExList>(Ask(m.p, view, hist));
    ASSERT_TRUE(days);
    EXPECT_EQ(days->GetCommType(), 16);
    // Two days are the least that let the last record be an earlier day than record 0, which the
    // closing comparison needs.
    ASSERT_GE(days->m_aTickEx.GetSize(), 2);
    ASSERT_LE(days->m_aTickEx.GetSize(), 5);
    ASSERT_EQ(days->m_aDates.GetSize(), days->m_aTickEx.GetSize());
    // Dates must fall strictly, so a day listed twice fails as well as a wrong order. m_aDates[i]
    // belongs to m_aTickEx[i], hence the equal sizes asked for above.
    for (INT_PTR i = 1; i < days->m_aDates.GetSize(); ++i)
        EXPECT_GT(days->m_aDates[i - 1], days->m_aDates[i]);
    EXPECT_EQ(days->m_aDates[0], TradingDay());
    const T_TickEx& first = days->m_aTickEx[0];
    // Compares the stored words bit for bit, which also covers the figures not read above and
    // needs no tolerance.
    EXPECT_EQ(0, std::memcmp(first.m_auWords, t.m_auWords, sizeof t.m_auWords));
    // An earlier day is a whole day: more deals than this morning's.
    EXPECT_GT(days->m_aTickEx[days->m_aTickEx.GetUpperBound()].IntValue(27), t.IntValue(27));
    m->DelViewListner(&view);
}

// Unknown merchandise, scope or key: a reply of the kind with a failure code and no records.
TEST(PluginRequests, FailuresAnswerEmptyWithACode)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    m->AddViewListner(&view);
    struct Case {
        const char* name;
        std::shared_ptr<CMmiQuotePluginBase> req;
        int code;
    };
    // An index request fails only when none of its keys is known. 600000 is a real code, but not
    // in market 77, so market and code have to match together. The case without a sort key uses
    // the valid scope 2000, so that its code can come from the key alone.
    const Case cases[] = {
        {"unknown merchandise", std::make_shared<CMmiReqMerchIndex>(IndexRequest({{1, L"999999"}, {77, L"600000"}})), EPEUnknownMerch},
        {"unknown scope", std::make_shared<CMmiReqMerchSort>(SortRequest(424242, EPSKSignal1, 0, 10)), EPEUnknownScope},
        {"no sort key", std::make_shared<CMmiReqMerchSort>(SortRequest(2000, EPSKNone, 0, 10)), EPEUnknownKey},
        {"statistics of an unknown merchandise", [] {
             auto r = std::make_shared<CMmiReqTickEx>();
             r->m_iMarketId = 1;
             r->m_StrMerchCode = L"999999";
             return r;
         }(), EPEUnknownMerch},
        {"history of an unknown merchandise", [] {
             auto r = std::make_shared<CMmiReqHistoryTickEx>();
             r->m_iMarketId = 1001;
             r->m_StrMerchCode = L"ZZZ";
             return r;
         }(), EPEUnknownMerch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMmiQuotePluginBase* resp = Ask(m.p, view, *c.req);
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->m_iErrorCode, c.code);
        // At most one of these casts fits a reply, so each case checks the record list of its own
        // kind.
        if (auto* idx = PluginCast<CMmiRespMerchIndex>(resp)) {
            EXPECT_EQ(idx->m_aItems.GetSize(), 0);
        }
        if (auto* t = PluginCast<CMmiRespTickEx>(resp)) {
            EXPECT_EQ(t->m_aTickEx.GetSize(), 0);
        }
        if (auto* p = PluginCast<CMmiRespTickExList>(resp)) {
            EXPECT_EQ(p->m_aTickEx.GetSize(), 0);
        }
        if (auto* sort = PluginCast<CMmiRespMerchSort>(resp)) {
            EXPECT_EQ(sort->m_aMerchs.GetSize(), 0);
            // The total has to be zero too, or a view would expect further pages of a failed sort.
            EXPECT_EQ(sort->m_iTotalCount, 0);
        }
    }
    m->DelViewListner(&view);
}

// Views that are not plug-in data views are not handed plug-in replies; data listeners get them
// with the request id; a null request is refused.
TEST(PluginRequests, RepliesGoToPluginViewsAndDataListeners)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView pluginView, plainView;
    // The one setting in which the two views differ, so it alone decides who is handed the reply.
    plainView.plugin = FALSE;
    PluginData data;
    m->AddViewListner(&pluginView);
    m->AddViewListner(&plainView);
    m->AddDataListner(&data);
    // A null request yields -1 instead of an id. The counts of exactly one reply further down also
    // show that nothing was sent for it.
    EXPECT_EQ(m->RequestPluginData(nullptr), -1);
    const CMmiReqMerchSort req = SortRequest(2000, EPSKSignal1, 0, 5);
    // An id given by the caller comes back unchanged and travels with the reply to both the
    // listener and the view.
    const int id = m->RequestPluginData(&req, 4711);
    EXPECT_EQ(id, 4711);
    // Waits for both receivers. Only after delivery does an empty plainView mean that it was
    // passed over and not merely that nothing had arrived yet.
    EXPECT_TRUE(Settle(m.p, [&] { return !data.got.empty() && !pluginView.replies.empty(); }));
    ASSERT_EQ(data.got.size(), 1u);
    EXPECT_EQ(data.got[0], std::make_pair(4711, int(EPCTRespMerchSort)));
    ASSERT_EQ(pluginView.replies.size(), 1u);
    EXPECT_EQ(pluginView.replies[0]->m_iCommunicationId, 4711);
    EXPECT_TRUE(plainView.replies.empty());

    // A listener removed before its reply arrives is not called.
    m->DelDataListner(&data);
    m->RequestPluginData(&req);
    // The view's second reply marks the moment of delivery, so the unchanged size of data.got
    // afterwards shows that the removed listener was not called.
    EXPECT_TRUE(Settle(m.p, [&] { return pluginView.replies.size() == 2; }));
    EXPECT_EQ(data.got.size(), 1u);
    m->DelViewListner(&pluginView);
    m->DelViewListner(&plainView);
}

// Two markets with one seed at one time give the same answers.
TEST(PluginRequests, OneSeedOneAnswer)
{
    // Each call builds its own manager with seed 11 and its own folder, so the second run cannot
    // draw on files left by the first.
    auto answer = [](const std::string& folder) {
        ManagerHolder m(CreateCenterManager(ManualConfig(10, 30, 11, folder)));
        PluginView view;
        m->AddViewListner(&view);
        // The three replies are flattened into one list of strings, so one comparison covers them
        // all. A reply that fails its cast adds nothing and shortens the list.
        std::vector<std::wstring> out;
        const auto* sort = PluginCast<CMmiRespMerchSort>(Ask(m.p, view, SortRequest(2000, EPSKSignal1, 0, 20)));
        if (sort)
            for (INT_PTR i = 0; i < sort->m_aMerchs.GetSize(); ++i)
                out.push_back(sort->m_aMerchs[i].m_StrMerchCode.GetString());
        const auto* idx = PluginCast<CMmiRespMerchIndex>(Ask(m.p, view, IndexRequest({{1, L"600000"}, {1001, L"000001"}})));
        if (idx)
            for (INT_PTR i = 0; i < idx->m_aItems.GetSize(); ++i)
                for (float v : idx->m_aItems[i].m_aValues)
                    out.push_back(std::to_wstring(v));
        CMmiReqHistoryTickEx hist;
        hist.m_iMarketId = 1001;
        hist.m_StrMerchCode = L"000001";
        if (const auto* h = PluginCast<CMmiRespTickExList>(Ask(m.p, view, hist)))
            for (INT_PTR i = 0; i < h->m_aTickEx.GetSize(); ++i)
                for (uint32_t w : h->m_aTickEx[i].m_auWords)
                    out.push_back(std::to_wstring(w));
        m->DelViewListner(&view);
        return out;
    };
    const auto a = answer("seed-a");
    // The sorted page can give at most 20 codes, so more than 20 entries prove that index values
    // or history words arrived too.
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, answer("seed-b"));
}
