#include "dialog/login/LoginDlgBase.h"

#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/Workspace.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/ServerList.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/GatepassHelper.h"
#include "dialog/login/LoginLinks.h"
#include "dialog/login/LoginSupport.h"
#include "dialog/login/PrivateDataDownload.h"
#include "quotemodel/Language.h"

#include <algorithm>

namespace {
// The heap text a message carries; freed by the holder.
struct PostedText {
    explicit PostedText(WPARAM w) : p(reinterpret_cast<CString*>(w)) {}
    ~PostedText() { delete p; }
    CString Text() const { return p ? *p : CString(); }
    CString* p;
};
} // namespace

void WipeLoginText(CString& s)
{
    if (!s.IsEmpty()) {
        LPTSTR p = s.GetBuffer();
        std::fill(p, p + s.GetLength(), L'\0');
        s.ReleaseBuffer(0);
    }
}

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

CString LoadCalendarTipIp(const CString& StrPath)
{
    const CString path = StrPath.IsEmpty() ? CPathFactory::GetServerInfoPath() : StrPath;
    CXmlDocument doc;
    if (path.IsEmpty() || !doc.LoadFile(path.GetString()) || !doc.RootElement())
        return CString();
    const TiXmlElement* pTips = doc.RootElement()->FirstChildElement("CalendarTipInfo");
    const TiXmlElement* pFirst = pTips ? pTips->FirstChildElement() : nullptr;
    if (!pFirst)
        return CString();
    std::wstring ip = GetXmlAttrW(pFirst, "IP");
    if (ip.size() > 1023)
        ip.resize(1023);
    return CString(ip.c_str());
}

BEGIN_TEMPLATE_MESSAGE_MAP(CLoginDlgBase, TDialog, TDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_CENTER_AUTH_SUCCEEDED, &CLoginDlgBase::OnAuthSucceeded)
    ON_MESSAGE(UM_CENTER_AUTH_MESSAGE, &CLoginDlgBase::OnAuthMessage)
    ON_MESSAGE(UM_CENTER_PROGRESS_TEXT, &CLoginDlgBase::OnProgressText)
    ON_MESSAGE(UM_CENTER_ALL_SYNCHRONISED, &CLoginDlgBase::OnMarketsSynchronised)
    ON_MESSAGE(UM_CENTER_QUOTE_STAGE, &CLoginDlgBase::OnConnectQuoteServers)
    ON_MESSAGE(0x641, &CLoginDlgBase::OnDownloadPrivateData)
    ON_MESSAGE(0x999, &CLoginDlgBase::OnDropText)
    ON_MESSAGE(0xBD3, &CLoginDlgBase::OnJsCommand)
    ON_MESSAGE(0x60C, &CLoginDlgBase::OnForward)
    ON_MESSAGE(0x60D, &CLoginDlgBase::OnForward)
    ON_MESSAGE(0x60E, &CLoginDlgBase::OnForward)
    ON_MESSAGE(0x60F, &CLoginDlgBase::OnForward)
    ON_MESSAGE(UM_CENTER_QUOTE_CONNECTED, &CLoginDlgBase::OnForward)
    ON_MESSAGE(0x611, &CLoginDlgBase::OnForward)
    ON_MESSAGE(0x612, &CLoginDlgBase::OnForward)
    ON_MESSAGE(0x649, &CLoginDlgBase::OnForward)
    ON_MESSAGE(UM_CENTER_USER_INFO, &CLoginDlgBase::OnIgnored)
    ON_MESSAGE(UM_CENTER_MANUAL_SERVER, &CLoginDlgBase::OnChooseServer)
END_MESSAGE_MAP()

template <class TDialog>
CLoginDlgBase<TDialog>::CLoginDlgBase(UINT nIDTemplate, CAbsLoginDlgObserver* pObserver, CWnd* pParent)
    : TDialog(nIDTemplate, pParent), m_pObserver(pObserver)
{
}

template <class TDialog>
CLoginDlgBase<TDialog>::~CLoginDlgBase()
{
    // Normally gone with the window already; never left pointing at a deleted dialog.
    UnregisterJsBridgeWindow(static_cast<CWnd*>(this));
    WipeLoginText(m_StrPassword);
}

