/*
 * Draws the minute lines of two legs over each other in the main region and their spread, with its
 * highest, lowest and zero lines, in a sub region. FromXml finds the legs and BindLegMerchs gives
 * them node data, leg 1 at index 0 of m_MerchParamArray and the overlays after it. Requests go out
 * through RequestViewData and RequestLeg; arriving bars come back through OnVDataMerchKLineUpdate,
 * which refills the leg with UpdateLegKLine and then runs CalcSpreadNodes. The legs share
 * m_aTradingDays, newest day first, which follows the main leg, so that leg has to be handled
 * before the overlays.
 */
#include "ioview/chart/IoViewTrendFiArbitrage.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewTrendFiArbitrage, CIoViewChart)

BEGIN_MESSAGE_MAP(CIoViewTrendFiArbitrage, CIoViewChart)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_COMMAND_RANGE(32781, 32880, &CIoViewTrendFiArbitrage::OnFiCommand)
ON_COMMAND(CIoViewTrendFiArbitrage::kCmdToggleSubIndex, &CIoViewTrendFiArbitrage::OnToggleSubIndex)
END_MESSAGE_MAP()

namespace {

// The settling futures class measures from the previous settlement.
bool FiArbSettles(const CMerch* pMerch)
{
    // A null merch counts as not settling and is measured from the previous close.
    return pMerch && pMerch->GetReportType() == ERTFuturesCn;
}

std::string FiArbUtf8(const CString& Str)
{
    // The converter's buffer lasts only for this expression, so the text is copied into a string
    // before it goes.
    return std::string(CW2A(Str, CP_UTF8));
}

CString FiArbWide(const char* psz)
{
    // An attribute that is not in the XML arrives as null and becomes an empty string.
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// Leg 1 red; the overlays green, brown and grey in turn.
constexpr COLORREF kFiLeg1Color = RGB(255, 70, 70);
const COLORREF kFiOverlayColors[3] = {RGB(40, 202, 70), RGB(128, 64, 0), RGB(127, 127, 127)};

}  // namespace

CIoViewTrendFiArbitrage::CIoViewTrendFiArbitrage() : CChartRegionViewParam(nullptr)
{
    m_iChartType = 0;
    m_iAxisYType = 1;
    // The view fills these roles itself, so the regions call back into this same object. That is
    // why the destructor has to take the regions apart while the view is still whole.
    m_pView = this;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    // The regions take the whole client area: no chart tool bars over them.
    m_bShowTopToolBar = false;
    m_bShowIndexToolBar = false;
    m_Bridge = {this, this, this};
}

CIoViewTrendFiArbitrage::~CIoViewTrendFiArbitrage()
{
    // The regions call this view's interfaces while their curves and nodes go.
    DestroySpreadNode();
    // Taken from the end, so the main leg at index 0 goes last and the indexes before it stay
    // valid.
    while (m_MerchParamArray.GetSize() > 0)
        RemoveMerchNodeUserData(int(m_MerchParamArray.GetSize()) - 1);
    FreeRegions();
}

void CIoViewTrendFiArbitrage::OnDestroy()
{
    ReleaseMemDC();
    // The destructor calls this as well, so it has to bear being run twice for one view.
    DestroySpreadNode();
    CIoViewChart::OnDestroy();
}

void CIoViewTrendFiArbitrage::OnIoViewActive()
{
    CIoViewChart::OnIoViewActive();
}

// ---- settings ---------------------------------------------------------------------------------------

bool CIoViewTrendFiArbitrage::FromXml(TiXmlElement* pElement)
{
    // The chart base checks the element's name and type and reads the shared attributes.
    if (!CIoViewChart::FromXml(pElement))
        return false;
    // A missing attribute gives the default; text that is not a number gives 0, as atoi does.
    auto number = [&](const char* pszName, int iDefault) {
        const char* psz = pElement->Attribute(pszName);
        return psz ? std::atoi(psz) : iDefault;
    };
    // The attribute names are spelled this way in ToXml too. Changing the spelling in one place
    // would lose the markets of saved pages.
    const int iMarket1 = number("MakretId1", 0), iMarket2 = number("MakretId2", 0);
    const CString StrCode1 = FiArbWide(pElement->Attribute("MerchCode1"));
    const CString StrCode2 = FiArbWide(pElement->Attribute("MerchCode2"));
    // Without these attributes the ratio, the indicator name and the show flag keep the values
    // they had.
    if (const char* psz = pElement->Attribute("SubRegionHeightRatio"))
        m_dSubRegionHeightRatio = std::atof(psz);
    if (const char* psz = pElement->Attribute("SubIndexName"))
        m_StrSubIndexName = FiArbWide(psz);
    m_iShowSubIndex = number("ShowSubIndex", m_iShowSubIndex);

    CMerchManager* pMerchs = GetCenterManager() ? GetCenterManager()->GetMerchManager() : nullptr;
    // Without a merch manager or with an empty code the leg stays null, and no binding follows
    // unless both legs were found.
    m_pLeg1 = pMerchs && !StrCode1.IsEmpty() ? pMerchs->FindMerch(StrCode1, iMarket1) : nullptr;
    m_pLeg2 = pMerchs && !StrCode2.IsEmpty() ? pMerchs->FindMerch(StrCode2, iMarket2) : nullptr;
    if (m_pLeg1 && m_pLeg2)
        BindLegMerchs();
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
    // A leg that is not set is written as an empty code with market 0, which FromXml reads back as
    // no leg.
    Element.SetAttribute("MerchCode1", m_pLeg1 ? FiArbUtf8(m_pLeg1->GetCode()).c_str() : "");
    Element.SetAttribute("MakretId1", m_pLeg1 ? m_pLeg1->GetMarketId() : 0);
    Element.SetAttribute("MerchCode2", m_pLeg2 ? FiArbUtf8(m_pLeg2->GetCode()).c_str() : "");
    Element.SetAttribute("MakretId2", m_pLeg2 ? m_pLeg2->GetMarketId() : 0);
    CString StrRatio;
    // The ratio is kept to four decimals: 0.33333 is saved as 0.3333.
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

// The legs come from the view's settings, so a change of merch elsewhere has no effect here.
void CIoViewTrendFiArbitrage::OnVDataMerchChanged(int, const CString&, CMerch*)
{
}

BOOL CIoViewTrendFiArbitrage::OnVDataAddCompareMerch(CMerch*)
{
    // Reports success without adding an overlay; overlays come in through AddCmpMerch.
    return TRUE;
}

// ---- days shown ---------------------------------------------------------------------------------------

bool CIoViewTrendFiArbitrage::GetMainDay(CMarketIOCTimeInfo& Day) const
{
    // Fails without a main leg, or while its trading day is not set up or not valid. Day is left
    // untouched then.
    const T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pMain || !pMain->m_TrendTradingDayInfo.m_bInit || !pMain->m_TrendTradingDayInfo.m_MarketIOCTime.BeValid())
        return false;
    Day = pMain->m_TrendTradingDayInfo.m_MarketIOCTime;
    return true;
}

void CIoViewTrendFiArbitrage::SetTrendMultiDay(int iDays, unsigned long ulRebuild, unsigned long ulRequest)
{
    // A count outside the allowed range is ignored, and the present days stay.
    if (iDays < fiarb::kMinDays || iDays > fiarb::kMaxDays)
        return;
    m_iDayCount = iDays;
    CMarketIOCTimeInfo Day;
    // A rebuild starts from the main leg's current day alone. Earlier days are added later, from
    // the daily bars, in RequestLeg or UpdateLegKLine.
    if (ulRebuild) {
        m_aTradingDays.RemoveAll();
        if (m_MerchParamArray.GetSize() > 0 && GetMainDay(Day))
            m_aTradingDays.Add(Day);
    } else if (iDays < m_aTradingDays.GetSize()) {
        // The newest day is at index 0, so cutting the tail drops the oldest days: going from 5
        // days to 3 keeps indexes 0 to 2.
        m_aTradingDays.SetSize(iDays);
    } else if (m_aTradingDays.GetSize() == 0 && GetMainDay(Day)) {
        m_aTradingDays.Add(Day);
    }
    if (ulRequest)
        RequestViewData();
}

// ---- legs ---------------------------------------------------------------------------------------------

int CIoViewTrendFiArbitrage::BindLegMerchs()
{
    // Sets up both legs and may be run again for a new pair. Returns 0 when a leg, the center
    // manager or the main node data is missing, and 1 otherwise, whether or not leg 2 could be
    // added.
    if (!m_pLeg1 || !m_pLeg2 || !GetCenterManager())
        return 0;
    // AddCmpMerch, OnTimer and the formula update take a set m_pMerchXml as the sign that a main
    // leg is bound.
    m_pMerchXml = m_pLeg1;
    m_aSmartAttendMerchs.RemoveAll();
    CGmtTime Now;
    // The trading day follows the server's time; the local clock is used when the server's is not
    // known.
    if (!GetNowServerTime(Now))
        Now = CGmtTime::GetCurrentTime();
    // Overlays of an earlier binding go; the legs are two.
    while (m_MerchParamArray.GetSize() > 1)
        RemoveMerchNodeUserData(int(m_MerchParamArray.GetSize()) - 1);
    m_aTradingDays.RemoveAll();
    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(m_pLeg1, true, &iReused);
    if (!pData)
        return 0;
    pData->m_pMerchNode = m_pLeg1;
    pData->m_eTimeIntervalFull = ENTIMinute;
    CMarketIOCTimeInfo Info;
    // Without a recent trading day m_aTradingDays stays empty, and UpdateLegKLine then shows no
    // bars.
    if (m_pLeg1->m_Market.GetRecentTradingDay(Now, Info, m_pLeg1, 0)) {
        pData->m_TrendTradingDayInfo.Set(m_pLeg1, Info);
        pData->m_TrendTradingDayInfo.RecalcPrice(*m_pLeg1);
        pData->m_TrendTradingDayInfo.RecalcHold(*m_pLeg1);
        m_aTradingDays.Add(Info);
    }
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(m_pLeg1, kFiAttendFlags, FALSE));
    // The curve is made only while the nodes have none attached, so binding again does not draw
    // the line twice.
    if (m_pRegionMain && pData->m_pKLinesShow && pData->m_pKLinesShow->GetAttatchedCurveNum() == 0) {
        CChartCurve* pCurve = m_pRegionMain->CreateCurve(0x108113);
        auto* pDrawer = new CChartDrawer(this, 0);
        pDrawer->SetSingleColor(kFiLeg1Color);
        pCurve->AttatchDrawer(pDrawer);
        pCurve->AttatchNodes(pData->m_pKLinesShow);
        pCurve->SetColor(kFiLeg1Color);
    }
    // SetTimer needs a window, so a view bound before its window exists gets no refresh timer
    // here.
    if (m_hWnd) {
        KillTimer(kTimerFiRefresh);
        SetTimer(kTimerFiRefresh, kFiRefreshPeriod, nullptr);
    }
    SetCurveTitle(pData);
    UpdateAxisSize(0);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    // Leg 2 must follow leg 1, because AddCmpMerch refuses to work without a main leg at index 0.
    // The zeros keep it from showing messages and from requesting data.
    AddCmpMerch(m_pLeg2, 0, 0);
    // Regions laid out before the legs came: the spread's node data and curves now.
    if (m_pRegionMain && IsRegionSplitDone() && !m_pSpreadData) {
        CreateSpreadNode();
        CreateSpreadCurves();
        if (m_iShowSubIndex)
            AddSpreadSubIndex(m_StrSubIndexName);
    }
    ReDrawAysnc();
    return 1;
}

