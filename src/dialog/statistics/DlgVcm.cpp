/*
 * Runs the one modeless window that lists today's VCM periods of the watched merchandise, with a
 * header for the merchandise in focus. ShowVcmWatchDialog creates the window on first use and
 * later reuses it through s_pInstance; RefreshVcmWatchDialog drops a focus that is no longer
 * watched, then redraws the header and rebuilds the list. RebuildList takes the watch list's
 * entries through BuildRows, which filters and sorts them, and writes them to the grid. Between
 * rebuilds a timer only turns ended rows from red to black. Closing hides the window, so its
 * focus, rows and timer stay until it is destroyed, when the object deletes itself.
 */
#include "dialog/statistics/DlgVcm.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/VcmWatchList.h"
#include "commonlib/NumberFormat.h"
#include "common/MemDC.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/statistics/StatCenter.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

IMPLEMENT_DYNAMIC(CDlgVcm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVcm, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_BN_CLICKED(CDlgVcm::IDC_TOGGLE, &CDlgVcm::OnToggle)
END_MESSAGE_MAP()

CDlgVcm* CDlgVcm::s_pInstance = nullptr;

namespace {

CString VcmTr(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Splits a time into calendar fields in the market's zone, so the clock texts agree with the
// market dates that BuildRows compares. The fields start zeroed.
tm VcmTm(int64_t t)
{
    tm m{};
    GetMarketTm(CGmtTime(t), &m);
    return m;
}

CString VcmClock(int64_t t)
{
    const tm m = VcmTm(t);
    CString s;
    s.Format(L"%02d:%02d:%02d", m.tm_hour, m.tm_min, m.tm_sec);
    return s;
}

// Uses the merchandise's own number of decimals, or two when there is none.
CString VcmPrice(const CMerch* pMerch, float f)
{
    return Float2String_Cn(f, pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2, false, true, false);
}

}  // namespace

// ---- the two entries ---------------------------------------------------------------------------

void ShowVcmWatchDialog(CMerch* pMerch)
{
    // s_pInstance is set only after Create succeeds, so a failed attempt leaves it null and the
    // next call tries again.
    if (!CDlgVcm::s_pInstance) {
        CWnd* pMain = AfxGetMainWnd();
        auto* pDlg = new CDlgVcm(pMain);
        if (!pDlg->Create(CDlgVcm::IDD, pMain && pMain->GetSafeHwnd() ? pMain : nullptr)) {
            delete pDlg;  // no window: nothing owns the object
            return;
        }
        CDlgVcm::s_pInstance = pDlg;
    }
    CDlgVcm* pDlg = CDlgVcm::s_pInstance;
    pDlg->BringWindowToTop();
    pDlg->ShowWindow(SW_SHOW);
    // With a merchandise the focus changes at once, without a check against the watch list.
    // Without one the refresh below keeps the old focus only while its entry is still enabled.
    if (pMerch) {
        pDlg->SetFocusMerch(pMerch);
        return;
    }
    RefreshVcmWatchDialog();
    pDlg->ShowWindow(SW_SHOW);
}

// Does nothing before the window exists or without a center manager, so it can be called whether
// or not the dialog was ever opened.
void RefreshVcmWatchDialog()
{
    CDlgVcm* pDlg = CDlgVcm::GetInstance();
    CAbsCenterManager* pCenter = StatCenterManager();
    if (!pDlg || !pDlg->GetSafeHwnd() || !pCenter)
        return;
    pDlg->CountRefresh();
    CVcmWatchList* pList = pCenter->GetVcmWatchList();
    if (CMerch* pFocus = pDlg->GetFocusMerch()) {
        // A missing watch list counts like a missing entry: either way the focus is dropped before
        // the header is drawn, which then shows the "no VCM" text.
        const T_VcmWatchEntry* p = pList ? pList->Find(pFocus) : nullptr;
        if (!p || !p->m_iEnable)
            pDlg->ClearFocusMerch();
    }
    pDlg->RedrawHeader();
    pDlg->RebuildList();
}

// The parent argument is ignored. The result is null when the window could not be created.
CDlgVcm* CDlgVcm::ShowVcm(CWnd*)
{
    ShowVcmWatchDialog(nullptr);
    return s_pInstance;
}

// ---- rows ------------------------------------------------------------------------------------------

std::vector<CDlgVcm::T_Row> CDlgVcm::BuildRows(const std::vector<T_VcmWatchEntry>& aEntries, int64_t iNow)
{
    // Both ends of a period must be set and fall on the market's current date; entries that are
    // disabled or have no quote are left out. RebuildList relies on this when it dereferences the
    // merchandise and its quote unchecked.
    std::vector<T_Row> aRows;
    const int iToday = GetMarketDate(CGmtTime(iNow));
    for (const T_VcmWatchEntry& e : aEntries) {
        if (!e.m_pMerch || !e.m_iEnable || !e.m_pMerch->m_pRealtimePrice)
            continue;
        const CRealtimePrice& p = *e.m_pMerch->m_pRealtimePrice;
        // Today's by the whole date, not by month and day alone.
        if (p.m_iVcmStartTime <= 0 || p.m_iVcmEndTime <= 0 || GetMarketDate(CGmtTime(p.m_iVcmStartTime)) != iToday ||
            GetMarketDate(CGmtTime(p.m_iVcmEndTime)) != iToday)
            continue;
        aRows.push_back({e.m_pMerch, p.m_iVcmStartTime, p.m_iVcmEndTime});
    }
    // Earlier start first, then the later end, then the code. For example A 10:00-10:05, B
    // 10:00-10:10 and C 09:45-09:50 come out as C, B, A. Rows equal in all three keep the watch
    // list's order.
    std::stable_sort(aRows.begin(), aRows.end(), [](const T_Row& a, const T_Row& b) {
        if (a.m_iStart != b.m_iStart)
            return a.m_iStart < b.m_iStart;
        if (a.m_iEnd != b.m_iEnd)
            return a.m_iEnd > b.m_iEnd;
        return a.m_pMerch->GetCode().Compare(b.m_pMerch->GetCode()) < 0;
    });
    return aRows;
}

// Red while the period runs, both ends included, otherwise black. With start 36000 and end 36300,
// a time of 36300 is still red and 36301 is black, which matches the test iNow > iEnd in
// RecolorEndedRows.
COLORREF CDlgVcm::RowColor(int64_t iStart, int64_t iEnd, int64_t iNow)
{
    return iStart <= iNow && iNow <= iEnd ? RGB(255, 0, 0) : RGB(0, 0, 0);
}

// ---- window ----------------------------------------------------------------------------------------

CDlgVcm::CDlgVcm(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255)) {}

CDlgVcm::~CDlgVcm()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

BOOL CDlgVcm::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    if (CFont* pFont = GetFont())
        pFont->GetLogFont(&m_lf);
    // Both heights must be known before CreateGrid and ToggleList use them. A font height of -12
    // gives rows of 32 and an expansion of 320 pixels.
    m_iRowHeight = std::abs(int(m_lf.lfHeight)) + 20;
    m_iExpandHeight = 10 * m_iRowHeight;
    LOGFONT lfBold = m_lf;
    lfBold.lfWeight = FW_BOLD;
    m_FontBold.CreateFontIndirect(&lfBold);
    SetWindowText(CLanguage::GetInistance().IsChinese() ? L"今日vcm关注" : L"今日vcm關注");
    SetTimer(kTimerRecolor, kTimerRecolorMs, nullptr);
    TakeHeaderRect();
    CreateGrid();
    ToggleList();
    CenterWindow();
    return TRUE;
}

