// The hourglass view over the embedded market: it asks for day and 5-minute bars, its
// worker builds five days of letters, the grid shows one column per day (or per group of
// merged days) with the marks; settings changes recompute; a merchandise whose bars never
// come shows "没有数据" after 30 requests; the settings persist and out-of-range ones are
// refused. Pictures in both skins.
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/stub_center.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/DlgHourGlass.h"
#include "dialog/settings/DlgMarketProfile.h"
#include "ioview/chart/IoViewHourGlass.h"
#include "ioview/report/report_test_support.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pt = platform::test;
using hourclass::CIoViewHourGlass;

namespace {

// Answers nothing: K-line requests are only counted.
class HgSilentCenter : public apptest::StubCenter {
public:
    // Borrows the real market: merchandise and server time come from it, while requests stop here,
    // so no bars arrive through this centre.
    explicit HgSilentCenter(CAbsCenterManager* pMarket) : m_pMarket(pMarket) {}
    CMerchManager* GetMerchManager() override { return m_pMarket->GetMerchManager(); }
    CGmtTime GetServerTime() const override { return m_pMarket->GetServerTime(); }
    int RequestData(const CMmiCommBase& Req, int, int) override
    {
        if (MmiCast<CMmiReqMerchKLine>(&Req))
            ++iKLineRequests;
        return 1;
    }
    CAbsCenterManager* m_pMarket;
    int iKLineRequests = 0;
};

class HourGlassView : public ::testing::Test {
public:
    // One market is shared by the suite, so bars loaded by one test can still be held in the next;
    // a test that needs a merchandise without bars has to remove them itself.
    static void SetUpTestSuite()
    {
        s_pMarket = CreateCenterManager(ReportCenterConfig("hourglass", 5));
        // Waits in at most 200 rounds for the market to be ready; a market that could not be
        // created ends the loop at once and is caught by SetUp.
        for (int i = 0; s_pMarket && i < 200 && !s_pMarket->IsMarketReady(); ++i)
            s_pMarket->WaitWorkerIdle(100);
    }
    static void TearDownTestSuite()
    {
        if (s_pMarket)
            s_pMarket->Release();
        s_pMarket = nullptr;
    }

protected:
    void SetUp() override
    {
        ASSERT_NE(s_pMarket, nullptr);
        app.m_pDocument = new CPlexarDoc;
        // The document borrows the shared market. TearDown clears this pointer before deleting the
        // document, and the suite's teardown does the release.
        app.m_pDocument->m_pAbsCenterManager = s_pMarket;
        iSkin = CSkinManager::GetSkinType();
    }
    void TearDown() override
    {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        delete app.m_pDocument;
        app.m_pDocument = nullptr;
        pt::Pump();
    }
    CMerch* Find(int iMarketId, const wchar_t* pszCode)
    {
        CMerch* p = nullptr;
        s_pMarket->GetMerchManager()->FindMerch(pszCode, iMarketId, p);
        return p;
    }
    // Lets the market answer and the worker compute until done() or a while has passed.
    static void Settle(const std::function<bool()>& done)
    {
        // Running out of rounds reports nothing, so callers must check the state themselves
        // afterwards. Messages are pumped before done() is asked, so that results waiting in the
        // message queue are handled first.
        for (int i = 0; i < 400; ++i) {
            s_pMarket->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return;
            ::Sleep(5);
        }
    }
    void Open(CIoViewHourGlass& view, CAbsCenterManager* pCenter, int cx = 900, int cy = 660)
    {
        // A fatal check in a helper leaves only the helper: the test goes on after a failed Open.
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view.SetCenterManager(pCenter);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &frame, 9));
        pt::Pump();
    }
    void Close(CIoViewHourGlass& view)
    {
        // The order matters: the child window goes before its frame, pending messages are handled
        // while the centre is still set, and then the centre is taken away. The frame must be
        // destroyed because a later Open creates it again on the same CWnd.
        view.DestroyWindow();
        frame.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
    }
    static bool Done(CIoViewHourGlass& v) { return v.GetCalcState() == CIoViewHourGlass::ECSDone && !v.IsCalculating(); }

    static inline CAbsCenterManager* s_pMarket = nullptr;
    CPlexarApp app;
    CWnd frame;
    int iSkin = 0;
};

