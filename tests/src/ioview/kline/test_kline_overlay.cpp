// Overlays of the K-line view: at most three further merchandise, each once, in the colours
// of the pool, with the axis question, their bar requests and the overlay buttons.
#include "kline_tips_test_view.h"
#include "../../picture_checks.h"

#include "ctrlpack/XTipWnd.h"

#include <gtest/gtest.h>

using klinetest::KLineViewTest;

namespace {

// The fixture shows the main merchandise and keeps four more at hand; the tests add and remove
// them with AddCmpMerch and RemoveCmpMerch. The main one stays at index 0 of m_MerchParamArray,
// overlays follow in the order they were added, and the slots of m_aOverlay are checked at the
// same indexes. The second argument of AddCmpMerch allows messages and the axis question, the
// third sends a bar request. Tests that need overlay bars put them in with FillBars after adding,
// and the ones about the plain axis run OnBeforeReDraw before they read the scale or the range.
class KLineOverlay : public KLineViewTest {
protected:
    void SetUp() override
    {
        KLineViewTest::SetUp();
        a = center.Add(1, 1000, L"000001", L"平安银行");
        b = center.Add(1, 1000, L"000002", L"万科Ａ");
        c = center.Add(0, 0, L"600036", L"招商银行");
        // The fourth one is there to be refused: three overlays are the limit.
        d = center.Add(0, 0, L"600519", L"贵州茅台");
        view.ShowBars(pMerch, RoundBars(20));
    }
    // Searches by merchandise rather than by index, because removing an overlay moves the later
    // ones down. CLR_INVALID stands both for a merchandise that is not shown and for one without a
    // curve, so either fails a comparison with a pool colour.
    COLORREF CurveColor(CMerch* pOverlay) const
    {
        for (INT_PTR i = 0; i < view.m_MerchParamArray.GetSize(); ++i)
            if (view.m_MerchParamArray[i]->m_pMerchNode == pOverlay) {
                CNodeSequence* pNodes = view.m_MerchParamArray[i]->m_pKLinesShow;
                return pNodes->GetAttatchedCurveNum() ? pNodes->GetAttatchedCurve(0)->GetDrawer()->GetSingleColor()
                                                      : CLR_INVALID;
            }
        return CLR_INVALID;
    }
    CMerch *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(KLineOverlay, ThreeAtMostInThePoolsColoursAndAFreedColourIsTakenAgain)
{
    EXPECT_EQ(view.AddCmpMerch(a, 1, 0), 1);
    EXPECT_EQ(view.AddCmpMerch(b, 1, 0), 1);
    // The count includes the main merchandise: two overlays make three entries, and the full set
    // makes four.
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 3);
    EXPECT_TRUE(view.m_KLineBParam.m_aOverlay[2].m_bSet) << "the slot of the third node data";
    EXPECT_TRUE(view.m_KLineBParam.m_aOverlay[0].m_bSet) << "the main slot once there is an overlay";
    EXPECT_EQ(view.AddCmpMerch(c, 1, 0), 1);
    EXPECT_EQ(CurveColor(a), COLORREF(0x7F7F7F));
    EXPECT_EQ(CurveColor(b), COLORREF(0x004080));
    EXPECT_EQ(CurveColor(c), COLORREF(0x549600));
    EXPECT_EQ(view.m_KLineBParam.m_aOverlay[3].m_pCurve, view.m_MerchParamArray[3]->m_pKLinesShow->GetAttatchedCurve(0));

    // A refusal returns 0 and leaves the array as it was. The message is checked for presence
    // first, since back() on an empty list is undefined.
    EXPECT_EQ(view.AddCmpMerch(d, 1, 0), 0);
    ASSERT_FALSE(view.aToasts.empty());
    EXPECT_EQ(view.aToasts.back(), L"已经超过允许的最大叠加商品数!");
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 4);

    view.RemoveCmpMerch(a);
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 3);
    // The colour is chosen by what is free, not by a running count: b and c keep theirs, and d
    // takes the grey that a gave back.
    EXPECT_EQ(view.AddCmpMerch(d, 0, 0), 1);
    EXPECT_EQ(CurveColor(d), COLORREF(0x7F7F7F)) << "grey is free again";
}

