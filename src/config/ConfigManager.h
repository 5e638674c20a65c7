// The configuration singleton: the system configuration file, the quote menus, the two
// tool-bar files and the tool-bar layout, the clipboard markets and the indicator groups.
// Loaded on the UI thread during start-up (before and after the login); afterwards only
// read, apart from SetReadIndex and SetMarketDataFlag.
#pragma once

#include "afxstr.h"
#include "afxcoll.h"
#include "config/ConfigRecords.h"

#include <functional>
#include <map>
#include <vector>

class CConfigManager {
public:
    // The one instance, built on the first call; never null.
    static CConfigManager* Instance();

    // ---- loading (each true on success) ----
    // The system configuration file (CPathFactory::GetSysConfigFilePath). False for a
    // missing or unreadable file (a damaged one is moved aside and the user told; what was
    // read before the damage stays) and for a required key missing in its element (APP
    // appname, Advst OpenModle, SavePrivateConfig On): the walk stops there, what was read
    // before stays, and GetLoadError names the file and the key.
    bool LoadSysConfig();
    // The reason of the last failed LoadSysConfig naming the file (and the key when one
    // was missing); empty after a successful load.
    const CString& GetLoadError() const { return m_StrLoadError; }
    // True when the last LoadSysConfig failed for a required key.
    bool IsRequiredKeyMissing() const { return m_bRequiredKeyMissing; }
    // "CONFIG/ClipboardMarket.xml" at start-up, relative to the current folder.
    bool LoadClipboardMarket(const char* pszPath);
    // Returns true at once: nothing fills the layout; the tool bar sees its defaults.
    bool LoadToolBarLayout() { return true; }
    bool LoadQuoteMenu();                               // CONFIG//QuoteMenu.xml
    bool LoadNewToolBar(const CString& StrOrgCode);     // toolbar_new.xml (scrambled)
    bool LoadOldToolBar();                              // toolbar_old.xml (scrambled)
    bool LoadIndexGroup();                              // ./config/IndexGroup.xml

    // Writes the advertisement read index, the tool-bar version and the document's
    // start-with-Windows flag (CustomCfg firstLogin) back into the system configuration
    // file, replacing it atomically. Does nothing without the application's document or
    // when the file does not load.
    void SaveSystemConfig();
    // Stores the flag and, when it changed, writes it into MarketData flag.
    void SetMarketDataFlag(int iFlag);

    // ---- program identity ----
    const CString& GetVersionName() const { return m_StrVersionName; }
    const CString& GetModule() const { return m_StrModule; }
    const CString& GetVersionNo() const { return m_StrVersionNo; }
    const CString& GetOrgKey() const { return m_StrOrgKey; }
    const CString& GetNewsCenterOrgCode() const { return m_StrNewsCenterOrgCode; }
    const CString& GetPlatCode() const { return m_StrPlatCode; }
    int GetMode() const { return m_iMode; }

