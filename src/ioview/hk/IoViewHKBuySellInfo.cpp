/*
 * Shows one merchandise's price levels in a book grid and, in the Hong Kong layout, a button strip
 * and broker queue grid below it. OnVDataMerchChanged is the entry point: it stores the
 * merchandise in m_pMerchXml, blanks both grids, lays the panel out and refills it. The callbacks
 * carry no data of their own; UpdateBuySellPrices and UpdateBrokerQueue read the records hanging
 * on the merchandise, so a refill is possible at any time without a new request. Pushes pass
 * through two throttles, and OnTimer has a branch to catch up for each. Broker numbers kept as
 * cell data link the queue grid to the menu and the broker board dialog.
 */
#include "ioview/hk/IoViewHKBuySellInfo.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "centerhub/UserBlockManager.h"
#include "ioview/base/IoViewContainer_DPBJ.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/DlgBuySellBrokerData.h"
#include "ioview/hk/DlgFavBroker.h"
#include "ioview/hk/HkPanelText.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"
#include "stores/FavBrokerStore.h"
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewHKBuySellInfo, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewHKBuySellInfo, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewHKBuySellInfo::OnMouseLeave)
    ON_NOTIFY(NM_DBLCLK, CIoViewHKBuySellInfo::kGridBrokerId, &CIoViewHKBuySellInfo::OnBrokerGridDblClk)
    ON_COMMAND_RANGE(41001, 45000, &CIoViewHKBuySellInfo::OnBrokerCommand)
    ON_MESSAGE(CIoViewHKBuySellInfo::kMsgDelayedStart, &CIoViewHKBuySellInfo::OnMsgDelayedStart)
END_MESSAGE_MAP()

namespace {

CString HbiTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Starts at the parent, so the window itself is never the result. A null window, or a chain
// without such a parent, gives null.
CWnd* HbiParentPlexarView(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (p->IsKindOf(CRuntimeClass::FromName(L"CPlexarView")))
            return p;
    return nullptr;
}

// Lines between the sides: the column before the divider draws a separator on its right.
void HbiSetRectFlags(CGridCtrlSys& Grid, int iSepCol)
{
    // Touches only the rows that exist now, so it has to run again after SetRowCount has added
    // rows. The divider column is 2 in the book (bid in columns 0 to 2, ask from 3) and 1 in the
    // broker grid (ask from 2).
    for (int r = 0; r < Grid.GetRowCount(); ++r)
        for (int c = 0; c < Grid.GetColumnCount(); ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(r, c)))
                c == iSepCol ? pCell->SetCellRectDrawFlag(8, 0) : pCell->SetCellRectDrawFlag(0, 1);
}

// Lays out volume and order count as one text. With a volume text of 500 and a padded count of 12,
// the bid side gives "500(12) " with a trailing blank and the ask side "500(12)". A count of zero
// drops the brackets and gives "500" and two blanks on either side.
CString HbiVolumeText(BOOL bShort, float fVolume, int iCount, int iWidth, bool bBid)
{
    const CString StrVolume = Float2DelvoString(bShort != FALSE, fVolume, 0, true);
    CString Str;
    if (iCount == 0)
        Str.Format(L"%s  ", StrVolume.GetString());
    else
        Str.Format(bBid ? L"%s(%s) " : L"%s(%s)", StrVolume.GetString(), HkPadBrokerCount(iCount, iWidth).GetString());
    return Str;
}

} // namespace

CIoViewHKBuySellInfo::CIoViewHKBuySellInfo()
{
    m_rcTitle.SetRectEmpty();
    m_rcButtonStrip.SetRectEmpty();
    // Registers this object for OnBrokerFollowChanged. The destructor has to take it out again, or
    // the store would be left with a pointer to a destroyed view.
    CFavBrokerStore::Instance()->AddListener(this);
}

CIoViewHKBuySellInfo::~CIoViewHKBuySellInfo()
{
    delete m_pImageButton;
    CFavBrokerStore::Instance()->RemoveListener(this);
}

// ---- seams -----------------------------------------------------------------------------------------------

DWORD CIoViewHKBuySellInfo::SendViewRequest(CMmiCommBase& Req, bool bForce)
{
    return DoRequestViewData(Req, bForce ? 1 : 0, 1);
}

// Runs once at the end of RequestViewDataEx, after the last request has gone out. Without a centre
// manager it does nothing.
void CIoViewHKBuySellInfo::AfterRequests()
{
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->OnAttendChanged();
}

void CIoViewHKBuySellInfo::TrackBrokerMenu(CNewMenu& Menu, CPoint ptScreen)
{
    // The main window is the menu's owner, so a picked command goes there first and not straight
    // to this panel.
    Menu.TrackPopupMenu(TPM_VERTICAL, ptScreen.x, ptScreen.y, AfxGetMainWnd());
}

bool CIoViewHKBuySellInfo::GetFrameBroker(CString& StrBroker)
{
    return HkGetFrameBroker(StrBroker);
}

bool CIoViewHKBuySellInfo::SetFrameBroker(const CString& StrBroker)
{
    return HkSetFrameBroker(StrBroker);
}

void CIoViewHKBuySellInfo::RunFavBrokerDialog()
{
    CDlgFavBroker::ShowFavBrokerDialog();
}

