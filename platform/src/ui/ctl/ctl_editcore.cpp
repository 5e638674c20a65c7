// The edit-control rules over QLineEdit / QPlainTextEdit (see ctl_editcore.h).
#include "ui/ctl/ctl_editcore.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cwctype>

namespace platform::ui::ctl {

namespace editcore_impl {

// Gives a Qt text widget the behaviour of a Windows edit control. Two adapters hide whether the
// widget is a QLineEdit or a QPlainTextEdit; the engine drives them in Qt positions, while its
// selection and line methods speak Windows positions, converted by toWin and toQt. A key goes to
// EditKeyDown and its character to EditChar, which calls the engine or sends the window a
// clipboard message. User edits check read-only and run inside edit, which holds a suppression
// counter up so the widget's own change signals are ignored and one notification follows.
class LineBox : public TextBox {
public:
    explicit LineBox(QLineEdit* e) : e_(e) {}
    QWidget* widget() const override { return e_; }
    bool multiLine() const override { return false; }
    QString text() const override { return e_->text(); }
    void setText(const QString& t) override
    {
        e_->setText(t);
        e_->setCursorPosition(0);
    }
    int cursor() const override { return e_->cursorPosition(); }
    // QLineEdit exposes the selection and the caret but no anchor, so the anchor is the selection
    // end away from the caret. With 2 to 5 selected and the caret at 2 the result is 5; with the
    // caret at 5 it is 2.
    int anchor() const override
    {
        if (!e_->hasSelectedText())
            return e_->cursorPosition();
        int s = e_->selectionStart(), len = e_->selectionLength();
        return e_->cursorPosition() == s ? s + len : s;
    }
    void select(int a, int c) override
    {
        if (a == c)
            e_->setCursorPosition(c);
        else
            e_->setSelection(a, c - a);
    }
    void insert(const QString& t) override { e_->insert(t); }
    void deletePrevious() override { e_->backspace(); }
    bool readOnly() const override { return e_->isReadOnly(); }
    void setReadOnly(bool on) override { e_->setReadOnly(on); }
    void undo() override { e_->undo(); }
    bool canUndo() const override { return e_->isUndoAvailable(); }
    void clearUndo() override
    {
        // QLineEdit forgets its history when its text is set.
        int a = anchor(), c = cursor();
        // Signals stay blocked because the text ends up the same. The earlier blocking state is
        // put back, not simply false, in case a caller had blocked them already.
        bool blocked = e_->blockSignals(true);
        e_->setText(e_->text());
        select(a, c);
        e_->blockSignals(blocked);
    }
    void ensureCaretVisible() override {}

private:
    QLineEdit* e_;
};

class PlainBox : public TextBox {
public:
    explicit PlainBox(QPlainTextEdit* e) : e_(e) {}
    QWidget* widget() const override { return e_; }
    bool multiLine() const override { return true; }
    QString text() const override { return e_->toPlainText(); }
    void setText(const QString& t) override
    {
        e_->setPlainText(t);
        QTextCursor c = e_->textCursor();
        c.setPosition(0);
        e_->setTextCursor(c);
    }
    int cursor() const override { return e_->textCursor().position(); }
    int anchor() const override { return e_->textCursor().anchor(); }
    void select(int a, int c) override
    {
        QTextCursor tc(e_->document());
        // characterCount includes the final paragraph separator, so the last valid position is one
        // less: an empty document counts 1 and allows only 0.
        int n = e_->document()->characterCount() - 1;
        tc.setPosition(std::clamp(a, 0, std::max(0, n)));
        tc.setPosition(std::clamp(c, 0, std::max(0, n)), QTextCursor::KeepAnchor);
        e_->setTextCursor(tc);
    }
    void insert(const QString& t) override
    {
        // textCursor returns a copy, so it is handed back after the edit to move the widget's
        // caret. insertText replaces the selection, so an empty string just deletes it, which cut
        // and clear rely on.
        QTextCursor tc = e_->textCursor();
        tc.insertText(t);
        e_->setTextCursor(tc);
    }
    void deletePrevious() override
    {
        QTextCursor tc = e_->textCursor();
        if (tc.hasSelection())
            tc.removeSelectedText();
        else
            tc.deletePreviousChar();
        e_->setTextCursor(tc);
    }
    bool readOnly() const override { return e_->isReadOnly(); }
    void setReadOnly(bool on) override { e_->setReadOnly(on); }
    void undo() override { e_->undo(); }
    bool canUndo() const override { return e_->document()->isUndoAvailable(); }
    void clearUndo() override { e_->document()->clearUndoRedoStacks(); }
    void ensureCaretVisible() override { e_->ensureCursorVisible(); }

private:
    QPlainTextEdit* e_;
};

// The window's input path takes committed text away from the widget (it comes
// back as WM_CHARs), so the widget would keep showing the composition; clear it
// first. Installed after the input path's own filter, so it sees the event first.
class PreeditGuard : public QObject {
public:
    explicit PreeditGuard(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::InputMethod || sending_)
            return false;
        auto* ie = static_cast<QInputMethodEvent*>(e);
        if (!ie->commitString().isEmpty() && composing_) {
            // The empty event passes through this same filter, and the flag stops it from being
            // handled a second time. It carries no preedit text, so the widget drops the
            // composition before the commit goes on.
            sending_ = true;
            QInputMethodEvent clear;
            QCoreApplication::sendEvent(o, &clear);
            sending_ = false;
        }
        composing_ = !ie->preeditString().isEmpty();
        return false;
    }

private:
    bool composing_ = false;
    bool sending_ = false;
};

bool IsHigh(QChar c)
{
    return c.isHighSurrogate();
}

} // namespace editcore_impl

