/*
 * Prices spreads between two or three merchandise legs and keeps a saved list of such
 * combinations. Prices pass from a field of the quote or bar through ConvertLeg, which applies the
 * leg's formula, and then through Spread; live quotes and combined bars share this path, and
 * NoValue travels along it when something is missing. Combinations are compared by content, which
 * also keeps duplicates out of the store. The store has to be loaded first, since that gives it
 * the path to save to; each successful add, modify or delete then saves before it tells the
 * listeners.
 */
#include "dialog/alarm/ArbitrageManage.h"

#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cfloat>

// ---- legs ----------------------------------------------------------------------------------

T_ArbLeg::T_ArbLeg(const T_ArbLeg& o)
    : m_pMerch(o.m_pMerch), m_pFormula(o.m_pFormula ? new CArbitrageFormula(*o.m_pFormula) : nullptr)
{
    // The merchandise pointers are shared with the source, whereas the formula is cloned, because
    // each leg deletes its own.
    m_aOtherMerch.Copy(o.m_aOtherMerch);
}

T_ArbLeg& T_ArbLeg::operator=(const T_ArbLeg& o)
{
    if (this != &o) {
        m_pMerch = o.m_pMerch;
        m_aOtherMerch.Copy(o.m_aOtherMerch);
        // The new formula is built before the old one is deleted, so a failed allocation leaves no
        // dangling pointer in the leg.
        CArbitrageFormula* pNew = o.m_pFormula ? new CArbitrageFormula(*o.m_pFormula) : nullptr;
        delete m_pFormula;
        m_pFormula = pNew;
    }
    return *this;
}

namespace {

// Orders null first, then by market, then by code. The result is negative, zero or positive, so
// callers can chain comparisons and stop at the first difference.
int CompareMerch(const CMerch* a, const CMerch* b)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return a ? 1 : -1;
    if (a->GetMarketId() != b->GetMarketId())
        return a->GetMarketId() < b->GetMarketId() ? -1 : 1;
    const int c = a->GetCode().Compare(b->GetCode());
    if (c)
        return c < 0 ? -1 : 1;
    return a < b ? -1 : (a > b ? 1 : 0);  // two directories holding the same key
}

int CompareLeg(const T_ArbLeg& a, const T_ArbLeg& b)
{
    if (int c = CompareMerch(a.m_pMerch, b.m_pMerch))
        return c;
    const CString StrA = a.m_pFormula ? a.m_pFormula->GetFormula() : CString();
    const CString StrB = b.m_pFormula ? b.m_pFormula->GetFormula() : CString();
    // A leg with an empty formula is not the same as one without a formula; the texts alone would
    // compare equal here.
    if ((a.m_pFormula != nullptr) != (b.m_pFormula != nullptr))
        return a.m_pFormula ? 1 : -1;
    if (int c = StrA.Compare(StrB))
        return c < 0 ? -1 : 1;
    if (a.m_aOtherMerch.GetSize() != b.m_aOtherMerch.GetSize())
        return a.m_aOtherMerch.GetSize() < b.m_aOtherMerch.GetSize() ? -1 : 1;
    // The further merchandise is compared position by position, so the same items in another order
    // make a different leg.
    for (INT_PTR i = 0; i < a.m_aOtherMerch.GetSize(); ++i)
        if (int c = CompareMerch(a.m_aOtherMerch[i], b.m_aOtherMerch[i]))
            return c;
    return 0;
}

int CompareArbitrage(const CArbitrage& a, const CArbitrage& b)
{
    if (a.m_eArbitrage != b.m_eArbitrage)
        return a.m_eArbitrage < b.m_eArbitrage ? -1 : 1;
    if (a.m_eArbPrice != b.m_eArbPrice)
        return a.m_eArbPrice < b.m_eArbPrice ? -1 : 1;
    if (a.m_iSaveDec != b.m_iSaveDec)
        return a.m_iSaveDec < b.m_iSaveDec ? -1 : 1;
    // The third leg is compared for two-leg combinations too, although their spread ignores it.
    for (const T_ArbLeg CArbitrage::*pLeg : {&CArbitrage::m_MerchA, &CArbitrage::m_MerchB, &CArbitrage::m_MerchC})
        if (int c = CompareLeg(a.*pLeg, b.*pLeg))
            return c;
    return 0;
}

