// The compact Hong Kong panel's cells: labels, values, the deals, the book, the broker queues
// and the grid's borders, margins, row heights and fonts.
#include "ioview/panels/IoViewSmLucky.h"

#include "ioview/hk/HkPanelText.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCellTick.h"
#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <vector>

namespace {

// The three values differ only in the two low alignment bits: 2084 is left, 2084 + 1 is DT_CENTER
// and 2084 + 2 is DT_RIGHT, so a change of the common flags has to be made in all three.
constexpr UINT kSlLeft = 2084;    // DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, left
constexpr UINT kSlCentre = 2085;  // the same, centred
constexpr UINT kSlRight = 2086;   // the same, right aligned

CString SlTr(LPCTSTR pszKey, LPCTSTR pszText)
{
    return pszKey ? CLanguage::GetInistance().TranslateText(pszKey, pszText) : CString(pszText);
}

struct T_SlLabel {
    const wchar_t* key;  // null: written as it stands
    const wchar_t* text;
};

// Rows 1 to 9 of column 0, with their colours.
struct T_SlRowLabel {
    T_SlLabel label;
    int color;
};
// An entry's place is its row: entry i is written to row 1 + i. SetGridLabels loops over exactly
// nine of them and UpdatePriceCells writes the matching values by fixed row numbers, so an entry
// added or moved here needs both of those changed too.
const T_SlRowLabel kSlPriceLabels[] = {
    {{nullptr, L"最高"}, ESCPanelTitle},
    {{nullptr, L"最低"}, ESCPanelValue},
    {{L"IoViewSingleReport_1786_0", L"开市"}, ESCPanelValue},
    {{L"IoViewSingleReport_1792_0", L"昨收"}, ESCPanelValue},
    {{L"IoViewSingleReport_1804_0", L"成交股数"}, ESCPanelValue},
    {{L"IoViewSingleReport_1810_0", L"成交金额"}, ESCPanelValue},
    {{L"IoViewSingleReport_1823_0", L"差价"}, ESCPanelValue},
    {{L"IoViewSingleReport_1830_0", L"涨跌"}, ESCPanelValue},
    {{L"IoViewSingleReport_1836_0", L"涨跌幅"}, ESCPanelValue},
};

// Rows 10 to 15 of column 0: the stock rows and the warrant rows.
const T_SlLabel kSlStockLabels[] = {
    {L"IoViewSingleReport_1817_0", L"均价"},     {L"IoViewSingleReport_1852_0", L"资金流向"},
    {L"IoViewSimpleReport_694_0", L"周息(厘)"},  {L"IoViewSimpleReport_687_0", L"市盈率"},
    {L"IoViewSingleReport_1853_0", L"每手股数"}, {L"IoViewSimpleReport_680_0", L"市值(百万)"},
};
// Has to keep six entries like the stock table, since SetGridLabels picks one of the two tables
// and reads six rows through the same pointer. The values come from two places: rows 11 and 12
// from UpdatePriceCells, rows 10 and 13 to 15 from UpdateFinanceCells.
const T_SlLabel kSlWarrantLabels[] = {
    {nullptr, L"到期日"},
    {L"IoViewSingleReport_1089_0", L"正股价"},
    {L"IoViewSingleReport_1096_0", L"正股涨跌"},
    {L"IoViewSingleReport_1095_0", L"行使价"},
    {L"IoViewSingleReport_1093_0", L"溢价"},
    {L"IoViewSingleReport_1092_0", L"杠杆(倍)"},
};

} // namespace

// ---- cell helpers ------------------------------------------------------------------------------------

void CIoViewSmLucky::SetText(int iRow, int iCol, const CString& StrText, bool bBlink)
{
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, iCol))
        pCell->SetText(StrText, bBlink ? TRUE : FALSE);
}

// The colour is a face colour index, not a COLORREF, and the background goes back to the face's
// own. A cell that is missing or is no CGridCellSys is left as it is, so callers that need another
// cell type set the type first.
void CIoViewSmLucky::SetLook(int iRow, int iCol, UINT nFormat, int iTextColor)
{
    auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(iRow, iCol));
    if (!pCell)
        return;
    pCell->SetFormat(nFormat);
    pCell->SetDefaultTextColor(iTextColor);
    pCell->SetDefaultBkColor(ESCBackground);
}

void CIoViewSmLucky::SetPriceFontOn(int iRow, int iCol)
{
    // Before CreatePriceFont has succeeded there is no font to give and the cell keeps its own.
    // CreatePriceFont puts the font on the same four cells itself, so either order of the calls
    // ends with the large font.
    if (!m_pPriceLogFont)
        return;
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, iCol))
        pCell->SetFont(m_pPriceLogFont);
}