// Adds a merch as an overlay with a minute line of its own in the main region. Returns 1 when it
// was added and 0 when it was refused; the reason is shown only when ulShowMsg is set.
int CIoViewTrendFiArbitrage::AddCmpMerch(CMerch* pMerch, unsigned long ulShowMsg, unsigned long ulRequest)
{
    if (!pMerch || !m_pMerchXml || m_MerchParamArray.GetSize() == 0)
        return 0;
    auto tip = [&](const wchar_t* pszKey, const wchar_t* pszText, const wchar_t* pszCaptionKey,
                   const wchar_t* pszCaption) {
        if (ulShowMsg)
            TipsMessageBox(tickview::Tr(pszKey, pszText), tickview::Tr(pszCaptionKey, pszCaption), MB_OK);
    };
    // The search starts at index 0, so the main leg cannot be overlaid on itself either.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
            tip(L"IoViewTrend_6955_0", L"叠加品种已经存在", L"IoViewTrend_6955_1", L"提示");
            return 0;
        }
    // The limit counts the main leg along with the overlays.
    if (m_MerchParamArray.GetSize() >= kMaxNodeData) {
        tip(L"IoViewTrend_6976_0", L"已经超过允许的最大叠加商品数!", L"IoViewTrend_6976_1", L"叠加提示");
        return 0;
    }
    // Taken before the new entry is added. With just the main leg there the index is 0, so leg 2
    // is green; the fourth overlay gives 3 % 3 = 0 and is green again.
    const COLORREF clr = kFiOverlayColors[(m_MerchParamArray.GetSize() - 1) % 3];
    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, false, &iReused);
    if (!pData)
        return 0;
    pData->m_pMerchNode = pMerch;
    pData->m_eTimeIntervalFull = ENTIMinute;
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        Now = CGmtTime::GetCurrentTime();
    CMarketIOCTimeInfo Info;
    // The overlay gets its own trading day and reference price, but m_aTradingDays is left alone
    // because it follows the main leg.
    if (pMerch->m_Market.GetRecentTradingDay(Now, Info, pMerch, 0)) {
        pData->m_TrendTradingDayInfo.Set(pMerch, Info);
        pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        pData->m_TrendTradingDayInfo.RecalcHold(*pMerch);
    }
    if (m_pRegionMain && pData->m_pKLinesShow && pData->m_pKLinesShow->GetAttatchedCurveNum() == 0) {
        CChartCurve* pCurve = m_pRegionMain->CreateCurve(0x8512);
        auto* pDrawer = new CChartDrawer(this, 0);
        pDrawer->SetSingleColor(clr);
        pCurve->AttatchDrawer(pDrawer);
        pCurve->AttatchNodes(pData->m_pKLinesShow);
        pCurve->SetColor(clr);
    }
    SetCurveTitle(pData);
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kFiAttendFlags, FALSE));
    if (ulRequest)
        RequestCmpMerchData(pMerch);
    return 1;
}

