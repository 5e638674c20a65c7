/*
 * Shows one month of market statistics for four blocks, either as a grid with a column per day or
 * as a chart of the selected block. The store's notices are turned into posted window messages,
 * and their handler opens, advances or closes the progress dialog and refills the view. Table and
 * chart both read the records of m_Month from the store, and Refill picks the one that is showing.
 * For the chart, ComputeChart turns the records into slots, points and panel rectangles that
 * DrawChart only paints, so it must run after a change of size, month or block and before the next
 * paint.
 */
#include "ioview/hk/IoViewMarketData.h"

#include "app/MainFrm.h"
#include "dialog/login/DlgLoadRecord.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "app/CfmManager.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Language.h"
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <utility>

IMPLEMENT_DYNCREATE(CIoViewMarketData, CIoViewBase)

const int CIoViewMarketData::kBlocks[4] = {1999, 7700, 7702, 7701};

namespace {

// Takes the place of the shared store while it is set. Views register and unregister through
// Store(), so it must stay the same for the whole life of a view, or the listener is removed from
// a different store than the one it was added to.
CMarketData* g_pMarketDataTestStore = nullptr;

CString MdText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// First grid row of a block: row 0 is the heading and each block takes six rows, so 7702 at index
// 2 starts at 1 + 6 * 2 = 13. A block that is not in kBlocks gives -1, which callers have to test.
int MdBlockRow(int iBlockId)
{
    for (int i = 0; i < 4; ++i)
        if (CIoViewMarketData::kBlocks[i] == iBlockId)
            return 1 + 6 * i;
    return -1;
}

// Formats an amount in the short or long form the view is set to; without a view the short form is
// used.
CString MdMoney(const CIoViewBase* pView, float f)
{
    const bool bShort = pView ? const_cast<CIoViewBase*>(pView)->BeShortShow() != FALSE : true;
    return Float2DelvoString(bShort, f, 2, true);
}

// Returns the first record of the block, or null if there is none that day. The pointer leads into
// the caller's vector and is good only as long as that vector lives, so ComputeChart copies the
// figures out.
const T_MarketDataRecord* MdFindRecord(const std::vector<T_MarketDataRecord>& aRecords, int iBlockId)
{
    for (const auto& r : aRecords)
        if (r.m_iBlockId == iBlockId)
            return &r;
    return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CIoViewMarketData, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_MESSAGE(kMsgStore, &CIoViewMarketData::OnStoreNotice)
END_MESSAGE_MAP()

void CIoViewMarketData::SetStoreForTest(CMarketData* pStore) { g_pMarketDataTestStore = pStore; }

CMarketData* CIoViewMarketData::Store() { return g_pMarketDataTestStore ? g_pMarketDataTestStore : CMarketData::Instance(); }

CIoViewMarketData::CIoViewMarketData() { Store()->AddListener(this); }

CIoViewMarketData::~CIoViewMarketData()
{
    // Unregistering comes first, so that no notice can reach the object while the rest of it is
    // taken down.
    Store()->RemoveListener(this);  // waits for a notice in progress
    CloseProgressDialog();
}

// ---- the store's notices: posts only -----------------------------------------------------------------

bool CIoViewMarketData::IsShownMonth(int tTime) const
{
    // Only year and month are compared, so a time anywhere in the month matches; the day and hour
    // held in m_Month do not matter.
    const CGmtTime t(tTime);
    return t.GetYear() == m_Month.GetYear() && t.GetMonth() == m_Month.GetMonth();
}

void CIoViewMarketData::OnMarketDataTodayUpdate()
{
    // LPARAM tells OnStoreNotice the kind of notice: 0 new data, 1 download begun, 2 progress, 3
    // download ended. Without a window the notice is dropped, and StartStore reads the store
    // afresh once there is one.
    if (m_hWnd)
        ::PostMessage(m_hWnd, kMsgStore, 0, 0);
}

void CIoViewMarketData::OnMarketDataDownloadBegin(int iMonth, int iCount)
{
    if (m_hWnd && IsShownMonth(iMonth))
        ::PostMessage(m_hWnd, kMsgStore, WPARAM(iCount), 1);
}

void CIoViewMarketData::OnMarketDataDownloadProgress(int iMonth, int iCount, int iDone)
{
    if (!m_hWnd || !IsShownMonth(iMonth))
        return;
    // Both figures travel in the message itself: a notice still queued when the view goes
    // is dropped with nothing left to free.
    static_assert(sizeof(WPARAM) >= 8, "two 32-bit figures in one WPARAM");
    ::PostMessage(m_hWnd, kMsgStore, (WPARAM(uint32_t(iCount)) << 32) | uint32_t(iDone), 2);
}

void CIoViewMarketData::OnMarketDataDownloadEnd(int iMonth)
{
    if (m_hWnd && IsShownMonth(iMonth))
        ::PostMessage(m_hWnd, kMsgStore, 0, 3);
}

// Any earlier dialog is closed first, so there is at most one. If creation fails m_pDlg stays
// null, and the next progress notice tries again.
void CIoViewMarketData::OpenProgressDialog(int iTotal)
{
    CloseProgressDialog();
    m_iDownloadTotal = iTotal;
    m_pDlg = new CDlgMarketDataDownLoad(nullptr);
    if (!m_pDlg->Create(CDlgMarketDataDownLoad::IDD, this)) {
        delete m_pDlg;
        m_pDlg = nullptr;
        return;
    }
    m_pDlg->CenterWindow(this);
    m_pDlg->ShowWindow(SW_SHOW);
    m_pDlg->SetProgressRange(iTotal);
}

// May be called with no dialog open. The window is destroyed before its object is deleted, and the
// null pointer makes a second call do nothing.
void CIoViewMarketData::CloseProgressDialog()
{
    if (!m_pDlg)
        return;
    if (m_pDlg->GetSafeHwnd())
        m_pDlg->DestroyWindow();
    delete m_pDlg;
    m_pDlg = nullptr;
}

// Runs when the window's message queue delivers the notice, which is why the grid and the dialog
// are touched here and not in the store's callbacks.
LRESULT CIoViewMarketData::OnStoreNotice(WPARAM wParam, LPARAM lParam)
{
    switch (lParam) {
    case 0:
        Refill();
        break;
    case 1:
        OpenProgressDialog(int(wParam));
        break;
    case 2: {
        // Splits what OnMarketDataDownloadProgress packed: with 20 files and 5 done, WPARAM is
        // 0x0000001400000005, so the high half gives 20 and the low half 5.
        const int iCount = int(uint32_t(wParam >> 32)), iDone = int(uint32_t(wParam));
        // Progress can arrive with no dialog, for instance when the user switched to this month
        // after its download had begun and the begin notice was filtered out. The total then comes
        // from this notice.
        if (!m_pDlg)
            OpenProgressDialog(iCount);
        if (m_pDlg) {
            CString StrText;
            StrText.Format(L"(%d/%d)", iDone, m_iDownloadTotal);
            m_pDlg->SetProgress(iDone, StrText);
        }
        break;
    }
    case 3:
        CloseProgressDialog();
        Refill();
        // Column widths follow the texts, so they are fitted after Refill has written them; in
        // chart mode the grid is hidden and is fitted by RecalcLayout when the table returns.
        if (!m_bChart && m_Grid.GetSafeHwnd())
            m_Grid.AutoSizeAllColumns(20, 5);
        break;
    default:
        break;
    }
    return 1;
}

// ---- creation, table -------------------------------------------------------------------------------

int CIoViewMarketData::OnCreate(LPCREATESTRUCT lpcs)
{
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10203);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
    m_XSBHorz.SetScrollRange(0, 10);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    // Covers the four default cells: plain, fixed row, fixed column and the corner that is both.
    // Only the corner gets font 2.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* p = m_Grid.GetDefaultCell(bRow, bCol)) {
                p->SetBackClr(GetIoViewColor(ESCBackground));
                p->SetTextClr(GetIoViewColor(ESCText));
                p->SetFormat(0x826);
                p->SetFont(GetIoViewFont(E_SysFont(bRow && bCol ? 2 : 0)));
            }
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.ShowGridLine(TRUE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetRowResize(FALSE);
    // 25 rows are one heading row plus four blocks of six figures. The ten columns are two fixed
    // ones and room for eight days; FillTable adds columns for longer months.
    m_Grid.SetRowCount(25);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(10);
    m_Grid.SetFixedColumnCount(2);
    // Joins column 0 over rows 1-6, 7-12, 13-18 and 19-24, so a block's name needs writing only
    // into the first row of its group.
    for (int r = 1; r < 25; r += 6)
        m_Grid.MergeCells(r, 0, r + 5, 0);
    SetFixedTexts();
    if (!StartStore())
        SetTimer(kTimerStart, 1000, nullptr);  // a page restored before the market is ready
    return 0;
}

// Returns false until the market is ready and the store has an address to fetch from; OnCreate
// then leaves a one-second timer that calls again until it succeeds.
bool CIoViewMarketData::StartStore()
{
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (!m_pAbsCenterManager || !m_pAbsCenterManager->IsMarketReady())
        return false;
    // EnsureDownload is skipped only if the store has an address and is already downloading, or if
    // it is the test store. A test store must therefore bring its own address, or this method
    // never gets past the next check.
    CMarketData* pStore = Store();
    // The store fetches from its configured address, else from the embedded market's.
    if (!g_pMarketDataTestStore && (pStore->GetBaseUrl().IsEmpty() || !pStore->IsDownloading()))
        pStore->EnsureDownload(m_pAbsCenterManager->GetMarketDataAddress());
    if (pStore->GetBaseUrl().IsEmpty())
        return false;
    // The view opens on the month of the server's clock, not the local one. m_Month is set before
    // the request because the download notices are filtered against it.
    m_Month = m_pAbsCenterManager->GetServerTime();
    if (pStore->RequestMonth(int(m_Month.GetTime())))
        Refill();
    // True even if RequestMonth returned false: the timer can stop, since the store's notices
    // bring the data in later.
    return true;
}

void CIoViewMarketData::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerStart) {
        if (StartStore())
            KillTimer(kTimerStart);
        return;
    }
    CIoViewBase::OnTimer(nIDEvent);
}

