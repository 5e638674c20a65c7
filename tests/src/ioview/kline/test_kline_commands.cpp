// The K-line view's commands through its message map (ids -> effect, unknown ids do nothing),
// the axis menu's values, the right gap, the cycle command's user-cycle dialog, the title bar's
// codes and the chart-update message that carries the crosshair to the chip-distribution views.
#include "kline_test_view.h"

#include "app/MainFrm.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/childframe_support.h"
#include "ioview/chart/ChartUpdateMsg.h"
#include "ioview/chart/IoViewChouMa.h"

#include <gtest/gtest.h>

namespace pt = platform::test;
using klinetest::CKeysKLineView;

namespace {

// Each test works on a real frame window with the view as its child, fed with 300 generated bars
// of which 100 are shown. Commands are sent, not posted, so an effect can be checked on the line
// after the command.
class KLineCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The right gap lives in a singleton shared by every test in the process. It has to be 3
        // before the bars are laid out, because the node counts checked later include it, and
        // TearDown sets it back since some tests change it.
        CKLineBParamMgr::Instance().SetKLineSpace(3);
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
        // The frame is created with new but not deleted in TearDown: a CFrameWnd deletes itself
        // once its window is destroyed, so a delete there would free it twice.
        pFrame = new CFrameWnd;
        ASSERT_TRUE(pFrame->Create(nullptr, L"F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500)));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), pFrame, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        bars = charttest::MakeBars(300);
        view.ShowBars(pMerch, bars, 100);
        // Market 1 with this code is the key under which the axis test later reads the saved
        // parameters back from the manager.
        view.m_KLineBParam.SetMerch(1, L"600001");
        view.RefreshRegion();
        view.Draw();
    }
    void TearDown() override
    {
        // RecordsStillQueuedAreFreed destroys the view's window itself, so the handle may already
        // be null here.
        if (view.m_hWnd)
            view.DestroyWindow();
        pFrame->DestroyWindow();
        CKLineBParamMgr::Instance().SetKLineSpace(3);
    }
    // With lParam 0 and nothing in the high word of wParam the message looks like a menu choice.
    // SendMessage returns after the handler has run, so no pump is needed.
    void Command(UINT nId) { view.SendMessage(WM_COMMAND, nId, 0); }

    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    CFrameWnd* pFrame = nullptr;
    CKeysKLineView view;
    std::vector<CKLine> bars;
};

// The state the commands touch, to tell that an id did nothing.
struct T_State {
    bool bProfile, bToolBar;
    int iAxisType, iWeight, aInfo[6], iShowNodeNum, iFirst, iCount;
    int32_t bUseTop, bUseLow, bUseStep;
    size_t nToasts;
    // A field added to the struct must also be compared here and filled in StateOf, otherwise a
    // change to it goes unnoticed by the unknown-id test.
    bool operator==(const T_State& o) const
    {
        return bProfile == o.bProfile && bToolBar == o.bToolBar && iAxisType == o.iAxisType && iWeight == o.iWeight &&
               std::equal(aInfo, aInfo + 6, o.aInfo) && iShowNodeNum == o.iShowNodeNum && iFirst == o.iFirst &&
               iCount == o.iCount && bUseTop == o.bUseTop && bUseLow == o.bUseLow && bUseStep == o.bUseStep &&
               nToasts == o.nToasts;
    }
};

T_State StateOf(CKeysKLineView& v)
{
    T_State s{};
    s.bProfile = v.m_bShowPriceVolumeProfile;
    s.bToolBar = v.IsShowTopToolBar();
    s.iAxisType = v.GetAxisYType();
    s.iWeight = int(v.GetWeightType());
    std::copy(v.m_aShowRightInfo, v.m_aShowRightInfo + 6, s.aInfo);
    s.iShowNodeNum = v.m_iShowNodeNum;
    // The position and count are read from the main node, so StateOf may only be called while the
    // view has one.
    s.iFirst = v.Main()->m_iShowPosInFullList;
    s.iCount = v.Main()->m_iShowCountInFullList;
    s.bUseTop = v.m_KLineBParam.m_bUseMaxTop;
    s.bUseLow = v.m_KLineBParam.m_bUseMinLow;
    s.bUseStep = v.m_KLineBParam.m_bUseYClip;
    // Counting the toasts is enough to catch an id that does nothing except complain to the user.
    s.nToasts = v.aToasts.size();
    return s;
}

TEST_F(KLineCommands, CommandIdsReachTheirEffects)
{
    // The rows form one sequence on one view and must keep their order. The ordinary axis and the
    // unadjusted prices come after the other values of their group, so that each of them has
    // something to undo, and ids listed twice are switches whose second row expects the opposite
    // state.
    struct Case {
        UINT nId;
        const char* pszEffect;
        bool (*check)(CKeysKLineView&);
    } cases[] = {
        {32788, "volume-by-price on", [](CKeysKLineView& v) { return v.m_bShowPriceVolumeProfile != 0; }},
        {46056, "percentage axis", [](CKeysKLineView& v) { return v.GetAxisYType() == 1; }},
        {46057, "logarithmic axis", [](CKeysKLineView& v) { return v.GetAxisYType() == 2; }},
        {46055, "ordinary axis", [](CKeysKLineView& v) { return v.GetAxisYType() == 0; }},
        {34807, "forward adjustment", [](CKeysKLineView& v) { return v.GetWeightType() == EWTPre; }},
        {34808, "backward adjustment", [](CKeysKLineView& v) { return v.GetWeightType() == EWTAft; }},
        {34809, "no adjustment", [](CKeysKLineView& v) { return v.GetWeightType() == EWTNone; }},
        {63095, "tool bar hidden", [](CKeysKLineView& v) { return !v.IsShowTopToolBar(); }},
        {63096, "industry block", [](CKeysKLineView& v) { return v.m_aShowRightInfo[1] == 1; }},
        {63097, "concept block", [](CKeysKLineView& v) { return v.m_aShowRightInfo[2] == 1; }},
        {63098, "area block", [](CKeysKLineView& v) { return v.m_aShowRightInfo[3] == 1; }},
        {63099, "last bar's rise", [](CKeysKLineView& v) { return v.m_aShowRightInfo[4] == 1; }},
        {63100, "limit-up labels", [](CKeysKLineView& v) { return v.m_aShowRightInfo[5] == 1; }},
        {63101, "all labels on", [](CKeysKLineView& v) {
             // The five rows before have turned on entries 1 to 5. The command must therefore fill
             // in what is still off; flipping each entry on its own would clear those five and
             // fail here.
             return std::all_of(v.m_aShowRightInfo, v.m_aShowRightInfo + 6, [](int i) { return i == 1; });
         }},
        {63101, "all labels off again", [](CKeysKLineView& v) {
             // With all six entries on, the same id now clears them all.
             return std::all_of(v.m_aShowRightInfo, v.m_aShowRightInfo + 6, [](int i) { return i == 0; });
         }},
        {63095, "tool bar shown again", [](CKeysKLineView& v) { return v.IsShowTopToolBar(); }},
        {32788, "volume-by-price off again", [](CKeysKLineView& v) { return !v.m_bShowPriceVolumeProfile; }},
    };
    for (const Case& c : cases) {
        Command(c.nId);
        EXPECT_TRUE(c.check(view)) << c.nId << ": " << c.pszEffect;
    }
}

TEST_F(KLineCommands, UnknownIdsInsideAndOutsideTheRangesDoNothing)
{
    // These flags start at 1 so that an id wrongly treated as one of the reset commands, 63085 or
    // 63090, would show up as a flag going back to 0.
    view.m_KLineBParam.m_bUseMaxTop = 1;
    view.m_KLineBParam.m_bUseYClip = 1;
    const T_State before = StateOf(view);
    // Several of these sit directly beside handled ids: 46054 and 46058 enclose the three axis
    // commands, 34806 and 34810 the adjustments, 63094 and 63102 the display menu. A range check
    // that is off by one would be caught by them.
    for (UINT nId : {32785u, 32789u, 32880u, 46054u, 46058u, 33531u, 46004u, 63093u, 63094u, 63102u, 34806u, 34810u})
        Command(nId);
    EXPECT_TRUE(StateOf(view) == before);
}

TEST_F(KLineCommands, RegionMenuCommandsNeedTheMainCurve)
{
    // The region needs the pointer to find the curve, so it is cleared only after the removal.
    view.m_pRegionMain->RemoveCurve(view.m_pCandles);
    view.m_pCandles = nullptr;
    // Both ids work in CommandIdsReachTheirEffects, where the curve is present, so its absence is
    // the only reason for them to be ignored here.
    Command(32788);
    Command(46057);
    EXPECT_FALSE(view.m_bShowPriceVolumeProfile);
    EXPECT_EQ(view.GetAxisYType(), 0);
    Command(63096);
    EXPECT_EQ(view.m_aShowRightInfo[1], 1) << "the display menu is not the region menu";
}

// ---- the axis menu -------------------------------------------------------------------------------

TEST_F(KLineCommands, AxisHighAndLowAreAskedAgainstTheOtherBound)
{
    CKLineBParam& P = view.m_KLineBParam;
    // High: bound is the stored lower value even while its flag is off.
    P.m_fUserMinLow = 9.5f;
    view.iAxisAnswer = IDOK;
    view.fAxisValue = 20;
    view.bAxisChecked = true;
    Command(63086);
    ASSERT_EQ(view.aAsked.size(), 1u);
    EXPECT_EQ(view.aAsked[0].StrCaption, L"调整Y轴高点");
    EXPECT_EQ(view.aAsked[0].fBound, 9.5f);
    EXPECT_TRUE(view.aAsked[0].bBoundIsMinimum);
    EXPECT_FALSE(view.aAsked[0].bChecked);
    EXPECT_GT(view.aAsked[0].fValue, 0) << "the visible bars' maximum without a user value";
    // The checked box of the scripted answer arrives as the flag, and the 20 as the value.
    EXPECT_EQ(P.m_bUseMaxTop, 1);
    EXPECT_EQ(P.m_fUserMaxTop, 20);
    // Reading through the manager with the key from SetUp shows that the command stored the
    // parameters and did not just change the view's own copy.
    CKLineBParam Stored;
    ASSERT_TRUE(CKLineBParamMgr::Instance().GetKLineBParam(1, L"600001", &Stored)) << "saved";
    EXPECT_EQ(Stored.m_fUserMaxTop, 20);

    // Low: bound is the upper value, as a maximum; the dialog starts from the user value.
    P.m_fUserMinLow = 8;
    P.m_bUseMinLow = 1;
    view.fAxisValue = 7;
    Command(63087);
    ASSERT_EQ(view.aAsked.size(), 2u);
    EXPECT_EQ(view.aAsked[1].fBound, 20);
    EXPECT_FALSE(view.aAsked[1].bBoundIsMinimum);
    EXPECT_EQ(view.aAsked[1].fValue, 8);
    EXPECT_EQ(P.m_fUserMinLow, 7);

    // Cancel changes nothing; 63085 clears both flags and keeps the values.
    view.iAxisAnswer = IDCANCEL;
    // Had the cancelled dialog's value been taken, the upper value would now be 1 instead of 20.
    view.fAxisValue = 1;
    Command(63086);
    EXPECT_EQ(P.m_fUserMaxTop, 20);
    Command(63085);
    EXPECT_EQ(P.m_bUseMaxTop, 0);
    EXPECT_EQ(P.m_bUseMinLow, 0);
    EXPECT_EQ(P.m_fUserMaxTop, 20);
    EXPECT_EQ(P.m_fUserMinLow, 7);
}

TEST_F(KLineCommands, TheStepIsEnabledEvenWithTheCheckBoxCleared)
{
    view.iAxisAnswer = IDOK;
    view.fAxisValue = 0.5f;
    view.bAxisChecked = false;
    Command(63088);
    EXPECT_EQ(view.m_KLineBParam.m_bUseYClip, 1);
    EXPECT_EQ(view.m_KLineBParam.m_fUserYClip, 0.5f);
    // Unlike 63085, which keeps the two bounds for later use, this reset also sets the value to 0.
    Command(63090);
    EXPECT_EQ(view.m_KLineBParam.m_bUseYClip, 0);
    EXPECT_EQ(view.m_KLineBParam.m_fUserYClip, 0);
}

TEST_F(KLineCommands, TheRightGapKeepsItsMinimumButTheShiftFollowsTheRequest)
{
    view.iAxisAnswer = IDOK;
    view.fAxisValue = 1;
    // Both counts are taken before the command, because the shift is checked as a difference from
    // them.
    const int iSlots = view.m_iShowNodeNum;
    const int iCount = view.Main()->m_iShowCountInFullList;
    Command(63091);
    ASSERT_EQ(view.aAsked.size(), 1u);
    EXPECT_EQ(view.aAsked[0].StrRange, L"(默认3根k线宽度)");
    EXPECT_FALSE(view.aAsked[0].bShowCheck);
    // The answer was 1, but the stored gap stays at 3. The bars still shift as if 1 had been
    // accepted, which is why more of them are expected next.
    EXPECT_EQ(CKLineBParamMgr::Instance().GetKLineSpace(), 3) << "raised to the minimum";
    EXPECT_GT(view.m_iShowNodeNum, iSlots) << "(3 - 1) x 8 pixels' worth of bars more";
    EXPECT_GT(view.Main()->m_iShowCountInFullList, iCount);
    // First position plus count equals the 300 bars loaded, so the newest bar stays at the right
    // end and the extra bars come in on the left.
    EXPECT_EQ(view.Main()->m_iShowPosInFullList + view.Main()->m_iShowCountInFullList, 300);

    // A wider gap shows fewer bars; 63089 goes back to the minimum.
    view.fAxisValue = 20;
    const int iWide = view.m_iShowNodeNum;
    Command(63091);
    EXPECT_EQ(CKLineBParamMgr::Instance().GetKLineSpace(), 20);
    // The node number includes the blank gap, so the gap is taken off each side, 20 now and 3
    // before, to compare real bars.
    EXPECT_LT(view.m_iShowNodeNum - 20, iWide - 3);
    Command(63089);
    EXPECT_EQ(CKLineBParamMgr::Instance().GetKLineSpace(), 3);
}

TEST_F(KLineCommands, ShiftingByPixelsIsCappedAt500MoreAndAt10000)
{
    // With 20000 bars the data itself does not limit the count, so the two caps can be seen.
    view.ShowBars(pMerch, charttest::MakeBars(20000), 100);
    view.RefreshRegion();
    view.Draw();
    ASSERT_EQ(view.ShiftShowCountByPixels(100000, false), 1);
    // 100 bars and the gap of 3 make 103 nodes at the start; the huge shift adds no more than 500,
    // and the gap of 3 comes on top, giving 606.
    EXPECT_EQ(view.m_iShowNodeNum, 103 + 500 + 3);
    view.m_iShowNodeNum = 9900;
    ASSERT_EQ(view.ShiftShowCountByPixels(100000, false), 1);
    // 9900 plus 500 would be 10400, which is cut to 10000 bars before the gap is added.
    EXPECT_EQ(view.m_iShowNodeNum, 10000 + 3);
    EXPECT_EQ(view.Main()->m_iShowCountInFullList, 10000);
    // 20000 bars plus the gap of 3 is the widest possible view, so there is nothing left to bring
    // in and the call reports 0.
    view.m_iShowNodeNum = 20003;
    EXPECT_EQ(view.ShiftShowCountByPixels(10, false), 0) << "all bars and the gap are on screen";
}

// ---- cycles ---------------------------------------------------------------------------------------

TEST_F(KLineCommands, TheUserDayCycleAsksOnceForTheMainNodeAndCancelChangesNothing)
{
    // A second node is needed to show that the dialog runs once per command and not once per node.
    CMerch* pOther = center.Add(0, 1, L"600002", L"叠加股份");
    ASSERT_NE(view.CreateMerchNodeUserData(pOther, false, nullptr), nullptr);
    // (Cycle ids that are also the chart's cycle buttons go to the chart's button dispatch.)
    view.iUserCycleAnswer = IDCANCEL;
    view.OnMenu(32797);
    EXPECT_EQ(view.aUserCycleKinds, std::vector<int>{7});
    EXPECT_EQ(view.iRequests, 0);
    EXPECT_TRUE(view.aTitled.empty()) << "no node changed";

    view.iUserCycleAnswer = IDOK;
    view.iUserCycleCount = 12;
    view.OnMenu(32796);
    EXPECT_EQ(view.aUserCycleKinds, (std::vector<int>{7, 6})) << "the overlay node asks nothing";
    // The cycle changes on both nodes although only one dialog and one request were made for them.
    EXPECT_EQ(view.aTitled.size(), 2u) << "both nodes get their titles";
    EXPECT_EQ(view.iRequests, 1);

    view.OnMenu(32802);  // 180 minutes: no dialog
    EXPECT_EQ(view.aUserCycleKinds.size(), 2u);
    EXPECT_EQ(view.iRequests, 2);
}

// ---- interval statistics ----------------------------------------------------------------------------

TEST_F(KLineCommands, IntervalCommandsCopyTheMarkedBars)
{
    view.SetIntervalTime(bars[220].m_TimeCurrent, bars[229].m_TimeCurrent);
    Command(46051);
    EXPECT_EQ(view.iIntervalDialogs, 1);
    // Both ends of the interval count: bars 220 to 229 are ten bars. The previous close comes from
    // bar 219, just before the interval.
    ASSERT_EQ(view.m_aIntervalKLines.GetSize(), 10);
    EXPECT_EQ(view.m_fIntervalPreClose, bars[219].m_fPriceClose);

    view.m_aIntervalKLines.RemoveAll();
    // This command works on the bars already copied and does not collect them again: the interval
    // is still marked, yet the emptied array keeps the dialog from opening.
    Command(CIoViewKLine::kCmdIntervalStatistics);
    EXPECT_EQ(view.iIntervalDialogs, 1) << "no bars: nothing";

    view.ClearIntervalTime();
    Command(46051);
    EXPECT_EQ(view.iIntervalDialogs, 2) << "the dialog runs even without bars";
    EXPECT_EQ(view.m_aIntervalKLines.GetSize(), 0);
}

TEST_F(KLineCommands, QuantStatisticsNeedsTheTradingIndicators)
{
    Command(46052);
    ASSERT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.aToasts[0], L"请先切换为短线操盘或中线操盘指标!");
    EXPECT_FALSE(view.aToastOverView[0]);
}

