// The frame's workspace documents (written, read back, renamed by kind, the newest found),
// the session's workspace kept across a restart, the home page, and the user's chart files:
// a K-line view saved under a name, listed, rebuilt in the K-line-file page, deleted.
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/NamedPages.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "app/Workspace.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/FaceScheme.h"
#include "damagedfile.h"
#include "dialog/login/DlgKlineFiles.h"
#include "dialog/news/DlgWait.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewNews.h"
#include "quotemodel/Language.h"
#include "toolbar/CfmPage.h"
#include "toolbar/NewCaptionTBWnd.h"
#include "toolbar/OpenCfmPage.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// The stored name of a page that has none: WriteWorkspaceXml writes it for an empty name,
// ReadWorkspaceXml assumes it when the attribute is absent, and RestoreSessionWorkspace takes a
// page carrying it for a blank one.
const wchar_t* const kWspBlankName = L"null";
const char* const kWspMainFrame = "MainFrame";
const wchar_t* const kChartExtension = L".cht";
const wchar_t* const kChartPage = L"LoadKLine";
// The caption by which ShowHomePage finds a home tab that is already there, so it has to be the
// same text that is passed on to OpenCfm.
const wchar_t* const kHomeTab = L"首页";
const wchar_t* const kHomePage = L"WangYe";

std::string WspUtf8(const CString& Str)
{
    // The string takes its copy before the temporary conversion buffer goes at the end of the
    // statement.
    return std::string(CW2A(Str, CP_UTF8));
}

CString WspTitleOf(const CString& StrPath)
{
    // Either separator may come last, and a missing one gives -1, so a bare file name is taken
    // from position 0 and kept whole.
    const int iSlash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
    CString StrName = StrPath.Mid(iSlash + 1);
    // Just the last extension goes: a/b.c.xml gives b.c. A dot in front is part of the name, so
    // .xml stays .xml instead of becoming empty.
    const int iDot = StrName.ReverseFind(L'.');
    return iDot > 0 ? StrName.Left(iDot) : StrName;
}

// One plain part of a file name: no separators, no "." or "..", nothing a file name cannot hold.
bool WspIsPlainName(const CString& StrName)
{
    // Two dots anywhere refuse the name, so a..b is turned down as well as the parent folder
    // itself.
    if (StrName.IsEmpty() || StrName == L"." || StrName == L".." || StrName.FindOneOf(L"\\/:*?\"<>|") >= 0 ||
        StrName.Find(L"..") >= 0)
        return false;
    for (int i = 0; i < StrName.GetLength(); ++i)
        if (StrName[i] < 0x20)
            return false;
    return true;
}

void WspSetInt(TiXmlElement* pElement, const char* pszName, long lValue)
{
    pElement->SetAttribute(pszName, std::to_string(lValue).c_str());
}

// The attribute read into lValue when present.
void WspReadInt(const TiXmlElement* pElement, const char* pszName, LONG& lValue)
{
    // A missing or non-numeric attribute leaves the caller's value alone, so the caller must fill
    // in a sensible one beforehand.
    int i = 0;
    if (pElement->QueryIntAttribute(pszName, &i) == TIXML_SUCCESS)
        lValue = i;
}
void WspReadUInt(const TiXmlElement* pElement, const char* pszName, UINT& uValue)
{
    int i = 0;
    if (pElement->QueryIntAttribute(pszName, &i) == TIXML_SUCCESS)
        uValue = UINT(i);
}

void WspShowError(LPCWSTR pszText)
{
    TipsMessageBox(pszText, AfxGetAppName(), MB_ICONEXCLAMATION);
}

// A folder path with forward slashes and one at its end.
CString WspFolderPath(CString StrFolder)
{
    // An empty folder comes out as a single slash, so emptiness has to be tested before the call,
    // as WriteDefaultWorkspaceFile does.
    StrFolder.Replace(L'\\', L'/');
    if (StrFolder.Right(1) != L"/")
        StrFolder += L"/";
    return StrFolder;
}
} // namespace

// ---- workspace documents --------------------------------------------------------------------------

