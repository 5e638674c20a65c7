// The user-block manager in the program's frame: the add panel while the default user block
// is empty, the embedded list once it holds merchandise and back again; its layout element
// (the default element, "Lock" written as read, unknown column schemes refused); skin notices
// handed to both children; the frame's quote-list commands reaching the embedded list; the
// add panel's header and buttons; pictures of both states in both skins.
#include "ioview/panels/IoViewUserBlockManager.h"

#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "app/session_support.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pt = platform::test;

namespace {

// The CW2A buffer lives only to the end of the full expression, so the text is copied into a
// std::string before returning.
std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// The manager with the skin notices it hands on recorded, and the add panel's dialog stood in for.
class CProbeManager : public CIoViewUserBlockManager {
public:
    // One entry per call, in call order and with repeats kept, so a test can compare the exact
    // sequence; the skin test clears it before each case.
    std::vector<std::pair<CIoViewBase*, int>> passed;

protected:
    void NotifyChildSkin(CIoViewBase* pChild, E_SkinFaceUpdate eUpdate) override
    {
        // Recorded first and then passed to the base class, because the colour checks in the skin
        // test need the real hand-over to happen as well.
        passed.emplace_back(pChild, int(eUpdate));
        CIoViewUserBlockManager::NotifyChildSkin(pChild, eUpdate);
    }
};

// The add panel with its contents and import dialogs stood in for: the blocks they were opened for.
class CProbeAddPanel : public CIoViewAddUserBlock {
public:
    // A list's size tells how often its dialog was asked for, and each element tells for which
    // block.
    std::vector<CString> dialogs, imports;

protected:
    // The base class is not called here or in the import override, so a click comes straight back
    // with only the block name noted.
    void RunAddMerchDialog(const CString& StrBlockName) override { dialogs.push_back(StrBlockName); }
    void RunImportDialog(const CString& StrBlockName) override { imports.push_back(StrBlockName); }
};

// Counts the user-block notices.
struct BlockNotices : CObserverUserBlock {
    // Kinds are kept in order of arrival. The test does nothing beyond constructing the object
    // before it expects notices here.
    std::vector<int> kinds;
    void OnUserBlockUpdate(int iKind) override { kinds.push_back(iKind); }
};

// Each test gets a fresh fixture with its own session, frame and page. The raw pointers are filled
// in by SetUp and AddView, and nothing here deletes them directly; the block manager is a shared
// instance, which is why the default block is emptied at both ends.
struct ManagerTest : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    // Set anew by every AddView call, so child pointers fetched from an earlier view must be
    // fetched again afterwards.
    CProbeManager* view = nullptr;
    CString own = CUserBlockManager::GetDefaultUserOptionsBlockName();

    void SetUp() override
    {
        // The home folder is redirected before the session opens, so paths asked for from then on
        // lie under the test folder; the resource root is passed back unchanged.
        home = apptest::MakeTestHome("ubmanager");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        // A failure here ends SetUp and skips the test body, but GoogleTest still runs TearDown,
        // which therefore has to cope with a frame that was never created.
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"ubmuser", center, frame, hFrame, page, host));
        Empty();
    }
    void TearDown() override
    {
        // Undone in reverse: the block's members go while the session that supplied them still
        // stands, then the window, then the session, and the folder last.
        Empty();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    void Empty()
    {
        // The members are gathered into an array first and removed in one call; a block that is
        // already empty gets no delete call.
        CArray<CMerch*, CMerch*> a;
        CUserBlockManager::Instance()->GetMerchsInBlock(own, a);
        if (!a.IsEmpty())
            CUserBlockManager::Instance()->DelMerchFromUserBlock(a, own);
    }
    // Replaces whatever the page holds with one new manager view, so no state carries over from an
    // earlier view. The function returns void because ASSERT_TRUE needs that.
    void AddView()
    {
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        view = new CProbeManager;
        // The centre is set before AddIoView so that it is already in place when the view manager
        // takes the view.
        view->SetCenterManager(center);
        ASSERT_TRUE(manager.AddIoView(view));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        // Handles the messages queued by adding and showing the view before a test looks at any
        // window.
        pt::Pump();
    }
    // Takes the i-th merchandise of market 1, or null when the market is missing or i is past its
    // end. The index must not be negative; callers use 0 to 4.
    CMerch* Stock(int i)
    {
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        return pMarket && i < pMarket->m_MerchsPtr.GetSize() ? pMarket->m_MerchsPtr[i] : nullptr;
    }
    // IsWindowVisible is true only when every parent window is visible too, so this and PanelShown
    // depend on the frame and page being shown. A missing child counts as not shown.
    bool ListShown() { return view->GetReportView() && view->GetReportView()->IsWindowVisible(); }
    bool PanelShown() { return view->GetAddUserBlockView() && view->GetAddUserBlockView()->IsWindowVisible(); }
    // Wraps the given attributes in an element of the manager's own type and returns what FromXml
    // says. The parsed document dies on return, so the view can rely only on what it has taken
    // during the call.
    bool Read(const std::string& attrs)
    {
        TiXmlDocument doc;
        doc.Parse(("<IoView IoViewType=\"IoViewUserBlockManager\" " + attrs + "/>").c_str(), nullptr, TIXML_ENCODING_UTF8);
        return view->FromXml(doc.RootElement());
    }
};

} // namespace

