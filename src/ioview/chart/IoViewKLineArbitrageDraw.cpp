// The arbitrage K-line view's regions and curves, titles, time axis, value scales and the
// floating data window. plotcore draws the grid and the axis texts from the divides made here.
#include "ioview/chart/IoViewKLineArbitrage.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "ioview/chart/ArbitrageTrendCalc.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/kline/IoViewKLine.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/Drawers.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/TimeInterval.h"

#include <algorithm>
#include <cfloat>
#include <ctime>

namespace {

// Flag words handed to CreateCurve. The overlay's word is not its final state: CreateMainCurves
// adds ECFHidden, and ApplyArbShowType takes it off again for two legs.
enum : uint32_t {
    kArbMainCurveFlags = 0x8033,
    kArbXAxisCurveFlags = 0x4027,
    kArbOverlayCurveFlags = 0x8432,
};

// Builds a time divide whose level also serves as its priority. Level 1 gets the ELSOne line and
// other levels the dotted one.
CAxisDivide ArbKLineDivide(int iPos, const CString& Str, COLORREF clr, int iLevel)
{
    CAxisDivide d;
    d.m_iPosPixel = iPos;
    d.m_iPriority = iLevel;
    d.m_iLevel = iLevel;
    d.m_eLineStyle = iLevel == 1 ? CAxisDivide::ELSOne : CAxisDivide::ELSDot;
    d.m_DivideText1.m_StrText = Str;
    d.m_DivideText1.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    d.m_DivideText1.m_lTextColor = clr;
    // The second text is a copy made at this point, so a later change to the first one, such as
    // the left alignment in CalcMainXAxis, does not reach it.
    d.m_DivideText2 = d.m_DivideText1;
    return d;
}

}  // namespace

// ---- regions and curves ---------------------------------------------------------------------

void CIoViewKLineArbitrage::CreateRegion()
{
    // The loop below reads the region pointers after both creation calls have run, and passes over
    // a null one.
    CIoViewChart::CreateRegion();
    CreateArbitrageRegions(*this, this, this);
    // plotcore draws the grid and the value labels; the time labels are the view's.
    for (CChartRegion* p : {m_pRegionMain, m_pRegionLeftY, m_pRegionRightY})
        if (p)
            p->SetViewDrawsAxes(false);
}

void CIoViewKLineArbitrage::SplitRegion()
{
    CIoViewChart::SplitRegion();
    UpdateGDIObject();
}

void CIoViewKLineArbitrage::CreateMainCurves(T_MerchNodeUserData* pMain)
{
    // Builds the main curve, the time axis curve and the hidden overlay for the second leg. The
    // first two share m_pKLinesShow, so the axis and the bars are fed by the same nodes.
    if (!pMain || !m_pRegionMain || !pMain->m_pKLinesShow)
        return;
    pMain->m_iTimeUserMultipleMinutes = m_iUserMinutes;
    pMain->m_iTimeUserMultipleDays = m_iUserDays;
    // The page's saved cycle, else days.
    const int iCycle = m_iKLineInterval >= 0 && m_iKLineInterval < ENTICount ? m_iKLineInterval : int(ENTIDay);
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    // If the cycle cannot be resolved, the interval and bar type already in the data are kept.
    // Both are set together so that they match.
    if (GetTimeIntervalInfo(m_iUserMinutes, m_iUserDays, E_NodeTimeInterval(iCycle), eBase, eType, iScale)) {
        pMain->m_eTimeIntervalFull = E_NodeTimeInterval(iCycle);
        pMain->m_eKLineTypeBaseUse = eType;
    }
    CChartCurve* pCurve = m_pRegionMain->CreateCurve(kArbMainCurveFlags);
    pCurve->AttatchDrawer(new CChartDrawer(this, 0));
    pCurve->AttatchNodes(pMain->m_pKLinesShow);
    if (m_iKLineDrawType != -1)
        m_iKLineDrawType = 0;
    if (m_pRegionXAxis)
        m_pRegionXAxis->CreateCurve(kArbXAxisCurveFlags)->AttatchNodes(pMain->m_pKLinesShow);
    // The overlay's nodes are created once and reused when the curves are made again; a new curve
    // is attached to them each time.
    if (!m_pOverlayNodes) {
        m_pOverlayNodes = new CNodeSequence();
        m_pOverlayNodes->SetUserData(pMain);
        m_pOverlayNodes->SetName(CLanguage::GetInistance().TranslateText(L"IoViewKLineArbitrage_7186_0", L"两腿叠加B"));
    }
    m_pCurveOverlay = m_pRegionMain->CreateCurve(kArbOverlayCurveFlags);
    auto* pDrawer = new CChartDrawer(this, 0);
    pDrawer->SetSingleColor(GetIoViewColor(ESCGuideLine2));
    m_pCurveOverlay->AttatchDrawer(pDrawer);
    m_pCurveOverlay->AttatchNodes(m_pOverlayNodes);
    // The overlay starts hidden, and ApplyArbShowType decides whether it appears. That call comes
    // last because it needs both curves in place.
    m_pCurveOverlay->AddFlag(ECFHidden);
    ApplyArbShowType();
}

