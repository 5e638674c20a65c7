/*
 * Shows the price panel of one Hong Kong merchandise: a tab strip on top, a grid of values below
 * it, and a button that switches the grid between a few rows and its full height. Creation builds
 * the child windows and posts a start message, and OnVDataMerchChanged then takes over the
 * merchandise, rebuilds the attend list and sends a request when it is a warrant. Data callbacks
 * end in OnVDataRealtimePriceUpdate, which drops foreign merchandise and refills the grid. Font,
 * skin, size and expand changes end in RecalcLayout, which places the children from the row
 * height. m_pMerchXml, m_pUnderlying and the attend list describe the current merchandise and have
 * to change together.
 */
#include "ioview/hk/IoViewHKPrice.h"

#include "app/CfmManager.h"
#include "app/FrameState.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/HkBrokerQueue.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewHKPrice, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKPrice, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewHKPrice::OnMouseLeave)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_GETMINMAXINFO()
    ON_NOTIFY(NM_RCLICK, CIoViewHKPrice::kGridId, &CIoViewHKPrice::OnGridNothing)
    ON_NOTIFY(NM_CLICK, CIoViewHKPrice::kGridId, &CIoViewHKPrice::OnGridNothing)
    ON_NOTIFY(NM_DBLCLK, CIoViewHKPrice::kGridId, &CIoViewHKPrice::OnGridNothing)
    ON_NOTIFY(LVN_BEGINLABELEDIT, CIoViewHKPrice::kGridId, &CIoViewHKPrice::OnGridBeginLabelEdit)
    ON_MESSAGE(CIoViewHKPrice::kMsgDelayedStart, &CIoViewHKPrice::OnMsgDelayedStart)
END_MESSAGE_MAP()

namespace {

constexpr UINT HkpMenuResource = 500;
constexpr int HkpDefaultMarket = 2002;
const wchar_t* const HkpDefaultCode = L"00001";

// Gives null when the center or its merchandise manager is absent, so callers may pass the view's
// center pointer unchecked but must test the result.
CMerch* HkpFindMerch(CAbsCenterManager* pCenter, const CString& StrCode, int iMarketId)
{
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(StrCode, iMarketId) : nullptr;
}

// Climbs the parent chain starting above pWnd, so the window itself is never the answer. Null
// means that no ancestor is of the wanted class, or that pWnd is null.
CPlexarView* HkpParentPlexarView(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pView;
    return nullptr;
}

CMPIChildFrame* HkpParentChildFrame(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p))
            return pFrame;
    return nullptr;
}

// Returns an owning string, because the buffer inside CT2A lives only until the end of the
// expression that creates it.
std::string HkpUtf8(const CString& Str)
{
    return std::string(CT2A(Str, CP_UTF8));
}

} // namespace

CIoViewHKPrice::CIoViewHKPrice() : m_Grid(0, 0, 0, 0), m_PriceTab(this)
{
    // CRect leaves its members uninitialised by default, so the rectangle is emptied before
    // RecalcLayout assigns the real one.
    m_rcGrid.SetRectEmpty();
}

CIoViewHKPrice::~CIoViewHKPrice()
{
    // The view owns both pictures. The expand button is handed plain pointers to them, so whoever
    // replaces a picture must also give the button the new one.
    delete m_pImageCollapsed;
    delete m_pImageExpanded;
}

// Common way out for the requests of this view; bForce becomes the 1 or 0 that DoRequestViewData
// takes as its second argument.
DWORD CIoViewHKPrice::SendViewRequest(CMmiCommBase& Req, bool bForce)
{
    return DoRequestViewData(Req, bForce ? 1 : 0, 1);
}

// ---- creation --------------------------------------------------------------------------------------------

