// System information and small system helpers.
#include "commonlib/SysInfo.h"

#include "cl_internal.h"

#include <vector>

CString GetOsInfoW() { return CString(platform::sys::OsDescription().c_str()); }

int GetSystemBitsNumber() { return platform::sys::SystemBits(); }

CString GetSystemBits() { return GetSystemBitsNumber() == 64 ? CString(L"x64") : CString(L"x86"); }

CString GetSoftExternVersion(const wchar_t* path)
{
    if (!path)
        return CString();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (!size)
        return CString();
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return CString();
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<LPVOID*>(&info), &len) || !info)
        return CString();
    DWORD ms = info->dwProductVersionMS, ls = info->dwProductVersionLS;
    if (!ms && !ls) {
        ms = info->dwFileVersionMS;
        ls = info->dwFileVersionLS;
    }
    CString s;
    s.Format(L"%d.%d.%d.%d", int(HIWORD(ms)), int(LOWORD(ms)), int(HIWORD(ls)), int(LOWORD(ls)));
    return s;
}

std::string GetMyCpuType() { return platform::text::WideToUtf8(platform::sys::CpuDescription()); }

std::string GetMyMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return {};
    double gb = double(status.ullTotalPhys) / (1024.0 * 1024.0 * 1024.0);
    return std::to_string(int(gb + 0.5)) + "GB";
}

CString GetMacByGetAdaptersAddr()
{
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || !size)
        return CString();
    std::vector<BYTE> buf(size);
    auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data());
    if (GetAdaptersInfo(info, &size) != ERROR_SUCCESS)
        return CString();
    for (PIP_ADAPTER_INFO a = info; a; a = a->Next) {
        if (a->AddressLength != 6)
            continue;
        CString s;
        s.Format(L"%02X-%02X-%02X-%02X-%02X-%02X", a->Address[0], a->Address[1], a->Address[2], a->Address[3],
                 a->Address[4], a->Address[5]);
        return s;
    }
    return CString();
}

int PingHost(const char* host, int timeoutMs) { return host ? platform::sys::Ping(host, timeoutMs) : -1; }

bool IsCtrlPressed() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool IsShiftPressed() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
