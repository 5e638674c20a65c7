// The chart's tool buttons: which buttons each chart kind gets, the right-hand group giving
// way in a narrow chart, the index tabs with "更多▲" and the hidden tabs, and the picture.
#include "chart_test_view.h"

#include "ctrlpack/SkinManager.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <set>

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

// One popup parent with a chart that fills it from (0, 0), so the two windows share client
// coordinates. view is null until Make has run, so a test calls Make first.
class ChartButtons : public ::testing::Test {
protected:
    // The ASSERTs need a void function, and a failing one returns from Make, not from the test
    // that called it.
    void Make(int iKind, int cx = 800, int cy = 500)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CTestChartView>(iKind);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        pt::Pump();
    }
    void Resize(int cx, int cy = 500)
    {
        // Moving a parent does not resize its child window, so the chart is given the new size
        // itself.
        parent.MoveWindow(0, 0, cx, cy);
        view->MoveWindow(0, 0, cx, cy);
        pt::Pump();
    }
    void TearDown() override
    {
        // m_hWnd is null when creation failed or the window is already gone. The child goes first,
        // since destroying the parent would take the child window with it.
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
    }
    // The ids come out in the map's iteration order. The expected lists are written in ascending
    // order and compared element by element, so a new list has to be ascending too.
    template <class TMap>
    static std::vector<int> Ids(const TMap& map)
    {
        std::vector<int> a;
        for (const auto& [iId, Btn] : map)
            a.push_back(iId);
        return a;
    }
    // The names go straight into the array, past the formula check of AddIndexToolBarName, so a
    // tab can be made for a name without a formula. The old names are dropped first, so ids start
    // again from 30.
    void SetTabs(const std::vector<const wchar_t*>& aNames)
    {
        view->m_aIndexToolBarNames.RemoveAll();
        for (const wchar_t* p : aNames)
            view->m_aIndexToolBarNames.Add(p);
        view->CreateIndexToolBarButtons();
    }

    // Declared before view, so the chart object is destroyed before its parent's.
    CWnd parent;
    std::unique_ptr<CTestChartView> view;
};

// What one chart kind should get. An empty list means that the kind has no buttons of that group.
struct KindButtons {
    int iKind;
    std::vector<int> aCycle, aRegion, aTrend;
};

// ChartButtons already derives from testing::Test, so the parameter comes in through
// WithParamInterface rather than TestWithParam.
class ChartButtonsPerKind : public ChartButtons, public ::testing::WithParamInterface<KindButtons> {};

// Ascending, to match what Ids returns. Kind 8 has its own shorter list below: this one without 0,
// 32820 and 32821.
const std::vector<int> kAllCycles = {0, 32790, 32791, 32792, 32793, 32794, 32795, 32796, 32798, 32804, 32820, 32821};

TEST_P(ChartButtonsPerKind, EachKindGetsItsButtons)
{
    const KindButtons& c = GetParam();
    Make(c.iKind);
    EXPECT_EQ(Ids(view->m_mapCycleBtns), c.aCycle);
    EXPECT_EQ(Ids(view->m_mapRegionBtns), c.aRegion);
    EXPECT_EQ(Ids(view->m_mapTrendBtns), c.aTrend);
    // The cycle buttons stand in creation order, each sharing its left edge with the one before.
    std::vector<std::pair<int, CRect>> aRects;
    // Map order is id order, not screen order, so the rectangles are collected and then sorted by
    // their left edge.
    for (auto& [iId, Btn] : view->m_mapCycleBtns)
        aRects.push_back({iId, Btn.GetRect()});
    std::sort(aRects.begin(), aRects.end(), [](auto& a, auto& b) { return a.second.left < b.second.left; });
    // front() and back() need at least one button; the shortest expected list has nine.
    EXPECT_EQ(aRects.front().second.left, 0);
    // A CRect's right edge is exclusive, so "right - 1" means one shared pixel column: a button
    // covering 0 to 75 is followed by one starting at 74.
    for (size_t i = 1; i < aRects.size(); ++i)
        EXPECT_EQ(aRects[i].second.left, aRects[i - 1].second.right - 1) << aRects[i].first;
    // 32804 is in the list of each kind tested here, so at() finds it for kind 8 as well.
    EXPECT_EQ(view->m_mapCycleBtns.at(32804).GetRect().Width(), 75);
    // With no extra merchandise buttons present, the left group ends where the last cycle button
    // ends. The narrow-chart test uses this same value as the limit for the right-hand group.
    EXPECT_EQ(view->m_iLeftBtnsRight, aRects.back().second.right);
}

