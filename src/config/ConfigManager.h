// The configuration singleton: the system configuration file and the files that
// start-up loads. This holds what start-up and the document need today; the
// configuration subsystem fills in the rest of its items in place.
#pragma once

#include "afxstr.h"

#include <vector>

// An entry of the configured window sizes: a window's name, its title and its size.
struct CWndSize {
    CString m_StrName;
    CString m_StrTitle;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// An entry of the configured news tree: the server's tree id of a news category.
struct T_NewsTreeItem {
    int m_iTreeId = 0;
    CString m_StrName;
};

class CConfigManager {
public:
    // Built and its system configuration loaded on the first call; never null.
    static CConfigManager* Instance();

    // Reads config/SysConfig.xml of the program folder. True when it was read; the
    // application title is then GetAppTitle(). A damaged file is moved aside and the
    // user told; what was read before the damage applies (false then).
    bool LoadSystemConfig();
    // Writes back the values that changed since the last load or save. True when
    // there was nothing to write or the file was written.
    bool SaveSystemConfig();
    bool IsSystemConfigLoaded() const { return m_bLoaded; }

    // Each returns whether its file was found and parsed; start-up does not examine them.
    bool LoadClipboardMarkets();                    // CONFIG/ClipboardMarket.xml
    bool LoadQuoteMenu();                           // CONFIG//QuoteMenu.xml
    bool LoadNewToolbar(CString StrFileName);       // toolbar_new.xml when empty
    bool LoadOldToolbar();                          // toolbar_old.xml
    bool LoadIndexGroups();                         // ./config/IndexGroup.xml

    const CString& GetAppTitle() const { return m_StrAppTitle; }
    bool IsNeedMicroTrade() const { return m_bNeedMicroTrade; }
    int GetMode() const { return m_iMode; }
    // The run-at-start-up flag; a change is saved by SaveSystemConfig.
    int GetRunAtStartup() const { return m_iRunAtStartup; }
    void SetRunAtStartup(int iRun);

    // Default account texts of the start-up offline log-in.
    const CString& GetDefaultUser() const { return m_StrDefaultUser; }
    const CString& GetVersionNo() const { return m_StrVersionNo; }
    const CString& GetOrgKey() const { return m_StrOrgKey; }

    // Configured image items (simplified and traditional forms); empty when not configured.
    CString GetLoginLeft(bool bTraditional = false) const { return bTraditional ? m_StrLoginLeftT : m_StrLoginLeft; }
    CString GetHomeAdvs(bool bTraditional = false) const { return bTraditional ? m_StrHomeAdvsT : m_StrHomeAdvs; }
    CString GetWelcomAdvsItem(bool bTraditional = false) const
    {
        return bTraditional ? m_StrWelcomAdvsT : m_StrWelcomAdvs;
    }
    CString GetAboutItem(bool bTraditional = false) const { return bTraditional ? m_StrAboutT : m_StrAbout; }
    // The welcome-advertisement item of the interface language (traditional form unless
    // the language is simplified Chinese).
    CString GetWelcomAdvs() const;

    // Market ids the merchandise manager limits its code search to (App marketIds="1,2");
    // empty when none are configured.
    const std::vector<int>& GetMarketIds() const { return m_aMarketIds; }

    // Hosts of the program's own web service (SysConfig.xml: <Web trustedHosts="a.com,
    // *.b.com"/>; "*.b.com" stands for every host below b.com). Only pages served from
    // these hosts may run the page commands that change the user's data, restart the
    // program, start or download programs or read the user's record. Without the element
    // the hosts of the http/https addresses of the URL configuration (config/UrlConfig.xml)
    // are taken; with neither the list is empty and no page may.
    const std::vector<CString>& GetTrustedPageHosts() const;
    // For this session only (not saved).
    void SetTrustedPageHosts(const std::vector<CString>& aHosts);
    // Whether an http/https address is served from one of those hosts (case-insensitive,
    // port ignored). False for any other address, an empty one included.
    bool IsTrustedPageUrl(const CString& StrUrl) const;

