// The K-line view's titles, its saved record and region rectangle, the marks over its bars,
// the draw style, and pictures of its charts in both skins.
#include "kline_draw_view.h"
#include "../../picture_checks.h"

#include "commonlib/EtcConfig.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pt = platform::test;
using klinetest::Bar;
using klinetest::CDrawKLineView;

namespace {

// Offers a made window and one stock, but no bars: several tests begin with the state before any
// merchandise is shown, and the others call ShowBars with the bars they need.
class KLineDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        win.Make();
        pMerch = center.Add(0, 0, L"600001", L"测试股份");
    }
    // Valid only once Make has run in SetUp, since that is what fills the window's view pointer.
    CDrawKLineView& view() { return *win.view; }
    // Declared before the window and so destroyed after it: the view may hold pointers to
    // merchandise of this center until it goes.
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    klinetest::T_KLineWindow win;
};

// Covers how a title depends on the merchandise, on whether the curve is the main one, on the
// adjustment and on the cycle. An overlaid curve gets only its name in brackets and leaves the
// adjustment text alone.
TEST_F(KLineDraw, CurveTitles)
{
    CMerch* pFuture = center.Add(2, 500, L"IF2406", L"股指期货", ERTFuturesCn);
    struct Row {
        CMerch* pMerch;
        bool bMain;
        E_WeightType eWeight;
        E_NodeTimeInterval eCycle;
        const wchar_t* pszName;
        const wchar_t* pszWeight;
    } rows[] = {
        {pMerch, true, EWTPre, ENTIDay, L"测试股份  600001 日线 ", L" (前复权) "},
        {pMerch, true, EWTAft, ENTIMinute5, L"测试股份  600001 5分钟 ", L" (后复权) "},
        {pMerch, true, EWTNone, ENTIWeek, L"测试股份  600001 周线 ", L""},
        {pMerch, false, EWTPre, ENTIDay, L"[测试股份 叠加] ", L"(unchanged)"},
        {nullptr, true, EWTPre, ENTIMonth, L" 月线 (无)", L" (前复权) "},
        {nullptr, false, EWTPre, ENTIDay, L"", L"(unchanged)"},
        {pFuture, true, EWTPre, ENTIDay, L"股指期货  IF2406 日线 ", L"(unchanged)"},
    };
    for (const Row& r : rows) {
        // For the rows without merchandise the view itself keeps the stock; only the curve has
        // none. That is why such a main curve still gets an adjustment text, while the futures row
        // gets none.
        view().m_pMerchXml = r.pMerch ? r.pMerch : pMerch;
        view().m_eWeightType = r.eWeight;
        T_MerchNodeUserData Data(r.pMerch, r.bMain);
        CNodeSequence Nodes;
        // A text SetCurveTitle would not write, which tells two outcomes apart: no adjustment
        // writes an empty text, while overlaid and futures curves leave the old one standing.
        Nodes.SetWeightName(L"(unchanged)");
        Data.m_pKLinesShow = &Nodes;
        Data.m_eTimeIntervalFull = r.eCycle;
        view().SetCurveTitle(&Data);
        EXPECT_EQ(std::wstring(Nodes.GetName().GetString()), r.pszName);
        EXPECT_EQ(std::wstring(Nodes.GetWeightName().GetString()), r.pszWeight) << r.pszName;
        // Nodes is a local declared after Data and is destroyed first, so the pointer is cleared
        // before Data could be left holding a dead one.
        Data.m_pKLinesShow = nullptr;
    }
}

