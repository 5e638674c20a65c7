// The frame's views: a view made by type lands in the right manager (a view of its class there
// is reused, a pasted one replaces it), the searches find the view nearest to a reference, in a
// page or by class (only the current tab page of a page of tab pages), new pages open with a
// default layout and a group, and a group's merchandise falls back to 600000.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarView.h"
#include "cefclient/WndCef.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "ioview/panels/IoViewMerchEcotope.h"
#include "ioview/panels/IoViewMerchNews.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pt = platform::test;

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

const wchar_t* const kUser = L"viewsuser";

// Pasting is the frame's own operation (its copy and paste commands); toasts are kept.
struct ViewsFrame : CMainFrame {
    using CMainFrame::CreateIoViewFromXml;
    using CMainFrame::ApplyFaceSchemeToView;
    std::vector<std::string> toasts;
    void ShowToast(const CString& s) override { toasts.push_back(U8(s)); }
};

class ViewsTest : public apptest::FrameSessionTest<ViewsFrame> {
protected:

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("frameviews", kUser));
    }


    static CIoViewManager& ManagerOf(CMPIChildFrame* page)
    {
        return page->GetFirstPlexarView()->GetIoViewManager();
    }

    static int IndexOf(CIoViewManager& m, CIoViewBase* v)
    {
        for (int i = 0; i < m.GetIoViewCount(); ++i)
            if (m.GetIoView(i) == v)
                return i;
        return -1;
    }
};

TEST_F(ViewsTest, NewPagesAndTheGroupMerchandiseWithoutAndWithAPage)
{
    // No page yet: a new page is placed so that it starts at the client area's corner.
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(frame->CalcChildFrameRect(), CRect(-24, -40, 0, 0));

    // Group 0 is no group: false, the merchandise left alone. Group 5 without a view: 600000.
    CMerch* const sentinel = reinterpret_cast<CMerch*>(0x10);
    CMerch* merch = sentinel;
    EXPECT_FALSE(frame->GetGroupMerch(0, merch));
    EXPECT_EQ(merch, sentinel);
    CMerch* shanghai = frame->FindMerch(L"600000", 1);
    ASSERT_NE(shanghai, nullptr);
    EXPECT_TRUE(frame->GetGroupMerch(5, merch));
    EXPECT_EQ(merch, shanghai);
    EXPECT_EQ(frame->GetGroupMerch(5), nullptr);  // the other lookup: no view of the group

    // A blank page in group 7: its view manager takes the group; the next page cascades from it.
    CMPIChildFrame* page = frame->NewBlankChildFrameInGroup(7);
    pt::Pump();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Active(), page);
    EXPECT_EQ(ManagerOf(page).GetGroupId(), 7);
    CRect rcPage;
    page->GetWindowRect(&rcPage);
    frame->ScreenToClient(&rcPage);
    EXPECT_EQ(frame->CalcChildFrameRect(), rcPage);

    // A view of group 7 that shows a merchandise gives it to both lookups.
    CIoViewBase* kline = frame->CreateIoViewByType(33352, 1, &ManagerOf(page));
    ASSERT_NE(kline, nullptr);
    CMerch* other = frame->FindMerchByCode(L"000001");
    ASSERT_NE(other, nullptr);
    kline->OnVDataMerchChanged(other->GetMarketId(), other->GetCode(), other);
    EXPECT_TRUE(frame->GetGroupMerch(7, merch));
    EXPECT_EQ(merch, other);
    EXPECT_EQ(frame->GetGroupMerch(7), other);

    // A page of one quote list.
    CMPIChildFrame* listPage = frame->NewReportChildFrame();
    pt::Pump();
    ASSERT_NE(listPage, nullptr);
    EXPECT_NE(listPage, page);
    ASSERT_EQ(ManagerOf(listPage).GetIoViewCount(), 1);
    EXPECT_NE(DYNAMIC_DOWNCAST(CIoViewReport, ManagerOf(listPage).GetIoView(0)), nullptr);
}

