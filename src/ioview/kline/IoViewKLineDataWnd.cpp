// The floating data window of the K-line view: the values of the bar under the cross cursor
// (or of the newest bar) in the chart base's two-column grid, coloured against the reference.
#include "ioview/kline/IoViewKLine.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/GmtTime.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"

namespace {

constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;    // 0x824
constexpr UINT kValueFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;      // 0x826
constexpr int kRowHeight = 19;
constexpr int kColorVolume = 16;
constexpr int kColorAmount = 10;
constexpr int kColorBackground = 0;

// Describes one row of the window: its caption and how its value cell is built. A symbol cell gets
// its colour from the comparison made when its text is formatted, so iColor stays -1 there.
struct T_FloatRow {
    LPCTSTR pszKey;
    LPCTSTR pszCaption;
    bool bSymbol;  // a symbol cell coloured against the reference
    int iSymbol;   // its symbol mode
    int iColor;    // a plain cell's text colour (-1: the default)
};

// The position in this table is the grid row, so its order has to match the kFloatRow constants
// that SetFloatData writes to. Too many entries fail to compile, but too few would leave rows
// without a key or caption.
const T_FloatRow kRows[CIoViewKLine::kFloatRowCount] = {
    {L"IoViewKLine_491_0", L" 时间", false, 0, -1},
    {L"IoViewKLine_496_0", L" 数值", true, 0, -1},
    {L"IoViewKLine_501_0", L" 开盘价", true, 0, -1},
    {L"IoViewKLine_506_0", L" 最高价", true, 0, -1},
    {L"IoViewKLine_512_0", L" 最低价", true, 0, -1},
    {L"IoViewKLine_517_0", L" 收盘价", true, 0, -1},
    {L"IoViewKLine_522_0", L" 成交量", false, 0, kColorVolume},
    {L"IoViewKLine_528_0", L" 成交额", false, 0, kColorAmount},
    {L"IoViewKLine_539_0", L" 涨幅", true, 4, -1},
    {L"IoViewKLine_544_0", L" 振幅", true, 4, -1},
    {L"IoViewKLine_550_0", L" 换手率", false, 0, kColorVolume},
};

void SetTextColorSlot(CGridCtrl* pGrid, int iRow, int iColor)
{
    // Only the value column is coloured. A missing cell or one of another class gives a null cast
    // and is left alone.
    if (auto* pCell = dynamic_cast<CGridCellSys*>(pGrid->GetCell(iRow, 1)))
        pCell->SetDefaultTextColor(iColor);
}

}  // namespace

void CIoViewKLine::InitCtrlFloat(CGridCtrl* pGrid)
{
    if (!pGrid || m_bFloatInitialized)
        return;
    // Set before the cells are built, so a nested call returns at once and the grid is laid out a
    // single time.
    m_bFloatInitialized = true;
    InitFloatGridCells(pGrid);
    if (pGrid->GetSafeHwnd())
        pGrid->ShowWindow(SW_SHOW);
    LayoutFloatCtrl();
}

void CIoViewKLine::InitFloatGridCells(CGridCtrl* pGrid)
{
    if (!pGrid)
        return;
    // The grid's size comes first, since the cell classes, fonts and texts below need existing
    // rows and columns.
    pGrid->SetDefCellHeight(kRowHeight);
    pGrid->SetColumnCount(2);
    pGrid->SetRowCount(kFloatRowCount);
    const CLanguage& Lang = CLanguage::GetInistance();
    for (int i = 0; i < kFloatRowCount; ++i) {
        const T_FloatRow& Row = kRows[i];
        // The class of a cell is chosen before anything is set on it, because the casts below look
        // for that class.
        pGrid->SetCellType(i, 0, RUNTIME_CLASS(CGridCellSys));
        pGrid->SetCellType(i, 1, Row.bSymbol ? RUNTIME_CLASS(CGridCellSymbol) : RUNTIME_CLASS(CGridCellSys));
        for (int c = 0; c < 2; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(pGrid->GetCell(i, c))) {
                pCell->SetDefaultFont(1);
                // The skin's background: the rise, flat and fall colours of the skin stay legible.
                pCell->SetDefaultBkColor(kColorBackground);
            }
        if (auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(i, 1)))
            pSymbol->SetShowSymbol(Row.iSymbol);
        if (Row.iColor >= 0)
            SetTextColorSlot(pGrid, i, Row.iColor);
        pGrid->SetItemText(i, 0, Lang.TranslateText(Row.pszKey, Row.pszCaption));
        pGrid->SetItemFormat(i, 0, kCaptionFormat);
        pGrid->SetItemFormat(i, 1, kValueFormat);
    }
}