// Carries the show type over to the main curve's flags and drawing style, the overlay's visibility
// and name, and the titles. Without the main region or data it does nothing.
void CIoViewKLineArbitrage::ApplyArbShowType()
{
    if (!m_pRegionMain || !GetMainMerchNodeData(false))
        return;
    if (CChartCurve* pCurve = m_pRegionMain->GetDependentCurve()) {
        pCurve->SetFlag(ArbShowTypeCurveFlags(pCurve->GetFlag(), m_iArbShowType));
        // The style is set only on a CChartDrawer; another kind of drawer, or none, is passed
        // over.
        if (auto* pDrawer = dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()))
            pDrawer->SetDrawStyle(ArbShowTypeDrawStyle(m_iArbShowType));
    }
    if (m_pCurveOverlay) {
        // Hidden is the starting state for all types, and the flag is then removed for two legs
        // alone.
        m_pCurveOverlay->AddFlag(ECFHidden);
        if (m_iArbShowType == EASTTwoLegs)
            m_pCurveOverlay->RemoveFlag(ECFHidden);
    }
    // A hidden second leg has no title either.
    if (m_pOverlayNodes)
        m_pOverlayNodes->SetName(m_iArbShowType == EASTTwoLegs ? CLanguage::GetInistance().TranslateText(
                                                                     L"IoViewKLineArbitrage_7186_0", L"两腿叠加B")
                                                               : CString());
    SetCurveTitle(GetMainMerchNodeData(false));
}

void CIoViewKLineArbitrage::FillOverlayNodes(T_MerchNodeUserData* pMain, const CKLineArray& aLegB)
{
    if (!m_pOverlayNodes)
        return;
    // Cleared before the tests, so leaving the two-leg type or losing the data also removes the
    // second leg's old nodes.
    m_pOverlayNodes->RemoveAll();
    if (!pMain || m_iArbShowType != EASTTwoLegs)
        return;
    CGmtTime First, Last;
    GetShowTimeRange(First, Last);
    // a is the first bar of leg B at or after the view's start and b the last at or before its
    // end. If leg B has no bar in that span, b falls below a or a search fails, and the overlay
    // stays empty.
    const int a = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aLegB, First);
    const int b = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(aLegB, Last);
    if (a < 0 || b < a || b >= aLegB.GetSize())
        return;
    for (int i = a; i <= b; ++i) {
        CNodeData Node;
        KLine2NodeData(aLegB[i], Node);
        // High and low are taken from open, close and average instead of the bar's own extremes:
        // open 10, close 12 and average 11 give 12 and 10.
        Node.m_fHigh = std::max({Node.m_fOpen, Node.m_fClose, Node.m_fAvg});
        Node.m_fLow = std::min({Node.m_fOpen, Node.m_fClose, Node.m_fAvg});
        m_pOverlayNodes->Add(Node);
    }
}

