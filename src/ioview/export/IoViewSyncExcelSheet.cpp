// What a synchronised sheet holds: row 1 the captions of the block's report columns, then one
// row per merchandise in block order; each cell's text and colour from the merchandise data.
#include "ioview/export/IoViewSyncExcel.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/PlexarDoc.h"
#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/NumberFormat.h"
#include "export/SyncNumberText.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/UtilTool.h"

#include <cmath>
#include <cstring>

namespace {

// These values follow the COLORREF layout, with red in the lowest byte: 32896 is 128 + 128 * 256,
// hence red 128 and green 128. MakeCell passes them on unchanged, so a new colour must keep that
// byte order.
constexpr DWORD kSyncVolumeColor = 32896;  // RGB(128, 128, 0)
constexpr DWORD kSyncRiseColor = 32512;    // RGB(0, 127, 0)
constexpr DWORD kSyncFallColor = 225;      // RGB(225, 0, 0)
constexpr DWORD kSyncFlatColor = 8355711;  // RGB(127, 127, 127)

// The class of a column steers the end of MakeCell: whether the cell is coloured, which colour it
// starts from and whether a leading sign mark is taken off. None leaves the cell uncoloured with
// its text as built, and Explicit takes the colour the case itself chose.
enum E_SyncColorClass { ESyncClsNone, ESyncClsPrice, ESyncClsSigned, ESyncClsVolume, ESyncClsExplicit };

// Sym: a sign mark then the number; a number that carries its own minus keeps it alone.
CString SyncSym(double v, double ref, int dec)
{
    wchar_t buf[syncnum::kTextRoom];
    // With "--1.25" in the buffer the text returned starts at the second character and is "-1.25";
    // "+1.25" and " 0.00" come back whole.
    const int n = syncnum::Symbol(v, ref, dec, true, buf);
    // The mark stands for the sign: "+" before the number, a minus of its own, or a blank.
    if (buf[0] == L'-' && n > 1 && buf[1] == L'-')
        return CString(buf + 1, n - 1);
    return CString(buf, n);
}

CString SyncNum(double v, int dec)
{
    return syncnum::PlainText(v, dec, true);
}

CString SyncVol1(const T_SyncRowSource& S, double v)
{
    return S.m_bHK ? Float2DelvoString(true, v, 0, false) : SyncNum(v, 0);
}

// Two decimal counts are passed because the two forms differ: dec goes to the Hong Kong formatter,
// n to the plain one.
CString SyncVol2(const T_SyncRowSource& S, double v, int dec, int n)
{
    return S.m_bHK ? Float2DelvoString2(true, v, dec, true, false) : SyncNum(v, n);
}

CString SyncVol2Plain(const T_SyncRowSource& S, double v)
{
    return S.m_bHK ? Float2DelvoString2(true, v, 0, false, false) : SyncNum(v, 0);
}

// dec counts only outside Hong Kong; a Hong Kong row takes the merchandise's own decimals instead.
CString SyncHKOr(const T_SyncRowSource& S, double v, int dec)
{
    return S.m_bHK ? Float2DelvoString2(true, v, S.m_iDecimals, true, false) : SyncNum(v, dec);
}

// Reads finance word k, or 0 when the row source carries no finance record or k lies outside it.
// The finance columns can therefore format the result without a test of their own and show the
// text of zero for a merchandise without the data.
float SyncWord(const T_SyncRowSource& S, int k)
{
    return S.m_pafFinance && k >= 0 && k < S.m_iFinanceWords ? S.m_pafFinance[k] : 0.f;
}

// Decides whether WriteMerchRow may skip a row altogether, so a price field that MakeCell shows
// has to be compared here as well; a field left out would not reach the sheet until something else
// moved. The comparison is exact, with no tolerance, and a NaN counts as a difference because it
// is unequal to itself.
bool SyncPriceEqual(const CRealtimePrice& a, const CRealtimePrice& b)
{
    if (!(a.m_TimeCurrent == b.m_TimeCurrent))
        return false;
    // The two arrays are compared index by index and the loop takes its length from the first, so
    // a field added to one must be added to the other at the same place.
    const float fa[] = {a.m_fPriceNew, a.m_fPriceOpen, a.m_fPriceHigh, a.m_fPriceLow, a.m_fPriceAvg,
                        a.m_fPricePrevClose, a.m_fPricePrevAvg, a.m_fVolumeCur, a.m_fVolumeTotal, a.m_fAmountTotal,
                        a.m_fBuyVolume, a.m_fSellVolume, a.m_fHoldPrev, a.m_fHoldCur, a.m_fHoldTotal,
                        a.m_fVolumeRate, a.m_fRiseRate, a.m_fTradeRate, a.m_fPeRate, a.m_fCapticalFlow};
    const float fb[] = {b.m_fPriceNew, b.m_fPriceOpen, b.m_fPriceHigh, b.m_fPriceLow, b.m_fPriceAvg,
                        b.m_fPricePrevClose, b.m_fPricePrevAvg, b.m_fVolumeCur, b.m_fVolumeTotal, b.m_fAmountTotal,
                        b.m_fBuyVolume, b.m_fSellVolume, b.m_fHoldPrev, b.m_fHoldCur, b.m_fHoldTotal,
                        b.m_fVolumeRate, b.m_fRiseRate, b.m_fTradeRate, b.m_fPeRate, b.m_fCapticalFlow};
    for (size_t i = 0; i < sizeof(fa) / sizeof(fa[0]); ++i)
        if (fa[i] != fb[i])
            return false;
    if (a.m_iSeason != b.m_iSeason)
        return false;
    for (int i = 0; i < 5; ++i)
        if (a.GetBuyPrice(i) != b.GetBuyPrice(i) || a.GetSellPrice(i) != b.GetSellPrice(i) ||
            a.GetBuyVolume(i) != b.GetBuyVolume(i) || a.GetSellVolume(i) != b.GetSellVolume(i))
            return false;
    return true;
}

} // namespace