TEST_F(ViewsTest, MakingByTypeReusesTheClassAndPastingReplacesIt)
{
    CMPIChildFrame* page = frame->NewReportChildFrame();
    pt::Pump();
    ASSERT_NE(page, nullptr);
    CIoViewManager& m = ManagerOf(page);
    ASSERT_EQ(m.GetIoViewCount(), 1);
    CIoViewBase* report = m.GetIoView(0);

    CIoViewBase* kline = frame->CreateIoViewByType(33352, 1, &m);
    ASSERT_NE(DYNAMIC_DOWNCAST(CIoViewKLine, kline), nullptr);
    EXPECT_EQ(m.GetIoViewCount(), 2);
    EXPECT_EQ(m.GetCurTab(), IndexOf(m, kline));
    EXPECT_EQ(kline->GetMerchXml(), frame->FindMerch(L"600000", 1));  // the group's merchandise

    // The same type again, also without activation from another tab: the view is reused and
    // its tab chosen.
    m.SetCurTab(IndexOf(m, report));
    m.ShowCurTabIoView();
    for (int activate : {1, 0}) {
        EXPECT_EQ(frame->CreateIoViewByType(33352, activate, &m), kline) << activate;
        EXPECT_EQ(m.GetIoViewCount(), 2);
        EXPECT_EQ(m.GetCurTab(), IndexOf(m, kline));
    }

    // The alias 33389 makes the intraday chart of 33351, which 33351 then reuses.
    CIoViewBase* trend = frame->CreateIoViewByType(33389, 1, &m);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->GetRuntimeClass(), RUNTIME_CLASS(CIoViewTrend));
    EXPECT_EQ(frame->CreateIoViewByType(33351, 1, &m), trend);
    EXPECT_EQ(m.GetIoViewCount(), 3);
    // A type without a view class makes nothing.
    EXPECT_EQ(frame->CreateIoViewByType(1, 1, &m), nullptr);
    EXPECT_EQ(m.GetIoViewCount(), 3);

    // Pasting a K-line view: the old one goes with its tab, the new one takes the last tab.
    const std::string xml = U8(kline->ToXml());
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(doc.RootElement(), nullptr) << xml;
    const HWND hOld = kline->GetSafeHwnd();
    CIoViewBase* pasted = frame->CreateIoViewFromXml(33352, 1, &m, doc.RootElement(), 1);
    pt::Pump();
    ASSERT_NE(DYNAMIC_DOWNCAST(CIoViewKLine, pasted), nullptr);
    EXPECT_FALSE(::IsWindow(hOld));
    EXPECT_EQ(m.GetIoViewCount(), 3);
    EXPECT_EQ(m.GetTabCount(), 3);
    EXPECT_EQ(IndexOf(m, pasted), 2);
    EXPECT_EQ(m.GetCurTab(), 2);
    EXPECT_EQ(frame->FindIoViewInFrame(33352, page), pasted);
    // No element: nothing.
    EXPECT_EQ(frame->CreateIoViewFromXml(33352, 1, &m, nullptr, 1), nullptr);
}

TEST_F(ViewsTest, ANewViewTakesTheChartsMerchandiseNotAnEarlierListsRow)
{
    // A list page first, then a chart page of the same group for another merchandise.
    CIoViewBase* list = frame->ShowReportInActivePage();
    pt::Pump();
    ASSERT_NE(list, nullptr);
    CMerch* hk = frame->FindMerch(L"00700", 2002);
    ASSERT_NE(hk, nullptr);
    ASSERT_TRUE(frame->ShowMerchChart(33352, hk->GetCode(), hk->GetMarketId(), 0));
    pt::Pump();
    CMPIChildFrame* chartPage = Active();
    CIoViewBase* kline = frame->FindIoViewInFrame(33352, chartPage);
    ASSERT_NE(kline, nullptr);
    ASSERT_EQ(kline->GetMerchXml(), hk);
    ASSERT_NE(list->GetMerchXml(), nullptr);
    ASSERT_NE(list->GetMerchXml(), hk);
    ASSERT_EQ(list->GetIoViewGroupId(), kline->GetIoViewGroupId());

    CMerch* merch = nullptr;
    EXPECT_TRUE(frame->GetGroupMerch(kline->GetIoViewGroupId(), merch));
    EXPECT_EQ(merch, hk);
    // The merchandise view made in the chart's pane shows the chart's stock.
    auto* eco = DYNAMIC_DOWNCAST(CIoViewMerchEcotope,
                                 frame->CreateIoViewByType(33423, 1, kline->GetIoViewManager()));
    ASSERT_NE(eco, nullptr);
    EXPECT_EQ(eco->GetMerchXml(), hk);
    EXPECT_EQ(eco->GetKind(), int(CIoViewMerchEcotope::EKStock));

    // With only lists in the group, the list's row stands in.
    CMPIChildFrame* listPage = frame->NewReportChildFrame();
    pt::Pump();
    ASSERT_NE(listPage, nullptr);
    CIoViewBase* onlyList = ManagerOf(listPage).GetIoView(0);
    ASSERT_NE(onlyList, nullptr);
    const int freeGroup = 9;
    ManagerOf(listPage).SetGroupId(freeGroup);
    ASSERT_EQ(onlyList->GetIoViewGroupId(), freeGroup);
    if (onlyList->GetMerchXml()) {
        EXPECT_TRUE(frame->GetGroupMerch(freeGroup, merch));
        EXPECT_EQ(merch, onlyList->GetMerchXml());
    }
}

