// The system configuration file: defaults, required keys, the element rules and their
// lists, elements that occur twice, language-dependent codes, the write-backs and the
// authentication links.
#include "afx.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "config_test_access.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// CW2A is a temporary whose buffer dies at the end of the full expression, so the text is copied
// into the returned string at once. UTF-8 lets messages with Chinese text be searched as a
// std::string.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// Binary mode keeps line ends untranslated, so two results can be compared byte for byte to prove
// that a save left the file alone. A file that can't be opened gives an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using configtest::ConfigPtr;

// A fresh manager over a system configuration file of the test's own.
struct SysConfig : ::testing::Test {
    // The process id in the name keeps test processes running at the same time apart. Tests within
    // one process share the name, which is why SetUp empties the directory first.
    fs::path dir;
    fs::path file;
    // gtest builds a new fixture for each test, so this manager starts with no values from another
    // test. Within one test it is kept, and a second Load shows what a reload resets.
    ConfigPtr config{ConfigManagerTestAccess::New()};

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("sysconfig-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "SysConfig.xml";
        // Only the path is set here and no file is created, so a test that calls neither Write nor
        // Load runs against a missing file.
        config->SetSysConfigPath(CString(file.wstring().c_str()));
    }
    void TearDown() override
    {
        // The language belongs to a process-wide instance, not to the fixture. A test that
        // switches to traditional Chinese would otherwise change the language-dependent results of
        // the tests after it.
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        // The overload taking an error code doesn't throw, so a file still held open can't turn
        // the clean-up into a test failure.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Puts the body inside the XMLDATA root, so its elements become the root's direct children,
    // and replaces the previous content. The stream is a temporary, closed at the end of the
    // statement; the file is therefore complete before anything reads it.
    void Write(const std::string& body)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
            << body << "</XMLDATA>\n";
    }
    // Returns LoadSysConfig's own result, so that a caller can also expect a failure. The manager
    // is not renewed: values of an earlier Load are still in it when the new file is read.
    bool Load(const std::string& body)
    {
        Write(body);
        return config->LoadSysConfig();
    }
};

TEST_F(SysConfig, WithoutAFileEveryAccessorGivesItsDefault)
{
    EXPECT_FALSE(config->LoadSysConfig());
    EXPECT_NE(U8(config->GetLoadError()).find(file.string()), std::string::npos);
    // A missing file and a missing required key both make the load fail; this flag is what tells
    // them apart.
    EXPECT_FALSE(config->IsRequiredKeyMissing());
    EXPECT_EQ(config->GetFirstLogin(), 0);  // the key's own default needs its element
    EXPECT_EQ(config->GetMember(), 1);
    EXPECT_EQ(config->GetBuySellType(), 1);
    EXPECT_EQ(config->GetMarketDataBegin(), -1);
    EXPECT_EQ(config->GetMarketDataFlag(), -1);
    EXPECT_EQ(config->GetNoticeId(), CString(L"0"));
    EXPECT_EQ(config->GetNewsCenterOrgCode(), CString(L"6"));
    EXPECT_EQ(config->GetPlatCode().GetLength(), 5);
    EXPECT_EQ(config->GetMode(), 0);
    EXPECT_EQ(config->GetXmlFileUpdate(), 1);
    EXPECT_EQ(config->GetRegOn(), 1);
    EXPECT_EQ(config->GetZhmmOn(), 1);
    EXPECT_EQ(config->GetDealRecordOn(), 1);
    EXPECT_TRUE(config->GetAppName().IsEmpty());
    // Only the scheme and the 28 characters of the path are compared, which leaves the host
    // between them free to change without breaking the test.
    EXPECT_EQ(config->GetLoginWebUrl().Left(8), CString(L"https://"));
    EXPECT_EQ(config->GetLoginWebUrl().Right(28), CString(L"/index.php/Home/Public/login"));
    EXPECT_TRUE(config->IsNewToolBarReadOnly());
    EXPECT_TRUE(config->GetWelcomePageUrl().IsEmpty());
    // The lists of the files read after the login are empty until then.
    EXPECT_TRUE(config->GetQuoteMenus().empty());
    EXPECT_TRUE(config->GetNewToolBarItems().empty());
    EXPECT_TRUE(config->GetOldToolBarItems().empty());
    EXPECT_TRUE(config->GetIndexGroups().empty());
    const T_ToolBarCfg& layout = config->GetToolBarLayout();
    EXPECT_EQ(layout.m_clrText, RGB(187, 193, 199));
    EXPECT_EQ(layout.m_iKind, 4);
    EXPECT_EQ(layout.m_StrSimpleBtnFontName, CString(L"宋体"));
    EXPECT_EQ(layout.m_StrCategoryBtnFontSize, CString(L"9"));
    EXPECT_TRUE(layout.m_aColumns.empty());
    EXPECT_TRUE(config->LoadToolBarLayout());
}

