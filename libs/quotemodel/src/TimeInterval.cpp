/*
 * Maps a chart interval to the base bars it is built from, as a base interval, its K-line type and
 * the number of base bars that make one. The bases are 1 minute, 5 minutes, 60 minutes and 1 day.
 */
#include "quotemodel/TimeInterval.h"

bool GetTimeIntervalInfo(int iMinUser, int iDayUser, E_NodeTimeInterval eInterval, E_NodeTimeInterval& eBase,
                         E_KLineTypeBase& eType, int& iScale)
{
    // Fills the three outputs together; where the function returns false they stay untouched.
    auto set = [&](E_NodeTimeInterval b, E_KLineTypeBase t, int s) {
        eBase = b;
        eType = t;
        iScale = s;
        return true;
    };
    switch (eInterval) {
    case ENTIMinute: return set(ENTIMinute, EKTBMinute, 1);
    case ENTIDay: return set(ENTIDay, EKTBDay, 1);
    case ENTIMinute5: return set(ENTIMinute5, EKTB5Min, 1);
    case ENTIMinute15: return set(ENTIMinute5, EKTB5Min, 3);
    case ENTIMinute30: return set(ENTIMinute5, EKTB5Min, 6);
    case ENTIMinute60: return set(ENTIMinute60, EKTBHour, 1);
    case ENTIMinuteUser:
        if (iMinUser < 1 || iMinUser > 720)
            return false;
        // The largest base that divides the length is tried first, to need the fewest bars: 120
        // gives 2 hour bars, 45 gives 9 five-minute bars and 7 gives 7 one-minute bars.
        if (iMinUser % 60 == 0)
            return set(ENTIMinute60, EKTBHour, iMinUser / 60);
        if (iMinUser % 5 == 0)
            return set(ENTIMinute5, EKTB5Min, iMinUser / 5);
        return set(ENTIMinute, EKTBMinute, iMinUser);
    case ENTIDayUser:
        if (iDayUser < 1 || iDayUser > 364)
            return false;
        return set(ENTIDay, EKTBDay, iDayUser);
    // Fixed numbers of day bars from here to the year, not calendar bounds: a quarter is 3 * 22 =
    // 66.
    case ENTIWeek: return set(ENTIDay, EKTBDay, 5);
    case ENTIMonth: return set(ENTIDay, EKTBDay, 22);
    case ENTIQuarter: return set(ENTIDay, EKTBDay, 66);
    case ENTIYear: return set(ENTIDay, EKTBDay, 250);
    case ENTIMinute180: return set(ENTIMinute60, EKTBHour, 3);
    case ENTIMinute240: return set(ENTIMinute60, EKTBHour, 4);
    default: return false;
    }
}

int GetIntervalMinutes(E_NodeTimeInterval eInterval, int iMinUser)
{
    switch (eInterval) {
    case ENTIMinute: return 1;
    case ENTIMinute5: return 5;
    case ENTIMinute15: return 15;
    case ENTIMinute30: return 30;
    case ENTIMinute60: return 60;
    case ENTIMinuteUser: return iMinUser;
    case ENTIMinute180: return 180;
    case ENTIMinute240: return 240;
    // Zero stands for the intervals not measured in minutes, such as a day.
    default: return 0;
    }
}
