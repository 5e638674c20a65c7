// The sector list's windows: the tab strip, the virtual grid and its bars, the cells, the
// layout, the title line, the menu, the arrows and the export.
#include "ioview/panels/IoViewBlockReport.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/BlockDataPseudo.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>

// Creates the list's child windows and answers their messages. The grid runs in virtual mode: it
// asks for a cell through GVN_GETDISPINFO, and OnNotify passes the request to FillCell, which
// reads the row order in m_aShowBlockIds and the figures in the block configuration as they stand
// then. Tab changes, selections and double clicks also arrive in OnNotify, while clicks on fixed
// cells come through the grid's callback. RecalcLayout places title, strip, bars and grid and sets
// m_iVisibleRows; OnPaint draws only the parts the view itself owns. Timers repeat either the sort
// request or the figures request, depending on m_bServerSort.
BEGIN_MESSAGE_MAP(CIoViewBlockReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(CIoViewBlockReport::kMsgLoadTabAndSort, &CIoViewBlockReport::OnMsgLoadTabAndSort)
    ON_MESSAGE(CIoViewBlockReport::kMsgReloadLine5, &CIoViewBlockReport::OnMsgReloadLine5)
    ON_MESSAGE(CIoViewBlockReport::kMsgAsk, &CIoViewBlockReport::OnMsgAsk)
    ON_COMMAND_RANGE(33478, 33479, &CIoViewBlockReport::OnExport)
END_MESSAGE_MAP()

namespace {

// The first coloured user block in the order GetBlockByMerch gives decides. 0xFF000000 means "no
// colour": it comes back for a null merchandise, a missing manager or blocks without a colour, so
// the caller must test for it before using the result.
COLORREF BlockLeadUserColor(const CMerch* pMerch)
{
    CUserBlockManager* pManager = pMerch ? CUserBlockManager::Instance() : nullptr;
    CArray<T_Block*, T_Block*> aBlocks;
    if (pManager)
        pManager->GetBlockByMerch(pMerch, aBlocks);
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (aBlocks[i] && aBlocks[i]->m_clrBlock != 0xFF000000)
            return aBlocks[i]->m_clrBlock;
    return 0xFF000000;
}

}  // namespace

// ---- creation ----------------------------------------------------------------------------------

int CIoViewBlockReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    // Returning -1 from WM_CREATE makes Windows drop the window; none of the child windows exists
    // yet at this point.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // OnPaint copies a bitmap over the whole client area. Without this style each repaint would
    // also paint over the strip, the bars and the grid.
    ModifyStyle(0, WS_CLIPCHILDREN);

    // All child windows start with an empty rectangle; RecalcLayout gives them their places,
    // called from OnSize.
    m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId);
    SetTabColors();
    m_GuiTabWnd.SetTabSpace(1);
    m_GuiTabWnd.SetUserCB(this);
    m_GuiTabWnd.SetALingTabs(1);

    m_XSBVert.Create(0x50000101 | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kVertBarId);
    m_XSBHorz.Create(0x50000100 | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kHorzBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);

    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridCtrl.SetIoViewBase(this);
    m_GridCtrl.SetTextColor(0xFF000000);
    m_GridCtrl.SetFixedTextColor(0xFF000000);
    m_GridCtrl.SetTextBkColor(0xFF000000);
    m_GridCtrl.SetBkColor(0xFF000000);
    m_GridCtrl.SetFixedBkColor(0xFF000000);
    m_GridCtrl.SetAutoHideFragmentaryCell(FALSE);
    m_GridCtrl.SetDefCellWidth(60);
    m_GridCtrl.EnableBlink(FALSE);
    // In virtual mode the grid has no stored cell text to compare either, so a local sort needs
    // CompareRows. That is a static function which receives two row numbers and finds its view
    // through s_pSortingView.
    m_GridCtrl.SetVirtualMode(TRUE);
    m_GridCtrl.SetVirtualCompare(&CIoViewBlockReport::CompareRows);
    // FillCell casts the default virtual cell to this class. With another cell type the cast gives
    // null, and the symbols and lead marks are left out.
    m_GridCtrl.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_GridCtrl.GetDefaultCell(bRow, bCol))
                p->SetFormat(0x825);
    m_GridCtrl.EnablePolygonCorner(FALSE);
    // The bars are children of the view, not of the grid, so RecalcLayout has to move them along
    // with it.
    m_XSBVert.SetOwnerWnd(&m_GridCtrl);
    m_XSBHorz.SetOwnerWnd(&m_GridCtrl);
    m_GridCtrl.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_XSBVert.AddMsgListener(this);
    m_XSBHorz.AddMsgListener(this);
    // The grid's own header sort stays off because a header click already reaches OnHeaderClick
    // through OnFixedRowClickCB.
    m_GridCtrl.SetHeaderSort(FALSE);
    m_GridCtrl.SetUserCB(this);
    m_GridCtrl.ShowGridLine(FALSE);
    m_GridCtrl.SetInitSortAscending(FALSE);
    // One block per row: a click selects the whole row.
    m_GridCtrl.SetListMode(TRUE);
    m_GridCtrl.SetSingleRowSelection(TRUE);
    // Row 0 is the header, so block rows start at 1. Clicks in the two fixed columns arrive at
    // OnFixedColumnClickCB, which selects and links the row itself.
    m_GridCtrl.SetFixedColumnCount(2);
    m_GridCtrl.SetFixedRowCount(1);
    SetDefaultCellFonts(1);

    RebuildTabs();
    // Both timers tick once a minute. The server sort timer is not started here.
    SetTimer(kTimerBlockData, kTimerMs, nullptr);
    SetTimer(kTimerTradingDay, kTimerMs, nullptr);
    RefreshTradingDay(false);
    // Registered last, so a configuration reload cannot call into the view before its strip and
    // grid exist. m_bListening records the registration for OnDestroy.
    if (CBlockConfig* pConfig = CBlockConfig::Instance()) {
        pConfig->AddListener(this);
        m_bListening = true;
    }
    return 0;
}