// A required key missing in its element stops the walk there: what was read before stays,
// what follows is not read, and the reason names the file, the element and the key.
TEST_F(SysConfig, ARequiredKeyMissingStopsTheWalkAndIsNamed)
{
    // Each row holds one element that must fail and the key the error must name. The first two
    // rows show that an empty appname counts as missing just as an absent one does.
    struct Case {
        const char* element;
        const char* key;
    } cases[] = {
        {"<APP appname=\"\" subname=\"sub\"/>", "appname"},
        {"<APP subname=\"sub\"/>", "appname"},
        {"<Advst OpenModle=\"\"/>", "OpenModle"},
        {"<SavePrivateConfig/>", "On"},
    };
    for (const Case& c : cases) {
        // A manager of its own for each case: with a shared one, "before" could be left from the
        // previous case and the check on it would prove nothing.
        ConfigPtr fresh(ConfigManagerTestAccess::New());
        fresh->SetSysConfigPath(CString(file.wstring().c_str()));
        // The failing element stands between two good ones. CustomCfg shows that earlier values
        // stay, and REG shows that the walk doesn't go on.
        Write(std::string("<CustomCfg defuser=\"before\"/>\n") + c.element + "\n<REG url=\"after\"/>\n");
        EXPECT_FALSE(fresh->LoadSysConfig()) << c.element;
        EXPECT_TRUE(fresh->IsRequiredKeyMissing()) << c.element;
        EXPECT_EQ(fresh->GetDefUser(), CString(L"before")) << c.element;
        EXPECT_TRUE(fresh->GetRegUrl().IsEmpty()) << c.element;
        // In the APP rows the subname can stand in the very element that fails. The second row
        // gives "sub", yet it must not be taken, so the required key is checked before the
        // element's other values are stored.
        EXPECT_TRUE(fresh->GetSubName().IsEmpty()) << c.element;
        const std::string why = U8(fresh->GetLoadError());
        EXPECT_NE(why.find(file.string()), std::string::npos) << why;
        // The leading space makes the key match only at the start of a word. Without it a short
        // key such as "On" could be found inside another word of the message.
        EXPECT_NE(why.find(std::string(" ") + c.key), std::string::npos) << why;
    }
    // The keys are required only in an element that is there.
    EXPECT_TRUE(Load("<REG url=\"r\"/>\n"));
    // A load that succeeds leaves no error text, so a non-empty text can be taken as a sign of
    // failure.
    EXPECT_TRUE(config->GetLoadError().IsEmpty());
    EXPECT_TRUE(Load("<APP appname=\"Tessaro\"/><Advst OpenModle=\"2\"/><SavePrivateConfig On=\"1\"/>\n"));
    EXPECT_EQ(config->GetAppName(), CString(L"Tessaro"));
    EXPECT_EQ(config->GetOpenModle(), 2);
    EXPECT_TRUE(config->IsSavePrivateConfig());
}

