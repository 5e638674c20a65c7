// The arbitrage K-line view's context menu, commands, the title bar's message, the cycle
// keys, zooming, panning and the indicators it places.
#include "ioview/chart/IoViewKLineArbitrage.h"

#include "app/MainFrm.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/settings/DlgMenuUserCycleSet.h"
#include "dialog/settings/DlgUserCycleSet.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/chart/ArbitrageChartIndex.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/TimeInterval.h"

#include <algorithm>

namespace {

// The result serves as an item caption and also as the caption by which GetSubMenu looks up a
// submenu, so key and default text have to agree with the captions in the loaded menu.
CString ArbKLineMenuText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Position of a name in the list ignoring case, -1 when absent.
int ArbKLineFindName(const CStringArray& aNames, const CString& StrName)
{
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        if (aNames[i].CompareNoCase(StrName) == 0)
            return int(i);
    return -1;
}

// Gives the first curve flagged ECFIndexBase, or null. A null region fails the loop's first test,
// so callers need no check of their own.
CChartCurve* ArbKLineIndexCurveOf(CChartRegion* pRegion)
{
    for (int i = 0; pRegion && i < pRegion->GetCurveNum(); ++i)
        if (CChartCurve* p = pRegion->GetCurve(i); p && (p->GetFlag() & ECFIndexBase))
            return p;
    return nullptr;
}

}  // namespace

// ---- frame links and keys -------------------------------------------------------------------

BOOL CIoViewKLineArbitrage::PreTranslateMessage(MSG* pMsg)
{
    // F5 is taken before the base class sees it. TRUE is returned even when the main window is not
    // a CMainFrame, so the key is consumed either way.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pFrame->ShowArbitrage(m_Arbitrage, this);
        return TRUE;
    }
    return CIoViewChart::PreTranslateMessage(pMsg);
}

// The result is inverted: FALSE once the frame has selected this arbitrage in the report, TRUE
// when there is no such frame or it reports failure.
BOOL CIoViewKLineArbitrage::OnSpecialEsc()
{
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    return pFrame && pFrame->SelectArbitrageInReport(m_Arbitrage, this) ? FALSE : TRUE;
}

BOOL CIoViewKLineArbitrage::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Another active view keeps the key to itself. With no manager or no active view the test does
    // not apply and the key is handled here.
    if (CIoViewManager* pManager = GetIoViewManager(); pManager && pManager->GetActiveIoView() &&
                                                       pManager->GetActiveIoView() != this)
        return FALSE;
    if (nChar == VK_F8) {
        SwitchNextCycle();
        return TRUE;
    }
    return CIoViewChart::TestKeyDown(nChar, nRepCnt, nFlags);
}

// Sets the flag on the main region and the sub charts' main regions, leaving out the axis regions.
// ZoomTo, PanLeft and PanRight follow it with RedrawWindow when the window exists.
void CIoViewKLineArbitrage::RedrawAllRegions(uint32_t uiFlag)
{
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(uiFlag);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(uiFlag);
}

void CIoViewKLineArbitrage::OnKeyUp()
{
    // The zoom returns 0 when the node count would not change or the range could not be applied,
    // and then no region is flagged.
    if (ZoomInKLine())
        RedrawAllRegions(0x70000000);
}

void CIoViewKLineArbitrage::OnKeyDown()
{
    if (ZoomOutKLine())
        RedrawAllRegions(0x70000000);
}

namespace {

// The cross on a node of the main region, drawn at once over the picture.
void ArbKLinePlaceCross(CIoViewChart& View, CChartRegion* pMain, int iIndex)
{
    // The sub regions' crosses are switched on together with the main one. If the main cross is
    // already active, they are left as they are.
    if (!pMain->IsActiveCross()) {
        pMain->ActiveCross(true);
        for (INT_PTR i = 0; i < View.m_SubRegions.GetSize(); ++i)
            if (View.m_SubRegions[i].m_pSubRegionMain)
                View.m_SubRegions[i].m_pSubRegionMain->ActiveCross(true);
    }
    int x = 0;
    // A key press carries no mouse height, so the cross point takes the vertical centre of the
    // curves. If no overlay is available, the point is still set and just the immediate drawing is
    // skipped.
    if (pMain->NodeToClientX(iIndex, x)) {
        pMain->SetCrossPoint(CPoint(x, pMain->GetRectCurves().CenterPoint().y));
        View.AdjustFloatCtrlPos(x);
        if (CDC* pOverlay = pMain->BeginOverlay(0)) {
            pMain->DrawCross(pOverlay, x, 0, CChartRegion::kCrossAllRegions);
            pMain->EndOverlay();
        }
    } else {
        // Without a pixel position there is nothing to draw, so just the node index is kept. The
        // next left or right key reads it back as its starting point.
        pMain->m_iNodeCross = iIndex;
    }
}

// Missing data counts as zero nodes, which makes the key handlers return before they place a
// cross.
int ArbKLineShownCount(T_MerchNodeUserData* pMain)
{
    return pMain && pMain->m_pKLinesShow ? int(pMain->m_pKLinesShow->GetSize()) : 0;
}

}  // namespace

