// The time-and-sales view's grids: the normal list and the paged table, their geometry, the
// columns of the two styles and the cells of one deal.
#include "ioview/panels/IoViewTimeSale.h"

#include "commonlib/NumberFormat.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

CString Tr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Every column is as wide as this text in the view's normal font.
const wchar_t kMeasureText[] = L"123:456:789";

// Text formats: single line, vertically centred; without prefix processing (the cells) or
// with it (the headers).
constexpr UINT kFmtLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;    // 2084
constexpr UINT kFmtRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 2086
constexpr UINT kFmtHeadLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;              // 36
constexpr UINT kFmtHeadCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;          // 37
constexpr UINT kFmtHeadRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;            // 38

// The deal's time of day in the market's zone.
void MarketClock(const CGmtTime& Time, int& iHour, int& iMinute, int& iSecond)
{
    // Shifts the time by the market's offset, then cuts it to seconds since local midnight. The
    // remainder in C++ keeps the sign of its left side, so a time before the epoch comes out
    // negative and needs the day added below. A remainder of 34205 gives 9, 30 and 5, that is
    // 09:30:05.
    int64_t s = (Time.GetTime() + int64_t(kMarketZoneMinutes) * 60) % 86400;
    if (s < 0)
        s += 86400;
    iHour = int(s / 3600);
    iMinute = int(s / 60 % 60);
    iSecond = int(s % 60);
}

// Null when the cell is missing or of another class, since dynamic_cast passes a null pointer
// through; callers test the result before using it.
CGridCellSys* SysCell(CGridCtrl& Grid, int iRow, int iCol)
{
    return dynamic_cast<CGridCellSys*>(Grid.GetCell(iRow, iCol));
}

} // namespace

// ---- creation ---------------------------------------------------------------------------------------