// Kinds 1 and 4 get region buttons, kinds 0, 2 and 3 the two trend buttons, and kind 8 neither. No
// kind here has both groups.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChartButtonsPerKind,
    ::testing::Values(KindButtons{1, kAllCycles, {10, 11, 12, 17, 18}, {}},
                      KindButtons{4, kAllCycles, {10, 11, 12, 17, 18}, {}},
                      KindButtons{8, {32790, 32791, 32792, 32793, 32794, 32795, 32796, 32798, 32804}, {}, {}},
                      KindButtons{0, kAllCycles, {}, {1, 2}}, KindButtons{2, kAllCycles, {}, {1, 2}},
                      KindButtons{3, kAllCycles, {}, {1, 2}}));

TEST_F(ChartButtons, ANarrowKLineChartDropsRegionButtonsFromTheLeftKeepingTheSmallestIdLongest)
{
    Make(1, 1200);
    // Larger than the five possible buttons, so the first comparison passes.
    size_t lastShown = 99;
    // The widths must stay in descending order: the check below that the number of shown buttons
    // does not grow depends on it.
    for (int cx : {1200, 900, 800, 740, 700, 660, 620, 580, 560, 400}) {
        SCOPED_TRACE(cx);
        Resize(cx);
        CRect rcClient;
        view->GetClientRect(&rcClient);
        std::vector<int> aShown;
        // Starting one pixel inside the edge lets one rule serve the first button too: at width
        // 1200 this is 1199, so the first shown button must end at 1200.
        int iPrevLeft = rcClient.right - 1;
        for (auto& [iId, Btn] : view->m_mapRegionBtns) {
            const CRect rc = Btn.GetRect();
            // An empty rectangle marks a hidden button. Skipping it leaves iPrevLeft alone, so the
            // next shown button is measured against the last shown one.
            if (rc.IsRectEmpty())
                continue;
            aShown.push_back(iId);
            EXPECT_GE(rc.left, view->m_iLeftBtnsRight) << iId;  // never over the cycle buttons
            EXPECT_EQ(rc.Height(), 22);
            EXPECT_EQ(rc.right, iPrevLeft + 1) << iId;  // neighbours overlap by one pixel
            iPrevLeft = rc.left;
        }
        // The shown ones are the smallest ids, 10 at the right edge.
        const std::vector<int> aAll = {10, 11, 12, 17, 18};
        // With three iterators std::equal is a prefix test: {10, 11} passes, {10, 12} and {11}
        // fail, and an empty list passes.
        EXPECT_TRUE(std::equal(aShown.begin(), aShown.end(), aAll.begin()));
        EXPECT_LE(aShown.size(), lastShown);
        lastShown = aShown.size();
        // Exact counts are asked for at the two ends only. Between 1200 and 560 the order, the
        // overlap and the falling count are checked, not where a certain button drops out.
        if (cx == 1200) {
            EXPECT_EQ(aShown.size(), 5u);
        }
        if (cx <= 560) {
            EXPECT_TRUE(aShown.empty());
        }
        // A hidden button answers no hit.
        EXPECT_EQ(view->HitRegionButton(CPoint(rcClient.right - 5, 10)), aShown.empty() ? -1 : 10);
    }
    EXPECT_EQ(lastShown, 0u);
}

