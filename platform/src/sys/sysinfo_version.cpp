// Windows version queries (answering Windows 10) and version resources from a
// table the program fills at start-up, since Linux executables carry none.
#include "winsysinfo.h"
#include "wincodepage.h"
#include "winerror.h"

#include <unistd.h>

#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::sys::version_impl {

constexpr DWORD kMajor = 10, kMinor = 0, kBuild = 19045;

// ---- the version table ----
struct Table {
    std::mutex lock;
    bool haveProgram = false;
    VersionFields program;
    std::map<std::wstring, VersionFields> files;  // by normalised base name
};

Table& TheTable()
{
    static Table t;
    return t;
}

// Lower-case base name without a trailing ".exe": "C:\\A\\Zarvio.EXE" -> "zarvio".
std::wstring NormalName(std::wstring_view path)
{
    size_t slash = path.find_last_of(L"/\\");
    std::wstring name(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
    for (wchar_t& c : name)
        c = wchar_t(std::towlower(wint_t(c)));
    if (name.size() > 4 && name.compare(name.size() - 4, 4, L".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::wstring ExecutableName()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return NormalName(platform::text::Utf8ToWide(std::string_view(buf, size_t(n))));
}

bool LookUp(LPCWSTR fileName, VersionFields* out)
{
    if (!fileName || !*fileName)
        return false;
    std::wstring name = NormalName(fileName);
    if (name.empty())
        return false;
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    if (auto it = t.files.find(name); it != t.files.end()) {
        *out = it->second;
        return true;
    }
    if (t.haveProgram) {
        static const std::wstring exe = ExecutableName();
        if (name == exe || (!t.program.originalFilename.empty() && name == NormalName(t.program.originalFilename))) {
            *out = t.program;
            return true;
        }
    }
    return false;
}

// "1.2.3.4" or "1, 2, 3, 4" -> MS/LS words.
void ParseVersion(const std::wstring& text, DWORD* ms, DWORD* ls)
{
    DWORD part[4] = {0, 0, 0, 0};
    int i = 0;
    bool inNumber = false;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            part[i] = part[i] * 10 + DWORD(c - L'0');
            inNumber = true;
        } else if ((c == L'.' || c == L',') && inNumber) {
            if (++i == 4)
                break;
            inNumber = false;
        }
    }
    *ms = ((part[0] & 0xFFFF) << 16) | (part[1] & 0xFFFF);
    *ls = ((part[2] & 0xFFFF) << 16) | (part[3] & 0xFFFF);
}

// ---- the block handed to the caller ----
// header, VS_FIXEDFILEINFO, translation, then (key, value) string pairs.
constexpr DWORD kMagic = 0x49565856;  // "VXVI"
constexpr DWORD kTranslation = 0x04B00804;  // 0x0804 Simplified Chinese, code page 1200

struct BlockHeader {
    DWORD magic;
    DWORD totalSize;
    VS_FIXEDFILEINFO fixed;
    DWORD translation;
    DWORD stringCount;
};

std::vector<std::pair<const wchar_t*, std::wstring>> Strings(const VersionFields& f)
{
    std::wstring product = f.productVersion.empty() ? f.fileVersion : f.productVersion;
    return {{L"CompanyName", f.companyName},         {L"FileDescription", f.fileDescription},
            {L"FileVersion", f.fileVersion},         {L"InternalName", f.internalName},
            {L"LegalCopyright", f.legalCopyright},   {L"OriginalFilename", f.originalFilename},
            {L"ProductName", f.productName},         {L"ProductVersion", product},
            {L"Comments", f.comments}};
}

std::vector<BYTE> BuildBlock(const VersionFields& f)
{
    auto strings = Strings(f);
    size_t size = sizeof(BlockHeader);
    for (auto& [key, value] : strings)
        size += 2 * sizeof(DWORD) + (std::wcslen(key) + 1 + value.size() + 1) * sizeof(wchar_t);
    std::vector<BYTE> block(size, 0);
    BlockHeader h{};
    h.magic = kMagic;
    h.totalSize = DWORD(size);
    h.fixed.dwSignature = VS_FFI_SIGNATURE;
    h.fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    ParseVersion(f.fileVersion, &h.fixed.dwFileVersionMS, &h.fixed.dwFileVersionLS);
    ParseVersion(f.productVersion.empty() ? f.fileVersion : f.productVersion, &h.fixed.dwProductVersionMS,
                 &h.fixed.dwProductVersionLS);
    h.fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
    h.fixed.dwFileOS = VOS_NT_WINDOWS32;
    h.fixed.dwFileType = VFT_APP;
    h.translation = kTranslation;
    h.stringCount = DWORD(strings.size());
    std::memcpy(block.data(), &h, sizeof h);
    BYTE* p = block.data() + sizeof h;
    for (auto& [key, value] : strings) {
        DWORD klen = DWORD(std::wcslen(key) + 1), vlen = DWORD(value.size() + 1);
        std::memcpy(p, &klen, sizeof klen);
        std::memcpy(p + sizeof klen, &vlen, sizeof vlen);
        p += 2 * sizeof(DWORD);
        std::memcpy(p, key, klen * sizeof(wchar_t));
        p += klen * sizeof(wchar_t);
        std::memcpy(p, value.c_str(), vlen * sizeof(wchar_t));
        p += vlen * sizeof(wchar_t);
    }
    return block;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i])))
            return false;
    return true;
}

} // namespace platform::sys::version_impl

