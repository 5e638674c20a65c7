// The chart's window: creation, size, paint, show and hide, the timer table, destruction,
// the crosshair colour, the floating data grid's place and the drawn alarm lines a K-line
// chart loads when it is created.
#include "ioview/chart/IoViewChart.h"
#include "app/MainFrm.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XTipWnd.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/KeyRepeatLimiter.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/DlgPullDown.h"

#include <algorithm>
#include <vector>
#include <set>

// Drives the life of a chart's window, from building its child windows and regions to freeing
// them, and decides when and how much of it is repainted. Regions are split late, on the first
// non-empty size after creation, and FreeRegions clears the split state so a later size can split
// again. Redraw requests from data set a pending flag and share one short timer; its tick reaches
// RedrawNow, which puts draw flags on the regions and invalidates the window, and OnPaint then
// calls Draw. The floating grid's place is kept in m_ptFloatOffset, which sizing, dragging and
// moving aside all read.
BEGIN_MESSAGE_MAP(CIoViewChart, CIoViewBase)
ON_WM_SETCURSOR()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_RBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSELEAVE()
ON_MESSAGE(CIoViewChart::kMsgDrawingColor, &CIoViewChart::OnSelfDrawColorMsg)
ON_MESSAGE(CIoViewChart::kMsgDrawAlarmTip, &CIoViewChart::OnDrawAlarmTipMsg)
ON_MESSAGE(0x907, &CIoViewChart::OnToolBarMsg907)
END_MESSAGE_MAP()

BOOL CIoViewChart::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the chart's own painting out of the areas of its child windows, such as the floating
    // grid that lies on top of it.
    cs.style |= WS_CLIPCHILDREN;
    return CIoViewBase::PreCreateWindow(cs);
}

// A return of -1 makes Windows abandon the creation. A failed base or a failed floating grid is
// fatal in this way, while a failed cycle drop-down just leaves its pointer null, so code using it
// has to test the pointer first.
int CIoViewChart::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    m_pTipWnd = std::make_unique<CXTipWnd>();
    m_pTipWnd->Create(this);

    m_pGridFloat = std::make_unique<CGridCtrlSys>();
    m_pGridFloat->SetFullDragAble(TRUE);
    // Created with an empty rectangle; OnSize works out the real size from the rows and columns.
    if (!m_pGridFloat->Create(CRect(0, 0, 0, 0), this, kFloatGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
        m_pGridFloat.reset();
        return -1;
    }
    m_pGridFloat->SetUserCB(this);
    // The grid is put on top of its siblings and hidden. The zeros are ignored because of
    // SWP_NOMOVE and SWP_NOSIZE, and ShowFloatGrid brings the grid up later.
    m_pGridFloat->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    m_pGridFloat->SetListMode(FALSE);
    m_pGridFloat->SetHeaderSort(FALSE);
    if (CGridCellBase* pCell = m_pGridFloat->GetDefaultCell(FALSE, FALSE)) {
        pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pCell->SetTextClr(0xA0A0A0);
        // Background colour 0 of the face: the window lies on the chart in either skin.
        if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
            pSys->SetDefaultBkColor(ESCBackground);
    }
    m_pGridFloat->SetGridLineColor(GetIoViewColor(ESCChartAxisLine));
    m_pGridFloat->SetColumnCount(2);
    m_pGridFloat->SetIoViewBase(this);

    // The cycle drop-down ("更多 ▼"), hidden until its button is pressed.
    m_pCycleDropDown = std::make_unique<CDlgPullDown>(this);
    if (!m_pCycleDropDown->CreatePullDown())
        m_pCycleDropDown.reset();

    // An outline that exists before the window does is kept and just attached to the new window
    // handle.
    if (!m_pKlineOutline)
        m_pKlineOutline = std::make_unique<klineOutline::CKlineOutline>();
    m_pKlineOutline->SetParentWnd(this);
    m_pKlineOutline->SetParams(m_hWnd, true, CSkinManager::GetSkinType(), 100000);
    m_pKlineOutline->SetShowOutline(m_bShowKlineOutline);
    m_pKlineOutline->AddObserver(this);

    // Has to come before the alarm lines below: LoadDrawAlarmCurves puts its curves on
    // m_pRegionMain and returns at once while that is null.
    CreateRegion();
    CreateToolButtons();
    // An embedded chart stops here, so it registers no repeat keys and neither listens for nor
    // loads alarm lines.
    if (m_bEmbedded)
        return 0;
    m_pKeyRepeatFilter->RegisterKeys({VK_DOWN, VK_UP, -2, -1});
    if (m_iChartType == 1) {
        CDrawAlarmManager::Instance()->AddNotify(this);
        LoadDrawAlarmCurves();
    }
    return 0;
}

