// The grid panels' common parts and the war-zone and sector status tables.
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellCheck3.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/price/MerchFieldReader.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZonePanels.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "stores/ReportHeaderChanged.h"

#include <cwchar>

using namespace zvq_cloudengine;

// Fills the war-zone and sector status tables and supplies the grid, scroll bars, sorting and
// row-to-quote lookup that the grid panels share. A public configuration builds the header and
// then the rows, while a new record refills the rows only. A cell in each filled row carries a
// sector code as item data, and quotes are found from that code. Ticks and the header filters
// change the view's set of sector codes and its check map, then fire an event. Signals and pushed
// prices rewrite single cells between refills. Sorting moves rows, so striping and numbering are
// done after it.
IMPLEMENT_DYNCREATE(CGridCtrlSysUI, CGridCtrlSys)

const wchar_t* const CGridCtrlSysUI::kNoData = L"暂无数据";

void CGridCtrlSysUI::OnDraw(CDC* pDC)
{
    CGridCtrlSys::OnDraw(pDC);
    // One row means the header alone, so the no-data text is drawn over the grid only when there
    // are no data rows.
    if (GetRowCount() != 1 || !pDC)
        return;
    CFont* pFont = nullptr;
    if (IIoViewBase* pBase = GetIoViewBase())
        pFont = pBase->GetIoViewFontObject(E_SysFont(3));
    // The old font is kept so that it can be selected back before the DC is handed on; with no
    // view or no font the DC's current one is used.
    CFont* pOld = pFont ? pDC->SelectObject(pFont) : nullptr;
    CRect rc;
    GetClientRect(&rc);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(rc.Width() / 2, rc.Height() / 2, kNoData);
    if (pOld)
        pDC->SelectObject(pOld);
}

CString WzRowNumber(int iRow)
{
    CString s;
    s.Format(L"%d", iRow);
    return s;
}

// Cuts the last three characters when an exchange suffix is found, so "600000.SS" gives "600000";
// a symbol with neither suffix comes back unchanged.
CString WzShortCode(const CString& StrSymbol)
{
    if (StrSymbol.Find(L".SS") >= 0 || StrSymbol.Find(L".SZ") >= 0)
        return StrSymbol.Left(std::max(0, StrSymbol.GetLength() - 3));
    return StrSymbol;
}

namespace {

float ReadNumber(const CString& s)
{
    // wcstod reads the leading number and stops at the first character that doesn't fit: "12.5%"
    // gives 12.5, and text without a number gives 0.
    return static_cast<float>(std::wcstod(s.GetString(), nullptr));
}


}  // namespace

// ---- common grid parts -------------------------------------------------------------------------

void CWarZoneGridCom::CreateGrid(UINT nGridId, UINT nVertId, bool bResultGrid)
{
    CIoViewWarZone* pView = m_pView;
    // Needs the view's window to exist as parent, and does nothing once the grid has been created,
    // so a repeated call is harmless.
    if (!pView || !pView->m_hWnd || m_Grid.m_hWnd)
        return;
    m_Grid.Create(CRect(0, 0, 0, 0), pView, nGridId, 0x50010000);
    m_Grid.SetIoViewBase(pView);
    m_Grid.SetTextColor(kWzNoColor);
    m_Grid.SetFixedTextColor(kWzNoColor);
    m_Grid.SetTextBkColor(kWzNoColor);
    m_Grid.SetBkColor(kWzNoColor);
    m_Grid.SetFixedBkColor(kWzNoColor);
    m_Grid.EnableBlink(1);
    // Right alignment goes to the four default cells, one for each mix of the two flags, so cells
    // without a format of their own take it.
    for (int r : {0, 1})
        for (int c : {0, 1})
            if (CGridCellBase* p = m_Grid.GetDefaultCell(r, c))
                p->SetFormat(kWzRight);
    m_Grid.SetHeaderSort(0);
    m_Grid.EnableSelection(1);
    m_Grid.ShowGridLine(0);
    if (bResultGrid) {
        m_Grid.SetAutoHideFragmentaryCell(0);
        m_Grid.SetDonotScrollToNonExistCell(1);
    }
    m_Grid.SetDrawFixRowExtentBk(TRUE);
    m_Grid.AutoSize(0);
    // The bars and the grid start with empty rectangles and get their real place in PlaceGrid.
    m_BarVert.Create(0x50000101, pView, CRect(0, 0, 0, 0), nVertId);
    m_BarHorz.Create(0x50000100, pView, CRect(0, 0, 0, 0), 10204);
    for (CXScrollBar* pBar : {&m_BarVert, &m_BarHorz}) {
        pBar->InitResurceId(TRUE);
        pBar->SetScrollRange(0, 10, 1);
        pBar->SetOwnerWnd(&m_Grid);
        pBar->ShowWindow(SW_SHOW);
    }
    m_Grid.SetScrollBar(&m_BarHorz, &m_BarVert);
}

