/*
 * Draws the price spread of a two- or three-leg arbitrage model as a K-line chart. Record 0 of
 * m_MerchParamArray holds the spread and the records after it hold the legs. A leg's bars pass
 * from the center's node through a raw copy, weight adjustment and merging to the chart's cycle,
 * then into the spread. Leg updates only note what changed and start a timer; UpdateArbitrageKLine
 * then recombines either the newest bars or the whole list, and refreshes the indicators and the
 * shown range. SetArbitrage installs a model, whether it comes from a page, an edit or a caller.
 */
#include "ioview/chart/IoViewKLineArbitrage.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/KLineBParam.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/TimeInterval.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "plotcore/ChartCurve.h"
#include "app/PlexarView.h"
#include "dialog/settings/DlgUserCycleSet.h"
#include "ioview/kline/IoViewKLine.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

IMPLEMENT_DYNCREATE(CIoViewKLineArbitrage, CIoViewChart)

BEGIN_MESSAGE_MAP(CIoViewKLineArbitrage, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(CIoViewKLineArbitrage::kMsgTitleBar, &CIoViewKLineArbitrage::OnTitleBarCommand)
END_MESSAGE_MAP()

CIoViewKLineArbitrage::CIoViewKLineArbitrage() : CChartRegionViewParam(nullptr)
{
    m_iChartType = 4;
    // The region parameter base is built with a null view and pointed at this object here, so the
    // view is its own region parameter and its own draw notifier.
    m_pView = this;
    m_pRegionViewParam = this;
    m_pRegionDrawNotify = this;
    // Cycles and indicators are in the menus and the title bar: the chart's own bars would
    // act on a merchandise, not on the model.
    m_bShowTopToolBar = false;
    m_bShowIndexToolBar = false;
}

CIoViewKLineArbitrage::~CIoViewKLineArbitrage()
{
    // Repeats the call in OnDestroy for a view destroyed without that handler having run;
    // otherwise the manager would keep a pointer to a deleted object.
    CArbitrageManage::Instance()->DelNotify(this);
    // The overlay nodes belong to this view; deleting is harmless when none were made.
    delete m_pOverlayNodes;
}

int CIoViewKLineArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Registers only after the base has created the window, so a failed creation returns without
    // leaving a registration behind.
    CArbitrageManage::Instance()->AddNotify(this);
    return 0;
}

void CIoViewKLineArbitrage::OnDestroy()
{
    // Drops the pointer alone; the curve is not deleted here.
    m_pCurveOverlay = nullptr;
    CArbitrageManage::Instance()->DelNotify(this);
    CIoViewChart::OnDestroy();
}

// A model is complete when GetArbitrageMerchs can resolve its merchandises; the list itself is
// thrown away, only the result counts.
bool CIoViewKLineArbitrage::IsComplete(const CArbitrage& Arb)
{
    CArray<CMerch*, CMerch*> aMerchs;
    return GetArbitrageMerchs(Arb, aMerchs) != 0;
}

// Leaves Arb untouched and returns 0 while the model is incomplete, so callers must check the
// result before using it.
int CIoViewKLineArbitrage::GetArbitrage(CArbitrage& Arb) const
{
    if (!IsComplete(m_Arbitrage))
        return 0;
    Arb = m_Arbitrage;
    return 1;
}

int CIoViewKLineArbitrage::SetArbitrage(const CArbitrage& Arb)
{
    // The same model again is a no-op that requests nothing. FromXml clears m_bArbInstalled to get
    // past this test when a page names the model already set.
    if (m_bArbInstalled && Arb == m_Arbitrage)
        return 1;
    m_bArbInstalled = true;
    // 3 forces a whole rebuild: the bars combined so far belong to the former model, so no part of
    // them can be kept.
    m_iLegsChange = 3;
    if (m_iNodeCount > kNodeCountAfterModel)
        m_iNodeCount = kNodeCountAfterModel;
    m_Arbitrage = Arb;
    CArray<CMerch*, CMerch*> aMerchs;
    GetArbitrageMerchs(m_Arbitrage, aMerchs);
    // Walks backwards because removing a record shifts those after it, and stops at 1 so that the
    // spread's own record survives the change of model.
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 1; --i)
        RemoveMerchNodeUserData(int(i));
    m_aSmartAttendMerchs.RemoveAll();
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        GetSubMerchNodeData(aMerchs[i], true);
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(aMerchs[i], 10));
    }
    // An indicator asked for by DoFromXml before a complete model existed is added now. The flag
    // is cleared first, so it is added once; an incomplete model leaves it waiting.
    if (m_bIndexPending && IsComplete(m_Arbitrage)) {
        m_bIndexPending = false;
        if (m_pPendingRegion)
            AddIndex(m_pPendingRegion, m_StrPendingIndex, 1, true);
    }
    // The bars the center already holds make the first spread at once.
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        OnVDataMerchKLineUpdate(aMerchs[i], 0);
    // Called directly rather than left to the timer, so the title and redraw below already see the
    // new spread. It also cancels the timer that the leg updates just above may have started.
    UpdateArbitrageKLine();
    SetCurveTitle(GetMainMerchNodeData(false));
    ReDrawAysnc();
    OnVDataForceUpdate();
    return 1;
}

