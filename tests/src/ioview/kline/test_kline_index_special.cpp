// The K-line view's special indicators (modes, menus, the timer that confirms the newest
// special node at a bar's close), the cloud indicators drawn from a local test service, and
// the strategy's server-defined formulas.
#include "kline_index_test_view.h"

#include "cloudsvc/CloudClient.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/chart/CloudIndexCurves.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using klinetest::KLineIndexFixture;

namespace {

class KLineSpecial : public KLineIndexFixture {};

TEST_F(KLineSpecial, SpecialModesSwitchEachOtherOff)
{
    Make(60);
    ASSERT_NE(view->AddIndex(view->m_pRegionMain, L"MA", 1, false), nullptr);
    struct Case {
        const char* name;
        std::function<void()> act;
        bool bMainSelected;
        bool bStelmar, bFalcor, bThird;
        // An empty name means that the name is not checked for that case, not that it must be
        // empty.
        const wchar_t* mainName;
    };
    const Case cases[] = {
        {"the Stelmar command clears the selected region and the third flag",
         [&] { view->OnSpecialIndexMenu(CIoViewKLine::kCmdStelmar); }, true, true, false, false, L"Stelmar指标"},
        {"the Falcor command keeps the third flag", [&] { view->OnSpecialIndexMenu(CIoViewKLine::kCmdFalcor); }, false,
         false, true, true, L"Falcor"},
        {"another command id does nothing", [&] { view->OnSpecialIndexMenu(34410); }, false, false, false, true, L""},
        {"Stelmar by name", [&] { EXPECT_EQ(view->AddShowIndex(L"Stelmar指标", 0, 0, 1), 0); }, false, true, false,
         false, L""},
        {"Falcor switched on as an indicator group does", [&] { view->ShowFalcorIndex(); }, false, false, true, false,
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetShowSaneIndexFlag(false);
        view->SetShowFalcorIndexFlag(false);
        // The third flag starts on so that switching it off can be seen. The Falcor command and
        // the unknown id leave it on; the other three cases clear it. The two mode flags start off
        // for the same reason.
        view->m_bShowTrendIndex = TRUE;
        view->m_pRegionCurrent = c.bMainSelected ? view->m_pRegionMain : nullptr;
        c.act();
        EXPECT_EQ(view->GetShowSaneIndexFlag(), c.bStelmar);
        EXPECT_EQ(view->GetShowFalcorIndexFlag(), c.bFalcor);
        EXPECT_EQ(view->m_bShowTrendIndex != FALSE, c.bThird);
        if (*c.mainName) {
            EXPECT_EQ(view->GetMainIndexName(), c.mainName);
        }
    }
    // MA was added before the table and is gone now, because the first case ran its command with
    // the main region selected.
    EXPECT_EQ(view->Layout(), "main:") << "the commands cleared the main region";
    // Clearing the main region ends the special mode.
    view->ShowStelmarIndex();
    // The mode was switched on again just before, so the flag and the name checked below can only
    // have been reset by this removal.
    view->RemoveRegionIndexes(view->m_pRegionMain, false, true);
    EXPECT_FALSE(view->GetShowSaneIndexFlag());
    EXPECT_TRUE(view->GetMainIndexName().IsEmpty());
}

TEST_F(KLineSpecial, TheStelmarItemIsOfferedInTheMainRegionWhileItIsOff)
{
    Make(60);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    struct Case {
        const char* name;
        bool bMain, bShown, bOffered;
    };
    const Case cases[] = {
        {"main region, off", true, false, true},
        {"main region, shown", true, true, false},
        {"sub region", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->m_pRegionCurrent = c.bMain ? view->m_pRegionMain : view->Sub(0);
        view->SetShowSaneIndexFlag(c.bShown);
        CNewMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        const int iCount = view->BuildStelmarIndexMenu(&menu);
        // The menu may hold further items, so the count is only a lower bound; the next check
        // settles whether the special item comes first.
        EXPECT_GE(iCount, c.bOffered ? 1 : 0);
        // The count is tested before the first id is read, because a menu without the special item
        // may be empty.
        EXPECT_EQ(menu.GetMenuItemCount() > 0 && menu.GetMenuItemID(0) == CIoViewKLine::kCmdStelmar, c.bOffered);
    }
    CNewMenu menu;
    EXPECT_EQ(view->BuildKorvaneIndexMenu(nullptr), -1);
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The shipped group of the maker's indicators, one item each, numbered by position.
    EXPECT_EQ(view->BuildKorvaneIndexMenu(&menu), 6);
    ASSERT_EQ(menu.GetMenuItemCount(), 6u);
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        EXPECT_EQ(menu.GetMenuItemID(int(i)), UINT(CIoViewKLine::kCmdKorvaneFirst) + i);
    // The names come in the same number as the menu items, and the item ids run on from
    // kCmdKorvaneFirst, so the sixth item has that value plus 5.
    CStringArray aNames;
    view->GetKorvaneIndexNames(aNames);
    ASSERT_EQ(aNames.GetSize(), 6);
    EXPECT_EQ(aNames[0], L"Kelvaro") << "sorted, case-insensitive";
}

TEST_F(KLineSpecial, TheTimerConfirmsTheNewestNodeOnceInTheTenSecondsAfterTheClose)
{
    Make(60);
    view->ShowStelmarIndex();
    const int64_t tLast = aBars.back().m_TimeCurrent.GetTime();
    // The close is set 3600 seconds after the newest bar's time, and the table gives its clock
    // times as seconds from this moment.
    const CGmtTime Close(tLast + 3600);
    struct Case {
        const char* name;
        int64_t iNowAfterClose;
        bool bClosed;
        bool bCompletedBefore;
        int iNodesAfter;  // the nodes start one short of the bars
        int iStops, iResets;
    };
    // The window includes both ends: offsets 0 and 10 confirm the node, -1 is too early and 11 too
    // late. A closed market confirms at once, even at -100. Confirming stops the timer without a
    // reset, while coming too late both stops and resets it.
    const Case cases[] = {
        {"before the close nothing happens", -1, false, false, 59, 0, 0},
        {"at the close the node is confirmed", 0, false, false, 60, 1, 0},
        {"ten seconds after still", 10, false, false, 60, 1, 0},
        {"already confirmed for this merchandise", 5, false, true, 59, 0, 0},
        {"later the timer is armed for the next bar", 11, false, false, 59, 1, 1},
        {"the market closed", -100, true, false, 60, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->GetSaneIndexNodes().RemoveAll();
        CArray<CKLine, CKLine&> aHistory;
        // The loop variable is a copy on purpose: Add takes a non-const reference here, which
        // needs a named object to bind to.
        for (CKLine k : aBars)
            aHistory.Add(k);
        // The calculation returns a raw pointer that the caller has to free, so the smart pointer
        // takes it over at once.
        std::unique_ptr<T_IndexOutArray> pEma(CalcIndexEMAForSane(aHistory));
        CalcHistorySaneIndex(false, false, pEma.get(), aHistory, view->GetSaneIndexNodes());
        // History leaves the newest bar without a node: 60 bars give 59 nodes. A sixtieth node
        // later can therefore only come from the timer.
        ASSERT_EQ(view->GetSaneIndexNodes().GetSize(), 59);
        view->iTimerStops = view->iTimerResets = 0;
        view->SetSaneBarCloseTime(Close);
        // Without this, a confirmation from an earlier case would still count for the same
        // merchandise and block the next one.
        view->ClearSaneCompletedMerchs();
        // The state is reached through the real handler: one tick at the close confirms the node,
        // then the node is cut off again and the stop count cleared. The tick at 5 seconds falls
        // inside the window and must still add nothing, which leaves 59 nodes.
        if (c.bCompletedBefore) {
            view->Now = Close;
            view->OnSaneIndexTimer(CIoViewChart::kTimerSaneIndex);
            view->GetSaneIndexNodes().SetSize(59);
            view->iTimerStops = 0;
            view->SetSaneBarCloseTime(Close);
        }
        view->Now = CGmtTime(Close.GetTime() + c.iNowAfterClose);
        view->bMarketClosed = c.bClosed;
        view->OnSaneIndexTimer(CIoViewChart::kTimerSaneIndex);
        view->OnSaneIndexTimer(1234);  // another timer is not this one's
        EXPECT_EQ(view->GetSaneIndexNodes().GetSize(), c.iNodesAfter);
        EXPECT_EQ(view->iTimerStops, c.iStops);
        EXPECT_EQ(view->iTimerResets, c.iResets);
        // The timer must still run exactly where no stop was counted. That makes the case at 11
        // seconds expect a timer that is not running, although a reset was counted as well.
        EXPECT_EQ(view->IsSaneTimerRunning(), c.iStops == 0);
    }
    // These checks use what the last case left behind, which must be one that confirms the node.
    // With 60 nodes, index 59 is the newest and carries the last bar's time, while 60 and -1 are
    // refused.
    T_SaneIndexNode Node;
    EXPECT_TRUE(view->GetSaneIndexNode(59, Node));
    EXPECT_EQ(Node.m_iTime, tLast);
    EXPECT_FALSE(view->GetSaneIndexNode(60, Node));
    EXPECT_FALSE(view->GetSaneIndexNode(-1, Node));
}

// ---- cloud indicators ----------------------------------------------------------------------------

bool PumpUntil(const std::function<bool()>& done, int iMaxMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMaxMs);
    // The condition is tested before the clock, so one that already holds returns true without
    // pumping. Messages are pumped in between so that answers meant for the view can be handled on
    // this thread, and the short sleep keeps the wait from using a full core.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Builds a reply with two curves: "trend" with the closes of the last ten bars and "flat" with a
// single point of 5 at the newest bar. For 40 bars the loop runs from 30 to 39. At least ten bars
// are needed, because the subtraction is unsigned and would wrap.
std::string CloudAnswer(const std::vector<CKLine>& aBars)
{
    std::string s = R"({"code":0,"message":"","result":{"count":2,"graphics":[{"type":"curve","text":"trend","points":[)";
    for (size_t i = aBars.size() - 10; i < aBars.size(); ++i) {
        char buf[120];
        // The first point has no comma before it, the others do. Nine significant digits are
        // enough for a float to come back from text unchanged, which the comparison of the drawn
        // value relies on.
        snprintf(buf, sizeof buf, R"(%s{"time":%lld,"value":%.9g})", i == aBars.size() - 10 ? "" : ",",
                 (long long)aBars[i].m_TimeCurrent.GetTime(), double(aBars[i].m_fPriceClose));
        s += buf;
    }
    s += R"(]},{"type":"curve","text":"flat","points":[)";
    char buf[120];
    snprintf(buf, sizeof buf, R"({"time":%lld,"value":5})", (long long)aBars.back().m_TimeCurrent.GetTime());
    return s + buf + "]}]}}";
}

class KLineCloud : public KLineIndexFixture {
protected:
    // The log sink refers to a list that is local to the test body, so it must not stay installed
    // after the test. The service address is reset too, since the local server ends with its test,
    // and the base class cleans up last.
    void TearDown() override
    {
        CCloudIndexAnswers::Instance().Clear();
        zvq_cloudengine::CCloudEngine::DelInstance();
        zvq_cloudengine::CCloudClient::SetLogSink(nullptr);
        zvq_cloudengine::CCloudClient::SetServiceAddress(L"");
        KLineIndexFixture::TearDown();
    }
};

TEST_F(KLineCloud, ACloudIndicatorIsDrawnWhenTheServiceAnswersAndNothingForAMalformedAnswer)
{
    AddUserFormula(L"i_trend", L"X:CLOSE;", EFFAllPeriods | EFFSubChart, 4);
    Make(40);
    std::vector<CString> aLog;
    zvq_cloudengine::CCloudClient::SetLogSink([&](const CString& s) { aLog.push_back(s); });
    std::string sAnswer = CloudAnswer(aBars);
    // This is the key under which the answer is looked up later. It has to describe the same
    // merchandise, formula, parameters, period and rights as the view's own request, otherwise the
    // wait below would run out.
    zvq_cloudengine::T_PostCloudIndexInfo info;
    info.m_StrMerchCode = GetCloudMerchCode(pMerch);
    info.m_StrFormulaName = L"i_trend";
    info.m_StrParam = GetCloudIndexParamText(GetFomular(L"i_trend"));
    info.m_StrPeriod = GetCloudPeriodName(ENTIDay);
    info.m_StrRights = GetCloudRightsText(view->GetWeightType());
    ASSERT_FALSE(info.m_StrMerchCode.IsEmpty());
    // The handler reads sAnswer when a request arrives, so assigning a new text changes the reply
    // without a new server.
    testhttp::LocalHttpServer server([&](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = sAnswer;
        return r;
    });
    struct Case {
        const char* name;
        std::string answer;
        int iCurves;
        size_t iLogs;
    };
    const Case cases[] = {
        {"an answer", CloudAnswer(aBars), 2, 0},
        {"a malformed answer", R"({"code":0,"result":{"count":"many"}})", 0, 1},
        {"an error code", R"({"code":17,"message":"no right","result":{}})", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer kept from the case before would end the wait at once and could be drawn
        // without a new request.
        CCloudIndexAnswers::Instance().Clear();
        aLog.clear();
        // The reply must be in place before the sub region is added below, because adding the
        // indicator is what leads to the request.
        sAnswer = c.answer;
        zvq_cloudengine::CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str()));
        view->RemoveIndexByName(L"i_trend");
        while (view->GetSubRegionCount() > 0)
            view->DelSubRegion(view->Sub(0), 0, true);
        view->AddSubRegionByName(L"i_trend", 0, 0, 0, 0);
        ASSERT_EQ(view->Layout(), "main:|1:i_trend");
        EXPECT_EQ(view->Sub(0)->GetCurveNum(), 0) << "nothing before the answer";
        // An entry must appear for the malformed and the error answer as well, so a failure ends
        // the wait too. It is told apart by its zero curves and its one log line.
        ASSERT_TRUE(PumpUntil([&] { return CCloudIndexAnswers::Instance().Find(info) != nullptr; }));
        EXPECT_EQ(view->Sub(0)->GetCurveNum(), c.iCurves);
        EXPECT_EQ(aLog.size(), c.iLogs);
        const auto aSets = view->FindIndexParams([](const T_IndexParam& p) { return CString(L"i_trend") == p.strIndexName; });
        ASSERT_EQ(aSets.size(), 1u);
        EXPECT_EQ(aSets[0].pParam->aIndexLines.GetSize(), c.iCurves);
        if (c.iCurves) {
            // The curve's newest shown node is the answer's value at the newest bar.
            CNodeData Node;
            CNodeSequence* pNodes = aSets[0].pParam->aIndexLines[0]->m_pNodesShow;
            ASSERT_TRUE(pNodes->GetAt(pNodes->GetSize() - 1, Node));
            EXPECT_FLOAT_EQ(Node.m_fClose, aBars.back().m_fPriceClose);
        }
    }
    // Cloud indicators never enter the snapshot.
    for (const T_IndexSnapshootItem& it : view->TakeIndexSnapshot().aItems)
        EXPECT_NE(it.StrFormular, L"i_trend");
}

TEST_F(KLineCloud, TheStrategysServerDefinedFormulas)
{
    CFormularContent* pStrategy = AddUserFormula(L"轮动策略", L"S:CLOSE;", EFFAllPeriods | EFFMainChart, 4);
    // v_pending is left out of this list on purpose; it reaches the view through the banner's
    // pointer instead.
    std::vector<CFormularContent*> aVirtual = {
        AddUserFormula(L"v_one", L"A:CLOSE;", EFFAllPeriods | EFFSubChart),
        AddUserFormula(L"v_two", L"B:OPEN;", EFFAllPeriods | EFFSubChart),
        AddUserFormula(L"v_rot", L"C:HIGH;", EFFAllPeriods | EFFSubChart),
        AddUserFormula(L"v_main", L"D:MA(CLOSE,5);", EFFAllPeriods | EFFMainChart),
    };
    Make(40);
    CString StrPending = L"v_pending";
    AddUserFormula(L"v_pending", L"E:LOW;", EFFAllPeriods | EFFSubChart);
    view->aVirtual = aVirtual;
    view->banner.pFormula = pStrategy;
    view->banner.pMerch = pMerch;
    // The banner holds the address of the local string, so the view can empty it once the pending
    // indicator is shown. The string must outlive its use by the banner.
    view->banner.pPendingIndex = &StrPending;
    view->banner.StrRotationIndex = L"v_rot";
    view->banner.StrCloudId = L"cloud-7";

    struct Case {
        const char* name;
        bool bActive, bRotation;
        const char* layout;
        int iHeight;  // of the virtual formulas' sub regions
    };
    // The height is 200 / 3 = 66 in whole pixels. The rotation index counts in the division even
    // while it is not shown; with two formulas the height would be 100.
    const Case cases[] = {
        {"no banner: nothing", false, false, "main:", 0},
        {"three sub-region formulas share 200 pixels; the rotation index waits for its flag", true, false,
         "main:v_main|1:v_pending|2:v_one|3:v_two", 66},
        {"with the flag the rotation index comes too", true, true, "main:v_main|1:v_pending|2:v_one|3:v_two|4:v_rot", 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->bBannerActive = c.bActive;
        view->banner.bRotationIndex = c.bRotation;
        StrPending = L"v_pending";
        view->ShowVirtualCloudIndexes();
        EXPECT_EQ(view->Layout(), c.layout);
        if (c.iHeight) {
            // Sub(0) is the pending indicator's pane, so Sub(1) is the first pane of the virtual
            // formulas.
            EXPECT_EQ(view->Sub(1)->GetRectView().Height(), c.iHeight);
        }
        EXPECT_EQ(StrPending.IsEmpty(), c.bActive);
        // Showing emptied the name, so it is filled in again before hiding. The layout below
        // expects the pending indicator's pane to be gone with the others.
        StrPending = L"v_pending";
        view->HideVirtualCloudIndexes();
        EXPECT_EQ(view->Layout(), "main:") << "hidden again";
    }
    EXPECT_EQ(view->aCloudCodes.back(), L"") << "hidden for every merchandise";

    // The rotation index alone, shown and removed by name.
    view->SetPickSubRegion(-1);
    EXPECT_EQ(view->AddVirtualCloudIndex(true), 0);
    EXPECT_EQ(view->Layout(), "main:|1:v_rot");
    // Removing the index by this call leaves its empty pane behind, hence "1:", whereas
    // HideVirtualCloudIndexes above takes the panes away as well.
    view->AddVirtualCloudIndex(false);
    EXPECT_EQ(view->Layout(), "main:|1:");
}

}  // namespace