TEST_F(KLineOverlay, TheMainOrAShownMerchandiseIsRefused)
{
    EXPECT_EQ(view.AddCmpMerch(pMerch, 1, 0), 0);
    ASSERT_EQ(view.aToasts.size(), 1u);
    EXPECT_EQ(view.aToasts[0], L"叠加品种已经存在");
    EXPECT_EQ(view.iAxisQuestions, 0) << "refused before the axis question";
    EXPECT_EQ(view.AddCmpMerch(a, 0, 0), 1);
    // The duplicate is refused here as well; only the message depends on the second argument.
    EXPECT_EQ(view.AddCmpMerch(a, 0, 0), 0);
    EXPECT_EQ(view.aToasts.size(), 1u) << "quiet when not interactive";
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 2);
}

TEST_F(KLineOverlay, TheAxisQuestionAndTheAxisBackToNormalWithTheLastOverlay)
{
    // The answer concerns the axis alone. After No the axis is still plain, so the next
    // interactive overlay asks again; after Yes it is logarithmic and the third one asks nothing.
    view.iAxisAnswer = IDNO;
    EXPECT_EQ(view.AddCmpMerch(a, 1, 0), 1);
    EXPECT_EQ(view.iAxisQuestions, 1);
    EXPECT_EQ(view.GetAxisYType(), 0) << "No keeps the axis, the overlay is added";
    view.iAxisAnswer = IDYES;
    EXPECT_EQ(view.AddCmpMerch(b, 1, 0), 1);
    EXPECT_EQ(view.GetAxisYType(), 2);
    EXPECT_EQ(view.AddCmpMerch(c, 1, 0), 1);
    EXPECT_EQ(view.iAxisQuestions, 2) << "no question on a logarithmic axis";
    view.RemoveCmpMerch(a);
    view.RemoveCmpMerch(b);
    // One overlay is left at this point, so the axis stays logarithmic; only the removal of the
    // last one sets it back to 0.
    EXPECT_EQ(view.GetAxisYType(), 2);
    view.RemoveCmpMerch(c);
    EXPECT_EQ(view.GetAxisYType(), 0);
    EXPECT_EQ(view.m_pRegionMain->GetCurveNum(), 1) << "the overlays' curves went with them";
}

TEST_F(KLineOverlay, RemovingAllLeavesTheMainAndItsAttendEntry)
{
    // The main entry is put in by hand, so the expected three are this one and one for each
    // overlay.
    view.m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine));
    view.AddCmpMerch(a, 0, 0);
    view.AddCmpMerch(b, 0, 0);
    EXPECT_EQ(view.m_aSmartAttendMerchs.GetSize(), 3);
    // A type other than 0 is needed here, or the return to the plain axis at the end would prove
    // nothing.
    view.SetAxisYType(1);
    view.RemoveAllCmpMerch();
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1);
    ASSERT_EQ(view.m_aSmartAttendMerchs.GetSize(), 1);
    EXPECT_EQ(view.m_aSmartAttendMerchs[0].m_pMerch, pMerch);
    EXPECT_EQ(view.GetAxisYType(), 0);
    EXPECT_FALSE(view.m_KLineBParam.m_aOverlay[1].m_bSet);
}

// One view setting and the request expected from it. The count is in bars of the requested kind,
// not of the shown cycle: where 300 shown bars are wanted, weeks need 300 * 5 = 1500 day bars, and
// 15-minute bars need 300 * 3 = 900 bars of 5 minutes. With 200 day bars shown 300 are still asked
// for, with 500 shown it is 497.
struct RequestCase {
    int iShowNodeNum;
    float fSpace;
    E_NodeTimeInterval eCycle;
    E_KLineTypeBase eKind;
    int iCount;
};

