// FindFirstFile/FindNextFile wildcards and CFileFind.
#include "afxfile.h"
#include "winfile.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using systest::TempFolder;

namespace {

// Every name FindFirstFile/FindNextFile report for a pattern, in order;
// "!<error>" when the search fails.
std::vector<std::wstring> FindAll(const std::wstring& pattern)
{
    // FindNextFileW writes each entry over the last one in this single record, so the name is
    // copied out before the search moves on.
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern.c_str(), &data);
    // A failed search leaves no handle to close. Its error becomes the only element, so a pattern
    // with no match gives L"!2" and one in a missing folder L"!3".
    if (h == INVALID_HANDLE_VALUE)
        return {L"!" + std::to_wstring(GetLastError())};
    std::vector<std::wstring> names;
    // FindFirstFileW has already filled in the first entry, so the body runs before the first
    // FindNextFileW; a plain while loop would lose that name.
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(h, &data));
    // FALSE ends the loop for a real failure too, so the error code tells a finished list from a
    // broken one. It is read before FindClose, which could change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

// Each test gets its own folder with the same eight top-level entries. The expected lists below
// name them in full, so an entry added here must be added there too.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The five bytes are the size that both FindFirstFileW and CFileFind must report later.
        t.Write("a.txt", "12345");
        t.Write("B.TXT", "");
        t.Write("c.dat", "");
        t.Write("noext", "");
        // Writing this file also creates dir, the one folder the listings expect.
        t.Write("dir/inner.txt", "");
        t.Write(".hidden", "");
        t.Write("readme", "");
        t.Write("readme.md", "");
    }
    TempFolder t;
};

}  // namespace

TEST_F(FindTest, WildcardsMatchAsWindows)
{
    using V = std::vector<std::wstring>;
    // The order counts: the dot entries come first and case is ignored, so B.TXT stands between
    // a.txt and c.dat, where a byte order would put it before a.txt.
    const V all = {L".", L"..", L".hidden", L"a.txt", L"B.TXT", L"c.dat", L"dir", L"noext", L"readme", L"readme.md"};
    std::wstring back = t.w();
    std::replace(back.begin(), back.end(), L'/', L'\\');
    // "*." takes names without a dot, and "readme.*" also takes the bare readme. An existing
    // folder without a match gives error 2, a missing folder error 3.
    struct Case {
        std::wstring pattern;
        V names;
    } cases[] = {
        {t.w("*"), all},
        {t.w("*.*"), all},
        {t.w("*.txt"), {L"a.txt", L"B.TXT"}},
        {back + L"\\*.TXT", {L"a.txt", L"B.TXT"}},
        {t.w("?.dat"), {L"c.dat"}},
        // '?' before the dot may match nothing, as on Windows.
        {t.w("??.dat"), {L"c.dat"}},
        {t.w("?.TXT"), {L"a.txt", L"B.TXT"}},
        {t.w("?e*"), {L"readme", L"readme.md"}},
        {t.w("*."), {L"dir", L"noext", L"readme"}},
        {t.w("readme.*"), {L"readme", L"readme.md"}},
        {t.w("NOEXT"), {L"noext"}},
        {t.w("DIR/*.TXT"), {L"inner.txt"}},
        {t.w("zzz*"), {L"!2"}},
        {t.w("missing/*"), {L"!3"}},
        {t.w("missing/file"), {L"!3"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(FindAll(c.pattern), c.names) << std::string(c.pattern.begin(), c.pattern.end());
}

TEST_F(FindTest, FindDataDescribesTheEntries)
{
    WIN32_FIND_DATAW data;
    // A pattern without wildcards is a search for one entry, and the name comes back as it is on
    // disk, not as it was asked for.
    HANDLE h = FindFirstFileW(t.w("A.TXT").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"a.txt");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    // The whole value is compared: a plain file has the archive bit and no other.
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(FindNextFileW(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(h);
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    h = FindFirstFileW(t.w("d*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(h);
    // A leading dot, the Unix way to hide a file, must come out as the hidden attribute.
    h = FindFirstFileW(t.w(".h*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    FindClose(h);
}

TEST_F(FindTest, CFileFindWalksAFolder)
{
    CFileFind finder;
    BOOL more = finder.FindFile(CString(t.w("*.*").c_str()));
    ASSERT_TRUE(more);
    std::vector<std::wstring> files, dirs;
    int dots = 0;
    while (more) {
        // FindNextFile loads an entry and tells whether another follows, so the entry is still
        // handled when it returns FALSE.
        more = finder.FindNextFile();
        // This has to come before IsDirectory, since "." and ".." are folders too and would land
        // in dirs.
        if (finder.IsDots()) {
            ++dots;
            continue;
        }
        if (finder.IsDirectory()) {
            dirs.push_back(finder.GetFileName().GetString());
            continue;
        }
        files.push_back(finder.GetFileName().GetString());
        EXPECT_EQ(finder.GetFilePath(), CString(t.w().c_str()) + L"/" + finder.GetFileName());
        if (finder.GetFileName() == L"a.txt") {
            EXPECT_EQ(finder.GetLength(), 5u);
            EXPECT_EQ(finder.GetFileTitle(), CString(L"a"));
            FILETIME ft;
            EXPECT_TRUE(finder.GetLastWriteTime(&ft));
            CTime when;
            EXPECT_TRUE(finder.GetLastWriteTime(when));
            struct stat st;
            ASSERT_EQ(stat(t("a.txt").c_str(), &st), 0);
            // Both sides are whole seconds here, so the fraction of the file's time plays no part.
            EXPECT_EQ(when.GetTime(), st.st_mtime);
        }
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(dirs, std::vector<std::wstring>{L"dir"});
    EXPECT_EQ(files, (std::vector<std::wstring>{L".hidden", L"a.txt", L"B.TXT", L"c.dat", L"noext", L"readme",
                                                L"readme.md"}));
    EXPECT_EQ(finder.GetRoot(), CString(t.w().c_str()));
    finder.Close();

    // Backslashes and a different case find the same entry.
    std::wstring back = t.w("DIR\\*.txt");
    ASSERT_TRUE(finder.FindFile(back.c_str()));
    // FALSE does not mean that nothing was loaded: the entry is there and its name is read next.
    EXPECT_FALSE(finder.FindNextFile());  // the last (only) match
    EXPECT_EQ(finder.GetFileName(), CString(L"inner.txt"));
    EXPECT_FALSE(finder.FindFile(t.w("none*").c_str()));
}