// Lays the bars against the grid's outer edges: the horizontal one ends at the grid's right edge,
// the vertical one runs on down to iBarBottom and so takes the corner. Each bar is told its
// rectangle twice, once as a window and once through SetSBRect.
void CWarZoneGridCom::PlaceGrid(const CRect& rcGrid, int iBarRight, int iBarBottom)
{
    if (!m_Grid.m_hWnd)
        return;
    m_Grid.MoveWindow(rcGrid);
    const CRect rcHorz(rcGrid.left, rcGrid.bottom, rcGrid.right, iBarBottom);
    const CRect rcVert(rcGrid.right, rcGrid.top, iBarRight, iBarBottom);
    if (m_BarHorz.m_hWnd) {
        m_BarHorz.MoveWindow(rcHorz);
        m_BarHorz.SetSBRect(rcHorz, FALSE);
    }
    if (m_BarVert.m_hWnd) {
        m_BarVert.MoveWindow(rcVert);
        m_BarVert.SetSBRect(rcVert, FALSE);
    }
}

void CWarZoneGridCom::OnSkinNotify(const E_SkinFaceUpdate& eKind)
{
    if (int(eKind) == 0 && m_Grid.m_hWnd)
        m_Grid.Refresh();
    // The bars are handled only once both exist, since CreateGrid makes them as a pair.
    if (m_BarVert.m_hWnd && m_BarHorz.m_hWnd) {
        for (CXScrollBar* pBar : {&m_BarVert, &m_BarHorz}) {
            pBar->InitResurceId(FALSE);
            pBar->Invalidate();
        }
    }
    if (m_pView && m_pView->m_hWnd)
        m_pView->InvalidateRect(m_rcRect, FALSE);
}

// Background colour belongs to the cell but depends on the row's position, so this has to run
// again after each sort or the stripes get mixed. Row 0, the header, is left out.
void CWarZoneGridCom::Stripe()
{
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            m_Grid.SetItemBkColour(r, c, WzStripe(r));
}

// Writes 1, 2, 3 and so on down column 0 in the present row order. The compare value is set along
// with the text so that the cell holds a number as well, and row 10 need not compare as text
// before row 2.
void CWarZoneGridCom::Renumber()
{
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        m_Grid.SetItemText(r, 0, WzRowNumber(r));
        if (CGridCellBase* p = m_Grid.GetCell(r, 0))
            p->SetCompareFloat(float(r));
    }
}

// A new column starts descending and a second call on the same column flips the direction.
// SortItems takes an ascending flag, hence the negation. Column and direction are kept because
// later refills and price updates sort by them again.
void CWarZoneGridCom::SortBy(int iCol)
{
    if (iCol == m_iSortColumn)
        m_bDescending = !m_bDescending;
    else {
        m_iSortColumn = iCol;
        m_bDescending = true;
    }
    m_Grid.SortItems(iCol, !m_bDescending);
}

// Gives an empty string for the header, for a row out of range and for a cell without item data,
// so callers need only test for empty.
CString CWarZoneGridCom::RowCode(int iRow, int iCol) const
{
    if (iRow < 1 || iRow >= m_Grid.GetRowCount())
        return CString();
    // The item data is a bare pointer to a string owned by m_aCodes; it is valid only until that
    // list is cleared.
    const auto* p = reinterpret_cast<const CString*>(m_Grid.GetItemData(iRow, iCol));
    return p ? *p : CString();
}

