// The frame's logged-in state: the start-up after the login, the login completion the
// center manager announces when every market is synchronised, the user information pushed
// to the pages, and the teardown before the frame closes or a new login starts.
// The services whose hooks are still empty say so where they are declared (MainFrm.h).
#include "app/MainFrm.h"
#include "dialog/login/PrivateDataDownload.h"
#include "app/MainFrmMsgs.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/EmbeddedMarket.h"
#include "commonlib/EtcConfig.h"
#include "line5/Line5Program.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/ReportScheme.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/GuiTabWnd.h"
#include "gdiplus.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/KLineBParam.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "dialog/formula/IndexCloudClient.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "shlwapi.h"
#include "stores/FavBrokerStore.h"

#include <cwchar>
#include <cwctype>

bool g_bFirstLoggedInStart = true;

namespace {

// The market entries' commands end here (the frame routes 46900 to 47900 to the markets).
constexpr int kCmdMarketMenuLast = 47900;

CPlexarDoc* Document()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

std::string Gbk(const CString& StrText)
{
    return UnicodeToGbk32(StrText.GetString());
}

// The decimal user id; 0 when it is empty or does not fit.
int ParseUserId(const CString& StrId)
{
    const wchar_t* p = StrId.GetString();
    wchar_t* end = nullptr;
    const long long v = std::wcstoll(p, &end, 10);
    if (end == p || *end != 0 || v < 0 || v > 0x7FFFFFFF)
        return 0;
    return int(v);
}

} // namespace

void CMainFrame::PhotoDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

// ---- user information -----------------------------------------------------------------------

void CMainFrame::GetUserInfo(T_UserInfoRecord& Info) const
{
    Info = T_UserInfoRecord();
    CAbsCenterManager* pCenter = GetCenterManager();
    CLoginUser* pUser = pCenter ? pCenter->GetCurrentUser() : nullptr;
    if (!pUser)
        return;
    Info.m_iUserId = ParseUserId(pUser->m_StrUserId);
    Info.m_StrSessionCode = pUser->m_StrSessionCode;
    Info.m_StrLoginName = pUser->m_StrUserName;
    Info.m_StrMobile = pUser->m_StrMobile;
    Info.m_StrFaceImg = pUser->m_StrFaceImg;
    Info.m_StrNickName = pUser->m_StrNickName;
    Info.m_StrOrgCode = pUser->m_StrOrgCode;
    Info.m_bNeedUpdate = pUser->m_bNeedUpdate;
}

void CMainFrame::GetBlockMenuInfos(CArray<T_BlockMenuInfo, const T_BlockMenuInfo&>& aInfos) const
{
    aInfos.RemoveAll();
    for (INT_PTR i = 0; i < m_aBlockMenuInfos.GetSize(); ++i)
        aInfos.Add(m_aBlockMenuInfos[i]);
}

bool CMainFrame::IsOfflineLogin() const
{
    CAbsCenterManager* pCenter = GetCenterManager();
    return pCenter && pCenter->IsOfflineLogin();
}

void CMainFrame::SetCaptionUserName(const CString& StrName, const CString& StrFallback)
{
    m_StrCaptionUserName = StrName.IsEmpty() ? StrFallback : StrName;
}

void CMainFrame::UpdateCaptionUserName(const T_UserInfoRecord& Info)
{
    // An offline login shows no user name: its title bar offers the login instead.
    if (IsOfflineLogin())
        m_StrCaptionUserName.Empty();
    else
        SetCaptionUserName(Info.m_StrNickName, Info.m_StrMobile);
}

void CMainFrame::ShowCaptionButton(int iId, bool bShow)
{
    auto it = m_mapCaptionButtons.find(iId);
    if (it == m_mapCaptionButtons.end())
        return;
    if (bShow)
        it->second.SetCreate();
    else
        it->second.SetNotCreate();
}

// ---- user photo -----------------------------------------------------------------------------