namespace version_ns = platform::sys::version_impl;

BOOL GetVersionExW(LPOSVERSIONINFOW info)
{
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // The caller's structure is either type (the EX one begins with the other's fields): it is
    // filled by a copy, which the compiler sees as writing whatever type the caller then reads.
    // Stores through one struct type into the other are taken as not aliasing, so an inlined
    // call (VerifyVersionInfoW's) read back the zeros it had put there.
    OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = info->dwOSVersionInfoSize;
    v.dwMajorVersion = version_ns::kMajor;
    v.dwMinorVersion = version_ns::kMinor;
    v.dwBuildNumber = version_ns::kBuild;
    v.dwPlatformId = VER_PLATFORM_WIN32_NT;
    v.wServicePackMajor = 0;
    v.wServicePackMinor = 0;
    v.wSuiteMask = VER_SUITE_SINGLEUSERTS;
    v.wProductType = VER_NT_WORKSTATION;
    v.wReserved = 0;
    std::memcpy(static_cast<void*>(info), &v, v.dwOSVersionInfoSize);
    return TRUE;
}

DWORD GetVersion()
{
    return (version_ns::kBuild << 16) | (version_ns::kMinor << 8) | version_ns::kMajor;
}

ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition)
{
    // Three bits of condition per type bit, in the order of the type bits.
    for (int bit = 0; bit < 8; ++bit)
        if (typeMask & (1u << bit)) {
            conditionMask &= ~(ULONGLONG(7) << (bit * 3));
            conditionMask |= ULONGLONG(condition & 7) << (bit * 3);
        }
    return conditionMask;
}

