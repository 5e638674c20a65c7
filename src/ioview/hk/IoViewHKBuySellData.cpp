/*
 * Shows a Hong Kong broker panel that works in two modes: the broker queue of one merchandise, or
 * the buy and sell positions of one broker. m_iMode decides which grids are visible, laid out and
 * refilled. Update callbacks and timers lead to UpdateBrokerQueue or UpdateBrokerData, which fill
 * the grids from data already held by the merchandise or the center manager. A double click on a
 * queue cell opens that broker's positions, and one on a position cell goes back to a queue. Mode,
 * merchandise and broker number have to be set before the grids are shown and filled, because
 * those steps read them.
 */
#include "ioview/hk/IoViewHKBuySellData.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "common/MemDC.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/DlgFavBroker.h"
#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include "stores/FavBrokerStore.h"
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewHKBuySellData, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKBuySellData, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewHKBuySellData::OnMouseLeave)
    ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellData::kGridQueueId, &CIoViewHKBuySellData::OnQueueDblClk)
    ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellData::kGridBuyId, &CIoViewHKBuySellData::OnPositionDblClk)
    ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellData::kGridSellId, &CIoViewHKBuySellData::OnPositionDblClk)
    ON_COMMAND_RANGE(41001, 45000, &CIoViewHKBuySellData::OnBrokerCommand)
    ON_COMMAND_RANGE(34505, 34507, &CIoViewHKBuySellData::OnBrokerCommand)
    ON_MESSAGE(CIoViewHKBuySellData::kMsgDelayedStart, &CIoViewHKBuySellData::OnMsgDelayedStart)
END_MESSAGE_MAP()

namespace {

} // namespace

CIoViewHKBuySellData::CIoViewHKBuySellData()
{
    // OnEraseBkgnd tests m_rcTitle for emptiness and draws no title or divider lines until
    // RecalcLayout has set real rectangles.
    m_rcTitle.SetRectEmpty();
    m_rcBuy.SetRectEmpty();
    m_rcSell.SetRectEmpty();
    // The store keeps this pointer, so the destructor has to take it out again; otherwise a later
    // follow change would reach a destroyed view.
    CFavBrokerStore::Instance()->AddListener(this);
}

CIoViewHKBuySellData::~CIoViewHKBuySellData()
{
    CFavBrokerStore::Instance()->RemoveListener(this);
}

// ---- seams ------------------------------------------------------------------------------------------------

DWORD CIoViewHKBuySellData::SendViewRequest(CMmiCommBase& Req, bool bForce)
{
    // RequestViewDataEx and SendBrokerRequest both send through here, so the force flag is mapped
    // to 1 or 0 in one place.
    return DoRequestViewData(Req, bForce ? 1 : 0, 1);
}

void CIoViewHKBuySellData::NotifyFrameMerchChanged(CMerch* pMerch)
{
    // With a CMainFrame the change goes to the frame, naming this view as its source. Without one
    // the view applies the change to itself; a null pMerch then becomes market -1 with an empty
    // code, which OnVDataMerchChanged ignores.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pMain->OnViewMerchChanged(this, pMerch, nullptr);
    else
        OnVDataMerchChanged(pMerch ? pMerch->GetMarketId() : -1, pMerch ? pMerch->GetCode() : CString(), pMerch);
}

void CIoViewHKBuySellData::TrackBrokerMenu(CNewMenu& Menu, CPoint ptScreen)
{
    // The main window owns the menu, so the chosen command is sent to it first and not to this
    // view.
    Menu.TrackPopupMenu(TPM_VERTICAL, ptScreen.x, ptScreen.y, AfxGetMainWnd());
}

bool CIoViewHKBuySellData::GetFrameBroker(CString& StrBroker)
{
    return HkGetFrameBroker(StrBroker);
}

bool CIoViewHKBuySellData::SetFrameBroker(const CString& StrBroker)
{
    return HkSetFrameBroker(StrBroker);
}

void CIoViewHKBuySellData::RunFavBrokerDialog()
{
    CDlgFavBroker::ShowFavBrokerDialog();
}

// ---- creation ---------------------------------------------------------------------------------------------

