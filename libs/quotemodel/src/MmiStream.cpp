/*
 * Gives the message streams their basic values: texts, times and merchandise keys each have a
 * MmiPut, a MmiGet that reads the same layout and a MmiFill that makes up a value, while MmiText
 * and MmiParse go to and from readable text. Put and Get must change together, or all that follows
 * in the stream is read from the wrong place. CMmiFieldNames pairs values with the names in a
 * record's member list and keeps a stack of frames, so that a nested value gets a dotted path.
 */
#include "quotemodel/MmiStream.h"

#include "wincodepage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

void MmiPut(CMmiWriter& s, const CString& v)
{
    const std::u16string u = ToUtf16(v.GetString(), v.GetLength());
    // The count is in 16-bit units, not characters: a character above U+FFFF counts as two. Going
    // through UTF-16 keeps the stream the same whatever the width of wchar_t.
    s.Put(uint32_t(u.size()));
    for (char16_t c : u)
        s.Put(uint16_t(c));
}

void MmiGet(CMmiReader& s, CString& v)
{
    v.Empty();
    uint32_t n = 0;
    // The second argument matches the bytes one element takes, 2 here and 1 for byte texts. A
    // refused count leaves v empty.
    if (!s.GetCount(n, 2))
        return;
    std::u16string u(n, u'\0');
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t c = 0;
        s.Get(c);
        u[i] = char16_t(c);
    }
    // The text is set only when every unit was read; a stream that fails part way leaves v empty,
    // not padded with zeros.
    if (s.Ok())
        v = FromUtf16(u.data(), int(u.size()));
}

void MmiFill(CMmiFiller& s, CString& v) { v.Format(L"文字%d", s.Next()); }

void MmiPut(CMmiWriter& s, const CStringA& v)
{
    // The length goes first and the bytes follow unconverted, so zero bytes inside the text
    // survive the trip.
    s.Put(uint32_t(v.GetLength()));
    s.PutBytes(v.GetString(), size_t(v.GetLength()));
}

void MmiGet(CMmiReader& s, CStringA& v)
{
    v.Empty();
    uint32_t n = 0;
    if (!s.GetCount(n, 1))
        return;
    std::string b(n, '\0');
    if (s.GetBytes(b.data(), n))
        v = CStringA(b.data(), int(n));
}

void MmiFill(CMmiFiller& s, CStringA& v) { v.Format("bytes%d", s.Next()); }

void MmiPut(CMmiWriter& s, const CGmtTime& v) { s.Put(int64_t(v.GetTime())); }

void MmiGet(CMmiReader& s, CGmtTime& v)
{
    int64_t t = 0;
    s.Get(t);
    v = CGmtTime(t);
}

// A step of 61 seconds moves both the minute and the second, so neighbouring values differ in
// both.
void MmiFill(CMmiFiller& s, CGmtTime& v) { v = CGmtTime(int64_t(1700000000) + s.Next() * 61); }

void MmiPut(CMmiWriter& s, const CMsTime& v) { s(v.m_Time, v.m_iMs); }
void MmiGet(CMmiReader& s, CMsTime& v) { s(v.m_Time, v.m_iMs); }
void MmiFill(CMmiFiller& s, CMsTime& v)
{
    s.Get(v.m_Time);
    v.m_iMs = s.Next() % 1000;
}

void MmiPut(CMmiWriter& s, const CMerchKey& v) { s(v.m_iMarketId, v.m_StrMerchCode); }
void MmiGet(CMmiReader& s, CMerchKey& v) { s(v.m_iMarketId, v.m_StrMerchCode); }
void MmiFill(CMmiFiller& s, CMerchKey& v) { s(v.m_iMarketId, v.m_StrMerchCode); }

// ---- names, filling by name, printing -------------------------------------------------------------

namespace {

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

}  // namespace

// Pushes a frame holding the names of one record. "s(v.m_a, v.m_b)" is cut to its inside and
// stored as m_a and m_b. If the name handed out last was m_x at the top level, the frame's path
// becomes "m_x.", and Path("m_a") then gives "m_x.m_a".
void CMmiFieldNames::BeginNames(const char* pszList)
{
    std::string list = pszList ? pszList : "";
    // "s(v.m_a, v.m_b)" from a record's list: the names are inside the call.
    const size_t open = list.find('(');
    if (open != std::string::npos && list.rfind(')') != std::string::npos)
        list = list.substr(open + 1, list.rfind(')') - open - 1);
    Frame f;
    // An index such as "[0]" adds no path here; Path still finds the "[]" frame lower in the
    // stack.
    f.path = m_aFrames.empty() || m_StrLast.empty() || m_StrLast[0] == '[' ? std::string() : Path(m_StrLast) + ".";
    // With no last name there is no member to step into, so the new names are addressed as if they
    // stood in the frame above.
    if (!m_aFrames.empty() && m_StrLast.empty())
        f.path = m_aFrames.back().path;
    int depth = 0;
    std::string cur;
    // The added comma flushes the last name. Commas inside brackets do not split, so "a[1,2], b"
    // gives two names.
    for (char c : list + ",") {
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        if (c == ',' && depth == 0) {
            std::string name = Trim(cur);
            if (name.rfind("v.", 0) == 0)
                name = name.substr(2);
            f.names.push_back(name);
            cur.clear();
        } else {
            cur += c;
        }
    }
    m_aFrames.push_back(std::move(f));
}

