// Page addresses ("alias://name" resolved through the URL configuration) and
// query values.
#include "commonlib/UrlParser.h"

#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "cl_internal.h"

#include <cctype>

using commonlib::detail::Utf8;
using commonlib::detail::Wide;

namespace {

// Splits a page address into scheme, authority, path, query and fragment, lets callers edit the
// path and query, and joins it up again. Query pairs stay encoded in memory and are decoded to
// compare names or hand out a value. An address with this prefix names an entry of the URL
// configuration; the entry is looked up when the full address is built, so edits apply on top of
// the configured address. The configuration is one shared map behind a mutex, filled from its file
// on first use, with pages of the resource folder as fallback.
const char kAlias[] = "alias://";

// Only s is lowercased, so prefix must be given in lower case.
bool StartsNoCase(const std::string& s, const char* prefix)
{
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// Cuts at each '&', then each part at its first '=', and decodes nothing: "a=1&&b&c=x=y" gives (a,
// 1), (b, empty) and (c, x=y). Order and duplicates are kept.
std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t at = 0;
    // After a trailing '&' at equals the size; substr then gives an empty part, which is skipped,
    // and the loop ends.
    while (at <= query.size() && !query.empty()) {
        size_t amp = query.find('&', at);
        std::string part = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        if (!part.empty()) {
            size_t eq = part.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(part, std::string());
            else
                pairs.emplace_back(part.substr(0, eq), part.substr(eq + 1));
        }
        if (amp == std::string::npos)
            break;
        at = amp + 1;
    }
    return pairs;
}

// Writes '=' for every pair, so a bare "b" read by SplitQuery comes back as "b=".
std::string JoinQuery(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string q;
    for (const auto& p : pairs) {
        if (!q.empty())
            q += '&';
        q += p.first;
        q += '=';
        q += p.second;
    }
    return q;
}

// Names compare decoded, so "a%20b" and "a b" are one name.
bool SameName(const std::string& encoded, const std::string& plain)
{
    return UrlParser::Decode(encoded) == plain;
}

struct Parts {
    std::string scheme, authority, path, query, fragment;
};

Parts Split(const std::string& url)
{
    Parts p;
    std::string rest = url;
    size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        p.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    size_t q = rest.find('?');
    if (q != std::string::npos) {
        p.query = rest.substr(q + 1);
        rest.resize(q);
    }
    size_t sep = rest.find("://");
    if (sep != std::string::npos) {
        p.scheme = rest.substr(0, sep);
        rest = rest.substr(sep + 3);
        size_t slash = rest.find('/');
        p.authority = rest.substr(0, slash);
        p.path = slash == std::string::npos ? std::string() : rest.substr(slash);
    } else {
        p.path = rest;
    }
    return p;
}

}  // namespace

// Writes each byte other than letters, digits and - _ . ~ as '%' and two hex digits, so a space
// (0x20) becomes "%20". '/' and '&' are escaped too: pass a single name or value, not a whole
// address.
std::string UrlParser::Encode(const std::string& utf8)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Turns "%41+b" into "A b". A '%' without two hex digits after it is kept, so "100%" stays "100%".
std::string UrlParser::Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Resets the object first, so nothing of an earlier address survives, even when null or blank
// input makes it return false.
bool UrlParser::Parser(const char* utf8Url)
{
    *this = UrlParser();
    std::string url = utf8Url ? utf8Url : "";
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front())))
        url.erase(url.begin());
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back())))
        url.pop_back();
    if (url.empty())
        return false;
    Parts p = Split(url);
    m_alias = StartsNoCase(url, kAlias);
    m_scheme = p.scheme;
    m_authority = p.authority;
    m_path = p.path;
    m_fragment = p.fragment;
    m_query = SplitQuery(p.query);
    return true;
}

// The converted string lives until the end of the full expression, so the pointer stays valid
// during the inner call.
bool UrlParser::Parser(const wchar_t* url) { return Parser(url ? Utf8(url).c_str() : nullptr); }

// The authority is either an alias name or a host; this getter and GetHost each return it for one
// case and an empty string for the other.
CString UrlParser::GetAliasName() const { return m_alias ? CString(Wide(m_authority).c_str()) : CString(); }
CString UrlParser::GetScheme() const { return CString(Wide(m_scheme).c_str()); }
CString UrlParser::GetHost() const { return m_alias ? CString() : CString(Wide(m_authority).c_str()); }
CString UrlParser::GetPath() const { return CString(Wide(m_path).c_str()); }

