// The arbitrage K-line view's data: the model it installs, the bars it asks for, the leg
// bars merged to its cycle, its display types and its settings.
#include "ioview/chart/IoViewKLineArbitrage.h"

#include "app/stub_center.h"
#include "platform_test.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>

#include <vector>

namespace pt = platform::test;

namespace {

// Stands in for the center: it hands out the fixture's merchandise, fixes the server time and
// notes down each request for bars. It never delivers any. A test puts bars into a merchandise
// itself and then reports them through OnVDataMerchKLineUpdate.
class ArbKLineCenter : public apptest::StubCenter {
public:
    // Returns the pointer the fixture set, so pMerchs must be filled before a view is given this
    // center.
    CMerchManager* GetMerchManager() override { return pMerchs; }
    // A Wednesday afternoon of the market.
    CGmtTime GetServerTime() const override { return CGmtTime(int64_t(1767225600) + 6 * 86400 + 6 * 3600); }
    using CAbsCenterManager::RequestData;
    // Other kinds of request are accepted and ignored, which keeps the list to K-line requests.
    // Overriding this one overload would hide the rest of the name, hence the using-declaration
    // above it.
    int RequestData(const CMmiCommBase& req, int, int) override
    {
        if (const auto* p = dynamic_cast<const CMmiReqMerchKLine*>(&req))
            bars.push_back({p->m_StrMerchCode, p->m_iFrontCount, p->m_TimeSpecify.GetTime()});
        return 1;
    }
    // Copies of the fields a test compares, since the request object need not outlive the call.
    struct T_Asked {
        CString code;
        int count;
        int64_t time;
    };
    // Kept in the order of sending, which the tests rely on to tell the legs apart. Setting a
    // model can already send requests, so a test clears the list before the call it examines.
    std::vector<T_Asked> bars;
    CMerchManager* pMerchs = nullptr;
};

// Turns a clock time of the market into minutes with the zone offset taken off: 9:30 becomes 570
// less kMarketZoneMinutes.
int ArbMarketMinutes(int hour, int minute)
{
    return hour * 60 + minute - kMarketZoneMinutes;
}

// Three merchandises in one market are enough for two legs and one outsider, or for the three legs
// of a butterfly. The view is declared last and so destroyed first, before the center and the
// merchandise it points to.
class ArbitrageKLineView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store of models belongs to the whole process. It is emptied before and after each
        // test, so that a count of one stored model means the one the test has just read.
        CArbitrageManage::Instance()->Clear();
        CBreed* breed = merchs.AddBreed(5, L"期货");
        CMarketInfo info;
        info.m_iMarketId = 3000;
        info.m_OpenCloseTimes.Add(T_OpenCloseTime(ArbMarketMinutes(9, 30), ArbMarketMinutes(11, 30)));
        info.m_OpenCloseTimes.Add(T_OpenCloseTime(ArbMarketMinutes(13, 0), ArbMarketMinutes(15, 0)));
        CMarket* market = merchs.AddMarket(*breed, info);
        // The second code holds characters with a meaning in XML, for the test that writes and
        // reads the settings. The order of the codes gives the indices 0 to 2 that TwoLegs takes.
        for (const wchar_t* code : {L"RB01", L"RB\"&<05", L"HC01"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 3000;
            mi.m_StrMerchCode = code;
            mi.m_StrMerchCnName = CString(L"名\"&<") + code;
            m.push_back(merchs.AddMerch(*market, mi));
        }
        center.pMerchs = &merchs;
        view.SetCenterManager(&center);
    }
    void TearDown() override
    {
        // The view lets go of the center while both still exist.
        view.SetCenterManager(nullptr);
        CArbitrageManage::Instance()->Clear();
    }
    // Takes indices into m and leaves the kind of model and the price mode at their defaults.
    // Equal indices are allowed and give a model that is easy to recognise.
    CArbitrage TwoLegs(int a, int b) const
    {
        CArbitrage arb;
        arb.m_MerchA.m_pMerch = m[size_t(a)];
        arb.m_MerchB.m_pMerch = m[size_t(b)];
        arb.m_iSaveDec = 2;
        return arb;
    }
    // Makes a bar for a day counted from a fixed start. Negative days lie before it, and bars with
    // the same day have exactly the same time, which is what pairs the two legs.
    static CKLine Bar(int day, float open, float close, float high, float low, float avg)
    {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(int64_t(1767225600) + int64_t(day) * 86400);
        k.m_fPriceOpen = open;
        k.m_fPriceClose = close;
        k.m_fPriceHigh = high;
        k.m_fPriceLow = low;
        k.m_fPriceAvg = avg;
        return k;
    }

