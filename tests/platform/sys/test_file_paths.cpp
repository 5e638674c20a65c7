// Path normalisation, the process' folders and the shlwapi path helpers.
#include "winfile.h"
#include "shlwapi.h"
#include "winthread.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <unistd.h>

using platform::sys::NativePath;
using systest::TempFolder;
using systest::W;

namespace {

// Restores the current directory after a test changes it.
class CwdGuard {
public:
    // The current directory belongs to the whole process. Declare the guard after the TempFolder:
    // it is then destroyed first, and the process has left the folder when that goes.
    CwdGuard() { saved_ = std::filesystem::current_path(); }
    ~CwdGuard() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

// A std::wstring must not be built from a null pointer, and the "(null)" text lets a missing file
// part be compared and printed like any other.
std::wstring Wcs(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"(null)"); }

}  // namespace

TEST(NativePath, NormalisesSeparatorsAndResolvesCase)
{
    TempFolder t;
    t.Write("config/Sub/x.xml", "<x/>");
    t.Write("Data/readme.TXT", "r");
    const std::string& r = t.path();
    std::wstring wr = W(r);
    std::wstring back = wr;
    std::replace(back.begin(), back.end(), L'/', L'\\');
    // Existing parts come back in their spelling on disk. Runs of separators shrink to one, "."
    // parts and a trailing separator are dropped, and so is the "\\?\" prefix.
    struct Case {
        std::wstring in;
        std::string out;
    } cases[] = {
        {back + L"\\config\\Sub\\x.xml", r + "/config/Sub/x.xml"},
        {wr + L"//config///Sub//x.xml", r + "/config/Sub/x.xml"},
        {wr + L"/CONFIG/sub/X.XML", r + "/config/Sub/x.xml"},
        {back + L"\\CONFIG\\SUB\\", r + "/config/Sub"},
        {wr + L"/./config/./Sub", r + "/config/Sub"},
        {wr + L"/data/README.txt", r + "/Data/readme.TXT"},
        // Missing parts keep their spelling after the resolved folders.
        {wr + L"/CONFIG/New/File.txt", r + "/config/New/File.txt"},
        {L"\\\\?\\" + back + L"\\Config", r + "/config"},
        {L"/", "/"},
        {L"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(NativePath(c.in.c_str()), c.out) << std::string(c.in.begin(), c.in.end());
    EXPECT_EQ(NativePath(static_cast<LPCWSTR>(nullptr)), "");
}

TEST(NativePath, RelativePathsFollowTheCurrentDirectory)
{
    TempFolder t;
    t.Write("config/Sub/x.xml", "<x/>");
    CwdGuard guard;
    ASSERT_TRUE(SetCurrentDirectoryW(t.w().c_str()));
    // The answer stays relative; only the separators and the case change.
    EXPECT_EQ(NativePath(L"CONFIG\\SUB\\X.xml"), "config/Sub/x.xml");
    EXPECT_EQ(NativePath(L".\\config"), "config");
    // ".." is kept together with the folder before it, unlike in GetFullPathNameW, which folds the
    // two as text.
    EXPECT_EQ(NativePath(L"config\\..\\config\\sub"), "config/../config/Sub");
    EXPECT_EQ(NativePath(L"."), ".");
    // Every file call goes through it.
    EXPECT_EQ(GetFileAttributesW(L"Config\\SUB\\x.XML"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // Opening by a wrongly cased relative path and reading the content proves that the real file
    // was reached.
    HANDLE h = CreateFileW(L"CONFIG/sub/X.xml", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[8] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "<x/>");
    CloseHandle(h);
}

TEST(FilePaths, FullPathNameIsLexical)
{
    TempFolder t;
    CwdGuard guard;
    ASSERT_TRUE(SetCurrentDirectoryW(t.w().c_str()));
    // Read back from the system, so the expected paths start with the folder's name as the process
    // reports it.
    std::wstring cwd = W(std::filesystem::current_path().string());
    // These names need not exist, since only text is worked on. "\x\..\..\y" climbs past the root
    // and stays there, giving "/y"; "name. " loses its trailing dot and space; "dir\" keeps its
    // separator and has no file part, so the pointer is null.
    struct Case {
        const wchar_t* in;
        std::wstring out;
        const wchar_t* filePart;
    } cases[] = {
        {L"a\\b\\..\\c.txt", cwd + L"/a/c.txt", L"c.txt"},
        {L"/x//y/./z", L"/x/y/z", L"z"},
        {L"dir\\", cwd + L"/dir/", nullptr},
        {L"\\x\\..\\..\\y", L"/y", L"y"},
        {L"name. ", cwd + L"/name", L"name"},
    };
    for (auto& c : cases) {
        wchar_t buf[MAX_PATH];
        LPWSTR part = nullptr;
        DWORD n = GetFullPathNameW(c.in, MAX_PATH, buf, &part);
        EXPECT_EQ(std::wstring(buf), c.out) << Wcs(c.in);
        // On success the count leaves out the NUL; for a buffer that is too small, as below, it
        // includes it: 8 characters and the NUL make 9.
        EXPECT_EQ(n, c.out.size());
        EXPECT_EQ(Wcs(part), Wcs(c.filePart)) << Wcs(c.in);
    }
    wchar_t small[4];
    EXPECT_EQ(GetFullPathNameW(L"/abc/def", 4, small, nullptr), 9u);  // size needed with the NUL
}

TEST(FilePaths, ModuleFileNameIsTheProgramAndTruncatesAsWindows)
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
    ASSERT_GT(n, 0);
    // readlink writes no terminating NUL, so the string is built from the returned length.
    std::wstring expected = W(std::string(exe, static_cast<size_t>(n)));
    wchar_t buf[MAX_PATH * 4];
    EXPECT_EQ(GetModuleFileNameW(nullptr, buf, MAX_PATH * 4), expected.size());
    EXPECT_EQ(std::wstring(buf), expected);
    EXPECT_EQ(expected.find(L'\\'), std::wstring::npos);

    wchar_t small[6];
    SetLastError(0);
    // A short buffer returns its own size, not the size needed, and holds five characters and the
    // NUL. The error code is thus what tells a cut name, which is why it is cleared first.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 6), 6u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(small), expected.substr(0, 5));
}

TEST(FilePaths, CurrentDirectoryRoundTrip)
{
    TempFolder t;
    t.Write("Work/Inner/f", "");
    CwdGuard guard;
    // The folder is entered by a wrongly cased path with backslashes, yet reported as spelled on
    // disk with slashes.
    std::wstring back = t.w("WORK/inner");
    std::replace(back.begin(), back.end(), L'/', L'\\');
    ASSERT_TRUE(SetCurrentDirectoryW(back.c_str()));
    std::wstring expected = t.w("Work/Inner");
    wchar_t buf[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buf), expected.size());
    EXPECT_EQ(std::wstring(buf), expected);
    // Too small a buffer returns the size to allocate, NUL included, one more than the length
    // returned on success. A null buffer of size 0 asks the same question.
    EXPECT_EQ(GetCurrentDirectoryW(3, buf), expected.size() + 1);
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), expected.size() + 1);
    EXPECT_FALSE(SetCurrentDirectoryW(t.w("missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FilePaths, TempPathAndTempFileName)
{
    TempFolder t;
    {
        // The inner block ends the life of this setting before the rest of the test runs.
        systest::ScopedEnv env("TMPDIR", t.path());
        wchar_t buf[MAX_PATH];
        DWORD n = GetTempPathW(MAX_PATH, buf);
        EXPECT_EQ(std::wstring(buf, n), t.w() + L"/");
    }
    wchar_t name[MAX_PATH];
    // The number 0 asks the call to choose one itself and to create the file, which keeps the name
    // taken.
    UINT u = GetTempFileNameW(t.w().c_str(), L"vexa", 0, name);
    ASSERT_NE(u, 0u);
    std::wstring n1 = name;
    EXPECT_EQ(n1.rfind(t.w() + L"/vex", 0), 0u);  // three characters of the prefix
    EXPECT_EQ(n1.substr(n1.size() - 4), L".tmp");
    EXPECT_EQ(GetFileAttributesW(name), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));  // created
    // The first file still exists, so a second call with the same arguments has to find another
    // name.
    EXPECT_NE(GetTempFileNameW(t.w().c_str(), L"vexa", 0, name), 0u);
    EXPECT_NE(std::wstring(name), n1);
    // A given number only makes the name.
    EXPECT_EQ(GetTempFileNameW(t.w().c_str(), L"ab", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::wstring(name), t.w() + L"/ab1A2B.tmp");
    // With a number given by the caller no file is created, so there are no attributes to read.
    EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetTempFileNameW(t.w("missing").c_str(), L"x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST(ShellPaths, StringHelpersFollowShlwapi)
{
    // A root is left whole and reports FALSE, a bare name becomes empty, and from "dir\sub\" only
    // the last separator goes, as the file part after it is empty.
    struct RemoveSpec {
        const wchar_t* in;
        const wchar_t* out;
        BOOL changed;
    } removes[] = {
        {L"C:\\dir\\file.txt", L"C:\\dir", TRUE},
        {L"/home/u/file", L"/home/u", TRUE},
        {L"/file", L"/", TRUE},
        {L"/", L"/", FALSE},
        {L"C:\\", L"C:\\", FALSE},
        {L"file", L"", TRUE},
        {L"dir\\sub\\", L"dir\\sub", TRUE},
    };
    for (auto& c : removes) {
        // The call edits its argument in place, so the constant text is copied into a writable
        // buffer of MAX_PATH characters.
        wchar_t buf[MAX_PATH];
        wcscpy(buf, c.in);
        EXPECT_EQ(PathRemoveFileSpecW(buf), c.changed) << c.in;
        EXPECT_EQ(std::wstring(buf), c.out) << c.in;
    }

    // The joining separator follows the path: a backslash after "C:\dir", a slash after
    // "/opt/vexa". A leading separator in the second part is neither doubled nor taken as a root,
    // and ".." is folded.
    struct Append {
        const wchar_t* path;
        const wchar_t* more;
        const wchar_t* out;
    } appends[] = {
        {L"C:\\dir", L"file.txt", L"C:\\dir\\file.txt"},
        {L"/opt/vexa", L"config", L"/opt/vexa/config"},
        {L"/opt/vexa/", L"\\config", L"/opt/vexa/config"},
        {L"a\\b", L"..\\c", L"a\\c"},
        {L"", L"x", L"x"},
    };
    for (auto& c : appends) {
        wchar_t buf[MAX_PATH];
        wcscpy(buf, c.path);
        EXPECT_TRUE(PathAppendW(buf, c.more)) << c.path;
        EXPECT_EQ(std::wstring(buf), c.out) << c.path;
    }

    wchar_t out[MAX_PATH];
    EXPECT_EQ(std::wstring(PathCombineW(out, L"/a/b", L"c/./d")), L"/a/b/c/d");
    // Here a rooted second part replaces the first, where PathAppendW above joins "\config" to the
    // path.
    EXPECT_EQ(std::wstring(PathCombineW(out, L"/a/b", L"/root")), L"/root");
    EXPECT_EQ(std::wstring(PathCombineW(out, L"C:\\x", L"..\\y")), L"C:\\y");
    // The name alone fills MAX_PATH characters, so with "/a/" before it the result cannot fit, and
    // the call returns null.
    std::wstring longName(MAX_PATH, L'a');
    EXPECT_EQ(PathCombineW(out, L"/a", longName.c_str()), nullptr);

    EXPECT_EQ(std::wstring(PathFindFileNameW(L"C:\\dir\\file.txt")), L"file.txt");
    // A trailing separator does not end the search: the last part is returned with it, not as an
    // empty name.
    EXPECT_EQ(std::wstring(PathFindFileNameW(L"/home/u/")), L"u/");
    EXPECT_EQ(std::wstring(PathFindFileNameW(L"plain")), L"plain");
    EXPECT_EQ(std::wstring(PathFindExtensionW(L"/a.b/file.tar.gz")), L".gz");
    // The dot belongs to a folder, so the file has no extension. The text after the dot in the
    // next case contains a space and does not count as one either.
    EXPECT_EQ(std::wstring(PathFindExtensionW(L"/a.b/file")), L"");
    EXPECT_EQ(std::wstring(PathFindExtensionW(L"name.with space")), L"");

    wchar_t buf[MAX_PATH];
    wcscpy(buf, L"/x/report.txt");
    EXPECT_TRUE(PathRenameExtensionW(buf, L".bak"));
    EXPECT_EQ(std::wstring(buf), L"/x/report.bak");
    wcscpy(buf, L"/x/noext");
    // With no extension to replace, the new one is appended.
    EXPECT_TRUE(PathRenameExtensionW(buf, L".ini"));
    EXPECT_EQ(std::wstring(buf), L"/x/noext.ini");

    wcscpy(buf, L"/opt/vexa");
    // "/opt/vexa" has 9 characters, the slash makes 10, and the returned pointer stands at the new
    // NUL.
    EXPECT_EQ(PathAddBackslashW(buf), buf + 10);
    EXPECT_EQ(std::wstring(buf), L"/opt/vexa/");
    wcscpy(buf, L"C:\\dir");
    PathAddBackslashW(buf);
    EXPECT_EQ(std::wstring(buf), L"C:\\dir\\");
    PathRemoveBackslashW(buf);
    EXPECT_EQ(std::wstring(buf), L"C:\\dir");
    wcscpy(buf, L"/");
    // The root's only separator stays, since without it the path would be empty.
    PathRemoveBackslashW(buf);
    EXPECT_EQ(std::wstring(buf), L"/");

    wcscpy(buf, L"C:\\dir\\file.txt");
    PathStripPathW(buf);
    EXPECT_EQ(std::wstring(buf), L"file.txt");

    EXPECT_TRUE(PathIsRelativeW(L"config\\x.xml"));
    EXPECT_FALSE(PathIsRelativeW(L"/opt"));
    EXPECT_FALSE(PathIsRelativeW(L"\\opt"));
    EXPECT_FALSE(PathIsRelativeW(L"C:\\opt"));
    // The patterns are split at ';', the space after it is skipped and case is ignored, so the
    // second one matches.
    EXPECT_TRUE(PathMatchSpecW(L"/a/report.TXT", L"*.doc; *.txt"));
    EXPECT_FALSE(PathMatchSpecW(L"/a/report.txt", L"*.doc"));
}

TEST(ShellPaths, ExistenceAndDirectoryCreation)
{
    TempFolder t;
    t.Write("f.txt", "x");
    EXPECT_TRUE(PathFileExistsW(t.w("F.TXT").c_str()));
    EXPECT_FALSE(PathFileExistsW(t.w("g.txt").c_str()));
    // The result is the attribute bit, not 1, so callers must not compare it with TRUE.
    EXPECT_EQ(PathIsDirectoryW(t.w().c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(PathIsDirectoryW(t.w("f.txt").c_str()));

    std::wstring deep = t.w("a\\b\\c");
    // All three missing levels are made in one call, where CreateDirectoryW would make only the
    // last.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(PathIsDirectoryW(t.w("a/b/c").c_str()));
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"relative\\dir", nullptr), ERROR_BAD_PATHNAME);
    EXPECT_TRUE(PathIsDirectoryEmptyW(t.w("a/b/c").c_str()));
    // The folder a holds no file, but its subfolder b is enough to make it not empty.
    EXPECT_FALSE(PathIsDirectoryEmptyW(t.w("a").c_str()));
}