// The counterpart of MakeCell: for a column type it tells whether a price field behind that cell
// differs between the last written price and the current one. When a case in MakeCell starts to
// read another price field, its case here must test that field too, or unforced writes leave the
// old text in the sheet.
bool CIoViewSyncExcel::ColumnMayChange(int iType, const CRealtimePrice& a, const CRealtimePrice& b)
{
    // True while both previous prices stand still. The price columns test it besides their own
    // field, since their sign mark and colour come from a comparison with the reference: an
    // unchanged 10.50 turns from rise to fall when the reference goes from 10.00 to 11.00.
    const bool bRef = a.m_fPricePrevClose == b.m_fPricePrevClose && a.m_fPricePrevAvg == b.m_fPricePrevAvg;
    auto buyPrice = [&](int i) { return a.GetBuyPrice(i) != b.GetBuyPrice(i); };
    auto sellPrice = [&](int i) { return a.GetSellPrice(i) != b.GetSellPrice(i); };
    auto buyVolume = [&](int i) { return a.GetBuyVolume(i) != b.GetBuyVolume(i); };
    auto sellVolume = [&](int i) { return a.GetSellVolume(i) != b.GetSellVolume(i); };
    switch (iType) {
    case 0: case 1: case 2: case 125:
    case 76: case 77: case 78: case 79: case 80: case 81: case 82: case 84: case 85: case 86: case 88:
        return false;  // the row, the names, the finance record: rewritten by forced writes
    case 3: case 4:
        return !bRef;
    case 5:
        return !bRef || a.m_fPriceOpen != b.m_fPriceOpen;
    case 6: case 14: case 15:
        return !bRef || a.m_fPriceNew != b.m_fPriceNew;
    case 7:
        return !bRef || a.m_fPriceAvg != b.m_fPriceAvg;
    case 8:
        return !bRef || a.m_fPriceHigh != b.m_fPriceHigh;
    case 9:
        return !bRef || a.m_fPriceLow != b.m_fPriceLow;
    case 10:
        return a.m_fVolumeCur != b.m_fVolumeCur;
    case 11:
        return a.m_fVolumeTotal != b.m_fVolumeTotal;
    case 12:
        return a.m_fAmountTotal != b.m_fAmountTotal;
    case 16:
        return !bRef || a.m_fPriceHigh != b.m_fPriceHigh || a.m_fPriceLow != b.m_fPriceLow;
    case 13:
        return a.m_fHoldTotal != b.m_fHoldTotal;
    case 17:
        return a.m_fVolumeRate != b.m_fVolumeRate;
    // The cell sums five levels on both sides, so one moved volume at one level is enough to
    // rewrite it.
    case 24:
        for (int i = 0; i < 5; ++i)
            if (buyVolume(i) || sellVolume(i))
                return true;
        return false;
    case 25:
        return a.m_fRiseRate != b.m_fRiseRate;
    case 26:
        return a.m_fTradeRate != b.m_fTradeRate;
    case 27:
        return a.m_fPeRate != b.m_fPeRate;
    case 28:
        return !bRef || buyPrice(0);
    case 29:
        return !bRef || sellPrice(0);
    case 30:
        return buyVolume(0);
    case 31:
        return sellVolume(0);
    case 32:
        return a.m_fHoldTotal != b.m_fHoldTotal || a.m_fHoldPrev != b.m_fHoldPrev;
    case 33:
        return !(a.m_TimeCurrent == b.m_TimeCurrent);
    case 65: case 66:
        return a.m_fHoldTotal != b.m_fHoldTotal || a.m_fHoldPrev != b.m_fHoldPrev ||
               a.m_fVolumeTotal != b.m_fVolumeTotal;
    case 67: case 68:
        return a.m_fVolumeCur != b.m_fVolumeCur || a.m_fHoldCur != b.m_fHoldCur;
    case 69:
        return a.m_fHoldCur != b.m_fHoldCur;
    case 70:
        return a.m_fVolumeTotal != b.m_fVolumeTotal || a.m_fSellVolume != b.m_fSellVolume;
    case 71:
        return a.m_fSellVolume != b.m_fSellVolume;
    case 75:
        return a.m_fCapticalFlow != b.m_fCapticalFlow;
    // Word 17 of the finance record also feeds this cell but is not compared; a new value there
    // arrives with a forced write or together with a new season.
    case 83:
        return a.m_iSeason != b.m_iSeason;
    case 87:
        return a.m_fPriceNew != b.m_fPriceNew;
    case 89:
        return a.m_fBuyVolume != b.m_fBuyVolume || a.m_fSellVolume != b.m_fSellVolume;
    // The types run from the deepest level to the best one: 90 maps to level index 4 and 94 to
    // index 0. The three ranges below count down the same way, and MakeCell uses the same
    // subtraction.
    case 90: case 91: case 92: case 93: case 94:
        return !bRef || sellPrice(94 - iType);
    case 95: case 96: case 97: case 98: case 99:
        return sellVolume(99 - iType);
    case 100: case 101: case 102: case 103: case 104:
        return !bRef || buyPrice(104 - iType);
    case 105: case 106: case 107: case 108: case 109:
        return buyVolume(109 - iType);
    default:
        // Answering true costs only a repeated write, while a wrong false would leave a stale
        // cell. These columns are thus rewritten whenever an unforced write gets past the price
        // comparison.
        return true;  // the rate of the center manager, the signals, the unknown
    }
}

