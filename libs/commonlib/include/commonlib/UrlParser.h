// Page addresses and the URL configuration.
//
// "alias://<name>" names a page whose real address is configured: the URL
// configuration (config/UrlConfig.xml, entries <url name="..." value="..."/>
// under the XMLDATA root) maps names to addresses. CUrlConfig answers a name
// (exact first, then without regard to case) and UrlParser resolves aliases
// through it when GetUrl is asked; query values set on the parser are merged
// into the configured address's query (a set value replaces one of the same
// name). An alias with no configured address gives an empty text, but for the pages the
// program ships itself ("webCapitalflow", "optStrategy", "painmap"): their file in the resource folder (file://).
#pragma once

#include "afxstr.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class UrlParser {
public:
    UrlParser() = default;
    explicit UrlParser(const wchar_t* url) { Parser(url); }
    explicit UrlParser(const char* utf8Url) { Parser(utf8Url); }

    // Takes a new address (resetting everything set before). False for an empty text.
    bool Parser(const wchar_t* url);
    bool Parser(const char* utf8Url);

    // The final address: an alias resolved through the URL configuration, the
    // path and query values applied. Empty for an unconfigured alias.
    CString GetUrl() const;
    std::string GetUrlUtf8() const;

    bool IsAlias() const { return m_alias; }
    CString GetAliasName() const;   // the name after "alias://"
    CString GetScheme() const;      // "https"
    CString GetHost() const;        // host[:port]
    CString GetPath() const;        // "/a/b.html"
    void SetPath(const wchar_t* path);

    // The query without '?': "a=1&b=2" (values percent-encoded).
    CString GetQuery() const;
    // Replaces the query with `query` (without '?'), or appends its pairs.
    void SetQuery(const wchar_t* query, bool append = false);
    // Sets a query value (percent-encoded as UTF-8). replace: the first pair of
    // that name takes the value and later ones go; otherwise a new pair is added.
    void SetQueryValue(const wchar_t* name, const wchar_t* value, bool replace = true);
    // The decoded value of the first pair of that name; empty when none.
    CString GetQueryValue(const wchar_t* name) const;
    bool HasQueryValue(const wchar_t* name) const;
    void RemoveQueryValue(const wchar_t* name);

    // Percent-encoding of UTF-8 text (unreserved characters stay) and back.
    static std::string Encode(const std::string& utf8);
    static std::string Decode(const std::string& text);

private:
    bool m_alias = false;
    bool m_pathSet = false;
    std::string m_scheme, m_authority, m_path, m_fragment;  // UTF-8
    std::vector<std::pair<std::string, std::string>> m_query;  // encoded name and value
};

class CUrlConfig {
public:
    static CUrlConfig* Instance();
    // The configured address of `key`; empty when none.
    CString GetUrl(const wchar_t* key);
    CString GetUrl(const char* key);
    // Sets an address in memory (not saved); used by tests and by the program
    // for addresses it learns at run time.
    void SetUrl(const wchar_t* key, const wchar_t* url);
    // Reads the file again (the configuration file by default).
    bool Reload(const wchar_t* path = nullptr);

private:
    CUrlConfig() = default;
    void EnsureLoaded();
    std::mutex m_lock;
    bool m_loaded = false;
    std::map<std::wstring, std::wstring> m_urls;
};