// Writes the heading, the block names and the row labels. Text and colours are stored per cell, so
// this has to run again after a change of language or skin.
void CIoViewMarketData::SetFixedTexts()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    const COLORREF crBack = GetIoViewColor(ESCBackground), crText = GetIoViewColor(ESCText);
    auto Fixed = [&](int r, int c, const CString& Str, UINT nFormat) {
        m_Grid.SetItemText(r, c, Str);
        m_Grid.SetItemFgColour(r, c, crText);
        m_Grid.SetItemBkColour(r, c, crBack);
        m_Grid.SetItemFormat(r, c, nFormat);
    };
    Fixed(0, 0, MdText(L"IoViewMarketData_0_13", L"香港市场成交统计"), 0x824);
    Fixed(0, 1, MdText(L"IoViewMarketData_0_8", L"时间"), 0x825);
    // The order of these labels must match the rows FillTable writes: rise, fall, unchanged,
    // inflow, outflow, net.
    static const struct {
        const wchar_t* pszKey;
        const wchar_t* pszText;
    } kRows[6] = {{L"IoViewMarketData_0_5", L"上涨"},     {L"IoViewMarketData_0_6", L"下跌"},
                  {L"IoViewMarketData_0_7", L"持平"},     {L"IoViewMarketData_0_2", L"资金流入"},
                  {L"IoViewMarketData_0_3", L"资金流出"}, {L"IoViewMarketData_0_4", L"资金净值"}};
    CBlockConfig* pBlocks = CBlockConfig::PureInstance();
    for (int b = 0; b < 4; ++b) {
        const int r0 = 1 + 6 * b;
        // A block that the configuration does not know leaves its name cell as it is; its six row
        // labels are still written.
        if (const CBlockLikeMarket* pBlock = pBlocks ? pBlocks->FindBlock(kBlocks[b]) : nullptr)
            Fixed(r0, 0, pBlock->m_blockInfo.m_StrBlockName, 0x826);
        for (int i = 0; i < 6; ++i)
            Fixed(r0 + i, 1, MdText(kRows[i].pszKey, kRows[i].pszText), 0x825);
    }
}

