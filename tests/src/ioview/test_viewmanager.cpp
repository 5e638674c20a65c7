// The view manager: its views and tabs (add, trim, switch, ranks), view groups, the title
// bar's commands, the Tab key, the splitter step, its layout element (golden file, names
// holding XML specials, damaged elements) and its tab bar of buttons.
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "toolbar/FrameBars.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Rectangles compared as text, so a failure shows them.
std::string R(const CRect& rc)
{
    // The four numbers are edges, not a width and height: a bar 634 wide starting at x 3 prints as
    // (3, 3, 637, 33).
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

std::string Utf8(const CString& Str)
{
    // CW2A keeps its converted buffer only until the end of the expression, so the std::string has
    // to copy it here. Returning the bare pointer would leave callers reading freed memory.
    return std::string(CW2A((LPCWSTR)Str, CP_UTF8));
}

// The element a test view writes: its kind, tab names and one value of its own.
CString WriteTestElement(CIoViewBase* pView, const char* pszType, const CString& StrData)
{
    // The element is built through TinyXML rather than by joining strings, so the printer escapes
    // the values. A name such as A&B goes out as A&amp;B, which the golden file test relies on.
    // SetAttribute copies its text, so the temporaries from Utf8 may end with each line.
    TiXmlElement Element("IoView");
    Element.SetAttribute("IoViewType", pszType);
    Element.SetAttribute("TABNAME", Utf8(pView->m_StrTabName).c_str());
    Element.SetAttribute("TABTRADNAME", Utf8(pView->m_StrTabTradName).c_str());
    Element.SetAttribute("Data", Utf8(StrData).c_str());
    TiXmlPrinter Printer;
    Element.Accept(&Printer);
    return CString(CA2W(Printer.CStr(), CP_UTF8));
}

// An ordinary view that records what its manager tells it.
class MgrTestView : public CIoViewBase {
    // Gives the class the runtime class object that the test table refers to, through which a view
    // can be created from the type name in an element.
    DECLARE_DYNCREATE(MgrTestView)
public:
    bool FromXml(TiXmlElement* pElement) override
    {
        // Attribute returns null when the element has no such attribute, so a missing Data becomes
        // an empty string instead of being passed to CA2W.
        const char* psz = pElement->Attribute("Data");
        m_StrData = psz ? CString(CA2W(psz, CP_UTF8)) : CString();
        // An element carrying a Fail attribute, whatever its value, makes the view refuse to load.
        // The data is stored before that, so a refusal does not mean the view was left untouched.
        // The damaged element cases use this to stop the manager halfway through its views.
        return pElement->Attribute("Fail") == nullptr;
    }
    CString ToXml() override { return WriteTestElement(this, "MgrTestView", m_StrData); }
    void OnIoViewGroupIdChange(int iGroupId) override { m_aGroups.push_back(iGroupId); }
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) override
    {
        // Keeps the pointer without looking into it, which is what lets a test pass an address
        // that is no real CMerch and compare it later through GetMerchXml.
        m_pMerchXml = pMerch;
        ++m_iMerchChanges;
    }
    CString GetDefaultXML() override { return GetDefaultXmlSimple(L"MgrTestView"); }
    void SetChildFrameTitle() override {}
    // Tab ids come from the main frame's random table; the fake frame has none to give.
    void SetTabId(int iTabId) { m_iTabId = iTabId; }
    // Takes the key its name holds ("Q" takes 'Q'); records every key offered.
    BOOL TestKeyDown(UINT nChar, UINT, UINT) override
    {
        m_aKeys.push_back(nChar);
        // The whole name must equal the one character, so a view called 一 takes no letter key, and
        // neither would one called QA. The key is recorded first, so a refused key shows up in the
        // list too.
        return m_StrTabName == CString(wchar_t(nChar)) ? TRUE : FALSE;
    }
    std::vector<UINT> m_aKeys;
    void OnIoViewTabShow() override { ++m_iTabShows; }
    void OnIoViewTabHide() override { ++m_iTabHides; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command id. It is noted before the base class handles the
        // message, so the record holds whatever the base class then does with it.
        m_aCommands.push_back(UINT(LOWORD(wParam)));
        return CIoViewBase::OnCommand(wParam, lParam);
    }
    // The records below are appended to and never cleared by the view, so a test compares the full
    // history since the view was made, including the order of the calls.
    CString m_StrData;
    std::vector<int> m_aGroups;
    std::vector<UINT> m_aCommands;
    int m_iMerchChanges = 0;
    int m_iTabShows = 0;
    int m_iTabHides = 0;
};
IMPLEMENT_DYNCREATE(MgrTestView, CIoViewBase)

// A K-line view (trimming keeps them) of the test table.
class MgrTestKLine : public CIoViewKLine {
    DECLARE_DYNCREATE(MgrTestKLine)
public:
    // Reads nothing and accepts any element. The tab names that the golden file test gets back for
    // this view are therefore not restored by this override.
    bool FromXml(TiXmlElement*) override { return true; }
    CString ToXml() override { return WriteTestElement(this, "MgrTestKLine", L""); }
};
IMPLEMENT_DYNCREATE(MgrTestKLine, CIoViewKLine)

// A view whose type asks for the whole splitter when it is split horizontally.
class MgrTestGraph : public MgrTestView {
    // Differs from its base in its runtime class and the type name it writes. The name leads to
    // another row of the table, whose second value is 2 instead of 0, and that value drives the
    // splitter test. Loading and recording are inherited.
    DECLARE_DYNCREATE(MgrTestGraph)
public:
    CString ToXml() override { return WriteTestElement(this, "MgrTestGraph", m_StrData); }
};
IMPLEMENT_DYNCREATE(MgrTestGraph, MgrTestView)

T_IoViewObject g_TestTable[] = {
    T_IoViewObject(33351, 0, FALSE, L"测试视图", L"測試視圖", L"测试视图", L"测", L"测试", L"MgrTestView", 4,
                   RUNTIME_CLASS(MgrTestView)),
    T_IoViewObject(33352, 0, FALSE, L"Ｋ线分析", L"Ｋ線分析", L"Ｋ线分析", L"K", L"", L"MgrTestKLine", 1,
                   RUNTIME_CLASS(MgrTestKLine)),
    T_IoViewObject(33358, 0, TRUE, L"报价列表", L"報價列表", L"报价列表", L"报", L"", L"IoViewReport", 2, nullptr,
                   TRUE),
    T_IoViewObject(33406, 2, FALSE, L"图表管理", L"圖表管理", L"图表管理", L"图", L"图表管理", L"MgrTestGraph", 4,
                   RUNTIME_CLASS(MgrTestGraph)),
};

// Gives the tests an application object whose m_pMainWnd they can set. The fixture makes a new one
// for each test, so a main frame set by one test is not carried to the next.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"测试终端") {}
};

// A main frame that is never created as a window: it answers the manager's questions and
// records what the manager asks of it.
class FakeMainFrame : public CMainFrame {
public:
    CMerch* GetGroupMerch(int iGroupId) override
    {
        // The answer is the same pointer for any group id, so the recorded ids are what shows
        // which group the manager asked about and whether it asked at all.
        m_aGroupAsked.push_back(iGroupId);
        return m_pGroupMerch;
    }
    bool ToggleViewZoom(CIoViewBase* pView) override
    {
        // Null is recorded like any other pointer. The title bar test expects exactly one null
        // entry after the zoom command.
        m_aZoomed.push_back(pView);
        return true;
    }
    CMerch* m_pGroupMerch = nullptr;
    std::vector<int> m_aGroupAsked;
    std::vector<CIoViewBase*> m_aZoomed;
};

