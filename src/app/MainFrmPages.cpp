// The frame's page, workspace and title-bar commands: blank and named pages, opening,
// saving, locking and closing page frames, workspaces, the settings dialogs, the
// title-bar buttons and menu tabs, and connecting or disconnecting the quote servers.
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "centerhub/ReportScheme.h"
#include "ctrlpack/FaceScheme.h"
#include "app/FrameState.h"
#include "damagedfile.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "common/DlgCfmName.h"
#include "common/DlgExpandTool.h"
#include "dialog/login/DlgDownLoad.h"
#include "ctrlpack/XTipWnd.h"
#include "toolbar/DlgPullDown.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/base/MPIDocTemplate.h"
#include "ioview/chart/CloudIndexCurves.h"
#include "ioview/chart/IoViewTrendFiArbitrage.h"
#include "ioview/panels/IoViewDynSelectStock.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "toolbar/CfmPage.h"
#include "toolbar/OpenCfmPage.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
const wchar_t* const kPagesBlankName = L"null";

// A page name worth saving: blank pages carry "null".
bool PagesIsNamedPage(const CString& StrName)
{
    return !StrName.IsEmpty() && StrName.CompareNoCase(kPagesBlankName) != 0;
}

// The first window of class T in the window's subtree (depth first), null when none.
template <class T>
T* PagesFindInSubtree(HWND hWnd)
{
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (T* p = dynamic_cast<T*>(CWnd::FromHandlePermanent(h)))
            return p;
        if (T* p = PagesFindInSubtree<T>(h))
            return p;
    }
    return nullptr;
}

// A workspace name typed by the user becomes a file name: one plain part only.
bool PagesIsPlainFileName(const CString& StrName)
{
    if (StrName.IsEmpty() || StrName == L"." || StrName == L".." || StrName.FindOneOf(L"\\/:*?\"<>|") >= 0)
        return false;
    for (int i = 0; i < StrName.GetLength(); ++i)
        if (StrName[i] < 0x20)
            return false;
    return true;
}

bool PagesIsFullPath(const CString& StrPath)
{
    return StrPath.Left(1) == L"/" || StrPath.Left(1) == L"\\" || (StrPath.GetLength() > 2 && StrPath[1] == L':');
}

CString PagesFileTitleOf(const CString& StrPath)
{
    CString StrName = StrPath.Mid(std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\')) + 1);
    const int iDot = StrName.ReverseFind(L'.');
    return iDot > 0 ? StrName.Left(iDot) : StrName;
}

std::string PagesUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

void PagesShowError(LPCWSTR pszText)
{
    TipsMessageBox(pszText, AfxGetAppName(), MB_ICONEXCLAMATION);
}
} // namespace

// ---- blank pages ----------------------------------------------------------------------------------

void CMainFrame::OnWindowNewPage()
{
    NewBlankChildFrame();
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---- the active page ------------------------------------------------------------------------------

CMPIChildFrame* CMainFrame::GetActivePage() const
{
    if (!m_hWndMDIClient)
        return nullptr;
    return DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
}

void CMainFrame::OnUpdateActivePageCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

void CMainFrame::OnUpdateSplitCmd(CCmdUI* pCmdUI)
{
    CMDIChildWnd* pActive = MDIGetActive();
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pActive);
    pCmdUI->Enable(pActive && !(pPage && pPage->IsLockedSplit()));
}

void CMainFrame::OnUpdateCloseActivePage(CCmdUI* pCmdUI)
{
    CMDIChildWnd* pActive = MDIGetActive();
    pCmdUI->Enable(pActive && pActive != CCfmManager::Instance().FindDefaultCfmFrame());
}

// ---- named pages ----------------------------------------------------------------------------------

void CMainFrame::SetCfmUserFolder(const CString& StrUser)
{
    CCfmManager::Instance().SetUserFolder(StrUser);
}

void CMainFrame::ApplyFontsToUserCfms()
{
    CCfmManager::Instance().ApplyFontsToUserCfms();
}

void CMainFrame::ApplyFaceToUserCfms()
{
    CCfmManager::Instance().ApplyFaceToUserCfms();
}