bool CMainFrame::WriteWorkspaceXml(const CString& StrPath, const CString& StrShowName, const CString& StrVersion,
                                   CString* pText)
{
    // The catalogue's entry of this file keeps its version, display name and mark.
    CString StrShow = StrShowName.IsEmpty() ? CString(AfxGetAppName()) : StrShowName;
    // The caller's version is a fallback: a version in the catalogue's entry replaces it below.
    // The display name goes the other way, the entry's being used when the caller gave none.
    CString StrVer = StrVersion.IsEmpty() ? CString(L"1.0") : StrVersion;
    bool bReadOnly = false;
    for (const T_WspFileInfo& Info : GetWorkspaceFiles())
        if (Info.m_StrPath.CompareNoCase(StrPath) == 0) {
            if (!Info.m_StrVersion.IsEmpty())
                StrVer = Info.m_StrVersion;
            if (!Info.m_StrShowName.IsEmpty() && StrShowName.IsEmpty())
                StrShow = Info.m_StrShowName;
            bReadOnly = Info.m_bReadOnly != 0;
        }

    TiXmlDocument doc;
    // The kind put into the root here is what OpenWorkspaceFile and ReadWorkspaceXml check before
    // they accept a file.
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, GetWorkspaceDocKind(), WspUtf8(StrVer).c_str());
    SetXmlAttrW(pRoot, "FileShowName", StrShow);
    pRoot->SetAttribute(GetXmlRootElementAttrReadOnly(), bReadOnly ? "1" : "0");

    TiXmlElement MainFrame(kWspMainFrame);
    int iZIndex = 0;
    if (m_hWndMDIClient) {
        // Front to back: the MDI client keeps its children in z-order.
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            // Children without a permanent frame object, or of another class, are passed over and
            // take no index, so the pages written are numbered 0, 1, 2 without gaps, 0 being the
            // front one.
            auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
            if (!pPage)
                continue;
            const CString StrXml = pPage->ToXml(iZIndex);
            TiXmlDocument frameDoc;
            // A page that cannot be written is never left out: nothing is written then.
            if (StrXml.IsEmpty() || !LoadTiXmlDocFromText(frameDoc, WspUtf8(StrXml)) || !frameDoc.RootElement())
                return false;
            TiXmlElement* pFrame = frameDoc.RootElement();
            // A named page comes back as it was left, under its name.
            SetXmlAttrW(pFrame, "cfmname", pPage->GetCfmName().IsEmpty() ? CString(kWspBlankName) : pPage->GetCfmName());
            // The element is copied into the holder, so the page's own document may go at the end
            // of this turn.
            MainFrame.InsertEndChild(*pFrame);
            ++iZIndex;
        }
    }
    WINDOWPLACEMENT wp = {};
    // The structure's length must be set before the call, or Windows may refuse to fill it in.
    wp.length = sizeof(wp);
    GetWindowPlacement(&wp);
    // Written after the loop, when the number of pages is known. ReadWorkspaceXml does not rely on
    // it: it walks the page elements themselves.
    WspSetInt(&MainFrame, "WindowCounts", iZIndex);
    WspSetInt(&MainFrame, "flag", long(wp.flags));
    WspSetInt(&MainFrame, "showCmd", long(wp.showCmd));
    WspSetInt(&MainFrame, "ptMinPosition.x", wp.ptMinPosition.x);
    WspSetInt(&MainFrame, "ptMinPosition.y", wp.ptMinPosition.y);
    WspSetInt(&MainFrame, "ptMaxPosition.x", wp.ptMaxPosition.x);
    WspSetInt(&MainFrame, "ptMaxPosition.y", wp.ptMaxPosition.y);
    WspSetInt(&MainFrame, "NormalPosition.left", wp.rcNormalPosition.left);
    WspSetInt(&MainFrame, "NormalPosition.right", wp.rcNormalPosition.right);
    WspSetInt(&MainFrame, "NormalPosition.top", wp.rcNormalPosition.top);
    WspSetInt(&MainFrame, "NormalPosition.bottom", wp.rcNormalPosition.bottom);
    WspSetInt(&MainFrame, "FaceEffectRange", CFaceScheme::Instance()->GetFaceEffectRange());
    // Attributes first in the file, the pages below them.
    TiXmlElement* pMain = pRoot->InsertEndChild(MainFrame)->ToElement();
    (void)pMain;
    // The caller gets the text before the file is saved, so it can be filled in although the
    // method then returns false.
    if (pText)
        *pText = CString(CA2W(TiXmlDocToString(doc).c_str(), CP_UTF8));
    // The file read only in part keeps what could not be read: it goes aside first.
    if (!m_StrWorkspaceReadInPart.IsEmpty() && m_StrWorkspaceReadInPart.CompareNoCase(StrPath) == 0) {
        // This comes after every page has been turned into XML, so an early return above leaves
        // the old file in its place, and before the save, which would otherwise write over the
        // unread pages.
        platform::sys::SetAsideDamagedFile((LPCWSTR)StrPath);
        m_StrWorkspaceReadInPart.Empty();
    }
    return SaveTiXmlDoc(doc, (LPCWSTR)StrPath);
}