void CIoViewKLineArbitrage::CalcShownIndexes()
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain)
        return;
    // iEnd is one past the last shown bar: 90 bars from position 410 give 410 and 500.
    const int iBegin = pMain->m_iShowPosInFullList, iEnd = iBegin + pMain->m_iShowCountInFullList;
    for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pMain->GetIndexParam(i))
            CalcIndexCurves(p->pRegion, pMain, p, iBegin, iEnd);
}

void CIoViewKLineArbitrage::CalcIndexCurves(CChartRegion* pRegion, T_MerchNodeUserData* pData, T_IndexParam* pParam,
                                            int iBegin, int iEnd)
{
    // When the data has no merch of its own, leg A's merch is lent to it for the base class
    // calculation. The held pointer is put back afterwards, so the data looks unchanged to the
    // code that tests m_pMerchNode.
    CMerch* pHeld = pData ? pData->m_pMerchNode : nullptr;
    if (pData && !pHeld)
        pData->m_pMerchNode = m_Arbitrage.m_MerchA.m_pMerch;
    CIoViewChart::CalcIndexCurves(pRegion, pData, pParam, iBegin, iEnd);
    if (pData)
        pData->m_pMerchNode = pHeld;
}

// ---- titles ---------------------------------------------------------------------------------

void CIoViewKLineArbitrage::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData)
        return;
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    const bool bMain = pData == pMain;
    CString StrName;
    if (pData->m_bMainMerch || bMain || pData->m_pMerchNode) {
        // The main data is named after the show type, with an A added for two legs to tell it from
        // the overlay's name ending in B. Other data gets its merch name in brackets.
        if (bMain) {
            StrName = GetArbShowTypeName(m_iArbShowType);
            if (m_iArbShowType == EASTTwoLegs)
                StrName += L"A";
        } else {
            StrName = L"[" + pData->m_pMerchNode->m_MerchInfo.m_StrMerchCnName + L"] ";
        }
    }
    if (pData->m_pKLinesShow)
        pData->m_pKLinesShow->SetName(StrName);
    // The region's title is written for the main data alone: model name, the arbitrage's name if
    // leg A has a merch, and the cycle in parentheses.
    if (m_pRegionMain && bMain) {
        CString StrTitle = GetArbitrageModelName(int(m_Arbitrage.m_eArbitrage)) + L" ";
        if (m_Arbitrage.m_MerchA.m_pMerch)
            StrTitle += m_Arbitrage.GetShowName();
        StrTitle += L"(" +
                    TimeInterval2String(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                                        pData->m_iTimeUserMultipleDays) +
                    L") ";
        m_pRegionMain->SetTitle(StrTitle);
    }
}

void CIoViewKLineArbitrage::SetChildFrameTitle()
{
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (m_Arbitrage.m_MerchA.m_pMerch)
        StrTitle += L" " + m_Arbitrage.GetShowName();
    // DYNAMIC_DOWNCAST gives null when the parent is another kind of frame, and the title is then
    // dropped.
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(StrTitle);
}

bool CIoViewKLineArbitrage::UiNotifyUpdate()
{
    SetChildFrameTitle();
    SetCurveTitle(GetMainMerchNodeData(false));
    // Makes the next InitCtrlFloat set up the floating grid again instead of keeping its present
    // texts.
    m_bFloatInited = false;
    return CIoViewChart::UiNotifyUpdate();
}

// ---- value scales ---------------------------------------------------------------------------

void CIoViewKLineArbitrage::OnBeforeReDraw(int iReserved)
{
    (void)iReserved;
    if (!m_pRegionMain)
        return;
    // Two legs on a plain axis are compared in per cent, each from its own first bar.
    int iType = GetAxisYType();
    // The change is made to the local type and the curve, not to the view's own setting. Leaving
    // the two-leg type therefore brings the plain axis back at the next redraw.
    if (iType == EAYTNormal && m_iArbShowType == EASTTwoLegs)
        iType = EAYTPercent;
    // Set only when it changes: setting it redraws the region whole.
    if (CChartCurve* pCurve = m_pRegionMain->GetDependentCurve(); pCurve && pCurve->GetAxisYType() != iType)
        pCurve->SetAxisYType(iType);
}

