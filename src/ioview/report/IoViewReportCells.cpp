// What a cell of the list shows: per column type the value of the row's merchandise, its
// text, alignment, colour and the value the list sorts on. Prices and changes are symbol
// cells coloured by how they compare with the reference price.
#include "ioview/report/IoViewReport.h"
#include "ioview/hk/DerivativeList.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/price/MerchFieldReader.h"

#include "export/GridWorkbook.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include "stores/ReportHeaderChanged.h"

#include <cfloat>
#include <cmath>
#include <ctime>

namespace {

constexpr UINT kCellFmtLeft = 0x824;
constexpr UINT kCellFmtRight = 0x826;

// Zero test for floats: values from -0.00001 to 0.00001 count as no value, so 0.000005 is treated
// as absent and -0.01 as present. The columns use it before dividing by a price or comparing with
// one.
bool Outside(float f)
{
    return f > 1e-5f || f < -1e-5f;
}

// The market's wall clock, whatever the machine's zone.
CString FormatMarketClock(const CGmtTime& t, bool bWithDate)
{
    // A zero time means no time was recorded; without this check the cell would show a clock
    // reading for the epoch.
    if (t.GetTime() == 0)
        return L"-";
    tm Tm{};
    GetMarketTm(t, &Tm);
    CString Str;
    // tm_mon counts from 0, hence the + 1: tm_mon 0 on day 5 prints as 01/05.
    if (bWithDate)
        Str.Format(L"%02d/%02d %02d:%02d:%02d", Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
    else
        Str.Format(L"%02d:%02d:%02d", Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
    return Str;
}

// A warrant's or bull/bear contract's underlying: the share or index of its underlying code
// on the same exchange.
const CMerch* UnderlyingOf(const CMerch* pMerch)
{
    const CString& StrCode = pMerch->m_MerchInfo.m_StrUnderlyingCode;
    // An empty code has to stop here, otherwise the search below would match the first merchandise
    // whose own code is empty.
    if (StrCode.IsEmpty())
        return nullptr;
    // The markets are scanned in list order and the first equal code wins. Markets of the warrant
    // type are skipped, so a derivative carrying the same code cannot be returned as an
    // underlying. The result points into the market's own list; the caller must not free it.
    const CBreed& Breed = pMerch->m_Market.m_Breed;
    for (INT_PTR i = 0; i < Breed.m_MarketListPtr.GetSize(); ++i) {
        const CMarket* pMarket = Breed.m_MarketListPtr[i];
        if (!pMarket || pMarket->GetReportType() == ERTWarrantHk)
            continue;
        for (INT_PTR j = 0; j < pMarket->m_MerchsPtr.GetSize(); ++j)
            if (pMarket->m_MerchsPtr[j] && pMarket->m_MerchsPtr[j]->m_MerchInfo.m_StrMerchCode == StrCode)
                return pMarket->m_MerchsPtr[j];
    }
    return nullptr;
}

// The terms of a Hong Kong warrant or bull/bear contract that its columns show: the kind,
// the underlying and the delta (the strike and expiry are the number and date columns).
bool FormatWarrantTermCell(int eHeader, const CMerch* pMerch, const CFinanceDataNew& Fin, T_ReportCell& Cell)
{
    // False leaves Cell untouched and lets FormatCell go on to its switch. For other report types
    // columns 41, 42, 53 and 58 have no rule there and end in the flat zero at its bottom.
    if (pMerch->GetReportType() != ERTWarrantHk)
        return false;
    if (eHeader == 41 || eHeader == 42) {
        const CMerch* pUnder = UnderlyingOf(pMerch);
        Cell.m_uFormat = kCellFmtLeft;
        // When the underlying is not found, the code column still shows the raw underlying code,
        // while the name column stays blank.
        if (eHeader == 41) {
            Cell.m_StrText = pUnder ? pUnder->m_MerchInfo.m_StrMerchCode : pMerch->m_MerchInfo.m_StrUnderlyingCode;
            Cell.m_iColor = 46;
        } else {
            Cell.m_StrText = pUnder ? CUtilTool::GetMerchNameUseLanguage(pUnder, 0) : CString();
            Cell.m_iColor = 45;
        }
        // The same number for each row: the sort value does not tell rows of a text column apart.
        Cell.m_fSort = FLT_MAX;
        Cell.m_bHasSort = true;
        return true;
    }
    if (eHeader == 53) {
        const int iBullBear = GetCBBCType(pMerch);
        // The warrant type is asked for only when GetCBBCType gives 0, so a bull/bear contract
        // never gets a warrant label. Kinds outside 1 and 2 give an empty text.
        const int iWarrant = iBullBear ? 0 : CIoViewWarrantsReport::GetWarrantType(pMerch);
        const wchar_t* psz = iBullBear == 1 ? L"牛证" : iBullBear == 2 ? L"熊证" : iWarrant == 1 ? L"购" : iWarrant == 2 ? L"沽" : L"";
        Cell.m_StrText = LgConvertTS(psz);
        Cell.m_uFormat = kCellFmtLeft;
        Cell.m_iColor = 45;
        return true;
    }
    if (eHeader == 58) {
        float v = Fin.GetWord(CFinanceDataNew::EFWDelta);
        // Snapped to an exact 0 so that a rounding remainder such as -0.000001 equals the
        // reference 0 passed below instead of falling under it.
        if (!Outside(v))
            v = 0;
        Cell.m_iKind = T_ReportCell::EKSymbol;
        Cell.m_iShowSymbol = 0;
        Cell.m_StrText = Float2SymbolString(v, 0, pMerch->m_MerchInfo.m_iSaveDec, false, false);
        Cell.m_fSort = v;
        Cell.m_bHasSort = true;
        return true;
    }
    return false;
}

} // namespace

// First stage of FormatCell. True means the cell is complete. False means the column is not
// handled here, and except for a null pMerch Cell has by then been reset and given the symbol kind
// and a sort flag, so the caller must reset it before using it. Each handled branch leaves its
// number in v, which becomes the sort value at the end.
bool CIoViewReport::FormatExtraCell(int eHeader, const CMerch* pMerch, T_ReportCell& Cell)
{
    if (!pMerch)
        return false;
    // Read in place: cells are formatted for every visible cell on each refresh.
    static const CRealtimePrice kNoPrice;
    // Default objects stand in for missing price or finance data, so the branches below need no
    // null checks. They are shared by all calls and must stay unmodified.
    static const CFinanceDataNew kNoFinance;
    const CRealtimePrice& Price = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : kNoPrice;
    const CFinanceDataNew& Fin = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : kNoFinance;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const float R = Price.m_fPricePrevClose;
    float v = 0;
    Cell = T_ReportCell();
    Cell.m_iKind = T_ReportCell::EKSymbol;
    Cell.m_iShowSymbol = 0;
    Cell.m_bHasSort = true;
    if (eHeader >= 36 && eHeader <= 40) {
        // Column 36 reads m_fPriceLast[0] and column 40 reads m_fPriceLast[4]; widening the range
        // above would need a longer array.
        v = Price.m_fPriceLast[eHeader - 36];
        Cell.m_StrText = Float2SymbolString(v, R, d, false, true);
        Cell.m_iColor = 47;
    } else if (eHeader == 45 || eHeader == 111) {
        // A derivative's number is its strike.
        v = pMerch->m_iNumber != 0 ? float(pMerch->m_iNumber) : pMerch->m_MerchInfo.m_fStrikePrice;
        Cell.m_StrText = Outside(v) ? Float2String(v, d) : CString();
        Cell.m_iColor = 1;
    } else if (eHeader == 46) {
        // A derivative's date is its expiry.
        const int iDate = pMerch->m_iDate != 0 ? pMerch->m_iDate : pMerch->m_MerchInfo.m_iExpiryDate;
        v = float(iDate);
        // The date is one decimal number: 20251231 gives 20251231 / 10000 = 2025, / 100 % 100 = 12
        // and % 100 = 31. A zero date leaves the text empty.
        if (iDate != 0)
            Cell.m_StrText.Format(L"%04d-%02d-%02d", iDate / 10000, iDate / 100 % 100, iDate % 100);
        Cell.m_iColor = 1;
    } else if (eHeader == 49 || eHeader == 60 || eHeader == 64) {
        v = Fin.GetWord(eHeader == 49 ? 81 : eHeader == 60 ? 80 : 83);
        Cell.m_StrText = Float2String(v, d, true, true);
        Cell.m_iColor = 59;
    } else if (eHeader == 57) {
        v = Fin.GetWord(110);
        Cell.m_StrText = Float2String(v, 2, true, true);
        Cell.m_iColor = 59;
    } else if (eHeader == 61 || eHeader == 62) {
        v = Fin.GetWord(eHeader == 61 ? 107 : 79);
        Cell.m_StrText = Float2String(v, d, false, true);
        if (eHeader == 62)
            Cell.m_iColor = 59;
    } else if (eHeader >= 112 && eHeader <= 116) {
        // No value: an empty cell.
    } else if (eHeader == 117) {
        // Scaled before formatting, so the sort value is in millions too: 2500000 becomes 2.5.
        v = Fin.GetWord(82) / 1000000.f;
        Cell.m_StrText = Float2DelvoString2(true, v, d, true);
        Cell.m_iColor = 59;
    } else if (eHeader == 118) {
        const float w79 = Fin.GetWord(79);
        // Sorting uses the reciprocal while the text shows the divisor: a word of 4 reads "1 /
        // 4.00" and sorts as 0.25, so a larger divisor ranks lower. Zero shows "-" and sorts as 0.
        v = w79 != 0 ? 1.f / w79 : 0.f;
        if (w79 != 0)
            Cell.m_StrText.Format(L"1 / %.2f", double(w79));
        else
            Cell.m_StrText = L"-";
        Cell.m_iColor = 59;
    } else if (eHeader == 119 || eHeader == 120) {
        v = eHeader == 119 ? Price.m_fGrossOI : Price.m_fNetOI;
        Cell.m_StrText = Float2DelvoString2(true, v, 0, true);
        Cell.m_iColor = 1;
    } else {
        return false;
    }
    // Reached by all handled columns, including the empty 112 to 116, which therefore sort as 0.
    Cell.m_fSort = v;
    return true;
}

// Turns one column of one merchandise into text, kind, colour and sort value without touching the
// grid; FillGridRows applies the result. The rules are tried in order: FormatExtraCell, the
// warrant terms, the switch, then the column ranges. An earlier stage hides a later rule for the
// same column. A null pMerch gives a default cell.
void CIoViewReport::FormatCell(int eHeader, const CMerch* pMerch, int iRowNumber, bool bShort, T_ReportCell& Cell)
{
    if (FormatExtraCell(eHeader, pMerch, Cell))
        return;
    Cell = T_ReportCell();
    if (!pMerch)
        return;
    static const CRealtimePrice kNoPrice;
    static const CFinanceDataNew kNoFinance;
    static const CPluginExtent kNoExtent;
    const CRealtimePrice& P = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : kNoPrice;
    const CFinanceDataNew& Fin = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : kNoFinance;
    const CPluginExtent& Ext = pMerch->m_pPluginExtent ? *pMerch->m_pPluginExtent : kNoExtent;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const int eType = int(pMerch->GetReportType());
    const bool bHK = CReportScheme::IsHKMerch(eType);
    const bool bFuture = CReportScheme::IsFuture(eType);
    const bool nf = !bFuture;
    // The reference for price colours, change and percentages: GetPreSettle() for report type 0,
    // the previous close for the others.
    const float R = eType == 0 ? P.GetPreSettle() : P.m_fPricePrevClose;
    float v = 0;

    // Makes a symbol cell whose text comes from comparing value with ref. It sets no sort value,
    // so a caller that wants one must also call Sort.
    const auto Sym = [&](int iMode, double value, double ref, int dec, bool a, bool b, bool c, bool e = false) {
        Cell.m_iKind = T_ReportCell::EKSymbol;
        Cell.m_iShowSymbol = iMode;
        Cell.m_StrText = Float2SymbolString(value, ref, dec, a, b, c, e);
    };
    // A column that never calls this keeps m_bHasSort as T_ReportCell sets it, and FillGridRows
    // writes a compare value only when that flag is set.
    const auto Sort = [&](float f) {
        Cell.m_bHasSort = true;
        Cell.m_fSort = f;
    };
    // A price against R. m_bFlash only permits the blink; FillGridRows also needs its own bFlash
    // to be set.
    const auto PriceCell = [&](float value) {
        v = value;
        Sym(0, v, R, d, false, true, false);
        Cell.m_bFlash = true;
        Sort(v);
    };
    // Argument a matters only for Hong Kong types; the others format with nf instead. Passing
    // iColor as -1 hands the colour to iSlot, because FillGridRows looks at the slot only when the
    // colour is negative.
    const auto Volume = [&](float value, int iDec, bool a, int iColor, int iSlot) {
        v = value;
        Cell.m_StrText = bHK ? Float2DelvoString2(bShort, v, iDec, a) : Float2String(v, iDec, nf, true);
        Cell.m_iColor = iColor;
        Cell.m_iColorSlot = iSlot;
        Sort(v);
    };
    // Outside futures the cell shows "-" and returns before Sort, so no sort value is given.
    const auto FuturesOnly = [&](float value) {
        v = value;
        Cell.m_iColor = 16;
        if (!bFuture) {
            Cell.m_StrText = L"-";
            return;
        }
        Cell.m_StrText = bHK ? Float2DelvoString2(bShort, v, 0, true) : Float2String(v, 0, nf, true);
        Sort(v);
    };
    // The reference is 0, so the sign of the value decides how it compares.
    const auto Plugin = [&](float value) {
        v = value;
        Sym(4, v, 0, d, true, true, false);
        Sort(v);
    };
    // iDec applies outside Hong Kong only; Hong Kong types use the merchandise's own decimals d.
    const auto Share = [&](float value, int iDec) {
        v = value;
        Cell.m_StrText = bHK ? Float2DelvoString2(bShort, v, d, true) : Float2String(v, iDec, true, true);
        Sort(v);
    };
    // Both prices must exist. With R = 10 and no trade yet, a plain subtraction would show a
    // change of -10 and a fall of 100 percent.
    const float Change = Outside(P.m_fPriceNew) && Outside(R) ? P.m_fPriceNew - R : 0.f;
    // Comes before the switch, while Cell is still blank. Columns 45 and 46 of a warrant never get
    // this far: FormatExtraCell has already answered them.
    if (FormatWarrantTermCell(eHeader, pMerch, Fin, Cell))
        return;

    switch (eHeader) {
    case 0:
        Cell.m_uFormat = kCellFmtLeft;
        Cell.m_StrText.Format(L"%d", iRowNumber);
        Cell.m_iColor = 1;
        Sort(float(iRowNumber));
        return;
    case 1:
        Cell.m_uFormat = kCellFmtLeft;
        Cell.m_StrText = pMerch->GetCode();
        Cell.m_iColor = 46;
        Sort(FLT_MAX);
        return;
    case 2:
        Cell.m_uFormat = kCellFmtLeft;
        Cell.m_StrText = pMerch->m_MerchInfo.m_StrMerchCnName;
        Cell.m_iColor = 45;
        Sort(FLT_MAX);
        return;
    // PriceCell supplies the flash and the sort value, then Sym rewrites the text with the value
    // as its own reference, so it compares as unchanged. The order matters: the second call must
    // win.
    case 3: PriceCell(P.m_fPricePrevClose); Sym(0, v, v, d, false, true, false); return;
    case 4: PriceCell(bFuture ? P.m_fPricePrevAvg : P.m_fPricePrevClose); Sym(0, v, v, d, false, true, false); return;
    case 5: PriceCell(P.m_fPriceOpen); return;
    case 6: PriceCell(P.m_fPriceNew); return;
    case 7: PriceCell(P.m_fPriceAvg); return;
    case 8: PriceCell(P.m_fPriceHigh); return;
    case 9: PriceCell(P.m_fPriceLow); return;
    case 28: PriceCell(P.GetBuyPrice(0)); return;
    case 29: PriceCell(P.GetSellPrice(0)); return;
    case 14:
        v = Change;
        Sym(4, v, 0, d, false, false, false);
        Sort(v);
        return;
    case 15:
        // A change outside zero implies that R is outside zero too, so the division needs no check
        // of its own. R = 10 and a newest price of 10.5 give 0.5 / 10 * 100 = 5.
        v = Outside(Change) ? Change / R * 100.f : 0.f;
        Sym(4, v, 0, 2, false, true, false);
        Sort(v);
        return;
    case 16:
        // The day's range as a percentage of R: high 11, low 9.5 and R = 10 give 15. If any of the
        // three is zero the result is 0.
        v = P.m_fPriceHigh != 0 && P.m_fPriceLow != 0 && R != 0 ? (P.m_fPriceHigh - P.m_fPriceLow) * 100.f / R : 0.f;
        Sym(4, v, 0, 2, false, true, false);
        Sort(v);
        return;
    case 25:
        v = P.m_fRiseRate;
        Sym(4, v, 0, 2, true, true, false);
        Sort(v);
        return;
    case 17:
        v = P.m_fVolumeRate;
        // A ratio is compared with 1.0, not 0: 1.2 counts as above the reference and 0.8 as below.
        Sym(0, v, 1.0, d, nf, true, false);
        Sort(v);
        return;
    case 24: {
        // The balance of bid and ask volume over all levels, each level rounded to a whole number
        // first. B = 300 and S = 100 give 200 / 400 = 0.5, shown and sorted as 50. The result
        // stays within -100 and 100 for volumes that are not negative.
        double B = 0, S = 0;
        for (int i = 0; i < kRealtimeLevels; ++i) {
            B += std::floor(P.GetBuyVolume(i) + 0.5);
            S += std::floor(P.GetSellVolume(i) + 0.5);
        }
        if (Outside(P.m_fPriceNew)) {
            // With both sides empty v stays 0 instead of dividing by zero.
            if (Outside(float(B + S)))
                v = float((B - S) / (B + S));
            // At a price limit the balance is overridden with its extreme, whatever the book
            // holds. The Outside tests matter: an absent upper limit of 0 would otherwise make any
            // positive price count as limit up.
            if (eType == 1) {
                if (Outside(P.m_fPriceLimitUp) && P.m_fPriceNew >= P.m_fPriceLimitUp)
                    v = 1;
                if (Outside(P.m_fPriceLimitDown) && P.m_fPriceLimitDown >= P.m_fPriceNew)
                    v = -1;
            }
        }
        Sym(0, v * 100, 0, d, false, true, false);
        Sort(v * 100);
        return;
    }
    case 18:
        // The center manager's ratio is not kept for the list yet: shown as 0.
        Cell.m_StrText = Float2String(0, d, false, true);
        Sort(0);
        return;
    case 10: Volume(P.m_fVolumeCur, 0, false, 16, -1); if (bHK) Cell.m_StrText = Float2DelvoString2(bShort, v, 0, false); return;
    case 11: Volume(P.m_fVolumeTotal, 2, true, -1, 10); return;
    case 12:
        v = P.m_fAmountTotal;
        Cell.m_StrText = bHK ? Float2DelvoString2(bShort, v, 0, true) : Float2String(v, 0, true, true);
        Cell.m_iColorSlot = 10;
        Sort(v);
        return;
    case 13: FuturesOnly(P.m_fHoldTotal); return;
    case 32: FuturesOnly(P.m_fHoldTotal - P.m_fHoldPrev); return;
    // Volume and the change in holdings are split into two halves: a volume of 1000 with holdings
    // up 200 gives 600 here and 400 in column 66. The two sum to the volume and differ by the
    // change.
    case 65: FuturesOnly((P.m_fVolumeTotal + (P.m_fHoldTotal - P.m_fHoldPrev)) / 2); return;
    case 66: FuturesOnly((P.m_fVolumeTotal - (P.m_fHoldTotal - P.m_fHoldPrev)) / 2); return;
    case 67: FuturesOnly((P.m_fVolumeCur + P.m_fHoldCur) / 2); return;
    case 68: FuturesOnly((P.m_fVolumeCur - P.m_fHoldCur) / 2); return;
    case 69: FuturesOnly(P.m_fHoldCur); return;
    case 30:
    case 31:
        v = eHeader == 30 ? P.GetBuyVolume(0) : P.GetSellVolume(0);
        Cell.m_StrText = bHK ? Float2DelvoString(bShort, v, 0) : Float2String(v, 0, nf, true);
        Cell.m_iColorSlot = 16;
        Sort(v);
        return;
    case 70:
    case 71: Volume(eHeader == 70 ? P.m_fBuyVolume : P.m_fSellVolume, 0, true, -1, 16); return;
    case 89:
        // No sell volume shows 0 instead of dividing by zero; 300 against 200 gives 1.5.
        v = P.m_fSellVolume != 0 ? P.m_fBuyVolume / P.m_fSellVolume : 0.f;
        Cell.m_StrText = Float2String(v, d, nf, true);
        Sort(v);
        return;
    case 75:
        v = P.m_fCapticalFlow;
        Sym(4, v, 0, d, true, true, false);
        Sort(v);
        return;
    case 26: v = P.m_fTradeRate; Cell.m_StrText = Float2String(v, 2, true, true); Sort(v); return;
    case 27: v = P.m_fPeRate; Cell.m_StrText = Float2String(v, d, true, true); Sort(v); return;
    case 76: Share(Fin.GetWord(10), 2); return;
    case 77: Share(Fin.GetWord(11), 0); return;
    case 78: Share(Fin.GetWord(12), d); return;
    // Before the first trade the reference price R takes the place of the newest price, so the
    // value does not drop to 0. Column 88 does the same.
    case 87: Share(Fin.GetWord(11) * (P.m_fPriceNew != 0 ? P.m_fPriceNew : R), d); return;
    case 88: Share(Fin.GetWord(10) * (P.m_fPriceNew != 0 ? P.m_fPriceNew : R), d); return;
    case 79: case 80: case 81: case 82: case 84:
        // The offset maps columns 79 to 82 to words 13 to 16. Column 84 has to name word 18
        // itself, as 84 - 66 would also give 18 only while the sequence stays unbroken by column
        // 83, which reads word 17 in its own case.
        v = Fin.GetWord(eHeader == 84 ? 18 : eHeader - 66);
        Cell.m_StrText = Float2String(v, d, true, true);
        Sort(v);
        return;
    case 83:
        v = Fin.GetWord(17);
        Cell.m_StrText = Float2String(v, d, true, true);
        // Seasons 0 to 3 append the characters 0x3220 to 0x3223; any other season leaves the
        // number alone. The sort value ignores the suffix.
        if (P.m_iSeason >= 0 && P.m_iSeason <= 3)
            Cell.m_StrText += wchar_t(0x3220 + P.m_iSeason);
        Sort(v);
        return;
    case 85: v = Fin.GetWord(19); Cell.m_StrText = Float2String(v, d); Sort(v); return;
    case 86: v = Fin.GetWord(20); Cell.m_StrText = Float2String(v, d, false, true); Sort(v); return;
    case 33: Cell.m_StrText = FormatMarketClock(P.m_TimeCurrent.GetTime(), true); return;
    case 152: Cell.m_StrText = FormatMarketClock(pMerch->m_TimeStamp, false); return;
    case 153:
        Cell.m_StrText = Float2SymbolString(pMerch->m_fPrice, pMerch->m_fPrice, d, false, true);
        return;
    case 154:
        // The percentage from the merchandise's own m_fPrice to the newest price: 20 to 21 gives
        // 5. If either is zero the result is 0.
        v = P.m_fPriceNew != 0 && pMerch->m_fPrice != 0 ? (P.m_fPriceNew - pMerch->m_fPrice) / pMerch->m_fPrice * 100.f : 0.f;
        Sym(4, v, 0, d, false, false, false);
        Sort(v);
        return;
    case 125:
        Cell.m_StrText = MerchIndustryBlockName(*pMerch);
        Sort(FLT_MAX);
        return;
    case 126:
    case 73:
    case 74:
        Cell.m_iKind = T_ReportCell::EKImage;
        if (eHeader != 126) {
            // Columns 73 and 74 read extent values 0 and 1. The value is truncated to a whole
            // number and picks image and label together, so both arrays must keep the same order
            // and length as the range check below. Outside 0 to 3 the cell has neither; column 126
            // sets only the image kind.
            const int n = int(Ext.GetFloat(eHeader - 73));
            static const int kImages[] = {727, 728, 726, 729};
            static const wchar_t* const kLabels[] = {L"买入", L"卖出", L"持有", L"观望"};
            if (n >= 0 && n <= 3) {
                Cell.m_iImage = kImages[n];
                Cell.m_StrText = kLabels[n];
            }
        }
        return;
    case 175: {
        // A zero word 11 gives 0. Otherwise, with extent values of 30 and 20 and a word of 200,
        // the result is 50 / 200 * 100 = 25.
        const float w11 = Fin.GetWord(11);
        Plugin(w11 != 0 ? (Ext.GetFloat(5) + Ext.GetFloat(11)) / w11 * 100.f : 0.f);
        return;
    }
    case 176: Plugin(Ext.GetFloat(28)); return;
    case 177: Plugin(Ext.GetFloat(27)); return;
    default: break;
    }
    // The columns run from the deepest level to the best one: 90 reads sell level 4 and 94 reads
    // level 0, the price column 29 also shows. The buy prices in 100 to 104 and the volumes in 95
    // to 99 and 105 to 109 count down the same way.
    if (eHeader >= 90 && eHeader <= 94) {
        PriceCell(P.GetSellPrice(94 - eHeader));
    } else if (eHeader >= 100 && eHeader <= 104) {
        PriceCell(P.GetBuyPrice(104 - eHeader));
    } else if ((eHeader >= 95 && eHeader <= 99) || (eHeader >= 105 && eHeader <= 109)) {
        v = eHeader <= 99 ? P.GetSellVolume(99 - eHeader) : P.GetBuyVolume(109 - eHeader);
        Cell.m_StrText = bHK ? Float2DelvoString(bShort, v, 0) : Float2String(v, 0, nf, true);
        Cell.m_iColor = 16;
        Sort(v);
    } else if (eHeader >= 127 && eHeader <= 151) {
        // Columns 127 to 151 read extent values 2 to 26.
        Plugin(Ext.GetFloat(eHeader - 125));
    } else if (eHeader >= 155 && eHeader <= 169) {
        // Column 155 becomes index 33 and column 169 index 47. Every third index from 34 to 46 is
        // read with GetInt, the others with GetFloat, so moving a column means checking this list
        // as well.
        const int i = eHeader - 122;
        const bool bInt = i == 34 || i == 37 || i == 40 || i == 43 || i == 46;
        Plugin(bInt ? float(Ext.GetInt(i)) : Ext.GetFloat(i));
    } else if (eHeader >= 170 && eHeader <= 174) {
        Cell.m_StrText = L"-";
        Cell.m_iColor = 1;
    } else {
        // A column without a rule shows a flat zero and keeps its sort value.
        Sym(0, 0, 0, d, false, true, false);
    }
}

// Brings the mark of a name cell in line with the merchandise: a text mark sets the state bit,
// mark text and tip, while another mark or none clears the bit. The draw item is then written in
// both cases.
void CIoViewReport::SetNameCellMark(CGridCellBase* pCell, CMerch* pMerch)
{
    // One lookup per row; nothing is built for a merchandise without a mark.
    GV_DRAWMARK_ITEM Item;
    const bool bMark = InitDrawMarkItem(pMerch, Item) != 0;
    // Leaving early needs both sides to be clear. If the cell still carries an earlier mark, the
    // code goes on so that it gets removed.
    if (!bMark && !pCell->GetDrawMarkItem() && !(pCell->GetState() & GVIS_MARKTEXT))
        return;
    T_MarkData Mark;
    if (bMark && CMarkManager::Instance().QueryMark(pMerch, Mark) && Mark.m_eType == EMT_Text) {
        pCell->SetState(pCell->GetState() | GVIS_MARKTEXT);
        pCell->SetMarkText(Mark.m_StrTip);
        CString StrTip;
        StrTip.Format(CLanguage::GetInistance().TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                      LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName).GetString(), pMerch->GetCode().GetString());
        pCell->SetTipText(StrTip);
    } else {
        // A zero flag tells the cell that there is nothing to draw, which removes a mark that has
        // since been deleted.
        if (!bMark)
            Item.eDrawMarkFlag = 0;
        pCell->SetState(pCell->GetState() & ~DWORD(GVIS_MARKTEXT));
    }
    pCell->SetDrawMarkItem(Item);
}

// Fills the rows from iFirst up to but not including iEnd. Returns true when a column grew, in
// which case the caller must refresh the whole grid. iLastRow receives the last changed row and is
// left as passed in when nothing changed. A null pFlags means that every column is filled.
bool CIoViewReport::FillGridRows(CGridCtrlSys* pGrid, int iFirst, int iEnd, int iNumberBase, bool bFlash,
                                 const T_QuotePushFlag* pFlags, int& iLastRow)
{
    bool bWidened = false;
    for (int iRow = iFirst; iRow < iEnd; ++iRow) {
        CMerch* pRowMerch = RowMerchOf(pGrid, iRow);
        if (!pRowMerch)
            continue;
        ++m_iRowFills;
        bool bRowChanged = false;
        const bool bFuture = CReportScheme::IsFuture(int(pRowMerch->GetReportType()));
        // Bounded by the grid and by m_aHeads, as the two counts may differ.
        for (int iCol = 0; iCol < pGrid->GetColumnCount() && iCol < int(m_aHeads.GetSize()); ++iCol) {
            const int eHeader = m_aHeads[iCol].m_eReportHeader;
            // On a push, columns whose data did not change are skipped before any formatting.
            // Columns 34 and 124 bypass this test and are formatted each time.
            if (pFlags && eHeader != 34 && eHeader != 124 &&
                !IsReportHeaderChanged(CReportScheme::E_ReportHeader(eHeader), bFuture, pFlags))
                continue;
            T_ReportCell Cell;
            FormatCell(eHeader, pRowMerch, iNumberBase + iRow, m_bShortShow != FALSE, Cell);
            CGridCellBase* pCell = pGrid->GetCell(iRow, iCol);
            // Changing the cell type puts a new cell in place, so pCell must be fetched again
            // before it is used.
            if (Cell.m_iKind == T_ReportCell::EKSymbol && pCell && !dynamic_cast<CGridCellSymbol*>(pCell)) {
                pGrid->SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
                pCell = pGrid->GetCell(iRow, iCol);
                bRowChanged = true;
            }
            if (!pCell)
                continue;
            // What the cell draws before the fill: an answer or push that leaves a row as it
            // was (most of them after the close) repaints nothing.
            auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pCell);
            auto* pSys = dynamic_cast<CGridCellSys*>(pCell);
            const int iOldSymbol = pSymbol ? pSymbol->GetShowSymbol() : 0;
            const DWORD dwOldFormat = pCell->GetFormat(), dwOldState = pCell->GetState();
            const COLORREF clrOld = pCell->GetTextClr();
            const int iOldSlot = pSys ? pSys->GetDefaultTextColorIndex() : -1;
            const int iOldBlink = pCell->GetBlinkDirection();
            const DWORD dwOldBlinkStart = pCell->GetBlinkStart();
            const bool bOldMark = pCell->GetDrawMarkItem() != nullptr;
            // This and the other old values must be taken before the setters below run; afterwards
            // the comparison would always find the cell unchanged.
            const bool bTextChanged = Cell.m_StrText != pCell->GetText();
            if (pSymbol)
                pSymbol->SetShowSymbol(Cell.m_iShowSymbol);
            pCell->SetFormat(Cell.m_uFormat);
            pCell->SetText(Cell.m_StrText, bFlash && Cell.m_bFlash ? TRUE : FALSE);
            // A fixed colour takes precedence over a colour slot. With both negative the cell
            // keeps the colour it has.
            if (Cell.m_iColor >= 0)
                pCell->SetTextClr(GetIoViewColor(E_SysColor(Cell.m_iColor)));
            else if (Cell.m_iColorSlot >= 0 && pSys)
                pSys->SetDefaultTextColor(Cell.m_iColorSlot);
            if (Cell.m_bHasSort)
                pCell->SetCompareFloat(Cell.m_fSort);
            if (eHeader == 2)
                SetNameCellMark(pCell, pRowMerch);
            // Marks are not compared by content: a cell that had or now has one always counts as
            // changed, so an edited mark is repainted too.
            const bool bCellChanged =
                bTextChanged || (pSymbol && pSymbol->GetShowSymbol() != iOldSymbol) || pCell->GetFormat() != dwOldFormat ||
                pCell->GetState() != dwOldState || pCell->GetTextClr() != clrOld ||
                (pSys && pSys->GetDefaultTextColorIndex() != iOldSlot) || pCell->GetBlinkDirection() != iOldBlink ||
                pCell->GetBlinkStart() != dwOldBlinkStart || bOldMark || pCell->GetDrawMarkItem() != nullptr;
            if (!bCellChanged)
                continue;
            bRowChanged = true;
            // Painted with the other cells the same round of pushes changed.
            pGrid->DeferRedrawCell(iRow, iCol);
            // A value in its column's font may need more than the column's width: a number cut
            // at the left would read as another number. Columns only grow, so the list does
            // not shift back and forth as values change.
            if (const int iNeed = int(pCell->GetCellExtent(nullptr).cx); iNeed > pGrid->GetColumnWidth(iCol)) {
                pGrid->SetColumnWidth(iCol, iNeed);
                bWidened = true;
            }
        }
        if (bRowChanged)
            iLastRow = iRow;
    }
    return bWidened;
}