int CIoViewHKBuySellData::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    CalcTitleHeight();
    HkCreatePanelGrid(m_GridQueue, this, kGridQueueId, this, kQueueCols, kQueueRows, true);
    const COLORREF clrFace = GetIoViewColor(ESCBackground);
    m_ScrollV.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED | SBS_VERT, this, CRect(0, 0, 0, 0), kScrollVId);
    m_ScrollH.Create(WS_CHILD | WS_VISIBLE | XSBS_SKINNED | SBS_HORZ, this, CRect(0, 0, 0, 0), kScrollHId);
    // The bars are children of this view but take the queue grid as their owner, and SetScrollBar
    // below ties the grid back to them. Their start rectangle is empty, and RecalcLayout decides
    // whether they show.
    for (CXScrollBar* pBar : {&m_ScrollV, &m_ScrollH}) {
        pBar->SetScrollRange(0, 10, TRUE);
        pBar->SetOwnerWnd(&m_GridQueue);
        pBar->SetFaceChemeColor(clrFace);
    }
    m_GridQueue.SetScrollBar(&m_ScrollH, &m_ScrollV);
    HkCreatePanelGrid(m_GridBuy, this, kGridBuyId, this, kPositionCols, kPositionRows, true);
    HkCreatePanelGrid(m_GridSell, this, kGridSellId, this, kPositionCols, kPositionRows, true);
    // Column 1 is the last one before the ask side, which UpdateBrokerQueue starts at column 2, so
    // it gets other draw flags than the rest. OnVDataMerchChanged sets the same flags again and
    // has to be kept in step.
    for (int r = 0; r < kQueueRows; ++r)
        for (int c = 0; c < kQueueCols; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridQueue.GetCell(r, c)))
                c == 1 ? pCell->SetCellRectDrawFlag(8, 0) : pCell->SetCellRectDrawFlag(0, 1);
    if (m_iMode == kModeBroker) {
        m_GridBuy.ExpandRowsToFit(TRUE);
        m_GridSell.ExpandRowsToFit(TRUE);
    } else {
        m_GridQueue.ExpandRowsToFit(TRUE);
    }
    // This only seeds the member with a default. The grid fill, the follow map and the
    // notification for it come later, when OnMsgDelayedStart passes it through
    // OnVDataMerchChanged.
    m_pMerchXml = HkFindMerch(m_pAbsCenterManager, L"00001", 2002);
    // Posted and not sent, so the handler runs from the message loop after OnCreate has returned.
    PostMessage(kMsgDelayedStart, 0, 0);
    return 0;
}

void CIoViewHKBuySellData::ShowModeWindows()
{
    // The window checks below let this run before the children exist. Call it before filling the
    // queue, since UpdateBrokerQueue returns at once while its grid is invisible.
    const int iQueue = m_iMode == kModeQueue ? SW_SHOW : SW_HIDE;
    const int iBroker = m_iMode == kModeBroker ? SW_SHOW : SW_HIDE;
    for (CWnd* p : {static_cast<CWnd*>(&m_GridQueue), static_cast<CWnd*>(&m_ScrollV), static_cast<CWnd*>(&m_ScrollH)})
        if (::IsWindow(p->GetSafeHwnd()))
            p->ShowWindow(iQueue);
    for (CWnd* p : {static_cast<CWnd*>(&m_GridBuy), static_cast<CWnd*>(&m_GridSell)})
        if (::IsWindow(p->GetSafeHwnd()))
            p->ShowWindow(iBroker);
}

LRESULT CIoViewHKBuySellData::OnMsgDelayedStart(WPARAM, LPARAM)
{
    ShowModeWindows();
    // Broker mode needs just the right windows shown here; m_pMerchXml keeps its value for a later
    // return to the queue.
    if (m_iMode == kModeBroker)
        return 0;
    // OnVDataMerchChanged returns early when handed the merchandise already in m_pMerchXml.
    // Clearing the member first makes the kept one count as new, so the full load runs. If it is
    // refused for lacking the panel flag, the member stays null and the row sizing below is
    // skipped.
    CMerch* pKept = m_pMerchXml;
    m_pMerchXml = nullptr;
    if (pKept)
        OnVDataMerchChanged(pKept->GetMarketId(), pKept->GetCode(), pKept);
    if (m_pMerchXml)
        m_GridQueue.AutoSizeRows();
    CalcTitleHeight();
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_GridQueue.Refresh();
    m_ScrollV.SetScrollPos(0, TRUE);
    m_ScrollH.SetScrollPos(0, TRUE);
    return 0;
}

