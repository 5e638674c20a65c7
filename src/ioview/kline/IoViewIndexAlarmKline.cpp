/*
 * Shows the K-line of a merchandise with its indicators and, at the bar of a recorded alarm, an
 * arrow for rise or fall. RequestViewData asks for bars, prices and ex-rights records; the update
 * callbacks then rebuild the full bar list from the merchandise's raw bars, choose the shown range
 * and, for the main merchandise, compute the indicators over it. Element 0 of m_MerchParamArray is
 * the one the keys and indicator methods work on. Interval and base type must be set before bars
 * are built or requested, and the shown range before indicators are computed.
 */
#include "ioview/kline/IoViewIndexAlarmKline.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/NumberFormat.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/KLineBParam.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/TimeInterval.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

IMPLEMENT_DYNCREATE(CIoViewIndexAlarmKline, CIoViewChart)

BEGIN_MESSAGE_MAP(CIoViewIndexAlarmKline, CIoViewChart)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Three high bits at once; OnVDataMerchChanged sets just the 0x40000000 one of them.
constexpr uint32_t kDrawAll = 0x70000000;

// Null counts as neither main nor sub, so the result of a formula lookup can be passed in
// unchecked.
bool IsMainFormula(const CFormularContent* p) { return p && (p->flag & EFFMainChart) != 0; }
bool IsSubFormula(const CFormularContent* p) { return p && (p->flag & EFFSubChart) != 0; }

// The cycle's name in curve titles.
CString CycleText(E_NodeTimeInterval e, int iMinutes, int iDays)
{
    // Indexed by the numeric value of the interval, so the order here must follow the enum: 2
    // gives the five-minute text. A null slot or a value outside the table leaves the text empty.
    static const wchar_t* const kNames[] = {L"1分钟", L"日线", L"5分钟", L"15分钟", L"30分钟", L"60分钟", nullptr,
                                            nullptr, L"周线", L"月线", L"季线", L"年线", L"180分钟", L"240分钟"};
    // The two user cycles are tested before the table because their text needs the count:
    // ENTIDayUser with 7 days gives "7日".
    CString Str;
    if (e == ENTIMinuteUser)
        Str.Format(L"%d分钟", iMinutes);
    else if (e == ENTIDayUser)
        Str.Format(L"%d日", iDays);
    else if (int(e) >= 0 && int(e) < int(std::size(kNames)) && kNames[e])
        Str = kNames[e];
    return LgConvertTS(Str);
}

// No merchandise counts as "not an index"; a caller that must tell the two apart has to test for
// null itself, as AddShowIndex does.
bool IsIndexMerch(const CMerch* pMerch)
{
    return pMerch && int(pMerch->GetReportType()) == int(ERTExp);
}

}  // namespace

// The object serves its own regions as parameter, draw notifier and view, which is why the
// pointers lead back to it and the chart regions call into this class.
CIoViewIndexAlarmKline::CIoViewIndexAlarmKline() : CChartRegionViewParam(nullptr)
{
    m_iChartType = kChartType;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    m_pView = this;
    ClearSaneIndexState();
}

CIoViewIndexAlarmKline::~CIoViewIndexAlarmKline() = default;

// ---- what the owner sets ---------------------------------------------------------------------

void CIoViewIndexAlarmKline::SetTimeRange(const CGmtTime& Start, const CGmtTime& End)
{
    m_TimeStart = Start;
    m_TimeEnd = End;
}

// FindRecordNode later cuts the stored time down to its minute. An alarm that is not from the main
// region shows its sign only while at least one sub region exists.
void CIoViewIndexAlarmKline::SetRecordInfo(const CGmtTime& AlarmTime, bool bMainRegion, bool bRise)
{
    m_TimeAlarm = AlarmTime;
    m_bAlarmMainRegion = bMainRegion;
    m_bAlarmRise = bRise;
}

void CIoViewIndexAlarmKline::SetTimeInterval(T_MerchNodeUserData* pData, E_NodeTimeInterval eInterval)
{
    if (!pData)
        return;
    pData->m_eTimeIntervalFull = ENTIMinute;
    E_NodeTimeInterval eBase = ENTIMinute;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    // The lookup serves here to check the interval and to learn which raw bar type it is built
    // from; the scale goes unused, as BuildNodeBars asks for it again.
    if (!GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, eInterval, eBase, eType,
                             iScale))
        return;
    m_bRecalcSaneHistory = true;
    // Both fields must be in place before the update below: BuildNodeBars finds the raw bars by
    // the base type and combines them by the full interval.
    pData->m_eTimeIntervalFull = eInterval;
    pData->m_eKLineTypeBaseUse = eType;
    m_aSaneIndexNodes.RemoveAll();
    if (pData->m_bMainMerch)
        UpdateMainMerchKLine(pData, 0);
    else
        UpdateSubMerchKLine(pData, 1);
    // CalcSaneIndex returns early, with the flag still set, when neither special indicator is on,
    // and the sub merchandise path does not call it at all. The flag is therefore dropped here.
    if (!m_bShowSaneIndex)
        m_bRecalcSaneHistory = false;
}

E_NodeTimeInterval CIoViewIndexAlarmKline::GetTimeInterval()
{
    // ENTICount stands for "no interval" when there is no first merchandise, so callers must not
    // treat the result as a real cycle without checking.
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return E_NodeTimeInterval(ENTICount);
    return m_MerchParamArray[0]->m_eTimeIntervalFull;
}

// ---- the view base ---------------------------------------------------------------------------

void CIoViewIndexAlarmKline::SetChildFrameTitle()
{
    CString StrTitle = LgConvertTS(L"指标走势");
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    // The title is set only if the direct parent is the frame itself. A view nested in some other
    // window must not overwrite that window's text.
    if (CWnd* pParent = GetParent(); pParent && ::IsWindow(pParent->GetSafeHwnd()) && GetParentFrame() == pParent)
        pParent->SetWindowText(StrTitle);
}

void CIoViewIndexAlarmKline::KLineCycleChange(UINT nCycle)
{
    if (nCycle < 32790 || nCycle > 32803)
        return;
    // Command ids count up in the order of the interval enum: 32792 gives 2, the five-minute cycle
    // of CycleText. The range test above admits the values 0 to 13, the same ones that table
    // covers.
    const E_NodeTimeInterval e = E_NodeTimeInterval(nCycle - 32790);
    // The user counts stay as they are: this view does not offer to change them.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i]) {
            SetTimeInterval(d, e);
            SetCurveTitle(d);
        }
    // Comes after the loop because the request reads the base type that SetTimeInterval has just
    // stored. The bars already held are on display by then; the reply fills in what is missing.
    RequestViewData();
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(kDrawAll);
    if (::IsWindow(GetSafeHwnd()))
        Invalidate();
}

