// The stock-picking button column: which selection a click hands the result list, how the
// staged panel counts the pushed results, its status texts by the index's clock, the date
// picker, and the pictures of the button and stage panels in both skins.
#include "ioview/panels/IoViewDynSelectStock.h"

#include "analysis_test_support.h"
#include "picture_checks.h"
#include "centerhub/CenterhubRecords.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace analysistest;
namespace pt = platform::test;

namespace {

// One recorded call of SendSelection with its three arguments, so that a test can check both what
// went out last and how often something was sent.
struct T_DynSent {
    int iKind;
    DWORD dwIndex, dwHot;
};

// A recording centre whose server time each test sets through Now. The default, 14:40, lies before
// the 15:00 at which the status changes, and the date checks measure "today" and "future" against
// it.
class ClockCenter : public CRecordingCenter {
public:
    CGmtTime GetServerTime() const override { return Now; }
    CGmtTime Now = GmtTimeFromMarketTime(2026, 12, 17, 14, 40);
};

// The real view with its two sends replaced: selections and dates are recorded in order instead of
// going to a result list. Clicks, flags and stage logic stay those of the base class.
class CTestDynSelect : public CIoViewDynSelectStock {
public:
    std::vector<T_DynSent> sent;
    std::vector<int> dates;
    // While false, OnFirstPressTimer has to hold the first press back; the tests switch it to play
    // a view that may not ask yet.
    bool bCanRequest = true;
    BOOL IsNowCanReqData() override { return bCanRequest ? TRUE : FALSE; }

protected:
    bool SendSelection(int iKind, DWORD dwIndex, DWORD dwHot) override
    {
        // The call reports success, so the view carries on as after a real send.
        sent.push_back({iKind, dwIndex, dwHot});
        return true;
    }
    bool SendSelectDate(int iDate) override
    {
        dates.push_back(iDate);
        return true;
    }
};

CString DynTabOf(int iKind)
{
    return CIoViewDynSelectStock::PanelTabName(iKind);
}

// Fixture with a host window, an index, three stocks and one view at a time. Make must run before
// ButtonPoint, StagePoint, Push or Counts, which use view without a null check.
class DynSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 260, 560, nullptr, nullptr));
        pIndex = center.Add(0, 0, L"000001", L"上证指数", ERTExp);
        pA = center.Add(0, 1, L"600001", L"甲股份");
        pB = center.Add(0, 1, L"600002", L"乙股份");
        pC = center.Add(0, 1, L"600003", L"丙股份");
    }
    void TearDown() override
    {
        // The child view goes before its host, window first and object after. A test that never
        // called Make has no view, hence the null check.
        if (view && ::IsWindow(view->GetSafeHwnd()))
            view->DestroyWindow();
        view.reset();
        host.DestroyWindow();
    }
    // A view of that panel kind, laid out at 260 x 560 (before the first-press timer).
    CTestDynSelect& Make(int iKind, bool bShowDate = false)
    {
        // Each call replaces the earlier view, so a reference returned by a previous Make must not
        // be used after this line.
        view = std::make_unique<CTestDynSelect>();
        view->SetCenterManager(&center);
        EXPECT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 560), &host, 1));
        // The name has to be there before FromXml: the element below carries no tab name, so this
        // one decides which buttons or stages are built.
        view->m_StrTabName = DynTabOf(iKind);
        TiXmlDocument Doc;
        Doc.Parse(bShowDate ? "<IoView IoViewType=\"IoViewDynSelectStock\" showdate=\"1\"/>"
                            : "<IoView IoViewType=\"IoViewDynSelectStock\"/>");
        EXPECT_TRUE(view->FromXml(Doc.RootElement()));
        // A move to an unchanged size sends no WM_SIZE. Going to 561 and back forces the layout to
        // run with the finished buttons and ends at the intended 260 x 560.
        view->MoveWindow(0, 0, 260, 561);
        view->MoveWindow(0, 0, 260, 560);
        return *view;
    }
    // The centre comes from the current layout, and i must be below the panel's button count
    // because the index is not checked.
    CPoint ButtonPoint(int i) const { return view->GetButtons()[size_t(i)].GetRect().CenterPoint(); }
    CPoint StagePoint(int i) const { return view->GetStages()[size_t(i)].m_Rect.CenterPoint(); }
    // Hands the view a pushed result as the centre would. The test owns the result and frees it
    // once the view has returned. iTime matters when a date has been picked; with none picked, the
    // default 0 is counted.
    void Push(uint32_t uKind, std::initializer_list<CMerch*> merchs, int32_t iTime = 0)
    {
        CArray<CMerchKey, const CMerchKey&> a;
        for (CMerch* p : merchs)
            a.Add(CMerchKey(p->GetMarketId(), p->GetCode()));
        T_StockPickResult* pResult = CenterhubNewStockPickResult(uKind, iTime, 20261217, a);
        view->OnStockPickResult(pResult);
        CenterhubFree(pResult);
    }
    std::vector<int> Counts() const
    {
        std::vector<int> a;
        for (const auto& s : view->GetStages())
            a.push_back(s.m_iCount);
        return a;
    }
    // Sets the index's own clock, which the status texts compare with the server time. The price
    // record is made on the first call; later calls just move its time.
    void IndexAt(const CGmtTime& t)
    {
        if (!pIndex->m_pRealtimePrice)
            pIndex->m_pRealtimePrice = new CRealtimePrice;
        pIndex->m_pRealtimePrice->m_TimeCurrent = CMsTime(t);
    }

    // Members are destroyed in reverse order, so view goes before the centre it points to and
    // before its host.
    CWnd host;
    ClockCenter center;
    std::unique_ptr<CTestDynSelect> view;
    CMerch *pIndex = nullptr, *pA = nullptr, *pB = nullptr, *pC = nullptr;
};

}  // namespace

