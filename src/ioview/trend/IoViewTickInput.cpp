// The tick view's interaction: keys, zoom and pan of the shown range, the cross-hair, tips,
// the floating data window, the context menu and its commands, the title-bar buttons.
#include "ioview/trend/IoViewTick.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XTipWnd.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <ctime>

namespace tickview {

// The index of the first deal of that second, -1 when none.
int FindTickOfSecond(const CArray<CTick, const CTick&>& a, int64_t t)
{
    // The binary search needs the deals in ascending time. With several deals in one second the
    // lower bound is the first of them.
    auto* p = std::lower_bound(a.GetData(), a.GetData() + a.GetSize(), t,
                               [](const CTick& k, int64_t v) { return k.m_TimeCurrent.GetTime().GetTime() < v; });
    return (p != a.GetData() + a.GetSize() && p->m_TimeCurrent.GetTime().GetTime() == t) ? int(p - a.GetData()) : -1;
}

int FindTime(const CArray<long, long>& a, long t)
{
    // Works like the search above, on the plain list of node times, which must be sorted in
    // ascending order. Equal times yield the first position, a case that FindSelectionFirstNode
    // has to allow for.
    auto* p = std::lower_bound(a.GetData(), a.GetData() + a.GetSize(), t);
    return (p != a.GetData() + a.GetSize() && *p == t) ? int(p - a.GetData()) : -1;
}

}  // namespace tickview

