// The intraday view: construction, XML, title buttons, trading days, axis sizes and the
// advertisement placement.
#include "ioview/trend/IoViewTrend.h"

#include <algorithm>

#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "ioview/base/IoViewManager.h"
#include "plotcore/ChartConsts.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <tinyxml.h>

#include <cstdlib>

// Loading works in two steps: FromXmlInChild only fills maps and ratios, and DoFromXml then builds
// the sub-regions and attaches the volume index. Work that needs an instrument is done at once
// when m_pMerchXml is set, and otherwise left pending for a timer. Each instrument's record
// carries its own trading day; SetupTradingDay fills it and ResetTradingSessions copies the main
// record's day into the session list, so the copy has to come second. MeasureValueAxes reads both
// when it sizes the left axis, and UpdateAxisSize measures before the base class lays out.
IMPLEMENT_DYNCREATE(CIoViewTrend, CIoViewChart)

CIoViewTrend::CIoViewTrend() : CChartRegionViewParam(nullptr)
{
    // The chart base's kind of chart (0 intraday, 1 K-line, 2 tick: the left value axis and the
    // trend paths of the base follow it); GetChartType answers the attended data type.
    m_iChartType = 0;
    m_iAxisYType = 1;
    // The view acts as its own parameter source and draw listener, so these pointers refer back to
    // this object and own nothing.
    m_pView = this;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
}

// The loop ends only because RemoveMerchNodeUserData(0) shrinks the array on each pass; it must
// keep doing so.
CIoViewTrend::~CIoViewTrend()
{
    // The regions call this view's region interfaces while their curves and node data go: free
    // them here, while those parts of the view still live (the chart base would do it later).
    while (m_MerchParamArray.GetSize() > 0)
        RemoveMerchNodeUserData(0);
    FreeRegions();
}

const CIoViewTrend::T_TitleButton* CIoViewTrend::GetTitleButton(int i)
{
    static const T_TitleButton s_aButtons[2] = {
        {L"+", L"IoViewTrend_109_1", L"增加副图", int(kTitleBtnAddSub)},
        {L"×", L"IoViewTrend_110_1", L"删除当前副图", int(kTitleBtnDelSub)},
    };
    // The upper bound is GetTitleButtonCount, not the table's size, so a new button needs both
    // changed together. The returned pointer refers to static data and is not to be freed.
    return i >= 0 && i < GetTitleButtonCount() ? &s_aButtons[i] : nullptr;
}

// ---- persistence ---------------------------------------------------------------------------------

int CIoViewTrend::FromXmlInChild(TiXmlElement* pElement)
{
    // A missing element also returns 1 and leaves the earlier settings in place, because the
    // clearing starts below.
    if (!pElement)
        return 1;
    m_mapTrendBtnByType.clear();
    m_mapIndexNameByType.clear();
    // ToXmlEleInChild writes the two maps as separate elements of the same name, so either
    // attribute may be absent here. For a repeated type the last value wins.
    for (TiXmlElement* p = pElement->FirstChildElement("TrendMerchType"); p;
         p = p->NextSiblingElement("TrendMerchType")) {
        const char* pszType = p->Attribute("type");
        if (!pszType)
            continue;
        const int iKind = int(atol(pszType));
        if (const char* pszBtn = p->Attribute("BtnIndex"))
            m_mapTrendBtnByType[iKind] = int(atol(pszBtn));
        if (const char* pszName = p->Attribute("IndexName")) {
            const std::wstring Name = Utf8ToUnicode(pszName);
            // An empty result from non-empty bytes means the conversion gave nothing, and the name
            // is dropped. An attribute that really is empty is stored as an empty name.
            if (!Name.empty() || !*pszName)
                m_mapIndexNameByType[iKind] = CString(Name.c_str());
        }
    }
    // Cleared before the lookup, so XML without TrendRegions leaves no ratios from an earlier
    // load.
    m_aSubRegionRatios.clear();
    TiXmlElement* pRegions = pElement->FirstChildElement("TrendRegions");
    if (!pRegions)
        return 1;
    for (TiXmlElement* p = pRegions->FirstChildElement("TrendRegion"); p; p = p->NextSiblingElement("TrendRegion")) {
        const char* pszId = p->Attribute(KIoViewChartRegionId);
        const char* pszRatio = p->Attribute(KIoViewChartRegionHeightRatio);
        if (!pszId || !pszRatio)
            continue;
        const double f = atof(pszRatio);
        // Zero is accepted because the writer emits 0 for a sub-region without a main region.
        // Ratios of 1 or more and negative ones are skipped.
        if (f >= 0 && f < 1)
            m_aSubRegionRatios.push_back(f);
    }
    return 1;
}

namespace {
// An attribute value as it may stand between quotes in the element text.
CString XmlAttrText(const CString& StrValue)
{
    // TinyXML encodes byte strings, hence the trip through UTF-8 and back. Unescaped, a double
    // quote in a name would end the attribute early.
    TIXML_STRING Out;
    TiXmlBase::EncodeString(TIXML_STRING(UnicodeToUtf8(StrValue.GetString()).c_str()), &Out);
    return CString(Utf8ToUnicode(Out.c_str()).c_str());
}
}  // namespace

