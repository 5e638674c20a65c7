// A chart view computing its indicators: MA in the main region and MACD in a sub region
// through the chart's own entry, a freed set taking its curves with it, and the overview
// strip placed under the regions, taking the mouse first and drawn into the chart's picture.
#include "chart_test_view.h"

#include "app/MainFrm.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/IndexParamsDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

// Long enough for the slowest default average: a 60-bar mean has its first value at bar 59, which
// leaves 21 valid bars, above the 10 that the first test asks of each line.
constexpr int kBars = 80;

// The chart is built by Make rather than SetUp because each test chooses whether the overview
// strip is on. Tests that destroy the window themselves can still use TearDown, which looks at the
// handles first.
class ChartIndexView : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need that; a failed one leaves this function early,
    // with the members after it still unset. The steps depend on each other: window, regions, sub
    // regions, then bars.
    void Make(bool bOutline, int cx = 800, int cy = 560)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CTestChartView>(1);
        // Chosen before Create, so whatever the window lays out while it is being created already
        // sees the setting.
        view->m_bShowKlineOutline = bOutline;
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        view->InitialIoViewFace(view.get());
        pt::Pump();
        // The sub regions below are added to a finished split, so the test waits for the queued
        // messages and stops here if the split has not happened.
        ASSERT_TRUE(view->IsRegionSplitDone());
        pMerch = center.Add(0, 0, L"600001", L"测试股份");
        // The order of these two calls fixes the indexes: the first becomes m_SubRegions[0], the
        // second m_SubRegions[1], which MacdRegion() relies on.
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);  // the volume
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);  // MACD
        aBars = charttest::MakeBars(kBars);
        view->ShowBars(pMerch, aBars);
    }
    // The child goes before its parent. The view pointer is null when Make stopped early, and a
    // handle is null when the test has already destroyed that window.
    void TearDown() override
    {
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
    }
    // Valid only after Make has added both sub regions; before that there is no element 1.
    CChartRegion* MacdRegion() const { return view->m_SubRegions[1].m_pSubRegionMain; }

    // Members are destroyed in reverse order, so the view goes first and the parent window, the
    // bars and the merchandise it was given outlive it.
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    std::vector<CKLine> aBars;
    CWnd parent;
    std::unique_ptr<CTestChartView> view;
};

