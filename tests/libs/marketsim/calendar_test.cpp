/*
 * Checks the date arithmetic, the China and Hong Kong trading calendars, and the sessions built on
 * them. Dates are yyyymmdd integers, while moments are UTC seconds written as Beijing time.
 * Profile turns session text into a SessionProfile with a calendar, and ScheduleOf places that
 * profile on a date as sessions with absolute times. CurrentTradingDay goes the other way, from a
 * moment to the trading day it belongs to. The holidays are literal dates, so a change to the
 * calendar data can fail these tests.
 */
#include "marketsim_test_util.h"

#include <marketsim/calendar.h>

using namespace marketsim;
using mstest::At;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the profile is still returned, and the checks of the caller fail in turn.
SessionProfile Profile(const char* sessions, const char* auction, CalendarId cal = CalendarId::China) {
    SessionProfile p;
    EXPECT_TRUE(SessionProfile::Parse(sessions, auction, p)) << sessions;
    p.calendar = cal;
    return p;
}

}  // namespace

TEST(MarketsimCalendar, CivilDates) {
    EXPECT_EQ(DaysFromCivil(19700101), 0);
    EXPECT_EQ(CivilFromDays(0), 19700101);
    EXPECT_EQ(AddDays(20261231, 1), 20270101);
    EXPECT_EQ(AddDays(20240301, -1), 20240229);
    EXPECT_EQ(Weekday(20261216), 3);  // Wednesday
    EXPECT_EQ(Weekday(19700101), 4);
    // A day before 1970 has a negative day number, so a plain remainder would give a wrong weekday
    // here.
    EXPECT_EQ(Weekday(19691231), 3);
    EXPECT_TRUE(IsValidDate(20240229));
    EXPECT_FALSE(IsValidDate(20230229));
    EXPECT_EQ(LocalDate(BeijingTime(20261216, 0, 0)), 20261216);
    // The local date changes at Beijing midnight: one second earlier is still the day before.
    EXPECT_EQ(LocalDate(BeijingTime(20261216, 0, 0) - 1), 20261215);
    EXPECT_EQ(LocalSecondOfDay(BeijingTime(20261216, 9, 30, 5)), 9 * 3600 + 30 * 60 + 5);
    // Beijing is eight hours ahead of UTC, so its 08:00 on the first day of 1970 is second zero.
    EXPECT_EQ(BeijingTime(19700101, 8, 0), 0);
}

TEST(MarketsimCalendar, TradingDays) {
    const auto& cn = TradingCalendar::Get(CalendarId::China);
    const auto& hk = TradingCalendar::Get(CalendarId::HongKong);
    struct Case { Date d; bool cnOpen, hkOpen; };
    const Case cases[] = {
        {20261216, true, true},   {20261219, false, false},  // Saturday
        {20261001, false, false}, {20261008, true, true},    // National Day
        {20260930, true, true},   {20261225, true, false},   // Christmas: Hong Kong only
        {20260217, false, false}, {20260701, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cn.IsTradingDay(c.d), c.cnOpen) << c.d;
        EXPECT_EQ(hk.IsTradingDay(c.d), c.hkOpen) << c.d;
    }
    // Next and Prev are strict: from 30 September, itself a trading day, Next passes the whole
    // holiday to 8 October.
    EXPECT_EQ(cn.Next(20260930), 20261008);
    EXPECT_EQ(cn.Prev(20261008), 20260930);
    // From a closed Saturday these two go to the Monday after and the Friday before.
    EXPECT_EQ(cn.OnOrAfter(20261219), 20261221);
    EXPECT_EQ(cn.OnOrBefore(20261219), 20261218);
    // IndexOf is the inverse of Days, and gives -1 for a day without trading.
    EXPECT_EQ(cn.Days()[size_t(cn.IndexOf(20261216))], 20261216);
    EXPECT_EQ(cn.IndexOf(20261219), -1);
    EXPECT_TRUE(hk.IsHalfDay(20261224));
    EXPECT_TRUE(hk.IsHalfDay(20260216));
    EXPECT_FALSE(cn.IsHalfDay(20261224));
}

TEST(MarketsimCalendar, ParseSessions) {
    SessionProfile p;
    // Spans may be separated by a comma as well as by a bar, and a leading n marks the night
    // session.
    EXPECT_TRUE(SessionProfile::Parse("n2100-0230|0900-1015,1030-1130|1330-1500", "5/1", p));
    ASSERT_EQ(p.spans.size(), 4u);
    EXPECT_TRUE(p.spans[0].night);
    EXPECT_EQ(p.spans[0].begin, 21 * 60);
    // A night span that passes midnight ends beyond 24 hours, 02:30 being minute 1590, so its end
    // stays greater than its begin.
    EXPECT_EQ(p.spans[0].end, 26 * 60 + 30);
    // The night counts too: 330 minutes from 21:00 to 02:30, then 75, 60 and 90 by day.
    EXPECT_EQ(p.DayMinutes(), 330 + 225);
    // Refused are an empty text, overlapping spans, a three-digit time, a span that is no time,
    // and minute 60.
    for (const char* bad : {"", "0930-1130|1100-1200", "930-1130", "0930-1130|abc", "0960-1000"})
        EXPECT_FALSE(SessionProfile::Parse(bad, "", p)) << bad;
    EXPECT_FALSE(SessionProfile::Parse("0930-1130", "5", p));
    // Both numbers count minutes back from the open, so 1/5 would match the auction before it
    // begins.
    EXPECT_FALSE(SessionProfile::Parse("0930-1130", "1/5", p));
}

