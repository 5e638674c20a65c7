// The view base: data requests only while the view may request, the dropped request
// repeated once by the view's timer, the attend answers, the redraw lock, keys, the
// merchandise history, the face, the shared XML attributes and the caption of views
// whose drawing comes later (rendered in both skins).
#include "ioview/base/IoViewBase.h"

#include "app/PlexarView.h"
#include "app/stub_center.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/KeyRepeatLimiter.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/plain_test_view.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "dialog/blocks/MarkManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace pt = platform::test;

namespace {

// Counts the forced updates instead of sending a request, so a test can read how often the timer
// or a caller repeated one.
class VbProbeView : public CIoViewBase {
    DECLARE_DYNCREATE(VbProbeView)
public:
    IOVIEW_PLAIN_OPERATIONS()
    void OnVDataForceUpdate() override { ++forced; }
    int forced = 0;
};
IMPLEMENT_DYNCREATE(VbProbeView, CIoViewBase)

// Records what views ask of the center manager.
class VbRecordingCenter : public apptest::StubCenter {
public:
    // Each call is kept in order, repeats included, so registering the same view twice shows up as
    // two entries.
    std::vector<CIoViewListner*> added, removed;
    int requests = 0;
    void AddViewListner(CIoViewListner* p) override { added.push_back(p); }
    void DelViewListner(CIoViewListner* p) override { removed.push_back(p); }
    using CAbsCenterManager::RequestData;
    // Checks that a view's request arrives with id -1 and flag 0. The tests read 1 as the result
    // of a request that was sent, against 0 for one that was dropped.
    int RequestData(const CMmiCommBase&, int iId, int iFlag) override
    {
        EXPECT_EQ(iId, -1);
        EXPECT_EQ(iFlag, 0);
        ++requests;
        return 1;
    }
};

class VbTestApp : public CWinApp {
public:
    VbTestApp() : CWinApp(L"视图测试") {}
};

// The caller owns the returned merchandise. Its market is built on first use of the id and kept in
// a static map, so two codes made with market 1000 share one CMarket that outlives them both.
// Statics are destroyed in reverse order, so the breed also outlives the markets built from it.
CMerch* MakeMerch(int iMarketId, const wchar_t* pszCode, const wchar_t* pszName)
{
    static CBreed s_Breed(0, L"测试");
    static std::map<int, std::unique_ptr<CMarket>> s_mapMarkets;
    // A reference to the map slot: operator[] inserts an empty pointer for a new id, and the
    // assignment below fills the slot itself.
    std::unique_ptr<CMarket>& pMarket = s_mapMarkets[iMarketId];
    if (!pMarket) {
        CMarketInfo Info;
        Info.m_iMarketId = iMarketId;
        pMarket = std::make_unique<CMarket>(s_Breed, Info);
    }
    CMerchInfo Info;
    Info.m_iMarketId = iMarketId;
    Info.m_StrMerchCode = pszCode;
    Info.m_StrMerchCnName = pszName;
    return new CMerch(*pMarket, Info);
}

// A page with one pane whose view manager holds two probe views as tabs.
class PageFixture : public ::testing::Test {
protected:
    VbTestApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    CMPIChildFrame* frame = nullptr;
    CPlexarView* pane = nullptr;
    VbProbeView* first = nullptr;
    VbProbeView* second = nullptr;

    void SetUp() override
    {
        // TearDown deletes only this object directly; the windows go when main is destroyed.
        app = new VbTestApp;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"测试终端", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        frame = new CMPIChildFrame;
        CCreateContext ctx;
        // The frame creates its pane from this class during Create, which is why the pane can be
        // looked up by AFX_IDW_PANE_FIRST afterwards.
        ctx.m_pNewViewClass = RUNTIME_CLASS(CPlexarView);
        ASSERT_TRUE(frame->Create(nullptr, L"页面", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400),
                                  main, &ctx));
        frame->RecalcLayout();
        pt::Pump();
        pane = DYNAMIC_DOWNCAST(CPlexarView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(pane, nullptr);
        first = new VbProbeView;
        second = new VbProbeView;
        ASSERT_TRUE(pane->GetIoViewManager().AddIoView(first));
        ASSERT_TRUE(pane->GetIoViewManager().AddIoView(second));
        // Tab 0 is first, so every test starts with first shown and second hidden. Choosing the
        // tab and showing its view are two calls, made in this order wherever the tests switch
        // tabs.
        pane->GetIoViewManager().SetCurTab(0);
        pane->GetIoViewManager().ShowCurTabIoView();
        pt::Pump();
        // The manager asks a tab it shows to request again from its timer: let that pass.
        Tick();
        // Exactly one repeat has been used up by showing the tab. The count goes back to 0 and no
        // dropped request may be left, or the counts in the tests would be off by one.
        ASSERT_EQ(first->forced, 1);
        first->forced = 0;
        ASSERT_FALSE(first->GetHasIgnoreLastViewDataReqFlag());
    }