// The merchandise view's 认股证, 牛熊证 and 相关期权 links bring the quote page's tab of that kind
// to the front, whose report then takes the stock.
TEST_F(ViewsTest, TheMerchandiseViewsLinksShowTheQuotePagesDerivativeTabs)
{
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"00700", 2002, 0));
    pt::Pump();
    CMPIChildFrame* chartPage = Active();
    CIoViewBase* kline = frame->FindIoViewInFrame(33352, chartPage);
    ASSERT_NE(kline, nullptr);
    CMerch* hk = kline->GetMerchXml();
    ASSERT_TRUE(hk && hk->GetCode() == L"00700");
    auto* eco = DYNAMIC_DOWNCAST(CIoViewMerchEcotope, frame->CreateIoViewByType(33423, 1, kline->GetIoViewManager()));
    ASSERT_NE(eco, nullptr);
    auto linkAt = [&](int col, int row = 0) -> CGridCellBase* {
        CGridCtrl* grid = eco->GetGrid();
        return grid && grid->GetRowCount() > row && grid->GetColumnCount() > col ? grid->GetCell(row, col) : nullptr;
    };
    // Answers come through the center's worker: up to two seconds of its work for a condition.
    auto waitFor = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            center->WaitWorkerIdle(60000);
            ::Sleep(20);
            pt::Pump();
        }
    };
    // The view shows the stock's links once its derivatives are known.
    auto showStock = [&]() {
        if (eco->GetMerchXml() != hk)
            frame->OnViewMerchChanged(eco, hk);
        waitFor([&] { return linkAt(2) && linkAt(2)->GetData() == CIoViewMerchEcotope::EABullBear; });
        return linkAt(1) && linkAt(1)->GetData() == CIoViewMerchEcotope::EAWarrants && linkAt(2) &&
               linkAt(2)->GetData() == CIoViewMerchEcotope::EABullBear && linkAt(1, 1) &&
               linkAt(1, 1)->GetData() == CIoViewMerchEcotope::EAOptions;
    };
    ASSERT_TRUE(showStock()) << "the stock's warrants and contracts listed";

    eco->OnCellClicked(0, 1);
    pt::Pump();
    CMPIChildFrame* quotes = Active();
    ASSERT_TRUE(quotes && quotes->GetCfmName() == L"HangQing");
    CIoViewContainer* tabs = frame->FindPageListContainer(quotes);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurPageName(), CString(L"rgz"));
    EXPECT_NE(DYNAMIC_DOWNCAST(CIoViewMainWarrantsReport, frame->FindIoViewInFrame(33387, quotes, true)), nullptr);

    // The warrants list hands its row to the views of its group, this one's too: the stock again.
    ASSERT_TRUE(showStock());
    eco->OnCellClicked(0, 2);
    pt::Pump();
    EXPECT_EQ(Active(), quotes);
    EXPECT_EQ(tabs->GetCurPageName(), CString(L"nxz"));
    auto* contracts = DYNAMIC_DOWNCAST(CIoViewCBBCReport, frame->FindIoViewInFrame(33426, quotes, true));
    ASSERT_NE(contracts, nullptr);
    // The underlying comes with the answer to the list's link request.
    waitFor([&] { return contracts->GetUnderlying() == hk; });
    EXPECT_EQ(contracts->GetUnderlying(), hk);

    // 相关期权: the options tab, its T-quote on the stock's option product.
    ASSERT_TRUE(showStock());
    eco->OnCellClicked(1, 1);
    pt::Pump();
    EXPECT_EQ(Active(), quotes);
    EXPECT_EQ(tabs->GetCurPageName(), CString(L"xgqq"));
    auto* options = DYNAMIC_DOWNCAST(CIoViewOptionsReport, frame->FindIoViewInFrame(33382, quotes, true));
    ASSERT_NE(options, nullptr);
    waitFor([&] { return options->GetInputCodeText().Left(3) == CString(L"TCH"); });
    EXPECT_EQ(options->GetInputCodeText().Left(3), CString(L"TCH"));
}

