// The chart base's data: node data created, reused and removed; curves deleted and dropped;
// indicators placed and refused; merchandise changes with the automatic index overlay;
// keys; drawn-line alarms; the deferred overlay queue; and the small chart utilities.
#include "chart_test_view.h"

#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

// Shared fixture of the ChartCore tests. SetUp fills only the merchandise center; each test then
// calls Make to get a real window of the chart kind it needs, so view is null until that call.
// Window destruction is guarded in TearDown because some tests tear their windows down themselves.
class ChartCore : public ::testing::Test {
protected:
    // The entries are chosen for the board changes tested later: a and sh are added with the same
    // first two numbers (0, 0), b and c share 1, 1001, and sz is 1, 1000. That allows a move to
    // another board (a to b) and a move within one (b to c).
    void SetUp() override
    {
        a = center.Add(0, 0, L"600001", L"甲股份");
        b = center.Add(1, 1001, L"000002", L"乙股份");
        c = center.Add(1, 1001, L"000003", L"丙股份");
        sh = center.Add(0, 0, L"000001", L"上证指数");
        sz = center.Add(1, 1000, L"399001", L"深证成指");
    }
    // Returns void because the ASSERT_ macros leave a function with a plain return. The test view
    // is a child of a popup of the same 800 by 600 size. It may be called again in one test, but
    // only after both windows of the previous call are destroyed, since parent is the same CWnd
    // object each time.
    void Make(int iKind)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        view = std::make_unique<CTestChartView>(iKind);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent, 1));
        // Set before the pump, so that messages handled there already find the merchandise center.
        view->SetCenterManager(&center);
        pt::Pump();
    }
    // Runs after each test and is also called by hand between the cases of one test, so it has to
    // cope with a view never made and with windows already gone. The child window goes before its
    // parent. The view object itself stays alive here and is freed by reset, by the next Make or
    // with the fixture.
    void TearDown() override
    {
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
    }
    // Marks the view's timers as due and pumps, so deferred work runs at once and no test waits
    // for real time. Checks made before this call see the state with the work still queued.
    void FireTimers()
    {
        pt::MakeTimersDue(view->m_hWnd);
        pt::Pump();
    }
    // An indicator set of the main record with its lines' curves in the region.
    T_IndexParam* AddSet(CChartRegion* pRegion, const wchar_t* pszName, int iLines, bool bMain)
    {
        // Handed to the main record by AddIndexParam below; the tests keep the returned pointer
        // only to look at the set and never delete it.
        auto* p = new T_IndexParam;
        wcsncpy(p->strIndexName, pszName, 255);
        p->pRegion = pRegion;
        p->bMainIndex = bMain ? 1 : 0;
        for (int i = 0; i < iLines; ++i) {
            auto* l = new CIndexNodeList;
            l->m_pNodesShow = new CNodeSequence;
            // Only the first line of a main set gets ECFDependent, the flag that GetDependentCurve
            // answers to. AddSet(pSub, L"MACD", 3, true) thus gives one ECFDependent curve and two
            // ECFIndexBase ones, while a set that is not main gets ECFIndexBase throughout.
            l->m_pCurve = pRegion->CreateCurve((bMain && i == 0) ? ECFDependent : ECFIndexBase);
            l->m_pCurve->AttatchNodes(l->m_pNodesShow);
            l->m_pCurve->AttatchDrawer(new CIndexDrawer(view.get(), indicalc::EIDSLine, indicalc::EIDSENone, 1, -1, 0));
            p->aIndexLines.Add(l);
        }
        // Needs the main record at index 0, so ShowBars or CreateMerchNodeUserData must have run
        // first. The set goes in directly, without the placement and exclusion checks of AddIndex.
        view->m_MerchParamArray[0]->AddIndexParam(view.get(), p);
        return p;
    }
    // Position of the merchandise in the chart's attended list, or -1 when it is not there.
    int Attended(CMerch* p) const { return view->IndexOfAttendMerch(p); }

    // Declared before the view on purpose: members are destroyed in reverse order, so the view
    // goes first, while the center, its merchandise and the parent window still exist.
    charttest::CMerchCenter center;
    CMerch *a = nullptr, *b = nullptr, *c = nullptr, *sh = nullptr, *sz = nullptr;
    CWnd parent;
    std::unique_ptr<CTestChartView> view;
};

// ---- node data -----------------------------------------------------------------------------------