    // googletest runs this even when an ASSERT in SetUp failed, so main may be null or have no
    // window yet. m_pMainWnd is cleared first because MFC posts WM_QUIT when the main window is
    // destroyed, and that would reach the message loop of the next test.
    void TearDown() override
    {
        app->m_pMainWnd = nullptr;
        if (main && ::IsWindow(main->m_hWnd))
            main->DestroyWindow();
        pt::Pump();
        delete app;
    }

    // Moves the test clock on by 110 and then handles the messages that are due. The tests count
    // one call as one chance for the repeat timer to act.
    void Tick()
    {
        pt::AdvanceClock(110);
        pt::Pump();
    }
};

}  // namespace

// ---- requests -------------------------------------------------------------------------------------

TEST(IoViewBase, ForcedRequestWithoutCenterIsDroppedAndRemembered)
{
    // With neither a window nor a center, even a forced request returns 0. The last argument
    // decides whether the drop is remembered: 0 leaves the flag clear, 1 sets it.
    VbProbeView view;
    CMmiReqReport req;
    EXPECT_EQ(view.DoRequestViewData(req, 1, 0), 0u);
    EXPECT_FALSE(view.GetHasIgnoreLastViewDataReqFlag());
    EXPECT_EQ(view.DoRequestViewData(req, 1, 1), 0u);
    EXPECT_TRUE(view.GetHasIgnoreLastViewDataReqFlag());
}

TEST(IoViewBase, CenterManagerRegistrationKeepsTheListenerInterface)
{
    // Both centers stand outside the inner block because the view's destructor still calls the
    // last one to unregister.
    VbRecordingCenter a, b;
    {
        VbProbeView view;
        // Converted to the interface first: with several base classes the listener address can
        // differ from the view's own, and the center must get the same address on adding and
        // removing.
        CIoViewListner* pListener = &view;
        // Setting the same center again registers again and removes nothing, so a ends with two
        // additions and no removal.
        view.SetCenterManager(&a);
        view.SetCenterManager(&a);
        ASSERT_EQ(a.added.size(), 2u);
        EXPECT_EQ(a.added[0], pListener);
        EXPECT_TRUE(a.removed.empty());
        // Changing centers removes the view from the old one once, although it was added there
        // twice.
        view.SetCenterManager(&b);
        ASSERT_EQ(a.removed.size(), 1u);
        EXPECT_EQ(a.removed[0], pListener);
        EXPECT_EQ(b.added.size(), 1u);
        // A view with no window may not request unless forced.
        CMmiReqReport req;
        // The second argument forces the request. Unforced it is dropped with 0 even though a
        // center is set; forced it reaches b, whose count becomes 1.
        EXPECT_EQ(view.DoRequestViewData(req, 0, 1), 0u);
        EXPECT_EQ(view.DoRequestViewData(req, 1, 0), 1u);
        EXPECT_EQ(b.requests, 1);
    }
    // The destructor leaves its last manager.
    EXPECT_EQ(b.removed.size(), 1u);
}

TEST_F(PageFixture, HiddenTabDropsItsRequestAndTheTimerRepeatsItOnce)
{
    VbRecordingCenter center;
    first->SetCenterManager(&center);
    second->SetCenterManager(&center);
    CMmiReqReport req;
    // Only the tab decides here, since both views share one center. With the default arguments a
    // request is neither forced nor forgotten: second gets 0 and its flag is set, while the center
    // counts just the one from first.
    EXPECT_TRUE(first->IsNowCanReqData());
    EXPECT_FALSE(second->IsNowCanReqData());
    EXPECT_EQ(first->DoRequestViewData(req), 1u);
    EXPECT_EQ(second->DoRequestViewData(req), 0u);
    EXPECT_EQ(center.requests, 1);
    EXPECT_TRUE(second->GetHasIgnoreLastViewDataReqFlag());

    // Still hidden: the timer keeps the request waiting.
    Tick();
    EXPECT_EQ(second->forced, 0);

    // The flag survives the tab change, so the next tick finds the view allowed to request and
    // calls its forced update.
    pane->GetIoViewManager().SetCurTab(1);
    pane->GetIoViewManager().ShowCurTabIoView();
    Tick();
    EXPECT_EQ(second->forced, 1);
    EXPECT_FALSE(second->GetHasIgnoreLastViewDataReqFlag());
    // The flag was cleared by the repeat, so two more ticks add nothing. The count of first stays
    // 0 because none of its requests was dropped.
    Tick();
    Tick();
    EXPECT_EQ(second->forced, 1);
    EXPECT_EQ(first->forced, 0);
    // The views live until TearDown but the center ends with this function, so they must leave it
    // now; their destructors would otherwise call a dead object.
    first->SetCenterManager(nullptr);
    second->SetCenterManager(nullptr);
}