// ---- padding -----------------------------------------------------------------------------------------

CString CIoViewSmLucky::PadOrderCount(int iCount, int iWidth)
{
    return HkPadBrokerCount(iCount, iWidth);
}

double CIoViewSmLucky::VolumeTextWidth(const CString& StrText)
{
    return HkVolumeTextWidth(StrText);
}

// The width must be the largest VolumeTextWidth among texts formatted in the same way;
// UpdateTickCells measures all the shown deals first and pads each of them afterwards.
CString CIoViewSmLucky::PadVolumeText(const CString& StrText, double fWidth)
{
    return HkPadToWidth(StrText, fWidth);
}

CString CIoViewSmLucky::TitleCode(const CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    CString StrCode = pMerch->GetCode();
    // Only zeros at the front go: "00700" becomes "700", while "80010" stays whole. The marks are
    // added after the trimming, so they are never trimmed.
    StrCode.TrimLeft(L'0');
    return StrCode + HkVcmCasMarker(pMerch);
}

// ---- labels ------------------------------------------------------------------------------------------

void CIoViewSmLucky::SetGridLabels()
{
    // The code below uses fixed positions up to row 16 and column 3, so nothing is written until
    // the grid has its full 27 rows and 4 columns.
    if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < kRows || m_GridCtrl.GetColumnCount() < kCols)
        return;
    m_GridCtrl.SetGridBkColor(GetIoViewColor(ESCBackground));
    for (int i = 0; i < 9; ++i) {
        SetLook(1 + i, 0, kSlLeft, kSlPriceLabels[i].color);
        SetText(1 + i, 0, SlTr(kSlPriceLabels[i].label.key, kSlPriceLabels[i].label.text));
    }
    // The merchandise may be null here, as there is no check for it above, so IsStockPage has to
    // accept null. The choice is made at each call: after a change of merchandise the labels stay
    // those of the old kind until this runs again.
    const T_SlLabel* pRows = IsStockPage(m_pMerchXml) ? kSlStockLabels : kSlWarrantLabels;
    for (int i = 0; i < 6; ++i) {
        SetLook(10 + i, 0, kSlLeft, ESCPanelLabel);
        SetText(10 + i, 0, SlTr(pRows[i].key, pRows[i].text));
    }

    // The type comes before the look and the cast, because both fetch the cell anew and the cast
    // only succeeds on a scale cell.
    m_GridCtrl.SetCellType(0, 2, RUNTIME_CLASS(CGridCellIndexScale));
    SetLook(0, 2, kSlCentre, ESCPanelLabel);
    if (auto* pBar = dynamic_cast<CGridCellIndexScale*>(m_GridCtrl.GetCell(0, 2)))
        pBar->SetTextShow(TRUE);

    SetLook(6, 2, kSlCentre, ESCPanelLabel);
    SetPriceFontOn(6, 2);
    SetText(6, 2, SlTr(L"IoViewPrice_3241_0", L"现价"));
    SetLook(8, 2, kSlCentre, ESCBuySide);
    SetText(8, 2, SlTr(L"IoViewSingleReport_2649_1", L"买入"));
    SetLook(8, 3, kSlCentre, ESCSellSide);
    SetText(8, 3, SlTr(L"IoViewSingleReport_2657_1", L"卖出"));
    // The headings stand in columns 0 and 2, the first of the two columns that UpdateBrokerQueue
    // fills for the buy and the sell side.
    SetLook(16, 0, kSlCentre, ESCBuySide);
    SetText(16, 0, SlTr(L"IoViewSingleReport_1194_1", L"买入经纪"));
    SetLook(16, 2, kSlCentre, ESCSellSide);
    SetText(16, 2, SlTr(L"IoViewSingleReport_1230_1", L"卖出经纪"));
}

// Blanks the whole grid, labels included, and then lets SetGridLabels write the labels again,
// which also picks the stock or warrant rows for the current merchandise. The merchandise pointer
// must therefore be changed before this is called.
void CIoViewSmLucky::ResetValueCells()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
        for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
            CGridCellBase* pCell = m_GridCtrl.GetCell(r, c);
            if (!pCell)
                continue;
            pCell->SetText(L"");
            pCell->SetTipText(L"");
            pCell->SetData(0);
            // Deal cells hold their text in a left and a right part and the bar holds two volumes,
            // so these are emptied by calls of their own besides the plain text.
            if (auto* pTick = dynamic_cast<CGridCellTick*>(pCell)) {
                pTick->SetLeftText(L"");
                pTick->SetRightText(L"");
            }
            if (auto* pBar = dynamic_cast<CGridCellIndexScale*>(pCell)) {
                pBar->SetBuyData(0);
                pBar->SetSellData(0);
            }
        }
    SetGridLabels();
}

