/*
 * Keeps the catalogue of page files and opens, saves, closes and deletes pages through it. Scans
 * fill one map from the public folder and one from the user's folder; lookups ask the user's map
 * first, so a user's copy hides the system page of its name. SetUserFolder has to run before pages
 * can be saved, because it sets the user name, rescans both folders and then settles the default
 * page. OpenCfm goes from name to record to a frame loaded by the main frame, and SaveCfmFrame
 * goes back from frame to XML file to record. Default pages of all users share one public file,
 * while keyed page names live in the user's folder.
 */
#include "app/CfmManager.h"

#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UserFile.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/FaceScheme.h"
#include "damagedfile.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "toolbar/CfmPage.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {
// The page files' document kind, the version of a new user page, and the version of the
// manager's own data file.
const char* const kCfmManagerDocKind = "ChildFrame";
const wchar_t* const kNewUserCfmVersion = L"1.0.0.1";
const char* const kCfmManagerVersion = "1.0";

// The page name of a file: its name before the last dot, without blanks at either end.
CString CfmTitleOf(const CString& StrFile)
{
    // The test is for a dot past the first character, so ".cfm" keeps its whole name instead of
    // becoming an empty title; "a.b.cfm" gives "a.b".
    const int iDot = StrFile.ReverseFind(L'.');
    CString StrTitle = iDot > 0 ? StrFile.Left(iDot) : StrFile;
    StrTitle.Trim();
    return StrTitle;
}

bool CfmHasExtension(const CString& StrFile, const wchar_t* pszExtension)
{
    const int n = int(std::wcslen(pszExtension));
    // The name must be longer than the extension, so a file called just ".cfm" is not taken for a
    // page. Case is ignored: "A.CFM" matches.
    return StrFile.GetLength() > n && StrFile.Right(n).CompareNoCase(pszExtension) == 0;
}

bool CfmContainsNoCase(const CString& StrText, const wchar_t* pszPart)
{
    CString a(StrText), b(pszPart);
    a.MakeLower();
    b.MakeLower();
    // An empty part counts as not contained, so an empty word cannot make a name match.
    return !b.IsEmpty() && a.Find(b) >= 0;
}
} // namespace

CCfmManager::CCfmManager()
{
    // The global default name has to be set before LoadUserDefaults, which stores it under the
    // empty user name.
    gDefaultCfmName = gNamedPages[kNamedPageHangQing].name;
    m_DefaultCfm.m_StrName = gDefaultCfmName;  // until a user logs in
    LoadUserDefaults();
}

CCfmManager& CCfmManager::Instance()
{
    static CCfmManager manager;
    return manager;
}

CString CCfmManager::GetUserCfmFolder() const
{
    // An empty result means nobody is logged in, and callers then have nowhere to write. File
    // names are appended directly to this path, so it has to end in a separator.
    return m_StrUserName.IsEmpty() ? CString() : CPathFactory::GetPrivateWorkspacePath(m_StrUserName);
}

CString CCfmManager::GetSystemCfmFolder()
{
    return CPathFactory::GetPublicWorkspacePath();
}

// Starts a session for StrUser, or ends it when the name is empty. The name is set first because
// the folder, the scan and the keyed data all derive from it. Without a user only the public pages
// are listed and the default stays the global page.
void CCfmManager::SetUserFolder(const CString& StrUser)
{
    m_StrUserName = StrUser;
    m_aPageList.clear();  // another session's history
    m_DefaultCfm = T_CfmFileInfo();
    m_DefaultCfm.m_StrName = gDefaultCfmName;
    if (!m_StrUserName.IsEmpty())
        _tcheck_if_mkdir(GetUserCfmFolder());
    // Has to come before the default page is chosen: GetUserDefaultCfm accepts a page only if the
    // maps list it. A page registered without a file before this call would be lost again.
    RescanCfmFiles();
    if (m_StrUserName.IsEmpty())
        return;
    // The user's default page: his choice, else the global one. Where neither exists the
    // global page is registered as the user's own page (its file comes with its first save).
    LoadUserDefaults();
    T_CfmFileInfo Info;
    if (GetUserDefaultCfm(Info)) {
        m_DefaultCfm = Info;
    } else if (CreateUserCfm(gDefaultCfmName, true) && QueryCfm(gDefaultCfmName, &Info)) {
        m_DefaultCfm = Info;
    }
    // Indexing adds an empty entry for a user without a record, so a first login differs from the
    // chosen default and gets saved. A recorded page that no longer exists is replaced in the same
    // way: with "A" recorded but gone and the global page found, the global name is written.
    if (m_mapUserDefaultCfm[m_StrUserName] != m_DefaultCfm.m_StrName)
        SetUserDefaultCfm(m_DefaultCfm.m_StrName, m_StrUserName);
}

bool CCfmManager::IsDefaultCfmName(const CString& StrName) const
{
    // An empty default name matches nothing, not even an empty StrName.
    return !m_DefaultCfm.m_StrName.IsEmpty() && m_DefaultCfm.m_StrName.CompareNoCase(StrName) == 0;
}

// ---- the users' default pages ----------------------------------------------------------------------

namespace {
const char* const kUserDefaultsKind = "CfmManager";
const char* const kUserDefaultsVersion = "1.0.0.2";
} // namespace

CString CCfmManager::GetUserDefaultsPath()
{
    CString StrFolder = CPathFactory::GetPublicConfigPath();
    StrFolder.Replace(L'\\', L'/');
    if (!StrFolder.IsEmpty() && StrFolder.Right(1) != L"/")
        StrFolder += L"/";
    return StrFolder + L"UserDefautCfm.xml";
}

// Reads the default page of each user into the map. The empty user name is the key of the global
// default, which GetUserDefaultCfm falls back on.
void CCfmManager::LoadUserDefaults()
{
    m_mapUserDefaultCfm.clear();
    // Set before reading, so the global default is there even when the function returns early for
    // a missing file.
    m_mapUserDefaultCfm[CString()] = gDefaultCfmName;
    TiXmlDocument doc;
    // A damaged list is moved aside; the records read before the damage stay.
    if (LoadUserXmlDoc(doc, GetUserDefaultsPath()) == EUserXml::Missing || !doc.RootElement())
        return;
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("record"); p; p = p->NextSiblingElement("record"))
        if (p->Attribute("user") && p->Attribute("cfm"))
            m_mapUserDefaultCfm[CString(GetXmlAttrW(p, "user").c_str())] = GetXmlAttrW(p, "cfm").c_str();
    // SaveUserDefaults writes the empty key as well, so the file may have replaced the global
    // entry with an older name; this puts the program's own value back.
    m_mapUserDefaultCfm[CString()] = gDefaultCfmName;
}