TEST_F(ViewsTest, SearchesNearAViewInAPageAndByClass)
{
    CIoViewBase* list = frame->ShowReportInActivePage();
    pt::Pump();
    CMPIChildFrame* listPage = Active();
    ASSERT_TRUE(list && listPage);
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    pt::Pump();
    CMPIChildFrame* chartPage = Active();
    ASSERT_TRUE(chartPage && chartPage != listPage);
    CIoViewBase* kline = frame->FindIoViewInFrame(33352, chartPage);
    CIoViewBase* trend = frame->FindIoViewInFrame(33351, chartPage);
    CIoViewBase* panel = frame->FindIoViewInFrame(33354, chartPage);
    ASSERT_TRUE(kline && trend && panel);
    ASSERT_NE(kline->GetIoViewManager(), panel->GetIoViewManager());
    // A second K-line view, behind the quote panel's tab.
    CIoViewBase* hidden = frame->CreateIoViewByType(33352, 0, panel->GetIoViewManager());
    pt::Pump();
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(hidden, kline);
    ASSERT_FALSE(hidden->IsWindowVisible());
    // The pane's tabs beside the panel are more than a manager keeps when a view is added:
    // the panel made room, and the pane's first view stands for it.
    panel = hidden->GetIoViewManager()->GetIoView(0);
    ASSERT_TRUE(panel && panel != hidden && panel->GetIoViewManager() != kline->GetIoViewManager());

    const struct {
        const char* name;
        int type;
        CIoViewBase* reference;
        bool visibleOnly, sameFrame, otherManager, derived;
        CIoViewBase* expected;
    } cases[] = {
        {"the reference itself", 33352, kline, false, false, false, false, kline},
        {"the reference's manager first", 33352, panel, false, false, false, false, hidden},
        {"another manager than the reference's", 33352, kline, false, false, true, false, hidden},
        {"another manager, the other way", 33352, hidden, false, false, true, false, kline},
        {"another manager and shown: none", 33352, kline, true, false, true, false, nullptr},
        {"the reference's page", 33351, kline, false, true, false, false, trend},
        {"an alias is no table id", 33389, kline, false, false, false, false, nullptr},
        {"an alias by class", 33389, kline, false, false, false, true, trend},
        {"a list from the chart page", 33358, kline, false, false, false, true, list},
        {"a list in the chart page: none", 33358, kline, false, true, false, true, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame->FindIoView(c.type, c.reference, false, c.visibleOnly, c.sameFrame, c.otherManager, c.derived),
                  c.expected)
            << c.name;

    // A reference without a window counts as none: nothing when it must share a page.
    CIoViewKLine unborn;
    EXPECT_EQ(frame->FindIoView(33352, &unborn, false, false, true, false, false), nullptr);
    EXPECT_NE(frame->FindIoView(33352, &unborn, false, false, false, false, false), nullptr);

    // A shown view of the reference's group in its page, never a quote list.
    CIoViewBase* shown = frame->FindVisibleGroupView(kline, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(shown->GetParentFrame(), chartPage);
    EXPECT_EQ(shown->GetIoViewGroupId(), kline->GetIoViewGroupId());
    EXPECT_FALSE(shown->IsKindOf(RUNTIME_CLASS(CIoViewReport)));
    EXPECT_EQ(frame->FindVisibleGroupView(nullptr, true), nullptr);

    // A page's views of a class, in list order; shown ones only when asked.
    CArray<CIoViewBase*, CIoViewBase*> found;
    EXPECT_EQ(frame->FindIoViewsInFrame(found, 33352, chartPage, false, true, -1), 1);
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0], kline);
    EXPECT_EQ(found[1], hidden);
    EXPECT_EQ(frame->FindIoViewsInFrame(found, 33352, chartPage, true, true, -1), 1);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0], kline);
    EXPECT_EQ(frame->FindIoViewsInFrame(found, 1, chartPage, false, true, -1), 0);
    EXPECT_EQ(found.GetSize(), 0);

    // Shown views first within a page; nothing of the class in the list page.
    EXPECT_EQ(frame->FindIoViewInFrame(33352, chartPage, true), kline);
    EXPECT_EQ(frame->FindIoViewInFrame(33352, listPage), nullptr);

    // By class: the newest K-line view; the list only outside the active page.
    EXPECT_EQ(frame->FindKLineView(TRUE), hidden);
    EXPECT_EQ(frame->FindReportView(TRUE), nullptr);
    EXPECT_EQ(frame->FindReportView(FALSE), list);
}

