// A basic RTF reader and writer for the rich edit control: text, paragraphs,
// fonts, sizes, colours, bold/italic/underline/strike-out, sub/superscript,
// alignment and indents; pictures, objects and the other destinations are skipped.
#include "ui/cc/cc_text.h"

#include "gdi/gdi_internal.h"
#include "wincodepage.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <map>
#include <vector>

namespace platform::ui::cc {

// The Windows face name is kept as a property of its own next to the mapped family Qt draws with,
// so that ToRtf can write back the name that was read and not the substitute.
void SetFormatFace(QTextCharFormat& f, const QString& windowsFace)
{
    f.setProperty(kFaceProp, windowsFace);
    f.setFontFamilies(QStringList{platform::gdi::MapFaceName(windowsFace)});
}

// The exact twips are stored for ToRtf, since the pixel size is rounded and can't give them back:
// 210 twips (10.5 points) becomes (210 + 7) / 15 = 14 pixels, which would come back as 210 only by
// luck for other sizes. The lower bound of 1 keeps a tiny or zero size drawable.
void SetFormatTwips(QTextCharFormat& f, int twips)
{
    f.setProperty(kTwipsProp, twips);
    // Screen pixels at 96 dpi: 15 twips a pixel.
    f.setProperty(QTextFormat::FontPixelSize, std::max(1, (twips + 7) / 15));
}

namespace {

UINT CodePageOfCharset(int charset)
{
    switch (charset) {
    case 134: return 936;   // GB2312_CHARSET
    case 136: return 950;   // CHINESEBIG5_CHARSET
    case 0: return 1252;    // ANSI_CHARSET
    case 1: return 936;     // DEFAULT_CHARSET: the program's text is Chinese
    default: return 936;
    }
}

// Everything that is scoped to an RTF group. Opening a group pushes a copy and closing it pops
// that copy, so a change made inside braces ends with them.
struct State {
    QTextCharFormat chr;
    QTextBlockFormat par;
    // The \fN number in force, -1 until one is read. flushBytes uses it to find the charset for
    // \'hh bytes, so it is kept even when the font table has no such number.
    int font = -1;
    int uc = 1;
    bool skip = false;  // inside a destination we do not read
};

// Reads the text in one pass and inserts at the cursor. Input gathers in bytes_, is decoded into
// pending_, and goes into the document with the current character format. bytes_ always holds
// input later than pending_, so it has to be decoded before anything else is appended. The cursor
// and the string are held by reference and must outlive the reader.
class Reader {
public:
    Reader(QTextCursor& c, const std::string& s, const QTextCharFormat& base) : cur_(c), s_(s)
    {
        // The bottom state carries the caller's base format and the cursor's paragraph format. It
        // stays on the stack for the whole run, so st() has something to return even after a
        // surplus '}'.
        State st;
        st.chr = base;
        st.par = c.blockFormat();
        stack_.push_back(st);
    }
    void run();

private:
    QTextCursor& cur_;
    const std::string& s_;
    size_t i_ = 0;
    std::vector<State> stack_;
    std::map<int, std::pair<QString, int>> fonts_;  // number -> (face, charset)
    // Indexed by \cfN. An invalid QColor marks an entry given without components, which means the
    // automatic colour.
    std::vector<QColor> colors_;
    UINT codepage_ = 936;
    std::string bytes_;  // \'hh bytes waiting to be decoded together
    QString pending_;
    int skipChars_ = 0;  // fallback characters after \uN
    // Paragraph breaks wait for what follows: the document's last \par ends the
    // last paragraph rather than opening an empty one.
    std::vector<std::pair<QTextBlockFormat, QTextCharFormat>> pendingPars_;

    // Must run before text is inserted or a block format is set, or either would land in the
    // paragraph before the break.
    void emitPars()
    {
        for (auto& [bf, cf] : pendingPars_)
            cur_.insertBlock(bf, cf);
        pendingPars_.clear();
    }

