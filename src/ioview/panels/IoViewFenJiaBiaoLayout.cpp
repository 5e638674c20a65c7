// The price-volume table's windows: the grid of four-column groups, the title bar with the
// merchandise and the legend, every cell's contents and the reaction to font and skin changes.
#include "ioview/panels/IoViewFenJiaBiao.h"

#include "commonlib/NumberFormat.h"
#include "common/MemDC.h"
#include "ctrlpack/FontFactory.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

namespace {

CString Tr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The extent of a text in a font, measured on a client DC of the window.
CSize MeasureText(CWnd& Wnd, CFont* pFont, const CString& StrText)
{
    // Without a window there is no DC to measure on, so the size is zero. GetMinGroupWidth stores
    // that as 0 and reports failure, which makes its next call measure again.
    if (!Wnd.m_hWnd)
        return CSize(0, 0);
    CClientDC dc(&Wnd);
    // A null font measures in the DC's own default font. Otherwise the previous font is selected
    // back before dc goes out of scope, so that pFont is no longer selected in a DC when its owner
    // deletes it.
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    const CSize size = dc.GetTextExtent(StrText);
    if (pOld)
        dc.SelectObject(pOld);
    return size;
}

// Full-width characters serve as rulers for the column widths: five of them size the real columns
// in GetGroupColumnWidths, six give the minimum group width that RecalcLayout uses to decide on
// the title bar.
const wchar_t kWide5[] = L"宽宽宽宽宽";
const wchar_t kWide6[] = L"宽宽宽宽宽宽";

// Rectangle lines of the header cells and the group separator.
constexpr DWORD kHeaderLines = GCRDF_BOTTOMDOT | GCRDF_BOTTOMSEP;
constexpr DWORD kGroupSeparator = GCRDF_RIGHTSEP;

} // namespace

// ---- creation ---------------------------------------------------------------------------------------

int CIoViewFenJiaBiao::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class must create its part first. Returning -1 makes Windows abandon the creation,
    // and none of the child controls below are made.
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);

    // The scroll bar starts with an empty rectangle and is made before the grid, because
    // SetScrollBar further down needs it to exist when the grid takes it over for vertical
    // scrolling.
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | XSBS_SKINNED, this, CRect(0, 0, 0, 0), kScrollBarId);
    m_XSBVert.SetScrollRange(0, 10);

    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetTextColor(CLR_DEFAULT);
    m_Grid.SetFixedTextColor(CLR_DEFAULT);
    m_Grid.SetTextBkColor(CLR_DEFAULT);
    m_Grid.SetBkColor(CLR_DEFAULT);
    m_Grid.SetFixedBkColor(CLR_DEFAULT);
    m_Grid.SetDefCellWidth(60);
    m_Grid.EnableBlink(FALSE);
    // In virtual mode the grid stores no cell contents and asks for each cell through
    // OnGridGetDispInfo. Rows can therefore be added or removed by LayoutGrid without filling
    // them.
    m_Grid.SetVirtualMode(TRUE);
    // OnGridGetDispInfo casts the virtual cell to this type for the bar and stick styles. With
    // another cell type the cast fails and the cells stay blank.
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    // The grid keeps four default cells, for fixed or scrolling rows combined with fixed or
    // scrolling columns. Each gets the same alignment and font, so headers and data start out
    // alike.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pCell = m_Grid.GetDefaultCell(r, c)) {
                pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
                    pSys->SetDefaultFont(ESFNormal);
            }
    m_Grid.SetHeaderSort(FALSE);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(nullptr, &m_XSBVert);
    m_Grid.EnableSelection(FALSE);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetColumnResize(FALSE);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetDonotScrollToNonExistCell(3);
    m_Grid.EnablePolygonCorner(FALSE);
    return 0;
}

void CIoViewFenJiaBiao::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // RecalcLayout runs after the base class has handled the size. It returns at once while the
    // grid has no window, so a size message during creation has no effect on the layout.
    RecalcLayout();
}

// ---- layout -----------------------------------------------------------------------------------------

bool CIoViewFenJiaBiao::GetMinGroupWidth(int& iWidth)
{
    // Zero means not measured yet; SkinNotifyUpdate puts it back to zero. Four columns each take
    // the ruler plus 4 pixels: a ruler of 84 pixels gives 4 * (84 + 4) = 352.
    if (m_iMinGroupWidth < 1) {
        const CSize size = MeasureText(*this, GetIoViewFontObject(ESFNormal), kWide6);
        m_iMinGroupWidth = size.cx > 0 ? 4 * (size.cx + 4) : 0;
    }
    iWidth = m_iMinGroupWidth;
    return m_iMinGroupWidth > 0;
}

