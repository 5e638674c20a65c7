// The minute tick query's windows: the title strip, the filter panel, the grid of column groups
// (four columns per deal, six for futures), the A/B strip, the cells of one deal, painting, and
// the reaction to font, skin and short-number changes.
#include "ioview/panels/IoViewFenShiChaJia.h"

#include "common/MemDC.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/TimeSaleTick.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/WrapView.h"

#include <algorithm>
#include <ctime>

namespace {

CString QueryLayoutTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Returns a zero size while the window does not exist yet, so callers need their own lower bound:
// RecalcColumns raises the width to 1, and EstimatePageSize gives up. A null font measures with
// whatever font the fresh client DC holds.
CSize QueryMeasureText(CWnd& Wnd, CFont* pFont, const CString& StrText)
{
    if (!Wnd.m_hWnd)
        return CSize(0, 0);
    CClientDC dc(&Wnd);
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    const CSize size = dc.GetTextExtent(StrText);
    // The earlier font goes back in before the DC is released, because a GDI font should not stay
    // selected in a DC that is going away.
    if (pOld)
        dc.SelectObject(pOld);
    return size;
}

Gdiplus::Color QueryArgb(COLORREF clr)
{
    // COLORREF keeps red in the low byte while GDI+ wants alpha, red, green, blue, so the channels
    // are taken out one by one. RGB(200, 0, 0) is 0x000000C8 and becomes 0xFFC80000; alpha 255
    // makes it opaque.
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// Text formats of the cells (DrawText flags).
constexpr UINT kQueryFmtCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 2085
// The number at the end of each line is the sum of the flags: 2 + 4 + 32 + 2048 = 2086 here.
// Without DT_NOPREFIX (2048) the same set is 38, the right-aligned header format.
constexpr UINT kQueryFmtRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;    // 2086
constexpr UINT kQueryFmtHeaderCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;          // 37
constexpr UINT kQueryFmtHeaderRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;            // 38

// Market-zone hour and minute of a deal.
void QueryHourMinute(const CGmtTime& t, int& iHour, int& iMinute)
{
    // Zeroed first, so that hour and minute have a defined value, 0, even if the conversion fills
    // nothing in.
    tm Tm{};
    GetMarketTm(t, &Tm);
    iHour = Tm.tm_hour;
    iMinute = Tm.tm_min;
}

} // namespace

// ---- creation ---------------------------------------------------------------------------------------

int CIoViewFenShiChaJia::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class has to succeed first, as everything below is created as a child of this
    // window. Returning -1 from OnCreate makes Windows destroy the window.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    // The controls start with empty rectangles; their real places come from LayoutPanel and
    // RecalcLayout once the client size is known.
    const CRect rcEmpty(0, 0, 0, 0);
    m_StaticThreshold.Create(LgConvertTS(L"单量>="), WS_CHILD | WS_VISIBLE | SS_CENTER, rcEmpty, this, kLabelThresholdId);
    m_StaticThreshold.SetFontSize(14);
    m_StaticUnit.Create(LgConvertTS(L"股"), WS_CHILD | WS_VISIBLE | SS_CENTER, rcEmpty, this, kLabelUnitId);
    m_StaticUnit.SetFontSize(14);
    // One line, shown as typed: a threshold is no secret.
    m_EditThreshold.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rcEmpty, this, kEditThresholdId);
    m_EditThreshold.SetWindowText(L"0");

    // Unlike the labels and the edit, the buttons are placed with SetRect and painted by
    // DrawPanelButtons as part of this window's own painting, so an invalidated panel has to draw
    // them again.
    m_BtnConfirm.CreateButton(L"确认", rcEmpty, this, nullptr, 3, kButtonConfirmId);
    m_BtnConfirm.SetCaption(L"確認", FALSE, 0);
    m_BtnExport.CreateButton(L"数据导出", rcEmpty, this, nullptr, 3, kButtonExportId);
    m_BtnExport.SetCaption(L"數據導出", FALSE, 0);
    for (CNCButton* pButton : {&m_BtnConfirm, &m_BtnExport}) {
        pButton->SetClientDC(TRUE);
        pButton->SetFont(CNCButton::T_NcFont(gFontFactory.GetExistFontName(L"Arial"), 9.7f, 0));
        pButton->SetAreaOffset(CRect(2, 2, 2, 2));
        pButton->SetTextOffPos(0, 1);
    }
    m_BtnExport.EnableButton(IsExportDataAvailable() ? TRUE : FALSE, FALSE);
    ApplyPanelColors();

    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | XSBS_SKINNED, this, rcEmpty, kScrollBarVertId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | XSBS_SKINNED, this, rcEmpty, kScrollBarHorzId);
    m_XSBHorz.SetScrollRange(0, 0);
    m_XSBHorz.ShowWindow(SW_HIDE);

    m_Grid.Create(rcEmpty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    // The cell type is set before any row or column is added, since the grid makes new cells of
    // the default type. SetRowData casts the type cell to CGridCellNormalSys for its badge and
    // skips the badge if the cast fails.
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    // The grid keeps four default cells, one for each mix of fixed or scrolling row and fixed or
    // scrolling column. All four get the same colours, format and font, so header cells and deal
    // cells start out alike.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetDefaultCell(r, c))) {
                pCell->SetDefaultBkColor(ESCBackground);
                pCell->SetDefaultTextColor(ESCText);
                pCell->SetFormat(kQueryFmtRight);
                pCell->SetDefaultFont(ESFNormal);
            }
    m_Grid.SetColumnCount(1);
    m_Grid.SetRowCount(1);
    m_Grid.SetImageList(nullptr);
    m_Grid.EnableSelection(FALSE);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetColumnResize(FALSE);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.EnablePolygonCorner(FALSE);
    m_bPaged = 0;
    SetShowStyle(0);
    m_Grid.ExpandRowsToFit(TRUE);
    LayoutPanel();
    return 0;
}

