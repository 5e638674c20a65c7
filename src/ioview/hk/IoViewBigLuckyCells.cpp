// The panel's main grid: merged ranges, borders, margins, fonts and sizes; the quote rows
// (title, indicative price, price block, levels, comparisons, spread, trades, month high and
// low) and the reference rows (finance or warrant figures, free text, summary, A share,
// linked warrants by pages).
#include "ioview/hk/IoViewBigLucky.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "ctrlpack/GridCellPercent.h"
#include "ctrlpack/GridCellTick.h"
#include "ioview/hk/HkPanelText.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <ctime>

namespace {

// These are sums of the DrawText bits spelled out in BlckFinance below: 2048 + 32 + 4 is no
// prefix, single line and vertical centring, and adding 0, 1 or 2 picks left, centre or right.
// BlckTopRight, 2082, lacks the 4, so its text stays at the top of the cell.
constexpr UINT BlckLeft = 2084;
constexpr UINT BlckCentre = 2085;
constexpr UINT BlckRight = 2086;
constexpr UINT BlckTopRight = 2082;
constexpr UINT BlckRightLine = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;           // 38
constexpr UINT BlckFinance = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT;  // 2086
constexpr UINT BlckFreeText = DT_SINGLELINE | DT_NOPREFIX | DT_CENTER;

// Both corners belong to the range: {0, 1, 0, 3} joins columns 1, 2 and 3 of row 0.
struct BlcT_Range {
    int r1, c1, r2, c2;
};

// The fill methods rely on these ranges: the trades take columns 4 and 5 of rows 5 to 14, the
// summary leaves column 7 of row 27 to its details link, and rows 28 to 30 keep column 0 apart for
// the page buttons. A changed range needs the same change in the row and column numbers used
// below.
const BlcT_Range BlckMerges[] = {
    {0, 1, 0, 3},   {1, 1, 1, 3},   {0, 5, 0, 7},   {1, 5, 1, 7},   {2, 4, 2, 5},   {3, 4, 4, 4},
    {3, 5, 4, 5},   {3, 6, 4, 6},   {3, 7, 4, 7},   {5, 4, 5, 5},   {6, 4, 6, 5},   {7, 4, 7, 5},
    {8, 4, 8, 5},   {9, 4, 9, 5},   {10, 4, 10, 5}, {11, 4, 11, 5}, {12, 4, 12, 5}, {13, 4, 13, 5},
    {14, 4, 14, 5}, {15, 1, 15, 6}, {27, 0, 27, 6}, {28, 1, 28, 7}, {29, 1, 29, 7}, {30, 1, 30, 7},
};

// The smallest width of each column, indexed by column number. If kCols grows without new values
// here, the added columns get a minimum of 0.
const int BlckMinWidths[CIoViewBigLucky::kCols] = {108, 87, 143, 73, 80, 84, 101, 108};

CString BlcNum(double f, int iDec)
{
    return Float2String(f, iDec, false, true, false);
}

CString BlcNumCn(double f, int iDec)
{
    return Float2String_Cn(f, iDec, false, true, false);
}

// A value that differs from the text before flashes, the first one of a merchandise too.
void BlcSetText(CGridCellBase* pCell, const CString& Str)
{
    pCell->SetText(Str, TRUE);
}

// Folds three cases into one null result: no merchandise, no finance record, or a record that is
// still empty. Callers therefore test a single pointer before reading figures.
const CFinanceDataNew* BlcFinanceOf(const CMerch* pMerch)
{
    return pMerch && pMerch->m_pFinanceData && !pMerch->m_pFinanceData->IsEmpty() ? pMerch->m_pFinanceData : nullptr;
}

} // namespace

// ---- geometry ---------------------------------------------------------------------------------------------

void CIoViewBigLucky::MergeMainCells()
{
    AutoSizeMainColumns();
    for (const BlcT_Range& r : BlckMerges)
        m_GridMain.MergeCells(r.r1, r.c1, r.r2, r.c2);
    m_GridMain.SetIgnoreHideTextFlag(TRUE);
}

// Each number is a set of flag bits, so 68 gives a cell both 64 and 4, and 136 both 128 and 8.
// Several loops reach the same cell; (14, 4), for example, gets 64 with the row, then 68, then 4.
// ResetGrid runs this again after it has cleared the texts.
void CIoViewBigLucky::SetMainCellBorders()
{
    // Cells that are missing or of another class are skipped, so the loops need no checks of their
    // own.
    auto Flag = [](CGridCtrlSys& Grid, int r, int c, DWORD dwFlag) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(r, c)))
            pCell->SetCellRectDrawFlag(dwFlag, 0);
    };
    CGridCtrlSys& G = m_GridMain;
    const int iRows = G.GetRowCount(), iCols = G.GetColumnCount();
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iCols; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(G.GetCell(r, c)))
                pCell->SetCellRectDrawFlag(0, 1);
    for (int r : {1, 14, 15, 25, 26, 27})
        for (int c = 0; c < iCols; ++c)
            Flag(G, r, c, 64);
    for (int r : {2, 3})
        for (int c = 4; c <= 7; ++c)
            Flag(G, r, c, 64);
    for (int r = 5; r <= 14; ++r) {
        // The trade cells get their class here, before the flag, so that the flag goes to the cell
        // object that is in place after the change. FitTickColumns measures cells of this class
        // alone.
        G.SetCellType(r, 4, RUNTIME_CLASS(CGridCellTick));
        Flag(G, r, 4, r == 14 ? 68 : 4);
    }
    for (const auto& rc : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 4}})
        Flag(G, rc.first, rc.second, 4);
    for (int r : {3, 4})
        for (int c : {4, 6})
            Flag(G, r, c, 4);
    for (int r = 2; r <= 14; ++r)
        for (int c : {1, 3, 5})
            Flag(G, r, c, 4);
    for (int r = 5; r <= 14; ++r)
        Flag(G, r, 4, 4);
    for (int r = 16; r <= 25; ++r)
        Flag(G, r, 3, 4);
    for (int c = 0; c <= 6; ++c)
        Flag(G, 26, c, 4);
    for (int r = 28; r <= 30; ++r)
        Flag(G, r, 0, 4);
    for (int r = 0; r < iRows; ++r) {
        Flag(G, r, 0, 2);
        Flag(G, r, 7, 8);
    }
    for (const auto& rc : {std::pair{0, 4}, {1, 4}, {15, 4}, {28, 1}, {29, 1}})
        Flag(G, rc.first, rc.second, 8);
    Flag(G, 30, 1, 136);
    for (int c = 0; c < iCols; ++c)
        Flag(G, 30, c, 128);
    for (int c = 0; c < m_GridVcmCas.GetColumnCount(); ++c) {
        Flag(m_GridVcmCas, 0, c, 16);
        Flag(m_GridVcmCas, 12, c, 64);
    }
    for (int r = 0; r < m_GridVcmCas.GetRowCount(); ++r)
        for (int c = 0; c < m_GridVcmCas.GetColumnCount(); ++c)
            Flag(m_GridVcmCas, r, c, 4);
}

