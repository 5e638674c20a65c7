// The indicator-trend view: its element, its request for the fixed period around an alarm,
// the alarm sign on the alarm's bar, its keys, and its picture.
#include "ioview/kline/IoViewIndexAlarmKline.h"
#include "../../picture_checks.h"

#include "../chart/chart_test_view.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/ChartConsts.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// What the view asked the center manager for.
struct T_Req {
    // iType always holds the request's comm type. The other fields keep these defaults when the
    // request's kind doesn't carry them, so a -1 or an empty code in a test means "not part of
    // this request".
    int iType = 0;
    int iKLineType = -1;
    int iMarketId = -1;
    std::wstring StrCode;
    int64_t iStart = 0, iEnd = 0;
    int iFileType = -1;
};

// Records requests in the order they arrive and answers none of them. A test therefore puts bars
// into the merchandise's store itself and calls the view's OnVData... handler that a reply would
// have reached.
class CRecordingCenter : public charttest::CMerchCenter {
public:
    int RequestData(const CMmiCommBase& Req, int, int) override
    {
        T_Req r;
        r.iType = int(Req.GetCommType());
        // The period request is tried before the general merchandise base, so its line type and
        // both time bounds are recorded even if it would match the base as well.
        if (auto* p = MmiCast<CMmiReqSpecificPeriodMerchKLine>(&Req)) {
            r.iKLineType = int(p->m_eKLineTypeBase);
            r.iMarketId = p->m_iMarketId;
            r.StrCode = p->m_StrMerchCode.GetString();
            r.iStart = p->m_TimeStart.GetTime();
            r.iEnd = p->m_TimeEnd.GetTime();
        } else if (auto* f = MmiCast<CMmiReqPublicFile>(&Req)) {
            r.iFileType = int(f->m_ePublicFileType);
        } else if (auto* m = dynamic_cast<const CMmiMerchCommBase*>(&Req)) {
            r.iMarketId = m->m_iMarketId;
            r.StrCode = m->m_StrMerchCode.GetString();
        }
        // A request that matches no branch is still recorded with its type alone, so Count() sees
        // it too.
        aReqs.push_back(r);
        return 1;
    }
    int Count(int iType) const
    {
        // Adding the comparison counts the matches since the last aReqs.clear(). Tests clear the
        // list before a step to count that step alone.
        int n = 0;
        for (const T_Req& r : aReqs)
            n += r.iType == iType;
        return n;
    }
    std::vector<T_Req> aReqs;
};

// 1-minute bars from 10:00 of 2026-03-02 (market time), as the server keeps them.
std::vector<CKLine> MinuteBars(int iCount)
{
    // The prices come from the shared helper and only the times are replaced. Bar i starts i
    // minutes after 10:00, so bar 31 is 10:31 and 60 bars end with 10:59.
    std::vector<CKLine> a = charttest::MakeBars(iCount);
    const int64_t t0 = GmtTimeFromMarketTime(2026, 3, 2, 10, 0, 0).GetTime();
    for (int i = 0; i < iCount; ++i)
        a[size_t(i)].m_TimeCurrent = CGmtTime(t0 + 60 * int64_t(i));
    return a;
}

