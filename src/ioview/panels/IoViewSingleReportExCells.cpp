// The extended panel's page: labels and special cells per page, merged ranges, margins and
// edge lines, the value cells and the CAS/VCM grid.
#include "ioview/panels/IoViewSingleReportEx.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/GridCellIndex.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "ctrlpack/GridCellSelBuy.h"
#include "ioview/hk/HkPanelText.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <vector>

namespace {

// These are Windows DrawText flags added up: 2048 (no prefix) + 32 (single line) + 4 (vertical
// centre) = 2084. Adding 1 centres the text and adding 2 aligns it right. Without the 4 the base
// is 2080, and 2080 + 2 gives the top right format.
constexpr UINT SrckLeft = 2084;      // single line, vertically centred, no prefix
constexpr UINT SrckCentre = 2085;
constexpr UINT SrckRight = 2086;
constexpr UINT SrckTopLeft = 2080;   // single line, no prefix, not centred vertically
constexpr UINT SrckTopRight = 2082;

// Both corners are inclusive, and (r1, c1) is the top left one, the origin that carries the text
// of the merged block. {0, 1, 1, 3} therefore covers rows 0 and 1, columns 1 to 3, six cells. The
// equality operator is what std::find needs in SrcIsIn.
struct SrcT_Range {
    int r1, c1, r2, c2;
    bool operator==(const SrcT_Range& o) const { return r1 == o.r1 && c1 == o.c1 && r2 == o.r2 && c2 == o.c2; }
};

// Ranges within one table must not overlap. Row and column numbers used by the writers below
// depend on this table: the spread is written to (12,1), the free text to (16,5) and (16,9), the
// summary to (17,0) with its detail mark in the separate cell (17,12). Change a range and its
// writer together.
const SrcT_Range SrckStockMerges[] = {
    {0, 0, 1, 0},     {0, 1, 1, 3},     {0, 4, 1, 7},     {0, 10, 0, 11},   {1, 10, 1, 11},   {2, 5, 2, 12},
    {3, 5, 3, 12},    {4, 3, 6, 3},     {4, 4, 6, 4},     {4, 5, 5, 8},     {4, 9, 5, 12},    {8, 0, 8, 1},
    {9, 0, 9, 1},     {12, 1, 12, 2},   {16, 5, 16, 8},   {16, 9, 16, 12},  {17, 0, 17, 11},  {18, 0, 18, 1},
    {18, 2, 18, 3},   {18, 4, 18, 5},   {18, 6, 18, 7},   {18, 8, 18, 10},  {18, 11, 18, 12}, {19, 0, 19, 1},
    {19, 2, 19, 3},   {19, 4, 19, 5},   {19, 6, 19, 7},   {19, 8, 19, 10},  {19, 11, 19, 12}, {20, 1, 20, 12},
    {21, 1, 21, 12},  {22, 1, 22, 12},
};

// The bid and ask blocks in columns 3 and 4 end at row 5 here and at row 6 on the stock page,
// because the ten depth levels start one row higher. The last rows, 19 to 22, each join columns 1
// to 12; the linked codes use the first three of them.
const SrcT_Range SrckWarrantMerges[] = {
    {0, 0, 1, 0},     {0, 1, 1, 3},     {0, 4, 1, 7},     {0, 10, 0, 11},   {1, 10, 1, 11},   {2, 5, 2, 8},
    {2, 9, 2, 12},    {3, 5, 3, 8},     {3, 9, 3, 12},    {4, 3, 5, 3},     {4, 4, 5, 4},     {4, 5, 5, 8},
    {4, 9, 5, 12},    {9, 1, 9, 2},     {14, 0, 14, 2},   {15, 0, 15, 2},   {16, 0, 16, 1},   {16, 2, 16, 3},
    {16, 4, 16, 6},   {16, 7, 16, 8},   {16, 9, 16, 10},  {16, 11, 16, 12}, {17, 0, 17, 2},   {17, 3, 17, 4},
    {17, 5, 17, 9},   {17, 10, 17, 12}, {18, 0, 18, 2},   {18, 3, 18, 4},   {18, 5, 18, 9},   {18, 10, 18, 12},
    {19, 1, 19, 12},  {20, 1, 20, 12},  {21, 1, 21, 12},  {22, 1, 22, 12},
};

CString SrcTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// All four corners have to match. (4,3)-(6,3) of the stock page and (4,3)-(5,3) of the warrant
// page share an origin but count as different ranges, so ApplyPageMerges undoes the one before it
// makes the other. pEnd is one past the last range.
bool SrcIsIn(const SrcT_Range* pBegin, const SrcT_Range* pEnd, const SrcT_Range& r)
{
    return std::find(pBegin, pEnd, r) != pEnd;
}

CString SrcPriceText(double f, int iDec)
{
    return Float2String(f, iDec, false, true, false);
}

CString SrcPriceTextCn(double f, int iDec)
{
    return Float2String_Cn(f, iDec, false, true, false);
}

// The finance record of a merchandise once a file came; null before.
const CFinanceDataNew* SrcFinanceOf(const CMerch* pMerch)
{
    // An existing but still empty record is treated like a missing one, so callers need a single
    // pointer test before they read a word from it. A null merchandise is accepted as well, which
    // lets the underlying be passed in unchecked.
    return pMerch && pMerch->m_pFinanceData && !pMerch->m_pFinanceData->IsEmpty() ? pMerch->m_pFinanceData : nullptr;
}

} // namespace

// ---- cell writing ------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::SetCellTextEx(int iRow, int iCol, const CString& StrText, int iColor, UINT nFormat,
                                          bool bNameFont, bool bBlink)
{
    // The address is first mapped to the origin of its merged block, so a caller may name any cell
    // of it. On the stock page a write to (12,2) lands in (12,1). An address outside a block is
    // used as it is.
    const CCellID Id = m_GridCtrl.GetMergeCellID(CCellID(iRow, iCol));
    CGridCellBase* pCell = m_GridCtrl.GetCell(Id);
    if (!pCell)
        return;
    // The font is touched just for name cells. A write with bNameFont false leaves the font the
    // cell already has, which is why the small font that UpdateSummaryCells gives the detail cell
    // survives later writes of its text.
    if (bNameFont && m_pNameLogFont)
        pCell->SetFont(m_pNameLogFont);
    if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell)) {
        // Colour slots of the face: the cells follow a change of skin.
        pSys->SetDefaultBkColor(ESCBackground);
        pSys->SetDefaultTextColor(iColor);
    } else {
        // A cell of another type gets the colour as resolved at this moment, not the slot, so
        // after a change of skin it needs another write to show the new colour.
        pCell->SetBackClr(GetIoViewColor(ESCBackground));
        pCell->SetTextClr(GetIoViewColor(E_SysColor(iColor)));
    }
    pCell->SetFormat(nFormat);
    // A first value (the cell empty or "-" before) is no change: it does not flash.
    LPCTSTR pszOld = pCell->GetText();
    // The old text is judged before SetText replaces it, with the null test ahead of the
    // dereference. Going from "-" to "12.30" passes FALSE, going from "12.30" to "12.40" passes
    // TRUE when bBlink is set. ResetValueCells relies on this by writing "" or "-" for a new
    // merchandise.
    const bool bFirst = !pszOld || !*pszOld || std::wcscmp(pszOld, L"-") == 0;
    pCell->SetText(StrText, bBlink && !bFirst ? TRUE : FALSE);
}

// The plain writer: it takes the cell exactly as addressed, without looking up a merged block, and
// leaves colours, format and font alone. ApplyPageMerges and ResetValueCells use it to blank cells
// or put a dash in them. It returns false if the grid has no such cell.
bool CIoViewSingleReportEx::SetCellText(int iRow, int iCol, const CString& StrText)
{
    CGridCellBase* pCell = m_GridCtrl.GetCell(iRow, iCol);
    if (!pCell)
        return false;
    pCell->SetText(StrText);
    return true;
}

