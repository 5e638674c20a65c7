// Windows that are not views attach merchandise for their prices: attaching subscribes them,
// every reply and push of one reaches the window, and detaching ends the pushes.
#include "centerhub_test_util.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePriceNotify.h"

#include <gtest/gtest.h>

#include <vector>

using namespace centerhub_test;

namespace {

CMmiReqRealtimePrice OnePrice(int market, const wchar_t* code)
{
    CMmiReqRealtimePrice r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    return r;
}

struct PriceWindow : IRealtimePriceNotifyMsg {
    std::vector<CMerch*> heard;
    bool OnRealtimePriceNotify(CMerch* pMerch) override
    {
        heard.push_back(pMerch);
        return true;
    }
    size_t Count(const CMerch* p) const
    {
        size_t n = 0;
        for (const CMerch* m : heard)
            n += m == p;
        return n;
    }
};

}  // namespace

TEST(RealtimePriceNotify, AttachedMerchandiseIsPushedToItsWindowUntilDetached)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 31)));
    CMerch* a = Find(m.p, 1, L"600000");
    CMerch* other = Find(m.p, 1, L"600036");
    ASSERT_TRUE(a && other);
    PriceWindow window;
    CArray<CMerch*, CMerch*> aAttach;
    aAttach.Add(a);
    window.SetAttachMerchs(aAttach);
    EXPECT_TRUE(window.IsAttached(a));
    std::vector<CMerch*> all;
    IRealtimePriceNotifyMsg::GetAllAttachMerchs(all);
    EXPECT_EQ(all, std::vector<CMerch*>{a});

    // A reply reaches it; pushes follow while the clock runs, only of what it attached.
    m->RequestData(OnePrice(1, L"600000"));
    ASSERT_TRUE(Settle(m.p, [&] { return window.Count(a) >= 1; }));
    for (int i = 0; i < 10; ++i)
        m->AdvanceMarketTime(60);
    Settle(m.p);
    EXPECT_GE(window.Count(a), 5u);
    EXPECT_EQ(window.Count(other), 0u);
    EXPECT_EQ(window.heard.size(), window.Count(a));

    // Detached: the clock runs on, nothing comes.
    window.SetAttachMerchs(CArray<CMerch*, CMerch*>());
    Settle(m.p);
    window.heard.clear();
    for (int i = 0; i < 10; ++i)
        m->AdvanceMarketTime(60);
    Settle(m.p);
    EXPECT_TRUE(window.heard.empty());
    IRealtimePriceNotifyMsg::GetAllAttachMerchs(all);
    EXPECT_TRUE(all.empty());
}

TEST(RealtimePriceNotify, AReceiverDestroyedIsDetached)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 31)));
    CMerch& Merch = *Find(m.p, 1, L"600000");
    std::vector<CMerch*> all;
    {
        PriceWindow window;
        CArray<CMerch*, CMerch*> aAttach;
        aAttach.Add(&Merch);
        aAttach.Add(nullptr);
        aAttach.Add(&Merch);
        window.SetAttachMerchs(aAttach);
        CArray<CMerch*, CMerch*> aBack;
        window.GetAttachMerchs(aBack);
        EXPECT_EQ(aBack.GetSize(), 1);
        IRealtimePriceNotifyMsg::NotifyRealtimePrice(&Merch);
        EXPECT_EQ(window.heard.size(), 1u);
    }
    IRealtimePriceNotifyMsg::GetAllAttachMerchs(all);
    EXPECT_TRUE(all.empty());
    IRealtimePriceNotifyMsg::NotifyRealtimePrice(&Merch);  // nobody left to call
}
