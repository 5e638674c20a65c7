#include "ioview/chart/IoViewKLineArbitrage.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CIoViewKLineArbitrage, CIoViewChart)

BEGIN_MESSAGE_MAP(CIoViewKLineArbitrage, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CIoViewKLineArbitrage::CIoViewKLineArbitrage()
{
    m_iChartType = 4;
}

CIoViewKLineArbitrage::~CIoViewKLineArbitrage()
{
    CArbitrageManage::Instance()->DelNotify(this);
}

int CIoViewKLineArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1)
        return -1;
    CArbitrageManage::Instance()->AddNotify(this);
    return 0;
}

void CIoViewKLineArbitrage::OnDestroy()
{
    CArbitrageManage::Instance()->DelNotify(this);
    CIoViewChart::OnDestroy();
}

bool CIoViewKLineArbitrage::IsComplete(const CArbitrage& Arb)
{
    CArray<CMerch*, CMerch*> aMerchs;
    return GetArbitrageMerchs(Arb, aMerchs) != 0;
}

int CIoViewKLineArbitrage::GetArbitrage(CArbitrage& Arb) const
{
    if (!IsComplete(m_Arbitrage))
        return 0;
    Arb = m_Arbitrage;
    return 1;
}

int CIoViewKLineArbitrage::SetArbitrage(const CArbitrage& Arb)
{
    if (m_bArbInstalled && Arb == m_Arbitrage)
        return 1;
    m_bArbInstalled = true;
    if (m_iNodeCount > kNodeCountAfterModel)
        m_iNodeCount = kNodeCountAfterModel;
    m_Arbitrage = Arb;
    return 1;
}

CMerch* CIoViewKLineArbitrage::GetMerchXml()
{
    return m_Arbitrage.m_MerchA.m_pMerch ? m_Arbitrage.m_MerchA.m_pMerch : CIoViewChart::GetMerchXml();
}

void CIoViewKLineArbitrage::OnArbitrageModify(const CArbitrage& ArbOld, const CArbitrage& ArbNew)
{
    if (m_Arbitrage == ArbOld)
        SetArbitrage(ArbNew);
}

// ---- settings -------------------------------------------------------------------------------

int CIoViewKLineArbitrage::FromXmlInChild(TiXmlElement* pElement)
{
    if (!pElement)
        return 1;
    if (const char* psz = pElement->Attribute("PickSubRegion"))
        m_iPickSubRegion = std::atoi(psz);
    if (const char* psz = pElement->Attribute("ArbShowType")) {
        const int iType = std::atoi(psz);
        m_iArbShowType = iType >= 0 && iType < kShowTypeCount ? iType : EASTClose;
    }
    CAbsCenterManager* pCenter = GetCenterManager();
    const CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CArbitrage Arb;
    if (pMerchs && Arb.FromXml(pElement, pMerchs)) {
        // The store keeps one record of a model; a page may name one already stored.
        CArbitrageManage::Instance()->AddArbitrage(Arb);
        m_ArbitrageXml = Arb;
        m_bArbitrageXml = true;
    }
    return 1;
}

CString CIoViewKLineArbitrage::ToXmlInChild()
{
    CString Str, StrAttr;
    if (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount()) {
        StrAttr.Format(L" %s=\"%d\" ", L"PickSubRegion", m_iPickSubRegion);
        Str += StrAttr;
    }
    if (m_iArbShowType != EASTClose) {
        StrAttr.Format(L" %s=\"%d\" ", L"ArbShowType", m_iArbShowType);
        Str += StrAttr;
    }
    return Str;
}

CString CIoViewKLineArbitrage::ToXmlEleInChild()
{
    const CStringA StrUtf8 = m_Arbitrage.ToXml();
    return CString(CA2W(StrUtf8.GetString(), CP_UTF8)) + L"\n";
}

bool CIoViewKLineArbitrage::FromXml(TiXmlElement* pElement)
{
    m_bArbitrageXml = false;
    if (!CIoViewChart::FromXml(pElement))
        return false;
    if (m_bArbitrageXml) {
        m_bArbInstalled = false;  // a read model is installed in full
        SetArbitrage(m_ArbitrageXml);
    }
    return true;
}

// ---- display type ---------------------------------------------------------------------------

void CIoViewKLineArbitrage::SetArbShowType(int iType)
{
    if (iType >= 0 && iType < kShowTypeCount)
        m_iArbShowType = iType;
}

CString CIoViewKLineArbitrage::GetArbShowTypeName(int iType)
{
    const CLanguage& Lang = CLanguage::GetInistance();
    switch (iType) {
    case EASTClose:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7562_0", L"收盘价价差");
    case EASTAverage:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7565_0", L"均价价差");
    case EASTKLine:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7568_0", L"套利K线");
    case EASTTwoLegs:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7571_0", L"两腿叠加");
    default:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7574_0", L"未知价差");
    }
}

uint32_t CIoViewKLineArbitrage::ArbShowTypeCurveFlags(uint32_t uiFlags, int iType)
{
    uiFlags &= 0xFFE0FFFFu;
    switch (iType) {
    case EASTAverage:
        return uiFlags | 0x40000u;
    case EASTKLine:
        return uiFlags | 0x4000u;
    default:
        return uiFlags | 0x8000u;
    }
}