void CIoViewKLineArbitrage::OnKeyLeft()
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    const int n = ArbKLineShownCount(pMain);
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    // -1 stands for "no cross yet"; m_iNodeCross is not consulted while the cross is inactive, as
    // it may hold an old index.
    const int iCross = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross : -1;
    const T_ArbCrossMove Move = ArbitrageCrossLeft(iCross, n, ArbitrageKeyStep(GetKeyState(VK_CONTROL) < 0));
    // The pan comes before the cross is placed, because the cross index counts shown nodes and the
    // pan changes which bars those nodes stand for.
    if (Move.iPan > 0)
        PanLeft(Move.iPan);
    ArbKLinePlaceCross(*this, m_pRegionMain, Move.iCross);
    ReDrawAllRegions();
}

void CIoViewKLineArbitrage::OnKeyRight()
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    const int n = ArbKLineShownCount(pMain);
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    const int iCross = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross : -1;
    const T_ArbCrossMove Move = ArbitrageCrossRight(iCross, n, ArbitrageKeyStep(GetKeyState(VK_CONTROL) < 0));
    if (Move.iPan > 0)
        PanRight(Move.iPan);
    // The shown count is read again after the pan, and the index is held to the last node: with 80
    // nodes shown, a wanted index of 80 becomes 79.
    ArbKLinePlaceCross(*this, m_pRegionMain, std::min(Move.iCross, ArbKLineShownCount(pMain) - 1));
    ReDrawAllRegions();
}

void CIoViewKLineArbitrage::OnKeyHome()
{
    if (!m_pRegionMain)
        return;
    // With Ctrl up and no cross, Home steps the picked sub chart to its previous indicator. With
    // Ctrl down or a cross active it puts the cross on the first shown node instead.
    if (GetKeyState(VK_CONTROL) >= 0 && !m_pRegionMain->IsActiveCross()) {
        SwitchSubChartIndex(true);
        return;
    }
    if (m_pRegionMain->GetDependentCurve() && ArbKLineShownCount(GetMainMerchNodeData(false)) > 0) {
        ArbKLinePlaceCross(*this, m_pRegionMain, 0);
        ReDrawAllRegions();
    }
}

void CIoViewKLineArbitrage::OnKeyEnd()
{
    if (!m_pRegionMain)
        return;
    // Mirrors OnKeyHome: next indicator with Ctrl up and no cross, otherwise the last shown node,
    // which is index n - 1.
    if (GetKeyState(VK_CONTROL) >= 0 && !m_pRegionMain->IsActiveCross()) {
        SwitchSubChartIndex(false);
        return;
    }
    const int n = ArbKLineShownCount(GetMainMerchNodeData(false));
    if (m_pRegionMain->GetDependentCurve() && n > 0) {
        ArbKLinePlaceCross(*this, m_pRegionMain, n - 1);
        ReDrawAllRegions();
    }
}

// ---- cycles ---------------------------------------------------------------------------------

void CIoViewKLineArbitrage::SwitchNextCycle()
{
    // The cycle and title change before RequestViewData, since a request made earlier would go out
    // with the old cycle still set. Without main data the cycle stays, but the request and repaint
    // still run.
    if (T_MerchNodeUserData* pMain = GetMainMerchNodeData(false)) {
        SetMainCycle(pMain, NextCycle(int(pMain->m_eTimeIntervalFull)));
        SetCurveTitle(pMain);
    }
    RequestViewData();
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x30000000);
    if (m_hWnd)
        RedrawWindow();
}

// iValue goes in as the dialog's starting count and comes back as the chosen one. On cancel it is
// untouched and the result is false, which KLineCycleChange takes as a sign to change nothing.
bool CIoViewKLineArbitrage::RunUserCycleDialog(int iKind, int& iValue)
{
    CDlgMenuUserCycleSet Dlg(AfxGetMainWnd());
    Dlg.SetIoView(this);
    Dlg.SetCycle(iKind, iValue);
    if (Dlg.DoModal() != IDOK)
        return false;
    iValue = Dlg.GetCount();
    return true;
}

void CIoViewKLineArbitrage::KLineCycleChange(UINT nId)
{
    if (nId < UINT(kCmdCycleFirst) || nId > UINT(kCmdCycleLast))
        return;
    // The cycle is the command's offset from kCmdCycleFirst, so the command ids must stay in the
    // order of the time interval enum.
    const int iCycle = int(nId) - kCmdCycleFirst;
    if (T_MerchNodeUserData* pMain = GetMainMerchNodeData(false)) {
        // The two user-defined cycles ask for their multiple first. Cancelling returns before the
        // cycle, the title or the remembered period is touched.
        if (iCycle == ENTIMinuteUser || iCycle == ENTIDayUser) {
            const bool bDays = iCycle == ENTIDayUser;
            int iValue = bDays ? pMain->m_iTimeUserMultipleDays : pMain->m_iTimeUserMultipleMinutes;
            if (!RunUserCycleDialog(iCycle, iValue))
                return;
            // The dialog's count is clamped for its kind of cycle before it is stored in the day
            // or the minute multiple; the other multiple keeps its value.
            iValue = CDlgUserCycleSet::ClampCount(iCycle, iValue);
            (bDays ? pMain->m_iTimeUserMultipleDays : pMain->m_iTimeUserMultipleMinutes) = iValue;
        }
        SetMainCycle(pMain, iCycle);
        SetCurveTitle(pMain);
    }
    // Commands for which no positive period in minutes is found leave the remembered period alone.
    if (const int iMinutes = CycleCommandPeriodMinutes(nId); iMinutes > 0)
        CDlgUserCycleSet::SetRememberedPeriod(iMinutes);
    RequestViewData();
    OnCurvesChanged();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}

