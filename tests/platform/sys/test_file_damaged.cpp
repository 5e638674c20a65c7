// Damaged user files: kept next to the original under a name of the market's time,
// never replacing an earlier copy, and told once per file; the registry store and INI
// files that fail to read go the same way.
#include "damagedfile.h"
#include "winfile.h"
#include "winreg.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using systest::TempFolder;
using namespace platform::sys;

namespace {

constexpr int64_t kAt = 1797471000;  // 2026-12-17 01:30:00 UTC: 09:30:00 in the market
const char kStamp[] = ".damaged-20261217-093000";

// The copies' clock fixed at kAt, and no notices of other tests around.
struct DamagedScope {
    DamagedScope()
    {
        SetDamagedFileTime(kAt);
        TakeDamagedFileNotices();
    }
    ~DamagedScope()
    {
        SetDamagedFileTime(0);
        TakeDamagedFileNotices();
    }
};

}  // namespace

TEST(DamagedFile, CopyIsNamedInMarketTimeAndNeverReplacesAnEarlierOne)
{
    DamagedScope scope;
    TempFolder t;
    const std::string rel = "users/u/config/UserBlocks.xml";
    t.Write(rel, "<XMLDATA><block");
    // A Windows-style path naming the folder in another case finds the file.
    std::wstring copy = SetAsideDamagedFile(t.w("users\\u\\CONFIG\\UserBlocks.xml").c_str());
    EXPECT_EQ(copy, t.w(rel + kStamp));
    EXPECT_FALSE(t.Exists(rel));
    EXPECT_EQ(t.Read(rel + kStamp), "<XMLDATA><block");

    // Damaged again within the same second: a second copy, the first one untouched.
    t.Write(rel, "second");
    EXPECT_EQ(SetAsideDamagedFile(t.w(rel).c_str()), t.w(rel + kStamp + "-2"));
    EXPECT_EQ(t.Read(rel + kStamp), "<XMLDATA><block");
    EXPECT_EQ(t.Read(rel + kStamp + "-2"), "second");
    EXPECT_FALSE(t.Exists(rel));
}

TEST(DamagedFile, NoticesComeOncePerFileAndOnlyForFilesThatWereThere)
{
    DamagedScope scope;
    TempFolder t;
    t.Write("a.xml", "x");
    t.Write("b.json", "{");
    EXPECT_EQ(SetAsideDamagedFile(t.w("missing.xml").c_str()), L"");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(HasDamagedFileNotices());

    SetAsideDamagedFile(t.w("a.xml").c_str());
    SetAsideDamagedFile(t.w("b.json").c_str());
    t.Write("a.xml", "again");
    SetAsideDamagedFile(t.w("a.xml").c_str());  // not shown yet: still one notice for a.xml
    ASSERT_TRUE(HasDamagedFileNotices());
    std::vector<DamagedFileNotice> notices = TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].file, t.w("a.xml"));
    EXPECT_EQ(notices[0].copy, t.w(std::string("a.xml") + kStamp));
    EXPECT_EQ(notices[1].file, t.w("b.json"));
    EXPECT_EQ(notices[1].copy, t.w(std::string("b.json") + kStamp));
    EXPECT_FALSE(HasDamagedFileNotices());

    // Damaged again after the user was told: told again, with the new copy.
    t.Write("a.xml", "third");
    SetAsideDamagedFile(t.w("a.xml").c_str());
    notices = TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].copy, t.w(std::string("a.xml") + kStamp + "-3"));
}

TEST(DamagedFile, AFileThatCannotBeMovedStaysAndIsToldOnce)
{
    DamagedScope scope;
    TempFolder t;
    // A name so long that no copy name fits the file system's limit (even for root).
    const std::string name = std::string(240, 'n') + ".xml";
    t.Write(name, "junk");
    EXPECT_EQ(SetAsideDamagedFile(t.w(name).c_str()), L"");
    EXPECT_EQ(SetAsideDamagedFile(t.w(name).c_str()), L"");
    EXPECT_EQ(t.Read(name), "junk");
    const std::vector<DamagedFileNotice> notices = TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, t.w(name));
    EXPECT_EQ(notices[0].copy, L"");
    SetAsideDamagedFile(t.w(name).c_str());
    EXPECT_FALSE(HasDamagedFileNotices());
}

