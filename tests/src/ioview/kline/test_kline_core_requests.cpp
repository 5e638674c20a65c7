// What the K-line view asks the center manager for over the embedded market (manual clock at
// 2024-06-03 10:30), and how it takes the answers: bars per bar count and blank space, the
// price, finance and ex-rights files and information mines; answers of another merchandise,
// another cycle or an earlier request change nothing.
#include "ioview/kline/kline_core_support.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

using klinetest::KLineCenterTest;
using klinetest::T_SentReq;

namespace {

class KLineRequests : public KLineCenterTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        fSpace = CKLineBParamMgr::Instance().GetKLineSpace();
        CKLineBParamMgr::Instance().SetKLineSpace(3);
        merch = Find(1, L"600000");
        ASSERT_NE(merch, nullptr);
    }
    void TearDown() override
    {
        CKLineBParamMgr::Instance().SetKLineSpace(fSpace);
        KLineCenterTest::TearDown();
    }
    void Open(CMerch* p)
    {
        view.OnVDataMerchChanged(p->GetMarketId(), p->GetCode(), p);
        ASSERT_NE(view.Main(), nullptr);
        ASSERT_EQ(view.Main()->m_pMerchNode, p);
    }
    std::vector<T_SentReq> Pass()
    {
        view.aSent.clear();
        view.RequestViewData();
        return view.aSent;
    }
    float fSpace = 0;
    CMerch* merch = nullptr;
};

}  // namespace

TEST_F(KLineRequests, BarsAskedPerShowCountAndSpace)
{
    Open(merch);
    const struct {
        int show;
        float space;
        int count;
    } cases[] = {{153, 3, 300}, {6000, 3, 10000}, {100, 3, 300}, {400, 50, 700}};
    for (const auto& c : cases) {
        CKLineBParamMgr::Instance().SetKLineSpace(c.space);
        view.m_iShowNodeNum = c.show;
        Pass();
        const T_SentReq* k = view.First(ECTReqMerchKLine);
        ASSERT_NE(k, nullptr) << c.show;
        EXPECT_EQ(k->iCount, c.count) << c.show << "/" << c.space;
        EXPECT_EQ(k->iKLineKind, int(EKTBDay));
        EXPECT_EQ(k->iTime, center->GetServerTime().GetTime()) << "no bars yet: up to now";
        EXPECT_EQ(k->iMarketId, 1);
        EXPECT_EQ(k->StrCode, CString(L"600000"));
    }
}

TEST_F(KLineRequests, OnePassAsksBarsPriceFilesAndMinesOnce)
{
    view.SetWeightType(EWTPre);
    // The merchandise change makes its own pass.
    view.aSent.clear();
    Open(merch);
    const auto sent = view.aSent;
    // Bars, price, the finance file, information mines (straight to the center manager), then
    // the ex-rights file with the checksum of what the merchandise holds.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].eType, ECTReqMerchKLine);
    EXPECT_EQ(sent[1].eType, ECTReqRealtimePrice);
    EXPECT_EQ(sent[2].eType, ECTReqPublicFile);
    EXPECT_EQ(sent[2].iFileKind, int(EPFTF10));
    EXPECT_EQ(sent[3].eType, ECTReqNewsLandMine);
    EXPECT_TRUE(sent[3].bDirect);
    EXPECT_EQ(sent[3].iCount, 200);
    EXPECT_EQ(sent[3].StrDate, CString(L"2024-06-04 00:00:00")) << "the day after the server's";
    EXPECT_EQ(sent[4].eType, ECTReqPublicFile);
    EXPECT_EQ(sent[4].iFileKind, int(EPFTWeight));
    EXPECT_EQ(sent[4].uiCrc, merch->m_uiWeightDataCRC);
    for (const T_SentReq& r : sent)
        EXPECT_FALSE(r.eType != ECTReqNewsLandMine && r.bDirect);

    // Information mines at most once per 5 minutes.
    EXPECT_EQ(view.Count(ECTReqNewsLandMine), 1);
    Pass();
    EXPECT_EQ(view.Count(ECTReqNewsLandMine), 0);
    center->AdvanceMarketTime(4 * 60);
    Settle();
    Pass();
    EXPECT_EQ(view.Count(ECTReqNewsLandMine), 0);
    center->AdvanceMarketTime(2 * 60);
    Settle();
    Pass();
    EXPECT_EQ(view.Count(ECTReqNewsLandMine), 1);

    // Without adjustment no ex-rights file is asked for, only the finance file.
    view.SetWeightType(EWTNone);
    Pass();
    EXPECT_GE(view.Count(ECTReqPublicFile), 1);
    for (const T_SentReq& r : view.aSent)
        EXPECT_NE(r.iFileKind, int(EPFTWeight));
}

