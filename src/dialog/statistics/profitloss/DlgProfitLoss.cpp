/*
 * Runs the ledger dialog around three grids: transactions, the holdings derived from them, and
 * profit and loss. Opening reads the user's file into the tables, draws the grids and asks for
 * prices of the held products. Insert, delete, modify and tidy then follow one pattern: set
 * m_bOperating, alter the transactions and the grids that depend on them, clear the flag, and call
 * Changed, which saves and refreshes the totals. Price notices come in between and leave the
 * holdings alone while the flag is set. Whatever is still unsaved when the window is destroyed
 * gets one more save attempt.
 */
#include "dialog/statistics/profitloss/DlgProfitLoss.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "dialog/statistics/profitloss/DlgProfitLossAdd.h"
#include "dialog/statistics/profitloss/RecordIo.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "shlwapi.h"
#include "winfile.h"

#include <set>
#include <string>

IMPLEMENT_DYNAMIC(CDlgProfitLoss, CDialogClr)

BEGIN_MESSAGE_MAP(CDlgProfitLoss, CDialogClr)
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(CDlgProfitLoss::ID_PL_INSERT, &CDlgProfitLoss::OnInsert)
    ON_COMMAND(CDlgProfitLoss::ID_PL_DELETE, &CDlgProfitLoss::OnDelete)
    ON_COMMAND(CDlgProfitLoss::ID_PL_MODIFY, &CDlgProfitLoss::OnModify)
    ON_COMMAND(CDlgProfitLoss::ID_PL_TIDY, &CDlgProfitLoss::OnTidy)
    ON_COMMAND(CDlgProfitLoss::ID_PL_HELP, &CDlgProfitLoss::OnHelp)
    ON_COMMAND(CDlgProfitLoss::ID_PL_EXIT, &CDlgProfitLoss::OnExit)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CDlgProfitLoss::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CDlgProfitLoss::OnToolTipText)
END_MESSAGE_MAP()

