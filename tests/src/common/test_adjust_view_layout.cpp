// The view-layout adjust dialog: what its list, combo box and buttons do to the attached
// page pane, re-attaching on pane activation, closing, and how it looks in both skins.
#include "common/AdjustViewLayoutDlg.h"

#include "app/PlexarView.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewStarry.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Kinds the view framework has no class for yet.
#define LAYOUT_TEST_VIEW(Name)                                   \
    class Name : public CIoViewBase {                            \
        DECLARE_DYNCREATE(Name)                                  \
        IOVIEW_PLAIN_OPERATIONS()                                \
    };                                                           \
    IMPLEMENT_DYNCREATE(Name, CIoViewBase)
// Each line makes an empty view class that can be created from its runtime class, which is how the
// table below and the test's factory make views.
LAYOUT_TEST_VIEW(TestTickView)
LAYOUT_TEST_VIEW(TestTimeSaleView)
LAYOUT_TEST_VIEW(TestFenJiaBiaoView)
LAYOUT_TEST_VIEW(TestChouMaView)
LAYOUT_TEST_VIEW(TestHongKongHotView)
LAYOUT_TEST_VIEW(TestPriceView)
#undef LAYOUT_TEST_VIEW

T_IoViewObject Entry(UINT uId, const wchar_t* pszName, const wchar_t* pszXml, CRuntimeClass* pClass)
{
    return T_IoViewObject(uId, 0, FALSE, pszName, pszName, pszName, L"", L"", pszXml, 1, pClass);
}

// The view-type table as the program orders it (the offered kinds are not in the list's
// order), with a kind the dialog does not offer and one without a class.
T_IoViewObject g_aTable[] = {
    Entry(33358, L"报价表", L"IoViewReport", RUNTIME_CLASS(CIoViewReport)),
    Entry(33354, L"报价", L"IoViewPrice", RUNTIME_CLASS(TestPriceView)),
    Entry(33351, L"分时走势", L"IoViewTrend", RUNTIME_CLASS(CIoViewTrend)),
    Entry(33352, L"K线分析", L"IoViewKLine", RUNTIME_CLASS(CIoViewKLine)),
    Entry(33353, L"闪电图", L"IoViewTick", RUNTIME_CLASS(TestTickView)),
    Entry(33357, L"明细", L"IoViewDetail", RUNTIME_CLASS(CIoViewDetail)),
    Entry(33368, L"星空图", L"IoViewStarry", RUNTIME_CLASS(CIoViewStarry)),
    Entry(33367, L"板块报价", L"IoViewBlockReport", RUNTIME_CLASS(CIoViewBlockReport)),
    Entry(33370, L"主力成交", L"IoViewMainTimeSale", RUNTIME_CLASS(TestTimeSaleView)),
    Entry(33373, L"分价表", L"IoViewFenJiaBiao", RUNTIME_CLASS(TestFenJiaBiaoView)),
    Entry(33375, L"筹码分布", L"IoViewChouMa", RUNTIME_CLASS(TestChouMaView)),
    Entry(33362, L"分时差价", L"IoViewFenShiChaJia", RUNTIME_CLASS(CIoViewFenShiChaJia)),
    Entry(33427, L"港股热门", L"IoViewHongKongHot", RUNTIME_CLASS(TestHongKongHotView)),
};

// Gives null for an identifier that is not in the table. AddView uses the result unchecked, so
// tests may pass it only identifiers listed above.
const T_IoViewObject* EntryById(UINT uId)
{
    for (const T_IoViewObject& e : g_aTable)
        if (e.m_uID == uId)
            return &e;
    return nullptr;
}

// The dialog with the frame's operations played by the test: views are made from the
// table's classes into the manager (or refused), deletions of single slots are recorded.
class TestLayoutDlg : public CAdjustViewLayoutDlg {
public:
    TestLayoutDlg() : CAdjustViewLayoutDlg(nullptr) {}
    // The dialog deletes itself, so a test can learn of it only through a flag of its own. The
    // flag must live longer than the dialog.
    ~TestLayoutDlg() override
    {
        if (pDeleted)
            *pDeleted = true;
    }

