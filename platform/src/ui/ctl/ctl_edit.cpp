// "Edit": a hosted QLineEdit (single line) or QPlainTextEdit (ES_MULTILINE).
// Keys and mouse reach the window procedure first (so subclasses filter them);
// typing, the clipboard and the text limit follow the edit control's rules
// (ctl_editcore), the rest of the keys and the mouse go on to the widget.
#include "ui/ctl/ctl_editcore.h"

#include "core/core_internal.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextDocument>
#include <QTextOption>

namespace platform::ui::ctl {

namespace edit_impl {

// The password character of a QLineEdit comes from its style.
class PasswordStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of base, so the caller must pass a style of its own and not the
    // shared one from ApplyClassicLook.
    PasswordStyle(QStyle* base, wchar_t ch) : QProxyStyle(base), ch_(ch) {}
    // Answers just the hint for the password character and leaves the others to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return int(ch_);
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    wchar_t ch_;
};

// QPlainTextEdit with its viewport margins reachable (EM_SETMARGINS).
class PlainEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::setViewportMargins;
};

// QLineEdit with its caret rectangle reachable (where scrolled text sits).
class LineEdit : public QLineEdit {
public:
    using QLineEdit::cursorRect;
};

// QLineEdit (Qt 6.4) draws its text line 2 pixels inside its text margins and keeps
// the caret rectangle 5 pixels left of the caret; a right-aligned line ends 2 pixels
// short of the line's end and a centred one is placed by (used - width) / 2 with a
// used width one more than the text's.
constexpr int kQtLineInset = 2;
// LinePos adds this to the caret rectangle's x to get the caret's real position.
constexpr int kQtCaretRectLead = 5;

// Allocated in WM_NCCREATE, filled by Create in WM_CREATE and deleted in WM_NCDESTROY. After
// Create exactly one of line and plain is set, and that choice tells the single-line and
// multi-line cases apart throughout.
struct EditState {
    std::unique_ptr<EditEngine> engine;
    // Declared after engine and so destroyed before it: the connections, whose lambdas hold a raw
    // engine pointer, are cut while the engine still exists.
    std::unique_ptr<QObject> ctx;  // owns the connections to the widget
    QLineEdit* line = nullptr;
    PlainEdit* plain = nullptr;
    // Null until WM_SETFONT arrives, which means the default GUI font; the handle stays the
    // application's and is not deleted here.
    HFONT font = nullptr;
    wchar_t passwordChar = 0;
    int marginLeft = 0, marginRight = 0;  // pixels between the client edge and the text
    Qt::Alignment align = Qt::AlignLeft;  // ES_LEFT, ES_CENTER or ES_RIGHT
    int tabStops = 32;            // dialog units
    bool fmtLines = false;
    EDITWORDBREAKPROCW wordBreak = nullptr;
};

DWORD StyleOf(HWND h)
{
    return DWORD(GetWindowLongW(h, GWL_STYLE));
}

// Null until Create has run. EditProc handles no message that needs the widget before the engine
// exists, so its cases use the result unchecked.
QWidget* Widget(EditState* s)
{
    return s->line ? static_cast<QWidget*>(s->line) : static_cast<QWidget*>(s->plain);
}

void RefreshColors(HWND h, EditState* s)
{
    QWidget* w = Widget(s);
    if (!w)
        return;
    bool enabled = IsWindowEnabled(h) != FALSE;
    bool ro = (StyleOf(h) & ES_READONLY) != 0;
    // A disabled or read-only edit asks with the static control's message, as on Windows, so its
    // default background is the dialog face and not the window colour.
    CtlColors c = QueryCtlColors(h, (!enabled || ro) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // Only a disabled field turns its text grey; a read-only one keeps the text colour the parent
    // chose.
    ApplyFieldColors(w, c, !enabled);
    // The text of a QPlainTextEdit is drawn in its viewport, a separate child widget that has to
    // fill its own background.
    if (s->plain)
        s->plain->viewport()->setAutoFillBackground(true);
}

bool IsCjkCharset(BYTE cs)
{
    return cs == SHIFTJIS_CHARSET || cs == HANGUL_CHARSET || cs == JOHAB_CHARSET || cs == GB2312_CHARSET ||
           cs == CHINESEBIG5_CHARSET;
}

// EC_USEFONTINFO: margins from the metrics of the font the control draws with. An
// outline font gets a fraction of its average character width, a CJK one (whose
// ideographs fill their cell) a few pixels from its em height; raster fonts none.
// Without WM_SETFONT the control draws with the default GUI font, so that one counts.
int FontInfoMargin(HWND h, EditState* s)
{
    HDC dc = GetDC(h);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, s->font ? s->font : DefaultFont());
    TEXTMETRICW tm{};
    BOOL ok = GetTextMetricsW(dc, &tm);
    // The old font must be back in the DC before it is released, so that the control's font is not
    // left selected.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    if (!ok || !(tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)))
        return 0;
    if (IsCjkCharset(tm.tmCharSet)) {
        // The em height is the cell height without internal leading: a height of 16 with a leading
        // of 3 gives 13, and (13 + 1) / 3 makes a margin of 4 pixels.
        int em = std::max(1, int(tm.tmHeight - tm.tmInternalLeading));
        return std::max(2, (em + 1) / 3);
    }
    // An average width of 7 gives 3 pixels; very narrow fonts still get 1.
    return std::max(1, int(tm.tmAveCharWidth) / 2);
}

