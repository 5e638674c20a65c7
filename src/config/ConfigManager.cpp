#include "config/ConfigManager.h"

#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/Language.h"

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
    CXmlDocument doc;
    if (!doc.LoadFile(GetSysConfigPath().GetString()))
        return false;
    const TiXmlElement* root = doc.RootElement();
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
    m_bLoaded = true;
    m_bDirty = false;
    return true;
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
    CXmlDocument doc;
    return doc.LoadFile(StrPath.GetString()) && doc.RootElement() != nullptr;
}

bool CConfigManager::LoadClipboardMarkets() { return LoadOptionalXml(L"CONFIG/ClipboardMarket.xml"); }
bool CConfigManager::LoadQuoteMenu() { return LoadOptionalXml(L"CONFIG//QuoteMenu.xml"); }
bool CConfigManager::LoadNewToolbar(CString StrFileName)
{
    return LoadOptionalXml(StrFileName.IsEmpty() ? CString(L"toolbar_new.xml") : StrFileName);
}
bool CConfigManager::LoadOldToolbar() { return LoadOptionalXml(L"toolbar_old.xml"); }
bool CConfigManager::LoadIndexGroups() { return LoadOptionalXml(L"./config/IndexGroup.xml"); }
