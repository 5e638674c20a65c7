// The login's web session: the user token and web tokens the authentication hands over,
// the token files (sealed, in the private folder), the session cookies of the configured
// service hosts, and the addresses and ids of the browser window before and after login.
#include "app/AppServices.h"
#include "cefclient/ClientApp.h"
#include "cefclient/CefEngine.h"
#include "cefclient/WndCef.h"

#include "app/session_support.h"
#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The converter's buffer lives only until the end of the expression, so the text is copied into a
// string before it goes.
std::string U8(const CString& s)
{
    return std::string(CW2A(s.GetString(), CP_UTF8));
}

// The reader's answer is not looked at. The text "null" gives a null value, which the tests below
// use as the reply that carries no document.
Json::Value Parse(const char* text)
{
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

// The data manager is one shared instance and the fixture does not reset it, so tokens stored by
// one test are still there for the next. Tests therefore store what they are about to compare, or
// compare with a value read beforehand.
struct Session : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "websession", L"webuser", home, center));
        // One exact host and one wildcard. The wildcard covers a.web.testco.example but not
        // web.testco.example itself, and the cookie test relies on that difference.
        CConfigManager::Instance()->SetTrustedPageHosts({L"svc.testco.example", L"*.web.testco.example"});
    }
    void TearDown() override
    {
        // The host list belongs to the shared configuration, so it is emptied here or it would
        // still apply in later tests.
        CConfigManager::Instance()->SetTrustedPageHosts({});
        apptest::EndHomeSession(center, home);
    }
    apptest::NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    std::filesystem::path home;
    CHttpExtendDataManager* data = CHttpExtendDataManager::Instance();
};

TEST(UserToken, OnlyWellTypedMembersAreTaken)
{
    CHttpExtendDataManager* data = CHttpExtendDataManager::Instance();
    // Gives the shared instance a known start, since the first row expects exactly these values to
    // survive.
    data->SetUserData(11, "first");
    // The rows run on one instance and build on each other: uid and token are the state after the
    // row, not what the row carries. The two members are judged apart. With 1.5 as uid the number
    // is refused and INT_MIN from the row before stays, while "t2" in the same document is taken.
    // 4294967296 is 2 to the power 32 and leaves 42 in place; -2147483648 just fits.
    struct Case {
        const char* json;
        bool answer;
        int uid;
        const char* token;
    } cases[] = {
        {"null", false, 11, "first"},
        {"{\"uid\":42,\"access_token\":\"tok\"}", true, 42, "tok"},
        {"{\"uid\":\"43\",\"access_token\":7}", true, 42, "tok"},  // wrong types: ignored
        {"{\"uid\":4294967296}", true, 42, "tok"},                  // outside 32 bits
        {"{\"uid\":-2147483648}", true, INT_MIN, "tok"},
        {"{\"uid\":1.5,\"access_token\":\"t2\"}", true, INT_MIN, "t2"},
        {"{}", true, INT_MIN, "t2"},
    };
    for (const Case& c : cases) {
        // The answer tells whether there was a document, not whether something was taken from it:
        // "{}" gives true and changes nothing, null gives false.
        EXPECT_EQ(data->OnUserToken(Parse(c.json)), c.answer) << c.json;
        EXPECT_EQ(data->GetUserId(), c.uid) << c.json;
        EXPECT_STREQ(data->GetAccessToken(), c.token) << c.json;
    }
}

TEST(WebTokens, WithoutADocumentNothingIsTaken)
{
    CHttpExtendDataManager* data = CHttpExtendDataManager::Instance();
    // Earlier tests may have left a token in the shared instance, so the check is for "unchanged"
    // and not for "empty".
    const CString before = data->GetWebTokens().m_StrToken;
    // This differs from a session whose user has logged out: there the answer is false too, but
    // the token is kept.
    EXPECT_FALSE(data->OnWebTokens(Parse("{\"token\":\"never-kept\"}"), 0));
    EXPECT_EQ(data->GetWebTokens().m_StrToken, before);
    EXPECT_FALSE(data->RegisterWithPlugin());
}