// ---- zoom and pan ---------------------------------------------------------------------------

int CIoViewKLineArbitrage::ZoomInKLine()
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain)
        return 0;
    // The step starts from the number of bars shown, whereas zooming out steps from m_iNodeCount.
    // A result equal to the current node count means there is nothing to do.
    const int N = ZoomInNodeCount(pMain->m_iShowCountInFullList);
    if (N == m_iNodeCount)
        return 0;
    return ZoomTo(N, false);
}

int CIoViewKLineArbitrage::ZoomOutKLine()
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain || m_iNodeCount >= kNodeCountMax)
        return 0;
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    // iScale is needed below to turn shown nodes into the legs' base bars. A cycle that cannot be
    // resolved stops the zoom.
    if (!GetTimeIntervalInfo(pMain->m_iTimeUserMultipleMinutes, pMain->m_iTimeUserMultipleDays,
                             pMain->m_eTimeIntervalFull, eBase, eType, iScale))
        return 0;
    // Only as far as the legs' bars reach: the chart would show blank slots otherwise.
    const int iNeeded = (2 * m_iNodeCount - GetArbitrageRightSpace()) * iScale - 100;
    // One leg with too few bars refuses the zoom. For 200 nodes, a right space of 10 and a scale
    // of 5, the legs need (400 - 10) * 5 - 100 = 1850 bars. Index 0 and entries without a merch
    // are not tested.
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* p = m_MerchParamArray[i]; p && p->m_pMerchNode && p->m_aKLinesCompare.GetSize() < iNeeded)
            return 0;
    const int N = ZoomOutNodeCount(m_iNodeCount);
    if (N == m_iNodeCount)
        return 0;
    return ZoomTo(N, true);
}

// Sets the node count and picks the bars to show: round the cross if it is active, else from the
// first bar shown if the newest was out of view, else the newest bars. The main node data is used
// unchecked, so callers must have tested it, as ZoomInKLine and ZoomOutKLine do. Returns 1 once
// the range is applied.
int CIoViewKLineArbitrage::ZoomTo(int iNewCount, bool bZoomOut)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    CGmtTime First, Last;
    // Taken before the node count changes, so that First and bWasLatest describe the view the user
    // was looking at.
    const bool bWasLatest = GetShowTimeRange(First, Last);
    const int s = GetArbitrageRightSpace();
    const bool bCross = m_pRegionMain && m_pRegionMain->IsActiveCross();
    SetShowNumChanged(true);
    m_iNodeCount = iNewCount;
    int N = m_iNodeCount;
    const CKLineArray& aBars = pMain->m_aKLinesFull;
    const int iBars = int(aBars.GetSize());
    int iFirst = 0, iCount = 0;
    // The fallback range ends at the newest bar and leaves the right space free. With N = 100, s =
    // 10 and 500 bars it is 90 bars from 410; with 60 bars it is all 60 from 0; with none it is
    // position 0 and a count of 1.
    auto newest = [&] {
        iCount = std::max(1, N - s);
        if (iBars == 0) {
            iFirst = 0, iCount = 1;
        } else if (iCount < iBars) {
            iFirst = iBars - iCount;
        } else {
            iFirst = 0, iCount = iBars;
        }
    };
    bool bDone = false;
    if (bCross) {
        // Round the bar under the cross.
        if (N % 2 == 0)
            ++N;
        // N has been made odd so that the same number of bars lies on both sides: 101 gives 50
        // each. If no bar is at or after the cross time, bDone stays false and the newest bars are
        // shown.
        const int i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aBars, m_KLineCross.m_TimeCurrent);
        if (i >= 0) {
            if (bZoomOut) {
                // With i = 300, N = 101 and s = 10 this gives 91 bars from 250. A start below 1
                // moves to the oldest bar. If i + 50 reaches past the last bar, bDone stays false
                // and newest() replaces the range.
                iFirst = i - N / 2, iCount = N - s;
                if (iFirst < 1) {
                    iFirst = 0, iCount = std::min(N - s, iBars);
                    bDone = true;
                } else if (i + N / 2 < iBars) {
                    bDone = true;
                }
            } else {
                iFirst = i - N / 2;
                int iLast = i + N / 2;
                // The window is shifted rather than cut at either end. For N = 101, i = 20 moves
                // the start from -30 to 0, and i = 480 of 500 bars moves it to 399. With fewer
                // bars than N, all of them are shown.
                if (iFirst < 0)
                    iFirst = 0, iLast = N - 1;
                if (iLast >= iBars)
                    iLast = iBars - 1, iFirst = std::max(0, iBars - N);
                iCount = std::min(N, iBars - iFirst);
                bDone = true;
            }
        }
    } else if (!bWasLatest) {
        const int i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(aBars, First);
        // The first shown bar stays in place only while more bars follow it than are needed. From
        // bar 400 of 500, 90 bars fit, but 120 would not, and then the newest bars are shown.
        if (i >= 0 && N - s < iBars - i) {
            iFirst = i, iCount = N - s;
            bDone = true;
        }
    }
    if (!bDone)
        newest();
    if (!ApplyShowRange(pMain, iFirst, iCount, bWasLatest))
        return 0;
    RedrawAllRegions(0x70000000);
    // Zooming out widens the view, so data is requested again; zooming in skips the request.
    if (bZoomOut)
        RequestViewData();
    UpdateArbitrageKLine();
    if (m_hWnd)
        RedrawWindow();
    return 1;
}