// The rectangles are insets in the order left, top, right, bottom. A right inset of 10 keeps
// right-aligned figures off the border, and a left inset of 10 does the same for column 2 and for
// the trades in column 4.
void CIoViewBigLucky::SetMainCellMargins()
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return;
    auto Inset = [this](int r, int c, const CRect& rc) {
        if (CGridCellBase* pCell = m_GridMain.GetCell(r, c))
            pCell->SetTextInset(rc);
    };
    for (int r = 2; r <= 14; ++r) {
        if (r == 7) {
            Inset(r, 0, CRect(0, 0, 10, 0));
            Inset(r, 3, CRect(0, 0, 10, 0));
        } else {
            Inset(r, 1, CRect(0, 0, 10, 0));
            Inset(r, 3, CRect(0, 0, 10, 0));
        }
        Inset(r, 2, CRect(10, 0, 0, 0));
    }
    for (int r = 5; r <= 14; ++r)
        Inset(r, 4, CRect(10, 0, 0, 0));
}

// Empties the main grid and then rebuilds what does not depend on a new quote. The order matters:
// the captions and title rows must come after the clearing loop, which would otherwise wipe them.
void CIoViewBigLucky::ResetGrid()
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return;
    for (int r = 0; r < m_GridMain.GetRowCount(); ++r)
        for (int c = 0; c < m_GridMain.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_GridMain.GetCell(r, c)) {
                pCell->SetText(L"");
                // A trade cell keeps its left and right texts apart from the plain text, so
                // clearing the plain text alone would leave the old trade on view.
                if (auto* pTick = dynamic_cast<CGridCellTick*>(pCell)) {
                    pTick->SetLeftText(L"");
                    pTick->SetRightText(L"");
                }
            }
    SetGridCaptions();
    FillTitleRows();
    SetMainCellBorders();
}

// Derives the title and box fonts from the view's normal font, or from the face scheme's if the
// view has none. With neither, it returns early and the fonts made before stay in use. The view
// owns both results and replaces them on each call.
void CIoViewBigLucky::CreateFonts()
{
    const LOGFONT* pBase = GetIoViewFont(ESFNormal);
    if (!pBase)
        pBase = CFaceScheme::Instance()->GetSysFont(ESFNormal);
    if (!pBase)
        return;
    LOGFONTW lfTitle = *pBase;
    // The product is cut towards zero, so a height of -12 becomes -15, from -15.6. The sign is
    // kept, and with it the meaning of the height.
    lfTitle.lfHeight = LONG(lfTitle.lfHeight * 1.3);
    lfTitle.lfWeight = 800;
    delete m_pFontTitle;
    m_pFontTitle = new LOGFONTW(lfTitle);

    LOGFONTW lfBox = *pBase;
    lfBox.lfWeight += 100;
    // Six units larger: a negative height counts the character height, a positive the cell's.
    lfBox.lfHeight = lfBox.lfHeight < 0 ? lfBox.lfHeight - 6 : lfBox.lfHeight + 6;
    if (m_pFontBox) {
        // The GDI font is released before its wrapper is deleted, so repeated calls do not pile up
        // font handles.
        m_pFontBox->DeleteObject();
        delete m_pFontBox;
    }
    m_pFontBox = new CFont;
    m_pFontBox->CreateFontIndirect(&lfBox);
}

// Measures one line of text in the normal font and adds 10 for spacing. It needs a window for the
// device context and leaves the height as it was without one. If no font is found, the context's
// own default font is measured.
void CIoViewBigLucky::CalcHeadHeight()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CFont* pOld = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOld = dc.SelectObject(pFont);
    m_iHeadHeight = dc.GetTextExtent(L"测试").cy + 10;
    // The old font goes back before dc is destroyed, since a GDI font should not stay selected in
    // a context that is released.
    if (pOld)
        dc.SelectObject(pOld);
}

// Sizes columns by content first and widens for the trades second, because the automatic sizing
// would undo the widening. The layout is recalculated last, even when neither grid exists yet, so
// it works with the final widths.
void CIoViewBigLucky::AutoSizeMainColumns()
{
    if (::IsWindow(m_GridMain.GetSafeHwnd()) && m_GridMain.GetColumnCount() > 0) {
        m_GridMain.AutoSizeAllColumns(20, 20);
        FitTickColumns();
    }
    if (::IsWindow(m_GridVcmCas.GetSafeHwnd()) && m_bVcmCasSupported && m_bVcmCasWanted)
        m_GridVcmCas.ExpandColumnsToFit(TRUE);
    RecalcLayout(FALSE);
}

void CIoViewBigLucky::FitTickColumns()
{
    // The grid sizes its columns without the merged ranges: the trades span columns 4 and 5,
    // which together take the widest trade.
    if (m_GridMain.GetRowCount() < kRows || m_GridMain.GetColumnCount() < kCols)
        return;
    CClientDC dc(&m_GridMain);
    int iNeed = 0;
    for (int r = 5; r <= 14; ++r)
        if (auto* pTick = dynamic_cast<CGridCellTick*>(m_GridMain.GetCell(r, 4)))
            if (!pTick->GetLeftText().IsEmpty() || !pTick->GetRightText().IsEmpty())
                iNeed = std::max(iNeed, int(pTick->GetCellExtent(&dc).cx) + 10);
    const int iHave = m_GridMain.GetColumnWidth(4) + m_GridMain.GetColumnWidth(5);
    // Column 5 takes the whole shortfall. With columns of 80 and 84 and a trade that needs 200, it
    // grows by 36 to 120. Columns that are already wide enough are left alone, so this step does
    // not shrink anything.
    if (iNeed > iHave)
        m_GridMain.SetColumnWidth(5, m_GridMain.GetColumnWidth(5) + iNeed - iHave);
}

