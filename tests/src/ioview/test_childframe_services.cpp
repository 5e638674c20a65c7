// What a page frame is for the views and the main frame: group ids and locks, the list of
// view managers, the views' menu filters, its window text, border and messages, the face
// kept with its layout, and the document template and MDI client around it.
#include "ioview/childframe_support.h"

#include "afxmenu.h"
#include "app/CfmManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MDIClientEx.h"
#include "stores/WrapView.h"
#include "ioview/plain_test_view.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace frametest;
namespace fs = std::filesystem;

using ServicesTest = FrameFixture;

TEST_F(ServicesTest, GroupIdsOutsideTheGroupsAreIgnored)
{
    CMPIChildFrame* frame = PageFromXml(OneViewPage(5));
    ASSERT_NE(frame, nullptr);
    struct Case {
        int id;
        int expected;
    } cases[] = {{33, 5}, {127, 5}, {257, 5}, {-1, 5}, {0, 0}, {32, 32}, {128, 128}, {256, 256}};
    for (const Case& c : cases) {
        frame->SetGroupId(5);
        frame->SetGroupId(c.id);
        EXPECT_EQ(frame->GetGroupId(), c.expected) << c.id;
        // The splitters' message does the same.
        frame->SetGroupId(5);
        EXPECT_EQ(frame->SendMessage(UM_ChildFrameSetGroupId, WPARAM(c.id)), 1);
        EXPECT_EQ(frame->GetGroupId(), c.expected) << c.id;
    }
    // The locked group is the frame's only while the lock is on.
    EXPECT_EQ(frame->GetLockedGroupId(), 256);
    CMPIChildFrame* unlocked = PageFromXml(OneViewPage(7, "lockGroupId=\"0\""));
    EXPECT_EQ(unlocked->GetGroupId(), 7);
    EXPECT_EQ(unlocked->GetLockedGroupId(), 0);
}