void CIoViewKLineArbitrage::OnRectZoomOut(int iBegin, int iEnd)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain || iBegin >= iEnd)
        return;
    // The region speaks of shown nodes; the range is of the spread's bars.
    const int iShownFirst = pMain->m_iShowPosInFullList, iShown = pMain->m_iShowCountInFullList;
    // Shown positions are clamped to the view and then shifted to full-list positions. With the
    // view starting at 200, a drag from 10 to 30 becomes bars 210 to 230.
    const int a = std::clamp(iBegin, 0, std::max(0, iShown - 1)) + iShownFirst;
    const int b = std::clamp(iEnd, 0, std::max(0, iShown - 1)) + iShownFirst;
    if (a >= int(pMain->m_aKLinesFull.GetSize()) || b >= int(pMain->m_aKLinesFull.GetSize()) ||
        !IsRectZoomSpan(a, b))
        return;
    CGmtTime First, Last;
    const bool bWasLatest = GetShowTimeRange(First, Last);
    // The node count covers the right space as well as the bars, so 21 selected bars need 21 plus
    // that space. The time range was read before, while the old view still stood.
    SetNodeCount(GetArbitrageRightSpace() + (b - a + 1));
    if (!ApplyShowRange(pMain, a, b - a + 1, bWasLatest))
        return;
    RedrawAllRegions(0x70000000);
    ReDrawAysnc();
}

// Moves the shown window towards older bars without changing its length. Returns 0 when the oldest
// bar is already in view or the range cannot be applied.
int CIoViewKLineArbitrage::PanLeft(int n)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain || pMain->m_aKLinesFull.GetSize() == 0)
        return 0;
    n = std::max(n, 1);
    if (m_pRegionMain && m_pRegionMain->GetAxisNodeCount() > 0) {
        const float w = m_pRegionMain->GetAxisNodes()[0].m_fPixelWidthPerUnit;
        // Bars narrower than a pixel are moved in pixel-sized groups: at a width of 0.25 a step of
        // 3 becomes 12 bars. Otherwise a small step might not be visible.
        if (w > 0 && w < 1)
            n *= int(1 / w);
    }
    const int iFirst = pMain->m_iShowPosInFullList, iCount = pMain->m_iShowCountInFullList;
    if (iFirst <= 0)
        return 0;
    CGmtTime First, Last;
    const bool bWasLatest = GetShowTimeRange(First, Last);
    // The start is held at 0, so a step of 10 from position 3 goes to the oldest bar.
    if (!ApplyShowRange(pMain, std::max(0, iFirst - n), iCount, bWasLatest))
        return 0;
    RedrawAllRegions(0x70000000);
    if (m_hWnd)
        RedrawWindow();
    return 1;
}

// The counterpart of PanLeft towards newer bars, with the same widening of the step for bars
// narrower than a pixel.
int CIoViewKLineArbitrage::PanRight(int n)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain || pMain->m_aKLinesFull.GetSize() == 0)
        return 0;
    n = std::max(n, 1);
    if (m_pRegionMain && m_pRegionMain->GetAxisNodeCount() > 0) {
        const float w = m_pRegionMain->GetAxisNodes()[0].m_fPixelWidthPerUnit;
        if (w > 0 && w < 1)
            n *= int(1 / w);
    }
    const int iBars = int(pMain->m_aKLinesFull.GetSize());
    const int iFirst = pMain->m_iShowPosInFullList, iCount = pMain->m_iShowCountInFullList;
    if (iFirst + iCount >= iBars)
        return 0;
    CGmtTime First, Last;
    const bool bWasLatest = GetShowTimeRange(First, Last);
    // The start is limited so that the window ends on the last bar: with 500 bars, 90 shown from
    // 405 and a step of 10, it goes to 410 rather than 415.
    if (!ApplyShowRange(pMain, std::min(iFirst + n, iBars - iCount), iCount, bWasLatest))
        return 0;
    RedrawAllRegions(0x70000000);
    if (m_hWnd)
        RedrawWindow();
    return 1;
}

// ---- the context menu -----------------------------------------------------------------------