// Showing or hiding the panel changes the height left for the grid, and with it the rows and the
// deals per page, so the whole layout is run again rather than only the panel's controls.
void CIoViewFenShiChaJia::SetFilterBar(int iFlag)
{
    m_bPanel = iFlag ? 1 : 0;
    RecalcLayout();
}

// The controls hold copies of the colours instead of looking them up when they draw. It must
// therefore run again after each change of skin; SkinNotifyUpdate does so, and OnPaint does when
// the threshold label's colours no longer match.
void CIoViewFenShiChaJia::ApplyPanelColors()
{
    const COLORREF clrBack = GetIoViewColor(ESCBackground), clrText = GetIoViewColor(ESCText);
    for (CBeautifulStatic* pLabel : {&m_StaticThreshold, &m_StaticUnit}) {
        pLabel->SetBkColor(clrBack);
        pLabel->SetTextColor(clrText);
    }
    m_EditThreshold.SetColors(clrBack, CSkinManager::Ins()->GetOneColor(16), clrText, clrText);
    for (CNCButton* pButton : {&m_BtnConfirm, &m_BtnExport}) {
        pButton->SetTextFrameColor(QueryArgb(clrText), QueryArgb(clrText), QueryArgb(clrText));
        pButton->SetTextColor(QueryArgb(clrText), QueryArgb(clrText), QueryArgb(clrText));
        pButton->SetTextBkgColor(QueryArgb(clrBack), QueryArgb(clrBack), QueryArgb(clrBack));
    }
}

void CIoViewFenShiChaJia::SetPanelTexts()
{
    // The window checks let this be called before OnCreate has made the labels, or after they are
    // gone; the text is then simply not set.
    if (::IsWindow(m_StaticThreshold.GetSafeHwnd()))
        m_StaticThreshold.SetWindowText(LgConvertTS(L"单量>="));
    if (::IsWindow(m_StaticUnit.GetSafeHwnd()))
        m_StaticUnit.SetWindowText(LgConvertTS(L"股"));
}

// A size message can arrive while the window is still being created, before the grid exists.
// RecalcLayout checks for the grid window itself and returns, so no check is needed here.
void CIoViewFenShiChaJia::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// ---- layout -----------------------------------------------------------------------------------------

void CIoViewFenShiChaJia::MeasureCellText()
{
    // One sample text stands for every cell: its width gives the column width, its height plus 6
    // the row height. It is measured again at each layout, so a change of font or language takes
    // effect there.
    CFont* pFont = GetIoViewFontObject(ESFNormal);
    m_SizeCell = QueryMeasureText(*this, pFont, QueryLayoutTr(L"IoViewTimeSale_2015_0", L"一二三四"));
    // For this code the cell must also hold a nine-character number. Width and height are raised
    // separately: a sample of 56 x 16 and a number of 63 x 16 give 63 x 16.
    if (m_pMerchXml && m_pMerchXml->GetCode() == L"HSI") {
        const CSize size = QueryMeasureText(*this, pFont, L"88888.888");
        m_SizeCell.cx = std::max(m_SizeCell.cx, size.cx);
        m_SizeCell.cy = std::max(m_SizeCell.cy, size.cy);
    }
}

// Derives the number of groups from the width alone. With cells 60 wide a stock group takes 4 x 60
// = 240, so a width of 1000 gives 1000 / 240 = 4 groups and 16 columns; futures take 360 and give
// 2 groups and 12 columns. At least one group remains, however narrow the window.
void CIoViewFenShiChaJia::RecalcColumns(const CRect& rc)
{
    const int iStyle = DerivedStyle();
    const int iPerTick = iStyle == 1 ? 6 : 4;
    m_iGroupWidth = iPerTick * std::max(int(m_SizeCell.cx), 1);
    m_iGroups = std::max(rc.Width() / std::max(m_iGroupWidth, 1), 1);
    m_iColumns = m_iGroups * iPerTick;
    SetShowStyle(iStyle);
}