int CIoViewTimeSale::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    m_XSBVert.Create(WS_CHILD | SBS_VERT | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kVertScrollBarId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(WS_CHILD | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kHorzScrollBarId);
    m_XSBHorz.SetScrollRange(0, 0);

    const auto SetUpGrid = [this](CGridCtrlNormalSys& Grid, UINT nId) {
        Grid.Create(CRect(0, 0, 0, 0), this, nId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        Grid.SetIoViewBase(this);
        // The face's colours in either skin; the deals' cells are plain texts, the prices
        // symbol cells.
        Grid.SetTextColor(CLR_DEFAULT);
        Grid.SetFixedTextColor(CLR_DEFAULT);
        Grid.SetTextBkColor(CLR_DEFAULT);
        Grid.SetFixedBkColor(CLR_DEFAULT);
        Grid.SetBkColor(CLR_DEFAULT);
        Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
        if (CGridCellBase* pCell = Grid.GetDefaultCell(FALSE, FALSE))
            pCell->SetFormat(kFmtRight);
        Grid.EnableBlink(FALSE);
        Grid.SetColumnResize(FALSE);
        Grid.EnableSelection(FALSE);
        Grid.ShowGridLine(FALSE);
        Grid.EnablePolygonCorner(FALSE);
    };
    SetUpGrid(m_GridNormal, kNormalGridId);
    m_GridNormal.SetColumnCount(5);
    // Both scroll bars belong to the normal list. The paged table gets none, because it shows no
    // more rows than fit.
    m_XSBHorz.SetOwnerWnd(&m_GridNormal);
    m_XSBVert.SetOwnerWnd(&m_GridNormal);
    m_GridNormal.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_GridNormal.SetDonotScrollToNonExistCell(3);

    SetUpGrid(m_GridPaged, kPagedGridId);
    m_GridPaged.SetColumnCount(1);
    m_GridPaged.SetRowCount(1);

    m_bPaged = TRUE;  // so that the normal list is shown below
    // SetPagedMode returns at once when the mode does not change, so the flag set above makes this
    // call a real switch. It has to come before SetShowStyle, which looks at m_bPaged to decide
    // which grid it prepares; here it takes the list and cuts its five columns to the three of
    // style 0.
    SetPagedMode(FALSE);
    SetShowStyle(0);
    SetRowHeights();
    return 0;
}

// ---- geometry ---------------------------------------------------------------------------------------

CSize CIoViewTimeSale::MeasureText()
{
    // The zero size means that there is nothing to measure yet. RecalcLayout, EstimatePageSize and
    // SetRowHeights test for a height of 0 and leave, so none of them works out rows from an
    // unknown font.
    if (!m_hWnd)
        return CSize(0, 0);
    CClientDC dc(this);
    CFont* pFont = GetIoViewFontObject(ESFNormal);
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    const CSize size = dc.GetTextExtent(kMeasureText);
    // The old font goes back before the device context is released at the end of the function.
    if (pOld)
        dc.SelectObject(pOld);
    return size;
}

bool CIoViewTimeSale::IsVolumeColumnHidden() const
{
    const CConfigManager* pConfig = CConfigManager::Instance();
    return GetMerchKind(m_pMerchXml) == ERTMony && pConfig && pConfig->GetNewVolShow() == 0;
}

// How many grid columns one deal takes: five in style 1, else three. Only the paged table drops
// the volume column, leaving two; the list keeps its three columns even where the volume is
// hidden.
int CIoViewTimeSale::ColumnsPerTick(int iStyle, bool bPaged) const
{
    if (iStyle == 1)
        return 5;
    return bPaged && IsVolumeColumnHidden() ? 2 : 3;
}

// Works out how many deals fit on a page. With a measured text of 80 by 14, three columns and a
// client area of 1000 by 600, a row is 20 high and a group 240 wide: 4 groups, 12 columns, 30 rows
// with the header, and 29 * 4 = 116 deals.
void CIoViewTimeSale::RecalcLayout()
{
    ForgetPagedPicture();
    // Cleared before the checks, so that an early return leaves an empty geometry and not the one
    // of the former size or font.
    m_iGroupWidth = m_iGroups = m_iColumns = m_iRows = m_iTicksPerPage = 0;
    if (!::IsWindow(m_GridPaged.GetSafeHwnd()))
        return;
    const CSize Text = MeasureText();
    if (Text.cy <= 0)
        return;
    int iStyle = m_iShowStyle;
    // The merchandise's kind decides the style for the geometry; m_iShowStyle counts only while
    // there is no merchandise.
    if (m_pMerchXml)
        iStyle = GetMerchKind(m_pMerchXml) == ERTFuturesCn ? 1 : 0;
    const int c = ColumnsPerTick(iStyle, true);
    CRect rc;
    m_GridPaged.GetClientRect(&rc);
    const int iRowHeight = Text.cy + 6;
    m_iGroupWidth = c * Text.cx;
    m_iGroups = m_iGroupWidth > 0 ? rc.Width() / m_iGroupWidth : 0;
    m_iColumns = m_iGroups * c;
    m_iRows = (rc.Height() - iRowHeight) / iRowHeight + 1;
    // The header row holds no deals, hence one row less. A window with room for the header alone
    // gives 0 deals per page, which RefreshTable treats as a page without a valid range.
    m_iTicksPerPage = std::max(m_iRows - 1, 0) * m_iGroups;
    // A single group is no gain over the list, so paging starts at two. The paged grid is still
    // given its size below when the list stays in use.
    SetPagedMode(m_iGroups > 1);
    if (m_iRows > 0 && m_iColumns > 0) {
        m_GridPaged.SetRowCount(m_iRows);
        m_GridPaged.SetColumnCount(m_iColumns);
        m_GridPaged.SetHeaderSort(FALSE);
        m_GridPaged.SetFixedRowCount(1);
    }
}

// Counts rows at the text height plus 2, closer than the plus 6 that SetRowHeights sets, so the
// estimate can exceed the rows shown. For a text 14 high in a height of 600 the list gives (600 -
// 20) / 16 + 1 = 37. The paged branch multiplies by the groups that fit and does not rely on
// RecalcLayout having run.
int CIoViewTimeSale::EstimatePageSize()
{
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()) || !::IsWindow(m_GridPaged.GetSafeHwnd()))
        return 0;
    const CSize Text = MeasureText();
    if (Text.cy <= 0)
        return 0;
    if (m_GridNormal.IsWindowVisible()) {
        CRect rc;
        m_GridNormal.GetClientRect(&rc);
        return (rc.Height() - (Text.cy + 6)) / (Text.cy + 2) + 1;
    }
    int iStyle = m_iShowStyle;
    if (m_pMerchXml)
        iStyle = GetMerchKind(m_pMerchXml) == ERTFuturesCn ? 1 : 0;
    const int iGroupWidth = ColumnsPerTick(iStyle, true) * Text.cx;
    CRect rc;
    m_GridPaged.GetClientRect(&rc);
    const int iGroups = iGroupWidth > 0 ? rc.Width() / iGroupWidth : 0;
    return ((rc.Height() - (Text.cy + 6)) / (Text.cy + 2)) * iGroups;
}

// With fewer deals than a page holds, any ordered range inside the deals will do; otherwise the
// range must fill the page exactly. For 500 deals and 116 per page, 384 to 499 is valid and 385 to
// 499 is not. Without deals no range is valid, which also covers the -1 of an unset page.
bool CIoViewTimeSale::IsPageRangeValid() const
{
    const int n = int(m_aTicks.GetSize());
    return m_iFirst >= 0 && m_iFirst < n && m_iLast >= 0 && m_iLast < n && m_iLast >= m_iFirst &&
           (n < m_iTicksPerPage || m_iLast - m_iFirst + 1 == m_iTicksPerPage);
}

