// The phase ranking's window: layout, the title strip, the block tabs and their menus, the
// columns and cells of the virtual grid, the context menu, keys and the layout element.
#include "ioview/panels/IoViewPhaseSort.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "app/TabTables.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "export/ExportHelpers.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"
#include <tinyxml.h>

#include <cstdlib>

// The four calculation messages run from 0x509 to 0x50C, so no other message of this window may
// take a number in that run. kMsgTabsReady and kMsgStartRestored are posted by the view to itself,
// so that their work waits until creation or page loading has returned to the message loop.
BEGIN_MESSAGE_MAP(CIoViewPhaseSort, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
ON_MESSAGE(CIoViewPhaseSort::kMsgTabsReady, &CIoViewPhaseSort::OnMsgTabsReady)
ON_MESSAGE(CIoViewPhaseSort::kMsgStartRestored, &CIoViewPhaseSort::OnMsgStartRestored)
ON_MESSAGE(CIoViewPhaseSort::kMsgStartCalc, &CIoViewPhaseSort::OnMsgStartCalc)
ON_MESSAGE(CIoViewPhaseSort::kMsgCalcBase, &CIoViewPhaseSort::OnMsgCalcBegin)
ON_MESSAGE(CIoViewPhaseSort::kMsgCalcBase + 1, &CIoViewPhaseSort::OnMsgCalcProgress)
ON_MESSAGE(CIoViewPhaseSort::kMsgCalcBase + 2, &CIoViewPhaseSort::OnMsgCalcEnd)
ON_MESSAGE(CIoViewPhaseSort::kMsgCalcBase + 3, &CIoViewPhaseSort::OnMsgCalcAsk)
ON_COMMAND(33478, &CIoViewPhaseSort::OnExport)
ON_UPDATE_COMMAND_UI_RANGE(33478, 33479, &CIoViewPhaseSort::OnUpdateExport)
END_MESSAGE_MAP()

namespace {

// One table shared by all views of this class and filled on first use. Widths count in the text
// unit that UpdateColumnWidths measures, heights as multiples of the grid's base row height.
CArray<CIoViewPhaseSort::T_ColumnHeader, const CIoViewPhaseSort::T_ColumnHeader&> g_aPhaseSortColumnHeaders;

CString PhaseGridText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Menu ids of the context menu's own items.
enum { kPhaseCmdGridLines = 1, kPhaseCmdParam, kPhaseCmdRecalc, kPhaseCmdSortFirst, kPhaseCmdSortLast = 7 };
// The tab menus' ids start above zero so that the 0 of a dismissed menu falls below the range,
// which OnTabMenuCommand takes as nothing chosen.
constexpr int kPhaseTabMenuFirst = 10;

}  // namespace

// ---- columns ----------------------------------------------------------------------------------------------

void CIoViewPhaseSort::InitColumnHeaderTable()
{
    // The rows are appended, so without this test a second view would double the table.
    if (!g_aPhaseSortColumnHeaders.IsEmpty())
        return;
    struct Row {
        int type;
        const wchar_t* key;
        const wchar_t* text;
        float width, header, data;
    };
    // Rise and amplitude ask for 1.5 rows because GetCellItem writes two lines into them, the
    // change and the rate. The last row, of width 0, is the entry GetColumnHeader falls back to
    // for an unknown type.
    static const Row kRows[] = {
        {EPHTRow, nullptr, L"    ", 5, 1, 1},
        {EPHTCode, L"IoViewPhaseSort_2519_0", L"代码", 5, 1, 1},
        {EPHTName, L"IoViewPhaseSort_2520_0", L"名称", 15, 1, 1},
        {EPHTRise, L"IoViewPhaseSort_2521_0", L"涨跌幅度", 8, 1, 1.5f},
        {EPHTTurnover, L"IoViewPhaseSort_2522_0", L"换手率%", 8, 1, 1},
        {EPHTVolumeChange, L"IoViewPhaseSort_2523_0", L"5日量变%", 8, 1, 1},
        {EPHTAmplitude, L"IoViewPhaseSort_2524_0", L"震荡幅度", 8, 1, 1.5f},
        {EPHTPreClose, L"IoViewPhaseSort_2525_0", L"前收盘", 8, 1, 1},
        {EPHTHigh, L"IoViewPhaseSort_2526_0", L"最高", 8, 1, 1},
        {EPHTLow, L"IoViewPhaseSort_2527_0", L"最低", 8, 1, 1},
        {EPHTClose, L"IoViewPhaseSort_2528_0", L"收盘", 8, 1, 1},
        {EPHTVolume, L"IoViewPhaseSort_2529_0", L"成交量", 8, 1, 1},
        {EPHTAmount, L"IoViewPhaseSort_2530_0", L"总金额", 8, 1, 1},
        {EPHTMarketRate, L"IoViewPhaseSort_2531_0", L"市场比", 8, 1, 1},
        {EPHTNone, nullptr, L"", 0, 1, 1},
    };
    for (const Row& r : kRows) {
        T_ColumnHeader h;
        // A null key marks a text that is not translated: the blank title of the row-number column
        // and the empty last entry.
        h.m_StrName = r.key ? PhaseGridText(r.key, r.text) : CString(r.text);
        h.m_eType = r.type;
        h.m_fWidth = r.width;
        h.m_fHeaderHeight = r.header;
        h.m_fRowHeight = r.data;
        g_aPhaseSortColumnHeaders.Add(h);
    }
}

const CArray<CIoViewPhaseSort::T_ColumnHeader, const CIoViewPhaseSort::T_ColumnHeader&>&
CIoViewPhaseSort::GetColumnHeaderTable()
{
    InitColumnHeaderTable();
    return g_aPhaseSortColumnHeaders;
}

// Searches by type and remembers the EPHTNone entry on the way. A type that is not in the table
// therefore yields an empty column of width 0 instead of an error, and the caller gets a copy that
// it may change freely.
CIoViewPhaseSort::T_ColumnHeader CIoViewPhaseSort::GetColumnHeader(int iType)
{
    const auto& a = GetColumnHeaderTable();
    T_ColumnHeader None;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (a[i].m_eType == iType)
            return a[i];
        if (a[i].m_eType == EPHTNone)
            None = a[i];
    }
    return None;
}

// Turns a sort type into the column order. For type 1 the figures are turnover, amplitude, rise
// and volume change: turnover lands in column 3 right after the name, amplitude after the close,
// rise and volume change at the end. Each row of kFigures holds all four figures, so no column is
// lost or doubled when the ranking changes.
void CIoViewPhaseSort::BuildColumnList(int iSortType, CArray<int, int>& aTypes)
{
    // The main figure after the name, the other three figures around the prices.
    static const int kFigures[4][4] = {
        {EPHTRise, EPHTAmplitude, EPHTTurnover, EPHTVolumeChange},
        {EPHTTurnover, EPHTAmplitude, EPHTRise, EPHTVolumeChange},
        {EPHTVolumeChange, EPHTAmplitude, EPHTTurnover, EPHTRise},
        {EPHTAmplitude, EPHTRise, EPHTTurnover, EPHTVolumeChange},
    };
    // A sort type outside 0 to 3 is laid out like a ranking by rise, which keeps the index inside
    // the table.
    const int* f = kFigures[iSortType >= 0 && iSortType <= 3 ? iSortType : 0];
    const int kList[] = {EPHTRow, EPHTCode, EPHTName, f[0], EPHTPreClose, EPHTHigh, EPHTLow, EPHTClose,
                         f[1], EPHTVolume, EPHTAmount, EPHTMarketRate, f[2], f[3]};
    aTypes.RemoveAll();
    for (int t : kList)
        aTypes.Add(t);
}