// ---- labels ---------------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::SetGridLabels()
{
    if (m_GridCtrl.GetRowCount() <= 0 || m_GridCtrl.GetColumnCount() <= 0)
        return;
    const bool bStock = IsStockPage();
    // A null key marks text that is the same in all languages, such as "I EP", and bypasses the
    // translation. The labels are written without the name font and without flashing.
    auto Label = [this](int r, int c, LPCTSTR pszKey, LPCTSTR pszText, int iColor, UINT nFormat) {
        SetCellTextEx(r, c, pszKey ? SrcTr(pszKey, pszText) : CString(pszText), iColor, nFormat, false);
    };
    Label(0, 10, L"IoViewSingleReport_978_1", L"买卖单位", ESCPanelTitle, SrckLeft);
    Label(1, 10, L"IoViewSingleReport_1046_1", L"货币", ESCPanelTitle, SrckLeft);
    Label(0, 8, nullptr, L"I EP", ESCPanelTitle, SrckCentre);
    Label(1, 8, nullptr, L"I EV", ESCPanelTitle, SrckCentre);
    Label(2, 0, L"IoViewSingleReport_2574_1", L"今日最高/最低", ESCPanelValue, SrckLeft);
    Label(3, 0, L"IoViewSingleReport_2581_1", L"今日开市", ESCPanelValue, SrckLeft);
    Label(4, 0, L"IoViewSingleReport_2588_1", L"上日收市", ESCPanelValue, SrckLeft);
    // The member is refreshed only when there is a merchandise, so it may still hold the answer
    // for an earlier one. bClosed therefore tests the pointer again, and a page without
    // merchandise gets the label for the traded price rather than the closing price.
    if (m_pMerchXml)
        m_bPassedCloseTime = PassedCloseTime(m_pMerchXml);
    const bool bClosed = m_pMerchXml && m_bPassedCloseTime;
    if (bClosed)
        Label(5, 0, L"IoViewSingleReport_2468_1", L"收盘价", ESCPanelValue, SrckLeft);
    else
        Label(5, 0, L"IoViewSingleReport_2595_1", L"成交价", ESCPanelValue, SrckLeft);
    Label(6, 0, L"IoViewSingleReport_2602_1", L"成交股数", ESCPanelValue, SrckLeft);
    Label(7, 0, L"IoViewSingleReport_2609_1", L"成交金额", ESCPanelValue, SrckLeft);
    Label(2, 3, L"IoViewSingleReport_2633_1", L"涨跌", ESCPanelValue, SrckRight);
    Label(3, 3, L"IoViewSingleReport_2640_1", L"涨跌幅", ESCPanelValue, SrckRight);
    // The change and its per cent carry their rise or fall mark (Float2SymbolString).
    m_GridCtrl.SetCellType(2, 4, RUNTIME_CLASS(CGridCellSymbol));
    m_GridCtrl.SetCellType(3, 4, RUNTIME_CLASS(CGridCellSymbol));

    // The two cells keep caption and price apart: the caption is set here through SetName, the
    // price later through SetPrice in UpdatePriceCells, and the ordinary text stays empty. The
    // cell pointer is fetched after SetCellType, since changing the type replaces the cell object
    // and an earlier pointer would dangle.
    auto BuySell = [this]() {
        m_GridCtrl.SetItemText(4, 3, L"");
        m_GridCtrl.SetCellType(4, 3, RUNTIME_CLASS(CGridCellSelBuy));
        if (auto* pBuy = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, 3))) {
            pBuy->SetFormat(SrckRight);
            pBuy->SetDefaultTextColor(ESCPanelLabel);
            pBuy->SetDefaultBkColor(ESCBackground);
            pBuy->SetName(SrcTr(L"IoViewSingleReport_2649_1", L"买入"));
        }
        m_GridCtrl.SetItemText(4, 4, L"");
        m_GridCtrl.SetCellType(4, 4, RUNTIME_CLASS(CGridCellSelBuy));
        if (auto* pSell = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, 4))) {
            pSell->SetFormat(SrckCentre);
            pSell->SetDefaultTextColor(ESCPanelLabel);
            pSell->SetDefaultBkColor(ESCBackground);
            pSell->SetName(SrcTr(L"IoViewSingleReport_2657_1", L"卖出") + L"  ");
        }
    };
    // Both merge tables join (4,5)-(5,8) and (4,9)-(5,12), so the headings can be shared by the
    // two pages. The queue itself starts right below, in row 6.
    auto QueueHeadings = [&]() {
        Label(4, 5, L"IoViewSingleReport_1194_1", L"买入经纪编号", ESCBuySide, SrckCentre);
        Label(4, 9, L"IoViewSingleReport_1230_1", L"卖出经纪编号", ESCSellSide, SrckCentre);
    };
    // Lays the three link labels from row r, 20 on the stock page and 19 on the warrant page.
    // Column 1 becomes a complex cell down to the end of the grid, so on the warrant page the row
    // after the three link rows is prepared too.
    auto LinkRows = [&](int r) {
        Label(r, 0, L"IoViewSingleReport_1438_1", L"认股证页:", ESCPanelLink, SrckLeft);
        Label(r + 1, 0, L"IoViewSingleReport_1666_0", L"前页", ESCPanelLink, SrckLeft);
        Label(r + 2, 0, L"IoViewSingleReport_1708_0", L"后页", ESCPanelLink, SrckLeft);
        for (int row = r; row < m_GridCtrl.GetRowCount(); ++row) {
            m_GridCtrl.SetCellType(row, 1, RUNTIME_CLASS(CGridCellComplex));
            if (auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(row, 1))) {
                pCell->ClearComplexItemList();
                pCell->SetFormat(SrckLeft);
                // Text colour and background are the same slot, so nothing shows in these cells
                // until UpdateLinkMerchCells gives them the link colour along with the codes.
                pCell->SetDefaultTextColor(ESCBackground);
                pCell->SetDefaultBkColor(ESCBackground);
            }
        }
        // The list of linked merchandise is kept, while the page position goes back to "not set".
        // The next UpdateLinkMerchCells then fills the fresh cells from the first code on.
        ClearLinkMerchs(true);
    };

    if (bStock) {
        Label(8, 0, L"IoViewSingleReport_1087_0", L"市 值（百万元）:", ESCPanelFinance, SrckLeft);
        Label(9, 0, L"IoViewSingleReport_1098_0", L"市盈率（倍）: ", ESCPanelFinance, SrckLeft);
        Label(10, 0, L"IoViewSingleReport_1113_0", L"周息（厘）: ", ESCPanelFinance, SrckLeft);
        Label(11, 0, L"IoViewSingleReport_2617_1", L"均价", ESCPanelLabel, SrckLeft);
        Label(12, 0, L"IoViewSingleReport_2624_1", L"差价", ESCPanelLabel, SrckLeft);
        BuySell();
        // These two cells draw their own content on the stock page: (2,5) the index quotes from
        // UpdateIndexCell, (3,5) the balance of bid and ask volume from UpdatePriceCells. Both
        // updaters find them by a dynamic_cast to these types, so without the types set here they
        // would silently write nothing.
        m_GridCtrl.SetCellType(2, 5, RUNTIME_CLASS(CGridCellIndex));
        m_GridCtrl.SetCellType(3, 5, RUNTIME_CLASS(CGridCellIndexScale));
        for (int r : {2, 3})
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, 5))) {
                pCell->SetFormat(SrckCentre);
                pCell->SetDefaultTextColor(ESCPanelLabel);
                pCell->SetDefaultBkColor(ESCBackground);
                pCell->SetText(L"");
            }
        Label(18, 0, L"IoViewSingleReport_1289_1", L"52周高价:", ESCPanelLink, SrckLeft);
        Label(18, 4, L"IoViewSingleReport_1316_1", L"十天均线:", ESCPanelLink, SrckCentre);
        Label(18, 8, L"IoViewSingleReport_1343_1", L"十天强弱指数:", ESCPanelLink, SrckCentre);
        Label(19, 0, L"IoViewSingleReport_1370_1", L"52周低价:", ESCPanelLink, SrckLeft);
        Label(19, 4, L"IoViewSingleReport_1392_1", L"五十天均线:", ESCPanelLink, SrckCentre);
        Label(19, 8, L"IoViewSingleReport_1415_1", L"十天摆动指数:", ESCPanelLink, SrckCentre);
        QueueHeadings();
        LinkRows(20);
        // The rest of the method belongs to the warrant page and would overwrite rows 8 and 9 and
        // the special cells of row 2 and 3.
        return;
    }

    // On the warrant page the same two cells hold text terms, so the special types the stock page
    // may have left are taken back before the terms are written.
    m_GridCtrl.SetCellType(2, 5, RUNTIME_CLASS(CGridCellSys));
    m_GridCtrl.SetCellType(3, 5, RUNTIME_CLASS(CGridCellSys));
    Label(8, 0, L"IoViewSingleReport_2617_1", L"均价", ESCPanelLabel, SrckLeft);
    Label(9, 0, L"IoViewSingleReport_2624_1", L"差价", ESCPanelLabel, SrckLeft);
    BuySell();
    const CFinanceDataNew* pFinance = SrcFinanceOf(m_pMerchXml);
    const int iDec = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 2;
    // Builds label and value as one string. The value is added only when both the merchandise and
    // a filled finance record exist, otherwise the label stands alone. That holds for the strike
    // price too, although it comes from the merchandise itself. UpdateFinanceCells writes the same
    // four cells again when data arrives.
    auto Term = [&](int r, int c, LPCTSTR pszKey, LPCTSTR pszText, bool bHasValue, double fValue) {
        CString Str = SrcTr(pszKey, pszText);
        if (m_pMerchXml && pFinance && bHasValue)
            Str += Float2String(fValue, iDec, false, true, false);
        SetCellTextEx(r, c, Str, ESCPanelFinance, SrckLeft, false);
    };
    // Arguments are evaluated before Term looks at the pointers, so each call that reads the
    // finance record has to guard its own dereference. The 0 passed for a missing record is never
    // printed.
    Term(2, 5, L"IoViewSingleReport_1130_0", L"  换股比率：", true,
         pFinance ? pFinance->GetWord(CFinanceDataNew::EFWConversionRatio) : 0);
    Term(2, 9, L"IoViewSingleReport_1146_0", L"溢            价：", true,
         pFinance ? pFinance->GetWord(CFinanceDataNew::EFWPremium) : 0);
    Term(3, 5, L"IoViewSingleReport_1161_0", L"  换  股  价：", true,
         m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_fStrikePrice : 0);
    Term(3, 9, L"IoViewSingleReport_1177_0", L"杠杆（倍）：", true,
         pFinance ? pFinance->GetWord(CFinanceDataNew::EFWGearing) : 0);
    Label(16, 0, L"IoViewSingleReport_1455_0", L"到     期     日:", ESCPanelLink, SrckLeft);
    Label(16, 4, L"IoViewSingleReport_1475_0", L"已发行金额:", ESCPanelLink, SrckLeft);
    Label(16, 9, L"IoViewSingleReport_1501_0", L"市值:", ESCPanelLink, SrckLeft);
    Label(17, 0, L"IoViewSingleReport_1524_0", L"52周 高/低 价:", ESCPanelLink, SrckLeft);
    Label(17, 5, L"IoViewSingleReport_1544_0", L"十天 / 五十天 平均线:", ESCPanelLink, SrckLeft);
    Label(18, 0, L"IoViewSingleReport_1578_0", L"正     股      价:", ESCPanelLink, SrckLeft);
    Label(18, 5, L"IoViewSingleReport_1603_0", L"十天强弱指数（正股 / 认股证）:", ESCPanelLink, SrckLeft);
    QueueHeadings();
    LinkRows(19);
}

