// The page-file manager's records and registry on a program folder of its own: the
// attributes a page file carries, user pages registered before their file exists, pages of
// another user's folder, absolute page paths, and frames bound to, closed from and
// activated by their page.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "app/MainFrmMsgs.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/news/DlgWait.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IoViewNews.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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
    using CMainFrame::ChangeActiveViewFontSize;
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

    // A page file of one K-line view in view group `group` showing the Shanghai stock `code`.
    static void WriteChartPage(const CString& folder, const CString& fileName, int group, const char* code,
                               const std::string& rootAttributes = "version=\"1.0\"")
    {
        const std::string g = std::to_string(group);
        const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA " + rootAttributes +
                                " app=\"plexar\" data=\"ChildFrame\"><ChildFrame GroupId=\"" + g +
                                "\" showCmd=\"3\"><PlexarView bActive=\"1\"><IoViewManager ViewTab=\"none\" CurView=\"0\" "
                                "GroupId=\"" + g + "\"><IoView IoViewType=\"IoViewKLine\" MerchCode=\"" + code +
                                "\" MakretId=\"1\"/></IoViewManager></PlexarView></ChildFrame></XMLDATA>";
        const fs::path p = fs::path(U8(folder)) / U8(fileName);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << xml;
    }

    // The code of the K-line view's merchandise in the page, "(none)" without one.
    std::string ChartCodeIn(CMPIChildFrame* page) const
    {
        CIoViewBase* view = page ? frame->FindIoViewInFrame(33352, page) : nullptr;
        CMerch* merch = view ? view->GetMerchXml() : nullptr;
        return merch ? U8(merch->GetCode()) : std::string("(none)");
    }

    // The root attribute of a page file, "(missing)" when absent or the file unreadable.
    static std::string RootAttribute(const CString& path, const char* name)
    {
        CXmlDocument doc;
        if (!doc.LoadFile(path) || !doc.RootElement() || !doc.RootElement()->Attribute(name))
            return "(missing)";
        return doc.RootElement()->Attribute(name);
    }
};

TEST_F(PageFilesTest, RecordsKeepTheFileAttributesAndWhereThePageComesFrom)
{
    WritePage(PublicFolder(), L"Kx.cfm");
    WritePage(UserFolder(), L"Kx.cfm", "updateMode=\"2\" system=\"7\" needReload=\"1\"");
    WritePage(UserFolder(), L"Own.cfu", "lockSplit=\"1\"");
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();

    T_CfmFileInfo sys, copy, own;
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
    manager.RescanCfmFiles();
    ASSERT_TRUE(manager.QueryCfm(L"Kx", &copy));
    EXPECT_EQ(copy.m_iUpdateMode, 2);
    EXPECT_EQ(copy.m_lSystem, 7);
}

TEST_F(PageFilesTest, AUserPageIsRegisteredBeforeItsFileExists)
{
    WritePage(PublicFolder(), L"Sys.cfm");
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();

    ASSERT_TRUE(manager.CreateUserCfm(L"Mine", true));
    T_CfmFileInfo mine;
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
    T_CfmFileInfo changed = mine;
    changed.m_StrVersion = L"2.0";
    changed.m_iUpdateMode = 3;
    changed.m_bLockSplit = 1;
    changed.m_bSecret = 1;
    changed.m_StrShowName = L"not copied";
    ASSERT_TRUE(manager.UpdateUserCfmAttributes(changed));
    ASSERT_TRUE(manager.QueryCfm(L"Mine", &mine));
    EXPECT_EQ(U8(mine.m_StrVersion), "2.0");
    EXPECT_EQ(mine.m_iUpdateMode, 3);
    EXPECT_EQ(mine.m_bLockSplit, 1);
    EXPECT_EQ(mine.m_bSecret, 1);
    EXPECT_EQ(U8(mine.m_StrShowName), "Mine");
    changed.m_StrName = L"Sys";
    EXPECT_FALSE(manager.UpdateUserCfmAttributes(changed));

    T_CfmFileInfo locked = mine;
    locked.m_StrName = L"Locked";
    locked.m_bReadOnly = 1;
    manager.RegisterUserCfm(L"Locked", locked);
    EXPECT_FALSE(manager.QueryCfm(L"Locked", nullptr));
    // Nor is any record under the name of a read-only page.
    WritePage(PublicFolder(), L"Guarded.cfm", "readonly=\"1\"");
    manager.RescanCfmFiles();
    ASSERT_TRUE(manager.QueryCfm(L"Guarded", nullptr));
    T_CfmFileInfo guarded = mine;
    guarded.m_StrName = L"Guarded";
    manager.RegisterUserCfm(L"Guarded", guarded);
    EXPECT_EQ(manager.GetUserCfms().count(L"Guarded"), 0u);
}