void CIoViewTrendFiArbitrage::RemoveCmpMerch(CMerch* pMerch)
{
    // Runs backwards because a removal moves the later entries down. The main leg is skipped even
    // when it is the merch asked for.
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch && p->m_pMerchNode == pMerch)
            RemoveMerchNodeUserData(int(i));
    }
}

void CIoViewTrendFiArbitrage::RemoveAllCmpMerch()
{
    int iRemoved = 0;
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch)
            iRemoved += RemoveMerchNodeUserData(int(i)) ? 1 : 0;
    }
    // With no overlay removed, the axis and the picture are still right and nothing is redrawn.
    if (!iRemoved)
        return;
    UpdateAxisSize(0);
    // Only the main leg's entries stay in the attend list, to match the one line still drawn.
    for (INT_PTR i = m_aSmartAttendMerchs.GetSize() - 1; i >= 0; --i)
        if (m_aSmartAttendMerchs[i].m_pMerch != m_pMerchXml)
            m_aSmartAttendMerchs.RemoveAt(i);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewTrendFiArbitrage::RequestCmpMerchData(CMerch* pMerch)
{
    T_MerchNodeUserData* pMain = m_MerchParamArray.IsEmpty() ? nullptr : m_MerchParamArray[0];
    if (!pMain || !pMain->m_pMerchNode)
        return;
    // Index 0 is passed over: this is for overlays, and the main leg's day only serves as the
    // anchor for their daily bars.
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* p = m_MerchParamArray[i]; p && p->m_pMerchNode == pMerch)
            RequestLeg(p, pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit);
}

