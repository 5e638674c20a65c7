// The frame as the view library's listener: the manager answers it while the frame window
// lives; group operations act on groups 1..100 and 128..256 (and group 0 where the operation
// says so), any other group on the view alone; compared merchandise nobody takes is not
// recorded; a view listed twice goes entirely; a null result target is the frame.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "line5/Line5Program.h"
#include "app/PlexarView.h"
#include "centerhub/UserBlockManager.h"
#include "config/ConfigManager.h"
#include "dialog/blocks/scripted_block_server.h"
#include "dialog/settings/drawbar/DlgDrawAlarmBar.h"
#include "ioview/base/IoViewConfig.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MainFrameListener.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pt = platform::test;

// A view that records the merchandise it is given, its refreshes and the overlays offered.
class ListenerPlainView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
};

// Stands in for a chart: the tests read its counters after each listener call and zero them
// between calls, so every expected number is that of one call.
class ListenedView : public ListenerPlainView {
public:
    // One entry per notification, in order, so the size counts deliveries. The pointers are
    // borrowed and never deleted here.
    std::vector<CMerch*> merchs;
    int refreshes = 0;
    // The answer the view gives when an overlay is offered. A refusing view leaves the overlay
    // count as it was.
    bool takesOverlays = true;
    // A net count: up for an accepted overlay, down for each removal whether or not this view had
    // accepted one. Check it only on views that took the overlay.
    int overlays = 0;
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) override
    {
        merchs.push_back(pMerch);
        // Keeps the view's own merchandise in step, which GetMerchXml reports and the test of a
        // group's merchandise depends on.
        m_pMerchXml = pMerch;
    }
    void ForceUpdateVisibleIoView() override { ++refreshes; }
    BOOL OnVDataAddCompareMerch(CMerch*) override
    {
        if (takesOverlays)
            ++overlays;
        return takesOverlays ? TRUE : FALSE;
    }
    void OnVDataRemoveCompareMerch(CMerch*) override { --overlays; }
};

// Runs each test in a session with a real frame. Views made by View() sit in managers directly
// under the frame, outside its pages; tests that need a view in a page add it themselves.
class ListenerTest : public apptest::FrameSessionTest<CMainFrame> {
protected:
    // Owns the managers that View() makes. Their windows are children of the frame, so the windows
    // go with the frame while these objects stay until TearDown clears them.
    std::vector<std::unique_ptr<CIoViewManager>> managers;
    // Borrowed from the frame manager and valid only as long as the frame; nothing here deletes
    // it.
    CMainFrameListener* listener = nullptr;

    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper, so the macro is needed to stop
        // SetUp as well when the session does not open.
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("framelistener", L"listeneruser"));
        listener = CMainFrameManager::Instance()->GetMainFrame();
        ASSERT_NE(listener, nullptr);
    }

    void TearDown() override
    {
        // A test may already have destroyed the frame and set the pointer to null, so both the
        // pointer and its window are checked first.
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();  // deletes the frame
        frame = nullptr;
        // Cleared after the frame is gone: destroying the frame destroys the child windows, and
        // their manager objects must still exist while that happens.
        managers.clear();
        FrameSessionTest::TearDown();
    }

    // A shown view in a manager of its own, of group iGroup, following every view.
    ListenedView* View(int iGroup)
    {
        managers.push_back(std::make_unique<CIoViewManager>());
        CIoViewManager* m = managers.back().get();
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void and
        // this one returns the view.
        EXPECT_TRUE(m->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, frame, CIoViewManager::kControlId));
        m->SetGroupId(iGroup);
        // The view is handed to the manager and the tests keep only a raw pointer, which they
        // never delete.
        auto* v = new ListenedView;
        v->SetCenterManager(center);
        EXPECT_TRUE(m->AddIoView(v));
        return v;
    }

    // Callers check for null. Results are compared by address, and slot 101 configures its
    // merchandise with the same second argument, 1, to get the same objects back.
    CMerch* Merch(const wchar_t* code) { return frame->FindMerch(code, 1); }
};