TEST_F(DynSelect, TheConfigurationNamesSixPanelsWithTheirButtonCounts)
{
    // Entry iKind - 1 belongs to panel iKind. Panel 6 is counted by its stages, the other five by
    // their buttons.
    const int aCounts[] = {4, 5, 3, 3, 9, 4};
    for (int iKind = 1; iKind <= 6; ++iKind) {
        SCOPED_TRACE(iKind);
        ASSERT_FALSE(DynTabOf(iKind).IsEmpty());
        CTestDynSelect& v = Make(iKind);
        EXPECT_EQ(v.GetPanelKind(), iKind);
        EXPECT_EQ(int(iKind == 6 ? v.GetStages().size() : v.GetButtons().size()), aCounts[iKind - 1]);
    }
    EXPECT_EQ(DynTabOf(5), CString(L"Tarvel选股")) << "the frame presses panel 5 by this name";
    view->m_StrTabName = L"无此面板";
    // This view never gets a window: FromXml must work without one, and an unknown name is
    // accepted but yields an empty panel.
    CTestDynSelect other;
    other.m_StrTabName = L"无此面板";
    TiXmlDocument Doc;
    Doc.Parse("<IoView IoViewType=\"IoViewDynSelectStock\"/>");
    ASSERT_TRUE(other.FromXml(Doc.RootElement()));
    EXPECT_TRUE(other.GetButtons().empty());
    EXPECT_TRUE(other.GetStages().empty());
    TiXmlDocument Foreign;
    Foreign.Parse("<IoView IoViewType=\"IoViewF10\"/>");
    EXPECT_FALSE(other.FromXml(Foreign.RootElement())) << "another view's element is refused";
}