enum E_LegPrice { ELPNew, ELPOpen, ELPPrevClose, ELPPrevSettle, ELPSettle, ELPBid, ELPAsk };

// Zero stands for no price here. ConvertLeg turns it into NoValue, since it accepts only field
// values above zero.
float RealtimeField(const CMerch& Merch, E_LegPrice eKind)
{
    if (!Merch.m_pRealtimePrice)
        return 0;
    const CRealtimePrice& P = *Merch.m_pRealtimePrice;
    switch (eKind) {
    case ELPNew: return P.m_fPriceNew;
    case ELPOpen: return P.m_fPriceOpen;
    case ELPPrevClose: return P.m_fPricePrevClose;
    case ELPPrevSettle: return P.GetPreSettle();
    case ELPSettle: return P.m_fPriceSettle;
    case ELPBid: return P.GetBuyPrice(0);
    case ELPAsk: return P.GetSellPrice(0);
    }
    return 0;
}

// A leg's price of one kind after its formula, the same conversion the charts apply to bars.
float LegPrice(const T_ArbLeg& Leg, E_LegPrice eKind)
{
    return CArbitrage::ConvertLeg(Leg, [eKind](const CMerch& Merch) { return RealtimeField(Merch, eKind); });
}

}  // namespace

// ---- CArbitrage ----------------------------------------------------------------------------

float CArbitrage::NoValue()
{
    // The smallest normal positive float serves as the mark because zero and negative numbers are
    // genuine spreads.
    return FLT_MIN;
}

bool CArbitrage::operator==(const CArbitrage& o) const
{
    return CompareArbitrage(*this, o) == 0;
}

bool CArbitrage::operator<(const CArbitrage& o) const
{
    return CompareArbitrage(*this, o) < 0;
}

// Legs A and C are long and B is short, counted twice in a butterfly. Prices of 100, 95 and 92
// give 100 - 190 + 92 = 2 as a difference and 192 / 190, about 1.01, as a ratio. In a two-leg
// combination fC is ignored, even when it is NoValue.
float CArbitrage::Spread(float fA, float fB, float fC) const
{
    const bool bButterfly = m_eArbitrage == EABButterfly;
    if (IsNoValue(fA) || IsNoValue(fB) || (bButterfly && IsNoValue(fC)))
        return NoValue();
    if (m_eArbPrice == EAPDDifference)
        return bButterfly ? fA - 2 * fB + fC : fA - fB;
    if (!(fB > 0))  // a formula may convert the short leg to zero or below
        return NoValue();
    return bButterfly ? (fA + fC) / (2 * fB) : fA / fB;
}

// Without a formula the leg's own field must be above zero. With one, only its inputs must be; the
// converted result may be zero or negative and still counts as a price.
float CArbitrage::ConvertLeg(const T_ArbLeg& Leg, const std::function<float(const CMerch&)>& FieldOf)
{
    if (!Leg.m_pMerch)
        return NoValue();
    if (!Leg.m_pFormula) {
        const float f = FieldOf(*Leg.m_pMerch);
        return f > 0 ? f : NoValue();
    }
    // Variable names are matched without case, the leg's own merchandise first and then the
    // further ones. An unmatched name or a field without a price makes the whole evaluation fail,
    // so no leg is priced from partial data.
    auto lookup = [&Leg, &FieldOf](const CString& StrName, float& fValue) {
        const CMerch* pMerch = nullptr;
        if (Leg.m_pMerch->GetMerchVarName().CompareNoCase(StrName) == 0)
            pMerch = Leg.m_pMerch;
        for (INT_PTR i = 0; !pMerch && i < Leg.m_aOtherMerch.GetSize(); ++i)
            if (Leg.m_aOtherMerch[i] && Leg.m_aOtherMerch[i]->GetMerchVarName().CompareNoCase(StrName) == 0)
                pMerch = Leg.m_aOtherMerch[i];
        if (!pMerch)
            return false;
        fValue = FieldOf(*pMerch);
        return fValue > 0;
    };
    float f = 0;
    return Leg.m_pFormula->Evaluate(lookup, f) && !IsNoValue(f) ? f : NoValue();
}