namespace platform::sys::version_impl {

bool Compare(DWORD have, DWORD want, int cond)
{
    switch (cond) {
    case VER_EQUAL: return have == want;
    case VER_GREATER: return have > want;
    case VER_GREATER_EQUAL: return have >= want;
    case VER_LESS: return have < want;
    case VER_LESS_EQUAL: return have <= want;
    default: return false;
    }
}

int ConditionOf(DWORDLONG mask, DWORD typeBit)
{
    for (int bit = 0; bit < 8; ++bit)
        if (typeBit == (1u << bit))
            return int((mask >> (bit * 3)) & 7);
    return 0;
}

} // namespace platform::sys::version_impl

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW want, DWORD typeMask, DWORDLONG conditionMask)
{
    if (!want || typeMask == 0 || conditionMask == 0) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    OSVERSIONINFOEXW have{};
    have.dwOSVersionInfoSize = sizeof have;
    GetVersionExW(&have);
    using version_ns::Compare;
    using version_ns::ConditionOf;
    bool ok = true;
    // Major, minor and service pack compare as one number, most significant
    // first, under the condition of the most significant part given.
    const DWORD order[] = {VER_MAJORVERSION, VER_MINORVERSION, VER_SERVICEPACKMAJOR, VER_SERVICEPACKMINOR};
    const DWORD haveParts[] = {have.dwMajorVersion, have.dwMinorVersion, have.wServicePackMajor,
                               have.wServicePackMinor};
    const DWORD wantParts[] = {want->dwMajorVersion, want->dwMinorVersion, want->wServicePackMajor,
                               want->wServicePackMinor};
    int cond = 0;
    bool decided = false;
    for (int i = 0; i < 4; ++i) {
        if (!(typeMask & order[i]))
            continue;
        if (!cond)
            cond = ConditionOf(conditionMask, order[i]);
        if (haveParts[i] != wantParts[i]) {
            ok = Compare(haveParts[i], wantParts[i], cond);
            decided = true;
            break;
        }
    }
    // Every part given is equal: only the non-strict conditions hold.
    if (!decided && cond)
        ok = cond == VER_EQUAL || cond == VER_GREATER_EQUAL || cond == VER_LESS_EQUAL;
    if (ok && (typeMask & VER_BUILDNUMBER))
        ok = Compare(have.dwBuildNumber, want->dwBuildNumber, ConditionOf(conditionMask, VER_BUILDNUMBER));
    if (ok && (typeMask & VER_PLATFORMID))
        ok = Compare(have.dwPlatformId, want->dwPlatformId, ConditionOf(conditionMask, VER_PLATFORMID));
    if (ok && (typeMask & VER_PRODUCT_TYPE))
        ok = Compare(have.wProductType, want->wProductType, ConditionOf(conditionMask, VER_PRODUCT_TYPE));
    if (ok && (typeMask & VER_SUITENAME)) {
        int c = ConditionOf(conditionMask, VER_SUITENAME);
        ok = c == VER_OR ? (have.wSuiteMask & want->wSuiteMask) != 0
                         : (have.wSuiteMask & want->wSuiteMask) == want->wSuiteMask;
    }
    if (!ok)
        SetLastError(ERROR_OLD_WIN_VERSION);
    return ok ? TRUE : FALSE;
}

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    platform::sys::VersionFields f;
    if (!version_ns::LookUp(fileName, &f)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return DWORD(version_ns::BuildBlock(f).size());
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD len, LPVOID data)
{
    platform::sys::VersionFields f;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!version_ns::LookUp(fileName, &f)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    std::vector<BYTE> block = version_ns::BuildBlock(f);
    if (len < block.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT len)
{
    using version_ns::BlockHeader;
    if (buffer)
        *buffer = nullptr;
    if (len)
        *len = 0;
    if (!block || !subBlock || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the magic is read until the block is known to be one of ours.
    DWORD magic;
    std::memcpy(&magic, block, sizeof magic);
    if (magic != version_ns::kMagic) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return FALSE;
    }
    BlockHeader h;
    std::memcpy(&h, block, sizeof h);
    const BYTE* base = static_cast<const BYTE*>(block);
    std::wstring_view path(subBlock);
    while (!path.empty() && (path.front() == L'\\' || path.front() == L'/'))
        path.remove_prefix(1);
    if (path.empty()) {
        *buffer = const_cast<BYTE*>(base + offsetof(BlockHeader, fixed));
        if (len)
            *len = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (version_ns::EqualNoCase(path, L"VarFileInfo\\Translation")) {
        *buffer = const_cast<BYTE*>(base + offsetof(BlockHeader, translation));
        if (len)
            *len = sizeof(DWORD);
        return TRUE;
    }
    // StringFileInfo\<8 hex digits>\<name>; any language/code page answers.
    constexpr std::wstring_view prefix = L"StringFileInfo\\";
    if (path.size() > prefix.size() + 9 && version_ns::EqualNoCase(path.substr(0, prefix.size()), prefix) &&
        path[prefix.size() + 8] == L'\\') {
        std::wstring_view name = path.substr(prefix.size() + 9);
        const BYTE* p = base + sizeof(BlockHeader);
        const BYTE* end = base + h.totalSize;
        for (DWORD i = 0; i < h.stringCount && p + 2 * sizeof(DWORD) <= end; ++i) {
            DWORD klen, vlen;
            std::memcpy(&klen, p, sizeof klen);
            std::memcpy(&vlen, p + sizeof klen, sizeof vlen);
            const wchar_t* key = reinterpret_cast<const wchar_t*>(p + 2 * sizeof(DWORD));
            const wchar_t* value = key + klen;
            if (version_ns::EqualNoCase(name, std::wstring_view(key, klen - 1))) {
                if (vlen <= 1)
                    break;  // an empty field is no field
                *buffer = const_cast<wchar_t*>(value);
                if (len)
                    *len = vlen;
                return TRUE;
            }
            p += 2 * sizeof(DWORD) + (klen + vlen) * sizeof(wchar_t);
        }
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
}

namespace platform::sys {

void SetProgramVersion(const VersionFields& fields)
{
    version_impl::Table& t = version_impl::TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    t.program = fields;
    t.haveProgram = !fields.fileVersion.empty() || !fields.productVersion.empty();
}

void SetProgramVersion(const wchar_t* version, const wchar_t* companyName, const wchar_t* productName,
                       const wchar_t* fileDescription, const wchar_t* legalCopyright)
{
    VersionFields f;
    f.fileVersion = version ? version : L"";
    f.companyName = companyName ? companyName : L"";
    f.productName = productName ? productName : L"";
    f.fileDescription = fileDescription ? fileDescription : L"";
    f.legalCopyright = legalCopyright ? legalCopyright : L"";
    SetProgramVersion(f);
}

void SetFileVersion(const wchar_t* fileName, const VersionFields& fields)
{
    if (!fileName)
        return;
    std::wstring name = version_impl::NormalName(fileName);
    version_impl::Table& t = version_impl::TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    if (fields.fileVersion.empty() && fields.productVersion.empty())
        t.files.erase(name);
    else
        t.files[name] = fields;
}

} // namespace platform::sys