    CMerchManager merchs;
    std::vector<CMerch*> m;
    ArbKLineCenter center;
    CIoViewKLineArbitrage view;
};

TEST_F(ArbitrageKLineView, ModelIsCopiedOutOnlyWhenComplete)
{
    // Filled beforehand with a model that is not set anywhere else, so that a refused copy can be
    // told from one that wrote something.
    CArbitrage out = TwoLegs(2, 2);
    CArbitrage partial;
    partial.m_MerchA.m_pMerch = m[0];
    view.SetArbitrage(partial);
    EXPECT_EQ(view.GetArbitrage(out), 0);
    EXPECT_EQ(out.m_MerchA.m_pMerch, m[2]) << "a refused copy leaves the output";

    CArbitrage butterfly = TwoLegs(0, 1);
    butterfly.m_eArbitrage = EABButterfly;
    view.SetArbitrage(butterfly);
    // Two legs do not complete a butterfly; the third has to be there before the model is given
    // out.
    EXPECT_EQ(view.GetArbitrage(out), 0);
    butterfly.m_MerchC.m_pMerch = m[2];
    view.SetArbitrage(butterfly);
    ASSERT_EQ(view.GetArbitrage(out), 1);
    EXPECT_TRUE(out == butterfly);
    EXPECT_EQ(view.GetMerchXml(), m[0]) << "the page remembers leg A";
}

TEST_F(ArbitrageKLineView, NewModelStartsFromAtMost450Bars)
{
    struct Case {
        int before, after;
    };
    // The cap only lowers the count: 1000 becomes 450 while 200 stays. Each case has its own view,
    // so no count carries over.
    for (const Case& c : {Case{1000, 450}, Case{450, 450}, Case{200, 200}}) {
        CIoViewKLineArbitrage v;
        v.SetNodeCount(c.before);
        v.SetArbitrage(TwoLegs(0, 1));
        EXPECT_EQ(v.GetNodeCount(), c.after) << c.before;
    }
    CIoViewKLineArbitrage v;
    v.SetNodeCount(1);
    // SetNodeCount itself keeps the count within 10 to 5000. The limit of 450 belongs to setting a
    // model.
    EXPECT_EQ(v.GetNodeCount(), 10);
    v.SetNodeCount(9000);
    EXPECT_EQ(v.GetNodeCount(), 5000);
}

TEST_F(ArbitrageKLineView, ModifiedModelReplacesOnlyTheOneShown)
{
    const CArbitrage shown = TwoLegs(0, 1), other = TwoLegs(0, 2), edited = TwoLegs(2, 1);
    view.SetArbitrage(shown);
    // The model being replaced is not the one on show, so the view must keep its own although the
    // message reached it.
    view.OnArbitrageModify(other, edited);
    CArbitrage out;
    ASSERT_EQ(view.GetArbitrage(out), 1);
    EXPECT_TRUE(out == shown);
    view.OnArbitrageModify(shown, edited);
    ASSERT_EQ(view.GetArbitrage(out), 1);
    EXPECT_TRUE(out == edited);
}

// A view that counts its spread rebuilds.
class CountingArbitrageView : public CIoViewKLineArbitrage {
public:
    // Counts and then does the real work. Being an override, it also catches the rebuilds that the
    // view starts by itself from its timer.
    int UpdateArbitrageKLine() override
    {
        ++rebuilds;
        return CIoViewKLineArbitrage::UpdateArbitrageKLine();
    }
    int rebuilds = 0;
};

