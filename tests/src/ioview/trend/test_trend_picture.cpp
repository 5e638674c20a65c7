// A picture of a one-day intraday chart built from minute bars: its regions, time axis and
// value axes as plotcore draws them from the view's divisions.
#include "platform_test.h"
#include "../../picture_checks.h"
#include "plotcore/Drawers.h"
#include "quotemodel/MerchKLineNode.h"
#include "trend_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace pt = platform::test;
using trendtest::At;
using trendtest::MakeMerch;
using trendtest::StockDay;

namespace {

// A Monday; the grid checks below assume its two stock sessions, 09:30 to 11:30 and 13:00 to
// 15:00.
constexpr int kMon = 20240603;

// Makes the two regions reachable from the test body, which creates the curves on them itself.
class CPictureTrendView : public trendtest::CTestTrendView {
public:
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_pRegionXAxis;
};

// Builds the chart by hand, without a center manager: the test supplies the minute bars, the node
// sequence and the curves. UpdateMainMerchKLine then fills the nodes from the minute series, and
// the result is checked both as data and as pixels read back from the window.
TEST(TrendPicture, AOneDayChartWithItsTimeAndValueAxes)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
    CPictureTrendView view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &frame, 1));
    pt::Pump();
    // The regions must exist once the window is created, before there is any data; the curves
    // below are created on them.
    ASSERT_NE(view.m_pRegionMain, nullptr);

    CMerch* pMerch = MakeMerch(ERTStockCn, L"样本股份");
    // Opening price and previous close are equal, so the bar at 09:30 stands at 10, the value the
    // wave below swings around.
    pMerch->m_pRealtimePrice->m_fPriceOpen = 10.f;
    pMerch->m_pRealtimePrice->m_fPricePrevClose = 10.f;
    std::vector<CKLine> a;
    // Two runs of 120 bars stamped with their first minute, 09:30 to 11:29 and 13:00 to 14:59,
    // make 240 source bars.
    for (int hhmm : {930, 1300})
        for (int i = 0; i < 120; ++i) {
            CKLine k;
            k.m_TimeCurrent = At(kMon, hhmm) + CGmtTimeSpan(i * 60);
            // The count of bars so far is the phase, so the wave runs on across lunch without a
            // jump. Over 240 bars the angle goes from 0 to about 8, more than one full turn, so
            // the price reaches both about 9.7 and 10.3.
            const float f = 10.f + 0.3f * std::sin(float(a.size()) / 30.f);
            k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = f;
            k.m_fPriceAvg = 10.f;
            k.m_fVolume = 1000;
            a.push_back(k);
        }
    // The bars have to be in the minute series before UpdateMainMerchKLine runs, because it
    // rebuilds the record from there and leaves it empty without them.
    pMerch->GetOrCreateMerchKLineNode(EKTBMinute)->MergeKLines(a.data(), int(a.size()));
    view.SetDays({StockDay(kMon)});
    T_MerchNodeUserData* pData = view.AddRecord(pMerch, StockDay(kMon));
    pData->m_TrendTradingDayInfo.m_fPricePrevClose = 10.f;
    CNodeSequence* pNodes = view.CreateNodes();  // the chart frees it with the record
    pNodes->SetUserData(pData);                   // the record gives the percentage base
    pData->m_pKLinesShow = pNodes;
    // The price curve and the time axis are attached to the same node sequence, so a minute has
    // the same index in both.
    CChartCurve* pPrice = view.m_pRegionMain->CreateCurve(0x104203);
    pPrice->AttatchDrawer(new CChartDrawer(&view, 6));
    pPrice->AttatchNodes(pNodes);
    if (view.m_pRegionXAxis)
        view.m_pRegionXAxis->CreateCurve(0x4207)->AttatchNodes(pNodes);
    // Needs m_pKLinesShow set above, as the nodes are filled through it. The 240 source bars
    // become 241 nodes: each moves to the minute it closes, and the opening bar is put in front.
    ASSERT_TRUE(view.UpdateMainMerchKLine(pData));
    ASSERT_EQ(pNodes->GetSize(), 241);
    view.SplitRegion();
    view.m_pRegionMain->SetDrawFlag(ERDFAll);
    view.Draw();
    pt::Pump();
    // The picture is written before the pixels are judged, so it is there to look at when a colour
    // check fails.
    EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath("trend_1day.png")));
    const pt::Capture shot = pt::CaptureWindow(frame.m_hWnd);
    // The price line crosses the middle of the chart, and the value axes carry their texts.
    std::set<COLORREF> line, axis;
    // Column 450 is the middle of the 900 pixel window and columns 2 to 27 are a strip at its left
    // edge. Distinct colours are counted rather than named, so the test holds for whichever skin
    // is active; an empty column would give just one.
    for (int y = 30; y < 450; ++y) {
        line.insert(shot.at(450, y));
        for (int x = 2; x < 28; ++x)
            axis.insert(shot.at(x, y));
    }
    EXPECT_GE(line.size(), 2u);
    EXPECT_GT(axis.size(), 3u);
    view.DestroyWindow();
    frame.DestroyWindow();
    pt::Pump();
}

}  // namespace