// The Qt widget's own insets are taken off so that the text starts at the left margin
// and a right-aligned line ends at the right one (Windows' formatting rectangle).
void ApplyMargins(EditState* s)
{
    if (s->line) {
        // With a right margin of 4, left-aligned text gets 2, centred text 1 and right-aligned
        // text 0, Qt's own offsets making up the rest. Small margins can turn negative here, which
        // cancels the inset.
        int right = s->marginRight - kQtLineInset;
        if (s->align & Qt::AlignRight)
            right -= kQtLineInset;
        else if (s->align & Qt::AlignHCenter)
            right -= 1;
        s->line->setTextMargins(s->marginLeft - kQtLineInset, 1, right, 0);
    } else if (s->plain) {
        // No correction is needed here, because Create sets the document margin to 0.
        s->plain->setViewportMargins(s->marginLeft, 1, s->marginRight, 0);
    }
}

// EM_SETMARGINS: `which` picks the sides (an edit control takes EC_USEFONTINFO only as
// a side's value, never as the flags).
void SetMargins(HWND h, EditState* s, WPARAM which, int left, int right)
{
    // The marker is compared as a full 16-bit value, which is how EM_SETMARGINS delivers each side
    // through LOWORD and HIWORD. The margin is measured once and serves both sides.
    if (left == EC_USEFONTINFO || right == EC_USEFONTINFO) {
        int m = FontInfoMargin(h, s);
        if (left == EC_USEFONTINFO)
            left = m;
        if (right == EC_USEFONTINFO)
            right = m;
    }
    // A side whose flag is missing from `which` keeps its former margin.
    if (which & EC_LEFTMARGIN)
        s->marginLeft = left;
    if (which & EC_RIGHTMARGIN)
        s->marginRight = right;
    ApplyMargins(s);
}

// Where a single-line edit shows character `q` (Qt units): the text's start follows the
// alignment while it fits; scrolled text is placed from where Qt keeps the caret.
QPoint LinePos(EditState* s, int q)
{
    // The cast holds because Create makes each single-line widget a LineEdit.
    auto* le = static_cast<LineEdit*>(s->line);
    QFontMetrics fm(le->font());
    // The displayed text is measured, not the real one, so that positions in a password field
    // follow the masking characters.
    QString shown = le->displayText();
    int natural = fm.horizontalAdvance(shown);
    int room = le->width() - s->marginLeft - s->marginRight;
    // The x of the first character. With a width of 100, margins of 3 and text 40 wide, it is 3
    // for left, 57 for right and 30 for centred text. For scrolled text it can be negative: caret
    // rectangle at 50, plus 5, minus 200 pixels of text before the caret gives -145.
    int origin;
    if ((s->align & Qt::AlignRight) && natural <= room + 1)
        origin = le->width() - s->marginRight - natural;
    else if ((s->align & Qt::AlignHCenter) && natural <= room)
        origin = s->marginLeft + (room - natural) / 2;
    else if (!(s->align & (Qt::AlignRight | Qt::AlignHCenter)) && natural + 1 <= room)
        origin = s->marginLeft;
    else
        origin = le->cursorRect().x() + kQtCaretRectLead - fm.horizontalAdvance(shown.left(le->cursorPosition()));
    // The caret rectangle's top is the line's (the text's ascent moved onto the widget's).
    return QPoint(origin + fm.horizontalAdvance(shown.left(q)), le->cursorRect().y());
}