// Empties the bars, flags and indicator nodes of the main leg, or of the overlays as well when
// ulAll is set. The node data and the trading days stay, so new bars can fill them again.
void CIoViewTrendFiArbitrage::ClearLocalData(unsigned long ulAll)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || (!ulAll && !p->m_bMainMerch))
            continue;
        p->m_aSourceKLines.RemoveAll();
        p->m_aKLinesFull.RemoveAll();
        p->m_aTrendKLineFlags.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        ClearIndexNodes(p);
    }
}

void CIoViewTrendFiArbitrage::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    CIoViewChart::OnVDataFormulaChanged(eUpdateType, StrName);
    // The spread's indicator is computed again.
    if (m_pMerchXml) {
        // Runs the spread as a whole, since the indicator is worked out from the spread's bars.
        CalcSpreadNodes();
        ReDrawAysnc();
    }
}

void CIoViewTrendFiArbitrage::OnVDataClientTradeTimeUpdate()
{
    T_MerchNodeUserData* pMain = m_MerchParamArray.IsEmpty() ? nullptr : m_MerchParamArray[0];
    CMerch* pLeg = pMain ? pMain->m_pMerchNode : nullptr;
    CGmtTime Now;
    if (!pLeg || !GetNowServerTime(Now))
        return;
    // Trading hours have changed, so the main leg's day is worked out afresh. This has to come
    // before RequestViewData, which takes its time range from that day.
    CMarketIOCTimeInfo Info;
    m_aTradingDays.RemoveAll();
    if (pLeg->m_Market.GetRecentTradingDay(Now, Info, pLeg, 0)) {
        pMain->m_TrendTradingDayInfo.Set(pLeg, Info);
        pMain->m_TrendTradingDayInfo.RecalcPrice(*pLeg);
        pMain->m_TrendTradingDayInfo.RecalcHold(*pLeg);
        m_aTradingDays.Add(Info);
    }
    RequestViewData();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    ReDrawAysnc();
}