// Builds one cell in two stages: the switch makes the text and picks a colour class, then the
// common tail turns class and sign mark into the final text and colour. iRowIndex is the
// zero-based place in the block and matters only to the row number column. A case that leaves the
// text empty still yields a cell, which blanks what the sheet held.
T_SyncCellValue CIoViewSyncExcel::MakeCell(int iType, const T_SyncRowSource& S, int iRowIndex)
{
    const CRealtimePrice& P = S.m_Price;
    const int d = S.m_iDecimals;
    // The reference for rise and fall: the previous settlement for report type 0, the previous
    // close otherwise. It can be 0, so the cases that divide by it test it first.
    const double R = S.m_bMarketReportType0 ? P.GetPreSettle() : P.m_fPricePrevClose;
    E_SyncColorClass eClass = ESyncClsNone;
    DWORD dwExplicit = 0;
    CString Str;
    // The futures-only columns share this form: a formatted number for a future, a dash for
    // anything else.
    auto futuresForm = [&](double v) { return S.m_bFuture ? SyncVol2(S, v, 0, 0) : CString(L"-"); };
    switch (iType) {
    case 0: {
        wchar_t buf[syncnum::kTextRoom];
        Str = CString(buf, syncnum::Integer(iRowIndex + 1, buf));
        break;
    }
    case 1:
        Str = S.m_pMerch ? S.m_pMerch->GetCode() : CString();
        break;
    case 2:
        Str = S.m_StrName;
        break;
    // The price is compared with itself, so it counts as neither risen nor fallen and ends up in
    // the flat colour.
    case 3:
        Str = SyncSym(P.m_fPricePrevClose, P.m_fPricePrevClose, d);
        eClass = ESyncClsPrice;
        break;
    case 4:
        Str = S.m_bFuture ? SyncSym(P.GetPreSettle(), P.GetPreSettle(), d) : CString(L"-");
        break;
    case 5: case 6: case 7: case 8: case 9: {
        // The order of this array is the order of types 5 to 9; iType - 5 picks the entry, so type
        // 6 takes the new price.
        const float v[] = {P.m_fPriceOpen, P.m_fPriceNew, P.m_fPriceAvg, P.m_fPriceHigh, P.m_fPriceLow};
        Str = SyncSym(v[iType - 5], R, d);
        eClass = ESyncClsPrice;
        break;
    }
    case 10:
        Str = SyncVol2Plain(S, P.m_fVolumeCur);
        eClass = ESyncClsVolume;
        break;
    case 11:
        Str = SyncVol2(S, P.m_fVolumeTotal, 2, 2);
        eClass = ESyncClsVolume;
        break;
    case 12:
        Str = SyncVol2(S, P.m_fAmountTotal, 0, 0);
        eClass = ESyncClsVolume;
        break;
    case 13:
        Str = S.m_bFuture ? SyncVol2(S, P.m_fHoldTotal, 0, 0) : CString(L"-");
        eClass = S.m_bFuture ? ESyncClsVolume : ESyncClsNone;
        break;
    case 14:
        Str = SyncSym(P.m_fPriceNew - R, 0, d);
        eClass = ESyncClsSigned;
        break;
    case 15:
        // Without a traded price or a reference there is no percentage: the text stays empty and
        // the class stays None. With a new price of 10.50 and a reference of 10.00 the result is
        // 0.50 / 10.00 * 100 = 5.00.
        if (P.m_fPriceNew != 0 && R != 0) {
            Str = SyncSym((P.m_fPriceNew - R) / R * 100, 0, 2);
            eClass = ESyncClsSigned;
        }
        break;
    case 16:
        // The day's range as a percentage of the reference: high 11, low 10 and reference 10 give
        // 10.00. Passing the value as its own reference keeps it from being marked as a rise.
        if (P.m_fPriceHigh != 0 && P.m_fPriceLow != 0 && R != 0) {
            double a = (P.m_fPriceHigh - P.m_fPriceLow) * 100 / R;
            Str = SyncSym(a, a, 2);
            eClass = ESyncClsPrice;
        }
        break;
    case 17:
        Str = SyncSym(P.m_fVolumeRate, 1, d);
        break;
    case 18:
        Str = S.m_fRatio != 0 ? syncnum::PlainText(S.m_fRatio * 100, d, false) : CString(L" -");
        break;
    // The balance of the five-level book in percent, from -100 with sellers only to 100 with
    // buyers only. Volumes of 300 bid and 100 offered give 200 * 100 / 400 = 50. Fractions are cut
    // off level by level before summing, and an empty book gives 0 rather than a division by zero.
    case 24: {
        double b = 0, s = 0;
        for (int i = 0; i < 5; ++i) {
            b += std::trunc(P.GetBuyVolume(i));
            s += std::trunc(P.GetSellVolume(i));
        }
        Str = SyncSym(b + s == 0 ? 0 : (b - s) * 100 / (b + s), 0, d);
        eClass = ESyncClsSigned;
        break;
    }
    case 25:
        Str = SyncSym(P.m_fRiseRate, 0, 2);
        break;
    case 26:
        Str = SyncNum(P.m_fTradeRate, 2);
        break;
    case 27:
        Str = SyncNum(P.m_fPeRate, d);
        break;
    case 28:
        Str = SyncSym(P.GetBuyPrice(0), R, d);
        eClass = ESyncClsPrice;
        break;
    case 29:
        Str = SyncSym(P.GetSellPrice(0), R, d);
        eClass = ESyncClsPrice;
        break;
    case 30:
        Str = SyncVol1(S, P.GetBuyVolume(0));
        break;
    case 31:
        Str = SyncVol1(S, P.GetSellVolume(0));
        break;
    case 32:
        Str = S.m_bFuture ? SyncNum(P.m_fHoldTotal - P.m_fHoldPrev, 0) : CString(L"-");
        eClass = S.m_bFuture ? ESyncClsVolume : ESyncClsNone;
        break;
    case 33:
        // A time of 0 means that no quote time is set and shows as a dash. CTime breaks the time
        // down in the local time zone of the machine.
        if (P.m_TimeCurrent.m_Time.GetTime() != 0) {
            CTime t(P.m_TimeCurrent.m_Time.GetTime());
            Str.Format(L"%02d/%02d %02d:%02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(),
                       t.GetSecond());
        } else {
            Str = L"-";
        }
        break;
    // Types 65 and 66 split the total volume by the change in holdings. With a volume of 100 and
    // holdings up by 20 they give (20 + 100) / 2 = 60 and (100 - 20) / 2 = 40, which add up to the
    // volume again. Types 67 and 68 do the same with the current volume and m_fHoldCur.
    case 65:
        Str = futuresForm((P.m_fHoldTotal - P.m_fHoldPrev + P.m_fVolumeTotal) / 2);
        break;
    case 66:
        Str = futuresForm((P.m_fVolumeTotal - (P.m_fHoldTotal - P.m_fHoldPrev)) / 2);
        break;
    case 67:
        Str = futuresForm((P.m_fVolumeCur + P.m_fHoldCur) / 2);
        break;
    case 68:
        Str = futuresForm((P.m_fVolumeCur - P.m_fHoldCur) / 2);
        break;
    case 69:
        Str = futuresForm(P.m_fHoldCur);
        break;
    case 70:
        Str = SyncVol2(S, P.m_fVolumeTotal - P.m_fSellVolume, 0, 0);
        break;
    case 71:
        Str = SyncVol2(S, P.m_fSellVolume, 0, 0);
        break;
    case 73: case 74: {
        int iSignal = iType == 73 ? S.m_iSignal1 : S.m_iSignal2;
        // The range test protects both four-entry tables. Signals 0 and 1 share a symbol and
        // differ in colour only, so the explicit colour has to travel with the text; without
        // plugin signals the cell is empty.
        if (S.m_bSignals && iSignal >= 0 && iSignal <= 3) {
            static const wchar_t* kSymbols[] = {L"▲", L"▲", L"●", L"■"};
            static const DWORD kColors[] = {250, 65280, 65535, 16711680};
            Str = kSymbols[iSignal];
            dwExplicit = kColors[iSignal];
            eClass = ESyncClsExplicit;
        }
        break;
    }
    case 75:
        Str = SyncSym(P.m_fCapticalFlow, 0, d);
        eClass = ESyncClsSigned;
        break;
    // In the finance cases up to type 86 the word number is the column type less 66: 76 reads word
    // 10, 86 reads word 20. Some are divided by 10000 and so shown in units of ten thousand:
    // 2500000 becomes 250.
    case 76:
        Str = SyncHKOr(S, SyncWord(S, 10) / 10000, 2);
        break;
    case 77:
        Str = SyncHKOr(S, SyncWord(S, 11) / 10000, 0);
        break;
    case 78:
        Str = SyncHKOr(S, SyncWord(S, 12) / 10000, d);
        break;
    case 79:
        Str = SyncNum(SyncWord(S, 13) / 10000, d);
        break;
    case 81:
        Str = SyncNum(SyncWord(S, 15) / 10000, d);
        break;
    case 80: case 82: case 84: case 86:
        Str = SyncNum(SyncWord(S, 14 + (iType - 80)), d);
        break;
    case 83:
        Str = SyncNum(SyncWord(S, 17), d);
        // U+3220 is the parenthesised Chinese numeral one and the next three follow it, so seasons
        // 0 to 3 append the numerals one to four. A season outside that range adds nothing.
        if (P.m_iSeason >= 0 && P.m_iSeason <= 3)
            Str += wchar_t(0x3220 + P.m_iSeason);
        break;
    case 85:
        Str = syncnum::PlainText(SyncWord(S, 19), d, false);
        break;
    case 87:
        // The word is widened to double before the product, because a large count times a price
        // can exceed the digits a float holds.
        Str = SyncHKOr(S, double(SyncWord(S, 11)) * P.m_fPriceNew / 10000, d);
        break;
    case 88:
        Str = SyncHKOr(S, S.m_fField88 / 10000, d);
        break;
    case 89:
        // No sell volume gives 0 instead of a division by zero.
        Str = SyncNum(P.m_fSellVolume == 0 ? 0 : P.m_fBuyVolume / P.m_fSellVolume, d);
        break;
    case 90: case 91: case 92: case 93: case 94:
        Str = SyncSym(P.GetSellPrice(94 - iType), R, d);
        eClass = ESyncClsPrice;
        break;
    case 95: case 96: case 97: case 98: case 99:
        Str = SyncVol1(S, P.GetSellVolume(99 - iType));
        eClass = ESyncClsVolume;
        break;
    case 100: case 101: case 102: case 103: case 104:
        Str = SyncSym(P.GetBuyPrice(104 - iType), R, d);
        eClass = ESyncClsPrice;
        break;
    case 105: case 106: case 107: case 108: case 109:
        Str = SyncVol1(S, P.GetBuyVolume(109 - iType));
        eClass = ESyncClsVolume;
        break;
    case 125:
        Str = S.m_StrIndustry;
        break;
    default:
        // An unlisted type gets a formatted zero, uncoloured, so the column is filled rather than
        // skipped.
        Str = SyncSym(0, 0, 1);
        break;
    }

    T_SyncCellValue Cell;
    // The colour rule: the column's class gives the start; a sign mark decides the colour.
    bool bStrip = eClass == ESyncClsPrice;
    // Price, signed and volume cells carry a colour. Volume starts from its own colour, the other
    // two from 0 until a mark decides.
    Cell.m_dwColorFlag = (eClass == ESyncClsPrice || eClass == ESyncClsSigned || eClass == ESyncClsVolume) ? 1 : 0;
    Cell.m_dwColor = eClass == ESyncClsVolume ? kSyncVolumeColor : 0;
    if (eClass == ESyncClsExplicit) {
        Cell.m_dwColorFlag = 1;
        Cell.m_dwColor = dwExplicit;
    } else if (Str.GetLength() > 1 && Cell.m_dwColorFlag) {
        // Traced through: a price "-9.80" becomes "9.80" in the fall colour, since only the colour
        // has to tell the direction. A signed "-1.25" keeps its minus, while "+1.25" loses the
        // plus and takes the rise colour. A volume "1234" has no mark and keeps the volume colour.
        // A lone "-" is too short to get here and so stays a dash.
        wchar_t c = Str[0];
        if (c == L'+') {
            Cell.m_dwColor = kSyncRiseColor;
            bStrip = true;
        } else if (c == L'-') {
            Cell.m_dwColor = kSyncFallColor;
        } else {
            if (c != L' ')
                bStrip = false;
            // A volume keeps its own colour when no sign is present; only prices and signed
            // figures fall back to the flat colour.
            if (Cell.m_dwColor != kSyncVolumeColor)
                Cell.m_dwColor = kSyncFlatColor;
        }
        if (bStrip)
            Str.TrimLeft(L" +-");
    }
    Cell.m_StrText = Str;
    return Cell;
}

