/*
 * The dialog keeps its choices in members and moves them to and from the controls with UpdateData:
 * a handler reads the controls, changes a member and writes the result back. The setters and
 * LoadProxyInfoFile fill the members before the dialog opens, OnInitDialog spreads them over the
 * controls, and OnOK collects and stores them. A proxy test runs on a fresh socket client; its
 * notices travel through a shared window handle as posted messages, so the toast is shown on the
 * UI thread.
 */
#include "dialog/login/DlgConnectSet.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ServerList.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserInfoFile.h"
#include "quotemodel/Language.h"

#include <cwchar>

namespace {
// The proxy test's outcome, posted from sockcore's thread: wParam 1 connected, 0 error.
constexpr UINT ConnectSetkMsgProxyTestResult = WM_APP + 0x163;
constexpr int ConnectSetkTestPort = 80;

// The edits, the test button and the three radios that follow the proxy switch.
constexpr int ConnectSetkProxyControls[] = {CDlgConnectSet::IDC_ADDRESS, CDlgConnectSet::IDC_PORT, CDlgConnectSet::IDC_USER,
                                  CDlgConnectSet::IDC_PASSWORD, CDlgConnectSet::IDC_TEST, CDlgConnectSet::IDC_HTTP,
                                  CDlgConnectSet::IDC_SOCKS4, CDlgConnectSet::IDC_SOCKS5};

// A radio's proxy kind and the port it takes when none is set.
struct ConnectSetT_RadioRule {
    int iProxyType;
    int iDefaultPort;
    bool bUserAndPassword;
};
// SelectRadio indexes this table with the radio's number, so the rows must stay in the order HTTP,
// SOCKS4, SOCKS5.
constexpr ConnectSetT_RadioRule ConnectSetkRadioRules[] = {
    {T_ProxySetting::EPTHttp, 80, true},
    {T_ProxySetting::EPTSocks4, 1080, false},
    {T_ProxySetting::EPTSocks5, 1080, true},
};
} // namespace

// Hands sockcore's notices to the dialog's window; never touches the dialog itself, so a
// notice that comes after the window is gone is dropped.
class CDlgConnectSet::Notify : public CSocketNotify {
public:
    // The notifier shares ownership of the handle cell, so the cell stays valid for as long as the
    // notifier exists.
    explicit Notify(std::shared_ptr<std::atomic<HWND>> pTarget) : m_pTarget(std::move(pTarget)) {}
    void OnSocketConnected() override { Post(1); }
    void OnSocketReceive(const char*, int) override {}
    void OnSocketError(int, const CString&) override { Post(0); }

private:
    void Post(WPARAM wResult)
    {
        // The handle is loaded once, so the value tested is also the value posted to. Posting does
        // not make the socket's thread wait for the UI.
        if (const HWND h = m_pTarget->load())
            ::PostMessageW(h, ConnectSetkMsgProxyTestResult, wResult, 0);
    }
    std::shared_ptr<std::atomic<HWND>> m_pTarget;
};

IMPLEMENT_DYNAMIC(CDlgConnectSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgConnectSet, CDialogEx)
    ON_MESSAGE(ConnectSetkMsgProxyTestResult, &CDlgConnectSet::OnProxyTestResult)
END_MESSAGE_MAP()

CDlgConnectSet::CDlgConnectSet(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pTarget(std::make_shared<std::atomic<HWND>>(nullptr))
{
    NewSocketClient();
}

CDlgConnectSet::~CDlgConnectSet()
{
    // The target is cleared before the socket is torn down, so a notice raised during the teardown
    // finds no window and is dropped.
    m_pTarget->store(nullptr);
    m_pSocket.reset();  // abandons a test still running
}

void CDlgConnectSet::NewSocketClient()
{
    // The old client holds a plain pointer to the old notifier, so it must go before m_pNotify is
    // replaced.
    m_pSocket.reset();
    m_pNotify = std::make_unique<Notify>(m_pTarget);
    m_pSocket = std::make_unique<CSocketClient>(m_pNotify.get());
    m_pSocket->Construct();
}

void CDlgConnectSet::SetConnectOptions(const CString& StrOwner, int iUseProxy, int iServerIndex, int iManualChoice,
                                       int iGreenChannel)
{
    m_StrOwner = StrOwner;
    m_iUseProxy = iUseProxy;
    m_iServerIndex = iServerIndex;
    m_iManualChoice = iManualChoice;
    m_iGreenChannel = iGreenChannel;
}

bool CDlgConnectSet::LoadProxyInfoFile(const CString& StrOwner)
{
    CString StrName = StrOwner;
    if (StrName.IsEmpty()) {
        auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
        if (pDoc && pDoc->m_pAbsCenterManager)
            StrName = pDoc->m_pAbsCenterManager->GetUserName();
    }
    if (StrName.IsEmpty())
        return false;
    // The user is known before the file is read: a user without a file yet still saves his own.
    m_StrOwner = StrName;
    // The file is read into a local, so a failed read leaves the proxy members as they were.
    T_ProxyFile File;
    if (!LoadProxyInfo(StrName, File))
        return false;
    m_Setting = File.m_Proxy;
    m_iUseProxy = File.m_iUseProxy;
    return true;
}

void CDlgConnectSet::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GREEN, m_iGreenChannel);
    DDX_Check(pDX, IDC_USE_PROXY, m_iUseProxy);
    DDX_Check(pDX, IDC_MANUAL, m_iManualChoice);
    // DDX_Radio counts the buttons in the dialog's order starting at IDC_HTTP, not by their ids,
    // and gives -1 when none is checked. That order has to match the kRadio values.
    DDX_Radio(pDX, IDC_HTTP, m_iSelectedRadio);
    DDX_Text(pDX, IDC_ADDRESS, m_StrAddress);
    DDX_Text(pDX, IDC_USER, m_StrUserName);
    DDX_Text(pDX, IDC_PASSWORD, m_StrPassword);
    // The port: a text that is no number reads as 0 (the radios give 0 their default).
    if (pDX->m_bSaveAndValidate) {
        CString StrPort;
        GetDlgItemText(IDC_PORT, StrPort);
        // wcstol takes the leading digits: "8080x" gives 8080, "abc" gives 0.
        m_iPort = int(std::wcstol(StrPort.GetString(), nullptr, 10));
    } else {
        SetDlgItemInt(IDC_PORT, UINT(m_iPort), FALSE);
    }
}

