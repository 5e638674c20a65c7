// The graph host: its four widgets' layout, what it asks for (the money figures always, the
// default index's day K-lines only for a merchandise that is no signal index), where the trend
// and the position come from, the money replies it takes, and its layout element.
#include "ioview/panels/IoViewGraph.h"

#include "ioview/panels/signals_test_support.h"

#include <tinyxml.h>

using namespace index_signals;
using namespace signaltest;

namespace {

using HostView = FormulaView<CIoViewGraph>;

// Puts a host of 300 by 342 in a popup and connects it to a spy in place of the market, so tests
// can read the requests it sends from spy->sent. Merchandise and bars still come from the shared
// market, and the view's formulas can be replaced or removed and their lookups counted.
class GraphHost : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 300, 342, nullptr,
                                    nullptr));
        view.SetCenterManager(spy.get());
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 342), &parent, 1));
        platform::test::Pump();
        // Drops whatever was sent while the window was being created, so each test counts from
        // zero.
        spy->sent.clear();
    }
    void TearDown() override
    {
        // The view's window goes before its parent's, and the spy is detached before the base
        // fixture is torn down.
        view.DestroyWindow();
        parent.DestroyWindow();
        view.SetCenterManager(nullptr);
        SignalsTest::TearDown();
    }
    // Delivers the same notice a page sends when its merchandise changes; pMerch must not be null.
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }
    CAnalysisGraph* Trend() { return static_cast<CAnalysisGraph*>(view.FindGraph(IGraph::EGTTrend)); }
    CAnalysisGraph* Position() { return static_cast<CAnalysisGraph*>(view.FindGraph(IGraph::EGTPosition)); }
    CDKMoneyGraph* Money() { return static_cast<CDKMoneyGraph*>(view.FindGraph(IGraph::EGTDKMoney)); }

    // Declared before view, and therefore destroyed after it.
    CWnd parent;
    HostView view;
};

}  // namespace

TEST_F(GraphHost, WidgetsStackCaptionFirstAndTheLastTakesTheRest)
{
    const std::vector<int> aTypes = {IGraph::EGTCaption, IGraph::EGTTrend, IGraph::EGTDKMoney, IGraph::EGTPosition};
    const struct {
        int cy;
        // The caption takes 42 and the others a third each of what is left, rounded down, with the
        // remainder going to the last. For 343 that is 301 / 3 = 100, leaving 101; for 100 it is
        // 58 / 3 = 19, leaving 20.
        std::vector<int> heights;
    } cases[] = {{342, {42, 100, 100, 100}}, {343, {42, 100, 100, 101}}, {100, {42, 19, 19, 20}}};
    for (const auto& c : cases) {
        const std::vector<CRect> aRects = CIoViewGraph::LayoutGraphs(aTypes, 300, c.cy);
        ASSERT_EQ(aRects.size(), 4u);
        int y = 0;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(aRects[i], CRect(0, y, 300, y + c.heights[i])) << c.cy << " widget " << i;
            y += c.heights[i];
        }
    }
    // The view's widgets in order, their surfaces where the layout puts them.
    ASSERT_EQ(view.GetGraphCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.GetGraph(i)->GetType(), aTypes[size_t(i)]);
    // One pixel more than in SetUp: resizing must lay the surfaces out again, and the extra row
    // goes to the last widget.
    view.MoveWindow(0, 0, 300, 343);
    EXPECT_EQ(view.GetGraph(0)->GetSurfaceRect(), CRect(0, 0, 300, 42));
    EXPECT_EQ(view.GetGraph(3)->GetSurfaceRect(), CRect(0, 242, 300, 343));
}