// Writes the whole map, not just the current user's entry, because the file is shared: leaving the
// others out would delete their choices.
bool CCfmManager::SaveUserDefaults() const
{
    if (m_mapUserDefaultCfm.empty() || m_StrUserName.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, kUserDefaultsKind, kUserDefaultsVersion);
    for (const auto& [StrUser, StrCfm] : m_mapUserDefaultCfm) {
        TiXmlElement Record("record");
        SetXmlAttrW(&Record, "user", StrUser);
        SetXmlAttrW(&Record, "cfm", StrCfm);
        pRoot->InsertEndChild(Record);
    }
    return SaveTiXmlDoc(doc, (LPCWSTR)GetUserDefaultsPath());
}

// Finds the default page of StrUser, or of the current user when StrUser is empty. Info is written
// only when a page is found, so a caller's record survives a false result.
bool CCfmManager::GetUserDefaultCfm(T_CfmFileInfo& Info, const CString& StrUser) const
{
    const CString StrName = StrUser.IsEmpty() ? m_StrUserName : StrUser;
    // The choice counts only when that page exists: the current user's pages are listed;
    // another user's are read from his folder (the lists kept here stay as they are).
    CfmMap mapSystem, mapUser;
    const bool bOther = StrName != m_StrUserName;
    if (bOther)
        ScanCfmFiles(StrName, mapSystem, mapUser);
    // Two rounds: the user's own choice, then the global default under the empty key. A choice
    // whose page is not found falls through to the second round instead of ending the search.
    for (const CString& StrKey : {StrName, CString()}) {
        auto it = m_mapUserDefaultCfm.find(StrKey);
        if (it == m_mapUserDefaultCfm.end() || it->second.IsEmpty())
            continue;
        // In both branches the user's pages are asked before the system pages, so another user's
        // own copy of a page is found in the same way as the current user's.
        if (!bOther ? QueryCfm(it->second, &Info) != FALSE
                    : FindCfmInMap(mapUser, it->second, &Info) || FindCfmInMap(mapSystem, it->second, &Info))
            return true;
    }
    return false;
}

void CCfmManager::SetUserDefaultCfm(const CString& StrCfmName, const CString& StrUser)
{
    // The empty name is the key of the global default, which must not be changed as if it were a
    // user's choice.
    if (StrUser.IsEmpty())
        return;
    m_mapUserDefaultCfm[StrUser] = StrCfmName;
    // For the current user the cached default follows at once. QueryCfm fills it when the page is
    // listed; otherwise a record holding just the name takes its place, so no path of the former
    // default stays behind.
    if (StrUser == m_StrUserName && !QueryCfm(StrCfmName, &m_DefaultCfm)) {
        m_DefaultCfm = T_CfmFileInfo();
        m_DefaultCfm.m_StrName = StrCfmName;
    }
    SaveUserDefaults();
}

bool CCfmManager::SetCurrentUserDefaultCfm(const CString& StrCfmName)
{
    if (m_StrUserName.IsEmpty())
        return false;
    SetUserDefaultCfm(StrCfmName, m_StrUserName);
    return true;
}

// ---- fonts and colours of the user's pages ----------------------------------------------------------

namespace {
// Walks the whole element tree but removes the named attributes only from the starting element, if
// bSelf is set, and from IoView elements. Other elements keep attributes of the same name, though
// their children are still visited.
void CfmDropAttributes(TiXmlElement* pElement, const std::vector<std::string>& aNames, bool bSelf)
{
    if (bSelf)
        for (const std::string& StrName : aNames)
            pElement->RemoveAttribute(StrName.c_str());
    for (TiXmlElement* p = pElement->FirstChildElement(); p; p = p->NextSiblingElement())
        CfmDropAttributes(p, aNames, std::strcmp(p->Value(), "IoView") == 0);
}
} // namespace

// Removes the given attributes from the frame and views of each listed user page and returns the
// number of files written. A file that does not load, is of another kind or has no frame element
// is passed over and not counted. System pages are not touched, as only the user's map is walked.
int CCfmManager::RewriteUserCfms(const std::vector<std::string>& aAttributes)
{
    int iWritten = 0;
    for (const auto& [StrName, Info] : m_mapUserCfm) {
        (void)StrName;
        TiXmlDocument doc;
        if (!LoadTiXmlDoc(doc, (LPCWSTR)Info.m_StrPath) || !doc.RootElement())
            continue;
        const char* pszKind = doc.RootElement()->Attribute(GetXmlRootElementAttrData());
        TiXmlElement* pFrame = doc.RootElement()->FirstChildElement();
        if (!pszKind || CString(pszKind).CompareNoCase(CString(kCfmManagerDocKind)) != 0 || !pFrame)
            continue;
        CfmDropAttributes(pFrame, aAttributes, true);
        if (SaveTiXmlDoc(doc, (LPCWSTR)Info.m_StrPath))
            ++iWritten;
    }
    return iWritten;
}

int CCfmManager::ApplyFontsToUserCfms()
{
    std::vector<std::string> aNames;
    const CFaceScheme* pFace = CFaceScheme::Instance();
    for (int iFont = 0; iFont < 4; ++iFont) {
        CString a[5];
        // Each of the four fonts yields up to five attribute names. Empty ones are left out, and
        // the rest are turned into UTF-8 because the XML elements are searched by byte strings.
        pFace->SetKeyNames(iFont, a[0], a[1], a[2], a[3], a[4]);
        for (const CString& Str : a)
            if (!Str.IsEmpty())
                aNames.emplace_back(CW2A(Str, CP_UTF8));
    }
    return RewriteUserCfms(aNames);
}

// Works like ApplyFontsToUserCfms, with the key names of the scheme's colour objects. The
// attributes are removed from the page files, not overwritten with new colours.
int CCfmManager::ApplyFaceToUserCfms()
{
    std::vector<std::string> aNames;
    const CFaceScheme* pFace = CFaceScheme::Instance();
    for (int i = 0; i < pFace->GetSysColorObjectCount(); ++i)
        if (const T_SysColorObject* pObject = pFace->GetSysColorObject(i); pObject && !pObject->m_StrKeyName.IsEmpty())
            aNames.emplace_back(CW2A(pObject->m_StrKeyName, CP_UTF8));
    return RewriteUserCfms(aNames);
}

// Rebuilds both maps from the disk and reloads the keyed names. Whatever exists only in memory is
// lost, such as a page CreateUserCfm registered that has not been saved yet.
void CCfmManager::RescanCfmFiles()
{
    ScanCfmFiles(m_StrUserName, m_mapSystemCfm, m_mapUserCfm);
    LoadData();
}