template <class TDialog>
bool CLoginDlgBase<TDialog>::IsIdleState(int iState)
{
    return iState == ELSIdle || iState == ELSFailed || iState == ELSOfflineFailed;
}

template <class TDialog>
bool CLoginDlgBase<TDialog>::IsBusyState(int iState)
{
    return iState == ELSLogging || iState == ELSConnecting || iState == ELSOfflineInit;
}

template <class TDialog>
CAbsCenterManager* CLoginDlgBase<TDialog>::CenterManager() const
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc ? doc->m_pAbsCenterManager : nullptr;
}

template <class TDialog>
CAuthClientHolder* CLoginDlgBase<TDialog>::AuthClient() const
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc ? doc->m_pAuthClient : nullptr;
}

template <class TDialog>
CString CLoginDlgBase<TDialog>::ItemText(int id) const
{
    CString s;
    if (this->m_hWnd)
        this->GetDlgItemText(id, s);
    return s;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::ShowItem(int id, bool bShow)
{
    if (CWnd* p = this->GetDlgItem(id))
        p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

template <class TDialog>
void CLoginDlgBase<TDialog>::EnableItem(int id, bool bEnable)
{
    if (CWnd* p = this->GetDlgItem(id))
        p->EnableWindow(bEnable);
}

template <class TDialog>
CString CLoginDlgBase<TDialog>::WithProgress(const CString& StrText) const
{
    CString s = StrText;
    if (!s.IsEmpty() && m_iProgressRange > 0 && m_iProgressPos >= 1 && m_iProgressPos <= m_iProgressRange) {
        CString StrStep;
        StrStep.Format(L" (%d/%d)", m_iProgressPos, m_iProgressRange);
        s += StrStep;
    }
    return s;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::SetProgress(int iPos, int iRange)
{
    if (iRange >= 0)
        m_iProgressRange = iRange;
    m_iProgressPos = iPos;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::LoadServerList()
{
    m_aServers = LoadLoginServers();
    if (m_aServers.empty())
        m_aServers.push_back(DefaultLoginServer());
    const CString StrTipIp = LoadCalendarTipIp();
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); doc && !StrTipIp.IsEmpty())
        doc->SetCalendarTipIp(std::string(CW2A(StrTipIp.GetString(), CP_UTF8)));
}

template <class TDialog>
const T_UsersInfo* CLoginDlgBase<TDialog>::LastUser() const
{
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_iLastUser)
            return &u;
    return nullptr;
}

template <class TDialog>
bool CLoginDlgBase<TDialog>::LoadProxy(T_ProxySetting* pSetting)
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
    WipeLoginText(File.m_Proxy.m_StrPassword);
    return true;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::OnConnectSettings()
{
    m_StrAccount = ItemText(IDC_USER);
    m_StrAccount.Trim();
    CDlgConnectSet Dlg(this);
    T_ProxySetting Setting;
    if (LoadProxy(&Setting))
        Dlg.SetProxySetting(Setting);
    WipeLoginText(Setting.m_StrPassword);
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

template <class TDialog>
void CLoginDlgBase<TDialog>::RunManualChoice(const CArray<CServerState, const CServerState&>& aStates)
{
    CDlgManual Dlg(this);
    Dlg.SetServerStates(aStates);
    Dlg.DoModal();
}

template <class TDialog>
bool CLoginDlgBase<TDialog>::AuthClientReady(CAuthClientHolder* pAuth)
{
    if (pAuth && pAuth->IsLoaded())
        return true;
    CString StrFail = pAuth ? pAuth->GetFailText() : CString();
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); !pAuth && doc && doc->m_pAuthHelper)
        StrFail = doc->m_pAuthHelper->GetLastMessage();  // the holder's word on why it has none
    ShowStatus(StrFail.IsEmpty() ? CString(L"认证组件无法启动") : StrFail, true);
    if (CAbsCenterManager* center = CenterManager())
        center->SetLoginState(ELSFailed);
    UpdateControlsForState(ELSFailed);
    return false;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::TakeTypedAccount()
{
    m_StrAccount = ItemText(IDC_USER);
    WipeLoginText(m_StrPassword);
    m_StrPassword = ItemText(IDC_PASSWORD);
}

template <class TDialog>
void CLoginDlgBase<TDialog>::BeginAttempt(CPlexarDoc& Doc)
{
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_StrUserName == m_StrAccount) {
            Doc.m_bShowScToolBar = u.m_iShowScToolBar;
            break;
        }
    if (CPlexarApp* app = GetPlexarApp())
        app->m_bDefaultAccount = 0;
    OfflineLoginChosen = false;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::PrepareServerChoice()
{
    if (m_iServerIndex >= int(m_aServers.size()))
        m_iServerIndex = 0;
    COptimizeServer::Instance()->SetSortMode(m_iManualServerChoice ? 0 : 1);
    COptimizeServer::Instance()->SetOwner(this->m_hWnd);
    ShowStatus(L"提示：认证中...", false);
}

template <class TDialog>
const T_LoginServer* CLoginDlgBase<TDialog>::AttemptServer(int iIndex) const
{
    const int i = iIndex < 0 ? m_iRetryIndex : iIndex;
    return i >= 0 && i < int(m_aServers.size()) ? &m_aServers[size_t(i)] : nullptr;
}

template <class TDialog>
CAuthClientHolder* CLoginDlgBase<TDialog>::StartAuthAt(CPlexarDoc& Doc, const T_LoginServer& Server)
{
    Doc.m_iNetType = Server.m_iNetType;
    COptimizeServer::Instance()->SetNetType(Server.m_iNetType);
    CAuthClientHolder* pAuth = AuthClient();
    if (!AuthClientReady(pAuth))
        return nullptr;
    // The service sees the program as its pages do.
    pAuth->Init(Server.m_StrAddr, GetBrowserUserAgent());
    Doc.m_StrLoginServer = Server.m_StrAddr;
    return pAuth;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::AttemptRunning(int iIndex)
{
    if (CAbsCenterManager* center = CenterManager()) {
        if (center->GetLoginState() != ELSFailed)  // a refusal already said why and ended it
            center->SetLoginState(ELSLogging);
        UpdateControlsForState(center->GetLoginState());
    }
    if (iIndex < 0)
        ++m_iRetryIndex;
}

template <class TDialog>
void CLoginDlgBase<TDialog>::FollowTypedAccount(bool bClearWithoutLastUser)
{
    const T_UsersInfo* pLast = LastUser();
    if (pLast && ItemText(IDC_USER).CompareNoCase(pLast->m_StrUserName) == 0) {
        this->SetDlgItemText(IDC_PASSWORD, pLast->m_StrPassword);
        m_iServerIndex = pLast->m_iServerIndex;
        TakeUserSwitches(*pLast);
    } else if ((pLast || bClearWithoutLastUser) && !ItemText(IDC_PASSWORD).IsEmpty()) {
        this->SetDlgItemText(IDC_PASSWORD, L"");
    }
}

template <class TDialog>
void CLoginDlgBase<TDialog>::ResetAttemptStatus()
{
    m_iRetryIndex = 0;
    m_iProgressPos = 0;
    ShowStatus(L"未登录", false);
    if (CAbsCenterManager* center = CenterManager())
        center->ResetAttempt();
}

template <class TDialog>
void CLoginDlgBase<TDialog>::EndWithSuccess()
{
    if (CAbsCenterManager* center = CenterManager())
        center->SetNotifyWnd(nullptr);
    WipeLoginText(m_StrPassword);
    this->EndDialog(IDOK);
}

template <class TDialog>
void CLoginDlgBase<TDialog>::ReleaseCenter(bool bEndAttempt)
{
    CAbsCenterManager* center = CenterManager();
    if (!center)
        return;
    if (center->GetNotifyWnd() == this->m_hWnd)
        center->SetNotifyWnd(nullptr);
    if (bEndAttempt && IsBusyState(center->GetLoginState()))
        center->SetLoginState(ELSIdle);
}

template <class TDialog>
void CLoginDlgBase<TDialog>::OnCancel()
{
    ReleaseCenter(true);
    TDialog::OnCancel();
}

template <class TDialog>
void CLoginDlgBase<TDialog>::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == COptimizeServer::kTimerId)
        COptimizeServer::Instance()->OnMyTimer(nIDEvent);
    else
        TDialog::OnTimer(nIDEvent);
}