// Each day column: its header, and letters with the open and close marks.
void HgCheckDayColumns(CIoViewHourGlass& view)
{
    CGridCtrlSys& g = view.GetGrid();
    ASSERT_TRUE(g.GetSafeHwnd());
    // Three header rows stand above the price levels, so the letters start at row 3.
    EXPECT_EQ(int(view.GetPriceLevels().size()) + 3, g.GetRowCount());
    EXPECT_EQ(CString(L"Date"), g.GetItemText(0, 0));
    EXPECT_EQ(CString(L"HighPrice"), g.GetItemText(1, 0));
    for (int c = 1; c < g.GetColumnCount(); ++c) {
        EXPECT_EQ(L'[', g.GetItemText(0, c)[0]) << c;
        int iOpen = 0, iClose = 0, iA = 0;
        for (int r = 3; r < g.GetRowCount(); ++r) {
            const CString s = g.GetItemText(r, c);
            // Find gives -1 for no match, so the comparison adds 1 for each cell holding the mark.
            // Over the whole column the sums must be exactly one open and one close.
            iOpen += s.Find(L"★") >= 0;
            iClose += s.Find(L"☆") >= 0;
            iA += s.Left(2) == L"A ";
        }
        EXPECT_EQ(1, iOpen) << "column " << c;
        EXPECT_EQ(1, iClose) << "column " << c;
        EXPECT_GE(iA, 1) << "column " << c;
    }
}

TEST_F(HourGlassView, FiveDaysOfLettersSingleAndMergedInBothSkins)
{
    CMerch* pMerch = Find(1, L"600000");
    ASSERT_NE(pMerch, nullptr);
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin ? "white" : "black");
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CIoViewHourGlass view;
        Open(view, s_pMarket);
        view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        Settle([&] { return Done(view); });
        ASSERT_EQ(CIoViewHourGlass::ECSDone, view.GetCalcState());
        // No day count has been set here, so five is the view's own starting value.
        ASSERT_EQ(5u, view.GetDayProfiles().size());
        EXPECT_TRUE(view.GetSettings().HasInterval());
        EXPECT_EQ(6, view.GetGrid().GetColumnCount());
        HgCheckDayColumns(view);
        // The last shown day is a completed one: before Monday's close, the Friday before.
        const CGmtTime Last(view.GetDayProfiles().rbegin()->first);
        // Days of the week count from 1 for Sunday, so 6 is Friday.
        EXPECT_EQ(6, Last.GetDayOfWeek());
        ASSERT_NE(view.GetSettingsDialog(), nullptr);
        EXPECT_EQ(15, view.GetSettingsDialog()->GetComboValue(CDlgMarketProfile::IDC_CYCLE));
        view.OnVolumeRangeChange(70);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(skin ? "hourglass_days_white.png" : "hourglass_days_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid()));

        view.OnMergeDaysChange(3);
        pt::Pump();
        // Five days merged by three give one group of three and one of two: two columns, and three
        // with the captions.
        ASSERT_EQ(2u, view.GetDayGroups().size());
        EXPECT_EQ(3, view.GetGrid().GetColumnCount());
        EXPECT_NE(-1, view.GetGrid().GetItemText(0, 1).Find(L" -> "));
        EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(skin ? "hourglass_merged_white.png" : "hourglass_merged_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid()));
        // Each round has its own view but shares the fixture's frame, so both windows must be gone
        // before the next Open.
        Close(view);
    }
}