// The chart's nodes are compared with a second, independent run of the formula engine over the
// same content and the same bars. A wrong bar offset, a mixed-up line or a lost invalid mark
// therefore shows up at an exact line and bar.
TEST_F(ChartIndexView, MaAndMacdAreTheEngineValuesInTheirRegions)
{
    Make(false);
    T_MerchNodeUserData* pData = view->m_MerchParamArray[0];
    // The main region already holds the candles, so the MA lines are counted on top of what was
    // there; the MACD region starts from 0.
    const int iMainBefore = view->m_pRegionMain->GetCurveNum();
    T_IndexParam* pMa = view->AddIndex(view->m_pRegionMain, L"MA", 1, false);
    T_IndexParam* pMacd = view->AddIndex(MacdRegion(), L"MACD", 1, false);
    ASSERT_NE(pMa, nullptr) << CStringA(view->GetLastIndexSupportMsg()).GetString();
    ASSERT_NE(pMacd, nullptr) << CStringA(view->GetLastIndexSupportMsg()).GetString();

    // One row per indicator set. The curves expected in a region are iCurvesBefore + iLines, for
    // example 0 + 3 for MACD in its empty sub region.
    struct T_Case {
        T_IndexParam* pParam;
        CChartRegion* pRegion;
        int iLines;
        int iCurvesBefore;
    } aCases[] = {
        {pMa, view->m_pRegionMain, 4, iMainBefore},
        {pMacd, MacdRegion(), 3, 0},
    };
    int iBegin = 0, iEnd = 0;
    view->GetShowNodeRange(&iBegin, &iEnd);
    // The end is exclusive. All 80 bars must be visible here, since the node checks below rely on
    // shown and full nodes covering the same bars.
    ASSERT_EQ(iEnd - iBegin, kBars);
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(CStringA(c.pParam->strIndexName).GetString());
        ASSERT_EQ(c.pParam->aIndexLines.GetSize(), c.iLines);
        EXPECT_EQ(c.pRegion->GetCurveNum(), c.iCurvesBefore + c.iLines);
        // The engine hands over an array that the caller has to free, hence the unique_ptr. It
        // runs with the set's own content, so both sides use the same parameters.
        std::unique_ptr<T_IndexOutArray> pRef(formula_index(c.pParam->pContent, pData->m_aKLinesFull.GetData(), kBars));
        ASSERT_TRUE(pRef);
        for (int l = 0; l < c.iLines; ++l) {
            CIndexNodeList* pLine = c.pParam->aIndexLines[l];
            ASSERT_EQ(pLine->m_aNodesFull.GetSize(), kBars);
            ASSERT_EQ(pLine->m_pNodesShow->GetSize(), iEnd - iBegin);
            EXPECT_EQ(pLine->m_pCurve->GetChartRegion(), c.pRegion);
            // The curve draws from the shown sequence, not from m_aNodesFull, which keeps the
            // values of the whole history.
            EXPECT_EQ(pLine->m_pCurve->GetNodes(), pLine->m_pNodesShow);
            // The way back from a curve to its set, which commands starting from the current curve
            // depend on.
            EXPECT_EQ(view->FindIndexParamByCurve(pLine->m_pCurve), c.pParam);
            int iValid = 0;
            for (int k = 0; k < kBars; ++k) {
                const float v = pRef->index[l].pPoint[k];
                const CNodeData& n = pLine->m_aNodesFull[k];
                // Where the engine has no value, as in the warm-up of an average, the number
                // itself means nothing, so only the node's flag is checked.
                if (IsIndexValueValid(v)) {
                    ++iValid;
                    EXPECT_FLOAT_EQ(n.m_fClose, v) << "line " << l << " bar " << k;
                } else {
                    EXPECT_NE(n.m_dwFlag & ENFInvalid, 0u) << "line " << l << " bar " << k;
                }
            }
            // Without this a line made up solely of invalid nodes would pass the loop above.
            EXPECT_GT(iValid, 10) << "line " << l;
        }
    }
    // MACD's first line owns the empty sub region's axis.
    EXPECT_TRUE(pMacd->aIndexLines[0]->m_pCurve->IsDependent());
}

// Freeing a set has to clear three places that refer to it: the region's curve list, the view's
// current curve and the view's list of sets.
TEST_F(ChartIndexView, AFreedSetTakesItsCurvesFromTheRegion)
{
    Make(false);
    T_IndexParam* pMacd = view->AddIndex(MacdRegion(), L"MACD", 1, false);
    ASSERT_NE(pMacd, nullptr);
    ASSERT_EQ(MacdRegion()->GetCurveNum(), 3);
    // The current curve is deliberately one of the lines about to go, and not the first one, so
    // the view must compare it with every line of the set.
    view->m_pCurveCurrent = pMacd->aIndexLines[1]->m_pCurve;
    // Two steps in this order: the set leaves the view's list, then it is freed. The checks after
    // that go through the region, the view and the name and do not read pMacd again.
    ASSERT_EQ(view->RemoveIndexParam(pMacd), 1);
    view->FreeIndexParam(pMacd);
    EXPECT_EQ(MacdRegion()->GetCurveNum(), 0) << "no curve is left without its nodes";
    EXPECT_EQ(view->m_pCurveCurrent, nullptr);
    EXPECT_EQ(view->FindIndexParamByName(L"MACD"), nullptr);
    view->RefreshRegion();
    pt::Pump();  // draws without the freed curves
}

