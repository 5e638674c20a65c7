/*
 * Fills a grid with a repeatable table of stock quotes, and routes scroll messages to the parent
 * that records them. BuildQuoteTable sizes the grid first and then calls FillQuoteRow once per
 * data row, because the row filler reads the column count to decide how many cells to write. Every
 * value follows from the integer key and the price shift, so a test can rewrite one row with a
 * known change.
 */
#include "grid_test_support.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"

namespace gridtest {

BEGIN_MESSAGE_MAP(CGridParent, CWnd)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

const wchar_t* const kQuoteHeaders[] = {
    L"代码",     L"名称",   L"最新",   L"涨跌",     L"涨幅%",    L"买价",     L"卖价",  L"现量",   L"总量",  L"成交额",
    L"今开",     L"最高",   L"最低",   L"昨收",     L"振幅%",    L"换手%",    L"量比",  L"市盈率", L"委比%", L"内盘",
    L"外盘",     L"均价",   L"总市值", L"流通市值", L"涨速%",    L"60日%",    L"年初%", L"行业",   L"地区",  L"时间",
};
// Must equal the number of entries in kQuoteHeaders, since BuildQuoteTable indexes that array with
// every column below this count.
const int kQuoteColumns = 30;

namespace {

const wchar_t* const kNameHead[] = {L"华夏", L"中信", L"招商", L"东方", L"国泰", L"宝钢", L"长江", L"万科",
                                    L"平安", L"兴业", L"海通", L"光大", L"民生", L"紫金", L"中远", L"格力"};
const wchar_t* const kNameTail[] = {L"银行", L"电力", L"科技", L"证券", L"股份", L"控股", L"医药", L"能源"};
const wchar_t* const kIndustry[] = {L"银行", L"电力", L"电子", L"券商", L"钢铁", L"地产", L"医药", L"煤炭"};
const wchar_t* const kRegion[] = {L"上海", L"深圳", L"北京", L"广东", L"浙江", L"江苏", L"福建", L"湖北"};

// The cell is fetched after SetCellType, because the static_cast is right only once the cell has
// the symbol type.
void SetSymbol(CGridCtrl& grid, int row, int col, const CString& text, float value, int mode)
{
    grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSymbol));
    auto* p = static_cast<CGridCellSymbol*>(grid.GetCell(row, col));
    p->SetShowSymbol(mode);
    p->SetFormat(0x826);
    p->SetText(text);
    p->SetCompareFloat(value);
}

// Keeps the type the cell already has, which must derive from CGridCellSys. A negative colorSlot
// leaves the text colour alone. Text columns pass FLT_MAX as they have no number to compare.
void SetPlain(CGridCtrl& grid, int row, int col, const CString& text, float value, int colorSlot, DWORD fmt = 0x826)
{
    auto* p = static_cast<CGridCellSys*>(grid.GetCell(row, col));
    p->SetFormat(fmt);
    p->SetText(text);
    p->SetCompareFloat(value);
    if (colorSlot >= 0)
        p->SetDefaultTextColor(colorSlot);
}

} // namespace