namespace {
bool PagesFileExists(const CString& StrPath)
{
    return !StrPath.IsEmpty() && ::GetFileAttributesW(StrPath) != INVALID_FILE_ATTRIBUTES;
}

bool PagesIsLinkedGroup(int iGroupId)
{
    return (iGroupId >= 1 && iGroupId <= 32) || (iGroupId >= 128 && iGroupId <= 256);
}

// The merchandise each linked group shows now, to hand to a page about to open: a shown
// single-merchandise view's counts first, then the active view's, then the merchandise the user
// viewed last, then any other shown view's (a later view of a group over an earlier one).
std::map<int, CMerch*> PagesGroupMerchsToKeep(const CArray<CIoViewBase*, CIoViewBase*>& aViews, CIoViewBase* pActive)
{
    std::map<int, CMerch*> mapSingle, mapActive, mapViewed, mapOther;
    CMerch* pViewed = CIoViewBase::GetLatestViewedMerch();
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        CIoViewBase* pView = aViews[i];
        // What a group shows is what its views on screen show: a view in a tab behind another
        // (a contracts list behind the A-share list) holds a merchandise no one looked at.
        if (!pView || !::IsWindowVisible(pView->GetSafeHwnd()) || !PagesIsLinkedGroup(pView->GetIoViewGroupId()))
            continue;
        CMerch* pMerch = pView->GetMerchXml();
        if (pMerch && pView->GetIoViewType() == CIoViewBase::EIVTSingleMerch)
            mapSingle[pView->GetIoViewGroupId()] = pMerch;
        else if (pViewed)
            mapViewed[pView->GetIoViewGroupId()] = pViewed;
        else
            mapOther[pView->GetIoViewGroupId()] = pMerch;
    }
    if (pActive && PagesIsLinkedGroup(pActive->GetIoViewGroupId()))
        mapActive[pActive->GetIoViewGroupId()] = pActive->GetMerchXml();
    mapSingle.insert(mapActive.begin(), mapActive.end());  // entries already there stay
    mapSingle.insert(mapViewed.begin(), mapViewed.end());
    mapSingle.insert(mapOther.begin(), mapOther.end());
    return mapSingle;
}
} // namespace

CMPIChildFrame* CMainFrame::ReadCfmChildFrame(const CString& StrPage)
{
    CCfmManager& Manager = CCfmManager::Instance();
    Manager.SetLastError(CString());
    T_CfmFileInfo Info;
    if (!m_hWndMDIClient || !Manager.QueryCfm(StrPage, &Info))
        return nullptr;
    // The user's copy gone from disk: the system page it was made from.
    T_CfmFileInfo System;
    if (!PagesFileExists(Info.m_StrPath) && Info.m_bHasSystemPage && Manager.QuerySystemCfm(Info.m_StrName, &System) &&
        PagesFileExists(System.m_StrPath))
        Info = System;
    if (!PagesFileExists(Info.m_StrPath)) {
        Manager.SetLastError(L"页面文件缺失");
        return nullptr;
    }
    // A user's file cut short is set aside and gives the part before the damage; one with
    // nothing readable is set aside (a system page told about and left) and not opened.
    TiXmlDocument doc;
    const CCfmManager::EPageFile eFile = CCfmManager::LoadPageDocument(Info.m_StrPath, Info.m_bSystem != 0, doc);
    if (eFile == CCfmManager::EPageFile::Unreadable) {
        Manager.SetAsideUnreadableCfm(Info, this);
        return nullptr;
    }
    TiXmlElement* pLayout = doc.RootElement()->FirstChildElement(CMPIChildFrame::GetXmlElementValue());
    CPlexarApp* pApp = GetPlexarApp();
    if (!pApp || !pApp->m_pDocTemplate) {
        Manager.SetLastError(L"无法创建页面窗口");
        return nullptr;
    }
    struct T_Restoring {
        int& iFlag;
        explicit T_Restoring(int& i) : iFlag(i) { ++iFlag; }
        ~T_Restoring() { --iFlag; }
    } Restoring(m_iRestoringLayout);
    CMPIChildFrame* pFrame = CMPIDocTemplate::CreateMPIChildFrame(pApp->m_pDocTemplate, CMainFrame::kFrameResource);
    if (!pFrame) {
        Manager.SetLastError(L"无法创建页面窗口");
        return nullptr;
    }
    // Named before its views are made: they ask their page what to show.
    pFrame->SetCfmName(Info.m_StrName);
    pFrame->SetLoadComplete(false);
    const int iResult = pFrame->FromXml(pLayout);
    if (!iResult && !pFrame->GetWindow(GW_CHILD)) {
        pFrame->DestroyWindow();
        Manager.SetAsideUnreadableCfm(Info, this);
        return nullptr;
    }
    pFrame->SetLayoutIncomplete(eFile == CCfmManager::EPageFile::Part || !iResult || pFrame->IsLayoutIncomplete());
    return pFrame;
}