class KLineOverlayRequest : public KLineOverlay, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(KLineOverlayRequest, BarsAskedByShownSlots)
{
    const RequestCase& rc = GetParam();
    // The bar spacing is shared by the whole process. It is put back right after the call, before
    // the first assertion that can leave the test, so a failure does not carry it into other
    // tests.
    const float fOld = CKLineBParamMgr::Instance().GetKLineSpace();
    CKLineBParamMgr::Instance().SetKLineSpace(rc.fSpace);
    // The cycle is set on the main node data before the overlay is added, because the overlay's
    // request follows the main cycle.
    view.m_MerchParamArray[0]->m_eTimeIntervalFull = rc.eCycle;
    view.m_iShowNodeNum = rc.iShowNodeNum;
    // Requests recorded earlier are dropped, so that the single one below is the overlay's.
    center.aKLineReqs.clear();
    EXPECT_EQ(view.AddCmpMerch(a, 0, 1), 1);
    CKLineBParamMgr::Instance().SetKLineSpace(fOld);
    ASSERT_EQ(center.aKLineReqs.size(), 1u);
    const CMmiReqMerchKLine& Req = center.aKLineReqs[0];
    EXPECT_EQ(Req.m_iMarketId, 1000);
    EXPECT_EQ(std::wstring(Req.m_StrMerchCode.GetString()), L"000001");
    EXPECT_EQ(Req.m_eKLineTypeBase, rc.eKind);
    EXPECT_EQ(Req.m_eReqTimeType, ERTYFrontCount);
    EXPECT_EQ(Req.m_TimeSpecify, center.GetServerTime());
    EXPECT_EQ(Req.m_iFrontCount, rc.iCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, KLineOverlayRequest,
                         ::testing::Values(RequestCase{200, 3, ENTIDay, EKTBDay, 300},
                                           RequestCase{500, 3, ENTIDay, EKTBDay, 497},
                                           RequestCase{200, 3, ENTIWeek, EKTBDay, 1500},
                                           RequestCase{150, 3, ENTIMinute15, EKTB5Min, 900}));

TEST_F(KLineOverlay, TheOverlayCurveShowsTheOverlaidBarsOnItsOwnBase)
{
    ASSERT_EQ(view.AddCmpMerch(a, 0, 0), 1);
    T_MerchNodeUserData* pData = view.m_MerchParamArray[1];
    std::vector<CKLine> aBars = RoundBars(20);
    // Doubling all four prices makes the two bases different, 10 and 20, so a curve measured from
    // the wrong one would show.
    for (CKLine& k : aBars) {
        k.m_fPriceOpen *= 2;
        k.m_fPriceClose *= 2;
        k.m_fPriceHigh *= 2;
        k.m_fPriceLow *= 2;
    }
    // The curve exists since the overlay was added, still without bars; filling the node data must
    // be enough for it to show them.
    klinetest::CKLineTestView::FillBars(pData, aBars);
    CChartCurve* pCurve = pData->m_pKLinesShow->GetAttatchedCurve(0);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetFlag(), uint32_t(CIoViewKLine::kOverlayCurveFlags));
    ASSERT_EQ(pCurve->GetNodes()->GetSize(), 20);
    for (int i = 0; i < 20; ++i) {
        CNodeData n;
        ASSERT_TRUE(pCurve->GetNodes()->GetAt(i, n));
        EXPECT_FLOAT_EQ(n.m_fOpen, aBars[size_t(i)].m_fPriceOpen);
        EXPECT_FLOAT_EQ(n.m_fClose, aBars[size_t(i)].m_fPriceClose);
        EXPECT_FLOAT_EQ(n.m_fHigh, aBars[size_t(i)].m_fPriceHigh);
        EXPECT_FLOAT_EQ(n.m_fLow, aBars[size_t(i)].m_fPriceLow);
    }
    view.SetAxisYType(1);
    float fMain = 0, fOwn = 0;
    // Each curve is asked for its own base. A shared base would put the overlay at about 100
    // percent from its first bar on.
    EXPECT_TRUE(view.GetPriceBaseValue(view.m_pCandles, fMain));
    EXPECT_TRUE(view.GetPriceBaseValue(pCurve, fOwn));
    EXPECT_FLOAT_EQ(fMain, 10.f);
    EXPECT_FLOAT_EQ(fOwn, 20.f) << "the overlay's own first open";
    EXPECT_TRUE(view.ApplyAxisYType(true));
    float fAxis = 0;
    ASSERT_TRUE(pCurve->GetAxisYCalcObject().PriceYToAxisYByBase(22.f, 20.f, fAxis));
    EXPECT_EQ(pCurve->GetAxisYType(), 1);
}