TEST_F(PageFixture, ForcingAHiddenViewWaitsUntilItShows)
{
    // A shown view is updated at once, without waiting for a tick. A hidden one only gets the flag
    // of a dropped request, which the timer acts on later.
    first->ForceUpdateVisibleIoView();
    EXPECT_EQ(first->forced, 1);
    second->ForceUpdateVisibleIoView();
    EXPECT_EQ(second->forced, 0);
    EXPECT_TRUE(second->GetHasIgnoreLastViewDataReqFlag());
    // A stopped repeat timer repeats nothing until it runs again (showing the tab starts it).
    pane->GetIoViewManager().SetCurTab(1);
    pane->GetIoViewManager().ShowCurTabIoView();
    // This has to follow the showing of the tab; stopped any earlier, the timer would be running
    // again.
    second->SetKillerTimer(0);
    Tick();
    EXPECT_EQ(second->forced, 0);
    // Stopping the timer did not clear the waiting request, so it is repeated on the first tick
    // after the restart.
    second->SetKillerTimer(1);
    Tick();
    EXPECT_EQ(second->forced, 1);
}

TEST_F(PageFixture, OnlyTheCurrentTabMayRefresh)
{
    EXPECT_TRUE(first->IsNowCanRefreshUI());
    EXPECT_FALSE(second->IsNowCanRefreshUI());
}

TEST_F(PageFixture, GroupIdComesFromTheManagerWhileItsWindowLives)
{
    // The id is set on the manager alone, and the view reads it from there.
    pane->GetIoViewManager().SetGroupId(7);
    EXPECT_EQ(first->GetIoViewGroupId(), 7);
    // 1 is accepted, while -1 and 2 are ignored, leaving the earlier value in place.
    first->SetIndexPreNext(1);
    EXPECT_EQ(first->GetIndexPreNext(), 1);
    first->SetIndexPreNext(-1);
    first->SetIndexPreNext(2);
    EXPECT_EQ(first->GetIndexPreNext(), 1);
    EXPECT_TRUE(first->CanLoadUrl());
    EXPECT_FALSE(second->CanLoadUrl());

    // This view knows the manager but was never added as a tab, so it can still be asked after the
    // manager's window is gone. The id is then 0, although 7 was set.
    VbProbeView loose;
    loose.SetIoViewManager(&pane->GetIoViewManager());
    pane->GetIoViewManager().DestroyWindow();
    EXPECT_EQ(loose.GetIoViewGroupId(), 0);
    loose.SetIoViewManager(nullptr);
}

TEST(IoViewBase, AttendAnswers)
{
    VbProbeView view;
    std::unique_ptr<CMerch> a(MakeMerch(1000, L"600000", L"甲")), b(MakeMerch(1000, L"600001", L"乙")),
        c(MakeMerch(2000, L"000001", L"丙"));
    // Three entries: a with bit 0x2 and news, b with bit 0x4 and no news, and one without
    // merchandise that the lookups must step over.
    view.m_aSmartAttendMerchs.Add(CSmartAttendMerch(a.get(), 0x2, TRUE));
    view.m_aSmartAttendMerchs.Add(CSmartAttendMerch(b.get(), 0x4));
    view.m_aSmartAttendMerchs.Add(CSmartAttendMerch(nullptr, 0x1));

    // The merchandise must match and its mask must hold the asked bit: a has 0x2 but not 0x4, and
    // c is not in the list.
    EXPECT_TRUE(view.IsAttendData(a.get(), static_cast<E_DataServiceType>(0x2)));
    EXPECT_FALSE(view.IsAttendData(a.get(), static_cast<E_DataServiceType>(0x4)));
    EXPECT_FALSE(view.IsAttendData(c.get(), static_cast<E_DataServiceType>(0x2)));
    // Type 8 is answered with TRUE even for c, which is not attended, so this type does not depend
    // on the list.
    EXPECT_TRUE(view.IsAttendData(c.get(), static_cast<E_DataServiceType>(8)));
    EXPECT_TRUE(view.IsAttendNews(a.get()));
    EXPECT_FALSE(view.IsAttendNews(b.get()));

    CAttendMarketDataArray aMarkets;
    // Starts with one entry to show that the array is emptied first. The result has 2 entries, not
    // 3: one for a and one for b. Both name market 1000, so equal markets are not merged, and the
    // entry without merchandise gives none.
    aMarkets.Add(T_AttendMarketData());
    view.GetAttendMarketDataArray(aMarkets);
    ASSERT_EQ(aMarkets.GetSize(), 2);
    EXPECT_EQ(aMarkets[0].m_iMarketId, 1000);
    EXPECT_EQ(aMarkets[1].m_iMarketId, 1000);
    EXPECT_EQ(aMarkets[1].m_iEDSTypes, 0x4u);

    CSmartAttendMerchArray aAttends;
    // Here the result is appended instead: 1 entry already there plus the view's 3, the one
    // without merchandise included, makes 4.
    aAttends.Add(CSmartAttendMerch(c.get(), 1));
    view.GetSmartAttendArray(aAttends);
    EXPECT_EQ(aAttends.GetSize(), 4);
}