// All command ranges end in DoTickCommand. An id that lies in a range but has no branch there
// counts as handled and has no effect, so a new command needs both its id in a range and a branch.
BEGIN_MESSAGE_MAP(CIoViewTick, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND_RANGE(32781, 32880, &CIoViewTick::OnCommandRange)
ON_COMMAND_RANGE(33497, 33531, &CIoViewTick::OnCommandRange)
ON_COMMAND_RANGE(46059, 46070, &CIoViewTick::OnCommandRange)
ON_COMMAND_RANGE(46076, 46076, &CIoViewTick::OnCommandRange)
ON_MESSAGE(CIoViewTick::kMsgTitleBarCommand, &CIoViewTick::OnTitleBarCommand)
ON_MESSAGE(CIoViewTick::kMsgVolColorChanged, &CIoViewTick::OnVolColorChanged)
END_MESSAGE_MAP()

int CIoViewTick::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A base result other than -1 becomes 0, so creation fails just when the base class reports
    // -1.
    return CIoViewChart::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CIoViewTick::OnDestroy()
{
    // The memory DC is released while the window still exists. The pointers are cleared after the
    // base class call, so that later calls find null instead of destroyed objects; m_iPendingFlag
    // = -1 goes with the empty m_pPendingRegion.
    ReleaseMemDC();
    CIoViewChart::OnDestroy();
    // The regions, their curves and the floating grid's cells go with the window.
    m_pCurvePrice = m_pCurveAvg = m_pCurveXAxis = nullptr;
    m_pCellAmountCaption = nullptr;
    m_pRegionSelected = m_pPendingRegion = nullptr;
    m_iPendingFlag = -1;
}

LRESULT CIoViewTick::OnVolColorChanged(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    // Reached through the message that DoTickCommand sends when the volume colouring is switched.
    // The redraw is queued, so the sender does not wait for the painting.
    ReDrawAysnc();
    return 0;
}

void CIoViewTick::RepaintNow()
{
    // Paints before it returns. Callers such as ApplyRangeAndRedrawCross rely on this, because
    // they read the axis nodes right afterwards.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewTick::SetMainDrawFlags(bool bSubRegions)
{
    // Merely marks the regions for a full redraw; nothing appears on the screen until a repaint
    // follows, usually RepaintNow.
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (bSubRegions)
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
}

// ---- keys -----------------------------------------------------------------------------------------

BOOL CIoViewTick::PreTranslateMessage(MSG* pMsg)
{
    // Alt with a digit arrives as WM_SYSCHAR and selects that many recent days, with Alt+0
    // standing for 10. TRUE ends the handling, so the message is not dispatched further.
    if (pMsg->message == WM_SYSCHAR && pMsg->wParam >= '0' && pMsg->wParam <= '9') {
        SetRecentDays(pMsg->wParam == '0' ? 10 : int(pMsg->wParam - '0'), true);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN) {
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // Ctrl with the up or down arrow adds or removes a day within 1 to kMaxRecentDays. The key
        // is also consumed at the limits, so it does not go on to the base class there.
        if (bCtrl && pMsg->wParam == VK_UP) {
            if (m_iRecentDays < int(kMaxRecentDays))
                SetRecentDays(m_iRecentDays + 1, true);
            return TRUE;
        }
        if (bCtrl && pMsg->wParam == VK_DOWN) {
            if (m_iRecentDays > 1)
                SetRecentDays(m_iRecentDays - 1, true);
            return TRUE;
        }
        // F8 and the space bar are posted as commands and therefore take the same way through
        // DoTickCommand as the menu items, after this message has been finished.
        if (pMsg->wParam == VK_F8 || pMsg->wParam == VK_SPACE) {
            if (m_hWnd)
                PostMessage(WM_COMMAND, pMsg->wParam == VK_F8 ? kCmdShowTrend : kCmdCancelZoom);
            return TRUE;
        }
    }
    return CIoViewChart::PreTranslateMessage(pMsg);
}

BOOL CIoViewTick::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys are ignored while another view is the active one. Without a manager the check is
    // skipped and the base class decides.
    if (CIoViewManager* pManager = GetIoViewManager(); pManager && pManager->GetActiveIoView() != this)
        return FALSE;
    return CIoViewChart::TestKeyDown(nChar, nRepCnt, nFlags);
}

void CIoViewTick::OnKeyUp()
{
    // Zooms in; the regions are marked for another full redraw if the range has changed.
    if (ZoomIn())
        SetMainDrawFlags(true);
}

void CIoViewTick::OnKeyDown()
{
    if (ZoomOut())
        SetMainDrawFlags(true);
}

// ---- zoom and pan --------------------------------------------------------------------------------

void CIoViewTick::ApplyRangeAndRedrawCross(int iCross, int64_t iCrossTime)
{
    // The nodes follow the new range before the repaint, so the cross finds its time.
    OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
    SetShowNumChanged(true);
    SetMainDrawFlags(true);
    RepaintNow();
    if (iCross < 0 || !m_pRegionMain)
        return;
    // The repaint has rebuilt the axis nodes, so count and pointer are fetched afresh. The
    // expected index counts only if its node still carries the time of the cross; otherwise a
    // binary search over the ascending time ids looks for it.
    const int n = m_pRegionMain->GetAxisNodeCount();
    const CAxisNode* p = m_pRegionMain->GetAxisNodes();
    if (iCross >= n || !p || p[iCross].m_iTimeId != iCrossTime) {
        iCross = -1;
        for (int lo = 0, hi = n - 1; lo <= hi && p;) {
            const int m = (lo + hi) / 2;
            if (p[m].m_iTimeId == iCrossTime) {
                iCross = m;
                break;
            }
            (p[m].m_iTimeId < iCrossTime) ? lo = m + 1 : hi = m - 1;
        }
    }
    // The time has left the axis, so the chart stays as painted and the cross is not moved.
    if (iCross < 0)
        return;
    m_pRegionMain->m_iNodeCross = iCross;
    // The second repaint is limited to the drawings, since the curves have just been painted.
    m_pRegionMain->SetDrawFlag(ERDFDrawings);
    RepaintNow();
}

bool CIoViewTick::ZoomIn()
{
    // Narrows the range to three quarters of its nodes, but not below kMinZoomNodes. The new range
    // is stored by its start and end time, and ApplyRangeAndRedrawCross reloads the nodes from it.
    // False means that nothing was changed.
    if (!GetMainData() || !m_pRegionMain || !m_pRegionMain->GetDependentCurve())
        return false;
    const int n = m_pRegionMain->GetAxisNodeCount();
    const CAxisNode* a = m_pRegionMain->GetAxisNodes();
    if (n <= int(kMinZoomNodes))
        return false;
    // For example, 400 nodes become 300.
    const int t = std::max(3 * n / 4, int(kMinZoomNodes));
    // The axis nodes start with the shown nodes; the rest are empty minutes after the newest
    // deal. Nothing to zoom in on without a deal.
    const int c = std::min(ShownNodeCount(), n) - 1;
    if (c < 0)
        return false;
    if (m_pRegionMain->IsActiveCross()) {
        const int i = m_pRegionMain->m_iNodeCross;
        // The cross must stand on a time that is in the node-time list, as ZoomOut later looks it
        // up there.
        if (i < 0 || i >= n || tickview::FindTime(m_aNodeTimes, long(a[i].m_iTimeId)) < 0)
            return false;
        const int64_t T = a[i].m_iTimeId;
        // The nodes to drop are shared out so that the cross keeps its relative place. With n =
        // 400, t = 300 and i = 100, f is 100 * 300 / 400 = 75: 75 nodes go on the right and 25 on
        // the left, and the cross moves from 100 of 400 to 75 of 300.
        const int f = (n - t) * (n - i) / n;
        // The outer maximum keeps the cross inside the window. The inner limit keeps empty minutes
        // out of it, except where t nodes cannot be filled otherwise; t - 1 also ensures that
        // first is not negative.
        const int last = std::max(i, std::min(n - f - 1, std::max(c, t - 1)));
        const int first = last - t + 1;
        SetSelectedRange(CGmtTime(a[first].m_iTimeId), CGmtTime(a[last].m_iTimeId));
        ApplyRangeAndRedrawCross(i - first, T);
        return true;
    }
    // Without a cross the window ends at the newest deal, not at the last axis minute: the
    // minutes after it are still to come, and a window of them alone would be empty.
    const int last = std::min(n - 1, std::max(c, t - 1));
    SetSelectedRange(CGmtTime(a[last - t + 1].m_iTimeId), CGmtTime(a[last].m_iTimeId));
    ApplyRangeAndRedrawCross(-1, 0);
    return true;
}

bool CIoViewTick::ZoomOut()
{
    // Without a selected range the full list is already shown, so there is nothing to widen.
    if (!GetMainData() || !m_pRegionMain || !m_pRegionMain->GetDependentCurve() || !HasSelectedRange())
        return false;
    const int n = m_pRegionMain->GetAxisNodeCount();
    const CAxisNode* a = m_pRegionMain->GetAxisNodes();
    const int L = int(m_aNodeTimes.GetSize());
    if (n <= 0 || L <= 0)
        return false;
    // The window grows by a quarter but not beyond the full list: 300 nodes become 375. This does
    // not exactly undo ZoomIn, which goes from 400 to 300.
    const int t = std::min(5 * n / 4, L);
    // When the window would cover the whole list the selection is dropped instead of stored, so
    // the view counts as not zoomed again.
    auto apply = [&](int first, int last) {
        if (t < L)
            SetSelectedRange(CGmtTime(m_aNodeTimes[first]), CGmtTime(m_aNodeTimes[last]));
        else
            ClearSelectedRange();
    };
    if (m_pRegionMain->IsActiveCross()) {
        const int i = m_pRegionMain->m_iNodeCross;
        const int p = (i >= 0 && i < n) ? tickview::FindTime(m_aNodeTimes, long(a[i].m_iTimeId)) : -1;
        if (p < 0)
            return false;
        const int64_t T = a[i].m_iTimeId;
        // e is the number of nodes added on the right, in proportion to the part right of the
        // cross. With n = 300, t = 375, i = 75 and p = 100, e is 75 * 225 / 300 = 56, last is 380
        // and first is 6.
        int e = (t - n) * (n - i) / n;
        int last = n + p + e - i - 1;
        // A window that runs over either end of the list is pushed back with its size unchanged.
        // Each time e is corrected by the same amount, because the new index of the cross is
        // computed from it.
        if (last > L - 1) {
            e -= last - (L - 1);
            last = L - 1;
        }
        int first = last - t + 1;
        if (first < 0) {
            e += -first;
            first = 0;
            last = t - 1;
        }
        apply(first, last);
        // The index equals p - first. In the example above it is 375 + 75 - 300 - 56 = 94, which
        // is 100 - 6.
        ApplyRangeAndRedrawCross(t + i - n - e, T);
        return true;
    }
    // Without a cross the right end stays where it is and the window grows to the left. If the
    // list begins too late for that, the window starts at 0 and ends at t - 1.
    int p = tickview::FindTime(m_aNodeTimes, long(a[n - 1].m_iTimeId));
    if (p < 0)
        return false;
    int first = p - t + 1;
    if (first < 0)
        first = 0, p = t - 1;
    apply(first, p);
    ApplyRangeAndRedrawCross(-1, 0);
    return true;
}

void CIoViewTick::OnRectZoomOut(int iBegin, int iEnd)
{
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData || !m_pRegionMain)
        return;
    // The arguments are positions in the full node list; subtracting the position of the first
    // shown node gives axis indexes. With a first position of 100, 150 and 250 become 50 and 150.
    // They may come in either order.
    int first = iBegin - pData->m_iShowPosInFullList, last = iEnd - pData->m_iShowPosInFullList;
    if (first > last)
        std::swap(first, last);
    const int n = m_pRegionMain->GetAxisNodeCount();
    // Selections that leave the axis or hold fewer than kMinZoomNodes nodes are ignored, which
    // keeps the same lower limit as ZoomIn.
    if (first < 0 || last >= n || last - first < int(kMinZoomNodes) - 1)
        return;
    const CAxisNode* a = m_pRegionMain->GetAxisNodes();
    SetSelectedRange(CGmtTime(a[first].m_iTimeId), CGmtTime(a[last].m_iTimeId));
    OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
    SetMainDrawFlags(true);
    RepaintNow();
}