// Relies on m_iGroups and m_iColumns from RecalcColumns and on m_iRowHeight, so it must run after
// them. The first row takes the row height, each further one 4 pixels more. Height 500 with row
// height 22 gives 478 / 26 + 1 = 19 rows; with 4 groups one is the header, leaving 18 x 4 = 72
// deals per page.
void CIoViewFenShiChaJia::RecalcRows(const CRect& rc)
{
    if (m_iRowHeight > 0 && rc.Height() >= m_iRowHeight)
        m_iRows = (rc.Height() - m_iRowHeight) / (m_iRowHeight + 4) + 1;
    else
        m_iRows = 1;
    // Only a table of several groups has a header row and counts as paged; a single group shows
    // nothing but deals.
    m_bPaged = m_iGroups > 1 ? 1 : 0;
    m_iFixedRows = m_bPaged ? 1 : 0;
    if (m_bPaged && m_iRows < 2)
        m_iRows = 2;  // the header and one row of deals
    m_Grid.SetRowCount(m_iRows);
    m_Grid.SetColumnCount(m_iColumns);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetFixedRowCount(m_iFixedRows);
    m_iTicksPerPage = (m_iRows - m_iFixedRows) * m_iGroups;
}

// An empty m_RectPanel is the sign for a hidden panel: child windows are hidden, buttons get an
// empty rectangle as well as the invisible flag. Offsets count from the panel's left edge, except
// for the export button, which hangs on the right edge: in a panel 1000 wide it spans 870 to 950.
void CIoViewFenShiChaJia::LayoutPanel()
{
    const bool bShow = !m_RectPanel.IsRectEmpty();
    const int y = m_RectPanel.top + 3, h = 24;
    const auto Place = [&](CWnd& Wnd, int x0, int x1) {
        // Skips a control whose window does not exist, since moving or showing it needs a valid
        // handle.
        if (!::IsWindow(Wnd.GetSafeHwnd()))
            return;
        if (bShow) {
            Wnd.MoveWindow(m_RectPanel.left + x0, y, x1 - x0, h);
            Wnd.ShowWindow(SW_SHOW);
        } else {
            Wnd.ShowWindow(SW_HIDE);
        }
    };
    Place(m_StaticThreshold, 30, 90);
    Place(m_EditThreshold, 95, 195);
    Place(m_StaticUnit, 200, 220);
    if (bShow) {
        m_BtnConfirm.SetRect(CRect(m_RectPanel.left + 225, y, m_RectPanel.left + 275, y + h));
        m_BtnExport.SetRect(CRect(m_RectPanel.right - 130, y, m_RectPanel.right - 50, y + h));
    } else {
        m_BtnConfirm.SetRect(CRect(0, 0, 0, 0));
        m_BtnExport.SetRect(CRect(0, 0, 0, 0));
    }
    m_BtnConfirm.SetVisiable(bShow ? TRUE : FALSE);
    m_BtnExport.SetVisiable(bShow ? TRUE : FALSE);
}

void CIoViewFenShiChaJia::ExpandColumns()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()) || m_Grid.GetColumnCount() <= 0)
        return;
    // Futures columns are just stretched over the width; the minimum width below is for the
    // four-column style only.
    if (m_iShowStyle == 1) {
        m_Grid.ExpandColumnsToFit(TRUE);
        return;
    }
    m_Grid.ExpandColumnsToFitHide(1, 1, 1, 1);
    // A single narrow group keeps its columns readable.
    const int m = 4 * (QueryMeasureText(*this, GetIoViewFontObject(ESFNormal), L"测试宽度").cx + 4);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The quotient is 1 when the client is at least one group wide but less than two. With a
    // sample 56 wide, m is 4 x 60 = 240, so clients from 240 to 479 qualify, and the four columns
    // are set to 60 if the first came out narrower.
    if (m > 0 && rcClient.Width() / m == 1 && m_Grid.GetColumnCount() >= 4 && m_Grid.GetColumnWidth(0) < m / 4)
        for (int c = 0; c < 4; ++c)
            m_Grid.SetColumnWidth(c, m / 4);
}

