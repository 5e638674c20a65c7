// A user's proxy file: the text it is written as, the password never in clear, a file of an
// older release with a plain password, and what a reader refuses.
#include "afx.h"
#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"
#include "config/ProxyInfoFile.h"
#include "damagedfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// Saves, plants and reads a user's proxy settings under a temporary home folder, and checks them
// at three levels: the sealed bytes on disk, the unsealed text, and the struct that LoadProxyInfo
// fills. The fixture redirects CPathFactory before each test, so the functions under test and the
// helpers resolve the same path for a user name. WritePlain seals hand-written text, which lets a
// test give the reader content that SaveProxyInfo would not write. The redirected root outlives
// the fixture object, so TearDown has to put it back.
std::string Utf8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

struct ProxyInfoFile : ::testing::Test {
    fs::path home;
    void SetUp() override
    {
        // The process id keeps two test runs at the same time apart. Tests of one process share
        // the name, so the folder is emptied first.
        home = fs::temp_directory_path() / ("proxy-info-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(home);
        fs::create_directories(home);
        CPathFactory::SetRootsForTest(CString(home.wstring().c_str()), CPathFactory::GetResourcePath());
    }
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(CString(), CString());
        // With an error_code, remove_all does not throw, so a file still held open cannot turn the
        // clean-up into a failure.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    static std::string Path(const wchar_t* user) { return Utf8(CPathFactory::GetProxyInfoPath(user)); }
    static std::string Raw(const wchar_t* user)
    {
        // A file that cannot be opened gives an empty string, so callers must rule that out before
        // they check that some text is absent.
        std::ifstream in(Path(user), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Plain(const wchar_t* user)
    {
        std::string bytes;
        CCodeFile::ReadPlainFile(CPathFactory::GetProxyInfoPath(user).GetString(), bytes);
        return bytes;
    }
    // Writes the file as another program (or an older release) would, sealed as the path is.
    static void WritePlain(const wchar_t* user, const std::string& text)
    {
        fs::create_directories(fs::path(Path(user)).parent_path());
        // ASSERT_TRUE leaves only this helper: after a failed write the calling test still goes
        // on.
        ASSERT_TRUE(CCodeFile::WritePlainFile(CPathFactory::GetProxyInfoPath(user).GetString(), text));
    }
};

T_ProxyFile Sample(const wchar_t* password)
{
    T_ProxyFile f;
    f.m_iUseProxy = 1;
    f.m_iGreenChannel = 1;
    f.m_Proxy.m_iProxyType = T_ProxySetting::EPTHttp;
    f.m_Proxy.m_StrAddress = L"proxy.example.com";
    f.m_Proxy.m_iPort = 8080;
    // The name holds all five characters that XML escapes in an attribute, so one save covers each
    // of them.
    f.m_Proxy.m_StrUserName = L"u<&>\"'";
    f.m_Proxy.m_StrPassword = password;
    return f;
}

TEST_F(ProxyInfoFile, WrittenAsTheFixedTextSealedAndWithTheProtectedPassword)
{
    ASSERT_TRUE(SaveProxyInfo(L"alice", Sample(L"p\"&<>'w 密码")));
    const std::string raw = Raw(L"alice");
    // On empty bytes the two searches below would pass without proving anything.
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.find("ProxyInfo"), std::string::npos) << "sealed on disk";
    EXPECT_EQ(raw.find("proxy.example.com"), std::string::npos);

    std::string text = Plain(L"alice");
    std::smatch m;
    // The capture runs up to the next double quote, which is the one closing the attribute. ASSERT
    // is needed because m[1] and m.position(1) mean nothing without a match.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("ProxyUserPwd=\"([^\"]*)\"")));
    const std::string stored = m[1];
    // A password stored in clear would begin with p and an escaped quote.
    EXPECT_EQ(stored.find("p&quot;"), std::string::npos);
    std::string plain;
    ASSERT_TRUE(CCodeFile::UnprotectText(stored, plain));
    EXPECT_EQ(plain, "p\"&<>'w 密码");
    // The protected password is checked by unprotecting it, then masked so that the rest can be
    // compared as a literal. The match refers to positions in this string, so it must not be used
    // after the replacement.
    text.replace(size_t(m.position(1)), stored.size(), "*");
    // Compared byte for byte, including the space after app= and the two spaces after Proxy.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                    "<XMLDATA version=\"1.0\" app= \"plexar\" data=\"ProxyInfo\">\n"
                    "<ProxyInfo><Proxy  bUseProxy=\"1\" ProxyType=\"1\" ProxyAddress=\"proxy.example.com\""
                    " ProxyPort=\"8080\" ProxyUserName=\"u&lt;&amp;&gt;&quot;&apos;\" ProxyUserPwd=\"*\""
                    " GreenChannel=\"1\"/>\n"
                    "</ProxyInfo></XMLDATA>");

    T_ProxyFile back;
    ASSERT_TRUE(LoadProxyInfo(L"alice", back));
    EXPECT_EQ(back.m_iUseProxy, 1);
    EXPECT_EQ(back.m_iGreenChannel, 1);
    EXPECT_EQ(back.m_Proxy.m_iProxyType, 1);
    EXPECT_EQ(back.m_Proxy.m_StrAddress, CString(L"proxy.example.com"));
    EXPECT_EQ(back.m_Proxy.m_iPort, 8080);
    EXPECT_EQ(back.m_Proxy.m_StrUserName, CString(L"u<&>\"'"));
    EXPECT_EQ(back.m_Proxy.m_StrPassword, CString(L"p\"&<>'w 密码"));
    EXPECT_FALSE(LoadProxyInfo(L"bob", back)) << "each user has a file of his own";
}

TEST_F(ProxyInfoFile, APlainPasswordOfAnOlderFileIsReadAndProtectedByTheNextSave)
{
    // The password stands here unprotected and GreenChannel is left out, so one file covers both
    // fallbacks of the reader.
    WritePlain(L"alice", "<?xml version=\"1.0\"?><XMLDATA><ProxyInfo><Proxy bUseProxy=\"1\" ProxyType=\"2\""
                         " ProxyAddress=\"10.0.0.1\" ProxyPort=\"1080\" ProxyUserName=\"\" ProxyUserPwd=\"oldpass\"/>"
                         "</ProxyInfo></XMLDATA>");
    T_ProxyFile f;
    ASSERT_TRUE(LoadProxyInfo(L"alice", f));
    EXPECT_EQ(f.m_Proxy.m_StrPassword, CString(L"oldpass"));
    EXPECT_EQ(f.m_iGreenChannel, 0) << "missing GreenChannel";
    ASSERT_TRUE(SaveProxyInfo(L"alice", f));
    EXPECT_EQ(Plain(L"alice").find("oldpass"), std::string::npos);
    T_ProxyFile back;
    // Loading again also proves that the search above looked at a readable file and that
    // protecting the password did not lose it.
    ASSERT_TRUE(LoadProxyInfo(L"alice", back));
    EXPECT_EQ(back.m_Proxy.m_StrPassword, CString(L"oldpass"));
}

TEST_F(ProxyInfoFile, AReaderTakesNothingFromAnIncompleteFile)
{
    // User name and password are missing here, yet the complete case loads: those two are
    // optional, the other four are not.
    const std::string full = "bUseProxy=\"1\" ProxyType=\"3\" ProxyAddress=\"a\" ProxyPort=\"9\"";
    struct {
        const char* what;
        std::string text;
        bool ok;
    } const cases[] = {
        {"complete", "<XMLDATA><ProxyInfo><Proxy " + full + "/></ProxyInfo></XMLDATA>", true},
        {"no bUseProxy", "<XMLDATA><ProxyInfo><Proxy ProxyType=\"3\" ProxyAddress=\"a\" ProxyPort=\"9\"/></ProxyInfo></XMLDATA>",
         false},
        {"no ProxyType", "<XMLDATA><ProxyInfo><Proxy bUseProxy=\"1\" ProxyAddress=\"a\" ProxyPort=\"9\"/></ProxyInfo></XMLDATA>",
         false},
        {"no ProxyAddress", "<XMLDATA><ProxyInfo><Proxy bUseProxy=\"1\" ProxyType=\"3\" ProxyPort=\"9\"/></ProxyInfo></XMLDATA>",
         false},
        {"no ProxyPort", "<XMLDATA><ProxyInfo><Proxy bUseProxy=\"1\" ProxyType=\"3\" ProxyAddress=\"a\"/></ProxyInfo></XMLDATA>",
         false},
        {"another first child", "<XMLDATA><Other/><ProxyInfo><Proxy " + full + "/></ProxyInfo></XMLDATA>", false},
        {"Proxy not first", "<XMLDATA><ProxyInfo><Other/><Proxy " + full + "/></ProxyInfo></XMLDATA>", false},
        {"not XML", "<XMLDATA><ProxyInfo>", false},
    };
    // The cases overwrite one file in turn. The malformed one has to stay last, because the checks
    // after the loop look at the state it leaves.
    for (const auto& c : cases) {
        WritePlain(L"alice", c.text);
        T_ProxyFile f;
        // A mark for partial reads: in the case without ProxyPort the address "a" is present, so a
        // reader that filled the struct as it went along would leave "a" here.
        f.m_Proxy.m_StrAddress = L"untouched";
        EXPECT_EQ(LoadProxyInfo(L"alice", f), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(f.m_Proxy.m_iProxyType, 3);
            EXPECT_EQ(f.m_Proxy.m_StrAddress, CString(L"a"));
            EXPECT_TRUE(f.m_Proxy.m_StrUserName.IsEmpty());
        } else {
            EXPECT_EQ(f.m_Proxy.m_StrAddress, CString(L"untouched")) << c.what;
        }
    }
    // The damaged file is kept aside, so a later save does not write over it.
    EXPECT_FALSE(fs::exists(Path(L"alice")));
    // Taking the notices also empties the list, which this fixture does not do itself.
    EXPECT_FALSE(platform::sys::TakeDamagedFileNotices().empty());
    T_ProxyFile f;
    EXPECT_FALSE(LoadProxyInfo(L"nobody", f)) << "no file";
    EXPECT_FALSE(LoadProxyInfo(L"", f)) << "no user";
    EXPECT_FALSE(SaveProxyInfo(L"", f)) << "a file belongs to a user";
}

} // namespace