// Checks the strip's place, the way a mouse press reaches it through the chart, and that it
// disappears both when switched off and when the window is destroyed.
TEST_F(ChartIndexView, TheOverviewStripLiesUnderTheRegionsAndTakesThePressFirst)
{
    Make(true, 800, 560);
    klineOutline::CKlineOutline* pStrip = view->m_pKlineOutline.get();
    ASSERT_NE(pStrip, nullptr);
    const CRect rcStrip = pStrip->GetOutlineRect();
    // Right above the index tool bar's strip.
    const int iBottom = 560 - CIoViewChart::kIndexToolBarHeight;
    // The strip spans the full width of 800; its bottom touches the tool bar's top edge and its
    // top lies m_iKlineOutlineHeight above that.
    EXPECT_EQ(rcStrip, CRect(0, iBottom - view->m_iKlineOutlineHeight, 800, iBottom));
    EXPECT_LE(view->m_pRegionXAxis->GetRectView().bottom, rcStrip.top) << "the regions leave the strip its room";
    EXPECT_TRUE(pStrip->IsShown());

    CArray<CKLine> aHistory, aShown;
    for (const CKLine& k : aBars)
        aHistory.Add(k);
    for (int i = 50; i < kBars; ++i)
        aShown.Add(aBars[size_t(i)]);
    // The strip gets 80 bars of history, of which the last 30, bars 50 to 79, are the shown part.
    pStrip->SetKLineData(aShown, aHistory);
    // Emptied so that the ranges found below can come only from the click and not from the layout
    // or from setting the data.
    view->aOutlineRanges.clear();
    // A quarter of the width lies left of the shown part, which starts at bar 50 of 80, so the
    // click has to pull the range to earlier bars.
    const int x = rcStrip.left + rcStrip.Width() / 4, y = rcStrip.CenterPoint().y;
    pt::MouseDown(view->m_hWnd, x, y);
    pt::MouseUp(view->m_hWnd, x, y);
    pt::Pump();
    ASSERT_FALSE(view->aOutlineRanges.empty()) << "the chart forwards the press to the strip";
    EXPECT_LT(view->aOutlineRanges.back().first, 50) << "the shown part moved towards the click";

    // Off: an empty strip the mouse never reaches.
    view->m_bShowKlineOutline = false;
    // Changing the flag alone moves nothing; the layout call applies it and empties the rectangle.
    view->LayoutKlineOutline();
    EXPECT_TRUE(pStrip->GetOutlineRect().IsRectEmpty());
    EXPECT_FALSE(pStrip->IsShown());

    // Only the window goes here. The C++ view object still lives and owns the strip, so pStrip may
    // be read afterwards.
    view->DestroyWindow();
    EXPECT_FALSE(pStrip->IsShown()) << "the strip has no owner after the chart's window";
}