TEST_F(ServicesTest, GroupLockChangesOnlyOnTheUsersOwnPages)
{
    const fs::path home = apptest::MakeTestHome("frame-lock");
    CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
    const CString user = L"lockuser";
    auto write = [](const CString& folder, const char* name) {
        fs::create_directories(U8(folder));
        std::ofstream(fs::path(U8(folder)) / (std::string(name) + ".cfm"), std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?><XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\">"
            << OneViewPage() << "</XMLDATA>";
    };
    write(CPathFactory::GetPrivateWorkspacePath(user), "Mine");
    write(CPathFactory::GetPrivateWorkspacePath(user), "Shared");
    write(CPathFactory::GetPublicWorkspacePath(), "Shared");
    CCfmManager::Instance().SetUserFolder(user);

    struct Case {
        const wchar_t* page;
        bool changes;
    } cases[] = {{L"Mine", true}, {L"Shared", false}, {L"null", false}};
    for (const Case& c : cases) {
        CMPIChildFrame* frame = PageFromXml(OneViewPage(3));
        ASSERT_NE(frame, nullptr);
        frame->SetCfmName(c.page);
        CIoViewManager& manager = frame->GetFirstPlexarView()->GetIoViewManager();
        ASSERT_EQ(frame->GetIoViewManagers().size(), 1u);
        EXPECT_EQ(frame->UnlockGroup(), c.changes) << U8(c.page);
        EXPECT_EQ(frame->IsLockGroupId(), !c.changes);
        EXPECT_EQ(manager.IsLockGroupId(), !c.changes);
        EXPECT_EQ(frame->LockGroup(), c.changes);
        EXPECT_TRUE(frame->IsLockGroupId());
    }
    CCfmManager::Instance().SetUserFolder(L"");
    CPathFactory::SetRootsForTest(L"", L"");
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

TEST_F(ServicesTest, ViewManagersAreListedOnceInRegistrationOrder)
{
    CMPIChildFrame* frame = NewFrame();
    ASSERT_NE(frame, nullptr);
    CIoViewManager a, b;
    ASSERT_TRUE(a.Create(WS_CHILD, frame, 1));
    ASSERT_TRUE(b.Create(WS_CHILD, frame, 2));
    frame->AddIoViewManager(nullptr);
    frame->AddIoViewManager(&a);
    frame->AddIoViewManager(&b);
    frame->AddIoViewManager(&a);
    ASSERT_EQ(frame->GetIoViewManagers().size(), 2u);
    EXPECT_EQ(frame->GetIoViewManagers()[0], &b);
    EXPECT_EQ(frame->GetIoViewManagers()[1], &a);
    frame->RemoveIoViewManager(&b);
    frame->RemoveIoViewManager(nullptr);
    ASSERT_EQ(frame->GetIoViewManagers().size(), 1u);
    // A manager whose window went without leaving is dropped unread.
    a.DestroyWindow();
    EXPECT_TRUE(frame->GetIoViewManagers().empty());
}

// A view that counts the requests its timer repeats.
class CountingView : public CPlainTestView {
public:
    void OnVDataForceUpdate() override { ++m_iForced; }
    int m_iForced = 0;
};

// A page going active again has its shown view ask for its data once more from its timer;
// the hidden tab rests.
TEST_F(ServicesTest, ActivationAsksTheShownViewForItsDataAgain)
{
    CMPIChildFrame* frame = PageFromXml(OneViewPage());
    ASSERT_NE(frame, nullptr);
    std::vector<CPlexarView*> views = Views(frame);
    ASSERT_EQ(views.size(), 1u);
    CIoViewManager& manager = views[0]->GetIoViewManager();
    auto* shown = new CountingView;
    auto* hidden = new CountingView;
    ASSERT_TRUE(manager.AddIoView(shown));
    ASSERT_TRUE(manager.AddIoView(hidden));
    manager.SetCurTab(0);
    manager.ShowCurTabIoView();
    platform::test::AdvanceClock(110);
    platform::test::Pump();
    shown->m_iForced = 0;

    frame->OnMDIActivate(FALSE, nullptr, frame);
    frame->OnMDIActivate(TRUE, frame, nullptr);
    EXPECT_TRUE(shown->m_bShowFlag);
    EXPECT_TRUE(shown->GetHasIgnoreLastViewDataReqFlag());
    EXPECT_FALSE(hidden->m_bShowFlag);
    platform::test::AdvanceClock(110);
    platform::test::Pump();
    EXPECT_EQ(shown->m_iForced, 1);
    EXPECT_FALSE(shown->GetHasIgnoreLastViewDataReqFlag());
    EXPECT_EQ(hidden->m_iForced, 0);
    platform::test::AdvanceClock(110);
    platform::test::Pump();
    EXPECT_EQ(shown->m_iForced, 1);
}

TEST_F(ServicesTest, WrapViewIsMadeVisibleUnderTheGivenParent)
{
    CMPIChildFrame* frame = PageFromXml(OneViewPage());
    ASSERT_NE(frame, nullptr);
    CPlexarView* host = frame->GetFirstPlexarView();
    ASSERT_NE(host, nullptr);
    CWrapView* wrap = frame->CreateWrapView(host, 4321);
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->GetParent(), host);
    EXPECT_EQ(wrap->GetDlgCtrlID(), 4321);
    EXPECT_TRUE(wrap->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(frame->CreateWrapView(nullptr, 1), nullptr);
    CWnd unmade;
    EXPECT_EQ(frame->CreateWrapView(&unmade, 1), nullptr);
}

// A menu from a text: "-" separator, "#id" an item by command id, other texts items.
void FillMenu(CMenu& menu, const std::vector<std::wstring>& items)
{
    menu.CreatePopupMenu();
    UINT nextId = 100;
    for (const std::wstring& item : items) {
        if (item == L"-")
            menu.AppendMenu(MF_SEPARATOR);
        else if (item[0] == L'#')
            menu.AppendMenu(MF_STRING, UINT(std::wcstoul(item.c_str() + 1, nullptr, 10)), L"cmd");
        else
            menu.AppendMenu(MF_STRING, nextId++, item.c_str());
    }
}

std::vector<std::wstring> MenuItems(CMenu& menu)
{
    std::vector<std::wstring> items;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (menu.GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) {
            items.push_back(L"-");
            continue;
        }
        const UINT id = menu.GetMenuItemID(int(i));
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back(text == L"cmd" ? L"#" + std::to_wstring(id) : std::wstring(text.GetString()));
    }
    return items;
}

TEST_F(ServicesTest, MenuFiltersDropNamedItemsAndDoubledSeparators)
{
    CMPIChildFrame* frame = PageFromXml(OneViewPage());
    ASSERT_NE(frame, nullptr);
    struct Case {
        bool lockSplit;
        std::vector<std::wstring> menu;
        std::vector<CString> names;
        std::vector<std::wstring> left;
        int deleted;
    } cases[] = {
        // Leading separator goes; two in a row become one; a trailing one stays.
        {false, {L"-", L"甲", L"-", L"-", L"乙", L"-"}, {}, {L"甲", L"-", L"乙", L"-"}, 2},
        // Named items go; the separators left doubled go with them.
        {false, {L"甲", L"-", L"删除", L"-", L"乙"}, {L"删除"}, {L"甲", L"-", L"乙"}, 2},
        // Emptied down to separators: at most one stays.
        {false, {L"-", L"甲", L"-", L"-"}, {L"甲"}, {}, 4},
        {false, {L"乙", L"-", L"甲", L"-"}, {L"甲"}, {L"乙", L"-"}, 2},
        // Unlocked: split and insert stay unless named.
        {false, {L"分割窗口", L"插入内容", L"#34012"}, {}, {L"分割窗口", L"插入内容", L"#34012"}, 0},
        // Locked: split, insert, close and layout items go.
        {true, {L"分割窗口", L"-", L"插入内容", L"#34012", L"#34013", L"#32779", L"-", L"乙"}, {}, {L"乙"}, 7},
    };
    for (const Case& c : cases) {
        frame->SetLockedSplit(c.lockSplit);
        CMenu menu;
        FillMenu(menu, c.menu);
        EXPECT_EQ(frame->RemoveMenuItemsByName(&menu, c.names), c.deleted);
        EXPECT_EQ(MenuItems(menu), c.left);
        menu.DestroyMenu();
    }
    frame->SetLockedSplit(false);

    // Copy and paste items, by command, in a skinned menu too.
    CNewMenu skinned;
    skinned.CreatePopupMenu();
    skinned.AppendODMenu(L"复制(&C)", MF_OWNERDRAW, 63077);
    skinned.AppendODMenu(L"甲", MF_OWNERDRAW, 5);
    skinned.AppendODMenu(L"贴上(&P)", MF_OWNERDRAW, 63078);
    EXPECT_EQ(CMPIChildFrame::GetMenuItemText(&skinned, 1), CString(L"甲"));
    EXPECT_EQ(frame->RemoveCopyPasteMenuItems(&skinned), 2);
    EXPECT_EQ(skinned.GetMenuItemCount(), 1u);
    EXPECT_EQ(frame->RemoveMenuItemsByName(nullptr, {}), 0);
}

TEST_F(ServicesTest, WindowTextBorderAndMessages)
{
    CMPIChildFrame* frame = PageFromXml(OneViewPage());
    ASSERT_NE(frame, nullptr);
    frame->SetWindowText(L"页面");
    wchar_t buffer[8] = {L'x', L'x'};
    EXPECT_EQ(frame->SendMessage(WM_GETTEXT, 1, LPARAM(buffer)), 0);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(frame->SendMessage(WM_GETTEXT, 0, 0), 0);
    EXPECT_EQ(frame->SendMessage(WM_GETTEXT, 2, LPARAM(buffer)), 1);
    EXPECT_STREQ(buffer, L"页");
    EXPECT_EQ(frame->SendMessage(WM_GETTEXTLENGTH), 2);

    // No caption: the client area is the window less a 4-pixel border on every side.
    CRect rcWindow, rcClient;
    frame->GetWindowRect(&rcWindow);
    frame->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), rcWindow.Width() - 8);
    EXPECT_EQ(rcClient.Height(), rcWindow.Height() - 8);
    EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
    // A double click on the border changes nothing.
    frame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rcWindow.left + 1, rcWindow.top + 1));
    platform::test::Pump();
    EXPECT_FALSE(frame->IsZoomed());
    CRect rcAfter;
    frame->GetWindowRect(&rcAfter);
    EXPECT_EQ(rcAfter, rcWindow);

    // The outer ring is the skin's border colour.
    const COLORREF outer = CSkinManager::Ins()->GetOneColor(ESOCViewBorder);
    CRect rcInMain = rcWindow;
    ::MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<POINT*>(&rcInMain), 2);
    EXPECT_EQ(platform::test::RenderedPixel(frame->m_hWnd, 0, 0), outer);

    // The toggles and the splitters' questions.
    EXPECT_EQ(frame->SendMessage(UM_ChildFrameAlive), 1);
    EXPECT_EQ(frame->SendMessage(UM_ChildFrameIsLoading), 0);
    frame->SetLockedSplit(true);
    EXPECT_EQ(frame->SendMessage(UM_ChildFrameIsLockSplit), 1);
    frame->SendMessage(UM_ChildFrameToggleMax);
    platform::test::Pump();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(frame->IsMaxSizeState());
    frame->SendMessage(UM_ChildFrameToggleMax);
    platform::test::Pump();
    EXPECT_FALSE(frame->IsZoomed());
    // Restored after being maximised: the size it had while maximised.
    CRect rcClientArea;
    ::GetClientRect(main->m_hWndMDIClient, &rcClientArea);
    frame->GetWindowRect(&rcAfter);
    EXPECT_GE(rcAfter.Width(), rcClientArea.Width());
}