TEST_F(ListenerTest, TheManagerAnswersTheFrameOnlyWhileItsWindowLives)
{
    EXPECT_EQ(listener, frame->GetFrameListener());
    EXPECT_EQ(CMainFrameManager::Instance()->GetMainHwnd(), frame->GetSafeHwnd());
    // The frame deletes itself with its window, so the fixture's pointer is set to null before
    // TearDown looks at it. From here on only the manager is asked, not the listener pointer.
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(CMainFrameManager::Instance()->GetMainFrame(), nullptr);
}

TEST_F(ListenerTest, AGroupChangeReachesItsGroupForGroupZeroAndValidGroupsOnly)
{
    // One view per group. All six are checked after each call, so a change that leaks into a
    // neighbouring group shows. Group 5 is never the target and serves purely as a bystander.
    const std::vector<int> groups = {0, 5, 100, 101, 128, 256};
    std::vector<ListenedView*> views;
    for (int g : groups)
        views.push_back(View(g));
    CMerch* merch = Merch(L"600000");
    ASSERT_NE(merch, nullptr);
    // The cases sit on the edges of the ranges: 100 is the last of the first range, 101 lies just
    // past it, and 128 and 256 bound the second.
    const struct {
        int group;
        bool told;      // the group's view takes the merchandise
        bool refreshed; // and refreshes (valid groups only)
    } cases[] = {
        {0, true, false}, {100, true, true}, {101, false, false}, {128, true, true}, {256, true, true},
    };
    for (const auto& c : cases) {
        for (ListenedView* v : views)
            v->merchs.clear(), v->refreshes = 0;
        // The null third argument means no view is left out of the refresh.
        listener->ChangeGroupMerchAndRefresh(c.group, merch, nullptr);
        for (size_t i = 0; i < groups.size(); ++i) {
            // For group 0 the first view must have one merchandise and no refresh, and the other
            // five nothing. For group 101 even its own view must have nothing.
            const bool mine = groups[i] == c.group;
            EXPECT_EQ(views[i]->merchs.size(), mine && c.told ? 1u : 0u) << c.group << " view of " << groups[i];
            EXPECT_EQ(views[i]->refreshes, mine && c.refreshed ? 1 : 0) << c.group << " view of " << groups[i];
        }
    }
    // The chart that asked is left out of the refresh.
    views[2]->refreshes = 0;
    // views[2] is the view of group 100, so it would be refreshed here if it were not named as the
    // one that asked.
    listener->ChangeGroupMerchAndRefresh(100, merch, views[2]);
    EXPECT_EQ(views[2]->refreshes, 0);
}

TEST_F(ListenerTest, AViewsChangeGoesToItsGroupOrToItAlone)
{
    // Each group has two views, since a single one could not tell a change that went to the group
    // from one that went to the view alone.
    ListenedView* a100 = View(100);
    ListenedView* b100 = View(100);
    ListenedView* a101 = View(101);
    ListenedView* b101 = View(101);
    ListenedView* a33 = View(33);  // no group of the frame's own pages, a group of the listener
    ListenedView* b33 = View(33);
    CMerch* merch = Merch(L"600000");
    ASSERT_NE(merch, nullptr);
    const struct {
        ListenedView* changed;
        std::vector<ListenedView*> told;
    } cases[] = {
        {a100, {a100, b100}}, {a101, {a101}}, {a33, {a33, b33}},
    };
    const std::vector<ListenedView*> all = {a100, b100, a101, b101, a33, b33};
    for (const auto& c : cases) {
        for (ListenedView* v : all)
            v->merchs.clear(), v->refreshes = 0;
        // The call returns 1 even for a101, where only the view itself follows, so the result does
        // not tell how many views were reached.
        EXPECT_EQ(listener->ChangeViewMerchAndRefresh(c.changed, merch, 0), 1);
        for (ListenedView* v : all) {
            const bool told = std::find(c.told.begin(), c.told.end(), v) != c.told.end();
            EXPECT_EQ(v->merchs.size(), told ? 1u : 0u);
            EXPECT_EQ(v->refreshes, told ? 1 : 0);
        }
    }
    // Without a view or without merchandise nothing can be changed, and the result is 0.
    EXPECT_EQ(listener->ChangeViewMerchAndRefresh(nullptr, merch, 0), 0);
    EXPECT_EQ(listener->ChangeViewMerchAndRefresh(a100, nullptr, 0), 0);
}

