// Zip unpacking keeps every entry inside the target folder.
#include "commonlib/Zip.h"
#include "commonlib_test_support.h"

#include <minizip/zip.h>
#include <sys/stat.h>

using namespace cltest;

namespace {

// Archives are made with minizip directly, so that names, link entries and Unix rights reach
// CMyZip just as a test states them. The tests then unpack below the fixture's root folder and
// look at the disk: contents, permission bits, and the absence of files after a refusal. One test
// goes the other way and packs with CMyZip before unpacking from memory.
struct ZipEntry {
    std::string name, data;
    bool link = false;
    unsigned mode = 0;  // Unix rights recorded for the entry, 0 for none
};

// Builds an archive with minizip, entries named exactly as given.
void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // ASSERT returns from this function only, which is why it is void; after a failure here the
    // calling test still runs on.
    ASSERT_NE(zf, nullptr);
    for (const ZipEntry& e : entries) {
        zip_fileinfo zi{};
        uLong madeBy = 0;
        if (e.link) {
            // Zip keeps the Unix mode in the upper 16 bits of the external attributes. For a link
            // the entry's data is the path it points to.
            zi.external_fa = uLong(S_IFLNK | 0777) << 16;
            // The high byte names the host system, 3, and the low byte the zip version, 30 for
            // 3.0, together 798. Entries with neither link nor mode keep 0 and so carry no Unix
            // rights.
            madeBy = 3 << 8 | 30;  // Unix
        } else if (e.mode) {
            zi.external_fa = uLong(S_IFREG | e.mode) << 16;
            madeBy = 3 << 8 | 30;
        }
        // Negative window bits ask zlib for raw deflate data, as zip requires. The flag argument
        // after madeBy is 0, so names are not marked as UTF-8, and the Chinese name in the first
        // test must unpack correctly without that mark.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, madeBy, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), unsigned(e.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

}  // namespace

class ZipTest : public HomeFixture {};

TEST_F(ZipTest, GoodArchiveUnpacksWithFoldersAndBackslashes)
{
    std::string zip = root + "/good.zip";
    // "sub/" with no data is a folder entry. The backslash in "win\b.txt" has to act as a
    // separator, and the leading "./" has to vanish.
    MakeZip(zip, {{"readme.txt", "hello"}, {"sub/", ""}, {"sub/deep/a.txt", "A"}, {"win\\b.txt", "B"},
                  {"./c.txt", "C"}, {"用户/数据.xml", "<x/>"}});
    std::string out = root + "/out";
    // An older file is already in place, so the check for "hello" also proves that unpacking
    // overwrites.
    WriteAll(out + "/readme.txt", "old");
    ASSERT_TRUE(CMyZip::Zip_UnPackFiles(W(zip).c_str(), W(out).c_str())) << CMyZip::LastError();
    EXPECT_EQ(ReadAll(out + "/readme.txt"), "hello");
    EXPECT_EQ(ReadAll(out + "/sub/deep/a.txt"), "A");
    EXPECT_EQ(ReadAll(out + "/win/b.txt"), "B");
    EXPECT_EQ(ReadAll(out + "/c.txt"), "C");
    EXPECT_EQ(ReadAll(out + "/用户/数据.xml"), "<x/>");

    std::vector<std::string> names;
    ASSERT_TRUE(CMyZip::ListEntries(W(zip).c_str(), names));
    // The folder entry counts too: five files and "sub/".
    EXPECT_EQ(names.size(), 6u);
}

// A program packed on Unix stays runnable; other rights of the archive are not taken.
TEST_F(ZipTest, ExecuteBitsOfUnixEntriesAreKeptAndNothingElse)
{
    std::string zip = root + "/prog.zip";
    // 04777 is the set-user-ID bit plus all rights for everyone, of which only execution may
    // survive. 0666 has Unix rights without execution, and the last entry records no rights at
    // all.
    MakeZip(zip, {{"bin/trader", "#!/bin/sh\n", false, 04777}, {"read.me", "x", false, 0666}, {"plain.txt", "y"}});
    std::string out = root + "/prog";
    ASSERT_TRUE(CMyZip::Zip_UnPackFiles(W(zip).c_str(), W(out).c_str())) << CMyZip::LastError();
    struct stat st {};
    ASSERT_EQ(::stat((out + "/bin/trader").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_FALSE(st.st_mode & (S_ISUID | S_ISGID)) << "no set-id bit from the archive";
    EXPECT_FALSE(st.st_mode & S_IWOTH) << "no wider write rights from the archive";
    for (const char* name : {"/read.me", "/plain.txt"}) {
        ASSERT_EQ(::stat((out + name).c_str(), &st), 0);
        EXPECT_FALSE(st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) << name;
    }
}

TEST_F(ZipTest, EntriesLeavingTheFolderAreRefusedBeforeAnythingIsWritten)
{
    // In every row a harmless ok.txt comes first. An unpacker that checked each name only when its
    // turn came would already have written it, so its absence shows that all entries are checked
    // beforehand.
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    } cases[] = {
        {"parent", {{"ok.txt", "1"}, {"../evil.txt", "x"}}},
        {"nested parent", {{"ok.txt", "1"}, {"a/../../evil.txt", "x"}}},
        {"backslash parent", {{"ok.txt", "1"}, {"..\\evil.txt", "x"}}},
        {"absolute", {{"ok.txt", "1"}, {"/tmp/evil.txt", "x"}}},
        {"drive", {{"ok.txt", "1"}, {"C:\\evil.txt", "x"}}},
        {"symlink", {{"ok.txt", "1"}, {"link", "/etc/passwd", true}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string zip = root + "/bad" + std::to_string(n) + ".zip";
        // The extra "inner" level makes a single ".." point into this row's own outN folder. n is
        // raised only here, after the zip name used it, so the first row gets bad0.zip and
        // out0/inner.
        std::string out = root + "/out" + std::to_string(n++) + "/inner";
        MakeZip(zip, c.entries);
        EXPECT_FALSE(CMyZip::Zip_UnPackFiles(W(zip).c_str(), W(out).c_str())) << c.what;
        EXPECT_FALSE(CMyZip::LastError().empty()) << c.what;
        EXPECT_FALSE(Exists(out + "/ok.txt")) << c.what;  // refused whole
        EXPECT_FALSE(Exists(out + "/../evil.txt")) << c.what;
        EXPECT_FALSE(Exists(out + "/link")) << c.what;
    }
    EXPECT_FALSE(Exists("/tmp/evil.txt"));
}

TEST_F(ZipTest, LinksInTheTargetFolderAreNotFollowed)
{
    std::string outside = root + "/outside";
    ::mkdir(outside.c_str(), 0755);
    std::string out = root + "/target";
    ::mkdir(out.c_str(), 0755);
    // The entry name "sub/x.txt" is harmless in itself, so the refusal must come from looking at
    // the target folder on disk, where sub leads elsewhere.
    ASSERT_EQ(::symlink(outside.c_str(), (out + "/sub").c_str()), 0);
    std::string zip = root + "/through.zip";
    MakeZip(zip, {{"sub/x.txt", "x"}});
    EXPECT_FALSE(CMyZip::Zip_UnPackFiles(W(zip).c_str(), W(out).c_str()));
    EXPECT_FALSE(Exists(outside + "/x.txt"));
}

TEST_F(ZipTest, PackAndUnpackFromMemory)
{
    WriteAll(root + "/src/a.txt", "alpha");
    WriteAll(root + "/src/d/b.txt", "beta");
    std::string zip = root + "/packed.zip";
    // Names are given relative to the source folder and stored that way, so d/b.txt reappears
    // below the new target.
    ASSERT_TRUE(CMyZip::Zip_PackFiles(W(zip).c_str(), W(root + "/src").c_str(), {L"a.txt", L"d/b.txt"}));
    std::string bytes = ReadAll(zip);
    ASSERT_TRUE(CMyZip::UnPackBuffer(bytes.data(), bytes.size(), W(root + "/mem").c_str()));
    EXPECT_EQ(ReadAll(root + "/mem/a.txt"), "alpha");
    EXPECT_EQ(ReadAll(root + "/mem/d/b.txt"), "beta");
    EXPECT_FALSE(CMyZip::Zip_UnPackFiles(W(root + "/src/a.txt").c_str(), W(root + "/x").c_str()));  // not a zip
}