void CIoViewBlockReport::OnDestroy()
{
    // The configuration can outlive this view, so the listener has to go before the window does;
    // otherwise a later reload would call a dead view.
    if (m_bListening)
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
    m_bListening = false;
    CIoViewBase::OnDestroy();
}

void CIoViewBlockReport::SetTabColors()
{
    // Without a skin manager the strip keeps the colours it has. SkinNotifyUpdate calls this again
    // when the skin changes.
    if (!CSkinManager::HasInstance())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBk = pSkin->GetOneColor(0);
    const T_SkinThreeColor A = pSkin->GetThreeColor(0), B = pSkin->GetThreeColor(1);
    m_GuiTabWnd.SetTabTextColor(B.m_clrNormal, B.m_clrSelect);
    m_GuiTabWnd.SetTabBkColor(A.m_clrNormal, A.m_clrSelect);
    m_GuiTabWnd.SetBkGround(0, clrBk, 0, 0, 1, 0);
    m_GuiTabWnd.SetTabFrameColor(A.m_clrSelect);
}

// Font 2 goes only to the default cell that is fixed both by row and by column; the other three
// take iNormalFont. Cells answered by FillCell bring their own font in the request.
void CIoViewBlockReport::SetDefaultCellFonts(int iNormalFont)
{
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_GridCtrl.GetDefaultCell(bRow, bCol))
                p->SetFont(GetIoViewFont(E_SysFont(bRow && bCol ? 2 : iNormalFont)));
}

// ---- columns ---------------------------------------------------------------------------------------