TEST_F(KLineDraw, TheSavedRecord)
{
    // Without a merchandise: cycle and style -1, the node count as it was.
    view().m_iNodeNumber = 77;
    // This flag is saved whether or not there is a merchandise, unlike the cycle and the style.
    view().m_bShowSaneIndex = true;
    view().SetXmlSource();
    EXPECT_EQ(view().m_iKLineInterval, -1);
    EXPECT_EQ(view().m_iKLineDrawType, -1);
    EXPECT_EQ(view().m_iNodeNumber, 77);
    EXPECT_TRUE(view().m_bDrawSaneIndex);

    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 40), ENTIMinute15);
    view().m_iShowNodeNum = 120;
    view().SetXmlSource();
    EXPECT_EQ(view().m_iKLineInterval, int(ENTIMinute15));
    EXPECT_EQ(view().m_iKLineDrawType, int(ECDSHollowCandle));
    // The shown count includes the blank space at the right, which is taken off before saving:
    // with a space of 3, 120 becomes 117.
    EXPECT_EQ(view().m_iNodeNumber, 120 - int(CKLineBParamMgr::Instance().GetKLineSpace()));
    // With this switch off the count on the screen is ignored and the fixed 150 is saved in its
    // place.
    view().m_bSaveUserNodeNum = false;
    view().SetXmlSource();
    EXPECT_EQ(view().m_iNodeNumber, 150);
    // A main curve without a drawer saves no style.
    delete view().pCandles->DetachDrawer();
    view().SetXmlSource();
    EXPECT_EQ(view().m_iKLineDrawType, -1);
}

TEST_F(KLineDraw, TheRegionsLeaveTheIndexStripFree)
{
    CRect rcClient, rc;
    view().GetClientRect(&rcClient);
    // The outline takes its own height off the bottom, so it is switched off to measure the strip
    // alone. GetViewRegionRect reads the switch at each call; no refresh is needed in between.
    view().m_bShowKlineOutline = false;  // only the index strip here
    ASSERT_TRUE(view().GetViewRegionRect(&rc));
    ASSERT_TRUE(view().IsIndexToolBarShown());
    EXPECT_EQ(rc.bottom, rcClient.bottom - CIoViewChart::kIndexToolBarHeight);
    EXPECT_EQ(rc.top, rcClient.top + view().m_iTopMerchBarHeight + CIoViewChart::kTopToolBarHeight);
    // The calculated rectangle is not enough: the X axis region, as laid out, must stay above the
    // strip as well.
    EXPECT_LE(view().m_pRegionXAxis->GetRectView().bottom, rcClient.bottom - CIoViewChart::kIndexToolBarHeight);
    view().m_bShowKlineOutline = true;
    ASSERT_TRUE(view().GetViewRegionRect(&rc));
    EXPECT_EQ(rc.bottom, rcClient.bottom - CIoViewChart::kIndexToolBarHeight - view().m_iKlineOutlineHeight);
}

// The bar a mark lands on, by its rectangle's centre.
int BarOfMark(CDrawKLineView& v, const CRect& rc)
{
    // An empty rectangle is how the view records an event without a mark.
    if (rc.IsRectEmpty())
        return -1;
    for (int i = 0; i < v.m_pRegionMain->GetAxisNodeCount(); ++i) {
        int x;
        // The marks looked up here start 7 pixels left of their bar's centre; a 15 pixel mark then
        // reaches 7 pixels to either side. NodeToClientX is tested first because x holds nothing
        // useful when it fails.
        if (v.m_pRegionMain->NodeToClientX(i, x) && rc.left == x - 7)
            return i;
    }
    // Kept apart from -1: there is a mark, but it stands on no bar.
    return -2;
}

TEST_F(KLineDraw, ExRightsMarksLandOnTheirBarOrTheOneBefore)
{
    // 2024-01-02 (Tuesday) .. : ten week days.
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 10));
    // Slots 0 to 9 are 01-02 to 01-05, 01-08 to 01-12 and 01-15. The Saturday 01-06 therefore
    // falls back to slot 3, the Friday, and 01-15 is the last slot, 9.
    struct Row {
        int iDate;
        float fBonus;
        int iBar;  // -1: no mark
    } rows[] = {
        {20231229, 0.3f, -1},  // before the first bar shown
        {20240103, 0.3f, 1},   // a trading day: its bar
        {20240106, 0.3f, 3},   // a Saturday: the Friday before
        {20240110, 0.0f, -1},  // no value above 0: no event
        {20240115, 0.1f, 9},
        {20240120, 0.1f, -1},  // after the last bar shown
    };
    for (const Row& r : rows) {
        CWeightData w;
        w.m_TimeCurrent = GmtTimeFromDate(r.iDate);
        w.m_fBonusRatio = r.fBonus;
        pMerch->m_aWeightDatas.Add(w);
    }
    view().RefreshRegion();
    pt::Pump();
    // The list keeps one rectangle per event, marked or not, so that an index into it is also an
    // index into the events. The comparison below relies on this.
    ASSERT_EQ(view().m_aWeightRects.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(BarOfMark(view(), view().m_aWeightRects[i]), rows[i].iBar) << rows[i].iDate;
    const CRect rc = view().m_aWeightRects[1];
    EXPECT_EQ(rc.Width(), 15);
    // The mark hangs from the lower edge of the curve area and so cannot cover a bar.
    EXPECT_EQ(rc.top, view().m_pRegionMain->GetRectCurves().bottom) << "under the bars, in the bottom margin";
    pMerch->m_aWeightDatas.RemoveAll();
}

