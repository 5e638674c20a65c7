/*
 * Builds the column tables of several market reports and looks up their captions, text keys and
 * server sort kinds. The A/H, HK futures and options tables are filled by builder functions while
 * the program's static objects are set up, whereas the main monitor and time-sale tables are
 * written out as literals. The shared tables are const, so the two Translate functions work on an
 * array the caller owns. They fetch captions again by text key and never from the caption already
 * there, so they can be run repeatedly on the same array.
 */
#include "app/ColumnTables.h"

#include "quotemodel/Language.h"

namespace {

CString ColTr(const wchar_t* key, const wchar_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

// The A/H report's text keys by column.
const wchar_t* const kColAHKeys[kAHReportHeaderCount] = {
    L"IoViewAHReport_70_0", L"IoViewAHReport_71_0", L"IoViewAHReport_72_0", L"IoViewAHReport_73_0",
    L"IoViewAHReport_74_0", L"IoViewAHReport_75_0", L"IoViewAHReport_78_0", L"IoViewAHReport_79_0",
    L"IoViewAHReport_80_0", L"IoViewAHReport_81_0", L"IoViewAHReport_82_0", L"IoViewAHReport_84_0",
    L"IoViewAHReport_85_0", L"IoViewAHReport_95_1"};

// Plain texts, so the rows are there whenever a reader asks (constant initialisation).
struct ColAHRow {
    const wchar_t* caption;
    int32_t columnId, width, format;
};
// Row i belongs to kColAHKeys[i], so a column inserted or moved here must be inserted or moved
// there too. Position and columnId part ways at the end: the time column is at index 13 but has
// columnId 18.
const ColAHRow kColAHRows[kAHReportHeaderCount] = {
    {L"H股代码", 0, 90, kColumnFormatLeft},
    {L"名称", 1, 160, kColumnFormatLeft},
    {L"H股现价", 2, 107, kColumnFormatCentre},
    {L"H涨跌", 3, 79, kColumnFormatCentre},
    {L"H涨跌幅%", 4, 86, kColumnFormatCentre},
    {L"H成交量(股)", 5, 126, kColumnFormatCentre},
    {L"A股代码", 6, 90, kColumnFormatCentre},
    {L"A股现价", 7, 106, kColumnFormatCentre},
    {L"A涨跌", 8, 79, kColumnFormatCentre},
    {L"A涨跌幅%", 9, 86, kColumnFormatCentre},
    {L"A成交量(股)", 10, 126, kColumnFormatCentre},
    {L"H折让价", 11, 116, kColumnFormatCentre},
    {L"H折让%", 12, 116, kColumnFormatCentre},
    {L"时间", 18, 100, kColumnFormatCentre},
};

struct ColMonitorKey {
    int32_t columnId;
    const wchar_t* key;
    const wchar_t* text;
};
// Matched to the monitor columns by columnId, so the order here is free; id 6 is used neither here
// nor in gMainMonitorColumns. The text for column 3 is longer than the caption that table starts
// with.
const ColMonitorKey kColMonitorKeys[] = {
    {0, L"DlgMainMontiorInfo_58_0", L"时间"},   {1, L"DlgMainMontiorInfo_66_0", L"代码"},
    {2, L"DlgMainMontiorInfo_59_0", L"商品"},   {3, L"DlgMainMontiorInfo_60_0", L"最新价格"},
    {4, L"DlgMainMontiorInfo_61_0", L"涨跌"},   {5, L"DlgMainMontiorInfo_62_0", L"涨幅"},
    {7, L"DlgMainMontiorInfo_64_0", L"成交量"}, {8, L"DlgMainMontiorInfo_65_0", L"方向"},
};

}  // namespace

std::array<T_AHReportHeader, kAHReportHeaderCount> MakeAHReportHeaders()
{
    std::array<T_AHReportHeader, kAHReportHeaderCount> a;
    // The other captions are copied as the plain Chinese texts; TranslateAHReportHeaders replaces
    // them in a caller's array.
    for (int i = 0; i < kAHReportHeaderCount; ++i) {
        const ColAHRow& r = kColAHRows[i];
        a[size_t(i)] = T_AHReportHeader{CString(r.caption), r.columnId, r.width, r.format};
    }
    // Only the time column is translated while the table is built. It takes its own key (the
    // one the report re-translates it with), not the A-share volume column's key: with that
    // key a language table would name the time column "A成交量(股)".
    a[13].caption = ColTr(kColAHKeys[13], L"时间");
    return a;
}

// Unlike the A/H table, each caption that has a text is translated while the table is built. The
// first column has an empty caption and no text key.
std::array<T_HKFuturesColumn, kHKFuturesColumnCount> MakeHKFuturesColumns()
{
    return {{
        {CString(), 0, 60, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_88_0", L"开市价"), 1, 90, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_89_0", L"最高"), 2, 90, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_90_0", L"最低"), 3, 90, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_91_0", L"成交价"), 4, 90, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_92_0", L"总成交量"), 5, 110, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_93_0", L"昨收价"), 6, 90, kColumnFormatCentre},
        {ColTr(L"IoViewHKFuturesReport_94_0", L"升跌"), 7, 80, kColumnFormatCentre},
    }};
}