// Gives each column the larger of its minimum and its virtual width, then lets the trades widen
// column 5. AutoSizeMainColumns is the counterpart without minimum widths, used once there is a
// price to measure.
void CIoViewBigLucky::SetMainColumnWidths()
{
    const int iCols = m_GridMain.GetColumnCount();
    // The upper limit on iCols keeps the index inside BlckMinWidths, which has kCols entries.
    if (!::IsWindow(m_GridMain.GetSafeHwnd()) || m_bBrokerMode || iCols < 1 || iCols > kCols)
        return;
    for (int c = 0; c < iCols; ++c)
        m_GridMain.SetColumnWidth(c, std::max(BlckMinWidths[c], m_GridMain.GetColumnVirtualWidth(c)));
    FitTickColumns();
    m_GridMain.Refresh();
}

// Row 2 sets the height for row 3 and rows 16 to 24. AutoSizeRows must run first, since it
// supplies that height and would overwrite the fixed ones. Row 3 also holds prices in the title
// font, which could otherwise make it taller than its neighbours.
void CIoViewBigLucky::AdjustRowHeights()
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows)
        return;
    m_GridMain.AutoSizeRows();
    const int h = m_GridMain.GetRowHeight(2);
    m_GridMain.SetRowHeight(3, h);
    for (int r = 16; r <= 24; ++r)
        m_GridMain.SetRowHeight(r, h);
}

// A bar shows when the content exceeds the client area in its direction; an exact fit needs none.
// Each direction is judged by the client size as it is at the time of the call.
void CIoViewBigLucky::UpdateMainScrollBars()
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()) || m_bBrokerMode)
        return;
    CRect rc;
    m_GridMain.GetClientRect(&rc);
    m_ScrollMainV.ShowWindow(rc.Height() < m_GridMain.GetVirtualHeight() ? SW_SHOW : SW_HIDE);
    m_ScrollMainH.ShowWindow(rc.Width() < m_GridMain.GetVirtualWidth() ? SW_SHOW : SW_HIDE);
}

// Fills the places of hidden scroll bars with the background colour, as a hidden window does not
// paint its own area. Visible bars are skipped so that they are not painted over.
void CIoViewBigLucky::EraseScrollBarAreas(CDC* pDC)
{
    if (!pDC)
        return;
    for (CXScrollBar* pBar : {&m_ScrollMainV, &m_ScrollMainH}) {
        if (!::IsWindow(pBar->GetSafeHwnd()) || pBar->IsWindowVisible())
            continue;
        CRect rc;
        pBar->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while the fill needs those of this view.
        ScreenToClient(&rc);
        pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    }
}

// Any cell of a merged range may be named: the position is first mapped to the cell that stands
// for the range, so text, format and colours land where the grid draws them. iColor is a colour
// number of the scheme, not an RGB value. With bTitleFont false the cell keeps the font it has.
void CIoViewBigLucky::SetMergeCellText(int iRow, int iCol, const CString& StrText, int iColor, UINT nFormat,
                                       bool bTitleFont)
{
    const CCellID Id = m_GridMain.GetMergeCellID(CCellID(iRow, iCol));
    auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(Id));
    if (!pCell)
        return;
    if (bTitleFont && m_pFontTitle)
        pCell->SetFont(m_pFontTitle);
    pCell->SetDefaultBkColor(ESCBackground);
    pCell->SetFormat(nFormat);
    pCell->SetDefaultTextColor(iColor);
    m_GridMain.SetMergeCellBkColor(Id.row, Id.col, GetIoViewColor(ESCBackground));
    pCell->SetText(StrText);
}

// ---- quote rows ---------------------------------------------------------------------------------------------

void CIoViewBigLucky::FillTitleRows()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows)
        return;
    auto Title = [this](int r, int c, const CString& Str) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetFormat(BlckCentre);
        if (m_pFontTitle)
            pCell->SetFont(m_pFontTitle);
        pCell->SetDefaultTextColor(ESCPanelTitle);
        pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetText(Str);
    };
    CString StrCode = pMerch->GetCode();
    // Leading zeros are dropped for display, so 00700 shows as 700.
    StrCode.TrimLeft(L'0');
    Title(0, 0, StrCode);
    Title(1, 0, HkVcmCasMarker(pMerch));
    CString StrName;
    // In English the name stays empty, and the merged name cell is still written, which removes
    // the name of the merchandise shown before.
    if (!CLanguage::GetInistance().isEnglish()) {
        StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
        StrName.Trim();
    }
    SetMergeCellText(0, 1, StrName, ESCPanelTitle, BlckCentre, true);
    auto Right = [this](int r, int c, const CString& Str) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, c))) {
            pCell->SetFormat(BlckRight);
            pCell->SetDefaultTextColor(ESCPanelTitle);
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetText(Str);
        }
    };
    Right(13, 1, Float2DelvoString2(BeShortShow() != FALSE, float(pMerch->m_MerchInfo.m_iVolScale), 0, true, false));
    // The record is read without the emptiness test of BlcFinanceOf, so the currency shows even
    // while the figures are still empty.
    Right(14, 1, pMerch->m_pFinanceData ? pMerch->m_pFinanceData->m_StrCurrency : CString());
}

