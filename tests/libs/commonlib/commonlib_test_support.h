// Shared helpers of the commonlib tests: a scratch folder per test that serves
// as the home folder (and a resource folder beside it).
#pragma once

#include "afx.h"
#include "commonlib/PathFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cltest {

// A file that cannot be opened reads as an empty string, the same as an empty file, so a caller
// that looks for the absence of a text should first know that there are bytes.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    std::string folder = path.substr(0, path.rfind('/'));
    // Makes every missing parent, one slash at a time: for "/tmp/a/f.xml" it calls mkdir on "/tmp"
    // and then "/tmp/a". Starting at 1 skips the leading slash, and results are ignored because a
    // folder that exists already makes mkdir fail.
    for (size_t at = 1; at <= folder.size(); ++at)
        if (at == folder.size() || folder[at] == '/')
            ::mkdir(folder.substr(0, at).c_str(), 0755);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Counts hidden files and subfolders too. A folder that cannot be opened gives 0, like an empty
// one.
inline int FolderEntries(const std::string& folder)
{
    int n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
    }
    return n;
}

inline std::wstring W(const std::string& s) { return platform::text::Utf8ToWide(s); }
inline std::string U(const std::wstring& s) { return platform::text::WideToUtf8(s); }
inline std::string U(const CString& s) { return platform::text::WideToUtf8(s.GetString()); }
inline std::string U(const wchar_t* s) { return platform::text::WideToUtf8(s ? s : L""); }

// A fresh folder: <tmp>/home is the home folder, <tmp>/res the resource folder.
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be a writable array, since mkdtemp puts the generated name in place of the X's.
        char tmpl[] = "/tmp/commonlib-test-XXXXXX";
        root = ::mkdtemp(tmpl);
        home = root + "/home";
        res = root + "/res";
        ::mkdir(home.c_str(), 0755);
        ::mkdir(res.c_str(), 0755);
        CPathFactory::SetRootsForTest(CString(W(home).c_str()), CString(W(res).c_str()));
    }
    void TearDown() override
    {
        // Drops the roots that point into the scratch folder before that folder is deleted.
        CPathFactory::SetRootsForTest(CString(), CString());
        std::string cmd = "rm -rf '" + root + "'";
        (void)std::system(cmd.c_str());
    }
    std::string root, home, res;
};

}  // namespace cltest