// The members are destroyed in reverse order, so the view goes first, before the parent window and
// the center it holds a pointer to. Keep center declared above view.
class AlarmView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second argument is the market id. The view is later told of market 1 with this code,
        // and the recorded requests must carry both.
        pMerch = center.Add(0, 1, L"600000", L"浦发银行");
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Some tests never create the view's window, hence the check. The child is destroyed
        // before its parent.
        if (view.m_hWnd)
            view.DestroyWindow();
        parent.DestroyWindow();
    }
    // As the index-alarm dialog opens it, on a 1-minute chart with an alarm at tAlarm.
    void Open(int iBars, const CGmtTime& tAlarm, bool bRise, int cx = 800)
    {
        // The store is filled before the view hears of the merchandise because the recording
        // center will deliver nothing. Clearing it first makes iBars the exact bar count.
        CMerchKLineNode* pStore = pMerch->GetOrCreateMerchKLineNode(EKTBMinute);
        pStore->m_KLines.RemoveAll();
        for (CKLine& k : MinuteBars(iBars))
            pStore->m_KLines.Add(k);
        view.SetCenterManager(&center);
        // The window is created with an empty rectangle and gets its size from MoveWindow below,
        // after the view's face has been set up.
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", 0x50000100, CRect(0, 0, 0, 0), &parent, 0x3000));
        view.SetHideMenuR(1);
        view.SetBeShowTopToolBar(false);
        view.InitialIoViewFace(&view);
        view.MoveWindow(0, 0, cx, 500);
        pt::Pump();
        // This has to come before the next lines: they use m_MerchParamArray[0], the main
        // merchandise node, which must exist by then.
        view.OnVDataMerchChanged(1, L"600000", pMerch);
        view.SetTimeInterval(view.m_MerchParamArray[0], ENTIMinute);
        // The period reaches two hours to each side of the alarm: 10:31:20 gives 08:31:20 to
        // 12:31:20.
        view.SetTimeRange(CGmtTime(tAlarm.GetTime() - 2 * 3600), CGmtTime(tAlarm.GetTime() + 2 * 3600));
        // The second argument puts the alarm in the main region (false means a sub region), the
        // third makes it a rising one.
        view.SetRecordInfo(tAlarm, true, bRise);
        view.SetCurveTitle(view.m_MerchParamArray[0]);
        view.RequestViewData();
        view.SetNeedDrawRiseFallSign(true);
        // Stands for the reply to the period request. This is the handler that makes the view take
        // the bars from the store into its own list, so without it later refreshes would have no
        // bars to show.
        view.OnVDataSpecificPeriodMerchKLineUpdate(pMerch, EKTBMinute);
        view.RefreshRegion();
        pt::Pump();
    }
    // Valid only once the view has been given a merchandise, as Open does.
    T_MerchNodeUserData* Main() { return view.m_MerchParamArray[0]; }

    CRecordingCenter center;
    CMerch* pMerch = nullptr;
    CWnd parent;
    CIoViewIndexAlarmKline view;
};

// ---- the element ------------------------------------------------------------------------------

TEST(AlarmViewXml, OwnAttributesReadAndWritten)
{
    // The first row shows a style that is not kept: 6 reads as 0, while 4 in the second row stays
    // 4. A missing colour leaves 0xff000000, a missing pick leaves 0.
    const struct {
        const char* pszXml;
        int iStyle, iPick;
        COLORREF clr;
    } cases[] = {
        {"<IoView KlineDrawStyle=\"6\" PickSubRegion=\"2\" KlineDrawLineColor=\"255\"/>", 0, 2, 255},
        {"<IoView KlineDrawStyle=\"4\"/>", 4, 0, 0xff000000},
        {"<IoView/>", 0, 0, 0xff000000},
    };
    for (const auto& c : cases) {
        // A new view for each row, so no attribute left over from the row before can pass for a
        // default. It needs no window to read or write its attributes.
        CIoViewIndexAlarmKline v;
        TiXmlDocument Doc;
        Doc.Parse(c.pszXml, nullptr, TIXML_ENCODING_UTF8);
        ASSERT_NE(Doc.RootElement(), nullptr);
        EXPECT_EQ(v.FromXmlInChild(Doc.RootElement()), 1);
        EXPECT_EQ(v.m_iKlineDrawStyle, c.iStyle) << c.pszXml;
        EXPECT_EQ(v.m_iPickSubRegion, c.iPick) << c.pszXml;
        EXPECT_EQ(v.m_clrKlineDrawLine, c.clr) << c.pszXml;
        // No sub region: the pick is not written; the style never is.
        const CString Str = v.ToXmlInChild();
        EXPECT_EQ(Str.Find(L"PickSubRegion"), -1);
        EXPECT_EQ(Str.Find(L"KlineDrawStyle"), -1);
        CString StrColor;
        // The colour is written as a signed 32-bit decimal, so 0xff000000 comes out as -16777216.
        // The blanks around the attribute belong to the expected text, as the whole string is
        // compared.
        StrColor.Format(L" KlineDrawLineColor=\"%d\" ", int(int32_t(c.clr)));
        EXPECT_EQ(Str, StrColor);
    }
    EXPECT_EQ(CIoViewIndexAlarmKline().GetDefaultXML(), CString());
}