// Writes the whole quote block from one price record. It returns FALSE when nothing could be
// shown: in broker mode, with a grid that is too small, or without a price. bRepaint controls the
// invalidation and also the one-time column sizing at the end.
BOOL CIoViewBigLucky::FillPriceRows(BOOL bRepaint)
{
    if (m_bBrokerMode || !::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows ||
        m_GridMain.GetColumnCount() < kCols)
        return FALSE;
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pRealtimePrice) {
        // Without a price the buy and sell comparison is set to zeros, so it does not go on
        // showing the proportions of earlier merchandise. The columns still get their minimum
        // widths on the first fill.
        FillTradeCompare();
        if (!m_bFirstFillDone) {
            SetMainColumnWidths();
            m_bFirstFillDone = 1;
        }
        return FALSE;
    }
    // A copy, so that the cells filled from it agree with each other even if the live record
    // changes in between.
    const CRealtimePrice Price = *pMerch->m_pRealtimePrice;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bShort = BeShortShow() != FALSE;
    // The reference for the changes: futures are measured against the previous settlement,
    // everything else against the previous close. Row 5 shows the same value, so the change always
    // matches the reference on view.
    const float p = CReportScheme::IsFuture(GetMerchKind(pMerch)) ? Price.GetPreSettle() : Price.m_fPricePrevClose;
    const float fNew = Price.m_fPriceNew;

    if (m_bVcmCasSupported && m_bVcmCasWanted) {
        FillVcmCasGrid(FALSE);
        if (m_bCasActive && m_hWnd)
            InvalidateRect(m_rcCas);
    }
    auto Value = [this](int r, int c, const CString& Str, int iColor, UINT nFormat = BlckRight, bool bBlink = false) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetFormat(nFormat);
        pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetDefaultTextColor(iColor);
        if (bBlink)
            BlcSetText(pCell, Str);
        else
            pCell->SetText(Str);
    };
    // The changes carry their rise or fall mark: symbol cells colour by it and show the rest.
    auto Signed = [&](int r, const CString& Str) {
        // The cell type is set on each fill because FillFinanceRows may have turned the same cell
        // back into a plain one. It must precede Value, which looks the cell up anew.
        m_GridMain.SetCellType(r, 3, RUNTIME_CLASS(CGridCellSymbol));
        Value(r, 3, Str, ESCPanelValue);
    };

    // The auction's indicative equilibrium price and volume.
    CString StrIep, StrIev;
    // Both 0 and -1 count as no indicative value; the label then stands with nothing behind it.
    // The volume below follows the same rule.
    if (Price.m_fIndicativePrice != 0 && Price.m_fIndicativePrice != -1)
        StrIep = BlcNum(Price.m_fIndicativePrice, d);
    if (Price.m_fIndicativeVolume != 0 && Price.m_fIndicativeVolume != -1)
        StrIev = Float2DelvoString(bShort, Price.m_fIndicativeVolume, d, true);
    CString StrIndicative;
    StrIndicative.Format(L"I EP: %s I EV: %s", StrIep.GetString(), StrIev.GetString());
    SetMergeCellText(1, 1, StrIndicative, ESCPanelTitle, BlckCentre, false);

    Value(2, 1, BlcNumCn(Price.m_fPriceHigh, d), ESCPanelValue);
    Value(3, 1, BlcNumCn(Price.m_fPriceLow, d), ESCPanelValue);
    Value(4, 1, BlcNumCn(Price.m_fPriceOpen, d), ESCPanelValue);
    Value(5, 1, BlcNumCn(p, d), ESCPanelValue);
    Value(6, 1, BlcNum(Price.m_fPriceAvg, d), ESCPanelLabel);
    const CFinanceDataNew* pFinance = BlcFinanceOf(pMerch);
    // Row 8 of column 1 is shared: stocks show price over earnings here, while FillFinanceRows
    // puts the conversion ratio there for other kinds. Without this test the two would overwrite
    // each other.
    if (IsStockMerch()) {
        CString StrPe = L"-";
        if (pFinance) {
            const float fEps = pFinance->GetWord(CFinanceDataNew::EFWEps);
            // A price of 50 with earnings of 2.5 gives 20. Earnings of zero give 0 instead of a
            // division by zero, and missing finance data leaves the dash.
            StrPe = BlcNum(fEps != 0 ? fNew / fEps : 0, d);
        }
        Value(8, 1, StrPe, ESCPanelValue);
    }
    Value(10, 1, Float2DelvoString2(bShort, Price.m_fVolumeTotal, 0, true, false), ESCPanelValue);
    Value(11, 1, Float2DelvoString2(bShort, Price.m_fAmountTotal, 0, true, false), ESCPanelValue);
    Value(12, 1, Float2DelvoString2(bShort, Price.m_fCapticalFlow, 0, true, false), ESCPanelValue);

    // A new price of 0 means there is nothing to compare: the change shows a dash and the
    // percentage stays empty. Otherwise, 102 against a reference of 100 gives a change of 2 and 2
    // percent. The percentage also needs a reference other than 0 as divisor.
    Signed(2, fNew == 0 ? CString(L"-") : Float2SymbolString(fNew - p, 0, d, false, true, false, true));
    Signed(3, fNew == 0 || p == 0 ? CString() : Float2SymbolString((fNew - p) * 100 / p, 0, d, false, true, true, false));
    // The market value is shown in millions, so 5,000,000,000 becomes 5,000 before GetAmountString
    // finishes the text. FillFinanceRows writes the same cell in the same way, and both places
    // must change together.
    if (IsStockMerch())
        Value(4, 3,
              pFinance ? GetAmountString(
                             Float2String(pFinance->GetWord(CFinanceDataNew::EFWMarketValue) / 1000000.0, 0, false, true, false))
                       : CString(),
              ESCPanelValue);
    SetMergeCellText(3, 5, BlcNumCn(fNew, d), ESCPanelValue, BlckCentre, true);

    // For anything but a stock, rows 4 to 6 of column 3 describe the underlying: its price, change
    // and percentage. A stock has market value, shares and an average in these cells, hence the
    // test on the kind.
    if (!IsStockMerch() && m_pMerchUnderlying && m_pMerchUnderlying->m_pRealtimePrice) {
        const CRealtimePrice& Under = *m_pMerchUnderlying->m_pRealtimePrice;
        const float fUnder = Under.m_fPriceNew, fUnderPre = Under.m_fPricePrevClose;
        Value(4, 3, BlcNumCn(fUnder, d), ESCPanelValue);
        Signed(5, fUnder == 0 ? CString(L"-") : Float2SymbolString(fUnder - fUnderPre, 0, d, false, true, false, true));
        Signed(6, fUnder == 0 || fUnderPre == 0
                      ? CString()
                      : Float2SymbolString((fUnder - fUnderPre) * 100 / fUnderPre, 0, d, false, true, true, false));
    }

    FillSpreadCell(bRepaint);

    // The order counts of a side are padded to a common width so that the volumes line up. One
    // count above 99 among the ten levels widens that side to three digits; the other side is
    // judged separately.
    int iBidWidth = 2, iAskWidth = 2;
    for (int i = 0; i < 10; ++i) {
        if (Price.GetBuyOrderCount(i) > 99)
            iBidWidth = 3;
        if (Price.GetSellOrderCount(i) > 99)
            iAskWidth = 3;
    }
    if (auto* pTrade = dynamic_cast<CGridCellPercent*>(m_GridMain.GetCell(0, 5))) {
        pTrade->SetColors(GetIoViewColor(ESCBuySide), GetIoViewColor(ESCSellSide), GetIoViewColor(ESCKeep));
        pTrade->SetValues(Price.m_fBuyVolume, Price.m_fSellVolume, Price.m_fVolumeTotal);
    }
    SetMergeCellText(3, 6, BlcNum(Price.GetBuyPrice(0), d), ESCBuySide, BlckCentre, true);
    SetMergeCellText(3, 7, BlcNum(Price.GetSellPrice(0), d), ESCSellSide, BlckCentre, true);

    // Level i goes to row 4 + i, so level 1 is in row 5 and level 10 in row 14, while the price
    // record counts levels from 0. The same pass adds up the volumes of each side for the order
    // comparison in row 1.
    double fBidSum = 0, fAskSum = 0;
    for (int i = 1; i <= 10; ++i) {
        const int r = 4 + i;
        for (int iSide = 0; iSide < 2; ++iSide) {
            const bool bBid = iSide == 0;
            const float fVolume = bBid ? Price.GetBuyVolume(i - 1) : Price.GetSellVolume(i - 1);
            const int iCount = bBid ? Price.GetBuyOrderCount(i - 1) : Price.GetSellOrderCount(i - 1);
            const CString StrVolume = Float2DelvoString(bShort, fVolume, 0, true);
            CString Str;
            if (iCount > 0)
                Str.Format(bBid ? L"%s(%s) " : L"%s(%s)", StrVolume.GetString(),
                           PadBrokerCount(iCount, bBid ? iBidWidth : iAskWidth).GetString());
            else
                Str.Format(L"%s  ", StrVolume.GetString());
            if (!bBid)
                Str += L"  ";
            // The levels flash when their text changes, unlike the prices above, which are set
            // plainly.
            Value(r, bBid ? 6 : 7, Str, bBid ? ESCBuySide : ESCSellSide, BlckRight, true);
            (bBid ? fBidSum : fAskSum) += fVolume;
        }
    }
    if (auto* pOrder = dynamic_cast<CGridCellIndexScale*>(m_GridMain.GetCell(1, 5))) {
        pOrder->SetBuyColor(GetIoViewColor(ESCBuySide));
        pOrder->SetSellColor(GetIoViewColor(ESCSellSide));
        pOrder->SetBuyData(fBidSum);
        pOrder->SetSellData(fAskSum);
    }

    if (bRepaint) {
        // Column 0 is left out because this method writes nothing there.
        m_GridMain.InvalidateCellRect(CCellRange(0, 1, 14, 7));
        // Sizing happens once, at the first fill that repaints. With a real price the columns
        // follow their content; with a price of 0 the texts are too short to go by, so the minimum
        // widths apply. Later fills leave the widths alone, which keeps the panel from jumping
        // with each quote.
        if (!m_bFirstFillDone) {
            if (fNew != 0)
                AutoSizeMainColumns();
            else
                SetMainColumnWidths();
            m_bFirstFillDone = 1;
        }
    }
    return TRUE;
}