// The node where the selected window of c slots starts: found from the selection's start, or,
// when its end does not fall c - 1 nodes later (equal times), from its end; -1 when not found.
int CIoViewTick::FindSelectionFirstNode(int c, int L) const
{
    int p = tickview::FindTime(m_aNodeTimes, long(m_TimeSelStart.GetTime()));
    if (p < 0 || c <= 0)
        return -1;
    // Example with the times 10, 10, 11, 12 and c = 3, where the window covers positions 1 to 3:
    // the start time is found at 0, but position 2 holds 11 and not 12. The end is found at 3, and
    // 3 - 3 + 1 = 1 holds the start time, so the result is 1.
    if (p + c - 1 >= L || m_aNodeTimes[p + c - 1] != long(m_TimeSelEnd.GetTime())) {
        const int q = tickview::FindTime(m_aNodeTimes, long(m_TimeSelEnd.GetTime()));
        if (q < 0)
            return -1;
        if (q - c + 1 >= 0 && m_aNodeTimes[q - c + 1] == long(m_TimeSelStart.GetTime()))
            p = q - c + 1;
    }
    return p;
}

int CIoViewTick::ShownNodeCount() const
{
    // Counts the nodes that hold deals, without the empty minutes that follow them on the axis.
    // ZoomIn uses it to find the newest shown deal.
    const T_MerchNodeUserData* pData = GetMainData();
    return pData && pData->m_pKLinesShow ? int(pData->m_pKLinesShow->GetSize()) : 0;
}

int CIoViewTick::LastDealNodePos() const
{
    // The node array ends at the newest deal (the empty minutes after it are cut off), and the
    // node-time list starts with the same nodes.
    const T_MerchNodeUserData* pData = GetMainData();
    // The smaller of the two sizes is used, so the position is valid in both lists. It is -1
    // without data or without nodes.
    return pData ? int(std::min<INT_PTR>(pData->m_aKLinesFull.GetSize(), m_aNodeTimes.GetSize())) - 1 : -1;
}

void CIoViewTick::OnKeyLeftAndCtrl(long lStep)
{
    // Moves the selected window towards older nodes by 5 * step and keeps its size of c slots.
    // With p = 20 and step 1 the window then starts at 15. Without a selection, or when the window
    // already stands at the beginning, nothing happens.
    if (!HasSelectedRange() || !GetMainData() || !m_pRegionMain)
        return;
    const int step = int(std::max<long>(lStep, 1));
    const int c = m_pRegionMain->GetAxisNodeCount(), L = int(m_aNodeTimes.GetSize());
    const int p = FindSelectionFirstNode(c, L);
    if (p < 0)
        return;
    if (p <= 0)
        return;
    int pp = std::max(p - 5 * step, 0);
    // Neighbouring nodes can have equal times, and the selection is stored as times. Going on
    // until the start is really earlier makes sure that the stored range changes.
    while (pp > 0 && !(m_aNodeTimes[pp] < long(m_TimeSelStart.GetTime())))
        --pp;
    SetSelectedRange(CGmtTime(m_aNodeTimes[pp]), CGmtTime(m_aNodeTimes[std::min(pp + c - 1, L - 1)]));
    OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
    UpdateAxisSize(1);
    SetMainDrawFlags(true);
    RepaintNow();
}

void CIoViewTick::OnKeyRightAndCtrl(long lStep)
{
    if (!HasSelectedRange() || !GetMainData() || !m_pRegionMain)
        return;
    const int step = int(std::max<long>(lStep, 1));
    const int c = m_pRegionMain->GetAxisNodeCount(), L = int(m_aNodeTimes.GetSize());
    const int p = FindSelectionFirstNode(c, L);
    if (p < 0)
        return;
    // The window stops at the newest deal: the node-time list goes on over the minutes still
    // to come, and a window of them alone would be empty.
    const int R = std::min(L, std::max(LastDealNodePos() + 1, c));
    if (p + c >= R)
        return;
    // The step is shortened at the end. With R = 240, c = 100 and p = 138 the window would start
    // at 143 and reach beyond R, so it starts at 140 instead.
    int pp = p + 5 * step;
    if (pp + c > R)
        pp = R - c;
    else
        while (pp < R - c && !(m_aNodeTimes[pp] > long(m_TimeSelStart.GetTime())))
            ++pp;
    SetSelectedRange(CGmtTime(m_aNodeTimes[pp]), CGmtTime(m_aNodeTimes[pp + c - 1]));
    OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
    UpdateAxisSize(1);
    SetMainDrawFlags(true);
    RepaintNow();
}