// Updates only the mode that is showing. The hidden one may hold an older month, and SetChartMode
// refills when it becomes visible.
void CIoViewMarketData::Refill()
{
    if (!m_pAbsCenterManager)
        return;
    if (m_bChart) {
        ComputeChart();
        Invalidate(FALSE);
        return;
    }
    FillTable();
}

void CIoViewMarketData::FillTable()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    CMarketData::DayMap days;
    // If the store cannot give the month, the table keeps what it shows instead of being emptied.
    if (!Store()->GetMonthRecords(m_Month, days))
        return;
    // Two fixed columns plus one per day, but not fewer than ten: 22 days give 24 columns, while 5
    // days give 10, of which the last three are blanked below.
    const int iCount = std::max(10, 2 + int(days.size()));
    if (iCount != m_Grid.GetColumnCount()) {
        m_Grid.SetColumnCount(iCount);
        m_Grid.SetFixedColumnCount(2);
    }
    const COLORREF crBack = GetIoViewColor(ESCBackground);
    auto Cell = [&](int r, int c, const CString& Str, COLORREF crText) {
        m_Grid.SetItemText(r, c, Str);
        m_Grid.SetItemFgColour(r, c, crText);
        m_Grid.SetItemBkColour(r, c, crBack);
        m_Grid.SetItemFormat(r, c, 0x826);
    };
    const COLORREF crRise = GetIoViewColor(ESCRise), crFall = GetIoViewColor(ESCFall), crKeep = GetIoViewColor(ESCKeep);
    int c = 2;
    for (const auto& [tDay, aRecords] : days) {
        const CGmtTime Day(tDay);
        CString Str;
        Str.Format(L"%02d-%02d", Day.GetMonth(), Day.GetDay());
        Cell(0, c, Str, GetIoViewColor(ESCText));
        // A block without a record that day shows nothing rather than the day before's.
        for (int r = 1; r < 25; ++r)
            Cell(r, c, CString(), crKeep);
        for (const auto& rec : aRecords) {
            // Records of blocks outside the four have no row here and are skipped.
            const int r0 = MdBlockRow(rec.m_iBlockId);
            if (r0 < 0)
                continue;
            Str.Format(L"%d", rec.m_iRiseCount);
            Cell(r0, c, Str, crRise);
            Str.Format(L"%d", rec.m_iFallCount);
            Cell(r0 + 1, c, Str, crFall);
            Str.Format(L"%d", rec.m_iEqualCount);
            Cell(r0 + 2, c, Str, crKeep);
            Cell(r0 + 3, c, MdMoney(this, rec.m_fCapitalIn), crRise);
            Cell(r0 + 4, c, MdMoney(this, rec.m_fCapitalOut), crFall);
            // The net takes its colour from its sign: 5 in and 8 out give -3 in the fall colour,
            // and exactly 0 gets the unchanged colour.
            const float fNet = rec.m_fCapitalIn - rec.m_fCapitalOut;
            Cell(r0 + 5, c, MdMoney(this, fNet), fNet > 0 ? crRise : fNet < 0 ? crFall : crKeep);
        }
        ++c;
    }
    // Clears the columns after the last day, date row included; otherwise going from a longer
    // month to a shorter one would leave old days standing.
    for (; c < iCount; ++c)
        for (int r = 0; r < 25; ++r)
            Cell(r, c, CString(), GetIoViewColor(ESCText));
    m_Grid.Refresh();
}