CString CMainFrame::MakeDefaultWorkspaceXml() const
{
    // Builds the same structure as WriteWorkspaceXml, with one default page and no look at the
    // open windows. The normal rectangle is 950 - 150 = 800 wide and 650 - 50 = 600 high.
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, GetWorkspaceDocKind(), "1.0");
    TiXmlElement MainFrame(kWspMainFrame);
    static const std::pair<const char*, int> kAttributes[] = {
        {"WindowCounts", 1},         {"flag", 1},                 {"showCmd", 1},
        {"ptMinPosition.x", -1},     {"ptMinPosition.y", -1},     {"ptMaxPosition.x", -1},
        {"ptMaxPosition.y", -1},     {"NormalPosition.left", 150}, {"NormalPosition.right", 950},
        {"NormalPosition.top", 50},  {"NormalPosition.bottom", 650},
    };
    for (const auto& [pszName, iValue] : kAttributes)
        WspSetInt(&MainFrame, pszName, iValue);
    CString StrFrame;
    CMPIChildFrame::MakeDefaultXml(StrFrame, 0, CRect(0, 0, 0, 0));
    TiXmlDocument frameDoc;
    if (LoadTiXmlDocFromText(frameDoc, WspUtf8(StrFrame)) && frameDoc.RootElement())
        MainFrame.InsertEndChild(*frameDoc.RootElement());
    pRoot->InsertEndChild(MainFrame);
    return CString(CA2W(TiXmlDocToString(doc).c_str(), CP_UTF8));
}

CString CMainFrame::WriteDefaultWorkspaceFile() const
{
    // An empty result tells the caller that there is no workspace folder or that the file could
    // not be made; otherwise the result is the path just written.
    const CString StrFolder = GetUserWorkspacePath();
    if (StrFolder.IsEmpty())
        return CString();
    const CString StrPath = WspFolderPath(StrFolder) + AfxGetAppName() + L".xml";
    TiXmlDocument doc;
    // The default text is parsed back into a document so that it can go through SaveTiXmlDoc, as
    // the frame's own workspace does.
    if (!LoadTiXmlDocFromText(doc, WspUtf8(MakeDefaultWorkspaceXml())) || !SaveTiXmlDoc(doc, (LPCWSTR)StrPath))
        return CString();
    return StrPath;
}