TEST_F(SysConfig, AttributesFollowTheirDecodingAndConditions)
{
    ASSERT_TRUE(Load("<APP appname=\"行情\" subname=\"\" promptnet=\" 12abc\" loginError=\"\" needMicroTrade=\"-1\""
                     " Imversion=\"7\" marketIds=\"1, 1001\"/>\n"
                     "<About url=\"\" ShowStyle=\"\"/>\n"
                     "<version key=\"9.1\" orgKey=\"org\" platCode=\"\"/>\n"
                     "<Advertise Vip=\"-3\" ReadIndex=\"4\"/>\n"
                     "<CustomCfg member=\"0\" noticeId=\"\" toolbarVer=\"x\"/>\n"
                     "<UserInfo ShowType=\"2\" url=\"https://u.example.com/\"/>\n"));
    EXPECT_EQ(config->GetAppName(), CString(L"行情"));
    EXPECT_TRUE(config->GetSubName().IsEmpty());
    EXPECT_EQ(config->GetPromptNet(), 12);  // read as atoi reads it
    // This flag isn't simply "not zero": the value -1 reads as false, whereas a Vip of -3 further
    // down reads as 1.
    EXPECT_FALSE(config->IsNeedMicroTrade());
    // The 7 is reduced to a flag and comes back as 1, not as the number in the file.
    EXPECT_EQ(config->IsImVersion(), 1);
    // The blank after the comma in "1, 1001" does no harm: the list still gives the two numbers.
    EXPECT_EQ(config->GetMarketIds(), (std::vector<int>{1, 1001}));
    EXPECT_EQ(config->GetAboutShowStyle(), 0);  // an empty value leaves the default
    EXPECT_EQ(config->GetVersionNo(), CString(L"9.1"));
    EXPECT_EQ(config->GetOrgKey(), CString(L"org"));
    EXPECT_TRUE(config->GetPlatCode().IsEmpty());  // "present" even when empty
    EXPECT_EQ(config->IsVip(), 1);
    EXPECT_EQ(config->GetReadIndex(), 4);
    // An explicit 0 is kept. The default is 1, so a reader that took 0 for "not given" would fail
    // here.
    EXPECT_EQ(config->GetMember(), 0);
    // An empty noticeId gives the same "0" as a missing file, so callers don't get an empty id.
    EXPECT_EQ(config->GetNoticeId(), CString(L"0"));
    // Text that holds no number reads as 0 and doesn't make the load fail.
    EXPECT_EQ(config->GetToolbarVer(), 0);
    EXPECT_EQ(config->GetFirstLogin(), 1);  // CustomCfg without firstLogin
    EXPECT_EQ(config->GetUserInfoShowType(), 2);
    EXPECT_EQ(config->GetUserInfoUrl(), CString(L"https://u.example.com/"));
}

TEST_F(SysConfig, NetworkSettingsReplaceTheirDefaultsOnlyWithUsableValues)
{
    struct {
        const char* element;
        const wchar_t* server;
        int port;
        const wchar_t* testHost;
    } const cases[] = {
        {"", L"127.0.0.1", 32111, L"www.baidu.com"},
        {"<Network defaultServer=\"10.1.2.3\" defaultPort=\"9000\" proxyTestHost=\"web.example.com\"/>", L"10.1.2.3",
         9000, L"web.example.com"},
        {"<Network defaultServer=\" \" defaultPort=\"0\" proxyTestHost=\"\"/>", L"127.0.0.1", 32111, L"www.baidu.com"},
        {"<Network defaultPort=\"70000\"/>", L"127.0.0.1", 32111, L"www.baidu.com"},
    };
    for (const auto& c : cases) {
        // The previous case's values must not stay when a file without them is read.
        ASSERT_TRUE(Load("<APP appname=\"a\"/>\n" + std::string(c.element))) << c.element;
        EXPECT_EQ(config->GetDefaultServerAddr(), CString(c.server)) << c.element;
        EXPECT_EQ(config->GetDefaultServerPort(), c.port) << c.element;
        EXPECT_EQ(config->GetProxyTestHost(), CString(c.testHost)) << c.element;
    }
}

