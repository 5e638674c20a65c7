// What the frame and the view base give the Hong Kong panels: the page's merchandise handed
// to the extended panel of the page, a view's active flag, and the broker a panel's menu was
// opened on; the warrants report following a jump of the main warrants list; the price panel's
// context menu.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/FrameState.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/hk/IoViewHKFuturesReport.h"
#include "ioview/hk/IoViewHKPrice.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "toolbar/OpenCfmPage.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
void SetMenuTrackHook(MenuTrackHook hook);
}  // namespace platform::ui

namespace {

// A view of the page that passes its merchandise on, as the lists do.
class CPassingView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
};

struct HkPanelsFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    CPassingView* view = nullptr;
    CIoViewSingleReportEx* panel = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("hkpanels");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"hkuser", center, frame, hFrame, page, host));
        // The passing view shown in the page's pane, the panel on a hidden tab of it.
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        view = new CPassingView;
        panel = new CIoViewSingleReportEx;
        for (CIoViewBase* p : {static_cast<CIoViewBase*>(view), static_cast<CIoViewBase*>(panel)}) {
            p->SetCenterManager(center);
            ASSERT_TRUE(manager.AddIoView(p));
        }
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        platform::test::Pump();
        CIoViewBase::SetSyncSingleReportEx(true);
    }
    void TearDown() override
    {
        CIoViewBase::SetSyncSingleReportEx(true);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
        CCfmManager::Instance().RescanCfmFiles();  // no page of the removed home stays listed
    }
    CMerch* Merch(int iMarketId, const wchar_t* pszCode) const
    {
        return center->GetMerchManager()->FindMerch(pszCode, iMarketId);
    }
};

TEST_F(HkPanelsFixture, ThePagesMerchandiseReachesTheExtendedPanel)
{
    CMerch* tencent = Merch(2002, L"00700");
    CMerch* hsbc = Merch(2002, L"00005");
    ASSERT_TRUE(tencent && hsbc);
    ASSERT_TRUE(view->IsWindowVisible());
    ASSERT_TRUE(view->IsActiveInFrame());
    ASSERT_FALSE(panel->IsWindowVisible());  // a hidden panel still follows

    view->SyncMerchToSingleReportEx(tencent);
    EXPECT_EQ(panel->GetMerchXml(), tencent);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        CMerch* merch;
        CIoViewBase* caller;
    };
    const Case cases[] = {
        {"the switch off", [] { CIoViewBase::SetSyncSingleReportEx(false); }, hsbc, view},
        {"no merchandise", [] {}, nullptr, view},
        {"the panel itself", [] {}, hsbc, panel},
        {"the view hidden", [&] { view->ShowWindow(SW_HIDE); }, hsbc, view},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        c.caller->SyncMerchToSingleReportEx(c.merch);
        EXPECT_EQ(panel->GetMerchXml(), tencent);
        CIoViewBase::SetSyncSingleReportEx(true);
        view->ShowWindow(SW_SHOW);
    }
    EXPECT_TRUE(CIoViewBase::IsSyncSingleReportEx());
    view->SyncMerchToSingleReportEx(hsbc);
    EXPECT_EQ(panel->GetMerchXml(), hsbc);
}

TEST_F(HkPanelsFixture, AnotherPagesPanelIsLeftAlone)
{
    CMerch* tencent = Merch(2002, L"00700");
    ASSERT_TRUE(tencent);
    // A second page with its own panel, the first page's view still active in its page.
    CMPIChildFrame* other = apptest::OpenBlankPage(frame);
    ASSERT_TRUE(other && other != page);
    CPlexarView* otherHost = other->GetFirstPlexarView();
    ASSERT_TRUE(otherHost);
    otherHost->GetIoViewManager().DeleteAllIoViews();
    auto* otherPanel = new CIoViewSingleReportEx;
    otherPanel->SetCenterManager(center);
    ASSERT_TRUE(otherHost->GetIoViewManager().AddIoView(otherPanel));
    platform::test::Pump();
    CMerch* before = otherPanel->GetMerchXml();  // the panel's own start (00001)
    ASSERT_NE(before, tencent);
    view->SyncMerchToSingleReportEx(tencent);
    EXPECT_EQ(panel->GetMerchXml(), tencent);  // its own page's panel
    EXPECT_EQ(otherPanel->GetMerchXml(), before);
}

