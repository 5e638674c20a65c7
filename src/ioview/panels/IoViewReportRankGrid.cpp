// The ranking view's window: the title band, the three-column virtual grid and its cells,
// the context menu that switches market and ranking, and opening a row's merchandise.
#include "ioview/panels/IoViewReportRank.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <cstdint>

namespace {

// The user block colour of a merchandise, 0xFF000000 when none of its blocks has one.
COLORREF RankUserBlockColor(const CMerch* pMerch)
{
    // A null merchandise or manager drops through to the default colour, so callers may pass
    // either state without checking first.
    CUserBlockManager* pManager = pMerch ? CUserBlockManager::Instance() : nullptr;
    const T_Block* pBlock = pManager ? pManager->GetBlock(pMerch) : nullptr;
    return pBlock ? pBlock->m_clrBlock : COLORREF(0xFF000000);
}

}  // namespace

// ---- creation and layout ------------------------------------------------------------------------------

int CIoViewReportRank::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A center manager the host has already set is kept. Otherwise the main frame's is taken, and
    // this happens before the base class creates its part of the window.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
                SetCenterManager(pCenter);
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    // The grid starts with an empty rectangle; RecalcLayout gives it its place as soon as the view
    // is sized.
    m_GridRank.Create(CRect(0, 0, 0, 0), this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridRank.SetIoViewBase(this);
    m_GridRank.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    m_GridRank.SetDefCellWidth(50);
    // In virtual mode the grid stores no cell contents. It asks for each cell through
    // GVN_GETDISPINFO, which OnNotify answers from m_aMerchs, so the row count must follow that
    // array.
    m_GridRank.SetVirtualMode(TRUE);
    m_GridRank.SetDoubleBuffering(TRUE);
    m_GridRank.EnableBlink(FALSE);
    // The body cell carries the default colour value for text and background, so FillCell has to
    // set a colour only for rows that need their own.
    if (CGridCellBase* pCell = m_GridRank.GetDefaultCell(FALSE, FALSE)) {
        pCell->SetTextClr(0xFF000000);
        pCell->SetBackClr(0xFF000000);
    }
    // The two flags pick the four default cells (fixed or not, by row and by column), and all of
    // them get the same format. FillCell overrides it per column.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_GridRank.GetDefaultCell(bRow, bCol))
                pCell->SetFormat(0x824);
    m_GridRank.SetHeaderSort(FALSE);
    m_GridRank.ShowGridLine(FALSE);
    m_GridRank.SetSingleRowSelection(TRUE);
    m_GridRank.SetShowSelectWhenLoseFocus(FALSE);
    m_GridRank.SetIgnoreHeader(0);
    m_GridRank.SetColumnCount(3);
    SetGridFonts();

    // Posted rather than called, so the first request runs from the message loop after creation
    // has finished.
    PostMessage(kMsgStartRequest, 0, 0);
    SetTimer(kTimerRank, kTimerRankMs, nullptr);
    if (CBlockConfig* pConfig = CBlockConfig::Instance()) {
        pConfig->AddListener(this);
        // Records that the registration really took place, since there may be no block
        // configuration to register with.
        m_bListening = true;
    }
    return 0;
}

// FaceFont picks the font by screen height, with 900 as the border, so this has to run again
// whenever the skin's fonts change. RecalcLayout measures with the same choice.
void CIoViewReportRank::SetGridFonts()
{
    const LOGFONT* pFont = GetIoViewFont(FaceFont());
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_GridRank.GetDefaultCell(bRow, bCol))
                pCell->SetFont(pFont);
}

