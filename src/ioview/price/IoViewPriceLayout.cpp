// The quote panel's geometry (row heights, column widths, the tab strip, the summary boxes
// and the grid), its painting, the mouse and the context menu.
#include "ioview/price/IoViewPrice.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/NumberFormat.h"
#include "common/MemDC.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kMenuPrice = 500;

// The walk begins at the parent, so a window is not found as its own view. Null comes back for a
// null window or when no ancestor is of the class.
CPlexarView* FindParentPlexarView(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pView;
    return nullptr;
}

CMPIChildFrame* FindParentChildFrame(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p))
            return pFrame;
    return nullptr;
}

} // namespace

// ---- exchanged bid and ask sides ------------------------------------------------------------------

bool IsBuySellPriceExchanged(int iMarketId)
{
    // A missing configuration entry means that no market has its sides exchanged.
    CString StrValue;
    if (!CEtcXmlConfig::Instance()->ReadEtcConfig(L"BuySellPriceExchange", L"Market", nullptr, StrValue))
        return false;
    return _wtoi(StrValue) == iMarketId;
}

bool IsMarketBuySellPriceExchanged(const CMerch* pMerch)
{
    return pMerch && IsBuySellPriceExchanged(pMerch->GetMarketId());
}

// ---- geometry ---------------------------------------------------------------------------------------

int CIoViewPrice::CalcRowHeight(int iTextHeight, int eReportType)
{
    // The four stock and expiry types have fixed heights that ignore the measured text. The rest
    // add a sixth of the text height plus a margin of 6, or of that sixth once it reaches 4: text
    // 18 gives 18 + 3 + 6 = 27, text 24 gives 24 + 4 + 4 = 32.
    if (eReportType == ERTStockCn || eReportType == ERTStockHk)
        return 20;
    if (eReportType == ERTExp || eReportType == ERTExpForeign)
        return 32;
    const int iSixth = iTextHeight / 6;
    return iTextHeight + iSixth + (iSixth >= 4 ? iSixth : 6);
}

// Measures the title font, sets the same height on the existing rows and ends with a full layout.
// Call it after the font or the merchandise's kind changes, since the row height depends on both.
void CIoViewPrice::SetGridRowHeight()
{
    if (!GetSafeHwnd())
        return;
    int iTextHeight = 0;
    {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFText));
        iTextHeight = dc.GetTextExtent(CString(L"一二三四")).cy;
        dc.SelectObject(pOld);
    }
    m_iRowHeight = CalcRowHeight(iTextHeight, m_pMerchXml ? int(GetMerchKind(m_pMerchXml)) : int(kNoMerchKind));
    // FitCellsToWidth uses this value as its floor. It may raise m_iRowHeight for tall texts, and
    // this copy lets the rows come back down when the texts get smaller.
    m_iBaseRowHeight = m_iRowHeight;
    if (m_GridCtrl.GetSafeHwnd())
        for (int i = 0; i < m_GridCtrl.GetRowCount(); ++i)
            m_GridCtrl.SetRowHeight(i, m_iRowHeight);
    // FitCellsToWidth repeats this formula when it changes the row height, so the two places must
    // agree.
    m_iBoxHeight = m_iRowHeight + 10;
    RecalcLayout();
}

