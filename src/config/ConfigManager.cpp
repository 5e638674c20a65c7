#include "config/ConfigManager.h"

#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cwchar>

CConfigManager* CConfigManager::Instance()
{
    static CConfigManager* s_pIns = [] {
        auto* p = new CConfigManager;  // lives for the process: read from everywhere until exit
        p->LoadSystemConfig();
        return p;
    }();
    return s_pIns;
}

CString CConfigManager::GetSysConfigPath() const
{
    return m_StrPathOverride.IsEmpty() ? CPathFactory::GetSysConfigFilePath() : m_StrPathOverride;
}

bool CConfigManager::LoadSystemConfig()
{
    // A damaged file is kept aside (the shipped one comes back on the next start); what
    // was read before the damage applies meanwhile.
    TiXmlDocument doc;
    const EUserXml state = LoadUserXmlDoc(doc, GetSysConfigPath().GetString());
    const TiXmlElement* root = state == EUserXml::Missing ? nullptr : doc.RootElement();
    if (!root)
        return false;
    if (const TiXmlElement* app = root->FirstChildElement("App")) {
        m_StrAppTitle = GetXmlAttrW(app, "title").c_str();
        m_iMode = GetXmlAttrInt(app, "mode", 0);
        m_bNeedMicroTrade = GetXmlAttrInt(app, "needMicroTrade", 0) != 0;
        m_iRunAtStartup = GetXmlAttrInt(app, "runAtStartup", 0);
        m_aMarketIds = ParseIdList(CString(GetXmlAttrW(app, "marketIds").c_str()));
    }
    if (const TiXmlElement* login = root->FirstChildElement("Login")) {
        m_StrDefaultUser = GetXmlAttrW(login, "defaultUser").c_str();
        m_StrVersionNo = GetXmlAttrW(login, "versionNo").c_str();
        m_StrOrgKey = GetXmlAttrW(login, "orgKey").c_str();
    }
    if (const TiXmlElement* img = root->FirstChildElement("Images")) {
        m_StrLoginLeft = GetXmlAttrW(img, "LoginLeft").c_str();
        m_StrLoginLeftT = GetXmlAttrW(img, "LoginLeftT").c_str();
        m_StrHomeAdvs = GetXmlAttrW(img, "HomeAdvs").c_str();
        m_StrHomeAdvsT = GetXmlAttrW(img, "HomeAdvsT").c_str();
        m_StrWelcomAdvs = GetXmlAttrW(img, "WelcomAdvs").c_str();
        m_StrWelcomAdvsT = GetXmlAttrW(img, "WelcomAdvsT").c_str();
        m_StrAbout = GetXmlAttrW(img, "About").c_str();
        m_StrAboutT = GetXmlAttrW(img, "AboutT").c_str();
    }
    {
        const TiXmlElement* programs = root->FirstChildElement("Programs");
        const char* const kAttrs[] = {"update", "remoteHelp", "screenCapture", "calculator"};
        for (int i = 0; i < 4; ++i) {
            m_aStrProgramPaths[i] = programs ? CString(GetXmlAttrW(programs, kAttrs[i]).c_str()) : CString();
            m_aStrProgramPaths[i].Trim();
        }
    }
    // Cleared first: a configuration read later without the element goes back to the defaults.
    m_StrScramblerKey.Empty();
    m_StrScramblerPhrase.Empty();
    if (const TiXmlElement* scrambler = root->FirstChildElement("Scrambler")) {
        m_StrScramblerKey = GetXmlAttrW(scrambler, "key").c_str();
        m_StrScramblerPhrase = GetXmlAttrW(scrambler, "checkPhrase").c_str();
    }
    // Lists are read afresh: a configuration without them leaves them empty.
    m_aNewsTree.clear();
    if (const TiXmlElement* tree = root->FirstChildElement("NewsTree")) {
        for (const TiXmlElement* e = tree->FirstChildElement("tree"); e; e = e->NextSiblingElement("tree")) {
            const std::wstring StrId = GetXmlAttrW(e, "id");
            wchar_t* end = nullptr;
            const long v = std::wcstol(StrId.c_str(), &end, 10);
            if (StrId.empty() || !end || *end != 0 || v < 0 || v > 0x7FFFFFFF)
                continue;  // a category without a usable tree id cannot be asked for
            T_NewsTreeItem Item;
            Item.m_iTreeId = int(v);
            Item.m_StrName = GetXmlAttrW(e, "name").c_str();
            m_aNewsTree.push_back(Item);
        }
    }
    m_aWndSizes.clear();
    if (const TiXmlElement* sizes = root->FirstChildElement("WindowSizes")) {
        for (const TiXmlElement* e = sizes->FirstChildElement("window"); e; e = e->NextSiblingElement("window")) {
            CWndSize Size;
            Size.m_StrName = GetXmlAttrW(e, "name").c_str();
            Size.m_StrTitle = GetXmlAttrW(e, "title").c_str();
            Size.m_iWidth = GetXmlAttrInt(e, "width", 0);
            Size.m_iHeight = GetXmlAttrInt(e, "height", 0);
            if (Size.m_StrName.IsEmpty() || Size.m_iWidth <= 0 || Size.m_iHeight <= 0)
                continue;
            m_aWndSizes.push_back(Size);
        }
    }
    if (const TiXmlElement* web = root->FirstChildElement("Web")) {
        m_aTrustedPageHosts = ParseHostList(CString(GetXmlAttrW(web, "trustedHosts").c_str()));
        m_bTrustedHostsKnown = true;
    } else {
        m_aTrustedPageHosts.clear();
        m_bTrustedHostsKnown = false;
    }
    m_bLoaded = true;
    m_bDirty = false;
    return state == EUserXml::Loaded;
}