BOOL CDlgConnectSet::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_pTarget->store(m_hWnd);
    SetProgramIcon();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // SOCKS5 is read from a file but not offered.
    if (CWnd* p = GetDlgItem(IDC_SOCKS5))
        p->ShowWindow(SW_HIDE);

    // Any other kind leaves the fields alone. SOCKS4 drops the user and password, as its row in
    // the radio table says.
    switch (m_Setting.m_iProxyType) {
    case T_ProxySetting::EPTHttp:
    case T_ProxySetting::EPTSocks5:
        m_StrAddress = m_Setting.m_StrAddress;
        m_iPort = m_Setting.m_iPort;
        m_StrUserName = m_Setting.m_StrUserName;
        m_StrPassword = m_Setting.m_StrPassword;
        break;
    case T_ProxySetting::EPTSocks4:
        m_StrAddress = m_Setting.m_StrAddress;
        m_iPort = m_Setting.m_iPort;
        m_StrUserName.Empty();
        m_StrPassword.Empty();
        break;
    default:
        break;
    }
    // The values must be in the controls before SelectRadio, which starts by reading them back;
    // without this step the empty edits would overwrite the loaded settings.
    UpdateData(FALSE);
    if (m_Setting.m_iProxyType >= T_ProxySetting::EPTHttp && m_Setting.m_iProxyType <= T_ProxySetting::EPTSocks5)
        SelectRadio(m_Setting.m_iProxyType - 1);

    LoadServerList();
    {
        // A remembered index that no longer fits selects the first entry: index 5 with 3 servers
        // becomes 0.
        const int iCount = int(m_aServers.GetSize());
        SendDlgItemMessage(IDC_SERVER, CB_SETCURSEL,
                           WPARAM(iCount > 0 && m_iServerIndex >= 0 && m_iServerIndex < iCount ? m_iServerIndex : 0), 0);
    }
    // This comes after SelectRadio because it looks at the checked radio to decide on the user and
    // password fields.
    EnableProxyControls(m_iUseProxy != 0);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgConnectSet::LoadServerList()
{
    m_aServers.RemoveAll();
    std::vector<T_QuoteServerEntry> entries;
    const CString StrPath = CPathFactory::GetServerInfoPath();
    if (!StrPath.IsEmpty())
        ReadQuoteServers(StrPath, entries);
    // The combo is a plain window here (no CComboBox attached): it is driven by its messages.
    SendDlgItemMessage(IDC_SERVER, CB_RESETCONTENT, 0, 0);
    // The selected row of the combo is later used as an index into m_aServers, so both are filled
    // in the same order. The array keeps the name unconverted; only the shown text goes through
    // LgConvertTS.
    for (const T_QuoteServerEntry& e : entries) {
        T_HostInfo Host;
        Host.m_StrName = e.m_StrName.Left(1023);
        Host.m_StrAddr = e.m_StrAddr.Left(1023);
        Host.m_iPort = e.m_iPort;
        Host.m_iNetType = e.m_iNetType;
        m_aServers.Add(Host);
        const CString StrShown = LgConvertTS(Host.m_StrName);
        SendDlgItemMessage(IDC_SERVER, CB_ADDSTRING, 0, LPARAM(StrShown.GetString()));
    }
}

void CDlgConnectSet::EnableProxyControls(bool bOn)
{
    for (int id : ConnectSetkProxyControls)
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bOn);
    // The loop above has just enabled the user and password edits too; SOCKS4 takes them away
    // again.
    if (bOn && IsDlgButtonChecked(IDC_SOCKS4) == BST_CHECKED)
        for (int id : {int(IDC_USER), int(IDC_PASSWORD)})
            if (CWnd* p = GetDlgItem(id))
                p->EnableWindow(FALSE);
}