// Returns 0 with all three outputs empty when a required leg or a series is missing. It returns 1
// once the series are complete, even if they share no time and no bar results.
int CArbitrage::CombineArbitrageKLine(const CArbitrage& Arb, const std::map<const CMerch*, const CKLineArray*>& mapKLines,
                                      CKLineArray& aLegA, CKLineArray& aLegB, CKLineArray& aSpread)
{
    aLegA.RemoveAll();
    aLegB.RemoveAll();
    aSpread.RemoveAll();
    if (!Arb.m_MerchA.m_pMerch || !Arb.m_MerchB.m_pMerch || (Arb.IsNeedCMerch() && !Arb.m_MerchC.m_pMerch))
        return 0;
    CArray<CMerch*, CMerch*> aMerchs;
    // The leg merchandise comes first in this list, so entry 0 is leg A's, and aSeries is filled
    // in the same order. The further merchandise of the legs needs a series as well, whether or
    // not a formula mentions it.
    Arb.GetOtherMerchs(aMerchs, 1);
    std::vector<const CKLineArray*> aSeries;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        auto it = mapKLines.find(aMerchs[i]);
        if (it == mapKLines.end() || !it->second)
            return 0;
        aSeries.push_back(it->second);
    }

    // Walk every series at once; a time is common when each series has a bar at it.
    std::vector<INT_PTR> aAt(aSeries.size(), 0);
    std::map<const CMerch*, const CKLine*> mapBar;
    const CKLineArray& First = *aSeries[0];
    const T_ArbLeg* aLegs[3] = {&Arb.m_MerchA, &Arb.m_MerchB, &Arb.m_MerchC};
    // The bars of leg A's merchandise set the pace, and each other series has a cursor that only
    // moves forward, which requires all series to be in ascending time. With times 1, 2, 4 against
    // 2, 3, 4 the common ones are 2 and 4.
    for (INT_PTR k = 0; k < First.GetSize(); ++k) {
        const CGmtTime Time = First[k].m_TimeCurrent;
        bool bAll = true;
        mapBar.clear();
        mapBar[aMerchs[0]] = &First[k];
        // The loop stops at the first series lacking this time. The cursors after it lag behind
        // and catch up at a later bar.
        for (size_t s = 1; s < aSeries.size() && bAll; ++s) {
            const CKLineArray& Other = *aSeries[s];
            INT_PTR& j = aAt[s];
            while (j < Other.GetSize() && Other[j].m_TimeCurrent < Time)
                ++j;
            bAll = j < Other.GetSize() && Other[j].m_TimeCurrent == Time;
            if (bAll)
                mapBar[aMerchs[s]] = &Other[j];
        }
        if (!bAll)
            continue;

        CKLine aLeg[3];
        bool bValues = true;
        for (int iLeg = 0; iLeg < (Arb.IsNeedCMerch() ? 3 : 2) && bValues; ++iLeg) {
            const T_ArbLeg& Leg = *aLegs[iLeg];
            // Converts one price field, reading that same field from the current bar of every
            // merchandise the formula uses.
            auto conv = [&](float CKLine::*pField) {
                return ConvertLeg(Leg, [&](const CMerch& Merch) {
                    auto it = mapBar.find(&Merch);
                    return it == mapBar.end() ? 0.f : it->second->*pField;
                });
            };
            const float fO = conv(&CKLine::m_fPriceOpen), fC = conv(&CKLine::m_fPriceClose);
            const float fH = conv(&CKLine::m_fPriceHigh), fL = conv(&CKLine::m_fPriceLow);
            if (IsNoValue(fO) || IsNoValue(fC) || IsNoValue(fH) || IsNoValue(fL)) {
                bValues = false;
                break;
            }
            // The entry exists, because every leg's merchandise is in the list and had a bar at
            // this time. Copying the whole bar keeps its other fields; only the five prices are
            // replaced below.
            const CKLine& Own = *mapBar[Leg.m_pMerch];
            CKLine& Bar = aLeg[iLeg];
            Bar = Own;
            Bar.m_fPriceOpen = fO;
            Bar.m_fPriceClose = fC;
            // A formula with a negative factor turns the high into the low.
            Bar.m_fPriceHigh = std::max({fO, fC, fH, fL});
            Bar.m_fPriceLow = std::min({fO, fC, fH, fL});
            // A missing average does not drop the bar, unlike a missing open, close, high or low;
            // it is stored as 0.
            const float fAvg = Leg.m_pFormula ? conv(&CKLine::m_fPriceAvg) : Own.m_fPriceAvg;
            Bar.m_fPriceAvg = IsNoValue(fAvg) ? 0 : fAvg;
        }
        if (!bValues)
            continue;
        // The spread rises with the long legs (A, C) and falls with the short one (B).
        const float fO = Arb.Spread(aLeg[0].m_fPriceOpen, aLeg[1].m_fPriceOpen, aLeg[2].m_fPriceOpen);
        const float fC = Arb.Spread(aLeg[0].m_fPriceClose, aLeg[1].m_fPriceClose, aLeg[2].m_fPriceClose);
        // With A between 100 and 110 and B between 50 and 60, the difference ranges from 100 - 60
        // = 40 to 110 - 50 = 60. These are outer bounds, as the legs need not have reached their
        // extremes at the same moment.
        const float fH = Arb.Spread(aLeg[0].m_fPriceHigh, aLeg[1].m_fPriceLow, aLeg[2].m_fPriceHigh);
        const float fL = Arb.Spread(aLeg[0].m_fPriceLow, aLeg[1].m_fPriceHigh, aLeg[2].m_fPriceLow);
        if (IsNoValue(fO) || IsNoValue(fC) || IsNoValue(fH) || IsNoValue(fL))
            continue;
        CKLine Spread;
        Spread.m_TimeCurrent = Time;
        Spread.m_fPriceOpen = fO;
        Spread.m_fPriceClose = fC;
        // A ratio with a negative long leg can swap the two bounds: A from -10 to -5 over B from 2
        // to 5 gives -2.5 for fH and -2 for fL. Taking the extremes of all four keeps the high on
        // top.
        Spread.m_fPriceHigh = std::max({fO, fC, fH, fL});
        Spread.m_fPriceLow = std::min({fO, fC, fH, fL});
        Spread.m_fPriceAvg = (fO + fC) / 2;
        // The three arrays grow together, so one index means the same time in each of them.
        aLegA.Add(aLeg[0]);
        aLegB.Add(aLeg[1]);
        aSpread.Add(Spread);
    }
    return 1;
}