// Each code is allocated on its own, so growth of m_aCodes moves the owning pointers but not the
// strings the cells point to. Clear the list only together with the rows that refer to it.
void CWarZoneGridCom::SetRowCode(int iRow, int iCol, const CString& StrCode)
{
    m_aCodes.push_back(std::make_unique<CString>(StrCode));
    m_Grid.SetItemData(iRow, iCol, reinterpret_cast<LPARAM>(m_aCodes.back().get()));
}

// Here the code is expected in column 1; the status tables keep theirs in column 0 and have their
// own version.
CMerch* CWarZoneGridCom::RowMerch(int iRow) const
{
    const CString StrCode = RowCode(iRow, 1);
    return StrCode.IsEmpty() || !m_pView ? nullptr : m_pView->FindMerchBySymbol(StrCode);
}

CMerch* CWarZoneGridCom::GetNextMerch(CMerch* pMerch, bool bPrev)
{
    return NextMerch(pMerch, bPrev);
}

// Rows whose code leads to no quote are left out, so the array can be shorter than the table; the
// result is true even when it is empty.
bool CWarZoneGridCom::GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        if (CMerch* p = RowMerch(r))
            aMerchs.Add(p);
    return true;
}

// Steps to the neighbouring row and wraps round at both ends. With five rows including the header,
// going back from row 1 gives row 4 and going forward from row 4 gives row 1. If a quote stands in
// several rows, the first one counts. The result is null when the quote isn't listed or the row
// reached has none.
CMerch* CWarZoneGridCom::NextMerch(CMerch* pMerch, bool bPrev)
{
    const int nRows = m_Grid.GetRowCount();
    if (!pMerch || nRows <= 1)
        return nullptr;
    int r = -1;
    for (int i = 1; i < nRows; ++i)
        if (RowMerch(i) == pMerch) {
            r = i;
            break;
        }
    if (r < 0)
        return nullptr;
    int n = bPrev ? r - 1 : r + 1;
    if (n <= 0)
        n = nRows - 1;
    else if (n >= nRows)
        n = 1;
    return RowMerch(n);
}

void CWarZoneGridCom::RecolourNames(int iCol)
{
    if (!m_pView || !m_pView->GetCenterManager())
        return;
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        CMerch* pMerch = RowMerch(r);
        if (!pMerch)
            continue;
        // A colour the user gave the quote's block wins; otherwise the view's own colour is set,
        // which also wipes a block colour that no longer applies.
        COLORREF clr = 0;
        if (!CIoViewWarZone::GetUserBlockColor(pMerch, clr))
            clr = m_pView->GetIoViewColor(E_SysColor(1));
        m_Grid.SetItemFgColour(r, iCol, clr);
    }
    m_Grid.Refresh();
}

// ---- status tables -----------------------------------------------------------------------------

CWarZoneStatus::~CWarZoneStatus() = default;

// Kind 0 is the war zones, any other kind the sectors. This, Checks and FromXml switch on the same
// test and must stay in step, or the ticks of one table would be applied to the other. The result
// refers to the view's own record, so m_pView must be set.
std::deque<T_WarZoneSector>& CWarZoneStatus::Sectors()
{
    return m_iKind == 0 ? m_pView->m_WarZoneRecord.zhanqu : m_pView->m_WarZoneRecord.hangye;
}

std::map<CString, bool>& CWarZoneStatus::Checks()
{
    return m_iKind == 0 ? m_pView->m_mapWarZoneChecks : m_pView->m_mapBlockChecks;
}

bool CWarZoneStatus::FromXml() const
{
    return m_iKind == 0 ? m_pView->m_bWarZonesFromXml : m_pView->m_bBlocksFromXml;
}

// Null for an empty code, for a code the block configuration doesn't know and for a block without
// an index quote; callers have to test for it.
CMerch* CWarZoneStatus::QuoteOf(const CString& StrCode)
{
    const CBlockInfo* pInfo = StrCode.IsEmpty() ? nullptr : CBlockConfig::Instance()->FindCloudBlockInfo(StrCode);
    return pInfo ? pInfo->m_pIndexMerch : nullptr;
}

CMerch* CWarZoneStatus::RowMerch(int iRow) const
{
    return QuoteOf(RowCode(iRow, 0));
}

void CWarZoneStatus::Create()
{
    CreateGrid(CIoViewWarZone::kGridStatus, 10203, false);
}

