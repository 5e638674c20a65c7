// "ListBox": a hosted QListWidget with Windows' LB_* messages, LBN_*
// notifications (user changes only), sorting, item data and owner draw.
#include "ui/ctl/ctl_items.h"

#include "core/core_internal.h"

#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace platform::ui::ctl {

namespace listbox_impl {

struct ListState {
    QListWidget* list = nullptr;
    std::unique_ptr<QObject> ctx;
    HFONT font = nullptr;
    int itemHeight = 13;
    int program = 0;       // > 0 while the program changes the selection
    int anchor = -1;
    int horizontalExtent = 0;
    DWORD locale = 0x0804;
};

DWORD StyleOf(HWND h)
{
    return DWORD(GetWindowLongW(h, GWL_STYLE));
}

bool OwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool HasStrings(DWORD style)
{
    return !OwnerDraw(style) || (style & LBS_HASSTRINGS);
}

bool MultiSel(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

struct Quiet {
    explicit Quiet(ListState* s) : s_(s) { ++s_->program; }
    ~Quiet() { --s_->program; }
    ListState* s_;
};

QListWidgetItem* Item(ListState* s, int i)
{
    return (i >= 0 && i < s->list->count()) ? s->list->item(i) : nullptr;
}

ULONG_PTR DataAt(ListState* s, int i)
{
    QListWidgetItem* it = Item(s, i);
    return it ? ULONG_PTR(it->data(kDataRole).toULongLong()) : 0;
}

QString TextAt(ListState* s, int i)
{
    QListWidgetItem* it = Item(s, i);
    return it ? it->text() : QString();
}

int DefaultItemHeight(ListState* s)
{
    QFontMetrics fm(QtFontOf(s->font));
    return std::max(1, fm.height());
}

void Relayout(ListState* s)
{
    s->list->doItemsLayout();
    s->list->viewport()->update();
}

void RefreshColors(HWND h, ListState* s)
{
    bool enabled = IsWindowEnabled(h) != FALSE;
    CtlColors c = QueryCtlColors(h, WM_CTLCOLORLISTBOX);
    ApplyFieldColors(s->list, c, !enabled);
}

// Without LBS_NOINTEGRALHEIGHT the list shows whole items only.
void FitIntegralHeight(HWND h, ListState* s, int* cy)
{
    DWORD style = StyleOf(h);
    if ((style & LBS_NOINTEGRALHEIGHT) || (style & LBS_OWNERDRAWVARIABLE) || s->itemHeight <= 0)
        return;
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    int nc = (wr.bottom - wr.top) - cr.bottom;
    int client = std::max(0, *cy - nc);
    int fitted = std::max(s->itemHeight, client - client % s->itemHeight);
    *cy = fitted + nc;
}

void ApplyIntegralHeight(HWND h, ListState* s)
{
    RECT wr;
    GetWindowRect(h, &wr);
    int cy = wr.bottom - wr.top;
    int want = cy;
    FitIntegralHeight(h, s, &want);
    if (want != cy)
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Insert(HWND h, ListState* s, int pos, LPARAM lParam)
{
    DWORD style = StyleOf(h);
    bool strings = HasStrings(style);
    QString text = strings ? ToQ(reinterpret_cast<LPCWSTR>(lParam)) : QString();
    ULONG_PTR data = strings ? 0 : ULONG_PTR(lParam);
    int count = s->list->count();
    if (pos < 0)
        pos = count;
    if (pos > count)
        return LB_ERR;
    auto* item = new QListWidgetItem;
    item->setText(text);
    item->setData(kDataRole, qulonglong(data));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (style & LBS_OWNERDRAWVARIABLE) {
        RECT cr;
        GetClientRect(h, &cr);
        item->setData(kHeightRole, MeasureItem(h, ODT_LISTBOX, pos, ULONG_PTR(lParam), s->itemHeight, cr.right));
    }
    Quiet q(s);
    s->list->insertItem(pos, item);
    return pos;
}

int AddString(HWND h, ListState* s, LPARAM lParam)
{
    DWORD style = StyleOf(h);
    int count = s->list->count();
    int pos = count;
    if (style & LBS_SORT) {
        if (HasStrings(style)) {
            QString text = ToQ(reinterpret_cast<LPCWSTR>(lParam));
            pos = SortedPosition(count, [&](int i) { return CompareItemText(text, TextAt(s, i)); });
        } else {
            pos = SortedPosition(count, [&](int i) {
                return CompareNewItem(h, ODT_LISTBOX, ULONG_PTR(lParam), i, DataAt(s, i));
            });
        }
    }
    return Insert(h, s, pos, lParam);
}

void NotifyDelete(HWND h, ListState* s, int i)
{
    ULONG_PTR data = DataAt(s, i);
    if (OwnerDraw(StyleOf(h)) || data)
        DeleteItemNotify(h, ODT_LISTBOX, i, data);
}

int Delete(HWND h, ListState* s, int i)
{
    if (!Item(s, i))
        return LB_ERR;
    NotifyDelete(h, s, i);
    if (!IsWindow(h))
        return LB_ERR;
    Quiet q(s);
    delete s->list->takeItem(i);
    return s->list->count();
}

void Reset(HWND h, ListState* s)
{
    for (int i = 0, n = s->list->count(); i < n && IsWindow(h); ++i)
        NotifyDelete(h, s, i);
    if (!IsWindow(h))
        return;
    Quiet q(s);
    s->list->clear();
    s->anchor = -1;
}

int CurSel(HWND h, ListState* s)
{
    if (MultiSel(StyleOf(h))) {
        int c = s->list->currentRow();
        return c >= 0 ? c : 0;
    }
    for (int i = 0, n = s->list->count(); i < n; ++i)
        if (s->list->item(i)->isSelected())
            return i;
    return LB_ERR;
}

int SetCurSel(HWND h, ListState* s, int i)
{
    if (MultiSel(StyleOf(h)))
        return LB_ERR;
    Quiet q(s);
    QListWidgetItem* it = Item(s, i);
    if (!it) {
        s->list->clearSelection();
        return LB_ERR;
    }
    s->list->setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    s->list->scrollToItem(it);
    return i;
}

int Find(HWND h, ListState* s, int start, LPARAM lParam, bool exact)
{
    DWORD style = StyleOf(h);
    bool strings = HasStrings(style);
    QString text = strings ? ToQ(reinterpret_cast<LPCWSTR>(lParam)) : QString();
    int r = FindItem(s->list->count(), start, exact, strings, text, ULONG_PTR(lParam),
                     [s](int i) { return TextAt(s, i); }, [s](int i) { return DataAt(s, i); });
    return r < 0 ? LB_ERR : r;
}

int TopIndex(ListState* s)
{
    QModelIndex idx = s->list->indexAt(QPoint(1, 1));
    return idx.isValid() ? idx.row() : 0;
}

LRESULT ItemFromPoint(ListState* s, LPARAM lParam)
{
    QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    int n = s->list->count();
    QRect vp = s->list->viewport()->rect();
    QModelIndex idx = s->list->indexAt(p);
    bool outside = !vp.contains(p) || !idx.isValid();
    int row;
    if (idx.isValid()) {
        row = idx.row();
    } else if (n == 0) {
        row = 0;
    } else if (p.y() < 0) {
        row = TopIndex(s);
    } else {
        QModelIndex last = s->list->indexAt(QPoint(1, std::max(0, vp.height() - 1)));
        row = last.isValid() ? last.row() : n - 1;
    }
    return MAKELRESULT(WORD(row), WORD(outside ? 1 : 0));
}

// LBS_WANTKEYBOARDINPUT: the parent may handle a key (WM_VKEYTOITEM/WM_CHARTOITEM).
// True when the parent took it; *select is an item to go to (or -1).
bool AskParentKey(HWND h, ListState* s, UINT msg, WPARAM key, int* select)
{
    *select = -1;
    HWND parent = GetParent(h);
    if (!parent)
        return false;
    int caret = std::max(0, s->list->currentRow());
    LRESULT r = SendMessageW(parent, msg, MAKEWPARAM(WORD(key), WORD(caret)), reinterpret_cast<LPARAM>(h));
    if (r == -2)
        return true;
    if (r >= 0) {
        *select = int(r);
        return true;
    }
    return false;
}

void UserSelect(HWND h, ListState* s, int i)
{
    QListWidgetItem* it = Item(s, i);
    if (!it)
        return;
    // As if the user went there: LBN_SELCHANGE follows from the selection signal.
    if (MultiSel(StyleOf(h)))
        s->list->setCurrentItem(it, QItemSelectionModel::NoUpdate);
    else
        s->list->setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    s->list->scrollToItem(it);
}

void Create(HWND h, ListState* s)
{
    DWORD style = StyleOf(h);
    DWORD bars = TakeScrollStyles(h);
    auto* lw = new QListWidget;
    s->list = lw;
    lw->setFrameShape(QFrame::NoFrame);
    lw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lw->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (style & LBS_NOSEL)
        lw->setSelectionMode(QAbstractItemView::NoSelection);
    else if (style & LBS_EXTENDEDSEL)
        lw->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        lw->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        lw->setSelectionMode(QAbstractItemView::SingleSelection);
    lw->setVerticalScrollBarPolicy((bars & WS_VSCROLL)
                                       ? ((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded)
                                       : Qt::ScrollBarAlwaysOff);
    lw->setHorizontalScrollBarPolicy((bars & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    lw->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    lw->setUniformItemSizes(!(style & LBS_OWNERDRAWVARIABLE));
    lw->setContextMenuPolicy(Qt::NoContextMenu);
    lw->setDragEnabled(false);
    lw->setAcceptDrops(false);
    lw->setFont(QtFontOf(nullptr));
    auto* del = new ItemDelegate(h, ODT_LISTBOX, lw);
    del->ownerDraw = [h] { return OwnerDraw(StyleOf(h)); };
    del->font = [h] {
        auto* st = StateOf<ListState>(h);
        return st ? st->font : nullptr;
    };
    del->height = [h](const QModelIndex& idx) {
        auto* st = StateOf<ListState>(h);
        if (!st)
            return 13;
        if (StyleOf(h) & LBS_OWNERDRAWVARIABLE) {
            int v = idx.data(kHeightRole).toInt();
            if (v > 0)
                return v;
        }
        return st->itemHeight;
    };
    lw->setItemDelegate(del);
    platform::core::SetHostedWidget(h, lw);
    lw->setEnabled(!(style & WS_DISABLED));
    ApplyClassicLook(lw);
    s->itemHeight = DefaultItemHeight(s);
    if (style & LBS_OWNERDRAWFIXED) {
        RECT cr;
        GetClientRect(h, &cr);
        s->itemHeight = MeasureItem(h, ODT_LISTBOX, 0, 0, s->itemHeight, cr.right);
    }
    s->ctx = std::make_unique<QObject>();
    QObject::connect(lw, &QListWidget::itemSelectionChanged, s->ctx.get(), [h] {
        auto* st = StateOf<ListState>(h);
        if (st && !st->program && (StyleOf(h) & LBS_NOTIFY))
            Notify(h, LBN_SELCHANGE);
    });
    QObject::connect(lw, &QListWidget::doubleClicked, s->ctx.get(), [h](const QModelIndex&) {
        if (StyleOf(h) & LBS_NOTIFY)
            Notify(h, LBN_DBLCLK);
    });
    RefreshColors(h, s);
    ApplyIntegralHeight(h, s);
}

} // namespace listbox_impl

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace listbox_impl;
    auto* s = StateOf<ListState>(h);
    if (msg == WM_NCCREATE) {
        SetStateOf(h, new ListState);
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    if (!s)
        return DefWindowProcW(h, msg, wParam, lParam);
    if (msg == WM_CREATE) {
        Create(h, s);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        SetStateOf(h, nullptr);
        delete s;
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    if (!s->list)
        return DefWindowProcW(h, msg, wParam, lParam);
    QListWidget* lw = s->list;
    DWORD style = StyleOf(h);
    switch (msg) {
    case WM_DESTROY:
        // The owner hears of every item that goes with the list.
        if (OwnerDraw(style) || lw->count())
            for (int i = 0, n = lw->count(); i < n && IsWindow(h); ++i)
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
        lw->setEnabled(wParam != 0);
        RefreshColors(h, s);
        return 0;
    case WM_SYSCOLORCHANGE:
        ApplyClassicLook(lw);
        RefreshColors(h, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        lw->setFont(QtFontOf(s->font));
        if (!OwnerDraw(style)) {
            s->itemHeight = DefaultItemHeight(s);
            Relayout(s);
            ApplyIntegralHeight(h, s);
        }
        RefreshColors(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE))
            FitIntegralHeight(h, s, &wp->cy);
        return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_SETREDRAW:
        lw->setUpdatesEnabled(wParam != 0);
        return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        Notify(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(h, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        if (style & LBS_WANTKEYBOARDINPUT) {
            int sel = -1;
            if (AskParentKey(h, s, WM_VKEYTOITEM, wParam, &sel)) {
                if (sel >= 0 && IsWindow(h))
                    UserSelect(h, s, sel);
                return 0;
            }
            if (!IsWindow(h))
                return 0;
        }
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB)
            return 0;
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        return 0;
    case WM_CHAR:
        if ((style & LBS_WANTKEYBOARDINPUT) && !HasStrings(style)) {
            int sel = -1;
            if (AskParentKey(h, s, WM_CHARTOITEM, wParam, &sel)) {
                if (sel >= 0 && IsWindow(h))
                    UserSelect(h, s, sel);
                return 0;
            }
            if (!IsWindow(h))
                return 0;
        }
        if (wParam >= 0x20)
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
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        platform::core::ForwardInputToHosted(h, msg, wParam, lParam);
        if (msg == WM_RBUTTONUP)
            return DefWindowProcW(h, msg, wParam, lParam);
        return 0;

    case LB_ADDSTRING:
        return AddString(h, s, lParam);
    case LB_INSERTSTRING:
        return Insert(h, s, int(wParam), lParam);
    case LB_DELETESTRING:
        return Delete(h, s, int(wParam));
    case LB_RESETCONTENT:
        Reset(h, s);
        return 0;
    case LB_GETCOUNT:
        return lw->count();
    case LB_GETCURSEL:
        return CurSel(h, s);
    case LB_SETCURSEL:
        return SetCurSel(h, s, int(wParam));
    case LB_GETSEL: {
        QListWidgetItem* it = Item(s, int(wParam));
        return it ? (it->isSelected() ? 1 : 0) : LB_ERR;
    }
    case LB_SETSEL: {
        if (!MultiSel(style))
            return LB_ERR;
        Quiet q(s);
        int i = int(lParam);
        if (i == -1) {
            for (int k = 0, n = lw->count(); k < n; ++k)
                lw->item(k)->setSelected(wParam != 0);
            return 0;
        }
        QListWidgetItem* it = Item(s, i);
        if (!it)
            return LB_ERR;
        it->setSelected(wParam != 0);
        return 0;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!MultiSel(style))
            return LB_ERR;
        int first, last;
        bool select;
        if (msg == LB_SELITEMRANGE) {
            select = wParam != 0;
            first = LOWORD(lParam);
            last = HIWORD(lParam);
        } else {
            first = int(wParam);
            last = int(lParam);
            select = first <= last;
        }
        if (first > last)
            std::swap(first, last);
        Quiet q(s);
        for (int k = std::max(0, first); k <= last && k < lw->count(); ++k)
            lw->item(k)->setSelected(select);
        return 0;
    }
    case LB_GETSELCOUNT: {
        if (!MultiSel(style))
            return LB_ERR;
        int n = 0;
        for (int k = 0, c = lw->count(); k < c; ++k)
            n += lw->item(k)->isSelected() ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS: {
        if (!MultiSel(style))
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int max = int(wParam), n = 0;
        for (int k = 0, c = lw->count(); k < c && n < max; ++k)
            if (lw->item(k)->isSelected()) {
                if (out)
                    out[n] = k;
                ++n;
            }
        return n;
    }
    case LB_SETCARETINDEX: {
        QListWidgetItem* it = Item(s, int(wParam));
        if (!it)
            return LB_ERR;
        Quiet q(s);
        lw->setCurrentItem(it, QItemSelectionModel::NoUpdate);
        if (!LOWORD(lParam))
            lw->scrollToItem(it);
        return 0;
    }
    case LB_GETCARETINDEX: {
        int c = lw->currentRow();
        return c >= 0 ? c : 0;
    }
    case LB_SETANCHORINDEX:
        if (!Item(s, int(wParam)))
            return LB_ERR;
        s->anchor = int(wParam);
        return 0;
    case LB_GETANCHORINDEX:
        return s->anchor >= 0 ? s->anchor : 0;
    case LB_GETTEXT: {
        QListWidgetItem* it = Item(s, int(wParam));
        if (!it || !lParam)
            return LB_ERR;
        if (!HasStrings(style)) {
            ULONG_PTR d = DataAt(s, int(wParam));
            memcpy(reinterpret_cast<void*>(lParam), &d, sizeof(d));
            return LRESULT(sizeof(d));
        }
        std::wstring t = ToW(it->text());
        return CopyText(t, reinterpret_cast<LPWSTR>(lParam), t.size() + 1);
    }
    case LB_GETTEXTLEN: {
        QListWidgetItem* it = Item(s, int(wParam));
        if (!it)
            return LB_ERR;
        return HasStrings(style) ? LRESULT(ToW(it->text()).size()) : LRESULT(sizeof(ULONG_PTR));
    }
    case LB_FINDSTRING:
        return Find(h, s, int(wParam), lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(h, s, int(wParam), lParam, true);
    case LB_SELECTSTRING: {
        if (MultiSel(style))
            return LB_ERR;
        int i = Find(h, s, int(wParam), lParam, false);
        if (i == LB_ERR)
            return LB_ERR;
        return SetCurSel(h, s, i);
    }
    case LB_SETITEMDATA: {
        QListWidgetItem* it = Item(s, int(wParam));
        if (!it)
            return LB_ERR;
        it->setData(kDataRole, qulonglong(ULONG_PTR(lParam)));
        return 0;
    }
    case LB_GETITEMDATA: {
        QListWidgetItem* it = Item(s, int(wParam));
        return it ? LRESULT(DataAt(s, int(wParam))) : LB_ERR;
    }
    case LB_GETTOPINDEX:
        return TopIndex(s);
    case LB_SETTOPINDEX: {
        QListWidgetItem* it = Item(s, int(wParam));
        if (!it)
            return lw->count() == 0 && wParam == 0 ? 0 : LB_ERR;
        lw->scrollToItem(it, QAbstractItemView::PositionAtTop);
        return 0;
    }
    case LB_GETITEMRECT: {
        QListWidgetItem* it = Item(s, int(wParam));
        auto* rc = reinterpret_cast<LPRECT>(lParam);
        if (!rc)
            return LB_ERR;
        if (!it) {
            if (lw->count() == 0 && wParam == 0) {
                // An empty list box still answers for item 0 (where it would be).
                *rc = RECT{0, 0, lw->viewport()->width(), s->itemHeight};
                return 0;
            }
            return LB_ERR;
        }
        QRect r = lw->visualItemRect(it);
        QPoint o = lw->viewport()->mapTo(lw, QPoint(0, 0));
        r.translate(o);
        *rc = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
    }
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(s, lParam);
    case LB_SETITEMHEIGHT: {
        int ht = LOWORD(lParam);
        if (ht <= 0 || ht > 255)
            return LB_ERR;
        if (style & LBS_OWNERDRAWVARIABLE) {
            QListWidgetItem* it = Item(s, int(wParam));
            if (!it)
                return LB_ERR;
            it->setData(kHeightRole, ht);
        } else {
            s->itemHeight = ht;
            ApplyIntegralHeight(h, s);
        }
        Relayout(s);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if (style & LBS_OWNERDRAWVARIABLE) {
            QListWidgetItem* it = Item(s, int(wParam));
            if (!it)
                return LB_ERR;
            int v = it->data(kHeightRole).toInt();
            return v > 0 ? v : s->itemHeight;
        }
        return s->itemHeight;
    case LB_SETHORIZONTALEXTENT:
        s->horizontalExtent = int(wParam);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s->horizontalExtent;
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_SETTABSTOPS:
        return TRUE;
    case LB_SETLOCALE: {
        DWORD old = s->locale;
        s->locale = DWORD(wParam);
        return LRESULT(old);
    }
    case LB_GETLOCALE:
        return LRESULT(s->locale);
    case LB_INITSTORAGE:
        return LRESULT(wParam) + lw->count();
    case LB_DIR:
    case LB_ADDFILE:
    case LB_SETCOUNT:
        return LB_ERR;
    case LB_GETLISTBOXINFO:
        return std::max(1, lw->viewport()->height() / std::max(1, s->itemHeight));
    default:
        return DefWindowProcW(h, msg, wParam, lParam);
    }
}

} // namespace platform::ui::ctl
