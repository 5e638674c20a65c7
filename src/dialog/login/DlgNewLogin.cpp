#include "dialog/login/DlgNewLogin.h"

#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "cefclient/ClientApp.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ServerList.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"

#include "app/Workspace.h"
#include "centerhub/OptimizeServer.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/DlgResponsibility.h"
#include "dialog/login/LoginLinks.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/NCButton.h"
#include "gdiplus.h"
#include "quotemodel/UiNotify.h"
#include "dialog/login/PrivateDataDownload.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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

T_LoginServer DefaultLoginServer()
{
    T_LoginServer def;
    def.m_StrName = L"DefaultHost";
    def.m_StrAddr = CConfigManager::Instance()->GetDefaultServerAddr();
    def.m_iPort = CConfigManager::Instance()->GetDefaultServerPort();
    def.m_iNetType = 0;
    return def;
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

namespace {
constexpr int kBodyWidth = 800, kBodyHeight = 390;  // below the 34-pixel caption strip
constexpr int kColumnLeft = 496, kColumnRight = 774;

bool IsIdleState(int iState) { return iState == ELSIdle || iState == ELSFailed || iState == ELSOfflineFailed; }
bool IsBusyState(int iState) { return iState == ELSLogging || iState == ELSConnecting || iState == ELSOfflineInit; }

// The heap text a message carries; freed by the holder.
struct PostedText {
    explicit PostedText(WPARAM w) : p(reinterpret_cast<CString*>(w)) {}
    ~PostedText() { delete p; }
    CString Text() const { return p ? *p : CString(); }
    CString* p;
};
} // namespace

IMPLEMENT_DYNAMIC(CDlgNewLogin, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNewLogin, CDialogEx)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(UM_CENTER_AUTH_AGAIN, &CDlgNewLogin::OnAuthenticateAgain)
    ON_MESSAGE(UM_CENTER_AUTH_SUCCEEDED, &CDlgNewLogin::OnAuthSucceeded)
    ON_MESSAGE(UM_CENTER_AUTH_MESSAGE, &CDlgNewLogin::OnAuthMessage)
    ON_MESSAGE(UM_CENTER_PROGRESS_TEXT, &CDlgNewLogin::OnProgressText)
    ON_MESSAGE(UM_CENTER_ALL_SYNCHRONISED, &CDlgNewLogin::OnMarketsSynchronised)
    ON_MESSAGE(UM_CENTER_CONFIG_STAGE, &CDlgNewLogin::OnRequestConfig)
    ON_MESSAGE(UM_CENTER_QUOTE_STAGE, &CDlgNewLogin::OnConnectQuoteServers)
    ON_MESSAGE(UM_LOGIN_CODE_SENT, &CDlgNewLogin::OnCodeSent)
    ON_MESSAGE(0x641, &CDlgNewLogin::OnDownloadPrivateData)
    ON_MESSAGE(0x999, &CDlgNewLogin::OnDropText)
    ON_MESSAGE(0x138C, &CDlgNewLogin::OnExtToolButtons)
    ON_MESSAGE(0xBD3, &CDlgNewLogin::OnJsCommand)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(0x60C, &CDlgNewLogin::OnForward)
    ON_MESSAGE(0x60D, &CDlgNewLogin::OnForward)
    ON_MESSAGE(0x60E, &CDlgNewLogin::OnForward)
    ON_MESSAGE(0x60F, &CDlgNewLogin::OnForward)
    ON_MESSAGE(UM_CENTER_QUOTE_CONNECTED, &CDlgNewLogin::OnForward)
    ON_MESSAGE(0x611, &CDlgNewLogin::OnForward)
    ON_MESSAGE(0x612, &CDlgNewLogin::OnForward)
    ON_MESSAGE(0x649, &CDlgNewLogin::OnForward)
    ON_MESSAGE(UM_CENTER_USER_INFO, &CDlgNewLogin::OnIgnored)
    ON_MESSAGE(UM_CENTER_MANUAL_SERVER, &CDlgNewLogin::OnChooseServer)
END_MESSAGE_MAP()

CDlgNewLogin::CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pObserver(pObserver)
{
}

CDlgNewLogin::~CDlgNewLogin()
{
    WipeText(m_StrPassword);
}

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

CAuthClientHolder* CDlgNewLogin::AuthClient() const
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc ? doc->m_pAuthClient : nullptr;
}

CString CDlgNewLogin::PhoneTokenPath() const { return PhoneLoginTokenPath(); }

bool CDlgNewLogin::IsLoggingIn() const
{
    const CAbsCenterManager* center = CenterManager();
    return center && IsBusyState(center->GetLoginState());
}