void CIoViewIndexAlarmKline::RequestViewData()
{
    if (m_MerchParamArray.GetSize() == 0)
        return;
    const int iSpace = int(CKLineBParamMgr::Instance().GetKLineSpace());
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* d = m_MerchParamArray[i];
        if (!d || !d->m_pMerchNode)
            continue;
        CMerch* pMerch = d->m_pMerchNode;
        int iScale = 1;
        if (!TakeNodeBaseCycle(d, &iScale))
            return;
        const E_KLineTypeBase eType = d->m_eKLineTypeBaseUse;
        CMerchKLineNode* pRaw = pMerch->FindMerchKLineNode(eType);
        const int iRaw = pRaw ? int(pRaw->m_KLines.GetSize()) : 0;
        const int iNodes = d->m_pKLinesShow ? d->m_pKLinesShow->GetSize() : 0;
        // N is how many raw bars are still wanting. With a scale of 5, 400 shown nodes and a space
        // of 0, the larger of 1500 and 2000 is needed; holding 800 leaves 1200, while holding 2500
        // gives -500 and no need to ask. N only decides whether to ask: the request itself is
        // bounded by the start and end time.
        const int N = std::max(300 * iScale, (m_iShowNodeNum - iSpace) * iScale) - iRaw;
        if (N > 0 && iRaw < iNodes)
            return;
        // m_bForceUpdate is set by OnVDataForceUpdate for the length of one call and asks again
        // even when enough bars are held.
        if (m_bForceUpdate || N > 0) {
            CMmiReqSpecificPeriodMerchKLine Req;
            Req.m_eKLineTypeBase = eType;
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
            Req.m_TimeStart = m_TimeStart;
            Req.m_TimeEnd = m_TimeEnd;
            DoRequestViewData(Req, 0, 1);
        }
        // The price is requested on each pass, whether or not bars were wanting, so a full bar
        // list does not keep the price from being refreshed.
        CMmiReqRealtimePrice Price;
        Price.m_iMarketId = pMerch->GetMarketId();
        Price.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(Price, 0, 1);
        if (!IsFuturesReportType(int(pMerch->GetReportType()))) {
            CMmiReqPublicFile File;
            File.m_iMarketId = pMerch->GetMarketId();
            File.m_StrMerchCode = pMerch->GetCode();
            File.m_ePublicFileType = E_PublicFileType(1);
            DoRequestViewData(File, 0, 1);
        }
    }
    // The ex-rights records of the stocks, unless the bars are shown as traded.
    if (GetWeightType() == EWTNone)
        return;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* d = m_MerchParamArray[i];
        CMerch* pMerch = d ? d->m_pMerchNode : nullptr;
        if (!pMerch || IsIndexMerch(pMerch) || IsFuturesReportType(int(pMerch->GetReportType())))
            continue;
        // Indexes and futures were skipped above. The request carries the checksum of the weight
        // data the merchandise holds at this moment.
        CMmiReqPublicFile Weight;
        Weight.m_iMarketId = pMerch->GetMarketId();
        Weight.m_StrMerchCode = pMerch->GetCode();
        Weight.m_ePublicFileType = EPFTWeight;
        Weight.m_uiCRC32 = pMerch->m_uiWeightDataCRC;
        DoRequestViewData(Weight, 0, 1);
    }
}

// The period of the reply is ignored: whatever arrives for a merchandise, its bars are rebuilt
// from the raw node of the type it uses now. Several entries may hold the same merchandise, and
// one redraw serves them all.
void CIoViewIndexAlarmKline::OnVDataSpecificPeriodMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    (void)dwKLineTypeBase;
    if (!pMerch || m_MerchParamArray.GetSize() == 0)
        return;
    bool bRedraw = false;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* d = m_MerchParamArray[i];
        if (!d || d->m_pMerchNode != pMerch)
            continue;
        SetCurveTitle(d);
        if (d->m_bMainMerch ? UpdateMainMerchKLine(d, 0) : UpdateSubMerchKLine(d, 0))
            bRedraw = true;
    }
    if (bRedraw)
        ReDrawAysnc();
}

void CIoViewIndexAlarmKline::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    (void)eType;
    // The test of pMerch itself matters: without it a null argument would match an entry whose own
    // merchandise is null.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i]; d && d->m_pMerchNode == pMerch && pMerch)
            if (d->m_bMainMerch ? UpdateMainMerchKLine(d, 1) : UpdateSubMerchKLine(d, 1))
                ReDrawAysnc();
}

void CIoViewIndexAlarmKline::OnVDataForceUpdate()
{
    // RequestViewData tests the flag while it runs, so it can be taken back right after the call
    // and does not leak into ordinary requests.
    m_bForceUpdate = true;
    RequestViewData();
    m_bForceUpdate = false;
}

void CIoViewIndexAlarmKline::OnWeightTypeChange()
{
    // Weighting is applied while the bars are built, so a change of type means building them anew
    // from the raw ones; bars already weighted cannot simply be weighted again.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* d = m_MerchParamArray[i])
            d->m_bMainMerch ? UpdateMainMerchKLine(d, 1) : UpdateSubMerchKLine(d, 1);
    ReDrawAysnc();
}

