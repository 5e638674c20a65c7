/*
 * Reads and marks workspace files, lists them for a user, copies the public ones into the user's
 * folder and writes text files. Each attribute reader loads and parses the file afresh, and
 * loading can move a damaged file aside, so even a read may change the folder. ScanWorkspaceFiles
 * builds its list from those readers and falls back to the public folder, giving paths that exist
 * only after CopyPublicWorkspaceFiles has run.
 */
#include "app/Workspace.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"

#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// The root element of a workspace file, null when the file is none. A damaged file
// is kept aside (and so no longer listed).
const TiXmlElement* WspLoadRoot(TiXmlDocument& doc, const char* pszPath)
{
    // The returned element belongs to doc, so the caller must keep doc alive while using it. Only
    // the root's element name is compared, not the document kind.
    if (!pszPath || !*pszPath || LoadUserXmlDoc(doc, CString(CA2W(pszPath, CP_UTF8))) != EUserXml::Loaded)
        return nullptr;
    const TiXmlElement* pRoot = doc.RootElement();
    return pRoot && std::strcmp(pRoot->Value(), GetXmlRootElement()) == 0 ? pRoot : nullptr;
}

CString WspWithSlash(CString StrFolder)
{
    // An empty folder stays empty; adding a slash would turn it into the root directory.
    if (!StrFolder.IsEmpty() && StrFolder.Right(1) != L"/")
        StrFolder += L"/";
    return StrFolder;
}

std::string WspUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}
} // namespace

bool T_WspFileInfo::IsVersion100() const
{
    // The dot is part of the test: "100.5" matches, "1000.5" does not.
    return m_StrVersion.Left(4) == L"100.";
}

CString T_WspFileInfo::GetDisplayVersion() const
{
    // "100.23" loses its first four characters and becomes "1.23".
    return IsVersion100() ? L"1." + m_StrVersion.Mid(4) : m_StrVersion;
}

const char* GetWorkspaceDocKind()
{
    return "WorkSpace";
}

const wchar_t* GetWorkspaceExtension()
{
    return L".wsp";
}

CString ReadWorkspaceShowName(const char* pszPath)
{
    TiXmlDocument doc;
    const TiXmlElement* pRoot = WspLoadRoot(doc, pszPath);
    return pRoot ? CString(GetXmlAttrW(pRoot, "FileShowName").c_str()) : CString();
}

CString ReadWorkspaceVersion(const char* pszPath)
{
    TiXmlDocument doc;
    const TiXmlElement* pRoot = WspLoadRoot(doc, pszPath);
    return pRoot ? CString(GetXmlAttrW(pRoot, GetXmlRootElementAttrVersion()).c_str()) : CString();
}

bool IsWorkspaceReadOnly(const char* pszPath)
{
    TiXmlDocument doc;
    const TiXmlElement* pRoot = WspLoadRoot(doc, pszPath);
    return pRoot && GetXmlAttrInt(pRoot, GetXmlRootElementAttrReadOnly(), 0) > 0;
}

bool SetWorkspaceReadOnly(const char* pszPath, bool bReadOnly)
{
    TiXmlDocument doc;
    // Repeats the checks of WspLoadRoot because that returns a const element, and this one is to
    // be changed.
    if (!pszPath || !*pszPath || LoadUserXmlDoc(doc, CString(CA2W(pszPath, CP_UTF8))) != EUserXml::Loaded)
        return false;
    TiXmlElement* pRoot = doc.RootElement();
    if (!pRoot || std::strcmp(pRoot->Value(), GetXmlRootElement()) != 0)
        return false;
    pRoot->SetAttribute(GetXmlRootElementAttrReadOnly(), bReadOnly ? "1" : "0");
    return SaveTiXmlDoc(doc, pszPath);
}

CString GetUserWorkspacePath()
{
    CPlexarApp* pApp = GetPlexarApp();
    CAbsCenterManager* pCenter = pApp && pApp->m_pDocument ? pApp->m_pDocument->m_pAbsCenterManager : nullptr;
    const CString StrUser = pCenter ? pCenter->GetUserName() : CString();
    return StrUser.IsEmpty() ? CString() : CPathFactory::GetPrivateWorkspacePath(StrUser);
}