int CMainFrame::ReadWorkspaceXml(const CString& StrPath)
{
    // Whatever way the reading ends, the frame is no longer restoring and the wait marker goes.
    if (!m_pDlgWait) {
        // A marker that is already up is used again. One that cannot be created is deleted here,
        // and the reading goes on without it.
        auto* pWait = new CDlgWait(this);
        if (pWait->CreateOver(this, &m_pDlgWait))
            m_pDlgWait = pWait;
        else
            delete pWait;
    }
    // It holds references to the frame's members, so its destructor sees their values at the
    // moment of leaving, and it runs on the early returns below too.
    struct RestoringScope {
        int& iFlag;
        CDlgWait*& pWait;
        RestoringScope(int& i, CDlgWait*& p) : iFlag(i), pWait(p) { iFlag = 1; }
        ~RestoringScope()
        {
            if (pWait && ::IsWindow(pWait->GetSafeHwnd())) {
                // The posted close is handled when messages are next processed; shrinking the
                // marker to nothing takes it out of sight until then.
                pWait->MoveWindow(0, 0, 0, 0);
                pWait->PostMessage(WM_CLOSE);
            }
            pWait = nullptr;
            iFlag = 0;
        }
    } Scope(m_iRestoringLayout, m_pDlgWait);

    CXmlDocument doc;
    // A failed load does not end the reading: if a root element was still parsed, the pages found
    // in it are opened and the file counts as incomplete.
    const bool bDamaged = !doc.LoadFile((LPCWSTR)StrPath);
    TiXmlElement* pRoot = doc.RootElement();
    const char* pszKind = pRoot ? pRoot->Attribute(GetXmlRootElementAttrData()) : nullptr;
    CPlexarApp* pApp = GetPlexarApp();
    // The root is tested before its name and kind are compared. A refusal here comes before the
    // placement or any page has been touched.
    if (!pRoot || std::strcmp(pRoot->Value(), GetXmlRootElement()) != 0 || !pszKind ||
        std::strcmp(pszKind, GetWorkspaceDocKind()) != 0 || !pApp || !pApp->m_pDocTemplate)
        return 0;
    // Files of the earlier kind hold their pages right below the root.
    TiXmlElement* pMain = pRoot->FirstChildElement();
    // Without a main-frame element the root itself holds the pages, and neither the window
    // placement nor the face range is changed.
    TiXmlElement* pHolder = pRoot;
    if (pMain && std::strcmp(pMain->Value(), kWspMainFrame) == 0) {
        pHolder = pMain;
        // The present placement is the starting point, so an attribute missing from the file keeps
        // the window's own value.
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof(wp);
        GetWindowPlacement(&wp);
        WspReadUInt(pMain, "flag", wp.flags);
        WspReadInt(pMain, "ptMinPosition.x", wp.ptMinPosition.x);
        WspReadInt(pMain, "ptMinPosition.y", wp.ptMinPosition.y);
        WspReadInt(pMain, "ptMaxPosition.x", wp.ptMaxPosition.x);
        WspReadInt(pMain, "ptMaxPosition.y", wp.ptMaxPosition.y);
        WspReadInt(pMain, "NormalPosition.left", wp.rcNormalPosition.left);
        WspReadInt(pMain, "NormalPosition.right", wp.rcNormalPosition.right);
        WspReadInt(pMain, "NormalPosition.top", wp.rcNormalPosition.top);
        WspReadInt(pMain, "NormalPosition.bottom", wp.rcNormalPosition.bottom);
        // The program always comes back maximised; the stored rectangle is the normal one.
        wp.showCmd = SW_SHOWMAXIMIZED;
        int iRange = 0;
        // A range outside 0 to 5, or one that is not a number, leaves the present setting in
        // force.
        if (pMain->QueryIntAttribute("FaceEffectRange", &iRange) == TIXML_SUCCESS && iRange >= 0 && iRange <= 5)
            CFaceScheme::Instance()->SetFaceEffectRange(iRange);
        if (m_iApplyPlacement) {
            // The flag is used up by the first main-frame element read, even if its rectangle is
            // empty or inverted and is therefore not applied. Workspaces opened afterwards leave
            // the window where it is unless the flag is set again.
            m_iApplyPlacement = 0;
            if (wp.rcNormalPosition.right > wp.rcNormalPosition.left && wp.rcNormalPosition.bottom > wp.rcNormalPosition.top)
                SetWindowPlacement(&wp);
        }
    }

    // Back to front, so that the front page is made last and stays active.
    std::vector<TiXmlElement*> aFrames;
    for (TiXmlElement* p = pHolder->FirstChildElement(CMPIChildFrame::GetXmlElementValue()); p;
         p = p->NextSiblingElement(CMPIChildFrame::GetXmlElementValue()))
        aFrames.push_back(p);
    // Descending order: pages stored as 0, 2, 1 are made as 2, 1, 0, and page 0 is activated last.
    // Pages with equal or missing indexes keep their order in the file.
    std::stable_sort(aFrames.begin(), aFrames.end(), [](const TiXmlElement* a, const TiXmlElement* b) {
        return GetXmlAttrInt(a, "zindex", 0) > GetXmlAttrInt(b, "zindex", 0);
    });

    // A page that cannot be made is not skipped silently: the rest opens, the user is told,
    // and the file keeps the page until it is written again (and is set aside then).
    int iOpened = 0;
    bool bIncomplete = bDamaged;
    for (TiXmlElement* pElement : aFrames) {
        CMPIChildFrame* pFrame = CMPIDocTemplate::CreateMPIChildFrame(pApp->m_pDocTemplate, kFrameResource);
        if (!pFrame) {
            bIncomplete = true;
            continue;
        }
        const CString StrName = GetXmlAttrW(pElement, "cfmname", kWspBlankName).c_str();
        // An empty name is turned into the blank marker, so a page restored without a name looks
        // the same to RestoreSessionWorkspace as one saved without a name.
        pFrame->SetCfmName(StrName.IsEmpty() ? CString(kWspBlankName) : StrName);
        const int iResult = pFrame->FromXml(pElement);
        bIncomplete = bIncomplete || pFrame->IsLayoutIncomplete();
        // A failed reading alone does not cost the page: if it has at least one child window it
        // stays open. A frame with nothing inside is destroyed and not counted as opened.
        if (!iResult && !pFrame->GetWindow(GW_CHILD)) {
            pFrame->DestroyWindow();
            bIncomplete = true;
            continue;
        }
        pFrame->SetActiveIoView(nullptr);
        // Activating each page as it is made is what turns the back-to-front order into the final
        // one, the last page ending up in front.
        MDIActivate(pFrame);
        // A named page gets its tab on the caption bar back, as opening it gives one.
        if (StrName.CompareNoCase(kWspBlankName) != 0 && !StrName.IsEmpty())
        {
            NotifyCfmPageOpened(pFrame->GetSafeHwnd(), CCfmManager::Instance().CaptionOf(StrName), StrName);
            CCfmManager::Instance().AppendToPageList({StrName, CString()});
        }
        ++iOpened;
    }
    // WriteWorkspaceXml looks at this path to decide whether the old file must be set aside. A
    // complete reading clears the mark for the same file only; a mark for another file stays.
    if (bIncomplete)
        m_StrWorkspaceReadInPart = StrPath;
    else if (m_StrWorkspaceReadInPart.CompareNoCase(StrPath) == 0)
        m_StrWorkspaceReadInPart.Empty();
    // When no page opened at all, nothing is said here; the result 0 leaves that case to the
    // caller.
    if (iOpened > 0 && bIncomplete)
        WspShowError(L"工作区文件部分内容无法读取,已打开可读取的部分。");
    if (iOpened > 0)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    // One opened page is enough for success, even if others failed.
    return iOpened > 0 ? 1 : 0;
}

