// The history dialog's day step: Page Up and Page Down move to the day bar before or after,
// clamped to the merchandise's first and last day bar, hand the day to both views and ask
// for the data once the key is released; its minute tick query is in history mode for that
// day. The band between the panes drags the split; a double click on the right pane toggles
// the chart. The filter dialog takes only a full non-negative decimal.
#include "dialog/settings/DlgFilterTimeSale.h"
#include "dialog/settings/DlgHistoryTrend.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks the history dialog's day step and splitter and the filter dialog's number check, mostly
// by handing made-up messages straight to PreTranslateMessage. This subclass makes that method
// callable from the tests and replaces the data request with a counter. The fixture builds a
// center with a fixed clock and one merchandise holding five known day bars, and each test creates
// its own modeless dialog over it. Those dialogs live on the stack, so a test destroys the window
// before the object goes out of scope.
class CCountingHistory : public CDlgHistoryTrend {
public:
    using CDlgHistoryTrend::CDlgHistoryTrend;
    using CDlgHistoryTrend::PreTranslateMessage;
    int iRequests = 0;

protected:
    // Does not call the base method, so no data is asked for and a test sees just how often the
    // dialog wanted it.
    void RequestViews() override { ++iRequests; }
};

// Dates written as year, month and day in one number, in ascending order. The first and last are
// where the steps have to stop.
const int kBars[] = {20240527, 20240528, 20240529, 20240530, 20240531};

class HistoryDayStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        // A fixed seed and a manual clock make runs repeatable; the clock stands at 14:00 on 3
        // June 2024, after the last bar, so all five bars lie in the past.
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = GmtTimeFromMarketTime(2024, 6, 3, 14, 0).GetTime();
        const char* home = std::getenv("VEXA_TEST_HOME");
        const std::filesystem::path dir =
            std::filesystem::path(home ? home : "/tmp/hist-test-" + std::to_string(getpid())) / "history-step";
        std::filesystem::create_directories(dir);
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        ASSERT_NE(merch, nullptr);
        CMerchKLineNode* node = merch->GetOrCreateMerchKLineNode(EKTBDay);
        // Whatever bars the center supplied are removed first; otherwise the neighbours and the
        // end points would not be those of kBars.
        node->m_KLines.RemoveAll();
        for (int d : kBars) {
            CKLine k;
            k.m_TimeCurrent = GmtTimeFromDate(d);
            // The price is the same throughout because the day step depends on the bars' dates
            // alone.
            k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = 10.f;
            node->m_KLines.Add(k);
        }
    }
    void TearDown() override
    {
        // Messages left over from destroyed windows are handled while the center still exists;
        // only then is it released. The pointer is null if its creation failed in SetUp.
        platform::test::Pump();
        if (center)
            center->Release();
    }
    CAbsCenterManager* center = nullptr;
    // Found through the center and not released here; it is used no longer than the center lives.
    CMerch* merch = nullptr;
};

// Builds a message that is passed directly to PreTranslateMessage and does not go through the
// queue; the fields left at zero are not needed for these keys.
MSG KeyMsg(HWND h, UINT message, UINT vk)
{
    MSG m{};
    m.hwnd = h;
    m.message = message;
    m.wParam = vk;
    return m;
}

} // namespace