// ---- prices -------------------------------------------------------------------------------------------

void CIoViewSmLucky::UpdatePriceCells()
{
    // The work goes from the title down to the last price and also refreshes the deals through
    // UpdateTickCells. The column sizing stands at the end because it measures the texts written
    // before it.
    CMerch* pMerch = m_pMerchXml;
    if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < kRows || m_GridCtrl.GetColumnCount() < kCols ||
        !pMerch)
        return;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bShort = m_bShortShow != FALSE;

    SetLook(0, 0, kSlLeft, ESCPanelTitle);
    SetText(0, 0, TitleCode(pMerch));
    SetLook(0, 1, kSlLeft, ESCPanelTitle);
    if (auto* pName = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(0, 1)))
        pName->SetDefaultFont(ESFNormal);
    CString StrName;
    // In English the name stays empty, and the empty text is still written so that no earlier name
    // or tip remains in the cell.
    if (!CLanguage::GetInistance().isEnglish()) {
        StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
        StrName.Trim();
    }
    SetText(0, 1, StrName);
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(0, 1))
        pCell->SetTipText(StrName);

    // Without a price only the code and the name are shown. The deals, the book and the bar are
    // not touched on this path.
    if (!pMerch->m_pRealtimePrice) {
        m_GridCtrl.Refresh();
        return;
    }
    // A copy, so every price cell below is filled from one and the same state of the price.
    const CRealtimePrice Price = *pMerch->m_pRealtimePrice;
    const bool bFuture = CReportScheme::IsFuture(GetMerchKind(pMerch));
    // The reference for the change and the percentage, and the value shown in row 4: the previous
    // settlement for futures, the previous close for everything else.
    const double fPre = bFuture ? Price.GetPreSettle() : Price.m_fPricePrevClose;
    const double fLast = Price.m_fPriceNew;

    // The common look for the whole value column. The stock branch below recolours rows 10 to 15,
    // so it has to come after this loop.
    for (int r = 1; r <= 15; ++r)
        SetLook(r, 1, kSlRight, ESCPanelValue);
    SetText(1, 1, Float2String_Cn(Price.m_fPriceHigh, iDec, false, true, false));
    SetText(2, 1, Float2String_Cn(Price.m_fPriceLow, iDec, false, true, false));
    SetText(3, 1, Float2String_Cn(Price.m_fPriceOpen, iDec, false, true, false));
    SetText(4, 1, Float2String_Cn(fPre, iDec, false, true, false));
    SetText(5, 1, Float2DelvoString2(bShort, Price.m_fVolumeTotal, 0, true, false), true);
    SetText(6, 1, Float2DelvoString2(bShort, Price.m_fAmountTotal, 0, true, false), true);

    // Both steps start at zero, so a missing manager or a step not found for either side shows
    // "-". Steps of 0.05 and 0.1 show "0.05/0.1", as %g writes no trailing zeros.
    double fBidStep = 0, fAskStep = 0;
    if (m_pAbsCenterManager) {
        // The embedded market keeps one spread table per market (key 0).
        fBidStep = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, Price.GetBuyPrice(), TRUE);
        fAskStep = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, Price.GetSellPrice(), FALSE);
    }
    CString StrSpread = L"-";
    if (fBidStep > 0 && fAskStep > 0)
        StrSpread.Format(L"%g/%g", fBidStep, fAskStep);
    SetText(7, 1, StrSpread);
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(7, 1))
        pCell->SetTipText(StrSpread);

    // The change and its percentage are coloured by their sign.
    for (int r : {8, 9}) {
        // The symbol type is set again on each update, and the cell is fetched after it so that
        // the cast meets the new type.
        m_GridCtrl.SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
        if (auto* pSym = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(r, 1)))
            pSym->SetShowSymbol(CGridCellSymbol::ESSNone);
    }
    // " -": the flat mark before the dash, which a symbol cell would take for a fall mark.
    SetText(8, 1, fLast == 0 ? CString(L" -") : Float2SymbolString(fLast - fPre, 0, iDec, false, true, false, true), true);
    // A zero reference leaves the cell empty instead of dividing by it. With a last price of 10.5
    // and a reference of 10, row 8 gets 0.5 and this row (10.5 - 10) * 100 / 10 = 5.
    SetText(9, 1, fPre == 0 ? CString() : Float2SymbolString((fLast - fPre) * 100 / fPre, 0, iDec, false, true, true, false),
            true);

    const CFinanceDataNew* pFin = pMerch->m_pFinanceData;
    // Rows 12, 13 and 15 need the finance data: until it is there, 12 and 15 are empty and 13
    // shows "-". The other three come from the price and the merchandise itself.
    if (IsStockPage(pMerch)) {
        for (int r = 10; r <= 14; ++r)
            SetLook(r, 1, kSlRight, ESCPanelLabel);
        SetLook(15, 1, kSlRight, ESCPanelFinance);
        SetText(10, 1, Float2String(Price.GetAvgValue(), iDec, false, true, false));
        SetText(11, 1, Float2DelvoString2(bShort, Price.m_fCapticalFlow, 0, true, false), true);
        SetText(12, 1, pFin ? Float2String(pFin->GetWord(CFinanceDataNew::EFWDividendYield), iDec, false, true, false) : CString(),
                true);
        CString StrPe = L"-";
        if (pFin) {
            // The ratio is the last price over the earnings per share, so 30 over 1.5 gives 20.
            // Zero earnings are shown as 0 and never divided by. Because the last price is part of
            // it, this row is written here and not in UpdateFinanceCells.
            const double fEps = pFin->GetWord(CFinanceDataNew::EFWEps);
            StrPe = Float2String(fEps == 0 ? 0 : fLast / fEps, iDec, false, true, false);
        }
        SetText(13, 1, StrPe, true);
        SetText(14, 1, Float2DelvoString2(bShort, pMerch->m_MerchInfo.m_iVolScale, 0, true, false));
        // The label counts in millions, hence the division: 2500000000 becomes 2500 before
        // GetAmountString formats it.
        SetText(15, 1,
                pFin ? GetAmountString(Float2String(pFin->GetWord(CFinanceDataNew::EFWMarketValue) / 1000000.0, 0, false,
                                                    true, false))
                     : CString(),
                true);
    } else if (m_pUnderlyingMerch && m_pUnderlyingMerch->m_pRealtimePrice) {
        // The underlying's price and change are written with the decimals of the warrant, not its
        // own, and the change is taken against the underlying's previous close. Without an
        // underlying price this branch is skipped and both rows keep their text.
        const CRealtimePrice& U = *m_pUnderlyingMerch->m_pRealtimePrice;
        SetText(11, 1, Float2String_Cn(U.m_fPriceNew, iDec, false, true, false), true);
        SetText(12, 1, Float2String_Cn(U.m_fPriceNew - U.m_fPricePrevClose, iDec, false, true, false), true);
    }

    UpdateTickCells();

    // One width serves a whole side so that its brackets line up: a single count above 99 among
    // the five levels makes it 3, otherwise it is 2. Counts of 5, 12 and 130 thus all get the
    // width 3.
    auto widthOf = [](const T_PriceVolume* pLevels) {
        for (int i = 0; i < 5; ++i)
            if (pLevels[i].m_iOrderCount > 99)
                return 3;
        return 2;
    };
    const int iBidWidth = widthOf(Price.m_astBuyPrices), iAskWidth = widthOf(Price.m_astSellPrices);

    SetLook(9, 2, kSlCentre, ESCBuySide);
    SetPriceFontOn(9, 2);
    SetText(9, 2, Float2String(Price.GetBuyPrice(), iDec, false, true, false));
    SetLook(9, 3, kSlCentre, ESCSellSide);
    SetPriceFontOn(9, 3);
    SetText(9, 3, Float2String(Price.GetSellPrice(), iDec, false, true, false));

    for (int i = 1; i <= 5; ++i) {
        // Level 1 stands in row 11 and level 5 in row 15, beside the stock or warrant rows of the
        // left half.
        const int r = 10 + i;
        const T_PriceVolume& Bid = Price.m_astBuyPrices[i - 1];
        const T_PriceVolume& Ask = Price.m_astSellPrices[i - 1];
        CString StrBid, StrAsk;
        const CString StrBidVol = Float2DelvoString(bShort, Bid.m_fVolume, 0, true);
        const CString StrAskVol = Float2DelvoString(bShort, Ask.m_fVolume, 0, true);
        // A count of zero means no bracket at all; two blanks follow the volume instead, so "12K"
        // becomes "12K  ".
        if (Bid.m_iOrderCount != 0)
            StrBid.Format(L"%s(%s) ", StrBidVol.GetString(), PadOrderCount(Bid.m_iOrderCount, iBidWidth).GetString());
        else
            StrBid.Format(L"%s  ", StrBidVol.GetString());
        if (Ask.m_iOrderCount != 0)
            StrAsk.Format(L"%s(%s)", StrAskVol.GetString(), PadOrderCount(Ask.m_iOrderCount, iAskWidth).GetString());
        else
            StrAsk.Format(L"%s  ", StrAskVol.GetString());
        SetLook(r, 2, kSlRight, ESCBuySide);
        SetText(r, 2, StrBid, true);
        SetLook(r, 3, kSlRight, ESCSellSide);
        SetText(r, 3, StrAsk, true);
    }

    if (auto* pBar = dynamic_cast<CGridCellIndexScale*>(m_GridCtrl.GetCell(0, 2))) {
        double fBuy = 0, fSell = 0;
        // The bar weighs ten levels of each side, though only five are listed below it, so its
        // shares need not match the sums of the visible volumes.
        for (int i = 0; i < 10; ++i) {
            fBuy += Price.GetBuyVolume(i);
            fSell += Price.GetSellVolume(i);
        }
        pBar->SetBuyColor(GetIoViewColor(ESCBuySide));
        pBar->SetSellColor(GetIoViewColor(ESCSellSide));
        pBar->SetBuyData(fBuy);
        pBar->SetSellData(fSell);
    }

    SetLook(6, 3, kSlCentre, ESCText);
    SetPriceFontOn(6, 3);
    // A last price of zero means no deal yet and is shown as a dash.
    SetText(6, 3, fLast == 0 ? CString(L"-") : Float2String_Cn(fLast, iDec, false, true, false), true);
    // Columns sized before the values came would cut them.
    AutoSizeColumns();
    m_GridCtrl.Invalidate();
}

