/*
 * Shows one shared window with a title band above a grid of three by three ranking views, which
 * all rank the same block. ShowForBlock creates the window on demand and reuses it afterwards;
 * SetBlock hands a new block to the views and repaints the title. LayoutViews sets the title band,
 * from which GridArea, CellRect and the lines in OnPaint are derived, so it has to run before
 * them. Key presses are caught in PreTranslateMessage, and WalkFrom works out which view an arrow
 * key leads to. The dialog owns its views and deletes them and itself in PostNcDestroy.
 */
#include "dialog/statistics/DlgReportRank.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/statistics/StatCenter.h"
#include "ioview/panels/IoViewReportRank.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDlgReportRank, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgReportRank, CDialogEx)
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
    ON_MESSAGE(CDlgReportRank::kMsgTakeFocus, &CDlgReportRank::OnTakeFocus)
END_MESSAGE_MAP()

CDlgReportRank* CDlgReportRank::s_pInstance = nullptr;


CDlgReportRank::CDlgReportRank()
    : CDialogEx(IDD, nullptr), m_lBlockId(CBlockConfig::GetDefaultMarketlClassBlockPseudoId())
{
    // The pseudo id from the initializer stays when there is no configuration or when the default
    // block cannot be found in it.
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        if (pConfig->FindBlock(pConfig->GetDefaultMarketClassBlockId()))
            m_lBlockId = pConfig->GetDefaultMarketClassBlockId();
}

CDlgReportRank::~CDlgReportRank()
{
    // Other objects of this class can be made through the runtime class; deleting one must not
    // clear the pointer to the shared window.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

long CDlgReportRank::ShowForBlock(long lBlockId)
{
    const CRect rcPlace(kLeft, kTop, kRight, kBottom);
    if (!s_pInstance) {
        CWnd* pMain = AfxGetMainWnd();
        auto* pDlg = new CDlgReportRank;
        if (!pDlg->Create(IDD, pMain && pMain->GetSafeHwnd() ? pMain : nullptr)) {
            delete pDlg;  // no window: nothing owns the object
            return CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
        }
        // Set only after Create has succeeded, so a failed attempt leaves the pointer null and the
        // next call tries again.
        s_pInstance = pDlg;
        pDlg->CenterWindow();
        pDlg->MoveWindow(rcPlace);
        pDlg->ShowWindow(SW_SHOW);
        pDlg->UpdateWindow();
    }
    if (!s_pInstance)
        return CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
    // Every call puts the window back in its place.
    s_pInstance->MoveWindow(rcPlace);
    s_pInstance->ShowWindow(SW_SHOW);
    s_pInstance->SetBlock(lBlockId);
    // After whatever asked for it (the keyboard spirit) has given the focus back.
    s_pInstance->PostMessage(kMsgTakeFocus);
    // The block really shown: if SetBlock refused an unknown id, this is still the previous one,
    // and the caller can tell by comparing.
    return s_pInstance->m_lBlockId;
}

LRESULT CDlgReportRank::OnTakeFocus(WPARAM, LPARAM)
{
    // The message was posted, so the window may have been hidden by the time it arrives.
    if (!IsWindowVisible())
        return 0;
    SetActiveWindow();
    // The focus stays in a ranking that has it; else the first one takes it.
    CWnd* pFocus = GetFocus();
    for (INT_PTR i = 0; i < m_aViews.GetSize(); ++i)
        if (m_aViews[i] && pFocus && (pFocus == m_aViews[i] || pFocus->GetParent() == m_aViews[i]))
            return 0;
    if (!m_aViews.IsEmpty() && m_aViews[0])
        m_aViews[0]->OnIoViewActive();
    return 0;
}

long CDlgReportRank::ShowForBlockName(const CString& StrBlockName)
{
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    CBlockConfig::Instance()->GetBlocksByName(StrBlockName, aBlocks);
    // Several blocks can share a name; the first entry that is not null is taken.
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (aBlocks[i])
            return ShowForBlock(aBlocks[i]->m_blockInfo.m_iBlockId);
    return ShowForBlock(CBlockConfig::GetDefaultMarketlClassBlockPseudoId());
}

bool CDlgReportRank::SetBlock(long lBlockId)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    // Checked before anything changes, so an unknown id leaves title and views on the old block.
    if (!pConfig || !pConfig->FindBlock(int(lBlockId)))
        return false;
    m_lBlockId = lBlockId;
    for (INT_PTR i = 0; i < m_aViews.GetSize(); ++i)
        if (m_aViews[i])
            m_aViews[i]->SetBlock(int(lBlockId));
    if (m_hWnd)
        Invalidate();
    return true;
}