// ---- the title bar ---------------------------------------------------------------------------------

TEST_F(KLineCommands, TitleBarCodes)
{
    // Code 1 selects the main region when no region is current, which the check two lines below
    // confirms.
    view.m_pRegionCurrent = nullptr;
    EXPECT_EQ(view.SendMessage(WM_TITLE_BAR_COMMAND, WPARAM(1), 0), 0);
    EXPECT_EQ(view.m_pRegionCurrent, view.m_pRegionMain);
    // The special indicators come first: the special indicator of the main region is offered.
    EXPECT_TRUE(view.aToasts.empty());
    ASSERT_EQ(view.iPopups, 1);
    ASSERT_FALSE(view.aPopupIds.empty());
    EXPECT_EQ(view.aPopupIds[0], UINT(CIoViewKLine::kCmdStelmar));
    // -9 offers all indicators of the selected region; without one it does nothing.
    view.SendMessage(WM_TITLE_BAR_COMMAND, WPARAM(INT_PTR(-9)), 0);
    EXPECT_EQ(view.iPopups, 2);
    EXPECT_GT(view.aPopupIds.size(), 1u) << "the special indicator and the formulas";
    // Code -9 has no such fallback, so without a current region the popup count stays at 2.
    view.m_pRegionCurrent = nullptr;
    view.SendMessage(WM_TITLE_BAR_COMMAND, WPARAM(INT_PTR(-9)), 0);
    EXPECT_EQ(view.iPopups, 2);
    // Nothing to offer (no merchandise to fit the indicators to): the toast instead of a menu.
    CMerch* pKept = view.m_pMerchXml;
    view.m_pMerchXml = nullptr;
    view.SendMessage(WM_TITLE_BAR_COMMAND, WPARAM(1), 0);
    // Put back before the next codes are sent, so that their silence cannot come from a missing
    // merchandise.
    view.m_pMerchXml = pKept;
    EXPECT_EQ(view.iPopups, 2);
    ASSERT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.aToasts[0], L"当前无可用指标,请在指标公式中设置!");
    for (int iCode : {-4, -7, -8, 7})
        view.SendMessage(WM_TITLE_BAR_COMMAND, WPARAM(INT_PTR(iCode)), 0);
    EXPECT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.iPopups, 2);

    // Without a merchandise node nothing is done.
    view.RemoveMerchNodeUserData(0);
    view.m_pRegionCurrent = nullptr;
    view.SendMessage(WM_TITLE_BAR_COMMAND, WPARAM(1), 0);
    EXPECT_EQ(view.m_pRegionCurrent, nullptr);
    EXPECT_EQ(view.aToasts.size(), 1u);
}

