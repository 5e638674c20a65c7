// GetDateFormat / GetTimeFormat: the zh-CN defaults, pictures, flags and buffers.
#include "winnls.h"
#include "wintime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The weekday field is left at 0, which would mean Sunday, while the date itself is a Tuesday. The
// weekday names expected below are Tuesday's, so the formatter has to work the day out from the
// date.
const SYSTEMTIME kAfternoon = {2024, 3, 0, 5, 14, 7, 9, 250};  // Tuesday 2024-03-05 14:07:09

// The count returned by the API includes the terminating null, so one is taken off for the string
// length. An empty picture gives a count of 1 and so an empty string, which stays distinct from
// the "<error>" given for 0.
std::wstring Date(DWORD flags, const wchar_t* picture, const SYSTEMTIME* st = &kAfternoon)
{
    wchar_t buf[64];
    int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, st, picture, buf, 64);
    return n > 0 ? std::wstring(buf, static_cast<size_t>(n) - 1) : L"<error>";
}

// Works as Date does. A null st is passed straight on, which asks the API for the current time.
std::wstring Time(DWORD flags, const wchar_t* picture, const SYSTEMTIME* st = &kAfternoon)
{
    wchar_t buf[64];
    int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, st, picture, buf, 64);
    return n > 0 ? std::wstring(buf, static_cast<size_t>(n) - 1) : L"<error>";
}

// A null picture asks for the locale's default format, which flags then selects or trims.
struct FormatCase {
    DWORD flags;
    const wchar_t* picture;
    const wchar_t* expected;
};

}  // namespace

TEST(DateFormat, DefaultsAndPictures)
{
    // Quoting follows two rules: text in single quotes is copied, and a doubled quote gives one
    // quote both inside and outside quoted text. A single y gives only the last digit of the year,
    // so 2024 becomes 4.
    const FormatCase cases[] = {
        {0, nullptr, L"2024/3/5"},
        {DATE_SHORTDATE, nullptr, L"2024/3/5"},
        {DATE_LONGDATE, nullptr, L"2024\u5E743\u67085\u65E5"},  // 2024年3月5日
        {DATE_YEARMONTH, nullptr, L"2024\u5E743\u6708"},
        {DATE_MONTHDAY, nullptr, L"3\u67085\u65E5"},
        {DATE_LONGDATE | LOCALE_NOUSEROVERRIDE, nullptr, L"2024\u5E743\u67085\u65E5"},
        {0, L"yyyy-MM-dd", L"2024-03-05"},
        {0, L"d/M/yy", L"5/3/24"},
        {0, L"y", L"4"},
        {0, L"dddd, MMMM d", L"\u661F\u671F\u4E8C, \u4E09\u6708 5"},  // 星期二, 三月 5
        {0, L"ddd MMM", L"\u5468\u4E8C 3\u6708"},                     // 周二 3月
        {0, L"'Day' d 'of' M; it''s 'quoted''s'", L"Day 5 of 3; it's quoted's"},
        {0, L"gg yyyy", L"\u516C\u5143 2024"},
        {0, L"hh:mm", L"hh:mm"},  // time letters are text in a date picture
        {0, L"", L""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << (c.picture ? c.picture : L"(default)"));
        EXPECT_EQ(Date(c.flags, c.picture), c.expected);
    }
    // The weekday field is again 0 and has to be ignored. The year 2000 also checks that yy keeps
    // its leading zero: 2000 % 100 is 0, written as 00.
    const SYSTEMTIME newYear = {2000, 1, 0, 1, 0, 0, 0, 0};  // a Saturday
    EXPECT_EQ(Date(0, L"dddd yy", &newYear), L"\u661F\u671F\u516D 00");
}

TEST(TimeFormat, DefaultsPicturesAndFlags)
{
    // Dropping an element also drops the separator beside it: without seconds h:mm:ss tt becomes
    // 2:07 plus the marker, and without the marker no space is left at either end. Forcing the
    // 24-hour clock turns hh from 02 into 14.
    const FormatCase cases[] = {
        {0, nullptr, L"14:07:09"},
        {TIME_NOSECONDS, nullptr, L"14:07"},
        {TIME_NOMINUTESORSECONDS, nullptr, L"14"},
        {TIME_FORCE24HOURFORMAT, nullptr, L"14:07:09"},
        {0, L"HH:mm:ss", L"14:07:09"},
        {0, L"hh:mm tt", L"02:07 \u4E0B\u5348"},  // 下午
        {0, L"h:m:s t", L"2:7:9 \u4E0B"},
        {TIME_FORCE24HOURFORMAT, L"hh:mm", L"14:07"},
        {TIME_NOTIMEMARKER, L"hh:mm tt", L"02:07"},
        {TIME_NOTIMEMARKER, L"tt h:mm", L"2:07"},
        {TIME_NOSECONDS, L"h:mm:ss tt", L"2:07 \u4E0B\u5348"},
        {0, L"'at' HH:mm", L"at 14:07"},
        {0, L"yyyy", L"yyyy"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << (c.picture ? c.picture : L"(default)"));
        EXPECT_EQ(Time(c.flags, c.picture), c.expected);
    }
    // Hour 0 is 12 on the 12-hour clock but a single 0 in the default format, which does not pad
    // the hour.
    const SYSTEMTIME midnight = {2024, 1, 1, 1, 0, 5, 0, 0};
    EXPECT_EQ(Time(0, L"hh:mm tt", &midnight), L"12:05 \u4E0A\u5348");  // 上午
    EXPECT_EQ(Time(0, nullptr, &midnight), L"0:05:00");
}