TEST_F(KLineRequests, FuturesGetNoFilesMinesOrWeights)
{
    CMarket* pMarket = center->GetMerchManager()->FindMarket(4000);
    ASSERT_NE(pMarket, nullptr);
    ASSERT_GT(pMarket->m_MerchsPtr.GetSize(), 0);
    CMerch* fut = pMarket->m_MerchsPtr[0];
    ASSERT_TRUE(CIoViewKLine::IsFutureMerch(fut));
    view.SetWeightType(EWTPre);
    Open(fut);
    Pass();
    EXPECT_EQ(view.Count(ECTReqMerchKLine), 1);
    EXPECT_EQ(view.Count(ECTReqRealtimePrice), 1);
    EXPECT_EQ(view.Count(ECTReqPublicFile), 0);
    EXPECT_EQ(view.Count(ECTReqNewsLandMine), 0);
}

TEST_F(KLineRequests, AnswersBecomeBarsAndOlderBarsAreAskedNext)
{
    Open(merch);
    Pass();
    Settle();
    T_MerchNodeUserData* p = view.Main();
    ASSERT_GT(p->m_aKLinesFull.GetSize(), 147);
    EXPECT_EQ(p->m_aKLinesFull.GetSize(), p->m_aKLinesCompare.GetSize());
    // The newest 147 bars are shown (150 less the blank space).
    EXPECT_EQ(p->m_iShowCountInFullList, 147);
    EXPECT_EQ(p->m_iShowPosInFullList + p->m_iShowCountInFullList, p->m_aKLinesFull.GetSize());
    ASSERT_NE(p->m_pKLinesShow, nullptr);
    EXPECT_EQ(p->m_pKLinesShow->GetSize(), 147);

    // With bars shown the next pass asks for the bars before the oldest held.
    Pass();
    const T_SentReq* k = view.First(ECTReqMerchKLine);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->iTime, p->m_aKLinesCompare[0].m_TimeCurrent.GetTime());

    // A node whose raw bars are fewer than the bars it shows ends the pass.
    p->m_aKLinesCompare.SetSize(10);
    Pass();
    EXPECT_TRUE(view.aSent.empty());
}

TEST_F(KLineRequests, LiveBarGrowsAndTheViewStaysAtTheNewest)
{
    Open(merch);
    Pass();
    Settle();
    T_MerchNodeUserData* p = view.Main();
    const INT_PTR n = p->m_aKLinesFull.GetSize();
    ASSERT_GT(n, 0);
    const CKLine before = p->m_aKLinesFull[n - 1];
    center->AdvanceMarketTime(30 * 60);
    Settle();
    ASSERT_EQ(p->m_aKLinesFull.GetSize(), n) << "the same day: the last bar grows";
    const CKLine after = p->m_aKLinesFull[n - 1];
    EXPECT_EQ(after.m_TimeCurrent, before.m_TimeCurrent);
    EXPECT_GT(after.m_fVolume, before.m_fVolume);
    EXPECT_EQ(p->m_iShowPosInFullList + p->m_iShowCountInFullList, n);
}