void CIoViewIndexAlarmKline::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // A repeated notice for the merchandise already shown must not get further, or it would reset
    // the special indicator state and create its user data again.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // The shown range is sized from this number, so a new merchandise starts with no more than
    // kMaxShowNodeNum bars however far the last one was zoomed out.
    if (m_iShowNodeNum > kMaxShowNodeNum)
        m_iShowNodeNum = kMaxShowNodeNum;
    CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
    if (m_pMerchXml != pMerch)
        return;  // the chart base refused it
    ClearSaneIndexState();
    if (!m_pRegionMain)
        return;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, nullptr);
    if (!pData)
        return;
    // The K-line curve and its drawer are made once, at the first merchandise, and kept for the
    // later ones.
    if (!m_pCurveKLine) {
        m_pCurveKLine = m_pRegionMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine | ECFPriceData);
        m_pCurveKLine->AttatchDrawer(new CChartDrawer(this, GetDrawStyleKind(m_iKlineDrawStyle)));
    }
    // The kept curve may still point at the former merchandise's sequence, so it is attached to
    // the new one before the title and the axis are brought up to date.
    m_pCurveKLine->AttatchNodes(pData->m_pKLinesShow);
    // This is the default indicator that DoFromXml could not add without data. The region is
    // looked for in the present list and used only if found, so a pointer to a region since
    // removed is compared but not followed. Both pending values are then cleared, and the
    // indicator is added once.
    if (m_pPendingIndexRegion && !m_StrPendingIndex.IsEmpty()) {
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain == m_pPendingIndexRegion)
                AddIndex(m_pPendingIndexRegion, m_StrPendingIndex, 1, true);
        m_pPendingIndexRegion = nullptr;
        m_StrPendingIndex.Empty();
    }
    SetCurveTitle(pData);
    UpdateAxisSize(1);
    OnCurvesChanged();
    m_pRegionMain->SetDrawFlag(0x40000000);
    if (::IsWindow(GetSafeHwnd()))
        PostMessage(WM_PAINT);

    // Main-region indicators that do not suit the new merchandise give way to MA.
    CStringArray aNames;
    // The names are copied out first because ReplaceIndex below removes and adds the very
    // parameters they come from.
    GetCurrentIndexNameArray(aNames);
    const bool bIndex = IsIndexMerch(pMerch);
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i) {
        CFormularContent* p = CFormulaLib::instance()->GetFomular(aNames[i]);
        if (!IsMainFormula(p))
            continue;
        // Type 1 formulas need an index and type 2 formulas need anything but one; other types
        // suit both. A type 1 formula is thus replaced when the view moves from an index to a
        // stock.
        if ((p->m_iStockType == 1 && !bIndex) || (p->m_iStockType == 2 && bIndex))
            ReplaceIndex(aNames[i], L"MA", 1, 0, true);
    }
}

void CIoViewIndexAlarmKline::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    // Types 4 and 8 are answered here by a full recalculation, and 5 and 9 are dropped. The chart
    // base hears of none of these four.
    if (eUpdateType == 4 || eUpdateType == 8) {
        if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0])
            UpdateMainMerchKLine(m_MerchParamArray[0], 1);
    } else if (eUpdateType != 5 && eUpdateType != 9) {
        CIoViewChart::OnVDataFormulaChanged(eUpdateType, StrName);
    }
}

// ---- XML -----------------------------------------------------------------------------------------

int CIoViewIndexAlarmKline::FromXmlInChild(TiXmlElement* pElement)
{
    // Set even for a null element: from here on DoFromXml takes the restoring branch and does not
    // build the default layout.
    m_bFromXml = true;
    if (!pElement)
        return 1;
    if (const char* p = pElement->Attribute("KlineDrawStyle")) {
        m_iKlineDrawStyle = std::atoi(p);
        if (m_iKlineDrawStyle > 5)
            m_iKlineDrawStyle = 0;
    }
    // ToXmlInChild writes the colour as a signed 32-bit number, hence the wide parse and the cut
    // back to 32 bits. 0xFF000000 is stored as -16777216 and comes back as the same bits.
    if (const char* p = pElement->Attribute("KlineDrawLineColor"))
        m_clrKlineDrawLine = COLORREF(std::strtoll(p, nullptr, 10));
    if (const char* p = pElement->Attribute("PickSubRegion"))
        m_iPickSubRegion = std::atoi(p);
    return 1;
}

CString CIoViewIndexAlarmKline::ToXmlInChild()
{
    CString Str, StrPart;
    // Written only while it names an existing sub region, so a stale choice is not saved and the
    // reader keeps its default when the attribute is absent.
    if (m_iPickSubRegion >= 0 && m_iPickSubRegion < GetSubRegionCount()) {
        StrPart.Format(L" %s=\"%d\" ", L"PickSubRegion", m_iPickSubRegion);
        Str += StrPart;
    }
    StrPart.Format(L" %s=\"%d\" ", L"KlineDrawLineColor", int(int32_t(m_clrKlineDrawLine)));
    Str += StrPart;
    return Str;
}

void CIoViewIndexAlarmKline::DoFromXml()
{
    // Without XML the view gets its default layout: one sub region with VOLFS.
    if (!m_bFromXml) {
        AddSubRegion(1, 0, 0, 0);
        if (m_pRegionMain)
            m_pRegionMain->NestSizeAll();
        if (GetSubRegionCount() > 0) {
            // The raw pointer may be kept as pending across calls, which is why
            // OnVDataMerchChanged checks it against the region list before use.
            CChartRegion* pSub = m_SubRegions[0].m_pSubRegionMain;
            // Without a merchandise there is no node to compute on: the merchandise change adds it.
            if (m_pMerchXml && m_MerchParamArray.GetSize() > 0)
                AddIndex(pSub, L"VOLFS", 1, true);
            else
                m_pPendingIndexRegion = pSub, m_StrPendingIndex = L"VOLFS";
        }
        return;
    }
    // CalcSaneIndex and the tips test the "show" switches, so the "draw" ones are carried over to
    // them before the chart base restores the rest.
    m_bShowSaneIndex = m_bDrawSaneIndex;
    m_bShowFalcorIndex = m_bDrawFalcorIndex;
    m_StrSpecialIndexName = m_bShowFalcorIndex ? CString(L"Falcor") : m_bShowSaneIndex ? CString(L"Stelmar指标") : CString();
    CIoViewChart::DoFromXml();  // it restores the drawn lines too
}

// ---- window ----------------------------------------------------------------------------------

int CIoViewIndexAlarmKline::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the framework give up creating the window, so nothing below may run after
    // a failed base call.
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1)
        return -1;
    CString StrValue;
    if (CEtcXmlConfig::Instance()->ReadEtcConfig(GetIoViewXmlName(), L"KlineDrawStyle", L"", StrValue) &&
        !StrValue.IsEmpty()) {
        // A stored, non-empty value replaces the style held so far; an absent or empty one leaves
        // it alone. Values above 5 become 0, as when reading the XML.
        m_iKlineDrawStyle = _wtoi(StrValue);
        if (m_iKlineDrawStyle > 5)
            m_iKlineDrawStyle = 0;
    }
    // Set last, so the state bit is absent until the base creation has succeeded and the style is
    // known.
    m_uiChartState |= kStateCreated;
    return 0;
}

void CIoViewIndexAlarmKline::OnDestroy()
{
    // Released before the base handler runs, while the window handle still exists.
    ReleaseMemDC();
    CIoViewChart::OnDestroy();
}

void CIoViewIndexAlarmKline::OnTimer(UINT_PTR nIDEvent) { CIoViewChart::OnTimer(nIDEvent); }