// Brings up the main frame's broker dialog. Returns false when there is no main frame or the
// dialog has no window. A minimised dialog is just restored: it keeps its place and content, and
// the arguments are not applied.
bool CIoViewHKBuySellInfo::ShowBrokerBoard(int iMarketId, const CString& StrCode, int iShowNumber, int iBroker)
{
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CDlgBuySellBrokerData* pDlg = pMain ? pMain->GetBuySellBrokerDataDlg() : nullptr;
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return false;
    if (pDlg->IsIconic()) {
        pDlg->ShowWindow(SW_RESTORE);
        return true;
    }
    CRect rcMain;
    pMain->GetWindowRect(&rcMain);
    // Only the size matters in the end, because CenterWindow moves the dialog afterwards. The
    // default is 900 by 900. A main frame of 1300 by 700 meets both conditions and gives (200,
    // 200, 1100, 650), which is 900 wide and 450 high.
    CRect rc(100, 300, 1000, 1200);
    if (rcMain.Height() < 800)
        rc.top = 200, rc.bottom = 650;
    if (rcMain.Width() < 1400)
        rc.left = 200, rc.right = 1100;
    pDlg->MoveWindow(&rc);
    pDlg->ShowWindow(SW_SHOW);
    pDlg->CenterWindow();
    // A positive broker number wins; market, code and number flag are then not used.
    if (iBroker > 0)
        pDlg->ShowBroker(iBroker);
    else
        pDlg->ShowMerch(iMarketId, StrCode, iShowNumber, TRUE);
    return true;
}

CString CIoViewHKBuySellInfo::BrokerNameOf(int iBroker) const
{
    return HkBrokerName(m_pAbsCenterManager, iBroker);
}

// ---- creation --------------------------------------------------------------------------------------------

int CIoViewHKBuySellInfo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    HkCreatePanelGrid(m_GridBook, this, kGridBookId, this, kBookCols, 10, false);
    HkCreatePanelGrid(m_GridBroker, this, kGridBrokerId, this, kBrokerCols, kBrokerRows, false);
    m_GridBroker.SetIgnoreHeader(0);
    m_GridBroker.EnableTitleMark(FALSE);
    m_GridBroker.EnableTitleTips(TRUE);
    // The image has to be loaded before CreateButton, which is given the pointer.
    LoadButtonImage();
    m_BtnBoard.CreateButton(L"", CRect(0, 0, 0, 0), this, m_pImageButton, 3, kCmdBrokerBoard, nullptr, nullptr, L"");
    m_BtnBoard.SetClientDC(TRUE);
    m_BtnBoard.SetShowCaption(FALSE, FALSE);
    // Needs the cells to exist, so it comes after both grids have been created.
    HbiSetRectFlags(m_GridBook, 2);
    HbiSetRectFlags(m_GridBroker, 1);
    m_GridBook.ExpandRowsToFit(TRUE);
    m_GridBroker.ExpandRowsToFit(TRUE);
    // Default merchandise for a view that is given no other. It is only stored here; the grids are
    // filled when OnMsgDelayedStart passes it through OnVDataMerchChanged.
    m_pMerchXml = HkFindMerch(m_pAbsCenterManager, L"600000", 1);
    // Posted, not sent, so that it is handled after window creation has returned to the message
    // loop.
    PostMessage(kMsgDelayedStart, 0, 0);
    RecalcLayout();
    return 0;
}

void CIoViewHKBuySellInfo::LoadButtonImage()
{
    // The view owns the image, so the former one is freed first. After a reload the button must be
    // given the new pointer with SetImage, as SkinNotifyUpdate does.
    delete m_pImageButton;
    m_pImageButton = ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPExpandButton, CString(L"HKSellInfo")));
}

LRESULT CIoViewHKBuySellInfo::OnMsgDelayedStart(WPARAM, LPARAM)
{
    // The grids are shown before the merchandise is applied, because UpdateBrokerQueue returns
    // without filling a grid that is not visible.
    m_GridBook.ShowWindow(SW_SHOW);
    m_GridBroker.ShowWindow(SW_SHOW);
    // OnVDataMerchChanged ignores the merchandise already stored. Clearing the member first makes
    // the kept one count as new, so the whole reset and fill runs. If nothing was kept, the member
    // stays null.
    CMerch* pKept = m_pMerchXml;
    m_pMerchXml = nullptr;
    if (pKept)
        OnVDataMerchChanged(pKept->GetMarketId(), pKept->GetCode(), pKept);
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_GridBook.Refresh();
    m_GridBroker.Refresh();
    return 0;
}

// ---- layout and painting -------------------------------------------------------------------------------------