// A folder standing where a file belongs goes aside with what it holds, so the file can be
// written again; a folder of the home's own tree (a name without a '.') is never moved.
TEST(DamagedFile, AFolderInAFilesPlaceIsMovedAsideButNoFolderOfTheTree)
{
    DamagedScope scope;
    TempFolder t;
    t.Write("users/u/config/marks.xml/inside.txt", "held");
    EXPECT_EQ(SetAsideDamagedFile(t.w("users/u/config/marks.xml").c_str()), t.w(std::string("users/u/config/marks.xml") + kStamp));
    EXPECT_EQ(t.Read(std::string("users/u/config/marks.xml") + kStamp + "/inside.txt"), "held");
    EXPECT_FALSE(t.Exists("users/u/config/marks.xml"));
    EXPECT_EQ(TakeDamagedFileNotices().size(), 1u);
    for (const char* folder : {"users/u/config", "users/u", "users/u/config/"}) {
        EXPECT_EQ(SetAsideDamagedFile(t.w(folder).c_str()), L"") << folder;
        EXPECT_TRUE(t.Exists("users/u/config")) << folder;
    }
    EXPECT_FALSE(HasDamagedFileNotices());
}

// A replacement that fails in the user's folders is told once per file; one elsewhere, or one
// whose caller tells the user itself, is not. A folder in a user's file's place is moved aside
// by the write.
TEST(DamagedFile, AFailedSaveOfAUsersFileIsToldOnce)
{
    DamagedScope scope;
    TempFolder home, elsewhere;
    SetUserFilesRoot(home.w());
    struct RootReset {
        ~RootReset() { SetUserFilesRoot(std::wstring()); }
    } reset;
    home.Write("users/u/config/kept.xml", "old");
    elsewhere.Write("kept.xml", "old");
    for (const TempFolder* t : {&home, &elsewhere})
        ::chmod((*t)("kept.xml").c_str(), 0444), ::chmod((*t)("users/u/config/kept.xml").c_str(), 0444);
    EXPECT_TRUE(IsUserFilePath(home.w("users/u/config/kept.xml").c_str()));
    EXPECT_FALSE(IsUserFilePath(elsewhere.w("kept.xml").c_str()));

    EXPECT_FALSE(AtomicWriteFile(elsewhere.w("kept.xml").c_str(), std::string_view("new")));
    EXPECT_FALSE(HasDamagedFileNotices());
    {
        SaveFailureToldByCaller told;
        EXPECT_FALSE(AtomicWriteFile(home.w("users/u/config/kept.xml").c_str(), std::string_view("new")));
    }
    EXPECT_FALSE(HasDamagedFileNotices());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(AtomicWriteFile(home.w("users/u/config/kept.xml").c_str(), std::string_view("new")));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "the write's own reason stays";
    }
    std::vector<DamagedFileNotice> notices = TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, FileNoticeKind::NotSaved);
    EXPECT_EQ(notices[0].file, home.w("users/u/config/kept.xml"));
    EXPECT_EQ(home.Read("users/u/config/kept.xml"), "old");
    AtomicWriteFile(home.w("users/u/config/kept.xml").c_str(), std::string_view("new"));
    EXPECT_FALSE(HasDamagedFileNotices()) << "told once a run";

    home.Write("users/u/config/blocks.xml/inside.txt", "held");
    ASSERT_TRUE(AtomicWriteFile(home.w("users/u/config/blocks.xml").c_str(), std::string_view("<XMLDATA/>")));
    EXPECT_EQ(home.Read("users/u/config/blocks.xml"), "<XMLDATA/>");
    EXPECT_EQ(home.Read(std::string("users/u/config/blocks.xml") + kStamp + "/inside.txt"), "held");
    notices = TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, FileNoticeKind::Damaged);
}