    // Outside and sibling programs the frame starts (SysConfig.xml: <Programs update=""
    // remoteHelp="" screenCapture="" calculator=""/>). A path without a folder is looked
    // for in the program folder (the current directory); the calculator's default is the
    // system's own.
    enum class EProgram { Update, RemoteHelp, ScreenCapture, Calculator };
    // The configured path, else the default ("selfpatch.exe", "SunloginClient.exe",
    // "snapgrab.exe", "calc.exe").
    CString GetProgramPath(EProgram eProgram) const;
    static CString GetDefaultProgramPath(EProgram eProgram);
    // For this session only (not saved); an empty path goes back to the default.
    void SetProgramPath(EProgram eProgram, const CString& StrPath);

    // Looks a name up in the link list of the authentication component. No component
    // supplies links yet, so nothing is ever found: the result is empty and *pbEnabled
    // stays as it was.
    CString FindAuthLink(const CString& StrName, int iFlag, bool* pbEnabled) const;

    // The file scrambler's key and check phrase as configured in the system configuration
    // (<Scrambler key="..." checkPhrase="..."/>); empty when not configured, and the
    // scrambler then uses its built-in defaults (app/FileScrambler.h). Files scrambled under
    // one pair are readable only with the same pair.
    const CString& GetScramblerKey() const { return m_StrScramblerKey; }
    const CString& GetScramblerCheckPhrase() const { return m_StrScramblerPhrase; }

    // The news categories of the news menu, in order (SysConfig.xml: <NewsTree><tree id="3"
    // name="要闻速递"/>...</NewsTree>); entries without a numeric id are skipped. Empty when
    // not configured.
    const std::vector<T_NewsTreeItem>& GetNewsTreeList() const { return m_aNewsTree; }
    // Window sizes of windows the configuration may size (SysConfig.xml: <WindowSizes>
    // <window name="财经日历" title="..." width="900" height="680"/>...</WindowSizes>); entries
    // without a name or with a size that is not positive are skipped. Empty when not configured.
    const std::vector<CWndSize>& GetWndSizeList() const { return m_aWndSizes; }
    // The first window-size entry of that name (compared exactly); false when none.
    bool FindWndSize(const CString& StrName, CWndSize& Size) const;

    // The system configuration file in use (absolute); tests may point it elsewhere.
    CString GetSysConfigPath() const;
    void SetSysConfigPath(const CString& StrPath) { m_StrPathOverride = StrPath; }

    CConfigManager(const CConfigManager&) = delete;
    CConfigManager& operator=(const CConfigManager&) = delete;

private:
    CConfigManager() = default;
    static bool LoadOptionalXml(const CString& StrPath);
    static std::vector<int> ParseIdList(const CString& StrList);

    bool m_bLoaded = false;
    bool m_bDirty = false;
    CString m_StrPathOverride;
    CString m_StrAppTitle;
    bool m_bNeedMicroTrade = false;
    int m_iMode = 0;
    int m_iRunAtStartup = 0;
    CString m_StrDefaultUser, m_StrVersionNo, m_StrOrgKey;
    CString m_StrLoginLeft, m_StrLoginLeftT, m_StrHomeAdvs, m_StrHomeAdvsT;
    CString m_StrWelcomAdvs, m_StrWelcomAdvsT, m_StrAbout, m_StrAboutT;
    std::vector<int> m_aMarketIds;
    static std::vector<CString> ParseHostList(const CString& StrList);
    static std::vector<CString> HostsOfUrlConfig();
    mutable std::vector<CString> m_aTrustedPageHosts;
    mutable bool m_bTrustedHostsKnown = false;  // false: the URL configuration's hosts, read on demand
    CString m_aStrProgramPaths[4];  // by EProgram; empty: the default
    CString m_StrScramblerKey, m_StrScramblerPhrase;
    std::vector<T_NewsTreeItem> m_aNewsTree;
    std::vector<CWndSize> m_aWndSizes;
};