namespace {

const UINT kStatusPanes[] = {100, 101, 102};

CString PlText(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace

CDlgProfitLoss::CDlgProfitLoss(CWnd* pParent) : CDialogClr(IDD, pParent)
{
    CGridCtrl::RegisterWindowClass();  // the template's grids are of its class
}

CDlgProfitLoss::~CDlgProfitLoss() = default;

void CDlgProfitLoss::DoDataExchange(CDataExchange* pDX)
{
    CDialogClr::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRID_TRANSACTION, m_GridTransaction);
    DDX_Control(pDX, IDC_GRID_HOLDINGS, m_GridHoldings);
    DDX_Control(pDX, IDC_GRID_PROFITLOSS, m_GridProfitLoss);
}

// Without a center manager or a user name the path is empty; loading then leaves the tables as
// they are and saving returns false, so the ledger lives in memory only.
CString CDlgProfitLoss::RecordFilePath()
{
    CAbsCenterManager* pCenter = plrecord::Center();
    if (!pCenter || pCenter->GetUserName().IsEmpty())
        return CString();
    return CPathFactory::GetProfitLossFilePath(pCenter->GetUserName());
}

BOOL CDlgProfitLoss::OnInitDialog()
{
    CDialogClr::OnInitDialog();
    // The menu resource is loaded only when the dialog template brought no menu of its own.
    if (!GetMenu() && m_Menu.LoadMenu(kMenuResource))
        SetMenu(&m_Menu);
    if (!m_ToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                            CRect(4, 4, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_ToolBar.LoadToolBar(kToolBarResource))
        return FALSE;
    m_ToolBar.ShowWindow(SW_SHOW);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);

    if (m_StatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) {
        m_StatusBar.SetIndicators(kStatusPanes, 3);
        CRect rcClient;
        GetClientRect(&rcClient);
        // The first pane takes what the two 200-wide panes leave: in a client area 1000 wide it
        // gets 600.
        m_StatusBar.SetPaneInfo(0, kStatusPanes[0], SBPS_NORMAL, rcClient.Width() - 400);
        m_StatusBar.SetPaneInfo(1, kStatusPanes[1], SBPS_STRETCH, 200);
        m_StatusBar.SetPaneInfo(2, kStatusPanes[2], SBPS_STRETCH, 200);
        m_StatusBar.GetStatusBarCtrl().SetBkColor(RGB(180, 180, 180));
        // A second pass, because the status bar did not exist when the toolbar was placed.
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    }

    // The tables are filled before the grids are set up, so each RefreshAll below has the stored
    // rows to draw. The held products are read from the holdings table, so subscribing has to
    // follow loading.
    LoadRecordFile();
    SubscribeHeldMerchs();

    // Both grids work on one transaction table; the holdings grid gets it before it is first
    // refreshed.
    m_GridHoldings.SetTransactionTable(m_GridTransaction.GetTable());
    m_GridTransaction.InitGrid();
    m_GridTransaction.InitColumns();
    m_GridTransaction.RefreshAll();
    m_GridHoldings.InitGrid();
    m_GridHoldings.InitColumns();
    m_GridHoldings.RefreshAll();
    m_GridProfitLoss.InitGrid();
    m_GridProfitLoss.InitColumns();
    m_GridProfitLoss.RefreshAll();

    CreateScrollBars(m_GridTransaction, m_TransVert, m_TransHorz, 10203, 10204);
    CreateScrollBars(m_GridHoldings, m_HoldVert, m_HoldHorz, 10205, 10206);

    // The flag is global and outlives the dialog, so RebuildFromTransactions clears it after use,
    // and a damaged file clears it too.
    if (g_bOldRecordLayout)
        RebuildFromTransactions();

    if (CMenu* pMenu = GetMenu())
        CLanguage::GetInistance().TranslateMenu(pMenu, kMenuResource);
    SetWindowText(PlText(L"dlgProfitLoss_810_0", L"盈亏试算表"));
    if (m_GridHoldings.GetTable()->GetRowCount() > 0)
        UpdateTotals();
    return TRUE;
}

void CDlgProfitLoss::CreateScrollBars(CGridCtrl& Grid, CXScrollBar& Vert, CXScrollBar& Horz, UINT nVert, UINT nHorz)
{
    Vert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | XSBS_SKINNED, this, CRect(), nVert);
    Horz.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED, this, CRect(), nHorz);
    for (CXScrollBar* p : {&Vert, &Horz}) {
        p->SetScrollRange(0, 10);
        p->UseAppRes(TRUE, -1, 668, 664);
        p->SetOwnerWnd(&Grid);
    }
    Grid.SetScrollBar(&Horz, &Vert);
    CRect rc;
    Grid.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The bar stands just outside the grid: with the grid's right edge at 500 it covers 500 to
    // 518, at the grid's full height.
    Vert.SetSBRect(CRect(rc.right, rc.top, rc.right + 18, rc.bottom));
    Vert.ShowWindow(SW_SHOW);
}

// Recomputes holdings and profit and loss by passing each transaction through the same calls as
// OnModify, with equal before and after values, so that the derived figures are renewed while the
// transaction itself is not edited.
void CDlgProfitLoss::RebuildFromTransactions()
{
    // Grid row 0 is the header, so grid row r shows record r - 1. With three records the grid has
    // four rows, and r runs from 1 to 3 over records 0 to 2.
    for (int r = 1; r < m_GridTransaction.GetRowCount(); ++r) {
        CModleTransaction* pRecord = m_GridTransaction.GetRecord(r - 1);
        if (!pRecord)
            continue;
        const CModleTransaction Before = *pRecord;
        m_bOperating = true;
        m_GridTransaction.RefreshRows(r, r);
        m_GridHoldings.RecalcHoldings(Before, *pRecord);
        m_GridProfitLoss.UpdateFromTransaction(Before, *pRecord);
        m_bOperating = false;
        m_bChanged = true;
    }
    g_bOldRecordLayout = false;
    if (m_bChanged)
        SaveRecordFile();  // in the current layout from now on
}