void CDlgNewLogin::ShowItem(int id, bool bShow)
{
    if (CWnd* p = GetDlgItem(id))
        p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgNewLogin::EnableItem(int id, bool bEnable)
{
    if (CWnd* p = GetDlgItem(id))
        p->EnableWindow(bEnable);
}

void CDlgNewLogin::SetCheck(int id, int iCheck)
{
    CheckDlgButton(id, iCheck ? BST_CHECKED : BST_UNCHECKED);
}

CString CDlgNewLogin::ItemText(int id) const
{
    CString s;
    if (m_hWnd)
        GetDlgItemText(id, s);
    return s;
}

void CDlgNewLogin::LayOut()
{
    // Client area = the body below the caption strip.
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    SetWindowPos(nullptr, 0, 0, kBodyWidth + rcWindow.Width() - rcClient.Width(),
                 kBodyHeight + rcWindow.Height() - rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int w = kColumnRight - kColumnLeft;
    auto place = [this](int id, int x, int y, int cx, int cy) {
        if (CWnd* p = GetDlgItem(id))
            p->MoveWindow(x, y, cx, cy, FALSE);
    };
    place(IDC_SETTINGS, kBodyWidth - 70, 4, 64, 22);
    place(IDC_TITLE, kColumnLeft, 50, 120, 32);
    place(IDC_USER, kColumnLeft, 100, w, 36);
    place(IDC_PASSWORD, kColumnLeft, 152, w, 36);
    place(IDC_CODE, kColumnLeft, 152, w - 100, 36);
    place(IDC_GET_CODE, kColumnRight - 96, 152, 96, 36);
    place(IDC_SAVE_PASSWORD, kColumnLeft, 204, 90, 20);
    place(IDC_AUTO_LOGIN, 637, 204, 70, 20);
    place(IDC_FORGOT, kColumnRight - 66, 204, 66, 20);
    place(IDC_AUTO_LOGIN_PHONE, kColumnLeft, 204, 76, 20);
    place(IDC_VOICE_LABEL, 572, 206, 116, 18);
    place(IDC_VOICE_LINK, 688, 204, kBodyWidth - 10 - 688, 20);
    place(IDC_VOICE_FIELD, 572, 204, kBodyWidth - 10 - 572, 20);
    place(IDC_LOGIN, kColumnLeft, 252, kColumnRight + 2 - kColumnLeft, 40);
    place(IDC_NOTICE, kColumnLeft, 298, w, 36);
    place(IDC_AGREEMENT, kColumnLeft, 334, 96, 18);
    place(IDC_STATUS, kColumnLeft, 356, w, 24);
}

void CDlgNewLogin::LoadServerList()
{
    m_aServers = LoadLoginServers();
    if (m_aServers.empty())
        m_aServers.push_back(DefaultLoginServer());
}

void CDlgNewLogin::LoadUsers()
{
    m_aUsers.clear();
    if (!LoadUserInfo(m_aUsers, &m_iServerIndex)) {
        m_StrAccount.Empty();
        m_StrPassword.Empty();
        m_iSavePassword = 0;
        m_iAutoLogin = 0;
        m_iShowScToolBar = 0;
        m_iAutoLoginPhone = 1;
        m_byLoginType = 1;
    }
}

BOOL CDlgNewLogin::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    RegisterLoginJsCommands(this, false);
    SetSysBtnShow(FALSE, FALSE);
    SetBackgroundColor(RGB(255, 255, 255), FALSE);
    LayOut();
    if (!CenterManager() && m_pObserver)
        m_pObserver->PrepareLogin();
    CAbsCenterManager* center = CenterManager();

    LoadServerList();
    LoadUsers();
    if (center)
        center->SetNotifyWnd(m_hWnd);
    if (m_aUsers.empty())
        m_aUsers.push_back(T_UsersInfo());
    m_iServerIndex = 0;
    for (const T_UsersInfo& u : m_aUsers) {
        if (!u.m_iLastUser)
            continue;
        m_StrAccount = u.m_StrUserName;
        m_StrPassword = u.m_StrPassword;
        m_iServerIndex = u.m_iServerIndex;
        m_iSavePassword = u.m_iSavePassword;
        m_iAutoLogin = u.m_iAutoLogin;
        m_iShowScToolBar = u.m_iShowScToolBar;
        m_iAutoLoginPhone = u.m_iAutoLoginPhone;
        m_byLoginType = u.m_iLoginType ? 1 : 0;
        break;
    }
    WriteLoginTrace(m_hWnd);
    CConfigManager* cfg = CConfigManager::Instance();
    if (cfg->GetMember() == 0 && !cfg->GetDefUser().IsEmpty()) {
        // A fixed account of the configuration; its password is never built in.
        EnableItem(IDC_USER, false);
        m_StrAccount = cfg->GetDefUser();
    }
    if (m_iAutoLogin)
        m_iSavePassword = 1;
    LoadProxy();
    SendDlgItemMessage(IDC_PASSWORD, EM_LIMITTEXT, 20);
    SendDlgItemMessage(IDC_USER, EM_LIMITTEXT, 50);
    SendDlgItemMessage(IDC_CODE, EM_LIMITTEXT, 20);
    SetDlgItemText(IDC_USER, m_StrAccount);
    SetDlgItemText(IDC_PASSWORD, m_StrPassword);
    SendDlgItemMessage(IDC_USER, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入手机号").GetString()));
    SendDlgItemMessage(IDC_PASSWORD, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入密码").GetString()));
    SendDlgItemMessage(IDC_CODE, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入验证码").GetString()));
    SetDlgItemText(IDC_NOTICE, LgConvertTS(L" 温馨提示: 未注册Tessaro账号的手机号，登\r\n 录时将自动注册，且代表您已经同意"));

    const bool bPasswordAuto = m_byLoginType == 1 && m_iAutoLogin && m_bAutoLoginAllowed;
    const bool bPhoneAuto = m_byLoginType == 0 && m_iAutoLoginPhone &&
                            ::GetFileAttributesW(PhoneTokenPath()) != INVALID_FILE_ATTRIBUTES;
    if (!IsRecreated() && (bPasswordAuto || bPhoneAuto)) {
        m_byCodeMode = 0;
        m_bAutoLoginScheduled = true;
        SetTimer(kTimerAutoLogin, 100, nullptr);
    }
    if (center) {
        center->SetSaveMarketInfo(cfg->GetSaveMarketInfo());
        if (center->IsOfflineStart())
            SetDlgItemText(IDC_LOGIN, LgConvertTS(L"脱机登录"));
    }
    SetCheck(IDC_SAVE_PASSWORD, m_iSavePassword);
    // The password page's link only when the configuration gives the page.
    m_bForgotPage = cfg->GetZhmmOn() != 0 && !cfg->GetZhmmUrl().IsEmpty();
    if (!cfg->GetZhmmBtnName().IsEmpty())
        SetDlgItemText(IDC_FORGOT, LgConvertTS(cfg->GetZhmmBtnName()) + L"?");
    GotoDlgCtrl(GetDlgItem(IDC_USER));
    UpdateControlsForState(center ? center->GetLoginState() : ELSIdle);
    SetTimer(kTimerIdleCheck, 1000, nullptr);
    OnSimplifiedChinese();
    if (m_byLoginType)
        OnPasswordMode();
    else
        OnPhoneMode();
    if (!center)
        SetStatusText(L"行情服务暂不可用");

    // Unattended runs (screenshots, demonstrations) name a user to log in with by password;
    // without VEXA_LOGIN_PASSWORD the name stands in for it (a guest's password is not checked).
    if (const char* user = std::getenv("VEXA_LOGIN_USER"); user && *user && center) {
        const char* pwd = std::getenv("VEXA_LOGIN_PASSWORD");
        OnPasswordMode();
        SetDlgItemText(IDC_USER, CString(CA2W(user, CP_UTF8)));
        SetDlgItemText(IDC_PASSWORD, CString(CA2W(pwd && *pwd ? pwd : user, CP_UTF8)));
        KillTimer(kTimerAutoLogin);
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    }
    return FALSE;
}

BOOL CDlgNewLogin::OnEraseBkgnd(CDC* pDC)
{
    CDialogEx::OnEraseBkgnd(pDC);
    // The banner at the left of the body: the configured login title over the brand colour.
    CRect rc;
    GetClientRect(&rc);
    CRect rcBanner(rc.left, rc.top, kColumnLeft - 24, rc.bottom);
    pDC->FillSolidRect(&rcBanner, RGB(251, 99, 103));
    // The banner picture of the interface language (the service's, else the one shipped).
    const CString StrBanner = IsSimplifiedChinese() ? CPathFactory::GetImageLoginTopPathSimple()
                                                    : CPathFactory::GetImageLoginTopPathTraditional();
    if (std::unique_ptr<Gdiplus::Image> pBanner(ImageFromFile(StrBanner));
        pBanner && pBanner->GetLastStatus() == Gdiplus::Ok && pBanner->GetWidth() > 0) {
        Gdiplus::Graphics g(pDC->GetSafeHdc());
        g.DrawImage(pBanner.get(), int(rcBanner.left), int(rcBanner.top), rcBanner.Width(), rcBanner.Height());
    }
    CString StrTitle = CConfigManager::Instance()->GetLoginTitleText();
    if (StrTitle.IsEmpty())
        StrTitle = AfxGetAppName() ? CString(AfxGetAppName()) : CString();
    CFont font;
    font.CreatePointFont(200, L"微软雅黑");
    CFont* pOld = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->DrawText(LgConvertTS(StrTitle), &rcBanner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(pOld);
    return TRUE;
}

CString CDlgNewLogin::GetStatusText() const { return ItemText(IDC_STATUS); }

void CDlgNewLogin::SetStatusText(const CString& StrText)
{
    CString s = StrText;
    if (m_iProgressRange > 0 && m_iProgressPos >= 1 && m_iProgressPos <= m_iProgressRange) {
        CString StrStep;
        StrStep.Format(L" (%d/%d)", m_iProgressPos, m_iProgressRange);
        s += StrStep;
    }
    if (m_hWnd)
        SetDlgItemText(IDC_STATUS, LgConvertTS(s));
}

void CDlgNewLogin::SetProgress(int iPos, int iRange)
{
    if (iRange >= 0)
        m_iProgressRange = iRange;
    m_iProgressPos = iPos;
}

void CDlgNewLogin::UpdateControlsForState(int iState)
{
    const bool bIdle = IsIdleState(iState);
    if (!bIdle && !IsBusyState(iState))
        return;
    for (int id : {int(IDC_LOGIN), int(IDC_SAVE_PASSWORD), int(IDC_AUTO_LOGIN), int(IDC_GET_CODE), int(IDC_USER),
                   int(IDC_PASSWORD), int(IDC_CODE), int(IDC_TITLE), int(IDC_FORGOT), int(IDC_VOICE_LINK)})
        EnableItem(id, bIdle);
    if (bIdle)
        m_iProgressRange = 0;
}

void CDlgNewLogin::SwitchLoginMode(int iType)
{
    m_byLoginType = BYTE(iType ? 1 : 0);
    const bool bPassword = m_byLoginType == 1;
    for (int id : {int(IDC_SAVE_PASSWORD), int(IDC_AUTO_LOGIN), int(IDC_PASSWORD)})
        ShowItem(id, bPassword);
    ShowItem(IDC_FORGOT, bPassword && m_bForgotPage);
    for (int id : {int(IDC_AUTO_LOGIN_PHONE), int(IDC_CODE), int(IDC_GET_CODE), int(IDC_VOICE_LABEL), int(IDC_AGREEMENT),
                   int(IDC_NOTICE)})
        ShowItem(id, !bPassword);
    GotoDlgCtrl(GetDlgItem(IDC_USER));
    SetStatusText(CString());
    // A voice countdown keeps its field in phone mode.
    if (m_bVoiceFieldShown && !bPassword) {
        ShowItem(IDC_VOICE_LINK, false);
        ShowItem(IDC_VOICE_LABEL, false);
        ShowItem(IDC_VOICE_FIELD, true);
    } else {
        ShowItem(IDC_VOICE_FIELD, false);
    }
}

void CDlgNewLogin::OnPasswordMode()
{
    SwitchLoginMode(1);
    SetCheck(IDC_AUTO_LOGIN, m_iAutoLogin);
    ShowItem(IDC_VOICE_LINK, false);
    ShowItem(IDC_VOICE_LABEL, false);
    SetDlgItemText(IDC_TITLE, LgConvertTS(L"账号登录"));
    CWnd* pUser = GetDlgItem(IDC_USER);
    if (pUser) {
        pUser->ModifyStyle(ES_NUMBER, 0);
        pUser->SendMessage(EM_LIMITTEXT, 0);
    }
}

void CDlgNewLogin::OnPhoneMode()
{
    SwitchLoginMode(0);
    SetCheck(IDC_AUTO_LOGIN_PHONE, m_iAutoLoginPhone);
    if (!m_bVoiceFieldShown)
        ShowItem(IDC_VOICE_LINK, true);
    SetDlgItemText(IDC_TITLE, LgConvertTS(L"账号登录"));
    if (!ItemText(IDC_USER).IsEmpty())
        CheckPhoneNumber();
    if (CWnd* pUser = GetDlgItem(IDC_USER)) {
        pUser->ModifyStyle(0, ES_NUMBER);
        pUser->SendMessage(EM_LIMITTEXT, 11);
    }
}

void CDlgNewLogin::OnAccountChanged()
{
    const T_UsersInfo* pLast = nullptr;
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_iLastUser) {
            pLast = &u;
            break;
        }
    if (!pLast)
        return;
    if (ItemText(IDC_USER).CompareNoCase(pLast->m_StrUserName) == 0) {
        SetDlgItemText(IDC_PASSWORD, pLast->m_StrPassword);
        m_iServerIndex = pLast->m_iServerIndex;
        m_iSavePassword = pLast->m_iSavePassword;
        m_iAutoLogin = pLast->m_iAutoLogin;
        m_iShowScToolBar = pLast->m_iShowScToolBar;
        SetCheck(IDC_SAVE_PASSWORD, m_iSavePassword);
        SetCheck(IDC_AUTO_LOGIN, m_iAutoLogin);
    } else if (!ItemText(IDC_PASSWORD).IsEmpty()) {
        SetDlgItemText(IDC_PASSWORD, L"");
    }
}

bool CDlgNewLogin::CheckPhoneNumber()
{
    if (IsValidPhoneNumber(ItemText(IDC_USER)))
        return true;
    SetStatusText(L"输入的手机号格式不正确");
    return false;
}

void CDlgNewLogin::OnGetCode(bool bVoice)
{
    if (!CheckPhoneNumber())
        return;
    if (!m_Countdown.IsRunning()) {
        m_Countdown.Start(bVoice);
        if (bVoice) {
            m_bVoiceFieldShown = true;
            ShowItem(IDC_VOICE_LINK, false);
            ShowItem(IDC_VOICE_LABEL, false);
            ShowItem(IDC_VOICE_FIELD, true);
            SetDlgItemText(IDC_VOICE_FIELD, LgConvertTS(L"语音验证码拨打中"));
        }
        EnableItem(IDC_GET_CODE, false);
        SetDlgItemText(IDC_GET_CODE, m_Countdown.ButtonText());
        SetTimer(bVoice ? kTimerVoiceCountdown : kTimerSmsCountdown, 1000, nullptr);
        // The SMS request goes to the configured address, the voice request to the same service.
        CString StrAddress = CUrlConfig::Instance()->GetUrl(L"reqCheckVerificationCode");
        if (bVoice && !StrAddress.IsEmpty()) {
            const int iHost = StrAddress.Find(L"://");
            const int iPath = iHost < 0 ? -1 : StrAddress.Find(L'/', iHost + 3);
            StrAddress = (iPath < 0 ? StrAddress : StrAddress.Left(iPath)) + L"/customer/sendSmsVoices";
        }
        SendCodeRequest(m_hWnd, bVoice ? 2 : 4, ItemText(IDC_USER), StrAddress);
    }
    SetStatusText(CString());
}

void CDlgNewLogin::OnCountdownTick(UINT_PTR nIDEvent)
{
    if (m_Countdown.Tick()) {
        SetDlgItemText(IDC_GET_CODE, m_Countdown.ButtonText());
        return;
    }
    KillTimer(nIDEvent);
    EnableItem(IDC_GET_CODE, true);
    SetDlgItemText(IDC_GET_CODE, LgConvertTS(m_Countdown.ButtonText()));
    if (nIDEvent == kTimerVoiceCountdown) {
        m_bVoiceFieldShown = false;
        ShowItem(IDC_VOICE_FIELD, false);
        ShowItem(IDC_VOICE_LINK, m_byLoginType == 0);
        ShowItem(IDC_VOICE_LABEL, m_byLoginType == 0);
    }
}

LRESULT CDlgNewLogin::OnCodeSent(WPARAM wParam, LPARAM lParam)
{
    PostedText text{WPARAM(lParam)};
    if (wParam) {
        if (m_Countdown.IsVoice())
            SetStatusText(CString(L"语音验证码已发送，请注意接听来自") +
                          CUrlConfig::Instance()->GetUrl(L"voiceCallNumber") + L"的电话来电");
        else
            SetStatusText(L"短信验证码已发送，请注意查收！");
    } else {
        SetStatusText(text.Text());
    }
    return 0;
}

BOOL CDlgNewLogin::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_USER && code == EN_CHANGE) {
        OnAccountChanged();
        return TRUE;
    }
    if (code != BN_CLICKED && lParam)
        return CDialogEx::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_LOGIN:
        DoLogin();
        return TRUE;
    case IDC_SAVE_PASSWORD:
        m_iSavePassword = !m_iSavePassword;
        SetCheck(IDC_SAVE_PASSWORD, m_iSavePassword);
        if (!m_iSavePassword && m_iAutoLogin) {
            m_iAutoLogin = 0;
            SetCheck(IDC_AUTO_LOGIN, 0);
        }
        return TRUE;
    case IDC_AUTO_LOGIN:
        m_byLoginType = 1;
        m_iAutoLogin = !m_iAutoLogin;
        SetCheck(IDC_AUTO_LOGIN, m_iAutoLogin);
        if (m_iAutoLogin) {
            m_iSavePassword = 1;
            SetCheck(IDC_SAVE_PASSWORD, 1);
        }
        return TRUE;
    case IDC_AUTO_LOGIN_PHONE:
        m_byLoginType = 0;
        m_iAutoLoginPhone = !m_iAutoLoginPhone;
        SetCheck(IDC_AUTO_LOGIN_PHONE, m_iAutoLoginPhone);
        return TRUE;
    case IDC_GET_CODE:
        OnGetCode(false);
        return TRUE;
    case IDC_VOICE_LINK:
        OnGetCode(true);
        return TRUE;
    case IDC_TITLE:
        OnPasswordMode();
        return TRUE;
    case IDC_AGREEMENT:
        OnUserAgreement();
        return TRUE;
    case IDC_FORGOT:
        OpenForgotPasswordPage(this);
        return TRUE;
    case IDC_SETTINGS:
        OnConnectSettings();
        return TRUE;
    default:
        break;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgNewLogin::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
        return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == ::GetDlgItem(m_hWnd, IDC_LOGIN))
        m_byCodeMode = 1;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        const int second = m_byLoginType ? IDC_PASSWORD : IDC_CODE;
        const HWND hFocus = ::GetFocus();
        GotoDlgCtrl(GetDlgItem(hFocus == ::GetDlgItem(m_hWnd, IDC_USER) ? second : IDC_USER));
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgNewLogin::OnOK()
{
    DoLogin();
}

void CDlgNewLogin::ResetLogin()
{
    m_iAttemptIndex = 0;
    m_bClientReuse = true;
    m_iProgressPos = 0;
    SetStatusText(L"未登录");
    if (CAbsCenterManager* center = CenterManager())
        center->ResetAttempt();
}

void CDlgNewLogin::DoLogin()
{
    CAbsCenterManager* center = CenterManager();
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!center || !doc) {
        SetStatusText(L"行情服务暂不可用");
        return;
    }
    m_StrAccount = ItemText(IDC_USER);
    WipeText(m_StrPassword);
    m_StrPassword = ItemText(IDC_PASSWORD);
    m_StrCode = ItemText(IDC_CODE);
    center->SetGuestLogin(false);
    if (center->IsOfflineStart()) {
        OnOfflineLogin();
        return;
    }
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_StrUserName == m_StrAccount) {
            doc->m_bShowScToolBar = u.m_iShowScToolBar;
            break;
        }
    if (CPlexarApp* app = GetPlexarApp())
        app->m_bDefaultAccount = 0;
    OfflineLoginChosen = false;
    ResetLogin();
    if (!IsIdleState(center->GetLoginState()))
        return;  // an attempt runs: Enter only resets the step count
    m_StrAccount.Trim();
    m_StrPassword.Trim();
    m_StrCode.Trim();
    if (m_byLoginType == 0) {
        if (m_byCodeMode && (m_StrAccount.IsEmpty() || m_StrCode.IsEmpty())) {
            SetStatusText(L"请输入手机号/验证码");
            return;
        }
        if (!CheckPhoneNumber())
            return;
    } else if (m_StrAccount.IsEmpty() || m_StrPassword.IsEmpty()) {
        SetStatusText(L"请输入手机号/密码");
        return;
    }
    if (m_iServerIndex < 0) {
        ShowToastMessage(LgConvertTS(L"请选择服务器"), 0, 2000);
        return;
    }
    if (m_iServerIndex >= int(m_aServers.size()))
        m_iServerIndex = 0;
    COptimizeServer::Instance()->SetSortMode(m_iManualServerChoice ? 0 : 1);
    COptimizeServer::Instance()->SetOwner(m_hWnd);
    SetStatusText(L"提示：认证中...");
    StartLogin(m_iServerIndex);
}