TEST(TimeFormat, NullTimeIsNowInTheMarketZone)
{
    SYSTEMTIME utcBefore, utcAfter;
    // UTC is read on both sides of the calls, so an hour that turns in between still matches one
    // of the two. The modulo handles the day change: 20 UTC gives 28 % 24 = 4.
    GetSystemTime(&utcBefore);
    const std::wstring hour = Time(0, L"H", nullptr);
    // M and d are unpadded so that the text matches std::to_wstring below, which writes no leading
    // zeros.
    const std::wstring date = Date(0, L"yyyy-M-d", nullptr);
    GetSystemTime(&utcAfter);
    // The market is UTC+8 (tests run with TZ=UTC).
    EXPECT_TRUE(hour == std::to_wstring((utcBefore.wHour + 8) % 24) ||
                hour == std::to_wstring((utcAfter.wHour + 8) % 24))
        << hour;
    SYSTEMTIME local;
    GetLocalTime(&local);
    EXPECT_EQ(date, std::to_wstring(local.wYear) + L"-" + std::to_wstring(local.wMonth) + L"-" +
                        std::to_wstring(local.wDay));
}

TEST(DateFormat, BuffersAndRefusals)
{
    // Size 0 asks for the needed length without writing: ten characters plus the null make 11.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, L"yyyy-MM-dd", nullptr, 0), 11);
    wchar_t buf[11];
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, L"yyyy-MM-dd", buf, 11), 11);
    EXPECT_STREQ(buf, L"2024-03-05");
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &kAfternoon, nullptr, nullptr, 0), 9);

    // size is the length claimed to the API. The real buffer holds 64 characters in each row, so a
    // short or negative size is only a claim.
    struct Refusal {
        bool time;
        DWORD flags;
        const wchar_t* picture;
        SYSTEMTIME st;
        int size;
        DWORD error;
    };
    const SYSTEMTIME feb30 = {2023, 2, 0, 30, 0, 0, 0, 0}, month13 = {2023, 13, 0, 1, 0, 0, 0, 0};
    const SYSTEMTIME hour24 = {2023, 1, 0, 1, 24, 0, 0, 0}, minute60 = {2023, 1, 0, 1, 1, 60, 0, 0};
    // The first two rows have room for the text but not for its null: 10 for 2024-03-05 and 8 for
    // 14:07:09. A negative size is a bad parameter, not a short buffer.
    const Refusal refusals[] = {
        {false, 0, L"yyyy-MM-dd", kAfternoon, 10, ERROR_INSUFFICIENT_BUFFER},
        {true, 0, nullptr, kAfternoon, 8, ERROR_INSUFFICIENT_BUFFER},
        {false, DATE_LONGDATE, L"yyyy", kAfternoon, 64, ERROR_INVALID_FLAGS},  // flags with a picture
        {false, DATE_SHORTDATE | DATE_LONGDATE, nullptr, kAfternoon, 64, ERROR_INVALID_FLAGS},
        {false, 0x00010000, nullptr, kAfternoon, 64, ERROR_INVALID_FLAGS},
        {true, 0x00000100, nullptr, kAfternoon, 64, ERROR_INVALID_FLAGS},
        {false, 0, nullptr, feb30, 64, ERROR_INVALID_PARAMETER},
        {false, 0, nullptr, month13, 64, ERROR_INVALID_PARAMETER},
        {true, 0, nullptr, hour24, 64, ERROR_INVALID_PARAMETER},
        {true, 0, nullptr, minute60, 64, ERROR_INVALID_PARAMETER},
        {false, 0, nullptr, kAfternoon, -1, ERROR_INVALID_PARAMETER},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(testing::Message() << (r.time ? "time " : "date ") << std::hex << r.flags << " " << r.size);
        wchar_t out[64];
        // Clearing the error first keeps a code left by the previous row from passing for this
        // one's.
        SetLastError(0);
        const int n = r.time ? GetTimeFormatW(LOCALE_USER_DEFAULT, r.flags, &r.st, r.picture, out, r.size)
                             : GetDateFormatW(LOCALE_USER_DEFAULT, r.flags, &r.st, r.picture, out, r.size);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(GetLastError(), r.error);
    }
    // A leap day exists in leap years only.
    const SYSTEMTIME leap = {2024, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_EQ(Date(0, L"M-d", &leap), L"2-29");
}