TEST_F(ListenerTest, AGroupsMerchandiseIsThatOfItsFirstSingleView)
{
    ListenedView* v100 = View(100);
    ListenedView* v101 = View(101);
    CMerch* merch = Merch(L"600000");
    ASSERT_NE(merch, nullptr);
    listener->ChangeGroupMerch(100, merch);
    // Unlike ChangeGroupMerchAndRefresh, this call does reach a view of group 101, as the asserts
    // below confirm. The null answer for 101 therefore comes from the group's number and not from
    // an empty view.
    listener->ChangeGroupMerch(101, merch);
    ASSERT_EQ(v100->GetMerchXml(), merch);
    ASSERT_EQ(v101->GetMerchXml(), merch);
    EXPECT_EQ(listener->GetGroupMerch(100), merch);
    EXPECT_EQ(listener->GetGroupMerch(101), nullptr);
    EXPECT_EQ(listener->GetGroupMerch(0), nullptr);
    EXPECT_EQ(listener->GetGroupMerch(256), nullptr);  // a valid group without views
}

TEST_F(ListenerTest, ComparedMerchandiseIsRecordedOnlyWhenAViewTakesIt)
{
    ListenedView* a = View(100);
    ListenedView* b = View(100);
    ListenedView* other = View(7);
    CMerch* merch = Merch(L"600000");
    ASSERT_NE(merch, nullptr);
    // Both views of group 100 refuse. The view in group 7 would still accept, so a TRUE answer
    // here would mean that the offer had left the group.
    a->takesOverlays = b->takesOverlays = false;
    EXPECT_FALSE(listener->AddGroupCompareMerch(a, merch));
    EXPECT_EQ(frame->GetCompareMerchs().GetSize(), 0);

    b->takesOverlays = true;
    // The offer names a, which still refuses. It succeeds through b, so one accepting view in the
    // group is enough.
    EXPECT_TRUE(listener->AddGroupCompareMerch(a, merch));
    EXPECT_EQ(b->overlays, 1);
    EXPECT_EQ(other->overlays, 0);
    // One record stands for the whole group although it has two views. The assert is fatal because
    // the first element is read next.
    ASSERT_EQ(frame->GetCompareMerchs().GetSize(), 1);
    EXPECT_EQ(frame->GetCompareMerchs()[0].m_iGroupId, 100);
    EXPECT_EQ(frame->GetCompareMerchs()[0].m_pMerch, merch);

    // The removal also names a, yet it must take the overlay off b and drop the group's record.
    listener->RemoveGroupCompareMerch(a, merch);
    EXPECT_EQ(frame->GetCompareMerchs().GetSize(), 0);
    EXPECT_EQ(b->overlays, 0);
    EXPECT_FALSE(listener->AddGroupCompareMerch(nullptr, merch));
    EXPECT_FALSE(listener->AddGroupCompareMerch(a, nullptr));
}

TEST_F(ListenerTest, AViewListedTwiceIsRegisteredOnceAndUnregisteredEntirely)
{
    ListenedView* v = View(3);
    std::vector<CIoViewBase*> listed;
    const int before = listener->GetRegisteredIoViews(listed);
    // Adding the view to its manager has already registered it, so the explicit registration that
    // follows is the second one and must change nothing.
    ASSERT_EQ(std::count(listed.begin(), listed.end(), v), 1);
    listener->RegisterIoView(v);
    EXPECT_EQ(listener->GetRegisteredIoViews(listed), before);
    // A list that holds the view twice all the same loses both entries.
    frame->m_aIoViews.Add(v);
    // The vector is refilled, not appended to. Appending would give 1 + 1 + 2 = 4 entries for the
    // view by now instead of 2.
    listener->GetRegisteredIoViews(listed);
    ASSERT_EQ(std::count(listed.begin(), listed.end(), v), 2);
    listener->UnregisterIoView(v);
    // The extra entry made the list before + 1 long. Dropping both entries of the view leaves
    // before - 1; dropping just one would leave before.
    EXPECT_EQ(listener->GetRegisteredIoViews(listed), before - 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), v), 0);
}