CString CIoViewTrend::ToXmlEleInChild()
{
    CString Str, StrLine;
    for (const auto& [iKind, iBtn] : m_mapTrendBtnByType) {
        StrLine.Format(L"    <%s %s=\"%d\" %s=\"%d\" />\n", L"TrendMerchType", L"type", iKind, L"BtnIndex", iBtn);
        Str += StrLine;
    }
    for (const auto& [iKind, StrName] : m_mapIndexNameByType) {
        StrLine.Format(L"    <%s %s=\"%d\" %s=\"%s\" />\n", L"TrendMerchType", L"type", iKind, L"IndexName",
                       XmlAttrText(StrName).GetString());
        Str += StrLine;
    }
    // Without a window the rectangle stays empty, the height test below fails and the regions
    // block is left out, which also avoids dividing by zero.
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    if (m_pRegionMain && m_SubRegions.GetSize() > 0 && rc.Height() > 0) {
        const CString StrId(KIoViewChartRegionId), StrRatio(KIoViewChartRegionHeightRatio);
        Str += L"<TrendRegions>\n";
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
            CChartRegion* pRegion = m_SubRegions[i].m_pSubRegionMain;
            // Share of the client height: a region 150 pixels high in a 600 pixel client area is
            // written as 0.25.
            const double f = pRegion ? double(pRegion->GetRectView().Height()) / rc.Height() : 0.0;
            StrLine.Format(L"   <%s %s=\"%d\" %s=\"%0.15f\" />\n", L"TrendRegion", StrId.GetString(), int(i + 1),
                           StrRatio.GetString(), f);
            Str += StrLine;
        }
        Str += L"</TrendRegions>\n";
    }
    return Str;
}

void CIoViewTrend::DoFromXml()
{
    if (m_bRebuildRegionsFromXml) {
        UpdateAxisSize(0);
        // The stored ratios come from live heights; the sub-regions are laid out anew.
        m_aSubRegionRatios.clear();
    }
    // Guarantees at least one sub-region before the first one is looked up for the volume index.
    if (m_SubRegions.GetSize() == 0)
        AddSubRegion(1, 0, 0, 0);
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
    CChartRegion* pFirst = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    if (pFirst) {
        if (m_pMerchXml) {
            AddIndex(pFirst, L"VOLFS", 1, true);
        } else {
            // No instrument yet, so the index name and its target are remembered. The region is
            // held as a bare pointer, good only while that region exists.
            m_StrPendingIndex = L"VOLFS";
            m_pPendingRegion = pFirst;
            m_iPendingFlag = 0;
        }
    }
    if (m_pMerchXml)
        ApplyTrendBtnKind(TRUE);
    else if (m_hWnd)
        SetTimer(kTimerApplySubChart, 20, nullptr);
    m_bRebuildRegionsFromXml = false;
    OnVDataForceUpdate();
}

// ---- activation, axes, local data ------------------------------------------------------------------

void CIoViewTrend::OnIoViewActive()
{
    CIoViewChart::OnIoViewActive();
    m_bActive = TRUE;
}

void CIoViewTrend::MeasureValueAxes()
{
    if (!m_hWnd || !m_pRegionMain)
        return;
    // The view draws the value texts in the small font, 3 pixels in and 10 off the grid.
    CClientDC dc(this);
    // The old font is kept so it can be selected back before the device context is destroyed.
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
    auto measure = [&](CChartRegion* pAxis, CChartRegion* pOwner, bool bLeft) {
        if (!pAxis || !pOwner)
            return;
        int w = 0;
        for (const CAxisDivide& d : pOwner->GetYDivides())
            w = std::max<int>(w, dc.GetTextExtent(bLeft ? d.m_DivideText1.m_StrText : d.m_DivideText2.m_StrText).cx);
        // With no texts the previous width stays. Otherwise the 16 pixels cover the 13 of offsets
        // and leave 3 spare: a widest text of 42 gives 58.
        if (w > 0)
            pAxis->m_iAxisTextMaxWidth = w + 16;
    };
    measure(m_pRegionLeftY, m_pRegionMain, true);
    // The left axis is as wide as the bottom-left corner's date of one shown day.
    T_MerchNodeUserData* pMain = GetMainData();
    if (m_pRegionLeftY && pMain && pMain->m_TrendTradingDayInfo.m_bInit && m_aTrendMultiDayIOCTimes.GetSize() <= 1) {
        const CString StrDate = FormatCornerDate(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen);
        // The date can only widen the axis: with 58 from the values and a 60 pixel date, the
        // result is 66.
        m_pRegionLeftY->m_iAxisTextMaxWidth =
            std::max(m_pRegionLeftY->m_iAxisTextMaxWidth, int(dc.GetTextExtent(StrDate).cx) + 6);
    }
    measure(m_pRegionRightY, m_pRegionMain, false);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        measure(m_SubRegions[i].m_pSubRegionYLeft, m_SubRegions[i].m_pSubRegionMain, true);
        measure(m_SubRegions[i].m_pSubRegionYRight, m_SubRegions[i].m_pSubRegionMain, false);
    }
    dc.SelectObject(pOld);
}