TEST_F(HourGlassView, SettingsChangesRecomputeAndDropOlderResults)
{
    CMerch* pMerch = Find(1, L"600000");
    ASSERT_NE(pMerch, nullptr);
    CIoViewHourGlass view;
    Open(view, s_pMarket);
    view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    Settle([&] { return Done(view); });
    ASSERT_EQ(CIoViewHourGlass::ECSDone, view.GetCalcState());
    const size_t nFine = view.GetPriceLevels().size();
    const float fInterval = view.GetSettings().m_fInterval;

    // A coarser grid: fewer levels, each a multiple of the interval above the base.
    const uint64_t uGen = view.GetGeneration();
    view.OnPriceIntervalChange(fInterval * 4);
    // The generation rises within the call itself, before any message is pumped; from then on a
    // result of the earlier generation no longer counts.
    EXPECT_GT(view.GetGeneration(), uGen);
    Settle([&] { return Done(view); });
    ASSERT_EQ(CIoViewHourGlass::ECSDone, view.GetCalcState());
    EXPECT_LT(view.GetPriceLevels().size(), nFine);

    // A 60-minute period asks for 60-minute bars and gives fewer letters a day.
    view.OnCycleChange(60);
    Settle([&] { return Done(view); });
    ASSERT_EQ(CIoViewHourGlass::ECSDone, view.GetCalcState());
    EXPECT_EQ(60, view.GetSettings().m_iPeriod);
    int iMaxLetters = 0;
    // Finds the largest letter count of any cell on any day, so one crowded cell is enough to
    // break the upper limit.
    for (const auto& [iKey, Day] : view.GetDayProfiles())
        for (const auto& [StrPrice, Cell] : Day)
            iMaxLetters = std::max(iMaxLetters, Cell.GetLetterCount());
    EXPECT_GE(iMaxLetters, 1);
    EXPECT_LE(iMaxLetters, 5);  // 09:30-15:00 is at most five hour letters (A B D E, lunch skipped)

    // Ten days.
    view.OnDaysChange(10);
    // Done alone could be satisfied by the five days still shown, so the wait also asks for ten.
    Settle([&] { return Done(view) && view.GetDayProfiles().size() == 10; });
    EXPECT_EQ(10u, view.GetDayProfiles().size());
    EXPECT_EQ(11, view.GetGrid().GetColumnCount());
    Close(view);
}

TEST_F(HourGlassView, ThirtyRequestsWithoutBarsShowNoData)
{
    HgSilentCenter center(s_pMarket);
    CMerch* pMerch = Find(1, L"600000");
    ASSERT_NE(pMerch, nullptr);
    CIoViewHourGlass view;
    Open(view, &center, 700, 400);
    // No bars held (the market's other tests may have brought some); none will come.
    for (E_KLineTypeBase e : {EKTBDay, EKTB5Min, EKTBHour})
        if (CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(e))
            pNode->m_KLines.RemoveAll();
    // The view asks once itself; every answer that leaves bars missing asks again.
    view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    ASSERT_EQ(CIoViewHourGlass::ECSRequested, view.GetCalcState());
    EXPECT_EQ(1, center.iKLineRequests);
    // The limit of 40 lies above the 30 expected, so a view that never gave up would show as a
    // count of more than 30 instead of hanging the test. The first request has already been made,
    // so 29 more follow from these updates.
    for (int i = 0; i < 40 && view.GetCalcState() == CIoViewHourGlass::ECSRequested; ++i)
        view.OnVDataMerchKLineUpdate(pMerch, EKTBDay);
    EXPECT_EQ(30, center.iKLineRequests);
    EXPECT_EQ(CIoViewHourGlass::ECSNoData, view.GetCalcState());
    view.Invalidate();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath("hourglass_nodata.png")));
    // The text is there: enough ink in the middle of the area below the settings.
    const pt::Capture shot = pt::CaptureWindow(view.m_hWnd);
    // Any pixel differing from the view's background counts as ink. The rectangle is 200 by 150
    // pixels, or 30000, and sits around the middle of the 700-wide view, where x is 350.
    int iInk = 0;
    const COLORREF clrBack = view.GetIoViewColor(ESCBackground);
    for (int y = 150; y < 300; ++y)
        for (int x = 250; x < 450; ++x)
            iInk += shot.at(x, y) != clrBack;
    EXPECT_GT(iInk, 20);
    // Another refresh starts the count again.
    view.OnVDataForceUpdate();
    EXPECT_EQ(CIoViewHourGlass::ECSRequested, view.GetCalcState());
    // The count is 1, not 31: the refresh clears it and then asks once.
    EXPECT_EQ(1, view.GetRequestCount());
    Close(view);
}

