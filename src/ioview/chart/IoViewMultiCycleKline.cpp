/*
 * Shows one merchandise in a grid of K-line child charts, where a grid of four or six charts gives
 * each cell its own time interval. FromXml reads the grid size, rebuilds the charts and hands them
 * the merchandise; ToXml writes the same values back. A change of merchandise comes in through
 * OnVDataMerchChanged, from settings or the mouse wheel, and is passed on to the charts. Mouse
 * messages are seen first in PreTranslateMessage, which picks the active chart and moves the hover
 * frame in the gaps between cells. The chart list, the active index and the hover rectangle are
 * shared by nearly all of this, and the list owns its charts.
 */
#include "ioview/chart/IoViewMultiCycleKline.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CIoViewMultiCycleKline, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMultiCycleKline, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewMultiCycleKline::OnMouseLeave)
    ON_MESSAGE(0x600, &CIoViewMultiCycleKline::OnHotKeyMsg)
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

std::string McUtf8(const CString& Str)
{
    // The string copies the text before the temporary converter, which holds the buffer, goes
    // away.
    return std::string(CT2A(Str, CP_UTF8));
}

// A null pointer gives an empty string, so the result of TinyXML's Attribute, null for a missing
// attribute, can be passed in directly.
CString McWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// Gives null when there is no main window or it is of another class, so callers test the result
// before use.
CMainFrame* McMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// The context menu's commands, carried out by the main frame for the active view.
constexpr UINT kMcCmdBack = 34015;
constexpr UINT kMcCmdChooseMerch = 34004;
constexpr UINT kMcMenuId = 285;
const UINT kMcMenuIcons[] = {CMainFrame::kMenuImagesBitmap, 20, 16, kMcCmdBack, 34800, 34800, 34006, 34007, 0};

}  // namespace

CIoViewMultiCycleKline::CIoViewMultiCycleKline() = default;

// Covers a view that is deleted without OnDestroy having run; after OnDestroy the list is empty
// and this does nothing.
CIoViewMultiCycleKline::~CIoViewMultiCycleKline()
{
    DestroyChildCharts();
}

// ---- window ---------------------------------------------------------------------------------------------

int CIoViewMultiCycleKline::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int iResult = CIoViewBase::OnCreate(lpCreateStruct);
    if (iResult == -1)
        return -1;
    InitialIoViewFace(this);
    // The background fill in OnPaint covers the whole client area; with this style it leaves out
    // the area of the visible charts instead of painting over them.
    ModifyStyle(0, WS_CLIPCHILDREN);
    return iResult;
}

// The hot keys are given back and the charts destroyed while this window still exists, before the
// base class handles the message.
void CIoViewMultiCycleKline::OnDestroy()
{
    RegisterHotKeyTarget(0, EHKTCount);
    DestroyChildCharts();
    CIoViewBase::OnDestroy();
}

// The charts are moved first, then the view is painted at once, so that the gaps are drawn for the
// new layout.
void CIoViewMultiCycleKline::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Reports the background as erased, since OnPaint fills it through a memory DC; erasing here as
// well would make the view flicker.
BOOL CIoViewMultiCycleKline::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewMultiCycleKline::OnPaint()
{
    // Must be made before the early returns: its constructor validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    // A grid of no cells paints nothing at all, not even the background.
    if (m_iRowCount < 1 || m_iColumnCount < 1)
        return;
    CRect rc;
    GetClientRect(&rc);
    CMemDC dcMem(&dc, &rc);
    dcMem.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    // Draws the frame again from the stored rectangle, because the fill has just covered what
    // TrackHover painted directly. An empty rectangle draws nothing.
    DrawFrameRect(&dcMem, m_rcHoverFrame, CSkinManager::Ins()->GetOneColor(kHoverSkinColor));
}

// Used both to draw the frame and, in the background colour, to wipe it out, so both passes must
// follow the same lines with the same pen width.
void CIoViewMultiCycleKline::DrawFrameRect(CDC* pDC, const CRect& rc, COLORREF clr)
{
    if (!pDC || rc.IsRectEmpty())
        return;
    Gdiplus::Graphics Graphics(pDC->GetSafeHdc());
    Gdiplus::Pen Pen(Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr)), 1.0f);
    // The fifth point repeats the first to close the outline, as DrawLines does not join the ends
    // itself.
    const Gdiplus::Point aPoints[5] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom},
                                       {rc.left, rc.bottom}, {rc.left, rc.top}};
    Graphics.DrawLines(&Pen, aPoints, 5);
}

