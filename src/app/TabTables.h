// Small fixed tables of tab strips, menus and labels: the built-in tabs of the quote list and
// the phase ranking, the strategy-list and ranking-board tabs, the view-group names, the
// Hong Kong hot-ranking market sets, the trend-analysis indexes, the capital-flow order-size
// labels and the connection-status data kinds and latency colours. Built once before the
// application object starts (keyed captions translated, "converted" captions put into the
// interface's script then), constant afterwards.
#pragma once

#include "wintypes.h"
#include "afxstr.h"

#include <array>
#include <cstdint>

// One position of a tab class: what the tab at m_iTabIndex shows. The built-in tables below and
// the tabinfo elements of "ReportSimpleTabInfo.xml" fill the same record.
struct T_SimpleTabInfo {
    int m_iId = 0;         // market, block or collection id, or a negative menu code
    int m_iIdDefault = 0;  // menu tabs: the block shown first, -1 none
    int m_iTabIndex = 0;
    int m_iTabType = 2;    // T_TabInfo's kinds: 0 menu tab (caption ends with "▲"), 1 fixed, 2 opened
    CString m_StrShowName;
    int m_iBlockType = 8;  // T_BlockDesc's kinds
};

struct T_MorvanStrategyTab {
    CString simplified;
    CString traditional;
    int32_t strategyId = 0;
};

struct T_RankBoardInfo {
    CString simplified;
    CString traditional;
    int32_t boardId = 0;
    int32_t aShare = 0;  // 1 Shanghai/Shenzhen boards (shown together under one "更多" tab), 0 Hong Kong
};

struct T_ViewGroupName {
    CString name;
    CString shortName;
    int32_t group = 0;  // menu group of the view-type table (1 charts, 2 report lists, 3 buy/sell panels, 4 others)
};

struct T_MarketSetItem {
    CString name;
    CString marketIds;  // market ids separated by commas
};

struct T_IndexItem {
    int32_t marketId = 0;
    CString name;
    CString code;
};

// Narrow texts in the process's ANSI code page (UTF-8 here).
struct T_ChsChtText {
    const char* simplified;
    const char* traditional;
};

struct T_ServerDataKind {
    CString name;
    uint32_t bit = 0;
};

struct T_LatencyBand {
    int32_t lower = 0;  // exclusive
    int32_t upper = 0;  // inclusive
    COLORREF colour = 0;
};

inline constexpr int kReportDefaultTabCount = 6;
inline constexpr int kPhaseSortTabCount = 8;
inline constexpr int kMorvanStrategyTabCount = 4;
inline constexpr int kSort20BoardCount = 15;
inline constexpr int kViewGroupCount = 4;
inline constexpr int kHotMarketSetCount = 11;
inline constexpr int kTrendAnalysisIndexCount = 4;
inline constexpr int kOrderSizeCount = 4;
inline constexpr int kServerDataKindCount = 6;
inline constexpr int kLatencyBandCount = 5;
inline constexpr int32_t kSort20MoreBoardId = 26;  // the "更多" tab standing for the Shanghai/Shenzhen boards

extern const std::array<T_SimpleTabInfo, kReportDefaultTabCount> gReportDefaultTabs;
extern const std::array<T_SimpleTabInfo, kPhaseSortTabCount> gPhaseSortTabs;
extern const std::array<T_MorvanStrategyTab, kMorvanStrategyTabCount> gMorvanStrategyTabs;
extern const std::array<T_RankBoardInfo, kSort20BoardCount> gSort20Boards;
extern const std::array<T_ViewGroupName, kViewGroupCount> gViewGroupNames;  // as built; see GetViewGroupName
extern const std::array<T_MarketSetItem, kHotMarketSetCount> gHotMarketSets;
extern const std::array<T_IndexItem, kTrendAnalysisIndexCount> gTrendAnalysisIndexes;
extern const std::array<T_ChsChtText, kOrderSizeCount> gOrderSizeNames;
extern const std::array<T_ChsChtText, kOrderSizeCount> gOrderSizeHolderNames;
extern const std::array<T_ServerDataKind, kServerDataKindCount> gServerDataKinds;
extern const std::array<T_LatencyBand, kLatencyBandCount> gLatencyBands;

// The tab tables as built in the current interface language.
std::array<T_SimpleTabInfo, kReportDefaultTabCount> MakeReportDefaultTabs();
std::array<T_SimpleTabInfo, kPhaseSortTabCount> MakePhaseSortTabs();

// View groups in the interface language (the view managers' re-translation): row 0 to 3 by
// index (false outside, out unchanged), and the row whose name equals the text exactly
// (case-sensitive), -1 when none.
bool GetViewGroupName(int iRow, T_ViewGroupName& out);
int FindViewGroupByName(const CString& StrName);

// The form the capital-flow panel shows: simplified when the interface is simplified Chinese.
const char* GetChsChtText(const T_ChsChtText& text);

// The colour of a latency: the first band with lower < v <= upper; red outside every band.
COLORREF GetLatencyColour(int iLatency);
