// Pages: the named pages the program ships (the public workspace folder) and the user's
// own pages (the user's workspace folder). A page file "<name>.cfm" is an XMLDATA
// document of kind "ChildFrame" holding one page frame's layout element; the page
// manager lists them, opens a page as a child frame of the main window (or activates the
// one already open), and saves a page frame back, always into the user's folder.
// UI thread only.
#pragma once

#include "afx.h"
#include "app/NamedPages.h"

#include <map>
#include <string>
#include <vector>

class CMDIFrameWnd;
class CMPIChildFrame;
class TiXmlDocument;

// The absolute form of a page path ('/' as separator): a relative path is taken from the
// current directory. Empty for an empty path.
void MakeAbsoluteCfmPath(const CString& StrPath, CString& StrOut);
// Saves and closes the first open frame of the page (the close area of its tab).
void CloseCfmFrameSaving(const CString& StrName);
// Activates the window as the main frame's page frame (a click on its tab); nothing for a
// window that is no page frame.
void ActivateCfmFrameWindow(HWND hWnd);

// The extension of a page file: ".cfu" for a page of the user's own, ".cfm" otherwise (the
// system pages and the user's copies of them).
const wchar_t* GetCfmFileExtension(bool bUserOwn);

// One page file: the record the page manager, the page dialogs and the tool bar keep.
struct T_CfmFileInfo {
    CString m_StrPath;      // full path of the page file
    CString m_StrFileName;  // "<name>.cfm"
    CString m_StrName;      // the page name
    CString m_StrShowName;  // "showname", else the page name
    CString m_StrVersion;
    int m_bSecret = 0;      // hidden ("secret")
    int m_bSystem = 0;      // a page of the public folder
    int m_bFromSystem = 0;  // the user's copy of a system page
    int m_bReadOnly = 0;
    int m_iUpdateMode = 0;      // "updateMode", kept and written back
    int m_bLockSplit = 0;       // "lockSplit"
    int m_bUserFile = 1;        // the file lies in the user's folder
    int m_bHasSystemPage = 0;   // a system page of the same file name exists (system pages too)
    long m_lSystem = 0;         // "system", kept and written back
    int m_bNeedReload = 0;      // "needReload": reopening rebuilds an open frame from the file
};

class CCfmManager {
public:
    // Page names are keys as written (ordinal order): "Abc" and "ABC" are two pages; the
    // lookups that ignore case say so.
    struct OrdinalLess {
        bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
    };
    using CfmMap = std::map<CString, T_CfmFileInfo, OrdinalLess>;

    // Results of ValidateCfmName.
    enum { kNameOk = 0, kNameRefused = 2 };
    // GetCfmStateFlags bits.
    enum {
        kStateHasPath = 1,
        kStateVisible = 2,
        kStateUserOwn = 4,
        kStateUserCopyOfSystem = 8,
        kStateWritable = 16,
    };

    static CCfmManager& Instance();

    // The user whose pages are listed (both folders are read again); empty: the public
    // pages only, and nothing can be saved.
    void SetUserFolder(const CString& StrUser);
    const CString& GetUserName() const { return m_StrUserName; }
    bool HasUser() const { return !m_StrUserName.IsEmpty(); }
    // Reads both folders again.
    void RescanCfmFiles();
    CString GetUserCfmFolder() const;    // "" without a user
    static CString GetSystemCfmFolder();

    // The user's page of that name (without regard to case), else the system page.
    BOOL QueryCfm(const CString& StrName, T_CfmFileInfo* pInfo) const;
    BOOL QuerySystemCfm(const CString& StrName, T_CfmFileInfo* pInfo) const { return FindCfmInMap(m_mapSystemCfm, StrName, pInfo); }
    // The page of that name in map, else of its name in the other Chinese script; copied
    // into pInfo (may be null) when found.
    static BOOL FindCfmInMap(const CfmMap& map, const CString& StrName, T_CfmFileInfo* pInfo);
    // Some user page has that file name (without regard to case).
    bool IsUserCfmFileNameUsed(const CString& StrFileName) const;
    // Registers a new user page of that name (its own ".cfu" page when bOwnPage, else a
    // ".cfm" copy) in the user's folder; no file is written until a frame is saved into it.
    // False for a name ValidateCfmName refuses or a file name already used.
    bool CreateUserCfm(const CString& StrName, bool bOwnPage);
    // Stores the record as the user's page of that name; nothing for a read-only record or
    // a read-only page of that name.
    void RegisterUserCfm(const CString& StrName, const T_CfmFileInfo& Info);
    // Copies version, update mode, split lock, secret and read-only mark of the record into
    // the user's page of its name; false when the user has no such page.
    bool UpdateUserCfmAttributes(const T_CfmFileInfo& Info);
    // Binds the frame to the page (its name and title), or, unbinding or for an empty name,
    // makes it a frame of no page.
    static void BindFrameToCfm(const CString& StrName, CMPIChildFrame* pFrame, bool bBind);
    const CfmMap& GetUserCfms() const { return m_mapUserCfm; }
    const CfmMap& GetSystemCfms() const { return m_mapSystemCfm; }
    int GetCfmStateFlags(const T_CfmFileInfo& Info) const;
    // The state flags of the page of that name; 0 when it is not registered.
    int GetCfmStateFlagsByName(const CString& StrName) const;
    // kNameRefused for a name that cannot become a new user page: empty, a file-name
    // character or a path part, a reserved word, an existing page's name or display name
    // (in either Chinese script). kNameOk otherwise.
    int ValidateCfmName(const CString& StrName) const;

