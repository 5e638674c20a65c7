// The rich edit control ("RichEdit20W", "RICHEDIT50W"): a hosted QTextEdit.
// Character positions are rich edit's: a paragraph break counts one (CR) and a
// character is a TCHAR (code point). Formats set by range (EM_SETCHARFORMAT)
// keep the Windows face name and twip size so EM_GETCHARFORMAT reads them back.
// Keys and mouse messages pass the window procedure first (EN_MSGFILTER, limits,
// links) and go on to the widget through ForwardInputToHosted. Change and
// selection notifications are sent once the message that caused them is done.
#include "ui/cc/cc_internal.h"
#include "ui/cc/cc_text.h"

#include "core/core_internal.h"
#include "gdi/gdi_internal.h"
#include "richedit.h"
#include "wincodepage.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cwctype>

namespace platform::ui::cc {

namespace {

// Stands for one paragraph break in text(). It takes one UTF-16 unit, as the break does in a
// QTextDocument, so an index into text() is also a document position.
constexpr QChar kParagraph(0x2029);

// Keeps pasted and dropped content plain: a source is accepted if it offers text, and its
// formatting is dropped. It also makes the protected setViewportMargins() reachable for EM_SETRECT
// and EM_SETMARGINS.
class RichTextEdit : public QTextEdit {
public:
    void setMargins(int l, int t, int r, int b) { setViewportMargins(l, t, r, b); }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
    void insertFromMimeData(const QMimeData* source) override { insertPlainText(source->text()); }
};

// One run's attributes as CHARFORMAT describes them.
struct Attrs {
    bool bold = false, italic = false, underline = false, strike = false, link = false, prot = false;
    // When one of these is set, the matching colour below holds the resolved default colour rather
    // than one set on the run.
    bool autoColor = true, autoBack = true;
    COLORREF color = 0, back = 0;
    QString face;
    // Twentieths of a point: 180 is 9 points.
    int twips = 180;
    int weight = FW_NORMAL;
    int charset = 1;
    int vAlign = 0;  // 0 normal, 1 super, 2 sub
    int offset = 0;
    // attrsOf() leaves this alone, so an underlined run is reported as a plain single underline.
    int underlineType = CFU_UNDERLINE;
};

// Translates window messages into calls on the hosted text widget. WM_CREATE builds the widget
// through create(); before that edit_ is null, which is why Proc(), flush() and the WM_SETFONT
// path test it. Positions in messages are code points and those inside Qt are UTF-16 units, so
// values cross through toQt() and fromQt().
class RichEdit : public Control {
public:
    RichEdit(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    QObject ctx_;  // the context of our connections: they end with the control
    RichTextEdit* edit_ = nullptr;
    DWORD eventMask_ = 0;
    // Counted in code points. Typing and EM_REPLACESEL respect it; setText() and streamIn() do not
    // look at it.
    int limit_ = 32767;
    DWORD options_ = 0;
    // What runs without properties of their own look like. applyDefaults() pushes it to the
    // widget, attrsOf() falls back to it, and it answers EM_GETCHARFORMAT for the default scope.
    CHARFORMAT2W defaults_{};
    COLORREF bk_ = CLR_DEFAULT;
    bool autoUrl_ = false;
    int undoLimit_ = 100;
    // Number of Proc() calls in progress. Handlers can cause further messages to the same window,
    // and changes are to be announced once, after the outermost one.
    int depth_ = 0;
    // Text and selection as of the last flush(), which finds changes by comparing with them.
    QString lastText_;
    CHARRANGE lastSel_{0, 0};
    bool selectionHidden_ = false;
    // Set while flush() notifies the parent, whose handlers may send messages back to this
    // control.
    bool inFlush_ = false;
    // position mapping between code points and Qt's UTF-16 units
    int cacheRevision_ = -1;
    QString cacheText_;
    // In ascending order; toQt() and fromQt() stop at the first pair beyond their position.
    std::vector<int> surrogates_;  // Qt positions where a surrogate pair starts

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void create();
    bool multiLine() const { return Style() & ES_MULTILINE; }
    QTextDocument* doc() const { return edit_->document(); }

    // text and positions
    const QString& text();
    int toQt(LONG cp);
    LONG fromQt(int pos);
    // Qt counts the end of the last paragraph as a character too, so an empty document has a count
    // of 1 and a length of 0.
    LONG length() { return fromQt(std::max(0, doc()->characterCount() - 1)); }
    std::wstring range(LONG a, LONG b, bool crlf);
    CHARRANGE selection();
    void select(LONG a, LONG b);
    void setText(const std::wstring& t, bool selectionOnly, bool keepUndo);
    void insertText(const std::wstring& t);
    static std::wstring Normalize(const std::wstring& t);

    // lines (as laid out)
    struct Line {
        // Both values are in code points. A wrapped paragraph yields several of these.
        LONG start;
        LONG length;  // without the paragraph break
    };
    std::vector<Line> lines();
    int lineOf(LONG cp);

    // formats
    void applyDefaults();
    Attrs attrsOf(const QTextCharFormat& f) const;
    void fillFormat(const Attrs& a, CHARFORMATW* cf, bool two) const;
    DWORD getFormat(WPARAM scope, CHARFORMATW* cf);
    bool setFormat(WPARAM scope, const CHARFORMATW* cf);
    // Calls change on the format of each run between two Qt positions and writes the result back.
    void editFormats(int qa, int qb, const std::function<void(QTextCharFormat&)>& change);
    bool setPara(const PARAFORMAT* pf);
    DWORD getPara(PARAFORMAT* pf);
    void detectUrls();
    // Both this position and the returned bounds are Qt positions.
    bool linkAt(int qpos, int* qa, int* qb);

    // streams
    LRESULT streamIn(WPARAM format, EDITSTREAM* es);
    LRESULT streamOut(WPARAM format, EDITSTREAM* es);

    // notifications
    void flush();
    bool msgFilter(UINT& msg, WPARAM& wParam, LPARAM& lParam);
    bool linkNotify(UINT msg, WPARAM wParam, LPARAM lParam);
};

// ---- text and positions ---------------------------------------------------------------------------------------

const QString& RichEdit::text()
{
    // Rebuilt when the document's revision or its size differs from the cached state. The returned
    // reference is to the cache, so its content can change with the next call after an edit.
    if (cacheRevision_ != doc()->revision() || cacheText_.size() != doc()->characterCount() - 1) {
        cacheRevision_ = doc()->revision();
        QString t;
        for (QTextBlock b = doc()->begin(); b.isValid(); b = b.next()) {
            // The separator goes between paragraphs, not after the last one, which keeps the size
            // at characterCount() - 1 as the test above expects.
            if (b != doc()->begin())
                t += kParagraph;
            t += b.text();
        }
        cacheText_ = t;
        surrogates_.clear();
        // On a hit the inner i++ also steps over the low half of the pair. The list holds the
        // index of the high half.
        for (int i = 0; i + 1 < t.size(); ++i)
            if (t[i].isHighSurrogate() && t[i + 1].isLowSurrogate())
                surrogates_.push_back(i++);
    }
    return cacheText_;
}

// Each surrogate pair before the position adds one unit. In a text of "a", one emoji and "b", the
// pair starts at Qt position 1; code point 2, the "b", becomes 3, while code point 1 stays 1. A
// negative position means the end of the text.
int RichEdit::toQt(LONG cp)
{
    text();
    if (cp < 0)
        return int(cacheText_.size());
    int pos = int(cp);
    // pos is compared after it has grown, because the stored starts are in Qt units as well.
    for (int s : surrogates_) {
        if (s < pos)
            ++pos;
        else
            break;
    }
    // Positions past the end stop there, so the result can be given to QTextCursor::setPosition().
    return std::min(pos, int(cacheText_.size()));
}

// The reverse of toQt(): each pair that ends at or before pos takes one off. With a pair starting
// at 1, Qt position 3 becomes 2. Position 2, between the halves, also becomes 2, that is, the
// place after the pair.
LONG RichEdit::fromQt(int pos)
{
    text();
    LONG cp = pos;
    for (int s : surrogates_) {
        if (s < pos - 1)
            --cp;
        else
            break;
    }
    return cp;
}

// Returns the text between two code point positions, in either order; a negative b means the end.
// With crlf off a break is a single CR, so the result has as many characters as the range; with
// crlf on each break adds one more.
std::wstring RichEdit::range(LONG a, LONG b, bool crlf)
{
    const QString& t = text();
    int qa = toQt(std::max<LONG>(0, a)), qb = b < 0 ? int(t.size()) : toQt(b);
    if (qb < qa)
        std::swap(qa, qb);
    QString part = t.mid(qa, qb - qa);
    part.replace(kParagraph, crlf ? QStringLiteral("\r\n") : QStringLiteral("\r"));
    // A line break inside a paragraph is reported as a vertical tab, so it stays distinct from a
    // paragraph break.
    part.replace(QChar::LineSeparator, QChar('\v'));
    return FromQ(part);
}

// The start is at or before the end, wherever the caret is; the direction of the selection is lost
// here.
CHARRANGE RichEdit::selection()
{
    QTextCursor c = edit_->textCursor();
    return CHARRANGE{fromQt(c.selectionStart()), fromQt(c.selectionEnd())};
}

void RichEdit::select(LONG a, LONG b)
{
    LONG len = length();
    // (0, -1) is everything; a start of -1 only drops the selection.
    if (a == -1) {
        // textCursor() returns a copy, so the change takes effect when it is set back. The caret
        // stays where it was.
        QTextCursor c = edit_->textCursor();
        c.clearSelection();
        edit_->setTextCursor(c);
        return;
    }
    if (b == -1)
        b = len;
    // Clamping comes after the -1 case, since it would turn -1 into 0 and select nothing from the
    // start. Other negative ends do become 0.
    a = std::clamp<LONG>(a, 0, len);
    b = std::clamp<LONG>(b, 0, len);
    QTextCursor c(doc());
    // The anchor goes to a and the caret to b, so a > b gives a selection with the caret at its
    // front.
    c.setPosition(toQt(a));
    c.setPosition(toQt(b), QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
}

// Turns CR LF and a lone CR into LF, which QTextCursor::insertText() takes as a new paragraph.
// "a\r\nb\rc" becomes "a\nb\nc"; without the pairing step CR LF would make two paragraphs.
std::wstring RichEdit::Normalize(const std::wstring& t)
{
    std::wstring out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == L'\r') {
            out += L'\n';
            if (i + 1 < t.size() && t[i + 1] == L'\n')
                ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

// Replaces the selection, or inserts at the caret. Text that starts as RTF is tried as RTF first;
// if InsertRtf() turns it down, the source goes in as plain text.
void RichEdit::insertText(const std::wstring& t)
{
    QTextCursor c = edit_->textCursor();
    std::string narrow;
    bool rtf = t.size() > 5 && t.compare(0, 5, L"{\\rtf") == 0;
    if (rtf) {
        // RTF source is ASCII and writes other characters as escapes, so a raw character from 0x80
        // up has no place in it and becomes a question mark.
        for (wchar_t ch : t)
            narrow += ch < 0x80 ? char(ch) : '?';
        if (InsertRtf(c, narrow, c.charFormat())) {
            edit_->setTextCursor(c);
            return;
        }
    }
    c.insertText(ToQ(Normalize(t)));
    // c is a copy of the widget's cursor; setting it back puts the caret behind the inserted text.
    edit_->setTextCursor(c);
}

void RichEdit::setText(const std::wstring& t, bool selectionOnly, bool keepUndo)
{
    // Replacing the selection is an ordinary edit: undo state, modified flag and caret handling
    // below concern a whole new text.
    if (selectionOnly) {
        insertText(t);
        return;
    }
    // Remembered so that the setting comes back after the exchange, provided the undo limit is
    // still above 0.
    bool undo = doc()->isUndoRedoEnabled();
    if (!keepUndo)
        doc()->setUndoRedoEnabled(false);
    doc()->clear();
    // Drops the typing format left from the old text, so the new text starts with the defaults.
    edit_->setCurrentCharFormat(QTextCharFormat());
    QTextCursor c(doc());
    edit_->setTextCursor(c);
    insertText(t);
    select(0, 0);
    if (!keepUndo)
        doc()->setUndoRedoEnabled(undo && undoLimit_ > 0);
    // A freshly set text counts as unmodified. detectUrls() runs afterwards but puts the flag back
    // to what it finds.
    doc()->setModified(false);
    detectUrls();
}

// Lists the lines as shown on screen, so the result changes with the width of the control and the
// wrap mode. The list is built anew on each call and walks the whole document.
std::vector<RichEdit::Line> RichEdit::lines()
{
    std::vector<Line> out;
    doc()->documentLayout();  // make sure blocks are laid out
    for (QTextBlock b = doc()->begin(); b.isValid(); b = b.next()) {
        QTextLayout* lay = b.layout();
        int bpos = b.position();
        // A paragraph with no laid-out lines counts as one line. b.length() includes the paragraph
        // break, hence the - 1.
        if (!lay || lay->lineCount() == 0) {
            out.push_back(Line{fromQt(bpos), fromQt(bpos + b.length() - 1) - fromQt(bpos)});
            continue;
        }
        for (int i = 0; i < lay->lineCount(); ++i) {
            QTextLine l = lay->lineAt(i);
            int s = bpos + l.textStart();
            int len = l.textLength();
            if (i == lay->lineCount() - 1)
                len = b.length() - 1 - l.textStart();
            // The length is the difference of two converted positions, so a surrogate pair within
            // the line counts once.
            out.push_back(Line{fromQt(s), fromQt(s + len) - fromQt(s)});
        }
    }
    return out;
}

int RichEdit::lineOf(LONG cp)
{
    std::vector<Line> ls = lines();
    for (size_t i = 0; i < ls.size(); ++i) {
        LONG end = i + 1 < ls.size() ? ls[i + 1].start : LONG(0x7fffffff);
        if (cp < end)
            return int(i);
    }
    return std::max(0, int(ls.size()) - 1);
}

// ---- formats ----------------------------------------------------------------------------------------------------

void RichEdit::applyDefaults()
{
    QTextCharFormat f;
    SetFormatFace(f, QString::fromWCharArray(defaults_.szFaceName));
    SetFormatTwips(f, defaults_.yHeight);
    QFont font = f.font();
    // CFE_BOLD raises the weight to at least FW_BOLD, and a weight of 0 means normal.
    font.setWeight(QFont::Weight((defaults_.dwEffects & CFE_BOLD) ? std::max<int>(defaults_.wWeight, FW_BOLD)
                                                                  : (defaults_.wWeight ? defaults_.wWeight : FW_NORMAL)));
    font.setItalic(defaults_.dwEffects & CFE_ITALIC);
    font.setUnderline(defaults_.dwEffects & CFE_UNDERLINE);
    font.setStrikeOut(defaults_.dwEffects & CFE_STRIKEOUT);
    // Runs without font properties of their own follow the document's default font, so a new
    // default shows in existing text without editing it.
    doc()->setDefaultFont(font);
    QPalette pal = edit_->palette();
    COLORREF fg = (defaults_.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : defaults_.crTextColor;
    // Automatic text colour works the same way: runs without a foreground are drawn in the
    // palette's text colour.
    pal.setColor(QPalette::Text, QColorOf(fg));
    pal.setColor(QPalette::Base, QColorOf(bk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bk_));
    edit_->setPalette(pal);
    edit_->viewport()->update();
}

// Reads one run for EM_GETCHARFORMAT. A property missing on the run is taken from defaults_, and
// the face and size come from the stored Windows values where present, as the QFont may not give
// back the same name or twips.
Attrs RichEdit::attrsOf(const QTextCharFormat& f) const
{
    Attrs a;
    a.face = f.hasProperty(kFaceProp) ? f.stringProperty(kFaceProp) : QString::fromWCharArray(defaults_.szFaceName);
    a.twips = f.hasProperty(kTwipsProp) ? f.intProperty(kTwipsProp) : int(defaults_.yHeight);
    int w = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight()
                                                   : ((defaults_.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL);
    a.weight = w;
    // Semi-bold, 600, already counts as bold here.
    a.bold = w >= 600;
    a.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : bool(defaults_.dwEffects & CFE_ITALIC);
    // Qt keeps underlining under the underline style property, so both are tested before the
    // default is used.
    a.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                      ? f.fontUnderline()
                      : bool(defaults_.dwEffects & CFE_UNDERLINE);
    // The underline of a detected link is decoration added by detectUrls() and is not reported as
    // a format of the text.
    if (f.boolProperty(kAutoLinkProp))
        a.underline = f.hasProperty(kLinkProp) ? a.underline : bool(defaults_.dwEffects & CFE_UNDERLINE);
    a.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : bool(defaults_.dwEffects & CFE_STRIKEOUT);
    a.link = f.boolProperty(kLinkProp) || f.boolProperty(kAutoLinkProp);
    a.prot = f.boolProperty(kProtectedProp);
    // For the same reason the blue of a detected link is skipped, and the default colour is
    // reported.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && !f.boolProperty(kAutoLinkProp)) {
        a.autoColor = false;
        a.color = platform::gdi::FromQColor(f.foreground().color());
    } else {
        a.autoColor = bool(defaults_.dwEffects & CFE_AUTOCOLOR);
        a.color = a.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : defaults_.crTextColor;
    }
    if (f.hasProperty(QTextFormat::BackgroundBrush)) {
        a.autoBack = false;
        a.back = platform::gdi::FromQColor(f.background().color());
    } else {
        a.autoBack = true;
        a.back = bk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bk_;
    }
    a.charset = f.hasProperty(kCharsetProp) ? f.intProperty(kCharsetProp) : defaults_.bCharSet;
    a.vAlign = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
               : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                          : 0;
    // intProperty() gives 0 for a run without the property, which is the normal baseline.
    a.offset = f.intProperty(kOffsetProp);
    return a;
}

// Fills in the values but leaves cbSize and dwMask alone; getFormat() sets the mask. two must be
// true only if the caller's structure is a CHARFORMAT2W, as the cast below writes past the end of
// the shorter one.
void RichEdit::fillFormat(const Attrs& a, CHARFORMATW* cf, bool two) const
{
    cf->dwEffects = (a.bold ? CFE_BOLD : 0) | (a.italic ? CFE_ITALIC : 0) | (a.underline ? CFE_UNDERLINE : 0) |
                    (a.strike ? CFE_STRIKEOUT : 0) | (a.link ? CFE_LINK : 0) | (a.prot ? CFE_PROTECTED : 0) |
                    (a.autoColor ? CFE_AUTOCOLOR : 0) | (a.vAlign == 1 ? CFE_SUPERSCRIPT : 0) |
                    (a.vAlign == 2 ? CFE_SUBSCRIPT : 0);
    cf->yHeight = a.twips;
    cf->yOffset = a.offset;
    cf->crTextColor = a.color;
    cf->bCharSet = BYTE(a.charset);
    cf->bPitchAndFamily = 0;
    std::wstring face = FromQ(a.face);
    std::wcsncpy(cf->szFaceName, face.c_str(), LF_FACESIZE - 1);
    // wcsncpy() writes no terminator when the name fills the field.
    cf->szFaceName[LF_FACESIZE - 1] = 0;
    if (two) {
        auto* cf2 = static_cast<CHARFORMAT2W*>(cf);
        cf2->wWeight = WORD(a.weight);
        cf2->crBackColor = a.back;
        if (a.autoBack)
            cf2->dwEffects |= CFE_AUTOBACKCOLOR;
        cf2->bUnderlineType = a.underline ? BYTE(a.underlineType) : BYTE(CFU_UNDERLINENONE);
    }
}

// Returns the mask it stores. A bit stays set if all runs of the selection agree on that
// attribute, which is how a caller recognises a mixed selection.
DWORD RichEdit::getFormat(WPARAM scope, CHARFORMATW* cf)
{
    if (!cf)
        return 0;
    // The size given by the caller decides which of the two structures it is.
    bool two = cf->cbSize >= sizeof(CHARFORMAT2W);
    DWORD all = two ? DWORD(CFM_ALL2) : DWORD(CFM_ALL);
    if (!(scope & SCF_SELECTION)) {
        // The default format.
        DWORD keep = cf->cbSize;
        // The copy overwrites cbSize with that of defaults_, so the caller's value is kept and put
        // back. The short structure receives just the leading part of the long one.
        if (two)
            *static_cast<CHARFORMAT2W*>(cf) = defaults_;
        else
            std::memcpy(cf, &defaults_, sizeof(CHARFORMATW));
        cf->cbSize = keep;
        cf->dwMask = all;
        return all;
    }
    QTextCursor c = edit_->textCursor();
    std::vector<Attrs> runs;
    // Without a selection the answer is the format the next typed character would get.
    if (!c.hasSelection()) {
        runs.push_back(attrsOf(edit_->currentCharFormat()));
    } else {
        int a = c.selectionStart(), b = c.selectionEnd();
        for (QTextBlock blk = doc()->findBlock(a); blk.isValid() && blk.position() < b; blk = blk.next())
            for (auto it = blk.begin(); !it.atEnd(); ++it) {
                QTextFragment fr = it.fragment();
                // Skips runs that merely touch the selection: for a start of 5, a run covering 0
                // to 5 ends before the first selected character.
                if (fr.position() + fr.length() <= a || fr.position() >= b)
                    continue;
                runs.push_back(attrsOf(fr.charFormat()));
            }
        // A selection made of paragraph breaks alone has no fragments. One entry is needed, since
        // front() is called below.
        if (runs.empty())
            runs.push_back(attrsOf(c.charFormat()));
    }
    const Attrs& f = runs.front();
    DWORD mask = all;
    // With two Arial runs of which one is bold, CFM_BOLD and CFM_WEIGHT drop out while CFM_FACE
    // stays.
    for (const Attrs& r : runs) {
        if (r.bold != f.bold)
            mask &= ~DWORD(CFM_BOLD);
        if (r.weight != f.weight)
            mask &= ~DWORD(CFM_WEIGHT);
        if (r.italic != f.italic)
            mask &= ~DWORD(CFM_ITALIC);
        if (r.underline != f.underline)
            mask &= ~DWORD(CFM_UNDERLINE | CFM_UNDERLINETYPE);
        if (r.strike != f.strike)
            mask &= ~DWORD(CFM_STRIKEOUT);
        if (r.link != f.link)
            mask &= ~DWORD(CFM_LINK);
        if (r.prot != f.prot)
            mask &= ~DWORD(CFM_PROTECTED);
        // An automatic colour and an explicit one count as different even when both give the same
        // RGB value.
        if (r.autoColor != f.autoColor || r.color != f.color)
            mask &= ~DWORD(CFM_COLOR);
        if (r.autoBack != f.autoBack || r.back != f.back)
            mask &= ~DWORD(CFM_BACKCOLOR);
        if (r.face != f.face)
            mask &= ~DWORD(CFM_FACE);
        if (r.twips != f.twips)
            mask &= ~DWORD(CFM_SIZE);
        if (r.charset != f.charset)
            mask &= ~DWORD(CFM_CHARSET);
        if (r.vAlign != f.vAlign)
            mask &= ~DWORD(CFM_SUBSCRIPT);
        if (r.offset != f.offset)
            mask &= ~DWORD(CFM_OFFSET);
    }
    // The values are those of the first run, including the ones whose mask bit was cleared.
    fillFormat(f, cf, two);
    cf->dwMask = mask;
    return mask;
}

void RichEdit::editFormats(int qa, int qb, const std::function<void(QTextCharFormat&)>& change)
{
    // Run by run, so properties can be removed as well as set.
    QTextCursor c(doc());
    // Groups the changes into one undo step.
    c.beginEditBlock();
    for (QTextBlock blk = doc()->findBlock(qa); blk.isValid() && blk.position() < qb; blk = blk.next()) {
        // The new formats are collected before any is applied: setCharFormat() can split or join
        // fragments, which would pull the ground from under the iterator. The positions stay
        // right, because formatting does not move text.
        std::vector<std::pair<int, int>> spans;
        std::vector<QTextCharFormat> fmts;
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            QTextFragment fr = it.fragment();
            // Cuts the run to the range asked for. With qa = 3 and a run covering 0 to 10, the
            // change starts at 3 and the first three characters keep their format.
            int s = std::max(fr.position(), qa), e = std::min(fr.position() + fr.length(), qb);
            if (e <= s)
                continue;
            QTextCharFormat f = fr.charFormat();
            change(f);
            spans.emplace_back(s, e);
            fmts.push_back(f);
        }
        for (size_t k = 0; k < spans.size(); ++k) {
            c.setPosition(spans[k].first);
            c.setPosition(spans[k].second, QTextCursor::KeepAnchor);
            // setCharFormat() replaces the whole format; merging would keep properties that
            // change() has removed.
            c.setCharFormat(fmts[k]);
        }
    }
    c.endEditBlock();
}

// Applies the attributes named in dwMask. Without SCF_SELECTION or SCF_ALL the default format
// changes; otherwise the text in scope changes, and in some cases the format for typing too.
bool RichEdit::setFormat(WPARAM scope, const CHARFORMATW* cf)
{
    if (!cf)
        return false;
    bool two = cf->cbSize >= sizeof(CHARFORMAT2W);
    const auto* cf2 = two ? static_cast<const CHARFORMAT2W*>(cf) : nullptr;
    DWORD m = cf->dwMask, e = cf->dwEffects;
    // Used for existing runs as well as for the typing format, so both treat a request alike.
    // Attributes outside the mask stay as they are.
    auto change = [&](QTextCharFormat& f) {
        if (m & CFM_BOLD)
            f.setFontWeight((e & CFE_BOLD) ? QFont::Bold : QFont::Normal);
        // Comes after CFM_BOLD on purpose: when both are given, the exact weight wins. A weight of
        // 0 is ignored.
        if (two && (m & CFM_WEIGHT) && cf2->wWeight)
            f.setFontWeight(cf2->wWeight);
        if (m & CFM_ITALIC)
            f.setFontItalic(e & CFE_ITALIC);
        if (m & CFM_UNDERLINE)
            f.setFontUnderline(e & CFE_UNDERLINE);
        if (two && (m & CFM_UNDERLINETYPE))
            f.setFontUnderline(cf2->bUnderlineType != CFU_UNDERLINENONE);
        if (m & CFM_STRIKEOUT)
            f.setFontStrikeOut(e & CFE_STRIKEOUT);
        if (m & CFM_COLOR) {
            // Removing the brush lets the run follow the default colour again, also after that
            // changes.
            if (e & CFE_AUTOCOLOR)
                f.clearForeground();
            else
                f.setForeground(QColorOf(cf->crTextColor));
        }
        if (two && (m & CFM_BACKCOLOR)) {
            if (e & CFE_AUTOBACKCOLOR)
                f.clearBackground();
            else
                f.setBackground(QColorOf(cf2->crBackColor));
        }
        if (m & CFM_FACE)
            SetFormatFace(f, QString::fromWCharArray(cf->szFaceName));
        if ((m & CFM_SIZE) && cf->yHeight > 0)
            SetFormatTwips(f, cf->yHeight);
        if (m & CFM_CHARSET)
            f.setProperty(kCharsetProp, int(cf->bCharSet));
        // Qt has superscript and subscript but no free offset here, so the sign picks one of the
        // two for display and the exact value is stored for reading back.
        if (m & CFM_OFFSET) {
            f.setProperty(kOffsetProp, int(cf->yOffset));
            f.setVerticalAlignment(cf->yOffset > 0   ? QTextCharFormat::AlignSuperScript
                                   : cf->yOffset < 0 ? QTextCharFormat::AlignSubScript
                                                     : QTextCharFormat::AlignNormal);
        }
        // Runs after the offset, so explicit superscript or subscript effects decide when both are
        // in the mask. Neither effect set means the normal baseline.
        if (m & CFM_SUBSCRIPT)
            f.setVerticalAlignment((e & CFE_SUPERSCRIPT)  ? QTextCharFormat::AlignSuperScript
                                   : (e & CFE_SUBSCRIPT) ? QTextCharFormat::AlignSubScript
                                                         : QTextCharFormat::AlignNormal);
        if (m & CFM_PROTECTED)
            f.setProperty(kProtectedProp, bool(e & CFE_PROTECTED));
        if (m & CFM_LINK) {
            f.setProperty(kLinkProp, bool(e & CFE_LINK));
            f.setAnchor(e & CFE_LINK);
            // A link gets an underline and, unless the same request names a colour, blue text.
            if (e & CFE_LINK) {
                f.setFontUnderline(true);
                if (!(m & CFM_COLOR))
                    f.setForeground(QColor(0, 0, 255));
            }
        }
    };
    // SCF_DEFAULT is 0 and cannot be tested as a bit; it is recognised by the absence of the other
    // two.
    if (!(scope & (SCF_SELECTION | SCF_ALL))) {
        // The default format: what unformatted text shows and new text starts with.
        DWORD keep = defaults_.cbSize;
        // Each mask bit replaces its own effect bit and leaves the others, so a request for bold
        // alone does not touch italic.
        if (m & CFM_BOLD)
            defaults_.dwEffects = (defaults_.dwEffects & ~DWORD(CFE_BOLD)) | (e & CFE_BOLD);
        if (m & CFM_ITALIC)
            defaults_.dwEffects = (defaults_.dwEffects & ~DWORD(CFE_ITALIC)) | (e & CFE_ITALIC);
        if (m & CFM_UNDERLINE)
            defaults_.dwEffects = (defaults_.dwEffects & ~DWORD(CFE_UNDERLINE)) | (e & CFE_UNDERLINE);
        if (m & CFM_STRIKEOUT)
            defaults_.dwEffects = (defaults_.dwEffects & ~DWORD(CFE_STRIKEOUT)) | (e & CFE_STRIKEOUT);
        if (m & CFM_COLOR) {
            defaults_.dwEffects = (defaults_.dwEffects & ~DWORD(CFE_AUTOCOLOR)) | (e & CFE_AUTOCOLOR);
            defaults_.crTextColor = cf->crTextColor;
        }
        if (m & CFM_FACE)
            std::wcsncpy(defaults_.szFaceName, cf->szFaceName, LF_FACESIZE);
        // A height of 0 or less is ignored here just as for runs.
        if ((m & CFM_SIZE) && cf->yHeight > 0)
            defaults_.yHeight = cf->yHeight;
        if (m & CFM_CHARSET)
            defaults_.bCharSet = cf->bCharSet;
        // Unlike for runs, 0 is stored; applyDefaults() reads it as normal weight.
        if (two && (m & CFM_WEIGHT))
            defaults_.wWeight = cf2->wWeight;
        if (two && (m & CFM_BACKCOLOR)) {
            defaults_.crBackColor = cf2->crBackColor;
            defaults_.dwEffects = (defaults_.dwEffects & ~DWORD(CFE_AUTOBACKCOLOR)) | (e & CFE_AUTOBACKCOLOR);
        }
        // The default format has a value for each attribute, so its mask stays complete whatever
        // the request named.
        defaults_.dwMask = CFM_ALL2;
        defaults_.cbSize = keep;
        applyDefaults();
        return true;
    }
    QTextCursor c = edit_->textCursor();
    int qa = c.selectionStart(), qb = c.selectionEnd();
    if (scope & SCF_ALL) {
        qa = 0;
        qb = doc()->characterCount() - 1;
    } else if ((scope & SCF_WORD) && qa == qb) {
        // Works on a copy of the cursor, so the user's caret and selection do not move while the
        // word is looked up.
        QTextCursor w = c;
        w.select(QTextCursor::WordUnderCursor);
        qa = w.selectionStart();
        qb = w.selectionEnd();
    }
    if (qa < qb)
        editFormats(qa, qb, change);
    // SCF_ALL comes here as well as through editFormats(), so new typing matches the changed text.
    // In an empty document this is the part that takes effect.
    if (qa == qb || (scope & SCF_ALL)) {
        // Nothing selected: the format of what is typed next.
        QTextCharFormat cur = edit_->currentCharFormat();
        change(cur);
        edit_->setCurrentCharFormat(cur);
    }
    return true;
}

// Changes the paragraphs touched by the selection, or the caret's paragraph. The caret itself does
// not move, as a separate cursor carries the change.
bool RichEdit::setPara(const PARAFORMAT* pf)
{
    if (!pf)
        return false;
    bool two = pf->cbSize >= sizeof(PARAFORMAT2);
    const auto* pf2 = two ? static_cast<const PARAFORMAT2*>(pf) : nullptr;
    QTextCursor c = edit_->textCursor();
    QTextCursor all(doc());
    all.setPosition(c.selectionStart());
    all.setPosition(c.selectionEnd(), QTextCursor::KeepAnchor);
    QTextBlockFormat bf = doc()->findBlock(c.selectionStart()).blockFormat();
    DWORD m = pf->dwMask;
    // 1440 twips to the inch at 96 pixels to the inch make 15 twips per pixel; 300 twips are 20
    // pixels.
    auto px = [](LONG twips) { return twips / 15.0; };
    if (m & PFM_ALIGNMENT) {
        switch (pf->wAlignment) {
        case PFA_RIGHT: bf.setAlignment(Qt::AlignRight); break;
        case PFA_CENTER: bf.setAlignment(Qt::AlignHCenter); break;
        case PFA_JUSTIFY: bf.setAlignment(Qt::AlignJustify); break;
        default: bf.setAlignment(Qt::AlignLeft); break;
        }
    }
    // Windows measures the first line from the edge and later lines from the first; Qt measures
    // later lines from the edge and the first line from them. These two lines turn Qt's values
    // into the Windows form, so a request that sets one of them keeps the other.
    double start = bf.leftMargin() + bf.textIndent();  // the first line's indent
    double offset = -bf.textIndent();
    if (m & PFM_STARTINDENT)
        start = px(pf->dxStartIndent);
    // Relative to the present indent, where PFM_STARTINDENT replaces it.
    if (m & PFM_OFFSETINDENT)
        start += px(pf->dxStartIndent);
    if (m & PFM_OFFSET)
        offset = px(pf->dxOffset);
    // A start of 300 twips with an offset of 600 gives 20 and 40 pixels: the left margin becomes
    // 60 and the text indent -40, which puts the first line at 20.
    if (m & (PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_OFFSET)) {
        bf.setLeftMargin(start + offset);
        bf.setTextIndent(-offset);
    }
    if (m & PFM_RIGHTINDENT)
        bf.setRightMargin(px(pf->dxRightIndent));
    if (m & PFM_TABSTOPS) {
        QList<QTextOption::Tab> tabs;
        // The count is held to MAX_TAB_STOPS, the size of the array. The low 24 bits of an entry
        // are the position; the alignment and leader bits above them are dropped.
        for (int i = 0; i < std::min<int>(pf->cTabCount, MAX_TAB_STOPS); ++i)
            tabs.push_back(QTextOption::Tab(px(pf->rgxTabs[i] & 0xFFFFFF), QTextOption::LeftTab));
        bf.setTabPositions(tabs);
    }
    // The fields below exist in PARAFORMAT2 only; pf2 is null for the shorter structure.
    if (two) {
        if (m & PFM_SPACEBEFORE)
            bf.setTopMargin(px(pf2->dySpaceBefore));
        if (m & PFM_SPACEAFTER)
            bf.setBottomMargin(px(pf2->dySpaceAfter));
        if (m & PFM_LINESPACING) {
            switch (pf2->bLineSpacingRule) {
            case 1: bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
            case 2: bf.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
            case 3:
            case 4: bf.setLineHeight(px(pf2->dyLineSpacing), QTextBlockFormat::FixedHeight); break;
            // Rule 5 counts in twentieths of a line: 30 becomes 150 percent.
            case 5: bf.setLineHeight(pf2->dyLineSpacing * 100.0 / 20.0, QTextBlockFormat::ProportionalHeight); break;
            default: bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight); break;
            }
        }
    }
    all.setBlockFormat(bf);
    return true;
}

// Describes the first paragraph of the selection. It undoes the conversion in setPara(): a left
// margin of 60 and a text indent of -40 pixels read back as a start of 300 and an offset of 600
// twips.
DWORD RichEdit::getPara(PARAFORMAT* pf)
{
    if (!pf)
        return 0;
    QTextBlockFormat bf = doc()->findBlock(edit_->textCursor().selectionStart()).blockFormat();
    Qt::Alignment a = bf.alignment();
    // Qt's alignment is a set of flags, so it is tested bit by bit; left is what remains.
    pf->wAlignment = (a & Qt::AlignHCenter) ? PFA_CENTER : (a & Qt::AlignRight) ? PFA_RIGHT
                                                       : (a & Qt::AlignJustify) ? PFA_JUSTIFY
                                                                                : PFA_LEFT;
    pf->dxOffset = LONG(-bf.textIndent() * 15);
    pf->dxStartIndent = LONG((bf.leftMargin() + bf.textIndent()) * 15);
    pf->dxRightIndent = LONG(bf.rightMargin() * 15);
    pf->wNumbering = 0;
    QList<QTextOption::Tab> tabs = bf.tabPositions();
    // The caller's array has MAX_TAB_STOPS entries; further tabs are left out.
    pf->cTabCount = SHORT(std::min<int>(int(tabs.size()), MAX_TAB_STOPS));
    for (int i = 0; i < pf->cTabCount; ++i)
        pf->rgxTabs[i] = LONG(tabs[i].position * 15);
    DWORD mask = PFM_ALIGNMENT | PFM_OFFSET | PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_TABSTOPS | PFM_NUMBERING;
    if (pf->cbSize >= sizeof(PARAFORMAT2)) {
        auto* pf2 = static_cast<PARAFORMAT2*>(pf);
        pf2->dySpaceBefore = LONG(bf.topMargin() * 15);
        pf2->dySpaceAfter = LONG(bf.bottomMargin() * 15);
        pf2->bLineSpacingRule = 0;
        pf2->dyLineSpacing = 0;
        mask |= PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING;
    }
    pf->dwMask = mask;
    return mask;
}

// Rescans the whole text and marks what looks like an address. It does nothing while autoUrl_ is
// off. Found positions are indexes into text(), which editFormats() can use as Qt positions
// directly.
void RichEdit::detectUrls()
{
    if (!autoUrl_)
        return;
    static const QString kSchemes[] = {"http://", "https://", "ftp://", "mailto:", "file:", "www.", "news:"};
    const QString t = text();
    std::vector<std::pair<int, int>> found;
    int i = 0;
    while (i < t.size()) {
        int hit = -1;
        for (const QString& s : kSchemes)
            if (t.mid(i, s.size()).compare(s, Qt::CaseInsensitive) == 0 && (i == 0 || !t[i - 1].isLetterOrNumber())) {
                hit = i;
                break;
            }
        if (hit < 0) {
            ++i;
            continue;
        }
        int j = i;
        // The address ends at white space, a quote, an angle bracket or a character from U+3000
        // up, since East Asian text may follow an address without a space.
        while (j < t.size() && !t[j].isSpace() && t[j] != kParagraph && t[j].unicode() < 0x3000 && t[j] != '"' &&
               t[j] != '<' && t[j] != '>')
            ++j;
        while (j > i && QString(".,;:!?)").contains(t[j - 1]))
            --j;
        found.emplace_back(i, j);
        // The scan goes on behind the link. The prefixes start with a letter, which the trimming
        // above does not remove, so j is past i and the loop advances.
        i = j;
    }
    // Links found now get the link look; old ones no longer found lose it.
    int end = doc()->characterCount() - 1;
    // Formatting marks the document as modified, but marking links is not an edit by the user, so
    // the flag is restored at the end.
    bool wasModified = doc()->isModified();
    bool undo = doc()->isUndoRedoEnabled();
    doc()->setUndoRedoEnabled(false);
    editFormats(0, end, [](QTextCharFormat& f) {
        if (f.boolProperty(kAutoLinkProp)) {
            f.clearProperty(kAutoLinkProp);
            f.clearForeground();
            f.setFontUnderline(false);
            f.setAnchor(false);
        }
    });
    // Runs after the old marks have gone, so an address that has grown or shrunk is marked at its
    // new length.
    for (auto [a, b] : found)
        editFormats(a, b, [](QTextCharFormat& f) {
            // A link set with CFM_LINK keeps its own look and is not marked a second time.
            if (f.boolProperty(kLinkProp))
                return;
            f.setProperty(kAutoLinkProp, true);
            f.setForeground(QColor(0, 0, 255));
            f.setFontUnderline(true);
            f.setAnchor(true);
        });
    doc()->setUndoRedoEnabled(undo);
    doc()->setModified(wasModified);
}

// Finds the run that contains the character at qpos and, if it is a link, returns its bounds. The
// bounds are those of a single run, so a link with a differently formatted part is reported by
// parts. The outputs are untouched when the result is false.
bool RichEdit::linkAt(int qpos, int* qa, int* qb)
{
    QTextBlock blk = doc()->findBlock(qpos);
    for (auto it = blk.begin(); !it.atEnd(); ++it) {
        QTextFragment fr = it.fragment();
        // The end is exclusive: for a run covering 4 to 9, position 9 belongs to the next one.
        if (qpos < fr.position() || qpos >= fr.position() + fr.length())
            continue;
        QTextCharFormat f = fr.charFormat();
        if (!f.boolProperty(kLinkProp) && !f.boolProperty(kAutoLinkProp))
            return false;
        *qa = fr.position();
        *qb = fr.position() + fr.length();
        return true;
    }
    return false;
}

// ---- streams ----------------------------------------------------------------------------------------------------

LRESULT RichEdit::streamIn(WPARAM format, EDITSTREAM* es)
{
    if (!es || !es->pfnCallback)
        return 0;
    // The data is collected in full before it is read, because a multi-byte character or an RTF
    // control word can straddle two 4096-byte pieces.
    std::string bytes;
    BYTE buf[4096];
    es->dwError = 0;
    for (;;) {
        LONG got = 0;
        DWORD err = es->pfnCallback(es->dwCookie, buf, LONG(sizeof(buf)), &got);
        // An error ends the reading and is passed back in dwError; what arrived before it is still
        // inserted.
        if (err) {
            es->dwError = err;
            break;
        }
        if (got <= 0)
            break;
        bytes.append(reinterpret_cast<const char*>(buf), size_t(got));
    }
    bool selection = format & SFF_SELECTION;
    // Without SFF_SELECTION the stream becomes the whole text. The cursor is fetched after this
    // step, so it belongs to the emptied document.
    if (!selection) {
        doc()->clear();
        edit_->setCurrentCharFormat(QTextCharFormat());
    }
    QTextCursor c = edit_->textCursor();
    LONG before = length();
    bool done = false;
    if ((format & SF_RTF) == SF_RTF || (format & 0xF) == SF_RTFNOOBJS)
        done = InsertRtf(c, bytes, c.charFormat());
    // Reached for plain text, and for RTF that InsertRtf() did not accept.
    if (!done) {
        std::wstring w;
        if (format & SF_UNICODE) {
            // wchar_t text; UTF-16 when it starts with a UTF-16 byte-order mark.
            bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                         static_cast<unsigned char>(bytes[1]) == 0xFE &&
                         !(bytes.size() >= 4 && bytes[2] == 0 && bytes[3] == 0);
            // A mark of FF FE followed by two zero bytes is left to the branch below, as that is
            // how a 32-bit mark begins. Here the two bytes of the mark are skipped, and the first
            // call just measures the result.
            if (utf16) {
                int n = MultiByteToWideChar(CP_UTF16LE, 0, bytes.data() + 2, int(bytes.size()) - 2, nullptr, 0);
                w.resize(size_t(std::max(n, 0)));
                MultiByteToWideChar(CP_UTF16LE, 0, bytes.data() + 2, int(bytes.size()) - 2, w.data(), n);
            } else {
                // Bytes that do not fill a whole wchar_t at the end are dropped.
                w.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
                if (!w.empty() && w[0] == 0xFEFF)
                    w.erase(0, 1);
            }
        } else {
            // With SF_USECODEPAGE the high word of the format holds the code page.
            UINT cp = (format & SF_USECODEPAGE) ? HIWORD(format) : CP_ACP;
            int n = MultiByteToWideChar(cp, 0, bytes.data(), int(bytes.size()), nullptr, 0);
            w.resize(size_t(std::max(n, 0)));
            if (n > 0)
                MultiByteToWideChar(cp, 0, bytes.data(), int(bytes.size()), w.data(), n);
        }
        c.insertText(ToQ(Normalize(w)));
    }
    edit_->setTextCursor(c);
    // A newly loaded text starts with the caret at the top and counts as unmodified, as in
    // setText().
    if (!selection) {
        select(0, 0);
        doc()->setModified(false);
    }
    detectUrls();
    // The reply is how far the text has grown, in code points, and not below 0.
    return std::max<LONG>(0, length() - (selection ? before : 0));
}

LRESULT RichEdit::streamOut(WPARAM format, EDITSTREAM* es)
{
    if (!es || !es->pfnCallback)
        return 0;
    CHARRANGE r = (format & SFF_SELECTION) ? selection() : CHARRANGE{0, length()};
    std::string bytes;
    LRESULT count = 0;
    if ((format & SF_RTF) == SF_RTF) {
        // Carries the default face and size to ToRtf(), together with the resolved default colour.
        QTextCharFormat def;
        SetFormatFace(def, QString::fromWCharArray(defaults_.szFaceName));
        SetFormatTwips(def, defaults_.yHeight);
        COLORREF fg = (defaults_.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : defaults_.crTextColor;
        bytes = ToRtf(doc(), toQt(r.cpMin), toQt(r.cpMax), def, QColorOf(fg));
        // The reply counts bytes for RTF, but characters for text, where each paragraph break
        // counts as two (CR LF).
        count = LRESULT(bytes.size());
    } else {
        std::wstring t = range(r.cpMin, r.cpMax, true);
        count = LRESULT(t.size());
        if (format & SF_UNICODE) {
            bytes.assign(reinterpret_cast<const char*>(t.data()), t.size() * sizeof(wchar_t));
        } else {
            UINT cp = (format & SF_USECODEPAGE) ? HIWORD(format) : CP_ACP;
            int n = WideCharToMultiByte(cp, 0, t.c_str(), int(t.size()), nullptr, 0, nullptr, nullptr);
            bytes.resize(size_t(std::max(n, 0)));
            if (n > 0)
                WideCharToMultiByte(cp, 0, t.c_str(), int(t.size()), bytes.data(), n, nullptr, nullptr);
        }
    }
    es->dwError = 0;
    size_t done = 0;
    // The callback gets at most 4096 bytes at a time and may take fewer. With 4096 offered and
    // 1000 taken, the next call starts at byte 1000.
    while (done < bytes.size()) {
        LONG chunk = LONG(std::min<size_t>(4096, bytes.size() - done));
        LONG wrote = 0;
        DWORD err = es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(bytes.data() + done), chunk, &wrote);
        if (err) {
            es->dwError = err;
            break;
        }
        // A callback that takes nothing ends the stream; going on would offer the same bytes
        // forever.
        if (wrote <= 0)
            break;
        done += size_t(wrote);
    }
    return count;
}

// ---- notifications ----------------------------------------------------------------------------------------------

void RichEdit::flush()
{
    // While this runs depth_ is back at 0, so a message sent by the parent's handler would start
    // another flush. The flag stops that.
    if (inFlush_ || !edit_)
        return;
    inFlush_ = true;
    // The parent may destroy the control in a handler, so the window handle is kept aside and
    // checked before the next notification.
    HWND self = hwnd;
    CHARRANGE sel = selection();
    bool selChanged = sel.cpMin != lastSel_.cpMin || sel.cpMax != lastSel_.cpMax;
    // Stored before the parent is told. A change made by one of its handlers then differs from the
    // stored state and is reported after the next message.
    lastSel_ = sel;
    const QString& now = text();
    // Compares the characters, so a change of formatting alone sends neither EN_UPDATE nor
    // EN_CHANGE.
    bool textChanged = now != lastText_;
    if (textChanged)
        lastText_ = now;
    if (selChanged && (eventMask_ & ENM_SELCHANGE)) {
        SELCHANGE sc{};
        sc.chrg = sel;
        // SEL_MULTICHAR is added from two characters up; a paragraph break counts as one.
        sc.seltyp = sel.cpMin == sel.cpMax ? SEL_EMPTY : WORD(SEL_TEXT | (sel.cpMax - sel.cpMin > 1 ? SEL_MULTICHAR : 0));
        Notify(EN_SELCHANGE, &sc.nmhdr);
    }
    if (textChanged && IsWindow(self)) {
        // EN_UPDATE goes first and EN_CHANGE second, each if its own mask bit is set.
        if (eventMask_ & ENM_UPDATE)
            Command(EN_UPDATE);
        if ((eventMask_ & ENM_CHANGE) && IsWindow(self))
            Command(EN_CHANGE);
    }
    inFlush_ = false;
}

// Returns false when the parent has consumed the message. The arguments are references because the
// parent may rewrite the message, and handle() then goes on with the new values.
bool RichEdit::msgFilter(UINT& msg, WPARAM& wParam, LPARAM& lParam)
{
    bool key = (msg >= WM_KEYFIRST && msg <= WM_KEYLAST);
    bool mouse = (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
    // Keys and mouse have separate mask bits; a message whose bit is off goes through without
    // asking.
    if (!((key && (eventMask_ & ENM_KEYEVENTS)) || (mouse && (eventMask_ & ENM_MOUSEEVENTS))))
        return true;
    MSGFILTER mf{};
    mf.msg = msg;
    mf.wParam = wParam;
    mf.lParam = lParam;
    if (Notify(EN_MSGFILTER, &mf.nmhdr))
        return false;
    msg = mf.msg;
    wParam = mf.wParam;
    lParam = mf.lParam;
    return true;
}

// Offers a mouse message over a link to the parent and returns true if the parent handled it, in
// which case the caller stops. Away from links it returns false and sends nothing.
bool RichEdit::linkNotify(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!(eventMask_ & ENM_LINK) || !edit_)
        return false;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The lParam of WM_SETCURSOR holds a hit-test code and a message number, not a point, so the
    // mouse position is fetched instead.
    if (msg == WM_SETCURSOR) {
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
    }
    // cursorForPosition() expects viewport coordinates, and the viewport can be shifted inside the
    // widget by margins.
    QPoint vp = edit_->viewport()->mapFrom(edit_, QPoint(pt.x, pt.y));
    int q = edit_->cursorForPosition(vp).position();
    QRect cr = edit_->cursorRect(edit_->cursorForPosition(vp));
    // cursorForPosition() gives the nearest gap between characters. If the point is left of that
    // gap, the pointer is over the character before it.
    if (vp.x() < cr.left() && q > 0)
        --q;
    int qa = 0, qb = 0;
    // The character before is tried too, so the edge right behind a link still counts as part of
    // it.
    if (!linkAt(q, &qa, &qb) && !(q > 0 && linkAt(q - 1, &qa, &qb)))
        return false;
    ENLINK el{};
    el.msg = msg;
    el.wParam = wParam;
    el.lParam = lParam;
    // The parent gets code point positions, which it can pass on to EM_GETTEXTRANGE.
    el.chrg = CHARRANGE{fromQt(qa), fromQt(qb)};
    if (msg == WM_SETCURSOR)
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return Notify(EN_LINK, &el.nmhdr) != 0;
}

// ---- creation and the window procedure ---------------------------------------------------------------------------

void RichEdit::create()
{
    // Called once from WM_CREATE. The widget is fully set up before SetHostedWidget() attaches it
    // at the end.
    edit_ = new RichTextEdit;
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setAcceptRichText(false);
    edit_->setContextMenuPolicy(Qt::NoContextMenu);
    // In a single-line control Tab moves the focus instead of inserting a tab.
    edit_->setTabChangesFocus(!multiLine());
    edit_->setUndoRedoEnabled(true);
    DWORD bars = TakeScrollStyles();
    DWORD style = Style() | bars;
    edit_->setReadOnly(style & ES_READONLY);
    // Read-only is also kept as an option bit, so EM_GETOPTIONS agrees with the style.
    if (style & ES_READONLY)
        options_ |= ECO_READONLY;
    if (!multiLine()) {
        edit_->setLineWrapMode(QTextEdit::NoWrap);
        edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // A control that can scroll sideways does not wrap its lines.
        edit_->setLineWrapMode((style & WS_HSCROLL) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        // ES_DISABLENOSCROLL keeps the bars visible when there is nothing to scroll. A bar whose
        // style is missing stays off.
        Qt::ScrollBarPolicy always = (style & ES_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        edit_->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? always : Qt::ScrollBarAlwaysOff);
        edit_->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? always : Qt::ScrollBarAlwaysOff);
    }
    doc()->setDocumentMargin(1);
    // The default format: the control's font, the window text colour.
    LOGFONTW lf = platform::gdi::LogFontOf(FontHandle());
    defaults_.cbSize = sizeof(CHARFORMAT2W);
    defaults_.dwMask = CFM_ALL2;
    // Both colours start as automatic, so the control follows the system colours until a format
    // says otherwise.
    defaults_.dwEffects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR | (lf.lfWeight >= FW_BOLD ? CFE_BOLD : 0) |
                          (lf.lfItalic ? CFE_ITALIC : 0);
    // The font height is in pixels: -12 becomes 180 twips, 9 points. A height of 0 falls back to
    // the same 180.
    defaults_.yHeight = LONG(std::abs(lf.lfHeight) * 15);
    if (defaults_.yHeight <= 0)
        defaults_.yHeight = 180;
    defaults_.wWeight = WORD(lf.lfWeight ? lf.lfWeight : FW_NORMAL);
    defaults_.bCharSet = lf.lfCharSet;
    std::wcsncpy(defaults_.szFaceName, lf.lfFaceName, LF_FACESIZE);
    applyDefaults();
    // actionTriggered comes from actions on the bar, including triggerAction() in the scroll
    // messages, but not from setValue(), so moving the text by position sends no EN_VSCROLL.
    QObject::connect(edit_->verticalScrollBar(), &QScrollBar::actionTriggered, &ctx_, [this](int) {
        if (eventMask_ & ENM_SCROLL)
            Command(EN_VSCROLL);
    });
    QObject::connect(edit_->horizontalScrollBar(), &QScrollBar::actionTriggered, &ctx_, [this](int) {
        if (eventMask_ & ENM_SCROLL)
            Command(EN_HSCROLL);
    });
    platform::core::SetHostedWidget(hwnd, edit_);
}

// Wraps handle() so that notifications go out after the message has taken effect, once for a nest
// of messages.
LRESULT RichEdit::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ++depth_;
    LRESULT r = handle(msg, wParam, lParam);
    --depth_;
    // No notifications during or after destruction: the parent should not be called for a control
    // that is going away.
    if (depth_ == 0 && edit_ && msg != WM_NCDESTROY && msg != WM_DESTROY && IsWindow(hwnd))
        flush();
    return r;
}

LRESULT RichEdit::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (msg == WM_SETFONT) {
        // The shared handler comes first, as FontHandle() is read right after it and has to give
        // the new font.
        CommonMessage(msg, wParam, lParam, &common);
        LOGFONTW lf = platform::gdi::LogFontOf(FontHandle());
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof(cf);
        // Colour is not in the mask, so text keeps its colours when the font changes. Underline
        // and strikeout stay as well.
        cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_CHARSET;
        cf.dwEffects = (lf.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0);
        cf.yHeight = LONG(std::abs(lf.lfHeight) * 15);
        cf.bCharSet = lf.lfCharSet;
        std::wcsncpy(cf.szFaceName, lf.lfFaceName, LF_FACESIZE);
        if (edit_) {
            // The whole text takes the font, and so does what is typed later.
            setFormat(SCF_DEFAULT, &cf);
            setFormat(SCF_ALL, &cf);
        }
        return 0;
    }
    // What the shared handler has dealt with goes no further. WM_SETFONT was taken out above
    // because the text must be reformatted too.
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    // Input first passes the parent's filter and the link notifications.
    bool input = (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
    if (input && edit_) {
        // The filter can change msg and its parameters, so the switch below acts on what the
        // parent has left in them.
        if (!msgFilter(msg, wParam, lParam))
            return 0;
        if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) && linkNotify(msg, wParam, lParam))
            return 0;
    }
    switch (msg) {
    case WM_CREATE: {
        create();
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The name can be a resource number instead of a pointer, which must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && *cs->lpszName)
            setText(cs->lpszName, false, false);
        // Records the initial text as already known, so that creation does not end with EN_CHANGE.
        lastText_ = text();
        return 0;
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        if (multiLine()) {
            code |= DLGC_WANTALLKEYS;
            // In a dialog Enter goes to the default button unless ES_WANTRETURN; Esc and Tab never stay.
            auto* m = reinterpret_cast<const MSG*>(lParam);
            // lParam carries the key message being asked about, or is null for a general question.
            // Taking DLGC_WANTALLKEYS away hands that key to the dialog.
            if (m && m->message == WM_KEYDOWN &&
                ((m->wParam == VK_RETURN && !(Style() & ES_WANTRETURN)) || m->wParam == VK_ESCAPE || m->wParam == VK_TAB))
                code &= ~LRESULT(DLGC_WANTALLKEYS);
        }
        return code;
    }
    case WM_SETFOCUS:
        Command(EN_SETFOCUS);
        if (selectionHidden_) {
            selectionHidden_ = false;
            applyDefaults();
        }
        return 0;
    case WM_KILLFOCUS:
        Command(EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (edit_)
            edit_->setEnabled(wParam != 0);
        return 0;
    case WM_SETCURSOR:
        // If the parent handled the link, TRUE stops further processing and the cursor stays as it
        // is.
        if (linkNotify(msg, wParam, lParam))
            return TRUE;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_CONTEXTMENU:
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    // ---- input
    case WM_KEYDOWN:
    case WM_KEYUP:
        // New lines and tabs come with their WM_CHAR.
        if (wParam == VK_RETURN || wParam == VK_TAB)
            return 0;
        // Other keys reach the widget here; characters follow separately through WM_CHAR.
        platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
        return 0;
    case WM_CHAR: {
        wchar_t c = wchar_t(wParam);
        // A single-line control has no second paragraph, so Enter is dropped.
        if ((c == L'\r' || c == L'\n') && !multiLine())
            return 0;
        if (c == L'\t' && !multiLine())
            return 0;
        // Only characters that add text are held to the limit. Backspace and other control
        // characters pass, so a full control can still be emptied.
        if (c >= 0x20 || c == L'\r' || c == L'\t') {
            CHARRANGE s = selection();
            // The selection will be replaced, so it does not count: with a limit of 10, 10
            // characters of text and 3 selected, 7 remain and the key is accepted.
            if (!edit_->isReadOnly() && length() - (s.cpMax - s.cpMin) >= limit_) {
                Command(EN_MAXTEXT);
                return 0;
            }
        }
        platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
        // The typed character may have completed, extended or broken an address.
        detectUrls();
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The focus moves before the click is passed on, so EN_SETFOCUS comes ahead of the effects
        // of the click.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
        return 0;

    // ---- text
    case WM_SETTEXT:
        setText(lParam ? std::wstring(reinterpret_cast<LPCWSTR>(lParam)) : std::wstring(), false, false);
        return TRUE;
    case WM_GETTEXT:
        return CopyOut(range(0, -1, true), reinterpret_cast<LPWSTR>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        // Measures the same CR LF text that WM_GETTEXT copies, so it exceeds length() by one for
        // each paragraph break.
        return LRESULT(range(0, -1, true).size());
    case EM_SETTEXTEX: {
        auto* st = reinterpret_cast<const SETTEXTEX*>(wParam);
        // Without a SETTEXTEX the default flags apply and the text is taken as wide characters;
        // 1200 is the Unicode code page.
        DWORD flags = st ? st->flags : ST_DEFAULT;
        UINT cp = st ? st->codepage : 1200;
        std::wstring t;
        if (lParam) {
            if (cp == 1200 || (flags & ST_UNICODE)) {
                t = reinterpret_cast<LPCWSTR>(lParam);
            } else {
                const char* s = reinterpret_cast<const char*>(lParam);
                // RTF in bytes goes straight to InsertRtf(), without a detour through a code page.
                if (std::strncmp(s, "{\\rtf", 5) == 0) {
                    QTextCursor c = edit_->textCursor();
                    if (!(flags & ST_SELECTION)) {
                        doc()->clear();
                        // The old cursor pointed into the text that was just removed.
                        c = QTextCursor(doc());
                    }
                    InsertRtf(c, s, c.charFormat());
                    edit_->setTextCursor(c);
                    detectUrls();
                    return 1;
                }
                // The length of -1 makes the call include the terminator in n. At least one
                // element is kept if the conversion fails, so wcslen() below finds a zero and the
                // text comes out empty.
                int n = MultiByteToWideChar(cp == UINT(-1) ? CP_ACP : cp, 0, s, -1, nullptr, 0);
                t.resize(size_t(std::max(n, 1)));
                MultiByteToWideChar(cp == UINT(-1) ? CP_ACP : cp, 0, s, -1, t.data(), n);
                t.resize(std::wcslen(t.c_str()));
            }
        }
        setText(t, flags & ST_SELECTION, flags & ST_KEEPUNDO);
        return 1;
    }
    case EM_GETTEXTEX: {
        auto* gt = reinterpret_cast<const GETTEXTEX*>(wParam);
        if (!gt || !lParam)
            return 0;
        CHARRANGE s = selection();
        std::wstring t = (gt->flags & GT_SELECTION) ? range(s.cpMin, s.cpMax, gt->flags & GT_USECRLF)
                                                    : range(0, -1, gt->flags & GT_USECRLF);
        // cb is a size in bytes, while CopyOut() is given a number of characters.
        if (gt->codepage == 1200 || gt->codepage == UINT(-1))
            return CopyOut(t, reinterpret_cast<LPWSTR>(lParam), int(gt->cb / sizeof(wchar_t)));
        // One byte is held back for the terminator.
        int n = WideCharToMultiByte(gt->codepage, 0, t.c_str(), int(t.size()), reinterpret_cast<LPSTR>(lParam),
                                    int(gt->cb) - 1, gt->lpDefaultChar, gt->lpUsedDefChar);
        // With cb = 1 the room passed above is 0, and the call then returns the size it would
        // need. The clamp brings that back to 0, so the terminator stays inside the buffer.
        n = std::clamp(n, 0, int(gt->cb) - 1);
        reinterpret_cast<LPSTR>(lParam)[n] = 0;
        return n;
    }
    case EM_GETTEXTLENGTHEX: {
        auto* gl = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
        DWORD flags = gl ? gl->flags : GTL_DEFAULT;
        std::wstring t = range(0, -1, flags & GTL_USECRLF);
        // In another code page the byte count depends on the characters, so the conversion is run
        // without a buffer to measure it.
        if ((flags & GTL_NUMBYTES) && gl && gl->codepage != 1200)
            return WideCharToMultiByte(gl->codepage, 0, t.c_str(), int(t.size()), nullptr, 0, nullptr, nullptr);
        if (flags & GTL_NUMBYTES)
            return LRESULT(t.size() * sizeof(wchar_t));
        return LRESULT(t.size());
    }
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGEW*>(lParam);
        if (!tr || !tr->lpstrText)
            return 0;
        // Both ends are brought into the text, the start not beyond the end. The caller's buffer
        // must have room for b - a characters and a terminator; the message carries no size to
        // check against.
        LONG b = tr->chrg.cpMax < 0 ? length() : std::min(tr->chrg.cpMax, length());
        LONG a = std::clamp<LONG>(tr->chrg.cpMin, 0, b);
        std::wstring t = range(a, b, false);
        std::wmemcpy(tr->lpstrText, t.c_str(), t.size());
        tr->lpstrText[t.size()] = 0;
        return LRESULT(t.size());
    }
    case EM_GETSELTEXT: {
        if (!lParam)
            return 0;
        CHARRANGE s = selection();
        // Breaks are single CRs, so the copy has exactly cpMax - cpMin characters. The caller
        // provides that much room plus the terminator.
        std::wstring t = range(s.cpMin, s.cpMax, false);
        std::wmemcpy(reinterpret_cast<LPWSTR>(lParam), t.c_str(), t.size());
        reinterpret_cast<LPWSTR>(lParam)[t.size()] = 0;
        return LRESULT(t.size());
    }
    case EM_REPLACESEL: {
        std::wstring t = lParam ? std::wstring(reinterpret_cast<LPCWSTR>(lParam)) : std::wstring();
        CHARRANGE s = selection();
        // What is selected makes room: with a limit of 10, a length of 8 and 3 selected, 5
        // characters fit. A longer text is cut to that and EN_MAXTEXT is sent; a negative room
        // cuts it to nothing.
        LONG room = limit_ - (length() - (s.cpMax - s.cpMin));
        if (LONG(t.size()) > room) {
            t.resize(size_t(std::max<LONG>(0, room)));
            Command(EN_MAXTEXT);
        }
        bool undo = doc()->isUndoRedoEnabled();
        if (!wParam)
            doc()->setUndoRedoEnabled(false);
        insertText(t);
        if (!wParam)
            doc()->setUndoRedoEnabled(undo);
        edit_->ensureCursorVisible();
        detectUrls();
        return 0;
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTW:
    case EM_FINDTEXTEX:
    case EM_FINDTEXTEXW: {
        // The extended structure begins like the plain one, so one type serves for all four
        // messages as long as chrgText is left alone for the plain ones.
        auto* ft = reinterpret_cast<FINDTEXTEXW*>(lParam);
        if (!ft || !ft->lpstrText)
            return -1;
        // Breaks in the search text become the separator that text() uses, so a search can span
        // paragraphs.
        QString needle = ToQ(Normalize(ft->lpstrText)).replace('\n', kParagraph);
        const QString& t = text();
        bool down = wParam & FR_DOWN;
        Qt::CaseSensitivity cs = (wParam & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // The search works in Qt positions; results are converted back when they are returned.
        int a = toQt(ft->chrg.cpMin);
        int b = ft->chrg.cpMax < 0 ? int(t.size()) : toQt(ft->chrg.cpMax);
        // A whole word has no letter or digit directly before or after it; the ends of the text
        // count as boundaries.
        auto whole = [&](int p) {
            bool l = p == 0 || !t[p - 1].isLetterOrNumber();
            int e = p + int(needle.size());
            bool r = e >= t.size() || !t[e].isLetterOrNumber();
            return l && r;
        };
        int found = -1;
        // A range that runs forward is searched forward even without FR_DOWN. Upward search needs
        // a cpMax before cpMin.
        if (down || b >= a) {
            // A match must lie entirely inside lo..hi, so one that begins in the range but ends
            // beyond it is not reported.
            int lo = std::min(a, b), hi = std::max(a, b);
            for (int p = t.indexOf(needle, lo, cs); p >= 0 && p + needle.size() <= hi; p = t.indexOf(needle, p + 1, cs))
                if (!(wParam & FR_WHOLEWORD) || whole(p)) {
                    found = p;
                    break;
                }
        } else {
            // Searching up: from cpMin back to cpMax.
            for (int p = t.lastIndexOf(needle, a - int(needle.size()), cs); p >= b; p = t.lastIndexOf(needle, p - 1, cs))
                if (!(wParam & FR_WHOLEWORD) || whole(p)) {
                    found = p;
                    break;
                }
        }
        if (found < 0)
            return -1;
        if (msg == EM_FINDTEXTEX || msg == EM_FINDTEXTEXW)
            ft->chrgText = CHARRANGE{fromQt(found), fromQt(found + int(needle.size()))};
        return fromQt(found);
    }

    // ---- selection
    case EM_EXGETSEL:
        if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam))
            *cr = selection();
        return 0;
    case EM_EXSETSEL: {
        auto* cr = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!cr)
            return 0;
        select(cr->cpMin, cr->cpMax);
        // Replies with the end actually reached, which can lie before the one asked for.
        return selection().cpMax;
    }
    case EM_GETSEL: {
        CHARRANGE s = selection();
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(s.cpMin);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(s.cpMax);
        // The packed reply holds 16 bits per position, so larger ones give -1. The pointers
        // receive the full values in either case.
        return (s.cpMin > 0xFFFF || s.cpMax > 0xFFFF) ? -1 : MAKELONG(s.cpMin, s.cpMax);
    }
    case EM_SETSEL:
        // Goes through select(), so (0, -1) and a start of -1 mean the same as for EM_EXSETSEL.
        select(LONG(wParam), LONG(lParam));
        return 0;
    case EM_SELECTIONTYPE: {
        CHARRANGE s = selection();
        return s.cpMin == s.cpMax ? SEL_EMPTY : SEL_TEXT | (s.cpMax - s.cpMin > 1 ? SEL_MULTICHAR : 0);
    }
    case EM_HIDESELECTION: {
        selectionHidden_ = wParam != 0;
        QPalette pal = edit_->palette();
        if (selectionHidden_) {
            // The selection is made invisible by drawing it in the normal colours; it still exists
            // and can be read or replaced.
            pal.setColor(QPalette::Highlight, pal.color(QPalette::Base));
            pal.setColor(QPalette::HighlightedText, pal.color(QPalette::Text));
            edit_->setPalette(pal);
        } else {
            applyDefaults();
        }
        return 0;
    }
    case EM_SCROLLCARET:
        edit_->ensureCursorVisible();
        return 0;

    // ---- lines
    case EM_GETLINECOUNT:
        return LRESULT(lines().size());
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        // The two messages pass the position in different parameters. A negative one asks for the
        // line where the selection starts.
        LONG cp = msg == EM_LINEFROMCHAR ? LONG(wParam) : LONG(lParam);
        if (cp < 0)
            cp = selection().cpMin;
        return lineOf(cp);
    }
    case EM_LINEINDEX: {
        std::vector<Line> ls = lines();
        // A negative index means the line with the start of the selection; an index past the last
        // line gives -1.
        int line = int(wParam) < 0 ? lineOf(selection().cpMin) : int(wParam);
        return line < int(ls.size()) ? ls[size_t(line)].start : -1;
    }
    case EM_LINELENGTH: {
        std::vector<Line> ls = lines();
        LONG cp = LONG(wParam);
        if (cp < 0)
            cp = selection().cpMin;
        // A position behind the text has no line. Otherwise the index is valid, since a document
        // has at least one paragraph and so lines() is not empty.
        if (cp > length())
            return 0;
        return ls[size_t(lineOf(cp))].length;
    }
    case EM_GETLINE: {
        std::vector<Line> ls = lines();
        auto* buf = reinterpret_cast<LPWSTR>(lParam);
        if (!buf || int(wParam) >= int(ls.size()))
            return 0;
        // The caller puts the capacity of the buffer, in characters, into its first element, so it
        // must be read before the text overwrites it. No terminator is written; the reply tells
        // the length.
        int cap = int(buf[0]);
        const Line& l = ls[wParam];
        std::wstring t = range(l.start, l.start + l.length, false);
        int n = std::min<int>(int(t.size()), cap);
        std::wmemcpy(buf, t.c_str(), size_t(n));
        return n;
    }
    case EM_GETFIRSTVISIBLELINE:
        // The character nearest to the top left corner of the viewport tells which line is shown
        // first.
        return lineOf(fromQt(edit_->cursorForPosition(QPoint(1, 1)).position()));
    case EM_LINESCROLL: {
        QScrollBar* v = edit_->verticalScrollBar();
        // lParam counts lines and wParam characters, while the scroll bars work in pixels. One
        // line of the default font and its average character width serve as units, and setValue()
        // stops at the ends.
        v->setValue(v->value() + int(lParam) * QFontMetrics(doc()->defaultFont()).lineSpacing());
        QScrollBar* hs = edit_->horizontalScrollBar();
        hs->setValue(hs->value() + int(wParam) * QFontMetrics(doc()->defaultFont()).averageCharWidth());
        return multiLine();
    }
    case EM_SCROLL:
    case WM_VSCROLL:
    case WM_HSCROLL: {
        QScrollBar* sb = msg == WM_HSCROLL ? edit_->horizontalScrollBar() : edit_->verticalScrollBar();
        // Kept to work out how far the text really moved, which is less than asked for near an
        // end.
        int before = sb->value();
        switch (LOWORD(wParam)) {
        case SB_LINEUP: sb->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case SB_LINEDOWN: sb->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case SB_PAGEUP: sb->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case SB_PAGEDOWN: sb->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case SB_TOP: sb->setValue(sb->minimum()); break;
        case SB_BOTTOM: sb->setValue(sb->maximum()); break;
        case SB_THUMBPOSITION:
        // The thumb position has just 16 bits in this message; EM_SETSCROLLPOS takes full values.
        case SB_THUMBTRACK: sb->setValue(HIWORD(wParam)); break;
        default: break;
        }
        // The minimum of 1 keeps the division below from dividing by zero. A move of 45 pixels
        // with lines of 15 is reported as 3.
        int step = std::max(1, QFontMetrics(doc()->defaultFont()).lineSpacing());
        return msg == EM_SCROLL ? MAKELONG((sb->value() - before) / step, TRUE) : 0;
    }
    case EM_POSFROMCHAR: {
        // Rich edit: wParam points at the POINTL to fill; an Edit-style call has the index there.
        bool editStyle = wParam < 0x10000;
        LONG cp = editStyle ? LONG(wParam) : LONG(lParam);
        QTextCursor c(doc());
        // The index is held inside the text, so a position past the end gives the place behind the
        // last character.
        c.setPosition(toQt(std::clamp<LONG>(cp, 0, length())));
        QRect r = edit_->cursorRect(c);
        // cursorRect() is relative to the viewport, while the caller expects coordinates of the
        // control.
        QPoint p = edit_->viewport()->mapTo(edit_, r.topLeft());
        if (editStyle)
            return MAKELONG(p.x(), p.y());
        auto* pt = reinterpret_cast<POINT*>(wParam);
        pt->x = p.x();
        pt->y = p.y();
        return 0;
    }
    case EM_CHARFROMPOS: {
        // Rich edit: lParam points at a POINTL; Edit-style: packed coordinates.
        bool pointer = ULONG_PTR(lParam) > 0xFFFFFFFFull;
        // The packed form holds two signed 16-bit values, so points left of or above the control
        // stay negative.
        POINT pt = pointer ? *reinterpret_cast<const POINT*>(lParam) : POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        QPoint vp = edit_->viewport()->mapFrom(edit_, QPoint(pt.x, pt.y));
        LONG cp = fromQt(edit_->cursorForPosition(vp).position());
        // The Edit form packs the character into the low word and its line into the high word; the
        // rich edit form returns the bare position.
        return pointer ? LRESULT(cp) : MAKELONG(cp, lineOf(cp));
    }
    case EM_GETSCROLLPOS:
        if (auto* pt = reinterpret_cast<POINT*>(lParam))
            *pt = POINT{edit_->horizontalScrollBar()->value(), edit_->verticalScrollBar()->value()};
        return 1;
    case EM_SETSCROLLPOS:
        if (auto* pt = reinterpret_cast<const POINT*>(lParam)) {
            edit_->horizontalScrollBar()->setValue(pt->x);
            edit_->verticalScrollBar()->setValue(pt->y);
        }
        return 1;

