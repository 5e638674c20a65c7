// The options T-quote view: placement of the controls, the header grids and skin changes.
#include "ioview/options/IoViewOptionsReport.h"

#include "ctrlpack/ButtonSTMain.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include <algorithm>

// Places the view's controls, sets up both grids and keeps column widths, fonts and colours in
// step with the chain and the skin. RecalcLayout derives its rectangles from one another and ends
// in AdjustColumnWidths, which ResetGridRows also runs when the lines change. That method starts
// from the scheme's widths, widens columns to their figures and then shares out the spare room.
// m_aHeadInfo ties this together: the widening and sharing steps do nothing while the grid's
// column count differs from its size. SkinNotifyUpdate repeats the steps that a given kind of
// change touches.
void CIoViewOptionsReport::InitGridHeaders(bool bReset)
{
    if (m_GridUnderlying.GetSafeHwnd()) {
        // Without bReset only captions and colours are written again, so a colour change keeps the
        // rows that are already there.
        if (bReset) {
            m_GridUnderlying.SetColumnCount(kSummaryColumns);
            m_GridUnderlying.SetRowCount(3);
        }
        const T_SummaryHead* pHeads = GetSummaryHeads();
        const COLORREF clrBack = GetIoViewColor(ESCBackground), clrText = GetIoViewColor(ESCText);
        for (int c = 0; c < kSummaryColumns && c < m_GridUnderlying.GetColumnCount(); ++c) {
            m_GridUnderlying.SetItemBkColour(0, c, clrBack);
            m_GridUnderlying.SetItemFgColour(0, c, clrText);
            m_GridUnderlying.SetItemText(0, c, LgConvertTS(pHeads[c].m_StrCaption));
            m_GridUnderlying.SetItemData(0, c, pHeads[c].m_iType);
            m_GridUnderlying.SetItemFormat(0, c, UINT(pHeads[c].m_iFormat));
        }
        CLanguage& Lang = CLanguage::GetInistance();
        const struct {
            int row;
            const wchar_t* key;
            const wchar_t* text;
        } kLabels[] = {{1, L"IoViewOptionsReport_1016_0", L"现货"}, {2, L"IoViewOptionsReport_1017_0", L"期货"}};
        for (const auto& l : kLabels) {
            if (l.row >= m_GridUnderlying.GetRowCount())
                continue;
            m_GridUnderlying.SetItemBkColour(l.row, 0, clrBack);
            m_GridUnderlying.SetItemFgColour(l.row, 0, clrText);
            m_GridUnderlying.SetItemText(l.row, 0, Lang.TranslateText(l.key, l.text));
        }
    }
    if (m_GridCtrl.GetSafeHwnd()) {
        // Taken from the old heading list: BuildHeadInfoList below may change its size, and the
        // place where the old right-hand join began could then no longer be worked out.
        const int iHalfOld = int(m_aHeadInfo.GetSize()) / 2;
        m_GridCtrl.UnionCellShowRect(0, iHalfOld + 1, -1);
    }
    if (bReset && m_GridCtrl.GetSafeHwnd()) {
        m_GridCtrl.DeleteAllItems();
        BuildHeadInfoList();
        m_GridCtrl.SetFixedRowCount(kFixedRows);
        m_GridCtrl.SetColumnCount(int(m_aHeadInfo.GetSize()));
        m_GridCtrl.SetFixedColumnCount(std::min(m_iFixedColumns, int(m_aHeadInfo.GetSize())));
        // Leaves the headings alone in the grid. After a call with bReset the data rows come back
        // only through ResetGridRows.
        m_GridCtrl.SetRowCount(kFixedRows);
    } else {
        BuildHeadInfoList();
    }
    if (m_GridCtrl.GetSafeHwnd()) {
        // The middle column stays on its own between the two joined headings. With 13 columns
        // iHalf is 6: one join starts at column 0, the other at column 7, and column 6 lies
        // between them.
        const int iHalf = int(m_aHeadInfo.GetSize()) / 2;
        m_GridCtrl.UnionCellShowRect(0, 0, -1);
        m_GridCtrl.UnionCellShowRect(0, iHalf + 1, -1);
        m_GridCtrl.UnionCellShowRect(0, 0, iHalf);
        m_GridCtrl.UnionCellShowRect(0, iHalf + 1, iHalf);
        m_GridCtrl.Refresh();
    }
    if (m_GridUnderlying.GetSafeHwnd())
        m_GridUnderlying.Refresh();
}

