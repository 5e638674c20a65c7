/*
 * Turns dates, exchange holidays and session texts into the UTC times at which a market trades.
 * Dates are yyyymmdd integers, converted to day counts since 1970-01-01 for arithmetic.
 * TradingCalendar holds the sorted trading days of one calendar, SessionProfile the parsed session
 * spans in local minutes, and ScheduleOf combines the two into a DaySchedule of UTC windows for
 * one trading day. The minute and phase queries of DaySchedule rely on those windows being in time
 * order, and CurrentTradingDay walks back over schedules to find the day a moment belongs to.
 */
#include <marketsim/calendar.h>

#include <algorithm>
#include <charconv>

namespace marketsim {

namespace {

// Weekday closures of the mainland exchanges (approximate official schedules).
const Date kChinaHolidays[] = {
    20200101, 20200124, 20200127, 20200128, 20200129, 20200130, 20200131, 20200406, 20200501,
    20200504, 20200505, 20200625, 20200626, 20201001, 20201002, 20201005, 20201006, 20201007,
    20201008, 20210101, 20210211, 20210212, 20210215, 20210216, 20210217, 20210405, 20210503,
    20210504, 20210505, 20210614, 20210920, 20210921, 20211001, 20211004, 20211005, 20211006,
    20211007, 20220103, 20220131, 20220201, 20220202, 20220203, 20220204, 20220404, 20220405,
    20220502, 20220503, 20220504, 20220603, 20220912, 20221003, 20221004, 20221005, 20221006,
    20221007, 20230102, 20230123, 20230124, 20230125, 20230126, 20230127, 20230405, 20230501,
    20230502, 20230503, 20230622, 20230623, 20230929, 20231002, 20231003, 20231004, 20231005,
    20231006, 20240101, 20240209, 20240212, 20240213, 20240214, 20240215, 20240216, 20240404,
    20240405, 20240501, 20240502, 20240503, 20240610, 20240916, 20240917, 20241001, 20241002,
    20241003, 20241004, 20241007, 20250101, 20250128, 20250129, 20250130, 20250131, 20250203,
    20250204, 20250404, 20250501, 20250502, 20250505, 20250602, 20251001, 20251002, 20251003,
    20251006, 20251007, 20251008, 20260101, 20260102, 20260216, 20260217, 20260218, 20260219,
    20260220, 20260223, 20260406, 20260501, 20260504, 20260505, 20260619, 20260925, 20261001,
    20261002, 20261005, 20261006, 20261007, 20270101, 20270208, 20270209, 20270210, 20270211,
    20270212, 20270405, 20270503, 20270504, 20270505, 20270609, 20270915, 20271001, 20271004,
    20271005, 20271006, 20271007,
};

// Hong Kong: lunar and Easter holidays; the fixed-date ones are added by rule below.
const Date kHongKongHolidays[] = {
    20200127, 20200128, 20200410, 20200413, 20200430, 20200625, 20201002, 20201026, 20210212,
    20210215, 20210402, 20210405, 20210406, 20210519, 20210614, 20210922, 20211014, 20211227,
    20220201, 20220202, 20220203, 20220405, 20220415, 20220418, 20220509, 20220603, 20220912,
    20221004, 20221227, 20230123, 20230124, 20230125, 20230405, 20230407, 20230410, 20230526,
    20230622, 20231023, 20240212, 20240213, 20240329, 20240401, 20240404, 20240515, 20240610,
    20240918, 20241011, 20250129, 20250130, 20250131, 20250404, 20250418, 20250421, 20250505,
    20251007, 20251029, 20260217, 20260218, 20260219, 20260403, 20260406, 20260407, 20260525,
    20260619, 20261019, 20270208, 20270209, 20270326, 20270329, 20270405, 20270513, 20270609,
    20270916, 20271008,
};
// Lunar new year's eve: morning session only (with Dec 24 and Dec 31, added by rule).
const Date kHongKongHalfDays[] = {20200124, 20210211, 20220131, 20230120,
                                  20240209, 20250128, 20260216, 20270205};

bool IsHongKongFixedHoliday(Date d) {
    const int md = d % 10000;
    return md == 101 || md == 501 || md == 701 || md == 1001 || md == 1225 || md == 1226;
}

// Minutes since midnight: "0930" gives 930, then 9 * 60 + 30 = 570. ok is only ever cleared here,
// so one flag can cover several calls. "2400" is refused; a span that ends at midnight is written
// with "0000".
int ParseHHMM(std::string_view s, bool& ok) {
    int v = 0;
    if (s.size() != 4) { ok = false; return 0; }
    auto r = std::from_chars(s.data(), s.data() + 4, v);
    if (r.ec != std::errc() || r.ptr != s.data() + 4) { ok = false; return 0; }
    const int h = v / 100, m = v % 100;
    if (h > 23 || m > 59) ok = false;
    return h * 60 + m;
}

}  // namespace

// Counts in years that begin in March, so that the leap day is the last day of a year and needs no
// special case. For 19700101 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
// 146097 + 135080 - 719468 = 0.
std::int32_t DaysFromCivil(Date d) {
    int y = d / 10000;
    const unsigned m = unsigned(d / 100 % 100), dd = unsigned(d % 100);
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to get the floor; yoe
    // then stays within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int(doe) - 719468;
}

// The inverse of DaysFromCivil, by the same March-based years: day 0 gives era 4, yoe 369, doy 306
// and mp 10, which is January, so the year moves on from 1969 to 1970.
Date CivilFromDays(std::int32_t z) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int y = int(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    return y * 10000 + int(m) * 100 + int(d);
}

Date AddDays(Date d, int n) { return CivilFromDays(DaysFromCivil(d) + n); }

// 0 is Sunday and 6 Saturday. The remainder is negative for days well before 1970, hence the
// correction.
int Weekday(Date d) {
    int w = (DaysFromCivil(d) + 4) % 7;  // 1970-01-01 was a Thursday
    return w < 0 ? w + 7 : w;
}

// An impossible day rolls over in the conversion and fails the round trip: 20230230 comes back as
// 20230302.
bool IsValidDate(Date d) {
    if (d < 10000101 || d > 99991231) return false;
    return CivilFromDays(DaysFromCivil(d)) == d;
}

// minuteOfDay may be 1440 or more and then falls on the following day, which spans crossing
// midnight depend on.
UtcSeconds LocalToUtc(Date d, int minuteOfDay, int tzMinutes) {
    return UtcSeconds(DaysFromCivil(d)) * 86400 + UtcSeconds(minuteOfDay - tzMinutes) * 60;
}

Date LocalDate(UtcSeconds t, int tzMinutes) {
    const UtcSeconds local = t + UtcSeconds(tzMinutes) * 60;
    // Rounds down for times before 1970: a local second of -1 belongs to day -1, 19691231, not to
    // day 0.
    UtcSeconds days = local / 86400;
    if (local % 86400 < 0) --days;
    return CivilFromDays(std::int32_t(days));
}

int LocalSecondOfDay(UtcSeconds t, int tzMinutes) {
    UtcSeconds local = (t + UtcSeconds(tzMinutes) * 60) % 86400;
    if (local < 0) local += 86400;
    return int(local);
}

UtcSeconds BeijingTime(Date d, int hour, int minute, int second) {
    return LocalToUtc(d, hour * 60 + minute, kBeijingOffsetMinutes) + second;
}

// ---------------------------------------------------------------------------------------------

TradingCalendar::TradingCalendar(CalendarId id) {
    const Date* hol = id == CalendarId::China ? kChinaHolidays : kHongKongHolidays;
    const size_t nHol = id == CalendarId::China ? std::size(kChinaHolidays) : std::size(kHongKongHolidays);
    std::vector<Date> holidays(hol, hol + nHol);
    // The tables mix lunar and fixed dates, and binary_search needs ascending order, so a new
    // entry may be put anywhere in them.
    std::sort(holidays.begin(), holidays.end());
    const int first = DaysFromCivil(kFirst), last = DaysFromCivil(kLast);
    days_.reserve(size_t(last - first) * 5 / 7 + 8);
    // Going forward day by day leaves days_ ascending without repeats; all lookups below are
    // binary searches that need this.
    for (int z = first; z <= last; ++z) {
        const Date d = CivilFromDays(z);
        const int wd = (z + 4) % 7;
        if (wd == 0 || wd == 6) continue;
        if (std::binary_search(holidays.begin(), holidays.end(), d)) continue;
        if (id == CalendarId::HongKong && IsHongKongFixedHoliday(d)) continue;
        days_.push_back(d);
    }
    // For the China calendar halfDays_ stays empty, so IsHalfDay is false for each of its dates.
    if (id == CalendarId::HongKong) {
        halfDays_.assign(std::begin(kHongKongHalfDays), std::end(kHongKongHalfDays));
        for (Date d : days_) {
            const int md = d % 10000;
            // Taken from days_, so a December 24 or 31 on a weekend adds no half day.
            if (md == 1224 || md == 1231) halfDays_.push_back(d);
        }
        std::sort(halfDays_.begin(), halfDays_.end());
    }
}

const TradingCalendar& TradingCalendar::Get(CalendarId id) {
    // Never destroyed: a market's worker that still runs while the process exits keeps reading
    // them after the static destructors.
    static const TradingCalendar* const china = new TradingCalendar(CalendarId::China);
    // Both calendars are built on the first call, whichever one is asked for; initialization of
    // function statics is thread-safe.
    static const TradingCalendar* const hongKong = new TradingCalendar(CalendarId::HongKong);
    return id == CalendarId::HongKong ? *hongKong : *china;
}

bool TradingCalendar::IsTradingDay(Date d) const { return std::binary_search(days_.begin(), days_.end(), d); }

// Strictly after d, which need not be a trading day itself. 0 means the calendar ends before such
// a day, so callers must test for it.
Date TradingCalendar::Next(Date d) const {
    auto it = std::upper_bound(days_.begin(), days_.end(), d);
    return it == days_.end() ? 0 : *it;
}

// Strictly before d; 0 when the calendar has no earlier day.
Date TradingCalendar::Prev(Date d) const {
    auto it = std::lower_bound(days_.begin(), days_.end(), d);
    return it == days_.begin() ? 0 : *(it - 1);
}

Date TradingCalendar::OnOrAfter(Date d) const {
    auto it = std::lower_bound(days_.begin(), days_.end(), d);
    return it == days_.end() ? 0 : *it;
}

Date TradingCalendar::OnOrBefore(Date d) const {
    auto it = std::upper_bound(days_.begin(), days_.end(), d);
    return it == days_.begin() ? 0 : *(it - 1);
}

bool TradingCalendar::IsHalfDay(Date d) const {
    return std::binary_search(halfDays_.begin(), halfDays_.end(), d);
}

int TradingCalendar::IndexOf(Date d) const {
    auto it = std::lower_bound(days_.begin(), days_.end(), d);
    return it != days_.end() && *it == d ? int(it - days_.begin()) : -1;
}

// Gives -1 when d lies before the first trading day, unlike IndexOf, which gives -1 for any date
// that is not a trading day.
int TradingCalendar::IndexOnOrBefore(Date d) const {
    auto it = std::upper_bound(days_.begin(), days_.end(), d);
    return int(it - days_.begin()) - 1;
}

// ---------------------------------------------------------------------------------------------

bool SessionProfile::Parse(std::string_view sessions, std::string_view auction, SessionProfile& out) {
    // out is filled while parsing, so after a false return it may hold partial values. Its
    // calendar and tzMinutes are left as they were.
    out.spans.clear();
    out.auctionBefore = out.matchBefore = 0;
    bool ok = true;
    while (!sessions.empty()) {
        const size_t comma = sessions.find_first_of(",|");
        std::string_view item = sessions.substr(0, comma);
        sessions = comma == std::string_view::npos ? std::string_view() : sessions.substr(comma + 1);
        SessionSpan s;
        if (!item.empty() && (item[0] == 'n' || item[0] == 'N')) {
            s.night = true;
            item.remove_prefix(1);
        }
        if (item.size() != 9 || item[4] != '-') return false;
        int b = ParseHHMM(item.substr(0, 4), ok), e = ParseHHMM(item.substr(5, 4), ok);
        if (!ok) return false;
        // "n2100-0230" gives 1260 and 150, and the end becomes 1590. Equal times make a span of 24
        // hours.
        if (e <= b) e += 1440;  // crosses midnight
        s.begin = std::int16_t(b);
        s.end = std::int16_t(e);
        out.spans.push_back(s);
    }
    if (out.spans.empty()) return false;
    // Night spans go first because they open the trading day on the evening before; ScheduleOf
    // keeps this order for its windows.
    std::stable_sort(out.spans.begin(), out.spans.end(), [](const SessionSpan& a, const SessionSpan& b) {
        if (a.night != b.night) return a.night;
        return a.begin < b.begin;
    });
    // Spans may touch but not overlap. Night and day spans are not compared, as their minutes
    // count from different dates.
    for (size_t i = 1; i < out.spans.size(); ++i)
        if (out.spans[i].night == out.spans[i - 1].night && out.spans[i].begin < out.spans[i - 1].end) return false;
    // "15/5" means that the auction begins 15 minutes before the first session and matches 5
    // minutes before it; the match may not precede the beginning.
    if (!auction.empty()) {
        const size_t slash = auction.find('/');
        if (slash == std::string_view::npos) return false;
        auto a = std::from_chars(auction.data(), auction.data() + slash, out.auctionBefore);
        auto m = std::from_chars(auction.data() + slash + 1, auction.data() + auction.size(), out.matchBefore);
        if (a.ec != std::errc() || m.ec != std::errc()) return false;
        if (out.matchBefore < 0 || out.auctionBefore < out.matchBefore) return false;
    }
    return true;
}

bool SessionProfile::HasNight() const {
    return std::any_of(spans.begin(), spans.end(), [](const SessionSpan& s) { return s.night; });
}

// Night spans count too. "0930-1130,1300-1500" gives 120 + 120 = 240.
int SessionProfile::DayMinutes() const {
    int n = 0;
    for (const auto& s : spans) n += s.end - s.begin;
    return n;
}

// A Monday after a trading Friday has a night session, since only Saturday and Sunday lie between.
// A Friday after a closed Thursday has none.
bool HasNightSession(const SessionProfile& p, Date tradingDay) {
    if (!p.HasNight()) return false;
    const auto& cal = TradingCalendar::Get(p.calendar);
    const Date prev = cal.Prev(tradingDay);
    if (!prev) return false;
    // No night session after a holiday gap: only weekend days may lie between the two days.
    for (Date d = AddDays(prev, 1); d < tradingDay; d = AddDays(d, 1)) {
        const int wd = Weekday(d);
        if (wd != 0 && wd != 6) return false;
    }
    return true;
}

// A day without trading yields a schedule with no sessions, which the DaySchedule methods accept.
DaySchedule ScheduleOf(const SessionProfile& p, Date tradingDay) {
    DaySchedule s;
    s.day = tradingDay;
    const auto& cal = TradingCalendar::Get(p.calendar);
    if (!cal.IsTradingDay(tradingDay)) return s;
    const bool half = cal.IsHalfDay(tradingDay);
    const bool night = HasNightSession(p, tradingDay);
    const Date prev = night ? cal.Prev(tradingDay) : 0;
    for (const auto& span : p.spans) {
        if (span.night) {
            if (!night) continue;
            // Night spans are anchored to the previous trading day: for a Monday, "n2100-0230"
            // runs from Friday 21:00 to Saturday 02:30.
            s.sessions.push_back({LocalToUtc(prev, span.begin, p.tzMinutes), LocalToUtc(prev, span.end, p.tzMinutes)});
        } else {
            // A half day drops the spans that begin at noon or later and keeps earlier ones whole.
            if (half && span.begin >= 12 * 60) continue;
            s.sessions.push_back({LocalToUtc(tradingDay, span.begin, p.tzMinutes),
                                  LocalToUtc(tradingDay, span.end, p.tzMinutes)});
        }
    }
    // The auction precedes the first window of the day, which is the night session when there is
    // one. With "15/5" and a 09:30 start it begins at 09:15 and matches at 09:25.
    if (p.auctionBefore > 0 && !s.sessions.empty()) {
        s.auctionBegin = s.sessions.front().begin - UtcSeconds(p.auctionBefore) * 60;
        s.auctionMatch = s.sessions.front().begin - UtcSeconds(p.matchBefore) * 60;
    }
    return s;
}

// An auctionBegin of 0 stands for no auction. The result is also 0 without sessions, so check
// sessions before comparing it with a time.
UtcSeconds DaySchedule::Open() const {
    if (auctionBegin) return auctionBegin;
    return sessions.empty() ? 0 : sessions.front().begin;
}

UtcSeconds DaySchedule::Close() const { return sessions.empty() ? 0 : sessions.back().end; }

int DaySchedule::Minutes() const {
    int n = 0;
    for (const auto& w : sessions) n += int((w.end - w.begin) / 60);
    return n;
}

// The index runs over session minutes only: with 0930-1130 and 1300-1500, minute 119 starts at
// 11:29 and minute 120 at 13:00. Past the last minute the result is 0. i must not be negative, so
// check for the -1 of MinuteIndexAt first.
UtcSeconds DaySchedule::MinuteStart(int i) const {
    for (const auto& w : sessions) {
        const int n = int((w.end - w.begin) / 60);
        if (i < n) return w.begin + UtcSeconds(i) * 60;
        i -= n;
    }
    return 0;
}

// A window excludes its end: in the same sessions 11:30 gives -1 and 13:00 gives 120.
int DaySchedule::MinuteIndexAt(UtcSeconds t) const {
    int base = 0;
    for (const auto& w : sessions) {
        if (t >= w.begin && t < w.end) return base + int((t - w.begin) / 60);
        base += int((w.end - w.begin) / 60);
    }
    return -1;
}

// Whole session minutes elapsed by t. Unlike MinuteIndexAt it has an answer outside the sessions:
// 120 throughout the lunch break, the full total after the close.
int DaySchedule::MinutesBefore(UtcSeconds t) const {
    int n = 0;
    for (const auto& w : sessions) {
        if (t >= w.end) {
            n += int((w.end - w.begin) / 60);
        } else {
            if (t > w.begin) n += int((t - w.begin) / 60);
            break;
        }
    }
    return n;
}

bool DaySchedule::InSession(UtcSeconds t) const {
    for (const auto& w : sessions)
        if (t >= w.begin && t < w.end) return true;
    return false;
}

// The order of the tests matters: once t is known to be between open and close and outside the
// sessions, it is either before the first window, hence Auction, or in a gap, hence Break. The
// minutes between match and first session still count as Auction.
Phase DaySchedule::PhaseAt(UtcSeconds t) const {
    if (sessions.empty() || t < Open()) return Phase::BeforeOpen;
    if (t >= Close()) return Phase::Closed;
    if (InSession(t)) return Phase::Trading;
    if (auctionBegin && t < sessions.front().begin) return Phase::Auction;
    return Phase::Break;
}

// The latest trading day that has opened by t; it stays current after its close until the next one
// opens. With night sessions, Friday 21:00 already belongs to Monday, while Friday 10:00 steps
// back from Monday to Friday.
Date CurrentTradingDay(const SessionProfile& p, UtcSeconds t) {
    const auto& cal = TradingCalendar::Get(p.calendar);
    const Date local = LocalDate(t, p.tzMinutes);
    // A night session on the evening of `local` opens the next trading day, so start there.
    Date d = cal.Next(local);
    if (!d) d = cal.OnOrBefore(local);
    for (int guard = 0; d && guard < 40; ++guard) {
        const DaySchedule s = ScheduleOf(p, d);
        // Without the test for sessions, an empty schedule would report an opening of 0 and be
        // taken as already open.
        if (!s.sessions.empty() && s.Open() <= t) return d;
        d = cal.Prev(d);
    }
    return 0;
}

}  // namespace marketsim