// The order of steps matters. Text is measured first, then groups are counted from the width,
// because the A/B strip depends on the group count; strip and panel are then cut from the height,
// and only what remains is divided into rows. Each area that is not wanted is set empty, which
// painting and invalidation read as absent.
void CIoViewFenShiChaJia::RecalcLayout()
{
    if (!m_hWnd || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    // A minimised or not yet sized window has no area to divide; the previous layout stays as it
    // is.
    if (rc.Width() < 1 || rc.Height() < 1)
        return;
    MeasureCellText();
    CRect rest = rc;
    if (m_bShowTitle) {
        // Title, strip and panel are all clipped to the space there is, so in a very low window
        // they shrink instead of reaching past the client area or turning upside down.
        m_RectTitle = CRect(rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + int(kTitleHeight)));
        rest.top = m_RectTitle.bottom;
    } else {
        m_RectTitle.SetRectEmpty();
    }
    m_iRowHeight = int(m_SizeCell.cy) + 6;
    RecalcColumns(rest);
    CRect rcGrid = rest;
    if (IsAMerch2002(m_pMerchXml) && m_iGroups > 1) {
        m_RectAvwap = CRect(rest.left, std::max(rest.top, rest.bottom - m_iRowHeight), rest.right, rest.bottom);
        rcGrid.bottom = m_RectAvwap.top;
    } else {
        m_RectAvwap.SetRectEmpty();
    }
    // The panel takes the top of the grid's area before its rows are counted, so that every
    // row counted shows.
    if (m_bPanel) {
        m_RectPanel = CRect(rcGrid.left, rcGrid.top, rcGrid.right, std::min(rcGrid.bottom, rcGrid.top + int(kPanelHeight)));
        rcGrid.top = std::min(rcGrid.bottom, m_RectPanel.bottom + 1);
    } else {
        m_RectPanel.SetRectEmpty();
    }
    LayoutPanel();
    // Kept before RecalcRows overwrites m_bPaged. TurnPage gets 0 only if the table had several
    // groups both before and after; in all other cases it gets kPageLast, as page size and header
    // have changed with the layout.
    const bool bWasPaged = m_bPaged != 0;
    RecalcRows(rcGrid);
    // The headings are written a second time, because RecalcColumns called SetShowStyle while the
    // grid still had its old column count, and columns beyond that count were skipped.
    SetShowStyle(m_iShowStyle);
    // Without the strip below it the grid may reach up to 3 pixels further down, but not past the
    // client area.
    if (m_RectAvwap.IsRectEmpty())
        rcGrid.bottom = std::min(rc.bottom, rcGrid.bottom + 3);
    m_Grid.MoveWindow(rcGrid);
    TurnPage(bWasPaged && m_bPaged ? 0 : kPageLast);
    if (!m_pMerchXml)
        RefreshTable();
    ExpandColumns();
    if (DYNAMIC_DOWNCAST(CWrapView, GetParent()))
        RefreshTable();
    if (m_Grid.GetRowCount() > 1)
        m_Grid.ExpandRowsToFit(TRUE);
    m_Grid.RedrawWindow();
    Invalidate();
}

// Works from the grid's present client area and fresh text sizes, not from the stored layout. With
// a grid of 1000 x 500 and a sample of 60 x 16 it finds 4 groups and (500 - 22) / 18 = 26 rows, so
// 104 deals. The result is 0 if there is no grid, no text size or no room for a group.
int CIoViewFenShiChaJia::EstimatePageSize()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return 0;
    const CSize size = QueryMeasureText(*this, GetIoViewFontObject(ESFNormal), QueryLayoutTr(L"IoViewTimeSale_2390_0", L"一二三四"));
    if (size.cy < 1 || size.cx < 1)
        return 0;
    CRect rcGrid;
    m_Grid.GetClientRect(&rcGrid);
    const int iPerTick = DerivedStyle() == 1 ? 6 : 4;
    const int iGroups = rcGrid.Width() / (iPerTick * int(size.cx));
    const int iRows = (rcGrid.Height() - (int(size.cy) + 6)) / (int(size.cy) + 2);
    return std::max(iRows, 0) * std::max(iGroups, 0);
}

// Both ends are indexes into the shown deals and inclusive. With no deals every range fails, as an
// index of 0 is already too large. If the deals fill a page, the range must hold exactly one page:
// for P = 72, 28 to 99 passes and 29 to 99 does not.
bool CIoViewFenShiChaJia::IsPageRangeValid() const
{
    const int n = ShownCount(), P = m_iTicksPerPage;
    if (m_iFirst < 0 || m_iFirst >= n || m_iLast < 0 || m_iLast >= n || m_iLast < m_iFirst)
        return false;
    return n < P || m_iLast - m_iFirst + 1 == P;
}

// ---- columns and headers ----------------------------------------------------------------------------