TEST_F(SysConfig, ListElementsBuildTheirRecords)
{
    ASSERT_TRUE(Load("<ShowBuySell>\n"
                     "  <ID Marketid=\"1\" Item=\"9\"/><ID Marketid=\"2\" Item=\"0\"/><ID Marketid=\"3\"/>\n"
                     "  <ID Marketid=\"\" Item=\"3\"/><ID Marketid=\"4\" Item=\"3\"/>\n"
                     "  <NEWVOL IsShow=\"1\"/><TYPE BuySellType=\"3\"/>\n"
                     "</ShowBuySell>\n"
                     "<ThirdPartyLogin BindUserUrl=\"https://bind.example.com/\">\n"
                     "  <Btn Name=\"一\" Pic=\"a.png\"/><Btn Name=\"二\" Url=\"https://b.example.com/\" PageName=\"p\"/>\n"
                     "</ThirdPartyLogin>\n"
                     "<HelpCenter><A Name=\"帮助\" ResId=\"1\" Url=\"https://h.example.com/\"/><B Name=\"x\"/></HelpCenter>\n"
                     "<NewsCenterTreeID><Item MenuID=\"5\" TreeID=\"11\"/><Other TreeID=\"1\"/><Item TreeID=\"\"/>"
                     "</NewsCenterTreeID>\n"
                     "<WndSize><Wnd ID=\"关于\" title=\"关于我们\" width=\"625\" height=\"470\"/><Wnd ID=\"w\"/></WndSize>\n"
                     "<QuoteMarket><market name=\"沪A\" cfmName=\"沪A.cfm\"/></QuoteMarket>\n"
                     "<RihgBarHigh><Item RihgBarHighValue=\"3\"/><Item RihgBarHighValue=\"8\"/></RihgBarHigh>\n"));
    // Five ID entries give four records, because the one with an empty Marketid is dropped; the
    // others keep the order of the file.
    const auto& buySell = config->GetBuySellMarkets();
    ASSERT_EQ(buySell.size(), 4u);
    // Pairs of market and expected levels. Item is held within 1 to 5 and a missing Item gives 5:
    // 9 becomes 5, 0 becomes 1, none becomes 5, and 3 stays 3.
    const int levels[][2] = {{1, 5}, {2, 1}, {3, 5}, {4, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buySell[i]->m_iMarketId, levels[i][0]);
        EXPECT_EQ(buySell[i]->m_iLevels, levels[i][1]) << i;
    }
    EXPECT_EQ(config->GetNewVolShow(), 1);
    EXPECT_EQ(config->GetBuySellType(), 1);  // 3 is no type: unchanged
    // The first Btn has a picture but no Url and is left out, so the button at index 0 is the
    // second one in the file.
    ASSERT_EQ(config->GetThirdPartyButtons().GetSize(), 1);
    EXPECT_EQ(config->HasThirdPartyLogin(), 1);
    EXPECT_EQ(config->GetThirdPartyButtons()[0].m_StrUrl, CString(L"https://b.example.com/"));
    EXPECT_STREQ(config->GetThirdPartyButtons()[0].m_szName, L"二");
    EXPECT_EQ(config->GetBindUserUrl(), CString(L"https://bind.example.com/"));
    // The children are named A and B and both are taken: the element name plays no part in this
    // list, unlike in NewsCenterTreeID below.
    ASSERT_EQ(config->GetHelpCenterMenus().GetSize(), 2);
    EXPECT_EQ(config->GetHelpCenterMenus()[0].m_StrResId, CString(L"1"));
    EXPECT_EQ(config->GetHelpCenterMenus()[1].m_StrName, CString(L"x"));
    // Only children named Item count, so Other is skipped. The second Item has no MenuID and an
    // empty TreeID but still makes a record, with a tree id of 0.
    ASSERT_EQ(config->GetNewsTreeIds().size(), 2u);
    EXPECT_EQ(config->GetNewsTreeIds()[0].m_iMenuID, 5);
    EXPECT_EQ(config->GetNewsTreeIds()[0].m_iTreeID, 11);
    EXPECT_EQ(config->GetNewsTreeIds()[1].m_iTreeID, 0);
    ASSERT_EQ(config->GetWndSizes().GetSize(), 2);
    // One variable serves both lookups: the 625 of the first must be overwritten by the 0 of the
    // second, not left standing.
    CWndSize size;
    ASSERT_TRUE(config->FindWndSize(L"关于", size));
    EXPECT_EQ(size.m_iWidth, 625);
    ASSERT_TRUE(config->FindWndSize(L"w", size));
    EXPECT_EQ(size.m_iWidth, 0);  // no width: 0
    // An ID must match as a whole; the first character of an existing ID finds nothing.
    EXPECT_FALSE(config->FindWndSize(L"关", size));
    ASSERT_EQ(config->GetQuoteMarkets().size(), 1u);
    EXPECT_EQ(config->GetQuoteMarkets()[0].m_StrCfmName, CString(L"沪A.cfm"));
    EXPECT_EQ(config->GetRihgBarHighValue(), 8);  // the last Item counts

    // A TYPE of 2 is taken; a button list without a usable button says there is none.
    ASSERT_TRUE(Load("<ShowBuySell><TYPE BuySellType=\"2\"/></ShowBuySell>\n"
                     "<ThirdPartyLogin><Btn Name=\"no url\"/></ThirdPartyLogin>\n"));
    EXPECT_EQ(config->GetBuySellType(), 2);
    // The new file has a ShowBuySell without ID entries, and the four records of the load before
    // must be gone.
    EXPECT_TRUE(config->GetBuySellMarkets().empty());
    EXPECT_EQ(config->HasThirdPartyLogin(), 0);
}