CMPIChildFrame* CMainFrame::LoadCfmChildFrameKeepMerch(const CString& StrPage)
{
    // Taken before the page's views join the list.
    const std::map<int, CMerch*> mapKeep = PagesGroupMerchsToKeep(m_aIoViews, GetActiveIoView());
    CMPIChildFrame* pFrame = ReadCfmChildFrame(StrPage);
    if (!pFrame)
        return nullptr;
    // The page's views of a linked group show what the group shows elsewhere, not
    // refreshing meanwhile. Only the new page's views are told: the group's other views show
    // it already, and a group-wide change would re-activate the page left behind, which
    // would keep the keys from the page being opened.
    pFrame->SetLoadingFromXml(true);
    const std::vector<CIoViewBase*> aViews(m_aIoViews.GetData(), m_aIoViews.GetData() + m_aIoViews.GetSize());
    std::vector<CIoViewBase*> aChanged;
    for (CIoViewBase* pView : aViews) {
        if (!pView || !::IsWindow(pView->GetSafeHwnd()) || pView->GetParentFrame() != pFrame)
            continue;
        auto it = mapKeep.find(pView->GetIoViewGroupId());
        if (it != mapKeep.end() && it->second && pView->GetMerchXml() != it->second) {
            pView->OnVDataMerchChanged(it->second->GetMarketId(), it->second->GetCode(), it->second);
            aChanged.push_back(pView);
        }
    }
    pFrame->SetLoadingFromXml(false);
    for (CIoViewBase* pView : aChanged)
        if (::IsWindow(pView->GetSafeHwnd()) && pView->m_bShowFlag)
            pView->ForceUpdateVisibleIoView();
    PostMessage(ServiceMsg::ShowWindow, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()), 0);
    pFrame->SetLoadComplete(true);
    return pFrame;
}

bool CMainFrame::OpenCfmPage(const CString& StrName)
{
    return ::OpenCfmPage(StrName) != 0;
}

bool CMainFrame::RunCfmNameDlg(CString& StrName)
{
    CDlgCfmName Dlg(this);
    if (Dlg.DoModal() != IDOK)
        return false;
    StrName = Dlg.GetName();
    return !StrName.IsEmpty();
}

void CMainFrame::NewPage()
{
    CString StrName;
    if (!RunCfmNameDlg(StrName))
        return;
    NewBlankChildFrame();
    platform::sys::SaveFailureToldByCaller Told;  // said below
    CCfmManager& Manager = CCfmManager::Instance();
    if (!Manager.SaveActiveFrameAsCfm(StrName)) {
        PagesShowError(Manager.GetLastError());
        return;
    }
    // The new page gets its tab at once, as a page opened from its file does.
    if (CMPIChildFrame* pPage = GetActivePage()) {
        const CString StrTab = Manager.CaptionOf(pPage->GetCfmName());
        pPage->SetWindowText(StrTab);
        NotifyCfmPageOpened(pPage->GetSafeHwnd(), StrTab, pPage->GetCfmName());
    }
}

void CMainFrame::OpenPage()
{
    CString StrName;
    if (!RunOpenWorksheetDlg(StrName))
        return;
    ::OpenCfmPage(StrName);  // an open page is activated, nothing is read again
}

