// The language object. Everything it needs lives in function-local statics so that it
// answers while global objects are still being constructed; text conversion to and from
// UTF-8 is done here rather than through the layer's code-page tables for the same reason.
#include "quotemodel/Language.h"

#include "afxwin.h"
#include "afxmenu.h"
#include "chinesescript.h"
#include "winmenu.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// ---- UTF-8 <-> wide (UTF-32) ------------------------------------------------------------------

std::string ToUtf8(const wchar_t* p, size_t n)
{
    // Three bytes per character are enough below U+10000; text with higher characters may make the
    // string grow once more.
    std::string out;
    out.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = uint32_t(p[i]);
        // Surrogates and values above U+10FFFF have no UTF-8 form and become U+FFFD. The unsigned
        // cast sends a negative wchar_t the same way.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Example: U+4E2D splits into 4, 0x38 and 0x2D and comes out as E4 B8 AD.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const char* s, size_t n)
{
    std::wstring out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length: 0xE4 >> 4 is 14, so three
        // bytes. Length 0 marks a stray continuation byte or an impossible first byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // The length check comes before the loop so that a sequence cut off at the end of the
        // input is not read past n.
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (cc & 0xC0) == 0x80;
            c = (c << 6) | (cc & 0x3F);
        }
        // A broken sequence costs one U+FFFD and one byte, and decoding resumes at the very next
        // byte. The input E4 41 thus gives U+FFFD followed by 'A' instead of swallowing the
        // letter.
        if (!ok) {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        out += wchar_t(c);
        i += size_t(len);
    }
    return out;
}

std::wstring Wide(const CString& s) { return std::wstring(s.GetString(), size_t(s.GetLength())); }
CString MakeCString(const std::wstring& w) { return w.empty() ? CString() : CString(w); }

bool IsAscii(const CString& s)
{
    // The unsigned cast makes a negative wchar_t count as non-ASCII.
    for (int i = 0; i < s.GetLength(); ++i)
        if (uint32_t(s.GetString()[i]) >= 0x80)
            return false;
    return true;
}

// ---- languages --------------------------------------------------------------------------------

struct LanguageDef {
    const wchar_t* id;
    const wchar_t* name;
    UINT command;
    E_LanguageType type;
};

// A row's position must equal its E_LanguageType value, because TableOf, GetLanguageId and
// SetLanguageType index this array directly by type. New rows have to keep that order.
const LanguageDef kLanguages[] = {
    {L"zh_CN", L"简体中文", CLanguage::kCmdSimplified, ELTSimplifiedChinese},
    {L"zh_TW", L"繁體中文", CLanguage::kCmdTraditional, ELTTraditionalChinese},
    {L"en", L"English", CLanguage::kCmdEnglish, ELTEnglish},
};

const LanguageDef* FindLanguage(const std::wstring& id)
{
    for (const LanguageDef& d : kLanguages)
        if (id == d.id)
            return &d;
    return nullptr;
}

// Runs as a member initialiser of State, so it must not call anything that goes through GetState:
// that would re-enter the static while it is still being built. An unset variable or an unknown id
// ends in Simplified Chinese.
E_LanguageType InitialLanguage()
{
    if (const char* env = std::getenv("VEXA_LANGUAGE")) {
        const std::string s(env);
        if (const LanguageDef* d = FindLanguage(FromUtf8(s.data(), s.size())))
            return d->type;
    }
    return ELTSimplifiedChinese;
}

