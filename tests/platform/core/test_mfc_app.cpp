// CWinApp: the settings store behind the profile functions, and AfxWinMain
// filling the application object. Application objects here live only inside
// their test (one at a time), so other tests never see them.
#include "afxwin.h"
#include "winreg.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// Runs a CWinApp subclass against a private settings folder and checks what it leaves behind. The
// fixture first points the environment at an empty folder and reloads the registry. A test then
// builds an application object on its stack, writes and reads values through the profile functions
// or hands control to AfxWinMain or Run, and compares the results. The public fields steer
// InitInstance and ExitInstance, so a test sets them before that call. Two application objects
// must not overlap, since AfxGetApp names the current one.
class CTestApp : public CWinApp {
public:
    explicit CTestApp(LPCTSTR name = nullptr) : CWinApp(name) {}
    BOOL initResult = TRUE;
    int exitCode = 0;
    int initCalls = 0;

    BOOL InitInstance() override
    {
        ++initCalls;
        return initResult;
    }
    int ExitInstance() override { return exitCode; }
};

// A fresh folder for the settings, set as VEXA_PROFILE_DIR for the test.
class MfcApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VEXA_PROFILE_DIR");
        // Copied before the setenv below, which may invalidate the pointer getenv returned.
        if (old)
            saved_ = old;
        // Kept apart from saved_, so that a variable that was set but empty is put back as empty
        // and not removed.
        hadOld_ = old != nullptr;
        // Process id and test name keep parallel runs and neighbouring tests out of each other's
        // settings.
        dir_ = fs::temp_directory_path() / ("vexa-mfc-profile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("VEXA_PROFILE_DIR", dir_.c_str(), 1);
        setenv("VEXA_REGISTRY_FILE", (dir_ / "registry.json").c_str(), 1);
        // Comes after the setenv calls, so that the reload runs with this test's registry file in
        // place.
        platform::sys::ReloadRegistry();
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("VEXA_PROFILE_DIR", saved_.c_str(), 1);
        else
            unsetenv("VEXA_PROFILE_DIR");
        unsetenv("VEXA_REGISTRY_FILE");
        platform::sys::ReloadRegistry();
        fs::remove_all(dir_);
        // Handles what is still queued, so that no message reaches a later test.
        pt::Pump();
    }

    fs::path dir_;
    std::string saved_;
    bool hadOld_ = false;
};

// Starts with a zero byte and has bytes from 0x80 up, so a store that took the data for text would
// return something else.
const BYTE kBlob[] = {0x00, 0x7F, 0x80, 0xFF, 0x10};
// Blanks at both ends, non-ASCII characters, backslashes, quotes, a tab and a line break: what a
// text store has to quote or escape to give the string back unchanged.
const wchar_t kAwkward[] = L"  上证指数 C:\\data\\new \"q\"\tx\n2nd line ";

} // namespace