// Drives one view through a growing and shrinking block and checks after each change which child
// is visible and active.
TEST_F(ManagerTest, TheDefaultBlockDecidesBetweenTheListAndTheAddPanel)
{
    AddView();
    ASSERT_NE(view->GetReportView(), nullptr);
    EXPECT_EQ(view->GetReportView()->GetDlgCtrlID(), 771);
    EXPECT_EQ(view->GetAddUserBlockView()->GetDlgCtrlID(), 772);
    CUserBlockManager* blocks = CUserBlockManager::Instance();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool list;
    };
    CMerch* a = Stock(0);
    CMerch* b = Stock(1);
    // The steps build on one another, so their order matters: the block holds 0, 1, 2, 1 and 0
    // members, giving panel, list, list, list and panel. The fourth step shows that the list stays
    // while one member is left.
    const Step steps[] = {
        {"empty default block", [] {}, false},
        {"first member", [&] { blocks->AddMerchToUserBlock(a, own); }, true},
        {"second member", [&] { blocks->AddMerchToUserBlock(b, own); }, true},
        {"one removed", [&] { blocks->DelMerchFromUserBlock(a, own); }, true},
        {"the last removed", [&] { blocks->DelMerchFromUserBlock(b, own); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // Lets work posted by the change run before visibility is read.
        pt::Pump();
        EXPECT_EQ(ListShown(), s.list);
        EXPECT_EQ(PanelShown(), !s.list);
        // The casts give both branches one common type; the two child classes are different
        // pointer types that the conditional operator could not join.
        EXPECT_EQ(view->GetActiveChild(), s.list ? static_cast<CIoViewBase*>(view->GetReportView())
                                                 : static_cast<CIoViewBase*>(view->GetAddUserBlockView()));
    }
    // Both children cover the manager.
    CRect rcView, rcList, rcPanel;
    // Only sizes are compared, since GetClientRect gives client coordinates and GetWindowRect
    // screen coordinates. The list is hidden after the last step, so this also requires the hidden
    // child to keep its full size.
    view->GetClientRect(&rcView);
    view->GetReportView()->GetWindowRect(&rcList);
    view->GetAddUserBlockView()->GetWindowRect(&rcPanel);
    EXPECT_EQ(rcList.Size(), rcView.Size());
    EXPECT_EQ(rcPanel.Size(), rcView.Size());
    // The embedded list is in its user-block mode, with its own buttons.
    EXPECT_EQ(view->GetReportView()->GetUserBlockButtons().size(), 3u);
    EXPECT_TRUE(view->GetReportView()->m_bShowUserBlock);
}

TEST_F(ManagerTest, LayoutElement)
{
    AddView();
    TiXmlDocument def;
    def.Parse(U8(view->GetDefaultXML()).c_str());
    ASSERT_NE(def.RootElement(), nullptr);
    // Compared as exact text, so attribute order, spacing, line ends and the spelling MakretId are
    // all fixed by this check.
    EXPECT_EQ(U8(view->GetDefaultXML()),
              "<IoView IoViewType=\"IoViewUserBlockManager\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n");

    struct Case {
        const char* attrs;
        int tabClassId;      // kept and written
        int schemeId;        // the embedded list's column scheme
        int lock;            // written back
        bool dbClick;
    };
    // The scheme of a view that has read no element; rows with an absent or refused tabClassId
    // must still have it afterwards.
    const int kSchemeBefore = view->GetReportView()->GetHeaderSchemeId();
    // With tabClassId 3 and Lock 1, both the kept id and the list's scheme become 3. With 99 the
    // id falls back to -1 and the scheme stays, yet Lock 2 is still taken: one refused attribute
    // does not spoil the others. An empty Lock reads as 0, and a tabClassId that is no number ends
    // as -1.
    const Case cases[] = {
        {"", -1, kSchemeBefore, 0, false},
        {"tabClassId=\"3\" Lock=\"1\" DBClickNewChart=\"1\"", 3, 3, 1, true},
        {"tabClassId=\"99\" Lock=\"2\"", -1, kSchemeBefore, 2, false},   // no such scheme: refused
        {"tabClassId=\"-4\" Lock=\"\"", -1, kSchemeBefore, 0, false},
        {"tabClassId=\"x\" Lock=\"0\"", -1, kSchemeBefore, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        // A new view for each row, so an accepted scheme or lock cannot leak into the next one.
        AddView();
        ASSERT_TRUE(Read(c.attrs));
        EXPECT_EQ(view->GetTabClassId(), c.tabClassId);
        EXPECT_EQ(view->GetReportView()->GetHeaderSchemeId(), c.schemeId);
        EXPECT_EQ(view->GetReportView()->m_iLock, c.lock);
        EXPECT_EQ(view->IsDBClickNewChart(), c.dbClick);
        TiXmlDocument doc;
        doc.Parse(U8(view->ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_NE(doc.RootElement(), nullptr) << U8(view->ToXml());
        // Starts at a value no row expects, so it cannot pass for a written one.
        int written = -99;
        ASSERT_EQ(doc.RootElement()->QueryIntAttribute("Lock", &written), TIXML_SUCCESS);
        EXPECT_EQ(written, c.lock);
        ASSERT_EQ(doc.RootElement()->QueryIntAttribute("tabClassId", &written), TIXML_SUCCESS);
        EXPECT_EQ(written, c.tabClassId);
        // What it wrote reads back the same.
        AddView();
        // The document was parsed from the written text and owns its data, so it outlives the view
        // that AddView has just replaced.
        ASSERT_TRUE(view->FromXml(doc.RootElement()));
        EXPECT_EQ(view->GetReportView()->m_iLock, c.lock);
        EXPECT_EQ(view->GetTabClassId(), c.tabClassId);
    }
    // The merchandise of the element, and elements of other kinds.
    CMerch* m = Stock(2);
    // The market is 1 because Stock draws from that market; the element must carry code and market
    // together.
    ASSERT_TRUE(Read("MerchCode=\"" + U8(m->GetCode()) + "\" MakretId=\"1\""));
    TiXmlDocument doc;
    doc.Parse(U8(view->ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_EQ(doc.RootElement()->Attribute("MerchCode"), U8(m->GetCode()));
    // Compared as C strings, because EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(doc.RootElement()->Attribute("MakretId"), "1");
    TiXmlDocument other;
    other.Parse("<IoView IoViewType=\"IoViewReport\" Lock=\"5\"/>");
    EXPECT_FALSE(view->FromXml(other.RootElement()));
    other.Parse("<IoView Lock=\"5\"/>");
    EXPECT_FALSE(view->FromXml(other.RootElement()));
    // No earlier element uses 5, so finding it would mean that a refused element had been partly
    // applied.
    EXPECT_NE(view->GetReportView()->m_iLock, 5);
}

TEST_F(ManagerTest, SkinNoticesReachBothChildren)
{
    AddView();
    CIoViewBase* list = view->GetReportView();
    CIoViewBase* panel = view->GetAddUserBlockView();
    struct Case {
        E_SkinFaceUpdate kind;
        std::vector<std::pair<CIoViewBase*, int>> passed;
    };
    // The pairs are compared in order. ESFUSkin must arrive as two rounds, kind 0 to the list and
    // the panel and then kind 1 to both, which makes four entries.
    const Case cases[] = {
        {ESFUFont, {{list, 0}, {panel, 0}}},
        {ESFUColor, {{list, 1}, {panel, 1}}},
        {ESFUSkin, {{list, 0}, {panel, 0}, {list, 1}, {panel, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        view->passed.clear();
        // Parent and children start with different colours, so they can only agree later if
        // something copied them. The check uses the manager's value after the notice instead of
        // this literal, so it also holds if the notice changes the manager's own colour.
        view->m_aIoViewColor[ESCText] = RGB(1, 2, 3);
        list->m_aIoViewColor[ESCText] = panel->m_aIoViewColor[ESCText] = RGB(9, 9, 9);
        view->SkinNotifyUpdate(c.kind);
        EXPECT_EQ(view->passed, c.passed);
        if (c.kind != ESFUFont) {  // the faces copied again after colours
            EXPECT_EQ(list->m_aIoViewColor[ESCText], view->m_aIoViewColor[ESCText]);
            EXPECT_EQ(panel->m_aIoViewColor[ESCText], view->m_aIoViewColor[ESCText]);
        }
    }
}

TEST_F(ManagerTest, TheFramesQuoteListCommandsReachTheEmbeddedList)
{
    AddView();
    // One member makes the embedded list the active child, which is the state the command is
    // tested in.
    CUserBlockManager::Instance()->AddMerchToUserBlock(Stock(0), own);
    pt::Pump();
    // The frame sees the manager as its active view, not the list inside it, so the command has to
    // be handed on to the list.
    ASSERT_EQ(frame->GetActiveIoView(), view);
    MSG m;
    // Clears WM_COMMAND messages left in this thread's queue so that the count below covers only
    // what the command causes.
    while (::PeekMessageW(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    ::SendMessageW(hFrame, WM_COMMAND, MAKEWPARAM(11050, 0), 0);
    std::vector<HWND> targets;
    // SendMessage returns after the frame has handled the command, so anything it posted is
    // already queued. The messages are taken out and never dispatched, so only their target
    // windows are noted.
    while (::PeekMessageW(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (LOWORD(m.wParam) == 11050)
            targets.push_back(m.hwnd);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], view->GetReportView()->GetSafeHwnd());
}

TEST_F(ManagerTest, TheAddPanelShowsTheWatchListHeaderAndItsButtons)
{
    AddView();
    CIoViewAddUserBlock* panel = view->GetAddUserBlockView();
    ASSERT_TRUE(PanelShown());
    const T_Block* block = CUserBlockManager::Instance()->GetBlock(own);
    ASSERT_NE(block, nullptr);
    // The panel takes its header type from the default block, though that block has no members
    // yet.
    EXPECT_EQ(panel->GetHeadType(), block->m_iHeadType);
    ASSERT_GT(panel->GetHeadInfos().GetSize(), 3);
    CGridCtrlSys* grid = panel->GetGrid();
    ASSERT_NE(grid, nullptr);
    // The grid holds just its header row, with one column for each header entry.
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetColumnCount(), int(panel->GetHeadInfos().GetSize()));
    EXPECT_EQ(grid->GetColumnWidth(0), 54);
    EXPECT_EQ(grid->GetRowHeight(0), 30);
    CTabNcButton* add = panel->GetButton(CIoViewAddUserBlock::kIdAdd);
    CTabNcButton* import = panel->GetButton(CIoViewAddUserBlock::kIdImport);
    ASSERT_TRUE(add && import);
    EXPECT_EQ(add->GetCaption(1), L"添加自选股");
    EXPECT_EQ(import->GetCaption(1), L"导入自选股");
    EXPECT_TRUE(add->IsEnable());
    EXPECT_TRUE(import->IsEnable());
    // The two buttons sit either side of the middle, on one line.
    CRect rc;
    panel->GetClientRect(&rc);
    // Both comparisons are strict: the add button ends before the middle and the import button
    // starts after it, whatever the panel's width.
    EXPECT_LT(add->GetRect().right, rc.Width() / 2);
    EXPECT_GT(import->GetRect().left, rc.Width() / 2);
    EXPECT_EQ(add->GetRect().top, import->GetRect().top);
    // A point inside a button gives that button's id, and a point near the lower left corner,
    // outside both, gives -1.
    EXPECT_EQ(panel->HitTestButton(add->GetRect().CenterPoint()), int(CIoViewAddUserBlock::kIdAdd));
    EXPECT_EQ(panel->HitTestButton(CPoint(1, rc.bottom - 20)), -1);
}

TEST_F(ManagerTest, PicturesOfBothStatesInBothSkins)
{
    // The skin is shared by the whole program, so it is remembered here and put back after the
    // loops.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        // Changed before AddView, so each view is built under the skin it is pictured in. Skin 0
        // is saved as black and 1 as white, for example user_block_manager_list_white.png.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (bool withMembers : {false, true}) {
            Empty();
            AddView();
            // Members are added after the view exists, so the list appears through the same switch
            // as in live use.
            if (withMembers)
                for (int i = 0; i < 5; ++i)
                    CUserBlockManager::Instance()->AddMerchToUserBlock(Stock(i), own);
            // The list's prices come in answer to its delayed request.
            for (int i = 0; i < 20; ++i) {
                // Twenty rounds move the test clock on by 20 x 100 = 2000, while the real sleeps
                // add up to at least 200 ms for work done outside this thread.
                pt::AdvanceClock(100);
                pt::MakeTimersDue();
                pt::Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Confirms the state first, so a picture is never saved under the other state's name.
            ASSERT_EQ(ListShown(), withMembers);
            const std::string name = std::string("user_block_manager_") + (withMembers ? "list" : "add_panel") +
                                     (skin ? "_white.png" : "_black.png");
            EXPECT_TRUE(pt::RenderToPng(view->GetSafeHwnd(), pt::OutputPath(name)));
            if (withMembers)
                EXPECT_TRUE(picture::GridTextsDrawn(*view->GetReportView()->GetGrid())) << "the block's rows";
            else
                EXPECT_TRUE(picture::DrawnAcross(view->GetAddUserBlockView()->GetSafeHwnd())) << "the add panel";
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(ManagerTest, TheAddButtonOpensTheWatchListDialogAndTellsTheBlocksObservers)
{
    CIoViewManager& manager = host->GetIoViewManager();
    manager.DeleteAllIoViews();
    // Here the panel is put on the page by itself, without the manager around it, so that its
    // dialogs can be replaced.
    auto* panel = new CProbeAddPanel;
    panel->SetCenterManager(center);
    ASSERT_TRUE(manager.AddIoView(panel));
    manager.SetCurTab(0);
    manager.ShowCurTabIoView();
    pt::Pump();
    // Created only after the panel is up, so notices from the setup are not counted.
    BlockNotices notices;
    CTabNcButton* add = panel->GetButton(CIoViewAddUserBlock::kIdAdd);
    CTabNcButton* import = panel->GetButton(CIoViewAddUserBlock::kIdImport);
    ASSERT_TRUE(add && import);
    const CPoint ptAdd = add->GetRect().CenterPoint();
    pt::Click(panel->GetSafeHwnd(), ptAdd.x, ptAdd.y);
    pt::Pump();
    ASSERT_EQ(panel->dialogs.size(), 1u);
    EXPECT_EQ(panel->dialogs[0], CUserBlockManager::Instance()->GetUserOptionsBlockName());
    // The replaced dialog adds nothing, yet one notice is expected: the panel sends it after the
    // dialog whether or not the block changed.
    EXPECT_EQ(notices.kinds, std::vector<int>{CSubjectUserBlock::EUBUMerch});
    EXPECT_TRUE(panel->imports.empty());
    // The import button opens the import dialog for the same block, with the same notice.
    const CPoint ptImport = import->GetRect().CenterPoint();
    pt::Click(panel->GetSafeHwnd(), ptImport.x, ptImport.y);
    pt::Pump();
    // Still one entry from the first click, which shows that the import button does not open the
    // add dialog too.
    EXPECT_EQ(panel->dialogs.size(), 1u);
    ASSERT_EQ(panel->imports.size(), 1u);
    EXPECT_EQ(panel->imports[0], CUserBlockManager::Instance()->GetUserOptionsBlockName());
    EXPECT_EQ(notices.kinds, (std::vector<int>{CSubjectUserBlock::EUBUMerch, CSubjectUserBlock::EUBUMerch}));
    EXPECT_TRUE(panel->GetDefaultXML().IsEmpty());
}