void UrlParser::SetPath(const wchar_t* path)
{
    m_path = path ? Utf8(path) : std::string();
    if (!m_path.empty() && m_path[0] != '/')
        m_path.insert(0, 1, '/');
    // Makes GetUrlUtf8 use this path in place of the configured one; without the mark an alias's
    // path is added to it.
    m_pathSet = true;
}

CString UrlParser::GetQuery() const { return CString(Wide(JoinQuery(m_query)).c_str()); }

// Expects encoded text, as the pairs are stored just as they are split. With append false, null or
// empty text empties the query.
void UrlParser::SetQuery(const wchar_t* query, bool append)
{
    std::string q = query ? Utf8(query) : std::string();
    if (!q.empty() && q[0] == '?')
        q.erase(0, 1);
    auto pairs = SplitQuery(q);
    if (!append)
        m_query.clear();
    m_query.insert(m_query.end(), pairs.begin(), pairs.end());
}

// Takes plain text and encodes it. With replace, the first pair of that name gets the value and
// later ones go: setting a to 9 in "a=1&b=2&a=3" gives "a=9&b=2". Otherwise, or when the name is
// absent, a pair is added at the end.
void UrlParser::SetQueryValue(const wchar_t* name, const wchar_t* value, bool replace)
{
    if (!name || !*name)
        return;
    std::string plainName = Utf8(name);
    std::string v = Encode(value ? Utf8(value) : std::string());
    if (replace) {
        bool set = false;
        for (auto it = m_query.begin(); it != m_query.end();) {
            if (SameName(it->first, plainName)) {
                if (!set) {
                    it->second = v;
                    set = true;
                    ++it;
                } else {
                    it = m_query.erase(it);
                }
            } else {
                ++it;
            }
        }
        if (set)
            return;
    }
    m_query.emplace_back(Encode(plainName), v);
}

// The first matching pair wins. An absent name and an empty value both give an empty string;
// HasQueryValue tells them apart.
CString UrlParser::GetQueryValue(const wchar_t* name) const
{
    std::string plainName = name ? Utf8(name) : std::string();
    for (const auto& p : m_query)
        if (SameName(p.first, plainName))
            return CString(Wide(Decode(p.second)).c_str());
    return CString();
}

bool UrlParser::HasQueryValue(const wchar_t* name) const
{
    std::string plainName = name ? Utf8(name) : std::string();
    for (const auto& p : m_query)
        if (SameName(p.first, plainName))
            return true;
    return false;
}

void UrlParser::RemoveQueryValue(const wchar_t* name)
{
    std::string plainName = name ? Utf8(name) : std::string();
    std::erase_if(m_query, [&](const auto& p) { return SameName(p.first, plainName); });
}

// Works on copies, so the object keeps its alias and each call follows later changes of the
// configuration. An alias without an address gives an empty string.
std::string UrlParser::GetUrlUtf8() const
{
    std::string scheme = m_scheme, authority = m_authority, path = m_path, fragment = m_fragment;
    std::vector<std::pair<std::string, std::string>> query = m_query;
    if (m_alias) {
        CString configured = CUrlConfig::Instance()->GetUrl(Wide(m_authority).c_str());
        if (configured.IsEmpty())
            return {};
        // The alias's own path (alias://name/extra) and the configured address.
        Parts base = Split(Utf8(configured.GetString()));
        scheme = base.scheme;
        authority = base.authority;
        std::string extra = m_pathSet ? std::string() : m_path;
        path = m_pathSet ? m_path : base.path + extra;
        if (fragment.empty())
            fragment = base.fragment;
        auto merged = SplitQuery(base.query);
        // Configured pairs keep their places; the address's own pairs override those of the same
        // name or go to the end. "a=1&b=2" with "b=3&c=4" gives "a=1&b=3&c=4".
        for (const auto& p : m_query) {
            bool replaced = false;
            for (auto& b : merged)
                if (Decode(b.first) == Decode(p.first)) {
                    b.second = p.second;
                    replaced = true;
                }
            if (!replaced)
                merged.push_back(p);
        }
        query = merged;
    }
    std::string url;
    if (!scheme.empty())
        url = scheme + "://" + authority;
    url += path;
    if (!query.empty())
        url += "?" + JoinQuery(query);
    if (!fragment.empty())
        url += "#" + fragment;
    return url;
}