// Leg A stands for the whole model where one merchandise is wanted; without a leg A the base class
// decides.
CMerch* CIoViewKLineArbitrage::GetMerchXml()
{
    return m_Arbitrage.m_MerchA.m_pMerch ? m_Arbitrage.m_MerchA.m_pMerch : CIoViewChart::GetMerchXml();
}

// Edits to models other than the one shown are ignored. Since the new model differs from the old
// one, SetArbitrage's equality test lets it through.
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
        // A number outside the known display types falls back to EASTClose instead of reaching the
        // switches that draw by type.
        m_iArbShowType = iType >= 0 && iType < kShowTypeCount ? iType : EASTClose;
    }
    CAbsCenterManager* pCenter = GetCenterManager();
    const CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CArbitrage Arb;
    if (pMerchs && Arb.FromXml(pElement, pMerchs)) {
        // The store keeps one record of a model; a page may name one already stored.
        CArbitrageManage::Instance()->FindOrAddArbitrage(Arb);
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
    // EASTClose is left out of the page. On reading, a missing attribute leaves the view's current
    // type alone, which is not the same as setting EASTClose.
    if (m_iArbShowType != EASTClose) {
        StrAttr.Format(L" %s=\"%d\" ", L"ArbShowType", m_iArbShowType);
        Str += StrAttr;
    }
    return Str;
}

CString CIoViewKLineArbitrage::ToXmlEleInChild()
{
    const CStringA StrUtf8 = m_Arbitrage.ToXml();
    // The model's XML is UTF-8, so the code page is named explicitly; the ANSI default would
    // garble non-ASCII text.
    return CString(CA2W(StrUtf8.GetString(), CP_UTF8)) + L"\n";
}

bool CIoViewKLineArbitrage::FromXml(TiXmlElement* pElement)
{
    // Cleared before the base reads, so a model left over from an earlier read cannot be installed
    // again when this page names none.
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
    if (iType >= 0 && iType < kShowTypeCount) {
        m_iArbShowType = iType;
        ApplyArbShowType();
    }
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
    // Held bars come off after the clamp, so the limits apply to the total and not to each
    // request. One held bar is not deducted, because the request starts at the oldest held bar: a
    // total of 500 with 300 held asks for 500 - 299 = 201. From 501 held on, the result is 0.
    if (iHeld > 0)
        iCount -= iHeld - 1;
    return std::max(iCount, 0);
}

// Returns 0 for equal lists and 1 for different ones. An empty list on either side counts as
// different, even when both are empty, so a cleared raw list makes the next delivery go through.
int CIoViewKLineArbitrage::CompareKLineList(const CKLineArray& a, const CKLineArray& b)
{
    if (a.GetSize() == 0 || b.GetSize() == 0 || a.GetSize() != b.GetSize())
        return 1;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i]))
            return 1;
    return 0;
}

// Builds one leg's bars of the chart's cycle from its base bars. Four cycles are copied as they
// are, the rest are merged by CMerchKLineNode. An unknown cycle or a failed merge returns false
// with an empty list, so no half-merged bars reach the spread.
bool CIoViewKLineArbitrage::MergeLegBars(const CMerch* pMerch, int iCycle, int iUserMinutes, int iUserDays,
                                         const CKLineArray& aBase, CKLineArray& aCycle)
{
    // Copied cycles keep the list's memory (a live bar reuses it).
    if (iCycle != ENTIMinute && iCycle != ENTIDay && iCycle != ENTIMinute5 && iCycle != ENTIMinute60)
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
    // Runs from the end because the day cycle may remove the bar at i; going forward would skip
    // the bar that moves into its place.
    for (INT_PTR i = aCycle.GetSize() - 1; i >= 0; --i) {
        CKLine& k = aCycle[i];
        const float fMean = (k.m_fPriceOpen + k.m_fPriceClose + k.m_fPriceHigh + k.m_fPriceLow) / 4;
        // Only day bars keep the average they came with. Other cycles get the mean of the four
        // prices: open 10, close 12, high 14 and low 8 give 11.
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

// Replaces the combined high and low with the extremes of open, close and average: open 5, close 8
// and average 3 give a high of 8 and a low of 3. The tail path must apply it too, or its bars
// would never match those of a whole rebuild.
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
    // Each entry is the cycle that follows its index. From 0 the chain runs 2, 3, 4, 5, 12, 13, 1,
    // 6 and back to 0. Starting at 8 it runs 9, 10, 11, 7 and joins that loop at 0. The table
    // depends on the order of the enum, so a new cycle needs an entry here.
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
    // Months and years have nominal lengths: 43200 is 30 * 1440 and 525600 is 365 * 1440.
    case 32799: return 43200;
    case 32801: return 525600;
    case 32802: return 180;
    case 32803: return 240;
    default: return -1;  // user minutes and days, quarters: the frame keeps its period
    }
}