// Sends three requests for one leg: the realtime price, the daily bars and the minute bars of the
// days shown. The node data and its merch must be set. For the main leg it also rebuilds
// m_aTradingDays, which the overlays then read.
void CIoViewTrendFiArbitrage::RequestLeg(T_MerchNodeUserData* pData, const CGmtTime& DayAnchor)
{
    CMerch* pMerch = pData->m_pMerchNode;
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = pMerch->GetMarketId();
    ReqPrice.m_StrMerchCode = pMerch->GetCode();
    DoRequestViewData(ReqPrice, 0, 1);

    CMmiReqMerchKLine ReqDays;
    ReqDays.m_iMarketId = pMerch->GetMarketId();
    ReqDays.m_StrMerchCode = pMerch->GetCode();
    ReqDays.m_eKLineTypeBase = EKTBDay;
    ReqDays.m_eReqTimeType = ERTYFrontCount;
    ReqDays.m_TimeSpecify = GmtTimeFromDate(GetGmtDate(DayAnchor));
    // One daily bar more than the days shown is asked for, so 2 days ask for 3.
    ReqDays.m_iFrontCount = m_iDayCount + 1;
    DoRequestViewData(ReqDays, 0, 1);

    // The shown days: earlier ones from the main leg's daily bars once they are here.
    const bool bMain = !m_MerchParamArray.IsEmpty() && m_MerchParamArray[0] == pData;
    CGmtTime Start, End;
    if (bMain) {
        const CMarketIOCTimeInfo& Day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;
        // Without a valid day there is no time range, so the price and daily requests stand and no
        // minute bars are asked for.
        if (!Day.BeValid())
            return;
        m_aTradingDays.RemoveAll();
        m_aTradingDays.Add(Day);
        Start = Day.m_TimeInit;
        End = Day.m_TimeEnd;
        // While the daily bars are not here yet, the minute request covers the current day alone.
        // UpdateLegKLine adds the earlier days when they arrive and asks again.
        if (m_iDayCount >= 2)
            if (const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBDay))
                fiarb::AppendEarlierDays(
                    pNode->m_KLines.GetData(), int(pNode->m_KLines.GetSize()), Day.m_TimeClose, m_iDayCount,
                    [pMerch](const CGmtTime& t, CMarketIOCTimeInfo& D) {
                        return pMerch->m_Market.GetSpecialTradingDayTime(t, D, pMerch);
                    },
                    m_aTradingDays, Start);
    } else {
        // An overlay takes the main leg's days, from the start of the oldest, last in the list, to
        // the end of the newest, first in the list.
        if (m_aTradingDays.IsEmpty())
            return;
        Start = m_aTradingDays[m_aTradingDays.GetSize() - 1].m_TimeInit;
        End = m_aTradingDays[0].m_TimeEnd;
    }
    CMmiReqMerchKLine ReqMinutes;
    ReqMinutes.m_iMarketId = pMerch->GetMarketId();
    ReqMinutes.m_StrMerchCode = pMerch->GetCode();
    ReqMinutes.m_eKLineTypeBase = EKTBMinute;
    ReqMinutes.m_eReqTimeType = ERTYSpecifyTime;
    ReqMinutes.m_TimeStart = Start;
    ReqMinutes.m_TimeEnd = End;
    DoRequestViewData(ReqMinutes, 0, 1);
}

void CIoViewTrendFiArbitrage::RequestViewData()
{
    // A view that is hidden or has no window asks for nothing.
    if (!m_hWnd || !IsWindowVisible())
        return;
    if (m_iDayCount < 1)
        m_iDayCount = 1;
    // Goes up from index 0, so the main leg has set the days before an overlay reads them.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData || !pData->m_pMerchNode)
            return;
        RequestLeg(pData, m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose);
    }
}