// ---- finance -------------------------------------------------------------------------------------------

void CIoViewSmLucky::UpdateFinanceCells(bool bRedraw)
{
    // Everything here waits for the finance data, even the expiry date and the strike price, which
    // are read from the merchandise.
    CMerch* pMerch = m_pMerchXml;
    if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < kRows || !pMerch || !pMerch->m_pFinanceData)
        return;
    const CFinanceDataNew& Fin = *pMerch->m_pFinanceData;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    auto Put = [this](int r, const CString& StrText) {
        SetLook(r, 1, kSlRight, ESCPanelValue);
        SetText(r, 1, StrText, true);
    };
    // Only the rows that depend on finance data alone are renewed for a stock. The price/earnings
    // ratio in row 13 also needs the last price and is left to UpdatePriceCells.
    if (IsStockPage(pMerch)) {
        Put(12, Float2String(Fin.GetWord(CFinanceDataNew::EFWDividendYield), iDec, false, true, false));
        Put(15, GetAmountString(Float2String(Fin.GetWord(CFinanceDataNew::EFWMarketValue) / 1000000.0, 0, false, true, false)));
    } else {
        CString StrDate;
        StrDate.Format(L"%d", pMerch->m_MerchInfo.m_iExpiryDate);
        Put(10, StrDate);
        Put(13, Float2String(pMerch->m_MerchInfo.m_fStrikePrice, iDec, false, true, false));
        Put(14, Float2String(Fin.GetWord(CFinanceDataNew::EFWPremium), iDec, false, true, false));
        Put(15, Float2String(Fin.GetWord(CFinanceDataNew::EFWGearing), iDec, false, true, false));
    }
    if (bRedraw)
        m_GridCtrl.InvalidateCellRect(CCellRange(10, 1, 15, 1));
}

