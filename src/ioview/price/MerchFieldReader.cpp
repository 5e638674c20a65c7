/*
 * Turns a numeric field id into one tagged value computed from a merchandise's realtime, finance
 * and plug-in records. GetField picks the rule: a switch for single ids, then id ranges that map
 * onto consecutive record slots. Some rules need other fields and fetch them through
 * GetMerchFieldFloat, which builds a second reader, so the first reader's value is written just
 * once, at the end. The value owns its text on the heap, so every store goes through Clear before
 * the shared storage is overwritten.
 */
#include "ioview/price/MerchFieldReader.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/ReportScheme.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"

#include <ctime>

// The tag decides whether the union holds a pointer to free, so it is read before it is reset. A
// second call finds EKNone and deletes nothing.
void T_MerchFieldValue::Clear()
{
    if (m_iKind == EKText)
        delete m_Value.s;
    m_Value.i = 0;
    m_iKind = EKNone;
}

void T_MerchFieldValue::SetInt(int32_t iValue)
{
    // Clear must run before the write: the integer shares storage with the text pointer, which
    // would otherwise be lost.
    Clear();
    m_Value.i = iValue;
    m_iKind = EKInt;
}

void T_MerchFieldValue::SetFloat(float fValue)
{
    Clear();
    m_Value.f = fValue;
    m_iKind = EKFloat;
}

void T_MerchFieldValue::SetText(const CString& StrValue)
{
    // Copy first: the text may be this value's own.
    auto* pText = new CString(StrValue);
    Clear();
    m_Value.s = pText;
    m_iKind = EKText;
}

void T_MerchFieldValue::GetInt(int32_t& iOut) const
{
    if (m_iKind == EKInt)
        iOut = m_Value.i;
}

void T_MerchFieldValue::GetFloat(float* pOut) const
{
    if (m_iKind == EKFloat && pOut)
        *pOut = m_Value.f;
}

void T_MerchFieldValue::GetText(CString& StrOut) const
{
    // Assigning the string gives the caller a copy that outlives the reader.
    if (m_iKind == EKText && m_Value.s)
        StrOut = *m_Value.s;
}