bool CMainFrame::OpenWorkspaceFile(const CString& StrPath)
{
    // Only a workspace document replaces the open pages.
    {
        // The file is parsed here once for the check and again in ReadWorkspaceXml, because the
        // open pages must be closed in between and a file of the wrong kind must not cost the user
        // those pages.
        CXmlDocument doc;
        doc.LoadFile((LPCWSTR)StrPath);
        const TiXmlElement* pRoot = doc.RootElement();
        const char* pszKind = pRoot ? pRoot->Attribute(GetXmlRootElementAttrData()) : nullptr;
        if (!pRoot || std::strcmp(pRoot->Value(), GetXmlRootElement()) != 0 || !pszKind ||
            std::strcmp(pszKind, GetWorkspaceDocKind()) != 0 || !GetPlexarApp() || !GetPlexarApp()->m_pDocTemplate) {
            WspShowError(L"工作区文件无法读取!");
            return false;
        }
    }
    CloseAllChildFrames();
    // If none of the stored pages could be opened, a blank one is made so that the frame is not
    // left without a page.
    if (!ReadWorkspaceXml(StrPath))
        NewBlankChildFrame();
    // SaveSessionWorkspace writes to this path from now on.
    m_StrCurWorkspacePath = StrPath;
    return true;
}

CString CMainFrame::MakeWorkspaceFileName(const CString& StrPath, int iKind)
{
    static const wchar_t* const kExtensions[] = {L".xml", L".wsp", L".cfm", L".vmg"};
    // Kinds count from 1, in the order of the table. The extension is taken to be a dot and three
    // characters, so a path shorter than four has nothing to cut.
    if (iKind < 1 || iKind > 4 || StrPath.GetLength() < 4)
        return CString();
    // For example, kind 2 turns work/day.xml into work/day.wsp. A file already there under the new
    // name is replaced by the move below.
    const CString StrNew = StrPath.Left(StrPath.GetLength() - 4) + kExtensions[iKind - 1];
    if (StrNew == StrPath)
        return StrPath;
    // The path the file really has afterwards: the old one when it could not be moved.
    if (::GetFileAttributesW(StrPath) != INVALID_FILE_ATTRIBUTES && !::MoveFileExW(StrPath, StrNew, MOVEFILE_REPLACE_EXISTING))
        return StrPath;
    // Also reached when no file exists at the old path: nothing is moved and just the new name is
    // given back.
    return StrNew;
}

CString CMainFrame::FindLatestWorkspaceFile(const CString& StrUser) const
{
    // An empty user stands for the one of the session; with neither, there is no folder to search
    // and the result is empty.
    const CString StrName = StrUser.IsEmpty() ? GetSessionUserName() : StrUser;
    if (StrName.IsEmpty())
        return CString();
    const CString StrFolder = WspFolderPath(CPathFactory::GetPrivateWorkspacePath(StrName));
    CFileFind find;
    BOOL bMore = find.FindFile(StrFolder + L"*" + GetWorkspaceExtension());
    CString StrNewest;
    CTime tNewest;
    bool bAny = false;
    while (bMore) {
        // CFileFind needs this call before the current file can be asked about, and its result
        // tells whether another one follows, so the last file is still handled in this turn.
        bMore = find.FindNextFile();
        if (find.IsDirectory() || find.IsDots())
            continue;
        const CString StrTitle = WspTitleOf(find.GetFileName());
        const std::vector<T_WspFileInfo>& aFiles = GetWorkspaceFiles();
        if (std::any_of(aFiles.begin(), aFiles.end(), [&](const T_WspFileInfo& Info) {
                return Info.IsVersion100() && Info.m_StrTitle == StrTitle;
            }))
            continue;  // a workspace the program ships
        CTime t;
        find.GetLastWriteTime(t);
        // The first candidate is taken without a comparison, since tNewest holds no file's time
        // yet. With equal times the later one found wins: of 10:00, 12:00 and 12:00 the third is
        // returned.
        if (!bAny || t >= tNewest) {
            tNewest = t;
            StrNewest = find.GetFilePath();
            bAny = true;
        }
    }
    return StrNewest;
}

bool CMainFrame::SaveSessionWorkspace()
{
    const CString StrUser = GetSessionUserName();
    if (StrUser.IsEmpty() || !m_hWndMDIClient)
        return false;
    CString StrPath = m_StrCurWorkspacePath;
    // The fallback uses the folder and extension that FindLatestWorkspaceFile searches, so
    // RestoreSessionWorkspace can find the file at the next start.
    if (StrPath.IsEmpty())
        StrPath = CPathFactory::GetPrivateWorkspacePath(StrUser) + AfxGetAppName() + GetWorkspaceExtension();
    if (IsWorkspaceReadOnly(WspUtf8(StrPath).c_str()))
        return false;
    // The name already in the file is handed on so that saving does not change it. If it is empty,
    // WriteWorkspaceXml takes the catalogue's name or the program's.
    CString StrShow = ReadWorkspaceShowName(WspUtf8(StrPath).c_str());
    StrShow.Trim();
    // The session's save has no box of its own: a failure is told with the other files.
    platform::sys::SaveFailureToldByCaller Quiet;
    // False can also mean that a page could not be turned into XML and no save was tried; it is
    // reported in the same way.
    if (!WriteWorkspaceXml(StrPath, StrShow)) {
        platform::sys::TellFileNotSaved((LPCWSTR)StrPath);
        return false;
    }
    // The path becomes the current one after a successful write, so a failed save does not change
    // which workspace is current.
    m_StrCurWorkspacePath = StrPath;
    return true;
}