TEST_F(GraphHost, StockTakesTheTrendFromTheCompositeAndThePositionFromItsOwnBars)
{
    CMerch* pStock = Find(1, L"600000");
    CMerch* pIndex = Find(0, L"000001");
    ASSERT_TRUE(pStock && pIndex);
    // The two series run in opposite directions so that a mix-up shows: a trend taken from the
    // stock would not be bull, nor would a position taken from the index be three tenths. Both
    // must be in place before Show, which computes from them.
    Bars(pIndex, MakeBars(300, 3000.f, 5.f));   // the market rises: bull
    Bars(pStock, MakeBars(300, 20.f, -0.02f));  // the stock falls: three tenths
    Show(pStock);
    // The composite's day K-lines, forced: 300 up to the server's time.
    const auto aKLines = spy->Of(ECTReqMerchKLine, false);
    ASSERT_EQ(aKLines.size(), 1u);
    EXPECT_EQ(aKLines[0].iMarketId, 0);
    EXPECT_EQ(aKLines[0].StrCode, CString(L"000001"));
    EXPECT_EQ(aKLines[0].iCount, 300);
    EXPECT_EQ(aKLines[0].iKind, int(EKTBDay));
    EXPECT_EQ(aKLines[0].iMode, int(ERTYFrontCount));
    EXPECT_EQ(aKLines[0].iTime, s_pMarket->GetServerTime().GetTime());
    // Worked out at once from what is there.
    ASSERT_NE(Trend()->GetCurrentImage(), nullptr);
    EXPECT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBull));
    EXPECT_EQ(Position()->GetCurrentImage(), Position()->GetImage(EPLThree));

    // Every second: the money figures and the composite's K-lines.
    spy->sent.clear();
    // With ordinary requests refused, the K-line request must still go out on the timer.
    view.bCanRequest = false;
    // SendMessage runs the handler before returning, so the test need not wait for a real timer.
    view.SendMessage(WM_TIMER, CIoViewGraph::kTimerRefresh, 0);
    ASSERT_EQ(spy->Count(ECTReqMerchKLine, false), 1) << "forced";
    const auto aMoney = spy->Of(EPCTReqDKMoney, true);
    ASSERT_EQ(aMoney.size(), 1u) << "straight to the center manager";
    EXPECT_EQ(aMoney[0].iMarketId, 1);
    EXPECT_EQ(aMoney[0].StrCode, CString(L"600000"));
    EXPECT_EQ(aMoney[0].iKind, 2);

    // The composite turns: only an update of the view's own merchandise recomputes.
    Bars(pIndex, MakeBars(300, 3000.f, -5.f));
    // The index's bars already fall at this point, yet its own notice leaves the bull picture. The
    // stock's notice below makes the host read the index again and turn to bear.
    view.OnVDataMerchKLineUpdate(pIndex, EKTBDay);
    EXPECT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBull));
    view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
    EXPECT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBear));
}

TEST_F(GraphHost, SignalIndexUsesItsOwnBarsAndAsksForNone)
{
    CMerch* pIndex = Find(1000, L"399006");
    ASSERT_NE(pIndex, nullptr);
    Bars(pIndex, MakeBars(300, 2000.f, 3.f));
    Show(pIndex);
    // Show and this call together must send no K-line request and exactly one for the money
    // figures.
    view.RequestViewData();
    EXPECT_EQ(spy->Count(ECTReqMerchKLine, false), 0);
    EXPECT_EQ(spy->Count(EPCTReqDKMoney, true), 1);
    // One rising series feeds both widgets here: bull for the trend and eight tenths for the
    // position.
    EXPECT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBull));
    EXPECT_EQ(Position()->GetCurrentImage(), Position()->GetImage(EPLEight));
}