    State& st() { return stack_.back(); }
    void flushBytes();
    void flushText();
    void text(const QString& t);
    void word(const std::string& w, bool hasArg, int arg);
    void fontTable(size_t end);
    void colorTable(size_t end);
    size_t groupEnd(size_t from) const;
};

// Finds the end of a group without interpreting it. In {a{b}c} with from = 1, the inner braces
// take depth to 2 and back to 1, and the last one returns index 6. For an unclosed group the
// result is the string's size; run() then moves past the end and its loop stops.
size_t Reader::groupEnd(size_t from) const
{
    // from points after '{'; returns the index of the matching '}'.
    int depth = 1;
    for (size_t k = from; k < s_.size(); ++k) {
        char c = s_[k];
        if (c == '\\') {
            // Steps over the escaped character, so that \{ and \} don't count as braces.
            ++k;
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return k;
    }
    return s_.size();
}

// Decodes the gathered bytes in one go, because a Chinese character takes two of them: \'cb\'ce is
// one character in code page 936, and each half alone would decode to rubbish. It must run before
// the font or the code page changes.
void Reader::flushBytes()
{
    if (bytes_.empty())
        return;
    UINT cp = codepage_;
    // The charset of the current font wins over \ansicpg. The count() test also keeps operator[]
    // from adding an empty font for an unknown number.
    if (st().font >= 0 && fonts_.count(st().font))
        cp = CodePageOfCharset(fonts_[st().font].second);
    // The first call only measures; if it reports 0 the bytes are dropped.
    int n = MultiByteToWideChar(cp, 0, bytes_.data(), int(bytes_.size()), nullptr, 0);
    std::wstring w(size_t(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(cp, 0, bytes_.data(), int(bytes_.size()), w.data(), n);
    bytes_.clear();
    pending_ += QString::fromStdWString(w);
}

// Inserts what has gathered in the format in force now. Callers therefore call it before they
// change the character format or push or pop a state; otherwise text already read would take on
// the new format.
void Reader::flushText()
{
    flushBytes();
    if (pending_.isEmpty())
        return;
    if (!st().skip) {
        emitPars();
        cur_.insertText(pending_, st().chr);
    }
    pending_.clear();
}

void Reader::text(const QString& t)
{
    // Bytes that came earlier must be in pending_ before this text is added, or the two would
    // change places.
    flushBytes();
    // Covers fallback given as an escape or a named character, such as \{ or \emdash. Plain
    // characters and \'hh are counted off in run().
    if (skipChars_ > 0) {
        int drop = std::min<int>(skipChars_, int(t.size()));
        skipChars_ -= drop;
        pending_ += t.mid(drop);
        return;
    }
    pending_ += t;
}

// Reads from i_ up to end and leaves i_ alone; run() moves it. An entry ends at its ';', so braces
// can be ignored. The name is gathered as raw bytes and decoded at the ';', when the entry's
// charset is known.
void Reader::fontTable(size_t end)
{
    // {\f0\fnil\fcharset134 宋体;}{\f1 Arial;} ...
    size_t k = i_;
    int num = -1, charset = 1;
    std::string name;
    while (k < end) {
        char c = s_[k];
        if (c == '\\') {
            size_t j = k + 1;
            std::string w;
            while (j < end && std::isalpha(static_cast<unsigned char>(s_[j])))
                w += s_[j++];
            std::string num_s;
            while (j < end && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '-'))
                num_s += s_[j++];
            if (w == "f" && !num_s.empty())
                num = std::atoi(num_s.c_str());
            else if (w == "fcharset" && !num_s.empty())
                charset = std::atoi(num_s.c_str());
            else if (w.empty() && j < end && s_[j] == '\'') {
                // \'hh inside a font name
                if (j + 2 < end)
                    name += char(std::stoi(s_.substr(j + 1, 2), nullptr, 16));
                // Past the quote and the two hex digits.
                j += 3;
            } else if (w == "u" && !num_s.empty()) {
                int u = std::atoi(num_s.c_str());
                if (u < 0)
                    u += 65536;
                // The character is turned into code page 936 bytes so that it can join the rest of
                // the name, which is still undecoded.
                std::wstring ws(1, wchar_t(u));
                int n = WideCharToMultiByte(936, 0, ws.c_str(), 1, nullptr, 0, nullptr, nullptr);
                std::string b(size_t(std::max(n, 0)), '\0');
                WideCharToMultiByte(936, 0, ws.c_str(), 1, b.data(), n, nullptr, nullptr);
                name += b;
                // The fallback character is dropped here, since skipChars_ plays no part in the
                // table.
                if (j < end && s_[j] == '?')
                    ++j;
            }
            // One space after a control word is its delimiter: in "\fcharset134 Arial" it isn't
            // part of the name.
            if (j < end && s_[j] == ' ')
                ++j;
            k = j;
            continue;
        }
        if (c == '{' || c == '}') {
            ++k;
            continue;
        }
        if (c == ';') {
            // An entry without \fN is passed over. A number that comes twice keeps the later
            // entry.
            if (num >= 0) {
                UINT cp = CodePageOfCharset(charset);
                int n = MultiByteToWideChar(cp, 0, name.data(), int(name.size()), nullptr, 0);
                std::wstring w(size_t(std::max(n, 0)), L'\0');
                if (n > 0)
                    MultiByteToWideChar(cp, 0, name.data(), int(name.size()), w.data(), n);
                fonts_[num] = {QString::fromStdWString(w).trimmed(), charset};
            }
            num = -1;
            charset = 1;
            name.clear();
            ++k;
            continue;
        }
        if (c != '\r' && c != '\n')
            name += c;
        ++k;
    }
}

// One entry per ';', in order, so the position is the \cf number. In {\colortbl
// ;\red255\green0\blue0;} the first ';' has no components and stores an invalid colour as 0, and
// red becomes 1.
void Reader::colorTable(size_t end)
{
    int r = 0, g = 0, b = 0;
    bool any = false;
    for (size_t k = i_; k < end; ++k) {
        char c = s_[k];
        if (c == ';') {
            colors_.push_back(any ? QColor(r, g, b) : QColor());
            r = g = b = 0;
            any = false;
        } else if (c == '\\') {
            size_t j = k + 1;
            std::string w;
            while (j < end && std::isalpha(static_cast<unsigned char>(s_[j])))
                w += s_[j++];
            std::string n;
            while (j < end && std::isdigit(static_cast<unsigned char>(s_[j])))
                n += s_[j++];
            int v = n.empty() ? 0 : std::atoi(n.c_str());
            if (w == "red")
                r = v, any = true;
            else if (w == "green")
                g = v, any = true;
            else if (w == "blue")
                b = v, any = true;
            // One short of the next character, because the loop's ++k adds the last step.
            k = j - 1;
        }
    }
}

// Applies one control word to the current state; words not listed have no effect. Those that
// change the character format flush first, so that text already read keeps the old format.
void Reader::word(const std::string& w, bool hasArg, int arg)
{
    State& s = st();
    // A toggle without a number turns on: \b and \b1 set bold, \b0 clears it.
    auto on = [&] { return !hasArg || arg != 0; };
    if (w == "par" || w == "line") {
        flushText();
        if (!s.skip) {
            // \line stays inside the paragraph as U+2028, so it is inserted at once, after any
            // waiting breaks. \par only queues a break with the formats in force at this point.
            if (w == "line") {
                emitPars();
                cur_.insertText(QString(QChar::LineSeparator), s.chr);
            } else {
                pendingPars_.emplace_back(s.par, s.chr);
            }
        }
    } else if (w == "tab") {
        text("\t");
    } else if (w == "b") {
        flushText();
        s.chr.setFontWeight(on() ? QFont::Bold : QFont::Normal);
    } else if (w == "i") {
        flushText();
        s.chr.setFontItalic(on());
    } else if (w == "ul") {
        flushText();
        s.chr.setFontUnderline(on());
    } else if (w == "ulnone") {
        flushText();
        s.chr.setFontUnderline(false);
    } else if (w == "strike") {
        flushText();
        s.chr.setFontStrikeOut(on());
    } else if (w == "sub" || w == "super" || w == "nosupersub") {
        flushText();
        s.chr.setVerticalAlignment(w == "sub" ? QTextCharFormat::AlignSubScript
                                   : w == "super" ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignNormal);
    } else if (w == "f" && hasArg) {
        flushText();
        s.font = arg;
        // An unknown font number leaves the face as it was.
        if (fonts_.count(arg))
            SetFormatFace(s.chr, fonts_[arg].first);
    } else if (w == "fs" && hasArg) {
        flushText();
        // A half-point is 10 twips: \fs21 gives 210 twips, or 10.5 points.
        SetFormatTwips(s.chr, arg * 10);  // half-points
    } else if (w == "cf" && hasArg) {
        flushText();
        // Index 0, an index outside the table and an entry without components all go back to no
        // explicit colour.
        if (arg > 0 && arg < int(colors_.size()) && colors_[size_t(arg)].isValid())
            s.chr.setForeground(colors_[size_t(arg)]);
        else
            s.chr.clearForeground();
    } else if ((w == "highlight" || w == "cb" || w == "chcbpat") && hasArg) {
        flushText();
        if (arg > 0 && arg < int(colors_.size()) && colors_[size_t(arg)].isValid())
            s.chr.setBackground(colors_[size_t(arg)]);
        else
            s.chr.clearBackground();
    } else if (w == "plain") {
        flushText();
        // Back to the caller's format, which the bottom state holds. s.font is left alone, so
        // later bytes are still decoded by that font's charset.
        QTextCharFormat base = stack_.front().chr;
        s.chr = base;
    } else if (w == "pard") {
        flushText();
        s.par = QTextBlockFormat();
        if (!s.skip) {
            // The waiting break has to be made first. With "a\par\pard\qc b", setting the format
            // before the break would change the paragraph that holds a.
            emitPars();
            cur_.setBlockFormat(s.par);
        }
    } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
        // No flush is needed here: \par flushes, so whatever is still in pending_ belongs to the
        // paragraph whose format is being set.
        s.par.setAlignment(w == "qc" ? Qt::AlignHCenter : w == "qr" ? Qt::AlignRight : w == "qj" ? Qt::AlignJustify : Qt::AlignLeft);
        if (!s.skip) {
            emitPars();
            cur_.setBlockFormat(s.par);
        }
    } else if ((w == "li" || w == "ri" || w == "fi" || w == "sb" || w == "sa") && hasArg) {
        // Twips to pixels at 15 to one, as for font sizes: \li720 gives a margin of 48. ToRtf
        // multiplies the left margin by 15 to return to 720.
        double px = arg / 15.0;
        if (w == "li")
            s.par.setLeftMargin(px);
        else if (w == "ri")
            s.par.setRightMargin(px);
        else if (w == "fi")
            s.par.setTextIndent(px);
        else if (w == "sb")
            s.par.setTopMargin(px);
        else
            s.par.setBottomMargin(px);
        if (!s.skip) {
            emitPars();
            cur_.setBlockFormat(s.par);
        }
    } else if (w == "uc" && hasArg) {
        s.uc = arg;
    } else if (w == "u" && hasArg) {
        int u = arg < 0 ? arg + 65536 : arg;
        char32_t cp = char32_t(u);
        text(QString::fromUcs4(&cp, 1));
        // Set after text(), which would otherwise drop the character just read as if it were its
        // own fallback.
        skipChars_ = s.uc;
    } else if (w == "ansicpg" && hasArg) {
        codepage_ = UINT(arg);
    } else if (w == "emdash") {
        text(QString(QChar(0x2014)));
    } else if (w == "endash") {
        text(QString(QChar(0x2013)));
    } else if (w == "bullet") {
        text(QString(QChar(0x2022)));
    } else if (w == "lquote" || w == "rquote") {
        text(QString(QChar(w == "lquote" ? 0x2018 : 0x2019)));
    } else if (w == "ldblquote" || w == "rdblquote") {
        text(QString(QChar(w == "ldblquote" ? 0x201C : 0x201D)));
    }
}

// The main loop. Each turn handles a group start, a group end, an escape or control word, or one
// plain character.
void Reader::run()
{
    // Groups that start with one of these words are dropped whole. Of a field, fldinst (the
    // instruction) goes, while the group with its visible result is read as ordinary text.
    static const char* kSkipped[] = {"stylesheet", "info", "pict", "object", "header", "footer", "headerl",
                                     "headerr", "footerl", "footerr", "footnote", "generator", "themedata",
                                     "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
                                     "listoverridetable", "rsidtbl", "mmathPr", "pgdsctbl", "fldinst"};
    while (i_ < s_.size()) {
        char c = s_[i_];
        if (c == '{') {
            // Text read so far belongs to the outer group and goes in before the new state is
            // pushed.
            flushText();
            State copy = st();
            stack_.push_back(copy);
            ++i_;
            // Destinations: {\fonttbl ...}, {\colortbl ...}, {\* ...} and the skipped ones.
            size_t j = i_;
            // {\* marks a destination that a reader may ignore if it doesn't know it. Such a group
            // is skipped here unless it turns out to be a font or colour table.
            bool star = false;
            if (j + 1 < s_.size() && s_[j] == '\\' && s_[j + 1] == '*') {
                star = true;
                j += 2;
                while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\r' || s_[j] == '\n'))
                    ++j;
            }
            if (j < s_.size() && s_[j] == '\\') {
                size_t k = j + 1;
                std::string w;
                while (k < s_.size() && std::isalpha(static_cast<unsigned char>(s_[k])))
                    w += s_[k++];
                size_t end = groupEnd(i_);
                if (w == "fonttbl") {
                    // The table readers start at i_, so it is set just past the destination word.
                    i_ = k;
                    fontTable(end);
                    i_ = end + 1;
                    // Jumping past the '}' means the branch below won't see it, so the state
                    // pushed for this group is popped here. The colour table and the skipped
                    // groups need the same.
                    stack_.pop_back();
                    continue;
                }
                if (w == "colortbl") {
                    i_ = k;
                    // A new table replaces the old one; otherwise its entries would be numbered on
                    // from the end of the previous one.
                    colors_.clear();
                    colorTable(end);
                    i_ = end + 1;
                    stack_.pop_back();
                    continue;
                }
                bool skipped = star;
                for (const char* sk : kSkipped)
                    skipped = skipped || w == sk;
                if (skipped) {
                    i_ = end + 1;
                    stack_.pop_back();
                    continue;
                }
            }
            // An ordinary group: i_ still stands right after '{', so its first control word is
            // read again below and applied.
            continue;
        }
        if (c == '}') {
            // Inserted before the pop, while the group's own format is still in force.
            flushText();
            if (stack_.size() > 1)
                stack_.pop_back();
            ++i_;
            continue;
        }
        if (c == '\\') {
            ++i_;
            if (i_ >= s_.size())
                break;
            char d = s_[i_];
            if (d == '\'' && i_ + 2 < s_.size()) {
                if (skipChars_ > 0) {
                    --skipChars_;
                } else {
                    bytes_ += char(std::stoi(s_.substr(i_ + 1, 2), nullptr, 16));
                }
                i_ += 3;
                continue;
            }
            if (d == '\\' || d == '{' || d == '}') {
                text(QString(QChar(d)));
                ++i_;
                continue;
            }
            if (d == '~') {
                text(QString(QChar(0xA0)));
                ++i_;
                continue;
            }
            // A backslash before a line end means \par. With CR LF the CR makes the break and the
            // LF is ignored further down, so there is only one.
            if (d == '\r' || d == '\n') {
                word("par", false, 0);
                ++i_;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(d))) {
                ++i_;  // \-, \_, \| ... not kept
                continue;
            }
            std::string w;
            while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])))
                w += s_[i_++];
            bool hasArg = false;
            int arg = 0;
            size_t start = i_;
            if (i_ < s_.size() && (s_[i_] == '-' || std::isdigit(static_cast<unsigned char>(s_[i_])))) {
                ++i_;
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
                    ++i_;
                arg = std::atoi(s_.substr(start, i_ - start).c_str());
                hasArg = true;
            }
            // Only one space belongs to the control word; a second one is text.
            if (i_ < s_.size() && s_[i_] == ' ')
                ++i_;
            if (w != "u")
                flushBytes();
            word(w, hasArg, arg);
            continue;
        }
        // Line ends in the source are layout and not text. They leave bytes_ alone, so a two-byte
        // character whose \'hh parts stand on two lines is still decoded whole.
        if (c == '\r' || c == '\n') {
            ++i_;
            continue;
        }
        // Plain bytes: in the document's code page (ASCII mostly).
        if (skipChars_ > 0) {
            --skipChars_;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            text(QString(QChar(c)));
        } else {
            bytes_ += c;
        }
        ++i_;
    }
    // Picks up text that no closing brace has flushed.
    flushText();
    // All but the last paragraph mark make paragraphs.
    if (!pendingPars_.empty())
        pendingPars_.pop_back();
    // In "a\par\par}" two breaks wait, one is dropped and the other leaves an empty paragraph
    // after a. In "a\par b}" none is waiting, because inserting b has already made the break.
    emitPars();
}