// The same frame as a window with a main tool bar, made without the real frame's creation
// (which needs a logged-in session): the tab bar's commands act only once both exist.
class FakeMainFrameWnd : public FakeMainFrame {
public:
    bool OpenCfmPage(const CString& StrName) override
    {
        m_aPages.push_back(StrName);
        return true;
    }
    void ShowMerchInActivePage(int iMarketId, const CString& StrCode) override
    {
        // Market and code are joined into one text, for example 0:600000, so one comparison covers
        // both arguments and the order of the calls.
        m_aMerchs.push_back(std::to_wstring(iMarketId) + L":" + std::wstring((LPCWSTR)StrCode));
    }
    std::vector<CString> m_aPages;
    std::vector<std::wstring> m_aMerchs;

protected:
    // Calls CMDIFrameWnd directly and so steps over CMainFrame's own creation. The window exists
    // afterwards, but m_pNewWndTB has to be set by the test.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) { return CMDIFrameWnd::OnCreate(lpcs); }
    // Mirrors OnCreate: the destroy step of CMainFrame is skipped as well, because the things its
    // creation would set up were not made here.
    afx_msg void OnDestroy() { CMDIFrameWnd::OnDestroy(); }
    DECLARE_MESSAGE_MAP()
};
// MFC searches the message map of the most derived class first, so these two entries catch the
// messages before the map of CMainFrame is reached. Without them the two handlers above would not
// be called, as they are not virtual.
BEGIN_MESSAGE_MAP(FakeMainFrameWnd, FakeMainFrame)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class ViewManagerTest : public ::testing::Test {
protected:
    TestApp* app = nullptr;
    CFrameWnd* host = nullptr;
    CIoViewManager* mgr = nullptr;
    // The type table belongs to the whole process, not to a manager. The count and pointer found
    // at the start are kept here so TearDown can put them back for other tests.
    int oldCount = 0;
    T_IoViewObject* oldTable = nullptr;

    void SetUp() override
    {
        oldCount = CFaceScheme::GetIoViewObjectCount();
        oldTable = CFaceScheme::GetIoViewObjects();
        CFaceScheme::SetIoViewObjects(int(std::size(g_TestTable)), g_TestTable);
        // The skin is shared by the whole process too, and the picture test changes it, so each
        // test begins by choosing skin 0.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        app = new TestApp;
        host = new CFrameWnd;
        // If this fails, SetUp ends early with mgr still null. GoogleTest then skips the test body
        // but still runs TearDown, where deleting a null pointer does nothing.
        ASSERT_TRUE(host->Create(nullptr, L"测试", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420)));
        // IsWindowVisible is true only if all parent windows are visible as well. With a hidden
        // host, the visibility checks on views and tab strips would fail whatever the manager did.
        host->ShowWindow(SW_SHOW);
        mgr = NewManager(host);
        platform::test::Pump();
    }

    void TearDown() override
    {
        // Several tests point this at a frame on their own stack. If an assertion leaves such a
        // test early, the frame is gone by now, so the pointer must be dropped before any window
        // is torn down.
        app->m_pMainWnd = nullptr;
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();
        // Messages still queued are handled while the manager object exists. The order is window
        // first, then pending messages, then the objects themselves.
        platform::test::Pump();
        delete mgr;
        delete app;
        // Done last, so the managers and views of the test have their own type table for as long
        // as they live.
        CFaceScheme::SetIoViewObjects(oldCount, oldTable);
    }

    static CIoViewManager* NewManager(CWnd* pParent)
    {
        // The caller owns the returned manager and must delete it. Creation is checked with EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        auto* p = new CIoViewManager;
        EXPECT_TRUE(p->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, pParent, CIoViewManager::kControlId));
        CRect rc;
        pParent->GetClientRect(&rc);
        p->MoveWindow(rc);
        return p;
    }

    template <class View = MgrTestView>
    View* Add(const CString& StrTab = CString())
    {
        // The name has to be set before AddIoView, since the tab is made there. Left empty, the
        // tab shows the name from the type table: the unnamed K-line view gets the title Ｋ线分析. A
        // fourth view can push out an earlier one, so pointers from earlier calls may no longer
        // belong to the manager.
        auto* p = new View;
        p->m_StrTabName = StrTab;
        EXPECT_TRUE(mgr->AddIoView(p));
        return p;
    }

    std::vector<int> Ranks() const
    {
        // Lists the ranks by position in the manager, not sorted by rank. Rank 0 is the view most
        // recently brought forward, so three views added in turn give 2, 1, 0.
        std::vector<int> r;
        for (int i = 0; i < mgr->GetIoViewCount(); ++i)
            r.push_back(mgr->GetIoView(i)->GetIndexPreNext());
        return r;
    }

    std::vector<CString> TabTitles() const
    {
        // Counts the tabs rather than the views, so a tab left behind after its view went, or a
        // view without a tab, changes the result.
        std::vector<CString> r;
        for (int i = 0; i < mgr->GetTabCount(); ++i)
            r.push_back(mgr->GetTabWnd().GetTabsTitle(i));
        return r;
    }

    static TiXmlElement* Parse(TiXmlDocument& Doc, const std::string& xml)
    {
        // The returned element belongs to Doc, so the caller must keep Doc alive while using it.
        // It is null if the text holds no element at all.
        Doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        return Doc.RootElement();
    }
};

// ---- views and tabs ------------------------------------------------------------------------------