// ---- modes, months, blocks ---------------------------------------------------------------------------

void CIoViewMarketData::SetChartMode(bool bChart)
{
    // Set before anything else, because RecalcLayout and Refill both branch on it.
    m_bChart = bChart;
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.ShowWindow(bChart ? SW_HIDE : SW_SHOW);
        m_XSBVert.ShowWindow(bChart ? SW_HIDE : SW_SHOW);
        m_XSBHorz.ShowWindow(bChart ? SW_HIDE : SW_SHOW);
    }
    RecalcLayout();
    Refill();  // a month chosen in the other mode shows at once
    Invalidate(FALSE);
}

// The month is stored before the request, so that notices for it already pass IsShownMonth. When
// RequestMonth returns false the old display stays until the download's end notice refills it.
// RecalcLayout follows Refill so that the columns are fitted to the new texts.
void CIoViewMarketData::ShowMonth(const CGmtTime& Month)
{
    m_Month = Month;
    if (Store()->RequestMonth(int(Month.GetTime()))) {
        Refill();
        RecalcLayout();
    }
}

// Needs no request to the store: a month's records are kept per day for several blocks, and
// ComputeChart just picks out another one.
void CIoViewMarketData::SelectBlock(int iBlockId)
{
    if (iBlockId == m_iBlock)
        return;
    m_iBlock = iBlockId;
    ComputeChart();
    Invalidate(FALSE);
}

// Reduces the days to distinct months in ascending order and numbers them from kCmdMonthFirst.
// Days in February 2024 and December 2023 give 2023/12 the first id and 2024/2 the next, however
// many days each has. Negative times are skipped. ShowContextMenu relies on the order to group
// months by year.
std::vector<CIoViewMarketData::T_MonthItem> CIoViewMarketData::MonthItems(const std::set<int>& setDays)
{
    std::set<std::pair<int, int>> months;
    for (int tDay : setDays) {
        if (tDay < 0)
            continue;
        const CGmtTime Day(tDay);
        months.insert({Day.GetYear(), Day.GetMonth()});
    }
    std::vector<T_MonthItem> items;
    UINT nId = kCmdMonthFirst;
    for (const auto& [y, m] : months)
        items.push_back(T_MonthItem{y, m, nId++});
    return items;
}

// ---- chart --------------------------------------------------------------------------------------------

int CIoViewMarketData::MapValue(double v, double dMin, double dMax, const CRect& rc)
{
    // A panel squeezed to nothing by a small window has no position to give.
    if (rc.IsRectEmpty())
        return -1;
    if (dMax == dMin)
        return rc.top + rc.Height() / 2;  // one value only: drawn mid-panel
    // Screen y grows downwards, so the minimum lies on the bottom edge. With a range of 10 to 50
    // and a panel from y 100 to 200, 30 maps to 200 - 20 / 40 * 100 = 150.
    return int(rc.bottom - (v - dMin) / (dMax - dMin) * rc.Height());
}