TEST_F(ChartCore, TheMainRecordIsMadeOnceAndReusedAndOverlaysAreRefusedTwice)
{
    Make(1);
    EXPECT_EQ(view->CreateMerchNodeUserData(b, false, nullptr), nullptr) << "no overlay before the main record";
    view->m_pMerchXml = a;
    // Starts at -1 so that the 0 expected below proves the call wrote it.
    int iReused = -1;
    T_MerchNodeUserData* pMain = view->CreateMerchNodeUserData(a, true, &iReused);
    ASSERT_NE(pMain, nullptr);
    EXPECT_EQ(iReused, 0);
    EXPECT_TRUE(pMain->m_bMainMerch);
    EXPECT_TRUE(pMain->m_bNeedInit);
    // These three period values are set by hand so that the overlay record made further down can
    // be seen to copy them from the main record.
    pMain->m_eTimeIntervalFull = ENTIWeek;
    pMain->m_iTimeUserMultipleDays = 7;
    pMain->m_iTimeUserMultipleMinutes = 9;
    for (const CKLine& k : charttest::MakeBars(10))
        pMain->m_aKLinesFull.Add(k);
    pMain->UpdateShowData(0, 10);
    T_IndexParam* pSet = AddSet(view->m_pRegionMain, L"MA", 2, false);
    // One node in the indicator's line, so that the size of 0 checked after the reuse shows a real
    // clearing. The set itself has to survive it.
    pSet->aIndexLines[0]->m_pNodesShow->Add(CNodeData());

    // The chart changes merchandise: the same record, emptied, with its indicators.
    view->m_pMerchXml = b;
    // Cleared so that the reuse has to raise it again; otherwise the flag left from the first
    // creation would satisfy the check below.
    pMain->m_bNeedInit = false;
    // The argument is c while m_pMerchXml is b. For a main record the chart's own merchandise
    // wins, so a caller must set m_pMerchXml before asking for the record.
    EXPECT_EQ(view->CreateMerchNodeUserData(c, true, &iReused), pMain);
    EXPECT_EQ(iReused, 1);
    EXPECT_EQ(pMain->m_pMerchNode, b) << "the chart's merchandise, not the argument";
    EXPECT_TRUE(pMain->m_bNeedInit);
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 0);
    EXPECT_EQ(pMain->m_pKLinesShow->GetSize(), 0);
    EXPECT_EQ(pMain->GetIndexParamNum(), 1);
    EXPECT_EQ(pSet->aIndexLines[0]->m_pNodesShow->GetSize(), 0);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 1);

    T_MerchNodeUserData* pCmp = view->CreateMerchNodeUserData(sh, false, &iReused);
    ASSERT_NE(pCmp, nullptr);
    EXPECT_EQ(iReused, 0);
    EXPECT_FALSE(pCmp->m_bMainMerch);
    EXPECT_EQ(pCmp->m_eTimeIntervalFull, ENTIWeek);
    EXPECT_EQ(pCmp->m_iTimeUserMultipleDays, 7);
    EXPECT_EQ(pCmp->m_iTimeUserMultipleMinutes, 9);
    // The shown sequence carries its record as user data, which gives a way back from a curve's
    // nodes to the merchandise they belong to.
    EXPECT_EQ(pCmp->m_pKLinesShow->GetUserData(), pCmp);
    EXPECT_EQ(view->CreateMerchNodeUserData(sh, false, nullptr), nullptr) << "the same overlay twice";
    EXPECT_EQ(view->CreateMerchNodeUserData(b, false, nullptr), nullptr) << "the main merchandise as overlay";

    // Removing: out of range refused; an overlay's curves leave their region with it.
    CChartCurve* pCmpCurve = view->m_pRegionMain->CreateCurve(ECFOwnPriceBase);
    // Attaching the overlay's shown sequence is what ties this curve to the record; it is the one
    // curve expected to vanish when record 1 is removed.
    pCmpCurve->AttatchNodes(pCmp->m_pKLinesShow);
    const int iCurves = view->m_pRegionMain->GetCurveNum();
    // The array holds the main record at 0 and the overlay at 1, so 2 is the first index past the
    // end.
    EXPECT_EQ(view->RemoveMerchNodeUserData(2), 0);
    EXPECT_EQ(view->RemoveMerchNodeUserData(-1), 0);
    EXPECT_EQ(view->RemoveMerchNodeUserData(1), 1);
    EXPECT_EQ(view->m_pRegionMain->GetCurveNum(), iCurves - 1);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 1);
}

TEST_F(ChartCore, ShownRangeGuidAndNodeTimeOffsetsComeFromTheMainRecord)
{
    Make(1);
    int iBegin = -1, iEnd = -1;
    // With no record yet both outputs must still be written, as 0 and 0; the -1 start values would
    // show it if they were left alone.
    view->GetShowNodeRange(&iBegin, &iEnd);
    EXPECT_EQ(iBegin, 0);
    EXPECT_EQ(iEnd, 0);
    EXPECT_EQ(view->GetChartGuid(view->m_pRegionMain), CString(L"null"));
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    view->ShowBars(a, charttest::MakeBars(30));
    T_MerchNodeUserData* pMain = view->m_MerchParamArray[0];
    // The end is exclusive: of 30 bars, 0 to 29, this shows 10 to 29, and GetShowNodeRange gives
    // back the same pair 10 and 30.
    pMain->UpdateShowData(10, 30);
    view->GetShowNodeRange(&iBegin, &iEnd);
    EXPECT_EQ(iBegin, 10);
    EXPECT_EQ(iEnd, 30);
    // Changed after the bars were shown, so the text below proves that the identifier is built
    // from the record's current values: MultiDays3 comes from here.
    pMain->m_iTimeUserMultipleDays = 3;
    EXPECT_EQ(view->GetChartGuid(view->m_pRegionMain), CString(L"Main600001MarketId0Type1Interval1MultiDays3MultiMinutes0"));
    CChartRegion* pSub = view->m_SubRegions[0].m_pSubRegionMain;
    EXPECT_EQ(view->GetChartGuid(pSub), CString(L"null")) << "the volume curve belongs to no indicator";
    CChartRegion* pSub2 = (view->AddSubRegion(0, 0, 0, 0), view->m_SubRegions[1].m_pSubRegionMain);
    // A main set names its region: the identifier starts with MACD where the main region's starts
    // with Main, and the rest is the same.
    AddSet(pSub2, L"MACD", 3, true);
    EXPECT_EQ(view->GetChartGuid(pSub2), CString(L"MACD600001MarketId0Type1Interval1MultiDays3MultiMinutes0"));

    CNodeData n5, n7;
    ASSERT_TRUE(pMain->m_pKLinesShow->GetAt(5, n5));
    ASSERT_TRUE(pMain->m_pKLinesShow->GetAt(7, n7));
    long t = long(n5.m_iID);
    // The time is looked up among the nodes and replaced by that of the node the given number of
    // places on: from node 5, an offset of 2 gives the time of node 7.
    EXPECT_EQ(view->OffsetNodeTime(&t, 2), 1);
    EXPECT_EQ(t, long(n7.m_iID));
    // The time has to match a node exactly. 100 past node 5 is not rounded to a neighbour; the
    // call returns 0 and leaves the caller's value as it was.
    long tOff = long(n5.m_iID) + 100;  // not a node time
    EXPECT_EQ(view->OffsetNodeTime(&tOff, 1), 0);
    EXPECT_EQ(tOff, long(n5.m_iID) + 100);
    t = long(n5.m_iID);
    // 5 + 40 = 45 lies beyond even the 30 bars loaded, so nothing is written here either.
    EXPECT_EQ(view->OffsetNodeTime(&t, 40), 0) << "past the end";
    EXPECT_EQ(t, long(n5.m_iID));
}

// ---- curves ---------------------------------------------------------------------------------------

