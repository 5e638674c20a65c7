// Where the keys go after a click: a click on a view (a chart, the quote panel, the quote list)
// makes it the active view with the keyboard, also when its pane was already the active one
// and the status bar's search box had the keyboard; the keys typed next reach that view.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/StatusBarEx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace pt = platform::test;

const wchar_t* const kUser = L"focususer";

class ViewFocusTest : public apptest::FrameSessionTest<CMainFrame> {
protected:
    CMPIChildFrame* listPage = nullptr;
    CMPIChildFrame* chartPage = nullptr;
    CIoViewReport* list = nullptr;
    CIoViewKLine* kline = nullptr;
    CIoViewTrend* trend = nullptr;
    CIoViewPrice* panel = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("viewfocus", kUser));

        // The quote list's page, then the K-line page of its first merchandise.
        list = dynamic_cast<CIoViewReport*>(frame->ShowReportInActivePage());
        pt::Pump();
        listPage = Active();
        ASSERT_TRUE(list && listPage);
        ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
        pt::Pump();
        chartPage = Active();
        ASSERT_TRUE(chartPage && chartPage != listPage);
        kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, chartPage));
        trend = dynamic_cast<CIoViewTrend*>(frame->FindIoViewInFrame(33351, chartPage));
        panel = dynamic_cast<CIoViewPrice*>(frame->FindIoViewInFrame(33354, chartPage));
        ASSERT_TRUE(kline && trend && panel);
        SettleTimers();
    }


    // The views' data and the frame's own timers run once, so they do not run in the middle of
    // a step.
    static void SettleTimers()
    {
        for (int i = 0; i < 3; ++i) {
            pt::AdvanceClock(200);
            pt::MakeTimersDue();
            pt::Pump();
        }
    }

    // The status bar's search box takes the keyboard, as a click into it gives it.
    void FocusSearchBox()
    {
        frame->m_wndStatusBar.GetSearchEdit().SetFocus();
        pt::Pump();
        ASSERT_EQ(::GetFocus(), frame->m_wndStatusBar.GetSearchEdit().GetSafeHwnd());
    }

    // A left click as the window system routes it, at the middle of the view's window.
    static void ClickMiddle(CWnd* view)
    {
        CRect rc;
        view->GetWindowRect(&rc);
        pt::ClickAt(nullptr, rc.CenterPoint().x, rc.CenterPoint().y);
        pt::Pump();
    }

    static bool HasKeyboard(CWnd* view)
    {
        const HWND focus = ::GetFocus();
        return focus && (focus == view->GetSafeHwnd() || ::IsChild(view->GetSafeHwnd(), focus));
    }

    static long TextFontHeight(CIoViewBase* view) { return std::labs(view->GetIoViewFont(ESFText)->lfHeight); }
};

// Each view kind, clicked while the search box has the keyboard: the view becomes the active
// one and has the keyboard (the chart itself, the panel's and the list's grids), and Ctrl+Up
// reaches it: the next larger font, or on the intraday chart one more day; Ctrl+Down takes the
// step back.
TEST_F(ViewFocusTest, AClickGivesEachViewKindTheKeyboardAndCtrlUpAStep)
{
    auto font = [](CIoViewBase* view) { return std::function<long()>([view] { return TextFontHeight(view); }); };
    struct Case {
        const char* what;
        CMPIChildFrame* page;
        std::function<void()> show;  // brings the view to the front of its cell
        CIoViewBase* view;
        std::function<long()> step;  // what Ctrl+Up makes larger
    } cases[] = {
        {"the K-line chart, its pane already the active one", chartPage, [] {}, kline, font(kline)},
        {"the quote panel", chartPage, [] {}, panel, font(panel)},
        {"the K-line chart, from the panel", chartPage, [] {}, kline, font(kline)},
        {"the intraday chart", chartPage, [this] { ASSERT_TRUE(frame->ShowMerchChart(33351, L"600000", 1, 0)); },
         trend, [this] { return long(trend->GetTrendDayCount()); }},
        {"the quote list", listPage, [] {}, list, font(list)},
        {"the quote list, again", listPage, [] {}, list, font(list)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->MDIActivate(c.page);
        c.show();
        pt::Pump();
        ASSERT_TRUE(c.view->IsWindowVisible());
        FocusSearchBox();
        ClickMiddle(c.view);
        EXPECT_TRUE(HasKeyboard(c.view));
        EXPECT_EQ(frame->GetActiveIoView(), c.view);

        const long before = c.step();
        pt::KeyPress(VK_UP, MK_CONTROL);
        pt::Pump();
        EXPECT_GT(c.step(), before) << "Ctrl+Up reaches the view";
        pt::KeyPress(VK_DOWN, MK_CONTROL);
        pt::Pump();
        EXPECT_EQ(c.step(), before) << "Ctrl+Down takes the step back";
    }
}

// The keys after a click reach the view's own key handling: Left shows the chart's cross
// cursor, Down moves the list's selection, and Enter (the keypad's too) opens the selected
// row's chart.
TEST_F(ViewFocusTest, KeysAfterAClickReachTheClickedView)
{
    frame->MDIActivate(chartPage);
    pt::Pump();
    FocusSearchBox();
    ClickMiddle(kline);
    kline->m_pRegionMain->ActiveCross(false);
    pt::KeyPress(VK_LEFT);
    pt::Pump();
    EXPECT_TRUE(kline->m_pRegionMain->IsActiveCross());

    struct Enter {
        const char* what;
        unsigned mods;
    } enters[] = {{"Enter", 0}, {"the keypad's Enter", pt::kKeypad}};
    for (const Enter& e : enters) {
        SCOPED_TRACE(e.what);
        frame->MDIActivate(listPage);
        pt::Pump();
        FocusSearchBox();
        ClickMiddle(list);
        CGridCtrlSys* grid = list->GetGrid();
        ASSERT_TRUE(grid && grid->GetSelectedCellRange().IsValid());
        const int row = grid->GetSelectedCellRange().GetMinRow();
        pt::KeyPress(VK_DOWN);
        pt::Pump();
        EXPECT_EQ(grid->GetSelectedCellRange().GetMinRow(), row + 1);
        pt::KeyPress(VK_RETURN, e.mods);
        pt::Pump();
        EXPECT_EQ(Active(), chartPage) << "the selected row's chart opens";
    }
}

} // namespace