TEST_F(MfcApp, ProfileValuesSurviveIntoAnotherApplicationObject)
{
    {
        // The block ends this object before the second one is built, so the later reads can find
        // only what reached the store.
        CTestApp app(L"QuoteTerm");
        EXPECT_EQ(AfxGetApp(), &app);
        app.SetRegistryKey(L"VexaTest");
        EXPECT_STREQ(app.m_pszProfileName, L"QuoteTerm");
        EXPECT_TRUE(app.WriteProfileInt(L"Layout", L"Columns", -5));
        EXPECT_TRUE(app.WriteProfileString(L"Layout", L"Title", kAwkward));
        EXPECT_TRUE(app.WriteProfileString(L"Layout", L"Empty", L""));
        EXPECT_TRUE(app.WriteProfileBinary(L"Layout", L"Blob", const_cast<LPBYTE>(kBlob), sizeof kBlob));
        EXPECT_TRUE(app.WriteProfileString(L"Old", L"Key", L"v"));
        EXPECT_TRUE(app.WriteProfileInt(L"Layout", L"Columns", -6));  // replaces
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    // With a registry key the settings are in the registry, as MFC keeps them.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VexaTest\\QuoteTerm\\Layout", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // valueSize goes in as the room in value and comes out as the size of the data.
    DWORD type = 0, value = 0, valueSize = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, L"Columns", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &valueSize),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    // -6 is held as the DWORD 0xFFFFFFFA; the cast brings the sign back.
    EXPECT_EQ(int(value), -6);
    RegCloseKey(key);
    platform::sys::ReloadRegistry();  // as after a restart

    CTestApp app(L"QuoteTerm");
    app.SetRegistryKey(L"VexaTest");
    // Sections and entries are found whatever their case.
    EXPECT_EQ(int(app.GetProfileInt(L"layout", L"COLUMNS", 9)), -6);
    EXPECT_EQ(app.GetProfileString(L"LAYOUT", L"title"), kAwkward);
    // An empty string is a stored value of its own, so the default is not used.
    EXPECT_EQ(app.GetProfileString(L"Layout", L"Empty", L"default"), L"");
    LPBYTE data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Layout", L"Blob", &data, &size));
    ASSERT_EQ(size, sizeof kBlob);
    EXPECT_EQ(std::memcmp(data, kBlob, size), 0);
    // The buffer from GetProfileBinary belongs to the caller.
    delete[] data;

    // Missing values give the defaults.
    EXPECT_EQ(app.GetProfileInt(L"Layout", L"Missing", 31), 31u);
    EXPECT_EQ(app.GetProfileString(L"Nowhere", L"Missing", L"dflt"), L"dflt");
    EXPECT_EQ(app.GetProfileString(L"Nowhere", L"Missing"), L"");
    EXPECT_FALSE(app.GetProfileBinary(L"Layout", L"Missing", &data, &size));
    // data still held the pointer freed above, so null shows that a failed read clears it.
    EXPECT_EQ(data, nullptr);

    // A NULL value removes the entry, a NULL entry the section.
    EXPECT_TRUE(app.WriteProfileString(L"layout", L"TITLE", nullptr));
    EXPECT_EQ(app.GetProfileString(L"Layout", L"Title", L"gone"), L"gone");
    EXPECT_TRUE(app.WriteProfileString(L"OLD", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileString(L"Old", L"Key", L"gone"), L"gone");
    EXPECT_EQ(int(app.GetProfileInt(L"Layout", L"Columns", 0)), -6);
}

TEST_F(MfcApp, ProfileSeesChangesMadeToTheFileMeanwhile)
{
    // Without a registry key the settings are an INI file named by m_pszProfileName.
    CTestApp app(L"Watcher");
    // The name is heap memory owned through the field: the old one is freed, and the new one has
    // to come from _wcsdup to be freed the same way.
    free(const_cast<LPTSTR>(app.m_pszProfileName));
    app.m_pszProfileName = _wcsdup(L"Watcher.ini");
    EXPECT_TRUE(app.WriteProfileInt(L"S", L"N", 1));
    EXPECT_EQ(app.GetProfileInt(L"S", L"N", 0), 1u);
    EXPECT_TRUE(fs::exists(dir_ / "Watcher.ini"));

    // Another process (or store) rewrites the file.
    {
        // Written past the store, in other case and with a quoted value. The next read must give
        // 12345 and not the 1 it wrote itself, so a cached value may not outlive a change of the
        // file.
        std::ofstream out(dir_ / "Watcher.ini", std::ios::trunc);
        out << "; written elsewhere\n[s]\nn = 12345\nname=\"  padded  \"\n";
    }
    EXPECT_EQ(app.GetProfileInt(L"S", L"N", 0), 12345u);
    EXPECT_EQ(app.GetProfileString(L"S", L"Name"), L"  padded  ");

    // Values that are not numbers read as 0, as GetPrivateProfileInt does.
    EXPECT_TRUE(app.WriteProfileString(L"S", L"N", L"abc"));
    // The entry exists, so the default 7 plays no part.
    EXPECT_EQ(app.GetProfileInt(L"S", L"N", 7), 0u);
    // No temporary files are left behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    // The one file is Watcher.ini. registry.json would lie in the same folder, so nothing went to
    // the registry either.
    EXPECT_EQ(files, 1);
}

TEST_F(MfcApp, WithoutRegistryKeyTheProfileIsNamedAfterTheProgram)
{
    CTestApp app(L"Plain");
    char arg0[] = "/opt/vexa/bin/plainprog";
    char* argv[] = {arg0, nullptr};
    app.initResult = FALSE;
    AfxWinMain(1, argv);
    // Comes from the last part of argv[0], not from the name Plain given to the constructor.
    EXPECT_STREQ(app.m_pszProfileName, L"plainprog.INI");
    EXPECT_TRUE(app.WriteProfileString(L"A", L"B", L"c"));
    EXPECT_TRUE(fs::exists(dir_ / "plainprog.INI"));
}

TEST_F(MfcApp, WinMainFillsTheApplicationAndReturnsExitInstanceWhenInitFails)
{
    CTestApp app;
    app.initResult = FALSE;
    app.exitCode = 7;
    char arg0[] = "/opt/vexa/bin/quote.bin";
    char arg1[] = "--user";
    char arg2[] = "a b";
    char arg3[] = "say \"hi\"";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    EXPECT_EQ(AfxWinMain(4, argv), 7);
    EXPECT_EQ(app.initCalls, 1);
    // Folder and extension are cut off: /opt/vexa/bin/quote.bin gives quote. Without a constructor
    // name m_pszAppName gets the same text.
    EXPECT_STREQ(app.m_pszExeName, L"quote");
    EXPECT_STREQ(app.m_pszAppName, L"quote");
    // argv[0] is left out. An argument with a blank is put in quotes and its inner quotes get a
    // backslash, so that the line can be split into the same arguments again.
    EXPECT_STREQ(app.m_lpCmdLine, L"--user \"a b\" \"say \\\"hi\\\"\"");
    EXPECT_EQ(app.m_hInstance, AfxGetInstanceHandle());
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_STREQ(AfxGetAppName(), L"quote");
}

TEST_F(MfcApp, RunWithoutMainWindowEndsAndMainWindowDestructionQuits)
{
    CTestApp app(L"Runner");
    app.exitCode = 3;
    // With no main window Run has to end by itself, as nothing here would post WM_QUIT; the 3 is
    // ExitInstance's.
    EXPECT_EQ(app.Run(), 3);

    // Destroying the main window posts WM_QUIT, which ends the loop.
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    app.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    // Posted and not sent, so that the close is handled inside Run's loop.
    main.PostMessage(WM_CLOSE);
    EXPECT_EQ(app.Run(), 3);
    // Cleared by the destruction, so app is not left pointing at a CWnd whose window is gone.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(main.m_hWnd, nullptr);
}
