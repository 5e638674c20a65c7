// The tick profile view over a merchandise whose deals the test gives it: the pages asked for,
// the day computed on the worker and swapped in, pushed deals, refused merchandise, the layout
// element, scrolling, changes of merchandise and interval during calculations, and pictures.
#include "ioview/chart/MarketProfileGrid.h"
#include "ioview/panels/IoViewMarketProfile.h"

#include "../market_folder_support.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/DlgMarketProfile.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace pt = platform::test;

constexpr int kTpvDay = 20240603;  // a trading Monday

// The time is read by its decimal digits: 1501 gives hour 15 and minute 1. It is not a count of
// minutes, so adding to it does not carry over the hour.
CGmtTime TpvAt(int hhmm, int ss = 0)
{
    return GmtTimeFromMarketTime(kTpvDay / 10000, kTpvDay / 100 % 100, kTpvDay % 100, hhmm / 100, hhmm % 100, ss);
}

// Deals from `from` on, a few seconds apart, prices wandering by cents around 10.00, whole
// lots with now and then an odd one.
std::vector<CTick> TpvDay(int n, int from = 930, uint32_t seed = 11, int iMaxStep = 4)
{
    // Each deal comes 0 to iMaxStep - 1 seconds after the one before, so the length of the day
    // follows from n and iMaxStep: 2600 deals at the default 4 take about 2600 * 1.5 = 3900
    // seconds. Several deals may share one second.
    std::vector<CTick> a;
    const auto Next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after very few
        // draws, which would show up in the small remainders taken below.
        return (seed >> 16) & 0x7fff;
    };
    int64_t t = TpvAt(from).GetTime();
    int cents = 1000;
    for (int i = 0; i < n; ++i) {
        t += Next() % iMaxStep;
        cents += int(Next() % 5) - 2;
        CTick d;
        d.m_TimeCurrent = CMsTime(CGmtTime(t));
        d.m_fPrice = float(cents) / 100.f;
        d.m_fVolume = Next() % 17 == 0 ? 150.f : float(100 * (1 + Next() % 30));
        a.push_back(d);
    }
    return a;
}

// The time and count are filled in for tick requests only; a request of a class not looked for is
// still recorded, with an empty kind.
struct T_TpvSent {
    std::string kind;
    int64_t iTime = 0;
    int iCount = 0;
};

// Stands in for the sending side of the view: requests are written down and go no further. No
// answer arrives by itself, so a test plays the server by filling the merchandise and calling the
// view's OnVData methods.
class CTestTickProfile : public CIoViewMarketProfile {
public:
    std::vector<T_TpvSent> aSent;

protected:
    DWORD SendViewRequest(CMmiCommBase& Req, DWORD) override
    {
        T_TpvSent s;
        if (auto* t = dynamic_cast<CMmiReqMerchTimeSales*>(&Req))
            s.kind = "ticks", s.iTime = t->m_TimeSpecify.GetTime(), s.iCount = t->m_iFrontCount;
        else if (dynamic_cast<CMmiReqRealtimePrice*>(&Req))
            s.kind = "price";
        else if (dynamic_cast<CMmiReqSpreatTable*>(&Req))
            s.kind = "spread";
        aSent.push_back(s);
        return 1;
    }
};

// "price:volume:letters:mark" of every row from the lowest price up.
std::string TpvRows(const CMarketProfileMap& map)
{
    std::string s;
    for (const auto& [key, cell] : map) {
        CStringA a(key.GetText()), l(cell.m_StrLetters);
        s += std::string(a.GetString()) + ":" + std::to_string(int(cell.m_fVolume)) + ":" + l.GetString() + ":" +
             std::to_string(cell.m_iMark) + " ";
    }
    return s;
}