// The width comes from font 0 and not from the cell texts; the height is the sum of tab strip,
// boxes and rows. Until the grid has rows and columns the result is (0, 0) and pfCharWidth is not
// written, so a caller must initialise its variable.
CSize CIoViewPrice::CalcPanelSize(float* pfCharWidth)
{
    if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 0 || m_GridCtrl.GetColumnCount() <= 0)
        return CSize(0, 0);
    int w3 = 0;
    {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
        w3 = dc.GetTextExtent(CString(L"一二三")).cx;
        dc.SelectObject(pOld);
    }
    if (pfCharWidth)
        *pfCharWidth = float(w3) / 3.f;
    // Room for twelve characters plus 15 percent: three characters measuring 48 pixels give 48 * 4
    // * 1.15, cut to 220.
    const float fFour = float(w3) * 4.f;
    const int cx = int(double(fFour) * 1.15);

    int cy = kTabHeight;
    if (IsBuySellBoxKind() && !m_bShowBuySellCustom)
        cy += m_iBoxHeight;
    cy += m_GridCtrl.GetRowCount() * m_iRowHeight;

    // The market-overview page gives the panel a little more room under its rows.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) {
        if (auto* pActive = DYNAMIC_DOWNCAST(CMPIChildFrame, pMain->MDIGetActive())) {
            // The page is recognised by its name in the current language, and it is the active MDI
            // child that is asked, so the preferred height can change with the active page.
            if (pActive->GetCfmName() == CLanguage::GetInistance().TranslateText(L"IoViewPrice_4600_0", L"大盘分析"))
                cy += 40;
        }
    }
    return CSize(cx, cy);
}

// Places everything from top to bottom: column widths first, then the tab strip, the boxes and the
// grid. The preferred width is a minimum; a wider client area stretches the columns.
void CIoViewPrice::RecalcLayout()
{
    if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd())
        return;
    float fCharWidth = 0;
    int w = CalcPanelSize(&fCharWidth).cx;
    const CRect& rcBase = m_RectClient;
    if (rcBase.Width() > w)
        w = rcBase.Width();
    const double cw = fCharWidth;

    switch (m_GridCtrl.GetColumnCount()) {
    case 2: {
        // The second column takes the odd pixel of an odd width.
        const int half = w / 2;
        m_GridCtrl.SetColumnWidth(0, half);
        m_GridCtrl.SetColumnWidth(1, w - half);
        break;
    }
    case 4: {
        const int half = w / 2;
        // Within each half the title column gives up half a character to its value: with w = 300
        // and 16-pixel characters the widths are 67, 83, 67, 83.
        const int c0 = int(half / 2.0 - cw / 2.0);
        const int c2 = int((w - half) / 2.0 - cw / 2.0);
        m_GridCtrl.SetColumnWidth(0, c0);
        m_GridCtrl.SetColumnWidth(1, half - c0);
        m_GridCtrl.SetColumnWidth(2, c2);
        m_GridCtrl.SetColumnWidth(3, half - c2);
        break;
    }
    case 6: {
        // Titles get three characters plus 2 pixels and the values share the rest, but no less
        // than a sixth of the width. With 16-pixel characters n is 50: w = 600 gives v = 150,
        // while w = 240 gives 30, which is raised to 40.
        const int n = int(cw * 3 + 2);
        int v = (w - 3 * n) / 3;
        if (6 * v < w)
            v = w / 6;
        for (int c = 0; c < 6; ++c)
            m_GridCtrl.SetColumnWidth(c, (c % 2) ? v : n);
        break;
    }
    default:
        break;
    }
    // This must come before the rectangles below, because it can change m_iRowHeight and
    // m_iBoxHeight, from which they are computed.
    FitCellsToWidth(w);

    const int left = rcBase.left;
    const int top = rcBase.top;
    MoveTabStrip(CRect(left, top, left + w, top + kTabHeight));
    const int y0 = top + kTabHeight;

    if (IsBuySellBoxKind() && !m_bShowBuySellCustom) {
        m_rectLeftBox = CRect(rcBase.left, y0, rcBase.left + rcBase.Width() / 2, y0 + m_iBoxHeight);
        m_rectRightBox = CRect(m_rectLeftBox.right, y0, rcBase.right, y0 + m_iBoxHeight);
    } else {
        // Empty rectangles are the sign that no boxes are shown; the grid's top edge below,
        // OnPaint and OnEraseBkgnd all test for them.
        m_rectLeftBox.SetRectEmpty();
        m_rectRightBox.SetRectEmpty();
    }

    CRect rcGrid;
    GetClientRect(&rcGrid);
    rcGrid.top = m_rectLeftBox.IsRectEmpty() ? y0 : m_rectLeftBox.bottom;
    const int iSpace = rcGrid.bottom - rcGrid.top;
    // The grid ends after its last row, or at the bottom of the client area when the rows need
    // more than that.
    rcGrid.bottom = rcGrid.top + std::min(m_GridCtrl.GetRowCount() * m_iRowHeight, iSpace);
    // OnEraseBkgnd fills what lies to the right of and below this rectangle, so it has to follow
    // the grid's position.
    m_rectContent = CRect(left, top, rcGrid.right + 1, rcGrid.bottom);
    m_GridCtrl.MoveWindow(&rcGrid, TRUE);
}