std::unique_ptr<TextBox> MakeLineBox(QLineEdit* edit)
{
    return std::make_unique<editcore_impl::LineBox>(edit);
}

std::unique_ptr<TextBox> MakePlainBox(QPlainTextEdit* edit)
{
    return std::make_unique<editcore_impl::PlainBox>(edit);
}

EditEngine::EditEngine(HWND h, std::unique_ptr<TextBox> b) : hwnd(h), box(std::move(b)) {}

void EditEngine::guardPreedit()
{
    QWidget* w = box->widget();
    w->installEventFilter(new editcore_impl::PreeditGuard(w));
}

// Writes one wchar_t per code point, so a surrogate pair becomes a single character, and toWin and
// toQt count it as one to match. In a multi-line box "a\nb" gives four characters.
std::wstring EditEngine::winText() const
{
    QString t = box->text();
    std::wstring out;
    out.reserve(size_t(t.size()));
    for (char32_t cp : t.toUcs4()) {
        if (cp == U'\n' && multi())
            out.push_back(L'\r');
        out.push_back(wchar_t(cp));
    }
    return out;
}

int EditEngine::winLength() const
{
    return toWin(int(box->text().size()));
}

// Walks the text from the start. In a multi-line "a\nb", Qt position 2 becomes 1 + 2 = 3. A
// position past the end gives the full length, and one inside a surrogate pair counts the pair as
// passed.
int EditEngine::toWin(int q) const
{
    QString t = box->text();
    bool crlf = multi();
    int w = 0;
    for (int i = 0; i < q && i < t.size();) {
        QChar c = t[i];
        if (editcore_impl::IsHigh(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            i += 2;
            w += 1;
        } else {
            w += (crlf && c == QLatin1Char('\n')) ? 2 : 1;
            i += 1;
        }
    }
    return w;
}

// Inverse of toWin. In a multi-line "a\nb", Windows position 3 gives 2, while 2 lies between \r
// and \n and is pulled back to 1. Positions past the end stop at the text's size.
int EditEngine::toQt(int w) const
{
    QString t = box->text();
    bool crlf = multi();
    int q = 0, cw = 0;
    while (q < t.size() && cw < w) {
        QChar c = t[q];
        int adv = 1, wadv = 1;
        if (editcore_impl::IsHigh(c) && q + 1 < t.size() && t[q + 1].isLowSurrogate())
            adv = 2;
        else if (crlf && c == QLatin1Char('\n'))
            wadv = 2;
        if (cw + wadv > w)
            break;  // inside "\r\n": before the break
        cw += wadv;
        q += adv;
    }
    return q;
}

// The text is compared before and after, so an action that leaves it the same, such as Backspace
// at the start, neither sets modify nor notifies. A read-only box is opened just for f and closed
// again before changed runs.
template <class F>
void EditEngine::edit(bool user, bool evenIfReadOnly, F&& f)
{
    QString before = box->text();
    ++suppress_;
    bool ro = box->readOnly();
    if (ro && evenIfReadOnly)
        box->setReadOnly(false);
    f();
    if (ro && evenIfReadOnly)
        box->setReadOnly(true);
    --suppress_;
    if (box->text() != before) {
        modify = true;
        if (changed)
            changed(user);
    }
}

// Unlike edit, this does not compare texts: with notify set, changed runs even when the new text
// equals the old. modify is cleared before that call, so the callback sees an unmodified control.
// The limit is not applied here.
void EditEngine::setText(const QString& text, bool notify)
{
    QString t = text;
    if (multi()) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    ++suppress_;
    box->setText(t);
    --suppress_;
    modify = false;
    if (notify && changed)
        changed(false);
}

// The insert runs even when nothing fits, so the selection is removed then, where paste would keep
// it. Without canUndo the whole undo history goes, not just this step.
void EditEngine::replaceSel(const QString& text, bool canUndo)
{
    QString t = text;
    if (multi())
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool truncated = false;
    t = fitToLimit(t, &truncated);
    edit(false, true, [&] { box->insert(t); });
    if (!canUndo)
        box->clearUndo();
    if (truncated && maxText)
        maxText();
}

void EditEngine::getSel(int* start, int* end) const
{
    int a = toWin(box->anchor()), c = toWin(box->cursor());
    if (start)
        *start = std::min(a, c);
    if (end)
        *end = std::max(a, c);
}

// A start of -1 drops the selection and leaves the caret in place. A negative end means the end of
// the text, so (0, -1) selects everything. start becomes the anchor and end the caret, so a start
// above end selects backwards.
void EditEngine::setSel(int start, int end)
{
    if (start == -1) {
        int c = box->cursor();
        box->select(c, c);
        return;
    }
    int len = winLength();
    if (end < 0)
        end = len;
    start = std::clamp(start, 0, len);
    end = std::clamp(end, 0, len);
    box->select(toQt(start), toQt(end));
}

void EditEngine::selectAll()
{
    setSel(0, -1);
}

QString EditEngine::fitToLimit(QString text, bool* truncated) const
{
    int s = 0, e = 0;
    getSel(&s, &e);
    // The selection is about to be replaced, so its characters count as free: with limit 10,
    // length 9 and 2 selected, room is 10 - 7 = 3. Of a multi-line "ab\nc" only "ab" is then
    // returned, as the break needs two and would reach 4.
    long room = long(limit) - long(winLength() - (e - s));
    *truncated = false;
    if (room < 0)
        room = 0;
    long used = 0;
    int q = 0;
    while (q < text.size()) {
        QChar c = text[q];
        int adv = (c.isHighSurrogate() && q + 1 < text.size() && text[q + 1].isLowSurrogate()) ? 2 : 1;
        int wadv = (multi() && c == QLatin1Char('\n')) ? 2 : 1;
        if (used + wadv > room) {
            *truncated = true;
            break;
        }
        used += wadv;
        q += adv;
    }
    return text.left(q);
}

void EditEngine::typeChar(char32_t ch)
{
    if (box->readOnly())
        return;
    DWORD es = esStyle ? esStyle() : 0;
    // Characters below 0x20 skip the digit test, so the line break and tab from EditChar still get
    // in.
    if ((es & ES_NUMBER) && ch >= 0x20 && !(ch >= U'0' && ch <= U'9')) {
        MessageBeep(MB_OK);
        return;
    }
    if (es & ES_UPPERCASE)
        ch = char32_t(std::towupper(wint_t(ch)));
    else if (es & ES_LOWERCASE)
        ch = char32_t(std::towlower(wint_t(ch)));
    QString ins = QString::fromUcs4(&ch, 1);
    bool truncated = false;
    if (fitToLimit(ins, &truncated).isEmpty() || truncated) {
        if (maxText)
            maxText();
        return;
    }
    if (!multi() && !(es & ES_AUTOHSCROLL)) {
        // Without ES_AUTOHSCROLL the text must fit the control's width.
        QWidget* w = box->widget();
        auto* le = qobject_cast<QLineEdit*>(w);
        QString t = box->text();
        int a = std::min(box->anchor(), box->cursor()), b = std::max(box->anchor(), box->cursor());
        // Measures the line as it would read after the edit, with the selection already replaced,
        // so typing over a selection can succeed in a full field. A refusal is reported through
        // maxText, as with the limit.
        QString next = t.left(a) + ins + t.mid(b);
        QFontMetrics fm(w->font());
        int room = textRoom ? textRoom()
                            : w->width() - (le ? le->textMargins().left() + le->textMargins().right() : 0) - 4;
        if (fm.horizontalAdvance(next) > room) {
            if (maxText)
                maxText();
            return;
        }
    }
    edit(true, false, [&] { box->insert(ins); });
}

void EditEngine::backspace()
{
    if (box->readOnly())
        return;
    edit(true, false, [&] { box->deletePrevious(); });
}

void EditEngine::copy()
{
    DWORD es = esStyle ? esStyle() : 0;
    if (es & ES_PASSWORD)
        return;
    int a = std::min(box->anchor(), box->cursor()), b = std::max(box->anchor(), box->cursor());
    if (a == b)
        return;
    QString sel = box->text().mid(a, b - a);
    if (multi())
        sel.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QGuiApplication::clipboard()->setText(sel);
}

void EditEngine::cut()
{
    DWORD es = esStyle ? esStyle() : 0;
    if (box->readOnly() || (es & ES_PASSWORD))
        return;
    if (box->anchor() == box->cursor())
        return;
    copy();
    edit(true, false, [&] { box->insert(QString()); });
}

void EditEngine::clear()
{
    if (box->readOnly() || box->anchor() == box->cursor())
        return;
    edit(true, false, [&] { box->insert(QString()); });
}

void EditEngine::paste()
{
    if (box->readOnly())
        return;
    QString t = QGuiApplication::clipboard()->text();
    if (t.isEmpty())
        return;
    if (multi()) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    } else {
        // A single-line control takes the first line.
        int cut = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (cut >= 0)
            t.truncate(cut);
    }
    DWORD es = esStyle ? esStyle() : 0;
    // Case is changed before the limit is applied because it can lengthen the text: "ß" in upper
    // case is "SS".
    if (es & ES_UPPERCASE)
        t = t.toUpper();
    else if (es & ES_LOWERCASE)
        t = t.toLower();
    bool truncated = false;
    t = fitToLimit(t, &truncated);
    if (!t.isEmpty())
        edit(true, false, [&] { box->insert(t); });
    if (truncated && maxText)
        maxText();
}