void CDlgNewLogin::CreateAuthClient()
{
    // The embedded login component is the center manager's: a fresh attempt takes it again.
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* center = CenterManager();
    if (!doc || !center)
        return;
    center->SetLoginState(ELSIdle);
    doc->m_pAuthClient = center->GetAuthClientHolder();
}

bool CDlgNewLogin::CallLogin(CAuthClientHolder* pAuth)
{
    if (m_byLoginType == 1)
        pAuth->Login(m_StrAccount, m_StrPassword);
    else if (m_byCodeMode)
        pAuth->LoginWithCode(m_StrAccount, m_StrCode);
    else if (!pAuth->AutoLogin()) {
        SetStatusText(L"自动登录已失效,请使用账号/验证码登录！！！");
        m_byCodeMode = 1;
        return false;
    }
    return true;
}

bool CDlgNewLogin::StartLogin(int iIndex)
{
    const int i = iIndex < 0 ? m_iAttemptIndex : iIndex;
    if (i < 0 || m_aServers.empty() || i >= int(m_aServers.size()))
        return false;
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* center = CenterManager();
    if (!doc || !center)
        return false;
    if (!m_bClientReuse)
        CreateAuthClient();
    m_bClientReuse = false;
    doc->m_bAutoLogin = m_iAutoLogin;
    doc->m_bAutoLoginPhone = m_iAutoLoginPhone;
    doc->m_bLoginByAccount = m_byLoginType;
    LoadProxy();  // the quote connection goes through the account's proxy
    const T_LoginServer& server = m_aServers[size_t(i)];
    SetStatusText(L"提示：认证中...");
    COptimizeServer::Instance()->SetNetType(server.m_iNetType);
    CAuthClientHolder* pAuth = AuthClient();
    if (!pAuth || !pAuth->IsLoaded()) {
        // The component could not start: say why and end the attempt.
        const CString StrFail = pAuth ? pAuth->GetFailText() : CString();
        SetStatusText(StrFail.IsEmpty() ? CString(L"认证组件无法启动") : StrFail);
        center->SetLoginState(ELSFailed);
        UpdateControlsForState(ELSFailed);
        return false;
    }
    pAuth->Init(server.m_StrAddr, L"Mozilla/5.0");
    doc->m_StrLoginServer = server.m_StrAddr;
    if (!CallLogin(pAuth))
        return false;
    if (center->GetLoginState() != ELSFailed)  // a refusal already said why and ended it
        center->SetLoginState(ELSLogging);
    UpdateControlsForState(center->GetLoginState());
    if (iIndex < 0)
        ++m_iAttemptIndex;
    return true;
}