void CIoViewSingleReportEx::SetCasVcmLabels()
{
    if (m_GridCasVcm.GetRowCount() <= 0 || m_GridCasVcm.GetColumnCount() <= 0)
        return;
    struct Row {
        LPCTSTR key;
        LPCTSTR text;
    };
    // The position in this table is the row in the grid, and UpdateCasVcmGrid addresses its values
    // by the same numbers: 0 to 6 for CAS, 7 to 12 for VCM. SetCellBorders also draws its
    // separators at the two heading rows, 0 and 7. A row inserted here shifts all three.
    const Row kRows[kCasVcmRows] = {
        {nullptr, L" CAS"},
        {L"IoViewSingleReport_2471_5", L"参考价"},
        {L"IoViewSingleReport_2471_6", L"最高价"},
        {L"IoViewSingleReport_2471_7", L"最低价"},
        {L"IoViewSingleReport_2471_8", L"买卖盘差额"},
        {L"IoViewSingleReport_2471_9", L"买卖盘差额方向"},
        {nullptr, L"沽空金額"},
        {nullptr, L" VCM"},
        {L"IoViewSingleReport_2471_5", L"参考价"},
        {L"IoViewSingleReport_2471_3", L"开始时间"},
        {L"IoViewSingleReport_2471_4", L"结束时间"},
        {L"IoViewSingleReport_2471_6", L"最高价"},
        {L"IoViewSingleReport_2471_7", L"最低价"},
    };
    // Bounded by the table and by the grid, so a grid with fewer rows gets as many labels as fit.
    for (int r = 0; r < kCasVcmRows && r < m_GridCasVcm.GetRowCount(); ++r)
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCasVcm.GetCell(r, 0))) {
            pCell->SetFormat(SrckTopLeft);
            pCell->SetDefaultTextColor(ESCPanelValue);
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetText(kRows[r].key ? SrcTr(kRows[r].key, kRows[r].text) : CString(kRows[r].text));
        }
}

CString CIoViewSingleReportEx::VcmPriceText(float fValue, bool bLimit) const
{
    // While the limits are pending, the upper and lower price show a dash instead of the number in
    // the price record. The reference price is asked for with bLimit false and is printed in
    // either case.
    if (bLimit && m_bVcmLimitsPending)
        return L"-";
    const int iDec = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 2;
    return SrcPriceTextCn(fValue, iDec);
}

void CIoViewSingleReportEx::UpdateCasVcmGrid(bool bClear)
{
    // Values live in column 1, hence the need for two columns. The test stands ahead of the
    // clearing branch as well, so a call with bClear set also changes nothing while the CAS/VCM
    // grid is switched off or the merchandise takes no part in it.
    if (!m_bCasVcmMerch || !m_bShowCasVcm || m_GridCasVcm.GetColumnCount() < 2)
        return;
    // Clearing empties column 1 and leaves the labels of column 0. It needs no merchandise and no
    // price record, so it also works in between two merchandises.
    if (bClear) {
        for (int r = 0; r < m_GridCasVcm.GetRowCount(); ++r)
            m_GridCasVcm.SetItemText(r, 1, L"");
        return;
    }
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pPrice)
        return;
    const DWORD dwFlag = m_pMerchXml->m_MerchInfo.m_dwFlag;
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    auto Set = [this](int r, const CString& Str, int iColor) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCasVcm.GetCell(r, 1))) {
            pCell->SetFormat(SrckTopRight);
            pCell->SetDefaultTextColor(iColor);
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetText(Str);
        }
    };
    // A time of 0 means the period is not set and shows as a dash; formatting it would print a
    // clock time that looks real. Other values are shown as hours, minutes and seconds of market
    // time.
    auto TimeText = [](int64_t t) {
        if (t == 0)
            return CString(L"-");
        return FormatMarketTime(CGmtTime(t), L"%H:%M:%S");
    };
    // The heading rows 7 and 0 show the state from the merchandise's flags, while the rows below
    // them come from the price record. The two are independent, so prices can stand under a
    // DISABLE heading.
    Set(7, (dwFlag & CMerchInfo::EMFVcm) ? L"ENABLE" : L"DISABLE", ESCPanelTitle);
    Set(8, VcmPriceText(pPrice->m_fVcmRefPrice, false), ESCPanelValue);
    Set(9, TimeText(pPrice->m_iVcmStartTime), ESCPanelTitle);
    Set(10, TimeText(pPrice->m_iVcmEndTime), ESCPanelTitle);
    Set(11, VcmPriceText(pPrice->m_fVcmUpperPrice, true), ESCPanelValue);
    Set(12, VcmPriceText(pPrice->m_fVcmLowerPrice, true), ESCPanelValue);
    Set(0, (dwFlag & CMerchInfo::EMFCas) ? L"ENABLE" : L"DISABLE", ESCPanelTitle);
    Set(1, SrcPriceTextCn(pPrice->m_fCasRefPrice, iDec), ESCPanelValue);
    Set(2, SrcPriceTextCn(pPrice->m_fCasUpperPrice, iDec), ESCPanelValue);
    Set(3, SrcPriceTextCn(pPrice->m_fCasLowerPrice, iDec), ESCPanelValue);
    // The short form is fixed to true here, whereas the main grid follows BeShortShow() for its
    // volumes.
    Set(4, Float2DelvoString(true, pPrice->m_fImbalanceQty, iDec, true), ESCPanelValue);
    Set(5, pPrice->m_StrImbalanceDirection, ESCPanelValue);
    Set(6, L"-", ESCPanelValue);
    if (::IsWindow(m_GridCasVcm.GetSafeHwnd())) {
        // The values may be wider than the column the labels left them.
        if (m_GridCasVcm.IsWindowVisible()) {
            // The order matters: AutoSize first fits the columns to the new values, then
            // ExpandColumnsToFit deals out the width that is left. A hidden grid skips both and is
            // just marked for repainting.
            m_GridCasVcm.AutoSize();
            m_GridCasVcm.ExpandColumnsToFit(TRUE);
        }
        m_GridCasVcm.Invalidate();
    }
}

// ---- merged ranges, margins, edges --------------------------------------------------------------------------

void CIoViewSingleReportEx::InitMerges()
{
    // Sets the starting state, which is the stock page's merges whatever the current merchandise
    // is. All merges are removed first, so the method can run again on a grid that already has
    // some. A warrant page is reached from here through ApplyPageMerges.
    AutoSizeColumns();
    m_GridCtrl.UnMergeAllCells();
    for (const SrcT_Range& r : SrckStockMerges)
        m_GridCtrl.MergeCells(r.r1, r.c1, r.r2, r.c2);
    m_GridCtrl.SetIgnoreHideTextFlag(TRUE);
    // Records which table the grid really holds. ApplyPageMerges picks the ranges to undo by this
    // flag, so it has to change together with the merges.
    m_bMergedForStock = true;
}

void CIoViewSingleReportEx::ApplyPageMerges()
{
    const bool bStock = IsStockPage();
    // The contents go before the merges change, so text of the old page cannot reappear in cells
    // the new page splits up. Labels, cell types and values have to be written again after this
    // method.
    m_GridCtrl.ClearCells(m_GridCtrl.GetCellRange());
    AutoSizeColumns();
    // The old table comes from the flag and not from IsStockPage(), which already answers for the
    // new merchandise. If the page kind has not changed, old and new are the same table: nothing
    // is undone, and the loop below finds its ranges in place.
    const SrcT_Range* pOld = m_bMergedForStock ? std::begin(SrckStockMerges) : std::begin(SrckWarrantMerges);
    const SrcT_Range* pOldEnd = m_bMergedForStock ? std::end(SrckStockMerges) : std::end(SrckWarrantMerges);
    const SrcT_Range* pNew = bStock ? std::begin(SrckStockMerges) : std::begin(SrckWarrantMerges);
    const SrcT_Range* pNewEnd = bStock ? std::end(SrckStockMerges) : std::end(SrckWarrantMerges);
    // Every range of the page left that the new page lacks goes first: ranges of the two
    // pages overlap ((9,0)-(9,1) and (9,1)-(9,2)), and overlapping ranges cannot be merged.
    for (const SrcT_Range* p = pOld; p != pOldEnd; ++p)
        if (!SrcIsIn(pNew, pNewEnd, *p))
            m_GridCtrl.UnMergeCells(p->r1, p->c1);
    // Ranges common to both pages, such as (0,0)-(1,0), were left alone above and are skipped here
    // by the test on their origin. From stock to warrant, (4,3)-(6,3) has just been undone, so its
    // origin is free and (4,3)-(5,3) gets merged.
    for (const SrcT_Range* p = pNew; p != pNewEnd; ++p)
        if (m_GridCtrl.GetMergeCellRange(CCellID(p->r1, p->c1)).IsValid() == FALSE)
            m_GridCtrl.MergeCells(p->r1, p->c1, p->r2, p->c2);
    m_bMergedForStock = bStock;
    // The warrant page's link rows are 19 to 21, so row 22, which carries a link row on the stock
    // page, stays blank.
    if (!bStock) {
        SetCellText(22, 0, L"");
        SetCellText(22, 1, L"");
    }
}