TEST_F(ChartButtons, TrendButtonsSitAtTheRightWithoutOverlapAndAreHit)
{
    Make(0);
    const CRect rcZoom = view->m_mapTrendBtns.at(1).GetRect();
    const CRect rcAuction = view->m_mapTrendBtns.at(2).GetRect();
    CRect rcClient;
    view->GetClientRect(&rcClient);
    EXPECT_EQ(rcZoom.right, rcClient.right);
    // Unlike the cycle and region buttons, these two share no pixel: the exclusive right edge of
    // one is the first column of the other.
    EXPECT_EQ(rcAuction.right, rcZoom.left);
    EXPECT_EQ(view->HitTrendButton(rcZoom.CenterPoint()), 1);
    EXPECT_EQ(view->HitTrendButton(rcAuction.CenterPoint()), 2);
    // 0 is a real button id here, the first cycle button's, which is why a miss has to be -1 and a
    // hit must not be tested as true or false.
    EXPECT_EQ(view->HitCycleButton(CPoint(10, 10)), 0);
    EXPECT_EQ(view->HitCycleButton(CPoint(10, 200)), -1);
}

TEST_F(ChartButtons, ExtraMerchandiseButtonsStandSideBySideAfterTheCycleButtons)
{
    Make(1, 1200);
    // Ids count up from 22 in list order, so the three entries become 22, 23 and 24. Ids 19 to 21
    // belong to the top merchandise bar.
    view->m_aSpecialMerchBtns = {{L"上证指数", 0, L"000001"}, {L"A", 0, L"000002"}, {L"深证成份指数", 1000, L"399001"}};
    view->m_bShowExpBtn = true;
    view->CreateExpMerchButtons();
    ASSERT_EQ(Ids(view->m_mapExpMerchBtns), (std::vector<int>{22, 23, 24}));
    int iCycleRight = 0;
    for (auto& [iId, Btn] : view->m_mapCycleBtns)
        iCycleRight = std::max<int>(iCycleRight, Btn.GetRect().right);
    // Two pixels separate the cycle buttons from the first extra one; after that each button
    // starts exactly where the one before ends.
    int x = iCycleRight + 2;
    for (auto& [iId, Btn] : view->m_mapExpMerchBtns) {
        const CRect rc = Btn.GetRect();
        EXPECT_EQ(rc.left, x) << iId;
        EXPECT_GT(rc.Width(), 8) << iId;
        x = rc.right;
    }
    // The extra buttons push the end of the left group outwards, which leaves less room for the
    // region buttons on the right.
    EXPECT_EQ(view->m_iLeftBtnsRight, x);
    // The width follows the caption: one letter against six characters.
    EXPECT_LT(view->m_mapExpMerchBtns.at(23).GetRect().Width(), view->m_mapExpMerchBtns.at(24).GetRect().Width());
    EXPECT_EQ(view->HitExpMerchButton(view->m_mapExpMerchBtns.at(23).GetRect().CenterPoint()), 23);
}

TEST_F(ChartButtons, TopMerchandiseBarIsCentredWithTheNameAtLeast160Wide)
{
    Make(1, 900);
    // The bar's height is set before its buttons are made; the vertical position checked below
    // depends on it.
    view->m_iTopMerchBarHeight = CIoViewChart::kTopMerchBarShownHeight;
    view->CreateTopMerchBarButtons();
    view->SetTitleButtonCaption(L"测试股份");
    const CRect rcPrev = view->m_mapTopMerchBtns.at(19).GetRect();
    const CRect rcName = view->m_mapTopMerchBtns.at(20).GetRect();
    const CRect rcNext = view->m_mapTopMerchBtns.at(21).GetRect();
    // The four-character name leaves the button at its minimum width.
    EXPECT_EQ(rcName.Width(), 160);
    // Integer division: (33 - 20) / 2 is 6, so the spare pixel falls below the button.
    EXPECT_EQ(rcPrev.top, (33 - 20) / 2);
    EXPECT_EQ(rcName.left - rcPrev.right, 10);
    EXPECT_EQ(rcNext.left - rcName.right, 10);
    // The row is 20 + 10 + 160 + 10 + 20 = 220 wide, so it starts at (900 - 220) / 2 = 340:
    // previous 340 to 360, name 370 to 530, next 540 to 560, with 340 left over on the right.
    EXPECT_EQ(rcPrev.left, (900 - (20 + 10 + 160 + 10 + 20)) / 2);
    EXPECT_EQ(view->m_mapTopMerchBtns.at(20).GetCaption(1), CString(L"测试股份"));
}