TEST_F(ViewsTest, OnAPageOfTabPagesOnlyTheCurrentTabPageCounts)
{
    CMPIChildFrame* page = frame->NewReportChildFrame();
    pt::Pump();
    ASSERT_NE(page, nullptr);
    CIoViewBase* report = ManagerOf(page).GetIoView(0);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(page->SplitPane(page->GetFirstPlexarView(), nullptr, 0, nullptr, 0.5), 1);
    pt::Pump();
    CTabSplitWnd* tabs = nullptr;
    for (CWnd* p = report->GetParent(); p && !tabs; p = p->GetParent())
        tabs = DYNAMIC_DOWNCAST(CTabSplitWnd, p);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetCurPage(), 0);
    EXPECT_EQ(frame->FindReportView(TRUE), report);

    tabs->SetPage(1);
    pt::Pump();
    EXPECT_EQ(frame->FindReportView(TRUE), nullptr);
    EXPECT_EQ(frame->FindReportView(FALSE), nullptr);
}

TEST_F(ViewsTest, F7ZoomsThePaneOfAViewAndGivesThePageBack)
{
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    pt::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    CIoViewBase* kline = frame->FindIoViewInFrame(33352, page);
    CIoViewBase* panel = frame->FindIoViewInFrame(33354, page);
    ASSERT_TRUE(kline && panel);
    CPlexarView* host = nullptr;
    for (CWnd* p = kline->GetParent(); p && !host; p = p->GetParent())
        host = DYNAMIC_DOWNCAST(CPlexarView, p);
    ASSERT_NE(host, nullptr);

    EXPECT_TRUE(frame->ToggleViewZoom(kline));
    pt::Pump();
    EXPECT_TRUE(frame->IsViewFrameZoomed(kline));
    EXPECT_TRUE(host->IsF9MaxView());
    EXPECT_FALSE(panel->IsWindowVisible());
    // Asked from another pane of the zoomed page, the zoomed pane gives the page back.
    EXPECT_TRUE(frame->ToggleViewZoom(panel));
    pt::Pump();
    EXPECT_FALSE(frame->IsViewFrameZoomed(kline));
    EXPECT_FALSE(host->IsF9MaxView());
    EXPECT_TRUE(panel->IsWindowVisible());

    // A pane that may not zoom changes nothing.
    host->m_bCanF7 = FALSE;
    EXPECT_FALSE(frame->ToggleViewZoom(kline));
    EXPECT_FALSE(frame->IsViewFrameZoomed(kline));
}

MSG PaneMsg(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = pWnd->m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

TEST_F(ViewsTest, EnterOpensTheChartPageAndADropOnAnEmptyPaneMakesAKLineView)
{
    // A quote list; its selected row is what a drag carries.
    CIoViewBase* list = frame->ShowReportInActivePage();
    pt::Pump();
    ASSERT_NE(list, nullptr);
    CPlexarView* left = nullptr;
    for (CWnd* p = list->GetParent(); p && !left; p = p->GetParent())
        left = DYNAMIC_DOWNCAST(CPlexarView, p);
    ASSERT_NE(left, nullptr);
    CMPIChildFrame* page = left->GetChildFrame();
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 50 && !list->GetDragMerch(); ++i)
        pt::Pump();
    CMerch* merch = list->GetDragMerch();
    ASSERT_NE(merch, nullptr);

    // A second, empty pane on the right of the same page.
    ASSERT_TRUE(left->SplitView(2, 0.5));
    pt::Pump();
    CPlexarView* right = nullptr;
    for (CPlexarView* v : CPlexarView::GetAllPlexarViews())
        if (v != left && v->GetChildFrame() == page)
            right = v;
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(right->IsEmptyView());

    // Dragging the row's merchandise onto the empty pane opens a K-line view of it there.
    CRect rcLeft, rcRight;
    left->GetClientRect(&rcLeft);
    const CPoint from(rcLeft.Width() / 2, rcLeft.Height() / 2);
    MSG down = PaneMsg(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    left->PreTranslateMessage(&down);
    ASSERT_TRUE(CPlexarView::IsContentDragArmed());
    MSG move = PaneMsg(left, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 10, from.y));
    left->PreTranslateMessage(&move);
    right->GetClientRect(&rcRight);
    CPoint to = rcRight.CenterPoint();
    right->ClientToScreen(&to);
    left->ScreenToClient(&to);
    MSG up = PaneMsg(left, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    left->PreTranslateMessage(&up);
    pt::Pump();
    CIoViewManager& mr = right->GetIoViewManager();
    ASSERT_EQ(mr.GetIoViewCount(), 1);
    auto* kline = DYNAMIC_DOWNCAST(CIoViewKLine, mr.GetIoView(0));
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetMerchXml(), merch);

    // Enter on the K-line pane opens the K-line chart page of its merchandise.
    page->SetActiveView(right);
    pt::Pump();
    ASSERT_EQ(frame->GetActiveIoView(), kline);
    MSG enter = PaneMsg(right, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(right->PreTranslateMessage(&enter));
    pt::Pump();
    CMPIChildFrame* chartPage = Active();
    ASSERT_NE(chartPage, nullptr);
    EXPECT_NE(chartPage, page);
    CIoViewBase* chart = frame->FindIoViewInFrame(33352, chartPage);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetMerchXml(), merch);
}