// Rebuilds all figures and geometry of the chart from the store and the client size; it does not
// repaint, which is left to the caller. If the month cannot be read, the previous slots stay.
void CIoViewMarketData::ComputeChart()
{
    if (!m_hWnd)
        return;
    CMarketData::DayMap days;
    if (!Store()->GetMonthRecords(m_Month, days))
        return;
    CRect C;
    GetClientRect(&C);
    // At least ten slots, so that a month with few days does not get very wide ones. Slots after
    // the last day remain default-constructed, and the loops over the slots test m_bValid to pass
    // over them.
    const int n = int(days.size()), N = std::max(n, 10);
    m_aSlots.assign(size_t(N), CRectDrawData());
    CSize sz(80, 16);
    {
        // The label column is as wide as this sample text in the chart's font, so its width
        // follows the font. The old font goes back in before the device context is released.
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
        sz = dc.GetTextExtent(L"测试板块文字");
        dc.SelectObject(pOld);
    }
    m_iLabelWidth = sz.cx;
    const int h = sz.cy + 3;
    m_rcTitle = CRect(C.left, C.top, C.right, C.top + 2 * h);
    // The two panels share equally what the title and one line for the dates leave over. With h =
    // 19 and a height of 457, the title takes 38, each panel (457 - 38 - 19) / 2 = 200, and the
    // axis the last 19. A window too low for this gives 0, not a negative height.
    const int half = std::max(0, (C.bottom - m_rcTitle.bottom - h) / 2);
    const int l = C.left, w = m_iLabelWidth;
    m_rcLabel1 = CRect(l, m_rcTitle.bottom, l + w, m_rcTitle.bottom + half);
    m_rcLabel2 = CRect(l, m_rcLabel1.bottom, l + w, m_rcLabel1.bottom + half);
    m_rcTimeLabel = CRect(l, m_rcLabel2.bottom, l + w, C.bottom);
    m_rcCounts = CRect(l + w, m_rcTitle.bottom, C.right, m_rcTitle.bottom + half);
    m_rcNet = CRect(m_rcCounts.left, m_rcCounts.bottom, C.right, m_rcCounts.bottom + half);
    m_rcAxis = CRect(m_rcCounts.left, m_rcNet.bottom, C.right, C.bottom);
    // Whole pixels only: 800 pixels for 22 days give slots of 36 and leave 8 unused at the right
    // edge.
    const int iColWidth = N > 0 ? m_rcCounts.Width() / N : 0;
    // The count limits start reversed so that the first record replaces both. The net scale starts
    // just above zero, so a month whose nets are all 0 still has a range to divide by and its
    // points fall on the zero line.
    m_iMaxCount = -999999;
    m_iMinCount = 999999;
    m_fNetScale = 1.17549435e-38f;
    int i = 0;
    for (const auto& [tDay, aRecords] : days) {
        CRectDrawData& s = m_aSlots[size_t(i)];
        s.m_rcSlot = CRect(m_rcAxis.left + i * iColWidth, m_rcAxis.top, m_rcAxis.left + (i + 1) * iColWidth, m_rcAxis.bottom);
        s.m_tDay = tDay;
        const CGmtTime Day(tDay);
        s.m_StrDate.Format(L"%02d-%02d", Day.GetMonth(), Day.GetDay());
        s.m_bValid = 1;
        // A day without a record of the block keeps its slot and date but leaves the scales alone.
        if (const T_MarketDataRecord* r = MdFindRecord(aRecords, m_iBlock)) {
            s.m_bHasRecord = 1;
            s.m_iRise = r->m_iRiseCount;
            s.m_iFall = r->m_iFallCount;
            s.m_iEqual = r->m_iEqualCount;
            s.m_fIn = r->m_fCapitalIn;
            s.m_fOut = r->m_fCapitalOut;
            s.m_fNet = s.m_fIn - s.m_fOut;
            // The three counts share one scale, so their lines can be compared with each other.
            m_iMaxCount = std::max({m_iMaxCount, s.m_iRise, s.m_iFall, s.m_iEqual});
            m_iMinCount = std::min({m_iMinCount, s.m_iRise, s.m_iFall, s.m_iEqual});
            m_fNetScale = std::max(m_fNetScale, std::fabs(s.m_fNet));
        }
        ++i;
    }
    // Keeps an eighth of the panel free above and below, so the extremes do not touch the dividing
    // lines: a height of 200 leaves 150 for the values.
    const int iInset = m_rcCounts.Height() / 8;
    m_rcCountsIn = CRect(m_rcCounts.left, m_rcCounts.top + iInset, m_rcCounts.right, m_rcCounts.bottom - iInset);
    m_rcNetIn = CRect(m_rcNet.left, m_rcNet.top + iInset, m_rcNet.right, m_rcNet.bottom - iInset);
    // A second pass, because the scales are known only after the whole month has been read.
    for (auto& s : m_aSlots) {
        if (!s.m_bValid || !s.m_bHasRecord)
            continue;
        const int x = s.m_rcSlot.CenterPoint().x;
        s.m_ptRise = CPoint(x, MapValue(s.m_iRise, m_iMinCount, m_iMaxCount, m_rcCountsIn));
        s.m_ptFall = CPoint(x, MapValue(s.m_iFall, m_iMinCount, m_iMaxCount, m_rcCountsIn));
        s.m_ptEqual = CPoint(x, MapValue(s.m_iEqual, m_iMinCount, m_iMaxCount, m_rcCountsIn));
        // The scale is symmetric, which puts 0 at the middle of the panel where DrawChart draws
        // its zero line. With nets of 40 and -20 it runs from -40 to 40, and -20 lies a quarter of
        // the way up.
        s.m_ptNet = CPoint(x, MapValue(s.m_fNet, -m_fNetScale, m_fNetScale, m_rcNetIn));
    }
}

// Picks the day under x; on a shared edge the left slot wins, as the first match is kept. Outside
// all the days it falls back to the last one, so the detail line still shows a day, and with no
// days it is -1.
void CIoViewMarketData::SetHoverX(int x)
{
    int iHover = -1, iLast = -1;
    for (int i = 0; i < int(m_aSlots.size()); ++i) {
        if (!m_aSlots[size_t(i)].m_bValid)
            continue;
        iLast = i;
        if (iHover < 0 && m_aSlots[size_t(i)].m_rcSlot.left <= x && x <= m_aSlots[size_t(i)].m_rcSlot.right)
            iHover = i;
    }
    m_iHover = iHover >= 0 ? iHover : iLast;
}

