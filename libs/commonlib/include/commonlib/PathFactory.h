// Where the program's files live.
//
// The program never writes into its install folder. Three folders:
//  - the home folder ("program folder" for everything the program reads and
//    writes): $VEXA_HOME, else $XDG_DATA_HOME/vexa, else ~/.local/share/vexa;
//  - the resource folder (read-only shipped files): <exe dir>/resources,
//    <exe dir>/../share/vexa/resources, else the repository's resources/ for a
//    run from the build tree;
//  - the install folder: where the executable is (never written).
// On first use the home folder is seeded from the resource folder: every file
// of the seeded folders (config, workspace) missing from the home folder is
// copied; files already there are never overwritten, so the user's changes win.
//
// Layout under the home folder (every folder getter ends with '/'):
//   config/                 public configuration (seeded)
//   workspace/              public workspaces and pages (seeded)
//   users/<name>/config/    a user's private configuration
//   users/<name>/workspace/ a user's workspaces and pages
//   users/<name>/...        a user's other folders (kline, excel, trade, alarm, profitloss)
//   private/                owner-only (0700): the user-info file, sealed files' key
//   image/ dump/ marketdata/ font/
// User names become folder names with '/', '\\', control characters and
// leading dots replaced by '_'.
// Paths use '/'; paths given in use '\' or '/' (platform::sys::NativePath).
#pragma once

#include "afxstr.h"

class CWnd;

class CPathFactory {
public:
    // ---- the three roots ------------------------------------------------------------
    static CString GetAppPath();        // the home folder ("program folder"), seeded on first use
    static CString GetInstallPath();    // the executable's folder (read-only)
    static CString GetResourcePath();   // the shipped files (read-only); empty when none is found
    // Makes the home folder the process's current folder (relative paths such as
    // "config/x.xml" and "marketdata" are relative to it, as on Windows).
    static bool EnterAppPath();

    // ---- configuration ----------------------------------------------------------------
    static CString GetPublicConfigPath();
    static CString GetPrivateConfigPath(const CString& userName);
    // The existing configuration file `fileName`: the private copy (the folder of
    // `qualifier`, a user name or another per-user key) when it exists, else the
    // public one. False and an empty path when neither exists.
    static bool GetExistConfigFileName(CString& path, const CString& fileName, const CString& qualifier);
    // Where to write `fileName`: the private folder of `qualifier` (created), or
    // the public folder for an empty qualifier.
    static CString GetSaveConfigFileName(const CString& fileName, const CString& qualifier);
    static CString GetSysConfigFilePath();          // config/SysConfig.xml
    static CString GetServerInfoPath();             // config/ServerInfo.xml
    static CString GetConfigIniFileName();          // config/config.ini
    static CString GetToolBarConfigFilePath();      // config/ToolBarConfig.dat
    static CString GetUrlConfigFilePath();          // config/UrlConfig.xml
    static CString GetEtcConfigFilePath();          // config/etc.xml
    static CString GetCookieConfigFilePath();       // config/CookieConfig.xml
    static CString GetInfoAddressFilePath();        // config/InfoAddress.ini
    static CString GetUserPrivateConfig(const CString& userName);     // users/<u>/config/UserPrivateConfig.json
    static CString GetFavBrokerPath(const CString& userName);         // users/<u>/config/FavBroker.xml
    static CString GetRecentMerchFileName(const CString& userName);   // users/<u>/config/RecentMerch.xml
    static CString GetUserBlocksFileFullName(const CString& userName);// users/<u>/config/UserBlocks.xml
    static CString GetChouMaParamFullName(const CString& userName);   // users/<u>/config/ChouMaParam.xml
    static CString GetUseKLineConfigFileName(const CString& userName);// users/<u>/config/KLineConfig.xml
    // The option strategies of a user and underlying: users/<u>/config/OptStrategy/<code>.json;
    // empty without a user or an underlying.
    static CString GetOptStrategyInfoFileName(const CString& userName, const CString& underlying);
    static CString GetAHcfgPath(const CString& userName);
    // Per-user proxy settings; kept sealed (see CCodeFile).
    static CString GetProxyInfoPath(const CString& userName);
    // The remembered users of the login dialog: private/UserInfo.xml, kept sealed.
    static CString GetUserInfoPath();
    // The private folder (0700): private/.
    static CString GetPrivatePath();