CString CDlgReportRank::GetTitleText() const
{
    // Looked up at each call, so the title falls back to the plain text once the block is gone
    // from the configuration.
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(int(m_lBlockId)) : nullptr;
    if (!pBlock)
        return L"综合排名";
    CString s;
    s.Format(L"综合排名 - %s", (LPCWSTR)pBlock->m_blockInfo.m_StrBlockName);
    return s;
}

// ---- window -----------------------------------------------------------------------------------

BOOL CDlgReportRank::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the views are laid out by hand
    ModifyStyle(0, WS_THICKFRAME);
    SetWindowText(L"综合排名");
    CAbsCenterManager* pCenter = StatCenterManager();
    for (int i = 0; i < kViewCount; ++i) {
        auto* pView = new CIoViewReportRank;
        if (pCenter)
            pView->SetCenterManager(pCenter);
        if (!pView->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE | 0x100, CRect(0, 0, 0, 0), this,
                           UINT(kViewIdFirst + i))) {
            delete pView;
            // The null entry keeps array index and cell number equal, on which CellRect,
            // HeaderOfView and the key walk depend. Code that goes through m_aViews therefore has
            // to test each entry.
            m_aViews.Add(nullptr);  // its cell stays empty
            continue;
        }
        // The window's title names the block.
        pView->SetShowBlockName(FALSE);
        pView->SetHeaderIndex(HeaderOfView(i));
        m_aViews.Add(pView);
    }
    if (m_aViews[0])
        m_aViews[0]->OnIoViewActive();
    // The views were created with empty rectangles and get their size here.
    LayoutViews();
    // FALSE tells the dialog manager that the focus has been dealt with; TRUE would let it set the
    // focus to a control of its own choice.
    return FALSE;
}

CRect CDlgReportRank::CellRect(const CRect& A, int r, int c)
{
    // Two pixels of each direction are kept for the lines between cells, and the last column and
    // row take what the division leaves over. At a width of 304, w is 100, the columns start at 0,
    // 101 and 202, and the last one is 102 wide.
    const int w = (A.Width() - 2) / 3, v = (A.Height() - 2) / 3;
    CRect rc;
    rc.left = A.left + (w + 1) * c;
    rc.top = A.top + (v + 1) * r;
    rc.right = rc.left + (c == 2 ? A.Width() - 2 * (w + 1) : w);
    rc.bottom = rc.top + (r == 2 ? A.Height() - 2 * (v + 1) : v);
    return rc;
}

CRect CDlgReportRank::GridArea() const
{
    CRect rc;
    GetClientRect(&rc);
    // The extra pixel is the row where OnPaint draws the line under the title.
    rc.top = m_RectTitle.bottom + 1;
    return rc;
}

void CDlgReportRank::LayoutViews()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    int h = 12;
    {
        CClientDC dc(this);
        // Measured with the font OnPaint uses for the title. A text height of 14 gives a band of
        // 20 pixels, the line at 20 and the grid from 21.
        CFont* pOld = dc.SelectObject(CFaceScheme::Instance()->GetSysFontObject(ESFNormal));
        h = dc.GetTextExtent(L"测试高度").cy;
        dc.SelectObject(pOld);
    }
    m_RectTitle = rc;
    m_RectTitle.bottom = rc.top + h + 6;
    // A size message can arrive before OnInitDialog has added the views; the title band is already
    // set by then.
    if (m_aViews.IsEmpty())
        return;
    const CRect A = GridArea();
    for (int i = 0; i < int(m_aViews.GetSize()) && i < kViewCount; ++i)
        if (m_aViews[i] && m_aViews[i]->GetSafeHwnd())
            m_aViews[i]->MoveWindow(CellRect(A, i / 3, i % 3));
}

void CDlgReportRank::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    lpMMI->ptMinTrackSize.x = kMinWidth;
    lpMMI->ptMinTrackSize.y = kMinHeight;
}

void CDlgReportRank::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutViews();
    // The centred title and the grid lines depend on the full size, so the whole window is painted
    // again.
    Invalidate();
}

BOOL CDlgReportRank::OnEraseBkgnd(CDC*)
{
    // No erasing, which would flicker: OnPaint fills the title band and the views paint their own
    // cells.
    return TRUE;
}

