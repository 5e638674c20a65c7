// The frame as the view library's listener: the manager answers it while the frame window
// lives; group operations act on groups 1..100 and 128..256 (and group 0 where the operation
// says so), any other group on the view alone; compared merchandise nobody takes is not
// recorded; a view listed twice goes entirely; a null result target is the frame.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MainFrameListener.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <algorithm>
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

class ListenedView : public ListenerPlainView {
public:
    std::vector<CMerch*> merchs;
    int refreshes = 0;
    bool takesOverlays = true;
    int overlays = 0;
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) override
    {
        merchs.push_back(pMerch);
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

class ListenerTest : public apptest::FrameSessionTest<CMainFrame> {
protected:
    std::vector<std::unique_ptr<CIoViewManager>> managers;
    CMainFrameListener* listener = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("framelistener", L"listeneruser"));
        listener = CMainFrameManager::Instance()->GetMainFrame();
        ASSERT_NE(listener, nullptr);
    }

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();  // deletes the frame
        frame = nullptr;
        managers.clear();
        FrameSessionTest::TearDown();
    }

    // A shown view in a manager of its own, of group iGroup, following every view.
    ListenedView* View(int iGroup)
    {
        managers.push_back(std::make_unique<CIoViewManager>());
        CIoViewManager* m = managers.back().get();
        EXPECT_TRUE(m->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, frame, CIoViewManager::kControlId));
        m->SetGroupId(iGroup);
        auto* v = new ListenedView;
        v->SetCenterManager(center);
        EXPECT_TRUE(m->AddIoView(v));
        return v;
    }

    CMerch* Merch(const wchar_t* code) { return frame->FindMerch(code, 1); }
};

TEST_F(ListenerTest, TheManagerAnswersTheFrameOnlyWhileItsWindowLives)
{
    EXPECT_EQ(listener, frame->GetFrameListener());
    EXPECT_EQ(CMainFrameManager::Instance()->GetMainHwnd(), frame->GetSafeHwnd());
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(CMainFrameManager::Instance()->GetMainFrame(), nullptr);
}

TEST_F(ListenerTest, AGroupChangeReachesItsGroupForGroupZeroAndValidGroupsOnly)
{
    const std::vector<int> groups = {0, 5, 100, 101, 128, 256};
    std::vector<ListenedView*> views;
    for (int g : groups)
        views.push_back(View(g));
    CMerch* merch = Merch(L"600000");
    ASSERT_NE(merch, nullptr);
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
        listener->ChangeGroupMerchAndRefresh(c.group, merch, nullptr);
        for (size_t i = 0; i < groups.size(); ++i) {
            const bool mine = groups[i] == c.group;
            EXPECT_EQ(views[i]->merchs.size(), mine && c.told ? 1u : 0u) << c.group << " view of " << groups[i];
            EXPECT_EQ(views[i]->refreshes, mine && c.refreshed ? 1 : 0) << c.group << " view of " << groups[i];
        }
    }
    // The chart that asked is left out of the refresh.
    views[2]->refreshes = 0;
    listener->ChangeGroupMerchAndRefresh(100, merch, views[2]);
    EXPECT_EQ(views[2]->refreshes, 0);
}

TEST_F(ListenerTest, AViewsChangeGoesToItsGroupOrToItAlone)
{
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
        EXPECT_EQ(listener->ChangeViewMerchAndRefresh(c.changed, merch, 0), 1);
        for (ListenedView* v : all) {
            const bool told = std::find(c.told.begin(), c.told.end(), v) != c.told.end();
            EXPECT_EQ(v->merchs.size(), told ? 1u : 0u);
            EXPECT_EQ(v->refreshes, told ? 1 : 0);
        }
    }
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
    a->takesOverlays = b->takesOverlays = false;
    EXPECT_FALSE(listener->AddGroupCompareMerch(a, merch));
    EXPECT_EQ(frame->GetCompareMerchs().GetSize(), 0);

    b->takesOverlays = true;
    EXPECT_TRUE(listener->AddGroupCompareMerch(a, merch));
    EXPECT_EQ(b->overlays, 1);
    EXPECT_EQ(other->overlays, 0);
    ASSERT_EQ(frame->GetCompareMerchs().GetSize(), 1);
    EXPECT_EQ(frame->GetCompareMerchs()[0].m_iGroupId, 100);
    EXPECT_EQ(frame->GetCompareMerchs()[0].m_pMerch, merch);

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
    ASSERT_EQ(std::count(listed.begin(), listed.end(), v), 1);
    listener->RegisterIoView(v);
    EXPECT_EQ(listener->GetRegisteredIoViews(listed), before);
    // A list that holds the view twice all the same loses both entries.
    frame->m_aIoViews.Add(v);
    listener->GetRegisteredIoViews(listed);
    ASSERT_EQ(std::count(listed.begin(), listed.end(), v), 2);
    listener->UnregisterIoView(v);
    EXPECT_EQ(listener->GetRegisteredIoViews(listed), before - 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), v), 0);
}

TEST_F(ListenerTest, ANullResultTargetIsTheFrameWithKindSix)
{
    ListenedView* v = View(0);
    listener->SetResultTarget(v, 2);
    EXPECT_EQ(listener->GetResultTarget(), v);
    EXPECT_EQ(frame->GetHotKeyKind(), 2);
    listener->SetResultTarget(nullptr, 3);
    EXPECT_EQ(listener->GetResultTarget(), frame);
    EXPECT_EQ(frame->GetHotKeyKind(), 6);
}

TEST_F(ListenerTest, SystemSettingsWithoutAViewSayThereIsNothingToSet)
{
    ASSERT_EQ(frame->GetActiveIoView(), nullptr);
    apptest::BoxRecorder boxes(IDOK);
    listener->ShowSystemSetting();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"当前没有可设置的视图或窗口!");
}

TEST_F(ListenerTest, WindowQueriesAnswerForTheirPageAndTolerateNoWindow)
{
    // No window: nothing found, a split counts as locked.
    int iF9 = 7;
    CString StrName = L"x";
    EXPECT_EQ(listener->IsLockedSplit(nullptr), 1);
    EXPECT_EQ(listener->IsLoadingFromXml(nullptr), 0);
    EXPECT_EQ(listener->IsF9MaxView(nullptr, iF9), 0);
    EXPECT_EQ(iF9, 0);
    EXPECT_EQ(listener->GetPlexarViewValue(nullptr), 0);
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
    EXPECT_EQ(listener->IsLockedSplit(host), page->IsLockedSplit() ? 1 : 0);
    EXPECT_TRUE(listener->IsActiveInFrame(host));
    listener->GetCfmName(StrName, host);
    EXPECT_EQ(StrName, page->GetCfmName());
    listener->GetCfmName(StrName, nullptr);
    EXPECT_EQ(StrName, page->GetCfmName());
}

} // namespace