void CIoViewHKBuySellInfo::RecalcLayout()
{
    const int iHeightBefore = m_iPanelHeight;
    const bool bHK = IsHKLayout();
    // Set ahead of the window checks below, so the height follows the merchandise even while there
    // is no window or its client area is empty.
    m_iPanelHeight = bHK ? kHeightHK : kHeightOther;
    // A stacked-panel container sizes its cells from the heights: it hears of a change, as
    // from the price panel, or the Hong Kong layout would stay cut to the other's height.
    if (iHeightBefore != 64 && iHeightBefore != m_iPanelHeight && m_hWnd)
        if (CWnd* pGrand = GetParent() ? GetParent()->GetParent() : nullptr)
            if (pGrand->IsKindOf(RUNTIME_CLASS(CIoViewContainer_DPBJ)))
                pGrand->PostMessage(CIoViewContainer_DPBJ::UM_PanelHeightChanged, 1, 0);
    CRect rc;
    if (!m_hWnd)
        return;
    GetClientRect(&rc);
    if (rc.Width() < 1 || rc.Height() < 1)
        return;
    m_rcTitle = CRect(rc.left, rc.top, rc.right, rc.top + kStripHeight);
    // In the Hong Kong layout the book has a fixed height, leaving room for the button strip and
    // broker grid. Otherwise it takes everything below the title.
    CRect rcBook(rc.left, m_rcTitle.bottom, rc.right, bHK ? m_rcTitle.bottom + kBookHeightHK : rc.bottom);
    if (::IsWindow(m_GridBook.GetSafeHwnd())) {
        m_GridBook.MoveWindow(&rcBook);
        HkFitRows(m_GridBook, rcBook.Height(), 1);
        // Columns 0 and 3 hold the level numbers and get 25 pixels each; the others share the
        // rest. With six columns and a width of 290 that is (290 - 50) / 4 = 60 each.
        const int iCols = m_GridBook.GetColumnCount();
        for (int c = 0; c < iCols; ++c)
            m_GridBook.SetColumnWidth(c, (c == 0 || c == 3) ? 25 : (rcBook.Width() - 50) / (iCols - 2));
    }
    // Stays empty outside the Hong Kong layout; OnPaint tests it before drawing the strip and the
    // button.
    m_rcButtonStrip.SetRectEmpty();
    if (bHK) {
        m_rcButtonStrip = CRect(rc.left, rcBook.bottom + 1, rc.right, rcBook.bottom + 1 + kStripHeight);
        // Size used when the image is missing or failed to load, so the button can still be hit.
        int w = 15, h = 15;
        if (m_pImageButton && m_pImageButton->GetLastStatus() == Gdiplus::Ok) {
            w = int(m_pImageButton->GetWidth());
            // The image holds three frames, one above the other, so one frame is a third of its
            // height.
            h = int(m_pImageButton->GetHeight()) / 3;
        }
        // Centres the button in the strip, 5 pixels from the right edge. A button 15 high in a
        // strip 25 high would start 5 below the strip's top.
        const int top = m_rcButtonStrip.top + (m_rcButtonStrip.Height() - h) / 2;
        m_BtnBoard.SetRect(CRect(m_rcButtonStrip.right - 5 - w, top, m_rcButtonStrip.right - 5, top + h));
        const CRect rcBroker(rc.left, m_rcButtonStrip.bottom, rc.right, m_rcButtonStrip.bottom + kBrokerGridHeight);
        if (::IsWindow(m_GridBroker.GetSafeHwnd())) {
            m_GridBroker.MoveWindow(&rcBroker);
            HkFitRows(m_GridBroker, rcBroker.Height(), 1);
            for (int c = 0; c < m_GridBroker.GetColumnCount(); ++c)
                m_GridBroker.SetColumnWidth(c, rcBroker.Width() / m_GridBroker.GetColumnCount());
        }
    } else {
        // A zero rectangle takes button and grid out of the layout. The grid keeps its visible
        // style, so the IsWindowVisible test in UpdateBrokerQueue does not tell the two layouts
        // apart.
        m_BtnBoard.SetRect(CRect(0, 0, 0, 0));
        if (::IsWindow(m_GridBroker.GetSafeHwnd()))
            m_GridBroker.MoveWindow(CRect(0, 0, 0, 0));
    }
    Invalidate();
}

void CIoViewHKBuySellInfo::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CIoViewHKBuySellInfo::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased. OnPaint fills the whole client area in its memory bitmap,
    // and a separate erase would only flicker.
    return TRUE;
}