int CIoViewHKPrice::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes Windows destroy the window and fail its creation. The
    // center is tested first because the lookup and the later requests go through it.
    if (!m_pAbsCenterManager || CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pMerchXml = HkpFindMerch(m_pAbsCenterManager, HkpDefaultCode, HkpDefaultMarket);
    InitialIoViewFace(this);
    m_TipWnd.Create(this);
    ResetGrid();
    // Has to come before CreateButton, which is given the collapsed picture as its starting image.
    LoadButtonImages();
    // The skin draws these two pictures in one state each.
    m_BtnExpand.CreateButton(L"", CRect(0, 0, 0, 0), this, m_pImageCollapsed, 1, kCmdExpand, nullptr, nullptr, L"");
    m_BtnExpand.SetClientDC(TRUE);
    m_BtnExpand.SetShowCaption(FALSE, FALSE);
    // Posted rather than sent, so the real start runs from the message loop after this handler has
    // returned.
    PostMessage(kMsgDelayedStart, 0, 0);
    // The listener is registered by raw pointer; OnDestroy takes it off again so that the mark
    // manager does not keep a pointer to a view that is gone.
    CMarkManager::Instance().AddMerchMarkChangeListener(this);
    OnVDataRealtimePriceUpdate(m_pMerchXml);
    return 0;
}

LRESULT CIoViewHKPrice::OnMsgDelayedStart(WPARAM, LPARAM)
{
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.ShowWindow(SW_SHOW);
    // OnVDataMerchChanged returns at once when it is given the merchandise already held. Clearing
    // the member first makes the same pointer count as new, so the attend list is filled and the
    // parent frame is told about the layout.
    CMerch* pKept = m_pMerchXml;
    m_pMerchXml = nullptr;
    if (pKept)
        OnVDataMerchChanged(pKept->GetMarketId(), pKept->GetCode(), pKept);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Refresh();
    return 0;
}

void CIoViewHKPrice::OnDestroy()
{
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
    m_TipWnd.DestroyWindow();
    CIoViewBase::OnDestroy();
}

// Creates the tab strip and the grid on the first call and only rebuilds the grid's contents on
// later ones, so it can be repeated whenever the merchandise kind changes. Returns false if a
// child window cannot be created. Both children start with empty rectangles and get their places
// from RecalcLayout at the end of RecalcRowHeight.
bool CIoViewHKPrice::ResetGrid()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd())) {
        if (!::IsWindow(m_PriceTab.GetSafeHwnd())) {
            if (!m_PriceTab.Create(L"60000", SS_NOTIFY, CRect(0, 0, 0, 0), this, kTabStripId))
                return false;
        }
        m_PriceTab.ShowWindow(SW_SHOW);
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return false;
        m_Grid.SetIoViewBase(this);
        // Only a CGridCellSys default cell is given scheme colour identifiers here; another cell
        // class gets the same text format and keeps its own colours.
        if (auto* pDefault = dynamic_cast<CGridCellSys*>(m_Grid.GetDefaultCell(FALSE, FALSE))) {
            pDefault->SetDefaultBkColor(ESCBackground);
            pDefault->SetDefaultTextColor(ESCText);
            pDefault->SetFormat(0x826);
        } else if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
            pCell->SetFormat(0x826);
        }
    }
    m_Grid.DeleteAllItems();
    m_Grid.EnableSelection(FALSE);
    // Column and row counts must be set before RecalcRowHeight, because the layout loops over them
    // to assign widths and heights.
    m_Grid.SetColumnCount(kCols);
    m_Grid.SetRowCount(kRows);
    SetGridTitles();
    m_Grid.SetHideTextFlag(FALSE);
    RecalcRowHeight();
    m_Grid.SetUserCB(nullptr);
    return true;
}

void CIoViewHKPrice::LoadButtonImages()
{
    // The old pictures are freed first, so until SetImage is called the button may still refer to
    // deleted ones. SkinNotifyUpdate therefore calls SetImage right after this method.
    delete m_pImageCollapsed;
    delete m_pImageExpanded;
    m_pImageCollapsed = ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPCollapse, CString(L"HKSellInfo")));
    m_pImageExpanded = ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPExpand, CString(L"HKSellInfo")));
}

// ---- geometry --------------------------------------------------------------------------------------------

int CIoViewHKPrice::RowHeightForTextHeight(int iTextHeight)
{
    // Adds a sixth of the text height plus a second margin that is 6 until the sixth reaches 4. A
    // text height of 16 gives 16 + 2 + 6 = 24, 23 gives 23 + 3 + 6 = 32, and 24 gives 24 + 4 + 4 =
    // 32.
    const int iSixth = iTextHeight / 6;
    return iTextHeight + iSixth + (iSixth >= 4 ? iSixth : 6);
}