    // ---- keys of the system configuration file ----
    int GetOpenModle() const { return m_iOpenModle; }
    int GetAboutShowStyle() const { return m_iAboutShowStyle; }
    const CString& GetAboutUrl() const { return m_StrAboutUrl; }
    bool IsSavePrivateConfig() const { return m_bSavePrivateConfig; }
    const CString& GetAppName() const { return m_StrAppName; }
    const CString& GetSubName() const { return m_StrSubName; }
    int GetPromptNet() const { return m_iPromptNet; }
    const CString& GetLoginTitleText() const { return m_StrLoginTitleText; }
    const CString& GetLoginError() const { return m_StrLoginError; }
    bool IsNeedMicroTrade() const { return m_bNeedMicroTrade; }
    int IsImVersion() const { return m_iImVersion; }
    const CString& GetResponsbility() const { return m_StrResponsbility; }
    int GetUserInfoShowType() const { return m_iUserInfoShowType; }
    const CString& GetUserInfoUrl() const { return m_StrUserInfoUrl; }
    int GetDealRecordType() const { return m_iDealRecordType; }
    int GetDealRecordOn() const { return m_iDealRecordOn; }
    const CString& GetAboutSimpleStr1() const { return m_StrAboutSimple1; }
    const CString& GetAboutSimpleStr2() const { return m_StrAboutSimple2; }
    const CString& GetAboutTraditionalStr1() const { return m_StrAboutTraditional1; }
    const CString& GetAboutTraditionalStr2() const { return m_StrAboutTraditional2; }
    const CArray<CMenuConfig, const CMenuConfig&>& GetHelpCenterMenus() const { return m_aHelpCenterMenus; }
    int GetRegOn() const { return m_iRegOn; }
    const CString& GetRegUrl() const { return m_StrRegUrl; }
    const CString& GetRegBtnName() const { return m_StrRegBtnName; }
    // For this session only (not saved).
    void SetRegPage(const CString& StrUrl, const CString& StrBtnName)
    {
        m_StrRegUrl = StrUrl;
        m_StrRegBtnName = StrBtnName;
    }
    int GetZhmmOn() const { return m_iZhmmOn; }
    const CString& GetZhmmUrl() const { return m_StrZhmmUrl; }
    const CString& GetZhmmBtnName() const { return m_StrZhmmBtnName; }
    const CString& GetLoginWebUrl() const { return m_StrLoginWebUrl; }
    int IsVip() const { return m_iVip; }
    const CString& GetSpecialJiPing() const { return m_StrSpecialJiPing; }
    const CString& GetBtnAdveriseUrl() const { return m_StrBtnAdveriseUrl; }
    const CString& GetKLineAdveriseUrl() const { return m_StrKLineAdveriseUrl; }
    int GetReadIndex() const { return m_iReadIndex; }
    void SetReadIndex(int iIndex) { m_iReadIndex = iIndex; }
    int GetTradeMarketId() const { return m_iTradeMarketId; }
    int GetQuickTrade() const { return m_iQuickTrade; }
    int GetXmlFileUpdate() const { return m_iXmlFileUpdate; }
    const CString& GetNoticeId() const { return m_StrNoticeId; }
    const CString& GetPicUrl() const { return m_StrPicUrl; }
    const CString& GetGroup() const { return m_StrGroup; }
    const CString& GetDefUser() const { return m_StrDefUser; }
    const CString& GetDefPwd() const { return m_StrDefPwd; }
    int GetMember() const { return m_iMember; }
    // For this session only (not saved).
    void SetDefaultAccount(int iMember, const CString& StrUser, const CString& StrPwd)
    {
        m_iMember = iMember;
        m_StrDefUser = StrUser;
        m_StrDefPwd = StrPwd;
    }
    int GetFirstLogin() const { return m_iFirstLogin; }
    int GetCfgVersion() const { return m_iCfgVersion; }
    int GetToolbarVer() const { return m_iToolbarVer; }
    int GetSaveMarketInfo() const { return m_iSaveMarketInfo; }
    const CString& GetBindUserUrl() const { return m_StrBindUserUrl; }
    int HasThirdPartyLogin() const { return m_iHasThirdPartyLogin; }
    const CArray<CButtonWebConfig, const CButtonWebConfig&>& GetThirdPartyButtons() const { return m_aThirdPartyButtons; }
    const CString& GetNewsTabSSJP() const { return m_StrNewsTabSSJP; }
    const CString& GetNewsTabJPZX() const { return m_StrNewsTabJPZX; }
    const std::vector<T_NewsTreeId>& GetNewsTreeIds() const { return m_aNewsTreeIds; }
    // Entries live as long as the process.
    const std::vector<T_BuySellMarket*>& GetBuySellMarkets() const { return m_aBuySellMarkets; }
    int GetNewVolShow() const { return m_iNewVolShow; }
    int GetBuySellType() const { return m_iBuySellType; }
    const CArray<CWndSize, const CWndSize&>& GetWndSizes() const { return m_aWndSizes; }
    // The first window-size entry of that ID (compared exactly); false when none.
    bool FindWndSize(const CString& StrId, CWndSize& Size) const;
    const std::vector<T_QuoteMarketCfg>& GetQuoteMarkets() const { return m_aQuoteMarkets; }
    int GetRihgBarHighValue() const { return m_iRihgBarHighValue; }
    int GetMarketDataBegin() const { return m_iMarketDataBegin; }
    int GetMarketDataEnd() const { return m_iMarketDataEnd; }
    int GetMarketDataFrequency() const { return m_iMarketDataFrequency; }
    int GetMarketDataFlag() const { return m_iMarketDataFlag; }
    const CString& GetWelcomePageUrl() const { return m_StrWelcomePageUrl; }