void CIoViewHKBuySellInfo::DrawStripTexts(CDC& dc, const CRect& rcStrip, const CString& StrLeft,
                                          const CString& StrRight)
{
    // Each text starts 15 pixels into its half. On a strip from 0 to 300 the left text gets 15 to
    // 150 and the right one 165 to 300, so a long left text is clipped at the middle.
    const int iMid = rcStrip.left + rcStrip.Width() / 2;
    CRect rcLeft(rcStrip.left + 15, rcStrip.top, iMid, rcStrip.bottom);
    CRect rcRight(iMid + 15, rcStrip.top, rcStrip.right, rcStrip.bottom);
    dc.DrawText(StrLeft, &rcLeft, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(StrRight, &rcRight, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CIoViewHKBuySellInfo::OnPaint()
{
    // Constructed before the early returns on purpose: CPaintDC validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // While the surrounding view is dragged or its splitter tracked, nothing is drawn and the
    // redraw lock is set. The next paint outside such a drag releases it.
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
    CBitmap* pOldBmp = dcMem.SelectObject(&bmp);
    dcMem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    const COLORREF clrStrip = CSkinManager::Ins()->GetOneColor(39);
    dcMem.FillSolidRect(&m_rcTitle, clrStrip);
    dcMem.SetTextColor(GetIoViewColor(ESCText));
    dcMem.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dcMem.SelectObject(GetIoViewFontObject(ESFNormal));
    const bool bHK = IsHKLayout();
    DrawStripTexts(dcMem, m_rcTitle, LgConvertTS(bHK ? L"买盘十档" : L"买盘五档"),
                   LgConvertTS(bHK ? L"卖盘十档" : L"卖盘五档"));
    if (bHK && !m_rcButtonStrip.IsRectEmpty()) {
        dcMem.FillSolidRect(&m_rcButtonStrip, clrStrip);
        DrawStripTexts(dcMem, m_rcButtonStrip, HbiTr(L"IoViewHKBuySellInfo_152_2", L"买盘经纪"),
                       HbiTr(L"IoViewHKBuySellInfo_152_3", L"卖盘经纪"));
        // The button is drawn here as part of the panel, on top of the strip colour, so it has to
        // come after the fill.
        Gdiplus::Graphics Graphics(dcMem.GetSafeHdc());
        m_BtnBoard.DrawButton(&Graphics);
    }
    dcMem.SelectObject(pOldFont);
    // The copy must happen while the bitmap is still selected; the old bitmap goes back
    // afterwards, so that the new one can be destroyed.
    dcPaint.BitBlt(0, 0, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(pOldBmp);
}

void CIoViewHKBuySellInfo::LockRedraw()
{
    HkLockRedraw(m_bRedrawLocked, true, {this, &m_GridBook, &m_GridBroker});
}

void CIoViewHKBuySellInfo::UnLockRedraw()
{
    HkLockRedraw(m_bRedrawLocked, false, {this, &m_GridBook, &m_GridBroker});
}

// ---- merchandise and requests ----------------------------------------------------------------------------------

void CIoViewHKBuySellInfo::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // Null keeps the present merchandise, and the same pointer again is no change. Market and code
    // are taken from the merchandise itself, not from the other two arguments.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    // Ten levels for a Hong Kong stock, five for the rest. UpdateBuySellPrices takes its number of
    // rows from the grid, so this comes before the fill.
    m_GridBook.SetRowCount(IsHKStock(pMerch) ? 10 : 5);
    // Loaded before the queues are filled, because UpdateBrokerQueue hands this map to the fill.
    m_mapFollow = CFavBrokerStore::Instance()->GetBrokers(pMerch);
    NotifyMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    for (CGridCtrlSys* pGrid : {&m_GridBook, &m_GridBroker})
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            for (int c = 0; c < pGrid->GetColumnCount(); ++c)
                pGrid->SetItemText(r, c, L"");
    HbiSetRectFlags(m_GridBook, 2);
    HbiSetRectFlags(m_GridBroker, 1);
    // The list is replaced, not extended, so it names just the merchandise on show.
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendKinds));
    HkPriceThrottleReset(m_PriceThrottle, m_hWnd);
    HkBrokerThrottleReset(m_BrokerThrottle, m_hWnd);
    // Clears the broker numbers too. UpdateBrokerQueue returns early when the new merchandise has
    // no level 2 record yet, and a number left in a cell would let a double click open a broker of
    // the former merchandise.
    for (int r = 0; r < m_GridBroker.GetRowCount(); ++r)
        for (int c = 0; c < m_GridBroker.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_GridBroker.GetCell(r, c)) {
                pCell->SetText(L"");
                pCell->SetTipText(L"");
                pCell->SetData(0);
            }
    // The new merchandise may need the other layout, so positions are settled before the cells are
    // filled and drawn.
    RecalcLayout();
    UpdateBuySellPrices(false);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    for (CGridCtrlSys* pGrid : {&m_GridBook, &m_GridBroker})
        if (::IsWindow(pGrid->GetSafeHwnd())) {
            pGrid->Refresh();
            pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
}

// Asks for price, level 2 and linked merchandise, each named by market and code, and for the
// broker directory only with a Hong Kong stock. Nothing is drawn here. Without a merchandise no
// request is sent and AfterRequests is not called.
void CIoViewHKBuySellInfo::RequestViewDataEx(bool bForce)
{
    if (!m_pMerchXml)
        return;
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqPrice.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqPrice, bForce);
    CMmiReqRealtimeLevel2 ReqLevel2;
    ReqLevel2.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqLevel2.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqLevel2, bForce);
    CMmiReqLinkMerch ReqLink;
    ReqLink.m_iMarketId = m_pMerchXml->GetMarketId();
    ReqLink.m_StrMerchCode = m_pMerchXml->GetCode();
    SendViewRequest(ReqLink, bForce);
    // The broker directory of the market, for the names in tips and the follow commands.
    if (IsHKStock(m_pMerchXml)) {
        CMmiReqBroker ReqBroker;
        ReqBroker.m_iBreedId = m_pMerchXml->m_Market.m_Breed.m_iBreedId;
        ReqBroker.m_iMarketId = m_pMerchXml->GetMarketId();
        SendViewRequest(ReqBroker, bForce);
    }
    AfterRequests();
}

// ---- book ----------------------------------------------------------------------------------------------------