void CIoViewKLineArbitrage::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes,
                                         CNodeData* pNode, int x, int y)
{
    (void)pNodes, (void)pNode;
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    // No menu opens until the regions have been split and the main data exists, since the items
    // below read both.
    if (!IsRegionSplitDone() || !pMain)
        return;
    // The clicked region is remembered because the chosen command reaches OnChartCommand later,
    // without the region it was meant for.
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = nullptr;
    // r is -1 for a region that is neither the main one nor a sub chart, 0 for the main region and
    // i + 1 for sub chart i.
    int r = -1;
    if (pRegion == m_pRegionMain)
        r = 0;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (pRegion && m_SubRegions[i].m_pSubRegionMain == pRegion) {
            r = int(i) + 1;
            // A click on another sub chart also picks it, so the main region is flagged and the
            // window invalidated to show the new pick.
            if (m_iPickSubRegion != int(i)) {
                m_iPickSubRegion = int(i);
                if (m_pRegionMain)
                    m_pRegionMain->SetDrawFlag(0x70000000);
                if (m_hWnd)
                    Invalidate();
            }
        }
    CPoint ptScreen(x, y);
    if (m_hWnd)
        ClientToScreen(&ptScreen);
    if (pRegion && pRegion == m_pRegionLeftY) {
        // The axis kind alone.
        CNewMenu menu;
        menu.CreatePopupMenu();
        menu.AppendODMenu(ArbKLineMenuText(L"IoViewKLineArbitrage_1543_0", L"普通坐标"), MF_OWNERDRAW, 100);
        menu.AppendODMenu(ArbKLineMenuText(L"IoViewKLineArbitrage_1544_0", L"百分比坐标"), MF_OWNERDRAW, 101);
        // The item ids are 100 plus the axis type, which ties the tick and the returned id to the
        // same number.
        menu.CheckMenuItem(UINT(100 + GetAxisYType()), MF_BYCOMMAND | MF_CHECKED);
        const UINT uId = TrackChartMenuEx(&menu, ptScreen, TPM_RETURNCMD);
        // TrackChartMenuEx gives back the id, and a dismissed menu has none. Id 101 sets type 1;
        // anything below 100 leaves the axis unchanged.
        if (uId >= 100)
            SetAxisYType(int(uId) - 100);
        return;
    }
    // A click that hit no curve still offers the region's indicator, if it has one, for the items
    // on the current indicator.
    if (r >= 0)
        m_pCurveCurrent = pCurve ? pCurve : ArbKLineIndexCurveOf(pRegion);
    CNewMenu menu;
    if (!menu.LoadMenu(UINT(kMenuArbitrage)))
        return;
    CNewMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    auto sub = [pPopup](const wchar_t* pszKey, const wchar_t* pszText) {
        return pPopup->GetSubMenu(ArbKLineMenuText(pszKey, pszText));
    };
    // Finds the submenu's position by pointer, as DeleteMenu is called by position. Deleting also
    // destroys the submenu, so the pointer must not be used afterwards. Null does nothing, which
    // lets a failed lookup be passed straight in.
    auto removeSub = [pPopup](CNewMenu* pSub) {
        for (int i = 0; pSub && i < int(pPopup->GetMenuItemCount()); ++i)
            if (pPopup->GetSubMenu(i) == pSub) {
                pPopup->DeleteMenu(UINT(i), MF_BYPOSITION);
                return;
            }
    };
    if (CNewMenu* p = sub(L"IoViewKLineArbitrage_1609_0", L"套利价差类型"))
        p->CheckMenuItem(UINT(kCmdShowTypeFirst + m_iArbShowType), MF_BYCOMMAND | MF_CHECKED);
    if (CNewMenu* p = sub(L"IoViewKLineArbitrage_1617_0", L"所有指标")) {
        // The loaded menu's first entry is dropped before the names are filled in. If nothing was
        // added, the whole submenu goes.
        p->DeleteMenu(0, MF_BYPOSITION);
        if (!BuildRegionIndexMenu(p) || p->GetMenuItemCount() == 0)
            removeSub(p);
    }
    if (CNewMenu* p = sub(L"IoViewKLineArbitrage_1624_0", L"常用指标")) {
        p->DeleteMenu(0, MF_BYPOSITION);
        if (FillCommonIndexMenu(p) <= 0)
            removeSub(p);
    }
    if (CNewMenu* p = sub(L"IoViewKLineArbitrage_1644_0", L"主图坐标")) {
        if (r == 0)
            p->CheckMenuItem(UINT(kCmdAxisFirst + GetAxisYType()), MF_BYCOMMAND | MF_CHECKED);
        else
            removeSub(p);
    }
    if (CNewMenu* p = sub(L"IoViewKLineArbitrage_1665_0", L"插入内容"))
        CIoViewBase::AppendIoViewsMenu(p, IsLockedSplit());
    if (CNewMenu* p = sub(L"IoViewKLineArbitrage_1671_0", L"选择周期"))
        p->CheckMenuItem(UINT(kCmdCycleFirst + int(pMain->m_eTimeIntervalFull)), MF_BYCOMMAND | MF_CHECKED);
    // The comparison is strict: with exactly kMaxSubRegionsForAdd sub charts the add item is still
    // offered.
    if (m_SubRegions.GetSize() > kMaxSubRegionsForAdd)
        pPopup->DeleteMenu(kCmdAddSubChart, MF_BYCOMMAND);
    // On the main region the delete item acts on the picked sub chart, so it stays only while that
    // pick is a valid index.
    if (r == 0 && (m_iPickSubRegion < 0 || m_iPickSubRegion >= m_SubRegions.GetSize()))
        pPopup->DeleteMenu(kCmdAddSubChart + 1, MF_BYCOMMAND);
    if (!m_pCurveCurrent || !(m_pCurveCurrent->GetFlag() & ECFIndexBase))
        removeSub(sub(L"IoViewKLineArbitrage_1711_0", L"当前指标"));
    DisableUnavailableChartItems(pPopup);
    TrackChartMenu(pPopup, ptScreen);
    menu.DestroyMenu();
}