// Halves the count with rounding, so 101 bars become 51, and stops at kNodeCountMin.
int CIoViewKLineArbitrage::ZoomInNodeCount(int iShown)
{
    return std::max(int(kNodeCountMin), int(iShown * 0.5 + 0.5));
}

int CIoViewKLineArbitrage::ZoomOutNodeCount(int iNodeCount)
{
    if (iNodeCount >= kNodeCountMax)
        return iNodeCount;
    // Doubles the count but adds at most 500 bars a step: 100 goes to 200, while 800 is limited to
    // 1300 rather than 1600. kNodeCountMax caps both.
    const int iDoubled = int(iNodeCount / 0.5 + 0.5);
    return std::min({iDoubled, iNodeCount + 500, int(kNodeCountMax)});
}

// ---- leg records and the spread -------------------------------------------------------------

T_MerchNodeUserData* CIoViewKLineArbitrage::GetMainMerchNodeData(bool bCreate)
{
    if (m_MerchParamArray.GetSize() > 0)
        return m_MerchParamArray[0];
    if (!bCreate || !GetCenterManager())
        return nullptr;
    // The spread's record names leg A; its bars are the spread's, not the leg's.
    CMerch* pMerch = m_Arbitrage.m_MerchA.m_pMerch;
    if (!pMerch) {
        // Without a model any merchandise stands in: the empty chart keeps its axes.
        CMerchManager* pManager = GetCenterManager()->GetMerchManager();
        for (INT_PTR b = 0; pManager && !pMerch && b < pManager->m_BreedListPtr.GetSize(); ++b) {
            CBreed* pBreed = pManager->m_BreedListPtr[b];
            for (INT_PTR m = 0; pBreed && !pMerch && m < pBreed->m_MarketListPtr.GetSize(); ++m)
                if (pBreed->m_MarketListPtr[m]->m_MerchsPtr.GetSize() > 0)
                    pMerch = pBreed->m_MarketListPtr[m]->m_MerchsPtr[0];
        }
    }
    int iReused = 0;
    T_MerchNodeUserData* pMain = CreateMerchNodeUserData(pMerch, true, &iReused);
    if (!pMain)
        return nullptr;
    pMain->m_pMerchNode = nullptr;  // the main record never holds a leg
    // A reused record skips this step; curves are made only for a fresh one.
    if (!iReused)
        CreateMainCurves(pMain);
    return pMain;
}

T_MerchNodeUserData* CIoViewKLineArbitrage::GetSubMerchNodeData(CMerch* pMerch, bool bCreate)
{
    // Makes the main record first even when bCreate is false; a leg created into an empty array
    // would take index 0 and be treated as the spread.
    if (!pMerch || !GetMainMerchNodeData(true))
        return nullptr;
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch)
            return m_MerchParamArray[i];
    return bCreate ? CreateMerchNodeUserData(pMerch, false, nullptr) : nullptr;
}

void CIoViewKLineArbitrage::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
{
    (void)dwKLineTypeBase;
    if (!pMerch)
        return;
    // Brings the matching leg records up to date but does not combine here. UpdateSubMerchKLine
    // starts the timer if the merged bars changed.
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch && p->m_pMerchNode == pMerch)
            UpdateSubMerchKLine(p, false);
    }
}

