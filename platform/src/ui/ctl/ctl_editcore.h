// The edit-control rules shared by "Edit" and the edit field of "ComboBox":
// Windows' character positions over a Qt text widget, typing with ES_NUMBER,
// ES_UPPERCASE/LOWERCASE, the text limit and EN_MAXTEXT, selection with EM_SETSEL's
// rules, clipboard and undo, and change notifications for user and program edits.
//
// Positions: Windows counts characters of its text, where a multi-line control's
// line break is "\r\n" (two characters); Qt counts UTF-16 units of a text whose
// line break is "\n". Everything here speaks Windows' positions outside and Qt's inside.
#pragma once

#include "ui/ctl/ctl_internal.h"

#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform::ui::ctl {

// The Qt widget an edit engine drives (positions in Qt units).
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual QWidget* widget() const = 0;
    virtual bool multiLine() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;  // forgets undo, caret at the start
    virtual int anchor() const = 0;
    virtual int cursor() const = 0;
    virtual void select(int anchor, int cursor) = 0;
    virtual void insert(const QString& text) = 0;   // replaces the selection (undoable)
    virtual void deletePrevious() = 0;               // what Backspace does
    virtual bool readOnly() const = 0;
    virtual void setReadOnly(bool on) = 0;
    virtual void undo() = 0;
    virtual bool canUndo() const = 0;
    virtual void clearUndo() = 0;
    virtual void ensureCaretVisible() = 0;
};

std::unique_ptr<TextBox> MakeLineBox(QLineEdit* edit);
std::unique_ptr<TextBox> MakePlainBox(QPlainTextEdit* edit);

class EditEngine {
public:
    EditEngine(HWND hwnd, std::unique_ptr<TextBox> box);

    HWND hwnd;
    std::unique_ptr<TextBox> box;
    UINT limit = 30000;            // characters the user may enter
    bool modify = false;           // EM_GETMODIFY
    std::function<DWORD()> esStyle;           // the ES_* bits in effect
    std::function<void(bool user)> changed;   // after the text changed
    std::function<void()> maxText;            // the user hit the limit
    std::function<int()> textRoom;            // pixels a line may take (formatting rectangle)

    bool multi() const { return box->multiLine(); }
    std::wstring winText() const;
    int winLength() const;
    int toWin(int qtPos) const;
    int toQt(int winPos) const;

    // Program changes.
    void setText(const QString& text, bool notify = true);  // WM_SETTEXT (modify cleared)
    void replaceSel(const QString& text, bool canUndo);     // EM_REPLACESEL
    // Selection in Windows' positions: ordered start/end, and EM_SETSEL's rules.
    void getSel(int* start, int* end) const;
    void setSel(int start, int end);
    void selectAll();

    // What the user does.
    void typeChar(char32_t ch);
    void backspace();
    void cut();
    void copy();
    void paste();
    void clear();
    void undo();
    void clearUndo();
    // Hook for changes Qt made on its own (keys handed to the widget).
    void qtChanged();

    // Lines (logical lines: "\r\n" separates them).
    int lineCount() const;
    int lineIndex(int line) const;        // -1: the caret's line; -1 returned past the end
    int lineFromChar(int ch) const;       // -1: the line of the selection start
    int lineLength(int ch) const;         // -1: unselected characters on the selected lines
    std::wstring line(int index) const;

    // Composed (input method) text shown in the widget must go when the composition
    // is committed as WM_CHARs; call once the widget is hosted.
    void guardPreedit();

    bool suppressed() const { return suppress_ > 0; }
    // Changes made while quiet are the program's (no notification, modify untouched).
    void quiet(bool on) { suppress_ += on ? 1 : -1; }

private:
    template <class F>
    void edit(bool user, bool evenIfReadOnly, F&& f);
    QString fitToLimit(QString text, bool* truncated) const;
    int suppress_ = 0;
};

// Shared keyboard handling: true when the key was the edit's own (not for the widget).
bool EditKeyDown(EditEngine& e, WPARAM vk);
// WM_CHAR: control characters (Ctrl+C/V/X/Z/A, Backspace, Enter, Tab) and typing.
void EditChar(EditEngine& e, WPARAM ch);

} // namespace platform::ui::ctl
