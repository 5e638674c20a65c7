// Page addresses resolved from the URL configuration, query values, the etc
// configuration and cookie domains.
#include "commonlib/EtcConfig.h"
#include "commonlib/UrlParser.h"
#include "commonlib_test_support.h"
#include "damagedfile.h"

using namespace cltest;

class UrlTest : public HomeFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, since the configuration is written into the home folder.
        HomeFixture::SetUp();
        WriteAll(home + "/config/UrlConfig.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"UrlConfig\">\n"
                 "  <url name=\"Home\" value=\"https://portal.example.test/pc/index.html\"/>\n"
                 "  <url name=\"webnewsscroll\" value=\"https://news.example.test/scroll?theme=black&amp;uid=0\"/>\n"
                 "  <url name=\"newsHk\" value=\"http://hk.example.test:8080/news#top\"/>\n"
                 "  <url name=\"customStockModle\" value=\"https://model.example.test/custom\"/>\n"
                 "</XMLDATA>\n");
        // The configuration is one object shared by the whole process; without the reload it could
        // still answer from what an earlier test left in it.
        CUrlConfig::Instance()->Reload();
    }
    void TearDown() override
    {
        // Drops the addresses that a test set with SetUrl, so that they do not reach the next one.
        CUrlConfig::Instance()->Reload();
        CEtcXmlConfig::Instance()->Reload();
        HomeFixture::TearDown();
    }
};

TEST_F(UrlTest, AliasesResolveFromTheConfigurationFile)
{
    UrlParser home(L"alias://Home");
    EXPECT_TRUE(home.IsAlias());
    EXPECT_EQ(U(home.GetAliasName()), "Home");
    EXPECT_EQ(U(home.GetUrl()), "https://portal.example.test/pc/index.html");
    EXPECT_EQ(U(UrlParser(L"alias://home").GetUrl()), "https://portal.example.test/pc/index.html");  // any case
    // An unknown alias gives an empty address, not an error or the alias text itself.
    EXPECT_EQ(U(UrlParser(L"alias://notConfigured").GetUrl()), "");
    EXPECT_EQ(U(CUrlConfig::Instance()->GetUrl(L"customStockModle")), "https://model.example.test/custom");
    EXPECT_EQ(U(CUrlConfig::Instance()->GetUrl("missing")), "");
}

// A page the program ships answers from the resource folder unless the configuration names
// another address for it.
TEST_F(UrlTest, AShippedPageIsItsOwnDefault)
{
    // The default is built from the alias: html/<alias>/index.html in the resource folder. The
    // lookup ignores case, but the path keeps the case of the folder.
    const std::string shipped = "file://" + res + "/html/webCapitalflow/index.html";
    EXPECT_EQ(U(UrlParser(L"alias://webCapitalflow").GetUrl()), shipped);
    EXPECT_EQ(U(CUrlConfig::Instance()->GetUrl(L"WEBCAPITALFLOW")), shipped) << "any case";
    CUrlConfig::Instance()->SetUrl(L"webCapitalflow", L"https://flow.example.test/page");
    EXPECT_EQ(U(UrlParser(L"alias://webCapitalflow").GetUrl()), "https://flow.example.test/page");
    // The company page of the F10 view.
    EXPECT_EQ(U(UrlParser(L"alias://stockF10").GetUrl()), "file://" + res + "/html/stockF10/index.html");
}

TEST_F(UrlTest, QueryValuesAreSetReplacedAndMergedIntoTheConfiguredAddress)
{
    // The configured address already has theme=black and uid=0: uid is replaced where it stands,
    // theme is left alone and the token is added at the end.
    UrlParser p(L"alias://webnewsscroll");
    p.SetQueryValue(L"uid", L"12345", true);
    // The value is passed plain and escaped on the way in: a blank becomes %20, "&", "=" and "/"
    // are escaped so that they cannot split the query, and 中 becomes its three UTF-8 bytes.
    // Reading it back undoes this, so callers must not escape values themselves.
    p.SetQueryValue(L"access_token", L"a b&c=d/中", true);
    EXPECT_EQ(U(p.GetUrl()),
              "https://news.example.test/scroll?theme=black&uid=12345&access_token=a%20b%26c%3Dd%2F%E4%B8%AD");
    EXPECT_EQ(U(p.GetQueryValue(L"access_token")), "a b&c=d/中");

    // This address has a port and a fragment but no query: the pairs must go in before "#top", and
    // the port must stay.
    UrlParser hk(L"alias://newsHk");
    hk.SetQueryValue(L"userid", L"u1");
    hk.SetQueryValue(L"language", L"S");
    hk.SetQueryValue(L"stockcode", L"600000");
    EXPECT_EQ(U(hk.GetUrl()), "http://hk.example.test:8080/news?userid=u1&language=S&stockcode=600000#top");

    // A plain address: values are rewritten in place; emptied values stay as names.
    UrlParser room(L"https://live.example.test/room?roomid=7&question=why&x=1");
    EXPECT_EQ(U(room.GetHost()), "live.example.test");
    EXPECT_EQ(U(room.GetPath()), "/room");
    room.SetQueryValue(L"roomid", L"");
    room.SetQueryValue(L"question", L"");
    EXPECT_EQ(U(room.GetUrl()), "https://live.example.test/room?roomid=&question=&x=1");
    room.SetQueryValue(L"x", L"2", false);  // without replace: another pair
    EXPECT_EQ(U(room.GetQuery()), "roomid=&question=&x=1&x=2");
    room.SetQueryValue(L"x", L"3");  // replace: the first takes it, the others go
    EXPECT_EQ(U(room.GetQuery()), "roomid=&question=&x=3");
    room.RemoveQueryValue(L"x");
    // The missing slash between host and path is added.
    room.SetPath(L"PCtgweb/newslist/index.html");
    // With true the pairs join those already there, and the leading "?" is dropped.
    room.SetQuery(L"?a=1", true);
    EXPECT_EQ(U(room.GetUrl()), "https://live.example.test/PCtgweb/newslist/index.html?roomid=&question=&a=1");
}