float CArbitrage::GetPrice(int eHead) const
{
    // The long legs A and C take one kind of price and the short leg B the other. Leg C is
    // converted even for two legs, where Spread disregards it.
    auto spreadOf = [this](E_LegPrice eLong, E_LegPrice eShort) {
        return Spread(LegPrice(m_MerchA, eLong), LegPrice(m_MerchB, eShort), LegPrice(m_MerchC, eLong));
    };
    switch (eHead) {
    // With A at bid 100 and ask 101 and B at bid 50 and ask 51, the opposite spread is 101 - 50 =
    // 51 and the queued one below is 100 - 51 = 49.
    case EAHOppositeSpread: return spreadOf(ELPAsk, ELPBid);
    case EAHQueuedSpread: return spreadOf(ELPBid, ELPAsk);
    case EAHLatestSpread: return spreadOf(ELPNew, ELPNew);
    case EAHSpreadChange: {
        // The change is measured from the spread of the previous closes, and both must exist.
        // Subtracting the NoValue mark would produce a plausible but false number.
        const float fNow = spreadOf(ELPNew, ELPNew), fPrev = spreadOf(ELPPrevClose, ELPPrevClose);
        return IsNoValue(fNow) || IsNoValue(fPrev) ? NoValue() : fNow - fPrev;
    }
    case EAHPriceA: return LegPrice(m_MerchA, ELPNew);
    case EAHPriceB: return LegPrice(m_MerchB, ELPNew);
    case EAHPriceC: return IsNeedCMerch() ? LegPrice(m_MerchC, ELPNew) : NoValue();
    case EAHOpenSpread: return spreadOf(ELPOpen, ELPOpen);
    case EAHPrevCloseSpread: return spreadOf(ELPPrevClose, ELPPrevClose);
    case EAHPrevSettleSpread: return spreadOf(ELPPrevSettle, ELPPrevSettle);
    case EAHSettleSpread: return spreadOf(ELPSettle, ELPSettle);
    default: return NoValue();
    }
}