// Fills the two maps passed in instead of the members, so GetUserDefaultCfm can look at another
// user's pages without disturbing the current lists. The system folder has to be read first,
// because the later steps compare the user's files with it.
void CCfmManager::ScanCfmFiles(const CString& StrUser, CfmMap& mapSystem, CfmMap& mapUser) const
{
    mapSystem.clear();
    mapUser.clear();
    ScanCfmFolder(GetSystemCfmFolder(), GetCfmFileExtension(false), true, mapSystem, nullptr);
    if (!StrUser.IsEmpty()) {
        // The user's copies of system pages, then his own pages, which make way for any
        // page listed before them.
        const CString StrFolder = CPathFactory::GetPrivateWorkspacePath(StrUser);
        // No second map is passed here: a copy is meant to carry the name of its system page, and
        // checking against mapSystem would rename it.
        ScanCfmFolder(StrFolder, GetCfmFileExtension(false), false, mapUser, nullptr);
        // File names that differ only in case are one file here: a copy whose file name is a
        // public page's in another case is listed under that page's name, so it replaces the
        // page and the page's next save (into that same file) is the one shown.
        for (auto it = mapUser.begin(); it != mapUser.end();) {
            const T_CfmFileInfo* pSystem = nullptr;
            if (mapSystem.count(it->first) == 0)
                for (const auto& [StrKey, System] : mapSystem)
                    if (System.m_StrFileName.CompareNoCase(it->second.m_StrFileName) == 0 && !mapUser.count(StrKey))
                        pSystem = &System;
            if (!pSystem) {
                ++it;
                continue;
            }
            T_CfmFileInfo Info = it->second;
            Info.m_StrName = pSystem->m_StrName;
            // The record was copied above because erase destroys it; the iterator erase returns
            // carries the loop on.
            it = mapUser.erase(it);
            mapUser[Info.m_StrName] = Info;
        }
        for (auto& [StrName, Info] : mapUser)
            if (mapSystem.count(StrName) != 0)
                Info.m_bHasSystemPage = 1;
        // The user's own pages come last and are checked against both maps, so one named like a
        // system page or a copy gets another name instead of hiding it.
        ScanCfmFolder(StrFolder, GetCfmFileExtension(true), false, mapUser, &mapSystem);
    }
}

// ---- the manager's data: page names recorded under keys ------------------------------------------

namespace {
const char* const kCfmDataKind = "CfmManagerData";
const char* const kCfmDataEntry = "KeyedCfm";
} // namespace

CString CCfmManager::GetDataFilePath() const
{
    const CString StrFolder = GetUserCfmFolder();
    return StrFolder.IsEmpty() ? CString() : StrFolder + L"CfmManager.xml";
}

// The map is cleared before any return, so logging out or having no data file leaves no keys of
// the former user. Entries without a key are ignored, and of two entries with one key the later
// wins.
void CCfmManager::LoadData()
{
    m_mapKeyedCfms.clear();
    const CString StrPath = GetDataFilePath();
    if (StrPath.IsEmpty() || ::GetFileAttributesW(StrPath) == INVALID_FILE_ATTRIBUTES)
        return;
    TiXmlDocument doc;
    // A damaged file is kept aside; the entries read before the damage stay.
    if (LoadUserXmlDoc(doc, (LPCWSTR)StrPath) == EUserXml::Missing || !doc.RootElement())
        return;
    for (TiXmlElement* p = doc.RootElement()->FirstChildElement(kCfmDataEntry); p;
         p = p->NextSiblingElement(kCfmDataEntry)) {
        const CString StrKey = GetXmlAttrW(p, "key").c_str();
        if (!StrKey.IsEmpty())
            m_mapKeyedCfms[StrKey] = GetXmlAttrW(p, "cfm").c_str();
    }
}

// Takes the map as a parameter so that a changed copy can be written before the member is
// replaced.
bool CCfmManager::SaveData(const std::map<CString, CString>& mapKeyed) const
{
    const CString StrPath = GetDataFilePath();
    if (StrPath.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, kCfmDataKind, kCfmManagerVersion);
    for (const auto& [StrKey, StrCfm] : mapKeyed) {
        TiXmlElement Entry(kCfmDataEntry);
        SetXmlAttrW(&Entry, "key", StrKey);
        SetXmlAttrW(&Entry, "cfm", StrCfm);
        pRoot->InsertEndChild(Entry);
    }
    ::CreateDirectoryW(GetUserCfmFolder(), nullptr);
    return SaveTiXmlDoc(doc, (LPCWSTR)StrPath);
}

bool CCfmManager::RecordActiveCfmUnderCurrentKey()
{
    if (m_StrCurrentKey.IsEmpty() || m_StrUserName.IsEmpty())
        return false;
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    // An active window of another class gives null here, the same as no active window at all.
    auto* pActive = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    if (!pActive || pActive->GetCfmName().IsEmpty())
        return false;
    // The data in memory changes only once the file holds it.
    std::map<CString, CString> mapKeyed = m_mapKeyedCfms;
    mapKeyed[m_StrCurrentKey] = pActive->GetCfmName();
    if (!SaveData(mapKeyed))
        return false;
    m_mapKeyedCfms.swap(mapKeyed);
    return true;
}

// An unknown key gives an empty string, which looks the same as a key recorded with an empty page
// name.
CString CCfmManager::GetKeyedCfm(const CString& StrKey) const
{
    auto it = m_mapKeyedCfms.find(StrKey);
    return it == m_mapKeyedCfms.end() ? CString() : it->second;
}

// Lists the files of one folder that have the given extension into map. pOther, when given, holds
// further names a page must not take. An empty folder path lists nothing.
void CCfmManager::ScanCfmFolder(const CString& StrFolder, const wchar_t* pszExtension, bool bSystem, CfmMap& map,
                             const CfmMap* pOther) const
{
    if (StrFolder.IsEmpty())
        return;
    CString StrPattern = StrFolder;
    if (StrPattern.Right(1) != L"/" && StrPattern.Right(1) != L"\\")
        StrPattern += L"/";
    StrPattern += L"*.*";
    CFileFind find;
    BOOL bMore = find.FindFile(StrPattern);
    while (bMore) {
        // FindNextFile has to run before the file's data can be read, and its result tells whether
        // another file follows. The current file is therefore still handled when bMore has become
        // false.
        bMore = find.FindNextFile();
        if (find.IsDots() || !CfmHasExtension(find.GetFileName(), pszExtension))
            continue;
        if (find.IsDirectory()) {
            // A folder under a page's name: the user's is kept aside (so the page can be
            // saved there again), a system one told about.
            if (bSystem)
                platform::sys::TellShippedFileDamaged((LPCWSTR)find.GetFilePath());
            else
                platform::sys::SetAsideDamagedFile((LPCWSTR)find.GetFilePath());
            continue;
        }
        T_CfmFileInfo Info;
        if (!ReadCfmFile(find.GetFilePath(), CfmTitleOf(find.GetFileName()), bSystem, Info))
            continue;
        // ReadCfmFile fills in the title with ".cfm"; the real name replaces it here, which keeps
        // the case on disk and the ".cfu" of a user's own page.
        Info.m_StrFileName = find.GetFileName();
        if (!bSystem) {
            // A user's file named like a public page file is his copy of that page.
            const CString StrPublic = GetSystemCfmFolder() + Info.m_StrFileName;
            if (::GetFileAttributesW(StrPublic) != INVALID_FILE_ATTRIBUTES) {
                Info.m_bHasSystemPage = 1;
                Info.m_bFromSystem = 1;
                // When both paths are the same file, the user's folder is the public one, and the
                // page is not counted as a user file.
                Info.m_bUserFile = StrPublic.CompareNoCase(Info.m_StrPath) == 0 ? 0 : 1;
            }
        }
        // The file keeps its name; a clashing page is listed under a name of its own.
        if (MakeUniqueCfmName(Info, map, pOther, true) < 0)
            continue;
        // The key is taken after MakeUniqueCfmName, which may have changed the name, so key and
        // m_StrName agree.
        map[Info.m_StrName] = Info;
    }
}

