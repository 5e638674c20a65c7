// The scatter chart's windows, layout and drawing: the chart image (axes, grid, stars), the
// overlay over it (cross-hair, value boxes, selection, picked star) and the side grids.
#include "ioview/chart/IoViewStarry.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cmath>

// Creates the chart's child windows, places them and paints the chart through two memory images.
// RecalcLayout sets the panel, axis and plot rectangles, and the axis, grid and cross-hair drawing
// all work from them. OnPaint rebuilds the chart image, then DrawOverlay copies from it into the
// overlay image and adds what depends on the mouse, so the mouse can move without the stars being
// drawn again. m_mapStars holds the star rectangles that the drawing looks up, and stars appear
// only once the message posted at the end of OnCreate has set m_bReady.
BEGIN_MESSAGE_MAP(CIoViewStarry, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_SETTINGCHANGE()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, &CIoViewStarry::OnMouseLeave)
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_NOTIFY_RANGE(TCN_SELCHANGE, CIoViewStarry::kIdBlockTabs, CIoViewStarry::kIdAxisTabs, &CIoViewStarry::OnTabSelChange)
ON_MESSAGE(CIoViewStarry::kMsgStart, &CIoViewStarry::OnMsgStart)
ON_MESSAGE(CIoViewStarry::kMsgRecalc, &CIoViewStarry::OnMsgRecalc)
ON_MESSAGE(CIoViewStarry::kMsgHotKey, &CIoViewStarry::OnMsgHotKey)
ON_COMMAND_RANGE(33600, 33650, &CIoViewStarry::OnCommandRange)
ON_NOTIFY(GVN_SELCHANGED, CIoViewStarry::kIdListGrid, &CIoViewStarry::OnListSelChanged)
ON_NOTIFY(NM_DBLCLK, CIoViewStarry::kIdListGrid, &CIoViewStarry::OnListDblClk)
END_MESSAGE_MAP()

namespace {

// Labels for column 0 of the information grid. The order is fixed: UpdateInfoPanel writes the
// values of rows 0 to 3 by row number, and UpdateStarCount writes row 3.
const wchar_t* const kStarryInfoTexts[10] = {L"星空类型", L"当前集合", L"品种数量", L"画面星星", L"当前品种",
                                             L"品种代码", L"现价",     L"涨幅",     L"X轴坐标",  L"Y轴坐标"};
const wchar_t* const kStarrySelTexts[3] = {L"X轴: ", L"Y轴: ", L"共筛选: "};

constexpr COLORREF kStarryYellow = RGB(255, 255, 0);
constexpr COLORREF kStarryCyan = RGB(0, 255, 255);
constexpr COLORREF kStarryBoxBlue = RGB(10, 100, 166);

// Gives a side grid its size and default look. With no fixed rows or columns, the one default cell
// fetched below covers the whole grid, so format, colours and font set there hold for each cell
// that has no setting of its own.
void StarryPrepareGrid(CGridCtrlSys& Grid, CIoViewStarry* pView, int nRows, int nCols, UINT nFormat)
{
    Grid.SetIoViewBase(pView);
    Grid.SetGridLines(GVL_NONE);
    Grid.EnableSelection(FALSE);
    Grid.SetRowCount(nRows);
    Grid.SetColumnCount(nCols);
    Grid.SetFixedRowCount(0);
    Grid.SetFixedColumnCount(0);
    Grid.SetBkColor(pView->GetIoViewColor(E_SysColor(0)));
    if (CGridCellBase* pCell = Grid.GetDefaultCell(FALSE, FALSE)) {
        pCell->SetFormat(nFormat);
        pCell->SetTextClr(RGB(160, 160, 160));
        pCell->SetBackClr(pView->GetIoViewColor(E_SysColor(0)));
        pCell->SetFont(pView->GetIoViewFont(E_SysFont(0)));
    }
}

}  // namespace

// ---- creation and destruction --------------------------------------------------------------------------------

