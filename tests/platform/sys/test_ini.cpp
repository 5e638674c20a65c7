// INI files: Windows' reading rules, writing in place of lines, GBK content.
#include "winfile.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

using systest::TempFolder;

namespace {

// Checks the INI functions in both directions: a file with known bytes is read through the API, or
// the API changes a file and its whole content is compared byte for byte. The fixture collects the
// awkward entries, such as blanks, quotes, an empty value and odd numbers, and serves reading,
// writing and failed-write tests. Get wraps the string call and returns exactly as many characters
// as the call reported. Files sit in a TempFolder, and the test for bare names redirects the
// user's configuration folder there first.
const char kFixture[] =
    "; settings\r\n"
    "[Main]\r\n"
    "  Key1 =  value one  \r\n"
    "key2=\"quoted\"\r\n"
    "Key3='single'\r\n"
    "empty=\r\n"
    "num=42\r\n"
    "neg=-7\r\n"
    "hex=0x1F\r\n"
    "junk=12abc\r\n"
    "bad=abc\r\n"
    "inline=1 ; not a comment\r\n"
    "\r\n"
    "[Other]\r\n"
    "a=1\r\n";

std::wstring Get(LPCWSTR app, LPCWSTR key, LPCWSTR def, const std::wstring& file, DWORD size = 256,
                 DWORD* ret = nullptr)
{
    // Filled with '#' and two longer than the size passed on, so characters that were never
    // written stand out from real NULs.
    std::vector<wchar_t> buf(size + 2, L'#');
    DWORD n = GetPrivateProfileStringW(app, key, def, buf.data(), size, file.c_str());
    if (ret)
        *ret = n;
    return std::wstring(buf.data(), n);
}

}  // namespace