template <class TDialog>
void CLoginDlgBase<TDialog>::OnDestroy()
{
    ReleaseCenter(false);
    WriteLoginTrace(nullptr);
    UnregisterJsBridgeWindow(static_cast<CWnd*>(this));
    TDialog::OnDestroy();
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnAuthSucceeded(WPARAM wParam, LPARAM lParam)
{
    if (CAbsCenterManager* center = CenterManager()) {
        UpdateControlsForState(center->GetLoginState());
        center->SetAuthPending(0);
    }
    if (lParam > 0)
        SetProgress(int(wParam), int(lParam));
    ShowStatus(L"提示：认证成功！", false);
    OnAuthenticated();
    CopyPublicWorkspaceFiles(m_StrAccount);
    if (CPlexarApp* app = GetPlexarApp()) {
        app->ScanWorkspaceFiles(m_StrAccount, nullptr);
        app->m_bDefaultAccount = IsConfiguredDefaultAccount(m_StrAccount, m_StrPassword) ? 1 : 0;
    }
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnAuthMessage(WPARAM wParam, LPARAM lParam)
{
    PostedText text(wParam);
    if (!m_bCancelled)
        ShowStatus(text.Text(), true);
    CAbsCenterManager* center = CenterManager();
    if (lParam != 1 || (!m_bCancelled && !LoginToNextServer())) {
        if (center) {
            center->SetLoginState(ELSFailed);
            UpdateControlsForState(ELSFailed);
        }
        if (lParam == 1 && !m_bCancelled)
            ShowStatus(text.Text(), true);  // the last server's answer stays
    }
    if (center)
        center->ResetAttempt();
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnProgressText(WPARAM wParam, LPARAM)
{
    PostedText text(wParam);
    SetProgress(m_iProgressPos + 1, -1);
    ShowStatus(text.Text(), false);
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnMarketsSynchronised(WPARAM, LPARAM)
{
    if (!CenterManager())
        return 0;
    SetProgress(m_iProgressPos + 1, -1);
    ShowStatus(L"提示：同步所有市场完成！", false);
    OnAllMarketsReady();
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnConnectQuoteServers(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (!center || !AuthClient())
        return 0;
    // The account only: the password was used by the authentication and is not kept.
    center->SetLoginAccount(m_StrAccount, CString(), CConfigManager::Instance()->GetVersionNo());
    center->BeginConnect();
    ShowStatus(L"连接行情服务器...", false);
    center->ConnectQuoteServers(m_Proxy.m_iType != CProxyInfo::EPTNone ? &m_Proxy : nullptr);
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnDownloadPrivateData(WPARAM, LPARAM)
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

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnForward(WPARAM wParam, LPARAM lParam)
{
    CAbsCenterManager* center = CenterManager();
    if (!center)
        return 0;
    const UINT uMsg = this->GetCurrentMessage()->message;
    if (uMsg == UM_CENTER_QUOTE_CONNECTED)
        ShowStatus(L"连接服务器成功, 开始请求市场信息...", false);
    ForwardLoginCenterMessage(*center, uMsg, wParam, lParam);
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnIgnored(WPARAM, LPARAM)
{
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnDropText(WPARAM, LPARAM lParam)
{
    delete reinterpret_cast<CString*>(lParam);
    return 0;
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnJsCommand(WPARAM, LPARAM lParam)
{
    return HandleLoginJsCall(lParam);
}

template <class TDialog>
LRESULT CLoginDlgBase<TDialog>::OnChooseServer(WPARAM, LPARAM lParam)
{
    // The states stay the sender's: it sends the message and keeps the array.
    if (const auto* pStates = reinterpret_cast<const CArray<CServerState, const CServerState&>*>(lParam))
        RunManualChoice(*pStates);
    return 0;
}

template class CLoginDlgBase<CDialog>;
template class CLoginDlgBase<CDialogEx>;