void CIoViewReportRank::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewReportRank::RecalcLayout()
{
    // Callers such as a skin change can arrive while there is no window, and then there is nothing
    // to measure.
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Kept to tell growth from shrinking: a smaller window needs no new request because the rows
    // already held cover it.
    const int iOldRows = m_iVisibleRows;
    int h = 0;
    {
        // The braces release the DC before the grid is moved, and the old font goes back in first
        // because a font must not stay selected in a released DC.
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(FaceFont()));
        h = dc.GetTextExtent(L"行高度测试").cy;
        dc.SelectObject(pOld);
    }
    // The whole client height is divided, title band included, and one row is added for the
    // remainder. With a height of 300 and text 16 high this gives 300 / 16 + 1 = 19 rows. A text
    // height of 0 gives 0 rows instead of a division by zero.
    m_iVisibleRows = h > 0 ? rc.Height() / h + 1 : 0;
    if (m_iVisibleRows < 0)
        m_iVisibleRows = 0;
    // Setting a timer that is already running restarts it, so dragging the border leads to one
    // request after the last growth rather than one per size message.
    if (m_iVisibleRows > iOldRows)
        SetTimer(kTimerGrow, kTimerGrowMs, nullptr);
    m_RectTitle = rc;
    // The band is the text height plus 8 pixels, so 16 high text gives a band of 24 and the grid
    // starts right below it.
    m_RectTitle.bottom = rc.top + h + 8;
    CRect rcGrid = rc;
    rcGrid.top = m_RectTitle.bottom;
    rcGrid.DeflateRect(3, 0);
    if (m_GridRank.m_hWnd) {
        m_GridRank.MoveWindow(rcGrid, TRUE);
        m_GridRank.ExpandColumnsToFit(TRUE);
    }
}

// Call this after m_aMerchs has changed: the row count comes from the array, and the refresh makes
// the grid ask for its cells again.
void CIoViewReportRank::RebuildGrid()
{
    if (!m_GridRank.m_hWnd)
        return;
    m_GridRank.SetColumnCount(3);
    m_GridRank.SetRowCount(int(m_aMerchs.GetSize()));
    m_GridRank.AutoSizeRows();
    m_GridRank.ExpandColumnsToFit(TRUE);
    m_GridRank.Refresh();
    // A selection that still fits the new row count is left alone, so periodic answers don't move
    // the user's row. It stays on the row number, not on the merchandise. Only an invalid one is
    // replaced, by row 0 across columns 0 to 2, and an empty list selects nothing.
    if (!m_GridRank.IsValid(m_GridRank.GetSelectedCellRange()) && !m_aMerchs.IsEmpty()) {
        m_GridRank.SetFocusCell(0, 0);
        m_GridRank.SetSelectedRange(0, 0, 0, 2, FALSE, TRUE);
    }
}

void CIoViewReportRank::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kinds 0 and 2 reload the fonts and then the layout, because the row height and the title
    // band depend on the font. Kind 1 only repaints.
    if (iKind == 0 || iKind == 2) {
        SetGridFonts();
        RecalcLayout();
    }
    if ((iKind == 0 || iKind == 1 || iKind == 2) && m_hWnd)
        Invalidate();
}

// ---- cells ------------------------------------------------------------------------------------------------

GV_ITEM CIoViewReportRank::GetCellItem(int iRow, int iCol)
{
    // Goes through the same FillCell as the grid's display request, so the result matches what is
    // drawn. A row outside the list comes back with only its row and column set.
    GV_ITEM Item;
    Item.row = iRow;
    Item.col = iCol;
    FillCell(Item);
    return Item;
}

