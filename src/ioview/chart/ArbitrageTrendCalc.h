// The arbitrage intraday chart's day, minutes and scales, apart from the view so that they
// can be checked on hand-made days and bars: the trading day all legs share, one bar per
// open minute of a day, the time axis and the symmetric value range of the spread.
#pragma once

#include "afx.h"
#include "plotcore/ChartCurve.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"

#include <utility>
#include <vector>

namespace arbtrend {

// Trend bar flag: a filler laid before the first real spread bar.
constexpr uint32_t kFlagBeforeFirst = 1;

// Combines Day into Main, the running intersection of the legs' days: the later start and
// open, the earlier close and end, and the open intervals both have. Returns whether Main
// still has an open interval; when not, Main is collapsed (no intervals, close = end = open).
bool IntersectTradingDay(CMarketIOCTimeInfo& Main, const CMarketIOCTimeInfo& Day);

// The common trading day of the legs' markets into Main: aDays holds each leg's market id
// and that market's recent trading day (null: the market gave none). A market counts once,
// whatever number of legs trade there. False (Main collapsed) without a market, when a
// market gave no day or when the markets share no open minute.
bool CommonTradingDay(const std::vector<std::pair<int, const CMarketIOCTimeInfo*>>& aDays, CMarketIOCTimeInfo& Main);

// Collapses a day that has no common open interval: no intervals, close = end = open.
void CollapseTradingDay(CMarketIOCTimeInfo& Day);

// Every minute of the day's open intervals, both ends of each included, in order.
std::vector<CGmtTime> TrendMinutes(const CMarketIOCTimeInfo& Day);

// Lays raw minute bars on the day's open minutes up to Now (the minute at Now included):
// a raw bar at a minute is taken as it is, a minute without one repeats the previous bar
// with no volume and amount, and minutes before any bar repeat a bar of the reference price.
// pFlags (when given) runs parallel and marks the bars laid before the first raw one with
// kFlagBeforeFirst. The lists grow as needed.
void LayTrendMinutes(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, const CKLine* pRaw, int iRaw, float fRefer,
                     CArray<CKLine, const CKLine&>& aOut, CArray<uint32_t, uint32_t>* pFlags);

// A leg's minutes: false (nothing laid) without bars, without a valid day or with reference 0.
bool FillLegMinutes(const CMarketIOCTimeInfo& Day, bool bDayValid, const CGmtTime& Now, const CKLine* pRaw, int iRaw,
                    float fRefer, CArray<CKLine, const CKLine&>& aOut);
// The spread's minutes: no bars is no spread (true, empty); false without a valid day.
bool FillSpreadMinutes(const CMarketIOCTimeInfo& Day, bool bDayValid, const CGmtTime& Now, const CKLine* pRaw,
                       int iRaw, float fRefer, CArray<CKLine, const CKLine&>& aOut,
                       CArray<uint32_t, uint32_t>& aFlags);

// The spread bars' high and low: the highest and lowest of open, close and average.
void SetSpreadHighLow(CArray<CKLine, const CKLine&>& aBars);

// 0 when both lists hold the same bars byte for byte; 3 when either is missing; else
// non-zero.
int CompareKLineList(const CKLine* pHeld, int iHeld, const CKLine* pNew, int iNew);

// The time axis over rcPlot (the curve rectangle shrunk by a pixel): one node per open
// minute and the marks of the day's hours and half hours. 0 without an open interval,
// else the number of nodes.
int CalcTrendTimeAxis(const CMarketIOCTimeInfo& Day, const CRect& rcPlot, COLORREF clrText,
                      CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);

// One label of the time axis: its centre x, text width, DrawText alignment and priority.
struct T_TimeLabel {
    int x = 0;
    int iWidth = 0;
    UINT uiFormat = 0;
    int iPriority = 0;
};
// Which label takes its room first on a crowded axis: the most important (the trend view's) or
// the leftmost (the K-line and spread views').
enum class ELabelOrder { ByPriority, LeftToRight };
// Places the labels in that order in the free stretches of [iLeft, iRight]: each takes its text
// and 5 pixels on either side and is drawn only when it fits in one free stretch, which is then
// split (pieces of 10 pixels or less are dropped). The rectangles' left and right of the labels
// drawn, parallel to aLabels; a left above the right for a label left out.
std::vector<std::pair<int, int>> PlaceTimeLabels(const std::vector<T_TimeLabel>& aLabels, int iLeft, int iRight,
                                                 ELabelOrder eOrder);

// Rows of the spread's value axis: curve height / row height + 1, rounded down to even.
int MainAxisRowCount(int iCurveHeight, int iRowHeight);

// The least half band of the spread around its reference: half the rows, in price units
// of the last decimal unless there are no decimals or the reference is 1000 or more.
float MinimumHalfBand(int iCurveHeight, int iRowHeight, int iDecimals, float fSpreadRefer);

// The main value range: the data range (when any) takes in the least band [fBandLow,
// fBandHigh] while the band's larger half is under 3.5 times the data's around fCentre;
// without data the band is the range. The result is made symmetric about fCentre.
// False when there is neither data nor a band.
bool CalcSymmetricRange(bool bData, float fDataMin, float fDataMax, bool bBand, float fBandLow, float fBandHigh,
                        float fCentre, float& fMin, float& fMax);

// The n + 1 row values of the value axis from fMin to fMax: the middle row is the exact
// middle and the last row the maximum.
std::vector<float> MainAxisRowValues(float fMin, float fMax, int n);

// The right axis text of a row: the distance from the base in percent of the base with 2
// decimals, without a sign (the colour tells the side); empty for a base of 0.
CString PercentAxisText(float fValue, float fBase);

// The generic levels of a sub chart's axis: n + 1 from the minimum in equal steps, the last
// exactly the maximum.
std::vector<float> SubAxisLevels(float fMin, float fMax, int n);
// A sub chart of whole numbers in three rows: four levels in a rounded step from the first
// multiple of the step at or above the minimum, the last no higher than the maximum. Empty
// when the step does not round (a range under 3, or below zero).
std::vector<int> WholeSubAxisLevels(float fMin, float fMax);
// The fixed levels of an indicator that fall within [fMin, fMax], in their order.
std::vector<float> FixedLevelsInRange(const std::vector<float>& aLevels, float fMin, float fMax);

}  // namespace arbtrend