int CIoViewStarry::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A centre manager that was set before creation is kept; the main frame's is taken only when
    // there is none. This comes before the base class's OnCreate, so the base already runs with
    // it.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
                SetCenterManager(pCenter);
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    CBlockConfig* pConfig = CBlockConfig::Instance();
    m_BlockTabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdBlockTabs);
    m_BlockTabs.SetUserCB(this);
    m_BlockTabs.SetALingTabs(1);
    // Tab i of the block strip belongs to entry i of m_aCollectionIds. The ids are therefore
    // filtered first, and the tabs are then added in the same order.
    m_aCollectionIds.clear();
    if (pConfig) {
        CArray<int, int> aIds;
        if (IsLine5Program())
            line5::GetStarryBlockIds(aIds);
        else
            pConfig->GetCollectionIdArray(aIds);
        // Runs backwards so that RemoveAt does not shift entries still to be visited. The type of
        // a collection's first block decides for the whole collection; a missing or empty
        // collection gets -1 and is dropped. The Line5 list is not filtered.
        for (int i = int(aIds.GetSize()) - 1; !IsLine5Program() && i >= 0; --i) {
            const CBlockCollection* pCol = pConfig->GetBlockCollectionById(aIds[i]);
            const int iType = pCol && !pCol->m_aBlocks.empty() && pCol->m_aBlocks[0] ? pCol->m_aBlocks[0]->m_blockInfo.m_iType : -1;
            if (iType != 0 && iType != 1 && iType != 10000)
                aIds.RemoveAt(i);
        }
        m_aCollectionIds.assign(aIds.GetData(), aIds.GetData() + aIds.GetSize());
        for (int iId : m_aCollectionIds) {
            // In the Line5 program the ids are those of single blocks, not of collections, so the
            // name comes from a different lookup.
            const CString StrName = CollectionTabName(IsLine5Program() ? pConfig->GetBlockName(iId) : pConfig->GetCollectionName(iId));
            m_BlockTabs.Addtab(StrName + L"▲", StrName + L"▲", StrName, StrName, L"");
        }
    }
    m_AxisTabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdAxisTabs);
    m_AxisTabs.SetUserCB(this);
    m_AxisTabs.SetALingTabs(1);
    static const wchar_t* const kTabs[6][4] = {{L"价盘", L"價盤", L"价盘", L"价格/流通股本"},
                                               {L"价资", L"價資", L"价资", L"价格/每股净资产"},
                                               {L"涨量比", L"漲量比", L"涨量比", L"涨幅/量比"},
                                               {L"涨盘", L"漲盤", L"涨盘", L"涨幅/流通股本"},
                                               {L"涨换", L"漲換", L"涨换", L"涨幅/换手率"},
                                               {L"自定义▲", L"自定義▲", L"自定义", L"自定义"}};
    for (const auto& t : kTabs)
        m_AxisTabs.Addtab(t[0], t[1], t[2], t[3], L"");
    ApplyTabColors();
    m_CurPair = m_aPresets[0];
    // The custom pair starts with the same axis types as the first preset, so it holds a usable
    // pair before the user has chosen one.
    m_CustomPair = T_XYAxisType(m_aPresets[0].m_iXType, m_aPresets[0].m_iYType, L"自定义");

    m_InfoGrid.Create(CRect(0, 0, 0, 0), this, kIdInfoGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_SelGrid.Create(CRect(0, 0, 0, 0), this, kIdSelGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_ListGrid.Create(CRect(0, 0, 0, 0), this, kIdListGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_ListScroll.Create(SBS_VERT | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), kIdListScroll);
    // The bar and the list grid are tied in both directions: the bar gets the grid as its owner,
    // and the grid gets the bar as its vertical one.
    m_ListScroll.SetOwnerWnd(&m_ListGrid);
    m_ListGrid.SetScrollBar(nullptr, &m_ListScroll);
    InitGrids();

    // A default block is loaded first. The code at the end replaces it only when a block id is
    // set, m_bLayout is off and the configuration still finds that block.
    LoadBlock(T_Block(), true);
    if (pConfig) {
        pConfig->AddListener(this);
        // Remembered so that OnDestroy takes the listener off only if it was added here.
        m_bListening = true;
    }
    // Posted, not sent: the message waits in the queue until OnCreate has returned, so the first
    // range calculation in OnMsgStart does not run inside window creation.
    PostMessage(kMsgStart, 0, 0);
    if (!m_bLayout && m_iBlockId != -1 && pConfig)
        if (const CBlockLikeMarket* pBlock = pConfig->FindBlock(m_iBlockId)) {
            FillBlock(*pBlock, m_Block);
            SelectBlockTabFor(m_iBlockId);
            LoadBlock(m_Block, true);
        }
    return 0;
}

void CIoViewStarry::OnDestroy()
{
    // The view leaves the configuration's listener list and gives up the hot key before the base
    // class handles the destruction, so that neither keeps a pointer to a destroyed window.
    if (m_bListening)
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
    m_bListening = false;
    ReleaseHotKey();
    CIoViewBase::OnDestroy();
}

void CIoViewStarry::ReleaseHotKey()
{
    // The target is cleared only while it is still this view; another view that has taken the hot
    // key since then keeps it.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
}

LRESULT CIoViewStarry::OnMsgStart(WPARAM, LPARAM)
{
    // Paints what is pending while m_bReady is still false, so the frame and grid are on screen
    // before the calculation starts. RefreshAll follows CalcRanges so that it works with the new
    // ranges.
    UpdateWindow();
    m_bReady = true;
    CalcRanges(true);
    RefreshAll();
    // The period is in milliseconds: 300000 is five minutes.
    SetTimer(kTimerFiveMinutes, 300000, nullptr);
    return 1;
}

LRESULT CIoViewStarry::OnMsgRecalc(WPARAM, LPARAM)
{
    CalcRanges(true);
    return 0;
}

void CIoViewStarry::ApplyTabColors()
{
    // Used at creation and again on a skin change, so it fetches the colours anew on each call and
    // skips a strip that has no window yet.
    const COLORREF clrBk = GetIoViewColor(E_SysColor(0));
    for (CGuiTabWnd* p : {&m_BlockTabs, &m_AxisTabs})
        if (p->m_hWnd) {
            p->SetBkGround(FALSE, clrBk, 0, 0, TRUE, 0);
            p->SetTabBkColor(clrBk, GetIoViewColor(E_SysColor(2)));
            p->SetTabTextColor(GetIoViewColor(E_SysColor(1)), GetIoViewColor(E_SysColor(16)));
            p->Invalidate(FALSE);
        }
}

CString CIoViewStarry::CollectionTabName(const CString& StrName)
{
    // Cuts a trailing "板块" to keep the tabs short: "行业板块" becomes "行业". The minimum of three
    // characters keeps a name that consists of the suffix alone from becoming an empty tab.
    if (StrName.GetLength() >= 3 && StrName.Right(2) == L"板块")
        return StrName.Left(StrName.GetLength() - 2);
    return StrName;
}

void CIoViewStarry::InitGrids()
{
    StarryPrepareGrid(m_InfoGrid, this, 10, 2, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
    StarryPrepareGrid(m_SelGrid, this, 3, 1, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    StarryPrepareGrid(m_ListGrid, this, 0, 2, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
    for (CGridCtrlSys* p : {&m_InfoGrid, &m_ListGrid}) {
        p->SetColumnWidth(0, 80);
        p->SetColumnWidth(1, 80);
    }
    m_SelGrid.SetColumnWidth(0, kPanelWidth);
    // Must come after StarryPrepareGrid, which puts font 0 into the same default cell.
    if (CGridCellBase* pCell = m_SelGrid.GetDefaultCell(FALSE, FALSE))
        pCell->SetFont(GetIoViewFont(E_SysFont(1)));
    m_ListGrid.EnableSelection(TRUE);
    m_ListGrid.SetListMode(TRUE);
    m_ListGrid.SetSingleRowSelection(TRUE);
    for (int r = 0; r < 10; ++r) {
        m_InfoGrid.SetItemText(r, 0, kStarryInfoTexts[r]);
        // Only the label column is switched to left alignment; the values in column 1 keep the
        // right alignment of the default cell.
        m_InfoGrid.SetItemFormat(r, 0, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    }
    // Lines under rows 0, 3 and 9 split the grid into three groups: the chart type, the block with
    // its counts (rows 1 to 3), and the current item (rows 4 to 9).
    for (int r : {0, 3, 9})
        for (int c = 0; c < 2; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_InfoGrid.GetCell(r, c)))
                pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 1);
    for (int r = 0; r < 3; ++r)
        m_SelGrid.SetItemText(r, 0, kStarrySelTexts[r]);
    if (auto* pCell = dynamic_cast<CGridCellSys*>(m_SelGrid.GetCell(0, 0)))
        pCell->SetCellRectDrawFlag(GCRDF_BOTTOMDOT, 1);
    // Row heights are fitted once the texts and fonts are in place. RecalcLayout derives the
    // height of the information and selection grids from them.
    for (CGridCtrlSys* p : {&m_InfoGrid, &m_SelGrid, &m_ListGrid})
        p->AutoSizeRows();
    m_pHover = nullptr;
    m_pPicked = nullptr;
    m_rcRememberedSel.SetRectEmpty();
}

// ---- layout -------------------------------------------------------------------------------------------------

void CIoViewStarry::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewStarry::RecalcLayout()
{
    // Works out each rectangle from the client area and moves the child windows. It can be called
    // at any time; without a window it does nothing.
    if (!m_hWnd)
        return;
    const CRect rcOldPanel = m_rcPanel;
    // Emptied first, so that a client area too small for a chart leaves no old rectangles behind.
    // The drawing methods take an empty axis or plot as a reason to draw nothing there.
    m_rcYAxis.SetRectEmpty();
    m_rcXAxis.SetRectEmpty();
    m_rcPlot.SetRectEmpty();
    m_rcPanel.SetRectEmpty();
    CRect rcClient;
    GetClientRect(&rcClient);
    m_rcPanel = rcClient;
    m_rcPanel.left = rcClient.right - kPanelWidth;

    // Takes the height of row 0 for each row, so the rows are expected to be equally high. A grid
    // without rows gets the fixed height passed in.
    auto gridHeight = [](CGridCtrlSys& g, int iNone) {
        return g.GetRowCount() > 0 ? g.GetRowCount() * g.GetRowHeight(0) : iNone;
    };
    const int hInfo = gridHeight(m_InfoGrid, 200);
    const CRect rcInfo(m_rcPanel.left, m_rcPanel.top, m_rcPanel.left + kPanelWidth, m_rcPanel.top + hInfo);
    const int hSel = gridHeight(m_SelGrid, 65);
    CRect rcSel(m_rcPanel.left, rcInfo.bottom, m_rcPanel.left + kPanelWidth, rcInfo.bottom + hSel);
    // The selection grid sits at the bottom of the panel if there is room, otherwise directly
    // under the information grid, and the list takes the gap between them. With a panel of 600,
    // 200 for information and 60 for selection, the list runs from 200 to 540. With a panel of 240
    // the selection runs from 200 to 260, past the edge, and the list has no height.
    if (hSel < m_rcPanel.bottom - rcInfo.bottom)
        rcSel = CRect(m_rcPanel.left, m_rcPanel.bottom - hSel, m_rcPanel.left + kPanelWidth, m_rcPanel.bottom);
    if (m_InfoGrid.m_hWnd) {
        m_InfoGrid.MoveWindow(rcInfo);
        m_InfoGrid.ExpandColumnsToFit(TRUE);
    }
    if (m_SelGrid.m_hWnd) {
        m_SelGrid.MoveWindow(rcSel);
        m_SelGrid.ExpandColumnsToFit(TRUE);
    }
    if (m_ListGrid.m_hWnd) {
        CRect rcList(m_rcPanel.left, rcInfo.bottom, m_rcPanel.right, std::max(rcInfo.bottom, rcSel.top));
        m_ListGrid.MoveWindow(rcList);
    }

    const int w = rcClient.Width() - kPanelWidth;
    CRect rcChart = rcClient;
    rcChart.right = rcClient.right - kPanelWidth;
    if (w < 0) {
        m_BlockTabs.MoveWindow(CRect(0, 0, 0, 0));
        m_AxisTabs.MoveWindow(CRect(0, 0, 0, 0));
    } else if (w > 10) {
        // The block strip's height serves for both strips, so that they line up.
        const int h = m_BlockTabs.GetFitHorW();
        const int half = w / 2;
        const int right = rcChart.right - (rcChart.left + half) - 1;
        CRect rcBlock(rcChart.left, rcChart.bottom - h, rcChart.left + half, rcChart.bottom);
        CRect rcAxis(rcChart.left + half, rcChart.bottom - h, rcChart.left + half + right, rcChart.bottom);
        const int g = m_BlockTabs.GetWindowWishSize().cx;
        const int a = m_AxisTabs.GetWindowWishSize().cx;
        // Shares the width between the strips. With w = 601 each side has 300. Wishes of 400 and
        // 150 fit together, giving 0 to 400 and 450 to 600. With 500 and 150 they don't, but the
        // axis strip fits its half, so it keeps 450 to 600 and the block strip is cut to 0 to 448.
        // If neither fits its half, both stay at half.
        if (half + right >= g + a) {
            rcBlock.right = rcBlock.left + g;
            rcAxis.left = rcAxis.right - a;
        } else if (a < right) {
            rcAxis.left = rcAxis.right - a;
            rcBlock.right = rcAxis.left - 2;
        } else if (g < half) {
            rcBlock.right = rcBlock.left + g;
            rcAxis.left = rcBlock.right + 2;
        }
        m_BlockTabs.MoveWindow(rcBlock);
        m_AxisTabs.MoveWindow(rcAxis);
        rcChart.bottom -= h;
        if (rcChart.Height() > 10) {
            // The Y axis takes up to 62 pixels on the left, the X axis up to 25 below, and the
            // plot the rest. At w = 60 the Y axis takes it all, and the plot's width ends at -10,
            // which CalcGridStep rejects.
            const int u = std::min(w, 62);
            const int v = std::min(int(rcChart.Height()), 25);
            m_rcYAxis = CRect(rcChart.left, rcChart.top, rcChart.left + u, rcChart.bottom - v);
            m_rcXAxis = CRect(rcChart.left + u, rcChart.bottom - v, rcChart.right, rcChart.bottom);
            m_rcPlot = CRect(rcChart.left + u, rcChart.top, rcChart.right, rcChart.bottom - v);
            // Leaves a margin of 10 at the top and right, where DrawPlot puts its frame lines.
            // Axis and plot are moved together: the Y axis must keep the plot's height and the X
            // axis its width, or the labels would no longer match the grid.
            m_rcYAxis.top += 10;
            m_rcPlot.top += 10;
            m_rcPlot.right -= 10;
            m_rcXAxis.right -= 10;
        }
    }
    // The panel follows the right and bottom of the client area, so it changes whenever the client
    // size does. Only then are the star rectangles thrown away and placed again; a repeated call
    // at the same size keeps them.
    if (m_rcPanel != rcOldPanel) {
        m_mapStars.clear();
        PlaceStars(m_aMembers);
    }
    Invalidate(FALSE);
}

bool CIoViewStarry::CalcGridStep(const CRect& rcPlot, int& nRows, double& fRowStep, int& nCols, double& fColStep)
{
    // Splits the plot into cells of at least 80 pixels and spreads the remainder evenly: a height
    // of 410 gives 5 rows, and 80 + 10 / 5 = 82 each. A side shorter than 80 is a single cell. For
    // an empty plot the result is false and the outputs are left untouched.
    const int w = rcPlot.Width(), h = rcPlot.Height();
    if (w <= 0 || h <= 0)
        return false;
    nRows = h / 80;
    if (nRows > 0) {
        fRowStep = 80 + double(h % 80) / nRows;
    } else {
        fRowStep = h;
        nRows = 1;
    }
    nCols = w / 80;
    if (nCols > 0) {
        fColStep = 80 + double(w % 80) / nCols;
    } else {
        fColStep = w;
        nCols = 1;
    }
    return true;
}

void CIoViewStarry::CalcYDivisions(int iHeight, int& nDivs, double& fDiv)
{
    // Ten divisions, or fewer if they would be under 20 pixels high: a height of 150 would give 15
    // each, so it becomes 7 divisions of about 21.4. Below 20 there is one division of the full
    // height.
    nDivs = 10;
    fDiv = iHeight / 10.0;
    if (fDiv < 20) {
        nDivs = std::max(1, iHeight / 20);
        fDiv = double(iHeight) / nDivs;
    }
}

void CIoViewStarry::CalcXDivisions(int iWidth, double fColStep, int& nDivs, int& iDiv)
{
    // Five divisions, unless a grid column is wider than a fifth of the axis. At a width of 300
    // the column step is 100 and a fifth is 60, so there are 3 divisions of 100. fColStep must be
    // above zero, which holds after CalcGridStep has returned true.
    nDivs = 5;
    iDiv = iWidth / 5;
    if (fColStep > iWidth / 5) {
        nDivs = std::max(1, int(iWidth / fColStep));
        iDiv = int(fColStep);
    }
}

// ---- panels -------------------------------------------------------------------------------------------------

void CIoViewStarry::RefreshPanels()
{
    // The final Invalidate also leads to OnPaint, which rebuilds the chart image, so this
    // refreshes the chart and not just the side windows.
    UpdateInfoPanel();
    m_BlockTabs.Invalidate(FALSE);
    m_AxisTabs.Invalidate(FALSE);
    m_SelGrid.Refresh();
    m_ListGrid.Refresh();
    Invalidate(FALSE);
}

void CIoViewStarry::UpdateInfoPanel()
{
    if (!m_InfoGrid.m_hWnd)
        return;
    CString StrCount;
    StrCount.Format(L"%d", int(m_aMembers.size()));
    m_InfoGrid.SetItemText(0, 1, m_CurPair.m_StrName);
    m_InfoGrid.SetItemFgColour(0, 1, GetIoViewColor(E_SysColor(16)));
    m_InfoGrid.SetItemText(1, 1, m_Block.m_StrName);
    m_InfoGrid.SetItemText(2, 1, StrCount);
    // Starts as the number of members. UpdateStarCount overwrites it at the end of the next paint
    // with the number of stars that really have a place, which can be lower.
    m_InfoGrid.SetItemText(3, 1, StrCount);
    m_InfoGrid.Refresh();
}

void CIoViewStarry::UpdateStarCount()
{
    // Redraws just the one row, because it runs on each paint of the chart.
    if (!m_InfoGrid.m_hWnd)
        return;
    CString Str;
    Str.Format(L"%d", int(m_mapStars.size()));
    m_InfoGrid.SetItemText(3, 1, Str);
    m_InfoGrid.RedrawRow(3);
}

void CIoViewStarry::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    // Kinds 0 to 2 renew the grid backgrounds, 1 and 2 also the tab colours, and 2 also the scroll
    // bar. The backgrounds must be written again because StarryPrepareGrid stored colour values in
    // the grids, which do not follow the skin by themselves.
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind == 1 || iKind == 2)
        ApplyTabColors();
    if (iKind == 2 && m_ListScroll.m_hWnd)
        m_ListScroll.InitResurceId(FALSE);
    if (iKind >= 0 && iKind <= 2) {
        for (CGridCtrlSys* p : {&m_InfoGrid, &m_SelGrid, &m_ListGrid})
            if (p->m_hWnd) {
                p->SetBkColor(GetIoViewColor(E_SysColor(0)));
                if (CGridCellBase* pCell = p->GetDefaultCell(FALSE, FALSE))
                    pCell->SetBackClr(GetIoViewColor(E_SysColor(0)));
            }
        RefreshPanels();
    }
}

void CIoViewStarry::LockRedraw()
{
    // Turns off drawing for the view, the information grid and both tab strips. The flag keeps
    // repeated calls from sending the messages again, so locks do not nest: one UnLockRedraw ends
    // them.
    if (m_bRedrawLocked || !m_hWnd)
        return;
    for (CWnd* p : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_InfoGrid), static_cast<CWnd*>(&m_BlockTabs),
                    static_cast<CWnd*>(&m_AxisTabs)})
        if (p->m_hWnd)
            p->SendMessage(WM_SETREDRAW, FALSE, 0);
    m_bRedrawLocked = true;
}

