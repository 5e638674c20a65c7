// The computations of the "期指套利" view: the legs' minute bars laid on one slot per trading
// minute, the reference price of a leg per day, the 3:1 spread of the legs' changes with the
// newest day's statistics, and the curve titles. Free of the view so they test alone.
#pragma once

#include "plotcore/ChartCurve.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace fiarb {

// Bar flags of the aligned minutes.
constexpr uint32_t kFlagNoBarYet = 0x1;   // before the first real bar (several days), or the opening minute
constexpr uint32_t kFlagDayEnd = 0x10;    // last minute of a day that is not the newest

constexpr int kMinDays = 1;
constexpr int kMaxDays = 20;

using KLineArray = CArray<CKLine, const CKLine&>;
using FlagArray = CArray<uint32_t, uint32_t>;
using DayArray = CArray<CMarketIOCTimeInfo, const CMarketIOCTimeInfo&>;

// The price of the minutes before a leg's first trade: the open, else the reference
// (previous settlement when bSettle, else previous close).
float FillBasePrice(float fOpen, float fPrevClose, float fPrevSettle, bool bSettle);

struct T_FillInput {
    const DayArray* pDays = nullptr;     // shown days, newest first; empty: OwnDay alone
    CMarketIOCTimeInfo OwnDay;           // the leg's current trading day
    CGmtTime Now;                        // server time; no minute after Now + 60 s
    float fBasePrice = 0;                // see FillBasePrice
    float fPrevHold = 0;                 // previous open interest (<= 0: the first bar's)
};

// One bar per trading minute. A minute m of a session runs from its open (first session)
// or open + 60 s (later sessions) through close + 60 s; a raw bar (stamped at its start)
// lands on the minute it closes in. FALSE when OwnDay is not valid. The output grows as
// needed, so any number of days fits.
BOOL FillTrendMinuteKLines(const T_FillInput& In, const CKLine* pRaw, int iCount, KLineArray& aOut, FlagArray& aFlags);

// The reference price of a leg for the shown day that holds Minute: the close (or, with
// bSettle, the settlement kept in the average field) of the daily bar before that day's.
// 0 when no day holds the minute or no earlier bar is found.
float GetLegReferPrice(const DayArray& aDays, const CKLine* pDaily, int iDailyCount, const CGmtTime& Minute, bool bSettle);

// A leg's aligned bars and flags for the spread.
struct T_LegBars {
    const CKLine* pBars = nullptr;
    const uint32_t* pFlags = nullptr;
    int iCount = 0;
};

struct T_SpreadResult {
    KLineArray aBars;   // one per paired minute; prices KInvalidNodeValue where a reference is missing
    FlagArray aFlags;
    float fMax = -1000000.0f;
    float fMin = 1000000.0f;
    float fLatest = 0;
    bool bAnyAfterOpen = false;  // some minute with a value lies after the newest day's open
};

// Reference price of leg 0 or 1 at a minute (0: none).
using ReferFn = std::function<float(int iLeg, const CGmtTime& Minute)>;

// S = 3 x (leg 2 close - its reference) - (leg 1 close - its reference), minute by minute up
// to the shorter leg. A minute whose leg has no reference has no value and no statistics.
// The statistics cover the minutes after DayOpen; without any they are all 0.
void CalcSpread(const T_LegBars& Leg1, const T_LegBars& Leg2, const ReferFn& Refer, const CGmtTime& DayOpen,
                T_SpreadResult& Out);

// The trading day of a daily bar's date (FALSE: the date does not resolve).
using DayLookupFn = std::function<BOOL(const CGmtTime& BarTime, CMarketIOCTimeInfo& Day)>;

// Completes the shown days (newest first; entry 0 the current day) from the daily bars up to
// iDayCount: the bars before the current day's, newest first, each day appended only when
// older than the list's oldest. Start moves to the oldest day found's start. FALSE when no
// day was looked at.
BOOL AppendEarlierDays(const CKLine* pDaily, int iDailyCount, const CGmtTime& Close, int iDayCount,
                       const DayLookupFn& Lookup, DayArray& aDays, CGmtTime& Start);

// Whether the hour and minute of Now lie in a session (both ends inclusive).
bool IsInTradingPeriod(const CGmtTime& Now, const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& aSessions);

// 3 x change% of leg 2 - change% of leg 1 from the realtime prices (the bid 1 stands in for
// a latest of 0). FALSE (fOut kept) when a price or reference is near zero.
BOOL CalcPercentSpread(float fNew1, float fBid1_1, float fRefer1, float fNew2, float fBid1_2, float fRefer2, float& fOut);

// "最新价：", "最高价：", "最低价：" with the spread's value in d decimals (iWhich 1, 2, 3).
CString SpreadTitle(int iWhich, int iDec, float fValue);

// A leg curve's title: tab, name, two blanks, price, two blanks, change %, two blanks,
// change, tab. The change is from the latest price, else from the bid 1.
CString LegTitle(const CString& StrName, int iDec, float fNew, float fBid1, float fRefer);

// ---- drawing ------------------------------------------------------------------------------------

// The slot times of the shown days (newest first in aDays), oldest day first, as
// FillTrendMinuteKLines lays the bars: the first session from its open, later ones from
// open + 60 s, each through close + 60 s.
std::vector<int64_t> SpreadSlotTimes(const DayArray& aDays);

// The time axis over rcPlot: one node per slot (the last on the right edge; with
// bReserveOpen one node's room is kept at the left for the call auction), and the
// divisions. One day: the first open on a half hour, the half hours (dotted) and hours
// (solid) and the close at the right; several days: each day's date ("[前n 天]" for the
// earlier ones), the session junctions, the hours while seven sessions or fewer are shown
// and the newest day's last minute. 0 without a valid day, else the node count.
int CalcSpreadTimeAxis(const DayArray& aDays, const CRect& rcPlot, bool bReserveOpen, COLORREF clrText,
                       CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);

// The spread axis's values: n + 1 from the minimum to the maximum in equal steps and the zero
// level, ascending, without repeats.
std::vector<float> SpreadAxisValues(float fMin, float fMax, int n);

// Where the latest spread's two tags go at the right edge of rcArea (w wide, hh high each):
// the value's box just above y and the percentage's just below, both below y without room
// above and both above without room below. bOverlap: the latest minute at x would lie under
// them (they then go onto the right axis); bShown: there is room and no overlap.
struct T_SpreadTags {
    CRect rcValue, rcPercent;
    bool bOverlap = false;
    bool bShown = false;
};
T_SpreadTags PlaceSpreadTags(const CRect& rcArea, int x, int y, int w, int hh);
// The same boxes across a whole axis column (never an overlap; shown when it is tall enough).
T_SpreadTags PlaceSpreadAxisTags(const CRect& rcColumn, int y, int hh);

// The percentage tag's text: signed, two decimals, a percent sign.
CString SpreadPercentText(float fPercent, int iMaxLen);

// The days the Up and Down keys go to from iDays: one fewer (at least 1), one more (at most 10).
int SpreadDaysAfterKey(int iDays, bool bUp);

}  // namespace fiarb