TEST_F(DynSelect, ClicksHandTheResultListTheFlagsOfTheCheckedButtons)
{
    // Every click on a button sends the combined flags of all checked buttons. In panel 1, buttons
    // 0 and 2 give 0x1 | 0x4 = 0x5, and a second click on button 0 leaves 0x4. Panel 5 keeps one
    // button checked, so button 4 after button 0 sends 0x8 alone. Kind 1 goes with index flags,
    // kind 2 with hot flags and kind 0 with neither.
    const struct {
        const char* name;
        int panel;
        std::vector<int> clicks;  // button indexes; -1 a click beside the buttons
        int kind;
        DWORD index, hot;
        size_t sends;
    } cases[] = {
        {"panel 1: buttons 1 and 3", 1, {0, 2}, 1, 0x5, 0, 2},
        {"panel 1: then button 1 off", 1, {0, 2, 0}, 1, 0x4, 0, 3},
        {"panel 2: the last button", 2, {4}, 1, 0x40, 0, 1},
        {"panel 3: hot flags", 3, {0, 2}, 2, 0, 0x5, 2},
        {"panel 4: kind 0, no flags", 4, {1}, 0, 0, 0, 1},
        {"panel 5: one at a time", 5, {0, 4}, 1, 0x8, 0, 2},
        {"panel 5: a click beside sends nothing", 5, {4, -1}, 1, 0x8, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDynSelect& v = Make(c.panel);
        for (int i : c.clicks)
            v.ClickAt(i < 0 ? CPoint(2, 2) : ButtonPoint(i));
        // An assertion that stops here, because back() on an empty list would be undefined.
        ASSERT_EQ(v.sent.size(), c.sends);
        EXPECT_EQ(v.sent.back().iKind, c.kind);
        EXPECT_EQ(v.sent.back().dwIndex, c.index);
        EXPECT_EQ(v.sent.back().dwHot, c.hot);
        // The remembered value covers index flags alone: after panel 3's hot selection it is 0.
        EXPECT_EQ(v.GetLastIndexFlags(), c.index);
    }
    // Panel 5: only the clicked button is checked.
    CTestDynSelect& v = Make(5);
    v.ClickAt(ButtonPoint(1));
    v.ClickAt(ButtonPoint(4));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v.GetButtons()[size_t(i)].GetCheck() != FALSE, i == 4) << i;
}

TEST_F(DynSelect, StagesAddTheirFlagsAndOnlyTheClickedOneIsHighlighted)
{
    // Each stage adds one bit to those before it: 0x1, then 0x2, 0x200 and 0x400. A click on the
    // third stage thus sends 0x1 + 0x2 + 0x200 = 0x203.
    const DWORD aFlags[] = {0x1, 0x3, 0x203, 0x603};
    CTestDynSelect& v = Make(6);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        v.ClickAt(StagePoint(s));
        ASSERT_FALSE(v.sent.empty());
        EXPECT_EQ(v.sent.back().iKind, 1);
        EXPECT_EQ(v.sent.back().dwIndex, aFlags[s]);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(v.GetStages()[size_t(j)].m_bSelected, j == s);
    }
    const size_t nBefore = v.sent.size();
    // The loop ended on stage 3, so a click beside the stages must leave that one highlighted as
    // well as send nothing.
    v.ClickAt(CPoint(1, 1));
    EXPECT_EQ(v.sent.size(), nBefore) << "beside the stages nothing is sent";
    EXPECT_TRUE(v.GetStages()[3].m_bSelected);
}

TEST_F(DynSelect, TheFirstPressWaitsUntilTheViewMayAskThenSendsTheStagedRequests)
{
    CTestDynSelect& v = Make(6);
    // Drops whatever was requested while the view was being made, so the comparison below sees the
    // timer's requests alone.
    center.aPlugin.clear();
    // The first timer call is refused and must leave the press pending; the second, with requests
    // allowed, carries it out.
    v.bCanRequest = false;
    v.OnFirstPressTimer();
    EXPECT_TRUE(v.sent.empty());
    v.bCanRequest = true;
    v.OnFirstPressTimer();
    // Both request classes are reduced to a pair of type and flag, in the order they were sent.
    // Other plug-in requests match neither cast and are skipped.
    std::vector<std::pair<int, uint32_t>> aReqs;
    for (const auto& p : center.aPlugin) {
        if (const auto* r = PluginCast<CMmiReqChooseStock>(p.get()))
            aReqs.emplace_back(r->GetCommType(), r->m_uChooseFlag);
        else if (const auto* r2 = PluginCast<CMmiReqAddPushChooseStock>(p.get()))
            aReqs.emplace_back(r2->GetCommType(), r2->m_uChooseFlag);
    }
    // The order is part of the check: four requests for the present results, then four for the
    // pushes, with the same flags in the same sequence.
    const std::vector<std::pair<int, uint32_t>> aWant = {
        {EPCTReqChooseStock, 8}, {EPCTReqChooseStock, 16}, {EPCTReqChooseStock, 8192}, {EPCTReqChooseStock, 16384},
        {EPCTReqAddPushChooseStock, 8}, {EPCTReqAddPushChooseStock, 16}, {EPCTReqAddPushChooseStock, 8192},
        {EPCTReqAddPushChooseStock, 16384}};
    EXPECT_EQ(aReqs, aWant);
    ASSERT_EQ(v.sent.size(), 1u);
    EXPECT_EQ(v.sent[0].dwIndex, 0x1u) << "stage 1 is pressed";
    // A button panel presses its first button.
    CTestDynSelect& b = Make(2);
    b.OnFirstPressTimer();
    ASSERT_EQ(b.sent.size(), 1u);
    EXPECT_EQ(b.sent[0].dwIndex, 0x8u);
    EXPECT_TRUE(b.GetButtons()[0].GetCheck());
}

