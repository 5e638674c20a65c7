// The settings store behind CWinApp::GetProfileXxx/WriteProfileXxx: an INI
// file in UTF-8, rewritten atomically on every change.
//
// Values are escaped so that any string reads back unchanged: backslash,
// control characters and characters that would break the syntax become
// \\, \n, \r, \t or \xHH; a value with outer blanks or quotes is quoted.
#include "mfc_internal.h"
#include "wincodepage.h"
#include "winreg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::mfc {
namespace {

// Stores named settings grouped in sections, either in an INI file or under a registry key, behind
// one interface. The INI store keeps the whole file in memory: a call takes the lock, Refresh
// reloads the file if it changed, the entry is found or altered, and a change ends in Save, which
// rewrites everything. Numbers and binary data travel through its string methods as text. The
// registry store caches nothing and opens and closes a key for each access. ProfileFilePath works
// out where an INI file belongs, apart from either store.
wchar_t FoldCase(wchar_t c)
{
    // ASCII letters are folded by hand so that they compare alike in any locale; towlower depends
    // on the current one.
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
    return (wchar_t)std::towlower((wint_t)c);
}

bool SameName(const std::wstring& a, const std::wstring& b)
{
    // Folding maps one character to one character, so names of different length can't match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

std::wstring Trim(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    // Both loops stop where the bounds meet, so a string of blanks gives an empty one.
    while (b < e && (s[b] == L' ' || s[b] == L'\t'))
        ++b;
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t'))
        --e;
    return s.substr(b, e - b);
}

// `special` lists characters that must not appear literally (besides controls and '\').
std::wstring Escape(const std::wstring& s, const wchar_t* special)
{
    static const wchar_t hex[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t c : s) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            // Two hex digits are enough because the characters caught here are controls or ASCII
            // punctuation: '=' in a key becomes \x3D.
            if (c < 0x20 || c == 0x7F || (special && std::wcschr(special, c))) {
                out += L"\\x";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Returns -1 for anything else. Lower case is accepted too, though this code writes upper case.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

std::wstring Unescape(const std::wstring& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        wchar_t c = s[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != L'\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        wchar_t n = s[++i];
        switch (n) {
        case L'\\': out += L'\\'; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        case L't': out += L'\t'; break;
        case L'x':
            // i stands on the 'x', and both digits must exist. For \x3D this gives 3 * 16 + 13 =
            // 61, which is '='; skipping 2 leaves i on the last digit for the loop to step past.
            if (i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
                out += wchar_t(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            // Not one of ours (a hand-edited file): keep it as written.
            out += L'\\';
            out += n;
        }
    }
    return out;
}

std::wstring EncodeValue(const std::wstring& value)
{
    std::wstring text = Escape(value, nullptr);
    // DecodeValue trims blanks and strips one pair of quotes, so values that would lose either get
    // an extra pair: "a" with its own quotes is written as ""a"". Tabs need no test, as Escape has
    // already replaced them. A single quote character is left bare because decoding needs two.
    bool quote = !text.empty() && (text.front() == L' ' || text.back() == L' ' ||
                                   (text.size() >= 2 && text.front() == L'"' && text.back() == L'"'));
    return quote ? L"\"" + text + L"\"" : text;
}

std::wstring DecodeValue(const std::wstring& raw)
{
    // The order matters: unescaping last keeps tabs that came from \t out of reach of Trim, and
    // blanks inside the quotes survive.
    std::wstring text = Trim(raw);
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = text.substr(1, text.size() - 2);
    return Unescape(text);
}

struct Entry {
    // Unescaped as well, in the spelling first seen; later writes under another case change only
    // the value.
    std::wstring key;
    std::wstring value;  // unescaped
};

// Entries keep their file order, and Set and Load let no two of them have the same name, case
// aside.
struct Section {
    std::wstring name;
    std::vector<Entry> entries;
};

// m_sections mirrors the file between calls. Comment lines are not held in it, so a rewrite drops
// them.
class IniProfileStore final : public ProfileStore {
public:
    explicit IniProfileStore(const std::wstring& path) : m_path(path), m_fsPath(text::WideToUtf8(path)) {}

    bool GetString(const std::wstring& section, const std::wstring& entry, std::wstring& value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Refresh();
        // The pointer leads into m_sections and is good only while the lock is held and nothing
        // changes.
        const Entry* e = Find(section, entry);
        if (!e)
            return false;
        value = e->value;
        return true;
    }

    bool WriteString(const std::wstring& section, const wchar_t* entry, const wchar_t* value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Refresh();
        // Looked up after Refresh, which may rebuild the vector and invalidate iterators.
        auto sit = FindSection(section);
        if (!entry) {
            // Removing what isn't there succeeds without touching the file; the same holds for a
            // missing entry below.
            if (sit == m_sections.end())
                return true;
            m_sections.erase(sit);
            return Save();
        }
        if (!value) {
            if (sit == m_sections.end())
                return true;
            auto& entries = sit->entries;
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (SameName(it->key, entry)) {
                    // Erasing invalidates the iterator, so the loop has to be left at once.
                    entries.erase(it);
                    return Save();
                }
            }
            return true;
        }
        Set(section, entry, value);
        return Save();
    }

    bool GetBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>& data) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::wstring text;
        // Two digits make a byte, so an odd length can't be binary data.
        if (!GetString(section, entry, text) || text.size() % 2 != 0)
            return false;
        // Decoded into a local first, so data stays untouched when a bad digit turns up. "0AFF"
        // gives the bytes 10 and 255.
        std::vector<BYTE> bytes(text.size() / 2);
        for (size_t i = 0; i < bytes.size(); ++i) {
            int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            bytes[i] = BYTE(hi * 16 + lo);
        }
        data = std::move(bytes);
        return true;
    }

    bool WriteBinary(const std::wstring& section, const std::wstring& entry, const BYTE* data, size_t size) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        static const wchar_t hex[] = L"0123456789ABCDEF";
        std::wstring text;
        text.reserve(size * 2);
        for (size_t i = 0; i < size; ++i) {
            // High half first, as GetBinary expects. A size of 0 stores an empty string, which
            // reads back as no bytes.
            text += hex[data[i] >> 4];
            text += hex[data[i] & 0xF];
        }
        return WriteString(section, entry.c_str(), text.c_str());
    }

    bool GetInt(const std::wstring& section, const std::wstring& entry, int& value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::wstring text;
        if (!GetString(section, entry, text))
            return false;
        // As GetPrivateProfileInt: leading decimal digits, 0 when there are none.
        // Values are kept as 32 bits, so -1 and 4294967295 read back alike.
        const wchar_t* p = text.c_str();
        while (*p == L' ' || *p == L'\t')
            ++p;
        bool negative = false;
        if (*p == L'-' || *p == L'+')
            negative = *p++ == L'-';
        unsigned long long v = 0;
        // Stops at the first non-digit, so "12ab" reads as 12. Unsigned arithmetic wraps on
        // overlong numbers instead of being undefined.
        for (; *p >= L'0' && *p <= L'9'; ++p)
            v = v * 10 + unsigned(*p - L'0');
        // For "-1", v is 1 and 0 - 1 wraps to 0xFFFFFFFF, the same bits that "4294967295" gives.
        uint32_t bits = uint32_t(v);
        value = int(negative ? 0u - bits : bits);
        return true;
    }

    bool WriteInt(const std::wstring& section, const std::wstring& entry, int value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        std::wstring text = std::to_wstring(value);
        return WriteString(section, entry.c_str(), text.c_str());
    }

    std::wstring Location() const override { return m_path; }

private:
    // Returns end() when there is none. The iterator holds until m_sections next changes.
    std::vector<Section>::iterator FindSection(const std::wstring& name)
    {
        for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
            if (SameName(it->name, name))
                return it;
        return m_sections.end();
    }

    const Entry* Find(const std::wstring& section, const std::wstring& key)
    {
        auto sit = FindSection(section);
        if (sit == m_sections.end())
            return nullptr;
        for (const Entry& e : sit->entries)
            if (SameName(e.key, key))
                return &e;
        return nullptr;
    }

    void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value)
    {
        auto sit = FindSection(section);
        if (sit == m_sections.end()) {
            m_sections.push_back(Section{section, {}});
            // push_back may have moved the vector, so the iterator is taken afresh.
            sit = m_sections.end() - 1;
        }
        for (Entry& e : sit->entries) {
            if (SameName(e.key, key)) {
                e.value = value;
                return;
            }
        }
        sit->entries.push_back(Entry{key, value});
    }

    // Re-reads the file when it changed since we last read or wrote it.
    void Refresh()
    {
        std::error_code ec;
        auto status = fs::status(m_fsPath, ec);
        if (ec || !fs::is_regular_file(status)) {
            // Sections are dropped only if a file was there before. Values whose first save failed
            // thus stay readable from memory.
            if (m_exists)
                m_sections.clear();
            m_exists = false;
            return;
        }
        // The stamp is taken before reading: if the file changes in between, the stamp is already
        // out of date and the next call loads again.
        auto mtime = fs::last_write_time(m_fsPath, ec);
        auto size = fs::file_size(m_fsPath, ec);
        if (m_exists && mtime == m_mtime && size == m_size)
            return;
        Load();
        m_exists = true;
        m_mtime = mtime;
        m_size = size;
    }

    void Load()
    {
        m_sections.clear();
        FILE* f = std::fopen(m_fsPath.c_str(), "rb");
        if (!f)
            return;
        std::string bytes;
        char buf[8192];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
        // A UTF-8 byte order mark would otherwise stand before the first '[' and hide that section
        // header.
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        std::wstring content = text::Utf8ToWide(bytes);

        Section* current = nullptr;
        size_t pos = 0;
        // With <= a last line without a newline is read, and an empty file gives one blank line.
        // Reaching the end sets pos to size + 1, which ends the loop.
        while (pos <= content.size()) {
            size_t eol = content.find(L'\n', pos);
            if (eol == std::wstring::npos)
                eol = content.size();
            std::wstring line = content.substr(pos, eol - pos);
            pos = eol + 1;
            // Files with CR LF line ends are accepted too; Save writes LF alone.
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            std::wstring t = Trim(line);
            if (t.empty() || t[0] == L';' || t[0] == L'#')
                continue;
            if (t[0] == L'[') {
                // The last ']' closes the name: in "[Main]" it is at 5, so 4 characters are taken.
                // Without one, the rest of the line is the name.
                size_t close = t.rfind(L']');
                std::wstring name = Unescape(Trim(t.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1)));
                auto sit = FindSection(name);
                if (sit == m_sections.end()) {
                    m_sections.push_back(Section{name, {}});
                    // Points into the vector, which grows only here, where current is set anew. A
                    // repeated header goes on filling the earlier section.
                    current = &m_sections.back();
                } else {
                    current = &*sit;
                }
                continue;
            }
            // The first '=' splits the line, so later ones belong to the value. Lines before any
            // section or without '=' are skipped.
            size_t eq = t.find(L'=');
            if (!current || eq == std::wstring::npos)
                continue;
            // Split before unescaping, so a key holding \x3D is not cut at its own '='.
            std::wstring key = Unescape(Trim(t.substr(0, eq)));
            std::wstring value = DecodeValue(t.substr(eq + 1));
            // For a repeated key the later value wins but stays in the earlier place.
            bool replaced = false;
            for (Entry& e : current->entries) {
                if (SameName(e.key, key)) {
                    e.value = value;
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                current->entries.push_back(Entry{key, value});
        }
    }

    bool Save()
    {
        std::wstring out;
        for (const Section& s : m_sections) {
            out += L'[';
            out += Escape(s.name, L"[]");
            out += L"]\n";
            for (const Entry& e : s.entries) {
                // A literal '=' would end the key early, and a leading '[', ';' or '#' would make
                // Load take the line for a header or comment.
                out += Escape(e.key, L"=[];#");
                out += L'=';
                out += EncodeValue(e.value);
                out += L'\n';
            }
            out += L'\n';
        }
        std::string bytes = text::WideToUtf8(out);

        std::error_code ec;
        fs::path target(m_fsPath);
        // A failure here is not tested, because opening the temporary file then fails and reports
        // it.
        if (target.has_parent_path())
            fs::create_directories(target.parent_path(), ec);
        // Write beside the target, then rename over it: readers never see half a file.
        static unsigned s_counter = 0;
        // The process id and counter tell apart the files of other processes and earlier saves.
        // Staying in the same directory keeps the rename within one file system.
        std::string tmp = m_fsPath + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++s_counter);
        FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f)
            return false;
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // The call comes before ok in each test, so every step runs even after a failure, above
        // all fclose, which releases the file.
        ok = std::fflush(f) == 0 && ok;
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file.
        ok = ::fsync(::fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        // On failure the temporary file goes and the previous settings file stays as it was.
        if (!ok || std::rename(tmp.c_str(), m_fsPath.c_str()) != 0) {
            std::remove(tmp.c_str());
            return false;
        }
        // Records our own write, so the next Refresh doesn't load it back.
        m_exists = true;
        m_mtime = fs::last_write_time(m_fsPath, ec);
        m_size = fs::file_size(m_fsPath, ec);
        return true;
    }

    // Recursive because GetBinary, GetInt and the matching writers hold it while calling the
    // string methods, which lock again.
    std::recursive_mutex m_mutex;  // worker threads read settings too
    std::wstring m_path;
    // The same path in UTF-8, as the file functions take it.
    std::string m_fsPath;
    std::vector<Section> m_sections;
    // False until a file has been seen, which forces the first load. m_mtime and m_size mean
    // something only while this is true.
    bool m_exists = false;
    fs::file_time_type m_mtime{};
    uintmax_t m_size = 0;
};

// One path component from a name that may be a Windows path or hold separators.
std::wstring SafeComponent(std::wstring name)
{
    // Either separator counts, so C:\dir\my.ini is cut down to my.ini.
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    // These names would mean the directory itself or its parent, or no name at all, as after a
    // trailing slash.
    if (name.empty() || name == L"." || name == L"..")
        name = L"_";
    return name;
}

bool EndsWithIni(const std::wstring& name)
{
    // The length test also keeps the subtraction from wrapping on short names.
    return name.size() >= 4 && SameName(name.substr(name.size() - 4), L".ini");
}

} // namespace

