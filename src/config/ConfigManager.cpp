#include "config/ConfigManager.h"

#include "afx.h"
#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/SysInfo.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

// The platform code of this program.
const wchar_t kPlatCode[] = L"vxpcq";
const wchar_t kPortalHost[] = L"portal.example.com";

// Attribute rules of the system configuration: each returns whether the rule ran.
// Text attributes of the deployment's file are read in the system code page (UTF-8 in
// this process) or as UTF-8, which come to the same here.
bool ReadInt(const TiXmlElement* e, const char* name, int& value, bool bNonEmpty = true)
{
    const char* p = e->Attribute(name);
    if (!p || (bNonEmpty && !*p))
        return false;
    value = std::atoi(p);
    return true;
}

bool ReadText(const TiXmlElement* e, const char* name, CString& value, bool bNonEmpty = true)
{
    const char* p = e->Attribute(name);
    if (!p || (bNonEmpty && !*p))
        return false;
    value = MultiChar2Unicode(CP_ACP, p).c_str();
    return true;
}

bool HasValue(const TiXmlElement* e, const char* name)
{
    const char* p = e->Attribute(name);
    return p && *p;
}

bool Named(const TiXmlElement* e, const char* name) { return std::strcmp(e->Value(), name) == 0; }

// Every T_BuySellMarket ever read: the list hands out pointers that stay valid for the run.
std::vector<std::unique_ptr<T_BuySellMarket>>& BuySellPool()
{
    static auto* s_pPool = new std::vector<std::unique_ptr<T_BuySellMarket>>;
    return *s_pPool;
}

} // namespace

CConfigManager* CConfigManager::Instance()
{
    // Lives for the process: read from everywhere until the last static object is gone.
    static CConfigManager* s_pIns = new CConfigManager;
    return s_pIns;
}

CConfigManager::CConfigManager()
{
    wchar_t szPath[MAX_PATH] = {};
    if (::GetModuleFileNameW(nullptr, szPath, MAX_PATH) > 0)
        m_StrVersionName = GetSoftExternVersion(szPath);
    m_StrPlatCode = kPlatCode;
    m_StrLoginWebUrl.Format(L"https://%s/index.php/Home/Public/login", kPortalHost);
}

CConfigManager::~CConfigManager()
{
    // The layout's images first (none are loaded today), then the members.
    if (m_ToolBarLayout.m_hBackImage)
        ::DeleteObject(m_ToolBarLayout.m_hBackImage);
    for (T_ToolBarColumnCfg& Column : m_ToolBarLayout.m_aColumns)
        for (T_ToolBarButtonCfg& Button : Column.m_aButtons)
            if (Button.m_hImage)
                ::DeleteObject(Button.m_hImage);
}

const wchar_t* CConfigManager::GetDefaultPortalHost() { return kPortalHost; }

CString CConfigManager::GetSysConfigPath() const
{
    return m_StrPathOverride.IsEmpty() ? CPathFactory::GetSysConfigFilePath() : m_StrPathOverride;
}

// ---- the system configuration file -------------------------------------------------------------