void CIoViewStarry::UnLockRedraw()
{
    if (!m_bRedrawLocked || !m_hWnd)
        return;
    for (CWnd* p : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_InfoGrid), static_cast<CWnd*>(&m_BlockTabs),
                    static_cast<CWnd*>(&m_AxisTabs)})
        if (p->m_hWnd)
            p->SendMessage(WM_SETREDRAW, TRUE, 0);
    m_bRedrawLocked = false;
    // Turning drawing on again repaints nothing by itself, so the window and its children are
    // invalidated here.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- off-screen images --------------------------------------------------------------------------------------

CDC* CIoViewStarry::EnsureImage(CDC& dcMem, CBitmap& bmp)
{
    // Creates the memory image on first use and hands out the same one afterwards. It is as large
    // as the screen, not the window, so resizing the window needs no new bitmap.
    if (dcMem.GetSafeHdc())
        return &dcMem;
    CClientDC dc(this);
    const int cx = std::max(1, dc.GetDeviceCaps(HORZRES));
    const int cy = std::max(1, dc.GetDeviceCaps(VERTRES));
    // The bitmap is made from the window's DC. A fresh memory DC holds a monochrome bitmap, and
    // one made to match it would have no colours.
    if (!dcMem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, cx, cy))
        return nullptr;
    dcMem.SelectObject(&bmp);
    return &dcMem;
}