void CIoViewFenShiChaJia::SetShowStyle(int iStyle)
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    if (m_iGroups > 1) {
        if (m_Grid.GetRowCount() < 1 || m_Grid.GetColumnCount() < 1)
            return;
        const int iPerTick = iStyle == 1 ? 6 : 4;
        struct T_Head {
            const wchar_t* key;
            const wchar_t* text;
            UINT nFormat;
        };
        const T_Head aStock[4] = {{L"IoViewTimeSale_609_0", L"类型", kQueryFmtHeaderCentre},
                                  {L"IoViewTimeSale_618_0", L"(时间)", kQueryFmtHeaderCentre},
                                  {L"IoViewTimeSale_622_0", L"价格", kQueryFmtHeaderCentre},
                                  {L"IoViewTimeSale_629_0", L"单量", kQueryFmtHeaderCentre}};
        const T_Head aFutures[6] = {{L"IoViewTimeSale_609_0", L"类型", kQueryFmtHeaderCentre},
                                    {L"IoViewTimeSale_618_0", L"(时间)", kQueryFmtHeaderCentre},
                                    {L"IoViewTimeSale_622_0", L"价格", kQueryFmtHeaderCentre},
                                    {L"IoViewTimeSale_665_0", L"单量", kQueryFmtHeaderRight},
                                    {L"IoViewTimeSale_670_0", L"仓差", kQueryFmtHeaderRight},
                                    {L"IoViewTimeSale_675_0", L"性质", kQueryFmtHeaderRight}};
        const T_Head* pHeads = iStyle == 1 ? aFutures : aStock;
        for (int g = 0; g < m_iGroups; ++g)
            for (int k = 0; k < iPerTick; ++k) {
                const int iCol = g * iPerTick + k;
                // Leaves only the inner loop; later groups start at still higher columns and end
                // the same way, so no cell outside the grid is touched.
                if (iCol >= m_Grid.GetColumnCount())
                    break;
                CString StrText = QueryLayoutTr(pHeads[k].key, pHeads[k].text);
                // In the futures style the first two headings of the first group give way to the
                // merchandise's name and code; the other groups keep the normal headings.
                if (iStyle == 1 && g == 0 && m_pMerchXml && k < 2)
                    StrText = k == 0 ? LgConvertTS(m_pMerchXml->m_MerchInfo.m_StrMerchCnName) : m_pMerchXml->GetCode();
                m_Grid.SetItemText(0, iCol, StrText);
                m_Grid.SetItemFormat(0, iCol, pHeads[k].nFormat);
                if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, iCol)))
                    pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 0);
            }
    } else {
        m_Grid.DeleteAllItems();
        if (iStyle == 0 || iStyle == 1)
            m_Grid.SetColumnCount(iStyle == 1 ? 6 : 4);
        m_Grid.SetHeaderSort(FALSE);
        m_Grid.SetFixedRowCount(0);
    }
    m_iShowStyle = iStyle;
}

// ---- the table --------------------------------------------------------------------------------------

bool CIoViewFenShiChaJia::RedrawLockedNow()
{
    if (GetBiSplitTrackDelFlag() || GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return true;
    }
    UnLockRedraw();
    return false;
}

// Removes the deals but keeps the fixed header row, and repaints at once instead of waiting for
// the next paint message.
void CIoViewFenShiChaJia::ClearTable()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_Grid.DeleteNonFixedRows();
    if (m_hWnd)
        RedrawWindow();
}

// Rebuilds the whole table from the shown deals and the current page. It also settles the page
// range, so m_iFirst and m_iLast may change here even if the user has not turned a page.
void CIoViewFenShiChaJia::RefreshTable()
{
    if (RedrawLockedNow() || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_Grid.DeleteNonFixedRows();
    if (m_iRows <= 0 || m_iColumns <= 0) {
        m_Grid.Invalidate();
        return;
    }
    m_Grid.SetRowCount(m_iRows);
    m_Grid.SetColumnCount(m_iColumns);
    // Done only with several groups: for a single group SetShowStyle would delete the rows just
    // set up.
    if (m_bPaged && m_Grid.GetRowCount() > 0)
        SetShowStyle(m_iShowStyle);  // the header row again after a row reset
    const CArray<CTick, const CTick&>& aShown = GetShownTicks();
    const int n = int(aShown.GetSize());
    const int P = m_iTicksPerPage;
    const int iRowsPerGroup = m_iRows - m_iFixedRows;
    const COLORREF clrRise = GetIoViewColor(ESCRise), clrFall = GetIoViewColor(ESCFall);
    const COLORREF clrText = GetIoViewColor(ESCText), clr16 = GetIoViewColor(E_SysColor(16));
    if (P > 0 && iRowsPerGroup > 0) {
        // Fewer deals than a page are shown whole, from the first one. With none, m_iLast becomes
        // -1, the range check below fails and the table stays blank.
        if (n < P) {
            m_iFirst = 0;
            m_iLast = n - 1;
            m_bFollow = 1;
        } else if (m_iFirst < 0 || m_iLast < 0 || m_bFollow) {
            // While following, the page slides to the newest deals: 100 deals and a page of 72
            // give 28 to 99. Without m_bFollow a range that is already set is kept, so new deals
            // do not move a page the user is reading.
            m_iLast = n - 1;
            m_iFirst = m_iLast - P + 1;
            m_bFollow = 1;
        }
        if (IsPageRangeValid()) {
            // The page from its first deal on: group by group, each from its top row.
            for (int i = m_iFirst; i <= m_iLast; ++i) {
                // Position to cell, with 18 rows per group and one header row: position 40 is
                // group 40 / 18 = 2, row 1 + 40 % 18 = 5.
                const int iPos = i - m_iFirst;
                const int iGroup = iPos / iRowsPerGroup;
                if (iGroup >= m_iGroups)
                    break;
                // The deal before comes from the full list, not from the page, so the first deal
                // of a page is still compared with its true predecessor. Only the very first deal
                // has none.
                SetRowData(aShown[i], i > 0 ? &aShown[i - 1] : nullptr, m_iFixedRows + iPos % iRowsPerGroup, iGroup,
                           clrRise, clrFall, clrText, clr16);
            }
        }
    }
    // The bottom line of the table and the separators between the groups.
    const int iPerTick = m_iGroups > 0 ? m_iColumns / m_iGroups : 4;
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(m_Grid.GetRowCount() - 1, c)))
            pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 0);
        if (iPerTick > 0 && (c + 1) % iPerTick == 0 && c != m_Grid.GetColumnCount() - 1)
            for (int r = m_iFixedRows; r < m_Grid.GetRowCount(); ++r)
                if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(r, c)))
                    pCell->SetCellRectDrawFlag(GCRDF_RIGHTSEP, 0);
    }
    ExpandColumns();
    if (m_Grid.GetRowCount() > 1)
        m_Grid.ExpandRowsToFit(TRUE);
    m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, m_Grid.GetColumnCount() - 1);
    m_Grid.Refresh();
    m_Grid.Invalidate();
    if (m_hWnd && !m_RectAvwap.IsRectEmpty())
        InvalidateRect(m_RectAvwap);
}