CString CArbitrage::GetShowName() const
{
    auto name = [](const T_ArbLeg& Leg) {
        if (!Leg.m_pMerch)
            return CString(L"-");
        const CString& StrName = Leg.m_pMerch->m_MerchInfo.m_StrMerchCnName;
        return StrName.IsEmpty() ? Leg.m_pMerch->GetCode() : StrName;
    };
    // The name shows only the kind of spread: a butterfly reads A-B-C, or A/B/C for a ratio,
    // without the double weight of B. It is not a formula to be parsed.
    const wchar_t* pszSign = m_eArbPrice == EAPDDifference ? L"-" : L"/";
    CString Str = name(m_MerchA) + pszSign + name(m_MerchB);
    if (IsNeedCMerch())
        Str += pszSign + name(m_MerchC);
    return Str;
}

// Nulls and repeats are left out and the legs' own merchandise comes before the further ones.
// CombineArbitrageKLine relies on this order, so a change here affects it too.
void CArbitrage::GetOtherMerchs(CArray<CMerch*, CMerch*>& aMerchs, int bAll) const
{
    aMerchs.RemoveAll();
    auto add = [&aMerchs](CMerch* p) {
        for (INT_PTR i = 0; p && i < aMerchs.GetSize(); ++i)
            if (aMerchs[i] == p)
                return;
        if (p)
            aMerchs.Add(p);
    };
    std::vector<const T_ArbLeg*> aLegs{&m_MerchA, &m_MerchB};
    if (IsNeedCMerch())
        aLegs.push_back(&m_MerchC);
    for (const T_ArbLeg* pLeg : aLegs)
        add(pLeg->m_pMerch);
    if (bAll)
        for (const T_ArbLeg* pLeg : aLegs)
            for (INT_PTR i = 0; i < pLeg->m_aOtherMerch.GetSize(); ++i)
                add(pLeg->m_aOtherMerch[i]);
}

bool CArbitrage::UsesMerch(const CMerch* pMerch) const
{
    if (!pMerch)
        return false;
    CArray<CMerch*, CMerch*> aMerchs;
    GetOtherMerchs(aMerchs, 1);
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (aMerchs[i] == pMerch)
            return true;
    return false;
}

namespace {

void MerchToXml(TiXmlElement& e, const CMerch* pMerch)
{
    // A null merchandise is written as an empty code, which MerchFromXml reads as none named
    // rather than as unknown.
    e.SetAttribute("market", pMerch ? pMerch->GetMarketId() : -1);
    SetXmlAttrW(&e, "code", pMerch ? pMerch->GetCode().GetString() : L"");
}

// -1: the element names no merchandise; 0: it names one the directory does not know.
int MerchFromXml(const TiXmlElement& e, const CMerchManager* pMerchs, CMerch*& pMerch)
{
    pMerch = nullptr;
    const std::wstring strCode = GetXmlAttrW(&e, "code");
    if (strCode.empty())
        return -1;
    // Without a directory, every named merchandise counts as unknown.
    pMerch = pMerchs ? pMerchs->FindMerch(CString(strCode.c_str()), GetXmlAttrInt(&e, "market", -1)) : nullptr;
    return pMerch ? 1 : 0;
}

const char* const kLegNames[3] = {"A", "B", "C"};

}  // namespace