void CIoViewStarry::DeleteImages()
{
    // The old dirty rectangles belong to an image that is going away, so they are dropped and the
    // next overlay is copied in full.
    m_bOverlayStale = true;
    m_aOverlayDirty.clear();
    // The DCs go first: a bitmap cannot be deleted while it is still selected into one.
    if (m_dcChart.GetSafeHdc())
        m_dcChart.DeleteDC();
    if (m_dcOverlay.GetSafeHdc())
        m_dcOverlay.DeleteDC();
    if (m_bmpChart.GetSafeHandle())
        m_bmpChart.DeleteObject();
    if (m_bmpOverlay.GetSafeHandle())
        m_bmpOverlay.DeleteObject();
}

void CIoViewStarry::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    (void)uFlags, (void)lpszSection;
    // The images were sized for the screen as it was, and a settings change may alter that. The
    // repaint requested here creates them again through EnsureImage.
    DeleteImages();
    Invalidate(FALSE);
}

// Reports the background as erased. OnPaint covers the chart area from a finished image, and
// erasing it first would make it flicker.
BOOL CIoViewStarry::OnEraseBkgnd(CDC*) { return TRUE; }

void CIoViewStarry::BlitExceptChildren(CDC& dcDst, CDC& dcSrc, const std::vector<CRect>* pRects)
{
    // Copies an image to the screen at the same coordinates, either whole or only in the given
    // rectangles. Tab strips and side panel are cut out of the clip region, so the copy does not
    // paint over the child windows.
    if (!dcDst.GetSafeHdc() || !dcSrc.GetSafeHdc())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int iSaved = dcDst.SaveDC();
    for (CGuiTabWnd* p : {&m_BlockTabs, &m_AxisTabs})
        if (p->m_hWnd) {
            CRect rc;
            p->GetWindowRect(&rc);
            ScreenToClient(&rc);
            if (!rc.IsRectEmpty())
                dcDst.ExcludeClipRect(&rc);
        }
    if (!m_rcPanel.IsRectEmpty())
        dcDst.ExcludeClipRect(&m_rcPanel);
    if (pRects)
        for (const CRect& rc : *pRects)
            dcDst.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcSrc, rc.left, rc.top, SRCCOPY);
    else
        dcDst.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcSrc, 0, 0, SRCCOPY);
    // Brings back the clip region from before the exclusions, so the caller can go on using the
    // DC.
    dcDst.RestoreDC(iSaved);
}