TEST_F(ChartButtons, IndexTabsTakeTheirIdsAndStandFromTheLabelOn)
{
    Make(1, 1000);
    SetTabs({L"MACD", L"KDJ", L"Stelmar指标", L"RSI"});
    // A tab's id is 30 plus its name's position. The special indicator takes 34404 instead, and
    // the number of its position, 32, stays unused, so RSI is still 33.
    EXPECT_EQ(Ids(view->m_mapIndexTabs), (std::vector<int>{30, 31, 33, 34404}));
    CRect rcClient;
    view->GetClientRect(&rcClient);
    int x = CIoViewChart::kIndexLabelWidth;
    for (int iId : {30, 31, 33, 34404}) {
        const CRect rc = view->m_mapIndexTabs.at(iId).GetRect();
        EXPECT_EQ(rc.left, x) << iId;
        // In a chart 500 high the tabs run from 478 to 499, leaving the last pixel row free.
        EXPECT_EQ(rc.top, rcClient.bottom - 22);
        EXPECT_EQ(rc.bottom, rcClient.bottom - 1);
        EXPECT_GT(rc.Width(), 6);
        x = rc.right;
    }
    // Sorted by id, the special indicator's tab comes last.
    EXPECT_EQ(view->HitIndexTab(view->m_mapIndexTabs.at(34404).GetRect().CenterPoint()), 34404);
}

TEST_F(ChartButtons, IndexToolBarNamesNeedAFormulaExceptForTheSpecialIndicatorAndTrendCharts)
{
    Make(1);
    view->m_aIndexToolBarNames.RemoveAll();
    // Written with a small s, the special indicator is still accepted, and the name is kept as it
    // was given.
    view->AddIndexToolBarName(L"stelmar指标");
    view->AddIndexToolBarName(L"没有这个指标");
    ASSERT_EQ(view->m_aIndexToolBarNames.GetSize(), 1);
    EXPECT_EQ(view->m_aIndexToolBarNames[0], CString(L"stelmar指标"));
    // Changing the type in place makes the same chart count as a trend chart. The name refused
    // above is now taken, and the list grows from one to two.
    view->m_iChartType = 0;
    view->AddIndexToolBarName(L"没有这个指标");
    EXPECT_EQ(view->m_aIndexToolBarNames.GetSize(), 2);
}