TEST_F(PageFilesTest, AnotherUsersDefaultPageIsLookedUpInHisOwnFolder)
{
    WritePage(PublicFolder(), L"HangQing.cfm");
    WritePage(UserFolder(L"other"), L"Theirs.cfu");
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();
    manager.SetUserDefaultCfm(L"Theirs", L"other");
    manager.SetUserDefaultCfm(L"Gone", L"third");

    T_CfmFileInfo info;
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
    manager.RescanCfmFiles();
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
    // A page name is found in either Chinese script.
    CCfmManager::BindFrameToCfm(L"行情頁", two, true);
    EXPECT_EQ(manager.FindCfmFrame(L"行情页"), two);
    EXPECT_EQ(manager.FindCfmFrame(L"行情頁"), two);
    CCfmManager::BindFrameToCfm(L"Two", two, true);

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
    manager.RescanCfmFiles();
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
    CCfmManager::Instance().RescanCfmFiles();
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

// Saving: a system page becomes the user's copy with the system page's version; a name new
// to the manager becomes the user's own page with the new-page version, unless the name
// could not be a page's; a read-only page is never written.
TEST_F(PageFilesTest, SavingAPageWritesTheRightFileWithTheRightVersion)
{
    WritePage(PublicFolder(), L"Sys.cfm");
    WriteChartPage(PublicFolder(), L"Versioned.cfm", 0, "600000", "version=\"3.2.1\"");
    WritePage(UserFolder(), L"Locked.cfu", "readonly=\"1\"");
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();
    CMPIChildFrame* page = manager.OpenCfm(L"Sys");
    ASSERT_NE(page, nullptr);
    const std::string lockedBefore = ReadAll(UserFolder() + L"Locked.cfu");
    const std::string publicBefore = ReadAll(PublicFolder() + L"Versioned.cfm");

    struct Case {
        const wchar_t* name;
        bool saved;
        const wchar_t* file;  // in the user's folder
        const char* version;
    } const cases[] = {
        {L"Versioned", true, L"Versioned.cfm", "3.2.1"},
        {L"Fresh", true, L"Fresh.cfu", "1.0.0.1"},
        {L"a.cfm", false, L"a.cfm.cfu", nullptr},
        {L"默认页", false, L"默认页.cfu", nullptr},
        {L"..", false, L"...cfu", nullptr},
        {L"Locked", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.name));
        EXPECT_EQ(manager.SaveCfmFrame(c.name, page), c.saved);
        if (!c.file)
            continue;
        const CString path = UserFolder() + c.file;
        EXPECT_EQ(fs::exists(fs::path(U8(path))), c.saved);
        if (c.saved) {
            EXPECT_EQ(RootAttribute(path, GetXmlRootElementAttrVersion()), c.version);
        }
        EXPECT_EQ(manager.QueryCfm(c.name, nullptr), c.saved ? TRUE : FALSE);
    }
    EXPECT_EQ(ReadAll(UserFolder() + L"Locked.cfu"), lockedBefore);
    EXPECT_EQ(ReadAll(PublicFolder() + L"Versioned.cfm"), publicBefore);
    T_CfmFileInfo fresh;
    ASSERT_TRUE(manager.QueryCfm(L"Fresh", &fresh));
    EXPECT_TRUE(manager.GetCfmStateFlags(fresh) & CCfmManager::kStateUserOwn);
}