int CIoViewHKBuySellInfo::UpdateBuySellPrices(bool bInvalidateOnly)
{
    // The result tells the caller about painting: 1 means the grid was refreshed here, 0 that
    // cells were merely invalidated or that there was nothing to fill from, such as a missing
    // price record.
    const int iRows = m_GridBook.GetRowCount();
    if (iRows < 1 || m_GridBook.GetColumnCount() < kBookCols || !m_pMerchXml || !m_pMerchXml->m_pRealtimePrice)
        return 0;
    // Works on a copy, so both sides and all rows are taken from the same state of the record.
    const CRealtimePrice Price = *m_pMerchXml->m_pRealtimePrice;
    const int iKind = int(GetMerchKind(m_pMerchXml));
    // Prices are compared with the previous settlement for futures and with the previous close for
    // everything else.
    const float fRefer = CReportScheme::IsFuture(iKind) ? Price.GetPreSettle() : Price.m_fPricePrevClose;
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    // Width to which the counts of one side are padded so that the brackets line up. Bid counts of
    // 5 and 120 make the whole bid side three wide, while the ask side may stay at two. All ten
    // levels are looked at, even when five rows are shown.
    int iBidWidth = 2, iAskWidth = 2;
    bool bHasLevels = false;
    for (int i = 0; i < 10; ++i) {
        if (Price.GetBuyOrderCount(i) > 99)
            iBidWidth = 3;
        if (Price.GetSellOrderCount(i) > 99)
            iAskWidth = 3;
        bHasLevels = bHasLevels || Price.GetBuyPrice(i) != 0 || Price.GetSellPrice(i) != 0 ||
                     Price.GetBuyVolume(i) != 0 || Price.GetSellVolume(i) != 0;
    }
    // Every merchandise whose record carries levels fills its book, not only stocks.
    const int iMarket = m_pMerchXml->GetMarketId();
    // Chinese stocks and the two markets are written even with no levels at all. Anything else
    // without a single price or volume leaves the cells as they are.
    if (!(iKind == ERTStockCn || iMarket == 2000 || iMarket == 2002 || bHasLevels)) {
        m_GridBook.Refresh();
        return 1;
    }
    // At the upper limit the ask side is shown blank, at the lower limit the bid side. With a last
    // price of 11 and an upper limit of 11, ask prices and volumes are passed on as 0. A limit of
    // 0 counts as none, and without a last price neither test is made.
    bool bAtUpper = false, bAtLower = false;
    if (std::fabs(Price.m_fPriceNew) > 1e-5f) {
        float fUpper = 0, fLower = 0;
        GetMerchFieldFloat(m_pMerchXml, 195, &fUpper);
        GetMerchFieldFloat(m_pMerchXml, 196, &fLower);
        bAtUpper = fUpper != 0 && Price.m_fPriceNew >= fUpper;
        bAtLower = fLower != 0 && fLower >= Price.m_fPriceNew;
    }
    const BOOL bShort = BeShortShow();
    for (int r = 0; r < iRows; ++r) {
        for (int iSide = 0; iSide < 2; ++iSide) {
            const bool bBid = iSide == 0;
            const int c0 = bBid ? 0 : 3;
            const bool bBlank = bBid ? bAtLower : bAtUpper;
            const float fPrice = bBlank ? 0.f : (bBid ? Price.GetBuyPrice(r) : Price.GetSellPrice(r));
            const float fRef = bBlank ? 0.f : fRefer;
            const float fVolume = bBlank ? 0.f : (bBid ? Price.GetBuyVolume(r) : Price.GetSellVolume(r));
            const int iCount = std::max(0, bBid ? Price.GetBuyOrderCount(r) : Price.GetSellOrderCount(r));

            // The cell class is set before the cast, since the cast gives null for a cell of
            // another class and the label would be left out.
            m_GridBook.SetCellType(r, c0, RUNTIME_CLASS(CGridCellNormalSys));
            if (auto* pLabel = dynamic_cast<CGridCellNormalSys*>(m_GridBook.GetCell(r, c0))) {
                CString Str;
                Str.Format(L"%d", r + 1);
                pLabel->SetText(Str);
                pLabel->Set2ClrForBkAndText(RGB(255, 255, 255), bBid ? RGB(255, 97, 101) : RGB(43, 170, 255));
                pLabel->SetDrawTextNormalStyle(7);
            }
            m_GridBook.SetCellType(r, c0 + 1, RUNTIME_CLASS(CGridCellSymbol));
            if (auto* pPrice = dynamic_cast<CGridCellSymbol*>(m_GridBook.GetCell(r, c0 + 1))) {
                pPrice->SetShowSymbol(0);
                pPrice->SetText(Float2SymbolString(fPrice, fRef, iDec, false, true, false, false));
                pPrice->SetFormat(2084);
            }
            if (auto* pVolume = dynamic_cast<CGridCellSys*>(m_GridBook.GetCell(r, c0 + 2))) {
                pVolume->SetText(HbiVolumeText(bShort, fVolume, iCount, bBid ? iBidWidth : iAskWidth, bBid));
                pVolume->SetFormat(2086);
                pVolume->SetDefaultBkColor(ESCBackground);
                pVolume->SetDefaultTextColor(bBid ? ESCBuySide : ESCSellSide);
            }
        }
    }
    // For callers that paint themselves: only the cells are marked, and 0 says that no full
    // refresh was made.
    if (bInvalidateOnly) {
        m_GridBook.InvalidateCellRect(CCellRange(0, 0, std::min(iRows, 10) - 1, kBookCols - 1));
        return 0;
    }
    m_GridBook.Refresh();
    return 1;
}