void CIoViewHKPrice::RecalcRowHeight()
{
    // Measuring needs a window for the device context; without one the previous row height is
    // kept. Only the height of the sample text is used.
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFText));
        const CSize size = dc.GetTextExtent(CString(L"一二三四"));
        // The view's font must be out of the device context before dc is released at the end of
        // this block.
        dc.SelectObject(pOld);
        m_iRowHeight = RowHeightForTextHeight(size.cy);
    }
    // Runs even when nothing was measured, so callers can rely on one call to refresh both the row
    // height and the placement.
    RecalcLayout();
}

// Returns the size needed to show all grid rows, whether or not the panel is collapsed. An empty
// size means that there is no window or no grid content yet, and callers have to cope with it. If
// pfCharWidth is given, it receives the average width of the three sample characters, but only
// when a size is computed.
CSize CIoViewHKPrice::CalcPreferredSize(float* pfCharWidth)
{
    if (m_Grid.GetRowCount() < 1 || m_Grid.GetColumnCount() < 1 || !m_hWnd)
        return CSize(0, 0);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    const CSize size = dc.GetTextExtent(CString(L"一二三"));
    dc.SelectObject(pOld);
    if (pfCharWidth)
        *pfCharWidth = size.cx / 3.0f;
    const int iRow = m_iRowHeight > 0 ? m_iRowHeight : 0;
    // The width is four times the three-character sample plus 15 percent: a sample 42 pixels wide
    // gives 42 * 4 * 1.15 = 193.2, cut to 193. The height includes one spare row beyond those in
    // the grid.
    return CSize(int(size.cx * 4.0 * 1.15), kTabHeight + m_Grid.GetRowCount() * iRow + iRow + kButtonHeight);
}

void CIoViewHKPrice::RecalcLayout()
{
    CRect rcClient;
    if (m_hWnd)
        GetClientRect(&rcClient);
    // The preferred width is a lower limit: a wider client area stretches the columns, while a
    // narrower one leaves the columns and the tab strip wider than the client.
    int W = CalcPreferredSize().cx;
    if (W < rcClient.Width())
        W = rcClient.Width();
    // Skipped until ResetGrid has set the columns and a row height has been measured, which lets
    // early WM_SIZE messages pass through harmlessly. Column width is an integer division, so
    // leftover pixels stay unused.
    if (m_Grid.GetColumnCount() == kCols && m_iRowHeight > 0) {
        for (int c = 0; c < kCols; ++c)
            m_Grid.SetColumnWidth(c, W / kCols);
        for (int r = 0; r < m_Grid.GetRowCount(); ++r)
            m_Grid.SetRowHeight(r, m_iRowHeight);
    }
    if (::IsWindow(m_PriceTab.GetSafeHwnd()))
        m_PriceTab.MoveWindow(CRect(rcClient.left, rcClient.top, rcClient.left + W, rcClient.top + kTabHeight), TRUE);
    const int iRow = m_iRowHeight > 0 ? m_iRowHeight : 0;
    // Collapsing only shortens the grid window; the rows below the visible ones stay in the grid
    // and keep receiving values.
    const int iGridHeight = (m_bExpanded ? m_Grid.GetRowCount() : kCollapsedRows) * iRow;
    m_rcGrid = CRect(rcClient.left, rcClient.top + kTabHeight, rcClient.right, rcClient.top + kTabHeight + iGridHeight);
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.MoveWindow(&m_rcGrid, TRUE);
    const int c = m_rcGrid.left + m_rcGrid.Width() / 2;
    // The button is 15 pixels wide, centred under the grid: with the grid from 0 to 200 the centre
    // is 100 and the button spans 93 to 108. It is painted by this view and is not moved as a
    // child window, so its place follows m_rcGrid.
    m_BtnExpand.SetRect(CRect(c - 7, m_rcGrid.bottom, c + 8, m_rcGrid.bottom + kButtonHeight));
    m_iTotalHeight = iGridHeight + kButtonHeight + 82;
}

void CIoViewHKPrice::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Refresh();
}