TEST_F(UrlTest, ConfigurationChangesAreSeenAfterReload)
{
    // The parser is made before the address changes and still gives the new one: an alias is
    // resolved at each GetUrl, not once in the constructor.
    UrlParser p(L"alias://Home");
    CUrlConfig::Instance()->SetUrl(L"Home", L"https://other.example.test/");
    EXPECT_EQ(U(p.GetUrl()), "https://other.example.test/");
    // SetUrl changes the loaded values only, so a reload brings back those of the file.
    CUrlConfig::Instance()->Reload();
    EXPECT_EQ(U(p.GetUrl()), "https://portal.example.test/pc/index.html");
}

TEST_F(UrlTest, EtcConfigurationReadsAndWrites)
{
    WriteAll(home + "/config/etc.xml",
             "<XMLDATA data=\"etc\"><section name=\"BeiJingString\">"
             "<key name=\"特色(&amp;T)\" value=\"京城特色\"/></section></XMLDATA>");
    CEtcXmlConfig::Instance()->Reload();
    CString v;
    // The key is looked up in its plain form, while the file holds "&" escaped.
    EXPECT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"BeiJingString", L"特色(&T)", L"x", v));
    EXPECT_EQ(U(v), "京城特色");
    // The result tells whether the key was found; when it was not, the default is put into the
    // value, so a caller may use the value either way.
    EXPECT_FALSE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"BeiJingString", L"其他", L"其他", v));
    EXPECT_EQ(U(v), "其他");
    // A null default clears the value, which still held the text of the call before.
    EXPECT_FALSE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"TBWnd", L"trade", nullptr, v));
    EXPECT_TRUE(v.IsEmpty());

    // Quotes, "&" and angle brackets would break the file if they were written unescaped.
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"TBWnd", L"trade", L"/opt/trade \"x\"&<y>"));
    CEtcXmlConfig::Instance()->Reload();  // read back from the file
    EXPECT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"TBWnd", L"trade", nullptr, v));
    EXPECT_EQ(U(v), "/opt/trade \"x\"&<y>");
    // Writing one section must not lose the others.
    EXPECT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"BeiJingString", L"特色(&T)", nullptr, v));
}

TEST_F(UrlTest, CookieDomainsAndTheInfoAddressFile)
{
    WriteAll(home + "/config/CookieConfig.xml",
             "<XMLDATA data=\"cookie\"><cookie name=\"portal\" domain=\".example.test\"/>"
             "<cookie name=\"nodomain\"/><cookie name=\"news\" domain=\"news.example.test\"/></XMLDATA>");
    std::vector<CookieConfig> cookies;
    CCookieConfig::Instance()->GetCookies(cookies);
    // Three entries are in the file; the one without a domain is left out.
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(U(cookies[0].m_strDomain), ".example.test");
    EXPECT_EQ(U(cookies[1].m_strName), "news");

    WriteAll(home + "/config/InfoAddress.ini", "[info_address]\nnews_url=https://news.example.test/n\n");
    EXPECT_EQ(U(GetInfoAddressFilePath()), home + "/config/InfoAddress.ini");
    EXPECT_EQ(U(GetPrivateProfileStringPlexar(L"info_address", L"news_url", L"", GetInfoAddressFilePath())),
              "https://news.example.test/n");
}

TEST_F(UrlTest, DamagedEtcConfigurationIsKeptAsideBeforeAWriteReplacesIt)
{
    // Clears notices left by earlier tests, so that the single one counted below belongs to this
    // write.
    platform::sys::TakeDamagedFileNotices();
    const std::string file = home + "/config/etc.xml";
    // The text breaks off inside the second section, after the key of the first one is complete,
    // so there is something to rescue.
    const std::string damaged = "<XMLDATA data=\"etc\"><section name=\"TBWnd\"><key name=\"quote\" value=\"/opt/q\"/>"
                                "</section><section name=\"Other\"><key name=";
    WriteAll(file, damaged);
    CEtcXmlConfig::Instance()->Reload();
    // The write would replace the damaged file, so this is the step that has to put the copy aside
    // first.
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"TBWnd", L"trade", L"/opt/t"));
    const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(U(notices[0].file), file);
    // The copy holds the damaged bytes unchanged, including the part that could not be read.
    EXPECT_EQ(ReadAll(U(notices[0].copy)), damaged);
    // The new file holds what was read before the damage and the new value.
    CEtcXmlConfig::Instance()->Reload();
    // Read after a reload, so both values come from the file and not from memory.
    CString v;
    EXPECT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"TBWnd", L"quote", nullptr, v));
    EXPECT_EQ(U(v), "/opt/q");
    EXPECT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"TBWnd", L"trade", nullptr, v));
    EXPECT_EQ(U(v), "/opt/t");
}