TEST_F(ChartCore, CurvesAreDeletedByTheirIndicatorAndThePriceCurveStays)
{
    Make(1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    view->ShowBars(a, charttest::MakeBars(30));
    CChartRegion* pSub = view->m_SubRegions[0].m_pSubRegionMain;
    // Empties the region so that the counts below come from the two indicator sets alone: 3 lines
    // of MACD and 2 of KDJ make 5.
    view->DelRegionAllCurves(pSub);  // the test view's volume curve
    ASSERT_EQ(pSub->GetCurveNum(), 0);

    // The price curve is refused: the call returns 0 and the curve keeps position 0 in the main
    // region. A null curve is refused in the same way.
    EXPECT_EQ(view->DelCurve(view->m_pCandles), 0);
    EXPECT_EQ(view->m_pRegionMain->CurveIndex(view->m_pCandles), 0);
    EXPECT_EQ(view->DelCurve(nullptr), 0);

    T_IndexParam* pMacd = AddSet(pSub, L"MACD", 3, true);
    T_IndexParam* pKdj = AddSet(pSub, L"KDJ", 2, false);
    ASSERT_EQ(pSub->GetCurveNum(), 5);
    // Kept from before the deletion, to show that KDJ's existing curve is given the ECFDependent
    // flag and not replaced by a new one.
    CChartCurve* pKdjFirst = pKdj->aIndexLines[0]->m_pCurve;
    EXPECT_EQ(view->FindIndexParamByCurve(pMacd->aIndexLines[2]->m_pCurve), pMacd);
    EXPECT_EQ(view->FindIndexParamByName(L"KDJ"), pKdj);
    CStringArray aNames;
    view->GetRegionIndexNames(pSub, aNames);
    ASSERT_EQ(aNames.GetSize(), 2);

    // A line of the region's main indicator: all its lines go, KDJ takes over the axis.
    EXPECT_EQ(view->DelCurve(pMacd->aIndexLines[1]->m_pCurve), 1);
    EXPECT_EQ(pSub->GetCurveNum(), 2);
    EXPECT_EQ(view->FindIndexParamByName(L"MACD"), nullptr);
    EXPECT_EQ(pKdj->bMainIndex, 1);
    EXPECT_TRUE(pKdjFirst->GetFlag() & ECFDependent);
    EXPECT_EQ(pSub->GetDependentCurve(), pKdjFirst);

    // A curve of no indicator and no merchandise goes alone.
    CChartCurve* pLoose = view->m_pRegionMain->CreateCurve(ECFIndexBase);
    EXPECT_EQ(view->DelCurve(pLoose), 1);
    EXPECT_EQ(view->m_pRegionMain->CurveIndex(pLoose), -1);

    // An overlaid merchandise's curve removes the merchandise from the chart.
    T_MerchNodeUserData* pCmp = view->CreateMerchNodeUserData(sh, false, nullptr);
    // A compared merchandise is kept in two places, the node records and the attended list.
    // Creating the record did not fill the list, or this call would return false as for a
    // duplicate. DelCurve has to clean both, as the last two checks confirm.
    ASSERT_TRUE(view->OnVDataAddCompareMerch(sh));
    CChartCurve* pCmpCurve = view->m_pRegionMain->CreateCurve(ECFOwnPriceBase);
    pCmpCurve->AttatchNodes(pCmp->m_pKLinesShow);
    EXPECT_EQ(view->DelCurve(pCmpCurve), 1);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 1);
    EXPECT_EQ(Attended(sh), -1);
}

