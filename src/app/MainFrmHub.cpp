// The frame's half of the center manager's message contract: the center manager posts from
// its own threads; the frame hands each message back to it on the UI thread, as a numbered
// notification or to a dedicated operation, and does the few steps of its own on the way.
// No handler fails: a missing document, center manager or window skips the step needing it.
#include "app/MainFrm.h"
#include "commonlib/Thread.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"

#include <memory>
#include <set>
#include <vector>

namespace {

enum : UINT {
    kMsgTickerRebuild = 0x601,
    kMsgMerchUpdate = 0x618,
    kMsgMerchUpdate2 = 0x619,
    kMsgJsPriceReady = 0x61B,
    kMsgStatusRecords = 0x624,
    kMsgProgressText = 0x62E,
    kMsgCaption = 0x63E,
    kMsgRecentRowRefresh = 0x63F,
    kMsgUnstable = 0x64B,
    kMsgReconnecting = 0x64C,
};

constexpr int kMerchUpdateCode = 11;
constexpr int kBurstPeekLimit = 50;
constexpr int kBurstForwardLimit = 10;

enum class Cond { Always, WParam, WParamAndLParam, WParamAndLParamBelow3, WParamNotNegative };

struct NotifyEntry {
    UINT message;
    Cond cond;
    int code;
    bool direct;  // called without ForwardNotify's range check
};

// Each message of the notification family and the one code it is handed back with.
constexpr NotifyEntry kNotifyTable[] = {
    {0x609, Cond::Always, 30, false},       {0x60A, Cond::Always, 32, false},
    {0x60B, Cond::Always, 31, false},       {0x613, Cond::WParam, 24, false},
    {0x614, Cond::WParam, 25, false},       {0x616, Cond::WParam, 29, false},
    {0x617, Cond::WParamAndLParamBelow3, 13, false},
    {0x618, Cond::WParam, 11, false},       {0x619, Cond::WParamAndLParam, 34, false},
    {0x61A, Cond::WParam, 12, false},       {0x61C, Cond::WParam, 10, false},
    {0x61D, Cond::Always, 22, false},       {0x61E, Cond::WParam, 26, false},
    {0x61F, Cond::WParam, 23, false},       {0x624, Cond::Always, 17, false},
    {0x625, Cond::Always, 18, false},       {0x626, Cond::Always, 14, false},
    {0x627, Cond::Always, 16, false},       {0x628, Cond::Always, 15, false},
    {0x629, Cond::Always, 27, false},       {0x632, Cond::WParam, 37, false},
    {0x633, Cond::WParam, 38, false},       {0x634, Cond::WParam, 40, false},
    {0x635, Cond::WParam, 39, false},       {0x636, Cond::Always, 41, false},
    {0x637, Cond::WParam, 42, false},       {0x638, Cond::WParam, 43, false},
    {0x639, Cond::WParamNotNegative, 44, false},
    {0x63A, Cond::WParam, 33, false},       {0x63B, Cond::Always, 35, false},
    {0x63C, Cond::Always, 36, false},       {0x646, Cond::Always, 21, true},
    {0x647, Cond::Always, 20, true},        {0x648, Cond::Always, 19, true},
    {0x651, Cond::Always, 45, true},        {0x652, Cond::Always, 46, true},
    {0x653, Cond::Always, 47, true},
};

const NotifyEntry* FindNotify(UINT message)
{
    for (const NotifyEntry& e : kNotifyTable)
        if (e.message == message)
            return &e;
    return nullptr;
}

bool Passes(Cond cond, WPARAM wParam, LPARAM lParam)
{
    switch (cond) {
    case Cond::Always:
        return true;
    case Cond::WParam:
        return wParam != 0;
    case Cond::WParamAndLParam:
        return wParam != 0 && lParam != 0;
    case Cond::WParamAndLParamBelow3:
        return wParam != 0 && lParam >= 0 && lParam < 3;
    case Cond::WParamNotNegative:
        return static_cast<INT_PTR>(wParam) >= 0;
    }
    return false;
}

} // namespace