bool CMainFrame::RestoreSessionWorkspace()
{
    const CString StrPath = FindLatestWorkspaceFile();
    if (StrPath.IsEmpty())
        return false;
    // The blank first page gives way to the restored pages.
    std::vector<HWND> aBlank;
    // The blank pages are gathered before the reading, because restored pages may be unnamed too
    // and could not be told apart from them afterwards.
    if (m_hWndMDIClient)
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
            if (pPage && (pPage->GetCfmName().IsEmpty() || pPage->GetCfmName() == kWspBlankName))
                aBlank.push_back(h);
        }
    if (!ReadWorkspaceXml(StrPath))
        return false;
    // Closing waits until the reading has succeeded, so a failure leaves the blank page standing.
    // It works from the gathered handles, as closing a window while walking its siblings would
    // break the walk.
    for (HWND h : aBlank)
        ::SendMessageW(h, WM_CLOSE, 0, 0);
    m_StrCurWorkspacePath = StrPath;
    return true;
}

// ---- home page ------------------------------------------------------------------------------------

CString CMainFrame::HomePageOverride()
{
    // tools/run --home: the home page at another address (a local page under test).
    const char* pszUrl = std::getenv("VEXA_HOME_PAGE");
    return pszUrl ? CString(CA2W(pszUrl, CP_UTF8)) : CString();
}

void CMainFrame::ShowHomePage()
{
    const CString StrOverride = HomePageOverride();
    const CString StrUrl = StrOverride.IsEmpty() ? UrlParser(L"alias://Home").GetUrl() : StrOverride;
    // An address still equal to the alias counts as no home page, and the user's default page is
    // opened further down instead.
    if (!StrUrl.IsEmpty() && StrUrl != L"alias://Home") {
        CNewCaptionTBWnd* pTabs = m_pCaptionTB;
        // A home tab that exists is selected and not navigated again, so repeated calls do not
        // pile up tabs.
        if (pTabs && pTabs->HasTabCaption(kHomeTab)) {
            pTabs->CheckTabByCaption(kHomeTab);
            return;
        }
        CCfmManager::Instance().OpenCfm(kHomePage, TRUE, StrUrl, kHomeTab);
        // The page's web view shows the home address.
        if (CIoViewNews* pNews = FindNewsView(TRUE))
            pNews->NavigateTo(StrUrl, TRUE);
        return;
    }
    CCfmManager& Manager = CCfmManager::Instance();
    T_CfmFileInfo Info;
    if (Manager.GetUserDefaultCfm(Info))
        Manager.OpenCfm(Info.m_StrName, TRUE);
}

// ---- chart files ----------------------------------------------------------------------------------

CString CMainFrame::GetChartFolder() const
{
    // An empty result means that no user is known. ListChartFiles and SaveChartFile both test for
    // it, since a file name joined to it would lose its folder.
    const CString StrUser = GetSessionUserName();
    if (StrUser.IsEmpty())
        return CString();
    return WspFolderPath(CPathFactory::GetPrivateKLinePath(StrUser));
}

bool CMainFrame::ListChartFiles(std::map<CString, CString>& mapFiles) const
{
    // Cleared before any test, so callers that ignore the result find an empty map on failure and
    // simply miss every name.
    mapFiles.clear();
    const CString StrFolder = GetChartFolder();
    if (!GetAppDocument() || StrFolder.IsEmpty())
        return false;
    CFileFind find;
    BOOL bMore = find.FindFile(StrFolder + L"*" + kChartExtension);
    while (bMore) {
        bMore = find.FindNextFile();
        // The key is the name without its extension, as the user typed it: trend.cht is listed as
        // trend.
        if (!find.IsDirectory() && !find.IsDots())
            mapFiles[WspTitleOf(find.GetFileName())] = find.GetFilePath();
    }
    return true;
}