TEST_F(ChartCore, ADroppedIndicatorMovesWithItsDrawersIntoTheTargetRegion)
{
    Make(1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    view->ShowBars(a, charttest::MakeBars(30));
    CChartRegion* pFrom = view->m_SubRegions[0].m_pSubRegionMain;
    CChartRegion* pTo = view->m_SubRegions[1].m_pSubRegionMain;
    T_IndexParam* pSet = AddSet(pFrom, L"KDJ", 2, true);
    // The title and the drawer pointer are noted before the drop, so that the checks can tell a
    // curve that was moved with its parts from one built afresh.
    pSet->aIndexLines[0]->m_pCurve->SetTitle(L"KDJ(9,3,3)");
    CNodeDrawer* pDrawer = pSet->aIndexLines[0]->m_pCurve->GetDrawer();
    const int iFrom = pFrom->GetCurveNum();
    // Only one line is dropped, yet the whole set moves: the source region loses 2 curves and the
    // target, empty before, holds 2.
    view->DoDropCurve(pSet->aIndexLines[0]->m_pCurve, pTo);
    EXPECT_EQ(pSet->pRegion, pTo);
    EXPECT_EQ(pFrom->GetCurveNum(), iFrom - 2);
    ASSERT_EQ(pTo->GetCurveNum(), 2);
    // The curves are read from the target region and not through pointers taken before the drop.
    // Whole flag words are compared, so a bit lost or gained in the move shows up; the two lines
    // differ by 0x0801.
    EXPECT_EQ(pTo->GetCurve(0)->GetFlag(), 0x8891u);
    EXPECT_EQ(pTo->GetCurve(1)->GetFlag(), 0x8090u);
    EXPECT_EQ(pTo->GetCurve(0)->GetDrawer(), pDrawer);
    EXPECT_EQ(pTo->GetCurve(0)->GetTitle(), CString(L"KDJ(9,3,3)"));
    // The nodes stay those of the set's own line, so data written to the set still reaches the
    // moved curve.
    EXPECT_EQ(pTo->GetCurve(1)->GetNodes(), pSet->aIndexLines[1]->m_pNodesShow);
    EXPECT_EQ(pSet->bMainIndex, 1);
}

// ---- indicators placed and refused ---------------------------------------------------------------

TEST_F(ChartCore, IndicatorsArePlacedWhereTheirFormulaAllowsAndExclusivePairsGiveWay)
{
    Make(1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    CChartRegion* pSub = view->m_SubRegions[0].m_pSubRegionMain;
    EXPECT_EQ(view->AddIndex(view->m_pRegionMain, L"MA", 1, false), nullptr) << "no node data yet";
    view->ShowBars(a, charttest::MakeBars(30));

    // MACD is a sub-chart indicator: refused in the main region with the reason shown.
    EXPECT_EQ(view->AddIndex(view->m_pRegionMain, L"MACD", 1, false), nullptr);
    // The reason is kept for GetLastIndexSupportMsg and also shown as a toast, with the same text
    // including its line end.
    EXPECT_EQ(view->GetLastIndexSupportMsg(), CString(L"MACD指标支持主副图:副图\r\n"));
    ASSERT_FALSE(view->aToasts.empty());
    EXPECT_EQ(view->aToasts.back(), L"MACD指标支持主副图:副图\r\n");
    EXPECT_EQ(view->IsIndexSupportedByName(L"没有这个指标", false, false), 0);

    // Raised beforehand because a successful AddIndex has to clear this flag; the check after the
    // call would prove nothing on a region that never had it.
    pSub->AddFlag(2048);
    T_IndexParam* pMacd = view->AddIndex(pSub, L"MACD", 1, false);
    ASSERT_NE(pMacd, nullptr);
    EXPECT_EQ(pMacd->pRegion, pSub);
    EXPECT_EQ(pMacd->bMainIndex, 1);
    EXPECT_NE(pMacd->pContent, nullptr);
    EXPECT_FALSE(pSub->GetFlag() & 2048);
    // Adding a name the region already holds is no error and makes no second set: the caller gets
    // the existing pointer back.
    EXPECT_EQ(view->AddIndex(pSub, L"MACD", 1, false), pMacd) << "the set the region holds already";

    // MA and the main-force cost exclude each other.
    AddSet(view->m_pRegionMain, L"主力成本", 1, false);
    T_IndexParam* pMa = view->AddIndex(view->m_pRegionMain, L"MA", 0, false);
    ASSERT_NE(pMa, nullptr);
    EXPECT_EQ(view->FindIndexParamByName(L"主力成本"), nullptr);
    EXPECT_EQ(view->FindIndexParamByName(L"MA"), pMa);

    // A formula change that deletes the formula deletes its set.
    view->OnVDataFormulaChanged(3, L"MACD");
    EXPECT_EQ(view->FindIndexParamByName(L"MACD"), nullptr);
    // Deleting the region frees the sets it showed.
    view->AddIndex(pSub, L"MACD", 1, false);
    // With the region goes the set it showed; pSub is not used after this call.
    EXPECT_EQ(view->DelSubRegion(pSub, 0, true), 1);
    EXPECT_EQ(view->FindIndexParamByName(L"MACD"), nullptr);
}

// An index- or stock-only indicator is judged by the chart's own merchandise: the automatic index
// overlay of a stock's chart never makes a stock indicator an index one.
TEST_F(ChartCore, IndexOrStockOnlyIndicatorsFollowTheMainMerchandiseNotItsOverlays)
{
    // ERTExp marks this entry as an index; the stocks of the fixture are added without it.
    CMerch* idx = center.Add(0, 9, L"000300", L"沪深300", ERTExp);
    // The formula library is one instance for the whole process, so what is added here is visible
    // to other tests and is deleted again at the end. The normal group is created only when it
    // does not exist yet.
    CIndexContentXml* pUser = CFormulaLib::instance()->m_pUserIndex;
    if (!pUser->GetGroup(EFTNormal)) {
        ASSERT_NE(pUser->NewGroupNormal(), nullptr);
    }
    // Two formulas that differ only in name and m_iStockType. As the cases below show, 1 is
    // accepted for an index and 2 for a stock. Both allow all periods and the sub-chart, so the
    // type is what decides.
    for (int iKind : {1, 2}) {
        CFormularContent f;
        f.InitNew();
        f.name.Format(L"KINDIDX%d", iKind);
        f.formular = L"A:MA(CLOSE,5);";
        f.flag = EFFAllPeriods | EFFSubChart;
        f.m_iStockType = iKind;
        ASSERT_TRUE(pUser->Add(L"", L"", f));
    }
    // One chart setup with the answer expected of it. An empty pszMsg stands for supported,
    // otherwise it is the refusal text. The stock a with the index overlaid still refuses kind 1,
    // just as it does with no overlay, and the reverse holds for the index chart with a overlaid.
    struct Case {
        CMerch* pMain;
        CMerch* pOverlay;
        int iKind;
        const wchar_t* pszMsg;
    } cases[] = {
        {a, idx, 2, L""},
        {a, idx, 1, L"KINDIDX1:指数指标\r\n"},
        {a, nullptr, 1, L"KINDIDX1:指数指标\r\n"},
        {idx, a, 1, L""},
        {idx, a, 2, L"KINDIDX2:股票指标\r\n"},
    };
    // Inside the loop c is the case and hides the fixture's merchandise of the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iKind) + (c.pOverlay ? " with overlay" : ""));
        // Each case starts from a new chart, so no record or message carries over. The windows go
        // first, then the view object, then Make builds both again; on the first pass there is
        // nothing to destroy.
        TearDown();
        view.reset();
        Make(1);
        // Has to come before the main record, which takes its merchandise from here.
        view->m_pMerchXml = c.pMain;
        ASSERT_NE(view->CreateMerchNodeUserData(c.pMain, true, nullptr), nullptr);
        if (c.pOverlay) {
            ASSERT_NE(view->CreateMerchNodeUserData(c.pOverlay, false, nullptr), nullptr);
        }
        CString StrName;
        StrName.Format(L"KINDIDX%d", c.iKind);
        EXPECT_EQ(view->IsIndexSupportedByName(StrName, false, false), c.pszMsg[0] ? 0 : 1);
        EXPECT_STREQ(static_cast<const wchar_t*>(view->GetLastIndexSupportMsg()), c.pszMsg);
    }
    // Takes both formulas out of the shared library, so that later tests do not meet them.
    for (int iKind : {1, 2}) {
        CString StrName;
        StrName.Format(L"KINDIDX%d", iKind);
        pUser->Del(StrName);
    }
}

// ---- merchandise -------------------------------------------------------------------------------

TEST_F(ChartCore, MerchandiseChangesFollowTheAutomaticIndexOverlay)
{
    Make(1);
    // Set directly, not through SetAutoAddCmpExp, which would add the overlay at once; here the
    // merchandise change itself has to start it.
    view->m_iAutoAddCmpExp = 1;
    view->OnVDataMerchChanged(0, L"600001", a);
    // Made before the timers fire, because an overlay record is refused as long as there is no
    // main record.
    view->CreateMerchNodeUserData(a, true, nullptr);
    EXPECT_EQ(view->m_pMerchXml, a);
    EXPECT_GE(Attended(a), 0);
    FireTimers();
    ASSERT_EQ(view->aAdded, std::vector<CMerch*>({sh})) << "Shanghai's index for a Shanghai stock";

    // Null or the same merchandise changes nothing and starts nothing.
    view->OnVDataMerchChanged(0, L"", nullptr);
    view->OnVDataMerchChanged(0, L"600001", a);
    FireTimers();
    EXPECT_EQ(view->aAdded.size(), 1u);
    EXPECT_EQ(view->m_pMerchXml, a);

    // Another board's stock: the old index goes, the new one comes.
    view->OnVDataMerchChanged(1001, L"000002", b);
    // Checked before the timers fire: the old overlay is removed within the change itself, while
    // the new one waits for the timer.
    EXPECT_EQ(view->aRemoved, std::vector<CMerch*>({sh}));
    EXPECT_EQ(Attended(a), -1);
    FireTimers();
    EXPECT_EQ(view->aAdded, std::vector<CMerch*>({sh, sz}));

    // The same board with its index shown already: no new overlay.
    view->OnVDataMerchChanged(1001, L"000003", c);
    FireTimers();
    EXPECT_EQ(view->aAdded.size(), 2u);

    // The overlaid index itself: never its own overlay.
    view->OnVDataMerchChanged(1000, L"399001", sz);
    // The chart now shows sz itself, so its overlay is taken away and only the main record is
    // left.
    EXPECT_EQ(view->aRemoved.back(), sz);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 1);

    // Compared merchandise at the base: added once, cleared down to the current one.
    EXPECT_TRUE(view->OnVDataAddCompareMerch(a));
    EXPECT_FALSE(view->OnVDataAddCompareMerch(a));
    EXPECT_FALSE(view->OnVDataAddCompareMerch(nullptr));
    // The list held sz, the chart's current merchandise, and the a just added; clearing keeps the
    // current one.
    view->OnVDataClearCompareMerchs();
    ASSERT_EQ(view->m_aSmartAttendMerchs.GetSize(), 1);
    EXPECT_EQ(view->m_aSmartAttendMerchs[0].m_pMerch, sz);
}