// Takes one leg from the center's bars to its merged list. The cycle is read from the main record,
// not from the leg, so a new cycle must be set there first. bForce skips the comparison of raw
// bars, which is needed when the bars are the same but the cycle has changed.
int CIoViewKLineArbitrage::UpdateSubMerchKLine(T_MerchNodeUserData* pLeg, bool bForce)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pLeg || !pMain || pLeg == pMain || !pLeg->m_pMerchNode)
        return 0;
    CMerch* pMerch = pLeg->m_pMerchNode;
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    if (!GetTimeIntervalInfo(pMain->m_iTimeUserMultipleMinutes, pMain->m_iTimeUserMultipleDays,
                             pMain->m_eTimeIntervalFull, eBase, eType, iScale))
        return 0;
    CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(eType);
    // No bars at the center empties the leg and asks for a whole rebuild, since a spread combined
    // from its former bars no longer holds.
    if (!pNode || pNode->m_KLines.GetSize() == 0) {
        ResetArbitrageSubNodeData(pMain, pLeg);
        m_iLegsChange = 3;
        SetCombineTimer();
        return 1;
    }
    // The raw list holds what the center last delivered, before adjustment.
    CKLineArray& aRaw = pLeg->m_aKLinesCompare;
    // Compares before weighting and merging, so a delivery that changes nothing costs one pass
    // over the list.
    if (!bForce && CompareKLineList(pNode->m_KLines, aRaw) == 0)
        return 1;
    aRaw.Copy(pNode->m_KLines);
    // Scratch lists kept between updates: a live bar reuses their memory.
    CKLineArray& aWork = m_aScratchWork;
    aWork.Copy(aRaw);
    const int iWeight = int(GetWeightType());
    if (iWeight == EWTPre || iWeight == EWTAft) {
        CKLineArray& aOut = m_aScratchOut;
        // If the adjustment fails, aWork still holds the unadjusted bars and the leg is shown with
        // those.
        if (CMerchKLineNode::WeightKLine(pMerch, aWork, pMerch->m_aWeightDatas, eType, iWeight == EWTPre, aOut, FALSE, -1))
            aWork.Copy(aOut);
    }
    CAbsCenterManager* pCenter = GetCenterManager();
    CMarketIOCTimeInfo Info;
    if (!pCenter || !pMerch->m_Market.GetRecentTradingDay(pCenter->GetServerTime(), Info, pMerch))
        return 0;
    CKLineArray& aMerged = m_aScratchMerged;
    MergeLegBars(pMerch, int(pMain->m_eTimeIntervalFull), pMain->m_iTimeUserMultipleMinutes,
                 pMain->m_iTimeUserMultipleDays, aWork, aMerged);
    // A change in the raw bars that leaves the merged bars equal starts no rebuild. The old list
    // goes to NoteLegChange before it is overwritten, because the changed range is found from
    // both.
    if (CompareKLineList(aMerged, pLeg->m_aKLinesFull) != 0) {
        NoteLegChange(pLeg->m_aKLinesFull, aMerged);
        pLeg->m_aKLinesFull.Copy(aMerged);
        SetCombineTimer();
    }
    return 1;
}

// Gathers the changes of all legs until the next rebuild: m_iLegsChange is 1 when only newest bars
// moved and 3 when a whole rebuild is due. A 3 is not lowered by a later small change.
void CIoViewKLineArbitrage::NoteLegChange(const CKLineArray& aOld, const CKLineArray& aNew)
{
    const int iChange = NewestBarsChange(aOld, aNew);
    if (iChange == 0)
        return;
    if (iChange != 1 && iChange != 2) {
        m_iLegsChange = 3;
        return;
    }
    // Bars before the older of the two newest times are as they were.
    const CGmtTime OldLast = aOld[aOld.GetSize() - 1].m_TimeCurrent, NewLast = aNew[aNew.GetSize() - 1].m_TimeCurrent;
    const CGmtTime From = OldLast < NewLast ? OldLast : NewLast;
    // Keeps the earliest time over the legs. If one leg goes from 10:05 to 10:06 its start is
    // 10:05; a second leg starting at 10:04 moves it to 10:04, so the tail covers both.
    if (m_iLegsChange == 0 || From < m_TimeLegsFrom)
        m_TimeLegsFrom = From;
    m_iLegsChange = std::max(m_iLegsChange, 1);
}

// Recombines the spread from TimeFrom on and writes it over the end of aSpread. Returns 0 for no
// change, 1 when only the last bar differs, 2 when one bar was appended and 3 for anything else.
// On -1 aSpread is untouched, so the caller can fall back to a whole rebuild.
int CIoViewKLineArbitrage::CombineSpreadTail(const CArray<CMerch*, CMerch*>& aMerchs,
                                             const std::vector<T_MerchNodeUserData*>& aLegs, const CGmtTime& TimeFrom,
                                             CKLineArray& aSpread)
{
    // A bar's spread depends on the legs' bars of its time alone: the legs' bars from TimeFrom
    // on give the spread's from TimeFrom on. More than a few of them is no push.
    constexpr INT_PTR kMaxTailBars = 8;
    // Finds the first bar at or after TimeFrom by searching from the end, which relies on times in
    // ascending order and is short for a tail of a few bars.
    auto tailStart = [&TimeFrom](const CKLineArray& a) {
        INT_PTR k = a.GetSize();
        while (k > 0 && !(a[k - 1].m_TimeCurrent < TimeFrom))
            --k;
        return k;
    };
    // Sized once up front: mapTail keeps pointers to the slices, and a growing vector would move
    // them. aLegs must be in the same order as aMerchs.
    std::vector<CKLineArray> aSlices(size_t(aMerchs.GetSize()));
    std::map<const CMerch*, const CKLineArray*> mapTail;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        const CKLineArray& aBars = aLegs[size_t(i)]->m_aKLinesFull;
        const INT_PTR k = tailStart(aBars);
        if (aBars.GetSize() - k > kMaxTailBars)
            return -1;
        CKLineArray& aSlice = aSlices[size_t(i)];
        for (INT_PTR j = k; j < aBars.GetSize(); ++j)
            aSlice.Add(aBars[j]);
        mapTail[aMerchs[i]] = &aSlice;
    }
    CKLineArray aLegA, aLegB, aTail;
    if (!CArbitrage::CombineArbitrageKLine(m_Arbitrage, mapTail, aLegA, aLegB, aTail))
        return -1;
    SetSpreadHighLow(aTail);
    const INT_PTR k0 = tailStart(aSpread);
    const INT_PTR iOld = aSpread.GetSize() - k0, iNew = aTail.GetSize();
    if (iOld > kMaxTailBars)
        return -1;
    auto same = [&](INT_PTR i) { return std::memcmp(&aSpread[k0 + i], &aTail[i], sizeof(CKLine)) == 0; };
    INT_PTR iSame = 0;
    while (iSame < iOld && iSame < iNew && same(iSame))
        ++iSame;
    int iChange = 3;
    // With two old and two new bars, two equal ones give 0, only the first equal gives 1, and a
    // difference in the first gives 3. One more new bar after equal old ones gives 2.
    if (iOld == iNew)
        iChange = iSame == iOld ? 0 : (iSame == iOld - 1 ? 1 : 3);
    else if (iNew == iOld + 1 && iSame == iOld)
        iChange = 2;
    if (k0 + iNew == 0)
        iChange = 3;
    // Also shortens the list when the new tail has fewer bars than the old one, so no stale bars
    // stay at the end.
    aSpread.SetSize(k0 + iNew);
    for (INT_PTR i = 0; i < iNew; ++i)
        aSpread[k0 + i] = aTail[i];
    return iChange;
}