void CIoViewIndexAlarmKline::CreateRegion()
{
    // Each region made here gets the view both as its face and as its data source, so the texts
    // and values it asks for come from the overrides in this class.
    auto make = [this](const wchar_t* pszName, uint32_t uiFlags) {
        auto* p = new CChartRegion(this, this, pszName, uiFlags);
        p->SetFace(this);
        p->SetRegionData(this);
        return p;
    };
    m_pRegionMain = make(L"k线", 0x8071);
    m_pRegionXAxis = make(L"x轴", 0x20082);
    m_pRegionSubAnchor = make(L"split", 0x8);
    m_pRegionXAxisLeft = make(L"左下角", 0x30008);
    m_pRegionXAxisRight = make(L"右下角", 0x30008);
    m_pRegionLeftY = make(L"左y轴", 0x11004);
    m_pRegionRightY = make(L"右y轴", 0x10004);
    // The two Y axes follow the main region's vertical scale, and the X axis below takes its data
    // from it. The main region must therefore exist before these links are made.
    m_pRegionMain->AddYDependentRegion(m_pRegionLeftY);
    m_pRegionMain->AddYDependentRegion(m_pRegionRightY);
    m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);
    // Registered for both moments, before and after the curves; OnDrawNotify picks the one it
    // draws at.
    m_pRegionMain->AddDrawNotify(this, EDNBeforeCurves);
    m_pRegionMain->AddDrawNotify(this, EDNAfterCurves);
    // The base call comes last, when the regions of this view have been made and linked.
    CIoViewChart::CreateRegion();
}

// The region keeps finished text, so this must be called again after a change of merchandise or
// interval. Entries other than the main merchandise leave the title alone, and a main entry
// without a merchandise empties it.
void CIoViewIndexAlarmKline::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_bMainMerch || !m_pRegionMain)
        return;
    if (!pData->m_pMerchNode) {
        m_pRegionMain->SetTitle(CString());
        return;
    }
    m_pRegionMain->SetTitle(pData->m_pMerchNode->m_MerchInfo.m_StrMerchCnName + L"  " +
                            CycleText(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                                                pData->m_iTimeUserMultipleDays) +
                            L" ");
}

// Style numbers and drawer kinds run in different orders: 2 gives 5 but 3 gives 4. Styles 0 and 5,
// and negative values, end up as kind 2.
int CIoViewIndexAlarmKline::GetDrawStyleKind(int iStyle)
{
    switch (iStyle) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 4;
    case 4: return 7;
    default: return 2;
    }
}

// ---- data ------------------------------------------------------------------------------------

bool CIoViewIndexAlarmKline::BuildNodeBars(T_MerchNodeUserData* pData)
{
    CMerch* pMerch = pData->m_pMerchNode;
    pData->m_aKLinesFull.RemoveAll();
    if (!pMerch)
        return false;
    CMerchKLineNode* pRaw = pMerch->FindMerchKLineNode(pData->m_eKLineTypeBaseUse);
    if (!pRaw || pRaw->m_KLines.GetSize() == 0)
        return false;
    CKLineArray aSrc;
    // Weighting comes before combining, because one week or month can hold days on both sides of
    // an ex-rights date, and their prices must be on one footing before a common high and low are
    // taken. Without weight records, or when weighting fails, the raw bars are used as they are.
    if (GetWeightType() != EWTNone && pMerch->m_aWeightDatas.GetSize() > 0 &&
        CMerchKLineNode::WeightKLine(pMerch, pRaw->m_KLines, pMerch->m_aWeightDatas, pData->m_eKLineTypeBaseUse,
                                     GetWeightType() == E_WeightType(0), aSrc)) {
    } else {
        aSrc.Copy(pRaw->m_KLines);
    }
    E_NodeTimeInterval eBase = ENTIMinute;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    if (!GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, pData->m_eTimeIntervalFull,
                             eBase, eType, iScale))
        return false;
    CKLineArray aDst;
    const E_NodeTimeInterval e = pData->m_eTimeIntervalFull;
    const int iMinutes = GetIntervalMinutes(e, pData->m_iTimeUserMultipleMinutes);
    bool bOk = true;
    // Bars of the base cycle itself need no combining. Otherwise minute cycles are tried first, as
    // they alone give iMinutes above 0. A quarter is joined from 3 months and a year from 12; a
    // user cycle of 0 days is taken as 1.
    if (e == eBase || iScale <= 1)
        aDst.Copy(aSrc);
    else if (iMinutes > 0)
        bOk = CMerchKLineNode::CombinMinuteN(pMerch, iMinutes, aSrc, aDst);
    else if (e == ENTIWeek)
        bOk = CMerchKLineNode::CombinWeek(aSrc, aDst);
    else if (e == ENTIMonth || e == ENTIQuarter || e == ENTIYear)
        bOk = CMerchKLineNode::CombinMonthN(aSrc, e == ENTIMonth ? 1 : e == ENTIQuarter ? 3 : 12, aDst);
    else if (e == ENTIDayUser)
        bOk = CMerchKLineNode::CombinDayN(aSrc, std::max(1, pData->m_iTimeUserMultipleDays), aDst);
    else
        aDst.Copy(aSrc);
    if (!bOk)
        return false;
    for (INT_PTR i = 0; i < aDst.GetSize(); ++i)
        pData->m_aKLinesFull.Add(aDst[i]);
    return true;
}

// Computes the indicators for the shown bars only, as a range whose end is excluded: first 700
// with 300 shown gives 700 to 1000. It must therefore run after each UpdateShowData that moves the
// range.
void CIoViewIndexAlarmKline::RecalcNodeIndexes(T_MerchNodeUserData* pData)
{
    const int iBegin = pData->m_iShowPosInFullList, iEnd = iBegin + pData->m_iShowCountInFullList;
    for (int k = 0; k < pData->GetIndexParamNum(); ++k)
        if (T_IndexParam* p = pData->GetIndexParam(k))
            CalcIndexCurves(p->pRegion, pData, p, iBegin, iEnd);
}

// Works on the full bar list and not the shown part, so the signals do not depend on the scroll
// position, and ScrollShownRange has no need to call it.
void CIoViewIndexAlarmKline::CalcSaneIndex(T_MerchNodeUserData* pData)
{
    if (!m_bShowSaneIndex && !m_bShowFalcorIndex) {
        m_aSaneIndexNodes.RemoveAll();
        return;
    }
    CArray<CKLine, CKLine&> aBars;
    aBars.SetSize(pData->m_aKLinesFull.GetSize());
    for (INT_PTR i = 0; i < aBars.GetSize(); ++i)
        aBars[i] = pData->m_aKLinesFull[i];
    const int iType = m_bShowSaneIndex ? EITStelmar : EITFalcor;
    // The member owns the computed values and the former ones are freed here. If the result is
    // null, the node list stays empty and no signals exist.
    m_pSaneEmaOut.reset(CalcIndexEMAForSane(aBars, iType));
    m_aSaneIndexNodes.RemoveAll();
    const bool bFutures = pData->m_pMerchNode && IsFuturesReportType(int(pData->m_pMerchNode->GetReportType()));
    if (m_pSaneEmaOut)
        CalcHistorySaneIndex(bFutures, true, m_pSaneEmaOut.get(), aBars, m_aSaneIndexNodes, iType);
    m_bRecalcSaneHistory = false;
}