// The name of the figure ranked by, as BuildTitleStrings puts it into the title strip. An unknown
// type gives an empty string.
CString CIoViewPhaseSort::GetSortTypeTitle(int iSortType)
{
    switch (iSortType) {
    case 0: return PhaseGridText(L"IoViewPhaseSort_2618_0", L"涨跌幅度");
    case 1: return PhaseGridText(L"IoViewPhaseSort_2624_0", L"换手率排行");
    case 2: return PhaseGridText(L"IoViewPhaseSort_2626_0", L"量变幅度");
    case 3: return PhaseGridText(L"IoViewPhaseSort_2622_0", L"震荡幅度");
    default: return CString();
    }
}

// Derives the column descriptions from the current sort type without touching the grid.
// ResetGridColumns must run afterwards, since it takes the number and widths of the grid's columns
// from this list.
void CIoViewPhaseSort::ResetColumns()
{
    CArray<int, int> aTypes;
    BuildColumnList(m_Param.m_iSortType, aTypes);
    m_aColumns.RemoveAll();
    for (INT_PTR i = 0; i < aTypes.GetSize(); ++i)
        m_aColumns.Add(GetColumnHeader(aTypes[i]));
}

// ---- creation and layout ------------------------------------------------------------------------------------

int CIoViewPhaseSort::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A manager set earlier is kept, otherwise the main frame's is taken if there is one. It can
    // still be null afterwards, which is why the server day below and OnTimer test it.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
                SetCenterManager(pCenter);
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    InitColumnHeaderTable();
    // The column list has to exist before ResetGridColumns below, which sizes the grid from it.
    ResetColumns();

    m_Tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdTabs);
    ApplyTabColors();
    m_Tabs.SetTabSpace(1);
    m_Tabs.SetTabFixSize(kTabWidth - 2);  // the eight tabs and their margins fit the strip
    m_Tabs.SetUserCB(this);
    m_Tabs.SetALingTabs(1);
    m_ScrollV.Create(0x50000101, this, CRect(0, 0, 0, 0), kIdScrollV);
    m_ScrollH.Create(0x50000100, this, CRect(0, 0, 0, 0), kIdScrollH);
    m_ScrollV.SetScrollRange(0, 10);
    m_ScrollH.SetScrollRange(0, 10);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kIdGrid, 0x50010000);
    m_Grid.SetIoViewBase(this);
    if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
        pCell->SetTextClr(0xFF000000);
        pCell->SetBackClr(0xFF000000);
    }
    m_Grid.SetTextColor(0xFF000000);
    m_Grid.SetFixedTextColor(0xFF000000);
    m_Grid.SetTextBkColor(0xFF000000);
    m_Grid.SetBkColor(0xFF000000);
    m_Grid.SetFixedBkColor(0xFF000000);
    m_Grid.SetDefCellWidth(60);
    m_Grid.EnableBlink(FALSE);
    // In virtual mode the grid holds no cell texts: it asks for them with GVN_GETDISPINFO, and
    // OnNotify answers from m_CalcShown. Changed figures therefore need just a Refresh, but a
    // changed number of results needs ResetGridRows.
    m_Grid.SetVirtualMode(TRUE);
    m_Grid.SetVirtualCompare(&CIoViewPhaseSort::ComparePhaseSortRows);
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    // The two loops reach the four default cells, fixed and scrolling in both directions, so
    // headers and data start with the same format. GetCellItem may replace it per cell.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bRow, bCol))
                pCell->SetFormat(0x826);
    m_Grid.SetScrollBar(&m_ScrollH, &m_ScrollV);
    m_ScrollH.SetOwnerWnd(this);
    m_ScrollV.SetOwnerWnd(this);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetUserCB(this);
    m_Grid.SetGridLines(GVL_NONE);
    m_Grid.SetInitSortAscending(FALSE);
    m_Grid.SetFixedColumnCount(2);
    m_Grid.SetFixedRowCount(1);
    SetGridFonts();

    // Posted rather than set directly: m_bTabChange stays 0 until creation is over, so selection
    // notices sent while the tabs are being filled cannot start a ranking.
    PostMessage(kMsgTabsReady, 0, 0);
    RebuildTabs();
    BuildTitleStrings();
    ResetGridColumns();
    ResetGridRows();
    SetTimer(kTimerDay, kTimerDayMs, nullptr);
    // The day is coded as month * 100 + day, so 3 December is 1203. OnTimer must use the same
    // formula, or it would see a new day at its first tick.
    if (m_pAbsCenterManager)
        m_iServerDay = m_pAbsCenterManager->GetServerTime().ToLocalTime().GetDay() + 100 * m_pAbsCenterManager->GetServerTime().ToLocalTime().GetMonth();
    // Both listeners are registered together or not at all. m_bListening records it, so that
    // OnDestroy takes back just what was added.
    if (CBlockConfig* pConfig = CBlockConfig::Instance()) {
        pConfig->AddListener(this);
        m_bListening = true;
        CMarkManager::Instance().AddMerchMarkChangeListener(this);
    }
    return 0;
}

void CIoViewPhaseSort::OnDestroy()
{
    // The worker reads the records this view owns: it ends first.
    StopCalc();
    // Undoes the registration of OnCreate. A listener left behind would be called after its window
    // is gone.
    if (m_bListening) {
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            pConfig->RemoveListener(this);
        CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
    }
    m_bListening = false;
    ReleaseHotKey();
    CIoViewBase::OnDestroy();
}

// Clears the main frame's hot-key target just when it is this view, so a view that has taken the
// role since keeps it. Without this the frame would go on holding a pointer to a view being
// destroyed.
void CIoViewPhaseSort::ReleaseHotKey()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, 6);
}

LRESULT CIoViewPhaseSort::OnMsgTabsReady(WPARAM, LPARAM)
{
    // From here on a tab selection by the user starts a ranking; see the test in OnNotify.
    m_bTabChange = 1;
    return 0;
}

void CIoViewPhaseSort::OnFromXmlDone()
{
    CIoViewBase::OnFromXmlDone();
    // A page that kept its ranking shows it again once it is open (not inside its loading).
    if (m_hWnd && m_ParamRestored.IsValid() && !m_bRestoredPosted) {
        // The flag keeps a second end of loading from posting the start again. An invalid saved
        // range posts nothing, and the view stays empty.
        m_bRestoredPosted = true;
        PostMessage(kMsgStartRestored, 0, 0);
    }
}

LRESULT CIoViewPhaseSort::OnMsgStartRestored(WPARAM, LPARAM)
{
    // The message was posted, so the user may have started a ranking before it arrives. The saved
    // one starts only while nothing is shown and no refresh or calculation runs.
    if (m_CalcShown.m_aMerchs.IsEmpty() && m_iCalcState == kStateIdle)
        StartRestoredPhaseSort();
    return 0;
}

// Gives the data cells the body font and the three kinds of fixed cells the header font.
// UpdateRowHeights calls it before it reads the default cell height.
void CIoViewPhaseSort::SetGridFonts()
{
    if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE))
        pCell->SetFont(GetIoViewFont(E_SysFont(2)));
    for (auto [bRow, bCol] : {std::pair{TRUE, FALSE}, std::pair{FALSE, TRUE}, std::pair{TRUE, TRUE}})
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bRow, bCol))
            pCell->SetFont(GetIoViewFont(E_SysFont(0)));
}