TEST_F(ChartButtons, TabsPastTheRightEndAreHiddenBehindMore)
{
    Make(1, 1000);
    // 24 ordinary names give ids 30 to 53 with none out of line, so map order equals screen order.
    // The running width below relies on that.
    std::vector<const wchar_t*> aNames = {L"MACD", L"KDJ",  L"RSI",  L"BOLL", L"WR",   L"DMI", L"OBV", L"CCI",
                                          L"ROC",  L"BIAS", L"TRIX", L"PSY",  L"VR",   L"ARBR", L"CR",  L"EMV",
                                          L"ASI",  L"MTM",  L"DMA",  L"EXPMA", L"SAR", L"MFI", L"KD",  L"BBI"};
    SetTabs(aNames);
    // 1600 has room for the whole row, while 700 and 400 do not; the branches below insist on that
    // split.
    for (int cx : {1600, 700, 400}) {
        SCOPED_TRACE(cx);
        Resize(cx);
        view->DrawIndexToolBar();
        CRect rcClient;
        view->GetClientRect(&rcClient);
        // Expected: the first tab whose running width (from the label's 60) passes cx - 60.
        int iRunning = CIoViewChart::kIndexLabelWidth, iFirstHidden = -1;
        std::vector<int> aHidden;
        for (auto& [iId, Btn] : view->m_mapIndexTabs) {
            // The sum stops at the first tab that does not fit, and the tabs after it are hidden
            // even if narrower. At cx 400 the limit is 340: a tab ending at exactly 340 still
            // shows, one ending at 341 is the first hidden.
            if (iFirstHidden < 0) {
                iRunning += Btn.GetRect().Width();
                if (cx - 60 < iRunning)
                    iFirstHidden = iId;
            }
            if (iFirstHidden >= 0)
                aHidden.push_back(iId);
            EXPECT_EQ(bool(Btn.IsVisiable()), iFirstHidden < 0) << iId;
        }
        EXPECT_EQ(view->m_iFirstHiddenIndexId, iFirstHidden);
        std::vector<int> aGot;
        for (CPolygonButton* p : view->m_aHiddenIndexTabs)
            aGot.push_back(int(p->GetControlId()));
        EXPECT_EQ(aGot, aHidden);
        if (iFirstHidden < 0) {
            // The overflow button may not exist yet, or may exist from a narrower size and be
            // hidden; both are right when the tabs fit.
            EXPECT_TRUE(!view->m_pIndexMoreBtn || !view->m_pIndexMoreBtn->IsVisiable());
            EXPECT_EQ(cx, 1600);
        } else {
            ASSERT_TRUE(view->m_pIndexMoreBtn);
            EXPECT_TRUE(view->m_pIndexMoreBtn->IsVisiable());
            EXPECT_EQ(view->m_pIndexMoreBtn->GetCaption(1), CString(L"更多▲"));
            // It fills the 60 pixels kept free on the right. At 400 by 500 that is from (340, 478)
            // to (399, 499).
            EXPECT_EQ(view->m_pIndexMoreBtn->GetRect(),
                      CRect(rcClient.right - 60, rcClient.bottom - 22, rcClient.right - 1, rcClient.bottom - 1));
            // A hidden tab answers no hit, so its place is the overflow button's.
            EXPECT_EQ(view->HitIndexTab(view->m_mapIndexTabs.at(iFirstHidden).GetRect().CenterPoint()), -1);
        }
        ASSERT_TRUE(view->m_pIndexLabelBtn);
        EXPECT_EQ(view->m_pIndexLabelBtn->GetRect(), CRect(0, rcClient.bottom - 22, 60, rcClient.bottom - 1));
    }
}

TEST_F(ChartButtons, IndexTabsOfTheMainRecordsSetsAreChecked)
{
    Make(1, 1000);
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    // The bars are shown first because the indicator set below is hung on record 0.
    view->ShowBars(pMerch, charttest::MakeBars(30));
    SetTabs({L"MACD", L"KDJ", L"RSI"});
    // A set without lines is enough: the tab follows the set's name (the record frees it).
    auto* p = new T_IndexParam;
    wcsncpy(p->strIndexName, L"KDJ", 255);
    p->pRegion = view->m_pRegionMain;
    view->m_MerchParamArray[0]->AddIndexParam(view.get(), p);
    // The set was added directly, without a click on a tab, so it is the draw that has to bring
    // the check marks into line. Tab 31 stands for KDJ.
    view->DrawIndexToolBar();
    EXPECT_FALSE(view->m_mapIndexTabs.at(30).GetCheck());
    EXPECT_TRUE(view->m_mapIndexTabs.at(31).GetCheck());
    EXPECT_FALSE(view->m_mapIndexTabs.at(32).GetCheck());
}

// ---- the picture ------------------------------------------------------------------------------------