// Places everything that depends on the client size: first the late region split, then the
// floating grid, the tool buttons and the outline strip, and last the regions themselves, which
// are redrawn at once instead of through the timer.
void CIoViewChart::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // Sizes of zero are passed over, since regions cannot be divided in an empty window. The split
    // flag keeps later size messages from splitting again.
    if (cx > 0 && cy > 0 && (m_uiChartState & kStateCreated) && !(m_uiChartState & kStateSplit)) {
        SplitRegion();
        DoFromXml();
        if (m_bOpenEventPending) {
            // Cleared before the call, so a size message that arises inside it cannot run the
            // pending step twice.
            m_bOpenEventPending = false;
            if (CMainFrame* pMain = CMainFrame::GetGlobal())
                pMain->ShowSpecialIndexInKLine(pMain->GetLastSearchedIndex());
        }
    }
    if (cx > 0 && cy > 0 && m_pGridFloat && m_pGridFloat->GetSafeHwnd()) {
        // Row 0 stands for the height of every row, with 18 used when there are no rows. Five rows
        // of 18 give a grid 90 high; no rows give a height of 0.
        const int iRowHeight = m_pGridFloat->GetRowCount() > 0 ? m_pGridFloat->GetRowHeight(0) : 18;
        const int iHeight = m_pGridFloat->GetRowCount() * iRowHeight;
        // The first column is as wide as the left axis plus one pixel, so the grid's second column
        // starts where the plot does. Without a left axis in the region tree it is 50, which makes
        // the grid 50 + 90 = 140 wide.
        const int iCol0 = (m_pRegionLeftY && m_pRegionLeftY->GetParent()) ? m_pRegionLeftY->GetRectView().Width() + 1 : 50;
        m_pGridFloat->SetColumnWidth(0, iCol0);
        m_pGridFloat->SetColumnWidth(1, 90);
        const int iWidth = iCol0 + 90;
        CRect rc;
        m_pGridFloat->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // The grid stays on the side it was put on: at its offset point (where it was placed
        // or dragged to) unless it was moved aside to the right edge.
        const int x = rc.left <= std::max(0, int(m_ptFloatOffset.x)) ? m_ptFloatOffset.x : cx - iWidth;
        // With an offset x of 60 and a width of 140, a grid found at 60 stays at 60. One found at
        // 660 in a client 800 wide counts as moved aside, and goes to 860 when the client grows to
        // 1000.
        m_pGridFloat->MoveWindow(x, m_ptFloatOffset.y, iWidth, iHeight);
        if (m_pGridFloat->IsWindowVisible()) {
            CRect rcGrid;
            m_pGridFloat->GetClientRect(&rcGrid);
            rcGrid.OffsetRect(m_ptFloatOffset);
            ClipGridCtrlFloat(rcGrid);
        }
    }
    LayoutToolButtons();
    LayoutKlineOutline();
    // The split flag is read again here because the block at the top may have split the regions
    // during this same message.
    if (m_pRegionMain && (m_uiChartState & kStateSplit)) {
        UpdateAxisSize(0);
        m_pRegionMain->ReSizeAll();
        m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
}

