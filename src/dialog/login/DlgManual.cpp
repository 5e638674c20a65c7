#include "dialog/login/DlgManual.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"

#include "ctrlpack/GridCellBase.h"
#include "quotemodel/Language.h"

#include <cwchar>
#include <memory>

namespace {
CAbsCenterManager* AppCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

constexpr UINT ManualkCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr int ManualkMargin = 5;

struct ManualT_Column {
    const wchar_t* pszHeader;
    int iWidth;  // 0: hidden
    bool bConvert;
};
const ManualT_Column ManualkColumns[] = {
    {L"名称", 110, true}, {L"地址", 0, true}, {L"类型", 60, true}, {L"最大在线", 0, true}, {L"ping", 60, false},
    {L"综合得分", 70, true},
};
constexpr int ManualkColumnCount = int(sizeof(ManualkColumns) / sizeof(ManualkColumns[0]));

CString ManualPingText(const CServerState& State)
{
    return CDlgManual::PingText(State.m_uiPing);
}

CString ManualNumber(int i)
{
    CString s;
    s.Format(L"%d", i);
    return s;
}
} // namespace

IMPLEMENT_DYNAMIC(CDlgManual, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgManual, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_DBLCLK, CDlgManual::IDC_GRID, &CDlgManual::OnGridDblClk)
    ON_MESSAGE(CDlgManual::kMsgServerNotice, &CDlgManual::OnServerNotice)
    ON_MESSAGE(UM_CENTER_SERVER_TEST, &CDlgManual::OnServerTestResult)
END_MESSAGE_MAP()

CDlgManual::CDlgManual(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgManual::~CDlgManual()
{
    COptimizeServer::Instance()->RemoveNotify(this);
}

BOOL CDlgManual::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the grid follows the size itself
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    COptimizeServer::Instance()->AddNotify(this);
    BuildGrid();
    FillGrid();
    SetTimer(kTimerRecheck, kRecheckMs, nullptr);
    return TRUE;
}

void CDlgManual::BuildGrid()
{
    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return;
    }
    m_Grid.SetEditable(FALSE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetDefCellMargin(0);
    for (BOOL bFixed : {TRUE, FALSE}) {
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bFixed, FALSE)) {
            LOGFONT lf = {};
            if (const LOGFONT* pFont = pCell->GetFont())
                lf = *pFont;
            else if (CFont* pOwn = GetFont())
                pOwn->GetLogFont(&lf);
            wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
            pCell->SetFont(&lf);
            pCell->SetFormat(ManualkCellFormat);
        }
    }
    m_Grid.DeleteAllItems();
    m_Grid.SetColumnCount(ManualkColumnCount);
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    for (int c = 0; c < ManualkColumnCount; ++c) {
        m_Grid.SetItemFormat(0, c, ManualkCellFormat);
        m_Grid.SetItemText(0, c, ManualkColumns[c].bConvert ? LgConvertTS(ManualkColumns[c].pszHeader) : CString(ManualkColumns[c].pszHeader));
        m_Grid.SetColumnWidth(c, ManualkColumns[c].iWidth);
    }
    LayoutControls();
}

void CDlgManual::FillRow(int iRow, const CServerState& State)
{
    const CString texts[ManualkColumnCount] = {
        LgConvertTS(State.m_StrServerName),
        State.m_StrServerAddr,
        LgConvertTS(IsLine5Program() ? GetLineTypeText(State.m_iNetType) : COptimizeServer::GetNetTypeString(State.m_iNetType, true)),
        ManualNumber(State.m_iMaxOnline),
        ManualPingText(State),
        ManualNumber(State.m_iScore),
    };
    for (int c = 0; c < ManualkColumnCount; ++c) {
        m_Grid.SetItemFormat(iRow, c, ManualkCellFormat);
        m_Grid.SetItemText(iRow, c, texts[c]);
    }
}

void CDlgManual::FillGrid()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.DeleteNonFixedRows();
    if (m_aServers.GetSize() == 0) {
        m_Grid.Refresh();
        return;
    }
    m_Grid.SetRowCount(int(m_aServers.GetSize()) + 1);
    for (int i = 0; i < int(m_aServers.GetSize()); ++i)
        FillRow(i + 1, m_aServers[i]);
    m_Grid.Refresh();
}