TEST_F(ViewManagerTest, AddGivesTabsAndRanksAndTrimsTheOldestNonKLineOfTheFirstThree)
{
    auto* a = Add(L"甲");
    auto* k = Add<MgrTestKLine>();
    auto* b = Add(L"乙");
    // Each added view enters with rank 0 and pushes the others back by one: 0, then 1 0, then 2 1
    // 0.
    EXPECT_EQ(Ranks(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(TabTitles(), (std::vector<CString>{L"甲", L"Ｋ线分析", L"乙"}));
    EXPECT_EQ(a->GetIoViewManager(), mgr);
    ASSERT_NE(a->m_hWnd, nullptr);
    EXPECT_EQ(UINT(a->GetDlgCtrlID()), CIoViewManager::kControlId);

    // A fourth view: the first of the first three that is no K-line view goes, with its tab.
    auto* c = Add(L"丙");
    // The list was 甲, K, 乙, 丙. Position 0 is no K-line view, so it goes and the rest move up. The
    // K-line view survives although it is now the oldest. The ranks close up as well, so they read
    // 2, 1, 0 again.
    ASSERT_EQ(mgr->GetIoViewCount(), 3);
    EXPECT_EQ(mgr->GetIoView(0), k);
    EXPECT_EQ(mgr->GetIoView(1), b);
    EXPECT_EQ(mgr->GetIoView(2), c);
    EXPECT_EQ(TabTitles(), (std::vector<CString>{L"Ｋ线分析", L"乙", L"丙"}));
    EXPECT_EQ(Ranks(), (std::vector<int>{2, 1, 0}));

    // Three K-line views in front: nothing is trimmed.
    mgr->DeleteAllIoViews();
    EXPECT_EQ(mgr->GetTabCount(), 0);
    for (int i = 0; i < 3; ++i)
        Add<MgrTestKLine>();
    Add(L"丁");
    // The only ordinary view sits at position 3, outside the three positions that are searched, so
    // the manager may hold more than three views when K-line views fill the front.
    EXPECT_EQ(mgr->GetIoViewCount(), 4);
    EXPECT_EQ(mgr->TrimIoViews(), 0);

    // Null and a view held already are refused.
    EXPECT_FALSE(mgr->AddIoView(nullptr));
    EXPECT_FALSE(mgr->AddIoView(mgr->GetIoView(0)));
}

TEST_F(ViewManagerTest, SwitchTabAndActivationRanks)
{
    Add(L"一");
    Add(L"二");
    Add(L"三");
    // Starts on the last tab so that the first step of the table has to wrap around.
    mgr->SetCurTab(2);
    struct Case {
        int arg, result, cur;
    } cases[] = {
        {-1, 0, 0},  // after the last tab comes the first
        {-1, 0, 1},
        {5, 3, 1},   // beyond the tabs: the count, nothing changes
        {3, 3, 1},
        {-7, 0, 1},  // other negative values change nothing
        {2, 0, 2},
    };
    // The rows run in order on the same manager, so each expected tab depends on the row before: 2
    // wraps to 0, steps to 1, stays there through three refused values, then goes to 2. The result
    // alone does not tell whether a switch happened, since -7 also gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(mgr->SwitchTab(c.arg), c.result);
        EXPECT_EQ(mgr->GetCurTab(), c.cur);
    }
    // The view of the current tab is the one shown.
    EXPECT_TRUE(mgr->GetIoView(2)->IsWindowVisible());
    EXPECT_FALSE(mgr->GetIoView(0)->IsWindowVisible());
    EXPECT_TRUE(mgr->GetIoView(2)->m_bShowFlag);
    EXPECT_FALSE(mgr->GetIoView(1)->m_bShowFlag);

    // Ranks start 2,1,0; bringing tab 0 forward makes it 0 and ages the younger ones.
    mgr->ActivateTabByIndex(0);
    EXPECT_EQ(mgr->GetCurTab(), 0);
    // Tab 0 held rank 2. The views with a smaller rank, 1 and 0, each go up by one to 2 and 1, and
    // tab 0 takes rank 0. A view older than the one activated would keep its rank.
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 2, 1}));
    mgr->ActivateTabByIndex(0);  // the current tab: nothing
    mgr->ActivateTabByIndex(9);
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mgr->ActivateTabByRuntimeClass(RUNTIME_CLASS(MgrTestView)), 3);

    // Removing a view moves the views behind it one rank forward.
    CIoViewBase* pOut = mgr->GetIoView(0);
    mgr->RemoveIoViewAt(0);
    mgr->RemoveTab(0);
    delete pOut;
    std::vector<int> r = Ranks();
    // Which of the two views holds which rank is not the point here. Sorting shows that the
    // remaining ranks still run from 0 without a gap or a repeat.
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r, (std::vector<int>{0, 1}));
}

TEST_F(ViewManagerTest, ActiveViewFollowsTabsAutoHideHidesTheStripOfASingleView)
{
    mgr->m_bAutoHide = 1;
    mgr->SetViewTab(3);
    auto* a = Add(L"一");
    mgr->ShowCurTabIoView();
    platform::test::Pump();
    EXPECT_EQ(mgr->GetActiveIoView(), a);
    EXPECT_FALSE(mgr->GetTabWnd().IsWindowVisible());

    auto* b = Add(L"二");
    mgr->SetCurTab(1);
    CRect rc;
    mgr->GetClientRect(&rc);
    // The strip's visibility and the rectangles are checked right after this explicit layout, so
    // the checks do not depend on when a size message arrives.
    mgr->RecalcLayout(rc);
    EXPECT_TRUE(mgr->GetTabWnd().IsWindowVisible());
    EXPECT_EQ(mgr->GetActiveIoView(), b);
    // Top tabs: the strip is 22 pixels high inside the 3-pixel margin, the view below it.
    EXPECT_EQ(R(mgr->GetTabRect()), R(CRect(3, 3, rc.right - 3, 25)));
    CRect rcView;
    b->GetWindowRect(&rcView);
    // GetWindowRect gives screen coordinates, while the expected rectangle is relative to the
    // manager, so it has to be converted first.
    mgr->ScreenToClient(&rcView);
    // The strip ends at y 25 and the view starts at 26, which leaves one pixel row between them.
    // The other three sides keep the 3 pixel margin.
    EXPECT_EQ(R(rcView), R(CRect(3, 26, rc.right - 3, rc.bottom - 3)));

    // Bottom tabs and fixed tab widths.
    mgr->m_bTabFixWidth = 1;
    mgr->m_iTabFixWidth = 60;
    mgr->SetViewTab(4);
    // With a fixed width the strip no longer spans the cell: two tabs of 60 plus 10 put its right
    // edge at 130. Its height stays 22, now measured up from the lower margin.
    EXPECT_EQ(R(mgr->GetTabRect()), R(CRect(3, rc.bottom - 3 - 22, 2 * 60 + 10, rc.bottom - 3)));
    // Without tabs no view is chosen by the strip: the visible one is active.
    mgr->SetViewTab(0);
    EXPECT_EQ(mgr->GetActiveIoView(), b);
    EXPECT_FALSE(mgr->GetTabWnd().IsWindowVisible());
}

// ---- view groups -----------------------------------------------------------------------------------

TEST_F(ViewManagerTest, GroupIdsLinkAndUnlink)
{
    auto* a = Add();
    auto* b = Add();
    EXPECT_EQ(mgr->GetGroupId(), 1);  // no page frame above: group 1
    EXPECT_EQ(a->GetIoViewGroupId(), 1);

    mgr->SetGroupId(5);
    // One entry per view shows that the change reached both views and that neither was told twice.
    EXPECT_EQ(a->m_aGroups, std::vector<int>{5});
    EXPECT_EQ(b->m_aGroups, std::vector<int>{5});
    mgr->SetGroupId(5);  // unchanged: nobody is told
    EXPECT_EQ(a->m_aGroups.size(), 1u);

    mgr->ClearGroupId();
    EXPECT_EQ(mgr->GetGroupId(), 0);
    // Clearing the group also releases the lock, and the earlier id is remembered for
    // RestoreGroupId.
    EXPECT_FALSE(mgr->IsLockGroupId());
    mgr->ClearGroupId();  // cleared already
    mgr->RestoreGroupId();
    EXPECT_EQ(mgr->GetGroupId(), 5);
    // The second clear left no entry, and it did not overwrite the remembered 5 with 0; otherwise
    // the restore could not have brought 5 back.
    EXPECT_EQ(a->m_aGroups, (std::vector<int>{5, 0, 5}));
    mgr->SetLockGroupId(false);
    mgr->SetLockGroupId(true);
    // Unlocking and locking again ends at the same id, so the pair behaves like a clear followed
    // by a restore.
    EXPECT_EQ(mgr->GetGroupId(), 5);

    // A view whose manager's window is gone belongs to no group.
    CIoViewManager* other = NewManager(host);
    // This view sits in a second manager, so destroying that manager's window leaves the fixture's
    // manager and its views alone.
    auto* c = new MgrTestView;
    other->AddIoView(c);
    other->DestroyWindow();
    EXPECT_EQ(c->GetIoViewGroupId(), 0);
    delete other;
}

