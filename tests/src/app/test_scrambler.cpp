// The file scrambler: its byte format, round trips, files it must refuse, and
// in-place replacement that never loses the original or leaves a temporary.
#include "app/FileScrambler.h"
#include "commonlib/CodeConvert.h"
#include "config/ConfigManager.h"

#include "afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

CString W(const std::string& s) { return CString(Utf8ToUnicode(s).c_str()); }

std::string Xored(std::string bytes, const std::string& key)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

// Content that crosses the 64 KiB read chunks at a length that is no multiple of the key.
std::string LongContent()
{
    std::string s;
    for (int i = 0; i < 200003; ++i)
        s += char((i * 7 + i / 256) & 0xFF);
    return s;
}

class ScramblerTest : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override
    {
        char tmpl[] = "/tmp/vexa-scrambler-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override
    {
        if (m_configured)
            Configure(L"", L"");
        CConfigManager::Instance()->SetSysConfigPath(CString());
        if (m_configured)
            CConfigManager::Instance()->LoadSysConfig();
        std::string cmd = "chmod -R u+w '" + root + "' && rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // The scrambler's settings as the system configuration gives them (no element when both are empty).
    void Configure(const std::wstring& key, const std::wstring& phrase)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA>";
        if (!key.empty() || !phrase.empty())
            xml += "<Scrambler key=\"" + UnicodeToUtf8(key) + "\" checkPhrase=\"" + UnicodeToUtf8(phrase) + "\"/>";
        xml += "</XMLDATA>\n";
        WriteBytes(root + "/SysConfig.xml", xml);
        CConfigManager::Instance()->SetSysConfigPath(W(root + "/SysConfig.xml"));
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        m_configured = true;
    }

private:
    bool m_configured = false;
};

TEST_F(ScramblerTest, ConfiguredKeyAndPhraseGiveTheDocumentedBytes)
{
    // An eight-character phrase is 16 GBK bytes: the header is as long as the phrase. A key of
    // five characters shows that the key starts again at the first content byte.
    Configure(L"A1b2C", L"测试用的校验短语");
    const std::string key = "A1b2C", phrase = UnicodeToGbk32(L"测试用的校验短语");
    ASSERT_EQ(phrase.size(), 16u);
    const std::string file = root + "/tool.xml";
    const std::string plain = "abcdefghi";
    WriteBytes(file, plain);

    ASSERT_EQ(EncryptFileInPlace(W(file)), 0);
    const std::string scrambled = ReadBytes(file);
    EXPECT_EQ(scrambled, Xored(phrase, key) + Xored(plain, key));
    EXPECT_EQ(scrambled[16], char('a' ^ 'A'));
    EXPECT_EQ(scrambled[16 + 5], char('f' ^ 'A'));

    std::string out = "stale";
    EXPECT_TRUE(Decrypt(W(file), out));
    EXPECT_EQ(out, plain);
    EXPECT_EQ(DecryptFileInPlace(W(file)), 0);
    EXPECT_EQ(ReadBytes(file), plain);
}