TEST(ChartButtonsRender, KLineChartWithItsBarsInBothSkins)
{
    // The skin belongs to the whole process, so it is remembered here and put back after the loop
    // for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Fresh windows for each skin, made after the skin change, so nothing drawn in the
        // previous one is carried over.
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
        CTestChartView view(1);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 1));
        view.InitialIoViewFace(&view);
        view.ApplyToolBarColors();
        pt::Pump();
        ASSERT_EQ(view.AddSubRegion(0, 0, 0, 130), 1);
        view.ShowBars(pMerch, charttest::MakeBars(80));
        view.m_aIndexToolBarNames.RemoveAll();
        for (const wchar_t* p : {L"MACD", L"KDJ", L"RSI", L"BOLL", L"WR", L"DMI", L"OBV", L"CCI", L"ROC", L"BIAS",
                                 L"TRIX", L"PSY", L"VR", L"ARBR", L"CR", L"EMV", L"ASI", L"MTM"})
            view.m_aIndexToolBarNames.Add(p);
        view.CreateIndexToolBarButtons();
        // Applied a second time because the tabs did not exist at the first call.
        view.ApplyToolBarColors();
        view.RefreshRegion();
        pt::Pump();
        view.Draw();
        const std::string path = pt::OutputPath(skin ? "chart_buttons_white.png" : "chart_buttons_black.png");
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, path));

        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        const COLORREF clrBar = CSkinManager::Ins()->GetOneColor(ESOCToolBarBk);
        // The top band and the index strip carry the bar colour; the frame around the tab row its red.
        EXPECT_EQ(shot.at(view.m_iLeftBtnsRight + 20, 5), clrBar);
        int iRed = 0;
        // Row 477 is the one directly above the tabs, which start at 478. A COLORREF is stored
        // blue, green, red, so 0x5653FF means red 255, green 83, blue 86. Each match adds one, and
        // more than 100 of the 900 columns is enough, so the line need not be unbroken.
        for (int x = 0; x < 900; ++x)
            iRed += shot.at(x, 500 - 23) == COLORREF(0x5653FF);
        EXPECT_GT(iRed, 100) << "frame around the tabs";
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace

// ---- clicks and hover, as window messages ---------------------------------------------------------------

namespace {

// Records the calls a click ends in instead of carrying them out. Nothing is passed to the base
// class, so the chart's cycle and indicators do not change through them.
class CRecordingChart : public CTestChartView {
public:
    using CTestChartView::CTestChartView;
    void KLineCycleChange(UINT nCycle) override { aCycles.push_back(int(nCycle)); }
    int AddShowIndex(const CString& StrName, unsigned long a, unsigned long b, unsigned long c) override
    {
        // One string per call, such as "MA/0/0/1", lets a test compare name and arguments in one
        // go.
        aShowIndex.push_back(std::wstring(StrName.GetString()) + L"/" + std::to_wstring(a) + L"/" +
                             std::to_wstring(b) + L"/" + std::to_wstring(c));
        return 1;
    }
    void GotoCompletePrice() override { ++iAuction; }
    std::vector<int> aCycles;
    std::vector<std::wstring> aShowIndex;
    int iAuction = 0;
};

// The same window set-up as ChartButtons, but around the recording chart and driven by window
// messages rather than by calls to the hit tests.
class ChartMouse : public ::testing::Test {
protected:
    void Make(int iKind, int cx = 1000, int cy = 500)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CRecordingChart>(iKind);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        pt::Pump();
    }
    void TearDown() override
    {
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
    }
    // SendMessage to a window of the same thread runs its handler before returning; the pump then
    // deals with whatever the handlers posted. The parameter does not hide the namespace in
    // pt::Pump(), since a name before :: is looked up among namespaces and types.
    void Click(CPoint pt)
    {
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        pt::Pump();
    }
    void Move(CPoint pt) { view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)); }

    CWnd parent;
    std::unique_ptr<CRecordingChart> view;
};