// ---- cross-hair ----------------------------------------------------------------------------------

void CIoViewTick::OnKeyLeft()
{
    // Moves the cross one node to the left, or five with Ctrl. Without an active cross it starts
    // at the newest shown node. At the left edge the window itself is moved.
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve())
        return;
    const int step = (::GetKeyState(VK_CONTROL) & 0x8000) ? 5 : 1;
    T_MerchNodeUserData* pData = GetMainData();
    const int nNodes = pData && pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
    int idx = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross - step : nNodes - 1;
    // A cross that stands on the empty minutes after the newest deal is brought back to the last
    // node with a deal.
    if (idx > nNodes - 1)
        idx = nNodes - 1;
    if (idx < 0) {
        // The pan repaints at once, so the cross index is set to 0 before it and not after it.
        m_pRegionMain->m_iNodeCross = 0;
        OnKeyLeftAndCtrl(step);
        idx = 0;
    }
    if (nNodes <= 0)
        return;
    PlaceCross(idx);
}

void CIoViewTick::OnKeyRight()
{
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve())
        return;
    const int step = (::GetKeyState(VK_CONTROL) & 0x8000) ? 5 : 1;
    T_MerchNodeUserData* pData = GetMainData();
    const int nNodes = pData && pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
    // Without an active cross the right arrow starts at the first node, while the left arrow
    // starts at the last one.
    int idx = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross + step : 0;
    if (idx >= nNodes) {
        // The index stays on the last node while the window moves on underneath, so repeated key
        // presses walk through the following deals.
        idx = nNodes - 1;
        OnKeyRightAndCtrl(step);
    }
    if (nNodes <= 0 || idx < 0)
        return;
    PlaceCross(idx);
}

void CIoViewTick::PlaceCross(int idx)
{
    // Several deals share a pixel: the cross goes to the node itself, not to a point.
    T_MerchNodeUserData* pData = GetMainData();
    CNodeData node;
    if (!pData || !pData->m_pKLinesShow || !pData->m_pKLinesShow->GetAt(idx, node))
        return;
    // Callers must have checked m_pRegionMain, which is used here without a test. An index without
    // a shown node has already led to a return above, so the earlier cross is left as it was.
    m_pRegionMain->ActiveCross(true);
    int x = 0;
    m_pRegionMain->NodeToClientX(idx, x);
    // The keys give no mouse height, so the cross line is put in the vertical middle of the chart,
    // and the price is read from that height further down.
    const CPoint pt(x, m_pRegionMain->GetRectCurves().CenterPoint().y);
    m_pRegionMain->m_iNodeCross = idx;
    m_pRegionMain->m_ptCross = pt;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        // The sub regions show the cross on the same node and at the same x; the y of -1 lies
        // outside their area.
        m_SubRegions[i].m_pSubRegionMain->m_iNodeCross = idx;
        m_SubRegions[i].m_pSubRegionMain->m_ptCross = CPoint(x, -1);
    }
    float fPrice = 0;
    if (CChartCurve* pDep = m_pRegionMain->GetDependentCurve())
        pDep->RegionYToPriceY(m_pRegionMain->ClientYToRegion(pt.y), fPrice);
    // Fills the floating data window with the node's values, and thereby also updates m_TickCross.
    OnCrossData(m_pRegionMain, idx, node, fPrice, true, true);
    AdjustFloatCtrlPos(x);
    ReDrawAllRegions();
}

bool CIoViewTick::GetCrossTimeText(CString& StrText, int64_t iTime, CPoint pt)
{
    // An empty view returns true with an empty text, while missing data or a point outside the
    // axis returns false.
    StrText.Empty();
    if (m_MerchParamArray.GetSize() == 0)
        return true;
    if (!GetMainData() || !m_pRegionMain)
        return false;
    // Without a valid time the node under the point supplies it, so the text shows the time of a
    // node and not one interpolated between two nodes.
    if (iTime <= 0) {
        const int idx = m_pRegionMain->NodeIndexFromClientX(pt.x);
        if (idx < 0 || idx >= m_pRegionMain->GetAxisNodeCount())
            return false;
        iTime = m_pRegionMain->GetAxisNodes()[idx].m_iTimeId;
    }
    std::tm tm{};
    GetMarketTm(CGmtTime(iTime), &tm);
    StrText.Format(L"%02d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
    return true;
}

bool CIoViewTick::OnCanPanLeft(CChartRegion* pRegion)
{
    // Panning is offered on the main region and its time axis. It needs the second of the first
    // shown node to be found in the deal list behind index 1; a time that is not found gives -1
    // and so false.
    if (pRegion != m_pRegionMain && pRegion != m_pRegionXAxis)
        return false;
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData || !pData->m_pKLinesShow || pData->m_pKLinesShow->GetSize() == 0)
        return false;
    return tickview::FindTickOfSecond(pData->m_aTicksCompare, pData->m_pKLinesShow->GetNodes()[0].m_iID) > 1;
}

bool CIoViewTick::OnCanPanRight(CChartRegion* pRegion)
{
    if (pRegion != m_pRegionMain && pRegion != m_pRegionXAxis)
        return false;
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData || !pData->m_pKLinesShow || pData->m_pKLinesShow->GetSize() == 0)
        return false;
    // The second of the last shown node is looked up in the deal list and compared with the last
    // index there.
    const int64_t t = pData->m_pKLinesShow->GetNodes()[pData->m_pKLinesShow->GetSize() - 1].m_iID;
    return tickview::FindTickOfSecond(pData->m_aTicksCompare, t) < int(pData->m_aTicksCompare.GetSize()) - 1;
}

void CIoViewTick::OnSliderId(int iId, int iSteps)
{
    // OffsetNodeTime takes a pointer, so a local copy is passed; whatever it might write there is
    // dropped.
    long l = iId;
    OffsetNodeTime(&l, iSteps);
}

// ---- tips --------------------------------------------------------------------------------------------