// ---- every text inside its cell ------------------------------------------------------------------------
//
// The widths above are the panel's own proportions. A title that is wider than three characters
// of font 0 with its margins (three-character titles in the title font), or a value longer than
// its share, would be cut: then each column takes its widest text and the value columns share
// what is left; when even that is wider than the panel, the cells take the next smaller font.

void CIoViewPrice::CapCellFont(LOGFONT& lf) const
{
    // The sign of lfHeight is kept because GDI reads a negative value as character height and a
    // positive one as cell height. With a cap of 14, -18 becomes -14 and -12 stays.
    if (m_iFontCap > 0 && std::abs(lf.lfHeight) > m_iFontCap)
        lf.lfHeight = lf.lfHeight < 0 ? -m_iFontCap : m_iFontCap;
}

void CIoViewPrice::MeasureCells(std::vector<int>& aNeed, int& iTextHeight)
{
    const int nCols = m_GridCtrl.GetColumnCount();
    aNeed.assign(size_t(std::max(nCols, 0)), 0);
    iTextHeight = 0;
    CClientDC dc(&m_GridCtrl);
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
        for (int c = 0; c < nCols; ++c) {
            CGridCellBase* pCell = m_GridCtrl.GetCell(r, c);
            // Empty cells claim no space, so a column without text reports a need of 0.
            if (!pCell || CString(pCell->GetText()).IsEmpty())
                continue;
            aNeed[size_t(c)] = std::max<int>(aNeed[size_t(c)], pCell->GetCellExtent(&dc).cx);
            iTextHeight = std::max<int>(iTextHeight, pCell->GetTextExtent(pCell->GetText(), &dc).cy);
        }
}

// Compares the needs with the widths and heights now set in the grid, without changing anything.
// The tallest text of the whole grid is held against each row. Without a grid window the answer is
// true, so KeepCellsFitting does nothing.
bool CIoViewPrice::CellsFit()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return true;
    std::vector<int> aNeed;
    int iTextHeight = 0;
    MeasureCells(aNeed, iTextHeight);
    // A cell is drawn inside its grid lines.
    const bool bLines = m_GridCtrl.IsShowGridLine() != FALSE;
    // With vertical lines on, a column 60 pixels wide has room for 59.
    const int iVert = bLines && (m_GridCtrl.GetGridLines() & GVL_VERT) ? 1 : 0;
    const int iHorz = bLines && (m_GridCtrl.GetGridLines() & GVL_HORZ) ? 1 : 0;
    for (size_t c = 0; c < aNeed.size(); ++c)
        if (aNeed[c] > m_GridCtrl.GetColumnWidth(int(c)) - iVert)
            return false;
    for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
        if (iTextHeight > m_GridCtrl.GetRowHeight(r) - iHorz)
            return false;
    return true;
}