void CIoViewBlockReport::SetupColumns()
{
    CStringArray aNames;
    GetColumnNames(aNames);
    m_GridCtrl.SetFixedColumnCount(2);
    m_GridCtrl.SetFixedRowCount(1);
    // Leaves only the header row, and nothing below puts block rows back: the caller has to set
    // the row count again.
    m_GridCtrl.DeleteNonFixedRows();
    m_GridCtrl.SetColumnCount(int(aNames.GetSize()));
    m_GridCtrl.SetDefCellWidth(60);
    m_GridCtrl.SetDefCellHeight(28);
    m_GridCtrl.AutoSizeRows();
    // Has to follow AutoSizeRows, which would size the header again.
    m_GridCtrl.SetRowHeight(0, 40);
    // The loop below reads the widths measured here, so it has to come after this call.
    m_GridCtrl.AutoSizeColumns();
    // Figures in units ("8888.88亿") need more than the 90 pixels of a narrow column in the
    // larger fonts: no column shows them cut.
    int iFloor = 90;
    // Without a window there is no device context to measure with, and the floor stays at 90.
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(2)));
        // The sample carries a minus so that negative figures fit too. With a text 110 pixels wide
        // and a margin of 3 the floor is 110 + 6 + 6 = 122; with a text of 60 the sum is 72 and
        // the floor stays 90.
        iFloor = std::max(iFloor, int(dc.GetTextExtent(CString(L"-8888.88亿")).cx) + 2 * m_GridCtrl.GetDefCellMargin() + 6);
        dc.SelectObject(pOld);
    }
    // The class sets of line 5 place their columns differently: the wide ones go by kind.
    const bool bByKind = IsLine5Program();
    for (int i = 0; i < m_GridCtrl.GetColumnCount(); ++i) {
        // The first matching case wins, so the number, name and lead columns get their fixed
        // widths whatever was measured. Elsewhere the floor only widens: with a floor of 122 a
        // width of 80 becomes 122, 140 stays, and a column of width 0 stays at 0.
        const int w = m_GridCtrl.GetColumnWidth(i);
        const int eHeader = bByKind ? HeaderOfColumn(i) : -1;
        if (i == 0)
            m_GridCtrl.SetColumnWidth(i, 54);
        else if (bByKind ? eHeader == CBlockDataPseudo::EHName : i == 2)
            m_GridCtrl.SetColumnWidth(i, 100);
        else if (bByKind ? eHeader == CBlockDataPseudo::EHLeadName : i == 10)
            m_GridCtrl.SetColumnWidth(i, 130);
        else if (w > 0 && w < iFloor)
            m_GridCtrl.SetColumnWidth(i, iFloor);
    }
    if (m_GridCtrl.GetSafeHwnd())
        m_GridCtrl.Refresh();
}

// ---- cells -----------------------------------------------------------------------------------------