    // Advertisement codes of the interface language: the simplified form while the
    // language is simplified Chinese, else the traditional one. The overloads taking a
    // flag give one form whatever the language.
    CString GetWelcomAdvs() const;
    CString GetTopRightAdvs() const;
    CString GetAboutUsAdvs() const;
    CString GetLoginLeft() const;
    CString GetHomeBottomAdvst() const;
    CString GetWelcomAdvs(bool bTraditional) const;
    CString GetTopRightAdvs(bool bTraditional) const;
    CString GetAboutUsAdvs(bool bTraditional) const;
    CString GetLoginLeft(bool bTraditional) const;
    CString GetHomeBottomAdvst(bool bTraditional) const;

    // ---- files after the login ----
    const std::vector<int>& GetClipboardMarkets() const { return m_aClipboardMarkets; }
    const std::vector<T_QuoteMenu>& GetQuoteMenus() const { return m_aQuoteMenus; }
    const std::vector<T_NewToolBarItem>& GetNewToolBarItems() const { return m_aNewToolBarItems; }
    bool IsNewToolBarReadOnly() const { return m_bNewToolBarReadOnly; }
    const std::vector<T_OldToolBarItem>& GetOldToolBarItems() const { return m_aOldToolBarItems; }
    const T_ToolBarCfg& GetToolBarLayout() const { return m_ToolBarLayout; }
    // Appends the indicators of the group named StrName (or whose name in the interface
    // language's script is StrName) to aItems; nothing when no group matches.
    void GetIndexGroup(const CString& StrName, std::vector<T_IndexGroupItem>& aItems) const;
    const std::map<CString, std::vector<T_IndexGroupItem>>& GetIndexGroups() const { return m_mapIndexGroups; }

    // ---- authentication links ----
    // Filled by the login after a successful login (commands 9301 upward).
    std::map<int, T_AuthLink>& GetAuthLinkMap() { return m_mapAuthLinks; }
    // The authentication component's current link list; set by the login code once the
    // component gives links. Without one no link is found.
    using AuthLinkSource = std::function<std::vector<T_AuthLink>()>;
    void SetAuthLinkSource(AuthLinkSource Source) { m_AuthLinkSource = std::move(Source); }
    std::vector<T_AuthLink> GetAuthLinks() const { return m_AuthLinkSource ? m_AuthLinkSource() : std::vector<T_AuthLink>(); }
    // The first link named StrName (ignoring case): its first address for a non-zero
    // iFlag, else its second, and *pbEnabled from its enabled number. Empty with
    // *pbEnabled unchanged when there is none.
    CString FindAuthLink(const CString& StrName, int iFlag, bool* pbEnabled) const;

    // ---- settings of this program beyond the deployment's keys ----
    // Markets the merchandise manager limits its code search to (APP marketIds="1,2");
    // empty when none are configured.
    const std::vector<int>& GetMarketIds() const { return m_aMarketIds; }