void CIoViewReportRank::FillCell(GV_ITEM& Item)
{
    // The grid may ask for a row the list no longer has; the item is then left as it came.
    if (Item.row < 0 || Item.row >= int(m_aMerchs.GetSize()) || !m_aMerchs[Item.row])
        return;
    CMerch* pMerch = m_aMerchs[Item.row];
    // Works on a copy, with a default-constructed price standing in when the merchandise has none,
    // so the columns below need no null checks.
    const CRealtimePrice Price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    auto* pCell = m_GridRank.m_hWnd ? dynamic_cast<CGridCellSymbol*>(m_GridRank.GetDefaultVirtualCell()) : nullptr;
    auto Symbol = [pCell](int iMode) {
        if (pCell)
            pCell->SetShowSymbol(iMode);
    };
    // One default virtual cell serves every cell of the grid, so the symbol mode and mark left by
    // the previous cell must be cleared before this one is filled.
    Symbol(0);
    if (pCell)
        pCell->SetDrawMarkItem(GV_DRAWMARK_ITEM());
    if (Item.col == 0) {
        Item.nMargin = 10;
        Item.nFormat = 0x824;
        const COLORREF clrBlock = RankUserBlockColor(pMerch);
        if (clrBlock != 0xFF000000)
            Item.crFgClr = clrBlock;
        GV_DRAWMARK_ITEM Mark;
        if (InitDrawMarkItem(pMerch, Mark) && pCell)
            pCell->SetDrawMarkItem(Mark);
        Item.strText = pMerch->m_MerchInfo.m_StrMerchCnName;
        // The name cell also carries the merchandise pointer. The item doesn't own it.
        Item.lParam = reinterpret_cast<LPARAM>(pMerch);
        return;
    }
    const double fNew = Price.m_fPriceNew, fPrev = Price.m_fPricePrevClose;
    if (Item.col == 1) {
        // The dash stays when either the latest price or the previous close is 0, which is treated
        // as no price.
        Item.strText = L" -";
        Item.nFormat = 0x826;
        if (fNew != 0 && fPrev != 0)
            Item.strText = Float2SymbolString(fNew, fPrev, 2, false, true, false, false);
        return;
    }
    if (Item.col != 2)
        return;
    Item.nMargin = 10;
    Item.nFormat = 0x826;
    Item.strText = L" -";
    switch (m_HeaderCur.m_eField) {
    case EMRFRisePercent:
        Symbol(4);
        // The test on the previous close also guards the division. A price of 10.50 after a close
        // of 10.00 gives 0.50 / 10.00 * 100 = 5.00.
        if (fNew != 0 && fPrev != 0)
            Item.strText = Float2SymbolString((fNew - fPrev) / fPrev * 100.0, 0, 2);
        break;
    case EMRFAmplitude:
        Symbol(4);
        // The day's range is measured against the previous close, not the low: high 11, low 10 and
        // close 10 give 10.00.
        if (Price.m_fPriceLow != 0 && Price.m_fPriceHigh != 0 && fPrev != 0)
            Item.strText =
                Float2SymbolString((double(Price.m_fPriceHigh) - Price.m_fPriceLow) / fPrev * 100.0, 0, 2);
        break;
    case EMRFRiseRate:
        Symbol(4);
        Item.strText = Float2SymbolString(Price.m_fRiseRate, 0, 2);
        break;
    case EMRFVolumeRate:
        Item.strText = Float2SymbolString(Price.m_fVolumeRate, 1, 2, false, true);
        break;
    case EMRFBuySellRate: {
        double b = 0, s = 0;
        for (int i = 0; i < 5; ++i) {
            // Volumes are cut to whole numbers before the five levels of each side are summed.
            b += double(std::int64_t(Price.m_astBuyPrices[i].m_fVolume));
            s += double(std::int64_t(Price.m_astSellPrices[i].m_fVolume));
        }
        // The result runs from -100 (only sellers) to 100 (only buyers). Buy 300 against sell 100
        // gives 200 * 100 / 400 = 50, and an empty book shows 0 rather than dividing by zero.
        Item.strText = Float2SymbolString(b + s != 0 ? (b - s) * 100.0 / (b + s) : 0.0, 0, 2, false, true);
        break;
    }
    case EMRFAmountTotal:
        Item.strText = Float2String(Price.m_fAmountTotal, 2, true, true);
        break;
    default:
        Item.strText.Empty();
        break;
    }
}

BOOL CIoViewReportRank::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only the grid's own notifications are handled here; the rest go to the base class.
    if (!pHdr || pHdr->idFrom != kIdGrid)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const int iCode = int(pHdr->code);
    if (iCode == int(GVN_GETDISPINFO)) {
        GV_ITEM& Item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        FillCell(Item);
        *pResult = 0;
        return TRUE;
    }
    if (iCode == int(NM_RCLICK)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        // The menu is placed in screen coordinates, which is what GetCursorPos gives.
        ShowRankMenu(pt.x, pt.y);
        *pResult = 0;
        return TRUE;
    }
    if (iCode == int(NM_DBLCLK)) {
        OpenSelectedMerch();
        *pResult = 0;
        return TRUE;
    }
    if (iCode == int(GVN_SELCHANGED)) {
        // A mere change of selection opens the row only if a chart is there to take it, while a
        // double click opens it without that test.
        if (CanOpenOnSelect())
            OpenSelectedMerch();
        *pResult = 0;
        return TRUE;
    }
    if (iCode == -612 || iCode == -613 || iCode == -614) {
        *pResult = 0;
        return TRUE;
    }
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// ---- painting -----------------------------------------------------------------------------------------------