// Refreshes the main grid and, when shown, the watch grid beside it. With bAll set pMerch may be
// null; otherwise it names the one row to update. Nothing is done while the window is hidden, so
// the cells keep their old content until a later call.
void CIoViewReport::UpdateGridCells(bool bAll, CMerch* pMerch, bool bFlash, const T_QuotePushFlag* pFlags)
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd() || !IsWindowVisible())
        return;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || (!bAll && !pMerch) || m_aHeads.IsEmpty())
        return;
    // A full fill drops the flags, since rows may now hold other merchandise and each column has
    // to be formatted.
    const T_QuotePushFlag* pPushFlags = bAll ? nullptr : pFlags;
    // Every row, or the one row of the merchandise.
    if (const int iFirst = bAll ? 1 : FindRowOfMerch(pMerch); iFirst > 0) {
        // Row 0 is the header, so data starts at 1. A single row is passed as a range of one: row
        // 7 becomes 7 to 8.
        const int iEnd = bAll ? m_pGrid->GetRowCount() : iFirst + 1;
        int iLastRow = -1;
        // The shown number is this base plus the grid row: a tab starting at index 20 numbers its
        // first row 21. A negative start counts as 0.
        const bool bWidened = FillGridRows(m_pGrid.get(), iFirst, iEnd, std::max(pTab->m_iDataIndexBegin, 0), bFlash,
                                           pPushFlags, iLastRow);
        // A single row needs no full refresh, as its changed cells were already queued by
        // DeferRedrawCell; only a wider column, which shifts those after it, calls for one.
        if (bAll) {
            m_pGrid->Refresh();
            // The live workbook follows the grid half a second later; no timer without one.
            if (const T_BlockDesc* pDesc = GetCurTabBlockDesc(); m_hWnd && pDesc && FindGridWorkbook(pDesc->m_StrBlockName))
                SetTimer(kTimerExcel, 500, nullptr);
        } else if (bWidened) {
            m_pGrid->Refresh();
        }
    }
    if (!IsWatchGridShown())
        return;
    // The watch list beside it: its rows are numbered by their place in the watch list.
    const int iFirst = bAll ? 1 : FindRowOfMerchIn(m_pGrid2.get(), pMerch);
    // The merchandise may be missing from the watch list even when the main grid has it, and the
    // other way round, so each grid looks up its own row.
    if (iFirst < 1)
        return;
    const int iEnd = bAll ? m_pGrid2->GetRowCount() : iFirst + 1;
    int iLastRow = -1;
    const bool bWidened = FillGridRows(m_pGrid2.get(), iFirst, iEnd, m_iWatchFirst, bFlash, pPushFlags, iLastRow);
    if (bAll || bWidened)
        m_pGrid2->Refresh();
}