// Returns 0 when the name is free, 1 when the page was given another name, and -1 when the name is
// taken and bAllowed forbids a change. Only Info.m_StrName changes; the file name stays.
int CCfmManager::MakeUniqueCfmName(T_CfmFileInfo& Info, const CfmMap& map, const CfmMap* pOther, bool bAllowed)
{
    auto Taken = [&](const CString& StrName) { return map.count(StrName) != 0 || (pOther && pOther->count(StrName) != 0); };
    if (!Taken(Info.m_StrName))
        return 0;
    if (!bAllowed)
        return -1;
    // A page marked as coming from the system gets its file title added: "A" from "B.cfm" becomes
    // "A_B". Any other page "A" becomes "A[用户]".
    const CString StrFirst =
        Info.m_bFromSystem ? Info.m_StrName + L"_" + CfmTitleOf(Info.m_StrFileName) : Info.m_StrName + L"[用户]";
    CString StrCandidate = StrFirst;
    // Numbers are added to the first candidate each time, not to the last one tried: "A[用户]",
    // "A[用户]1", "A[用户]2", until a name is free in both maps.
    for (int i = 1; Taken(StrCandidate); ++i)
        StrCandidate.Format(L"%s%d", StrFirst.GetString(), i);
    Info.m_StrName = StrCandidate;
    return 1;
}

bool CCfmManager::IsPageDocument(const TiXmlDocument& doc)
{
    // A page: a ChildFrame document with its version, holding a layout.
    const TiXmlElement* pRoot = doc.RootElement();
    if (!IsXmlDataKind(doc, kCfmManagerDocKind) || !pRoot->Attribute(GetXmlRootElementAttrVersion()))
        return false;
    const TiXmlElement* pLayout = pRoot->FirstChildElement(CMPIChildFrame::GetXmlElementValue());
    return pLayout && pLayout->FirstChild();
}

// Loads one page file and tells whether it was read whole, in part or not at all. The two kinds of
// page differ in what happens to a bad file: a system page stays in place, a user's page is moved
// away.
CCfmManager::EPageFile CCfmManager::LoadPageDocument(const CString& StrPath, bool bSystem, TiXmlDocument& doc)
{
    if (bSystem) {
        // The program's own page: one that does not read is told and left where it is, for
        // every user of the installation.
        const EUserFile state = ReadShippedFile(StrPath, [&doc](const std::string& bytes) {
            return bytes.find('\0') == std::string::npos && LoadTiXmlDocFromText(doc, bytes) && IsPageDocument(doc);
        });
        return state == EUserFile::Loaded ? EPageFile::Whole : EPageFile::Unreadable;
    }
    // The user's page: one that does not read whole is moved aside and the user told;
    // what could be read, when it still makes a page, takes the file's place.
    switch (LoadUserXmlDoc(doc, StrPath)) {
    case EUserXml::Missing:
        return EPageFile::Unreadable;
    case EUserXml::Loaded:
        if (IsPageDocument(doc))
            return EPageFile::Whole;
        platform::sys::SetAsideDamagedFile(StrPath);  // another kind of file, or no layout
        return EPageFile::Unreadable;
    case EUserXml::Damaged:
        break;
    }
    // Part is returned only if the remains form a page and were written back under the old path.
    // If either fails, no usable file stands there and the page counts as unreadable.
    return IsPageDocument(doc) && SaveTiXmlDoc(doc, (LPCWSTR)StrPath) ? EPageFile::Part : EPageFile::Unreadable;
}

// Turns a page file's root attributes into a record. Info stays as it was when the file cannot be
// read; a page read in part is accepted like a whole one.
bool CCfmManager::ReadCfmFile(const CString& StrPath, const CString& StrName, bool bSystem, T_CfmFileInfo& Info)
{
    TiXmlDocument doc;
    if (LoadPageDocument(StrPath, bSystem, doc) == EPageFile::Unreadable)
        return false;
    const TiXmlElement* pRoot = doc.RootElement();
    Info.m_StrPath = StrPath;
    Info.m_StrFileName = StrName + GetCfmFileExtension(false);
    Info.m_StrName = StrName;
    Info.m_StrShowName = GetXmlAttrW(pRoot, "showname").c_str();
    Info.m_StrShowName.Trim();
    // A missing or blank show name falls back to the page name, so a listed page has a title to
    // display.
    if (Info.m_StrShowName.IsEmpty())
        Info.m_StrShowName = StrName;
    Info.m_StrVersion = GetXmlAttrW(pRoot, GetXmlRootElementAttrVersion()).c_str();
    Info.m_bSecret = GetXmlAttrInt(pRoot, "secret", 0) != 0 ? 1 : 0;
    Info.m_bSystem = bSystem ? 1 : 0;
    Info.m_bFromSystem = !bSystem && GetXmlAttrInt(pRoot, "fromSystem", 0) != 0 ? 1 : 0;
    // Only a positive value makes a page read-only, while the flags tested against 0 also take a
    // negative value as set.
    Info.m_bReadOnly = GetXmlAttrInt(pRoot, GetXmlRootElementAttrReadOnly(), 0) > 0 ? 1 : 0;
    Info.m_iUpdateMode = GetXmlAttrInt(pRoot, "updateMode", 0);
    Info.m_bLockSplit = GetXmlAttrInt(pRoot, "lockSplit", 0) != 0 ? 1 : 0;
    Info.m_lSystem = GetXmlAttrInt(pRoot, "system", 0);
    Info.m_bNeedReload = GetXmlAttrInt(pRoot, "needReload", 0) != 0 ? 1 : 0;
    Info.m_bUserFile = bSystem ? 0 : 1;
    Info.m_bHasSystemPage = bSystem ? 1 : 0;
    // Overrules the attribute read above, which counts for user files alone.
    if (bSystem)
        Info.m_bFromSystem = 1;
    return true;
}

// Tries the name as given, then its form converted by ConvertTS with FALSE. Map keys are compared
// with case. pInfo may be null when only the existence matters, and it is not written when nothing
// is found.
BOOL CCfmManager::FindCfmInMap(const CfmMap& map, const CString& StrName, T_CfmFileInfo* pInfo)
{
    auto it = map.find(StrName);
    if (it == map.end())
        it = map.find(CLanguage::ConvertTS(StrName, FALSE));
    if (it == map.end())
        return FALSE;
    if (pInfo)
        *pInfo = it->second;
    return TRUE;
}

// The order of the two maps is what makes a user's copy stand in front of the system page of its
// name.
BOOL CCfmManager::QueryCfm(const CString& StrName, T_CfmFileInfo* pInfo) const
{
    return FindCfmInMap(m_mapUserCfm, StrName, pInfo) || FindCfmInMap(m_mapSystemCfm, StrName, pInfo);
}