TEST_F(DynSelect, AUserClickBeforeTheFirstPressStands)
{
    CTestDynSelect& v = Make(5);
    const CPoint pt = ButtonPoint(7);
    // Sent as a real window message, not through ClickAt, since it is the user's own click that
    // must cancel the pending first press. The timer then neither sends again nor moves the check
    // to button 0.
    v.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    v.OnFirstPressTimer();
    ASSERT_EQ(v.sent.size(), 1u);
    EXPECT_EQ(v.sent[0].dwIndex, 0x80000u);
    EXPECT_TRUE(v.GetButtons()[7].GetCheck());
    EXPECT_FALSE(v.GetButtons()[0].GetCheck());
}

TEST_F(DynSelect, PushedResultsCountEachStageNarrowedByTheStagesBefore)
{
    CTestDynSelect& v = Make(6);
    // The steps build on one another in a single view. Kind 8 brings A, B, C (3); kind 16 held A,
    // C, so stage 2 has 2; kind 8192 brings C, B, which leaves C (1). Kind 24600 is 8 + 16 + 8192
    // + 16384, the server's combined result for stage 4, and its 2 stands until kind 16384 arrives
    // with B alone, which shares nothing with C and gives 0.
    const struct {
        const char* name;
        uint32_t kind;
        std::vector<CMerch*> merchs;
        std::vector<int> counts;
    } steps[] = {
        {"kind 16 before any kind 8: no count", 16, {pA, pC}, {0, 0, 0, 0}},
        {"kind 8: stage 1, and stage 2 the intersection", 8, {pA, pB, pC}, {3, 2, 0, 0}},
        {"the server's combined 24 is overruled by the narrowing", 24, {pA}, {3, 2, 0, 0}},
        {"kind 8192 narrows stage 3", 8192, {pC, pB}, {3, 2, 1, 0}},
        {"kind 24600 counts stage 4 while no 16384 narrows", 24600, {pA, pB}, {3, 2, 1, 2}},
        {"kind 16384 narrows stage 4 to none", 16384, {pB}, {3, 2, 1, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        CArray<CMerchKey, const CMerchKey&> a;
        for (CMerch* p : s.merchs)
            a.Add(CMerchKey(p->GetMarketId(), p->GetCode()));
        a.Add(CMerchKey(1, L"699999"));  // unknown: skipped
        T_StockPickResult* pResult = CenterhubNewStockPickResult(s.kind, 0, 20261217, a);
        v.OnStockPickResult(pResult);
        CenterhubFree(pResult);
        EXPECT_EQ(Counts(), s.counts);
    }
    // The stored kind 8 list stays whole: later narrowing changes the stage counts, not the list,
    // and the unknown code never entered it.
    EXPECT_EQ(v.GetResults().at(8).GetSize(), 3);
}

TEST_F(DynSelect, ResultsOfAnotherHourThanThePickedDateAreDropped)
{
    CTestDynSelect& v = Make(6);
    const CGmtTime Picked = GmtTimeFromMarketTime(2026, 12, 15);
    v.OnDatePicked(time_t(Picked.GetTime()));
    // 7200 seconds is two hours past the picked time, so the result is dropped; 60 seconds past
    // it, below, falls in the same hour and counts. Stage 2 stays 0 because no kind 16 has come.
    Push(8, {pA, pB}, int32_t(Picked.GetTime() + 7200));
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0}));
    Push(8, {pA, pB}, int32_t(Picked.GetTime() + 60));
    EXPECT_EQ(Counts(), (std::vector<int>{2, 0, 0, 0}));
}