// ---- painting -----------------------------------------------------------------------------------------------

void CIoViewStarry::OnPaint()
{
    // Must be created even when the method returns early: it marks the area as painted, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CDC* pChart = EnsureImage(m_dcChart, m_bmpChart);
    if (!pChart)
        return;
    DrawChart(*pChart);
    // The overlay still holds the previous chart, so DrawOverlay must copy the whole image and not
    // only its own old places.
    m_bOverlayStale = true;
    BlitExceptChildren(dcPaint, *pChart);
    // Uses the last mouse position, so the cross-hair survives a repaint. A negative position
    // draws none.
    DrawOverlay(m_ptLastMouse.x, m_ptLastMouse.y);
    UpdateStarCount();
}

void CIoViewStarry::DrawChart(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.SetBkColor(GetIoViewColor(E_SysColor(0)));
    dc.FillSolidRect(rcClient, GetIoViewColor(E_SysColor(0)));
    ReplacePendingStars();
    // A mark of 2 by 2 pixels for the active view. When inactive it gets the background colour and
    // cannot be seen.
    dc.FillSolidRect(CRect(3, 2, 5, 4), GetIoViewColor(E_SysColor(m_bActive ? 16 : 0)));
    DrawXAxis(dc);
    DrawYAxis(dc);
    DrawPlot(dc);
}