TEST_F(ServicesTest, FaceIsReadAndWrittenPerSkin)
{
    CFaceScheme* scheme = CFaceScheme::Instance();
    const int skin = CSkinManager::GetSkinType();
    const int other = skin == 0 ? 1 : 0;
    // A complete current face, one other-skin colour and a blue background.
    std::string face;
    for (int i = 0; i < scheme->GetSysColorObjectCount(); ++i)
        face += " " + U8(scheme->GetSysColorObject(i)->m_StrKeyName) + "=\"" + std::to_string(i == 0 ? 0xFF0000 : 0) + "\"";
    const std::string otherKey = U8(CFaceScheme::GetSkinKeyNameVal(scheme->GetSysColorObject(1)->m_StrBaseKeyName, other));
    face += " " + otherKey + "=\"255\"";
    CMPIChildFrame* frame = PageFromXml(OneViewPage(1, face.c_str()));
    ASSERT_NE(frame, nullptr);
    T_ChildFrameFaceObject kept;
    ASSERT_TRUE(scheme->GetChildFrameFaceObject(frame, kept));
    EXPECT_EQ(kept.m_aColors[0], COLORREF(0xFF0000));
    EXPECT_EQ(frame->GetSkinFaceText(other).Find(CString(otherKey.c_str()) + L"=\"255\""), 1);

    // Written back: the current face and the other skin's value.
    const CString xml = frame->ToXml();
    EXPECT_GE(xml.Find(scheme->GetSysColorObject(0)->m_StrKeyName + L"=\"16711680\""), 0) << U8(xml);
    EXPECT_GE(xml.Find(CString(otherKey.c_str()) + L"=\"255\""), 0);

    // One current colour missing: no face is registered, the other skin's text is kept.
    const std::string key1 = U8(scheme->GetSysColorObject(1)->m_StrKeyName);
    std::string partial = face;
    partial.erase(partial.find(" " + key1 + "="), key1.size() + 5);
    CMPIChildFrame* second = PageFromXml(OneViewPage(1, partial.c_str()));
    EXPECT_FALSE(scheme->GetChildFrameFaceObject(second, kept) && kept.m_pChildFrame == second);
    EXPECT_GE(second->ToXml().Find(CString(otherKey.c_str()) + L"=\"255\""), 0);
    frame->DestroyWindow();
    second->DestroyWindow();
    platform::test::Pump();
}