void CIoViewTimeSale::SetPagedMode(BOOL bPaged)
{
    // A view narrower than half the main window keeps the list, however many groups fit.
    if (bPaged && ::IsWindow(m_GridNormal.GetSafeHwnd())) {
        // The list's rectangle serves for both grids, as OnSize gives them the same one. It must
        // therefore be moved before the mode is decided.
        CRect rc;
        m_GridNormal.GetClientRect(&rc);
        if (rc.Width() < GetMainClientWidth() / 2)
            bPaged = FALSE;
    }
    // Any non-zero BOOL becomes TRUE, so that the comparison with m_bPaged does not take two true
    // values for a change.
    bPaged = bPaged ? TRUE : FALSE;
    if (bPaged == m_bPaged)
        return;
    // The mode is stored even when the grids have no windows yet; only showing and hiding them
    // depends on the windows.
    m_bPaged = bPaged;
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()) || !::IsWindow(m_GridPaged.GetSafeHwnd()))
        return;
    if (m_bPaged) {
        m_GridNormal.ShowWindow(SW_HIDE);
        m_XSBVert.ShowWindow(SW_HIDE);
        m_GridPaged.ShowWindow(SW_SHOW);
    } else {
        m_GridNormal.ShowWindow(SW_SHOW);
        m_GridPaged.ShowWindow(SW_HIDE);
    }
}

// Prepares the grid in use for a style and records the style. In paged mode it writes the headers
// and leaves the deals' cells alone; in list mode it empties the grid, so the deals have to be
// written again by RefreshTable.
void CIoViewTimeSale::SetShowStyle(int iStyle)
{
    ForgetPagedPicture();
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    if (m_bPaged) {
        // The headers need the groups that RecalcLayout worked out. Without them, or when the grid
        // has too few columns for the style, the function returns before m_iShowStyle is changed.
        if (m_iGroups <= 1)
            return;
        struct T_Head {
            const wchar_t* key;
            const wchar_t* text;
        };
        static const T_Head kHeads[5] = {{L"IoViewTimeSale_618_0", L"(时间)"},
                                         {L"IoViewTimeSale_622_0", L"价格"},
                                         {L"IoViewTimeSale_680_0", L"现手"},
                                         {L"IoViewTimeSale_670_0", L"仓差"},
                                         {L"IoViewTimeSale_675_0", L"性质"}};
        static const UINT kFutureFormats[5] = {kFmtHeadLeft, kFmtHeadLeft, kFmtHeadRight, kFmtHeadRight, kFmtHeadRight};
        const int c = ColumnsPerTick(iStyle, true);
        if (m_GridPaged.GetColumnCount() < m_iGroups * c || m_GridPaged.GetRowCount() < 1)
            return;
        for (int g = 0; g < m_iGroups; ++g)
            for (int i = 0; i < c; ++i) {
                // Each group repeats the same headers side by side: with three columns per deal,
                // the price header of the third group is at 2 * 3 + 1 = 7.
                const int iCol = g * c + i;
                m_GridPaged.SetItemText(0, iCol, Tr(kHeads[i].key, kHeads[i].text));
                m_GridPaged.SetItemFormat(0, iCol, iStyle == 1 ? kFutureFormats[i] : kFmtHeadCentre);
                if (CGridCellSys* pCell = SysCell(m_GridPaged, 0, iCol))
                    pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 0);
            }
        m_GridPaged.ExpandColumnsToFit();
        m_iShowStyle = iStyle;
        return;
    }
    m_GridNormal.DeleteAllItems();
    int iColumns = 0;
    if (iStyle == 0)
        iColumns = 3;
    else if (iStyle == 1)
        iColumns = 5;
    else {
        // Any other style is recorded, but the emptied list gets no columns set for it.
        m_iShowStyle = iStyle;
        return;
    }
    m_GridNormal.SetHeaderSort(FALSE);
    m_GridNormal.SetFixedRowCount(0);
    m_GridNormal.SetColumnCount(iColumns);
    m_iShowStyle = iStyle;
}

void CIoViewTimeSale::SetRowHeights()
{
    const CSize Text = MeasureText();
    if (Text.cy <= 0)
        return;
    const int h = Text.cy + 6;
    for (CGridCtrlNormalSys* pGrid : {&m_GridNormal, &m_GridPaged}) {
        if (!::IsWindow(pGrid->GetSafeHwnd()))
            continue;
        // The default height serves rows added later; the loop brings the existing ones to it and
        // touches only those that differ.
        pGrid->SetDefCellHeight(h);
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            if (pGrid->GetRowHeight(r) != h)
                pGrid->SetRowHeight(r, h);
    }
}

