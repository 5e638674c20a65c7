// The K-line view's navigation: the zoom steps, the shown range moved by keys, rectangles and
// the dragged time axis, the crosshair stepped from bar to bar, the interval statistics, the
// cycle passed on to linked views and the crosshair passed on to other views.
#include "ioview/kline/IoViewKLine.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/ChartUpdateMsg.h"
#include "quotemodel/MerchKLineNode.h"

#include <algorithm>
#include <cmath>

namespace {

// The first entry is taken as the main merch throughout the navigation. Null means no merch is
// loaded, and callers have to check for it.
T_MerchNodeUserData* MainNode(const CArray<T_MerchNodeUserData*, T_MerchNodeUserData*>& a)
{
    return a.GetSize() > 0 ? a[0] : nullptr;
}

int ShownNodeCount(const T_MerchNodeUserData* pData)
{
    return pData && pData->m_pKLinesShow ? int(pData->m_pKLinesShow->GetSize()) : 0;
}

bool CtrlHeld()
{
    // The high bit of GetKeyState says the key is down; the low bit is only the toggle state and
    // must not count.
    return (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

}  // namespace

// ---- zoom steps ---------------------------------------------------------------------------------

bool CIoViewKLine::IsNewestBarShown(const T_MerchNodeUserData* pData)
{
    // A view that shows no range yet counts as standing at the newest bar, so a zoom then places
    // its window at the end of the list.
    if (!pData || pData->m_iShowCountInFullList <= 0)
        return true;
    return pData->m_iShowPosInFullList + pData->m_iShowCountInFullList >= int(pData->m_aKLinesFull.GetSize());
}

// The window of iCount bars a zoom step shows: centred on the cross bar, kept at the first
// shown bar, or at the end. False without bars.
bool CIoViewKLine::PlaceZoomWindow(T_MerchNodeUserData* pData, int iCount, bool bCrossCentred, int& iFirst,
                                   int& iShown)
{
    // K is the number of bars in the full list. iFirst and iShown are left unset when it is 0, so
    // the caller must not use them after false.
    const int K = int(pData->m_aKLinesFull.GetSize());
    if (K <= 0)
        return false;
    iCount = std::max(1, iCount);
    // Puts the window against the newest bar. With 300 bars, a count of 120 gives first 180 and
    // shown 120; a count of 500 gives first 0 and shown 300.
    auto anchorEnd = [&] {
        iFirst = iCount < K ? K - iCount : 0;
        iShown = std::min(iCount, K);
    };
    if (bCrossCentred) {
        // An odd count leaves as many bars on either side of the cross. 120 becomes 121; with the
        // cross on bar 200 the window starts at 140 and ends with bar 260.
        if (iCount % 2 == 0)
            ++iCount;
        CKLine Cross;
        GetCrossKLine(Cross);
        // The bar is looked up by time because it may have been handed over by a linked view,
        // where it has another position. If the time is past the last bar, the node index is used.
        // The fallback reads m_pRegionMain, so bCrossCentred may be true only when the main region
        // exists, as both zoom steps ensure.
        int iPos = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull, Cross.m_TimeCurrent);
        if (iPos < 0)
            iPos = pData->m_iShowPosInFullList + std::max(0, m_pRegionMain->m_iNodeCross);
        iFirst = iPos - iCount / 2;
        if (iFirst <= 0) {
            iFirst = 0;
            iShown = std::min(iCount, K);
        } else if (iFirst + iCount > K) {
            anchorEnd();
        } else {
            iShown = iCount;
        }
        return true;
    }
    if (!IsNewestBarShown(pData) && pData->m_iShowPosInFullList < K) {
        const CGmtTime First = pData->m_aKLinesFull[pData->m_iShowPosInFullList].m_TimeCurrent;
        const int i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull, First);
        // Keeps the first shown bar only while more than iCount bars follow from it. Otherwise the
        // window would run past the end and is anchored there; at exactly iCount both ways give
        // the same window.
        if (i >= 0 && iCount < K - i) {
            iFirst = i;
            iShown = iCount;
            return true;
        }
    }
    anchorEnd();
    return true;
}