void CIoViewHKBuySellData::OnDestroy()
{
    KillTimer(kTimerPoll);
    CIoViewBase::OnDestroy();
}

// ---- layout and painting -----------------------------------------------------------------------------------

void CIoViewHKBuySellData::CalcTitleHeight()
{
    // RecalcLayout uses the height measured here, so after a font change this has to run first. A
    // text 16 pixels high gives m_iTitleHeight 26 and a title strip of 52.
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    m_iTitleHeight = dc.GetTextExtent(CString(L"测试")).cy + 10;
    dc.SelectObject(pOld);
}

void CIoViewHKBuySellData::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect C;
    GetClientRect(&C);
    // With no client area there is nothing to divide up, and the rectangles of the last layout
    // stay as they are.
    if (C.Width() < 1 || C.Height() < 1)
        return;
    const int t = m_iTitleHeight;
    // For a client area of 400 by 300 and a title height of 26, the title covers y 0 to 52, the
    // buy half is x 0 to 199 and the sell half x 201 to 400, both from y 53 down. The gaps leave
    // room for the dotted lines that OnEraseBkgnd draws at y 52 and x 199.
    m_rcTitle = CRect(C.left, C.top, C.right, C.top + 2 * t);
    m_rcBuy = CRect(C.left, C.top + 2 * t + 1, C.left + C.Width() / 2 - 1, C.bottom);
    m_rcSell = CRect(m_rcBuy.right + 2, C.top + 2 * t + 1, C.right, C.bottom);
    if (m_iMode == kModeBroker) {
        m_GridBuy.MoveWindow(&m_rcBuy);
        m_GridSell.MoveWindow(&m_rcSell);
        m_GridBuy.AutoSize(0);
        m_GridSell.AutoSize(0);
        // The buy grid is measured on behalf of both, so the two halves are stretched together or
        // not at all. Height is handled the same way below.
        if (m_rcBuy.Width() >= m_GridBuy.GetVirtualWidth()) {
            m_GridBuy.ExpandColumnsToFit(TRUE);
            m_GridSell.ExpandColumnsToFit(TRUE);
        }
        if (m_rcBuy.Height() >= m_GridBuy.GetVirtualHeight()) {
            m_GridBuy.ExpandRowsToFit(TRUE);
            m_GridSell.ExpandRowsToFit(TRUE);
        }
    } else {
        CRect rcGrid(C.left, C.top + 2 * t + 1, C.right, C.bottom);
        const CRect rcV(C.right - kBarSize, C.top, C.right, C.bottom - kBarSize);
        const CRect rcH(C.left, C.bottom - kBarSize, C.right, C.bottom);
        // Rows share the height down to the text's own; below that the bar scrolls them.
        HkFitRows(m_GridQueue, rcGrid.Height(), std::max(1, m_iTitleHeight - 8));
        if (m_GridQueue.GetVirtualHeight() > rcV.Height()) {
            m_ScrollV.ShowWindow(SW_SHOW);
            rcGrid.right = rcV.left;
        } else {
            // The bar goes back to its minimum before it is hidden; otherwise the grid could stay
            // scrolled with no bar left to bring the first rows back.
            m_ScrollV.ScrollToMin();
            m_ScrollV.ShowWindow(SW_HIDE);
        }
        if (m_GridQueue.GetVirtualWidth() > C.Width()) {
            m_ScrollH.ShowWindow(SW_SHOW);
            rcGrid.bottom = rcH.top;
        } else {
            m_ScrollH.ScrollToMin();
            m_ScrollH.ShowWindow(SW_HIDE);
        }
        m_GridQueue.MoveWindow(&rcGrid);
        m_GridQueue.ExpandRowsToFit(TRUE);
        // Equal shares by integer division: a remainder smaller than the column count stays unused
        // at the right edge.
        for (int c = 0; c < m_GridQueue.GetColumnCount(); ++c)
            m_GridQueue.SetColumnWidth(c, rcGrid.Width() / m_GridQueue.GetColumnCount());
    }
    Invalidate();
}

void CIoViewHKBuySellData::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