// Returns the number of columns, 0 when there is no report scheme. The fixed-column count the
// scheme hands back is not used here.
int CIoViewSyncExcel::GetHeadInfoList(int iReportType, CArray<T_HeadInfo, const T_HeadInfo&>& aHeads)
{
    aHeads.RemoveAll();
    int iFixed = 0;
    if (CReportScheme* pScheme = CReportScheme::Instance())
        pScheme->GetReportHeadInfoList(iReportType, aHeads, iFixed);
    return int(aHeads.GetSize());
}

// The captions come in the same order as the types from ColumnTypes, as both walk the list of
// GetHeadInfoList; that keeps a caption above its data. They are returned unconverted, and
// WriteHeaderRow converts them for the display language.
int CIoViewSyncExcel::GetColumnCaptions(int iReportType, CStringArray& aCaptions)
{
    aCaptions.RemoveAll();
    CArray<T_HeadInfo, const T_HeadInfo&> aHeads;
    GetHeadInfoList(iReportType, aHeads);
    for (INT_PTR i = 0; i < aHeads.GetSize(); ++i)
        aCaptions.Add(aHeads[i].m_StrHeadNameCn);
    return int(aCaptions.GetSize());
}

// Gathers what MakeCell needs into S. The caller passes a fresh S: what is not looked up keeps its
// initial value. bAll is true for a full write of the row and false when only moved columns
// follow.
bool CIoViewSyncExcel::BuildRowSource(CMerch* pMerch, T_SyncRowSource& S, const T_SyncColumns& Columns,
                                      bool bAll) const
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return false;
    S.m_pMerch = pMerch;
    // The price is copied, so the cells of the row and the test for moved columns work on the same
    // figures.
    S.m_Price = *pMerch->m_pRealtimePrice;
    S.m_iDecimals = pMerch->m_MerchInfo.m_iSaveDec;
    const int iReportType = int(pMerch->GetReportType());
    S.m_bHK = CReportScheme::IsHKMerch(iReportType);
    S.m_bFuture = CReportScheme::IsFuture(iReportType);
    S.m_bMarketReportType0 = iReportType == 0;
    // Only what the block's columns show is looked up.
    if (pMerch->m_pFinanceData && Columns.m_bFinance) {
        // One buffer per thread, shared by successive calls: S only points into it, so the next
        // call on the same thread that fills it overwrites the words of an earlier S. Make the
        // cells of a row before building the next source.
        static thread_local float s_afWords[CFinanceDataNew::kWordCount];
        for (int k = 0; k < CFinanceDataNew::kWordCount; ++k)
            s_afWords[k] = pMerch->m_pFinanceData->GetWord(k);
        S.m_pafFinance = s_afWords;
        S.m_iFinanceWords = CFinanceDataNew::kWordCount;
    }
    if (Columns.m_bSignals)
        if (auto it = m_mapPluginSignals.find(pMerch); it != m_mapPluginSignals.end()) {
            S.m_bSignals = true;
            S.m_iSignal1 = it->second.m_iSignal1;
            S.m_iSignal2 = it->second.m_iSignal2;
        }
    if (Columns.m_bRatio)
        if (CAbsCenterManager* pCenter = GetCenterManager())
            S.m_fRatio = pCenter->GetMerchRatio(pMerch);
    // The name, the industry and field 88 only feed columns that unforced writes of a row
    // written before leave alone.
    if (Columns.m_bField88 && bAll) {
        float f88 = 0;
        GetMerchFieldFloat(pMerch, 88, &f88);
        S.m_fField88 = f88;
    }
    if (Columns.m_bName && bAll)
        S.m_StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
    if (Columns.m_bIndustry && bAll && IsLine5Program()) {
        S.m_StrIndustry = line5::MerchIndustryName(pMerch);
    } else if (Columns.m_bIndustry && bAll) {
        CBlockConfig* pConfig = CBlockConfig::Instance();
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
        if (pConfig)
            pConfig->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
        // The first industry block in the returned order gives the name. Without a block
        // configuration the array is empty, so pConfig is not used inside the loop.
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
            const int iBlockId = aBlocks[i]->m_blockInfo.m_iBlockId;
            if (pConfig->IsIndustryBlock(iBlockId)) {
                S.m_StrIndustry = LgConvertTS(pConfig->GetBlockName(iBlockId));
                break;
            }
        }
    }
    return true;
}

