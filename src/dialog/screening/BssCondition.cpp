/*
 * Decides whether a merchandise meets a task's conditions, working from copies. The BssCopy
 * functions take what the live merchandise holds into a T_BssMerchData; BssTestTask then puts the
 * conditions through BssTestCell, which reads its operands with BssFieldValue. Missing data
 * travels as kBssInvalidValue from the helpers up to BssTestCell, where it makes the condition
 * false. Before any of that, BssGetDataNeeds scans the same conditions to tell which kinds of data
 * have to be fetched.
 */
#include "dialog/screening/BssCondition.h"

#include "centerhub/PluginDataStore.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"

#include <cmath>

namespace {

constexpr float kBssNearZero = 1e-5f;

bool BssNearZero(float f) { return std::fabs(f) <= kBssNearZero; }

// The realtime member a quote row names.
float BssPriceMember(const CRealtimePrice& P, int32_t iSource, bool& bKnown)
{
    bKnown = true;
    switch (iSource) {
    case EBPFPriceNew: return P.m_fPriceNew;
    case EBPFPriceOpen: return P.m_fPriceOpen;
    case EBPFPriceHigh: return P.m_fPriceHigh;
    case EBPFPriceLow: return P.m_fPriceLow;
    case EBPFPricePrevClose: return P.m_fPricePrevClose;
    case EBPFVolumeTotal: return P.m_fVolumeTotal;
    case EBPFAmountTotal: return P.m_fAmountTotal;
    case EBPFVolumeRate: return P.m_fVolumeRate;
    case EBPFBuyPrice1: return P.GetBuyPrice(0);
    case EBPFSellPrice1: return P.GetSellPrice(0);
    case EBPFPricePrevSettle: return P.GetPreSettle();
    case EBPFGrossOI: return P.m_fGrossOI;
    default: break;
    }
    bKnown = false;
    return kBssInvalidValue;
}

float BssFinanceFigure(const CFinanceDataNew& F, int32_t iSource)
{
    // Derived from two sheet figures, both of which must be positive: assets of 500 and equity of
    // 200 give 300.
    if (iSource == EBFWTotalLiabilities) {
        const float fAssets = F.GetSheet(EFSTotalAssets), fEquity = F.GetSheet(EFSShareholdersEquity);
        return fAssets > 0 && fEquity > 0 ? fAssets - fEquity : kBssInvalidValue;
    }
    // Profit per share over all shares: a profit of 30 on 60 shares gives 0.5. A profit of exactly
    // 0 counts as missing.
    if (iSource == EBFWDilutedEps) {
        const float fShares = F.GetWord(EBFWTotalShares);
        return fShares > 0 && F.GetSheet(EFSProfitAttributable) != 0 ? F.GetSheet(EFSProfitAttributable) / fShares
                                                                      : kBssInvalidValue;
    }
    // Sheet figures are numbered from kBssSheetSource up, so kBssSheetSource + 3 reads sheet entry
    // 3; lower sources are words. The two derived sources above have to be caught before this
    // split.
    if (iSource >= kBssSheetSource)
        return F.GetSheet(iSource - kBssSheetSource);
    return F.GetWord(iSource);
}

// A finance row's figure of the copy; invalid without a finance record.
float BssFinanceOf(const T_BssMerchData& D, int iId)
{
    const T_BssItem* p = FindBssItem(iId);
    if (!D.bFinance || !p || p->category != EBCFinance || p->source == kBssComputed)
        return kBssInvalidValue;
    return BssFinanceFigure(D.Finance, p->source);
}

float BssReferencePrice(const CRealtimePrice& P)
{
    // A new price of about zero counts as no price yet, and the previous close stands in for it.
    return BssNearZero(P.m_fPriceNew) ? P.m_fPricePrevClose : P.m_fPriceNew;
}

float BssRatio(float fNum, float fDen, float fScale)
{
    if (fNum == kBssInvalidValue || fDen == kBssInvalidValue || BssNearZero(fDen))
        return kBssInvalidValue;
    return fNum / fDen * fScale;
}

// The previous day of a day field: P the bar before last, Q the bar before P.
bool BssPreviousDay(const T_BssMerchData& D, CKLine& P, CKLine& Q)
{
    // The last bar is the current day, so three bars are the minimum: with n = 3, P is bar 1 and Q
    // is bar 0.
    const size_t n = D.DayBars.size();
    if (!D.bDaySeries || n <= 2)
        return false;
    P = D.DayBars[n - 2];
    Q = D.DayBars[n - 3];
    return true;
}

void BssSumLevels(const CRealtimePrice& P, float& fBuy, float& fSell)
{
    fBuy = fSell = 0;
    for (int i = 0; i < kRealtimeLevels; ++i) {
        fBuy += P.GetBuyVolume(i);
        fSell += P.GetSellVolume(i);
    }
}

// Turns a one-bit flag into the key of the Indicators map: 8 gives 3. A flag of 0 or with several
// bits gives -1.
int BssBitOf(uint32_t uFlag)
{
    for (int i = 0; i < 32; ++i)
        if (uFlag == (1u << i))
            return i;
    return -1;
}

float BssComputed(int iId, const T_BssMerchData& D, bool bPrevious, bool& bHandled)
{
    // bHandled tells a field computed here, whose invalid result is final, from one that
    // BssFieldValue still has to look up in the table.
    bHandled = true;
    const CRealtimePrice& P = D.Realtime;
    CKLine Pb, Qb;
    switch (iId) {
    case 28:
    case 29: {
        const size_t n = D.MonthBars.size();
        const size_t need = bPrevious ? 2 : 1;
        if (!D.bMonthSeries || n < need)
            return kBssInvalidValue;
        const CKLine& K = D.MonthBars[n - need];
        return iId == 28 ? K.m_fPriceHigh : K.m_fPriceLow;
    }
    // Change in per cent of the close before: a new price of 11 on a previous close of 10 gives
    // 10. The previous value does the same with the closes of P and Q.
    case 107:
        if (!bPrevious)
            return P.m_fPricePrevClose > kBssNearZero ? (P.m_fPriceNew - P.m_fPricePrevClose) * 100.f / P.m_fPricePrevClose
                                                      : kBssInvalidValue;
        if (!BssPreviousDay(D, Pb, Qb) || BssNearZero(Qb.m_fPriceClose))
            return kBssInvalidValue;
        return (Pb.m_fPriceClose - Qb.m_fPriceClose) * 100.f / Qb.m_fPriceClose;
    // The day's span in per cent of the close before: high 11, low 9 and previous close 10 give
    // 20.
    case 108:
        if (!bPrevious)
            return P.m_fPricePrevClose > kBssNearZero ? (P.m_fPriceHigh - P.m_fPriceLow) * 100.f / P.m_fPricePrevClose
                                                      : kBssInvalidValue;
        if (!BssPreviousDay(D, Pb, Qb) || BssNearZero(Qb.m_fPriceClose))
            return kBssInvalidValue;
        return (Pb.m_fPriceHigh - Pb.m_fPriceLow) * 100.f / Qb.m_fPriceClose;
    // Buy against sell volume over all levels: 300 against 100 gives 50 for field 110 and 200 for
    // field 111. The copy holds current levels only, so there is no previous value.
    case 110:
    case 111: {
        if (bPrevious)
            return kBssInvalidValue;
        float b = 0, s = 0;
        BssSumLevels(P, b, s);
        if (iId == 111)
            return b - s;
        return BssNearZero(s) ? kBssInvalidValue : (b - s) * 100.f / (b + s);
    }
    case 114:
        if (!bPrevious)
            return P.m_fPriceNew - P.m_fPricePrevClose;
        if (!BssPreviousDay(D, Pb, Qb))
            return kBssInvalidValue;
        return Pb.m_fPriceClose - Qb.m_fPriceClose;
    case 117:
        // The merchandise record carries no conversion price in this market's data.
        return kBssInvalidValue;
    case 200:
    case 201:
    case 206:
    case 212:
    case 213:
    case 214: {
        if (bPrevious || !D.bFinance)
            return kBssInvalidValue;
        const float ref = BssReferencePrice(P);
        // With a reference price of 10, a figure of 0.5 in field 220 makes field 200 equal 20, and
        // 0.2 in field 219 makes field 212 equal 2 per cent.
        switch (iId) {
        case 200: return BssRatio(ref, BssFinanceOf(D, 220), 1.f);
        case 201: return BssRatio(ref, BssFinanceOf(D, 217), 1.f);
        case 206: {
            const float circ = BssFinanceOf(D, 205);
            return circ == kBssInvalidValue ? kBssInvalidValue : circ * ref;
        }
        case 212: return BssRatio(BssFinanceOf(D, 219), ref, 100.f);
        case 213: return BssRatio(BssFinanceOf(D, 208), BssFinanceOf(D, 207), 100.f);
        default: {
            // Return on equity: the net profit per cent of the net assets.
            const float assets = BssFinanceOf(D, 207), debts = BssFinanceOf(D, 208);
            // Checked before the subtraction, since an invalid mark taken into it would come out
            // as an ordinary number that BssRatio cannot recognise. A profit of 30 on assets of
            // 500 and debts of 200 gives 10.
            if (assets == kBssInvalidValue || debts == kBssInvalidValue)
                return kBssInvalidValue;
            return BssRatio(BssFinanceOf(D, 203), assets - debts, 100.f);
        }
        }
    }
    default: break;
    }
    bHandled = false;
    return kBssInvalidValue;
}

}  // namespace