// ---- view groups ------------------------------------------------------------------------------

// A view that records the merchandise it is given, its refreshes and the overlays it is offered.
class PlainView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
};

class GroupView : public PlainView {
public:
    std::vector<CMerch*> merchs;
    int refreshes = 0;
    bool takesOverlays = true;
    std::vector<CMerch*> overlays;
    void Bind(const CString& StrId) { m_aBindRelativeViewIds.Add(StrId); }
    void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override
    {
        merchs.push_back(pMerch);
        PlainView::OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    }
    void ForceUpdateVisibleIoView() override { ++refreshes; }
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override
    {
        if (takesOverlays)
            overlays.push_back(pMerch);
        return takesOverlays ? TRUE : FALSE;
    }
};

class GroupsTest : public ViewsTest {
protected:
    std::vector<std::unique_ptr<CIoViewManager>> managers;

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();  // deletes the frame
        frame = nullptr;
        managers.clear();
        ViewsTest::TearDown();
    }

    // A view manager of group iGroup directly in the frame.
    CIoViewManager* Manager(int iGroup)
    {
        managers.push_back(std::make_unique<CIoViewManager>());
        CIoViewManager* m = managers.back().get();
        EXPECT_TRUE(m->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, frame, CIoViewManager::kControlId));
        m->SetGroupId(iGroup);
        return m;
    }

    // A view in the manager, with a relation id and the ids it binds.
    GroupView* View(CIoViewManager* m, const CString& StrRelative = CString(), const CString& StrBinds = CString())
    {
        auto* v = new GroupView;
        v->SetCenterManager(center);
        EXPECT_TRUE(m->AddIoView(v));
        v->SetRelativeID(StrRelative);
        if (!StrBinds.IsEmpty())
            v->Bind(StrBinds);
        return v;
    }
};

TEST_F(GroupsTest, AChangeReachesTheRelatedViewsOfTheGroupOnly)
{
    CIoViewManager* five = Manager(5);
    CIoViewManager* fiveToo = Manager(5);
    GroupView* plain = View(five);               // follows views that bind nothing
    GroupView* bound = View(five, L"R2");        // follows only views that bind "R2"
    GroupView* binder = View(fiveToo, CString(), L"R2");
    GroupView* six = View(Manager(6));
    CIoViewManager* none = Manager(0);
    GroupView* alone = View(none);
    GroupView* aloneToo = View(none);
    for (CIoViewManager* m : {five, none}) {  // the first tab is shown
        m->SetCurTab(0);
        m->ShowCurTabIoView();
    }
    std::vector<GroupView*> all = {plain, bound, binder, six, alone, aloneToo};
    CMerch* merch = frame->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);

    const struct {
        const char* name;
        GroupView* changed;
        std::vector<GroupView*> told;
    } cases[] = {
        {"a plain view of group 5", plain, {plain, binder}},
        {"a view that binds R2", binder, {bound}},
        {"a view outside a group", alone, {alone}},
    };
    for (const auto& c : cases) {
        for (GroupView* v : all)
            v->merchs.clear(), v->refreshes = 0;
        EXPECT_EQ(frame->ChangeGroupViewsMerch(c.changed, merch), 1) << c.name;
        for (GroupView* v : all) {
            const bool told = std::find(c.told.begin(), c.told.end(), v) != c.told.end();
            EXPECT_EQ(v->merchs, told ? std::vector<CMerch*>{merch} : std::vector<CMerch*>{}) << c.name;
        }
    }
    EXPECT_EQ(frame->ChangeGroupViewsMerch(nullptr, merch), 0);
    EXPECT_EQ(frame->ChangeGroupViewsMerch(plain, nullptr), 0);

    // The shown views of the group ask for their data, but the one left out; a view outside
    // a group refreshes alone.
    for (GroupView* v : all)
        v->refreshes = 0;
    frame->OnViewMerchChanged(plain, merch, binder);
    EXPECT_EQ(plain->refreshes, 1);
    EXPECT_EQ(binder->refreshes, 0);
    EXPECT_EQ(bound->refreshes, 0);  // not its manager's shown tab
    EXPECT_EQ(six->refreshes + alone->refreshes, 0);
    frame->OnViewMerchChanged(aloneToo, merch);
    EXPECT_EQ(aloneToo->refreshes, 1);
    EXPECT_EQ(alone->refreshes, 0);
}