// The shipped Hong Kong K-line page: the K-line with the extended panel beside it and, at the
// right, the price panel stacked over the buy/sell panel, with the compact panel as that
// column's second tab; one group, so a merchandise shown in one shows in all.
TEST_F(HkPanelsFixture, TheHongKongKLinePageHoldsItsPanelsBesideTheKLine)
{
    CCfmManager::Instance().RescanCfmFiles();  // the shipped pages of the test's home
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"GangGuKXian", nullptr));
    ASSERT_EQ(::OpenCfmPage(L"GangGuKXian"), 1);
    platform::test::Pump();
    auto* hk = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_TRUE(hk);
    EXPECT_EQ(hk->GetCfmName(), CString(L"GangGuKXian"));
    CIoViewBase* kline = frame->FindIoViewInFrame(33352, hk);
    auto* extended = dynamic_cast<CIoViewSingleReportEx*>(frame->FindIoViewInFrame(33361, hk));
    auto* compact = dynamic_cast<CIoViewSmLucky*>(frame->FindIoViewInFrame(33380, hk));
    auto* price = dynamic_cast<CIoViewHKPrice*>(frame->FindIoViewInFrame(33366, hk));
    auto* buysell = dynamic_cast<CIoViewHKBuySellInfo*>(frame->FindIoViewInFrame(33365, hk));
    ASSERT_TRUE(kline && extended && compact && price && buysell);
    EXPECT_EQ(extended->GetMerchXml(), Merch(2002, L"00001"));
    for (CIoViewBase* v : {kline, static_cast<CIoViewBase*>(extended), static_cast<CIoViewBase*>(compact),
                           static_cast<CIoViewBase*>(price), static_cast<CIoViewBase*>(buysell)})
        EXPECT_EQ(v->GetIoViewGroupId(), 1);
    for (CIoViewBase* v : {kline, static_cast<CIoViewBase*>(extended), static_cast<CIoViewBase*>(price),
                           static_cast<CIoViewBase*>(buysell)})
        EXPECT_TRUE(v->IsWindowVisible());
    EXPECT_FALSE(compact->IsWindowVisible()) << "the right column's second tab";
    // Side by side: the extended panel right of the K-line, the stack right of it, the
    // buy/sell panel under the price panel with the Hong Kong layout's height.
    CRect rcK, rcE, rcP, rcB;
    kline->GetWindowRect(&rcK);
    extended->GetWindowRect(&rcE);
    price->GetWindowRect(&rcP);
    buysell->GetWindowRect(&rcB);
    EXPECT_LE(rcK.right, rcE.left);
    EXPECT_LE(rcE.right, rcP.left);
    EXPECT_LE(rcP.bottom, rcB.top);
    EXPECT_EQ(rcP.left, rcB.left);
    CMerch* tencent = Merch(2002, L"00700");
    frame->OnViewMerchChanged(kline, tencent);
    platform::test::Pump();
    for (CIoViewBase* v : {static_cast<CIoViewBase*>(extended), static_cast<CIoViewBase*>(compact),
                           static_cast<CIoViewBase*>(price), static_cast<CIoViewBase*>(buysell)})
        EXPECT_EQ(v->GetMerchXml(), tencent);
    EXPECT_EQ(buysell->GetBookGrid().GetRowCount(), 10);
    buysell->GetWindowRect(&rcB);
    EXPECT_EQ(rcB.Height(), CIoViewHKBuySellInfo::kHeightHK);
    price->GetWindowRect(&rcP);
    EXPECT_EQ(rcP.Height(), price->GetTotalHeight());
}