    // Hosts of the program's own web service (<Web trustedHosts="a.com, *.b.com"/>;
    // "*.b.com" stands for every host below b.com). Only pages served from these hosts may
    // run the page commands that change the user's data, restart the program, start or
    // download programs or read the user's record. Without the element the hosts of the
    // http/https addresses of the URL configuration (config/UrlConfig.xml) are taken; with
    // neither the list is empty and no page may.
    const std::vector<CString>& GetTrustedPageHosts() const;
    // For this session only (not saved).
    void SetTrustedPageHosts(const std::vector<CString>& aHosts);
    // Whether an http/https address is served from one of those hosts (case-insensitive,
    // port ignored). False for any other address, an empty one included.
    bool IsTrustedPageUrl(const CString& StrUrl) const;

    // Outside and sibling programs the frame starts (<Programs update="" remoteHelp=""
    // screenCapture="" calculator=""/>). A path without a folder is looked for in the
    // program folder (the current directory); the calculator's default is the system's own.
    enum class EProgram { Update, RemoteHelp, ScreenCapture, Calculator };
    // The configured path, else the default ("selfpatch.exe", "SunloginClient.exe",
    // "snapgrab.exe", "calc.exe").
    CString GetProgramPath(EProgram eProgram) const;
    static CString GetDefaultProgramPath(EProgram eProgram);
    // For this session only (not saved); an empty path goes back to the default.
    void SetProgramPath(EProgram eProgram, const CString& StrPath);

    // The file scrambler's key and check phrase (<Scrambler key="..." checkPhrase="..."/>);
    // empty when not configured, and the scrambler then uses its built-in defaults
    // (app/FileScrambler.h).
    const CString& GetScramblerKey() const { return m_StrScramblerKey; }
    const CString& GetScramblerCheckPhrase() const { return m_StrScramblerPhrase; }

    // The network's settings (<Network defaultServer="127.0.0.1" defaultPort="32111"
    // proxyTestHost="www.baidu.com"/>): the quote server the login tries when the server-info
    // file names none, and the web host the connection settings' proxy test reaches (port 80).
    // A missing or empty value keeps its default.
    const CString& GetDefaultServerAddr() const { return m_StrDefaultServerAddr; }
    int GetDefaultServerPort() const { return m_iDefaultServerPort; }
    const CString& GetProxyTestHost() const { return m_StrProxyTestHost; }
    static const wchar_t* GetDefaultServerAddrDefault() { return L"127.0.0.1"; }
    static constexpr int kDefaultServerPortDefault = 32111;
    static const wchar_t* GetProxyTestHostDefault() { return L"www.baidu.com"; }

    // The host of the default login-page address (the deployment's LoginWeb url replaces
    // the whole address).
    static const wchar_t* GetDefaultPortalHost();

    // The system configuration file in use (absolute); tests may point it elsewhere.
    CString GetSysConfigPath() const;
    void SetSysConfigPath(const CString& StrPath) { m_StrPathOverride = StrPath; }

    CConfigManager(const CConfigManager&) = delete;
    // Tests build fresh managers of their own to see the defaults.
    friend struct ConfigManagerTestAccess;
    CConfigManager& operator=(const CConfigManager&) = delete;

private:
    CConfigManager();
    ~CConfigManager();

    // One element of the system configuration file; false when a required key is missing
    // (pszMissing then names it).
    bool ReadSysElement(const TiXmlElement* pElement, const char*& pszMissing);
    // Parses the system configuration file, lets Change alter it and, when it says so,
    // replaces the file atomically. False when the file does not load or was not written.
    bool WriteBack(const std::function<bool(TiXmlElement* pRoot)>& Change);
    static std::vector<CString> ParseHostList(const CString& StrList);
    static std::vector<CString> HostsOfUrlConfig();
    static std::vector<int> ParseIdList(const CString& StrList);

    CString m_StrPathOverride;
    CString m_StrLoadError;
    bool m_bRequiredKeyMissing = false;

    CString m_StrVersionName, m_StrModule, m_StrVersionNo, m_StrOrgKey;
    CString m_StrNewsCenterOrgCode = L"6";
    CString m_StrPlatCode;
    const int m_iMode = 0;