// Writes one deal into the columns of its group; nothing is written if the cells would lie outside
// the grid or if either deal's time is negative. Colours are stored in the cells, which is why a
// change of skin needs RefreshTable and not just a repaint.
void CIoViewFenShiChaJia::SetRowData(const CTick& Tick, const CTick* pPrev, int iRow, int iGroup, COLORREF clrRise,
                                     COLORREF clrFall, COLORREF clrText, COLORREF clr16)
{
    if (RedrawLockedNow())
        return;
    if (iRow < 0 || iRow >= m_Grid.GetRowCount() || iGroup < 0 || iGroup >= m_Grid.GetColumnCount() || iGroup >= m_iGroups)
        return;
    if (Tick.m_TimeCurrent.GetTime().GetTime() < 0 || (pPrev && pPrev->m_TimeCurrent.GetTime().GetTime() < 0))
        return;
    const int iPerTick = m_iShowStyle == 1 ? 6 : 4;
    // First column of the group: group 2 starts at column 8 with four columns per deal and at
    // column 12 with six.
    const int c0 = iGroup * iPerTick;
    if (c0 + iPerTick > m_Grid.GetColumnCount())
        return;
    // Colours of the side, as the time-and-sales list and the tick chart give them: a deal at the
    // ask in the rise colour, one at the bid in the fall colour, whatever the market.
    COLORREF clrKind = clrText;
    if (Tick.m_eTradeKind == ETKSell)
        clrKind = clrFall;
    else if (Tick.m_eTradeKind == ETKBuy)
        clrKind = clrRise;
    COLORREF clrBack = GetIoViewColor(ESCBackground);
    // A marked deal overrides the colour of its side: its price and volume turn white on a fixed
    // red or green that does not follow the skin.
    switch (GetTickMark(Tick)) {
    case ETMRise:
        clrBack = RGB(200, 0, 0);
        clrKind = RGB(255, 255, 255);
        break;
    case ETMFall:
        clrBack = RGB(15, 80, 35);
        clrKind = RGB(255, 255, 255);
        break;
    default:
        break;
    }
    const CString StrType = Tick.GetTickString();
    COLORREF clrType = m_iShowStyle == 1 ? RGB(61, 61, 67) : CSkinManager::Ins()->GetOneColor(48);
    if (Tick.m_eTradeKind == ETKSell)
        clrType = RGB(81, 124, 213);
    else if (Tick.m_eTradeKind == ETKBuy)
        clrType = RGB(255, 174, 0);
    // Comes after the choice by side on purpose: outside the futures style a deal with a blank
    // type text gets this colour even if it is a buy or a sell.
    if (m_iShowStyle != 1 && (StrType.IsEmpty() || StrType == L" "))
        clrType = RGB(37, 172, 250);

    const LOGFONT* plf = GetIoViewFont(ESFNormal);
    const auto Put = [&](int iCol, const CString& StrText, UINT nFormat, COLORREF clrFore) {
        m_Grid.SetItemText(iRow, iCol, StrText);
        m_Grid.SetItemFormat(iRow, iCol, nFormat);
        m_Grid.SetItemFgColour(iRow, iCol, clrFore);
        m_Grid.SetItemBkColour(iRow, iCol, clrBack);
        if (plf && m_iShowStyle != 1)
            m_Grid.SetItemFont(iRow, iCol, plf);
    };
    Put(c0, StrType, kQueryFmtCentre, RGB(255, 255, 255));
    if (auto* pType = dynamic_cast<CGridCellNormalSys*>(m_Grid.GetCell(iRow, c0))) {
        pType->SetDrawTextNormalStyle(CGridCellNormalSys::EDSBadge);
        pType->Set2ClrForBkAndText(RGB(255, 255, 255), clrType);
    }
    int iHour = 0, iMinute = 0;
    QueryHourMinute(Tick.m_TimeCurrent.GetTime(), iHour, iMinute);
    CString StrTime;
    StrTime.Format(L"%02d:%02d", iHour, iMinute);
    // On a marked deal's red or green the time is white as well, readable in either skin.
    Put(c0 + 1, StrTime, kQueryFmtCentre, clrBack == GetIoViewColor(ESCBackground) ? clrText : RGB(255, 255, 255));
    Put(c0 + 2, Float2DelvoString2(false, Tick.m_fPrice, m_iSaveDec, true, false), kQueryFmtCentre, clrKind);
    const bool bShort = BeShortShow() != FALSE;
    if (m_iShowStyle != 1) {
        Put(c0 + 3, Float2DelvoString2(bShort, Tick.m_fVolume, 0, true, false), kQueryFmtCentre, clrKind);
        // The cell keeps the bare number beside its text. SetShortShow formats from it again,
        // since a shortened text no longer holds the exact volume.
        if (CGridCellBase* pCell = m_Grid.GetCell(iRow, c0 + 3))
            pCell->SetCompareFloat(Tick.m_fVolume);
        return;
    }
    // Futures: the hour and minute repeated from the deal before in the normal font, the
    // volume, the change of the open interest and the deal's nature.
    if (pPrev) {
        int iPrevHour = 0, iPrevMinute = 0;
        QueryHourMinute(pPrev->m_TimeCurrent.GetTime(), iPrevHour, iPrevMinute);
        if (plf && iPrevHour == iHour && iPrevMinute == iMinute)
            m_Grid.SetItemFont(iRow, c0 + 1, plf);
    }
    // The nature is worked out from the change against the deal before, so both previous values
    // must be filled in before CalcNature. For the first deal the open interest of the previous
    // day stands in for the missing one: 12050 after 12000 shows a change of 50.
    T_TimeSaleTick Row;
    Row.AssignTick(Tick);
    Row.m_TimePrev = pPrev ? pPrev->m_TimeCurrent : CMsTime();
    Row.m_fHoldPrev = pPrev ? pPrev->m_fHold : m_TrendTradingDayInfo.GetPrevHold();
    Row.CalcNature();
    Put(c0 + 3, Float2DelvoString2(bShort, Tick.m_fVolume, 0, true, false), kQueryFmtRight, clrKind);
    Put(c0 + 4, Float2DelvoString2(false, Tick.m_fHold - Row.m_fHoldPrev, 0, false, false), kQueryFmtRight, clr16);
    Put(c0 + 5, Row.m_StrNature, kQueryFmtRight, clrKind);
}