// In the quote page's warrants tab a jump to a main merchandise (from a warrant's underlying)
// brings it to the list's top and the warrants report beside it lists its warrants.
TEST_F(HkPanelsFixture, AfterAJumpTheWarrantsReportFollowsTheMainWarrantsList)
{
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_EQ(::OpenCfmPage(L"HangQing"), 1);
    platform::test::Pump();
    auto* hq = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_TRUE(hq);
    ASSERT_TRUE(frame->ShowHangQingTab(L"rgz"));
    platform::test::Pump();
    auto* mains = dynamic_cast<CIoViewMainWarrantsReport*>(frame->FindIoViewInFrame(33387, hq));
    auto* warrants = dynamic_cast<CIoViewWarrantsReport*>(frame->FindIoViewInFrame(33383, hq));
    ASSERT_TRUE(mains && warrants);
    ASSERT_EQ(mains->GetIoViewGroupId(), warrants->GetIoViewGroupId());
    auto settle = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            center->WaitWorkerIdle(60000);
            ::Sleep(20);
            platform::test::Pump();
        }
        return done();
    };
    ASSERT_TRUE(settle([&] { return mains->GetPage().iTotal > 0 && mains->GetRowMerch(1); }));
    CMerchPtrArray list;
    center->GetMainMerchList(list);
    ASSERT_GE(list.GetSize(), 3);
    // The jump goes to the merchandise itself; a second one moves on from there.
    for (INT_PTR k : {list.GetSize() - 1, INT_PTR(1)}) {
        CMerch* target = list[k];
        SCOPED_TRACE(k);
        warrants->ShowUnderlying(target);
        ASSERT_TRUE(settle([&] { return !mains->IsJumpPending(); }));
        EXPECT_EQ(mains->GetRowMerch(1), target);
        EXPECT_EQ(mains->GetPage().iFirst, int(k));
        EXPECT_EQ(warrants->CIoViewBase::GetMerchXml(), target) << "the warrants report lists its warrants";
    }
    // A warrants report of another page leaves the quote page's list (and the user on his page).
    CIoViewWarrantsReport elsewhere;
    elsewhere.SetCenterManager(center);
    elsewhere.ShowUnderlying(list[0]);
    ASSERT_TRUE(settle([&] { return !mains->IsJumpPending(); }));
    EXPECT_EQ(mains->GetRowMerch(1), list[1]);
}

// Enter on a contract of the futures report opens it and makes the page view around the
// report the page's active view.
TEST_F(HkPanelsFixture, OpeningAFuturesContractActivatesItsPageView)
{
    CIoViewManager& manager = host->GetIoViewManager();
    manager.DeleteAllIoViews();
    auto* futures = new CIoViewHKFuturesReport;
    futures->SetCenterManager(center);
    ASSERT_TRUE(manager.AddIoView(futures));
    manager.SetCurTab(0);
    manager.ShowCurTabIoView();
    platform::test::Pump();
    ASSERT_GT(futures->SearchProduct(L"HSI"), 0);
    platform::test::Pump();
    CGridCtrlNormalSys& g = futures->GetGrid();
    ASSERT_GT(g.GetRowCount(), 2);
    page->SetActiveView(nullptr, FALSE);
    ASSERT_EQ(page->GetActiveView(), nullptr);
    g.SetSelectedRange(2, 0, 2, g.GetColumnCount() - 1);
    EXPECT_TRUE(futures->TestKeyDown(13, 1, 28));
    platform::test::Pump();
    EXPECT_EQ(page->GetActiveView(), host);
}

// While a page is read from its file the price panel leaves its activation alone: it takes
// no focus until the page stands.
TEST_F(HkPanelsFixture, ThePricePanelIgnoresActivationWhileAPageLoads)
{
    CIoViewManager& manager = host->GetIoViewManager();
    manager.DeleteAllIoViews();
    auto* price = new CIoViewHKPrice;
    price->SetCenterManager(center);
    ASSERT_TRUE(manager.AddIoView(price));
    manager.SetCurTab(0);
    manager.ShowCurTabIoView();
    platform::test::Pump();
    ASSERT_TRUE(::IsWindow(price->GetGrid().GetSafeHwnd()));
    ASSERT_FALSE(IsMainFrameLoadingPage());
    page->SetLoadingFromXml(true);
    EXPECT_TRUE(IsMainFrameLoadingPage());
    frame->SetFocus();
    price->OnIoViewActive();
    EXPECT_NE(::GetFocus(), price->GetGrid().GetSafeHwnd());
    page->SetLoadingFromXml(false);
    EXPECT_FALSE(IsMainFrameLoadingPage());
    price->OnIoViewActive();
    EXPECT_EQ(::GetFocus(), price->GetGrid().GetSafeHwnd());
}