int CIoViewKLine::ZoomOutKLines()
{
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData)
        return 0;
    const int iStored = m_iShowNodeNum;
    // Each step doubles the slot number but adds at most 500 and stops at kShowNodeNumMax. 100
    // becomes 200; 700 would become 1400 and is cut to 1200 before the maximum is applied.
    int iNew = int(iStored * 2.0 + 0.5);
    iNew = std::min(iNew, iStored + 500);
    iNew = std::min(iNew, int(kShowNodeNumMax));
    if (iNew == iStored)
        return 0;
    SetShowNumChanged(true);
    m_iShowNodeNum = iNew + GetKLineSpace();
    const bool bCross = m_pRegionMain && m_pRegionMain->IsActiveCross();
    // Has to be read before ApplyShowRange moves the range, which compares the state before and
    // after the move.
    const bool bNewest = IsNewestBarShown(pData);
    int iFirst = 0, iShown = 0;
    if (!PlaceZoomWindow(pData, m_iShowNodeNum - GetKLineSpace(), bCross, iFirst, iShown))
        return 1;
    // Applied without a redraw: the return value tells the key handler to repaint, which it does
    // through RepaintZoomed.
    if (!ApplyShowRange(pData, iFirst, iShown, bNewest, false))
        return 0;
    RequestViewData();
    return 1;
}

int CIoViewKLine::ZoomInKLines()
{
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData)
        return 0;
    const int iDrawn = ShownNodeCount(pData);
    // Unlike zooming out, this starts from the bars really shown, not from the stored slot number,
    // which can be larger than the number of bars. 121 shown bars become 61, and kShowNodeNumMin
    // is the lower limit.
    const int iNew = std::max(int(iDrawn / 2.0 + 0.5), int(kShowNodeNumMin));
    if (iNew == iDrawn)
        return 0;
    SetShowNumChanged(true);
    CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
    // The blank space after the newest bar shrinks along with the bars: 7 becomes 3 before
    // clamping. It is set before the new slot number is summed up from bars and space.
    Mgr.SetKLineSpace(ClampKLineSpace(float(int(Mgr.GetKLineSpace()) / 2)));
    m_iShowNodeNum = iNew + GetKLineSpace();
    const bool bCross = m_pRegionMain && m_pRegionMain->IsActiveCross();
    const bool bNewest = IsNewestBarShown(pData);
    int iFirst = 0, iShown = 0;
    if (!PlaceZoomWindow(pData, iNew, bCross, iFirst, iShown))
        return 1;
    if (!ApplyShowRange(pData, iFirst, iShown, bNewest, false))
        return 0;
    if (m_pRegionMain)
        m_pRegionMain->SetUserRegionOperate(true);
    return 1;
}

void CIoViewKLine::ApplyCycleToLinkedViews(UINT nCmd, int iFlag)
{
    // Works only while the view is linked and for ids in the cycle range; the distance from
    // kCmdCycleFirst is used as the time interval itself.
    if (!m_iCrossLink || nCmd < kCmdCycleFirst || nCmd > kCmdCycleLast)
        return;
    std::vector<CIoViewChart*> aLinked;
    CollectLinkedCharts(this, aLinked);
    const int iCycle = int(nCmd - kCmdCycleFirst);
    for (CIoViewChart* pChart : aLinked) {
        auto* p = dynamic_cast<CIoViewKLine*>(pChart);
        if (!p)
            continue;
        for (INT_PTR i = 0; i < p->m_MerchParamArray.GetSize(); ++i) {
            T_MerchNodeUserData* pData = p->m_MerchParamArray[i];
            if (!pData)
                continue;
            // For these two commands the main merch's user cycle is reported before the interval
            // is set. The overlays in the array get the new interval without that step.
            if ((nCmd == 32796 || nCmd == 32797) && pData->m_bMainMerch)
                p->OnUserCircleChanged(E_NodeTimeInterval(iCycle), iFlag);
            p->SetTimeInterval(pData, E_NodeTimeInterval(iCycle));
            p->SetCurveTitle(pData);
        }
        // Data are requested once per view, after all its merches have the new interval, not once
        // per merch.
        p->RequestViewData();
        p->OnCurvesChanged();
        if (p->m_pRegionMain)
            p->m_pRegionMain->SetDrawFlag(ERDFAll);
        if (p->m_hWnd)
            p->Invalidate();
    }
}

void CIoViewKLine::ShowViewToolBar(bool bShow)
{
    // The chart's top tool bar flag is the view's tool-bar setting (saved with the chart).
    SetBeShowTopToolBar(bShow);
    if (m_pRegionMain) {
        // The tool bar changes the room left for the chart, so the axis size is worked out first,
        // then the regions are laid out and marked for drawing.
        UpdateAxisSize(0);
        m_pRegionMain->ReSizeAll();
        m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain)
                m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    }
    if (m_hWnd) {
        LayoutToolButtons();
        Invalidate(TRUE);
        UpdateWindow();
    }
}