    // Opens the protected controls to the tests, so they work on the real list and combo box.
    CListCtrl& List() { return m_ListKinds; }
    CComboBox& Combo() { return m_ComboGroup; }

    // Turns a kind's identifier, kept as item data, into its row. Gives -1 for a kind the dialog
    // does not offer, such as 33354.
    int Item(UINT uId)
    {
        for (int i = 0; i < m_ListKinds.GetItemCount(); ++i)
            if (UINT(m_ListKinds.GetItemData(i)) == uId)
                return i;
        return -1;
    }
    // The result is in list order, not in the order of the pane's views. A pane holding 33351,
    // 33358, 33351, 33357 gives 33358, 33351, 33357, with the doubled kind once.
    std::vector<UINT> CheckedKinds()
    {
        std::vector<UINT> out;
        for (int i = 0; i < m_ListKinds.GetItemCount(); ++i)
            if (m_ListKinds.GetCheck(i))
                out.push_back(UINT(m_ListKinds.GetItemData(i)));
        return out;
    }

    std::vector<int> created;        // the commands asked of the frame
    std::vector<int> deleteRequests; // single slots asked to go
    bool bRefuse = false;            // the frame cannot create views
    // Optional; while it is null the destructor reports to nobody.
    bool* pDeleted = nullptr;

protected:
    CIoViewBase* CreateIoViewByType(int iViewCommand, int iFlag, CIoViewManager* pManager) override
    {
        EXPECT_EQ(iFlag, 1);
        // Recorded before the refusal below, so a test can tell a request that was refused from
        // one never made.
        created.push_back(iViewCommand);
        const T_IoViewObject* pEntry = EntryById(UINT(iViewCommand));
        if (bRefuse || !pEntry || !pManager)
            return nullptr;
        auto* pView = static_cast<CIoViewBase*>(pEntry->m_pRuntimeClass->CreateObject());
        // A view the manager accepts is left to it; a refused one still belongs to this function
        // and has to be deleted here.
        if (!pManager->AddIoView(pView)) {
            delete pView;
            return nullptr;
        }
        // Relies on the new view being in the last slot: with three views before it, the count is
        // 4 and the tab becomes 3.
        pManager->SetCurTab(pManager->GetIoViewCount() - 1);
        pManager->ShowCurTabIoView();
        return pView;
    }
    BOOL DeleteIoViewAt(CIoViewManager& Manager, int iIndex) override
    {
        // Only notes the slot and then lets the dialog's own code run, so the recorded order is
        // the one really used.
        deleteRequests.push_back(iIndex);
        return CAdjustViewLayoutDlg::DeleteIoViewAt(Manager, iIndex);
    }
};

// A pane that records the splits asked of it.
class SplitRecordingView : public CPlexarView {
    // NewPane creates its view from a runtime class, so the recording pane has to support dynamic
    // creation.
    DECLARE_DYNCREATE(SplitRecordingView)
public:
    BOOL SplitView(int iKind, double dRatio) override
    {
        splits.push_back({iKind, dRatio});
        // Nothing is split, so the one pane stays as it is and receives the requests of all four
        // buttons.
        return FALSE;
    }
    std::vector<std::pair<int, double>> splits;
};
IMPLEMENT_DYNCREATE(SplitRecordingView, CPlexarView)

// The main window: records the commands posted to it.
class RecordingMainFrame : public CMDIFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the command identifier; the high word carries the notification code and
        // would spoil the comparison.
        commands.push_back(UINT(LOWORD(wParam)));
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
};

// Gives each test an application, a visible main window and the view-type table. Panes are child
// frames of that window, and dialogs are opened over it. TearDown undoes this in reverse, with the
// application object last.
class LayoutDlgTest : public ::testing::Test {
protected:
    CWinApp* app = nullptr;
    RecordingMainFrame* main = nullptr;