CString CIoViewStarry::AxisCaption(int iKind, double fUnit) const
{
    CString Str = CReportScheme::GetReportHeaderCnName(iKind);
    // A unit of 1 means the values are shown unscaled, so the caption carries no unit.
    if (fUnit != 1)
        Str += GetUnitText(fUnit);
    return Str;
}

void CIoViewStarry::DrawXAxis(CDC& dc)
{
    // Each division shows the value at its left edge, and the last one shows the axis caption
    // instead. With a width of 500 there are five divisions of 100: numbers at 0, 100, 200 and
    // 300, and the caption in the rest. A single division holds only the caption.
    int nRows = 0, nCols = 0;
    double fRow = 0, fCol = 0;
    if (m_rcXAxis.IsRectEmpty() || !CalcGridStep(m_rcPlot, nRows, fRow, nCols, fCol))
        return;
    dc.SetTextColor(GetIoViewColor(E_SysColor(1)));
    dc.SetBkMode(TRANSPARENT);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(1)));
    const int width = m_rcXAxis.Width();
    int nDivs = 0, iDiv = 0;
    CalcXDivisions(width, fCol, nDivs, iDiv);
    for (int i = 0; i < nDivs; ++i) {
        CRect rc(m_rcXAxis.left + i * iDiv, m_rcXAxis.top + 5, m_rcXAxis.left + (i + 1) * iDiv, m_rcXAxis.bottom);
        if (i + 1 < nDivs) {
            double x = 0;
            PointToDisplayValue(rc.left, m_rcYAxis.top, &x, nullptr);
            CString Str;
            Str.Format(L"%0.2f", x);
            dc.DrawText(Str, rc, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
        } else {
            // Extends to the end of the axis, to take in the pixels lost by rounding the division
            // width down.
            rc.right = m_rcXAxis.right;
            dc.SetTextColor(GetIoViewColor(E_SysColor(16)));
            dc.DrawText(AxisCaption(m_CurPair.m_iXType, m_fXUnit), rc, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
            dc.SetTextColor(GetIoViewColor(E_SysColor(1)));
        }
    }
    dc.SelectObject(pOld);
}

void CIoViewStarry::DrawYAxis(CDC& dc)
{
    // Counts from the bottom up. Each number stands on the lower edge of its division, whose value
    // it shows, and the topmost division holds the caption, which may wrap.
    int nRows = 0, nCols = 0;
    double fRow = 0, fCol = 0;
    if (m_rcYAxis.IsRectEmpty() || !CalcGridStep(m_rcPlot, nRows, fRow, nCols, fCol))
        return;
    dc.SetTextColor(GetIoViewColor(E_SysColor(1)));
    dc.SetBkMode(TRANSPARENT);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(1)));
    int nDivs = 0;
    double fDiv = 0;
    CalcYDivisions(m_rcYAxis.Height(), nDivs, fDiv);
    for (int i = 0; i < nDivs; ++i) {
        // Computed from i each time rather than by adding up rounded heights, so the rounding
        // error stays below one pixel.
        const int bottom = m_rcYAxis.bottom - int(i * fDiv);
        CRect rc(m_rcYAxis.left, bottom - int(fDiv), m_rcYAxis.right, bottom);
        if (i + 1 < nDivs) {
            double y = 0;
            PointToDisplayValue(m_rcXAxis.left, rc.bottom, nullptr, &y);
            CString Str;
            Str.Format(L"%0.2f", y);
            CRect rcText = rc;
            rcText.right -= 10;
            dc.DrawText(Str, rcText, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOPREFIX);
        } else {
            rc.top = m_rcYAxis.top;
            rc.right -= 5;
            dc.SetTextColor(GetIoViewColor(E_SysColor(16)));
            dc.DrawText(AxisCaption(m_CurPair.m_iYType, m_fYUnit), rc, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
            dc.SetTextColor(GetIoViewColor(E_SysColor(1)));
        }
    }
    dc.SelectObject(pOld);
}

COLORREF CIoViewStarry::StarColor(CMerch* pMerch)
{
    // Compares the new price with the previous close. A new price of 0 does not count as a fall:
    // with a close of 10 it gets the neutral colour, as does an item without price data. pMerch
    // must not be null.
    const CRealtimePrice* p = pMerch->m_pRealtimePrice;
    if (p && p->m_fPriceNew > p->m_fPricePrevClose)
        return GetIoViewColor(E_SysColor(6));
    if (p && p->m_fPriceNew < p->m_fPricePrevClose && p->m_fPriceNew != 0)
        return GetIoViewColor(E_SysColor(8));
    return GetIoViewColor(E_SysColor(7));
}