// Each pass measures the texts, settles the row height and keeps the present column widths if they
// suffice. Otherwise it computes widths from the texts, and when their sum exceeds iWidth it
// lowers the font cap, rewrites the cells and measures again.
void CIoViewPrice::FitCellsToWidth(int iWidth)
{
    const int nCols = m_GridCtrl.GetColumnCount();
    if (m_bFitting || nCols <= 0 || m_GridCtrl.GetRowCount() <= 0)
        return;
    const bool bLines = m_GridCtrl.IsShowGridLine() != FALSE;
    const int iVert = bLines && (m_GridCtrl.GetGridLines() & GVL_VERT) ? 1 : 0;
    const int iHorz = bLines && (m_GridCtrl.GetGridLines() & GVL_HORZ) ? 1 : 0;
    // Each step down takes the next smaller font; the list of sizes is short.
    for (int iStep = 0; iStep < 32; ++iStep) {
        std::vector<int> aNeed;
        int iTextHeight = 0;
        MeasureCells(aNeed, iTextHeight);
        // Rows as the layout wants them, taller where the texts need it.
        const int iRowHeight = std::max(m_iBaseRowHeight, iTextHeight + iHorz);
        if (iRowHeight != m_iRowHeight) {
            m_iRowHeight = iRowHeight;
            m_iBoxHeight = m_iRowHeight + 10;
            for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
                m_GridCtrl.SetRowHeight(r, m_iRowHeight);
        }
        // The widths set by RecalcLayout stay as they are when nothing is cut.
        if (CellsFit())
            return;
        // Titles stand in the even columns: one width for all of them, as in the panel's own
        // proportions; the values take their widest texts and share the rest.
        int iTitle = 0;
        for (int c = 0; c < nCols; c += 2)
            iTitle = std::max(iTitle, aNeed[size_t(c)] + iVert);
        std::vector<int> aWidth(size_t(nCols), 0);
        int iSum = 0, nValueCols = 0;
        for (int c = 0; c < nCols; ++c) {
            aWidth[size_t(c)] = c % 2 ? aNeed[size_t(c)] + iVert : iTitle;
            iSum += aWidth[size_t(c)];
            nValueCols += c % 2;
        }
        // The tallest font among the cells with text is the one to step down from; a step below it
        // also brings larger cells to the common cap.
        int iFont = 0;
        for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
            for (int c = 0; c < nCols; ++c)
                if (CGridCellBase* pCell = m_GridCtrl.GetCell(r, c))
                    if (const LOGFONT* plf = pCell->GetFont(); plf && !CString(pCell->GetText()).IsEmpty())
                        iFont = std::max<int>(iFont, std::abs(plf->lfHeight));
        // A result of 0, or one not below the present size, means there is no further step, and
        // the test below then ends the search.
        const int iSmaller = iFont > 0 ? int(std::abs(CFaceScheme::Instance()->GetFontHeight(FALSE, -iFont))) : 0;
        if (iSum <= iWidth || iSmaller <= 0 || iSmaller >= iFont) {
            // Room for every text (or none smaller to take): the value columns share the rest.
            const int iRest = std::max(0, iWidth - iSum);
            // The leftmost value columns take the remainder: 20 spare pixels over three columns
            // become 7, 7 and 6. The loop body runs only if a value column exists, so the division
            // never has a zero divisor.
            for (int c = 1, k = 0; c < nCols; c += 2, ++k)
                aWidth[size_t(c)] += iRest / nValueCols + (k < iRest % nValueCols ? 1 : 0);
            if (nValueCols == 0 && iRest > 0)
                aWidth[0] += iRest;
            for (int c = 0; c < nCols; ++c)
                m_GridCtrl.SetColumnWidth(c, aWidth[size_t(c)]);
            return;
        }
        m_iFontCap = iSmaller;
        // While this is set, FitCellsToWidth and KeepCellsFitting return at once, so rewriting the
        // cells cannot start a second fit inside this one.
        m_bFitting = true;
        RewriteCells();
        m_bFitting = false;
    }
}

// Titles come first, then the small-screen font, then the values. Values are written only while
// the merchandise's kind is the one the grid was built for; for another kind the row positions
// would not match.
void CIoViewPrice::RewriteCells()
{
    if (!m_GridCtrl.GetSafeHwnd())
        return;
    InitGridTitles();
    ApplySmallScreenFont();
    if (m_pMerchXml && GetMerchKind(m_pMerchXml) == m_eReportType)
        WriteValueCells(nullptr);
}

// The layout runs again only when a text has outgrown its cell. Texts that become shorter leave
// the widths alone.
void CIoViewPrice::KeepCellsFitting()
{
    if (!m_bFitting && !CellsFit())
        RecalcLayout();
}

