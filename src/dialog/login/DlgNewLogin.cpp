#include "dialog/login/DlgNewLogin.h"

#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ServerList.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cstdlib>

bool OfflineLoginChosen = false;

namespace {
BOOL g_bSimplifiedChinese = TRUE;

// Wipes the text of a password edit and the copy taken from it.
void WipeText(CString& s)
{
    if (!s.IsEmpty()) {
        LPTSTR p = s.GetBuffer();
        std::fill(p, p + s.GetLength(), L'\0');
        s.ReleaseBuffer(0);
    }
}
} // namespace

void SetSimplifiedChinese(BOOL bSimplified) { g_bSimplifiedChinese = bSimplified ? TRUE : FALSE; }
BOOL IsSimplifiedChinese() { return g_bSimplifiedChinese; }

std::vector<T_LoginServer> LoadLoginServers(const CString& StrPath, CString* pStrError)
{
    std::vector<T_LoginServer> servers;
    const CString path = StrPath.IsEmpty() ? CPathFactory::GetServerInfoPath() : StrPath;
    std::vector<T_QuoteServerEntry> entries;
    const bool bRead = ReadQuoteServers(path, entries);
    for (const T_QuoteServerEntry& e : entries) {
        T_LoginServer s;
        s.m_StrName = e.m_StrName;
        s.m_StrAddr = e.m_StrAddr;
        s.m_iPort = e.m_iPort;
        s.m_iNetType = e.m_iNetType;
        servers.push_back(s);
    }
    if (servers.empty() && pStrError) {
        // Says what is wrong with which file, and how to get the installed one back.
        const DWORD dwAttrs = ::GetFileAttributesW(path);
        const bool bThere = dwAttrs != INVALID_FILE_ATTRIBUTES && !(dwAttrs & FILE_ATTRIBUTE_DIRECTORY);
        WIN32_FILE_ATTRIBUTE_DATA Data{};
        const bool bEmpty = bThere && ::GetFileAttributesExW(path, GetFileExInfoStandard, &Data) &&
                            Data.nFileSizeLow == 0 && Data.nFileSizeHigh == 0;
        CString StrWhy;
        if (!bThere)
            StrWhy = LgConvertTS(L"找不到行情服务器配置文件：");
        else if (bEmpty)
            StrWhy = LgConvertTS(L"行情服务器配置文件是空的：");
        else if (!bRead)
            StrWhy = LgConvertTS(L"行情服务器配置文件已损坏，无法读取：");
        else
            StrWhy = LgConvertTS(L"行情服务器配置文件中没有可用的服务器：");
        *pStrError = StrWhy + L"\n" + path + L"\n" + LgConvertTS(L"程序无法启动。");
        if (bThere)
            *pStrError += LgConvertTS(L"删除该文件后重新启动，程序会恢复安装时的配置。");
    }
    return servers;
}

bool OfflineLogin()
{
    CPlexarApp* app = GetPlexarApp();
    CPlexarDoc* doc = app ? app->m_pDocument : nullptr;
    if (!doc || !doc->PrepareLogin()) {
        ReportStartupFailure(LgConvertTS(L"行情服务无法启动，程序无法继续。"));
        return false;
    }
    CString StrError;
    const std::vector<T_LoginServer> servers = LoadLoginServers(CString(), &StrError);
    if (servers.empty()) {
        ReportStartupFailure(StrError);
        return false;
    }
    CConfigManager* cfg = CConfigManager::Instance();
    if (!doc->m_pAbsCenterManager->StartupOfflineLogin(cfg->GetDefUser(), servers.front().m_StrAddr,
                                                       cfg->GetVersionNo(), cfg->GetOrgKey())) {
        ReportStartupFailure(LgConvertTS(L"离线登录失败，程序无法继续。"));
        return false;
    }
    return doc->RunLoginDialog(TRUE) != FALSE;
}

// ---- the dialog ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgNewLogin, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNewLogin, CDialogEx)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_CENTER_AUTH_MESSAGE, &CDlgNewLogin::OnAuthMessage)
    ON_MESSAGE(UM_CENTER_PROGRESS_TEXT, &CDlgNewLogin::OnProgressText)
    ON_MESSAGE(UM_CENTER_QUOTE_STAGE, &CDlgNewLogin::OnQuoteStage)
    ON_MESSAGE(UM_CENTER_QUOTE_CONNECTED, &CDlgNewLogin::OnQuoteConnected)
    ON_MESSAGE(UM_CENTER_ALL_SYNCHRONISED, &CDlgNewLogin::OnAllSynchronised)
    ON_MESSAGE(UM_CENTER_AUTH_AGAIN, &CDlgNewLogin::OnIgnored)
    ON_MESSAGE(UM_CENTER_AUTH_SUCCEEDED, &CDlgNewLogin::OnIgnored)
    ON_MESSAGE(UM_CENTER_CONFIG_STAGE, &CDlgNewLogin::OnIgnored)
    ON_MESSAGE(UM_CENTER_USER_INFO, &CDlgNewLogin::OnIgnored)
END_MESSAGE_MAP()

CDlgNewLogin::CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pObserver(pObserver)
{
}