// Appends the region's allowed indicators and returns how many were added, or -1 when the data or
// the formula library is missing. m_aCommonIndexNames has to stay as filled until the command
// arrives, because OnChartCommand looks the name up in it.
int CIoViewKLineArbitrage::FillCommonIndexMenu(CNewMenu* pMenu)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMenu || !pMain || !GetMerchXml())
        return -1;
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pLib)
        return -1;
    GetAllowIndexNames(m_pRegionCurrent ? m_pRegionCurrent : m_pRegionMain, m_aCommonIndexNames, true);
    int iVol = -1;
    MoveVolIndexNamesToEnd(m_aCommonIndexNames, &iVol);
    int iCount = 0;
    for (INT_PTR i = 0; i < m_aCommonIndexNames.GetSize() && i < 200; ++i) {
        // Separates the volume indicators moved to the end of the list. The test is for above 0,
        // so no separator opens the menu when they come first.
        if (iVol > 0 && i == iVol)
            pMenu->AppendODMenu(L"", MF_SEPARATOR);
        CFormularContent* p = pLib->GetFomular(m_aCommonIndexNames[i]);
        if (!p)
            continue;
        // The id follows the list position, not the number of items added. If the second of three
        // names has no formula, the third still gets kCmdCommonIndexFirst + 2 and the count
        // returned is 2.
        pMenu->AppendODMenu(PadTitleValueText(p->name, p->descripion, 1), MF_OWNERDRAW,
                            UINT_PTR(kCmdCommonIndexFirst + i));
        ++iCount;
    }
    return iCount;
}

// ---- commands -------------------------------------------------------------------------------

BOOL CIoViewKLineArbitrage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam carries the command id. A routed command does not reach the base
    // class.
    if (OnChartCommand(UINT(LOWORD(wParam))))
        return TRUE;
    return CIoViewChart::OnCommand(wParam, lParam);
}

// True means that the id belongs to this view, not that something was done: routed ids with no
// region, no curve or no action also return true.
bool CIoViewKLineArbitrage::OnChartCommand(UINT nId)
{
    const bool bRouted = (nId >= 32781 && nId <= 32880) || (nId >= 33497 && nId <= 33531) ||
                         (nId >= 46051 && nId <= 46053) || (nId >= 46055 && nId <= 46057) || nId == 46787 ||
                         nId == 46801 || (nId >= 46789 && nId <= 46795) || (nId >= 34020 && nId <= 34425);
    if (!bRouted)
        return false;
    // The indicator commands of the menus.
    if (nId >= UINT(kCmdAllIndexFirst) && nId < UINT(kCmdCommonIndexFirst)) {
        const INT_PTR n = INT_PTR(nId) - kCmdAllIndexFirst;
        // The name is found by its offset in the list filled for the menu. A list that has since
        // become shorter makes the command do nothing.
        if (m_pRegionCurrent && n < m_aMenuIndexNames.GetSize()) {
            const CString StrName = m_aMenuIndexNames[n];
            ApplySetIndex(m_pRegionCurrent, StrName);
        }
        return true;
    }
    if (nId >= UINT(kCmdCommonIndexFirst) && nId < UINT(kCmdClearIndexFirst)) {
        const INT_PTR n = INT_PTR(nId) - kCmdCommonIndexFirst;
        if (n < m_aCommonIndexNames.GetSize()) {
            const CString StrName = m_aCommonIndexNames[n];
            // Unlike the full list, a common indicator falls back to the main region when none was
            // clicked.
            ApplySetIndex(m_pRegionCurrent ? m_pRegionCurrent : m_pRegionMain, StrName);
        }
        return true;
    }
    if (nId >= UINT(kCmdClearIndexFirst) && nId <= 34425) {
        ClearRegionIndex(m_pRegionCurrent, 0);
        return true;
    }
    // From here on the commands need the main curve with its drawer. The indicator commands above
    // are tested first because they work without it.
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pCurve || !pCurve->GetDrawer())
        return true;
    if (nId >= UINT(kCmdCycleFirst) && nId <= UINT(kCmdCycleLast)) {
        KLineCycleChange(nId);
        return true;
    }
    if (nId >= UINT(kCmdSelfDrawFirst) && nId < UINT(kCmdSelfDrawDeleteAll)) {
        CChartRegion::SetSelfDrawType(int(nId) - kCmdSelfDrawFirst, this);
        return true;
    }
    if (nId >= UINT(kCmdAxisFirst) && nId <= UINT(kCmdAxisFirst + 2)) {
        SetAxisYType(int(nId) - kCmdAxisFirst);
        return true;
    }
    if (nId >= UINT(kCmdShowTypeFirst) && nId <= UINT(kCmdShowTypeFirst + 5)) {
        const int iType = int(nId) - kCmdShowTypeFirst;
        // Six ids are accepted, but a type takes effect only if it differs from the present one
        // and lies below kShowTypeCount. The type is set before UpdateArbitrageKLine, so the bars
        // are updated for the new type.
        if (iType != m_iArbShowType && iType < kShowTypeCount) {
            SetArbShowType(iType);
            UpdateArbitrageKLine();
            m_pRegionMain->SetDrawFlag(0x70000000);
            if (m_hWnd)
                Invalidate();
        }
        return true;
    }
    switch (nId) {
    case kCmdAddSubChart: AddSubChart(); break;
    case kCmdAddSubChart + 1: DeleteSubChart(); break;
    case kCmdIndexDelete:
    case kCmdIndexEdit:
    case kCmdIndexHelp:
    case kCmdIndexParams: OnIndexMenuCommand(nId); break;
    case 32815: ClearRegionIndex(m_pRegionCurrent, 0); break;
    case UINT(kCmdSelfDrawDeleteAll): DelAllSelfDrawCurves(); break;
    default: break;  // the rest of the routed ranges has nothing to do here
    }
    return true;
}