    void SetUp() override
    {
        app = new CWinApp(L"vexatest");
        main = new RecordingMainFrame;
        ASSERT_TRUE(main->Create(nullptr, L"测试终端", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 640)));
        app->m_pMainWnd = main;
        main->m_bAutoMenuEnable = FALSE;
        main->ShowWindow(SW_SHOW);
        // Has to be in place before a dialog opens, because its list of kinds is filled in the
        // order of this table.
        CFaceScheme::SetIoViewObjects(int(std::size(g_aTable)), g_aTable);
    }

    void TearDown() override
    {
        // Detaches a dialog still open before the panes go with the main window. GetOpen knows
        // only dialogs opened through the static Open, not those made by this fixture's helper.
        if (CAdjustViewLayoutDlg* pOpen = CAdjustViewLayoutDlg::GetOpen())
            pOpen->SetView(nullptr);
        CFaceScheme::SetIoViewObjects(0, nullptr);
        app->m_pMainWnd = nullptr;
        // A frame window deletes its object together with its window, so there is no delete for
        // it, and the handle is tested in case the window has already gone.
        if (main && ::IsWindow(main->m_hWnd))
            main->DestroyWindow();
        // Lets messages still in the queue be handled while the application object exists.
        pt::Pump();
        delete app;
    }

    // Builds a page the way the program does: the child frame creates the view named in the
    // context and places it as its first pane. A class passed in must derive from CPlexarView,
    // otherwise the cast at the end gives null.
    CPlexarView* NewPane(CRuntimeClass* pViewClass = RUNTIME_CLASS(CPlexarView))
    {
        auto* frame = new CMPIChildFrame;
        CCreateContext ctx;
        ctx.m_pNewViewClass = pViewClass;
        EXPECT_TRUE(frame->Create(nullptr, L"页面", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 600, 400), main, &ctx));
        frame->RecalcLayout();
        pt::Pump();
        return DYNAMIC_DOWNCAST(CPlexarView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    }

    // Puts a view straight into the pane's manager without the dialog, so it does not appear in
    // the dialog's list of created commands.
    static CIoViewBase* AddView(CPlexarView* pane, UINT uId)
    {
        auto* pView = static_cast<CIoViewBase*>(EntryById(uId)->m_pRuntimeClass->CreateObject());
        EXPECT_TRUE(pane->GetIoViewManager().AddIoView(pView));
        pane->GetIoViewManager().ShowCurTabIoView();
        return pView;
    }

    // Opens the dialog (as command 32779 does) attached to the pane.
    TestLayoutDlg* Open(CPlexarView* pane)
    {
        // On the heap because the dialog deletes itself when it is closed.
        auto* dlg = new TestLayoutDlg;
        EXPECT_TRUE(dlg->Create(CAdjustViewLayoutDlg::IDD, main));
        // Comes after Create, since attaching fills controls that must exist by then, and before
        // ShowWindow, so the dialog appears already filled.
        dlg->SetView(pane);
        dlg->ShowWindow(SW_SHOW);
        pt::Pump();
        return dlg;
    }
};

CString Text(HWND hDlg, int id)
{
    // Room for 63 characters and the closing zero, ample for the short captions compared here; a
    // longer text would be cut.
    wchar_t sz[64] = {};
    ::GetDlgItemTextW(hDlg, id, sz, 64);
    return sz;
}

// Lists the kinds in slot order with doubles kept, unlike CheckedKinds. A view that has no table
// entry shows as 0 and does not shift the others.
std::vector<UINT> Kinds(CIoViewManager& m)
{
    std::vector<UINT> out;
    for (int i = 0; i < m.GetIoViewCount(); ++i) {
        const T_IoViewObject* e = CIoViewManager::FindIoViewObjectByIoView(m.GetIoView(i));
        out.push_back(e ? e->m_uID : 0);
    }
    return out;
}

// ---- the controls -----------------------------------------------------------------------------------