void CIoViewOptionsReport::UpdateGridColumns()
{
    BuildHeadInfoList();
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    m_GridCtrl.SetColumnCount(int(m_aHeadInfo.GetSize()));
    m_GridCtrl.SetFixedColumnCount(std::min(m_iFixedColumns, int(m_aHeadInfo.GetSize())));
    // Cached cells were built for the former columns and must be fetched again.
    m_CellCache.clear();
    m_GridCtrl.Refresh();
}

void CIoViewOptionsReport::ResetGridRows()
{
    // Cells are cached by line number, and a line may now stand for another strike. Clearing must
    // come before AdjustColumnWidths, which measures cached cells and fills the cache again.
    m_CellCache.clear();
    if (m_GridCtrl.GetSafeHwnd()) {
        m_GridCtrl.SetRowCount(kFixedRows + GetOptionLineCount());
        AdjustColumnWidths();  // from the scheme's widths again: the figures and the room changed
        m_GridCtrl.Refresh();
    }
    UpdateChainButtons();
    UpdateFutureRow();
    UpdateSpotRow();
    // The title and month texts above the grid belong to the chain.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewOptionsReport::AdjustColumnWidths()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    // Back to the base widths first, since WidenColumnFor only ever widens; without this a column
    // could not shrink after a chain with long figures. 70 stands in where the scheme gives no
    // width.
    if (m_GridCtrl.GetColumnCount() == int(m_aHeadInfo.GetSize()))
        for (int c = 0; c < int(m_aHeadInfo.GetSize()); ++c)
            m_GridCtrl.SetColumnWidth(c, m_aHeadInfo[c].m_iHeadWidth > 0 ? m_aHeadInfo[c].m_iHeadWidth : 70);
    CRect rc;
    GetClientRect(&rc);
    // The view may not have its own size yet; the parent's then decides whether the columns fall
    // short.
    if (rc.IsRectEmpty() && GetParent())
        GetParent()->GetClientRect(&rc);
    const long iVirtual = m_GridCtrl.GetVirtualWidth();
    if (iVirtual > 0 && iVirtual < rc.Width())
        m_GridCtrl.AutoSizeAllColumns(0, 10);
    // Widening comes before sharing, because only the room left over by the figures is spare.
    WidenColumnsToFigures();
    ShareOutSpareWidth();
}

void CIoViewOptionsReport::UpdateChainButtons()
{
    if (m_pBtnOptStrategy && m_pBtnOptStrategy->GetSafeHwnd())
        m_pBtnOptStrategy->EnableWindow(m_OptionChain.m_aLines.IsEmpty() ? FALSE : TRUE);
}

// Spreads the unused width evenly and gives the remainder to the middle column, so both halves
// stay equally wide. With 13 columns and 50 spare pixels each gets 3, and column 6 gets the other
// 11 as well. Columns that already fill the grid are left alone.
void CIoViewOptionsReport::ShareOutSpareWidth()
{
    const int iCols = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetColumnCount() : 0;
    if (iCols <= 0 || iCols != int(m_aHeadInfo.GetSize()))
        return;
    CRect rcGrid;
    m_GridCtrl.GetClientRect(&rcGrid);
    long iUsed = 0;
    for (int c = 0; c < iCols; ++c)
        iUsed += m_GridCtrl.GetColumnWidth(c);
    const long iSpare = long(rcGrid.Width()) - iUsed;
    if (iSpare <= 0)
        return;
    const int iEach = int(iSpare / iCols);
    for (int c = 0; c < iCols; ++c)
        m_GridCtrl.SetColumnWidth(c, m_GridCtrl.GetColumnWidth(c) + iEach + (c == iCols / 2 ? int(iSpare % iCols) : 0));
    m_GridCtrl.Refresh();
}

bool CIoViewOptionsReport::WidenColumnFor(CDC& dc, int iCol, const CString& StrText)
{
    if (StrText.IsEmpty())
        return false;
    // Text, a margin on both sides and 4 pixels of slack: 40 pixels of text with a margin of 3
    // need 50. A column of 48 grows to 50, one of 60 stays.
    const int iNeed = int(dc.GetTextExtent(StrText).cx) + 2 * m_GridCtrl.GetDefCellMargin() + 4;
    if (iNeed <= m_GridCtrl.GetColumnWidth(iCol))
        return false;
    m_GridCtrl.SetColumnWidth(iCol, iNeed);
    return true;
}