void BssCopyRealtime(const CMerch& Merch, T_BssMerchData& Data)
{
    // Without a live record the old Realtime contents stay in place, so readers must look at the
    // flag first.
    Data.bRealtime = Merch.m_pRealtimePrice != nullptr;
    if (Data.bRealtime)
        Data.Realtime = *Merch.m_pRealtimePrice;
}

void BssCopyFinance(const CMerch& Merch, T_BssMerchData& Data)
{
    Data.bFinance = Merch.m_pFinanceData != nullptr;
    if (Data.bFinance)
        Data.Finance = *Merch.m_pFinanceData;
}

void BssCopyBars(const CMerch& Merch, E_KLineTypeBase eType, T_BssMerchData& Data)
{
    const bool bDay = eType == EKTBDay;
    std::vector<CKLine>& bars = bDay ? Data.DayBars : Data.MonthBars;
    bars.clear();
    int iPos = -1;
    CMerchKLineNode* pNode = nullptr;
    const bool bFound = Merch.FindMerchKLineNode(eType, iPos, pNode) && iPos >= 0 && pNode;
    (bDay ? Data.bDaySeries : Data.bMonthSeries) = bFound;
    if (!bFound)
        return;
    const int n = int(pNode->m_KLines.GetSize());
    // Keeps the newest kBssKeptBars bars in their order; a shorter series is copied whole.
    for (int i = n > kBssKeptBars ? n - kBssKeptBars : 0; i < n; ++i)
        bars.push_back(pNode->m_KLines[i]);
}