void CArbitrage::ToXmlElement(TiXmlElement& e) const
{
    // The enumerators are stored as plain numbers, so renumbering them would change the meaning of
    // files already saved.
    e.SetAttribute("model", m_eArbitrage);
    e.SetAttribute("kind", m_eArbPrice);
    e.SetAttribute("dec", m_iSaveDec);
    const T_ArbLeg* aLegs[3] = {&m_MerchA, &m_MerchB, &m_MerchC};
    for (int i = 0; i < 3; ++i) {
        TiXmlElement Leg("Leg");
        Leg.SetAttribute("name", kLegNames[i]);
        MerchToXml(Leg, aLegs[i]->m_pMerch);
        // The attribute is written only for a leg with a formula, because the reader creates a
        // formula wherever the attribute is present.
        if (aLegs[i]->m_pFormula)
            SetXmlAttrW(&Leg, "formula", aLegs[i]->m_pFormula->GetFormula().GetString());
        for (INT_PTR j = 0; j < aLegs[i]->m_aOtherMerch.GetSize(); ++j) {
            TiXmlElement Other("Merch");
            MerchToXml(Other, aLegs[i]->m_aOtherMerch[j]);
            Leg.InsertEndChild(Other);
        }
        e.InsertEndChild(Leg);
    }
}

int CArbitrage::FromXmlElement(const TiXmlElement& e, const CMerchManager* pMerchs)
{
    // Everything is read into a local object and assigned at the end, so a failure leaves this
    // combination unchanged.
    CArbitrage Arb;
    const int iModel = GetXmlAttrInt(&e, "model", -1), iKind = GetXmlAttrInt(&e, "kind", -1);
    const int iDec = GetXmlAttrInt(&e, "dec", -1);
    // A missing attribute reads as -1 and is refused by the same range test. The decimals must lie
    // between 1 and 4.
    if (iModel < 0 || iModel > 1 || iKind < 0 || iKind > 1 || iDec < 1 || iDec > 4)
        return 0;
    Arb.m_eArbitrage = E_ArbitrageModel(iModel);
    Arb.m_eArbPrice = E_ArbPriceDifference(iKind);
    Arb.m_iSaveDec = iDec;
    T_ArbLeg* aLegs[3] = {&Arb.m_MerchA, &Arb.m_MerchB, &Arb.m_MerchC};
    for (const TiXmlElement* pLeg = e.FirstChildElement("Leg"); pLeg; pLeg = pLeg->NextSiblingElement("Leg")) {
        const char* pszName = pLeg->Attribute("name");
        const int iLeg = !pszName ? -1 : std::string(pszName) == "A" ? 0 : std::string(pszName) == "B" ? 1
                                       : std::string(pszName) == "C" ? 2 : -1;
        if (iLeg < 0)
            continue;
        T_ArbLeg& Leg = *aLegs[iLeg];
        // Only an unknown merchandise fails at this point. A leg naming none passes, as the unused
        // third leg of a two-leg combination does; a required leg left empty is caught after the
        // loop.
        if (MerchFromXml(*pLeg, pMerchs, Leg.m_pMerch) == 0)
            return 0;
        if (pLeg->Attribute("formula")) {
            Leg.m_pFormula = new CArbitrageFormula;
            Leg.m_pFormula->SetFormula(GetXmlAttrW(pLeg, "formula").c_str());
        }
        for (const TiXmlElement* pOther = pLeg->FirstChildElement("Merch"); pOther;
             pOther = pOther->NextSiblingElement("Merch")) {
            CMerch* pMerch = nullptr;
            if (MerchFromXml(*pOther, pMerchs, pMerch) == 0)
                return 0;
            if (pMerch)
                Leg.m_aOtherMerch.Add(pMerch);
        }
    }
    if (!Arb.m_MerchA.m_pMerch || !Arb.m_MerchB.m_pMerch || (Arb.IsNeedCMerch() && !Arb.m_MerchC.m_pMerch))
        return 0;
    *this = Arb;
    return 1;
}