TEST(AlarmViewXml, DrawStyleKinds)
{
    // The position in the array is the style. Styles 5 and 6 give the same kind as style 0, which
    // is 2.
    const int expected[] = {2, 3, 5, 4, 7, 2, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CIoViewIndexAlarmKline::GetDrawStyleKind(i), expected[i]) << i;
}

TEST_F(AlarmView, RoundTripThroughTheChartElement)
{
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", 0x50000100, CRect(0, 0, 0, 0), &parent, 0x3000));
    view.SetCenterManager(&center);
    // Goes through FromXml and ToXml of the whole element, whereas the test above calls only the
    // view's own part. Both special indicators are switched on to see which name remains, and the
    // colour is 0xff000000 in its signed form.
    const std::string StrXml = "<IoView IoViewType=\"IoViewIndexAlarmKline\" " + std::string(KIoViewChartDrawSaneIndex) +
                               "=\"1\" " + KIoViewChartDrawFalcorIndex +
                               "=\"1\" PickSubRegion=\"0\" KlineDrawLineColor=\"-16777216\"/>";
    TiXmlDocument Doc;
    Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view.FromXml(Doc.RootElement()));
    view.MoveWindow(0, 0, 800, 500);
    pt::Pump();
    EXPECT_TRUE(view.m_bShowSaneIndex && view.m_bShowFalcorIndex);
    EXPECT_EQ(view.m_StrSpecialIndexName, CString(L"Falcor"));  // the second wins
    const CString StrOut = view.ToXml();
    EXPECT_NE(StrOut.Find(L"KlineDrawLineColor=\"-16777216\""), -1) << StrOut.GetString();
    EXPECT_EQ(StrOut.Find(L"KlineDrawStyle"), -1);
}

TEST_F(AlarmView, WithoutAnElementAVolumeSubRegionComes)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    // Open adds no region and reads no element, so the one found here was added by the view
    // itself.
    ASSERT_EQ(view.GetSubRegionCount(), 1);
    EXPECT_EQ(view.GetChartType(), 8);
}

// ---- data ------------------------------------------------------------------------------------------

TEST_F(AlarmView, AsksForTheFixedPeriodAroundTheAlarm)
{
    const CGmtTime tAlarm = GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20);
    Open(60, tAlarm, true);
    // At least one, not exactly one, because several steps of Open may ask. The assertion also
    // guards the next line, which dereferences the result of find_if unchecked.
    ASSERT_GE(center.Count(ECTReqSpecificPeriodMerchKLine), 1);
    // The first period request is the one examined. r refers into aReqs, so it must not be used
    // after the clear further down.
    const T_Req& r = *std::find_if(center.aReqs.begin(), center.aReqs.end(),
                                   [](const T_Req& q) { return q.iType == ECTReqSpecificPeriodMerchKLine; });
    EXPECT_EQ(r.iKLineType, int(EKTBMinute));
    EXPECT_EQ(r.iMarketId, 1);
    EXPECT_EQ(r.StrCode, L"600000");
    EXPECT_EQ(r.iStart, tAlarm.GetTime() - 7200);
    EXPECT_EQ(r.iEnd, tAlarm.GetTime() + 7200);
    EXPECT_GE(center.Count(ECTReqRealtimePrice), 1);
    EXPECT_GE(center.Count(ECTReqPublicFile), 1);
    EXPECT_EQ(center.Count(ECTReqMerchKLine), 0);  // never the newest bars

    // Fewer than 300 raw bars: asked again; with 300 (and as many as the nodes) not, unless forced.
    center.aReqs.clear();
    // The store still holds only the 60 bars from Open, which is under 300, so the same period is
    // asked for again.
    view.RequestViewData();
    EXPECT_EQ(center.Count(ECTReqSpecificPeriodMerchKLine), 1);
    CMerchKLineNode* pStore = pMerch->GetOrCreateMerchKLineNode(EKTBMinute);
    // These bars also start at 10:00, so the first 60 fall on the minutes already stored and the
    // store ends with 300 bars, not 360.
    for (CKLine& k : MinuteBars(300))
        pStore->MergeKLines(&k, 1);
    center.aReqs.clear();
    view.RequestViewData();
    EXPECT_EQ(center.Count(ECTReqSpecificPeriodMerchKLine), 0);
    EXPECT_EQ(center.Count(ECTReqRealtimePrice), 1);
    // The list was not cleared since the last check, so the count going from 0 to 1 is due to the
    // forced update alone.
    view.OnVDataForceUpdate();
    EXPECT_EQ(center.Count(ECTReqSpecificPeriodMerchKLine), 1);

    // Ex-rights records only when the bars are adjusted.
    auto weights = [&] {
        // Captures by reference, so each call counts what the list holds at that moment, not what
        // it held when the lambda was made.
        return std::count_if(center.aReqs.begin(), center.aReqs.end(),
                             [](const T_Req& q) { return q.iType == ECTReqPublicFile && q.iFileType == EPFTWeight; });
    };
    EXPECT_EQ(weights(), 0);
    view.SetWeightType(EWTPre);
    // Cleared after the weight type is set, so a request made by the setter itself can't be
    // mistaken for the one RequestViewData makes.
    center.aReqs.clear();
    view.RequestViewData();
    EXPECT_EQ(weights(), 1);
}