void ScanWorkspaceFiles(const CString& StrUser, std::vector<T_WspFileInfo>& aFiles, int* pFromPublic)
{
    // Reset before the test for an empty user, so the flag is defined even when the list is left
    // alone.
    if (pFromPublic)
        *pFromPublic = 0;
    if (StrUser.IsEmpty())
        return;
    aFiles.clear();

    const CString StrPrivate = WspWithSlash(CPathFactory::GetPrivateWorkspacePath(StrUser));
    auto scan = [&](const CString& StrFolder, bool bPublic) {
        CFileFind find;
        BOOL bMore = find.FindFile(StrFolder + L"*.wsp");
        while (bMore) {
            // FindNextFile must run before the file's properties are read, and it returns false
            // while still delivering the last file. Hence bMore is tested only on the next round.
            bMore = find.FindNextFile();
            if (find.IsDirectory() || find.IsDots())
                continue;
            // The place where the file really is. All reads use it, since m_StrPath of a public
            // file names the future private copy.
            const std::string path = WspUtf8(find.GetFilePath());
            T_WspFileInfo Info;
            Info.m_StrTitle = find.GetFileName();
            Info.m_StrTitle = Info.m_StrTitle.Left(Info.m_StrTitle.GetLength() - 4);  // ".wsp"
            Info.m_StrPath = bPublic ? StrPrivate + Info.m_StrTitle + GetWorkspaceExtension() : find.GetFilePath();
            // This first read must come before the existence test below, because it is what moves
            // a damaged file aside.
            Info.m_StrVersion = ReadWorkspaceVersion(path.c_str());
            if (::GetFileAttributesW(find.GetFilePath()) == INVALID_FILE_ATTRIBUTES)
                continue;  // damaged: moved aside by the read
            Info.m_StrShowName = ReadWorkspaceShowName(path.c_str());
            Info.m_StrShowName.Trim();
            if (Info.m_StrShowName.IsEmpty())
                Info.m_StrShowName = Info.m_StrTitle;
            // For public files the attribute is not even read, so the entry is writable whatever
            // the shipped file says.
            Info.m_bReadOnly = !bPublic && IsWorkspaceReadOnly(path.c_str()) ? 1 : 0;
            aFiles.push_back(Info);
        }
    };
    scan(StrPrivate, false);
    // Also reached when every private file proved damaged. The flag becomes 1 even if the public
    // folder yields nothing.
    if (aFiles.empty()) {
        if (pFromPublic)
            *pFromPublic = 1;
        scan(WspWithSlash(CPathFactory::GetPublicWorkspacePath()), true);
    }
}

void CopyPublicWorkspaceFiles(const CString& StrUserName)
{
    // Without a name: the user logged in now.
    CString StrUser = StrUserName;
    if (StrUser.IsEmpty()) {
        CPlexarApp* pApp = GetPlexarApp();
        CAbsCenterManager* pCenter = pApp && pApp->m_pDocument ? pApp->m_pDocument->m_pAbsCenterManager : nullptr;
        if (pCenter)
            StrUser = pCenter->GetUserName();
    }
    if (StrUser.IsEmpty())
        return;
    const CString StrPublic = WspWithSlash(CPathFactory::GetPublicWorkspacePath());
    const CString StrPrivate = WspWithSlash(CPathFactory::GetPrivateWorkspacePath(StrUser));
    CFileFind find;
    // Takes files of every extension, not just workspaces; page files are filtered out below.
    BOOL bMore = find.FindFile(StrPublic + L"*.*");
    while (bMore) {
        bMore = find.FindNextFile();
        if (find.IsDirectory() || find.IsDots())
            continue;
        const CString StrName = find.GetFileName();
        // The length test requires at least one character before the extension, which is compared
        // without regard to case.
        if (StrName.GetLength() >= 5 && StrName.Right(4).CompareNoCase(L".cfm") == 0)
            continue;  // page files stay public
        const CString StrTarget = StrPrivate + StrName;
        // The folder must exist before the copy. TRUE makes CopyFileW fail on an existing target,
        // and that result is ignored on purpose of keeping the user's own file, so repeated calls
        // do no harm to it.
        tcheck_if_mkdir((LPCWSTR)StrTarget);
        ::CopyFileW(find.GetFilePath(), StrTarget, TRUE);
    }
}

bool SaveStringToUtf8File(const CString& StrText, const CString& StrPath)
{
    // Refusing empty text keeps an existing file from being replaced by an empty one.
    if (StrPath.IsEmpty() || StrText.IsEmpty())
        return false;
    const std::string strBytes(CW2A(StrText, CP_UTF8));
    _tcheck_if_mkdir(StrPath);  // the file's folder
    return platform::sys::AtomicWriteFile(StrPath, strBytes);
}

bool SaveStringToUtf8File(const char* pszPath, const CString& StrText)
{
    // The two overloads take their arguments in opposite order: a narrow path comes first, a
    // CString path second. Two CStrings passed the wrong way round still compile, with the path
    // written as the text.
    return pszPath && *pszPath && SaveStringToUtf8File(StrText, CString(CA2W(pszPath, CP_UTF8)));
}