void CIoViewOptionsReport::WidenColumnsToFigures()
{
    const int iCols = int(m_aHeadInfo.GetSize());
    if (!m_GridCtrl.GetSafeHwnd() || iCols == 0 || m_GridCtrl.GetColumnCount() != iCols)
        return;
    CClientDC dc(&m_GridCtrl);
    // GetTextExtent measures with the selected font, so this has to be the font
    // OptionsSetDefaultCells gives the data cells; a smaller one would leave figures cut off.
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFBig));  // the data cells' font
    bool bWider = false;
    const auto& aLines = m_OptionChain.m_aLines;
    for (int iLine = 0; iLine < int(aLines.GetSize()); ++iLine)
        for (int c = 0; c < iCols; ++c) {
            const int iType = m_aHeadInfo[c].m_eReportHeader;
            const GV_ITEM* pCell = FindCell(iLine, iType);
            GV_ITEM cell;
            // A cell not yet cached is built here just as for display and handed to UpdateCell.
            // pCell then points at the local copy, which lives only for this pass of the loop.
            if (!pCell) {
                cell.crBkClr = 0xFF000000;
                cell.crFgClr = 0xFF000000;
                cell.nFormat = 0;
                GetOptionCellItem(aLines[iLine], iType, cell);
                UpdateCell(iLine, iType, cell);
                pCell = &cell;
            }
            // With |= the call is made for every cell; a short-circuiting || would stop widening
            // after the first column that grew.
            bWider |= WidenColumnFor(dc, c, pCell->strText);
        }
    if (pOld)
        dc.SelectObject(pOld);
    if (bWider)
        m_GridCtrl.Refresh();
}

void CIoViewOptionsReport::CalcFontScale(float& fWidthScale, float& fHeightScale)
{
    fWidthScale = 1.0f;
    fHeightScale = 1.0f;
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    const CSize size = dc.GetTextExtent(CString(L"行高度测试"));
    if (pOld)
        dc.SelectObject(pOld);
    // The sample has five characters, so this is the width of one against a base of 16, as the
    // height is against 18. A sample 100 wide and 27 high gives 1.25 and 1.5.
    fWidthScale = float(size.cx / 5) / 16.0f;
    fHeightScale = float(size.cy) / 18.0f;
}

void CIoViewOptionsReport::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    auto place = [](CWnd& wnd, const CRect& r) {
        if (wnd.GetSafeHwnd())
            wnd.MoveWindow(&r);
    };
    m_RectCombo = CRect(L + 10, 15, L + 250, 41);
    // A drop-down list's window height is its list's: room for both modes under the field.
    place(m_ComboMode, CRect(m_RectCombo.left, m_RectCombo.top, m_RectCombo.right, m_RectCombo.top + 200));
    m_RectEdit = CRect(L + 10, 47, L + 110, 73);
    if (m_EditCode.GetSafeHwnd()) {
        m_EditCode.MoveWindow(&m_RectEdit);
        m_EditCode.SetEditArea(30, 0, 15, 0, m_RectEdit.Width() - 2, m_RectEdit.Height() - 2);
    }
    m_RectSpin = CRect(m_RectEdit.right, 48, m_RectEdit.right + 15, 71);
    place(m_SpinMonth, m_RectSpin);
    m_RectTitle = CRect(m_RectSpin.right + 8, 47, m_RectCombo.right + 20, 73);
    m_RectBtnList = CRect(m_RectEdit.left, 78, m_RectSpin.right, 100);
    if (m_pBtnOptList)
        place(*m_pBtnOptList, m_RectBtnList);
    m_RectInfo = CRect(m_RectBtnList.right + 8, 78, m_RectCombo.right + 20, 100);

    float fWidthScale = 1.0f, fHeightScale = 1.0f;
    CalcFontScale(fWidthScale, fHeightScale);
    // The height here is provisional. The rows are sized next, their total height becomes the real
    // one, and the grid is moved a second time; everything below hangs on that corrected bottom.
    m_RectUnderlying = CRect(m_RectCombo.right + 20, T + 15, R, int(70 * fHeightScale));
    if (m_GridUnderlying.GetSafeHwnd()) {
        m_GridUnderlying.MoveWindow(&m_RectUnderlying);
        m_GridUnderlying.AutoSizeRows();
        m_RectUnderlying.bottom = m_RectUnderlying.top + int(m_GridUnderlying.GetVirtualHeight());
        m_GridUnderlying.MoveWindow(&m_RectUnderlying);
    }

    CRect rcGrid(L, m_RectUnderlying.bottom + 25, R, B);
    // The 26-pixel button bar is given room only if more than 50 pixels remain for the grid. With
    // B at 600 and the grid's top at 120, 480 is enough and the grid ends at 574.
    if (B - rcGrid.top > 26 + 50) {
        m_RectBottom = CRect(L, B - 26, R, B);
        rcGrid.bottom = B - 26;
    } else {
        m_RectBottom.SetRectEmpty();
    }
    if (!m_RectBottom.IsRectEmpty()) {
        const int x0 = (m_RectBottom.Width() - 90 - 75 - 90 - 20) / 2 + m_RectBottom.left;
        const int y0 = m_RectBottom.top + 3, y1 = m_RectBottom.bottom - 3;
        m_RectBtnStrategy = CRect(x0, y0, x0 + 90, y1);
        m_RectBtnPainMap = CRect(m_RectBtnStrategy.right + 20, y0, m_RectBtnStrategy.right + 20 + 75, y1);
        m_RectBtnExport = CRect(m_RectBtnPainMap.right + 20, y0, m_RectBtnPainMap.right + 20 + 90, y1);
        if (m_pBtnOptStrategy)
            place(*m_pBtnOptStrategy, m_RectBtnStrategy);
        if (m_pBtnPainMap)
            place(*m_pBtnPainMap, m_RectBtnPainMap);
        if (m_pBtnExport)
            place(*m_pBtnExport, m_RectBtnExport);
    }
    // Compared before the new height is stored. A taller grid shows lines whose prices may not
    // have been requested yet, so the request waits until the grid has been moved.
    const bool bTaller = rcGrid.Height() > m_iGridHeight;
    m_iGridHeight = rcGrid.Height();
    place(m_XSBHorz, CRect(rcGrid.left, rcGrid.bottom - 12, rcGrid.right, rcGrid.bottom));
    place(m_XSBVert, CRect(rcGrid.right - 12, rcGrid.top, rcGrid.right, rcGrid.bottom - 12));
    place(m_GridCtrl, CRect(rcGrid.left, rcGrid.top, rcGrid.right - 12, rcGrid.bottom - 12));
    m_RectGrid = rcGrid;
    if (bTaller)
        RequestVisibleRealtimePrices();
    if (m_GridUnderlying.GetSafeHwnd())
        m_GridUnderlying.AutoSizeAllColumns(20, 5);
    // Comes last, since the spare width depends on the grid's new size.
    AdjustColumnWidths();
}