void CIoViewSingleReportEx::SetCellMargins()
{
    // The CRect is not a rectangle here but four distances: left, top, right, bottom. CRect(0, 0,
    // 10, 0) keeps 10 pixels free at the right edge, CRect(10, 0, 0, 0) at the left one.
    auto Inset = [this](int r, int c, const CRect& rc) {
        if (CGridCellBase* pCell = m_GridCtrl.GetCell(r, c))
            pCell->SetTextInset(rc);
    };
    for (int r = 2; r <= 6; ++r)
        Inset(r, 2, CRect(0, 0, 10, 0));
    // In these rows right aligned values in column 2 meet the depth column 3. An inset of 10 on
    // each side of the border leaves 20 pixels between them.
    for (int r = 7; r <= 16; ++r) {
        // Row 12 holds the stock page's merged spread cell (12,1)-(12,2). Its text belongs to the
        // origin in column 1, so the right inset is set there after the loop and not on column 2.
        if (r == 12)
            continue;
        Inset(r, 2, CRect(0, 0, 10, 0));
        Inset(r, 3, CRect(10, 0, 0, 0));
    }
    Inset(12, 1, CRect(0, 0, 10, 0));
}

void CIoViewSingleReportEx::SetCellBorders()
{
    // Cells that are not CGridCellSys are passed over. The first pass below calls this with no
    // flags and mode 1 for the whole grid, wiping the lines of the page shown before. The later
    // passes use mode 0, and one cell may get several: (4,5) receives a top separator and a left
    // line in separate calls.
    auto Flag = [](CGridCtrlSys& Grid, int r, int c, DWORD dwFlag, int iMode) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(r, c)))
            pCell->SetCellRectDrawFlag(dwFlag, iMode);
    };
    const int iRows = m_GridCtrl.GetRowCount(), iCols = m_GridCtrl.GetColumnCount();
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iCols; ++c)
            Flag(m_GridCtrl, r, c, 0, 1);
    const bool bStock = IsStockPage();
    // s is the first row of the lower block, the summary in row 17 for stocks and the warrant
    // terms from row 16 otherwise. It gets the horizontal separator, and the vertical lines of the
    // next loop stop above it.
    const int s = bStock ? 17 : 16;
    for (int c = 0; c < iCols; ++c) {
        Flag(m_GridCtrl, 1, c, GCRDF_BOTTOM, 0);
        if (c < 7)
            Flag(m_GridCtrl, 0, c, GCRDF_BOTTOM, 0);
        Flag(m_GridCtrl, s, c, GCRDF_TOPSEP, 0);
        // The right hand part, columns 5 and up, frames the queue headings in rows 4 and 5. On the
        // stock page row 16 gets one more line, because there the free text follows directly below
        // the queue.
        if (c > 4) {
            Flag(m_GridCtrl, 4, c, GCRDF_TOPSEP, 0);
            Flag(m_GridCtrl, 5, c, GCRDF_BOTTOM, 0);
            Flag(m_GridCtrl, 6, c, GCRDF_TOPSEP, 0);
            if (bStock)
                Flag(m_GridCtrl, 16, c, GCRDF_TOPSEP, 0);
        }
    }
    for (int r = 2; r < s; ++r) {
        Flag(m_GridCtrl, r, 5, GCRDF_LEFT, 0);
        // The line between bid and ask queue runs over rows 4 to 15 on both pages. For warrants s
        // = 16 already ends the loop there; for stocks row 16 has to be excluded, since it holds
        // the free text.
        if (r > 3 && (!bStock || r < 16))
            Flag(m_GridCtrl, r, 9, GCRDF_LEFT, 0);
    }
    for (int c = 0; c < m_GridCasVcm.GetColumnCount(); ++c) {
        Flag(m_GridCasVcm, 0, c, GCRDF_TOPSEP, 0);
        Flag(m_GridCasVcm, 7, c, GCRDF_TOPSEP, 0);
    }
}

// ---- value cells --------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::ResetValueCells()
{
    // Needs the complete grid, since the cells below are addressed by fixed numbers. The order of
    // calls matters too: the rows emptied depend on IsStockPage(), so the new merchandise must be
    // set before.
    if (m_GridCtrl.GetRowCount() < kRows || m_GridCtrl.GetColumnCount() < kCols)
        return;
    const bool bStock = IsStockPage();
    auto Empty = [this](int r, int c) { SetCellText(r, c, L""); };
    Empty(0, 9);
    Empty(1, 9);
    for (int r = 2; r <= 11; ++r)
        Empty(r, 2);
    Empty(12, 1);
    for (int r = 13; r <= 15; ++r)
        for (int c = 0; c <= 2; ++c)
            Empty(r, c);
    // The stock page's four deal rows are 13 to 16, so the last one is row 16. On the warrant page
    // row 16 already holds terms, and the row to empty is the spare row 22.
    if (bStock) {
        for (int c = 0; c <= 2; ++c)
            Empty(16, c);
    } else {
        Empty(22, 0);
        Empty(22, 1);
    }
    SetCellText(5, 3, L"-");
    SetCellText(5, 4, L"-");
    // The dash is more than a filler: SetCellTextEx takes it for "no earlier value", so the first
    // volumes of the next merchandise appear without flashing.
    for (int r = 7; r <= 15; ++r) {
        SetCellText(r, 3, L"-");
        SetCellText(r, 4, L"-");
    }
    // The tenth depth level lies in row 7 + 9 = 16 for stocks but in row 6 + 9 = 15 for warrants,
    // where row 16 must not get dashes.
    if (bStock) {
        SetCellText(16, 3, L"-");
        SetCellText(16, 4, L"-");
    }
    // The best bid and ask are values too: no price of the merchandise left before stays.
    for (int c : {3, 4})
        if (auto* pCell = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, c)))
            pCell->SetPrice(L"");
    // Which rows carry lines depends on the page kind, so the edges are laid again along with the
    // values.
    SetCellBorders();
}

CString CIoViewSingleReportEx::TitleCode(const CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    // Leading zeros are dropped before the marker is added: "00005" becomes "5", "09988" becomes
    // "9988". Zeros inside or at the end stay.
    CString Str = pMerch->GetCode();
    Str.TrimLeft(L'0');
    return Str + HkVcmCasMarker(pMerch);
}

void CIoViewSingleReportEx::UpdateTitleCells()
{
    if (m_GridCtrl.GetRowCount() < 2 || m_GridCtrl.GetColumnCount() < kCols)
        return;
    CMerch* pMerch = m_pMerchXml;
    CString StrName, StrSecond, StrUnit, StrCurrency;
    // Without a merchandise all five strings stay empty and are still written below, which blanks
    // the title.
    if (pMerch) {
        // In English the first name cell is left blank, because the second one shows the English
        // name anyway. In the other languages the two cells show the local and the English name
        // side by side.
        if (!CLanguage::GetInistance().isEnglish()) {
            StrName = CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
            StrName.Trim();
        }
        StrSecond = pMerch->m_MerchInfo.m_StrMerchEnName;
        if (StrSecond.IsEmpty())
            StrSecond = pMerch->GetCode();
        StrUnit.Format(L"%d", pMerch->m_MerchInfo.m_iVolScale);
        // The record is read directly here, not through SrcFinanceOf, so the currency shows even
        // when the record counts as empty for the other figures.
        if (pMerch->m_pFinanceData)
            StrCurrency = pMerch->m_pFinanceData->m_StrCurrency;
    }
    SetCellTextEx(0, 0, TitleCode(pMerch), ESCPanelTitle, SrckCentre, true);
    SetCellTextEx(0, 1, StrName, ESCPanelTitle, SrckCentre, true);
    SetCellTextEx(0, 4, StrSecond, ESCPanelTitle, SrckCentre, true);
    SetCellTextEx(0, 12, StrUnit, ESCPanelTitle, SrckRight, false);
    SetCellTextEx(1, 12, StrCurrency, ESCPanelTitle, SrckRight, false);
}

CString CIoViewSingleReportEx::PadOrderCount(int iCount, int iWidth)
{
    return HkPadBrokerCount(iCount, iWidth);
}

void CIoViewSingleReportEx::FormatIndexQuote(const CMerch* pIndex, CString& StrPrice, CString& StrChange)
{
    const CRealtimePrice* pPrice = pIndex ? pIndex->m_pRealtimePrice : nullptr;
    if (!pPrice) {
        StrPrice = L"-";
        StrChange = L"-";
        return;
    }
    const float fLast = pPrice->m_fPriceNew, fPrev = pPrice->m_fPricePrevClose;
    // Zero means "no price", which gives four cases. With last 17000.5 and previous close 16900
    // the price reads 17000.50 and the change is 100.5. The change is computed only in this case,
    // since a difference against a missing price would look like a huge move.
    if (fLast != 0 && fPrev != 0) {
        StrPrice.Format(L"%.2f", double(fLast));
        StrChange = Float2SymbolString(fLast - fPrev, 0, 2, false, true, false, false);
    } else if (fLast == 0 && fPrev != 0) {
        // Before the first trade the previous close stands in for the price, and the dash as
        // change tells that nothing has traded yet.
        StrPrice.Format(L"%.2f", double(fPrev));
        StrChange = L"-";
    } else if (fLast != 0) {
        StrPrice.Format(L"%.2f", double(fLast));
        StrChange = L" ";
    } else {
        StrPrice = L"-";
        StrChange = L"-";
    }
}