// ---- the record file ----------------------------------------------------------------------------

void CDlgProfitLoss::LoadRecordFile()
{
    const CString StrPath = RecordFilePath();
    if (StrPath.IsEmpty())
        return;
    std::string Bytes;
    if (ReadUserFile(StrPath.GetString(), Bytes) != EUserFile::Loaded || Bytes.empty())
        return;  // none yet, or set aside (the user told)
    // The memory file reads straight from the string's buffer without copying it, so Bytes must
    // stay alive and unchanged until Detach.
    CMemFile File(reinterpret_cast<BYTE*>(Bytes.data()), UINT(Bytes.size()));
    // A shared flag that a failing read sets; it is cleared before reading so an old failure is
    // not counted, and again afterwards so this one is not carried on.
    plrecord::RecordReadFailed() = false;
    File.SeekToBegin();
    // The three tables lie one after another in the file, so this order must match the one in
    // SaveRecordFile.
    m_GridTransaction.LoadFromFile(File);
    m_GridHoldings.LoadFromFile(File);
    m_GridProfitLoss.LoadFromFile(File);
    // Leftover bytes count as damage too: if the tables end at byte 480 of a 500-byte file, the
    // whole file is rejected even though no read failed.
    const bool bDamaged = plrecord::RecordReadFailed() || File.GetPosition() != File.GetLength();
    plrecord::RecordReadFailed() = false;
    File.Detach();
    if (!bDamaged)
        return;
    // Kept for the user under another name, never written over; the ledger starts empty.
    m_GridTransaction.GetTable()->DeleteAllRows();
    m_GridHoldings.GetTable()->DeleteAllRows();
    m_GridProfitLoss.GetTable()->DeleteAllRows();
    g_bOldRecordLayout = false;
    platform::sys::SetAsideDamagedFile(StrPath.GetString());
}

bool CDlgProfitLoss::SaveRecordFile()
{
    const CString StrPath = RecordFilePath();
    if (StrPath.IsEmpty())
        return false;
    // All three tables are written to memory first, so the file on disk is touched only once the
    // complete content is ready.
    CMemFile File;
    m_GridTransaction.SaveToFile(File);
    m_GridHoldings.SaveToFile(File);
    m_GridProfitLoss.SaveToFile(File);
    const ULONGLONG uLength = File.GetLength();
    // Detach hands the buffer over to the caller, who must release it with free on success and
    // failure alike; the length has to be read before this.
    BYTE* pData = File.Detach();
    // The later of the two kinds of slash ends the folder part: in D:\a/b.dat they stand at 2 and
    // 4, so the folder is D:\a. With no slash both searches give -1 and no folder is created.
    const int iSlash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
    if (iSlash > 0)
        ::SHCreateDirectoryExW(nullptr, StrPath.Left(iSlash), nullptr);
    platform::sys::SaveFailureToldByCaller Told;  // the box below says it
    const bool bOk = platform::sys::AtomicWriteFile(StrPath.GetString(), pData, size_t(uLength));
    free(pData);
    if (bOk) {
        m_bChanged = false;
        return true;
    }
    // Told once in the life of the dialog, so a disk that stays full does not raise a box after
    // every edit. m_bChanged keeps its value on failure, which lets OnDestroy try again.
    if (!m_bSaveFailTold) {
        m_bSaveFailTold = true;
        CString Str;
        Str.Format(PlText(L"DlgProfitLoss_300_0", L"交易记录未能保存到 %s，本次的修改仍在表中。"),
                   StrPath.GetString());
        TipsMessageBox(Str, AfxGetAppName(), MB_OK | MB_ICONERROR, true, nullptr);
    }
    return false;
}

// The closing step of each edit. The flag is raised before saving because a successful save lowers
// it; the other order would leave a saved ledger marked as changed.
void CDlgProfitLoss::Changed()
{
    m_bChanged = true;
    SaveRecordFile();
    UpdateTotals();
}

