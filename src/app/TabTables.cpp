/*
 * Holds the fixed tables and the few lookups that depend on language or latency. Tables with keyed
 * captions are filled during static initialisation, so they keep the language in force then. The
 * Make functions and the view-group lookups translate again on each call, and are the ones to use
 * after a language change. Row order matters wherever a row number is the key, as with the view
 * groups.
 */
#include "app/TabTables.h"

#include "quotemodel/Language.h"

namespace {

CString TabTr(const wchar_t* key, const wchar_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

struct TabGroupKeys {
    const wchar_t* name;
    const wchar_t* nameKey;
    const wchar_t* shortName;
    const wchar_t* shortKey;
    int32_t group;
};
// The row number here is the iRow of GetViewGroupName and the result of FindViewGroupByName, so
// reordering rows changes both. A row too few would compile and leave null pointers.
const TabGroupKeys kTabGroups[kViewGroupCount] = {
    {L"图表", L"IoViewManager_110_0", L"图", L"IoViewManager_110_1", 1},
    {L"报价表", L"IoViewManager_111_0", L"报", L"IoViewManager_111_1", 2},
    {L"买卖盘", L"IoViewManager_113_0", L"买", L"IoViewManager_113_1", 3},
    {L"其他", L"IoViewManager_114_0", L"资", L"IoViewManager_114_1", 4},
};

const COLORREF kTabLatencyRed = RGB(255, 0, 0);

}  // namespace

std::array<T_SimpleTabInfo, kReportDefaultTabCount> MakeReportDefaultTabs()
{
    // Values follow the field order of T_SimpleTabInfo: id, default, tab index, type, caption,
    // block type. The tab index restarts at 0 for the fixed tabs, so it is unique only together
    // with the type. The fixed tabs have no caption here.
    return {{
        {2, 2003, 0, 0, TabTr(L"IoViewReport_111_0", L"所有分类▲"), 4},
        {-1, 4075, 1, 0, TabTr(L"IoViewReport_112_0", L"板块集合▲"), 4},
        {-2, -1, 2, 0, TabTr(L"IoViewReport_113_0", L"自选板块▲"), 1},
        {1, 1, 0, 1, CString(), 0},
        {1001, 1001, 1, 1, CString(), 0},
        {0, 0, 2, 1, CString(), 0},
    }};
}

std::array<T_SimpleTabInfo, kPhaseSortTabCount> MakePhaseSortTabs()
{
    // Unlike the quote list's table, the tab index runs on from the menu tabs (0 to 2) into the
    // fixed ones (3 to 7). The fixed captions have no translation key and are only converted
    // between scripts.
    return {{
        {-4, 2003, 0, 0, TabTr(L"IoViewPhaseSort_76_0", L"所有分类▲"), 4},
        {-1, 4075, 1, 0, TabTr(L"IoViewPhaseSort_77_0", L"板块集合▲"), 4},
        {-2, -1, 2, 0, TabTr(L"IoViewPhaseSort_78_0", L"自选板块▲"), 1},
        {2000, 2000, 3, 1, LgConvertTS(L"沪深股Ａ"), 4},
        {2005, 2005, 4, 1, LgConvertTS(L"中小企业"), 4},
        {2006, 2006, 5, 1, LgConvertTS(L"沪深创业板股"), 4},
        {2007, 2007, 6, 1, LgConvertTS(L"科创板"), 4},
        {2008, 2008, 7, 1, LgConvertTS(L"沪深Ｂ股"), 4},
    }};
}

const std::array<T_SimpleTabInfo, kReportDefaultTabCount> gReportDefaultTabs = MakeReportDefaultTabs();
const std::array<T_SimpleTabInfo, kPhaseSortTabCount> gPhaseSortTabs = MakePhaseSortTabs();

const std::array<T_MorvanStrategyTab, kMorvanStrategyTabCount> gMorvanStrategyTabs = {{
    {L"主力出货 + EMA死叉", L"主力出貨 + EMA死叉", 0},
    {L"主力吸筹 + EMA金叉", L"主力吸籌 + EMA金叉", 1},
    {L"Kestrax(多) + RSI<30", L"Kestrax(多) + RSI<30", 2},
    {L"Kestrax(空) + RSI>70", L"Kestrax(空) + RSI>70", 3},
}};

// The board id is not the row number: row 0 has -1, rows 1 to 11 have 0 to 10, and rows 12 to 14
// jump to 23 to 25. Look a board up by its boardId.
const std::array<T_RankBoardInfo, kSort20BoardCount> gSort20Boards = {{
    {L"综合排名", L"綜合排名", -1, 0},
    {L"涨跌幅股票", L"漲跌幅股票", 0, 0},
    {L"涨跌幅认股证", L"漲跌幅認股證", 1, 0},
    {L"溢价认股证", L"溢價認股證", 2, 0},
    {L"杠杆比率认股证", L"槓桿比率認股證", 3, 0},
    {L"成交量股票", L"成交量股票", 4, 0},
    {L"成交量认股证", L"成交量認股證", 5, 0},
    {L"成交额股票", L"成交額股票", 6, 0},
    {L"成交额认股证", L"成交額認股證", 7, 0},
    {L"涨跌幅牛熊证", L"漲跌幅牛熊證", 8, 0},
    {L"成交量牛熊证", L"成交量牛熊證", 9, 0},
    {L"成交额牛熊证", L"成交額牛熊證", 10, 0},
    {L"沪深股票涨跌幅", L"滬深股票漲跌幅", 23, 1},
    {L"沪深股票成交量", L"滬深股票成交量", 24, 1},
    {L"沪深股票成交额", L"滬深股票成交額", 25, 1},
}};

// Copies the untranslated names. kTabGroups holds only literals and numbers, so it is ready before
// this initialiser runs.
const std::array<T_ViewGroupName, kViewGroupCount> gViewGroupNames = [] {
    std::array<T_ViewGroupName, kViewGroupCount> a;
    for (int i = 0; i < kViewGroupCount; ++i)
        a[size_t(i)] = T_ViewGroupName{kTabGroups[i].name, kTabGroups[i].shortName, kTabGroups[i].group};
    return a;
}();

// A combined row lists the ids of the single rows after it: "1,1001" covers "1" and "1001".
const std::array<T_MarketSetItem, kHotMarketSetCount> gHotMarketSets = {{
    {L"沪深A股", L"1,1001"},
    {L"上证A股", L"1"},
    {L"深圳A股", L"1001"},
    {L"中小板", L"1004"},
    {L"创业板", L"1008"},
    {L"沪深B股", L"1002,2"},
    {L"上证B股", L"2"},
    {L"深圳B股", L"1002"},
    {L"沪深债券", L"5,1006"},
    {L"上证债券", L"5"},
    {L"深圳债券", L"1006"},
}};

// Three of the indexes share market 1000, so it takes market and code together to identify one.
const std::array<T_IndexItem, kTrendAnalysisIndexCount> gTrendAnalysisIndexes = {{
    {0, L"上证指数", L"000001"},
    {1000, L"深圳指数", L"399001"},
    {1000, L"创业指数", L"399006"},
    {1000, L"沪深300", L"399300"},
}};

// Rows run from largest to smallest, and gOrderSizeHolderNames keeps the same order, so one row
// number serves both.
const std::array<T_ChsChtText, kOrderSizeCount> gOrderSizeNames = {{
    {"超大单", "超大單"},
    {"大单", "大單"},
    {"中单", "中單"},
    {"小单", "小單"},
}};

// Rows 1 and 3 of the traditional forms mix an ASCII "(" with a full-width "）" as written.
const std::array<T_ChsChtText, kOrderSizeCount> gOrderSizeHolderNames = {{
    {"超大单（机构）", "超大單（機構）"},
    {"大单（大户）", "大單(大戶）"},
    {"中单（中户）", "中單（中戶）"},
    {"小单（小户）", "小單(小戶）"},
}};

// Each kind has its own bit, so several fit in one mask: General and Price together are 1 | 8 = 9.
const std::array<T_ServerDataKind, kServerDataKindCount> gServerDataKinds = {{
    {L"General", 1},
    {L"KLine", 2},
    {L"TimeSale", 4},
    {L"Price", 8},
    {L"Level2", 16},
    {L"Tick", 32},
}};

const std::array<T_LatencyBand, kLatencyBandCount> gLatencyBands = {{
    {100, 200, RGB(0, 255, 0)},
    {200, 300, RGB(128, 255, 128)},
    {300, 400, RGB(255, 255, 0)},
    {400, 500, RGB(255, 128, 0)},
    {500, 1000, RGB(255, 0, 0)},
}};

bool GetViewGroupName(int iRow, T_ViewGroupName& out)
{
    if (iRow < 0 || iRow >= kViewGroupCount)
        return false;
    const TabGroupKeys& g = kTabGroups[iRow];
    out = T_ViewGroupName{TabTr(g.nameKey, g.name), TabTr(g.shortKey, g.shortName), g.group};
    return true;
}

int FindViewGroupByName(const CString& StrName)
{
    // Compares with the names in the current language, so a name obtained before a language change
    // may no longer be found. If two rows translate alike, the first wins.
    for (int i = 0; i < kViewGroupCount; ++i)
        if (TabTr(kTabGroups[i].nameKey, kTabGroups[i].name) == StrName)
            return i;
    return -1;
}

const char* GetChsChtText(const T_ChsChtText& text)
{
    // Any interface language other than simplified Chinese gets the traditional text. The pointer
    // is the table's own; the caller must not free it.
    return CLanguage::GetInistance().IsChinese() ? text.simplified : text.traditional;
}

COLORREF GetLatencyColour(int iLatency)
{
    // The bands adjoin without overlapping because the lower bound is exclusive: 200 falls in the
    // first band, 201 in the second, and 1200 in none, so it takes the final red.
    for (const T_LatencyBand& b : gLatencyBands)
        if (iLatency > b.lower && iLatency <= b.upper)
            return b.colour;
    return kTabLatencyRed;
}