bool CConfigManager::LoadSysConfig()
{
    m_StrLoadError.Empty();
    m_bRequiredKeyMissing = false;
    const CString StrPath = GetSysConfigPath();
    if (StrPath.IsEmpty()) {
        m_StrLoadError = L"系统配置文件的路径为空。";
        return false;
    }
    // A damaged file is moved aside (the shipped one comes back on the next start); what
    // was read before the damage applies meanwhile.
    TiXmlDocument doc;
    const EUserXml eState = LoadUserXmlDoc(doc, StrPath.GetString());
    const TiXmlElement* pRoot = eState == EUserXml::Missing ? nullptr : doc.RootElement();
    if (!pRoot) {
        m_StrLoadError.Format(eState == EUserXml::Missing ? L"系统配置文件“%s”不存在。" : L"系统配置文件“%s”无法读取。",
                              StrPath.GetString());
        return false;
    }
    // Settings of this program beyond the deployment's keys go back to their defaults
    // when a file without them is read.
    m_aMarketIds.clear();
    for (CString& Str : m_aStrProgramPaths)
        Str.Empty();
    m_StrScramblerKey.Empty();
    m_StrScramblerPhrase.Empty();
    m_StrDefaultServerAddr = GetDefaultServerAddrDefault();
    m_iDefaultServerPort = kDefaultServerPortDefault;
    m_StrProxyTestHost = GetProxyTestHostDefault();
    m_aTrustedPageHosts.clear();
    m_bTrustedHostsKnown = false;

    for (const TiXmlElement* e = pRoot->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* pszMissing = nullptr;
        if (!ReadSysElement(e, pszMissing)) {
            m_bRequiredKeyMissing = true;
            m_StrLoadError.Format(L"系统配置文件“%s”的 %s 元素缺少必需的配置项 %s。", StrPath.GetString(),
                                  MultiChar2Unicode(CP_UTF8, e->Value()).c_str(),
                                  MultiChar2Unicode(CP_UTF8, pszMissing).c_str());
            return false;
        }
    }
    if (eState != EUserXml::Loaded) {
        m_StrLoadError.Format(L"系统配置文件“%s”已损坏。", StrPath.GetString());
        return false;
    }
    return true;
}