    // User pages that have no system page of the same name.
    void GetUserOnlyCfmList(CfmMap& mapOut) const;
    // Every system page, the user's copy in its place where there is one.
    void GetSystemCfmList(CfmMap& mapOut) const;
    // The page whose display name is the text or its traditional form, system pages (user
    // copies first) before user pages; "" when none.
    CString FindCfmNameByShowName(const CString& StrShowName) const;
    // Closes the open page frames of that name (saved first when bSave, unless read only in
    // part), only the first unless bAll. The number closed.
    int CloseCfmFrames(const CString& StrName, BOOL bSave, BOOL bAll);
    // Deletes the user's file of the page (its own page or its copy of a system page; any
    // user page when bForce) and forgets it; the frames showing it stay open, unbound.
    void DeleteUserCfm(const CString& StrName, BOOL bForce);

    // The open page frame of that name (without regard to case); null when none.
    CMPIChildFrame* FindCfmFrame(const CString& StrName) const;
    // The open frame of the current user's default page; null when none.
    CMPIChildFrame* FindDefaultCfmFrame() const { return FindCfmFrame(m_DefaultCfm.m_StrName); }
    // The name is the current user's default page's (without regard to case).
    bool IsDefaultCfmName(const CString& StrName) const;
    // The active page frame when it shows a named page; null otherwise.
    CMPIChildFrame* IsActiveFrameCfm() const;
    // The active page frame's page name is the name (without regard to case).
    bool IsActiveCfm(const CString& StrName) const;
    // The active page frame shows a user page that has no system page of the same name
    // (copy and paste of views are offered only there).
    bool IsActiveCfmUserOnly() const;
    // Opens a page: the open frame of that name is activated (nothing is read); otherwise
    // the main frame's page loader reads the page file into a new frame, which the page
    // then names. bForceNew closes the open frames of the page
    // first (unsaved) and reads it anew. Unless bNoHistory the page and its parameter (the
    // extra text it was opened with, such as a web address) go to the end of the page
    // history. The tab shows the tab text when both it and the parameter are given, else
    // the page's display name. A damaged file gives what can be read: the frame is marked
    // IsLayoutIncomplete (its file is not written until the user saves) and the user is
    // told once. Null when the page is unknown or nothing of its file can be read; such a
    // file is moved aside, no longer listed, and the user told (IsLastFailureTold).
    CMPIChildFrame* OpenCfm(const CString& StrName, BOOL bForceNew = FALSE, const CString& StrParam = CString(),
                            const CString& StrTabText = CString(), BOOL bNoHistory = FALSE);

    // The page history, the most recent page last (entries compared by name, exactly).
    struct T_CfmInfo {
        CString m_StrName;
        CString m_StrParam;
    };
    void AppendToPageList(const T_CfmInfo& Entry) { m_aPageList.push_back(Entry); }
    // Removes the first entry of that name, then appends.
    void MoveToPageListEnd(const T_CfmInfo& Entry);
    // An empty name removes the last entry, any other the first entry of that name.
    void RemoveFromPageList(const CString& StrName);
    const std::vector<T_CfmInfo>& GetPageList() const { return m_aPageList; }
    // The caption of a page's tab: its display name, else its name.
    CString CaptionOf(const CString& StrName) const;

    // ---- the users' default pages ("UserDefautCfm.xml" of the public configuration folder) ----
    // The entry of the empty user is the global default page ("HangQing").
    static CString GetUserDefaultsPath();
    void LoadUserDefaults();
    // Writes the list, atomically; false without a user or when writing failed.
    bool SaveUserDefaults() const;
    // The default page of the user (empty: the current one): his own choice when that page
    // exists, else the global default page; false when neither exists.
    bool GetUserDefaultCfm(T_CfmFileInfo& Info, const CString& StrUser = CString()) const;
    // Records the user's default page and writes the list; nothing for an empty user.
    void SetUserDefaultCfm(const CString& StrCfmName, const CString& StrUser);
    bool SetCurrentUserDefaultCfm(const CString& StrCfmName);
    const CString& GetDefaultCfmName() const { return m_DefaultCfm.m_StrName; }
    // The record of the current user's default page (registered at login; the first login
    // registers the global default page as the user's own page, without its file).
    const T_CfmFileInfo& GetDefaultCfm() const { return m_DefaultCfm; }
    const std::map<CString, CString>& GetUserDefaultMap() const { return m_mapUserDefaultCfm; }