CString CIoViewHKBuySellData::GetTitleText() const
{
    CString Str = L" ";
    // Broker numbers are padded to four digits, so 123 shows as [0123 - name], and a broker the
    // manager can't find leaves the name blank. In queue mode the text is the merchandise's
    // Chinese name and code, or a single space while there is no merchandise.
    if (m_iMode == kModeBroker) {
        CString StrName;
        CBrokerInfo Info;
        if (m_pAbsCenterManager && m_pAbsCenterManager->GetBrokerByNo(int(m_lBroker), Info))
            StrName = CUtilTool::GetBrokerName(Info);
        Str.Format(L"[%04d - %s]", int(m_lBroker), StrName.GetString());
    } else if (m_pMerchXml) {
        Str.Format(L"[%s - %s]", m_pMerchXml->m_MerchInfo.m_StrMerchCnName.GetString(), m_pMerchXml->GetCode().GetString());
    }
    return Str;
}

void CIoViewHKBuySellData::OnPaint()
{
    // The paint DC has to be created even when the view is invisible, because it validates the
    // update region; without that Windows would keep sending WM_PAINT. Title and lines are drawn
    // in OnEraseBkgnd.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag())
        LockRedraw();
    else
        UnLockRedraw();
}

BOOL CIoViewHKBuySellData::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    if (!m_rcTitle.IsRectEmpty()) {
        CMemDC dcMem(pDC, &rc);
        dcMem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
        dcMem.SetTextColor(GetIoViewColor(ESCPanelValue));
        dcMem.SetBkMode(TRANSPARENT);
        CFont* pOldFont = dcMem.SelectObject(GetIoViewFontObject(ESFNormal));
        CPen Pen(PS_DOT, 1, GetIoViewColor(ESCPanelDotLine));
        CPen* pOldPen = dcMem.SelectObject(&Pen);
        // This line falls into the one-pixel row that RecalcLayout leaves free between the title
        // strip and the grids.
        dcMem.MoveTo(m_rcTitle.left, m_rcTitle.bottom);
        dcMem.LineTo(m_rcTitle.right, m_rcTitle.bottom);
        if (m_iMode == kModeBroker) {
            dcMem.MoveTo(m_rcBuy.right, m_rcBuy.top);
            dcMem.LineTo(m_rcBuy.right, m_rcBuy.bottom);
        }
        // The strip is two title heights tall and the text is centred in the upper one.
        CRect rcText(m_rcTitle.left, m_rcTitle.top, m_rcTitle.right, m_rcTitle.top + m_iTitleHeight);
        dcMem.DrawText(GetTitleText(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // Pen is declared after dcMem and so destroyed before it; the old pen has to be back in
        // the DC by then.
        dcMem.SelectObject(pOldPen);
        dcMem.SelectObject(pOldFont);
    }
    // A hidden scroll bar doesn't paint its own area, so that area is filled with the background
    // here.
    if (m_iMode == kModeQueue)
        for (CXScrollBar* pBar : {&m_ScrollV, &m_ScrollH})
            if (::IsWindow(pBar->GetSafeHwnd()) && !pBar->IsWindowVisible()) {
                CRect rcBar;
                pBar->GetWindowRect(&rcBar);
                ScreenToClient(&rcBar);
                pDC->FillSolidRect(&rcBar, GetIoViewColor(ESCBackground));
            }
    // TRUE tells Windows that the background is done, so no default erase follows and wipes out
    // the title.
    return TRUE;
}

// ---- merchandise and requests ----------------------------------------------------------------------------------

void CIoViewHKBuySellData::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // Passing the current merchandise again does nothing, which also stops a loop if a
    // notification sent below comes back with the same pointer. To force a reload, reset
    // m_pMerchXml first, as OnMsgDelayedStart does.
    if (!pMerch || pMerch == m_pMerchXml || !(pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFHkPanel))
        return;
    // Member and follow map are set before the notification and the refill, since
    // UpdateBrokerQueue reads both.
    m_pMerchXml = pMerch;
    m_mapFollow = CFavBrokerStore::Instance()->GetBrokers(pMerch);
    NotifyMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    // UpdateBrokerQueue leaves the grid untouched while the new merchandise has no level 2 data.
    // Without blanking the cells, the brokers of the previous merchandise would stay on screen
    // under the new title.
    auto Clear = [](CGridCtrlSys& Grid) {
        for (int r = 0; r < Grid.GetRowCount(); ++r)
            for (int c = 0; c < Grid.GetColumnCount(); ++c)
                Grid.SetItemText(r, c, L"");
    };
    if (m_iMode == kModeBroker) {
        Clear(m_GridBuy);
        Clear(m_GridSell);
    } else {
        Clear(m_GridQueue);
        for (int r = 0; r < m_GridQueue.GetRowCount(); ++r)
            for (int c = 0; c < m_GridQueue.GetColumnCount(); ++c)
                if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridQueue.GetCell(r, c)))
                    c == 1 ? pCell->SetCellRectDrawFlag(8, 0) : pCell->SetCellRectDrawFlag(0, 1);
    }
    // The list is replaced, not extended, so the view attends to one merchandise at a time.
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKinds));
    // Both throttles start afresh, so an interval begun for the previous merchandise doesn't hold
    // back the first updates of the new one.
    HkPriceThrottleReset(m_PriceThrottle, m_hWnd);
    HkBrokerThrottleReset(m_BrokerThrottle, m_hWnd);
    // In broker mode the queue grid is hidden and both calls return at once; ShowBrokerQueue fills
    // it when the mode changes.
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    if (m_iMode == kModeBroker) {
        m_GridBuy.Refresh();
        m_GridSell.Refresh();
    } else {
        m_GridQueue.Refresh();
    }
}