// ---- deals ------------------------------------------------------------------------------------------------

void CIoViewSmLucky::UpdateTickCells()
{
    CMerch* pMerch = m_pMerchXml;
    if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < kRows || m_GridCtrl.GetColumnCount() < kCols ||
        !pMerch)
        return;
    // The latest deals of the market's current trading day, at most five, oldest first.
    std::vector<const CTick*> aShown;
    // Filled by GetRecentTradingDay. If that fails, or there are no deals or no manager, the list
    // stays empty and the five rows below are blanked.
    CMarketIOCTimeInfo Day;
    const CTickArray* pTicks = pMerch->m_pMerchTimeSales ? &pMerch->m_pMerchTimeSales->m_Ticks : nullptr;
    if (pTicks && m_pAbsCenterManager &&
        pMerch->m_Market.GetRecentTradingDay(m_pAbsCenterManager->GetServerTime(), Day, pMerch, 0)) {
        const int iDay = Day.m_TimeTradingDay.GetDay();
        // Walks back from the newest deal and stops at the first one of another day, so it relies
        // on the array being in time order and never reads more than six deals.
        for (INT_PTR i = pTicks->GetSize() - 1; i >= 0 && aShown.size() < 5; --i) {
            const CTick& Tick = pTicks->GetAt(i);
            if (CTime(Tick.m_TimeCurrent.GetTime().GetTime()).GetDay() != iDay)
                break;
            // These pointers lead into the deal array itself and hold only as long as it is not
            // changed; they are not kept beyond this call.
            aShown.push_back(&Tick);
        }
        // The walk collected the newest first. Turned round, the newest stands lowest: three deals
        // fill rows 1 to 3 and leave 4 and 5 empty.
        std::reverse(aShown.begin(), aShown.end());
    }
    const bool bShort = m_bShortShow != FALSE;
    double fWidth = 0;
    // A first pass over the deals, because the padding of each volume depends on the widest of
    // them all.
    for (const CTick* p : aShown)
        fWidth = std::max(fWidth, VolumeTextWidth(Float2DelvoString(bShort, p->m_fVolume, 0, false)));
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    // All five rows are written each time, those without a deal with empty texts, so deals of an
    // earlier merchandise or day do not linger.
    for (int k = 0; k < 5; ++k) {
        const int r = 1 + k;
        m_GridCtrl.SetCellType(r, 2, RUNTIME_CLASS(CGridCellTick));
        auto* pCell = dynamic_cast<CGridCellTick*>(m_GridCtrl.GetCell(r, 2));
        if (!pCell)
            continue;
        // The same lines that SetCellBorders gives these cells, set again here after the cell
        // type.
        pCell->SetCellRectDrawFlag(GCRDF_RIGHTSEP, 0);
        if (r == 5)
            pCell->SetCellRectDrawFlag(GCRDF_BOTTOM, 0);
        SetLook(r, 2, kSlLeft, ESCPanelTick);
        CString StrLeft, StrRight;
        if (k < int(aShown.size())) {
            const CTick& Tick = *aShown[size_t(k)];
            const CTime Local(Tick.m_TimeCurrent.GetTime().GetTime());
            // Hour and minute always have two digits, so a deal at five past nine starts with
            // "09:05" and the times line up.
            StrLeft.Format(L"%02d:%02d%s", Local.GetHour(), Local.GetMinute(), Tick.GetTickString().GetString());
            CString StrVolume = Float2DelvoString(bShort, Tick.m_fVolume, 0, false);
            if (fWidth > 0)
                StrVolume = PadVolumeText(StrVolume, fWidth);
            StrRight.Format(L"%s(%s) ", Float2String(Tick.m_fPrice, iDec, false, true, false).GetString(),
                            StrVolume.GetString());
        }
        pCell->SetLeftText(StrLeft);
        pCell->SetRightText(StrRight);
    }
    AutoSizeColumns();
    // Column 3 is included because each deal is drawn across both columns.
    m_GridCtrl.InvalidateCellRect(CCellRange(1, 2, 5, 3));
}