TEST_F(KLineDraw, NotesAndInformationMinesBelongToTheirBars)
{
    // The slots run 01-02, 01-03, 01-04, 01-05, 01-08, 01-09, 01-10 and 01-11 for 0 to 7. One more
    // bar goes into the full list only, so that there is a loaded bar beyond the shown ones.
    const std::vector<CKLine> aBars = klinetest::WeekdayBars(20240102, 10);  // to 2024-01-15
    view().ShowBars(pMerch, {aBars.begin(), aBars.begin() + 8});            // 01-02 .. 01-11 shown
    view().m_MerchParamArray[0]->m_aKLinesFull.Add(aBars[8]);               // 01-12 not shown
    // The note manager is shared by the process, so it is emptied before use and again at the end;
    // notes of other tests would add marks here.
    CUserNoteInfoManager& Notes = CUserNoteInfoManager::Instance();
    Notes.ResetForTest();
    auto note = [&](int id, int y, int m, int d, int h) {
        T_UserNoteInfo n;
        n.m_uUniqueId = uint32_t(id);
        n.m_Time = GmtTimeFromMarketTime(y, m, d, h);
        // Notes are filed under the merchandise's key, and the view finds them through the
        // merchandise it shows.
        Notes.AddUserNoteHeader(pMerch->GetKey(), n);
    };
    note(1, 2024, 1, 6, 10);   // Saturday: the Friday before (bar 3)
    note(2, 2024, 1, 3, 12);   // during Wednesday: bar 1
    note(3, 2024, 1, 11, 20);  // after the last bar shown, before the next: the last bar (7)
    note(4, 2024, 1, 12, 9);   // on the next bar, not shown
    // The map is keyed by the time in seconds, so the two items of 01-04 are separate entries
    // although they belong to the same daily bar, slot 2.
    view().m_LandMines[GmtTimeFromMarketTime(2024, 1, 4, 8).GetTime()] = {{1, 0, L"公告一", L""}};
    view().m_LandMines[GmtTimeFromMarketTime(2024, 1, 4, 9).GetTime()] = {{2, 0, L"公告二", L""}};
    view().m_LandMines[GmtTimeFromMarketTime(2024, 1, 13, 8).GetTime()] = {{3, 0, L"之后", L""}};
    view().RefreshRegion();
    pt::Pump();
    // Comparing the whole map also proves an absence: note 4 belongs to the bar that is loaded but
    // not shown, so its id must not turn up at all.
    std::map<uint32_t, int> mapBars;
    for (const auto& [rc, id] : view().m_aUserNoteRects)
        mapBars[id] = BarOfMark(view(), rc);
    EXPECT_EQ(mapBars, (std::map<uint32_t, int>{{1, 3}, {2, 1}, {3, 7}}));

    // Unlike the ex-rights rectangles, this list holds only marks that are drawn: the item of
    // 01-13 lies after the last bar shown and leaves no entry.
    ASSERT_EQ(view().m_aLandMineRects.size(), 2u);
    int x;
    ASSERT_TRUE(view().m_pRegionMain->NodeToClientX(2, x));
    for (const auto& [rc, Str] : view().m_aLandMineRects) {
        // These marks start 4 pixels left of the bar's centre, not 7, so BarOfMark cannot be used
        // for them.
        EXPECT_EQ(rc.left, x - 4) << CStringA(Str).GetString();
        EXPECT_EQ(rc.bottom, view().m_pRegionMain->GetRectCurves().top - 2);
    }
    Notes.ResetForTest();
}

