// Pinyin initials of Chinese names ("浦发银行" -> "PFYH"), as the quick search
// and the short names of blocks use them.
//
// Each CJK character (U+4E00..U+9FFF) gives the first letter of its most common
// Mandarin reading (from Unicode's Unihan data, compiled in); words whose
// characters read otherwise in names come from a phrase table (银行 -> YH,
// 长江 -> CJ, 重庆 -> CQ, 厦门 -> XM...), the longest match first. ASCII letters
// and digits are kept (upper-cased, full-width forms folded); other characters
// are dropped, and so is a trailing "-W"/"-S"/"-SW"-style marker of Hong Kong names.
#pragma once

#include "afxstr.h"

#include <string>
#include <vector>

class CPelling {
public:
    static CPelling* ins();
    // The initials of `text` (the best reading of every character).
    CString ConvertHZToPY(const CString& text);
    // The same: the phrase table is always used.
    CString ConvertHZToPYExtra(const CString& text) { return ConvertHZToPY(text); }
    // Every reading's initials for names with characters of several readings:
    // the ConvertHZToPY result first, then the others (at most 16).
    std::vector<CString> ConvertHZToPYList(const CString& text);
    // Tables are built on first use; InitPy builds them at once. Stop ends any
    // background work (there is none: kept for the callers).
    void InitPy();
    void Stop() {}

    // The initials of one character: the common one first; empty when it has none.
    std::wstring InitialsOf(wchar_t ch);

private:
    CPelling() = default;
};

// Free forms of the same conversions.
void InitPy();
CString ConvertHZToPY(const CString& text);