LRESULT CDlgNewLogin::OnAuthMessage(WPARAM wParam, LPARAM lParam)
{
    PostedText text(wParam);
    SetStatusText(text.Text());
    CAbsCenterManager* center = CenterManager();
    if (lParam != 1 || !StartLogin(-1)) {
        if (center) {
            center->SetLoginState(ELSFailed);
            UpdateControlsForState(ELSFailed);
        }
        if (lParam == 1)
            SetStatusText(text.Text());  // the last server's answer stays
    }
    if (center)
        center->ResetAttempt();
    return 0;
}

LRESULT CDlgNewLogin::OnAuthenticateAgain(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    CAuthClientHolder* pAuth = AuthClient();
    if (!center || !pAuth || !pAuth->IsLoaded())
        return 0;
    if (!CallLogin(pAuth))
        return 0;
    center->SetLoginState(ELSLogging);
    UpdateControlsForState(ELSLogging);
    return 0;
}

LRESULT CDlgNewLogin::OnAuthSucceeded(WPARAM wParam, LPARAM lParam)
{
    CAbsCenterManager* center = CenterManager();
    if (m_byLoginType == 1)
        ::DeleteFileW(PhoneTokenPath());
    if (center) {
        UpdateControlsForState(center->GetLoginState());
        center->SetAuthPending(0);
    }
    if (lParam > 0)
        SetProgress(int(wParam), int(lParam));
    SetStatusText(L"提示：认证成功！");
    // The portal user and token the authentication handed over go with the web pages.
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument())) {
        const CHttpExtendDataManager* pData = CHttpExtendDataManager::Instance();
        pDoc->m_iPortalUserId = pData->GetUserId();
        pDoc->m_StrAccessToken = CString(CA2W(pData->GetAccessToken(), CP_UTF8));
    }
    T_UsersInfo user;
    user.m_StrUserName = m_StrAccount;
    user.m_StrPassword = m_StrPassword;
    user.m_iSavePassword = m_iSavePassword;
    user.m_iServerIndex = m_iServerIndex;
    user.m_iAutoLogin = m_iAutoLogin;
    user.m_iAutoLoginPhone = m_iAutoLoginPhone;
    user.m_iShowScToolBar = m_iShowScToolBar;
    user.m_iLoginType = m_byLoginType;
    SaveUserInfo(user, int(m_aServers.size()));
    CopyPublicWorkspaceFiles(m_StrAccount);
    if (CPlexarApp* app = GetPlexarApp()) {
        app->ScanWorkspaceFiles(m_StrAccount, nullptr);
        app->m_bDefaultAccount = IsConfiguredDefaultAccount(m_StrAccount, m_StrPassword) ? 1 : 0;
    }
    return 0;
}

