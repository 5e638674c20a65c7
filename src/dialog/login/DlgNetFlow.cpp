#include "dialog/login/DlgNetFlow.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/Components.h"
#include "quotemodel/Language.h"

#include <tuple>

namespace {

T_ServerFlowKey FlowKeyOf(int iKind, const CServerState& State)
{
    T_ServerFlowKey Key;
    Key.m_iKind = iKind;
    Key.m_StrName = State.m_StrServerName;
    Key.m_StrAddr = State.m_StrServerAddr;
    Key.m_iPort = int(State.m_uiPort);
    Key.m_iServerId = State.m_iServerId;
    return Key;
}

CString FlowFlowText(ULONGLONG ullBytes, double fRate)
{
    CString s;
    s.Format(L"%lluB (%.2fKB/S)", ullBytes, fRate);
    return s;
}

double FlowRate(ULONGLONG ullBytes, ULONGLONG ullSeconds)
{
    return ullSeconds ? double(ullBytes) / (double(ullSeconds) * 1024.0) : 0.0;
}

// A counter that started again (a new connection) counts from zero, never below.
ULONGLONG FlowSince(ULONGLONG ullNow, ULONGLONG ullStart) { return ullNow >= ullStart ? ullNow - ullStart : ullNow; }

} // namespace

bool T_ServerFlowKey::operator==(const T_ServerFlowKey& o) const
{
    return m_iKind == o.m_iKind && m_iPort == o.m_iPort && m_iServerId == o.m_iServerId &&
           m_StrName.CompareNoCase(o.m_StrName) == 0 && m_StrAddr.CompareNoCase(o.m_StrAddr) == 0;
}

bool T_ServerFlowKey::operator<(const T_ServerFlowKey& o) const
{
    if (m_iKind != o.m_iKind)
        return m_iKind < o.m_iKind;  // news (0) first
    if (const int c = m_StrAddr.CompareNoCase(o.m_StrAddr))
        return c < 0;
    if (m_iPort != o.m_iPort)
        return m_iPort < o.m_iPort;
    if (m_iServerId != o.m_iServerId)
        return m_iServerId < o.m_iServerId;
    return m_StrName.CompareNoCase(o.m_StrName) < 0;
}

IMPLEMENT_DYNAMIC(CDlgNetFlow, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNetFlow, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgNetFlow::CDlgNetFlow(CMainFrame* pFrame) : CDialogEx(IDD, pFrame), m_pFrame(pFrame) {}

BOOL CDlgNetFlow::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CenterWindow();
    m_History.SubclassDlgItem(IDC_HISTORY, this);
    m_Statistics.SubclassDlgItem(IDC_STATISTICS, this);
    LoadServerFlows();
    TakeSnapshot();
    BuildLists();
    SetTimer(kTimerRefresh, kRefreshMs, nullptr);
    return TRUE;
}

void CDlgNetFlow::LoadServerFlows()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc)
        return;
    const time_t tNow = Now();
    auto store = [&](int iKind, const CServerState& State) {
        const T_ServerFlowKey Key = FlowKeyOf(iKind, State);
        T_ServerFlow Flow;
        Flow.m_ullBytesUp = State.m_ullBytesUp;
        Flow.m_ullBytesDown = State.m_ullBytesDown;
        Flow.m_dwConnectedSeconds = State.m_dwConnectedSeconds;
        auto it = m_mapCurrent.find(Key);
        Flow.m_tStamp = it != m_mapCurrent.end() ? it->second.m_tStamp : tNow;
        m_mapCurrent[Key] = Flow;
    };
    if (pDoc->m_pQuoteCommHolder) {
        CArray<CQuoteComm*, CQuoteComm*> aComms;
        pDoc->m_pQuoteCommHolder->GetQuoteComms(aComms);
        for (INT_PTR i = 0; i < aComms.GetSize(); ++i) {
            if (!aComms[i])
                continue;
            CServerState State;
            aComms[i]->FillServerState(State);
            store(1, State);
        }
    }
    if (pDoc->m_pNewsClient) {
        CArray<CNewsComm*, CNewsComm*> aComms;
        pDoc->m_pNewsClient->GetNewsComms(aComms);
        for (INT_PTR i = 0; i < aComms.GetSize(); ++i) {
            if (!aComms[i])
                continue;
            CNewsServerState State;
            aComms[i]->FillServerState(State);
            store(0, State);
        }
    }
}

void CDlgNetFlow::TakeSnapshot()
{
    m_mapStart = m_mapCurrent;
}

void CDlgNetFlow::BuildLists()
{
    struct T_Column {
        const wchar_t* pszName;
        int iWidth;
    };
    const T_Column kColumns[] = {{L"名称", 60}, {L"地址", 150}, {L"上行", 127}, {L"下行", 127}};
    m_aRowKeys.clear();
    for (CListCtrl* pList : {&m_History, &m_Statistics}) {
        if (!pList->GetSafeHwnd())
            continue;
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (int c = 0; c < 4; ++c)
            pList->InsertColumn(c, LgConvertTS(kColumns[c].pszName), LVCFMT_LEFT, kColumns[c].iWidth);
    }
    int iRow = 0;
    for (const auto& [Key, Flow] : m_mapStart) {
        (void)Flow;
        CString StrAddr;
        StrAddr.Format(L"%s:%d", Key.m_StrAddr.GetString(), Key.m_iPort);
        for (CListCtrl* pList : {&m_History, &m_Statistics}) {
            if (!pList->GetSafeHwnd())
                continue;
            pList->InsertItem(iRow, Key.m_StrName);
            pList->SetItemText(iRow, 1, StrAddr);
            pList->SetItemData(iRow, DWORD_PTR(iRow));
        }
        m_aRowKeys.push_back(Key);
        ++iRow;
    }
    m_StrStart = m_StrEnd = TimeText();
    ShowTexts();
}

