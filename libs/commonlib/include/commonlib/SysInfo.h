// System information and small system helpers.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <string>

// The operating system, e.g. "Debian GNU/Linux 12 (bookworm); Linux 6.1.0 x86_64".
CString GetOsInfoW();
// "x64" for a 64-bit program, "x86" otherwise (the bitness text of user agents).
CString GetSystemBits();
int GetSystemBitsNumber();  // 64 or 32
// The product version of a file's version resource as "a.b.c.d"; the file
// version when no product version is set; empty when the file has none.
CString GetSoftExternVersion(const wchar_t* path);
// The processor model and the memory size ("16GB"), UTF-8.
std::string GetMyCpuType();
std::string GetMyMemory();
// The first Ethernet adapter's hardware address, "AA-BB-CC-DD-EE-FF"; empty when none.
CString GetMacByGetAdaptersAddr();
// Round-trip time in milliseconds, -1 without answer (blocks: call off the UI thread).
int PingHost(const char* host, int timeoutMs = 1000);
// Whether Ctrl is held (the key state of the message being handled).
bool IsCtrlPressed();
bool IsShiftPressed();
