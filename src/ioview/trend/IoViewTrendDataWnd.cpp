// The intraday view's data window: the floating grid in the chart's corner that shows the
// minute under the cross-hair (time, price, average, change, percentage, volume, amount or
// hold), titled by the kind of merchandise, and kept clear of the regions' painting.
#include "ioview/trend/IoViewTrend.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/trend/TickViewText.h"
#include "quotemodel/Merch.h"

using tickview::Tr;

namespace {

constexpr int kFloatRows = 7;
constexpr UINT kFormatTitle = 0x824;  // DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX
constexpr UINT kFormatValue = 0x826;  // the same, right-aligned

// One line of the grid: the text key, the title that goes with it and the symbol mode of the value
// cell.
struct T_FloatRow {
    const wchar_t* pszKey;
    const wchar_t* pszTitle;
    int iSymbolMode;  // -1: a plain cell
};

// The order is binding: SetFloatData fills aText by the same row numbers, and
// UpdateFloatPriceTitles rewrites rows 1 and 2. The last title is replaced according to the
// merchandise.
const T_FloatRow s_aFloatRows[kFloatRows] = {
    {L"IoViewTrend_247_0", L" 时间", -1},  {L"IoViewTrend_248_0", L" 价格", 0},
    {L"IoViewTrend_253_0", L" 均价", 0},   {L"IoViewTrend_258_0", L" 涨跌", 4},
    {L"IoViewTrend_263_0", L" 涨幅", 4},   {L"IoViewTrend_268_0", L" 成交量", 4},
    {L"IoViewTrend_273_0", L" 成交额", 4},
};

void SetCellFontAndFormat(CGridCtrl* pGrid, int r, int c, UINT nFormat)
{
    CGridCellBase* pCell = pGrid->GetCell(r, c);
    if (!pCell)
        return;
    // Only cells of this class take the small font; the format below is set on whatever cell is
    // there.
    if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
        pSys->SetDefaultFont(ESFSmall);
    pCell->SetFormat(nFormat);
}

}  // namespace

void CIoViewTrend::InitCtrlFloat(CGridCtrl* pGrid)
{
    if (m_bFloatCtrlInited || !pGrid)
        return;
    // Set before the work so that the set-up runs once. A call without a grid returns earlier and
    // leaves the flag unset, so a later call with a grid still does it.
    m_bFloatCtrlInited = true;
    InitFloatGridTitles(pGrid);
    if (pGrid->GetSafeHwnd())
        pGrid->ShowWindow(SW_SHOW);
    LayoutFloatCtrl();
}

void CIoViewTrend::InitFloatGridTitles(CGridCtrl* pGrid)
{
    if (!pGrid)
        return;
    pGrid->SetDefCellHeight(19);
    pGrid->SetRowCount(kFloatRows);
    // Columns are only ever added, so a grid that already has more keeps them.
    if (pGrid->GetColumnCount() < 2)
        pGrid->SetColumnCount(2);
    for (int r = 0; r < kFloatRows; ++r) {
        SetCellFontAndFormat(pGrid, r, 0, kFormatTitle);
        pGrid->SetItemText(r, 0, Tr(s_aFloatRows[r].pszKey, s_aFloatRows[r].pszTitle));
    }
    // The last row shows hold for futures and amount for the rest. SetFloatData makes the same
    // distinction for the value, so the two must be changed together.
    m_pCellFloatLastTitle = pGrid->GetCell(kFloatRows - 1, 0);
    if (CMerch* pMerch = m_pMerchXml; pMerch && m_pCellFloatLastTitle)
        m_pCellFloatLastTitle->SetText(CReportScheme::IsFuture(pMerch->GetReportType())
                                           ? Tr(L"IoViewTrend_279_0", L" 持仓")
                                           : Tr(L"IoViewTrend_283_0", L" 成交额"));
    SetCellFontAndFormat(pGrid, 0, 1, kFormatValue);
    for (int r = 1; r < kFloatRows; ++r) {
        // The cell type is set first because the format and symbol mode must go to the cell that
        // is there afterwards. Row 0 holds the time and keeps its plain cell.
        pGrid->SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
        SetCellFontAndFormat(pGrid, r, 1, kFormatValue);
        if (auto* pCell = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(r, 1)))
            pCell->SetShowSymbol(s_aFloatRows[r].iSymbolMode);
    }
}

void CIoViewTrend::UpdateFloatPriceTitles()
{
    CGridCtrl* pGrid = GetFloatGrid();
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pGrid || !pGrid->GetSafeHwnd() || pGrid->GetRowCount() <= 4)
        return;
    // An index shows its latest value and the leading index in the two price rows.
    const bool bIndex = pMerch->GetReportType() == ERTExp;
    pGrid->SetItemText(1, 0, bIndex ? Tr(L"IoViewTrend_254_0", L"最新价") : Tr(L"IoViewTrend_248_0", L"价格"));
    pGrid->SetItemText(2, 0, bIndex ? Tr(L"IoViewTrend_255_0", L"领先") : Tr(L"IoViewTrend_253_0", L"均价"));
}