TEST_F(KLineRequests, AnswersOfAnotherMerchandiseCycleOrEarlierRequestAreIgnored)
{
    Open(merch);
    Pass();
    Settle();
    T_MerchNodeUserData* p = view.Main();
    CArray<CKLine, const CKLine&> days;
    days.Copy(p->m_aKLinesFull);
    ASSERT_GT(days.GetSize(), 0);

    // Another merchandise's bars.
    CMerch* other = Find(1, L"600004");
    ASSERT_NE(other, nullptr);
    other->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines.Copy(days);
    other->GetOrCreateMerchKLineNode(EKTBDay)->m_KLines[0].m_fPriceClose += 1;
    view.OnVDataMerchKLineUpdate(other, EKTBDay);
    EXPECT_EQ(CIoViewKLine::CompareKLines(days, p->m_aKLinesFull), 0);

    // Bars of a series the day cycle is not made of.
    CMerchKLineNode* pMinutes = merch->GetOrCreateMerchKLineNode(EKTBMinute);
    pMinutes->m_KLines.Add(days[days.GetSize() - 1]);
    view.OnVDataMerchKLineUpdate(merch, EKTBMinute);
    EXPECT_EQ(CIoViewKLine::CompareKLines(days, p->m_aKLinesFull), 0);

    // The view goes to 5 minutes; the day answer it asked for before arrives late.
    view.aSent.clear();
    view.KLineCycleChange(CIoViewKLine::kCmdCycleFirst + 2);
    EXPECT_EQ(view.GetTimeInterval(), E_NodeTimeInterval(2));
    const T_SentReq* k = view.First(ECTReqMerchKLine);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->iKLineKind, int(EKTB5Min));
    CMerchKLineNode* pDays = merch->FindMerchKLineNode(EKTBDay);
    CKLine late = pDays->m_KLines[pDays->m_KLines.GetSize() - 1];
    late.m_TimeCurrent += CGmtTimeSpan(86400);
    pDays->m_KLines.Add(late);
    view.OnVDataMerchKLineUpdate(merch, EKTBDay);
    for (INT_PTR i = 0; i < p->m_aKLinesFull.GetSize(); ++i)
        ASSERT_NE(p->m_aKLinesFull[i].m_TimeCurrent, late.m_TimeCurrent) << "no day bar among the 5-minute bars";
    Settle();
    ASSERT_GT(p->m_aKLinesFull.GetSize(), 0);
    const int64_t t = p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1].m_TimeCurrent.GetTime();
    EXPECT_EQ(t % 300, 0) << "5-minute bars";
    EXPECT_NE(t % 86400, 0);
}

TEST_F(KLineRequests, ChangingToTheShownMerchandiseDoesNothing)
{
    Open(merch);
    T_MerchNodeUserData* p = view.Main();
    view.aSent.clear();
    view.m_iShowNodeNum = 77;
    view.OnVDataMerchChanged(1, L"600000", merch);
    EXPECT_EQ(view.Main(), p);
    EXPECT_TRUE(view.aSent.empty());
    view.OnVDataMerchChanged(1, L"", nullptr);
    EXPECT_EQ(view.Main(), p);
}

TEST_F(KLineRequests, ChartUpdateRecordsAreFreedTakenOrNot)
{
    Open(merch);
    // Rebuilt bars post a record of kind 3; one that no handler takes is freed when it is
    // dispatched, and those still queued when the window goes are freed with it.
    PostChartUpdateMessage(view.m_hWnd, 3, 0, 0);
    platform::test::Pump();
    MSG m;
    EXPECT_FALSE(::PeekMessage(&m, view.m_hWnd, CIoViewKLine::kMsgChartUpdate, CIoViewKLine::kMsgChartUpdate, PM_NOREMOVE));
    PostChartUpdateMessage(view.m_hWnd, 3, 0, 0);
    PostChartUpdateMessage(view.m_hWnd, 0, 0, 0);
    const HWND h = view.m_hWnd;
    view.DestroyWindow();
    EXPECT_FALSE(::PeekMessage(&m, h, CIoViewKLine::kMsgChartUpdate, CIoViewKLine::kMsgChartUpdate, PM_NOREMOVE));
    // Without a window nothing is posted (nor kept).
    EXPECT_FALSE(PostChartUpdateMessage(view.m_hWnd, 3, 0, 0));
    EXPECT_FALSE(PostChartUpdateMessage(nullptr, 3, 0, 0));
}

TEST_F(KLineRequests, PicturesOfTheDayAndFiveMinuteBars)
{
    view.InitialIoViewFace(&view);
    Open(merch);
    Pass();
    Settle();
    ASSERT_GT(view.Main()->m_pKLinesShow->GetSize(), 0);
    view.RefreshRegion();
    platform::test::Pump();
    EXPECT_TRUE(platform::test::RenderToPng(parent.m_hWnd, platform::test::OutputPath("kline_core_day.png")));
    EXPECT_TRUE(picture::ShowsColours(view.m_hWnd, view.m_pRegionMain->GetRectCurves(), {view.GetIoViewColor(ESCKLineRise), view.GetIoViewColor(ESCKLineFall)}));
    view.KLineCycleChange(CIoViewKLine::kCmdCycleFirst + 2);
    Settle();
    ASSERT_GT(view.Main()->m_pKLinesShow->GetSize(), 0);
    view.RefreshRegion();
    platform::test::Pump();
    EXPECT_TRUE(platform::test::RenderToPng(parent.m_hWnd, platform::test::OutputPath("kline_core_5min.png")));
    EXPECT_TRUE(picture::ShowsColours(view.m_hWnd, view.m_pRegionMain->GetRectCurves(), {view.GetIoViewColor(ESCKLineRise), view.GetIoViewColor(ESCKLineFall)}));
}