void CMainFrame::SaveActivePage()
{
    CMPIChildFrame* pPage = GetActivePage();
    if (!pPage)
        return;
    CCfmManager& Manager = CCfmManager::Instance();
    T_CfmFileInfo Info;
    if (!PagesIsNamedPage(pPage->GetCfmName()) || !Manager.QueryCfm(pPage->GetCfmName(), &Info)) {
        SaveActivePageAs();
        return;
    }
    if (platform::sys::SaveFailureToldByCaller Told; !Manager.SaveCfmFrame(Info.m_StrName, pPage)) {
        PagesShowError(Manager.GetLastError());
        return;
    }
    pPage->SetLayoutIncomplete(false);  // the file now holds what the page shows
    Manager.QueryCfm(Info.m_StrName, &Info);  // the file the page went to (a system page's copy)
    CString StrText;
    StrText.Format(L"屏幕文件[%s]已经储存成功", (LPCWSTR)Info.m_StrFileName);
    ShowToastMessage(StrText, 0, 2000);
}

void CMainFrame::SaveActivePageAs()
{
    if (!GetActivePage())
        return;
    CString StrName;
    if (!RunCfmNameDlg(StrName))
        return;
    platform::sys::SaveFailureToldByCaller Told;  // said below
    if (!CCfmManager::Instance().SaveActiveFrameAsCfm(StrName))
        PagesShowError(CCfmManager::Instance().GetLastError());
}

void CMainFrame::ToggleActivePageSplitLock()
{
    CMPIChildFrame* pPage = GetActivePage();
    if (!pPage)
        return;
    T_CfmFileInfo Info;
    if (CCfmManager::Instance().QueryCfm(pPage->GetCfmName(), &Info) && Info.m_bSystem)
        return;  // a system page keeps its layout
    pPage->SetLockedSplit(!pPage->IsLockedSplit());
}

void CMainFrame::RunPageLayoutCommand(UINT nId)
{
    // 33566 closes the pane; 33567-33570 split it (the views' own commands do the work).
    static const UINT kViewCommands[] = {34012, 34008, 34009, 34010, 34011};
    if (nId < PageCmd::CloseSplitPane || nId > PageCmd::SplitLast)
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(kViewCommands[nId - PageCmd::CloseSplitPane], 0), 0);
}

// ---- closing pages --------------------------------------------------------------------------------

bool CMainFrame::CanCloseActivePage() const
{
    // The last page of the history and the default page are never closed this way.
    CCfmManager& Manager = CCfmManager::Instance();
    CMDIChildWnd* pActive = MDIGetActive();
    return Manager.GetPageList().size() > 1 && pActive && pActive != Manager.FindDefaultCfmFrame();
}

void CMainFrame::CloseActivePage()
{
    // Back through the page history: the newest entry goes and its page closes.
    CCfmManager& Manager = CCfmManager::Instance();
    CMDIChildWnd* pActive = MDIGetActive();
    if (!CanCloseActivePage())
        return;
    Manager.RemoveFromPageList(CString());
    // The page behind it (the one active before) comes to the front afterwards.
    CWnd* pPrevious = nullptr;
    for (HWND h = ::GetWindow(pActive->GetSafeHwnd(), GW_HWNDNEXT); h && !pPrevious; h = ::GetWindow(h, GW_HWNDNEXT))
        pPrevious = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h));
    const HWND hPrevious = pPrevious ? pPrevious->GetSafeHwnd() : nullptr;
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pActive);
    if (pPage && PagesIsNamedPage(pPage->GetCfmName()))
        Manager.CloseCfmFrames(pPage->GetCfmName(), FALSE, FALSE);
    else
        pActive->SendMessage(WM_CLOSE);
    if (hPrevious && ::IsWindow(hPrevious) && MDIGetActive() != CWnd::FromHandlePermanent(hPrevious))
        MDIActivate(CWnd::FromHandlePermanent(hPrevious));
}

namespace {
// The frame's pop-up windows that Esc closes (visible ones only).
struct T_PopupWalk {
    std::vector<HWND> aFound;
};

BOOL CALLBACK PagesCollectPopup(HWND h, LPARAM l)
{
    auto* pWalk = reinterpret_cast<T_PopupWalk*>(l);
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (pWnd && ::IsWindowVisible(h) &&
        (pWnd->IsKindOf(RUNTIME_CLASS(CDlgPullDown)) || dynamic_cast<CDlgExpandTool*>(pWnd) ||
         pWnd->IsKindOf(RUNTIME_CLASS(CXTipWnd))))
        pWalk->aFound.push_back(h);
    return TRUE;
}
} // namespace