bool CMainFrame::DownloadUserPhoto(const CString& StrUrl, const CString& StrPath)
{
    WebClient client(L"Mozilla/5.0");
    client.SetTimeouts(100, 200);
    return client.DownloadFile(StrUrl.GetString(), StrPath.GetString()) != FALSE;
}

bool CMainFrame::FetchUserPhoto(const CString& StrUrl)
{
    const CString StrPath = CPathFactory::GetImageUserPhotoPath();
    // Only web addresses are fetched. Whatever is not fetched now must not leave an earlier
    // user's photo behind for this user's title bar.
    if (!StrUrl.IsEmpty() && frame_msgs::IsWebAddress(CString(StrUrl).Trim()) && DownloadUserPhoto(StrUrl, StrPath))
        return true;
    ::DeleteFileW(StrPath);
    return false;
}

void CMainFrame::LoadUserPhoto()
{
    const CString StrPath = CPathFactory::GetImageUserPhotoPath();
    m_pUserPhoto.reset(ImageFromFile(StrPath));
}

// ---- start-up ---------------------------------------------------------------------------------

void CMainFrame::ConnectCloudClients()
{
    // The war-zone client serves the war-zone view and the hot radar's page commands; without
    // a service address the embedded assessment service answers from our market.
    if (CAbsCenterManager* pCenter = GetCenterManager())
        zvq_cloudengine::CWarZoneClient::SetEmbeddedMarket(::GetEmbeddedMarket(pCenter));
    zvq_cloudengine::ConnectClient(zvq_cloudengine::CWarZoneCloudClient::GetInstance());
    // The index client hands the service's pushes to this window.
    zvq_cloudengine::CIndexCloudClient::Ins()->SetMain(m_hWnd);
    zvq_cloudengine::ConnectClient(zvq_cloudengine::CIndexCloudClient::Ins());
}

void CMainFrame::StartLoggedInServices()
{
    CPlexarDoc* pDoc = Document();
    if (!pDoc)
        return;
    if (CAbsCenterManager* pCenter = GetCenterManager()) {
        const bool bChinese = CLanguage::GetInistance().IsChinese();
        // Cloud clients, tab language, the pages' commands; the center manager posts to the
        // frame from now on.
        ConnectCloudClients();
        CGuiTabWnd::SetLanguageStatus(bChinese ? 1 : 0);
        RegisterMainFrameJsCommands(this);
        pCenter->SetMainWnd(m_hWnd);
        // The login connected the quote and news servers: the user wants them connected.
        if (!IsOfflineLogin())
            UpdateStyleFlags(0, kConnectQuoteServers | kConnectNewsServers, DWORD(-1));
        // The user's record, files and schemes.
        T_UserInfoRecord info;
        GetUserInfo(info);
        DownloadUserPrivateData();
        LoadKLineParams();
        LoadRecentMerchs();
        pDoc->LoadUserSchemes();
        CFavBrokerStore::Instance()->Load();
        const CString StrUser = pCenter->GetUserName();
        CReportScheme::Instance()->SetPrivateFolderName(StrUser);
        SetCfmUserFolder(StrUser);
        SetFormulaUserFolder(StrUser);
        if (IsLine5Program())
            CEtcXmlConfig::Instance()->SetUserName(StrUser);
        // The authentication client's tick and the usage records' housekeeping.
        SetTimer(kTimerAuthClient, 10000, nullptr);
        SetTimer(kTimerRecentUsed, 10000, nullptr);
        // Photo and title-bar buttons.
        DropUserPhoto();
        const bool bPhoto = FetchUserPhoto(info.m_StrFaceImg);
        const bool bOffline = IsOfflineLogin();
        ShowCaptionButton(kBtnUserCenter, !bOffline);
        ShowCaptionButton(kBtnLogin, bOffline);
        ShowCaptionButton(kBtnUser, !bOffline);
        ShowCaptionButton(kBtnRegister, bOffline);
        ShowCaptionButton(kBtnMicroTrade, true);
        UpdateCaptionUserName(info);
        if (!bOffline && bPhoto)
            LoadUserPhoto();
        // Status bar data, the user's private settings, the title bar.
        m_wndStatusBar.Start();
        const CUserPrivateConfig* pPrivate = CUserPrivateConfig::Instance();
        m_bShowCaptionClock = pPrivate->GetSysClockShow() ? 1 : 0;
        if (::IsWindow(m_wndReBar.GetSafeHwnd()))
            ShowControlBar(&m_wndReBar, pPrivate->GetToolBarShow() ? TRUE : FALSE, FALSE);
        DrawCaption();
        // The message-centre client's callbacks reach the frame through its global pointer.
        RegisterHttpClientCallbacks();
        ConnectMessageCenter();
        // The pages the user left open come back; a first start shows the home page (so
        // does a run told to show another home page).
        if (!RestoreSessionWorkspace() || !HomePageOverride().IsEmpty())
            ShowHomePage();
        // The first start-up completes the login itself (the center manager posted its
        // 0x62F to the login dialog) and shows the advertisements.
        if (g_bFirstLoggedInStart) {
            SendMessage(UM_CENTER_ALL_SYNCHRONISED, 0, 0);
            CConfigManager* pConfig = CConfigManager::Instance();
            bool bEnabled = false;
            const CString StrHomeLink = pConfig->FindAuthLink(pConfig->GetHomeBottomAdvst(), 1, &bEnabled);
            if (!StrHomeLink.IsEmpty() && bEnabled && m_pDlgAdvertisingBoard)
                ShowHomeAdvertisement(StrHomeLink, bChinese ? CPathFactory::GetImageHomeAdvsPathSimple()
                                                            : CPathFactory::GetImageHomeAdvsPathTraditional());
            if (!pConfig->FindAuthLink(pConfig->GetWelcomAdvs(), 1, &bEnabled).IsEmpty())
                ShowWelcomeDlg();
            g_bFirstLoggedInStart = false;
        }
        // The center manager may deliver now; the micro-trade window of the login.
        pCenter->SetReady(1);
        ShowMicroTradeAtLogin();
        RequestStartupData();
    }
    SetFocus();
}