void CIoViewBlockReport::FillCell(GV_ITEM& Item)
{
    // Cleared first, so a request refused below does not carry a stale block id.
    Item.lParam = 0;
    // The upper bound includes the size because row 0 is the header: with 5 blocks rows 0 to 5 are
    // answered and row 6 is not.
    if (Item.row < 0 || Item.row > int(m_aShowBlockIds.GetSize()))
        return;
    CArray<int, int> aHeaders;
    GetColumnHeaders(aHeaders);
    if (Item.col < 0 || Item.col >= int(aHeaders.GetSize()))
        return;
    const int eHeader = aHeaders[Item.col];
    // The symbol mode is kept in this cell object, not in the request, so it can carry over from
    // the cell filled before. That is why the header and the block figures set it to 0 before a
    // branch turns it on.
    auto* pCell = dynamic_cast<CGridCellNormalSys*>(m_GridCtrl.GetDefaultVirtualCell());
    auto font = [&](int i) {
        if (const LOGFONT* p = GetIoViewFont(E_SysFont(i)))
            Item.lfFont = *p;
    };
    if (Item.row == 0) {
        Item.strText = CBlockDataPseudo::GetHeaderName(eHeader);
        Item.lParam = eHeader;
        Item.crFgClr = GetIoViewColor(E_SysColor(11));
        font(0);
        if (pCell)
            pCell->SetShowSymbol(0);
        Item.nFormat = eHeader <= CBlockDataPseudo::EHName ? 0x824 : 0x826;
        return;
    }
    // Grid row 1 is index 0 of the list. The id also goes into lParam, even when its block can no
    // longer be found.
    const long id = m_aShowBlockIds[Item.row - 1];
    Item.lParam = id;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    // Null when there is no configuration or the block has gone from it. The row then still gets
    // its number, but no name and no figures.
    const CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(int(id)) : nullptr;
    if (eHeader == CBlockDataPseudo::EHNo) {
        int iShow = Item.row;
        m_GridCtrl.GetShowRowNO(Item.row, iShow);
        Item.strText.Format(L"%d  ", iShow);
        Item.crFgClr = GetIoViewColor(E_SysColor(1));
        font(1);
    } else if (pBlock) {
        // The dash is the text for "no figure"; the branches below replace it only when they have
        // a value.
        Item.strText = L" -";
        if (pCell)
            pCell->SetShowSymbol(0);
        const T_LogicBlock& Data = pBlock->GetLogicBlockData();
        float fValue = 0;
        // Validity is tested first, so GetColValue is not asked about invalid data. fValue is 0
        // when nothing was read, therefore the branches must test bValue and not the number.
        const bool bValue =
            pBlock->IsValidLogicBlockData() && CBlockDataPseudo(Data).GetColValue(eHeader, fValue);
        // Turns the symbol on together with the text, so a missing figure keeps its dash without a
        // mark.
        auto symbol = [&](double v) {
            if (pCell)
                pCell->SetShowSymbol(4);
            Item.strText = Float2SymbolString(v, 0.0, 2, true, true, false, false);
        };
        switch (eHeader) {
        case CBlockDataPseudo::EHId:
            Item.strText.Format(L"%d", int(id));
            Item.crFgClr = GetIoViewColor(E_SysColor(46));
            font(1);
            break;
        case CBlockDataPseudo::EHName:
            Item.strText = LgConvertTS(pBlock->m_blockInfo.m_StrBlockName);
            Item.crFgClr = GetIoViewColor(E_SysColor(45));
            font(0);
            break;
        case 3: case 4: case 5: case 6: case 7:
            font(2);
            if (bValue)
                symbol(fValue);
            break;
        case CBlockDataPseudo::EHRiseCount:
        case CBlockDataPseudo::EHFallCount:
            font(2);
            Item.crFgClr = GetIoViewColor(E_SysColor(eHeader == CBlockDataPseudo::EHRiseCount ? 6 : 8));
            if (bValue) {
                // The comparison is made on the formatted text: a count of 0 gives "0" and is
                // shown as a dash, a count of 5 as "5".
                const CString s = Float2String(fValue, 0, false, false, false);
                Item.strText = s == L"0" ? CString(L" -") : s;
            }
            break;
        case CBlockDataPseudo::EHLeadName: {
            font(0);
            Item.crFgClr = GetIoViewColor(E_SysColor(10));
            if (!pBlock->IsValidLogicBlockData())
                break;
            const CString& StrLead = Data.m_StrLeadName;
            // The figures carry the lead only as a name, which is looked up among the block's own
            // members. If it is not found, the cell shows the converted name alone, without a draw
            // mark or a user block colour.
            if (CMerch* pMerch = pBlock->m_blockInfo.FindMerchByCnName(StrLead)) {
                const COLORREF clr = BlockLeadUserColor(pMerch);
                if (clr != 0xFF000000)
                    Item.crFgClr = clr;
                GV_DRAWMARK_ITEM Mark;
                if (InitDrawMarkItem(pMerch, Mark) && pCell)
                    pCell->SetDrawMarkItem(Mark);
                Item.strText = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
            } else {
                Item.strText = LgConvertTS(StrLead);
            }
            break;
        }
        case 11: case 12: case 13: case 14:
            font(2);
            Item.crFgClr = GetIoViewColor(E_SysColor(1));
            if (bValue)
                Item.strText = Float2SymbolString(fValue, 0.0, 2, true, true, false, false);
            break;
        case CBlockDataPseudo::EHTurnover:
            font(2);
            // The turnover is held as a fraction and shown in percent: 0.0325 becomes 3.25.
            if (bValue)
                symbol(double(fValue) * 100.0);
            break;
        case 16:
            font(2);
            if (bValue)
                symbol(fValue);
            break;
        case 17:
            font(2);
            // With its mark before it: the cell takes a leading '-' for a mark, which would
            // show a fall without its minus; the mark gives the rise or fall colour.
            if (bValue)
                Item.strText = Float2SymbolString(double(fValue) * 100.0, 0.0, 2, true, true, false, false);
            break;
        case 18: case 19:
            font(2);
            if (bValue)
                Item.strText = Float2String(fValue, 2, true, true, false);
            break;
        case CBlockDataPseudo::EHRiseOfAll:
            font(2);
            // This column has no figure of its own: it asks for the rise count and sets it against
            // the number of members, so 12 rising in a block of 40 reads "12/40". fValue is
            // overwritten here, and bValue says nothing about it.
            if (pBlock->IsValidLogicBlockData() &&
                CBlockDataPseudo(Data).GetColValue(CBlockDataPseudo::EHRiseCount, fValue))
                Item.strText.Format(L"%d/%d", int(fValue), int(pBlock->m_blockInfo.m_aSubMerchs.GetSize()));
            break;
        case CBlockDataPseudo::EHRiseRatio:
        case CBlockDataPseudo::EHNetBuyRatio:
            font(2);
            // These two ratios are read straight from the block data, not through GetColValue, so
            // only the validity of the data decides. They are fractions too: 0.05 is shown as
            // 5.00.
            if (pBlock->IsValidLogicBlockData()) {
                const float f = eHeader == CBlockDataPseudo::EHRiseRatio ? Data.m_fRiseRatio : Data.m_fNetBuyRatio;
                if (pCell)
                    pCell->SetShowSymbol(4);
                Item.strText = Float2SymbolString(double(f) * 100.0, 0.0, 2, true, true, false, false);
            }
            break;
        default:
            font(2);
            break;
        }
    }
    if (!pCell)
        return;
    Item.nFormat = eHeader <= CBlockDataPseudo::EHName ? 0x824 : 0x826;
}

