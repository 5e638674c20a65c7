/*
 * Shows the watch list as a two-column grid and changes it through a menu on its rows. A right
 * click passes the row to ShowRowMenu, which finds the row's merchandise again in the list, and
 * the chosen command goes to RunCommand. The center manager's watch list is the only store: the
 * grid is rebuilt from it after a change, and its first column carries the merchandise pointer the
 * menu works with. Without a center manager or its list the grid stays unfilled and commands do
 * nothing.
 */
#include "dialog/statistics/DlgVcmSetting.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/VcmWatchList.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "dialog/statistics/DlgVcm.h"
#include "dialog/statistics/StatCenter.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CDlgVcmSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVcmSetting, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(NM_RCLICK, CDlgVcmSetting::IDC_GRID, &CDlgVcmSetting::OnGridRClick)
END_MESSAGE_MAP()

namespace {

CString VcmSetTr(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace

CDlgVcmSetting::CDlgVcmSetting(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255)) {}

CDlgVcmSetting::~CDlgVcmSetting() = default;

BOOL CDlgVcmSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    if (CFont* pFont = GetFont())
        pFont->GetLogFont(&m_lf);
    // A font height is negative when it means the character height, hence the absolute value: -12
    // gives rows of 12 + 18 = 30 pixels.
    m_iRowHeight = std::abs(int(m_lf.lfHeight)) + 18;
    ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
    CreateGrid();
    FillGrid();
    LayoutGrid();
    CenterWindow();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    return TRUE;
}

void CDlgVcmSetting::CreateGrid()
{
    if (!CreateVcmGrid(this, m_Grid, m_XBar, IDC_GRID, IDC_SCROLL, m_lf, m_iRowHeight))
        return;
    m_Grid.EnableTitleTips(FALSE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetColumnCount(2);
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetItemText(0, 0, VcmSetTr(L"dlgvcmset_0", L"代码"));
    m_Grid.SetItemText(0, 1, VcmSetTr(L"dlgvcmset_1", L"状态"));
}

void CDlgVcmSetting::FillGrid()
{
    CAbsCenterManager* pCenter = StatCenterManager();
    CVcmWatchList* pList = pCenter ? pCenter->GetVcmWatchList() : nullptr;
    if (!pList || !m_Grid.GetSafeHwnd())
        return;
    const auto& aEntries = pList->GetEntries();
    m_Grid.DeleteNonFixedRows();
    // First the most rows that can be needed, the entries plus the header; cut at the end to the
    // rows written, because entries without a merchandise are skipped. With five entries, one of
    // them without a merchandise, six rows are made and r ends at 5.
    m_Grid.SetRowCount(int(aEntries.size()) + 1);
    int r = 1;
    auto putRow = [&](const T_VcmWatchEntry& e, COLORREF clr) {
        m_Grid.SetItemText(r, 0, e.m_pMerch->GetCode());
        m_Grid.SetItemText(r, 1, e.m_iEnable ? L"ENABLE" : L"DISABLE");
        for (int c = 0; c < 2; ++c) {
            m_Grid.SetItemFgColour(r, c, clr);
            m_Grid.SetItemBkColour(r, c, RGB(255, 255, 255));
        }
        // ShowRowMenu reads this pointer back. The row number alone would not do, as the grid does
        // not follow the order of the list.
        m_Grid.SetItemData(r, 0, LPARAM(e.m_pMerch));
        ++r;
    };
    // The system entries first, in blue.
    CMerchManager* pManager = pCenter->GetMerchManager();
    for (const wchar_t* psz : {L"HSICC", L"HHICC"}) {
        CMerch* pMerch = pManager ? pManager->FindMerch(psz, CVcmWatchList::kSystemMarket) : nullptr;
        if (const T_VcmWatchEntry* e = pMerch ? pList->Find(pMerch) : nullptr)
            putRow(*e, RGB(0, 0, 255));
    }
    for (const T_VcmWatchEntry& e : aEntries)
        if (e.m_pMerch && !CVcmWatchList::IsSystemEntry(e.m_pMerch))
            putRow(e, RGB(0, 0, 0));
    m_Grid.SetRowCount(r);
    m_Grid.Refresh();
}

void CDlgVcmSetting::LayoutGrid()
{
    // WM_SIZE can arrive while the dialog is being created, before CreateGrid has run.
    if (!m_Grid.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_Grid.MoveWindow(rc);
    m_Grid.ExpandColumnsToFit();
    m_Grid.Refresh();
}

void CDlgVcmSetting::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutGrid();
}

UINT CDlgVcmSetting::TrackMenu(CNewMenu& Menu, CPoint pt)
{
    CWnd* pMain = AfxGetMainWnd();
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message; a
    // dismissed menu returns 0, which RunCommand ignores.
    return UINT(Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, pt.x, pt.y,
                                    pMain && pMain->GetSafeHwnd() ? pMain : this));
}

