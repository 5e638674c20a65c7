// System information: the Windows version the program sees, the real system
// description, names, language, folders and our own version resources.
#include "winsysinfo.h"
#include "winerror.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

namespace {

TEST(SysInfoVersion, ReportsWindows10ForBothStructures)
{
    OSVERSIONINFOW v{};
    // The size field tells the call which of the two structures it was given, so it must be set
    // before every call.
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(v.dwMajorVersion, 10u);
    EXPECT_EQ(v.dwMinorVersion, 0u);
    EXPECT_EQ(v.dwBuildNumber, 19045u);
    EXPECT_EQ(v.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));

    OSVERSIONINFOEXW ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    // A non-zero value is planted here to show that the call writes the extended fields too and
    // does not leave them as they were.
    ex.wReserved = 77;
    ASSERT_TRUE(GetVersionEx(&ex));
    EXPECT_EQ(ex.dwMajorVersion, 10u);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
    EXPECT_EQ(ex.wReserved, 0);

    OSVERSIONINFOW bad{};
    // A size that matches neither structure is refused, so nothing is written to a layout the call
    // does not know.
    bad.dwOSVersionInfoSize = sizeof bad - 4;
    EXPECT_FALSE(GetVersionExW(&bad));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    // GetVersion packs the major version into the lowest byte, the minor into the next one and the
    // build number into the high word.
    DWORD packed = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(packed)), 10);
    EXPECT_EQ(HIBYTE(LOWORD(packed)), 0);
    EXPECT_EQ(HIWORD(packed), 19045);
}

TEST(SysInfoVersion, VerifyVersionInfoAsVersionHelpersUseIt)
{
    // Each row gives a wanted version, one comparison used for all three fields, and the expected
    // answer. Fields are compared in order of weight: 10.0 satisfies "at least 6.1" although minor
    // 0 is below 1, because the major version already decides. For 10.0 with service pack 1 the
    // first two are equal, so the service pack decides.
    struct {
        DWORD major, minor;
        WORD sp;
        BYTE cond;
        bool want;
    } cases[] = {
        {6, 1, 0, VER_GREATER_EQUAL, true},   // IsWindows7OrGreater
        {6, 3, 0, VER_GREATER_EQUAL, true},   // 8.1
        {10, 0, 0, VER_GREATER_EQUAL, true},  // 10, equal counts
        {10, 0, 1, VER_GREATER_EQUAL, false}, // a service pack we do not have
        {11, 0, 0, VER_GREATER_EQUAL, false},
        {10, 0, 0, VER_GREATER, false},
        {6, 1, 0, VER_EQUAL, false},
        {10, 0, 0, VER_EQUAL, true},
        {6, 2, 0, VER_LESS, false},
    };
    for (const auto& c : cases) {
        OSVERSIONINFOEXW want{};
        want.dwOSVersionInfoSize = sizeof want;
        want.dwMajorVersion = c.major;
        want.dwMinorVersion = c.minor;
        want.wServicePackMajor = c.sp;
        // Each call adds the condition for one field to the mask passed in, so the result must be
        // handed on to the next call. The fields named here have to match the type flags given to
        // VerifyVersionInfoW.
        ULONGLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, c.cond);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, c.cond);
        mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, c.cond);
        BOOL got = VerifyVersionInfoW(&want, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask);
        EXPECT_EQ(bool(got), c.want) << c.major << "." << c.minor << " sp" << c.sp << " cond " << int(c.cond);
        // The last error is checked only after a false result. ERROR_OLD_WIN_VERSION marks a
        // comparison that did not hold, as opposed to a bad argument.
        if (!got) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_OLD_WIN_VERSION));
        }
    }
}