TEST_F(HistoryDayStep, PageKeysStepThroughTheDayBarsClamped)
{
    struct Case {
        const char* name;
        int start;
        std::vector<UINT> presses;  // key presses before the release
        int end;
        int requests;
        bool viaTicks;  // the keys reach the dialog through its minute tick query
    } cases[] = {
        {"Page Up on the first bar", 20240527, {VK_PRIOR}, 20240527, 0, false},
        {"Page Up in the middle", 20240529, {VK_PRIOR}, 20240528, 1, false},
        {"Page Down in the middle", 20240529, {VK_NEXT}, 20240530, 1, false},
        {"Page Down on the last bar", 20240531, {VK_NEXT}, 20240531, 0, false},
        {"Page Down held: a step per repeat, one request", 20240528, {VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT}, 20240531, 1,
         false},
        {"through the tick query", 20240530, {VK_PRIOR, VK_PRIOR}, 20240528, 1, true},
        {"a day without a bar", 20240601, {VK_PRIOR}, 20240601, 0, false},
    };
    // In the held case four presses from the 28th give 29, 30, 31 and 31 again, and the release
    // then asks once. On 20240601, which has no bar, Page Up finds no place to step from and the
    // day stays.
    for (const Case& c : cases) {
        // Splits the number into its parts: 20240529 gives 2024, 5 and 29. Noon keeps the time
        // well inside the day.
        const CGmtTime start = GmtTimeFromMarketTime(c.start / 10000, c.start / 100 % 100, c.start % 100, 12, 0);
        CCountingHistory dlg(merch, start, nullptr);
        ASSERT_TRUE(dlg.Create(CDlgHistoryTrend::IDD, nullptr)) << c.name;
        platform::test::Pump();
        CIoViewFenShiChaJia* ticks = dlg.GetTickView();
        ASSERT_NE(ticks, nullptr) << c.name;
        ASSERT_NE(dlg.GetTrendView(), nullptr) << c.name;
        EXPECT_TRUE(ticks->IsHistory()) << c.name;
        EXPECT_TRUE(ticks->HasNoContextMenu()) << c.name;
        EXPECT_EQ(ticks->GetMerchXml(), merch) << c.name;
        // The keys go either to the grid inside the tick query, whose own PreTranslateMessage must
        // pass them on, or to the chart by way of the dialog.
        const HWND target = c.viaTicks ? ticks->GetGrid().GetSafeHwnd() : dlg.GetTrendView()->GetSafeHwnd();
        for (UINT vk : c.presses) {
            MSG down = KeyMsg(target, WM_KEYDOWN, vk);
            EXPECT_TRUE(c.viaTicks ? ticks->PreTranslateMessage(&down) : dlg.PreTranslateMessage(&down)) << c.name;
            // Holding the key repeats the press, so a request for each one would ask for days that
            // are merely passed over.
            EXPECT_EQ(dlg.iRequests, 0) << c.name << ": nothing asked for while the key is down";
        }
        MSG up = KeyMsg(target, WM_KEYUP, c.presses.back());
        EXPECT_TRUE(c.viaTicks ? ticks->PreTranslateMessage(&up) : dlg.PreTranslateMessage(&up)) << c.name;
        // The release asks only if the day has moved: a press on the first or last bar that
        // changes nothing leaves the count at 0.
        EXPECT_EQ(dlg.iRequests, c.requests) << c.name;
        EXPECT_EQ(GetMarketDate(dlg.GetDay()), c.end) << c.name;
        if (c.end != c.start) {
            // Both views show the new day.
            EXPECT_EQ(GetGmtDate(ticks->GetTradingDayInfo().GetTimeInfo().m_TimeTradingDay), c.end) << c.name;
            // The two views keep the day in different forms, so the tick query's is read as a GMT
            // date and the chart's as a market date.
            EXPECT_EQ(GetMarketDate(dlg.GetTrendView()->m_TimeHistory), c.end) << c.name;
            CString title;
            dlg.GetWindowText(title);
            CString day;
            // The title carries month and day without leading zeros, as in 2024年5月28日.
            day.Format(L"%d年%d月%d日", c.end / 10000, c.end / 100 % 100, c.end % 100);
            EXPECT_GE(title.Find(day), 0) << c.name << " " << CW2A(title, CP_UTF8);
        }
        // A second release asks for nothing more.
        EXPECT_TRUE(dlg.PreTranslateMessage(&up)) << c.name;
        // The first release used up the pending step, so this one is still taken by the dialog but
        // leaves the count as it was.
        EXPECT_EQ(dlg.iRequests, c.requests) << c.name;
        dlg.DestroyWindow();
        platform::test::Pump();
    }
}