LRESULT CIoViewKLineArbitrage::OnTitleBarCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // The first entry is read below for the cycle tick, so an empty array ends the call.
    if (m_MerchParamArray.GetSize() == 0)
        return 0;
    const int iKind = int(wParam);
    if (iKind == 0 || iKind == 1) {
        // The title bar menus act on the main region, so it replaces any region left over from an
        // earlier click. FillCommonIndexMenu and OnChartCommand both read this pointer.
        m_pRegionCurrent = m_pRegionMain;
        CNewMenu menu;
        if (!menu.LoadMenu(UINT(kMenuKLine)))
            return 0;
        CNewMenu* pPopup = menu.GetSubMenu(0);
        CPoint pt;
        GetCursorPos(&pt);
        if (iKind == 0) {
            if (CNewMenu* p = pPopup ? pPopup->GetSubMenu(ArbKLineMenuText(L"IoViewKLine_4981_0", L"选择周期")) : nullptr) {
                p->CheckMenuItem(UINT(kCmdCycleFirst + GetArbitrageMainCycle(m_MerchParamArray[0])),
                                 MF_BYCOMMAND | MF_CHECKED);
                TrackChartMenu(p, pt);
            }
        } else {
            m_aCommonIndexNames.RemoveAll();
            CNewMenu* p = pPopup ? pPopup->GetSubMenu(ArbKLineMenuText(L"IoViewKLine_3554_0", L"常用指标")) : nullptr;
            if (p) {
                // All entries of the loaded submenu are removed here, so that just the indicators
                // allowed at present remain.
                while (p->GetMenuItemCount() > 0)
                    p->DeleteMenu(0, MF_BYPOSITION);
            }
            // A missing submenu, a failed fill and an empty list all end in the message instead of
            // a menu.
            if (p && FillCommonIndexMenu(p) > 0)
                TrackChartMenu(p, pt);
            else
                ShowChartToast(ArbKLineMenuText(L"IoViewKLineArbitrage_2405_0", L"当前无可用指标,请在指标公式中设置!"),
                               false);
        }
        menu.DestroyMenu();
    } else if (iKind == -5) {
        AddSubChart();
    } else if (iKind == -6 && m_pRegionCurrent) {
        DeleteSubChart();
    }
    return 0;
}

// ---- indicators -----------------------------------------------------------------------------

void CIoViewKLineArbitrage::GetAllowIndexNames(CChartRegion* pRegion, CStringArray& aNames, bool bExcludeShown)
{
    GetArbitrageAllowIndexNames(*this, pRegion, aNames, nullptr, bExcludeShown);
}

// Returns the name of the first indicator tied to the region, or an empty string, which
// SwitchSubChartIndex then treats as not found.
CString CIoViewKLineArbitrage::GetRegionIndexName(CChartRegion* pRegion)
{
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    for (int i = 0; pMain && pRegion && i < pMain->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pMain->GetIndexParam(i); p && p->pRegion == pRegion)
            return p->strIndexName;
    return CString();
}

// Replaces what the region shows with one indicator. The old one is cleared before the new one is
// added, so the region stays without an indicator if AddIndex fails, and 0 is returned.
int CIoViewKLineArbitrage::ApplySetIndex(CChartRegion* pRegion, const CString& StrName)
{
    if (!m_pRegionMain || !GetMainMerchNodeData(false) || !pRegion)
        return 0;
    ClearRegionIndex(pRegion, 0);
    T_IndexParam* p = AddIndex(pRegion, StrName, 1, true);
    if (!p)
        return 0;
    // The new indicator is calculated over the shown bars before the regions are flagged and
    // painted.
    CalcShownIndexes();
    m_pRegionMain->SetDrawFlag(0x70000000);
    OnCurvesChanged();
    if (m_hWnd)
        RedrawWindow();
    return 1;
}

void CIoViewKLineArbitrage::ClearRegionIndex(CChartRegion* pRegion, unsigned long ul)
{
    (void)ul;
    ClearArbitrageRegionIndex(*this, pRegion);
}

// Adds a region and then looks for an indicator to put in it. The region remains even when no
// indicator is allowed or adding one fails.
void CIoViewKLineArbitrage::AddSubChart()
{
    if (!AddSubRegion(0, 1, 0, 0))
        return;
    T_MerchNodeUserData* pMain = GetMainMerchNodeData(false);
    if (!pMain || !GetMerchXml() || m_SubRegions.GetSize() == 0)
        return;
    // The new sub chart is taken to be the last one and becomes the pick for later key and menu
    // commands.
    m_iPickSubRegion = int(m_SubRegions.GetSize()) - 1;
    CChartRegion* pRegion = GetSubRegion(m_iPickSubRegion);
    CStringArray aAllowed;
    GetAllowIndexNames(pRegion, aAllowed, false);
    if (aAllowed.GetSize() == 0)
        return;
    // The indicators other sub charts show are left for them.
    CStringArray aList;
    aList.Copy(aAllowed);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        CStringArray aShown;
        GetRegionIndexNames(m_SubRegions[i].m_pSubRegionMain, aShown);
        RemoveStringsIn(aList, aShown);
    }
    CString StrName;
    // MACD is preferred, then KDJ, then the first name no sub chart shows. If all are taken, the
    // first allowed one is repeated. With MACD, KDJ and RSI allowed and MACD already shown, the
    // new chart gets KDJ.
    if (ArbKLineFindName(aList, L"MACD") >= 0)
        StrName = L"MACD";
    else if (ArbKLineFindName(aList, L"KDJ") >= 0)
        StrName = L"KDJ";
    else
        StrName = aList.GetSize() > 0 ? aList[0] : aAllowed[0];
    if (!AddIndex(pRegion, StrName, 1, true))
        return;
    CalcShownIndexes();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    OnCurvesChanged();
    if (m_hWnd)
        RedrawWindow();
}