void CIoViewHKBuySellData::RequestViewDataEx(bool bForce)
{
    if (!m_pMerchXml)
        return;
    CMmiReqRealtimeLevel2 Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(Req, bForce);
    // The broker directory of the market, for the names in tips and the follow commands.
    if (IsHKStock(m_pMerchXml)) {
        CMmiReqBroker ReqBroker;
        ReqBroker.m_iBreedId = m_pMerchXml->m_Market.m_Breed.m_iBreedId;
        ReqBroker.m_iMarketId = m_pMerchXml->GetMarketId();
        SendViewRequest(ReqBroker, bForce);
    }
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewHKBuySellData::SendBrokerRequest()
{
    // One broker and one market per request. ShowBrokerData sends the first, and the poll timer
    // repeats it while broker mode lasts.
    CMmiReqBrokerBuySell Req;
    Req.m_aBrokers.Add(int(m_lBroker));
    Req.m_aMarkets.Add(m_iBrokerMarketId);
    SendViewRequest(Req, false);
}

void CIoViewHKBuySellData::ShowBrokerData(long lBroker)
{
    // Expects a created window. Mode and broker number come first because every step below depends
    // on them. The two fills use what the manager already holds, and OnVDataBrokerBuySellUpdate
    // refills the grids when newer data arrives.
    m_iMode = kModeBroker;
    KillTimer(kTimerPoll);
    m_lBroker = lBroker;
    ShowModeWindows();
    SendBrokerRequest();
    UpdateBrokerData(true);
    UpdateBrokerData(false);
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The old timer was stopped above, so the poll interval counts from this request.
    SetTimer(kTimerPoll, kTimerPollMs, nullptr);
}

void CIoViewHKBuySellData::ShowBrokerQueue(long lMarketId, const CString& StrText, int iShowNumber, int iNotify)
{
    m_iMode = kModeQueue;
    m_iShowNumber = iShowNumber;
    if (m_hWnd)
        KillTimer(kTimerPoll);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    CMerch* pMerch = m_pMerchXml;
    if (m_pAbsCenterManager) {
        // The text of a position cell starts with the code: 00001-NAME gives 00001, and a text
        // without a dash is taken whole. If the market has no such code, pMerch stays the
        // merchandise already shown.
        const int iDash = StrText.Find(L'-');
        const CString StrCode = iDash >= 0 ? StrText.Left(iDash) : StrText;
        if (CMerch* pFound = HkFindMerch(m_pAbsCenterManager, StrCode, int(lMarketId)))
            pMerch = pFound;
    }
    m_lBroker = -1;
    // The grid has to be visible before the fill below; coming from broker mode, the two calls at
    // the top returned without doing anything because it was still hidden.
    ShowModeWindows();
    // With iNotify 0 the merchandise found above is not passed on, and the panel keeps the one it
    // has.
    if (iNotify && pMerch)
        NotifyFrameMerchChanged(pMerch);
    // The queue of the shown merchandise (again: the names may have been switched).
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    RecalcLayout();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- grids ------------------------------------------------------------------------------------------------------

void CIoViewHKBuySellData::UpdateBrokerQueue(bool bBid, bool bInvalidate)
{
    // Invisible grids are skipped, so callers may call this in either mode without testing it
    // first.
    if (!::IsWindow(m_GridQueue.GetSafeHwnd()) || !m_GridQueue.IsWindowVisible() || !m_pMerchXml ||
        !m_pMerchXml->m_pRealtimeLevel2)
        return;
    // A fill done now restarts the throttle. A caller that wants the next interval to count from
    // this fill has to record it afterwards.
    HkBrokerThrottleReset(m_BrokerThrottle, m_hWnd);
    HkQueueSide Side;
    // Side points straight at the level 2 list of the merchandise; it is used within this call and
    // not kept.
    Side.pList = bBid ? &m_pMerchXml->m_pRealtimeLevel2->m_aBuyDetails : &m_pMerchXml->m_pRealtimeLevel2->m_aSellDetails;
    Side.bBid = bBid;
    Side.iRows = kQueueRows;
    Side.iEntries = kQueueEntries;
    Side.iFirstCol = bBid ? 0 : 2;
    Side.iShowNumber = m_iShowNumber;
    HkFillQueueSide(m_GridQueue, m_pAbsCenterManager, Side, m_mapFollow);
    // Callers that fill both sides mostly pass true for the second one, so the cells are
    // invalidated once both are filled.
    if (bInvalidate)
        m_GridQueue.InvalidateCellRect(CCellRange(0, 0, kQueueRows - 1, kQueueCols - 1));
    m_GridQueue.Refresh();
}

void CIoViewHKBuySellData::UpdateBrokerData(bool bBuy)
{
    // A true result asks for a new layout, which sizes both position grids again to their
    // contents.
    if (HkFillBrokerPositions(bBuy ? m_GridBuy : m_GridSell, m_pAbsCenterManager, int(m_lBroker), bBuy, false))
        RecalcLayout();
}

// ---- listener and timers ---------------------------------------------------------------------------------------

void CIoViewHKBuySellData::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // An update that comes too soon is dropped here, not queued. The broker throttle timer in
    // OnTimer calls this method again, and it then reads the newest lists.
    if (HkBrokerThrottled(m_BrokerThrottle, pMerch, m_hWnd))
        return;
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
    // Has to follow the two fills, because UpdateBrokerQueue resets the throttle and would wipe
    // out an earlier record.
    HkBrokerThrottleRecord(m_BrokerThrottle, pMerch);
}

void CIoViewHKBuySellData::OnVDataBrokerBuySellUpdate(long lBrokerId)
{
    // Answers to an earlier poll can arrive after the user has moved to another broker or back to
    // the queue; they are ignored.
    if (m_iMode != kModeBroker || lBrokerId != m_lBroker)
        return;
    UpdateBrokerData(true);
    UpdateBrokerData(false);
}

void CIoViewHKBuySellData::OnVDataRealtimePricePush(CMerch*, const T_QuotePushFlag*)
{
    // The board shows no price: a push only keeps the throttle's clock.
    if (!HkPriceThrottled(m_PriceThrottle, m_hWnd))
        HkPriceThrottleRecord(m_PriceThrottle);
}

void CIoViewHKBuySellData::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHkTimerPriceThrottle) {
        HkPriceThrottleReset(m_PriceThrottle, m_hWnd);
    } else if (nIDEvent == kHkTimerBrokerThrottle) {
        // The reset has to precede the call, or the throttle could refuse this update as well. A
        // null m_pMerchXml is harmless because the method checks for it.
        HkBrokerThrottleReset(m_BrokerThrottle, m_hWnd);
        OnVDataRealtimeLevel2Update(m_pMerchXml);
    } else if (nIDEvent == kTimerPoll) {
        // A poll tick that finds the view back in queue mode ends the timer and sends nothing.
        if (m_iMode == kModeBroker)
            SendBrokerRequest();
        else
            KillTimer(kTimerPoll);
    }
}