// A first login where no default page exists anywhere: the global default page is
// registered as the user's own page, with no file until its first save, recorded as his
// default and never offered for deletion.
TEST_F(PageFilesTest, TheFirstLoginRegistersTheDefaultPageAsTheUsersOwn)
{
    std::error_code ignored;
    fs::remove(fs::path(U8(PublicFolder())) / "HangQing.cfm", ignored);
    WritePage(PublicFolder(), L"Sys.cfm");
    CCfmManager& manager = CCfmManager::Instance();
    manager.SetUserFolder(L"newcomer");

    T_CfmFileInfo info;
    ASSERT_TRUE(manager.QueryCfm(L"HangQing", &info));
    EXPECT_EQ(U8(info.m_StrFileName), "HangQing.cfu");
    EXPECT_EQ(info.m_bUserFile, 1);
    EXPECT_EQ(info.m_bHasSystemPage, 0);
    EXPECT_FALSE(fs::exists(fs::path(U8(info.m_StrPath))));
    EXPECT_EQ(U8(manager.GetDefaultCfmName()), "HangQing");
    EXPECT_EQ(U8(manager.GetUserDefaultMap().at(L"newcomer")), "HangQing");
    EXPECT_TRUE(manager.IsDefaultCfmName(L"hangqing"));
    EXPECT_FALSE(manager.GetCfmStateFlags(info) & CCfmManager::kStateUserOwn);

    // The active page saved under it makes the file; the next login finds it there.
    ASSERT_NE(manager.OpenCfm(L"Sys"), nullptr);
    ASSERT_TRUE(manager.SaveCfmFrame(L"HangQing", nullptr));
    EXPECT_TRUE(fs::exists(fs::path(U8(UserFolder(L"newcomer"))) / "HangQing.cfu"));
    manager.SetUserFolder(L"newcomer");
    ASSERT_TRUE(manager.QueryCfm(L"HangQing", &info));
    EXPECT_EQ(fs::path(U8(info.m_StrPath)), fs::path(U8(UserFolder(L"newcomer"))) / "HangQing.cfu");
}