bool IsDir(const std::string& p)
{
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExeDir()
{
    char buf[4096];
    // readlink does not terminate the buffer with a zero, so the string below is built from the
    // returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    std::string s(buf, size_t(n));
    const size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

std::string DefaultLanguageDir()
{
    // The first existing folder wins. For an executable in /opt/x/bin the order is
    // /opt/x/bin/resources/language, /opt/x/resources/language,
    // /opt/x/share/vexa/resources/language.
    const std::string exe = ExeDir();
    for (const std::string& c : {exe + "/resources/language", exe + "/../resources/language", exe + "/../share/vexa/resources/language"})
        if (IsDir(c))
            return c;
#ifdef QUOTEMODEL_LANGUAGE_DIR
    // Returned without checking that it exists; if it doesn't, ReadTable finds no file and the
    // tables stay empty.
    return QUOTEMODEL_LANGUAGE_DIR;
#else
    return std::string();
#endif
}

typedef std::unordered_map<std::wstring, std::wstring> Table;

// "key<TAB>text" lines; "\n", "\t" and "\\" escapes in the text.
Table ReadTable(const std::string& path)
{
    Table t;
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty table, which makes TranslateText fall back to the caller's
    // default text.
    if (!in)
        return t;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // A byte order mark left in place would become part of the first key, or hide the '#' of a
        // leading comment.
        if (first && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The first tab ends the key, so further tabs belong to the text. Lines without a tab or
        // with an empty key are skipped.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            // An unknown escape yields the character itself, so "\q" becomes "q"; a lone backslash
            // at the end of the line is kept.
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                text += line[i];
            }
        }
        // Splitting and unescaping work on bytes before decoding, which is sound because tab and
        // backslash never occur inside a multi-byte UTF-8 sequence. A repeated key keeps its last
        // text.
        t[FromUtf8(line.data(), tab)] = FromUtf8(text.data(), text.size());
    }
    return t;
}

}  // namespace

struct CLanguage::State {
    // Guards the fields below. Dir and TableOf don't lock themselves, so their callers must hold
    // it.
    mutable std::mutex mutex;
    E_LanguageType type = InitialLanguage();
    std::string dir;          // empty: not looked for yet
    std::string settingsFile;
    std::unordered_map<int, Table> tables;  // by E_LanguageType, read on first use
    std::vector<T_LanguageItem> list;

    const std::string& Dir()
    {
        // If the search finds nothing, dir stays empty and the next call searches again.
        if (dir.empty())
            dir = DefaultLanguageDir();
        return dir;
    }

    const Table& TableOf(E_LanguageType t)
    {
        // The returned reference points into the map, which SetLanguageDir clears, so it may be
        // used only while the lock is held.
        auto it = tables.find(t);
        if (it == tables.end()) {
            const std::string id = ToUtf8(kLanguages[t].id, std::wcslen(kLanguages[t].id));
            const std::string& d = Dir();
            // An empty result is stored as well, so a missing file is not looked for on each
            // lookup, but only again after SetLanguageDir has cleared the tables.
            it = tables.emplace(t, d.empty() ? Table() : ReadTable(d + "/" + id + ".txt")).first;
        }
        return it->second;
    }
};

CLanguage& CLanguage::GetInistance()
{
    static CLanguage language;
    return language;
}

// Every CLanguage object shares this one State. It is handed out non-const even from const
// methods, which need to lock it and fill its caches.
CLanguage::State& CLanguage::GetState() const
{
    static State state;
    return state;
}

bool CLanguage::Initialize(HINSTANCE)
{
    State& s = GetState();
    std::string settings;
    {
        // The lock ends with this block because Set below reaches SetLanguageType, which takes the
        // same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.Dir();
        settings = s.settingsFile;
    }
    if (!settings.empty()) {
        // If Set changes the language, the settings file is replaced while this stream is reading
        // it. The replacement is a rename, so the open stream goes on reading the old contents.
        std::ifstream in(settings, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // rfind with position 0 is a starts-with test, and 9 is the length of "language=".
            // Each such line is applied in turn, so the last one with a known id wins; Set ignores
            // unknown ids.
            if (line.rfind("language=", 0) == 0) {
                const std::string id = line.substr(9);
                Set(MakeCString(FromUtf8(id.data(), id.size())));
            }
        }
    }
    // Succeeds even when there is no settings file or language folder; the language then stays as
    // it was.
    return true;
}

bool CLanguage::InitLanguageList()
{
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.list.clear();
    const std::string& dir = s.Dir();
    for (const LanguageDef& d : kLanguages) {
        // Both Chinese variants work without a file, since TranslateText falls back to the default
        // text and converts it for Traditional. English is offered only if its table file exists.
        const bool always = d.type != ELTEnglish;
        struct stat st;
        const std::string file = dir + "/" + ToUtf8(d.id, std::wcslen(d.id)) + ".txt";
        if (always || (!dir.empty() && stat(file.c_str(), &st) == 0))
            s.list.push_back(T_LanguageItem{CString(d.id), CString(d.name), d.command, d.type});
    }
    return true;
}

void CLanguage::GetLanguageList(CArray<T_LanguageItem, const T_LanguageItem&>& aItems) const
{
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The caller gets copies, so it can use them without the lock. The result is empty until
    // InitLanguageList or List has run.
    aItems.RemoveAll();
    for (const T_LanguageItem& i : s.list)
        aItems.Add(i);
}