// The price panel's context menu in a page: the views to insert, the layout items unless the
// page's split is locked, no copy and paste outside a user's own page; its mark items mark the
// panel's merchandise.
TEST_F(HkPanelsFixture, ThePricePanelsContextMenu)
{
    CIoViewManager& manager = host->GetIoViewManager();
    manager.DeleteAllIoViews();
    auto* price = new CIoViewHKPrice;
    price->SetCenterManager(center);
    ASSERT_TRUE(manager.AddIoView(price));
    manager.SetCurTab(0);
    manager.ShowCurTabIoView();
    platform::test::Pump();
    // The program's view types, as its start registers them.
    T_IoViewObject* const pOldTable = CFaceScheme::GetIoViewObjects();
    const int iOldCount = CFaceScheme::GetIoViewObjectCount();
    CFaceScheme::SetIoViewObjects(CIoViewManager::GetIoViewObjectCount(), CIoViewManager::GetIoViewObjects());
    CMerch* tencent = Merch(2002, L"00700");
    ASSERT_TRUE(tencent);
    frame->OnViewMerchChanged(price, tencent);
    platform::test::Pump();
    ASSERT_EQ(price->GetMerchXml(), tencent);

    struct Shown {
        std::vector<std::wstring> items;
        int insertable = 0;  // views offered under "插入内容"
    } shown;
    UINT pick = 0;
    platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND) {
        shown = Shown{};
        CMenu* pMenu = CMenu::FromHandle(hMenu);
        for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i) {
            const CString Str = CMPIChildFrame::GetMenuItemText(pMenu, i);
            if (!Str.IsEmpty())
                shown.items.push_back(std::wstring(Str.GetString()));
            if (HMENU hSub = ::GetSubMenu(hMenu, i); hSub && Str == L"插入内容")
                shown.insertable = ::GetMenuItemCount(hSub);
        }
        return pick;
    });
    auto rightClick = [&] {
        MSG msg{};
        msg.hwnd = price->m_hWnd;
        msg.message = WM_RBUTTONDOWN;
        price->PreTranslateMessage(&msg);
        platform::test::Pump();
    };
    auto has = [&](const wchar_t* text) {
        for (const std::wstring& s : shown.items)
            if (s.find(text) == 0)
                return true;
        return false;
    };
    struct Case {
        const char* what;
        bool locked;
        bool layout;  // "插入内容", "分割窗口" and the other layout items
    };
    const Case cases[] = {{"a blank page", false, true}, {"its split locked", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->SetLockedSplit(c.locked);
        CNewMenu::ClearIcons();  // the menu brings the common commands' images itself
        rightClick();
        EXPECT_GE(CNewMenu::FindIcon(34006), 0);
        EXPECT_GE(CNewMenu::FindIcon(34007), 0);
        ASSERT_FALSE(shown.items.empty());
        EXPECT_EQ(shown.items.front(), L"返回");
        EXPECT_EQ(has(L"插入内容"), c.layout);
        EXPECT_EQ(has(L"分割窗口"), c.layout);
        if (c.layout) {
            EXPECT_GT(shown.insertable, 5) << "the view types to insert";
        }
        EXPECT_FALSE(has(L"复制")) << "copy and paste only on a user's own page";
        EXPECT_FALSE(has(L"贴上"));
        for (const wchar_t* text : {L"字体放大", L"字体缩小", L"加入到自选", L"标记当前商品", L"栏目设置"})
            EXPECT_TRUE(has(text)) << std::string(CW2A(text, CP_UTF8));
    }
    page->SetLockedSplit(false);

    // The mark items act on the panel's merchandise.
    CMarkManager::Instance().ResetForTest();
    struct MarkCase {
        UINT cmd;
        E_MarkType type;
    };
    for (const MarkCase& m : {MarkCase{46016, EMT_3}, MarkCase{46012, EMT_Count}}) {
        pick = m.cmd;
        rightClick();
        T_MarkData Mark;
        CMarkManager::Instance().QueryMark(tencent, Mark);
        EXPECT_EQ(Mark.m_eType, m.type) << m.cmd;
    }
    platform::ui::SetMenuTrackHook(nullptr);
    CMarkManager::Instance().ResetForTest();
    CFaceScheme::SetIoViewObjects(iOldCount, pOldTable);
}

TEST_F(HkPanelsFixture, ActiveFlagAndTheMenusBroker)
{
    view->SetActiveFlag(TRUE);
    EXPECT_TRUE(view->IsActive());
    view->SetActiveFlag(FALSE);
    EXPECT_FALSE(view->IsActive());

    EXPECT_TRUE(frame->GetCurBrokerCode().IsEmpty());
    frame->SetCurBrokerCode(L"恒通证券");
    CString copy = frame->GetCurBrokerCode();
    copy += L"x";  // a copy: the frame's text stays
    EXPECT_EQ(frame->GetCurBrokerCode(), CString(L"恒通证券"));
    frame->SetCurBrokerCode(L"");
    EXPECT_TRUE(frame->GetCurBrokerCode().IsEmpty());
}

} // namespace