bool CMainFrame::SaveChartFile()
{
    // The result is null when the active view is not a K-line view or there is no active view, and
    // nothing is asked of the user then.
    auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, GetActiveIoView());
    if (!GetAppDocument() || !pKLine)
        return false;
    const CLanguage& Language = CLanguage::GetInistance();
    CString StrName;
    if (!RunNameDlg(StrName, Language.TranslateText(L"MainFrm_10890_0", L"请输入文件名")))
        return false;
    // The name becomes one file of the user's K-line folder, nothing else.
    if (!WspIsPlainName(StrName) || GetChartFolder().IsEmpty()) {
        TipsMessageBox(L"文件名不可用!", AfxGetAppName(), MB_ICONEXCLAMATION);
        return false;
    }
    std::map<CString, CString> mapFiles;
    // The names are read from the folder at this moment, so the question about overwriting also
    // covers files saved earlier in the session.
    ListChartFiles(mapFiles);
    if (mapFiles.count(StrName) != 0 &&
        TipsMessageBox(Language.TranslateText(L"MainFrm_10890_1", L"文件已存在, 是否覆盖?"), AfxGetAppName(),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The old file is replaced only by a complete new one.
    const CString StrPath = GetChartFolder() + StrName + kChartExtension;
    // The object declared in the condition lives through the save and the message box, so the
    // failure is told here.
    if (platform::sys::SaveFailureToldByCaller Told; !SaveStringToUtf8File(pKLine->ToXml(), StrPath)) {
        TipsMessageBox(L"文件保存失败!", AfxGetAppName(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CMainFrame::LoadChartFile(const CString& StrName)
{
    std::map<CString, CString> mapFiles;
    ListChartFiles(mapFiles);
    // The path comes from the folder's listing and is not put together from the given name, so a
    // name that is not listed opens nothing.
    auto it = mapFiles.find(StrName);
    if (it == mapFiles.end())
        return false;
    // A chart file that does not read (or holds no chart) is kept aside and the user told.
    TiXmlDocument doc;
    const EUserXml eState = LoadUserXmlDoc(doc, it->second);
    if (eState != EUserXml::Loaded)
        return false;
    if (!doc.RootElement() || std::strcmp(doc.RootElement()->Value(), "IoView") != 0) {
        platform::sys::SetAsideDamagedFile(it->second);
        return false;
    }
    if (!::OpenCfmPage(kChartPage))
        return false;
    // OpenCfmPage gives no page back, so the active page is taken and its name checked before its
    // content is replaced.
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
    if (!pPage || pPage->GetCfmName().CompareNoCase(kChartPage) != 0)
        return false;
    CIoViewManager* pManager = nullptr;
    // Walks all windows below the page depth first, without recursion: a child, then the next
    // sibling, then back up. With A holding A1, and B beside A, the order is A, A1, B.
    for (HWND h = ::GetWindow(pPage->GetSafeHwnd(), GW_CHILD); h && !pManager;) {
        pManager = DYNAMIC_DOWNCAST(CIoViewManager, CWnd::FromHandlePermanent(h));
        if (pManager)
            break;
        HWND hChild = ::GetWindow(h, GW_CHILD);
        if (hChild) {
            h = hChild;
            continue;
        }
        // Climbs until an ancestor has a next sibling and stops at the page itself, so the search
        // does not run on into neighbouring pages.
        while (h && !::GetWindow(h, GW_HWNDNEXT) && h != pPage->GetSafeHwnd())
            h = ::GetParent(h);
        h = (h && h != pPage->GetSafeHwnd()) ? ::GetWindow(h, GW_HWNDNEXT) : nullptr;
    }
    if (!pManager)
        return false;
    // The page's pane takes the saved view in place of what it showed.
    TiXmlElement Holder(CIoViewManager::GetXmlElementValue());
    // The saved file holds a single view, while the manager reads its own kind of element, so a
    // holder is built around the view. It selects view 0 and carries the pane's present group id.
    Holder.SetAttribute("ViewTab", "none");
    Holder.SetAttribute("CurView", "0");
    Holder.SetAttribute("GroupId", std::to_string(pManager->GetGroupId()).c_str());
    Holder.InsertEndChild(*doc.RootElement());
    // A reading that reports success but leaves no view is a failure too.
    if (!pManager->FromXml(&Holder) || pManager->GetIoViewCount() == 0)
        return false;
    // The pane holding the chart becomes the page's active one.
    for (CWnd* p = pManager->GetParent(); p && p != pPage; p = p->GetParent())
        if (DYNAMIC_DOWNCAST(CPlexarView, p)) {
            pPage->SetActiveIoView(p);
            break;
        }
    // Data is requested once the view is in place and its pane is active; without this the rebuilt
    // chart would have to wait for some other request.
    if (CIoViewBase* pView = pManager->GetIoView(0))
        RequestIoViewData(pView);
    return true;
}

bool CMainFrame::DeleteChartFile(const CString& StrName)
{
    std::map<CString, CString> mapFiles;
    ListChartFiles(mapFiles);
    auto it = mapFiles.find(StrName);
    // The end test comes first, so the iterator is not read for an unknown name. The result is
    // true when the file was really deleted.
    return it != mapFiles.end() && ::DeleteFileW(it->second);
}

void CMainFrame::ShowKlineFilesDlg()
{
    // The dialog is modeless and kept for reuse, so an open one gets its list filled afresh,
    // picking up charts saved or deleted since.
    if (m_pDlgKlineFiles && ::IsWindow(m_pDlgKlineFiles->GetSafeHwnd())) {
        m_pDlgKlineFiles->FillFileList();
    } else {
        m_pDlgKlineFiles = new CDlgKlineFiles(this);
        if (!m_pDlgKlineFiles->Create(CDlgKlineFiles::IDD, this)) {
            // With no window there is nothing that would report back through OnKlineFilesDlgGone,
            // so the object is deleted here and the pointer cleared for the next attempt.
            delete m_pDlgKlineFiles;
            m_pDlgKlineFiles = nullptr;
            return;
        }
    }
    m_pDlgKlineFiles->ShowWindow(SW_SHOW);
}

void CMainFrame::OnKlineFilesDlgGone(CDlgKlineFiles* pDlg)
{
    // The pointers are compared and not followed, so notice from an earlier dialog cannot clear
    // the pointer to a newer one.
    if (m_pDlgKlineFiles == pDlg)
        m_pDlgKlineFiles = nullptr;
}

// ---- the start-up entry ---------------------------------------------------------------------------
// The desktop starts the program at login through an XDG autostart entry of the user's
// configuration folder, named after the program's file.

namespace {
CString AutostartProgramPath()
{
    // The array starts out zeroed and its last character is not offered to the call, so the text
    // is always terminated; a failed call gives an empty path.
    wchar_t szPath[1024] = {};
    ::GetModuleFileNameW(nullptr, szPath, 1023);
    return szPath;
}

// An argument of a desktop entry's Exec key: quoted, with the characters the quotes keep
// special escaped.
std::string AutostartQuoted(const CString& StrArg)
{
    std::string out = "\"";
    for (char c : WspUtf8(StrArg)) {
        // For example, /opt/a$b becomes "/opt/a\$b". Going byte by byte is fine for UTF-8, because
        // the bytes of a multi-byte character never equal these ASCII ones.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}
} // namespace

CString CMainFrame::GetAutostartEntryPath()
{
    std::string strFolder;
    // A configuration folder that is not absolute is ignored and the home folder's .config is
    // used. With neither variable usable the path is empty, which the callers treat as having no
    // entry.
    if (const char* psz = std::getenv("XDG_CONFIG_HOME"); psz && *psz == '/')
        strFolder = psz;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        strFolder = std::string(pszHome) + "/.config";
    else
        return CString();
    // The entry takes the program's file name without its extension: /opt/app/prog.bin gives
    // autostart/prog.desktop. Renaming the program therefore leads to a different entry.
    const CString StrTitle = WspTitleOf(AutostartProgramPath());
    if (StrTitle.IsEmpty())
        return CString();
    return CString(CA2W((strFolder + "/autostart/").c_str(), CP_UTF8)) + StrTitle + L".desktop";
}

bool CMainFrame::SetRunAtStartup(bool bRun)
{
    // The document may be null or of another class; the entry is still written or deleted then,
    // and just the stored setting is left alone.
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    const CString StrEntry = GetAutostartEntryPath();
    if (!bRun) {
        if (StrEntry.IsEmpty())
            return false;
        // An entry that was not there to begin with counts as gone, so switching the start-up off
        // twice succeeds both times.
        const bool bGone = ::DeleteFileW(StrEntry) || ::GetFileAttributesW(StrEntry) == INVALID_FILE_ATTRIBUTES;
        if (bGone && pDoc)
            pDoc->m_bRunAtStartup = 0;
        return bGone;
    }
    std::string strText = "[Desktop Entry]\nType=Application\nName=" + WspUtf8(AfxGetAppName()) +
                          "\nExec=" + AutostartQuoted(AutostartProgramPath()) +
                          "\nX-GNOME-Autostart-enabled=true\nTerminal=false\n";
    if (StrEntry.IsEmpty() || !SaveStringToUtf8File(CString(CA2W(strText.c_str(), CP_UTF8)), StrEntry)) {
        ShowToastMessage(L"系统参数错误,不能随系统启动", 0, 2000);
        return false;
    }
    // The setting follows the file: it is changed after the entry has been written, so a failed
    // save leaves it as it was.
    if (pDoc)
        pDoc->m_bRunAtStartup = 1;
    return true;
}

bool CMainFrame::ReadRunAtStartup()
{
    const CString StrEntry = GetAutostartEntryPath();
    std::ifstream in(WspUtf8(StrEntry), std::ios::binary);
    if (StrEntry.IsEmpty() || !in)
        return false;
    // Only an entry that starts this program counts.
    const std::string strWanted = "Exec=" + AutostartQuoted(AutostartProgramPath());
    std::string strLine;
    bool bFound = false;
    // The line has to begin with the wanted text, so an entry with further arguments after the
    // program still counts, while one naming a program at another path does not.
    while (std::getline(in, strLine))
        bFound = bFound || strLine.rfind(strWanted, 0) == 0;
    // The document's setting is raised when the entry is found; otherwise it keeps its value, and
    // the result alone tells that there is none.
    if (bFound)
        if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
            pDoc->m_bRunAtStartup = 1;
    return bFound;
}
