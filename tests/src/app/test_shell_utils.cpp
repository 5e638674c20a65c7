// The shell's small utilities: SHA-1 text, product version and modification
// time of files, the resource path, the URL-cache cleaner and the download's
// failure contract.
#include "app/ShellUtils.h"
#include "commonlib/CodeConvert.h"

#include "afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace {

// Checks the hash, version, time, path, cache and download helpers against fixed answers, their
// failure results included. Tests that need real files use the ShellFiles fixture: SetUp makes a
// new temporary folder for each test, Write and Read move plain bytes in and out of it, Path turns
// a file name into the wide text the helpers take, and TearDown deletes the folder. The remaining
// tests call the helpers directly, mostly over tables of input and expected result.
bool IsLowerHex40(const std::string& s)
{
    if (s.size() != 40)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

class ShellFiles : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the template has to be a writable array, and
        // root may be copied from it only after the call has succeeded.
        char tmpl[] = "/tmp/vexa-shellutils-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0); }
    CString Path(const char* name) const { return CString(Utf8ToUnicode(root + "/" + name).c_str()); }
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(root + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Read(const char* name) const
    {
        std::ifstream in(root + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(ShellUtils, Sha1HexGivesTheStandardDigests)
{
    // The lengths matter as well as the contents: the 56-byte text no longer fits one 64-byte
    // SHA-1 block once the padding byte and the 8-byte length are added (65), so it needs a second
    // block.
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {UnicodeToUtf8(L"机构代码9001"), "65d0fe84a4cce0f9f0a9d198f01775acc2afdb24"},  // an organisation code's UTF-8
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) {
        const std::string hex = Sha1Hex(c.text.c_str());
        EXPECT_EQ(hex, c.digest) << c.text.substr(0, 60);
        EXPECT_TRUE(IsLowerHex40(hex)) << hex;
    }
    EXPECT_STREQ(Sha1Hex(nullptr), "SHA1 ERROR: Could not compute message digest.");
}

TEST(ShellUtils, Sha1HexTextOfOneThreadSurvivesAnotherThreadsCall)
{
    // The pointer is kept without copying the text. With one buffer shared by all threads, the
    // call below would overwrite it and the first comparison would see the other digest.
    const char* mine = Sha1Hex("abc");
    std::string other;
    std::thread([&] { other = Sha1Hex(""); }).join();
    EXPECT_STREQ(mine, "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(other, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST_F(ShellFiles, ProductVersionTextIsTheProductVersionNotTheFileVersion)
{
    Write("quoteplug.dll", "MZ");
    Write("plain.dat", "no version");
    // In the last row 300 does not fit a byte and 65535 is the largest 16-bit value, so a version
    // part that is narrowed or read as signed shows up.
    struct Case {
        const wchar_t* fileVersion;
        const wchar_t* productVersion;
        const char* expect;
    } cases[] = {
        {L"1.2.3.4", L"4.0.1.1", "4.0.1.1"},
        {L"7.8.9.10", L"", "7.8.9.10"},  // a resource without its own product version repeats the file version
        {L"1.0.0.0", L"10.20.300.65535", "10.20.300.65535"},
    };
    for (const Case& c : cases) {
        platform::sys::VersionFields fields;
        fields.fileVersion = c.fileVersion;
        fields.productVersion = c.productVersion;
        platform::sys::SetFileVersion(L"quoteplug.dll", fields);
        EXPECT_EQ(CStringA(GetFileProductVersionText(Path("quoteplug.dll"))), c.expect);
    }
    platform::sys::SetFileVersion(L"quoteplug.dll", platform::sys::VersionFields());
    for (const char* name : {"quoteplug.dll", "plain.dat", "missing.dll", ""})
        EXPECT_EQ(CStringA(GetFileProductVersionText(*name ? Path(name) : CString())), "0.0.0.0") << name;
}

TEST_F(ShellFiles, ModifyTimeIsTheFilesUtcSecondsOrZero)
{
    Write("day.dat", "x");
    // The access time comes first and the modification time second; they differ so that returning
    // the wrong one fails.
    const struct utimbuf times = {1500000000, 1700000123};
    ASSERT_EQ(::utime((root + "/day.dat").c_str(), &times), 0);
    EXPECT_EQ(GetFileModifyTime(Path("day.dat")), __time64_t(1700000123));
    EXPECT_EQ(GetFileModifyTime(Path("missing.dat")), __time64_t(0));
    EXPECT_EQ(GetFileModifyTime(CString()), __time64_t(0));
}

TEST(ShellUtils, ThirdResourcePathIsTheAddresssShortNameInTheResourceFolder)
{
    const struct {
        const wchar_t* url;
        const wchar_t* path;
    } cases[] = {
        {L"", L""},
        {L"http://res.example.com/pack/skin.zip?v=3#top", L".\\thrdResource\\skin.zip"},
        {L"https://res.example.com/a/b/c.dat", L".\\thrdResource\\c.dat"},
        {L"D:\\cache\\font.ttf", L".\\thrdResource\\font.ttf"},
    };
    for (const auto& c : cases) {
        T_ThirdResource resource;
        resource.m_StrUrl = c.url;
        EXPECT_EQ(resource.GetThirdResourcePath(), c.path) << UnicodeToUtf8(c.url);
    }
}

TEST(ShellUtils, UrlCacheCleaningNeedsNamesAndWalksTheWholeCache)
{
    CStringArray names;
    EXPECT_FALSE(ClearUrlCacheEntries(names));
    names.Add(L"day.dat");
    names.Add(L"day");
    EXPECT_TRUE(ClearUrlCacheEntries(names));
}

TEST_F(ShellFiles, AFailedDownloadKeepsTheExistingFile)
{
    // The address is refused before any connection: the existing file must not be touched.
    Write("stats.dat", "yesterday");
    // wcsncpy adds no terminator when the source fills the count; the zeroed buffer and the limit
    // of 1023 guarantee one.
    wchar_t target[1024] = {};
    std::wcsncpy(target, Path("stats.dat").GetString(), 1023);
    EXPECT_EQ(DownloadUrlToFile(L"ftp://127.0.0.1/stats.dat", target, nullptr, true), -2);
    // The return code alone would not reveal a target that was truncated before the address was
    // refused.
    EXPECT_EQ(Read("stats.dat"), "yesterday");
}

}  // namespace