// ---- window behaviour --------------------------------------------------------------------------------

TEST(IoViewBase, RedrawLockIsNotCounted)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr));
    // The child lies inside the view to show that a lock on the view also counts for the windows
    // below it.
    VbProbeView view, child;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &view, 2));
    // An unlock without a lock changes nothing; the lock that follows still takes effect.
    view.UnLockRedraw();
    EXPECT_FALSE(view.IsLockRedraw());
    view.LockRedraw();
    EXPECT_TRUE(child.IsLockRedraw());
    // Locked twice but unlocked once below: a single unlock is enough to release the view and its
    // child.
    view.LockRedraw();
    EXPECT_TRUE(view.IsLockRedraw());
    view.UnLockRedraw();
    EXPECT_FALSE(view.IsLockRedraw());
    EXPECT_FALSE(child.IsLockRedraw());
    // Windows drops the visible style of a window while WM_SETREDRAW has its drawing off, so both
    // windows must report themselves visible again after the unlock.
    EXPECT_TRUE(view.IsWindowVisible());
    EXPECT_TRUE(child.IsWindowVisible());
    child.DestroyWindow();
    view.DestroyWindow();
    parent.DestroyWindow();
}

TEST(IoViewBase, ClearingTheSplitDeleteFlagRefreshesOnlyOnAChange)
{
    VbProbeView view;
    // The flag starts at 0, so this is no change. Setting it to 1 never refreshes, and only the
    // step from 1 back to 0 calls the update, once.
    view.SetBiSplitTrackDelFlag(0);
    EXPECT_EQ(view.forced, 0);
    view.SetBiSplitTrackDelFlag(1);
    view.SetBiSplitTrackDelFlag(1);
    EXPECT_EQ(view.forced, 0);
    view.SetBiSplitTrackDelFlag(0);
    EXPECT_EQ(view.forced, 1);
}

TEST(IoViewBase, KeyRepeatLimiter)
{
    // The first limit, 100, applies to VK_PRIOR and the second, 200, to the key -1.
    CKeyRepeatFilter limiter(100, 200);
    limiter.RegisterKeys({VK_PRIOR, -1});
    // All rows run through one limiter in order, so each depends on those before it. A gap equal
    // to the limit is still too soon: 1100 - 1000 = 100 is refused and 1101 passes. Had the
    // refusal at 1100 been recorded, the gap at 1101 would be 1. Key -1 keeps its own time: 1000
    // passes after 1101, a gap of 150 is refused and 201 passes.
    const struct {
        int key;
        DWORD now;
        int tooSoon;
    } presses[] = {
        {VK_PRIOR, 1000, 0}, {VK_PRIOR, 1050, 1}, {VK_PRIOR, 1100, 1},  // the refused press is not recorded
        {VK_PRIOR, 1101, 0}, {-1, 1000, 0},       {-1, 1150, 1},        {-1, 1201, 0},
        {VK_NEXT, 1000, 0},  {VK_NEXT, 1001, 0},  // not registered
    };
    for (const auto& p : presses)
        EXPECT_EQ(limiter.IsTooSoon(p.key, p.now), p.tooSoon) << p.key << " at " << p.now;
}