CString CIoViewTick::GetNodeTipText(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node)
{
    T_MerchNodeUserData* pData = GetMainData();
    CMerch* pMerch = MainMerch();
    const int iDec = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 0;
    CGmtTime Time(Node.m_iID);
    const CString StrTime = Time2String(Time, pData ? pData->m_eTimeIntervalFull : ENTIMinute, 1, 1);
    // Captures the decimals of the main merchandise, so prices, volume and amount in the tip are
    // all formatted with the same number of decimals.
    auto f = [&](float v) { return Float2String(v, iDec, true, true, false); };
    CString Str;
    if (pCurve && (pCurve->GetFlag() & ECFPriceData)) {
        // The translated texts must keep the number and order of the %s fields, because Format
        // does not check them against its arguments. The temporary strings live until the call
        // ends, so their pointers stay valid during the formatting.
        Str.Format(tickview::Tr(L"IoViewTick_1489_0", L"时: %s \n开: %s\n高: %s\n低: %s\n收: %s\n量: %s\n额: %s\n"),
                   StrTime.GetString(), f(Node.m_fOpen).GetString(), f(Node.m_fHigh).GetString(),
                   f(Node.m_fLow).GetString(), f(Node.m_fClose).GetString(), f(Node.m_fVolume).GetString(),
                   f(Node.m_fAmount).GetString());
    } else if (pCurve && (pCurve->GetFlag() & ECFIndexBase)) {
        Str.Format(tickview::Tr(L"IoViewTick_1500_0", L"时: %s\n%s: %s\n"), StrTime.GetString(),
                   pNodes ? pNodes->GetName().GetString() : L"", f(Node.m_fClose).GetString());
    }
    // A curve that is neither a price curve nor an index curve gives an empty text.
    return Str;
}

void CIoViewTick::OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                             int x, int y, int iFlag)
{
    (void)x, (void)y, (void)iFlag;
    // No node under the mouse means that the tip goes away.
    if (!pNode) {
        if (m_pTipWnd)
            m_pTipWnd->Hide();
        return;
    }
    const CString Str = GetNodeTipText(pCurve, pNodes, *pNode);
    // The tip appears at the last recorded mouse position; the coordinates passed in are not used.
    if (pRegion)
        pRegion->ShowTip(m_ptLastMouseMove, Str, pNodes ? pNodes->GetName() : CString());
}

// ---- floating data window -----------------------------------------------------------------------------

void CIoViewTick::InitCtrlFloat(CGridCtrl* pGrid)
{
    // Sets up the grid once. The flag is not set for a null grid, so a later call with a real one
    // still does the work. Both SetFloatData versions therefore call this method each time.
    if (m_bFloatInit || !pGrid)
        return;
    m_bFloatInit = true;
    InitFloatGridCells(pGrid);
    if (pGrid->GetSafeHwnd())
        pGrid->ShowWindow(SW_SHOW);
    LayoutFloatCtrl();
}

void CIoViewTick::InitFloatGridCells(CGridCtrl* pGrid)
{
    if (!pGrid)
        return;
    pGrid->SetDefCellHeight(19);
    pGrid->SetRowCount(7);
    pGrid->SetColumnCount(2);
    // Keys and default texts belong together by position, and the row numbers are fixed:
    // SetFloatData writes its values to the same rows by number. A row added or moved here has to
    // be changed there too.
    static const wchar_t* const s_aKeys[] = {L"IoViewTick_405_0", L"IoViewTick_407_0", L"IoViewTick_409_0",
                                             L"IoViewTick_411_0", L"IoViewTick_413_0", L"IoViewTick_415_0",
                                             L"IoViewTick_421_0"};
    static const wchar_t* const s_aTexts[] = {L"时间", L"价格", L" 均价", L" 涨跌", L" 涨幅", L" 成交量", L" 成交额"};
    // Captions and values in the view's face font 1.
    auto setFont = [pGrid](int r, int c) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(pGrid->GetCell(r, c)))
            pCell->SetDefaultFont(ESFSmall);
    };
    for (int r = 0; r < 7; ++r) {
        setFont(r, 0);
        pGrid->SetItemText(r, 0, tickview::Tr(s_aKeys[r], s_aTexts[r]));
        pGrid->SetItemFormat(r, 0, 0x824);
        // Row 0 holds the time and keeps its plain cell. The other values get symbol cells, and
        // the font is set after the type, so that it applies to the cell that is then in place.
        if (r > 0) {
            pGrid->SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
            if (auto* pCell = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(r, 1)))
                pCell->SetShowSymbol(r <= 2 ? 0 : 4);
        }
        setFont(r, 1);
        pGrid->SetItemFormat(r, 1, 0x826);
    }
    // For futures the last row shows the open interest instead of the amount. SetFloatData makes
    // the same distinction for the value, so caption and number have to be changed together.
    m_pCellAmountCaption = pGrid->GetCell(6, 0);
    if (CMerch* pMerch = MainMerch(); pMerch && m_pCellAmountCaption)
        m_pCellAmountCaption->SetText(CReportScheme::IsFuture(pMerch->GetReportType())
                                          ? tickview::Tr(L"IoViewTick_417_0", L" 持仓量")
                                          : tickview::Tr(L"IoViewTick_421_0", L" 成交额"));
}