TEST_F(LayoutDlgTest, OpensWithTheTwelveKindsInTableOrderAndTheGroupChoices)
{
    CPlexarView* pane = NewPane();
    pane->GetIoViewManager().ClearGroupId();  // a pane linked to no group
    TestLayoutDlg* dlg = Open(pane);
    HWND h = dlg->m_hWnd;

    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"版面布局调整"));
    ASSERT_TRUE(dlg->List().GetExtendedStyle() & LVS_EX_CHECKBOXES);
    // Table order, not the order of the offered identifiers; the price panel is not offered.
    const std::vector<UINT> expected = {33358, 33351, 33352, 33353, 33357, 33368,
                                        33367, 33370, 33373, 33375, 33362, 33427};
    // The table has 13 entries and 33354 is not offered, which leaves 12.
    ASSERT_EQ(dlg->List().GetItemCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(UINT(dlg->List().GetItemData(i)), expected[size_t(i)]) << i;
        EXPECT_EQ(dlg->List().GetItemText(i, 0), EntryById(expected[size_t(i)])->m_StrName) << i;
    }
    EXPECT_TRUE(dlg->CheckedKinds().empty());

    // "" and 1..32 with their numbers as data; the blank (no group) is selected.
    ASSERT_EQ(dlg->Combo().GetCount(), 33);
    // Marks the numbers met, because the test does not prescribe the order of the items. With 33
    // items, data limited to 0..32 and all 33 marks set, no number can be missing or doubled.
    std::vector<bool> seen(33, false);
    for (int i = 0; i < 33; ++i) {
        int data = int(dlg->Combo().GetItemData(i));
        ASSERT_GE(data, 0);
        ASSERT_LE(data, 32);
        CString s;
        dlg->Combo().GetLBText(i, s);
        EXPECT_EQ(s, data ? CString(std::to_wstring(data).c_str()) : CString());
        seen[size_t(data)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 33);
    // The selected item is found by its data, as its position in the box says nothing about the
    // group.
    EXPECT_EQ(dlg->Combo().GetItemData(dlg->Combo().GetCurSel()), DWORD_PTR(0));

    // The tab-label button follows the pane (no labels); the tab-page controls stay hidden.
    EXPECT_EQ(Text(h, CAdjustViewLayoutDlg::IDC_BTN_TAB_LABELS), CString(L"显示标签"));
    for (int id : {1007, 1031, 1265})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, id))) << id;
    for (int id : {1003, 1012, 1014, 1132, 1159, 1029, 1129, 1160})
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, id))) << id;
}

// ---- checking and unchecking ------------------------------------------------------------------------

// How the user may check an item: a plain check, the box of the selected and focused item,
// the space bar on the focused item.
enum class CheckWay { Plain, SelectedItem, SpaceBar };

// Runs the same test once for each way of checking, since the list may report them through
// different state changes.
class OneKLineTest : public LayoutDlgTest, public ::testing::WithParamInterface<CheckWay> {};

TEST_P(OneKLineTest, CheckingKLineLeavesExactlyOneKLineView)
{
    CPlexarView* pane = NewPane();
    AddView(pane, 33358);
    AddView(pane, 33351);
    TestLayoutDlg* dlg = Open(pane);
    // The marks show what the pane already holds as soon as the dialog is attached.
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33358, 33351}));

    const int item = dlg->Item(33352);
    ASSERT_GE(item, 0);
    switch (GetParam()) {
    case CheckWay::Plain:
        dlg->List().SetCheck(item, TRUE);
        break;
    case CheckWay::SelectedItem:
        dlg->List().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_EQ(pane->GetIoViewManager().GetIoViewCount(), 2);  // selecting changes nothing
        dlg->List().SetCheck(item, TRUE);
        break;
    case CheckWay::SpaceBar:
        // The space bar acts on the focused item of the focused window, so both are set and the
        // queue is emptied before the key is sent.
        dlg->List().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        dlg->List().SetFocus();
        pt::Pump();
        pt::KeyPress(VK_SPACE);
        pt::Pump();
        break;
    }
    pt::Pump();

    CIoViewManager& m = pane->GetIoViewManager();
    // Checking a kind replaces the pane's views and does not add to them: the two views from the
    // start are gone.
    ASSERT_EQ(m.GetIoViewCount(), 1);
    EXPECT_TRUE(m.GetIoView(0)->IsKindOf(RUNTIME_CLASS(CIoViewKLine)));
    // Exactly one request. A check handled twice could still end with one view, but would be
    // recorded here as two.
    EXPECT_EQ(dlg->created, (std::vector<int>{33352}));
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33352}));
    EXPECT_TRUE(dlg->IsReady());
}

INSTANTIATE_TEST_SUITE_P(Ways, OneKLineTest,
                         ::testing::Values(CheckWay::Plain, CheckWay::SelectedItem, CheckWay::SpaceBar));