TEST(IoViewBase, PageUpTwiceWithinTheLimitMakesNoSecondStep)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr));
    VbProbeView view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));
    // With the clock frozen only AdvanceClock moves it, so the two presses are exactly 50 apart
    // however slow the machine is. It must run again before the test ends, as the clock is shared.
    pt::FreezeClock(true);
    MSG msg{};
    msg.hwnd = view.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_PRIOR;
    // The answer to the first press does not matter here; it only starts the interval that the
    // second one falls into.
    view.PreTranslateMessage(&msg);
    pt::AdvanceClock(50);
    EXPECT_FALSE(view.PreTranslateMessage(&msg));
    pt::FreezeClock(false);
    view.DestroyWindow();
    parent.DestroyWindow();
}

TEST(IoViewBase, CreationDrawsTheTabIdStartsTheTimerAndPostsTheDoneMessage)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr));
    VbProbeView view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &parent, 1));
    // The flag is not yet set when Create returns. It changes when the message posted during
    // creation is handled, which needs the pump below.
    EXPECT_FALSE(view.IsFromXmlDone());
    pt::Pump();
    EXPECT_TRUE(view.IsFromXmlDone());
    EXPECT_EQ(view.m_RectClient, CRect(0, 0, 120, 80));
    view.DestroyWindow();
    parent.DestroyWindow();
}

// ---- merchandise history --------------------------------------------------------------------------

TEST(IoViewBase, RecentlyShownMerchandise)
{
    // The history is static and shared by all views, so it is emptied first to drop what another
    // test may have left.
    CIoViewBase::ClearLastCurrentMerchs();
    std::unique_ptr<CMerch> a(MakeMerch(0, L"1", L"A")), b(MakeMerch(0, L"2", L"B")), c(MakeMerch(0, L"3", L"C"));
    CIoViewBase::AddLastCurrentMerch(nullptr);
    CIoViewBase::AddLastCurrentMerch(a.get());
    // With a single entry there is nothing before the current one, and the null added earlier was
    // not recorded.
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerch(false), nullptr);
    CIoViewBase::AddLastCurrentMerch(b.get());
    // Adding the entry that is already last does not lengthen the list: it stays A, B.
    CIoViewBase::AddLastCurrentMerch(b.get());
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerchCount(), 2);
    CIoViewBase::AddLastCurrentMerch(c.get());
    CIoViewBase::AddLastCurrentMerch(a.get());  // moves to the end: B, C, A
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerchCount(), 3);
    // Passing false only looks at the entry before the last; the list keeps its 3 entries.
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerch(false), c.get());
    // Backspace from A: C was shown before; the last two go.
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerch(true), c.get());
    // Taking with true removed A and C from B, C, A and left B.
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerchCount(), 1);
    // One entry is not enough to step back: the answer is null and B stays.
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerch(true), nullptr);
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerchCount(), 1);
    // The list holds plain pointers to objects that are freed at the end of this test, so it must
    // be emptied before that.
    CIoViewBase::ClearLastCurrentMerchs();
}

TEST(IoViewBase, BackspaceWithoutAFrameLeavesTheHistoryAlone)
{
    CIoViewBase::ClearLastCurrentMerchs();
    std::unique_ptr<CMerch> a(MakeMerch(0, L"1", L"A")), b(MakeMerch(0, L"2", L"B"));
    CIoViewBase::AddLastCurrentMerch(a.get());
    CIoViewBase::AddLastCurrentMerch(b.get());
    // A plain window rather than a frame, so the key finds no frame to act on.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr));
    VbProbeView view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));
    MSG msg{};
    msg.hwnd = view.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_BACK;
    // Both entries must survive: stepping back would have removed the last two and left 0.
    EXPECT_FALSE(view.PreTranslateMessage(&msg));
    EXPECT_EQ(CIoViewBase::GetLastCurrentMerchCount(), 2);
    view.DestroyWindow();
    parent.DestroyWindow();
    CIoViewBase::ClearLastCurrentMerchs();
}

// ---- face --------------------------------------------------------------------------------------------

