// The configuration folders: seeding from the resources, private copies
// preferred, user names as folder names.
#include "commonlib/PathFactory.h"
#include "commonlib_test_support.h"

#include <unistd.h>

using namespace cltest;

class PathsTest : public HomeFixture {};

TEST_F(PathsTest, HomeFolderIsSeededWithMissingFilesOnly)
{
    WriteAll(res + "/config/SysConfig.xml", "shipped");
    WriteAll(res + "/config/sub/Deep.xml", "deep");
    WriteAll(res + "/workspace/Default.wsp", "wsp");
    WriteAll(home + "/config/SysConfig.xml", "user's own");
    CPathFactory::SeedFromResources();

    EXPECT_EQ(U(CPathFactory::GetAppPath()), home + "/");
    EXPECT_EQ(ReadAll(home + "/config/SysConfig.xml"), "user's own");  // never overwritten
    EXPECT_EQ(ReadAll(home + "/config/sub/Deep.xml"), "deep");
    EXPECT_EQ(ReadAll(home + "/workspace/Default.wsp"), "wsp");
    EXPECT_EQ(U(CPathFactory::GetSysConfigFilePath()), home + "/config/SysConfig.xml");
    // Nothing is written into the resource folder.
    EXPECT_EQ(FolderEntries(res), 2);
}

// A new version of the program ships new page and configuration files: a copy nobody changed
// takes the new version, a copy changed here (or one from before the seed record) is kept.
TEST_F(PathsTest, NewerShippedFilesReplaceOnlyCopiesLeftAsSeeded)
{
    WriteAll(res + "/workspace/Page.cfm", "page v1");
    WriteAll(res + "/workspace/Edited.cfm", "edited v1");
    WriteAll(res + "/config/Old.xml", "old v1");
    WriteAll(home + "/config/Old.xml", "old v1");        // seeded before the record existed
    WriteAll(home + "/workspace/Legacy.cfm", "mine");   // predates the record, differs
    WriteAll(res + "/workspace/Legacy.cfm", "legacy v1");
    CPathFactory::SeedFromResources();
    ASSERT_EQ(ReadAll(home + "/workspace/Page.cfm"), "page v1");

    WriteAll(home + "/workspace/Edited.cfm", "changed here");
    WriteAll(res + "/workspace/Page.cfm", "page v2");
    WriteAll(res + "/workspace/Edited.cfm", "edited v2");
    WriteAll(res + "/config/Old.xml", "old v2");
    WriteAll(res + "/workspace/Legacy.cfm", "legacy v2");
    WriteAll(res + "/workspace/New.cfm", "new");
    CPathFactory::SeedFromResources();

    const struct {
        const char* file;
        const char* want;
    } cases[] = {
        {"/workspace/Page.cfm", "page v2"},         // untouched copy: the new version
        {"/workspace/Edited.cfm", "changed here"},  // changed here: kept
        {"/config/Old.xml", "old v2"},              // equal to what was shipped: recorded, then updated
        {"/workspace/Legacy.cfm", "mine"},          // unknown origin: kept
        {"/workspace/New.cfm", "new"},              // missing: copied
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(home + c.file), c.want) << c.file;

    // The copy taken from the new version updates again at the next one; a removed copy comes back.
    ::unlink((home + "/workspace/New.cfm").c_str());
    WriteAll(res + "/workspace/Page.cfm", "page v3");
    CPathFactory::SeedFromResources();
    EXPECT_EQ(ReadAll(home + "/workspace/Page.cfm"), "page v3");
    EXPECT_EQ(ReadAll(home + "/workspace/New.cfm"), "new");
    EXPECT_EQ(ReadAll(home + "/workspace/Edited.cfm"), "changed here");
}