TEST_F(HourGlassView, SettingsPersistAndAnotherViewsElementIsRefused)
{
    CMerch* pMerch = Find(1, L"600000");
    ASSERT_NE(pMerch, nullptr);
    CIoViewHourGlass view;
    HgSilentCenter center(s_pMarket);
    Open(view, &center, 700, 400);
    TiXmlDocument doc;
    doc.Parse("<IoView IoViewType=\"IoViewHourGlass\" MerchCode=\"600000\" MakretId=\"1\" sgment=\"30\" "
              "skip=\"0.050000\" range=\"0\"/>");
    ASSERT_TRUE(view.FromXml(doc.RootElement()));
    EXPECT_EQ(pMerch, view.GetMerchXml());
    EXPECT_EQ(30, view.GetSettings().m_iPeriod);
    EXPECT_EQ(0, view.GetSettings().m_iPercent);
    ASSERT_NE(view.GetSettingsDialog(), nullptr);
    EXPECT_EQ(30, view.GetSettingsDialog()->GetComboValue(CDlgMarketProfile::IDC_CYCLE));

    const CString StrXml = view.ToXml();
    // Find returns the position or -1, so a result other than -1 means the attribute was written.
    // A range of 0 is written too, not left out.
    EXPECT_NE(-1, StrXml.Find(L"IoViewType=\"IoViewHourGlass\""));
    EXPECT_NE(-1, StrXml.Find(L"sgment=\"30\""));
    EXPECT_NE(-1, StrXml.Find(L"range=\"0\""));
    EXPECT_NE(-1, StrXml.Find(L"MerchCode=\"600000\""));

    TiXmlDocument bad;
    bad.Parse("<IoView IoViewType=\"IoViewHourGlass\" sgment=\"7\" range=\"300\" skip=\"-3\"/>");
    // This view never gets a window; reading settings has to work without one.
    CIoViewHourGlass fresh;
    // All three values are refused, yet the element itself is accepted: 7 leaves the period at 15,
    // 300 leaves the percent at 0 and -3 leaves the interval unset.
    ASSERT_TRUE(fresh.FromXml(bad.RootElement()));
    EXPECT_EQ(15, fresh.GetSettings().m_iPeriod);
    EXPECT_EQ(0, fresh.GetSettings().m_iPercent);
    EXPECT_FALSE(fresh.GetSettings().HasInterval());

    TiXmlDocument other;
    other.Parse("<IoView IoViewType=\"IoViewMarketProfile\" MerchCode=\"600000\" MakretId=\"1\"/>");
    // The type attribute decides here: the merchandise is a valid one, but the element belongs to
    // another view.
    EXPECT_FALSE(fresh.FromXml(other.RootElement()));
    Close(view);
}

TEST_F(HourGlassView, AThousandChangesDuringCalculationsEndOnTheLastMerchandise)
{
    CMerch* a = Find(1, L"600000");
    CMerch* b = Find(1, L"600004");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    CIoViewHourGlass view;
    Open(view, s_pMarket);
    view.OnVDataMerchChanged(a->GetMarketId(), a->GetCode(), a);
    Settle([&] { return Done(view); });
    view.OnVDataMerchChanged(b->GetMarketId(), b->GetCode(), b);
    Settle([&] { return Done(view); });
    ASSERT_EQ(CIoViewHourGlass::ECSDone, view.GetCalcState());
    // Both have their bars now: every change starts a calculation at once.
    const float fStepA = 0.01f, fStepB = 0.02f;
    // Every third step changes the merchandise, the others the interval. Steps 0, 3, 6 and 9 pick
    // a, b, a and b, so each of these is a real change. Step 1 sets 0.02 * 2 = 0.04, step 2 sets
    // 0.01 * 3 = 0.03.
    for (int i = 0; i < 1000; ++i) {
        CMerch* p = (i % 2) ? b : a;
        if (i % 3 == 0)
            view.OnVDataMerchChanged(p->GetMarketId(), p->GetCode(), p);
        else
            view.OnPriceIntervalChange((i % 2) ? fStepB * (1 + i % 5) : fStepA * (1 + i % 5));
        if (i % 10 == 0)
            pt::Pump();  // results arriving in the middle are swapped in or dropped
    }
    // Step 999 is divisible by three and odd, so the loop ended on b and this is a real change
    // back to a.
    view.OnVDataMerchChanged(a->GetMarketId(), a->GetCode(), a);
    Settle([&] { return Done(view); });
    ASSERT_EQ(CIoViewHourGlass::ECSDone, view.GetCalcState());
    EXPECT_EQ(a, view.GetMerchXml());
    // The profile shown is the last merchandise's: its levels lie within its own days' range.
    float fLow = 1e9f, fHigh = -1;
    // Collects the lowest low and highest high of the days used; the starting values lie far
    // outside real prices, so the first bar replaces both.
    for (INT_PTR i = 0; i < view.GetCollectedDayKLines().GetSize(); ++i) {
        fLow = std::min(fLow, view.GetCollectedDayKLines()[i].m_fPriceLow);
        fHigh = std::max(fHigh, view.GetCollectedDayKLines()[i].m_fPriceHigh);
    }
    ASSERT_FALSE(view.GetPriceLevels().empty());
    EXPECT_GE(view.GetPriceLevels().front(), fLow - 0.001f);
    // The top level may lie above the highest price, since levels are whole steps of the interval;
    // two steps are allowed.
    EXPECT_LE(view.GetPriceLevels().back(), fHigh + view.GetSettings().m_fInterval * 2);
    Close(view);  // closing while nothing or something runs returns
}

