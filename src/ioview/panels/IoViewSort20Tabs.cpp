// How the user drives the ranking board: the tab strip and its "更多" menu, the context menu
// with its "排行表" submenu, the arrow keys, the ranked column's header, the grid's double
// click, selection and column widths, the export, and the linking of rows.
#include "ioview/panels/IoViewSort20.h"

#include "app/MainFrm.h"
#include "app/TabTables.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <cstdlib>

namespace {

CString S20Tr(LPCTSTR pszKey, LPCTSTR pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

CString S20BoardCaption(const T_RankBoardInfo& Board)
{
    return CLanguage::GetInistance().IsChinese() ? Board.simplified : Board.traditional;
}

CMainFrame* S20Frame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

const wchar_t kHotPage[] = L"HongKongHot";

}  // namespace

// ---- the tab strip -------------------------------------------------------------------------------

void CIoViewSort20::CreateTabStrip()
{
    if (!m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdTabs))
        return;
    m_GuiTabWnd.SetALingTabs(0);
    m_GuiTabWnd.SetFontHeight(14);
    m_GuiTabWnd.SetTabSpace(1);
    m_GuiTabWnd.SetLayoutStyle(2);
    m_GuiTabWnd.SetUserCB(this);
    SetTabColors();
    InitialTabs();
    SetScrollBarFaces();
}

void CIoViewSort20::SetTabColors()
{
    if (!m_GuiTabWnd.GetSafeHwnd())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBk = pSkin->GetOneColor(0);
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(ESTCTabBk);
    const T_SkinThreeColor Text = pSkin->GetThreeColor(ESTCTabText);
    m_GuiTabWnd.SetTabTextColor(Text.m_clrNormal, Text.m_clrSelect);
    m_GuiTabWnd.SetTabBkColor(Bk.m_clrNormal, Bk.m_clrSelect);
    m_GuiTabWnd.SetBkGround(FALSE, clrBk, 0, 0, TRUE, 0);
    m_GuiTabWnd.SetTabFrameColor(Bk.m_clrSelect);
    m_GuiTabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewSort20::InitialTabs()
{
    if (!m_GuiTabWnd.GetSafeHwnd())
        return;
    m_GuiTabWnd.DeleteAll();
    bool bMore = false;
    for (const T_RankBoardInfo& Board : gSort20Boards) {
        if (Board.aShare) {
            bMore = true;
            continue;
        }
        CString StrValue;
        StrValue.Format(L"%d", int(Board.boardId));
        m_GuiTabWnd.Addtab(Board.simplified, Board.traditional, Board.simplified, Board.simplified, StrValue);
    }
    if (bMore) {
        const CString StrMore = S20Tr(L"IoViewSort20_634_0", L"更多");
        CString StrValue;
        StrValue.Format(L"%d", int(kNoBoard));
        m_GuiTabWnd.Addtab(StrMore, StrMore, StrMore, StrMore, StrValue);
    }
}

DWORD CIoViewSort20::OnLButtonDown2(CPoint, long iTab)
{
    if (iTab < 0 || iTab >= m_GuiTabWnd.GetCount())
        return 0;
    int v = std::atoi(std::string(CW2A(m_GuiTabWnd.GetTabsValue(int(iTab)), CP_UTF8)).c_str());
    if (v == kHotPageBoard) {
        if (CMainFrame* pMain = S20Frame())
            pMain->OpenCfmByName(kHotPage);
        return 1;
    }
    if (v < 0 || v > kNoBoard)
        return 1;
    if (v == kNoBoard) {
        CNewMenu Menu;
        if (!Menu.CreatePopupMenu())
            return 1;
        for (const T_RankBoardInfo& Board : gSort20Boards)
            if (Board.aShare)
                Menu.AppendODMenu(S20BoardCaption(Board),
                                  MF_OWNERDRAW | (Board.boardId == m_iSortType ? MF_CHECKED : MF_UNCHECKED),
                                  UINT_PTR(Board.boardId));
        CPoint pt;
        ::GetCursorPos(&pt);
        const int iChosen = int(Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this));
        Menu.DestroyMenu();
        // Dismissed: neither the board nor the strip's current tab changes.
        if (iChosen <= 0)
            return 1;
        v = iChosen;
    }
    if (v != m_iSortType) {
        m_bLinkAfterUpdate = true;
        SetSortType(v);
    }
    return 0;
}