TEST_F(GraphHost, SameMerchandiseTwiceAsksAndComputesOnce)
{
    CMerch* pStock = Find(1, L"600000");
    Bars(pStock, MakeBars(300, 20.f, 0.05f));
    Show(pStock);
    // The lookups of the first Show are the baseline; neither the repeat nor the null merchandise
    // below may add to them.
    const int iLookups = view.formulas.iLookups;
    EXPECT_GT(iLookups, 0);
    Show(pStock);
    // A null merchandise is ignored: the view keeps the stock and asks for nothing.
    view.OnVDataMerchChanged(0, L"", nullptr);
    EXPECT_EQ(spy->Count(ECTReqMerchKLine, false), 1);
    EXPECT_EQ(view.formulas.iLookups, iLookups);
    EXPECT_EQ(view.GetMerchXml(), pStock);
    // The view attends to general data of its own merchandise, but not to that merchandise's
    // K-line data, nor to the composite although the trend is worked out from it.
    EXPECT_TRUE(view.IsAttendData(pStock, EDSTGeneral));
    EXPECT_FALSE(view.IsAttendData(pStock, EDSTKLine));
    EXPECT_FALSE(view.IsAttendData(Find(0, L"000001"), EDSTGeneral));
}

TEST_F(GraphHost, MissingPiecesLeaveThePicturesAsTheyWere)
{
    CMerch* pStock = Find(1, L"600000");
    CMerch* pIndex = Find(0, L"000001");
    Bars(pIndex, MakeBars(300, 3000.f, 5.f));
    Bars(pStock, MakeBars(300, 20.f, 0.05f));
    Show(pStock);
    // Bull and eight tenths are the starting point that each case below has to leave standing, so
    // a failed calculation keeps the old picture and does not clear it.
    ASSERT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBull));
    ASSERT_EQ(Position()->GetCurrentImage(), Position()->GetImage(EPLEight));
    const struct {
        const char* name;
        const wchar_t* trend;     // the trend formula's text; null: missing
        const wchar_t* position;  // the same for the position
    } cases[] = {
        {"no formulas", nullptr, nullptr},
        {"three trend lines, a position never valid", L"A:C;B:C;D:C;", L"仓位:DRAWNULL;"},
        {"no line named 仓位", L"A:C;B:C;D:C;", L"X:25;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one view, so replacements and removals of the previous case are undone
        // first.
        view.formulas.own.clear();
        view.formulas.missing.clear();
        if (c.trend)
            view.formulas.Set(kTrendCaption, c.trend);
        else
            view.formulas.Remove(kTrendCaption);
        if (c.position)
            view.formulas.Set(kPositionFormula, c.position);
        else
            view.formulas.Remove(kPositionFormula);
        view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
        EXPECT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBull));
        EXPECT_EQ(Position()->GetCurrentImage(), Position()->GetImage(EPLEight));
    }
    // Lines last valid at 120, 180, 180 and 40: bear; a position of 42.5: five tenths.
    view.formulas.own.clear();
    view.formulas.missing.clear();
    // BARSCOUNT is 1 on the first bar, so the condition <=121 last holds at position 120 counted
    // from 0; 181 and 41 give 180 and 40 in the same way. The third line is called C1 to keep it
    // apart from C, which the expressions read.
    view.formulas.Set(kTrendCaption, L"A:IF(BARSCOUNT(C)<=121,1,DRAWNULL);B:IF(BARSCOUNT(C)<=181,1,DRAWNULL);"
                                     L"C1:IF(BARSCOUNT(C)<=181,1,DRAWNULL);D:IF(BARSCOUNT(C)<=41,1,DRAWNULL);");
    // The level is not the nearest ten: that would be 40 for 42.5, while five tenths is expected.
    view.formulas.Set(kPositionFormula, L"仓位:42.5;");
    view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
    EXPECT_EQ(Trend()->GetCurrentImage(), Trend()->GetImage(ETSBear));
    EXPECT_EQ(Position()->GetCurrentImage(), Position()->GetImage(EPLFive));
}