// ---- the charts -------------------------------------------------------------------------------------------

std::vector<int> CIoViewMultiCycleKline::CyclesForChartCount(int iCount)
{
    if (iCount == 4)
        return {ENTIMinute5, ENTIMinute30, ENTIDay, ENTIWeek};
    if (iCount == 6)
        return {ENTIMinute, ENTIMinute5, ENTIMinute15, ENTIMinute30, ENTIMinute60, ENTIDay};
    return {};
}

// Returns the cells row by row, the order in which CreateChildCharts fills the chart list, so that
// cell i belongs to chart i.
std::vector<CRect> CIoViewMultiCycleKline::CalcCellRects(const CRect& rcClient, int iRows, int iColumns)
{
    std::vector<CRect> aCells;
    if (iRows <= 0 || iColumns <= 0)
        return aCells;
    CRect rc = rcClient;
    if (rc.Height() / 2 != 0)
        rc.bottom -= 1;
    if (rc.Width() / 2 != 0)
        rc.right -= 1;
    // Two pixels per row and column are kept back for gaps. If rc is 801 wide and 601 high with 2
    // rows and 2 columns, a cell is (801 - 4) / 2 = 398 wide and (601 - 4) / 2 = 298 high. Pixels
    // lost in the integer division stay empty at the right and bottom.
    const int iCellHeight = (rc.Height() - 2 * iRows) / iRows;
    const int iCellWidth = (rc.Width() - 2 * iColumns) / iColumns;
    aCells.reserve(size_t(iRows) * size_t(iColumns));
    // One pixel of margin at the outer edge and two between cells leave room for the hover frame.
    // In the example above the rows run from 1 to 299 and from 301 to 599.
    int iTop = rc.top + 1;
    for (int r = 0; r < iRows; ++r) {
        const int iBottom = iTop + iCellHeight;
        int iLeft = rc.left + 1;
        for (int c = 0; c < iColumns; ++c) {
            const int iRight = iLeft + iCellWidth;
            aCells.emplace_back(iLeft, iTop, iRight, iBottom);
            iLeft = iRight + 2;
        }
        iTop = iBottom + 2;
    }
    return aCells;
}

// Appends to the list without emptying it, so DestroyChildCharts has to come first when a grid is
// being replaced.
void CIoViewMultiCycleKline::CreateChildCharts()
{
    if (m_iRowCount <= 0 || m_iColumnCount <= 0)
        return;
    for (int r = 0; r < m_iRowCount; ++r)
        for (int c = 0; c < m_iColumnCount; ++c) {
            auto* pChart = new CIoViewKLine();
            pChart->SetCenterManager(GetCenterManager());
            // The chart's bars: the cycle tool bar on top, no merchandise or indicator bar.
            pChart->m_bShowTopToolBar = true;
            pChart->m_iTopMerchBarHeight = 0;
            pChart->m_bShowIndexToolBar = false;
            pChart->m_bShowExpBtn = false;
            pChart->m_iEnableRightY = 1;
            // The windows start without WS_VISIBLE and with an empty rectangle: RecalcLayout gives
            // them their place and OnVDataMerchChanged shows them. Ids count row by row, so in a
            // grid of 3 columns row 1, column 2 gets kChartIdBase + 5.
            if (m_hWnd)
                pChart->CControlBase::Create(WS_CHILD, this, CRect(0, 0, 0, 0), UINT(kChartIdBase + r * m_iColumnCount + c));
            m_aCharts.push_back(pChart);
        }
    // The default indexes are added later by OnTimer, once the charts have had time to receive a
    // merchandise and curves of their own.
    if (m_hWnd)
        SetTimer(kTimerDefaultIndexes, kTimerDefaultIndexesMs, nullptr);
    SetActiveChild(m_iActiveIndex);
    RecalcLayout();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewMultiCycleKline::DestroyChildCharts()
{
    std::vector<CIoViewKLine*> aCharts;
    // The member list is emptied before any window goes, because DestroyWindow sends messages
    // synchronously and a handler running then must not find a chart that is half destroyed or
    // deleted.
    aCharts.swap(m_aCharts);
    for (CIoViewKLine* pChart : aCharts) {
        if (pChart->GetSafeHwnd())
            pChart->DestroyWindow();
        delete pChart;
    }
    // The frame surrounded a chart that no longer exists; left set, it would be painted again by
    // the next OnPaint.
    m_rcHoverFrame.SetRectEmpty();
}

void CIoViewMultiCycleKline::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const std::vector<CRect> aCells = CalcCellRects(rcClient, m_iRowCount, m_iColumnCount);
    // Both limits are tested, as the grid size can be set while the list holds fewer charts or
    // none.
    for (size_t i = 0; i < aCells.size() && i < m_aCharts.size(); ++i)
        if (m_aCharts[i]->GetSafeHwnd())
            m_aCharts[i]->MoveWindow(aCells[i], TRUE);
}