TEST_F(ChartMouse, ACycleButtonClickChecksItAloneAndChangesTheKLineCycle)
{
    Make(1);
    // Two different buttons are clicked so that the second has a check mark to take away from the
    // first.
    Click(view->m_mapCycleBtns.at(32792).GetRect().CenterPoint());
    Click(view->m_mapCycleBtns.at(32791).GetRect().CenterPoint());
    EXPECT_EQ(view->aCycles, (std::vector<int>{32792, 32791}));
    for (auto& [iId, Btn] : view->m_mapCycleBtns)
        EXPECT_EQ(bool(Btn.GetCheck()), iId == 32791) << iId;
    // "更多 ▼" only gets pressed: no cycle change and no check.
    Click(view->m_mapCycleBtns.at(32804).GetRect().CenterPoint());
    EXPECT_EQ(view->aCycles.size(), 2u);
    EXPECT_FALSE(view->m_mapCycleBtns.at(32804).GetCheck());
}

TEST_F(ChartMouse, ACycleButtonOfAnotherKindOfChartChangesNothingHere)
{
    Make(3);
    // Kind 3 does show cycle buttons, so the click lands on one, yet this chart's KLineCycleChange
    // must not be called.
    Click(view->m_mapCycleBtns.at(32791).GetRect().CenterPoint());
    EXPECT_TRUE(view->aCycles.empty());
}

TEST_F(ChartMouse, TheHideMainIndexButtonShowsMAWhenNothingWasHidden)
{
    Make(1, 1200);
    const CRect rc = view->m_mapRegionBtns.at(10).GetRect();
    // At 1200 wide the five region buttons are shown. An empty rectangle would put the click at
    // (0, 0), on a cycle button.
    ASSERT_FALSE(rc.IsRectEmpty());
    Click(rc.CenterPoint());
    // With no remembered name the button falls back to MA, and that name is then kept in
    // m_StrHiddenMainIndex.
    EXPECT_EQ(view->aShowIndex, (std::vector<std::wstring>{L"MA/0/0/1"}));
    EXPECT_EQ(view->m_StrHiddenMainIndex, CString(L"MA"));
}

TEST_F(ChartMouse, TheSpecialIndicatorIsToggledByTheHideMainIndexButton)
{
    Make(1, 1200);
    view->m_bDrawSaneIndex = true;
    const CPoint pt = view->m_mapRegionBtns.at(10).GetRect().CenterPoint();
    Click(pt);
    EXPECT_FALSE(view->m_bDrawSaneIndex);
    // The first click switches the flag off and remembers the name; the second uses that name to
    // switch it on again and clears it.
    EXPECT_EQ(view->m_StrHiddenMainIndex, CString(L"Stelmar指标"));
    Click(pt);
    EXPECT_TRUE(view->m_bDrawSaneIndex);
    EXPECT_TRUE(view->m_StrHiddenMainIndex.IsEmpty());
    // The special indicator is shown and hidden by its flag alone, so AddShowIndex is not called.
    EXPECT_TRUE(view->aShowIndex.empty());
}

TEST_F(ChartMouse, TheAuctionButtonOfATrendChartGoesToTheCallAuction)
{
    Make(0);
    Click(view->m_mapTrendBtns.at(2).GetRect().CenterPoint());
    EXPECT_EQ(view->iAuction, 1);
}

TEST_F(ChartMouse, HoverFollowsTheCursorAndEndsWhenItLeaves)
{
    Make(1);
    const CPoint ptDay = view->m_mapCycleBtns.at(32791).GetRect().CenterPoint();
    const CPoint ptWeek = view->m_mapCycleBtns.at(32798).GetRect().CenterPoint();
    Move(ptDay);
    EXPECT_EQ(view->m_iHoverCycle, 32791);
    EXPECT_TRUE(view->m_mapCycleBtns.at(32791).IsHover());
    Move(ptWeek);
    EXPECT_EQ(view->m_iHoverCycle, 32798);
    EXPECT_FALSE(view->m_mapCycleBtns.at(32791).IsHover());
    EXPECT_TRUE(view->m_mapCycleBtns.at(32798).IsHover());
    Move(CPoint(300, 200));  // the chart itself
    EXPECT_EQ(view->m_iHoverCycle, -1);
    // Hovers once more, so that the leave message has a highlight to end.
    Move(ptWeek);
    view->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(view->m_iHoverCycle, -1);
    EXPECT_FALSE(view->m_mapCycleBtns.at(32798).IsHover());
    // A request for WM_MOUSELEAVE is used up once the message arrives. The flag must drop with it,
    // or the next hover would not ask again.
    EXPECT_FALSE(view->m_bTrackingLeave);
}

