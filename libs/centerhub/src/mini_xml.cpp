/*
 * Turns XML text into a tree of XmlElement nodes and writes such a tree back as text. ParseXml
 * strips a byte order mark and drives one Parser, whose Element calls itself for each child while
 * a single offset moves forward through the text. The first failure is recorded with its offset,
 * and null then travels up through the recursion, so a caller gets a complete tree or none.
 * WriteXml walks the tree depth first and escapes attribute values on the way, while the accessors
 * at the top search attributes linearly in document order.
 */
#include "mini_xml.h"

#include "wincodepage.h"

#include <cstdlib>

namespace centerhub::detail {

// The first match wins, which matters because the parser keeps duplicate attributes. The pointer
// looks into attrs, so it must not be held across a SetAttr that may append.
const std::string* XmlElement::Attr(std::string_view key) const
{
    for (const auto& [k, v] : attrs)
        if (k == key)
            return &v;
    return nullptr;
}

std::string XmlElement::AttrOr(std::string_view key, std::string_view fallback) const
{
    const std::string* v = Attr(key);
    return v ? *v : std::string(fallback);
}

// The whole value must be a decimal number: "12" gives 12, while "12px", "12 " and an empty value
// give the fallback.
int XmlElement::IntAttr(std::string_view key, int fallback) const
{
    const std::string* v = Attr(key);
    if (!v || v->empty())
        return fallback;
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    return end && *end == 0 ? int(n) : fallback;
}

// Replaces the value in place, so an existing attribute keeps its position in the written file; a
// new key goes to the end.
void XmlElement::SetAttr(std::string_view key, std::string_view value)
{
    for (auto& [k, v] : attrs)
        if (k == key) {
            v = value;
            return;
        }
    attrs.emplace_back(std::string(key), std::string(value));
}

// The reference stays good while more siblings are added, because the vector holds pointers and
// only those move when it grows.
XmlElement& XmlElement::AddChild(std::string_view childName)
{
    children.push_back(std::make_unique<XmlElement>());
    children.back()->name = childName;
    return *children.back();
}

namespace {

// Character references decode through the layer's one UTF-8 converter.
void AppendUtf8(std::string& out, unsigned long cp)
{
    const wchar_t ch[1] = {wchar_t(cp)};
    out += platform::text::WideToUtf8(std::wstring_view(ch, 1));
}

// A recursive descent parser over a view of the text, which must stay alive while it runs. The
// offset i only grows and does not pass s.size().
struct Parser {
    std::string_view s;
    size_t i = 0;
    std::string error;