// Opening a page: the user's copy gone from disk gives the system page's file; the views
// of a linked group show what the group shows already, views of no group their own.
TEST_F(PageFilesTest, AnOpenedPageFollowsItsGroupAndFallsBackOnTheSystemFile)
{
    WriteChartPage(PublicFolder(), L"Sys.cfm", 3, "600000");
    WriteChartPage(UserFolder(), L"Sys.cfm", 3, "600004");
    WriteChartPage(UserFolder(), L"Linked.cfu", 3, "600004");
    WriteChartPage(UserFolder(), L"Loose.cfu", 0, "600004");
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();
    fs::remove(fs::path(U8(UserFolder())) / "Sys.cfm");

    CMPIChildFrame* sys = manager.OpenCfm(L"Sys");
    ASSERT_NE(sys, nullptr) << U8(manager.GetLastError());
    EXPECT_EQ(ChartCodeIn(sys), "600000");

    struct Case {
        const wchar_t* page;
        const char* code;
    } const cases[] = {
        {L"Linked", "600000"},
        {L"Loose", "600004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.page));
        CMPIChildFrame* page = manager.OpenCfm(c.page);
        ASSERT_NE(page, nullptr);
        platform::test::Pump();
        EXPECT_EQ(ChartCodeIn(page), c.code);
    }
    EXPECT_EQ(ChartCodeIn(sys), "600000");
}

// A font step and the skin applied again to every view rewrite the user's pages without their
// stored fonts (colours), so they open with the new ones.
TEST_F(PageFilesTest, FontAndColourChangesRewriteTheUsersPages)
{
    CFaceScheme* scheme = CFaceScheme::Instance();
    CString fontKeys[5];
    scheme->SetKeyNames(0, fontKeys[0], fontKeys[1], fontKeys[2], fontKeys[3], fontKeys[4]);
    ASSERT_GT(scheme->GetSysColorObjectCount(), 0);
    const std::string font = U8(fontKeys[0]), colour = U8(scheme->GetSysColorObject(0)->m_StrKeyName);
    const std::string styled = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                               "data=\"ChildFrame\"><ChildFrame " + font + "=\"A\" " + colour +
                               "=\"1\"><PlexarView><IoViewManager/></PlexarView></ChildFrame></XMLDATA>";
    const fs::path page = fs::path(U8(UserFolder())) / "Styled.cfu";
    WriteChartPage(PublicFolder(), L"Chart.cfm", 0, "600000");
    CCfmManager& manager = CCfmManager::Instance();

    // What the test changes in the program's face scheme goes back afterwards.
    CFontNode fonts[ESFCount];
    scheme->GetNowUseFonts(fonts);
    std::vector<T_IoViewTypeFaceObject> typeFaces(size_t(scheme->GetIoViewTypeFaceObjectCount()));
    for (size_t i = 0; i < typeFaces.size(); ++i)
        scheme->GetIoViewTypeFaceObjectByIndex(int(i), typeFaces[i]);
    struct Restore {
        CFaceScheme* scheme;
        CFontNode* fonts;
        bool bold;
        int range, userFlag;
        std::vector<T_IoViewTypeFaceObject>& typeFaces;
        ~Restore()
        {
            scheme->SetNowUseFonts(fonts);
            scheme->SetH5FontHeight(int(fonts[ESFText].GetFont()->lfHeight));
            scheme->SetH5FontBlod(bold);
            scheme->m_iFaceEffectRange = range;
            scheme->m_iUserFaceFlag = userFlag;
            for (const T_IoViewTypeFaceObject& f : typeFaces)
                scheme->UpdateIoViewTypeFaceObjectList(f);
        }
    } restore{scheme, fonts, scheme->GetFontBold(), scheme->m_iFaceEffectRange, scheme->m_iUserFaceFlag, typeFaces};

    struct Case {
        const char* what;
        std::function<void()> change;
        bool fontGone, colourGone;
    } const cases[] = {
        {"bold on and off", [&] { frame->ChangeActiveViewFontSize(2); frame->ChangeActiveViewFontSize(2); }, true, false},
        {"the skin again on every view", [&] { frame->SendMessage(UM_ReapplySkin, WPARAM(frame->GetActiveIoView()), 1); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(page, std::ios::binary) << styled;
        manager.RescanCfmFiles();
        CMPIChildFrame* chart = manager.OpenCfm(L"Chart");
        ASSERT_NE(chart, nullptr);
        CIoViewBase* view = frame->FindIoViewInFrame(33352, chart);
        ASSERT_NE(view, nullptr);
        chart->SetActiveIoView(view);
        ASSERT_EQ(frame->GetActiveIoView(), view);
        c.change();
        const std::string after = ReadAll(CString(page.c_str()));
        EXPECT_EQ(after.find(colour + "=") == std::string::npos, c.colourGone) << after;
        EXPECT_EQ(after.find(font + "=") == std::string::npos, c.fontGone) << after;
    }
}

// The active page as the manager answers for it: whether a user is set, the active frame of
// a named page, the page's state flags by name, and the active page saved into its own file.
TEST_F(PageFilesTest, ActivePageQueriesAndItsSave)
{
    CCfmManager& manager = CCfmManager::Instance();
    EXPECT_TRUE(manager.HasUser());
    WritePage(PublicFolder(), L"Sys.cfm");
    WritePage(UserFolder(), L"Mine.cfu");
    // A page of the user's own stays his (deletable) whatever mark it carries; a file name
    // with blanks around the page name gives the trimmed name.
    WritePage(UserFolder(), L"Marked.cfu", "fromSystem=\"1\"");
    WritePage(PublicFolder(), L" Spaced .cfm");
    manager.RescanCfmFiles();

    struct Row {
        const wchar_t* name;
        int flags;
    } rows[] = {
        {L"Sys", CCfmManager::kStateHasPath | CCfmManager::kStateVisible | CCfmManager::kStateWritable},
        {L"Mine", CCfmManager::kStateHasPath | CCfmManager::kStateVisible | CCfmManager::kStateUserOwn |
                      CCfmManager::kStateWritable},
        {L"Marked", CCfmManager::kStateHasPath | CCfmManager::kStateVisible | CCfmManager::kStateUserOwn |
                        CCfmManager::kStateWritable},
        {L"Spaced", CCfmManager::kStateHasPath | CCfmManager::kStateVisible | CCfmManager::kStateWritable},
        {L"Nothing", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(manager.GetCfmStateFlagsByName(row.name), row.flags) << U8(row.name);

    frame->NewBlankChildFrame();
    platform::test::Pump();
    CCfmManager::BindFrameToCfm(CString(), dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive()), false);
    EXPECT_EQ(manager.IsActiveFrameCfm(), nullptr) << "a frame of no page";
    EXPECT_FALSE(manager.SaveActiveCfmFrame());
    ASSERT_TRUE(frame->OpenCfmPage(L"Sys"));
    platform::test::Pump();
    CMPIChildFrame* page = manager.IsActiveFrameCfm();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(U8(page->GetCfmName()), "Sys");
    EXPECT_TRUE(manager.IsActiveCfm(L"sys"));
    EXPECT_FALSE(manager.IsActiveCfm(L"Mine"));
    ASSERT_TRUE(manager.SaveActiveCfmFrame());
    EXPECT_TRUE(fs::exists(fs::path(U8(UserFolder())) / "Sys.cfm")) << "the user's copy";
    EXPECT_TRUE(manager.GetCfmStateFlagsByName(L"Sys") & CCfmManager::kStateUserCopyOfSystem);

    manager.SetUserFolder(L"");
    EXPECT_FALSE(manager.HasUser());
    manager.SetUserFolder(kUser);
}

// Page names are keys as written: own pages whose names differ only in case are two pages,
// a name in another case finds none; a user's copy whose file name is a public page's in
// another case (one file on this system) stands for that page.
TEST_F(PageFilesTest, PageNamesAreKeysAsWritten)
{
    CCfmManager& manager = CCfmManager::Instance();
    WritePage(PublicFolder(), L"Chart.cfm");
    WritePage(UserFolder(), L"chart.cfm");
    WritePage(UserFolder(), L"Note.cfu");
    WritePage(UserFolder(), L"NOTE.cfu");
    manager.RescanCfmFiles();

    struct Row {
        const wchar_t* name;
        bool known;
        const wchar_t* file;  // the file the page reads
    } rows[] = {
        {L"Note", true, L"Note.cfu"}, {L"NOTE", true, L"NOTE.cfu"}, {L"note", false, L""},
        {L"Chart", true, L"chart.cfm"}, {L"chart", false, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(U8(row.name));
        T_CfmFileInfo Info;
        EXPECT_EQ(manager.QueryCfm(row.name, &Info) != FALSE, row.known);
        if (row.known) {
            EXPECT_EQ(U8(Info.m_StrName), U8(row.name));
            EXPECT_EQ(U8(Info.m_StrFileName), U8(row.file));
        }
    }
    EXPECT_EQ(manager.GetUserCfms().count(L"NOTE[用户]"), 0u);
    EXPECT_TRUE(manager.GetCfmStateFlagsByName(L"Chart") & CCfmManager::kStateUserCopyOfSystem);
    EXPECT_EQ(manager.GetUserCfms().count(L"chart"), 0u) << "the copy is not a page of its own";
}

// The page history as a table of steps: appending keeps duplicates, moving a page to the end
// takes its first entry out (an unknown name is only appended), removing by name takes the
// first entry of that exact name, an empty name the last entry.
TEST_F(PageFilesTest, PageHistoryStepsAsATable)
{
    enum class Op { Append, MoveToEnd, Remove };
    struct Step {
        Op op;
        const wchar_t* name;
        std::vector<std::string> after;  // names in the history, oldest first
    };
    const Step steps[] = {
        {Op::Append, L"A", {"A"}},
        {Op::Append, L"B", {"A", "B"}},
        {Op::Append, L"A", {"A", "B", "A"}},
        {Op::MoveToEnd, L"A", {"B", "A", "A"}},
        {Op::MoveToEnd, L"C", {"B", "A", "A", "C"}},
        {Op::Remove, L"a", {"B", "A", "A", "C"}},  // names are compared exactly
        {Op::Remove, L"A", {"B", "A", "C"}},
        {Op::Remove, L"", {"B", "A"}},
        {Op::Remove, L"Z", {"B", "A"}},
        {Op::Remove, L"", {"B"}},
        {Op::Remove, L"", {}},
        {Op::Remove, L"", {}},
    };
    CCfmManager& manager = CCfmManager::Instance();
    while (!manager.GetPageList().empty())
        manager.RemoveFromPageList(CString());
    for (const Step& step : steps) {
        SCOPED_TRACE(U8(step.name));
        switch (step.op) {
        case Op::Append:
            manager.AppendToPageList({step.name, CString()});
            break;
        case Op::MoveToEnd:
            manager.MoveToPageListEnd({step.name, CString()});
            break;
        case Op::Remove:
            manager.RemoveFromPageList(step.name);
            break;
        }
        std::vector<std::string> names;
        for (const auto& entry : manager.GetPageList())
            names.push_back(U8(entry.m_StrName));
        EXPECT_EQ(names, step.after);
    }
}

// A web page opens a frame of its own for each address, its web view sent there, its tab
// captioned and the address in the page history; a page without its file opens nothing.
TEST_F(PageFilesTest, EachWebAddressGetsAFrameOfTheWebPage)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                            "data=\"ChildFrame\"><ChildFrame GroupId=\"0\" showCmd=\"3\"><PlexarView bActive=\"1\">"
                            "<IoViewManager ViewTab=\"none\" CurView=\"0\" GroupId=\"0\"><IoView IoViewType=\"IoViewNews\"/>"
                            "</IoViewManager></PlexarView></ChildFrame></XMLDATA>";
    fs::create_directories(fs::path(U8(PublicFolder())));
    std::ofstream(fs::path(U8(PublicFolder())) / "Web.cfm", std::ios::binary) << xml;
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();

    struct Case {
        const wchar_t* url;
        const wchar_t* caption;
    } const cases[] = {
        {L"https://web.example.com/a", L"甲页"},
        {L"https://web.example.com/b", L"乙页"},
    };
    std::vector<HWND> frames;
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.caption));
        CMPIChildFrame* page = frame->LoadCfmChildFrame(L"Web", c.url, c.caption, 0);
        ASSERT_NE(page, nullptr);
        platform::test::Pump();
        EXPECT_EQ(frame->MDIGetActive(), page);
        EXPECT_EQ(U8(page->GetCfmName()), "Web");
        auto* news = dynamic_cast<CIoViewNews*>(frame->FindNewsView(TRUE));
        ASSERT_NE(news, nullptr);
        EXPECT_EQ(U8(news->GetUrl()), U8(c.url));
        ASSERT_FALSE(manager.GetPageList().empty());
        EXPECT_EQ(U8(manager.GetPageList().back().m_StrName), "Web");
        EXPECT_EQ(U8(manager.GetPageList().back().m_StrParam), U8(c.url));
        frames.push_back(page->GetSafeHwnd());
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_TRUE(::IsWindow(frames[0]));

    // Without an address and a tab text: the page as it is, its tab named after it.
    CMPIChildFrame* plain = frame->LoadCfmChildFrame(L"Web", CString(), CString(), 0);
    ASSERT_NE(plain, nullptr);
    platform::test::Pump();
    EXPECT_EQ(frame->MDIGetActive(), plain);
    CString caption;
    plain->GetWindowText(caption);
    EXPECT_EQ(U8(caption), "Web");
    EXPECT_EQ(U8(manager.GetPageList().back().m_StrName), "Web");
    EXPECT_TRUE(manager.GetPageList().back().m_StrParam.IsEmpty());
    plain->SendMessage(WM_CLOSE);
    platform::test::Pump();

    std::vector<std::wstring> boxes;
    const auto oldSink = app_services::SetTipsBoxSink([&](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
        boxes.push_back(text);
        return IDOK;
    });
    const size_t history = manager.GetPageList().size();
    EXPECT_EQ(frame->LoadCfmChildFrame(L"NoSuchPage", L"https://web.example.com/c", L"丙页", 0), nullptr);
    app_services::SetTipsBoxSink(oldSink);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"页面文件缺失，请确认是否已经安装!"});
    EXPECT_EQ(manager.GetPageList().size(), history);
    EXPECT_EQ(frame->MDIGetActive()->GetSafeHwnd(), frames[1]);
}

} // namespace