void CIoViewSingleReportEx::UpdateIndexCell()
{
    if (!IsStockPage())
        return;
    // The cast fails as long as SetGridLabels has not given (2,5) its index type, and the update
    // is dropped. The next call catches up, because the quotes are read anew each time.
    auto* pCell = dynamic_cast<CGridCellIndex*>(m_GridCtrl.GetCell(2, 5));
    if (!pCell)
        return;
    const CMerch* aIndexes[2] = {m_pMerchHSI, m_pMerchHSCEI};
    // Slot 0 is m_pMerchHSI and slot 1 m_pMerchHSCEI. An index that is not there is skipped, and
    // its slot keeps what it had; an index without a price record is written with dashes by
    // FormatIndexQuote.
    for (int i = 0; i < 2; ++i) {
        if (!aIndexes[i])
            continue;
        CString StrPrice, StrChange;
        FormatIndexQuote(aIndexes[i], StrPrice, StrChange);
        pCell->SetIndexData(i, CUtilTool::GetMerchNameUseLanguage(aIndexes[i], 0), StrPrice, StrChange);
    }
    // The cell is merged across columns 5 to 12, so the whole span is invalidated, not just its
    // origin.
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellRange(2, 5, 2, 12));
}

void CIoViewSingleReportEx::UpdatePriceCells(bool bRedraw)
{
    if (m_bBrokerView || m_GridCtrl.GetRowCount() < kRows || m_GridCtrl.GetColumnCount() < kCols)
        return;
    CMerch* pMerch = m_pMerchXml;
    const CRealtimePrice* pPrice = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    // The indexes have price records of their own, so they are updated even if the shown
    // merchandise has none yet. The other cells keep what ResetValueCells left in them.
    if (!pPrice) {
        UpdateIndexCell();
        return;
    }
    if (m_bCasVcmMerch && m_bShowCasVcm) {
        UpdateCasVcmGrid(false);
        if (m_bCasActive && m_hWnd)
            InvalidateRect(m_rcCas);
    }
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bShort = BeShortShow() != FALSE;
    // Futures are measured against the previous settlement price, everything else against the
    // previous close. fPre feeds the cell in row 4 as well as the change and per cent further
    // down, so the three agree.
    const float fPre = CReportScheme::IsFuture(GetMerchKind(pMerch)) ? pPrice->GetPreSettle() : pPrice->m_fPricePrevClose;
    const float fLast = pPrice->m_fPriceNew;
    const bool bStock = IsStockPage();

    // The auction's indicative figures; -1 and 0 both mean none.
    const bool bIep = pPrice->m_fIndicativePrice != -1.f && pPrice->m_fIndicativePrice != 0.f;
    const bool bIev = pPrice->m_fIndicativeVolume != -1.f && pPrice->m_fIndicativeVolume != 0.f;
    // The cell is written in either case, with an empty string when there is no figure, so that
    // the indicative price of an auction disappears once the auction is over.
    SetCellTextEx(0, 9, bIep ? SrcPriceText(pPrice->m_fIndicativePrice, iDec) : CString(), ESCPanelTitle,
                  SrckRight, false);
    SetCellTextEx(1, 9, bIev ? Float2DelvoString(bShort, pPrice->m_fIndicativeVolume, iDec, true) : CString(), ESCPanelTitle,
                  SrckRight, false);
    SetCellTextEx(2, 2, SrcPriceTextCn(pPrice->m_fPriceHigh, iDec) + L"/" + SrcPriceTextCn(pPrice->m_fPriceLow, iDec),
                  ESCPanelValue, SrckRight, false);
    SetCellTextEx(3, 2, SrcPriceTextCn(pPrice->m_fPriceOpen, iDec), ESCPanelValue, SrckRight, false);
    SetCellTextEx(4, 2, SrcPriceTextCn(fPre, iDec), ESCPanelValue, SrckRight, false);
    SetCellTextEx(5, 2, SrcPriceTextCn(fLast, iDec), ESCPanelValue, SrckRight, false, true);
    SetCellTextEx(6, 2, Float2DelvoString2(bShort, pPrice->m_fVolumeTotal, 0, true, false), ESCPanelValue, SrckRight,
                  false, true);
    SetCellTextEx(7, 2, Float2DelvoString2(bShort, pPrice->m_fAmountTotal, 0, true, false), ESCPanelValue, SrckRight,
                  false, true);
    const CFinanceDataNew* pFinance = SrcFinanceOf(pMerch);
    if (bStock) {
        SetCellTextEx(11, 2, SrcPriceText(pPrice->m_fPriceAvg, iDec), ESCPanelLabel, SrckRight, false);
        // The market value is shown in whole millions: 250,000,000,000 / 1,000,000 = 250000.
        // UpdateFinanceCells writes the same cell with the same formula, so the two calls may come
        // in any order. Without a record this method leaves the cell alone, while that one blanks
        // it.
        if (pFinance)
            SetCellTextEx(8, 2,
                          GetAmountString(Float2String(pFinance->GetWord(CFinanceDataNew::EFWMarketValue) / 1000000.0, 0,
                                                       false, true, false)),
                          ESCPanelFinance, SrckRight, false);
    } else {
        SetCellTextEx(8, 2, SrcPriceText(pPrice->m_fPriceAvg, iDec), ESCPanelLabel, SrckRight, false);
        CString StrUnder;
        // Shows the underlying's last price with its change against the previous close in
        // brackets, at the underlying's own decimals, not the warrant's. Without an underlying or
        // its prices the cell is written empty, so no figure of an earlier one remains.
        if (m_pUnderlyingMerch && m_pUnderlyingMerch->m_pRealtimePrice) {
            const CRealtimePrice& Under = *m_pUnderlyingMerch->m_pRealtimePrice;
            const int iUnderDec = m_pUnderlyingMerch->m_MerchInfo.m_iSaveDec;
            StrUnder.Format(L"%s（%s）  ", SrcPriceText(Under.m_fPriceNew, iUnderDec).GetString(),
                            SrcPriceText(Under.m_fPriceNew - Under.m_fPricePrevClose, iUnderDec).GetString());
        }
        SetCellTextEx(18, 3, StrUnder, ESCPanelLink, SrckLeft, false);
    }

    UpdateSpreadCell(bRedraw);

    // A last price of 0 means no trade, so the change shows a dash instead of minus the whole
    // previous close. The two blanks added behind the text keep it off the cell's right edge.
    SetCellTextEx(2, 4,
                  (fLast == 0 ? CString(L"-") : Float2SymbolString(fLast - fPre, 0, iDec, false, true, false, true)) +
                      L"  ",
                  ESCPanelValue, SrckRight, false, true);
    // Per cent is (last - previous) * 100 / previous: 51 against 50 gives 1 * 100 / 50 = 2. The
    // test on fPre also prevents a division by zero, and in both missing cases the cell is blank.
    SetCellTextEx(3, 4,
                  (fPre == 0 || fLast == 0 ? CString()
                                           : Float2SymbolString((fLast - fPre) * 100 / fPre, 0, iDec, false, true, true,
                                                                false)) +
                      L"  ",
                  ESCPanelValue, SrckRight, false, true);

    // The counts of one side share a width so that their brackets line up. It is 2 digits, or 3 as
    // soon as one of the ten levels has more than 99 orders. The sides are measured separately:
    // counts of 5 and 120 on the bid side widen that side alone.
    int iBuyWidth = 2, iSellWidth = 2;
    for (int i = 0; i < 10; ++i) {
        if (pPrice->GetBuyOrderCount(i) > 99)
            iBuyWidth = 3;
        if (pPrice->GetSellOrderCount(i) > 99)
            iSellWidth = 3;
    }
    // Writes the price beside the caption that SetGridLabels stored in the cell. The colour is
    // handed over resolved, not as a slot, so it is renewed with each quote.
    auto SelBuy = [&](int c, float fValue, int iColor) {
        if (auto* pCell = dynamic_cast<CGridCellSelBuy*>(m_GridCtrl.GetCell(4, c))) {
            pCell->SetPrice(SrcPriceText(fValue, iDec));
            pCell->SetPriceColor(GetIoViewColor(E_SysColor(iColor)));
        }
    };
    SelBuy(3, pPrice->GetBuyPrice(0), ESCBuySide);
    SelBuy(4, pPrice->GetSellPrice(0), ESCSellSide);

    if (bStock) {
        UpdateIndexCell();
        double fBuySum = 0, fSellSum = 0;
        for (int i = 0; i < 10; ++i) {
            const int r = 7 + i;
            CString StrBuy, StrSell;
            const CString StrBuyVol = Float2DelvoString(bShort, pPrice->GetBuyVolume(i), 0, true);
            const CString StrSellVol = Float2DelvoString(bShort, pPrice->GetSellVolume(i), 0, true);
            // On the stock page a count of 0 drops the brackets, and blanks take their place. The
            // warrant page below prints the brackets for every level.
            if (pPrice->GetBuyOrderCount(i) != 0)
                StrBuy.Format(L"%s(%s) ", StrBuyVol.GetString(), PadOrderCount(pPrice->GetBuyOrderCount(i), iBuyWidth).GetString());
            else
                StrBuy.Format(L"%s  ", StrBuyVol.GetString());
            if (pPrice->GetSellOrderCount(i) != 0)
                StrSell.Format(L"%s(%s)", StrSellVol.GetString(),
                               PadOrderCount(pPrice->GetSellOrderCount(i), iSellWidth).GetString());
            else
                StrSell.Format(L"%s  ", StrSellVol.GetString());
            SetCellTextEx(r, 3, StrBuy, ESCBuySide, SrckRight, false, true);
            SetCellTextEx(r, 4, StrSell + L"  ", ESCSellSide, SrckRight, false, true);
            // The plain volumes are added up, not the shortened texts, over all ten levels. The
            // sums go to the scale cell after the loop.
            fBuySum += pPrice->GetBuyVolume(i);
            fSellSum += pPrice->GetSellVolume(i);
        }
        if (pFinance) {
            // Price divided by earnings per share: 60 / 3 = 20. Earnings of 0 give 0 instead of a
            // division by zero. It is computed here and not in UpdateFinanceCells because it moves
            // with each trade.
            const float fEps = pFinance->GetWord(CFinanceDataNew::EFWEps);
            SetCellTextEx(9, 2, SrcPriceText(fEps != 0 ? fLast / fEps : 0, iDec), ESCPanelFinance, SrckRight, false);
        }
        // Sets both colours and both sums in one go, after the depth loop has finished. The
        // scale's range (3,5) is invalidated just below when a redraw is asked for.
        if (auto* pScale = dynamic_cast<CGridCellIndexScale*>(m_GridCtrl.GetCell(3, 5))) {
            pScale->SetBuyColor(GetIoViewColor(ESCBuySide));
            pScale->SetSellColor(GetIoViewColor(ESCSellSide));
            pScale->SetBuyData(fBuySum);
            pScale->SetSellData(fSellSum);
        }
        if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd())) {
            m_GridCtrl.InvalidateCellRect(CCellRange(0, 9, 1, 9));
            m_GridCtrl.InvalidateCellRect(CCellRange(2, 2, 11, 2));
            m_GridCtrl.InvalidateCellRect(CCellRange(2, 4, 3, 4));
            m_GridCtrl.InvalidateCellRect(CCellRange(4, 3, 16, 4));
            m_GridCtrl.InvalidateCellRect(CCellRange(3, 5, 3, 5));
        }
        // The depth of the warrant page starts one row higher. Running on would overwrite the
        // stock page's rows with text shifted by one level.
        return;
    }

    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellRange(4, 3, 4, 4));
    for (int i = 0; i < 10; ++i) {
        // Level 0 is in row 6 and level 9 in row 15, directly below the two-row bid and ask cells
        // of this page.
        const int r = 6 + i;
        CString StrBuy, StrSell;
        // The warrant page writes its volumes at the merchandise's decimals.
        StrBuy.Format(L"%s(%s)", Float2DelvoString(bShort, pPrice->GetBuyVolume(i), iDec, true).GetString(),
                      PadOrderCount(pPrice->GetBuyOrderCount(i), iBuyWidth).GetString());
        StrSell.Format(L"%s(%s)", Float2DelvoString(bShort, pPrice->GetSellVolume(i), iDec, true).GetString(),
                       PadOrderCount(pPrice->GetSellOrderCount(i), iSellWidth).GetString());
        SetCellTextEx(r, 3, StrBuy, ESCBuySide, SrckRight, false, true);
        SetCellTextEx(r, 4, StrSell + L"  ", ESCSellSide, SrckRight, false, true);
    }
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellRange(1, 0, 15, 4));
}

