// The configuration files read around the login: the clipboard markets, the quote menus,
// the new and old tool-bar files (scrambled) and the indicator groups.
#include "afx.h"
#include "app/FileScrambler.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config_test_access.h"
#include "damagedfile.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// A home folder of its own, entered as the current folder (the files are named relative
// to it), and a fresh manager.
struct ConfigFiles : ::testing::Test {
    fs::path home;
    fs::path oldCwd;
    fs::path shipped;  // the shipped configuration files
    configtest::ConfigPtr config = configtest::NewConfig();

    void SetUp() override
    {
        home = fs::temp_directory_path() / ("config-files-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(home);
        fs::create_directories(home / "config");
        fs::create_directories(home / "no-resources");
        const CString res = CPathFactory::GetResourcePath();
        if (!res.IsEmpty())
            shipped = fs::path(U8(res)) / "config";
        // No shipped file is copied in: each test writes the files it reads.
        CPathFactory::SetRootsForTest(CString(home.wstring().c_str()),
                                      CString((home / "no-resources").wstring().c_str()));
        oldCwd = fs::current_path();
        fs::current_path(home);
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        platform::sys::TakeDamagedFileNotices();
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        fs::current_path(oldCwd);
        CPathFactory::SetRootsForTest(CString(), CString());
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    void WriteFile(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Doc(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\">\n" + body +
               "</XMLDATA>\n";
    }
    // A tool-bar file as it ships: scrambled.
    void WriteToolBar(const fs::path& path, const std::string& body)
    {
        WriteFile(path, Doc(body));
        ASSERT_EQ(EncryptFileInPlace(CString(path.wstring().c_str())), 0);
    }
};

// ---- clipboard markets ------------------------------------------------------------------------------

TEST_F(ConfigFiles, ClipboardMarketsKeepTheWholeNumbersOfTheFirstList)
{
    WriteFile(home / "config" / "ClipboardMarket.xml",
              Doc("<list><market id=\"1001\"/><market id=\"12a\"/><other id=\"7\"/><market/>"
                  "<market id=\"2002\"/><market id=\"-5\"/></list>\n"));
    ASSERT_TRUE(config->LoadClipboardMarket("CONFIG/ClipboardMarket.xml"));
    EXPECT_EQ(config->GetClipboardMarkets(), (std::vector<int>{1001, 2002}));

    // A missing file keeps the earlier list.
    EXPECT_FALSE(config->LoadClipboardMarket("CONFIG/Nothing.xml"));
    EXPECT_EQ(config->GetClipboardMarkets(), (std::vector<int>{1001, 2002}));

    // The first child must be the list, even when a list follows; a root without children fails.
    for (const char* body : {"<head/><list><market id=\"1\"/></list>\n", ""}) {
        WriteFile(home / "config" / "ClipboardMarket.xml", Doc(body));
        EXPECT_FALSE(config->LoadClipboardMarket("CONFIG/ClipboardMarket.xml")) << body;
        EXPECT_TRUE(config->GetClipboardMarkets().empty()) << body;
    }
}

// ---- quote menus --------------------------------------------------------------------------------------

TEST_F(ConfigFiles, QuoteMenusTakeTheirDefaultsAndEveryChildAsAnItem)
{
    WriteFile(home / "config" / "QuoteMenu.xml",
              Doc("<Quote><Menu SimpleName=\"丢掉\"/></Quote>\n"
                  "<Other><Menu SimpleName=\"也不读\"/></Other>\n"
                  "<Quote>\n"
                  "  <Menu/>\n"
                  "  <Menu SimpleName=\"沪深\" TraditionalName=\"滬深\" virtualId=\"v1\" Marketid=\"1\" Pic=\"x\" "
                  "cfmName=\"沪深.cfm\">\n"
                  "    <Item marketType=\"1\" Marketid=\"1001\" SimpleName=\"深圳A股\" Pic=\"3\"/>\n"
                  "    <Anything/>\n"
                  "  </Menu>\n"
                  "  <NotAMenu/>\n"
                  "</Quote>\n"));
    ASSERT_TRUE(config->LoadQuoteMenu());
    const auto& menus = config->GetQuoteMenus();
    ASSERT_EQ(menus.size(), 2u);  // only the last Quote counts
    EXPECT_EQ(menus[0].m_iMarketId, -1);
    EXPECT_EQ(menus[0].m_iPic, 7);
    EXPECT_TRUE(menus[0].m_StrSimpleName.IsEmpty());
    EXPECT_TRUE(menus[0].m_aItems.empty());
    EXPECT_EQ(menus[1].m_StrSimpleName, CString(L"沪深"));
    EXPECT_EQ(menus[1].m_StrTraditionalName, CString(L"滬深"));
    EXPECT_EQ(menus[1].m_StrVirtualId, CString(L"v1"));
    EXPECT_EQ(menus[1].m_iMarketId, 1);
    EXPECT_EQ(menus[1].m_iPic, 0);  // not a number
    EXPECT_EQ(menus[1].m_StrCfmName, CString(L"沪深.cfm"));
    ASSERT_EQ(menus[1].m_aItems.size(), 2u);
    EXPECT_EQ(menus[1].m_aItems[0].m_iMarketType, 1);
    EXPECT_EQ(menus[1].m_aItems[0].m_iMarketId, 1001);
    EXPECT_EQ(menus[1].m_aItems[0].m_StrSimpleName, CString(L"深圳A股"));
    EXPECT_EQ(menus[1].m_aItems[0].m_iPic, 3);
    EXPECT_EQ(menus[1].m_aItems[1].m_iMarketId, -1);
    EXPECT_EQ(menus[1].m_aItems[1].m_iPic, 7);

    // A damaged file fails, is moved aside and leaves the list; a root without Quote empties nothing.
    WriteFile(home / "config" / "QuoteMenu.xml", "<XMLDATA><Quote><Menu SimpleName=");
    EXPECT_FALSE(config->LoadQuoteMenu());
    EXPECT_EQ(config->GetQuoteMenus().size(), 2u);
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 1u);
    WriteFile(home / "config" / "QuoteMenu.xml", Doc("<Other/>\n"));
    EXPECT_TRUE(config->LoadQuoteMenu());
    EXPECT_EQ(config->GetQuoteMenus().size(), 2u);
}

// ---- tool bars -----------------------------------------------------------------------------------------

TEST_F(ConfigFiles, NewToolBarReadsItsItemsAndNumbersSubItemsThroughTheFile)
{
    WriteToolBar(home / "config" / "toolbar_new.xml",
                 "<Item Command=\"100\" Code=\"\" SimpleName=\"自选股\" TraditionalName=\"自選股\" Pic=\"2\" "
                 "FixedType=\"1\" iX=\"3\" iY=\"4\">\n"
                 "  <SubItem Code=\"\" SimpleName=\"自选股\"/>\n"
                 "  <SubItem SimpleName=\"无代码\" Pic=\"5\"/>\n"
                 "</Item>\n"
                 "<Item SimpleName=\"无代码\" Hide=\"0\">\n"
                 "  <SubItem Code=\"K1\" SimpleName=\"第二\"/>\n"
                 "</Item>\n"
                 "<Item Hide=\"-1\"/>\n");
    ASSERT_TRUE(config->LoadNewToolBar(CString()));
    EXPECT_TRUE(config->IsNewToolBarReadOnly());  // no readonly attribute
    const auto& items = config->GetNewToolBarItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_iCommand, 100);
    EXPECT_TRUE(items[0].m_bHasCode);
    EXPECT_EQ(items[0].m_StrCode, CString(L"ZXG"));  // the initials of its name
    EXPECT_EQ(items[0].m_StrTraditionalName, CString(L"自選股"));
    EXPECT_EQ(items[0].m_iFixedType, 1);
    EXPECT_EQ(items[0].m_iX, 3);
    EXPECT_EQ(items[0].m_iY, 4);
    EXPECT_TRUE(items[0].m_bHide);  // without Hide: hidden
    ASSERT_EQ(items[0].m_aSubItems.size(), 2u);
    EXPECT_EQ(items[0].m_aSubItems[0].m_iNumber, 9000);
    EXPECT_EQ(items[0].m_aSubItems[0].m_StrCode, CString(L"ZXG"));
    EXPECT_EQ(items[0].m_aSubItems[1].m_iNumber, 9001);
    EXPECT_FALSE(items[0].m_aSubItems[1].m_bHasCode);
    EXPECT_TRUE(items[0].m_aSubItems[1].m_StrCode.IsEmpty());
    EXPECT_EQ(items[0].m_aSubItems[1].m_iPic, 5);
    EXPECT_EQ(items[1].m_iCommand, -1);
    EXPECT_FALSE(items[1].m_bHasCode);
    EXPECT_TRUE(items[1].m_StrCode.IsEmpty());  // no Code attribute: no code made up
    EXPECT_FALSE(items[1].m_bHide);
    ASSERT_EQ(items[1].m_aSubItems.size(), 1u);
    EXPECT_EQ(items[1].m_aSubItems[0].m_iNumber, 9002);  // follows the first item's last
    EXPECT_EQ(items[1].m_aSubItems[0].m_StrCode, CString(L"K1"));
    EXPECT_FALSE(items[2].m_bHide);

    // readonly="0" clears the flag; a second load replaces the list.
    WriteToolBar(home / "config" / "toolbar_new.xml", "<Item Command=\"7\"/>\n");
    fs::path file = home / "config" / "toolbar_new.xml";
    WriteFile(file, "<?xml version=\"1.0\"?>\n<XMLDATA readonly=\"0\"><Item Command=\"7\"/></XMLDATA>\n");
    ASSERT_EQ(EncryptFileInPlace(CString(file.wstring().c_str())), 0);
    ASSERT_TRUE(config->LoadNewToolBar(L"pwtn01"));  // the same as no organisation code
    EXPECT_FALSE(config->IsNewToolBarReadOnly());
    ASSERT_EQ(config->GetNewToolBarItems().size(), 1u);
    EXPECT_EQ(config->GetNewToolBarItems()[0].m_iCommand, 7);
}

TEST_F(ConfigFiles, NewToolBarOfAnOrganisationIsTakenFromItsOwnFolder)
{
    WriteToolBar(home / "config" / "toolbar_new.xml", "<Item Command=\"1\"/>\n");
    WriteToolBar(std::string(CW2A(CPathFactory::GetSaveConfigFileName(L"toolbar_new.xml", L"org7"), CP_UTF8)),
                 "<Item Command=\"2\"/>\n");
    ASSERT_TRUE(config->LoadNewToolBar(L"org7"));
    ASSERT_EQ(config->GetNewToolBarItems().size(), 1u);
    EXPECT_EQ(config->GetNewToolBarItems()[0].m_iCommand, 2);
    ASSERT_TRUE(config->LoadNewToolBar(L"other"));  // no private copy: the public one
    EXPECT_EQ(config->GetNewToolBarItems()[0].m_iCommand, 1);
}

TEST_F(ConfigFiles, OldToolBarSkipsSubItemsWithoutACommandAndNumbersOnWithoutAGap)
{
    WriteToolBar(home / "config" / "toolbar_old.xml",
                 "<Item Command=\"300\" Code=\"\" SimpleTip=\"自选股\" TraditionaTip=\"自選股\" Pic=\"6\">\n"
                 "  <SubItem Code=\"401\" SimpleTip=\"一\" TraditionaTip=\"壹\" Pic=\"1\"/>\n"
                 "  <SubItem SimpleTip=\"无命令\"/>\n"
                 "  <SubItem Code=\"-3\"/>\n"
                 "  <SubItem Code=\"402\"/>\n"
                 "</Item>\n"
                 "<Item Code=\"OWN\"><SubItem Code=\"403\"/></Item>\n");
    ASSERT_TRUE(config->LoadOldToolBar());
    const auto& items = config->GetOldToolBarItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].m_iCommand, 300);
    EXPECT_EQ(items[0].m_StrCode, CString(L"ZXG"));
    EXPECT_EQ(items[0].m_StrTraditionalTip, CString(L"自選股"));
    EXPECT_EQ(items[0].m_iPic, 6);
    ASSERT_EQ(items[0].m_aSubItems.size(), 2u);
    EXPECT_EQ(items[0].m_aSubItems[0].m_iNumber, 12000);
    EXPECT_EQ(items[0].m_aSubItems[0].m_iCommand, 401);
    EXPECT_EQ(items[0].m_aSubItems[0].m_StrTraditionalTip, CString(L"壹"));
    EXPECT_EQ(items[0].m_aSubItems[1].m_iNumber, 12001);
    EXPECT_EQ(items[0].m_aSubItems[1].m_iCommand, 402);
    EXPECT_EQ(items[1].m_iCommand, -1);
    EXPECT_EQ(items[1].m_StrCode, CString(L"OWN"));
    ASSERT_EQ(items[1].m_aSubItems.size(), 1u);
    EXPECT_EQ(items[1].m_aSubItems[0].m_iNumber, 12002);
}