TEST_F(AlarmView, LiveUpdatesChangeNothing)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    ASSERT_EQ(Main()->m_aKLinesFull.GetSize(), 60);
    // The store grows to 70 bars behind the view's back. The size of m_aKLinesFull then tells
    // which handler reloads: 60 means the view kept its bars, 70 that it took them from the store
    // again.
    for (CKLine& k : MinuteBars(70))
        pMerch->GetOrCreateMerchKLineNode(EKTBMinute)->MergeKLines(&k, 1);
    view.OnVDataMerchKLineUpdate(pMerch, EKTBMinute);
    view.OnVDataRealtimePriceUpdate(pMerch);
    EXPECT_EQ(Main()->m_aKLinesFull.GetSize(), 60);
    view.OnVDataSpecificPeriodMerchKLineUpdate(pMerch, EKTBMinute);  // its own answer does
    EXPECT_EQ(Main()->m_aKLinesFull.GetSize(), 70);
}

TEST_F(AlarmView, ShownCountIsCappedOnTheMerchandiseChange)
{
    // Set before Open because the cap is applied when the merchandise changes, which happens
    // inside Open: 500 is cut to 450.
    view.m_iShowNodeNum = 500;
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    EXPECT_EQ(view.m_iShowNodeNum, 450);
    // A view whose count was never set ends up with 100 after the same change. It has neither a
    // window nor a center here.
    CIoViewIndexAlarmKline v2;
    v2.OnVDataMerchChanged(1, L"600000", pMerch);
    EXPECT_EQ(v2.m_iShowNodeNum, 100);
}

TEST_F(AlarmView, CycleChangeAsksForTheNewSeriesOverTheSamePeriod)
{
    const CGmtTime tAlarm = GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20);
    Open(60, tAlarm, true);
    center.aReqs.clear();
    // The period set in Open stays as it was: only the series changes, and exactly one new request
    // goes out for it.
    view.KLineCycleChange(32791);  // days
    EXPECT_EQ(view.GetTimeInterval(), ENTIDay);
    ASSERT_EQ(center.Count(ECTReqSpecificPeriodMerchKLine), 1);
    const T_Req& r = *std::find_if(center.aReqs.begin(), center.aReqs.end(),
                                   [](const T_Req& q) { return q.iType == ECTReqSpecificPeriodMerchKLine; });
    EXPECT_EQ(r.iKLineType, int(EKTBDay));
    EXPECT_EQ(r.iStart, tAlarm.GetTime() - 7200);
    // r above is dead from here on, since it referred into this list.
    center.aReqs.clear();
    view.KLineCycleChange(32805);  // not a cycle
    // An unknown command must neither send a request nor alter the cycle chosen before.
    EXPECT_TRUE(center.aReqs.empty());
    EXPECT_EQ(view.GetTimeInterval(), ENTIDay);
    // A cycle the series cannot give leaves the node at the first cycle.
    view.SetTimeInterval(Main(), E_NodeTimeInterval(ENTICount));
    EXPECT_EQ(view.GetTimeInterval(), ENTIMinute);
    EXPECT_EQ(CIoViewIndexAlarmKline().GetTimeInterval(), ENTICount);  // no node
}

