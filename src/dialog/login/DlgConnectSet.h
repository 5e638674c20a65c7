// The network settings: the quote server, the manual server choice, the proxy (kind,
// address, port, user, password) with its test, and the green-channel flag. OK writes the
// owner's proxy file and the chosen server index of the owner's remembered entries. The
// login dialogs fill it from their own state and read the choice back; the main frame fills
// it from the logged-in user's proxy file. UI thread; the proxy test reports from sockcore's
// thread by a posted message.
#pragma once

#include "afxcoll.h"
#include "config/ProxyInfoFile.h"
#include "ctrlpack/DialogEx.h"
#include "sockcore/SocketClient.h"

#include <atomic>
#include <memory>

// A quote server of the server-info file.
struct T_HostInfo {
    CString m_StrName;
    CString m_StrAddr;
    int m_iPort = 0;
    int m_iNetType = 1;
};

class CDlgConnectSet : public CDialogEx {
    DECLARE_DYNAMIC(CDlgConnectSet)
public:
    enum {
        IDD = 163,
        IDC_SERVER = 1549, IDC_MANUAL = 1545, IDC_USE_PROXY = 1119,
        IDC_HTTP = 1122, IDC_SOCKS4 = 1120, IDC_SOCKS5 = 1121,
        IDC_ADDRESS = 1098, IDC_PORT = 1123, IDC_USER = 1124, IDC_PASSWORD = 1125,
        IDC_GREEN = 1657, IDC_TEST = 1026,
    };
    // Selected radio: -1 none, 0 HTTP, 1 SOCKS4, 2 SOCKS5.
    enum { kRadioNone = -1, kRadioHttp = 0, kRadioSocks4 = 1, kRadioSocks5 = 2 };

    explicit CDlgConnectSet(CWnd* pParent = nullptr);
    ~CDlgConnectSet() override;

    void SetProxySetting(const T_ProxySetting& Setting) { m_Setting = Setting; }
    void SetConnectOptions(const CString& StrOwner, int iUseProxy, int iServerIndex, int iManualChoice,
                           int iGreenChannel);
    // The owner's proxy file (an empty name: the logged-in user's). The owner is remembered
    // even when the file cannot be read, so OK saves for that user; false then.
    bool LoadProxyInfoFile(const CString& StrOwner);

    int GetManualChoice() const { return m_iManualChoice; }
    int GetServerIndex() const { return m_iServerIndex; }
    int GetUseProxy() const { return m_iUseProxy; }
    int GetGreenChannel() const { return m_iGreenChannel; }
    int GetSelectedRadio() const { return m_iSelectedRadio; }
    int GetProxyType() const { return m_iProxyType; }
    int GetPort() const { return m_iPort; }
    const CString& GetOwner() const { return m_StrOwner; }
    const T_ProxySetting& GetProxySetting() const { return m_Setting; }
    const CArray<T_HostInfo, const T_HostInfo&>& GetServers() const { return m_aServers; }

    // The radio handlers and the proxy switch, as a click runs them.
    void SelectRadio(int iRadio);
    void OnUseProxy();
    // The proxy test: a new socket client reaches the test host through the proxy; the
    // outcome comes back as a toast.
    void OnTestProxy();
    void EnableProxyControls(bool bOn);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnProxyTestResult(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void LoadServerList();
    bool SaveProxyInfoFile();
    bool SaveServerIndex();

private:
    class Notify;
    void NewSocketClient();

    int m_iGreenChannel = 0;
    int m_iUseProxy = 0;
    int m_iManualChoice = 0;
    int m_iSelectedRadio = kRadioNone;
    int m_iPort = 0;
    CString m_StrAddress, m_StrUserName, m_StrPassword;
    T_ProxySetting m_Setting;
    int m_iProxyType = 0;
    CString m_StrOwner;
    int m_iServerIndex = 0;
    CArray<T_HostInfo, const T_HostInfo&> m_aServers;
    std::shared_ptr<std::atomic<HWND>> m_pTarget;  // where the test's outcome goes
    std::unique_ptr<Notify> m_pNotify;
    std::unique_ptr<CSocketClient> m_pSocket;
};
