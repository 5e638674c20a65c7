// GetDateFormat and GetTimeFormat in the program's locale, Chinese (PRC):
// its default pictures and its day, month and time-marker names.
#include "time_internal.h"
#include "winnls.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform::sys::timeimpl::nls_time {

const wchar_t* const kDayNames[] = {L"\u661F\u671F\u65E5", L"\u661F\u671F\u4E00", L"\u661F\u671F\u4E8C",
                                    L"\u661F\u671F\u4E09", L"\u661F\u671F\u56DB", L"\u661F\u671F\u4E94",
                                    L"\u661F\u671F\u516D"};  // 星期日 .. 星期六
const wchar_t* const kShortDayNames[] = {L"\u5468\u65E5", L"\u5468\u4E00", L"\u5468\u4E8C", L"\u5468\u4E09",
                                         L"\u5468\u56DB", L"\u5468\u4E94", L"\u5468\u516D"};  // 周日 .. 周六
const wchar_t* const kMonthNames[] = {L"\u4E00\u6708", L"\u4E8C\u6708", L"\u4E09\u6708", L"\u56DB\u6708",
                                      L"\u4E94\u6708", L"\u516D\u6708", L"\u4E03\u6708", L"\u516B\u6708",
                                      L"\u4E5D\u6708", L"\u5341\u6708", L"\u5341\u4E00\u6708",
                                      L"\u5341\u4E8C\u6708"};  // 一月 .. 十二月
const wchar_t* const kAm = L"\u4E0A\u5348";  // 上午
const wchar_t* const kPm = L"\u4E0B\u5348";  // 下午
const wchar_t* const kEra = L"\u516C\u5143";  // 公元

const wchar_t* const kShortDate = L"yyyy/M/d";
const wchar_t* const kLongDate = L"yyyy'\u5E74'M'\u6708'd'\u65E5'";
const wchar_t* const kYearMonth = L"yyyy'\u5E74'M'\u6708'";
const wchar_t* const kMonthDay = L"M'\u6708'd'\u65E5'";
const wchar_t* const kTime = L"H:mm:ss";

// A picture cut into literal text and fields (a letter and its repeat count).
struct Piece {
    bool field;
    wchar_t letter;
    int count;
    std::wstring text;
};

std::vector<Piece> Parse(const wchar_t* picture, const wchar_t* fieldLetters)
{
    std::vector<Piece> out;
    auto literal = [&out](wchar_t c) {
        if (out.empty() || out.back().field)
            out.push_back({false, 0, 0, std::wstring()});
        out.back().text += c;
    };
    for (const wchar_t* p = picture; *p;) {
        if (*p == L'\'') {
            // 'quoted text'; a doubled quote, inside or out, is a quote.
            ++p;
            if (*p == L'\'') {
                literal(L'\'');
                ++p;
                continue;
            }
            while (*p) {
                if (*p == L'\'') {
                    if (p[1] != L'\'')
                        break;
                    ++p;
                }
                literal(*p++);
            }
            if (*p)
                ++p;
        } else if (std::wcschr(fieldLetters, *p)) {
            Piece f{true, *p, 0, std::wstring()};
            while (*p == f.letter) {
                ++f.count;
                ++p;
            }
            out.push_back(f);
        } else {
            literal(*p++);
        }
    }
    return out;
}

// Drops the fields `drop` says so, with the literal text that separates each
// from the field before it (or, for a leading one, from the field after it).
template <class Pred>
void DropFields(std::vector<Piece>& pieces, Pred drop)
{
    for (size_t i = 0; i < pieces.size();) {
        if (!pieces[i].field || !drop(pieces[i])) {
            ++i;
            continue;
        }
        bool fieldBefore = false;
        for (size_t k = 0; k < i; ++k)
            fieldBefore = fieldBefore || pieces[k].field;
        if (fieldBefore && i > 0 && !pieces[i - 1].field) {
            pieces.erase(pieces.begin() + static_cast<long>(i) - 1, pieces.begin() + static_cast<long>(i) + 1);
            --i;
        } else if (!fieldBefore && i + 1 < pieces.size() && !pieces[i + 1].field) {
            pieces.erase(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(i) + 2);
        } else {
            pieces.erase(pieces.begin() + static_cast<long>(i));
        }
    }
}

void Number(std::wstring& out, long long v, int width)
{
    std::wstring digits = std::to_wstring(v);
    for (size_t i = digits.size(); i < static_cast<size_t>(width); ++i)
        out += L'0';
    out += digits;
}