// Redraws the comparison of buy and sell volume in row 0, also without a price, when the three
// values become 0. FillPriceRows calls it in that case, and sets the same cell itself otherwise.
void CIoViewBigLucky::FillTradeCompare()
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return;
    auto* pCell = dynamic_cast<CGridCellPercent*>(m_GridMain.GetCell(0, 5));
    if (!pCell)
        return;
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    pCell->SetColors(GetIoViewColor(ESCRise), GetIoViewColor(ESCFall), GetIoViewColor(ESCKeep));
    pCell->SetValues(pPrice ? pPrice->m_fBuyVolume : 0, pPrice ? pPrice->m_fSellVolume : 0,
                     pPrice ? pPrice->m_fVolumeTotal : 0);
    m_GridMain.InvalidateCellRect(CCellID(0, 5));
}

// Shows the price steps that apply at the best bid and at the best ask, which can differ when the
// two prices lie in different bands of the spread table. A step that is not above 0, or a missing
// centre, shows as a dash.
void CIoViewBigLucky::FillSpreadCell(BOOL bRepaint)
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pRealtimePrice || !::IsWindow(m_GridMain.GetSafeHwnd()) ||
        m_GridMain.GetRowCount() < kRows)
        return;
    float fBid = 0, fAsk = 0;
    if (m_pAbsCenterManager) {
        // The embedded market keeps one spread table per market (key 0).
        fBid = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, pMerch->m_pRealtimePrice->GetBuyPrice(), TRUE);
        fAsk = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0, pMerch->m_pRealtimePrice->GetSellPrice(), FALSE);
    }
    CString StrBid = L"-", StrAsk = L"-";
    if (fBid > 0)
        StrBid.Format(L"%g", double(fBid));
    if (fAsk > 0)
        StrAsk.Format(L"%g", double(fAsk));
    if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(7, 1))) {
        pCell->SetDefaultTextColor(ESCPanelValue);
        pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetText(StrBid + L"/" + StrAsk);
    }
    if (bRepaint)
        m_GridMain.InvalidateCellRect(CCellID(7, 1));
}