void EditEngine::undo()
{
    if (box->readOnly() || !box->canUndo())
        return;
    edit(true, false, [&] { box->undo(); });
}

void EditEngine::clearUndo()
{
    ++suppress_;
    box->clearUndo();
    --suppress_;
}

// While an engine edit or a quiet(true) stretch holds the counter above zero this does nothing,
// since edit reports its own change. What gets past counts as the user's.
void EditEngine::qtChanged()
{
    if (suppress_)
        return;
    modify = true;
    if (changed)
        changed(true);
}

// ---- lines --------------------------------------------------------------------------------------------
int EditEngine::lineCount() const
{
    if (!multi())
        return 1;
    return int(box->text().count(QLatin1Char('\n'))) + 1;
}

int EditEngine::lineFromChar(int ch) const
{
    if (!multi())
        return 0;
    if (ch < 0) {
        int s = 0;
        getSel(&s, nullptr);
        ch = s;
    }
    std::wstring t = winText();
    ch = std::min<int>(ch, int(t.size()));
    int line = 0;
    for (int i = 0; i < ch; ++i)
        if (t[size_t(i)] == L'\n')
            ++line;
    return line;
}

int EditEngine::lineIndex(int line) const
{
    if (line < 0)
        line = lineFromChar(toWin(box->cursor()));
    if (!multi())
        return line == 0 ? 0 : -1;
    std::wstring t = winText();
    if (line == 0)
        return 0;
    int seen = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == L'\n' && ++seen == line)
            return int(i + 1);
    }
    return -1;
}