// Draws the chart, or puts the drawing off while the view is being dragged or its split is being
// tracked.
void CIoViewChart::OnPaint()
{
    if (!m_pRegionMain) {
        // A chart kind without regions yet paints the view base's face.
        CIoViewBase::OnPaint();
        return;
    }
    // Built before the early returns below on purpose: its constructor validates the update
    // region, and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // Redraw stays locked from here until a later paint gets past this test and unlocks it.
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CFrameWnd* pFrame = GetParentFrame();
    // While the frame is still loading from XML, a paint with draw flags set also queues a whole
    // redraw, so what is loaded after this paint gets drawn too. The present paint still goes on
    // to Draw.
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)) &&
        static_cast<CMPIChildFrame*>(pFrame)->IsLoadingFromXml() && m_pRegionMain->GetDrawFlag() != 0) {
        m_pRegionMain->SetDrawFlag(0x30000000);
        ReDrawAysnc();
    }
    const CRect rcUpdate(dc.m_ps.rcPaint);
    // Points at a local rectangle, so it is valid during Draw alone and has to be null again
    // before this method returns.
    m_pPaintUpdate = &rcUpdate;
    Draw();
    m_pPaintUpdate = nullptr;
}

BOOL CIoViewChart::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Tells Windows the background is done. Erasing here would show as flicker before Draw covers
    // the area.
    return TRUE;
}

// Frees the regions in three steps: collect every pointer, call Destruct on all of them, then
// delete. The same region can be reached through the tree and through a member, so the pointers
// pass through a set, which prevents a double delete.
void CIoViewChart::FreeRegions()
{
    // Gathered before FreeAll, while the tree can still be walked.
    std::vector<CRegion*> aAll;
    if (m_pRegionMain)
        m_pRegionMain->GetAllRegions(aAll);
    for (CRegion* p : {static_cast<CRegion*>(m_pRegionMain), static_cast<CRegion*>(m_pRegionSubAnchor),
                       static_cast<CRegion*>(m_pRegionXAxis), static_cast<CRegion*>(m_pRegionLeftY),
                       static_cast<CRegion*>(m_pRegionRightY), static_cast<CRegion*>(m_pRegionXAxisLeft),
                       static_cast<CRegion*>(m_pRegionXAxisRight)})
        aAll.push_back(p);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        for (CRegion* p : {static_cast<CRegion*>(m_SubRegions[i].m_pSubRegionMain),
                           static_cast<CRegion*>(m_SubRegions[i].m_pSubRegionYLeft),
                           static_cast<CRegion*>(m_SubRegions[i].m_pSubRegionYRight)})
            aAll.push_back(p);
    if (m_pRegionMain)
        m_pRegionMain->FreeAll();
    std::set<CRegion*> aDone;
    // A pass of its own, so that all region objects still exist while any Destruct runs. The
    // insert result is false for a pointer already seen.
    for (CRegion* p : aAll)
        if (p && aDone.insert(p).second) {
            if (auto* c = dynamic_cast<CChartRegion*>(p))
                c->Destruct();
        }
    for (CRegion* p : aDone) {
        // Told before the delete, so the handler still receives a live region.
        if (auto* c = dynamic_cast<CChartRegion*>(p))
            OnChartRegionGone(c);
        delete p;
    }
    m_pRegionMain = m_pRegionSubAnchor = m_pRegionXAxis = m_pRegionLeftY = m_pRegionRightY = nullptr;
    m_pRegionXAxisLeft = m_pRegionXAxisRight = nullptr;
    m_SubRegions.RemoveAll();
    m_mapSubRegionHeight.clear();
    // These would otherwise be left pointing into what was just freed.
    m_pRegionCurrent = nullptr;
    m_pSelectedCurve = nullptr;
    m_pCurveCurrent = nullptr;
    // With both split bits gone, the next non-empty OnSize takes its first branch and divides the
    // window anew.
    m_uiChartState &= ~uint32_t(kStateSplit | kStateSplitDone);
}

// Runs while the window handle is still valid, and the base comes last for that reason. The redraw
// flags are reset because a flag left set means "timer armed" to ReDrawAysnc, which would then
// never start one in a window created again.
void CIoViewChart::OnDestroy()
{
    // The window's timers go with it.
    m_bRedrawWholePending = m_bRedrawNewestPending = false;
    if (m_pKlineOutline) {
        m_pKlineOutline->RemoveObserver(this);
        m_pKlineOutline->SetParentWnd(nullptr);
    }
    if (m_pTipWnd && m_pTipWnd->GetSafeHwnd())
        m_pTipWnd->DestroyWindow();
    if (m_pCycleDropDown && m_pCycleDropDown->GetSafeHwnd())
        m_pCycleDropDown->DestroyWindow();
    if (m_pGridFloat && m_pGridFloat->GetSafeHwnd())
        m_pGridFloat->DeleteAllItems();
    if (m_pRegionMain) {
        // Index 0 is removed until the array is empty, so the loop ends only because each call
        // shortens the array. It runs before FreeRegions, while the regions are still there.
        while (m_MerchParamArray.GetSize() > 0)
            RemoveMerchNodeUserData(0);
        FreeRegions();
    }
    CIoViewBase::OnDestroy();
}