LRESULT CIoViewHKBuySellData::OnMouseLeave(WPARAM, LPARAM)
{
    return 0;
}

void CIoViewHKBuySellData::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Climbs the parent chain to the nearest CPlexarView and zooms that one; the search ends there
    // even if the cast to CIoViewBase fails.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        for (CWnd* p = GetParent(); p; p = p->GetParent())
            if (p->IsKindOf(CRuntimeClass::FromName(L"CPlexarView"))) {
                if (auto* pHost = dynamic_cast<CIoViewBase*>(p))
                    pMain->ToggleViewZoom(pHost);
                break;
            }
    CIoViewBase::OnLButtonDblClk(nFlags, point);
}

void CIoViewHKBuySellData::OnQueueDblClk(NMHDR* pNotify, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    auto* pGrid = reinterpret_cast<NM_GRIDVIEW*>(pNotify);
    if (!pGrid || !m_GridQueue.GetCell(pGrid->iRow, pGrid->iColumn))
        return;
    // In the queue grid the item data is a broker number; zero or a negative value means the cell
    // has no broker to open.
    const LPARAM lData = m_GridQueue.GetItemData(pGrid->iRow, pGrid->iColumn);
    if (lData > 0)
        ShowBrokerData(long(lData));
}

void CIoViewHKBuySellData::OnPositionDblClk(NMHDR* pNotify, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    auto* pGrid = reinterpret_cast<NM_GRIDVIEW*>(pNotify);
    if (!pGrid)
        return;
    // Both position grids share this handler, and the control id tells which one was clicked.
    // Their item data is a market id, unlike the broker number in the queue grid, and the cell
    // text supplies the code.
    CGridCtrlSys& Grid = pNotify->idFrom == kGridBuyId ? m_GridBuy : m_GridSell;
    if (!Grid.GetCell(pGrid->iRow, pGrid->iColumn))
        return;
    const LPARAM lData = Grid.GetItemData(pGrid->iRow, pGrid->iColumn);
    const CString StrText = Grid.GetItemText(pGrid->iRow, pGrid->iColumn);
    // A spread marker and an empty cell lead nowhere.
    if (lData == -1 || lData == 0 || StrText.IsEmpty())
        return;
    ShowBrokerQueue(long(lData), StrText, 1, 1);
}