CString CIoViewKLineArbitrage::OnTime2String(int64_t iTime)
{
    CGmtTime Time(iTime);
    // Without a main entry the time is formatted as for a minute cycle.
    const T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    return Time2String(Time, pMain ? pMain->m_eTimeIntervalFull : ENTIMinute, 1, 1);
}

CString CIoViewKLineArbitrage::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    const int iDec = m_Arbitrage.GetSaveDec();
    // Percentages are shown without decimals, so 12.6 becomes 13%. Other values use the
    // arbitrage's decimals and are limited to the left axis width plus 2 characters.
    if (bAddPercent) {
        CString Str;
        Str.Format(L"%0.0f%%", double(fValue));
        return Str;
    }
    CString Str;
    Float2StringLimitMaxLength(Str, fValue, iDec, GetYLeftShowCharWidth(0) + 2, !bZeroAsHyphen, true, false, false);
    return Str;
}

bool CIoViewKLineArbitrage::OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bHover, CString& StrPostfix)
{
    // Applies to named curves of the main region. The empty name ApplyArbShowType gives a hidden
    // second leg ends the call here, so it gets no value text.
    if (!pCurve || !m_pRegionMain || pCurve->GetChartRegion() != m_pRegionMain || !pCurve->GetNodes() ||
        pCurve->GetNodes()->GetName().IsEmpty())
        return false;
    const CNodeSequence* pNodes = pCurve->GetNodes();
    const CNodeData* pNode = nullptr;
    if (pNodes->GetSize() > 0) {
        // The last node is the default. The node under pt.x replaces it only when bHover is false,
        // x is not negative and the index lies within the nodes.
        int i = pNodes->GetSize() - 1;
        if (!bHover && pt.x >= 0) {
            const int iAt = m_pRegionMain->NodeIndexFromClientX(pt.x);
            if (iAt >= 0 && iAt < pNodes->GetSize())
                i = iAt;
        }
        pNode = &pNodes->GetNodes()[i];
    }
    // FLT_MAX and FLT_MIN mark a close without a value; these, and a curve without nodes, are
    // shown as 0.
    const float f = pNode && pNode->m_fClose != FLT_MAX && pNode->m_fClose != FLT_MIN ? pNode->m_fClose : 0.0f;
    CString Str;
    Float2StringLimitMaxLength(Str, f, m_Arbitrage.GetSaveDec(), 12, true, true, false, false);
    StrPostfix = L":" + Str;
    return true;
}

// ---- the time axis --------------------------------------------------------------------------

bool CIoViewKLineArbitrage::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                                        CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pDC;
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    if (!m_pRegionMain)
        return false;
    // Divides are calculated for the main region alone. The others copy its slots and divides,
    // which keeps them aligned with it, so the main region has to be calculated first.
    if (pRegion == m_pRegionMain) {
        CalcMainXAxis(aNodes, aDivides);
        return true;
    }
    aNodes.SetSize(m_pRegionMain->GetAxisNodeCount());
    for (int i = 0; i < m_pRegionMain->GetAxisNodeCount(); ++i)
        aNodes[i] = m_pRegionMain->GetAxisNodes()[i];
    for (const CAxisDivide& d : m_pRegionMain->GetXDivides()) {
        // CArray's Add takes a non-const reference here, so the const divide is copied into a
        // local first.
        CAxisDivide c = d;
        aDivides.Add(c);
    }
    return true;
}