// Reads the column list of a report type once and keeps it, an empty list included. Along with the
// types it notes which lookups those columns require, so that BuildRowSource can leave out the
// rest on frequent price updates.
const CIoViewSyncExcel::T_SyncColumns& CIoViewSyncExcel::ColumnTypes(int iReportType)
{
    auto it = m_mapColumnTypes.find(iReportType);
    if (it != m_mapColumnTypes.end())
        return it->second;
    T_SyncColumns& Columns = m_mapColumnTypes[iReportType];
    CArray<T_HeadInfo, const T_HeadInfo&> aHeads;
    GetHeadInfoList(iReportType, aHeads);
    for (INT_PTR j = 0; j < aHeads.GetSize(); ++j) {
        const int t = int(CReportScheme::GetReportHeaderEType(aHeads[j].m_StrHeadNameCn));
        Columns.m_aTypes.push_back(t);
        // The range takes in all finance columns, also 83 and 87, which combine a finance word
        // with a price field. A new finance column outside 76 to 88 needs this test widened, or
        // SyncWord returns 0 for it.
        Columns.m_bFinance |= t >= 76 && t <= 88;
        Columns.m_bSignals |= t == 73 || t == 74;
        Columns.m_bRatio |= t == 18;
        Columns.m_bField88 |= t == 88;
        Columns.m_bName |= t == 2;
        Columns.m_bIndustry |= t == 125;
    }
    return Columns;
}