bool CCfmManager::IsUserCfmFileNameUsed(const CString& StrFileName) const
{
    // Compares whole file names, so "A.cfu" and "A.cfm" do not count as the same file.
    for (const auto& [StrName, Info] : m_mapUserCfm)
        if (Info.m_StrFileName.CompareNoCase(StrFileName) == 0)
            return true;
    return false;
}

// Registers a page in the user's map without writing a file; the file comes when SaveCfmFrame
// writes the frame. The extension depends on bOwnPage: ".cfu" for an own page, ".cfm" otherwise.
bool CCfmManager::CreateUserCfm(const CString& StrName, bool bOwnPage)
{
    if (m_StrUserName.IsEmpty())  // no folder to put it in
        return false;
    T_CfmFileInfo Info;
    Info.m_StrFileName = StrName + GetCfmFileExtension(bOwnPage);
    Info.m_StrName = Info.m_StrShowName = StrName;
    if (ValidateCfmName(StrName) > 1 || IsUserCfmFileNameUsed(Info.m_StrFileName))
        return false;
    Info.m_StrVersion = L"1.0.0.1";
    // A hit overwrites Info with the record found, possibly a system page's, so the flags and the
    // path are set after this step.
    if (QueryCfm(StrName, &Info))
        DeleteUserCfm(StrName, FALSE);
    Info.m_bSystem = 0;
    Info.m_bUserFile = 1;
    MakeAbsoluteCfmPath(GetUserCfmFolder() + Info.m_StrFileName, Info.m_StrPath);
    RegisterUserCfm(StrName, Info);
    return true;
}

// Puts a record into the user's map. Nothing happens when the new record or the one QueryCfm finds
// under this name is read-only, so a read-only system page cannot be covered by a user's entry.
void CCfmManager::RegisterUserCfm(const CString& StrName, const T_CfmFileInfo& Info)
{
    if (Info.m_bReadOnly)
        return;
    T_CfmFileInfo Known;
    if (QueryCfm(StrName, &Known) && Known.m_bReadOnly)
        return;
    // An entry under the converted form of the name is updated in place. Without this, saving a
    // page by its other script form would list it twice.
    auto it = m_mapUserCfm.find(CLanguage::ConvertTS(StrName, FALSE));
    if (it != m_mapUserCfm.end())
        it->second = Info;
    else
        m_mapUserCfm[StrName] = Info;
}

// Copies five attributes into the listed record in memory; path, names and the file itself are
// left alone. The name has to match the key exactly, as no script conversion is tried.
bool CCfmManager::UpdateUserCfmAttributes(const T_CfmFileInfo& Info)
{
    auto it = m_mapUserCfm.find(Info.m_StrName);
    if (it == m_mapUserCfm.end())
        return false;
    it->second.m_StrVersion = Info.m_StrVersion;
    it->second.m_iUpdateMode = Info.m_iUpdateMode;
    it->second.m_bLockSplit = Info.m_bLockSplit;
    it->second.m_bSecret = Info.m_bSecret;
    it->second.m_bReadOnly = Info.m_bReadOnly;
    return true;
}

// Gives a frame its page name and title, or takes the page away from it. An empty name releases
// the frame even with bBind set. Releasing clears the name and the page state but does not set a
// new title.
void CCfmManager::BindFrameToCfm(const CString& StrName, CMPIChildFrame* pFrame, bool bBind)
{
    if (!pFrame)
        return;
    if (bBind && !StrName.IsEmpty()) {
        pFrame->SetCfmName(StrName);
        pFrame->SetChildFrameTitle(StrName, true);
    } else {
        pFrame->SetCfmName(CString());
        pFrame->SetPageState(0);
    }
}

// The extension tells ScanCfmFiles what a file in the user's folder is: ".cfu" for a page of his
// own, ".cfm" for a copy of a system page.
const wchar_t* GetCfmFileExtension(bool bUserOwn)
{
    return bUserOwn ? L".cfu" : L".cfm";
}

// Makes a path absolute against the current directory, with forward slashes. In "C:\work", both
// "./a.cfm" and "a.cfm" become "C:/work/a.cfm". The work is done on the text alone, so ".." parts
// remain.
void MakeAbsoluteCfmPath(const CString& StrPath, CString& StrOut)
{
    // StrOut is emptied before StrPath is read, so the two must not be the same object.
    StrOut.Empty();
    if (StrPath.IsEmpty())
        return;
    CString StrPart(StrPath);
    StrPart.Replace(L'\\', L'/');
    // A drive path, or a rooted one (absolute here), stays as it is.
    if ((StrPart.GetLength() > 1 && StrPart[1] == L':') || StrPart[0] == L'/') {
        StrOut = StrPart;
        return;
    }
    if (StrPart.Left(2) == L"./")
        StrPart = StrPart.Mid(1);
    else if (StrPart == L".")
        StrPart = L"/";
    else
        StrPart = L"/" + StrPart;
    wchar_t szDir[1024] = {};
    ::GetCurrentDirectoryW(DWORD(sizeof(szDir) / sizeof(szDir[0])), szDir);
    CString StrDir(szDir);
    StrDir.Replace(L'\\', L'/');
    StrDir.TrimRight(L'/');
    StrOut = StrDir + StrPart;
}

void CloseCfmFrameSaving(const CString& StrName)
{
    // Saves the first frame found for the page and closes just that one, as bAll is FALSE.
    CCfmManager::Instance().CloseCfmFrames(StrName, TRUE, FALSE);
}

void ActivateCfmFrameWindow(HWND hWnd)
{
    CMDIFrameWnd* pMain = CCfmManager::GetMainMdiFrame();
    // FromHandlePermanent finds only windows that already have an MFC object, so a handle left
    // from a closed frame gives null and the function returns. The parent test then keeps out
    // frames that are not children of the main window's MDI client.
    auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(hWnd));
    if (!pMain || !pFrame || !::IsWindow(hWnd) || !pFrame->GetParent() ||
        pFrame->GetParent()->GetSafeHwnd() != pMain->m_hWndMDIClient)
        return;
    if (pFrame->IsIconic())  // a minimised page comes back with its tab
        pFrame->ShowWindow(SW_RESTORE);
    pMain->MDIActivate(pFrame);
}

// Works out what may be done with a page. A user's ".cfm" file with a system page behind it gets
// kStateUserCopyOfSystem, a page of his own gets kStateUserOwn. An own page that is the default
// gets neither, which makes DeleteUserCfm leave it alone unless forced.
int CCfmManager::GetCfmStateFlags(const T_CfmFileInfo& Info) const
{
    int iFlags = 0;
    if (!Info.m_StrPath.IsEmpty())
        iFlags |= kStateHasPath;
    if (Info.m_bSecret == 0)
        iFlags |= kStateVisible;
    // Whether a system page of the name stands behind the user's file decides: the file's own
    // fromSystem mark does not make a page of the user's own a copy.
    const bool bUserFile = !Info.m_bSystem && m_mapUserCfm.count(Info.m_StrName) != 0;
    if (bUserFile && !Info.m_bHasSystemPage && !IsDefaultCfmName(Info.m_StrName))
        iFlags |= kStateUserOwn;
    if (bUserFile && Info.m_bHasSystemPage)
        iFlags |= kStateUserCopyOfSystem;
    if (!Info.m_bReadOnly)
        iFlags |= kStateWritable;
    return iFlags;
}

