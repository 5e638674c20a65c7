/*
 * Supplies the stateless helpers of a price and time grid: snapping a price to a step, turning
 * prices into text and back, naming time periods by letters and choosing a default step. A letter
 * list is filled once by InitPeriodLetters and then passed to either lookup function.
 */
#include "ioview/chart/MarketProfileGrid.h"

#include "commonlib/NumberFormat.h"

#include <cmath>
#include <cwchar>

namespace hourclass {

bool PriceLess::operator()(const CString& a, const CString& b) const
{
    // Compares values and not characters, so "9.5" sorts before "10.5", and "10.5" and "10.50"
    // count as the same key.
    return mprofile::PriceFromString(a) < mprofile::PriceFromString(b);
}

}  // namespace hourclass

namespace mprofile {

float AlignPrice(float fPrice, float fBase, float fInterval)
{
    if (fBase == 0.0f || fInterval == 0.0f)
        return -1.0f;
    // Thousandths first, so that 10.05 - 10.00 is a clean 0.05 and not 0.0499999.
    const float fScaledPrice = fPrice * 1000.0f;
    const float fScaledBase = fBase * 1000.0f;
    const bool bBelow = fPrice < fBase;
    // The distance is made positive below the base, so that the cast to int drops the fraction the
    // same way on both sides.
    float fDist = (fScaledPrice - fScaledBase) / 1000.0f;
    if (bBelow)
        fDist = -fDist;
    const float fQ = fDist / fInterval;
    int n = static_cast<int>(fQ);
    // The tenths of the remainder; a hair's tolerance keeps float noise from turning an
    // exact half (4.9999995) downwards.
    const float fTenths = (fQ - static_cast<float>(n)) * 10.0f;
    // Exact halves go up in price on both sides. With base 10 and interval 0.5, 10.75 is 1.5 steps
    // away and becomes 11.0, while 9.25 stays at one step and becomes 9.5.
    if (!bBelow) {
        if (fTenths >= 5.0f - 1e-3f)
            ++n;
    } else {
        if (fTenths > 5.0f + 1e-3f)
            ++n;
        n = -n;
    }
    return static_cast<float>(fBase + static_cast<float>(n) * fInterval);
}

CString PriceToString(float fPrice, int iDecimals)
{
    return Float2String(fPrice, iDecimals < 0 ? 4 : iDecimals, false, true, false);
}

float PriceFromString(const CString& StrPrice)
{
    return static_cast<float>(std::wcstod(StrPrice.GetString(), nullptr));
}

void InitPeriodLetters(std::vector<CString>& aLetters, bool bHourGlass)
{
    aLetters.clear();
    aLetters.reserve(101);
    auto Add = [&](wchar_t ch) { aLetters.push_back(CString(ch)); };
    // The extra A makes the first two periods share a letter and shifts the rest by one.
    if (bHourGlass)
        Add(L'A');
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        Add(c);
    for (wchar_t c = L'a'; c <= L'z'; ++c)
        Add(c);
    for (wchar_t c = 0x03B1; c <= 0x03C8; ++c)
        Add(c);
    for (wchar_t c = 0x0391; c <= 0x03A8; ++c)
        Add(c);
}

CString GetPeriodLetterHourGlass(const std::vector<CString>& aLetters, const CGmtTime& Time, const CGmtTime& DayStart,
                                 int iPeriodMinutes)
{
    if (aLetters.empty() || iPeriodMinutes <= 0)
        return CString();
    const long long m = (Time - DayStart).GetTotalSeconds();
    if (m < 0)
        return L"A";
    const long long i = m / 60 / iPeriodMinutes;
    const long long n = static_cast<long long>(aLetters.size());
    if (i < n)
        return aLetters[static_cast<size_t>(i)];
    // Past the end the letters repeat with a round number: index 205 in a list of 101 is entry 3
    // followed by 2.
    CString Str;
    Str.Format(L"%s%d", aLetters[static_cast<size_t>(i % n)].GetString(), static_cast<int>(i / n));
    return Str;
}

CString GetPeriodLetterTick(const std::vector<CString>& aLetters, const CGmtTime& Time, const CGmtTime& FirstOpen,
                            bool bHasOpen, int iPeriodMinutes)
{
    if (!bHasOpen || aLetters.empty() || iPeriodMinutes <= 0)
        return CString();
    const long long m = (Time - FirstOpen).GetTotalSeconds();
    if (m < 0)
        return L"A";
    const long long i = m / 60 / iPeriodMinutes;
    if (i < static_cast<long long>(aLetters.size()))
        return aLetters[static_cast<size_t>(i)];
    // There is no second round here: a period beyond the list gets an empty string.
    return CString();
}

float CalcDefaultPriceInterval(float fHigh, float fLow, int iDecimals, bool bIndex)
{
    if (bIndex)
        return 10.0f;
    // Written with negations so that a NaN price is refused as well.
    if (!(fHigh > 0.0f) || !(fLow > 0.0f) || fHigh < fLow)
        return -1.0f;
    const double dRaw = (double(fHigh) - double(fLow)) / 20.0;
    int p = iDecimals < 0 ? 2 : iDecimals;
    CString StrFmt, Str;
    StrFmt.Format(L"%%.%df", p);
    Str.Format(StrFmt.GetString(), dRaw);
    // A small step can print as zero: 0.002 at two decimals is "0.00", so more decimals are tried,
    // up to ten.
    while (FloatEqual0(std::wcstod(Str.GetString(), nullptr)) && p < 10) {
        ++p;
        StrFmt.Format(L"%%.%df", p);
        Str.Format(StrFmt.GetString(), dRaw);
    }
    double dUnit = 0.0;
    if (!Str.IsEmpty()) {
        const wchar_t cLast = Str[Str.GetLength() - 1];
        // The last digit is raised to 5 or to the next ten, and 0 and 5 stay. At two decimals
        // "0.23" becomes 0.25, while "0.37" becomes "0.30" plus a dUnit of 0.1, so 0.40.
        if (cLast >= L'1' && cLast <= L'4') {
            Str.SetAt(Str.GetLength() - 1, L'5');
        } else if (cLast >= L'6' && cLast <= L'9') {
            Str.SetAt(Str.GetLength() - 1, L'0');
            dUnit = std::pow(10.0, 1 - p);
        }
    }
    const double d = std::wcstod(Str.GetString(), nullptr) + dUnit;
    return d > 0.0 ? static_cast<float>(d) : -1.0f;
}

}  // namespace mprofile