TEST_F(SysConfig, ALongButtonTextIsCutToItsField)
{
    const std::string name(300, 'n');
    ASSERT_TRUE(Load("<ThirdPartyLogin><Btn Name=\"" + name + "\" Url=\"u\"/></ThirdPartyLogin>\n"));
    ASSERT_EQ(config->GetThirdPartyButtons().GetSize(), 1);
    // Of 300 characters 259 remain, which with the terminating null makes 260. Both sides are
    // wrapped in std::wstring so that the texts are compared and not the pointers.
    EXPECT_EQ(std::wstring(config->GetThirdPartyButtons()[0].m_szName), std::wstring(259, L'n'));
}

// An element that occurs twice is read twice: later values win and lists are rebuilt.
TEST_F(SysConfig, DuplicateElementsAreReadInTurn)
{
    ASSERT_TRUE(Load("<APP appname=\"first\" subname=\"s1\"/>\n"
                     "<WndSize><Wnd ID=\"a\" width=\"1\" height=\"1\"/><Wnd ID=\"b\" width=\"2\" height=\"2\"/></WndSize>\n"
                     "<APP appname=\"second\"/>\n"
                     "<WndSize><Wnd ID=\"c\" width=\"3\" height=\"3\"/></WndSize>\n"
                     "<About ShowStyle=\"4\"/><About url=\"x\"/>\n"));
    // Single values are overwritten one attribute at a time, so the two APP elements merge: the
    // name comes from the second, the subname from the first.
    EXPECT_EQ(config->GetAppName(), CString(L"second"));
    EXPECT_EQ(config->GetSubName(), CString(L"s1"));  // not in the second element: kept
    // Lists behave differently from single values: the second WndSize discards a and b and leaves
    // only c, instead of adding to them.
    ASSERT_EQ(config->GetWndSizes().GetSize(), 1);
    EXPECT_EQ(config->GetWndSizes()[0].m_StrId, CString(L"c"));
    EXPECT_EQ(config->GetAboutShowStyle(), 4);  // the second About has none
    // A second load replaces a list rather than extending it.
    ASSERT_TRUE(Load("<WndSize><Wnd ID=\"d\"/></WndSize>\n"));
    ASSERT_EQ(config->GetWndSizes().GetSize(), 1);
    EXPECT_EQ(config->GetWndSizes()[0].m_StrId, CString(L"d"));
}