// The line is filled by hand as a cloud graphic would deliver it, and then each part is looked up
// where it ends up: values in the line, titles on the curve, postfix and texts on the node
// sequence.
TEST_F(ChartIndexView, ACloudGraphicBecomesALineOfTheSetWithItsTitlesAndTexts)
{
    Make(false);
    T_IndexParam Set;
    T_CloudIndexLine Line;
    Line.pCurve = MacdRegion()->CreateCurve(0x8090);
    // Allocated with new and not deleted by the test: after the call the set's line refers to it,
    // and the sequence goes the way of that line.
    Line.pNodes = new CNodeSequence;
    Line.pCurve->AttatchNodes(Line.pNodes);
    // Three nodes, of which only the last gets a value, so the check of index 2 shows that the
    // nodes keep their positions when they are taken over.
    Line.aNodesFull.SetSize(3);
    Line.aNodesFull[2].m_fClose = 7.5f;
    Line.extras.StrGroupTitle = L"i_qstz";
    Line.extras.StrNamePostfix = L":7.50";
    Line.extras.StrCloudGraphNum = L"i_qstz(0)";
    Line.extras.bDrawTitleText = false;
    Line.extras.StrSeqText1 = L"上轨";
    Line.extras.StrSeqText2 = L"下轨";
    // Kept apart so that the checks can prove the line holds this same sequence and not another
    // one with equal content.
    CNodeSequence* pNodes = Line.pNodes;
    CIoViewChart::AddCloudIndexLine(&Set, Line);

    ASSERT_EQ(Set.aIndexLines.GetSize(), 1);
    CIndexNodeList* pList = Set.aIndexLines[0];
    EXPECT_EQ(pList->m_pCurve, Line.pCurve);
    EXPECT_EQ(pList->m_pNodesShow, pNodes);
    ASSERT_EQ(pList->m_aNodesFull.GetSize(), 3);
    EXPECT_FLOAT_EQ(pList->m_aNodesFull[2].m_fClose, 7.5f);
    EXPECT_EQ(pList->m_pCurve->GetGroupTitle(), CString(L"i_qstz"));
    EXPECT_EQ(pList->m_pCurve->GetCloudGraphNum(), CString(L"i_qstz(0)"));
    EXPECT_EQ(pList->m_pCurve->GetDrawTitleText(), 0);
    EXPECT_EQ(pNodes->GetNamePostfix(), CString(L":7.50"));
    EXPECT_EQ(pNodes->GetText1(), CString(L"上轨"));
    EXPECT_EQ(pNodes->GetText2(), CString(L"下轨"));

    // The set's curves are found through its lines and go with them.
    CArray<CChartCurve*, CChartCurve*> aCurves;
    view->GetIndexParamCurves(&Set, aCurves);
    ASSERT_EQ(aCurves.GetSize(), 1);
    // The curve leaves the region before the lines are cleared, so the region does not hold a
    // curve whose nodes have gone. It was collected before that because the lines are the way to
    // it.
    MacdRegion()->RemoveCurve(aCurves[0]);
    ClearIndexParamLines(&Set);
    EXPECT_EQ(MacdRegion()->GetCurveNum(), 0);
}