// An index outside the list changes nothing. The old chart loses its flag before the new one gets
// it, so choosing the chart that is already active still ends with the flag set.
void CIoViewMultiCycleKline::SetActiveChild(int iIndex)
{
    if (m_aCharts.empty() || iIndex < 0 || iIndex >= GetChartCount())
        return;
    if (CIoViewKLine* pOld = GetChart(m_iActiveIndex)) {
        pOld->SetActiveFlag(FALSE);
        if (pOld->GetSafeHwnd())
            pOld->ReDrawAysnc();
    }
    CIoViewKLine* pChart = m_aCharts[size_t(iIndex)];
    // The chart counts as active only while this view is the active one in the frame. Otherwise
    // just the index is remembered, and OnIoViewActive sets the flag later.
    pChart->SetActiveFlag(m_hWnd && IsActiveInFrame() ? TRUE : FALSE);
    m_iActiveIndex = iIndex;
    if (pChart->GetSafeHwnd())
        pChart->ReDrawAysnc();
}

CIoViewBase* CIoViewMultiCycleKline::GetActiveIoView()
{
    return GetChart(m_iActiveIndex);
}

// Takes a point in this view's client coordinates. A point in the gap between two cells gives
// null, as does one on a chart's right or bottom edge, which PtInRect leaves out.
CIoViewKLine* CIoViewMultiCycleKline::HitTestChild(const CPoint& pt)
{
    for (CIoViewKLine* pChart : m_aCharts) {
        if (!pChart->GetSafeHwnd())
            continue;
        CRect rc;
        pChart->GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (rc.PtInRect(pt))
            return pChart;
    }
    return nullptr;
}

// A chart may hold windows of its own, such as a tool bar, so a message sent to a descendant
// counts for the chart too. Gives -1 for this view itself and for foreign windows.
int CIoViewMultiCycleKline::ChartIndexOfWindow(HWND hWnd) const
{
    for (size_t i = 0; i < m_aCharts.size(); ++i) {
        const HWND hChart = m_aCharts[i]->GetSafeHwnd();
        if (hChart && (hWnd == hChart || ::IsChild(hChart, hWnd)))
            return int(i);
    }
    return -1;
}

// ---- merchandise ----------------------------------------------------------------------------------------------

void CIoViewMultiCycleKline::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (!pMerch)
        return;
    // Only a reference is kept, never deleted here; ToXml saves it and OnTimer tests it.
    m_pMerchXml = pMerch;
    const int iCount = GetChartCount();
    for (CIoViewKLine* pChart : m_aCharts) {
        if (pChart->GetSafeHwnd())
            pChart->ShowWindow(SW_SHOW);
        pChart->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        if (m_bShowFlag)
            pChart->OnVDataForceUpdate();
    }
    const std::vector<int> aCycles = CyclesForChartCount(iCount);
    // The intervals are set only after each chart has the merchandise, as they are written into
    // the first entry of the chart's parameter array. If the first chart has no entry, the step is
    // left out for the whole grid.
    if (aCycles.empty() || m_aCharts.empty() || m_aCharts[0]->m_MerchParamArray.GetSize() < 1)
        return;
    for (int i = 0; i < iCount; ++i) {
        CIoViewKLine* pChart = m_aCharts[size_t(i)];
        if (pChart->m_MerchParamArray.GetSize() < 1 || !pChart->m_MerchParamArray[0])
            continue;
        T_MerchNodeUserData* pData = pChart->m_MerchParamArray[0];
        // The interval is stored in the entry and also passed to SetTimeInterval; the title is set
        // last so that it is made from the new interval.
        pData->m_eTimeIntervalFull = E_NodeTimeInterval(aCycles[size_t(i)]);
        pChart->SetTimeInterval(pData, E_NodeTimeInterval(aCycles[size_t(i)]));
        pChart->SetCurveTitle(pData);
    }
}