TEST_F(GroupsTest, AWholeGroupTakesTheMerchandiseForGroupsZeroToThirtyTwo)
{
    GroupView* five = View(Manager(5));
    GroupView* fiveBound = View(Manager(5), L"R9");
    GroupView* none = View(Manager(0));
    GroupView* big = View(Manager(200));
    CMerch* merch = frame->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);
    const struct {
        int group;
        std::vector<GroupView*> told;
    } cases[] = {
        {0, {none}}, {5, {five, fiveBound}}, {33, {}}, {127, {}}, {200, {big}},
    };
    for (const auto& c : cases) {
        for (GroupView* v : {five, fiveBound, none, big})
            v->merchs.clear();
        frame->OnGroupMerchChanged(c.group, merch);
        for (GroupView* v : {five, fiveBound, none, big}) {
            const bool told = std::find(c.told.begin(), c.told.end(), v) != c.told.end();
            EXPECT_EQ(v->merchs.size(), told ? 1u : 0u) << c.group;
        }
    }
}

TEST_F(GroupsTest, OverlaysGoGroupWideAndAreRecordedWhenTaken)
{
    GroupView* a = View(Manager(5));
    GroupView* b = View(Manager(5));
    GroupView* refuses = View(Manager(0));
    refuses->takesOverlays = false;
    CMerch* merch = frame->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);

    EXPECT_TRUE(frame->AddGroupCompareMerch(a, merch));
    EXPECT_EQ(a->overlays.size(), 1u);
    EXPECT_EQ(b->overlays.size(), 1u);
    EXPECT_FALSE(frame->AddGroupCompareMerch(refuses, merch));
    ASSERT_EQ(frame->GetCompareMerchs().GetSize(), 1);
    EXPECT_EQ(frame->GetCompareMerchs()[0].m_iGroupId, 5);
    EXPECT_EQ(frame->GetCompareMerchs()[0].m_pMerch, merch);
    EXPECT_FALSE(frame->AddGroupCompareMerch(nullptr, merch));
}

TEST_F(GroupsTest, AFreeGroupIsTheFirstUnusedOneAndNoneLeftIsToldInAToast)
{
    View(Manager(1));
    View(Manager(3));
    View(Manager(0));
    View(Manager(200));
    EXPECT_EQ(frame->GetFreeViewGroupId(), 2);
    EXPECT_TRUE(frame->toasts.empty());
    // Every number of 1..32 taken: 0, and a toast tells it.
    for (int g = 2; g <= 32; ++g)
        if (g != 3)
            View(Manager(g));
    EXPECT_EQ(frame->GetFreeViewGroupId(), 0);
    EXPECT_EQ(frame->toasts.size(), 1u);
}

// ---- the face-effect range ----------------------------------------------------------------------

class SkinRecorder : public PlainView {
public:
    std::vector<int> kinds;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& e) override { kinds.push_back(int(e)); }
};