// ---- broker queues -------------------------------------------------------------------------------------

void CIoViewSmLucky::UpdateBrokerQueue(bool bBuy, bool bRedraw)
{
    CMerch* pMerch = m_pMerchXml;
    // A hidden grid is skipped altogether, so the queues have to be filled again once the panel is
    // visible.
    if (!m_GridCtrl.GetSafeHwnd() || !m_GridCtrl.IsWindowVisible() || !pMerch || !pMerch->m_pRealtimeLevel2 ||
        m_GridCtrl.GetRowCount() < kRows)
        return;
    const CLevel2DetailArray& aList = bBuy ? pMerch->m_pRealtimeLevel2->m_aBuyDetails : pMerch->m_pRealtimeLevel2->m_aSellDetails;
    const int iColor = bBuy ? ESCBuySide : ESCSellSide;
    const int iFirstCol = bBuy ? 0 : 2;
    for (int iPos = 0; iPos < kBrokersPerSide; ++iPos) {
        // Ten entries go down the first column of the side and ten down the second. Position 13 of
        // the sell side, for example, lands in row 17 + 3 = 20 and column 2 + 1 = 3.
        const int r = kFirstBrokerRow + iPos % 10, c = iFirstCol + iPos / 10;
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, c));
        if (!pCell)
            continue;
        // Places beyond the end of the queue are emptied, number and tip included, so that a
        // shorter queue leaves no broker of the longer one behind.
        if (iPos >= aList.GetSize()) {
            pCell->SetText(L"");
            pCell->SetData(0);
            pCell->SetTipText(L"");
            continue;
        }
        const CLevel2Detail& Entry = aList[iPos];
        pCell->SetDefaultFont(ESFNormal);
        CString StrText, StrTip, StrName;
        if (Entry.m_iKind == CLevel2Detail::EKBroker) {
            // The cell's data tells what it holds: the broker number for a broker, -1 for a spread
            // mark, 0 for an empty place or any other kind.
            pCell->SetData(Entry.m_iValue);
            CString StrNo;
            StrNo.Format(L"%04d", Entry.m_iValue);
            CBrokerInfo Info;
            // The name is looked up in both display modes, since the favourites are found by name.
            // An unknown broker leaves it empty and is shown by its number, padded to four digits:
            // 77 as "0077".
            if (m_pAbsCenterManager && m_pAbsCenterManager->GetBrokerByNo(Entry.m_iValue, Info))
                StrName = CUtilTool::GetBrokerName(Info);
            pCell->SetState(pCell->GetState() | 0x800);
            // The tip carries the form that the cell does not show, so name and number can both be
            // read in either mode.
            if (m_bShowName) {
                StrText = StrName.IsEmpty() ? StrNo : StrName;
                StrTip = StrNo;
            } else {
                StrText = StrNo;
                StrTip = StrName;
            }
        } else if (Entry.m_iKind == CLevel2Detail::EKSpread) {
            // A spread entry marks how many steps away the following brokers stand: a value of 2
            // reads "-2s" on the buy side and "+2s" on the sell side.
            StrText.Format(L"%s%01ds", bBuy ? L"-" : L"+", Entry.m_iValue);
            pCell->SetData(-1);
        } else {
            pCell->SetData(0);
        }
        pCell->SetDefaultTextColor(iColor);
        // Favourites are keyed by name, so a broker without a known name is never coloured. The
        // map holds real colours and uses SetBackClr, while the default background is a face
        // colour index.
        const auto itFav = StrName.IsEmpty() ? m_mapFavBrokers.end() : m_mapFavBrokers.find(StrName);
        if (itFav != m_mapFavBrokers.end())
            pCell->SetBackClr(itFav->second);
        else
            pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetFormat(kSlCentre);
        pCell->SetText(StrText, TRUE);
        pCell->SetTipText(StrTip);
    }
    AutoSizeColumns();  // names are wider than numbers
    // Either the whole grid is redrawn, or just the ten rows and two columns of this side are
    // marked for painting.
    if (bRedraw)
        m_GridCtrl.Refresh();
    else
        m_GridCtrl.InvalidateCellRect(CCellRange(kFirstBrokerRow, iFirstCol, kRows - 1, iFirstCol + 1));
}