void CIoViewMultiCycleKline::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerDefaultIndexes) {
        CIoViewBase::OnTimer(nIDEvent);
        return;
    }
    // Stopped before anything else, so the timer fires once per CreateChildCharts, even when there
    // is no merchandise yet and nothing is added.
    KillTimer(kTimerDefaultIndexes);
    if (!m_pMerchXml || m_aCharts.empty())
        return;
    CIoViewKLine* pFirst = m_aCharts[0];
    bool bHasCurves = false;
    try {
        // The first chart stands for the whole grid: one curve in its main sub region means that
        // indexes are present, and adding the defaults would double them. An exception while
        // reading counts as no curves.
        bHasCurves = pFirst->m_SubRegions.GetSize() > 0 && pFirst->m_SubRegions[0].m_pSubRegionMain &&
                     pFirst->m_SubRegions[0].m_pSubRegionMain->GetCurveNum() > 0;
    } catch (...) {
        bHasCurves = false;
    }
    if (bHasCurves)
        return;
    for (CIoViewKLine* pChart : m_aCharts) {
        pChart->AddShowIndex(L"MA", 0, 0, 0);
        // VOL goes into sub region 1, which has to be added first. When that fails the loop ends,
        // and the charts that follow get no defaults.
        if (!pChart->AddSubRegion(1, 1, 0, 0))
            break;
        pChart->AddShowIndex(L"VOL", 1, 0, 0);
    }
}

// Steps from the merchandise of the first chart, which may differ from the one in another cell
// after a hot key has changed only the active chart.
void CIoViewMultiCycleKline::StepMerchByWheel(bool bUp)
{
    if (m_aCharts.empty())
        return;
    // The order of the list that GetResourceReort returns is preferred; without one, this view's
    // own GetNextMerch decides.
    CIoViewBase* pOrder = GetResourceReort();
    if (!pOrder)
        pOrder = this;
    CMerch* pNext = pOrder->GetNextMerch(m_aCharts[0]->GetMerchXml(), bUp ? 1 : 0);
    CMainFrame* pMain = McMainFrame();
    if (pMain) {
        if (pNext)
            pMain->ChangeGroupViewsMerch(this, pNext);
        // Runs even when there is no next merchandise, and after the group change, so m_pMerchXml
        // may already be the new one here.
        pMain->OnViewMerchChangedFinish(this, m_pMerchXml, nullptr);
    }
    if (!pNext)
        return;
    // The frame hands the merchandise on to a view of a group; a view alone takes it here.
    if (m_pMerchXml != pNext)
        OnVDataMerchChanged(pNext->GetMarketId(), pNext->GetCode(), pNext);
    // Brings in line the charts that still show something else, for instance when m_pMerchXml was
    // already equal to pNext and the call above was skipped.
    for (CIoViewKLine* pChart : m_aCharts)
        if (pChart->GetMerchXml() != pNext) {
            pChart->OnVDataMerchChanged(pNext->GetMarketId(), pNext->GetCode(), pNext);
            pChart->OnVDataForceUpdate();
        }
}

// wParam carries a heap object that this method takes over. Each path must either free it or pass
// it on, exactly once.
LRESULT CIoViewMultiCycleKline::OnMsgHotKey(WPARAM wParam, LPARAM lParam)
{
    auto* pKeyIn = reinterpret_cast<CHotKey*>(wParam);
    if (!pKeyIn)
        return 0;
    // PostMessage returns before the frame reads the key, so the object must stay alive on that
    // path; with no frame to take it, it is deleted here.
    if (pKeyIn->m_eHotKeyType != EHKTMerch && pKeyIn->m_eHotKeyType != EHKTIndex) {
        if (CMainFrame* pMain = McMainFrame())
            pMain->PostMessage(0x600, wParam, lParam);
        else
            delete pKeyIn;
        return 0;
    }
    // From here on the key is freed on every return. It must stay below the forwarding branch,
    // which hands the pointer away.
    const std::unique_ptr<CHotKey> pKey(pKeyIn);
    RegisterHotKeyTarget(1, EHKTCount);
    if (pKey->m_eHotKeyType == EHKTIndex) {
        for (CIoViewKLine* pChart : m_aCharts)
            pChart->AddShowIndex(pKey->m_StrParam, 1, 0, 0);
        return 1;
    }
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (!pMerchs || !pMerchs->FindMerch(pKey->m_StrParam, pKey->m_iMarketId, pMerch))
        return 1;
    if (!pMerch)
        return 0;
    // A typed merchandise goes straight to the active chart alone, then the frame is told. An
    // index, by contrast, is added to every chart above.
    if (CIoViewKLine* pChart = GetChart(m_iActiveIndex)) {
        pChart->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        pChart->OnVDataForceUpdate();
    }
    if (CMainFrame* pMain = McMainFrame())
        pMain->OnViewMerchChanged(this, pMerch, nullptr);
    return 1;
}

