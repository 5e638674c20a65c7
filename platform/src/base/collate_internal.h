// Internal to platform_base: the word-sort engine behind CompareString,
// LCMapString's sort keys, lstrcmp and CString::Collate, and the character
// tables it shares with the mapping functions.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <string>

namespace platform::text {

// Character classes of the generated table (collation_gen writes them).
enum CharClass : uint8_t {
    kClassIgnorable = 0,  // controls and format characters: no weight at all
    kClassSpace = 1,
    kClassPunct = 2,
    kClassSymbol = 3,
    kClassMark = 4,       // non-spacing marks: a diacritic of what precedes them
    kClassLetter = 5,
    kClassOther = 6,      // unassigned and private use
    kClassDigit0 = 10,    // kClassDigit0 + value: decimal digits
};

CharClass ClassOfChar(char32_t c);

// The canonical decomposition of c into one base character and marks:
// false when c has none. *diacritic is the summed weight of the marks.
bool DecomposeChar(char32_t c, char32_t* base, int* diacritic);
// The weight a non-spacing mark adds to the character before it.
int MarkWeight(char32_t mark);
// The precomposed character of base + mark, or 0.
char32_t ComposeChar(char32_t base, char32_t mark);

// Width forms: the ordinary character behind a full-width (wide) or
// half-width (narrow) form, and back. 0 when there is none.
char32_t PlainOfWidthForm(char32_t c, bool* wide);
char32_t WideFormOf(char32_t plain);
char32_t NarrowFormOf(char32_t plain);

// The byte sort key of s[0..n) under CompareString's flags (NORM_*, SORT_*),
// ending in a 0 byte. Keys compare with memcmp as the strings compare.
void AppendSortKey(const wchar_t* s, size_t n, DWORD flags, std::string& key);
// CompareString's order of two strings: -1, 0 or 1.
int CollateStrings(const wchar_t* a, size_t na, const wchar_t* b, size_t nb, DWORD flags);

}  // namespace platform::text