void CIoViewHKPrice::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CIoViewBase::OnGetMinMaxInfo(lpMMI);
    CPlexarView* pView = HkpParentPlexarView(this);
    // The limits apply only inside a CPlexarView that has m_bMinMax set; elsewhere the values from
    // the base class stand.
    if (!lpMMI || !pView || !pView->m_bMinMax)
        return;
    CSize size = CalcPreferredSize();
    size.cy += 5;
    // The extra 5 pixels make cy positive even for an empty preferred size, so it is the cx test
    // that keeps the limits untouched in that case. Minimum and maximum height are set equal,
    // which fixes the height while the width may still grow.
    if (size.cx > 0 && size.cy > 0) {
        lpMMI->ptMinTrackSize.x = size.cx;
        lpMMI->ptMinTrackSize.y = size.cy;
        lpMMI->ptMaxTrackSize.y = size.cy;
    }
}

// ---- expand and collapse ------------------------------------------------------------------------------------

void CIoViewHKPrice::ToggleExpand()
{
    // The flag has to flip first, because both the picture and the grid height in RecalcLayout are
    // chosen from it.
    m_bExpanded = !m_bExpanded;
    m_BtnExpand.SetImage(m_bExpanded ? m_pImageExpanded : m_pImageCollapsed, TRUE);
    RecalcLayout();
    if (m_hWnd)
        Invalidate();
    CWnd* pParent = m_hWnd ? GetParent() : nullptr;
    // The grandparent learns the new state as 1 for expanded or 0 for collapsed. Posting lets this
    // handler finish before the receiver reacts.
    if (CWnd* pGrand = pParent ? pParent->GetParent() : nullptr)
        pGrand->PostMessage(kMsgPanelHeight, m_bExpanded ? 1 : 0, 0);
}

BOOL CIoViewHKPrice::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam excludes notifications from child controls, which carry their window handle
    // there. The base class still sees the command afterwards.
    if (LOWORD(wParam) == kCmdExpand && lParam == 0)
        ToggleExpand();
    return CIoViewBase::OnCommand(wParam, lParam);
}

int CIoViewHKPrice::HitTestButton(CPoint pt) const
{
    // GetCreate is checked first, so mouse messages that arrive before CreateButton yield -1. The
    // same -1 stands for no hover in m_iHoverId.
    return m_BtnExpand.GetCreate() && m_BtnExpand.PtInButton(pt) ? int(kCmdExpand) : -1;
}

void CIoViewHKPrice::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (HitTestButton(point) == int(kCmdExpand))
        m_BtnExpand.LButtonDown(TRUE);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewHKPrice::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (HitTestButton(point) == int(kCmdExpand))
        m_BtnExpand.LButtonUp(TRUE);
}

void CIoViewHKPrice::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iHit = HitTestButton(point);
    // The button is told only about changes of hover state, so moving within it does not trigger a
    // redraw for each mouse message.
    if (iHit != m_iHoverId) {
        if (m_iHoverId == int(kCmdExpand))
            m_BtnExpand.MouseLeave(TRUE);
        if (iHit == int(kCmdExpand))
            m_BtnExpand.MouseHover(TRUE);
        m_iHoverId = iHit;
    }
    // Windows ends leave tracking once WM_MOUSELEAVE has been delivered, so it is requested again
    // on each move. Without it the button would stay highlighted after the pointer left the
    // window.
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewHKPrice::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_iHoverId != -1) {
        if (m_iHoverId == int(kCmdExpand))
            m_BtnExpand.MouseLeave(TRUE);
        m_iHoverId = -1;
    }
    return 0;
}

// ---- painting ---------------------------------------------------------------------------------------------

BOOL CIoViewHKPrice::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, because OnPaint covers the client area with one finished
    // bitmap; erasing first would flicker.
    return TRUE;
}