int CIoViewKLineArbitrage::CalcMainXAxis(CArray<CAxisNode, CAxisNode&>& aNodes,
                                         CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    // Both lists were emptied by OnCalcXAxis, so an early return leaves an axis without slots or
    // labels.
    if (!pMain || !pMain->m_pKLinesShow || pMain->m_pKLinesShow->GetSize() == 0)
        return 0;
    const int iCycle = int(pMain->m_eTimeIntervalFull);
    if (iCycle < 0 || iCycle >= ENTICount)
        return 0;
    // Minute cycles label days, day to week cycles months, month and quarter years only.
    enum { kLabelDay, kLabelMonth, kLabelYear, kLabelNone };
    int iMode = kLabelDay;
    if (iCycle == ENTIDay || iCycle == ENTIDayUser || iCycle == ENTIWeek)
        iMode = kLabelMonth;
    else if (iCycle == ENTIMonth || iCycle == ENTIQuarter)
        iMode = kLabelYear;
    else if (iCycle == ENTIYear)
        iMode = kLabelNone;
    CRect rc = m_pRegionMain->GetRectCurves();
    rc.DeflateRect(2, 1, 1, 1);
    const int iBars = pMain->m_pKLinesShow->GetSize();
    // The right space is added as empty slots after the bars: 90 bars and a space of 10 are laid
    // out as 100 slots.
    const int iSlots = iBars + GetArbitrageRightSpace();
    CIoViewKLine::LayoutAxisSlots(rc.left, rc.Width(), iSlots, aNodes);
    const CNodeData* pNodes = pMain->m_pKLinesShow->GetNodes();
    const COLORREF clr = GetIoViewColor(ESCText);
    tm Prev{};
    for (int k = 0; k < iBars; ++k) {
        // The loop writes to the slots by bar index and so relies on LayoutAxisSlots having made
        // at least iBars of them. The slots of the right space get no time here.
        aNodes[k].m_iTimeId = pNodes[k].m_iID;
        tm t{};
        GetMarketTm(CGmtTime(pNodes[k].m_iID), &t);
        const bool bFirst = k == 0;
        CString Str;
        int iLevel = 3;
        // The first bar and a change of year get the full date at level 1. On a day cycle, going
        // from 2023/12/29 to 2024/01/02 gives the full date, and the first bar of February then
        // gets 02 at level 3. A year cycle labels the first bar alone.
        if (bFirst || (iMode != kLabelNone && t.tm_year != Prev.tm_year)) {
            Str.Format(L"%04d/%02d/%02d(%s)", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       GetWeekString(CTime(__time64_t(pNodes[k].m_iID))).GetString());
            iLevel = 1;
        } else if (iMode == kLabelDay && t.tm_mday != Prev.tm_mday) {
            Str.Format(L"%02d", t.tm_mday);
        } else if (iMode == kLabelMonth && t.tm_mon != Prev.tm_mon) {
            Str.Format(L"%02d", t.tm_mon + 1);
        }
        // Updated for bars without a label too, so a change is measured against the bar directly
        // before. The first bar is never compared with the zeroed start value.
        Prev = t;
        if (!Str.IsEmpty()) {
            CAxisDivide d = ArbKLineDivide(aNodes[k].m_iCenterPixel, Str, clr, iLevel);
            if (bFirst)
                d.m_DivideText1.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER | DT_LEFT;  // right of the first bar
            aDivides.Add(d);
        }
    }
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------

void CIoViewKLineArbitrage::OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    auto* pChart = dynamic_cast<CChartRegion*>(pRegion);
    // Nothing is drawn after the curves; the two cases below both belong to the stage before them.
    if (!pDC || !pChart || iKind == EDNAfterAll)
        return;
    if (pChart == m_pRegionMain && iKind == EDNBeforeCurves)
        DrawRegionExtraYLines(pDC, pChart);
    if (pChart == m_pRegionXAxis && iKind == EDNBeforeCurves && m_pRegionMain) {
        // Labels from left to right where they fit: one that would overlap a placed one is left out.
        CFont* pOld = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
        const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
        std::vector<arbtrend::T_TimeLabel> aLabels;
        // One label is collected for each divide in the same order, so that the placed ranges
        // below can be matched to the divides by index.
        for (const CAxisDivide& d : aX)
            aLabels.push_back({d.m_iPosPixel, int(pDC->GetTextExtent(d.m_DivideText1.m_StrText).cx),
                               d.m_DivideText1.m_uiTextAlign, d.m_iPriority});
        const CRect rcAxis = m_pRegionXAxis->GetRectView();
        const auto aPlaced = arbtrend::PlaceTimeLabels(aLabels, m_pRegionMain->GetRectCurves().left - 5,
                                                       m_pRegionMain->GetRectCurves().right + 5,
                                                       arbtrend::ELabelOrder::LeftToRight);
        // A label that found no room has an empty range and loses both its text and its tick. A
        // range from 100 to 160 puts the text between 105 and 155.
        for (size_t i = 0; i < aPlaced.size() && i < aX.size(); ++i)
            if (aPlaced[i].first < aPlaced[i].second) {
                pDC->_DrawLine(aX[i].m_iPosPixel, rcAxis.top, aX[i].m_iPosPixel, rcAxis.top + 3,
                               GetIoViewColor(ESCChartAxisLine));
                pDC->_DrawText(aX[i].m_DivideText1.m_StrText,
                               CRect(aPlaced[i].first + 5, rcAxis.top + 1, aPlaced[i].second - 5, rcAxis.bottom),
                               aX[i].m_DivideText1.m_uiTextAlign, aX[i].m_DivideText1.m_lTextColor);
            }
        // The font selected before is put back, so that later drawing on this device context does
        // not inherit the small one.
        pDC->SelectObject(pOld);
    }
}