CStringA CArbitrage::ToXml() const
{
    TiXmlElement e("Arbitrage");
    ToXmlElement(e);
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, so the text comes out as one compact
    // string.
    printer.SetStreamPrinting();
    e.Accept(&printer);
    return CStringA(printer.CStr());
}

int CArbitrage::FromXml(const TiXmlElement* pParent, const CMerchManager* pMerchs)
{
    const TiXmlElement* e = pParent ? pParent->FirstChildElement("Arbitrage") : nullptr;
    return e ? FromXmlElement(*e, pMerchs) : 0;
}

// ---- the store -----------------------------------------------------------------------------

CArbitrageManage* CArbitrageManage::Instance()
{
    static CArbitrageManage* s_pManage = new CArbitrageManage;  // lives to the end of the process
    return s_pManage;
}

std::list<CArbitrage>::iterator CArbitrageManage::Find(const CArbitrage& Arb)
{
    // The search is by content, so callers may pass a copy instead of the stored object.
    return std::find(m_aArbitrages.begin(), m_aArbitrages.end(), Arb);
}

const CArbitrage* CArbitrageManage::FindStored(const CArbitrage& Arb) const
{
    auto it = std::find(m_aArbitrages.begin(), m_aArbitrages.end(), Arb);
    return it == m_aArbitrages.end() ? nullptr : &*it;
}

bool CArbitrageManage::IsStored(const CArbitrage* pArb) const
{
    // Addresses are compared and pArb is never read through. An equal copy held elsewhere
    // therefore does not count as stored.
    return pArb && std::any_of(m_aArbitrages.begin(), m_aArbitrages.end(),
                               [pArb](const CArbitrage& a) { return &a == pArb; });
}

bool CArbitrageManage::AddArbitrage(const CArbitrage& Arb)
{
    if (Find(Arb) != m_aArbitrages.end())
        return false;
    m_aArbitrages.push_back(Arb);
    // The listeners get a copy, since one of them may modify or delete the new entry while the
    // others are still waiting for the call.
    const CArbitrage Added = Arb;
    Save();
    // A listener may unregister itself or another one during the call. The loop therefore runs
    // over a copy of the list and looks each pointer up in the live list before using it; a
    // listener added meanwhile is not called in this round.
    const auto aNotifies = m_aNotifies;
    for (CArbitrageNotify* p : aNotifies)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end())
            p->OnArbitrageAdd(Added);
    return true;
}

const CArbitrage* CArbitrageManage::FindOrAddArbitrage(const CArbitrage& Arb)
{
    if (const CArbitrage* p = FindStored(Arb))
        return p;
    AddArbitrage(Arb);
    // The entry is searched again because a listener may have changed or removed it during the
    // add, in which case the result can be null. A returned pointer stays valid while other
    // entries come and go, as list nodes do not move.
    return FindStored(Arb);
}

bool CArbitrageManage::ModifyArbitrage(const CArbitrage& ArbOld, const CArbitrage& ArbNew)
{
    auto it = Find(ArbOld);
    if (it == m_aArbitrages.end())
        return false;
    auto itOther = Find(ArbNew);
    // A new value equal to a different entry is refused, as it would create a duplicate. A value
    // equal to the entry itself is accepted, and is saved and announced like any other change.
    if (itOther != m_aArbitrages.end() && itOther != it)
        return false;
    const CArbitrage Old = *it;  // the caller's may be the stored one
    const CArbitrage New = ArbNew;
    *it = New;  // in place: holders of its address follow the change
    Save();
    const auto aNotifies = m_aNotifies;
    for (CArbitrageNotify* p : aNotifies)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end())
            p->OnArbitrageModify(Old, New);
    return true;
}