BOOL CIoViewBlockReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    if (pHdr->idFrom == kTabId && pHdr->code == UINT(TCN_SELCHANGE)) {
        // Line 5 sorts the new tab's blocks by the column sorted before: the same kind of
        // column, wherever the new class's set has it.
        const int eSorted = m_iSortColumn > 0 ? HeaderOfColumn(m_iSortColumn) : -1;
        // The sorted kind has to be read before this call, since afterwards the column numbers
        // belong to the new tab's set.
        LoadCurTab();
        if (IsLine5Program() && eSorted > 0) {
            CArray<int, int> aHeaders;
            GetColumnHeaders(aHeaders);
            // Column 0 is left out. If the kind stood in column 4 before and stands in column 6
            // now, column 6 is clicked; if the new set does not have it, no click is made and the
            // order stays as LoadCurTab left it.
            for (int i = 1; i < int(aHeaders.GetSize()); ++i)
                if (aHeaders[i] == eSorted) {
                    OnHeaderClick(i);
                    break;
                }
        }
        *pResult = 0;
        return TRUE;
    }
    if (pHdr->idFrom != kGridId)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    // This view of lParam holds only for the grid's own notifications, hence the id test above. A
    // display request carries a different structure and is cast again in its case.
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    switch (pHdr->code) {
    case UINT(GVN_GETDISPINFO):
        FillCell(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
        *pResult = 1;
        return TRUE;
    case UINT(NM_RCLICK): {
        CPoint pt;
        ::GetCursorPos(&pt);
        ShowContextMenu(pt);
        *pResult = 1;
        return TRUE;
    }
    case UINT(NM_DBLCLK):
        // The view becomes the active one even when the double click falls on the header or
        // opening by double click is switched off.
        OnIoViewActive();
        if (m_bGridDblClick && pGrid->iRow >= m_GridCtrl.GetFixedRowCount())
            OpenBlockChart();
        *pResult = 1;
        return TRUE;
    case UINT(GVN_SELCHANGED): {
        CPoint pt;
        ::GetCursorPos(&pt);
        CRect rc;
        m_GridCtrl.GetWindowRect(&rc);
        // A selection can change without a click, for example from code, so a link is made only
        // while the pointer is over the grid. The header row has no block to link.
        if (m_bGridClick && rc.PtInRect(pt) && pGrid->iRow >= m_GridCtrl.GetFixedRowCount())
            LinkSelectedBlock(GetRowBlockId(pGrid->iRow), false);
        *pResult = 1;
        return TRUE;
    }
    // FillCell reads data already in memory, so there is nothing to load ahead for the rows
    // announced here.
    case UINT(GVN_ODCACHEHINT):
        *pResult = 1;
        return TRUE;
    default:
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    }
}

void CIoViewBlockReport::OnFixedColumnClickCB(CCellID& cell)
{
    if (cell.row < m_GridCtrl.GetFixedRowCount() || cell.row >= m_GridCtrl.GetRowCount())
        return;
    // The row is selected across all columns, and the focus goes to its first cell that is not
    // fixed. Both happen even when m_bGridClick is off; that flag only holds back the link.
    m_GridCtrl.SetSelectedRange(cell.row, 0, cell.row, m_GridCtrl.GetColumnCount() - 1, TRUE);
    m_GridCtrl.SetFocusCell(cell.row, m_GridCtrl.GetFixedColumnCount());
    if (m_bGridClick)
        LinkSelectedBlock(GetRowBlockId(cell.row), false);
}

// ---- layout and painting ---------------------------------------------------------------------------

int CIoViewBlockReport::MeasureTextHeight(const CString& StrText)
{
    // A height of 0 tells RecalcLayout that nothing could be measured; it then counts no visible
    // rows instead of dividing by 0.
    if (!m_hWnd)
        return 0;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    const int h = dc.GetTextExtent(StrText).cy;
    dc.SelectObject(pOld);
    return h;
}