    // After a global font (colour) change: the user's pages drop the font (colour) attributes
    // from their frame element and every "IoView" below it, nested ones too, so they open
    // with the new settings. System pages are never rewritten. The number of files rewritten.
    int ApplyFontsToUserCfms();
    int ApplyFaceToUserCfms();
    // The last OpenCfm failed and the user has already been told why.
    bool IsLastFailureTold() const { return m_bLastFailureTold; }
    // Writes the frame (null: the active page frame) as the user's page of that name: a
    // system page gets the user's copy under its file name and keeps its version; a name
    // new to the manager becomes the user's own page (CreateUserCfm: refused names are not
    // saved), shown under StrNewShowName (its name when empty), marked secret with
    // bNewSecret. A known page keeps its display name and mark. The old file stays as it
    // was when writing fails. False without a user, for an empty name, a read-only page,
    // a frame that cannot be saved, or when writing fails.
    bool SaveCfmFrame(const CString& StrName, CMPIChildFrame* pFrame, const CString& StrNewShowName = CString(),
                      bool bNewSecret = false);
    // Saves the active page frame into its page's file when the page is a known one.
    bool SaveActiveCfmFrame();
    // Saves the active page frame as a new user page, shown under StrShowName (its name when
    // empty); bSecret marks a page the program made for itself (kept out of the page lists).
    // Refused for a name that ValidateCfmName refuses. The frame then carries the new name,
    // which goes to the end of the page history.
    bool SaveActiveFrameAsCfm(const CString& StrName, const CString& StrShowName = CString(), bool bSecret = false);

    // Why the last open or save failed (empty after a success).
    const CString& GetLastError() const { return m_StrLastError; }

    // The current key: the page dialogs set it to the item the user is placing a page for;
    // the active page's name can then be recorded under it (command 2519).
    void SetCurrentKey(const CString& StrKey) { m_StrCurrentKey = StrKey; }
    const CString& GetCurrentKey() const { return m_StrCurrentKey; }
    // Records the active page's name under the current key and saves the manager's data
    // (the user's data file, replaced atomically). False, with nothing changed, without a
    // key, a user or an active named page, or when writing fails.
    bool RecordActiveCfmUnderCurrentKey();
    // The page recorded under a key (read with the user's folder); empty when none.
    CString GetKeyedCfm(const CString& StrKey) const;
    // The manager's data file of the user ("" without a user).
    CString GetDataFilePath() const;

    static CMDIFrameWnd* GetMainMdiFrame();
    // A name clash of the page in map (or pOther): 0 none; -1 when no new name is allowed;
    // 1 when the page took the first free of "<name>_<file title>" (a page derived from a
    // system page) or "<name>[用户]", followed by 1, 2, 3... The file keeps its name.
    static int MakeUniqueCfmName(T_CfmFileInfo& Info, const CfmMap& map, const CfmMap* pOther, bool bAllowed);

    // A page file of which nothing can be read: no longer listed and the user told which
    // file it was (IsLastFailureTold); a user's file is kept aside (the user told where the
    // copy is), a system page left as it is.
    void SetAsideUnreadableCfm(const T_CfmFileInfo& Info, CWnd* pMain);
    // Why the page loader gave no frame, for GetLastError.
    void SetLastError(const CString& StrError)
    {
        m_StrLastError = StrError;
        m_bLastFailureTold = false;
    }

private:
    CCfmManager();
    // The pages of the public folder and of the user's folder (none for an empty user).
    void ScanCfmFiles(const CString& StrUser, CfmMap& mapSystem, CfmMap& mapUser) const;
    void ScanCfmFolder(const CString& StrFolder, const wchar_t* pszExtension, bool bSystem, CfmMap& map,
                    const CfmMap* pOther) const;
    static bool ReadCfmFile(const CString& StrPath, const CString& StrName, bool bSystem, T_CfmFileInfo& Info);

public:
    // How a page file read: whole; in part (a user's page cut short: the damaged file is
    // set aside, the user told, and the part that still makes a page written in its
    // place); or not at all (nothing there, or nothing that makes a page: a user's file is
    // set aside, a system page told about and left as it is; either way not listed).
    enum class EPageFile { Whole, Part, Unreadable };
    static EPageFile LoadPageDocument(const CString& StrPath, bool bSystem, TiXmlDocument& doc);
    // A ChildFrame document with its version that holds a layout.
    static bool IsPageDocument(const TiXmlDocument& doc);

private:

    CString m_StrUserName;
    CfmMap m_mapUserCfm;
    CfmMap m_mapSystemCfm;
    CString m_StrLastError;
    CString m_StrCurrentKey;
    bool m_bLastFailureTold = false;
    std::map<CString, CString> m_mapKeyedCfms;  // key -> page name
    std::vector<T_CfmInfo> m_aPageList;
    std::map<CString, CString> m_mapUserDefaultCfm;  // user -> default page; "" -> the global one
    T_CfmFileInfo m_DefaultCfm;                           // the current user's default page
    int RewriteUserCfms(const std::vector<std::string>& aAttributes);

    void LoadData();
    bool SaveData(const std::map<CString, CString>& mapKeyed) const;
};
