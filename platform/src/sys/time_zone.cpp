// The program's local zone (the market's, Asia/Shanghai, by default). Its
// transitions are read once through QTimeZone into an immutable table, so
// lookups neither lock nor depend on the process' TZ.
#include "time_internal.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace platform::sys::timeimpl {

namespace time_zone_impl {

struct Period {
    int64_t at;      // UTC seconds where it starts
    int offset;
    bool dst;
    std::string abbr;
};

struct Zone {
    std::string iana;
    Period initial;                // before the first transition
    std::vector<Period> periods;   // sorted by `at`
    std::wstring standardName, daylightName;
};

const char* kMarketZone = "Asia/Shanghai";

std::wstring Widen(const QString& s) { return s.toStdWString(); }

Zone* BuildZone(const std::string& iana)
{
    auto* z = new Zone;
    z->iana = iana;
    QTimeZone tz(QByteArray::fromStdString(iana));
    if (!tz.isValid()) {
        if (iana != kMarketZone) {
            delete z;
            return nullptr;
        }
        // No zone data on this machine: China has kept UTC+8 without
        // daylight saving since 1991.
        z->initial = Period{INT64_MIN, 8 * 3600, false, "CST"};
        z->standardName = L"China Standard Time";
        z->daylightName = L"China Daylight Time";
        return z;
    }
    const QDateTime from(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC);
    QTimeZone::OffsetData first = tz.offsetData(from);
    z->initial = Period{INT64_MIN, first.offsetFromUtc, first.daylightTimeOffset != 0,
                        first.abbreviation.toStdString()};
    for (const QTimeZone::OffsetData& d : tz.transitions(from, to))
        z->periods.push_back(Period{d.atUtc.toSecsSinceEpoch(), d.offsetFromUtc, d.daylightTimeOffset != 0,
                                    d.abbreviation.toStdString()});
    std::sort(z->periods.begin(), z->periods.end(), [](const Period& a, const Period& b) { return a.at < b.at; });

    if (iana == kMarketZone) {
        z->standardName = L"China Standard Time";
        z->daylightName = L"China Daylight Time";
    } else {
        QByteArray win = QTimeZone::ianaIdToWindowsId(QByteArray::fromStdString(iana));
        if (!win.isEmpty()) {
            z->standardName = Widen(QString::fromLatin1(win));
            QString daylight = QString::fromLatin1(win);
            daylight.replace(QLatin1String("Standard"), QLatin1String("Daylight"));
            z->daylightName = Widen(daylight);
        } else {
            z->standardName = Widen(tz.displayName(QTimeZone::StandardTime, QTimeZone::LongName, QLocale::c()));
            z->daylightName = Widen(tz.displayName(QTimeZone::DaylightTime, QTimeZone::LongName, QLocale::c()));
        }
    }
    if (z->standardName.size() > 31)
        z->standardName.resize(31);
    if (z->daylightName.size() > 31)
        z->daylightName.resize(31);
    return z;
}

// Replaced zones are never freed: readers may still hold them. Each is kept under
// its name (g_setLock), so switching back reuses it instead of building another.
std::atomic<const Zone*> g_zone{nullptr};
std::mutex g_setLock;
std::map<std::string, const Zone*>* g_builtZones = new std::map<std::string, const Zone*>;

const Zone& CurrentZone()
{
    const Zone* z = g_zone.load(std::memory_order_acquire);
    if (z)
        return *z;
    static const Zone* market = BuildZone(kMarketZone);
    const Zone* expected = nullptr;
    g_zone.compare_exchange_strong(expected, market, std::memory_order_acq_rel);
    return *g_zone.load(std::memory_order_acquire);
}

const Period& PeriodAt(const Zone& z, int64_t utc)
{
    auto it = std::upper_bound(z.periods.begin(), z.periods.end(), utc,
                               [](int64_t t, const Period& p) { return t < p.at; });
    return it == z.periods.begin() ? z.initial : *(it - 1);
}

// The transition times of one calendar year (UTC), daylight start and end.
bool YearRule(const Zone& z, int64_t year, const Period** start, const Period** end)
{
    int64_t from = Join(year, 1, 1, 0, 0, 0) - 86400, to = Join(year + 1, 1, 1, 0, 0, 0) + 86400;
    *start = *end = nullptr;
    for (const Period& p : z.periods) {
        if (p.at < from || p.at >= to)
            continue;
        if (p.dst && !*start)
            *start = &p;
        else if (!p.dst && *start && !*end)
            *end = &p;
    }
    return *start && *end;
}

// SYSTEMTIME in TIME_ZONE_INFORMATION's "n-th weekday of the month" form.
SYSTEMTIME RuleDate(int64_t wall)
{
    Fields f = Split(wall);
    SYSTEMTIME st{};
    st.wMonth = WORD(f.month);
    st.wDayOfWeek = WORD(f.wday);
    int week = (f.day - 1) / 7 + 1;
    if (f.day + 7 > DaysInMonth(f.year, f.month))
        week = 5;  // "the last one"
    st.wDay = WORD(week);
    st.wHour = WORD(f.hour);
    st.wMinute = WORD(f.minute);
    st.wSecond = WORD(f.second);
    return st;
}

} // namespace time_zone_impl
using namespace time_zone_impl;