// Shows up to ten of the newest trades of the recent trading day, oldest at the top. It finds the
// first trade to show, measures the widest volume among those shown, then writes all ten rows so
// that unused ones become empty.
void CIoViewBigLucky::FillTicks(BOOL bRepaint)
{
    CMerch* pMerch = m_pMerchXml;
    if (m_bBrokerMode || !::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows || !pMerch ||
        !pMerch->m_pMerchTimeSales || pMerch->m_pMerchTimeSales->m_Ticks.GetSize() < 1)
        return;
    const CTickArray& aTicks = pMerch->m_pMerchTimeSales->m_Ticks;
    const int n = int(aTicks.GetSize());
    int s = n - 1;
    // The day stays 0 if there is no centre or the trading day cannot be found. Trades are then
    // compared with 0, and one with any other date counts as belonging to another day.
    int iDay = 0;
    if (m_pAbsCenterManager) {
        CMarketIOCTimeInfo Info;
        if (pMerch->m_Market.GetRecentTradingDay(m_pAbsCenterManager->GetServerTime(), Info, pMerch, 0))
            iDay = GetGmtDate(Info.m_TimeTradingDay);
    }
    // Back from the newest tick to the first of the last ten of the recent trading day.
    while (s > 0 && s >= n - 10) {
        // On a trade of another day the index steps forward again, to the oldest trade that still
        // fits. If the newest trade is already from another day, s ends at n and no row gets a
        // trade. With 25 trades of the same day the search stops at 15, which leaves 15 to 24.
        if (GetMarketDate(aTicks[s].m_TimeCurrent.GetTime()) != iDay) {
            ++s;
            break;
        }
        if (s == n - 10)
            break;
        --s;
    }
    if (s == 0 && GetMarketDate(aTicks[0].m_TimeCurrent.GetTime()) != iDay)
        s = 1;  // a single tick of another day shows nothing either
    const bool bShort = BeShortShow() != FALSE;
    // The widest volume among the trades to be shown, so that PadToWidth can bring the others to
    // the same width and the brackets line up.
    double w = 0;
    for (int k = s; k < s + 10 && k < n; ++k)
        w = std::max(w, HkVolumeTextWidth(Float2DelvoString(bShort, aTicks[k].m_fVolume, 0, false)));
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    for (int k = 0; k < 10; ++k) {
        const int r = 5 + k;
        m_GridMain.SetCellType(r, 4, RUNTIME_CLASS(CGridCellTick));
        auto* pCell = dynamic_cast<CGridCellTick*>(m_GridMain.GetCell(r, 4));
        if (!pCell)
            continue;
        pCell->SetFormat(BlckLeft);
        pCell->SetDefaultTextColor(ESCPanelTick);
        pCell->SetDefaultBkColor(ESCBackground);
        CString StrLeft, StrRight;
        // Past the last trade both texts stay empty, and writing them clears what the row showed
        // before. With three trades found, rows 8 to 14 are emptied this way.
        if (s + k < n) {
            const CTick& Tick = aTicks[s + k];
            tm Tm = {};
            GetMarketTm(Tick.m_TimeCurrent.GetTime(), &Tm);
            StrLeft.Format(L"%02d:%02d", Tm.tm_hour, Tm.tm_min);
            StrLeft += Tick.GetTickString();
            CString StrVolume = Float2DelvoString(bShort, Tick.m_fVolume, 0, false);
            if (w > 0)
                StrVolume = PadToWidth(StrVolume, w);
            StrRight.Format(L"%s(%s) ", BlcNum(Tick.m_fPrice, d).GetString(), StrVolume.GetString());
        }
        pCell->SetLeftText(StrLeft);
        pCell->SetRightText(StrRight);
    }
    if (bRepaint)
        m_GridMain.InvalidateCellRect(CCellRange(5, 4, 14, 5));
}

// Takes high and low from the last entry of the monthly series. If the series is missing the cells
// keep their text; if it is there but has no entries they are emptied.
void CIoViewBigLucky::FillMonthHighLow()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows)
        return;
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMonth);
    if (!pNode)
        return;
    const int n = int(pNode->m_KLines.GetSize());
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    // The pair sits one row lower for kinds other than stocks, because FillFinanceRows uses row 12
    // of column 3 for their 52-week low.
    const int r = IsStockMerch() ? 12 : 13;
    for (int i = 0; i < 2; ++i) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r + i, 3));
        if (!pCell)
            continue;
        pCell->SetFormat(BlckRightLine);
        pCell->SetDefaultTextColor(ESCPanelValue);
        CString Str;
        if (n > 0)
            Str = BlcNumCn(i == 0 ? pNode->m_KLines[n - 1].m_fPriceHigh : pNode->m_KLines[n - 1].m_fPriceLow, d);
        BlcSetText(pCell, Str);
        m_GridMain.InvalidateCellRect(CCellID(r + i, 3));
    }
}

// ---- reference rows -----------------------------------------------------------------------------------------

void CIoViewBigLucky::FillFinanceRows(BOOL bRepaint)
{
    CMerch* pMerch = m_pMerchXml;
    const CFinanceDataNew* pFinance = BlcFinanceOf(pMerch);
    if (!pFinance || !::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows)
        return;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bShort = BeShortShow() != FALSE;
    auto Word = [pFinance](int i) { return double(pFinance->GetWord(i)); };
    auto Cell = [this](int r, int c, const CString& Str) {
        // FillPriceRows makes rows 5 and 6 of column 3 symbol cells for the underlying's changes.
        // When a stock follows, they must become plain cells again before shares and average go
        // in. The cell is looked up again afterwards, as the change of type may replace the
        // object.
        if (dynamic_cast<CGridCellSymbol*>(m_GridMain.GetCell(r, c)))
            m_GridMain.SetCellType(r, c, RUNTIME_CLASS(CGridCellSys));  // a warrant's change before
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetFormat(BlckFinance);
        pCell->SetDefaultTextColor(ESCPanelValue);
        BlcSetText(pCell, Str);
    };
    auto Num = [&](int r, int c, int iWord) { Cell(r, c, BlcNum(Word(iWord), d)); };
    if (IsStockMerch()) {
        Num(9, 1, CFinanceDataNew::EFWDividendYield);
        Cell(4, 3, GetAmountString(Float2String(Word(CFinanceDataNew::EFWMarketValue) / 1000000.0, 0, false, true, false)));
        Cell(5, 3, Float2DelvoString(bShort, float(Word(CFinanceDataNew::EFWTotalShares)), 0, false));
        Num(6, 3, CFinanceDataNew::EFWAvg10);
        Num(7, 3, CFinanceDataNew::EFWAvg50);
        Num(8, 3, CFinanceDataNew::EFWStrength10);
        Num(9, 3, CFinanceDataNew::EFWOscillation10);
        Num(10, 3, CFinanceDataNew::EFW52WeekHigh);
        Num(11, 3, CFinanceDataNew::EFW52WeekLow);
    } else {
        Num(8, 1, CFinanceDataNew::EFWConversionRatio);
        Cell(9, 1, BlcNum(pMerch->m_MerchInfo.m_fStrikePrice, d));
        Num(7, 3, CFinanceDataNew::EFWGearing);
        Num(8, 3, CFinanceDataNew::EFWPremium);
        Cell(9, 3, Float2DelvoString(bShort, float(Word(CFinanceDataNew::EFWOutstanding)), 0, false));
        CString StrExpiry;
        StrExpiry.Format(L"%d", pMerch->m_MerchInfo.m_iExpiryDate);
        Cell(10, 3, StrExpiry);
        Num(11, 3, CFinanceDataNew::EFW52WeekHigh);
        Num(12, 3, CFinanceDataNew::EFW52WeekLow);
    }
    if (bRepaint) {
        m_GridMain.InvalidateCellRect(CCellRange(2, 3, 12, 3));
        m_GridMain.InvalidateCellRect(CCellRange(8, 1, 9, 1));  // the two figures of column 1
    }
}