namespace {

// Prices count as missing within this of zero.
bool Zero(float f)
{
    return f <= 1e-5f && f >= -1e-5f;
}

// Zero seconds mean that no time is known and give a dash. tm_mon counts from 0, so March arrives
// as 2 and is printed as 03.
CString FormatLocalTime(int64_t iSeconds, bool bWithDate)
{
    if (iSeconds == 0)
        return L"-";
    const time_t t = time_t(iSeconds);
    tm Tm{};
    localtime_s(&Tm, &t);  // the market's zone, whatever the machine's
    CString Str;
    if (bWithDate)
        Str.Format(L"%02d/%02d %02d:%02d:%02d", Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
    else
        Str.Format(L"%02d:%02d:%02d", Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
    return Str;
}

// Gives 0 when the application document is not a CPlexarDoc or has no centre manager, which a
// reader of the field cannot tell from a real ratio of 0.
float CenterRatio(const CMerch& Merch)
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetMerchRatio(&Merch) : 0.f;
}

// Sum over the twelve levels of each volume rounded to the nearest whole lot.
float RoundedLevelVolume(const CRealtimePrice& P, bool bBuy)
{
    // Adding 0.5 and cutting to an integer rounds volumes of zero and above: 2.4 gives 2 and 2.6
    // gives 3, so two such levels add 5 to the sum.
    float fSum = 0;
    for (int i = 0; i < kRealtimeLevels; ++i)
        fSum += float(int64_t((bBuy ? P.GetBuyVolume(i) : P.GetSellVolume(i)) + 0.5f));
    return fSum;
}

} // namespace

T_MerchFieldValue* T_MerchFieldReader::GetField(int iFieldId)
{
    if (!m_pMerch)
        return &m_Value;
    const CMerch& M = *m_pMerch;
    // Missing records read as empty ones, so their fields are 0.
    static const CRealtimePrice kNoPrice;
    static const CFinanceDataNew kNoFinance;
    static const CPluginExtent kNoExtent;
    const CRealtimePrice& P = M.m_pRealtimePrice ? *M.m_pRealtimePrice : kNoPrice;
    const CFinanceDataNew& Fin = M.m_pFinanceData ? *M.m_pFinanceData : kNoFinance;
    const CPluginExtent& Ext = M.m_pPluginExtent ? *M.m_pPluginExtent : kNoExtent;
    const int eType = int(M.GetReportType());
    // Futures are measured against the previous settlement.
    const float fBase = eType == ERTFuturesCn ? P.GetPreSettle() : P.m_fPricePrevClose;
    const float fNew = P.m_fPriceNew;
    // Finance value n (1..11) is word 9 + n: share capital, circulating shares, ...
    const auto FinValue = [&](int n) { return Fin.GetWord(9 + n); };
    T_MerchFieldValue& V = m_Value;

    switch (iFieldId) {
    case 0: V.SetInt(0); return &V;
    case 1: V.SetText(M.GetCode()); return &V;
    case 2: V.SetText(LgConvertTS(M.m_MerchInfo.m_StrMerchCnName)); return &V;
    case 3: V.SetFloat(P.m_fPricePrevClose); return &V;
    case 4: {
        // Unlike fBase, this takes the settlement for each type IsFuture accepts, except ERTMony
        // while the buy/sell type setting is 2, which keeps the previous close.
        float f = P.m_fPricePrevClose;
        if (CReportScheme::IsFuture(eType) && !(eType == ERTMony && CConfigManager::Instance()->GetBuySellType() == 2))
            f = P.GetPreSettle();
        V.SetFloat(f);
        return &V;
    }
    case 5: V.SetFloat(P.m_fPriceOpen); return &V;
    case 6: V.SetFloat(fNew); return &V;
    case 7: V.SetFloat(P.m_fPriceAvg); return &V;
    case 8: V.SetFloat(P.m_fPriceHigh); return &V;
    case 9: V.SetFloat(P.m_fPriceLow); return &V;
    case 10: V.SetFloat(P.m_fVolumeCur); return &V;
    case 11: V.SetFloat(P.m_fVolumeTotal); return &V;
    case 12: V.SetFloat(P.m_fAmountTotal); return &V;
    case 13: V.SetFloat(P.m_fHoldTotal); return &V;
    // Both prices have to be present, else the change is 0. With a latest price of 10.5 and a base
    // of 10, field 14 gives 0.5 and field 15 gives 5 percent.
    case 14: V.SetFloat(!Zero(fNew) && !Zero(fBase) ? fNew - fBase : 0.f); return &V;
    case 15: V.SetFloat(!Zero(fNew) && !Zero(fBase) ? (fNew - fBase) / fBase * 100.f : 0.f); return &V;
    case 16:
        V.SetFloat(P.m_fPriceHigh != 0 && P.m_fPriceLow != 0 && !Zero(fBase)
                       ? (P.m_fPriceHigh - P.m_fPriceLow) * 100.f / fBase
                       : 0.f);
        return &V;
    case 17: V.SetFloat(P.m_fVolumeRate); return &V;
    case 18: V.SetFloat(CenterRatio(M)); return &V;
    case 24: {
        // Balance of the resting orders from -1 to 1: 300 bid and 100 ask give 200 / 400 = 0.5. It
        // stays 0 when there is no volume on either side.
        float f = 0;
        if (!Zero(fNew)) {
            float fBid = 0, fAsk = 0;
            GetMerchFieldFloat(m_pMerch, 197, &fBid);
            GetMerchFieldFloat(m_pMerch, 198, &fAsk);
            if (!Zero(fBid + fAsk))
                f = (fBid - fAsk) / (fBid + fAsk);
            // For ERTStockCn a price at or beyond its limit overrides the balance with exactly 1
            // or -1. A limit of zero counts as not given and is skipped.
            if (eType == ERTStockCn) {
                float fUp = 0, fDown = 0;
                GetMerchFieldFloat(m_pMerch, 195, &fUp);
                GetMerchFieldFloat(m_pMerch, 196, &fDown);
                if (!Zero(fUp) && fNew >= fUp)
                    f = 1;
                if (!Zero(fDown) && fDown >= fNew)
                    f = -1;
            }
        }
        V.SetFloat(f);
        return &V;
    }
    case 25: V.SetFloat(P.m_fRiseRate); return &V;
    case 26: V.SetFloat(P.m_fTradeRate); return &V;
    case 27: V.SetFloat(P.m_fPeRate); return &V;
    case 28: V.SetFloat(P.GetBuyPrice(0)); return &V;
    case 29: V.SetFloat(P.GetSellPrice(0)); return &V;
    case 30: V.SetFloat(P.GetBuyVolume(0)); return &V;
    case 31: V.SetFloat(P.GetSellVolume(0)); return &V;
    case 32: V.SetFloat(P.m_fHoldTotal - P.m_fHoldPrev); return &V;
    case 33: V.SetText(FormatLocalTime(P.m_TimeCurrent.GetTime().GetTime(), true)); return &V;
    // Splits the volume by the change in holdings: 1000 traded with holdings up by 200 gives 600
    // here and 400 in field 66. Fields 67 and 68 split the current volume the same way.
    case 65: V.SetFloat((P.m_fVolumeTotal + (P.m_fHoldTotal - P.m_fHoldPrev)) / 2); return &V;
    case 66: V.SetFloat((P.m_fVolumeTotal - (P.m_fHoldTotal - P.m_fHoldPrev)) / 2); return &V;
    case 67: V.SetFloat((P.m_fVolumeCur + P.m_fHoldCur) / 2); return &V;
    case 68: V.SetFloat((P.m_fVolumeCur - P.m_fHoldCur) / 2); return &V;
    case 69: V.SetFloat(P.m_fHoldCur); return &V;
    case 70: V.SetFloat(P.m_fBuyVolume); return &V;
    case 71: V.SetFloat(P.m_fSellVolume); return &V;
    case 73:
    case 74: V.SetFloat(float(Ext.GetInt(iFieldId - 73))); return &V;
    case 75: V.SetFloat(P.m_fCapticalFlow); return &V;
    case 87:
    case 88: {
        // Without a latest price the base stands in, so the value does not drop to 0. Field 87
        // multiplies by finance word 11, field 88 by word 10.
        const float fPrice = Zero(fNew) ? fBase : fNew;
        V.SetFloat(FinValue(iFieldId == 87 ? 2 : 1) * fPrice);
        return &V;
    }
    case 89: V.SetFloat(P.m_fSellVolume != 0 ? P.m_fBuyVolume / P.m_fSellVolume : 0.f); return &V;
    case 125: V.SetText(MerchIndustryBlockName(M)); return &V;
    case 152: V.SetText(FormatLocalTime(M.m_TimeStamp.GetTime(), false)); return &V;
    case 153: V.SetFloat(M.m_fPrice); return &V;
    case 154: V.SetFloat(M.m_fPrice != 0 && fNew != 0 ? (fNew - M.m_fPrice) / M.m_fPrice * 100.f : 0.f); return &V;
    case 175: {
        const float fCirc = FinValue(2);
        V.SetFloat(fCirc != 0 ? (Ext.GetFloat(5) + Ext.GetFloat(11)) / fCirc * 100.f : 0.f);
        return &V;
    }
    case 176: V.SetFloat(Ext.GetFloat(28)); return &V;
    case 177: V.SetFloat(Ext.GetFloat(27)); return &V;
    case 195: V.SetFloat(P.m_fPriceLimitUp); return &V;
    case 196: V.SetFloat(P.m_fPriceLimitDown); return &V;
    case 197: V.SetFloat(RoundedLevelVolume(P, true)); return &V;
    case 198: V.SetFloat(RoundedLevelVolume(P, false)); return &V;
    case 199: {
        float fBid = 0, fAsk = 0;
        GetMerchFieldFloat(m_pMerch, 197, &fBid);
        GetMerchFieldFloat(m_pMerch, 198, &fAsk);
        V.SetFloat(fBid - fAsk);
        return &V;
    }
    default: break;
    }
    // Ids 76 to 86 map to finance values 1 to 11. The four order book ranges run backwards: id 90
    // reads sell level 4 and id 94 level 0. Ids 127 to 151 read plug-in floats 2 to 26.
    if (iFieldId >= 76 && iFieldId <= 86)
        V.SetFloat(FinValue(iFieldId - 75));
    else if (iFieldId >= 90 && iFieldId <= 94)
        V.SetFloat(P.GetSellPrice(94 - iFieldId));
    else if (iFieldId >= 95 && iFieldId <= 99)
        V.SetFloat(P.GetSellVolume(99 - iFieldId));
    else if (iFieldId >= 100 && iFieldId <= 104)
        V.SetFloat(P.GetBuyPrice(104 - iFieldId));
    else if (iFieldId >= 105 && iFieldId <= 109)
        V.SetFloat(P.GetBuyVolume(109 - iFieldId));
    else if (iFieldId >= 127 && iFieldId <= 151)
        V.SetFloat(Ext.GetFloat(iFieldId - 125));
    else if (iFieldId >= 155 && iFieldId <= 169) {
        // Ids 155 to 169 map to plug-in slots 33 to 47. Every third slot from 34 on holds an
        // integer, so id 156 (slot 34) is read with GetInt and converted, while its neighbours are
        // floats.
        const int n = iFieldId - 122;
        const bool bInt = n == 34 || n == 37 || n == 40 || n == 43 || n == 46;
        V.SetFloat(bInt ? float(Ext.GetInt(n)) : Ext.GetFloat(n));
    }
    // Field 194 (five-minute rise) is not kept by the merchandise here: no value.
    return &V;
}

void GetMerchFieldFloat(CMerch* pMerch, int iFieldId, float* pOut)
{
    if (!pMerch)
        return;
    T_MerchFieldReader Reader(pMerch);
    Reader.GetField(iFieldId)->GetFloat(pOut);
}

// The first block holding the merchandise whose collection is an industry collection.
CString MerchIndustryBlockName(const CMerch& Merch)
{
    if (IsLine5Program())
        return line5::MerchIndustryName(&Merch);
    CBlockConfig* pConfig = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    pConfig->GetBlocksByMerch(Merch.GetMarketId(), Merch.GetCode(), aBlocks);
    // The search word goes through the same conversion as the collection names, so both sides are
    // compared in the same form.
    const CString StrIndustry = LgConvertTS(CString(L"行业"));
    for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
        const CBlockInfo& Info = aBlocks[i]->m_blockInfo;
        // A match anywhere in the collection name is enough, and the order in which the
        // configuration lists the blocks decides between several.
        if (LgConvertTS(pConfig->GetCollectionName(Info.m_iCollectionId)).Find(StrIndustry) >= 0)
            return LgConvertTS(Info.m_StrBlockName);
    }
    return CString();
}

void GetMerchFieldText(CMerch* pMerch, int iFieldId, CString& StrOut)
{
    if (!pMerch)
        return;
    T_MerchFieldReader Reader(pMerch);
    Reader.GetField(iFieldId)->GetText(StrOut);
}