// ---- activation -----------------------------------------------------------------------------------------------

void CIoViewMultiCycleKline::OnIoViewActive()
{
    // Asks the frame instead of assuming activity, so a call that comes while another view is
    // active sets the flag to FALSE and takes no hot keys.
    m_bActive = m_hWnd && IsActiveInFrame() ? TRUE : FALSE;
    if (CIoViewKLine* pChart = GetChart(m_iActiveIndex)) {
        pChart->SetActiveFlag(m_bActive);
        if (pChart->GetSafeHwnd())
            pChart->ReDrawAysnc();
    }
    CIoViewBase::OnIoViewActive();
    if (m_bActive)
        RegisterHotKeyTarget(1, EHKTCount);
    RequestLastIgnoredReqData();
    if (m_hWnd) {
        Invalidate();
        SetFocus();
    }
}

void CIoViewMultiCycleKline::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (CIoViewKLine* pChart = GetChart(m_iActiveIndex))
        pChart->SetActiveFlag(FALSE);
    // Gives back the hot keys taken in OnIoViewActive, so that keys typed later no longer come to
    // this view.
    RegisterHotKeyTarget(0, EHKTCount);
    if (m_hWnd)
        Invalidate();
}

// ---- input ----------------------------------------------------------------------------------------------------

void CIoViewMultiCycleKline::EraseHoverFrame()
{
    if (m_rcHoverFrame.IsRectEmpty() || !m_hWnd)
        return;
    CClientDC dc(this);
    // Paints over the old lines directly, with no repaint of the view. The rectangle is emptied
    // only afterwards, since it tells where the lines are.
    DrawFrameRect(&dc, m_rcHoverFrame, GetIoViewColor(ESCBackground));
    m_rcHoverFrame.SetRectEmpty();
}

void CIoViewMultiCycleKline::TrackHover(const CPoint& ptClient)
{
    if (CIoViewKLine* pChart = HitTestChild(ptClient)) {
        CRect rc;
        pChart->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // One pixel outwards puts the frame into the gap around the chart, where the chart's own
        // drawing cannot cover it. A chart from 401 to 799 gets a frame from 400 to 800.
        rc.InflateRect(1, 1);
        // Redraws only when the mouse has reached another chart or the layout has changed, not on
        // each move. Over a gap the last frame stays.
        if (rc != m_rcHoverFrame) {
            EraseHoverFrame();
            CClientDC dc(this);
            DrawFrameRect(&dc, rc, CSkinManager::Ins()->GetOneColor(kHoverSkinColor));
            m_rcHoverFrame = rc;
        }
    }
    // A leave request serves for one WM_MOUSELEAVE only. The flag avoids asking on every move, and
    // OnMouseLeave clears it so that the next move asks again.
    if (!m_bTrackingLeave && m_hWnd) {
        TRACKMOUSEEVENT Tme{};
        Tme.cbSize = sizeof(Tme);
        Tme.dwFlags = TME_LEAVE;
        Tme.hwndTrack = m_hWnd;
        Tme.dwHoverTime = 100;
        m_bTrackingLeave = ::TrackMouseEvent(&Tme) != FALSE;
    }
}