// Shows a single value, not a bar: only the value row is written and the other rows keep their
// texts.
void CIoViewKLine::SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals)
{
    if (!pGrid)
        return;
    if (!m_bFloatInitialized && pGrid == GetFloatGrid())
        InitCtrlFloat(pGrid);
    WiredUpdateFloatGridCaptions(false, false);
    CString StrText;
    Float2StringLimitMaxLength(StrText, fValue, int(lDecimals), 7, true, true, false, false);
    pGrid->SetItemText(kFloatRowValue, 1, StrText);
    // Texts are stored even when the grid has no window; only the painting is left out.
    if (pGrid->GetSafeHwnd()) {
        pGrid->Invalidate(TRUE);
        pGrid->UpdateWindow();
    }
}

void CIoViewKLine::SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrev, float fCur, CString StrDate,
                                CString StrTime, long lDecimals)
{
    if (!pGrid)
        return;
    if (!m_bFloatInitialized && GetFloatGrid())
        InitCtrlFloat(GetFloatGrid());
    bool bHK = false, bFuture = false, bStockLike = false;
    // Market rules come from the main merchandise. Without one all three flags stay false, and the
    // turnover row is not written.
    CMerch* pMerch = m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] ? m_MerchParamArray[0]->m_pMerchNode : nullptr;
    if (pMerch) {
        const int iType = int(GetMerchKind(pMerch));
        bHK = CReportScheme::IsHKMerch(iType);
        bFuture = CReportScheme::IsFuture(iType);
        bStockLike = iType == ERTStockCn || bHK;
    }
    WiredUpdateFloatGridCaptions(bFuture, bStockLike);
    const int iDec = int(lDecimals);
    const int iWidth = GetYLeftShowCharWidth(0) + 1;
    const int iVolWidth = GetYLeftShowCharWidth(1);
    CString Str;
    pGrid->SetItemText(kFloatRowTime, 1, StrDate + StrTime);
    // The value is compared with itself, so it counts as neither rise nor fall.
    Float2SymbolStringLimitMaxLength(Str, fCur, fCur, iDec, iWidth, false, false, false, false, true);
    pGrid->SetItemText(kFloatRowValue, 1, Str);
    const float aPrices[4] = {KLine.m_fPriceOpen, KLine.m_fPriceHigh, KLine.m_fPriceLow, KLine.m_fPriceClose};
    for (int i = 0; i < 4; ++i) {
        // Without a reference (the first bar loaded) the prices are neither rise nor fall.
        Float2SymbolStringLimitMaxLength(Str, aPrices[i], fPrev != 0 ? fPrev : aPrices[i], iDec, iWidth, false, false,
                                         false, false, true);
        // Relies on the open, high, low and close rows following one another in the order of
        // aPrices.
        pGrid->SetItemText(kFloatRowOpen + i, 1, Str);
    }
    auto volumeText = [&](float f, bool bHKStyle) {
        if (bHKStyle)
            return Float2DelvoString(true, f, 0, true);
        CString S;
        Float2StringLimitMaxLength(S, f, 0, iVolWidth, true, true, false, false);
        return S;
    };
    pGrid->SetItemText(kFloatRowVolume, 1, volumeText(KLine.m_fVolume, bHK));
    // Futures show the open position in the amount row. The colour is set in both branches because
    // the same grid is used again when the merchandise changes between a future and a stock.
    if (bFuture) {
        SetTextColorSlot(pGrid, kFloatRowAmount, kColorVolume);
        pGrid->SetItemText(kFloatRowAmount, 1, volumeText(KLine.m_fHold, false));
    } else {
        SetTextColorSlot(pGrid, kFloatRowAmount, kColorAmount);
        pGrid->SetItemText(kFloatRowAmount, 1, volumeText(KLine.m_fAmount, bHK));
    }
    Str = L" -";
    // A previous close of 10 and a close of 10.5 give 5 percent, coloured against 0. Without
    // either price the dash stays, which also avoids dividing by zero.
    if (KLine.m_fPriceClose != 0 && fPrev != 0)
        Float2SymbolString(Str, (KLine.m_fPriceClose - fPrev) / fPrev * 100, 0, 2, false, false, true, false);
    pGrid->SetItemText(kFloatRowRise, 1, Str);
    Str = L" -";
    if (KLine.m_fPriceHigh != 0 && KLine.m_fPriceLow != 0 && fPrev != 0) {
        // A high of 10.6 and a low of 10.1 over a previous close of 10 give 5 percent. The figure
        // is its own reference and so stays neutral.
        const float fAmp = (KLine.m_fPriceHigh - KLine.m_fPriceLow) * 100 / fPrev;
        Float2SymbolString(Str, fAmp, fAmp, 2, false, false, true, false);
    }
    pGrid->SetItemText(kFloatRowAmplitude, 1, Str);
    // The row count is tested because the turnover row is the last one and may not be in the grid.
    if (bStockLike && pGrid->GetRowCount() == kFloatRowCount) {
        Str = L" -";
        float fShares = 0;
        if (GetCirculatingSharesAt(pMerch, KLine, fShares) && fShares > 0) {
            // The market counts volume in shares (not in lots of 100) on every board.
            const float fRate = KLine.m_fVolume / fShares * 100.f;
            Float2StringLimitMaxLength(Str, fRate, 2, iWidth - 2, false, false, true, false);
        }
        pGrid->SetItemText(kFloatRowTurnover, 1, Str);
    }
    // Comes after all the texts are in, since the column widths depend on them.
    if (pGrid == GetFloatGrid())
        FitFloatColumnsToTexts();
    if (!pGrid->GetSafeHwnd())
        return;
    pGrid->Invalidate(TRUE);
    pGrid->UpdateWindow();
    if (!pGrid->IsWindowVisible()) {
        pGrid->ShowWindow(SW_SHOW);
        CRect rc;
        pGrid->GetClientRect(&rc);
        // The client rectangle starts at 0,0, so the offset alone decides where the window
        // appears: 160 by 209 at offset 8,30 becomes 8,30 to 168,239. The same rectangle is then
        // given to the parameter region as its clip area.
        rc.OffsetRect(m_ptFloatOffset);
        pGrid->MoveWindow(&rc);
        ClipGridCtrlFloat(rc);
        pGrid->Invalidate(TRUE);
        pGrid->UpdateWindow();
    }
}