TEST_F(ScramblerTest, RoundTripsRestoreEveryByteUnderTheDefaults)
{
    const T_ScramblerKeys keys = GetScramblerKeys();
    EXPECT_EQ(keys.key, GetDefaultScramblerKey());
    EXPECT_EQ(keys.key.size(), 8u);
    EXPECT_EQ(keys.phrase, GetDefaultScramblerCheckPhrase());
    ASSERT_EQ(keys.phrase.size(), 32u);  // 16 Chinese characters in GBK

    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"nine bytes", "<a>1</a>\n"},
        {"zeros and every byte value", std::string("\0\0x\0", 4) + allBytes},
        {"long", LongContent()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = root + "/data.xml";
        WriteBytes(file, c.content);
        ASSERT_EQ(EncryptFileInPlace(W(file)), 0);
        const std::string scrambled = ReadBytes(file);
        ASSERT_EQ(scrambled.size(), 32 + c.content.size());
        EXPECT_EQ(scrambled, Xored(keys.phrase, keys.key) + Xored(c.content, keys.key));

        std::string out;
        EXPECT_TRUE(Decrypt(W(file), out));
        EXPECT_TRUE(out == c.content);
        EXPECT_EQ(DecryptFileInPlace(W(file)), 0);
        EXPECT_TRUE(ReadBytes(file) == c.content);
        EXPECT_EQ(Entries(root), std::set<std::string>{"data.xml"});
    }

    // Scrambled twice, it takes two unscramblings.
    const std::string file = root + "/twice.xml";
    WriteBytes(file, "<twice/>");
    ASSERT_EQ(EncryptFileInPlace(W(file)), 0);
    ASSERT_EQ(EncryptFileInPlace(W(file)), 0);
    EXPECT_EQ(ReadBytes(file).size(), 64u + 8u);
    EXPECT_EQ(DecryptFileInPlace(W(file)), 0);
    EXPECT_EQ(DecryptFileInPlace(W(file)), 0);
    EXPECT_EQ(ReadBytes(file), "<twice/>");
    EXPECT_EQ(DecryptFileInPlace(W(file)), 1);
}

TEST_F(ScramblerTest, FilesNotScrambledWithThisPairAreRefusedAndLeftAlone)
{
    const std::string text = "<toolbar><item id=\"1\"/></toolbar> long enough to fill a header";
    const std::string sample = root + "/sample.xml";
    WriteBytes(sample, text);
    ASSERT_EQ(EncryptFileInPlace(W(sample)), 0);
    const std::string scrambled = ReadBytes(sample);

    Configure(L"87654321", L"");  // the default phrase under another key
    const std::string otherKey = root + "/other-key.xml";
    WriteBytes(otherKey, text);
    ASSERT_EQ(EncryptFileInPlace(W(otherKey)), 0);
    Configure(L"", L"");

    WriteBytes(root + "/plain.xml", text);
    WriteBytes(root + "/cut.xml", scrambled.substr(0, 31));
    WriteBytes(root + "/empty.xml", "");
    for (const char* name : {"plain.xml", "cut.xml", "empty.xml", "other-key.xml"}) {
        SCOPED_TRACE(name);
        const std::string file = root + "/" + name;
        const std::string before = ReadBytes(file);
        EXPECT_EQ(DecryptFileInPlace(W(file)), 1);
        EXPECT_EQ(ReadBytes(file), before);
        std::string out = "stale";
        EXPECT_FALSE(Decrypt(W(file), out));
        EXPECT_TRUE(out.empty());
    }
    // The refusals left nothing behind.
    EXPECT_EQ(Entries(root), (std::set<std::string>{"SysConfig.xml", "sample.xml", "plain.xml", "cut.xml",
                                                    "empty.xml", "other-key.xml"}));
}