void CIoViewChart::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CIoViewBase::OnShowWindow(bShow, nStatus);
    m_bShown = bShow != FALSE;
}

// The paint and redraw timers return directly; the others leave the switch and are passed on to
// the main region and the base, as are ids not known here.
void CIoViewChart::OnTimer(UINT_PTR nIDEvent)
{
    auto flagAll = [this] {
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    };
    switch (nIDEvent) {
    case kTimerPaint:
        if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            return;  // the timer keeps running until the button is released
        KillTimer(kTimerPaint);
        flagAll();
        PostMessage(WM_PAINT);
        return;
    case kTimerRedrawAsync: {
        KillTimer(kTimerRedrawAsync);
        // A whole redraw wins over a newest-only one. If both were asked for before the tick, one
        // whole redraw serves them.
        const bool bNewestOnly = m_bRedrawNewestPending && !m_bRedrawWholePending;
        // Reset before the redraw, so a request made during RedrawNow finds no armed timer and
        // starts a new one.
        m_bRedrawWholePending = m_bRedrawNewestPending = false;
        RedrawNow(bNewestOnly);
        return;
    }
    case kTimerPaintOnce:
        KillTimer(kTimerPaintOnce);
        flagAll();
        PostMessage(WM_PAINT);
        return;
    case kTimerFloatLeave:
        if (m_pGridFloat && m_pGridFloat->GetSafeHwnd()) {
            CPoint pt;
            ::GetCursorPos(&pt);
            CRect rc;
            m_pGridFloat->GetWindowRect(&rc);
            // Polling is needed because the grid covers the chart: the mouse can go from the grid
            // straight out of the chart without the chart hearing of it. A grid holding the
            // capture, as in a drag, counts as still under the mouse.
            if (!m_pGridFloat->IsWindowVisible() || (!rc.PtInRect(pt) && ::GetCapture() != m_pGridFloat->GetSafeHwnd())) {
                // Asking for a leave notice while the cursor is outside the window makes Windows
                // post WM_MOUSELEAVE at once, so the chart's usual leave handling runs. If the
                // cursor is on the chart, the notice comes when it leaves.
                TRACKMOUSEEVENT tme{};
                tme.cbSize = sizeof(tme);
                tme.dwFlags = TME_LEAVE;
                tme.hwndTrack = GetSafeHwnd();
                tme.dwHoverTime = 1;
                ::TrackMouseEvent(&tme);
                KillTimer(kTimerFloatLeave);
            }
        }
        break;
    case kTimerPendingMerchs:
        KillTimer(kTimerPendingMerchs);
        ProcessPendingMerchs();
        break;
    case kTimerAutoAddExp:
        KillTimer(kTimerAutoAddExp);
        if (CMerch* pExp = FindAccordExpMerch(m_pMerchXml))
            AddCmpMerch(pExp, 0, 1);
        break;
    case kTimerSaneIndex:
        OnSaneIndexTimer(UINT(nIDEvent));
        break;
    default: break;
    }
    if (m_pRegionMain)
        m_pRegionMain->TestTimer(nIDEvent);
    CIoViewBase::OnTimer(nIDEvent);
}

// Returns true when the caller should do nothing more, because the chart cannot be seen and the
// work has been left to the next paint.
bool CIoViewChart::RestWhileHidden()
{
    if (IsNowCanRefreshUI())
        return false;
    // Nothing of it shows (a page under another, a tab behind): no timer and no paint for each
    // push. Everything is flagged, so the paint that comes once it shows draws it whole.
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    // A narrowed paint left over from before would cut down that first full drawing.
    m_bNewestOnlyPaint = false;
    return true;
}