class TickProfileView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server time is 14:00 of the test day. It decides whether the deals held already
        // cover the day or a page has to be asked for.
        center = CreateCenterManager(IoTestMarketConfig(5, TpvAt(1400).GetTime(), "tickprofile", "view"));
        ASSERT_NE(center, nullptr);
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        other = center->GetMerchManager()->FindMerch(L"600036", 1);
        ASSERT_NE(merch, nullptr);
        ASSERT_NE(other, nullptr);
        for (CMerch* m : {merch, other}) {
            CRealtimePrice* p = m->GetOrCreateRealtimePrice();
            p->m_fPricePrevClose = 10.f;
            p->m_fPriceHigh = 10.70f;  // a range of 1.40: the interval is 0.10
            p->m_fPriceLow = 9.30f;
            // Both start with an empty list that exists, so Expected can read m_pMerchTimeSales
            // without creating it.
            m->GetOrCreateTimeSales()->m_Ticks.RemoveAll();
        }
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 700, 900, nullptr,
                                    nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 900), &parent, 1));
        view.SetCenterManager(center);
        pt::Pump();
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        // The view is a member of the fixture and lives on after TearDown, so it has to let go of
        // the center before the center is released. The windows go first, while the center is
        // still there for whatever they do on closing.
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
        // The skin belongs to the whole program, so a test that changed it must not pass it on to
        // the next.
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    }
    // Replaces the list in place and tells the view nothing; the view learns of the deals only
    // through the OnVData call that a test makes afterwards.
    static void SetDeals(CMerch* m, const std::vector<CTick>& a)
    {
        CTickArray& t = m->GetOrCreateTimeSales()->m_Ticks;
        t.RemoveAll();
        for (const CTick& d : a)
            t.Add(d);
    }
    void Show(CMerch* m) { view.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m); }
    // Shown, and the page asked for answered with the deals the merchandise holds.
    void ShowAnswered(CMerch* m)
    {
        Show(m);
        view.OnVDataMerchTimeSalesUpdate(m, 0);
    }
    // Pumps until the worker's result is in (bounded so a fault cannot hang the run).
    bool WaitComputed()
    {
        // The bound is 4000 rounds with a sleep of at least 1 ms, so a wait that is meant to fail
        // takes four seconds or more.
        for (int i = 0; i < 4000; ++i) {
            pt::Pump();
            if (view.GetCalcState() == CIoViewMarketProfile::ECSComputed)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The profile of the deals as one calculation gives it.
    std::string Expected(CMerch* m, float fInterval)
    {
        std::vector<CString> aLetters;
        mprofile::InitPeriodLetters(aLetters, false);
        T_TickProfileInput in;
        in.m_fInterval = fInterval;
        in.m_iPeriod = view.GetSettings().m_iPeriod;
        in.m_iLotSize = m->m_MerchInfo.m_iVolScale;
        in.m_iDecimals = m->m_MerchInfo.m_iSaveDec;
        in.m_bHasOpenTime = true;
        in.m_TimeFirstOpen = TpvAt(930);
        in.m_pLetters = &aLetters;
        CTickProfile p;
        const CTickArray& t = m->m_pMerchTimeSales->m_Ticks;
        EXPECT_EQ(p.Calc(in, t.GetData(), int(t.GetSize())), CTickProfile::ERDone);
        return TpvRows(p.GetCells());
    }
    int TickRequests() const
    {
        int n = 0;
        for (const T_TpvSent& s : view.aSent)
            n += s.kind == "ticks";
        return n;
    }

    CAbsCenterManager* center = nullptr;
    CMerch* merch = nullptr;
    CMerch* other = nullptr;
    CWnd parent;
    CTestTickProfile view;
};

TEST_F(TickProfileView, TheDayIsComputedOnTheWorkerAndSwappedIn)
{
    // Steps of 0 to 5 seconds average 2.5, so 7000 deals span about 17500 seconds and end near
    // 14:20, later than the server time. With the open covered too, the view can calculate without
    // a page.
    SetDeals(merch, TpvDay(7000, 930, 11, 6));  // from 09:30 to past 14:00: the deals cover the day
    Show(merch);
    EXPECT_NEAR(view.GetSettings().m_fInterval, 0.10f, 1e-5);
    EXPECT_EQ(TickRequests(), 0);  // nothing to ask for
    ASSERT_TRUE(WaitComputed());
    EXPECT_EQ(TpvRows(view.GetProfile()), Expected(merch, 0.10f));
    // Equal rows would also come from two empty profiles; this makes sure there was something to
    // compare.
    EXPECT_GT(view.GetProfile().size(), 3u);
}

TEST_F(TickProfileView, PagesAreAskedForUntilTheDealsReachTheOpen)
{
    // The first request goes out on showing the merchandise, and each answer that does not reach
    // the open sends one more. In the last case answers 1 to 100 bring the total to 101 requests,
    // and answer 101 makes the view calculate with what it has.
    struct Case {
        const char* name;
        int iFrom;            // the first deal the merchandise holds
        int iAnswers;         // pages answered
        int iWantRequests;    // tick requests sent in all
        bool bComputed;
    } cases[] = {
        {"deals from the open: computed at once", 930, 1, 1, true},
        {"deals from 10:00: the page before them", 1000, 1, 2, false},
        {"never reaching the open: computed after 100 follow-ups", 1000, 101, 101, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMerch* m = k++ % 2 ? other : merch;
        view.aSent.clear();
        // Another merchandise first, so that each case starts afresh.
        Show(m == merch ? other : merch);
        // The first and third cases use the same merchandise, so its old deals must go before it
        // is shown, or the view would not start from an empty list.
        m->GetOrCreateTimeSales()->m_Ticks.RemoveAll();
        Show(m);
        ASSERT_EQ(view.GetCalcState(), CIoViewMarketProfile::ECSRequested);
        ASSERT_FALSE(view.aSent.empty());
        EXPECT_EQ(view.aSent.back().kind, "ticks");
        EXPECT_EQ(view.aSent.back().iTime, TpvAt(1501).GetTime());  // the close + 1 minute
        EXPECT_EQ(view.aSent.back().iCount, 5000);
        const size_t iFirst = view.aSent.size();
        SetDeals(m, TpvDay(400, c.iFrom));
        for (int i = 0; i < c.iAnswers; ++i)
            view.OnVDataMerchTimeSalesUpdate(m, 0);
        int n = 0;
        // Counting starts at iFirst - 1, the tick request sent on showing, so that one is part of
        // the expected number.
        for (size_t i = iFirst - 1; i < view.aSent.size(); ++i)
            n += view.aSent[i].kind == "ticks";
        EXPECT_EQ(n, c.iWantRequests);
        if (c.iWantRequests > 1) {
            // A follow-up asks for the deals before the earliest one held, so its time is that
            // deal's. The test leaves the list as it is, so a start at 10:00 never moves nearer to
            // the open.
            EXPECT_EQ(view.aSent.back().iTime, m->m_pMerchTimeSales->m_Ticks[0].m_TimeCurrent.GetTime().GetTime());
        }
        // In the case that keeps waiting, this runs through the whole bound before it returns
        // false.
        EXPECT_EQ(WaitComputed(), c.bComputed);
        if (c.bComputed) {
            EXPECT_EQ(TpvRows(view.GetProfile()), Expected(m, 0.10f));
        }
    }
}

TEST_F(TickProfileView, PushedDealsGrowTheProfileAsOneCalculationWould)
{
    std::vector<CTick> day = TpvDay(2600);
    SetDeals(merch, std::vector<CTick>(day.begin(), day.begin() + 2000));
    ShowAnswered(merch);
    ASSERT_TRUE(WaitComputed());
    // The first step adds a single deal, the others 99 and 500. WaitComputed would be of no use
    // here: the state stays computed, so it would return at once with the old rows.
    for (int upTo : {2001, 2100, 2600}) {
        SetDeals(merch, std::vector<CTick>(day.begin(), day.begin() + upTo));
        // The call names only the merchandise; which deals are new the view has to work out from
        // the longer list.
        view.OnVDataRealtimeTickUpdate(merch);
        // The new result comes without the calculating state: the profile stays on show.
        for (int i = 0; i < 2000 && TpvRows(view.GetProfile()) != Expected(merch, 0.10f); ++i) {
            pt::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(TpvRows(view.GetProfile()), Expected(merch, 0.10f)) << upTo;
        EXPECT_EQ(view.GetTicks().GetSize(), upTo);
    }
}

TEST_F(TickProfileView, OnlyStocksAreTaken)
{
    SetDeals(merch, TpvDay(300));
    Show(merch);
    // Market 0 holds the index under this code, while the stocks of these tests are in market 1.
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    Show(index);
    EXPECT_EQ(view.GetMerchXml(), merch);
    // A code and market that fit a stock are not enough: without the merchandise itself the view
    // keeps what it shows.
    view.OnVDataMerchChanged(1, L"600000", nullptr);
    EXPECT_EQ(view.GetMerchXml(), merch);
}

TEST_F(TickProfileView, LayoutElement)
{
    Show(merch);
    view.OnCycleChange(30);
    view.OnVolumeRangeChange(0);
    const CString StrXml = view.ToXml();
    CStringA a(CW2A(StrXml, CP_UTF8));
    // The attribute names, MakretId and sgment among them, are part of the stored layout, and the
    // elements read below use the same spelling. The skip value is the interval the view found
    // from the day's range.
    EXPECT_NE(std::string(a.GetString()).find("IoViewType=\"IoViewMarketProfile\" MerchCode=\"600000\" MakretId=\"1\" "
                                              "sgment=\"30\" skip=\"0.100000\" range=\"0\""),
              std::string::npos)
        << a.GetString();

    // The cases share one view and depend on their order. The first sets 60 and 70; the second is
    // accepted, but its 7 and 170 are out of range, so those values stay, as they do when an
    // element is refused.
    struct Case {
        const char* name;
        const char* xml;
        bool bTaken;
        int iPeriod, iPercent;
    } cases[] = {
        {"read back", "<IoView IoViewType=\"IoViewMarketProfile\" MerchCode=\"600036\" MakretId=\"1\" sgment=\"60\" "
                      "skip=\"-1.000000\" range=\"70\"/>", true, 60, 70},
        {"out of range kept", "<IoView IoViewType=\"IoViewMarketProfile\" MerchCode=\"600036\" MakretId=\"1\" "
                              "sgment=\"7\" range=\"170\"/>", true, 60, 70},
        {"the hourglass's element", "<IoView IoViewType=\"IoViewHourGlass\" MerchCode=\"600000\" MakretId=\"1\"/>", false,
         60, 70},
        {"not a view", "<Other IoViewType=\"IoViewMarketProfile\"/>", false, 60, 70},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        EXPECT_EQ(view.FromXml(doc.RootElement()), c.bTaken) << c.name;
        EXPECT_EQ(view.GetSettings().m_iPeriod, c.iPeriod) << c.name;
        EXPECT_EQ(view.GetSettings().m_iPercent, c.iPercent) << c.name;
    }
    // Comes from the two accepted elements; the hourglass's element names 600000 and must not have
    // switched the view back.
    EXPECT_EQ(view.GetMerchXml(), other);
}

TEST_F(TickProfileView, TheWheelScrollsOnlyRowsThatDoNotFit)
{
    SetDeals(merch, TpvDay(3000));
    ShowAnswered(merch);
    ASSERT_TRUE(WaitComputed());
    pt::Pump();
    const auto Wheel = [&](int delta) {
        MSG msg{};
        msg.hwnd = view.m_hWnd;
        msg.message = WM_MOUSEWHEEL;
        // The wheel distance is a signed 16 bit value in the high word. Going through short and
        // WORD keeps -120 as its bit pattern without spilling into other bits.
        msg.wParam = MAKEWPARAM(0, WORD(short(delta)));
        EXPECT_TRUE(view.PreTranslateMessage(&msg));
        pt::Pump();
    };
    // Tall enough for every row: nothing moves.
    view.MoveWindow(0, 0, 700, 4000);
    pt::Pump();
    ASSERT_TRUE(view.AllRowsFit());
    Wheel(-120);
    EXPECT_EQ(view.GetFirstVisibleRow(), 0);
    // Short: down one row, back up to the first, which lays every row out again.
    view.MoveWindow(0, 0, 700, 300);
    pt::Pump();
    ASSERT_FALSE(view.AllRowsFit());
    Wheel(-120);
    Wheel(-120);
    EXPECT_EQ(view.GetFirstVisibleRow(), 2);
    // The map runs from the lowest price up while the view draws the highest price first, so the
    // last entry is row 0, the first to leave when scrolling down.
    const auto top = view.GetProfile().rbegin();
    EXPECT_EQ(top->second.m_Rect.bottom, 0);  // scrolled out
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(view.GetFirstVisibleRow(), 0);
    EXPECT_GT(view.GetProfile().rbegin()->second.m_Rect.bottom, 0);
    // One more notch up at the first row must not take the index below 0.
    Wheel(120);
    EXPECT_EQ(view.GetFirstVisibleRow(), 0);
}

// The embedded settings: its entries reach the view, and once it went a new one is made.
TEST_F(TickProfileView, TheSettingsDialogDrivesTheViewAndIsMadeAnewAfterItWent)
{
    // The dialog is there as soon as the view has been created, before any merchandise is shown.
    CDlgMarketProfile* dlg = view.GetSettingDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_EQ(dlg->GetMode(), int(CDlgMarketProfile::kModeTickProfile));
    EXPECT_FALSE(dlg->GetDlgItem(CDlgMarketProfile::IDC_DAYS)->IsWindowVisible());
    SetDeals(merch, TpvDay(3000));
    ShowAnswered(merch);
    ASSERT_TRUE(WaitComputed());
    EXPECT_NEAR(dlg->GetPriceInterval(), 0.10f, 1e-5);  // the view shows the interval it found

    // Setting the text does not reach the view; the Apply call hands it over. The new interval
    // starts a new calculation, so the rows are compared only after waiting again.
    dlg->SetDlgItemText(CDlgMarketProfile::IDC_INTERVAL, L"0.05");
    dlg->ApplyIntervalEdit();
    EXPECT_NEAR(view.GetSettings().m_fInterval, 0.05f, 1e-6);
    ASSERT_TRUE(WaitComputed());
    EXPECT_EQ(TpvRows(view.GetProfile()), Expected(merch, 0.05f));
    dlg->SetDlgItemText(CDlgMarketProfile::IDC_RANGE, L"70");
    dlg->ApplyRangeEdit();
    EXPECT_EQ(view.GetSettings().m_iPercent, 70);

    dlg->DestroyWindow();
    pt::Pump();
    EXPECT_EQ(view.GetSettingDialog(), nullptr);
    view.CreateSettingDialog();
    ASSERT_NE(view.GetSettingDialog(), nullptr);
    EXPECT_TRUE(::IsWindow(view.GetSettingDialog()->GetSafeHwnd()));
    // The new dialog starts from the view's settings, so the 0.05 entered in the old one is still
    // there.
    EXPECT_NEAR(view.GetSettingDialog()->GetPriceInterval(), 0.05f, 1e-6);
}

// Changes of merchandise and interval while the worker computes: nothing hangs, no old result
// is shown, and the last change's profile is the one that stays.
TEST_F(TickProfileView, ChangesDuringCalculationsKeepOnlyTheLastResult)
{
    // Thirty thousand deals make each calculation long enough for later changes to overtake it.
    // The two seeds give different days, so a result taken from the wrong merchandise would be
    // seen.
    SetDeals(merch, TpvDay(30000, 930, 11, 2));
    SetDeals(other, TpvDay(30000, 930, 99, 2));
    for (int i = 0; i < 1000; ++i) {
        ShowAnswered(i % 2 ? other : merch);
        view.OnPriceIntervalChange(i % 3 ? 0.05f : 0.10f);
        // Pumping only on each 50th round lets many changes pile up between looks at the message
        // queue, while some results still arrive in the middle of the run.
        if (i % 50 == 0)
            pt::Pump();
    }
    // The last: 999 is odd (other), 999 % 3 == 0 (0.10).
    ASSERT_TRUE(WaitComputed());
    EXPECT_EQ(view.GetMerchXml(), other);
    EXPECT_EQ(TpvRows(view.GetProfile()), Expected(other, 0.10f));
    // Closing the view in the middle of a step returns at once.
    view.OnPriceIntervalChange(0.05f);
    // TearDown calls DestroyWindow on the view again, which does nothing once the window is gone.
    view.DestroyWindow();
}

TEST_F(TickProfileView, Pictures)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        // The skin has to change before the view is notified, since the update takes its colours
        // from the skin that is current at that moment.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(ESFUSkin);
        SetDeals(merch, TpvDay(2400));
        Show(skin ? merch : other);
        ShowAnswered(merch);
        view.OnVolumeRangeChange(70);
        ASSERT_TRUE(WaitComputed());
        view.RedrawWindow();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "tickprofile_white.png" : "tickprofile_black.png")));
        // The setting bar's labels on the bar's colour of the skin now shown, in ink.
        CDlgMarketProfile* pBar = view.GetSettingDialog();
        ASSERT_NE(pBar, nullptr);
        const pt::Capture cap = pt::CaptureWindow(pBar->m_hWnd);
        const COLORREF clrBar = CSkinManager::Ins()->GetOneColor(9);
        for (int id : {CDlgMarketProfile::IDC_CYCLE_LABEL, CDlgMarketProfile::IDC_INTERVAL_LABEL, CDlgMarketProfile::IDC_RANGE_LABEL}) {
            CWnd* pLabel = pBar->GetDlgItem(id);
            ASSERT_NE(pLabel, nullptr);
            const CRect rc = picture::ChildInCapture(pBar->m_hWnd, pLabel->m_hWnd);
            // More than half of the label close to the bar's colour shows that its background
            // follows the new skin; the ink check then shows that the text has not vanished into
            // it.
            EXPECT_GT(picture::ShareNear(cap, rc, clrBar, 8), 0.5) << "label " << id;
            EXPECT_TRUE(picture::HasInk(cap, rc, clrBar)) << "label " << id;
        }
        // Rows of prices, volumes and letters on the view.
        const pt::Capture shot = pt::CaptureWindow(view.m_hWnd);
        // The most frequent colour is taken as the background, and the top 100 pixels are left out
        // so that the setting bar does not count. Ink spread over more than 150 pixels in height
        // needs several rows, not just one line of text.
        EXPECT_GT(picture::InkBounds(shot, CRect(0, 100, shot.width, shot.height), picture::MostFrequent(shot)).Height(), 150);
    }
}

}  // namespace