bool CArbitrageManage::DelArbitrage(const CArbitrage& Arb)
{
    auto it = Find(Arb);
    if (it == m_aArbitrages.end())
        return false;
    // The copy is taken before the erase, as Arb may refer to the very element that is removed,
    // and the listeners still need its content.
    const CArbitrage Old = *it;
    m_aArbitrages.erase(it);
    Save();
    const auto aNotifies = m_aNotifies;
    for (CArbitrageNotify* p : aNotifies)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end())
            p->OnArbitrageDel(Old);
    return true;
}

void CArbitrageManage::Clear()
{
    m_aArbitrages.clear();
    m_aUnresolved.clear();
    // Without a path Save does nothing, so a later change cannot overwrite the file with the
    // emptied list. Listeners are not told of the clearing.
    m_StrPath.Empty();
}

void CArbitrageManage::GetArbitrageDatas(CArray<CArbitrage, const CArbitrage&>& aOut) const
{
    aOut.RemoveAll();
    for (const CArbitrage& Arb : m_aArbitrages)
        aOut.Add(Arb);
}

void CArbitrageManage::GetArbitrageMerchs(CArray<CMerch*, CMerch*>& aOut) const
{
    aOut.RemoveAll();
    // The set only detects repeats across combinations; the output keeps the order of first
    // appearance.
    std::set<CMerch*> setSeen;
    for (const CArbitrage& Arb : m_aArbitrages) {
        CArray<CMerch*, CMerch*> aMerchs;
        Arb.GetOtherMerchs(aMerchs, 1);
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
            if (setSeen.insert(aMerchs[i]).second)
                aOut.Add(aMerchs[i]);
    }
}

void CArbitrageManage::GetArbitrageDatasByMerch(const CMerch* pMerch, std::set<CArbitrage>& setOut) const
{
    setOut.clear();
    for (const CArbitrage& Arb : m_aArbitrages)
        if (Arb.UsesMerch(pMerch))
            setOut.insert(Arb);
}

void CArbitrageManage::AddNotify(CArbitrageNotify* pNotify)
{
    // A listener registered twice would be called twice for each change, so repeats are ignored,
    // as is null.
    if (pNotify && std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end())
        m_aNotifies.push_back(pNotify);
}

void CArbitrageManage::DelNotify(CArbitrageNotify* pNotify)
{
    m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

bool CArbitrageManage::SaveTo(const CString& StrPath) const
{
    if (StrPath.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, "arbitrage", "1.0");
    for (const CArbitrage& Arb : m_aArbitrages) {
        TiXmlElement e("Arbitrage");
        Arb.ToXmlElement(e);
        pRoot->InsertEndChild(e);
    }
    // Elements that could not be read at loading are written back as they were, so saving does not
    // lose them. They move behind the ones that could be read.
    for (const TiXmlElement& e : m_aUnresolved)
        pRoot->InsertEndChild(e);
    return SaveTiXmlDoc(doc, StrPath.GetString());
}

void CArbitrageManage::Save() const
{
    if (!m_StrPath.IsEmpty())
        SaveTo(m_StrPath);
}

int CArbitrageManage::LoadFrom(const CString& StrPath, const CMerchManager& Merchs)
{
    m_aArbitrages.clear();
    m_aUnresolved.clear();
    // The path is kept even when the file cannot be loaded, so the first change made afterwards is
    // saved there.
    m_StrPath = StrPath;
    TiXmlDocument doc;
    if (StrPath.IsEmpty() || LoadUserXmlDoc(doc, StrPath.GetString()) != EUserXml::Loaded || !doc.RootElement())
        return 0;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("Arbitrage"); e;
         e = e->NextSiblingElement("Arbitrage")) {
        CArbitrage Arb;
        // Any failure keeps the element, be it an unknown merchandise or an attribute out of
        // range. A readable duplicate of an earlier entry is dropped, and the next save leaves it
        // out.
        if (!Arb.FromXmlElement(*e, &Merchs))
            m_aUnresolved.push_back(*e);
        else if (Find(Arb) == m_aArbitrages.end())
            m_aArbitrages.push_back(Arb);
    }
    return 1;
}