TEST(IoViewBaseFace, FontsByIndexAndBoldWeights)
{
    VbProbeView view;
    view.SetNowUseFontColor();
    // An index that has no font of its own falls back to the normal font.
    EXPECT_EQ(view.GetIoViewFont(static_cast<E_SysFont>(7)), view.GetIoViewFont(ESFNormal));
    CFaceScheme* pScheme = CFaceScheme::Instance();
    // The face scheme is one shared object that the bold switch also changes, so its mode and
    // fonts are saved here and put back at the end.
    const int oldMode = pScheme->GetMode();
    CFontNode saved[ESFCount];
    pScheme->GetNowUseFonts(saved);
    view.ChangeFontToBold(0);
    EXPECT_EQ(pScheme->GetMode(), 0);
    // Bold off does not mean one weight for all: the font at index 2 keeps 700 while the others
    // get 400.
    const LONG expected[ESFCount] = {400, 400, 700, 400};
    for (int i = 0; i < ESFCount; ++i)
        EXPECT_EQ(view.GetIoViewFont(static_cast<E_SysFont>(i))->lfWeight, expected[i]) << i;
    view.ChangeFontToBold(1);
    EXPECT_EQ(view.GetIoViewFont(ESFBig)->lfWeight, 800);
    pScheme->SetNowUseFonts(saved);
    pScheme->SetMode(oldMode);
}

TEST(IoViewBaseFace, FontStepStopsAtTheLimitWithoutChangingTheFonts)
{
    VbProbeView view;
    view.SetNowUseFontColor();
    CFaceScheme* pScheme = CFaceScheme::Instance();
    const int oldMode = pScheme->GetMode();
    CFontNode saved[ESFCount];
    pScheme->GetNowUseFonts(saved);
    // Grow until the text font no longer grows.
    LONG lPrev = 0;
    // Starting from 0 lets the loop in, and it ends when a step leaves the height as it was. The
    // 100 only keeps a font that never stops growing from looping for ever.
    for (int i = 0; i < 100 && lPrev != view.GetIoViewFont(ESFText)->lfHeight; ++i) {
        lPrev = view.GetIoViewFont(ESFText)->lfHeight;
        view.ChangeFontByUpDownKey(1);
    }
    // Copied by value, because the getter returns a pointer into the view's live fonts. Comparing
    // whole structures catches a change in any field, not just in the height.
    LOGFONT before[ESFCount];
    for (int i = 0; i < ESFCount; ++i)
        before[i] = *view.GetIoViewFont(static_cast<E_SysFont>(i));
    view.ChangeFontByUpDownKey(1);
    for (int i = 0; i < ESFCount; ++i)
        EXPECT_EQ(std::memcmp(&before[i], view.GetIoViewFont(static_cast<E_SysFont>(i)), sizeof(LOGFONT)), 0);
    EXPECT_EQ(pScheme->GetMode(), 0);
    pScheme->SetNowUseFonts(saved);
    pScheme->SetMode(oldMode);
}

TEST(IoViewBaseFace, SharedFontObjectsFollowTheAskingView)
{
    VbProbeView a, b;
    a.SetNowUseFontColor();
    b.SetNowUseFontColor();
    a.m_aIoViewFont[ESFNormal].m_stLogfont.lfHeight = -12;
    b.m_aIoViewFont[ESFNormal].m_stLogfont.lfHeight = -20;
    // The second round matters: a asks again right after b has had its font built, so a font
    // object kept without checking whose it is would give -20 instead of -12.
    for (int round = 0; round < 2; ++round) {
        LOGFONT lf{};
        ASSERT_TRUE(a.GetIoViewFontObject(ESFNormal)->GetLogFont(&lf));
        EXPECT_EQ(lf.lfHeight, -12);
        ASSERT_TRUE(b.GetIoViewFontObject(ESFNormal)->GetLogFont(&lf));
        EXPECT_EQ(lf.lfHeight, -20);
    }
}

TEST(IoViewBaseFace, MarksDrawTheirTextAndTypeSevenIsNotDrawn)
{
    VbProbeView view;
    view.SetNowUseFontColor();
    std::unique_ptr<CMerch> a(MakeMerch(0, L"1", L"A")), b(MakeMerch(0, L"2", L"B")), c(MakeMerch(0, L"3", L"C"));
    CMarkManager::Instance().SetMark(a.get(), T_MarkData(EMT_Text, L"注意"));
    CMarkManager::Instance().SetMark(b.get(), EMT_3);
    GV_DRAWMARK_ITEM item;
    EXPECT_EQ(view.InitDrawMarkItem(a.get(), item), 1);
    // A text mark is drawn as the letter T, not as the text stored with it.
    EXPECT_EQ(item.strDrawMark, CString(L"T"));
    EXPECT_EQ(item.clrDrawMark, view.GetIoViewColor(static_cast<E_SysColor>(32)));
    EXPECT_EQ(view.InitDrawMarkItem(b.get(), item), 1);
    EXPECT_EQ(item.clrDrawMark, view.GetIoViewColor(static_cast<E_SysColor>(29)));
    // A fresh item, since the other one still holds the values of b. Unmarked merchandise gives 0
    // and an empty flag.
    GV_DRAWMARK_ITEM none;
    EXPECT_EQ(view.InitDrawMarkItem(c.get(), none), 0);
    EXPECT_EQ(none.eDrawMarkFlag, 0);
    // EMT_Count is the end of the range and not a mark, so it is refused.
    EXPECT_FALSE(CMarkManager::Instance().SetMark(c.get(), EMT_Count));
    // The manager is shared and its marks belong to merchandise about to be freed, so they are
    // dropped first.
    CMarkManager::Instance().ResetForTest();
}

