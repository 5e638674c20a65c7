// A center manager that answers nothing and records nothing: tests derive from it and
// override what they observe.
#pragma once

#include "centerhub/AbsCenterManager.h"

namespace apptest {

// Gives the center manager interface bodies that keep no state, so a test can create an object of
// a derived class and override just the calls it watches. What a setter is given is dropped: after
// SetLoginState the state still reads ELSIdle, and after SetNotifyWnd the window still reads null.
// Getters that hand out an object return null, and the login calls return FALSE. A few answers go
// the other way so that waiting code can go on: the clock is manual, the worker is idle and the
// market is ready.
class StubCenter : public CAbsCenterManager {
public:
    // No count is kept here or in AddRef, so a last Release does not delete the object; its
    // lifetime belongs to the test that made it.
    void Release() override {}
    void AddRef() override {}
    CQuoteCommHolder* GetQuoteCommHolder() override { return nullptr; }
    CAuthClientHolder* GetAuthClientHolder() override { return nullptr; }
    CNewsClient* GetNewsClient() override { return nullptr; }
    CRequestService* GetRequestService() override { return nullptr; }
    void SetImageItem(const CString&, const CString&) override {}
    void SetNotifyWnd(HWND) override {}
    HWND GetNotifyWnd() const override { return nullptr; }
    void SetMainWnd(HWND) override {}
    LRESULT OnNotify(int, WPARAM, LPARAM) override { return 0; }
    void OnWndMsg060C(WPARAM) override {}
    void OnWndMsg060D(WPARAM) override {}
    void OnWndMsg060E(WPARAM) override {}
    void OnWndMsg060F() override {}
    void OnWndMsg0610(WPARAM) override {}
    void OnWndMsg0611(WPARAM) override {}
    void OnWndMsg0612(WPARAM, LPARAM) override {}
    void OnWndMsg0640() override {}
    void OnWndMsg0649() override {}
    void OnWndMsg0620(const CString&) override {}
    int GetNewsRequestId() override { return -1; }
    void SetTextNewsViewVisible(bool) override {}
    int GetLoginState() const override { return ELSIdle; }
    void SetLoginState(int) override {}
    BOOL IsOfflineStart() const override { return FALSE; }
    void EnterOfflineMode(int) override {}
    BOOL IsOfflineLogin() const override { return FALSE; }
    BOOL StartupOfflineLogin(const CString&, const CString&, const CString&, const CString&) override { return FALSE; }
    // Fails without writing the error text, so a caller that prints the reason shows what its
    // string held before the call.
    BOOL OfflineLogin(const CString&, CString&) override { return FALSE; }
    BOOL Login(const CString&, const CString&) override { return FALSE; }
    void SetGuestLogin(bool) override {}
    void SetAuthUser(auth::iGatepassUser*) override {}
    void SetLoginAccount(const CString&, const CString&, const CString&) override {}
    void BeginConnect() override {}
    void ConnectQuoteServers(const CProxyInfo*) override {}
    void SetRequestStage(int) override {}
    void ResetAttempt() override {}
    void SetAuthPending(int) override {}
    void SetSaveMarketInfo(int) override {}
    void SetReady(int) override {}
    void OnAllMarketsReady() override {}
    void Logout() override {}
    void ConnectServer() override {}
    void DisconnectServer() override {}
    BOOL IsConnected() const override { return FALSE; }
    CString GetUserName() const override { return CString(); }
    CString GetUserId() const override { return CString(); }
    CLoginUser* GetCurrentUser() override { return nullptr; }
    CString GetUserPrivateFolder() const override { return CString(); }
    CMerchManager* GetMerchManager() override { return nullptr; }
    CGmtTime GetServerTime() const override { return CGmtTime(); }
    float GetMerchRatio(const CMerch*) const override { return 0; }
    // The listener is not kept, so no event reaches it, and the matching Del call has nothing to
    // undo.
    void AddViewListner(CIoViewListner*) override {}
    void DelViewListner(CIoViewListner*) override {}
    void AddDataListner(CViewDataListner*) override {}
    void DelDataListner(CViewDataListner*) override {}
    using CAbsCenterManager::RequestData;
    // The using line above keeps other RequestData overloads of the base callable through this
    // class; by C++ name lookup this override alone would hide them.
    int RequestData(const CMmiCommBase&, int, int) override { return -1; }
    int RequestPluginData(const CMmiQuotePluginBase*, int) override { return -1; }
    void SetAttendMerchs(const CSmartAttendMerchArray&, int) override {}
    void ClearAttendKind(int) override {}
    void OnAttendChanged() override {}
    bool IsManualClock() const override { return true; }
    void SetReplaySpeed(double) override {}
    // Stays 1 whatever SetReplaySpeed was given; multiplying or dividing a duration by it changes
    // nothing.
    double GetReplaySpeed() const override { return 1; }
    void SetMarketTime(const CGmtTime&) override {}
    void AdvanceMarketTime(int64_t) override {}
    bool WaitWorkerIdle(DWORD) override { return true; }
    // Ready although GetMerchManager returns null here: a test whose code goes on to the
    // merchandise has to override that getter too.
    bool IsMarketReady() const override { return true; }
};

} // namespace apptest