// Rebuilds a leg's minute bars from what its merch holds for the days shown. Returns TRUE when the
// bars were refilled or cleared, which tells the caller to work out the spread again, and FALSE
// without a merch or when the filling fails.
BOOL CIoViewTrendFiArbitrage::UpdateLegKLine(T_MerchNodeUserData* pData, bool bMain)
{
    CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    if (!pMerch)
        return FALSE;
    CTrendTradingDayInfo& Info = pData->m_TrendTradingDayInfo;
    // Zero means the value is not known yet, so it is tried again with each update until it comes.
    if (Info.GetPrevReferPrice() == 0 && Info.GetPrevHold() == 0)
        Info.RecalcPrice(*pMerch);
    if (Info.GetPrevHold() == 0)
        Info.RecalcHold(*pMerch);
    // Only the main leg extends the shared list, and only while fewer days are there than were
    // asked for. Once earlier days are added, the minute range has grown and has to be requested
    // again.
    if (bMain && m_aTradingDays.GetSize() < m_iDayCount && m_aTradingDays.GetSize() > 0 && m_iDayCount >= 2)
        if (const CMerchKLineNode* pDays = pMerch->FindMerchKLineNode(EKTBDay)) {
            CGmtTime Start;
            if (fiarb::AppendEarlierDays(
                    pDays->m_KLines.GetData(), int(pDays->m_KLines.GetSize()), Info.m_MarketIOCTime.m_TimeClose,
                    m_iDayCount,
                    [pMerch](const CGmtTime& t, CMarketIOCTimeInfo& D) {
                        return pMerch->m_Market.GetSpecialTradingDayTime(t, D, pMerch);
                    },
                    m_aTradingDays, Start))
                RequestViewData();
        }
    // Emptying counts as a change, so this returns TRUE and the spread is worked out without the
    // old bars.
    auto clear = [&] {
        pData->m_aSourceKLines.RemoveAll();
        pData->m_aKLinesFull.RemoveAll();
        pData->m_aTrendKLineFlags.RemoveAll();
        if (pData->m_pKLinesShow)
            pData->m_pKLinesShow->RemoveAll();
        return TRUE;
    };
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
    if (!pNode || pNode->m_KLines.GetSize() == 0 || m_aTradingDays.IsEmpty())
        return clear();
    const CGmtTime Start = m_aTradingDays[m_aTradingDays.GetSize() - 1].m_TimeOpen;
    const CGmtTime End = m_aTradingDays[0].m_TimeEnd;
    // The wanted bars run from the first at or after the oldest day's open to the last at or
    // before the newest day's end.
    const int i0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pNode->m_KLines, Start);
    if (i0 < 0 || i0 >= pNode->m_KLines.GetSize())
        return clear();
    const int i1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pNode->m_KLines, End);
    // Both ends count: from 100 to 339 gives 240 bars. If the last position lies before the first,
    // as with 100 and 99, n is 0 and the leg is cleared.
    const int n = i1 - i0 + 1;
    if (n <= 0)
        return clear();
    // Empties the list and lets it grow by 100 at a time, which saves many small reallocations in
    // the loop below.
    pData->m_aSourceKLines.SetSize(0, 100);
    for (int i = 0; i < n; ++i)
        pData->m_aSourceKLines.Add(pNode->m_KLines[i0 + i]);

    fiarb::T_FillInput In;
    In.pDays = &m_aTradingDays;
    In.OwnDay = Info.m_MarketIOCTime;
    // Without the server's time, the end of the newest day stands in for now.
    if (!GetNowServerTime(In.Now))
        In.Now = End;
    if (const CRealtimePrice* p = pMerch->m_pRealtimePrice)
        In.fBasePrice = fiarb::FillBasePrice(p->m_fPriceOpen, p->m_fPricePrevClose, p->GetPreSettle(), FiArbSettles(pMerch));
    In.fPrevHold = Info.GetPrevHold();
    if (!fiarb::FillTrendMinuteKLines(In, pData->m_aSourceKLines.GetData(), n, pData->m_aKLinesFull,
                                      pData->m_aTrendKLineFlags))
        return FALSE;
    const int iBars = int(pData->m_aKLinesFull.GetSize());
    // The whole range is put on show, so the legs are not scrolled separately.
    if (pData->m_pKLinesShow)
        pData->UpdateShowData(0, iBars);
    return TRUE;
}

float CIoViewTrendFiArbitrage::GetLegReferPrice(CMerch* pLeg, const CGmtTime& Minute) const
{
    const CMerchKLineNode* pNode = pLeg ? pLeg->FindMerchKLineNode(EKTBDay) : nullptr;
    // 0 stands for no reference price: here because the daily bars are missing, below when neither
    // try finds one.
    if (!pNode)
        return 0;
    const float f = fiarb::GetLegReferPrice(m_aTradingDays, pNode->m_KLines.GetData(), int(pNode->m_KLines.GetSize()),
                                            Minute, FiArbSettles(pLeg));
    // A day's last slot is the minute after its close (past the day's end): it is that day's.
    if (f != 0)
        return f;
    return fiarb::GetLegReferPrice(m_aTradingDays, pNode->m_KLines.GetData(), int(pNode->m_KLines.GetSize()),
                                   CGmtTime(Minute.GetTime() - 60), FiArbSettles(pLeg));
}

