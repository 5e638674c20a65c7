/*
 * Turns a merchandise's price, contract and finance data into grid cells, each with a text, a
 * colour and, where it has one, a number to sort by. The column type number selects the content,
 * while the context supplies the view for the colours, the underlying and the wording for the
 * contract kinds. The cache keeps the latest cell per merchandise and column type and reports
 * whether a new one differs. The functions that widen columns measure the cached texts, so cells
 * have to be stored there first. The sort comparison works on the same cell values and recognises
 * a cell without a value by its dash.
 */
#include "ioview/hk/DerivativeList.h"

#include "ioview/base/IoViewBase.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptionProduct.h"
#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kFmtLeft = 0x824;
constexpr DWORD kFmtRight = 0x826;

// The limit itself still counts as zero: 0.00001 does, 0.00002 does not.
bool DerivNearZero(double v)
{
    return std::fabs(v) <= 0.00001;
}

bool IsNoValueText(const CString& s)
{
    return s == L" -" || s == L"-";
}

// CLR_DEFAULT stands for "no colour of its own" and covers a null merchandise, one in no user
// block and a block left at the default colour; the caller then keeps its own choice.
COLORREF DerivUserBlockColor(const CMerch* pMerch)
{
    if (!pMerch)
        return CLR_DEFAULT;
    CUserBlockManager* pUbm = CUserBlockManager::Instance();
    const T_Block* pBlock = pUbm ? pUbm->GetBlock(pMerch) : nullptr;
    return pBlock ? pBlock->m_clrBlock : CLR_DEFAULT;
}

// Follows the Gregorian rule: 2000 and 2024 have 29 days in February, 2100 has 28. A month outside
// 1 to 12 gives 31, so the table is not read out of bounds.
int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return m >= 1 && m <= 12 ? kDays[m - 1] : 31;
}

}  // namespace

