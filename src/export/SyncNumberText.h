// Number texts of the live workbook's cells without the general formatter's string building:
// the same texts as Float2String(v, dec, false, dash) and Float2SymbolString(v, ref, dec,
// false, dash), written into a caller's buffer. Every sync cell of a moving market goes
// through here, a few ten thousand a second.
#pragma once

#include "afxstr.h"

namespace syncnum {

// Room for any text these write: mark, sign, the 39 digits of the largest float, point and
// 10 decimals.
constexpr int kTextRoom = 64;

// Float2String(value, decimals, false, zeroAsDash, false) into out; the length.
int Plain(double value, int decimals, bool zeroAsDash, wchar_t* out);
// Float2SymbolString(value, reference, decimals, false, zeroAsDash, false, false): the mark
// ('+', '-' or ' ') then the plain text.
int Symbol(double value, double reference, int decimals, bool zeroAsDash, wchar_t* out);
// "%d".
int Integer(long long value, wchar_t* out);

inline CString PlainText(double value, int decimals, bool zeroAsDash)
{
    wchar_t buf[kTextRoom];
    return CString(buf, Plain(value, decimals, zeroAsDash, buf));
}
inline CString SymbolText(double value, double reference, int decimals, bool zeroAsDash)
{
    wchar_t buf[kTextRoom];
    return CString(buf, Symbol(value, reference, decimals, zeroAsDash, buf));
}

}  // namespace syncnum