TEST_F(ChartCore, TurningTheIndexOverlayOffAsksFirst)
{
    Make(1);
    view->OnVDataMerchChanged(0, L"600001", a);
    view->CreateMerchNodeUserData(a, true, nullptr);
    EXPECT_EQ(view->SetAutoAddCmpExp(1, 1), 1);
    // Checked without firing the timers: switching the option on adds the index at once, unlike a
    // merchandise change.
    EXPECT_EQ(view->aAdded, std::vector<CMerch*>({sh}));
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 2);
    // The answer the test view gives to the question asked before the overlay is removed. With
    // IDNO the call returns 0 and both the option and the two records stay.
    view->iCancelAnswer = IDNO;
    EXPECT_EQ(view->SetAutoAddCmpExp(0, 1), 0);
    EXPECT_EQ(view->IsAutoAddCmpExp(), 1);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 2);
    view->iCancelAnswer = IDYES;
    EXPECT_EQ(view->SetAutoAddCmpExp(0, 1), 1);
    EXPECT_EQ(view->IsAutoAddCmpExp(), 0);
    EXPECT_EQ(view->m_MerchParamArray.GetSize(), 1);
    EXPECT_EQ(view->SetAutoAddCmpExp(0, 1), 1) << "already off: nothing asked, nothing changed";
}

TEST_F(ChartCore, PendingOverlaysAreMergedOnceByTheTimer)
{
    Make(1);
    view->ShowBars(a, charttest::MakeBars(10));
    view->CreateMerchNodeUserData(sh, false, nullptr);
    view->CreateMerchNodeUserData(sz, false, nullptr);
    // Queues both overlays, sh and sz, for the timer; nothing is merged until it fires.
    view->ScheduleNodeDataRequest();
    EXPECT_EQ(view->RemoveMerchFromPendingList(sz), 1) << "its bars arrived by themselves";
    FireTimers();
    EXPECT_EQ(view->aMerged, std::vector<CMerch*>({sh}));
    FireTimers();
    EXPECT_EQ(view->aMerged.size(), 1u) << "the timer runs once";
    // Works without the timer and from the overlays on the chart, not from the pending list: sh is
    // merged a second time, and sz too although it was taken off the list above. Hence sh, sh, sz.
    view->QueueOverlayMerchsNow();
    EXPECT_EQ(view->aMerged, std::vector<CMerch*>({sh, sh, sz}));
}

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(ChartCore, KeysMarkIntervalsThrottleRepeatsAndGoToTheCtrlVariants)
{
    Make(1);
    view->ShowBars(a, charttest::MakeBars(30));
    CNodeSequence* pNodes = view->m_MerchParamArray[0]->m_pKLinesShow;
    CNodeData n2, n5;
    pNodes->GetAt(2, n2);
    pNodes->GetAt(5, n5);

    // The key counts as handled even though there is no cross to take a time from. A time of -1
    // means that no mark is set.
    EXPECT_TRUE(view->TestKeyDown(VK_SPACE, 1, 0));
    EXPECT_EQ(view->m_TimeIntervalEnd.GetTime(), -1) << "no cross, no mark";
    view->m_pRegionMain->ActiveCross(true);
    // The cross is put on a node directly, without any mouse movement. The first mark, on node 5,
    // is stored as the end; the second, on the earlier node 2, becomes the begin, which leaves the
    // interval 2 to 5.
    view->m_pRegionMain->m_iNodeCross = 5;
    view->TestKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(view->m_TimeIntervalBegin.GetTime(), -1);
    EXPECT_EQ(view->m_TimeIntervalEnd.GetTime(), n5.m_iID) << "a single mark is the end";
    view->m_pRegionMain->m_iNodeCross = 2;
    view->TestKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(view->m_TimeIntervalBegin.GetTime(), n2.m_iID);
    EXPECT_EQ(view->m_TimeIntervalEnd.GetTime(), n5.m_iID);
    view->m_pRegionMain->m_iNodeCross = 9;
    view->TestKeyDown(VK_SPACE, 1, 0);
    EXPECT_EQ(view->m_TimeIntervalBegin.GetTime(), n2.m_iID) << "a third mark waits for a clear";
    view->ClearIntervalTime();
    EXPECT_EQ(view->m_TimeIntervalBegin.GetTime(), -1);

    // The throttle compares clock times, so the clock is stopped to make the gaps exact: 0 ms for
    // the repeat that is dropped, 120 ms for the one let through.
    pt::FreezeClock(true);
    EXPECT_TRUE(view->TestKeyDown(VK_UP, 1, 0));
    EXPECT_FALSE(view->TestKeyDown(VK_UP, 1, 0)) << "a repeat within 100 ms is dropped";
    pt::AdvanceClock(120);
    EXPECT_TRUE(view->TestKeyDown(VK_UP, 1, 0));
    pt::FreezeClock(false);

    view->m_pRegionMain->ActiveCross(false);
    EXPECT_TRUE(view->TestKeyDown(VK_LEFT, 1, 0));
    EXPECT_EQ(view->iLeft, 1);
    view->SetFocus();
    // Control is pressed as real input and pumped, so that it counts as held when the handler
    // runs. The left key then goes to the Ctrl variant with its repeat count of 3, and the plain
    // counter stays at 1.
    pt::KeyDown(VK_CONTROL);
    pt::Pump();
    EXPECT_TRUE(view->TestKeyDown(VK_LEFT, 3, 0));
    // Released and pumped again, so that the key is not still held in whatever runs next.
    pt::KeyUp(VK_CONTROL);
    pt::Pump();
    EXPECT_EQ(view->aCtrlLeft, std::vector<long>({3}));
    EXPECT_EQ(view->iLeft, 1);
}