void CDlgManual::LayoutControls()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    CWnd* pUp = GetDlgItem(IDC_UP);
    CWnd* pDown = GetDlgItem(IDC_DOWN);
    CWnd* pRecheck = GetDlgItem(IDC_RECHECK);
    CWnd* pConnect = GetDlgItem(IDC_CONNECT);
    if (!pUp || !pDown || !pRecheck || !pConnect)
        return;
    CRect rcUp, rcRecheck;
    pUp->GetWindowRect(&rcUp);
    pRecheck->GetWindowRect(&rcRecheck);
    const int iMiddle = rc.Height() / 2;
    CRect up(rc.right - ManualkMargin - rcUp.Width(), iMiddle - ManualkMargin - rcUp.Height(), rc.right - ManualkMargin, iMiddle - ManualkMargin);
    CRect down(up.left, iMiddle + ManualkMargin, up.right, iMiddle + ManualkMargin + up.Height());
    CRect recheck(rc.left + ManualkMargin, rc.bottom - ManualkMargin - rcRecheck.Height(), rc.left + ManualkMargin + rcRecheck.Width(),
                  rc.bottom - ManualkMargin);
    CRect connect(recheck.right + ManualkMargin, recheck.top, recheck.right + ManualkMargin + recheck.Width(), recheck.bottom);
    pUp->MoveWindow(&up);
    pDown->MoveWindow(&down);
    pRecheck->MoveWindow(&recheck);
    pConnect->MoveWindow(&connect);
    CRect grid(rc.left + 2, rc.top + 2, down.left - 2, recheck.top - 2);
    m_Grid.MoveWindow(&grid);
    m_Grid.ShowWindow(SW_SHOW);
    m_Grid.ExpandLastColumn();
}

void CDlgManual::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutControls();
}

void CDlgManual::EnableControls(bool bEnable)
{
    for (int id : {int(IDC_UP), int(IDC_DOWN), int(IDC_RECHECK), int(IDC_CONNECT)})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bEnable);
    if (m_Grid.GetSafeHwnd())
        m_Grid.EnableWindow(bEnable);
}

int CDlgManual::SelectedRow() const
{
    if (!m_Grid.GetSafeHwnd())
        return -1;
    const CCellRange range = m_Grid.GetSelectedCellRange();
    return range.IsValid() ? range.GetMinRow() : -1;
}

void CDlgManual::OnMoveUp()
{
    const int r = SelectedRow();
    if (r < 2 || r >= m_Grid.GetRowCount())
        return;
    const CServerState moved = m_aServers[r - 1];
    m_aServers[r - 1] = m_aServers[r - 2];
    m_aServers[r - 2] = moved;
    FillRow(r - 1, m_aServers[r - 2]);
    FillRow(r, m_aServers[r - 1]);
    m_Grid.SetSelectedSingleRow(r - 1);
    m_Grid.RedrawWindow();
}

void CDlgManual::OnMoveDown()
{
    const int r = SelectedRow();
    if (r < 1 || r >= m_Grid.GetRowCount() - 1)
        return;
    const CServerState moved = m_aServers[r - 1];
    m_aServers[r - 1] = m_aServers[r];
    m_aServers[r] = moved;
    FillRow(r, m_aServers[r - 1]);
    FillRow(r + 1, m_aServers[r]);
    m_Grid.SetSelectedSingleRow(r + 1);
    m_Grid.RedrawWindow();
}

CString CDlgManual::PingText(UINT uiPing)
{
    const UINT uiTimeOut = IsLine5Program() ? UINT(CAbsCenterManager::kServerTestTimeOut) : COptimizeServer::GetMaxPingValue();
    if (uiPing == uiTimeOut)
        return LgConvertTS(L"超时");
    CString s;
    s.Format(L"%u", uiPing);
    return s;
}

CString CDlgManual::GetLineTypeText(int iLineType)
{
    switch (iLineType) {
    case 1: return L"电信";
    case 2: return L"网通";
    case 3: return L"移动";
    case 4: return L"联通";
    default: return L"其他";
    }
}

void CDlgManual::RetestServers()
{
    m_bRechecking = true;
    EnableControls(false);
    CAbsCenterManager* pCenter = AppCenterManager();
    if (!pCenter || !pCenter->TestServers(GetSafeHwnd(), 1)) {
        // No test can run: the dialog stays usable and tries again in five seconds.
        m_bRechecking = false;
        EnableControls(true);
        if (GetSafeHwnd())
            SetTimer(kTimerRecheck, kRecheckMs, nullptr);
    }
}