// Works out the spread from the bars of both legs, then hands it to the curves, titles and
// indicator of the sub region. Both legs must have been filled first; when a check fails, the
// results of the last run stay.
void CIoViewTrendFiArbitrage::CalcSpreadNodes()
{
    // An overlay the user added stops the spread until it goes again.
    if (m_MerchParamArray.GetSize() != 2 || m_aTradingDays.IsEmpty())
        return;
    const T_MerchNodeUserData* p1 = m_MerchParamArray[0];
    const T_MerchNodeUserData* p2 = m_MerchParamArray[1];
    // A bar and its flag share an index, so lists of different length cannot be walked together.
    if (!p1 || !p2 || p1->m_aKLinesFull.GetSize() != p1->m_aTrendKLineFlags.GetSize() ||
        p2->m_aKLinesFull.GetSize() != p2->m_aTrendKLineFlags.GetSize())
        return;
    const CMarketIOCTimeInfo& Day = p1->m_TrendTradingDayInfo.m_MarketIOCTime;
    if (!Day.BeValid())
        return;
    CMerch* aLegs[2] = {p1->m_pMerchNode, p2->m_pMerchNode};
    // The leg number picks from aLegs, 0 for the main leg and 1 for the overlay, in the order the
    // bars are passed below.
    const fiarb::ReferFn Refer = [&](int iLeg, const CGmtTime& t) { return GetLegReferPrice(aLegs[iLeg], t); };
    fiarb::CalcSpread({p1->m_aKLinesFull.GetData(), p1->m_aTrendKLineFlags.GetData(), int(p1->m_aKLinesFull.GetSize())},
                      {p2->m_aKLinesFull.GetData(), p2->m_aTrendKLineFlags.GetData(), int(p2->m_aKLinesFull.GetSize())},
                      Refer, Day.m_TimeOpen, m_Spread);
    const CRealtimePrice* r1 = aLegs[0] ? aLegs[0]->m_pRealtimePrice : nullptr;
    const CRealtimePrice* r2 = aLegs[1] ? aLegs[1]->m_pRealtimePrice : nullptr;
    // Takes live prices from both legs; while one has none, the percent spread is not worked out
    // anew.
    if (r1 && r2)
        fiarb::CalcPercentSpread(r1->m_fPriceNew, r1->GetBuyPrice(0), p1->m_TrendTradingDayInfo.GetPrevReferPrice(),
                                 r2->m_fPriceNew, r2->GetBuyPrice(0), p2->m_TrendTradingDayInfo.GetPrevReferPrice(),
                                 m_fPercentSpread);
    // Before the first spread bar after the open there is nothing to measure, so the percentage
    // shows 0.
    if (!m_Spread.bAnyAfterOpen)
        m_fPercentSpread = 0;

    // The spread's node data, its zero line's one node, its titles and its indicator.
    CChartCurve* pZero = GetSpreadCurve(kCurveZero);
    // Up to here only numbers have changed. The rest needs the spread's node data, exactly one sub
    // region and the zero curve, so a view not yet laid out stops here with the figures ready.
    if (!m_pSpreadData || m_SubRegions.GetSize() != 1 || !pZero || !pZero->GetNodes())
        return;
    m_pSpreadData->m_aKLinesFull.Copy(m_Spread.aBars);
    m_pSpreadData->m_aTrendKLineFlags.Copy(m_Spread.aFlags);
    const int n = int(m_pSpreadData->m_aKLinesFull.GetSize());
    CNodeSequence* pZeroNodes = pZero->GetNodes();
    pZeroNodes->RemoveAll();
    // The zero line's node takes its time from the first spread bar, and with no bars it gets no
    // node.
    if (n > 0) {
        CNodeData Node;
        Node.m_iID = m_pSpreadData->m_aKLinesFull[0].m_TimeCurrent.GetTime();
        Node.m_fOpen = Node.m_fClose = Node.m_fHigh = Node.m_fLow = Node.m_fAvg = 0;
        pZeroNodes->Add(Node);
    }
    // The titles read m_Spread, so they are set after it has been worked out.
    for (int iKey : {int(kCurveSpread), int(kCurveMax), int(kCurveMin)})
        if (CChartCurve* c = GetSpreadCurve(iKey))
            c->SetTitle(GetSpreadTitle(iKey));
    // The indicators are computed over the full list, 0 to n, before the range shown is updated.
    for (int i = 0; i < m_pSpreadData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = m_pSpreadData->GetIndexParam(i))
            CalcIndexToCurves(this, m_pRegionViewParam, p->pRegion, m_pSpreadData, p, 0, n);
    m_pSpreadData->UpdateShowData(0, n);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
}

void CIoViewTrendFiArbitrage::SetCurveTitle(T_MerchNodeUserData* pData)
{
    CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
    // Without a realtime price the title stays as it was.
    if (!pData || !pData->m_pKLinesShow || !pMerch || !pMerch->m_pRealtimePrice)
        return;
    const CRealtimePrice& P = *pMerch->m_pRealtimePrice;
    // The reference in the title follows the same settlement rule as the one behind the spread.
    const float fRefer = FiArbSettles(pMerch) ? P.GetPreSettle() : P.m_fPricePrevClose;
    const CString StrTitle = fiarb::LegTitle(CUtilTool::GetMerchNameUseLanguage(pMerch, 0),
                                             pMerch->m_MerchInfo.m_iSaveDec, P.m_fPriceNew, P.GetBuyPrice(0), fRefer);
    pData->m_pKLinesShow->SetName(StrTitle);
    // The curve shows it as its title (the tabs only frame it).
    for (int i = 0; i < pData->m_pKLinesShow->GetAttatchedCurveNum(); ++i)
        if (CChartCurve* c = pData->m_pKLinesShow->GetAttatchedCurve(i))
            c->SetTitle(CString(StrTitle).Trim(L"\t"));
}