bool CConfigManager::ReadSysElement(const TiXmlElement* e, const char*& pszMissing)
{
    auto require = [&](const char* name) {
        if (HasValue(e, name))
            return true;
        pszMissing = name;
        return false;
    };
    if (Named(e, "Advst")) {
        if (!require("OpenModle"))
            return false;
        ReadInt(e, "OpenModle", m_iOpenModle);
    } else if (Named(e, "About")) {
        ReadInt(e, "ShowStyle", m_iAboutShowStyle);
        ReadText(e, "url", m_StrAboutUrl, false);
    } else if (Named(e, "SavePrivateConfig")) {
        if (!require("On"))
            return false;
        int iOn = 0;
        ReadInt(e, "On", iOn);
        m_bSavePrivateConfig = iOn != 0;
    } else if (Named(e, "version")) {
        ReadText(e, "key", m_StrVersionNo, false);
        ReadText(e, "orgKey", m_StrOrgKey, false);
        ReadText(e, "newsCenterOrgCode", m_StrNewsCenterOrgCode, false);
        ReadText(e, "module", m_StrModule, false);
        ReadText(e, "platCode", m_StrPlatCode, false);
    } else if (Named(e, "APP")) {
        if (!require("appname"))
            return false;
        ReadText(e, "appname", m_StrAppName);
        ReadText(e, "subname", m_StrSubName);
        ReadInt(e, "promptnet", m_iPromptNet);
        ReadText(e, "loginError", m_StrLoginError, false);
        ReadText(e, "loginTitleText", m_StrLoginTitleText, false);
        int iValue = 0;
        if (ReadInt(e, "needMicroTrade", iValue, false))
            m_bNeedMicroTrade = iValue > 0;
        if (ReadInt(e, "Imversion", iValue))
            m_iImVersion = iValue > 0 ? 1 : 0;
        ReadText(e, "Responsbility", m_StrResponsbility);
        CString StrIds;
        if (ReadText(e, "marketIds", StrIds, false))
            m_aMarketIds = ParseIdList(StrIds);
    } else if (Named(e, "UserInfo")) {
        ReadInt(e, "ShowType", m_iUserInfoShowType);
        ReadText(e, "url", m_StrUserInfoUrl);
    } else if (Named(e, "UserDealRecord")) {
        ReadInt(e, "RecordType", m_iDealRecordType);
        ReadInt(e, "On", m_iDealRecordOn);
    } else if (Named(e, "AboutSimple")) {
        ReadText(e, "str1", m_StrAboutSimple1);
        ReadText(e, "str2", m_StrAboutSimple2);
    } else if (Named(e, "AboutTraditional")) {
        ReadText(e, "str1", m_StrAboutTraditional1);
        ReadText(e, "str2", m_StrAboutTraditional2);
    } else if (Named(e, "REG")) {
        ReadInt(e, "on", m_iRegOn);
        ReadText(e, "url", m_StrRegUrl);
        ReadText(e, "btname", m_StrRegBtnName);
    } else if (Named(e, "ZHMM")) {
        ReadInt(e, "on", m_iZhmmOn);
        ReadText(e, "url", m_StrZhmmUrl);
        ReadText(e, "btname", m_StrZhmmBtnName);
    } else if (Named(e, "LoginWeb")) {
        ReadText(e, "url", m_StrLoginWebUrl);
    } else if (Named(e, "AdvsCodeSimple") || Named(e, "AdvsCodeTraditional")) {
        const int i = Named(e, "AdvsCodeSimple") ? 0 : 1;
        ReadText(e, "WelcomAdvs", m_aStrWelcomAdvs[i]);
        ReadText(e, "TopRightAdvs", m_aStrTopRightAdvs[i]);
        ReadText(e, "AboutUsAdvs", m_aStrAboutUsAdvs[i]);
        ReadText(e, "LoginLeft", m_aStrLoginLeft[i]);
        ReadText(e, "HomeBottomAdvst", m_aStrHomeBottomAdvst[i]);
    } else if (Named(e, "NewsTabId")) {
        ReadText(e, "SSJP", m_StrNewsTabSSJP);
        ReadText(e, "JPZX", m_StrNewsTabJPZX);
    } else if (Named(e, "Advertise")) {
        int iVip = 0;
        if (ReadInt(e, "Vip", iVip))
            m_iVip = iVip != 0 ? 1 : 0;
        ReadText(e, "SpecialJiPing", m_StrSpecialJiPing);
        ReadText(e, "BtnAdveriseUrl", m_StrBtnAdveriseUrl);
        ReadText(e, "KLineAdveriseUrl", m_StrKLineAdveriseUrl);
        ReadInt(e, "ReadIndex", m_iReadIndex);
    } else if (Named(e, "CustomCfg")) {
        ReadInt(e, "trademarketid", m_iTradeMarketId);
        ReadInt(e, "quicktrade", m_iQuickTrade);
        ReadInt(e, "xmlfileUpdate", m_iXmlFileUpdate);
        ReadInt(e, "member", m_iMember);
        ReadInt(e, "version", m_iCfgVersion);
        ReadInt(e, "toolbarVer", m_iToolbarVer);
        ReadInt(e, "savemarketinfo", m_iSaveMarketInfo);
        ReadText(e, "noticeId", m_StrNoticeId);
        ReadText(e, "picurl", m_StrPicUrl);
        ReadText(e, "defuser", m_StrDefUser);
        ReadText(e, "defpwd", m_StrDefPwd);
        ReadText(e, "group", m_StrGroup);
        if (!ReadInt(e, "firstLogin", m_iFirstLogin))
            m_iFirstLogin = 1;  // the element without the key: run at log-on
    } else if (Named(e, "MarketData")) {
        ReadInt(e, "begin", m_iMarketDataBegin);
        ReadInt(e, "end", m_iMarketDataEnd);
        ReadInt(e, "frequency", m_iMarketDataFrequency);
        ReadInt(e, "flag", m_iMarketDataFlag);
    } else if (Named(e, "HelpCenter")) {
        m_aHelpCenterMenus.RemoveAll();
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            CMenuConfig Menu;
            if (Menu.FromXml(c))
                m_aHelpCenterMenus.Add(Menu);
        }
    } else if (Named(e, "ThirdPartyLogin")) {
        m_aThirdPartyButtons.RemoveAll();
        ReadText(e, "BindUserUrl", m_StrBindUserUrl, false);
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            CButtonWebConfig Button;
            if (Button.FromXml(c))
                m_aThirdPartyButtons.Add(Button);
        }
        m_iHasThirdPartyLogin = m_aThirdPartyButtons.GetSize() > 0 ? 1 : 0;
    } else if (Named(e, "NewsCenterTreeID")) {
        m_aNewsTreeIds.clear();
        for (const TiXmlElement* c = e->FirstChildElement("Item"); c; c = c->NextSiblingElement("Item")) {
            T_NewsTreeId Id;
            ReadInt(c, "MenuID", Id.m_iMenuID);
            ReadInt(c, "TreeID", Id.m_iTreeID);
            m_aNewsTreeIds.push_back(Id);
        }
    } else if (Named(e, "ShowBuySell")) {
        m_aBuySellMarkets.clear();
        for (const TiXmlElement* c = e->FirstChildElement("ID"); c; c = c->NextSiblingElement("ID")) {
            int iMarket = 0;
            if (!ReadInt(c, "Marketid", iMarket))
                continue;
            BuySellPool().push_back(std::make_unique<T_BuySellMarket>());
            T_BuySellMarket* pMarket = BuySellPool().back().get();
            pMarket->m_iMarketId = iMarket;
            int iLevels = 5;
            if (ReadInt(c, "Item", iLevels, false))
                pMarket->m_iLevels = iLevels <= 0 ? 1 : std::min(iLevels, 5);
            m_aBuySellMarkets.push_back(pMarket);
        }
        if (const TiXmlElement* c = e->FirstChildElement("NEWVOL"))
            ReadInt(c, "IsShow", m_iNewVolShow, false);
        if (const TiXmlElement* c = e->FirstChildElement("TYPE")) {
            int iType = 0;
            if (ReadInt(c, "BuySellType", iType, false) && (iType == 1 || iType == 2))
                m_iBuySellType = iType;
        }
    } else if (Named(e, "WndSize")) {
        m_aWndSizes.RemoveAll();
        for (const TiXmlElement* c = e->FirstChildElement("Wnd"); c; c = c->NextSiblingElement("Wnd")) {
            CWndSize Size;
            ReadText(c, "ID", Size.m_StrId, false);
            ReadText(c, "title", Size.m_StrTitle, false);
            ReadInt(c, "width", Size.m_iWidth);
            ReadInt(c, "height", Size.m_iHeight);
            m_aWndSizes.Add(Size);
        }
    } else if (Named(e, "QuoteMarket")) {
        m_aQuoteMarkets.clear();
        for (const TiXmlElement* c = e->FirstChildElement("market"); c; c = c->NextSiblingElement("market")) {
            T_QuoteMarketCfg Market;
            ReadText(c, "name", Market.m_StrName, false);
            ReadText(c, "cfmName", Market.m_StrCfmName, false);
            m_aQuoteMarkets.push_back(Market);
        }
    } else if (Named(e, "RihgBarHigh")) {
        for (const TiXmlElement* c = e->FirstChildElement("Item"); c; c = c->NextSiblingElement("Item"))
            ReadInt(c, "RihgBarHighValue", m_iRihgBarHighValue, false);
    } else if (Named(e, "Web")) {
        CString StrHosts;
        ReadText(e, "trustedHosts", StrHosts, false);
        m_aTrustedPageHosts = ParseHostList(StrHosts);
        m_bTrustedHostsKnown = true;
    } else if (Named(e, "Programs")) {
        const char* const kAttrs[] = {"update", "remoteHelp", "screenCapture", "calculator"};
        for (int i = 0; i < 4; ++i) {
            ReadText(e, kAttrs[i], m_aStrProgramPaths[i], false);
            m_aStrProgramPaths[i].Trim();
        }
    } else if (Named(e, "Network")) {
        CString StrValue;
        if (ReadText(e, "defaultServer", StrValue, false) && !StrValue.Trim().IsEmpty())
            m_StrDefaultServerAddr = StrValue;
        int iPort = 0;
        if (ReadInt(e, "defaultPort", iPort, false) && iPort > 0 && iPort < 65536)
            m_iDefaultServerPort = iPort;
        StrValue.Empty();
        if (ReadText(e, "proxyTestHost", StrValue, false) && !StrValue.Trim().IsEmpty())
            m_StrProxyTestHost = StrValue;
    } else if (Named(e, "Scrambler")) {
        ReadText(e, "key", m_StrScramblerKey, false);
        ReadText(e, "checkPhrase", m_StrScramblerPhrase, false);
    }
    return true;
}