// ---- drawn-line alarms ----------------------------------------------------------------------------

TEST_F(ChartCore, DrawnLineAlarmsFollowTheStoreOnKLineChartsOnly)
{
    // The record as the alarm store would deliver it: two points and a condition naming market 0
    // and code 600001. Type 1 is drawn as a channel, as the node type below shows; type 0, used
    // near the end, is a straight line.
    _DrawAlarmCurve r;
    r.m_iId = 7;
    r.m_aTime[0] = 100, r.m_aTime[1] = 200;
    r.m_aPrice[0] = 10, r.m_aPrice[1] = 11;
    r.m_Condition.m_iMarketId = 0;
    r.m_Condition.m_StrCode = L"600001";
    r.m_Condition.m_iType = 1;
    r.m_Condition.m_iNumber = 3;

    Make(0);
    view->OnDrawAlarmCurveNotify(kDrawAlarmCurveAdded, &r);
    EXPECT_TRUE(view->m_pRegionMain->m_aSelfDrawCurves.empty()) << "a trend chart has no alarm lines";
    // Both windows are destroyed by hand because Make creates them again on the same parent
    // object.
    view->DestroyWindow();
    parent.DestroyWindow();

    Make(1);
    view->OnDrawAlarmCurveNotify(kDrawAlarmCurveAdded, &r);
    ASSERT_EQ(view->m_pRegionMain->m_aSelfDrawCurves.size(), 1u);
    CSelfDrawCurve* pLine = view->m_pRegionMain->m_aSelfDrawCurves[0];
    EXPECT_EQ(pLine->GetNode()->m_eType, ESDTAlarmChannel);
    // The chart has not been given a merchandise yet, so the node's merchandise can only come from
    // looking up the condition's market and code in the center.
    EXPECT_EQ(pLine->GetNode()->m_pMerch, a);
    int iIndex = -1;
    EXPECT_EQ(view->FindDrawAlarmCurve(r, &iIndex), pLine);
    EXPECT_EQ(iIndex, 0);
    view->OnDrawAlarmCurveNotify(kDrawAlarmCurveAdded, &r);
    EXPECT_EQ(view->m_pRegionMain->m_aSelfDrawCurves.size(), 1u) << "the same record twice";

    r.m_aPrice[1] = 12;
    view->OnDrawAlarmCurveNotify(kDrawAlarmCurveChanged, &r);
    // Read through the pointer taken earlier: a change is written into the existing line, which is
    // found by its record, and no new line is made.
    EXPECT_FLOAT_EQ(pLine->GetNode()->m_fPrice2, 12);

    _DrawAlarmCurve unknown = r;
    // Needs its own id as well as the unknown code; with id 7 it could be turned away as a repeat
    // of the first record.
    unknown.m_iId = 8;
    unknown.m_Condition.m_StrCode = L"999999";
    view->OnDrawAlarmCurveNotify(kDrawAlarmCurveAdded, &unknown);
    EXPECT_EQ(view->m_pRegionMain->m_aSelfDrawCurves.size(), 1u) << "an unknown merchandise shows nothing";

    // A plain drawn line (on the chart's merchandise) survives the alarm's condition going.
    view->ShowBars(a, charttest::MakeBars(30));
    auto* pPlain = new CSelfDrawCurve(view->m_pRegionMain);
    pPlain->SetNode(new CSelfDrawNode);
    view->StampSelfDrawNode(*pPlain->GetNode());
    // The region holds the line from here on; the test does not delete it, and
    // DelAllSelfDrawCurves clears it at the end.
    view->m_pRegionMain->AddSelfDrawCurve(pPlain);
    T_DrawAlarmCondition other = r.m_Condition;
    // Only the type differs from the stored condition, and that is enough for no match: both
    // lines, the alarm channel and the plain one, are still there afterwards.
    other.m_iType = 0;  // a straight line's condition: not this channel
    view->OnDrawAlarmConditionNotify(kDrawAlarmConditionDeleted, other);
    EXPECT_EQ(view->m_pRegionMain->m_aSelfDrawCurves.size(), 2u);
    view->OnDrawAlarmConditionNotify(kDrawAlarmConditionDeleted, r.m_Condition);
    ASSERT_EQ(view->m_pRegionMain->m_aSelfDrawCurves.size(), 1u);
    EXPECT_EQ(view->m_pRegionMain->m_aSelfDrawCurves[0], pPlain);
    view->DelAllSelfDrawCurves();
    EXPECT_TRUE(view->m_pRegionMain->m_aSelfDrawCurves.empty());
}

// ---- utilities ---------------------------------------------------------------------------------

