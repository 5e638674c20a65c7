// minitrade: the micro-trade engine. The engine's object (iMicroTradeNotify) logs trade
// accounts in and is told what the frame does; the frame offers the engine its docking
// interface (iMicroTradeComm); a trade login reports back through iMicroTradeLoginNotify.
//
// The engine answers trade logins from its account store, a file of the configuration
// folder holding each trade account with a salted digest of its password (never the
// password). A login is checked on the UI thread: Login posts kLoginMessage to the caller's
// window, whose handler hands the message back to HandleMessage, which checks the account and
// calls the notify interface.
#pragma once

#include "afx.h"

class CMerchKey;
class IUiNotifyMsg;

// What a trade login tells its caller.
class iMicroTradeLoginNotify {
public:
    iMicroTradeLoginNotify() = default;
    virtual ~iMicroTradeLoginNotify() = default;
    virtual void OnTradeLoginSuccess() = 0;
    // The engine's windows are ready after the login (not used by the login dialogs).
    virtual void OnTradeLoginReady() {}
    virtual void OnTradeLoginFailed(const CString& StrError) = 0;
    // A step of the login, for the status line.
    virtual void OnTradeLoginMessage(const CString& StrText) = 0;
};

// The engine's object.
class iMicroTradeNotify {
public:
    // Posted by Login to the caller's window (wParam: the login's number, lParam 0).
    enum { kLoginMessage = 0xBD4 };

    virtual ~iMicroTradeNotify() = default;
    // The title bar's trade button was clicked.
    virtual void Notify() = 0;
    // The merchandise the user turned to; told at every merchandise change of the frame.
    virtual void SetMerch(const CMerchKey& Key) { (void)Key; }
    // The engine's panel that follows colour changes; null while it has none.
    virtual IUiNotifyMsg* GetSkinNotify() { return nullptr; }
    // Starts a trade login of the account; the outcome reaches pNotify once hWnd's handler of
    // kLoginMessage has passed the message to HandleMessage. A login still waiting for its
    // message is dropped (its notify hears nothing more). False when nothing was started (no
    // notify or window): pNotify has been told why.
    // An engine without trade logins refuses every one.
    virtual bool Login(iMicroTradeLoginNotify* pNotify, const CString& StrAccount, const CString& StrPassword,
                       HWND hWnd);
    // Forgets the login waiting for its message (its caller goes away).
    virtual void CancelLogin(iMicroTradeLoginNotify* pNotify) { (void)pNotify; }
    // kLoginMessage's parameters; 1 when a login was answered, 0 otherwise.
    virtual int HandleMessage(WPARAM wParam, LPARAM lParam)
    {
        (void)wParam, (void)lParam;
        return 0;
    }
    // The account logged in to trade; empty when none.
    virtual CString GetTradeAccount() const { return CString(); }
};

// What the engine asks of the frame to dock, show and hide its windows and open charts.
class iMicroTradeComm {
public:
    virtual ~iMicroTradeComm() = default;
    virtual void NotifyMicroTradeObject() = 0;
    virtual void EnableMicroTradeDocking(DWORD dwDockStyle) = 0;
    virtual void AddMicroTradeWnd(CWnd* pWnd) = 0;
    virtual void RemoveMicroTradeWnd(CWnd* pWnd) = 0;
    // Shows the window in the bar; null hides the bar and gives the active page the focus.
    virtual void ShowMicroTradeWnd(CWnd* pWnd) = 0;
    virtual BOOL HasMicroTradeWnd(CWnd* pWnd) = 0;
    virtual void ToggleMicroTradeDock() = 0;
    // The intraday chart of the merchandise; nothing for null.
    virtual void ShowMicroTradeMerchTrend(const CMerchKey* pKey) = 0;
};

// The process's engine object, made on first use; never null.
iMicroTradeNotify* GetMicroTradeObj();

namespace minitrade {
// The file of the trade accounts: "<configuration folder>/minitrade/accounts.ini" unless set.
CString GetTradeAccountsPath();
void SetTradeAccountsPath(const CString& StrPath);
// Adds or replaces a trade account (its password kept as a salted digest); false when the
// name is empty or the file cannot be written.
bool SetTradeAccount(const CString& StrAccount, const CString& StrPassword);
}  // namespace minitrade
