// The tiny quote table's rows and cells: the header of the five columns, one row per ranked
// merchandise, each cell from the merchandise's realtime price and finance record.
#include "ioview/report/IoViewTinyReport.h"

#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include "stores/ReportHeaderChanged.h"

#include <cfloat>

namespace {

constexpr UINT kTrCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x824
constexpr int kTrColumns[] = {2, 1, 6, 14};  // name, code, latest, change; then the ranked column

} // namespace

// The four fixed columns come from the table and the fifth follows the current ranking column:
// column 3 gives 14, column 4 gives 15 with the default ranking, column 5 or a negative one gives
// -1.
int CIoViewTinyReport::GetColumnType(int iCol) const
{
    if (iCol >= 0 && iCol < int(sizeof(kTrColumns) / sizeof(kTrColumns[0])))
        return kTrColumns[iCol];
    return iCol == kColumnCount - 1 ? m_eSortColumn : -1;
}

// Reads back the pointer that ResetRows stored in column 0 of the row. It is null for the header,
// for a row out of range and without a grid, and blank rows carry no merchandise, so callers must
// test the result.
CMerch* CIoViewTinyReport::GetRowMerch(int iRow) const
{
    if (!m_pGrid || iRow < m_nFixedRows || iRow >= m_pGrid->GetRowCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(m_pGrid->GetItemData(iRow, 0));
}

void CIoViewTinyReport::SetGridHeader()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || m_pGrid->GetFixedRowCount() < 1)
        return;
    // The columns must exist before their header cells are filled.
    m_pGrid->SetColumnCount(kColumnCount);
    for (int iCol = 0; iCol < kColumnCount; ++iCol) {
        const int eType = GetColumnType(iCol);
        const CString StrName = CReportScheme::GetReportHeaderCnName(eType);
        m_pGrid->SetItemText(0, iCol, CLanguage::GetInistance().TranslateText(StrName, StrName));
        // UpdateCell learns a column's type from this item data and not from GetColumnType, so
        // after a change of the ranking column the header has to be set again before any cell is
        // updated.
        m_pGrid->SetItemData(0, iCol, LPARAM(eType));
        m_pGrid->SetItemFormat(0, iCol, kTrCellFormat);
    }
}

void CIoViewTinyReport::ResetRows()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // All rows are dropped and inserted anew, so row numbers held from before this call no longer
    // name the same merchandise.
    m_pGrid->DeleteNonFixedRows();
    m_pGrid->InsertRowBatchBegin();
    int iRows = 0;
    // Null entries take no row, so a row number cannot be turned back into an index of m_aMerchs;
    // GetRowMerch is the way from a row to its merchandise.
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i) {
        if (!m_aMerchs[i])
            continue;
        const int iRow = m_pGrid->InsertRowBatchForOne(L"");
        m_pGrid->SetItemData(iRow, 0, reinterpret_cast<LPARAM>(m_aMerchs[i]));
        ++iRows;
    }
    // Answers fill only the rows there are: the ten rows stay, blank below the merchandise,
    // so a notice before the first answer (or after a short one) does not shrink the table.
    for (; iRows < kDataRows; ++iRows)
        m_pGrid->InsertRowBatchForOne(L"");
    m_pGrid->InsertRowBatchEnd();
    if (m_pVert) {
        // The scroll range counts the entries of the answer and leaves out the blank rows: 7
        // entries at a row height of 20 give 140. Row 1 lends its height, hence the test for two
        // rows.
        const int iMax = m_pGrid->GetRowCount() >= 2 ? m_pGrid->GetRowHeight(1) * int(m_aMerchs.GetSize()) : 0;
        m_pVert->SetScrollRange(0, iMax);
    }
}