// Rebuilds the spread, its indicators and the shown range. It picks the tail path when only newest
// leg bars moved and the whole combination otherwise, and clears the spread if the model is
// incomplete, a leg has no record or a step fails.
int CIoViewKLineArbitrage::UpdateArbitrageKLine()
{
    KillCombineTimer();
    // What the legs did since the last rebuild; a rebuild for any other reason is whole.
    const int iLegsChange = m_iLegsChange;
    const CGmtTime TimeLegsFrom = m_TimeLegsFrom;
    // The notes are taken and reset at the start, so changes noted afterwards belong to the next
    // rebuild.
    m_iLegsChange = 0;
    m_iLastRebuild = 3;
    m_bNewestPush = false;
    // The list holds leg A's bars for EASTTwoLegs and the spread for the other types, so a tail
    // may only be joined to a list built for the same type. The built flag stays false until a
    // rebuild succeeds, so an early return forces a whole one next time.
    const bool bSpreadBuilt = m_bSpreadBuilt && m_iSpreadShowType == m_iArbShowType;
    m_bSpreadBuilt = false;
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(true);
    if (!pMain)
        return 0;
    auto clearSpread = [this] { ClearLocalData(0); };
    CArray<CMerch*, CMerch*> aMerchs;
    if (!GetArbitrageMerchs(m_Arbitrage, aMerchs)) {
        clearSpread();
        return 1;
    }
    std::map<const CMerch*, const CKLineArray*> mapBars;
    std::vector<T_MerchNodeUserData*> aLegs;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        T_MerchNodeUserData* p = GetSubMerchNodeData(aMerchs[i], false);
        if (!p) {
            clearSpread();
            return 1;
        }
        aLegs.push_back(p);
        mapBars[aMerchs[i]] = &p->m_aKLinesFull;
    }
    // Must be read before the list changes. With 400 bars, a first of 300 and a count of 100, the
    // view is at the newest bar and follows new ones; a view scrolled back keeps its place.
    const bool bWasLatest = pMain->m_iShowCountInFullList <= 0 ||
                            pMain->m_iShowPosInFullList + pMain->m_iShowCountInFullList >= pMain->m_aKLinesFull.GetSize();
    const int iOldFirst = pMain->m_iShowPosInFullList, iOldCount = pMain->m_iShowCountInFullList;
    int iFirst = iOldFirst, iCount = iOldCount;
    const int iLegs = m_Arbitrage.IsNeedCMerch() ? 3 : 2;
    bool bAllHeld = true;
    for (int i = 0; i < iLegs; ++i)
        bAllHeld = bAllHeld && aLegs[size_t(i)]->m_aKLinesFull.GetSize() > 0;
    int iResult = 1;
    // A push into the legs' newest bars recombines the spread's newest bars alone. Two legs
    // overlaid take the second leg's shown bars from a whole rebuild.
    int iChange = -1;
    if (bAllHeld && iLegsChange == 1 && bSpreadBuilt && m_iArbShowType != EASTTwoLegs &&
        pMain->m_aKLinesFull.GetSize() > 0)
        iChange = CombineSpreadTail(aMerchs, aLegs, TimeLegsFrom, pMain->m_aKLinesFull);
    CKLineArray aLegA, aLegB;
    if (iChange < 0) {
        iChange = 3;
        if (bAllHeld)
            iResult = CArbitrage::CombineArbitrageKLine(m_Arbitrage, mapBars, aLegA, aLegB, pMain->m_aKLinesFull);
        else
            pMain->m_aKLinesFull.RemoveAll();
        if (iResult) {
            if (m_iArbShowType == EASTTwoLegs)
                pMain->m_aKLinesFull.Copy(aLegA);
            SetSpreadHighLow(pMain->m_aKLinesFull);
        }
    }
    if (iResult) {
        const int iBars = int(pMain->m_aKLinesFull.GetSize());
        const int iSpace = GetArbitrageRightSpace();
        if (iCount <= 0)
            iCount = m_iNodeCount - iSpace;
        // Moves the range to the end. With 120 nodes, a right space of 10 and 401 bars, the count
        // is 110 and the first is 291. With only 60 bars the first would be -50, so it becomes 0
        // and the count 60.
        if (bWasLatest || iFirst + iCount > iBars) {
            iCount = m_iNodeCount - iSpace;
            iFirst = iBars - iCount;
            if (iFirst < 0) {
                iFirst = 0;
                iCount = iBars;
            }
        }
        // The indicators follow the spread over the range shown; the spread's record holds no
        // merchandise, they are computed as on leg A's.
        pMain->m_pMerchNode = m_Arbitrage.m_MerchA.m_pMerch;
        // The range passed here is the one UpdateShowData applies below. An unchanged spread (0)
        // is passed on as 1, a change of the last bar.
        CalcIndexCurvesAfterPush(pMain, iChange == 0 ? 1 : iChange, iFirst, iFirst + iCount);
        pMain->m_pMerchNode = nullptr;
        if (iBars == 0) {
            clearSpread();
        } else if (!pMain->UpdateShowData(iFirst, iFirst + iCount)) {
            iResult = 0;
        } else {
            FillOverlayNodes(pMain, aLegB);
            m_bSpreadBuilt = true;
            m_iSpreadShowType = m_iArbShowType;
            m_iLastRebuild = iChange;
            // Allows the lighter redraw in OnTimer only if at most the last bar changed and the
            // shown range stayed put; a moved range changes the whole picture.
            m_bNewestPush = iChange <= 1 && iFirst == iOldFirst && iCount == iOldCount;
        }
    }
    if (!iResult)
        clearSpread();
    // The cross cursor's values follow; without it a push leaves the picture's other parts.
    if (m_pRegionMain && (!m_bNewestPush || m_pRegionMain->IsActiveCross() || m_pRegionMain->m_iNodeCross != -1))
        m_pRegionMain->DrawIndexValueByMouseMove(m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross : -1);
    return iResult;
}

