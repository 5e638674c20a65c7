// GetPrivateProfileString and friends: INI files with Windows' rules, read
// through a small cache keyed by the file's identity and modification time,
// written back atomically in the encoding they were read in.
#include "file_internal.h"

#include "damagedfile.h"
#include "wincodepage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace platform::sys::fs {
namespace {

struct IniLine {
    enum Kind { Blank, Comment, Section, Entry, Bare };
    Kind kind = Blank;
    std::wstring text;   // the line as in the file, without its line end
    std::wstring name;   // section name or key, trimmed
    std::wstring fold;   // name folded for comparison
    std::wstring value;  // Entry: the value, trimmed
};

struct IniDoc {
    std::vector<IniLine> lines;
    UINT codePage = CP_UTF8;
    bool bom = false;
    std::wstring eol = L"\r\n";
    bool finalEol = true;
    // The file this was read from: any change of these means re-reading it.
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec mtime {};
};

bool IsIniBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

std::wstring TrimIni(std::wstring_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsIniBlank(s[b]))
        ++b;
    while (e > b && IsIniBlank(s[e - 1]))
        --e;
    return std::wstring(s.substr(b, e - b));
}

IniLine ParseIniLine(std::wstring text)
{
    IniLine line;
    std::wstring t = TrimIni(text);
    line.text = std::move(text);
    if (t.empty()) {
        line.kind = IniLine::Blank;
    } else if (t[0] == L';') {
        line.kind = IniLine::Comment;
    } else if (t[0] == L'[') {
        line.kind = IniLine::Section;
        size_t close = t.find(L']');
        line.name = TrimIni(std::wstring_view(t).substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
        line.fold = FoldCase(line.name);
    } else {
        size_t eq = t.find(L'=');
        if (eq == std::wstring::npos) {
            line.kind = IniLine::Bare;
            line.name = t;
        } else {
            line.kind = IniLine::Entry;
            line.name = TrimIni(std::wstring_view(t).substr(0, eq));
            line.value = TrimIni(std::wstring_view(t).substr(eq + 1));
        }
        line.fold = FoldCase(line.name);
    }
    return line;
}

IniLine MakeEntry(const std::wstring& key, const std::wstring& value)
{
    return ParseIniLine(key + L"=" + value);
}

void ParseIni(std::string_view bytes, IniDoc* doc)
{
    auto u = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::wstring text;
    if (bytes.size() >= 2 && u(0) == 0xFF && u(1) == 0xFE) {
        doc->codePage = CP_UTF16LE;
        doc->bom = true;
        text = platform::text::DecodeCodePage(CP_UTF16LE, bytes.substr(2));
    } else if (bytes.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) {
        doc->codePage = CP_UTF8;
        doc->bom = true;
        text = FromUtf8(bytes.substr(3));
    } else if (IsValidUtf8(bytes)) {
        doc->codePage = CP_UTF8;
        text = FromUtf8(bytes);
    } else {
        doc->codePage = CP_GBK;
        text = platform::text::DecodeCodePage(CP_GBK, bytes);
    }
    size_t crlf = text.find(L"\r\n");
    size_t lf = text.find(L'\n');
    doc->eol = crlf != std::wstring::npos && crlf < lf ? L"\r\n" : lf != std::wstring::npos ? L"\n" : L"\r\n";
    doc->finalEol = text.empty() || text.back() == L'\n';
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(L'\n', i);
        if (j == std::wstring::npos)
            j = text.size();
        std::wstring line = text.substr(i, j - i);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        doc->lines.push_back(ParseIniLine(std::move(line)));
        i = j + 1;
    }
}

std::string SerializeIni(const IniDoc& doc)
{
    std::wstring text;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        text += doc.lines[i].text;
        if (i + 1 < doc.lines.size() || doc.finalEol)
            text += doc.eol;
    }
    std::string out;
    if (doc.codePage == CP_UTF16LE) {
        out = "\xFF\xFE";
        out += platform::text::EncodeCodePage(CP_UTF16LE, text);
    } else if (doc.codePage == CP_GBK) {
        out = platform::text::EncodeCodePage(CP_GBK, text);
    } else {
        if (doc.bom)
            out = "\xEF\xBB\xBF";
        out += ToUtf8(text);
    }
    return out;
}