void CMainFrame::RequestStartupData()
{
    // The quote service takes no start-up request: the logged-in views ask for their own data.
}

// ---- login completion (0x62F) --------------------------------------------------------------

void CMainFrame::RebuildMarketMenuInfos(CAbsCenterManager* pCenter)
{
    // The market part is rebuilt in place: a later 0x62F replaces the entries of the
    // earlier one instead of appending them a second time.
    CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> aMarket;
    if (CMerchManager* pMerchs = pCenter->GetMerchManager()) {
        int iCommand = kCmdMarketMenuFirst;
        for (INT_PTR b = 0; b < pMerchs->m_BreedListPtr.GetSize(); ++b) {
            const CBreed* pBreed = pMerchs->m_BreedListPtr[b];
            if (!pBreed)
                continue;
            aMarket.Add({pBreed->m_StrBreedCnName, 0});
            for (INT_PTR m = 0; m < pBreed->m_MarketListPtr.GetSize(); ++m) {
                const CMarket* pMarket = pBreed->m_MarketListPtr[m];
                if (!pMarket || iCommand > kCmdMarketMenuLast)
                    continue;  // past the routed range a command would reach another handler
                aMarket.Add({pMarket->m_MarketInfo.m_StrCnName, iCommand++});
            }
        }
    }
    const INT_PTR iSize = m_aBlockMenuInfos.GetSize();
    if (m_iMarketMenuStart < 0 || m_iMarketMenuStart > iSize)
        m_iMarketMenuStart = iSize;
    const INT_PTR iOld = std::min<INT_PTR>(m_iMarketMenuCount, iSize - m_iMarketMenuStart);
    if (iOld > 0)
        m_aBlockMenuInfos.RemoveAt(m_iMarketMenuStart, iOld);
    for (INT_PTR i = 0; i < aMarket.GetSize(); ++i)
        m_aBlockMenuInfos.InsertAt(m_iMarketMenuStart + i, aMarket[i]);
    m_iMarketMenuCount = aMarket.GetSize();
}