bool CMainFrame::HasOpenPopup() const
{
    if (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd()))
        return true;
    T_PopupWalk Walk;
    ::EnumWindows(PagesCollectPopup, reinterpret_cast<LPARAM>(&Walk));
    return !Walk.aFound.empty();
}

bool CMainFrame::CloseOpenPopups()
{
    bool bClosed = false;
    if (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd())) {
        m_pDlgKeyBoard->PostMessage(WM_CLOSE);
        bClosed = true;
    }
    T_PopupWalk Walk;
    ::EnumWindows(PagesCollectPopup, reinterpret_cast<LPARAM>(&Walk));
    for (HWND h : Walk.aFound) {
        if (::IsWindow(h))
            ::ShowWindow(h, SW_HIDE);
        bClosed = true;
    }
    return bClosed;
}

void CMainFrame::PostCloseActiveFrame()
{
    PostMessage(WM_COMMAND, kCmdCloseActivePage, 0);
}

void CMainFrame::OnCloseActivePageCommand()
{
    if (!MDIGetActive()) {
        TipsMessageBox(L"当前无可关闭窗口", AfxGetAppName(), MB_ICONEXCLAMATION);
        return;
    }
    CloseActivePage();
}

bool IsMainFrameLoadingPage()
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (!pMain || !pMain->m_hWndMDIClient)
        return false;
    for (HWND h = ::GetWindow(pMain->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h)); pPage && pPage->IsLoadingFromXml())
            return true;
    return false;
}

void CMainFrame::CloseAllChildFrames()
{
    if (m_hWndMDIClient) {
        CCfmManager& Manager = CCfmManager::Instance();
        HWND hNext = nullptr;
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = hNext) {
            hNext = ::GetWindow(h, GW_HWNDNEXT);
            auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h));
            // A page read only in part keeps its file until the user saves it.
            if (pPage && PagesIsNamedPage(pPage->GetCfmName()) && !pPage->IsLayoutIncomplete())
                Manager.SaveCfmFrame(pPage->GetCfmName(), pPage);
            ::SendMessageW(h, WM_CLOSE, 0, 0);
        }
    }
    CloseWebF10Dialog();
}

void CMainFrame::OnCloseAllPagesCmd()
{
    CloseAllChildFrames();
}

// ---- views of the active page ---------------------------------------------------------------------

void CMainFrame::RefreshChildViews(BOOL bForce)
{
    CMPIChildFrame* pPage = GetActivePage();
    if (!pPage)
        return;
    // A copy: a view's request may change the frame's list.
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        CIoViewBase* pView = aViews[i];
        if (!pView || !::IsWindow(pView->GetSafeHwnd()) || pView->GetParentFrame() != pPage)
            continue;
        auto* pListener = dynamic_cast<CIoViewListner*>(pView);
        if (bForce || !pListener || pListener->IsNowCanReqData())
            RequestIoViewData(pView);
    }
}

// ---- settings and dialogs -------------------------------------------------------------------------

void CMainFrame::OnSystemSetting()
{
    CIoViewBase* pView = ::GetWindow(m_hWndMDIClient, GW_CHILD) ? GetActiveIoView() : nullptr;
    if (!pView) {
        TipsMessageBox(L"当前没有可设置的视图或窗口!", AfxGetAppName(), MB_ICONEXCLAMATION);
        return;
    }
    RunSystemSettingDlg(pView);
}

void CMainFrame::OnColumnScheme()
{
    RunColumnSchemeDlg(1);
}

bool CMainFrame::IsFiArbitrageTrendView(CIoViewBase* pView) const
{
    return pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewTrendFiArbitrage));
}

void CMainFrame::OnFiArbitrage()
{
    CIoViewBase* pView = GetActiveIoView();
    if (pView && IsFiArbitrageTrendView(pView))
        pView->PostMessage(WM_COMMAND, PageCmd::FiArbitrage, 0);
}