// ---- painting ---------------------------------------------------------------------------------------

void CIoViewFenShiChaJia::DrawAvwapStrip(CDC& dc)
{
    const int iDec = m_pMerchXml ? m_iSaveDec : 2;
    const bool bShort = BeShortShow() != FALSE;
    CString StrA, StrB;
    StrA.Format(L"AVWAP: %s AVOL: %s", Float2DelvoString2(bShort, m_fAVWAP, iDec, false, false).GetString(),
                Float2DelvoString2(bShort, m_dAVolume, 0, false, false).GetString());
    StrB.Format(L"BVWAP: %s BVOL: %s", Float2DelvoString2(bShort, m_fBVWAP, iDec, false, false).GetString(),
                Float2DelvoString2(bShort, m_dBVolume, 0, false, false).GetString());
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    dc.SetBkMode(TRANSPARENT);
    CRect rcA = m_RectAvwap;
    // The A part takes the width of its text plus 10 pixels, at most the whole strip; the B part
    // gets what is left and is centred there. An A text of 200 in a strip 1000 wide leaves 790 for
    // B.
    rcA.right = std::min(m_RectAvwap.right, int(m_RectAvwap.left + dc.GetTextExtent(StrA).cx + 10));
    dc.SetTextColor(GetIoViewColor(ESCRise));
    dc.DrawText(StrA, rcA, kQueryFmtHeaderCentre);
    CRect rcB(rcA.right, m_RectAvwap.top, m_RectAvwap.right, m_RectAvwap.bottom);
    dc.SetTextColor(GetIoViewColor(ESCFall));
    dc.DrawText(StrB, rcB, kQueryFmtHeaderCentre);
    if (pOld)
        dc.SelectObject(pOld);
}

void CIoViewFenShiChaJia::DrawPanelButtons(CDC& dc)
{
    Gdiplus::Graphics g(dc.GetSafeHdc());
    m_BtnConfirm.DrawButton(&g);
    m_BtnExport.DrawButton(&g);
}

