// What both market-profile views share of their price grid and period letters: prices
// aligned to base + k × interval, price texts (every key and shown level is the number
// its text reads, so keys and levels agree), price-text order, the letters of the
// periods of a day and the default price interval.
#pragma once

#include "afx.h"
#include "quotemodel/GmtTime.h"

#include <vector>

namespace hourclass {

// Orders price texts by the number they read (as 32-bit floats): "9.5" < "10" < "10.25".
struct PriceLess {
    bool operator()(const CString& a, const CString& b) const;
};

}  // namespace hourclass

namespace mprofile {

// The nearest grid level base + n × interval as a 32-bit float, an exact half going to
// the higher level on both sides of the base; -1 when the base or the interval is 0.
float AlignPrice(float fPrice, float fBase, float fInterval);

// The price with the merchandise's decimals (4 without merchandise: pass -1).
CString PriceToString(float fPrice, int iDecimals);
// The number a price text reads.
float PriceFromString(const CString& StrPrice);
// A price as the number its text reads.
inline float NormalisePrice(float fPrice, int iDecimals) { return PriceFromString(PriceToString(fPrice, iDecimals)); }

// The letters of a day's periods: "A".."Z", "a".."z", Greek small α..ψ, Greek capital
// Α..Ψ (100); the hourglass list begins with one more "A" (101), so its first period,
// which ends at the open + one period, is "A" as the open itself.
void InitPeriodLetters(std::vector<CString>& aLetters, bool bHourGlass);

// Hourglass rule: the letter of a K-line stamped t on a day starting at s; from the end of
// the list on the letters repeat followed by the round number ("A1").
CString GetPeriodLetterHourGlass(const std::vector<CString>& aLetters, const CGmtTime& Time, const CGmtTime& DayStart,
                                 int iPeriodMinutes);
// Tick rule: the letter of a tick stamped t after the first opening time; before it "A";
// past the list an empty text. Without an opening time (bHasOpen false) empty.
CString GetPeriodLetterTick(const std::vector<CString>& aLetters, const CGmtTime& Time, const CGmtTime& FirstOpen,
                            bool bHasOpen, int iPeriodMinutes);

// The default interval from a day's range: a twentieth of it, its last shown digit
// raised to 5 or to the next round step (1.40 -> 0.10, 0.60 -> 0.05, 2.00 -> 0.10);
// indexes 10. Not positive when the range gives none (zero range, bad prices).
float CalcDefaultPriceInterval(float fHigh, float fLow, int iDecimals, bool bIndex);

}  // namespace mprofile