TEST_F(ArbitrageKLineView, LegBarsMakeTheSpread)
{
    CountingArbitrageView v;
    v.SetCenterManager(&center);
    CArbitrage arb = TwoLegs(0, 2);
    arb.m_eArbPrice = EAPDDifference;
    // Leg B has no bars yet: the chart stays empty.
    m[0]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(1, 10, 12, 13, 9, 11));
    // Leg A now holds days 1 and 2. Leg B will get days 2 and 3, which leaves day 2 as the only
    // common one.
    m[0]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(2, 12, 14, 15, 11, 13));
    v.SetArbitrage(arb);
    // The pointer is kept through the whole test. The view refills this record as the model and
    // display type change.
    T_MerchNodeUserData* pMain = v.GetMainMerchNodeData(false);
    ASSERT_NE(pMain, nullptr);
    EXPECT_EQ(pMain->m_pMerchNode, nullptr) << "the spread's record holds no leg";
    ASSERT_NE(v.GetSubMerchNodeData(m[0], false), nullptr);
    ASSERT_NE(v.GetSubMerchNodeData(m[2], false), nullptr);
    // The merchandise between the two is not part of the model and must not get a record.
    EXPECT_EQ(v.GetSubMerchNodeData(m[1], false), nullptr);
    CSmartAttendMerchArray attends;
    v.GetSmartAttendArray(attends);
    ASSERT_EQ(attends.GetSize(), 2);
    EXPECT_EQ(attends[0].m_pMerch, m[0]);
    EXPECT_EQ(attends[1].m_pMerch, m[2]);
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 0);

    // Leg B's bars arrive: one common day (2) gives one spread bar, A - B.
    m[2]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(2, 5, 6, 7, 4, 5.5f));
    m[2]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(3, 6, 7, 8, 5, 6.5f));
    v.OnVDataMerchKLineUpdate(m[2], EKTBDay);
    const int before = v.rebuilds;
    // The view has no window in this test and so no timer. The rebuild is called by hand.
    ASSERT_EQ(v.UpdateArbitrageKLine(), 1);
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 1);
    const CKLine& k = pMain->m_aKLinesFull[0];
    // Leg A's close of 14 less leg B's 6 gives 8, and the open is 12 - 5 = 7. The average is 13 -
    // 5.5 = 7.5, so high and low come out as 8 and 7.
    EXPECT_FLOAT_EQ(k.m_fPriceClose, 8);
    EXPECT_FLOAT_EQ(k.m_fPriceOpen, 7);
    EXPECT_FLOAT_EQ(k.m_fPriceHigh, std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg}));
    EXPECT_FLOAT_EQ(k.m_fPriceLow, std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg}));
    ASSERT_NE(pMain->m_pKLinesShow, nullptr);
    EXPECT_EQ(pMain->m_pKLinesShow->GetSize(), 1);

    EXPECT_EQ(v.rebuilds, before + 1);

    // Display type 3 shows the first leg on the common days.
    v.SetArbShowType(3);
    ASSERT_EQ(v.UpdateArbitrageKLine(), 1);
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 1);
    // The value is leg A's own close on day 2. Its day 1 is left out, because leg B has no bar for
    // it.
    EXPECT_FLOAT_EQ(pMain->m_aKLinesFull[0].m_fPriceClose, 14);
    // Back to type 0: the spread again.
    v.SetArbShowType(0);
    ASSERT_EQ(v.UpdateArbitrageKLine(), 1);
    EXPECT_FLOAT_EQ(pMain->m_aKLinesFull[0].m_fPriceClose, 8);

    // An incomplete model empties the chart.
    CArbitrage partial;
    partial.m_MerchA.m_pMerch = m[0];
    v.SetArbitrage(partial);
    // The record stays but its bars go, so the spread of the former model does not remain on show.
    EXPECT_EQ(pMain->m_aKLinesFull.GetSize(), 0);
    v.SetCenterManager(nullptr);
}