// ---- the shown range ----------------------------------------------------------------------------

bool CIoViewKLine::ApplyShowRange(T_MerchNodeUserData* pData, int iFirst, int iCount, bool bNewestShownBefore,
                                  bool bRedraw)
{
    if (!pData)
        return false;
    // The overlays follow the new range of shown times (their deferred update).
    CUpdateShowDataChange Guard(this, pData);
    // The end passed on is exclusive: first 100 and count 50 cover bars 100 to 149. If the update
    // is refused, neither outline nor indicators are touched and the caller gets false.
    if (!pData->UpdateShowData(iFirst, iFirst + iCount))
        return false;
    if (m_pKlineOutline)
        m_pKlineOutline->SetKLineData(pData->m_aKLinesFull, iFirst, iCount);
    const bool bNewest = IsNewestBarShown(pData);
    // Forced: the bars themselves are unchanged, but the indicators' curves must cover the
    // new range as the price bars do.
    UpdateMainMerchKLine(pData, true);
    // The second pass runs only if the view was at the newest bar both before and after, or
    // neither time, and only if at least one formula asks for the number of bars on screen.
    if (bNewest == bNewestShownBefore) {
        // Indicators that depend on the bars on screen see the new range only on a second pass.
        bool bScreenDependent = false;
        for (int i = 0; i < pData->GetIndexParamNum() && !bScreenDependent; ++i)
            if (T_IndexParam* p = pData->GetIndexParam(i); p && p->pContent && p->pContent->BeNeedScreenKLineNum())
                bScreenDependent = true;
        if (bScreenDependent)
            UpdateMainMerchKLine(pData, true);
    }
    // Callers that pass false, the two zoom steps, leave marking, layout and painting to
    // RepaintZoomed.
    if (bRedraw) {
        MarkAllRegionsDirty();
        if (m_pRegionMain)
            m_pRegionMain->ReSizeAll();
        if (m_hWnd) {
            Invalidate(TRUE);
            UpdateWindow();
        }
    }
    return true;
}

void CIoViewKLine::MarkAllRegionsDirty()
{
    // Only sets flags; nothing is painted until the window is invalidated. Sub regions without a
    // main chart region are skipped.
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
}

// ---- panning ------------------------------------------------------------------------------------

namespace {

// A step of n bars moves at least one pixel when the bars are narrower than a pixel.
long ScaleStepByWidth(CChartRegion* pRegion, long lStep)
{
    const CAxisNode* pNodes = pRegion ? pRegion->GetAxisNodes() : nullptr;
    if (!pNodes)
        return lStep;
    // The first node's width stands for all of them. At 0.25 pixels per bar a step of 3 becomes 12
    // bars, which is three pixels.
    const float fWidth = pNodes[0].m_fPixelWidthPerUnit;
    if (fWidth > 0 && fWidth < 1)
        return lStep * long(1.0 / fWidth);
    return lStep;
}

}  // namespace

void CIoViewKLine::OnKeyLeftAndCtrl(long lStep)
{
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData || pData->m_aKLinesFull.GetSize() <= 0 || !m_pRegionMain || m_pRegionMain->GetAxisNodeCount() <= 0)
        return;
    lStep = std::max(1L, lStep);
    const int iPos = pData->m_iShowPosInFullList, iCount = pData->m_iShowCountInFullList;
    // In this mode a move to the left takes away blank space after the newest bar instead of
    // moving the range. The range is applied again unchanged so that the slots are laid out for
    // the smaller space.
    if (IsDragAxisKlineSpace()) {
        CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
        const float fSpace = Mgr.GetKLineSpace();
        if (fSpace > float(CKLineBParamMgr::GetMinKLineSpace())) {
            Mgr.SetKLineSpace(ClampKLineSpace(fSpace - float(lStep)));
            m_bEdge = false;
            ApplyShowRange(pData, iPos, iCount, IsNewestBarShown(pData), true);
        } else {
            m_bEdge = true;
        }
        return;
    }
    // m_bEdge is set when the move has nowhere left to go and cleared when it does move, here as
    // in OnKeyRightAndCtrl.
    if (iPos <= 0) {
        m_bEdge = true;
        return;
    }
    m_bEdge = false;
    // The start stops at bar 0 and the count stays the same: from position 5, a step of 10 shows
    // the first iCount bars.
    const int iFirst = std::max(0, iPos - int(ScaleStepByWidth(m_pRegionMain, lStep)));
    ApplyShowRange(pData, iFirst, iCount, IsNewestBarShown(pData), true);
}