TEST_F(PathsTest, PrivateConfigurationFileIsPreferredOverThePublicOne)
{
    WriteAll(home + "/config/toolbar_new.xml", "public");
    CString path;
    ASSERT_TRUE(CPathFactory::GetExistConfigFileName(path, L"toolbar_new.xml", L"张三"));
    EXPECT_EQ(U(path), home + "/config/toolbar_new.xml");

    WriteAll(home + "/users/张三/config/toolbar_new.xml", "private");
    ASSERT_TRUE(CPathFactory::GetExistConfigFileName(path, L"toolbar_new.xml", L"张三"));
    EXPECT_EQ(ReadAll(U(path)), "private");
    // Another user still gets the public copy; an empty qualifier too.
    ASSERT_TRUE(CPathFactory::GetExistConfigFileName(path, L"toolbar_new.xml", L"李四"));
    EXPECT_EQ(ReadAll(U(path)), "public");
    ASSERT_TRUE(CPathFactory::GetExistConfigFileName(path, L"toolbar_new.xml", L""));
    EXPECT_EQ(ReadAll(U(path)), "public");
    EXPECT_FALSE(CPathFactory::GetExistConfigFileName(path, L"absent.xml", L"张三"));
    EXPECT_TRUE(path.IsEmpty());

    CString save = CPathFactory::GetSaveConfigFileName(L"StatusBarMerch.xml", L"李四");
    EXPECT_EQ(U(save), home + "/users/李四/config/StatusBarMerch.xml");
    EXPECT_TRUE(Exists(home + "/users/李四/config"));
    EXPECT_EQ(U(CPathFactory::GetSaveConfigFileName(L"MerchRange.dat", L"")), home + "/config/MerchRange.dat");
}

TEST_F(PathsTest, UserNamesBecomeSafeFolderNames)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* folder;
    } cases[] = {
        {L"13800138000", L"13800138000"}, {L"张三", L"张三"},      {L"../etc", L"___etc"},
        {L"a/b\\c", L"a_b_c"},           {L"..", L"__"},          {L".hidden", L"_hidden"},
        {L"", L"_"},                     {L"x:y*z?", L"x_y_z_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(CPathFactory::SafeFolderName(c.name).GetString()), std::wstring(c.folder)) << U(c.name);
    EXPECT_EQ(U(CPathFactory::GetPrivateWorkspacePath(L"../../x")), home + "/users/___.._x/workspace/");
}

TEST_F(PathsTest, FoldersAndAbsolutePaths)
{
    EXPECT_EQ(U(CPathFactory::GetPublicConfigPath()), home + "/config/");
    EXPECT_EQ(U(CPathFactory::GetPrivateConfigPath(L"u1")), home + "/users/u1/config/");
    EXPECT_EQ(U(CPathFactory::GetPublicWorkspacePath()), home + "/workspace/");
    EXPECT_EQ(U(CPathFactory::GetMarketDataDir()), home + "/marketdata/");
    EXPECT_EQ(U(CPathFactory::GetImagePath()), home + "/image/");
    EXPECT_EQ(U(CPathFactory::GetDumpPath()), home + "/dump/");
    EXPECT_EQ(U(CPathFactory::ComPathToAbsPath(L"workspace\\a\\..\\b.wsp")), home + "/workspace/b.wsp");
    EXPECT_EQ(U(CPathFactory::ComPathToAbsPath(L"/x//y/./z")), "/x/y/z");

    CString priv = CPathFactory::GetPrivatePath();
    struct stat st;
    ASSERT_EQ(::stat(U(priv).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PathsTest, ImagesComeFromTheHomeFolderFirstThenTheResources)
{
    // A picture the program does not compile in (the service's home advertisement).
    WriteAll(res + "/images/home_advs_simple.png", "shipped");
    EXPECT_EQ(ReadAll(U(CPathFactory::GetImageHomeAdvsPathSimple())), "shipped");
    WriteAll(home + "/image/home_advs_simple.png", "own");
    EXPECT_EQ(ReadAll(U(CPathFactory::GetImageHomeAdvsPathSimple())), "own");
    // Missing everywhere: the home path, which does not exist.
    EXPECT_EQ(U(CPathFactory::GetImageFilePath(L"nothing.png")), home + "/image/nothing.png");
}