void CIoViewTimeSale::ClearTable()
{
    ForgetPagedPicture();
    // An empty cache has another size than the one RefreshTable asks for, which is at least 1, so
    // the next paged refresh builds it anew and no text of the former deals can be found.
    m_aDealCache.clear();
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    GridInUse().DeleteNonFixedRows();
    SetRowHeights();
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

// Puts the view's active state on one cell: the first header cell of the paged table, or the first
// cell of the list's last row, where the newest deal stands. An empty list gives row -1 and is
// left alone. The cell is repainted only when the state differs from the one it had.
void CIoViewTimeSale::UpdateActiveMark()
{
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    CGridCtrlNormalSys& Grid = GridInUse();
    const int iRow = m_bPaged ? 0 : Grid.GetRowCount() - 1;
    if (iRow < 0 || Grid.GetColumnCount() < 1)
        return;
    if (CGridCellSys* pCell = SysCell(Grid, iRow, 0)) {
        const bool bChanged = (pCell->GetParentActiveFlag() != FALSE) != (m_bActive != FALSE);
        pCell->SetParentActiveFlag(m_bActive);
        pCell->SetDrawParentActiveParams(7);
        if (bChanged)
            Grid.InvalidateCellRect(iRow, 0);
    }
}

// ---- the deals --------------------------------------------------------------------------------------

void CIoViewTimeSale::RefreshTable()
{
    // While redrawing is held the cells stay as they are. The deals remain in m_aTicks, so a later
    // refresh builds the table from them in full.
    if (IsRedrawHeld()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    ++m_ulRefreshes;
    const COLORREF clrRise = GetIoViewColor(ESCRise);
    const COLORREF clrFall = GetIoViewColor(ESCFall);
    const COLORREF clrKeep = GetIoViewColor(ESCKeep);
    const COLORREF clrHold = GetIoViewColor(ESCSpecialText);
    const int n = int(m_aTicks.GetSize());
    // Tick i against the deal before it, the day's first against the day's references.
    const auto RowOf = [&](int i) {
        T_TimeSaleTick Row;
        Row.AssignTick(m_aTicks[i]);
        if (i > 0) {
            const CTick& Prev = m_aTicks[i - 1];
            Row.m_TimePrev = Prev.m_TimeCurrent;
            Row.m_fHoldPrev = Prev.m_fHold;
            Row.m_fPricePrev = Prev.m_fPrice;
        } else {
            Row.m_fHoldPrev = m_TrendTradingDayInfo.GetPrevHold();
            Row.m_fPricePrev = m_TrendTradingDayInfo.GetPrevReferPrice();
        }
        // Called once the row has both its own values and the previous ones, whichever branch
        // supplied them.
        Row.CalcNature();
        return Row;
    };

    if (m_bPaged) {
        // The cells of the same geometry are written over: a page follows the newest deals
        // at every rebuild.
        if (m_GridPaged.GetRowCount() != m_iRows || m_GridPaged.GetColumnCount() != m_iColumns) {
            m_GridPaged.DeleteNonFixedRows();
            m_GridPaged.SetRowCount(m_iRows);
            m_GridPaged.SetColumnCount(m_iColumns);
        }
        // P is 0 when no data row or no group fits. IsPageRangeValid then rejects every range, so
        // the loops below that divide by iDataRows or m_iGroups are not entered.
        const int P = m_iTicksPerPage;
        const int iDataRows = m_iRows - 1;
        bool bValid = false;
        // The texts of a deal are made once while it stays on the page (the page moves on by
        // a few deals at a time); a deal rewritten, another style, other decimals or colours
        // make them again.
        const size_t nCache = size_t(std::max(2 * P, 1));
        // The hold colour is not part of the key, because the cached texts do not contain it;
        // WriteDeal receives it separately at each refresh.
        const COLORREF aCacheKey[3] = {clrRise, clrFall, clrKeep};
        if (m_aDealCache.size() != nCache || m_iCacheStyle != m_iShowStyle || m_iCacheDecimals != m_iDecimals ||
            !std::equal(aCacheKey, aCacheKey + 3, m_aCacheColors)) {
            m_aDealCache.assign(nCache, T_CachedDeal());
            m_iCacheStyle = m_iShowStyle;
            m_iCacheDecimals = m_iDecimals;
            std::copy(aCacheKey, aCacheKey + 3, m_aCacheColors);
        }
        const auto PagedDeal = [&](int i, int iRow, int iGroup) {
            if (iRow < 1 || iRow >= m_GridPaged.GetRowCount() || iGroup < 0 || iGroup >= m_iGroups)
                return;
            // There are two slots for each place on the page, so deals shown together cannot share
            // one. With 116 per page there are 232 slots: deals 384 to 463 take slots 152 to 231
            // and deals 464 to 499 take slots 0 to 35. The stored index tells apart deals that
            // meet in a slot on different pages.
            T_CachedDeal& Slot = m_aDealCache[size_t(i) % nCache];
            // The day's first deal stands against the day's references: never kept.
            const bool bHit = i > 0 && Slot.iIndex == i && Slot.Tick == m_aTicks[i] && Slot.Prev == m_aTicks[i - 1];
            if (!bHit) {
                const T_TimeSaleTick Row = RowOf(i);
                if (Row.m_TimeCurrent.GetTime().GetTime() < 0 || Row.m_TimePrev.GetTime().GetTime() < 0)
                    return;
                FormatDeal(Row, clrRise, clrFall, clrKeep, Slot.Texts);
                Slot.iIndex = i;
                Slot.Tick = m_aTicks[i];
                // The previous deal is kept too, since the price mark, the arrow and the hold
                // change depend on it: a rewritten predecessor must make the texts again even if
                // the deal itself is unchanged.
                Slot.Prev = i > 0 ? m_aTicks[i - 1] : CTick();
            }
            WriteDeal(Slot.Texts, iRow, iGroup, clrHold);
        };
        if (n < P) {
            m_iFirst = 0;
            m_iLast = n - 1;
            m_bFollow = TRUE;
            bValid = IsPageRangeValid();
            // From the top of the first group down, then on in the next group.
            for (int i = m_iFirst; bValid && i <= m_iLast; ++i) {
                // With 29 data rows, the deal at place 30 goes to group 30 / 29 = 1 and row 30 %
                // 29 + 1 = 2; the 1 skips the header.
                const int k = i - m_iFirst;
                const int g = k / iDataRows;
                if (g >= m_iGroups)
                    break;
                PagedDeal(i, k % iDataRows + 1, g);
            }
        } else {
            if (m_iFirst == -1 || m_iLast == -1 || m_bFollow) {
                // Following, or with no page set yet, the page ends at the newest deal: 500 deals
                // and 116 per page give 384 to 499. Otherwise the range chosen earlier stays while
                // new deals arrive.
                m_iLast = n - 1;
                m_iFirst = m_iLast - P + 1;
                m_bFollow = TRUE;
            }
            bValid = IsPageRangeValid();
            // The newest in the last row of the last group, older ones upwards and leftwards.
            for (int i = m_iLast; bValid && i >= m_iFirst; --i) {
                // With 4 groups of 29 rows, the newest deal goes to group 3, row 29, and the one
                // 30 places before it to group 2, row 28. As the page is exactly full, its oldest
                // deal ends in group 0, row 1, so places still count down each group from the top
                // left, as PaintPagedChanges expects.
                const int k = m_iLast - i;
                const int g = m_iGroups - 1 - k / iDataRows;
                if (g < 0)
                    break;
                PagedDeal(i, iDataRows - k % iDataRows, g);
            }
        }
        // The places after the last deal shown are emptied (all of them without a valid page).
        const int iWritten = bValid ? m_iLast - m_iFirst + 1 : 0;
        // Cells are written over and not cleared beforehand, so places beyond the last deal could
        // still show texts of an earlier page. The lower bound of 1 on the divisor keeps the
        // arithmetic defined without data rows.
        for (int k = iWritten; k < P; ++k) {
            const int g = k / std::max(iDataRows, 1), r = k % std::max(iDataRows, 1) + 1;
            const int c = m_iGroups > 0 ? m_iColumns / m_iGroups : 1;
            for (int i = 0; i < c; ++i)
                if (CGridCellBase* pCell = m_GridPaged.GetCell(r, g * c + i))
                    pCell->SetText(L"");
        }
        if (bValid) {
            const int c = m_iGroups > 0 ? m_iColumns / m_iGroups : 1;
            for (int iCol = 0; iCol < m_iColumns; ++iCol) {
                if (CGridCellSys* pCell = SysCell(m_GridPaged, m_iRows - 1, iCol))
                    pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 0);
                if ((iCol + 1) % c == 0)
                    for (int r = 1; r < m_iRows; ++r)
                        if (CGridCellSys* pCell = SysCell(m_GridPaged, r, iCol))
                            pCell->SetCellRectDrawFlag(GCRDF_RIGHTSEP, 0);
            }
            m_GridPaged.ExpandColumnsToFit();
            // Widths and row heights are settled before PaintPagedChanges, which compares them
            // with those of the last picture to decide whether it can scroll.
            SetRowHeights();
            PaintPagedChanges(clrRise, clrFall, clrKeep, clrHold);
        } else {
            // Without a valid page there is no picture to scroll from, so the next valid page is
            // painted whole.
            ForgetPagedPicture();
            m_GridPaged.ResetScrollBars();
            m_GridPaged.Invalidate(FALSE);
        }
    } else {
        if (m_XSBVert.m_hWnd && m_XSBVert.IsWindowVisible())
            m_XSBVert.ShowWindow(SW_HIDE);
        m_GridNormal.DeleteNonFixedRows();
        const int k = std::min(n, int(kNormalTicks));
        // One row more than there are deals, because SetRowData refuses row 0 as a header. The
        // deals fill rows 1 to k, and the spare row is deleted once they are written. For 10 deals
        // with the last 3 shown, deals 7, 8 and 9 go to rows 1, 2 and 3 and end in rows 0, 1 and
        // 2.
        m_GridNormal.SetRowCount(k + 1);
        for (int j = 0; j < k; ++j)
            SetRowData(RowOf(n - k + j), j + 1, 0, clrRise, clrFall, clrKeep, clrHold);
        const int iCols = m_GridNormal.GetColumnCount();
        for (int r = 1; r <= k && iCols > 0; ++r) {
            // Set after SetRowData, whose own insets would otherwise replace these margins at the
            // list's left and right edges.
            if (CGridCellBase* pCell = m_GridNormal.GetCell(r, 0))
                pCell->SetTextInset(CRect(15, 0, 0, 0));
            if (CGridCellBase* pCell = m_GridNormal.GetCell(r, iCols - 1))
                pCell->SetTextInset(CRect(0, 0, 15, 0));
        }
        m_GridNormal.DeleteRow(0);
        m_GridNormal.ExpandColumnsToFit();
        SetRowHeights();
        // Brings the newest deal, in the last row, into view.
        m_GridNormal.EnsureBottomRightCell();
        m_GridNormal.ResetScrollBars();
        m_GridNormal.Invalidate(FALSE);
    }
    // The list's rows were deleted and made anew, so the mark must be set again on the present
    // last row.
    UpdateActiveMark();
    if (m_hWnd)
        Invalidate();
}

// The cells already hold the new page here; this only decides which part of the window must be
// repainted. It scrolls the old picture where m_PageShown proves that it still fits, else repaints
// the whole grid, and then records the new page for the next call.
void CIoViewTimeSale::PaintPagedChanges(COLORREF clrRise, COLORREF clrFall, COLORREF clrKeep, COLORREF clrHold)
{
    CGridCtrlNormalSys& Grid = m_GridPaged;
    const int R = m_iRows - 1, P = m_iTicksPerPage, n = int(m_aTicks.GetSize());
    const int c = m_iGroups > 0 ? m_iColumns / m_iGroups : 0;
    const long lWidth = Grid.GetVirtualWidth();
    const COLORREF aColors[4] = {clrRise, clrFall, clrKeep, clrHold};
    T_PageShown& Old = m_PageShown;
    const bool bFull = P > 0 && R > 0 && c > 0 && m_iFirst >= 0 && m_iLast < n && m_iLast - m_iFirst + 1 == P;
    // Following the newest deals, the page moves on by the few deals that came: every group's
    // picture moves up by as many rows and only the rows it uncovers are painted. The rest of
    // the picture must show the deals it showed, in the same columns and colours.
    const int k = m_iFirst - Old.iFirst;
    const int iRowHeight = R > 0 ? Grid.GetRowHeight(1) : 0;
    // The page must have moved forward by fewer rows than a group has, or nothing of the old
    // picture could be reused. Geometry, style, decimals, width and colours must be unchanged, for
    // the moved pixels are not drawn again. A page that went from 380 to 384 with 29 data rows can
    // scroll by 4.
    bool bScroll = Old.bValid && bFull && m_bFollow && k > 0 && k < R && Old.iRows == m_iRows &&
                   Old.iColumns == m_iColumns && Old.iStyle == m_iShowStyle && Old.iDecimals == m_iDecimals &&
                   Old.lWidth == lWidth && std::equal(aColors, aColors + 4, Old.aColors) && iRowHeight > 0 &&
                   Grid.GetRowHeight(R) == iRowHeight && Grid.IsWindowVisible();
    // The deal at page place q of the picture and its previous one are those of held deal i.
    const auto SameDeal = [&](int i, int q) {
        // Old.aTicks starts with the deal before the page, so place q is at index q + 1 and its
        // predecessor at q. Both must match, since a deal's texts depend on the two.
        if (i <= 0 || (q == 0 && Old.iFirst == 0) || q + 1 >= int(Old.aTicks.GetSize()))
            return false;  // the day's first deal is shown against the day's references
        return m_aTicks[i] == Old.aTicks[q + 1] && m_aTicks[i - 1] == Old.aTicks[q];
    };
    for (int g = 0; bScroll && g < m_iGroups; ++g) {
        CRect rcTop, rcBottom;
        if (!Grid.GetCellRect(1, g * c, &rcTop) || !Grid.GetCellRect(R, g * c + c - 1, &rcBottom)) {
            // Groups scrolled before this one do no harm: the full repaint below covers them as
            // well.
            bScroll = false;
            break;
        }
        const CRect rcGroup(rcTop.left, rcTop.top, rcBottom.right, rcBottom.bottom);
        // Scrolls and clips to the group's own rectangle, so the header and the neighbouring
        // groups keep their pixels. Each group moves by itself because its top deals pass to the
        // bottom of the group on its left.
        Grid.ScrollWindowEx(0, -k * iRowHeight, rcGroup, rcGroup, nullptr, nullptr, SW_INVALIDATE);
        // The rows shown anew and the one the last row's rule moved to.
        CRect rcNew = rcGroup;
        // One row more than the deals that came: with 29 rows and a move of 4, rows 25 to 29 are
        // painted and rows 1 to 24 are checked below.
        rcNew.top = std::max(rcGroup.top, rcGroup.bottom - (k + 1) * iRowHeight);
        Grid.InvalidateRect(rcNew, FALSE);
        // A moved row whose deal is not the one it showed (a deal rewritten, deals put before).
        for (int r = 1; r <= R - k - 1; ++r) {
            const int p = g * R + r - 1;
            // Row r now shows the pixels that were k rows lower, at old place p + k, while its
            // cell holds deal m_iFirst + p. If the two are not the same deal with the same
            // predecessor, the row is painted again.
            if (!SameDeal(m_iFirst + p, p + k)) {
                CRect rcRow(rcGroup.left, rcGroup.top + (r - 1) * iRowHeight, rcGroup.right, rcGroup.top + r * iRowHeight);
                Grid.InvalidateRect(rcRow, FALSE);
            }
        }
    }
    if (bScroll) {
        ++m_ulScrolledRefreshes;
    } else {
        Grid.ResetScrollBars();
        Grid.Invalidate(FALSE);
    }
    // Recorded after either way of painting. A page that is not full is marked invalid, so the
    // refresh after it repaints everything and does not read the older deals left in aTicks.
    Old.bValid = bFull;
    Old.iFirst = m_iFirst;
    Old.iLast = m_iLast;
    Old.iRows = m_iRows;
    Old.iColumns = m_iColumns;
    Old.iStyle = m_iShowStyle;
    Old.iDecimals = m_iDecimals;
    Old.lWidth = lWidth;
    std::copy(aColors, aColors + 4, Old.aColors);
    if (bFull) {
        Old.aTicks.SetSize(P + 1);
        Old.aTicks[0] = m_iFirst > 0 ? m_aTicks[m_iFirst - 1] : CTick();
        // Copies the page as raw bytes, so CTick must not gain members that own memory, such as a
        // string. bFull ensures that the P deals from m_iFirst lie inside m_aTicks, and the array
        // was just sized to hold them after the extra first one.
        std::memcpy(static_cast<void*>(Old.aTicks.GetData() + 1), m_aTicks.GetData() + m_iFirst, size_t(P) * sizeof(CTick));
    }
}

// Makes the texts and the side's colour without touching the grid, so that the result can be
// cached. The last two texts are set only in style 1, and WriteDeal reads them only then.
void CIoViewTimeSale::FormatDeal(const T_TimeSaleTick& Tick, COLORREF clrRise, COLORREF clrFall, COLORREF clrKeep,
                                 T_DealTexts& Out) const
{
    const wchar_t* pszArrow = L"";
    Out.clrKind = clrKeep;
    if (Tick.m_eTradeKind == ETKSell) {
        Out.clrKind = clrFall;
        pszArrow = L"↓";
    } else if (Tick.m_eTradeKind == ETKBuy) {
        Out.clrKind = clrRise;
        pszArrow = L"↑";
    }
    const bool bFutures = m_iShowStyle == 1;
    int h = 0, m = 0, s = 0;
    MarketClock(Tick.m_TimeCurrent.GetTime(), h, m, s);
    if (bFutures)
        Out.aText[0].Format(L"%02d:%02d", h, m);
    else
        Out.aText[0].Format(L"%02d:%02d:%02d", h, m, s);
    // The price against the deal before it, with the side's arrow when it moved.
    Out.aText[1] = Float2SymbolString(Tick.m_fPrice, Tick.m_fPricePrev, m_iDecimals, false, true);
    // A price shown as a dash leaves the cell blank. The arrow needs both a known side and a price
    // that moved: a buy at 10.02 after 10.01 gets the up arrow, another buy at 10.02 gets none,
    // though its volume still takes the rise colour.
    if (StripSymbolStringMark(Out.aText[1]) == L"-")
        Out.aText[1].Empty();
    else if (std::abs(Tick.m_fPrice - Tick.m_fPricePrev) > 0.000001f)
        Out.aText[1] += pszArrow;
    Out.aText[2] = Float2String(Tick.m_fVolume, 0, true, true);
    if (bFutures && Out.aText[2] == L"-")
        Out.aText[2] = L" ";
    if (bFutures) {
        // Subtracted as doubles, so the difference itself is not rounded to float: a hold of
        // 120350 after 120300 gives 50.
        Out.aText[3] = Float2String(double(Tick.m_fHold) - double(Tick.m_fHoldPrev), 0);
        Out.aText[4] = Tick.m_StrNature + L" ";
    }
}

void CIoViewTimeSale::WriteDeal(const T_DealTexts& Texts, int iRow, int iGroup, COLORREF clrHold)
{
    CGridCtrlNormalSys& Grid = GridInUse();
    const bool bFutures = m_iShowStyle == 1;
    const int c = ColumnsPerTick(m_iShowStyle, m_bPaged != FALSE);
    const int iCol = iGroup * c;
    // A deal is written whole or not at all: with five columns per deal, the fourth group needs 20
    // columns in the grid.
    if (iCol + c > Grid.GetColumnCount())
        return;
    const bool bViewFont = GetIoViewFont(ESFText) != nullptr;
    LOGFONT lfFallback{};
    if (!bViewFont)
        CFontFactory::MakeLogFont(lfFallback, gFontFactory.GetExistFontName(L"Arial"), -14, 560);
    const auto Write = [&](CGridCellBase* pCell, const CString& StrText, UINT nFormat, COLORREF clr, int iLeft,
                           int iRight) {
        if (!pCell)
            return;
        pCell->SetText(StrText);
        pCell->SetFormat(nFormat);
        // CLR_DEFAULT means that the cell keeps the text colour it has; the time and price cells
        // are written this way.
        if (clr != CLR_DEFAULT)
            pCell->SetTextClr(clr);
        pCell->SetTextInset(CRect(iLeft, 0, iRight, 0));
        if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell)) {
            if (bViewFont)
                pSys->SetDefaultFont(ESFText);
            else
                pSys->SetFont(&lfFallback);
        }
    };
    Write(Grid.GetCell(iRow, iCol), Texts.aText[0], kFmtLeft, CLR_DEFAULT, bFutures ? 0 : 15, bFutures ? 0 : 5);
    // The cell is made a symbol cell before it is fetched, as the cast on the next line yields
    // null for a plain one and the price would not be written.
    Grid.SetCellType(iRow, iCol + 1, RUNTIME_CLASS(CGridCellSymbol));
    if (auto* pPrice = dynamic_cast<CGridCellSymbol*>(Grid.GetCell(iRow, iCol + 1))) {
        pPrice->SetShowSymbol(CGridCellSymbol::ESSNone);
        Write(pPrice, Texts.aText[1], kFmtLeft, CLR_DEFAULT, bFutures ? 0 : 20, bFutures ? 0 : 5);
    }
    // False only in the paged table with the volume column hidden; there column iCol + 2 already
    // belongs to the next group.
    if (c >= 3) {
        const bool bPagedInset = m_bPaged && !bFutures;
        Write(Grid.GetCell(iRow, iCol + 2), Texts.aText[2], kFmtRight, Texts.clrKind, bPagedInset ? 30 : 0,
              bPagedInset ? 5 : 0);
    }
    if (bFutures) {
        Write(Grid.GetCell(iRow, iCol + 3), Texts.aText[3], kFmtRight, clrHold, 0, 0);
        Write(Grid.GetCell(iRow, iCol + 4), Texts.aText[4], kFmtRight, Texts.clrKind, 0, 0);
    }
}

