// The trend panel and the suggested-position panel: where their picture goes, which K-lines the
// trend panel asks for (forced on a merchandise change, on its five-minute timer only when the
// view may ask), which K-line notifications each takes, and the pictures the states and levels
// choose.
#include "ioview/panels/IoViewSuggestPosition.h"
#include "ioview/panels/IoViewTrendAnalysis.h"

#include "ioview/panels/signals_test_support.h"

#include <tinyxml.h>

using namespace index_signals;
using namespace signaltest;

namespace {

using TrendView = FormulaView<CIoViewTrendAnalysis>;
using PositionView = FormulaView<CIoViewSuggestPosition>;

template <class TView>
class PanelTest : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                    nullptr));
        view.SetCenterManager(spy.get());
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
        platform::test::Pump();
        spy->sent.clear();
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        view.SetCenterManager(nullptr);
        SignalsTest::TearDown();
    }
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }

    CWnd parent;
    TView view;
};

using TrendPanel = PanelTest<TrendView>;
using PositionPanel = PanelTest<PositionView>;

}  // namespace

TEST_F(TrendPanel, PictureRectangleFromTheConsolidationPicture)
{
    // 300 by 200: the square (52, 5, 248, 200); the 120 by 90 picture in it.
    EXPECT_EQ(view.GetImageRect(), CRect(90, 52, 210, 142));
    view.MoveWindow(0, 0, 120, 400);
    // 120 by 400: the square (0, 142, 120, 263) below a 5-pixel top.
    EXPECT_EQ(view.GetImageRect(), CRect(0, 152, 120, 242));
}

TEST_F(TrendPanel, AsksForTheCompositeForcedOnAChangeAndOnItsTimerWhenItMay)
{
    CMerch* pStock = Find(1, L"600000");
    view.bCanRequest = false;
    Show(pStock);
    auto aSent = spy->Of(ECTReqMerchKLine, false);
    ASSERT_EQ(aSent.size(), 1u) << "a merchandise change asks even when the view may not";
    EXPECT_EQ(aSent[0].StrCode, CString(L"000001"));
    EXPECT_EQ(aSent[0].iMarketId, 0);
    EXPECT_EQ(aSent[0].iCount, 300);
    // The five-minute timer asks only when the view may; else it remembers the ask.
    view.SendMessage(WM_TIMER, CIoViewTrendAnalysis::kTimerRequest, 0);
    EXPECT_EQ(spy->Count(ECTReqMerchKLine, false), 1);
    EXPECT_TRUE(view.GetHasIgnoreLastViewDataReqFlag());
    view.bCanRequest = true;
    view.SendMessage(WM_TIMER, CIoViewTrendAnalysis::kTimerRequest, 0);
    EXPECT_EQ(spy->Count(ECTReqMerchKLine, false), 2);
}

TEST_F(TrendPanel, SignalIndexAsksForItsOwnBarsOnlyWhenRefreshed)
{
    CMerch* pIndex = Find(1000, L"399300");
    Show(pIndex);
    EXPECT_EQ(spy->Count(ECTReqMerchKLine, false), 0);
    view.RequestViewData();
    const auto aSent = spy->Of(ECTReqMerchKLine, false);
    ASSERT_EQ(aSent.size(), 1u);
    EXPECT_EQ(aSent[0].StrCode, CString(L"399300"));
    EXPECT_EQ(aSent[0].iMarketId, 1000);
}

TEST_F(TrendPanel, EveryKLineNotificationRecomputesFromTheSource)
{
    CMerch* pStock = Find(1, L"600000");
    CMerch* pIndex = Find(0, L"000001");
    // Shown blank until there are bars.
    Show(pStock);
    EXPECT_EQ(view.GetCurrentImage(), nullptr);
    const struct {
        const char* name;
        float step;
        int state;
    } cases[] = {{"rising: bull", 5.f, ETSBull}, {"falling: bear", -5.f, ETSBear}, {"flat: consolidation", 0.f, ETSConsolidation}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bars(pIndex, MakeBars(300, 3000.f, c.step));
        // Whichever merchandise the notification names.
        view.OnVDataMerchKLineUpdate(Find(1, L"600004"), EKTBDay);
        EXPECT_EQ(view.GetCurrentImage(), view.GetStateImage(c.state));
    }
    EXPECT_EQ(view.GetStateImage(ETSConsolidation2), view.GetStateImage(ETSConsolidation));
    EXPECT_NE(view.GetStateImage(ETSBull), view.GetStateImage(ETSBear));
    // A formula with three lines leaves the picture.
    Gdiplus::Image* pBefore = view.GetCurrentImage();
    view.formulas.Set(kTrendCaption, L"A:C;B:C;D:C;");
    view.OnVDataMerchKLineUpdate(pIndex, EKTBDay);
    EXPECT_EQ(view.GetCurrentImage(), pBefore);
    // State 3 shows the consolidation picture as well.
    view.formulas.Set(kTrendCaption, L"A:IF(BARSCOUNT(C)<=10,1,DRAWNULL);B:A;D:A;E:C;");
    view.OnVDataMerchKLineUpdate(pIndex, EKTBDay);
    EXPECT_EQ(view.GetCurrentImage(), view.GetStateImage(ETSConsolidation));
}