// Produces pure ASCII, so the result doesn't depend on a code page.
std::string Escape(const QString& text)
{
    std::string out;
    for (QChar qc : text) {
        ushort u = qc.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The trailing space ends the control word; without it a following x would read as
            // \tabx. The reader swallows it.
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + std::to_string(short(u)) + "?";
        }
    }
    return out;
}

} // namespace

// Returns false, with the document untouched, when the first characters after white space aren't
// {\rtf, so the caller can treat the string as something else.
bool InsertRtf(QTextCursor& cursor, const std::string& rtf, const QTextCharFormat& base)
{
    size_t p = rtf.find_first_not_of(" \r\n\t");
    if (p == std::string::npos || rtf.compare(p, 5, "{\\rtf") != 0)
        return false;
    // The edit block makes the whole insertion a single undo step.
    cursor.beginEditBlock();
    Reader r(cursor, rtf, base);
    r.run();
    cursor.endEditBlock();
    return true;
}

// Writes the characters from from up to, but not including, to. The body is built first, since
// walking the text is what fills the font and colour lists; the header with both tables is put in
// front at the end.
std::string ToRtf(const QTextDocument* doc, int from, int to, const QTextCharFormat& defaults, QColor defaultColor)
{
    std::vector<QString> faces;
    std::vector<QColor> colors;
    auto faceIndex = [&](const QString& f) {
        for (size_t i = 0; i < faces.size(); ++i)
            if (faces[i] == f)
                return int(i);
        faces.push_back(f);
        return int(faces.size()) - 1;
    };
    auto colorIndex = [&](const QColor& c) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c)
                return int(i) + 1;
        colors.push_back(c);
        return int(colors.size());
    };
    QString defFace = defaults.property(kFaceProp).toString();
    if (defFace.isEmpty())
        defFace = QString::fromUtf8("宋体");
    // Registered first so that the default face gets number 0, the one \deff0 names.
    faceIndex(defFace);
    std::string body;
    QTextBlock block = doc->findBlock(from);
    bool first = true;
    // A block that starts exactly at to is included, so a selected paragraph break isn't lost.
    // With paragraphs "ab" and "cd" at 0 and 3, the range 0 to 3 writes ab, a \par and an empty
    // paragraph.
    for (; block.isValid() && block.position() <= to; block = block.next()) {
        if (!first)
            body += "\\par\n";
        first = false;
        QTextBlockFormat bf = block.blockFormat();
        // Resets the paragraph, so that only settings that differ from the default need writing;
        // left alignment is such a default and gets no word.
        body += "\\pard";
        Qt::Alignment a = bf.alignment();
        if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        if (bf.leftMargin() > 0)
            body += "\\li" + std::to_string(int(bf.leftMargin() * 15));
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            // Clips the fragment to the range. One at 10 with length 5 and a range of 12 to 20
            // gives 12 to 15, that is mid(2, 3).
            int fs = std::max(frag.position(), from), fe = std::min(frag.position() + frag.length(), to);
            if (fe <= fs)
                continue;
            QString t = frag.text().mid(fs - frag.position(), fe - fs);
            QTextCharFormat f = frag.charFormat();
            QString face = f.property(kFaceProp).toString();
            if (face.isEmpty())
                face = defFace;
            // The size comes from the fragment, then from the defaults, and failing both is 180
            // twips, written as \fs18 (9 points).
            int twips = f.hasProperty(kTwipsProp) ? f.intProperty(kTwipsProp)
                                                  : (defaults.hasProperty(kTwipsProp) ? defaults.intProperty(kTwipsProp) : 180);
            // Each fragment is a group of its own, so attributes need only be turned on; the
            // closing brace ends them.
            std::string fmt = "{\\f" + std::to_string(faceIndex(face)) + "\\fs" + std::to_string(twips / 10);
            if (f.fontWeight() >= QFont::DemiBold)
                fmt += "\\b";
            if (f.fontItalic())
                fmt += "\\i";
            if (f.fontUnderline())
                fmt += "\\ul";
            if (f.fontStrikeOut())
                fmt += "\\strike";
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                fmt += "\\super";
            else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                fmt += "\\sub";
            QColor c = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : defaultColor;
            fmt += "\\cf" + std::to_string(colorIndex(c));
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                fmt += "\\highlight" + std::to_string(colorIndex(f.background().color()));
            body += fmt + " " + Escape(t) + "}";
        }
    }
    // The tables must come before the body, since \f and \cf are looked up as they are read.
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052{\\fonttbl";
    for (size_t i = 0; i < faces.size(); ++i)
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset134 " + Escape(faces[i]) + ";}";
    // The lone ';' is entry 0, which is why colorIndex starts at 1.
    out += "}\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
               std::to_string(c.blue()) + ";";
    // The final \par closes the last paragraph; Reader drops it at the end of run(), so a round
    // trip adds no empty one.
    out += "}\n\\viewkind4\\uc1" + body + "\\par\n}\n";
    return out;
}

} // namespace platform::ui::cc