// Whether the bytes are text that a rewrite gives back unchanged: binary junk, NULs
// or sequences the code page cannot hold mean a damaged file.
bool IniBytesIntact(std::string_view bytes, const IniDoc& doc)
{
    std::string_view body = bytes.substr(!doc.bom ? 0 : doc.codePage == CP_UTF16LE ? 2 : 3);
    if (doc.codePage == CP_UTF8)
        return body.find('\0') == std::string_view::npos && IsValidUtf8(body);
    std::wstring text = platform::text::DecodeCodePage(doc.codePage, body);
    return text.find(L'\0') == std::wstring::npos && platform::text::EncodeCodePage(doc.codePage, text) == body;
}

// A file cut short: its last line has no line end and is no whole line (a section
// without its closing bracket, text without '='). The program's files always end a line.
bool IniCutShort(const IniDoc& doc)
{
    if (doc.finalEol || doc.lines.empty())
        return false;
    const IniLine& last = doc.lines.back();
    return last.kind == IniLine::Bare ||
           (last.kind == IniLine::Section && TrimIni(last.text).back() != L']');
}

// What could be read of a damaged file, as plain UTF-8 without NULs.
void SalvageIni(IniDoc* doc)
{
    if (IniCutShort(*doc)) {
        doc->lines.pop_back();  // the part line is no entry
        doc->finalEol = true;
    }
    for (IniLine& line : doc->lines) {
        std::wstring text = line.text;
        text.erase(std::remove(text.begin(), text.end(), L'\0'), text.end());
        line = ParseIniLine(std::move(text));
    }
    doc->codePage = CP_UTF8;
    doc->bom = false;
}

// ---- the cache ---------------------------------------------------------------------------
std::mutex g_iniLock;
std::map<std::string, std::shared_ptr<const IniDoc>> g_iniCache;

bool SameFile(const IniDoc& doc, const struct stat& st)
{
    return doc.size == st.st_size && doc.dev == st.st_dev && doc.ino == st.st_ino &&
           doc.mtime.tv_sec == st.st_mtim.tv_sec && doc.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void SetIdentity(IniDoc* doc, const struct stat& st)
{
    doc->dev = st.st_dev;
    doc->ino = st.st_ino;
    doc->size = st.st_size;
    doc->mtime = st.st_mtim;
}

// The parsed file, or null when it cannot be read (last error set). Under g_iniLock.
std::shared_ptr<const IniDoc> LoadIni(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(PathErrno(errno, path));
        g_iniCache.erase(path);
        return nullptr;
    }
    auto it = g_iniCache.find(path);
    if (it != g_iniCache.end() && SameFile(*it->second, st))
        return it->second;
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) {
        // Something there that does not read (a folder in its place, no permission): kept
        // aside, so the file can be written again.
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND) {
            std::wstring wide = FromUtf8(path);
            SetAsideDamagedFile(wide.c_str());
        }
        SetLastError(err);
        g_iniCache.erase(path);
        return nullptr;
    }
    auto doc = std::make_shared<IniDoc>();
    ParseIni(bytes, doc.get());
    if (!IniBytesIntact(bytes, *doc) || IniCutShort(*doc)) {
        // Kept aside first; what could be read then takes its place.
        std::wstring wide = FromUtf8(path);
        if (!SetAsideDamagedFile(wide.c_str()).empty()) {
            SalvageIni(doc.get());
            std::string clean = SerializeIni(*doc);
            if (ReplaceFileContent(wide.c_str(), clean.data(), clean.size(), true))
                stat(path.c_str(), &st);
        }
    }
    SetIdentity(doc.get(), st);
    if (g_iniCache.size() >= 64)
        g_iniCache.clear();
    g_iniCache[path] = doc;
    return doc;
}

// A file name without a folder lives in the per-user folder, as Windows
// looks such names up in the Windows folder.
bool IniIsBareName(LPCWSTR file)
{
    return !file || !std::wcspbrk(file, L"\\/");
}

std::string IniPath(LPCWSTR file)
{
    if (IniIsBareName(file))
        return NativePath(UserConfigDir() + "/" + ToUtf8(file ? file : L"win.ini"));
    return NativePath(file);
}

size_t FindIniSection(const IniDoc& doc, const std::wstring& fold)
{
    for (size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].kind == IniLine::Section && doc.lines[i].fold == fold)
            return i;
    return std::wstring::npos;
}

size_t IniSectionEnd(const IniDoc& doc, size_t header)
{
    size_t i = header + 1;
    while (i < doc.lines.size() && doc.lines[i].kind != IniLine::Section)
        ++i;
    return i;
}

size_t FindIniKey(const IniDoc& doc, size_t header, const std::wstring& fold)
{
    size_t end = IniSectionEnd(doc, header);
    for (size_t i = header + 1; i < end; ++i)
        if ((doc.lines[i].kind == IniLine::Entry || doc.lines[i].kind == IniLine::Bare) && doc.lines[i].fold == fold)
            return i;
    return std::wstring::npos;
}