TEST_F(HourGlassView, TheWindowShowsTheToolBarsMerchandise)
{
    CMerch* pMerch = Find(1, L"600000");
    ASSERT_NE(pMerch, nullptr);
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"M", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, nullptr));
    // Points at a local window, so it is cleared again before that window is destroyed.
    app.m_pMainWnd = &main;
    // 2 comes back with and without a merchandise, so the result does not tell whether a window
    // opened; GetOpen does.
    EXPECT_EQ(2, CDlgHourGlass::ShowForMerch(nullptr));
    EXPECT_EQ(nullptr, CDlgHourGlass::GetOpen()) << "no merchandise, no window";
    EXPECT_EQ(2, CDlgHourGlass::ShowForMerch(pMerch));
    CDlgHourGlass* pDlg = CDlgHourGlass::GetOpen();
    ASSERT_NE(pDlg, nullptr);
    CRect rc;
    pDlg->GetWindowRect(&rc);
    // 900 x 688, as far as the screen allows (the test screen is smaller).
    EXPECT_GE(rc.Width(), std::min(900, ::GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_LE(rc.Width(), 900 + 20);
    // On a screen 600 high this asks for at least 580; on one of 1080 for at least 668.
    EXPECT_GE(rc.Height(), std::min(688, ::GetSystemMetrics(SM_CYSCREEN)) - 20);
    CString StrTitle;
    pDlg->GetWindowText(StrTitle);
    EXPECT_EQ(CString(L"市场轮廓"), StrTitle);
    ASSERT_NE(pDlg->GetView(), nullptr);
    EXPECT_TRUE(pDlg->GetView()->IsHostedInDialog());
    EXPECT_EQ(pMerch, pDlg->GetView()->GetMerchXml());
    Settle([&] { return Done(*pDlg->GetView()); });
    EXPECT_EQ(CIoViewHourGlass::ECSDone, pDlg->GetView()->GetCalcState());
    EXPECT_TRUE(pt::RenderToPng(pDlg->m_hWnd, pt::OutputPath("hourglass_dialog.png")));
    EXPECT_TRUE(picture::GridTextsDrawn(pDlg->GetView()->GetGrid())) << "the window shows the letters";
    // Showing again reuses the open window.
    EXPECT_EQ(2, CDlgHourGlass::ShowForMerch(pMerch));
    EXPECT_EQ(pDlg, CDlgHourGlass::GetOpen());
    // Closing only hides it; the next request shows the same window and view.
    hourclass::CIoViewHourGlass* pView = pDlg->GetView();
    pDlg->SendMessage(WM_CLOSE);
    pt::Pump();
    EXPECT_EQ(pDlg, CDlgHourGlass::GetOpen());
    EXPECT_FALSE(pDlg->IsWindowVisible());
    CMerch* pOther = Find(0, L"000001");
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(2, CDlgHourGlass::ShowForMerch(pOther));
    EXPECT_EQ(pDlg, CDlgHourGlass::GetOpen());
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(pView, pDlg->GetView());
    EXPECT_EQ(pOther, pView->GetMerchXml());
    // Destroying, unlike closing, ends the window: GetOpen must then be null, and pDlg is not used
    // any more.
    pDlg->DestroyWindow();
    pt::Pump();
    EXPECT_EQ(nullptr, CDlgHourGlass::GetOpen());
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    pt::Pump();
}

}  // namespace