TEST_F(ListenerTest, ANullResultTargetIsTheFrameWithKindSix)
{
    ListenedView* v = View(0);
    listener->SetResultTarget(v, 2);
    EXPECT_EQ(listener->GetResultTarget(), v);
    EXPECT_EQ(frame->GetHotKeyKind(), 2);
    // The 3 passed with a null target is ignored: the kind becomes 6 together with the fallback to
    // the frame.
    listener->SetResultTarget(nullptr, 3);
    EXPECT_EQ(listener->GetResultTarget(), frame);
    EXPECT_EQ(frame->GetHotKeyKind(), 6);
}

TEST_F(ListenerTest, SystemSettingsWithoutAViewSayThereIsNothingToSet)
{
    ASSERT_EQ(frame->GetActiveIoView(), nullptr);
    // Has to exist before the call, since the message text is read from it afterwards.
    apptest::BoxRecorder boxes(IDOK);
    listener->ShowSystemSetting();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"当前没有可设置的视图或窗口!");
}

TEST_F(ListenerTest, WindowQueriesAnswerForTheirPageAndTolerateNoWindow)
{
    // No window: nothing found, a split counts as locked.
    int iF9 = 7;
    // The name, like the counter before it, starts with a value that is not the expected answer,
    // so the checks prove that the call wrote to it.
    CString StrName = L"x";
    EXPECT_EQ(listener->IsLockedSplit(nullptr), 1);
    EXPECT_EQ(listener->IsLoadingFromXml(nullptr), 0);
    EXPECT_EQ(listener->IsF9MaxView(nullptr, iF9), 0);
    EXPECT_EQ(iF9, 0);
    EXPECT_EQ(listener->GetPlexarViewValue(nullptr), 0);
    // Two null windows do not count as lying in the same page, although they are equal.
    EXPECT_FALSE(listener->IsSameChildFrame(nullptr, nullptr));
    EXPECT_FALSE(listener->IsSplitterTracking(nullptr));
    EXPECT_FALSE(listener->IsActiveInFrame(nullptr));
    listener->GetCfmName(StrName, nullptr);
    EXPECT_TRUE(StrName.IsEmpty());

    // A window of a page answers for that page; the frame itself lies in none.
    frame->NewBlankChildFrame();
    pt::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    CPlexarView* host = page->GetFirstPlexarView();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(listener->IsSameChildFrame(host, page));
    EXPECT_FALSE(listener->IsSameChildFrame(host, frame));
    // The expected value is read from the page, so the test does not depend on whether a new page
    // starts locked.
    EXPECT_EQ(listener->IsLockedSplit(host), page->IsLockedSplit() ? 1 : 0);
    EXPECT_TRUE(listener->IsActiveInFrame(host));
    listener->GetCfmName(StrName, host);
    EXPECT_EQ(StrName, page->GetCfmName());
    // With a page open, a null window leaves that page's name here, where the same call gave an
    // empty name before there was one.
    listener->GetCfmName(StrName, nullptr);
    EXPECT_EQ(StrName, page->GetCfmName());
}