// 2 gives the highest spread, 3 the lowest and other values the latest. CalcSpreadNodes passes its
// curve keys here, so the keys have to agree with these numbers. Decimals follow leg 1, or are 2
// without it.
CString CIoViewTrendFiArbitrage::GetSpreadTitle(int iWhich) const
{
    const int iDec = m_pLeg1 ? m_pLeg1->m_MerchInfo.m_iSaveDec : 2;
    const float f = iWhich == 2 ? m_Spread.fMax : iWhich == 3 ? m_Spread.fMin : m_Spread.fLatest;
    return fiarb::SpreadTitle(iWhich, iDec, f);
}

void CIoViewTrendFiArbitrage::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    if (!pMerch)
        return;
    bool bChanged = false;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData || pData->m_pMerchNode != pMerch)
            continue;
        // The title is set even if the bars turn out not to have changed, because it shows the
        // latest price.
        SetCurveTitle(pData);
        if (UpdateLegKLine(pData, i == 0))
            bChanged = true;
    }
    // Done once after the loop, when the legs concerned have their new bars.
    if (bChanged) {
        CalcSpreadNodes();
        ReDrawAysnc();
    }
}

void CIoViewTrendFiArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData || pData->m_pMerchNode != pMerch)
            continue;
        // A new price refreshes the title but does not work out the spread, which waits for the
        // next bar update or timer. A redraw is asked for here only when the reference price has
        // moved.
        const float fOld = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
        pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
        if (fOld != pData->m_TrendTradingDayInfo.GetPrevReferPrice())
            ReDrawAysnc();
        SetCurveTitle(pData);
    }
}

void CIoViewTrendFiArbitrage::OnVDataForceUpdate()
{
    T_MerchNodeUserData* pMain = m_MerchParamArray.IsEmpty() ? nullptr : m_MerchParamArray[0];
    CGmtTime Now;
    if (pMain && pMain->m_pMerchNode && GetNowServerTime(Now)) {
        const int64_t iStart = pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.GetTime();
        // The day is held to last 24 hours from its start, both ends included: with a start of
        // 1000, a time of 87399 is still in it and 87400 is not. Outside it the bars of all legs
        // belong to another day and are dropped.
        if (Now.GetTime() < iStart || Now.GetTime() > iStart + 86399) {
            for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
                if (T_MerchNodeUserData* p = m_MerchParamArray[i]) {
                    p->m_aSourceKLines.RemoveAll();
                    p->m_aKLinesFull.RemoveAll();
                    p->m_aTrendKLineFlags.RemoveAll();
                    if (p->m_pKLinesShow)
                        p->m_pKLinesShow->RemoveAll();
                }
            CMerch* pLeg = pMain->m_pMerchNode;
            CMarketIOCTimeInfo Info;
            // Emptied first, so if no trading day is found the list is left empty and no bars of
            // the old day come back.
            m_aTradingDays.RemoveAll();
            if (pLeg->m_Market.GetRecentTradingDay(Now, Info, pLeg, 0)) {
                pMain->m_TrendTradingDayInfo.Set(pLeg, Info);
                pMain->m_TrendTradingDayInfo.RecalcPrice(*pLeg);
                m_aTradingDays.Add(Info);
            }
            // Fills the main leg again from the bars at hand, now for the new day, without waiting
            // for the request below.
            OnVDataMerchKLineUpdate(pLeg, 0);
        }
    }
    RequestViewData();
    ReDrawAysnc();
}

void CIoViewTrendFiArbitrage::OnTimer(UINT_PTR nIDEvent)
{
    // A view that is not shown or has no main leg skips the timer altogether, the base class's
    // handling included.
    if (!m_bShowFlag || !m_pMerchXml)
        return;
    if (nIDEvent == kTimerFiRefresh && !m_MerchParamArray.IsEmpty() && m_MerchParamArray[0]) {
        CMerch* pMerch = m_MerchParamArray[0]->m_pMerchNode;
        CGmtTime Now;
        // The filling depends on the current time, so it is run again during trading hours even
        // when no new bar has come in. Outside those hours, or without the server's time, the
        // timer leaves the bars alone.
        if (pMerch && GetNowServerTime(Now) && fiarb::IsInTradingPeriod(Now, pMerch->m_Market.m_MarketInfo.m_OpenCloseTimes))
            OnVDataMerchKLineUpdate(pMerch, 0);
    }
    CIoViewChart::OnTimer(nIDEvent);
}