TEST(SysInfoSystem, ProcessorMemoryAndBitness)
{
    SYSTEM_INFO si;
    GetNativeSystemInfo(&si);
#if defined(__x86_64__)
    EXPECT_EQ(si.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#endif
    EXPECT_EQ(si.dwNumberOfProcessors, DWORD(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(si.dwPageSize, DWORD(sysconf(_SC_PAGESIZE)));
    EXPECT_NE(si.dwActiveProcessorMask, 0u);
    // Starts as TRUE, so the FALSE expected below must have been written by the call.
    BOOL wow = TRUE;
    ASSERT_TRUE(IsWow64Process(nullptr, &wow));
    EXPECT_FALSE(wow);
    EXPECT_EQ(platform::sys::SystemBits(), int(sizeof(void*) * 8));
    EXPECT_FALSE(platform::sys::CpuDescription().empty());

    MEMORYSTATUSEX ms{};
    // The structure is zero-filled, so dwLength is 0 and the call must refuse it.
    EXPECT_FALSE(GlobalMemoryStatusEx(&ms)) << "dwLength must be set";
    ms.dwLength = sizeof ms;
    ASSERT_TRUE(GlobalMemoryStatusEx(&ms));
    EXPECT_GT(ms.ullTotalPhys, 0u);
    EXPECT_LE(ms.ullAvailPhys, ms.ullTotalPhys);
    EXPECT_LE(ms.dwMemoryLoad, 100u);
    // Equality is allowed, since a machine without swap may report the same total for both.
    EXPECT_GE(ms.ullTotalPageFile, ms.ullTotalPhys);
}

TEST(SysInfoSystem, OsDescriptionNamesTheRealSystem)
{
    std::wstring d = platform::sys::OsDescription();
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    std::string release = u.release;
    // The kernel release is widened character by character, which is enough for its plain ASCII
    // text.
    EXPECT_NE(d.find(std::wstring(release.begin(), release.end())), std::wstring::npos);
    EXPECT_EQ(d.find(L"Windows"), std::wstring::npos);
}

TEST(SysInfoNames, ComputerNameFollowsWindowsRules)
{
    // A null buffer with size 0 is how callers ask for the length. The call fails, but size comes
    // back with the room needed, including the NUL.
    DWORD size = 0;
    EXPECT_FALSE(GetComputerNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
    ASSERT_GT(size, 1u);
    std::vector<wchar_t> buf(size);
    DWORD n = size;
    ASSERT_TRUE(GetComputerNameW(buf.data(), &n));
    // size counts the NUL on failure and n leaves it out on success: a five-letter name gives 6
    // and then 5.
    EXPECT_EQ(n, size - 1) << "success gives the length without the NUL";
    std::wstring name(buf.data());
    EXPECT_EQ(name.size(), n);
    EXPECT_LE(name.size(), size_t(MAX_COMPUTERNAME_LENGTH));
    std::wstring host = platform::sys::HostName();
    // The name must be an upper-case prefix of the host name, cut to the length limit and before
    // any dot. A host called build.lan would give BUILD.
    for (size_t i = 0; i < name.size(); ++i)
        EXPECT_EQ(name[i], wchar_t(std::towupper(host[i])));
    EXPECT_EQ(name.find(L'.'), std::wstring::npos);
}

TEST(SysInfoNames, UserNameCountsTheNul)
{
    // Unlike the computer name, this count includes the NUL on failure and on success alike, so
    // root gives 5 both times. The error code for a short buffer differs as well.
    DWORD size = 0;
    EXPECT_FALSE(GetUserNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    std::vector<wchar_t> buf(size);
    DWORD n = size;
    ASSERT_TRUE(GetUserName(buf.data(), &n));
    EXPECT_EQ(n, size);
    // The expected name is that of the effective user, which can differ from the login name in the
    // environment.
    std::string expect = getpwuid(geteuid())->pw_name;
    EXPECT_EQ(std::wstring(buf.data()), std::wstring(expect.begin(), expect.end()));
}

TEST(SysInfoLanguage, SimplifiedChineseEverywhere)
{
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0804);
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0804);
    // MAKELANGID puts the sublanguage above the low ten bits: (2 << 10) | 4 = 0x0804, the same
    // value as the literals above.
    EXPECT_EQ(GetUserDefaultLangID(), MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultUILanguage()), LANG_CHINESE);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
}

TEST(SysInfoFolders, LengthConventionsAndConfigFolder)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. After that, saved
    // serves only to tell an unset variable from an empty one.
    std::string keep = saved ? saved : "";
    // The trailing slash is deliberate input: the folder must come back without it.
    setenv("XDG_CONFIG_HOME", "/tmp/vexa-cfg-test/", 1);
    wchar_t small[4];
    // Four characters cannot hold the path, so the return value is the required size. The path has
    // 18 characters, which gives 19 here and 18 from the successful call below.
    UINT need = GetWindowsDirectoryW(small, 4);
    EXPECT_EQ(need, std::wstring(L"/tmp/vexa-cfg-test").size() + 1) << "too small: the size with the NUL";
    wchar_t buf[MAX_PATH];
    UINT n = GetWindowsDirectoryW(buf, MAX_PATH);
    EXPECT_EQ(std::wstring(buf), L"/tmp/vexa-cfg-test");
    EXPECT_EQ(n, need - 1);
    // The environment belongs to the whole process, so the old state is restored before anything
    // else runs, and a variable that was unset is removed instead of being set to an empty text.
    if (saved)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    n = GetSystemDirectoryW(buf, MAX_PATH);
    EXPECT_EQ(n, wcslen(buf));
    EXPECT_EQ(buf[0], L'/');
}

// ---- version resources ----

std::wstring OwnExeName()
{
    char path[4096];
    // readlink does not add a terminator, so its return value is used as the length. On failure it
    // returns -1, which yields an empty name.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string p(path, n > 0 ? size_t(n) : 0);
    std::string base = p.substr(p.find_last_of('/') + 1);
    return std::wstring(base.begin(), base.end());
}

// What the program does: size, a buffer twice as large, then "\".
std::wstring ProductVersionText(const std::wstring& file)
{
    // Starts non-zero so that the check below proves the call sets it to 0, even when the file has
    // no version.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (!size)
        return L"0.0.0.0";
    // The block is larger than the reported size, so the read must accept spare room and the later
    // queries must not rely on an exact fit.
    std::vector<BYTE> block(size * 2);
    if (!GetFileVersionInfoW(file.c_str(), 0, DWORD(block.size()), block.data()))
        return L"0.0.0.0";
    VS_FIXEDFILEINFO* ffi = nullptr;
    UINT len = 0;
    // ffi is set to point into block, so it is valid only while block lives. The numbers are
    // formatted into text before the function returns.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<LPVOID*>(&ffi), &len))
        return L"0.0.0.0";
    EXPECT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(ffi->dwSignature, DWORD(VS_FFI_SIGNATURE));
    wchar_t text[64];
    // Each 32-bit half holds two parts, the first in its high word. For 3.3396.1786.0 the MS half
    // holds 3 and 3396, and the LS half 1786 and 0.
    swprintf(text, 64, L"%d.%d.%d.%d", HIWORD(ffi->dwProductVersionMS), LOWORD(ffi->dwProductVersionMS),
             HIWORD(ffi->dwProductVersionLS), LOWORD(ffi->dwProductVersionLS));
    return text;
}

// Registered versions are shared by the whole process. Resetting them to empty fields after each
// test keeps one test's entries from showing up in the next, and TearDown also runs when a test
// has failed.
class SysInfoVersionResource : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::sys::SetProgramVersion(platform::sys::VersionFields{});
        platform::sys::SetFileVersion(L"libcef.dll", platform::sys::VersionFields{});
    }
};