TEST_F(KLineCommands, TheStrategyBarSwitchTurnsTheRotationDisplay)
{
    view.m_bXmlApplied = false;
    Command(CIoViewKLine::kCmdStrategyBarSwitch);
    EXPECT_TRUE(view.aRotationShown.empty()) << "the view is still being restored from its element";
    view.m_bXmlApplied = true;
    Command(CIoViewKLine::kCmdStrategyBarSwitch);
    ASSERT_EQ(view.aRotationShown.size(), 1u);
    EXPECT_TRUE(view.aRotationShown[0]) << "shown while the banner is not";
}

TEST_F(KLineCommands, TheChosenStockBecomesAnOverlay)
{
    view.SetAutoAddCmpExp(0, 0);
    Command(46003);
    EXPECT_EQ(view.iChooserRuns, 1);
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1) << "nothing chosen";
    CMerch* pOther = center.Add(0, 1, L"600002", L"其他股份");
    // The scripted chooser returns this list. It was empty in the first run, which is why that run
    // added nothing.
    view.aChosen = {pOther};
    Command(46003);
    ASSERT_EQ(view.m_MerchParamArray.GetSize(), 2);
    EXPECT_EQ(view.m_MerchParamArray[1]->m_pMerchNode, pOther);
}

TEST_F(KLineCommands, AddingAnOverlayShowsTheStockChooser)
{
    view.SetAutoAddCmpExp(0, 0);
    view.bRealChooser = true;
    int iShown = 0;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // FromHandlePermanent finds only windows that already have a C++ object, so the cast tells
        // the stock chooser from any other modal window.
        if (!dynamic_cast<CDlgChooseStockVar*>(CWnd::FromHandlePermanent(h)))
            return false;
        ++iShown;
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    Command(46003);
    // The hook captures iShown by reference, so it must be gone before this function returns.
    platform::ui::SetModalHook(old);
    EXPECT_EQ(iShown, 1);
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1) << "cancelled: no overlay";
}