TEST_F(Session, TokenFilesAreSealedInThePrivateFolder)
{
    // All five tokens are set, so that what an earlier test left behind cannot show up in the
    // comparisons below.
    ASSERT_TRUE(data->OnWebTokens(Parse("{\"rfToken\":\"rf-1\",\"scToken\":\"sc-1\",\"token\":\"tk-1\","
                                        "\"X-SessionId\":\"sid-1\",\"x-jwt\":\"jwt-1\"}"),
                                  7));
    // A later call with one token keeps the others; a non-string member changes nothing.
    ASSERT_TRUE(data->OnWebTokens(Parse("{\"token\":\"tk-2\",\"x-jwt\":5}"), 3));
    const T_WebTokens t = data->GetWebTokens();
    // "rf-1" and "jwt-1" come from the first call. The second one had no rfToken, and its x-jwt
    // was the number 5, which is ignored.
    EXPECT_EQ(t.m_StrRfToken, CString(L"rf-1"));
    EXPECT_EQ(t.m_StrToken, CString(L"tk-2"));
    EXPECT_EQ(t.m_StrJwt, CString(L"jwt-1"));

    // One call writes both files, and the two must hold the same content.
    for (const CString& path : {CHttpExtendDataManager::GetTokenFilePath(), CHttpExtendDataManager::GetPhoneTokenFilePath()}) {
        SCOPED_TRACE(U8(path));
        // Position 0 means the path begins with the private folder; a folder found further inside
        // the path would give a larger number, and none at all -1.
        EXPECT_EQ(path.Find(CPathFactory::GetPrivatePath()), 0);
        std::string plain;
        ASSERT_TRUE(CCodeFile::ReadPlainFile(path, plain));
        const Json::Value file = Parse(plain.c_str());
        EXPECT_EQ(file["token"].asString(), "tk-2");
        EXPECT_EQ(file["rfToken"].asString(), "rf-1");
        EXPECT_EQ(file["x-jwt"].asString(), "jwt-1");
        // Compared as a Json value and not through a conversion, because a missing member would be
        // null, which converts to false but does not equal it.
        EXPECT_EQ(file["telAuth"], Json::Value(false));  // kind 3
        EXPECT_EQ(file["channel"].asString(), "PC");
        EXPECT_EQ(file["userId"].asString(), U8(center->GetCurrentUser()->m_StrUserId));
        EXPECT_EQ(plain.find('\n'), std::string::npos);  // one compact line
        // Sealed: the bytes on disk do not hold the tokens.
        std::ifstream in(std::string(CW2A(path, CP_UTF8)), std::ios::binary);
        std::stringstream raw;
        raw << in.rdbuf();
        // Checked first: a file that could not be opened would hold no token either and would pass
        // the next line.
        EXPECT_FALSE(raw.str().empty());
        EXPECT_EQ(raw.str().find("tk-2"), std::string::npos);
    }
    // A document without tokens still rewrites the file: kind 7 turns telAuth from false to true.
    ASSERT_TRUE(data->OnWebTokens(Parse("{}"), 7));
    std::string plain;
    ASSERT_TRUE(CCodeFile::ReadPlainFile(CHttpExtendDataManager::GetTokenFilePath(), plain));
    EXPECT_EQ(Parse(plain.c_str())["telAuth"], Json::Value(true));
}