void CIoViewPhaseSort::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Places the children from the client area. With 800 x 600 and eight tabs the title takes y 0 to
// 24, the grid (0, 24, 788, 577), the vertical bar (788, 24, 800, 588), the tabs (0, 578, 640,
// 600) and the horizontal bar (640, 588, 800, 600).
void CIoViewPhaseSort::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_RectTitle = rc;
    m_RectTitle.bottom = rc.top + kTitleHeight;
    const CRect Empty(0, 0, 0, 0);
    // Below the height of the title strip the rectangles computed further down would turn
    // negative, so these children are given an empty one instead.
    if (rc.Height() < kTitleHeight) {
        for (CWnd* p : {static_cast<CWnd*>(&m_Tabs), static_cast<CWnd*>(&m_Grid), static_cast<CWnd*>(&m_ScrollH)})
            if (p->GetSafeHwnd())
                p->MoveWindow(Empty);
        return;
    }
    // The extra pixel at the bottom leaves a row free between grid and tabs. OnPaint draws the
    // separating line there, at the grid's bottom edge, y 577 in the 600 high example.
    const CRect rcGrid(rc.left, m_RectTitle.bottom, rc.right - kBarWidth, rc.bottom - kTabHeight - 1);
    const CRect rcV(rcGrid.right, rcGrid.top, rc.right, rc.bottom - kBarWidth);
    // The tab strip's width follows from the number of tabs and the horizontal bar takes the rest,
    // so a change of the tabs has to run this layout again, as RebuildTabs does.
    const int iTabs = m_Tabs.GetSafeHwnd() ? m_Tabs.GetCount() : 0;
    const CRect rcTabs(rc.left, rc.bottom - kTabHeight, rc.left + iTabs * kTabWidth, rc.bottom);
    const CRect rcH(rcTabs.right, rc.bottom - kBarWidth, rc.right, rc.bottom);
    if (m_Grid.GetSafeHwnd())
        m_Grid.MoveWindow(rcGrid);
    if (m_ScrollV.GetSafeHwnd())
        m_ScrollV.MoveWindow(rcV);
    if (m_Tabs.GetSafeHwnd())
        m_Tabs.MoveWindow(rcTabs);
    if (m_ScrollH.GetSafeHwnd())
        m_ScrollH.MoveWindow(rcH);
}

// The timer ticks once a minute, so the title strip is repainted at most about a minute after the
// server's local date has changed. The base class still gets the tick, whichever timer it belongs
// to.
void CIoViewPhaseSort::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerDay && m_pAbsCenterManager) {
        const int iDay = m_pAbsCenterManager->GetServerTime().ToLocalTime().GetDay() + 100 * m_pAbsCenterManager->GetServerTime().ToLocalTime().GetMonth();
        if (iDay != m_iServerDay) {
            m_iServerDay = iDay;
            InvalidateRect(m_RectTitle);
        }
    }
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewPhaseSort::OnEraseBkgnd(CDC*)
{
    // Claiming the background as erased avoids flicker. The price is that OnPaint has to fill
    // whatever no child window covers: the title strip and the space beside the tabs.
    return TRUE;
}

void CIoViewPhaseSort::OnPaint()
{
    // Must be created even when nothing is drawn: it validates the update region, and without that
    // Windows would send WM_PAINT again and again.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // While the parent view is being dragged or redrawing is locked, the paint is dropped and the
    // lock is set. The next paint that gets past this test releases it.
    if (GetParentPlexarViewDragFlag() || IsLockRedraw()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    const CRect rcTitle = m_RectTitle;
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dcPaint);
    CBitmap bmp;
    // Before the first layout the title rectangle is empty, and a bitmap of zero size would come
    // out as a single monochrome pixel. The lower limit of 1 keeps it a normal colour bitmap.
    bmp.CreateCompatibleBitmap(&dcPaint, std::max(1, rcTitle.Width()), std::max(1, rcTitle.Height()));
    CBitmap* pOldBmp = dcMem.SelectObject(&bmp);
    CFont* pOldFont = dcMem.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    const CRect rcLocal(0, 0, rcTitle.Width(), rcTitle.Height());
    dcMem.FillSolidRect(rcLocal, GetIoViewColor(E_SysColor(0)));
    dcMem.SetBkMode(TRANSPARENT);
    // The title is drawn piece by piece because each piece has its own colour. x moves on by the
    // measured width, and the blanks at the ends of the texts make the gaps.
    int x = rcLocal.left + 10;
    for (INT_PTR i = 0; i < m_aTitles.GetSize(); ++i) {
        const T_TitleString& t = m_aTitles[i];
        dcMem.SetTextColor(t.m_clr);
        CRect r(x, rcLocal.top, rcLocal.right, rcLocal.bottom);
        dcMem.DrawText(t.m_StrText, r, 0x24);
        x += dcMem.GetTextExtent(t.m_StrText).cx;
    }
    dcPaint.BitBlt(rcTitle.left, rcTitle.top, rcTitle.Width(), rcTitle.Height(), &dcMem, 0, 0, SRCCOPY);
    // Font and bitmap go back before the function ends: bmp is destroyed before dcMem, and GDI
    // does not delete a bitmap that is still selected into a device context.
    dcMem.SelectObject(pOldFont);
    dcMem.SelectObject(pOldBmp);

    if (m_Grid.GetSafeHwnd()) {
        CRect rcGrid;
        m_Grid.GetWindowRect(&rcGrid);
        ScreenToClient(&rcGrid);
        CPen pen(PS_SOLID, 1, CSkinManager::Ins()->GetOneColor(1));
        CPen* pOldPen = dcPaint.SelectObject(&pen);
        dcPaint.MoveTo(rcGrid.left, rcGrid.bottom);
        dcPaint.LineTo(rcGrid.right, rcGrid.bottom);
        dcPaint.SelectObject(pOldPen);
    }
    if (m_Tabs.GetSafeHwnd()) {
        CRect rcTabs;
        m_Tabs.GetWindowRect(&rcTabs);
        ScreenToClient(&rcTabs);
        // To the right of the tabs and above the horizontal bar lies a strip without a child
        // window. As the background is not erased, it would keep old pixels if it were not filled
        // here.
        dcPaint.FillSolidRect(CRect(rcTabs.right + 1, rcTabs.top, rc.right, rcTabs.top + kBarWidth),
                              GetIoViewColor(E_SysColor(0)));
    }
}

// ---- title ---------------------------------------------------------------------------------------------------

void CIoViewPhaseSort::BuildTitleStrings()
{
    // The list is built anew from m_Param and m_iUserBlockId, so it must run after either has
    // changed. Colours are stored with the texts, which means a change of colours shows up only
    // after another call.
    m_aTitles.RemoveAll();
    auto add = [this](const CString& s, COLORREF clr) {
        T_TitleString t;
        t.m_StrText = s;
        t.m_clr = clr;
        m_aTitles.Add(t);
    };
    CString s;
    s.Format(PhaseGridText(L"IoViewPhaseSort_1786_0", L"阶段排行分析 -- %s "), (LPCWSTR)GetSortTypeTitle(m_Param.m_iSortType));
    add(s, RGB(250, 50, 50));
    add(PhaseGridText(L"IoViewPhaseSort_1793_0", L"市场: "), GetIoViewColor(E_SysColor(1)));
    // An m_iUserBlockId of -1 stands for a system block. With a user block, or an id that no block
    // has, eight blanks hold the place of the name.
    CBlockLikeMarket* pBlock = m_iUserBlockId == -1 ? CBlockConfig::Instance()->FindBlock(m_Param.m_iBlockId) : nullptr;
    add(pBlock ? pBlock->m_blockInfo.m_StrBlockName + L" " : CString(L"        "), GetIoViewColor(E_SysColor(16)));
    add(PhaseGridText(L"IoViewPhaseSort_1811_0", L"区间: "), GetIoViewColor(E_SysColor(1)));
    // The range as the market's calendar has it.
    const CTime Start = m_Param.m_TimeStart.ToLocalTime();
    const CTime End = m_Param.m_TimeEnd.ToLocalTime();
    s.Format(L"%04d-%02d-%02d(%s),%04d-%02d-%02d(%s) ", Start.GetYear(), Start.GetMonth(), Start.GetDay(),
             (LPCWSTR)GetWeekString(Start), End.GetYear(), End.GetMonth(), End.GetDay(), (LPCWSTR)GetWeekString(End));
    add(s, GetIoViewColor(E_SysColor(16)));
    add(PhaseGridText(L"IoViewPhaseSort_1820_0", L"点右键进行操作"), GetIoViewColor(E_SysColor(1)));
}