CString UrlParser::GetUrl() const { return CString(Wide(GetUrlUtf8()).c_str()); }

// ---- CUrlConfig ---------------------------------------------------------------------------
CUrlConfig* CUrlConfig::Instance()
{
    static CUrlConfig instance;
    return &instance;
}

namespace {

bool LoadUrls(std::map<std::wstring, std::wstring>& urls, const CString& file)
{
    TiXmlDocument doc;
    const EUserXml state = LoadUserXmlDoc(doc, file.GetString());
    // In a state that is neither Missing nor Loaded the document may still hold a root. Its
    // entries are then taken, although the result is false.
    if (state == EUserXml::Missing || !doc.RootElement())
        return false;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        const char* value = e->Attribute("value");
        // The value attribute goes before the element's text, even when it is empty.
        if (!value)
            value = e->GetText();
        if (name && value)
            urls[Wide(name)] = Wide(value);
    }
    return state == EUserXml::Loaded;
}

}  // namespace

// The caller must hold m_lock.
void CUrlConfig::EnsureLoaded()
{
    if (m_loaded)
        return;
    // Set before loading, so a missing or unreadable file is tried once and not at each lookup.
    m_loaded = true;
    LoadUrls(m_urls, CPathFactory::GetUrlConfigFilePath());
}

namespace {

// The pages the program ships itself, for names the configuration does not give: a file of
// the resource folder.
CString ShippedPageUrl(const CString& name)
{
    static const struct {
        const wchar_t* name;
        const wchar_t* file;
    } kShipped[] = {{L"webCapitalflow", L"html/webCapitalflow/index.html"},
                    {L"optStrategy", L"html/optStrategy/index.html"},
                    {L"painmap", L"html/painmap/index.html"},
                    {L"stockF10", L"html/stockF10/index.html"}};
    for (const auto& page : kShipped) {
        if (name.CompareNoCase(page.name) != 0)
            continue;
        CString folder = CPathFactory::GetResourcePath();
        if (folder.IsEmpty())
            return CString();
        // Builds a file URL: "C:\app\res" becomes "/C:/app/res/" and "/opt/res" becomes
        // "/opt/res/", so three slashes follow "file:".
        folder.Replace(L'\\', L'/');
        if (folder[folder.GetLength() - 1] != L'/')
            folder += L'/';
        if (folder[0] != L'/')
            folder = L"/" + folder;
        return L"file://" + folder + page.file;
    }
    return CString();
}

}  // namespace

// Tries the exact name, then the first one equal but for case in map order, then the shipped
// pages. A configured name with an empty address counts as found. The lock is held throughout and
// std::mutex is not recursive, so code called from here must not take it again.
CString CUrlConfig::GetUrl(const wchar_t* key)
{
    if (!key || !*key)
        return CString();
    std::lock_guard<std::mutex> guard(m_lock);
    EnsureLoaded();
    auto it = m_urls.find(key);
    if (it != m_urls.end())
        return CString(it->second.c_str());
    CString wanted(key);
    for (const auto& [name, url] : m_urls)
        if (wanted.CompareNoCase(name.c_str()) == 0)
            return CString(url.c_str());
    return ShippedPageUrl(wanted);
}

CString CUrlConfig::GetUrl(const char* key) { return key ? GetUrl(Wide(key).c_str()) : CString(); }

void CUrlConfig::SetUrl(const wchar_t* key, const wchar_t* url)
{
    if (!key || !*key)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Load before changing: a later first load would put the file's entries over this change.
    EnsureLoaded();
    if (url && *url)
        m_urls[key] = url;
    else
        m_urls.erase(key);
}

bool CUrlConfig::Reload(const wchar_t* path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_urls.clear();
    // Keeps EnsureLoaded from adding the default file's entries to those read here.
    m_loaded = true;
    return LoadUrls(m_urls, path && *path ? CString(path) : CPathFactory::GetUrlConfigFilePath());
}