void CIoViewTrend::SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPricePrevClose, float fCursorValue,
                                CString StrDate, CString StrTime, long lDecimals)
{
    (void)fCursorValue;
    if (!pGrid)
        return;
    if (!m_bFloatCtrlInited)
        InitCtrlFloat(pGrid);
    UpdateFloatPriceTitles();
    CMerch* pMerch = TrendMainMerch();
    const bool bHK = pMerch && CReportScheme::IsHKMerch(pMerch->GetReportType());
    const bool bFuture = pMerch && CReportScheme::IsFuture(pMerch->GetReportType());
    const int iDec = int(lDecimals);
    const float R = fPricePrevClose;
    const float fClose = KLine.m_fPriceClose;
    // The text lengths are limited by the character widths of the left axis, with one character
    // more for prices.
    const int iPriceWidth = GetYLeftShowCharWidth(0) + 1;
    const int iVolWidth = GetYLeftShowCharWidth(1);
    CString aText[kFloatRows];
    aText[0] = StrDate + StrTime;
    Float2SymbolStringLimitMaxLength(aText[1], fClose, R, iDec, iPriceWidth, false, true, false, false, true);
    Float2SymbolStringLimitMaxLength(aText[2], KLine.m_fPriceAvg, R, iDec, iPriceWidth, false, true, false, false,
                                     true);
    // A close of 0 means that the minute has no price, so the change is shown as a dash and not as
    // a fall by the whole reference price.
    if (fClose == 0)
        aText[3] = L" -";
    else
        Float2SymbolStringLimitMaxLength(aText[3], fClose - R, 0.0, iDec, iPriceWidth, false, false, false, false,
                                         false);
    // A reference of 0 also gives a dash, since it is the divisor. A close of 10.50 against 10.00
    // gives a change of 0.50 and a percentage of 5.
    if (fClose == 0 || R == 0) {
        aText[4] = L" -";
    } else {
        const float fPercent = (fClose - R) / R * 100.0f;
        Float2SymbolString(aText[4], fPercent, 0.0, 2, false, false, true, false);
    }
    if (bHK)
        aText[5] = Float2DelvoString(m_bShortShow != FALSE, KLine.m_fVolume, 0, true);
    else
        Float2StringLimitMaxLength(aText[5], KLine.m_fVolume, 0, iVolWidth, true, true, false, false);
    int iColor = ESCAmount;
    // Matches the title of the last row: futures get the hold, with a text colour of their own,
    // and the others the amount.
    if (bFuture) {
        iColor = ESCSpecialText;
        Float2StringLimitMaxLength(aText[6], KLine.m_fHold, 0, iVolWidth, true, true, false, false);
    } else if (bHK) {
        aText[6] = Float2DelvoString(m_bShortShow != FALSE, KLine.m_fAmount, 0, true);
    } else {
        Float2StringLimitMaxLength(aText[6], KLine.m_fAmount, 0, iVolWidth, true, true, false, false);
    }
    // Checked before the first cell is written, so a grid with too few rows is never filled in
    // part.
    if (pGrid->GetRowCount() < kFloatRows)
        return;
    if (auto* pCell = dynamic_cast<CGridCellSys*>(pGrid->GetCell(6, 1)))
        pCell->SetDefaultTextColor(iColor);
    for (int r = 0; r < kFloatRows; ++r)
        if (CGridCellBase* pCell = pGrid->GetCell(r, 1))
            pCell->SetText(aText[r]);
    ShowFloatGrid(pGrid);
}

// Shows a bare value when there is no bar to go with it: only the price row is written, and the
// other rows keep their text.
void CIoViewTrend::SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals)
{
    if (!pGrid)
        return;
    if (!m_bFloatCtrlInited)
        InitCtrlFloat(pGrid);
    UpdateFloatPriceTitles();
    if (pGrid->GetRowCount() < 2)
        return;
    CString Str;
    // The value is passed as its own base, so it counts as neither up nor down.
    Float2SymbolString(Str, fValue, fValue, int(lDecimals), false, true, false, false);
    pGrid->SetItemText(1, 1, Str + L" ");
    // Paints at once instead of waiting for the next paint message, so the value keeps up with the
    // cross-hair.
    if (pGrid->GetSafeHwnd())
        pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewTrend::ClipGridCtrlFloat(CRect& rc)
{
    if (m_pRegionViewParam)
        m_pRegionViewParam->EnableClipDiff(true, &rc);
}