TEST(Ini, ReadsWithWindowsRules)
{
    TempFolder t;
    t.Write("s.ini", kFixture);
    std::wstring f = t.w("s.ini");
    // Section and key names match regardless of case, blanks around a value and one pair of quotes
    // are dropped, and a default loses its trailing blanks but keeps the leading ones. An existing
    // key with an empty value gives "" and not the default. Size 4 leaves room for three
    // characters and the NUL, hence "val".
    struct Case {
        LPCWSTR app, key, def;
        DWORD size;
        std::wstring value;
    } cases[] = {
        {L"main", L"KEY1", L"d", 256, L"value one"},
        {L"MAIN", L"key2", L"d", 256, L"quoted"},
        {L"Main", L"Key3", L"d", 256, L"single"},
        {L"Main", L"empty", L"d", 256, L""},
        {L"Main", L"inline", L"d", 256, L"1 ; not a comment"},
        {L"Main", L"missing", L"  def  ", 256, L"  def"},
        {L"Main", L"missing", nullptr, 256, L""},
        {L"Nope", L"k", L"d", 256, L"d"},
        {L"Main", L"Key1", L"d", 4, L"val"},
        {L"other", L"A", L"d", 256, L"1"},
    };
    for (auto& c : cases) {
        DWORD n = 0;
        EXPECT_EQ(Get(c.app, c.key, c.def, f, c.size, &n), c.value) << c.app << " " << c.key;
        EXPECT_EQ(n, c.value.size());
    }
    // Lists: names each ending in NUL, then a second NUL.
    std::vector<wchar_t> buf(256);
    DWORD n = GetPrivateProfileStringW(nullptr, nullptr, L"", buf.data(), 256, f.c_str());
    // "Main" and "Other" with a NUL each make 5 + 6 = 11 characters. The second, closing NUL is
    // not part of the count, so it is checked separately at buf[n].
    EXPECT_EQ(std::wstring(buf.data(), n), std::wstring(L"Main\0Other\0", 11));
    EXPECT_EQ(buf[n], L'\0');
    n = GetPrivateProfileStringW(L"other", nullptr, L"", buf.data(), 256, f.c_str());
    EXPECT_EQ(std::wstring(buf.data(), n + 1), std::wstring(L"a\0\0", 3));
    n = GetPrivateProfileSectionNamesW(buf.data(), 6, f.c_str());
    EXPECT_EQ(n, 4u);  // too small: size - 2, ended by two NULs
    EXPECT_EQ(std::wstring(buf.data(), 6), std::wstring(L"Main\0\0", 6));
    n = GetPrivateProfileSectionW(L"Other", buf.data(), 256, f.c_str());
    EXPECT_EQ(std::wstring(buf.data(), n), std::wstring(L"a=1\0", 4));

    // Parsing stops at the first character that doesn't fit, so "12abc" is 12 and "abc" is 0. The
    // default of 5 is used for a missing key and also for an empty value.
    struct IntCase {
        LPCWSTR key;
        UINT value;
    } ints[] = {{L"num", 42}, {L"neg", static_cast<UINT>(-7)}, {L"hex", 31}, {L"junk", 12},
                {L"bad", 0},  {L"empty", 5},                  {L"none", 5}};
    for (auto& c : ints)
        EXPECT_EQ(GetPrivateProfileIntW(L"main", c.key, 5, f.c_str()), c.value) << c.key;
    // A missing file gives the default.
    EXPECT_EQ(Get(L"Main", L"num", L"dflt", t.w("none.ini")), L"dflt");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Ini, WritesInPlaceAndDeletes)
{
    TempFolder t;
    std::wstring f = t.w("w.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"v", f.c_str()));
    EXPECT_EQ(t.Read("w.ini"), "[S]\r\nk=v\r\n");

    t.Write("w.ini", kFixture);
    // The replaced line keeps the file's spelling "Key1" though the call says "key1", and loses
    // the blanks it had around the name and value.
    ASSERT_TRUE(WritePrivateProfileStringW(L"MAIN", L"key1", L"changed", f.c_str()));
    // A new key goes after the section's last entry and before the blank line that separates it
    // from the next section.
    ASSERT_TRUE(WritePrivateProfileStringW(L"main", L"added", L"new", f.c_str()));
    // A NULL value removes the key, but the section's header stays even when nothing is left under
    // it.
    ASSERT_TRUE(WritePrivateProfileStringW(L"Other", L"a", nullptr, f.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Third", L"x", L"3", f.c_str()));
    EXPECT_EQ(t.Read("w.ini"),
              "; settings\r\n"
              "[Main]\r\n"
              "Key1=changed\r\n"
              "key2=\"quoted\"\r\n"
              "Key3='single'\r\n"
              "empty=\r\n"
              "num=42\r\n"
              "neg=-7\r\n"
              "hex=0x1F\r\n"
              "junk=12abc\r\n"
              "bad=abc\r\n"
              "inline=1 ; not a comment\r\n"
              "added=new\r\n"
              "\r\n"
              "[Other]\r\n"
              "[Third]\r\n"
              "x=3\r\n");
    // A NULL key removes the whole section together with its trailing blank line; the comment
    // above the header survives.
    ASSERT_TRUE(WritePrivateProfileStringW(L"main", nullptr, nullptr, f.c_str()));
    EXPECT_EQ(t.Read("w.ini"), "; settings\r\n[Other]\r\n[Third]\r\nx=3\r\n");
    // The list replaces the section's content. Entries end in NUL, and the literal's own
    // terminator supplies the second NUL that closes the list.
    ASSERT_TRUE(WritePrivateProfileSectionW(L"Other", L"p=1\0q=2\0", f.c_str()));
    EXPECT_EQ(Get(L"Other", L"q", L"", f), L"2");
    EXPECT_EQ(t.Read("w.ini"), "; settings\r\n[Other]\r\np=1\r\nq=2\r\n[Third]\r\nx=3\r\n");

    // LF files stay LF; a folder that does not exist fails.
    t.Write("lf.ini", "[a]\nb=1\n");
    ASSERT_TRUE(WritePrivateProfileStringW(L"a", L"c", L"2", t.w("lf.ini").c_str()));
    EXPECT_EQ(t.Read("lf.ini"), "[a]\nb=1\nc=2\n");
    EXPECT_FALSE(WritePrivateProfileStringW(L"a", L"b", L"c", t.w("nodir/x.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Ini, GbkFilesRoundTripAndStayGbk)
{
    TempFolder t;
    // [行情] 指数=上证指数 in GBK.
    std::string gbk = "[\xD0\xD0\xC7\xE9]\r\n\xD6\xB8\xCA\xFD=\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD\r\nother=1\r\n";
    t.Write("gbk.ini", gbk);
    std::wstring f = t.w("gbk.ini");
    EXPECT_EQ(Get(L"行情", L"指数", L"", f), L"上证指数");
    ASSERT_TRUE(WritePrivateProfileStringW(L"行情", L"名称", L"中文", f.c_str()));
    // The old bytes must be unchanged in front of the new line, and that line must be GBK as well,
    // although the file has no mark that names its encoding.
    EXPECT_EQ(t.Read("gbk.ini"), gbk + "\xC3\xFB\xB3\xC6=\xD6\xD0\xCE\xC4\r\n");
    EXPECT_EQ(Get(L"行情", L"名称", L"", f), L"中文");

    // UTF-8 with a BOM keeps its BOM; UTF-16 files are read and written as UTF-16.
    t.Write("bom.ini", "\xEF\xBB\xBF[s]\r\nk=\xE4\xB8\xAD\r\n");
    ASSERT_TRUE(WritePrivateProfileStringW(L"s", L"k", L"文", t.w("bom.ini").c_str()));
    EXPECT_EQ(t.Read("bom.ini"), "\xEF\xBB\xBF[s]\r\nk=\xE6\x96\x87\r\n");
    // Two BOM bytes and eight two-byte units make 18. The literal is split before "1\0" because \0
    // followed by a digit would be read as one octal escape.
    t.Write("u16.ini", std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0" "1\0", 18));
    EXPECT_EQ(Get(L"s", L"k", L"", t.w("u16.ini")), L"1");
    ASSERT_TRUE(WritePrivateProfileStringW(L"s", L"k", L"2", t.w("u16.ini").c_str()));
    EXPECT_EQ(t.Read("u16.ini"), std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0" "2\0", 18));
}

TEST(Ini, AFailedWriteLeavesTheFileAsItWas)
{
    TempFolder t;
    t.Write("keep.ini", kFixture);
    platform::sys::SetAtomicWriteFault(16);
    // These checks use EXPECT so that a failure doesn't leave the test early and skip the call
    // that turns the fault off again.
    EXPECT_FALSE(WritePrivateProfileStringW(L"Main", L"num", L"43", t.w("keep.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_EQ(t.Read("keep.ini"), kFixture);
    EXPECT_EQ(GetPrivateProfileIntW(L"Main", L"num", 0, t.w("keep.ini").c_str()), 42u);
    // The folder holds just the original file, so the failed write left no temporary one behind.
    EXPECT_EQ(t.List(), std::vector<std::string>{"keep.ini"});
}

TEST(Ini, CacheSeesChangesMadeBehindItsBack)
{
    TempFolder t;
    std::wstring f = t.w("c.ini");
    t.Write("c.ini", "[s]\nk=first\n");
    EXPECT_EQ(Get(L"s", L"k", L"", f), L"first");
    // The new content also has another length, 19 bytes instead of 12, so the change shows in the
    // file's size even if both writes carry the same time.
    t.Write("c.ini", "[s]\nk=second value\n");
    EXPECT_EQ(Get(L"s", L"k", L"", f), L"second value");
    std::filesystem::remove(t("c.ini"));
    EXPECT_EQ(Get(L"s", L"k", L"gone", f), L"gone");
}

TEST(Ini, BareFileNamesLiveInTheUserFolder)
{
    TempFolder t;
    // Must come before the first bare name is used, so that the user's own folder isn't touched.
    // Being declared after the folder it is destroyed first, which restores the variable before
    // the folder is removed.
    systest::ScopedEnv env("XDG_CONFIG_HOME", t.path());
    ASSERT_TRUE(WritePrivateProfileStringW(L"s", L"k", L"v", L"vexa-test.ini"));
    EXPECT_EQ(t.Read("vexa/vexa-test.ini"), "[s]\r\nk=v\r\n");
    EXPECT_EQ(Get(L"s", L"k", L"", L"VEXA-TEST.INI"), L"v");
    char buf[16];
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buf, sizeof buf, "vexa-test.ini"), 1u);
    EXPECT_STREQ(buf, "v");
}

TEST(Ini, StructsAreHexBytesWithAChecksum)
{
    TempFolder t;
    std::wstring f = t.w("s.ini");
    // The expected text is built from the object's bytes in memory, so the test needs no knowledge
    // of byte order or of padding after flags.
    struct Placement {
        int32_t x, y;
        uint8_t flags;
    } in{0x12345678, -2, 0xAB}, out{};
    ASSERT_TRUE(WritePrivateProfileStructW(L"Win", L"Place", &in, sizeof in, f.c_str()));
    // Two upper-case hex digits per byte, then the bytes' sum modulo 256.
    std::string expected;
    unsigned sum = 0;
    char hex[3];
    for (size_t i = 0; i < sizeof in; ++i) {
        // Read as unsigned, since a negative char would be widened and printed with more than two
        // digits.
        const auto b = reinterpret_cast<const unsigned char*>(&in)[i];
        snprintf(hex, sizeof hex, "%02X", b);
        expected += hex;
        sum += b;
    }
    snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
    expected += hex;
    EXPECT_EQ(Get(L"Win", L"Place", L"", f), systest::W(expected));
    ASSERT_TRUE(GetPrivateProfileStructW(L"win", L"PLACE", &out, sizeof out, f.c_str()));
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);

    // What a hand-written file holds: lower-case digits read too.
    t.Write("h.ini", "[S]\r\nv=0a0b15\r\nbadsum=0a0b16\r\nbaddigit=0x0b15\r\n");
    std::wstring h = t.w("h.ini");
    BYTE two[2] = {0xEE, 0xEE};
    // 0A + 0B is 15 in hex, which is the last pair of digits. "badsum" differs from this entry
    // only in that pair.
    EXPECT_TRUE(GetPrivateProfileStructW(L"S", L"v", two, 2, h.c_str()));
    EXPECT_EQ(two[0], 0x0A);
    EXPECT_EQ(two[1], 0x0B);
    struct Refusal {
        LPCWSTR key;
        UINT size;
        DWORD error;
    } refusals[] = {
        {L"v", 3, ERROR_BAD_LENGTH},         // sizes differ
        {L"v", 1, ERROR_BAD_LENGTH},
        {L"badsum", 2, ERROR_INVALID_DATA},  // checksum differs
        {L"baddigit", 2, ERROR_INVALID_DATA},
        {L"missing", 2, ERROR_FILE_NOT_FOUND},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(testing::Message() << r.key << " " << r.size);
        // Filled with a value found in none of the entries, so a refused call that still wrote to
        // the buffer would be noticed.
        BYTE buf[3] = {0xEE, 0xEE, 0xEE};
        SetLastError(0);
        EXPECT_FALSE(GetPrivateProfileStructW(L"S", r.key, buf, r.size, h.c_str()));
        EXPECT_EQ(GetLastError(), r.error);
        EXPECT_EQ(buf[0], 0xEE);  // left alone
    }

    // A NULL structure deletes the key.
    ASSERT_TRUE(WritePrivateProfileStructW(L"Win", L"Place", nullptr, 0, f.c_str()));
    EXPECT_FALSE(GetPrivateProfileStructW(L"Win", L"Place", &out, sizeof out, f.c_str()));
    // The failed read alone could have other reasons, so the file's text is searched for the key
    // as well.
    EXPECT_EQ(t.Read("s.ini").find("Place"), std::string::npos);
}