void CIoViewBlockReport::RecalcLayout()
{
    // SkinNotifyUpdate can come while there is no window, and then there is nothing to place.
    if (!m_hWnd)
        return;
    // Reset before the early return below, so a view too low for its strip reports no visible
    // rows.
    m_iVisibleRows = 0;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_rcTitle = rcClient;
    CRect rc = rcClient;
    if (m_bShowTitle) {
        const int h = MeasureTextHeight(L"标题高度测试") + 10;
        m_rcTitle.bottom = m_rcTitle.top + h;
        rc.top = m_rcTitle.bottom;
    } else {
        m_rcTitle.SetRectEmpty();
    }
    int iTab = 0;
    if (m_bShowTab) {
        iTab = m_iTabHeight;
        // The title has already been taken off here. When the rest is lower than the strip, strip
        // and grid shrink to nothing, so no negative rectangle is worked out for the grid.
        if (rc.Height() < iTab) {
            const CRect rcNone(0, 0, 0, 0);
            m_GuiTabWnd.MoveWindow(rcNone);
            m_GridCtrl.MoveWindow(rcNone);
            m_XSBHorz.SetSBRect(rcNone, TRUE);
            return;
        }
        // At least 125 pixels stay free to the right of the tabs. In a view 300 wide, a strip that
        // wishes for 400 gets 175; in a view 100 wide the sum is -25 and the strip gets 0.
        const int w = std::max(0, std::min(int(m_GuiTabWnd.GetWindowWishSize().cx), rc.Width() - 125));
        m_GuiTabWnd.MoveWindow(CRect(rc.left, rc.top, rc.left + w, rc.top + iTab));
    }
    // The horizontal bar takes the full width at the bottom before anything else is cut off, so
    // the vertical bar ends above it and the two do not overlap.
    m_XSBHorz.SetSBRect(CRect(rc.left, rc.bottom - kBarWidth, rc.right, rc.bottom), TRUE);
    rc.bottom -= kBarWidth;
    rc.top += iTab;
    if (m_bShowVertScroll) {
        m_XSBVert.SetSBRect(CRect(rc.right - kBarWidth, rc.top, rc.right, rc.bottom), TRUE);
        rc.right -= kBarWidth;
    } else {
        m_XSBVert.SetSBRect(CRect(0, 0, 0, 0), TRUE);
    }
    m_GridCtrl.MoveWindow(rc);
    // Rows are counted by text height, not by the grid's row height, and one is added for a row
    // cut at the bottom: 300 pixels with a text of 16 give 18 + 1 = 19.
    const int h = MeasureTextHeight(L"行高度测试");
    m_iVisibleRows = h > 0 ? std::max(0, rc.Height() / h + 1) : 0;
}

void CIoViewBlockReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

CString CIoViewBlockReport::GetTitleText() const
{
    CLanguage& Lang = CLanguage::GetInistance();
    if (!IsCurTabValid())
        return Lang.TranslateText(L"IoViewBlockReport_218_0", L"热门板块分析");
    const CString& StrName = m_aTabs[GetCurTab()].m_StrName;
    const CString StrBlock = Lang.TranslateText(L"IoViewBlockReport_207_0", L"板块");
    CString StrTitle;
    // Avoids doubling the word for "block": "概念板块" is used as it is, while "行业" becomes "行业板块".
    // The ending is compared in the language shown.
    if (StrName.GetLength() > 2 && StrName.Right(StrBlock.GetLength()) == StrBlock)
        StrTitle.Format(Lang.TranslateText(L"IoViewBlockReport_209_0", L"热门板块分析 -- %s"), LPCTSTR(StrName));
    else
        StrTitle.Format(Lang.TranslateText(L"IoViewBlockReport_213_0", L"热门板块分析 -- %s板块"), LPCTSTR(StrName));
    return StrTitle;
}

CString CIoViewBlockReport::GetDateText() const
{
    CLanguage& Lang = CLanguage::GetInistance();
    const CString StrDays = Lang.TranslateText(L"IoViewBlockReport_203_0", L"日一二三四五六");
    // tm_wday counts from Sunday as 0, which is why the string starts with 日; day 3 gives 三. The
    // remainder keeps the index inside a translation with fewer characters.
    const wchar_t cDay = StrDays.IsEmpty() ? L' ' : StrDays[m_tmTradingDay.tm_wday % StrDays.GetLength()];
    CString StrDate;
    StrDate.Format(Lang.TranslateText(L"IoViewBlockReport_222_0", L"今日: %04d-%02d-%02d, %c"),
                   m_tmTradingDay.tm_year + 1900, m_tmTradingDay.tm_mon + 1, m_tmTradingDay.tm_mday, cDay);
    return StrDate;
}