TEST_F(ArbitrageKLineView, LegsWithinTenMillisecondsShareOneRebuild)
{
    CWnd parent;
    // This test needs a real window, because the delay runs on a window timer.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    CountingArbitrageView v;
    v.SetCenterManager(&center);
    ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent, 1));
    pt::Pump();
    v.SetArbitrage(TwoLegs(0, 2));
    // From here on time moves only through AdvanceClock, so the result does not depend on how fast
    // the machine is.
    pt::FreezeClock(true);
    const int before = v.rebuilds;
    m[0]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(2, 10, 12, 13, 9, 11));
    m[2]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(2, 5, 6, 7, 4, 5.5f));
    v.OnVDataMerchKLineUpdate(m[0], EKTBDay);
    // The second leg arrives at 5 ms, before the wait that the first one started has run out.
    pt::AdvanceClock(5);
    pt::Pump();
    v.OnVDataMerchKLineUpdate(m[2], EKTBDay);
    pt::Pump();
    EXPECT_EQ(v.rebuilds, before) << "the rebuild waits for the 10 ms";
    // Brings the time to 16 ms. That is past the end of the wait whether it is counted from the
    // first delivery (10) or from the second (15).
    pt::AdvanceClock(11);
    pt::Pump();
    EXPECT_EQ(v.rebuilds, before + 1);
    ASSERT_NE(v.GetMainMerchNodeData(false), nullptr);
    EXPECT_EQ(v.GetMainMerchNodeData(false)->m_aKLinesFull.GetSize(), 1);
    // The same delivery again changes nothing: no rebuild follows.
    v.OnVDataMerchKLineUpdate(m[2], EKTBDay);
    // More than enough time for a timer, had the repeated delivery started one.
    pt::AdvanceClock(20);
    pt::Pump();
    EXPECT_EQ(v.rebuilds, before + 1);
    // Gives the real clock back before the windows are destroyed and later tests run.
    pt::FreezeClock(false);
    v.DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    v.SetCenterManager(nullptr);
}

TEST_F(ArbitrageKLineView, RequestsPerLegAndFormulaMerchandise)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    CIoViewKLineArbitrage v;
    v.SetCenterManager(&center);
    ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent, 1));
    pt::Pump();
    CArbitrage arb = TwoLegs(0, 1);
    // Leg B is priced by a formula that names a third merchandise. That one is no leg, but the
    // view needs its bars as well.
    arb.m_MerchB.m_pFormula = new CArbitrageFormula;
    arb.m_MerchB.m_pFormula->SetFormula(L"M3000_HC01 * 2");
    arb.m_MerchB.m_aOtherMerch.Add(m[2]);
    v.SetArbitrage(arb);
    const int space = CIoViewKLineArbitrage::GetArbitrageRightSpace();
    // The same rule as in CalcRequestCount for a scale of 1: with 200 nodes and a space of 3 it is
    // 397 bars, and small charts still ask for 300.
    const int legCount = std::max(300, 2 * v.GetNodeCount() - space);

    center.bars.clear();
    v.RequestViewData();
    // One request per merchandise: the two legs in order, then the one from the formula.
    ASSERT_EQ(center.bars.size(), 3u);
    EXPECT_EQ(center.bars[0].code, m[0]->GetCode());
    EXPECT_EQ(center.bars[0].count, legCount);
    EXPECT_EQ(center.bars[1].count, legCount);
    EXPECT_EQ(center.bars[2].code, m[2]->GetCode());
    EXPECT_EQ(center.bars[2].count, legCount + v.GetNodeCount()) << "formula merchandise: N more";
    // With no bars held, the request counts back from the server's time.
    EXPECT_EQ(center.bars[0].time, center.GetServerTime().GetTime());

    // Leg A holds 50 bars: only the older part is asked, back from its first bar.
    for (int d = 0; d < 50; ++d)
        m[0]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(d - 60, 10, 11, 12, 9, 10.5f));
    v.OnVDataMerchKLineUpdate(m[0], EKTBDay);
    center.bars.clear();
    v.RequestArbitrageData(false);
    ASSERT_EQ(center.bars.size(), 3u);
    // The request overlaps the bars held by one: 397 wanted with 50 held gives 397 - 50 + 1 = 348.
    EXPECT_EQ(center.bars[0].count, legCount - 49);
    EXPECT_EQ(center.bars[0].time, Bar(-60, 0, 0, 0, 0, 0).m_TimeCurrent.GetTime());
    // Leg B has no bars yet and is still asked for in full. What is held is counted for each
    // merchandise on its own.
    EXPECT_EQ(center.bars[1].count, legCount);

    v.DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    v.SetCenterManager(nullptr);
}