void CConfigManager::SetRunAtStartup(int iRun)
{
    if (iRun != m_iRunAtStartup) {
        m_iRunAtStartup = iRun;
        m_bDirty = true;
    }
}

bool CConfigManager::SaveSystemConfig()
{
    if (!m_bDirty)
        return true;
    // Only the values this object changes are written back; the rest of the file stays.
    CXmlDocument doc;
    if (!doc.LoadFile(GetSysConfigPath().GetString()) || !doc.RootElement())
        return false;
    TiXmlElement* app = doc.RootElement()->FirstChildElement("App");
    if (!app)
        app = doc.RootElement()->InsertEndChild(TiXmlElement("App"))->ToElement();
    app->SetAttribute("runAtStartup", m_iRunAtStartup);
    if (!doc.SaveFile(GetSysConfigPath().GetString()))
        return false;
    m_bDirty = false;
    return true;
}

std::vector<int> CConfigManager::ParseIdList(const CString& StrList)
{
    // "1000, 2000": whole numbers only; anything else in the list is skipped.
    std::vector<int> aIds;
    const wchar_t* p = StrList.GetString();
    while (*p) {
        while (*p == L',' || *p == L' ' || *p == L'\t')
            ++p;
        if (!*p)
            break;
        wchar_t* end = nullptr;
        const long v = std::wcstol(p, &end, 10);
        const bool bWhole = end != p && (*end == 0 || *end == L',' || *end == L' ');
        if (bWhole && v >= 0 && v <= 0x7FFFFFFF)
            aIds.push_back(int(v));
        p = end != p ? end : p + 1;
        while (*p && *p != L',')
            ++p;
    }
    return aIds;
}

bool CConfigManager::FindWndSize(const CString& StrName, CWndSize& Size) const
{
    for (const CWndSize& Entry : m_aWndSizes) {
        if (Entry.m_StrName == StrName) {
            Size = Entry;
            return true;
        }
    }
    return false;
}

CString CConfigManager::GetWelcomAdvs() const
{
    return GetWelcomAdvsItem(!CLanguage::GetInistance().IsChinese());
}

CString CConfigManager::FindAuthLink(const CString&, int, bool*) const
{
    return CString();  // the authentication component's link list joins here
}

bool CConfigManager::LoadOptionalXml(const CString& StrPath)
{
    TiXmlDocument doc;
    return LoadUserXmlDoc(doc, StrPath.GetString()) == EUserXml::Loaded && doc.RootElement() != nullptr;
}

bool CConfigManager::LoadClipboardMarkets() { return LoadOptionalXml(L"CONFIG/ClipboardMarket.xml"); }
bool CConfigManager::LoadQuoteMenu() { return LoadOptionalXml(L"CONFIG//QuoteMenu.xml"); }
bool CConfigManager::LoadNewToolbar(CString StrFileName)
{
    return LoadOptionalXml(StrFileName.IsEmpty() ? CString(L"toolbar_new.xml") : StrFileName);
}
bool CConfigManager::LoadOldToolbar() { return LoadOptionalXml(L"toolbar_old.xml"); }
bool CConfigManager::LoadIndexGroups() { return LoadOptionalXml(L"./config/IndexGroup.xml"); }

