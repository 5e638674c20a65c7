#include "app/PlexarApp.h"
#include "app/AboutDlg.h"
#include "line5/Line5Program.h"
#include "line5/frame/Line5App.h"
#include "commonlib/DllConfig.h"
#include "dialog/login/DlgResponsibility.h"

#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/CrashDump.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "app/ShowActions.h"
#include "business/BusinessCenter.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptimizeServer.h"
#include "cloudsvc/CloudClient.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/RichEditFormular.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/formula/FormulaFuncTable.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/settings/FontList.h"
#include "duilib/UIlib.h"
#include "duilib/WndShadow.h"
#include "gdiplus.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/CloudIndexCurves.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "quotemodel/Language.h"
#include "toolbar/StatusBarEx.h"

#include <cstdlib>
#include <vector>

namespace {
CPlexarApp* g_pApp = nullptr;
BOOL g_bBlackTheme = TRUE;
} // namespace

CPlexarApp* GetPlexarApp() { return g_pApp; }

void SetBlackSkin(BOOL bBlack) { g_bBlackTheme = bBlack ? TRUE : FALSE; }
BOOL IsBlackTheme() { return g_bBlackTheme; }

// ---- single-instance guard --------------------------------------------------------------------

CString CSingleInstanceGuard::ProgramFolder()
{
    CString folder = CPathFactory::GetAppPath();
    while (folder.GetLength() > 1 && (folder.Right(1) == L"/" || folder.Right(1) == L"\\"))
        folder.Truncate(folder.GetLength() - 1);
    return folder;
}

CString CSingleInstanceGuard::MakeName(const CString& StrFolder)
{
    CString folder = StrFolder;
    if (folder.GetLength() > 1023)
        folder.Truncate(1023);
    // The folder as Windows holds it: UTF-16LE code units, then one NUL unit.
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(folder.GetLength() + 1) * 2);
    auto unit = [&bytes](unsigned u) {
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
    };
    for (int i = 0; i < folder.GetLength(); ++i) {
        unsigned c = static_cast<unsigned>(folder[i]);
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    unit(0);
    CString name;
    name.Format(L"c1f0jxd2,%08X", CCodeFile::crc_32(bytes.data(), bytes.size()));
    return name;
}

CSingleInstanceGuard::CSingleInstanceGuard() : m_StrName(MakeName(ProgramFolder())) {}

CSingleInstanceGuard::CSingleInstanceGuard(const CString& StrFolder) : m_StrName(MakeName(StrFolder)) {}

CSingleInstanceGuard::~CSingleInstanceGuard() { Release(); }

bool CSingleInstanceGuard::Acquire()
{
    if (m_hMutex)
        return true;
    ::SetLastError(ERROR_SUCCESS);
    HANDLE h = ::CreateMutexW(NULL, FALSE, m_StrName);
    const DWORD err = ::GetLastError();
    if (!h)
        return false;
    if (err != ERROR_SUCCESS) {
        ::CloseHandle(h);  // the other copy keeps it; this one must not hold it open
        return false;
    }
    m_hMutex = h;
    return true;
}

void CSingleInstanceGuard::Release()
{
    if (m_hMutex) {
        ::CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
}

CSingleInstanceGuard& TheSingleInstanceGuard()
{
    static CSingleInstanceGuard s_Guard;
    return s_Guard;
}

// ---- the application ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPlexarApp, CWinApp)

BEGIN_MESSAGE_MAP(CPlexarApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CPlexarApp::OnAppAbout)
    ON_COMMAND(34812, &CPlexarApp::OnResponsibility)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CPlexarApp::CPlexarApp()
{
    g_pApp = this;
    zvq_bussiness::CBusinessCenterMap::Instance().StartCenter(1);
}

CPlexarApp::~CPlexarApp()
{
    // A document left by a start-up that never reached ExitInstance.
    delete m_pDocument;
    m_pDocument = nullptr;
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CPlexarApp::SetWorkingDirectory()
{
    // The program folder is the home folder: every relative path ("dump/", "config/")
    // is relative to it.
    const CString folder = CSingleInstanceGuard::ProgramFolder();
    wchar_t cur[260] = {};
    ::GetCurrentDirectoryW(259, cur);
    if (folder.CompareNoCase(cur) != 0)
        ::SetCurrentDirectoryW(folder);
}

BOOL CPlexarApp::StartGdiPlus()
{
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, NULL) == Gdiplus::Ok;
}

void CPlexarApp::StopGdiPlus()
{
    if (m_gdiplusToken) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        m_gdiplusToken = 0;
    }
}

