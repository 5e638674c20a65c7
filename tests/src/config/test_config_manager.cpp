// The system configuration's lists that the main menu reads: the news categories and the
// window sizes.
#include "afx.h"
#include "config/ConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ConfigLists : ::testing::Test {
    fs::path dir;
    CConfigManager* config = CConfigManager::Instance();

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("config-lists-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        config->SetSysConfigPath(CString());
        config->LoadSystemConfig();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Writes a system configuration with the given body and loads it.
    bool Load(const std::string& body)
    {
        const fs::path file = dir / "SysConfig.xml";
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                               "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
                               "<App title=\"T\"/>\n"
                            << body << "</XMLDATA>\n";
        config->SetSysConfigPath(CString(file.wstring().c_str()));
        return config->LoadSystemConfig();
    }
};

TEST_F(ConfigLists, NewsTreeAndWindowSizesAreReadInOrderSkippingUnusableEntries)
{
    ASSERT_TRUE(Load("<NewsTree>\n"
                     "  <tree id=\"11\" name=\"要闻速递\"/>\n"
                     "  <tree id=\"abc\" name=\"坏的\"/>\n"
                     "  <tree name=\"没有编号\"/>\n"
                     "  <tree id=\"0\" name=\"国内财经\"/>\n"
                     "  <tree id=\"27\"/>\n"
                     "</NewsTree>\n"
                     "<WindowSizes>\n"
                     "  <window name=\"关于\" title=\"关于我们\" width=\"625\" height=\"470\"/>\n"
                     "  <window name=\"财经日历\" title=\"日历\" width=\"1000\" height=\"700\"/>\n"
                     "  <window name=\"财经日历\" title=\"第二个\" width=\"10\" height=\"10\"/>\n"
                     "  <window title=\"无名\" width=\"10\" height=\"10\"/>\n"
                     "  <window name=\"零宽\" width=\"0\" height=\"10\"/>\n"
                     "</WindowSizes>\n"));

    const auto& tree = config->GetNewsTreeList();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].m_iTreeId, 11);
    EXPECT_EQ(tree[0].m_StrName, CString(L"要闻速递"));
    EXPECT_EQ(tree[1].m_iTreeId, 0);
    EXPECT_EQ(tree[2].m_iTreeId, 27);
    EXPECT_TRUE(tree[2].m_StrName.IsEmpty());

    const auto& sizes = config->GetWndSizeList();
    ASSERT_EQ(sizes.size(), 3u);
    CWndSize size;
    ASSERT_TRUE(config->FindWndSize(L"财经日历", size));  // the first of that name
    EXPECT_EQ(size.m_StrTitle, CString(L"日历"));
    EXPECT_EQ(size.m_iWidth, 1000);
    EXPECT_EQ(size.m_iHeight, 700);
    ASSERT_TRUE(config->FindWndSize(L"关于", size));
    EXPECT_EQ(size.m_iWidth, 625);
    EXPECT_FALSE(config->FindWndSize(L"零宽", size));
    EXPECT_FALSE(config->FindWndSize(L"财经", size));  // names compare whole
}

TEST_F(ConfigLists, AConfigurationWithoutTheListsLeavesThemEmpty)
{
    ASSERT_TRUE(Load("<NewsTree><tree id=\"5\"/></NewsTree>\n"
                     "<WindowSizes><window name=\"财经日历\" width=\"1\" height=\"1\"/></WindowSizes>\n"));
    ASSERT_EQ(config->GetNewsTreeList().size(), 1u);
    ASSERT_EQ(config->GetWndSizeList().size(), 1u);

    // Read again from a file that has neither: nothing of the earlier file stays.
    ASSERT_TRUE(Load(""));
    EXPECT_TRUE(config->GetNewsTreeList().empty());
    EXPECT_TRUE(config->GetWndSizeList().empty());
    CWndSize size;
    EXPECT_FALSE(config->FindWndSize(L"财经日历", size));
}

} // namespace