// Order counts, and the pointers are compared rather than the merchandises behind them: the same
// entries in another order make a different list.
bool IsSameMerchList(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// ---- cell cache ----------------------------------------------------------------------------------

const T_ReportCellValue* CReportCellCache::Find(const CMerch* pMerch, int iType) const
{
    // The pointer returned leads into the cache. Update overwrites the cell behind it and Erase
    // removes it, so it is for immediate use. Null means that this column was not stored for the
    // merchandise.
    auto it = m_map.find(pMerch);
    if (it == m_map.end())
        return nullptr;
    auto jt = it->second.find(iType);
    return jt == it->second.end() ? nullptr : &jt->second;
}

// Returns whether the cell is new or differs from the stored one; a first cell counts as changed.
bool CReportCellCache::Update(const CMerch* pMerch, int iType, const T_ReportCellValue& cell)
{
    auto& inner = m_map[pMerch];
    auto it = inner.find(iType);
    if (it == inner.end()) {
        inner.emplace(iType, cell);
        return true;
    }
    // The comparison has to come before the assignment. The new cell is stored even when it counts
    // as equal, so members outside the comparison stay current too.
    bool bChanged = it->second.DiffersFrom(cell);
    it->second = cell;
    return bChanged;
}

void CReportCellCache::Erase(const CMerch* pMerch, int iType)
{
    auto it = m_map.find(pMerch);
    if (it == m_map.end())
        return;
    it->second.erase(iType);
    // Removes the merchandise along with its last cell, so that no empty inner maps pile up.
    if (it->second.empty())
        m_map.erase(it);
}

void CReportCellCache::Erase(const CMerch* pMerch)
{
    m_map.erase(pMerch);
}

// ---- classification and gearing -----------------------------------------------------------------

int GetCBBCType(const CMerch* pMerch)
{
    if (!pMerch)
        return 0;
    // The name is fetched in the current display language, so the marks for bull and bear are
    // translated as well before the search.
    CString StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
    const int n = StrName.GetLength();
    CString StrBull = CLanguage::GetInistance().TranslateText(L"IoViewWarrantsReport_2144_0", L"牛");
    CString StrBear = CLanguage::GetInistance().TranslateText(L"IoViewWarrantsReport_2152_0", L"熊");
    int p = StrName.Find(StrBull);
    // The mark must be the last or the last but one character. In a name of 8 characters a mark at
    // index 6 or 7 counts, one at index 3 does not. Find reports the first occurrence, so an
    // earlier one in the name hides a later one. The result is 1 for bull, 2 for bear and 0 for
    // neither.
    if (p >= 0 && (n - p == 1 || n - p == 2))
        return 1;
    p = StrName.Find(StrBear);
    if (p >= 0 && (n - p == 1 || n - p == 2))
        return 2;
    return 0;
}

// The settings for bull and bear contracts: how to tell the kind, what to call it, and a dash
// instead of zero for delta and effective gearing. The kind names are stored unconverted and are
// converted when the cell is made.
T_DerivCellVariant T_DerivCellVariant::BullBear()
{
    T_DerivCellVariant v;
    v.pfnKind = &GetCBBCType;
    v.pszKind1 = L"牛证";
    v.pszKind2 = L"熊证";
    v.bDeltaZeroAsDash = true;
    v.bEffGearingZeroAsDash = true;
    return v;
}

// The underlying's price divided by the contract price times the conversion ratio. An underlying
// at 400, a contract at 0.5 and a ratio of 100 give 400 / 50 = 8. A result of 0 means that it
// can't be worked out: no underlying, no price for it, or a zero divisor.
float GetCBBCGearing(const CMerch* pUnderlying, const CRealtimePrice& realtime, const CFinanceDataNew& finance)
{
    if (!pUnderlying || !pUnderlying->m_pRealtimePrice)
        return 0.f;
    const double x = double(realtime.m_fPriceNew) * finance.GetWord(CFinanceDataNew::EFWConversionRatio);
    if (x == 0)
        return 0.f;
    return float(pUnderlying->m_pRealtimePrice->m_fPriceNew / x);
}

// ---- dates ---------------------------------------------------------------------------------------

int SameDayNextYear(int iDate)
{
    // Takes a date written as year, month and day digits apart and adds a year. 20240229 becomes
    // 20250228, because the day is cut to the length of the month in the new year; 20230228
    // becomes 20240228 and does not move to the 29th.
    int y = iDate / 10000 + 1, m = iDate / 100 % 100, d = iDate % 100;
    if (d > DaysInMonth(y, m))
        d = DaysInMonth(y, m);
    return y * 10000 + m * 100 + d;
}

// Both ends belong to the range, and a bound of 0 leaves that side open. An expiry of 0 fails as
// soon as a begin date is set, but passes with an end date alone.
bool IsExpiryInRange(int iExpiry, int iBegin, int iEnd)
{
    if (iBegin != 0 && iExpiry < iBegin)
        return false;
    if (iEnd != 0 && iExpiry > iEnd)
        return false;
    return true;
}

// ---- sorting -------------------------------------------------------------------------------------

bool DerivCellSortsBefore(const T_ReportCellValue& a, const T_ReportCellValue& b, bool bAscending)
{
    // The grid reverses the arguments for a descending sort, so a cell without a value must
    // answer "after" in ascending order and "before" (of the swapped pair) in descending.
    const bool bNoneA = IsNoValueText(a.strText), bNoneB = IsNoValueText(b.strText);
    // With a empty and b filled, ascending answers false, so a goes after b; descending answers
    // true, which puts the empty cell last again once the arguments are swapped.
    if (bNoneA != bNoneB)
        return bNoneA ? !bAscending : bAscending;
    if (bNoneA)
        return bAscending;
    // Numbers are compared only when both cells carry one; otherwise the texts decide, which is
    // how codes and names are sorted.
    if (a.bNumeric && b.bNumeric) {
        if (a.fValue < b.fValue)
            return true;
        if (a.fValue > b.fValue)
            return false;
        return bAscending;
    }
    int c = a.strText.Compare(b.strText);
    if (c == 0)
        return bAscending;
    return c < 0;
}

// ---- cells ---------------------------------------------------------------------------------------

void GetDerivativeCellValue(const T_DerivCellContext& ctx, CMerch* pMerch, int iType, T_ReportCellValue& cell)
{
    // A null merchandise leaves the caller's cell untouched.
    if (!pMerch)
        return;
    CIoViewBase* pView = ctx.pView;
    // Colours come from the view by slot number; without a view the cell gets CLR_DEFAULT.
    auto Color = [pView](int slot) -> COLORREF {
        return pView ? pView->GetIoViewColor(E_SysColor(slot)) : CLR_DEFAULT;
    };
    // Stand in for a missing price or finance record, so the cases below can read fields without
    // testing pointers.
    static const CRealtimePrice EmptyRt;
    static const CFinanceDataNew EmptyFin;
    const CRealtimePrice& R = pMerch->m_pRealtimePrice ? *pMerch->m_pRealtimePrice : EmptyRt;
    const CFinanceDataNew& Fin = pMerch->m_pFinanceData ? *pMerch->m_pFinanceData : EmptyFin;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const int iKind = int(CIoViewBase::GetMerchKind(pMerch));
    const bool bHK = CReportScheme::IsHKMerch(iKind);
    const bool bF = CReportScheme::IsFuture(iKind);
    const bool bShort = pView ? pView->BeShortShow() != FALSE : true;
    const double r = pMerch->m_pRealtimePrice ? R.m_fPricePrevClose : 0.0;
    const double fRatio = Fin.GetWord(CFinanceDataNew::EFWConversionRatio);

    // P marks a price against the previous close, while Q and Q1 format volumes and amounts, with
    // a separate form for Hong Kong.
    auto P = [&](double x) { return Float2SymbolString(x, r, d, false, true, false, false); };
    auto Q = [&](double x, bool b) {
        return bHK ? Float2DelvoString2(bShort, x, 0, b, false) : Float2String(x, 0, !bF, true, false);
    };
    auto Q1 = [&](double x) {
        return bHK ? Float2DelvoString(bShort, x, 0, false) : Float2String(x, 0, !bF, true, false);
    };
    auto N2 = [](double x) { return Float2String(x, 2, false, true, false); };
    // Sets the number used for sorting. A case that does not call it leaves the cell to be sorted
    // by its text.
    auto Num = [&cell](double v) {
        cell.fValue = float(v);
        cell.bNumeric = 1;
    };

    // Returns before even the format is set, so these types keep what the caller put in the cell.
    if (iType >= 113 && iType <= 116)
        return;  // left as received
    cell.nFormat = kFmtRight;
    switch (iType) {
    case 0:
        cell.strText.Empty();
        // A row number of 0 or less shows as an empty cell.
        if (ctx.iShowRowNo > 0)
            cell.strText.Format(L"%d", ctx.iShowRowNo);
        cell.nFormat = kFmtLeft;
        cell.crFgClr = Color(1);
        Num(ctx.iShowRowNo);
        break;
    case 1:
        cell.strText = pMerch->m_MerchInfo.m_StrMerchCode;
        cell.nFormat = kFmtLeft;
        cell.crFgClr = Color(46);
        break;
    case 2: {
        cell.strText = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
        cell.nFormat = kFmtLeft;
        CUserBlockManager* pUbm = CUserBlockManager::Instance();
        const T_Block* pBlock = pUbm ? pUbm->GetBlock(pMerch) : nullptr;
        if (pBlock)
            cell.crFgClr = pBlock->m_clrBlock == CLR_DEFAULT ? Color(1) : pBlock->m_clrBlock;
        else
            cell.crFgClr = Color(45);
        break;
    }
    case 3:
        cell.strText = Float2SymbolString(R.m_fPricePrevClose, R.m_fPricePrevClose, d, false, true, false, false);
        cell.crFgClr = Color(51);
        Num(R.m_fPricePrevClose);
        break;
    case 4:
        cell.strText = Float2SymbolString(R.GetPreSettle(), R.GetPreSettle(), d, false, true, false, false);
        cell.crFgClr = Color(62);
        Num(R.GetPreSettle());
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: {
        // Slots and values are parallel arrays in the order of types 5 to 9, so a change to one
        // has to be matched in the other.
        static const int kSlots[] = {48, 47, 63, 49, 50};
        const float v[] = {R.m_fPriceOpen, R.m_fPriceNew, R.m_fPriceAvg, R.m_fPriceHigh, R.m_fPriceLow};
        cell.strText = P(v[iType - 5]);
        cell.crFgClr = Color(kSlots[iType - 5]);
        Num(v[iType - 5]);
        break;
    }
    case 10:
        cell.strText = Q(R.m_fVolumeCur, false);
        cell.crFgClr = Color(52);
        Num(R.m_fVolumeCur);
        break;
    case 11:
        cell.strText = Q(R.m_fVolumeTotal, true);
        cell.crFgClr = Color(53);
        Num(R.m_fVolumeTotal);
        break;
    case 12:
        cell.strText = Q(R.m_fAmountTotal, true);
        cell.crFgClr = Color(10);
        Num(R.m_fAmountTotal);
        break;
    case 14: {
        // Sorted by what it shows: the bid's change before the first trade.
        const double bid = R.GetBuyPrice();
        cell.strText = L" -";
        if (R.m_fPriceNew != 0) {
            cell.strText = Float2SymbolString(R.m_fPriceNew - r, 0, d, false, false, false, false);
            // With no trade yet, a bid of 10.20 and a previous close of 10.00, this shows a change
            // of 0.20. When neither branch applies, the dash stays and no number is set.
            Num(R.m_fPriceNew - r);
        } else if (bid != 0 && r != 0) {
            cell.strText = Float2SymbolString(bid - r, 0, d, false, false, false, false);
            Num(bid - r);
        }
        break;
    }
    case 15: {
        const double bid = R.GetBuyPrice();
        cell.strText = L" -";
        double c = 0;
        if (R.m_fPriceNew != 0 && r != 0) {
            c = (R.m_fPriceNew - r) / r * 100;
            cell.strText = Float2SymbolString(c, 0, 2, false, false, false, false);
        } else if (bid != 0 && r != 0) {
            c = (bid - r) / r * 100;
            cell.strText = Float2SymbolString(c, 0, 2, false, false, false, false);
        }
        // The number is set even for the dash, as 0. Sorting looks at the dash first, so such a
        // cell still goes to the end and not among the zeros.
        Num(c);
        break;
    }
    case 16: {
        double a = 0;
        if (R.m_fPriceHigh != 0 && R.m_fPriceLow != 0 && r != 0) {
            // The day's range in percent of the previous close: high 11, low 10 and close 10 give
            // 10.00. The value is its own reference and thus counts as neither rise nor fall.
            a = (R.m_fPriceHigh - R.m_fPriceLow) * 100 / r;
            cell.strText = Float2SymbolString(a, a, 2, false, false, false, false);
        } else {
            cell.strText = L" -";
        }
        cell.crFgClr = Color(61);
        Num(a);
        break;
    }
    case 17:
        cell.strText = Float2SymbolString(R.m_fVolumeRate, 1, 2, true, true, false, false);
        Num(R.m_fVolumeRate);
        break;
    case 24: {
        int64_t B = 0, S = 0;
        for (int i = 0; i < 5; ++i) {
            B = int64_t(B + R.GetBuyVolume(i));
            S = int64_t(S + R.GetSellVolume(i));
        }
        // Bids of 300 against offers of 100 give 50; an empty book gives 0 instead of dividing by
        // zero.
        const double v = B + S != 0 ? double(B - S) * 100 / double(B + S) : 0.0;
        cell.strText = Float2SymbolString(v, 0, 2, false, true, false, false);
        Num(v);
        break;
    }
    case 25:
        cell.strText = Float2SymbolString(R.m_fRiseRate, 0, 2, true, true, false, false);
        Num(R.m_fRiseRate);
        break;
    case 26:
        cell.strText = N2(R.m_fTradeRate);
        Num(R.m_fTradeRate);
        break;
    case 27:
        cell.strText = N2(R.m_fPeRate);
        Num(R.m_fPeRate);
        break;
    case 28:
    case 29: {
        const double v = iType == 28 ? R.GetBuyPrice() : R.GetSellPrice();
        cell.strText = P(v);
        cell.crFgClr = Color(1);
        Num(v);
        break;
    }
    case 30:
    case 31: {
        const double v = iType == 30 ? R.GetBuyVolume() : R.GetSellVolume();
        cell.strText = Q1(v);
        cell.crFgClr = Color(iType == 30 ? 55 : 56);
        Num(v);
        break;
    }
    case 33: {
        const CGmtTime& t = R.m_TimeCurrent.GetTime();
        if (t.GetTime() == 0) {
            cell.strText = L"-";
        } else {
            tm Tm{};
            // Shown in the time of the market rather than of the machine. tm_mon starts at 0,
            // hence the + 1. No number is set, so the column sorts by its text, where the leading
            // zeros keep month, day and time in order.
            GetMarketTm(t, &Tm);
            cell.strText.Format(L"%02d/%02d %02d:%02d", Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min);
        }
        cell.crFgClr = Color(44);
        break;
    }
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
        // Types 36 to 40 map to entries 0 to 4 of the last prices.
        cell.strText = P(R.m_fPriceLast[iType - 36]);
        cell.crFgClr = Color(47);
        Num(R.m_fPriceLast[iType - 36]);
        break;
    case 41:
        cell.strText = ctx.pUnderlying ? ctx.pUnderlying->m_MerchInfo.m_StrMerchCode : CString();
        cell.crFgClr = Color(46);
        break;
    case 42:
        cell.nFormat = kFmtLeft;
        cell.strText.Empty();
        cell.crFgClr = Color(45);
        if (ctx.pUnderlying) {
            // The user block colour of the underlying replaces slot 45 only if there is one. The
            // two leading blanks are part of the text and so count in the measured width.
            cell.strText = L"  " + CUtilTool::GetMerchNameUseLanguage(ctx.pUnderlying, 0);
            COLORREF clr = DerivUserBlockColor(ctx.pUnderlying);
            if (clr != CLR_DEFAULT)
                cell.crFgClr = clr;
        }
        break;
    case 45: {
        const double k = pMerch->m_MerchInfo.m_fStrikePrice;
        // A strike price of practically zero shows as an empty cell rather than as 0.
        cell.strText = DerivNearZero(k) ? CString() : Float2String(k, d, false, false, false);
        cell.crFgClr = Color(1);
        Num(k);
        break;
    }
    case 46: {
        const int e = pMerch->m_MerchInfo.m_iExpiryDate;
        cell.strText.Empty();
        if (e != 0)
            cell.strText.Format(L"%04d-%02d-%02d", e / 10000, e / 100 % 100, e % 100);
        cell.crFgClr = Color(1);
        Num(e);
        break;
    }
    case 49: {
        const double v = Fin.GetWord(CFinanceDataNew::EFWPremium);
        cell.strText = N2(v) + L"%";
        Num(v);
        break;
    }
    case 53: {
        // Without a kind function, or with a kind other than 1 and 2, the text is empty.
        const int k = ctx.variant.pfnKind ? ctx.variant.pfnKind(pMerch) : 0;
        cell.strText = k == 1 ? LgConvertTS(ctx.variant.pszKind1) : k == 2 ? LgConvertTS(ctx.variant.pszKind2) : CString();
        cell.nFormat = kFmtLeft;
        cell.crFgClr = Color(45);
        break;
    }
    case 57: {
        double v = Fin.GetWord(CFinanceDataNew::EFWImpliedVolatility);
        // Tiny remainders are set to exactly 0, so that the text and the sort order both treat
        // them as zero.
        if (DerivNearZero(v))
            v = 0;
        cell.strText = Float2String(v, 2, false, false, false);
        Num(v);
        break;
    }
    case 58: {
        double v = Fin.GetWord(CFinanceDataNew::EFWDelta);
        if (DerivNearZero(v))
            v = 0;
        cell.strText = Float2SymbolString(v, 0, d, false, ctx.variant.bDeltaZeroAsDash, false, false);
        Num(v);
        break;
    }
    case 60: {
        const double G = GetCBBCGearing(ctx.pUnderlying, R, Fin);
        // Gearing 0 means unknown, so the cell shows a dash and gets no number.
        if (G == 0) {
            cell.strText = L"-";
        } else {
            cell.strText = N2(G);
            Num(G);
        }
        break;
    }
    case 61: {
        const double fDelta = Fin.GetWord(CFinanceDataNew::EFWDelta);
        // Gearing times delta: 8 and -0.5 give -4. An unknown gearing makes the product 0, and the
        // variant decides whether that shows as a dash.
        double v = GetCBBCGearing(ctx.pUnderlying, R, Fin) * fDelta;
        if (DerivNearZero(v))
            v = 0;
        cell.strText = Float2String(v, d, false, ctx.variant.bEffGearingZeroAsDash, false);
        Num(v);
        break;
    }
    case 62:
        cell.strText = N2(fRatio);
        Num(fRatio);
        break;
    case 64: {
        const double v = Fin.GetWord(CFinanceDataNew::EFWOutstandingRatio);
        cell.strText = N2(v);
        Num(v);
        break;
    }
    case 70:
        cell.strText = Q(R.m_fVolumeTotal - R.m_fSellVolume, true);
        cell.crFgClr = Color(60);
        Num(R.m_fVolumeTotal - R.m_fSellVolume);
        break;
    case 71:
        cell.strText = Q(R.m_fSellVolume, true);
        cell.crFgClr = Color(59);
        Num(R.m_fSellVolume);
        break;
    case 75:
        cell.strText = Float2SymbolString(R.m_fCapticalFlow, 0, 2, true, true, false, false);
        Num(R.m_fCapticalFlow);
        break;
    case 89: {
        const double v = R.m_fSellVolume != 0 ? double(R.m_fBuyVolume) / R.m_fSellVolume : 0.0;
        cell.strText = N2(v);
        Num(v);
        break;
    }
    case 111: {
        double p = R.m_fPriceNew;
        // Before the first trade the previous close stands in for the price. A price of 0.5 and a
        // ratio of 100 give 50; with neither price the product is 0 and the text stays empty.
        if (DerivNearZero(p))
            p = DerivNearZero(R.m_fPricePrevClose) ? 0.0 : double(R.m_fPricePrevClose);
        const double v = fRatio * p;
        cell.strText = DerivNearZero(v) ? CString() : Float2String(v, d, false, false, false);
        cell.crFgClr = Color(1);
        Num(v);
        break;
    }
    case 112: {
        const double x = Fin.GetWord(CFinanceDataNew::EFWCallLevel);
        cell.strText = Float2String(x, d, false, true, false);
        cell.crFgClr = Color(1);
        Num(x);
        break;
    }
    case 117: {
        // Shown in millions: 25000000 becomes 25.
        const double v = Fin.GetWord(CFinanceDataNew::EFWOutstanding) / 1000000.0;
        cell.strText = Float2String(v, 2, bHK ? true : !bF, true, false);
        Num(v);
        break;
    }
    case 118:
        if (fRatio == 0) {
            cell.strText = L"-";
        } else {
            // A ratio of 100 shows as "1 / 100.00" but sorts as 0.01, the fraction the text stands
            // for.
            cell.strText.Format(L"1 / %.2f", fRatio);
            Num(1.0 / fRatio);
        }
        break;
    default:
        // The book levels count down to the best price: type 90 takes level index 4, type 94 index
        // 0, and likewise in the three ranges below.
        if (iType >= 90 && iType <= 94) {
            const double v = R.GetSellPrice(94 - iType);
            cell.strText = P(v);
            cell.crFgClr = Color(50);
            Num(v);
        } else if (iType >= 95 && iType <= 99) {
            const double v = R.GetSellVolume(99 - iType);
            cell.strText = Q1(v);
            cell.crFgClr = Color(16);
            Num(v);
        } else if (iType >= 100 && iType <= 104) {
            const double v = R.GetBuyPrice(104 - iType);
            cell.strText = P(v);
            cell.crFgClr = Color(50);
            Num(v);
        } else if (iType >= 105 && iType <= 109) {
            const double v = R.GetBuyVolume(109 - iType);
            cell.strText = Q1(v);
            cell.crFgClr = Color(16);
            Num(v);
        } else {
            cell.strText.Empty();
        }
        break;
    }
    // A lone "-" would be read as the fall mark with nothing behind it, so the dash gets a blank
    // in front.
    if (cell.strText == L"-")
        cell.strText = L" -";
    // The grids' cells read a leading '-' as the fall mark and show the text after it, so a
    // plain figure that is negative (a bull contract's premium below its underlying, a bear's
    // effective gearing) gets the flat mark first: its minus sign shows, uncoloured.
    static const int kPlainSigned[] = {26, 27, 49, 57, 61, 112, 117};
    // A premium of "-3.50%" becomes " -3.50%". The length test leaves a single character alone. A
    // new column built with Float2String that can go below zero belongs in the list above.
    if (cell.strText.GetLength() > 1 && cell.strText[0] == L'-' &&
        std::find(std::begin(kPlainSigned), std::end(kPlainSigned), iType) != std::end(kPlainSigned))
        cell.strText = L" " + cell.strText;
}

// Widens columns to fit the cached cells of one merchandise and does not narrow them. It returns
// true if at least one width changed.
bool GrowColumnsToCells(CGridCtrl& grid, const CReportCellCache& cache, const CMerch* pMerch, int iColumns,
                        const std::function<int(int)>& columnType, std::initializer_list<int> arrowTypes)
{
    if (!grid.GetSafeHwnd() || !pMerch)
        return false;
    const int iFixedCols = grid.GetFixedColumnCount();
    bool bWidened = false;
    for (int c = 0; c < std::min(iColumns, grid.GetColumnCount()); ++c) {
        const int iType = columnType(c);
        // The row number column is left out, as are columns with no cached cell yet; those keep
        // their width.
        const T_ReportCellValue* pCell = iType == 0 ? nullptr : cache.Find(pMerch, iType);
        CGridCellBase* pDefault = grid.GetDefaultCell(FALSE, c < iFixedCols);
        if (!pCell || pCell->strText.IsEmpty() || !pDefault)
            continue;
        const CSize size = pDefault->GetTextExtent(pCell->strText, nullptr);
        // Text width, the margin on both sides and 2 spare pixels. A text 40 wide and 16 high with
        // a margin of 3 needs 48, and in an arrow column 16 / 2 + 3 = 11 more, hence 59.
        int iNeed = int(size.cx) + 2 * int(pDefault->GetMargin()) + 2;
        if (std::find(arrowTypes.begin(), arrowTypes.end(), iType) != arrowTypes.end())
            iNeed += int(size.cy) / 2 + 3;
        if (iNeed > grid.GetColumnWidth(c)) {
            grid.SetColumnWidth(c, iNeed);
            bWidened = true;
        }
    }
    return bWidened;
}

// Does the same for the rows now on screen, below the fixed ones. rowMerch may return null for a
// row, which is then passed over.
bool GrowColumnsToVisibleRows(CGridCtrl& grid, const CReportCellCache& cache, int iColumns,
                              const std::function<int(int)>& columnType, const std::function<CMerch*(int)>& rowMerch,
                              std::initializer_list<int> arrowTypes)
{
    if (!grid.GetSafeHwnd())
        return false;
    const CCellRange range = grid.GetVisibleNonFixedCellRange();
    bool bWidened = false;
    for (int r = std::max(grid.GetFixedRowCount(), range.GetMinRow()); r <= range.GetMaxRow(); ++r)
        bWidened = GrowColumnsToCells(grid, cache, rowMerch(r), iColumns, columnType, arrowTypes) || bWidened;
    return bWidened;
}