// The bar of a full-list position and the close of the bar before it (0 for the first bar):
// rise and amplitude are measured against that close.
bool CIoViewKLine::GetBarAndPrevClose(int iFull, CKLine& KLine, float& fPrevClose) const
{
    const T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    // Cleared before the checks, so the caller finds 0 and not an old value when the position is
    // out of range.
    fPrevClose = 0;
    if (!pData || iFull < 0 || iFull >= pData->m_aKLinesFull.GetSize())
        return false;
    KLine = pData->m_aKLinesFull[iFull];
    if (iFull > 0)
        fPrevClose = pData->m_aKLinesFull[iFull - 1].m_fPriceClose;
    return true;
}

void CIoViewKLine::SetFloatToLatestData()
{
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    CKLine KLine;
    float fPrevClose = 0;
    // At least two bars are required, so the newest one has a bar before it to be measured
    // against.
    if (pData && pData->m_pMerchNode && pData->m_aKLinesFull.GetSize() > 1 && GetFloatGrid() &&
        GetBarAndPrevClose(int(pData->m_aKLinesFull.GetSize()) - 1, KLine, fPrevClose)) {
        CString StrDate, StrTime;
        Time2DateTimeStrings(KLine.m_TimeCurrent, pData->m_eTimeIntervalFull, StrDate, StrTime, false);
        SetFloatData(GetFloatGrid(), KLine, fPrevClose, KLine.m_fPriceClose, StrDate, StrTime,
                     pData->m_pMerchNode->m_MerchInfo.m_iSaveDec);
    }
    // The sub-regions are marked for redrawing even when the window could not be filled.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (CChartRegion* p = m_SubRegions[i].m_pSubRegionMain)
            p->SetDrawFlag(ERDFAll);
    if (m_hWnd && m_SubRegions.GetSize() > 0)
        Invalidate(FALSE);
}

void CIoViewKLine::ClipGridCtrlFloat(CRect& rc)
{
    if (m_pRegionViewParam)
        m_pRegionViewParam->EnableClipDiff(true, &rc);
}

// Shares on the bar's day: the current circulating shares, taken back over every ex-rights
// event on or after that day (bonus and rights shares did not exist before their event).
int CIoViewKLine::GetCirculatingSharesAt(CMerch* pMerch, const CKLine& KLine, float& fShares)
{
    // Returns 1 with the shares filled in, or 0 with fShares at zero when there is no finance
    // data, no usable share count or another kind of merchandise.
    fShares = 0;
    if (!pMerch || !pMerch->m_pFinanceData)
        return 0;
    const float fCurrent = pMerch->m_pFinanceData->GetWord(CFinanceDataNew::EFWCircShares);
    const int iType = int(GetMerchKind(pMerch));
    if (fCurrent <= 1 || (iType != ERTStockCn && iType != ERTStockHk))
        return 0;
    // SaveDay changes its argument, so it works on a copy and the bar keeps its time.
    CGmtTime Day = KLine.m_TimeCurrent;
    SaveDay(Day);
    double fAt = fCurrent;
    const CWeightDataArray& a = pMerch->m_aWeightDatas;
    // Walks from the newest event back and stops at the first one before the bar's day, so the
    // array has to be in ascending time order. With 300 million shares now, a later bonus of 0.5
    // gives 200 million, and an earlier one of 0.25, still after the bar, gives 160 million.
    for (INT_PTR i = a.GetSize() - 1; i >= 0 && a[i].m_TimeCurrent >= Day; --i)
        fAt /= 1.0 + a[i].m_fBonusRatio + a[i].m_fRightsRatio;
    fShares = float(fAt);
    return 1;
}

void CIoViewKLine::WiredUpdateFloatGridCaptions(bool bFuture, bool bStockLike)
{
    (void)bFuture, (void)bStockLike;  // the captions follow the merchandise kept by the view
    UpdateFloatGridCaptions();
}