TEST_F(ServicesTest, TemplateLoadsEachMenuOnceAndFreesItWithItself)
{
    CMPIChildFrame* a = NewFrame();
    CMPIChildFrame* b = NewFrame();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const HMENU menu = app->m_pDocTemplate->GetCachedMenu(128);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(a->m_hMenuShared, menu);
    EXPECT_EQ(b->m_hMenuShared, menu);
    EXPECT_NE(app->m_pDocTemplate->m_hMenuShared, menu);  // the template's own stays its own
    // An id without resources: the template's own menu.
    CMPIChildFrame* c = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 4321);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(app->m_pDocTemplate->GetCachedMenu(4321), nullptr);
    EXPECT_EQ(c->m_hMenuShared, app->m_pDocTemplate->m_hMenuShared);

    auto* other = new CMPIDocTemplate(128, RUNTIME_CLASS(CPlexarDoc), RUNTIME_CLASS(CMPIChildFrame));
    other->AddDocument(app->m_pDocument);
    CMPIChildFrame* d = CMPIDocTemplate::CreateMPIChildFrame(other, 128);
    ASSERT_NE(d, nullptr);
    const HMENU otherMenu = other->GetCachedMenu(128);
    ASSERT_TRUE(::IsMenu(otherMenu));
    d->DestroyWindow();
    other->RemoveDocument(app->m_pDocument);
    app->m_pDocTemplate->AddDocument(app->m_pDocument);  // the document is the application's template's again
    delete other;
    EXPECT_FALSE(::IsMenu(otherMenu));
}