// ---- write-back ---------------------------------------------------------------------------------

bool CConfigManager::WriteBack(const std::function<bool(TiXmlElement* pRoot)>& Change)
{
    const CString StrPath = GetSysConfigPath();
    if (StrPath.IsEmpty())
        return false;
    // Only the changed attributes differ; the rest is written back as it was read. A file
    // that does not load is left alone.
    TiXmlDocument doc;
    if (!LoadTiXmlDoc(doc, StrPath.GetString()) || !doc.RootElement())
        return false;
    if (!Change(doc.RootElement()))
        return false;
    return SaveTiXmlDoc(doc, StrPath.GetString());
}

void CConfigManager::SaveSystemConfig()
{
    const CPlexarDoc* pDoc = dynamic_cast<const CPlexarDoc*>(GetAppDocument());
    if (!pDoc)
        return;
    const int iRunAtStartup = pDoc->m_bRunAtStartup;
    WriteBack([this, iRunAtStartup](TiXmlElement* pRoot) {
        if (TiXmlElement* e = pRoot->FirstChildElement("Advertise"))
            e->SetAttribute("ReadIndex", m_iReadIndex);
        if (TiXmlElement* e = pRoot->FirstChildElement("CustomCfg")) {
            e->SetAttribute("toolbarVer", m_iToolbarVer);
            e->SetAttribute("firstLogin", iRunAtStartup != 0 ? 1 : 0);
        }
        return true;
    });
}