// ---- presentation ------------------------------------------------------------------------------------------

void CIoViewSmLucky::SetCellBorders()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    auto Add = [this](int r, int c, DWORD dwFlag) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, c)))
            pCell->SetCellRectDrawFlag(dwFlag, 0);
    };
    const int nRows = m_GridCtrl.GetRowCount(), nCols = m_GridCtrl.GetColumnCount();
    for (int c = 0; c < nCols; ++c) {
        Add(0, c, GCRDF_BOTTOM);
        Add(15, c, GCRDF_BOTTOM);
        Add(16, c, GCRDF_BOTTOM);
        Add(26, c, GCRDF_BOTTOMSEP);
    }
    for (const auto& [r, c] : {std::pair{5, 2}, {5, 3}, {6, 2}, {6, 3}, {10, 2}, {10, 3}})
        Add(r, c, GCRDF_BOTTOM);
    // The right half ends at column 3, but the deals in rows 1 to 5 are merged over columns 2 and
    // 3, so their outer line belongs to column 2.
    for (int r = 0; r < nRows; ++r) {
        Add(r, 1, GCRDF_RIGHT);
        if (r >= 1 && r <= 5)
            Add(r, 2, GCRDF_RIGHTSEP);
        else
            Add(r, 3, GCRDF_RIGHTSEP);
    }
    Add(0, 2, GCRDF_RIGHTSEP | GCRDF_BOTTOM);
    Add(16, 2, GCRDF_RIGHTSEP | GCRDF_BOTTOM);
    Add(16, 0, GCRDF_RIGHT | GCRDF_BOTTOM);
    Add(11, 2, GCRDF_TOPSEP);
    Add(11, 3, GCRDF_TOPSEP);
}

// Keeps 10 pixels free to the right of the right-aligned values in column 1 and to the left of the
// deals in column 2, so the two do not touch at the middle line.
void CIoViewSmLucky::SetCellMargins()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    auto Inset = [this](int r, int c, const CRect& rc) {
        if (CGridCellBase* pCell = m_GridCtrl.GetCell(r, c))
            pCell->SetTextInset(rc);
    };
    for (int r = 1; r <= 5; ++r) {
        Inset(r, 1, CRect(0, 0, 10, 0));
        Inset(r, 2, CRect(10, 0, 0, 0));
    }
    for (int r = 6; r <= 15; ++r)
        Inset(r, 1, CRect(0, 0, 10, 0));
}