TEST_F(DynSelect, StatusFollowsTheIndexClock)
{
    CTestDynSelect& v = Make(6);
    // Monitoring needs an index time of today before 15:00 and no earlier day picked. The fourth
    // case has the index at 14:59, but of the day before, so the date decides and not the hour. A
    // picked value of 0 means no date.
    const struct {
        const char* name;
        CGmtTime now, index;
        time_t picked;
        const wchar_t* status;
    } cases[] = {
        {"trading, today", GmtTimeFromMarketTime(2026, 12, 17, 14, 40), GmtTimeFromMarketTime(2026, 12, 17, 14, 39), 0,
         L"监控中..."},
        {"15:00 exactly", GmtTimeFromMarketTime(2026, 12, 17, 15, 0), GmtTimeFromMarketTime(2026, 12, 17, 15, 0), 0,
         L"已完成"},
        {"after the close", GmtTimeFromMarketTime(2026, 12, 17, 16, 10), GmtTimeFromMarketTime(2026, 12, 17, 15, 1), 0,
         L"已完成"},
        {"no new index time today", GmtTimeFromMarketTime(2026, 12, 17, 10, 0), GmtTimeFromMarketTime(2026, 12, 16, 14, 59),
         0, L"已完成"},
        {"an earlier day picked", GmtTimeFromMarketTime(2026, 12, 17, 14, 40), GmtTimeFromMarketTime(2026, 12, 17, 14, 39),
         time_t(GmtTimeFromMarketTime(2026, 12, 15).GetTime()), L"已完成"},
    };
    // Before the first clock update the state is unknown. This has to be read ahead of the loop,
    // where Make replaces v.
    EXPECT_EQ(v.GetStages()[0].m_StrStatus, CString(L"未知"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDynSelect& s = Make(6);
        center.Now = c.now;
        IndexAt(c.index);
        if (c.picked)
            s.OnDatePicked(c.picked);
        // The clock and the date are set first, as the texts are checked after this notice.
        s.OnVDataClientTradeTimeUpdate();
        for (const auto& st : s.GetStages())
            EXPECT_EQ(st.m_StrStatus, CString(c.status));
    }
}

TEST_F(DynSelect, ADateInTheFutureChangesNothingAndEachNewDateCountsOnce)
{
    CTestDynSelect& v = Make(6, true);
    center.Now = GmtTimeFromMarketTime(2026, 12, 17, 14, 40);
    v.OnDatePicked(time_t(GmtTimeFromMarketTime(2026, 12, 18).GetTime()));
    EXPECT_EQ(v.GetPickedTime(), 0);
    EXPECT_TRUE(v.dates.empty());
    const time_t tPast = time_t(GmtTimeFromMarketTime(2026, 12, 15).GetTime());
    v.OnDatePicked(tPast);
    v.OnDatePicked(tPast);  // the picker's second notice of the same change
    EXPECT_EQ(v.GetPickedTime(), tPast);
    ASSERT_EQ(v.dates.size(), 1u);
    // The date goes out as the seconds of the picked time, not as a number of the form 20261215.
    EXPECT_EQ(v.dates[0], int(tPast));
    EXPECT_TRUE(::IsWindowVisible(v.GetDatePicker().GetSafeHwnd()));
}

TEST_F(DynSelect, TheFramePressesOnlyPanelFivesButtonsByItsName)
{
    CTestDynSelect& v = Make(5);
    v.PressTarvelPickButton(L"Tarvel选股", 3);
    ASSERT_EQ(v.sent.size(), 1u);
    EXPECT_EQ(v.sent[0].dwIndex, 0x800000u);
    // Buttons are numbered from 0, so with nine of them 9 is the first number outside. Neither
    // this call nor the one with another name may send.
    v.PressTarvelPickButton(L"Tarvel选股", 9);  // no such button
    v.PressTarvelPickButton(L"趋势选股", 1);
    EXPECT_EQ(v.sent.size(), 1u);
    CTestDynSelect& w = Make(1);
    w.PressTarvelPickButton(L"Tarvel选股", 1);
    EXPECT_TRUE(w.sent.empty()) << "a panel of another kind is not pressed";
}

TEST_F(DynSelect, TheElementKeepsTabNamesEscapedAndTheDateFlag)
{
    CTestDynSelect& v = Make(6, true);
    // Quote, ampersand and less-than would each break an attribute if written raw; the parse below
    // shows that they come back unchanged.
    v.m_StrTabName = L"阶\"&<梯";
    const CString StrXml = v.ToXml();
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    EXPECT_STREQ(Doc.RootElement()->Attribute("TABNAME"), "阶\"&<梯");
    EXPECT_STREQ(Doc.RootElement()->Attribute("showdate"), "1");
    EXPECT_STREQ(Doc.RootElement()->Attribute("IoViewType"), "IoViewDynSelectStock");
    // The default element carries no date flag, even for a view that was loaded with one.
    EXPECT_EQ(v.GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewDynSelectStock\"  >\n</IoView>\n"));
}