void CIoViewKLine::OnKeyRightAndCtrl(long lStep)
{
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData || pData->m_aKLinesFull.GetSize() <= 0 || !m_pRegionMain || m_pRegionMain->GetAxisNodeCount() <= 0)
        return;
    lStep = std::max(1L, lStep);
    const int K = int(pData->m_aKLinesFull.GetSize());
    const int iPos = pData->m_iShowPosInFullList, iCount = pData->m_iShowCountInFullList;
    bool bSpaceChanged = false;
    if (IsDragAxisKlineSpace()) {
        CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
        const float fSpace = Mgr.GetKLineSpace();
        // The blank space may take up at most half of the slots. A step that would go beyond that
        // is refused as a whole, not cut down.
        if (fSpace + float(lStep) > float(m_iShowNodeNum / 2)) {
            m_bEdge = true;
            return;
        }
        Mgr.SetKLineSpace(ClampKLineSpace(fSpace + float(lStep)));
        m_bEdge = false;
        bSpaceChanged = true;
    } else if (IsDragAxisKiline()) {
        if (iPos + iCount >= K) {
            m_bEdge = true;
            return;
        }
        m_bEdge = false;
    }
    int iFirst = iPos + int(ScaleStepByWidth(m_pRegionMain, lStep));
    // Stops with the newest bar as the last one shown. With 500 bars, position 390, count 100 and
    // step 20, position 410 is pulled back to 400. With fewer bars than iCount the start is 0.
    if (iFirst + iCount > K)
        iFirst = std::max(0, K - iCount);
    // At the end of the list the position may not change at all; the costly update then runs only
    // if the blank space did.
    if (iFirst != iPos || bSpaceChanged)
        ApplyShowRange(pData, iFirst, iCount, IsNewestBarShown(pData), true);
}

// ---- the crosshair by keys ----------------------------------------------------------------------

// The bars the cross steps over: the main region's slots that hold a bar, not the blank
// space after the newest one.
int CIoViewKLine::CrossNodeCount() const
{
    if (!m_pRegionMain)
        return 0;
    const int iSlots = m_pRegionMain->GetAxisNodeCount();
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    // The smaller of the two numbers counts: with 120 slots and 110 nodes the cross stops at node
    // 109. Without a dependent curve the count is 0 and FlyCrossTo refuses to move.
    return pNodes ? std::min(iSlots, pNodes->GetSize()) : 0;
}

// Puts the cross on a node of the main region (and the regions that follow it).
bool CIoViewKLine::FlyCrossTo(int iIndex)
{
    const int n = CrossNodeCount();
    if (n <= 0)
        return false;
    iIndex = std::clamp(iIndex, 0, n - 1);
    m_KLineCross = CKLine();  // a bar a linked view handed over stands until the cross moves
    // FlyCross moves by steps from the current node: start one node beside the target.
    m_pRegionMain->m_iNodeCross = iIndex > 0 ? iIndex - 1 : iIndex + 1;
    return m_pRegionMain->FlyCross(iIndex > 0 ? 1 : -1);
}

void CIoViewKLine::DrawCrossAndRedraw()
{
    if (m_pRegionMain && m_pRegionMain->m_iNodeCross >= 0) {
        int x = 0;
        // The floating control follows only if the node can be turned into a client position; the
        // regions are redrawn in either case.
        if (m_pRegionMain->NodeToClientX(m_pRegionMain->m_iNodeCross, x))
            AdjustFloatCtrlPos(x);
    }
    ReDrawAllRegions();
}

namespace {

// pMain must not be null. Regions whose cross is already active are left alone, so it can be
// called before each move.
void ActivateCrossEverywhere(CChartRegion* pMain, const CArray<T_SubRegionParam, const T_SubRegionParam&>& aSubs)
{
    if (!pMain->IsActiveCross())
        pMain->ActiveCross(true);
    for (INT_PTR i = 0; i < aSubs.GetSize(); ++i)
        if (aSubs[i].m_pSubRegionMain && !aSubs[i].m_pSubRegionMain->IsActiveCross())
            aSubs[i].m_pSubRegionMain->ActiveCross(true);
}

}  // namespace

