// Numbers as the quote views show them, and colour texts.
#include "commonlib/NumberFormat.h"

#include "commonlib/CodeConvert.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The value scaled to `decimals` and rounded half away from zero. The nudge of
// one part in 10^13 makes values such as 2.675 (2.67499999... in binary) round
// as they read.
double RoundScaled(double value, int decimals)
{
    double scaled = value * std::pow(10.0, decimals);
    // The nudge has the sign of the value, so -2.675 moves away from zero just as 2.675 does and
    // gives -2.68.
    if (std::fabs(scaled) < 1e15)
        scaled += scaled * 1e-13;
    return std::round(scaled);
}

// Limits decimals to 0 to 10. The padding, the scaling and the buffer size in FixedText rely on
// this range.
int ClampDecimals(int decimals) { return decimals < 0 ? 0 : decimals > 10 ? 10 : decimals; }

// The fixed-point text of a rounded, scaled value.
std::wstring FixedText(double value, int decimals, bool plusSign)
{
    decimals = ClampDecimals(decimals);
    double r = RoundScaled(value, decimals);
    std::wstring out;
    // Below this bound the value fits a long long, whose limit is about 9.22e18, and negating it
    // cannot overflow.
    if (std::fabs(r) < 9e18) {
        long long n = (long long)r;
        // The sign comes from the rounded number, so -0.004 with 2 decimals is "0.00" and not
        // "-0.00".
        bool negative = n < 0;
        std::wstring digits = std::to_wstring(negative ? -n : n);
        if (decimals > 0) {
            // Leading zeros leave at least one digit before the point: 0.05 with 2 decimals is n =
            // 5, padded to "005", then "0.05".
            if (digits.size() <= size_t(decimals))
                digits.insert(0, size_t(decimals) + 1 - digits.size(), L'0');
            digits.insert(digits.size() - size_t(decimals), 1, L'.');
        }
        out = (negative ? L"-" : (plusSign && n > 0 ? L"+" : L"")) + digits;
    } else {
        // 400 characters hold the largest double: 309 digits, a sign, the point and 10 decimals.
        char buf[400];
        std::snprintf(buf, sizeof buf, plusSign ? "%+.*f" : "%.*f", decimals, value);
        out.assign(buf, buf + std::strlen(buf));
    }
    return out;
}

struct Unit {
    double divisor;
    const wchar_t* simplified;
    const wchar_t* traditional;
};

const Unit* UnitFor(double value)
{
    // Largest first, because the first divisor reached is taken: 123456789 gets 1e8, 50000 gets
    // 1e4, and below 10000 there is no unit. The table is static, so the returned pointer stays
    // valid.
    static const Unit kUnits[] = {{1e12, L"万亿", L"萬億"}, {1e8, L"亿", L"億"}, {1e4, L"万", L"萬"}};
    double a = std::fabs(value);
    for (const Unit& u : kUnits)
        if (a >= u.divisor)
            return &u;
    return nullptr;
}

// One text of a value: plain with `decimals`, or, when `useUnit` and the value
// is large enough, in units with `unitDecimals`.
std::wstring Format(double value, int decimals, bool useUnit, int unitDecimals, bool zeroAsDash, bool percent,
                    bool plusSign)
{
    // An invalid number gives a bare dash, with neither unit nor percent sign.
    if (!BeValidFloat(value))
        return L"-";
    std::wstring text;
    const Unit* unit = useUnit ? UnitFor(value) : nullptr;
    if (unit) {
        // 123456789 with 2 unit decimals becomes 1.23 and the sign for 1e8. `decimals` plays no
        // part once a unit is used.
        text = FixedText(value / unit->divisor, unitDecimals, plusSign);
        text += GetLanguageType() ? unit->simplified : unit->traditional;
    } else {
        // Only a value that is zero is missing: one that rounds to zero at the shown precision
        // (a change of 0.004 %) is a figure, "0.00".
        if (zeroAsDash && std::fabs(value) < 1e-9)
            return L"-";
        text = FixedText(value, decimals, plusSign);
    }
    if (percent)
        text += L'%';
    return text;
}

// Compares at the precision shown, so 10.001 against 10.004 with 2 decimals is a tie and gives a
// space. The result is one character in every case, so it can be removed again by position.
wchar_t MarkOf(double value, double reference, int decimals)
{
    if (!BeValidFloat(value) || !BeValidFloat(reference))
        return L' ';
    double a = RoundScaled(value, ClampDecimals(decimals));
    double b = RoundScaled(reference, ClampDecimals(decimals));
    return a > b ? L'+' : a < b ? L'-' : L' ';
}