void CWarZoneStatus::SetRect(const CRect& rc)
{
    // An empty rectangle is ignored and the previous placing stays.
    if (rc.left >= rc.right || rc.top >= rc.bottom)
        return;
    m_rcRect = rc;
    // Leaves 19 pixels above the grid and 12 at the right and bottom for the scroll bars. An area
    // of 300 by 200 at the origin gives a grid from (0, 19) to (288, 188).
    const CRect rcGrid(rc.left, rc.top + 19, rc.right - 12, rc.bottom - 12);
    if (rcGrid.IsRectEmpty())
        return;
    PlaceGrid(rcGrid, rc.right, rc.bottom);
}

void CWarZoneStatus::OnPublicConfig(const T_WarZonePublicConfig&)
{
    // The header must come first: FillStatusRows gives up with fewer than seven columns and reads
    // its filters from the header's tick boxes.
    BuildStatusHeader();
    FillStatusRows();
}

void CWarZoneStatus::OnWarZoneRecord(const T_WarZoneRecord&)
{
    // The header is left alone, so filters ticked there stay in force for the new record.
    FillStatusRows();
}

// The cast gives null for a missing cell or one without a tick box, and both count as not ticked.
bool CWarZoneStatus::IsHeaderChecked(int iCol)
{
    auto* p = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(0, iCol));
    return p && p->GetCheck();
}

void CWarZoneStatus::BuildStatusHeader()
{
    const CString& Mode = m_pView->m_SectorsParam.mode;
    const CString& Period = m_pView->m_SectorsParam.period;
    // Only these two modes and two periods have a table; any other value leaves the grid cleared.
    const int iMode = Mode == L"rotate" ? 0 : (Mode == L"indicator" ? 1 : -1);
    const int iPeriod = Period == L"Min60" ? 0 : (Period == L"Day1" ? 1 : -1);
    // The cells pointing into m_aCodes go before the strings do.
    m_Grid.DeleteAllItems();
    m_aCodes.clear();
    if (iMode < 0 || iPeriod < 0)
        return;
    m_Grid.SetRowCount(1);
    m_Grid.SetColumnCount(7);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(2);
    // The tick box in column 0 selects all rows; those in columns 2 and 3 are the rotation and
    // position filters.
    for (int c : {0, 2, 3})
        m_Grid.SetCellType(0, c, RUNTIME_CLASS(CGridCellCheck3));
    auto* pHead = static_cast<CGridCellCheck3*>(m_Grid.GetCell(0, 0));
    pHead->SetFormat(kWzLeft);
    pHead->SetText(L"序号");
    pHead->SetPreText(L" ");
    const std::map<CString, bool>& mapChecks = Checks();
    // The header is ticked only if every entry in the map is. With an empty map it follows the
    // rows' default: ticked when there is no stored configuration, since FillStatusRows then ticks
    // each row.
    bool bAll = !mapChecks.empty();
    for (const auto& [code, check] : mapChecks)
        bAll = bAll && check;
    pHead->SetCheck(mapChecks.empty() ? !FromXml() : bAll);
    m_Grid.SetColumnWidth(0, 55);
    const CString Titles[7] = {L"序号",
                               m_iKind == 0 ? L"战区名称" : L"板块名称",
                               m_iKind == 0 ? L"战区轮动" : L"板块轮动",
                               iPeriod == 0 ? L"小时决策" : L"长线决策",
                               L"股价活跃度",
                               L"现价",
                               L"涨跌幅%"};
    for (int c = 1; c < 7; ++c) {
        m_Grid.SetItemFormat(0, c, kWzCenter);
        if (auto* pCheck = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(0, c))) {
            pCheck->SetPreText(Titles[c]);
            pCheck->SetCheckPlaceCenter(-10, true);
        } else {
            m_Grid.SetItemText(0, c, Titles[c]);
        }
        // A header (with its tick box) is never cut.
        const int iNeed = m_Grid.GetColumnVirtualWidth(c) + 8;
        // Columns are only ever widened here: a need of 63 raises a width of 60, but leaves 80 as
        // it is.
        if (iNeed > m_Grid.GetColumnWidth(c))
            m_Grid.SetColumnWidth(c, iNeed);
    }
}