// ---- the cross and the floating data window -------------------------------------------------

void CIoViewKLineArbitrage::OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid,
                                        bool bShow)
{
    (void)iPos, (void)bValid;
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain)
        return;
    CGridCtrl* pGrid = GetFloatGrid();
    // When the cross goes away the grid is hidden and the clip difference switched off, and the
    // stored cross bar is left as it was.
    if (!bShow) {
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    const long lDec = m_Arbitrage.GetSaveDec();
    if (pRegion == m_pRegionMain) {
        CKLine KLine;
        NodeData2KLine(node, KLine);
        // Kept beyond this call because ZoomTo uses its time to centre the new range on the bar
        // under the cross.
        m_KLineCross = KLine;
        CString StrDate, StrTime;
        Time2DateTimeStrings(KLine.m_TimeCurrent, pMain->m_eTimeIntervalFull, StrDate, StrTime, true);
        SetFloatData(pGrid, KLine, node.m_fOpen, fPrice, StrDate, StrTime, lDec);
    } else if (fPrice > 0) {
        SetFloatData(pGrid, fPrice, lDec);
    }
}

void CIoViewKLineArbitrage::InitCtrlFloat(CGridCtrl* pGrid)
{
    // Runs once until UiNotifyUpdate resets the flag, so the SetFloatData methods can call it each
    // time.
    if (m_bFloatInited || !pGrid)
        return;
    m_bFloatInited = true;
    static const wchar_t* const kKeys[5] = {L"IoViewKLineArbitrage_250_0", L"IoViewKLineArbitrage_253_0",
                                            L"IoViewKLineArbitrage_258_0", L"IoViewKLineArbitrage_263_0",
                                            L"IoViewKLineArbitrage_268_0"};
    InitArbitrageFloatGrid(pGrid, kKeys);
    // The columns are fitted after the row texts exist, and the window is laid out last, when its
    // column widths are known.
    FitFloatColumnsToTexts();
    if (pGrid->GetSafeHwnd())
        pGrid->ShowWindow(SW_SHOW);
    LayoutFloatCtrl();
}

void CIoViewKLineArbitrage::SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrevReferPrice, float fCursorValue,
                                         CString StrDate, CString StrTime, long lDecimals)
{
    if (!pGrid)
        return;
    InitCtrlFloat(pGrid);
    SetArbitrageFloatRows(pGrid, KLine, fPrevReferPrice, fCursorValue, StrDate, StrTime, int(lDecimals),
                          GetYLeftShowCharWidth(0) + 1);
    // The new rows may be wider or narrower than the old ones, so the columns are fitted again
    // before the grid is shown.
    FitFloatColumnsToTexts();
    ShowFloatGrid(pGrid);
}

void CIoViewKLineArbitrage::SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals)
{
    if (!pGrid)
        return;
    InitCtrlFloat(pGrid);
    // Writes the value alone, so the bar's data from the last main region update stays in the
    // other rows. The grid is then redrawn at once rather than at the next paint.
    SetArbitrageFloatValue(pGrid, fValue, int(lDecimals));
    if (pGrid->GetSafeHwnd())
        pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