void CIoViewKLine::OnKeyHome()
{
    if (!m_pRegionMain)
        return;
    // Home has two meanings. Without Ctrl and without a cross it steps through the indicators of
    // the sub region; with either of them it puts the cross on the first shown bar. End works the
    // same way in the other direction.
    if (!CtrlHeld() && !m_pRegionMain->IsActiveCross()) {
        StepSubRegionIndex(true);
        return;
    }
    if (!m_pRegionMain->GetDependentCurve())
        return;
    ActivateCrossEverywhere(m_pRegionMain, m_SubRegions);
    FlyCrossTo(0);
    ReDrawAllRegions();
}

void CIoViewKLine::OnKeyEnd()
{
    if (!m_pRegionMain)
        return;
    if (!CtrlHeld() && !m_pRegionMain->IsActiveCross()) {
        StepSubRegionIndex(false);
        return;
    }
    if (!m_pRegionMain->GetDependentCurve())
        return;
    ActivateCrossEverywhere(m_pRegionMain, m_SubRegions);
    // Without bars this passes -1, which FlyCrossTo rejects on its own count before clamping.
    FlyCrossTo(CrossNodeCount() - 1);
    ReDrawAllRegions();
}

void CIoViewKLine::OnKeyLeft()
{
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve())
        return;
    const int iStep = CtrlHeld() ? 10 : 1;
    const int n = CrossNodeCount();
    // The first press without a cross places it on the newest shown bar; stepping starts with the
    // next press.
    int iIndex = n - 1;
    if (m_pRegionMain->IsActiveCross() && m_pRegionMain->m_iNodeCross >= 0)
        iIndex = m_pRegionMain->m_iNodeCross - iStep;
    else
        ActivateCrossEverywhere(m_pRegionMain, m_SubRegions);
    iIndex = std::min(iIndex, n - 1);
    // The step leads past the left border. From node 3, Ctrl+Left gives -7, so the cross goes to
    // the first node and the range moves back by the full step of 10. The cross is then set again,
    // because the bars under it have changed.
    if (iIndex < 0) {
        FlyCrossTo(0);
        OnKeyLeftAndCtrl(iStep);
        if (!FlyCrossTo(0))
            return;
        if (m_hWnd) {
            Invalidate(TRUE);
            UpdateWindow();
        }
    } else if (!FlyCrossTo(iIndex)) {
        return;
    }
    DrawCrossAndRedraw();
}

void CIoViewKLine::OnKeyRight()
{
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve())
        return;
    const int iStep = CtrlHeld() ? 10 : 1;
    const int n = CrossNodeCount();
    // Mirrors OnKeyLeft: without a cross the first press starts at the first shown bar rather than
    // the newest.
    int iIndex = 0;
    if (m_pRegionMain->IsActiveCross() && m_pRegionMain->m_iNodeCross >= 0)
        iIndex = m_pRegionMain->m_iNodeCross + iStep;
    else
        ActivateCrossEverywhere(m_pRegionMain, m_SubRegions);
    if (iIndex < n) {
        if (!FlyCrossTo(iIndex))
            return;
    } else {
        FlyCrossTo(n - 1);
        OnKeyRightAndCtrl(iStep);
        // The node count is read again, since moving the range may have changed how many slots
        // hold a bar.
        if (!FlyCrossTo(CrossNodeCount() - 1))
            return;
    }
    DrawCrossAndRedraw();
}

void CIoViewKLine::GetCrossKLine(CKLine& KLine)
{
    // A bar handed over by a linked view stands until the cross moves.
    if (m_KLineCross.m_TimeCurrent.GetTime() != 0) {
        KLine = m_KLineCross;
        return;
    }
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    // KLine is left as it was when there is no bar under the cross. Callers pass a fresh one and
    // recognise this by its time of 0.
    if (!pData || !m_pRegionMain || m_pRegionMain->m_iNodeCross < 0)
        return;
    // The node index counts from the first shown bar: a range starting at 400 with the cross on
    // node 20 means bar 420 of the full list.
    const int i = pData->m_iShowPosInFullList + m_pRegionMain->m_iNodeCross;
    if (i >= 0 && i < pData->m_aKLinesFull.GetSize())
        KLine = pData->m_aKLinesFull[i];
}