// MFC offers a message here before it is dispatched, also when it is meant for a child window, so
// the view can react to input on its charts. Apart from the wheel, messages go on to the base
// class.
BOOL CIoViewMultiCycleKline::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    switch (pMsg->message) {
    case WM_MOUSEWHEEL: {
        if (m_aCharts.empty())
            return TRUE;
        // Up: the previous merchandise of the order, down: the next one.
        const short zDelta = short(HIWORD(pMsg->wParam));
        // The high word is signed: a notch down arrives as 0xFF88, which is 65416 unsigned but
        // -120 as a short. Only the sign is used, so one message is one step however large the
        // delta is.
        StepMerchByWheel(zDelta > 0);
        return TRUE;
    }
    case WM_MOUSEMOVE: {
        // The casts to short keep negative coordinates, which occur on a captured mouse or left of
        // the window.
        CPoint pt(short(LOWORD(pMsg->lParam)), short(HIWORD(pMsg->lParam)));
        if (pMsg->hwnd && pMsg->hwnd != m_hWnd)
            ::MapWindowPoints(pMsg->hwnd, m_hWnd, &pt, 1);
        TrackHover(pt);
        break;
    }
    case WM_MOUSELEAVE:
        if (pMsg->hwnd == m_hWnd)
            EraseHoverFrame();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // A press in a chart makes it the active one; the chart takes the press itself.
        const int i = ChartIndexOfWindow(pMsg->hwnd);
        // The test for a change spares two redraws when the press and its release fall in the
        // chart that is already active.
        if (i >= 0 && i != m_iActiveIndex)
            SetActiveChild(i);
        break;
    }
    case WM_LBUTTONDBLCLK: {
        const int i = ChartIndexOfWindow(pMsg->hwnd);
        if (i >= 0) {
            SetActiveChild(i);
            OnChartDoubleClick(m_aCharts[size_t(i)]);
        }
        break;
    }
    default:
        break;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewMultiCycleKline::OnLButtonDown(UINT nFlags, CPoint point)
{
    CIoViewKLine* pChart = HitTestChild(point);
    if (!pChart)
        return;
    for (int i = 0; i < GetChartCount(); ++i)
        if (m_aCharts[size_t(i)] == pChart)
            SetActiveChild(i);
    CRect rc;
    pChart->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The chart expects its own coordinates: with its left edge at 401, a click at x = 450 is
    // passed on as 49.
    pChart->ShowStrategyInfoAtPoint(nFlags, point.x - rc.left, point.y - rc.top);
}

void CIoViewMultiCycleKline::OnLButtonUp(UINT nFlags, CPoint point)
{
    CIoViewKLine* pChart = HitTestChild(point);
    if (!pChart)
        return;
    for (int i = 0; i < GetChartCount(); ++i)
        if (m_aCharts[size_t(i)] == pChart)
            SetActiveChild(i);
    CRect rc;
    pChart->GetWindowRect(&rc);
    ScreenToClient(&rc);
    pChart->OnLButtonUp(nFlags, CPoint(point.x - rc.left, point.y - rc.top));
}

void CIoViewMultiCycleKline::OnMouseMove(UINT nFlags, CPoint point)
{
    // Only the active chart follows the mouse here; a move over another cell is ignored.
    CIoViewKLine* pChart = GetChart(m_iActiveIndex);
    if (!pChart || !pChart->GetSafeHwnd())
        return;
    CRect rc;
    pChart->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (rc.PtInRect(point))
        pChart->SyncCrossOnMouseMove(nFlags, CPoint(point.x - rc.left, point.y - rc.top));
}

LRESULT CIoViewMultiCycleKline::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTrackingLeave = false;
    return 0;
}

// Opens the merchandise of the chart in the frame's chart page, then carries the chart's interval
// over to the K-line view that is active there. Without a main frame or a merchandise nothing
// opens.
void CIoViewMultiCycleKline::OnChartDoubleClick(CIoViewKLine* pChart)
{
    CMainFrame* pMain = McMainFrame();
    CMerch* pMerch = pChart ? pChart->GetMerchXml() : nullptr;
    if (!pMain || !pMerch)
        return;
    pMain->ShowMerchChart(33352, pMerch->GetCode(), pMerch->GetMarketId(), 1);
    // The K-line view of the page opened takes the cycle of the chart clicked.
    auto* pActive = DYNAMIC_DOWNCAST(CIoViewKLine, pMain->GetActiveIoView());
    // After the page change the active view may be of another kind, this same chart, or one with
    // no parameters yet; there is then nothing to carry over.
    if (!pActive || pActive == pChart || pActive->m_MerchParamArray.GetSize() < 1 ||
        pChart->m_MerchParamArray.GetSize() < 1)
        return;
    T_MerchNodeUserData* pFrom = pChart->m_MerchParamArray[0];
    T_MerchNodeUserData* pTo = pActive->m_MerchParamArray[0];
    if (!pFrom || !pTo || pFrom->m_eTimeIntervalFull == pTo->m_eTimeIntervalFull)
        return;
    // A user-defined interval is complete only with its multiple, so that is copied before
    // SetTimeInterval uses the entry. The other intervals need no extra value.
    if (pFrom->m_eTimeIntervalFull == ENTIDayUser)
        pTo->m_iTimeUserMultipleDays = pFrom->m_iTimeUserMultipleDays;
    else if (pFrom->m_eTimeIntervalFull == ENTIMinuteUser)
        pTo->m_iTimeUserMultipleMinutes = pFrom->m_iTimeUserMultipleMinutes;
    pActive->SetTimeInterval(pTo, pFrom->m_eTimeIntervalFull);
    pActive->SetCurveTitle(pTo);
    pActive->RequestViewData();
    pActive->ReDrawAysnc();
}

