// The Hong Kong price panel's 24 titles and 24 values: one layout for warrants, one for every
// other security. Titles stand in columns 0, 2 and 4; the value of a title is the cell to its
// right.
#include "ioview/hk/IoViewHKPrice.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/hk/DerivativeList.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"

#include <cmath>
#include <cstdlib>

namespace {

// Writes the text of the price grid in two separate passes. SetGridTitles chooses its title table
// by the kind of m_pMerchXml, while FillValues chooses the value layout by the kind of the
// security it is given, so both must see the same security or titles and values will not match.
// Entry [g][r] of a title table stands in column 2g, and the fill methods write its value with
// literal row and column numbers in column 2g+1; moving a title therefore means moving its write
// too. Figures that both layouts need are computed first by HkpDerive, and the cells are written
// through HkpCells.
struct HkpTitle {
    const wchar_t* pszKey;
    const wchar_t* pszDefault;
};

// Row by row for columns 0, 2 and 4.
const HkpTitle HkpWarrantTitles[3][8] = {
    {{L"IoViewHKPrice_150_0", L"最高价"},
     {L"IoViewHKPrice_150_1", L"最低价"},
     {L"IoViewHKPrice_151_2", L"溢价"},
     {L"IoViewHKPrice_151_3", L"杠杆比例"},
     {L"IoViewHKPrice_151_4", L"实际杠杆"},
     {L"IoViewHKPrice_151_6", L"街货量"},
     {L"IoViewHKPrice_151_7", L"街货比"},
     {L"IoViewHKPrice_150_3", L"委比"}},
    {{L"IoViewHKPrice_150_9", L"开盘价"},
     {L"IoViewHKPrice_150_10", L"昨收价"},
     {L"IoViewHKPrice_150_11", L"平均价"},
     {L"IoViewHKPrice_151_5", L"引伸波幅"},
     {L"IoViewHKPrice_151_9", L"到期日"},
     {L"IoViewHKPrice_151_12", L"最后交易"},
     {L"IoViewHKPrice_151_14", L"对冲值"},
     {L"IoViewHKPrice_150_4", L"量比"}},
    {{L"IoViewHKPrice_150_18", L"成交量"},
     {L"IoViewHKPrice_150_19", L"成交额"},
     {L"IoViewHKPrice_150_2", L"振幅"},
     {L"IoViewHKPrice_151_8", L"行使价"},
     {L"IoViewHKPrice_151_13", L"换股价"},
     {L"IoViewHKPrice_151_11", L"换股比率"},
     {L"IoViewHKPrice_151_10", L"打和点"},
     {L"IoViewHKPrice_150_24", L"每手"}},
};

// The keys do not run in row order: 150_8 closes the middle group, and 150_16 and 150_17 close the
// last one. FillGeneralValues follows this placing with its writes to (7,3), (6,5) and (7,5).
const HkpTitle HkpGeneralTitles[3][8] = {
    {{L"IoViewHKPrice_150_0", L"最高价"},
     {L"IoViewHKPrice_150_1", L"最低价"},
     {L"IoViewHKPrice_150_2", L"振幅"},
     {L"IoViewHKPrice_150_3", L"委比"},
     {L"IoViewHKPrice_150_4", L"量比"},
     {L"IoViewHKPrice_150_5", L"52周最高"},
     {L"IoViewHKPrice_150_6", L"52周最低"},
     {L"IoViewHKPrice_150_7", L"今年最高"}},
    {{L"IoViewHKPrice_150_9", L"开盘价"},
     {L"IoViewHKPrice_150_10", L"昨收价"},
     {L"IoViewHKPrice_150_11", L"平均价"},
     {L"IoViewHKPrice_150_12", L"流通值"},
     {L"IoViewHKPrice_150_13", L"总市值"},
     {L"IoViewHKPrice_150_14", L"流通股"},
     {L"IoViewHKPrice_150_15", L"总股本"},
     {L"IoViewHKPrice_150_8", L"今年最低"}},
    {{L"IoViewHKPrice_150_18", L"成交量"},
     {L"IoViewHKPrice_150_19", L"成交额"},
     {L"IoViewHKPrice_150_20", L"市盈率(静)"},
     {L"IoViewHKPrice_150_22", L"市净率"},
     {L"IoViewHKPrice_150_23", L"换手率"},
     {L"IoViewHKPrice_150_24", L"每手"},
     {L"IoViewHKPrice_150_16", L"股息"},
     {L"IoViewHKPrice_150_17", L"股息率"}},
};

// Serves as the "no value" test for prices and divisors: 0.001 counts as a value, 0.000005 as
// none. The sign plays no part, so a negative figure passes as a value.
bool HkpNear0(double f)
{
    return std::fabs(f) <= 0.00001;
}

} // namespace