void CDlgReportRank::OnPaint()
{
    CPaintDC dc(this);
    const int iSaved = dc.SaveDC();
    CRect rc;
    GetClientRect(&rc);
    CFaceScheme* pFace = CFaceScheme::Instance();
    dc.SelectObject(pFace->GetSysFontObject(ESFNormal));
    dc.SetTextColor(RGB(255, 255, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(m_RectTitle, RGB(0, 0, 0));
    CRect rcText = m_RectTitle;
    dc.DrawText(GetTitleText(), rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CPen pen(PS_SOLID, 1, pFace->GetSysColor(ESCChartAxisLine));
    dc.SelectObject(&pen);
    dc.MoveTo(m_RectTitle.left, m_RectTitle.bottom);
    dc.LineTo(m_RectTitle.right, m_RectTitle.bottom);
    if (!m_aViews.IsEmpty()) {
        const CRect A = GridArea();
        const int w = (A.Width() - 2) / 3, v = (A.Height() - 2) / 3;
        for (int k = 0; k < 3; ++k) {
            // Uses the same w and v as CellRect, so the lines fall into the gaps. With A.top 21
            // and v 100 they lie at 20, 121 and 222, and the second row of cells starts at 122.
            // The first line coincides with the one under the title.
            const int y = A.top + k * v + k - 1;
            dc.MoveTo(rc.left, y);
            dc.LineTo(rc.right, y);
            const int x = A.left + k * w + k - 1;
            dc.MoveTo(x, A.top);
            dc.LineTo(x, A.bottom);
        }
    }
    // Puts the old pen and font back before the local pen is destroyed, which must not happen
    // while it is selected.
    dc.RestoreDC(iSaved);
}

// ---- keys -----------------------------------------------------------------------------------------

CDlgReportRank::T_Walk CDlgReportRank::WalkFrom(UINT nKey, int iView, int iRow, const int* piRows, int iCount)
{
    // Returned as it is when the key leads to no other view; HandleKey reads a negative m_iView as
    // that case.
    T_Walk Walk;
    if (iCount <= 0 || iView < 0 || iView >= iCount)
        return Walk;
    // Rounds up, so 4 views make 2 rows of cells. Cells past the last view count as empty through
    // rowsOf.
    const int iRowsOfGrid = (iCount + 2) / 3;
    auto rowsOf = [&](int i) { return i >= 0 && i < iCount ? piRows[i] : 0; };
    int n = iView / 3, m = iView % 3;
    switch (nKey) {
    case VK_DOWN:
        // Down leaves a view only from its last row: with 10 rows, row 8 stays and row 9 goes on.
        if (iRow + 1 < rowsOf(iView))
            return Walk;  // the grid moves within the view
        for (;;) {
            // Walks down the column, then to the top of the next one: with 9 views, view 6 is
            // followed by view 1. The round passes through all cells and comes back to iView,
            // which ends the loop when no other view has rows.
            if (++n >= iRowsOfGrid)
                n = 0, m = (m + 1) % 3;
            const int i = 3 * n + m;
            if (i == iView)
                return Walk;
            if (rowsOf(i) > 0) {
                Walk.m_iView = i;
                Walk.m_iRow = 0;
                return Walk;
            }
        }
    case VK_UP:
        if (iRow != 0)
            return Walk;
        for (;;) {
            // The reverse of Down, arriving at the last row: from view 0 it goes to view 8. Adding
            // 2 modulo 3 steps one column back without a negative value.
            if (--n < 0)
                n = iRowsOfGrid - 1, m = (m + 2) % 3;
            const int i = 3 * n + m;
            if (i == iView)
                return Walk;
            if (rowsOf(i) > 0) {
                Walk.m_iView = i;
                Walk.m_iRow = rowsOf(i) - 1;
                return Walk;
            }
        }
    case VK_LEFT:
    case VK_RIGHT:
        for (int k = 1; k < 3; ++k) {
            // Stays in the same row of cells and wraps round: Left from view 3 tries view 5, then
            // view 4.
            const int mm = nKey == VK_LEFT ? (m + 3 - k) % 3 : (m + k) % 3;
            const int i = 3 * n + mm;
            if (rowsOf(i) > 0) {
                Walk.m_iView = i;
                // Keeps the row where it can: row 8 becomes row 4 in a view with 5 rows.
                Walk.m_iRow = std::min(iRow, rowsOf(i) - 1);
                return Walk;
            }
        }
        return Walk;
    default:
        return Walk;
    }
}

bool CDlgReportRank::HandleKey(UINT nKey)
{
    const int iCount = int(m_aViews.GetSize());
    if (iCount == 0)
        return false;
    // The view whose grid holds the focus; view 0 when the focus is in none of them.
    int iView = 0;
    CWnd* pFocus = GetFocus();
    CWnd* pParent = pFocus ? pFocus->GetParent() : nullptr;
    for (int i = 0; i < iCount; ++i)
        if (m_aViews[i] && (m_aViews[i] == pParent || m_aViews[i] == pFocus))
            iView = i;
    CIoViewReportRank* pView = m_aViews[iView];
    if (!pView)
        return false;
    if (nKey == VK_RETURN) {
        pView->OpenSelectedMerch();
        BringWindowToTop();
        return true;
    }
    // Other keys are handed on to the base class, so Escape keeps its usual dialog meaning.
    if (nKey != VK_UP && nKey != VK_DOWN && nKey != VK_LEFT && nKey != VK_RIGHT)
        return false;
    int iRows = 0, iCols = 0;
    if (!pView->GetVisibleCellSpan(iRows, iCols))
        return false;
    int iRow = 0, iCol = 0;
    if (!pView->GetFocusCell(iRow, iCol))
        iRow = iCol = 0;
    // Starts at zero, so a missing view, or one that reports no span, is passed over by WalkFrom.
    int aRows[kViewCount] = {};
    for (int i = 0; i < iCount && i < kViewCount; ++i) {
        int r = 0, c = 0;
        if (m_aViews[i] && m_aViews[i]->GetVisibleCellSpan(r, c))
            aRows[i] = r;
    }
    // A view that refuses the row is left out and the walk goes on.
    for (int iTry = 0; iTry < kViewCount; ++iTry) {
        const T_Walk Walk = WalkFrom(nKey, iView, iRow, aRows, std::min(iCount, int(kViewCount)));
        // With false the key goes on to its normal handling, which lets the focused grid move its
        // own row.
        if (Walk.m_iView < 0)
            return false;
        if (m_aViews[Walk.m_iView] && m_aViews[Walk.m_iView]->SelectRow(Walk.m_iRow, iCol, TRUE))
            return true;
        // The next try starts from the same view and now finds this one empty. Each try rules out
        // one view, so kViewCount tries are enough.
        aRows[Walk.m_iView] = 0;
    }
    return false;
}

BOOL CDlgReportRank::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && HandleKey(UINT(pMsg->wParam)))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

// ---- block menu ---------------------------------------------------------------------------------

void CDlgReportRank::GetMenuBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aAll;
    CBlockConfig::Instance()->GetMarketClassBlocks(aAll);
    // The current block is left out, as choosing it would change nothing. Dropping null entries
    // here is what lets OnContextMenu use the pointers without a test.
    for (INT_PTR i = 0; i < aAll.GetSize(); ++i)
        if (aAll[i] && aAll[i]->m_blockInfo.m_iBlockId != m_lBlockId)
            aBlocks.Add(aAll[i]);
}

int CDlgReportRank::TrackBlockMenu(CNewMenu& Menu, CPoint pt)
{
    CWnd* pMain = AfxGetMainWnd();
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed, and
    // no WM_COMMAND is sent.
    return Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y,
                               pMain && pMain->GetSafeHwnd() ? pMain : this);
}

