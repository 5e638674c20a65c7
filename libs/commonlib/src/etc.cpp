// The etc configuration, cookie domains and the information-address INI file.
#include "commonlib/EtcConfig.h"

#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "cl_internal.h"

using commonlib::detail::Utf8;
using commonlib::detail::Wide;

// Keeps the etc settings as named sections of key and value pairs, read from XML on first use and
// then served from memory. Each write changes the memory copy and saves the whole file again from
// it. One mutex covers the sections, the loaded flag and the user name. The cookie list has no
// such cache and is read from its file on every call, and the INI functions pass through to the
// profile call.
CEtcXmlConfig* CEtcXmlConfig::Instance()
{
    static CEtcXmlConfig instance;
    return &instance;
}

// The caller must hold m_lock. The flag is set before reading, so a missing file is not looked for
// again until Reload.
void CEtcXmlConfig::EnsureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_sections.clear();
    TiXmlDocument doc;
    // A damaged file is kept aside before WriteEtcConfig writes what was read.
    if (LoadUserXmlDoc(doc, CPathFactory::GetEtcConfigFilePath().GetString()) == EUserXml::Missing ||
        !doc.RootElement())
        return;
    for (const TiXmlElement* s = doc.RootElement()->FirstChildElement("section"); s;
         s = s->NextSiblingElement("section")) {
        const char* name = s->Attribute("name");
        // Elements without a name are skipped, and a key without a value is kept as empty text.
        // Because saving writes only what is in memory, skipped elements vanish with the next
        // write.
        if (!name)
            continue;
        m_sections.emplace_back(Wide(name), std::vector<std::pair<std::wstring, std::wstring>>());
        auto& keys = m_sections.back().second;
        for (const TiXmlElement* k = s->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            const char* key = k->Attribute("name");
            const char* value = k->Attribute("value");
            if (key)
                keys.emplace_back(Wide(key), Wide(value ? value : ""));
        }
    }
}

BOOL CEtcXmlConfig::ReadEtcConfig(const wchar_t* section, const wchar_t* key, const wchar_t* def, CString& value)
{
    // The default is stored before anything can fail, so value is usable even when FALSE is
    // returned. A null default gives empty text.
    value = def ? def : L"";
    if (!section || !key)
        return FALSE;
    std::lock_guard<std::mutex> guard(m_lock);
    EnsureLoaded();
    for (const auto& [name, keys] : m_sections) {
        if (name != section)
            continue;
        for (const auto& [k, v] : keys)
            if (k == key) {
                value = v.c_str();
                return TRUE;
            }
    }
    return FALSE;
}

// Creates the section and key when absent; a null value is stored as empty text, not removed. The
// memory copy changes before the save, so after FALSE the new value is still what reads return.
BOOL CEtcXmlConfig::WriteEtcConfig(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    if (!section || !key)
        return FALSE;
    std::lock_guard<std::mutex> guard(m_lock);
    EnsureLoaded();
    std::vector<std::pair<std::wstring, std::wstring>>* keys = nullptr;
    for (auto& s : m_sections)
        if (s.first == section)
            keys = &s.second;
    if (!keys) {
        m_sections.emplace_back(section, std::vector<std::pair<std::wstring, std::wstring>>());
        // Taken only after the insertion, because growing the vector can move its elements and
        // leave earlier pointers dangling.
        keys = &m_sections.back().second;
    }
    bool found = false;
    for (auto& [k, v] : *keys)
        if (k == key) {
            v = value ? value : L"";
            found = true;
        }
    if (!found)
        keys->emplace_back(key, value ? value : L"");

    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "etc", "1.0");
    for (const auto& [name, entries] : m_sections) {
        // Each new element passes to its parent through LinkEndChild and is freed with the
        // document, so nothing is deleted here.
        TiXmlElement* s = new TiXmlElement("section");
        s->SetAttribute("name", Utf8(name).c_str());
        for (const auto& [k, v] : entries) {
            TiXmlElement* e = new TiXmlElement("key");
            e->SetAttribute("name", Utf8(k).c_str());
            e->SetAttribute("value", Utf8(v).c_str());
            s->LinkEndChild(e);
        }
        root->LinkEndChild(s);
    }
    return SaveTiXmlDoc(doc, CPathFactory::GetEtcConfigFilePath().GetString()) ? TRUE : FALSE;
}

// Only marks the memory copy as stale; the next read or write loads the file again and drops
// changes that were not saved.
void CEtcXmlConfig::Reload()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_loaded = false;
}

void CEtcXmlConfig::SetUserName(const CString& StrUser)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_StrUser = StrUser;
}

CString CEtcXmlConfig::GetCurUserName()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_StrUser;
}

CCookieConfig* CCookieConfig::Instance()
{
    static CCookieConfig instance;
    return &instance;
}

// The list is emptied first, so it stays empty when there is no file. Entries without a domain are
// left out; those without a name are kept.
void CCookieConfig::GetCookies(std::vector<CookieConfig>& cookies)
{
    cookies.clear();
    TiXmlDocument doc;
    if (LoadUserXmlDoc(doc, CPathFactory::GetCookieConfigFilePath().GetString()) == EUserXml::Missing ||
        !doc.RootElement())
        return;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("cookie"); e;
         e = e->NextSiblingElement("cookie")) {
        CookieConfig c;
        c.m_strName = GetXmlAttrW(e, "name").c_str();
        c.m_strDomain = GetXmlAttrW(e, "domain").c_str();
        if (!c.m_strDomain.IsEmpty())
            cookies.push_back(c);
    }
}

CString GetInfoAddressFilePath() { return CPathFactory::GetInfoAddressFilePath(); }

DWORD GetPrivateProfileStringPlexar(const wchar_t* section, const wchar_t* key, const wchar_t* def, wchar_t* buffer,
                                    DWORD size, const wchar_t* file)
{
    return GetPrivateProfileStringW(section, key, def, buffer, size, file);
}

CString GetPrivateProfileStringPlexar(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                                      const wchar_t* file)
{
    // The value is limited by this 4096-character buffer, and the resize cuts it to the count the
    // call returned.
    std::wstring buf(4096, L'\0');
    DWORD n = GetPrivateProfileStringW(section, key, def, buf.data(), DWORD(buf.size()), file);
    buf.resize(n);
    return CString(buf.c_str());
}