TEST_F(AlarmView, FormulaChangesOfKindsFiveAndNineDoNothing)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    // Ten more bars wait in the store without the view being told. A rebuild would pick them up,
    // so the list's size shows whether one took place.
    for (CKLine& k : MinuteBars(70))
        pMerch->GetOrCreateMerchKLineNode(EKTBMinute)->MergeKLines(&k, 1);
    view.OnVDataFormulaChanged(5, L"MA");
    view.OnVDataFormulaChanged(9, L"MA");
    EXPECT_EQ(Main()->m_aKLinesFull.GetSize(), 60);
    view.OnVDataFormulaChanged(4, L"MA");  // rebuilds the main node
    EXPECT_EQ(Main()->m_aKLinesFull.GetSize(), 70);
}

// ---- the alarm sign -------------------------------------------------------------------------------

TEST_F(AlarmView, RisingSignUnderTheLowOfTheAlarmMinute)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    CRect rc;
    ASSERT_TRUE(view.GetRiseFallSignRect(rc));
    // The seconds are cut off: 10:31:20 becomes 10:31:00, the start time of bar 31. Without that
    // the alarm would match no one-minute bar.
    EXPECT_EQ(view.GetAlarmTime().GetTime(), GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 0).GetTime());
    // All 60 bars are shown, so the index counts from 10:00 and serves for the curve's nodes and
    // for the axis slots alike.
    const int i = view.FindRecordNode();
    ASSERT_EQ(i, 31);
    CChartRegion* pMain = view.m_pRegionMain;
    CChartCurve* pCurve = pMain->GetDependentCurve();
    const CNodeData& Node = pCurve->GetNodes()->GetNodes()[i];
    int yLow = 0;
    ASSERT_TRUE(pCurve->PriceYToRegionY(Node.m_fLow, yLow));
    const int x = pMain->GetAxisNodes()[i].m_iCenterPixel;
    // The sign is 14 pixels wide around the bar's centre and 15 high, starting 3 pixels under the
    // low. With the centre at 400 and the low at client row 300 it covers (393, 303) to (407,
    // 318).
    EXPECT_EQ(rc, CRect(x - 7, pMain->RegionYToClient(yLow) + 3, x + 7, pMain->RegionYToClient(yLow) + 3 + 15));

    // The sign is on the screen there.
    const pt::Capture shot = pt::CaptureWindow(view.m_hWnd);
    // Counts pixels of exactly the sign's colour. The rectangle has 14 * 15 = 210 pixels, and more
    // than 30 is enough because the sign need not fill it.
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int xx = rc.left; xx < rc.right; ++xx)
            n += shot.at(xx, y) == RGB(255, 60, 60);
    EXPECT_GT(n, 30);
}

TEST_F(AlarmView, FallingSignOverTheHigh)
{
    // 10:05:59 belongs to bar 5: the time is cut to its minute, not rounded up to 10:06.
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 5, 59), false);
    CRect rc;
    ASSERT_TRUE(view.GetRiseFallSignRect(rc));
    CChartCurve* pCurve = view.m_pRegionMain->GetDependentCurve();
    const CNodeData& Node = pCurve->GetNodes()->GetNodes()[5];
    int yHigh = 0;
    ASSERT_TRUE(pCurve->PriceYToRegionY(Node.m_fHigh, yHigh));
    // The mirror of the rising case: the bottom edge stays 3 pixels over the high and the 15
    // pixels extend upwards from there.
    EXPECT_EQ(rc.bottom, view.m_pRegionMain->RegionYToClient(yHigh) - 3);
    EXPECT_EQ(rc.Height(), 15);
}