void CDlgReportRank::OnContextMenu(CWnd*, CPoint point)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // The menu key sends (-1, -1) instead of a mouse position; a point outside the window is
    // replaced by the window's corner.
    if (!rcWnd.PtInRect(point))
        point = rcWnd.TopLeft();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    GetMenuBlocks(aBlocks);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        Menu.AppendODMenu(aBlocks[i]->m_blockInfo.m_StrBlockName, MF_STRING, UINT_PTR(kCmdBlockFirst + i));
    const int iCmd = TrackBlockMenu(Menu, point);
    // Turns the command back into the index it was built from, so aBlocks must stay unchanged
    // while the menu is open. A dismissed menu returns 0 and fails the first test.
    if (iCmd >= 1 && iCmd <= kCmdBlockLast && iCmd - kCmdBlockFirst >= 0 && iCmd - kCmdBlockFirst < aBlocks.GetSize())
        SetBlock(aBlocks[iCmd - kCmdBlockFirst]->m_blockInfo.m_iBlockId);
}

// ---- closing ------------------------------------------------------------------------------------------

void CDlgReportRank::OnCancel()
{
    // This ends in PostNcDestroy, which deletes the object, so nothing may follow it.
    DestroyWindow();
}

void CDlgReportRank::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    // Cleared here so that the next ShowForBlock creates a new window.
    if (s_pInstance == this)
        s_pInstance = nullptr;
    // The child windows are already destroyed at this point and only the view objects remain. Each
    // one is detached from the centre manager before it is deleted; for a null entry the delete
    // does nothing.
    for (INT_PTR i = 0; i < m_aViews.GetSize(); ++i) {
        if (m_aViews[i])
            m_aViews[i]->SetCenterManager(nullptr);
        delete m_aViews[i];
    }
    m_aViews.RemoveAll();
    delete this;
}
