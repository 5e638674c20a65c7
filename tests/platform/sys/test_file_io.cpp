// CreateFile and the handle calls, attributes, moving and copying, and the
// CRT's wide file functions, with Windows' error codes.
#include "winfile.h"
#include "winthread.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using systest::TempFolder;

namespace {

// Sharing is open for reading and writing, so the results depend on access, disposition and flags
// alone. The caller closes the handle, or gets INVALID_HANDLE_VALUE.
HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, flags, nullptr);
}

// Belongs right after the call under test, as any call in between may replace the thread's last
// error.
DWORD Err() { return GetLastError(); }

}  // namespace

// The steps share one handle and one file position, so each expected number depends on the steps
// before it.
TEST(FileIo, WriteReadSeekAndTruncateRoundTrip)
{
    TempFolder t;
    HANDLE h = Open(t.w("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello, world", 12, &n, nullptr));
    EXPECT_EQ(n, 12u);
    // Starts at 7 so that a call which leaves the high half unwritten is noticed.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(h, &high), 12u);
    EXPECT_EQ(high, 0u);

    // Offset 7 lies just past "hello, ", so the read asks for 32 bytes and gets the remaining 5.
    EXPECT_EQ(SetFilePointer(h, 7, nullptr, FILE_BEGIN), 7u);
    char buf[32] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "world");
    // At the end: success with nothing read.
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);

    // Seven back from the end of 12 bytes is 5. SetEndOfFile cuts at the current position, which
    // leaves "hello".
    EXPECT_EQ(SetFilePointer(h, -7, nullptr, FILE_END), 5u);
    ASSERT_TRUE(SetEndOfFile(h));
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 5);

    EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    LARGE_INTEGER dist, pos;
    dist.QuadPart = 2;
    ASSERT_TRUE(SetFilePointerEx(h, dist, &pos, FILE_BEGIN));
    EXPECT_EQ(pos.QuadPart, 2);

    // An OVERLAPPED gives the offset.
    OVERLAPPED ov = {};
    // The handle stands at 2, where a read would start with "ll"; "ell" shows that the offset of 1
    // was used instead.
    ov.Offset = 1;
    ASSERT_TRUE(ReadFile(h, buf, 3, &n, &ov));
    EXPECT_EQ(std::string(buf, n), "ell");
    ASSERT_TRUE(FlushFileBuffers(h));
    EXPECT_EQ(GetFileType(h), static_cast<DWORD>(FILE_TYPE_DISK));
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_EQ(t.Read("data.bin"), "hello");

    // The handle is closed by now. No other is opened in between, as a new one could take the same
    // value and make the read succeed.
    EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileIo, DispositionsAndTheirErrors)
{
    TempFolder t;
    t.Write("exists.txt", "old content");
    // The error column matters for successful rows too: OPEN_ALWAYS and CREATE_ALWAYS succeed on a
    // file that was there and still report ERROR_ALREADY_EXISTS, the caller's only sign of it.
    struct Case {
        const char* name;
        DWORD disposition;
        bool ok;
        DWORD error;
        const char* contentAfter;  // null: the file must not exist
    } cases[] = {
        {"exists.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old content"},
        {"exists.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old content"},
        {"exists.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old content"},
        {"exists.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"missing.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"nodir/missing.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"nodir/missing.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
        {"new1.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"new2.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
    };
    for (auto& c : cases) {
        // Rows can change the file, as CREATE_ALWAYS empties it, so it is restored for each one.
        // The names new1.txt and new2.txt are used once each and need no reset.
        t.Write("exists.txt", "old content");
        // A marker no row expects: an open that succeeds without setting the last error would
        // leave 12345 and fail the check.
        SetLastError(12345);
        HANDLE h = Open(t.w(c.name), GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok) << c.name << " " << c.disposition;
        // Read before CloseHandle, which could change the error.
        EXPECT_EQ(Err(), c.error) << c.name << " " << c.disposition;
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        // For "nodir/missing.txt" with CREATE_ALWAYS this also shows that no parent folder is
        // made.
        EXPECT_EQ(t.Exists(c.name), c.contentAfter != nullptr) << c.name;
        if (c.contentAfter) {
            EXPECT_EQ(t.Read(c.name), c.contentAfter) << c.name << " " << c.disposition;
        }
    }

    // TRUNCATE_EXISTING needs write access. The file holds "old content" from the last round of
    // the loop, so there is something to cut.
    HANDLE h = Open(t.w("exists.txt"), GENERIC_WRITE, TRUNCATE_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(t.Read("exists.txt"), "");

    // Folders open only with backup semantics.
    EXPECT_EQ(Open(t.w(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    h = Open(t.w(), GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(FileIo, HandleAccessIsChecked)
{
    TempFolder t;
    t.Write("f.txt", "abc");
    // The file itself allows both reading and writing; the refusals here come from the access each
    // handle was opened with.
    HANDLE h = Open(t.w("f.txt"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(h);
    h = Open(t.w("f.txt"), GENERIC_WRITE, OPEN_EXISTING);
    char c;
    EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(h);
}

TEST(FileIo, ReadOnlyAttributeBindsEveryone)
{
    TempFolder t;
    t.Write("ro.txt", "keep");
    std::wstring p = t.w("ro.txt");
    ASSERT_TRUE(SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Open(p, GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // CREATE_ALWAYS would empty the file, so the attribute has to stop it as well as a plain open
    // for writing.
    EXPECT_EQ(Open(p, GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    // On Linux, removing a name needs write permission on the folder, not on the file, so mode
    // bits alone would let this through.
    EXPECT_FALSE(DeleteFileW(p.c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Mode 2 asks for writing and 4 for reading; only the first is refused.
    EXPECT_EQ(_waccess(p.c_str(), 2), -1);
    EXPECT_EQ(_waccess(p.c_str(), 4), 0);
    HANDLE h = Open(p, GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    // FILE_ATTRIBUTE_NORMAL clears the read-only bit, yet the file then reports the archive bit,
    // not NORMAL.
    ASSERT_TRUE(SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(p.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(DeleteFileW(p.c_str()));
    EXPECT_FALSE(DeleteFileW(p.c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A missing folder on the way gives ERROR_PATH_NOT_FOUND, while a missing last part, as above,
    // gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesW(t.w("nodir/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(t.w().c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FileIo, MoveAndCopy)
{
    TempFolder t;
    t.Write("a.txt", "A");
    t.Write("b.txt", "B");
    EXPECT_FALSE(MoveFileExW(t.w("a.txt").c_str(), t.w("b.txt").c_str(), 0));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // B.TXT differs from b.txt only in case, so it counts as an existing target.
    EXPECT_FALSE(MoveFileW(t.w("a.txt").c_str(), t.w("B.TXT").c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The replaced file keeps its spelling on disk: the move names B.txt, but the list shows
    // b.txt.
    ASSERT_TRUE(MoveFileExW(t.w("a.txt").c_str(), t.w("B.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(t.List(), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(t.Read("b.txt"), "A");

    // A change of case only renames.
    ASSERT_TRUE(MoveFileW(t.w("b.txt").c_str(), t.w("Report.TXT").c_str()));
    // Source and target both lead to the same file here, which must not be taken for a target that
    // already exists.
    ASSERT_TRUE(MoveFileW(t.w("report.txt").c_str(), t.w("REPORT.txt").c_str()));
    EXPECT_EQ(t.List(), std::vector<std::string>{"REPORT.txt"});
    EXPECT_FALSE(MoveFileW(t.w("gone.txt").c_str(), t.w("x.txt").c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Copy keeps content and write time; bFailIfExists refuses.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // A fixed time far in the past, so a copy stamped with the present time would be caught.
    utimensat(AT_FDCWD, t("REPORT.txt").c_str(), times, 0);
    ASSERT_TRUE(CopyFileW(t.w("report.TXT").c_str(), t.w("copy.txt").c_str(), TRUE));
    EXPECT_EQ(t.Read("copy.txt"), "A");
    struct stat st;
    ASSERT_EQ(stat(t("copy.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // A refused copy reports ERROR_FILE_EXISTS, whereas the refused moves above report
    // ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(CopyFileW(t.w("REPORT.txt").c_str(), t.w("copy.txt").c_str(), TRUE));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    // New content tells the overwritten copy from the earlier one, which held "A".
    t.Write("REPORT.txt", "new");
    EXPECT_TRUE(CopyFileW(t.w("REPORT.txt").c_str(), t.w("copy.txt").c_str(), FALSE));
    EXPECT_EQ(t.Read("copy.txt"), "new");
    EXPECT_FALSE(CopyFileW(t.w("none").c_str(), t.w("copy2.txt").c_str(), FALSE));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileIo, DirectoriesAndTheirErrors)
{
    TempFolder t;
    EXPECT_TRUE(CreateDirectoryW(t.w("sub").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(t.w("SUB").c_str(), nullptr));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last part of the path is created, so a missing x is an error.
    EXPECT_FALSE(CreateDirectoryW(t.w("x/y").c_str(), nullptr));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    t.Write("sub/f", "1");
    EXPECT_FALSE(RemoveDirectoryW(t.w("sub").c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(RemoveDirectoryW(t.w("sub/f").c_str()));
    EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_DIRECTORY));
    // The folder must be emptied before RemoveDirectoryW can succeed on it.
    EXPECT_TRUE(DeleteFileW(t.w("Sub\\F").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(t.w("Sub").c_str()));
    EXPECT_FALSE(t.Exists("sub"));
    EXPECT_EQ(_wmkdir(t.w("m").c_str()), 0);
    EXPECT_EQ(_wmkdir(t.w("m").c_str()), -1);
    // The CRT calls report through errno, not through GetLastError.
    EXPECT_EQ(errno, EEXIST);
}

TEST(FileIo, TimesAndDeleteOnClose)
{
    TempFolder t;
    HANDLE h = Open(t.w("t.txt"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME set;
    set.dwHighDateTime = 0x01D00000;  // a day in 2014
    set.dwLowDateTime = 0x12345670;
    // The null pointers leave the creation and access times alone; only the write time is set.
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &set));
    FILETIME got;
    ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &got));
    EXPECT_EQ(got.dwHighDateTime, set.dwHighDateTime);
    // The low half counts steps of 100 ns, so a time rounded to whole seconds on the way would not
    // compare equal.
    EXPECT_EQ(got.dwLowDateTime, set.dwLowDateTime);
    CloseHandle(h);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(t.w("T.TXT").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, set.dwLowDateTime);

    // The file can be seen by name as long as the handle is open and goes when it is closed.
    h = Open(t.w("temp.txt"), GENERIC_WRITE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(t.Exists("temp.txt"));
    CloseHandle(h);
    EXPECT_FALSE(t.Exists("temp.txt"));
}

TEST(FileIo, CrtWideFunctions)
{
    TempFolder t;
    t.Write("bom.txt", "\xEF\xBB\xBFline");
    FILE* f = _wfopen(t.w("BOM.txt").c_str(), L"rt, ccs=UTF-8");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    // The file has seven bytes; the three of the byte order mark are skipped and four come back.
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 4u);
    EXPECT_EQ(std::string(buf, 4), "line");
    fclose(f);

    f = _wfopen(t.w("out.txt").c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fputs("xyz", f);
    fclose(f);
    struct _stat st;
    ASSERT_EQ(_wstat(t.w("OUT.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 3);
    EXPECT_EQ(_wstat(t.w("none").c_str(), &st), -1);
    // Mode 0 asks only whether the file exists.
    EXPECT_EQ(_waccess(t.w("none").c_str(), 0), -1);
    EXPECT_EQ(_wfopen(t.w("none").c_str(), L"r"), nullptr);

    t.Write("other.txt", "o");
    // POSIX rename would replace other.txt without a word; the Windows call must refuse and leave
    // both files.
    EXPECT_EQ(_wrename(t.w("out.txt").c_str(), t.w("other.txt").c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(_wrename(t.w("out.txt").c_str(), t.w("renamed.txt").c_str()), 0);
    EXPECT_EQ(_wremove(t.w("renamed.txt").c_str()), 0);
    EXPECT_EQ(_wremove(t.w("renamed.txt").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);

    ULARGE_INTEGER free, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExW(t.w().c_str(), &free, &total, &totalFree));
    // The sizes depend on the machine, so only their relations are tested.
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(free.QuadPart, total.QuadPart);
}
