#include "ioview/chart/IoViewTrendFiArbitrage.h"

#include "centerhub/AbsCenterManager.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewTrendFiArbitrage, CIoViewChart)

namespace {

std::string FiArbUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

CString FiArbWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

}  // namespace

// ---- settings ---------------------------------------------------------------------------------------

bool CIoViewTrendFiArbitrage::FromXml(TiXmlElement* pElement)
{
    // The chart base checks the element's name and type and reads the shared attributes.
    if (!CIoViewChart::FromXml(pElement))
        return false;
    auto number = [&](const char* pszName, int iDefault) {
        const char* psz = pElement->Attribute(pszName);
        return psz ? std::atoi(psz) : iDefault;
    };
    const int iMarket1 = number("MakretId1", 0), iMarket2 = number("MakretId2", 0);
    const CString StrCode1 = FiArbWide(pElement->Attribute("MerchCode1"));
    const CString StrCode2 = FiArbWide(pElement->Attribute("MerchCode2"));
    if (const char* psz = pElement->Attribute("SubRegionHeightRatio"))
        m_dSubRegionHeightRatio = std::atof(psz);
    if (const char* psz = pElement->Attribute("SubIndexName"))
        m_StrSubIndexName = FiArbWide(psz);
    m_iShowSubIndex = number("ShowSubIndex", m_iShowSubIndex);

    CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
    m_pLeg1 = pMerchs && !StrCode1.IsEmpty() ? pMerchs->FindMerch(StrCode1, iMarket1) : nullptr;
    m_pLeg2 = pMerchs && !StrCode2.IsEmpty() ? pMerchs->FindMerch(StrCode2, iMarket2) : nullptr;
    // A view without both legs stays in its page, empty: the page keeps its layout.
    return true;
}

CString CIoViewTrendFiArbitrage::ToXml()
{
    SetXmlSource();
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), FiArbUtf8(GetIoViewXmlName()).c_str());
    Element.SetAttribute("TABNAME", FiArbUtf8(m_StrTabName).c_str());
    Element.SetAttribute("TABTRADNAME", FiArbUtf8(m_StrTabTradName).c_str());
    Element.SetAttribute("MerchCode1", m_pLeg1 ? FiArbUtf8(m_pLeg1->GetCode()).c_str() : "");
    Element.SetAttribute("MakretId1", m_pLeg1 ? m_pLeg1->GetMarketId() : 0);
    Element.SetAttribute("MerchCode2", m_pLeg2 ? FiArbUtf8(m_pLeg2->GetCode()).c_str() : "");
    Element.SetAttribute("MakretId2", m_pLeg2 ? m_pLeg2->GetMarketId() : 0);
    CString StrRatio;
    StrRatio.Format(L"%0.4f", m_dSubRegionHeightRatio);
    Element.SetAttribute("SubRegionHeightRatio", FiArbUtf8(StrRatio).c_str());
    Element.SetAttribute("SubIndexName", FiArbUtf8(m_StrSubIndexName).c_str());
    Element.SetAttribute("ShowSubIndex", m_iShowSubIndex);
    return FinishIoViewXml(Element);
}

void CIoViewTrendFiArbitrage::SetXmlSource()
{
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    m_iNodeNumber = 0;
}

void CIoViewTrendFiArbitrage::OnVDataMerchChanged(int, const CString&, CMerch*)
{
}

BOOL CIoViewTrendFiArbitrage::OnVDataAddCompareMerch(CMerch*)
{
    return TRUE;
}

// ---- days shown ---------------------------------------------------------------------------------------

bool CIoViewTrendFiArbitrage::GetMainDay(CMarketIOCTimeInfo& Day) const
{
    const T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pMain || !pMain->m_TrendTradingDayInfo.m_bInit || !pMain->m_TrendTradingDayInfo.m_MarketIOCTime.BeValid())
        return false;
    Day = pMain->m_TrendTradingDayInfo.m_MarketIOCTime;
    return true;
}

void CIoViewTrendFiArbitrage::SetTrendMultiDay(int iDays, unsigned long ulRebuild, unsigned long ulRequest)
{
    if (iDays < fiarb::kMinDays || iDays > fiarb::kMaxDays)
        return;
    m_iDayCount = iDays;
    CMarketIOCTimeInfo Day;
    if (ulRebuild) {
        m_aTradingDays.RemoveAll();
        if (m_MerchParamArray.GetSize() > 0 && GetMainDay(Day))
            m_aTradingDays.Add(Day);
    } else if (iDays < m_aTradingDays.GetSize()) {
        m_aTradingDays.SetSize(iDays);
    } else if (m_aTradingDays.GetSize() == 0 && GetMainDay(Day)) {
        m_aTradingDays.Add(Day);
    }
    if (ulRequest)
        RequestViewData();
}