void CWarZoneStatus::FillStatusRows()
{
    if (m_Grid.GetColumnCount() < 7)
        return;
    T_WarZoneSectorsParam& Param = m_pView->m_SectorsParam;
    m_Grid.DeleteNonFixedRows();
    m_aCodes.clear();
    std::deque<T_WarZoneSector>& aSectors = Sectors();
    // Makes room for all sectors first; r counts the rows really used and the surplus is cut at
    // the end. With ten sectors of which three are filtered out, 11 rows are made and r ends at 8.
    m_Grid.SetRowCount(1 + int(aSectors.size()));
    const bool bRotateFilter = IsHeaderChecked(2);
    const bool bPositionFilter = IsHeaderChecked(3);
    std::map<CString, bool>& mapChecks = Checks();
    const bool bFromXml = FromXml();
    int r = 1;
    for (const T_WarZoneSector& Sector : aSectors) {
        // A sector fails when a score that the active filter looks at has none of the accepted
        // texts. One with no such score at all passes, because nothing sets the flag.
        bool bFail = false;
        for (const T_WarZoneIndicatorScore& Score : Sector.indicatorScores) {
            if (bRotateFilter && (Score.code == L"rotate_10" || Score.code == L"rotate_20") &&
                Score.scoreTips != L"轮动中" && Score.scoreTips != L"开始轮动")
                bFail = true;
            if (bPositionFilter && Score.code == L"i_mmzs" && Score.scoreTips != L"持仓" && Score.scoreTips != L"开仓")
                bFail = true;
        }
        // A filtered sector leaves the active selection, but its entry in mapChecks stays, so a
        // stored tick comes back once the filter is lifted.
        if (bFail) {
            Param.sectorCodes.erase(Sector.code);
            continue;
        }
        m_Grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellCheck3));
        auto* pTick = static_cast<CGridCellCheck3*>(m_Grid.GetCell(r, 0));
        pTick->SetText(WzRowNumber(r));
        pTick->SetFormat(kWzLeft);
        pTick->SetPreText(L" ");
        pTick->SetCompareFloat(float(r));
        bool bTick = false;
        // Without a stored configuration each listed sector is ticked and noted in the map. With
        // one, the map decides, and a sector it doesn't contain is shown unticked.
        if (!bFromXml) {
            bTick = true;
            Param.sectorCodes.insert(Sector.code);
            mapChecks[Sector.code] = true;
        } else {
            auto it = mapChecks.find(Sector.code);
            if (it != mapChecks.end()) {
                bTick = it->second;
                if (bTick)
                    Param.sectorCodes.insert(Sector.code);
            }
        }
        pTick->SetCheck(bTick);
        // The code sits in column 0, where RowMerch and the click handlers look for it.
        SetRowCode(r, 0, Sector.code);
        m_Grid.SetItemText(r, 1, Sector.title);
        m_Grid.SetItemFormat(r, 1, kWzCenter);
        COLORREF clr = 0;
        if (CIoViewWarZone::GetUserBlockColor(QuoteOf(Sector.code), clr))
            m_Grid.SetItemFgColour(r, 1, clr);
        for (const T_WarZoneIndicatorScore& Score : Sector.indicatorScores) {
            // Both rotation codes share column 2, so if a sector has both, the later one in its
            // list is shown. Scores with other codes have no column and are skipped.
            int c = -1;
            if (Score.code == L"rotate_10" || Score.code == L"rotate_20")
                c = 2;
            else if (Score.code == L"i_mmzs")
                c = 3;
            else if (Score.code == L"i_gjhy")
                c = 4;
            if (c < 0)
                continue;
            m_Grid.SetItemText(r, c, Score.scoreTips);
            m_Grid.SetItemFormat(r, c, kWzCenter);
            m_Grid.SetItemFgColour(r, c, CIoViewWarZone::ColorFromHex(Score.colorHex));
            // Column 4 gets a numeric compare value so that it sorts by size: as text, "9" would
            // come after "10".
            if (c == 4)
                if (CGridCellBase* p = m_Grid.GetCell(r, c))
                    p->SetCompareFloat(ReadNumber(Score.scoreTips));
        }
        for (int c = 0; c < 7; ++c)
            m_Grid.SetItemBkColour(r, c, WzStripe(r));
        ++r;
    }
    // Cuts off the rows reserved for sectors that were filtered out.
    m_Grid.SetRowCount(r);
    m_pView->UpdateAttendMerchs();
    // Prices are written before sorting, because columns 5 and 6 get their compare values there.
    RefreshPrices(true, true);
    if (Param.mode == L"indicator" && Param.period == L"Day1" && m_iSortColumn >= 5)
        return;
    if (m_iSortColumn != -1)
        m_Grid.SortItems(m_iSortColumn, !m_bDescending);
    if (bRotateFilter) {
        // With the rotation filter on, rows are ordered by state in column 2: starting ranks 4,
        // rotating 3, idle 2 and anything else 1. The comparison gives 1 when the first cell ranks
        // lower, so rotating (3) against starting (4) yields 1, and equal ranks yield 0.
        CArray<int, int> aCols;
        aCols.Add(2);
        m_Grid.SortItemsDirect(
            [](const CGridCellBase* a, const CGridCellBase* b, LPARAM) {
                auto rank = [](const CGridCellBase* p) {
                    const CString s = p ? p->GetText() : L"";
                    if (s == L"开始轮动")
                        return 4;
                    if (s == L"轮动中")
                        return 3;
                    if (s == L"轮空")
                        return 2;
                    return 1;
                };
                const int ra = rank(a), rb = rank(b);
                return ra < rb ? 1 : (ra == rb ? 0 : -1);
            },
            aCols, 1, reinterpret_cast<LPARAM>(this));
    } else if (m_iSortColumn != -1) {
        m_Grid.SortItems(m_iSortColumn, !m_bDescending);
    }
    // Stripes and numbers follow the final order, so both come after the sorting.
    Stripe();
    FitColumns();
    m_Grid.Refresh();
    Renumber();
}