int CIoViewKLineArbitrage::GetArbitrageRightSpace()
{
    return int(CKLineBParamMgr::Instance().GetKLineSpace());
}

// Asks for the K-lines and the realtime price of every leg. With bForce it asks for the full count
// back from the server's time; without it, only for the bars missing before the oldest one held.
void CIoViewKLineArbitrage::RequestArbitrageData(bool bForce)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pMain || !pCenter)
        return;
    const int iSpace = GetArbitrageRightSpace();
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    if (!GetTimeIntervalInfo(pMain->m_iTimeUserMultipleMinutes, pMain->m_iTimeUserMultipleDays,
                             pMain->m_eTimeIntervalFull, eBase, eType, iScale))
        return;
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        CMerch* pMerch = p ? p->m_pMerchNode : nullptr;
        if (!pMerch)
            continue;
        // A merchandise that is none of the legs A, B and C gets the larger count.
        const bool bFormulaMerch = pMerch != m_Arbitrage.m_MerchA.m_pMerch && pMerch != m_Arbitrage.m_MerchB.m_pMerch &&
                                   pMerch != m_Arbitrage.m_MerchC.m_pMerch;
        const int iHeld = bForce ? 0 : int(p->m_aKLinesCompare.GetSize());
        const int iCount = CalcRequestCount(m_iNodeCount, iSpace, iScale, bFormulaMerch, iHeld);
        CGmtTime Time = pCenter->GetServerTime();
        if (iHeld > 0)
            Time = p->m_aKLinesCompare[0].m_TimeCurrent;
        if (iCount > 0) {
            CMmiReqMerchKLine Req;
            Req.m_iMarketId = pMerch->GetMarketId();
            Req.m_StrMerchCode = pMerch->GetCode();
            Req.m_eKLineTypeBase = eType;
            Req.m_eReqTimeType = ERTYFrontCount;
            Req.m_TimeSpecify = Time;
            Req.m_iFrontCount = iCount;
            DoRequestViewData(Req, FALSE, TRUE);
        }
        // Sent even when enough bars are held and no K-line request went out.
        CMmiReqRealtimePrice ReqPrice;
        ReqPrice.m_iMarketId = pMerch->GetMarketId();
        ReqPrice.m_StrMerchCode = pMerch->GetCode();
        DoRequestViewData(ReqPrice, FALSE, TRUE);
    }
}

