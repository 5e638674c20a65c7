// The application's list of the user's workspace files: scanning the user's folder or the
// public one (damaged files kept aside), finding an entry by path, and copying the public
// files to the user.
#include "app/CfmManager.h"
#include "app/PlexarApp.h"
#include "commonlib/PathFactory.h"
#include "damagedfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

class NoRestartApp : public CPlexarApp {
public:
    void RestartSelf() override {}
};

void Write(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

std::string Wsp(const char* attrs)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA app=\"plexar\" data=\"WorkSpace\" ") + attrs +
           "></XMLDATA>";
}

class WorkspaceListTest : public ::testing::Test {
protected:
    NoRestartApp app;
    fs::path home, resources;

    void SetUp() override
    {
        const fs::path base = fs::temp_directory_path() / ("wsp-list-" + std::to_string(::getpid()));
        fs::remove_all(base);
        home = base / "home";
        resources = base / "resources";  // empty: nothing shipped is copied in
        fs::create_directories(home);
        fs::create_directories(resources);
        CPathFactory::SetRootsForTest(CString(home.c_str()), CString(resources.c_str()));
    }
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(L"", L"");
        fs::remove_all(home.parent_path());
    }
    fs::path Public() const { return home / "workspace"; }
    fs::path Private(const char* user) const
    {
        return fs::path(std::string(CW2A(CPathFactory::GetPrivateWorkspacePath(CString(user)), CP_UTF8)));
    }
};

TEST_F(WorkspaceListTest, PublicFilesListedUnderPrivatePathsUntilCopied)
{
    Write(Public() / "day.wsp", Wsp("version=\"100.2.5\" FileShowName=\"日内\""));
    Write(Public() / "blank.wsp", Wsp("version=\"1000.1\" FileShowName=\"  \" readonly=\"1\""));
    Write(Public() / "x.cfm", "page");
    Write(Public() / "y.CFM", "page");
    Write(Public() / "readme.txt", "text");

    int iFromPublic = -1;
    app.ScanWorkspaceFiles(L"tom", &iFromPublic);
    EXPECT_EQ(iFromPublic, 1);
    ASSERT_EQ(app.m_aWspFileInfos.size(), 2u);
    const CString StrPrivate = CPathFactory::GetPrivateWorkspacePath(L"tom");
    for (const T_WspFileInfo& Info : app.m_aWspFileInfos) {
        EXPECT_EQ(Info.m_StrPath, StrPrivate + Info.m_StrTitle + L".wsp");
        EXPECT_EQ(Info.m_bReadOnly, 0);  // public entries are never read-only
        if (Info.m_StrTitle == L"day") {
            EXPECT_EQ(Info.m_StrShowName, CString(L"日内"));
            EXPECT_EQ(Info.GetDisplayVersion(), CString(L"1.2.5"));
        } else {
            EXPECT_EQ(Info.m_StrShowName, CString(L"blank"));  // blank show name: the title
            EXPECT_EQ(Info.GetDisplayVersion(), CString(L"1000.1"));
        }
    }

    // Without a name the logged-in user is meant; with nobody logged in nothing is copied.
    CopyPublicWorkspaceFiles(L"");
    EXPECT_FALSE(fs::exists(Private("tom")));

    Write(Private("tom") / "day.wsp", Wsp("version=\"7\" FileShowName=\"mine\""));
    CopyPublicWorkspaceFiles(L"tom");
    EXPECT_TRUE(fs::exists(Private("tom") / "blank.wsp"));
    EXPECT_TRUE(fs::exists(Private("tom") / "readme.txt"));
    EXPECT_FALSE(fs::exists(Private("tom") / "x.cfm"));
    EXPECT_FALSE(fs::exists(Private("tom") / "y.CFM"));

    app.ScanWorkspaceFiles(L"tom", &iFromPublic);
    EXPECT_EQ(iFromPublic, 0);
    ASSERT_EQ(app.m_aWspFileInfos.size(), 2u);
    CStringArray aNames, aPaths;
    EXPECT_EQ(app.GetWspShowNames(aNames), 2);
    EXPECT_EQ(app.GetWspPaths(aPaths), 2);
    bool bMineKept = false, bBlankReadOnly = false;
    for (const T_WspFileInfo& Info : app.m_aWspFileInfos) {
        bMineKept |= Info.m_StrShowName == L"mine";  // an existing file is not overwritten
        bBlankReadOnly |= Info.m_StrTitle == L"blank" && Info.m_bReadOnly == 1;
    }
    EXPECT_TRUE(bMineKept);
    EXPECT_TRUE(bBlankReadOnly);

    // An empty user name leaves the list as it was.
    app.ScanWorkspaceFiles(L"", &iFromPublic);
    EXPECT_EQ(iFromPublic, 0);
    EXPECT_EQ(app.m_aWspFileInfos.size(), 2u);
}