void CIoViewSmLucky::SetRowHeights()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    m_GridCtrl.AutoSizeRows();
    if (m_GridCtrl.GetRowCount() < kRows)
        return;
    // Read after AutoSizeRows, which has just fitted the heading row. The ten broker rows take its
    // height, so they stay even whatever their cells hold.
    const int iHeight = m_GridCtrl.GetRowHeight(16);
    for (int r = kFirstBrokerRow; r < kRows; ++r)
        m_GridCtrl.SetRowHeight(r, iHeight);
}

void CIoViewSmLucky::CreatePriceFont()
{
    // The old font goes first and the pointer is cleared, so when the face has no normal font the
    // pointer is null, not dangling, and SetPriceFontOn does nothing.
    delete m_pPriceLogFont;
    m_pPriceLogFont = nullptr;
    const LOGFONT* pFont = GetIoViewFont(ESFNormal);
    if (!pFont)
        return;
    m_pPriceLogFont = new LOGFONT(*pFont);
    // The factor keeps the sign, which tells Windows how to read the height, and the cast cuts
    // toward zero: -12 gives -15.6 and so -15.
    m_pPriceLogFont->lfHeight = LONG(double(pFont->lfHeight) * 1.3);
    m_pPriceLogFont->lfWeight = 800;
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    const std::pair<int, int> aCells[] = {{6, 2}, {6, 3}, {9, 2}, {9, 3}};
    // All four cells are checked before any is changed, so a grid still without its cells is left
    // alone and the second loop can use GetCell without a check.
    for (const auto& [r, c] : aCells)
        if (!m_GridCtrl.GetCell(r, c))
            return;
    for (const auto& [r, c] : aCells)
        m_GridCtrl.GetCell(r, c)->SetFont(m_pPriceLogFont);
}

void CIoViewSmLucky::AutoSizeColumns()
{
    // Sizing may report a new virtual size, whose layout sizes again.
    if (m_bSizingColumns || !m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() <= 0)
        return;
    // Has to be cleared on every way out. A return added between here and the end would leave it
    // set and stop all later sizing.
    m_bSizingColumns = true;
    // Every column its widest text and 20 pixels (20 at least), as the grid's sizing of all
    // columns gives, but a merged range counts as what it shows: its first cell over all its
    // columns (the deals and the bar over columns 2 and 3), the last one taking what they lack.
    const int nRows = m_GridCtrl.GetRowCount(), nCols = m_GridCtrl.GetColumnCount();
    constexpr int kMin = 20, kPad = 20;
    std::vector<int> aWidths(size_t(nCols), 0);
    std::vector<CCellRange> aSpans;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            CGridCellBase* pCell = m_GridCtrl.GetCell(r, c);
            if (!pCell)
                continue;
            const CCellRange Range = m_GridCtrl.GetMergeCellRange(CCellID(r, c));
            if (Range.IsValid() && (Range.GetMinRow() != r || Range.GetMinCol() != c))
                continue;  // covered: not shown
            if (Range.IsValid() && Range.GetMaxCol() > Range.GetMinCol()) {
                // Merged ranges are put aside, as what they lack is only known once the single
                // cells have fixed the width of every column.
                aSpans.push_back(Range);
                continue;
            }
            aWidths[size_t(c)] = std::max(aWidths[size_t(c)], int(pCell->GetCellExtent(nullptr).cx));
        }
    // A column without any measured text comes out at 0 + 20 = 20, the minimum.
    for (int& w : aWidths)
        w = std::max(kMin, w + kPad);
    // Each range sees what the ones before it added. With columns of 60 and 50, a range needing
    // 150 widens the last to 90; the next, needing 140, finds 150 and adds nothing.
    for (const CCellRange& Range : aSpans) {
        const int iNeed = int(m_GridCtrl.GetCell(Range.GetMinRow(), Range.GetMinCol())->GetCellExtent(nullptr).cx) + kPad;
        int iHave = 0;
        for (int c = Range.GetMinCol(); c <= Range.GetMaxCol() && c < nCols; ++c)
            iHave += aWidths[size_t(c)];
        if (iHave < iNeed)
            aWidths[size_t(std::min(Range.GetMaxCol(), nCols - 1))] += iNeed - iHave;
    }
    // The widths are set only after all measuring is done. A size notification raised by this loop
    // comes back to AutoSizeColumns while the flag is still set and ends there.
    for (int c = 0; c < nCols; ++c)
        m_GridCtrl.SetColumnWidth(c, aWidths[size_t(c)]);
    m_bSizingColumns = false;
}