// Where a new key of the section goes: after its last non-blank line.
size_t IniInsertPoint(const IniDoc& doc, size_t header)
{
    size_t end = IniSectionEnd(doc, header);
    size_t at = header + 1;
    for (size_t i = header + 1; i < end; ++i)
        if (doc.lines[i].kind != IniLine::Blank)
            at = i + 1;
    return at;
}

std::wstring StripIniQuotes(const std::wstring& v)
{
    if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class IniResult { Value, List };

// What GetPrivateProfileString returns, before it is fitted to a buffer:
// a value (found or default), or a list of names each followed by a NUL.
std::wstring IniQuery(LPCWSTR app, LPCWSTR key, LPCWSTR def, LPCWSTR file, IniResult* kind)
{
    std::lock_guard<std::mutex> lock(g_iniLock);
    auto doc = LoadIni(IniPath(file));
    std::wstring out;
    if (!app) {
        *kind = IniResult::List;
        if (!doc)
            return out;
        std::vector<std::wstring> seen;
        for (auto& line : doc->lines) {
            if (line.kind != IniLine::Section)
                continue;
            bool dup = false;
            for (auto& s : seen)
                dup = dup || s == line.fold;
            if (dup)
                continue;
            seen.push_back(line.fold);
            out += line.name;
            out += L'\0';
        }
        SetLastError(ERROR_SUCCESS);
        return out;
    }
    size_t section = doc ? FindIniSection(*doc, FoldCase(app)) : std::wstring::npos;
    if (!key) {
        *kind = IniResult::List;
        if (section != std::wstring::npos) {
            size_t end = IniSectionEnd(*doc, section);
            for (size_t i = section + 1; i < end; ++i) {
                const IniLine& line = doc->lines[i];
                if (line.kind == IniLine::Entry || line.kind == IniLine::Bare) {
                    out += line.name;
                    out += L'\0';
                }
            }
        }
        return out;
    }
    *kind = IniResult::Value;
    size_t at = section != std::wstring::npos ? FindIniKey(*doc, section, FoldCase(key)) : std::wstring::npos;
    if (at != std::wstring::npos) {
        SetLastError(ERROR_SUCCESS);
        return StripIniQuotes(doc->lines[at].value);
    }
    out = def ? def : L"";
    while (!out.empty() && out.back() == L' ')
        out.pop_back();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return out;
}

// Fits a result to a caller's buffer with Windows' truncation rules.
template <class Ch>
DWORD FitIniResult(const std::basic_string<Ch>& s, IniResult kind, Ch* buf, DWORD size)
{
    if (!buf || size == 0)
        return 0;
    if (kind == IniResult::Value) {
        size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
        std::memcpy(buf, s.data(), n * sizeof(Ch));
        buf[n] = 0;
        if (n < s.size())
            SetLastError(ERROR_MORE_DATA);
        return static_cast<DWORD>(n);
    }
    if (s.size() + 1 <= size) {
        std::memcpy(buf, s.data(), s.size() * sizeof(Ch));
        buf[s.size()] = 0;
        if (s.size() + 1 < size)
            buf[s.size() + 1] = 0;
        return static_cast<DWORD>(s.size());
    }
    // Too small: as much as fits, ended by two NULs, and size - 2.
    if (size < 2) {
        buf[0] = 0;
        return 0;
    }
    std::memcpy(buf, s.data(), (size - 2) * sizeof(Ch));
    buf[size - 2] = 0;
    buf[size - 1] = 0;
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

// Reads (fresh), changes and writes back a file; `change` returns whether it
// changed anything. Missing files start empty (UTF-8, CRLF).
template <class F>
bool ModifyIni(LPCWSTR file, F change)
{
    std::lock_guard<std::mutex> lock(g_iniLock);
    if (IniIsBareName(file))
        MakeDirs(UserConfigDir());
    std::string path = IniPath(file);
    auto loaded = LoadIni(path);
    if (!loaded && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    IniDoc doc = loaded ? *loaded : IniDoc();
    if (!change(doc))
        return true;
    std::string bytes = SerializeIni(doc);
    std::wstring widePath = FromUtf8(path);
    if (!AtomicWriteFile(widePath.c_str(), bytes))
        return false;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        auto fresh = std::make_shared<IniDoc>(std::move(doc));
        SetIdentity(fresh.get(), st);
        g_iniCache[path] = fresh;
    } else {
        g_iniCache.erase(path);
    }
    return true;
}

void AppendIniLine(IniDoc& doc, IniLine line)
{
    doc.lines.push_back(std::move(line));
    doc.finalEol = true;
}

}  // namespace
}  // namespace platform::sys::fs