void CLanguage::SetLanguageDir(const CString& StrDir)
{
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.dir = ToUtf8(StrDir.GetString(), size_t(StrDir.GetLength()));
    // The cached tables came from the previous folder; dropping them makes TableOf read again from
    // the new one. An empty StrDir brings back the default search.
    s.tables.clear();
}

CString CLanguage::GetLanguageDir() const
{
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string& d = s.Dir();
    return MakeCString(FromUtf8(d.data(), d.size()));
}

void CLanguage::SetSettingsFile(const CString& StrPath)
{
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Just stores the path. Initialize reads the file, so the path has to be set before it is
    // called; SetLanguageType writes to it.
    s.settingsFile = ToUtf8(StrPath.GetString(), size_t(StrPath.GetLength()));
}

E_LanguageType CLanguage::GetLanguageType() const
{
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.type;
}

CString CLanguage::GetLanguageId() const { return CString(kLanguages[GetLanguageType()].id); }

void CLanguage::SetLanguageType(E_LanguageType e)
{
    // Keeps out values that would index beyond kLanguages.
    if (e < 0 || e >= ELTCount)
        return;
    State& s = GetState();
    std::string settings;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Choosing the current language again does not touch the settings file.
        if (s.type == e)
            return;
        s.type = e;
        // The path is copied so that the file is written after the lock is released and slow disk
        // access doesn't block translations.
        settings = s.settingsFile;
    }
    if (!settings.empty()) {
        // Written whole to a temporary file and renamed, so a crash never leaves half a file.
        const std::string tmp = settings + ".tmp";
        {
            // The inner block closes the stream, and so flushes it, before the rename. The new
            // file consists of this single line.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << "language=" << ToUtf8(kLanguages[e].id, std::wcslen(kLanguages[e].id)) << "\n";
        }
        std::rename(tmp.c_str(), settings.c_str());
    }
}

bool CLanguage::Set(CMenu* pMenu, UINT uiCommandId)
{
    // The result tells the caller whether the command was a language command at all; it is true
    // even if that language was already active.
    for (const LanguageDef& d : kLanguages) {
        if (d.command != uiCommandId)
            continue;
        SetLanguageType(d.type);
        // Check marks set this way are independent of each other, so each language item is
        // updated: one checked, the others cleared.
        if (pMenu && pMenu->GetSafeHmenu())
            for (const LanguageDef& o : kLanguages)
                ::CheckMenuItem(pMenu->GetSafeHmenu(), o.command, MF_BYCOMMAND | (o.type == d.type ? MF_CHECKED : MF_UNCHECKED));
        return true;
    }
    return false;
}

bool CLanguage::Set(const CString& StrLanguageId)
{
    const LanguageDef* d = FindLanguage(Wide(StrLanguageId));
    if (!d)
        return false;
    SetLanguageType(d->type);
    return true;
}

void CLanguage::List(CMenu* pMenu)
{
    State& s = GetState();
    // The list is only peeked at under the lock, because InitLanguageList takes the lock itself.
    bool empty;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        empty = s.list.empty();
    }
    if (empty)
        InitLanguageList();
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    // Works on a copy, so no lock is held during the menu calls.
    CArray<T_LanguageItem, const T_LanguageItem&> items;
    GetLanguageList(items);
    const E_LanguageType cur = GetLanguageType();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        ::AppendMenuW(pMenu->GetSafeHmenu(), MF_STRING | (items[i].m_eType == cur ? MF_CHECKED : MF_UNCHECKED),
                      items[i].m_uiCommandId, items[i].m_StrName.GetString());
}

// Tries the table of the current language first. Without an entry the default text is returned,
// converted on the way if the language is Traditional Chinese, so that language works even with no
// table file. A null or empty key goes straight to the default.
CString CLanguage::TranslateText(LPCTSTR pszKey, LPCTSTR pszDefault) const
{
    State& s = GetState();
    E_LanguageType type;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        type = s.type;
        if (pszKey && *pszKey) {
            // The lookup stays inside the lock because t refers to a table that another thread
            // could clear through SetLanguageDir.
            const Table& t = s.TableOf(type);
            if (!t.empty()) {
                auto it = t.find(pszKey);
                if (it != t.end())
                    return MakeCString(it->second);
            }
        }
    }
    const CString def(pszDefault ? pszDefault : L"");
    if (type == ELTTraditionalChinese)
        return ConvertSimplifiedToTraditional(def);
    return def;
}