TEST_F(ArbitrageKLineView, CycleChangeEmptiesTheLegsUntilTheirBarsCome)
{
    CIoViewKLineArbitrage v;
    v.SetCenterManager(&center);
    m[0]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(2, 10, 12, 13, 9, 11));
    m[1]->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Add(Bar(2, 5, 6, 7, 4, 5.5f));
    v.SetArbitrage(TwoLegs(0, 1));
    T_MerchNodeUserData* pMain = v.GetMainMerchNodeData(false);
    T_MerchNodeUserData* pLeg = v.GetSubMerchNodeData(m[0], false);
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(pLeg, nullptr);
    // Shows that the day bar was taken in, so the empty list after the change of cycle means that
    // it was dropped.
    ASSERT_EQ(pLeg->m_aKLinesFull.GetSize(), 1);

    // The call names the main record, yet both legs have to follow it. Spread and legs are always
    // meant to stand on the same cycle and base bars, as the checks below compare.
    v.SetMainCycle(pMain, ENTIMinute60);
    EXPECT_EQ(pMain->m_eTimeIntervalFull, ENTIMinute60);
    EXPECT_EQ(pMain->m_eKLineTypeBaseUse, EKTBHour);
    EXPECT_EQ(pLeg->m_eTimeIntervalFull, ENTIMinute60);
    EXPECT_EQ(pLeg->m_eKLineTypeBaseUse, EKTBHour);
    EXPECT_EQ(pLeg->m_aKLinesFull.GetSize(), 0) << "the day bars do not stand for hours";
    EXPECT_EQ(pLeg->m_aKLinesCompare.GetSize(), 0);

    v.SetMainCycle(pMain, 14);
    EXPECT_EQ(pMain->m_eTimeIntervalFull, ENTIMinute) << "an unknown cycle leaves cycle 0";

    // The rows share one record, so each shows what the rows before it left. Cycle 6 writes the
    // minutes and cycle 7 the days; 721 and 0 are refused, which leaves the 30 from the first row.
    // Cycle 5 takes no user value and changes neither.
    const struct {
        int cycle;
        unsigned value;
        int minutes, days;
    } cases[] = {{6, 30, 30, 12},  {6, 721, 30, 12}, {6, 0, 30, 12},
                 {7, 364, 30, 364}, {7, 365, 30, 365}, {7, 366, 30, 365}, {7, 0, 30, 365}, {5, 9, 30, 365}};  // days: 1 to 365
    // Start values that differ from every expected new one in the first column pair, so that a
    // write is visible.
    pMain->m_iTimeUserMultipleMinutes = 5;
    pMain->m_iTimeUserMultipleDays = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cycle << " " << c.value);
        v.SetUserCycleValue(c.cycle, c.value);
        EXPECT_EQ(pMain->m_iTimeUserMultipleMinutes, c.minutes);
        EXPECT_EQ(pMain->m_iTimeUserMultipleDays, c.days);
    }
    v.SetCenterManager(nullptr);
}

