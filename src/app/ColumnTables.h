// Column tables of the lists that do not take their columns from a report scheme: the
// main-force monitor, the A/H comparison report, the Hong Kong futures report, the options
// report and the time-and-sales statistics. Built once before the application object starts
// (captions with a text key translated then), constant afterwards. Views that re-translate
// their captions copy the rows and translate their copy (TranslateMainMonitorColumns,
// TranslateAHReportHeaders).
#pragma once

#include "wintypes.h"
#include "afxstr.h"

#include <array>
#include <cstdint>

// Header-cell formats: DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, and the same left-aligned.
inline constexpr int32_t kColumnFormatCentre = 2085;
inline constexpr int32_t kColumnFormatLeft = 2084;

struct T_MainMonitorColumn {
    CString caption;
    int32_t columnId = 0;
    int32_t width = 0;     // pixels
    int32_t format = 0;    // DrawText flags of the header cell
    CString altCaption;    // a second caption of the same column (the amount form of column id 7)
};

struct T_AHReportHeader {
    CString caption;
    int32_t columnId = 0;
    int32_t width = 0;
    int32_t format = 0;
};
typedef T_AHReportHeader T_HKFuturesColumn;
typedef T_AHReportHeader T_OptionsColumn;

struct T_TimeSaleStatisticHeader {
    CString caption;       // lines separated by '\n'
    int32_t columnKey = 0; // names the column in the view's column list and the header cell's item data
    int32_t sortKind = 0;  // server sort kind; kTimeSaleNoServerSort for none
};

inline constexpr int kMainMonitorColumnCount = 8;
inline constexpr int kAHReportHeaderCount = 14;
inline constexpr int kHKFuturesColumnCount = 8;
inline constexpr int kOptionsReportColumnCount = 11;
inline constexpr int kTimeSaleStatisticHeaderCount = 35;
inline constexpr int32_t kTimeSaleNoServerSort = 135;
inline constexpr int32_t kTimeSaleInvalidColumnKey = 35;  // what an invalid grid column reads as

extern const std::array<T_MainMonitorColumn, kMainMonitorColumnCount> gMainMonitorColumns;
extern const std::array<T_AHReportHeader, kAHReportHeaderCount> gAHReportHeaders;
extern const std::array<T_HKFuturesColumn, kHKFuturesColumnCount> gHKFuturesColumns;
extern const std::array<T_OptionsColumn, kOptionsReportColumnCount> gOptionsReportColumns;
extern const std::array<T_TimeSaleStatisticHeader, kTimeSaleStatisticHeaderCount> gTimeSaleStatisticHeaders;

// The tables as built in the current interface language (the globals are these, taken once
// before the application object starts).
std::array<T_AHReportHeader, kAHReportHeaderCount> MakeAHReportHeaders();
std::array<T_HKFuturesColumn, kHKFuturesColumnCount> MakeHKFuturesColumns();
std::array<T_OptionsColumn, kOptionsReportColumnCount> MakeOptionsReportColumns();

// The monitor dialog's re-translation of its copy as it opens (the caption of column id 7 and
// its amount form included).
void TranslateMainMonitorColumns(std::array<T_MainMonitorColumn, kMainMonitorColumnCount>& aColumns);
// The A/H report's re-translation of its copy on every UI update notification.
void TranslateAHReportHeaders(std::array<T_AHReportHeader, kAHReportHeaderCount>& aHeaders);
// The text key each A/H column is translated with; null outside 0 to 13.
const wchar_t* GetAHReportHeaderKey(int iColumn);

// The first statistics row with the column key; null when none.
const T_TimeSaleStatisticHeader* FindTimeSaleStatisticHeader(int iColumnKey);
// The server sort kind of a column key; kTimeSaleNoServerSort when no row has the key.
int32_t GetTimeSaleStatisticSortKind(int iColumnKey);