// ---- grid columns and rows -----------------------------------------------------------------------------------

void CIoViewPhaseSort::ResetGridColumns()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    // Row number, code and name stay in place while the figures scroll sideways. Row 0 is the
    // header, which is why data row r belongs to result r - 1 throughout this view.
    m_Grid.SetFixedColumnCount(3);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(int(m_aColumns.GetSize()));
    // After a change of the ranking the same column number can stand for another figure, so the
    // grid's remembered sort column is dropped.
    m_Grid.SetSortColumn(-1);
    // UpdateColumnWidths leaves columns of width 0 alone. The provisional width of 1 makes sure
    // that each column of the new list gets its real one.
    for (int i = 0; i < int(m_aColumns.GetSize()); ++i)
        m_Grid.SetColumnWidth(i, 1);
    UpdateColumnWidths();
    UpdateRowHeights();
    m_Grid.Refresh();
}

void CIoViewPhaseSort::UpdateColumnWidths()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(3)));
    // The unit is the average width of two Latin letters and two Chinese characters. If the sample
    // measures 48 pixels the unit is 12, which makes the code column 60 pixels wide and the name
    // column 180.
    const int iUnit = dc.GetTextExtent(L"HW髋测").cx / 4;
    dc.SelectObject(pOld);
    // Both limits are needed, as the list and the grid can differ in length between ResetColumns
    // and ResetGridColumns. A column of width 0 counts as hidden and stays so.
    for (int i = 0; i < int(m_aColumns.GetSize()) && i < m_Grid.GetColumnCount(); ++i)
        if (m_Grid.GetColumnWidth(i) > 0)
            m_Grid.SetColumnWidth(i, int(iUnit * m_aColumns[i].m_fWidth));
}

void CIoViewPhaseSort::UpdateRowHeights()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    // The tallest column decides for all rows. The lists of BuildColumnList all contain rise and
    // amplitude, so with them the data factor comes out as 1.5 and the header factor as 1.
    float fHeader = 1, fData = 1;
    for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i) {
        fHeader = std::max(fHeader, m_aColumns[i].m_fHeaderHeight);
        fData = std::max(fData, m_aColumns[i].m_fRowHeight);
    }
    SetGridFonts();
    // The default height is read once and kept, because SetDefCellHeight below overwrites it. Read
    // afresh on each call, a height of 20 would grow to 30, then 45, and so on.
    const int iBase = m_iBaseRowHeight > 0 ? m_iBaseRowHeight : (m_iBaseRowHeight = m_Grid.GetDefCellHeight());
    const int iHeader = int(iBase * fHeader);
    int iData = int(iBase * fData);
    if (fData > 1) {
        // Two-line cells need two lines of the body font.
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(2)));
        // With a base of 20 the factor gives 30 pixels. If a line of the body font is 16 high, two
        // lines and the margin need 38, and the larger value wins.
        iData = std::max(iData, 2 * dc.GetTextExtent(L"9%").cy + 6);
        dc.SelectObject(pOld);
    }
    for (int r = 0; r < m_Grid.GetFixedRowCount(); ++r)
        m_Grid.SetRowHeight(r, iHeader);
    if (iData != iBase) {
        // New rows take the default height: it becomes the data rows' one.
        m_Grid.SetDefCellHeight(iData);
        for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
            m_Grid.SetRowHeight(r, iData);
        // The header gets its height again after the default has changed, so it ends at iHeader
        // whatever the new default did to the existing rows.
        for (int r = 0; r < m_Grid.GetFixedRowCount(); ++r)
            m_Grid.SetRowHeight(r, iHeader);
    }
}

void CIoViewPhaseSort::ResetGridRows()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    // Scroll position and selection are taken before the row count changes and put back
    // afterwards, so a refresh of the results does not throw the user back to the top.
    const CCellID TopLeft = m_Grid.GetTopleftNonFixedCell();
    const CCellRange Sel = m_Grid.GetSelectedCellRange();
    // One row more than there are results, for the header: 50 results give 51 rows, and an empty
    // calculation leaves the header alone.
    m_Grid.SetRowCount(1 + int(m_CalcShown.m_aResults.GetSize()));
    // Has to follow the new row count, since it sets the heights of the rows that exist at that
    // moment.
    UpdateRowHeights();
    // If the list has become too short for the old position, the view goes to the first data row
    // and column 3, the first one that scrolls.
    if (m_Grid.IsValid(TopLeft))
        m_Grid.EnsureVisible(TopLeft.row, TopLeft.col);
    else if (m_Grid.GetRowCount() > 1)
        m_Grid.EnsureVisible(1, 3);
    // A selection that no longer fits the new row count is not restored.
    if (m_Grid.IsValid(Sel))
        m_Grid.SetSelectedRange(Sel, FALSE);
    m_Grid.Refresh();
}

// ---- cells ---------------------------------------------------------------------------------------------------