// Only a scrambled file is a tool-bar file: a plain or missing one fails and leaves the
// lists; a scrambled one that holds no document empties only the old list and is moved aside.
TEST_F(ConfigFiles, ToolBarFilesThatAreNotScrambledOrNotDocumentsFail)
{
    WriteToolBar(home / "config" / "toolbar_new.xml", "<Item Command=\"1\"/>\n");
    WriteToolBar(home / "config" / "toolbar_old.xml", "<Item Command=\"2\"/>\n");
    ASSERT_TRUE(config->LoadNewToolBar(CString()));
    ASSERT_TRUE(config->LoadOldToolBar());

    WriteFile(home / "config" / "toolbar_new.xml", Doc("<Item Command=\"9\"/>\n"));
    WriteFile(home / "config" / "toolbar_old.xml", Doc("<Item Command=\"9\"/>\n"));
    EXPECT_FALSE(config->LoadNewToolBar(CString()));
    EXPECT_FALSE(config->LoadOldToolBar());
    ASSERT_EQ(config->GetNewToolBarItems().size(), 1u);
    ASSERT_EQ(config->GetOldToolBarItems().size(), 1u);

    fs::remove(home / "config" / "toolbar_new.xml");
    EXPECT_FALSE(config->LoadNewToolBar(CString()));
    EXPECT_EQ(config->GetNewToolBarItems().size(), 1u);

    for (const char* name : {"toolbar_new.xml", "toolbar_old.xml"}) {
        const fs::path file = home / "config" / name;
        WriteFile(file, "<XMLDATA><Item Command=");
        ASSERT_EQ(EncryptFileInPlace(CString(file.wstring().c_str())), 0);
    }
    EXPECT_TRUE(config->LoadNewToolBar(CString()));
    EXPECT_EQ(config->GetNewToolBarItems().size(), 1u);
    EXPECT_TRUE(config->LoadOldToolBar());
    EXPECT_TRUE(config->GetOldToolBarItems().empty());
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 2u);
    EXPECT_FALSE(fs::exists(home / "config" / "toolbar_new.xml"));
}