std::array<T_OptionsColumn, kOptionsReportColumnCount> MakeOptionsReportColumns()
{
    return {{
        {CString(), 0, 60, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_110_0", L"开市价"), 1, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_111_0", L"最高"), 2, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_112_0", L"最低"), 3, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_113_0", L"买入"), 4, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_114_0", L"卖出"), 5, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_115_0", L"成交价"), 6, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_116_0", L"总成交量"), 7, 104, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_117_0", L"昨收价"), 8, 107, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_118_0", L"升跌"), 9, 106, kColumnFormatCentre},
        {ColTr(L"IoViewOptionsReport_119_0", L"溢价/折价"), 10, 107, kColumnFormatCentre},
    }};
}

// Display order differs from id order at the end: id 8 stands before id 7. Code that needs a
// certain column has to compare columnId, not the index.
const std::array<T_MainMonitorColumn, kMainMonitorColumnCount> gMainMonitorColumns = {{
    {L"时间", 0, 60, kColumnFormatCentre, CString()},
    {L"代码", 1, 80, kColumnFormatCentre, CString()},
    {L"商品", 2, 155, kColumnFormatCentre, CString()},
    {L"最新", 3, 85, kColumnFormatCentre, CString()},
    {L"涨跌", 4, 80, kColumnFormatCentre, CString()},
    {L"涨幅", 5, 80, kColumnFormatCentre, CString()},
    {L"方向", 8, 60, kColumnFormatCentre, CString()},
    {L"成交量", 7, 125, kColumnFormatCentre, CString()},
}};

// These three are filled by running code at start-up, so static initialisers in other source files
// may find them still empty. Being const, they keep the captions obtained at that moment.
const std::array<T_AHReportHeader, kAHReportHeaderCount> gAHReportHeaders = MakeAHReportHeaders();
const std::array<T_HKFuturesColumn, kHKFuturesColumnCount> gHKFuturesColumns = MakeHKFuturesColumns();
const std::array<T_OptionsColumn, kOptionsReportColumnCount> gOptionsReportColumns = MakeOptionsReportColumns();