TEST_F(LayoutDlgTest, CheckingTheKindThePaneAlreadyShowsStillReplacesItsViews)
{
    CPlexarView* pane = NewPane();
    // The view the pane had carries a mark a new view has not.
    AddView(pane, 33352)->m_StrTabTradName = L"旧视图";
    AddView(pane, 33352);
    TestLayoutDlg* dlg = Open(pane);
    // The user unchecks nothing: a second K-line pair collapses to one new view.
    dlg->List().SetCheck(dlg->Item(33352), FALSE);
    // Unchecking the only checked kind removes both of its views at once.
    ASSERT_EQ(pane->GetIoViewManager().GetIoViewCount(), 0);
    dlg->List().SetCheck(dlg->Item(33352), TRUE);
    CIoViewManager& m = pane->GetIoViewManager();
    ASSERT_EQ(m.GetIoViewCount(), 1);
    // The mark set on the old view is missing, so this is a new object and not the old one kept.
    EXPECT_TRUE(m.GetIoView(0)->m_StrTabTradName.IsEmpty());
    EXPECT_EQ(Kinds(m), (std::vector<UINT>{33352}));
}

TEST_F(LayoutDlgTest, UncheckingTheOnlyCheckedItemEmptiesThePane)
{
    CPlexarView* pane = NewPane();
    AddView(pane, 33353);
    TestLayoutDlg* dlg = Open(pane);
    ASSERT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33353}));

    dlg->List().SetCheck(dlg->Item(33353), FALSE);
    pt::Pump();
    EXPECT_EQ(pane->GetIoViewManager().GetIoViewCount(), 0);
    // The pane itself stays; it merely has no view left.
    EXPECT_TRUE(pane->IsEmptyView());
    EXPECT_TRUE(dlg->CheckedKinds().empty());
    // Emptying the pane must not call for a replacement view.
    EXPECT_TRUE(dlg->created.empty());
}

TEST_F(LayoutDlgTest, UncheckingAKindBesideOthersAsksForItsSlotsOnlyFromTheLast)
{
    CPlexarView* pane = NewPane();
    // Raised before the views are added, because the test needs four of them side by side in one
    // pane.
    pane->GetIoViewManager().m_iMaxIoViewCount = 4;  // a pane that keeps four views
    AddView(pane, 33351);  // 0
    AddView(pane, 33358);  // 1
    AddView(pane, 33351);  // 2
    AddView(pane, 33357);  // 3
    TestLayoutDlg* dlg = Open(pane);

    dlg->List().SetCheck(dlg->Item(33351), FALSE);
    // The higher slot goes first, because removing slot 0 would move the view in slot 2 to slot 1
    // and the second request would hit the wrong view.
    EXPECT_EQ(dlg->deleteRequests, (std::vector<int>{2, 0}));
    // The manager cannot give up single slots yet: the views stay, and the list says so
    // instead of pretending they went.
    EXPECT_EQ(Kinds(pane->GetIoViewManager()), (std::vector<UINT>{33351, 33358, 33351, 33357}));
    // The mark of 33351 is back, since the list is refilled from what the pane really holds. Its
    // double view gives one mark.
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33358, 33351, 33357}));
    // The last tab is the current one afterwards.
    EXPECT_EQ(pane->GetIoViewManager().GetCurTab(), 3);
}

TEST_F(LayoutDlgTest, QuoteListIsCreatedWithColumnScheme8)
{
    CPlexarView* pane = NewPane();
    TestLayoutDlg* dlg = Open(pane);
    dlg->List().SetCheck(dlg->Item(33358), TRUE);
    CIoViewManager& m = pane->GetIoViewManager();
    ASSERT_EQ(m.GetIoViewCount(), 1);
    auto* report = DYNAMIC_DOWNCAST(CIoViewReport, m.GetIoView(0));
    ASSERT_NE(report, nullptr);
    // The test's factory creates the view without naming a scheme, so this checks the number found
    // once the dialog has finished.
    EXPECT_EQ(report->GetHeaderSchemeId(), 8);
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33358}));
}