TEST_F(KLineDraw, TheLatestPriceLabelShowsTheChangeInItsColour)
{
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 30));
    CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
    p->m_fPricePrevClose = 10.0f;
    float fLatest = 0, fRefer = 0;
    // The newest bar's high is taken as the latest price because it surely lies within the range
    // of the shown bars.
    const float fHigh = view().m_MerchParamArray[0]->m_aKLinesFull[29].m_fPriceHigh;
    p->m_fPriceNew = fHigh;
    ASSERT_TRUE(view().GetLatestAndReferPrice(fLatest, fRefer));
    EXPECT_FLOAT_EQ(fRefer, 10.0f);
    view().RefreshRegion();
    pt::Pump();
    CString StrExpected;
    // With a previous close of 10, the percentage (high - 10) / 10 x 100 shortens to (high - 10) x
    // 10: a high of 10.5 gives 5. The text may take one character less than the left axis is wide.
    Float2StringLimitMaxLength(StrExpected, (double(fHigh) - 10.0) * 10.0, 2, view().GetYLeftShowCharWidth(0) - 1, true, false,
                               false, true);
    EXPECT_EQ(view().m_strLatestPctText, StrExpected);

    // Off: neither the line nor its label.
    view().iLineOn = 0;
    // The text of the earlier drawing is cleared first, so finding it empty afterwards proves that
    // no new label was made.
    view().m_strLatestPctText.Empty();
    view().RefreshRegion();
    pt::Pump();
    EXPECT_TRUE(view().m_strLatestPctText.IsEmpty());
    EXPECT_FALSE(view().m_bLatestPriceToLabel);
    // The quote is deleted by hand, and the pointer is cleared at once so that the merchandise is
    // not left with a dead one.
    delete pMerch->m_pRealtimePrice;
    pMerch->m_pRealtimePrice = nullptr;
}

// Bars adjusted by 后复权 stand above the prices as received: the line and its label take the
// latest price in the bars' terms (by the newest bar's factor), the change unchanged.
TEST_F(KLineDraw, TheLatestPriceFollowsTheBarsAdjustment)
{
    view().ShowBars(pMerch, klinetest::WeekdayBars(20240102, 30));
    T_MerchNodeUserData& Data = *view().m_MerchParamArray[0];
    // The prices as received are copied aside before the closes are scaled. The ratio of the two
    // newest closes, 2.5, is the factor the view has to find.
    Data.m_aKLinesCompare.Copy(Data.m_aKLinesFull);
    for (INT_PTR i = 0; i < Data.m_aKLinesFull.GetSize(); ++i)
        Data.m_aKLinesFull[i].m_fPriceClose *= 2.5f;
    CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
    p->m_fPricePrevClose = 10.0f;
    p->m_fPriceNew = 10.5f;
    const struct {
        E_WeightType eWeight;
        float fFactor;
    } cases[] = {{EWTAft, 2.5f}, {EWTPre, 2.5f}, {EWTNone, 1.0f}};
    // The factor comes from the bars whichever way they are adjusted. Without adjustment it must
    // be 1, even though the two lists still differ.
    for (const auto& c : cases) {
        view().m_eWeightType = c.eWeight;
        float fLatest = 0, fRefer = 0;
        ASSERT_TRUE(view().GetLatestAndReferPrice(fLatest, fRefer));
        // 10.5 becomes 26.25 and 10 becomes 25. Both prices take the same factor, so the change
        // stays 5%.
        EXPECT_FLOAT_EQ(fLatest, 10.5f * c.fFactor) << int(c.eWeight);
        EXPECT_FLOAT_EQ(fRefer, 10.0f * c.fFactor) << int(c.eWeight);
    }
    view().m_eWeightType = EWTNone;
    delete pMerch->m_pRealtimePrice;
    pMerch->m_pRealtimePrice = nullptr;
}

// ---- draw style ------------------------------------------------------------------------------------