TEST_F(ServicesTest, ClientAreaWithoutPictureAndItsEdge)
{
    CMDIClientEx client;  // no background picture in the test resources
    EXPECT_FALSE(client.HasBackgroundImage());
    ASSERT_TRUE(client.SubclassWindow(main->m_hWndMDIClient));
    platform::test::Pump();
    // The client edge is drawn at the top and bottom only: the client area reaches the sides.
    const LONG ex = ::GetWindowLong(main->m_hWndMDIClient, GWL_EXSTYLE);
    ::SetWindowLong(main->m_hWndMDIClient, GWL_EXSTYLE, ex | WS_EX_CLIENTEDGE);
    ::SetWindowPos(main->m_hWndMDIClient, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    CRect rcWindow, rcClient;
    client.GetWindowRect(&rcWindow);
    client.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), rcWindow.Width());
    EXPECT_LT(rcClient.Height(), rcWindow.Height());
    // Without the edge the client area is what the default handling gives.
    ::SetWindowLong(main->m_hWndMDIClient, GWL_EXSTYLE, ex & ~WS_EX_CLIENTEDGE);
    ::SetWindowPos(main->m_hWndMDIClient, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    client.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), rcWindow.Width());
    EXPECT_EQ(rcClient.Height(), rcWindow.Height());
    EXPECT_EQ(platform::test::RenderedPixel(main->m_hWndMDIClient, rcClient.Width() / 2, rcClient.Height() / 2),
              CSkinManager::Ins()->GetOneColor(ESOCClientBk));
    client.UnsubclassWindow();
}

} // namespace