TEST_F(SysConfig, AdvertisementCodesFollowTheInterfaceLanguage)
{
    ASSERT_TRUE(Load("<AdvsCodeSimple WelcomAdvs=\"欢迎\" TopRightAdvs=\"右上\" AboutUsAdvs=\"关于\" LoginLeft=\"登录\""
                     " HomeBottomAdvst=\"首页\"/>\n"
                     "<AdvsCodeTraditional WelcomAdvs=\"歡迎\" TopRightAdvs=\"右上T\" AboutUsAdvs=\"關於\""
                     " LoginLeft=\"登錄\" HomeBottomAdvst=\"首頁\"/>\n"));
    // The file is loaded once and only the language changes from here on. The accessors must
    // therefore choose between the two stored sets at each call, not while loading.
    CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
    EXPECT_EQ(config->GetWelcomAdvs(), CString(L"欢迎"));
    EXPECT_EQ(config->GetTopRightAdvs(), CString(L"右上"));
    EXPECT_EQ(config->GetAboutUsAdvs(), CString(L"关于"));
    EXPECT_EQ(config->GetLoginLeft(), CString(L"登录"));
    EXPECT_EQ(config->GetHomeBottomAdvst(), CString(L"首页"));
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    EXPECT_EQ(config->GetWelcomAdvs(), CString(L"歡迎"));
    EXPECT_EQ(config->GetTopRightAdvs(), CString(L"右上T"));
    EXPECT_EQ(config->GetAboutUsAdvs(), CString(L"關於"));
    EXPECT_EQ(config->GetLoginLeft(), CString(L"登錄"));
    EXPECT_EQ(config->GetHomeBottomAdvst(), CString(L"首頁"));
    // The explicit forms do not depend on the language.
    EXPECT_EQ(config->GetWelcomAdvs(false), CString(L"欢迎"));
    EXPECT_EQ(config->GetHomeBottomAdvst(true), CString(L"首頁"));
}

TEST_F(SysConfig, FindAuthLinkIgnoresCaseAndLeavesTheFlagWithoutAMatch)
{
    // Starts as true so that a lookup which wrongly cleared the flag would be noticed.
    bool bEnabled = true;
    EXPECT_TRUE(config->FindAuthLink(L"home", 1, &bEnabled).IsEmpty());  // no component: no links
    EXPECT_TRUE(bEnabled);
    // Counts how often the source is asked, to show that the links are not cached between lookups.
    int calls = 0;
    config->SetAuthLinkSource([&calls] {
        ++calls;
        T_AuthLink a;
        a.m_StrName = L"HomeAdv";
        a.m_StrUrl1 = L"https://one.example.com/";
        a.m_StrUrl2 = L"https://two.example.com/";
        a.m_iEnabled = 0;
        // The copy has the same name with another address and the opposite flag, so a lookup that
        // took the last match instead of the first would fail both checks.
        T_AuthLink b = a;
        b.m_StrUrl1 = L"https://later.example.com/";
        b.m_iEnabled = 1;
        return std::vector<T_AuthLink>{a, b};
    });
    // The second argument chooses the address: 1 gives m_StrUrl1 here and 0 gives m_StrUrl2 below.
    // The flag is set from m_iEnabled, which is 0 in the first link.
    EXPECT_EQ(config->FindAuthLink(L"homeadv", 1, &bEnabled), CString(L"https://one.example.com/"));
    EXPECT_FALSE(bEnabled);
    EXPECT_EQ(config->FindAuthLink(L"HOMEADV", 0, &bEnabled), CString(L"https://two.example.com/"));
    // The lookups above left the flag false. It is set back so that "unchanged" can be told from
    // "cleared".
    bEnabled = true;
    EXPECT_TRUE(config->FindAuthLink(L"other", 1, &bEnabled).IsEmpty());
    EXPECT_TRUE(bEnabled);
    // The lookups for homeadv, HOMEADV and other make three; the one without a match asks the
    // source too, and the very first ran before the source was set.
    EXPECT_EQ(calls, 3);  // the component's current list each time
}