// With 0 it empties only the spread's record and keeps the legs, which is what a failed rebuild
// needs. With any other value it empties all records, with their raw bars and indicator nodes.
void CIoViewKLineArbitrage::ClearLocalData(unsigned long ul)
{
    m_bSpreadBuilt = false;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || (!ul && !p->m_bMainMerch))
            continue;
        p->m_aKLinesFull.RemoveAll();
        if (p->m_pKLinesShow)
            p->m_pKLinesShow->RemoveAll();
        // A count of 0 makes the next rebuild treat the view as being at the newest bar, so the
        // chart reopens at its end.
        p->m_iShowPosInFullList = p->m_iShowCountInFullList = 0;
        if (ul) {
            // Without raw bars the next delivery counts as changed and the next request asks for
            // the full count.
            p->m_aKLinesCompare.RemoveAll();
            ClearIndexNodes(p);
        }
        if (!ul)
            break;  // the first record with the main flag
    }
    if (m_pOverlayNodes)
        m_pOverlayNodes->RemoveAll();
}

void CIoViewKLineArbitrage::OnVDataForceUpdate()
{
    if (!m_pRegionMain)
        return;
    CIoViewChart::OnVDataForceUpdate();
    RequestArbitrageData(true);
    m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        PostMessage(WM_PAINT);
}

void CIoViewKLineArbitrage::SetCombineTimer()
{
    // Setting a running timer again restarts its wait, so bars of several legs that arrive close
    // together end in one rebuild. Without a window nothing is scheduled.
    if (m_hWnd)
        SetTimer(kArbCombineTimerId, kArbCombineTimerMs, nullptr);
}

void CIoViewKLineArbitrage::KillCombineTimer()
{
    if (m_hWnd)
        KillTimer(kArbCombineTimerId);
}

void CIoViewKLineArbitrage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kArbCombineTimerId) {
        UpdateArbitrageKLine();
        KillCombineTimer();
        // m_bNewestPush was set by the rebuild just above, so it describes this very update.
        if (m_pRegionMain && m_bNewestPush) {
            RedrawNow(true);
        } else if (m_pRegionMain) {
            m_pRegionMain->SetDrawFlag(0x70000000);
            Invalidate();
        }
    }
    CIoViewChart::OnTimer(nIDEvent);
}

// ---- cycle ----------------------------------------------------------------------------------

void CIoViewKLineArbitrage::SetMainCycle(T_MerchNodeUserData* pMain, int iCycle)
{
    if (!pMain)
        return;
    // Set before the check, so a cycle that is out of range or has no base type leaves the main
    // record on ENTIMinute and the legs untouched.
    pMain->m_eTimeIntervalFull = ENTIMinute;
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    if (iCycle < 0 || iCycle >= ENTICount ||
        !GetTimeIntervalInfo(pMain->m_iTimeUserMultipleMinutes, pMain->m_iTimeUserMultipleDays,
                             E_NodeTimeInterval(iCycle), eBase, eType, iScale))
        return;
    pMain->m_eTimeIntervalFull = E_NodeTimeInterval(iCycle);
    pMain->m_eKLineTypeBaseUse = eType;
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (!p || p == pMain)
            continue;
        SetNodeDataCycle(p, iCycle, int(eType));
        ResetArbitrageSubNodeData(pMain, p);
    }
    m_iLegsChange = 3;
    ResetShowNodeNumByWidth();
    SetCombineTimer();
}

// For a leg the update is forced: its raw bars may be unchanged while the cycle they are merged to
// is not.
void CIoViewKLineArbitrage::SetNodeDataCycle(T_MerchNodeUserData* pData, int iCycle, int iBaseInterval)
{
    if (!pData)
        return;
    pData->m_eTimeIntervalFull = E_NodeTimeInterval(iCycle);
    pData->m_eKLineTypeBaseUse = E_KLineTypeBase(iBaseInterval);
    if (pData == GetMainMerchNodeData(false))
        UpdateArbitrageKLine();
    else
        UpdateSubMerchKLine(pData, true);
}

// Minutes from 1 to 720 and days from 1 to 365 are taken. Another value leaves the multiples
// alone, though the spread and title are still refreshed.
void CIoViewKLineArbitrage::SetUserCycleValue(int iCycle, unsigned uValue)
{
    if (T_MerchNodeUserData* pMain = GetMainMerchNodeData(false)) {
        UpdateTitleButtonCheck(iCycle, uValue);
        if (iCycle == ENTIMinuteUser && uValue >= 1 && uValue <= 720)
            pMain->m_iTimeUserMultipleMinutes = int(uValue);
        else if (iCycle == ENTIDayUser && uValue >= 1 && uValue <= 365)
            pMain->m_iTimeUserMultipleDays = int(uValue);
        UpdateArbitrageKLine();
        SetCurveTitle(pMain);
    }
    ReDrawAysnc();
}

void CIoViewKLineArbitrage::ChangeCycle(int iCycle)
{
    // Comes before the request, since the type of bar to ask for is derived from the main record's
    // cycle.
    SetMainCycle(GetMainMerchNodeData(false), iCycle);
    SetCurveTitle(GetMainMerchNodeData(false));
    RequestViewData();
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}

// ---- shown range and layout -----------------------------------------------------------------