TEST_F(ViewManagerTest, ApplyGroupMerchTakesTheGroupsMerchandiseOrTheGroupItself)
{
    FakeMainFrame frame;
    app->m_pMainWnd = &frame;
    auto* a = Add();
    CMerch* pMerch = reinterpret_cast<CMerch*>(&frame);  // only compared, never used
    frame.m_pGroupMerch = pMerch;

    mgr->ApplyGroupMerch(7, true);
    // With true as the second argument, the frame is asked for the merchandise of group 7 and the
    // views receive it, while the manager stays in group 1. With false, further down, the manager
    // itself joins the group.
    EXPECT_EQ(frame.m_aGroupAsked, std::vector<int>{7});
    EXPECT_EQ(a->m_iMerchChanges, 1);
    EXPECT_EQ(a->GetMerchXml(), pMerch);
    EXPECT_EQ(mgr->GetGroupId(), 1);

    mgr->ApplyGroupMerch(1, true);  // its own group: nothing asked
    EXPECT_EQ(frame.m_aGroupAsked.size(), 1u);
    frame.m_pGroupMerch = nullptr;
    mgr->ApplyGroupMerch(8, true);  // a group without merchandise: nothing changes
    // Still 1: a null answer from the frame is not passed on, so the view keeps the merchandise it
    // had.
    EXPECT_EQ(a->m_iMerchChanges, 1);

    mgr->ApplyGroupMerch(9, false);
    EXPECT_EQ(mgr->GetGroupId(), 9);
    EXPECT_EQ(a->m_aGroups, std::vector<int>{9});
    // The frame is a local object that ends with this function, so the application must stop
    // pointing to it first.
    app->m_pMainWnd = nullptr;
}

// ---- title bar, timer, keys ------------------------------------------------------------------------

TEST_F(ViewManagerTest, TitleBarCommandsStepSelectZoomAndClose)
{
    FakeMainFrame frame;
    app->m_pMainWnd = &frame;
    auto* a = Add(L"一");
    auto* b = Add(L"二");
    auto* c = Add(L"三");
    // The title command carries either a negative code or a tab id in the same value. Positive,
    // distinct ids keep the views apart from the codes such as -1 and -4.
    a->SetTabId(101);
    b->SetTabId(102);
    c->SetTabId(103);
    mgr->SetCurTab(0);
    // Sends the command and then handles whatever it queued, so the checks after each call see the
    // finished state. The first close command below bypasses this helper because it has to look at
    // the state in between.
    auto Cmd = [&](int v) {
        mgr->SendMessage(UM_IOVIEW_TITLE_COMMAND, WPARAM(v), 0);
        platform::test::Pump();
    };
    Cmd(-1);
    EXPECT_EQ(mgr->GetCurTab(), 2);  // before the first: the last
    Cmd(-2);
    EXPECT_EQ(mgr->GetCurTab(), 0);  // after the last: the first
    Cmd(b->GetTabId());
    EXPECT_EQ(mgr->GetCurTab(), 1);
    EXPECT_TRUE(b->IsWindowVisible());
    Cmd(-12345);  // no view has that id
    EXPECT_EQ(mgr->GetCurTab(), 1);
    Cmd(-5);
    EXPECT_EQ(frame.m_aZoomed, std::vector<CIoViewBase*>{nullptr});

    // Closing the current view selects the last tab and arms the pane check (read before any
    // pumping: a slow run may already have reached the check's timer).
    mgr->SendMessage(UM_IOVIEW_TITLE_COMMAND, WPARAM(-4), 0);
    // The pane check is not done inside the close command. It is only marked here, and a timer
    // does the work later and clears the mark.
    EXPECT_EQ(mgr->m_bDelayPaneCheck, 1);
    platform::test::Pump();
    ASSERT_EQ(mgr->GetIoViewCount(), 2);
    EXPECT_EQ(mgr->GetIoView(0), a);
    EXPECT_EQ(mgr->GetIoView(1), c);
    EXPECT_EQ(TabTitles(), (std::vector<CString>{L"一", L"三"}));
    // 二 was at position 1 of three. Two views remain, so the last tab is again number 1, but it
    // now stands for 三.
    EXPECT_EQ(mgr->GetCurTab(), 1);
    EXPECT_TRUE(c->IsWindowVisible());
    // Moves the test clock past the delay of the timer, so the test need not wait in real time.
    // The pump after it delivers the timer message.
    platform::test::AdvanceClock(20);
    platform::test::Pump();
    EXPECT_EQ(mgr->m_bDelayPaneCheck, 0);

    // Two closes empty the manager, the second one taking the last view. The third close then has
    // to cope with having no current view.
    Cmd(-4);
    Cmd(-4);
    EXPECT_EQ(mgr->GetIoViewCount(), 0);
    EXPECT_EQ(mgr->GetTabCount(), 0);
    Cmd(-4);  // nothing left to close
    EXPECT_EQ(mgr->GetActiveIoView(), nullptr);
    app->m_pMainWnd = nullptr;
}

TEST_F(ViewManagerTest, TabMovesToTheNextTabButCtrlTabIsLeftToOthers)
{
    Add(L"一");
    Add(L"二");
    mgr->SetCurTab(1);
    EXPECT_TRUE(mgr->TestKeyDown(VK_TAB, 1, 0));
    EXPECT_EQ(mgr->GetCurTab(), 0);
    EXPECT_TRUE(mgr->TestKeyDown(VK_TAB, 1, 0));
    EXPECT_EQ(mgr->GetCurTab(), 1);

    mgr->SetFocus();
    // The control key is pressed through the test platform, so the manager finds it held when it
    // is offered Tab. It is not an argument of TestKeyDown.
    platform::test::KeyDown(VK_CONTROL);
    platform::test::Pump();
    EXPECT_FALSE(mgr->TestKeyDown(VK_TAB, 1, 0));
    EXPECT_EQ(mgr->GetCurTab(), 1);
    // The key has to be released again, or the checks below and later tests could run with Ctrl
    // still held.
    platform::test::KeyUp(VK_CONTROL);
    platform::test::Pump();
    // Keys the views do not take are not taken.
    EXPECT_FALSE(mgr->TestKeyDown('A', 1, 0));
    EXPECT_FALSE(mgr->TestChar('a', 1, 0));
    EXPECT_FALSE(mgr->TestKeyUp('A', 1, 0));
}

TEST_F(ViewManagerTest, KeysAreOfferedToTheViewsInOrderUntilOneTakesThem)
{
    auto* a = Add(L"一");
    auto* q = Add(L"Q");
    auto* c = Add(L"三");
    EXPECT_FALSE(mgr->TestKeyDown('A', 1, 0));
    EXPECT_EQ(a->m_aKeys, std::vector<UINT>{'A'});
    EXPECT_EQ(q->m_aKeys, std::vector<UINT>{'A'});
    EXPECT_EQ(c->m_aKeys, std::vector<UINT>{'A'});
    // The second view takes Q: the third is not asked.
    EXPECT_TRUE(mgr->TestKeyDown('Q', 1, 0));
    // The first view sees Q although it does not take it, because the offer goes by position and
    // not by name. The third view's list ends at A, which shows the search stopped at the second.
    EXPECT_EQ(a->m_aKeys, (std::vector<UINT>{'A', 'Q'}));
    EXPECT_EQ(q->m_aKeys, (std::vector<UINT>{'A', 'Q'}));
    EXPECT_EQ(c->m_aKeys, std::vector<UINT>{'A'});
}