int CDlgNetFlow::FindRow(const T_ServerFlowKey& Key) const
{
    for (size_t i = 0; i < m_aRowKeys.size(); ++i)
        if (m_aRowKeys[i] == Key)
            return int(i);
    return -1;
}

void CDlgNetFlow::UpdateFlows()
{
    const time_t tNow = Now();
    for (const auto& [Key, Start] : m_mapStart) {
        auto it = m_mapCurrent.find(Key);
        const int iRow = FindRow(Key);
        if (it == m_mapCurrent.end() || iRow < 0)
            continue;
        const T_ServerFlow& Cur = it->second;
        if (m_History.GetSafeHwnd() && iRow < m_History.GetItemCount()) {
            const ULONGLONG ullSeconds = Cur.m_dwConnectedSeconds;
            m_History.SetItemText(iRow, 2, FlowFlowText(Cur.m_ullBytesUp, FlowRate(Cur.m_ullBytesUp, ullSeconds)));
            m_History.SetItemText(iRow, 3, FlowFlowText(Cur.m_ullBytesDown, FlowRate(Cur.m_ullBytesDown, ullSeconds)));
        }
        if (m_bPaused || !m_Statistics.GetSafeHwnd() || iRow >= m_Statistics.GetItemCount())
            continue;
        const ULONGLONG ullUp = FlowSince(Cur.m_ullBytesUp, Start.m_ullBytesUp);
        const ULONGLONG ullDown = FlowSince(Cur.m_ullBytesDown, Start.m_ullBytesDown);
        const ULONGLONG ullElapsed = tNow > Cur.m_tStamp && Cur.m_dwConnectedSeconds ? ULONGLONG(tNow - Cur.m_tStamp) : 0;
        m_Statistics.SetItemText(iRow, 2, FlowFlowText(ullUp, FlowRate(ullUp, ullElapsed)));
        m_Statistics.SetItemText(iRow, 3, FlowFlowText(ullDown, FlowRate(ullDown, ullElapsed)));
    }
    if (!m_bPaused)
        m_StrEnd = TimeText();
    ShowTexts();
}

void CDlgNetFlow::Refresh()
{
    LoadServerFlows();
    UpdateFlows();
}

void CDlgNetFlow::ShowTexts()
{
    if (!m_hWnd)
        return;
    SetDlgItemText(IDC_START, m_StrStart);
    SetDlgItemText(IDC_END, m_StrEnd);
}

CString CDlgNetFlow::TimeText() const
{
    const CTime t(Now());
    if (t.GetTime() <= 0)
        return CString();
    CString s;
    s.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
             t.GetSecond());
    return s;
}

void CDlgNetFlow::ResetServerFlow(int iKind, int iServerId)
{
    const time_t tNow = Now();
    for (auto& [Key, Flow] : m_mapStart)
        if (Key.m_iKind == iKind && Key.m_iServerId == iServerId)
            Flow.m_ullBytesUp = Flow.m_ullBytesDown = 0;
    for (auto& [Key, Flow] : m_mapCurrent)
        if (Key.m_iKind == iKind && Key.m_iServerId == iServerId)
            Flow.m_tStamp = tNow;
}

void CDlgNetFlow::OnPause()
{
    m_bPaused = !m_bPaused;
    SetDlgItemText(IDC_PAUSE, LgConvertTS(m_bPaused ? L"继续" : L"暂停"));
}

void CDlgNetFlow::OnReset()
{
    if (m_bPaused)
        OnPause();
    // The rows keep their servers: only the figures start again.
    TakeSnapshot();
    m_StrStart = TimeText();
    const time_t tNow = Now();
    for (auto& [Key, Flow] : m_mapCurrent) {
        (void)Key;
        Flow.m_tStamp = tNow;
    }
    ShowTexts();
}

BOOL CDlgNetFlow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PAUSE: OnPause(); return TRUE;
        case IDC_RESET: OnReset(); return TRUE;
        case IDC_HIDE: ShowWindow(SW_HIDE); return TRUE;
        default: break;
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgNetFlow::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        Close();
        return TRUE;
    }
    // No moving between the controls by keys.
    return pMsg->message == WM_KEYDOWN ? FALSE : CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgNetFlow::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRefresh)
        Refresh();
    else
        CDialogEx::OnTimer(nIDEvent);
}

void CDlgNetFlow::Close()
{
    KillTimer(kTimerRefresh);
    DestroyWindow();
}

void CDlgNetFlow::PostNcDestroy()
{
    if (m_pFrame)
        m_pFrame->OnNetFlowDlgGone(this);
    CDialogEx::PostNcDestroy();
    delete this;
}