GV_ITEM CIoViewPhaseSort::GetCellItem(int iRow, int iCol, GV_DRAWMARK_ITEM* pMark)
{
    // Cleared before any of the early returns, so a header, an invalid cell or an unmarked
    // merchandise hands back an empty mark and not the one of the cell drawn before.
    if (pMark)
        *pMark = GV_DRAWMARK_ITEM();
    GV_ITEM Item;
    Item.row = iRow;
    Item.col = iCol;
    Item.nFormat = 0x826;
    Item.crFgClr = GetIoViewColor(E_SysColor(7));
    // A column outside the list gives a blank item in the normal colour, so the grid may ask while
    // its columns are being exchanged.
    if (iCol < 0 || iCol >= m_aColumns.GetSize())
        return Item;
    const int iType = m_aColumns[iCol].m_eType;
    if (iRow == 0) {
        Item.strText = m_aColumns[iCol].m_StrName;
        Item.nFormat = 0x25;
        Item.crFgClr = GetIoViewColor(E_SysColor(1));
        return Item;
    }
    const int i = iRow - 1;
    // Results and merchandises are two parallel arrays joined by their index. Both lengths are
    // tested, so a row is filled only where both have an entry.
    if (i < 0 || i >= m_CalcShown.m_aResults.GetSize() || i >= m_CalcShown.m_aMerchs.GetSize())
        return Item;
    CMerch* pMerch = m_CalcShown.m_aMerchs[i];
    if (!pMerch)
        return Item;
    const T_PhaseSortCalcReslt& r = m_CalcShown.m_aResults[i];
    // Differences and prices are written with the merchandise's own number of decimals, rates with
    // two.
    const int D = pMerch->m_MerchInfo.m_iSaveDec;
    // The first column also carries the merchandise itself, which OnNotify passes on to the grid
    // with the text.
    if (iCol == 0)
        Item.lParam = reinterpret_cast<LPARAM>(pMerch);
    auto num = [D](double v) { return Float2String(v, D, false, false, false); };
    auto pct = [](double v) { return Float2String(v, 2, false, false, true); };
    switch (iType) {
    case EPHTRow: {
        // iRow is the row in the data, which stays with its merchandise when the grid is sorted.
        // Once a sort column is set, the number shown is the place in the sorted order, so the
        // column still reads 1, 2, 3 from the top.
        int iShow = iRow;
        if (m_Grid.GetSafeHwnd() && m_Grid.GetSortColumn() >= 0)
            m_Grid.GetShowRowNO(iRow, iShow);
        Item.strText.Format(L"%d", iShow);
        break;
    }
    case EPHTCode: Item.strText = pMerch->GetCode(); break;
    case EPHTName: {
        Item.strText = CUtilTool::GetMerchNameUseLanguage(pMerch);
        Item.nFormat = 0x824;
        CUserBlockManager* pUser = CUserBlockManager::Instance();
        const T_Block* pBlock = pUser ? pUser->GetBlock(pMerch) : nullptr;
        // The name takes the colour of the user block that holds the merchandise. 0xFF000000
        // counts as no colour, and while a user block itself is ranked the names keep the normal
        // one.
        if (pBlock && pBlock->m_clrBlock != COLORREF(0xFF000000) && m_iUserBlockId == -1)
            Item.crFgClr = pBlock->m_clrBlock;
        // The merchandise mark as the quote list draws it: a text mark after the name (with
        // its tip), any other mark as the cell's mark item.
        GV_DRAWMARK_ITEM Mark;
        T_MarkData Data;
        // Both calls must succeed: the first prepares the item to draw, the second fetches the
        // data whose type decides between a text and a drawn mark.
        if (InitDrawMarkItem(pMerch, Mark) && CMarkManager::Instance().QueryMark(pMerch, Data)) {
            if (Data.m_eType == EMT_Text) {
                Item.nState |= GVIS_MARKTEXT;
                Item.strMarkText = Data.m_StrTip;
                Item.strTipText.Format(
                    CLanguage::GetInistance().TranslateText(L"IoViewReport_4756_0", L"%s(%s)\tCtrl+Q修改标记文字"),
                    LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName).GetString(), pMerch->GetCode().GetString());
            }
            if (pMark)
                *pMark = Mark;
        }
        break;
    }
    case EPHTRise: {
        // A previous close of 10.00 and a close of 10.50 give a change of 0.50 and, on the second
        // line, a rate of 5%. A previous close of 0 gives the rate 0 instead of a division by
        // zero.
        const float fDiff = r.m_fClose - r.m_fPreClose;
        const float fRate = r.m_fPreClose != 0 ? fDiff / r.m_fPreClose * 100 : 0.f;
        // The cell takes a leading sign as its mark (and colour): the signed change follows it.
        Item.strText = Float2SymbolString(fDiff, 0, D, false, false, false) + L"\r\n" + pct(fRate);
        Item.nFormat = 2;
        // The small tolerance keeps rounding noise of the float subtraction from colouring an
        // unchanged price as a rise or a fall.
        Item.crFgClr = fDiff > 0.000001f   ? GetIoViewColor(E_SysColor(6))
                       : fDiff < -0.000001f ? GetIoViewColor(E_SysColor(8))
                                            : GetIoViewColor(E_SysColor(7));
        break;
    }
    case EPHTAmplitude: {
        // The rate is taken on the low, not on the previous close: a high of 11 and a low of 10
        // give 1 and 10%. A low of 0 gives the rate 0.
        const float fDiff = r.m_fHigh - r.m_fLow;
        const float fRate = r.m_fLow != 0 ? fDiff / r.m_fLow * 100 : 0.f;
        Item.strText = num(fDiff) + L"\r\n" + pct(fRate);
        Item.nFormat = 2;
        break;
    }
    // The stored value is a fraction, so 0.035 is shown as 3.5 plus the merchandise's decimals.
    // The same holds for the volume change and the market share below.
    case EPHTTurnover: Item.strText = num(r.m_fTradeRate * 100); break;
    case EPHTVolumeChange: Item.strText = L" " + num(r.m_fVolumeChange5 * 100); break;  // a fall keeps its sign
    case EPHTMarketRate: Item.strText = num(r.m_fMarketRate * 100); break;
    case EPHTPreClose: Item.strText = num(r.m_fPreClose); break;
    case EPHTHigh: Item.strText = num(r.m_fHigh); break;
    case EPHTLow: Item.strText = num(r.m_fLow); break;
    case EPHTClose: Item.strText = num(r.m_fClose); break;
    case EPHTVolume:
        Item.strText = Float2String(r.m_fVolume, 0, true, false, false);
        Item.crFgClr = GetIoViewColor(E_SysColor(16));
        break;
    case EPHTAmount:
        Item.strText = Float2String(r.m_fAmount, 0, true, false, false);
        Item.crFgClr = GetIoViewColor(E_SysColor(10));
        break;
    default: break;
    }
    return Item;
}

// Handles the notices of the tabs and the grid and leaves those of other controls to the base
// class. The grid's display request is the path by which results reach the screen: OnNotify copies
// what GetCellItem builds from m_CalcShown.
BOOL CIoViewPhaseSort::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == kIdTabs && pHdr->code == UINT(TCN_SELCHANGE)) {
        // The flag is 0 while the view itself fills or selects tabs, so those notices are
        // swallowed without starting a ranking.
        if (m_bTabChange) {
            OnTabSelected();
            InvalidateRect(m_RectTitle);
        }
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    if (!pHdr || pHdr->idFrom != kIdGrid)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const int iCode = int(pHdr->code);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (iCode == int(GVN_GETDISPINFO)) {
        GV_ITEM& Item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        GV_DRAWMARK_ITEM Mark;
        const GV_ITEM Filled = GetCellItem(Item.row, Item.col, &Mark);
        Item.strText = Filled.strText;
        Item.nFormat = Filled.nFormat;
        Item.crFgClr = Filled.crFgClr;
        Item.lParam = Filled.lParam;
        // Only the mark-text bit is exchanged. The other state bits belong to the grid and must
        // survive, and the old bit has to go, or a mark could show on a cell without one.
        Item.nState = (Item.nState & ~UINT(GVIS_MARKTEXT)) | (Filled.nState & GVIS_MARKTEXT);
        Item.strMarkText = Filled.strMarkText;
        Item.strTipText = Filled.strTipText;
        // Every cell is drawn through the one virtual cell: its mark item is set per cell.
        if (CGridCellBase* pCell = m_Grid.GetDefaultVirtualCell())
            pCell->SetDrawMarkItem(Mark);
    } else if (iCode == int(GVN_ODCACHEHINT)) {
        // The grid announces which rows it will need next. Nothing is loaded in advance, as the
        // results are already in memory.
        if (pResult)
            *pResult = 1;
        return TRUE;
    } else if (iCode == int(NM_RCLICK)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ShowContextMenu(pt);
    } else if (iCode == int(NM_DBLCLK)) {
        // A double click on the header opens no chart. For a data row, the merchandise is found
        // through the selection and not through the clicked row number.
        if (pGrid->iRow >= m_Grid.GetFixedRowCount())
            if (CMerch* pMerch = GetMerchXml())
                if (CMainFrame* pMain = CMainFrame::GetGlobal())
                    pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
    } else if (iCode != -612 && iCode != -613 && iCode != -614) {
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

CMerch* CIoViewPhaseSort::GetMerchXml()
{
    if (m_Grid.GetSafeHwnd()) {
        // A selected row is a place on the screen. GetDataRowNO turns it into the data row, whose
        // entry is one lower in m_aMerchs: if screen row 3 shows data row 7, the merchandise is
        // m_aMerchs[6].
        const CCellRange Sel = m_Grid.GetSelectedCellRange();
        if (m_Grid.IsValid(Sel) && Sel.GetMinRow() >= 1) {
            const int iData = m_Grid.GetDataRowNO(Sel.GetMinRow());
            if (iData >= 1 && iData - 1 < m_CalcShown.m_aMerchs.GetSize() && m_CalcShown.m_aMerchs[iData - 1])
                return m_CalcShown.m_aMerchs[iData - 1];
        }
    }
    // Without a usable selection the answer is the merchandise last announced to the view through
    // OnVDataMerchChanged.
    return m_pMerchXml;
}

bool CIoViewPhaseSort::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (!m_Grid.GetSafeHwnd())
        return true;
    // Walks the rows in the order shown, so the receiver gets the merchandises as the user has
    // sorted them and not as they were calculated. Empty entries are left out, so positions in the
    // result need not match row numbers.
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        const int iData = m_Grid.GetDataRowNO(r);
        if (iData >= 1 && iData - 1 < m_CalcShown.m_aMerchs.GetSize() && m_CalcShown.m_aMerchs[iData - 1])
            aMerchs.Add(m_CalcShown.m_aMerchs[iData - 1]);
    }
    return true;
}

void CIoViewPhaseSort::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

// ---- tabs ------------------------------------------------------------------------------------------------------