// ---- prices -------------------------------------------------------------------------------------

void CDlgProfitLoss::SubscribeHeldMerchs()
{
    CAbsCenterManager* pCenter = plrecord::Center();
    if (!pCenter)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    const CTableHoldings* pTable = m_GridHoldings.GetTable();
    for (int i = 0; i < pTable->GetRowCount(); ++i) {
        const CString StrCode = plrecord::CodeOfProduct(pTable->GetRow(i)->GetProductCode());
        // Holdings whose code matches no known product are passed over: they stay in the grid but
        // get no price request.
        if (CMerch* pMerch = plrecord::FindMerchByCode(StrCode))
            aMerchs.Add(pMerch);
    }
    // With nothing to price the method ends here, and an earlier attach list stays in force.
    if (aMerchs.GetSize() == 0)
        return;
    SetAttachMerchs(aMerchs);
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        AddRequestMerch(Req, aMerchs[i]->GetKey());
    pCenter->RequestData(Req, -1, 0);
    pCenter->OnAttendChanged();
}

void CDlgProfitLoss::UpdateTotals()
{
    // Does nothing while there is no status bar window, so callers need not check.
    if (!::IsWindow(m_StatusBar.GetSafeHwnd()))
        return;
    double fMarket = 0, fRealised = 0, fUnrealised = 0;
    m_GridHoldings.GetTotals(fMarket, fRealised, fUnrealised);
    CString Str;
    Str.Format(PlText(L"DlgProfitLoss_243_0", L"未平仓总市值：%.2f"), fMarket);
    m_StatusBar.SetPaneText(0, Str);
    Str.Format(PlText(L"DlgProfitLoss_246_0", L"已实现盈亏总和：%.2f"), fRealised);
    m_StatusBar.SetPaneText(1, Str);
    Str.Format(PlText(L"DlgProfitLoss_249_0", L"未实现盈亏总和：%.2f"), fUnrealised);
    m_StatusBar.SetPaneText(2, Str);
}

void CDlgProfitLoss::UpdateToolBarState()
{
    if (!::IsWindow(m_ToolBar.GetSafeHwnd()))
        return;
    const bool bSelected = ::IsWindow(m_GridTransaction.GetSafeHwnd()) && m_GridTransaction.GetSelectedCount() > 0;
    CToolBarCtrl& Ctrl = m_ToolBar.GetToolBarCtrl();
    for (int i = 0; i < Ctrl.GetButtonCount(); ++i) {
        const UINT nID = m_ToolBar.GetItemID(i);
        // Skips separators, whose id is 0, and the range of system commands from 0xF000 up.
        if (nID == 0 || nID >= 0xF000)
            continue;
        // The range test relies on delete, modify and tidy having consecutive ids, 63012 to 63014.
        // With no selection these three are greyed, while insert at 63011 and help at 63016 stay
        // enabled.
        Ctrl.EnableButton(nID, nID >= ID_PL_DELETE && nID <= ID_PL_TIDY ? bSelected : TRUE);
    }
}

bool CDlgProfitLoss::OnRealtimePriceNotify(CMerch*)
{
    UpdateTotals();
    UpdateToolBarState();
    // During an edit the transactions and holdings may not agree yet, so the prices are not worked
    // into the holdings until a later notice. After repricing, the totals are read again, since
    // they come from the holdings.
    if (!m_bOperating) {
        m_GridHoldings.UpdateRealtimePrices();
        UpdateTotals();
    }
    return true;
}

// ---- commands -----------------------------------------------------------------------------------

bool CDlgProfitLoss::IsCommandEnabled(UINT nID) const
{
    const bool bGrid = ::IsWindow(m_GridTransaction.GetSafeHwnd());
    switch (nID) {
    case ID_PL_DELETE:
    case ID_PL_MODIFY: return bGrid && const_cast<CGridCtrlTransaction&>(m_GridTransaction).GetSelectedCount() > 0;
    // The header counts as a row, so more than one row means at least one transaction.
    case ID_PL_TIDY: return bGrid && m_GridTransaction.GetRowCount() > 1;
    default: return true;
    }
}