void CIoViewBlockReport::OnPaint()
{
    // Created before the early returns because it validates the window's dirty area; without it
    // Windows would send WM_PAINT again and again.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // While a neighbouring split is being dragged nothing is drawn and redrawing stays locked; the
    // next normal paint unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    // Everything is drawn into a bitmap and copied in one step, so the background fill does not
    // flicker.
    CDC dc;
    dc.CreateCompatibleDC(&dcPaint);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcPaint, rcClient.Width(), rcClient.Height());
    CBitmap* pOldBmp = dc.SelectObject(&bmp);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    CFont* pOldFont = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    dc.SetBkMode(TRANSPARENT);
    if (m_bShowTitle && !m_rcTitle.IsRectEmpty()) {
        const CString StrTitle = GetTitleText();
        CRect rcText = m_rcTitle;
        rcText.left += 10;
        dc.SetTextColor(GetIoViewColor(E_SysColor(6)));
        dc.DrawText(StrTitle, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        CRect rcDate = m_rcTitle;
        // The title starts 10 pixels in, so this leaves a gap of 10: a title 150 wide ends at 160
        // and the date begins at 170. In a view too narrow for that the date is dropped.
        rcDate.left = dc.GetTextExtent(StrTitle).cx + 20;
        if (rcDate.Width() > 0) {
            dc.SetTextColor(GetIoViewColor(E_SysColor(16)));
            dc.DrawText(GetDateText(), rcDate, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        dc.FillSolidRect(CRect(rcClient.left, m_rcTitle.bottom - 1, rcClient.right, m_rcTitle.bottom),
                         GetIoViewColor(E_SysColor(2)));
    }
    if (m_bActive)
        dc.FillSolidRect(CRect(3, 2, 5, 4), GetIoViewColor(E_SysColor(16)));
    if (m_GuiTabWnd.GetSafeHwnd()) {
        CRect rcTab;
        m_GuiTabWnd.GetWindowRect(&rcTab);
        ScreenToClient(&rcTab);
        // The strip is shown or hidden here, not in RecalcLayout. It is only as wide as
        // RecalcLayout made it, so the view paints the rest of the band to its right.
        if (m_GuiTabWnd.GetCount() > 0 && m_bShowTab) {
            m_GuiTabWnd.ShowWindow(SW_SHOW);
            const COLORREF clrBand = CSkinManager::HasInstance() ? CSkinManager::Ins()->GetOneColor(0) : GetIoViewColor(ESCBackground);
            const COLORREF clrLine = CSkinManager::HasInstance() ? CSkinManager::Ins()->GetOneColor(1) : GetIoViewColor(E_SysColor(2));
            dc.FillSolidRect(CRect(rcTab.left, rcTab.top, rcClient.right, rcTab.bottom), clrBand);
            dc.FillSolidRect(CRect(rcClient.left, rcTab.bottom - 1, rcClient.right, rcTab.bottom), clrLine);
        } else {
            m_GuiTabWnd.ShowWindow(SW_HIDE);
            dc.FillSolidRect(rcTab, GetIoViewColor(ESCBackground));
        }
    }
    dcPaint.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dc, 0, 0, SRCCOPY);
    // The old objects go back before the bitmap is destroyed, since GDI does not delete a bitmap
    // still selected into a device context.
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldBmp);
}

// ---- timers --------------------------------------------------------------------------------------

void CIoViewBlockReport::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden view sends no requests. For a shown one, m_bServerSort lets just one of the two
    // requests through. The base class gets the event in either case.
    if (m_bShowFlag) {
        if (nIDEvent == kTimerServerSort && m_bServerSort)
            RequestServerSort();
        else if (nIDEvent == kTimerBlockData && !m_bServerSort)
            RequestBlockData();
        else if (nIDEvent == kTimerTradingDay)
            RefreshTradingDay(true);
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- menu, keys, export --------------------------------------------------------------------------

void CIoViewBlockReport::OnContextMenu(CWnd* pWnd, CPoint pt)
{
    CRect rc;
    GetWindowRect(&rc);
    if (rc.PtInRect(pt)) {
        // A right click on the grid is answered through NM_RCLICK in OnNotify, so opening the menu
        // here as well would show it twice.
        if (pWnd == &m_GridCtrl) {
            Default();
            return;
        }
        ShowContextMenu(pt);
        return;
    }
    // A menu asked for by keyboard comes with the point (-1, -1), normally outside the window, and
    // opens at the view's top left corner instead.
    ShowContextMenu(rc.TopLeft());
}

UINT CIoViewBlockReport::TrackContextMenu(CNewMenu& Menu, CPoint pt)
{
    CWnd* pMain = AfxGetMainWnd();
    // With TPM_RETURNCMD the chosen id is returned and not sent as a command; 0 means the menu was
    // closed without a choice.
    return UINT(Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, pMain ? pMain : this));
}