// Decides whether a new page may have this name. Names already taken in either map are refused
// too, so an existing page does not pass this test.
int CCfmManager::ValidateCfmName(const CString& StrName) const
{
    CString StrTrimmed(StrName);
    StrTrimmed.Trim();
    // Blanks at the ends are refused, not cut off: CfmTitleOf trims titles when scanning, so " A"
    // would come back as "A".
    if (StrTrimmed.IsEmpty() || StrTrimmed != StrName)
        return kNameRefused;
    // The name becomes a file name in the user's folder: no separators, no characters
    // a file name cannot hold, no "." or "..".
    if (StrName == L"." || StrName == L".." || StrName.FindOneOf(L"\\/:*?\"<>|") >= 0)
        return kNameRefused;
    for (int i = 0; i < StrName.GetLength(); ++i)
        if (StrName[i] < 0x20)
            return kNameRefused;
    // These words are refused anywhere in the name and in any case, so "My.CFM2" fails as well.
    for (const wchar_t* pszReserved : {L".wsp", L".cfm", L".vmg", L"默认", L"system"})
        if (CfmContainsNoCase(StrName, pszReserved))
            return kNameRefused;
    if (AfxGetAppName() && *AfxGetAppName() && CfmContainsNoCase(StrName, AfxGetAppName()))
        return kNameRefused;

    // Show names are compared in both script forms, so a new name cannot look like a listed title
    // written in the other script. Keys are compared without case because they are tied to file
    // names.
    const CString StrSimplified = CLanguage::ConvertTS(StrName, TRUE);
    const CString StrTraditional = CLanguage::ConvertTS(StrName, FALSE);
    for (const CfmMap* pMap : {&m_mapUserCfm, &m_mapSystemCfm}) {
        for (const auto& [key, Info] : *pMap) {
            if (key.CompareNoCase(StrName) == 0)
                return kNameRefused;
            if (Info.m_StrShowName == StrName || Info.m_StrShowName == StrSimplified ||
                Info.m_StrShowName == StrTraditional)
                return kNameRefused;
        }
    }
    return kNameOk;
}

// Also gives null while the main window has no MDI client, because callers pass m_hWndMDIClient
// straight to GetWindow.
CMDIFrameWnd* CCfmManager::GetMainMdiFrame()
{
    CMDIFrameWnd* pMain = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    return pMain && pMain->m_hWndMDIClient ? pMain : nullptr;
}

// Lists the user's pages that no system page shares a name with. Combined with GetSystemCfmList,
// no page name appears twice.
void CCfmManager::GetUserOnlyCfmList(CfmMap& mapOut) const
{
    mapOut.clear();
    for (const auto& [StrName, Info] : m_mapUserCfm)
        if (m_mapSystemCfm.count(StrName) == 0 && Info.m_bSystem == 0)
            mapOut[StrName] = Info;
}

void CCfmManager::GetSystemCfmList(CfmMap& mapOut) const
{
    mapOut.clear();
    for (const auto& [StrName, Info] : m_mapSystemCfm) {
        auto itUser = m_mapUserCfm.find(StrName);
        // Each system page gives one entry; where the user has a copy, the copy's record is listed
        // in its place.
        mapOut[StrName] = itUser != m_mapUserCfm.end() ? itUser->second : Info;
    }
}

// Finds a page by its displayed title, as given or converted. System pages are searched first, so
// they win when a user's page has the same title. An empty result means no match.
CString CCfmManager::FindCfmNameByShowName(const CString& StrShowName) const
{
    const CString StrConverted = CLanguage::ConvertTS(StrShowName, FALSE);
    CfmMap mapSystem, mapUser;
    GetSystemCfmList(mapSystem);
    GetUserOnlyCfmList(mapUser);
    for (const CfmMap* pMap : {&mapSystem, &mapUser})
        for (const auto& [StrName, Info] : *pMap)
            if (Info.m_StrShowName == StrShowName || Info.m_StrShowName == StrConverted)
                return Info.m_StrName;
    return CString();
}