#include "ctrlpack/SkinManager.h"
#include "quotemodel/MerchManager.h"

namespace {

// The whole view over the embedded market, as the program shows it: a merchandise, its data
// asked for and answered, the sub-chart chosen by its button.
struct T_ViewShot {
    // Stem of the picture's file name; the skin suffix and the extension are added for each run.
    const char* pszName;
    int iHhmm;    // the market clock
    int iDays;    // shown days
    int iKind;    // the sub-chart button pressed, -1 none
};

// Derives straight from the real view, not from CTestTrendView, so days and bars come by the
// view's own requests.
class CShotTrendView : public CIoViewTrend {
public:
    using CIoViewTrend::m_pRegionMain;
    using CIoViewTrend::m_SubRegions;
};

// Waits for the worker, then handles the messages its answers left for this thread. Handling them
// can start new requests, so one round may not be enough; the twenty rounds are run in full, with
// no early exit.
void Settle(CAbsCenterManager* pCenter)
{
    for (int i = 0; i < 20; ++i) {
        pCenter->WaitWorkerIdle(60000);
        pt::Pump();
    }
}

// Four shots in two skins give eight pictures. Each has its own center manager, because the market
// clock is part of the manager's configuration, and its own frame and view, so nothing carries
// over from one shot to the next.
TEST(TrendPicture, TheWholeViewBeforeTheOpenInTheSessionAndOverFiveDaysInBothSkins)
{
    const T_ViewShot aShots[] = {
        {"trend_preopen", 900, 1, -1},
        {"trend_volratio", 1400, 1, CIoViewTrend::kTrendKindVolRatio},
        {"trend_auction", 1400, 1, CIoViewTrend::kTrendKindAuction},
        {"trend_5day", 1400, 5, -1},
    };
    // The skin belongs to a singleton shared with other tests, so the old one is noted here and
    // put back after the last picture.
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        // Changed before the view is created, so the view is built and drawn under the skin its
        // file name states.
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        for (const T_ViewShot& s : aShots) {
            const std::string name = std::string(s.pszName) + (iSkin ? "_white" : "_black") + ".png";
            CAbsCenterManager* pCenter =
                CreateCenterManager(ticktest::TickCenterConfig("trend-picture", At(ticktest::kToday, s.iHhmm).GetTime()));
            ASSERT_NE(pCenter, nullptr);
            CMarket* pMarket = pCenter->GetMerchManager()->FindMarket(ticktest::kMarket);
            ASSERT_TRUE(pMarket && pMarket->m_MerchsPtr.GetSize() > 0);
            CMerch* pMerch = pMarket->m_MerchsPtr[0];
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                       nullptr));
            CShotTrendView v;
            ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &frame, 1));
            v.SetCenterManager(pCenter);
            pt::Pump();
            v.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
            // A new view is expected to show one day already, which the day count check below
            // confirms. More days are set before the request, so that it covers them.
            if (s.iDays > 1)
                v.SetTrendMultiDay(s.iDays, 1, 1);
            v.RequestViewData();
            Settle(pCenter);
            // A button's command id is the first id plus its kind, and it must be found in the row
            // before it is pressed. The second wait lets data asked for by the new sub-chart
            // arrive. The auction shot stays at one day, since choosing more days leaves that
            // chart.
            if (s.iKind >= 0) {
                ASSERT_LT(v.GetTrendBtnIndexById(UINT(CIoViewTrend::kTrendBtnFirstId + s.iKind)), int(v.m_aTrendBtn.size()))
                    << name;
                v.OnTrendBtnCommand(CIoViewTrend::kTrendBtnFirstId + s.iKind, 0);
                Settle(pCenter);
            }
            v.RefreshRegion();
            pt::Pump();
            v.Draw();
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name)));
            // The price line over the session's minutes, none before the open.
            if (s.iHhmm < 930)
                EXPECT_FALSE(picture::ShowsColours(v.m_hWnd, v.m_pRegionMain->GetRectCurves(), {v.GetIoViewColor(ESCPriceLine)}, 1, 8))
                    << name;
            else
                EXPECT_TRUE(picture::ShowsColours(v.m_hWnd, v.m_pRegionMain->GetRectCurves(), {v.GetIoViewColor(ESCPriceLine)}, 100, 24))
                    << name;
            // The value axis stands around the reference price, with or without minutes.
            const auto& aY = v.m_pRegionMain->GetYDivides();
            // The middle entry is the reference line, drawn double: with 5 divisions it is index
            // 2, with two on either side.
            ASSERT_GE(aY.size(), 3u) << name;
            EXPECT_EQ(aY[aY.size() / 2].m_eLineStyle, CAxisDivide::ELSDouble) << name;
            EXPECT_EQ(v.GetTrendMultiDay(), s.iDays) << name;
            // The list of held days grows only as day bars arrive, so its length shows that the
            // older days were really answered, not just asked for.
            EXPECT_EQ(int(v.m_aTrendMultiDayIOCTimes.GetSize()), s.iDays) << name;
            // At 09:00 the grid is cut at 09:01, before its first minute, so it is empty. At 14:00
            // one day gives 121 + 61 = 182 bars, and five days give 4 * 241 + 182 = 1146.
            if (s.iHhmm < 930) {
                EXPECT_EQ(v.GetMainData()->m_aKLinesFull.GetSize(), 0) << "no minute before the open";
            } else {
                // 241 minutes a past day; today 09:30 ... 11:30 and 13:01 ... 14:01 (now + 1).
                EXPECT_EQ(v.GetMainData()->m_aKLinesFull.GetSize(), (s.iDays - 1) * 241 + 121 + 61) << name;
            }
            if (s.iKind >= 0) {
                EXPECT_EQ(v.GetCurTrendKind(), s.iKind) << name;
            }
            // The view's window goes first and the view lets go of the manager; the frame follows,
            // and pending messages are handled while the manager still exists. Its release comes
            // last.
            v.DestroyWindow();
            v.SetCenterManager(nullptr);
            frame.DestroyWindow();
            pt::Pump();
            pCenter->Release();
        }
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}

}  // namespace