void CIoViewBlockReport::ShowContextMenu(CPoint ptScreen)
{
    CLanguage& Lang = CLanguage::GetInistance();
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    AppendCommonHeadMenu(&Menu, false, 0);
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendMenu(MF_STRING, kMenuOpenBlock, Lang.TranslateText(L"IoViewBlockReport_1995_0", L"打开板块"));
    Menu.SetDefaultItem(kMenuOpenBlock);
    Menu.AppendMenu(MF_SEPARATOR);
    // The lines count as shown only when both settings agree, and the toggle below changes both
    // together, so text and effect stay in step.
    const bool bLines = m_GridCtrl.IsShowGridLine() && m_GridCtrl.GetGridLines() != GVL_NONE;
    Menu.AppendMenu(MF_STRING, kMenuGridLines,
                    bLines ? Lang.TranslateText(L"IoViewBlockReport_2001_0", L"隐藏网格线")
                           : Lang.TranslateText(L"IoViewBlockReport_2001_1", L"显示网格线"));
    Menu.AppendMenu(MF_STRING, kCmdExport, Lang.TranslateText(L"IoViewReport_1538_0", L"导出数据"));
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu, 0);
    const UINT uCmd = TrackContextMenu(Menu, ptScreen);
    if (uCmd == kMenuOpenBlock) {
        OpenBlockChart();
    } else if (uCmd == kMenuGridLines) {
        m_GridCtrl.SetGridLines(bLines ? GVL_NONE : GVL_BOTH);
        m_GridCtrl.ShowGridLine(bLines ? FALSE : TRUE);
        RefreshGrid();
    } else if (uCmd != 0) {
        // The export entry and the common entries are not run here but posted to the main window
        // as ordinary commands.
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(WM_COMMAND, uCmd, 0);
    }
}

void CIoViewBlockReport::OnExport(UINT nID)
{
    if (nID == kCmdExport)
        ExportGrid();
}

void CIoViewBlockReport::ExportGrid()
{
    ExportGridToCSV(&m_GridCtrl, nullptr, CLanguage::GetInistance().TranslateText(L"IoViewBlockReport_2050_0", L"板块列表"), 1, 0);
}

BOOL CIoViewBlockReport::PreTranslateMessage(MSG* pMsg)
{
    // Left and right scroll the columns and are swallowed here, so they do not reach the grid as
    // cursor movement.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_LEFT)) {
        if (pMsg->wParam == VK_RIGHT)
            m_XSBHorz.ScrollRight();
        else
            m_XSBHorz.ScrollLeft();
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- faces ----------------------------------------------------------------------------------------

bool CIoViewBlockReport::UiNotifyUpdate()
{
    // FillCell takes the header texts from this map, so it has to be reset before the repaint asks
    // for them again.
    CBlockDataPseudo::ResetInitializeHeaderNameMap();
    if (m_hWnd)
        Invalidate();
    RefreshGrid();
    return true;
}

void CIoViewBlockReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (int(eUpdate) == 0) {
        SetDefaultCellFonts(0);
        // The new fonts change the measured text height, and with it the title's height and the
        // visible row count.
        RecalcLayout();
    } else if (int(eUpdate) == 2) {
        // The strip needs its new colours before the redraw below, which paints at once instead of
        // waiting for the next WM_PAINT.
        SetTabColors();
        if (m_hWnd) {
            RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        }
        m_XSBVert.InitResurceId(FALSE);
        m_XSBHorz.InitResurceId(FALSE);
        if (m_XSBVert.GetSafeHwnd() && m_XSBHorz.GetSafeHwnd()) {
            m_XSBVert.Invalidate();
            m_XSBHorz.Invalidate();
        }
        SetDefaultCellFonts(0);
        RecalcLayout();
    }
}