LRESULT CMainFrame::OnAllMarketsSynchronised(WPARAM, LPARAM)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return 0;
    // The indicator library, hot keys, system menu and the quote servers' order.
    BindIndicatorLibrary(pCenter);
    BuildHotKeyList();
    UpdateSystemMenu();
    COptimizeServer::Instance()->ClearErrServer();
    SortQuoteServers();
    // Market menus; the configured markets limit the code search.
    RebuildMarketMenuInfos(pCenter);
    const std::vector<int>& aIds = CConfigManager::Instance()->GetMarketIds();
    if (!aIds.empty()) {
        if (CMerchManager* pMerchs = pCenter->GetMerchManager()) {
            CArray<int, int> aMarketIds;
            for (int id : aIds)
                aMarketIds.Add(id);
            pMerchs->InitMacketList(aMarketIds);
        }
    }
    // Feature menu, market radar, alarms, the optional quote recorder.
    UpdateFeatureMenu();
    StartMarketRadar();
    SetupAlarmCentres(pCenter);
    SetupFutureIndexAlarm(pCenter);
    PrepareAlarmDialogs();
    if (::PathFileExistsW(L"./sqlconfig.xml"))
        StartQuoteRecorder(pCenter);
    // Modes 5 and 6 toggle the tool bar band.
    const int iMode = CConfigManager::Instance()->GetMode();
    if (iMode == 5 || iMode == 6)
        ToggleToolBarBand();
    // The center manager hears that all markets are ready; the timers of a logged-in session.
    pCenter->OnAllMarketsReady();
    SetTimer(kTimerUpdateCheck, 5000, nullptr);
    SetTimer(kTimerMarketState, 1000, nullptr);
    SetTimer(kTimerAuthClient, 10000, nullptr);
    SetTimer(kTimerAuthHourly, 3600000, nullptr);
    // Every view shows its data again (a copy: a view may leave the list meanwhile).
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        CIoViewBase* pView = aViews[i];
        if (!pView)
            continue;
        if (auto* pListener = dynamic_cast<CIoViewListner*>(pView))
            pListener->ForceUpdateVisibleIoView();
        else
            pView->OnVDataForceUpdate();
    }
    SyncAuthClientState();
    return 0;
}

// ---- the center manager's texts (0x62D, 0x62E) ------------------------------------------------

LRESULT CMainFrame::OnCenterText(WPARAM wParam, LPARAM)
{
    delete reinterpret_cast<CString*>(wParam);
    return 0;
}

// ---- user information (0x63D) ---------------------------------------------------------------

LRESULT CMainFrame::OnUserInfoChanged(WPARAM, LPARAM)
{
    if (!GetCenterManager())
        return 0;
    T_UserInfoRecord info;
    GetUserInfo(info);
    Json::Value value;
    if (Document()) {
        value["userId"] = info.m_iUserId;
        value["mobile"] = Gbk(info.m_StrMobile);
        value["orgCode"] = Gbk(info.m_StrOrgCode);
        value["sessionCode"] = Gbk(info.m_StrSessionCode);
        value["loginName"] = Gbk(info.m_StrLoginName);
        value["nickName"] = Gbk(info.m_StrNickName);
        value["faceImg"] = Gbk(info.m_StrFaceImg);
        value["isLogin"] = !IsOfflineLogin();
        value["hotline"] = Gbk(GetAuthHotline());
    }
    if (!value.isNull())
        CJsBridgeRegistry::Instance()->ExecuteJs(L"receivedNativeUserInfoC", value, -1);
    DropUserPhoto();
    if (FetchUserPhoto(info.m_StrFaceImg))
        LoadUserPhoto();
    UpdateCaptionUserName(info);
    DrawCaption();
    return 0;
}

// ---- teardown ---------------------------------------------------------------------------------