TEST_F(HistoryDayStep, TheTickQueryStandsRightOfTheChart)
{
    CCountingHistory dlg(merch, GmtTimeFromMarketTime(2024, 5, 29, 12, 0), nullptr);
    ASSERT_TRUE(dlg.Create(CDlgHistoryTrend::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    platform::test::Pump();
    CRect client, trend, ticks;
    dlg.GetClientRect(&client);
    dlg.GetTrendView()->GetWindowRect(&trend);
    dlg.GetTickView()->GetWindowRect(&ticks);
    // GetWindowRect gives screen coordinates; both rectangles are converted before they are
    // compared with the client area.
    dlg.ScreenToClient(&trend);
    dlg.ScreenToClient(&ticks);
    EXPECT_EQ(ticks.right, client.right);
    EXPECT_EQ(ticks.Width(), int(CDlgHistoryTrend::kRightPaneWidth));
    EXPECT_EQ(trend.left, client.left);
    // The chart ends exactly one band's width before the tick query, with neither a gap nor an
    // overlap beyond it.
    EXPECT_EQ(trend.right, ticks.left - int(CDlgHistoryTrend::kSplitterWidth));
    dlg.DestroyWindow();
}

// ---- the filter dialog ----------------------------------------------------------------------------

namespace {

// Shows the filter dialog and lets drive act on it. If drive leaves it open, as after a refused
// number, it is ended with IDCANCEL so that DoModal returns.
INT_PTR RunFilter(CDlgFilterTimeSale& dlg, const std::function<void(HWND)>& drive)
{
    platform::ui::ModalHook old = platform::ui::SetModalHook([&](HWND h) {
        if (h != dlg.GetSafeHwnd())
            return false;
        drive(h);
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const INT_PTR r = dlg.DoModal();
    platform::ui::SetModalHook(old);
    return r;
}

} // namespace

TEST(DlgFilterTimeSale, TakesOnlyAFullNonNegativeDecimal)
{
    std::vector<std::wstring> toasts;
    // The sink writes to a local vector, so the old sink has to be back in place before this test
    // ends.
    auto oldToast = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        toasts.insert(toasts.end(), texts.begin(), texts.end());
    });
    struct Case {
        const wchar_t* text;
        bool accepted;
        float value;
    } cases[] = {
        {L"0", true, 0},       {L"100", true, 100},   {L"12.5", true, 12.5f}, {L"", false, 0},
        {L"abc", false, 0},    {L"-5", false, 0},     {L"1.2.3", false, 0},   {L" 5", false, 0},
    };
    // The whole text has to be a number: 1.2.3 is refused although it starts with one, and so is a
    // 5 with a space before it. Zero is accepted, an empty edit is not.
    for (const Case& c : cases) {
        toasts.clear();
        CDlgFilterTimeSale dlg;
        // No case types 7.5, so finding it afterwards proves that a refused text left the value
        // alone.
        dlg.SetFilterValue(7.5f);
        std::wstring shown, title;
        bool stayed = false;
        const INT_PTR r = RunFilter(dlg, [&](HWND h) {
            wchar_t buf[64] = {};
            ::GetDlgItemTextW(h, CDlgFilterTimeSale::IDC_EDIT_VALUE, buf, 64);
            // Copied at once, because the same buffer takes the window title next.
            shown = buf;
            ::GetWindowTextW(h, buf, 64);
            title = buf;
            ::SetDlgItemTextW(h, CDlgFilterTimeSale::IDC_EDIT_VALUE, c.text);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(h, IDOK)));
            stayed = ::IsWindow(h) && ::IsWindowVisible(h);
        });
        EXPECT_EQ(shown, L"7.5") << CW2A(c.text);
        EXPECT_EQ(title, L"设置过滤值") << CW2A(c.text);
        EXPECT_EQ(r, c.accepted ? IDOK : IDCANCEL) << CW2A(c.text);
        EXPECT_EQ(stayed, !c.accepted) << CW2A(c.text);
        EXPECT_FLOAT_EQ(dlg.GetFilterValue(), c.accepted ? c.value : 7.5f) << CW2A(c.text);
        if (c.accepted)
            EXPECT_TRUE(toasts.empty()) << CW2A(c.text);
        else
            EXPECT_EQ(toasts, (std::vector<std::wstring>{L"请输入正确的数字"})) << CW2A(c.text);
    }
    app_services::SetToastSink(oldToast);
}