void CIoViewTick::SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fBase, float fCross, CString StrDate,
                               CString StrTime, long lDecimals)
{
    (void)fCross;
    if (!pGrid)
        return;
    // Ensures that the rows exist before anything is written, whichever version of SetFloatData
    // comes first.
    InitCtrlFloat(pGrid);
    const int iDec = int(lDecimals);
    const int iLimit = GetYLeftShowCharWidth(0) + 1;
    const float fClose = KLine.m_fPriceClose;
    CString Str;
    pGrid->SetItemText(0, 1, StrDate + StrTime);
    // Prices: coloured against the base price, no unit, no percent sign.
    Float2SymbolStringLimitMaxLength(Str, fClose, fBase, iDec, iLimit, false, true, false, false, false);
    pGrid->SetItemText(1, 1, Str);
    Float2SymbolStringLimitMaxLength(Str, KLine.m_fPriceAvg, fBase, iDec, iLimit, false, true, false, false, false);
    pGrid->SetItemText(2, 1, Str);
    // A close of 0 means there is no price, so a hyphen is shown rather than a fall by the whole
    // base price.
    if (fClose == 0)
        Str = L" -";
    else
        Float2SymbolStringLimitMaxLength(Str, fClose - fBase, 0, iDec, iLimit);
    pGrid->SetItemText(3, 1, Str);
    // The base is tested too, since it is the divisor. A close of 10.5 on a base of 10 gives 0.5 /
    // 10 * 100 = 5.
    if (fClose == 0 || fBase == 0)
        Str = L" -";
    else
        Float2SymbolString(Str, (fClose - fBase) / fBase * 100, 0, 2, false, false, true, false);
    pGrid->SetItemText(4, 1, Str);
    // Volume and amount (or hold) in units of 万 and 亿, no percent sign.
    Float2StringLimitMaxLength(Str, KLine.m_fVolume, 0, GetYLeftShowCharWidth(1), true, true, false, false);
    pGrid->SetItemText(5, 1, Str);
    CMerch* pMerch = MainMerch();
    const bool bFuture = pMerch && CReportScheme::IsFuture(pMerch->GetReportType());
    // The amount is computed here as close times volume and not read from the node; futures show
    // the held quantity.
    Float2StringLimitMaxLength(Str, bFuture ? KLine.m_fHold : fClose * KLine.m_fVolume, 0, GetYLeftShowCharWidth(1),
                               true, true, false, false);
    pGrid->SetItemText(6, 1, Str);
    pGrid->SetItemFgColour(6, 1, GetIoViewColor(bFuture ? ESCSpecialText : ESCAmount));
    if (pGrid == GetFloatGrid())
        FitFloatColumnsToTexts();
    // On first showing, the grid's area is reported for clipping. A client rectangle starts at 0,
    // 0, so it has to be moved by the grid's offset first.
    if (pGrid->GetSafeHwnd() && !pGrid->IsWindowVisible()) {
        pGrid->ShowWindow(SW_SHOW);
        CRect rc;
        pGrid->GetClientRect(&rc);
        rc.OffsetRect(m_ptFloatOffset);
        EnableClipDiff(true, &rc);
    }
    if (pGrid->GetSafeHwnd())
        pGrid->RedrawWindow();
}

void CIoViewTick::SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals)
{
    if (!pGrid)
        return;
    // This version fills in the price row alone, for a cross outside the main region. The
    // remaining rows keep what they showed before.
    InitCtrlFloat(pGrid);
    pGrid->SetItemText(1, 1, Float2String(fValue, int(lDecimals), true, true, false) + L" ");
    if (pGrid == GetFloatGrid())
        FitFloatColumnsToTexts();
    if (pGrid->GetSafeHwnd())
        pGrid->RedrawWindow();
}

void CIoViewTick::ClipGridCtrlFloat(CRect& rc)
{
    EnableClipDiff(true, &rc);
}

void CIoViewTick::OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow)
{
    (void)iPos, (void)bValid;
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData)
        return;
    CGridCtrl* pGrid = GetFloatGrid();
    // Hiding also ends the clipping, as otherwise the area formerly under the grid would stay
    // excluded from drawing.
    if (!bShow) {
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    CTick Tick;
    NodeData2Tick(node, Tick);
    CKLine KLine;
    NodeData2KLine(node, KLine);
    const int iDec = MainMerch() ? MainMerch()->m_MerchInfo.m_iSaveDec : 0;
    if (pRegion == m_pRegionMain) {
        // The deal under the cross is remembered for the main region alone; a cross in another
        // region leaves m_TickCross unchanged.
        m_TickCross = Tick;
        CString StrDate, StrTime;
        Time2DateTimeStrings(Tick.m_TimeCurrent.GetTime(), ENTIMinute, StrDate, StrTime, false);
        SetFloatData(pGrid, KLine, GetBasePrice(), fPrice, StrDate, StrTime, iDec);
    } else if (fPrice > 0) {
        SetFloatData(pGrid, fPrice, iDec);
    }
}

void CIoViewTick::OnCrossNoData(const CString& StrText, bool bShow)
{
    CGridCtrl* pGrid = GetFloatGrid();
    if (!pGrid)
        return;
    // The rows are blanked even when the grid is about to be hidden, so old values do not show up
    // when it appears again.
    pGrid->SetItemText(0, 1, StrText + L" ");
    for (int r = 1; r < pGrid->GetRowCount(); ++r)
        pGrid->SetItemText(r, 1, L" ");
    if (!bShow) {
        if (pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    if (pGrid->GetSafeHwnd()) {
        pGrid->ShowWindow(SW_SHOW);
        pGrid->Refresh();
    }
}

// ---- menus and commands ---------------------------------------------------------------------------------

void* CIoViewTick::GetRegionParentIoView()
{
    // The pointer loses its type here, so the receiver must cast it back to the type of m_Bridge
    // and not to CIoViewTick.
    return &m_Bridge;
}

void CIoViewTick::OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y)
{
    DoRegionMenu2(pRegion, pCurve, x, y);
}

void CIoViewTick::OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
    DoRegionIndexMenu(pRegion, pCurve, x, y);
}

void CIoViewTick::OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand)
{
    (void)iCommand;
    // The button works on m_pCurveCurrent, which OnRegionMenu sets, since the call itself names no
    // curve.
    OnRegionButtonCommand(pRegion, m_pCurveCurrent, iButton);
}

void CIoViewTick::OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest)
{
    (void)pSrc;
    // A curve dropped outside any region is deleted. In both cases the data is updated after the
    // change of curves.
    if (pDest)
        DoDropCurve(pCurve, pDest);
    else
        DelCurve(pCurve);
    OnCurvesChanged();
    OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
}