void CIoViewHKPrice::OnPaint()
{
    // Constructed before the early returns on purpose: BeginPaint validates the update region, and
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // While a splitter or the parent view is being dragged, the panel locks redrawing and draws
    // nothing. A later paint or price update outside the drag unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dcPaint);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcPaint, rc.Width(), rc.Height());
    CBitmap* pOld = dcMem.SelectObject(&bmp);
    dcMem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    {
        // The inner block destroys the Graphics object before the bitmap is copied, so that GDI+
        // has finished with the memory DC when BitBlt reads it.
        Gdiplus::Graphics Graphics(dcMem.GetSafeHdc());
        m_BtnExpand.DrawButton(&Graphics);
    }
    dcPaint.BitBlt(0, 0, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
    // bmp is destroyed before dcMem, and a bitmap cannot be deleted while it is selected, so the
    // old one goes back first.
    dcMem.SelectObject(pOld);
}

void CIoViewHKPrice::LockRedraw()
{
    // UnLockRedraw passes the same flag and the same three windows. A child added to one list must
    // be added to the other, or it would be left out of half of the pair.
    HkLockRedraw(m_bRedrawLocked, true, {this, &m_Grid, &m_PriceTab});
}

void CIoViewHKPrice::UnLockRedraw()
{
    HkLockRedraw(m_bRedrawLocked, false, {this, &m_Grid, &m_PriceTab});
}

// ---- merchandise, requests and updates ------------------------------------------------------------------

void CIoViewHKPrice::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // Only the pointer decides; the market and code arguments are ignored. A failed lookup, passed
    // as null, leaves the current merchandise in place.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    CMerch* pOld = m_pMerchXml;
    m_pMerchXml = pMerch;
    // The main merchandise must be entry 0, because RequestViewData takes the entries from 1 on as
    // additional ones. The underlying is cleared in the same step so that one from the previous
    // warrant cannot be matched.
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendMerch));
    m_pUnderlying = nullptr;
    // A warrant also needs its underlying, which arrives later through
    // OnVDataOriginMerchByWarrant. Until then the panel works with the warrant alone.
    if (GetMerchKind(pMerch) == ERTWarrantHk) {
        CMmiReqOriginMerchByWarrant Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        SendViewRequest(Req, true);
    }
    if (::IsWindow(m_PriceTab.GetSafeHwnd()))
        m_PriceTab.RefreshData();
    // With no previous merchandise the kind counts as a Hong Kong stock, so a first stock keeps
    // the grid built in OnCreate while a first warrant rebuilds it.
    const int iOldKind = pOld ? int(GetMerchKind(pOld)) : int(ERTStockHk);
    if (iOldKind != int(GetMerchKind(pMerch)))
        ResetGrid();
    OnVDataRealtimePriceUpdate(pMerch);
    RecalcLayout();
    if (::IsWindow(m_TipWnd.GetSafeHwnd()))
        m_TipWnd.Hide();
    // Here a missing previous merchandise does count as a change, unlike in the grid test above,
    // so the frame is also notified for the first stock.
    if (!pOld || GetMerchKind(pOld) != GetMerchKind(pMerch))
        if (CMPIChildFrame* pFrame = HkpParentChildFrame(this))
            pFrame->OnChildLayoutChanged();
}

void CIoViewHKPrice::RequestViewData()
{
    // A hidden view sends nothing. Window, merchandise and center must all be present before a
    // request is built.
    if (!m_hWnd || !IsWindowVisible() || !m_pMerchXml || !m_pAbsCenterManager)
        return;
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    // Starts at 1 because entry 0 is the main merchandise already named in the request. For a
    // warrant whose underlying is known, this adds the underlying's key.
    for (int i = 1; i < int(m_aSmartAttendMerchs.GetSize()); ++i)
        if (CMerch* p = m_aSmartAttendMerchs[i].m_pMerch)
            Req.m_aMerchMore.Add(p->GetKey());
    SendViewRequest(Req, false);
    CMmiReqPublicFile ReqFile;
    ReqFile.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqFile.m_StrMerchCode = m_pMerchXml->GetCode();
    // The reply comes back through OnVDataPublicFileUpdate, which refreshes the grid once finance
    // data is present.
    ReqFile.m_ePublicFileType = EPFTF10;
    SendViewRequest(ReqFile, false);
}

