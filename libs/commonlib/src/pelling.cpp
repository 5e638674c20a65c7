// Pinyin initials of Chinese names, from compiled-in tables.
#include "commonlib/Pelling.h"

#include "wincodepage.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace commonlib::detail {
extern const char* const kHanziInitials;
extern const char* const kPinyinPhrases;
}  // namespace commonlib::detail

namespace {

constexpr wchar_t kFirst = 0x4E00, kLast = 0x9FFF;

struct Tables {
    std::string initials;                                  // one letter (or '_') per code point
    std::unordered_map<wchar_t, std::wstring> readings;    // characters with several initials
    std::unordered_map<wchar_t, wchar_t> preferred;        // single-character entries of the phrase table
    std::map<std::wstring, std::wstring> phrases;          // words and their initials
    size_t longestPhrase = 1;
};

std::wstring FromUtf8(const std::string& s) { return platform::text::Utf8ToWide(s); }

std::vector<std::string> Lines(const char* text)
{
    std::vector<std::string> lines;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (*p != '\r') {
            cur += *p;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

const Tables& Get()
{
    static Tables t;
    static std::once_flag once;
    std::call_once(once, [] {
        bool poly = false;
        for (const std::string& line : Lines(commonlib::detail::kHanziInitials)) {
            if (line.empty() || line[0] == '#')
                continue;
            if (line == "%") {
                poly = true;
                continue;
            }
            if (!poly) {
                t.initials += line;
                continue;
            }
            std::wstring w = FromUtf8(line);
            if (w.size() >= 3 && w[1] == L' ')
                t.readings[w[0]] = w.substr(2);
        }
        for (const std::string& line : Lines(commonlib::detail::kPinyinPhrases)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::wstring w = FromUtf8(line);
            size_t space = w.find(L' ');
            if (space == std::wstring::npos || space == 0)
                continue;
            std::wstring word = w.substr(0, space), ini = w.substr(space + 1);
            if (word.size() != ini.size())
                continue;
            if (word.size() == 1)
                t.preferred[word[0]] = ini[0];
            else {
                t.phrases[word] = ini;
                t.longestPhrase = std::max(t.longestPhrase, word.size());
            }
        }
    });
    return t;
}

// The best initial of a CJK character, or 0.
wchar_t BestInitial(const Tables& t, wchar_t c)
{
    auto p = t.preferred.find(c);
    if (p != t.preferred.end())
        return p->second;
    if (c < kFirst || c > kLast || size_t(c - kFirst) >= t.initials.size())
        return 0;
    char i = t.initials[size_t(c - kFirst)];
    return i == '_' ? 0 : wchar_t(i);
}

// Full-width ASCII folded; letters upper-cased; 0 for characters that are dropped.
wchar_t AsciiOf(wchar_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        c = wchar_t(c - 0xFF01 + 0x21);
    if (c >= L'a' && c <= L'z')
        return wchar_t(c - L'a' + L'A');
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return c;
    return 0;
}

// A trailing Hong Kong marker ("-W", "-SW", "-S") is not part of the name.
std::wstring WithoutMarker(std::wstring s)
{
    size_t dash = s.find_last_of(L"-－");
    if (dash == std::wstring::npos || dash == 0)
        return s;
    size_t n = s.size() - dash - 1;
    if (n == 0 || n > 3)
        return s;
    for (size_t i = dash + 1; i < s.size(); ++i) {
        wchar_t a = AsciiOf(s[i]);
        if (!(a >= L'A' && a <= L'Z'))
            return s;
    }
    return s.substr(0, dash);
}

// The initials of each position: the best first, then the alternatives.
std::vector<std::wstring> Options(const std::wstring& text)
{
    const Tables& t = Get();
    std::wstring s = WithoutMarker(text);
    std::vector<std::wstring> out;
    for (size_t i = 0; i < s.size();) {
        bool matched = false;
        for (size_t len = std::min(t.longestPhrase, s.size() - i); len >= 2; --len) {
            auto it = t.phrases.find(s.substr(i, len));
            if (it != t.phrases.end()) {
                for (wchar_t c : it->second)
                    out.push_back(std::wstring(1, c));
                i += len;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        wchar_t c = s[i++];
        if (c >= kFirst && c <= kLast) {
            wchar_t best = BestInitial(t, c);
            if (!best)
                continue;
            std::wstring opts(1, best);
            auto r = t.readings.find(c);
            if (r != t.readings.end())
                for (wchar_t a : r->second)
                    if (opts.find(a) == std::wstring::npos)
                        opts += a;
            out.push_back(opts);
        } else if (wchar_t a = AsciiOf(c)) {
            out.push_back(std::wstring(1, a));
        }
    }
    return out;
}

}  // namespace

CPelling* CPelling::ins()
{
    static CPelling instance;
    return &instance;
}

void CPelling::InitPy() { Get(); }

CString CPelling::ConvertHZToPY(const CString& text)
{
    std::wstring out;
    for (const std::wstring& o : Options(text.GetString()))
        out += o[0];
    return CString(out.c_str());
}

std::vector<CString> CPelling::ConvertHZToPYList(const CString& text)
{
    constexpr size_t kMax = 16;
    std::vector<std::wstring> all{std::wstring()};
    for (const std::wstring& o : Options(text.GetString())) {
        std::vector<std::wstring> next;
        for (const std::wstring& prefix : all)
            for (wchar_t c : o)
                if (next.size() < kMax)
                    next.push_back(prefix + c);
        all.swap(next);
    }
    std::vector<CString> result;
    for (const std::wstring& s : all)
        if (!s.empty())
            result.push_back(CString(s.c_str()));
    return result;
}

std::wstring CPelling::InitialsOf(wchar_t ch)
{
    std::vector<std::wstring> o = Options(std::wstring(1, ch));
    return o.empty() ? std::wstring() : o[0];
}

void InitPy() { CPelling::ins()->InitPy(); }
CString ConvertHZToPY(const CString& text) { return CPelling::ins()->ConvertHZToPY(text); }