void CIoViewPhaseSort::RebuildTabs()
{
    if (!m_Tabs.GetSafeHwnd())
        return;
    // The old value is put back at the end, not a fixed 1: during OnCreate it is still 0 and has
    // to stay so until kMsgTabsReady arrives.
    const int iSwitch = m_bTabChange;
    m_bTabChange = 0;
    m_Tabs.DeleteAll();
    for (const T_SimpleTabInfo& t : gPhaseSortTabs)
        m_Tabs.Addtab(CLanguage::ConvertTS(t.m_StrShowName, true), CLanguage::ConvertTS(t.m_StrShowName, false),
                      t.m_StrShowName, t.m_StrShowName, L"");
    m_bTabChange = iSwitch;
    RecalcLayout();
}

void CIoViewPhaseSort::ApplyTabColors()
{
    if (!m_Tabs.GetSafeHwnd())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor Text = pSkin->GetThreeColor(1);
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(0);
    m_Tabs.SetTabTextColor(Text.m_clrNormal, Text.m_clrSelect);
    m_Tabs.SetTabBkColor(Bk.m_clrNormal, Bk.m_clrSelect);
    m_Tabs.SetTabFrameColor(Bk.m_clrSelect);
    m_Tabs.SetBkGround(FALSE, pSkin->GetOneColor(0), 0, 0, TRUE, 0);
}

void CIoViewPhaseSort::SelectBlockTab()
{
    if (!m_Tabs.GetSafeHwnd())
        return;
    for (const T_SimpleTabInfo& t : gPhaseSortTabs) {
        // Tabs of type 1 stand for one block; the others open a menu and are passed over. The
        // index is also held against the real number of tabs, because the table may be asked
        // before the strip is filled.
        if (t.m_iTabType != 1 || t.m_iId != m_Param.m_iBlockId || t.m_iTabIndex >= m_Tabs.GetCount())
            continue;
        const int iSwitch = m_bTabChange;
        // Without the switch, selecting the tab could come back through OnNotify as a user's
        // choice and start a ranking.
        m_bTabChange = 0;
        m_Tabs.SetCurtab(t.m_iTabIndex, FALSE);
        m_bTabChange = iSwitch;
        break;
    }
}

// Looks up the block behind the selected tab and ranks it. A menu tab or a block missing from the
// configuration does nothing here; the menu tabs are served by OnLButtonDown2.
void CIoViewPhaseSort::OnTabSelected()
{
    const int iTab = m_Tabs.GetSafeHwnd() ? m_Tabs.GetCurtab() : -1;
    for (const T_SimpleTabInfo& t : gPhaseSortTabs) {
        if (t.m_iTabIndex != iTab || t.m_iTabType != 1 || !CBlockConfig::Instance()->FindBlock(t.m_iId))
            continue;
        // Starts from a copy of the current parameters, so days, rights adjustment and figure stay
        // as the user chose them and just the block changes.
        T_PhaseSortParam Param = m_Param;
        Param.m_iBlockId = t.m_iId;
        // Not forced: choosing the tab of the range already ranked does not compute it again.
        StartPhaseSort(Param, false);
        break;
    }
}

CString CIoViewPhaseSort::ShortMenuName(const CString& StrName)
{
    // Seven characters stay whole, while ABCDEFGH becomes ABCDEF... with six kept.
    return StrName.GetLength() > 7 ? StrName.Left(6) + L"..." : StrName;
}

// Fills the menu of a menu tab and, in step with it, the arrays that OnTabMenuCommand needs to
// translate the chosen id back. The tab's id selects the content: -4 the market-class blocks, -2
// the user blocks, -1 one sub-menu per block collection. The result is true even when the menu
// ends up empty.
bool CIoViewPhaseSort::BuildTabMenu(int iTab, CNewMenu& Menu, CArray<int, int>& aBlockIds, CArray<int, int>& aUserBlocks)
{
    aBlockIds.RemoveAll();
    aUserBlocks.RemoveAll();
    const T_SimpleTabInfo* pTab = nullptr;
    for (const T_SimpleTabInfo& t : gPhaseSortTabs)
        if (t.m_iTabIndex == iTab)
            pTab = &t;
    if (!pTab || pTab->m_iTabType == 1)
        return false;
    Menu.CreatePopupMenu();
    CBlockConfig* pConfig = CBlockConfig::Instance();
    auto addBlock = [&](CNewMenu& To, CBlockLikeMarket* pBlock, bool bShort) {
        // The id is 10 plus the number of items so far and goes on counting across sub-menus:
        // three blocks in the first get 10 to 12, the next sub-menu begins with 13. An item added
        // without its array entry would shift the meaning of those after it.
        const int iId = kPhaseTabMenuFirst + int(aBlockIds.GetSize()) + int(aUserBlocks.GetSize());
        const CString StrName = LgConvertTS(pBlock->m_blockInfo.m_StrBlockName);
        const bool bCurrent = m_iUserBlockId == -1 && pBlock->m_blockInfo.m_iBlockId == m_Param.m_iBlockId;
        To.AppendODMenu(bShort ? ShortMenuName(StrName) : StrName, MF_STRING | (bCurrent ? MF_CHECKED : 0), iId);
        aBlockIds.Add(pBlock->m_blockInfo.m_iBlockId);
    };
    if (pTab->m_iId == -4) {
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
        pConfig->GetMarketClassBlocks(aBlocks);
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
            if (aBlocks[i])
                addBlock(Menu, aBlocks[i], false);
    } else if (pTab->m_iId == -2) {
        if (CUserBlockManager* pUser = CUserBlockManager::Instance()) {
            CArray<T_Block, const T_Block&> aBlocks;
            pUser->GetBlocks(aBlocks);
            for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
                const int iId = kPhaseTabMenuFirst + int(aBlockIds.GetSize()) + int(aUserBlocks.GetSize());
                // The second test matters when no user block is ranked: a block whose server id is
                // -1 would otherwise be ticked.
                const bool bCurrent = aBlocks[i].m_iServerId == m_iUserBlockId && m_iUserBlockId != -1;
                Menu.AppendODMenu(LgConvertTS(aBlocks[i].m_StrName), MF_STRING | (bCurrent ? MF_CHECKED : 0), iId);
                // Stores the position in the manager's list, not the block's id; OnTabMenuCommand
                // reads the list again and picks by this position.
                aUserBlocks.Add(int(i));
            }
        }
    } else if (pTab->m_iId == -1 && IsLine5Program()) {
        // krvnmain: one sub-menu per top block that is neither a market class nor a user block
        // and whose first child is of block type 0 or 1.
        auto Keep = [pConfig](const CBlockLikeMarket& Top, const line5::CBlockPtrArray& aBlocks) {
            const int iTop = Top.m_blockInfo.m_iBlockId;
            return !pConfig->IsMarketClassBlock(iTop) && !pConfig->IsUserBlock(iTop) && aBlocks[0] &&
                   aBlocks[0]->m_blockInfo.GetBlockType() <= 1;
        };
        line5::ForEachTopBlockWithChildren(Keep, [&](const CBlockLikeMarket& Top, const line5::CBlockPtrArray& aBlocks) {
            CNewMenu* pSub = Menu.AppendODPopupMenu(LgConvertTS(Top.m_blockInfo.m_StrBlockName));
            for (INT_PTR i = 0; i < aBlocks.GetSize() && pSub; ++i)
                if (aBlocks[i])
                    addBlock(*pSub, aBlocks[i], true);
        });
    } else if (pTab->m_iId == -1) {
        CArray<int, int> aIds;
        pConfig->GetCollectionIdArray(aIds);
        for (INT_PTR c = 0; c < aIds.GetSize(); ++c) {
            CBlockCollection* pCollection = pConfig->GetBlockCollectionById(aIds[c]);
            if (!pCollection || pCollection->IsMarketClassBlockCollection() || pCollection->IsUserBlockCollection())
                continue;
            CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
            pCollection->GetValidBlocks(aBlocks);
            // The first block speaks for the whole collection: a type above 1 leaves it out. The
            // test for an empty list must come first, since aBlocks[0] needs an entry.
            if (aBlocks.IsEmpty() || !aBlocks[0] || aBlocks[0]->m_blockInfo.GetBlockType() > 1)
                continue;
            CNewMenu* pSub = Menu.AppendODPopupMenu(LgConvertTS(pCollection->m_StrName));
            for (INT_PTR i = 0; i < aBlocks.GetSize() && pSub; ++i)
                if (aBlocks[i])
                    addBlock(*pSub, aBlocks[i], true);
        }
    }
    return true;
}