TEST(MarketsimCalendar, ScheduleOfADay) {
    const SessionProfile a = Profile("0930-1130|1300-1500", "15/5");
    const DaySchedule s = ScheduleOf(a, mstest::kDay);
    ASSERT_EQ(s.sessions.size(), 2u);
    EXPECT_EQ(s.Minutes(), 240);
    EXPECT_EQ(s.auctionBegin, At(9, 15));
    EXPECT_EQ(s.auctionMatch, At(9, 25));
    // The day opens with the auction, 15 minutes ahead of the first session.
    EXPECT_EQ(s.Open(), At(9, 15));
    EXPECT_EQ(s.Close(), At(15, 0));
    EXPECT_EQ(s.MinuteStart(0), At(9, 30));
    EXPECT_EQ(s.MinuteStart(119), At(11, 29));
    // Minute indices count trading minutes only, so 119 is 11:29 and 120 is already 13:00.
    EXPECT_EQ(s.MinuteStart(120), At(13, 0));
    EXPECT_EQ(s.MinuteIndexAt(At(13, 0, 59)), 120);
    // A session's end is exclusive: 11:30 belongs to no minute.
    EXPECT_EQ(s.MinuteIndexAt(At(11, 30)), -1);
    EXPECT_EQ(s.MinutesBefore(At(9, 31)), 1);
    EXPECT_EQ(s.MinutesBefore(At(12, 0)), 120);
    // After the close the count stays at the day's total.
    EXPECT_EQ(s.MinutesBefore(At(16, 0)), 240);

    struct Case { int h, m; Phase phase; };
    // Each phase includes its first moment. The auction phase lasts until 9:30, although the match
    // is at 9:25.
    const Case phases[] = {{9, 0, Phase::BeforeOpen}, {9, 15, Phase::Auction}, {9, 29, Phase::Auction},
                           {9, 30, Phase::Trading},   {11, 30, Phase::Break},  {13, 0, Phase::Trading},
                           {15, 0, Phase::Closed}};
    for (const Case& c : phases) EXPECT_EQ(s.PhaseAt(At(c.h, c.m)), c.phase) << c.h << ":" << c.m;

    EXPECT_TRUE(ScheduleOf(a, 20261219).sessions.empty());  // Saturday
    const SessionProfile hk = Profile("0930-1200|1300-1600", "30/10", CalendarId::HongKong);
    EXPECT_EQ(ScheduleOf(hk, 20261216).Minutes(), 330);
    // Ten minutes before the 9:30 open.
    EXPECT_EQ(ScheduleOf(hk, 20261216).auctionMatch, At(9, 20));
    EXPECT_EQ(ScheduleOf(hk, 20261224).Minutes(), 150);  // half day: morning only
    EXPECT_EQ(ScheduleOf(hk, 20261224).Close(), BeijingTime(20261224, 12, 0));
}

TEST(MarketsimCalendar, NightSessionsBelongToTheNextTradingDay) {
    const SessionProfile cu = Profile("n2100-0100|0900-1015|1030-1130|1330-1500", "5/1");
    // Monday's night session runs from Friday 21:00 to Saturday 01:00.
    const DaySchedule mon = ScheduleOf(cu, 20261214);
    ASSERT_EQ(mon.sessions.size(), 4u);
    EXPECT_EQ(mon.sessions[0].begin, BeijingTime(20261211, 21, 0));
    EXPECT_EQ(mon.sessions[0].end, BeijingTime(20261212, 1, 0));
    // The auction precedes the first session of the trading day, here the night one, so Monday's
    // match falls on Friday evening.
    EXPECT_EQ(mon.auctionMatch, BeijingTime(20261211, 20, 59));
    EXPECT_EQ(mon.Minutes(), 240 + 225);
    // No night session after the National Day holiday.
    const DaySchedule afterHoliday = ScheduleOf(cu, 20261008);
    // Without the night session only the 75, 60 and 90 minutes of the day remain.
    EXPECT_EQ(afterHoliday.Minutes(), 225);
    EXPECT_EQ(afterHoliday.sessions.front().begin, BeijingTime(20261008, 9, 0));
    EXPECT_FALSE(HasNightSession(cu, 20261008));
    // The evening of 8 October follows a trading day again, so 9 October has its night session
    // back.
    EXPECT_TRUE(HasNightSession(cu, 20261009));
}

TEST(MarketsimCalendar, CurrentTradingDay) {
    const SessionProfile a = Profile("0930-1130|1300-1500", "15/5");
    const SessionProfile cu = Profile("n2100-0100|0900-1015|1030-1130|1330-1500", "5/1");
    // For one moment the two products can be on different trading days: stocks change at their
    // morning auction, futures with a night session already the evening before.
    struct Case { Date d; int h, m; Date stock, future; };
    const Case cases[] = {
        {20261216, 9, 0, 20261215, 20261216},    // before the stock auction; futures' day opened last night
        {20261216, 9, 15, 20261216, 20261216},
        {20261216, 20, 0, 20261216, 20261216},   // after the close the day stands
        {20261216, 21, 0, 20261216, 20261217},   // the night session opens the next day
        {20261218, 23, 30, 20261218, 20261221},  // Friday night belongs to Monday
        {20261219, 0, 30, 20261218, 20261221},   // past midnight into Saturday
        {20261220, 12, 0, 20261218, 20261221},   // Sunday
        {20261001, 10, 0, 20260930, 20260930},   // holiday: no night session before it
    };
    for (const Case& c : cases) {
        const UtcSeconds t = BeijingTime(c.d, c.h, c.m);
        EXPECT_EQ(CurrentTradingDay(a, t), c.stock) << c.d << " " << c.h << ":" << c.m;
        EXPECT_EQ(CurrentTradingDay(cu, t), c.future) << c.d << " " << c.h << ":" << c.m;
    }
}