void CIoViewOptionsReport::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    auto applyFonts = [this]() {
        m_Font.DeleteObject();
        if (const LOGFONT* pLf = GetIoViewFont(ESFNormal))
            m_Font.CreateFontIndirect(pLf);
        CWnd* aWnds[] = {&m_EditCode, &m_ComboMode, m_pBtnOptList, m_pBtnOptStrategy, m_pBtnPainMap, m_pBtnExport};
        for (CWnd* p : aWnds)
            if (p && p->GetSafeHwnd())
                p->SetFont(&m_Font);
        for (CGridCtrlNormalSys* pGrid : {&m_GridCtrl, &m_GridUnderlying}) {
            if (!pGrid->GetSafeHwnd())
                continue;
            // Bit 0 of f stands for a fixed row, bit 1 for a fixed column. Only f == 0, the data
            // cells, gets the big font, as in OptionsSetDefaultCells.
            for (int f = 0; f < 4; ++f)
                if (CGridCellBase* pCell = pGrid->GetDefaultCell(f & 1, f & 2))
                    pCell->SetFont(GetIoViewFont(f == 0 ? ESFBig : ESFNormal));
        }
    };
    if (iKind == 0) {
        applyFonts();
        // Row heights and the summary grid's bottom follow the font, so new fonts call for a new
        // layout.
        RecalcLayout();
        if (m_GridCtrl.GetSafeHwnd())
            m_GridCtrl.AutoSizeRows();
        if (m_hWnd)
            Invalidate();
    } else if (iKind == 1) {
        ApplyButtonColors();
        InitGridHeaders(false);
        // Clears the cell cache too; cached cells carry their own colours and would keep the old
        // skin's.
        ResetGridRows();
        for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz})
            if (p->GetSafeHwnd())
                p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
        RedrawAll();
    } else if (iKind == 2) {
        applyFonts();
        // Deletes the old image, so the edit box must be given the new pointer straight away;
        // otherwise it would go on holding a deleted one.
        LoadSearchImage();
        if (m_EditCode.GetSafeHwnd()) {
            m_EditCode.SetImage(m_pImageSearch, TRUE);
            m_EditCode.SetBkColorref(CSkinManager::Ins()->GetOneColor(ESOCSearchEditBk));
        }
        ApplyButtonColors();
        if (m_SpinMonth.GetSafeHwnd()) {
            m_SpinMonth.SetColors(GetIoViewColor(ESCBackground), GetIoViewColor(ESCText), GetIoViewColor(ESCBorder));
            m_SpinMonth.RedrawWindow();
        }
        for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz})
            p->InitResurceId(TRUE);
        RecalcLayout();
        InitGridHeaders(false);
        ResetGridRows();
        for (CXScrollBar* p : {&m_XSBVert, &m_XSBHorz})
            if (p->GetSafeHwnd())
                p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
        RedrawAll();
    }
}