// Row heights are adjusted after the text is set, so that AutoSizeRows already sees the new text.
void CIoViewBigLucky::FillFreeText(BOOL bRepaint)
{
    if (m_bBrokerMode || !::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows || !m_pMerchXml)
        return;
    CString Str = m_pMerchXml->m_StrFreeText;
    // From 20 characters on, two blanks go in after the 19th: a text of 25 becomes 19 + 2 + 6,
    // which is 27 characters. Shorter texts pass unchanged.
    if (Str.GetLength() >= 20)
        Str = Str.Left(19) + L"  " + Str.Mid(19);
    SetMergeCellText(15, 1, Str, ESCPanelMerge, BlckFreeText, false);
    if (bRepaint)
        m_GridMain.InvalidateCellRect(CCellID(15, 1));
    AdjustRowHeights();
}

// Shows the stock's summary in row 27, cut to what fits, with the full text as the tip of the last
// cell. For other kinds it removes the tip and leaves the row's texts as they are.
void CIoViewBigLucky::FillSummaryRow(BOOL bRepaint)
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows)
        return;
    const int iLast = m_GridMain.GetColumnCount() - 1;
    auto* pLink = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(27, iLast));
    if (!IsStockMerch()) {
        if (pLink)
            pLink->SetTipText(L"");
        return;
    }
    if (!m_pMerchXml)
        return;
    const CString StrSummary = LgConvertTS(m_pMerchXml->m_StrSummary);
    int M = 0;
    CRect rc;
    if (m_hWnd && m_GridMain.GetCellRect(27, 0, &rc)) {
        CClientDC dc(this);
        if (CFont* pFont = GetIoViewFontObject(ESFNormal)) {
            CFont* pOld = dc.SelectObject(pFont);
            const int c = dc.GetTextExtent(L"一").cx;
            dc.SelectObject(pOld);
            // The room is counted in full-width characters: a width of 620 with characters of 12
            // gives 51. Latin letters are usually narrower, so mixed text tends to be cut early
            // rather than run over. Without a window or font M stays 0, and any summary that is
            // not empty counts as too long.
            M = c > 0 ? rc.Width() / c : 0;
        }
    }
    if (StrSummary.GetLength() <= M) {
        SetMergeCellText(27, 0, StrSummary, ESCPanelLink, BlckLeft, false);
        if (pLink) {
            pLink->SetDefaultTextColor(ESCPanelLink);
            pLink->SetFormat(BlckRight);
            pLink->SetText(L" ");
            // A summary that fits needs no tip, and clearing it removes the one left by a longer
            // summary.
            pLink->SetTipText(L"");
        }
    } else {
        SetMergeCellText(27, 0, StrSummary.Left(M) + L"...", ESCPanelLink, BlckLeft, false);
        if (pLink) {
            LOGFONT lf = {};
            if (const LOGFONT* pSys = CFaceScheme::Instance()->GetSysFont(ESFSmall))
                lf = *pSys;
            lf.lfHeight = -12;
            pLink->SetFont(&lf);
            pLink->SetDefaultTextColor(ESCPanelLink);
            pLink->SetFormat(BlckCentre);
            pLink->SetText(CLanguage::GetInistance().TranslateText(L"IoViewSingleReport_2467_1", L"[详细]"));
            CString StrTip = StrSummary;
            // The index counts the inserted line breaks as well, and the length is read anew on
            // each pass because the text grows. A summary of 200 characters breaks at 80 and 160
            // and gives lines of 80, 78 and 42.
            for (int i = 80; i < StrTip.GetLength(); i += 80)
                StrTip.Insert(i, L"\r\n");
            pLink->SetTipText(StrTip);
        }
    }
    if (bRepaint)
        m_GridMain.InvalidateCellRect(CCellRange(27, 0, 27, iLast));
}

// Fills the row that compares the merchandise with its A share: code, price, change and price
// difference. If either merchandise or the A share's price is missing, the row stays as it is.
void CIoViewBigLucky::FillAShareRow()
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !m_pMerchAShare || !m_pMerchAShare->m_pRealtimePrice || !::IsWindow(m_GridMain.GetSafeHwnd()) ||
        m_GridMain.GetRowCount() < kRows)
        return;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const CRealtimePrice& A = *m_pMerchAShare->m_pRealtimePrice;
    auto Cell = [this](int c, const CString& Str, bool bBlink) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(26, c));
        if (!pCell)
            return;
        pCell->SetFormat(BlckTopRight);
        pCell->SetDefaultTextColor(ESCPanelValue);
        pCell->SetDefaultBkColor(ESCBackground);
        if (bBlink)
            BlcSetText(pCell, Str);
        else
            pCell->SetText(Str);
    };
    Cell(1, m_pMerchAShare->GetCode(), false);
    Cell(3, BlcNumCn(A.m_fPriceNew, d), false);
    Cell(5, BlcNumCn(A.m_fPriceNew - A.m_fPricePrevClose, d), false);
    CString StrDiff = L"-";
    // The A share's price is first converted with the rate, then the price of this merchandise is
    // subtracted: 10 at a rate of 1.1 against 9 gives 2. The dash stays if the rate or either
    // price record is missing.
    if (m_pMerchRate && m_pMerchRate->m_pRealtimePrice && pMerch->m_pRealtimePrice)
        StrDiff = BlcNumCn(double(A.m_fPriceNew) * m_pMerchRate->m_pRealtimePrice->m_fPriceNew -
                               pMerch->m_pRealtimePrice->m_fPriceNew,
                           d);
    Cell(7, StrDiff, true);
    const CCellRange Visible = m_GridMain.GetVisibleNonFixedCellRange();
    // Nothing is invalidated while row 26 is scrolled out of view; the texts are set all the same
    // and appear when the row is next drawn.
    if (Visible.IsValid() && Visible.GetMinRow() <= 26 && 26 <= Visible.GetMaxRow())
        for (int c = 0; c < m_GridMain.GetColumnCount(); ++c)
            m_GridMain.InvalidateCellRect(CCellID(26, c));
}