void CIoViewSingleReportEx::UpdateSpreadCell(bool bRedraw)
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pRealtimePrice || m_GridCtrl.GetRowCount() < kRows)
        return;
    // Both rows have columns 1 and 2 merged on their own page, so column 1 is the origin for the
    // text as well as for the repaint.
    const int r = IsStockPage() ? 12 : 9;
    CString StrBuy = L"-", StrSell = L"-";
    // The bid and the ask are looked up one by one, with the last argument telling the side, since
    // the two prices can lie in bands with different steps. Without a centre manager the cell
    // reads "-/-".
    if (m_pAbsCenterManager) {
        // The embedded market keeps one spread table per market (key 0).
        const float fBuy = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0,
                                                              pMerch->m_pRealtimePrice->GetBuyPrice(0), TRUE);
        const float fSell = m_pAbsCenterManager->GetSpreadStep(pMerch->GetMarketId(), 0,
                                                               pMerch->m_pRealtimePrice->GetSellPrice(0), FALSE);
        // A step of 0 or less means none was found, and the dash stays. %g drops needless zeros,
        // so 0.050 prints as 0.05; a bid step of 0.05 with no ask step gives "0.05/-".
        if (fBuy > 0)
            StrBuy.Format(L"%g", double(fBuy));
        if (fSell > 0)
            StrSell.Format(L"%g", double(fSell));
    }
    SetCellTextEx(r, 1, StrBuy + L"/" + StrSell, ESCPanelValue, SrckRight, false);
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellID(r, 1));
}

CString CIoViewSingleReportEx::GetTickMark(const CTick& Tick)
{
    // The low byte of the flags is a character and takes precedence over the side of the trade.
    // The test against 0 is needed because wcschr also finds the terminating zero of the string
    // and would accept an unset flag.
    const wchar_t c = wchar_t(Tick.m_dwFlag & 0xFF);
    if (c != 0 && std::wcschr(L"XD*MYPU", c))
        return CString(c, 1);
    if (Tick.m_eTradeKind == 1)
        return L"B";
    if (Tick.m_eTradeKind == 2)
        return L"A";
    // A blank and not an empty string: the mark is one character wide in each case, so the times
    // in the column stay aligned.
    return L" ";
}

void CIoViewSingleReportEx::UpdateTickCells(bool bRedraw)
{
    if (m_bBrokerView || m_GridCtrl.GetRowCount() < kRows || !m_pMerchXml)
        return;
    // Four rows from here: 13 to 16 for stocks, 10 to 13 for warrants, right below the spread in
    // either case.
    const int iFirstRow = IsStockPage() ? 13 : 10;
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    const bool bShort = BeShortShow() != FALSE;
    // The last four deals of the trading day the server time lies in, oldest at the top.
    std::vector<const CTick*> aShown;
    if (const CMerchTimeSales* pSales = m_pMerchXml->m_pMerchTimeSales) {
        // 0 stands for "trading day unknown". If the server time or the trading day cannot be had,
        // the loop below skips the date test and simply takes the last four deals.
        int iDay = 0;
        CGmtTime Now;
        CMarketIOCTimeInfo Info;
        if (GetNowServerTime(Now) && m_pMerchXml->m_Market.GetRecentTradingDay(Now, Info, m_pMerchXml))
            iDay = GetGmtDate(Info.m_TimeTradingDay);
        const CTickArray& aTicks = pSales->m_Ticks;
        // Walks back from the newest deal and stops at four or at the first one from another day,
        // which relies on the array being in time order. Inserting at the front turns the order
        // round: of six deals the third to the sixth are shown, the sixth in the bottom row.
        for (INT_PTR i = aTicks.GetSize() - 1; i >= 0 && aShown.size() < 4; --i) {
            if (iDay != 0 && GetMarketDate(aTicks[i].m_TimeCurrent.GetTime()) != iDay)
                break;
            aShown.insert(aShown.begin(), &aTicks[i]);
        }
    }
    for (int k = 0; k < 4; ++k) {
        const int r = iFirstRow + k;
        CString StrTime, StrVolume, StrPrice;
        // With fewer than four deals the remaining rows are written empty, which clears deals of a
        // previous day. Two deals on the stock page fill rows 13 and 14 and blank 15 and 16. The
        // pointers lead into the sales array, so it must not change within this method.
        if (k < int(aShown.size())) {
            const CTick& Tick = *aShown[size_t(k)];
            tm Tm = {};
            GetMarketTm(Tick.m_TimeCurrent.GetTime(), &Tm);
            StrTime.Format(L"%02d:%02d", Tm.tm_hour, Tm.tm_min);
            StrTime += GetTickMark(Tick);
            StrVolume = Float2DelvoString(bShort, Tick.m_fVolume, 0, false);
            StrPrice = SrcPriceText(Tick.m_fPrice, iDec);
        }
        SetCellTextEx(r, 0, StrTime, ESCPanelTick, SrckLeft, false);
        SetCellTextEx(r, 1, StrVolume, ESCPanelTick, SrckCentre, false, true);
        SetCellTextEx(r, 2, StrPrice, ESCPanelTick, SrckRight, false);
    }
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellRange(iFirstRow, 0, iFirstRow + 3, 2));
}

void CIoViewSingleReportEx::UpdateFreeTextCells(bool bRedraw)
{
    if (m_bBrokerView || m_GridCtrl.GetRowCount() < kRows || !m_pMerchXml)
        return;
    const CString& StrText = m_pMerchXml->m_StrFreeText;
    CString StrFirst = StrText, StrSecond;
    // Up to 19 characters stay in the first cell. A text of 25 is split into 19 and 6; the second
    // cell takes all of the rest, however long.
    if (StrText.GetLength() >= 20) {
        StrFirst = StrText.Left(19);
        StrSecond = StrText.Mid(19);
    }
    const bool bStock = IsStockPage();
    // The two parts stand side by side in row 16 on the stock page, and below each other in rows
    // 14 and 15 on the warrant page. The second is written even when empty, so the tail of a
    // longer earlier text goes away.
    SetCellTextEx(bStock ? 16 : 14, bStock ? 5 : 0, StrFirst, ESCPanelMerge, SrckTopLeft, false);
    SetCellTextEx(bStock ? 16 : 15, bStock ? 9 : 0, StrSecond, ESCPanelMerge, SrckTopLeft, false);
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(bStock ? CCellRange(16, 5, 16, 12) : CCellRange(14, 0, 15, 2));
}