// Runs the whole chain for the main merchandise in its required order: bars, shown range,
// indicators, special indicator, axis. It returns 1 even when no bars were found, so the caller
// still redraws and the old picture goes.
int CIoViewIndexAlarmKline::UpdateMainMerchKLine(T_MerchNodeUserData* pData, int iForce)
{
    (void)iForce;
    if (!pData)
        return 0;
    BuildNodeBars(pData);
    const int n = int(pData->m_aKLinesFull.GetSize());
    // The newest bars are shown: of 1000 with 300 wanted, 700 to 1000; of 120, all from 0. With no
    // bars the range is 0 to 0. Each update thus takes a view that was scrolled back to the latest
    // bar again.
    const int iCount = std::min(n, std::max(1, m_iShowNodeNum));
    pData->UpdateShowData(n - iCount, n);
    RecalcNodeIndexes(pData);
    CalcSaneIndex(pData);
    if (m_pRegionMain) {
        UpdateAxisSize(1);
        m_pRegionMain->SetDrawFlag(kDrawAll);
    }
    return 1;
}

// A sub merchandise only gets its bars and range; no indicators are computed, no axis is sized and
// no region is marked for drawing.
int CIoViewIndexAlarmKline::UpdateSubMerchKLine(T_MerchNodeUserData* pData, int iForce)
{
    (void)iForce;
    if (!pData)
        return 0;
    BuildNodeBars(pData);
    const int n = int(pData->m_aKLinesFull.GetSize());
    pData->UpdateShowData(std::max(0, n - m_iShowNodeNum), n);
    return 1;
}

// Nodes and their rectangles are paired by index in GetTips, so both lists are emptied together.
// The switches that say which indicator is on stay as they are.
void CIoViewIndexAlarmKline::ClearSaneIndexState()
{
    m_aSaneIndexNodes.RemoveAll();
    m_aSaneNodeRects.RemoveAll();
    m_pSaneEmaOut.reset();
    m_bRecalcSaneHistory = false;
}

// ---- keys ------------------------------------------------------------------------------------

void CIoViewIndexAlarmKline::OnKeyLeftAndCtrl(long lStep)
{
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0] || m_MerchParamArray[0]->m_aKLinesFull.GetSize() == 0)
        return;
    T_MerchNodeUserData* d = m_MerchParamArray[0];
    int iStep = int(std::max(1L, lStep));
    if (m_pRegionMain && m_pRegionMain->GetAxisNodes()) {
        // When a bar is narrower than a pixel, the step grows so that a key press moves the
        // picture visibly: at 0.25 pixels a step of 1 becomes 4.
        const float fWidth = m_pRegionMain->GetAxisNodes()[0].m_fPixelWidthPerUnit;
        if (fWidth > 0 && fWidth < 1)
            iStep *= int(1 / fWidth);
    }
    // The edge flag is set by a press made when already at the first bar; the step that arrives
    // there still leaves it false.
    if (d->m_iShowPosInFullList <= 0) {
        m_bAtEdge = true;
        return;
    }
    m_bAtEdge = false;
    ScrollShownRange(std::max(0, d->m_iShowPosInFullList - iStep));
}

void CIoViewIndexAlarmKline::OnKeyRightAndCtrl(long lStep)
{
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0] || m_MerchParamArray[0]->m_aKLinesFull.GetSize() == 0)
        return;
    T_MerchNodeUserData* d = m_MerchParamArray[0];
    int iStep = int(std::max(1L, lStep));
    if (m_pRegionMain && m_pRegionMain->GetAxisNodes()) {
        const float fWidth = m_pRegionMain->GetAxisNodes()[0].m_fPixelWidthPerUnit;
        if (fWidth > 0 && fWidth < 1)
            iStep *= int(1 / fWidth);
    }
    const int n = int(d->m_aKLinesFull.GetSize());
    if (d->m_iShowPosInFullList + d->m_iShowCountInFullList >= n) {
        m_bAtEdge = true;
        return;
    }
    m_bAtEdge = false;
    // The start is held back so that the number of shown bars stays the same: with 1000 bars, 300
    // shown from 650 and a step of 100, the new start is 700 and not 750.
    ScrollShownRange(std::min(d->m_iShowPosInFullList + iStep, n - d->m_iShowCountInFullList));
}

// The caller must have made sure that element 0 exists, as both key handlers do; it is not tested
// here. The number of shown bars is kept and only the start moves. If UpdateShowData reports
// false, nothing is recomputed or drawn.
void CIoViewIndexAlarmKline::ScrollShownRange(int iFirst)
{
    T_MerchNodeUserData* d = m_MerchParamArray[0];
    if (!d->UpdateShowData(iFirst, iFirst + d->m_iShowCountInFullList))
        return;
    if (m_pKlineOutline)
        m_pKlineOutline->SetKLineData(d->m_aKLinesFull, iFirst, d->m_iShowCountInFullList);
    RecalcNodeIndexes(d);
    UpdateAxisSize(1);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(kDrawAll);
    // The indicators in the sub regions were recomputed for the new range too, so these regions
    // need drawing as much as the main one.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(kDrawAll);
    if (::IsWindow(GetSafeHwnd())) {
        // RDW_UPDATENOW paints before the call returns, so each step of a held key is seen instead
        // of being merged into a later paint.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// ---- axis texts, titles, tips ----------------------------------------------------------------

CString CIoViewIndexAlarmKline::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    (void)bAddPercent;
    // Two decimals whatever the merchandise.
    return Float2String(fValue, 2, bZeroAsHyphen, false, false);
}

// Answers only for named curves of the main region; for others it returns false and leaves the
// text untouched.
bool CIoViewIndexAlarmKline::OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix)
{
    (void)bHover;
    if (!pCurve || pCurve->GetChartRegion() != m_pRegionMain)
        return false;
    CNodeSequence* pNodes = pCurve->GetNodes();
    if (!pNodes || pNodes->GetName().IsEmpty())
        return false;
    const int n = pNodes->GetSize();
    auto zero = [&] {
        StrPostfix = L":" + Float2String(0, 2, false, false, false);
        return true;
    };
    if (n == 0)
        return zero();
    // The last bar is the default, used when the point has a negative x or lies over no axis node.
    int iPos = n - 1;
    if (pt.x >= 0 && m_pRegionMain) {
        const int x = pt.x;
        const CAxisNode* pAxis = m_pRegionMain->GetAxisNodes();
        const int iAxis = m_pRegionMain->GetAxisNodeCount();
        for (int i = 0; pAxis && i < iAxis; ++i)
            if (x >= pAxis[i].m_iStartPixel && x <= pAxis[i].m_iEndPixel) {
                // Axis node and curve node normally share the index. When the curve has fewer
                // nodes than the axis, the node is looked up by its time id instead, and a
                // position outside the sequence falls back to the last bar.
                iPos = i < n ? i : std::max(0, pNodes->Lookup(pAxis[i].m_iTimeId));
                if (iPos < 0 || iPos >= n)
                    iPos = n - 1;
                break;
            }
    }
    const CNodeData& Node = pNodes->GetNodes()[iPos];
    const float v = Node.m_fClose;
    // The largest float, the smallest normal float and flag bit 1 mark a node without a usable
    // value; it is shown as zero, since the raw number would fill the title.
    if (v == 3.4028235e38f || v == 1.1754944e-38f || (Node.m_dwFlag & 1))
        return zero();
    StrPostfix = L":" + Float2String(v, 2, true, false, false);
    return true;
}