// Asks for a whole redraw soon; many calls before the tick end in one redraw.
void CIoViewChart::ReDrawAysnc()
{
    if (!m_hWnd || RestWhileHidden())
        return;
    // The first request arms the timer; later ones join it. Re-arming at every request would
    // put the redraw off for as long as pushes come faster than the delay.
    const bool bArmed = m_bRedrawWholePending || m_bRedrawNewestPending;
    m_bRedrawWholePending = true;
    // Windows raises delays below 10 ms to 10 ms, so the 3 means "as soon as possible".
    if (!bArmed)
        SetTimer(kTimerRedrawAsync, 3, nullptr);
}

// Asks for a redraw of the last node alone. It shares its timer with ReDrawAysnc, and a whole
// request arriving before the tick overrides it.
void CIoViewChart::ReDrawNewestAsync()
{
    if (!m_hWnd || RestWhileHidden())
        return;
    const bool bArmed = m_bRedrawWholePending || m_bRedrawNewestPending;
    m_bRedrawNewestPending = true;
    if (!bArmed)
        SetTimer(kTimerRedrawAsync, 3, nullptr);
}

// Flags the regions and invalidates either the whole window or the area of the regions and the
// strip.
void CIoViewChart::RedrawNow(bool bNewestOnly)
{
    auto flagAll = [this] {
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
    };
    bNewestOnly = bNewestOnly && m_pRegionMain;
    if (bNewestOnly) {
        m_pRegionMain->SetDrawFlag(ERDFLastNode);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFLastNode);
    } else {
        flagAll();
    }
    // While the user is operating on the main region or a drawing tool is active, the flags are
    // set but nothing is invalidated, so the change appears with the next paint that comes.
    if (m_pRegionMain && !m_pRegionMain->IsMainRegionOperator() && CChartRegion::GetSelfDrawValue() == ESDTNone) {
        if (bNewestOnly) {
            // The regions (a region may lie outside the root's rectangle) and the overview strip
            // below them; the tool bars stay.
            CRect rc = m_pRegionMain->GetRoot()->GetRectView();
            std::vector<CRegion*> aAll;
            m_pRegionMain->GetRoot()->GetAllRegions(aAll);
            // Grows the rectangle over each region: a root of (0,0)-(800,400) and an axis of
            // (0,400)-(800,420) give (0,0)-(800,420).
            for (CRegion* p : aAll)
                if (!p->GetRectView().IsRectEmpty())
                    rc.UnionRect(&rc, &p->GetRectView());
            if (m_pKlineOutline && m_bShowKlineOutline) {
                const CRect rcStrip = m_pKlineOutline->GetOutlineRect();
                rc.UnionRect(&rc, &rcStrip);
            }
            // Set together with the rectangle before the invalidation, so the paint that follows
            // finds both.
            m_bNewestOnlyPaint = true;
            m_rcNewestPaint = rc;
            InvalidateRect(&rc, FALSE);
        } else {
            Invalidate();
        }
    } else if (!m_pRegionMain) {
        Invalidate();
    }
}

// ---- the floating data grid -----------------------------------------------------------------------