// Damaged workspace and page files are kept aside (and so no longer listed) before a save
// of the same name could write over them; the page records keep what was read.
TEST_F(WorkspaceListTest, DamagedWorkspacePageAndPageRecordFilesAreKeptAside)
{
    platform::sys::TakeDamagedFileNotices();
    const std::string badWsp = "<?xml version=\"1.0\"?><XMLDATA app=\"plexar\" data=\"WorkSpace\" FileShow";
    const std::string badCfm = "<XMLDATA app=\"plexar\" data=\"ChildFrame\"><ChildFrame>" + std::string(3, '\0');
    const std::string badData = "<XMLDATA data=\"CfmManagerData\"><KeyedCfm key=\"k1\" cfm=\"good\"/><KeyedCfm key=";
    Write(Private("ula") / "good.wsp", Wsp("FileShowName=\"fine\""));
    Write(Private("ula") / "bad.wsp", badWsp);
    Write(Private("ula") / "good.cfm",
          "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\"><ChildFrame><PlexarView/></ChildFrame></XMLDATA>");
    // A page file without a version, or without a layout, is none the program wrote: kept
    // aside too, not listed.
    const std::string unversioned = "<XMLDATA app=\"plexar\" data=\"ChildFrame\"><ChildFrame><PlexarView/></ChildFrame></XMLDATA>";
    const std::string empty = "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\"><ChildFrame/></XMLDATA>";
    Write(Private("ula") / "empty.cfm", empty);
    Write(Private("ula") / "plain.cfm", unversioned);
    Write(Private("ula") / "bad.cfm", badCfm);
    Write(Private("ula") / "CfmManager.xml", badData);

    int iFromPublic = -1;
    app.ScanWorkspaceFiles(L"ula", &iFromPublic);
    ASSERT_EQ(app.m_aWspFileInfos.size(), 1u);
    EXPECT_EQ(app.m_aWspFileInfos[0].m_StrTitle, CString(L"good"));
    CCfmManager::Instance().SetUserFolder(L"ula");
    EXPECT_TRUE(CCfmManager::Instance().QueryCfm(L"good", nullptr));
    EXPECT_FALSE(CCfmManager::Instance().QueryCfm(L"bad", nullptr));
    EXPECT_FALSE(CCfmManager::Instance().QueryCfm(L"plain", nullptr));
    EXPECT_FALSE(CCfmManager::Instance().QueryCfm(L"empty", nullptr));
    EXPECT_EQ(CCfmManager::Instance().GetKeyedCfm(L"k1"), CString(L"good"));
    CCfmManager::Instance().SetUserFolder(L"");

    std::map<std::string, std::string> copies;  // file name -> the copy's bytes
    for (const platform::sys::DamagedFileNotice& n : platform::sys::TakeDamagedFileNotices()) {
        EXPECT_EQ(n.copy.rfind(n.file + L".damaged-", 0), 0u);
        std::ifstream in(fs::path(n.copy), std::ios::binary);
        copies[fs::path(n.file).filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(copies, (std::map<std::string, std::string>{{"bad.wsp", badWsp},
                                                          {"bad.cfm", badCfm},
                                                          {"CfmManager.xml", badData},
                                                          {"plain.cfm", unversioned},
                                                          {"empty.cfm", empty}}));
    EXPECT_FALSE(fs::exists(Private("ula") / "bad.wsp"));
    EXPECT_FALSE(fs::exists(Private("ula") / "bad.cfm"));
    EXPECT_FALSE(fs::exists(Private("ula") / "plain.cfm"));
}

TEST_F(WorkspaceListTest, FindByPathTable)
{
    wchar_t cur[260] = {};
    ::GetCurrentDirectoryW(260, cur);
    CString StrCur(cur);
    if (StrCur.Right(1) == L"/" || StrCur.Right(1) == L"\\")
        StrCur.Truncate(StrCur.GetLength() - 1);
    T_WspFileInfo slash, backslash;
    slash.m_StrPath = L"/data/users/tom/workspace/a.wsp";
    CString StrCurBack = StrCur;
    StrCurBack.Replace(L'/', L'\\');
    backslash.m_StrPath = StrCurBack + L"\\Workspace\\a.wsp";  // an entry written with backslashes
    app.m_aWspFileInfos = {slash, backslash};

    struct Case {
        CString path;
        int expected;  // index, -1 none
    } cases[] = {
        {L"/data/users/tom/workspace/a.wsp", 0},
        {L"  \\data\\users\\tom\\workspace\\a.wsp", 0},  // leading blanks go; separators follow the entry
        {L"/data/users/tom/Workspace/a.wsp", -1},        // letter case counts
        {L"./Workspace/a.wsp", 1},                       // relative to the current folder
        {L".\\Workspace\\a.wsp", 1},
        {L"", -1},
        {L"   ", -1},
    };
    for (const Case& c : cases) {
        T_WspFileInfo* pFound = app.FindWspFileInfo(c.path);
        EXPECT_EQ(pFound, c.expected < 0 ? nullptr : &app.m_aWspFileInfos[size_t(c.expected)])
            << CW2A(c.path, CP_UTF8);
    }
    EXPECT_EQ(app.FindWspFileInfo(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(app.FindWspFileInfo(""), nullptr);
    EXPECT_EQ(app.FindWspFileInfo("/data/users/tom/workspace/a.wsp"), &app.m_aWspFileInfos[0]);
}

} // namespace