void CIoViewPrice::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CIoViewBase::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    CPlexarView* pView = FindParentPlexarView(this);
    if (!pView || !pView->m_bMinMax)
        return;
    // An unbuilt grid gives (0, 0), which becomes (0, 5) on the next line; it is the test of cx
    // that then leaves the limits untouched.
    CSize size = CalcPanelSize();
    size.cy += 5;
    if (size.cx > 0 && size.cy > 0) {
        // Equal minimum and maximum fix the height, while the width gets a lower bound only.
        lpMMI->ptMaxTrackSize.y = size.cy;
        lpMMI->ptMinTrackSize.y = size.cy;
        lpMMI->ptMinTrackSize.x = size.cx;
    }
}

// ---- painting -----------------------------------------------------------------------------------------

void CIoViewPrice::OnPaint()
{
    // Constructed before any return, because it validates the update region; without it Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // During a drag the redraw is locked and nothing is drawn; the first paint after it passes
    // this test and unlocks.
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!IsBuySellBoxKind() || m_rectLeftBox.IsRectEmpty() || m_rectRightBox.IsRectEmpty() || !m_pMerchXml ||
        !m_pMerchXml->m_pRealtimePrice)
        return;
    DrawBuySellBoxes(dc);
}

// The caller must have checked the merchandise and its realtime price, as OnPaint does; both are
// dereferenced here without a test.
void CIoViewPrice::DrawBuySellBoxes(CDC& dc)
{
    dc.SetBkColor(GetIoViewColor(ESCBackground));
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcBoxes(m_rectLeftBox.left, m_rectLeftBox.top, m_rectRightBox.right, m_rectLeftBox.bottom);
    CMemDC dcMem(&dc, &rcBoxes);
    dcMem.FillSolidRect(rcBoxes, GetIoViewColor(ESCBackground));
    dcMem.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dcMem.SelectObject(&m_fontBig);
    const COLORREF clrOld = dcMem.GetTextColor();

    const CRealtimePrice& Price = *m_pMerchXml->m_pRealtimePrice;
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;

    const CString StrSell = CLanguage::GetInistance().TranslateText(L"IoViewPrice_250_0", L"卖");
    dcMem.SetTextColor(GetIoViewColor(ESCFall));
    // The label stands at the outer edge and the best ask is centred in what remains of the box.
    // The right box mirrors this with the best bid.
    CRect rcLeft = m_rectLeftBox;
    dcMem.DrawText(StrSell, rcLeft, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const int iLabel = dcMem.GetTextExtent(StrSell).cx;
    CRect rcSellValue = m_rectLeftBox;
    rcSellValue.left += iLabel;
    dcMem.DrawText(Float2String(Price.GetSellPrice(0), iDec, false, true, false), rcSellValue,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    const CString StrBuy = CLanguage::GetInistance().TranslateText(L"IoViewPrice_240_0", L"买");
    dcMem.SetTextColor(GetIoViewColor(ESCRise));
    CRect rcRight = m_rectRightBox;
    dcMem.DrawText(StrBuy, rcRight, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    CRect rcBuyValue = m_rectRightBox;
    // The left label's width is used here too, so both values lose the same amount of room.
    rcBuyValue.right -= iLabel;
    dcMem.DrawText(Float2String(Price.GetBuyPrice(0), iDec, false, true, false), rcBuyValue,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    CPen pen(PS_SOLID, 1, GetIoViewColor(ESCBorder));
    CPen* pOldPen = dcMem.SelectObject(&pen);
    // The last pixel row inside the boxes, since a rectangle's bottom is exclusive and the grid
    // starts there.
    dcMem.MoveTo(m_rectLeftBox.left, m_rectLeftBox.bottom - 1);
    dcMem.LineTo(m_rectRightBox.right, m_rectLeftBox.bottom - 1);
    // The pen is destroyed before dcMem, so it has to be deselected first.
    dcMem.SelectObject(pOldPen);

    dcMem.SetTextColor(clrOld);
    dcMem.SelectObject(pOldFont);
}

// Fills just the parts outside the content, plus the boxes, which OnPaint may leave undrawn when
// there is no price. TRUE tells Windows that the background is done.
BOOL CIoViewPrice::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_rectContent.right < rc.right)
        pDC->FillSolidRect(CRect(m_rectContent.right, rc.top, rc.right, rc.bottom), GetIoViewColor(ESCBackground));
    if (m_rectContent.bottom < rc.bottom)
        pDC->FillSolidRect(CRect(rc.left, m_rectContent.bottom, rc.right, rc.bottom), GetIoViewColor(ESCBackground));
    // The top band belongs to the tab strip; until the strip paints itself it shows the background.
    if (!HasTabStripWindow())
        pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, std::min<int>(rc.bottom, rc.top + kTabHeight)),
                           GetIoViewColor(ESCBackground));
    if (!m_rectLeftBox.IsRectEmpty())
        pDC->FillSolidRect(CRect(m_rectLeftBox.left, m_rectLeftBox.top, m_rectRightBox.right, m_rectLeftBox.bottom),
                           GetIoViewColor(ESCBackground));
    return TRUE;
}