// Tests by address whether Block is an element of m_aSyncBlocks itself. A copy with the same name
// answers false, which keeps copies away from the remembered row numbers.
bool CIoViewSyncExcel::IsSyncBlock(const T_Block& Block) const
{
    const INT_PTR n = m_aSyncBlocks.GetSize();
    return n > 0 && &Block >= &m_aSyncBlocks[0] && &Block <= &m_aSyncBlocks[n - 1];
}

// Drops the remembered row numbers of a block so that the next update by merchandise rebuilds
// them. They are positions in the block's list and no longer fit once that list changes. The last
// written prices stay.
void CIoViewSyncExcel::ForgetRows(const CString& StrBlockName)
{
    auto it = m_mapPriceCopies.find(StrBlockName);
    if (it == m_mapPriceCopies.end() || !it->second.m_bRows)
        return;
    it->second.m_bRows = false;
    // -1 has to be restored here because the rebuild sets the first row only where it is negative;
    // a merchandise no longer listed keeps -1 and is then not written.
    for (auto& Entry : it->second.m_mapMerchs)
        Entry.second.m_iFirstRow = Entry.second.m_iLastRow = -1;
}

// With iRow at 0 or above it writes that place only; a negative iRow means every place where the
// block lists the merchandise. It returns 1 when the row was handled, also when nothing had moved,
// and 0 when it could not be written.
int CIoViewSyncExcel::WriteMerchRow(const T_Block& Block, CMerch* pMerch, bool bForce, int iRow)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return 0;
    T_SyncBlockCopies& Copies = m_mapPriceCopies[Block.m_StrName];
    // The rows to write: the given one, or every row that lists the merchandise (known once
    // per synchronised block: every price update asks).
    const int nMerchs = int(Block.m_aMerchs.GetSize());
    int iFirst = iRow, iLast = iRow;
    T_SyncRowCopy* pCopy = nullptr;
    if (iRow >= 0) {
        if (iRow >= nMerchs)
            return 0;
    } else if (IsSyncBlock(Block)) {
        if (!Copies.m_bRows) {
            // A merchandise may be listed more than once. At places 2 and 5 it gets first row 2
            // and last row 5, and the write loop passes over the others in between.
            for (int i = 0; i < nMerchs; ++i) {
                T_SyncRowCopy& Rows = Copies.m_mapMerchs[Block.m_aMerchs[i]];
                if (Rows.m_iFirstRow < 0)
                    Rows.m_iFirstRow = i;
                Rows.m_iLastRow = i;
            }
            Copies.m_bRows = true;
        }
        auto it = Copies.m_mapMerchs.find(pMerch);
        if (it == Copies.m_mapMerchs.end() || it->second.m_iFirstRow < 0)
            return 0;
        pCopy = &it->second;
        iFirst = pCopy->m_iFirstRow;
        iLast = pCopy->m_iLastRow;
    } else {
        // A block outside the synchronised list has no remembered rows: search for the first place
        // and let the loop below look through the rest of the list.
        for (iFirst = 0; iFirst < nMerchs && Block.m_aMerchs[iFirst] != pMerch; ++iFirst) {
        }
        if (iFirst == nMerchs)
            return 0;
        iLast = nMerchs - 1;
    }
    // The price the block's rows of this merchandise were last written from.
    if (!pCopy) {
        // Looks without inserting; the entry is made only after a write has gone through.
        auto it = Copies.m_mapMerchs.find(pMerch);
        if (it != Copies.m_mapMerchs.end())
            pCopy = &it->second;
    }
    const bool bCopy = pCopy && pCopy->m_bPrice;
    // The cheap way out for a price update that changes nothing shown, taken before columns are
    // looked up or a row source is built.
    if (!bForce && bCopy && SyncPriceEqual(pCopy->m_Price, *pMerch->m_pRealtimePrice))
        return 1;
    const T_SyncColumns& Columns = ColumnTypes(Block.m_iHeadType);
    const std::vector<int>& aTypes = Columns.m_aTypes;
    if (aTypes.empty())
        return 0;
    // Unforced: the columns whose inputs moved since the row was last written.
    const CRealtimePrice* pOld = !bForce && bCopy ? &pCopy->m_Price : nullptr;
    T_SyncRowSource S;
    if (!BuildRowSource(pMerch, S, Columns, !pOld))
        return 0;
    CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread();
    // Leaving here, before the price is stored, means that a later call does not take this row for
    // written.
    if (!pThread)
        return 0;
    // A member buffer reused from call to call, so frequent updates need not allocate it anew; it
    // must be cleared before use.
    std::vector<T_SyncCell>& aCells = m_aRowCells;
    aCells.clear();
    for (int iRowIndex = iFirst; iRowIndex <= iLast; ++iRowIndex) {
        if (Block.m_aMerchs[iRowIndex] != pMerch)
            continue;
        for (size_t j = 0; j < aTypes.size(); ++j) {
            if (pOld && !ColumnMayChange(aTypes[j], *pOld, S.m_Price))
                continue;
            T_SyncCellValue Value = MakeCell(aTypes[j], S, iRowIndex);
            T_SyncCell& Cell = aCells.emplace_back();
            // Sheet rows count from 1 and row 1 holds the captions, so place 0 goes to row 2.
            // Columns count from 1 as well.
            Cell.m_wRow = WORD(iRowIndex + 2);
            Cell.m_wColumn = WORD(j + 1);
            Cell.m_StrText = std::move(Value.m_StrText);
            Cell.m_dwColorFlag = Value.m_dwColorFlag;
            Cell.m_dwColor = Value.m_dwColor;
        }
    }
    // The list can be empty when the moved fields feed none of the block's columns; the price is
    // still stored below, as the row is up to date with it.
    if (!aCells.empty())
        pThread->QueueCells(GetSheetName(Block.m_StrName), aCells);
    if (!pCopy)
        pCopy = &Copies.m_mapMerchs[pMerch];
    // This must come after the loop: pOld points at this very copy, and overwriting it earlier
    // would make the columns look unchanged.
    pCopy->m_Price = *pMerch->m_pRealtimePrice;
    pCopy->m_bPrice = true;
    return 1;
}