int CIoViewSingleReportEx::GetSummaryRoom()
{
    CRect rcFirst, rcLast;
    // The width runs from the left edge of (17,0) to the right edge of (17,11), which is the
    // summary's merged range; the detail cell in column 12 is not counted. Without a window or
    // cells to measure the room is 0.
    if (!m_hWnd || !m_GridCtrl.GetCellRect(17, 0, &rcFirst) || !m_GridCtrl.GetCellRect(17, 11, &rcLast))
        return 0;
    CClientDC dc(this);
    CFont* pOld = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOld = dc.SelectObject(pFont);
    // One full-width character serves as the measure, in the font selected above. The old font
    // must be selected back before dc goes out of scope.
    const int w = dc.GetTextExtent(L"一").cx;
    if (pOld)
        dc.SelectObject(pOld);
    if (w + 2 <= 0)
        return 0;
    // Each character counts with 2 extra pixels, one place is held back, and the result is kept
    // within 0 to 36. With w = 12, a width of 300 gives 300 / 14 - 1 = 20, while 700 gives 49 and
    // is cut to 36.
    return std::max(0, std::min(36, (rcLast.right - rcFirst.left) / (w + 2) - 1));
}

void CIoViewSingleReportEx::UpdateSummaryCells(bool bRedraw)
{
    if (m_GridCtrl.GetRowCount() < kRows)
        return;
    CGridCellBase* pDetail = m_GridCtrl.GetCell(17, 12);
    // The warrant page has no summary, and its row 17 holds other figures, so the text is left
    // alone. The tip would outlive the change of page, though, and is removed.
    if (!IsStockPage()) {
        if (pDetail)
            pDetail->SetTipText(L"");
        return;
    }
    if (!m_pMerchXml)
        return;
    const CString StrSummary = LgConvertTS(m_pMerchXml->m_StrSummary);
    const int n = GetSummaryRoom();
    // The length is compared in characters with the room measured above. With room for 20, a
    // summary of 50 shows its first 20 and "...", and the full text moves to the tip of the detail
    // cell. If the room is 0, a summary that is not empty shows just the dots.
    if (StrSummary.GetLength() > n) {
        SetCellTextEx(17, 0, StrSummary.Left(n) + L"...", ESCPanelLink, SrckLeft, false);
        SetCellTextEx(17, 12, SrcTr(L"IoViewSingleReport_2467_1", L"[详细]"), ESCPanelLink, SrckRight, false);
        if (pDetail) {
            LOGFONT lf = {};
            if (const LOGFONT* pSys = CFaceScheme::Instance()->GetSysFont(ESFSmall))
                lf = *pSys;
            // A negative lfHeight gives the height of the characters themselves, without the
            // internal leading. The other fields come from the face's small font, or stay zero if
            // it has none.
            lf.lfHeight = -12;
            pDetail->SetFont(&lf);
            CString StrTip = StrSummary;
            // Breaks the tip into lines. The index also counts the two characters of each break
            // already inserted, so the first line has 80 characters and the later ones 78: a text
            // of 200 becomes 80, 78 and 42. The length is read again on each turn because the
            // string grows.
            for (int i = 80; i < StrTip.GetLength(); i += 80)
                StrTip.Insert(i, L"\r\n");
            pDetail->SetTipText(StrTip);
        }
    } else {
        SetCellTextEx(17, 0, StrSummary, ESCPanelLink, SrckLeft, false);
        SetCellTextEx(17, 12, L" ", ESCPanelLink, SrckRight, false);
        if (pDetail)
            pDetail->SetTipText(L"");
    }
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellRange(17, 0, 17, 12));
}

void CIoViewSingleReportEx::UpdateFinanceCells(bool bRedraw)
{
    if (m_GridCtrl.GetRowCount() < kRows || !m_pMerchXml)
        return;
    CMerch* pMerch = m_pMerchXml;
    const CFinanceDataNew* pFinance = SrcFinanceOf(pMerch);
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    // Without a finance record Word gives 0.0 for calculations and Value an empty string for
    // display. On the stock page this blanks the figures of an earlier merchandise instead of
    // showing zeros.
    auto Word = [pFinance](int i) { return pFinance ? double(pFinance->GetWord(i)) : 0.0; };
    auto Value = [&](int i) { return pFinance ? SrcPriceText(Word(i), iDec) : CString(); };
    if (IsStockPage()) {
        SetCellTextEx(8, 2,
                      pFinance ? GetAmountString(Float2String(Word(CFinanceDataNew::EFWMarketValue) / 1000000.0, 0, false,
                                                              true, false))
                               : CString(),
                      ESCPanelFinance, SrckRight, false);
        // The ratio in row 9 between these two cells is missing here on purpose of its source: it
        // needs the last price and is written by UpdatePriceCells.
        SetCellTextEx(10, 2, Value(CFinanceDataNew::EFWDividendYield), ESCPanelFinance, SrckRight, false);
        SetCellTextEx(18, 2, Value(CFinanceDataNew::EFW52WeekHigh), ESCPanelLink, SrckLeft, false);
        SetCellTextEx(18, 6, Value(CFinanceDataNew::EFWAvg10), ESCPanelLink, SrckLeft, false);
        SetCellTextEx(19, 2, Value(CFinanceDataNew::EFW52WeekLow), ESCPanelLink, SrckLeft, false);
        SetCellTextEx(19, 6, Value(CFinanceDataNew::EFWAvg50), ESCPanelLink, SrckLeft, false);
        SetCellTextEx(18, 11, Value(CFinanceDataNew::EFWStrength10), ESCPanelLink, SrckRight, false);
        SetCellTextEx(19, 11, Value(CFinanceDataNew::EFWOscillation10), ESCPanelLink, SrckRight, false);
        if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd())) {
            m_GridCtrl.InvalidateCellRect(CCellRange(2, 5, 5, 12));
            m_GridCtrl.InvalidateCellRect(CCellRange(17, 0, 19, 12));
        }
        return;
    }
    // Warrant terms: the label with its value in one cell.
    auto Term = [&](int r, int c, LPCTSTR pszKey, LPCTSTR pszText, double fValue) {
        // The whole string is built anew from the label, not added to the cell's text, so repeated
        // calls do not pile up values. Without a record the bare label remains.
        CString Str = SrcTr(pszKey, pszText);
        if (pFinance)
            Str += SrcPriceText(fValue, iDec);
        SetCellTextEx(r, c, Str, ESCPanelFinance, SrckLeft, false);
    };
    Term(2, 5, L"IoViewSingleReport_1130_0", L"  换股比率：", Word(CFinanceDataNew::EFWConversionRatio));
    Term(2, 9, L"IoViewSingleReport_1146_0", L"溢            价：", Word(CFinanceDataNew::EFWPremium));
    Term(3, 5, L"IoViewSingleReport_1161_0", L"  换  股  价：", pMerch->m_MerchInfo.m_fStrikePrice);
    Term(3, 9, L"IoViewSingleReport_1177_0", L"杠杆（倍）：", Word(CFinanceDataNew::EFWGearing));
    CString StrMaturity;
    StrMaturity.Format(L"%d", pMerch->m_MerchInfo.m_iExpiryDate);
    SetCellTextEx(16, 2, StrMaturity, ESCPanelLink, SrckLeft, false);
    // Without a record these cells are not written at all, unlike the stock page's, which are
    // blanked.
    if (pFinance) {
        const bool bShort = BeShortShow() != FALSE;
        // The issued amount as a whole number; the market value beside it in the short form.
        SetCellTextEx(16, 7, GetAmountString(Float2String(Word(CFinanceDataNew::EFWIssuedAmount), 0, false, true, false)),
                      ESCPanelLink, SrckLeft, false);
        SetCellTextEx(16, 11,
                      GetAmountString(Float2DelvoString2(bShort, Word(CFinanceDataNew::EFWMarketValue), 0, true, false)),
                      ESCPanelLink, SrckRight, false);
        CString StrRange;
        // The star takes the number of decimals from iDec, which has to stand before its value in
        // the list. With 3 decimals, 0.25 and 0.1 print as "0.250 / 0.100". Word returns a double,
        // as %f requires.
        StrRange.Format(L"%0.*f / %0.*f  ", iDec, Word(CFinanceDataNew::EFW52WeekHigh), iDec,
                        Word(CFinanceDataNew::EFW52WeekLow));
        SetCellTextEx(17, 3, StrRange, ESCPanelLink, SrckLeft, false);
        SetCellTextEx(17, 10, Value(CFinanceDataNew::EFWAvg10) + L" / " + Value(CFinanceDataNew::EFWAvg50), ESCPanelLink,
                      SrckRight, false);
    }
    // The index of the underlying comes first, then the warrant's own, each at its own
    // merchandise's decimals. They are tested separately, so either can be a dash while the other
    // has a value.
    const CFinanceDataNew* pUnderFinance = SrcFinanceOf(m_pUnderlyingMerch);
    const CString StrUnder =
        pUnderFinance ? SrcPriceText(pUnderFinance->GetWord(CFinanceDataNew::EFWStrength10),
                                  m_pUnderlyingMerch->m_MerchInfo.m_iSaveDec)
                      : CString(L"-");
    const CString StrOwn = pFinance ? Value(CFinanceDataNew::EFWStrength10) : CString(L"-");
    SetCellTextEx(18, 10, StrUnder + L" / " + StrOwn, ESCPanelLink, SrckRight, false);
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd())) {
        m_GridCtrl.InvalidateCellRect(CCellRange(2, 5, 5, 12));
        m_GridCtrl.InvalidateCellRect(CCellRange(16, 0, 18, 12));
    }
}