// A linked view zooms round the bar of the same time.
void CIoViewKLine::SetCrossKLine(CKLine KLine)
{
    // Stored before any check, so GetCrossKLine returns this bar even when it lies outside the
    // shown range here, and the next zoom can centre on its time.
    m_KLineCross = KLine;
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData || !m_pRegionMain)
        return;
    const int i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull, KLine.m_TimeCurrent);
    const int iShown = i - pData->m_iShowPosInFullList;
    // The node is set directly. FlyCrossTo would clear m_KLineCross and so lose the bar just
    // handed over. A bar outside the range leaves the old node in place.
    if (i >= 0 && iShown >= 0 && iShown < pData->m_iShowCountInFullList)
        m_pRegionMain->m_iNodeCross = iShown;
}

// ---- zoom keys, rectangles and the dragged axis -------------------------------------------------

void CIoViewKLine::OnKeyUp()
{
    // The time has to be taken before the zoom, since afterwards the same node index names another
    // bar. RepaintZoomed then comes before KeepCrossOnBar, which needs the slot count of the new
    // layout.
    const CGmtTime CrossTime = CrossBarTime();
    if (ZoomInKLines()) {
        RepaintZoomed();
        KeepCrossOnBar(CrossTime);
    }
}

void CIoViewKLine::OnKeyDown()
{
    const CGmtTime CrossTime = CrossBarTime();
    if (ZoomOutKLines()) {
        RepaintZoomed();
        KeepCrossOnBar(CrossTime);
    }
}

// The time of the bar under the shown cross (0 without one).
CGmtTime CIoViewKLine::CrossBarTime()
{
    CKLine Cross;
    if (m_pRegionMain && m_pRegionMain->IsActiveCross() && m_pRegionMain->m_iNodeCross >= 0)
        GetCrossKLine(Cross);
    return Cross.m_TimeCurrent;
}

// After a zoom the cross stands on the bar it stood on: the old node index or x would name
// another bar, or a slot past the new range (the line vanished while the data window stayed).
void CIoViewKLine::KeepCrossOnBar(const CGmtTime& CrossTime)
{
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData || !m_pRegionMain || !m_pRegionMain->IsActiveCross() || CrossTime.GetTime() == 0)
        return;
    const int i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pData->m_aKLinesFull, CrossTime);
    const int n = CrossNodeCount();
    if (i < 0 || n <= 0)
        return;
    // The bar's position in the full list becomes a node of the new range: bar 250 in a range from
    // 200 is node 50. If the bar is no longer shown, the cross goes to the nearest end.
    FlyCrossTo(std::clamp(i - pData->m_iShowPosInFullList, 0, n - 1));
    DrawCrossAndRedraw();
}

// The time axis is laid out again for the new number of slots at once: until then the new
// bars would sit in the old slots (half the width after zooming in).
void CIoViewKLine::RepaintZoomed()
{
    MarkAllRegionsDirty();
    if (m_pRegionMain)
        m_pRegionMain->ReSizeAll();
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

namespace {

// Clamps [iFirst, iLast] to the shown range and the bars; false when nothing valid is left.
bool ClampToShown(const T_MerchNodeUserData* pData, int& iFirst, int& iLast)
{
    const int K = int(pData->m_aKLinesFull.GetSize());
    // Both indices are positions in the full list, not nodes. A rectangle wholly to the left of
    // the range comes back with iFirst above iLast and still gives true, so callers must test the
    // length themselves.
    iFirst = std::max(iFirst, pData->m_iShowPosInFullList);
    iLast = std::min(iLast, pData->m_iShowPosInFullList + pData->m_iShowCountInFullList);
    if (iFirst < 0 || iFirst >= K)
        return false;
    if (iLast >= K)
        iLast = K - 1;
    return true;
}

}  // namespace

void CIoViewKLine::OnRectZoomOut(int iFirst, int iLast)
{
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData || iFirst >= iLast || !ClampToShown(pData, iFirst, iLast))
        return;
    // Both ends are included, so bars 10 to 19 count as 10. Too small a selection only shows the
    // toast and leaves range and slot number as they were.
    const int iCount = iLast - iFirst + 1;
    if (iCount <= int(kShowNodeNumMin)) {
        CString StrText;
        StrText.Format(L"放大K线数目少于%d根", int(kShowNodeNumMin));
        ShowChartToast(StrText, true);
        return;
    }
    const bool bNewest = IsNewestBarShown(pData);
    m_iShowNodeNum = GetKLineSpace() + iCount;
    CKLineBParamMgr::Instance().SetKLineSpace(float(CKLineBParamMgr::GetMinKLineSpace()));
    ApplyShowRange(pData, iFirst, iCount, bNewest, true);
}