// Keeps three things in step: the stored character, the widget's echo mode and the ES_PASSWORD
// bit, which ContextMenu reads to block cut and copy. Multi-line edits have no password mode and
// are left alone.
void SetPasswordChar(HWND h, EditState* s, wchar_t ch)
{
    if (!s->line)
        return;
    s->passwordChar = ch;
    DWORD style = StyleOf(h);
    if (ch) {
        auto* ps = new PasswordStyle(QStyleFactory::create(QStringLiteral("Windows")), ch);
        // setStyle does not take ownership; parented to the widget, the style is deleted along
        // with it.
        ps->setParent(s->line);
        s->line->setStyle(ps);
        s->line->setEchoMode(QLineEdit::Password);
        if (!(style & ES_PASSWORD))
            SetWindowLongW(h, GWL_STYLE, LONG(style | ES_PASSWORD));
    } else {
        // The password style may stay installed, as its character has no effect in normal echo
        // mode.
        s->line->setEchoMode(QLineEdit::Normal);
        if (style & ES_PASSWORD)
            SetWindowLongW(h, GWL_STYLE, LONG(style & ~DWORD(ES_PASSWORD)));
    }
}

void ApplyTabStops(EditState* s)
{
    if (!s->plain)
        return;
    // Measures the widget's current font, so this has to run again after each font change, as
    // WM_SETFONT does.
    QFontMetrics fm(s->plain->font());
    int avg = std::max(1, fm.averageCharWidth());
    // A horizontal dialog unit is a quarter of the average character width: 32 units at 6 pixels
    // give 48, a stop every 8 characters.
    s->plain->setTabStopDistance(std::max(1, s->tabStops * avg / 4));
}

