// The installation's renaming of feature-menu captions and the command -> text table that
// the frame stores while it fills that menu.
#include "common/SpecialMenuCaptions.h"

#include "afx.h"

#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct CaptionsFixture : ::testing::Test {
    fs::path home;
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("captions-home-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(home);
        fs::create_directories(home / "config");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CEtcXmlConfig::Instance()->Reload();
    }
    void TearDown() override
    {
        CSpecialMenuCaptions::Instance()->SetMenuTexts({});
        CPathFactory::SetRootsForTest(L"", L"");
        CEtcXmlConfig::Instance()->Reload();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
};

TEST_F(CaptionsFixture, ConfiguredCaptionsAreReplacedOthersKept)
{
    CSpecialMenuCaptions* captions = CSpecialMenuCaptions::Instance();
    ASSERT_EQ(captions, CSpecialMenuCaptions::Instance());
    // Without the section every caption stays as it is.
    EXPECT_EQ(captions->TranslateMenuCaption(L"交易"), CString(L"交易"));
    EXPECT_TRUE(captions->TranslateMenuCaption(nullptr).IsEmpty());

    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"BeiJingString", L"交易", L"模拟交易"));
    CEtcXmlConfig::Instance()->Reload();
    EXPECT_EQ(captions->TranslateMenuCaption(L"交易"), CString(L"模拟交易"));
    EXPECT_EQ(captions->TranslateMenuCaption(L"资讯"), CString(L"资讯"));
}

TEST_F(CaptionsFixture, MenuTextTableIsReplacedAsAWhole)
{
    CSpecialMenuCaptions* captions = CSpecialMenuCaptions::Instance();
    std::map<int, CString> texts;
    captions->GetMenuTexts(texts);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(captions->GetMenuText(35107).IsEmpty());

    // The frame's refill: copy out, change some commands, store back; the others stay.
    captions->SetMenuTexts({{35107, L"MACD"}, {35125, L"短线精灵"}});
    captions->GetMenuTexts(texts);
    texts[35107] = L"KDJ";
    texts[35108] = L"BOLL";
    captions->SetMenuTexts(texts);
    EXPECT_EQ(captions->GetMenuText(35107), CString(L"KDJ"));
    EXPECT_EQ(captions->GetMenuText(35108), CString(L"BOLL"));
    EXPECT_EQ(captions->GetMenuText(35125), CString(L"短线精灵"));
    EXPECT_TRUE(captions->GetMenuText(35140).IsEmpty());
    // The copy handed out is the caller's own.
    texts.clear();
    EXPECT_EQ(captions->GetMenuText(35107), CString(L"KDJ"));
}

} // namespace