// The operations the frame answers through its pages, the configuration, the user blocks
// and the drawing bars, each with what it leaves to see.
TEST_F(ListenerTest, EachSlotReachesItsCounterpart)
{
    frame->NewBlankChildFrame();
    pt::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    CIoViewManager& paged = page->GetFirstPlexarView()->GetIoViewManager();
    auto* inPage = new ListenedView;
    inPage->SetCenterManager(center);
    ASSERT_TRUE(paged.AddIoView(inPage));
    // Taken from the page rather than chosen, so that the outside view can share the number.
    // Whatever differs between the two views then comes from being in a page.
    const int group = inPage->GetIoViewGroupId();
    ListenedView* outside = View(group);  // the same group, in no page
    // m[3] is never put into a user block and serves there as the unknown merchandise.
    CMerch* m[4] = {Merch(L"600000"), Merch(L"600004"), Merch(L"600036"), Merch(L"601318")};
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(m[i], nullptr) << i;

    // The user blocks 甲 (m0, m1, m2) and 乙 (empty), answered by a server the test plays.
    ScopedScriptedServer scripted;
    CUserBlockManager& blocks = *CUserBlockManager::Instance();
    // The block manager is a singleton, so blocks it already holds are removed to give the cases a
    // known start.
    blocks.DelAllUserBlock();
    for (const wchar_t* name : {L"甲", L"乙"}) {
        T_Block b;
        b.m_StrName = name;
        blocks.AddUserBlock(b);
    }
    CArray<CMerch*, CMerch*> first;
    first.Add(m[0]), first.Add(m[1]), first.Add(m[2]);
    blocks.AddMerchsToUserBlock(first, L"甲");
    // Copies a block's merchandise in its current order. A block that does not exist gives an
    // empty vector, just as an empty block does.
    auto order = [&](const wchar_t* name) {
        std::vector<CMerch*> a;
        if (T_Block* b = blocks.GetBlock(CString(name)))
            a.assign(b->m_aMerchs.GetData(), b->m_aMerchs.GetData() + b->m_aMerchs.GetSize());
        return a;
    };

    // An indicator-group file in the working folder.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::create_directories(home / "config");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(home / "config" / "IndexGroup.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"IndexGroup\">"
           "<GroupIndexs Indexname=\"趋势指标\"><Index name=\"MA\" region=\"0\" regionMainIndex=\"1\"/>"
           "<Index name=\"MACD\" region=\"1\"/></GroupIndexs></XMLDATA>\n";
    std::filesystem::current_path(home);
    // The loader finds the file through the working folder, which is switched only around this
    // call. The result is stored and asserted after the folder is restored, because a fatal assert
    // in between would leave later tests in the wrong folder.
    const bool groupsLoaded = CConfigManager::Instance()->LoadIndexGroup();
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(groupsLoaded);

    IoViewCfg::CIoViewConfig& cfg = *IoViewCfg::CIoViewConfig::Instance();
    // The cases run in this order and share state, so they cannot be reordered freely. Slot 82
    // starts from the blocks slot 81 leaves, slot 113 from the list set in slot 112, and slot 114
    // from the list slot 113 leaves.
    const struct {
        int slot;
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {35, "the alarm-line bar opens and a second call keeps it open",
         [&] {
             ASSERT_EQ(CDlgDrawAlarmBar::GetBar(), nullptr);
             listener->ShowDrawLineExtra();
             CDlgDrawAlarmBar* bar = CDlgDrawAlarmBar::GetBar();
             ASSERT_NE(bar, nullptr);
             EXPECT_TRUE(bar->IsWindowVisible());
             listener->ShowDrawLineExtra();
             // The same bar, still visible, shows that a second call neither toggles it off nor
             // opens another.
             EXPECT_EQ(CDlgDrawAlarmBar::GetBar(), bar);
             EXPECT_TRUE(bar->IsWindowVisible());
             bar->DestroyWindow();
         }},
        {60, "a named indicator group's items are appended; an unknown name adds none",
         [&] {
             // Starts with one element so that appending can be told from replacing: 1 + 2
             // indicators = 3, with the new ones at positions 1 and 2.
             std::vector<T_ConfigItem> items(1);
             listener->GetConfigItemList(L"趋势指标", items);
             ASSERT_EQ(items.size(), 3u);
             EXPECT_EQ(items[1].m_StrText, L"MA");
             EXPECT_EQ(items[1].m_iFirst, 0);
             EXPECT_EQ(items[1].m_iSecond, 1);
             EXPECT_EQ(items[2].m_StrText, L"MACD");
             // The first number follows region and the second regionMainIndex. MA gives 0 and 1;
             // MACD has region 1 and no main index, which reads as 0.
             EXPECT_EQ(items[2].m_iFirst, 1);
             EXPECT_EQ(items[2].m_iSecond, 0);
             listener->GetConfigItemList(L"没有", items);
             EXPECT_EQ(items.size(), 3u);
         }},
        {81, "a move asks the addition, then the removal, and changes both blocks once agreed",
         [&] {
             // An unknown target block and an empty list are both turned down with 0 before the
             // server is asked anything.
             EXPECT_EQ(listener->MoveUserStocksToGroup(L"甲", L"丙", {m[0]}), 0);
             EXPECT_EQ(listener->MoveUserStocksToGroup(L"甲", L"乙", {}), 0);
             EXPECT_TRUE(scripted.server.asked.empty());
             // Refused addition: nothing more is asked, nothing moves.
             EXPECT_EQ(listener->MoveUserStocksToGroup(L"甲", L"乙", {m[0]}), 1);
             ASSERT_TRUE(scripted.server.AnswerNext(false));
             EXPECT_EQ(scripted.server.AskedBlocks(), (std::vector<CString>{L"乙"}));
             EXPECT_EQ(order(L"甲").size(), 3u);
             EXPECT_TRUE(order(L"乙").empty());
             // Forgets the refused request, so the counts below belong to the second attempt
             // alone.
             scripted.server.Reset();
             EXPECT_EQ(listener->MoveUserStocksToGroup(L"甲", L"乙", {m[0]}), 1);
             ASSERT_TRUE(scripted.server.AnswerNext(true));
             // Agreeing to the addition is what triggers the removal request. With this order a
             // refused addition leaves the merchandise in its old block.
             ASSERT_EQ(scripted.server.asked.size(), 2u);
             EXPECT_EQ(scripted.server.asked[0].request.m_eRequest, CUserBlockSvrLink::ERAddMerch);
             EXPECT_EQ(scripted.server.asked[1].request.m_eRequest, CUserBlockSvrLink::ERDelMerch);
             EXPECT_EQ(scripted.server.AskedBlocks(), (std::vector<CString>{L"乙", L"甲"}));
             ASSERT_TRUE(scripted.server.AnswerNext(true));
             EXPECT_EQ(order(L"乙"), (std::vector<CMerch*>{m[0]}));
             EXPECT_EQ(order(L"甲"), (std::vector<CMerch*>{m[1], m[2]}));
             // With both answers in, no request may stay pending on the frame.
             EXPECT_EQ(frame->GetPendingUserBlockRequest(), 0);
         }},
        {82, "the merchandise goes first in its block; one not in the block changes nothing",
         [&] {
             // After slot 81 the block holds m1, m2. The listed merchandise goes to the front in
             // the order given, so the result is m2, m1.
             EXPECT_EQ(listener->SetUserStockToTop(L"甲", {m[2], m[1]}), 1);
             EXPECT_EQ(order(L"甲"), (std::vector<CMerch*>{m[2], m[1]}));
             EXPECT_EQ(listener->SetUserStockToTop(L"甲", {m[2]}), 1);  // already first
             EXPECT_EQ(listener->SetUserStockToTop(L"甲", {m[3]}), 0);
             EXPECT_EQ(listener->SetUserStockToTop(L"丙", {m[1]}), 0);
             EXPECT_EQ(listener->SetUserStockToTop(L"甲", {}), 0);
             EXPECT_EQ(order(L"甲"), (std::vector<CMerch*>{m[2], m[1]}));
         }},
        {101, "the configured merchandise, none while none is configured or it is unknown",
         [&] {
             EXPECT_EQ(listener->GetConfiguredMerch(), nullptr);
             cfg.SetConfiguredMerch(L"600004", 1);
             EXPECT_EQ(listener->GetConfiguredMerch(), m[1]);
             // Asked twice, then again after each change of the configuration, so an answer kept
             // between calls must still follow the setting.
             EXPECT_EQ(listener->GetConfiguredMerch(), m[1]);
             cfg.SetConfiguredMerch(L"600036", 1);
             EXPECT_EQ(listener->GetConfiguredMerch(), m[2]);
             cfg.SetConfiguredMerch(L"999999", 1);
             EXPECT_EQ(listener->GetConfiguredMerch(), nullptr);
             cfg.SetConfiguredMerch(CString(), -1);
         }},
        {112, "the page keeps the group's list; an empty list keeps it; a view in no page has none",
         [&] {
             listener->SetFrameGroupMerchs(inPage, {m[0], m[1], m[2]});
             // The empty list must not wipe the three entries just set, which the check for m[2]
             // confirms.
             listener->SetFrameGroupMerchs(inPage, {});
             listener->SetFrameGroupMerchs(outside, {m[3]});
             EXPECT_TRUE(listener->HasFrameGroupValue(inPage, m[2]));
             EXPECT_FALSE(listener->HasFrameGroupValue(inPage, m[3]));
             EXPECT_FALSE(listener->HasFrameGroupValue(outside, m[3]));
             EXPECT_EQ(listener->SetFrameGroupValue(outside, m[3], 0), nullptr);
         }},
        {113, "next and previous in the group's list wrap round; an unknown one finds none",
         [&] {
             // The list is m0, m1, m2 from slot 112, and the second field is 0 for next and 1 for
             // previous. Next after m2 wraps to m0, and previous before m0 wraps to m2.
             const struct {
                 CMerch* current;
                 int prev;
                 CMerch* expected;
             } steps[] = {{m[0], 0, m[1]}, {m[2], 0, m[0]}, {m[0], 1, m[2]}, {m[1], 1, m[0]},
                          {m[3], 0, nullptr}, {nullptr, 0, nullptr}};
             for (const auto& st : steps)
                 EXPECT_EQ(listener->SetFrameGroupValue(inPage, st.current, st.prev), st.expected);
             // A list that is not empty replaces the old one. With a single entry, next and
             // previous both come back to that entry.
             listener->SetFrameGroupMerchs(inPage, {m[3]});
             EXPECT_EQ(listener->SetFrameGroupValue(inPage, m[3], 0), m[3]);
             EXPECT_EQ(listener->SetFrameGroupValue(inPage, m[3], 1), m[3]);
         }},
        {114, "another group of the page has a list of its own",
         [&] {
             // The list of the view's own group is now just m3, so m0 set for the neighbouring
             // group must not be found through the view.
             page->SetGroupMerchs(group + 1, {m[0]});
             EXPECT_FALSE(listener->HasFrameGroupValue(inPage, m[0]));
             EXPECT_TRUE(page->IsMerchInGroup(group + 1, m[0]));
             EXPECT_FALSE(listener->HasFrameGroupValue(nullptr, m[0]));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << ": " << c.what);
        // A fatal assert leaves only the case's own function. The remaining cases still run and
        // may then fail as a consequence, so look at the first failure first.
        c.run();
        // Handles messages the case left in the queue before the next one starts.
        pt::Pump();
    }
}

} // namespace