CString CIoViewSingleReportEx::BrokerNameOf(int iBrokerNo) const
{
    // An empty string tells that there is no centre manager or that the number is not known to it.
    // UpdateBrokerQueue then shows the number in place of the name.
    CBrokerInfo Info;
    if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetBrokerByNo(iBrokerNo, Info))
        return CString();
    return CUtilTool::GetBrokerName(Info);
}

void CIoViewSingleReportEx::UpdateBrokerQueue(bool bBuy, bool bRedraw)
{
    // Comes before the tests, so it also takes effect on calls that return without writing.
    CancelLevel2Deferral();
    // A hidden grid is not filled, so the queue has to be updated again once the grid is shown.
    // The broker view and a merchandise without level 2 data end here as well, leaving the cells
    // as they are.
    if (m_bBrokerView || !::IsWindow(m_GridCtrl.GetSafeHwnd()) || !m_GridCtrl.IsWindowVisible() || !m_pMerchXml ||
        !m_pMerchXml->m_pRealtimeLevel2 || m_GridCtrl.GetRowCount() < kRows)
        return;
    const CLevel2DetailArray& aList =
        bBuy ? m_pMerchXml->m_pRealtimeLevel2->m_aBuyDetails : m_pMerchXml->m_pRealtimeLevel2->m_aSellDetails;
    const int iFirstCol = bBuy ? 5 : 9;
    const int iColor = bBuy ? ESCBuySide : ESCSellSide;
    for (int n = 0; n < kQueuePositions; ++n) {
        // Positions run down ten rows and then into the next column. Position 13 on the bid side
        // is row 6 + 3 = 9, column 5 + 1 = 6; on the ask side it is column 10.
        const int r = 6 + n % 10, c = iFirstCol + n / 10;
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(r, c));
        if (!pCell)
            continue;
        // Positions past the end of the list are blanked with text, data and tip, since a shorter
        // queue would otherwise leave old brokers standing at its end.
        if (n >= int(aList.GetSize())) {
            pCell->SetText(L"");
            pCell->SetData(0);
            pCell->SetTipText(L"");
            continue;
        }
        const CLevel2Detail& Entry = aList[n];
        CString StrText, StrTip, StrName;
        UINT nFormat = SrckLeft;
        // The cell's data tells what it holds: the broker number for a broker, -1 for the entries
        // between them, 0 for an empty position. ClearBrokerQueue writes the same 0.
        LPARAM lData = 0;
        if (Entry.m_iKind == CLevel2Detail::EKBroker) {
            lData = Entry.m_iValue;
            CString StrNo;
            StrNo.Format(L"%04d", Entry.m_iValue);
            StrName = BrokerNameOf(Entry.m_iValue);
            pCell->SetState(pCell->GetState() | 0x800);
            // Text and tip swap roles: with numbers shown the tip has the name, with names shown
            // it has the number. A broker without a known name shows its number in both modes. The
            // number is padded to four digits, so 55 reads "0055".
            if (m_bShowBrokerNo) {
                StrText = StrNo;
                StrTip = StrName;
                nFormat = SrckCentre;
            } else {
                StrText = StrName.IsEmpty() ? StrNo : StrName;
                StrTip = StrNo;
            }
        } else {
            // An entry of another kind shows its value with a sign for the side: 2 reads "-2s" on
            // the bid side and "+2s" on the ask side. It has no name and therefore never takes a
            // favourite's colour.
            StrText.Format(L"%s%01ds", bBuy ? L"-" : L"+", Entry.m_iValue);
            lData = -1;
            nFormat = m_bShowBrokerNo ? SrckCentre : SrckLeft;
        }
        pCell->SetData(lData);
        pCell->SetTipText(StrTip);
        pCell->SetFormat(nFormat);
        pCell->SetDefaultTextColor(iColor);
        // Favourites are looked up by name, and the name was fetched above in both display modes,
        // so the colour also shows when numbers are displayed. An empty name skips the search.
        const auto itFav = StrName.IsEmpty() ? m_mapFavBrokers.end() : m_mapFavBrokers.find(StrName);
        if (itFav != m_mapFavBrokers.end())
            pCell->SetBackClr(itFav->second);
        else
            pCell->SetDefaultBkColor(ESCBackground);
        // The old text is looked at before SetText runs: a cell that was empty fills without
        // flashing, a cell that had an entry may flash.
        pCell->SetText(StrText, *pCell->GetText() ? TRUE : FALSE);
    }
    if (bRedraw)
        m_GridCtrl.InvalidateCellRect(CCellRange(6, 5, 15, 12));
}

void CIoViewSingleReportEx::ClearBrokerQueue()
{
    // Covers the queue area of both sides at once, ten rows by eight columns, the same rows on
    // either page. The headings in rows 4 and 5 stay.
    for (int r = 6; r <= 15; ++r)
        for (int c = 5; c <= 12; ++c)
            if (CGridCellBase* pCell = m_GridCtrl.GetCell(r, c)) {
                pCell->SetText(L"");
                pCell->SetTipText(L"");
                pCell->SetData(0);
            }
}

void CIoViewSingleReportEx::UpdateLinkMerchCells(bool bRedraw)
{
    if (m_GridCtrl.GetRowCount() < kRows)
        return;
    const int iCount = int(m_aLinkMerchs.GetSize());
    // -1 is what ClearLinkMerchs leaves and means that no page has been chosen, so display starts
    // with the first one. An empty list gives a last index of -1 too, and thus starts afresh on
    // the next call.
    if (m_iLinkFirst == -1 || m_iLinkLast == -1) {
        m_iLinkFirst = 0;
        m_iLinkLast = std::min(m_iLinkPageSize - 1, iCount - 1);
    }
    // A new answer may hold fewer codes than the page shown: the page ends with the list.
    m_iLinkLast = std::min(m_iLinkFirst + m_iLinkPageSize - 1, iCount - 1);
    // If the list has shrunk below the current page, its last full page is shown. With pages of
    // 30, first 60 and 50 codes left, the page becomes 20 to 49. The inner max keeps an empty list
    // with first = 0 out of this branch.
    if (m_iLinkFirst > std::max(iCount - 1, 0)) {
        m_iLinkFirst = std::max(iCount - m_iLinkPageSize, 0);
        m_iLinkLast = iCount - 1;
    }
    const int iFirstRow = GetLinkFirstRow();
    // All three rows are emptied up front, so a short last page leaves no codes of the page before
    // in rows it does not reach.
    for (int r = iFirstRow; r < iFirstRow + 3; ++r) {
        m_GridCtrl.SetCellType(r, 1, RUNTIME_CLASS(CGridCellComplex));
        if (auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(r, 1)))
            pCell->ClearComplexItemList();
    }
    for (int k = 0; k < m_iLinkPageSize; ++k) {
        const int i = m_iLinkFirst + k;
        // Codes fill a row before the next one starts. With 10 per row, k = 13 goes to the second
        // row as its fourth item. A row whose column 1 is not a complex cell is passed over.
        const int r = iFirstRow + k / m_iLinkPerRow;
        auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(r, 1));
        if (!pCell)
            continue;
        // The first code of a row prepares the cell for the others. It restores the link colour,
        // which SetGridLabels had set to the background, and fixes the number of columns.
        if (k % m_iLinkPerRow == 0) {
            pCell->ClearComplexItemList();
            pCell->SetFormat(SrckLeft);
            pCell->SetDefaultTextColor(ESCPanelLink);
            pCell->SetTotalColumnCount(m_iLinkPerRow);
            pCell->SetDefaultBkColor(ESCBackground);
        }
        // The item carries the merchandise's pointer as its data. The cell does not own it, so
        // items have to be cleared before the merchandise they point to goes away. Empty slots in
        // the list are left out.
        if (i <= m_iLinkLast && i < iCount && m_aLinkMerchs[i])
            pCell->AddComplexItem(m_aLinkMerchs[i]->GetCode(), reinterpret_cast<LPARAM>(m_aLinkMerchs[i]));
    }
    // Comes after the page bounds are settled, because the first and last index may have been
    // corrected above.
    UpdateLinkPageButtons();
    if (bRedraw && ::IsWindow(m_GridCtrl.GetSafeHwnd()))
        m_GridCtrl.InvalidateCellRect(CCellRange(iFirstRow, 0, iFirstRow + 2, 12));
}

void CIoViewSingleReportEx::ClearLinkMerchs(bool bKeepList)
{
    // Marks the page as not chosen; UpdateLinkMerchCells turns this into the first page.
    // SetGridLabels passes bKeepList as true, because a new layout does not make the list of codes
    // invalid.
    m_iLinkFirst = -1;
    m_iLinkLast = -1;
    if (!bKeepList)
        m_aLinkMerchs.RemoveAll();
    const int iFirstRow = GetLinkFirstRow();
    // Runs to the end of the grid but begins at column 1, so the link labels in column 0 remain. A
    // complex cell keeps its items apart from its text, so they need a clearing of their own, or
    // the old pointers would stay in the cell.
    for (int r = iFirstRow; r < m_GridCtrl.GetRowCount(); ++r)
        for (int c = 1; c < m_GridCtrl.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_GridCtrl.GetCell(r, c)) {
                pCell->SetText(L"");
                pCell->SetData(0);
                if (auto* pComplex = dynamic_cast<CGridCellComplex*>(pCell))
                    pComplex->ClearComplexItemList();
            }
}
