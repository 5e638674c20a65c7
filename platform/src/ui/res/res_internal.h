// Inside the resource module: the parsed store and what the API files share.
// Qt allowed here.
#pragma once

#include "res_templates.h"

#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::res {

// A resource type or name as the store keys it: "#<number>" for numbers,
// upper case for strings (Windows compares names without regard to case).
std::wstring ResourceKey(LPCWSTR typeOrName);
std::wstring NumberKey(UINT id);

struct ResourceStore;

// One resource found by FindResource. Lives as long as the process (HRSRC).
struct ResourceEntry {
    const ResourceStore* store = nullptr;   // the store it belongs to
    std::wstring type;            // ResourceKey form
    std::wstring name;            // ResourceKey form
    QString file;                 // the file behind it (resource file or template source)
    enum class Kind { File, Bitmap, Dialog, Menu, StringBlock, Accelerators, Toolbar } kind = Kind::File;
    UINT id = 0;                  // number (string block number for StringBlock)

    // Bytes as LoadResource hands them out, made on first use.
    const std::vector<unsigned char>& Bytes() const;

private:
    mutable std::once_flag once_;
    mutable std::vector<unsigned char> bytes_;
};

struct ResourceStore {
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, MenuTemplate> menus;
    std::map<UINT, std::vector<AccelEntry>> accelerators;
    std::map<UINT, std::wstring> strings;
    std::map<UINT, ToolbarTemplate> toolbars;
    // (type key, name key) -> entry
    std::map<std::pair<std::wstring, std::wstring>, std::unique_ptr<ResourceEntry>> entries;
    // lower-case relative path ("skin/black/x.png") -> openable path (override file or ":/vexa/...")
    std::map<QString, QString> files;
    std::vector<std::wstring> warnings;   // problems met while parsing (file:line: text)
};

// The store, parsed on first use. Thread-safe; the store never changes after.
const ResourceStore& Store();
// Parses everything again (the override folder may have changed). Earlier stores
// stay alive, so pointers handed out before remain valid; lookups see the new one.
void Reload();

const ResourceEntry* FindEntry(LPCWSTR type, LPCWSTR name);
// Whether `p` is an HRSRC this module handed out.
bool IsEntry(const void* p);

// The openable path of a resource-relative file, empty when missing.
QString ResolveFile(const QString& relativePath);

// Parses a number or a standard symbol (IDOK, ID_FILE_NEW, AFX_IDS_...).
bool ParseId(const QString& text, long long* value);
// Parses "WS_TABSTOP|ES_AUTOHSCROLL", "0x50010000", "NOT WS_VISIBLE": bits to set and to clear.
bool ParseStyle(const QString& text, DWORD* set, DWORD* clear);
// Parses an accelerator key: "Ctrl+Shift+S", "F5", "Alt+Enter", "VK_DELETE", "0x74".
bool ParseAccelKey(const QString& text, BYTE* fVirt, WORD* key);

// The image loader behind LoadImageW/LoadBitmapW for program resources.
HANDLE LoadResourceImage(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// A system icon (IDI_*), shared; null for other ids.
HICON SystemIcon(ULONG_PTR id);

} // namespace platform::res