TEST(ArbitrageKLineRequests, BarsAskedPerMerchandise)
{
    struct Case {
        int nodes, space, scale;
        bool formulaMerch;
        int held, count;
    };
    // The minimum of 300 is applied before the scale: 100 nodes at scale 5 ask for 300 x 5 = 1500.
    // At scale 48, 397 x 48 = 19056 is cut to 10 000. Bars held are taken off with one bar of
    // overlap, 397 - 100 + 1 = 298, and 500 held gives 0 and not a negative count.
    const Case cases[] = {
        {200, 3, 1, false, 0, 397},     // (2N - s) bars
        {100, 3, 1, false, 0, 300},     // at least 300
        {100, 3, 5, false, 0, 1500},    // 300 shown bars of five base bars each
        {200, 3, 1, true, 0, 597},      // N more for a merchandise a formula names
        {5000, 3, 1, false, 0, 9997},
        {5000, 3, 1, true, 0, 10000},   // never more than 10 000
        {200, 3, 48, false, 0, 10000},
        {200, 3, 1, false, 100, 298},   // bars held: only the older part
        {200, 3, 1, false, 397, 1},
        {200, 3, 1, false, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nodes << "/" << c.space << "/" << c.scale << "/" << c.formulaMerch
                                          << "/" << c.held);
        EXPECT_EQ(CIoViewKLineArbitrage::CalcRequestCount(c.nodes, c.space, c.scale, c.formulaMerch, c.held), c.count);
    }
}

TEST_F(ArbitrageKLineView, DeliveredBarsCompareRecordForRecord)
{
    CKLineArray a, b;
    // Two empty lists are equal, yet the answer is 1, so a first delivery is not mistaken for a
    // repeated one.
    EXPECT_EQ(CIoViewKLineArbitrage::CompareKLineList(a, b), 1) << "nothing held counts as a change";
    a.Add(Bar(1, 10, 11, 12, 9, 10.5f));
    a.Add(Bar(2, 11, 12, 13, 10, 11.5f));
    b.Copy(a);
    EXPECT_EQ(CIoViewKLineArbitrage::CompareKLineList(a, b), 0);
    // A difference in a single field is enough, here the volume, which does not enter the spread's
    // prices.
    b[1].m_fVolume = 1;
    EXPECT_EQ(CIoViewKLineArbitrage::CompareKLineList(a, b), 1);
    b.Copy(a);
    b.RemoveAt(1);
    EXPECT_EQ(CIoViewKLineArbitrage::CompareKLineList(a, b), 1);
}