bool CIoViewPhaseSort::OnTabMenuCommand(int iTab, int iCmd, const CArray<int, int>& aBlockIds,
                                        const CArray<int, int>& aUserBlocks)
{
    (void)iTab;
    // A dismissed menu returns 0, which gives -10 and ends here with false. Id 12 gives index 2.
    const int i = iCmd - kPhaseTabMenuFirst;
    if (i < 0)
        return false;
    if (i < aBlockIds.GetSize()) {
        T_PhaseSortParam Param = m_Param;
        Param.m_iBlockId = aBlockIds[i];
        // Forced, so picking the ticked block from the menu computes it again, unlike a click on
        // the current block's tab.
        return StartPhaseSort(Param, true);
    }
    // User blocks are numbered after the system blocks, so their index is what remains after
    // subtracting those.
    const int u = i - int(aBlockIds.GetSize());
    if (u < aUserBlocks.GetSize())
        if (CUserBlockManager* pUser = CUserBlockManager::Instance()) {
            CArray<T_Block, const T_Block&> aBlocks;
            pUser->GetBlocks(aBlocks);
            // The list has just been read anew, so the position noted while building the menu is
            // tested against its present length.
            if (aUserBlocks[u] < aBlocks.GetSize())
                return StartPhaseSortByUserBlock(m_Param, true, aBlocks[aUserBlocks[u]]);
        }
    return false;
}

// Returns 0 when the tab has no menu or when the chosen item started its ranking, and 1 when the
// menu was shown but nothing was started.
DWORD CIoViewPhaseSort::OnLButtonDown2(CPoint, long iTab)
{
    CNewMenu Menu;
    CArray<int, int> aBlockIds, aUserBlocks;
    if (!BuildTabMenu(int(iTab), Menu, aBlockIds, aUserBlocks))
        return 0;
    CRect rcTab;
    m_Tabs.GetWindowRect(&rcTab);
    // The tab's left edge is computed from the fixed tab width: tab 3 lies 240 pixels from the
    // start of the strip. As the tabs sit at the bottom of the view, the menu is aligned to open
    // upwards from their top edge.
    const CPoint pt(rcTab.left + int(iTab) * kTabWidth, rcTab.top);
    const int iCmd = TrackPhaseMenu(Menu, pt, TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN);
    return OnTabMenuCommand(int(iTab), iCmd, aBlockIds, aUserBlocks) ? 0 : 1;
}

int CIoViewPhaseSort::TrackPhaseMenu(CNewMenu& Menu, CPoint pt, UINT uFlags)
{
    CWnd* pMain = AfxGetMainWnd();
    return Menu.TrackPopupMenu(uFlags, pt.x, pt.y, pMain ? pMain : this);
}

// ---- context menu ----------------------------------------------------------------------------------------------

void CIoViewPhaseSort::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // A menu called by the keyboard arrives with the point (-1, -1), which is outside the window,
    // so it opens at the view's top left corner. A point over another window inside the view is
    // left to the base class; the grid's right click comes through NM_RCLICK instead.
    CRect rc;
    GetWindowRect(&rc);
    if (!rc.PtInRect(point))
        point = rc.TopLeft();
    else if (pWnd && pWnd != this) {
        CIoViewBase::OnContextMenu(pWnd, point);
        return;
    }
    ShowContextMenu(point);
}

void CIoViewPhaseSort::BuildContextMenu(CNewMenu& Menu)
{
    Menu.CreatePopupMenu();
    AppendCommonHeadMenu(&Menu, true, 0);
    auto tr = [](const wchar_t* k, const wchar_t* d) { return PhaseGridText(k, d); };
    Menu.AppendODMenu(tr(L"IoViewBase_2005_0", L"加入到自选\tAlt+Z"), MF_STRING, 35146);
    Menu.AppendODMenu(tr(L"IoViewBase_1885_0", L"加入自选板块\tCtrl+Z"), MF_STRING, 35149);
    Menu.AppendODMenu(tr(L"IoViewBase_1886_0", L"从板块删除\tAlt+D"), MF_STRING, 35148);
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendODMenu(tr(L"IoViewBase_2001_0", L"打开"), MF_STRING, 34016);
    Menu.AppendODMenu(tr(L"IoViewBase_2002_0", L"设置条件预警"), MF_STRING, 46075);
    Menu.AppendODMenu(tr(L"IoViewReport_1538_0", L"导出数据"), MF_STRING, 33478);
    Menu.AppendODMenu(tr(L"IoViewReport_1539_0", L"同步到Excel"), MF_STRING, 33479);
    // Without results there is nothing to recalculate or reorder, so of the view's own items only
    // the parameters are offered.
    if (m_CalcShown.m_aResults.IsEmpty()) {
        Menu.AppendODMenu(tr(L"IoViewPhaseSort_1688_0", L"设置排行参数"), MF_STRING, kPhaseCmdParam);
        Menu.AppendMenu(MF_SEPARATOR);
    } else {
        const bool bLines = m_Grid.GetSafeHwnd() && m_Grid.GetGridLines() != GVL_NONE;
        Menu.AppendODMenu(bLines ? tr(L"IoViewPhaseSort_1665_0", L"隐藏网格线") : tr(L"IoViewPhaseSort_1665_1", L"显示网格线"),
                          MF_STRING, kPhaseCmdGridLines);
        Menu.AppendODMenu(tr(L"IoViewPhaseSort_1669_0", L"设置排行参数"), MF_STRING, kPhaseCmdParam);
        Menu.AppendODMenu(tr(L"IoViewPhaseSort_1670_0", L"重新计算\tF8"), MF_STRING, kPhaseCmdRecalc);
        Menu.AppendMenu(MF_SEPARATOR);
        const wchar_t* kKeys[] = {L"IoViewPhaseSort_1676_0", L"IoViewPhaseSort_1677_0", L"IoViewPhaseSort_1678_0",
                                  L"IoViewPhaseSort_1679_0"};
        const wchar_t* kTexts[] = {L"涨跌幅度", L"换手率排行", L"量变幅度", L"震荡幅度"};
        // The item order is the numbering of the sort types: id 4 is type 0 and id 7 is type 3.
        // OnContextCommand gets the type back by subtracting, so items may not be moved without
        // changing both.
        for (int i = 0; i < 4; ++i)
            Menu.AppendODMenu(tr(kKeys[i], kTexts[i]), MF_STRING | (i == m_Param.m_iSortType ? MF_CHECKED : 0),
                              kPhaseCmdSortFirst + i);
        Menu.AppendMenu(MF_SEPARATOR);
    }
    if (CNewMenu* pMark = Menu.AppendODPopupMenu(tr(L"IoViewBase_1891_0", L"标记当前商品"))) {
        pMark->AppendODMenu(tr(L"IoViewBase_1893_0", L"取消标记"), MF_STRING, 46012);
        pMark->AppendMenu(MF_SEPARATOR);
        pMark->AppendODMenu(tr(L"IoViewBase_1895_0", L"标记文字\tCtrl+Q"), MF_STRING, 46013);
        const wchar_t* kMarkKeys[] = {L"IoViewBase_1896_0", L"IoViewBase_1897_0", L"IoViewBase_1898_0",
                                      L"IoViewBase_1899_0", L"IoViewBase_1900_0", L"IoViewBase_11901_0"};
        const wchar_t* kMarks[] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
        for (int i = 0; i < 6; ++i)
            pMark->AppendODMenu(tr(kMarkKeys[i], kMarks[i]), MF_STRING, 46014 + i);
        pMark->AppendMenu(MF_SEPARATOR);
        pMark->AppendODMenu(tr(L"IoViewBase_1903_0", L"标记管理"), MF_STRING, 46020);
    }
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu, 0);
}

