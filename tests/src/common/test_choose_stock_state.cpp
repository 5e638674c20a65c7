// The process's stock-choosing status (one hidden window, listeners told on every store)
// and the chip-distribution parameter record's defaults.
#include "common/ChooseStockState.h"
#include "common/ChouMaParam.h"

#include "afx.h"
#include "app/stub_center.h"
#include "plugquote/PluginComm.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

std::vector<std::string> g_told;

class NamedListener : public IChooseStockStateListener {
public:
    explicit NamedListener(std::string name) : m_name(std::move(name)) {}
    void OnChooseStockStateChanged() override { g_told.push_back(m_name + "=" + std::to_string(CChooseStockState::Instance()->GetState())); }

private:
    std::string m_name;
};

// Leaves the list while it is told, and takes the next listener with it.
class LeavingListener : public IChooseStockStateListener {
public:
    IChooseStockStateListener* pOther = nullptr;
    void OnChooseStockStateChanged() override
    {
        g_told.push_back("leaving");
        CChooseStockState::Instance()->RemoveStateListener(this);
        CChooseStockState::Instance()->RemoveStateListener(pOther);
    }
};

// Sees whether the timer asks for the status.
class ProbeState : public CChooseStockState {
public:
    int requests = 0;
    bool RequestChooseStockStatus(CAbsCenterManager*) override
    {
        ++requests;
        return false;
    }
};

// The shipped request, made callable.
class CallState : public CChooseStockState {
public:
    using CChooseStockState::RequestChooseStockStatus;
};

// Records the plug-in requests handed to it.
class RecordingCenter : public apptest::StubCenter {
public:
    int statusRequests = 0, otherRequests = 0, lastId = 0;
    int RequestPluginData(const CMmiQuotePluginBase* pReq, int iId) override
    {
        (PluginCast<CMmiReqChooseStockStatus>(pReq) ? statusRequests : otherRequests)++;
        lastId = iId;
        return 0;
    }
};

} // namespace

TEST(ChooseStockState, TheRequestHandsTheStatusRequestToTheCenterManager)
{
    CallState state;
    RecordingCenter center;
    EXPECT_TRUE(state.RequestChooseStockStatus(&center));
    EXPECT_EQ(center.statusRequests, 1);
    EXPECT_EQ(center.otherRequests, 0);
    EXPECT_EQ(center.lastId, -1);
    EXPECT_FALSE(state.RequestChooseStockStatus(nullptr));
}

TEST(ChooseStockState, OneInstanceWithOneHiddenWindow)
{
    CChooseStockState* a = CChooseStockState::Instance();
    const HWND h = a->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(h));
    CChooseStockState* b = CChooseStockState::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->GetSafeHwnd(), h);   // created once
    EXPECT_FALSE(::IsWindowVisible(h));
    EXPECT_EQ(::GetWindowLongPtrW(h, GWL_STYLE) & (WS_POPUP | WS_CHILD), LONG_PTR(WS_POPUP));
    CString title;
    a->GetWindowText(title);
    EXPECT_EQ(title, CString(L"ChooseStock"));
    EXPECT_TRUE(a->IsKindOf(RUNTIME_CLASS(CChooseStockState)));
}

TEST(ChooseStockState, EveryStoreTellsEachListenerOnceInOrder)
{
    CChooseStockState* s = CChooseStockState::Instance();
    NamedListener first("first"), second("second");
    g_told.clear();
    s->AddStateListener(&first);
    s->AddStateListener(&second);
    s->AddStateListener(&first);   // kept once
    s->AddStateListener(nullptr);  // ignored
    s->SetState(3);
    EXPECT_EQ(g_told, (std::vector<std::string>{"first=3", "second=3"}));
    EXPECT_EQ(s->GetState(), 3);
    // The same value again still tells everyone.
    g_told.clear();
    s->SetState(3);
    EXPECT_EQ(g_told, (std::vector<std::string>{"first=3", "second=3"}));

    s->RemoveStateListener(&first);
    s->RemoveStateListener(nullptr);
    g_told.clear();
    s->SetState(0);
    EXPECT_EQ(g_told, (std::vector<std::string>{"second=0"}));
    s->RemoveStateListener(&second);
    g_told.clear();
    s->SetState(1);
    EXPECT_TRUE(g_told.empty());
    s->SetState(0);
}

TEST(ChooseStockState, AListenerThatLeavesWhileToldIsSafe)
{
    CChooseStockState* s = CChooseStockState::Instance();
    LeavingListener leaving;
    NamedListener after("after");
    leaving.pOther = &after;
    s->AddStateListener(&leaving);
    s->AddStateListener(&after);
    g_told.clear();
    s->SetState(5);
    // The one that left with it is not told any more.
    EXPECT_EQ(g_told, std::vector<std::string>{"leaving"});
    g_told.clear();
    s->SetState(0);
    EXPECT_TRUE(g_told.empty());
}

TEST(ChooseStockState, TheRequestTimerNeedsADocumentWithACenterManager)
{
    ProbeState probe;
    ASSERT_TRUE(probe.CreateEx(0, L"Static", L"ChooseStockProbe", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    probe.SetTimer(CChooseStockState::kTimerRequestStatus, 1000, nullptr);
    pt::MakeTimersDue(probe.GetSafeHwnd());
    pt::Pump();
    // No application document here: nothing is asked, the tick is handled all the same.
    EXPECT_EQ(probe.requests, 0);
    EXPECT_TRUE(::IsWindow(probe.GetSafeHwnd()));
    probe.DestroyWindow();
}

TEST(ChouMaParam, DefaultsAndTwoIndependentPeriodLists)
{
    T_ChouMaParam p;
    EXPECT_FLOAT_EQ(p.m_fTradeRateRatio, 1.0f);
    EXPECT_EQ(p.m_iChengBenFenBuSuanFa, 0);
    EXPECT_FLOAT_EQ(p.m_fDefaultTradeRate, 0.003f);
    EXPECT_EQ(p.m_iDivide, 600);
    const std::vector<int> periods{0, 5, 10, 20, 30, 60, 100};
    EXPECT_EQ(p.m_aCycles0, periods);
    EXPECT_EQ(p.m_aCycles1, periods);
    p.m_aCycles0[1] = 7;
    p.m_aCycles0.push_back(250);
    EXPECT_EQ(p.m_aCycles1, periods);
    // A copied record owns its lists too.
    T_ChouMaParam q = p;
    q.m_aCycles1.clear();
    EXPECT_EQ(p.m_aCycles1, periods);
}