// Line 5 keeps its hot keys in a map: the listener's list is made again from it in key order on
// every call; vexa's list stays as it is. The map the listener hands out is the document's.
TEST_F(ListenerTest, HotKeysComeFromTheMapInLineFiveOnly)
{
    CHotKeyMap& map = frame->GetHotKeyMap();
    EXPECT_EQ(listener->GetDocHotKeys(), &map);
    for (bool line5 : {false, true}) {
        SCOPED_TRACE(line5 ? "line 5" : "line 4");
        SetLine5Program(line5);
        // Both rounds begin with the same map and list, so only the program setting differs
        // between them.
        map.clear();
        CArray<CHotKey, const CHotKey&>& list = frame->GetHotKeys();
        list.RemoveAll();
        list.Add(CHotKey(EHKTShortCut, L"OLD", L"旧", L"OLD"));
        // The document's own list gets the same single entry; a document of another type is passed
        // over.
        if (CPlexarDoc* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
            doc->m_aHotKeys.Copy(list);
        // ZZ goes in before AA, so a result of AA, ZZ can come only from key order and not from
        // the order of insertion.
        AddHotKeyToMap(map, CHotKey(EHKTShortCut, L"ZZ", L"后", L"ZZ"), 1);
        AddHotKeyToMap(map, CHotKey(EHKTShortCut, L"AA", L"前", L"AA"), 1);
        const CArray<CHotKey, const CHotKey&>& got = listener->GetHotKeys();
        std::vector<CString> keys;
        for (INT_PTR i = 0; i < got.GetSize(); ++i)
            keys.push_back(got[i].m_StrKey);
        if (line5)
            EXPECT_EQ(keys, (std::vector<CString>{L"AA", L"ZZ"}));
        else
            EXPECT_EQ(keys, (std::vector<CString>{L"OLD"}));
    }
    // The program setting is not part of the fixture and would carry over to later tests. The
    // checks in the loop are not fatal, so this is reached even when one fails.
    SetLine5Program(false);
    map.clear();
}