TEST_F(KLineCommands, HistoryRecallOfTheClickedDayBar)
{
    // No clicked bar: nothing.
    view.m_MenuNode = CNodeData();
    Command(46053);
    EXPECT_TRUE(view.aRecalled.empty());
    KLine2NodeData(CKLine(bars[10]), view.m_MenuNode);
    // The clicked bar stays the same and only the cycle changes, so the refusal can only come from
    // the cycle.
    view.Main()->m_eTimeIntervalFull = ENTIMinute5;
    Command(46053);
    EXPECT_TRUE(view.aRecalled.empty()) << "day bars only";
    view.Main()->m_eTimeIntervalFull = ENTIDay;
    Command(46053);
    ASSERT_EQ(view.aRecalled.size(), 1u);
    EXPECT_EQ(view.aRecalled[0], bars[10].m_TimeCurrent.GetTime());
}

// ---- the chart-update message ------------------------------------------------------------------------

// A chip view that records the chart events reaching it before it acts on them.
class CRecordingChouMa : public CIoViewChouMa {
public:
    void OnKLineEvent(CIoViewKLine* pChart, const T_ChartUpdateMsg& Msg) override
    {
        // The record is copied before the base class handles it, so the test can still read it
        // after the dispatch.
        last = Msg;
        ++count;
        CIoViewChouMa::OnKLineEvent(pChart, Msg);
    }
    T_ChartUpdateMsg last;
    int count = 0;
};