void CIoViewMultiCycleKline::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnChartDoubleClick(GetChart(m_iActiveIndex));
    CIoViewBase::OnLButtonDblClk(nFlags, point);
}

void CIoViewMultiCycleKline::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CIoViewKLine* pChart = GetChart(m_iActiveIndex)) {
        if (nChar == VK_UP)
            pChart->OnKeyUp();
        else if (nChar == VK_DOWN)
            pChart->OnKeyDown();
    }
    // The base class gets the key too, including the arrows the chart has just handled.
    CIoViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CIoViewMultiCycleKline::OnContextMenu(CWnd*, CPoint point)
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kMcMenuId))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // Removes from the back, because each removal moves the later items up: going forward, item 1
    // would become item 0 and be skipped.
    for (int i = 3; i >= 0; --i)
        pPopup->RemoveMenu(UINT(i), MF_BYPOSITION);
    Menu.LoadToolBar(kMcMenuIcons);
    CLanguage& Lang = CLanguage::GetInistance();
    pPopup->AppendODMenu(Lang.TranslateText(L"IoViewMultiCycleKline_680_0", L"返回"), MF_OWNERDRAW, kMcCmdBack);
    pPopup->AppendODMenu(Lang.TranslateText(L"IoViewMultiCycleKline_681_0", L"选择商品"), MF_OWNERDRAW, kMcCmdChooseMerch);
    // Windows sends -1, -1 when the menu is opened from the keyboard; it then appears at the mouse
    // pointer.
    if (point.x == -1 && point.y == -1)
        ::GetCursorPos(&point);
    CWnd* pOwner = AfxGetMainWnd();
    // The main window is the owner, so it receives the chosen command; this view is used only when
    // there is none.
    pPopup->TrackPopupMenu(0x40, point.x, point.y, pOwner ? pOwner : this);
    Menu.DestroyMenu();
}

// ---- settings ---------------------------------------------------------------------------------------------------

bool CIoViewMultiCycleKline::FromXml(TiXmlElement* pElement)
{
    // An element of another name or view type is refused before any member has changed.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || McWide(pszType) != CIoViewManager::GetIoViewString(this))
        return false;
    // A missing attribute keeps the present size. Text that is no number becomes 0, and
    // CreateChildCharts then makes no charts.
    if (const char* psz = pElement->Attribute("RowCount"))
        m_iRowCount = std::atoi(psz);
    if (const char* psz = pElement->Attribute("ColumnCount"))
        m_iColumnCount = std::atoi(psz);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = McWide(pElement->Attribute(GetXmlElementAttrMerchCode()));
    CMerch* pMerch = nullptr;
    if (CAbsCenterManager* pCenter = GetCenterManager())
        if (CMerchManager* pMerchs = pCenter->GetMerchManager())
            pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    // A second load rebuilds the grid: the old charts go first.
    DestroyChildCharts();
    CreateChildCharts();
    // Has to follow the creation of the charts, since the merchandise is handed to those in the
    // list. If none was found, the new charts stay hidden until one arrives.
    if (pMerch)
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    return true;
}

CString CIoViewMultiCycleKline::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), McUtf8(CIoViewManager::GetIoViewString(this)).c_str());
    Element.SetAttribute("RowCount", m_iRowCount);
    Element.SetAttribute("ColumnCount", m_iColumnCount);
    // The temporary UTF-8 string lives to the end of the statement, long enough for TinyXML to
    // copy it. Without a merchandise a fixed code and market id are written, so both attributes
    // are present when FromXml reads them.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? McUtf8(m_pMerchXml->GetCode()).c_str() : "0001");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : 2002);
    return FinishIoViewXml(Element);
}