LRESULT CDlgManual::OnServerTestResult(WPARAM, LPARAM lParam)
{
    std::unique_ptr<CArray<CServerState, const CServerState&>> pStates(
        reinterpret_cast<CArray<CServerState, const CServerState&>*>(lParam));
    if (pStates)
        m_aServers.Copy(*pStates);
    m_bRechecking = false;
    EnableControls(true);
    FillGrid();
    SetTimer(kTimerRecheck, kRecheckMs, nullptr);
    return 0;
}

void CDlgManual::StartRecheck()
{
    if (IsLine5Program()) {
        RetestServers();
        return;
    }
    m_bRechecking = true;
    EnableControls(false);
    COptimizeServer* pOptimize = COptimizeServer::Instance();
    pOptimize->SetForcePingFlag(true);
    pOptimize->ForceRePingServer();
}

void CDlgManual::ChooseRow(int iRow)
{
    KillTimer(kTimerRecheck);
    // The chosen server goes first; the others keep their order.
    if (iRow >= 2 && iRow - 1 < int(m_aServers.GetSize())) {
        const CServerState chosen = m_aServers[iRow - 1];
        m_aServers.RemoveAt(iRow - 1);
        m_aServers.InsertAt(0, chosen);
    }
    for (int i = 0; i < int(m_aServers.GetSize()); ++i)
        m_aServers[i].m_iOrder = i;
    COptimizeServer::Instance()->SetManualSortResult(m_aServers);
    EndDialog(IDOK);
}

void CDlgManual::ApplyManualChoice()
{
    if (m_bRechecking)
        return;
    ChooseRow(SelectedRow());
}

void CDlgManual::OnGridDblClk(NMHDR* pNotify, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* pView = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
    if (pView && m_Grid.IsValid(pView->iRow, pView->iColumn))
        ChooseRow(pView->iRow);  // also while a re-check runs
}

BOOL CDlgManual::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_UP: OnMoveUp(); return TRUE;
        case IDC_DOWN: OnMoveDown(); return TRUE;
        case IDC_CONNECT: ApplyManualChoice(); return TRUE;
        case IDC_RECHECK:
            SetTimer(kTimerRecheck, kRecheckMs, nullptr);
            StartRecheck();
            return TRUE;
        default: break;
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgManual::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        ApplyManualChoice();
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgManual::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerRecheck) {
        CDialogEx::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTimerRecheck);
    StartRecheck();
}

void CDlgManual::OnDestroy()
{
    KillTimer(kTimerRecheck);
    COptimizeServer::Instance()->RemoveNotify(this);
    CDialogEx::OnDestroy();
}

void CDlgManual::OnFinishSortServer()
{
    if (m_hWnd)
        SendMessage(kMsgServerNotice, kNoticeSorted, 0);
}

void CDlgManual::OnFinishAllPing()
{
    if (!m_hWnd)
        return;
    SendMessage(kMsgServerNotice, kNoticeAllPinged, 0);
    if (m_bRechecking)
        SetTimer(kTimerRecheck, kRecheckMs, nullptr);  // the next re-check, five seconds on
}

void CDlgManual::OnFinishPingServer(CServerState State)
{
    if (m_hWnd)
        SendMessage(kMsgServerNotice, kNoticePinged, LPARAM(new CServerState(State)));
}

LRESULT CDlgManual::OnServerNotice(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kNoticeSorted:
        if (m_bRechecking) {
            COptimizeServer* pOptimize = COptimizeServer::Instance();
            pOptimize->SetForcePingFlag(false);
            pOptimize->GetSortedServers(m_aServers);
            m_bRechecking = false;
            EnableControls(true);
            FillGrid();
        }
        break;
    case kNoticePinged: {
        std::unique_ptr<CServerState> pState(reinterpret_cast<CServerState*>(lParam));
        if (!pState || !m_bRechecking)
            break;
        pState->m_iScore = COptimizeServer::CalcServerScore(*pState);
        for (int i = 0; i < int(m_aServers.GetSize()); ++i) {
            if (!COptimizeServer::BeServerIdentical(m_aServers[i], *pState))
                continue;
            m_Grid.SetItemText(i + 1, 4, ManualPingText(*pState));
            m_Grid.SetItemText(i + 1, 5, ManualNumber(pState->m_iScore));
            m_Grid.Refresh();
            break;
        }
        break;
    }
    default:
        break;
    }
    return 0;
}