bool CIoViewIndexAlarmKline::GetTips(CPoint pt, CString& StrText, CString& StrTitle)
{
    (void)StrTitle;
    StrText.Empty();
    if (m_aSaneIndexNodes.GetSize() == 0 || (!m_bShowSaneIndex && !m_bShowFalcorIndex))
        return false;
    // Rectangle i belongs to node i. The lists are filled at different times, so the loop stops at
    // the end of the shorter one.
    for (INT_PTR i = 0; i < m_aSaneNodeRects.GetSize() && i < m_aSaneIndexNodes.GetSize(); ++i)
        if (m_aSaneNodeRects[i].PtInRect(pt)) {
            const bool bFutures = m_pMerchXml && IsFuturesReportType(int(m_pMerchXml->GetReportType()));
            const int iDec = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 2;
            StrText = GetNodeTip(m_aSaneIndexNodes[i], bFutures, iDec);
            return true;
        }
    return false;
}

// ---- drawing ---------------------------------------------------------------------------------

void CIoViewIndexAlarmKline::OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    if (!pDC || pRegion != m_pRegionMain)
        return;
    // The view is notified twice per drawing, and acting on one kind only keeps title and sign
    // from being painted twice.
    if (iKind == 2) {
        DrawTitle1(pDC);
        // With the Stelmar indicator its signals take the bars' place; the alarm sign stays off.
        if (!m_bShowSaneIndex)
            DrawRiseFallSign(pDC);
    }
}

// Returns the index of the curve node whose id is exactly the alarm's minute, or -1. There is no
// search for the nearest bar, so with a longer cycle the sign appears only if a bar carries that
// very time.
int CIoViewIndexAlarmKline::FindRecordNode()
{
    if (!m_pRegionMain)
        return -1;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    if (!pNodes)
        return -1;
    // The alarm's minute: its bar.
    const int64_t t = m_TimeAlarm.GetTime();
    // Rounds down to the full minute, also for negative times: 125 becomes 120, and -5 becomes
    // -60. The member itself is changed, but repeating the step on a rounded time alters nothing.
    m_TimeAlarm = CGmtTime(t - ((t % 60) + 60) % 60);
    const int32_t iId = int32_t(m_TimeAlarm.GetTime());
    for (int i = 0; i < pNodes->GetSize(); ++i)
        if (int32_t(pNodes->GetNodes()[i].m_iID) == iId)
            return i;
    return -1;
}

bool CIoViewIndexAlarmKline::GetRiseFallSignRect(CRect& rc)
{
    // A time of 0 means that no alarm has been set.
    if (!m_bNeedDrawRiseFallSign || m_TimeAlarm.GetTime() == 0 || !m_pRegionMain)
        return false;
    if (!m_bAlarmMainRegion && GetSubRegionCount() == 0)
        return false;
    const int i = FindRecordNode();
    if (i < 0)
        return false;
    // Curve and sequence need no null test here: FindRecordNode gives an index of 0 or more only
    // after it has been through both.
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    const CNodeData& Node = pCurve->GetNodes()->GetNodes()[i];
    int yLow = 0, yHigh = 0;
    if (!pCurve->PriceYToRegionY(Node.m_fLow, yLow) || !pCurve->PriceYToRegionY(Node.m_fHigh, yHigh))
        return false;
    const int iHeight = m_pRegionMain->GetRectView().Height();
    // A price outside the visible scale is pulled to the region's edge, so the sign stays near it:
    // in a region 200 high, 230 becomes 199. The larger-of-0 guard keeps the limits in order for a
    // region of no height.
    yLow = m_pRegionMain->RegionYToClient(std::clamp(yLow, 0, std::max(0, iHeight - 1)));
    yHigh = m_pRegionMain->RegionYToClient(std::clamp(yHigh, 0, std::max(0, iHeight - 1)));
    const CAxisNode* pAxis = m_pRegionMain->GetAxisNodes();
    // The node index is used on the axis as well, so it must also be within the axis count.
    if (!pAxis || i >= m_pRegionMain->GetAxisNodeCount())
        return false;
    const int x = pAxis[i].m_iCenterPixel;
    const int iLeft = x + (-kSignWidth / 2), iRight = x + kSignWidth / 2;
    // Y grows downwards: a rise sign starts the gap below the bar's low, a fall sign ends the gap
    // above its high.
    if (m_bAlarmRise)
        rc = CRect(iLeft, yLow + kSignGap, iRight, yLow + kSignGap + kSignHeight);
    else
        rc = CRect(iLeft, yHigh - kSignGap - kSignHeight, iRight, yHigh - kSignGap);
    return true;
}