// ---- write-back -------------------------------------------------------------------------------------

// The write-backs need the application's document, whose start-with-Windows flag they save.
struct SysConfigWriteBack : SysConfig {
    CPlexarApp app;
    void SetUp() override
    {
        SysConfig::SetUp();
        // The fixture owns this document and deletes it in TearDown. The ASSERT below ends the
        // set-up if the application doesn't hand out the same object, as the write-backs would
        // then have no flag to save.
        app.m_pDocument = new CPlexarDoc;
        ASSERT_EQ(GetAppDocument(), app.m_pDocument);
    }
    void TearDown() override
    {
        // A test may already have deleted the document. It must then set the pointer to null,
        // since deleting null does nothing but deleting the old pointer again would be undefined.
        delete app.m_pDocument;
        app.m_pDocument = nullptr;
        SysConfig::TearDown();
    }
    // Reads the file from disk into the caller's doc and returns its first element of that name,
    // or null if there is none. The element belongs to doc, so doc must outlive every use of the
    // pointer.
    TiXmlElement* Element(TiXmlDocument& doc, const char* name)
    {
        EXPECT_TRUE(LoadTiXmlDoc(doc, file.wstring().c_str()));
        return doc.RootElement() ? doc.RootElement()->FirstChildElement(name) : nullptr;
    }
};

TEST_F(SysConfigWriteBack, TheChangedValuesAreWrittenAndEverythingElseStays)
{
    ASSERT_TRUE(Load("<APP appname=\"名字\" subname=\"副\"/>\n"
                     "<Advertise Vip=\"1\" ReadIndex=\"2\"/>\n"
                     "<CustomCfg member=\"3\" toolbarVer=\"5\" firstLogin=\"0\"/>\n"
                     "<Unknown keep=\"&amp;&lt;\"/>\n"));
    // Changes the value in memory only; the file still says 2 until SaveSystemConfig runs.
    config->SetReadIndex(9);
    app.m_pDocument->m_bRunAtStartup = 1;
    config->SaveSystemConfig();
    TiXmlDocument doc;
    TiXmlElement* adv = Element(doc, "Advertise");
    ASSERT_NE(adv, nullptr);
    EXPECT_STREQ(adv->Attribute("ReadIndex"), "9");
    EXPECT_STREQ(adv->Attribute("Vip"), "1");
    const TiXmlElement* custom = doc.RootElement()->FirstChildElement("CustomCfg");
    // The start-with-Windows flag of the document is saved under firstLogin: m_bRunAtStartup was
    // set to 1, which replaces the 0 in the file.
    EXPECT_STREQ(custom->Attribute("firstLogin"), "1");
    // toolbarVer and member stand in the same element as the changed key, so the save must replace
    // a single attribute and not rebuild the element.
    EXPECT_STREQ(custom->Attribute("toolbarVer"), "5");
    EXPECT_STREQ(custom->Attribute("member"), "3");
    // The value is escaped in the file and plain after parsing. Getting "&<" back shows that the
    // save escaped it again; otherwise the file would no longer be valid XML.
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("Unknown")->Attribute("keep"), "&<");
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("APP")->Attribute("appname"), "名字");
    // Read again, the values come back; the file was replaced in one step (nothing beside it).
    ConfigPtr again(ConfigManagerTestAccess::New());
    again->SetSysConfigPath(CString(file.wstring().c_str()));
    ASSERT_TRUE(again->LoadSysConfig());
    EXPECT_EQ(again->GetReadIndex(), 9);
    EXPECT_EQ(again->GetFirstLogin(), 1);
    // Counts the entries of the directory. SysConfig.xml is the one expected; a temporary file
    // left by the save would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SysConfigWriteBack, AFileWithoutTheElementsKeepsItsContent)
{
    ASSERT_TRUE(Load("<APP appname=\"n\"/>\n"));
    config->SetReadIndex(3);
    config->SaveSystemConfig();
    TiXmlDocument doc;
    // This call also fills doc, so it has to come before the checks on doc below. The save must
    // not create an element that the file lacks, even though ReadIndex was changed.
    EXPECT_EQ(Element(doc, "Advertise"), nullptr);
    EXPECT_EQ(doc.RootElement()->FirstChildElement("CustomCfg"), nullptr);
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("APP")->Attribute("appname"), "n");

    // A file that does not load is left as it is.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<XMLDATA><Advertise ReadIndex=";
    config->SaveSystemConfig();
    EXPECT_EQ(ReadAll(file), "<XMLDATA><Advertise ReadIndex=");
}

