// The market-state plug-in request: the broad index's change today as a state, the reply to the
// plug-in listeners and the state record posted to the notification window.
#include "centerhub_test_util.h"

#include "plugquote/PluginComm.h"

#include "feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace centerhub_test;

namespace {

// Holds its own clone of each plug-in reply, so a test can read the reply after the callback has
// returned.
class PluginData : public CViewDataListner {
public:
    std::vector<std::unique_ptr<CMmiQuotePluginBase>> got;
    void OnDataRespPlugin(int, const CMmiQuotePluginBase* p) override { got.push_back(p->CloneUnique()); }
};

}  // namespace

TEST(MarketState, StateOfTheIndexChange)
{
    struct Case {
        double change;
        int state;
    };
    // The thresholds belong to the strong states: exactly 1.0 is already a strong rise and exactly
    // -1.0 a strong fall, while -0.2 and 0.4 stay plain and 0 is level.
    for (const Case& c : {Case{-2.5, EDSStrongFall}, Case{-1.0, EDSStrongFall}, Case{-0.2, EDSFall}, Case{0, EDSLevel},
                          Case{0.4, EDSRise}, Case{1.0, EDSStrongRise}}) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(centerhub::detail::DapanStateOf(c.change), c.state);
    }
}

// The state follows the index's change and reaches the notification window as a record; before
// the open it is the last trading day's, dated so.
TEST(MarketState, AnsweredFromTheIndexAndPosted)
{
    struct Case {
        int hour, minute;
        bool today;
    };
    for (const Case& c : {Case{10, 30, true}, Case{8, 0, false}}) {
        SCOPED_TRACE(c.hour);
        ManagerHolder m(CreateCenterManager(ManualConfig(c.hour, c.minute)));
        PostedRecords posted;
        HWND hWnd = MakeRecordWindow(&posted);
        m->SetNotifyWnd(hWnd);
        PluginData data;
        m->AddDataListner(&data);
        // The index's price is requested as well, because the expected change is worked out below
        // from the price stored in the merchandise.
        CMmiReqRealtimePrice price;
        price.m_iMarketId = 0;
        price.m_StrMerchCode = L"000001";
        m->RequestData(price);
        CMmiReqDapanState req;
        ASSERT_GE(m->RequestPluginData(&req, -1), 0);
        ASSERT_TRUE(Settle(m.p, [&] { return !data.got.empty(); }));
        const auto* s = PluginCast<CMmiRespDapanState>(data.got.back().get());
        ASSERT_TRUE(s);
        // The record travels as a window message, so the queue has to be pumped before the posted
        // states are read.
        platform::test::Pump();
        EXPECT_EQ(s->m_iErrorCode, EPENone);
        const CMerch* index = Find(m.p, 0, L"000001");
        ASSERT_TRUE(index && index->m_pRealtimePrice);
        const CRealtimePrice& p = *index->m_pRealtimePrice;
        // The change is a percentage of the previous close: 101 against 100 gives 1.0, which
        // counts as a strong rise.
        const double change = (p.m_fPriceNew - p.m_fPricePrevClose) * 100.0 / p.m_fPricePrevClose;
        EXPECT_NEAR(s->m_fChangePercent, change, 0.01);
        // The state is checked against the reply's own percentage, not the recomputed one: the two
        // may differ by up to 0.01, enough to fall on different sides of a threshold.
        EXPECT_EQ(s->m_iState, centerhub::detail::DapanStateOf(s->m_fChangePercent));
        if (c.today)
            EXPECT_EQ(s->m_iDate, int(TradingDay()));
        else
            EXPECT_LT(s->m_iDate, int(TradingDay()));
        ASSERT_EQ(posted.states.size(), 1u);
        EXPECT_EQ(posted.states[0].first, UINT(UM_CENTER_MARKET_STATE));
        EXPECT_EQ(posted.states[0].second.m_iMarketId, 0);
        EXPECT_EQ(posted.states[0].second.m_iState, s->m_iState);
        EXPECT_EQ(posted.states[0].second.m_iDate, s->m_iDate);
        // The listener and the window are detached while the manager still exists, and the window
        // goes before the records it fills leave scope.
        m->DelDataListner(&data);
        m->SetNotifyWnd(nullptr);
        DestroyWindow(hWnd);
    }
}
