// kernel32's resource functions and LoadString over the resource store.
#include "afxres.h"
#include "afxwin.h"
#include "winerror.h"
#include "res_internal.h"

#include <QFile>

#include <cstring>

namespace platform::res {

namespace {

// Answers the Win32 resource and string calls from the parsed store. FindResourceExW turns a type
// and a name into a ResourceEntry, whose address serves as the HRSRC; LoadResource and
// SizeofResource check that handle with IsEntry and then ask the entry for Bytes(). Bytes() makes
// the data once, by reading a file or by encoding strings, accelerators or toolbars into their
// binary layout. LoadStringW and LoadStringA bypass the entries and look the text up directly.
std::vector<unsigned char> ReadFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readAll();
    return std::vector<unsigned char>(b.begin(), b.end());
}

// Low byte first, whatever the host's byte order: 0x1234 is written as 34 12.
void PutWord(std::vector<unsigned char>& out, WORD w)
{
    out.push_back(BYTE(w & 0xFF));
    out.push_back(BYTE(w >> 8));
}

// RT_STRING: 16 strings, each a WORD length and that many UTF-16 units.
std::vector<unsigned char> StringBlock(const ResourceStore& s, UINT block)
{
    std::vector<unsigned char> out;
    for (UINT i = 0; i < 16; ++i) {
        // Block 7 covers ids 96 to 111. A missing id still writes a zero length, because a reader
        // finds a string by its position in the block.
        auto it = s.strings.find((block - 1) * 16 + i);
        std::u16string text = it == s.strings.end() ? std::u16string()
                                                    : QString::fromStdWString(it->second).toStdU16String();
        PutWord(out, WORD(text.size()));
        for (char16_t c : text)
            PutWord(out, WORD(c));
    }
    return out;
}

// RT_ACCELERATOR: 8-byte entries (flags, key, command, padding); 0x80 marks the last.
std::vector<unsigned char> AccelBytes(const std::vector<AccelEntry>& table)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i < table.size(); ++i) {
        PutWord(out, WORD(table[i].fVirt | (i + 1 == table.size() ? 0x80 : 0)));
        PutWord(out, table[i].key);
        PutWord(out, table[i].cmd);
        PutWord(out, 0);
    }
    return out;
}

// RT_TOOLBAR: version 1, cell width, cell height, count, then the button ids.
std::vector<unsigned char> ToolbarBytes(const ToolbarTemplate& t)
{
    std::vector<unsigned char> out;
    PutWord(out, 1);
    PutWord(out, WORD(t.width));
    PutWord(out, WORD(t.height));
    PutWord(out, WORD(t.buttons.size()));
    for (UINT id : t.buttons)
        PutWord(out, WORD(id));
    return out;
}

LPCWSTR ResourceString(UINT id)
{
    const std::wstring* s = FindString(id);
    return s ? s->c_str() : nullptr;
}

// The hooks other modules call through, installed when the program starts.
const bool g_hooksInstalled = [] {
    // This runs during static initialisation, so it only passes on function addresses; the store
    // is parsed later, at the first lookup.
    g_pfnLoadStringHook = &ResourceString;
    platform::gdi::SetResourceImageLoader(&LoadResourceImage);
    return true;
}();

} // namespace

const std::vector<unsigned char>& ResourceEntry::Bytes() const
{
    // Threads that ask at the same time wait for one build. The result is final even when it is
    // empty: a file that could not be read now is not tried again for this entry.
    std::call_once(once_, [this] {
        switch (kind) {
        case Kind::File:
        case Kind::Dialog:
        case Kind::Menu:
            bytes_ = ReadFileBytes(file);
            break;
        case Kind::Bitmap:
            bytes_ = ReadFileBytes(file);
            // A packed DIB, as Windows stores bitmaps: without the file header.
            if (bytes_.size() > 14 && bytes_[0] == 'B' && bytes_[1] == 'M')
                bytes_.erase(bytes_.begin(), bytes_.begin() + 14);
            break;
        case Kind::StringBlock:
            bytes_ = StringBlock(*store, id);
            break;
        case Kind::Accelerators:
            if (auto it = store->accelerators.find(id); it != store->accelerators.end())
                bytes_ = AccelBytes(it->second);
            break;
        case Kind::Toolbar:
            if (auto it = store->toolbars.find(id); it != store->toolbars.end())
                bytes_ = ToolbarBytes(it->second);
            break;
        }
    });
    return bytes_;
}