TEST_F(LayoutDlgTest, KindTheFrameCannotCreateLeavesThePaneEmptyAndUnchecked)
{
    CPlexarView* pane = NewPane();
    AddView(pane, 33351);
    TestLayoutDlg* dlg = Open(pane);
    // Set after opening, so that the refusal meets only the check made on the next line.
    dlg->bRefuse = true;
    dlg->List().SetCheck(dlg->Item(33375), TRUE);
    EXPECT_EQ(dlg->created, (std::vector<int>{33375}));
    // The old 33351 view was removed for the new one and does not come back when the creation
    // fails.
    EXPECT_EQ(pane->GetIoViewManager().GetIoViewCount(), 0);
    // The marks follow the pane and not the click, so the box the user has just checked is cleared
    // again.
    EXPECT_TRUE(dlg->CheckedKinds().empty());
}

TEST_F(LayoutDlgTest, ChangesWhileRefillingAndSelectionsChangeNoView)
{
    CPlexarView* pane = NewPane();
    AddView(pane, 33351);
    TestLayoutDlg* dlg = Open(pane);
    // A selection is no check change.
    dlg->List().SetItemState(dlg->Item(33352), LVIS_SELECTED, LVIS_SELECTED);
    // Re-attaching sets and clears marks without acting on them.
    dlg->SetView(pane);
    // The second call attaches the pane that is already attached, and must be as harmless as the
    // first.
    dlg->SetView(pane);
    EXPECT_TRUE(dlg->created.empty());
    EXPECT_EQ(Kinds(pane->GetIoViewManager()), (std::vector<UINT>{33351}));
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33351}));
}

// ---- attaching --------------------------------------------------------------------------------------

TEST_F(LayoutDlgTest, ActivatingAnotherPaneMovesMarksGroupAndTabCaption)
{
    CPlexarView* first = NewPane();
    AddView(first, 33352);
    first->GetIoViewManager().ClearGroupId();  // linked to no group
    CPlexarView* second = NewPane();
    AddView(second, 33358);
    AddView(second, 33357);
    // Group, views and tab mode all differ from the first pane, so a control that was not
    // refreshed on the change would show.
    second->GetIoViewManager().SetGroupId(17);
    second->GetIoViewManager().m_eViewTab = CAdjustViewLayoutDlg::kTabLabelsBottom;

    TestLayoutDlg* dlg = Open(first);
    HWND h = dlg->m_hWnd;
    ASSERT_EQ(CAdjustViewLayoutDlg::GetOpen(), nullptr);  // opened directly, not through Open()
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33352}));

    dlg->SetView(second);
    EXPECT_EQ(dlg->GetView(), second);
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33358, 33357}));
    EXPECT_EQ(dlg->Combo().GetItemData(dlg->Combo().GetCurSel()), DWORD_PTR(17));
    // The caption names what a press would do: this pane shows its labels, so the button offers to
    // hide them.
    EXPECT_EQ(Text(h, CAdjustViewLayoutDlg::IDC_BTN_TAB_LABELS), CString(L"隐藏标签"));

    // Going back checks that marks, group and caption are cleared again and not merely added to.
    dlg->SetView(first);
    EXPECT_EQ(dlg->CheckedKinds(), (std::vector<UINT>{33352}));
    EXPECT_EQ(dlg->Combo().GetItemData(dlg->Combo().GetCurSel()), DWORD_PTR(0));
    EXPECT_EQ(Text(h, CAdjustViewLayoutDlg::IDC_BTN_TAB_LABELS), CString(L"显示标签"));
    // Nothing was changed in either pane.
    EXPECT_EQ(Kinds(second->GetIoViewManager()), (std::vector<UINT>{33358, 33357}));
    // This dialog is unknown to GetOpen, so TearDown cannot detach it; the test does so itself.
    dlg->SetView(nullptr);
}

