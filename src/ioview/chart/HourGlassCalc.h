// The hourglass profile: from the period K-lines of the shown trading days, one letter
// profile per day on a common price grid (opening and closing marks, points of control),
// the value area around the point of control, and days merged into groups. Pure
// functions over copies, so that the view's worker computes with no lock of the view.
#pragma once

#include "ioview/chart/MarketProfileGrid.h"
#include "quotemodel/KLine.h"
#include "quotemodel/MerchKLineNode.h"

#include "afxcoll.h"

#include <cstdint>
#include <map>
#include <vector>

namespace mprofile {
class CCalcStop;
}

namespace hourclass {

// One price level of one day.
struct T_DayPriceCell {
    int32_t m_iMark = -1;  // -1 none, 0 the day's open, 1 its close, 2 both
    float m_fPrice = 0.0f;
    CStringArray m_aLetters;
    CString m_StrLetters;  // each letter followed by a blank
    int32_t m_bValueArea = 0;
    int32_t m_bPoc = 0;  // its letter count is the day's largest
    COLORREF m_clrDay = 0xFFFFFFFF;

    // Appends a letter unless the last one is the same (ignoring case).
    void AddLetter(const CString& StrLetter);
    int GetLetterCount() const { return static_cast<int>(m_aLetters.GetSize()); }
};
typedef std::map<CString, T_DayPriceCell, PriceLess> DayProfile;
// Day key: the seconds of the trading day's date (00:00 UTC).
typedef std::map<int32_t, DayProfile> DayProfileMap;

// One price level of a group of merged days.
struct T_GroupPriceCell {
    int32_t m_bValueArea = 0;
    float m_fPrice = 0.0f;
    int32_t m_iLetterCount = 0;  // over the merged days
    CStringArray m_aDayTexts;    // per merged day holding this price: its letters ("@" when none)
    CArray<COLORREF, COLORREF> m_aDayColors;
};

enum E_DayKind { EDKSingle = 0, EDKFirst, EDKMiddle, EDKLast };

struct T_DayGroup {
    int32_t m_iFirstDay = -1;
    int32_t m_iLastDay = -1;
    float m_fVolume = 0.0f;
    float m_fHigh = 0.0f;
    float m_fLow = 0.0f;
    int32_t m_iMaxLetterCount = 0;
    std::map<CString, T_GroupPriceCell, PriceLess> m_mapPrices;

    void Reset();
    void AddDay(E_DayKind eKind, int32_t iDayKey, const DayProfile& Day, const CKLine& DayKLine);
};

// The colour of the n-th stored day: black, red, blue, green, purple, again.
COLORREF GetDayColor(int iDaysStored);

// The market's day as the profile needs it: minutes after 00:00 UTC of the trading date
// (a negative first open: the session starts the evening before).
struct T_HgSessionTimes {
    int m_iFirstOpenMinute = 90;
    int m_iCloseMinute = 420;
};
// Whether two times belong to one trading day.
bool IsSameTradingDay(const T_HgSessionTimes& Sessions, const CGmtTime& a, const CGmtTime& b);
// 00:00 UTC of the trading date a time belongs to.
CGmtTime GetTradingDate(const T_HgSessionTimes& Sessions, const CGmtTime& t);

// The daily K-lines of the shown days: walking from the newest, those at or before the
// last trading day that fall on a weekday, at most iDays, in ascending order, with their
// highest high and lowest low (-1 when none).
void CollectDayKLines(const CKLineArray& aAllDays, const CGmtTime& LastTradingDay, int iDays, CKLineArray& aCollected,
                      float& fHigh, float& fLow);
// Levels from the lowest low up to one interval above the first level that reaches the
// highest high, each normalised to its text. Empty when any value is not positive.
void BuildPriceLevels(float fLow, float fHigh, float fInterval, int iDecimals, std::vector<float>& aLevels);

// What one calculation step copies.
struct T_HourGlassInput {
    CKLineArray m_aPeriodKLines;  // intraday K-lines of the shown days, of the period
    CKLineArray m_aDayKLines;     // the collected daily K-lines, ascending
    CKLineArray m_aAllDayKLines;  // every daily K-line of the merchandise (FindDayKLine)
    std::vector<float> m_aPriceLevels;
    float m_fInterval = -1.0f;
    float m_fBase = 0.0f;
    int m_iPeriod = 15;
    int m_iDecimals = 2;
    int m_iDaysPerColumn = 1;
    int m_iPercent = 0;
    // Added to a bar's time for its letter: bars stamped at their start (as the quote
    // service's are) take the letter of their end, so that the open and the end of the
    // first period are both "A".
    int m_iLetterTimeOffset = 0;
    T_HgSessionTimes m_Sessions;
};

struct T_HourGlassResult {
    DayProfileMap m_mapDays;
    std::vector<float> m_aPriceLevels;  // only the levels some day reached
    CKLineArray m_aDayKLines;
    std::vector<T_DayGroup> m_aGroups;  // when days per column is above 1
    bool m_bWaitingForInterval = false;
};

// The daily K-line of a time's trading day: the collected ones first, then all from the
// newest backwards down to the time. False (Out unchanged) when none.
bool FindDayKLine(const T_HourGlassInput& In, const CGmtTime& Time, CKLine& Out);

// One calculation. False when there is nothing to compute (no period K-line, a period
// below 1, cancelled); without an interval it returns true with m_bWaitingForInterval.
bool CalcProfiles(const T_HourGlassInput& In, const std::vector<CString>& aLetters, T_HourGlassResult& Out,
                  const mprofile::CCalcStop* pStop);

// Marks the value areas of all days (iDaysPerColumn 1) or all groups; not forced and a
// percentage of 0: nothing. Weights are letter counts.
void CalcValueArea(DayProfileMap& mapDays, std::vector<T_DayGroup>& aGroups, int iDaysPerColumn, int iPercent,
                   int iDecimals, bool bForced);
// The groups of iDaysPerColumn consecutive days; empty for 1 or when the stored days do
// not match the daily K-lines.
void BuildDayGroups(const DayProfileMap& mapDays, const CKLineArray& aDayKLines, int iDaysPerColumn,
                    std::vector<T_DayGroup>& aGroups);

}  // namespace hourclass
