// The optimise-server object: measures and orders the quote servers. It runs a timer on its
// owner window (id 61215891); the owner hands the timer back through OnMyTimer. The
// embedded market has one server (the market inside the program), always reachable.
// UI thread.
#pragma once

#include "centerhub/Components.h"
#include "wintypes.h"
#include "afxcoll.h"

#include <functional>
#include <vector>

class COptimizeServerNotify {
public:
    virtual ~COptimizeServerNotify() = default;
    virtual void OnFinishSortServer() {}
    virtual void OnFinishAllPing() {}
    virtual void OnFinishPingServer(CServerState State) {}
};

class COptimizeServer {
public:
    static constexpr UINT_PTR kTimerId = 61215891;
    static constexpr UINT kTimerPeriodMs = 5000;
    static constexpr UINT kMaxPing = 9999;

    static COptimizeServer* Instance();

    // The window whose timer drives the measurements (timer kTimerId); 0 stops it.
    void SetOwner(HWND hOwner);
    HWND GetOwner() const { return m_hOwner; }
    void OnMyTimer(UINT_PTR uTimerId);

    void SetSortMode(int iMode) { m_iSortMode = iMode; }  // 0 manual, 1 automatic
    int GetSortMode() const { return m_iSortMode; }
    void SetNetType(int iNetType) { m_iNetType = iNetType; }
    int GetNetType() const { return m_iNetType; }
    static CString GetNetTypeString(int iNetType, bool bShort = true);
    static UINT GetMaxPingValue() { return kMaxPing; }

    void AddNotify(COptimizeServerNotify* p);
    void RemoveNotify(COptimizeServerNotify* p);
    void SetForcePingFlag(bool bForce) { m_bForcePing = bForce; }
    // Measures every server again now (listeners hear each server and the end).
    void ForceRePingServer();
    void GetSortedServers(CArray<CServerState, const CServerState&>& aServers) const;
    void SetManualSortResult(const CArray<CServerState, const CServerState&>& aServers);
    // Orders the servers by their last measured round trip, fastest first (equal ones keep
    // their order); the listeners hear the end of the sort.
    void SortServersByPing();
    static int CalcServerScore(const CServerState& State);
    static bool BeServerIdentical(const CServerState& a, const CServerState& b);
    void ClearErrServer() { m_aErrServers.clear(); }

    // The server list (the center manager sets the embedded market's entry).
    void SetServers(const CArray<CServerState, const CServerState&>& aServers);
    // How a server is measured: its round trip in ms (kMaxPing: no answer). Without one every
    // server answers at once (the embedded market).
    void SetPinger(std::function<UINT(const CServerState&)> fnPinger) { m_fnPinger = std::move(fnPinger); }

private:
    COptimizeServer();
    void PingAll();

    HWND m_hOwner = nullptr;
    int m_iSortMode = 1;
    int m_iNetType = 5;
    bool m_bForcePing = false;
    CArray<CServerState, const CServerState&> m_aServers;
    std::vector<CString> m_aErrServers;
    std::vector<COptimizeServerNotify*> m_aNotifies;
    std::function<UINT(const CServerState&)> m_fnPinger;
};