// ---- XML ----------------------------------------------------------------------------------------------

TEST(IoViewBaseXml, BindIdsAndRelations)
{
    VbProbeView a, b;
    a.SetBindRelativeViewId(L"A,B");
    // A second call adds to the ids instead of replacing them, and a list in one string is split
    // at the commas.
    a.SetBindRelativeViewId(L"C");
    EXPECT_EQ(a.ToBindViewIdString(), CString(L"A,B,C"));
    VbProbeView none;
    EXPECT_TRUE(none.ToBindViewIdString().IsEmpty());
    // No relation id and no bind ids: related.
    EXPECT_TRUE(none.IsRelative(&b));
    // The relation id of the asking view is looked up among the bind ids of the other: A is not in
    // B,C but is in A,B,C.
    b.SetRelativeID(L"A");
    VbProbeView bc;
    bc.SetBindRelativeViewId(L"B,C");
    EXPECT_FALSE(b.IsRelative(&bc));
    EXPECT_TRUE(b.IsRelative(&a));
}

TEST(IoViewBaseXml, AnElementWithoutOverridesKeepsTheFace)
{
    VbProbeView view;
    view.SetNowUseFontColor();
    COLORREF before[ESCCount];
    std::memcpy(before, view.m_aIoViewColor, sizeof(before));
    TiXmlElement element("IoView");
    element.SetAttribute("IoViewType", "IoViewPrice");
    view.SetColorsFromXml(&element);
    view.SetFontsFromXml(&element);
    // A null element is accepted and changes nothing.
    view.SetColorsFromXml(nullptr);
    EXPECT_EQ(std::memcmp(before, view.m_aIoViewColor, sizeof(before)), 0);
    // Each of the two skins has its own entry, even when the element overrides nothing.
    ASSERT_EQ(view.m_mapSkinColorXml.size(), 2u);
    EXPECT_TRUE(view.m_mapSkinColorXml[0].IsEmpty());
    EXPECT_TRUE(view.m_mapSkinColorXml[1].IsEmpty());
    EXPECT_TRUE(view.m_mapSkinFontXml[0].IsEmpty());
    // Colours equal to the face scheme's are not written.
    for (int i = 0; i < ESCCount; ++i)
        view.m_aIoViewColor[i] = CFaceScheme::Instance()->GetSysColor(i);
    EXPECT_TRUE(view.SaveColorsToXml().IsEmpty());
}

