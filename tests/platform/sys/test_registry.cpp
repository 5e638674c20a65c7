// The registry over its store file: values of every type, Windows' return
// codes, persistence across a reload and across processes, the Run key.
#include "winreg.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using systest::TempFolder;

namespace {

// Drives the advapi-style registry calls against a store file in a temporary folder. The fixture
// points the store path and the config folder into that folder and reloads the registry before and
// after each test, so a test starts from its own file and not from state held in memory. Tests
// create keys through the fixture, write with raw byte buffers and read back, often after another
// reload so that the answer has to come from disk. Two tests go further: one reads and writes the
// same store from a child process, and one checks the desktop files that follow the Run key.
class RegistryTest : public ::testing::Test {
protected:
    // The variables must be set before the reload in the body, because the reload is what makes
    // the registry take up the new paths.
    RegistryTest()
        : store_("VEXA_REGISTRY_FILE", t("reg/registry.json")), config_("XDG_CONFIG_HOME", t("config"))
    {
        platform::sys::ReloadRegistry();
    }
    // A destructor body runs before the members are destroyed, so the folder and both variables
    // are still in force during this reload.
    ~RegistryTest() override { platform::sys::ReloadRegistry(); }

    // Opens the key, creating it if needed, with full access. It uses EXPECT because ASSERT cannot
    // return from a function with a result, so a test goes on after a failure. The caller owns the
    // handle and must close it.
    HKEY Create(HKEY root, LPCWSTR path)
    {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
        return k;
    }

    // Has to stay ahead of store_ and config_: members are built in declaration order, and both of
    // those take their path from t.
    TempFolder t;
    systest::ScopedEnv store_, config_;
};

// Views a value as raw bytes without copying. The length is not carried along, so each caller
// passes the byte count itself.
template <class T>
const BYTE* Bytes(const T* p) { return reinterpret_cast<const BYTE*>(p); }

// Returns the stored characters including any stored NUL, so "default" written with its terminator
// comes back with length 8. A failed query, which includes a value larger than the 1024-byte
// buffer, gives "<missing>".
std::wstring QueryString(HKEY k, LPCWSTR name)
{
    wchar_t buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) != ERROR_SUCCESS)
        return L"<missing>";
    return std::wstring(buf, size / sizeof(wchar_t));
}

const wchar_t kMulti[] = L"one\0two\0";  // with the final NUL: three NULs in all