// The checked colour of the buttons: a strong orange.
static bool IsOrange(COLORREF c)
{
    // All three channels are needed: a light grey of 200, 200, 200 fails on green and blue, a red
    // of 200, 30, 30 on green.
    return GetRValue(c) > 190 && GetGValue(c) > 70 && GetGValue(c) < 170 && GetBValue(c) < 90;
}

TEST_F(DynSelect, PicturesOfTheButtonsAndTheStagesInBothSkins)
{
    // The skin is shared by the whole process, so the old one is put back at the end for the tests
    // that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string StrSkin = skin ? "white" : "black";
        {
            CTestDynSelect& v = Make(5, true);
            v.ClickAt(ButtonPoint(2));
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(v.m_hWnd, pt::OutputPath("dyn_select_buttons_" + StrSkin + ".png")));
            // The checked button alone in orange, every button with its caption.
            const pt::Capture cap = pt::CaptureWindow(v.m_hWnd);
            for (int i = 0; i < int(v.GetButtons().size()); ++i) {
                const CRect rc = picture::ClientToCapture(v.m_hWnd, v.GetButtons()[size_t(i)].GetRect());
                // Sampled 4 pixels inside the left edge at half height, where the plain field is
                // expected. It serves both as the button's colour and as the background its
                // caption must differ from.
                const COLORREF field = cap.at(rc.left + 4, rc.CenterPoint().y);
                EXPECT_EQ(IsOrange(field), i == 2) << "button " << i;
                EXPECT_TRUE(picture::HasInk(cap, rc, field)) << "caption of button " << i;
            }
        }
        {
            CTestDynSelect& v = Make(6);
            center.Now = GmtTimeFromMarketTime(2026, 12, 17, 14, 40);
            // Gives the stages a running clock, so that their state line has a text to draw. The
            // three pushes below then make the counts 3, 2, 1 and 0.
            IndexAt(GmtTimeFromMarketTime(2026, 12, 17, 14, 39));
            v.OnVDataClientTradeTimeUpdate();
            Push(8, {pA, pB, pC});
            Push(16, {pA, pC});
            Push(8192, {pC});
            v.ClickAt(StagePoint(1));
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(v.m_hWnd, pt::OutputPath("dyn_select_stages_" + StrSkin + ".png")));
            // The clicked stage alone in the orange shades, each with its name, count and state.
            const pt::Capture cap = pt::CaptureWindow(v.m_hWnd);
            for (int i = 0; i < int(v.GetStages().size()); ++i) {
                const CRect rc = picture::ClientToCapture(v.m_hWnd, v.GetStages()[size_t(i)].m_Rect);
                const COLORREF field = cap.at(rc.left + 4, rc.CenterPoint().y);
                // A looser test than IsOrange, since the stages are drawn in several shades: red
                // must exceed blue by more than 60, which no grey does.
                EXPECT_EQ(GetRValue(field) > GetBValue(field) + 60, i == 1) << "stage " << i;
                for (int part = 0; part < 3; ++part) {
                    // Multiplying before dividing makes the thirds meet without a gap: a height of
                    // 100 splits at 33 and 66. Each third is compared with a background pixel of
                    // its own, as the shade may differ between them.
                    const CRect rcPart(rc.left, rc.top + rc.Height() * part / 3, rc.right, rc.top + rc.Height() * (part + 1) / 3);
                    EXPECT_TRUE(picture::HasInk(cap, rcPart, cap.at(rcPart.left + 3, rcPart.top + 3)))
                        << "stage " << i << " line " << part;
                }
            }
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