// The frame's list of views, without a window of its own.
class CListFrame : public CMainFrame {};

// A K-line view and chip views in view managers of page frames: the chart's events reach the
// chip views of its page whose group shares a bit with the chart's.
class ChipDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKLineBParamMgr::Instance().SetKLineSpace(3);
        app = new frametest::NoRestartApp;
        ASSERT_NE(apptest::MakeDocument(*app), nullptr);
        list = new CListFrame;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"终端", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 700)));
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        page = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
        other = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
        ASSERT_TRUE(page && other);
        page->MoveWindow(0, 0, 1150, 620);
        page->ShowWindow(SW_SHOW);
        pt::Pump();
        chartManager = Manager(page, CRect(0, 0, 900, 500), 1);
        chipManager = Manager(page, CRect(900, 0, 1100, 500), 3);  // groups 1 and 2
        // Groups are bit sets: the chart's 1 meets the 3 of the first chip manager (1 & 3 = 1) but
        // not this 2 (1 & 2 = 0).
        otherGroup = Manager(page, CRect(1100, 0, 1140, 500), 2);
        // The group equals the chart's, so only the different page can keep events away from this
        // one.
        otherPage = Manager(other, CRect(0, 0, 200, 500), 1);
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
        ASSERT_TRUE(chartManager->AddIoView(&view));  // the managers own their views
        view.SetCenterManager(&center);
        chartManager->MoveWindow(CRect(0, 0, 900, 500));
        view.MoveWindow(CRect(0, 0, 900, 500));
        view.ShowWindow(SW_SHOW);
        view.InitialIoViewFace(&view);
        bars = charttest::MakeBars(300);
        view.ShowBars(pMerch, bars, 100);
        view.RefreshRegion();
        view.Draw();
        for (auto [pChip, pManager] : {std::pair{&chip, chipManager}, std::pair{&grouped, otherGroup},
                                       std::pair{&elsewhere, otherPage}}) {
            ASSERT_TRUE(pManager->AddIoView(pChip));
            pChip->SetCenterManager(&center);
        }
        pt::Pump();
    }
    void TearDown() override
    {
        for (CIoViewManager* p : managers)
            if (p->m_hWnd)
                p->DestroyWindow();
        // MFC posts a quit message when the window held as the application's main window is
        // destroyed, so it is detached first.
        app->m_pMainWnd = nullptr;
        if (::IsWindow(main->m_hWnd))
            main->DestroyWindow();
        pt::Pump();
        // The objects go only after all windows are destroyed and the queue has been pumped, so
        // late messages still find them. This also frees the views the managers own.
        for (CIoViewManager* p : managers)
            delete p;
        // This frame was given no window, so it does not delete itself as a destroyed frame window
        // does.
        delete list;
        apptest::DropQuitMessages();
        delete app;
        CKLineBParamMgr::Instance().SetKLineSpace(3);
    }
    CIoViewManager* Manager(CWnd* pParent, const CRect& rc, int iGroup)
    {
        auto* p = new CIoViewManager;
        // Listed before its window is created, so TearDown deletes it even when Create fails.
        managers.push_back(p);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(p->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, pParent, CIoViewManager::kControlId));
        p->MoveWindow(rc);
        p->SetGroupId(iGroup);
        return p;
    }
    std::vector<int> Counts() const { return {chip.count, grouped.count, elsewhere.count}; }

    frametest::NoRestartApp* app = nullptr;
    CListFrame* list = nullptr;
    CMDIFrameWnd* main = nullptr;
    CMPIChildFrame* page = nullptr;
    CMPIChildFrame* other = nullptr;
    std::vector<CIoViewManager*> managers;
    CIoViewManager *chartManager = nullptr, *chipManager = nullptr, *otherGroup = nullptr, *otherPage = nullptr;
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    // The views are on the heap because their managers delete them; plain members would be
    // destroyed twice.
    CKeysKLineView& view = *new CKeysKLineView;
    CRecordingChouMa& chip = *new CRecordingChouMa;
    CRecordingChouMa& grouped = *new CRecordingChouMa;
    CRecordingChouMa& elsewhere = *new CRecordingChouMa;
    std::vector<CKLine> bars;
};