TEST(DamagedFile, DamagedRegistryStoreIsKeptAsideBeforeAFreshOneIsWritten)
{
    DamagedScope scope;
    TempFolder t;
    systest::ScopedEnv store("VEXA_REGISTRY_FILE", t("reg/registry.json"));
    systest::ScopedEnv config("XDG_CONFIG_HOME", t("config"));
    const std::string earlier = std::string("reg/registry.json") + kStamp;
    t.Write(earlier, "an earlier copy");
    t.Write("reg/registry.json", "{\"format\":\"vexa-registry-1\",\"HKEY_CURRENT_USER\":{\"keys\":[");
    ReloadRegistry();
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\T", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const DWORD one = 1;
    ASSERT_EQ(RegSetValueExW(k, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(t.Read(earlier), "an earlier copy");
    EXPECT_EQ(t.Read(earlier + "-2"), "{\"format\":\"vexa-registry-1\",\"HKEY_CURRENT_USER\":{\"keys\":[");
    EXPECT_NE(t.Read("reg/registry.json").find("vexa-registry-1"), std::string::npos);
    const std::vector<DamagedFileNotice> notices = TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, t.w("reg/registry.json"));
    EXPECT_EQ(notices[0].copy, t.w(earlier + "-2"));
    ReloadRegistry();
}

TEST(DamagedFile, GarbledIniIsKeptAsideAndWhatReadsStays)
{
    DamagedScope scope;
    TempFolder t;
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"nul.ini", "[Main]\r\nkey=value\r\n" + std::string(4, '\0') + "junk\r\n", true},
        {"bytes.ini", "[Main]\r\nkey=value\r\n\xFF\xFE\x80\x81\xFE\r\n", true},
        {"cut.ini", "[Main]\r\nkey=value\r\nmo", true},
        {"cutsection.ini", "[Main]\r\nkey=value\r\n[Ma", true},
        {"plain.ini", "[Main]\r\nkey=value\r\n", false},
        {"noend.ini", "[Main]\r\nkey=value", false},
        {"gbk.ini", "[Main]\r\nkey=value\r\nname=\xD6\xD0\xCE\xC4\r\n", false},
        {"utf16.ini", std::string("\xFF\xFE[\0M\0a\0i\0n\0]\0\n\0k\0e\0y\0=\0v\0a\0l\0u\0e\0", 34), false},
    };
    for (const Case& c : cases) {
        t.Write(c.name, c.bytes);
        const std::wstring f = t.w(c.name);
        wchar_t buf[64] = {};
        GetPrivateProfileStringW(L"Main", L"key", L"", buf, 64, f.c_str());
        EXPECT_STREQ(buf, L"value") << c.name;
        const std::string copy = std::string(c.name) + kStamp;
        EXPECT_EQ(t.Exists(copy), c.damaged) << c.name;
        EXPECT_EQ(HasDamagedFileNotices(), c.damaged) << c.name;
        TakeDamagedFileNotices();
        if (!c.damaged) {
            EXPECT_EQ(t.Read(c.name), c.bytes) << c.name;
            continue;
        }
        EXPECT_EQ(t.Read(copy), c.bytes) << c.name;
        // What could be read replaces it, as clean text, and later writes keep it.
        ASSERT_TRUE(WritePrivateProfileStringW(L"Main", L"more", L"1", f.c_str()));
        const std::string now = t.Read(c.name);
        EXPECT_EQ(now.find('\0'), std::string::npos) << c.name;
        EXPECT_EQ(now.rfind("[Main]\r\nkey=value\r\n", 0), 0u) << c.name;
        EXPECT_NE(now.find("more=1"), std::string::npos) << c.name;
        EXPECT_FALSE(HasDamagedFileNotices()) << c.name;
    }
}
