// AtomicWriteFile: a replacement either happens whole or leaves the old file.
#include "winfile.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::sys::AtomicWriteFile;
using systest::TempFolder;

namespace {

// Turns the write-failure hook off whatever a test does.
struct FaultGuard {
    // The hook outlives a single call. Left on after an early ASSERT return, it would break later
    // writes in the same process.
    ~FaultGuard() { platform::sys::SetAtomicWriteFault(-1); }
};

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    stat(path.c_str(), &st);
    // Masks off the file type bits, so the result compares directly with a mode such as 0640.
    return st.st_mode & 07777;
}

}  // namespace

TEST(AtomicWrite, CreatesAndReplacesKeepingPermissions)
{
    TempFolder t;
    ASSERT_TRUE(AtomicWriteFile(t.w("new.cfg").c_str(), std::string_view("first")));
    EXPECT_EQ(t.Read("new.cfg"), "first");
    chmod(t("new.cfg").c_str(), 0640);
    // The upper-case name must find the existing file. Otherwise a second file would appear in the
    // listing below and the mode 0640 would not carry over.
    ASSERT_TRUE(AtomicWriteFile(t.w("NEW.CFG").c_str(), std::string_view("second, longer")));
    EXPECT_EQ(t.Read("new.cfg"), "second, longer");
    EXPECT_EQ(ModeOf(t("new.cfg")), 0640u);
    EXPECT_EQ(t.List(), std::vector<std::string>{"new.cfg"});  // no temporary left

    // Through a symbolic link the target is replaced and the link stays.
    ASSERT_EQ(symlink(t("new.cfg").c_str(), t("link.cfg").c_str()), 0);
    ASSERT_TRUE(AtomicWriteFile(t.w("link.cfg").c_str(), std::string_view("third")));
    EXPECT_EQ(t.Read("new.cfg"), "third");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the target.
    ASSERT_EQ(lstat(t("link.cfg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(AtomicWrite, AFailedWriteKeepsTheOldFile)
{
    TempFolder t;
    FaultGuard guard;
    t.Write("user.xml", "<old user settings/>");
    std::string big(100000, 'x');
    // The failure comes after 4096 bytes, well inside the 100000 to be written, so some data has
    // already gone out when the write breaks off.
    platform::sys::SetAtomicWriteFault(4096);
    // Cleared so that the code checked below must come from this call.
    SetLastError(0);
    EXPECT_FALSE(AtomicWriteFile(t.w("user.xml").c_str(), big));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(t.Read("user.xml"), "<old user settings/>");
    EXPECT_EQ(t.List(), std::vector<std::string>{"user.xml"});

    // A file that did not exist is not left half-written either.
    EXPECT_FALSE(AtomicWriteFile(t.w("fresh.xml").c_str(), big));
    EXPECT_EQ(t.List(), std::vector<std::string>{"user.xml"});

    // The same write now succeeds, which shows that the hook caused the failures and that they
    // left nothing in the way.
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_TRUE(AtomicWriteFile(t.w("user.xml").c_str(), big));
    EXPECT_EQ(t.Read("user.xml"), big);
}

TEST(AtomicWrite, RefusesReadOnlyFilesAndMissingFolders)
{
    TempFolder t;
    t.Write("ro.ini", "keep");
    ASSERT_TRUE(SetFileAttributesW(t.w("ro.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    // On Linux, renaming over a file needs write permission on the folder and not on the file, so
    // a replacement done that way has to check for read-only itself.
    EXPECT_FALSE(AtomicWriteFile(t.w("ro.ini").c_str(), std::string_view("new")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(t.Read("ro.ini"), "keep");
    EXPECT_FALSE(AtomicWriteFile(t.w("no/such/dir/x.ini").c_str(), std::string_view("new")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}