void CIoViewFenShiChaJia::OnPaint()
{
    // Must be constructed before any return: it calls BeginPaint, which validates the update
    // region. Without it Windows would keep sending paint messages for as long as the window stays
    // invalid.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    const COLORREF clrBack = GetIoViewColor(ESCBackground), clrText = GetIoViewColor(ESCText);
    // Only what the grid leaves free is painted here: all of it while loading or without
    // a merchandise, else the title, the panel and the strip.
    if (!m_pMerchXml || m_bLoading) {
        CMemDC dc(&dcPaint, &rcClient);
        dc.FillSolidRect(rcClient, clrBack);
        if (m_bLoading) {
            CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(clrText);
            dc.DrawText(L"Loading...", rcClient, kQueryFmtHeaderCentre);
            if (pOld)
                dc.SelectObject(pOld);
        }
        return;
    }
    if (!m_RectTitle.IsRectEmpty()) {
        // Each area is drawn through a CMemDC of its own, which ends with its block before the
        // next one begins. The old font has to be selected back before that end.
        CMemDC dc(&dcPaint, &m_RectTitle);
        dc.FillSolidRect(m_RectTitle, CSkinManager::Ins()->GetOneColor(39));
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(clrText);
        CRect rcText = m_RectTitle;
        rcText.left += 15;
        dc.DrawText(LgConvertTS(L"分时查价"), rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (pOld)
            dc.SelectObject(pOld);
    }
    if (!m_RectAvwap.IsRectEmpty() && m_RectAvwap.top > rcClient.top) {
        CMemDC dc(&dcPaint, &m_RectAvwap);
        dc.FillSolidRect(m_RectAvwap, clrBack);
        DrawAvwapStrip(dc);
    }
    if (!m_RectPanel.IsRectEmpty()) {
        // The panel's controls keep colours of their own: they follow the face as it is now.
        if (m_StaticThreshold.GetBkColor() != clrBack || m_StaticThreshold.GetTextColor() != clrText)
            ApplyPanelColors();
        CMemDC dc(&dcPaint, &m_RectPanel);
        dc.FillSolidRect(m_RectPanel, clrBack);
        DrawPanelButtons(dc);
    }
    // The rest the grid does not cover (below its last row, a narrow right edge).
    CRect rcGrid;
    m_Grid.GetWindowRect(&rcGrid);
    ScreenToClient(&rcGrid);
    CRgn rgnFree, rgnTaken;
    rgnFree.CreateRectRgnIndirect(&rcClient);
    for (const CRect* pTaken : {&rcGrid, &m_RectTitle, &m_RectAvwap, &m_RectPanel})
        if (!pTaken->IsRectEmpty()) {
            // A CRgn can hold only one region handle at a time, so the previous rectangle is
            // deleted before the next is created.
            rgnTaken.DeleteObject();
            rgnTaken.CreateRectRgnIndirect(pTaken);
            // Subtracts one occupied rectangle after another from the client area. Overlaps do no
            // harm, and filling only the remainder avoids painting over areas just drawn, which
            // would flicker.
            rgnFree.CombineRgn(&rgnFree, &rgnTaken, RGN_DIFF);
        }
    CBrush Brush(clrBack);
    dcPaint.FillRgn(&rgnFree, &Brush);
}

// ---- fonts, skins and short numbers -----------------------------------------------------------------

void CIoViewFenShiChaJia::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetDefaultCell(r, c)))
                pCell->SetDefaultFont(ESFNormal);
    if (iKind == 0) {
        RecalcLayout();
        RefreshTable();
        return;
    }
    if (iKind == 1) {
        SetShowStyle(m_iShowStyle);
        RefreshTable();
        ApplyPanelColors();
        m_Grid.RedrawWindow();
        Invalidate();
        return;
    }
    if (iKind == 2) {
        SetShowStyle(m_iShowStyle);
        for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
            pBar->InitResurceId(FALSE);
            if (pBar->GetSafeHwnd())
                pBar->Invalidate();
        }
        RecalcLayout();
        RefreshTable();
        m_Grid.RedrawWindow();
        ApplyPanelColors();
        Invalidate();
    }
}

void CIoViewFenShiChaJia::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    // Limited to the four-column style, because only there does SetRowData store the volume with
    // the cell.
    if (m_iShowStyle == 0 && ::IsWindow(m_Grid.GetSafeHwnd())) {
        // The volumes (they carry their value) take the new form at once.
        const int iPerTick = 4;
        // Volumes sit in the last column of each group: 3, 7, 11 and so on. Cells without text are
        // passed over; otherwise the unused rows of a short page would fill with numbers.
        for (int r = m_iFixedRows; r < m_Grid.GetRowCount(); ++r)
            for (int c = 3; c < m_Grid.GetColumnCount(); c += iPerTick)
                if (CGridCellBase* pCell = m_Grid.GetCell(r, c))
                    if (pCell->GetText() && *pCell->GetText())
                        m_Grid.SetItemText(r, c, Float2DelvoString2(bShort != FALSE, pCell->GetCompareFloat(), 0, true, false));
        m_Grid.Invalidate();
    }
    // The strip's figures are formatted while painting, so it is enough to have it painted again.
    if (m_hWnd && !m_RectAvwap.IsRectEmpty())
        InvalidateRect(m_RectAvwap);
}
