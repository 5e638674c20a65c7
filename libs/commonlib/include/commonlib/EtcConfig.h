// The program-wide settings store (etc configuration), cookie domains and the
// information-address INI file.
//
// etc configuration: config/etc.xml, <section name="..."><key name="..." value="..."/>
// under the XMLDATA root (data="etc"). Names and values are any text.
// Cookie domains: config/CookieConfig.xml, <cookie name="..." domain="..."/>.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CEtcXmlConfig {
public:
    static CEtcXmlConfig* Instance();
    // TRUE and the value when the key exists; otherwise FALSE and `def` (or an
    // empty text for a null default).
    BOOL ReadEtcConfig(const wchar_t* section, const wchar_t* key, const wchar_t* def, CString& value);
    // Sets the value and saves the file (atomically). FALSE when saving failed.
    BOOL WriteEtcConfig(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    // Drops what was read; the next call reads the file again.
    void Reload();
    // The logged-in user the settings are read for (the line-5 program sets it after the
    // login); kept for the session, no setting moves with it.
    void SetUserName(const CString& StrUser);
    CString GetCurUserName();

private:
    CEtcXmlConfig() = default;
    void EnsureLoaded();
    std::mutex m_lock;
    bool m_loaded = false;
    CString m_StrUser;
    std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>>> m_sections;
};

struct CookieConfig {
    CString m_strName;    // the entry's name
    CString m_strDomain;  // the cookie domain
};

class CCookieConfig {
public:
    static CCookieConfig* Instance();
    // The configured entries, in file order (re-read on every call: the list is short).
    void GetCookies(std::vector<CookieConfig>& cookies);
};

// The information-address INI file (config/InfoAddress.ini).
CString GetInfoAddressFilePath();
// GetPrivateProfileStringW on a configuration INI file (UTF-8, Windows' rules).
DWORD GetPrivateProfileStringPlexar(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                                    wchar_t* buffer, DWORD size, const wchar_t* file);
CString GetPrivateProfileStringPlexar(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                                      const wchar_t* file);