void CDlgConnectSet::SelectRadio(int iRadio)
{
    if (iRadio < kRadioHttp || iRadio > kRadioSocks5)
        return;
    // What the user typed so far is kept.
    if (m_hWnd)
        UpdateData(TRUE);
    const ConnectSetT_RadioRule& rule = ConnectSetkRadioRules[iRadio];
    // Set after UpdateData(TRUE), which would otherwise replace it with the radio state read from
    // the window.
    m_iSelectedRadio = iRadio;
    m_iProxyType = rule.iProxyType;
    // Only a missing port gets the default. Port 0 becomes 1080 for SOCKS4, but 80 left over from
    // HTTP stays 80 after switching to SOCKS4.
    if (m_iPort == 0)
        m_iPort = rule.iDefaultPort;
    if (!rule.bUserAndPassword) {
        m_StrUserName.Empty();
        m_StrPassword.Empty();
    }
    if (!m_hWnd)
        return;
    // CheckRadioButton clears a range of ids, and 1120 to 1122 covers all three radios.
    CheckRadioButton(IDC_SOCKS4, IDC_HTTP, iRadio == kRadioHttp ? IDC_HTTP : iRadio == kRadioSocks4 ? IDC_SOCKS4 : IDC_SOCKS5);
    for (int id : {int(IDC_USER), int(IDC_PASSWORD)})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(rule.bUserAndPassword && m_iUseProxy);
    UpdateData(FALSE);
}

void CDlgConnectSet::OnUseProxy()
{
    if (m_hWnd)
        UpdateData(TRUE);
    // The flip must follow the read above, which would overwrite it, and come before the write
    // below.
    m_iUseProxy = m_iUseProxy ? 0 : 1;
    if (!m_hWnd)
        return;
    EnableProxyControls(m_iUseProxy != 0);
    UpdateData(FALSE);
}

void CDlgConnectSet::OnTestProxy()
{
    // Replacing the client first abandons an earlier test, even when no new one is started.
    NewSocketClient();
    if (!m_iUseProxy)
        return;  // there is no test of a direct connection
    if (m_hWnd)
        UpdateData(TRUE);
    if (m_iSelectedRadio < kRadioHttp || m_iSelectedRadio > kRadioSocks5)
        return;
    CProxyInfo Proxy;
    // The proxy kind is the radio's number plus one: SOCKS4, radio 1, is sent as 2. OnInitDialog
    // does the reverse.
    Proxy.m_iType = m_iSelectedRadio + 1;
    Proxy.m_StrAddress = m_StrAddress;
    Proxy.m_iPort = m_iPort;
    Proxy.m_StrUserName = m_StrUserName;
    Proxy.m_StrPassword = m_StrPassword;
    m_pSocket->SetProxy(Proxy);
    m_pSocket->ConnectServer(CConfigManager::Instance()->GetProxyTestHost(), ConnectSetkTestPort);
}

LRESULT CDlgConnectSet::OnProxyTestResult(WPARAM wParam, LPARAM)
{
    ShowToastMessage(wParam ? L"Connected!" : L"SocketError!", 0, 2000);
    return 0;
}

BOOL CDlgConnectSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The clicks handled here end with TRUE and do not reach the base class; everything else, OK
    // and Cancel included, goes on to it.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_HTTP: SelectRadio(kRadioHttp); return TRUE;
        case IDC_SOCKS4: SelectRadio(kRadioSocks4); return TRUE;
        case IDC_SOCKS5: SelectRadio(kRadioSocks5); return TRUE;
        case IDC_USE_PROXY: OnUseProxy(); return TRUE;
        case IDC_TEST: OnTestProxy(); return TRUE;
        default: break;
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

bool CDlgConnectSet::SaveProxyInfoFile()
{
    T_ProxyFile File;
    File.m_iUseProxy = m_iUseProxy;
    File.m_iGreenChannel = m_iGreenChannel;
    // m_iProxyType is set by SelectRadio alone, so it stays 0 when no radio was ever selected.
    File.m_Proxy.m_iProxyType = m_iProxyType;
    File.m_Proxy.m_StrAddress = m_StrAddress;
    File.m_Proxy.m_iPort = m_iPort;
    File.m_Proxy.m_StrUserName = m_StrUserName;
    File.m_Proxy.m_StrPassword = m_StrPassword;
    return SaveProxyInfo(m_StrOwner, File);
}

bool CDlgConnectSet::SaveServerIndex()
{
    // An empty combo reports -1, which is stored as 0. The member is corrected too, so
    // GetServerIndex returns what was saved.
    if (m_iServerIndex < 0 || m_iServerIndex >= int(m_aServers.GetSize()))
        m_iServerIndex = 0;
    return SaveUserServerIndex(m_StrOwner, m_iServerIndex);
}

void CDlgConnectSet::OnOK()
{
    // The save methods work from the members, so the controls and the combo's row are read before
    // them.
    UpdateData(TRUE);
    if (GetDlgItem(IDC_SERVER))
        m_iServerIndex = int(SendDlgItemMessage(IDC_SERVER, CB_GETCURSEL, 0, 0));
    // Neither result stops the dialog: what could be written is written.
    SaveProxyInfoFile();
    SaveServerIndex();
    EndDialog(IDOK);
}