std::unique_ptr<ProfileStore> CreateIniProfileStore(const std::wstring& path)
{
    // Nothing is read or created yet; the file is first touched by a get or write.
    return std::make_unique<IniProfileStore>(path);
}

std::wstring ProfileFilePath(LPCWSTR registryKey, LPCWSTR profileName)
{
    std::wstring profile = profileName ? profileName : L"";
    // An absolute path of this system is used as it is.
    if (!profile.empty() && profile[0] == L'/' && (!registryKey || !*registryKey))
        return profile;

    std::wstring base;
    const char* dir = std::getenv("VEXA_PROFILE_DIR");
    // An empty variable counts as unset. This directory is used as given, while the other two
    // choices get /vexa added.
    if (dir && *dir) {
        base = text::Utf8ToWide(dir);
    } else {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        if (xdg && *xdg) {
            base = text::Utf8ToWide(xdg);
        } else {
            const char* home = std::getenv("HOME");
            // Without a home directory the path starts at the current one.
            base = text::Utf8ToWide(home && *home ? home : ".");
            base += L"/.config";
        }
        base += L"/vexa";
    }

    // A null or empty profile name ends up as _.ini.
    std::wstring file = SafeComponent(profile);
    // The extension is added with or without a registry key: App becomes App.ini, while App.INI is
    // kept.
    if (!EndsWithIni(file))
        file += L".ini";
    if (registryKey && *registryKey)
        return base + L"/" + SafeComponent(registryKey) + L"/" + file;
    return base + L"/" + file;
}

}  // namespace platform::mfc