TEST_F(ViewManagerTest, ViewTypeMenuListsTheTableWithBlockGroupsUnderTheQuoteList)
{
    CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> aBlocks;
    auto AddBlock = [&](LPCWSTR psz, int iCmd) {
        T_BlockMenuInfo Info;
        Info.m_StrName = psz;
        Info.m_iCommand = iCmd;
        aBlocks.Add(Info);
    };
    AddBlock(L"沪深Ａ股", 1001);
    AddBlock(L"香港证券", 0);  // a group: itself and what follows, then a separator
    AddBlock(L"港股主板", 1002);
    AddBlock(L"全球指数", 0);
    AddBlock(L"美洲指数", 1003);

    CNewMenu Menu;
    mgr->BuildIoViewTypeMenu(Menu, aBlocks);
    // There is one entry for each row of the table, in table order. The quote list row becomes a
    // submenu in its place, so the positions after it do not shift.
    ASSERT_EQ(Menu.GetMenuItemCount(), int(std::size(g_TestTable)));
    EXPECT_EQ(Menu.GetMenuItemID(0), 33351u);
    EXPECT_EQ(Menu.GetMenuItemID(1), 33352u);
    EXPECT_EQ(Menu.GetMenuItemID(3), 33406u);
    CMenu* pReport = Menu.GetSubMenu(2);
    ASSERT_NE(pReport, nullptr);
    struct Item {
        UINT id;        // -1: a submenu
        bool separator;
    } expected[] = {{1001, false}, {UINT(-1), false}, {0, true}, {UINT(-1), false}, {0, true}};
    // Five entries come from five blocks, but not one to one: 1001 is a plain item, each of the
    // two groups makes a submenu plus a separator, and 1002 and 1003 disappear into those
    // submenus.
    ASSERT_EQ(pReport->GetMenuItemCount(), int(std::size(expected)));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        MENUITEMINFO mii{};
        // GetMenuItemInfo needs the size of the structure set beforehand, and it fills only the
        // members named in fMask. The TRUE in the call means the entry is looked up by position,
        // as submenus and separators have no useful id.
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        ASSERT_TRUE(pReport->GetMenuItemInfo(UINT(i), &mii, TRUE));
        EXPECT_EQ((mii.fType & MFT_SEPARATOR) != 0, expected[i].separator);
        if (expected[i].id == UINT(-1)) {
            EXPECT_NE(mii.hSubMenu, nullptr);
        } else if (!expected[i].separator) {
            EXPECT_EQ(mii.wID, expected[i].id);
        }
    }
    CMenu* pHk = pReport->GetSubMenu(1);
    ASSERT_NE(pHk, nullptr);
    ASSERT_EQ(pHk->GetMenuItemCount(), 2);
    // The group's own entry comes first with its command 0, followed by the blocks up to the next
    // entry whose command is 0. That is why 1003 belongs to the other submenu.
    EXPECT_EQ(pHk->GetMenuItemID(0), 0u);
    EXPECT_EQ(pHk->GetMenuItemID(1), 1002u);
}

// ---- splitter --------------------------------------------------------------------------------------

TEST_F(ViewManagerTest, ATypeThatAsksForTheSplitterHidesTheOtherPaneOnlyInItsDirection)
{
    // The same steps run in both directions with the same type of view, so the direction of the
    // splitter is the only thing that can explain a different result.
    for (UINT uStyle : {UINT(CBiSplitterWnd::kSplitVert), UINT(CBiSplitterWnd::kSplitHorz)}) {
        SCOPED_TRACE(uStyle);
        auto* splitter = new CBiSplitterWnd;
        ASSERT_TRUE(splitter->Create(host, uStyle | 16, 501));
        splitter->CreatePane(0, CBiSplitterWnd::kPanePlain, L"0");
        splitter->CreatePane(1, CBiSplitterWnd::kPanePlain, L"1");
        auto* left = static_cast<CPlexarView*>(splitter->CreateView(RUNTIME_CLASS(CPlexarView), 601, nullptr));
        auto* right = static_cast<CPlexarView*>(splitter->CreateView(RUNTIME_CLASS(CPlexarView), 602, nullptr));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        splitter->AssignViewToPane(601, 0);
        splitter->AssignViewToPane(602, 1);
        CRect rc;
        host->GetClientRect(&rc);
        splitter->MoveWindow(rc);
        platform::test::Pump();

        // This is the manager inside the left pane's view, not the fixture's. It must sit in a
        // splitter pane, or there would be no other pane to hide.
        CIoViewManager& m = left->GetIoViewManager();
        auto* plain = new MgrTestView;
        auto* graph = new MgrTestGraph;
        m.AddIoView(plain);
        m.AddIoView(graph);
        m.SetCurTab(1);
        m.ShowCurTabIoView();
        const bool bHorz = uStyle == UINT(CBiSplitterWnd::kSplitHorz);
        // IsPaneVisible is compared with FALSE because it is a BOOL while bHorz is a bool; the
        // expected value is simply the opposite of bHorz.
        EXPECT_EQ(splitter->IsPaneVisible(1) != FALSE, !bHorz);
        EXPECT_EQ(m.m_bPaneHidden, bHorz ? 1 : 0);

        // A type of mode 0 brought forward gives the pane back.
        m.SetCurTab(0);
        m.ShowCurTabIoView();
        EXPECT_TRUE(splitter->IsPaneVisible(1));
        EXPECT_EQ(m.m_bPaneHidden, 0);

        // Closing the view in front lets the pane follow the new current view once the timer ran.
        m.SetCurTab(1);
        m.ShowCurTabIoView();
        // The plain view is made current but ShowCurTabIoView is not called, so the close acts on
        // it while the graph view is the one left over. The pane has to follow the graph view
        // through the delayed check alone.
        m.SetCurTab(0);
        m.SendMessage(UM_IOVIEW_TITLE_COMMAND, WPARAM(-4), 0);  // closes the plain view
        platform::test::AdvanceClock(20);
        platform::test::Pump();
        EXPECT_EQ(splitter->IsPaneVisible(1) != FALSE, !bHorz);
        // The splitter goes within the pass, so the next direction can create its windows under
        // the same host with the same ids.
        splitter->DestroyWindow();
        platform::test::Pump();
    }
}

// ---- layout element --------------------------------------------------------------------------------