void CWarZoneStatus::FitColumns()
{
    // Names and states are never cut; a column keeps its width when it is wide enough.
    for (int c = 1; c <= 4 && c < m_Grid.GetColumnCount(); ++c) {
        // AutoSizeColumn may also shrink a column, so the former width is noted and put back if it
        // was larger.
        const int iWidth = m_Grid.GetColumnWidth(c);
        m_Grid.AutoSizeColumn(c, GVS_BOTH, FALSE);
        if (m_Grid.GetColumnWidth(c) < iWidth)
            m_Grid.SetColumnWidth(c, iWidth);
    }
}

// Sets the header tick from the rows: on only if there is at least one data row and all of them
// are ticked. An empty table gives an unticked header.
void CWarZoneStatus::SyncHeaderTick()
{
    auto* pHead = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(0, 0));
    if (!pHead)
        return;
    bool bAll = m_Grid.GetRowCount() > 1;
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        auto* p = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(r, 0));
        bAll = bAll && p && p->GetCheck();
    }
    pHead->SetCheck(bAll);
}

// A click on a data row counts only in the tick column. On the header, column 0 ticks all rows,
// columns 2 and 3 apply the filters and the others sort. The tick boxes are read as they stand and
// not toggled here.
void CWarZoneStatus::OnGridClick(int iRow, int iCol)
{
    T_WarZoneSectorsParam& Param = m_pView->m_SectorsParam;
    std::map<CString, bool>& mapChecks = Checks();
    T_WarZoneEvent Event;
    Event.sender = this;
    if (iRow >= 1) {
        if (iCol != 0)
            return;
        auto* pTick = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(iRow, 0));
        const CString StrCode = RowCode(iRow, 0);
        if (!pTick)
            return;
        // Ticking a row needs a look at all the others before the header can be ticked; unticking
        // one is enough to clear the header at once.
        if (pTick->GetCheck()) {
            Param.sectorCodes.insert(StrCode);
            SyncHeaderTick();
        } else {
            Param.sectorCodes.erase(StrCode);
            if (auto* pHead = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(0, 0)))
                pHead->SetCheck(0);
        }
        // Only an entry the map already has is updated; no new code is added by a click.
        auto it = mapChecks.find(StrCode);
        if (it != mapChecks.end())
            it->second = pTick->GetCheck() != 0;
        m_Grid.Refresh();
        m_pView->FireEvent(L"changeStockConditon", &Event);
        return;
    }
    if (iRow != 0 || iCol < 0)
        return;
    if (iCol == 0) {
        auto* pHead = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(0, 0));
        if (!pHead)
            return;
        const bool bCheck = pHead->GetCheck() != 0;
        for (int r = 1; r < m_Grid.GetRowCount(); ++r)
            if (auto* p = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(r, 0)))
                p->SetCheck(bCheck);
        // Ticking all takes in only sectors that have a row now, so those hidden by a filter stay
        // out with their stored ticks unchanged. Unticking all covers the whole record, hidden
        // sectors included.
        for (const T_WarZoneSector& Sector : Sectors()) {
            if (bCheck) {
                bool bListed = false;
                for (int r = 1; r < m_Grid.GetRowCount() && !bListed; ++r)
                    bListed = RowCode(r, 0) == Sector.code;
                if (!bListed)
                    continue;
                Param.sectorCodes.insert(Sector.code);
            } else {
                Param.sectorCodes.erase(Sector.code);
            }
            auto it = mapChecks.find(Sector.code);
            if (it != mapChecks.end())
                it->second = bCheck;
        }
        m_Grid.Refresh();
        m_pView->FireEvent(L"changeStockConditon", &Event);
        return;
    }
    if (iCol == 2 || iCol == 3) {
        // The rows are rebuilt under the new filter before the event is fired, so that the
        // selection already matches them. The header tick is then worked out again from the new
        // rows.
        FillStatusRows();
        m_pView->FireEvent(L"changeStockConditon", &Event);
        SyncHeaderTick();
    } else {
        SortBy(iCol);
    }
    // Needed after either branch, since rows may have been moved.
    Renumber();
    Stripe();
    m_Grid.Refresh();
}