// The sort kind cannot be computed from the column key and has to be looked up: key 5 has 134, key
// 3 has 101 and key 16 has 119. Key 5 also stands before keys 3 and 4, so the index is not the key
// either. The line breaks in the captions make multi-line headings.
const std::array<T_TimeSaleStatisticHeader, kTimeSaleStatisticHeaderCount> gTimeSaleStatisticHeaders = {{
    {L"代码", 0, kTimeSaleNoServerSort},
    {L"名称", 1, kTimeSaleNoServerSort},
    {L"最新\n(元)", 2, kTimeSaleNoServerSort},
    {L"超大单\n净买入\n(万股)", 5, 134},
    {L"超大单\n买入量\n(万股)", 3, 101},
    {L"超大单\n卖出量\n(万股)", 4, 102},
    {L"大单\n买入量\n(万股)", 6, 103},
    {L"大单\n卖出量\n(万股)", 7, 104},
    {L"中单\n买入量\n(万股)", 8, 105},
    {L"中单\n卖出量\n(万股)", 9, 106},
    {L"小单\n买入量\n(万股)", 10, 107},
    {L"小单\n卖出量\n(万股)", 11, 108},
    {L"中小单\n买入量\n(万股)", 12, 109},
    {L"中小单\n卖出量\n(万股)", 13, 110},
    {L"超大单\n买入额\n(万元)", 14, 111},
    {L"超大单\n卖出额\n(万元)", 15, 112},
    {L"超大单\n净额\n(万元)", 16, 119},
    {L"大单\n买入额\n(万元)", 17, 113},
    {L"大单\n卖出额\n(万元)", 18, 114},
    {L"大单\n净额\n(万元)", 19, 120},
    {L"中单\n买入额\n(万元)", 20, 115},
    {L"中单\n卖出额\n(万元)", 21, 116},
    {L"中单\n净额\n(万元)", 22, 121},
    {L"小单\n买入额\n(万元)", 23, 117},
    {L"小单\n卖出额\n(万元)", 24, 118},
    {L"小单\n净额\n(万元)", 25, 122},
    {L"买入\n总金额\n(万元)", 26, 123},
    {L"卖出\n总金额\n(万元)", 27, 124},
    {L"超大单\n换手率\n(%)", 28, 125},
    {L"大单\n换手率\n(%)", 29, 126},
    {L"买入大单\n换手率\n(%)", 30, 127},
    {L"成交笔数", 31, 128},
    {L"每笔金额\n(万元)", 32, 129},
    {L"每笔股数\n(股)", 33, 130},
    {L"资金流向\n(万元)", 34, kTimeSaleNoServerSort},
}};

// Works on columns in any order, since each is matched by its id. A column whose id has no key
// entry keeps its caption.
void TranslateMainMonitorColumns(std::array<T_MainMonitorColumn, kMainMonitorColumnCount>& aColumns)
{
    for (T_MainMonitorColumn& c : aColumns) {
        for (const ColMonitorKey& k : kColMonitorKeys)
            if (k.columnId == c.columnId)
                c.caption = ColTr(k.key, k.text);
        // Only the volume column has a second caption, for turnover in money instead of quantity.
        if (c.columnId == 7)
            c.altCaption = ColTr(L"DlgMainMontiorInfo_64_1", L"成交额");
    }
}

// Goes by position, not columnId, so the array must still be in the order of kColAHRows; a
// reordered one would get captions of other columns. Widths, formats and ids are left alone.
void TranslateAHReportHeaders(std::array<T_AHReportHeader, kAHReportHeaderCount>& aHeaders)
{
    for (int i = 0; i < kAHReportHeaderCount; ++i)
        aHeaders[size_t(i)].caption = ColTr(kColAHKeys[i], kColAHRows[i].caption);
}

// Takes the position in the table, not the columnId: 13 gives the time column's key, while its id
// 18 is out of range and gives null.
const wchar_t* GetAHReportHeaderKey(int iColumn)
{
    return iColumn >= 0 && iColumn < kAHReportHeaderCount ? kColAHKeys[iColumn] : nullptr;
}

// The pointer refers into the global table, so the caller must not free it. An unknown key gives
// null.
const T_TimeSaleStatisticHeader* FindTimeSaleStatisticHeader(int iColumnKey)
{
    for (const T_TimeSaleStatisticHeader& h : gTimeSaleStatisticHeaders)
        if (h.columnKey == iColumnKey)
            return &h;
    return nullptr;
}

// An unknown key and a known column without server sorting give the same result: key 2 and key 99
// both return kTimeSaleNoServerSort, while key 34's neighbour 33 returns 130.
int32_t GetTimeSaleStatisticSortKind(int iColumnKey)
{
    const T_TimeSaleStatisticHeader* h = FindTimeSaleStatisticHeader(iColumnKey);
    return h ? h->sortKind : kTimeSaleNoServerSort;
}