BOOL CIoViewReportRank::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}

CString CIoViewReportRank::GetTitleText() const
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_iBlockId) : nullptr;
    if (pBlock && m_bShowBlockName) {
        CString Str;
        Str.Format(L"%s  %s", pBlock->m_blockInfo.m_StrBlockName.GetString(), m_HeaderCur.m_StrName.GetString());
        return Str;
    }
    return m_HeaderCur.m_StrName;
}

void CIoViewReportRank::OnPaint()
{
    // Must be created before the early returns: it validates the update region, and without that
    // Windows would keep sending paint messages.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    const int iSaved = dc.SaveDC();
    dc.SelectObject(GetIoViewFontObject(FaceFont()));
    dc.SetBkColor(GetIoViewColor(ESCBackground));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCSpecialText));
    // The background is filled first and the title band over it, then the text is drawn
    // transparently on the band.
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    dc.FillSolidRect(m_RectTitle, GetIoViewColor(E_SysColor(14)));
    CRect rcTitle = m_RectTitle;
    dc.DrawText(GetTitleText(), rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Takes the font and colours back out of the DC before it is destroyed.
    dc.RestoreDC(iSaved);
}

// ---- the context menu -------------------------------------------------------------------------------------

void CIoViewReportRank::OnContextMenu(CWnd* pWnd, CPoint point)
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (rcWindow.PtInRect(point)) {
        // The grid's own right click opens the menu through its notification.
        if (pWnd && pWnd->m_hWnd == m_GridRank.m_hWnd) {
            CIoViewBase::OnContextMenu(pWnd, point);
            return;
        }
        ShowRankMenu(point.x, point.y);
        return;
    }
    // A point outside the window, such as the (-1, -1) sent for the menu key, opens the menu at
    // the view's top left corner.
    ShowRankMenu(rcWindow.left, rcWindow.top);
}

// The order of the result matters: a market's position in it is added to kCmdMarketFirst to form
// its menu id.
void CIoViewReportRank::GetMenuMarkets(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aMarkets) const
{
    aMarkets.RemoveAll();
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig)
        return;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    pConfig->GetMarketClassBlocks(aBlocks);
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (aBlocks[i] && aBlocks[i]->m_blockInfo.m_iBlockId != m_iBlockId)
            aMarkets.Add(aBlocks[i]);
}

void CIoViewReportRank::GetMenuRankings(CArray<int, int>& aRankings) const
{
    aRankings.RemoveAll();
    // Stores table rows, not menu ids. When row 0 is current the list starts with 1, so menu id
    // 1000 means table row 1. The comparison is by caption, so a header set with a caption of its
    // own hides no entry.
    for (INT_PTR i = 0; i < s_aHeaders.GetSize(); ++i)
        if (s_aHeaders[i].m_StrName != m_HeaderCur.m_StrName)
            aRankings.Add(int(i));
}