CDlgNewLogin::~CDlgNewLogin() = default;

bool CDlgNewLogin::IsRecreated()
{
    const CWinApp* app = AfxGetApp();
    return app && app->m_lpCmdLine && wcsstr(app->m_lpCmdLine, L"-recreate") != nullptr;
}

CAbsCenterManager* CDlgNewLogin::CenterManager() const
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc ? doc->m_pAbsCenterManager : nullptr;
}

BOOL CDlgNewLogin::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetSysBtnShow(FALSE, FALSE);
    if (CAbsCenterManager* center = CenterManager())
        center->SetNotifyWnd(m_hWnd);
    else if (m_pObserver && m_pObserver->PrepareLogin() && CenterManager())
        CenterManager()->SetNotifyWnd(m_hWnd);
    SetDlgItemText(IDC_USER, CConfigManager::Instance()->GetDefUser());
    if (!CenterManager())
        SetStatus(L"行情服务暂不可用");
    GotoDlgCtrl(GetDlgItem(IDC_USER));
    // Unattended runs (screenshots, demonstrations) name a user to log in with; it takes
    // the same road as a click on the button, so an account with a password still needs
    // one and is refused here.
    if (const char* user = std::getenv("VEXA_LOGIN_USER"); user && *user && CenterManager()) {
        SetDlgItemText(IDC_USER, CString(CA2W(user, CP_UTF8)));
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(m_hWnd, IDOK)));
    }
    return FALSE;
}

CString CDlgNewLogin::GetStatusText() const
{
    CString s;
    if (m_hWnd)
        GetDlgItemText(IDC_STATUS, s);
    return s;
}

void CDlgNewLogin::SetStatus(const CString& StrText) { SetDlgItemText(IDC_STATUS, StrText); }

void CDlgNewLogin::SetBusy(bool bBusy)
{
    m_bLogging = bBusy;
    for (int id : {int(IDOK), int(IDC_USER), int(IDC_PASSWORD)})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(!bBusy);
}

void CDlgNewLogin::OnOK()
{
    if (m_bLogging)
        return;
    CAbsCenterManager* center = CenterManager();
    if (!center) {
        SetStatus(L"行情服务暂不可用");
        return;
    }
    GetDlgItemText(IDC_USER, m_StrUser);
    m_StrUser.Trim();
    if (m_StrUser.IsEmpty()) {
        SetStatus(L"请输入用户名");
        GotoDlgCtrl(GetDlgItem(IDC_USER));
        return;
    }
    CString password;
    GetDlgItemText(IDC_PASSWORD, password);
    SetBusy(true);
    SetStatus(L"登录中...");
    const BOOL started = center->Login(m_StrUser, password);
    WipeText(password);
    SetDlgItemText(IDC_PASSWORD, L"");
    if (!started)
        SetBusy(false);  // the reason arrives as an authentication message
}

void CDlgNewLogin::OnCancel()
{
    // An attempt in flight is abandoned: its later messages no longer reach this window.
    if (CAbsCenterManager* center = CenterManager()) {
        if (center->GetNotifyWnd() == m_hWnd)
            center->SetNotifyWnd(nullptr);
        if (m_bLogging && center->GetLoginState() != ELSLoggedIn)
            center->SetLoginState(ELSIdle);
    }
    CDialogEx::OnCancel();
}

void CDlgNewLogin::OnDestroy()
{
    if (CAbsCenterManager* center = CenterManager())
        if (center->GetNotifyWnd() == m_hWnd)
            center->SetNotifyWnd(nullptr);
    CDialogEx::OnDestroy();
}

LRESULT CDlgNewLogin::OnAuthMessage(WPARAM wParam, LPARAM)
{
    // The text belongs to the receiver.
    CString* text = reinterpret_cast<CString*>(wParam);
    if (text) {
        SetStatus(*text);
        delete text;
    }
    SetBusy(false);
    return 0;
}

LRESULT CDlgNewLogin::OnProgressText(WPARAM wParam, LPARAM)
{
    CString* text = reinterpret_cast<CString*>(wParam);
    if (text) {
        if (m_bLogging)
            SetStatus(*text);
        delete text;
    }
    return 0;
}

LRESULT CDlgNewLogin::OnQuoteStage(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (!center || !m_bLogging)
        return 0;
    // The account only: the password was used by the authentication and is not kept.
    center->SetLoginAccount(m_StrUser, CString(), CConfigManager::Instance()->GetVersionNo());
    center->BeginConnect();
    center->ConnectQuoteServers(nullptr);
    return 0;
}

LRESULT CDlgNewLogin::OnQuoteConnected(WPARAM wParam, LPARAM)
{
    if (CAbsCenterManager* center = CenterManager())
        center->OnWndMsg0610(wParam);
    return 0;
}

LRESULT CDlgNewLogin::OnAllSynchronised(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (m_bLogging && center && center->GetLoginState() == ELSLoggedIn) {
        m_bLogging = false;
        EndDialog(IDOK);
    }
    return 0;
}

LRESULT CDlgNewLogin::OnIgnored(WPARAM, LPARAM) { return 0; }