TEST_F(TrendPanel, AttendsByServiceKindAndWritesItsDefaultElement)
{
    EXPECT_TRUE(view.IsAttendData(nullptr, EDSTGeneral));
    EXPECT_FALSE(view.IsAttendData(nullptr, EDSTKLine));
    TiXmlDocument Doc;
    Doc.Parse(CW2A(view.GetDefaultXML(), CP_UTF8), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error());
    EXPECT_STREQ(Doc.RootElement()->Attribute("IoViewType"), "IoViewTrendAnalysis");
    EXPECT_STREQ(Doc.RootElement()->Attribute("MakretId"), "-1");
    CMerch* pIndex = Find(1000, L"399300");
    Show(pIndex);
    TrendView back;
    back.SetCenterManager(spy.get());
    Doc.Clear();
    Doc.Parse(CW2A(view.ToXml(), CP_UTF8), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(back.FromXml(Doc.RootElement()));
    EXPECT_EQ(back.GetMerchXml(), pIndex);
    back.SetCenterManager(nullptr);
}

TEST_F(PositionPanel, PictureRectangleFromTheEightTenthsPicture)
{
    // 300 by 200: the square (52, 5, 248, 200); the 90 by 90 picture in it.
    EXPECT_EQ(view.GetImageRect(), CRect(105, 52, 195, 142));
}

TEST_F(PositionPanel, LevelsOfItsOwnMerchandiseOnly)
{
    CMerch* pStock = Find(1, L"600000");
    Bars(pStock, MakeBars(100, 20.f, 0.01f));
    view.formulas.Set(kPositionFormula, L"仓位:42.5;");
    Show(pStock);
    EXPECT_EQ(spy->sent.size(), 0u) << "it asks for nothing itself";
    EXPECT_EQ(view.GetCurrentImage(), view.GetLevelImage(EPLFive));
    const struct {
        const wchar_t* formula;
        int level;
    } cases[] = {{L"仓位:25;", EPLThree}, {L"仓位:80;", EPLEight}, {L"仓位:120;", EPLEight}, {L"仓位:42.5;", EPLFive}};
    for (const auto& c : cases) {
        view.formulas.Set(kPositionFormula, c.formula);
        view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
        EXPECT_EQ(view.GetCurrentImage(), view.GetLevelImage(c.level)) << CW2A(c.formula, CP_UTF8);
    }
    // Another merchandise's K-lines, a formula without valid values, one without the line,
    // or none at all leave the picture.
    view.formulas.Set(kPositionFormula, L"仓位:25;");
    view.OnVDataMerchKLineUpdate(Find(1, L"600004"), EKTBDay);
    EXPECT_EQ(view.GetCurrentImage(), view.GetLevelImage(EPLFive));
    for (const wchar_t* pszText : {L"仓位:DRAWNULL;", L"仓位:0;", L"X:25;"}) {
        view.formulas.Set(kPositionFormula, pszText);
        view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
        EXPECT_EQ(view.GetCurrentImage(), view.GetLevelImage(EPLFive)) << CW2A(pszText, CP_UTF8);
    }
    view.formulas.Remove(kPositionFormula);
    view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
    EXPECT_EQ(view.GetCurrentImage(), view.GetLevelImage(EPLFive));
    // Nor does its timer ask for anything.
    view.SendMessage(WM_TIMER, CIoViewSuggestPosition::kTimerRequest, 0);
    EXPECT_EQ(spy->sent.size(), 0u);
}