void CIoViewTrend::UpdateAxisSize(unsigned long ulRelayout)
{
    MeasureValueAxes();
    CIoViewChart::UpdateAxisSize(ulRelayout);
    if (m_SubRegions.GetSize() > 0) {
        const T_SubRegionParam& Sub = m_SubRegions[0];
        // The plot and both its value axes get the same skip, so their vertical scales stay
        // aligned.
        for (CChartRegion* p : {Sub.m_pSubRegionMain, Sub.m_pSubRegionYLeft, Sub.m_pSubRegionYRight})
            if (p)
                p->SetTopSkip(20);
    }
    // The 0 is written too, so leaving the auction kind removes the indent. Main and sub-regions
    // share one value to keep their time positions in line.
    const int iLeft = (GetCurTrendKind() == kTrendKindAuction && m_pMerchXml) ? 100 : 0;
    if (m_pRegionMain)
        m_pRegionMain->SetLeftSkip(iLeft);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetLeftSkip(iLeft);
}

void CIoViewTrend::ClearLocalData(unsigned long ulAll)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        // With ulAll at 0 only main records are emptied; the ratio and lead curves below are
        // emptied either way.
        if (!p || (!ulAll && !p->m_bMainMerch))
            continue;
        p->m_aKLinesFull.RemoveAll();
        p->m_aTrendKLineFlags.RemoveAll();
        p->m_aTicksCompare.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        ClearIndexNodes(p);
    }
    for (CChartCurve* pCurve : {m_pRatioCurve, m_pLeadCurve})
        if (pCurve && pCurve->GetNodes())
            pCurve->GetNodes()->RemoveAll();
    if (ulAll && m_pAuctionNodes)
        m_pAuctionNodes->RemoveAll();
}

// ---- trading days --------------------------------------------------------------------------------

bool CIoViewTrend::SetupTradingDay(T_MerchNodeUserData* pData, bool bRecalcHold)
{
    CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    if (!pMerch)
        return false;
    CMarketIOCTimeInfo Info;
    BOOL bOk = FALSE;
    if (m_bHistoryTrend) {
        bOk = pMerch->m_Market.GetSpecialTradingDayTime(m_TimeHistory, Info, pMerch);
    } else {
        CGmtTime Now;
        GetNowServerTime(Now);
        bOk = pMerch->m_Market.GetRecentTradingDay(Now, Info, pMerch, 0);
    }
    if (!bOk)
        return false;  // the record keeps its previous day
    // Set comes first because the recalculations run on the day it has just stored.
    pData->m_TrendTradingDayInfo.Set(pMerch, Info);
    pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    if (bRecalcHold)
        pData->m_TrendTradingDayInfo.RecalcHold(*pMerch);
    return true;
}

void CIoViewTrend::ResetTradingSessions()
{
    // Emptied first, so without an initialised main day the list ends up empty rather than stale;
    // otherwise it holds one session.
    m_aTrendMultiDayIOCTimes.RemoveAll();
    T_MerchNodeUserData* pMain = GetMainData();
    if (pMain && pMain->m_TrendTradingDayInfo.m_bInit)
        m_aTrendMultiDayIOCTimes.Add(pMain->m_TrendTradingDayInfo.m_MarketIOCTime);
}

// ---- advertisement -------------------------------------------------------------------------------

int CIoViewTrend::CanShowAdvertise()
{
    return m_pMerchXml && m_pMerchXml->m_pRealtimePrice ? 1 : 0;
}

int CIoViewTrend::GetAdvertiseRect(int iWidth, int iHeight, CRect* pRect)
{
    // Bad arguments leave the caller's rectangle untouched, while the later failure returns it
    // empty.
    if (iWidth <= 0 || iHeight <= 0 || !pRect)
        return 0;
    pRect->SetRectEmpty();
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!m_pMerchXml || !pCurve)
        return 0;
    const CRect R = m_pRegionMain->GetRectCurves();
    bool bUpperHalf = false;
    int iY = 0;
    // Without a price, or when it can't be mapped, the flag stays false and the upper half is
    // used. For an area from 0 to 400 and a window 100 high, a price in the upper half gives a top
    // of 300 - 50 = 250, otherwise 100 - 50 = 50.
    if (m_pMerchXml->m_pRealtimePrice && pCurve->PriceYToRegionY(m_pMerchXml->m_pRealtimePrice->m_fPriceNew, iY))
        bUpperHalf = m_pRegionMain->RegionYToClient(iY) < R.CenterPoint().y;
    // The window goes to the half away from the price line.
    const int iTop = bUpperHalf ? R.bottom - R.Height() / 4 - iHeight / 2 : R.top + R.Height() / 4 - iHeight / 2;
    *pRect = CRect(R.right - iWidth, iTop, R.right, iTop + iHeight);
    // The rectangle is in client coordinates up to here; callers get screen coordinates once the
    // window exists.
    if (m_hWnd)
        ClientToScreen(pRect);
    return 1;
}
