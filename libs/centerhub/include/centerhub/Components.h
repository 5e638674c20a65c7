// The three components the document takes from the center manager at login: the quote
// connection holder (server list and traffic for the network dialogs), the authentication
// client holder and the news client. With the embedded market there is one quote
// "server" (the market inside the program); with quote servers, one per server of the list.
#pragma once

#include "wintypes.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <string>

class CAbsCenterManager;
class CLoginUser;
namespace Json { class Value; }

// The web session of a login: tokens the embedded pages carry as cookies.
struct T_WebTokens {
    CString m_StrScToken;     // "scToken"
    CString m_StrToken;       // "token"
    CString m_StrSessionId;   // "X-SessionId"
    CString m_StrJwt;         // "x-jwt"
    CString m_StrRfToken;     // "rfToken"
};

// Where the authentication client hands the login's web session: the user token (members
// uid and access_token), the web tokens (members named after the tokens) with the login
// kind, and the line-5 QR reply (its JSON text and the path its picture goes to; false
// unless a receiver takes it, called on the QR session's thread).
class iExtendDataNotify {
public:
    virtual bool OnUserToken(const Json::Value& Value) = 0;
    virtual bool OnWebTokens(const Json::Value& Value, int iKind) = 0;
    virtual T_WebTokens GetWebTokens() = 0;
    virtual bool OnQrReply(const std::string& strReplyJson, const CString& StrImagePath)
    {
        (void)strReplyJson;
        (void)StrImagePath;
        return false;
    }

protected:
    ~iExtendDataNotify() = default;
};

// A quote or news server as the server dialogs show it.
class CServerState {
public:
    CString m_StrServerName;
    CString m_StrServerAddr;
    int32_t m_iNetType = 0;
    int32_t m_iMaxOnline = 0;
    UINT m_uiPing = 0;        // milliseconds
    int32_t m_iScore = 0;     // composite score
    int32_t m_iOrder = 0;     // position in the chosen order
    UINT m_uiPort = 0;
    bool m_bConnected = false;
    // Traffic of the server's current connection (the network-flow dialog); the id is the
    // server's position in the server list, so its figures stay with it.
    int32_t m_iServerId = 0;
    ULONGLONG m_ullBytesUp = 0;
    ULONGLONG m_ullBytesDown = 0;
    DWORD m_dwConnectedSeconds = 0;
};

typedef CServerState CNewsServerState;

// One quote communication object (one server).
class CQuoteComm {
public:
    virtual ~CQuoteComm() = default;
    virtual void FillServerState(CServerState& State) const = 0;
    virtual bool IsConnected() const = 0;
    // Traffic counters for the network-flow dialog.
    virtual void GetFlow(ULONGLONG& ullBytesUp, ULONGLONG& ullBytesDown, DWORD& dwConnectedSeconds) const = 0;
};

class CQuoteCommHolder {
public:
    virtual ~CQuoteCommHolder() = default;
    virtual void GetQuoteComms(CArray<CQuoteComm*, CQuoteComm*>& aComms) const = 0;
};

// One news server entry.
class CNewsComm {
public:
    virtual ~CNewsComm() = default;
    // Connection status: iConnected non-zero when connected, plus a text and two numbers.
    virtual void GetConnectStatus(int& iConnected, CString& StrText, int& iValue1, int& iValue2) const = 0;
    virtual void FillServerState(CNewsServerState& State) const = 0;
};

class CNewsClient {
public:
    virtual ~CNewsClient() = default;
    virtual void Connect(int iFlag) = 0;
    virtual void Disconnect() = 0;
    virtual void GetNewsComms(CArray<CNewsComm*, CNewsComm*>& aComms) const = 0;
};

// The automatic phone login's token file, "auth_phone.json": in the private folder, sealed
// (the file of the older name there is taken over). The login dialog only tests for it and
// deletes it.
CString PhoneLoginTokenPath();

// Holder of the authentication client. The embedded market authenticates against the local
// account store of the center manager; IsLoaded is true and GetFailText empty.
class CAuthClientHolder {
public:
    virtual ~CAuthClientHolder() = default;
    virtual bool IsLoaded() const = 0;
    virtual CString GetFailText() const = 0;
    // The logged-in user (null when nobody is logged in).
    virtual CLoginUser* GetUser() const = 0;
    // Starts a password login (the center manager's Login).
    virtual BOOL Login(const CString& StrAccount, const CString& StrPassword) = 0;
    virtual void Logout() = 0;
    // The periodic operation the frame calls every ten seconds.
    virtual void OnTimerTick() = 0;
    // The hourly check of the session's authorisation: true while it holds. The embedded
    // market answers with its login state (true while a user is logged in).
    virtual bool CheckAuthorization() = 0;

    // ---- the login dialogs' attempt ----
    // The server the next attempt authenticates against, and the browser's user agent.
    virtual void Init(const CString& /*StrServerAddr*/, const CString& /*StrUserAgent*/) {}
    // A phone login with the code the code service sent; the outcome arrives as Login's does.
    virtual BOOL LoginWithCode(const CString& /*StrMobile*/, const CString& /*StrCode*/) { return FALSE; }
    // A phone login with the token stored by the last phone login: false (nothing started)
    // when there is none or it has expired.
    virtual bool AutoLogin() { return false; }
    // The configuration stage (0x630) and the user's data.
    virtual void RequestConfig() {}
    virtual void RequestUserData() {}
    // The address of the logged-in user's private data archive; empty when there is none.
    virtual CString GetPrivateDataUrl() const { return CString(); }
    // The receiver of the web session of each login from now on (null: none).
    virtual void RegisterExtendDataNotify(iExtendDataNotify* pNotify) { (void)pNotify; }
    // Reads the logged-in user's data again; the center manager tells it as changed (0x63D).
    virtual void RefreshUser() {}

    // ---- the trade login ----
    // The installation's module text, handed over at the configuration stage.
    virtual void SetTradeConfig(const CString& StrModule) { (void)StrModule; }
    virtual CString GetTradeConfig() const { return CString(); }
    // The session id the program made after a trade login: the web session of this login
    // carries it ("X-SessionId") from now on.
    virtual void SetSessionId(const std::string& strSessionId) { (void)strSessionId; }

    // ---- the end of a session (the frame's teardown) ----
    // Drops what the session gave the component (trade configuration, session id); the next
    // login starts without them. After Logout.
    virtual void Release() {}
    // Closes the logged-in user the component still holds (its session ends).
    virtual void CloseUser() {}
    // The service's hot line as the logged-in user's record gives it; empty without a user.
    virtual CString GetHotline() const { return CString(); }
    // The web code the service gave this installation (news pages carry it); empty when
    // the service gave none (the embedded market gives none).
    virtual CString GetWebCode() const { return CString(); }
};
