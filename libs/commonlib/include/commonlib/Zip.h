// Zip archives (minizip). Unpacking keeps every entry inside the target folder:
// an archive with an absolute name, a drive name, a ".." component or a
// symbolic link is refused whole, before anything is written.
#pragma once

#include "wintypes.h"

#include <string>
#include <vector>

class CMyZip {
public:
    // Unpacks `zipPath` into `folder` (created as needed); files replace existing
    // ones atomically. `owner` is accepted for the callers' sake (no window is shown).
    static BOOL Zip_UnPackFiles(const wchar_t* zipPath, const wchar_t* folder, HWND owner = nullptr);
    // The same from an archive held in memory.
    static BOOL UnPackBuffer(const void* data, size_t size, const wchar_t* folder);
    // Packs files under `baseFolder` (relative names) into a new archive.
    static BOOL Zip_PackFiles(const wchar_t* zipPath, const wchar_t* baseFolder,
                              const std::vector<std::wstring>& relativeNames);
    // The entry names of an archive; FALSE when it cannot be read.
    static BOOL ListEntries(const wchar_t* zipPath, std::vector<std::string>& names);
    // Why the last call on this thread failed (empty after a success).
    static std::string LastError();
};