TEST_F(ChartMouse, ReleasingOnATabWithoutFormulaUnchecksIt)
{
    Make(1);
    view->m_aIndexToolBarNames.RemoveAll();
    view->m_aIndexToolBarNames.Add(L"没有这个指标");
    view->CreateIndexToolBarButtons();
    CPolygonButton& Tab = view->m_mapIndexTabs.at(30);
    // Checked by hand, so that the release has something to undo.
    Tab.SetCheck(TRUE, FALSE);
    Click(Tab.GetRect().CenterPoint());
    EXPECT_FALSE(view->m_mapIndexTabs.at(30).GetCheck());
}

TEST_F(ChartMouse, APressOnTheChartCapturesTheMouseUntilTheRelease)
{
    Make(1);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    EXPECT_EQ(CWnd::GetCapture(), view.get());
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_NE(CWnd::GetCapture(), view.get());
    // A press on a tool button does not capture.
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // (10, 10) lies on the first cycle button. Capture is meant for presses on the chart itself.
    EXPECT_NE(CWnd::GetCapture(), view.get());
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
}

}  // namespace

namespace {

TEST_F(ChartMouse, TheDrawingColourBecomesTheDefaultAndTheSelectedLinesColour)
{
    Make(1);
    // The default colour is static and outlives this test, so it is saved here and restored at the
    // end.
    const COLORREF clrOld = CSelfDrawNode::m_sClrDefault;
    auto* pLine = new CSelfDrawCurve(view->m_pRegionMain);
    auto* pNode = new CSelfDrawNode();
    // Differs from the colour sent below, so the check shows a real change.
    pNode->m_clr = RGB(1, 2, 3);
    pLine->SetNode(pNode);
    auto& aLines = view->m_pRegionMain->m_aSelfDrawCurves;
    aLines.push_back(pLine);  // a drawn line lives in its region's list
    view->SetSelectedCurve(pLine);
    // The colour travels in wParam. One message sets the default, recolours the selected line's
    // node, marks it as changed and drops the selection.
    EXPECT_EQ(view->SendMessage(0x900, RGB(200, 10, 20), 0), 0);
    EXPECT_EQ(CSelfDrawNode::m_sClrDefault, RGB(200, 10, 20));
    EXPECT_EQ(pNode->m_clr, RGB(200, 10, 20));
    EXPECT_TRUE(pNode->m_bChanged);
    EXPECT_EQ(view->m_pSelectedCurve, nullptr);
    EXPECT_EQ(view->SendMessage(0x907, 0, 0), 1);
    CSelfDrawNode::m_sClrDefault = clrOld;
    // erase takes only the pointer out of the list. It must come before the delete, or the region
    // would be left holding a freed line.
    aLines.erase(std::remove(aLines.begin(), aLines.end(), pLine), aLines.end());
    delete pLine;
}

TEST_F(ChartMouse, ADoubleClickOnTheBarsDoesNotReachTheChart)
{
    Make(1);
    // Captured presses would show on the chart; a double click on the bars shows nothing.
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    // At 490 the point is in the index strip, which runs from 478 to 499 here; the click before it
    // hit the cycle buttons at the top.
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 490));
    EXPECT_TRUE(view->aCycles.empty());
    EXPECT_NE(CWnd::GetCapture(), view.get());
}

}  // namespace