bool CDlgVcmSetting::ChooseStocks(CArray<CMerch*, CMerch*>& aMerchs)
{
    return ChooseStocksByDialog(aMerchs, 1, 0, AfxGetMainWnd()) == 1;
}

void CDlgVcmSetting::ShowRowMenu(int iRow, CPoint ptScreen)
{
    CAbsCenterManager* pCenter = StatCenterManager();
    CVcmWatchList* pList = pCenter ? pCenter->GetVcmWatchList() : nullptr;
    if (!pList || iRow < 1 || iRow >= m_Grid.GetRowCount())
        return;
    auto* pMerch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
    const T_VcmWatchEntry* pEntry = pMerch ? pList->Find(pMerch) : nullptr;
    if (!pEntry)
        return;
    CNewMenu Menu;
    if (!Menu.LoadMenu(IDM_VCM))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The item names the action, not the state: an enabled entry offers 禁用. For a disabled one the
    // text of the menu resource stays when IsChinese() is true.
    if (pEntry->m_iEnable)
        pPopup->ModifyODMenu(L"禁用", UINT_PTR(IDM_ENABLE));
    else if (!CLanguage::GetInistance().IsChinese())
        pPopup->ModifyODMenu(L"啟用", UINT_PTR(IDM_ENABLE));
    RunCommand(TrackMenu(*pPopup, ptScreen), pMerch);
}

void CDlgVcmSetting::RunCommand(UINT nCmd, CMerch* pMerch)
{
    CAbsCenterManager* pCenter = StatCenterManager();
    CVcmWatchList* pList = pCenter ? pCenter->GetVcmWatchList() : nullptr;
    // Looked up anew, because the menu has run its own message loop since ShowRowMenu found the
    // entry.
    const T_VcmWatchEntry* pEntry = pList && pMerch ? pList->Find(pMerch) : nullptr;
    if (!pEntry)
        return;
    switch (nCmd) {
    case IDM_ENABLE:
        pList->SetFlag(pMerch, !pEntry->m_iEnable);
        break;
    case IDM_ADD: {
        CArray<CMerch*, CMerch*> aMerchs;
        if (!ChooseStocks(aMerchs))
            return;
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
            pList->Add(aMerchs[i]);
        break;
    }
    case IDM_DELETE:
        if (CVcmWatchList::IsSystemEntry(pMerch)) {
            ShowToastMessage(VcmSetTr(L"dlgvcmset_2", L"系统商品无法删除."), 0, 2000);
            return;
        }
        pList->Remove(pMerch);
        break;
    default:
        return;
    }
    // Reached only once the list has been told to change; a cancelled choice, a refused deletion
    // and an unknown command have returned above.
    FillGrid();
    RefreshVcmWatchDialog();
    pCenter->CompleteVcmWatchChange();
}

void CDlgVcmSetting::OnGridRClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNm = reinterpret_cast<NM_GRIDVIEW*>(pNMHDR);
    // TrackPopupMenu wants screen coordinates, which the cursor position already has. A click on
    // the header or outside the rows is turned away by ShowRowMenu's range check.
    CPoint pt;
    ::GetCursorPos(&pt);
    ShowRowMenu(pNm->iRow, pt);
    *pResult = 0;
}