    int m_iOpenModle = 0;
    int m_iAboutShowStyle = 0;
    CString m_StrAboutUrl;
    bool m_bSavePrivateConfig = false;
    CString m_StrAppName, m_StrSubName;
    int m_iPromptNet = 0;
    CString m_StrLoginError, m_StrLoginTitleText;
    bool m_bNeedMicroTrade = false;
    int m_iImVersion = 0;
    CString m_StrResponsbility;
    int m_iUserInfoShowType = 0;
    CString m_StrUserInfoUrl;
    int m_iDealRecordType = 0;
    int m_iDealRecordOn = 1;
    CString m_StrAboutSimple1, m_StrAboutSimple2, m_StrAboutTraditional1, m_StrAboutTraditional2;
    int m_iRegOn = 1;
    CString m_StrRegUrl, m_StrRegBtnName;
    int m_iZhmmOn = 1;
    CString m_StrZhmmUrl, m_StrZhmmBtnName;
    CString m_StrLoginWebUrl;
    // Advertisement codes: [0] simplified, [1] traditional.
    CString m_aStrWelcomAdvs[2], m_aStrTopRightAdvs[2], m_aStrAboutUsAdvs[2], m_aStrLoginLeft[2],
        m_aStrHomeBottomAdvst[2];
    CString m_StrNewsTabSSJP, m_StrNewsTabJPZX;
    int m_iVip = 0;
    CString m_StrSpecialJiPing, m_StrBtnAdveriseUrl, m_StrKLineAdveriseUrl;
    int m_iReadIndex = 0;
    int m_iTradeMarketId = 0, m_iQuickTrade = 0, m_iXmlFileUpdate = 1, m_iMember = 1, m_iCfgVersion = 0,
        m_iToolbarVer = 0, m_iSaveMarketInfo = 0;
    CString m_StrNoticeId = L"0";
    CString m_StrPicUrl, m_StrDefUser, m_StrDefPwd, m_StrGroup;
    int m_iFirstLogin = 0;
    int m_iMarketDataBegin = -1, m_iMarketDataEnd = -1, m_iMarketDataFrequency = -1, m_iMarketDataFlag = -1;
    CArray<CMenuConfig, const CMenuConfig&> m_aHelpCenterMenus;
    CString m_StrBindUserUrl;
    int m_iHasThirdPartyLogin = 0;
    CArray<CButtonWebConfig, const CButtonWebConfig&> m_aThirdPartyButtons;
    std::vector<T_NewsTreeId> m_aNewsTreeIds;
    std::vector<T_BuySellMarket*> m_aBuySellMarkets;
    int m_iNewVolShow = 0;
    int m_iBuySellType = 1;
    CArray<CWndSize, const CWndSize&> m_aWndSizes;
    std::vector<T_QuoteMarketCfg> m_aQuoteMarkets;
    int m_iRihgBarHighValue = 0;
    CString m_StrWelcomePageUrl;

    std::vector<int> m_aClipboardMarkets;
    std::vector<T_QuoteMenu> m_aQuoteMenus;
    std::vector<T_NewToolBarItem> m_aNewToolBarItems;
    bool m_bNewToolBarReadOnly = true;
    std::vector<T_OldToolBarItem> m_aOldToolBarItems;
    T_ToolBarCfg m_ToolBarLayout;
    std::map<CString, std::vector<T_IndexGroupItem>> m_mapIndexGroups;

    std::map<int, T_AuthLink> m_mapAuthLinks;
    AuthLinkSource m_AuthLinkSource;

    std::vector<int> m_aMarketIds;
    mutable std::vector<CString> m_aTrustedPageHosts;
    mutable bool m_bTrustedHostsKnown = false;  // false: the URL configuration's hosts, read on demand
    CString m_aStrProgramPaths[4];              // by EProgram; empty: the default
    CString m_StrScramblerKey, m_StrScramblerPhrase;
    CString m_StrDefaultServerAddr = GetDefaultServerAddrDefault();
    int m_iDefaultServerPort = kDefaultServerPortDefault;
    CString m_StrProxyTestHost = GetProxyTestHostDefault();
};