void CMainFrame::OnFormulaManagerCmd()
{
    RunFormulaManager();
}

void CMainFrame::OnOfflineDownload()
{
    RunOfflineDownloadDlg();
}

void CMainFrame::RunOfflineDownloadDlg()
{
    CDlgDownLoad Dlg(0, this);
    if (HasStockChooser())
        Dlg.SetStockChooser([this](CArray<CMerch*, CMerch*>& aMerchs) { return ChooseStocksByDialog(aMerchs, 1); });
    Dlg.DoModal();
}

// ---- workspaces -----------------------------------------------------------------------------------

CString CMainFrame::GetSessionUserName() const
{
    CAbsCenterManager* pCenter = GetCenterManager();
    return pCenter ? pCenter->GetUserName() : CString();
}

const std::vector<T_WspFileInfo>& CMainFrame::GetWorkspaceFiles() const
{
    static const std::vector<T_WspFileInfo> s_aNone;
    const CPlexarApp* pApp = GetPlexarApp();
    return pApp ? pApp->m_aWspFileInfos : s_aNone;
}

void CMainFrame::RefreshWorkspaceCatalogue()
{
    int iFromPublic = 0;
    if (CPlexarApp* pApp = GetPlexarApp())
        pApp->ScanWorkspaceFiles(GetSessionUserName(), &iFromPublic);
    m_bWspFromPublic = iFromPublic != 0;
}

void CMainFrame::ManageWorkspaces()
{
    if (!GetCenterManager())
        return;
    RefreshWorkspaceCatalogue();
    if (m_bWspFromPublic) {
        CopyPublicWorkspaceFiles(GetSessionUserName());
        RefreshWorkspaceCatalogue();
    }
    std::vector<T_WspFileInfo> aOwn;
    for (const T_WspFileInfo& Info : GetWorkspaceFiles())
        if (!Info.m_bReadOnly)
            aOwn.push_back(Info);
    RunWorkSpaceSetDlg(aOwn);
}

bool CMainFrame::SaveWorkspace(const CString& StrName, const CString& StrPath)
{
    // The colours, fonts and columns are the workspace's too: kept with it, not only at exit.
    CFaceScheme::Instance()->IoViewFaceObjectToXml();
    CReportScheme::Instance()->SaveDataToXml();
    const CString StrTarget = StrPath.IsEmpty() ? m_StrCurWorkspacePath : StrPath;
    if (StrTarget.IsEmpty())
        return SaveWorkspaceAs();
    // A read-only workspace is never written over.
    if (IsWorkspaceReadOnly(PagesUtf8(StrTarget).c_str())) {
        PagesShowError(L"只读工作区不能保存!");
        return false;
    }
    CString StrShow = StrName;
    if (StrShow.IsEmpty()) {
        StrShow = ReadWorkspaceShowName(PagesUtf8(StrTarget).c_str());
        StrShow.Trim();
        if (StrShow.IsEmpty())
            StrShow = PagesFileTitleOf(StrTarget);
    }
    if (platform::sys::SaveFailureToldByCaller Told; !WriteWorkspaceXml(StrTarget, StrShow)) {
        PagesShowError(L"工作区保存失败,原文件未改动!");
        return false;
    }
    // A workspace still named ".xml" becomes a ".wsp" one; never over another workspace of that name.
    CString StrSaved = StrTarget;
    if (StrTarget.Right(4).CompareNoCase(L".xml") == 0 &&
        ::GetFileAttributesW(StrTarget.Left(StrTarget.GetLength() - 4) + L".wsp") == INVALID_FILE_ATTRIBUTES)
        StrSaved = MakeWorkspaceFileName(StrTarget, 2);
    m_StrCurWorkspacePath = StrSaved;
    if (StrSaved != StrTarget)
        RefreshWorkspaceCatalogue();
    return true;
}

