// SHGetFolderPath: special folders on the XDG folders, verification and creation.
#include "shlobj.h"
#include "winerror.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>

using systest::TempFolder;
using systest::W;

namespace {

// Sets (or unsets) an environment variable for one scope.
class EnvOverride {
public:
    // Keeps the name pointer as given, so the name must outlive the object; the tests pass
    // literals. The old value is copied, because changing the variable can invalidate what getenv
    // returned. A null value unsets the variable.
    EnvOverride(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable did not exist, which is restored by unsetting it and not by
    // setting it to "".
    ~EnvOverride()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::wstring Folder(int csidl, HRESULT expected = S_OK)
{
    // The "#" shows whether the call wrote to the buffer: tests expecting a failure also expect
    // "", so the path must be cleared even then.
    wchar_t path[MAX_PATH] = L"#";
    EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), expected);
    return path;
}

bool IsFolder(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(ShellFolders, ApplicationDataIsTheXdgDataFolder)
{
    // Read before any override, so it is the value the test program was started with.
    const std::wstring data = W(std::getenv("XDG_DATA_HOME"));  // the run's private folder
    EXPECT_EQ(Folder(CSIDL_APPDATA), data);
    EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), data);

    TempFolder t;
    EnvOverride home("HOME", t.path().c_str());
    {
        // The trailing slash must not appear in the result, which is compared with the plain
        // "data" path.
        EnvOverride xdg("XDG_DATA_HOME", (t.path() + "/data/").c_str());
        // A missing folder is reported, not made, unless asked.
        EXPECT_EQ(Folder(CSIDL_APPDATA, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), L"");
        EXPECT_EQ(Folder(CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY), t.w("data"));
        EXPECT_FALSE(IsFolder(t("data")));
        wchar_t path[MAX_PATH];
        // Relies on the calls above not having made the folder. The same call succeeds once
        // CSIDL_FLAG_CREATE has made it.
        EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
        EXPECT_EQ(Folder(CSIDL_APPDATA | CSIDL_FLAG_CREATE), t.w("data"));
        EXPECT_TRUE(IsFolder(t("data")));
        EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
        EXPECT_EQ(std::wstring(path), t.w("data"));
    }
    {
        EnvOverride xdg("XDG_DATA_HOME", nullptr);  // unset: ~/.local/share
        EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_DONT_VERIFY), t.w(".local/share"));
        wchar_t path[MAX_PATH];
        // The final TRUE asks for creation, and here two levels are missing: .local and share.
        EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
        EXPECT_TRUE(IsFolder(t(".local/share")));
    }
}

TEST(ShellFolders, DocumentsAndDesktopFollowUserDirs)
{
    TempFolder t;
    EnvOverride home("HOME", t.path().c_str());
    EnvOverride config("XDG_CONFIG_HOME", t("config").c_str());
    // Without user-dirs.dirs: the usual names in the home folder.
    EXPECT_EQ(Folder(CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY), t.w("Documents"));
    EXPECT_EQ(Folder(CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_DONT_VERIFY), t.w("Desktop"));

    // Covers a comment line, an absolute path and one relative to $HOME. The file appears after
    // the first queries, so those answers must not be remembered.
    t.Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                     "XDG_DESKTOP_DIR=\"" + t("Schreibtisch") + "\"\n"
                                     "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(Folder(CSIDL_PERSONAL, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), L"");
    EXPECT_EQ(Folder(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), t.w("Papers"));
    EXPECT_TRUE(IsFolder(t("Papers")));
    EXPECT_EQ(Folder(CSIDL_MYDOCUMENTS), t.w("Papers"));
    EXPECT_EQ(Folder(CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_DONT_VERIFY), t.w("Schreibtisch"));
    EXPECT_EQ(Folder(CSIDL_DESKTOP | CSIDL_FLAG_DONT_VERIFY), t.w("Schreibtisch"));
}

TEST(ShellFolders, SharedFoldersAndRefusals)
{
    {
        // The relative entry is skipped, the first absolute one wins and loses its trailing slash;
        // /usr/share is not reached.
        EnvOverride dirs("XDG_DATA_DIRS", "relative:/srv/share/:/usr/share");
        EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA | CSIDL_FLAG_DONT_VERIFY), L"/srv/share");
    }
    {
        EnvOverride dirs("XDG_DATA_DIRS", nullptr);
        EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA | CSIDL_FLAG_DONT_VERIFY), L"/usr/local/share");
    }
    EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES | CSIDL_FLAG_DONT_VERIFY), L"/opt");
    // A refused folder number also empties the buffer.
    EXPECT_EQ(Folder(0x0077, E_INVALIDARG), L"");
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}