// Updates one state cell of the first row with the signal's code. A sector not listed, or a
// strategy without a column, changes nothing. Filters and sorting are not applied again here.
void CWarZoneStatus::OnSectorSignal(T_WarZoneSectorSignal Signal)
{
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        if (RowCode(r, 0) != Signal.code)
            continue;
        int c = -1;
        CString StrText;
        if (Signal.strategyCode == L"rotate_10" || Signal.strategyCode == L"rotate_20") {
            c = 2;
            StrText = Signal.rotateTitle;
        } else if (Signal.strategyCode == L"i_mmzs") {
            c = 3;
            StrText = Signal.positionTitle;
        } else if (Signal.strategyCode == L"i_gjhy") {
            c = 4;
        }
        if (c < 0 || c >= m_Grid.GetColumnCount())
            return;
        // The cell type is set first, and text, format and colours are then all written anew so
        // that none depends on what the cell held before.
        m_Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSys));
        m_Grid.SetItemText(r, c, StrText);
        m_Grid.SetItemFormat(r, c, kWzCenter);
        m_Grid.SetItemBkColour(r, c, WzStripe(r));
        m_Grid.SetItemFgColour(r, c, CIoViewWarZone::ColorFromHex(Signal.colorHex));
        m_Grid.InvalidateCellRect(r, c);
        return;
    }
}

// The price (column 5) and change (column 6) cells of a row, from its quote.
void CWarZoneStatus::WriteRowPrices(int r, CMerch* pQuote, bool bPrice, bool bChange)
{
    // pQuote must not be null; both callers test it.
    const int nCols = m_Grid.GetColumnCount();
    const int iDec = pQuote->m_MerchInfo.m_iSaveDec;
    if (bPrice && nCols > 5) {
        float f = 0;
        GetMerchFieldFloat(pQuote, 6, &f);
        // Without realtime data the previous close counts as 0.
        const float fPrev = pQuote->m_pRealtimePrice ? pQuote->m_pRealtimePrice->m_fPricePrevClose : 0.f;
        // The cell is made a CGridCellSymbol right before the static_cast, which relies on that
        // type.
        m_Grid.SetCellType(r, 5, RUNTIME_CLASS(CGridCellSymbol));
        auto* p = static_cast<CGridCellSymbol*>(m_Grid.GetCell(r, 5));
        p->SetShowSymbol(0);
        p->SetFormat(kWzCenter);
        p->SetBackClr(WzStripe(r));
        // The raw number is kept next to the formatted text, so sorting goes by value.
        p->SetCompareFloat(f);
        p->SetText(Float2SymbolString(f, fPrev, iDec, false, true, false, false));
        m_Grid.InvalidateCellRect(r, 5);
    }
    if (bChange && nCols > 6) {
        float f = 0;
        GetMerchFieldFloat(pQuote, 15, &f);
        m_Grid.SetCellType(r, 6, RUNTIME_CLASS(CGridCellSymbol));
        auto* p = static_cast<CGridCellSymbol*>(m_Grid.GetCell(r, 6));
        p->SetShowSymbol(4);
        p->SetFormat(kWzCenter);
        p->SetBackClr(WzStripe(r));
        p->SetCompareFloat(f);
        p->SetText(Float2SymbolString(f, 0, iDec, false, false, false, false));
        m_Grid.InvalidateCellRect(r, 6);
    }
}