TEST_F(LayoutDlgTest, OneOpenDialogFollowsPaneActivationAndClosesWhenAnyPaneGoes)
{
    CPlexarView* first = NewPane();
    AddView(first, 33352);
    CPlexarView* second = NewPane();
    AddView(second, 33351);

    CAdjustViewLayoutDlg* dlg = CAdjustViewLayoutDlg::Open(first, main);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(CAdjustViewLayoutDlg::GetOpen(), dlg);
    EXPECT_EQ(dlg->GetView(), first);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetParent(), main);
    // A second command 32779 opens no second window.
    EXPECT_EQ(CAdjustViewLayoutDlg::Open(second, main), dlg);
    // A second Open returns the existing dialog and leaves it on the first pane. Moving it to
    // another pane is the work of OnPaneActivated.
    EXPECT_EQ(dlg->GetView(), first);

    CAdjustViewLayoutDlg::OnPaneActivated(second);
    EXPECT_EQ(dlg->GetView(), second);

    // A third pane is destroyed: the dialog, attached to the second, closes all the same.
    CPlexarView* third = NewPane();
    // Taken before the call, because the dialog object must not be used once its window has
    // closed.
    HWND h = dlg->m_hWnd;
    // Calls the notification directly and does not destroy the pane, so the closing can come from
    // nothing else.
    CAdjustViewLayoutDlg::OnPaneDestroyed(third);
    EXPECT_EQ(CAdjustViewLayoutDlg::GetOpen(), nullptr);
    EXPECT_FALSE(::IsWindow(h));

    // The next command opens a new dialog.
    CAdjustViewLayoutDlg* again = CAdjustViewLayoutDlg::Open(second, main);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CAdjustViewLayoutDlg::GetOpen(), again);
    // With a dialog already open no pane is needed, and the one open is returned.
    EXPECT_EQ(CAdjustViewLayoutDlg::Open(nullptr, main), again);
    CAdjustViewLayoutDlg::OnPaneActivated(nullptr);  // no pane: stays attached
    EXPECT_EQ(again->GetView(), second);
}

TEST_F(LayoutDlgTest, CloseOkAndCancelDestroyAndDeleteTheDialog)
{
    // Closing by the system message, by OK and by Cancel must end alike: window gone and object
    // deleted.
    const std::pair<UINT, WPARAM> ways[] = {{WM_CLOSE, 0}, {WM_COMMAND, IDOK}, {WM_COMMAND, IDCANCEL}};
    for (const auto& way : ways) {
        CPlexarView* pane = NewPane();
        TestLayoutDlg* dlg = Open(pane);
        bool deleted = false;
        dlg->pDeleted = &deleted;
        HWND h = dlg->m_hWnd;
        ::SendMessageW(h, way.first, way.second, 0);
        // The checks come after the queue is emptied, so a deletion that is put off until then
        // counts as well.
        pt::Pump();
        EXPECT_FALSE(::IsWindow(h)) << way.first << " " << way.second;
        EXPECT_TRUE(deleted) << way.first << " " << way.second;
    }
    EXPECT_EQ(CAdjustViewLayoutDlg::GetOpen(), nullptr);
}

// ---- buttons ----------------------------------------------------------------------------------------

TEST_F(LayoutDlgTest, SplitButtonsSplitTheAttachedPaneInTheirDirection)
{
    // The plain cast holds because NewPane was given exactly this class to create.
    auto* pane = static_cast<SplitRecordingView*>(NewPane(RUNTIME_CLASS(SplitRecordingView)));
    TestLayoutDlg* dlg = Open(pane);
    // Button identifier and the split kind it must ask for, for example 1012 gives 3. The buttons
    // are pressed in this order, so the recorded splits can be compared by index.
    const std::pair<int, int> cases[] = {{1012, 3}, {1014, 4}, {1132, 1}, {1159, 2}};
    for (const auto& c : cases)
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(c.first, BN_CLICKED), LPARAM(::GetDlgItem(dlg->m_hWnd, c.first)));
    // Stops the test on a wrong number, because the loop below reads four entries.
    ASSERT_EQ(pane->splits.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pane->splits[i].first, cases[i].second) << cases[i].first;
        EXPECT_DOUBLE_EQ(pane->splits[i].second, 0.5);
    }
}

