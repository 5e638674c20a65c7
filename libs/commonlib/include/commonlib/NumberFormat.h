// Numbers as the quote views show them, and colour texts.
//
// Float2String(value, decimals, unit, zeroAsDash, percent):
//   the value with `decimals` decimals (0..10) and '.' as the point; a negative
//   zero prints without its sign. unit: values from 10^4 on are written in 万
//   (10^4), from 10^8 on in 亿 (10^8), from 10^12 on in 万亿, with 2 decimals
//   (traditional: 萬/億). zeroAsDash: a zero value is written "-" (one that only rounds to
//   zero is a figure, "0.00"). percent: a '%'
//   follows. Values that are not numbers (NaN, infinities, ±FLT_MAX) are "-".
// Float2SymbolString(value, reference, decimals, unit, zeroAsDash, percent, plusSign):
//   one mark character, then the Float2String text of the value: '+' when the
//   value is above the reference (rise), '-' when below (fall), ' ' when equal
//   (flat; equal at the shown precision). The grid's symbol cells colour by the
//   mark and show the text after it. plusSign: a positive value's text carries
//   an explicit '+' (so "++1.50" shows "+1.50").
// The ...LimitMaxLength forms give at most maxLength characters (the mark not
// counted when `markOutside` is set): fewer decimals first, then the unit form,
// then fewer decimals in the unit form; a text that still does not fit is
// returned in its shortest form.
// Float2DelvoString(shortForm, value, decimals, zeroAsDash): shortForm writes
// large values with units as above; otherwise the full number with ',' between
// thousands. Float2DelvoString2 adds the percent flag.
#pragma once

#include "afxstr.h"

CString Float2String(double value, int decimals, bool unit = false, bool zeroAsDash = false, bool percent = false);
void Float2String(CString& text, double value, int decimals, bool unit = false, bool zeroAsDash = false,
                  bool percent = false);
CString Float2SymbolString(double value, double reference, int decimals, bool unit = false, bool zeroAsDash = false,
                           bool percent = false, bool plusSign = false);
void Float2SymbolString(CString& text, double value, double reference, int decimals, bool unit = false,
                        bool zeroAsDash = false, bool percent = false, bool plusSign = false);
void Float2StringLimitMaxLength(CString& text, double value, int decimals, int maxLength, bool unit = false,
                                bool zeroAsDash = false, bool percent = false, bool plusSign = false);
void Float2SymbolStringLimitMaxLength(CString& text, double value, double reference, int decimals, int maxLength,
                                      bool unit = false, bool zeroAsDash = false, bool percent = false,
                                      bool plusSign = false, bool markOutside = false);
// The price form of the Hong Kong panels: Float2String's text, units in the interface's
// Chinese characters (this program has no other unit words).
CString Float2String_Cn(double value, int decimals, bool unit = false, bool zeroAsDash = false, bool percent = false);
// A plain number text ("-1234567.5") with ',' between its thousands ("-1,234,567.5"); any
// other text (a unit form, "-", empty) comes back as it is.
CString GetAmountString(const CString& text);
CString Float2DelvoString(bool shortForm, double value, int decimals, bool zeroAsDash = false);
CString Float2DelvoString2(bool shortForm, double value, int decimals, bool zeroAsDash = false, bool percent = false);

// The mark of a Float2SymbolString text: 1 rise, -1 fall, 0 flat or no mark.
int GetSymbolStringMark(const CString& text);
// The text after the mark.
CString StripSymbolStringMark(const CString& text);

// ---- float comparisons (absolute tolerance 1e-6) ------------------------------------------
bool BeValidFloat(double value);          // finite and not ±FLT_MAX
bool FloatEqual0(double value);
bool FloatEqual(double a, double b);
bool FloatBigEqual(double a, double b);   // a >= b
bool FloatSmallEqual(double a, double b); // a <= b
int CompareFloat(double a, double b);     // -1, 0, 1

// ---- colours -------------------------------------------------------------------------------
// "r,g,b" in decimal (e.g. "255,0,0" for RGB(255,0,0)).
CString ColorRefToStr(COLORREF color);
// Reads "r,g,b", "#RRGGBB", "RGB(r,g,b)" or a decimal/0x COLORREF number;
// `def` for anything else.
COLORREF StrToColorRef(const wchar_t* text, COLORREF def = 0);
inline COLORREF StrToColorRef(const CString& text, COLORREF def = 0) { return StrToColorRef(text.GetString(), def); }
COLORREF StrToColorRef(const char* text, COLORREF def = 0);