// ---- indicator groups ------------------------------------------------------------------------------

TEST_F(ConfigFiles, IndicatorGroupsKeepTheFirstOfANameAndAnswerBothScripts)
{
    WriteFile(home / "config" / "IndexGroup.xml",
              Doc("<GroupIndexs Indexname=\"趋势指标\">\n"
                  "  <Index name=\"MA\" region=\"0\" regionMainIndex=\"1\"/>\n"
                  "  <Anything name=\"Stelmar指标\"/>\n"
                  "</GroupIndexs>\n"
                  "<GroupIndexs Indexname=\"趋势指标\"><Index name=\"dropped\"/></GroupIndexs>\n"
                  "<Other Indexname=\"x\"/>\n"
                  "<GroupIndexs><Index name=\"unnamed\"/></GroupIndexs>\n"));
    ASSERT_TRUE(config->LoadIndexGroup());
    EXPECT_EQ(config->GetIndexGroups().size(), 2u);
    std::vector<T_IndexGroupItem> items(1);
    config->GetIndexGroup(L"趋势指标", items);  // appended to what the caller holds
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].m_StrName, CString(L"MA"));
    EXPECT_EQ(items[1].m_iRegion, 0);
    EXPECT_EQ(items[1].m_iRegionMainIndex, 1);
    EXPECT_EQ(items[2].m_iRegion, -1);
    EXPECT_EQ(items[2].m_iRegionMainIndex, 0);
    EXPECT_EQ(items[2].m_StrName, CString(L"Stelmar指标"));

    items.clear();
    config->GetIndexGroup(L"没有", items);
    EXPECT_TRUE(items.empty());

    // The traditional form of the name finds the group while the language is traditional,
    // and the Stelmar indicator's name comes in that script.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    config->GetIndexGroup(L"趨勢指標", items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].m_StrName, CString(L"Stelmar指標")) << U8(items[1].m_StrName);

    // A missing file empties the map.
    fs::remove(home / "config" / "IndexGroup.xml");
    EXPECT_FALSE(config->LoadIndexGroup());
    EXPECT_TRUE(config->GetIndexGroups().empty());
}

// The shipped files read as they are.
TEST_F(ConfigFiles, TheShippedFilesLoad)
{
    if (shipped.empty())
        GTEST_SKIP() << "no resource folder";
    for (const char* name : {"ClipboardMarket.xml", "QuoteMenu.xml", "IndexGroup.xml", "toolbar_new.xml",
                             "toolbar_old.xml"})
        fs::copy_file(shipped / name, home / "config" / name, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(config->LoadClipboardMarket("CONFIG/ClipboardMarket.xml"));
    EXPECT_FALSE(config->GetClipboardMarkets().empty());
    EXPECT_TRUE(config->LoadQuoteMenu());
    EXPECT_FALSE(config->GetQuoteMenus().empty());
    EXPECT_TRUE(config->LoadIndexGroup());
    EXPECT_FALSE(config->GetIndexGroups().empty());
    EXPECT_TRUE(config->LoadNewToolBar(CString()));
    EXPECT_FALSE(config->GetNewToolBarItems().empty());
    EXPECT_TRUE(config->LoadOldToolBar());
    EXPECT_FALSE(config->GetOldToolBarItems().empty());
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty());
}

} // namespace