LRESULT CDlgNewLogin::OnRequestConfig(WPARAM, LPARAM)
{
    SetStatusText(L"请求配置信息...");
    if (CAbsCenterManager* center = CenterManager())
        center->SetRequestStage(3);
    if (CAuthClientHolder* pAuth = AuthClient()) {
        pAuth->RequestConfig();
        pAuth->RequestUserData();
    }
    return 0;
}

LRESULT CDlgNewLogin::OnConnectQuoteServers(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (!center || !AuthClient())
        return 0;
    // The account only: the password was used by the authentication and is not kept.
    center->SetLoginAccount(m_StrAccount, CString(), CConfigManager::Instance()->GetVersionNo());
    center->BeginConnect();
    SetStatusText(L"连接行情服务器...");
    center->ConnectQuoteServers(m_Proxy.m_iType != CProxyInfo::EPTNone ? &m_Proxy : nullptr);
    return 0;
}

LRESULT CDlgNewLogin::OnProgressText(WPARAM wParam, LPARAM)
{
    PostedText text(wParam);
    ++m_iProgressPos;
    SetStatusText(text.Text());
    return 0;
}

LRESULT CDlgNewLogin::OnMarketsSynchronised(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (!center)
        return 0;
    ++m_iProgressPos;
    SetStatusText(L"提示：同步所有市场完成！");
    center->SetNotifyWnd(nullptr);
    WipeText(m_StrPassword);
    EndDialog(IDOK);
    return 0;
}