TEST_F(AlarmView, NoSignTable)
{
    // Each case below spoils one condition and leaves the others good, so a false result can be
    // put down to that condition.
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    CRect rc;
    // The flag off.
    view.SetNeedDrawRiseFallSign(false);
    EXPECT_FALSE(view.GetRiseFallSignRect(rc));
    view.SetNeedDrawRiseFallSign(true);
    // A minute outside the period's bars.
    view.SetRecordInfo(GmtTimeFromMarketTime(2026, 3, 2, 14, 0, 0), true, true);
    // The 60 bars end at 10:59, so no bar starts at 14:00.
    EXPECT_FALSE(view.GetRiseFallSignRect(rc));
    // A sub-region alarm without any sub region.
    view.SetRecordInfo(GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 0), false, true);
    // With the volume region present a sub-region alarm has its rectangle. Only after the loop has
    // removed every sub region does the same alarm lose it.
    EXPECT_TRUE(view.GetRiseFallSignRect(rc));
    while (view.GetSubRegionCount() > 0)
        view.DelSubRegion(view.m_SubRegions[0].m_pSubRegionMain, 1, true);
    EXPECT_FALSE(view.GetRiseFallSignRect(rc));
    // No alarm time.
    view.SetRecordInfo(CGmtTime(0), true, true);
    // The alarm is set back to the main region, so the missing sub region can't be the reason for
    // this result.
    EXPECT_FALSE(view.GetRiseFallSignRect(rc));
}

// ---- keys ------------------------------------------------------------------------------------------

TEST_F(AlarmView, CtrlArrowsPanAndStopAtTheEdges)
{
    // With 20 of 60 bars shown the window can start anywhere from 0 to 40, and it opens at the
    // newest end, 60 - 20 = 40.
    view.m_iShowNodeNum = 20;
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    ASSERT_EQ(Main()->m_iShowPosInFullList, 40);
    ASSERT_EQ(Main()->m_iShowCountInFullList, 20);
    view.OnKeyRightAndCtrl(3);
    // Already at the right end, so the step changes nothing and the edge is reported instead.
    EXPECT_TRUE(view.IsAtEdge());
    EXPECT_EQ(Main()->m_iShowPosInFullList, 40);
    view.OnKeyLeftAndCtrl(5);
    EXPECT_FALSE(view.IsAtEdge());
    EXPECT_EQ(Main()->m_iShowPosInFullList, 35);
    // A step larger than the room left is cut short: 35 - 100 stops at 0. The next step left finds
    // no room at all and reports the edge.
    view.OnKeyLeftAndCtrl(100);
    EXPECT_EQ(Main()->m_iShowPosInFullList, 0);
    view.OnKeyLeftAndCtrl();
    EXPECT_TRUE(view.IsAtEdge());
    EXPECT_EQ(Main()->m_iShowPosInFullList, 0);
    // The same limit holds to the right. The window stops at 40 and keeps its 20 bars; it does not
    // run past the end with fewer.
    view.OnKeyRightAndCtrl(100);
    EXPECT_EQ(Main()->m_iShowPosInFullList, 40);
    EXPECT_EQ(Main()->m_iShowCountInFullList, 20);
}

TEST_F(AlarmView, NarrowBarsPanByWholeBarsPerPixel)
{
    view.m_iShowNodeNum = 450;
    // 450 bars in a window 300 pixels wide get less than a pixel each. The 2000 bars leave plenty
    // of room on the left, so the limit at 0 plays no part.
    Open(2000, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true, 300);
    ASSERT_EQ(Main()->m_iShowCountInFullList, 450);
    const float w = view.m_pRegionMain->GetAxisNodes()[0].m_fPixelWidthPerUnit;
    ASSERT_GT(w, 0.f);
    ASSERT_LT(w, 1.f);
    const int iFirst = Main()->m_iShowPosInFullList;
    view.OnKeyLeftAndCtrl(1);
    // One step moves by the whole bars that fit in a pixel: a width of 0.4 gives int(2.5) = 2
    // bars.
    EXPECT_EQ(Main()->m_iShowPosInFullList, iFirst - int(1 / w));
}

TEST_F(AlarmView, HomeEndUpDownSpaceDoNothing)
{
    view.m_iShowNodeNum = 20;
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    view.SetFocus();
    // Position and count are checked together, so neither a pan nor a change of the number of bars
    // shown would go unnoticed.
    for (UINT vk : {VK_HOME, VK_END, VK_UP, VK_DOWN, VK_SPACE}) {
        view.SendMessage(WM_KEYDOWN, vk, 1);
        pt::Pump();
        EXPECT_EQ(Main()->m_iShowPosInFullList, 40) << vk;
        EXPECT_EQ(Main()->m_iShowCountInFullList, 20) << vk;
    }
}

// ---- indicators ----------------------------------------------------------------------------------