// The candidates of a length-limited text, longest first.
std::wstring Limited(double value, int decimals, int maxLength, bool unit, bool zeroAsDash, bool percent,
                     bool plusSign, int extraLength)
{
    decimals = ClampDecimals(decimals);
    // A limit of zero or less means no limit. extraLength reserves room for a mark that the caller
    // puts in front.
    auto fits = [&](const std::wstring& s) { return maxLength <= 0 || int(s.size()) + extraLength <= maxLength; };
    std::wstring last;
    // Plain texts lose one decimal at a time: 1234.567 with a limit of 6 tries "1234.567",
    // "1234.57" and then takes "1234.6".
    if (!unit || !UnitFor(value)) {
        for (int d = decimals; d >= 0; --d) {
            last = Format(value, d, false, 0, zeroAsDash, percent, plusSign);
            if (fits(last))
                return last;
        }
    }
    // Units are the fallback even when the caller did not ask for them. 123456789 with a limit of
    // 6 fits in no plain form, but 1.23 with its unit sign takes 5 characters.
    if (UnitFor(value)) {
        for (int d = 2; d >= 0; --d) {
            last = Format(value, decimals, true, d, zeroAsDash, percent, plusSign);
            if (fits(last))
                return last;
        }
    }
    // When nothing fits, the last and shortest candidate is returned whole; cutting digits off
    // would show a different number.
    return last;
}

}  // namespace

// Values shown in units have 2 decimals; `decimals` applies to values shown plain.
CString Float2String(double value, int decimals, bool unit, bool zeroAsDash, bool percent)
{
    return CString(Format(value, decimals, unit, 2, zeroAsDash, percent, false));
}

void Float2String(CString& text, double value, int decimals, bool unit, bool zeroAsDash, bool percent)
{
    text = Float2String(value, decimals, unit, zeroAsDash, percent);
}

CString Float2SymbolString(double value, double reference, int decimals, bool unit, bool zeroAsDash, bool percent,
                           bool plusSign)
{
    // The mark tells how the value stands to the reference, not its sign: 9.5 against 10 gives
    // "-9.50".
    std::wstring text(1, MarkOf(value, reference, decimals));
    text += Format(value, decimals, unit, 2, zeroAsDash, percent, plusSign);
    return CString(text);
}

void Float2SymbolString(CString& text, double value, double reference, int decimals, bool unit, bool zeroAsDash,
                        bool percent, bool plusSign)
{
    text = Float2SymbolString(value, reference, decimals, unit, zeroAsDash, percent, plusSign);
}

void Float2StringLimitMaxLength(CString& text, double value, int decimals, int maxLength, bool unit,
                                bool zeroAsDash, bool percent, bool plusSign)
{
    text = CString(Limited(value, decimals, maxLength, unit, zeroAsDash, percent, plusSign, 0));
}

void Float2SymbolStringLimitMaxLength(CString& text, double value, double reference, int decimals, int maxLength,
                                      bool unit, bool zeroAsDash, bool percent, bool plusSign, bool markOutside)
{
    std::wstring s(1, MarkOf(value, reference, decimals));
    // Unless the mark is outside the limit it uses one place, so a maxLength of 6 leaves 5 for the
    // number.
    s += Limited(value, decimals, maxLength, unit, zeroAsDash, percent, plusSign, markOutside ? 0 : 1);
    text = CString(s);
}

CString Float2DelvoString(bool shortForm, double value, int decimals, bool zeroAsDash)
{
    return Float2DelvoString2(shortForm, value, decimals, zeroAsDash, false);
}

CString Float2String_Cn(double value, int decimals, bool unit, bool zeroAsDash, bool percent)
{
    return Float2String(value, decimals, unit, zeroAsDash, percent);
}

// Groups the whole part in thousands. A text that is not a plain number, such as one with a unit,
// a percent sign or commas already in it, comes back unchanged.
CString GetAmountString(const CString& text)
{
    std::wstring s(text.GetString());
    const size_t start = !s.empty() && (s[0] == L'-' || s[0] == L'+') ? 1 : 0;
    const size_t point = s.find(L'.');
    const size_t end = point == std::wstring::npos ? s.size() : point;
    // Covers the empty text and a lone "-", the sign for a missing value.
    if (end <= start)
        return text;
    for (size_t i = start; i < s.size(); ++i)
        if (!(s[i] >= L'0' && s[i] <= L'9') && i != point)
            return text;
    // Working from the right keeps the positions still to be visited valid: "-1234567.89" first
    // becomes "-1234,567.89", then "-1,234,567.89".
    for (size_t i = end; i > start + 3; i -= 3)
        s.insert(i - 3, 1, L',');
    return CString(s.c_str());
}