void CDlgProfitLoss::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CDialogClr::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (bSysMenu || !pPopupMenu)
        return;
    for (int i = 0; i < int(pPopupMenu->GetMenuItemCount()); ++i) {
        const UINT nID = pPopupMenu->GetMenuItemID(i);
        // Separators report 0 and entries that open a submenu report -1; neither has a command to
        // judge.
        if (nID == 0 || nID == UINT(-1) || nID >= 0xF000)
            continue;
        pPopupMenu->EnableMenuItem(nID, MF_BYCOMMAND | (IsCommandEnabled(nID) ? MF_ENABLED : MF_GRAYED));
    }
}

BOOL CDlgProfitLoss::PreTranslateMessage(MSG* pMsg)
{
    // Ins, Del and Enter act on the transactions while the ledger (not a menu) has the keys.
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        UINT nID = 0;
        switch (pMsg->wParam) {
        case VK_INSERT: nID = ID_PL_INSERT; break;
        case VK_DELETE: nID = ID_PL_DELETE; break;
        case VK_RETURN: nID = ID_PL_MODIFY; break;
        default: break;
        }
        if (nID) {
            // The command is posted, not run here, so the key message is finished before a modal
            // box opens. The key is swallowed even when the command is disabled; otherwise Enter
            // would reach the dialog's default handling and could close the ledger.
            if (IsCommandEnabled(nID))
                PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
            return TRUE;
        }
    }
    return CDialogClr::PreTranslateMessage(pMsg);
}

void CDlgProfitLoss::OnInsert()
{
    CDlgProfitLossAdd Dlg;
    Dlg.SetRecord(nullptr);
    if (Dlg.DoModal() != IDOK)
        return;
    m_bOperating = true;
    // The record is created only after OK, so cancelling leaves nothing to release. AddRecord
    // takes over the pointer, and it is still read for the holdings afterwards.
    auto* pRecord = new CModleTransaction;
    Dlg.FillRecord(pRecord);
    m_GridTransaction.AddRecord(pRecord);
    m_GridHoldings.AddTransaction(*pRecord);
    m_bOperating = false;
    Changed();
    // The new transaction may open a holding in a product that has no price request yet.
    SubscribeHeldMerchs();
}

void CDlgProfitLoss::OnDelete()
{
    // The selection map holds cells, not rows, and the set folds them together: cells (2,0), (2,1)
    // and (5,0) give rows 2 and 5, so the question names two records. Header cells are left out.
    std::set<int> setRows;
    CMap<DWORD, DWORD, CCellID, CCellID&>& Map = m_GridTransaction.GetSelectedCellMap();
    POSITION pos = Map.GetStartPosition();
    while (pos) {
        DWORD dwKey = 0;
        CCellID Cell;
        Map.GetNextAssoc(pos, dwKey, Cell);
        if (Cell.row > 0)
            setRows.insert(Cell.row);
    }
    CString Str;
    Str.Format(L"%s%d%s", PlText(L"DlgProfitLoss_334_0", L"确定要删除这").GetString(), int(setRows.size()),
               PlText(L"DlgProfitLoss_335_0", L"笔交易记录吗？").GetString());
    if (TipsMessageBox(Str, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION, true, nullptr) != IDYES)
        return;
    m_bOperating = true;
    // Goes from the highest row down, so that a deletion does not shift the rows still to come.
    // For rows 2 and 5, taking 2 first would move the other one to 4.
    for (auto it = setRows.rbegin(); it != setRows.rend(); ++it) {
        const int r = *it;
        if (CModleTransaction* pRecord = m_GridTransaction.GetRecord(r - 1)) {
            // The holdings need the record's values to take it out, so this must come before the
            // record is deleted.
            m_GridHoldings.RemoveTransaction(*pRecord);
            m_GridTransaction.DeleteRecord(r - 1);
        }
        if (r < m_GridTransaction.GetRowCount())
            m_GridTransaction.DeleteRow(r);
        m_GridTransaction.RefreshRows(-1, -1);
    }
    Invalidate();
    m_bOperating = false;
    Changed();
}

