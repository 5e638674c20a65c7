/*
 * Measures a list of servers, scores them, orders them and tells registered listeners about each
 * stage. A timer on the owner window starts the measurement, or a caller forces it. Both run the
 * same pass on the calling thread: the servers are pinged and reported in turn, then the end is
 * announced, then the list may be sorted by score. Pings, scores and order numbers are stored in
 * the server entries themselves.
 */
#include "centerhub/OptimizeServer.h"

#include "winuser.h"

#include <algorithm>

COptimizeServer* COptimizeServer::Instance()
{
    static COptimizeServer s;
    return &s;
}

COptimizeServer::COptimizeServer() = default;

// Moves the timer to the new owner. The old window's timer is killed first, or it would go on
// ticking there. With no callback given, ticks arrive as WM_TIMER at the owner, which has to pass
// the id to OnMyTimer.
void COptimizeServer::SetOwner(HWND hOwner)
{
    if (m_hOwner && m_hOwner != hOwner && IsWindow(m_hOwner))
        KillTimer(m_hOwner, kTimerId);
    m_hOwner = hOwner;
    if (m_hOwner && IsWindow(m_hOwner))
        SetTimer(m_hOwner, kTimerId, kTimerPeriodMs, nullptr);
}

void COptimizeServer::OnMyTimer(UINT_PTR uTimerId)
{
    if (uTimerId != kTimerId)
        return;
    // The embedded market needs no measuring; one pass answers the listeners, then the
    // timer stops until a new owner or a forced measurement.
    if (m_hOwner && IsWindow(m_hOwner))
        KillTimer(m_hOwner, kTimerId);
    PingAll();
}

CString COptimizeServer::GetNetTypeString(int iNetType, bool bShort)
{
    switch (iNetType) {
    case 0: return bShort ? L"电信" : L"中国电信";
    case 1: return bShort ? L"联通" : L"中国联通";
    case 2: return bShort ? L"移动" : L"中国移动";
    case 3: return bShort ? L"教育" : L"教育网";
    case 5: return bShort ? L"内置" : L"内置行情";
    default: return bShort ? L"其他" : L"其他网络";
    }
}

void COptimizeServer::AddNotify(COptimizeServerNotify* p)
{
    if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end())
        m_aNotifies.push_back(p);
}

void COptimizeServer::RemoveNotify(COptimizeServerNotify* p)
{
    m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), p), m_aNotifies.end());
}

void COptimizeServer::ForceRePingServer()
{
    PingAll();
}

void COptimizeServer::PingAll()
{
    // A forced measurement (the manual choice's re-check) is sorted in either mode, so the
    // one who forced it hears the end.
    const bool bForced = m_bForcePing;
    // Cleared before the callbacks run, so a force requested inside one of them counts for the
    // next pass.
    m_bForcePing = false;
    for (int i = 0; i < int(m_aServers.GetSize()); ++i) {
        // With no pinger set each ping is 0, so all servers get the same score and a stable sort
        // keeps their order.
        m_aServers[i].m_uiPing = m_fnPinger ? std::min<UINT>(m_fnPinger(m_aServers[i]), kMaxPing) : 0;
        m_aServers[i].m_iScore = CalcServerScore(m_aServers[i]);
        // Listeners may leave during a callback: the loop runs over a copy and calls those still
        // in the live list.
        const auto copy = m_aNotifies;
        for (COptimizeServerNotify* n : copy)
            if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
                n->OnFinishPingServer(m_aServers[i]);
    }
    const auto copy = m_aNotifies;
    for (COptimizeServerNotify* n : copy)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
            n->OnFinishAllPing();
    if (m_iSortMode == 1 || bForced) {
        std::vector<CServerState> v(m_aServers.GetData(), m_aServers.GetData() + m_aServers.GetSize());
        std::stable_sort(v.begin(), v.end(), [](const CServerState& a, const CServerState& b) { return a.m_iScore > b.m_iScore; });
        for (int i = 0; i < int(v.size()); ++i) {
            v[size_t(i)].m_iOrder = i;
            m_aServers[i] = v[size_t(i)];
        }
        for (COptimizeServerNotify* n : copy)
            if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
                n->OnFinishSortServer();
    }
}

void COptimizeServer::GetSortedServers(CArray<CServerState, const CServerState&>& aServers) const
{
    aServers.Copy(m_aServers);
}

// The given order is the result: m_iOrder is renumbered from the position and no listener is
// called.
void COptimizeServer::SetManualSortResult(const CArray<CServerState, const CServerState&>& aServers)
{
    m_aServers.Copy(aServers);
    for (int i = 0; i < int(m_aServers.GetSize()); ++i)
        m_aServers[i].m_iOrder = i;
}

// Sorts on the pings already stored, lowest first; it measures nothing and leaves the scores
// alone.
void COptimizeServer::SortServersByPing()
{
    std::vector<CServerState> v(m_aServers.GetData(), m_aServers.GetData() + m_aServers.GetSize());
    std::stable_sort(v.begin(), v.end(), [](const CServerState& a, const CServerState& b) { return a.m_uiPing < b.m_uiPing; });
    for (int i = 0; i < int(v.size()); ++i) {
        v[size_t(i)].m_iOrder = i;
        m_aServers[i] = v[size_t(i)];
    }
    const auto copy = m_aNotifies;
    for (COptimizeServerNotify* n : copy)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
            n->OnFinishSortServer();
}

// Below kMaxPing each full 10 of ping costs one point: 250 gives 75, 9 still gives 100. The cut at
// 99 leaves a slow server that answered at least 1, apart from the 0 at kMaxPing.
int COptimizeServer::CalcServerScore(const CServerState& State)
{
    if (State.m_uiPing >= kMaxPing)
        return 0;
    // Faster answers score higher; 100 for an immediate one.
    return int(100 - std::min<UINT>(State.m_uiPing / 10, 99));
}

bool COptimizeServer::BeServerIdentical(const CServerState& a, const CServerState& b)
{
    return a.m_StrServerAddr == b.m_StrServerAddr && a.m_uiPort == b.m_uiPort;
}

void COptimizeServer::SetServers(const CArray<CServerState, const CServerState&>& aServers)
{
    m_aServers.Copy(aServers);
}