void platform::sys::FlushProfileCache()
{
    std::lock_guard<std::mutex> lock(fs::g_iniLock);
    fs::g_iniCache.clear();
}

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName)
{
    using namespace vxfs;
    if (!lpReturnedString || nSize == 0)
        return 0;
    IniResult kind;
    std::wstring r = IniQuery(lpAppName, lpKeyName, lpDefault, lpFileName, &kind);
    return FitIniResult(r, kind, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName)
{
    using namespace vxfs;
    if (!lpAppName || !lpKeyName)
        return static_cast<UINT>(nDefault);
    IniResult kind;
    std::wstring v = IniQuery(lpAppName, lpKeyName, L"", lpFileName, &kind);
    if (v.empty())
        return static_cast<UINT>(nDefault);
    // Leading digits only: "12abc" is 12, "abc" is 0; "0x" introduces hex.
    size_t i = 0;
    bool negative = false;
    if (v[i] == L'-' || v[i] == L'+')
        negative = v[i++] == L'-';
    unsigned int value = 0;
    if (i + 1 < v.size() && v[i] == L'0' && (v[i + 1] == L'x' || v[i + 1] == L'X')) {
        for (i += 2; i < v.size(); ++i) {
            wchar_t c = v[i];
            int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
                                                  : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
            if (d < 0)
                break;
            value = value * 16 + static_cast<unsigned>(d);
        }
    } else {
        for (; i < v.size() && v[i] >= L'0' && v[i] <= L'9'; ++i)
            value = value * 10 + static_cast<unsigned>(v[i] - L'0');
    }
    return negative ? 0u - value : value;
}

DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName)
{
    using namespace vxfs;
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::wstring out;
    if (lpAppName) {
        std::lock_guard<std::mutex> lock(g_iniLock);
        auto doc = LoadIni(IniPath(lpFileName));
        size_t section = doc ? FindIniSection(*doc, FoldCase(lpAppName)) : std::wstring::npos;
        if (section != std::wstring::npos) {
            size_t end = IniSectionEnd(*doc, section);
            for (size_t i = section + 1; i < end; ++i) {
                const IniLine& line = doc->lines[i];
                if (line.kind == IniLine::Entry)
                    out += line.name + L"=" + line.value;
                else if (line.kind == IniLine::Bare)
                    out += line.name;
                else
                    continue;
                out += L'\0';
            }
        }
    }
    return FitIniResult(out, IniResult::List, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName)
{
    using namespace vxfs;
    if (!lpszReturnBuffer || nSize == 0)
        return 0;
    IniResult kind;
    std::wstring r = IniQuery(nullptr, nullptr, nullptr, lpFileName, &kind);
    return FitIniResult(r, kind, lpszReturnBuffer, nSize);
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName)
{
    using namespace vxfs;
    if (!lpAppName) {
        if (!lpKeyName && !lpString) {
            // (NULL, NULL, NULL, file) flushes the cache.
            platform::sys::FlushProfileCache();
            return TRUE;
        }
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::wstring app = lpAppName, fold = FoldCase(lpAppName);
    std::wstring key = lpKeyName ? lpKeyName : L"", keyFold = FoldCase(key);
    std::wstring value = lpString ? lpString : L"";
    bool ok = ModifyIni(lpFileName, [&](IniDoc& doc) {
        size_t section = FindIniSection(doc, fold);
        if (!lpKeyName) {
            if (section == std::wstring::npos)
                return false;
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(section),
                            doc.lines.begin() + static_cast<std::ptrdiff_t>(IniSectionEnd(doc, section)));
            return true;
        }
        size_t at = section != std::wstring::npos ? FindIniKey(doc, section, keyFold) : std::wstring::npos;
        if (!lpString) {
            if (at == std::wstring::npos)
                return false;
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
        if (at != std::wstring::npos) {
            if (doc.lines[at].kind == IniLine::Entry && doc.lines[at].value == value)
                return false;
            doc.lines[at] = MakeEntry(doc.lines[at].name, value);
            return true;
        }
        if (section == std::wstring::npos) {
            AppendIniLine(doc, ParseIniLine(L"[" + app + L"]"));
            AppendIniLine(doc, MakeEntry(key, value));
            return true;
        }
        size_t insertAt = IniInsertPoint(doc, section);
        if (insertAt == doc.lines.size())
            doc.finalEol = true;
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), MakeEntry(key, value));
        return true;
    });
    return ok ? TRUE : FALSE;
}