void FillQuoteRow(CGridCtrl& grid, int row, int key, double priceShift)
{
    // Runs from 3.0 to 92.9 for keys from 0 up. Key 10 gives 370 % 900 = 370, so 40.0; its pct is
    // (530 % 201 - 100) / 1000 = 0.028 and its unshifted price 41.12.
    const double prev = 3.0 + (key * 37 % 900) / 10.0;
    const double pct = ((key * 53 % 201) - 100) / 1000.0;  // -10% .. +10%
    const double price = prev * (1.0 + pct) + priceShift;
    const double open = prev * (1.0 + ((key * 11 % 41) - 20) / 1000.0);
    // Taken from the shifted price, so high and low still enclose price, open and prev when a test
    // moves the price.
    const double high = max(max(price, open), prev) * 1.012;
    const double low = min(min(price, open), prev) * 0.991;
    const double volume = 1000.0 + (key * 7919 % 900000);
    const double amount = volume * 100.0 * price;
    CString code;
    // Odd keys count up from 600000 and even ones from 1: key 5 gives 600005, key 4 gives 000005.
    code.Format(L"%06d", (key % 2 ? 600000 : 1) + key);
    // Names repeat after 16 * 8 = 128 keys; key 17 takes entry 1 of both lists.
    CString name = CString(kNameHead[key % 16]) + kNameTail[(key / 16) % 8];

    const int cols = grid.GetColumnCount();
    // Lets a grid with fewer columns use the same filler. Column 0 is written without this check,
    // so one column is the minimum.
    auto has = [cols](int c) { return c < cols; };
    SetPlain(grid, row, 0, code, FLT_MAX, ESCReportCode, 0x824);
    // The key travels as item data so that a caller can read it back and refill the same row.
    grid.SetItemData(row, 0, static_cast<LPARAM>(key));
    if (has(1))
        SetPlain(grid, row, 1, name, FLT_MAX, ESCReportName, 0x824);
    if (has(2))
        SetSymbol(grid, row, 2, Float2SymbolString(price, prev, 2), static_cast<float>(price), 0);
    if (has(3))
        SetSymbol(grid, row, 3, Float2SymbolString(price - prev, 0, 2), static_cast<float>(price - prev), 4);
    if (has(4))
        SetSymbol(grid, row, 4, Float2SymbolString((price - prev) / prev * 100.0, 0, 2, false, false, true),
                  static_cast<float>((price - prev) / prev * 100.0), 4);
    if (has(5))
        SetSymbol(grid, row, 5, Float2SymbolString(price - 0.01, prev, 2), static_cast<float>(price - 0.01), 0);
    if (has(6))
        SetSymbol(grid, row, 6, Float2SymbolString(price + 0.01, prev, 2), static_cast<float>(price + 0.01), 0);
    if (has(7))
        SetPlain(grid, row, 7, Float2String(volume / 97.0, 0), static_cast<float>(volume / 97.0), ESCSpecialText);
    if (has(8))
        SetPlain(grid, row, 8, Float2String(volume, 0, true), static_cast<float>(volume), ESCSpecialText);
    if (has(9))
        SetPlain(grid, row, 9, Float2String(amount, 2, true), static_cast<float>(amount), ESCAmount);
    if (has(10))
        SetSymbol(grid, row, 10, Float2SymbolString(open, prev, 2), static_cast<float>(open), 0);
    if (has(11))
        SetSymbol(grid, row, 11, Float2SymbolString(high, prev, 2), static_cast<float>(high), 0);
    if (has(12))
        SetSymbol(grid, row, 12, Float2SymbolString(low, prev, 2), static_cast<float>(low), 0);
    if (has(13))
        SetPlain(grid, row, 13, Float2String(prev, 2), static_cast<float>(prev), ESCKeep);
    // Values lie between -10.00 and 10.00. Key 1 in column 14 gives 17 * 31 = 527, so (527 - 1000)
    // / 100 = -4.73.
    for (int c = 14; c < min(cols, 27); ++c) {
        double v = ((key * (c + 3) * 31) % 2001 - 1000) / 100.0;
        SetSymbol(grid, row, c, Float2SymbolString(v, 0, 2), static_cast<float>(v), c == 24 ? 4 : 0);
    }
    if (has(27))
        SetPlain(grid, row, 27, kIndustry[key % 8], FLT_MAX, ESCText, 0x824);
    if (has(28))
        SetPlain(grid, row, 28, kRegion[(key / 8) % 8], FLT_MAX, ESCText, 0x824);
    if (has(29)) {
        CString t;
        // Stays between 09:00:00 and 14:59:59; key 10 gives 13:10:10.
        t.Format(L"%02d:%02d:%02d", 9 + key % 6, key * 7 % 60, key * 13 % 60);
        SetPlain(grid, row, 29, t, FLT_MAX, ESCText, 0x825);
    }
}

void BuildQuoteTable(CGridCtrl& grid, int nRows)
{
    grid.SetColumnCount(kQuoteColumns);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(2);
    // One more than nRows because the header takes row 0; grid row r therefore holds key r - 1.
    grid.SetRowCount(nRows + 1);
    grid.SetDefCellHeight(24);
    for (int c = 0; c < kQuoteColumns; ++c) {
        grid.SetItemText(0, c, kQuoteHeaders[c]);
        grid.SetItemFormat(0, c, c < 2 ? 0x824 : 0x826);
        grid.SetColumnWidth(c, c == 1 ? 84 : (c == 0 ? 66 : 72));
    }
    for (int r = 0; r < nRows; ++r)
        FillQuoteRow(grid, r + 1, r);
    for (int r = 0; r < grid.GetRowCount(); ++r)
        grid.SetRowHeight(r, r == 0 ? 28 : 24);
}

} // namespace gridtest