// ---- mouse, keys and menu ---------------------------------------------------------------------------

void CIoViewPrice::OnLButtonDown(UINT nFlags, CPoint point)
{
    // This and the next two handlers call CWnd directly and so bypass any handling in CIoViewBase.
    CWnd::OnLButtonDown(nFlags, point);
}

void CIoViewPrice::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
}

void CIoViewPrice::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
}

BOOL CIoViewPrice::PreTranslateMessage(MSG* pMsg)
{
    // The tip sees the message first, but its answer is ignored and the base class decides.
    if (m_TipWnd.GetSafeHwnd() && m_TipWnd.IsWindowVisible())
        m_TipWnd.PreTranslateMessage(pMsg);
    return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewPrice::TestKeyDown(UINT, UINT, UINT)
{
    return 0;
}

BOOL CIoViewPrice::GetStdMenuEnable(MSG*)
{
    return 0;
}

void CIoViewPrice::OnGridRClick(NMHDR*, LRESULT* pResult)
{
    ShowContextMenu();
    if (pResult)
        *pResult = 0;
}

void CIoViewPrice::OnGridClick(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
}

void CIoViewPrice::OnGridDblClick(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
}

void CIoViewPrice::OnGridBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    // A negative result makes the grid refuse to open its cell editor, so the cells stay read-only
    // for the user.
    if (pResult)
        *pResult = -1;
}

// Loads the menu, adds the list of views to its insert entry, removes what the frame does not
// allow and shows it at the cursor. If the insert entry is not found, no menu appears at all.
void CIoViewPrice::ShowContextMenu()
{
    CNewMenu menu;
    if (!menu.LoadMenu(kMenuPrice))
        return;
    CNewMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // Only the pop-up's own level: the split pop-up holds no insert list.
    const CString StrInsert = CLanguage::GetInistance().TranslateText(L"IoViewPrice_4346_0", L"插入内容");
    CNewMenu* pInsert = nullptr;
    for (int i = 0; i < int(pPopup->GetMenuItemCount()) && !pInsert; ++i) {
        CString StrText;
        pPopup->GetMenuText(UINT(i), StrText, MF_BYPOSITION);
        // An entry with this text but no submenu yields null, and the search goes on.
        if (StrText == StrInsert)
            pInsert = pPopup->GetSubMenu(i);
    }
    if (!pInsert)
        return;
    AppendIoViewsMenu(pInsert, IsLockedSplit());

    if (CMPIChildFrame* pFrame = FindParentChildFrame(this)) {
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, {});
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }

    CPoint pt;
    GetCursorPos(&pt);
    // The main window is the owner and receives the chosen command. The call returns after the
    // menu has closed, so it can be destroyed next.
    pPopup->TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, AfxGetMainWnd());
    menu.DestroyMenu();
}