void CIoViewIndexAlarmKline::DrawRiseFallSign(CDC* pDC)
{
    CRect rc;
    if (!pDC || !GetRiseFallSignRect(rc))
        return;
    // The signs: a red arrow up under the bar, a green arrow down over it.
    const COLORREF clr = m_bAlarmRise ? RGB(255, 60, 60) : RGB(0, 200, 80);
    CPen Pen(PS_SOLID, 1, clr);
    CBrush Brush(clr);
    CPen* pOldPen = pDC->SelectObject(&Pen);
    CBrush* pOldBrush = pDC->SelectObject(&Brush);
    const int cx = (rc.left + rc.right) / 2, w = rc.Width() / 2;
    // The head takes three fifths of the height and the shaft the rest: 12 and 8 of 20. The shaft
    // starts one pixel inside the head so that no line shows between them. With a width of 12, it
    // runs from cx - 2 to cx + 3, right edge excluded, which centres 5 pixels on cx.
    const int iHead = rc.Height() * 3 / 5;
    if (m_bAlarmRise) {
        POINT head[3] = {{cx, rc.top}, {rc.left, rc.top + iHead}, {rc.right, rc.top + iHead}};
        pDC->Polygon(head, 3);
        pDC->Rectangle(cx - w / 3, rc.top + iHead - 1, cx + w / 3 + 1, rc.bottom);
    } else {
        POINT head[3] = {{cx, rc.bottom}, {rc.left, rc.bottom - iHead}, {rc.right, rc.bottom - iHead}};
        pDC->Polygon(head, 3);
        pDC->Rectangle(cx - w / 3, rc.top, cx + w / 3 + 1, rc.bottom - iHead + 1);
    }
    // The old objects go back into the device context before the local pen and brush are
    // destroyed, since a GDI object must not be deleted while it is still selected.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// ---- indicators ------------------------------------------------------------------------------

void CIoViewIndexAlarmKline::ChangeMerchForIndex(int iMarketId, const CString& StrCode)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // If the centre, its manager or the merchandise is missing, the view silently keeps what it
    // shows.
    CMerch* pMerch = pCenter && pCenter->GetMerchManager() ? pCenter->GetMerchManager()->FindMerch(StrCode, iMarketId) : nullptr;
    if (pMerch)
        OnVDataMerchChanged(iMarketId, StrCode, pMerch);
}

int CIoViewIndexAlarmKline::CheckIndexExist(const CString& StrName) { return CIoViewChart::CheckIndexExist(StrName); }

// Gives each name once across the merchandise, from the last added to the first within each. The
// names are copied, so the list remains usable while the indicators themselves are removed.
void CIoViewIndexAlarmKline::GetCurrentIndexNameArray(CStringArray& aNames)
{
    aNames.RemoveAll();
    for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
        if (T_MerchNodeUserData* d = m_MerchParamArray[n])
            for (int i = d->GetIndexParamNum() - 1; i >= 0; --i)
                if (T_IndexParam* p = d->GetIndexParam(i); p && !IsStringInArray(p->strIndexName, aNames))
                    aNames.Add(p->strIndexName);
}

int CIoViewIndexAlarmKline::AddShowIndex(const CString& StrName, unsigned long ulClearMain, unsigned long ulFollow,
                                          unsigned long ulFourth)
{
    (void)ulFourth;
    const bool bShown = CheckIndexExist(StrName) != 0;
    CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName);
    if (!m_pRegionMain || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0] || !pFormula)
        return 0;
    if ((!m_pMerchXml || ulFollow) && GetCenterManager()) {
        // With no merchandise bIndex is false, so a type 1 formula brings in 000001 without
        // further test, while type 2 needs the extra null test to bring in 600000. Type 0 suits
        // any merchandise and switches only if there is none.
        const bool bIndex = IsIndexMerch(m_pMerchXml);
        if (pFormula->m_iStockType == 1 && !bIndex)
            ChangeMerchForIndex(0, L"000001");
        else if (pFormula->m_iStockType == 2 && (bIndex || !m_pMerchXml))
            ChangeMerchForIndex(1, L"600000");
        else if (pFormula->m_iStockType == 0 && !m_pMerchXml)
            ChangeMerchForIndex(1, L"600000");
    }
    if (IsMainFormula(pFormula)) {
        if (ulClearMain)
            ClearRegionIndex(m_pRegionMain, 0);
        if (!bShown)
            ChangeIndexToMainRegion(StrName);
    } else if (IsSubFormula(pFormula)) {
        // The chosen sub region may be out of range, for example after regions were closed; a new
        // region is then added for the indicator.
        ShowIndexInSubRegion(StrName, true, m_iPickSubRegion);
    }
    return 1;
}

void CIoViewIndexAlarmKline::ChangeIndexToMainRegion(const CString& StrName)
{
    if (!m_pRegionMain || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return;
    CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName);
    if (!IsMainFormula(pFormula))
        return;
    T_MerchNodeUserData* d = m_MerchParamArray[0];
    bool bShown = false;
    for (int i = 0; i < d->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = d->GetIndexParam(i); p && p->pRegion == m_pRegionMain && StrName == p->strIndexName)
            bShown = true;
    // Whether the indicator is there had to be found out first, because clearing frees the
    // parameters. Asking for one already shown therefore switches it off: the region is emptied
    // and nothing is added.
    ClearRegionIndex(m_pRegionMain, 0);
    if (bShown)
        return;
    m_bShowSaneIndex = m_bShowFalcorIndex = false;
    m_StrSpecialIndexName = StrName;
    if (T_IndexParam* p = AddIndex(m_pRegionMain, StrName, 1, true)) {
        // A newly added indicator has no values for the shown bars from this class yet, so they
        // are computed before the region is marked for drawing.
        CalcIndexCurves(m_pRegionMain, d, p, d->m_iShowPosInFullList, d->m_iShowPosInFullList + d->m_iShowCountInFullList);
        m_pRegionMain->SetDrawFlag(kDrawAll);
        OnCurvesChanged();
        if (::IsWindow(GetSafeHwnd()))
            Invalidate();
    }
}

void CIoViewIndexAlarmKline::ShowIndexInSubRegion(const CString& StrName, bool bAllowDuplicate, int iPos)
{
    if (!m_pRegionMain || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return;
    CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName);
    if (!IsSubFormula(pFormula))
        return;
    // Without duplicates, the name must not stand in any region but the main one.
    if (!bAllowDuplicate) {
        T_MerchNodeUserData* d = m_MerchParamArray[0];
        for (int i = 0; i < d->GetIndexParamNum(); ++i)
            if (T_IndexParam* p = d->GetIndexParam(i); p && p->pRegion != m_pRegionMain && StrName == p->strIndexName)
                return;
    }
    // Any position outside the list means "a new region at the end": with two regions, -1 or 5
    // adds a third and uses index 2. If none can be added, nothing changes.
    if (iPos < 0 || iPos >= GetSubRegionCount()) {
        if (!AddSubRegion(0, 1, 0, 0) || GetSubRegionCount() == 0)
            return;
        iPos = GetSubRegionCount() - 1;
    }
    ReplaceRegionIndex(StrName, m_SubRegions[iPos].m_pSubRegionMain);
}