CString ResourceFilePath(LPCWSTR relativePath)
{
    if (!relativePath)
        return CString();
    QString p = ResolveFile(QString::fromWCharArray(relativePath));
    return CString(p.toStdWString().c_str());
}

BOOL ReadResourceFile(LPCWSTR relativePath, std::vector<BYTE>& bytes)
{
    // Cleared before any check, so a failed call leaves no old data behind. A file that exists but
    // is empty gives TRUE with no bytes.
    bytes.clear();
    if (!relativePath)
        return FALSE;
    QString p = ResolveFile(QString::fromWCharArray(relativePath));
    QFile f(p);
    if (p.isEmpty() || !f.open(QIODevice::ReadOnly))
        return FALSE;
    QByteArray b = f.readAll();
    bytes.assign(b.begin(), b.end());
    return TRUE;
}

} // namespace platform::res

using platform::res::ResourceEntry;

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    // The two functions take name and type in opposite order, hence the swap.
    return FindResourceExW(hModule, lpType, lpName, 0);
}

HRSRC FindResourceExW(HMODULE, LPCWSTR lpType, LPCWSTR lpName, WORD)
{
    if (!lpType || !lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const ResourceEntry* e = platform::res::FindEntry(lpType, lpName);
    if (!e) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The handle is the entry's own address, which stays valid after Reload() because old stores
    // are kept.
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    // IsEntry compares the address only, so a foreign pointer is rejected before the cast below
    // reads through it.
    if (!hResInfo || !platform::res::IsEntry(hResInfo)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Null means failure to the caller, so an empty resource needs some address to return;
    // SizeofResource still reports 0 for it.
    static const unsigned char kEmpty[1] = {0};
    const auto& bytes = reinterpret_cast<const ResourceEntry*>(hResInfo)->Bytes();
    return const_cast<unsigned char*>(bytes.empty() ? kEmpty : bytes.data());
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
    if (!hResInfo || !platform::res::IsEntry(hResInfo)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return DWORD(reinterpret_cast<const ResourceEntry*>(hResInfo)->Bytes().size());
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;   // resources live as long as the program
}

int LoadStringW(HINSTANCE, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer)
        return 0;
    const std::wstring* s = platform::res::FindString(uID);
    if (cchBufferMax == 0) {
        // The read-only pointer form.
        *reinterpret_cast<LPCWSTR*>(lpBuffer) = s ? s->c_str() : nullptr;
        return s ? int(s->size()) : 0;
    }
    if (!s) {
        lpBuffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // One place is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
    int n = std::min(int(s->size()), cchBufferMax - 1);
    std::memcpy(lpBuffer, s->data(), size_t(n) * sizeof(wchar_t));
    lpBuffer[n] = 0;
    return n;
}

int LoadStringA(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    const std::wstring* s = platform::res::FindString(uID);
    if (!s) {
        lpBuffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    QByteArray utf8 = QString::fromStdWString(*s).toUtf8();
    int n = std::min(int(utf8.size()), cchBufferMax - 1);
    // With "aé" (61 C3 A9) and a buffer of 3, n starts at 2. Byte 2 is a continuation byte, so n
    // drops to 1; byte 1 starts a character, so the result is "a".
    while (n > 0 && n < utf8.size() && (uchar(utf8[n]) & 0xC0) == 0x80)
        --n;   // never cut a character in two
    std::memcpy(lpBuffer, utf8.constData(), size_t(n));
    lpBuffer[n] = 0;
    return n;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR, LPCTSTR)
{
    return AfxGetResourceHandle();
}