// A colour change of one view reaches the views of the range: the view (0), its linked group
// (2), the views on the same tab page number (3), its page (4), every view (5).
TEST_F(GroupsTest, AColourChangeReachesTheViewsOfEachFaceEffectRange)
{
    // Page one in group 5, split into two tab pages; page two in group 5; a manager of group 6
    // in no page.
    CMPIChildFrame* one = frame->NewBlankChildFrameInGroup(5);
    pt::Pump();
    ASSERT_NE(one, nullptr);
    CPlexarView* first = one->GetFirstPlexarView();
    ASSERT_EQ(one->SplitPane(first, nullptr, 0, nullptr, 0.5), 1);
    pt::Pump();
    CTabSplitWnd* tabs = DYNAMIC_DOWNCAST(CTabSplitWnd, first->GetParent());
    ASSERT_NE(tabs, nullptr);
    auto* second = DYNAMIC_DOWNCAST(CPlexarView, tabs->GetPageView(1));
    ASSERT_NE(second, nullptr);
    second->GetIoViewManager().SetGroupId(7);
    CMPIChildFrame* two = frame->NewBlankChildFrameInGroup(5);
    pt::Pump();
    ASSERT_NE(two, nullptr);

    auto add = [&](CIoViewManager& m) {
        auto* v = new SkinRecorder;
        v->SetCenterManager(center);
        EXPECT_TRUE(m.AddIoView(v));
        return v;
    };
    SkinRecorder* tabOne = add(first->GetIoViewManager());    // group 5, tab page 1, page one
    SkinRecorder* tabTwo = add(second->GetIoViewManager());   // group 7, tab page 2, page one
    SkinRecorder* pageTwo = add(ManagerOf(two));              // group 5, page two
    SkinRecorder* noPage = add(*Manager(6));                  // group 6, no page
    ASSERT_EQ(tabOne->GetIoViewGroupId(), 5);
    ASSERT_EQ(pageTwo->GetIoViewGroupId(), 5);
    const std::vector<SkinRecorder*> all = {tabOne, tabTwo, pageTwo, noPage};

    CFaceScheme* face = CFaceScheme::Instance();
    const int iOldRange = face->m_iFaceEffectRange;
    // The news strip takes the colours too, unless the range found no tab page or page.
    ASSERT_TRUE(::IsWindow(frame->m_wndCommentSBar.GetSafeHwnd()));
    CWndCef& strip = frame->m_wndCommentSBar.GetBrowser();
    const struct {
        int range;
        SkinRecorder* changed;
        std::vector<SkinRecorder*> told;
        bool stripTold;
    } cases[] = {
        {EFERCurrentView, tabTwo, {tabTwo}, true},
        {EFERSameGroup, tabOne, {tabOne, pageTwo}, true},
        {EFERSameGroup, noPage, {noPage}, true},
        {EFERSameTab, tabOne, {tabOne}, true},
        {EFERSameTab, tabTwo, {tabTwo}, true},
        {EFERSameTab, pageTwo, {}, false},  // on no tab page
        {EFERSameChildFrame, tabOne, {tabOne, tabTwo}, true},
        {EFERSameChildFrame, noPage, {}, false},  // in no page
        {EFERAllViews, pageTwo, {tabOne, tabTwo, pageTwo, noPage}, true},
    };
    const COLORREF kMark = RGB(1, 2, 3);
    for (const auto& c : cases) {
        for (SkinRecorder* v : all)
            v->kinds.clear();
        strip.SetBackColor(kMark);
        face->m_iFaceEffectRange = c.range;
        frame->ApplyFaceSchemeToView(0, c.changed);
        EXPECT_EQ(strip.GetBackColor() != kMark, c.stripTold) << "range " << c.range;
        for (SkinRecorder* v : all) {
            const bool told = std::find(c.told.begin(), c.told.end(), v) != c.told.end();
            EXPECT_EQ(v->kinds, told ? std::vector<int>{ESFUColor} : std::vector<int>{})
                << "range " << c.range << ", view " << (std::find(all.begin(), all.end(), v) - all.begin());
        }
    }
    face->m_iFaceEffectRange = iOldRange;
}

} // namespace

namespace {

// The web views' commands open their views in the active pane, each with the page's
// merchandise; the radar is the war-zone client's radar view from then on.
TEST_F(ViewsTest, TheWebViewCommandsOpenTheirViewsInTheActivePane)
{
    CMPIChildFrame* page = frame->NewReportChildFrame();
    pt::Pump();
    ASSERT_NE(page, nullptr);
    const struct {
        UINT command;
        CRuntimeClass* kind;
    } cases[] = {
        {33425, RUNTIME_CLASS(CIoViewMerchNews)},
        {33434, RUNTIME_CLASS(CIoViewRadar)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        frame->SendMessage(WM_COMMAND, c.command);
        pt::Pump();
        CIoViewBase* view = frame->FindIoViewInFrame(int(c.command), page, false);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsKindOf(c.kind));
        EXPECT_EQ(ManagerOf(page).GetIoView(ManagerOf(page).GetCurTab()), view) << "the current tab";
        EXPECT_EQ(view->GetMerchXml(), frame->FindMerch(L"600000", 1));
    }
    auto* news = DYNAMIC_DOWNCAST(CIoViewMerchNews, frame->FindIoViewInFrame(33425, page, false));
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->IsBarCreated());
    EXPECT_TRUE(news->IsStockShown());
    EXPECT_TRUE(zvq_cloudengine::CWarZoneCloudClient::GetInstance()->HasRadarView());
}

}  // namespace