    // ---- workspaces and user folders --------------------------------------------------
    static CString GetPublicWorkspacePath();
    static CString GetPrivateWorkspacePath(const CString& userName);
    static CString GetUserPath(const CString& userName);              // users/<u>/
    static CString GetPrivateKLinePath(const CString& userName);      // users/<u>/kline/
    static CString GetPrivateExcelPath(const CString& userName);      // users/<u>/excel/
    static CString GetPrivateTradePath(const CString& userName);      // users/<u>/trade/
    static CString GetUserTradeCfgFileFullName(const CString& userName);
    static CString GetCustomAlarmPath(const CString& userName);       // users/<u>/alarm/
    static CString GetCondAlarmRetFileName(const CString& userName);
    static CString GetOptAlarmRetFileName(const CString& userName);
    static CString GetOptMonitorRetFileName(const CString& userName);
    static CString GetSelectStockPrivatePath(const CString& userName);
    static CString GetSelectStockPulbicPath();
    static CString GetUserNoteInfoFilePath(const CString& userName);  // users/<u>/notes/
    static CString GetProfitLossFilePath(const CString& userName);    // users/<u>/profitloss/ProfitLoss.dat
    static CString GetProfitLossDbPath(const CString& userName);      // users/<u>/profitloss/ProfitLoss.db
    static CString GetLoadRecordFileName(const CString& userName);
    static CString GetIntervalTrendPath(const CString& userName);

    // ---- data folders -----------------------------------------------------------------
    static CString GetImagePath();                  // image/ (written: downloaded pictures)
    static CString GetDumpPath();                   // dump/
    static CString GetMarketDataDir();              // marketdata/
    static CString GetMarketDataFlagPath(int kind); // marketdata/MarketDataFlag.xml (kind 1)
    static CString GetMarketDataFlagName(int kind); // the flag file's name on the server
    static CString GetFontPath();                   // font/ (shipped fonts: the resource copy when present)

    // ---- images ------------------------------------------------------------------------
    // A picture the program shows: the home folder's image/<name> when present,
    // else the shipped one (resources "images/<name>", compiled in or on disk),
    // else the home path (which then does not exist: loading fails).
    static CString GetImageFilePath(const CString& fileName);
    static CString GetImageMainIcon32Path();
    static CString GetImageAboutImgPathSimple();
    static CString GetImageAboutImgPathTraditional();
    static CString GetImageWelcomePathSimple();
    static CString GetImageWelcomePathTraditional();
    static CString GetImageHomeAdvsPathSimple();
    static CString GetImageHomeAdvsPathTraditional();
    static CString GetImageLoginTopPathSimple();
    static CString GetImageLoginTopPathTraditional();
    static CString GetImageLoginClosePath();
    static CString GetImageLoginCheckPath();
    static CString GetImageLoginUnCheckPath();
    static CString GetImageMainFrameBkGroundPath();
    static CString GetImageTradeBgImgPathSimple();
    static CString GetImageTradeLoginCaptionPath();
    static CString GetImageTradeLoginLogoPath();
    static CString GetImageTradeLoginClosePath();
    static CString GetImageTradeLoginCheckPath();
    static CString GetImageTradeLoginUnCheckPath();
    static CString GetImageTradeLoginSettingPath();
    static CString GetImageTradeLoginConnectPath();
    // The downloaded user photo (written by the program).
    static CString GetImageUserPhotoPath();

    // ---- helpers -----------------------------------------------------------------------
    // An absolute, normalised path: relative paths are taken from the home folder.
    static CString ComPathToAbsPath(const CString& path);
    // A user name as a folder name (see above).
    static CString SafeFolderName(const CString& name);

    // The main window, for the libraries that post to it.
    static CWnd* m_pMainFrame;
    static void BindMainFrame(CWnd* mainFrame) { m_pMainFrame = mainFrame; }

    // Tests and tools: fix the home and resource folders (empty: back to the
    // environment), then seed again on next use.
    static void SetRootsForTest(const CString& homePath, const CString& resourcePath);
    // Copies the missing files of the seeded folders from the resource folder, and replaces
    // a copy left as it was seeded when the resources hold a newer version of it.
    static void SeedFromResources();
};