void CIoViewHKPrice::OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant)
{
    // A late answer for a warrant that is no longer shown fails this comparison and changes
    // nothing.
    if (pWarrant && pWarrant == m_pMerchXml)
        m_pUnderlying = pOrigin;
    if (m_pMerchXml && GetMerchKind(m_pMerchXml) == ERTWarrantHk && m_pUnderlying && pWarrant == m_pMerchXml) {
        // The price update handler accepts only merchandise in the attend list, so the underlying
        // must be added before its updates can refresh the grid.
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(m_pUnderlying, kAttendUnderlying));
        OnVDataRealtimePriceUpdate(m_pMerchXml);
    }
}

void CIoViewHKPrice::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    // Other file types are ignored, and so is an F10 notice without finance data. Whether the
    // merchandise belongs to this panel is decided in the price update handler.
    if (eType == EPFTF10 && pMerch && pMerch->m_pFinanceData)
        OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewHKPrice::OnVDataMerchAuctionUpdate(CMerch* pMerch)
{
    if (pMerch && pMerch == m_pMerchXml)
        OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewHKPrice::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    // The drag checks come before the null test, so a call without merchandise still updates the
    // redraw lock. That is why callers may pass m_pMerchXml even when it is null.
    if (GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!pMerch || !m_pMerchXml)
        return;
    const bool bWarrant = GetMerchKind(m_pMerchXml) == ERTWarrantHk;
    // Besides the main merchandise, only the underlying of a shown warrant gets through.
    if (pMerch != m_pMerchXml && !(bWarrant && pMerch == m_pUnderlying))
        return;
    bool bAttended = false;
    for (int i = 0; i < int(m_aSmartAttendMerchs.GetSize()) && !bAttended; ++i)
        bAttended = m_aSmartAttendMerchs[i].m_pMerch == pMerch;
    if (!bAttended || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    // The values are always filled for the main merchandise, even if the underlying caused the
    // update.
    FillValues(m_pMerchXml);
    m_Grid.Refresh();
    if (::IsWindow(m_PriceTab.GetSafeHwnd()))
        m_PriceTab.RefreshTab();
}

void CIoViewHKPrice::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    OnVDataRealtimePriceUpdate(m_pMerchXml);
}

// ---- notifications -----------------------------------------------------------------------------------------

bool CIoViewHKPrice::UiNotifyUpdate()
{
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        // Titles are written again along with the values because the interface texts may have
        // changed; the refresh below covers the case where the price update returns early.
        SetGridTitles();
        OnVDataRealtimePriceUpdate(m_pMerchXml);
        m_Grid.Refresh();
    }
    if (::IsWindow(m_PriceTab.GetSafeHwnd()))
        m_PriceTab.RefreshTab();
    return true;
}

void CIoViewHKPrice::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Value 0 rewrites titles and values, value 2 reloads the pictures and measures the font
    // again, and other values are left to the base class.
    if (int(eUpdate) == 0) {
        if (::IsWindow(m_Grid.GetSafeHwnd())) {
            SetGridTitles();
            OnVDataRealtimePriceUpdate(m_pMerchXml);
            m_Grid.Refresh();
        }
    } else if (int(eUpdate) == 2) {
        // Painting is held off while the old pictures are deleted and the button is given the new
        // ones.
        if (m_hWnd)
            SendMessage(WM_SETREDRAW, 0, 0);
        LoadButtonImages();
        m_BtnExpand.SetImage(m_bExpanded ? m_pImageExpanded : m_pImageCollapsed, TRUE);
        if (m_hWnd)
            SendMessage(WM_SETREDRAW, 1, 0);
        RecalcRowHeight();
        if (::IsWindow(m_Grid.GetSafeHwnd())) {
            m_Grid.Invalidate();
            m_Grid.Refresh();
        }
        if (m_hWnd)
            Invalidate();
    }
}

// ---- XML ---------------------------------------------------------------------------------------------------

bool CIoViewHKPrice::FromXml(TiXmlElement* pElement)
{
    if (!pElement)
        return false;
    // Fonts and colours are applied before the element is checked, so they stay applied even if
    // false is returned. The row height is measured after them because it depends on the font.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    RecalcRowHeight();
    if (std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2T(pszType, CP_UTF8)) != CIoViewManager::GetIoViewString(this))
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    // A missing market becomes -1 and a missing code an empty string. If the lookup finds nothing,
    // the current merchandise stays and the method still returns true.
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(CA2T(pszCode, CP_UTF8)) : CString();
    OnVDataMerchChanged(iMarketId, StrCode, HkpFindMerch(m_pAbsCenterManager, StrCode, iMarketId));
    return true;
}