LRESULT CDlgNewLogin::OnForward(WPARAM wParam, LPARAM lParam)
{
    CAbsCenterManager* center = CenterManager();
    if (!center)
        return 0;
    const UINT uMsg = GetCurrentMessage()->message;
    if (uMsg == 0x610)
        SetStatusText(L"连接服务器成功, 开始请求市场信息...");
    ForwardLoginCenterMessage(*center, uMsg, wParam, lParam);
    return 0;
}

LRESULT CDlgNewLogin::OnDownloadPrivateData(WPARAM, LPARAM)
{
    // On a worker: the login goes on meanwhile.
    CAbsCenterManager* center = CenterManager();
    CAuthClientHolder* pAuth = AuthClient();
    if (!center || !pAuth || !pAuth->IsLoaded())
        return 0;
    const CString StrUser = center->GetUserName().IsEmpty() ? m_StrAccount : center->GetUserName();
    TheUserPrivateDataDownload().Start(pAuth->GetPrivateDataUrl(), CPathFactory::GetPrivatePath(), StrUser);
    return 0;
}

LRESULT CDlgNewLogin::OnDropText(WPARAM, LPARAM lParam)
{
    delete reinterpret_cast<CString*>(lParam);
    return 0;
}

LRESULT CDlgNewLogin::OnIgnored(WPARAM, LPARAM) { return 0; }