// ---- keys and the context menu -------------------------------------------------------------------

BOOL CIoViewSort20::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && m_hWnd && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        if (pMsg->message == WM_RBUTTONDOWN) {
            ShowContextMenu();
            return TRUE;
        }
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RIGHT) {
            m_XSBHorz.ScrollRight();
            return TRUE;
        }
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_LEFT) {
            m_XSBHorz.ScrollLeft();
            return TRUE;
        }
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

bool CIoViewSort20::BuildContextMenu(CNewMenu& menu)
{
    if (!menu.CreatePopupMenu())
        return false;
    auto Item = [](CNewMenu& m, LPCTSTR pszKey, LPCTSTR pszText, UINT nID) {
        m.AppendODMenu(S20Tr(pszKey, pszText), MF_OWNERDRAW, nID);
    };
    AppendCommonHeadMenu(&menu, true, 0);
    Item(menu, L"IoViewBase_2005_0", L"加入到自选\tAlt+Z", 35146);
    Item(menu, L"IoViewBase_1885_0", L"加入自选板块\tCtrl+Z", 35149);
    Item(menu, L"IoViewBase_1886_0", L"从板块删除\tAlt+D", 35148);
    menu.AppendMenu(MF_SEPARATOR);
    Item(menu, L"IoViewBase_2001_0", L"打开", 34016);
    Item(menu, L"IoViewBase_2002_0", L"设置条件预警", 46075);
    Item(menu, L"IoViewReport_1538_0", L"导出数据", kCmdExport);
    Item(menu, L"IoViewSort20_630_0", L"寻找", 35150);
    if (m_iSortType != kSelectionBoard) {
        // Each entry opens its own board (the entry's row of the board table), the board shown
        // carries the tick.
        if (CNewMenu* pBoards = menu.AppendODPopupMenu(S20Tr(L"IoViewSort20_631_0", L"排行表"))) {
            for (int i = 0; i < kSort20BoardCount; ++i) {
                const T_RankBoardInfo& Board = gSort20Boards[size_t(i)];
                const bool bTick = m_iSortType != kNoBoard && Board.boardId == m_iSortType;
                pBoards->AppendODMenu(S20BoardCaption(Board), MF_OWNERDRAW | (bTick ? MF_CHECKED : MF_UNCHECKED),
                                      kCmdBoardFirst + UINT(i));
            }
        }
    }
    if (CNewMenu* pMark = menu.AppendODPopupMenu(S20Tr(L"IoViewBase_1891_0", L"标记当前商品"))) {
        Item(*pMark, L"IoViewBase_1893_0", L"取消标记", 46012);
        pMark->AppendMenu(MF_SEPARATOR);
        Item(*pMark, L"IoViewBase_1895_0", L"标记文字\tCtrl+Q", 46013);
        Item(*pMark, L"IoViewBase_1896_0", L"标记①", 46014);
        Item(*pMark, L"IoViewBase_1897_0", L"标记②", 46015);
        Item(*pMark, L"IoViewBase_1898_0", L"标记③", 46016);
        Item(*pMark, L"IoViewBase_1899_0", L"标记④", 46017);
        Item(*pMark, L"IoViewBase_1900_0", L"标记⑤", 46018);
        Item(*pMark, L"IoViewBase_11901_0", L"标记⑥", 46019);
        pMark->AppendMenu(MF_SEPARATOR);
        Item(*pMark, L"IoViewBase_1903_0", L"标记管理", 46020);
    }
    menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&menu, 0);
    return true;
}

void CIoViewSort20::ShowContextMenu()
{
    CNewMenu Menu;
    if (BuildContextMenu(Menu)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        CWnd* pOwner = AfxGetMainWnd();
        Menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pOwner ? pOwner : this);
    }
    Menu.DestroyMenu();
}

void CIoViewSort20::OnSortTypeMenu(UINT nID)
{
    if (nID < kCmdBoardFirst || nID > kCmdBoardLast)
        return;
    const int iBoard = GetMenuEntryBoard(int(nID - kCmdBoardFirst));
    if (iBoard == kNoBoard)
        return;
    if (iBoard == kHotPageBoard) {
        if (CMainFrame* pMain = S20Frame())
            pMain->OpenCfmByName(kHotPage);
        return;
    }
    SetSortType(iBoard);
    MakeTabCurrent(iBoard);
}