TEST_F(LayoutDlgTest, DeleteButtonPostsTheFrameCommand)
{
    TestLayoutDlg* dlg = Open(NewPane());
    // Commands that arrived while the window was being set up would otherwise be counted.
    main->commands.clear();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1029, BN_CLICKED), LPARAM(::GetDlgItem(dlg->m_hWnd, 1029)));
    // Sending would have recorded the command before SendMessage returned. The main window sees it
    // only after the queue is pumped.
    EXPECT_TRUE(main->commands.empty());  // posted, not sent
    pt::Pump();
    EXPECT_EQ(main->commands, (std::vector<UINT>{34013}));
}

TEST_F(LayoutDlgTest, TabLabelButtonTogglesModeCaptionAndRelaysTheManager)
{
    CPlexarView* pane = NewPane();
    CIoViewManager& m = pane->GetIoViewManager();
    TestLayoutDlg* dlg = Open(pane);
    HWND h = dlg->m_hWnd;
    // Sends what a click on the button sends, and returns when the dialog has handled it.
    auto press = [&] {
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1129, BN_CLICKED), LPARAM(::GetDlgItem(h, 1129)));
    };
    press();
    // The button switches between two modes: from 0 to 4 and, on the next press, back to 0. The
    // caption changes along with it.
    EXPECT_EQ(m.m_eViewTab, 4);
    EXPECT_EQ(Text(h, 1129), CString(L"隐藏标签"));
    press();
    EXPECT_EQ(m.m_eViewTab, 0);
    EXPECT_EQ(Text(h, 1129), CString(L"显示标签"));
    // Another mode (tabs on the left) is left as it is.
    m.m_eViewTab = 1;
    press();
    // A press in mode 1 changes neither mode nor caption, yet the resize message checked below is
    // still posted.
    EXPECT_EQ(m.m_eViewTab, 1);
    EXPECT_EQ(Text(h, 1129), CString(L"显示标签"));

    // Each press posts the manager WM_SIZE with its client size.
    MSG msg{};
    CRect rc;
    m.GetClientRect(&rc);
    press();
    // Read straight from the queue without pumping, since pumping would deliver the message and
    // leave nothing to look at. The filter takes WM_SIZE for the manager's window alone.
    ASSERT_TRUE(::PeekMessageW(&msg, m.m_hWnd, WM_SIZE, WM_SIZE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(SIZE_RESTORED));
    // Width is in the low word and height in the high word, as WM_SIZE carries them.
    EXPECT_EQ(msg.lParam, LPARAM(MAKELPARAM(rc.Width(), rc.Height())));
}

TEST_F(LayoutDlgTest, GroupChoiceSetsTheManagersGroup)
{
    CPlexarView* pane = NewPane();
    pane->GetIoViewManager().SetGroupId(5);
    TestLayoutDlg* dlg = Open(pane);
    CComboBox& combo = dlg->Combo();
    EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), DWORD_PTR(5));
    // The highest group, no group and one in between. Starting from 5, each choice is a real
    // change.
    for (int group : {32, 0, 9}) {
        int item = -1;
        // Looks the item up by its data, because its position need not equal the group number.
        for (int i = 0; i < combo.GetCount(); ++i)
            if (int(combo.GetItemData(i)) == group)
                item = i;
        ASSERT_GE(item, 0);
        combo.SetCurSel(item);
        // Selecting by code sends no notification, so the test sends the one a user's choice would
        // cause.
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1160, CBN_SELCHANGE), LPARAM(combo.m_hWnd));
        EXPECT_EQ(pane->GetIoViewManager().GetGroupId(), group);
    }
}

// ---- what the user sees ----------------------------------------------------------------------------

TEST_F(LayoutDlgTest, RenderedInBothSkins)
{
    // The skin is a setting of the whole program, so the old one is kept here and restored at the
    // end.
    const int old = CSkinManager::GetSkinType();
    CPlexarView* pane = NewPane();
    AddView(pane, 33352);
    pane->GetIoViewManager().SetGroupId(3);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // A new dialog for each skin, opened after the switch, so that it is built in the skin it
        // is pictured in.
        TestLayoutDlg* dlg = Open(pane);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->m_hWnd, skin ? "layoutdlg_white.png" : "layoutdlg_black.png"));
        // Detached before the next round, so the two dialogs are not attached to the pane
        // together.
        dlg->SetView(nullptr);
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}

} // namespace