TEST_F(SysConfigWriteBack, WithoutTheDocumentNothingIsWritten)
{
    ASSERT_TRUE(Load("<Advertise ReadIndex=\"2\"/>\n"));
    const std::string before = ReadAll(file);
    // Deleted and set to null together: GetAppDocument must find no document, and TearDown deletes
    // the pointer once more.
    delete app.m_pDocument;
    app.m_pDocument = nullptr;
    // A value different from the file's 2, so that a save which went ahead would change the bytes
    // compared below.
    config->SetReadIndex(8);
    config->SaveSystemConfig();
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(SysConfigWriteBack, MarketDataFlagIsWrittenOnlyWhenItChanges)
{
    // The extra blanks between the attributes are deliberate. Writing the document out again would
    // reduce them to one, so the byte comparison notices even a save that changes no value.
    Write("<MarketData  begin=\"1\"   flag=\"3\"/>\n<Other a=\"1\"/>\n");
    // The load gives the manager the current flag of 3, against which the first SetMarketDataFlag
    // is compared.
    ASSERT_TRUE(config->LoadSysConfig());
    const std::string before = ReadAll(file);
    config->SetMarketDataFlag(3);
    EXPECT_EQ(ReadAll(file), before);  // the same value: the file is not touched
    // A changed flag reaches the file straight away; no SaveSystemConfig call is needed, unlike
    // for ReadIndex.
    config->SetMarketDataFlag(5);
    EXPECT_EQ(config->GetMarketDataFlag(), 5);
    TiXmlDocument doc;
    const TiXmlElement* data = Element(doc, "MarketData");
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->Attribute("flag"), "5");
    EXPECT_STREQ(data->Attribute("begin"), "1");
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("Other")->Attribute("a"), "1");
}

// A system configuration missing a required key stops the start-up, naming the file and
// the key in the log (no one can answer a box here).
TEST(SysConfigStartUp, ARequiredKeyMissingStopsTheStartUpNamingFileAndKey)
{
    const fs::path dir = fs::temp_directory_path() / ("sysconfig-start-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(dir);
    const fs::path file = dir / "SysConfig.xml";
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"\"/></XMLDATA>\n";
    // The start-up reads the process-wide manager, so the path has to be set on that one; a
    // manager made for the test would not be seen by InitInstance.
    CConfigManager* config = CConfigManager::Instance();
    config->SetSysConfigPath(CString(file.wstring().c_str()));
    {
        // The inner block ends the application's life before the shared manager is pointed
        // elsewhere and the directory is removed.
        CPlexarApp app;
        // Capturing must begin before InitInstance, which writes the message, and is ended right
        // after it so that a failed check below still prints to the real stderr.
        testing::internal::CaptureStderr();
        const BOOL ok = app.InitInstance();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        EXPECT_NE(log.find("APP"), std::string::npos) << log;
        EXPECT_NE(log.find("appname"), std::string::npos) << log;
        // No message loop runs in a test, so the exit step is called by hand, also after a start
        // that failed.
        app.ExitInstance();
    }
    // The shared manager outlives this test. Without a new path and another load it would keep
    // pointing at a file in the directory deleted below, and later tests would find the failed
    // state.
    config->SetSysConfigPath(CString());
    config->LoadSysConfig();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

} // namespace