int CCfmManager::CloseCfmFrames(const CString& StrName, BOOL bSave, BOOL bAll)
{
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    if (!pMain || StrName.IsEmpty())
        return 0;
    std::vector<HWND> aFrames;  // collected first: closing changes the list
    for (HWND h = ::GetWindow(pMain->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
        if (pFrame && pFrame->GetCfmName().CompareNoCase(StrName) == 0)
            aFrames.push_back(h);
    }
    int iClosed = 0;
    for (HWND h : aFrames) {
        // Looked up again for each handle, since closing one frame may have taken another with it.
        auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
        if (!pFrame)
            continue;
        if (bSave && !pFrame->IsLayoutIncomplete())  // a page read in part keeps its file
            SaveCfmFrame(StrName, pFrame);
        // SendMessage returns after the close has been handled, so the next handle is checked
        // against the state that follows it.
        pFrame->SendMessage(WM_CLOSE);
        ++iClosed;
        if (!bAll)
            break;
    }
    return iClosed;
}

// Removes a user's page: its frames are released, its file deleted and its record erased. Names
// found only among the system pages are ignored. Without bForce the record must carry one of the
// two user flags.
void CCfmManager::DeleteUserCfm(const CString& StrName, BOOL bForce)
{
    CfmMap::const_iterator it = m_mapUserCfm.find(StrName);
    if (it == m_mapUserCfm.end())
        return;
    if (!bForce && !(GetCfmStateFlags(it->second) & (kStateUserOwn | kStateUserCopyOfSystem)))
        return;
    const CString StrPath = it->second.m_StrPath;
    // A copy of the key, since the entry holding it is erased at the end and StrName may be
    // written in another way than the key.
    const CString StrKey = it->first;
    // The frames showing the page stay open, as frames of no page; nothing is written first.
    if (CMDIFrameWnd* pMain = GetMainMdiFrame())
        for (HWND h = ::GetWindow(pMain->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
            // Released before the file goes, so no frame is left with the name of a deleted page,
            // under which CloseCfmFrames could save it again.
            if (pFrame && pFrame->GetCfmName().CompareNoCase(StrKey) == 0)
                BindFrameToCfm(StrKey, pFrame, false);
        }
    ::DeleteFileW(StrPath);
    // A user copy gone, the system page of its name answers again.
    m_mapUserCfm.erase(StrKey);
}

CMPIChildFrame* CCfmManager::FindCfmFrame(const CString& StrName) const
{
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    if (!pMain || StrName.IsEmpty())
        return nullptr;
    // The name in either Chinese script.
    const CString aNames[] = {StrName, CLanguage::ConvertTS(StrName, TRUE), CLanguage::ConvertTS(StrName, FALSE)};
    // The child windows are walked from the top of the z-order, so with several frames on one page
    // the uppermost is returned.
    for (HWND h = ::GetWindow(pMain->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
        if (!pFrame)
            continue;
        for (const CString& StrForm : aNames)
            if (pFrame->GetCfmName().CompareNoCase(StrForm) == 0)
                return pFrame;
    }
    return nullptr;
}

// Returns the active frame only when it is bound to a page; a frame released by BindFrameToCfm has
// no name and gives null.
CMPIChildFrame* CCfmManager::IsActiveFrameCfm() const
{
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    auto* pActive = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    return pActive && !pActive->GetCfmName().IsEmpty() ? pActive : nullptr;
}

bool CCfmManager::IsActiveCfm(const CString& StrName) const
{
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    auto* pActive = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    return pActive && pActive->GetCfmName().CompareNoCase(StrName) == 0;
}

bool CCfmManager::SaveActiveCfmFrame()
{
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    auto* pActive = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    // A frame whose page is not listed is refused here, because SaveCfmFrame would register an
    // unknown name as a new page.
    if (!pActive || !QueryCfm(pActive->GetCfmName(), nullptr))
        return false;
    return SaveCfmFrame(pActive->GetCfmName(), pActive);
}

int CCfmManager::GetCfmStateFlagsByName(const CString& StrName) const
{
    T_CfmFileInfo Info;
    // An unknown page gives 0, so a test for any single flag fails for it.
    return QueryCfm(StrName, &Info) ? GetCfmStateFlags(Info) : 0;
}

bool CCfmManager::IsActiveCfmUserOnly() const
{
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    auto* pActive = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    if (!pActive || pActive->GetCfmName().IsEmpty())
        return false;
    // The name in either Chinese script.
    for (BOOL bSimplified : {TRUE, FALSE}) {
        const CString StrName = CLanguage::ConvertTS(pActive->GetCfmName(), bSimplified);
        auto it = m_mapUserCfm.find(StrName);
        // Both maps are asked with the same script form: the page counts as the user's alone only
        // if that form is missing among the system pages.
        if (it != m_mapUserCfm.end() && it->second.m_bSystem == 0 && m_mapSystemCfm.count(StrName) == 0)
            return true;
    }
    return false;
}

CString CCfmManager::CaptionOf(const CString& StrName) const
{
    T_CfmFileInfo Info;
    // Falls back to the name itself for a page that is not listed or has no show name.
    return QueryCfm(StrName, &Info) && !Info.m_StrShowName.IsEmpty() ? Info.m_StrShowName : StrName;
}

// Moves the page to the newest place of the history, adding it if it was not there. Entry must not
// refer to an element of the list, as that element may be erased before Entry is copied.
void CCfmManager::MoveToPageListEnd(const T_CfmInfo& Entry)
{
    for (auto it = m_aPageList.begin(); it != m_aPageList.end(); ++it) {
        if (it->m_StrName == Entry.m_StrName) {
            m_aPageList.erase(it);
            // The loop must end here because erase has made the iterator invalid.
            break;
        }
    }
    m_aPageList.push_back(Entry);
}

void CCfmManager::RemoveFromPageList(const CString& StrName)
{
    // An empty name stands for the newest entry, which is removed if there is one.
    if (StrName.IsEmpty()) {
        if (!m_aPageList.empty())
            m_aPageList.pop_back();
        return;
    }
    for (auto it = m_aPageList.begin(); it != m_aPageList.end(); ++it) {
        if (it->m_StrName == StrName) {
            m_aPageList.erase(it);
            return;
        }
    }
}

// Brings a page to the front, loading it if needed, and returns its frame or null with the reason
// in m_StrLastError. An open frame is reused unless bForceNew is set or the page's record asks for
// a reload.
CMPIChildFrame* CCfmManager::OpenCfm(const CString& StrName, BOOL bForceNew, const CString& StrParam,
                                     const CString& StrTabText, BOOL bNoHistory)
{
    m_StrLastError.Empty();
    // Cleared with the error text, so both describe this call alone. SetAsideUnreadableCfm sets it
    // from the result of its notice during a load.
    m_bLastFailureTold = false;
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    if (!pMain) {
        m_StrLastError = L"没有主窗口";
        return nullptr;
    }
    T_CfmFileInfo Info;
    const bool bKnown = QueryCfm(StrName, &Info) != FALSE;
    CMPIChildFrame* pOpen = FindCfmFrame(StrName);
    // An open frame is enough to go on: a page whose record is gone from the maps can still be
    // brought to the front.
    if (!bKnown && !pOpen) {
        m_StrLastError = L"页面文件缺失";
        return nullptr;
    }
    if (!bNoHistory)
        AppendToPageList({bKnown ? Info.m_StrName : pOpen->GetCfmName(), StrParam});
    if (pOpen && !bForceNew && !(bKnown && Info.m_bNeedReload)) {
        if (pMain->MDIGetActive() != pOpen)
            pMain->MDIActivate(pOpen);
        // The tab text counts only together with a parameter; in the other cases the tab shows the
        // page's show name.
        const CString StrCaption =
            !StrParam.IsEmpty() && !StrTabText.IsEmpty() ? StrTabText : CaptionOf(pOpen->GetCfmName());
        NotifyCfmPageOpened(pOpen->GetSafeHwnd(), StrCaption, pOpen->GetCfmName());
        return pOpen;
    }
    // All frames of the page are closed without saving, so changes made in them since the last
    // save are dropped and the file is loaded afresh.
    if (pOpen)
        CloseCfmFrames(StrName, FALSE, TRUE);
    if (!bKnown) {
        m_StrLastError = L"页面文件缺失";
        return nullptr;
    }
    // The main frame's loader reads the file (the system page's when the user's copy is
    // gone) and keeps each linked group on its merchandise.
    auto* pLoader = dynamic_cast<CMainFrame*>(pMain);
    CMPIChildFrame* pFrame = pLoader ? pLoader->LoadCfmChildFrameKeepMerch(Info.m_StrName) : nullptr;
    if (!pFrame) {
        // A reason already set during the load, such as the one from SetAsideUnreadableCfm, is
        // more exact and is kept.
        if (m_StrLastError.IsEmpty())
            m_StrLastError = L"页面文件缺失";
        return nullptr;
    }
    BindFrameToCfm(Info.m_StrName, pFrame, true);
    pFrame->SetActiveIoView(nullptr);
    if (pMain->MDIGetActive() != pFrame)
        pMain->MDIActivate(pFrame);
    const CString StrCaption = !StrParam.IsEmpty() && !StrTabText.IsEmpty() ? StrTabText : CaptionOf(Info.m_StrName);
    NotifyCfmPageOpened(pFrame->GetSafeHwnd(), StrCaption, Info.m_StrName);
    // A page read only in part keeps its file until the user saves it. A damaged file set
    // aside on the way is told with its copy; otherwise what was left out is told here.
    if (pFrame->IsLayoutIncomplete() && !ShowDamagedFileNotices(pMain->GetSafeHwnd()))
        TipsMessageBox(L"页面文件部分内容无法读取,已打开可读取的部分。", AfxGetAppName(), MB_ICONEXCLAMATION);
    return pFrame;
}

void CCfmManager::SetAsideUnreadableCfm(const T_CfmFileInfo& Info, CWnd* pMain)
{
    // Nothing of the page can be read: it is no longer listed and the user is told. The
    // user's file is kept aside (LoadPageDocument may have done so already); a system page
    // is the program's and stays as it is.
    if (::GetFileAttributesW(Info.m_StrPath) != INVALID_FILE_ATTRIBUTES) {
        if (Info.m_bSystem)
            platform::sys::TellShippedFileDamaged((LPCWSTR)Info.m_StrPath);
        else
            platform::sys::SetAsideDamagedFile((LPCWSTR)Info.m_StrPath);
    }
    (Info.m_bSystem ? m_mapSystemCfm : m_mapUserCfm).erase(Info.m_StrName);
    m_StrLastError = L"页面文件无法读取";
    // Keeps whether the user was shown the notice, so that the failure need not be told a second
    // time.
    m_bLastFailureTold = ShowDamagedFileNotices(pMain ? pMain->GetSafeHwnd() : nullptr);
}

// Writes a frame to the user's folder as the page StrName; a null pFrame means the active frame.
// The show name and the secret mark are used only for a page new to the manager; a known page
// keeps its own. A failure leaves the reason in m_StrLastError.
bool CCfmManager::SaveCfmFrame(const CString& StrName, CMPIChildFrame* pFrame, const CString& StrNewShowName,
                               bool bNewSecret)
{
    m_StrLastError.Empty();
    if (!pFrame) {
        CMDIFrameWnd* pMain = GetMainMdiFrame();
        pFrame = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    }
    if (m_StrUserName.IsEmpty() || !pFrame || !::IsWindow(pFrame->GetSafeHwnd()) || StrName.IsEmpty()) {
        m_StrLastError = L"无法保存页面";
        return false;
    }
    // The page's record: a name new to the manager is registered first as the user's own
    // page, which refuses names that cannot become one.
    T_CfmFileInfo Info;
    if (!QueryCfm(StrName, &Info)) {
        if (IsDefaultCfmName(StrName)) {
            // This record may hold nothing but a name, when no file of the default page was found.
            // The steps below then supply the file name, path and version.
            Info = m_DefaultCfm;
        } else if (!CreateUserCfm(StrName, true) || !QueryCfm(StrName, &Info)) {
            m_StrLastError = L"页面名称不可用";
            return false;
        } else {
            // Changes the local copy; the map receives these values from RegisterUserCfm after the
            // file has been written.
            Info.m_StrShowName = StrNewShowName.IsEmpty() ? StrName : StrNewShowName;
            Info.m_bSecret = bNewSecret ? 1 : 0;
        }
    }
    if (Info.m_bReadOnly) {
        m_StrLastError = L"页面为只读";
        return false;
    }
    if (Info.m_StrFileName.IsEmpty())
        Info.m_StrFileName = Info.m_StrName + GetCfmFileExtension(true);
    if (!Info.m_bUserFile || Info.m_bSystem || Info.m_StrPath.IsEmpty()) {
        // A system page is written as the user's copy under the same file name.
        const bool bSystemPage = Info.m_bSystem || !Info.m_bUserFile;
        MakeAbsoluteCfmPath(GetUserCfmFolder() + Info.m_StrFileName, Info.m_StrPath);
        Info.m_bUserFile = 1;
        if (bSystemPage) {
            Info.m_bSystem = 0;
            Info.m_bHasSystemPage = 1;
            Info.m_bFromSystem = 1;
        }
    }
    if (Info.m_StrVersion.IsEmpty())
        Info.m_StrVersion = kNewUserCfmVersion;
    Info.m_bLockSplit = pFrame->IsLockedSplit() ? 1 : 0;

    CString StrError;
    const CString StrFrameXml = pFrame->ToXml(0, nullptr, &StrError);
    if (StrFrameXml.IsEmpty()) {
        m_StrLastError = StrError;
        return false;
    }
    TiXmlDocument frameDoc;
    // The frame's text is parsed again so that it can be hung under the page's root element. Up to
    // this point the disk is untouched, so a layout that cannot be produced or read leaves the
    // former file as it was.
    if (!LoadTiXmlDocFromText(frameDoc, std::string(CW2A(StrFrameXml, CP_UTF8))) || !frameDoc.RootElement()) {
        m_StrLastError = L"页面布局无效";
        return false;
    }
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, kCfmManagerDocKind,
                                                         std::string(CW2A(Info.m_StrVersion, CP_UTF8)).c_str(),
                                                         nullptr, Info.m_bReadOnly ? "1" : "0");
    pRoot->SetAttribute("updateMode", Info.m_iUpdateMode);
    pRoot->SetAttribute("lockSplit", Info.m_bLockSplit);
    pRoot->SetAttribute("secret", Info.m_bSecret);
    pRoot->SetAttribute("system", int(Info.m_lSystem));
    pRoot->SetAttribute("fromSystem", Info.m_bFromSystem);
    SetXmlAttrW(pRoot, "showname", Info.m_StrShowName);
    // TinyXML inserts a copy of the element, so frameDoc keeps its own tree and may end before
    // doc.
    pRoot->InsertEndChild(*frameDoc.RootElement());
    _tcheck_if_mkdir(GetUserCfmFolder());
    if (!SaveTiXmlDoc(doc, (LPCWSTR)Info.m_StrPath)) {
        m_StrLastError = L"页面文件写入失败";
        return false;
    }
    // Registered only after the write succeeded, so a failed save does not replace the listed
    // record. From here on QueryCfm answers with the user's copy instead of the system page.
    RegisterUserCfm(Info.m_StrName, Info);
    return true;
}

// Saves the active frame as a new page and makes the frame show that page from then on. Because
// ValidateCfmName refuses names in use, this does not write over a listed page.
bool CCfmManager::SaveActiveFrameAsCfm(const CString& StrName, const CString& StrShowName, bool bSecret)
{
    m_StrLastError.Empty();
    CMDIFrameWnd* pMain = GetMainMdiFrame();
    auto* pFrame = pMain ? DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive()) : nullptr;
    if (!pFrame) {
        m_StrLastError = L"当前没有页面";
        return false;
    }
    if (ValidateCfmName(StrName) != kNameOk) {
        m_StrLastError = L"页面名称不可用";
        return false;
    }
    if (!SaveCfmFrame(StrName, pFrame, StrShowName, bSecret))
        return false;
    // Bound after the save, so a frame whose save failed still belongs to its former page and the
    // history is unchanged.
    BindFrameToCfm(StrName, pFrame, true);
    MoveToPageListEnd({StrName, CString()});
    return true;
}