void CIoViewIndexAlarmKline::ReplaceRegionIndex(const CString& StrName, CChartRegion* pRegion)
{
    if (!m_pRegionMain || m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0] || !pRegion)
        return;
    T_MerchNodeUserData* d = m_MerchParamArray[0];
    bool bShown = false;
    for (int i = 0; i < d->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = d->GetIndexParam(i); p && p->pRegion == pRegion && StrName == p->strIndexName)
            bShown = true;
    // Works as a switch, like the main region: the same name asked for again leaves the region
    // empty.
    ClearRegionIndex(pRegion, 0);
    if (bShown)
        return;
    if (T_IndexParam* p = AddIndex(pRegion, StrName, 1, true)) {
        CalcIndexCurves(pRegion, d, p, d->m_iShowPosInFullList, d->m_iShowPosInFullList + d->m_iShowCountInFullList);
        m_pRegionMain->SetDrawFlag(kDrawAll);
        OnCurvesChanged();
        if (::IsWindow(GetSafeHwnd()))
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CIoViewIndexAlarmKline::ReplaceIndex(const CString& StrOld, const CString& StrNew, unsigned long a, unsigned long b,
                                          bool bStrict)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    CFormularContent* pOld = pLib->GetFomular(StrOld);
    // An old name the library does not know cannot be compared or located by kind, so the new
    // indicator is simply added.
    if (!pOld) {
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    CFormularContent* pNew = pLib->GetFomular(StrNew);
    if (!pNew)
        return;
    // In strict mode the new formula must match the old in type and in belonging to the main
    // region. If it does not, the old one is still removed but nothing takes its place.
    if (bStrict && (pOld->m_eFormularType != pNew->m_eFormularType || IsMainFormula(pOld) != IsMainFormula(pNew))) {
        RemoveIndexByName(StrOld);
        return;
    }
    if (IsMainFormula(pNew)) {
        RemoveIndexByName(StrOld);
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    // The regions are gathered before any change, as replacing frees the parameters being walked
    // through. Each is listed once: a second call for the same region would find the new name
    // shown and switch it off again.
    std::vector<CChartRegion*> aRegions;
    for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
        if (T_MerchNodeUserData* d = m_MerchParamArray[n])
            for (int i = d->GetIndexParamNum() - 1; i >= 0; --i)
                if (T_IndexParam* p = d->GetIndexParam(i); p && StrOld == p->strIndexName &&
                                                           std::find(aRegions.begin(), aRegions.end(), p->pRegion) == aRegions.end())
                    aRegions.push_back(p->pRegion);
    if (aRegions.empty()) {
        AddShowIndex(StrNew, a, b, 0);
        return;
    }
    for (CChartRegion* pRegion : aRegions)
        if (pRegion != m_pRegionMain)
            ReplaceRegionIndex(StrNew, pRegion);
}

// The curves leave their regions before the parameter they belong to is freed, so no region goes
// on drawing them. The caller must not use pParam afterwards.
void CIoViewIndexAlarmKline::RemoveIndexSet(T_IndexParam* pParam)
{
    CArray<CChartCurve*, CChartCurve*> aCurves;
    GetIndexParamCurves(pParam, aCurves);
    for (INT_PTR k = 0; k < aCurves.GetSize(); ++k)
        if (CChartCurve* c = aCurves[k]; c && c->GetChartRegion())
            c->GetChartRegion()->RemoveCurve(c);
    // Freed only if it was really taken out of its list, which keeps a list from holding a freed
    // pointer.
    if (RemoveIndexParam(pParam))
        FreeIndexParam(pParam);
}

// The loops run backwards because each removal shifts the later entries. StrName must not refer to
// the name inside an indicator that is being removed, since it is still compared after that one
// has been freed.
void CIoViewIndexAlarmKline::RemoveIndexByName(const CString& StrName)
{
    bool bAny = false;
    for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
        if (T_MerchNodeUserData* d = m_MerchParamArray[n])
            for (int i = d->GetIndexParamNum() - 1; i >= 0; --i)
                if (T_IndexParam* p = d->GetIndexParam(i); p && StrName == p->strIndexName) {
                    RemoveIndexSet(p);
                    bAny = true;
                }
    if (bAny)
        ReDrawAysnc();
}

void CIoViewIndexAlarmKline::ClearRegionIndex(CChartRegion* pRegion, unsigned long ul)
{
    (void)ul;
    if (!pRegion)
        return;
    for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n)
        if (T_MerchNodeUserData* d = m_MerchParamArray[n])
            for (int i = d->GetIndexParamNum() - 1; i >= 0; --i)
                if (T_IndexParam* p = d->GetIndexParam(i); p && p->pRegion == pRegion)
                    RemoveIndexSet(p);
    // The main region also carries the special indicator, so emptying it turns both switches off.
    // The name is dropped only if one of them was on, since it may otherwise be that of an
    // ordinary formula.
    if (pRegion == m_pRegionMain) {
        if (m_bShowSaneIndex || m_bShowFalcorIndex)
            m_StrSpecialIndexName.Empty();
        m_bShowSaneIndex = m_bShowFalcorIndex = false;
    }
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(kDrawAll);
        OnCurvesChanged();
    }
    if (::IsWindow(GetSafeHwnd()))
        Invalidate();
}

void CIoViewIndexAlarmKline::ShowSaneIndexOrFalcor(bool bStelmar, bool bFalcor)
{
    if (!bStelmar && !bFalcor)
        return;
    // Clearing has to come before the switches are set: for the main region it resets both, and
    // the choice made below would be lost. If both arguments are true, Stelmar is taken.
    if (m_pRegionCurrent)
        ClearRegionIndex(m_pRegionCurrent, 0);
    m_bShowSaneIndex = bStelmar;
    m_bShowFalcorIndex = !bStelmar;
    m_StrSpecialIndexName = bStelmar ? L"Stelmar指标" : L"Falcor";
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0]) {
        // The update computes the signals through CalcSaneIndex, which does nothing unless a
        // switch is already on. Without a first merchandise only the switches and the name are
        // kept, and the next update of the main merchandise computes from them.
        m_bRecalcSaneHistory = true;
        UpdateMainMerchKLine(m_MerchParamArray[0], 0);
        ReDrawAysnc();
        m_aIndexToolBarNames.RemoveAll();
    }
}
