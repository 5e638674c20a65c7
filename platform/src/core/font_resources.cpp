// AddFontResource/RemoveFontResource: font files loaded into Qt's font
// database for this process, their families made known to CreateFont's face
// name mapping.
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "winerror.h"
#include "winfile.h"

#include <QFontDatabase>

#include <map>
#include <mutex>
#include <string>

namespace platform::core::font_resources_impl {

// One loaded file. count is the number of successful adds not yet matched by a remove, and flags
// come from the add that loaded the file; later adds leave them as they are.
struct AddedFontFile {
    int qtId = -1;
    QStringList families;
    int count = 0;
    DWORD flags = 0;
};

// Held for the whole of an add or remove, so that the lookup, the Qt load or unload and the map
// change act as one step.
std::mutex g_fontFilesLock;
std::map<std::string, AddedFontFile> g_fontFiles;  // by native path

} // namespace platform::core::font_resources_impl

namespace fr = platform::core::font_resources_impl;

int AddFontResourceExW(LPCWSTR name, DWORD fl, PVOID res)
{
    if (!name || !*name || res || (fl & ~DWORD(FR_PRIVATE | FR_NOT_ENUM))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string path = platform::sys::NativePath(name);
    std::lock_guard<std::mutex> guard(fr::g_fontFilesLock);
    auto it = fr::g_fontFiles.find(path);
    // A file already loaded is only counted again; Qt and the family mapping are not touched.
    if (it != fr::g_fontFiles.end()) {
        ++it->second.count;
        return int(it->second.families.size());
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (id < 0)
        return 0;
    fr::AddedFontFile file;
    file.qtId = id;
    file.families = QFontDatabase::applicationFontFamilies(id);
    file.count = 1;
    file.flags = fl;
    // Without a family there is nothing CreateFont could ask for, so the load is undone and no
    // entry is kept.
    if (file.families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return 0;
    }
    platform::gdi::AddFontFamilies(file.families);
    // Counted before the entry is stored, because std::move leaves file.families in an unspecified
    // state.
    const int n = int(file.families.size());
    fr::g_fontFiles.emplace(path, std::move(file));
    return n;
}

int AddFontResourceW(LPCWSTR lpszFilename)
{
    return AddFontResourceExW(lpszFilename, 0, nullptr);
}

BOOL RemoveFontResourceExW(LPCWSTR name, DWORD fl, PVOID pdv)
{
    if (!name || !*name || pdv) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = platform::sys::NativePath(name);
    std::lock_guard<std::mutex> guard(fr::g_fontFilesLock);
    auto it = fr::g_fontFiles.find(path);
    // The flags must equal those of the add that loaded the file, otherwise it counts as not
    // found.
    if (it == fr::g_fontFiles.end() || it->second.flags != fl) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Two adds need two removes: the first takes count from 2 to 1 and stops here, the second
    // reaches 0 and unloads.
    if (--it->second.count > 0)
        return TRUE;
    // The entry supplies both the families and the Qt id, so it is erased last.
    platform::gdi::RemoveFontFamilies(it->second.families);
    QFontDatabase::removeApplicationFont(it->second.qtId);
    fr::g_fontFiles.erase(it);
    return TRUE;
}

BOOL RemoveFontResourceW(LPCWSTR lpFileName)
{
    return RemoveFontResourceExW(lpFileName, 0, nullptr);
}
