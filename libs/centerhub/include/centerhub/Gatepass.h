// auth::iGatepass: the authentication component of the line-5 program, taken from the center
// manager (GetGatepass). Accounts log in against the embedded market's account store; codes
// (SMS, voice), code logins and QR sessions go to the configured authentication service
// ("gatepassService" of the address configuration) over HTTP and JSON. Without one
// configured those operations answer with the failure "认证服务未配置".
//
// Outcomes are posted to the center manager's notification window (the login window while
// it is open); a text in a parameter is a heap CString the receiver deletes.
//
// The service: every request is a POST of a JSON object with "operation":
//   send_code  {"mobile","purpose" ("login"/"res"),"kind" (1 SMS, 2 voice)} -> {"ok","msg"}
//   check_code {"mobile","code"}                                           -> {"ok","msg"}
//   get_qr     {}                          -> {"ok","msg","session","image" (Base64 PNG)}
//   qr_status  {"session"}  -> {"status": "waiting"|"scanned"|"confirmed"|"expired"|other,
//                               "user" (with "confirmed"), "msg"}
//   servers    {}  -> {"ok","servers": [{"name","addr","port","main" (0: an extended server)}]}
//              asked when the component is initialised; entries without an address or a
//              port of 1..65535 are left out
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <string>
#include <vector>

class iExtendDataNotify;

namespace auth {

// Messages of the component (line-5 numbering).
enum E_GatepassMessage : UINT {
    UM_GP_AUTHENTICATED = 0x62F,   // the login is complete on the component's side
    UM_GP_AUTH_FAILED = 0x64F,     // wParam: CString* reason or null
    UM_GP_PROMPT = 0x651,          // wParam: CString* text for the prompt line
    UM_GP_SYNCHRONISED = 0x652,    // every market is synchronised
    UM_GP_CONFIG = 0x653,          // configuration received: the markets may load
    UM_GP_CODE_RESULT = 0x1392,    // wParam: success; lParam: CString* error text or null
    UM_GP_QR_INFO = 0x139C,        // wParam: CString* error text or null; lParam: success
    UM_GP_QR_STATUS = 0x139D,      // wParam: CString* status text; lParam: 0 the session ended
    UM_GP_QR_EXPIRED = 0x139E,     // wParam: CString* text
};

// The request options the login window passes (52, true, 1, true, true, "").
struct T_RequestOptions {
    int m_iApp = 52;
    bool m_bFlag1 = true;
    int m_iMode = 1;
    bool m_bFlag2 = true;
    bool m_bFlag3 = true;
    std::string m_strExtra;
};

// What a login sends: kind 1 account and password, 2 phone and code.
struct T_LoginData {
    int m_iKind = 1;
    CString m_StrUser, m_StrPassword, m_StrCode;
    CString m_StrOrgKey, m_StrMac, m_StrVersionNo, m_StrVersionName, m_StrUserAgent;
    CString m_StrMemory, m_StrCpu, m_StrOs;
    std::string m_strConfig;
    T_RequestOptions m_Options;
    CString m_StrLanguage = L"zh-Hans";
};

// A server of the component's list; main-station 0 marks an extended quote server.
struct T_GatepassServer {
    CString m_StrName, m_StrAddr;
    int m_iPort = 0;
    int m_iMainStation = 1;
};

// The component's sub-service: the compose-index manager (opaque to the program) and the
// server list: the quote servers of the server-info file, as main stations, then those the
// service listed.
class iGatepassSubService {
public:
    virtual void* GetComposeIndexManager() = 0;
    virtual std::vector<T_GatepassServer> GetServerList() = 0;

protected:
    ~iGatepassSubService() = default;
};

class iGatepass {
public:
    virtual void SetServer(const CString& StrAddr, const CString& StrUserAgent, const std::vector<CString>& aList,
                           const CString& StrOrgKey) = 0;
    // Null when the component has none.
    virtual iGatepassSubService* GetSubService() = 0;
    virtual void SetReplyNotify(iExtendDataNotify* pNotify) = 0;
    virtual void SetIdList(const std::vector<int>& aIds) = 0;
    // Starts a login; false when it could not start (the failure is posted all the same).
    virtual bool Login(const T_LoginData& Data) = 0;
    // purpose "login" (SMS, kind 1) or "res" (voice, kind 2); the outcome is UM_GP_CODE_RESULT.
    virtual bool SendVerifyCode(const CString& StrPhone, const CString& StrPurpose, int iKind) = 0;
    // True when the stored token still holds and the login started; false when it expired.
    virtual bool AutoLogin() = 0;
    // The QR session: each get_qr's image reaches the reply receiver's OnQrReply with
    // StrImagePath, which writes it (no receiver, or one that refuses it: the code fails with
    // 0x139C); a confirmed scan logs the scanning user in.
    virtual bool OpenQrSession(const std::string& strSession, const CString& StrImagePath) = 0;
    virtual void CloseQrSession() = 0;
    virtual bool SendQrRequest(const std::string& strJson) = 0;
    virtual void Initialize(const std::string& strConfig, const T_RequestOptions& Options, const CString& StrUserAgent,
                            const CString& StrOrgKey) = 0;
    // The user's data read again after a change (user blocks).
    virtual void Synchronize() = 0;
    // Whether a service is configured for codes and QR sessions.
    virtual bool HasService() const = 0;

protected:
    ~iGatepass() = default;
};

} // namespace auth