void CConfigManager::SetMarketDataFlag(int iFlag)
{
    if (iFlag == m_iMarketDataFlag)
        return;
    m_iMarketDataFlag = iFlag;
    WriteBack([iFlag](TiXmlElement* pRoot) {
        TiXmlElement* e = pRoot->FirstChildElement("MarketData");
        if (!e)
            return false;
        e->SetAttribute("flag", iFlag);
        return true;
    });
}

// ---- queries --------------------------------------------------------------------------------------

bool CConfigManager::FindWndSize(const CString& StrId, CWndSize& Size) const
{
    for (INT_PTR i = 0; i < m_aWndSizes.GetSize(); ++i) {
        if (m_aWndSizes[i].m_StrId == StrId) {
            Size = m_aWndSizes[i];
            return true;
        }
    }
    return false;
}

namespace {
int LanguageForm() { return CLanguage::GetInistance().IsChinese() ? 0 : 1; }
} // namespace

CString CConfigManager::GetWelcomAdvs() const { return m_aStrWelcomAdvs[LanguageForm()]; }
CString CConfigManager::GetTopRightAdvs() const { return m_aStrTopRightAdvs[LanguageForm()]; }
CString CConfigManager::GetAboutUsAdvs() const { return m_aStrAboutUsAdvs[LanguageForm()]; }
CString CConfigManager::GetLoginLeft() const { return m_aStrLoginLeft[LanguageForm()]; }
CString CConfigManager::GetHomeBottomAdvst() const { return m_aStrHomeBottomAdvst[LanguageForm()]; }
CString CConfigManager::GetWelcomAdvs(bool bTraditional) const { return m_aStrWelcomAdvs[bTraditional ? 1 : 0]; }
CString CConfigManager::GetTopRightAdvs(bool bTraditional) const { return m_aStrTopRightAdvs[bTraditional ? 1 : 0]; }
CString CConfigManager::GetAboutUsAdvs(bool bTraditional) const { return m_aStrAboutUsAdvs[bTraditional ? 1 : 0]; }
CString CConfigManager::GetLoginLeft(bool bTraditional) const { return m_aStrLoginLeft[bTraditional ? 1 : 0]; }
CString CConfigManager::GetHomeBottomAdvst(bool bTraditional) const
{
    return m_aStrHomeBottomAdvst[bTraditional ? 1 : 0];
}

CString CConfigManager::FindAuthLink(const CString& StrName, int iFlag, bool* pbEnabled) const
{
    if (!m_AuthLinkSource)
        return CString();
    const std::vector<T_AuthLink> aLinks = m_AuthLinkSource();
    for (const T_AuthLink& Link : aLinks) {
        if (Link.m_StrName.CompareNoCase(StrName) != 0)
            continue;
        if (pbEnabled)
            *pbEnabled = Link.m_iEnabled != 0;
        return iFlag != 0 ? Link.m_StrUrl1 : Link.m_StrUrl2;
    }
    return CString();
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