void CIoViewStarry::DrawPlot(CDC& dc)
{
    int nRows = 0, nCols = 0;
    double fRow = 0, fCol = 0;
    if (!CalcGridStep(m_rcPlot, nRows, fRow, nCols, fCol))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CPen penSolid(PS_SOLID, 0, GetIoViewColor(E_SysColor(2)));
    CPen penDot(PS_DOT, 0, GetIoViewColor(E_SysColor(2)));
    dc.SetBkMode(TRANSPARENT);
    CPen* pOld = dc.SelectObject(&penSolid);
    const CRect& p = m_rcPlot;
    // The right frame line lies in the margin that RecalcLayout left beside the plot and runs the
    // full height of the client area.
    dc.MoveTo(p.right + 9, rcClient.top);
    dc.LineTo(p.right + 9, rcClient.bottom);
    dc.MoveTo(p.left, p.bottom);
    dc.LineTo(p.right + 10, p.bottom);
    dc.MoveTo(p.left, p.bottom);
    dc.LineTo(p.left, p.top - 10);
    dc.SelectObject(&penDot);
    // Stops when less than 80 pixels are left to the top, where the edge line is drawn separately.
    // With a height of 410 and a step of 82, lines are drawn at 82, 164, 246 and 328 above the
    // bottom; the fifth would fall on the edge.
    for (int k = 1;; ++k) {
        const int y = p.bottom - int(k * fRow);
        if (y - p.top < 80)
            break;
        dc.MoveTo(p.left, y);
        dc.LineTo(p.right, y);
    }
    dc.MoveTo(p.left, p.top);
    dc.LineTo(p.right, p.top);
    for (int k = 1;; ++k) {
        const int x = p.left + int(k * fCol);
        if (p.right - x < 80)
            break;
        dc.MoveTo(x, p.top);
        dc.LineTo(x, p.bottom);
    }
    dc.MoveTo(p.right, p.top);
    dc.LineTo(p.right, p.bottom);
    dc.SelectObject(pOld);
    if (!m_bReady)
        return;
    // The outline has the background colour, so that overlapping stars stay apart.
    CPen penOutline(PS_SOLID, 0, GetIoViewColor(E_SysColor(0)));
    pOld = dc.SelectObject(&penOutline);
    const COLORREF clrRise = GetIoViewColor(E_SysColor(6)), clrFall = GetIoViewColor(E_SysColor(8)),
                   clrKeep = GetIoViewColor(E_SysColor(7));
    CBrush brRise(clrRise), brFall(clrFall), brKeep(clrKeep);
    CBrush* pOldBrush = dc.SelectObject(&brKeep);
    // Goes through the member list and not the map, so the order of the list decides which star
    // lies on top. Members without a rectangle are skipped.
    for (CMerch* pMerch : m_aMembers) {
        const auto it = m_mapStars.find(pMerch);
        if (it == m_mapStars.end())
            continue;
        const COLORREF c = StarColor(pMerch);
        // Three brushes made once serve for all stars. The comparison works because StarColor
        // returns the same skin colours they were made from.
        dc.SelectObject(c == clrRise ? &brRise : c == clrFall ? &brFall : &brKeep);
        const CRect& rc = it->second;
        // With corners as large as the rectangle itself, the result is an ellipse.
        dc.RoundRect(rc, CPoint(rc.Width(), rc.Height()));
    }
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOld);
    // In phase 0 DrawMarkedStar uses the star's own colour, so nothing stays yellow once blinking
    // has ended.
    if (!m_bBlinking)
        m_iBlinkPhase = 0;
    for (CMerch* pMerch : m_aUserBlockStars)
        DrawMarkedStar(pMerch, dc, m_iStarRadius, m_iBlinkPhase, kStarryYellow);
}

void CIoViewStarry::DrawMarkedStar(CMerch* pMerch, CDC& dc, int iRadius, int iPhase, COLORREF clr)
{
    // Draws a star again around its centre with a radius given by the caller. A phase other than 0
    // uses clr, phase 0 the price colour. A star without a place is left out.
    const auto it = m_mapStars.find(pMerch);
    if (it == m_mapStars.end())
        return;
    const CPoint c = it->second.CenterPoint();
    CPen pen(PS_SOLID, 0, GetIoViewColor(E_SysColor(0)));
    CBrush br(iPhase ? clr : StarColor(pMerch));
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&br);
    dc.Ellipse(c.x - iRadius, c.y - iRadius, c.x + iRadius, c.y + iRadius);
    // The old brush and pen go back before the local ones are destroyed, since GDI does not delete
    // an object that is still selected.
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

// ---- overlay ------------------------------------------------------------------------------------------------