    // Keeps the first message only, so the general one a caller adds later does not hide the
    // cause. Returning false lets a bool method fail in one statement.
    bool Fail(const char* what)
    {
        if (error.empty())
            error = std::string(what) + " at offset " + std::to_string(i);
        return false;
    }
    void SkipSpace()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
            ++i;
    }
    bool StartsWith(std::string_view p) const { return s.substr(i, p.size()) == p; }
    bool SkipPast(std::string_view p)
    {
        const size_t at = s.find(p, i);
        if (at == std::string_view::npos)
            return false;
        i = at + p.size();
        return true;
    }
    // Skips declarations, comments, processing instructions and text.
    bool SkipMisc()
    {
        // Each round ends at the end of the text or at a '<' that opens or closes an element; both
        // return true, so callers must test i themselves.
        for (;;) {
            while (i < s.size() && s[i] != '<')
                ++i;
            if (i >= s.size())
                return true;
            // The comment test has to come before the plain "<!" test: a comment may contain '>',
            // and skipping to the first one would leave its remainder to be read as content.
            if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return Fail("unterminated declaration");
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return Fail("unterminated comment");
            } else if (StartsWith("<!")) {
                if (!SkipPast(">"))
                    return Fail("unterminated markup");
            } else
                return true;
        }
    }
    // Names are whatever lies between delimiters, with no check against XML's own name rules.
    // Non-ASCII UTF-8 bytes therefore pass through unchanged.
    static bool NameChar(char c)
    {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=' && c != '>' && c != '/' && c != '<' &&
               c != '"' && c != '\'';
    }
    std::string Name()
    {
        const size_t b = i;
        while (i < s.size() && NameChar(s[i]))
            ++i;
        return std::string(s.substr(b, i - b));
    }
    // Decodes one raw attribute value. The offset i still points at the start of that value, so an
    // error reports this position and not that of the entity itself.
    bool Unescape(std::string_view raw, std::string& out)
    {
        out.clear();
        for (size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '&') {
                out.push_back(raw[k]);
                continue;
            }
            const size_t semi = raw.find(';', k);
            if (semi == std::string_view::npos)
                return Fail("bad entity");
            const std::string_view ent = raw.substr(k + 1, semi - k - 1);
            if (ent == "amp")
                out.push_back('&');
            else if (ent == "lt")
                out.push_back('<');
            else if (ent == "gt")
                out.push_back('>');
            else if (ent == "quot")
                out.push_back('"');
            else if (ent == "apos")
                out.push_back('\'');
            else if (ent.size() > 1 && ent[0] == '#') {
                const bool hex = ent[1] == 'x' || ent[1] == 'X';
                const std::string digits(ent.substr(hex ? 2 : 1));
                char* end = nullptr;
                const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                // A reference without digits, with trailing characters or above the last Unicode
                // code point is refused: "&#x41;" leaves "41", read in base 16 as 65, while
                // "&#4z;" stops at 'z' and fails.
                if (digits.empty() || *end || cp > 0x10FFFF)
                    return Fail("bad character reference");
                AppendUtf8(out, cp);
            } else
                return Fail("unknown entity");
            // Continues from the semicolon, so decoded text is not scanned again: "&amp;lt;"
            // becomes "&lt;" and not '<'.
            k = semi;
        }
        return true;
    }
    // Expects i at the '<' of a start tag and leaves it just past the element's end. On null the
    // error is already set, so callers only pass the null on.
    std::unique_ptr<XmlElement> Element(int depth)
    {
        // Bounds the recursion, and with it the stack, on deeply nested input. The root has depth
        // 0, so depth 200 is still accepted.
        if (depth > 200) {
            Fail("nesting too deep");
            return nullptr;
        }
        if (i >= s.size() || s[i] != '<') {
            Fail("element expected");
            return nullptr;
        }
        ++i;
        auto e = std::make_unique<XmlElement>();
        e->name = Name();
        if (e->name.empty()) {
            Fail("element name expected");
            return nullptr;
        }
        for (;;) {
            SkipSpace();
            if (i >= s.size()) {
                Fail("unterminated tag");
                return nullptr;
            }
            if (StartsWith("/>")) {
                i += 2;
                return e;
            }
            if (s[i] == '>') {
                ++i;
                break;
            }
            std::string key = Name();
            SkipSpace();
            if (key.empty() || i >= s.size() || s[i] != '=') {
                Fail("attribute expected");
                return nullptr;
            }
            ++i;
            SkipSpace();
            if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
                Fail("quoted value expected");
                return nullptr;
            }
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            const char q = s[i++];
            const size_t end = s.find(q, i);
            if (end == std::string_view::npos) {
                Fail("unterminated value");
                return nullptr;
            }
            std::string value;
            if (!Unescape(s.substr(i, end - i), value))
                return nullptr;
            i = end + 1;
            e->attrs.emplace_back(std::move(key), std::move(value));
        }
        // Children are read until the end tag. SkipMisc drops the text between them, so mixed
        // content does not survive a read and a write.
        for (;;) {
            if (!SkipMisc())
                return nullptr;
            if (i >= s.size()) {
                Fail("missing end tag");
                return nullptr;
            }
            // This test must precede the recursive call, which would take the '<' of an end tag
            // for the start of a child and fail on its empty name.
            if (StartsWith("</")) {
                i += 2;
                const std::string closing = Name();
                SkipSpace();
                if (closing != e->name || i >= s.size() || s[i] != '>') {
                    Fail("mismatched end tag");
                    return nullptr;
                }
                ++i;
                return e;
            }
            auto child = Element(depth + 1);
            if (!child)
                return nullptr;
            e->children.push_back(std::move(child));
        }
    }
};

// Line breaks and tabs become character references because XML readers normalise the raw
// characters to spaces inside attributes. An apostrophe can stay, as Write puts values in double
// quotes.
void Escape(std::string& out, std::string_view v)
{
    for (char c : v) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out.push_back(c);
        }
    }
}

// Only values are escaped; element and attribute names go out as they are, so they must already be
// valid names.
void Write(std::string& out, const XmlElement& e, int depth)
{
    out.append(size_t(depth) * 2, ' ');
    out += '<';
    out += e.name;
    for (const auto& [k, v] : e.attrs) {
        out += ' ';
        out += k;
        out += "=\"";
        Escape(out, v);
        out += '"';
    }
    if (e.children.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const auto& c : e.children)
        Write(out, *c, depth + 1);
    out.append(size_t(depth) * 2, ' ');
    out += "</";
    out += e.name;
    out += ">\n";
}

}  // namespace

std::unique_ptr<XmlElement> ParseXml(std::string_view text, std::string* error)
{
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // Offsets in error messages count from here, after a byte order mark has been removed.
    Parser p{text};
    std::unique_ptr<XmlElement> root;
    if (p.SkipMisc() && p.i < text.size())
        root = p.Element(0);
    else
        p.Fail("no root element");
    // Plain text and comments after the root are tolerated; a second element, a stray end tag or
    // an unterminated comment discards the tree.
    if (root && !(p.SkipMisc() && p.i >= text.size())) {
        p.Fail("content after the root element");
        root.reset();
    }
    if (!root && error)
        *error = p.error;
    return root;
}

std::string WriteXml(const XmlElement& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    Write(out, root, 0);
    return out;
}

}  // namespace centerhub::detail