void CPlexarApp::RegisterViewTypes()
{
    // The view-type table goes to the face scheme, which keeps its address; layouts create
    // views by the entries' XML names. The formula box knows the formula functions' table.
    CFaceScheme::SetIoViewObjects(CIoViewManager::GetIoViewObjectCount(), CIoViewManager::GetIoViewObjects());
    CRichEditFormular::SetDataFunc(GetDataFunc(), GetDataFuncCount());
    for (int i = CIoViewManager::GetIoViewObjectCount() - 1; i >= 0; --i) {
        // Backwards, so the first of two entries sharing a name is the one kept.
        const T_IoViewObject* pObject = CIoViewManager::GetIoViewObject(i);
        if (pObject->m_pRuntimeClass)
            CIoViewManager::RegisterIoViewClass(pObject->m_StrXmlName, pObject->m_pRuntimeClass);
    }
}

CString CPlexarApp::BuildRestartCommandLine(const CString& StrProgramPath)
{
    return L"\"" + StrProgramPath + L"\" -recreate";
}

void CPlexarApp::RestartSelf()
{
    STARTUPINFOW si;
    ::GetStartupInfoW(&si);
    si.wShowWindow = SW_SHOW;
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    wchar_t path[1024] = {};
    ::GetModuleFileNameW(m_hInstance, path, 1024);
    path[1023] = 0;
    CString cmd = BuildRestartCommandLine(path);
    std::vector<wchar_t> buf(cmd.GetString(), cmd.GetString() + cmd.GetLength() + 1);
    PROCESS_INFORMATION pi = {};
    if (::CreateProcessW(NULL, buf.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
}

BOOL CPlexarApp::InitInstance()
{
    // Skinned-window library: module and skin folder.
    DuiLib::CPaintManagerUI::SetInstance(m_hInstance);
    DuiLib::CPaintManagerUI::SetResourcePath(DuiLib::CPaintManagerUI::GetInstancePath() + L"\\SKIN\\");
    if (IsLine5Program())
        InitSkinResources();  // krvnmain's windows read the zip resource
    else
        CWndShadow::Initialize(m_hInstance);  // krvnmain leaves the shadow class to its first shadow

    // Working folder. (The C locale and COM of Windows have no counterpart here; see
    // docs/ARCHITECTURE.md.)
    SetWorkingDirectory();

    // One copy per program folder.
    if (!TheSingleInstanceGuard().Acquire()) {
        ReportStartupFailure(L"很抱歉,程序正在退出中！您也可以在任务管理器中关闭它！", L"Tessaro",
                             MB_ICONEXCLAMATION);
        return FALSE;
    }

    // Crash dumps.
    InstallCrashDumpFilter();
    // What picture runs (tools/run --screenshot --page/--menu) ask of the program.
    RegisterShowActions();

    // Embedded browser, first time (its result is not examined).
    m_pClientApp = std::make_shared<ClientApp>(1);
    m_pClientApp->InitCef(m_hInstance);

    // GDI+ (there is no OLE to start), then the font-settings store.
    if (!StartGdiPlus()) {
        ReportStartupFailure(L"图形库无法启动，程序无法继续。");
        return FALSE;
    }
    CFontList::Create();

    // Language.
    CLanguage::GetInistance().Initialize(m_hInstance);
    CLanguage::GetInistance().InitLanguageList();
    // krvnmain: the library configuration of the shared code.
    if (IsLine5Program())
        DllCfg::CDllConfig::Ins().LoadDllConfig();

    // Configuration; the configured name names the application. A required key missing
    // stops the start-up with the file and the key named; a missing or damaged file leaves
    // the built-in values.
    m_pConfigManager = CConfigManager::Instance();
    if (m_pConfigManager->LoadSysConfig()) {
        if (!m_pConfigManager->GetAppName().IsEmpty()) {  // a file without APP keeps the built-in name
            free(const_cast<LPTSTR>(m_pszAppName));
            m_pszAppName = _wcsdup(m_pConfigManager->GetAppName());
        }
    } else if (m_pConfigManager->IsRequiredKeyMissing()) {
        ReportStartupFailure(m_pConfigManager->GetLoadError() + L"程序无法继续。");
        return FALSE;
    } else {
        ::OutputDebugStringW(m_pConfigManager->GetLoadError() + L"\n");
    }
    m_pConfigManager->LoadClipboardMarket("CONFIG/ClipboardMarket.xml");

    // Skin and language flags.
    CSkinManager::Ins()->Initialize(m_pConfigManager->IsNeedMicroTrade());
    const bool bChinese = CLanguage::GetInistance().IsChinese();
    SetSimplifiedChinese(bChinese);
    SetBlackSkin(CSkinManager::GetSkinType() == 0);

    // Rich edit and the view-type table.
    AfxInitRichEdit2();
    RegisterViewTypes();

    // Profile.
    SetRegistryKey(L"Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    // Image folder.
    tcheck_if_mkdir(CPathFactory::GetImagePath());

    // Document template.
    m_pDocTemplate = new CMPIDocTemplate(128, RUNTIME_CLASS(CPlexarDoc), RUNTIME_CLASS(CMPIChildFrame));
    AddDocTemplate(m_pDocTemplate);

    // Menu colours and the interface language of the kits.
    InitMenuSkinColors();
    CNCButton::SetLanguageStatus(bChinese);
    SetLanguageType(bChinese);
    CGuiTabWnd::SetLanguageStatus(bChinese);
    CNewMenu::SetSelectDisableMode(GetProfileInt(L"NewMenu", L"Selection", 1));

    // The document.
    m_pDocument = dynamic_cast<CPlexarDoc*>(m_pDocTemplate->CreateNewDocument());
    if (!m_pDocument) {
        ReportStartupFailure(L"程序文档无法创建，程序无法继续。");
        return FALSE;
    }

    // Login: center manager, offline log-in, then the login dialog.
    if (!OfflineLogin())
        return FALSE;

    // Logged in: the cloud engine, then the browser again, to take the user's session values.
    StartCloudEngine();
    m_pClientApp = std::make_shared<ClientApp>(1);
    m_pClientApp->InitCef(m_hInstance);

    // The formula library: the authentication component's compose-index manager, the center
    // manager as its data source, then its formulas read again.
    if (m_pDocument->m_pAuthClient)
        SetComposeIndexManager(m_pDocument->m_pAuthClient);
    SetIndexDataSource(m_pDocument->m_pAbsCenterManager);
    ReloadFormulas();

    // Files that need the login; the user's schemes and settings.
    m_pConfigManager->LoadToolBarLayout();
    m_pConfigManager->LoadQuoteMenu();
    m_pConfigManager->LoadNewToolBar(CString());
    m_pConfigManager->LoadOldToolBar();
    m_pConfigManager->LoadIndexGroup();
    m_pDocument->LoadUserSchemes();
    m_pDocument->LoadUserPrivateConfig();

    // The main frame.
    if (!CreateMainFrame() || !m_pMainWnd) {
        ReportStartupFailure(L"主窗口无法创建，程序无法继续。");
        return FALSE;
    }

    // The frame receives the center manager's messages from now on.
    const HWND hFrame = m_pMainWnd->GetSafeHwnd();
    if (m_pDocument->m_pAbsCenterManager)
        m_pDocument->m_pAbsCenterManager->SetMainWnd(hFrame);
    // krvnmain's server speeds come from the center manager's server test.
    if (!IsLine5Program())
        COptimizeServer::Instance()->SetOwner(hFrame);

    // Command line. The document exists already: a "new file" request opens nothing more.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew)
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    // First page, shown maximised, then the logged-in start-up.
    OpenFirstPage();
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->SetFocus();
    OnMainFrameShown();
    return TRUE;
}

void CPlexarApp::StartCloudEngine()
{
    // The worker and the UI thread's answer window; requests come from the charts.
    zvq_cloudengine::CCloudEngine::Instance()->Start();
}

void CPlexarApp::SetComposeIndexManager(CAuthClientHolder*) {}

void CPlexarApp::SetIndexDataSource(CAbsCenterManager*) {}

void CPlexarApp::ReloadFormulas() {}

void CPlexarApp::CloseCloudEngine()
{
    CCloudIndexAnswers::Instance().Clear();
    zvq_cloudengine::CCloudEngine::DelInstance();
    zvq_cloudengine::CWarZoneCloudClient::GetInstance()->StopPushes();
    zvq_cloudengine::CWarZoneClient::SetEmbeddedMarket(nullptr);  // the market goes with the document
}

void CPlexarApp::SaveSystemConfig()
{
    if (m_pConfigManager)
        m_pConfigManager->SaveSystemConfig();
}

void CPlexarApp::ShutdownBrowser()
{
    if (m_pClientApp)
        m_pClientApp->ShutdownCef();
}

void CPlexarApp::CloseAndDeleteDocument()
{
    if (!m_pDocManager)
        return;
    CloseAllDocuments(TRUE);
    delete m_pDocument;
    m_pDocument = nullptr;
    delete m_pDocManager;  // deletes the templates it holds
    m_pDocManager = nullptr;
    m_pDocTemplate = nullptr;
}

void CPlexarApp::UninitializeCom() {}  // there is no COM to leave

int CPlexarApp::ExitInstance()
{
    CloseCloudEngine();
    zvq_bussiness::CBusinessCenterMap::Instance().StopAllCenters();
    SaveSystemConfig();
    ShutdownBrowser();
    CloseAndDeleteDocument();
    UninitializeCom();
    // The guard goes before the new copy starts, so that copy is not refused.
    TheSingleInstanceGuard().Release();
    if (m_bRestartOnExit)
        RestartSelf();
    StopGdiPlus();
    const int iCode = CWinApp::ExitInstance();
    return m_iExitCode ? m_iExitCode : iCode;
}

BOOL CPlexarApp::PreTranslateMessage(MSG* pMsg)
{
    if (m_bKbSpiritOn && m_iKbSpiritDlgCount > 0 && pMsg && pMsg->message == WM_CHAR) {
        wchar_t cls[260] = {};
        ::GetClassNameW(pMsg->hwnd, cls, 260);
        if (wcscmp(cls, L"Edit") != 0 && wcscmp(cls, L"RichEdit20W") != 0 && m_pMainWnd) {
            RouteKeyBoardToMainFrame(pMsg);
            return TRUE;
        }
    }
    return CWinThread::PreTranslateMessage(pMsg);
}

namespace {
constexpr ULONGLONG kBackgroundIdleMs = 500;
ULONGLONG g_tLastIdleRound = 0;  // when a message last started a round of idle work
bool g_bIdleRoundOwed = false;   // a background message skipped one since
}  // namespace

BOOL CPlexarApp::IsIdleMessage(MSG* pMsg)
{
    if (!CWinApp::IsIdleMessage(pMsg))
        return FALSE;
    // A round of idle work updates the command UI of every window. The status bar's heartbeat
    // (eighteen ticks a second) starts one only when a round is owed; timers and the
    // program's posted messages (the market's pushes reaching this thread) start at most
    // two a second, and what they skip is owed to the next of them or to the heartbeat.
    // Input and everything else start one at once.
    const bool bHeartbeat = pMsg->message == WM_TIMER && pMsg->wParam == CStatusBarEx::kTimerHeartbeat;
    const bool bBackground = pMsg->message == WM_TIMER || (pMsg->message >= WM_APP && pMsg->message < 0xC000);
    const ULONGLONG tNow = ::GetTickCount64();
    if (bBackground) {
        if (tNow - g_tLastIdleRound < kBackgroundIdleMs || (bHeartbeat && !g_bIdleRoundOwed)) {
            g_bIdleRoundOwed = g_bIdleRoundOwed || !bHeartbeat;
            return FALSE;
        }
    }
    g_tLastIdleRound = tNow;
    g_bIdleRoundOwed = false;
    return TRUE;
}

BOOL CPlexarApp::OnIdle(LONG lCount)
{
    const BOOL result = CWinApp::OnIdle(lCount);
    if (lCount > 0)
        return result;
    const HWND hMain = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (!hMain)
        return result;
    // Files found damaged while loading are told about once the main window is there.
    ShowDamagedFileNotices(hMain);
    for (HWND h = ::GetWindow(hMain, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (!pWnd || h == hMain || pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            continue;
        const LONG style = ::GetWindowLongW(h, GWL_STYLE);
        if ((style & WS_POPUP) && (style & WS_VISIBLE))
            ::SendMessageW(h, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    return result;
}

void CPlexarApp::OnAppAbout()
{
    CAboutDlg Dlg(m_pMainWnd);
    Dlg.DoModal();
}

void CPlexarApp::OnResponsibility()
{
    CDlgResponsibility Dlg(m_pMainWnd, TRUE);
    Dlg.DoModal();
}

// ---- the user's workspace files ----------------------------------------------------------------

void CPlexarApp::ScanWorkspaceFiles(const CString& StrUserName, int* pFromPublic)
{
    ::ScanWorkspaceFiles(StrUserName, m_aWspFileInfos, pFromPublic);
}

T_WspFileInfo* CPlexarApp::FindWspFileInfo(const CString& StrPath)
{
    CString StrFind = StrPath;
    StrFind.TrimLeft();
    if (StrFind.IsEmpty())
        return nullptr;
    if (StrFind.GetLength() >= 3 && StrFind[0] == L'.' && (StrFind[1] == L'\\' || StrFind[1] == L'/')) {
        wchar_t cur[260] = {};
        ::GetCurrentDirectoryW(260, cur);
        CString StrFolder(cur);
        if (StrFolder.Right(1) == L"\\")
            StrFolder.Truncate(StrFolder.GetLength() - 1);
        StrFind = StrFolder + StrFind.Mid(1);
    }
    for (T_WspFileInfo& Info : m_aWspFileInfos) {
        CString StrSame = StrFind;
        if (Info.m_StrPath.Find(L'\\') < 0)
            StrSame.Replace(L'\\', L'/');
        else
            StrSame.Replace(L'/', L'\\');
        if (StrSame == Info.m_StrPath)
            return &Info;
    }
    return nullptr;
}

T_WspFileInfo* CPlexarApp::FindWspFileInfo(const char* pszPath)
{
    if (!pszPath || !*pszPath)
        return nullptr;
    return FindWspFileInfo(CString(CA2W(pszPath)));
}

int CPlexarApp::GetWspShowNames(CStringArray& aNames) const
{
    aNames.RemoveAll();
    for (const T_WspFileInfo& Info : m_aWspFileInfos)
        aNames.Add(Info.m_StrShowName);
    return int(m_aWspFileInfos.size());
}

int CPlexarApp::GetWspPaths(CStringArray& aPaths) const
{
    aPaths.RemoveAll();
    for (const T_WspFileInfo& Info : m_aWspFileInfos)
        aPaths.Add(Info.m_StrPath);
    return int(m_aWspFileInfos.size());
}
