// The page-file manager's records and registry on a program folder of its own: the
// attributes a page file carries, user pages registered before their file exists, pages of
// another user's folder, absolute page paths, and frames bound to, closed from and
// activated by their page.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "dialog/news/DlgWait.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

std::string ReadAll(const CString& path)
{
    std::ifstream in(fs::path(U8(path)), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const wchar_t* const kUser = L"fileuser";

// A frame whose workspace-name dialog answers a fixed name.
class NamingFrame : public CMainFrame {
public:
    CString wspName;
    bool RunWspNameDlg(CString& s, int*) override
    {
        s = wspName;
        return !wspName.IsEmpty();
    }
};

class PageFilesTest : public ::testing::Test {
protected:
    apptest::NoRestartApp app;
    NamingFrame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;

    void SetUp() override
    {
        static int run = 0;
        home = fs::path(std::getenv("VEXA_TEST_HOME") ? std::getenv("VEXA_TEST_HOME") : "/tmp") /
               ("pagefiles-home-" + std::to_string(++run));
        fs::remove_all(home);
        fs::create_directories(home);
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CString error;
        center = apptest::OpenOfflineSession(app, kUser, error);
        ASSERT_NE(center, nullptr) << U8(error);
        frame = new NamingFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        platform::test::Pump();
        CCfmManager::Instance().SetUserFolder(kUser);
    }

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        platform::test::Pump();
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        if (center)
            center->Logout();
        CPathFactory::SetRootsForTest(L"", L"");
        CCfmManager::Instance().SetUserFolder(L"");
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    static CString UserFolder(const wchar_t* user = kUser) { return CPathFactory::GetPrivateWorkspacePath(user); }
    static CString PublicFolder() { return CPathFactory::GetPublicWorkspacePath(); }

    // A page file with one default view and the given extra root attributes.
    static void WritePage(const CString& folder, const CString& fileName, const std::string& rootAttributes = {})
    {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                                "data=\"ChildFrame\" " +
                                rootAttributes +
                                "><ChildFrame GroupId=\"3\" showCmd=\"1\"><PlexarView><IoViewManager/></PlexarView>"
                                "</ChildFrame></XMLDATA>";
        const fs::path p = fs::path(U8(folder)) / U8(fileName);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << xml;
    }
};

TEST_F(PageFilesTest, RecordsKeepTheFileAttributesAndWhereThePageComesFrom)
{
    WritePage(PublicFolder(), L"Kx.cfm");
    WritePage(UserFolder(), L"Kx.cfm", "updateMode=\"2\" system=\"7\" needReload=\"1\"");
    WritePage(UserFolder(), L"Own.cfu", "lockSplit=\"1\"");
    CCfmManager& manager = CCfmManager::Instance();
    manager.Reload();

    CCfmManager::T_CfmInfo sys, copy, own;
    ASSERT_TRUE(manager.QuerySystemCfm(L"Kx", &sys));
    EXPECT_EQ(sys.m_bUserFile, 0);
    EXPECT_EQ(sys.m_bHasSystemPage, 1);

    ASSERT_TRUE(manager.QueryCfm(L"Kx", &copy));
    EXPECT_EQ(copy.m_bUserFile, 1);
    EXPECT_EQ(copy.m_bHasSystemPage, 1);
    EXPECT_EQ(copy.m_iUpdateMode, 2);
    EXPECT_EQ(copy.m_lSystem, 7);
    EXPECT_EQ(copy.m_bNeedReload, 1);
    EXPECT_TRUE(manager.GetCfmStateFlags(copy) & CCfmManager::kStateUserCopyOfSystem);

    ASSERT_TRUE(manager.QueryCfm(L"Own", &own));
    EXPECT_EQ(own.m_bUserFile, 1);
    EXPECT_EQ(own.m_bHasSystemPage, 0);
    EXPECT_EQ(own.m_bLockSplit, 1);
    EXPECT_EQ(own.m_bNeedReload, 0);

    // Saving the copy writes the kept attributes back.
    CMPIChildFrame* page = manager.OpenCfm(L"Own");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(manager.SaveCfmFrame(L"Kx", page));
    const std::string text = ReadAll(copy.m_StrPath);
    EXPECT_NE(text.find("updateMode=\"2\""), std::string::npos) << text;
    EXPECT_NE(text.find("system=\"7\""), std::string::npos) << text;
    manager.Reload();
    ASSERT_TRUE(manager.QueryCfm(L"Kx", &copy));
    EXPECT_EQ(copy.m_iUpdateMode, 2);
    EXPECT_EQ(copy.m_lSystem, 7);
}

TEST_F(PageFilesTest, AUserPageIsRegisteredBeforeItsFileExists)
{
    WritePage(PublicFolder(), L"Sys.cfm");
    CCfmManager& manager = CCfmManager::Instance();
    manager.Reload();

    ASSERT_TRUE(manager.CreateUserCfm(L"Mine", true));
    CCfmManager::T_CfmInfo mine;
    ASSERT_TRUE(manager.QueryCfm(L"Mine", &mine));
    EXPECT_EQ(U8(mine.m_StrFileName), "Mine.cfu");
    EXPECT_EQ(U8(mine.m_StrVersion), "1.0.0.1");
    EXPECT_EQ(mine.m_bUserFile, 1);
    EXPECT_EQ(mine.m_bHasSystemPage, 0);
    EXPECT_EQ(fs::path(U8(mine.m_StrPath)), fs::path(U8(UserFolder())) / "Mine.cfu");
    EXPECT_FALSE(fs::exists(fs::path(U8(mine.m_StrPath))));  // written when a frame is saved into it
    EXPECT_TRUE(manager.IsUserCfmFileNameUsed(L"MINE.CFU"));
    EXPECT_FALSE(manager.IsUserCfmFileNameUsed(L"Mine.cfm"));

    // Refused: a taken name (either case), a system page's name, a reserved word.
    for (const wchar_t* name : {L"Mine", L"mine", L"Sys", L"a.cfm", L"系统system"})
        EXPECT_FALSE(manager.CreateUserCfm(name, true)) << U8(name);

    // The registered page is saved into the file it names.
    CMPIChildFrame* page = manager.OpenCfm(L"Sys");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(manager.SaveCfmFrame(L"Mine", page));
    EXPECT_TRUE(fs::exists(fs::path(U8(mine.m_StrPath))));

    // Attributes are copied into the user's page only; a read-only record is never registered.
    CCfmManager::T_CfmInfo changed = mine;
    changed.m_StrVersion = L"2.0";
    changed.m_iUpdateMode = 3;
    changed.m_bLockSplit = 1;
    changed.m_iSecret = 1;
    changed.m_StrShowName = L"not copied";
    ASSERT_TRUE(manager.UpdateUserCfmAttributes(changed));
    ASSERT_TRUE(manager.QueryCfm(L"Mine", &mine));
    EXPECT_EQ(U8(mine.m_StrVersion), "2.0");
    EXPECT_EQ(mine.m_iUpdateMode, 3);
    EXPECT_EQ(mine.m_bLockSplit, 1);
    EXPECT_EQ(mine.m_iSecret, 1);
    EXPECT_EQ(U8(mine.m_StrShowName), "Mine");
    changed.m_StrName = L"Sys";
    EXPECT_FALSE(manager.UpdateUserCfmAttributes(changed));

    CCfmManager::T_CfmInfo locked = mine;
    locked.m_StrName = L"Locked";
    locked.m_bReadOnly = 1;
    manager.RegisterUserCfm(L"Locked", locked);
    EXPECT_FALSE(manager.QueryCfm(L"Locked", nullptr));
    // Nor is any record under the name of a read-only page.
    WritePage(PublicFolder(), L"Guarded.cfm", "readonly=\"1\"");
    manager.Reload();
    ASSERT_TRUE(manager.QueryCfm(L"Guarded", nullptr));
    CCfmManager::T_CfmInfo guarded = mine;
    guarded.m_StrName = L"Guarded";
    manager.RegisterUserCfm(L"Guarded", guarded);
    EXPECT_EQ(manager.GetUserCfms().count(L"Guarded"), 0u);
}

TEST_F(PageFilesTest, AnotherUsersDefaultPageIsLookedUpInHisOwnFolder)
{
    WritePage(PublicFolder(), L"HangQing.cfm");
    WritePage(UserFolder(L"other"), L"Theirs.cfu");
    CCfmManager& manager = CCfmManager::Instance();
    manager.Reload();
    manager.SetUserDefaultCfm(L"Theirs", L"other");
    manager.SetUserDefaultCfm(L"Gone", L"third");

    CCfmManager::T_CfmInfo info;
    ASSERT_TRUE(manager.GetUserDefaultCfm(info, L"other"));
    EXPECT_EQ(U8(info.m_StrName), "Theirs");
    EXPECT_EQ(fs::path(U8(info.m_StrPath)), fs::path(U8(UserFolder(L"other"))) / "Theirs.cfu");
    // The current user's registry is not touched.
    EXPECT_FALSE(manager.QueryCfm(L"Theirs", nullptr));

    // A chosen page that does not exist gives the global default page.
    ASSERT_TRUE(manager.GetUserDefaultCfm(info, L"third"));
    EXPECT_EQ(U8(info.m_StrName), "HangQing");
}

TEST(CfmPathTest, RelativePathsAreTakenFromTheCurrentDirectory)
{
    wchar_t dir[1024] = {};
    ::GetCurrentDirectoryW(1024, dir);
    CString cwd(dir);
    cwd.TrimRight(L'/');
    struct Case {
        const wchar_t* in;
        CString out;
    } cases[] = {
        {L"", CString()},
        {L"C:\\pages\\a.cfm", L"C:/pages/a.cfm"},
        {L"/home/u/a.cfm", L"/home/u/a.cfm"},
        {L"./a.cfm", cwd + L"/a.cfm"},
        {L".", cwd + L"/"},
        {L"ws\\a.cfm", cwd + L"/ws/a.cfm"},
    };
    for (const Case& c : cases) {
        CString out = L"stale";
        MakeAbsoluteCfmPath(c.in, out);
        EXPECT_EQ(U8(out), U8(c.out)) << U8(c.in);
    }
}

TEST_F(PageFilesTest, FramesAreBoundClosedAndActivatedThroughTheirPage)
{
    WritePage(PublicFolder(), L"One.cfm");
    WritePage(PublicFolder(), L"Two.cfm");
    WritePage(PublicFolder(), L"Fresh.cfm", "needReload=\"1\"");
    CCfmManager& manager = CCfmManager::Instance();
    manager.Reload();
    CMPIChildFrame* one = manager.OpenCfm(L"One");
    CMPIChildFrame* two = manager.OpenCfm(L"Two");
    ASSERT_TRUE(one && two);
    ASSERT_EQ(frame->MDIGetActive(), two);

    // A tab click activates its frame; a window that is no page frame changes nothing.
    ActivateCfmFrameWindow(frame->GetSafeHwnd());
    EXPECT_EQ(frame->MDIGetActive(), two);
    ActivateCfmFrameWindow(one->GetSafeHwnd());
    EXPECT_EQ(frame->MDIGetActive(), one);

    // Unbound, the frame belongs to no page; bound again, it is found under the page.
    CCfmManager::BindFrameToCfm(L"One", one, false);
    EXPECT_TRUE(one->GetCfmName().IsEmpty());
    EXPECT_EQ(manager.FindCfmFrame(L"One"), nullptr);
    CCfmManager::BindFrameToCfm(L"One", one, true);
    EXPECT_EQ(manager.FindCfmFrame(L"One"), one);

    // The tab's close area saves the page (as the user's copy) and closes its frame.
    CloseCfmFrameSaving(L"One");
    platform::test::Pump();
    EXPECT_EQ(manager.FindCfmFrame(L"One"), nullptr);
    EXPECT_EQ(manager.FindCfmFrame(L"Two"), two);
    EXPECT_TRUE(fs::exists(fs::path(U8(UserFolder())) / "One.cfm"));
    EXPECT_TRUE(fs::exists(fs::path(U8(PublicFolder())) / "One.cfm"));

    // A page that asks for it is built anew from its file when opened again.
    CMPIChildFrame* fresh = manager.OpenCfm(L"Fresh");
    ASSERT_NE(fresh, nullptr);
    const HWND first = fresh->GetSafeHwnd();
    manager.OpenCfm(L"Two");
    CMPIChildFrame* again = manager.OpenCfm(L"Fresh");
    platform::test::Pump();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetSafeHwnd(), first);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(frame->MDIGetActive(), again);
    // An ordinary page is only activated.
    EXPECT_EQ(manager.OpenCfm(L"Two"), two);
}

TEST_F(PageFilesTest, SavingTheWorkspaceUnderANewNameSavesAndClosesItsPages)
{
    WritePage(PublicFolder(), L"One.cfm");
    WritePage(UserFolder(), L"Two.cfu");
    CCfmManager& manager = CCfmManager::Instance();
    manager.Reload();
    CMPIChildFrame* one = manager.OpenCfm(L"One");
    CMPIChildFrame* two = manager.OpenCfm(L"Two");
    ASSERT_TRUE(one && two);
    const HWND frames[] = {one->GetSafeHwnd(), two->GetSafeHwnd()};

    frame->wspName = L"Named";
    ASSERT_TRUE(frame->SaveWorkspaceAs());
    platform::test::Pump();
    // The workspace holds both pages; the system page was saved as the user's copy.
    const std::string text = ReadAll(UserFolder() + L"Named.wsp");
    EXPECT_NE(text.find("cfmname=\"One\""), std::string::npos) << text;
    EXPECT_NE(text.find("cfmname=\"Two\""), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(fs::path(U8(UserFolder())) / "One.cfm"));
    // The pages are closed and one blank page is left.
    for (HWND h : frames)
        EXPECT_FALSE(::IsWindow(h));
    CMPIChildFrame* blank = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(manager.FindCfmFrame(L"One"), nullptr);
    EXPECT_EQ(manager.FindCfmFrame(L"Two"), nullptr);
}

BOOL CALLBACK CountWaitWindows(HWND h, LPARAM p)
{
    if (dynamic_cast<CDlgWait*>(CWnd::FromHandlePermanent(h)))
        ++*reinterpret_cast<int*>(p);
    return TRUE;
}

int WaitWindows()
{
    int n = 0;
    ::EnumWindows(CountWaitWindows, reinterpret_cast<LPARAM>(&n));
    return n;
}

TEST_F(PageFilesTest, TheWaitMarkerGoesWhateverWayAWorkspaceReadEnds)
{
    WritePage(UserFolder(), L"Page.cfm");
    WritePage(PublicFolder(), L"One.cfm");
    CCfmManager::Instance().Reload();
    ASSERT_NE(CCfmManager::Instance().OpenCfm(L"One"), nullptr);
    const CString good = UserFolder() + L"Good.wsp";
    ASSERT_TRUE(frame->WriteWorkspaceXml(good, L"Good"));
    ASSERT_EQ(WaitWindows(), 0);

    struct Case {
        const char* what;
        CString path;
        int result;
    } cases[] = {
        {"a page file, no workspace", UserFolder() + L"Page.cfm", 0},
        {"a missing file", UserFolder() + L"None.wsp", 0},
        {"a workspace", good, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frame->ReadWorkspaceXml(c.path), c.result);
        EXPECT_EQ(frame->GetWaitDialog(), nullptr);
        EXPECT_FALSE(frame->IsRestoringLayout());
        EXPECT_EQ(WaitWindows(), 1);  // shown for the read, closed by a posted message
        platform::test::Pump();
        EXPECT_EQ(WaitWindows(), 0);
    }
}

} // namespace