void CIoViewChart::ShowFloatGrid(CGridCtrl* pGrid)
{
    if (!pGrid || !pGrid->GetSafeHwnd())
        return;
    if (!pGrid->IsWindowVisible()) {
        pGrid->ShowWindow(SW_SHOW);
        CRect rc;
        pGrid->GetClientRect(&rc);
        // The client rectangle starts at (0,0), so shifting it by the offset gives the grid's
        // place on the chart: 140 by 90 at offset (60,20) becomes (60,20)-(200,110).
        rc.OffsetRect(m_ptFloatOffset);
        ClipGridCtrlFloat(rc);
    }
    pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The point is in the chart's client coordinates and becomes the place to which OnSize returns the
// grid.
void CIoViewChart::OnCtrlMove(CPoint ptTopLeft)
{
    m_ptFloatOffset = ptTopLeft;
    if (m_pGridFloat && m_pGridFloat->GetSafeHwnd()) {
        CRect rc;
        m_pGridFloat->GetClientRect(&rc);
        rc.OffsetRect(m_ptFloatOffset);
        ClipGridCtrlFloat(rc);
    }
}

// Moves the grid out of the way when x, a client coordinate, comes within 3 pixels of it.
// m_ptFloatOffset is left alone, which is how OnSize can tell a grid moved aside from one in its
// own place.
void CIoViewChart::AdjustFloatCtrlPos(int x)
{
    if (!m_pGridFloat || !m_pGridFloat->GetSafeHwnd() || !m_pGridFloat->IsWindowVisible())
        return;
    CRect rcClient, rcGrid;
    GetClientRect(&rcClient);
    m_pGridFloat->GetWindowRect(&rcGrid);
    ScreenToClient(&rcGrid);
    const int w = rcGrid.Width();
    // Both positions have to fit side by side with 3 pixels to spare for each. A grid 140 wide
    // therefore stays put in a client of 286 or less.
    if (2 * w + 6 >= rcClient.Width())
        return;
    if (x < rcGrid.left - 3 || x > rcGrid.right + 3)
        return;
    // A grid on the left (at the edge or its offset point) goes to the right edge and back.
    const int iLeft = rcGrid.left <= std::max(0, int(m_ptFloatOffset.x)) ? rcClient.right - w : 0;
    // In a client 800 wide, a grid of 140 at left 0 goes to 660, and the next time from 660 back
    // to 0.
    rcGrid.OffsetRect(iLeft - rcGrid.left, 0);
    m_pGridFloat->MoveWindow(&rcGrid);
    m_pGridFloat->Invalidate();
    ClipGridCtrlFloat(rcGrid);
}

// Picks a crosshair colour that differs from the background by at least 30 in every channel, so
// the lines stay visible on any skin.
COLORREF CIoViewChart::CrossColorFromBackground(COLORREF clrBack)
{
    // 180 is used when it is far enough away: 0 gives 180. Near 180 the value moves up: 160 gives
    // 210 and 200 gives 230. The highest input of that case, 209, gives 239, so no channel
    // overflows.
    auto channel = [](int c) { return std::abs(c - 180) >= 30 ? 180 : (c <= 180 ? 210 : c + 30); };
    return RGB(channel(GetRValue(clrBack)), channel(GetGValue(clrBack)), channel(GetBValue(clrBack)));
}

// Carries a changed face into the crosshairs and the grid lines. It sets a draw flag but asks for
// no paint itself.
void CIoViewChart::UpdateCrossColor()
{
    const COLORREF clr = CrossColorFromBackground(GetIoViewColor(ESCBackground));
    if (m_pRegionMain)
        m_pRegionMain->SetCrossColor(clr);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        m_SubRegions[i].m_pSubRegionMain->SetCrossColor(clr);
    if (m_pGridFloat)
        m_pGridFloat->SetGridLineColor(GetIoViewColor(ESCChartAxisLine));
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
}

void CIoViewChart::ShowWaterSignet(bool bOn)
{
    m_bShowWaterSignet = bOn;
    if (m_pRegionMain)
        m_pRegionMain->ShowWaterSignet(bOn);
}

// Also used to hide the strip, by giving it an empty rectangle.
void CIoViewChart::LayoutKlineOutline()
{
    if (!m_pKlineOutline || !m_hWnd)
        return;
    m_pKlineOutline->SetShowOutline(m_bShowKlineOutline);
    if (!m_bShowKlineOutline) {
        m_pKlineOutline->SetOutlineRect(0, 0, 0, 0);
        return;
    }
    // Across the client width, below the rectangle the derived view gives its regions (a
    // view showing the strip leaves room for it there), as high as the strip's setting.
    CRect rcClient, rcRegions;
    GetClientRect(&rcClient);
    if (!m_pRegionViewParam || !m_pRegionViewParam->GetViewRegionRect(&rcRegions))
        rcRegions = rcClient;
    // Clamped so that a region rectangle reaching outside the client cannot push the strip out.
    // With regions ending at 560 in a client 600 high and a setting of 60, the strip runs from 560
    // to 600. When no region rectangle is given, it starts at the client's bottom and has no
    // height.
    const int iTop = std::clamp(int(rcRegions.bottom), int(rcClient.top), int(rcClient.bottom));
    m_pKlineOutline->SetOutlineRect(rcClient.left, iTop, rcClient.right,
                                    std::min(iTop + m_iKlineOutlineHeight, int(rcClient.bottom)));
}


// ---- drawn alarm lines ---------------------------------------------------------------------------

void CIoViewChart::LoadDrawAlarmCurves()
{
    if (m_iChartType != 1 || !m_pRegionMain || !m_bShowDrawAlarm)
        return;
    std::vector<_DrawAlarmCurve> aRecords;
    CDrawAlarmManager::Instance()->GetDrawAlarmCurve(aRecords);
    CAbsCenterManager* pCenter = GetCenterManager();
    // Without a centre or merchandise manager every lookup below yields null, and no line is
    // loaded.
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    for (const _DrawAlarmCurve& r : aRecords) {
        CMerch* pMerch = pMerchs ? pMerchs->FindMerch(r.m_Condition.m_StrCode, r.m_Condition.m_iMarketId) : nullptr;
        if (!pMerch)
            continue;  // a line of an unknown merchandise is not shown
        auto* pNode = new CSelfDrawNode;
        pNode->m_iAlarmId = r.m_iId;
        // Type 0 is a line and any other value a channel; FindDrawAlarmCurve maps it the same way
        // and would miss the curve if the two differed.
        pNode->m_eType = r.m_Condition.m_iType != 0 ? ESDTAlarmChannel : ESDTAlarmLine;
        pNode->m_iTime1 = r.m_aTime[0];
        pNode->m_iTime2 = r.m_aTime[1];
        pNode->m_fPrice1 = r.m_aPrice[0];
        pNode->m_fPrice2 = r.m_aPrice[1];
        pNode->m_iAlarmNumber = r.m_Condition.m_iNumber;
        pNode->m_StrMerchCode = r.m_Condition.m_StrCode;
        pNode->m_iMarketId = r.m_Condition.m_iMarketId;
        pNode->m_pMerch = pMerch;
        auto* pCurve = new CSelfDrawCurve(m_pRegionMain);
        pCurve->SetNode(pNode);
        m_pRegionMain->AddSelfDrawCurve(pCurve);
    }
}

// Finds the curve for a record by market, code, number, kind and id, all of which must match. The
// index given back is -1 when nothing is found, and otherwise holds until the region's curve list
// changes.
CSelfDrawCurve* CIoViewChart::FindDrawAlarmCurve(const _DrawAlarmCurve& Record, int* pIndex)
{
    if (pIndex)
        *pIndex = -1;
    if (!m_pRegionMain)
        return nullptr;
    const int eType = Record.m_Condition.m_iType != 0 ? ESDTAlarmChannel : ESDTAlarmLine;
    const std::vector<CSelfDrawCurve*>& a = m_pRegionMain->m_aSelfDrawCurves;
    // Searched from the end, so among equal entries the one added last is found.
    for (int i = int(a.size()) - 1; i >= 0; --i) {
        CSelfDrawCurve* p = a[size_t(i)];
        if (!p || !p->BeDrawAlarmCurve())
            continue;
        const CSelfDrawNode* n = p->GetNode();
        if (!n || !n->m_pMerch)
            continue;
        if (n->m_pMerch->GetMarketId() == Record.m_Condition.m_iMarketId &&
            n->m_pMerch->GetCode() == Record.m_Condition.m_StrCode && n->m_iAlarmNumber == Record.m_Condition.m_iNumber &&
            n->m_eType == eType && n->m_iAlarmId == Record.m_iId) {
            if (pIndex)
                *pIndex = i;
            return p;
        }
    }
    return nullptr;
}

// ---- the edited-content map ----------------------------------------------------------------------

CFormularContent* CIoViewChart::GetEditedContent(CChartRegion* pRegion)
{
    if (!pRegion || m_mapEditedContent.empty())
        return nullptr;
    auto it = m_mapEditedContent.find(pRegion);
    return it != m_mapEditedContent.end() ? it->second : nullptr;
}

// Takes out the map entry without deleting the content it points to.
void CIoViewChart::RemoveEditedContent(CChartRegion* pRegion)
{
    auto it = m_mapEditedContent.find(pRegion);
    if (it != m_mapEditedContent.end() && it->second)
        m_mapEditedContent.erase(it);
}