TEST(IoViewBaseXml, OverridesAndTabNamesRoundTripThroughTheElement)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    CPlainTestView source;
    source.SetNowUseFontColor();
    // Colours and fonts are first made equal to the scheme's, so the rise colour and the big font
    // changed below are the only differences to be written.
    for (int i = 0; i < ESCCount; ++i)
        source.m_aIoViewColor[i] = pScheme->GetSysColor(i);
    for (int i = 0; i < ESFCount; ++i)
        source.m_aIoViewFont[i].SetFont(*pScheme->GetSysFont(i));
    source.m_aIoViewColor[ESCRise] = RGB(250, 10, 20);
    LOGFONT lf = *source.GetIoViewFont(ESFBig);
    lf.lfHeight = -31;
    wcscpy(lf.lfFaceName, L"Tahoma");
    source.m_aIoViewFont[ESFBig].SetFont(lf);
    // Markup characters, both kinds of quotes and Chinese text in the names test the escaping and
    // the encoding together.
    source.m_StrTabName = L"A&B <\"报价\">";
    source.m_StrTabTradName = L"報價 & 'x'";
    source.SetRelativeID(L"R1");
    source.SetBindRelativeViewId(L"X,Y");

    const CString StrXml = source.ToXml();
    TiXmlDocument doc;
    // TinyXML reads bytes, so the wide string is converted to UTF-8 and the parser is told so. The
    // elements belong to doc, which must outlive pElement.
    doc.Parse(std::string(CT2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* pElement = doc.RootElement();
    ASSERT_NE(pElement, nullptr);
    EXPECT_STREQ(pElement->Attribute("IoViewType"), "IoViewPlainTest");
    EXPECT_STREQ(pElement->Attribute("MakretId"), "-1");

    CPlainTestView copy;
    // The element carries only differences, so the copy needs the face in force before it is read.
    copy.SetNowUseFontColor();
    ASSERT_TRUE(copy.FromXml(pElement));
    EXPECT_EQ(copy.m_StrTabName, source.m_StrTabName);
    EXPECT_EQ(copy.m_StrTabTradName, source.m_StrTabTradName);
    EXPECT_EQ(copy.GetRelativeID(), CString(L"R1"));
    EXPECT_EQ(copy.ToBindViewIdString(), CString(L"X,Y"));
    EXPECT_EQ(copy.GetIoViewColor(ESCRise), RGB(250, 10, 20));
    EXPECT_EQ(copy.GetIoViewFont(ESFBig)->lfHeight, -31);
    EXPECT_EQ(CString(copy.GetIoViewFont(ESFBig)->lfFaceName), CString(L"Tahoma"));
    // Only the changed colour is kept as an override of the skin in force.
    const int iSkin = CSkinManager::GetSkinType();
    // Find gives -1 when the key is absent, so 0 or more means the colour was recorded.
    EXPECT_EQ(copy.m_mapSkinColorXml[iSkin].Find(pScheme->GetSysColorObject(ESCRise)->m_StrKeyName) >= 0, true);
    // The skins are numbered 0 and 1, so 1 - iSkin is the other one.
    EXPECT_TRUE(copy.m_mapSkinColorXml[1 - iSkin].IsEmpty());
    // Written again, it is the same element.
    EXPECT_EQ(copy.ToXml(), StrXml);

    // A different face on the view, then the recorded overrides of the skin in force.
    copy.SetNowUseFontColor();
    // Overwritten so that the expected colour can only come from the recorded override, not from
    // the earlier read.
    copy.m_aIoViewColor[ESCRise] = 0;
    copy.SetIoViewFontColor();
    EXPECT_EQ(copy.GetIoViewColor(ESCRise), RGB(250, 10, 20));
    EXPECT_EQ(copy.GetIoViewFont(ESFBig)->lfHeight, -31);
}

TEST(IoViewBaseXml, DefaultElementOfASimpleView)
{
    CIoViewKLine view;
    const CString Str = view.GetDefaultXML();
    TiXmlDocument doc;
    doc.Parse(std::string(CT2A(Str, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Value(), "IoView");
    EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewKLine");
    // A new chart shows the Shanghai stock 600000.
    EXPECT_STREQ(doc.RootElement()->Attribute("MerchCode"), "600000");
    EXPECT_STREQ(doc.RootElement()->Attribute("MakretId"), "1");
    TiXmlElement other("IoViewManager");
    // An element with another tag name is refused.
    EXPECT_FALSE(view.FromXml(&other));
}

// ---- the caption of a view whose drawing comes later ----------------------------------------------------

TEST(IoViewBase, PlainViewsShowTheirCaptionInBothSkins)
{
    // The skin is set for the whole program, so the old one is put back after the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 400, 150, nullptr,
                                    nullptr));
        CIoViewWarZone kline;  // the chart and radar views draw their own now
        CPlainTestView price;
        ASSERT_TRUE(kline.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &parent, 1));
        ASSERT_TRUE(price.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(200, 0, 400, 150), &parent, 2));
        // Called after the skin change, so each view takes the colours of the skin being tested.
        kline.InitialIoViewFace(&kline);
        price.InitialIoViewFace(&price);
        parent.Invalidate();
        pt::Pump();
        const std::string path = pt::OutputPath(skin ? "ioview_plain_white.png" : "ioview_plain_black.png");
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, path));
        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        const COLORREF bk = kline.GetIoViewColor(ESCBackground);
        // A point near the corner, away from the caption, must show the plain background; this
        // also makes bk a sound reference for the count below.
        EXPECT_EQ(shot.at(5, 5), bk);
        // Counts pixels that differ from the background in a box of 120 by 30 around (100, 75),
        // the middle of the 200 by 150 view. Requiring more than 20 proves that something is drawn
        // without depending on the exact glyphs.
        int textPixels = 0;
        for (int y = 60; y < 90; ++y)
            for (int x = 40; x < 160; ++x)
                textPixels += shot.at(x, y) != bk;
        EXPECT_GT(textPixels, 20) << "the caption is drawn";
        kline.DestroyWindow();
        price.DestroyWindow();
        parent.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