// Runs the whole path: the dialog opened for the current curve, a new value typed in, OK pressed,
// the set changed and its curves computed again.
TEST_F(ChartIndexView, TheParameterDialogChangesTheSetAndTheCurvesFollow)
{
    // A library of its own: the dialog stores what it changes.
    CFormulaLib::SetStoreFolder(L"");
    // Dropped after the folder is set, so that the library built at its next use starts under that
    // setting and without changes left by other tests.
    CFormulaLib::DelInstance();
    Make(false);
    CWinApp app{L"vexatest"};
    app.m_pMainWnd = &parent;
    T_IndexParam* pMa = view->AddIndex(view->m_pRegionMain, L"MA", 1, false);
    ASSERT_NE(pMa, nullptr);
    // The first period serves as a bar index. With a period of 5 the mean is valid from bar 4, so
    // bar 5 has a value now; with 9 it starts at bar 8 and bar 5 must turn invalid.
    const int iFirstBefore = int(pMa->pContent->defaultValTemp[0]);
    EXPECT_EQ(pMa->aIndexLines[0]->m_aNodesFull[iFirstBefore].m_dwFlag & ENFInvalid, 0u);

    // Without a current curve nothing opens.
    EXPECT_EQ(view->AdjustIndexParams(), 0);
    view->m_pRegionCurrent = view->m_pRegionMain;
    view->m_pCurveCurrent = pMa->aIndexLines[0]->m_pCurve;
    bool bOpened = false;
    // The hook plays the user while the modal call is running. It sees every modal window, so it
    // picks out the parameter dialog by its class; FromHandlePermanent returns only an existing
    // C++ object, which the cast needs.
    platform::ui::ModalHook old = platform::ui::SetModalHook([&](HWND h) {
        CWnd* pDlg = CWnd::FromHandle(h);
        if (!dynamic_cast<CIndexParamsDialog*>(CWnd::FromHandlePermanent(h)))
            return false;
        bOpened = true;
        pDlg->SetDlgItemText(int(CIndexParamsDialog::s_aRowIds[0][3]), L"9");
        // SendMessage does not return before the dialog has handled OK, so the typed value is
        // already taken when the hook ends.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    });
    const int iResult = view->AdjustIndexParams();
    // Put back before the checks, since the lambda refers to locals of this test.
    platform::ui::SetModalHook(old);
    app.m_pMainWnd = nullptr;
    EXPECT_TRUE(bOpened);
    EXPECT_EQ(iResult, int(CIndexParamsDialog::ERModified));
    EXPECT_FLOAT_EQ(pMa->pContent->defaultValTemp[0], 9);

    // The curves were computed again with the new period.
    ASSERT_EQ(pMa->aIndexLines.GetSize(), 4);
    // One candle curve and four averages. Were the old lines still there, the count would be 9.
    EXPECT_EQ(view->m_pRegionMain->GetCurveNum(), 1 + 4) << "the candles and the new lines only";
    std::unique_ptr<T_IndexOutArray> pRef(
        formula_index(pMa->pContent, view->m_MerchParamArray[0]->m_aKLinesFull.GetData(), kBars));
    ASSERT_TRUE(pRef);
    EXPECT_NE(pMa->aIndexLines[0]->m_aNodesFull[iFirstBefore].m_dwFlag & ENFInvalid, 0u) << "a longer warm-up";
    EXPECT_FLOAT_EQ(pMa->aIndexLines[0]->m_aNodesFull[kBars - 1].m_fClose, pRef->index[0].pPoint[kBars - 1]);

    // The window closes before the library instance is dropped, so its shutdown still meets the
    // library it worked with. The next test then starts with a new instance.
    view->DestroyWindow();
    CFormulaLib::DelInstance();
}

// Changed parameters reach every open view of the frame's list, not only the chart itself.
class CFormulaListener : public CTestChartView {
public:
    // Records the message and does not pass it on, so this view shows what was sent without
    // computing anything. Each entry is the update type, a colon and the name, such as "0:MA".
    void OnVDataFormulaChanged(int eUpdateType, const CString& StrName) override
    {
        aChanges.push_back(std::to_wstring(eUpdateType) + L":" + StrName.GetString());
    }
    std::vector<std::wstring> aChanges;
};

// A second view, registered in the frame but without a window or a chart, must hear of a change
// made in the dialog of the first.
TEST_F(ChartIndexView, TheParameterDialogTellsEveryView)
{
    CFormulaLib::SetStoreFolder(L"");
    CFormulaLib::DelInstance();
    Make(false);
    CMainFrame frame;  // no window: its list of views is what counts
    CFormulaListener other;
    frame.RegisterIoView(&other);
    frame.RegisterIoView(view.get());
    CWinApp app{L"vexatest"};
    app.m_pMainWnd = &parent;
    T_IndexParam* pMa = view->AddIndex(view->m_pRegionMain, L"MA", 1, false);
    ASSERT_NE(pMa, nullptr);
    view->m_pRegionCurrent = view->m_pRegionMain;
    view->m_pCurveCurrent = pMa->aIndexLines[0]->m_pCurve;
    platform::ui::ModalHook old = platform::ui::SetModalHook([&](HWND h) {
        if (!dynamic_cast<CIndexParamsDialog*>(CWnd::FromHandlePermanent(h)))
            return false;
        CWnd* pDlg = CWnd::FromHandle(h);
        pDlg->SetDlgItemText(int(CIndexParamsDialog::s_aRowIds[0][3]), L"7");
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    });
    const int iResult = view->AdjustIndexParams();
    platform::ui::SetModalHook(old);
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(iResult, int(CIndexParamsDialog::ERModified));
    // The comparison covers the whole list, so a second message for the same OK would fail as
    // well.
    EXPECT_EQ(other.aChanges, (std::vector<std::wstring>{L"0:MA"}));
    EXPECT_FLOAT_EQ(pMa->pContent->defaultValTemp[0], 7) << "the chart itself took the change too";
    // Both leave the frame's list before either side is destroyed: other is a local that dies
    // before frame, and the fixture's view outlives it.
    frame.UnregisterIoView(&other);
    frame.UnregisterIoView(view.get());
    view->DestroyWindow();
    CFormulaLib::DelInstance();
}

// The indicator menu's "调整指标参数" and the region title's parameter button open the dialog.
TEST_F(ChartIndexView, MenuCommandAndTitleButtonOpenTheParameterDialog)
{
    Make(false);
    CWinApp app{L"vexatest"};
    app.m_pMainWnd = &parent;
    T_IndexParam* pMa = view->AddIndex(view->m_pRegionMain, L"MA", 1, false);
    ASSERT_NE(pMa, nullptr);
    CChartCurve* pCurve = pMa->aIndexLines[0]->m_pCurve;
    int iOpened = 0;
    platform::ui::ModalHook old = platform::ui::SetModalHook([&](HWND h) {
        if (!dynamic_cast<CIndexParamsDialog*>(CWnd::FromHandlePermanent(h)))
            return false;
        ++iOpened;
        // Cancel leaves the set as it is. OK with a changed value would compute the curves again
        // and replace them, and pCurve is needed for the second way in.
        CWnd::FromHandle(h)->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    view->m_pRegionCurrent = view->m_pRegionMain;
    view->m_pCurveCurrent = pCurve;
    EXPECT_TRUE(view->OnIndexMenuCommand(CIoViewChart::kCmdIndexParams));
    view->OnRegionButtonCommand(view->m_pRegionMain, pCurve, 8889);
    platform::ui::SetModalHook(old);
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(iOpened, 2);
    view->DestroyWindow();
}

// Each row gives the user's settings, the axis range from fLow to fHigh and the divisions wanted.
// A result of 0 goes with an empty list.
TEST(ChartUserAxis, DivisionsFollowTheUsersStepBottomAndTop)
{
    // Float limits that stand for a bottom or top the user has not entered. The row "a bottom in
    // use but unset" shows that the flag alone is not enough: the divisions then start at the low.
    const float kUnsetBottom = 1.1754944e-38f, kUnsetTop = 3.4028235e38f;
    struct T_Case {
        const char* pszName;
        int bClip;
        float fStep;
        int bBottom;
        float fBottom;
        int bTop;
        float fTop;
        float fLow, fHigh;
        int iResult;
        // With the range 10 to 11.2 and step 0.5 the values are 10, 10.5, 11; the next would be
        // 11.5, so the top itself closes the list. A bottom of 9 under the low of 10 is put in
        // front, and the steps still count from 10. At 1e8 neighbouring floats lie 8 apart, so
        // adding 1 changes nothing and only the two ends remain.
        std::vector<float> aWant;
    } aCases[] = {
        {"no user step", 0, 0.5f, 0, kUnsetBottom, 0, kUnsetTop, 10, 12, 0, {}},
        {"a zero step", 1, 0, 0, kUnsetBottom, 0, kUnsetTop, 10, 12, 0, {}},
        {"steps reaching the top", 1, 0.5f, 0, kUnsetBottom, 0, kUnsetTop, 10, 12, 1, {10, 10.5f, 11, 11.5f, 12}},
        {"the top between steps", 1, 0.5f, 0, kUnsetBottom, 0, kUnsetTop, 10, 11.2f, 1, {10, 10.5f, 11, 11.2f}},
        {"a bottom under the low", 1, 0.5f, 1, 9, 0, kUnsetTop, 10, 11, 1, {9, 10, 10.5f, 11}},
        {"a bottom over the low", 1, 0.5f, 1, 10.5f, 0, kUnsetTop, 10, 11.5f, 1, {10.5f, 11, 11.5f}},
        {"a bottom in use but unset", 1, 0.5f, 1, kUnsetBottom, 0, kUnsetTop, 10, 11, 1, {10, 10.5f, 11}},
        {"a top under the high", 1, 0.4f, 0, kUnsetBottom, 1, 11, 10, 12, 1, {10, 10.4f, 10.8f, 11}},
        {"a step lost in the values", 1, 1, 0, kUnsetBottom, 0, kUnsetTop, 1e8f, 2e8f, 1, {1e8f, 2e8f}},
    };
    // No window is created, as the divisions depend only on the parameters. The view serves all
    // rows, so each row sets all six fields again.
    CTestChartView view(1);
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CKLineBParam& P = view.m_KLineBParam;
        P.m_bUseYClip = c.bClip, P.m_fUserYClip = c.fStep;
        P.m_bUseMinLow = c.bBottom, P.m_fUserMinLow = c.fBottom;
        P.m_bUseMaxTop = c.bTop, P.m_fUserMaxTop = c.fTop;
        CArray<float, float> aDiv;
        EXPECT_EQ(view.CalcUserAxisYDivides(c.fLow, c.fHigh, aDiv), c.iResult);
        ASSERT_EQ(aDiv.GetSize(), INT_PTR(c.aWant.size()));
        for (size_t i = 0; i < c.aWant.size(); ++i)
            EXPECT_FLOAT_EQ(aDiv[INT_PTR(i)], c.aWant[i]) << i;
    }
}

TEST(ChartAxisValues, ThePriceAxisTakesTheUsersDivisionsWhenTheyAreOn)
{
    CTestChartView view(1);
    CKLineBParam& P = view.m_KLineBParam;
    CArray<float, float> a;
    // Off: the automatic values over the axis range (step 1 for 12..38).
    ASSERT_EQ(view.CalcPriceAxisYValues(12, 38, 5, 6, a), 1);
    EXPECT_FLOAT_EQ(a[0], 12);
    EXPECT_FLOAT_EQ(a[1], 13);
    // On: the user's step over the unadjusted range.
    P.m_bUseYClip = true, P.m_fUserYClip = 0.5f;
    P.m_bUseMinLow = false, P.m_bUseMaxTop = false;
    // The values come from the second range: 5 to 6 in steps of 0.5 gives three. The first range,
    // 12 to 38, would give 53.
    ASSERT_EQ(view.CalcPriceAxisYValues(12, 38, 5, 6, a), 1);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_FLOAT_EQ(a[0], 5);
    EXPECT_FLOAT_EQ(a[1], 5.5f);
    EXPECT_FLOAT_EQ(a[2], 6);
    // On without a step: no values, and none of the automatic ones either.
    P.m_fUserYClip = 0;
    EXPECT_EQ(view.CalcPriceAxisYValues(12, 38, 5, 6, a), 0);
    // The array still held three values from the call before, so it has to be emptied even when
    // nothing is produced.
    EXPECT_EQ(a.GetSize(), 0);
}

// ---- the picture ---------------------------------------------------------------------------------

TEST(ChartIndexRender, CandlesMaMacdAndTheOverviewStripInBothSkins)
{
    // The skin is shared by the whole process, so the old one is remembered here and set again
    // after the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    const std::vector<CKLine> aBars = charttest::MakeBars(140);
    CArray<CKLine> aHistory, aShown;
    for (const CKLine& k : aBars)
        aHistory.Add(k);
    for (size_t i = 40; i < aBars.size(); ++i)
        aShown.Add(aBars[i]);
    // Windows and view are created anew in each pass, so nothing coloured under the first skin
    // carries over to the second.
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 560, nullptr, nullptr));
        CTestChartView view(1);
        view.m_bShowKlineOutline = true;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 560), &parent, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        ASSERT_EQ(view.AddSubRegion(0, 0, 0, 0), 1);
        ASSERT_EQ(view.AddSubRegion(0, 0, 0, 0), 1);
        // The chart shows bars 40 to 139, the same 100 bars that the strip is given as its shown
        // part.
        view.ShowBars(pMerch, {aBars.begin() + 40, aBars.end()});
        ASSERT_NE(view.AddIndex(view.m_pRegionMain, L"MA", 1, false), nullptr);
        ASSERT_NE(view.AddIndex(view.m_SubRegions[1].m_pSubRegionMain, L"MACD", 1, false), nullptr);
        view.m_pKlineOutline->SetKLineData(aShown, aHistory);
        // A drawn line from bar 60 to bar 120 and the index tool bar's tabs.
        auto* pNode = new CSelfDrawNode;
        pNode->m_eType = ESDTLine;
        // Both ends lie inside the visible bars 40 to 139, so the whole line can be seen. Its ends
        // are given as times and prices, not as pixels.
        pNode->m_iTime1 = int(aBars[60].m_TimeCurrent.GetTime()), pNode->m_iTime2 = int(aBars[120].m_TimeCurrent.GetTime());
        pNode->m_fPrice1 = aBars[60].m_fPriceLow, pNode->m_fPrice2 = aBars[120].m_fPriceHigh;
        view.StampSelfDrawNode(*pNode);  // drawn on this chart's merchandise and cycle
        // A colour that the check at the end looks for pixel by pixel, so it must differ from the
        // colours of the curves.
        pNode->m_clr = RGB(255, 200, 0);
        auto* pLine = new CSelfDrawCurve(view.m_pRegionMain);
        pLine->SetNode(pNode);
        view.m_pRegionMain->AddSelfDrawCurve(pLine);
        view.m_aIndexToolBarNames.RemoveAll();
        for (const wchar_t* p : {L"MACD", L"KDJ", L"RSI", L"BOLL", L"WR", L"DMI", L"OBV", L"CCI", L"ROC", L"BIAS"})
            view.m_aIndexToolBarNames.Add(p);
        view.CreateIndexToolBarButtons();
        view.ApplyToolBarColors();
        view.UpdateCrossColor();
        view.RefreshRegion();
        pt::Pump();
        view.Draw();
        const std::string path = pt::OutputPath(skin ? "chart_base_index_white.png" : "chart_base_index_black.png");
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, path));

        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        const COLORREF back = view.GetIoViewColor(ESCBackground);
        // Counts the pixels that differ from the view's background; the right and bottom edges are
        // exclusive, as usual for a CRect.
        auto countOther = [&](const CRect& rc) {
            int n = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    n += shot.at(x, y) != back;
            return n;
        };
        const CRect rcStrip = view.m_pKlineOutline->GetOutlineRect();
        ASSERT_FALSE(rcStrip.IsRectEmpty());
        // Five pixels per column on average, which is 4000 for a strip 800 wide. An empty strip
        // with nothing but a thin frame line above and below stays under that.
        EXPECT_GT(countOther(rcStrip), rcStrip.Width() * 5) << "the strip's curve and box";
        EXPECT_GT(countOther(view.m_SubRegions[1].m_pSubRegionMain->GetRectCurves()), 300) << "MACD";
        // The regions, the time axis and the overview strip stand above the index tool bar.
        EXPECT_LE(view.m_pRegionXAxis->GetRectView().bottom, 560 - CIoViewChart::kIndexToolBarHeight);
        EXPECT_LE(rcStrip.bottom, 560 - CIoViewChart::kIndexToolBarHeight);
        EXPECT_EQ(shot.at(2, 560 - CIoViewChart::kIndexToolBarHeight), CSkinManager::Ins()->GetOneColor(ESOCToolBarSep));
        int iLine = 0;
        for (int y = 0; y < 560; ++y)
            for (int x = 0; x < 800; ++x)
                iLine += shot.at(x, y) == RGB(255, 200, 0);
        EXPECT_GT(iLine, 100) << "the drawn line";
        // Child before parent again, and both before the next pass changes the skin.
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