std::wstring EditEngine::line(int index) const
{
    std::wstring t = winText();
    if (!multi())
        return t;
    int start = lineIndex(index);
    if (start < 0)
        return std::wstring();
    size_t end = t.find(L"\r\n", size_t(start));
    if (end == std::wstring::npos)
        end = t.size();
    return t.substr(size_t(start), end - size_t(start));
}

int EditEngine::lineLength(int ch) const
{
    if (!multi())
        return winLength();
    if (ch >= 0) {
        if (ch > winLength())
            return 0;
        return int(line(lineFromChar(ch)).size());
    }
    // Counts what stays unselected on the first and last selected lines. In "abcd\r\nefgh" with 2
    // to 8 selected, 2 characters precede the selection and 10 - 8 = 2 follow it, so the result is
    // 4.
    int s = 0, e = 0;
    getSel(&s, &e);
    int l1 = lineFromChar(s), l2 = lineFromChar(e);
    int start1 = lineIndex(l1);
    int end2 = lineIndex(l2) + int(line(l2).size());
    return (s - start1) + (end2 - e);
}

// ---- keys --------------------------------------------------------------------------------------------
bool EditKeyDown(EditEngine& e, WPARAM vk)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
    case VK_INSERT:
        if (shift && !ctrl)
            SendMessageW(e.hwnd, WM_PASTE, 0, 0);
        else if (ctrl && !shift)
            SendMessageW(e.hwnd, WM_COPY, 0, 0);
        return true;
    case VK_DELETE:
        if (shift && !ctrl) {
            SendMessageW(e.hwnd, WM_CUT, 0, 0);
            return true;
        }
        return false;
    case VK_BACK:
    case VK_RETURN:
    case VK_TAB:
    case VK_ESCAPE:
        return true;  // their characters do the work (WM_CHAR), or nothing does
    default:
        // Ctrl+letters come back as control characters (Ctrl+C, Ctrl+V...).
        return ctrl && vk >= 'A' && vk <= 'Z';
    }
}

void EditChar(EditEngine& e, WPARAM ch)
{
    switch (ch) {
    case 0x08:
        e.backspace();
        return;
    case 0x01:
        e.selectAll();
        return;
    case 0x03:
        SendMessageW(e.hwnd, WM_COPY, 0, 0);
        return;
    case 0x16:
        SendMessageW(e.hwnd, WM_PASTE, 0, 0);
        return;
    case 0x18:
        SendMessageW(e.hwnd, WM_CUT, 0, 0);
        return;
    case 0x1A:
        SendMessageW(e.hwnd, WM_UNDO, 0, 0);
        return;
    // Enter may arrive as \r or \n; both are stored as the single \n of the Qt text, which
    // fitToLimit counts as two towards the limit.
    case '\r':
    case '\n':
        if (e.multi())
            e.typeChar(U'\n');
        return;
    case '\t':
        if (e.multi())
            e.typeChar(U'\t');
        return;
    default:
        if (ch < 0x20 || ch == 0x7F)
            return;
        e.typeChar(char32_t(ch));
        return;
    }
}

} // namespace platform::ui::ctl
