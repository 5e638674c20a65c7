// Configuration files that fail to load: each is kept aside under a new name before
// anything is written in its place, the user is told, and what was read stays.
#include "afx.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "config/UserInfoFile.h"
#include "config/UserPrivateConfig.h"
#include "damagedfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::wstring& s) { return std::string(CW2A(s.c_str(), CP_UTF8)); }
std::string Utf8(const CString& s) { return Utf8(std::wstring(s.GetString())); }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A home folder of its own, and no notices of other tests around.
struct DamagedFiles : ::testing::Test {
    fs::path home;

    void SetUp() override
    {
        home = fs::temp_directory_path() / ("damaged-files-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(home);
        fs::create_directories(home);
        UseHome(home);
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        platform::sys::TakeDamagedFileNotices();
        CPathFactory::SetRootsForTest(CString(), CString());
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    static void UseHome(const fs::path& folder)
    {
        CPathFactory::SetRootsForTest(CString(folder.wstring().c_str()), CPathFactory::GetResourcePath());
    }
    // The one notice recorded: it names `file`, and its copy holds `bytes`.
    static void ExpectToldAbout(const std::string& file, const std::string& bytes)
    {
        const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(Utf8(notices[0].file), file);
        EXPECT_EQ(notices[0].copy.rfind(notices[0].file + L".damaged-", 0), 0u);
        EXPECT_EQ(ReadAll(Utf8(notices[0].copy)), bytes);
    }
};

} // namespace

TEST_F(DamagedFiles, UserPrivateSettingsKeepTheKeysReadBeforeTheDamage)
{
    CUserPrivateConfig* config = CUserPrivateConfig::Instance();
    const std::string path = Utf8(CPathFactory::GetUserPrivateConfig(L"ida"));
    const std::string damaged = "{\n  \"SysClockShow\" : false,\n  \"fromPage\" : \"kept\",\n  \"ToolBarShow\" : tr";
    WriteAll(path, damaged);
    EXPECT_FALSE(config->Load(path.c_str()));
    EXPECT_FALSE(config->GetSysClockShow());
    EXPECT_TRUE(config->GetToolBarShow());
    ExpectToldAbout(path, damaged);

    // The next change writes the settings held now, and the keys read, into a new file.
    ASSERT_TRUE(config->SetRecommendNewsOn(false));
    const std::string now = ReadAll(path);
    EXPECT_NE(now.find("\"fromPage\":\"kept\""), std::string::npos);
    EXPECT_NE(now.find("\"SysClockShow\":false"), std::string::npos);
    EXPECT_NE(now.find("\"RecommendNewsOn\":false"), std::string::npos);
    EXPECT_FALSE(platform::sys::HasDamagedFileNotices());
    config->Load("");
}

TEST_F(DamagedFiles, UserInfoSealedElsewhereIsKeptAsideBeforeANewOneIsWritten)
{
    T_UsersInfo jon;
    jon.m_StrUserName = L"jon";
    ASSERT_TRUE(SaveUserInfo(jon, 1));
    ASSERT_TRUE(SaveUserShowScToolBar(L"jon", true));
    const std::string sealed = ReadAll(Utf8(CPathFactory::GetUserInfoPath()));
    // Another installation: another home folder and another key, the same file.
    const fs::path other = home / "other";
    UseHome(other);
    const std::string path = Utf8(CPathFactory::GetUserInfoPath());
    WriteAll(path, sealed);
    T_UserLoginFlags flags;
    EXPECT_FALSE(LoadUserLoginFlags(L"jon", flags));
    ExpectToldAbout(path, sealed);

    T_UsersInfo kim;
    kim.m_StrUserName = L"kim";
    kim.m_iAutoLogin = 1;
    ASSERT_TRUE(SaveUserInfo(kim, 1));
    ASSERT_TRUE(LoadUserLoginFlags(L"kim", flags));
    EXPECT_TRUE(flags.m_bAutoLogin);
    EXPECT_FALSE(platform::sys::HasDamagedFileNotices());
}

TEST_F(DamagedFiles, SystemConfigurationKeepsWhatWasReadAndLeavesTheFileForTheShippedOne)
{
    CConfigManager* config = CConfigManager::Instance();
    const std::string path = (home / "config" / "SysConfig.xml").string();
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
                                "<APP appname=\"Kept\" needMicroTrade=\"1\"/>\n<CustomCfg defuser=";
    WriteAll(path, damaged);
    config->SetSysConfigPath(CString(fs::path(path).wstring().c_str()));
    EXPECT_FALSE(config->LoadSysConfig());
    EXPECT_FALSE(config->IsRequiredKeyMissing());  // damaged: the start-up goes on
    EXPECT_NE(Utf8(config->GetLoadError()).find(path), std::string::npos);
    EXPECT_EQ(config->GetAppName(), CString(L"Kept"));
    EXPECT_TRUE(config->IsNeedMicroTrade());
    ExpectToldAbout(path, damaged);
    // Nothing is written in its place: the next start takes the shipped file again.
    config->SaveSystemConfig();
    config->SetMarketDataFlag(config->GetMarketDataFlag() + 1);
    EXPECT_FALSE(fs::exists(path));
    config->SetSysConfigPath(CString());
    config->LoadSysConfig();
}