class KLineStyle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps the folders of test runs going on at the same time apart; what an
        // earlier run may have left under the same name is removed next.
        home = std::filesystem::temp_directory_path() / ("kline-style-" + std::to_string(::GetCurrentProcessId()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home / "config");
        // Only the first root moves to the temporary folder; the resources stay where they are.
        // The configuration is held in memory, so it must be reloaded after this and not before.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CEtcXmlConfig::Instance()->Reload();
        // With the flag cleared, the next view created counts as the first one and sets the shared
        // style. Without this the result would depend on which tests ran earlier.
        CIoViewKLine::s_bStaticStyleSet = false;
        CIoViewKLine::SetKLineDrawStyle(0);
    }
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(L"", L"");
        CEtcXmlConfig::Instance()->Reload();
        // Passing an error code keeps remove_all from throwing if the folder cannot be removed, so
        // the clean-up cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    CString Stored(CIoViewKLine& v)
    {
        CString Str;
        // Reads the configuration and not the view, so a test can tell a stored style from one
        // that is merely in use.
        CEtcXmlConfig::Instance()->ReadEtcConfig(v.GetDrawStyleSection(), L"KlineDrawStyle", nullptr, Str);
        return Str;
    }
    std::filesystem::path home;
};

TEST_F(KLineStyle, DrawerKinds)
{
    // Each pair is a style and the drawer kind it leads to. The values outside the menu, -1 and 9,
    // end at kind 2 like styles 0 and 5.
    const int kinds[][2] = {{0, 2}, {1, 3}, {2, 5}, {3, 4}, {4, 7}, {5, 2}, {-1, 2}, {9, 2}};
    for (const auto& k : kinds)
        EXPECT_EQ(CIoViewKLine::DrawStyleToDrawerKind(k[0]), k[1]) << k[0];
}

TEST_F(KLineStyle, TheStoredStyleIsReadAtCreationAndTheFirstViewSetsTheSharedOne)
{
    // Never made into a window; it serves only to learn the section under which the style is
    // stored.
    CDrawKLineView probe;
    const CString StrSection = probe.GetDrawStyleSection();
    struct Row {
        const wchar_t* pszStored;
        int iStyle;
    } rows[] = {{L"7", 0}, {L"5", 5}, {L"3", 3}, {L"-2", -2}};
    // The style is read when a view is created, so every value needs a new window. 7 is too large
    // and becomes 0, whereas -2 is kept as it is.
    for (const Row& r : rows) {
        CEtcXmlConfig::Instance()->WriteEtcConfig(StrSection, L"KlineDrawStyle", r.pszStored);
        klinetest::T_KLineWindow w;
        w.Make(400, 300);
        EXPECT_EQ(w.view->GetKlineDrawStyle(), r.iStyle) << CStringA(r.pszStored).GetString();
    }
    // The later views had 5, 3 and -2, yet the shared style did not follow them.
    EXPECT_EQ(CIoViewKLine::GetStaticMainKlineDrawStyle(), 0) << "the first view's, from \"7\"";
    EXPECT_EQ(CIoViewKLine::GetKLineDrawStyle(), 0);
}

TEST_F(KLineStyle, AChoiceReachesEveryConnectedViewAndIsStoredOnce)
{
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    klinetest::T_KLineWindow a, b;
    a.Make(500, 360);
    b.Make(500, 360);
    for (klinetest::T_KLineWindow* w : {&a, &b})
        w->view->ShowBars(pMerch, klinetest::WeekdayBars(20240102, 20));
    // This list is what a choice goes through to reach other views. Each view gets both, so a
    // choice made in one can be seen in the other.
    a.view->aStyleViews = b.view->aStyleViews = {a.view.get(), b.view.get()};
    auto drawer = [](klinetest::T_KLineWindow& w) {
        return static_cast<CChartDrawer*>(w.view->pCandles->GetDrawer())->GetDrawStyle();
    };

    // Not connected to data: only the shared style changes.
    a.view->SetDrawStyle(4);
    EXPECT_EQ(Stored(*a.view), L"4");
    EXPECT_EQ(CIoViewKLine::GetStaticMainKlineDrawStyle(), 4);
    // The view b keeps its drawer: storing and sharing the style does not by itself redraw
    // anything.
    EXPECT_EQ(drawer(b), int(ECDSHollowCandle));

    a.view->SetCenterManager(&center);
    b.view->SetCenterManager(&center);
    // No valid style, only a marker: if it is still there after the next choice, nothing was
    // stored.
    CEtcXmlConfig::Instance()->WriteEtcConfig(a.view->GetDrawStyleSection(), L"KlineDrawStyle", L"x");
    a.view->SetDrawStyle(4);  // the view's style is still 0: stored again
    EXPECT_EQ(Stored(*a.view), L"4");
    EXPECT_EQ(drawer(a), int(ECDSTowerLine));
    EXPECT_EQ(drawer(b), int(ECDSTowerLine));
    EXPECT_EQ(b.view->GetKlineDrawStyle(), 4);

    // The view's own style again: nothing stored, still applied to the others.
    CEtcXmlConfig::Instance()->WriteEtcConfig(a.view->GetDrawStyleSection(), L"KlineDrawStyle", L"x");
    // Moves b away from style 4, so that its return to the tower line proves the repeated choice
    // was applied again.
    b.view->ApplyDrawStyle(1);
    a.view->SetDrawStyle(4);
    EXPECT_EQ(Stored(*a.view), L"x");
    EXPECT_EQ(drawer(b), int(ECDSTowerLine));

    // Beyond the menu's styles: hollow candles. A new curve takes the view's style.
    a.view->SetDrawStyle(8);
    // Style 8 has no drawer kind of its own, so the view falls back to the default and does not
    // keep the tower line.
    EXPECT_EQ(drawer(a), int(ECDSHollowCandle));
    a.view->SetDrawStyle(2);
    EXPECT_EQ(a.view->GetKLineDrawerKind(), int(ECDSAmerican));
    a.view->SetCenterManager(nullptr);
    b.view->SetCenterManager(nullptr);
}