void CIoViewHKBuySellInfo::RefreshBuySellPrices(CMerch* pMerch, bool)
{
    if (!pMerch)
        return;
    // The throttle starts afresh with this refresh. That is why OnVDataRealtimePricePush records
    // its time only after this method has returned.
    HkPriceThrottleReset(m_PriceThrottle, m_hWnd);
    if (pMerch != m_pMerchXml)
        return;
    // With true passed, 1 comes back only for a merchandise that has no levels to show.
    const int iResult = UpdateBuySellPrices(true);
    UnLockRedraw();
    if (iResult == 1)
        m_GridBook.Refresh();
}

void CIoViewHKBuySellInfo::OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag*)
{
    // A push skipped here loses no data: the values are in the price record, and the next refresh
    // draws its latest state.
    if (HkPriceThrottled(m_PriceThrottle, m_hWnd))
        return;
    RefreshBuySellPrices(pMerch, true);
    // Has to follow the refresh, which resets the throttle and would wipe a time recorded earlier.
    HkPriceThrottleRecord(m_PriceThrottle);
}

// ---- broker queues ------------------------------------------------------------------------------------------

void CIoViewHKBuySellInfo::UpdateBrokerQueue(bool bBid, bool bInvalidate)
{
    // Nothing is filled while the grid is hidden or the merchandise has no level 2 record. The
    // cells then keep what they had, so a change of merchandise clears them itself.
    if (!::IsWindow(m_GridBroker.GetSafeHwnd()) || !m_GridBroker.IsWindowVisible() || !m_pMerchXml ||
        !m_pMerchXml->m_pRealtimeLevel2)
        return;
    HkBrokerThrottleReset(m_BrokerThrottle, m_hWnd);
    HkQueueSide Side;
    // Points into the merchandise's own record, without a copy; the pointer is used only during
    // this call.
    Side.pList = bBid ? &m_pMerchXml->m_pRealtimeLevel2->m_aBuyDetails : &m_pMerchXml->m_pRealtimeLevel2->m_aSellDetails;
    Side.bBid = bBid;
    Side.iRows = kBrokerRows;
    Side.iEntries = kBrokerEntries;
    Side.iFirstCol = bBid ? 0 : 2;
    Side.iShowNumber = m_iShowNumber;
    Side.bAskSpaces = true;
    HkFillQueueSide(m_GridBroker, m_pAbsCenterManager, Side, m_mapFollow);
    // The rectangle spans both sides, so a caller that fills bid and then ask needs to ask for it
    // only with the second call.
    if (bInvalidate)
        m_GridBroker.InvalidateCellRect(CCellRange(0, 0, kBrokerRows - 1, kBrokerCols - 1));
    m_GridBroker.Refresh();
}

void CIoViewHKBuySellInfo::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // The queues are read from the record when they are drawn, so an update held back here is
    // covered by the next one that gets through.
    if (HkBrokerThrottled(m_BrokerThrottle, pMerch, m_hWnd))
        return;
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
    // Recorded last, because each UpdateBrokerQueue that fills also resets this throttle.
    HkBrokerThrottleRecord(m_BrokerThrottle, pMerch);
}

void CIoViewHKBuySellInfo::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHkTimerPriceThrottle) {
        HkPriceThrottleReset(m_PriceThrottle, m_hWnd);
        RefreshBuySellPrices(m_pMerchXml, false);
    } else if (nIDEvent == kHkTimerBrokerThrottle) {
        // Without this reset, OnVDataRealtimeLevel2Update could be turned away by the very
        // throttle whose time has just run out.
        HkBrokerThrottleReset(m_BrokerThrottle, m_hWnd);
        OnVDataRealtimeLevel2Update(m_pMerchXml);
    }
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewHKBuySellInfo::ToggleBrokerNameShow()
{
    // Switches the flag between 1 and 0 and refills both sides from the record in hand; no request
    // is needed.
    m_iShowNumber = m_iShowNumber ? 0 : 1;
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

void CIoViewHKBuySellInfo::OnBrokerFollowChanged()
{
    // The map is read again before the refill, since the queue cells are filled with it.
    m_mapFollow = CFavBrokerStore::Instance()->GetBrokers(m_pMerchXml);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, true);
}

// ---- mouse, menu and commands --------------------------------------------------------------------------------

void CIoViewHKBuySellInfo::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The button is painted by this view and takes its mouse input from here, so press, release,
    // hover and leave are passed on by hand. Its command id is handled in OnCommand.
    if (m_BtnBoard.GetCreate() && m_BtnBoard.PtInButton(point))
        m_BtnBoard.LButtonDown(TRUE);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewHKBuySellInfo::OnLButtonUp(UINT, CPoint point)
{
    if (m_BtnBoard.GetCreate() && m_BtnBoard.PtInButton(point))
        m_BtnBoard.LButtonUp(TRUE);
}