void CIoViewKLine::DragMoveKLine(int iOffset)
{
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve())
        return;
    if (m_pRegionMain->IsActiveCross())
        OnMouseLeave();
    // A positive offset moves towards older bars, a negative one towards newer bars; the size is
    // the number of steps. 0 does nothing.
    const int iStep = iOffset > 0 ? iOffset : -iOffset;
    if (iStep < 1)
        return;
    if (iOffset > 0)
        OnKeyLeftAndCtrl(iStep);
    else
        OnKeyRightAndCtrl(iStep);
    CPoint pt;
    ::GetCursorPos(&pt);
    if (m_hWnd)
        ScreenToClient(&pt);
    // The bars have moved under the mouse, so the values shown are taken anew from the node now
    // under the cursor. The method gets only an offset, hence the position is asked from the
    // system. Sub regions use the main region's node index.
    const int iNode = m_pRegionMain->NodeIndexFromClientX(pt.x);
    m_pRegionMain->DrawIndexValueByMouseMove(iNode);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->DrawIndexValueByMouseMove(iNode);
}

// ---- interval statistics ------------------------------------------------------------------------

// Bars [iBegin, iEnd) of the main node and the close before them.
void CIoViewKLine::CopyIntervalKLines(int iBegin, int iEnd)
{
    // Emptied before the checks, so that a bad range leaves no bars of an earlier selection
    // behind.
    m_aIntervalKLines.RemoveAll();
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    if (!pData || iBegin < 0 || iEnd > pData->m_aKLinesFull.GetSize() || iBegin >= iEnd)
        return;
    for (int i = iBegin; i < iEnd; ++i)
        m_aIntervalKLines.Add(pData->m_aKLinesFull[i]);
    // The first bar of the list has none before it, so its own close is used instead.
    m_fIntervalPreClose = pData->m_aKLinesFull[iBegin > 0 ? iBegin - 1 : iBegin].m_fPriceClose;
}

void CIoViewKLine::OnRectIntervalStatistics(int iFirst, int iLast)
{
    m_aIntervalKLines.RemoveAll();
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    // At least two bars must be left after clamping; a single bar gives no statistics and leaves
    // the list empty.
    if (!pData || iFirst >= iLast || !ClampToShown(pData, iFirst, iLast) || iLast - iFirst + 1 <= 1)
        return;
    // Turns the included last bar into an exclusive end: bars 10 to 19 are copied as [10, 20).
    CopyIntervalKLines(iFirst, iLast + 1);
    OnIntervalStatistics();
}

void CIoViewKLine::OnKeySpace()
{
    CIoViewChart::OnKeySpace();
    T_MerchNodeUserData* pData = MainNode(m_MerchParamArray);
    // -1 marks an end of the interval that is not set. The base class handles the key first, so
    // the times are read only after that.
    const bool bBegin = m_TimeIntervalBegin.GetTime() != -1, bEnd = m_TimeIntervalEnd.GetTime() != -1;
    if (pData && bBegin && bEnd) {
        int iBegin = FindKLineIndexByTime(pData->m_aKLinesFull, long(m_TimeIntervalBegin.GetTime()));
        int iEnd = FindKLineIndexByTime(pData->m_aKLinesFull, long(m_TimeIntervalEnd.GetTime()));
        // Ends that are not found, stand in the wrong order or leave fewer than two shown bars
        // discard both the copied bars and the marks, so the next press starts a new interval.
        if (iBegin < 0 || iEnd < 0 || iBegin >= iEnd || !ClampToShown(pData, iBegin, iEnd) || iEnd - iBegin + 1 <= 1) {
            m_aIntervalKLines.RemoveAll();
            ClearIntervalTime();
            return;
        }
        CopyIntervalKLines(iBegin, iEnd + 1);
        ReDrawAysnc();
        RunIntervalDialog();
    }
    // With a single end set there is no dialog yet, only a redraw. This is also reached after the
    // dialog if an end is still set then.
    if (m_TimeIntervalBegin.GetTime() != -1 || m_TimeIntervalEnd.GetTime() != -1)
        ReDrawAysnc();
}

// ---- the key hook and the weight type -----------------------------------------------------------