TEST_F(GraphHost, MoneyRepliesOfTheViewsMerchandiseOnly)
{
    CMerch* pStock = Find(1, L"600000");
    CMerch* pOther = Find(1, L"600004");
    ASSERT_TRUE(pStock && pOther);
    Show(pStock);
    // The rows build on each other and must stay in this order: the second expects the figures
    // left by the first. Each array holds long amount, short amount, long percent and short
    // percent. In the last row the percentages 30 and 70 are dropped because both amounts are 0.
    const struct {
        const char* name;
        CMerch* merch;
        float in[4];
        float out[4];
    } cases[] = {
        {"own figures", pStock, {1200, 800, 60, 40}, {1200, 800, 60, 40}},
        {"another merchandise's: ignored", pOther, {5, 5, 50, 50}, {1200, 800, 60, 40}},
        {"both amounts 0: all 0", pStock, {0, 0, 30, 70}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CMmiRespDKMoney r = MoneyReply(c.merch, c.in[0], c.in[1], c.in[2], c.in[3]);
        view.OnVDataPluginResp(&r);
        EXPECT_FLOAT_EQ(Money()->GetLongAmount(), c.out[0]);
        EXPECT_FLOAT_EQ(Money()->GetShortAmount(), c.out[1]);
        EXPECT_FLOAT_EQ(Money()->GetLongPercent(), c.out[2]);
        EXPECT_FLOAT_EQ(Money()->GetShortPercent(), c.out[3]);
    }
    // Replies of other kinds change nothing.
    CMmiRespGeneralFinance other;
    // The figures are all 0 after the last row, and a reply of this kind must not fill them.
    view.OnVDataPluginResp(&other);
    EXPECT_FALSE(Money()->HasData());
}

TEST_F(GraphHost, LayoutElement)
{
    CMerch* pStock = Find(1, L"600000");
    // The element name and IoViewType must both match exactly, including case. MakretId is the
    // spelling the elements use for the market attribute, so it must be kept as it stands.
    const struct {
        const char* name;
        const char* xml;
        bool accepted;
    } cases[] = {
        {"its own kind", "<IoView IoViewType=\"IoViewGraph\" MerchCode=\"600000\" MakretId=\"1\"></IoView>", true},
        {"a K-line's", "<IoView IoViewType=\"IoViewKLine\" MerchCode=\"600000\" MakretId=\"1\"></IoView>", false},
        {"no kind", "<IoView MerchCode=\"600000\" MakretId=\"1\"></IoView>", false},
        {"the kind in another case", "<IoView IoViewType=\"ioviewgraph\"></IoView>", false},
        {"another element", "<View IoViewType=\"IoViewGraph\"></View>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so a merchandise accepted earlier cannot pass for the result
        // of a refused element. It needs no window to read its element.
        HostView other;
        other.SetCenterManager(spy.get());
        TiXmlDocument Doc;
        Doc.Parse(c.xml);
        EXPECT_EQ(other.FromXml(Doc.RootElement()), c.accepted);
        EXPECT_EQ(other.GetMerchXml(), c.accepted ? pStock : nullptr);
        other.SetCenterManager(nullptr);
    }
    // Round trip: the merchandise comes back; no tab name is written; every value escaped.
    Show(pStock);
    // Quote, ampersand and less-than would break the XML if written raw. The output must parse
    // without error and carry no TABNAME at all.
    view.m_StrTabName = L"a\"&<b";
    const CString StrXml = view.ToXml();
    TiXmlDocument Doc;
    // The wide text is converted to UTF-8 and the parser is told so, which keeps it from guessing
    // the encoding.
    Doc.Parse(CW2A(StrXml, CP_UTF8), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << CW2A(StrXml, CP_UTF8);
    EXPECT_EQ(Doc.RootElement()->Attribute("TABNAME"), nullptr);
    HostView back;
    back.SetCenterManager(spy.get());
    ASSERT_TRUE(back.FromXml(Doc.RootElement()));
    EXPECT_EQ(back.GetMerchXml(), pStock);
    back.SetCenterManager(nullptr);
    // The default element stays empty even while the view shows a merchandise.
    EXPECT_TRUE(view.GetDefaultXML().IsEmpty());
}