void CIoViewHKBuySellInfo::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Zooms the surrounding view, or does nothing when the main frame or such a parent is not
    // found. Double clicks inside the grids go to the grid windows and do not arrive here.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        if (auto* pHost = dynamic_cast<CIoViewBase*>(HbiParentPlexarView(this)))
            pMain->ToggleViewZoom(pHost);
    CIoViewBase::OnLButtonDblClk(nFlags, point);
}

void CIoViewHKBuySellInfo::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iHit = m_BtnBoard.GetCreate() && m_BtnBoard.PtInButton(point) ? int(kCmdBrokerBoard) : -1;
    // Hover and leave are passed on only when the hit changes, not with each move over the button.
    if (iHit != m_iHoverId) {
        if (m_iHoverId == int(kCmdBrokerBoard))
            m_BtnBoard.MouseLeave(TRUE);
        if (iHit == int(kCmdBrokerBoard))
            m_BtnBoard.MouseHover(TRUE);
        m_iHoverId = iHit;
    }
    // Windows ends the tracking once it has sent WM_MOUSELEAVE, so it is asked for again with each
    // move.
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewHKBuySellInfo::OnMouseLeave(WPARAM, LPARAM)
{
    // No more moves arrive once the pointer is outside the window, so a highlighted button has to
    // be released here.
    if (m_iHoverId == int(kCmdBrokerBoard))
        m_BtnBoard.MouseLeave(TRUE);
    m_iHoverId = -1;
    return 0;
}

BOOL CIoViewHKBuySellInfo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Notifications from a control carry its window handle in lParam; the zero test keeps them
    // out. Broker 0 asks for the board of the current merchandise.
    if (LOWORD(wParam) == kCmdBrokerBoard && lParam == 0)
        OpenBrokerBoard(0);
    return CIoViewBase::OnCommand(wParam, lParam);
}

// Without a broker number there must be a merchandise. With one, the merchandise may be missing,
// and then -1 and an empty code are passed on.
void CIoViewHKBuySellInfo::OpenBrokerBoard(int iBroker)
{
    if (iBroker <= 0 && !m_pMerchXml)
        return;
    ShowBrokerBoard(m_pMerchXml ? m_pMerchXml->GetMarketId() : -1, m_pMerchXml ? m_pMerchXml->GetCode() : CString(),
                    m_iShowNumber, iBroker);
}

void CIoViewHKBuySellInfo::OnBrokerGridDblClk(NMHDR* pNotify, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    auto* pGrid = reinterpret_cast<NM_GRIDVIEW*>(pNotify);
    // The notification can name a position that has no cell, and then nothing is opened.
    if (!pGrid || !m_GridBroker.GetCell(pGrid->iRow, pGrid->iColumn))
        return;
    const LPARAM lData = m_GridBroker.GetItemData(pGrid->iRow, pGrid->iColumn);
    // Cell data from 1 upwards is a broker number; 0 marks a cell without a broker, as set when
    // the merchandise changes.
    if (lData >= 1)
        OpenBrokerBoard(int(lData));
}