CNewMenu* CIoViewTick::BuildRegionMenu(CNewMenu& Menu)
{
    // The returned popup belongs to Menu and is valid as long as the caller keeps Menu alive.
    if (!Menu.LoadMenu(kMenuTick))
        return nullptr;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return nullptr;
    // The submenu is found by its translated caption, so the text here must match the one in the
    // menu; otherwise the view list is left out.
    if (CNewMenu* pInsert = pPopup->GetSubMenu(tickview::Tr(L"IoViewBase_1907_0", L"插入内容")))
        CIoViewBase::AppendIoViewsMenu(pInsert, IsLockedSplit());
    // The menu id is kCmdShowTrend plus the number of days, and DoTickCommand subtracts the same
    // constant to get the days back.
    pPopup->CheckMenuItem(kCmdShowTrend + UINT(m_iRecentDays), MF_BYCOMMAND | MF_CHECKED);
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) {
        auto* pChild = static_cast<CMPIChildFrame*>(pFrame);
        // In a child frame with a locked split the frame takes further items out of the menu.
        if (pChild->IsLockedSplit())
            pChild->RemoveMenuItemsByName(pPopup, std::vector<CString>());
        if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && !CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
    return pPopup;
}

void CIoViewTick::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                               int x, int y)
{
    // The cached index names are thrown away, so the next replacement builds the list anew for the
    // present interval.
    m_aAllowedIndexNames.RemoveAll();
    if (!IsRegionSplitDone() || !GetMainData() || !MainMerch())
        return;
    bool bOwn = pRegion == m_pRegionMain;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        bOwn |= m_SubRegions[i].m_pSubRegionMain == pRegion;
    // The region is remembered even if it gets no menu, and the title-bar commands work on it. The
    // selected curve is cleared first, so DelSelectedIndex cannot act on a curve from an earlier
    // menu.
    m_pRegionSelected = pRegion;
    m_pSelectedCurve = nullptr;
    if (!bOwn)
        return;
    m_pCurveCurrent = pCurve;
    m_pSelectedCurve = pCurve;
    (void)pNodes, (void)pNode;
    CNewMenu Menu;
    CNewMenu* pPopup = BuildRegionMenu(Menu);
    if (!pPopup)
        return;
    // The point comes in client coordinates, while the menu is placed in screen coordinates.
    CPoint pt(x, y);
    if (m_hWnd)
        ClientToScreen(&pt);
    TrackChartMenu(pPopup, pt);
    Menu.DestroyMenu();
}

void CIoViewTick::ShowTrendPage(CMerch* pMerch)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMerch)
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

void CIoViewTick::SyncPriceCurveStyle()
{
    if (!m_pRegionMain)
        return;
    CChartCurve* pDep = m_pRegionMain->GetDependentCurve();
    auto* pDrawer = pDep ? dynamic_cast<CChartDrawer*>(pDep->GetDrawer()) : nullptr;
    if (!pDrawer)
        return;
    // The dependent curve's drawer gets the style first and the other price curves then copy it
    // from there. Index curves keep their own style.
    pDrawer->SetDrawStyle(6);
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i)
        if (CChartCurve* c = m_pRegionMain->GetCurve(i); c != pDep && (c->GetFlag() & ECFPriceData))
            if (auto* d = dynamic_cast<CChartDrawer*>(c->GetDrawer()))
                d->SetDrawStyle(pDrawer->GetDrawStyle());
}

void CIoViewTick::OnCommandRange(UINT nId)
{
    DoTickCommand(nId);
}

void CIoViewTick::DoTickCommand(UINT nId)
{
    // No command runs without a dependent curve that has a drawer, not even those that do not
    // touch the curves.
    CChartCurve* pDep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pDep || !pDep->GetDrawer())
        return;
    // Set by the commands that leave the repaint to the end of this method; the others do their
    // own redrawing.
    bool bRepaint = false;
    if (nId == 32781) {
        ExportChartData();
    } else if (nId == 32784) {
        DelSelectedIndex();
    } else if (nId == 32786) {
        EditIndexFormula();
    } else if (nId == 32807 || nId == 32808) {
        SyncPriceCurveStyle();
        bRepaint = true;
    } else if (nId == 32813) {
        ShowIndexHelp();
    } else if (nId == 32814) {
        AdjustIndexParams();
    } else if (nId >= 33497 && nId <= 33529) {
        // The ids map directly to drawing types counted from 0: 33500 gives type 3.
        CChartRegion::SetSelfDrawType(int(nId - 33497), this);
    } else if (nId == 33530) {
        DelAllSelfDrawCurves();
    } else if (nId == kCmdShowTrend) {
        ShowTrendPage(MainMerch());
    } else if (nId >= kCmdRecentDaysFirst && nId <= kCmdRecentDaysLast) {
        SetRecentDays(int(nId - kCmdShowTrend), true);
    } else if (nId == kCmdCancelZoom) {
        // The data is updated before the repaint, so that the nodes of the full range are there to
        // be painted.
        if (HasSelectedRange()) {
            ClearSelectedRange();
            OnVDataMerchTimeSalesUpdate(MainMerch(), 0);
            bRepaint = true;
        }
    } else if (nId == kCmdVolBuySellColor) {
        // The setting is switched before the message goes out, because the receivers redraw with
        // the new value. Without a main frame this view sends the message to itself.
        SetShowVolBuySellColor(!IsShowVolBuySellColor());
        // Every chart under the main frame redraws its volume.
        if (CMainFrame* pMain = CMainFrame::GetGlobal(); pMain && pMain->m_hWnd)
            pMain->SendMessageToDescendants(kMsgVolColorChanged, 0, 0, TRUE, FALSE);
        else if (m_hWnd)
            SendMessage(kMsgVolColorChanged);
    }
    if (bRepaint) {
        SetMainDrawFlags(false);
        RepaintNow();
    }
}

// ---- title-bar buttons: indicator sub regions ----------------------------------------------------------

void CIoViewTick::BuildAllowedIndexNames(CStringArray& aNames)
{
    aNames.RemoveAll();
    T_MerchNodeUserData* pData = GetMainData();
    // Asks for the names allowed for the chart's interval, or for the minute interval while there
    // is no data.
    const DWORD dwFlag = TimeIntervalToPeriodFlag(pData ? pData->m_eTimeIntervalFull : ENTIMinute) | 0x200000;
    CFormulaLib::instance()->GetAllowNames(dwFlag, aNames, 0);
}

LRESULT CIoViewTick::OnTitleBarCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    return DoTitleBarCommand(int(wParam));
}

