// "ComboBox": a hosted QComboBox. CBS_DROPDOWNLIST is a plain QComboBox,
// CBS_DROPDOWN (and CBS_SIMPLE) an editable one whose line edit follows the edit
// control's rules (ctl_editcore). The window is as tall as the closed combo; the
// height it is created (or sized) with sets the dropped list's height, as on Windows.
#include "ui/ctl/ctl_editcore.h"
#include "ui/ctl/ctl_items.h"

#include "core/core_internal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <functional>

namespace platform::ui::ctl {

namespace combo_impl {

DWORD StyleOf(HWND h)
{
    return DWORD(GetWindowLongW(h, GWL_STYLE));
}

UINT TypeOf(DWORD style)
{
    return style & 3;
}

bool Editable(DWORD style)
{
    return TypeOf(style) != CBS_DROPDOWNLIST;
}

bool OwnerDraw(DWORD style)
{
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool HasStrings(DWORD style)
{
    return !OwnerDraw(style) || (style & CBS_HASSTRINGS);
}

class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(HWND h) : hwnd_(h) {}
    std::function<void()> aboutToShow;
    std::function<void()> hidden;
    std::function<HFONT()> font;

    void showPopup() override
    {
        if (aboutToShow)
            aboutToShow();
        if (IsWindow(hwnd_))
            QComboBox::showPopup();
    }
    void hidePopup() override
    {
        bool wasShown = view() && view()->isVisible();
        QComboBox::hidePopup();
        if (wasShown && hidden)
            hidden();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!OwnerDraw(StyleOf(hwnd_)) || isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        // An owner-drawn selection field: the frame and button from the style, the item from the parent.
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        int idx = currentIndex();
        UINT state = ODS_COMBOBOXEDIT | (hasFocus() ? (ODS_SELECTED | ODS_FOCUS) : 0) | (isEnabled() ? 0 : ODS_DISABLED);
        ULONG_PTR data = idx >= 0 ? ULONG_PTR(itemData(idx, kDataRole).toULongLong()) : 0;
        OwnerDrawItem(&p, field, hwnd_, ODT_COMBOBOX, idx, ODA_DRAWENTIRE, state, data, font ? font() : nullptr);
    }

private:
    HWND hwnd_;
};

struct ComboState {
    ComboWidget* combo = nullptr;
    std::unique_ptr<EditEngine> engine;  // the edit field of CBS_DROPDOWN / CBS_SIMPLE
    std::unique_ptr<QObject> ctx;
    HFONT font = nullptr;
    int itemHeight = 13;     // list items (fixed)
    int fieldHeight = 15;    // the selection field (CB_GETITEMHEIGHT -1)
    int droppedHeight = 0;   // the height the list may take below the field
    int droppedWidth = 0;
    int minVisible = 0;      // CB_SETMINVISIBLE (0: from the dropped height)
    bool extendedUI = false;
    int program = 0;         // > 0 while the program changes the selection
    bool dropped = false;
    int selAtDrop = -1;
    bool buttonColoured = false;  // the field's button colours follow the parent's answer
    int picked = -2;         // the item the user picked in the dropped list (-2: none)
    bool notifyOnClose = false;
    DWORD locale = 0x0804;
    UINT horizontalExtent = 0;
};

UINT CloseUpMessage()
{
    static UINT m = RegisterWindowMessageW(L"VexaComboCloseUp");
    return m;
}

struct Quiet {
    explicit Quiet(ComboState* s) : s_(s)
    {
        ++s_->program;
        if (s_->engine)
            s_->engine->quiet(true);
    }
    ~Quiet()
    {
        --s_->program;
        if (s_->engine)
            s_->engine->quiet(false);
    }
    ComboState* s_;
};

int ClosedHeight(ComboState* s)
{
    return s->fieldHeight + 6;
}

int Count(ComboState* s)
{
    return s->combo->count();
}

bool Valid(ComboState* s, int i)
{
    return i >= 0 && i < Count(s);
}

ULONG_PTR DataAt(ComboState* s, int i)
{
    return Valid(s, i) ? ULONG_PTR(s->combo->itemData(i, kDataRole).toULongLong()) : 0;
}

QString TextAt(ComboState* s, int i)
{
    return Valid(s, i) ? s->combo->itemText(i) : QString();
}

void ApplyVisibleItems(ComboState* s)
{
    int n = s->minVisible > 0 ? s->minVisible : std::max(1, s->droppedHeight / std::max(1, s->itemHeight));
    s->combo->setMaxVisibleItems(std::max(1, n));
}

void Relayout(ComboState* s)
{
    if (auto* v = s->combo->view())
        v->doItemsLayout();
}

// Keeps the window as tall as the closed combo.
void FitHeight(HWND h, ComboState* s)
{
    RECT wr;
    GetWindowRect(h, &wr);
    int cy = wr.bottom - wr.top;
    if (cy != ClosedHeight(s))
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, ClosedHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DefaultHeights(ComboState* s)
{
    QFontMetrics fm(QtFontOf(s->font));
    s->itemHeight = std::max(1, fm.height());
    s->fieldHeight = s->itemHeight + 2;
}

void RefreshColors(HWND h, ComboState* s)
{
    bool enabled = IsWindowEnabled(h) != FALSE;
    CtlColors list = QueryCtlColors(h, WM_CTLCOLORLISTBOX);
    if (QAbstractItemView* v = s->combo->view())
        ApplyFieldColors(v, list, false);
    if (s->engine) {
        CtlColors edit = QueryCtlColors(h, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        ApplyFieldColors(s->combo->lineEdit(), edit, !enabled);
    } else {
        ApplyFieldColors(s->combo, list, !enabled);
        // The style draws a selection field with the button colours: a parent that colours
        // its list (a dark skin) would otherwise get its text over the system's button face.
        bool answered = list.back != GetSysColor(COLOR_WINDOW) || list.text != GetSysColor(COLOR_WINDOWTEXT);
        if (answered || s->buttonColoured) {
            QPalette inherited = ClassicPalette();  // what ApplyClassicLook gave the combo
            QPalette p = s->combo->palette();
            for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                p.setColor(g, QPalette::Button,
                           answered ? platform::gdi::ToQColor(list.back) : inherited.color(g, QPalette::Button));
                if (g != QPalette::Disabled)
                    p.setColor(g, QPalette::ButtonText,
                               answered ? platform::gdi::ToQColor(list.text) : inherited.color(g, QPalette::ButtonText));
            }
            s->buttonColoured = answered;
            if (p != s->combo->palette())
                s->combo->setPalette(p);
        }
    }
}

// Inserting into an empty QComboBox selects the new item; Windows selects nothing.
int Insert(HWND h, ComboState* s, int pos, LPARAM lParam)
{
    DWORD style = StyleOf(h);
    bool strings = HasStrings(style);
    int count = Count(s);
    if (pos < 0)
        pos = count;
    if (pos > count)
        return CB_ERR;
    QString text = strings ? ToQ(reinterpret_cast<LPCWSTR>(lParam)) : QString();
    ULONG_PTR data = strings ? 0 : ULONG_PTR(lParam);
    Quiet q(s);
    int before = s->combo->currentIndex();
    QString editText = s->engine ? s->combo->lineEdit()->text() : QString();
    s->combo->insertItem(pos, text, QVariant(qulonglong(data)));  // the data goes to kDataRole (Qt::UserRole)
    if (style & CBS_OWNERDRAWVARIABLE) {
        RECT cr;
        GetClientRect(h, &cr);
        s->combo->setItemData(pos, MeasureItem(h, ODT_COMBOBOX, pos, ULONG_PTR(lParam), s->itemHeight, cr.right),
                              kHeightRole);
    }
    if (before < 0 && s->combo->currentIndex() >= 0) {
        s->combo->setCurrentIndex(-1);
        if (s->engine)
            s->combo->lineEdit()->setText(editText);
    }
    return pos;
}

int AddString(HWND h, ComboState* s, LPARAM lParam)
{
    DWORD style = StyleOf(h);
    int pos = Count(s);
    if (style & CBS_SORT) {
        if (HasStrings(style)) {
            QString text = ToQ(reinterpret_cast<LPCWSTR>(lParam));
            pos = SortedPosition(Count(s), [&](int i) { return CompareItemText(text, TextAt(s, i)); });
        } else {
            pos = SortedPosition(Count(s), [&](int i) {
                return CompareNewItem(h, ODT_COMBOBOX, ULONG_PTR(lParam), i, DataAt(s, i));
            });
        }
    }
    return Insert(h, s, pos, lParam);
}

void NotifyDelete(HWND h, ComboState* s, int i)
{
    ULONG_PTR data = DataAt(s, i);
    if (OwnerDraw(StyleOf(h)) || data)
        DeleteItemNotify(h, ODT_COMBOBOX, i, data);
}

int Delete(HWND h, ComboState* s, int i)
{
    if (!Valid(s, i))
        return CB_ERR;
    NotifyDelete(h, s, i);
    if (!IsWindow(h))
        return CB_ERR;
    Quiet q(s);
    int cur = s->combo->currentIndex();
    QString editText = s->engine ? s->combo->lineEdit()->text() : QString();
    s->combo->removeItem(i);
    if (cur == i) {
        // The selected item went: nothing is selected (the edit keeps its text).
        s->combo->setCurrentIndex(-1);
        if (s->engine)
            s->combo->lineEdit()->setText(editText);
    }
    return Count(s);
}

void Reset(HWND h, ComboState* s)
{
    for (int i = 0, n = Count(s); i < n && IsWindow(h); ++i)
        NotifyDelete(h, s, i);
    if (!IsWindow(h))
        return;
    Quiet q(s);
    s->combo->clear();
    if (s->engine)
        s->combo->lineEdit()->clear();
}

int SetCurSel(ComboState* s, int i)
{
    Quiet q(s);
    if (!Valid(s, i)) {
        s->combo->setCurrentIndex(-1);
        if (s->engine)
            s->combo->lineEdit()->clear();
        return CB_ERR;
    }
    s->combo->setCurrentIndex(i);
    if (s->engine) {
        s->combo->lineEdit()->setText(TextAt(s, i));
        s->combo->lineEdit()->selectAll();
    }
    return i;
}

int Find(HWND h, ComboState* s, int start, LPARAM lParam, bool exact)
{
    bool strings = HasStrings(StyleOf(h));
    QString text = strings ? ToQ(reinterpret_cast<LPCWSTR>(lParam)) : QString();
    int r = FindItem(Count(s), start, exact, strings, text, ULONG_PTR(lParam), [s](int i) { return TextAt(s, i); },
                     [s](int i) { return DataAt(s, i); });
    return r < 0 ? CB_ERR : r;
}

void ShowList(ComboState* s, bool show)
{
    if (show && !s->dropped)
        s->combo->showPopup();
    else if (!show && s->dropped)
        s->combo->hidePopup();
}

// The closing of the list, told as Windows does once Qt is done with it.
void FinishCloseUp(HWND h, ComboState* s)
{
    if (!s->notifyOnClose)
        return;
    s->notifyOnClose = false;
    int picked = s->picked;
    s->picked = -2;
    if (picked >= 0) {
        Notify(h, CBN_SELENDOK);
        if (IsWindow(h))
            Notify(h, CBN_CLOSEUP);
        if (IsWindow(h) && picked != s->selAtDrop)
            Notify(h, CBN_SELCHANGE);
    } else {
        Notify(h, CBN_SELENDCANCEL);
        if (IsWindow(h))
            Notify(h, CBN_CLOSEUP);
    }
}

void Create(HWND h, ComboState* s, const CREATESTRUCTW* cs)
{
    DWORD style = StyleOf(h);
    TakeScrollStyles(h);
    auto* cb = new ComboWidget(h);
    s->combo = cb;
    cb->setEditable(Editable(style));
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setDuplicatesEnabled(true);
    cb->setFont(QtFontOf(nullptr));
    cb->setContextMenuPolicy(Qt::NoContextMenu);
    if (cb->isEditable()) {
        cb->setCompleter(nullptr);
        QLineEdit* le = cb->lineEdit();
        le->setContextMenuPolicy(Qt::NoContextMenu);
        le->setDragEnabled(false);
        le->setAcceptDrops(false);
        s->engine = std::make_unique<EditEngine>(h, MakeLineBox(le));
        s->engine->esStyle = [h] {
            DWORD st = StyleOf(h);
            return DWORD((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) | DWORD((st & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
                   DWORD((st & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        };
        s->engine->changed = [h](bool user) {
            if (!user)
                return;
            Notify(h, CBN_EDITUPDATE);
            if (IsWindow(h))
                Notify(h, CBN_EDITCHANGE);
        };
    }
    auto* del = new ItemDelegate(h, ODT_COMBOBOX, cb);
    del->ownerDraw = [h] { return OwnerDraw(StyleOf(h)); };
    del->font = [h] {
        auto* st = StateOf<ComboState>(h);
        return st ? st->font : nullptr;
    };
    del->height = [h](const QModelIndex& idx) {
        auto* st = StateOf<ComboState>(h);
        if (!st)
            return 13;
        if (StyleOf(h) & CBS_OWNERDRAWVARIABLE) {
            int v = idx.data(kHeightRole).toInt();
            if (v > 0)
                return v;
        }
        return st->itemHeight;
    };
    cb->setItemDelegate(del);
    cb->font = [h] {
        auto* st = StateOf<ComboState>(h);
        return st ? st->font : nullptr;
    };
    if (auto* lv = qobject_cast<QListView*>(cb->view())) {
        lv->setUniformItemSizes(!(style & CBS_OWNERDRAWVARIABLE));
        lv->setFont(QtFontOf(nullptr));
    }
    platform::core::SetHostedWidget(h, cb);
    cb->setEnabled(!(style & WS_DISABLED));
    if (s->engine)
        s->engine->guardPreedit();
    ApplyClassicLook(cb);
    if (QAbstractItemView* v = cb->view())
        ApplyClassicLook(v->window());

    DefaultHeights(s);
    if (OwnerDraw(style)) {
        RECT cr;
        GetClientRect(h, &cr);
        s->fieldHeight = MeasureItem(h, ODT_COMBOBOX, -1, 0, s->fieldHeight, cr.right);
        if (style & CBS_OWNERDRAWFIXED)
            s->itemHeight = MeasureItem(h, ODT_COMBOBOX, 0, 0, s->itemHeight, cr.right);
    }
    // The height asked for includes the dropped list.
    int asked = cs ? cs->cy : 0;
    s->droppedHeight = std::max(0, asked - ClosedHeight(s));
    ApplyVisibleItems(s);
    if (s->engine && cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        s->engine->setText(ToQ(cs->lpszName), false);

    s->ctx = std::make_unique<QObject>();
    QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), s->ctx.get(), [h](int index) {
        auto* st = StateOf<ComboState>(h);
        if (!st || st->program)
            return;
        if (st->dropped || st->notifyOnClose) {
            st->picked = index;
            return;
        }
        Notify(h, CBN_SELCHANGE);
    });
    if (s->engine) {
        EditEngine* engine = s->engine.get();
        QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, s->ctx.get(), [engine](const QString&) { engine->qtChanged(); });
    }
    cb->aboutToShow = [h] {
        auto* st = StateOf<ComboState>(h);
        if (!st || st->dropped)
            return;
        Notify(h, CBN_DROPDOWN);
        if (!IsWindow(h))
            return;
        st->dropped = true;
        st->selAtDrop = st->combo->currentIndex();
        st->picked = -2;
        st->notifyOnClose = true;
        if (st->droppedWidth > 0)
            st->combo->view()->setMinimumWidth(st->droppedWidth);
    };
    cb->hidden = [h] {
        auto* st = StateOf<ComboState>(h);
        if (!st || !st->dropped)
            return;
        st->dropped = false;
        PostMessageW(h, CloseUpMessage(), 0, 0);
    };
    RefreshColors(h, s);
    FitHeight(h, s);
}

LRESULT KeyDown(HWND h, ComboState* s, UINT msg, WPARAM vk, LPARAM lParam)
{
    bool alt = msg == WM_SYSKEYDOWN;
    if ((vk == VK_F4 && !alt && !s->extendedUI) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        ShowList(s, !s->dropped);
        return 0;
    }
    if (alt)
        return DefWindowProcW(h, msg, vk, lParam);
    if (s->extendedUI && vk == VK_DOWN && !s->dropped) {
        ShowList(s, true);
        return 0;
    }
    switch (vk) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
        if (s->dropped)
            ShowList(s, false);
        return 0;  // the dialog's
    case VK_SPACE:
        if (!s->engine)
            return 0;
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        platform::core::ForwardInputToHosted(h, msg, vk, lParam);
        return 0;
    default:
        break;
    }
    if (s->engine && EditKeyDown(*s->engine, vk))
        return 0;
    platform::core::ForwardInputToHosted(h, msg, vk, lParam);
    return 0;
}

} // namespace combo_impl

LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace combo_impl;
    auto* s = StateOf<ComboState>(h);
    if (msg == WM_NCCREATE) {
        SetStateOf(h, new ComboState);
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    if (!s)
        return DefWindowProcW(h, msg, wParam, lParam);
    if (msg == WM_CREATE) {
        Create(h, s, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        SetStateOf(h, nullptr);
        delete s;
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    if (!s->combo)
        return DefWindowProcW(h, msg, wParam, lParam);
    ComboWidget* cb = s->combo;
    DWORD style = StyleOf(h);
    if (msg == CloseUpMessage()) {
        FinishCloseUp(h, s);
        return 0;
    }
    switch (msg) {
    case WM_DESTROY:
        if (s->dropped)
            cb->hidePopup();
        for (int i = 0, n = Count(s); i < n && IsWindow(h); ++i)
            NotifyDelete(h, s, i);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        RefreshColors(h, s);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SHOWWINDOW:
        if (wParam)
            RefreshColors(h, s);
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_ENABLE:
        cb->setEnabled(wParam != 0);
        RefreshColors(h, s);
        return 0;
    case WM_SYSCOLORCHANGE:
        ApplyClassicLook(cb);
        RefreshColors(h, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        cb->setFont(QtFontOf(s->font));
        if (cb->view())
            cb->view()->setFont(QtFontOf(s->font));
        if (!OwnerDraw(style)) {
            int dropped = s->droppedHeight + ClosedHeight(s);
            DefaultHeights(s);
            s->droppedHeight = std::max(0, dropped - ClosedHeight(s));
            ApplyVisibleItems(s);
            Relayout(s);
            FitHeight(h, s);
        }
        RefreshColors(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE) && wp->cy != ClosedHeight(s)) {
            // A new height is the height with the list dropped.
            s->droppedHeight = std::max(0, wp->cy - ClosedHeight(s));
            ApplyVisibleItems(s);
            wp->cy = ClosedHeight(s);
        }
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_SETREDRAW:
        cb->setUpdatesEnabled(wParam != 0);
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (s->engine ? DLGC_HASSETSEL : 0);
    case WM_SETFOCUS:
        Notify(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s->dropped)
            ShowList(s, false);
        Notify(h, CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return KeyDown(h, s, msg, wParam, lParam);
    case WM_CHAR:
        if (s->engine)
            EditChar(*s->engine, wParam);
        else if (wParam >= 0x20)
            platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_KEYUP:
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != h)
            SetFocus(h);
        if (IsWindow(h))
            platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_MOUSEWHEEL:
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;

    case WM_SETTEXT:
        if (s->engine) {
            s->engine->setText(ToQ(reinterpret_cast<LPCWSTR>(lParam)), false);
            return TRUE;
        } else {
            int i = Find(h, s, -1, lParam, true);
            if (i == CB_ERR)
                return CB_ERR;
            SetCurSel(s, i);
            return TRUE;
        }
    case WM_GETTEXT: {
        std::wstring t = s->engine ? s->engine->winText() : ToW(TextAt(s, cb->currentIndex()));
        return CopyText(t, reinterpret_cast<LPWSTR>(lParam), size_t(wParam));
    }
    case WM_GETTEXTLENGTH:
        return s->engine ? s->engine->winLength() : LRESULT(ToW(TextAt(s, cb->currentIndex())).size());
    case WM_CUT:
        if (s->engine)
            s->engine->cut();
        return 0;
    case WM_COPY:
        if (s->engine)
            s->engine->copy();
        return 0;
    case WM_PASTE:
        if (s->engine)
            s->engine->paste();
        return 0;
    case WM_CLEAR:
        if (s->engine)
            s->engine->clear();
        return 0;
    case WM_UNDO:
        if (s->engine && s->engine->box->canUndo()) {
            s->engine->undo();
            return TRUE;
        }
        return FALSE;

    case CB_ADDSTRING:
        return AddString(h, s, lParam);
    case CB_INSERTSTRING:
        return Insert(h, s, int(wParam), lParam);
    case CB_DELETESTRING:
        return Delete(h, s, int(wParam));
    case CB_RESETCONTENT:
        Reset(h, s);
        return CB_OKAY;
    case CB_GETCOUNT:
        return Count(s);
    case CB_GETCURSEL: {
        int i = cb->currentIndex();
        return i >= 0 ? i : CB_ERR;
    }
    case CB_SETCURSEL:
        return SetCurSel(s, int(wParam));
    case CB_GETLBTEXT: {
        int i = int(wParam);
        if (!Valid(s, i) || !lParam)
            return CB_ERR;
        if (!HasStrings(style)) {
            ULONG_PTR d = DataAt(s, i);
            memcpy(reinterpret_cast<void*>(lParam), &d, sizeof(d));
            return LRESULT(sizeof(d));
        }
        std::wstring t = ToW(TextAt(s, i));
        return CopyText(t, reinterpret_cast<LPWSTR>(lParam), t.size() + 1);
    }
    case CB_GETLBTEXTLEN:
        if (!Valid(s, int(wParam)))
            return CB_ERR;
        return HasStrings(style) ? LRESULT(ToW(TextAt(s, int(wParam))).size()) : LRESULT(sizeof(ULONG_PTR));
    case CB_FINDSTRING:
        return Find(h, s, int(wParam), lParam, false);
    case CB_FINDSTRINGEXACT:
        return Find(h, s, int(wParam), lParam, true);
    case CB_SELECTSTRING: {
        int i = Find(h, s, int(wParam), lParam, false);
        if (i == CB_ERR)
            return CB_ERR;
        return SetCurSel(s, i);
    }
    case CB_SETITEMDATA:
        if (!Valid(s, int(wParam)))
            return CB_ERR;
        cb->setItemData(int(wParam), QVariant(qulonglong(ULONG_PTR(lParam))), kDataRole);
        return CB_OKAY;
    case CB_GETITEMDATA:
        return Valid(s, int(wParam)) ? LRESULT(DataAt(s, int(wParam))) : CB_ERR;
    case CB_SETITEMHEIGHT: {
        int ht = LOWORD(lParam);
        if (ht <= 0 || ht > 255)
            return CB_ERR;
        int i = int(wParam);
        if (i == -1) {
            s->fieldHeight = ht;
            FitHeight(h, s);
        } else if (style & CBS_OWNERDRAWVARIABLE) {
            if (!Valid(s, i))
                return CB_ERR;
            cb->setItemData(i, ht, kHeightRole);
        } else {
            s->itemHeight = ht;
            ApplyVisibleItems(s);
        }
        Relayout(s);
        return CB_OKAY;
    }
    case CB_GETITEMHEIGHT: {
        int i = int(wParam);
        if (i == -1)
            return s->fieldHeight;
        if (style & CBS_OWNERDRAWVARIABLE) {
            if (!Valid(s, i))
                return CB_ERR;
            int v = cb->itemData(i, kHeightRole).toInt();
            return v > 0 ? v : s->itemHeight;
        }
        return s->itemHeight;
    }
    case CB_SHOWDROPDOWN:
        ShowList(s, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: {
        s->droppedWidth = int(wParam);
        if (cb->view())
            cb->view()->setMinimumWidth(s->droppedWidth);
        RECT wr;
        GetWindowRect(h, &wr);
        return std::max<int>(s->droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(h, &wr);
        return std::max<int>(s->droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDCONTROLRECT:
        if (auto* rc = reinterpret_cast<LPRECT>(lParam)) {
            GetWindowRect(h, rc);
            rc->right = std::max<LONG>(rc->right, rc->left + s->droppedWidth);
            rc->bottom = rc->top + ClosedHeight(s) + s->droppedHeight;
        }
        return CB_OKAY;
    case CB_LIMITTEXT:
        if (!s->engine)
            return CB_ERR;
        s->engine->limit = wParam ? UINT(wParam) : 0x7FFFFFFEu;
        return TRUE;
    case CB_GETEDITSEL: {
        if (!s->engine)
            return CB_ERR;
        int a = 0, b = 0;
        s->engine->getSel(&a, &b);
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = DWORD(a);
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = DWORD(b);
        return MAKELRESULT(a, b);
    }
    case CB_SETEDITSEL:
        if (!s->engine)
            return CB_ERR;
        s->engine->setSel(short(LOWORD(lParam)), short(HIWORD(lParam)));
        return TRUE;
    case CB_SETEXTENDEDUI:
        s->extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s->extendedUI;
    case CB_GETTOPINDEX: {
        QAbstractItemView* v = cb->view();
        QModelIndex idx = v ? v->indexAt(QPoint(1, 1)) : QModelIndex();
        return idx.isValid() ? idx.row() : 0;
    }
    case CB_SETTOPINDEX:
        if (!Valid(s, int(wParam)))
            return CB_ERR;
        if (cb->view())
            cb->view()->scrollTo(cb->model()->index(int(wParam), cb->modelColumn()), QAbstractItemView::PositionAtTop);
        return CB_OKAY;
    case CB_SETMINVISIBLE:
        if (int(wParam) <= 0)
            return FALSE;
        s->minVisible = int(wParam);
        ApplyVisibleItems(s);
        return TRUE;
    case CB_GETMINVISIBLE:
        return s->minVisible > 0 ? s->minVisible : cb->maxVisibleItems();
    case CB_SETCUEBANNER:
        if (s->engine)
            cb->lineEdit()->setPlaceholderText(ToQ(reinterpret_cast<LPCWSTR>(lParam)));
        else
            cb->setPlaceholderText(ToQ(reinterpret_cast<LPCWSTR>(lParam)));
        return TRUE;
    case CB_GETCUEBANNER: {
        QString cue = s->engine ? cb->lineEdit()->placeholderText() : cb->placeholderText();
        if (cue.isEmpty())
            return FALSE;
        CopyText(ToW(cue), reinterpret_cast<LPWSTR>(wParam), size_t(lParam));
        return TRUE;
    }
    case CB_SETLOCALE: {
        DWORD old = s->locale;
        s->locale = DWORD(wParam);
        return LRESULT(old);
    }
    case CB_GETLOCALE:
        return LRESULT(s->locale);
    case CB_SETHORIZONTALEXTENT:
        s->horizontalExtent = UINT(wParam);
        return 0;
    case CB_GETHORIZONTALEXTENT:
        return LRESULT(s->horizontalExtent);
    case CB_INITSTORAGE:
        return LRESULT(wParam) + Count(s);
    case CB_DIR:
        return CB_ERR;
    case CB_GETCOMBOBOXINFO:
        return FALSE;
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

} // namespace platform::ui::ctl