int CIoViewKLineArbitrage::ArbShowTypeDrawStyle(int iType)
{
    return iType == EASTKLine ? 8 : 0;
}

// ---- requests and leg bars ------------------------------------------------------------------

int CIoViewKLineArbitrage::CalcRequestCount(int iNodeCount, int iRightSpace, int iScale, bool bFormulaMerch, int iHeld)
{
    int iCount = std::max(kRequestMin * iScale, (2 * iNodeCount - iRightSpace) * iScale);
    if (bFormulaMerch)
        iCount += iNodeCount;
    iCount = std::clamp(iCount, int(kRequestMin), int(kRequestMax));
    if (iHeld > 0)
        iCount -= iHeld - 1;
    return std::max(iCount, 0);
}

int CIoViewKLineArbitrage::CompareKLineList(const CKLineArray& a, const CKLineArray& b)
{
    if (a.GetSize() == 0 || b.GetSize() == 0 || a.GetSize() != b.GetSize())
        return 1;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i]))
            return 1;
    return 0;
}

bool CIoViewKLineArbitrage::MergeLegBars(const CMerch* pMerch, int iCycle, int iUserMinutes, int iUserDays,
                                         const CKLineArray& aBase, CKLineArray& aCycle)
{
    aCycle.RemoveAll();
    bool bOk = true;
    switch (iCycle) {
    case ENTIMinute: case ENTIDay: case ENTIMinute5: case ENTIMinute60:
        aCycle.Copy(aBase);
        break;
    case ENTIMinute15: bOk = CMerchKLineNode::CombinMinuteN(pMerch, 15, aBase, aCycle); break;
    case ENTIMinute30: bOk = CMerchKLineNode::CombinMinuteN(pMerch, 30, aBase, aCycle); break;
    case ENTIMinuteUser: bOk = CMerchKLineNode::CombinMinuteN(pMerch, iUserMinutes, aBase, aCycle); break;
    case ENTIDayUser: bOk = CMerchKLineNode::CombinDayN(aBase, iUserDays, aCycle); break;
    case ENTIWeek: bOk = CMerchKLineNode::CombinWeek(aBase, aCycle); break;
    case ENTIMonth: bOk = CMerchKLineNode::CombinMonthN(aBase, 1, aCycle); break;
    case ENTIQuarter: bOk = CMerchKLineNode::CombinMonthN(aBase, 3, aCycle); break;
    case ENTIYear: bOk = CMerchKLineNode::CombinMonthN(aBase, 12, aCycle); break;
    case ENTIMinute180: bOk = CMerchKLineNode::CombinMinuteN(pMerch, 180, aBase, aCycle); break;
    case ENTIMinute240: bOk = CMerchKLineNode::CombinMinuteN(pMerch, 240, aBase, aCycle); break;
    default: bOk = false; break;
    }
    if (!bOk) {
        aCycle.RemoveAll();
        return false;
    }
    for (INT_PTR i = aCycle.GetSize() - 1; i >= 0; --i) {
        CKLine& k = aCycle[i];
        const float fMean = (k.m_fPriceOpen + k.m_fPriceClose + k.m_fPriceHigh + k.m_fPriceLow) / 4;
        if (iCycle != ENTIDay) {
            k.m_fPriceAvg = fMean;
            continue;
        }
        if (k.m_fPriceAvg == 0)
            k.m_fPriceAvg = fMean;
        // A settlement far off the bar's range is a bad record; the spread would jump with it.
        if (k.m_fPriceAvg > 1.2f * k.m_fPriceHigh || k.m_fPriceAvg < 0.8f * k.m_fPriceLow)
            aCycle.RemoveAt(i);
    }
    return true;
}

void CIoViewKLineArbitrage::SetSpreadHighLow(CKLineArray& aSpread)
{
    for (INT_PTR i = 0; i < aSpread.GetSize(); ++i) {
        CKLine& k = aSpread[i];
        k.m_fPriceHigh = std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
        k.m_fPriceLow = std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg});
    }
}

// ---- cycle keys and zoom --------------------------------------------------------------------

int CIoViewKLineArbitrage::NextCycle(int iCycle)
{
    static const int kNext[ENTICount] = {2, 6, 3, 4, 5, 12, 0, 0, 9, 10, 11, 7, 13, 1};
    return iCycle >= 0 && iCycle < ENTICount ? kNext[iCycle] : -1;
}

int CIoViewKLineArbitrage::CycleCommandPeriodMinutes(UINT nId)
{
    switch (nId) {
    case 32790: return 1;
    case 32791: return 1440;
    case 32792: return 5;
    case 32793: return 15;
    case 32794: return 30;
    case 32795: return 60;
    case 32798: return 10080;
    case 32799: return 43200;
    case 32801: return 525600;
    case 32802: return 180;
    case 32803: return 240;
    default: return -1;  // user minutes and days, quarters: the frame keeps its period
    }
}

int CIoViewKLineArbitrage::ZoomInNodeCount(int iShown)
{
    return std::max(int(kNodeCountMin), int(iShown * 0.5 + 0.5));
}

int CIoViewKLineArbitrage::ZoomOutNodeCount(int iNodeCount)
{
    if (iNodeCount >= kNodeCountMax)
        return iNodeCount;
    const int iDoubled = int(iNodeCount / 0.5 + 0.5);
    return std::min({iDoubled, iNodeCount + 500, int(kNodeCountMax)});
}