bool CIoViewFenJiaBiao::GetGroupColumnWidths(int& iTotal, int aWidths[4])
{
    // The widths are measured once and kept until SkinNotifyUpdate clears the total. With a ruler
    // W of 100 the base is 104, the columns become 124, 104, 134 and 194, and the group is 556
    // wide. The two bar columns get the extra share of W.
    if (m_iGroupWidth <= 1) {
        const int W = MeasureText(*this, GetIoViewFontObject(ESFNormal), kWide5).cx;
        const int iBase = W + 4;
        m_aGroupColWidths[0] = iBase + 20;
        m_aGroupColWidths[1] = iBase;
        m_aGroupColWidths[2] = iBase + int(0.3 * W);
        m_aGroupColWidths[3] = iBase + int(0.9 * W);
        m_iGroupWidth = m_aGroupColWidths[0] + m_aGroupColWidths[1] + m_aGroupColWidths[2] + m_aGroupColWidths[3];
    }
    iTotal = m_iGroupWidth;
    for (int i = 0; i < 4; ++i)
        aWidths[i] = m_aGroupColWidths[i];
    return m_iGroupWidth > 1;
}

void CIoViewFenJiaBiao::RecalcLayout()
{
    // Both windows must exist: the view supplies the client area, and the grid is moved inside it.
    if (!m_hWnd || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    int iMin = 0;
    GetMinGroupWidth(iMin);
    // The lower bound of 1 keeps the division below from dividing by zero when the font could not
    // be measured. The count G0 decides on the title bar alone; LayoutGrid works out the number of
    // groups from the full column widths.
    iMin = std::max(iMin, 1);
    const int G0 = std::max(rc.Width() / iMin, 1);
    if (G0 > 1) {
        const LOGFONT* plf = GetIoViewFont(ESFText);
        // A LOGFONT height is negative when it gives the character height, hence the absolute
        // value. A height of -14 makes a title strip of 14 + 6 = 20 pixels, and so does a missing
        // font.
        const int iTitle = (plf ? std::abs(int(plf->lfHeight)) : 14) + 6;
        m_RectTitle = rc;
        // The strip is cut at the client bottom, so a very low window gives the grid an empty
        // rectangle and not an inverted one.
        m_RectTitle.bottom = std::min(rc.bottom, rc.top + iTitle);
        CRect rcGrid = rc;
        rcGrid.top = m_RectTitle.bottom;
        m_Grid.MoveWindow(rcGrid);
        InvalidateRect(m_RectTitle);
    } else {
        // An empty title rectangle is the sign for OnPaint to draw no title, and the grid takes
        // the whole client area.
        m_RectTitle.SetRectEmpty();
        m_Grid.MoveWindow(rc);
    }
    m_Grid.EnablePolygonCorner(FALSE);
    UpdateGridLayout();
}

// Returns the number of data rows, without the header. With 2 groups and 40 visible rows one
// screen holds 80 levels: 95 levels need (95 + 1) / 2 = 48 rows, while 50 levels still get 40 rows
// so that the grid fills its height. If the visible count is unknown, at least 50 rows are made.
int CIoViewFenJiaBiao::CalcDataRows(int iLevels, int iGroups, int iVisibleRows)
{
    iGroups = std::max(iGroups, 1);
    const int iNeed = (std::max(iLevels, 0) + iGroups - 1) / iGroups;
    if (iVisibleRows <= 0)
        return std::max(iNeed, 50);
    return iLevels >= iVisibleRows * iGroups ? iNeed : iVisibleRows;
}

// Returns the number of groups laid out, or 0 when a window is missing or the client area is
// empty, in which case the grid's rows and columns stay as they were.
int CIoViewFenJiaBiao::LayoutGrid()
{
    if (!m_hWnd || !::IsWindow(m_Grid.GetSafeHwnd()))
        return 0;
    // The focus is read before rows and columns are rebuilt, since SetRowCount(0) below removes
    // the cell it stands on. It is put back at the end if that cell exists again.
    const CCellID Focus = m_Grid.GetFocusCell();
    int aWidths[4] = {};
    int iGroupWidth = 0;
    if (!GetGroupColumnWidths(iGroupWidth, aWidths)) {
        iGroupWidth = 100;
        for (int& w : aWidths)
            w = 25;
    }
    // The probe mixes Chinese and Latin characters to get a height that fits both, plus 10 pixels
    // of room. It is measured once and again after SkinNotifyUpdate clears it.
    if (m_iRowHeight <= 0) {
        const CString StrProbe = Tr(L"IoViewFenJiaBiao_348_0", L"测试高度HHH");
        m_iRowHeight = MeasureText(*this, GetIoViewFontObject(ESFText), StrProbe).cy + 10;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return 0;

    // At least one group is shown, even in a window narrower than a group.
    const int G = std::max(rcClient.Width() / std::max(iGroupWidth, 1), 1);
    const int N = int(m_aStatistics.GetSize());
    // Rows made at another height are made again: rows keep the height they were made with.
    if (m_Grid.GetDefCellHeight() != m_iRowHeight || m_Grid.GetColumnCount() != 4 * G) {
        m_Grid.SetRowCount(0);
        m_Grid.SetDefCellHeight(m_iRowHeight);
    }
    m_Grid.SetColumnCount(4 * G);
    int iRows = N;
    // With one group each level has its own row. With several groups the levels run down one group
    // and on into the next, so the row count depends on how many rows fit on the screen.
    if (G > 1) {
        // Row 1 has to exist before its height can be read. The header takes one of the rows that
        // fit: a grid 420 pixels high with rows of 20 shows 420 / 20 - 1 = 20 data rows.
        if (m_Grid.GetRowCount() < 2)
            m_Grid.SetRowCount(2);
        m_Grid.SetFixedRowCount(1);
        const int h = m_Grid.GetRowHeight(1);
        CRect rcGrid;
        m_Grid.GetClientRect(&rcGrid);
        const int iVisible = h > 0 ? rcGrid.Height() / h - 1 : 0;
        iRows = CalcDataRows(N, G, iVisible);
    }
    m_Grid.SetRowCount(iRows + 1);
    m_Grid.SetFixedRowCount(1);

    CRect rcGrid;
    m_Grid.GetClientRect(&rcGrid);
    // Spare width is shared equally among the columns and the rounding rest goes to the last one.
    // With two groups of 480 in 1003 pixels, 43 / 8 = 5 is added to each column and the last gets
    // 3 more. In a grid narrower than the group the last column shrinks instead, down to 0 at the
    // least.
    const int iSpare = std::max(rcGrid.Width() - iGroupWidth * G, 0) / (4 * G);
    int iSum = 0;
    for (int c = 0; c < 4 * G; ++c) {
        const int w = aWidths[c % 4] + iSpare;
        m_Grid.SetColumnWidth(c, w);
        iSum += w;
    }
    if (iSum != rcGrid.Width() && rcGrid.Width() > 0)
        m_Grid.SetColumnWidth(4 * G - 1, std::max(aWidths[3] + iSpare + rcGrid.Width() - iSum, 0));

    // Selection is off: only a focus the user gave is kept.
    if (m_Grid.IsValid(Focus) && Focus.row >= 1)
        m_Grid.SetFocusCell(Focus);
    return G;
}

// ---- cells ------------------------------------------------------------------------------------------

void CIoViewFenJiaBiao::OnGridGetDispInfo(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    auto* pInfo = reinterpret_cast<GV_DISPINFO*>(pNotifyStruct);
    // A request that arrives while LayoutGrid has not yet set up whole groups and the single
    // header row is left unanswered, as the index arithmetic below depends on both.
    if (!pInfo || m_Grid.GetColumnCount() < 4 || m_Grid.GetFixedRowCount() != 1)
        return;
    GV_ITEM& Item = pInfo->item;
    auto* pCell = dynamic_cast<CGridCellNormalSys*>(m_Grid.GetDefaultVirtualCell());
    if (!pCell)
        return;
    // One cell object stands in for the cells of the virtual grid. Its lines and drawing style are
    // reset before anything else, otherwise a bar or separator of the cell drawn before would show
    // up here.
    pCell->SetCellRectDrawFlag(0, 1);
    pCell->SetDrawTextNormalStyle(CGridCellNormalSys::EDSNormal);
    Item.lParam = 0;
    const bool bIndex = IsIndexMerch();
    // The position inside a group: column 6 belongs to the second group and is its third column,
    // the share of the total.
    const int iSub = Item.col % 4;

    if (Item.row == 0) {
        switch (iSub) {
        case 0:
            Item.strText = Tr(L"IoViewFenJiaBiao_1069_0", L"价格");
            Item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            break;
        case 1:
            Item.strText = bIndex ? Tr(L"IoViewFenJiaBiao_1085_0", L"成交额") : Tr(L"IoViewFenJiaBiao_1081_0", L"成交量");
            break;
        case 2:
            Item.strText = Tr(L"IoViewFenJiaBiao_1095_0", L"比例");
            Item.nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
            break;
        default:
            Item.strText = Tr(L"IoViewFenJiaBiao_1105_0", L"AB盘比例");
            Item.nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            break;
        }
        pCell->SetCellRectDrawFlag(iSub == 3 ? (kHeaderLines | kGroupSeparator) : kHeaderLines, 1);
        return;
    }

    // What a cell shows depends on the scroll position, so the visible range is needed to find its
    // level. Cells outside that range stay blank.
    const CCellRange Visible = m_Grid.GetVisibleNonFixedCellRange();
    if (!Visible.IsValid() || Visible.GetRowSpan() < 1 || !Visible.InRange(Item.row, Item.col))
        return;
    const int G = m_Grid.GetColumnCount() / 4;
    const int iTop = Visible.GetMinRow();
    // Levels above the first visible row are skipped at G per row, then each group takes one
    // screenful. With G = 2, 20 visible rows and iTop = 1, row 3 in the second group shows index 0
    // + 20 + 2 = 22. Scrolling down one row moves the first index from 0 to 2.
    const int iIndex = (iTop - 1) * G + (Item.col / 4) * Visible.GetRowSpan() + (Item.row - iTop);
    // Cells after the last level have no text and keep just the separator, so the group lines run
    // down to the bottom of the grid.
    if (iIndex < 0 || iIndex >= int(m_aStatistics.GetSize())) {
        if (iSub == 3)
            pCell->SetCellRectDrawFlag(kGroupSeparator, 1);
        return;
    }
    const T_TickStatistic& Level = m_aStatistics[iIndex];
    if (iSub <= 1) {
        if (const LOGFONT* plf = GetIoViewFont(ESFText)) {
            Item.lfFont = *plf;
        } else {
            LOGFONT lf{};
            lf.lfHeight = -14;
            lf.lfWeight = 560;
            const CString StrFace = gFontFactory.GetExistFontName(L"Arial");
            // The structure was zeroed and one character less than the array is copied, so the
            // face name stays terminated even when it is too long.
            wcsncpy(lf.lfFaceName, StrFace.GetString(), LF_FACESIZE - 1);
            Item.lfFont = lf;
        }
    }
    switch (iSub) {
    case 0:
        Item.strText = Float2String(Level.m_fPrice, m_iDecimals, false, false, false);
        Item.crFgClr = GetIoViewColor(E_SysColor(Level.m_iColorIndex));
        Item.nMargin = 15;
        Item.nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        break;
    case 1:
        Item.strText = Float2DelvoString2(BeShortShow() != FALSE, bIndex ? Level.m_fAmount : Level.m_fVolume, 0, true, false);
        Item.crFgClr = RGB(191, 191, 0);
        Item.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        break;
    case 2: {
        const float fTotal = bIndex ? m_fTotalAmount : m_fTotalVolume;
        // A total near zero gives no bar, which also avoids the division. Otherwise the share is
        // passed to the bar style as text: 2500 of 10000 becomes "0.250000", and a negative share
        // is raised to 0.
        if (fTotal > 0.00001f || fTotal < -0.00001f) {
            const float fValue = std::max((bIndex ? Level.m_fAmount : Level.m_fVolume) / fTotal, 0.f);
            Item.strText.Format(L"%f", double(fValue));
            Item.nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
            Item.crFgClr = GetIoViewColor(E_SysColor(Level.m_iColorIndex));
            pCell->SetDrawTextNormalStyle(CGridCellNormalSys::EDSScaleBar);
            pCell->SetNeedChangeScaleZeroValue(TRUE);
        }
        break;
    }
    default: {
        const float fAll = bIndex ? Level.m_fAmount : Level.m_fVolume;
        // The stick compares buying with the level's own total and not with the whole table: 300
        // bought out of 1200 gives "0.250000". A level without any turnover has no stick.
        if (fAll != 0) {
            Item.strText.Format(L"%f", double((bIndex ? Level.m_fBuyAmount : Level.m_fBuyVolume) / fAll));
            // Active buying and selling in the legend's colours.
            pCell->Set2ClrForStick(GetIoViewColor(ESCRise), GetIoViewColor(ESCFall));
            pCell->SetDrawTextNormalStyle(CGridCellNormalSys::EDSStick);
        }
        // The last column lies at the grid's edge and needs no line to part it from a next group.
        if (Item.col != m_Grid.GetColumnCount() - 1)
            pCell->SetCellRectDrawFlag(kGroupSeparator, 1);
        break;
    }
    }
}

// ---- painting ---------------------------------------------------------------------------------------

void CIoViewFenJiaBiao::OnPaint()
{
    // The paint DC is made before any early return because its construction and destruction
    // validate the window. Without it Windows would keep sending paint messages.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || m_bLockRedraw) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (m_RectTitle.Height() <= 0)
        return;
    // The strip is drawn off screen and copied in one go, which avoids flicker. The background is
    // filled before the merchandise is checked, so an old title does not remain.
    CMemDC dc(&dcPaint, &m_RectTitle);
    dc.FillSolidRect(m_RectTitle, GetIoViewColor(ESCBackground));
    if (!m_pMerchXml)
        return;
    dc.SetTextColor(GetIoViewColor(ESCSpecialText));
    dc.SetBkMode(TRANSPARENT);
    if (IsActiveInFrame())
        dc.FillSolidRect(CRect(m_RectTitle.left + 1, m_RectTitle.top + 1, m_RectTitle.left + 3, m_RectTitle.top + 3),
                         GetIoViewColor(ESCSpecialText));
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    CString StrTitle;
    StrTitle.Format(Tr(L"IoViewFenJiaBiao_154_0", L"    [%s] %s  量价图"), m_pMerchXml->GetCode().GetString(),
                    LgConvertTS(m_pMerchXml->m_MerchInfo.m_StrMerchCnName).GetString());
    // The title is centred in a box 300 pixels wide that lies further to the left than to the
    // right of the middle, which leaves room for the legend.
    const int iMid = m_RectTitle.Width() / 2;
    CRect rcText(m_RectTitle.left + iMid - 200, m_RectTitle.top, m_RectTitle.left + iMid + 100, m_RectTitle.bottom);
    dc.DrawText(StrTitle, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The legend right of the title's text.
    CRect rcMeasure = rcText;
    dc.DrawText(StrTitle, rcMeasure, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
    // Centred text ends half of the leftover width before the box does. In a box of 300 a text of
    // 180 ends at (300 + 180) / 2 = 240 from the left, and the legend is placed from there.
    const int iTextRight = rcText.left + (rcText.Width() + rcMeasure.Width()) / 2;
    dc.SetTextColor(GetIoViewColor(ESCRise));
    dc.DrawText(LgConvertTS(L"买(A)"), CRect(iTextRight + 10, m_RectTitle.top, iTextRight + 60, m_RectTitle.bottom),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(GetIoViewColor(ESCFall));
    dc.DrawText(LgConvertTS(L"卖(B)"), CRect(iTextRight + 70, m_RectTitle.top, iTextRight + 120, m_RectTitle.bottom),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (pOld)
        dc.SelectObject(pOld);
}

// ---- fonts and skins --------------------------------------------------------------------------------

void CIoViewFenJiaBiao::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // Update kinds other than 0 and 2 need no new measuring. Kind 2 also makes the scroll bar load
    // its images again.
    const int iKind = int(eUpdate);
    if (iKind != 0 && iKind != 2)
        return;
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (auto* pSys = dynamic_cast<CGridCellSys*>(m_Grid.GetDefaultCell(r, c)))
                    pSys->SetDefaultFont(ESFNormal);
    if (iKind == 2) {
        m_XSBVert.InitResurceId(FALSE);
        if (m_XSBVert.GetSafeHwnd())
            m_XSBVert.Invalidate();
    }
    // The measured sizes belong to the old fonts. Zeroing them before RecalcLayout makes each one
    // be measured again; a changed row height then makes LayoutGrid build the rows anew.
    m_iMinGroupWidth = 0;
    m_iGroupWidth = 0;
    m_iRowHeight = 0;
    RecalcLayout();
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        m_Grid.ResetScrollBars();
        m_Grid.Invalidate();
    }
}