// The short form uses units, the long form shows the full figure with commas: 1234567.8 with 1
// decimal is "1,234,567.8".
CString Float2DelvoString2(bool shortForm, double value, int decimals, bool zeroAsDash, bool percent)
{
    if (shortForm || !BeValidFloat(value))
        return Float2String(value, decimals, true, zeroAsDash, percent);
    std::wstring text = Format(value, decimals, false, 0, zeroAsDash, false, false);
    if (text != L"-") {
        size_t start = text[0] == L'-' ? 1 : 0;
        size_t point = text.find(L'.');
        size_t end = point == std::wstring::npos ? text.size() : point;
        for (size_t i = end; i > start + 3; i -= 3)
            text.insert(i - 3, 1, L',');
    }
    if (percent)
        text += L'%';
    return CString(text);
}

// Expects a text from Float2SymbolString. In an unmarked text the number's own minus would be read
// as the mark.
int GetSymbolStringMark(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    wchar_t c = text[0];
    return c == L'+' ? 1 : c == L'-' ? -1 : 0;
}

CString StripSymbolStringMark(const CString& text)
{
    if (text.IsEmpty())
        return text;
    wchar_t c = text[0];
    // Removes one character only, so " -1.20" keeps its minus sign.
    return (c == L'+' || c == L'-' || c == L' ') ? text.Mid(1) : text;
}

// NaN, infinities and numbers at or very near FLT_MAX count as no value. The factor leaves room
// for a FLT_MAX that has lost a little precision.
bool BeValidFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) < double(FLT_MAX) * 0.999999;
}

// The tolerance is absolute, so this group suits prices but cannot tell apart values smaller than
// a millionth.
bool FloatEqual0(double value) { return std::fabs(value) < 1e-6; }
bool FloatEqual(double a, double b) { return std::fabs(a - b) < 1e-6; }
bool FloatBigEqual(double a, double b) { return a > b || FloatEqual(a, b); }
bool FloatSmallEqual(double a, double b) { return a < b || FloatEqual(a, b); }
// Equality within a tolerance does not carry over: 0 equals 0.0000006, which equals 0.0000012, yet
// the ends differ. Sorting needs a strict order instead.
int CompareFloat(double a, double b) { return FloatEqual(a, b) ? 0 : a < b ? -1 : 1; }

// Writes "r,g,b", a form StrToColorRef reads back.
CString ColorRefToStr(COLORREF color)
{
    CString s;
    s.Format(L"%d,%d,%d", int(GetRValue(color)), int(GetGValue(color)), int(GetBValue(color)));
    return s;
}

// Accepts "#RRGGBB", "r,g,b", "RGB(r,g,b)" and a plain number. Text that fails a check gives
// `def`.
COLORREF StrToColorRef(const wchar_t* text, COLORREF def)
{
    if (!text)
        return def;
    std::wstring s;
    for (const wchar_t* p = text; *p; ++p)
        if (*p != L' ' && *p != L'\t')
            s += *p;
    if (s.empty())
        return def;
    // Strips the wrapper so the comma branch can read it: "RGB(255,0,0)" has 12 characters, and 7
    // from index 4 leave "255,0,0".
    if (s.size() > 4 && (s.compare(0, 4, L"RGB(") == 0 || s.compare(0, 4, L"rgb(") == 0) && s.back() == L')')
        s = s.substr(4, s.size() - 5);
    if (s[0] == L'#') {
        if (s.size() != 7)
            return def;
        wchar_t* end = nullptr;
        unsigned long v = std::wcstoul(s.c_str() + 1, &end, 16);
        if (*end)
            return def;
        // The text has red first while COLORREF keeps red in the lowest byte, so the parts are
        // taken out and reordered.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    if (s.find(L',') != std::wstring::npos) {
        int c[3];
        const wchar_t* p = s.c_str();
        for (int i = 0; i < 3; ++i) {
            wchar_t* end = nullptr;
            long v = std::wcstol(p, &end, 10);
            // `end == p` means no digits were read, as in "1,,3".
            if (end == p || v < 0 || v > 255)
                return def;
            c[i] = int(v);
            if (i < 2) {
                if (*end != L',')
                    return def;
                p = end + 1;
            } else if (*end) {
                return def;
            }
        }
        return RGB(c[0], c[1], c[2]);
    }
    wchar_t* end = nullptr;
    // Base 0 accepts decimal, 0x and leading-zero octal. The number is already a COLORREF, so
    // 0x0000FF is red, whereas "#0000FF" is blue.
    unsigned long v = std::wcstoul(s.c_str(), &end, 0);
    if (*end || v > 0xFFFFFF)
        return def;
    return COLORREF(v);
}

COLORREF StrToColorRef(const char* text, COLORREF def)
{
    return text ? StrToColorRef(Utf8ToUnicode(text).c_str(), def) : def;
}