std::wstring FormatDate(const std::vector<Piece>& pieces, const SYSTEMTIME& st, int weekday)
{
    std::wstring out;
    for (const Piece& p : pieces) {
        if (!p.field) {
            out += p.text;
            continue;
        }
        switch (p.letter) {
        case L'd':
            if (p.count <= 2)
                Number(out, st.wDay, p.count);
            else
                out += p.count == 3 ? kShortDayNames[weekday] : kDayNames[weekday];
            break;
        case L'M':
            if (p.count <= 2)
                Number(out, st.wMonth, p.count);
            else if (p.count == 3) {
                Number(out, st.wMonth, 1);
                out += L"\u6708";  // "1月"
            } else {
                out += kMonthNames[st.wMonth - 1];
            }
            break;
        case L'y':
            if (p.count == 1)
                Number(out, st.wYear % 10, 1);
            else if (p.count == 2)
                Number(out, st.wYear % 100, 2);
            else
                Number(out, st.wYear, 4);
            break;
        case L'g':
            out += kEra;
            break;
        }
    }
    return out;
}

std::wstring FormatTime(const std::vector<Piece>& pieces, const SYSTEMTIME& st)
{
    std::wstring out;
    for (const Piece& p : pieces) {
        if (!p.field) {
            out += p.text;
            continue;
        }
        const int width = p.count >= 2 ? 2 : 1;
        switch (p.letter) {
        case L'h':
            Number(out, st.wHour % 12 == 0 ? 12 : st.wHour % 12, width);
            break;
        case L'H':
            Number(out, st.wHour, width);
            break;
        case L'm':
            Number(out, st.wMinute, width);
            break;
        case L's':
            Number(out, st.wSecond, width);
            break;
        case L't':
            out += p.count == 1 ? std::wstring(1, (st.wHour < 12 ? kAm : kPm)[0]) : (st.wHour < 12 ? kAm : kPm);
            break;
        }
    }
    return out;
}

int FailWith(DWORD error)
{
    SetLastError(error);
    return 0;
}

int Deliver(const std::wstring& s, LPWSTR dest, int cch)
{
    const int needed = static_cast<int>(s.size()) + 1;
    if (cch == 0)
        return needed;
    if (cch < needed)
        return FailWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(dest, s.c_str(), static_cast<size_t>(needed) * sizeof(wchar_t));
    return needed;
}

}  // namespace platform::sys::timeimpl::nls_time

int GetDateFormatW(LCID, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat, LPWSTR lpDateStr, int cchDate)
{
    using namespace platform::sys::timeimpl;
    using namespace platform::sys::timeimpl::nls_time;
    if (cchDate < 0 || (cchDate > 0 && !lpDateStr))
        return FailWith(ERROR_INVALID_PARAMETER);
    const DWORD formats = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH | DATE_MONTHDAY;
    const DWORD known = formats | DATE_USE_ALT_CALENDAR | DATE_LTRREADING | DATE_RTLREADING | DATE_AUTOLAYOUT |
                        LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
    const DWORD format = dwFlags & formats;
    if ((dwFlags & ~known) || (format & (format - 1)) ||
        (dwFlags & (DATE_LTRREADING | DATE_RTLREADING)) == (DATE_LTRREADING | DATE_RTLREADING) ||
        (lpFormat && (dwFlags & (formats | LOCALE_NOUSEROVERRIDE))))
        return FailWith(ERROR_INVALID_FLAGS);
    SYSTEMTIME st;
    if (lpDate)
        st = *lpDate;
    else
        GetLocalTime(&st);
    if (st.wYear < 1 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth))
        return FailWith(ERROR_INVALID_PARAMETER);
    const wchar_t* picture = lpFormat ? lpFormat
                             : format == DATE_LONGDATE ? kLongDate
                             : format == DATE_YEARMONTH ? kYearMonth
                             : format == DATE_MONTHDAY ? kMonthDay
                                                       : kShortDate;
    const int weekday = static_cast<int>(FloorMod(DaysFromCivil(st.wYear, st.wMonth, st.wDay) + 4, 7));
    return Deliver(FormatDate(Parse(picture, L"dMyg"), st, weekday), lpDateStr, cchDate);
}

int GetTimeFormatW(LCID, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat, LPWSTR lpTimeStr, int cchTime)
{
    using namespace platform::sys::timeimpl::nls_time;
    if (cchTime < 0 || (cchTime > 0 && !lpTimeStr))
        return FailWith(ERROR_INVALID_PARAMETER);
    const DWORD known = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT |
                        LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
    if ((dwFlags & ~known) || (lpFormat && (dwFlags & LOCALE_NOUSEROVERRIDE)))
        return FailWith(ERROR_INVALID_FLAGS);
    SYSTEMTIME st;
    if (lpTime)
        st = *lpTime;
    else
        GetLocalTime(&st);
    if (st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::vector<Piece> pieces = Parse(lpFormat ? lpFormat : kTime, L"hHmst");
    DropFields(pieces, [dwFlags](const Piece& p) {
        return ((dwFlags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) && p.letter == L's') ||
               ((dwFlags & TIME_NOMINUTESORSECONDS) && p.letter == L'm') ||
               ((dwFlags & TIME_NOTIMEMARKER) && p.letter == L't');
    });
    if (dwFlags & TIME_FORCE24HOURFORMAT)
        for (Piece& p : pieces)
            if (p.field && p.letter == L'h')
                p.letter = L'H';
    return Deliver(FormatTime(pieces, st), lpTimeStr, cchTime);
}