// Returns 0 without columns or without the export thread, and WriteBlock then stops before the
// data rows.
int CIoViewSyncExcel::WriteHeaderRow(const T_Block& Block)
{
    CStringArray aCaptions;
    if (!GetColumnCaptions(Block.m_iHeadType, aCaptions))
        return 0;
    CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread();
    if (!pThread)
        return 0;
    const CString StrSheet = GetSheetName(Block.m_StrName);
    for (INT_PTR j = 0; j < aCaptions.GetSize(); ++j)
        pThread->QueueCell(StrSheet, 1, WORD(j + 1), LgConvertTS(aCaptions[j]), 0, 0, 1);
    return 1;
}

int CIoViewSyncExcel::ClearBlockArea(const T_Block& Block)
{
    CStringArray aCaptions;
    GetColumnCaptions(Block.m_iHeadType, aCaptions);
    // Ten merchandises give 12, the number of the row after the last data row 11. AppendMerchRows
    // blanks the row at the same place below its own rows.
    if (CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread())
        pThread->ClearArea(GetSheetName(Block.m_StrName), int(Block.m_aMerchs.GetSize()) + 2,
                           int(aCaptions.GetSize()));
    return 1;
}

// Clears first, then writes the captions and the rows, since clearing later would remove what was
// just written.
int CIoViewSyncExcel::WriteBlock(const T_Block& Block)
{
    ClearBlockArea(Block);
    if (!WriteHeaderRow(Block))
        return 0;
    for (int i = 0; i < int(Block.m_aMerchs.GetSize()); ++i)
        if (CMerch* pMerch = Block.m_aMerchs[i])
            WriteMerchRow(Block, pMerch, true, i);
    return 1;
}

// Writes only the rows that come after the iHeld ones already in the sheet. Block must still be
// the list before the addition, with iHeld entries: WriteMerchRow checks that the merchandise
// stands at the given place, and aNew[i] stands at iHeld + i only then.
int CIoViewSyncExcel::AppendMerchRows(const T_Block& Block, int iHeld, const CArray<CMerch*, CMerch*>& aNew)
{
    // The list is extended in a local copy, so the caller's block stays as it is.
    T_Block Copy = Block;
    Copy.m_aMerchs.Append(aNew);
    for (int i = 0; i < int(aNew.GetSize()); ++i)
        WriteMerchRow(Copy, aNew[i], true, iHeld + i);
    CStringArray aCaptions;
    GetColumnCaptions(Block.m_iHeadType, aCaptions);
    CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread();
    if (!pThread)
        return 1;
    const CString StrSheet = GetSheetName(Block.m_StrName);
    for (INT_PTR j = 0; j < aCaptions.GetSize(); ++j)
        pThread->QueueCell(StrSheet, WORD(iHeld + aNew.GetSize() + 2), WORD(j + 1), L"", 0, 0, 0);
    pThread->ShowExcel();
    return 1;
}