LRESULT CDlgNewLogin::OnExtToolButtons(WPARAM, LPARAM)
{
    CConfigManager* cfg = CConfigManager::Instance();
    std::map<int, T_AuthLink>& mapButtons = cfg->GetAuthLinkMap();
    mapButtons.clear();
    CAuthClientHolder* pAuth = AuthClient();
    if (!pAuth || !pAuth->GetUser())
        return 0;
    const std::vector<T_AuthLink> aLinks = cfg->GetAuthLinks();
    for (size_t i = 0; i < aLinks.size(); ++i)
        mapButtons.emplace(9301 + int(i), aLinks[i]);  // a key already there keeps its entry
    return 0;
}

LRESULT CDlgNewLogin::OnJsCommand(WPARAM, LPARAM lParam) { return HandleLoginJsCall(lParam); }

void CDlgNewLogin::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The free body: the configured link, and the window follows the mouse as by its caption.
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(point)) {
        OpenConfiguredLoginLeftLink();
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
        return;
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CDlgNewLogin::OnSimplifiedChinese()
{
    CLanguage& Lang = CLanguage::GetInistance();
    CArray<T_LanguageItem, const T_LanguageItem&> aItems;
    Lang.GetLanguageList(aItems);
    for (INT_PTR i = 0; i < aItems.GetSize(); ++i)
        if (aItems[i].m_eType == ELTSimplifiedChinese && !aItems[i].m_StrId.IsEmpty()) {
            Lang.Set(aItems[i].m_StrId);
            Lang.TranslateDialog(this, IDD);
            SendDlgItemMessage(IDC_USER, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入手机号").GetString()));
            SendDlgItemMessage(IDC_PASSWORD, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入密码").GetString()));
            SendDlgItemMessage(IDC_CODE, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入验证码").GetString()));
            break;
        }
    CNCButton::SetLanguageStatus(TRUE);
    SetSimplifiedChinese(TRUE);
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
    Invalidate(TRUE);
}

void CDlgNewLogin::OnOfflineLogin()
{
    CAbsCenterManager* center = CenterManager();
    if (!center)
        return;
    OfflineLoginChosen = true;
    center->EnterOfflineMode(1);
    const T_UsersInfo* pLast = nullptr;
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_iLastUser && !u.m_StrUserName.IsEmpty()) {
            pLast = &u;
            break;
        }
    if (!pLast) {
        SetStatusText(L"未登录用户，禁止进行脱机登录！");
        return;
    }
    SetStatusText(L"脱机数据初始化...");
    UpdateControlsForState(ELSOfflineInit);
    CString StrError;
    if (center->OfflineLogin(pLast->m_StrUserName, StrError)) {
        center->SetNotifyWnd(nullptr);
        EndDialog(IDOK);
        return;
    }
    UpdateControlsForState(ELSOfflineFailed);
    SetStatusText(StrError.IsEmpty() ? CString(L"脱机登录失败！") : StrError);
}

bool CDlgNewLogin::LoadProxy(T_ProxySetting* pSetting)
{
    m_iUseProxy = 0;
    m_iGreenChannel = 0;
    m_Proxy = CProxyInfo();
    T_ProxyFile File;
    if (m_StrAccount.IsEmpty() || !LoadProxyInfo(m_StrAccount, File))
        return false;
    m_iUseProxy = File.m_iUseProxy;
    m_iGreenChannel = File.m_iGreenChannel;
    if (pSetting)
        *pSetting = File.m_Proxy;
    const int iType = File.m_Proxy.m_iProxyType;
    if (m_iUseProxy && iType >= CProxyInfo::EPTHttp && iType <= CProxyInfo::EPTSocks5) {
        m_Proxy.m_iType = iType;
        m_Proxy.m_StrAddress = File.m_Proxy.m_StrAddress;
        m_Proxy.m_iPort = File.m_Proxy.m_iPort;
        m_Proxy.m_StrUserName = File.m_Proxy.m_StrUserName;
        m_Proxy.m_StrPassword = File.m_Proxy.m_StrPassword;
    }
    WipeText(File.m_Proxy.m_StrPassword);
    return true;
}

void CDlgNewLogin::OnConnectSettings()
{
    m_StrAccount = ItemText(IDC_USER);
    m_StrAccount.Trim();
    CDlgConnectSet Dlg(this);
    T_ProxySetting Setting;
    if (LoadProxy(&Setting))
        Dlg.SetProxySetting(Setting);
    WipeText(Setting.m_StrPassword);
    int iServerIndex = 0;
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_StrUserName == m_StrAccount) {
            iServerIndex = u.m_iServerIndex;
            break;
        }
    Dlg.SetConnectOptions(m_StrAccount, m_iUseProxy, iServerIndex, m_iManualServerChoice, m_iGreenChannel);
    if (Dlg.DoModal() == 0)
        return;
    std::vector<T_UsersInfo> aUsers;
    if (LoadUserInfo(aUsers))
        m_aUsers = aUsers;
    m_iManualServerChoice = Dlg.GetManualChoice();
    m_iServerIndex = Dlg.GetServerIndex();
    LoadProxy();  // what was saved applies to the next attempt
}

void CDlgNewLogin::RunManualChoice(const CArray<CServerState, const CServerState&>& aStates)
{
    CDlgManual Dlg(this);
    Dlg.SetServerStates(aStates);
    Dlg.DoModal();
}

LRESULT CDlgNewLogin::OnChooseServer(WPARAM, LPARAM lParam)
{
    // The states stay the sender's: it sends the message and keeps the array.
    if (const auto* pStates = reinterpret_cast<const CArray<CServerState, const CServerState&>*>(lParam))
        RunManualChoice(*pStates);
    return 0;
}

void CDlgNewLogin::OnUserAgreement()
{
    CDlgResponsibility dlg(nullptr, TRUE);
    dlg.SetFileName(L"useragreement-simplified.rtf");
    dlg.DoModal();
}

void CDlgNewLogin::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case COptimizeServer::kTimerId:
        COptimizeServer::Instance()->OnMyTimer(nIDEvent);
        break;
    case kTimerAutoLogin:
        KillTimer(kTimerAutoLogin);
        m_bAutoLoginScheduled = false;
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
        break;
    case kTimerSmsCountdown:
    case kTimerVoiceCountdown:
        OnCountdownTick(nIDEvent);
        break;
    case kTimerIdleCheck: {
        const CAbsCenterManager* center = CenterManager();
        if (center && IsIdleState(center->GetLoginState())) {
            const bool bAccount = !ItemText(IDC_USER).IsEmpty();
            EnableItem(IDC_LOGIN, bAccount);
            EnableItem(IDC_GET_CODE, bAccount && !m_Countdown.IsRunning());
        }
        break;
    }
    default:
        CDialogEx::OnTimer(nIDEvent);
        break;
    }
}

void CDlgNewLogin::OnCancel()
{
    // An attempt in flight is abandoned: its later messages no longer reach this window.
    if (CAbsCenterManager* center = CenterManager()) {
        if (center->GetNotifyWnd() == m_hWnd)
            center->SetNotifyWnd(nullptr);
        if (IsBusyState(center->GetLoginState()))
            center->SetLoginState(ELSIdle);
    }
    CDialogEx::OnCancel();
}

void CDlgNewLogin::OnDestroy()
{
    for (UINT_PTR id : {UINT_PTR(kTimerIdleCheck), UINT_PTR(kTimerAutoLogin), UINT_PTR(kTimerSmsCountdown),
                        UINT_PTR(kTimerVoiceCountdown)})
        KillTimer(id);
    if (CAbsCenterManager* center = CenterManager())
        if (center->GetNotifyWnd() == m_hWnd)
            center->SetNotifyWnd(nullptr);
    WriteLoginTrace(nullptr);
    UnregisterLoginJsCommands(this);
    CDialogEx::OnDestroy();
}