CString CIoViewHKPrice::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    // The temporary UTF-8 strings live until the end of each full statement, and TinyXML copies
    // the value, so handing over c_str() is enough. With no merchandise an empty code and market
    // -1 are written, matching what FromXml assumes for absent attributes.
    Element.SetAttribute(GetXmlElementAttrIoViewType(), HkpUtf8(CIoViewManager::GetIoViewString(this)).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), HkpUtf8(m_StrTabName).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), HkpUtf8(m_StrTabTradName).c_str());
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? HkpUtf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    return FinishIoViewXml(Element);
}

CString CIoViewHKPrice::GetDefaultXML()
{
    return GetDefaultXmlSimple(L"IoViewHKPrice");
}

// ---- frame ---------------------------------------------------------------------------------------------------

void CIoViewHKPrice::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    // A view that is not registered with the manager falls back to the fixed title; the
    // merchandise name is appended after a space in both cases.
    CString StrTitle = pObject ? pObject->m_StrShowName : CString(L"最新报价");
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    if (CMPIChildFrame* pFrame = HkpParentChildFrame(this))
        pFrame->SetChildFrameTitle(StrTitle, false);
}

void CIoViewHKPrice::OnIoViewActive()
{
    if (!AfxGetMainWnd() || IsMainFrameLoadingPage())
        return;
    SetActiveFlag(IsActiveInFrame() ? 1 : 0);
    RequestLastIgnoredReqData();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.SetFocus();
    SetChildFrameTitle();
}

void CIoViewHKPrice::OnIoViewDeactive()
{
    // Tested before the flag is set to 0, so the repaint is requested only for a view that was
    // active.
    if (m_bActive && m_hWnd)
        Invalidate();
    SetActiveFlag(0);
    if (::IsWindow(m_PriceTab.GetSafeHwnd()))
        m_PriceTab.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- messages and menu ---------------------------------------------------------------------------------------

BOOL CIoViewHKPrice::PreTranslateMessage(MSG* pMsg)
{
    if (::IsWindow(m_TipWnd.GetSafeHwnd()) && m_TipWnd.IsWindowVisible())
        m_TipWnd.PreTranslateMessage(pMsg);
    // MFC passes messages for child windows through here too, so a right click on the grid or the
    // tab strip also opens the menu. The message then continues to the base class.
    if (pMsg && pMsg->message == WM_RBUTTONDOWN)
        ShowContextMenu();
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHKPrice::OnGridNothing(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
}

void CIoViewHKPrice::OnGridBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    // By the list-view convention a non-zero result refuses the edit, which keeps the cells
    // read-only.
    if (pResult)
        *pResult = -1;
}

void CIoViewHKPrice::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(HkpMenuResource))
        return;
    LoadCommonMenuImages(Menu);
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The submenu is found by its visible text, converted to the current language form, so the
    // menu resource must carry exactly this label. Without a match no menu appears at all.
    const CString StrInsert = LgConvertTS(L"插入内容");
    CNewMenu* pInsert = nullptr;
    for (int i = 0; i < int(pPopup->GetMenuItemCount()) && !pInsert; ++i) {
        CString StrText;
        pPopup->GetMenuText(UINT(i), StrText, MF_BYPOSITION);
        if (StrText == StrInsert)
            pInsert = pPopup->GetSubMenu(i);
    }
    if (!pInsert)
        return;
    AppendIoViewsMenu(pInsert, IsLockedSplit());
    // Entries are removed before the menu is shown, depending on the frame's split lock and the
    // active user.
    if (CMPIChildFrame* pFrame = HkpParentChildFrame(this)) {
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, {});
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    // The main window is the owner, so the chosen command is sent there and not to this view. The
    // menu is destroyed only after tracking has ended.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | 0x40, pt.x, pt.y, AfxGetMainWnd());
    Menu.DestroyMenu();
}