// User formulas restricted to indexes: one for the main region, one for a sub region.
class AlarmViewIndexes : public AlarmView {
protected:
    void SetUp() override
    {
        AlarmView::SetUp();
        // The index a stock view is expected to move to when a formula is allowed on indexes only.
        // It lives in the same center, as the view looks for it there.
        pIndex = center.Add(0, 0, L"000001", L"上证指数", ERTExp);
        CFormulaLib* lib = CFormulaLib::instance();
        ASSERT_NE(lib->m_pUserIndex->NewGroupNormal(), nullptr);
        // Must return nothing, because a gtest ASSERT can stand only in a function returning void.
        auto make = [&](const wchar_t* pszName, DWORD dwWhere) {
            CFormularContent f;
            f.InitNew();
            f.name = pszName;
            f.formular = L"A:MA(CLOSE,5);";
            f.flag = EFFAllPeriods | dwWhere;
            // This is the restriction to indexes that the tests below depend on.
            f.m_iStockType = 1;
            ASSERT_TRUE(lib->m_pUserIndex->Add(L"", L"", f));
        };
        make(L"IDXMAIN", EFFMainChart);
        make(L"IDXSUB", EFFSubChart);
    }
    void TearDown() override
    {
        // The view's window goes first, then the formulas it may be showing. The library is one
        // shared instance that outlives the test, so formulas left in it would still be there at
        // the next SetUp.
        AlarmView::TearDown();
        CFormulaLib::instance()->m_pUserIndex->Del(L"IDXMAIN");
        CFormulaLib::instance()->m_pUserIndex->Del(L"IDXSUB");
    }
    CMerch* pIndex = nullptr;
};

TEST_F(AlarmViewIndexes, IndexOnlyFormulaMovesAStockViewToTheIndex)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    ASSERT_EQ(view.m_pMerchXml, pMerch);
    // Adding succeeds on a stock too: instead of refusing the formula, the view changes its
    // merchandise to the index and shows it there.
    EXPECT_EQ(view.AddShowIndex(L"IDXMAIN", 0, 1, 0), 1);
    EXPECT_EQ(view.m_pMerchXml, pIndex);
    EXPECT_TRUE(view.CheckIndexExist(L"IDXMAIN"));
    // On the index it stays.
    view.AddShowIndex(L"IDXMAIN", 0, 1, 0);
    EXPECT_EQ(view.m_pMerchXml, pIndex);
    EXPECT_EQ(view.AddShowIndex(L"NO SUCH FORMULA", 0, 0, 0), 0);
}

TEST_F(AlarmViewIndexes, MerchandiseChangeReplacesARestrictedMainFormulaByMA)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    // The view goes to the index first, so both restricted formulas can be added without moving
    // it. The change back to the stock is what triggers the replacement.
    view.OnVDataMerchChanged(0, L"000001", pIndex);
    view.AddShowIndex(L"IDXMAIN", 0, 0, 0);
    view.AddShowIndex(L"IDXSUB", 0, 0, 0);
    ASSERT_TRUE(view.CheckIndexExist(L"IDXMAIN"));
    ASSERT_TRUE(view.CheckIndexExist(L"IDXSUB"));
    view.OnVDataMerchChanged(1, L"600000", pMerch);
    EXPECT_FALSE(view.CheckIndexExist(L"IDXMAIN"));
    EXPECT_TRUE(view.CheckIndexExist(L"MA"));
    EXPECT_TRUE(view.CheckIndexExist(L"IDXSUB"));  // sub-region formulas are not examined
}

TEST_F(AlarmView, ChoosingTheShownMainIndicatorAgainEmptiesTheMainRegion)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    // The call works as a switch: the first one shows MA, the second with the same name takes it
    // away and puts nothing in its place.
    view.ChangeIndexToMainRegion(L"MA");
    EXPECT_TRUE(view.CheckIndexExist(L"MA"));
    view.ChangeIndexToMainRegion(L"MA");
    EXPECT_FALSE(view.CheckIndexExist(L"MA"));
    CStringArray aNames;
    view.GetCurrentIndexNameArray(aNames);
    EXPECT_EQ(aNames.GetSize(), 1);  // the volume of the sub region
}