bool CIoViewReportRank::BuildRankMenu(CNewMenu& Menu, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aMarkets,
                                      CArray<int, int>& aRankings)
{
    // Cleared before the first return, so a refused menu leaves no stale entries to map ids onto.
    aMarkets.RemoveAll();
    aRankings.RemoveAll();
    // The menu needs both a view manager and an enclosing CMPIChildFrame; a ranking hosted without
    // them shows none.
    CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr;
    if (!GetIoViewManager() || !pFrame)
        return false;
    Menu.CreatePopupMenu();
    if (CMerch* pMerch = GetSelectedMerch()) {
        CString StrOpen;
        StrOpen.Format(L"打开商品[%s]", pMerch->m_MerchInfo.m_StrMerchCnName.GetString());
        Menu.AppendODMenu(StrOpen, MF_STRING, 1);
        Menu.SetDefaultItem(1);
        Menu.AppendODMenu(L"", MF_SEPARATOR);
    }
    GetMenuMarkets(aMarkets);
    if (!aMarkets.IsEmpty())
        if (CNewMenu* pMarkets = Menu.AppendODPopupMenu(L"选择市场"))
            for (INT_PTR i = 0; i < aMarkets.GetSize(); ++i)
                pMarkets->AppendODMenu(aMarkets[i]->m_blockInfo.m_StrBlockName, MF_STRING, UINT(kCmdMarketFirst + i));
    GetMenuRankings(aRankings);
    if (!aRankings.IsEmpty())
        if (CNewMenu* pRankings = Menu.AppendODPopupMenu(L"选择排行"))
            for (INT_PTR i = 0; i < aRankings.GetSize(); ++i)
                pRankings->AppendODMenu(s_aHeaders[aRankings[i]].m_StrName, MF_STRING, UINT(kCmdRankingFirst + i));
    Menu.AppendODMenu(L"", MF_SEPARATOR);
    Menu.AppendODMenu(L"字体放大 CTRL+↑", MF_STRING, 34006);
    Menu.AppendODMenu(L"字体缩小 CTRL+↓", MF_STRING, 34007);
    AppendStdMenu(&Menu, 0);
    if (pFrame->IsLockedSplit())
        pFrame->RemoveMenuItemsByName(&Menu, std::vector<CString>());
    return true;
}

int CIoViewReportRank::TrackRankMenu(CNewMenu& Menu, int x, int y)
{
    CWnd* pMain = AfxGetMainWnd();
    // With these flags the chosen id is returned instead of being sent as a command, and 0 means
    // the menu was dismissed.
    return Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, x, y, pMain ? pMain : this);
}

void CIoViewReportRank::ShowRankMenu(int x, int y)
{
    CNewMenu Menu;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aMarkets;
    CArray<int, int> aRankings;
    if (!BuildRankMenu(Menu, aMarkets, aRankings))
        return;
    // The same two arrays must go from building to running the command, since the ids are
    // positions in them.
    OnRankMenuCommand(TrackRankMenu(Menu, x, y), aMarkets, aRankings);
}

void CIoViewReportRank::OnRankMenuCommand(int iCmd, const CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aMarkets,
                                          const CArray<int, int>& aRankings)
{
    if (iCmd <= 0)
        return;
    // Ids past the ranking items belong to the main window (font size, the base's items).
    if (iCmd >= kCmdRankingFirst + int(aRankings.GetSize())) {
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(WM_COMMAND, WPARAM(iCmd), 0);
        return;
    }
    if (iCmd < kCmdMarketFirst) {
        OpenSelectedMerch();
        return;
    }
    if (iCmd >= kCmdRankingFirst) {
        SetHeader(s_aHeaders[aRankings[iCmd - kCmdRankingFirst]]);
        return;
    }
    // Ids between the last market and kCmdRankingFirst match no entry and do nothing.
    const int i = iCmd - kCmdMarketFirst;
    if (i < int(aMarkets.GetSize()) && aMarkets[i])
        SetBlock(aMarkets[i]->m_blockInfo.m_iBlockId);
}

// ---- opening a row ------------------------------------------------------------------------------------------

bool CIoViewReportRank::CanOpenOnSelect()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!GetSelectedMerch() || !pMain)
        return false;
    CIoViewBase* pRef = this;
    // Not a pure test: for a hosted ranking with no active view it can open a page, so call it
    // only when a row is really about to be opened.
    if (!GetIoViewManager()) {
        // A hosted ranking opens into the active page's chart, or the default chart page's.
        pRef = pMain->GetActiveIoView();
        if (!pRef)
            if (CMPIChildFrame* pFrame = pMain->OpenPageOfKind(true))
                pRef = pMain->GetChildFrameActiveIoView(pFrame);
    }
    if (!pRef || !pRef->GetIoViewManager() || !pRef->GetCenterManager())
        return false;
    // A view with its managers is not enough; its frame must also hold a trend view.
    return pMain->FindTrendViewOfFrame(pRef) != nullptr;
}