// ---- the splitter ---------------------------------------------------------------------------------

namespace {

MSG MouseMsg(HWND h, UINT message, int x, int y)
{
    MSG m{};
    m.hwnd = h;
    m.message = message;
    // Going through short keeps a negative position intact: -40 is packed as 0xFFD8 and reads back
    // as -40 when the word is taken as signed.
    m.lParam = MAKELPARAM(WORD(short(x)), WORD(short(y)));
    return m;
}

// Gives a child's rectangle in the parent's client coordinates, so that it can be compared with
// the client area and the band.
CRect ChildRect(CWnd& parent, CWnd* child)
{
    CRect rc;
    child->GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    return rc;
}

} // namespace

// Dragging the band between the panes sets the right pane's width, down to one pixel at the
// right edge and up to the whole width left of the client area; a press beside the band is no
// drag. A double click on the right pane gives it the window; another restores the split.
TEST_F(HistoryDayStep, TheSplitterSetsTheRightPaneWidth)
{
    struct Case {
        const char* name;
        int pressOffset;  // from the band's left edge
        int dropX;        // where the button is released; relative to the client's right for >= 0
        bool fromRight;
        bool dragged;
        int rightWidth;   // expected; -1: the whole client width
    } cases[] = {
        {"to the right edge", 1, 0, true, true, 1},
        {"beyond the right edge", 0, 20, true, true, 1},
        {"left of the client area", 1, -40, false, true, -1},
        {"to the middle", 2, 300, false, true, 0},
        {"a press beside the band", -3, 300, false, false, int(CDlgHistoryTrend::kRightPaneWidth)},
    };
    for (const Case& c : cases) {
        CCountingHistory dlg(merch, GmtTimeFromMarketTime(2024, 5, 29, 12, 0), nullptr);
        ASSERT_TRUE(dlg.Create(CDlgHistoryTrend::IDD, nullptr)) << c.name;
        dlg.ShowWindow(SW_SHOW);
        platform::test::Pump();
        CRect client;
        dlg.GetClientRect(&client);
        const CRect band = dlg.GetSplitterRect();
        ASSERT_EQ(band.Width(), int(CDlgHistoryTrend::kSplitterWidth)) << c.name;
        // With fromRight the drop is measured from the client's right edge, so 20 lies 20 pixels
        // outside it; otherwise dropX is the position itself, and -40 lies left of the client
        // area.
        const int x = c.fromRight ? client.right + c.dropX : c.dropX;
        // A press beside the band lands on the chart (at 0,0 of the client area).
        const HWND target = c.dragged ? dlg.GetSafeHwnd() : dlg.GetTrendView()->GetSafeHwnd();
        MSG down = MouseMsg(target, WM_LBUTTONDOWN, band.left + c.pressOffset, 40);
        const bool bDownTaken = dlg.PreTranslateMessage(&down) != FALSE;
        // A press on the band captures the mouse for the dialog, which lets a drag go on outside
        // the window; a press 3 pixels to the left of it must not.
        EXPECT_EQ(::GetCapture() == dlg.GetSafeHwnd(), c.dragged) << c.name;
        MSG move = MouseMsg(c.dragged ? dlg.GetSafeHwnd() : target, WM_MOUSEMOVE, x, 40);
        const bool bMoveTaken = dlg.PreTranslateMessage(&move) != FALSE;
        MSG up = MouseMsg(c.dragged ? dlg.GetSafeHwnd() : target, WM_LBUTTONUP, x, 40);
        const bool bUpTaken = dlg.PreTranslateMessage(&up) != FALSE;
        if (c.dragged) {
            EXPECT_TRUE(bDownTaken && bMoveTaken && bUpTaken) << c.name << ": the drag is the dialog's";
        }
        // The release has to give the capture up, or the dialog would go on receiving mouse input
        // meant for other windows.
        EXPECT_NE(::GetCapture(), dlg.GetSafeHwnd()) << c.name;
        platform::test::Pump();
        const CRect ticks = ChildRect(dlg, dlg.GetTickView());
        const CRect trend = ChildRect(dlg, dlg.GetTrendView());
        // Turns the table's marks into a width: -1 is the whole client width, and 0 is the
        // distance from the drop to the right edge, client.right - 300 in the middle case.
        const int expected = c.rightWidth < 0 ? client.Width() : (c.rightWidth == 0 ? client.right - x : c.rightWidth);
        EXPECT_EQ(ticks.right, client.right) << c.name;
        EXPECT_EQ(ticks.Width(), expected) << c.name;
        EXPECT_EQ(trend.left, client.left) << c.name;
        // When the right pane fills the window, ticks.left less the band would fall outside the
        // client area; the chart then ends at client.left with no width.
        EXPECT_EQ(trend.right, std::max(client.left, ticks.left - int(CDlgHistoryTrend::kSplitterWidth))) << c.name;
        dlg.DestroyWindow();
        platform::test::Pump();
    }
}