void BssCopyIndicators(const CMerch& Merch, const CPluginDataStore* pStore, T_BssMerchData& Data)
{
    const CPluginDataStore::MerchBssMap* p = pStore ? pStore->GetMerchBss(Merch.GetMarketId(), Merch.GetCode()) : nullptr;
    Data.bIndicators = p != nullptr;
    if (p)
        Data.Indicators = *p;
    else
        Data.Indicators.clear();
}

float BssFieldValue(int iId, const T_BssMerchData* pData, bool bPrevious)
{
    if (!pData || !pData->bRealtime)
        return kBssInvalidValue;
    bool bHandled = false;
    const float fComputed = BssComputed(iId, *pData, bPrevious, bHandled);
    if (bHandled)
        return fComputed;
    const T_BssItem* pItem = FindBssItem(iId);
    if (!pItem || pItem->source == kBssComputed)
        return kBssInvalidValue;
    switch (pItem->category) {
    case EBCQuote: {
        if (bPrevious)
            return kBssInvalidValue;
        bool bKnown = false;
        const float f = BssPriceMember(pData->Realtime, pItem->source, bKnown);
        return bKnown ? f : kBssInvalidValue;
    }
    case EBCIndicator: {
        if (!pData->bIndicators)
            return kBssInvalidValue;
        auto it = pData->Indicators.find(BssBitOf(pItem->flag));
        if (it == pData->Indicators.end())
            return kBssInvalidValue;
        // The pair holds the previous value first and the current one second.
        return bPrevious ? it->second.first : it->second.second;
    }
    case EBCFinance:
        return bPrevious ? kBssInvalidValue : BssFinanceOf(*pData, iId);
    default: break;
    }
    return kBssInvalidValue;
}