void CIoViewSort20::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI && pCmdUI->m_nID == kCmdExport) {
        pCmdUI->Enable(TRUE);
        return;
    }
    CIoViewBase::OnUpdateIoViewMenu(pCmdUI);
}

CString CIoViewSort20::GetExportTitle() const
{
    if (m_iSortType == kSelectionBoard)
        return S20Tr(L"IoViewSort20_626_0", L"精选股票");
    return S20Tr(L"IoViewSort20_635_0", L"热门排行");
}

void CIoViewSort20::OnExportData()
{
    if (m_GridCtrl.GetSafeHwnd())
        ExportGridToCSV(&m_GridCtrl, nullptr, GetExportTitle(), 1, 0);
}

// ---- the grid's notifications ---------------------------------------------------------------------

void CIoViewSort20::OnHeaderClick(int iRow, int iCol)
{
    if (iRow != 0 || iCol != kRankedColumn || !m_GridCtrl.GetSafeHwnd() || !m_GridCtrl.GetCell(iRow, iCol))
        return;
    m_ReqReport.m_bDescSort = m_ReqReport.m_bDescSort == 0 ? TRUE : FALSE;
    m_ReqMultiMarketReport.m_bDescSort = m_ReqMultiMarketReport.m_bDescSort == 0 ? TRUE : FALSE;
    RequestViewData();
}

void CIoViewSort20::OnGridDblClick(int iRow)
{
    if (!m_pAbsCenterManager || m_mapMerchRow.empty())
        return;
    CMerch* pMerch = GetRowMerch(iRow);
    CMainFrame* pMain = S20Frame();
    if (pMerch && pMain)
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

void CIoViewSort20::OnGridColumnWidthChanged(int iCol, int iWidth)
{
    if (iCol < 0 || (m_GridCtrl.GetSafeHwnd() && iCol >= m_GridCtrl.GetColumnCount()))
        return;
    // The lists can be shorter than the columns (the unnamed boards, a short "widths"): they
    // grow to the column first.
    while (m_aColumnFlags.GetSize() <= iCol)
        m_aColumnFlags.Add(0);
    while (m_aColumnWidths.GetSize() <= iCol) {
        const int i = int(m_aColumnWidths.GetSize());
        m_aColumnWidths.Add(m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetColumnWidth(i) : 100);
    }
    m_aColumnFlags[iCol] = 1;
    m_aColumnWidths[iCol] = iWidth;
}

void CIoViewSort20::OnGridSelChanged(int iRow)
{
    CMerch* pMerch = iRow >= 1 ? GetRowMerch(iRow) : nullptr;
    if (!pMerch)
        return;
    m_pMerchXml = pMerch;
    if (S20Frame())
        LinkSelectedMerch();
}

void CIoViewSort20::LinkSelectedMerch()
{
    CMainFrame* pMain = S20Frame();
    if (!pMain || !pMain->FindFirstIoViewInFrame(nullptr, this))
        return;
    if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= m_GridCtrl.GetFixedRowCount())
        return;
    const CCellRange Range = m_GridCtrl.GetSelectedCellRange();
    int iRow = m_GridCtrl.GetFixedRowCount();
    if (m_GridCtrl.IsValid(Range) && Range.GetMaxRow() >= iRow)
        iRow = Range.GetMaxRow();
    if (CMerch* pMerch = GetRowMerch(iRow))
        pMain->OnViewMerchChanged(this, pMerch, this);
}

int CIoViewSort20::OnContainer_ShowLayout(BOOL)
{
    if (!m_hWnd || !IsWindowVisible())
        return 0;
    LinkSelectedMerch();
    return 1;
}

BOOL CIoViewSort20::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == kIdGrid && pHdr->hwndFrom == m_GridCtrl.GetSafeHwnd()) {
        const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
        if (pHdr->code == UINT(NM_DBLCLK)) {
            OnGridDblClick(pGrid->iRow);
            return TRUE;
        }
        if (pHdr->code == UINT(GVN_COLUMNWIDTHCHANGED)) {
            OnGridColumnWidthChanged(pGrid->iColumn, pGrid->iValue);
            return TRUE;
        }
        if (pHdr->code == UINT(GVN_SELCHANGED)) {
            OnGridSelChanged(pGrid->iRow);
            return TRUE;
        }
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}
