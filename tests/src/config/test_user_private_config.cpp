// The user's private display switches: defaults, typed readers, the welcome time, and
// the file written compact and whole.
#include "afx.h"
#include "config/UserPrivateConfig.h"
#include "damagedfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PrivateConfig : ::testing::Test {
    fs::path dir;
    fs::path file;
    CUserPrivateConfig* config = CUserPrivateConfig::Instance();

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("private-config-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "UserPrivateConfig.json";
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        config->Load("");
        platform::sys::TakeDamagedFileNotices();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    bool Load(const std::string& json)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
        return config->Load(file.string().c_str());
    }
};

TEST_F(PrivateConfig, EachSwitchReadsItsKeyAndDefaultsToOn)
{
    ASSERT_TRUE(Load("{\"ToolBarShow\": false}"));
    EXPECT_FALSE(config->GetToolBarShow());
    EXPECT_TRUE(config->GetSysClockShow());
    EXPECT_TRUE(config->GetRealtimePriceLineOn());
    EXPECT_TRUE(config->GetRecommendNewsOn());
    EXPECT_TRUE(config->GetAnanciateOn());
    EXPECT_EQ(config->GetWelcomeTime(), 0);

    // A value of another type reads as the default.
    ASSERT_TRUE(Load("{\"SysClockShow\": \"0\", \"ananciateOn\": 0, \"RecommendNewsOn\": false}"));
    EXPECT_TRUE(config->GetSysClockShow());
    EXPECT_TRUE(config->GetAnanciateOn());
    EXPECT_FALSE(config->GetRecommendNewsOn());

    // A missing file gives the defaults, not the switches of the file read before.
    fs::remove(file);
    EXPECT_FALSE(config->Load(file.string().c_str()));
    EXPECT_TRUE(config->GetRecommendNewsOn());
}

TEST_F(PrivateConfig, TypedReadersChangeTheirValueOnlyForTheirType)
{
    ASSERT_TRUE(Load("{\"b\": true, \"i\": -4, \"u\": 7, \"s\": \"text\", \"big\": 4294967295, \"zero\": 0}"));
    bool b = false;
    int i = 1;
    unsigned int u = 1;
    std::string s = "old";
    int64_t t = 5;
    config->GetBool("b", b);
    config->GetInt("i", i);
    config->GetUInt("u", u);
    config->GetString("s", s);
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -4);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(s, "text");
    config->GetInt64("big", t);
    EXPECT_EQ(t, 4294967295LL);
    t = 5;
    config->GetInt64("zero", t);  // an unsigned reading of 0 leaves the value
    EXPECT_EQ(t, 5);
    config->GetInt("s", i);
    config->GetBool("i", b);
    config->GetString("missing", s);
    EXPECT_EQ(i, -4);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "text");
}

TEST_F(PrivateConfig, WelcomeTimeKeepsItsLow32Bits)
{
    ASSERT_TRUE(Load("{}"));
    const int64_t t = (int64_t(1) << 32) + 1234;
    EXPECT_TRUE(config->SetWelcomeTime(t));
    EXPECT_EQ(config->GetWelcomeTime(), 1234);
    EXPECT_NE(ReadAll(file).find("\"WelcomeTime\":1234"), std::string::npos) << ReadAll(file);
    ASSERT_TRUE(config->Load(file.string().c_str()));
    EXPECT_EQ(config->GetWelcomeTime(), 1234);
}

// Every change is in the file at once (compact, the other keys kept), and Save rewrites
// what was loaded in compact form.
TEST_F(PrivateConfig, ChangesAreWrittenAtOnceWithTheOtherKeys)
{
    ASSERT_TRUE(Load("{\n  \"fromPage\" : \"kept\",\n  \"ToolBarShow\" : true\n}\n"));
    EXPECT_TRUE(config->Save());
    EXPECT_EQ(ReadAll(file), "{\"ToolBarShow\":true,\"fromPage\":\"kept\"}\n");
    ASSERT_TRUE(config->SetSysClockShow(false));
    EXPECT_EQ(ReadAll(file), "{\"SysClockShow\":false,\"ToolBarShow\":true,\"fromPage\":\"kept\"}\n");
    ASSERT_TRUE(config->Load(file.string().c_str()));
    EXPECT_FALSE(config->GetSysClockShow());

    // Without a path nothing is written anywhere.
    config->Load("");
    EXPECT_FALSE(config->SetToolBarShow(false));
    EXPECT_TRUE(config->Save());
    EXPECT_FALSE(config->GetToolBarShow());  // held for the session
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace

TEST_F(PrivateConfig, SavingWithoutSettingsWritesAnEmptyObjectThatReadsBackWithoutDamage)
{
    // A missing file, saved before any switch changed, then loaded again (a second login).
    ASSERT_FALSE(config->Load(file.string().c_str()));
    config->Save();
    EXPECT_EQ(ReadAll(file), "{}\n");
    EXPECT_TRUE(config->Load(file.string().c_str()));
    // An earlier version wrote "null" for the same state.
    EXPECT_TRUE(Load("null"));
    EXPECT_TRUE(config->GetToolBarShow());
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty());
    EXPECT_TRUE(fs::exists(file));
}