// The frame has no names, which makes NextName count "[0]", "[1]" and so on.
void CMmiFieldNames::BeginIndex()
{
    Frame f;
    f.path = "[]";  // elements of an array are not named
    m_aFrames.push_back(std::move(f));
}

void CMmiFieldNames::EndNames()
{
    if (!m_aFrames.empty())
        m_aFrames.pop_back();
    // Without this, a following BeginNames would take the closed record's last member for its
    // parent.
    m_StrLast.clear();
}

// Stores the name in m_StrLast as well as returning it, because BeginNames builds the nested path
// from it. A value beyond the end of the list is named "?".
std::string CMmiFieldNames::NextName()
{
    if (m_aFrames.empty())
        return m_StrLast = std::string();
    Frame& f = m_aFrames.back();
    const size_t i = f.next++;
    if (f.names.empty())
        return m_StrLast = "[" + std::to_string(i) + "]";
    return m_StrLast = i < f.names.size() ? f.names[i] : std::string("?");
}

std::string CMmiFieldNames::Path(const std::string& name) const
{
    // Inside an array nothing has a settable path.
    for (const Frame& f : m_aFrames)
        if (f.path == "[]")
            return "[]" + name;
    return (m_aFrames.empty() ? std::string() : m_aFrames.back().path) + name;
}

// Names that were given a text but are not in m_aUsed, such as a mistyped one; the answer means
// something only after the filling has run.
std::vector<std::string> CMmiFiller::Unused() const
{
    std::vector<std::string> out;
    for (const auto& [name, text] : m_mapTexts)
        if (std::find(m_aUsed.begin(), m_aUsed.end(), name) == m_aUsed.end())
            out.push_back(name);
    return out;
}

std::vector<std::string> CMmiFiller::Split(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ',') {
            out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // An empty text gives no parts, but empty parts within a text are kept: "a,,b" gives three and
    // "a," gives two.
    if (!text.empty())
        out.push_back(Trim(cur));
    return out;
}

std::string CMmiPrinter::Number(double d)
{
    char b[64];
    // Six significant digits: 1234567 prints as 1.23457e+06.
    std::snprintf(b, sizeof b, "%.6g", d);
    return b;
}

void CMmiPrinter::Line(const std::string& name, const std::string& value)
{
    m_StrText.append(size_t(m_iDepth) * 2, ' ');
    if (name.empty())
        m_StrText += value;
    else if (value.empty())
        m_StrText += name + ":";
    else
        m_StrText += name + " = " + value;
    m_StrText += '\n';
}

std::string MmiText(const CString& v) { return platform::text::WideToUtf8(std::wstring_view(v.GetString(), size_t(v.GetLength()))); }

std::string MmiText(const CStringA& v)
{
    std::string s = std::to_string(v.GetLength()) + " bytes";
    if (v.GetLength() > 0) {
        // The length above is the full one, while at most 48 bytes are shown: 60 bytes print as
        // "60 bytes: ", the first 48 and "...". Line breaks and tabs become spaces to keep the
        // value on one line.
        std::string head(v.GetString(), size_t(std::min(v.GetLength(), 48)));
        for (char& c : head)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        s += ": " + head + (v.GetLength() > 48 ? "..." : "");
    }
    return s;
}

std::string MmiText(const CGmtTime& v)
{
    return v.GetTime() == 0 ? std::string("0") : MmiText(FormatMarketTime(v, L"%Y-%m-%d %H:%M:%S"));
}

std::string MmiText(const CMsTime& v)
{
    char ms[8];
    std::snprintf(ms, sizeof ms, ".%03d", v.m_iMs);
    return MmiText(v.m_Time) + ms;
}

std::string MmiText(const CMerchKey& v) { return std::to_string(v.m_iMarketId) + ":" + MmiText(v.m_StrMerchCode); }

bool MmiParseNumber(const std::string& s, double& v)
{
    const std::string t = Trim(s);
    if (t.empty())
        return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so the number counts only if that is the
    // end: "12" passes, "12x" does not. v is written in both cases.
    return end && !*end;
}

bool MmiParse(const std::string& s, CString& v)
{
    v = CString(platform::text::Utf8ToWide(s).c_str());
    return true;
}

bool MmiParse(const std::string& s, CStringA& v)
{
    v = CStringA(s.c_str());
    return true;
}

bool MmiParse(const std::string& s, CGmtTime& v)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // Three fields are enough, so a bare date means midnight market time. On false, v keeps its
    // old value.
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec) < 3 || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    v = GmtTimeFromMarketTime(y, mo, d, h, mi, sec);
    return true;
}

bool MmiParse(const std::string& s, CMsTime& v)
{
    v.m_iMs = 0;
    return MmiParse(s, v.m_Time);
}

bool MmiParse(const std::string& s, CMerchKey& v)
{
    // The first colon splits, so "3:AB:C" is market 3 with code "AB:C".
    const size_t colon = s.find(':');
    double market = 0;
    if (colon == std::string::npos || !MmiParseNumber(s.substr(0, colon), market))
        return false;
    v.m_iMarketId = int32_t(market);
    return MmiParse(Trim(s.substr(colon + 1)), v.m_StrMerchCode);
}