// Writes one value of each type that CheckEveryType later expects; the two must be changed
// together. A failing ASSERT leaves only this function, and the calling test carries on.
void WriteEveryType(HKEY k)
{
    const wchar_t* sz = L"上证 SH600000";
    DWORD dw = 0xDEADBEEF;
    ULONGLONG qw = 0x0123456789ABCDEFull;
    BYTE bin[] = {0, 1, 2, 0xFF};
    // Sizes are in bytes and include the terminator: 11 characters plus the NUL make 12, times 4
    // bytes per wchar_t, is 48.
    ASSERT_EQ(RegSetValueExW(k, L"Text", 0, REG_SZ, Bytes(sz), static_cast<DWORD>((wcslen(sz) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Path", 0, REG_EXPAND_SZ, Bytes(L"%HOME%/x"), 9 * sizeof(wchar_t)), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Count", 0, REG_DWORD, Bytes(&dw), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Big", 0, REG_QWORD, Bytes(&qw), 8), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, L"Blob", 0, REG_BINARY, bin, 4), ERROR_SUCCESS);
    // sizeof also counts the NUL the compiler appends, so 9 characters are stored: two words of
    // three letters and three NULs.
    ASSERT_EQ(RegSetValueExW(k, L"List", 0, REG_MULTI_SZ, Bytes(kMulti), sizeof kMulti), ERROR_SUCCESS);
    // A null name addresses the key's default value; CheckEveryType reads it back through an empty
    // name.
    ASSERT_EQ(RegSetValueExW(k, nullptr, 0, REG_SZ, Bytes(L"default"), 8 * sizeof(wchar_t)), ERROR_SUCCESS);
}

// Runs both on the live key and after a reload, so it must not change anything. Names are asked
// for in another case than they were written ("TEXT", "count") to show that lookup ignores case.
void CheckEveryType(HKEY k)
{
    EXPECT_EQ(QueryString(k, L"TEXT"), std::wstring(L"上证 SH600000", 12));
    EXPECT_EQ(QueryString(k, L""), std::wstring(L"default", 8));
    DWORD type = 0, size = 0;
    DWORD dw = 0;
    // size is read as the buffer's capacity and overwritten with the value's length, so it has to
    // be set again before each query.
    size = 4;
    ASSERT_EQ(RegQueryValueExW(k, L"count", nullptr, &type, reinterpret_cast<LPBYTE>(&dw), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(dw, 0xDEADBEEFu);
    ULONGLONG qw = 0;
    size = 8;
    ASSERT_EQ(RegQueryValueExW(k, L"Big", nullptr, &type, reinterpret_cast<LPBYTE>(&qw), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
    EXPECT_EQ(qw, 0x0123456789ABCDEFull);
    BYTE bin[8] = {};
    // The buffer is larger than the value on purpose: 8 goes in and the stored length, 4, must
    // come out.
    size = sizeof bin;
    ASSERT_EQ(RegQueryValueExW(k, L"Blob", nullptr, &type, bin, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(bin, "\x00\x01\x02\xFF", 4), 0);
    wchar_t multi[16] = {};
    size = sizeof multi;
    ASSERT_EQ(RegQueryValueExW(k, L"List", nullptr, &type, reinterpret_cast<LPBYTE>(multi), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(size, sizeof kMulti);
    EXPECT_EQ(std::memcmp(multi, kMulti, sizeof kMulti), 0);
    size = 0;
    // With no data buffer the query only reports type and length. The length is still that of the
    // 9 characters of "%HOME%/x", so the value was kept unexpanded.
    ASSERT_EQ(RegQueryValueExW(k, L"Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(size, 9 * sizeof(wchar_t));
}

}  // namespace

// The Windows constants are 32-bit signed numbers widened to pointer size, which fills the upper
// half with ones: 0x80000001 becomes 0xFFFFFFFF80000001.
TEST_F(RegistryTest, PredefinedKeysHaveWindowsValues)
{
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT), 0xFFFFFFFF80000000ull);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HKEY_CURRENT_USER), 0xFFFFFFFF80000001ull);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(HKEY_LOCAL_MACHINE), 0xFFFFFFFF80000002ull);
    // Predefined keys are constants and not opened handles, yet closing one must report success.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAReload)
{
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Vexa\\Settings");
    WriteEveryType(k);
    // Checking before the reload as well separates a failure in setting or reading values from one
    // in saving or loading them.
    CheckEveryType(k);
    RegCloseKey(k);
    HKEY m = Create(HKEY_LOCAL_MACHINE, L"Software\\Vexa");
    DWORD one = 1;
    ASSERT_EQ(RegSetValueExW(m, L"Installed", 0, REG_DWORD, Bytes(&one), 4), ERROR_SUCCESS);
    RegCloseKey(m);
    // No flush call was made, so the file must have been written by the set calls themselves.
    EXPECT_TRUE(t.Exists("reg/registry.json"));

    platform::sys::ReloadRegistry();  // as a restarted program would start
    HKEY again = nullptr;
    // The path differs in case from the one used to create the key, so key names must match
    // without regard to case after loading too.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\vexa\\settings", 0, KEY_READ, &again), ERROR_SUCCESS);
    CheckEveryType(again);
    RegCloseKey(again);
    // The machine tree is separate from the user's.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Vexa\\Installed", 0, KEY_READ, &again), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Vexa", 0, KEY_READ, &again), ERROR_SUCCESS);
    DWORD v = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(again, L"installed", nullptr, nullptr, reinterpret_cast<LPBYTE>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    RegCloseKey(again);
}

TEST_F(RegistryTest, QueryFollowsWindowsBufferRules)
{
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Vexa");
    const wchar_t* text = L"abcdef";
    // Six letters and the terminator: 7 characters, 28 bytes.
    ASSERT_EQ(RegSetValueExW(k, L"S", 0, REG_SZ, Bytes(text), 7 * sizeof(wchar_t)), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(k, L"S", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7 * sizeof(wchar_t));
    wchar_t small[3];
    size = sizeof small;
    // The buffer holds 12 bytes and the value needs 28. The call must fail and still report the
    // full 28, so that a caller can allocate and try again.
    EXPECT_EQ(RegQueryValueExW(k, L"S", nullptr, &type, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7 * sizeof(wchar_t));
    EXPECT_EQ(RegQueryValueExW(k, L"nothing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    HKEY none;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\NoSuchKey", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    // none was never initialised, so this holds only if the failed open itself writes null.
    EXPECT_EQ(none, nullptr);

    // A string stored without its NUL comes back terminated when there is room.
    ASSERT_EQ(RegSetValueExW(k, L"Bare", 0, REG_SZ, Bytes(L"xyz"), 3 * sizeof(wchar_t)), ERROR_SUCCESS);
    wchar_t buf[8];
    // The filler makes a terminator visible: without one written by the query, the string would
    // run on into the '#' characters.
    std::wmemset(buf, L'#', 8);
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExW(k, L"Bare", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size), ERROR_SUCCESS);
    // The added terminator is not counted here: the length stays that of the stored 3 characters.
    // RegGetValueW below counts it and reports 4.
    EXPECT_EQ(size, 3 * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(buf), L"xyz");

    // RegGetValue terminates, filters by type and expands.
    size = sizeof buf;
    EXPECT_EQ(RegGetValueW(k, nullptr, L"Bare", RRF_RT_REG_SZ, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4 * sizeof(wchar_t));
    size = sizeof buf;
    EXPECT_EQ(RegGetValueW(k, nullptr, L"Bare", RRF_RT_REG_DWORD, &type, buf, &size), ERROR_UNSUPPORTED_TYPE);
    systest::ScopedEnv env("VEXA_REG_TEST", "here");
    // 17 characters is the text without its NUL, so the result depends on both termination and
    // expansion.
    ASSERT_EQ(RegSetValueExW(k, L"Exp", 0, REG_EXPAND_SZ, Bytes(L"%VEXA_REG_TEST%/x"), 17 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    wchar_t expanded[32];
    size = sizeof expanded;
    // A filter for REG_SZ alone accepts the expandable string because it is expanded first; the
    // type then comes back as REG_SZ.
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Vexa", L"Exp", RRF_RT_REG_SZ, &type, expanded, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(expanded), L"here/x");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    RegCloseKey(k);
}

TEST_F(RegistryTest, EnumerationDeletionAndAccess)
{
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Vexa\\Enum");
    // Created out of alphabetical order, so that the sorted listing below cannot be mere creation
    // order. Closing the handle leaves the key in place.
    for (LPCWSTR name : {L"beta", L"Alpha", L"gamma"})
        RegCloseKey(Create(k, name));
    DWORD one = 1;
    RegSetValueExW(k, L"z", 0, REG_DWORD, Bytes(&one), 4);
    RegSetValueExW(k, L"a", 0, REG_DWORD, Bytes(&one), 4);

    std::vector<std::wstring> keys;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        // On input cch is the capacity including the NUL, on output the name's length without it.
        // It must be reset in each round, or a short name would shrink the room for the next.
        DWORD cch = 64;
        LSTATUS r = RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        EXPECT_EQ(cch, wcslen(name));
        keys.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));
    // "Alpha" needs 6 characters with its terminator, so 3 are too few.
    DWORD cch = 3;
    EXPECT_EQ(RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    std::vector<std::wstring> values;
    for (DWORD i = 0;; ++i) {
        DWORD n = 64, type = 0;
        // Any error ends this loop; a listing cut short is caught by the comparison that follows.
        if (RegEnumValueW(k, i, name, &n, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        values.push_back(name);
    }
    // Values come in the order they were set, unlike subkeys, which come sorted.
    EXPECT_EQ(values, (std::vector<std::wstring>{L"z", L"a"}));
    DWORD subkeys = 0, nvalues = 0, maxKey = 0;
    ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subkeys, &maxKey, nullptr, &nvalues, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 3u);
    EXPECT_EQ(nvalues, 2u);
    // The longest subkey name, "Alpha" or "gamma", counted without the NUL.
    EXPECT_EQ(maxKey, 5u);

    HKEY ro = nullptr;
    // Access belongs to the handle and not to the key: ro refuses changes while k, open on the
    // same key, still makes them.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Vexa\\Enum", 0, KEY_READ, &ro), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(ro, L"x", 0, REG_DWORD, Bytes(&one), 4), ERROR_ACCESS_DENIED);
    HKEY denied = nullptr;
    EXPECT_EQ(RegCreateKeyExW(ro, L"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &denied, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(ro, L"a"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(k, L"A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(k, L"A"), ERROR_FILE_NOT_FOUND);

    RegCloseKey(Create(k, L"beta\\child"));
    EXPECT_EQ(RegDeleteKeyW(k, L"BETA"), ERROR_ACCESS_DENIED);  // it has a subkey
    EXPECT_EQ(RegDeleteKeyW(k, L"gamma"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeW(k, L"beta"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(k, L"beta"), ERROR_FILE_NOT_FOUND);
    // Deletes the key that k and ro are still open on. The handles stay valid as handles, so a
    // write through k reports a deleted key, and both must still be closed.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vexa\\Enum"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(k, L"x", 0, REG_DWORD, Bytes(&one), 4), ERROR_KEY_DELETED);
    RegCloseKey(ro);
    RegCloseKey(k);
    // The second close of the same handle must be recognised as invalid.
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ConcurrentWritersAllLand)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // i is captured by value since the loop goes on changing it. The writers check nothing
        // themselves; a write that failed shows up as a missing value in the count.
        threads.emplace_back([i] {
            HKEY k = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Vexa\\Threads", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr);
            for (DWORD j = 0; j < 20; ++j) {
                std::wstring name = L"v" + std::to_wstring(i) + L"_" + std::to_wstring(j);
                RegSetValueExW(k, name.c_str(), 0, REG_DWORD, Bytes(&j), 4);
            }
            RegCloseKey(k);
        });
    }
    for (auto& th : threads)
        th.join();
    // Makes the count come from the file. Four threads with 20 names each, v0_0 to v3_19, give 80,
    // and a save that overwrote another thread's values would leave fewer.
    platform::sys::ReloadRegistry();
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Vexa\\Threads", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD count = 0;
    RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 80u);
    RegCloseKey(k);
}

TEST_F(RegistryTest, RunKeyWritesAnAutostartEntry)
{
    HKEY run = Create(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    std::wstring cmd = L"\"" + t.w("Vexa Dir") + L"\\qplk.exe\" -minimized --name \"a b\" 100%";
    // Stored without the terminator, so the later read returns exactly cmd with no trailing NUL.
    ASSERT_EQ(RegSetValueExW(run, L"Vexa", 0, REG_SZ, Bytes(cmd.c_str()), static_cast<DWORD>(cmd.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    std::string desktop = t.Read("config/autostart/Vexa.desktop");
    EXPECT_NE(desktop.find("[Desktop Entry]\nType=Application\nName=Vexa\n"), std::string::npos) << desktop;
    // The program path gets forward slashes and the quoted arguments stay as they are. The percent
    // sign is doubled because a single one starts a field code in an Exec line.
    std::string exec = "Exec=\"" + t("Vexa Dir") + "/qplk.exe\" -minimized --name \"a b\" 100%%\n";
    EXPECT_NE(desktop.find(exec), std::string::npos) << desktop;
    // Reading gives back what was stored.
    EXPECT_EQ(QueryString(run, L"vexa"), cmd);

    std::wstring other = L"/usr/bin/tool $HOME";
    ASSERT_EQ(RegSetValueExW(run, L"Tool", 0, REG_SZ, Bytes(other.c_str()), static_cast<DWORD>((other.size() + 1) * 4)),
              ERROR_SUCCESS);
    // A dollar sign must be quoted and escaped in Exec, and the backslash is escaped once more as
    // a desktop-file string, so the file holds two backslashes before $HOME. The stored NUL must
    // not reach the line.
    EXPECT_NE(t.Read("config/autostart/Tool.desktop").find("Exec=/usr/bin/tool \"\\\\$HOME\"\n"), std::string::npos)
        << t.Read("config/autostart/Tool.desktop");

    // The value is named in another case, yet the file removed is the one spelled as the value was
    // first written. The other entry stays.
    EXPECT_EQ(RegDeleteValueW(run, L"VEXA"), ERROR_SUCCESS);
    EXPECT_FALSE(t.Exists("config/autostart/Vexa.desktop"));
    EXPECT_TRUE(t.Exists("config/autostart/Tool.desktop"));
    RegCloseKey(run);
    // Deleting the whole key must clean up after each value in it, just as deleting a single value
    // does.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"), ERROR_SUCCESS);
    EXPECT_FALSE(t.Exists("config/autostart/Tool.desktop"));
}

// Run by the next test as a second process.
TEST(RegistryChild, DISABLED_ReadAndWrite)
{
    // The DISABLED_ prefix keeps this out of normal runs; the check covers a run that includes
    // disabled tests.
    if (!systest::IsChild())
        GTEST_SKIP();
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Vexa", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) {
        // The parent judges the result by the line it reads, so a failure is reported as text that
        // differs from "parent".
        systest::ChildReport("no key");
        return;
    }
    // Zeroed so that a failed query reports an empty line and not leftover memory.
    wchar_t buf[64] = {};
    DWORD size = sizeof buf;
    RegQueryValueExW(k, L"FromParent", nullptr, nullptr, reinterpret_cast<LPBYTE>(buf), &size);
    std::wstring got = buf;
    systest::ChildReport(std::string(got.begin(), got.end()));
    RegSetValueExW(k, L"FromChild", 0, REG_SZ, Bytes(L"child"), 6 * sizeof(wchar_t));
    RegCloseKey(k);
}

TEST_F(RegistryTest, AValueSurvivesIntoAnotherProcessAndBack)
{
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Vexa");
    ASSERT_EQ(RegSetValueExW(k, L"FromParent", 0, REG_SZ, Bytes(L"parent"), 7 * sizeof(wchar_t)), ERROR_SUCCESS);
    systest::ChildRun child("RegistryChild.DISABLED_ReadAndWrite", {});
    EXPECT_EQ(child.ReadLine(), "parent");
    // The child writes its value after sending the line, so the parent has to wait for its end
    // before looking for FromChild.
    EXPECT_EQ(child.Finish(), 0);
    // The other process's change is seen without a reload.
    EXPECT_EQ(QueryString(k, L"FromChild"), std::wstring(L"child", 6));
    RegCloseKey(k);
}