// ---- linked warrants ------------------------------------------------------------------------------------

void CIoViewBigLucky::FillLinkPage(BOOL bRepaint)
{
    if (!::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() < kRows || m_iLinkPerRow <= 0)
        return;
    const int n = int(m_aLinkMerchs.GetSize());
    // A value of -1, set by ResetLinkList, means that no page is chosen yet and starts the first
    // one. With an empty list the last index comes out as -1 again, so no item is added and the
    // next call starts afresh.
    if (m_iLinkFirst == -1 || m_iLinkLast == -1) {
        m_iLinkFirst = 0;
        m_iLinkLast = std::min(m_iLinkPageSize - 1, n - 1);
    }
    for (int k = 0; k < m_iLinkPageSize; ++k) {
        // With four per row, entry 5 of the page goes to row 28 + 1 = 29. A page size that would
        // need more than three rows is cut off at row 30.
        const int r = 28 + k / m_iLinkPerRow;
        if (r > 30)
            break;
        // The first entry of each row empties the cell and sets it up again. This happens before
        // the check for a warrant, so a short last page also clears the rows it does not fill.
        if (k % m_iLinkPerRow == 0) {
            m_GridMain.SetCellType(r, 1, RUNTIME_CLASS(CGridCellComplex));
            if (auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridMain.GetCell(r, 1))) {
                pCell->ClearComplexItemList();
                pCell->SetFormat(BlckLeft);
                pCell->SetDefaultTextColor(ESCPanelLink);
                pCell->SetTotalColumnCount(m_iLinkPerRow);
                pCell->SetDefaultBkColor(ESCBackground);
                m_GridMain.SetMergeCellBkColor(r, 1, GetIoViewColor(ESCBackground));
            }
        }
        const int i = m_iLinkFirst + k;
        if (i <= m_iLinkLast && i < n && m_aLinkMerchs[i])
            if (auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridMain.GetCell(r, 1)))
                pCell->AddComplexItem(m_aLinkMerchs[i]->GetCode(), reinterpret_cast<LPARAM>(m_aLinkMerchs[i]));
    }
    // The border flags are set again because the type change above may have replaced the cells.
    // The values match those that SetMainCellBorders gives to column 1 of these rows.
    auto Flag = [this](int r, DWORD dw) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, 1)))
            pCell->SetCellRectDrawFlag(dw, 0);
    };
    Flag(28, 8);
    Flag(29, 8);
    Flag(30, 136);
    UpdateLinkPageButtons();
    if (bRepaint)
        for (int r = 28; r <= 30; ++r)
            m_GridMain.RedrawCell(r, 1);
}

// Moves the window of shown entries by one page and redraws it. It works on the indexes that
// FillLinkPage has set, so a page must have been filled before the first turn.
void CIoViewBigLucky::TurnLinkPage(BOOL bBack)
{
    const int n = int(m_aLinkMerchs.GetSize());
    if (n == 0)
        return;
    if (bBack) {
        // Going back stops at 0, and the end is taken from the new start, so the first page is
        // full whenever the list is long enough.
        m_iLinkFirst = std::max(0, m_iLinkFirst - m_iLinkPageSize);
        m_iLinkLast = std::min(m_iLinkFirst + m_iLinkPageSize - 1, n - 1);
    } else {
        const int f = m_iLinkFirst;
        m_iLinkFirst = f + m_iLinkPageSize;
        m_iLinkLast = f + 2 * m_iLinkPageSize - 1;
        // The last page is moved back to stay full. With 30 warrants and pages of 12, the starts
        // are 0, 12 and then 18 instead of 24, so entries 18 to 23 appear on two pages. Turning
        // back from there leads to 6 and then 0.
        if (m_iLinkLast > n - 1) {
            m_iLinkLast = n - 1;
            m_iLinkFirst = std::max(0, n - m_iLinkPageSize);
        }
    }
    FillLinkPage(TRUE);
}

// Row 29 turns back and row 30 forward; each takes the link colour while there is something in its
// direction and a system grey-out colour otherwise. With an empty list both conditions are false,
// since the last index and n - 1 are both -1.
void CIoViewBigLucky::UpdateLinkPageButtons()
{
    const int n = int(m_aLinkMerchs.GetSize());
    auto Button = [this](int r, bool bActive) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, 0));
        if (!pCell)
            return;
        if (bActive)
            pCell->SetDefaultTextColor(ESCPanelLink);
        else
            pCell->SetTextClr(::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
        if (::IsWindow(m_GridMain.GetSafeHwnd()))
            m_GridMain.RedrawCell(r, 0);
    };
    Button(29, m_iLinkFirst != 0);
    Button(30, m_iLinkLast < n - 1);
}

// Forgets the current page, so the next FillLinkPage starts at the first one. With bKeepList the
// warrants stay in the list and can be laid out again, for example with another number per row;
// otherwise the list is emptied too.
void CIoViewBigLucky::ResetLinkList(BOOL bKeepList)
{
    m_iLinkFirst = -1;
    m_iLinkLast = -1;
    if (!bKeepList)
        m_aLinkMerchs.RemoveAll();
    for (int r = 29; r < m_GridMain.GetRowCount(); ++r)
        for (int c = 1; c < m_GridMain.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_GridMain.GetCell(r, c)) {
                pCell->SetText(L"");
                pCell->SetData(0);
            }
}