// Finds the broker cell under a screen point and runs its menu. False tells PreTranslateMessage to
// let the click go on as usual, for instance when no cell is hit; true means it has been used up.
bool CIoViewHKBuySellInfo::ShowBrokerMenuAt(CPoint ptScreen)
{
    if (!::IsWindow(m_GridBroker.GetSafeHwnd()))
        return false;
    CRect rcGrid;
    m_GridBroker.GetWindowRect(&rcGrid);
    const CPoint pt(ptScreen.x - rcGrid.left, ptScreen.y - rcGrid.top);
    int iRow = -1, iCol = -1;
    // The break leaves only the inner loop; the iRow test in the outer condition ends the search.
    for (int r = 0; r < m_GridBroker.GetRowCount() && iRow < 0; ++r)
        for (int c = 0; c < m_GridBroker.GetColumnCount(); ++c) {
            CRect rcCell;
            if (m_GridBroker.GetCellRect(r, c, &rcCell) && rcCell.PtInRect(pt)) {
                iRow = r, iCol = c;
                break;
            }
        }
    if (iRow < 0)
        return false;
    // A cell without a broker still gets a menu, with an empty name.
    const LPARAM lData = m_GridBroker.GetItemData(iRow, iCol);
    const CString StrName = lData > 0 ? BrokerNameOf(int(lData)) : CString();
    // The name is left with the frame because the command arrives separately from this call:
    // OnBrokerCommand reads it back with GetFrameBroker. If the frame cannot take it, no menu is
    // shown.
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

BOOL CIoViewHKBuySellInfo::PreTranslateMessage(MSG* pMsg)
{
    // Caught before dispatch, because a right click on the broker grid is addressed to that child
    // window and not to this view. The cursor position is used since the message's own coordinates
    // are relative to whichever window it was meant for.
    if (pMsg && pMsg->message == WM_RBUTTONDOWN) {
        CPoint pt;
        ::GetCursorPos(&pt);
        if (ShowBrokerMenuAt(pt))
            return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewHKBuySellInfo::OnBrokerCommand(UINT nID)
{
    if (nID == kHkCmdFollowBroker) {
        CString StrBroker;
        // Following needs both the merchandise and the name that ShowBrokerMenuAt stored with the
        // frame.
        if (!m_pMerchXml || !GetFrameBroker(StrBroker))
            return;
        HkToggleFollowBroker(m_pAbsCenterManager, m_pMerchXml, StrBroker, m_mapFollow);
    } else if (nID == kHkCmdFavBrokers) {
        RunFavBrokerDialog();
    } else {
        CUserBlockManager* pBlocks = CUserBlockManager::Instance();
        // The remaining ids are positions in the list of user blocks: 41012 gives 2, the third
        // block. Ids from 41001 to 41009 that are not handled above give a negative index and are
        // dropped.
        const int i = int(nID) - 41010;
        if (!m_pMerchXml || !pBlocks || i < 0)
            return;
        // The list is read anew when the command arrives, so the index is checked against its
        // present size.
        CArray<T_Block, const T_Block&> aBlocks;
        pBlocks->GetBlocks(aBlocks);
        if (i < int(aBlocks.GetSize()))
            pBlocks->AddMerchToUserBlock(m_pMerchXml, aBlocks[i].m_StrName, 1, true, true, nullptr);
    }
}

// ---- notifications ------------------------------------------------------------------------------------------

bool CIoViewHKBuySellInfo::UiNotifyUpdate()
{
    // Everything is refilled from the records in hand. The strip captions are not cells; they are
    // drawn by OnPaint, hence the Invalidate at the end.
    UpdateBuySellPrices(false);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    m_GridBook.Refresh();
    m_GridBroker.Refresh();
    if (m_hWnd)
        Invalidate();
    return false;
}

void CIoViewHKBuySellInfo::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // Kind 0 only lays the panel out again, kind 1 refills the cells, kind 2 also reloads the
    // button image. Other values stop after the base class.
    if (iKind == 0) {
        RecalcLayout();
        return;
    }
    if (iKind != 1 && iKind != 2)
        return;
    if (iKind == 2) {
        // Painting is off while the image is exchanged, because LoadButtonImage deletes the one
        // the button was created with before SetImage supplies the new one.
        if (m_hWnd)
            SendMessage(WM_SETREDRAW, 0, 0);
        LoadButtonImage();
        if (m_BtnBoard.GetCreate())
            m_BtnBoard.SetImage(m_pImageButton, TRUE);
        if (m_hWnd)
            SendMessage(WM_SETREDRAW, 1, 0);
    }
    UpdateBuySellPrices(false);
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    m_GridBook.Refresh();
    m_GridBroker.Refresh();
    // The button's size comes from the image, so a new image needs a new layout.
    if (iKind == 2)
        RecalcLayout();
    if (m_hWnd)
        Invalidate();
}

void CIoViewHKBuySellInfo::SetShortShow(BOOL bShort)
{
    // The base class goes first, because the refill asks BeShortShow how to write the volumes.
    // Only the book shows volumes, so the broker grid is left alone.
    CIoViewBase::SetShortShow(bShort);
    if (::IsWindow(m_GridBook.GetSafeHwnd())) {
        RefreshBuySellPrices(m_pMerchXml, false);
        Invalidate();
        m_GridBook.Refresh();
    }
}

// ---- XML and frame ---------------------------------------------------------------------------------------------

bool CIoViewHKBuySellInfo::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    // When the element cannot be read, the view keeps its present merchandise and reports false.
    if (!HkReadViewXml(this, pElement, iMarketId, StrCode))
        return false;
    if (::IsWindow(m_GridBook.GetSafeHwnd()))
        m_GridBook.ExpandRowsToFit(TRUE);
    if (::IsWindow(m_GridBroker.GetSafeHwnd()))
        m_GridBroker.ExpandRowsToFit(TRUE);
    // The lookup may find nothing. OnVDataMerchChanged then returns at once, the present
    // merchandise stays, and the element still counts as read.
    OnVDataMerchChanged(iMarketId, StrCode, HkFindMerch(m_pAbsCenterManager, StrCode, iMarketId));
    return true;
}

CString CIoViewHKBuySellInfo::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    // The common part is written first, then the extra attributes, and only then is the element
    // turned into text.
    HkWriteViewXml(Element, this, m_pMerchXml);
    AddXmlExtraAttributes(Element);
    return FinishIoViewXml(Element);
}

void CIoViewHKBuySellInfo::AddXmlExtraAttributes(TiXmlElement& Element)
{
    Element.SetAttribute("filter", "0.000000");
}

void CIoViewHKBuySellInfo::SetChildFrameTitle()
{
    HkSetViewFrameTitle(this, m_pMerchXml);
}

void CIoViewHKBuySellInfo::OnIoViewActive()
{
    // The active state is set and announced before the requests held back earlier are asked for
    // again.
    m_bActive = IsActiveInFrame();
    int iActive = 1;
    NotifyActiveState(&iActive);
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
}

void CIoViewHKBuySellInfo::OnIoViewDeactive()
{
    int iActive = 0;
    // Announces the change while m_bActive still has its old value; the flag is cleared last.
    NotifyActiveState(&iActive);
    m_bActive = FALSE;
}