TEST_F(HistoryDayStep, ADoubleClickOnTheRightPaneTogglesTheChart)
{
    CCountingHistory dlg(merch, GmtTimeFromMarketTime(2024, 5, 29, 12, 0), nullptr);
    ASSERT_TRUE(dlg.Create(CDlgHistoryTrend::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    platform::test::Pump();
    CRect client;
    dlg.GetClientRect(&client);
    // A split set by a drag first.
    const CRect band = dlg.GetSplitterRect();
    MSG down = MouseMsg(dlg.GetSafeHwnd(), WM_LBUTTONDOWN, band.left, 10);
    ASSERT_TRUE(dlg.PreTranslateMessage(&down));
    // Pressed on the band's left edge and released 320 pixels from the right, so the right pane
    // becomes 320 wide. No move message is needed in between.
    MSG up = MouseMsg(dlg.GetSafeHwnd(), WM_LBUTTONUP, client.right - 320, 10);
    ASSERT_TRUE(dlg.PreTranslateMessage(&up));
    ASSERT_EQ(ChildRect(dlg, dlg.GetTickView()).Width(), 320);

    const HWND grid = dlg.GetTickView()->GetGrid().GetSafeHwnd();
    // The steps run in order on one dialog, each starting from the state the last one left.
    struct Step {
        HWND target;
        bool chartShown;
        int rightWidth;
    } steps[] = {
        {grid, false, client.Width()},
        {grid, true, 320},
        {dlg.GetTrendView()->GetSafeHwnd(), true, 320},  // the chart's own double click changes nothing
        {dlg.GetTickView()->GetSafeHwnd(), false, client.Width()},
    };
    for (const Step& s : steps) {
        MSG dbl = MouseMsg(s.target, WM_LBUTTONDBLCLK, 5, 5);
        dlg.PreTranslateMessage(&dbl);
        platform::test::Pump();
        EXPECT_EQ(dlg.GetTrendView()->IsWindowVisible() != FALSE, s.chartShown);
        // Coming back to 320 shows that the dragged width was remembered while the chart was
        // hidden.
        EXPECT_EQ(ChildRect(dlg, dlg.GetTickView()).Width(), s.rightWidth);
        // With the chart hidden there is nothing to split, so the band's rectangle is empty and
        // offers no place to start a drag.
        EXPECT_EQ(dlg.GetSplitterRect().IsRectEmpty(), !s.chartShown);
    }
    dlg.DestroyWindow();
}