bool CMainFrame::SaveWorkspaceAs()
{
    const CString StrUser = GetSessionUserName();
    if (!GetCenterManager())
        return false;
    RefreshWorkspaceCatalogue();
    CString StrInput;
    int iFlags = 0;
    if (!RunWspNameDlg(StrInput, &iFlags)) {
        if (iFlags & 2)
            RefreshWorkspaceCatalogue();
        return false;
    }
    StrInput.Trim();
    CString StrPath, StrShow;
    if (PagesIsFullPath(StrInput)) {
        StrPath = StrInput;
        StrShow = PagesFileTitleOf(StrInput);
    } else {
        if (StrUser.IsEmpty() || !PagesIsPlainFileName(StrInput)) {
            PagesShowError(L"工作区名称不可用!");
            return false;
        }
        StrPath = CPathFactory::GetPrivateWorkspacePath(StrUser) + StrInput + GetWorkspaceExtension();
        StrShow = StrInput;
    }
    if (IsWorkspaceReadOnly(PagesUtf8(StrPath).c_str())) {
        PagesShowError(L"只读工作区不能保存!");
        return false;
    }
    // The file is replaced only once the new one is complete.
    if (platform::sys::SaveFailureToldByCaller Told; !WriteWorkspaceXml(StrPath, StrShow)) {
        PagesShowError(L"工作区保存失败,原文件未改动!");
        return false;
    }
    m_StrCurWorkspacePath = StrPath;
    RefreshWorkspaceCatalogue();
    // The workspace holds the pages now: they are saved and closed, a blank page follows.
    CloseAllChildFrames();
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_NEW, 0), 0);
    return true;
}

bool CMainFrame::OpenWorkspaceFile()
{
    CString StrPath;
    if (!ChooseWorkspaceFile(StrPath))
        return false;
    return OpenWorkspaceFile(StrPath);
}

void CMainFrame::OnOpenWorkspaceCmd()
{
    OpenWorkspaceFile();
}

void CMainFrame::OnSaveWorkspaceAsCmd()
{
    SaveWorkspaceAs();
}

void CMainFrame::OnSaveWorkspaceCmd()
{
    SaveWorkspace(CString(), CString());
}

void CMainFrame::OnWorkspaceManagerCmd()
{
    ManageWorkspaces();
}

// ---- connections ----------------------------------------------------------------------------------

void CMainFrame::DisconnectQuoteServers()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return;
    UpdateStyleFlags(kConnectQuoteServers, 0, kConnectQuoteServers);
    pCenter->DisconnectServer();
}

void CMainFrame::ConnectQuoteServers()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return;
    UpdateStyleFlags(0, kConnectQuoteServers, kConnectQuoteServers);
    pCenter->ConnectServer();
    // What the cut held back has come; every view asks for its data again, as after the login
    // (a copy: a view may leave the list meanwhile).
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
        if (auto* pListener = dynamic_cast<CIoViewListner*>(aViews[i]))
            pListener->ForceUpdateVisibleIoView();
}

// ---- title-bar buttons, menu tabs, feature menus --------------------------------------------------

bool CMainFrame::GetMenuTabDropDown(UINT nId, T_MenuDropDownInfo& Info)
{
    struct Row {
        UINT id;
        const wchar_t* caption;
        const wchar_t* captionTrad;
        int kind, group;
    };
    static const Row kRows[] = {
        {2001, L"行情", L"行情", 1, 0},          {2010, L"港股", L"港股", 2, 1},
        {2011, L"期货", L"期貨", 3, 1},          {2012, L"全球指数", L"全球指數", 4, 1},
        {2002, L"工具", L"工具", 5, 1},          {2009, L"Tarvel指标", L"Tarvel指標", 12, 6},
        {2013, L"榜单", L"榜單", 13, 7},          {2005, L"资讯", L"資訊", 7, 2},
        {2006, L"设置", L"設置", 9, 3},          {2007, L"帮助", L"幫助", 10, 4},
    };
    for (const Row& r : kRows) {
        if (r.id != nId)
            continue;
        Info.m_StrCaption = r.caption;
        Info.m_StrCaptionTrad = r.captionTrad;
        Info.m_iKind = r.kind;
        Info.m_iGroup = r.group;
        return true;
    }
    return false;
}