// On the plain price axis an index of thousands overlaid on a stock of ten keeps the stock's
// range: the overlay starts at the stock's first close and moves by its own proportion.
TEST_F(KLineOverlay, OnThePlainAxisTheOverlayFollowsTheMainBaseAndKeepsItsRange)
{
    std::vector<CKLine> aMain = charttest::MakeBars(60), aIndex = charttest::MakeBars(60);
    for (size_t i = 0; i < aIndex.size(); ++i) {
        CKLine& k = aIndex[i];
        // The factor runs from 300 at i = 0 to 300 * 1.048 = 314.4 at i = 12 and starts over at
        // 13. A constant factor would scale down to exactly the stock's own bars, and the two
        // could not be told apart.
        const float f = 300.f * (1.0f + 0.004f * float(i % 13));  // about 3000, another shape
        k.m_fPriceOpen *= f, k.m_fPriceClose *= f, k.m_fPriceHigh *= f, k.m_fPriceLow *= f;
        k.m_TimeCurrent = aMain[i].m_TimeCurrent;
    }
    T_MerchNodeUserData* pMain = view.ShowBars(pMerch, aMain);
    float fMainLo = 0, fMainHi = 0;
    ASSERT_TRUE(view.m_pCandles->CalcY(fMainLo, fMainHi));
    // The range of the stock alone has to be taken before the overlay is added, because the later
    // OnBeforeReDraw replaces it.
    view.OnBeforeReDraw(0);
    const float fAloneLo = view.m_pRegionMain->m_fMinPrice, fAloneHi = view.m_pRegionMain->m_fMaxPrice;

    ASSERT_EQ(view.AddCmpMerch(a, 0, 0), 1);
    klinetest::CKLineTestView::FillBars(view.m_MerchParamArray[1], aIndex);
    CChartCurve* pOverlay = view.m_MerchParamArray[1]->m_pKLinesShow->GetAttatchedCurve(0);
    ASSERT_NE(pOverlay, nullptr);
    ASSERT_EQ(view.GetAxisYType(), 0);
    view.OnBeforeReDraw(0);
    // The range stays the stock's order of magnitude: not stretched to the index's thousands.
    EXPECT_LT(view.m_pRegionMain->m_fMaxPrice, fMainHi * 2) << "the stock is not squashed";
    // The overlay may widen the range a little but must not narrow it: every bar of the stock
    // stays visible.
    EXPECT_LE(view.m_pRegionMain->m_fMinPrice, fAloneLo);
    EXPECT_GE(view.m_pRegionMain->m_fMaxPrice, fAloneHi);
    // Scaled by the main first close over the overlay's first close, both read as prices.
    CNodeData m0, o0;
    ASSERT_TRUE(pMain->m_pKLinesShow->GetAt(0, m0));
    ASSERT_TRUE(pOverlay->GetNodes()->GetAt(0, o0));
    // At i = 0 the factor is 300, so with equal source bars the scale is 1 / 300, about 0.0033,
    // and a price of 3000 is placed at 10.
    EXPECT_FLOAT_EQ(pOverlay->GetPlainAxisScale(), m0.m_fClose / o0.m_fClose);
    float lo = 0, hi = 0;
    // CalcY gives the overlay's limits already scaled, which is why they can be compared with the
    // range of the stock's axis.
    ASSERT_TRUE(pOverlay->CalcY(lo, hi));
    EXPECT_GE(lo, view.m_pRegionMain->m_fMinPrice);
    EXPECT_LE(hi, view.m_pRegionMain->m_fMaxPrice);

    view.RefreshRegion();
    platform::test::Pump();
    view.Draw();
    platform::test::Pump();
    // Drawn: the overlay's first close sits on the row of the stock's first close.
    int yMain = 0, yOverlay = 0;
    ASSERT_TRUE(view.m_pCandles->PriceYToRegionY(m0.m_fClose, yMain));
    // Each curve takes a price in its own terms, here two closes far apart. The tolerance of one
    // pixel covers the rounding to a row.
    ASSERT_TRUE(pOverlay->PriceYToRegionY(o0.m_fClose, yOverlay));
    EXPECT_NEAR(yOverlay, yMain, 1);
    // A percentage axis measures each from its own base: no plain scale is left behind.
    view.SetAxisYType(1);
    view.OnBeforeReDraw(0);
    EXPECT_FLOAT_EQ(pOverlay->GetPlainAxisScale(), 1.0f);
    // Back to the plain axis for the picture; OnBeforeReDraw has to run again, as the percentage
    // axis left the scale at 1.
    view.SetAxisYType(0);
    view.OnBeforeReDraw(0);
    view.RefreshRegion();
    view.Draw();
    platform::test::Pump();
    EXPECT_TRUE(platform::test::RenderToPng(parent.m_hWnd, platform::test::OutputPath("kline_overlay_plain_axis.png")));
    EXPECT_TRUE(picture::ShowsColours(view.m_hWnd, view.m_pRegionMain->GetRectCurves(),
                                      {view.GetIoViewColor(ESCKLineRise), view.GetIoViewColor(ESCKLineFall)}));
}

