// The printf engine behind CString::Format and the CRT printf functions, with
// MSVC's rules rather than glibc's:
//   - in a wide format %s/%ls/%ws is a wide string and %S/%hs a narrow one; in a
//     narrow format %s is narrow and %S/%ls/%ws wide (%c/%C likewise); narrow
//     text is UTF-8;
//   - l is 32 bits (%ld, %lu, %lx read a Windows LONG), I64/ll/L 64 bits, I/z/t/j
//     pointer-sized; h and hh narrow the value;
//   - %p prints 16 upper-case hex digits without 0x; %n writes nothing;
//   - a null string prints "(null)"; %05s pads with zeros;
//   - an unknown conversion is copied as written.
// Floating point text comes from snprintf in the "C" locale, so the decimal
// point is '.' whatever locale Qt set for the process.
#include "textinternal.h"
#include "wincodepage.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>

namespace platform::text {
namespace {

// Options of one conversion. The width is never negative: FormatEngine turns a negative * into
// left plus the positive width.
struct FmtOptions {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // -1: not given
};

// One set of sizes serves numbers and text: for %s and %c, Short selects narrow and Long32 wide.
enum class ArgSize { Default, Char, Short, Long32, Int64, Wide, Narrow, LongDouble };

locale_t FormatCLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// Called before and after the text with the same len; the left flag decides which of the two calls
// writes. Width 5 with 3 characters gives 2 fills, and a len at or above the width gives none, so
// text is never cut.
template <class Ch>
void PadOut(std::basic_string<Ch>& out, const FmtOptions& s, size_t len, bool before, Ch fill)
{
    if (s.width > 0 && static_cast<size_t>(s.width) > len && before == !s.left)
        out.append(static_cast<size_t>(s.width) - len, fill);
}

template <class Ch>
void PutText(std::basic_string<Ch>& out, const FmtOptions& s, const Ch* text, size_t len)
{
    // MSVC pads strings and characters with zeros when asked to.
    PadOut(out, s, len, true, s.zero ? Ch('0') : Ch(' '));
    out.append(text, len);
    PadOut(out, s, len, false, Ch(' '));
}

// Builds the digits lowest first, so appending to the string puts zeros in front of the number;
// the reverse loop then writes them in reading order.
template <class Ch>
void PutInteger(std::basic_string<Ch>& out, const FmtOptions& s, unsigned long long mag, bool negative,
                bool isSigned, int base, bool upper)
{
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    if (!(mag == 0 && s.precision == 0)) {  // C: precision 0 prints no digits for 0
        do {
            digits += set[mag % base];
            mag /= base;
        } while (mag);
    }
    if (s.precision > static_cast<int>(digits.size()))
        digits.append(static_cast<size_t>(s.precision) - digits.size(), '0');
    // digits.back() is the leading digit. The octal 0 is added only if precision hasn't put one
    // there already; %#.0o of 0 prints "0".
    if (s.alt && base == 8 && (digits.empty() || digits.back() != '0'))
        digits += '0';
    std::string prefix;
    if (isSigned) {
        if (negative)
            prefix = "-";
        else if (s.plus)
            prefix = "+";
        else if (s.space)
            prefix = " ";
    }
    // Zero gets no 0x. Replacing the prefix loses no sign, because callers pass base 16 as
    // unsigned.
    if (s.alt && base == 16 && digits.find_first_not_of('0') != std::string::npos)
        prefix = upper ? "0X" : "0x";

    size_t len = prefix.size() + digits.size();
    // Zeros go between prefix and digits, spaces ahead of the prefix: %06d of -42 gives "-00042".
    // A precision or the left flag turns zero padding off.
    bool zeroPad = s.zero && !s.left && s.precision < 0;
    if (!zeroPad)
        PadOut(out, s, len, true, Ch(' '));
    for (char c : prefix)
        out += Ch(c);
    if (zeroPad)
        PadOut(out, s, len, true, Ch('0'));
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        out += Ch(*it);
    PadOut(out, s, len, false, Ch(' '));
}

// Rebuilds the conversion as a narrow format with * for width and precision and leaves the work,
// padding included, to snprintf. The longest format takes 12 of the 16 bytes.
template <class Ch>
void PutFloat(std::basic_string<Ch>& out, const FmtOptions& s, char conv, bool isLong, va_list& ap)
{
    char fmt[16];
    int n = 0;
    fmt[n++] = '%';
    if (s.left) fmt[n++] = '-';
    if (s.plus) fmt[n++] = '+';
    if (s.space) fmt[n++] = ' ';
    if (s.alt) fmt[n++] = '#';
    if (s.zero) fmt[n++] = '0';
    fmt[n++] = '*';
    fmt[n++] = '.';
    fmt[n++] = '*';
    if (isLong) fmt[n++] = 'L';
    fmt[n++] = conv;
    fmt[n] = 0;
    // %a without a precision prints the shortest exact form.
    int prec = s.precision >= 0 ? s.precision : ((conv == 'a' || conv == 'A') ? -1 : 6);

    // The argument is taken from ap once and kept, since snprintf may have to run twice.
    long double ld = 0;
    double d = 0;
    if (isLong)
        ld = va_arg(ap, long double);
    else
        d = va_arg(ap, double);

    char small[128];
    // uselocale changes the locale of this thread alone; the old one must be put back before
    // returning.
    locale_t old = uselocale(FormatCLocale());
    int len = isLong ? snprintf(small, sizeof small, fmt, s.width, prec, ld)
                     : snprintf(small, sizeof small, fmt, s.width, prec, d);
    std::string big;
    const char* text = small;
    // len leaves out the terminating null, so 128 already means the text was cut. %f of 1e200
    // needs 208 characters and takes this path. After an error len is negative and the copy loop
    // writes nothing.
    if (len >= static_cast<int>(sizeof small)) {
        big.resize(static_cast<size_t>(len) + 1);
        len = isLong ? snprintf(big.data(), big.size(), fmt, s.width, prec, ld)
                     : snprintf(big.data(), big.size(), fmt, s.width, prec, d);
        text = big.data();
    }
    uselocale(old);
    for (int i = 0; i < len; ++i)
        out += Ch(static_cast<unsigned char>(text[i]));
}

// Text of a string argument of the other width, limited to `precision` output units.
void ConvertArg(std::wstring& tmp, const char* src, int precision)
{
    // With a precision, src need not be null-terminated, as strnlen looks no further than that
    // many bytes.
    size_t n = precision >= 0 ? strnlen(src, static_cast<size_t>(precision)) : strlen(src);
    tmp = Utf8ToWide(std::string_view(src, n));
}

void ConvertArg(std::string& tmp, const wchar_t* src, int precision)
{
    size_t n = precision >= 0 ? wcsnlen(src, static_cast<size_t>(precision)) : wcslen(src);
    tmp = WideToUtf8(std::wstring_view(src, n));
    if (precision >= 0 && tmp.size() > static_cast<size_t>(precision)) {
        // Never split a UTF-8 sequence.
        size_t cut = static_cast<size_t>(precision);
        // tmp[cut] is the first byte dropped; if it is a continuation byte, the cut moves back to
        // the start of its sequence. For "a" and U+20AC (61 E2 82 AC), precision 3 cuts at 1 and
        // leaves "a".
        while (cut > 0 && (static_cast<unsigned char>(tmp[cut]) & 0xC0) == 0x80)
            --cut;
        tmp.resize(cut);
    }
}

template <class Ch>
using OtherChar = std::conditional_t<std::is_same_v<Ch, wchar_t>, char, wchar_t>;

// The pointer is fetched as void* and cast once its width is known. Text of the output's own width
// is copied directly; the other width is converted first, "(null)" included, so %.3s of null gives
// "(nu" either way.
template <class Ch>
void PutString(std::basic_string<Ch>& out, const FmtOptions& s, bool wideArg, va_list& ap)
{
    constexpr bool wideOut = std::is_same_v<Ch, wchar_t>;
    const void* p = va_arg(ap, const void*);
    if (wideArg == wideOut) {
        const Ch* str = p ? static_cast<const Ch*>(p) : (wideOut ? (const Ch*)L"(null)" : (const Ch*)"(null)");
        size_t n;
        if constexpr (wideOut)
            n = s.precision >= 0 ? wcsnlen(str, static_cast<size_t>(s.precision)) : wcslen(str);
        else
            n = s.precision >= 0 ? strnlen(str, static_cast<size_t>(s.precision)) : strlen(str);
        PutText(out, s, str, n);
        return;
    }
    using Other = OtherChar<Ch>;
    const Other* str = p ? static_cast<const Other*>(p)
                         : (wideOut ? (const Other*)"(null)" : (const Other*)L"(null)");
    std::basic_string<Ch> tmp;
    ConvertArg(tmp, str, s.precision);
    PutText(out, s, tmp.data(), tmp.size());
}

// The text is passed on with its length, so %c of 0 writes a null character instead of nothing. In
// narrow output a wide character can take several bytes, and the width counts bytes.
template <class Ch>
void PutChar(std::basic_string<Ch>& out, const FmtOptions& s, bool wideArg, va_list& ap)
{
    int v = va_arg(ap, int);
    std::basic_string<Ch> tmp;
    if constexpr (std::is_same_v<Ch, wchar_t>) {
        if (wideArg)
            tmp.assign(1, static_cast<wchar_t>(v));
        else  // a lone byte is only a character below 0x80 in UTF-8
            tmp.assign(1, static_cast<unsigned char>(v) < 0x80 ? static_cast<wchar_t>(v & 0x7F) : L'\xFFFD');
    } else {
        if (wideArg)
            AppendUtf8(tmp, static_cast<char32_t>(static_cast<wchar_t>(v)));
        else
            tmp.assign(1, static_cast<char>(v));
    }
    PutText(out, s, tmp.data(), tmp.size());
}

// ap is a reference here and in the helpers, so an argument read by one is consumed for the next.
// Output is appended as parsing goes on, so fmt and string arguments must not point into out,
// whose buffer may move.
template <class Ch>
void FormatEngine(std::basic_string<Ch>& out, const Ch* fmt, va_list& ap)
{
    constexpr bool wideOut = std::is_same_v<Ch, wchar_t>;
    if (!fmt)
        return;
    const Ch* p = fmt;
    while (*p) {
        if (*p != Ch('%')) {
            const Ch* q = p;
            while (*q && *q != Ch('%'))
                ++q;
            out.append(p, static_cast<size_t>(q - p));
            p = q;
            continue;
        }
        // Marks the percent sign, so that an unknown or unfinished conversion can be copied whole.
        const Ch* start = p++;
        if (*p == Ch('%')) {
            out += Ch('%');
            ++p;
            continue;
        }
        FmtOptions s;
        for (;; ++p) {
            if (*p == Ch('-')) s.left = true;
            else if (*p == Ch('+')) s.plus = true;
            else if (*p == Ch(' ')) s.space = true;
            else if (*p == Ch('#')) s.alt = true;
            else if (*p == Ch('0')) s.zero = true;
            else break;
        }
        if (*p == Ch('*')) {
            int w = va_arg(ap, int);
            if (w < 0) {
                s.left = true;
                // -INT32_MIN doesn't fit an int, so it becomes the largest width.
                w = w == INT32_MIN ? INT32_MAX : -w;
            }
            s.width = w;
            ++p;
        } else {
            while (*p >= Ch('0') && *p <= Ch('9')) {
                // No digit is added from 100000000 on, so the result is at most 999999999 and
                // can't overflow; surplus digits are still skipped.
                if (s.width < 100000000)
                    s.width = s.width * 10 + (*p - Ch('0'));
                ++p;
            }
        }
        if (*p == Ch('.')) {
            ++p;
            s.precision = 0;
            if (*p == Ch('*')) {
                int pr = va_arg(ap, int);
                s.precision = pr < 0 ? -1 : pr;
                ++p;
            } else {
                while (*p >= Ch('0') && *p <= Ch('9')) {
                    if (s.precision < 100000000)
                        s.precision = s.precision * 10 + (*p - Ch('0'));
                    ++p;
                }
            }
        }
        ArgSize size = ArgSize::Default;
        switch (*p) {
        case 'h':
            ++p;
            if (*p == Ch('h')) {
                ++p;
                size = ArgSize::Char;
            } else {
                size = ArgSize::Short;
            }
            break;
        case 'l':
            ++p;
            if (*p == Ch('l')) {
                ++p;
                size = ArgSize::Int64;
            } else {
                size = ArgSize::Long32;
            }
            break;
        case 'L':
            ++p;
            size = ArgSize::LongDouble;
            break;
        case 'w':
            ++p;
            size = ArgSize::Wide;
            break;
        case 'z': case 't': case 'j':
            ++p;
            size = ArgSize::Int64;
            break;
        case 'I':
            if (p[1] == Ch('6') && p[2] == Ch('4')) {
                p += 3;
                size = ArgSize::Int64;
            } else if (p[1] == Ch('3') && p[2] == Ch('2')) {
                p += 3;
                size = ArgSize::Long32;
            } else {
                ++p;
                size = ArgSize::Int64;  // pointer-sized on x64
            }
            break;
        default:
            break;
        }

        Ch conv = *p;
        // "100%" ends here and prints its percent sign. p must stay on the null, as stepping over
        // it would run off the format.
        if (conv == 0) {  // format ends inside a conversion: copy what was there
            out.append(start, static_cast<size_t>(p - start));
            break;
        }
        ++p;
        switch (conv) {
        case 'd':
        case 'i': {
            // Short and char arguments arrive promoted to int, so they are read as int and then
            // narrowed: %hd of 65535 prints -1.
            long long v;
            if (size == ArgSize::Int64 || size == ArgSize::LongDouble)
                v = va_arg(ap, long long);
            else if (size == ArgSize::Short)
                v = static_cast<short>(va_arg(ap, int));
            else if (size == ArgSize::Char)
                v = static_cast<signed char>(va_arg(ap, int));
            else
                v = va_arg(ap, int);
            // Negated as unsigned, because the lowest long long has no positive counterpart; -5
            // gives 5.
            unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            PutInteger(out, s, mag, v < 0, true, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v;
            if (size == ArgSize::Int64 || size == ArgSize::LongDouble)
                v = va_arg(ap, unsigned long long);
            else if (size == ArgSize::Short)
                v = static_cast<unsigned short>(va_arg(ap, unsigned int));
            else if (size == ArgSize::Char)
                v = static_cast<unsigned char>(va_arg(ap, unsigned int));
            else
                v = va_arg(ap, unsigned int);
            int base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
            PutInteger(out, s, v, false, false, base, conv == 'X');
            break;
        }
        case 'p': {
            auto v = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
            // Fresh options keep the width and left and drop the other flags. The precision forces
            // 16 digits for an 8-byte pointer, so null prints 16 zeros.
            FmtOptions ps;
            ps.left = s.left;
            ps.width = s.width;
            ps.precision = 2 * static_cast<int>(sizeof(void*));
            PutInteger(out, ps, v, false, false, 16, true);
            break;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            PutFloat(out, s, static_cast<char>(conv), size == ArgSize::LongDouble, ap);
            break;
        case 's':
        case 'S':
        case 'c':
        case 'C': {
            // Without a size prefix, wideOut != upper picks the width: %s follows the output and
            // %S takes the other one.
            bool upper = conv == 'S' || conv == 'C';
            bool wideArg;
            if (size == ArgSize::Short)
                wideArg = false;
            else if (size == ArgSize::Long32 || size == ArgSize::Wide)
                wideArg = true;
            else
                wideArg = wideOut != upper;
            if (conv == 's' || conv == 'S')
                PutString(out, s, wideArg, ap);
            else
                PutChar(out, s, wideArg, ap);
            break;
        }
        // The pointer is still taken, so that later conversions read their own arguments.
        case 'n':
            (void)va_arg(ap, void*);  // never written to, as the secure CRT refuses it
            break;
        // The unknown letter consumes no argument, so the next conversion reads the one that may
        // have been meant for it.
        default:
            out.append(start, static_cast<size_t>(p - start));
            break;
        }
    }
}

}  // namespace

void VFormatAppend(std::wstring& out, const wchar_t* fmt, va_list args)
{
    // The copy leaves the caller's args usable. It is also a true va_list variable: as a
    // parameter, args may have decayed to a pointer, which can't bind to FormatEngine's reference.
    va_list ap;
    va_copy(ap, args);
    FormatEngine(out, fmt, ap);
    va_end(ap);
}

void VFormatAppend(std::string& out, const char* fmt, va_list args)
{
    va_list ap;
    va_copy(ap, args);
    FormatEngine(out, fmt, ap);
    va_end(ap);
}

// Nothing checks the arguments against the format: each must have the type its conversion reads,
// so an int given to %s would be used as a pointer.
void FormatAppend(std::wstring& out, const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatEngine(out, fmt, ap);
    va_end(ap);
}

void FormatAppend(std::string& out, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatEngine(out, fmt, ap);
    va_end(ap);
}

}  // namespace platform::text