TEST_F(ScramblerTest, UnreadableSourcesAreReportedWithoutChanges)
{
    ::mkdir((root + "/folder.xml").c_str(), 0755);
    for (const char* name : {"missing.xml", "folder.xml"}) {
        SCOPED_TRACE(name);
        const CString path = W(root + "/" + name);
        EXPECT_EQ(EncryptFileInPlace(path), -1);
        EXPECT_EQ(DecryptFileInPlace(path), -1);
        std::string out = "stale";
        EXPECT_FALSE(Decrypt(path, out));
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(Entries(root), std::set<std::string>{"folder.xml"});
    EXPECT_TRUE(Entries(root + "/folder.xml").empty());
}

TEST_F(ScramblerTest, AFailedReplacementKeepsTheSourceAndLeavesNoTemporary)
{
    // A read-only file cannot be replaced (for root too): the finished result cannot be put
    // in its place, so the operation fails and the file keeps its content.
    const std::string plain = root + "/locked.xml";
    WriteBytes(plain, "<locked/>");
    const std::string scrambled = root + "/locked-scrambled.xml";
    WriteBytes(scrambled, "<locked-scrambled/>");
    ASSERT_EQ(EncryptFileInPlace(W(scrambled)), 0);
    const std::string scrambledBytes = ReadBytes(scrambled);
    ASSERT_TRUE(::SetFileAttributesW(W(plain), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesW(W(scrambled), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(EncryptFileInPlace(W(plain)), -2);
    EXPECT_EQ(ReadBytes(plain), "<locked/>");
    EXPECT_EQ(DecryptFileInPlace(W(scrambled)), -2);
    EXPECT_EQ(ReadBytes(scrambled), scrambledBytes);
    std::string out;
    EXPECT_TRUE(Decrypt(W(scrambled), out));  // reading needs no replacement
    EXPECT_EQ(out, "<locked-scrambled/>");
    EXPECT_EQ(Entries(root), (std::set<std::string>{"locked.xml", "locked-scrambled.xml"}));
}

TEST_F(ScramblerTest, TheTemporaryIsPrivateToTheFilesFolderWhateverThePathSpelling)
{
    // Files under the old shared temporary name beside the file stay untouched; relative and
    // backslash spellings work from the current folder.
    ::mkdir((root + "/sub").c_str(), 0755);
    WriteBytes(root + "/tmp.xml", "someone else's");
    WriteBytes(root + "/sub/tmp.xml", "someone else's too");
    wchar_t old[1024] = {};
    ASSERT_GT(::GetCurrentDirectoryW(1024, old), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(W(root)));
    const struct {
        const wchar_t* path;
        const char* file;
    } cases[] = {
        {L"bare.xml", "bare.xml"},
        {L"sub\\back.xml", "sub/back.xml"},
        {L"./sub/slash.xml", "sub/slash.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(root + "/" + c.file, "<x>content</x>");
        EXPECT_EQ(EncryptFileInPlace(c.path), 0);
        EXPECT_EQ(ReadBytes(root + "/" + c.file).size(), 32u + 14u);
        EXPECT_EQ(DecryptFileInPlace(c.path), 0);
        EXPECT_EQ(ReadBytes(root + "/" + c.file), "<x>content</x>");
    }
    ASSERT_TRUE(::SetCurrentDirectoryW(old));
    EXPECT_EQ(Entries(root), (std::set<std::string>{"sub", "tmp.xml", "bare.xml"}));
    EXPECT_EQ(Entries(root + "/sub"), (std::set<std::string>{"tmp.xml", "back.xml", "slash.xml"}));
    EXPECT_EQ(ReadBytes(root + "/tmp.xml"), "someone else's");
    EXPECT_EQ(ReadBytes(root + "/sub/tmp.xml"), "someone else's too");
}

TEST_F(ScramblerTest, UnusableSettingsFallBackToTheDefaults)
{
    const std::string key = GetDefaultScramblerKey(), phrase = GetDefaultScramblerCheckPhrase();
    const struct {
        std::wstring key, phrase;
        std::string expectKey, expectPhrase;
    } cases[] = {
        {L"12345678", L"ABC", "12345678", "ABC"},
        {L"k", L"校验", "k", UnicodeToGbk32(L"校验")},
        {L"密钥1234", L"", key, phrase},             // not ASCII
        {std::wstring(65, L'7'), L"", key, phrase},  // too long
        {L"", std::wstring(256, L'长'), key, phrase},  // 512 GBK bytes: the header must stay below that
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeToUtf8(c.key));
        Configure(c.key, c.phrase);
        const T_ScramblerKeys keys = GetScramblerKeys();
        EXPECT_EQ(keys.key, c.expectKey);
        EXPECT_EQ(keys.phrase, c.expectPhrase);
    }
    // A configuration read later without the element goes back to the defaults.
    Configure(L"", L"");
    EXPECT_EQ(GetScramblerKeys().key, key);
    EXPECT_EQ(GetScramblerKeys().phrase, phrase);
}

}  // namespace