bool CIoViewKLineArbitrage::GetShowTimeRange(CGmtTime& First, CGmtTime& Last)
{
    First = Last = CGmtTime(int64_t(0));
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain)
        return true;
    const int iBars = int(pMain->m_aKLinesFull.GetSize());
    const int a = pMain->m_iShowPosInFullList, n = pMain->m_iShowCountInFullList;
    if (n <= 0 || a < 0 || a + n > iBars)
        return true;
    First = pMain->m_aKLinesFull[a].m_TimeCurrent;
    Last = pMain->m_aKLinesFull[a + n - 1].m_TimeCurrent;
    return a + n == iBars;
}

// Moves the shown range without recombining unless it has to. bWasLatest must be read before the
// move, because UpdateShowData changes the position it is compared with. A view that reaches or
// leaves the newest bar gets a rebuild.
int CIoViewKLineArbitrage::ApplyShowRange(T_MerchNodeUserData* pMain, int iFirst, int iCount, bool bWasLatest)
{
    if (!pMain || !pMain->UpdateShowData(iFirst, iFirst + iCount))
        return 0;
    CGmtTime First, Last;
    // Two legs overlaid take the second leg's bars of the new range from a rebuild.
    if (GetShowTimeRange(First, Last) == bWasLatest && m_iArbShowType != EASTTwoLegs) {
        CalcShownIndexes();
        UpdateAxisSize(1);
    } else {
        UpdateArbitrageKLine();
    }
    return 1;
}

void CIoViewKLineArbitrage::ResetShowNodeNumByWidth()
{
    CWnd* pWnd = GetParent();
    while (pWnd && !pWnd->IsKindOf(RUNTIME_CLASS(CPlexarView)))
        pWnd = pWnd->GetParent();
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    CRect rc;
    pWnd->GetClientRect(&rc);
    // One bar for every 15 pixels of the enclosing CPlexarView: a width of 1500 gives 100. Without
    // such a parent the count stays as it is.
    SetNodeCount(rc.Width() / 15);
}

void CIoViewKLineArbitrage::InitialShowNodeNums()
{
    const int N = m_iNodeNumber + GetArbitrageRightSpace();
    // The saved number counts bars without the right space, so the space is added back: 110 saved
    // bars and a space of 10 give 120 nodes. A number out of range, such as one from a page saved
    // with no bars, takes the default instead of the nearest limit.
    m_iNodeCount = N < kNodeCountMin || N > kNodeCountMax ? int(kNodeCountDefault) : N;
}

// Collects what the page saves. -1 stays for an interval or draw style that could not be read
// because the record, curve or drawer is absent.
void CIoViewKLineArbitrage::SetXmlSource()
{
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    m_iNodeNumber = 0;
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain)
        return;
    m_iKLineInterval = int(pMain->m_eTimeIntervalFull);
    m_iNodeNumber = pMain->m_pKLinesShow ? int(pMain->m_pKLinesShow->GetSize()) : 0;
    if (CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr)
        if (auto* pDrawer = dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()))
            m_iKLineDrawType = pDrawer->GetDrawStyle();
}

void CIoViewKLineArbitrage::DoFromXml()
{
    // Adds MACD at once if the model is complete. Otherwise it remembers the region and name, and
    // SetArbitrage adds it when a complete model arrives. Only one such request is kept, so a
    // later one replaces it.
    auto putMacd = [this](CChartRegion* pRegion) {
        if (!pRegion)
            return;
        if (IsComplete(m_Arbitrage)) {
            AddIndex(pRegion, L"MACD", 1, true);
        } else {
            m_pPendingRegion = pRegion;
            m_StrPendingIndex = L"MACD";
            m_bIndexPending = true;
        }
    };
    if (IsFromXmlDone()) {
        // A repeated layout: one more sub chart, MACD in the first.
        UpdateAxisSize(0);
        AddSubRegion(1, 0, 0, 0);
        if (m_pRegionMain)
            m_pRegionMain->NestSizeAll();
        putMacd(GetSubRegion(0));
        return;
    }
    CIoViewChart::DoFromXml();
    // A page that saved no sub chart still shows MACD below the spread.
    if (GetSubRegionCount() == 0) {
        AddSubRegion(1, 0, 0, 0);
        if (m_pRegionMain)
            m_pRegionMain->NestSizeAll();
    }
    // Only a first sub chart without an indicator gets MACD; one restored from the page keeps its
    // own.
    if (CChartRegion* pFirst = GetSubRegion(0); pFirst && GetRegionIndexName(pFirst).IsEmpty())
        putMacd(pFirst);
    // The chart keeps its axes and title while it waits for a model.
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(true);
    if (!pMain)
        return;
    SetCurveTitle(pMain);
    pMain->m_iTimeUserMultipleMinutes = m_iUserMinutes;
    pMain->m_iTimeUserMultipleDays = m_iUserDays;
    // The period picker opens on the cycle the page shows.
    CDlgUserCycleSet::SetRememberedPeriod(CIoViewKLine::GetCycleFrameMinutes(pMain->m_eTimeIntervalFull, m_iUserMinutes));
}