TEST_F(SysInfoVersionResource, OwnProgramRoundTrip)
{
    EXPECT_EQ(ProductVersionText(OwnExeName()), L"0.0.0.0") << "nothing registered yet";
    platform::sys::SetProgramVersion(L"1.0.0.1", L"某某信息技术有限公司", L"证券行情终端", L"行情");

    // The program asks with Windows-style names: ".\\Name.exe", any case.
    std::wstring exe = OwnExeName();
    std::wstring upper = exe;
    for (wchar_t& c : upper)
        c = wchar_t(std::towupper(c));
    for (const std::wstring& name : {exe, L"./" + exe + L".exe", L".\\" + upper + L".EXE"})
        EXPECT_EQ(ProductVersionText(name), L"1.0.0.1") << std::string(name.begin(), name.end());

    DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    std::vector<BYTE> block(size);
    // One byte less than the reported size is refused, so the reported size is the exact minimum.
    EXPECT_FALSE(GetFileVersionInfoW(exe.c_str(), 0, size - 1, block.data()));
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

    // The query returns a pointer into block, not a copy. The four bytes are two words, language
    // first and code page second.
    DWORD* translation = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation),
                               &len));
    ASSERT_EQ(len, 4u);
    wchar_t sub[128];
    // The key joins both words as four hex digits each: 0x0804 and 0x04b0 become 080404b0.
    swprintf(sub, 128, L"\\StringFileInfo\\%04x%04x\\CompanyName", LOWORD(*translation), HIWORD(*translation));
    EXPECT_STREQ(sub, L"\\StringFileInfo\\080404b0\\CompanyName");
    wchar_t* value = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), sub, reinterpret_cast<LPVOID*>(&value), &len));
    EXPECT_STREQ(value, L"某某信息技术有限公司");
    // For strings the length is in characters and includes the NUL, while the translation and the
    // fixed block above report bytes.
    EXPECT_EQ(len, wcslen(value) + 1);
    // The key is written in different case from the one above, so both the hex block name and the
    // field name must match without regard to case.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404B0\\productname",
                               reinterpret_cast<LPVOID*>(&value), &len));
    EXPECT_STREQ(value, L"证券行情终端");
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404b0\\FileVersion",
                               reinterpret_cast<LPVOID*>(&value), &len));
    EXPECT_STREQ(value, L"1.0.0.1");
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404b0\\NoSuchField",
                                reinterpret_cast<LPVOID*>(&value), &len));
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\080404b0\\LegalCopyright",
                                reinterpret_cast<LPVOID*>(&value), &len))
        << "an empty field is absent";

    // Someone else's block is refused, not read.
    std::vector<BYTE> junk(64, 0xAB);
    EXPECT_FALSE(VerQueryValueW(junk.data(), L"\\", reinterpret_cast<LPVOID*>(&value), &len));
}

TEST_F(SysInfoVersionResource, OtherFilesHaveNoneUnlessRegistered)
{
    // The program's own version is registered first, so the failure below shows that it is not
    // handed out for some other file.
    platform::sys::SetProgramVersion(L"1.0.0.1");
    DWORD handle = 5;
    EXPECT_EQ(GetFileVersionInfoSizeW(L"./libcef.dll", &handle), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(ProductVersionText(L"./libcef.dll"), L"0.0.0.0");

    platform::sys::VersionFields cef;
    // The text uses commas and spaces, as version resources often do. It must be split into the
    // same four numbers as the dotted form.
    cef.fileVersion = L"3, 3396, 1786, 0";
    platform::sys::SetFileVersion(L"libcef.dll", cef);
    EXPECT_EQ(ProductVersionText(L"./libcef.dll"), L"3.3396.1786.0");
    // The folder and the letter case play no part in the lookup: a full path with backslashes
    // finds the entry registered under the bare file name.
    EXPECT_EQ(ProductVersionText(L"C:\\Program Files\\X\\LIBCEF.DLL"), L"3.3396.1786.0");
}

} // namespace