TEST(ChartUtilities, AxisStepsRangesAndRounding)
{
    // The values sit around the limits, where the step does not simply grow with the range:
    // exactly 15000 gives 1500, a tenth of it, but 15001 drops to 1000, and 25000 gives 2500 after
    // 1000 for 24999.
    const struct {
        float fRange, fStep;
    } steps[] = {{0.0005f, 0.0001f}, {0.2f, 0.01f}, {14999, 500}, {15000, 1500}, {15001, 1000}, {24999, 1000}, {25000, 2500}};
    for (const auto& s : steps)
        EXPECT_FLOAT_EQ(CIoViewChart::CalcAxisYStep(s.fRange), s.fStep) << s.fRange;
    // The low end is rounded down and the high end up to whole numbers: 12.5 to 38.5 becomes 12 to
    // 39, while 12 to 38 stays as it is. A low end of 0 is refused, and the outputs are then not
    // looked at.
    const struct {
        float fLow, fHigh;
        int iOk;
        float fLo, fHi;
    } ranges[] = {{12, 38, 1, 12, 38}, {12.5f, 38.5f, 1, 12, 39}, {0, 38, 0, 0, 0}};
    for (const auto& r : ranges) {
        float lo = 0, hi = 0;
        EXPECT_EQ(CIoViewChart::CalcAxisYRange(r.fLow, r.fHigh, &lo, &hi), r.iOk) << r.fLow;
        if (r.iOk) {
            EXPECT_FLOAT_EQ(lo, r.fLo);
            EXPECT_FLOAT_EQ(hi, r.fHi);
        }
    }
    CArray<float, float> aDiv;
    CString StrUnused;
    // Both ends are included: 3 / 0.25 = 12 intervals make 13 marks. A range with its ends swapped
    // is refused with 0.
    EXPECT_EQ(CIoViewChart::CalcAxisYDivides(12, 15, aDiv, StrUnused), 1);
    ASSERT_EQ(aDiv.GetSize(), 13);  // step 0.25, 12 to 15
    EXPECT_FLOAT_EQ(aDiv[1], 12.25f);
    EXPECT_EQ(CIoViewChart::CalcAxisYDivides(15, 12, aDiv, StrUnused), 0);

    // Rounds down to a multiple of half the leading power of ten. Four digits give steps of 500:
    // 1234 becomes 1000 and 1678 becomes 1500. A single digit stays as it is, 0 stays 0, and a
    // negative number gives -1.
    const struct {
        int a, iRound;
    } rounds[] = {{1234, 1000}, {1678, 1500}, {7, 7}, {-3, -1}, {0, 0}};
    for (const auto& r : rounds)
        EXPECT_EQ(CIoViewChart::RoundToHalfStep(r.a), r.iRound) << r.a;
    // The second argument sets the step through its digit count: two digits in 50 mean tens. The
    // result is always above the input here, so 1240, already a multiple of ten, moves on to 1250.
    // A negative input gives -1.
    EXPECT_EQ(CIoViewChart::CeilByDigitsOf(1234, 50), 1240);
    EXPECT_EQ(CIoViewChart::CeilByDigitsOf(1240, 50), 1250);
    EXPECT_EQ(CIoViewChart::CeilByDigitsOf(-1, 50), -1);
    // Zero has no digits by this count, and -1 is the answer for a negative number, so callers
    // cannot use the result as a length unchecked.
    EXPECT_EQ(CIoViewChart::CountDigits(0), 0);
    EXPECT_EQ(CIoViewChart::CountDigits(-5), -1);
    EXPECT_EQ(CIoViewChart::CountDigits(12345), 5);
}

TEST(ChartUtilities, TextsColoursAndCharWidths)
{
    // A short title is filled up with 20 blanks before its value, while the seven-character title
    // below is still parted from its value by a single blank. The call with an empty value returns
    // the bare title.
    EXPECT_EQ(CIoViewChart::PadTitleValueText(L"开盘", L"10.5", 1), CString(L"开盘") + CString(L' ', 20) + L"10.5");
    EXPECT_EQ(CIoViewChart::PadTitleValueText(L"开盘", L"", 0), CString(L"开盘"));
    EXPECT_EQ(CIoViewChart::PadTitleValueText(L"一二三四五六七", L"1", 1), CString(L"一二三四五六七 1"));
    // Grey inputs, so one number describes all three channels. The cross is always lighter than
    // these backgrounds, with 180 as the lowest result: both 0 and 100 give it.
    const struct {
        int iBack, iCross;
    } channels[] = {{200, 230}, {170, 210}, {100, 180}, {0, 180}, {180, 210}};
    for (const auto& c : channels)
        EXPECT_EQ(CIoViewChart::CrossColorFromBackground(RGB(c.iBack, c.iBack, c.iBack)), RGB(c.iCross, c.iCross, c.iCross))
            << c.iBack;
    CIoViewChart chart;
    EXPECT_EQ(chart.GetYLeftShowCharWidth(9), 0);
    EXPECT_EQ(chart.GetYLeftShowCharWidth(3), 4);
    EXPECT_EQ(chart.GetChartType(), 0);
    EXPECT_TRUE(chart.IsKindOfIoViewChart());
}

TEST(ChartUtilities, NameListsAndTheNextMerchandiseList)
{
    CStringArray aNames;
    for (const wchar_t* p : {L"VOL", L"MA", L"VOLFS", L"KDJ"})
        aNames.Add(p);
    CIoViewChart chart;
    int iFirst = 0;
    // Names that start with VOL move to the end and the rest keep their order. The moved ones come
    // out reversed, VOLFS before VOL, and iFirst receives the position of the first of them, here
    // 2.
    chart.MoveVolIndexNamesToEnd(aNames, &iFirst);
    ASSERT_EQ(aNames.GetSize(), 4);
    EXPECT_EQ(aNames[0], CString(L"MA"));
    EXPECT_EQ(aNames[1], CString(L"KDJ"));
    EXPECT_EQ(aNames[2], CString(L"VOLFS"));
    EXPECT_EQ(aNames[3], CString(L"VOL"));
    EXPECT_EQ(iFirst, 2);
    CStringArray aPlain;
    aPlain.Add(L"MA");
    // iFirst still holds 2 from the call above, so the -1 shows that it is written even when there
    // is nothing to move.
    chart.MoveVolIndexNamesToEnd(aPlain, &iFirst);
    EXPECT_EQ(iFirst, -1);
    CStringArray aRemove;
    aRemove.Add(L"KDJ");
    CIoViewChart::RemoveStringsIn(aNames, aRemove);
    EXPECT_EQ(aNames.GetSize(), 3);
    CStringArray aSort;
    // Mixed case on purpose: a comparison by character code would put MACD before kdj.
    for (const wchar_t* p : {L"rsi", L"MACD", L"kdj"})
        aSort.Add(p);
    CIoViewChart::SortStringsNoCase(aSort);
    EXPECT_EQ(aSort[0], CString(L"kdj"));
    EXPECT_EQ(aSort[2], CString(L"rsi"));

    charttest::CMerchCenter center;
    CMerch* A = center.Add(0, 0, L"600001", L"甲");
    CMerch* B = center.Add(0, 0, L"600002", L"乙");
    CMerch* C = center.Add(0, 0, L"600003", L"丙");
    CArray<CMerch*, CMerch*> aList;
    aList.Add(A), aList.Add(B), aList.Add(C);
    chart.SetNextMerchs(aList);
    // C is the last entry, so the next merchandise wraps round to A for 0 and gives B for 1.
    // IndexInNextMerchs answers 2 for that same B, so its result is not an argument for
    // GetNextMerchInList.
    chart.m_pMerchXml = C;
    EXPECT_EQ(chart.GetNextMerchInList(0), A);
    EXPECT_EQ(chart.GetNextMerchInList(1), B);
    EXPECT_EQ(chart.IndexInNextMerchs(B), 2);
    EXPECT_EQ(chart.IndexInNextMerchs(nullptr), -1);
    EXPECT_EQ(chart.CanChangeToMerch(B), 1);
}

}  // namespace