// Nobody logged in yet: the tokens are kept for later, no file is written and the answer
// says so. A token file that cannot be written keeps the other from nothing.
TEST_F(Session, TokensWithoutAUserAreKeptAndOneFileFailingLeavesTheOther)
{
    namespace fs = std::filesystem;
    const fs::path file = std::string(CW2A(CHttpExtendDataManager::GetTokenFilePath(), CP_UTF8));
    const fs::path phone = std::string(CW2A(CHttpExtendDataManager::GetPhoneTokenFilePath(), CP_UTF8));
    // Files already present would spoil the checks that none is written. Removing one that does
    // not exist is no error.
    fs::remove(file);
    fs::remove(phone);
    // Logging out clears the current user but leaves the data manager as it is, so the next call
    // meets a document without a user.
    center->Logout();
    ASSERT_EQ(center->GetCurrentUser(), nullptr);
    EXPECT_FALSE(data->OnWebTokens(Parse("{\"token\":\"kept-for-later\"}"), 0));
    EXPECT_EQ(data->GetWebTokens().m_StrToken, CString(L"kept-for-later"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(phone));

    CString error;
    // The login brings the user back. The token kept above reaches a file with the next call of
    // OnWebTokens.
    ASSERT_TRUE(center->OfflineLogin(L"webuser", error)) << U8(error);
    // The first file cannot be replaced: it is read-only.
    std::ofstream(file, std::ios::binary) << "old";
    // Done after the marker text is written, as the stream could not open a read-only file for
    // writing.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The answer is true although one of the two files fails.
    EXPECT_TRUE(data->OnWebTokens(Parse("{\"scToken\":\"sc-9\"}"), 0));
    {
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old");
    }
    std::string plain;
    ASSERT_TRUE(CCodeFile::ReadPlainFile(CHttpExtendDataManager::GetPhoneTokenFilePath(), plain));
    EXPECT_EQ(Parse(plain.c_str())["scToken"].asString(), "sc-9");
    // The reply held only scToken, so this value can only come from the one kept while nobody was
    // logged in.
    EXPECT_EQ(Parse(plain.c_str())["token"].asString(), "kept-for-later");
    fs::remove(file);
}

TEST_F(Session, CookiesGoOnlyToServiceHostsInTokenOrder)
{
    {
        // The inner block closes the stream, so the whole file is on disk before InitCef is
        // called.
        std::ofstream out(home / "config" / "CookieConfig.xml");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cookies>"
               "<cookie name=\"a\" domain=\"svc.testco.example\"/>"
               "<cookie name=\"b\" domain=\"ads.other.example\"/>"
               "<cookie name=\"c\" domain=\"a.web.testco.example\"/>"
               "<cookie name=\"e\" domain=\".web.testco.example\"/>"
               "<cookie name=\"d;x\" domain=\"svc.testco.example\"/>"
               "</cookies>";
    }
    // The semicolon in "t;k" is deliberate: this token must be missing from the cookies of both
    // hosts, while the other four go out.
    ASSERT_TRUE(data->OnWebTokens(Parse("{\"rfToken\":\"rf\",\"scToken\":\"sc\",\"token\":\"t;k\","
                                        "\"X-SessionId\":\"sid\",\"x-jwt\":\"jwt\"}"),
                                  0));
    // The waiting list is shared by the whole program and may already hold cookies, so the
    // comparison starts at this index.
    const size_t before = CWndCef::GetWaitingCookies().size();
    ClientApp app2;
    // The -1 does not mean failure here, as the next line finds the library initialised.
    EXPECT_EQ(app2.InitCef(nullptr), -1);
    EXPECT_TRUE(ClientApp::IsLibraryInitialised());
    // Pages carry the program's user agent, not the engine's.
    EXPECT_EQ(CWndCef::GetEngineUserAgent(), GetBrowserUserAgent());
    EXPECT_GE(CWndCef::GetEngineUserAgent().Find(L"Vexa/"), 0);
    const std::vector<T_CefCookie> all = CWndCef::GetWaitingCookies();
    ASSERT_GE(all.size(), before);
    std::vector<std::string> got;
    for (size_t i = before; i < all.size(); ++i) {
        EXPECT_EQ(all[i].m_strUrl, "https://" + all[i].m_strDomain);
        got.push_back(all[i].m_strDomain + " " + all[i].m_strName + "=" + all[i].m_strValue);
    }
    // Other hosts get none (".web..." would reach web.testco.example itself, which is no
    // service host); a ";" in a value or an entry's name skips that cookie only.
    const std::vector<std::string> expected = {
        "svc.testco.example rfToken=rf",         "svc.testco.example scToken=sc",
        "svc.testco.example X-SessionId=sid",    "svc.testco.example x-jwt=jwt",
        "a.web.testco.example rfToken=rf",       "a.web.testco.example scToken=sc",
        "a.web.testco.example X-SessionId=sid",  "a.web.testco.example x-jwt=jwt",
    };
    // Order counts too: first by entry in the file, then by token. Of the five entries only the
    // first and third pass, and of five tokens four are usable, which makes 2 x 4 = 8 cookies. The
    // names come from the tokens, not from the entries.
    EXPECT_EQ(got, expected);
}

TEST(PageAddressOrder, UserValuesFollowTheQueryInOrderAndTheExtraTextLast)
{
    CConfigManager::Instance()->SetTrustedPageHosts({L"svc.testco.example"});
    // The session is filled by hand, so no login is needed. Theme and language are not set, which
    // is why only their keys are looked for below.
    CWndCef::T_PageSession s;
    s.bLoggedIn = true;
    s.iUserId = 987;
    s.StrAccessToken = L"acc";
    const std::string u = U8(CWndCef::BuildPageUrl(L"https://svc.testco.example/p.html?x=1", s));
    size_t at = u.find("?x=1");
    ASSERT_NE(at, std::string::npos) << u;
    // The position moves on with each key found, so a key that stands before its predecessor fails
    // even though it is present.
    for (const char* key : {"&regFrom=PC", "&theme=", "&lang=", "&uid=987", "&access_token=acc"}) {
        const size_t next = u.find(key);
        ASSERT_NE(next, std::string::npos) << key << " in " << u;
        EXPECT_GT(next, at) << key << " in " << u;
        at = next;
    }
    // Before the login (no document here) the address is kept as given, the extra text after it.
    CWndCef wnd;
    wnd.SetUrl(L"https://svc.testco.example/p.html?x=1", L"&more");
    EXPECT_EQ(wnd.GetUrl(), CString(L"https://svc.testco.example/p.html?x=1&more"));
    // No window, no browser.
    EXPECT_EQ(wnd.GetBrowserId(), -1);
    // No fixture cleans up after this test, so it empties the shared host list itself.
    CConfigManager::Instance()->SetTrustedPageHosts({});
}

// The counterpart of the check without a document, where the same call answers false.
TEST_F(Session, RegisteredWithTheAuthenticationComponent)
{
    EXPECT_TRUE(data->RegisterWithPlugin());
    EXPECT_TRUE(data->IsRegistered());
}

} // namespace