void CIoViewStarry::DrawOverlay(int x, int y)
{
    if (!m_hWnd)
        return;
    CDC* pOverlay = EnsureImage(m_dcOverlay, m_bmpOverlay);
    if (!pOverlay)
        return;
    CDC& dc = *pOverlay;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The overlay differs from the chart image only where the last overlay drew: those places
    // are copied back (all of it after the chart image changed), and only they and the new
    // ones go to the screen, so that a mouse move copies a few strips instead of the window.
    std::vector<CRect> aOld;
    // Takes the rectangles of the previous pass and leaves the member empty to collect those of
    // this one.
    aOld.swap(m_aOverlayDirty);
    const bool bFull = m_bOverlayStale || !m_dcChart.GetSafeHdc();
    if (m_dcChart.GetSafeHdc()) {
        if (bFull)
            dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &m_dcChart, 0, 0, SRCCOPY);
        else
            for (const CRect& rc : aOld)
                dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &m_dcChart, rc.left, rc.top, SRCCOPY);
    }
    m_bOverlayStale = false;
    auto dirty = [this](const CRect& rc) {
        CRect r = rc;
        r.NormalizeRect();
        if (r.Width() > 0 && r.Height() > 0)
            m_aOverlayDirty.push_back(r);
    };
    if ((x >= 0 && y >= 0) || IsInPlot(m_ptDragStart)) {
        CRect rc;
        // When GetSelectionRect gives none, the frame runs from the drag start to the mouse, which
        // is held inside the plot. Sorting the corners allows a drag in any direction: from (200,
        // 150) to (120, 300) gives left 120, top 150, right 200, bottom 300.
        if (!GetSelectionRect(rc) && IsInPlot(m_ptDragStart)) {
            const CPoint e = ClampToPlot(CPoint(x, y));
            rc = CRect(std::min(m_ptDragStart.x, e.x), std::min(m_ptDragStart.y, e.y), std::max(m_ptDragStart.x, e.x),
                       std::max(m_ptDragStart.y, e.y));
        }
        if (!rc.IsRectNull()) {
            CBrush br(GetIoViewColor(E_SysColor(7)));
            dc.FrameRect(rc, &br);
            // Only the four edges are recorded, since the inside of the frame is not drawn and
            // need not be copied.
            dirty(CRect(rc.left, rc.top, rc.right, rc.top + 1));
            dirty(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom));
            dirty(CRect(rc.left, rc.top, rc.left + 1, rc.bottom));
            dirty(CRect(rc.right - 1, rc.top, rc.right, rc.bottom));
        }
    } else {
        m_ptDragStart = m_ptDragEnd = CPoint(-1, -1);
    }
    if (m_pPicked) {
        // The picked star has twice the radius and, with phase 0, keeps its price colour. Its
        // dirty rectangle is one pixel larger on each side, so that no edge of the circle is left
        // behind.
        DrawMarkedStar(m_pPicked, dc, 2 * m_iStarRadius, 0, kStarryYellow);
        const auto it = m_mapStars.find(m_pPicked);
        if (it != m_mapStars.end()) {
            const CPoint c = it->second.CenterPoint();
            const int r = 2 * m_iStarRadius + 1;
            dirty(CRect(c.x - r, c.y - r, c.x + r, c.y + r));
        }
    }
    m_ptLastMouse = CPoint(x, y);
    if (x >= 0 && y >= 0 && !m_rcPlot.IsRectEmpty()) {
        // Over the axes the cross-hair stops at the edge of the plot, and the line lying on an
        // edge turns cyan.
        const CPoint s = ClampToPlot(CPoint(x, y));
        CPen penLine(PS_SOLID, 0, GetIoViewColor(E_SysColor(1)));
        CPen penEdge(PS_SOLID, 0, kStarryCyan);
        CPen* pOld = dc.SelectObject(s.x == m_rcPlot.left || s.x == m_rcPlot.right ? &penEdge : &penLine);
        dc.MoveTo(s.x, m_rcPlot.top);
        dc.LineTo(s.x, m_rcPlot.bottom);
        dc.SelectObject(s.y == m_rcPlot.top || s.y == m_rcPlot.bottom ? &penEdge : &penLine);
        dc.MoveTo(m_rcPlot.left, s.y);
        dc.LineTo(m_rcPlot.right, s.y);
        dc.SelectObject(pOld);
        dirty(CRect(s.x, m_rcPlot.top, s.x + 1, m_rcPlot.bottom + 1));
        dirty(CRect(m_rcPlot.left, s.y, m_rcPlot.right + 1, s.y + 1));
        double vx = 0, vy = 0;
        if (PointToDisplayValue(s.x, s.y, &vx, &vy)) {
            CFont* pOldFont = dc.SelectObject(GetIoViewFontObject(E_SysFont(1)));
            CString StrX, StrY;
            StrX.Format(L"%0.2f", vx);
            StrY.Format(L"%0.2f", vy);
            const CSize szX = dc.GetTextExtent(StrX), szY = dc.GetTextExtent(StrY);
            CRect rcX(s.x, m_rcXAxis.top + 1, s.x + szX.cx + 10, m_rcXAxis.top + 1 + szX.cy + 5);
            // Keeps the box on the axis: with the axis ending at 500, a box from 470 to 520 moves
            // to 450 to 500.
            if (rcX.right > m_rcXAxis.right)
                rcX.OffsetRect(m_rcXAxis.right - rcX.right, 0);
            CRect rcY(m_rcYAxis.right - szY.cx - 10, s.y, m_rcYAxis.right, s.y + szY.cy + 5);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetIoViewColor(E_SysColor(1)));
            dc.FillSolidRect(rcX, kStarryBoxBlue);
            dc.DrawText(StrX, rcX, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            dc.FillSolidRect(rcY, kStarryBoxBlue);
            dc.DrawText(StrY, rcY, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            dc.SelectObject(pOldFont);
            dirty(rcX);
            dirty(rcY);
        }
    }
    if (bFull) {
        ShowOverlay();
        return;
    }
    // The old places go to the screen too, as that is what wipes the previous cross-hair; the new
    // ones show the current one. Both come from the finished image, so no half-drawn state is
    // visible.
    std::vector<CRect> aShow = aOld;
    aShow.insert(aShow.end(), m_aOverlayDirty.begin(), m_aOverlayDirty.end());
    CClientDC dcScreen(this);
    BlitExceptChildren(dcScreen, m_dcOverlay, &aShow);
}

void CIoViewStarry::ShowOverlay()
{
    // Puts the existing overlay image on the screen as it is, without drawing into it. DrawOverlay
    // uses it after a full copy.
    if (!m_hWnd || !m_dcOverlay.GetSafeHdc())
        return;
    CClientDC dc(this);
    BlitExceptChildren(dc, m_dcOverlay);
}