CAbsCenterManager* CMainFrame::GetCenterManager() const
{
    const auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

void CMainFrame::ForwardNotify(int iCode, WPARAM wParam, LPARAM lParam)
{
    if (iCode < 1 || iCode > 47)
        return;
    if (CAbsCenterManager* pCenter = GetCenterManager())
        pCenter->OnNotify(iCode, wParam, lParam);
}

void CMainFrame::AddPendingJsCall(WPARAM iRequestId, const T_PendingJsCall& Call)
{
    m_mapPendingJsCalls[iRequestId] = Call;
}

void CMainFrame::ShowToast(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

bool CMainFrame::DeliverJsCall(const T_PendingJsCall& Call)
{
    // The call comes back to the frame (0xBD3), whose worker answers the page.
    return Call.m_pCall && CJsBridgeRegistry::Instance()->PostCallToWindow(this, *Call.m_pCall);
}

void CMainFrame::RefreshRecentMerch(WPARAM wMerch)
{
    if (!m_pDlgRecentMerch || !::IsWindow(m_pDlgRecentMerch->GetSafeHwnd()) || !IsRecentMerch(wMerch))
        return;
    m_pDlgRecentMerch->PostMessage(kMsgRecentRowRefresh, wMerch, 0);
}

void CMainFrame::DrainMerchUpdates()
{
    // A burst of updates would otherwise hold the UI thread: at most ten are forwarded now,
    // the rest go to the back of the queue.
    std::set<WPARAM> kept;
    std::vector<MSG> later;
    int forwarded = 0;
    MSG msg{};
    for (int i = 0; i < kBurstPeekLimit; ++i) {
        if (!::PeekMessageW(&msg, m_hWnd, kMsgMerchUpdate, kMsgMerchUpdate, PM_REMOVE) || KeepPendingQuit(msg))
            break;
        if (msg.wParam == 0 || !kept.insert(msg.wParam).second)
            continue;
        if (forwarded < kBurstForwardLimit) {
            ForwardNotify(kMerchUpdateCode, msg.wParam, msg.lParam);  // each keeps its own lParam
            ++forwarded;
        } else {
            later.push_back(msg);
        }
    }
    for (const MSG& m : later)
        ::PostMessageW(m_hWnd, m.message, m.wParam, m.lParam);
}

bool CMainFrame::OnCenterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (message < 0x600 || message > 0x653)
        return false;
    lResult = 0;
    CAbsCenterManager* pCenter = GetCenterManager();
    const bool bStatusBar = ::IsWindow(m_wndStatusBar.GetSafeHwnd()) != FALSE;

    if (const NotifyEntry* e = FindNotify(message)) {
        if (message == kMsgStatusRecords && bStatusBar)
            RefreshStatusLatestRecords();
        if (Passes(e->cond, wParam, lParam)) {
            if (e->direct) {
                if (pCenter)
                    pCenter->OnNotify(e->code, wParam, lParam);
            } else {
                ForwardNotify(e->code, wParam, lParam);
            }
        }
        if (message == 0x647 || message == 0x652)
            ResetNetFlow(wParam, false);
        if (message == kMsgMerchUpdate || message == kMsgMerchUpdate2)
            RefreshRecentMerch(wParam);
        if (message == kMsgMerchUpdate)
            DrainMerchUpdates();
        return true;
    }

    switch (message) {
    case 0x60C:
        if (pCenter)
            pCenter->OnWndMsg060C(wParam);
        return true;
    case 0x60D:
        if (pCenter)
            pCenter->OnWndMsg060D(wParam);
        return true;
    case 0x60E:
        return true;  // taken and left alone: the login dialogs answer it, the frame does not
    case 0x60F:
        if (pCenter)
            pCenter->OnWndMsg060F();
        return true;
    case UM_CENTER_QUOTE_CONNECTED:
        if (pCenter)
            pCenter->OnWndMsg0610(wParam);
        ResetNetFlow(wParam, true);
        // After a failover the data flows again: no notice that it does not.
        if (bStatusBar)
            m_wndStatusBar.ClearReconnectNotice();
        return true;
    case 0x611:
        if (pCenter)
            pCenter->OnWndMsg0611(wParam);
        return true;
    case 0x612:
        if (pCenter)
            pCenter->OnWndMsg0612(wParam, lParam);
        return true;
    case UM_CENTER_USER_BLOCKS:
        if (pCenter)
            pCenter->OnWndMsg0640();
        RefreshUserBlockDialog();
        return true;
    case kMsgTickerRebuild:
        if (bStatusBar)
            RebuildStatusTicker();
        lResult = 1;
        return true;
    case UM_CENTER_MANUAL_SERVER:
        // The server states stay the caller's: it sends the message and keeps the array.
        if (const auto* pStates = reinterpret_cast<const CArray<CServerState, const CServerState&>*>(lParam))
            RunManualServerChoice(*pStates);
        return true;
    case kMsgJsPriceReady: {
        auto it = m_mapPendingJsCalls.find(wParam);
        if (it == m_mapPendingJsCalls.end())
            return true;
        const T_PendingJsCall call = it->second;
        m_mapPendingJsCalls.erase(it);
        DeliverJsCall(call);
        return true;
    }
    case UM_CENTER_AUTH_MESSAGE: {
        // The text is the receiver's to free.
        std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
        if (pText)
            ShowToast(*pText);
        return true;
    }
    case kMsgProgressText:
        // Progress texts of a login the login dialog shows; the frame only frees them.
        delete reinterpret_cast<CString*>(wParam);
        return true;
    case kMsgCaption:
        DrawCaption();
        return true;
    case kMsgUnstable:
    case kMsgReconnecting:
        if (bStatusBar)
            ShowStatusNotice(message == kMsgReconnecting);
        return true;
    default:
        return false;  // others (login completion, user information) go through the message map
    }
}