void CMainFrame::LoadKLineParams()
{
    // A missing file leaves the defaults; a damaged one is set aside by the store.
    CKLineBParamMgr::Instance().LoadFromXml();
}

void CMainFrame::SaveKLineParams()
{
    CKLineBParamMgr::Instance().SaveToXml();
}

void CMainFrame::SetFormulaUserFolder(const CString& StrUser)
{
    // The user's own and changed formulas live with the user's settings. The stores are read
    // again only when the folder changes: a reload replaces the formulas the views look up.
    static CString s_StrFolder;
    if (StrUser.IsEmpty())
        return;
    const CString StrFolder = CPathFactory::GetPrivateConfigPath(StrUser);
    if (StrFolder == s_StrFolder)
        return;
    ::SHCreateDirectoryExW(nullptr, StrFolder, nullptr);
    s_StrFolder = StrFolder;
    CFormulaLib::SetStoreFolder(StrFolder);
    CFormulaLib::instance()->Reload();
}

void CMainFrame::ClearLoginState()
{
    if (!Document())
        return;
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter)
        return;
    // Micro trade out; the clock and the authentication client's tick stop.
    LogoutMicroTrade();
    if (::IsWindow(m_hWnd)) {
        KillTimer(kCaptionClockTimer);
        KillTimer(kTimerAuthClient);
    }
    // What the session kept: usage records, recent merchandise, K-line settings, the
    // authentication client, the pages' bridge, market radar, message centre, status bar data.
    ClearRecentUsedList();
    SaveRecentMerchs();
    SaveKLineParams();
    TearDownAuthClient();
    ResetJsBridgeTables();  // the pages' windows stay open: they are answered after the next login
    StopMarketRadar();
    StopFutureIndexAlarm();
    DeleteMessageCenter();
    m_wndStatusBar.Stop();
    pCenter->Logout();
    CloseAuthUser();
    // The image goes before its file: nothing may keep drawing a photo that is gone.
    DropUserPhoto();
    ::DeleteFileW(CPathFactory::GetImageUserPhotoPath());
    // The merchandise objects of the old login become invalid; the followed brokers are
    // kept by them (their file stays as saved).
    CFavBrokerStore::Instance()->Forget();
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i)
        if (CIoViewBase* pView = m_aIoViews[i])
            pView->OnVDataMerchChanged(-1, CString(), nullptr);
}

void CMainFrame::TearDownAuthClient()
{
    // The component's logout ends the session it authenticated; its release drops what the
    // session gave it.
    if (CAuthClientHolder* pAuth = GetAuthClient(); pAuth && pAuth->IsLoaded()) {
        pAuth->Logout();
        pAuth->Release();
    }
}

void CMainFrame::CloseAuthUser()
{
    if (CAuthClientHolder* pAuth = GetAuthClient(); pAuth && pAuth->IsLoaded() && pAuth->GetUser())
        pAuth->CloseUser();
}

CString CMainFrame::GetAuthHotline() const
{
    const CAuthClientHolder* pAuth = GetAuthClient();
    return pAuth && pAuth->IsLoaded() ? pAuth->GetHotline() : CString();
}

// ---- the authentication client's user data and private archive ---------------------------------

void CMainFrame::SyncAuthClientState()
{
    CAuthClientHolder* pAuth = GetAuthClient();
    CAbsCenterManager* pCenter = GetCenterManager();
    if (pAuth && pAuth->IsLoaded() && pCenter && pCenter->GetLoginState() == ELSLoggedIn && !IsOfflineLogin())
        pAuth->RequestUserData();
}

void CMainFrame::DownloadUserPrivateData()
{
    CAuthClientHolder* pAuth = GetAuthClient();
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pAuth || !pAuth->IsLoaded() || !pCenter || !CConfigManager::Instance()->IsSavePrivateConfig())
        return;
    TheUserPrivateDataDownload().Start(pAuth->GetPrivateDataUrl(), CPathFactory::GetPrivatePath(),
                                       pCenter->GetUserName());
}