void CIoViewPhaseSort::ShowContextMenu(CPoint pt)
{
    CNewMenu Menu;
    BuildContextMenu(Menu);
    // The menu returns the chosen id to the caller instead of sending a command, so the view's own
    // low ids 1 to 7 can be told apart here before anything goes to the main window.
    OnContextCommand(TrackPhaseMenu(Menu, pt, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN));
}

void CIoViewPhaseSort::OnContextCommand(int iCmd)
{
    if (iCmd == kPhaseCmdGridLines) {
        if (m_Grid.GetSafeHwnd()) {
            m_Grid.SetGridLines(m_Grid.GetGridLines() != GVL_NONE ? GVL_NONE : GVL_BOTH);
            m_Grid.Refresh();
        }
    } else if (iCmd == kPhaseCmdParam) {
        T_PhaseSortParam Edited;
        // A cancelled dialog or unchanged values leave the ranking alone.
        if (EditPhaseParam(Edited) && Edited.IsDifferent(m_Param)) {
            // Another block, other days or another rights adjustment need a new calculation. If
            // just the figure differs, the results at hand are ordered anew, which needs no quotes
            // and no worker.
            if (!Edited.IsSameRange(m_Param))
                StartPhaseSort(Edited, true);
            else
                SetSortType(Edited.m_iSortType);
        }
    } else if (iCmd == kPhaseCmdRecalc) {
        // The range is the one already ranked, so without force the start would return at once and
        // do nothing. The parameters go in as a copy, not as a reference to the member.
        const T_PhaseSortParam Param = m_Param;
        StartPhaseSort(Param, true);
    } else if (iCmd >= kPhaseCmdSortFirst && iCmd <= kPhaseCmdSortLast) {
        SetSortType(iCmd - kPhaseCmdSortFirst);
    } else if (CWnd* pMain = AfxGetMainWnd()) {
        pMain->PostMessage(WM_COMMAND, WPARAM(iCmd), 0);
    }
}

void CIoViewPhaseSort::OnExport()
{
    if (m_Grid.GetSafeHwnd())
        ExportGridToCSV(&m_Grid, nullptr, L"排行列表", 1, 0);
}

void CIoViewPhaseSort::OnUpdateExport(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

BOOL CIoViewPhaseSort::PreTranslateMessage(MSG* pMsg)
{
    // F8 does the same as the menu's recalculation and is then used up. With a start later than
    // the end the key goes on to the base class.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F8 && m_Param.m_TimeStart <= m_Param.m_TimeEnd) {
        const T_PhaseSortParam Param = m_Param;
        StartPhaseSort(Param, true);
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- frame, activation, notifications -----------------------------------------------------------------------------

void CIoViewPhaseSort::SetChildFrameTitle()
{
    if (!m_hWnd)
        return;
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()); pFrame && pObject)
        pFrame->SetChildFrameTitle(pObject->m_StrShowName);
}

void CIoViewPhaseSort::OnIoViewActive()
{
    m_bActive = IsActiveInFrame();
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_Grid.GetSafeHwnd())
        m_Grid.SetFocus();
    Invalidate();
    CIoViewBase::OnIoViewActive();
}

void CIoViewPhaseSort::OnIoViewDeactive()
{
    m_bActive = false;
    Invalidate();
}

bool CIoViewPhaseSort::UiNotifyUpdate()
{
    // The order matters: ResetColumns fills the list from which ResetGridColumns sets up the grid.
    BuildTitleStrings();
    ResetColumns();
    ResetGridColumns();
    Invalidate();
    return true;
}

void CIoViewPhaseSort::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Kinds 0 and 2 renew fonts and sizes, kinds 1 and 2 the tab colours, and all three redraw.
    // Other values are left to the base class.
    const int iKind = int(eUpdate);
    if (iKind == 0 || iKind == 2) {
        if (iKind == 2)
            ApplyTabColors();
        // Fonts come first, as the row heights below start from the grid's cells. The title texts
        // are not rebuilt here and keep their stored colours.
        SetGridFonts();
        RecalcLayout();
        UpdateColumnWidths();
        UpdateRowHeights();
    } else if (iKind == 1) {
        ApplyTabColors();
    }
    if (iKind >= 0 && iKind <= 2) {
        if (m_Grid.GetSafeHwnd())
            m_Grid.Refresh();
        Invalidate();
    }
}

void CIoViewPhaseSort::OnBlockConfigInitialize(int)
{
    if (m_hWnd)
        Invalidate();
}

void CIoViewPhaseSort::OnBlockConfigChange(long, int iKind)
{
    if (iKind == 1)
        RebuildTabs();
}

void CIoViewPhaseSort::OnMerchMarkChanged(long, const CString&, const T_MarkData&)
{
    // Marks are looked up in GetCellItem whenever a cell is drawn, so redrawing is enough to show
    // the change.
    if (m_Grid.GetSafeHwnd())
        m_Grid.Refresh();
}

// ---- layout element ------------------------------------------------------------------------------------------------

void CIoViewPhaseSort::AddXmlExtraAttributes(TiXmlElement& Element)
{
    // Times as 64-bit seconds, so ranges after 2038 come back as they were.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m_Param.m_TimeStart.GetTime()));
    Element.SetAttribute("TimeStart", buf);
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m_Param.m_TimeEnd.GetTime()));
    Element.SetAttribute("TimeEnd", buf);
    // The attribute names here and above must stay the same as those FromXml reads, or saved pages
    // would come back with the default values.
    Element.SetAttribute("SortType", m_Param.m_iSortType);
    Element.SetAttribute("PreWeight", m_Param.m_bPreWeight);
    Element.SetAttribute("BlockId", m_Param.m_iBlockId);
}

CString CIoViewPhaseSort::ToXml()
{
    return ToXmlSimple();
}

bool CIoViewPhaseSort::FromXml(TiXmlElement* pElement)
{
    // A foreign element, or one of another view type, is refused before anything is changed.
    if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    // The values go to m_ParamRestored and not to m_Param: nothing is ranked until OnFromXmlDone
    // finds them valid. Each attribute may be absent and then leaves the default, so a page saved
    // without a range asks for the last 30 days.
    if (const char* p = pElement->Attribute("TimeStart"))
        m_ParamRestored.m_TimeStart = CGmtTime(int64_t(std::strtoll(p, nullptr, 10)));
    if (const char* p = pElement->Attribute("TimeEnd"))
        m_ParamRestored.m_TimeEnd = CGmtTime(int64_t(std::strtoll(p, nullptr, 10)));
    if (const char* p = pElement->Attribute("SortType")) {
        const int i = std::atoi(p);
        // A value outside the four figures, such as 7, is ignored, so it cannot make the whole
        // restored ranking invalid.
        if (i >= 0 && i < 4)
            m_ParamRestored.m_iSortType = i;
    }
    if (const char* p = pElement->Attribute("PreWeight"))
        m_ParamRestored.m_bPreWeight = std::atoi(p) != 0 ? 1 : 0;
    if (const char* p = pElement->Attribute("BlockId"))
        m_ParamRestored.m_iBlockId = int(std::strtol(p, nullptr, 10));
    if (m_Tabs.GetSafeHwnd())
        m_Tabs.SetBkGround(FALSE, GetIoViewColor(E_SysColor(0)), 0, 0, TRUE, 0);
    return true;
}

CString CIoViewPhaseSort::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}