TEST_F(ChipDispatch, ChartUpdatesReachTheChipViewsOfThePageAndGroup)
{
    // Drawing and setting up the views may already have produced events, so the counters start
    // from zero here.
    chip.count = grouped.count = elsewhere.count = 0;
    for (int iKind = 0; iKind <= 4; ++iKind) {
        ASSERT_TRUE(PostChartUpdateMessage(view.m_hWnd, iKind, 1.5f * iKind, 100 + iKind));
        // The record is only posted, so it reaches the chip view when the queue is pumped.
        pt::Pump();
        EXPECT_EQ(chip.count, iKind + 1);
        EXPECT_EQ(chip.last.m_iKind, iKind);
        EXPECT_EQ(chip.last.m_fValue, 1.5f * iKind);
        EXPECT_EQ(chip.last.m_lValue, 100 + iKind);
        EXPECT_EQ(chip.last.m_hWnd, view.m_hWnd);
    }
    EXPECT_EQ(grouped.count, 0) << "a chip view of another group";
    EXPECT_EQ(elsewhere.count, 0) << "another page's chip view";
    EXPECT_EQ(view.SendMessage(WM_CHART_UPDATE, 0, 0), 1) << "a null record is answered";
    EXPECT_EQ(chip.count, 5);
    // Kind 0 made the chip view follow the chart and copy its bars.
    EXPECT_EQ(chip.GetFollowedChart(), &view);
    EXPECT_EQ(chip.GetKLines().size(), bars.size());

    // The mouse over the bars sends the price and the bar's time.
    const CRect rc = view.m_pRegionMain->GetRectCurves();
    pt::MouseMove(view.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    ASSERT_EQ(chip.count, 6);
    const T_ChartUpdateMsg& Cross = chip.last;
    EXPECT_EQ(Cross.m_iKind, 2);
    const int iNode = view.m_pRegionMain->NodeIndexFromClientX(rc.CenterPoint().x);
    // With 300 bars and 100 shown, the first visible bar is number 200, so node 40, for example,
    // stands for bars[240].
    EXPECT_EQ(Cross.m_lValue, long(bars[size_t(200 + iNode)].m_TimeCurrent.GetTime()));
    EXPECT_GT(Cross.m_fValue, 0);
    EXPECT_EQ(chip.GetCursorTime(), Cross.m_lValue);
    EXPECT_EQ(Counts(), (std::vector<int>{6, 0, 0}));
}

// The group shares no bit, the chart's group is negative, or the chart is in no page frame:
// nothing reaches any chip view.
TEST_F(ChipDispatch, NoEventWithoutACommonGroupBitOrAPageFrame)
{
    struct Case {
        const char* what;
        int iChartGroup;
    } cases[] = {{"no common bit", 4}, {"negative group", -1}, {"group 0", 0}};
    // 4 and 0 share no bit with any chip manager. In -1 every bit is set, so a plain mask would
    // match all groups; the negative value needs a rule of its own.
    for (const Case& c : cases) {
        chip.count = grouped.count = elsewhere.count = 0;
        chartManager->SetGroupId(c.iChartGroup);
        for (int iKind = 0; iKind <= 4; ++iKind) {
            ASSERT_TRUE(PostChartUpdateMessage(view.m_hWnd, iKind, 1, 1));
            pt::Pump();
        }
        EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0})) << c.what;
    }
    // Group 2 reaches the chip views of groups 1+2 and 2 of the page, not the other page's.
    chip.count = grouped.count = elsewhere.count = 0;
    chartManager->SetGroupId(2);
    ASSERT_TRUE(PostChartUpdateMessage(view.m_hWnd, 3, 0, 0));
    pt::Pump();
    // 2 & 3 and 2 & 2 are both nonzero, so both chip views on the page get the event.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0}));

    // A chart in a plain frame window is in no page.
    CFrameWnd* pPlain = new CFrameWnd;
    ASSERT_TRUE(pPlain->Create(nullptr, L"F", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300)));
    // Group 3 shares a bit with each chip manager, which leaves the missing page frame as the only
    // reason for silence.
    CIoViewManager* pLoose = Manager(pPlain, CRect(0, 0, 300, 300), 3);
    auto* pLooseView = new CKeysKLineView;
    ASSERT_TRUE(pLoose->AddIoView(pLooseView));
    pLooseView->SetCenterManager(&center);
    chip.count = grouped.count = elsewhere.count = 0;
    for (int iKind = 0; iKind <= 4; ++iKind)
        ASSERT_TRUE(PostChartUpdateMessage(pLooseView->m_hWnd, iKind, 1, 1));
    pt::Pump();
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    pPlain->DestroyWindow();
}

TEST_F(KLineCommands, RecordsStillQueuedAreFreed)
{
    // Nothing is pumped between posting and freeing, so all three records are still in the queue.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostChartUpdateMessage(view.m_hWnd, 2, 1, i));
    EXPECT_EQ(FreeQueuedChartUpdateMessages(view.m_hWnd), 3);
    MSG msg;
    // The peek is limited to this message and removes nothing; it would find any record left
    // behind.
    EXPECT_FALSE(::PeekMessage(&msg, view.m_hWnd, WM_CHART_UPDATE, WM_CHART_UPDATE, PM_NOREMOVE));
    // A view destroyed with records in its queue frees them (the sanitizer build checks the leak).
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostChartUpdateMessage(view.m_hWnd, 3, 0, i));
    view.DestroyWindow();
    pt::Pump();
    EXPECT_FALSE(PostChartUpdateMessage(nullptr, 0, 0, 0));
}

}  // namespace