BOOL WritePrivateProfileSectionW(LPCWSTR lpAppName, LPCWSTR lpString, LPCWSTR lpFileName)
{
    using namespace vxfs;
    if (!lpAppName)
        return Fail(ERROR_INVALID_PARAMETER);
    std::wstring app = lpAppName, fold = FoldCase(lpAppName);
    std::vector<IniLine> body;
    if (lpString) {
        for (const wchar_t* p = lpString; *p; p += wcslen(p) + 1)
            body.push_back(ParseIniLine(p));
    }
    bool ok = ModifyIni(lpFileName, [&](IniDoc& doc) {
        size_t section = FindIniSection(doc, fold);
        if (!lpString) {
            if (section == std::wstring::npos)
                return false;
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(section),
                            doc.lines.begin() + static_cast<std::ptrdiff_t>(IniSectionEnd(doc, section)));
            return true;
        }
        if (section == std::wstring::npos) {
            AppendIniLine(doc, ParseIniLine(L"[" + app + L"]"));
            for (auto& line : body)
                AppendIniLine(doc, line);
            return true;
        }
        // Replace the section's lines, keeping the blank lines that end it.
        size_t from = section + 1, to = IniInsertPoint(doc, section);
        if (to == doc.lines.size())
            doc.finalEol = true;
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(from),
                        doc.lines.begin() + static_cast<std::ptrdiff_t>(to));
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(from), body.begin(), body.end());
        return true;
    });
    return ok ? TRUE : FALSE;
}

// ---- structures ---------------------------------------------------------------------------------
BOOL WritePrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPCVOID lpStruct, UINT uSizeStruct,
                                LPCWSTR szFile)
{
    if (!lpStruct)
        return WritePrivateProfileStringW(lpszSection, lpszKey, nullptr, szFile);
    static const wchar_t hex[] = L"0123456789ABCDEF";
    std::wstring text;
    text.reserve((static_cast<size_t>(uSizeStruct) + 1) * 2);
    unsigned sum = 0;
    const auto* bytes = static_cast<const BYTE*>(lpStruct);
    for (UINT i = 0; i < uSizeStruct; ++i) {
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
        sum += bytes[i];
    }
    text += hex[(sum >> 4) & 15];
    text += hex[sum & 15];
    return WritePrivateProfileStringW(lpszSection, lpszKey, text.c_str(), szFile);
}

BOOL GetPrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                              LPCWSTR szFile)
{
    using namespace vxfs;
    if (!lpszSection || !lpszKey || !lpStruct) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    IniResult kind;
    const std::wstring text = IniQuery(lpszSection, lpszKey, nullptr, szFile, &kind);
    if (GetLastError() == ERROR_FILE_NOT_FOUND)
        return FALSE;
    if (text.size() != (static_cast<size_t>(uSizeStruct) + 1) * 2) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    auto digit = [](wchar_t c) {
        return c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                  : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
    };
    std::vector<BYTE> bytes(uSizeStruct + 1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        bytes[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    unsigned sum = 0;
    for (UINT i = 0; i < uSizeStruct; ++i)
        sum += bytes[i];
    if (static_cast<BYTE>(sum) != bytes[uSizeStruct]) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    if (uSizeStruct)
        std::memcpy(lpStruct, bytes.data(), uSizeStruct);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// ---- narrow forms: UTF-8 ----------------------------------------------------------------------
namespace platform::sys::fs {
namespace {
struct IniWide {
    std::wstring s;
    bool null;
    explicit IniWide(LPCSTR a) : s(a ? FromUtf8(a) : std::wstring()), null(!a) {}
    LPCWSTR get() const { return null ? nullptr : s.c_str(); }
};
}  // namespace
}  // namespace platform::sys::fs

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName)
{
    using namespace vxfs;
    if (!lpReturnedString || nSize == 0)
        return 0;
    IniWide app(lpAppName), key(lpKeyName), def(lpDefault), file(lpFileName);
    IniResult kind;
    std::wstring r = IniQuery(app.get(), key.get(), def.get(), file.get(), &kind);
    return FitIniResult(ToUtf8(r), kind, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    using namespace vxfs;
    IniWide app(lpAppName), key(lpKeyName), file(lpFileName);
    return GetPrivateProfileIntW(app.get(), key.get(), nDefault, file.get());
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    using namespace vxfs;
    IniWide app(lpAppName), key(lpKeyName), value(lpString), file(lpFileName);
    return WritePrivateProfileStringW(app.get(), key.get(), value.get(), file.get());
}