// Writes one deal straight to the grid in use, without the cache; RefreshTable fills the list this
// way. Row 0 and places outside the grid are refused, and the list accepts only group 0.
void CIoViewTimeSale::SetRowData(const T_TimeSaleTick& Tick, int iRow, int iGroup, COLORREF clrRise,
                                 COLORREF clrFall, COLORREF clrKeep, COLORREF clrHold)
{
    if (IsRedrawHeld()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CGridCtrlNormalSys& Grid = GridInUse();
    if (!::IsWindow(Grid.GetSafeHwnd()))
        return;
    if (m_bPaged) {
        if (iGroup < 0 || iGroup >= m_iGroups || iRow < 1 || iRow >= Grid.GetRowCount())
            return;
    } else if (iRow < 1 || iRow >= Grid.GetRowCount() || iGroup != 0) {
        return;
    }
    // A deal whose own or previous time is before the epoch is not written, and its row keeps what
    // it has.
    if (Tick.m_TimeCurrent.GetTime().GetTime() < 0 || Tick.m_TimePrev.GetTime().GetTime() < 0)
        return;
    T_DealTexts Texts;
    FormatDeal(Tick, clrRise, clrFall, clrKeep, Texts);
    WriteDeal(Texts, iRow, iGroup, clrHold);
}

// ---- window -----------------------------------------------------------------------------------------

void CIoViewTimeSale::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() < 1 || rc.Height() < 1 || !::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    m_GridNormal.MoveWindow(rc);
    m_GridNormal.ExpandColumnsToFit();
    // Read before RecalcLayout, which can itself switch the mode; the choice of refill below needs
    // the mode from before the resize.
    const BOOL bWasPaged = m_bPaged;
    m_GridPaged.MoveWindow(rc);
    RecalcLayout();
    m_GridPaged.ExpandColumnsToFit();
    SetPagedMode(m_iGroups > 1);
    // The list before and after needs no new headers or deals, only the widths already adjusted
    // above.
    if (!bWasPaged && !m_bPaged)
        return;
    // Headers come before the deals: a new geometry changes the number of groups, and the change
    // to the list empties that grid, so RefreshTable has to follow.
    SetShowStyle(m_iShowStyle);
    if (bWasPaged && !m_bPaged)
        RefreshTable();
    else if (!bWasPaged)
        TurnPage(kLastPage);
    else
        TurnPage(0);
}

void CIoViewTimeSale::OnPaint()
{
    // Constructed before any return, because it marks the window's area as painted; without it
    // Windows would keep sending paint messages.
    CPaintDC dc(this);  // the grids paint the view
    if (!IsWindowVisible())
        return;
    if (IsRedrawHeld()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!::IsWindow(m_GridNormal.GetSafeHwnd()))
        return;
    // Brings the visibility of both grids back in line with m_bPaged, and calls ShowWindow only
    // where it differs, so that painting does not keep causing new changes.
    CGridCtrlNormalSys& Shown = m_bPaged ? m_GridPaged : m_GridNormal;
    CGridCtrlNormalSys& Hidden = m_bPaged ? m_GridNormal : m_GridPaged;
    if (!Shown.IsWindowVisible())
        Shown.ShowWindow(SW_SHOW);
    if (Hidden.IsWindowVisible())
        Hidden.ShowWindow(SW_HIDE);
}