TEST_F(KLineOverlay, AnOverlayButtonAddsAndRemovesItsMerchandise)
{
    // One button for a merchandise that can be added, one for the main one, and one for a code the
    // center does not have. The ids follow each other in this order, so the later calls use iBtn +
    // 1 and iBtn + 2.
    view.SetOverlayButtons({{1000, L"000001"}, {0, L"600000"}, {0, L"999999"}});
    ASSERT_EQ(view.m_mapOverlayBtns.size(), 3u);
    const int iBtn = view.m_mapOverlayBtns.begin()->first;
    center.aKLineReqs.clear();
    view.HandleChartRegionOverlayMerchBnt(iBtn);
    ASSERT_EQ(view.m_MerchParamArray.GetSize(), 2);
    EXPECT_EQ(view.m_MerchParamArray[1]->m_pMerchNode, a);
    EXPECT_EQ(center.aKLineReqs.size(), 1u) << "added with its request";
    // The second click takes the way of a real one, through the region's button handler, and must
    // reach the same switch between adding and removing.
    view.OnRegionIndexBtn(view.m_pRegionMain, iBtn, 1);
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1) << "a second click (through the region) removes it";
    view.HandleChartRegionOverlayMerchBnt(iBtn + 1);
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1) << "the main merchandise's button changes nothing";
    view.HandleChartRegionOverlayMerchBnt(iBtn + 2);
    view.HandleChartRegionOverlayMerchBnt(99);
    EXPECT_EQ(view.m_MerchParamArray.GetSize(), 1) << "unknown merchandise and ids do nothing";
}

// The picture: daily candles of the main merchandise with an overlay on a percentage axis,
// and the tip of a picked bar.
TEST_F(KLineOverlay, PictureOfAnOverlayAndATip)
{
    std::vector<CKLine> aMain = charttest::MakeBars(60), aOver = charttest::MakeBars(60);
    for (size_t i = 0; i < aOver.size(); ++i) {
        CKLine& k = aOver[i];
        // The factor goes from 1.6 at i = 0 to 1.76 at i = 16 and then starts over. On a
        // percentage axis a constant factor would cancel out and draw both series on top of each
        // other.
        const float f = 1.6f + 0.01f * float(i % 17);  // another shape, about twice the price
        k.m_fPriceOpen *= f, k.m_fPriceClose *= f, k.m_fPriceHigh *= f, k.m_fPriceLow *= f;
        k.m_TimeCurrent = aMain[i].m_TimeCurrent;
    }
    T_MerchNodeUserData* pMain = view.ShowBars(pMerch, aMain);
    ASSERT_EQ(view.AddCmpMerch(a, 0, 0), 1);
    klinetest::CKLineTestView::FillBars(view.m_MerchParamArray[1], aOver);
    view.SetAxisYType(1);
    // Applied after the overlay has its bars, since each curve's percentages start from a price of
    // its own series.
    ASSERT_TRUE(view.ApplyAxisYType(true));
    view.RefreshRegion();
    platform::test::Pump();
    view.Draw();
    platform::test::Pump();
    EXPECT_TRUE(platform::test::RenderToPng(parent.m_hWnd, platform::test::OutputPath("kline_overlay.png")));
    EXPECT_TRUE(picture::ShowsColours(view.m_hWnd, view.m_pRegionMain->GetRectCurves(), {view.GetIoViewColor(ESCKLineRise), view.GetIoViewColor(ESCKLineFall)}));

    CNodeData Node;
    ASSERT_TRUE(pMain->m_pKLinesShow->GetAt(40, Node));
    view.ShowRealPickNodeTip(view.m_pRegionMain, view.FormatNodeTip(view.m_pCandles, pMain->m_pKLinesShow, Node),
                             L"日线");
    platform::test::Pump();
    CXTipWnd* pTip = view.m_pRegionMain->GetTipWnd();
    ASSERT_NE(pTip, nullptr);
    EXPECT_NE(std::wstring(pTip->GetShowText().GetString()).find(L"开: "), std::wstring::npos);
    EXPECT_TRUE(platform::test::RenderToPng(pTip->m_hWnd, platform::test::OutputPath("kline_overlay_tip.png")));
    {
        // The tip's lines of text fill most of its height.
        const platform::test::Capture cap = platform::test::CaptureWindow(pTip->m_hWnd);
        // The margin of two pixels keeps the frame out of the measurement, and the most frequent
        // colour is taken as the background. Text that fills only a small part of the tip gives a
        // low rectangle and fails the check of half the height.
        const CRect rcText = picture::InkBounds(cap, CRect(2, 2, cap.width - 2, cap.height - 2), picture::MostFrequent(cap));
        EXPECT_GT(rcText.Height(), cap.height / 2);
    }
}

}  // namespace