// ---- menu and commands -----------------------------------------------------------------------------------------

bool CIoViewHKBuySellData::ShowBrokerMenuAt(CPoint ptScreen)
{
    if (!::IsWindow(m_GridQueue.GetSafeHwnd()))
        return false;
    CRect rcGrid;
    m_GridQueue.GetWindowRect(&rcGrid);
    // Cell rectangles are relative to the grid, so its screen origin is subtracted: with the grid
    // at (100, 200), a click at (130, 260) becomes (30, 60).
    const CPoint pt(ptScreen.x - rcGrid.left, ptScreen.y - rcGrid.top);
    int iRow = -1, iCol = -1;
    for (int r = 0; r < m_GridQueue.GetRowCount() && iRow < 0; ++r)
        for (int c = 0; c < m_GridQueue.GetColumnCount(); ++c) {
            CRect rcCell;
            if (m_GridQueue.GetCellRect(r, c, &rcCell) && rcCell.PtInRect(pt)) {
                iRow = r, iCol = c;
                break;
            }
        }
    // A click outside the cells returns false, and PreTranslateMessage passes the message on to
    // the base class.
    if (iRow < 0)
        return false;
    const LPARAM lData = m_GridQueue.GetItemData(iRow, iCol);
    const CString StrName = lData > 0 ? HkBrokerName(m_pAbsCenterManager, int(lData)) : CString();
    // The menu command carries just an id, so the broker name is left with the frame, where
    // OnBrokerCommand fetches it again. For a cell without a broker the name is empty.
    if (!SetFrameBroker(StrName))
        return false;
    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return true;
    HkBuildBrokerMenu(Menu, StrName, m_iShowNumber, m_mapFollow);
    AppendIoViewGroupMenu(&Menu);
    TrackBrokerMenu(Menu, ptScreen);
    Menu.DestroyMenu();
    return true;
}