std::filesystem::path DataPath(const char* pszName)
{
    // __FILE__ is relative to the build folder, the executable's parent folder.
    std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "data" / pszName;
    // A path that already works from the current folder is used as it is. Otherwise it is taken
    // from two levels above the executable: for /b/bin/t that is /b, followed by the relative
    // path.
    if (file.is_relative() && !std::filesystem::exists(file))
        file = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / file;
    return file;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string and no error. The golden file test counts
    // on this to notice a missing file. Binary mode keeps the bytes as they are for the exact
    // comparison.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A cell of a real page: three tabs on top (one of them named with XML specials), group 3,
// and a bar of a left, a right and a centre button.
void BuildRealCell(CIoViewManager& m)
{
    auto* a = new MgrTestView;
    a->m_StrTabName = L"A&B <\"C\">";
    a->m_StrTabTradName = L"甲&乙";
    a->m_StrData = L"x<y & \"z\"";
    m.AddIoView(a);
    auto* k = new MgrTestKLine;
    k->m_StrTabName = L"Ｋ线";
    k->m_StrTabTradName = L"Ｋ線";
    m.AddIoView(k);
    auto* g = new MgrTestGraph;
    g->m_StrTabName = L"图表";
    g->m_StrTabTradName = L"圖表";
    m.AddIoView(g);
    // The tab is chosen after the views are added. The copy must come back with the same tab 1,
    // which differs from the 0 that an element without CurView gives.
    m.SetCurTab(1);
    m.m_eViewTab = 3;
    m.m_bAutoHide = 0;
    m.SetGroupId(3);
    m.m_iTabFixWidth = 80;
    m.m_bTabFixWidth = 1;
}

// The three alignments are written in different letter case on purpose of coverage: left, RIGHT
// and Center must all be understood. The second and third buttons leave out many attributes, and
// the unknown element at the end must not count as a button.
const char* const kRealBar =
    "<IoViewManager ViewTab=\"top\" CurView=\"0\" GroupId=\"3\">"
    "<ManagerTopBtn ManagerBarHight=\"32\" tabbarbtnWidth=\"0\" ManagerBarType=\"1\">"
    "<tabbar btnType=\"5\" name=\"A&amp;B &lt;&quot;C&quot;&gt;\" trad_name=\"甲&amp;乙\" marketid=\"-1\""
    " MerchCode=\"\" cfmname=\"\" ShrinkSize=\"0\" isSelected=\"1\" Alignment=\"left\" textSize=\"10.5\""
    " fontFamily=\"宋体\" blockId=\"-1\"/>"
    "<tabbar btnType=\"4\" name=\"刷新\" trad_name=\"刷新\" commandId=\"12\" textInset=\"4,2,0,0\" Alignment=\"RIGHT\"/>"
    "<tabbar btnType=\"2\" name=\"页面\" cfmname=\"P&amp;L\" Alignment=\"Center\" ShrinkSize=\"2\" textSize=\"9\"/>"
    "<other/>"
    "</ManagerTopBtn></IoViewManager>";

TEST_F(ViewManagerTest, LayoutElementMatchesItsGoldenFileAndReadsBackTheSame)
{
    BuildRealCell(*mgr);
    TiXmlDocument Bar;
    // Reading only fills the button data; the button objects come from CreateTopBarButtons, so the
    // order of these two calls matters. The CurView of 0 in this text does not replace the tab
    // chosen in BuildRealCell.
    mgr->ReadTopBar(Parse(Bar, kRealBar));
    mgr->CreateTopBarButtons();
    const CString StrXml = mgr->ToXml();
    const std::string golden = ReadFile(DataPath("viewmanager_cell.xml"));
    // Setting the variable does not overwrite the golden file. The new text goes to the output
    // folder and the test fails, so a changed format cannot pass unnoticed and the file has to be
    // copied by hand.
    if (golden.empty() || std::getenv("VEXA_UPDATE_GOLDEN")) {
        std::ofstream(platform::test::OutputPath("viewmanager_cell.xml")) << Utf8(StrXml);
        FAIL() << "golden file missing; written to " << platform::test::OutputPath("viewmanager_cell.xml");
    }
    EXPECT_EQ(Utf8(StrXml), golden);

    // Read into a new manager: the same element comes out, the names intact.
    CIoViewManager* copy = NewManager(host);
    TiXmlDocument Doc;
    ASSERT_EQ(copy->FromXml(Parse(Doc, golden)), 1);
    ASSERT_EQ(copy->GetIoViewCount(), 3);
    auto* a = dynamic_cast<MgrTestView*>(copy->GetIoView(0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_StrTabName, CString(L"A&B <\"C\">"));
    EXPECT_EQ(a->m_StrData, CString(L"x<y & \"z\""));
    EXPECT_TRUE(copy->GetIoView(1)->IsKindOf(RUNTIME_CLASS(MgrTestKLine)));
    EXPECT_EQ(copy->GetCurTab(), 1);
    EXPECT_EQ(copy->GetGroupId(), 3);
    EXPECT_EQ(copy->m_eViewTab, 3);
    EXPECT_EQ(copy->m_bTabFixWidth, 1);
    EXPECT_EQ(copy->GetTabWnd().GetTabsTitle(0), CString(L"A&B <\"C\">"));
    const auto& Btns = copy->GetTopBarInfo().m_mapBtnInfo;
    ASSERT_EQ(Btns.size(), 3u);
    // The ids count up from 33000 in the order of the elements, so 33000 is the left button, 33001
    // the right one and 33002 the centre one.
    EXPECT_EQ(Btns.at(33000).m_StrName, CString(L"A&B <\"C\">"));
    // Alignment is stored as a number: RIGHT became 2, and Center becomes 3 further down.
    EXPECT_EQ(Btns.at(33001).m_iAlignment, 2);
    EXPECT_EQ(Btns.at(33001).m_iCommandId, 12);
    EXPECT_EQ(R(Btns.at(33001).m_RectTextInset), R(CRect(4, 2, 0, 0)));
    EXPECT_EQ(Btns.at(33002).m_iAlignment, 3);
    EXPECT_EQ(Btns.at(33002).m_StrCfmName, CString(L"P&L"));
    // Writing the copy again must give the same bytes. This catches values that are read wrongly
    // in a way the single checks above do not look at.
    EXPECT_EQ(Utf8(copy->ToXml()), golden);

    // The view-combination document around it.
    const std::filesystem::path file = platform::test::OutputPath("viewmanager_combination.vmg");
    // The same call writes the file and returns the text. The returned text is checked for its
    // exact beginning, where Find giving 0 means it starts there, and the file is then parsed on
    // its own.
    const CString StrDoc = copy->SaveXmlFile(file.wstring().c_str());
    EXPECT_EQ(StrDoc.Find(L"<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n<XMLDATA version=\"1.0\" app = \"plexar\" "
                          L"data = \"IoViewManger\"><IoViewManager"),
              0);
    TiXmlDocument Saved;
    ASSERT_TRUE(Saved.LoadFile(file.string().c_str(), TIXML_ENCODING_UTF8));
    EXPECT_STREQ(Saved.RootElement()->FirstChildElement()->Value(), "IoViewManager");
    delete copy;
}

TEST_F(ViewManagerTest, DamagedElementsGiveWhatCanBeReadAndSayTheyWereDamaged)
{
    // Loading stops at the first view that cannot be made. In the rows with a bad element between
    // these two, the first view is kept, the second is never reached and the result is 0. With the
    // bad element in front, no view is left.
    const std::string view1 = "<IoView IoViewType=\"MgrTestView\" TABNAME=\"一\" Data=\"1\"/>";
    const std::string view2 = "<IoView IoViewType=\"MgrTestKLine\" TABNAME=\"二\"/>";
    struct Case {
        const char* what;
        std::string xml;
        int result;
        int views;
        int cur;
        int tabHeight;
    } cases[] = {
        {"whole", "<IoViewManager ViewTab=\"top\" CurView=\"1\">" + view1 + view2 + "</IoViewManager>", 1, 2, 1, 22},
        {"wrong element", "<IoViewManage>" + view1 + "</IoViewManage>", 0, 0, -1, 22},
        {"unknown kind first", "<IoViewManager><IoView IoViewType=\"NoSuchView\"/>" + view1 + "</IoViewManager>", 0, 0,
         0, 22},
        {"unknown kind between", "<IoViewManager>" + view1 + "<IoView IoViewType=\"NoSuchView\"/>" + view2 +
                                     "</IoViewManager>", 0, 1, 0, 22},
        {"type missing", "<IoViewManager><IoView/>" + view2 + "</IoViewManager>", 0, 0, 0, 22},
        {"view refuses", "<IoViewManager>" + view1 + "<IoView IoViewType=\"MgrTestView\" Fail=\"1\"/>" + view2 +
                             "</IoViewManager>", 0, 1, 0, 22},
        {"out of range", "<IoViewManager CurView=\"9\" TabFixHeight=\"-5\">" + view1 + view2 + "</IoViewManager>", 1, 2,
         0, 22},
        {"negative sizes", "<IoViewManager TabFixWidth=\"-3\" TabSpaceWidth=\"-2\">" + view1 + "</IoViewManager>", 1,
         1, 0, 22},
        {"capital tab position", "<IoViewManager ViewTab=\"Left\">" + view1 + "</IoViewManager>", 1, 1, 0, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIoViewManager* m = NewManager(host);
        TiXmlDocument Doc;
        EXPECT_EQ(m->FromXml(Parse(Doc, c.xml)), c.result);
        EXPECT_EQ(m->GetIoViewCount(), c.views);
        // Tabs and views must agree in number even when loading was broken off, as the rest of the
        // manager uses one index for both.
        EXPECT_EQ(m->GetTabCount(), c.views);
        // Without views the current tab is not checked, so the cur values of those rows have no
        // effect.
        if (c.views > 0) {
            EXPECT_EQ(m->GetCurTab(), c.cur);
        }
        // Every row expects 22, including the one that asks for -5: a negative height is not taken
        // over.
        EXPECT_EQ(m->m_iTabFixHeight, c.tabHeight);
        // Only the first row names a position that is recognised. A missing attribute and Left
        // with a capital letter both end as 0, so this attribute, unlike the alignment of the
        // buttons, depends on letter case.
        EXPECT_EQ(m->m_eViewTab, std::string(c.what) == "whole" ? 3 : 0);
        delete m;
    }

    // Cut short: what the parser kept before the cut reads as far as it goes.
    const std::string whole = "<IoViewManager ViewTab=\"top\">" + view1 + view2 + "</IoViewManager>";
    TiXmlDocument Cut;
    // The closing tag is 16 bytes long, so removing 30 also takes 14 bytes from the second view.
    // The cut lands inside the attribute name TABNAME, leaving the first view whole and the second
    // one broken.
    Cut.Parse(whole.substr(0, whole.size() - 30).c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_TRUE(Cut.Error());
    CIoViewManager* m = NewManager(host);
    // How much of the tree is kept after an error is up to the parser, so the checks ask for at
    // least one view and matching tabs rather than for an exact count.
    if (Cut.RootElement()) {
        m->FromXml(Cut.RootElement());
        EXPECT_GE(m->GetIoViewCount(), 1);
        EXPECT_EQ(m->GetTabCount(), m->GetIoViewCount());
    }
    delete m;

    // Written with TabFixWidth 0, read back without a fixed width.
    mgr->m_iTabFixWidth = 0;
    TiXmlDocument Doc;
    CIoViewManager* back = NewManager(host);
    // The fixture's manager holds no views in this test, so this also shows that an element
    // without views counts as undamaged.
    ASSERT_EQ(back->FromXml(Parse(Doc, Utf8(mgr->ToXml()))), 1);
    EXPECT_EQ(back->m_bTabFixWidth, 0);
    delete back;
}

TEST_F(ViewManagerTest, DefaultElementOfANewCell)
{
    const CString StrEmpty = CIoViewManager::GetDefaultXML(4, TRUE, nullptr);
    // The text is compared exactly, line breaks included. The first argument appears as the group
    // id, and TRUE leaves the element without views.
    EXPECT_EQ(StrEmpty, CString(L"<IoViewManager ViewTab=\"none\" CurView=\"0\" AutoHide=\"0\" GroupId=\"4\">\n"
                                L"</IoViewManager>\n"));
    // With FALSE the element comes with a chart in it. The checks look for parts of the text, so
    // other attributes of the chart may change without breaking them.
    const CString StrTrend = CIoViewManager::GetDefaultXML(2, FALSE, nullptr);
    EXPECT_NE(StrTrend.Find(L"<IoView "), -1);
    EXPECT_NE(StrTrend.Find(L"MakretId=\"1\""), -1);  // a new chart shows 600000 of market 1
    TiXmlDocument Doc;
    EXPECT_NE(Parse(Doc, Utf8(StrTrend)), nullptr);
}

// ---- tab bar ---------------------------------------------------------------------------------------

std::string BarXml(int iBtnWidth, const std::vector<std::string>& buttons)
{
    // The buttons are written in the order given, so button i of the list has the id 33000 + i
    // when the bar is read. No views are written, which leaves the cell to the bar.
    std::string xml = "<IoViewManager><ManagerTopBtn ManagerBarHight=\"30\" tabbarbtnWidth=\"" +
                      std::to_string(iBtnWidth) + "\">";
    for (const std::string& b : buttons)
        xml += b;
    return xml + "</ManagerTopBtn></IoViewManager>";
}

TEST_F(ViewManagerTest, TabBarPlacesItsGroupsAlongTheBar)
{
    // The view rectangle is the client area less 3 pixels: 634 x 414 at (3, 3) in a 640 x 420 cell.
    const std::string left = "<tabbar btnType=\"5\" name=\"L\"/>";
    const std::string right = "<tabbar btnType=\"5\" name=\"R\" Alignment=\"right\"/>";
    const std::string centre = "<tabbar btnType=\"5\" name=\"C\" Alignment=\"center\"/>";
    // Shared width divides 634 by 3 into 211 each, so the last button ends at 636, one pixel
    // short. Right buttons are 72 wide and count back from 637: 565, then 493. A centre button of
    // 100 is placed around 320, from 270 to 370. With 250 each, a third left button would reach
    // 753, past the right group at 565, so it gets an empty rectangle.
    struct Case {
        const char* what;
        int width;
        std::vector<std::string> buttons;
        std::vector<CRect> rects;  // by id
    } cases[] = {
        {"shared width", 0, {left, left, left}, {{3, 3, 214, 33}, {214, 3, 425, 33}, {425, 3, 636, 33}}},
        {"fixed width", 300, {left, left, left}, {{3, 3, 303, 33}, {303, 3, 603, 33}, {603, 3, 903, 33}}},
        {"right group from the right", 100, {left, right, right},
         {{3, 3, 103, 33}, {565, 3, 637, 33}, {493, 3, 565, 33}}},
        {"centre group in the middle", 100, {left, centre}, {{3, 3, 103, 33}, {270, 3, 370, 33}}},
        {"left stops before the right group", 250, {left, left, left, right},
         {{3, 3, 253, 33}, {253, 3, 503, 33}, {0, 0, 0, 0}, {565, 3, 637, 33}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIoViewManager* m = NewManager(host);
        // The host's client area is smaller than its outer size once it has a caption and borders.
        // The cell is therefore set to exactly 640 x 420, which the fixed coordinates in the table
        // depend on.
        m->MoveWindow(CRect(0, 0, 640, 420));
        TiXmlDocument Doc;
        ASSERT_EQ(m->FromXml(Parse(Doc, BarXml(c.width, c.buttons))), 1);
        CRect rc;
        m->GetClientRect(&rc);
        m->RecalcLayout(rc);
        // The bar keeps to the 3 pixel margin and takes its height of 30 from the element, ending
        // at 33. This holds even where the fixed width buttons run on to 903.
        EXPECT_EQ(R(m->GetTopBarRect()), R(CRect(3, 3, 637, 33)));
        for (int i = 0; i < int(c.rects.size()); ++i) {
            SCOPED_TRACE(i);
            CTabNcButton* pBtn = m->FindTopBarButton(33000 + i);
            ASSERT_NE(pBtn, nullptr);
            EXPECT_EQ(R(pBtn->GetRect()), R(c.rects[size_t(i)]));
        }
        delete m;
    }
}

TEST_F(ViewManagerTest, TabBarSelectionClicksAndCommands)
{
    // Two buttons start selected: both checked, the later one wins at the next layout.
    TiXmlDocument Doc;
    ASSERT_EQ(mgr->ReadTopBar(Parse(Doc, BarXml(100, {"<tabbar btnType=\"5\" name=\"一\" isSelected=\"1\"/>",
                                                     "<tabbar btnType=\"5\" name=\"二\" isSelected=\"1\"/>",
                                                     "<tabbar btnType=\"0\" name=\"无\"/>",
                                                     "<tabbar btnType=\"4\" name=\"令\"/>",
                                                     "<tabbar btnType=\"4\" name=\"令\" commandId=\"7\"/>"}))),
              1);
    mgr->CreateTopBarButtons();
    EXPECT_TRUE(mgr->FindTopBarButton(33000)->GetCheck());
    EXPECT_TRUE(mgr->FindTopBarButton(33001)->GetCheck());
    // The id is already the later button's before any layout, while both buttons are still
    // checked. Only the layout below brings the check marks in line with it.
    EXPECT_EQ(mgr->GetSelTopBtnId(), 33001);
    CRect rc;
    mgr->GetClientRect(&rc);
    mgr->RecalcLayout(rc);
    EXPECT_FALSE(mgr->FindTopBarButton(33000)->GetCheck());
    EXPECT_TRUE(mgr->FindTopBarButton(33001)->GetCheck());
    // At 100 pixels each the first button covers 3 to 103, so x 50 hits it. The second point has
    // the same x but lies below the bar's lower edge at 33 and gives -1.
    EXPECT_EQ(mgr->HitTestTopBar(CPoint(50, 10)), 33000);
    EXPECT_EQ(mgr->HitTestTopBar(CPoint(50, 100)), -1);
    // A button of no kind is drawn but ignores the click.
    EXPECT_FALSE(mgr->FindTopBarButton(33002)->IsRightSpliterLineShown());
    EXPECT_TRUE(mgr->FindTopBarButton(33000)->IsRightSpliterLineShown());
    // x 250 falls in the third button, which covers 203 to 303 and has type 0. The selection stays
    // on 33001, so the click is ignored and does not clear it either.
    platform::test::Click(mgr->m_hWnd, 250, 15);
    platform::test::Pump();
    EXPECT_EQ(mgr->GetSelTopBtnId(), 33001);
    platform::test::Click(mgr->m_hWnd, 50, 15);
    platform::test::Pump();
    EXPECT_EQ(mgr->GetSelTopBtnId(), 33000);
    EXPECT_TRUE(mgr->FindTopBarButton(33000)->GetCheck());
    EXPECT_FALSE(mgr->FindTopBarButton(33001)->GetCheck());
}

TEST_F(ViewManagerTest, TabBarCommandsActOnlyWithTheMainToolBarAndByButtonType)
{
    auto* a = Add(L"分时");
    auto* b = Add(L"成交");
    TiXmlDocument Doc;
    mgr->ReadTopBar(Parse(Doc, BarXml(100, {"<tabbar btnType=\"4\" name=\"令\" commandId=\"7\"/>",
                                            "<tabbar btnType=\"4\" name=\"空\"/>",
                                            "<tabbar btnType=\"2\" name=\"页\" cfmname=\"P&amp;L\"/>",
                                            "<tabbar btnType=\"1\" name=\"股\" marketid=\"0\" MerchCode=\"600000\"/>",
                                            "<tabbar btnType=\"1\" name=\"无\" MerchCode=\"600000\"/>",
                                            "<tabbar btnType=\"5\" name=\"成交\"/>"})));
    mgr->CreateTopBarButtons();
    // Sends the message a click on a button would lead to, by id and without coordinates, so no
    // layout is needed beforehand.
    auto Command = [&](int iId) { return mgr->SendMessage(WM_COMMAND, WPARAM(iId), 0); };

    // Without a main frame (and its tool bar) nothing acts.
    Command(33000);
    platform::test::Pump();
    EXPECT_TRUE(a->m_aCommands.empty());

    auto* frame = new FakeMainFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"主窗口", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    app->m_pMainWnd = frame;
    Command(33000);
    platform::test::Pump();
    // The frame exists now but its tool bar pointer is still null, so the command is dropped. Both
    // conditions are tested one after the other this way.
    EXPECT_TRUE(a->m_aCommands.empty());  // no main tool bar yet
    // The tool bar object is never given a window; its being there is enough to let the commands
    // through.
    frame->m_pNewWndTB = new CNewTBWnd;

    Command(33000);  // a command to the first view, offset by 63001
    Command(33001);  // no command: taken, nothing sent
    platform::test::Pump();
    // Command 7 arrives as 63008. The single entry also shows that button 33001, which has no
    // commandId, sent nothing.
    EXPECT_EQ(a->m_aCommands, std::vector<UINT>{7 + 63001});
    EXPECT_TRUE(b->m_aCommands.empty());
    Command(33002);
    EXPECT_EQ(frame->m_aPages, std::vector<CString>{L"P&L"});
    EXPECT_EQ(mgr->FindTopBarButton(33002)->GetCheck(), TRUE);
    Command(33003);
    Command(33004);  // no market: nothing shown
    // The button with marketid 0 is acted on, so 0 is a valid market and not a sign of a missing
    // one. The button without the attribute adds no entry.
    EXPECT_EQ(frame->m_aMerchs, std::vector<std::wstring>{L"0:600000"});
    // This button names a tab instead of a command, so the view called 成交 is shown and the other
    // hidden.
    Command(33005);
    EXPECT_FALSE(a->IsWindowVisible());
    EXPECT_TRUE(b->IsWindowVisible());

    // The application lets go of the frame before its window is destroyed, so nothing handled
    // during the pump can reach it through the application.
    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    platform::test::Pump();
}

TEST_F(ViewManagerTest, TabBarShowsTheViewsOfItsTabName)
{
    auto* a = Add(L"分时");
    auto* b = Add(L"成交");
    auto* c = Add(L"分时");
    // The current tab is 成交, the one name not asked for below, so the result cannot come from the
    // tab strip's own choice.
    mgr->SetCurTab(1);
    T_ManagerTopBtn Btn;
    Btn.m_StrName = L"分时";
    mgr->ShowIoViewByTabName(Btn);
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_FALSE(b->IsWindowVisible());
    // Two views share the name and both are shown. The search goes on after the first match, and
    // more than one view can be visible at a time.
    EXPECT_TRUE(c->IsWindowVisible());
    EXPECT_TRUE(c->m_bShowFlag);
    EXPECT_GT(a->m_iTabShows, 0);
    // A name no view has hides every view.
    Btn.m_StrName = L"没有";
    mgr->ShowIoViewByTabName(Btn);
    EXPECT_FALSE(a->IsWindowVisible());
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_FALSE(c->IsWindowVisible());
}

// ---- what the user sees ----------------------------------------------------------------------------

TEST_F(ViewManagerTest, PictureOfACellWithTopTabsAndATabBarInBothSkins)
{
    // The fixture's manager fills the same client area as the one made below and would otherwise
    // appear in the picture.
    mgr->ShowWindow(SW_HIDE);
    for (int iSkin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), true);
        CIoViewManager* m = NewManager(host);
        BuildRealCell(*m);
        TiXmlDocument Bar;
        m->ReadTopBar(Parse(Bar, kRealBar));
        m->CreateTopBarButtons();
        m->ShowCurTabIoView();
        CRect rc;
        m->GetClientRect(&rc);
        m->RecalcLayout(rc);
        // The skin and the layout changed without any user action, so a repaint is requested and
        // handled before the window is captured.
        m->Invalidate();
        platform::test::Pump();
        const std::string path = platform::test::OutputPath(iSkin ? "viewmanager_white.png" : "viewmanager_black.png");
        EXPECT_TRUE(platform::test::RenderToPng(host->m_hWnd, path));
        // The tab strip sits below the bar, in the skin's tab background.
        EXPECT_TRUE(m->GetTabWnd().IsWindowVisible());
        {
            const platform::test::Capture tabs = platform::test::CaptureWindow(m->GetTabWnd().GetSafeHwnd());
            // The most frequent colour is taken as the background, and everything else counts as
            // ink. This works for both skins without naming a colour. An empty strip would have no
            // ink wider than 40 pixels.
            EXPECT_GT(picture::InkBounds(tabs, CRect(0, 0, tabs.width, tabs.height), picture::MostFrequent(tabs)).Width(), 40)
                << "the tabs' names drawn";
        }
        // The manager goes at the end of each pass, so the next skin is drawn by one that was
        // created under it.
        delete m;
        platform::test::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

} // namespace