void CIoViewHKPrice::SetGridTitles()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    // The row height starts at -1 until it has been measured. The fallback is stored in the
    // member, so later readers of the height see 24 too.
    if (m_iRowHeight < 1)
        m_iRowHeight = 24;
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
        m_Grid.SetRowHeight(r, m_iRowHeight);
    // With no security set yet the general titles are shown.
    const bool bWarrant = m_pMerchXml && GetMerchKind(m_pMerchXml) == ERTWarrantHk;
    const auto& aTitles = bWarrant ? HkpWarrantTitles : HkpGeneralTitles;
    const LOGFONT* pFont = GetIoViewFont(ESFNormal);
    // The row loop is bounded twice: by the table's 8 rows and by the rows the grid really has.
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < kRows && r < m_Grid.GetRowCount(); ++r) {
            CGridCellBase* pCell = m_Grid.GetCell(r, g * 2);
            if (!pCell)
                continue;
            pCell->SetFormat(0x824);
            if (pFont)
                pCell->SetFont(pFont);
            pCell->SetTextClr(RGB(160, 160, 160));
            pCell->SetText(CLanguage::GetInistance().TranslateText(aTitles[g][r].pszKey, aTitles[g][r].pszDefault));
        }
}

// Splits the number by integer arithmetic: 20240305 / 10000 gives 2024, 20240305 / 100 % 100 gives
// 3 and 20240305 % 100 gives 5, which prints as "2024-03-05".
CString CIoViewHKPrice::FormatExpiryDate(int iDate)
{
    if (iDate == 0)
        return L"-";
    CString Str;
    Str.Format(L"%04d-%02d-%02d", iDate / 10000, iDate / 100 % 100, iDate % 100);
    return Str;
}

CString CIoViewHKPrice::FormatLastTradeText(const CString& StrText)
{
    if (StrText.IsEmpty())
        return StrText;
    // wcstol yields 0 when the text does not begin with a number, so a text such as "-" is
    // returned unchanged, while "20240305" becomes "2024-03-05".
    const int n = int(std::wcstol(StrText.GetString(), nullptr, 10));
    if (n == 0)
        return StrText;
    CString Str;
    Str.Format(L"%04d-%02d-%02d", n / 10000, n / 100 % 100, n % 100);
    return Str;
}

// Entry point for all value cells. A null security leaves the grid as it stands, with the old
// values still in it.
void CIoViewHKPrice::FillValues(CMerch* pMerch)
{
    if (!pMerch)
        return;
    // Default-constructed objects stand in for missing quote or finance data, so the fill methods
    // can read their fields without null checks.
    const CRealtimePrice Price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : CRealtimePrice();
    const CFinanceDataNew Fin = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : CFinanceDataNew();
    const int iCols = m_Grid.GetColumnCount();
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
        for (int c = 0; c < iCols; ++c) {
            CGridCellBase* pCell = m_Grid.GetCell(r, c);
            if (!pCell)
                continue;
            // The grid's cells have one margin for both sides.
            if (c == 0 || c == iCols - 1)
                pCell->SetMargin(5);
            else if (c == 2)
                pCell->SetMargin(1);
        }
    // The margins above are set for both layouts; from here on each layout writes its own 24
    // cells.
    if (GetMerchKind(pMerch) == ERTWarrantHk)
        FillWarrantValues(pMerch, Price, Fin);
    else
        FillGeneralValues(pMerch, Price, Fin);
}

namespace {

// The cell writers of one fill.
struct HkpCells {
    CGridCtrlSys& Grid;
    // Both fill methods pass the normal font as pF0 and the small one as pF1. Either may be null,
    // and the cell then keeps the font it has.
    const LOGFONT* pF0;
    const LOGFONT* pF1;