void CWarZoneStatus::RefreshPrices(bool bPrice, bool bChange)
{
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        CMerch* pQuote = RowMerch(r);
        // Rows without a quote keep the cells they have.
        if (!pQuote)
            continue;
        WriteRowPrices(r, pQuote, bPrice, bChange);
    }
}

void CWarZoneStatus::OnRealtimePrice(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (!pMerch)
        return;
    // Only the rows of the updated quote change: a price update refreshes its own rows.
    bool bMine = false;
    // A first pass finds out whether the quote is shown here at all, so pushes for other quotes
    // end before the flags are examined.
    for (int r = 1; r < m_Grid.GetRowCount() && !bMine; ++r)
        bMine = RowMerch(r) == pMerch;
    if (!bMine)
        return;
    // Without flags it isn't known what changed, so both columns are written.
    const bool bPrice = !pFlags || IsReportHeaderChanged(CReportScheme::E_ReportHeader(6), false, pFlags);
    const bool bChange = !pFlags || IsReportHeaderChanged(CReportScheme::E_ReportHeader(14), false, pFlags);
    if (!bPrice && !bChange)
        return;
    // Goes through all rows without stopping at the first match, because several sectors may lead
    // to the same index quote.
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        if (RowMerch(r) != pMerch)
            continue;
        WriteRowPrices(r, pMerch, bPrice, bChange);
    }
    // Only columns 5 and 6 hold prices, so the order can change only when one of them is the sort
    // column.
    if (m_iSortColumn >= 5) {
        m_Grid.SortItems(m_iSortColumn, !m_bDescending);
        Stripe();
        Renumber();
        m_Grid.Refresh();
    }
}

void CWarZoneStatus::CollectAttendMerchs(std::map<CMerch*, int>& mapMerchs)
{
    // A sector without block information is passed over; the others still get prices.
    for (const T_WarZoneSector& Sector : Sectors())
        if (CMerch* pQuote = QuoteOf(Sector.code))
            mapMerchs.emplace(pQuote, 0);
}

// Counts rows as shown, so sectors hidden by a filter are not included. A grid without a state
// column gives 0, and a null pointer is ignored.
void CWarZoneStatus::GetRotationCount(int* pCount)
{
    if (!pCount)
        return;
    int n = 0;
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        if (m_Grid.GetColumnCount() > 2 && CWarZoneLineTab::IsRotatingTips(m_Grid.GetItemText(r, 2)))
            ++n;
    }
    *pCount = n;
}

void CWarZoneStatus::OnGridDblClick(int iRow, int, bool)
{
    CMerch* pQuote = RowMerch(iRow);
    // The header has no code, so a double click on it ends here, as does one on a sector without a
    // quote.
    if (RowCode(iRow, 0).IsEmpty() || !pQuote)
        return;
    m_pView->SetFocusPanel(this);
    const CString& Period = m_pView->m_SectorsParam.period;
    // The chart's cycle follows the table's period: Min60 gives 1, Day1 gives 0 and any other 2.
    const int iCycle = Period == L"Min60" ? 1 : (Period == L"Day1" ? 0 : 2);
    m_pView->OpenMerchChart(pQuote, iCycle, CString());
}

void CWarZoneStatus::OnGridRClick(int iRow, int)
{
    CMerch* pQuote = RowMerch(iRow);
    if (!pQuote)
        return;
    // The quote is made the current one before the menu opens for it.
    m_pView->SetCurrentMerch(pQuote);
    m_pView->ShowMerchMenu(pQuote);
}

void CWarZoneStatus::OnUserBlockChanged()
{
    // Column 1 holds the sector names, the only cells here that take the user's block colour.
    RecolourNames(1);
}
