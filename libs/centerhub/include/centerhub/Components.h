// The three components the document takes from the center manager at login: the quote
// connection holder (server list and traffic for the network dialogs), the authentication
// client holder and the news client. With the embedded market there is one quote
// "server" (the market inside the program); with quote servers, one per server of the list.
#pragma once

#include "wintypes.h"
#include "afxcoll.h"
#include "afxstr.h"

class CAbsCenterManager;
class CLoginUser;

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
};