CString CConfigManager::GetDefaultProgramPath(EProgram eProgram)
{
    switch (eProgram) {
    case EProgram::Update:
        return L"selfpatch.exe";
    case EProgram::RemoteHelp:
        return L"SunloginClient.exe";
    case EProgram::ScreenCapture:
        return L"snapgrab.exe";
    case EProgram::Calculator:
        return L"calc.exe";
    }
    return CString();
}

CString CConfigManager::GetProgramPath(EProgram eProgram) const
{
    const int i = int(eProgram);
    if (i < 0 || i >= 4)
        return CString();
    return m_aStrProgramPaths[i].IsEmpty() ? GetDefaultProgramPath(eProgram) : m_aStrProgramPaths[i];
}

void CConfigManager::SetProgramPath(EProgram eProgram, const CString& StrPath)
{
    const int i = int(eProgram);
    if (i >= 0 && i < 4) {
        m_aStrProgramPaths[i] = StrPath;
        m_aStrProgramPaths[i].Trim();
    }
}

// ---- hosts of the program's own web service ----------------------------------------------------

std::vector<CString> CConfigManager::ParseHostList(const CString& StrList)
{
    std::vector<CString> aHosts;
    int iPos = 0;
    for (CString StrHost = StrList.Tokenize(L", ;\t", iPos); iPos >= 0; StrHost = StrList.Tokenize(L", ;\t", iPos)) {
        StrHost.Trim();
        StrHost.MakeLower();
        if (!StrHost.IsEmpty())
            aHosts.push_back(StrHost);
    }
    return aHosts;
}

namespace {
// The host of an http/https address, lower-case and without its port; empty otherwise.
CString WebHostOf(const CString& StrUrl)
{
    UrlParser url;
    if (StrUrl.IsEmpty() || !url.Parser(StrUrl.GetString()) || url.IsAlias())
        return CString();
    CString StrScheme = url.GetScheme();
    StrScheme.MakeLower();
    if (StrScheme != L"http" && StrScheme != L"https")
        return CString();
    CString StrHost = url.GetHost();
    const int iAt = StrHost.ReverseFind(L'@');
    if (iAt >= 0)
        StrHost = StrHost.Mid(iAt + 1);  // no user information in a host
    const int iColon = StrHost.ReverseFind(L':');
    if (iColon >= 0 && StrHost.Find(L']') < iColon)
        StrHost = StrHost.Left(iColon);
    StrHost.MakeLower();
    return StrHost;
}
} // namespace

std::vector<CString> CConfigManager::HostsOfUrlConfig()
{
    std::vector<CString> aHosts;
    TiXmlDocument doc;
    if (LoadUserXmlDoc(doc, CPathFactory::GetUrlConfigFilePath().GetString()) == EUserXml::Missing ||
        !doc.RootElement())
        return aHosts;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("url"); e; e = e->NextSiblingElement("url")) {
        const CString StrHost = WebHostOf(CString(GetXmlAttrW(e, "value").c_str()));
        if (!StrHost.IsEmpty() && std::find(aHosts.begin(), aHosts.end(), StrHost) == aHosts.end())
            aHosts.push_back(StrHost);
    }
    return aHosts;
}

const std::vector<CString>& CConfigManager::GetTrustedPageHosts() const
{
    if (!m_bTrustedHostsKnown) {
        m_aTrustedPageHosts = HostsOfUrlConfig();
        m_bTrustedHostsKnown = true;
    }
    return m_aTrustedPageHosts;
}

void CConfigManager::SetTrustedPageHosts(const std::vector<CString>& aHosts)
{
    m_aTrustedPageHosts.clear();
    for (CString StrHost : aHosts) {
        StrHost.Trim();
        StrHost.MakeLower();
        if (!StrHost.IsEmpty())
            m_aTrustedPageHosts.push_back(StrHost);
    }
    m_bTrustedHostsKnown = true;
}

bool CConfigManager::IsTrustedPageUrl(const CString& StrUrl) const
{
    const CString StrHost = WebHostOf(StrUrl);
    if (StrHost.IsEmpty())
        return false;
    for (const CString& StrEntry : GetTrustedPageHosts()) {
        if (StrEntry.Left(2) == L"*.") {
            const CString StrSuffix = StrEntry.Mid(1);  // ".b.com"
            if (StrHost.GetLength() > StrSuffix.GetLength() && StrHost.Right(StrSuffix.GetLength()) == StrSuffix)
                return true;
        } else if (StrHost == StrEntry) {
            return true;
        }
    }
    return false;
}