void CIoViewKLineArbitrage::DeleteSubChart()
{
    CChartRegion* pRegion = m_pRegionCurrent;
    // When the main region or nothing is current, the picked sub chart is meant instead.
    if (!pRegion || pRegion == m_pRegionMain)
        pRegion = GetSubRegion(m_iPickSubRegion);
    // The pointer is compared with the present sub charts without being dereferenced, so a region
    // no longer in the list is refused.
    bool bSub = false;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        bSub = bSub || m_SubRegions[i].m_pSubRegionMain == pRegion;
    if (!pRegion || !bSub)
        return;
    // The curves are deleted while their region still exists. A pending indicator for this region
    // is dropped afterwards, so that m_pPendingRegion does not point to a removed region.
    DelRegionAllCurves(pRegion);
    DelSubRegion(pRegion, 1, true);
    if (m_pPendingRegion == pRegion) {
        m_pPendingRegion = nullptr;
        m_bIndexPending = false;
    }
    m_pRegionCurrent = nullptr;
    // The pick is brought back into range: deleting the last of three sub charts, index 2, leaves
    // two and moves the pick to 1.
    if (m_iPickSubRegion < 0 || m_SubRegions.GetSize() == 0)
        m_iPickSubRegion = 0;
    else if (m_iPickSubRegion >= m_SubRegions.GetSize())
        m_iPickSubRegion = int(m_SubRegions.GetSize()) - 1;
    m_pRegionCurrent = GetSubRegion(m_iPickSubRegion);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        RedrawWindow();
}

// Returns 0 when the main region, the data or the formula is missing, and 1 in all other cases,
// even if no sub region could be added. A formula flagged for both kinds of chart goes to the main
// one.
int CIoViewKLineArbitrage::AddShowIndex(const CString& StrName, unsigned long a, unsigned long b, unsigned long c)
{
    (void)b, (void)c;
    CFormulaLib* pLib = CFormulaLib::instance();
    CFormularContent* p = pLib ? pLib->GetFomular(StrName) : nullptr;
    if (!m_pRegionMain || !GetMainMerchNodeData(false) || !p)
        return 0;
    if (p->flag & EFFMainChart) {
        // Clearing first means that ChangeIndexToMainRegion finds nothing shown and adds the
        // indicator. With a equal to zero, naming the indicator already shown takes it away.
        if (a)
            ClearRegionIndex(m_pRegionMain, 1);
        ChangeIndexToMainRegion(StrName);
    } else if (p->flag & EFFSubChart) {
        CChartRegion* pRegion = GetSubRegion(m_iPickSubRegion);
        if (!pRegion) {
            if (!AddSubRegion(0, 1, 0, 0))
                return 1;
            pRegion = GetSubRegion(int(m_SubRegions.GetSize()) - 1);
        }
        ApplySetIndex(pRegion, StrName);
    }
    return 1;
}

void CIoViewKLineArbitrage::ChangeIndexToMainRegion(const CString& StrName)
{
    if (!m_pRegionMain || !GetMainMerchNodeData(false))
        return;
    CStringArray aShown;
    // The shown names must be read before the region is cleared, or a second choice of the same
    // indicator could not be recognised.
    GetRegionIndexNames(m_pRegionMain, aShown);
    const bool bWasShown = ArbKLineFindName(aShown, StrName) >= 0;
    ClearRegionIndex(m_pRegionMain, 0);
    if (bWasShown)
        return;  // a second choice takes it away
    if (!AddIndex(m_pRegionMain, StrName, 1, true))
        return;
    CalcShownIndexes();
    m_pRegionMain->SetDrawFlag(0x70000000);
    OnCurvesChanged();
    if (m_hWnd)
        Invalidate();
}

void CIoViewKLineArbitrage::SwitchSubChartIndex(bool bBackward)
{
    if (m_SubRegions.GetSize() == 0 || !GetMainMerchNodeData(false))
        return;
    // A pick out of range is reset to the first sub chart instead of ending the call.
    if (m_iPickSubRegion < 0 || m_iPickSubRegion >= m_SubRegions.GetSize())
        m_iPickSubRegion = 0;
    CChartRegion* pRegion = GetSubRegion(m_iPickSubRegion);
    CStringArray aNames;
    // Shown names are not excluded here, because the current indicator has to be found in the list
    // to know its neighbours.
    GetAllowIndexNames(pRegion, aNames, false);
    if (aNames.GetSize() == 0)
        return;
    const int p = ArbKLineFindName(aNames, GetRegionIndexName(pRegion));
    const int n = int(aNames.GetSize());
    int q = 0;
    // Adding n before the remainder wraps both ways: of five names, going back from 0 gives 4 and
    // going on from 4 gives 0. A chart whose indicator is not in the list starts at 0.
    if (p >= 0)
        q = ((bBackward ? p - 1 : p + 1) + n) % n;
    ApplySetIndex(pRegion, aNames[q]);
}
