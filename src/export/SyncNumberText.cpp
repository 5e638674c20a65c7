// The fixed-point texts of the quote views, rounded as they round (half away from zero after a
// nudge of one part in 10^13), built digit by digit. Values too large for 64-bit integers take
// the general formatter.
#include "export/SyncNumberText.h"

#include "commonlib/NumberFormat.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace syncnum {
namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

int Clamp(int decimals) { return decimals < 0 ? 0 : decimals > 10 ? 10 : decimals; }

bool Valid(double value) { return std::isfinite(value) && std::fabs(value) < double(FLT_MAX) * 0.999999; }

double Rounded(double value, int decimals)
{
    double scaled = value * kPow10[decimals];
    if (std::fabs(scaled) < 1e15)
        scaled += scaled * 1e-13;
    return std::round(scaled);
}

int Copy(const CString& text, wchar_t* out)
{
    const int n = std::min(text.GetLength(), kTextRoom - 1);
    std::memcpy(out, text.GetString(), sizeof(wchar_t) * size_t(n));
    return n;
}

// The digits of a rounded, scaled value with the point before the last `decimals`.
int Fixed(double rounded, int decimals, wchar_t* out)
{
    long long n = (long long)rounded;
    const bool negative = n < 0;
    unsigned long long u = negative ? 0ull - (unsigned long long)n : (unsigned long long)n;
    wchar_t digits[24];
    int count = 0;
    do {
        digits[count++] = wchar_t(L'0' + int(u % 10));
        u /= 10;
    } while (u);
    // At least one digit before the point.
    while (count <= decimals)
        digits[count++] = L'0';
    int len = 0;
    if (negative)
        out[len++] = L'-';
    for (int i = count - 1; i >= 0; --i) {
        out[len++] = digits[i];
        if (i == decimals && decimals > 0)
            out[len++] = L'.';
    }
    return len;
}

}  // namespace

int Plain(double value, int decimals, bool zeroAsDash, wchar_t* out)
{
    if (!Valid(value)) {
        out[0] = L'-';
        return 1;
    }
    decimals = Clamp(decimals);
    const double r = Rounded(value, decimals);
    if (zeroAsDash && std::fabs(value) < 1e-9) {  // as Float2String: zero, not what rounds to it
        out[0] = L'-';
        return 1;
    }
    if (!(std::fabs(r) < 9e18))
        return Copy(Float2String(value, decimals, false, zeroAsDash, false), out);
    return Fixed(r, decimals, out);
}

int Symbol(double value, double reference, int decimals, bool zeroAsDash, wchar_t* out)
{
    wchar_t mark = L' ';
    if (Valid(value) && Valid(reference)) {
        const int d = Clamp(decimals);
        const double a = Rounded(value, d), b = Rounded(reference, d);
        mark = a > b ? L'+' : a < b ? L'-' : L' ';
    }
    out[0] = mark;
    return 1 + Plain(value, decimals, zeroAsDash, out + 1);
}

int Integer(long long value, wchar_t* out)
{
    const bool negative = value < 0;
    unsigned long long u = negative ? 0ull - (unsigned long long)value : (unsigned long long)value;
    wchar_t digits[24];
    int count = 0;
    do {
        digits[count++] = wchar_t(L'0' + int(u % 10));
        u /= 10;
    } while (u);
    int len = 0;
    if (negative)
        out[len++] = L'-';
    while (count)
        out[len++] = digits[--count];
    return len;
}

}  // namespace syncnum
