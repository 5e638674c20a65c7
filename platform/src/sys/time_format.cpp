// strftime with Windows' format set, in the "C" locale (English names, as the
// CRT gives them when the program never calls setlocale for LC_TIME).
#include "time_internal.h"

namespace platform::sys::timeimpl {

namespace time_format_impl {

const wchar_t* const kDays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday",
                                L"Saturday"};
const wchar_t* const kMonths[] = {L"January", L"February", L"March", L"April", L"May", L"June", L"July",
                                  L"August", L"September", L"October", L"November", L"December"};

// Keeps table indexes in bounds when a tm holds a bad weekday or month.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Pads the digits and not the sign, so -5 at width 2 gives -05.
void Number(std::wstring& out, long long v, int width, bool noPad, wchar_t pad = L'0')
{
    bool neg = v < 0;
    // Negating as unsigned also works for the smallest long long, whose positive value doesn't fit
    // the signed type.
    unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    wchar_t buf[24];
    int n = 0;
    // Collects digits from the last to the first; do-while makes 0 yield one digit.
    do {
        buf[n++] = wchar_t(L'0' + u % 10);
        u /= 10;
    } while (u);
    if (neg)
        out += L'-';
    if (!noPad)
        for (int i = n; i < width; ++i)
            out += pad;
    while (n)
        out += buf[--n];
}

int64_t WeeksInIsoYear(int64_t y)
{
    // p gives the weekday of 31 December, with 0 for Sunday. A year has 53 weeks if it ends on a
    // Thursday or the year before ended on a Wednesday: p(2020) is 2510 mod 7 = 4, so 2020 has 53.
    auto p = [](int64_t x) { return FloorMod(x + FloorDiv(x, 4) - FloorDiv(x, 100) + FloorDiv(x, 400), 7); };
    return 52 + (p(y) == 4 || p(y - 1) == 3);
}

// ISO 8601 week number and its year.
void IsoWeek(const struct tm& t, int64_t* isoYear, int* week)
{
    int64_t year = int64_t(t.tm_year) + 1900;
    int wdayMon = (Clamp(t.tm_wday, 0, 6) + 6) % 7;  // Monday = 0
    // Friday 2021-01-01 gives (0 - 4 + 10) / 7 = 0, so it falls in week 53 of 2020. Monday
    // 2024-12-30 gives 374 / 7 = 53, but 2024 has 52 weeks, so it is week 1 of 2025.
    int64_t w = (int64_t(t.tm_yday) - wdayMon + 10) / 7;
    if (w < 1) {
        --year;
        w = WeeksInIsoYear(year);
    } else if (w > WeeksInIsoYear(year)) {
        ++year;
        w = 1;
    }
    *isoYear = year;
    *week = int(w);
}

// Declared ahead because One and Append call each other.
void Append(std::wstring& out, const wchar_t* format, const struct tm& t);

// Writes one code. alt is the # flag: it drops the padding of most numbers and picks the long form
// of %c and %x. The composite codes expand through Append into simple ones, so the recursion ends
// after one level.
void One(std::wstring& out, wchar_t c, bool alt, const struct tm& t)
{
    const int year = t.tm_year + 1900;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    switch (c) {
    case L'a': out.append(kDays[Clamp(t.tm_wday, 0, 6)], 3); break;
    case L'A': out += kDays[Clamp(t.tm_wday, 0, 6)]; break;
    case L'b': case L'h': out.append(kMonths[Clamp(t.tm_mon, 0, 11)], 3); break;
    case L'B': out += kMonths[Clamp(t.tm_mon, 0, 11)]; break;
    case L'c': Append(out, alt ? L"%A, %B %#d, %Y %H:%M:%S" : L"%m/%d/%y %H:%M:%S", t); break;
    case L'x': Append(out, alt ? L"%A, %B %#d, %Y" : L"%m/%d/%y", t); break;
    case L'X': Append(out, L"%H:%M:%S", t); break;
    case L'C': Number(out, year / 100, 2, alt); break;
    case L'd': Number(out, t.tm_mday, 2, alt); break;
    case L'e': Number(out, t.tm_mday, 2, alt, L' '); break;
    case L'D': Append(out, L"%m/%d/%y", t); break;
    case L'F': Append(out, L"%Y-%m-%d", t); break;
    case L'H': Number(out, t.tm_hour, 2, alt); break;
    case L'I': Number(out, hour12, 2, alt); break;
    case L'j': Number(out, t.tm_yday + 1, 3, alt); break;
    case L'm': Number(out, t.tm_mon + 1, 2, alt); break;
    case L'M': Number(out, t.tm_min, 2, alt); break;
    case L'n': out += L'\n'; break;
    case L't': out += L'\t'; break;
    case L'p': out += t.tm_hour < 12 ? L"AM" : L"PM"; break;
    case L'r': Append(out, L"%I:%M:%S %p", t); break;
    case L'R': Append(out, L"%H:%M", t); break;
    case L'T': Append(out, L"%H:%M:%S", t); break;
    case L'S': Number(out, t.tm_sec, 2, alt); break;
    case L'u': Number(out, t.tm_wday == 0 ? 7 : t.tm_wday, 1, alt); break;
    case L'w': Number(out, t.tm_wday, 1, alt); break;
    // Days before the first Sunday are week 0: Saturday 2024-01-06 gives (5 + 7 - 6) / 7 = 0 and
    // the next day 13 / 7 = 1. %W does the same with Mondays.
    case L'U': Number(out, (t.tm_yday + 7 - t.tm_wday) / 7, 2, alt); break;
    case L'W': Number(out, (t.tm_yday + 7 - (t.tm_wday + 6) % 7) / 7, 2, alt); break;
    case L'g': case L'G': case L'V': {
        int64_t isoYear;
        int week;
        IsoWeek(t, &isoYear, &week);
        if (c == L'V')
            Number(out, week, 2, alt);
        else if (c == L'G')
            Number(out, isoYear, 4, alt);
        else
            Number(out, FloorMod(isoYear, 100), 2, alt);
        break;
    }
    // FloorMod keeps the result in 0 to 99 even for a negative year.
    case L'y': Number(out, FloorMod(year, 100), 2, alt); break;
    case L'Y': Number(out, year, 4, alt); break;
    case L'z': {
#ifdef __USE_MISC
        long off = t.tm_gmtoff;
#else
        long off = 0;
#endif
        // The sign is written once and the rest uses the magnitude: -12600 gives -0330.
        out += off < 0 ? L'-' : L'+';
        off = off < 0 ? -off : off;
        Number(out, off / 3600, 2, false);
        Number(out, off / 60 % 60, 2, false);
        break;
    }
    case L'Z': out += t.tm_isdst > 0 ? ZoneDaylightName() : ZoneStandardName(); break;
    case L'%': out += L'%'; break;
    default:
        // Not a Windows code: kept as written.
        out += L'%';
        if (alt)
            out += L'#';
        out += c;
        break;
    }
}

void Append(std::wstring& out, const wchar_t* f, const struct tm& t)
{
    for (; *f; ++f) {
        if (*f != L'%') {
            out += *f;
            continue;
        }
        bool alt = false;
        if (f[1] == L'#') {
            alt = true;
            ++f;
        }
        // Stops here because ++f would otherwise reach the terminator and the loop would run past
        // it.
        if (!f[1]) {
            out += L'%';
            break;
        }
        One(out, *++f, alt, t);
    }
}

} // namespace time_format_impl
using namespace time_format_impl;

// A null format gives an empty string. The fields of t are used as they are, without being
// normalised.
std::wstring FormatTm(const wchar_t* format, const struct tm& t)
{
    std::wstring out;
    if (format)
        Append(out, format, t);
    return out;
}

} // namespace platform::sys::timeimpl