LocalInfo LocalAt(int64_t utc)
{
    const Period& p = PeriodAt(CurrentZone(), utc);
    return LocalInfo{p.offset, p.dst, p.abbr.c_str()};
}

int64_t WallToUtc(int64_t wall, int isdst)
{
    const Zone& z = CurrentZone();
    // Offsets a day either side cover any transition near this wall time.
    const Period& before = PeriodAt(z, wall - 86400 - 14 * 3600);
    const Period& after = PeriodAt(z, wall + 86400 + 14 * 3600);
    const Period* cand[2] = {&before, &after};
    int64_t solutions[2];
    bool dst[2];
    int n = 0;
    for (const Period* c : cand) {
        int64_t u = wall - c->offset;
        const Period& actual = PeriodAt(z, u);
        if (actual.offset == c->offset && (n == 0 || solutions[0] != u)) {
            solutions[n] = u;
            dst[n] = actual.dst;
            ++n;
        }
    }
    if (n == 0)
        return wall - before.offset;  // in a gap: read with the offset before it
    if (n == 2 && isdst >= 0) {
        for (int i = 0; i < 2; ++i)
            if (dst[i] == (isdst > 0))
                return solutions[i];
    }
    if (n == 1 && isdst > 0 && !dst[0]) {
        // Daylight time asked for outside daylight time: C's mktime reads it
        // one daylight delta earlier when the zone has daylight saving.
        for (const Period& p : z.periods)
            if (p.dst) {
                const Period& standard = PeriodAt(z, p.at - 1);
                return solutions[0] - (p.offset - standard.offset);
            }
    }
    return std::min(solutions[0], n == 2 ? solutions[1] : solutions[0]);
}

const wchar_t* ZoneStandardName() { return CurrentZone().standardName.c_str(); }
const wchar_t* ZoneDaylightName() { return CurrentZone().daylightName.c_str(); }

DWORD ZoneInformation(TIME_ZONE_INFORMATION* tzi, int64_t nowUtc)
{
    const Zone& z = CurrentZone();
    *tzi = TIME_ZONE_INFORMATION{};
    int64_t year = Split(nowUtc).year;
    const Period *start, *end;
    const Period& now = PeriodAt(z, nowUtc);
    if (!YearRule(z, year, &start, &end)) {
        int offset = now.offset;
        tzi->Bias = -offset / 60;
        wcsncpy(tzi->StandardName, z.standardName.c_str(), 31);
        wcsncpy(tzi->DaylightName, z.daylightName.c_str(), 31);
        return TIME_ZONE_ID_UNKNOWN;
    }
    const Period& standard = PeriodAt(z, start->at - 1);
    tzi->Bias = -standard.offset / 60;
    tzi->StandardBias = 0;
    tzi->DaylightBias = -(start->offset - standard.offset) / 60;
    wcsncpy(tzi->StandardName, z.standardName.c_str(), 31);
    wcsncpy(tzi->DaylightName, z.daylightName.c_str(), 31);
    // Daylight starts at a standard wall time and ends at a daylight wall time.
    tzi->DaylightDate = RuleDate(start->at + standard.offset);
    tzi->StandardDate = RuleDate(end->at + start->offset);
    return now.dst ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

} // namespace platform::sys::timeimpl

namespace platform::sys {

bool SetLocalTimeZone(const char* ianaName)
{
    if (!ianaName || !*ianaName)
        return false;
    std::lock_guard<std::mutex> lock(timeimpl::g_setLock);
    const timeimpl::Zone& current = timeimpl::CurrentZone();
    if (current.iana == ianaName)
        return true;
    auto& built = *timeimpl::g_builtZones;
    built.emplace(current.iana, &current);
    const timeimpl::Zone*& z = built[ianaName];
    if (!z)
        z = timeimpl::BuildZone(ianaName);
    if (!z) {
        built.erase(ianaName);
        return false;
    }
    timeimpl::g_zone.store(z, std::memory_order_release);
    return true;
}

const char* GetLocalTimeZone()
{
    return timeimpl::CurrentZone().iana.c_str();
}

int LocalUtcOffset(int64_t utcSeconds)
{
    return timeimpl::LocalAt(utcSeconds).offset;
}

} // namespace platform::sys