BOOL CIoViewKLine::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd) {
        CIoViewBase* pActive = pMain->GetActiveIoView();
        // When another view is the active one, the key is left to it. Without a main window or an
        // active view this view goes on and handles the key.
        if (pActive && pActive != this)
            return FALSE;
    }
    const bool bCtrl = CtrlHeld();
    if (nChar == VK_F8) {
        SwitchNextTimeInterval();
        if (m_iCrossLink) {
            std::vector<CIoViewChart*> aLinked;
            CollectLinkedCharts(this, aLinked);
            for (CIoViewChart* p : aLinked)
                if (auto* pKLine = dynamic_cast<CIoViewKLine*>(p))
                    pKLine->SwitchNextTimeInterval();
        }
        return TRUE;
    }
    if (bCtrl) {
        switch (nChar) {
        // Ctrl+V and Ctrl+B are toggles: the first press selects their weight type, a press while
        // it is in force selects the last type of the command range. Ctrl+B also changes directly
        // from the type of Ctrl+V to its own.
        case 'V': SetWeightTypeByCommand(GetWeightType() == EWTPre ? kCmdWeightLast : kCmdWeightFirst); return TRUE;
        case 'B': SetWeightTypeByCommand(GetWeightType() == EWTAft ? kCmdWeightLast : kCmdWeightFirst + 1); return TRUE;
        case 'K': ChooseColorKLineByDialog(); return TRUE;
        case 'H': ClearExpertTrade(); return TRUE;
        case 'E': ChooseTradeFormulaByDialog(); return TRUE;
        default: break;
        }
    }
    return CIoViewChart::TestKeyDown(nChar, nRepCnt, nFlags);
}

void CIoViewKLine::SetWeightTypeByCommand(UINT nId)
{
    // The distance from kCmdWeightFirst is the weight type itself, so the command ids must stay in
    // the order of E_WeightType. Ids outside the range change nothing.
    if (nId < kCmdWeightFirst || nId > kCmdWeightLast)
        return;
    const E_WeightType eOld = GetWeightType();
    SetWeightType(E_WeightType(nId - kCmdWeightFirst));
    // The data are adjusted again through the listener's weight-type notification, once.
    if (GetCenterManager() && GetWeightType() != eOld)
        OnWeightTypeChange();
}

// ---- the crosshair passed on --------------------------------------------------------------------

void CIoViewKLine::PostCrossPosition()
{
    if (!m_hWnd)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    const CPoint ptScreen = pt;
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    // Being inside the client area is not enough: another window may cover the view at that point,
    // and then no position is sent.
    if (pCurve && rcClient.PtInRect(pt) && ::WindowFromPoint(ptScreen) == m_hWnd) {
        const int i = m_pRegionMain->NodeIndexFromClientX(pt.x);
        float fPrice = 0;
        if (i >= 0 && i < m_pRegionMain->GetAxisNodeCount() &&
            pCurve->RegionYToPriceY(m_pRegionMain->ClientYToRegion(pt.y), fPrice)) {
            // Price and time are sent rather than pixels or node indices, as these hold only for
            // this view's own scale and range.
            PostChartUpdateMessage(m_hWnd, 2, fPrice, long(m_pRegionMain->GetAxisNodes()[i].m_iTimeId));
            return;
        }
    }
    // Reached whenever no position could be found: cursor outside or covered, no curve, no node
    // under it, or no price at that height. Price and time are then 0.
    PostChartUpdateMessage(m_hWnd, 4, 0, 0);
}

void CIoViewKLine::SyncCrossOnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pRegionMain) {
        CIoViewChart::OnMouseMove(nFlags, point);
        return;
    }
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    if (!pCurve)
        return;
    float fPrice = 0;
    pCurve->RegionYToPriceY(m_pRegionMain->ClientYToRegion(point.y), fPrice);
    long lTime = 0;
    const int i = m_pRegionMain->NodeIndexFromClientX(point.x);
    // Over a slot without a time, such as blank space, or outside the slots, the id of the curve's
    // last node is sent instead. With no nodes either, the time stays 0.
    if (i >= 0 && i < m_pRegionMain->GetAxisNodeCount() && m_pRegionMain->GetAxisNodes()[i].m_iTimeId > 0) {
        lTime = long(m_pRegionMain->GetAxisNodes()[i].m_iTimeId);
    } else if (CNodeSequence* pNodes = pCurve->GetNodes(); pNodes && pNodes->GetSize() > 0) {
        CNodeData Node;
        if (pNodes->GetAt(int(pNodes->GetSize()) - 1, Node))
            lTime = long(Node.m_iID);
    }
    // Sent before the base class handles the move, with the price and time worked out from the
    // same mouse point.
    PostChartUpdateMessage(m_hWnd, 2, fPrice, lTime);
    CIoViewChart::OnMouseMove(nFlags, point);
}