    // ---- formats
    case EM_SETCHARFORMAT:
        return setFormat(wParam, reinterpret_cast<const CHARFORMATW*>(lParam));
    case EM_GETCHARFORMAT:
        return getFormat(wParam, reinterpret_cast<CHARFORMATW*>(lParam));
    case EM_SETPARAFORMAT:
        return setPara(reinterpret_cast<const PARAFORMAT*>(lParam));
    case EM_GETPARAFORMAT:
        return getPara(reinterpret_cast<PARAFORMAT*>(lParam));
    case EM_SETBKGNDCOLOR: {
        // The reply is a real colour, even if the system colour was in use.
        COLORREF old = bk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bk_;
        bk_ = wParam ? CLR_DEFAULT : COLORREF(lParam);
        applyDefaults();
        return LRESULT(old);
    }
    case EM_SETFONTSIZE: {
        // The low word is a signed number of points, at 20 twips each: 180 twips with a change of
        // 2 become 220. The result does not go below 20, one point. Each run changes from its own
        // size, so mixed sizes keep their differences, and without a selection no text changes.
        int delta = int(short(wParam));
        QTextCursor c = edit_->textCursor();
        editFormats(c.selectionStart(), c.selectionEnd(), [&](QTextCharFormat& f) {
            int tw = f.hasProperty(kTwipsProp) ? f.intProperty(kTwipsProp) : int(defaults_.yHeight);
            SetFormatTwips(f, std::max(20, tw + delta * 20));
        });
        return TRUE;
    }