void CIoViewMarketData::OnMouseMove(UINT nFlags, CPoint point)
{
    CIoViewBase::OnMouseMove(nFlags, point);
    if (!m_bChart || m_aSlots.empty())
        return;
    const int iOld = m_iHover;
    SetHoverX(point.x);
    // Hovering changes just the detail text and the highlighted date, so only those two strips are
    // repainted, and only when the day has changed.
    if (iOld != m_iHover) {
        InvalidateRect(&m_rcTitle, FALSE);
        InvalidateRect(&m_rcAxis, FALSE);
    }
}

// Paints what ComputeChart prepared and reads nothing from the store. The caller's pen and font
// are put back at the end, before the local pen is destroyed.
void CIoViewMarketData::DrawChart(CDC& dc)
{
    CRect C;
    GetClientRect(&C);
    const COLORREF crBack = GetIoViewColor(ESCBackground), crLine = GetIoViewColor(E_SysColor(12)),
                   crText = GetIoViewColor(ESCText), crRise = GetIoViewColor(ESCRise), crFall = GetIoViewColor(ESCFall),
                   crKeep = GetIoViewColor(ESCKeep);
    dc.FillSolidRect(&C, crBack);
    CPen Pen(PS_SOLID, 1, crLine);
    CPen* pOldPen = dc.SelectObject(&Pen);
    CFont* pOldFont = dc.SelectObject(GetIoViewFontObject(E_SysFont(0)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(crText);
    const int l = C.left, w = m_iLabelWidth, r = C.right;
    CRect rc = m_rcLabel1;
    dc.DrawText(MdText(L"IoViewMarketData_0_10", L"涨跌"), &rc, 37);
    rc = m_rcLabel2;
    dc.DrawText(MdText(L"IoViewMarketData_0_11", L"资金"), &rc, 37);
    rc = CRect(m_rcTitle.left, m_rcTitle.top, l + w, m_rcTitle.bottom);
    dc.DrawText(MdText(L"IoViewMarketData_0_12", L"详情:"), &rc, 37);
    rc = m_rcTimeLabel;
    dc.DrawText(MdText(L"IoViewMarketData_0_8", L"时间"), &rc, 37);

    // m_iHover may come from a longer month shown before, so its range is tested again here.
    if (m_iHover >= 0 && m_iHover < int(m_aSlots.size()) && m_aSlots[size_t(m_iHover)].m_bValid) {
        const CRectDrawData& s = m_aSlots[size_t(m_iHover)];
        CBlockConfig* pBlocks = CBlockConfig::PureInstance();
        const CString StrBlock = pBlocks ? pBlocks->GetBlockName(m_iBlock) : CString();
        CRect rcText(l + w, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom);
        // Draws one coloured part of the detail line and moves the left edge past it, so the next
        // part follows on directly.
        auto Piece = [&](const CString& Str, COLORREF cr) {
            dc.SetTextColor(cr);
            dc.DrawText(Str, &rcText, 36);
            rcText.left += dc.GetTextExtent(Str).cx;
        };
        CString Str;
        Str.Format(L" [%s %s] ", StrBlock.GetString(), s.m_StrDate.GetString());
        Piece(Str, crText);
        Str.Format(MdText(L"IoViewMarketData_0_14", L" 升: %d "), s.m_iRise);
        Piece(Str, crRise);
        Str.Format(MdText(L"IoViewMarketData_0_15", L" 跌: %d "), s.m_iFall);
        Piece(Str, crFall);
        Str.Format(MdText(L"IoViewMarketData_0_16", L" 平: %d "), s.m_iEqual);
        Piece(Str, crKeep);
        Str.Format(MdText(L"IoViewMarketData_0_17", L"流入: %s 流出: %s 净值: %s"), MdMoney(this, s.m_fIn).GetString(),
                   MdMoney(this, s.m_fOut).GetString(), MdMoney(this, s.m_fNet).GetString());
        Piece(Str, crText);
    }
    dc.MoveTo(l + w, C.top);
    dc.LineTo(l + w, C.bottom);
    dc.MoveTo(r - 1, m_rcTitle.bottom);
    dc.LineTo(r - 1, C.bottom);
    dc.MoveTo(l, m_rcTitle.bottom);
    dc.LineTo(r, m_rcTitle.bottom);
    dc.MoveTo(l, m_rcLabel1.bottom);
    dc.LineTo(r, m_rcLabel1.bottom);
    dc.MoveTo(l, m_rcLabel2.bottom);
    dc.LineTo(r, m_rcLabel2.bottom);
    // The zero line of the net panel; the bars below start two pixels away from it on either side.
    const int z = m_rcNetIn.CenterPoint().y;
    dc.MoveTo(l + w, z);
    dc.LineTo(r, z);

    // Lines join the days that have a record; a day without one breaks them.
    std::vector<std::vector<CPoint>> aRise(1), aFall(1), aEqual(1);
    for (int i = 0; i < int(m_aSlots.size()); ++i) {
        const CRectDrawData& s = m_aSlots[size_t(i)];
        if (!s.m_bValid)
            continue;
        if (i == m_iHover)
            dc.FillSolidRect(&s.m_rcSlot, RGB(0, 0, 0));
        dc.MoveTo(s.m_rcSlot.right, s.m_rcSlot.top);
        dc.LineTo(s.m_rcSlot.right, s.m_rcSlot.bottom);
        // The hovered day's black slot takes a light text in either skin.
        dc.SetTextColor(i == m_iHover ? RGB(255, 255, 255) : crText);
        CRect rcDate = s.m_rcSlot;
        dc.DrawText(s.m_StrDate, &rcDate, 37);
        // A missing day closes the current run by opening an empty one. If the run is already
        // empty nothing is added, so several missing days in a row still cost one break.
        if (!s.m_bHasRecord) {
            for (auto* a : {&aRise, &aFall, &aEqual})
                if (!a->back().empty())
                    a->emplace_back();
            continue;
        }
        aRise.back().push_back(s.m_ptRise);
        aFall.back().push_back(s.m_ptFall);
        aEqual.back().push_back(s.m_ptEqual);
        // The bar takes about 0.618 of the slot's width, centred: a slot of 36 gives an inset of 6
        // on each side and a bar of 24. A net of 0 has no bar.
        if (s.m_fNet != 0) {
            const int iWidth = s.m_rcSlot.Width();
            const int iInset = int((iWidth - 0.618 * iWidth) / 2);
            CRect rcBar(s.m_rcSlot.left + iInset, 0, s.m_rcSlot.right - iInset, 0);
            if (s.m_fNet > 0) {
                rcBar.top = s.m_ptNet.y - 2;
                rcBar.bottom = z - 2;
                // A net too small for the scale would round to a bar without height; it is given
                // one pixel so that the day still shows its sign.
                if (rcBar.top == rcBar.bottom)
                    --rcBar.top;
                dc.FillSolidRect(&rcBar, crRise);
            } else {
                rcBar.top = z + 2;
                rcBar.bottom = s.m_ptNet.y + 2;
                if (rcBar.top == rcBar.bottom)
                    ++rcBar.bottom;
                dc.FillSolidRect(&rcBar, crFall);
            }
        }
    }
    const std::pair<std::vector<std::vector<CPoint>>*, COLORREF> lines[] = {{&aRise, crRise}, {&aFall, crFall}, {&aEqual, crKeep}};
    for (const auto& [pRuns, cr] : lines) {
        CPen LinePen(PS_SOLID, 1, cr);
        dc.SelectObject(&LinePen);
        // A line needs two points, so a single day between two gaps draws nothing here.
        for (const auto& run : *pRuns)
            if (run.size() > 1)
                dc.Polyline(run.data(), int(run.size()));
        // LinePen ends with this pass of the loop and must not still be selected when it is
        // destroyed.
        dc.SelectObject(&Pen);
    }
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldPen);
}

void CIoViewMarketData::OnPaint()
{
    CPaintDC dc(this);
    CRect C;
    GetClientRect(&C);
    // In table mode the grid and scroll bars are child windows that paint themselves, so only the
    // background is left to fill.
    if (!m_bChart || !m_pAbsCenterManager) {
        dc.FillSolidRect(&C, GetIoViewColor(ESCBackground));
        return;
    }
    // The chart is built in a bitmap and copied in one step, so the moving hover highlight does
    // not flicker.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, C.Width(), C.Height());
    CBitmap* pOld = mem.SelectObject(&bmp);
    DrawChart(mem);
    dc.BitBlt(0, 0, C.Width(), C.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap has to be out of the memory context before both are destroyed.
    mem.SelectObject(pOld);
}

// ---- layout, menu, skin --------------------------------------------------------------------------------

void CIoViewMarketData::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewMarketData::RecalcLayout()
{
    if (!m_hWnd)
        return;
    // The chart has no child windows to place; its layout is the set of rectangles ComputeChart
    // derives from the client area.
    if (m_bChart) {
        ComputeChart();
        return;
    }
    // A size message can come before OnCreate has made the grid.
    if (!m_Grid.GetSafeHwnd())
        return;
    CRect C;
    GetClientRect(&C);
    // The scroll bars take 12 pixels at the bottom and right edges, and the grid gets the rest.
    m_XSBHorz.SetSBRect(CRect(C.left, C.bottom - 12, C.right, C.bottom));
    m_XSBVert.SetSBRect(CRect(C.right - 12, C.top, C.right, C.bottom));
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_XSBVert.ShowWindow(SW_SHOW);
    m_Grid.MoveWindow(CRect(C.left, C.top, C.right - 12, C.bottom - 12));
    m_Grid.AutoSizeAllRows();
    m_Grid.AutoSizeAllColumns(20, 5);
    m_Grid.RedrawWindow();
}

BOOL CIoViewMarketData::PreTranslateMessage(MSG* pMsg)
{
    // Caught before the message is dispatched, so a right click on the grid opens this menu too
    // and not just one on the view itself.
    if (pMsg->message == WM_RBUTTONUP) {
        ShowContextMenu();
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewMarketData::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kMenuId))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return;
    if (CNewMenu* pInsert = pPopup->GetSubMenu(MdText(L"IoViewTimeSale_710_0", L"插入内容")))
        AppendIoViewsMenu(pInsert, IsLockedSplit());
    pPopup->CheckMenuItem(kCmdTable, MF_BYCOMMAND | (m_bChart ? MF_UNCHECKED : MF_CHECKED));
    pPopup->CheckMenuItem(kCmdChart, MF_BYCOMMAND | (m_bChart ? MF_CHECKED : MF_UNCHECKED));
    // The month list is rebuilt at each opening, since downloads add days. It is kept in
    // m_aMonthItems so that the chosen id can be turned back into a month below.
    std::set<int> setDays;
    Store()->GetAvailableDays(setDays);
    m_aMonthItems = MonthItems(setDays);
    CNewMenu* pTime = pPopup->GetSubMenu(L"显示时间");
    if (pTime && m_aMonthItems.empty())
        pTime->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);  // "(无)": no month to show yet
    if (pTime && !m_aMonthItems.empty()) {
        // Removes the placeholder entry before the years are added.
        pTime->RemoveMenu(0, MF_BYPOSITION);
        std::vector<std::unique_ptr<CNewMenu>> years;
        int iYear = -1;
        for (const auto& it : m_aMonthItems) {
            // The items are sorted, so a change of year is enough to start a new submenu and no
            // year appears twice.
            if (it.iYear != iYear) {
                iYear = it.iYear;
                years.push_back(std::make_unique<CNewMenu>());
                years.back()->CreatePopupMenu();
                CString StrYear;
                StrYear.Format(L"%04d", iYear);
                pTime->AppendMenu(MF_POPUP, UINT_PTR(years.back()->GetSafeHmenu()), StrYear);
            }
            CString StrMonth;
            StrMonth.Format(L"%02d", it.iMonth);
            const bool bShown = it.iYear == m_Month.GetYear() && it.iMonth == m_Month.GetMonth();
            years.back()->AppendMenu(MF_STRING | (bShown ? MF_CHECKED : 0), it.nId, StrMonth);
        }
        // Once appended, a submenu's handle belongs to the parent menu. Without Detach the
        // wrappers would destroy the handles at the end of this block, before the menu is shown.
        for (auto& y : years)
            y->Detach();
    }
    CBlockConfig* pBlocks = CBlockConfig::PureInstance();
    // Only the chart shows a single block, so the choice is offered there alone. Each id is built
    // from the index in kBlocks even if a block is left out: without 7700, 7702 still gets
    // kCmdBlockFirst + 2 and is resolved correctly below.
    if (m_bChart && pBlocks) {
        pPopup->AppendMenu(MF_SEPARATOR);
        for (int b = 0; b < 4; ++b)
            if (pBlocks->FindBlock(kBlocks[b]))
                pPopup->AppendMenu(MF_STRING | (kBlocks[b] == m_iBlock ? MF_CHECKED : 0), kCmdBlockFirst + b,
                                   pBlocks->GetBlockName(kBlocks[b]));
    }
    if (m_hWnd)
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame())) {
            if (pFrame->IsLockedSplit())
                pFrame->RemoveMenuItemsByName(pPopup, {});
            if (!CCfmManager::Instance().IsActiveCfmUserOnly())
                pFrame->RemoveCopyPasteMenuItems(pPopup);
        }
    CPoint pt;
    ::GetCursorPos(&pt);
    CWnd* pMain = AfxGetMainWnd();
    // TPM_RETURNCMD hands back the chosen id instead of sending a command, so the view's own ids
    // are handled right here. Closing the menu without a choice gives 0, which matches none of the
    // branches.
    const UINT nId = UINT(pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, pt.x,
                                                 pt.y, pMain ? pMain : this));
    if (nId == kCmdTable || nId == kCmdChart) {
        SetChartMode(nId == kCmdChart);
        return;
    }
    for (const auto& it : m_aMonthItems)
        if (it.nId == nId) {
            // Only the year and month matter to the display; the other arguments just make a
            // moment inside that month.
            ShowMonth(CGmtTime(it.iYear, it.iMonth, 9, 0, 0, 0));
            return;
        }
    if (nId >= kCmdBlockFirst && nId < kCmdBlockFirst + 4) {
        SelectBlock(kBlocks[nId - kCmdBlockFirst]);
        return;
    }
    // The frame's and the view framework's items go the usual command way.
    if (nId != 0)
        if (CWnd* pWnd = AfxGetMainWnd())
            pWnd->PostMessage(WM_COMMAND, nId, 0);
}

// Adds only the view type itself, not the shown month, the mode or the block; StartStore sets the
// month again from the server's time.
CString CIoViewMarketData::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), std::string(CW2A(GetIoViewXmlName(), CP_UTF8)).c_str());
    return FinishIoViewXml(Element);
}

// Table labels are stored in the cells and must be rewritten, while the chart looks up its texts
// at each paint and needs only the repaint that Refill asks for.
bool CIoViewMarketData::UiNotifyUpdate()
{
    SetFixedTexts();
    Refill();
    return true;
}

// The base class goes first, then the layout is redone, as row heights, column widths and the
// chart's label width depend on the fonts. The cells hold their own colours, so headings and
// figures are both written again.
void CIoViewMarketData::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    RecalcLayout();
    SetFixedTexts();
    Refill();
}