// Records the placeholder control's place in client coordinates once; after the first success
// later calls return at once. OnSize calls it too, since a size message can arrive before
// OnInitDialog gets there.
void CDlgVcm::TakeHeaderRect()
{
    if (!m_RectHeader.IsRectEmpty())
        return;
    if (CWnd* p = GetDlgItem(IDC_HEADER)) {
        p->GetWindowRect(&m_RectHeader);
        ScreenToClient(&m_RectHeader);
    }
}

// Sets up a grid with its own scroll bar and the scheme's colours, and returns false when the grid
// window cannot be created. Both windows start with empty rectangles, so the caller has to place
// the grid afterwards.
bool CreateVcmGrid(CWnd* pParent, CGridCtrl& Grid, CXScrollBar& Bar, UINT nGridId, UINT nBarId, const LOGFONT& lf,
                   int iRowHeight)
{
    Bar.Create(WS_CHILD | SBS_VERT, pParent, CRect(), nBarId);
    Bar.SetScrollRange(0, 10);
    Bar.SetOwnerWnd(&Grid);
    if (!Grid.Create(CRect(), pParent, nGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return false;
    CFaceScheme* pFace = CFaceScheme::Instance();
    // The four combinations cover the default cells for fixed and non-fixed rows and columns, so
    // headings and data start with the same look.
    for (BOOL bRow : {FALSE, TRUE})
        for (BOOL bCol : {FALSE, TRUE})
            if (CGridCellBase* pCell = Grid.GetDefaultCell(bRow, bCol)) {
                pCell->SetBackClr(pFace->GetSysColor(ESCBackground));
                pCell->SetTextClr(pFace->GetSysColor(ESCText));
                pCell->SetFormat(0x825);
                pCell->SetFont(&lf);
            }
    Grid.SetDefCellHeight(iRowHeight);
    Grid.SetScrollBar(nullptr, &Bar);
    Grid.SetHeaderSort(FALSE);
    Grid.ShowGridLine(FALSE);
    Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    Grid.SetRowHeightFixed(TRUE);
    return true;
}

void CDlgVcm::CreateGrid()
{
    if (!CreateVcmGrid(this, m_Grid, m_XBar, IDC_GRID, IDC_SCROLL, m_lf, m_iRowHeight))
        return;
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetColumnCount(6);
    m_Grid.SetRowCount(1);
    // Row 0 is fixed, so DeleteNonFixedRows in RebuildList leaves the headings standing and the
    // data begins at row 1.
    m_Grid.SetFixedRowCount(1);
    const struct {
        const wchar_t* key;
        const wchar_t* text;
    } kHeads[] = {{L"dlgvcm_2", L"代码"},   {L"dlgvcm_0", L"开始"},   {L"dlgvcm_1", L"结束"},
                  {L"dlgvcm_3", L"参考价"}, {L"dlgvcm_4", L"最高价"}, {L"dlgvcm_5", L"最低价"}};
    for (int c = 0; c < 6; ++c)
        m_Grid.SetItemText(0, c, VcmTr(kHeads[c].key, kHeads[c].text));
}

// Flips the list state and grows or shrinks the window by m_iExpandHeight, keeping its top left
// corner. OnInitDialog uses it for the first layout, so the grid has to be created before.
void CDlgVcm::ToggleList()
{
    m_iListShown = !m_iListShown;
    if (m_Grid.GetSafeHwnd())
        m_Grid.ShowWindow(m_iListShown ? SW_SHOW : SW_HIDE);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    rcWnd.bottom += m_iListShown ? m_iExpandHeight : -m_iExpandHeight;
    // The size change runs OnSize before this call returns, so m_iListShown must already hold the
    // new state. The grid is then placed again below, where its columns are also fitted to the new
    // width.
    SetWindowPos(nullptr, 0, 0, rcWnd.Width(), rcWnd.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CWnd* pButton = GetDlgItem(IDC_TOGGLE);
    if (m_iListShown && m_Grid.GetSafeHwnd() && pButton) {
        CRect rcButton, rcClient;
        pButton->GetWindowRect(&rcButton);
        ScreenToClient(&rcButton);
        GetClientRect(&rcClient);
        m_Grid.MoveWindow(rcClient.left, rcButton.bottom + 1, rcClient.Width(), std::max(0, rcClient.bottom - rcButton.bottom - 1));
        m_Grid.ExpandColumnsToFit();
        m_Grid.Refresh();
    }
    if (pButton)
        pButton->SetWindowText(m_iListShown ? L"↑↑↑" : L"↓↓↓");
}

void CDlgVcm::OnToggle()
{
    ToggleList();
}

// Null leaves the present focus as it is. The header is always redrawn, the rows only while the
// list is shown.
void CDlgVcm::SetFocusMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    m_pFocusMerch = pMerch;
    RedrawHeader();
    if (m_iListShown)
        RebuildList();
}

// RDW_ERASE is essential: the header is drawn in OnEraseBkgnd, and OnPaint draws nothing.
// RDW_UPDATENOW makes the change visible before the call returns.
void CDlgVcm::RedrawHeader()
{
    if (m_hWnd)
        RedrawWindow(&m_RectHeader, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgVcm::RebuildList()
{
    CAbsCenterManager* pCenter = StatCenterManager();
    CVcmWatchList* pList = pCenter ? pCenter->GetVcmWatchList() : nullptr;
    if (!pCenter || !m_Grid.GetSafeHwnd())
        return;
    // One reading of the server's time serves both the choice of today's rows and their colours,
    // so the two cannot disagree within a rebuild.
    const int64_t iNow = pCenter->GetServerTime().GetTime();
    const std::vector<T_Row> aRows = pList ? BuildRows(pList->GetEntries(), iNow) : std::vector<T_Row>();
    // The old rows go first, so with no watch list or no period today only the headings remain.
    m_Grid.DeleteNonFixedRows();
    if (!aRows.empty()) {
        m_Grid.SetRowCount(int(aRows.size()) + 1);
        for (int r = 0; r < int(aRows.size()); ++r) {
            const T_Row& row = aRows[size_t(r)];
            const CRealtimePrice& p = *row.m_pMerch->m_pRealtimePrice;
            const COLORREF clr = RowColor(row.m_iStart, row.m_iEnd, iNow);
            const CString aTexts[6] = {row.m_pMerch->GetCode(),
                                       VcmClock(row.m_iStart),
                                       VcmClock(row.m_iEnd),
                                       VcmPrice(row.m_pMerch, p.m_fVcmRefPrice),
                                       VcmPrice(row.m_pMerch, p.m_fVcmUpperPrice),
                                       VcmPrice(row.m_pMerch, p.m_fVcmLowerPrice)};
            // On white, as the window's header is: black must stay readable in either skin.
            for (int c = 0; c < 6; ++c) {
                m_Grid.SetItemText(r + 1, c, aTexts[c]);
                m_Grid.SetItemFgColour(r + 1, c, clr);
                m_Grid.SetItemBkColour(r + 1, c, RGB(255, 255, 255));
            }
            // RecolorEndedRows reads these back: the merchandise from column 0 and the period's
            // end from column 2. The pointer is dereferenced there, so the merchandise must
            // outlive its row.
            m_Grid.SetItemData(r + 1, 0, LPARAM(row.m_pMerch));
            m_Grid.SetItemData(r + 1, 2, LPARAM(row.m_iEnd));
        }
    }
    m_Grid.Refresh();
}

void CDlgVcm::RecolorEndedRows()
{
    CAbsCenterManager* pCenter = StatCenterManager();
    if (!pCenter || !m_Grid.GetSafeHwnd())
        return;
    const int64_t iNow = pCenter->GetServerTime().GetTime();
    bool bChanged = false;
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        auto* pMerch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(r, 0));
        if (!pMerch || !pMerch->m_pRealtimePrice)
            continue;
        // The row's own period: the quote may have dropped it once it ended.
        const int64_t iEnd = int64_t(m_Grid.GetItemData(r, 2));
        // Column 0 stands for the whole row, since RebuildList gives all its cells one colour. A
        // row already black is passed over, so the grid is refreshed only on the tick when a
        // period has ended.
        if (iEnd > 0 && m_Grid.GetItemFgColour(r, 0) == RGB(255, 0, 0) && iNow > iEnd) {
            for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
                m_Grid.SetItemFgColour(r, c, RGB(0, 0, 0));
            bChanged = true;
        }
    }
    if (bChanged)
        m_Grid.Refresh();
}

void CDlgVcm::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRecolor) {
        // The timer keeps running while the window is hidden, but the work is skipped; the first
        // tick after it is shown again catches up.
        if (IsWindowVisible())
            RecolorEndedRows();
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

void CDlgVcm::OnSize(UINT nType, int cx, int cy)
{
    TakeHeaderRect();
    CDialogEx::OnSize(nType, cx, cy);
    CWnd* pButton = GetDlgItem(IDC_TOGGLE);
    // Size messages can come before the grid exists or while the list is folded away; the grid is
    // moved only when it is there and shown.
    if (m_iListShown && m_Grid.GetSafeHwnd() && pButton) {
        CRect rcButton;
        pButton->GetWindowRect(&rcButton);
        ScreenToClient(&rcButton);
        m_Grid.MoveWindow(0, rcButton.bottom + 1, cx, std::max(0, cy - rcButton.bottom - 1));
    }
}

BOOL CDlgVcm::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    {
        CMemDC dc(pDC, &rc);
        DrawHeader(dc);
    }
    return m_pFocusMerch ? FALSE : TRUE;
}

void CDlgVcm::DrawHeader(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    CFont* pOld = dc.SelectObject(GetFont());
    if (!m_pFocusMerch) {
        dc.SetTextColor(RGB(0, 0, 0));
        CRect r = m_RectHeader;
        dc.DrawText(VcmTr(L"dlgvcm_6", L"当前关注商品无 VCM."), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(pOld);
        return;
    }
    const CString StrCode = m_pFocusMerch->GetCode();
    // The bold font must be selected before the code is measured, or the box would be sized for
    // the normal font. The extra 10 pixels leave a gap before the texts to its right.
    dc.SelectObject(&m_FontBold);
    const int w = dc.GetTextExtent(StrCode).cx + 10;
    CRect rcCode(m_RectHeader.left, m_RectHeader.top, m_RectHeader.left + w, m_RectHeader.bottom);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.DrawText(StrCode, rcCode, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(GetFont());
    dc.SetTextColor(RGB(0, 0, 0));
    const CRealtimePrice* p = m_pFocusMerch->m_pRealtimePrice;
    // Without a quote the times and prices are taken as 0 instead of being read through a null
    // pointer.
    const int64_t iStart = p ? p->m_iVcmStartTime : 0, iEnd = p ? p->m_iVcmEndTime : 0;
    const tm a = VcmTm(iStart), b = VcmTm(iEnd);
    CString StrTime;
    StrTime.Format(L"VCM時間: [%04d-%02d-%02d %02d:%02d:%02d - %02d:%02d:%02d]", a.tm_year + 1900, a.tm_mon + 1, a.tm_mday,
                   a.tm_hour, a.tm_min, a.tm_sec, b.tm_hour, b.tm_min, b.tm_sec);
    // The right part is split in two: the period above, the prices below. A header from 10 to 50
    // is divided at 30.
    const int iMid = (m_RectHeader.top + m_RectHeader.bottom) / 2;
    CRect rcUpper(rcCode.right, m_RectHeader.top, m_RectHeader.right, iMid);
    dc.DrawText(StrTime, rcUpper, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The three prices share this one rectangle and are kept apart only by left, centre and right
    // alignment, so the header must be wide enough for all of them.
    CRect rcLower(rcCode.right, iMid, m_RectHeader.right - 4, m_RectHeader.bottom);
    CString s;
    s.Format(L"%s : %s", (LPCWSTR)VcmTr(L"IoViewSingleReport_2471_5", L"参考价"),
             (LPCWSTR)VcmPrice(m_pFocusMerch, p ? p->m_fVcmRefPrice : 0));
    dc.DrawText(s, rcLower, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    s.Format(L"%s : %s", (LPCWSTR)VcmTr(L"IoViewSingleReport_2471_6", L"最高价"),
             (LPCWSTR)VcmPrice(m_pFocusMerch, p ? p->m_fVcmUpperPrice : 0));
    dc.DrawText(s, rcLower, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    s.Format(L"%s : %s", (LPCWSTR)VcmTr(L"IoViewSingleReport_2471_7", L"最低价"),
             (LPCWSTR)VcmPrice(m_pFocusMerch, p ? p->m_fVcmLowerPrice : 0));
    dc.DrawText(s, rcLower, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The original font goes back in, so that none of the dialog's fonts stays selected in the
    // device context after drawing.
    dc.SelectObject(pOld);
}

void CDlgVcm::OnPaint()
{
    CPaintDC dc(this);  // the header is drawn with the background
}

BOOL CDlgVcm::PreTranslateMessage(MSG* pMsg)
{
    // Closing only hides the window: it is kept for the program's life.
    if (pMsg->hwnd == m_hWnd && (pMsg->message == WM_CLOSE ||
                                 (pMsg->message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == SC_CLOSE))) {
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

// Esc ends here, as does a close that did not pass through PreTranslateMessage. Hiding instead of
// ending the dialog lets ShowVcmWatchDialog bring the same window back.
void CDlgVcm::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CDlgVcm::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    if (s_pInstance == this)
        s_pInstance = nullptr;
    // Must stay the last statement, as no member may be touched after it. It also requires the
    // object to come from new, as in ShowVcmWatchDialog; a dialog on the stack would be deleted
    // wrongly.
    delete this;
}