// Builds the widget and engine, hosts the widget in the window, applies look, font and margins,
// then sets the initial text and connects the signals. Several of these steps rely on the ones
// before them.
void Create(HWND h, EditState* s, const CREATESTRUCTW* cs)
{
    DWORD style = StyleOf(h);
    // From here on the native bars are gone from the window, and `bars` decides which Qt scroll
    // bars appear.
    DWORD bars = TakeScrollStyles(h);
    // If both bits are set, centring wins over right alignment.
    Qt::Alignment align = (style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    s->align = align;
    QWidget* w;
    if (style & ES_MULTILINE) {
        auto* pe = new PlainEdit;
        pe->setFrameShape(QFrame::NoFrame);
        // Lines wrap only if the text cannot scroll sideways, by ES_AUTOHSCROLL or by a horizontal
        // bar.
        bool wrap = !(style & ES_AUTOHSCROLL) && !(bars & WS_HSCROLL);
        pe->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        pe->setVerticalScrollBarPolicy((bars & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pe->setHorizontalScrollBarPolicy((bars & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Qt's default document margin would be added to the margins of ApplyMargins and shift the
        // text.
        pe->document()->setDocumentMargin(0);
        // The margins lie outside the viewport: they show the field's colour too.
        pe->setBackgroundRole(QPalette::Base);
        pe->setAutoFillBackground(true);
        QTextOption opt = pe->document()->defaultTextOption();
        opt.setAlignment(align);
        pe->document()->setDefaultTextOption(opt);
        pe->setTabChangesFocus(false);
        pe->setAcceptDrops(false);
        // Qt's own menu is switched off because WM_CONTEXTMENU shows the one built in ContextMenu.
        pe->setContextMenuPolicy(Qt::NoContextMenu);
        pe->setUndoRedoEnabled(true);
        s->plain = pe;
        w = pe;
        s->engine = std::make_unique<EditEngine>(h, MakePlainBox(pe));
        s->engine->limit = 30000;
    } else {
        auto* le = new LineEdit;
        le->setFrame(false);
        le->setAlignment(align | Qt::AlignTop);
        le->setDragEnabled(false);
        le->setAcceptDrops(false);
        le->setContextMenuPolicy(Qt::NoContextMenu);
        s->line = le;
        w = le;
        s->engine = std::make_unique<EditEngine>(h, MakeLineBox(le));
    }
    w->setFont(QtFontOf(nullptr));
    platform::core::SetHostedWidget(h, w);
    s->engine->guardPreedit();
    w->setEnabled(!(style & WS_DISABLED));
    // Comes before SetPasswordChar, since it sets the shared style on the widget and would replace
    // the password style.
    ApplyClassicLook(w);
    SetMargins(h, s, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO);
    ApplyTabStops(s);
    if (s->line && (style & ES_PASSWORD))
        SetPasswordChar(h, s, L'*');
    s->engine->box->setReadOnly((style & ES_READONLY) != 0);
    // The style is read on each call and not captured, so the engine sees later changes such as
    // EM_SETREADONLY.
    s->engine->esStyle = [h] { return StyleOf(h); };
    s->engine->changed = [h](bool) {
        Notify(h, EN_UPDATE);
        // The parent may destroy the control while handling EN_UPDATE, so the window is checked
        // before the second notification.
        if (IsWindow(h))
            Notify(h, EN_CHANGE);
    };
    s->engine->maxText = [h] { Notify(h, EN_MAXTEXT); };
    // The raw pointer s stays valid, as the engine belongs to the state it points to. The extra
    // pixel matches LinePos, where left-aligned text fits while its width plus one is within the
    // room.
    s->engine->textRoom = [s] { return Widget(s)->width() - s->marginLeft - s->marginRight - 1; };
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        s->engine->setText(ToQ(cs->lpszName), false);

    // Connected after the initial text is set, so the textChanged signal of that text does not
    // reach qtChanged through these connections.
    s->ctx = std::make_unique<QObject>();
    EditEngine* engine = s->engine.get();
    if (s->line) {
        QObject::connect(s->line, &QLineEdit::textChanged, s->ctx.get(), [engine](const QString&) { engine->qtChanged(); });
    } else {
        QObject::connect(s->plain, &QPlainTextEdit::textChanged, s->ctx.get(), [engine] { engine->qtChanged(); });
        QObject::connect(s->plain->verticalScrollBar(), &QScrollBar::valueChanged, s->ctx.get(),
                         [h](int) { Notify(h, EN_VSCROLL); });
        QObject::connect(s->plain->horizontalScrollBar(), &QScrollBar::valueChanged, s->ctx.get(),
                         [h](int) { Notify(h, EN_HSCROLL); });
    }
    // Comes last because ApplyClassicLook has replaced the palette that holds the field colours.
    RefreshColors(h, s);
}

LRESULT DialogCode(HWND h, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A single-line edit does not claim all keys, which leaves Enter, Esc and Tab to the dialog.
    if (!(StyleOf(h) & ES_MULTILINE))
        return code;
    code |= DLGC_WANTALLKEYS;
    // In a dialog, Esc, Tab and (without ES_WANTRETURN) Enter stay the dialog's.
    if (auto* m = reinterpret_cast<const MSG*>(lParam); m && (m->message == WM_KEYDOWN || m->message == WM_CHAR)) {
        WPARAM k = m->wParam;
        // WM_KEYDOWN carries a virtual key and WM_CHAR a character, so each key is tested in the
        // form its message uses.
        bool isReturn = m->message == WM_KEYDOWN ? k == VK_RETURN : k == '\r';
        bool isEscape = m->message == WM_KEYDOWN ? k == VK_ESCAPE : k == 0x1B;
        bool isTab = m->message == WM_KEYDOWN ? k == VK_TAB : k == '\t';
        // A non-negative key state means that Ctrl is up: plain Tab moves the focus, while
        // Ctrl+Tab stays with the edit. A query without a message skips this block and keeps
        // DLGC_WANTALLKEYS.
        if (isEscape || (isReturn && !(StyleOf(h) & ES_WANTRETURN)) || (isTab && GetKeyState(VK_CONTROL) >= 0))
            code &= ~LRESULT(DLGC_WANTALLKEYS);
    }
    return code;
}

void ContextMenu(HWND h, EditState* s, LPARAM lParam)
{
    EditEngine& e = *s->engine;
    bool ro = e.box->readOnly();
    int a = 0, b = 0;
    e.getSel(&a, &b);
    bool sel = a != b;
    // Cut and copy are disabled in a password field, so the menu does not offer to put the hidden
    // text on the clipboard.
    bool pw = (StyleOf(h) & ES_PASSWORD) != 0;
    QMenu menu;
    ApplyClassicLook(&menu);
    menu.setFont(QtFontOf(nullptr));
    QAction* undo = menu.addAction(QStringLiteral("撤消(&U)"));
    undo->setEnabled(!ro && e.box->canUndo());
    menu.addSeparator();
    QAction* cut = menu.addAction(QStringLiteral("剪切(&T)"));
    cut->setEnabled(!ro && sel && !pw);
    QAction* copy = menu.addAction(QStringLiteral("复制(&C)"));
    copy->setEnabled(sel && !pw);
    QAction* paste = menu.addAction(QStringLiteral("粘贴(&P)"));
    paste->setEnabled(!ro);
    QAction* del = menu.addAction(QStringLiteral("删除(&D)"));
    del->setEnabled(!ro && sel);
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("全选(&A)"));
    all->setEnabled(e.winLength() > 0);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Position -1 means that the menu was opened from the keyboard; it then appears near the
    // client area's top left corner.
    if (lParam == LPARAM(-1)) {
        p = POINT{2, 2};
        ClientToScreen(h, &p);
    }
    QAction* got = menu.exec(QPoint(int(p.x), int(p.y)));
    // The menu runs its own message loop, during which the window can be destroyed. The state and
    // engine would be gone with it, so neither is touched after this point.
    if (!IsWindow(h) || !got)
        return;
    // The commands go out as messages and not as engine calls, so that a subclassed window
    // procedure sees them too.
    if (got == undo)
        SendMessageW(h, WM_UNDO, 0, 0);
    else if (got == cut)
        SendMessageW(h, WM_CUT, 0, 0);
    else if (got == copy)
        SendMessageW(h, WM_COPY, 0, 0);
    else if (got == paste)
        SendMessageW(h, WM_PASTE, 0, 0);
    else if (got == del)
        SendMessageW(h, WM_CLEAR, 0, 0);
    else if (got == all)
        SendMessageW(h, EM_SETSEL, 0, -1);
}

LRESULT Scroll(EditState* s, WPARAM action)
{
    if (!s->plain)
        return FALSE;
    QScrollBar* v = s->plain->verticalScrollBar();
    int before = v->value();
    switch (action) {
    case SB_LINEUP: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_LINEDOWN: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_PAGEUP: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_PAGEDOWN: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    default: return FALSE;
    }
    // Reports the distance really moved, which is less than asked for near either end. Going from
    // 10 to 7 gives -3, stored as a signed 16-bit value in the low word, with TRUE in the high
    // word.
    return MAKELRESULT(WORD(short(v->value() - before)), TRUE);
}

} // namespace edit_impl

// State comes into being in stages, so the lifetime messages are handled before the switch; inside
// it the engine and one of the widgets exist.
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace edit_impl;
    auto* s = StateOf<EditState>(h);
    if (msg == WM_NCCREATE) {
        SetStateOf(h, new EditState);
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    // Windows can send messages such as WM_GETMINMAXINFO before WM_NCCREATE, when there is no
    // state yet.
    if (!s)
        return DefWindowProcW(h, msg, wParam, lParam);
    if (msg == WM_CREATE) {
        Create(h, s, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        // The slot is cleared before the delete, so a message arriving meanwhile finds no state
        // instead of a dangling pointer.
        SetStateOf(h, nullptr);
        delete s;
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    // Covers messages between WM_NCCREATE and the point in Create where the engine is made.
    if (!s->engine)
        return DefWindowProcW(h, msg, wParam, lParam);
    EditEngine& e = *s->engine;
    switch (msg) {
    case WM_PAINT: {
        // The widget paints itself; this is when Windows asks the parent for colours.
        PAINTSTRUCT ps;
        // The empty pair marks the window as painted; without it Windows would keep sending
        // WM_PAINT.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        RefreshColors(h, s);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, so that Windows does not fill it beneath the widget.
        return 1;
    case WM_SHOWWINDOW:
        if (wParam)
            RefreshColors(h, s);
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_ENABLE:
        Widget(s)->setEnabled(wParam != 0);
        RefreshColors(h, s);
        return 0;
    case WM_SYSCOLORCHANGE:
        // Resets the whole palette, which is why RefreshColors has to follow and ask the parent
        // again.
        ApplyClassicLook(Widget(s));
        RefreshColors(h, s);
        return 0;
    case WM_SETFONT:
        // Stored first, because SetMargins measures s->font; ApplyTabStops in turn needs the
        // widget's font set.
        s->font = reinterpret_cast<HFONT>(wParam);
        Widget(s)->setFont(QtFontOf(s->font));
        SetMargins(h, s, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO);  // a new font brings its own margins
        ApplyTabStops(s);
        RefreshColors(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        e.setText(ToQ(reinterpret_cast<LPCWSTR>(lParam)));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(e.winText(), reinterpret_cast<LPWSTR>(lParam), size_t(wParam));
    case WM_GETTEXTLENGTH:
        return e.winLength();
    case WM_GETDLGCODE:
        return DialogCode(h, lParam);
    case WM_SETFOCUS:
        Notify(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(h, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        // The engine gets the key first, and only what it does not handle goes on to the widget.
        if (EditKeyDown(e, wParam))
            return 0;
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_CHAR:
        // Characters are never forwarded to the widget, so typed text cannot get in around the
        // engine's rules and limit.
        EditChar(e, wParam);
        return 0;
    case WM_KEYUP:
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // Left to Windows so that Alt combinations still reach menus and the system.
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != h)
            SetFocus(h);
        // SetFocus sends focus messages before it returns, and a handler may destroy this window.
        if (IsWindow(h))
            platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (s->plain) {
            platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
            return 0;
        }
        // A single-line edit has nothing to scroll; the default procedure passes the wheel on to
        // the parent.
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CONTEXTMENU:
        ContextMenu(h, s, lParam);
        return 0;
    case WM_SETREDRAW:
        Widget(s)->setUpdatesEnabled(wParam != 0);
        return DefWindowProcW(h, msg, wParam, lParam);

    case WM_CUT:
        e.cut();
        return 0;
    case WM_COPY:
        e.copy();
        return 0;
    case WM_PASTE:
        e.paste();
        return 0;
    case WM_CLEAR:
        e.clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!e.box->canUndo())
            return FALSE;
        e.undo();
        return TRUE;
    case EM_CANUNDO:
        return e.box->canUndo() && !e.box->readOnly();
    case EM_EMPTYUNDOBUFFER:
        e.clearUndo();
        return 0;

    case EM_GETSEL: {
        int a = 0, b = 0;
        e.getSel(&a, &b);
        // Both pointers are optional. The return value can hold only 16 bits per position, so a
        // selection reaching 70000 returns -1 and has to be read through the pointers.
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = DWORD(a);
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = DWORD(b);
        return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELRESULT(a, b);
    }
    case EM_SETSEL:
        // The casts to int bring back negative positions, such as the -1 that ContextMenu sends
        // for "select all".
        e.setSel(int(wParam), int(lParam));
        return 0;
    case EM_REPLACESEL:
        e.replaceSel(ToQ(reinterpret_cast<LPCWSTR>(lParam)), wParam != 0);
        return 0;
    case EM_SCROLLCARET:
        e.box->ensureCaretVisible();
        return TRUE;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(h);
        DWORD ns = wParam ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY));
        // The style bit has to change before RefreshColors, which reads it to choose the colour
        // message.
        if (ns != style)
            SetWindowLongW(h, GWL_STYLE, LONG(ns));
        e.box->setReadOnly(wParam != 0);
        RefreshColors(h, s);
        return TRUE;
    }
    case EM_GETMODIFY:
        return e.modify;
    case EM_SETMODIFY:
        e.modify = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit, which differs between multi-line and single-line edits.
        e.limit = wParam ? UINT(wParam) : ((StyleOf(h) & ES_MULTILINE) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(e.limit);
    case EM_GETLINECOUNT:
        return e.lineCount();
    case EM_LINEINDEX:
        return e.lineIndex(int(wParam));
    case EM_LINEFROMCHAR:
        return e.lineFromChar(int(wParam));
    case EM_LINELENGTH:
        return e.lineLength(int(wParam));
    case EM_GETLINE: {
        auto* buf = reinterpret_cast<LPWSTR>(lParam);
        if (!buf)
            return 0;
        // The caller passes the capacity in the buffer's first word, so it must be read before the
        // copy overwrites it.
        size_t cap = size_t(WORD(buf[0]));
        if (e.multi() && int(wParam) >= e.lineCount())
            return 0;
        std::wstring ln = e.line(int(wParam));
        size_t n = std::min(cap, ln.size());
        // No terminator is written; the caller relies on the returned count.
        wmemcpy(buf, ln.data(), n);
        return LRESULT(n);
    }
    case EM_SETPASSWORDCHAR:
        SetPasswordChar(h, s, wchar_t(wParam));
        return 0;
    case EM_GETPASSWORDCHAR:
        return LRESULT(s->passwordChar);
    case EM_SETMARGINS:
        SetMargins(h, s, wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(s->marginLeft, s->marginRight);
    case EM_GETRECT:
        if (auto* rc = reinterpret_cast<LPRECT>(lParam)) {
            // Only left and right are narrowed by the margins; top and bottom remain those of the
            // client area.
            GetClientRect(h, rc);
            rc->left += s->marginLeft;
            rc->right -= s->marginRight;
        }
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        return 0;
    case EM_SETCUEBANNER:
        if (!s->line)
            return FALSE;
        s->line->setPlaceholderText(ToQ(reinterpret_cast<LPCWSTR>(lParam)));
        return TRUE;
    case EM_GETCUEBANNER: {
        if (!s->line || s->line->placeholderText().isEmpty())
            return FALSE;
        // Here wParam is the buffer and lParam its size, the reverse of WM_GETTEXT.
        CopyText(ToW(s->line->placeholderText()), reinterpret_cast<LPWSTR>(wParam), size_t(lParam));
        return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
        if (s->plain)
            return s->plain->cursorForPosition(QPoint(1, 1)).blockNumber();
        // For a single line the answer is the first visible character, looked up one pixel inside
        // the left margin at half height and converted to the engine's Windows position.
        return e.toWin(s->line->cursorPositionAt(QPoint(s->marginLeft + 1, s->line->height() / 2)));
    case EM_LINESCROLL:
        if (s->plain) {
            QScrollBar* v = s->plain->verticalScrollBar();
            // The scroll bar clamps the value to its range, so overshooting at either end is
            // harmless. Horizontal steps count characters and are turned into pixels by the
            // average width.
            v->setValue(v->value() + int(lParam));
            QScrollBar* hb = s->plain->horizontalScrollBar();
            hb->setValue(hb->value() + int(wParam) * QFontMetrics(s->plain->font()).averageCharWidth());
            return TRUE;
        }
        return FALSE;
    case EM_SCROLL:
        return Scroll(s, wParam);
    case EM_GETTHUMB:
        return s->plain ? s->plain->verticalScrollBar()->value() : 0;
    case EM_POSFROMCHAR: {
        int ch = int(wParam);
        // A position equal to the length is accepted: it is the place after the last character.
        if (ch < 0 || ch > e.winLength())
            return -1;
        int q = e.toQt(ch);
        QPoint p;
        if (s->plain) {
            QTextCursor c(s->plain->document());
            c.setPosition(q);
            // cursorRect is relative to the viewport, which the margins push inwards; adding its
            // position gives client coordinates. EM_CHARFROMPOS subtracts the same offset.
            p = s->plain->cursorRect(c).topLeft() + s->plain->viewport()->pos();
        } else {
            p = LinePos(s, q);
        }
        // Text scrolled out to the left or top has negative coordinates, which the 16-bit halves
        // keep as signed values.
        return MAKELRESULT(WORD(short(p.x())), WORD(short(p.y())));
    }
    case EM_CHARFROMPOS: {
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (s->plain) {
            int q = s->plain->cursorForPosition(p - s->plain->viewport()->pos()).position();
            int ch = e.toWin(q);
            return MAKELRESULT(WORD(ch), WORD(e.lineFromChar(ch)));
        }
        return MAKELRESULT(WORD(e.toWin(s->line->cursorPositionAt(p))), 0);
    }
    case EM_SETTABSTOPS: {
        auto* stops = reinterpret_cast<const int*>(lParam);
        // Only the first stop is used, as an even spacing for the whole text; with no stops given,
        // the default of 32 units returns.
        s->tabStops = (wParam == 0 || !stops) ? 32 : stops[0];
        ApplyTabStops(s);
        return TRUE;
    }
    case EM_FMTLINES:
        s->fmtLines = wParam != 0;
        return s->fmtLines;
    case EM_SETWORDBREAKPROC:
        s->wordBreak = reinterpret_cast<EDITWORDBREAKPROCW>(lParam);
        return 0;
    case EM_GETWORDBREAKPROC:
        return reinterpret_cast<LRESULT>(s->wordBreak);
    case EM_GETHANDLE:
    case EM_SETHANDLE:
        return 0;
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

} // namespace platform::ui::ctl