#include "commonlib/PathFactory.h"

#include <tinyxml.h>

namespace {

// The intraday element of the shipped K-line page, as the page reads it.
const TiXmlElement* FindTrendElement(const TiXmlNode* pNode)
{
    // Searches depth first and returns the first match in document order, or null. The type
    // attribute is tested for null before it is compared, as an element may lack it. The result
    // points into the document, which must outlive it.
    for (const TiXmlElement* p = pNode->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const char* pszType = p->Attribute("IoViewType");
        if (std::strcmp(p->Value(), "IoView") == 0 && pszType && std::strcmp(pszType, "IoViewTrend") == 0)
            return p;
        if (const TiXmlElement* q = FindTrendElement(p))
            return q;
    }
    return nullptr;
}

// The page makes the view as a child of zero size, reads its element and sizes it later: the
// row of sub-chart buttons comes along that road too, below the regions.
TEST(TrendPicture, TheViewOfTheShippedKLinePageHasItsButtonRow)
{
    const CString StrFile = CPathFactory::GetResourcePath() + L"workspace/KXianFenXi.cfm";
    TiXmlDocument Doc;
    ASSERT_TRUE(Doc.LoadFile(std::string(CW2A(StrFile, CP_UTF8)).c_str(), TIXML_ENCODING_UTF8));
    // The search works on const nodes while the element is handed on as non-const; the document
    // itself is not const, so the cast is valid.
    TiXmlElement* pElement = const_cast<TiXmlElement*>(FindTrendElement(&Doc));
    ASSERT_NE(pElement, nullptr);

    // The clock stands at 15:30, after the close.
    CAbsCenterManager* pCenter =
        CreateCenterManager(ticktest::TickCenterConfig("trend-page", At(ticktest::kToday, 1530).GetTime()));
    ASSERT_NE(pCenter, nullptr);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
    CShotTrendView v;
    v.SetCenterManager(pCenter);
    ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &frame, 1));
    // The merchandise comes from the element here, so there is no OnVDataMerchChanged call as in
    // the test above. The resize that follows has to place the buttons, which had no room in a
    // window of zero size.
    ASSERT_TRUE(v.FromXml(pElement));
    v.MoveWindow(0, 0, 900, 600);
    v.RequestViewData();
    Settle(pCenter);
    v.RefreshRegion();
    pt::Pump();
    v.Draw();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath("trend_page_element.png")));

    ASSERT_NE(v.GetMerchXml(), nullptr);
    std::vector<CString> aCaptions;
    for (const T_TrendBtn& b : v.m_aTrendBtn)
        aCaptions.push_back(b.m_Btn.GetCaption());
    // Compares the order as well as the texts.
    EXPECT_EQ(aCaptions, (std::vector<CString>{L"指标", L"成交量", L"量比", L"买卖力道", L"竞价图", L"风警线"}));
    for (const T_TrendBtn& b : v.m_aTrendBtn) {
        // With a bottom at 598 and a top no higher than 577, a button is at most 21 pixels tall
        // and leaves 2 pixels below it.
        const CRect rc = b.m_Btn.GetRect();
        EXPECT_EQ(rc.bottom, 598) << "placed along the bottom edge";
        EXPECT_GE(rc.top, 600 - 23);
        EXPECT_EQ(rc.Width(), 90);
        EXPECT_TRUE(b.m_Btn.IsVisiable());
    }
    // The regions end above the row, which shows the volume sub-chart selected.
    ASSERT_GE(v.m_SubRegions.GetSize(), 1);
    // The last sub-chart must end at 577 or higher, where the button row may begin, so that the
    // two do not overlap.
    EXPECT_LE(v.m_SubRegions[v.m_SubRegions.GetSize() - 1].m_pSubRegionMain->GetRectView().bottom, 600 - 23);
    EXPECT_EQ(v.GetCurTrendKind(), CIoViewTrend::kTrendKindVolume);
    const pt::Capture shot = pt::CaptureWindow(frame.m_hWnd);
    std::set<COLORREF> aRow;
    // Row 588 lies inside the button row, between 577 and 598, and six buttons of 90 pixels take
    // 540 of the 600 columns scanned. More than two colours means more than a plain fill with a
    // single frame colour.
    for (int x = 0; x < 600; ++x)
        aRow.insert(shot.at(x, 588));
    EXPECT_GT(aRow.size(), 2u) << "button frames and captions are drawn";

    v.DestroyWindow();
    v.SetCenterManager(nullptr);
    frame.DestroyWindow();
    pt::Pump();
    pCenter->Release();
}

}  // namespace
