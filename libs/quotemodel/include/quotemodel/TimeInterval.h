// Which server bars make a view's cycle.
#pragma once

#include "quotemodel/QuoteTypes.h"

// For a cycle: the base cycle whose server bars are merged, that series' kind, and how
// many base bars make one bar of the cycle (an estimate for day-based cycles: 5 a week,
// 22 a month). User counts apply to cycles 6 (1-720 minutes) and 7 (1-364 days). FALSE
// for an unknown cycle or a user count out of range.
//
//   0  1 min    -> 0, minute, 1        7  N days   -> 1, day, N
//   1  day      -> 1, day, 1           8  week     -> 1, day, 5
//   2  5 min    -> 2, 5-minute, 1      9  month    -> 1, day, 22
//   3  15 min   -> 2, 5-minute, 3     10  quarter  -> 1, day, 66
//   4  30 min   -> 2, 5-minute, 6     11  year     -> 1, day, 250
//   5  60 min   -> 5, hour, 1         12  180 min  -> 5, hour, 3
//   6  N min    -> 5/2/0 by N         13  240 min  -> 5, hour, 4
//      (hour bars when 60 divides N, 5-minute bars when 5 does, 1-minute bars otherwise)
bool GetTimeIntervalInfo(int iMinUser, int iDayUser, E_NodeTimeInterval eInterval, E_NodeTimeInterval& eBaseInterval,
                         E_KLineTypeBase& eKLineType, int& iScale);

// Length of a minute cycle in minutes (the user count for cycle 6), 0 for day-based ones.
int GetIntervalMinutes(E_NodeTimeInterval eInterval, int iMinUser);