void CIoViewTinyReport::SetCellFonts()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    for (int iRow = m_nFixedRows; iRow < m_pGrid->GetRowCount(); ++iRow)
        for (int iCol = 0; iCol < m_pGrid->GetColumnCount(); ++iCol) {
            const int eType = GetColumnType(iCol);
            // The font goes by column type, not by position: row number and code are small, name
            // and type 125 normal, prices and the other values big.
            const E_SysFont eFont = eType == 0 || eType == 1 ? ESFSmall : eType == 2 || eType == 125 ? ESFNormal : ESFBig;
            m_pGrid->SetItemFont(iRow, iCol, GetIoViewFont(eFont));
            if (auto* pSys = dynamic_cast<CGridCellSys*>(m_pGrid->GetCell(iRow, iCol)))
                pSys->SetCellRectDrawFlag(0, 1);
        }
}

void CIoViewTinyReport::UpdateCells(CMerch* pOnly, bool bPushed, const T_QuotePushFlag* pFlags)
{
    // Nothing is written while the window is hidden, so the cells keep their old text until an
    // update comes while it is visible.
    if (!m_hWnd || !IsWindowVisible() || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // While redrawing is locked or the parent view is being dragged the values are not touched
    // either; the next call that gets past this test lifts the lock again.
    if (m_bLockRedraw || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    int iUpdated = -1;
    for (int iRow = m_nFixedRows; iRow < m_pGrid->GetRowCount(); ++iRow) {
        CMerch* pMerch = GetRowMerch(iRow);
        // Blank rows are passed over here, as are the rows of other merchandise when only one is
        // asked for.
        if (!pMerch || (pOnly && pMerch != pOnly))
            continue;
        for (int iCol = 0; iCol < m_pGrid->GetColumnCount(); ++iCol)
            UpdateCell(iRow, iCol, pFlags, bPushed);
        iUpdated = iRow;
        // The search ends at the first row that holds the merchandise.
        if (pOnly)
            break;
    }
    // A full update repaints the whole grid, while an update of one merchandise goes on to repaint
    // just its row.
    if (!pOnly) {
        m_pGrid->Refresh();
        return;
    }
    if (iUpdated < 0)
        return;
    const CCellRange Visible = m_pGrid->GetVisibleNonFixedCellRange();
    // With rows 1 to 6 in view, an update of row 8 stores its new text but invalidates nothing.
    if (Visible.IsValid() && iUpdated >= Visible.GetMinRow() && iUpdated <= Visible.GetMaxRow())
        for (int iCol = 0; iCol < m_pGrid->GetColumnCount(); ++iCol)
            m_pGrid->InvalidateCellRect(iUpdated, iCol);
}

void CIoViewTinyReport::UpdateCell(int iRow, int iCol, const T_QuotePushFlag* pFlags, bool bPushed)
{
    if (!m_pGrid || !m_pGrid->IsValid(iRow, iCol))
        return;
    const int eType = int(m_pGrid->GetItemData(0, iCol));
    CMerch* pMerch = GetRowMerch(iRow);
    if (!pMerch)
        return;
    const int iKind = int(GetMerchKind(pMerch));
    // Null flags mean an unconditional update. With flags, a column whose fields the push did not
    // change is left alone; futures are told apart because the check takes that as an argument.
    if (pFlags && !IsReportHeaderChanged(CReportScheme::E_ReportHeader(eType), CReportScheme::IsFuture(iKind), pFlags))
        return;
    // A merchandise without a realtime price gets a default record, so the code below needs no
    // null test.
    const CRealtimePrice Price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    const float fPrevClose = Price.m_fPricePrevClose;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    float fValue = 0.f;
    {
        T_MerchFieldReader Reader(pMerch);
        // A field the reader does not have leaves the value at 0, which is then shown like any
        // other number.
        if (T_MerchFieldValue* pValue = Reader.GetField(eType))
            pValue->GetFloat(&fValue);
    }

    if (eType == 0 || eType == 1 || eType == 2) {
        m_pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSys));
        // The cell is fetched only after its type is set, because setting the type can replace the
        // cell object.
        CGridCellBase* pCell = m_pGrid->GetCell(iRow, iCol);
        if (!pCell)
            return;
        pCell->SetFormat(kTrCellFormat);
        if (eType == 0) {
            // The row number counts from 1 below the header: with one fixed row, grid row 1 shows
            // 1.
            CString Str;
            Str.Format(L"%d", iRow - m_nFixedRows + 1);
            pCell->SetText(Str);
            pCell->SetTextClr(GetIoViewColor(ESCText));
            pCell->SetCompareFloat(float(iRow - m_nFixedRows + 1));
        } else if (eType == 1) {
            pCell->SetText(pMerch->GetCode());
            pCell->SetTextClr(GetIoViewColor(E_SysColor(46)));
            pCell->SetCompareFloat(FLT_MAX);
        } else {
            pCell->SetText(CUtilTool::GetMerchNameUseLanguage(pMerch));
            const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(pMerch);
            // The block value 0xFF000000 stands for no colour of its own and falls back to the
            // normal text colour.
            pCell->SetTextClr(pBlock && pBlock->m_clrBlock != 0xFF000000 ? pBlock->m_clrBlock : GetIoViewColor(ESCText));
            pCell->SetCompareFloat(FLT_MAX);
            // The mark: a text mark shows its text and the tip; other marks are drawn alone.
            GV_DRAWMARK_ITEM Item;
            T_MarkData Mark;
            // Both calls are made before either result is tested, so the item may be filled
            // although no mark was found.
            const bool bQueried = CMarkManager::Instance().QueryMark(pMerch, Mark) != 0;
            const bool bItem = InitDrawMarkItem(pMerch, Item) != 0;
            if (bQueried && bItem) {
                if (Mark.m_eType == EMT_Text) {
                    pCell->SetState(pCell->GetState() | GVIS_MARKTEXT);
                    pCell->SetMarkText(Mark.m_StrTip);
                    CString StrTip;
                    // The translated text serves as the format string, so a translation has to
                    // keep both %s, name first and code second.
                    StrTip.Format(CLanguage::GetInistance().TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                                  CUtilTool::GetMerchNameUseLanguage(pMerch).GetString(), pMerch->GetCode().GetString());
                    pCell->SetTipText(StrTip);
                } else {
                    pCell->SetState(pCell->GetState() & ~DWORD(GVIS_MARKTEXT));
                }
            } else {
                // An item that was filled without a mark is emptied again, and the text flag is
                // cleared so that an earlier mark does not stay on the cell.
                Item = GV_DRAWMARK_ITEM();
                pCell->SetState(pCell->GetState() & ~DWORD(GVIS_MARKTEXT));
            }
            pCell->SetDrawMarkItem(Item);
        }
        return;
    }

    m_pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
    auto* pCell = dynamic_cast<CGridCellSymbol*>(m_pGrid->GetCell(iRow, iCol));
    if (!pCell)
        return;
    CString Str;
    int iMode = CGridCellSymbol::ESSArrowBefore;
    switch (eType) {
    case 6:
        iMode = CGridCellSymbol::ESSNone;
        // The latest price is formatted against the previous close; the change and percentage
        // columns below pass 0 instead.
        Float2SymbolString(Str, fValue, fPrevClose, iDec, false, true, false, false);
        break;
    case 14:
        Float2SymbolString(Str, fValue, 0, iDec, false, false, false, true);
        break;
    case 15:
    case 194:
        Float2SymbolString(Str, fValue, 0, iDec, false, true, false, false);
        break;
    case 17:
        iMode = CGridCellSymbol::ESSNone;
        Float2SymbolString(Str, fValue, 1, iDec, false, true, false, false);
        break;
    case 24:
        iMode = CGridCellSymbol::ESSNone;
        // This field is scaled by 100 before it is formatted: 0.0123 becomes 1.23. The compare
        // value further down stays unscaled.
        Float2SymbolString(Str, fValue * 100.f, 0, iDec, false, true, false, false);
        break;
    default:
        Float2SymbolString(Str, fValue, fValue, iDec, false, true, false, true);
        break;
    }
    pCell->SetShowSymbol(iMode);
    pCell->SetFormat(kTrCellFormat);
    pCell->SetCompareFloat(fValue);
    // Only the latest price, and only when it comes from a push, is set with the extra TRUE; a
    // full update sets it like the other columns.
    if (eType == 6 && bPushed)
        pCell->SetText(Str, TRUE);
    else
        pCell->SetText(Str);
}