void CDlgProfitLoss::OnModify()
{
    const int r = m_GridTransaction.GetFocusCell().row;
    CModleTransaction* pRecord = r > 0 ? m_GridTransaction.GetRecord(r - 1) : nullptr;
    if (!pRecord)
        return;
    // The dialog edits the record in place, so the old values are copied first. If a quantity goes
    // from 100 to 300, the holdings and profit and loss grids receive both figures and can replace
    // one by the other.
    const CModleTransaction Before = *pRecord;
    CDlgProfitLossAdd Dlg;
    Dlg.SetRecord(pRecord);
    if (Dlg.DoModal() != IDOK)
        return;
    m_bOperating = true;
    m_GridTransaction.RefreshRows(r, r);
    m_GridHoldings.RecalcHoldings(Before, *pRecord);
    m_GridProfitLoss.UpdateFromTransaction(Before, *pRecord);
    m_bOperating = false;
    Changed();
}

void CDlgProfitLoss::OnTidy()
{
    const CString Str = PlText(L"DlgProfitLoss_419_0", L"确定要重新整理交易记录吗？\r\n系统将删除已平倉的交易记录。");
    if (TipsMessageBox(Str, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION, true, nullptr) != IDYES)
        return;
    m_bOperating = true;
    // Works on the transaction table shared with the holdings grid, which is why the transaction
    // grid is redrawn next. When nothing was removed, the file is not written.
    const int iRemoved = m_GridHoldings.TidyRecords();
    m_GridTransaction.RefreshAll();
    m_bOperating = false;
    if (iRemoved > 0)
        Changed();
}

void CDlgProfitLoss::OnHelp()
{
    if (CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pFrame->OpenHelpEntry();
}

void CDlgProfitLoss::OnExit()
{
    EndDialog(IDOK);
}

BOOL CDlgProfitLoss::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    UINT_PTR nID = pNMHDR->idFrom;
    const bool bWide = pNMHDR->code == TTN_NEEDTEXTW;
    const UINT uFlags = bWide ? reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR)->uFlags
                              : reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR)->uFlags;
    // With this flag idFrom carries a window handle instead of an id, so the control's id is
    // fetched from it.
    if (uFlags & TTF_IDISHWND)
        nID = UINT_PTR(::GetDlgCtrlID(HWND(nID)));
    if (nID != 0) {
        CString StrId;
        StrId.Format(L"%d", int(nID));
        // The decimal id serves as both key and fallback: with no translation, button 63011 shows
        // the text 63011.
        const CString Str = PlText(StrId, StrId);
        if (bWide) {
            auto* p = reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR);
            wcsncpy(p->szText, Str.GetString(), 79);
            // The buffer holds 80 characters, and wcsncpy writes no terminator when the text fills
            // its limit, so the last place is set by hand.
            p->szText[79] = 0;
        } else {
            auto* p = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
            // The element size of this structure decides the copy: one-byte characters need a
            // converted string, wider ones take the text directly.
            if constexpr (sizeof(p->szText[0]) == 1) {
                const CStringA StrA(Str);
                strncpy(reinterpret_cast<char*>(p->szText), StrA.GetString(), 79);
            } else {
                wcsncpy(reinterpret_cast<wchar_t*>(p->szText), Str.GetString(), 79);
            }
            p->szText[79] = 0;
        }
        *pResult = 0;
        ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    }
    return TRUE;
}

void CDlgProfitLoss::OnDestroy()
{
    if (m_bChanged)
        SaveRecordFile();
    // An empty list detaches the dialog from its products before the window goes, so that price
    // notices no longer reach it.
    SetAttachMerchs(CArray<CMerch*, CMerch*>());
    CDialogClr::OnDestroy();
}