bool BssTestCell(const T_BSSCell& Cell, const T_BssMerchData* pData)
{
    // -1 in CustomIDToCmp means the condition compares with the constant CustomfValue instead of a
    // second field.
    const bool bField = Cell.CustomIDToCmp != -1;
    const float x = BssFieldValue(Cell.CustomID, pData, false);
    const float y = bField ? BssFieldValue(Cell.CustomIDToCmp, pData, false) : Cell.CustomfValue;
    if (x == kBssInvalidValue || y == kBssInvalidValue)
        return false;
    switch (Cell.CustomCmp) {
    case EBOGreater: return x > y;
    case EBOGreaterEqual: return x >= y;
    // Exact float equality; the kBssNearZero tolerance plays no part here.
    case EBOEqual: return x == y;
    case EBOLess: return x < y;
    case EBOLessEqual: return x <= y;
    // A crossing needs the order to change between the previous and the current value. Against a
    // constant 10, going from 9 to 11 crosses up, and so does 10 to 11, as touching counts as the
    // starting side; 11 to 12 does not.
    case EBOCrossUp:
    case EBOCrossDown: {
        const float px = BssFieldValue(Cell.CustomID, pData, true);
        const float py = bField ? BssFieldValue(Cell.CustomIDToCmp, pData, true) : Cell.CustomfValue;
        if (px == kBssInvalidValue || py == kBssInvalidValue)
            return false;
        return Cell.CustomCmp == EBOCrossUp ? (px <= py && x > y) : (px >= py && x < y);
    }
    default: break;
    }
    return false;
}

bool BssTestTask(const CBssCellArray& aCells, const T_BssMerchData* pData)
{
    const int n = int(aCells.GetSize());
    // No conditions select nothing, rather than everything.
    if (n == 0)
        return false;
    bool r = BssTestCell(aCells[0], pData);
    for (int i = 1; i < n; ++i) {
        const bool t = BssTestCell(aCells[i], pData);
        // Joined strictly from left to right, without "and" binding tighter: true, "or" true,
        // "and" false gives false. Each condition's own CustomAndOr ties it to the result so far,
        // so that of the first is not read.
        r = aCells[i].CustomAndOr != 0 ? (r || t) : (r && t);
    }
    return r;
}

T_BssDataNeeds BssGetDataNeeds(const CBssCellArray& aCells)
{
    // Every condition is scanned, even once all four kinds are known: an indicator named
    // later must still be in the mask.
    T_BssDataNeeds Needs;
    auto take = [&Needs](int iId) {
        const T_BssItem* p = FindBssItem(iId);
        if (!p)
            return false;
        Needs.bIndicators |= p->category == EBCIndicator;
        Needs.bFinance |= p->category == EBCFinance;
        Needs.bMonthBars |= iId == 28 || iId == 29;
        Needs.uIndicatorMask |= p->flag;
        return true;
    };
    for (int i = 0; i < int(aCells.GetSize()); ++i) {
        const T_BSSCell& c = aCells[i];
        // take stands first because it also records the field's needs and must run for every
        // condition. A crossing on a known field asks for day bars, which supply previous values.
        if (take(c.CustomID) && (c.CustomCmp == EBOCrossUp || c.CustomCmp == EBOCrossDown))
            Needs.bDayBars = true;
        if (c.CustomIDToCmp != -1)
            take(c.CustomIDToCmp);
    }
    return Needs;
}