// Each window's current text serves as the default for its key, so a control without a table entry
// keeps its wording, apart from the conversion to Traditional.
void CLanguage::TranslateDialog(CWnd* pWnd, UINT uiTemplateId) const
{
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()))
        return;
    auto translate = [&](HWND h, const CString& key) {
        wchar_t buf[1024];
        const int n = ::GetWindowTextW(h, buf, 1024);
        const CString text(buf, n > 0 ? n : 0);
        const CString out = TranslateText(key, text);
        // Unchanged text is not set again, which spares the window a needless update.
        if (out != text)
            ::SetWindowTextW(h, out);
    };
    CString key;
    // Template 130 gives the key DLG_130 for the caption and DLG_130_1001 for its control 1001.
    // Controls with the same id share a key.
    key.Format(L"DLG_%u", uiTemplateId);
    translate(pWnd->GetSafeHwnd(), key);
    // Visits direct children only; windows nested inside a child are not translated.
    for (HWND h = ::GetWindow(pWnd->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        key.Format(L"DLG_%u_%d", uiTemplateId, ::GetDlgCtrlID(h));
        translate(h, key);
    }
}

void CLanguage::TranslateMenu(CMenu* pMenu, UINT uiMenuId) const
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    struct Walker {
        const CLanguage& self;
        UINT menuId;
        void Walk(HMENU h, const CString& path)
        {
            const int n = ::GetMenuItemCount(h);
            for (int i = 0; i < n; ++i) {
                wchar_t buf[512];
                const int len = ::GetMenuStringW(h, UINT(i), buf, 512, MF_BYPOSITION);
                // Items without text, such as separators, are skipped but still count in i, so
                // moving one changes the position-based keys of the submenus after it.
                if (len <= 0)
                    continue;
                const CString text(buf, len);
                const UINT id = ::GetMenuItemID(h, i);
                HMENU sub = ::GetSubMenu(h, i);
                // A submenu has no command id, so its key is its path of positions; a command is
                // keyed by id at whatever depth. In menu 128 the submenu at position 2 is
                // MENU_128_2, and the submenu at position 0 inside it is MENU_128_2_0.
                CString key;
                if (sub)
                    key.Format(L"MENU_%u_%s%d", menuId, path.GetString(), i);
                else
                    key.Format(L"MENU_%u_%u", menuId, id);
                const CString out = self.TranslateText(key, text);
                if (out != text)
                    ::ModifyMenuW(h, UINT(i), MF_BYPOSITION | MF_STRING | (sub ? MF_POPUP : 0), sub ? UINT_PTR(sub) : UINT_PTR(id), out);
                // The same handle was passed back with MF_POPUP above, so the item still opens
                // this submenu and it can be walked now.
                if (sub) {
                    CString p;
                    p.Format(L"%s%d_", path.GetString(), i);
                    Walk(sub, p);
                }
            }
        }
    };
    Walker{*this, uiMenuId}.Walk(pMenu->GetSafeHmenu(), CString());
}

CString CLanguage::ConvertTS(const CString& StrText, BOOL bToSimplified)
{
    return bToSimplified ? ConvertTraditionalToSimplified(StrText) : ConvertSimplifiedToTraditional(StrText);
}

CString ConvertSimplifiedToTraditional(const CString& StrText)
{
    // ASCII text reads the same in both scripts, so the conversion is skipped.
    if (IsAscii(StrText))
        return StrText;
    return MakeCString(platform::text::ConvertChineseScript(Wide(StrText), true));
}

CString ConvertTraditionalToSimplified(const CString& StrText)
{
    if (IsAscii(StrText))
        return StrText;
    return MakeCString(platform::text::ConvertChineseScript(Wide(StrText), false));
}

CString LgConvertTS(const CString& StrText)
{
    // Expects Simplified text: it is converted when the current language is Traditional Chinese
    // and returned as is otherwise.
    if (CLanguage::GetInistance().GetLanguageType() != ELTTraditionalChinese)
        return StrText;
    return ConvertSimplifiedToTraditional(StrText);
}

CString LgConvertTS(LPCTSTR pszText) { return LgConvertTS(CString(pszText ? pszText : L"")); }