    // ---- settings
    case EM_SETEVENTMASK: {
        DWORD old = eventMask_;
        eventMask_ = DWORD(lParam);
        return LRESULT(old);
    }
    case EM_GETEVENTMASK:
        return LRESULT(eventMask_);
    case EM_SETREADONLY:
        // Read-only is held in three places, the widget, options_ and the window style, and they
        // are set together here.
        edit_->setReadOnly(wParam != 0);
        if (wParam) {
            options_ |= ECO_READONLY;
            SetWindowLongW(hwnd, GWL_STYLE, LONG(Style() | ES_READONLY));
        } else {
            options_ &= ~DWORD(ECO_READONLY);
            SetWindowLongW(hwnd, GWL_STYLE, LONG(Style() & ~DWORD(ES_READONLY)));
        }
        return TRUE;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        LONG n = msg == EM_LIMITTEXT ? LONG(wParam) : LONG(lParam);
        // Zero or less asks for the default, which differs between the messages: practically
        // unlimited for EM_LIMITTEXT, 65536 for EM_EXLIMITTEXT. Text already longer is not cut.
        limit_ = n <= 0 ? (msg == EM_LIMITTEXT ? 0x7FFFFFFE : 65536) : int(n);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return limit_;
    case EM_SETOPTIONS: {
        DWORD o = DWORD(lParam);
        switch (wParam) {
        case ECOOP_SET: options_ = o; break;
        case ECOOP_OR: options_ |= o; break;
        case ECOOP_AND: options_ &= o; break;
        case ECOOP_XOR: options_ ^= o; break;
        default: break;
        }
        // Read-only is the one option acted on here; the other bits are stored for EM_GETOPTIONS.
        edit_->setReadOnly(options_ & ECO_READONLY);
        return LRESULT(options_);
    }
    case EM_GETOPTIONS:
        return LRESULT(options_);
    case EM_SETUNDOLIMIT:
        undoLimit_ = int(wParam);
        // The number itself does not bound the history; what counts is whether it is above 0.
        // setText() tests it again before it turns undo back on.
        doc()->setUndoRedoEnabled(undoLimit_ > 0);
        return undoLimit_;
    case EM_UNDO:
        // Checked first because QTextEdit::undo() does not say whether it did something.
        if (!doc()->isUndoAvailable())
            return FALSE;
        edit_->undo();
        return TRUE;
    case EM_REDO:
        if (!doc()->isRedoAvailable())
            return FALSE;
        edit_->redo();
        return TRUE;
    case EM_CANUNDO:
        return doc()->isUndoAvailable();
    case EM_CANREDO:
        return doc()->isRedoAvailable();
    case EM_EMPTYUNDOBUFFER:
        doc()->clearUndoRedoStacks();
        return 0;
    case EM_STOPGROUPTYPING:
        return 0;
    case EM_GETMODIFY:
        return doc()->isModified();
    case EM_SETMODIFY:
        doc()->setModified(wParam != 0);
        return 0;
    case EM_SETTARGETDEVICE:
        // 1 turns wrapping off, 0 wraps at the window, and other values are a line width in twips:
        // 9000 become 600 pixels.
        if (lParam == 1) {
            edit_->setLineWrapMode(QTextEdit::NoWrap);
        } else if (lParam == 0) {
            edit_->setLineWrapMode(QTextEdit::WidgetWidth);
        } else {
            edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
            edit_->setLineWrapColumnOrWidth(int(lParam / 15));
        }
        return TRUE;
    case EM_SETTEXTMODE:
        // Success is reported for an empty control only. No mode is stored, and EM_GETTEXTMODE
        // gives a fixed answer.
        return length() == 0 ? 0 : 1;
    case EM_GETTEXTMODE:
        return TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
    case EM_AUTOURLDETECT:
        autoUrl_ = wParam != 0;
        if (!autoUrl_) {
            // Removing the marks is not an edit by the user, so the modified flag is kept. It must
            // happen here, since detectUrls() returns at once when detection is off.
            bool wasModified = doc()->isModified();
            editFormats(0, doc()->characterCount() - 1, [](QTextCharFormat& f) {
                if (f.boolProperty(kAutoLinkProp)) {
                    f.clearProperty(kAutoLinkProp);
                    // Clearing the colour and underline belongs to dropping the mark; otherwise
                    // the text would go on looking like a link.
                    f.clearForeground();
                    f.setFontUnderline(false);
                    f.setAnchor(false);
                }
            });
            doc()->setModified(wasModified);
        }
        detectUrls();
        return 0;
    case EM_GETAUTOURLDETECT:
        return autoUrl_;
    case EM_CANPASTE:
        // Asks for text because that is what RichTextEdit accepts when pasting.
        return QGuiApplication::clipboard() && QGuiApplication::clipboard()->mimeData() &&
               QGuiApplication::clipboard()->mimeData()->hasText();
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc)
            return 0;
        if (msg == EM_GETRECT) {
            RECT client{};
            GetClientRect(hwnd, &client);
            QMargins m = edit_->contentsMargins();
            *rc = RECT{client.left + 1 + m.left(), client.top + 1 + m.top(), client.right - 1 - m.right(),
                       client.bottom - 1 - m.bottom()};
        } else {
            RECT client{};
            GetClientRect(hwnd, &client);
            // Turns the rectangle into distances from the client edges. One pixel is taken off, as
            // the document margin set in create() already adds one: a left of 11 gives a margin of
            // 10. A rectangle reaching outside the client area gives 0.
            edit_->setMargins(std::max<LONG>(0, rc->left - client.left - 1), std::max<LONG>(0, rc->top - client.top - 1),
                              std::max<LONG>(0, client.right - rc->right - 1), std::max<LONG>(0, client.bottom - rc->bottom - 1));
        }
        return 0;
    }
    case EM_SETMARGINS:
        edit_->setMargins((wParam & EC_LEFTMARGIN) ? LOWORD(lParam) : 0, 0, (wParam & EC_RIGHTMARGIN) ? HIWORD(lParam) : 0, 0);
        return 0;
    case EM_REQUESTRESIZE:
        if (eventMask_ & ENM_REQUESTRESIZE) {
            REQRESIZE rr{};
            QSizeF s = doc()->size();
            RECT client{};
            GetClientRect(hwnd, &client);
            // Proposes the present width with the height of the laid-out text plus 2 pixels.
            // Resizing is left to the parent.
            rr.rc = RECT{0, 0, client.right, LONG(s.height()) + 2};
            Notify(EN_REQUESTRESIZE, &rr.nmhdr);
        }
        return 0;
    case EM_STREAMIN:
        return streamIn(wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
        return streamOut(wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    // These are accepted without effect; 0 is the reply to each of them.
    case EM_SETWORDBREAKPROC:
    case EM_SETWORDBREAKPROCEX:
    case EM_SETOLECALLBACK:
    case EM_SETPALETTE:
    case EM_SETLANGOPTIONS:
    case EM_SETEDITSTYLE:
    case EM_SETIMECOLOR:
    case EM_SETIMEOPTIONS:
    case EM_SETPUNCTUATION:
    case EM_SETWORDWRAPMODE:
        return 0;
    case EM_GETZOOM:
        // Zero for both parts of the ratio means no zoom, which fits EM_SETZOOM refusing to set
        // one.
        if (wParam)
            *reinterpret_cast<int*>(wParam) = 0;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = 0;
        return TRUE;
    case EM_SETZOOM:
        return FALSE;
    case WM_CUT:
        edit_->cut();
        return 0;
    case WM_COPY:
        edit_->copy();
        return 0;
    case WM_PASTE:
        edit_->paste();
        // Pasted text can contain addresses, and the paste does not pass through WM_CHAR.
        detectUrls();
        return 0;
    case WM_CLEAR:
        // The cursor is a copy but edits the shared document. Without a selection this does
        // nothing.
        edit_->textCursor().removeSelectedText();
        return 0;
    case WM_UNDO:
        edit_->undo();
        return TRUE;
    default:
        // Input without a case of its own, such as mouse moves, is passed to the widget. It has
        // already been through the filter and the link check above.
        if (input) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<RichEdit>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