LRESULT CIoViewTick::DoTitleBarCommand(int iCode)
{
    // All these commands need a region selected earlier through OnRegionMenu, even the one that
    // adds a new sub region.
    if (!GetMainData() || !m_pRegionSelected || iCode == 0)
        return 0;
    if (iCode == -5) {
        AddSubRegionWithIndex();
    } else if (iCode == -6) {
        DelCurrentSubRegion();
    } else if (iCode == -7 || iCode == -8) {
        BuildAllowedIndexNames(m_aAllowedIndexNames);
        CStringArray aShown;
        GetRegionIndexNames(m_pRegionSelected, aShown);
        int iPos = -1;
        // The region's first index name decides its position in the allowed list. When none is
        // shown, or it is not allowed, iPos stays -1 and both directions begin with the first
        // name.
        if (aShown.GetSize() > 0)
            for (INT_PTR i = 0; i < m_aAllowedIndexNames.GetSize(); ++i)
                if (m_aAllowedIndexNames[i] == aShown[0])
                    iPos = int(i);
        // -7 goes to the previous name and -8 to the next, and both stop at the ends instead of
        // wrapping round. With the second of three names shown, they lead to positions 0 and 2.
        if (iCode == -7) {
            if (iPos == 0)
                return 0;
            ReplaceSubRegionIndex(iPos < 0 ? 0 : iPos - 1);
        } else {
            if (iPos >= 0 && iPos + 1 >= m_aAllowedIndexNames.GetSize())
                return 0;
            ReplaceSubRegionIndex(iPos < 0 ? 0 : iPos + 1);
        }
    }
    return 0;
}

void CIoViewTick::AddSubRegionWithIndex()
{
    if (!AddSubRegion(0, 1, 0, 0))
        return;
    // The new sub region is the last in the list, since AddSubRegion has just succeeded.
    CChartRegion* pRegion = m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain;
    CStringArray aAllowed, aLeft, aShown;
    BuildAllowedIndexNames(aAllowed);
    aLeft.Copy(aAllowed);
    // The names shown in all sub regions are collected, so that the new one preferably gets an
    // index that is not on view yet.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        CStringArray a;
        GetRegionIndexNames(m_SubRegions[i].m_pSubRegionMain, a);
        aShown.Append(a);
    }
    RemoveStringsIn(aLeft, aShown);
    CString StrName;
    // The order of choice is MACD, KDJ, the first unused name, and at last the first allowed name,
    // even if it is already shown. With MACD on view and KDJ free, KDJ is taken.
    if (IsStringInArray(L"MACD", aLeft))
        StrName = L"MACD";
    else if (IsStringInArray(L"KDJ", aLeft))
        StrName = L"KDJ";
    else if (aLeft.GetSize() > 0)
        StrName = aLeft[0];
    else if (aAllowed.GetSize() > 0)
        StrName = aAllowed[0];
    if (StrName.IsEmpty())
        return;
    if (T_IndexParam* p = AddIndex(pRegion, StrName, 1, true)) {
        T_MerchNodeUserData* pData = GetMainData();
        // pData is used without a test, because DoTitleBarCommand returns earlier when there is no
        // main data. The index is calculated for the shown part: position 100 with a count of 240
        // gives the bounds 100 and 340.
        CalcIndexToCurves(this, this, pRegion, pData, p, pData->m_iShowPosInFullList,
                          pData->m_iShowPosInFullList + pData->m_iShowCountInFullList);
        SetMainDrawFlags(false);
        OnCurvesChanged();
        RepaintNow();
    }
}

void CIoViewTick::DelCurrentSubRegion()
{
    if (!m_pRegionSelected)
        return;
    CChartRegion* pRegion = m_pRegionSelected;
    // The curves go before the region that holds them. The local copy keeps the pointer for the
    // comparison below after the member is cleared.
    DelRegionAllCurves(pRegion);
    if (DelSubRegion(pRegion, 1, true)) {
        // A pending request for the deleted region is dropped along with the selection, so neither
        // points to a region that is gone. If the deletion fails, both are kept.
        if (m_pPendingRegion == pRegion) {
            m_pPendingRegion = nullptr;
            m_iPendingFlag = -1;
        }
        m_pRegionSelected = nullptr;
    }
    SetMainDrawFlags(false);
    RepaintNow();
}

void CIoViewTick::DelSelectedIndex()
{
    // Deletes the curve chosen by the last OnRegionMenu. The cast filters out selections that are
    // not chart curves, and the pointer is cleared before the repaint because the curve is gone.
    auto* pCurve = dynamic_cast<CChartCurve*>(m_pSelectedCurve);
    if (!pCurve || !m_pRegionSelected)
        return;
    DelCurve(pCurve);
    m_pSelectedCurve = nullptr;
    SetMainDrawFlags(false);
    OnCurvesChanged();
    RepaintNow();
}

void CIoViewTick::ReplaceSubRegionIndex(int iPos)
{
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData || !m_pRegionSelected)
        return;
    // Normally the list was filled by DoTitleBarCommand just before; after a menu has emptied it,
    // it is built again here.
    if (m_aAllowedIndexNames.GetSize() == 0)
        BuildAllowedIndexNames(m_aAllowedIndexNames);
    if (iPos < 0 || iPos >= m_aAllowedIndexNames.GetSize())
        return;
    // The parameters are collected first and dropped afterwards, so the walk by index does not
    // depend on what DropIndexParam does to the list.
    std::vector<T_IndexParam*> aOld;
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i); p && p->pRegion == m_pRegionSelected)
            aOld.push_back(p);
    for (T_IndexParam* p : aOld)
        DropIndexParam(p);
    // The name is copied before the list is emptied, because the list owns the original. The empty
    // list makes the next command build a new one.
    const CString StrName = m_aAllowedIndexNames[iPos];
    m_aAllowedIndexNames.RemoveAll();
    if (T_IndexParam* p = AddIndex(m_pRegionSelected, StrName, 1, true)) {
        CalcIndexToCurves(this, this, m_pRegionSelected, pData, p, pData->m_iShowPosInFullList,
                          pData->m_iShowPosInFullList + pData->m_iShowCountInFullList);
        SetMainDrawFlags(false);
        OnCurvesChanged();
        RepaintNow();
    }
}