TEST_F(ArbitrageKLineView, DayBarAverageBand)
{
    struct Case {
        float open, close, high, low, avg;
        bool kept;
        float avgAfter;
    };
    // The band runs from 0.8 x low to 1.2 x high with its ends included: a high of 10 lets 12.0
    // pass and drops 12.1. An average of 0 means none was given and becomes (10 + 12 + 14 + 8) / 4
    // = 11.
    const Case cases[] = {
        {10, 12, 13, 9, 11.5f, true, 11.5f},
        {10, 12, 14, 8, 0, true, 11},      // no settlement: the mean of the four prices
        {10, 12, 10, 9, 12.1f, false, 0},  // above 1.2 x high
        {10, 12, 10, 9, 12.0f, true, 12},  // on the band's edge
        {10, 12, 13, 10, 7.9f, false, 0},  // below 0.8 x low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avg);
        CKLineArray base, day;
        base.Add(Bar(1, c.open, c.close, c.high, c.low, c.avg));
        // Dropping a bar is not a failure. The call returns true even when no bar is left.
        ASSERT_TRUE(CIoViewKLineArbitrage::MergeLegBars(m[0], ENTIDay, 0, 0, base, day));
        ASSERT_EQ(day.GetSize(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_FLOAT_EQ(day[0].m_fPriceAvg, c.avgAfter);
        }
    }
    // Other cycles always take the mean, whatever the bar carried.
    CKLineArray base, week;
    // An average of 30 lies well above the band's limit of 1.2 x 14 = 16.8, so a day bar with it
    // would be dropped. The week keeps the bar and replaces the value.
    base.Add(Bar(1, 10, 12, 14, 8, 30));
    ASSERT_TRUE(CIoViewKLineArbitrage::MergeLegBars(m[0], ENTIWeek, 0, 0, base, week));
    ASSERT_EQ(week.GetSize(), 1);
    EXPECT_FLOAT_EQ(week[0].m_fPriceAvg, 11);
    EXPECT_FALSE(CIoViewKLineArbitrage::MergeLegBars(m[0], 14, 0, 0, base, week));
    // The list still held the week's bar. A refused cycle empties it, so no old bars can be taken
    // for the result.
    EXPECT_EQ(week.GetSize(), 0);
}

TEST(ArbitrageKLineSpread, HighAndLowFromOpenCloseAverage)
{
    CKLineArray a;
    CKLine k;
    k.m_fPriceOpen = 3;
    k.m_fPriceClose = -2;
    k.m_fPriceAvg = 1;
    k.m_fPriceHigh = 100;
    k.m_fPriceLow = -100;
    a.Add(k);
    // The high and low set above are ignored and overwritten: the greatest of 3, -2 and 1 is 3 and
    // the least is -2. The spread's own extremes cannot be had from the extremes of the legs,
    // which need not fall at the same moment.
    CIoViewKLineArbitrage::SetSpreadHighLow(a);
    EXPECT_FLOAT_EQ(a[0].m_fPriceHigh, 3);
    EXPECT_FLOAT_EQ(a[0].m_fPriceLow, -2);
}

TEST(ArbitrageKLineShowType, TypesAndTheirCurve)
{
    struct Case {
        int type;
        uint32_t flags;
        int style;
        const wchar_t* name;
    };
    // From a flag word with bits 16..20 all set and the low bits of the main curve.
    const uint32_t in = 0x001F0033;
    // Bits 16 to 20 are cleared first and the type's own bit is then set, while the low bits 0x33
    // pass through. Type 1 sets a bit inside the cleared group. The unknown type 9 is drawn like
    // type 0 and differs only in its name.
    const Case cases[] = {
        {0, 0x00008033, 0, L"收盘价价差"}, {1, 0x00040033, 0, L"均价价差"}, {2, 0x00004033, 8, L"套利K线"},
        {3, 0x00008033, 0, L"两腿叠加"},   {9, 0x00008033, 0, L"未知价差"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CIoViewKLineArbitrage::ArbShowTypeCurveFlags(in, c.type), c.flags);
        EXPECT_EQ(CIoViewKLineArbitrage::ArbShowTypeDrawStyle(c.type), c.style);
        EXPECT_EQ(CIoViewKLineArbitrage::GetArbShowTypeName(c.type), CString(c.name));
    }
    CIoViewKLineArbitrage v;
    // Starts with 1 and ends with 0, so each step is a real change and the return to the default
    // is covered too.
    for (int t : {1, 2, 3, 0}) {
        v.SetArbShowType(t);
        EXPECT_EQ(v.GetArbShowType(), t);
    }
    v.SetArbShowType(2);
    v.SetArbShowType(4);
    v.SetArbShowType(-1);
    EXPECT_EQ(v.GetArbShowType(), 2) << "values outside 0..3 leave the type";
}

TEST_F(ArbitrageKLineView, SettingsRoundTrip)
{
    // Defaults write neither attribute; a picked sub region outside the list is not written.
    view.SetPickedSubRegion(3);
    EXPECT_EQ(view.ToXmlInChild(), CString());
    view.SetArbShowType(3);
    // The attribute carries a space at both ends, so it can be put between others in an element
    // without further care.
    EXPECT_EQ(view.ToXmlInChild(), CString(L" ArbShowType=\"3\" "));

    view.SetArbitrage(TwoLegs(0, 1));
    // The attributes are written by hand and differ from the view's own values, while the model
    // comes from the view. Type 1 in the result must therefore have been read from the text.
    const CString StrXml = L"<IoView PickSubRegion=\"2\" ArbShowType=\"1\">" + view.ToXmlEleInChild() + L"</IoView>";
    TiXmlDocument doc;
    // The parser takes bytes, so the wide text with its Chinese names is turned into UTF-8 first.
    doc.Parse(CW2A(StrXml, CP_UTF8));
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();

    CIoViewKLineArbitrage back;
    // The text holds codes, not pointers. Reading needs a center to find the merchandise again,
    // which is why the reader gets one before the call.
    back.SetCenterManager(&center);
    EXPECT_EQ(back.FromXmlInChild(doc.RootElement()), 1);
    // The picked index is taken as it was read, although this view has no sub charts yet.
    EXPECT_EQ(back.GetPickedSubRegion(), 2);
    EXPECT_EQ(back.GetArbShowType(), 1);
    ASSERT_EQ(CArbitrageManage::Instance()->GetArbitrageDataRef().size(), 1u) << "the read model is stored";
    EXPECT_TRUE(CArbitrageManage::Instance()->GetArbitrageDataRef().front() == TwoLegs(0, 1));
    EXPECT_EQ(CArbitrageManage::Instance()->GetArbitrageDataRef().front().m_MerchB.m_pMerch, m[1])
        << "the code holding quote, ampersand and bracket comes back";

    TiXmlDocument bad;
    bad.Parse("<IoView ArbShowType=\"7\" />");
    back.FromXmlInChild(bad.RootElement());
    // The view held type 1 from the reading before. A type outside the range gives 0, not the
    // former value.
    EXPECT_EQ(back.GetArbShowType(), 0);
    back.SetCenterManager(nullptr);
}

TEST(ArbitrageKLineKeys, F8StepsThroughTheCycles)
{
    // 60 minutes -> 180, day -> user minutes, year -> user days, and the rest of the ring.
    const int next[14] = {2, 6, 3, 4, 5, 12, 0, 0, 9, 10, 11, 7, 13, 1};
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(CIoViewKLineArbitrage::NextCycle(c), next[c]) << c;
    // -1 reports a cycle outside 0 to 13 instead of reading past the table.
    EXPECT_EQ(CIoViewKLineArbitrage::NextCycle(14), -1);
    EXPECT_EQ(CIoViewKLineArbitrage::NextCycle(-1), -1);
}

TEST(ArbitrageKLineKeys, CycleCommandsSetTheFramePeriod)
{
    // -1 means that the command has no fixed number of minutes to hand on. A month counts as 30
    // days, 30 x 1440 = 43200, and a year as 365 days, 525600.
    const struct {
        UINT id;
        int minutes;
    } cases[] = {{32790, 1},     {32791, 1440}, {32792, 5},   {32793, 15},  {32794, 30},  {32795, 60},
                 {32796, -1},    {32797, -1},   {32798, 10080}, {32799, 43200}, {32800, -1}, {32801, 525600},
                 {32802, 180},   {32803, 240}};
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewKLineArbitrage::CycleCommandPeriodMinutes(c.id), c.minutes) << c.id;
}

TEST(ArbitrageKLineKeys, ZoomCounts)
{
    // Zooming in halves and rounds to the nearest, with 10 as the floor: 15 would give 8 and stays
    // at 10. Zooming out doubles but adds no more than 500, so 700 becomes 1200 and not 1400, and
    // it ends at 5000.
    const struct {
        bool in;
        int from, to;
    } cases[] = {
        {true, 15, 10},  {true, 200, 100}, {true, 21, 11},  {true, 10, 10},    // at least 10 bars
        {false, 200, 400}, {false, 700, 1200}, {false, 4800, 5000}, {false, 5000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.in ? "in " : "out ") << c.from);
        EXPECT_EQ(c.in ? CIoViewKLineArbitrage::ZoomInNodeCount(c.from) : CIoViewKLineArbitrage::ZoomOutNodeCount(c.from),
                  c.to);
    }
    // Both ends belong to the span, so 20 to 29 is 29 - 20 + 1 = 10 bars, one too few for a zoom.
    EXPECT_FALSE(CIoViewKLineArbitrage::IsRectZoomSpan(20, 29)) << "10 bars";
    EXPECT_TRUE(CIoViewKLineArbitrage::IsRectZoomSpan(20, 30)) << "11 bars";
}

}  // namespace