BOOL CIoViewHKBuySellData::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_RBUTTONDOWN) {
        // A hosted view swallows the right click in both modes, so neither its own menu nor the
        // base class sees it.
        if (m_bHosted)
            return TRUE;
        if (m_iMode == kModeQueue) {
            CPoint pt;
            ::GetCursorPos(&pt);
            if (ShowBrokerMenuAt(pt))
                return TRUE;
        }
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHKBuySellData::OnBrokerCommand(UINT nID)
{
    // The message map routes two wide id ranges here, but just these two commands are acted on.
    // Following a broker needs both a merchandise and the name stored by ShowBrokerMenuAt.
    if (nID == kHkCmdFollowBroker) {
        CString StrBroker;
        if (m_pMerchXml && GetFrameBroker(StrBroker))
            HkToggleFollowBroker(m_pAbsCenterManager, m_pMerchXml, StrBroker, m_mapFollow);
    } else if (nID == kHkCmdFavBrokers) {
        RunFavBrokerDialog();
    }
}

void CIoViewHKBuySellData::ToggleBrokerNameShow()
{
    m_iShowNumber = m_iShowNumber ? 0 : 1;
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

void CIoViewHKBuySellData::OnBrokerFollowChanged()
{
    // The fill works from m_mapFollow and doesn't ask the store, so the map has to be read again
    // before the refill.
    m_mapFollow = CFavBrokerStore::Instance()->GetBrokers(m_pMerchXml);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

// ---- notifications ---------------------------------------------------------------------------------------------

bool CIoViewHKBuySellData::UiNotifyUpdate()
{
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    if (m_iMode == kModeBroker) {
        m_GridBuy.Refresh();
        m_GridSell.Refresh();
    } else {
        m_GridQueue.Refresh();
    }
    return false;
}

void CIoViewHKBuySellData::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kind 0 measures the title and lays out again. Kind 1 refills and refreshes the grids, and
    // kind 2 does that and also reloads the scroll bars and the layout. Other kinds end with the
    // base class call.
    if (iKind == 0) {
        CalcTitleHeight();
        RecalcLayout();
        return;
    }
    if (iKind != 1 && iKind != 2)
        return;
    UpdateBrokerQueue(true, iKind == 2);
    UpdateBrokerQueue(false, iKind == 2);
    if (m_iMode == kModeBroker) {
        m_GridBuy.Refresh();
        m_GridSell.Refresh();
    } else {
        m_GridQueue.Refresh();
    }
    if (iKind == 2) {
        m_ScrollV.InitResurceId(FALSE);
        m_ScrollH.InitResurceId(FALSE);
        CalcTitleHeight();
        RecalcLayout();
    }
    if (m_hWnd)
        Invalidate();
}

// ---- XML and frame -------------------------------------------------------------------------------------------------

bool CIoViewHKBuySellData::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    if (!HkReadViewXml(this, pElement, iMarketId, StrCode))
        return false;
    // The window checks allow loading before the grids are created; OnCreate makes the same row
    // expansion itself.
    if (m_iMode == kModeBroker) {
        if (::IsWindow(m_GridBuy.GetSafeHwnd()))
            m_GridBuy.ExpandRowsToFit(TRUE);
        if (::IsWindow(m_GridSell.GetSafeHwnd()))
            m_GridSell.ExpandRowsToFit(TRUE);
    } else if (::IsWindow(m_GridQueue.GetSafeHwnd())) {
        m_GridQueue.ExpandRowsToFit(TRUE);
    }
    CalcTitleHeight();
    // An unknown code yields a null merchandise, which is ignored, so the previous one stays. If
    // the code names the default seeded in OnCreate, this call does nothing either, and
    // OnMsgDelayedStart completes the load in queue mode.
    OnVDataMerchChanged(iMarketId, StrCode, HkFindMerch(m_pAbsCenterManager, StrCode, iMarketId));
    return true;
}

CString CIoViewHKBuySellData::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    HkWriteViewXml(Element, this, m_pMerchXml);
    AddXmlExtraAttributes(Element);
    return FinishIoViewXml(Element);
}

void CIoViewHKBuySellData::AddXmlExtraAttributes(TiXmlElement& Element)
{
    Element.SetAttribute("filter", "0.000000");
}

void CIoViewHKBuySellData::SetChildFrameTitle()
{
    HkSetViewFrameTitle(this, m_pMerchXml);
}

void CIoViewHKBuySellData::OnIoViewActive()
{
    // The flag is updated before the notification here, while OnIoViewDeactive notifies first and
    // clears it afterwards; code reached from the notification sees the flag accordingly.
    m_bActive = IsActiveInFrame();
    int iActive = 1;
    NotifyActiveState(&iActive);
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
}

void CIoViewHKBuySellData::OnIoViewDeactive()
{
    int iActive = 0;
    NotifyActiveState(&iActive);
    m_bActive = FALSE;
}
