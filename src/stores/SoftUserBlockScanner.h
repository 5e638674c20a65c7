// CSoftUserBlockScanner: the watch lists of two other quote programs, 通达信 and 大智慧365,
// read from their install folders and turned into merchandise this program knows.
//
// On this system those programs run under Wine: their installs are found in the uninstall
// keys of each Wine prefix's "system.reg" (both registry views), and the Windows paths there
// are mapped into the prefix's drives ("C:\..." -> <prefix>/drive_c/...). A folder the user
// picks can be scanned too. Everything the other programs keep is read only.
//
// One thread at a time (the import dialog's search thread); the scanner takes no lock.
#pragma once

#include "afx.h"

#include <functional>
#include <vector>

class CMerch;

// One install found in the registry: the executable value as the registry has it, the
// install folder mapped to a local path (always ending with '/') and the display name.
struct T_SoftInstallInfo {
    CString m_StrExePath;
    CString m_StrInstallPath;
    CString m_StrDisplayName;
};

// One merchandise of a watch list, as the merchandise manager has it. Items compare by their
// code followed by their name (ordinal). The market is kept too: a code alone can name
// merchandise of several markets (000001: an index in Shanghai, a stock in Shenzhen).
struct T_SoftMerchItem {
    CString m_StrCode;
    CString m_StrName;
    int m_iMarketId = -1;
    CString Key() const { return m_StrCode + m_StrName; }
    bool operator==(const T_SoftMerchItem& o) const { return Key() == o.Key(); }
    bool operator<(const T_SoftMerchItem& o) const { return Key().Compare(o.Key()) < 0; }
};

// One watch list found: the user folder (the first folder below the install folder on the
// way to the list's file; empty when the file lies in the install folder itself), the
// program's display name and the merchandise.
struct T_SoftUserBlock {
    CString m_StrUserName;
    CString m_StrSoftName;
    std::vector<T_SoftMerchItem> m_aMerchs;
};

class CSoftUserBlockScanner {
public:
    enum E_SoftKind { ESKTdx = 0, ESKDzh = 2 };
    // Finds a merchandise by breed (market group) name and code; null when none.
    using MerchFinder = std::function<CMerch*(const CString& StrBreedName, const CString& StrCode)>;

    CSoftUserBlockScanner();

    // The Wine prefixes searched: $WINEPREFIX, ~/.wine and the prefixes under
    // ~/.local/share/wineprefixes, those that exist, without repeats.
    static std::vector<CString> DefaultWinePrefixes();
    void SetWinePrefixes(std::vector<CString> aPrefixes) { m_aPrefixes = std::move(aPrefixes); }
    const std::vector<CString>& GetWinePrefixes() const { return m_aPrefixes; }
    // The look-up of the merchandise (by default the application's merchandise manager).
    void SetMerchFinder(MerchFinder fnFind) { m_fnFind = std::move(fnFind); }

    // Each clears the installs found; the results stay and grow. Both return true.
    bool ScanTdx();
    bool ScanDzh();
    // A folder the user picked, read as an install of both programs (display names "通达信"
    // and "大智慧365"); false when it is not a folder.
    bool ScanUserFolder(const CString& StrFolder);

    const std::vector<T_SoftInstallInfo>& GetInstalls() const { return m_aInstalls; }
    // In the order first found. Not changed once a scan has finished: the dialog keeps
    // pointers to the elements.
    std::vector<T_SoftUserBlock> m_aResults;

    // ---- inner steps (public for tests) ----
    // Non-zero when the installs list is not empty afterwards.
    int FindInstalls(int iKind, bool bView64);
    void ScanFolder(const CString& StrRoot, const CString& StrPattern);
    void ParseFile(const CString& StrInstallFolder, const CString& StrPath);
    void ParseTdxFile(const CString& StrPath, int iKind, const CString& StrUserName);
    void ParseDzhFile(const CString& StrPath, int iKind, const CString& StrUserName);

    // A Windows path of a prefix's registry as a local path: the drive through the prefix's
    // "dosdevices" (or "drive_c" for C:), every part matched ignoring case as Windows does.
    // Empty when it does not name a local place.
    static CString MapWinePath(const CString& StrPrefix, const CString& StrWindowsPath);

private:
    void ScanInstalls(int iKind, const CString& StrPattern);
    void Merge(std::vector<T_SoftMerchItem>&& aItems, const CString& StrUserName, bool bSortUnique);
    CMerch* Find(const CString& StrMarket, const CString& StrCode) const;

    CString m_aMarketNames[5];
    std::vector<CString> m_aPrefixes;
    MerchFinder m_fnFind;
    std::vector<T_SoftInstallInfo> m_aInstalls;
    CString m_StrCurInstallPath;
    CString m_StrCurSoftName;
    int m_iCurKind = ESKTdx;
};