void CMainFrame::ShowMenuTabDropDown(UINT nId)
{
    T_MenuDropDownInfo Info;
    auto it = m_mapCaptionButtons.find(int(nId));
    if (!GetMenuTabDropDown(nId, Info) || it == m_mapCaptionButtons.end())
        return;
    Info.m_nId = nId;
    // The button's rectangle is in window coordinates; the drop-down opens below it.
    CRect rc = it->second.GetRect();
    rc.left -= m_iFrameBorderX;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    rc.OffsetRect(rcWindow.left, rcWindow.top);
    ShowMenuDropDown(Info, rc, CLanguage::GetInistance().IsChinese());
}

void CMainFrame::RunFeatureMenuEntry(UINT nId)
{
    static const std::pair<UINT, int> kTarvelButtons[] = {{2807, 3}, {2808, 2}, {2809, 4}};
    if (nId == 2800) {
        OpenCfmPage(L"Quistral");
        return;
    }
    for (const auto& [id, index] : kTarvelButtons) {
        if (id != nId)
            continue;
        OpenCfmPage(L"TarvelXuanGu");
        if (CMPIChildFrame* pPage = GetActivePage())
            if (auto* pView = PagesFindInSubtree<CIoViewDynSelectStock>(pPage->GetSafeHwnd()))
                pView->PressTarvelPickButton(L"Tarvel选股", index);
        return;
    }
    CString StrName;
    if (FindFeatureMenuName(nId, StrName))
        AddIndexToKLineView(StrName);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (OnLine5Command(nId))
        return TRUE;
    // Closing with no page open says so (the menu item itself is disabled then).
    if (nId == kCmdCloseActivePage && lParam == 0 && !MDIGetActive()) {
        OnCloseActivePageCommand();
        return TRUE;
    }
    const bool bStraight = (nId >= 5001 && nId <= 5005) || (nId >= 46900 && nId <= 47900) || nId == 46058 ||
                           nId == PageCmd::WorkspaceManager || nId == PageCmd::OpenWorkspace ||
                           nId == PageCmd::SaveWorkspaceAs || nId == PageCmd::SavePage ||
                           nId == PageCmd::ToggleSplitLock || nId == 46845;
    if (bStraight || !m_pNewWndTB || !::IsWindow(m_pNewWndTB->GetSafeHwnd()))
        return CMDIFrameWnd::OnCommand(wParam, lParam);

    switch (nId) {
    case kBtnUserCenter: {
        if (!HasUserCenterPage()) {
            TellCaptionButtonUnavailable(kBtnUserCenter);
            break;
        }
        CAbsCenterManager* pCenter = GetCenterManager();
        if (pCenter && pCenter->GetUserName().IsEmpty())
            ShowCompleteProfile();
        else if (!ToggleAccountPanel())
            ShowUserCenter();
        break;
    }
    case kBtnLogin:
        if (AfxGetApp())
            ExitApplication(true);  // closes, then the restarted program logs in
        break;
    case kBtnRegister:
        OpenRegisterPage();
        break;
    case PageCmd::AppSubscribe: {
        UrlParser Parser(L"alias://appsub_url");
        OpenWebAddressInShell(Parser.GetUrl());
        break;
    }
    case kBtnMicroTrade:
        ShowMicroTrade();
        return TRUE;
    case PageCmd::ServiceMenu:
        ShowServiceMenu();
        break;
    case PageCmd::About:
        ShowAboutPage();
        break;
    case PageCmd::ToggleQuoteConnect:
        if (GetConnectFlags() & kConnectQuoteServers)
            DisconnectQuoteServers();
        else
            ConnectQuoteServers();
        break;
    case PageCmd::ToggleNewsConnect:
        if (GetConnectFlags() & kConnectNewsServers)
            DisconnectNewsServers();
        else
            ConnectNewsServers();
        break;
    default:
        if (nId >= PageCmd::MenuTabFirst && nId <= PageCmd::MenuTabLast)
            ShowMenuTabDropDown(nId);
        else if (nId >= PageCmd::FeatureMenuFirst && nId <= PageCmd::FeatureMenuLast)
            RunFeatureMenuEntry(nId);
        break;
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::ClearCloudIndexResults()
{
    // The cloud indicators' answers go with the K-line analysis page; a new page asks again.
    CCloudIndexAnswers::Instance().Clear();
}