namespace {

TEST_F(ChartCore, TheRegionIndexMenuMapsCommandsToIndicatorNames)
{
    Make(1);
    view->ShowBars(a, charttest::MakeBars(10));
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // A placeholder item, so that the check after building shows the first position has been taken
    // by an item of the builder.
    menu.AppendMenu(MF_STRING, 1, L"占位");
    EXPECT_EQ(view->BuildRegionIndexMenu(&menu), 0) << "no current region";
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_EQ(view->BuildRegionIndexMenu(&menu), 1);
    ASSERT_GT(view->m_aMenuIndexNames.GetSize(), 3);
    CString StrFirst;
    menu.GetMenuString(0, StrFirst, MF_BYPOSITION);
    EXPECT_NE(StrFirst, CString(L"占位"));
    // Every command 34020 + k names the k-th indicator; in a group the main-chart
    // indicators (MA) come before the sub-chart ones (MACD).
    int iMa = -1, iMacd = -1;
    for (INT_PTR k = 0; k < view->m_aMenuIndexNames.GetSize(); ++k) {
        CString StrText;
        ASSERT_TRUE(menu.GetMenuText(UINT(34020 + k), StrText, MF_BYCOMMAND)) << k;
        // The item's text has to begin with the indicator's name but may go on after it.
        EXPECT_EQ(StrText.Find(view->m_aMenuIndexNames[k]), 0) << k;
        if (view->m_aMenuIndexNames[k] == L"MA")
            iMa = int(k);
        if (view->m_aMenuIndexNames[k] == L"MACD")
            iMacd = int(k);
    }
    ASSERT_GE(iMa, 0);
    ASSERT_GE(iMacd, 0);
    EXPECT_LT(iMa, iMacd);
}

}  // namespace

namespace {

// Replaces the real change of merchandise by a record of the call. It still moves m_pMerchXml,
// because the next wheel step is counted from there; without that a turn of two notches would
// report the same neighbour twice.
class WheelChart : public CTestChartView {
public:
    void ChangeChartMerch(CMerch* pMerch) override
    {
        aChanged.push_back(pMerch);
        m_pMerchXml = pMerch;
    }
    std::vector<CMerch*> aChanged;
};

TEST(ChartWheel, TheWheelStepsThroughTheSpecialButtonsOrTheNextMerchandiseList)
{
    charttest::CMerchCenter center;
    CMerch* A = center.Add(0, 0, L"600001", L"甲");
    CMerch* B = center.Add(0, 0, L"600002", L"乙");
    CMerch* C = center.Add(0, 0, L"600003", L"丙");
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    WheelChart view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 1));
    view.SetCenterManager(&center);
    pt::Pump();
    view.m_pMerchXml = A;
    // Three buttons in the order A, B, C, looked up by market and code. They decide the steps as
    // long as there is no next-merchandise list.
    view.m_aSpecialMerchBtns = {{L"甲", 0, L"600001"}, {L"乙", 0, L"600002"}, {L"丙", 0, L"600003"}};
    pt::FreezeClock(true);
    // A notch is 120, and a negative turn goes forward: -240 is two steps, from A to B and then to
    // C.
    view.SwitchMerchByWheel(0, -240, CPoint());
    EXPECT_EQ(view.aChanged, std::vector<CMerch*>({B, C})) << "two steps forward, one after the other";
    view.SwitchMerchByWheel(0, -120, CPoint());
    EXPECT_EQ(view.aChanged.size(), 2u) << "a wheel step within 200 ms is dropped";
    // The clock is frozen, so time passes only here; 250 ms is past the 200 ms limit.
    pt::AdvanceClock(250);
    view.SwitchMerchByWheel(0, 120, CPoint());
    EXPECT_EQ(view.aChanged.back(), B) << "one step back";
    // Advanced again so that the time limit cannot be the reason the half notch of 60 is ignored.
    pt::AdvanceClock(250);
    view.SwitchMerchByWheel(0, 60, CPoint());
    EXPECT_EQ(view.aChanged.size(), 3u) << "less than a notch moves nothing";

    // With a next-merchandise list the list decides, wrapping at its end.
    pt::AdvanceClock(250);
    CArray<CMerch*, CMerch*> aList;
    // The order differs from that of the buttons, which shows who decides: after B the buttons
    // would give C or A by their own order, while in this list B is last and the step wraps to A.
    aList.Add(A), aList.Add(C), aList.Add(B);
    view.SetNextMerchs(aList);
    view.SwitchMerchByWheel(0, -120, CPoint());
    EXPECT_EQ(view.aChanged.back(), A);
    // The clock is shared by the tests, so it is set running again; the windows are destroyed by
    // hand because this test has no fixture to do it.
    pt::FreezeClock(false);
    view.DestroyWindow();
    parent.DestroyWindow();
}

TEST(ChartWheel, NumberTextsTakeTheMainMerchandisesDecimals)
{
    charttest::CMerchCenter center;
    CMerch* A = center.Add(0, 0, L"600001", L"甲");
    A->m_MerchInfo.m_iSaveDec = 3;
    // No window is created; the main record and its merchandise are enough for formatting numbers.
    CTestChartView view;
    view.m_pMerchXml = A;
    view.CreateMerchNodeUserData(A, true, nullptr);
    // Three decimals come from m_iSaveDec of the main merchandise, set above, so 12.5 is filled up
    // to 12.500.
    EXPECT_EQ(view.DoFloat2String(12.5f, 0, 0), CString(L"12.500"));
}

}  // namespace