// ---- pictures ----------------------------------------------------------------------------------------

TEST(KLineDrawRender, DayAndFiveMinuteChartsInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    const std::vector<CKLine> aDays = klinetest::WeekdayBars(20230901, 120);
    std::vector<CKLine> aMinutes;
    // Two days of 48 five-minute bars: 24 from 9:30 and 24 from 13:00. Bar 23 is 11:25, bar 24 is
    // 13:00, and bar 95 is 14:55 on the second day.
    for (int i = 0; i < 96; ++i) {
        const int iDay = i / 48, iSlot = i % 48;
        const int iMinute = iSlot < 24 ? 9 * 60 + 30 + iSlot * 5 : 13 * 60 + (iSlot - 24) * 5;
        // The prices are borrowed from the daily bars and only the time is replaced, so both
        // charts show similar shapes.
        CKLine k = aDays[size_t(i)];
        k.m_TimeCurrent = GmtTimeFromMarketTime(2024, 3, 4 + iDay, iMinute / 60, iMinute % 60);
        aMinutes.push_back(k);
    }
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (int iChart = 0; iChart < 2; ++iChart) {
            klinetest::T_KLineWindow w;
            w.Make(900, 620);
            CDrawKLineView& v = *w.view;
            // Both sub regions must exist before the indicators are added, because MACD goes into
            // the second one by its index.
            ASSERT_EQ(v.AddSubRegion(0, 0, 0, 0), 1);
            ASSERT_EQ(v.AddSubRegion(0, 0, 0, 0), 1);
            const std::vector<CKLine>& aBars = iChart == 0 ? aDays : aMinutes;
            v.ShowBars(pMerch, aBars, iChart == 0 ? ENTIDay : ENTIMinute5);
            v.ShowVolume(0);
            ASSERT_NE(v.AddIndex(v.m_pRegionMain, L"MA", 1, false), nullptr);
            ASSERT_NE(v.AddIndex(v.m_SubRegions[1].m_pSubRegionMain, L"MACD", 1, false), nullptr);
            CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
            const CKLine& last = aBars.back();
            p->m_fPriceNew = last.m_fPriceClose;
            // 48 bars from the end is the first bar of the second day in the minute series (96 -
            // 48 = 48), and the bar before it, 47, gives the previous day's close.
            p->m_fPriceOpen = aBars[aBars.size() - 48].m_fPriceOpen;
            p->m_fPriceHigh = last.m_fPriceHigh * 1.01f;
            p->m_fPriceLow = last.m_fPriceLow * 0.99f;
            p->m_fPricePrevClose = aBars[aBars.size() - 49].m_fPriceClose;
            // Turned on for both charts, though the lines appear on the minute chart only.
            v.m_iPrePriceMode = 1;
            // The merchandise is shared by all four rounds, so each one starts with an empty list
            // of events.
            pMerch->m_aWeightDatas.RemoveAll();
            for (int iDate : {20231012, 20231118, 20240105}) {
                CWeightData wd;
                wd.m_TimeCurrent = GmtTimeFromDate(iDate);
                // A dividend alone is enough to make an event; no bonus or rights ratio is needed.
                wd.m_fDividend = 0.2f;
                pMerch->m_aWeightDatas.Add(wd);
            }
            v.UpdateCrossColor();
            v.RefreshRegion();
            pt::Pump();
            const char* names[2][2] = {{"kline_day_black.png", "kline_day_white.png"},
                                       {"kline_5min_black.png", "kline_5min_white.png"}};
            EXPECT_TRUE(pt::RenderToPng(w.parent.m_hWnd, pt::OutputPath(names[iChart][skin])));
            EXPECT_TRUE(picture::ShowsColours(v.m_hWnd, v.m_pRegionMain->GetRectCurves(), {v.GetIoViewColor(ESCKLineRise), v.GetIoViewColor(ESCKLineFall)})) << names[iChart][skin];
            EXPECT_FALSE(v.m_pRegionMain->GetYDivides().empty());
            EXPECT_FALSE(v.m_pRegionMain->GetXDivides().empty());
            // Checked on the daily chart only: all three dates lie within its bars, the Saturday
            // 2023-11-18 included, while the minute bars start in March 2024, after the last
            // event.
            if (iChart == 0) {
                EXPECT_EQ(std::count_if(v.m_aWeightRects.begin(), v.m_aWeightRects.end(),
                                        [](const CRect& rc) { return !rc.IsRectEmpty(); }),
                          3);
            }
            delete pMerch->m_pRealtimePrice;
            pMerch->m_pRealtimePrice = nullptr;
            pMerch->m_aWeightDatas.RemoveAll();
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace

namespace {

TEST_F(KLineDraw, PreviousDayLinesOnMinuteChartsOnly)
{
    // Without a merchandise the switch does nothing.
    view().ShowPrePrice();
    EXPECT_EQ(view().m_iPrePriceMode, 0);
    // A merchandise is enough for the switch to work; neither bars nor a quote are needed yet.
    view().m_pMerchXml = pMerch;
    view().ShowPrePrice();
    EXPECT_EQ(view().m_iPrePriceMode, 1);
    view().ShowPrePrice();
    EXPECT_EQ(view().m_iPrePriceMode, 0);
    view().m_iPrePriceMode = 1;

    // The lines are drawn in their colour across the bars of a minute chart only.
    const std::vector<CKLine> aBars = klinetest::WeekdayBars(20240102, 40);
    // The quote is taken from bar 20 of those shown, so its lines fall inside the price range on
    // the screen. Open and previous close are made equal on purpose, which leaves three heights
    // for four prices.
    CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
    p->m_fPriceOpen = p->m_fPricePrevClose = aBars[20].m_fPriceClose;
    p->m_fPriceHigh = aBars[20].m_fPriceHigh, p->m_fPriceLow = aBars[20].m_fPriceLow;
    // A colour that nothing else in the examined column has, as the count of 0 on the daily chart
    // confirms.
    g_clrKlinePrePrice = RGB(1, 2, 250);
    auto coloured = [&](E_NodeTimeInterval e) {
        view().ShowBars(pMerch, aBars, e);
        view().RefreshRegion();
        pt::Pump();
        const pt::Capture shot = pt::CaptureWindow(win.parent.m_hWnd);
        int n = 0;
        // One pixel column just inside the left edge is enough: the lines run across the whole
        // area, so each adds exactly one pixel of its colour.
        const CRect rc = view().m_pRegionMain->GetRectCurves();
        for (int y = rc.top; y < rc.bottom; ++y)
            n += shot.at(rc.left + 1, y) == g_clrKlinePrePrice;
        return n;
    };
    EXPECT_EQ(coloured(ENTIDay), 0) << "a daily chart never shows them";
    EXPECT_EQ(coloured(ENTIMinute5), 3) << "open and previous close on one line, high and low";
    g_clrKlinePrePrice = 255;
    delete pMerch->m_pRealtimePrice;
    pMerch->m_pRealtimePrice = nullptr;
}

TEST_F(KLineDraw, TheCrossingBar)
{
    // The time 42 is a marker that shows whether the call wrote to its argument at all.
    CKLine Out = Bar(42, 1, 2, 3, 4);
    view().GetCrossKLine(Out);
    EXPECT_EQ(Out.m_TimeCurrent.GetTime(), 42) << "no bar, no cross: unchanged";

    const std::vector<CKLine> aBars = klinetest::WeekdayBars(20240102, 20);
    view().ShowBars(pMerch, aBars);
    // The cross is placed directly, without a mouse or key. All 20 bars are shown, so slot 5 is
    // also bar 5 of the list.
    view().m_pRegionMain->m_iNodeCross = 5;
    view().GetCrossKLine(Out);
    EXPECT_EQ(Out.m_TimeCurrent, aBars[5].m_TimeCurrent);
    EXPECT_FLOAT_EQ(Out.m_fPriceHigh, aBars[5].m_fPriceHigh);

    // The cross still stands on slot 5 at this point, so the view has two bars to choose from.
    const CKLine Set = Bar(GmtTimeFromDate(20240301).GetTime(), 5, 6, 4, 5.5f);
    view().SetCrossKLine(Set);
    view().GetCrossKLine(Out);
    EXPECT_EQ(Out, Set) << "a bar set from outside wins";
}

}  // namespace

namespace {

// The value behind a sub region's title at the cross is written as the newest value is, in the
// indicator's own units and decimals: with the cross on a bar, the volume region's titles read
// as those of a chart whose newest bar is that bar.
TEST(KLineDrawTitles, TheValuesAtTheCrossReadAsTheNewestValuesDo)
{
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    const std::vector<CKLine> aBars = charttest::MakeBars(80);  // volumes of a million or so
    // The title band of the volume region, left of the cross's column.
    auto titles = [&](int iBars, int iLeftKeys) {
        // Each call builds a new chart of the same size, so the two bands can be compared pixel by
        // pixel and nothing of the first chart can remain in the second.
        klinetest::T_KLineWindow w;
        w.Make(900, 620);
        CDrawKLineView& v = *w.view;
        EXPECT_EQ(v.AddSubRegion(0, 0, 0, 0), 1);
        v.ShowBars(pMerch, std::vector<CKLine>(aBars.begin(), aBars.begin() + iBars));
        CChartRegion* pSub = v.m_SubRegions[0].m_pSubRegionMain;
        EXPECT_NE(v.AddIndex(pSub, L"VOL", 1, false), nullptr);
        v.RefreshRegion();
        pt::Pump();
        // The chart is drawn once before the keys are sent, and again after them so that the
        // titles take the values at the cross.
        v.Draw();
        // The first key puts the cross on the newest bar and each further one moves it a bar to
        // the left: of 80 bars, four keys lead to the 80th, 79th, 78th and 77th.
        for (int i = 0; i < iLeftKeys; ++i)
            v.TestKeyDown(VK_LEFT, 1, 0);
        v.Draw();
        pt::Pump();
        const pt::Capture shot = pt::CaptureWindow(v.m_hWnd);
        const CRect rc = pSub->GetRectView();
        std::vector<COLORREF> a;
        // Only the band above the curves is read, and only its left half: the cross stands near
        // the right edge and its line would make the pictures differ.
        for (int y = rc.top + 1; y < pSub->GetRectCurves().top; ++y)
            for (int x = rc.left; x < rc.left + rc.Width() / 2; ++x)
                a.push_back(shot.at(x, y));
        return a;
    };
    const std::vector<COLORREF> aNewest = titles(77, 0);
    ASSERT_FALSE(aNewest.empty());
    // Guards the comparison below: if no title were drawn, both bands would be plain background
    // and would agree for the wrong reason.
    EXPECT_NE(std::count(aNewest.begin(), aNewest.end(), aNewest[0]), std::ptrdiff_t(aNewest.size())) << "titles drawn";
    // Both charts are built from the same bars, so the 77th is the same bar in each. The
    // comparison is a plain truth value, which avoids printing thousands of pixels on failure.
    EXPECT_TRUE(titles(80, 4) == aNewest) << "the cross on the 77th of 80 bars";
}

}  // namespace