// ---- registry store ------------------------------------------------------------------------------
// With SetRegistryKey, MFC keeps the settings under
// HKEY_CURRENT_USER\Software\<key>\<application>\<section>.
namespace platform::mfc {

namespace {

// Holds only the root path. Values keep their registry type and each getter accepts just its own,
// so a number written by WriteInt can't be read by GetString, unlike in the INI store.
class RegistryProfileStore : public ProfileStore {
public:
    explicit RegistryProfileStore(std::wstring root) : m_root(std::move(root)) {}

    bool GetString(const std::wstring& section, const std::wstring& entry, std::wstring& value) override
    {
        std::vector<BYTE> data;
        DWORD type = 0;
        if (!Query(section, entry, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        // The registry counts bytes, so the size is divided down to characters.
        value.assign(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        // Stored strings normally include their terminator, which must not become part of the
        // value.
        while (!value.empty() && value.back() == 0)
            value.pop_back();
        return true;
    }

    bool WriteString(const std::wstring& section, const wchar_t* entry, const wchar_t* value) override
    {
        if (!entry)
            return RegDeleteKeyW(HKEY_CURRENT_USER, (m_root + L"\\" + section).c_str()) == ERROR_SUCCESS;
        HKEY key = Open(section, true);
        if (!key)
            return false;
        LONG r;
        // The size takes in the terminator: "ab" is stored as 3 characters.
        if (!value)
            r = RegDeleteValueW(key, entry);
        else
            r = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                               DWORD((wcslen(value) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }

    bool GetBinary(const std::wstring& section, const std::wstring& entry, std::vector<BYTE>& data) override
    {
        DWORD type = 0;
        // data is filled before the type is tested, so it is meaningful only when the result is
        // true.
        return Query(section, entry, type, data) && type == REG_BINARY;
    }

    bool WriteBinary(const std::wstring& section, const std::wstring& entry, const BYTE* data, size_t size) override
    {
        HKEY key = Open(section, true);
        if (!key)
            return false;
        LONG r = RegSetValueExW(key, entry.c_str(), 0, REG_BINARY, data, DWORD(size));
        RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }

    bool GetInt(const std::wstring& section, const std::wstring& entry, int& value) override
    {
        std::vector<BYTE> data;
        DWORD type = 0;
        // The size test guards the copy below, which reads a full DWORD from the buffer.
        if (!Query(section, entry, type, data) || type != REG_DWORD || data.size() < sizeof(DWORD))
            return false;
        DWORD v;
        memcpy(&v, data.data(), sizeof v);
        value = int(v);
        return true;
    }

    bool WriteInt(const std::wstring& section, const std::wstring& entry, int value) override
    {
        HKEY key = Open(section, true);
        if (!key)
            return false;
        // The bits are kept, so -1 is stored as 0xFFFFFFFF and GetInt turns it back into -1.
        DWORD v = DWORD(value);
        LONG r = RegSetValueExW(key, entry.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }

    std::wstring Location() const override { return L"HKEY_CURRENT_USER\\" + m_root; }

private:
    // Returns null on failure; otherwise the caller must close the key. Reads pass create as
    // false, so asking for a missing section doesn't make one.
    HKEY Open(const std::wstring& section, bool create)
    {
        HKEY key = nullptr;
        std::wstring path = m_root + L"\\" + section;
        LONG r = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                          nullptr)
                        : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
        return r == ERROR_SUCCESS ? key : nullptr;
    }

    bool Query(const std::wstring& section, const std::wstring& entry, DWORD& type, std::vector<BYTE>& data)
    {
        HKEY key = Open(section, false);
        if (!key)
            return false;
        DWORD size = 0;
        // With a null buffer this call only reports the size, so the buffer can be made to fit
        // before the second call fills it.
        LONG r = RegQueryValueExW(key, entry.c_str(), nullptr, &type, nullptr, &size);
        if (r == ERROR_SUCCESS) {
            data.resize(size);
            r = RegQueryValueExW(key, entry.c_str(), nullptr, &type, data.data(), &size);
            // Cuts the buffer to what was really read, in case the value shrank between the two
            // calls.
            data.resize(size);
        }
        RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }

    // Relative to HKEY_CURRENT_USER, without a trailing backslash, since Open adds one before the
    // section.
    std::wstring m_root;
};

} // namespace

std::unique_ptr<ProfileStore> CreateRegistryProfileStore(const std::wstring& registryKey, const std::wstring& appName)
{
    return std::make_unique<RegistryProfileStore>(L"Software\\" + registryKey + L"\\" + appName);
}

} // namespace platform::mfc
