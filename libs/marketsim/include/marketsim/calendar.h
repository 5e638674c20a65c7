// Dates, trading calendars and trading sessions. All local times are exchange times
// (Beijing and Hong Kong are both UTC+08:00); nothing here reads the wall clock.
#pragma once

#include <marketsim/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace marketsim {

constexpr int kBeijingOffsetMinutes = 8 * 60;

std::int32_t DaysFromCivil(Date d);  // days since 1970-01-01
Date CivilFromDays(std::int32_t days);
Date AddDays(Date d, int n);
int Weekday(Date d);  // 0 Sunday .. 6 Saturday
bool IsValidDate(Date d);

// Local wall time -> UTC seconds; minuteOfDay may exceed 1440 (sessions past midnight).
UtcSeconds LocalToUtc(Date d, int minuteOfDay, int tzMinutes = kBeijingOffsetMinutes);
Date LocalDate(UtcSeconds t, int tzMinutes = kBeijingOffsetMinutes);
int LocalSecondOfDay(UtcSeconds t, int tzMinutes = kBeijingOffsetMinutes);
// Beijing time helper for callers and tests: BeijingTime(20261216, 10, 30) is 10:30 +08:00.
UtcSeconds BeijingTime(Date d, int hour, int minute, int second = 0);

enum class CalendarId : std::uint8_t { China, HongKong };

// Weekdays minus a built-in holiday list (2020-2027; other years close on weekends only).
class TradingCalendar {
public:
    static constexpr Date kFirst = 20150101;
    static constexpr Date kLast = 20451231;

    static const TradingCalendar& Get(CalendarId id);

    bool IsTradingDay(Date d) const;
    Date Next(Date d) const;       // first trading day strictly after d (0 past the range)
    Date Prev(Date d) const;       // last trading day strictly before d (0 before the range)
    Date OnOrAfter(Date d) const;
    Date OnOrBefore(Date d) const;
    bool IsHalfDay(Date d) const;  // special day: only the sessions before noon are held
    const std::vector<Date>& Days() const { return days_; }
    int IndexOf(Date d) const;        // position in Days(), -1 when not a trading day
    int IndexOnOrBefore(Date d) const;

private:
    explicit TradingCalendar(CalendarId id);
    std::vector<Date> days_;
    std::vector<Date> halfDays_;
};

// A session in minutes from local midnight. Day sessions count from the trading day's midnight;
// night sessions from the midnight of the previous trading day (21:00 = 1260, 01:00 = 1500).
struct SessionSpan {
    std::int16_t begin = 0, end = 0;
    bool night = false;
};

struct SessionProfile {
    std::vector<SessionSpan> spans;  // night spans first, then day spans, in time order
    int auctionBefore = 0;           // opening auction starts this many minutes before the first session
    int matchBefore = 0;             // and matches (the opening trade) this many minutes before it
    CalendarId calendar = CalendarId::China;
    int tzMinutes = kBeijingOffsetMinutes;

    // "0930-1130,1300-1500" (or "|" separated) with night spans prefixed by 'n' ("n2100-0100");
    // auction "15/5" (minutes before the first session: start/match) or "".
    static bool Parse(std::string_view sessions, std::string_view auction, SessionProfile& out);
    bool HasNight() const;
    int DayMinutes() const;  // trading minutes of a full day (night included)
};

struct TimeWindow {
    UtcSeconds begin = 0, end = 0;  // [begin, end)
};

// The concrete times of one trading day of one session profile.
struct DaySchedule {
    Date day = 0;
    std::vector<TimeWindow> sessions;  // in time order; night first
    UtcSeconds auctionBegin = 0;       // 0 when the profile has no auction
    UtcSeconds auctionMatch = 0;       // the opening trade (first tick) happens at this second

    UtcSeconds Open() const;   // auction begin, else first session begin
    UtcSeconds Close() const;  // end of the last session
    int Minutes() const;
    UtcSeconds MinuteStart(int i) const;
    int MinuteIndexAt(UtcSeconds t) const;   // minute containing t, -1 outside the sessions
    int MinutesBefore(UtcSeconds t) const;   // number of trading minutes that end at or before t
    Phase PhaseAt(UtcSeconds t) const;
    bool InSession(UtcSeconds t) const;
};

DaySchedule ScheduleOf(const SessionProfile& p, Date tradingDay);
bool HasNightSession(const SessionProfile& p, Date tradingDay);
// The trading day whose schedule has opened at t and is the latest such day; 0 when none.
// Outside the sessions this is the day whose last session stands.
Date CurrentTradingDay(const SessionProfile& p, UtcSeconds t);

}  // namespace marketsim