TEST_F(AlarmView, SpecialIndicatorsAndTheSign)
{
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    view.ShowSaneIndexOrFalcor(false, false);
    EXPECT_FALSE(view.m_bShowSaneIndex || view.m_bShowFalcorIndex);
    EXPECT_TRUE(view.m_StrSpecialIndexName.IsEmpty());
    view.ShowSaneIndexOrFalcor(false, true);
    EXPECT_TRUE(view.m_bShowFalcorIndex);
    EXPECT_EQ(view.m_StrSpecialIndexName, CString(L"Falcor"));
    // The name alone would not prove much; the nodes show that the indicator was really computed.
    EXPECT_GT(view.m_aSaneIndexNodes.GetSize(), 0);
    view.ShowSaneIndexOrFalcor(true, false);
    EXPECT_TRUE(view.m_bShowSaneIndex && !view.m_bShowFalcorIndex);
    EXPECT_EQ(view.m_StrSpecialIndexName, CString(L"Stelmar指标"));
    // With the Stelmar indicator shown the alarm sign is not drawn.
    view.RefreshRegion();
    pt::Pump();
    CRect rc;
    // The rectangle is still reported, as only the drawing is held back. That is why the pixels
    // have to be counted.
    ASSERT_TRUE(view.GetRiseFallSignRect(rc));
    const pt::Capture shot = pt::CaptureWindow(view.m_hWnd);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += shot.at(x, y) == RGB(255, 60, 60);
    EXPECT_EQ(n, 0);
}

TEST_F(AlarmView, TitlePostfixHasTwoDecimals)
{
    // Three decimals on the merchandise, so the two decimals expected below can't have come from
    // its own setting.
    pMerch->m_MerchInfo.m_iSaveDec = 3;
    Open(60, GmtTimeFromMarketTime(2026, 3, 2, 10, 31, 20), true);
    view.ChangeIndexToMainRegion(L"MA");
    CChartRegion* pMain = view.m_pRegionMain;
    CChartCurve* pLine = nullptr;
    // Finds the first named curve that is not the bars themselves, which here is a line of MA.
    for (int i = 0; i < pMain->GetCurveNum() && !pLine; ++i)
        if (CChartCurve* c = pMain->GetCurve(i); c && c != pMain->GetDependentCurve() && c->GetNodes() &&
                                                  !c->GetNodes()->GetName().IsEmpty())
            pLine = c;
    ASSERT_NE(pLine, nullptr);
    CString StrPostfix;
    // With the point at (-1, -1) the value shown is that of the last node, which the expected text
    // is built from.
    ASSERT_TRUE(view.OnGetCurveTitlePostfixString(pLine, CPoint(-1, -1), true, StrPostfix));
    const CNodeSequence* pNodes = pLine->GetNodes();
    CString StrExpected;
    StrExpected.Format(L":%.2f", double(pNodes->GetNodes()[pNodes->GetSize() - 1].m_fClose));
    EXPECT_EQ(StrPostfix, StrExpected);
    EXPECT_EQ(view.OnFloat2String(12.3456f, false, false), CString(L"12.35"));
    // Sub-region curves get no postfix from the view.
    CChartRegion* pSub = view.m_SubRegions[0].m_pSubRegionMain;
    ASSERT_GT(pSub->GetCurveNum(), 0);
    EXPECT_FALSE(view.OnGetCurveTitlePostfixString(pSub->GetCurve(0), CPoint(-1, -1), true, StrPostfix));
}

// ---- the picture ------------------------------------------------------------------------------------

TEST_F(AlarmView, PictureWithTheAlarmSign)
{
    const int oldSkin = CSkinManager::GetSkinType();
    // Set before the view opens, so that it is drawn in this skin from the start. The skin is
    // shared by the whole process and is put back at the end.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    view.m_iShowNodeNum = 80;
    // The 80 shown of 120 bars start at bar 40, which is 10:40, so the alarm's bar 50 lies inside
    // the picture.
    Open(120, GmtTimeFromMarketTime(2026, 3, 2, 10, 50, 20), true);
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("kline_alarm_view.png")));
    EXPECT_TRUE(picture::ShowsColours(view.m_hWnd, view.m_pRegionMain->GetRectCurves(), {view.GetIoViewColor(ESCKLineRise), view.GetIoViewColor(ESCKLineFall)}));
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