    // A cell that is missing or not a CGridCellSys is skipped. Passing false for bDefaultColour
    // leaves the cell's colour alone; the calls that do so are followed by Compare on the same
    // cell.
    void Plain(int r, int c, const CString& Str, bool bSmallFont = false, bool bDefaultColour = true)
    {
        auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetFormat(0x826);
        if (bDefaultColour)
            pCell->SetDefaultTextColor(ESCText);
        if (const LOGFONT* pFont = bSmallFont ? pF1 : pF0)
            pCell->SetFont(pFont);
        pCell->SetText(Str);
    }
    void Symbol(int r, int c, int iMode, const CString& Str)
    {
        // The type is set before the cell is fetched, because the cast below succeeds only on a
        // cell that already has the symbol class.
        Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
        auto* pCell = dynamic_cast<CGridCellSymbol*>(Grid.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetShowSymbol(iMode);
        pCell->SetFormat(0x826);
        if (pF0)
            pCell->SetFont(pF0);
        pCell->SetText(Str);
    }
    // Gives the cell the raw number beside its formatted text. The fill methods call it after the
    // text of the same cell is written, so it reaches the cell in its final type.
    void Compare(int r, int c, float f)
    {
        if (CGridCellBase* pCell = Grid.GetCell(r, c))
            pCell->SetCompareFloat(f);
    }
};

struct HkpDerived {
    float fOrderRatio = 0, fAmplitude = 0, fPrice = 0;
};

// Computes the figures that both layouts share, each with a defined result of 0 where a divisor
// would be zero.
HkpDerived HkpDerive(const CRealtimePrice& Price)
{
    HkpDerived d;
    double fBid = 0, fAsk = 0;
    for (int i = 0; i < kRealtimeLevels; ++i) {
        fBid += Price.GetBuyVolume(i);
        fAsk += Price.GetSellVolume(i);
    }
    // Sums the volumes of all levels first: 300 bid against 100 ask gives (300 - 100) / 400 * 100
    // = 50. Bids alone give 100, asks alone -100, and an empty book 0.
    d.fOrderRatio = fBid + fAsk != 0 ? float((fBid - fAsk) / (fBid + fAsk) * 100.0) : 0.f;
    // With no previous close the amplitude stays 0 rather than a division by zero.
    if ((Price.m_fPriceHigh != 0 || Price.m_fPriceLow != 0) && Price.m_fPricePrevClose != 0)
        d.fAmplitude = (Price.m_fPriceHigh - Price.m_fPriceLow) * 100.f / Price.m_fPricePrevClose;
    // Before the first trade the new price is near 0, so the previous close takes its place and
    // the ratios built on fPrice still have a price to work with.
    d.fPrice = HkpNear0(Price.m_fPriceNew) ? Price.m_fPricePrevClose : Price.m_fPriceNew;
    return d;
}

} // namespace

void CIoViewHKPrice::FillWarrantValues(CMerch* pMerch, const CRealtimePrice& Price, const CFinanceDataNew& Fin)
{
    HkpCells C{m_Grid, GetIoViewFont(ESFNormal), GetIoViewFont(ESFSmall)};
    const int dec = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bHK = CReportScheme::IsHKMerch(GetMerchKind(pMerch));
    const float fPrev = Price.m_fPricePrevClose;
    const HkpDerived d = HkpDerive(Price);
    const float fRatio = Fin.GetWord(CFinanceDataNew::EFWConversionRatio);
    // The gearing is worked out from the underlying held in m_pUnderlying, so a fill must be
    // repeated when the underlying arrives or its price moves, even if the warrant's own quote has
    // not changed.
    const float fGearing = GetCBBCGearing(m_pUnderlying, Price, Fin);
    const float fDelta = Fin.GetWord(CFinanceDataNew::EFWDelta);
    // Conversion ratio times price: a ratio of 10 at 0.25 gives 2.5. The previous close is used
    // when there is no new price, and with neither the result stays 0.
    float fConvPrice = 0;
    if (!HkpNear0(Price.m_fPriceNew))
        fConvPrice = fRatio * Price.m_fPriceNew;
    else if (!HkpNear0(fPrev))
        fConvPrice = fRatio * fPrev;
    // Hong Kong kinds go through the formatter that obeys the short-display setting; the setting
    // has no effect on the other branch.
    auto Volume = [&](float f) { return bHK ? Float2DelvoString(BeShortShow() != FALSE, f, 0, false) : Float2String(f, 0, true, true, false); };
    auto Amount = [&](float f) { return bHK ? Float2DelvoString(BeShortShow() != FALSE, f, 0, false) : Float2String(f, 0, true, true, false); };

    C.Symbol(0, 1, 0, Float2SymbolString(Price.m_fPriceHigh, fPrev, dec, false, true, false, false));
    C.Symbol(1, 1, 0, Float2SymbolString(Price.m_fPriceLow, fPrev, dec, false, true, false, false));
    C.Plain(2, 1, Float2String(Fin.GetWord(CFinanceDataNew::EFWPremium), 2, false, true, false) + L"%");
    C.Plain(3, 1, Float2String(fGearing, 2, false, true, false));
    // Effective gearing is delta times gearing: a delta of 0.5 on a gearing of 8 shows 4.
    C.Plain(4, 1, Float2String(fDelta * fGearing, dec, false, true, false));
    C.Plain(5, 1, Float2String(Fin.GetWord(CFinanceDataNew::EFWOutstanding), 2, true, true, false));
    C.Plain(6, 1, Float2String(Fin.GetWord(CFinanceDataNew::EFWOutstandingRatio), 2, false, true, false) + L"%");
    C.Symbol(7, 1, 4, Float2SymbolString(d.fOrderRatio, 0, 2, false, true, false, false) + L"%");

    C.Symbol(0, 3, 0, Float2SymbolString(Price.m_fPriceOpen, fPrev, dec, false, true, false, false));
    C.Plain(1, 3, Float2String(fPrev, dec, false, true, false));
    C.Symbol(2, 3, 0, Float2SymbolString(Price.m_fPriceAvg, fPrev, dec, false, true, false, false));
    C.Plain(3, 3, Float2String(Fin.GetWord(CFinanceDataNew::EFWImpliedVolatility), 2, false, true, false));
    // This date and the next one are the cells of this layout written in the small font.
    C.Plain(4, 3, FormatExpiryDate(pMerch->m_MerchInfo.m_iExpiryDate), true);
    C.Plain(5, 3, FormatLastTradeText(Fin.m_StrLastTradeDate), true);
    C.Plain(6, 3, Float2String(fDelta, dec, false, true, false));
    C.Symbol(7, 3, 0, Float2SymbolString(Price.m_fVolumeRate, 1.0, 2, true, true, false, false));
    C.Compare(7, 3, Price.m_fVolumeRate);

    C.Plain(0, 5, Volume(Price.m_fVolumeTotal));
    C.Plain(1, 5, Amount(Price.m_fAmountTotal));
    // The amplitude is passed as its own second argument, where price cells pass the previous
    // close. No percent sign is appended here, unlike the order ratio above.
    C.Symbol(2, 5, 4, Float2SymbolString(d.fAmplitude, d.fAmplitude, 2, false, true, true, false));
    C.Plain(3, 5, Float2String(pMerch->m_MerchInfo.m_fStrikePrice, dec, false, true, false));
    C.Plain(4, 5, Float2String(fConvPrice, dec, false, true, false));
    C.Plain(5, 5, Float2String(fRatio, 2, false, true, false));
    C.Plain(6, 5, Float2String(Fin.GetWord(CFinanceDataNew::EFWBreakEven), dec, false, true, false));
    C.Plain(7, 5, Float2String(float(pMerch->m_MerchInfo.m_iVolScale), 0, false, true, false));
}

void CIoViewHKPrice::FillGeneralValues(CMerch* pMerch, const CRealtimePrice& Price, const CFinanceDataNew& Fin)
{
    HkpCells C{m_Grid, GetIoViewFont(ESFNormal), GetIoViewFont(ESFSmall)};
    const int dec = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bHK = CReportScheme::IsHKMerch(GetMerchKind(pMerch));
    const bool bShort = BeShortShow() != FALSE;
    const float fPrev = Price.m_fPricePrevClose;
    const HkpDerived d = HkpDerive(Price);
    auto Volume = [&](float f) { return bHK ? Float2DelvoString(bShort, f, 0, false) : Float2String(f, 0, true, true, false); };
    auto Amount = [&](float f) { return bHK ? Float2DelvoString(bShort, f, 0, false) : Float2String(f, 0, true, true, false); };
    // Takes a double, so a product such as fCircValue is not narrowed before it is formatted.
    auto Large = [&](double f) {
        if (bHK)
            return Float2DelvoString(bShort, f, 0, false);
        CString Str;
        Float2StringLimitMaxLength(Str, f, 0, 6, true, true, false, false);
        return Str;
    };
    const float fEps = Fin.GetWord(CFinanceDataNew::EFWEps);
    const float fNav = Fin.GetWord(CFinanceDataNew::EFWNavPerShare);
    const float fDividend = Fin.GetWord(CFinanceDataNew::EFWDividendPerShare);
    // Price 20 on earnings of 2 gives 10. Earnings near 0 give 0 instead of a huge quotient, while
    // negative earnings pass the test and give a negative ratio. The net asset ratio below works
    // the same way.
    const float fPe = HkpNear0(fEps) ? 0.f : d.fPrice / fEps;
    const float fPb = HkpNear0(fNav) ? 0.f : d.fPrice / fNav;
    // A dividend of 0.5 on a price of 10 gives 5 percent.
    const float fYield = HkpNear0(d.fPrice) ? 0.f : fDividend / d.fPrice * 100.f;
    const double fCircShares = Fin.GetWord(CFinanceDataNew::EFWCircShares);
    // 1,000,000 shares at 10 give 10,000,000. A new price of exactly 0 falls back to the previous
    // close, so the value does not drop to 0 before trading begins.
    const double fCircValue = fCircShares * (Price.m_fPriceNew != 0 ? Price.m_fPriceNew : fPrev);

    C.Symbol(0, 1, 0, Float2SymbolString(Price.m_fPriceHigh, fPrev, dec, false, true, false, false));
    C.Symbol(1, 1, 0, Float2SymbolString(Price.m_fPriceLow, fPrev, dec, false, true, false, false));
    C.Symbol(2, 1, 4, Float2SymbolString(d.fAmplitude, d.fAmplitude, 2, false, true, true, false));
    C.Symbol(3, 1, 4, Float2SymbolString(d.fOrderRatio, 0, 2, false, true, false, false) + L"%");
    C.Symbol(4, 1, 0, Float2SymbolString(Price.m_fVolumeRate, 1.0, 2, true, true, false, false));
    C.Compare(4, 1, Price.m_fVolumeRate);
    C.Plain(5, 1, Float2String(Fin.GetWord(CFinanceDataNew::EFW52WeekHigh), dec, false, true, false));
    C.Plain(6, 1, Float2String(Fin.GetWord(CFinanceDataNew::EFW52WeekLow), dec, false, true, false));
    C.Plain(7, 1, Float2String(Fin.GetWord(CFinanceDataNew::EFWYearHigh), dec, false, true, false));

    C.Symbol(0, 3, 0, Float2SymbolString(Price.m_fPriceOpen, fPrev, dec, false, true, false, false));
    C.Plain(1, 3, Float2String(fPrev, dec, false, true, false));
    C.Symbol(2, 3, 0, Float2SymbolString(Price.m_fPriceAvg, fPrev, dec, false, true, false, false));
    // Computed here from shares and price, whereas the total market value two writes below comes
    // ready from the finance data.
    C.Plain(3, 3, Large(fCircValue), false, false);
    C.Compare(3, 3, float(fCircValue));
    C.Plain(4, 3, Large(Fin.GetWord(CFinanceDataNew::EFWMarketValue)));
    C.Plain(5, 3, Large(fCircShares));
    C.Plain(6, 3, Large(Fin.GetWord(CFinanceDataNew::EFWTotalShares)));
    C.Plain(7, 3, Float2String(Fin.GetWord(CFinanceDataNew::EFWYearLow), dec, false, true, false));

    C.Plain(0, 5, Volume(Price.m_fVolumeTotal));
    C.Plain(1, 5, Amount(Price.m_fAmountTotal));
    C.Plain(2, 5, Float2String(fPe, dec, false, true, false));
    C.Plain(3, 5, Float2String(fPb, dec, true, true, false), false, false);
    C.Compare(3, 5, fPb);
    C.Plain(4, 5, Float2String(Price.m_fTradeRate, 2, true, true, false) + L"%");
    // The first argument is fixed at false, so the lot size does not follow the short-display
    // setting.
    C.Plain(5, 5, Float2DelvoString2(false, float(pMerch->m_MerchInfo.m_iVolScale), 0, true, false));
    C.Plain(6, 5, Float2String(fDividend, dec, false, true, false));
    C.Plain(7, 5, Float2String(fYield, dec, false, true, false) + L"%");
}
