// The list view (SysListView32). Items, sub-items, states and columns live here;
// a hosted QTreeView over a model of ours paints the rows and scrolls, and a
// SysHeader32 child window is the column header. Mouse and keys reach the window
// procedure first (selection, check boxes, notifications are ours); what lands on
// the scroll bars is handed on to the hosted widget. Custom draw (NM_CUSTOMDRAW)
// and owner draw (LVS_OWNERDRAWFIXED) give the parent an HDC on an image that is
// then composited into the row.
#include "ui/cc/cc_internal.h"

#include "core/core_internal.h"
#include "gdi/gdi_internal.h"

#include <QPointer>
#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

namespace platform::ui::cc {

namespace {

// Every bit here lies in the low 16 bits of an item state, which is why odState_ can keep a
// virtual item's state in a uint16_t without loss. A bit above 0xFFFF added to this mask would be
// cut off there. The callers' state and mask values are filtered through it before they are
// stored.
constexpr UINT kStateBits = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_GLOW | LVIS_ACTIVATING |
                            LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

// One cell of text. With callback set, text stays empty and the parent is asked through
// LVN_GETDISPINFOW when the cell is needed; image may hold I_IMAGECALLBACK for the same purpose.
struct SubItem {
    std::wstring text;
    bool callback = false;
    int image = I_IMAGENONE;
};

// Rows exist only for lists without LVS_OWNERDATA; a virtual list leaves items_ empty. subs grows
// on demand, so a sub-item that was never set is simply beyond its end and reads as empty text
// with no image.
struct Item {
    std::vector<SubItem> subs;  // [0] is the item itself
    UINT state = 0;
    LPARAM lParam = 0;
    int indent = 0;
};

// subItem says which entry of Item::subs the column shows, and it need not match the column's
// position: column 0 may show sub-item 2. cx is the width in pixels that painting, hit testing and
// the header all derive from.
struct Column {
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    std::wstring text;
    int subItem = 0;
    int image = I_IMAGENONE;
    int cxMin = 0;
};

class ListView;

// Gives Qt a row and column count and nothing else; the contents are drawn from ListView directly.
// The counts are read live from the control, so every change of a count has to be bracketed by the
// matching begin and end calls below.
class LvModel : public QAbstractTableModel {
public:
    explicit LvModel(ListView* lv) : lv_(lv) {}
    // The control is gone (the widgets outlive it a little): the model empties.
    void detach()
    {
        beginResetModel();
        lv_ = nullptr;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    // Empty for every role on purpose: LvDelegate paints through ListView::paintCell, which
    // fetches text, image and state itself.
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    // Must be called before the row store changes, with insertedRows or removedRows right after
    // the change. Qt reads rowCount in between and updates its own bookkeeping from first and
    // last, both inclusive.
    void insertRowsNow(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void insertedRows() { endInsertRows(); }
    void removeRowsNow(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void removedRows() { endRemoveRows(); }
    void resetting() { beginResetModel(); }
    void reset() { endResetModel(); }
    // For a reorder with an unchanged number of rows, as after sorting; the view lays its rows out
    // afresh without a model reset.
    void relayout()
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

private:
    ListView* lv_;
};

// Forwards cell painting and size questions to the control. With lv_ cleared it paints nothing and
// reports an empty size.
class LvDelegate : public QAbstractItemDelegate {
public:
    explicit LvDelegate(ListView* lv) : lv_(lv) {}
    void detach() { lv_ = nullptr; }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override;

private:
    ListView* lv_;
};

// The scrolling surface of the list. Its overrides wrap Qt's own paint, layout and scroll steps so
// that the control can open a custom draw cycle around the rows and keep the header window in
// line.
class LvView : public QTreeView {
public:
    explicit LvView(ListView* lv) : lv_(lv) {}
    void detach(LvModel* model, LvDelegate* delegate)
    {
        // lv_ is cleared here before the model resets, because the reset can make the view lay
        // itself out again, and updateGeometries must by then no longer reach the control being
        // destroyed.
        lv_ = nullptr;
        delegate->detach();
        model->detach();
    }
    // QTreeView resets the margins for its own (hidden) header; ours is a window above.
    // Room above the rows for our header window: QTreeView's own header, kept at
    // that height and hidden under ours, makes QTreeView keep the margin itself.
    void setTopMargin(int m)
    {
        // Qt is told only about real changes. This runs from layoutHeader inside updateGeometries,
        // and resizing or showing Qt's header can start another geometry pass.
        if (m > 0) {
            if (header()->height() != m || header()->minimumHeight() != m)
                header()->setFixedHeight(m);
            if (isHeaderHidden())
                setHeaderHidden(false);
        } else if (!isHeaderHidden()) {
            setHeaderHidden(true);
        }
    }
    // Opens the protected row painting of QTreeView to ListView::paintRow, which decides whether
    // the default drawing takes place at all. Calling drawRow instead would lead back into
    // paintRow and recurse.
    void baseDrawRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
    {
        QTreeView::drawRow(p, opt, index);
    }
    // The rows and scroll ranges as they stand now: Qt lays them out only once its loop
    // runs, and a scroll position set before that would be clamped to an empty range.
    void layoutNow()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }

protected:
    void paintEvent(QPaintEvent* e) override;
    void drawRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    ListView* lv_;
    // Set while updateGeometries runs, so that a nested call made through layoutHeader does Qt's
    // part alone and does not lay out the header again.
    bool inGeometries_ = false;
};

// Custom-draw state of the row being painted.
struct RowDraw {
    // paintRow fills this before the cells are drawn and paintCell reads it, since Qt's drawRow
    // sits between the two and cannot carry it. It is reset at the start of each row, so nothing a
    // handler set leaks into the next one.
    LRESULT itemResult = CDRF_DODEFAULT;
    COLORREF clrText = CLR_DEFAULT;
    COLORREF clrTextBk = CLR_DEFAULT;
    QFont font;
    bool newFont = false;
};

// The control itself. Coordinates in messages are client coordinates with the header included,
// while the view and the draw image start below the header; headerHeight_ is the difference and
// has to be added or taken off at each crossing.
class ListView : public Control {
public:
    ListView(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    ~ListView() override;

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- used by the Qt side
    int count() const { return ownerData() ? odCount_ : int(items_.size()); }
    // At least 1 even in a report without columns. That lets the first column be added without a
    // change of the model's column count, which insertColumn relies on.
    int viewColumns() const { return report() ? std::max(1, int(columns_.size())) : 1; }
    int rowHeight() const { return rowHeight_; }
    int columnWidth(int col) const;
    void paintCell(QPainter* p, const QRect& rect, int row, int col);
    void paintRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index, const LvView* view);
    bool beginPaint(QSize viewportSize);
    void endPaint(QPainter* p);
    void layoutHeader();
    void paintGrid(QPainter* p, QSize viewportSize);

private:
    // ---- state
    std::vector<Item> items_;
    std::vector<Column> columns_;
    std::vector<uint16_t> odState_;  // LVS_OWNERDATA: states kept by the control
    int odCount_ = 0;
    HWND header_ = nullptr;
    // Guarded: the widgets go with the window's, which may be before the control.
    QPointer<LvView> view_;
    QPointer<LvModel> model_;
    QPointer<LvDelegate> delegate_;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE. The destructor destroys the lists
    // unless the window has LVS_SHAREIMAGELISTS.
    HIMAGELIST images_[4] = {nullptr, nullptr, nullptr, nullptr};
    COLORREF bk_ = GetSysColor(COLOR_WINDOW);
    COLORREF text_ = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF textBk_ = GetSysColor(COLOR_WINDOW);
    DWORD exStyle_ = 0;
    UINT callbackMask_ = 0;
    int rowHeight_ = 17;
    // Zero when no header shows. Row tops, hit tests, the image DC's origin and the view's top
    // margin all use this one value, so layoutHeader sets it together with the margin.
    int headerHeight_ = 0;
    // The fixed end of a Shift selection, or -1. Inserting, deleting and sorting move it along
    // with its item.
    int anchor_ = -1;  // selection mark
    int hotItem_ = -1;
    int selectedColumn_ = -1;
    HWND tooltips_ = nullptr;
    // mouse
    bool ourPress_ = false;
    // Hit test result of the last press, -1 for empty space. A drag is reported for this item,
    // wherever the pointer has got to by then.
    int pressItem_ = -1;
    POINT pressPt_{};
    bool dragStarted_ = false;
    // The release that ends a double click must not be reported as another NM_CLICK; this
    // remembers it from press to release.
    bool afterDblClk_ = false;
    // type-ahead
    std::wstring search_;
    DWORD searchTime_ = 0;
    // painting
    QImage cdImage_;
    // Alive only from beginPaint to endPaint and drawing on cdImage_. Code that can run outside a
    // paint cycle has to allow for null here.
    HDC cdDC_ = nullptr;
    LRESULT prepaint_ = CDRF_DODEFAULT;
    RowDraw row_;
    // Keeps WM_PAINT from starting a second repaint while one is running, for example when a
    // custom draw handler calls UpdateWindow on the list. The image, DC and row state exist once
    // and are not nestable.
    bool painting_ = false;
    // Row range of the last LVN_ODCACHEHINT, so that repaints of the same rows do not repeat the
    // hint.
    int cacheFrom_ = -1, cacheTo_ = -1;

    // ---- helpers
    bool ownerData() const { return Style() & LVS_OWNERDATA; }
    bool report() const { return (Style() & LVS_TYPEMASK) == LVS_REPORT; }
    bool valid(int i) const { return i >= 0 && i < count(); }
    // The scroll bar's value is a row index because createView sets ScrollPerItem; the horizontal
    // one counts pixels. Switching the vertical mode to pixels would break rowRect, hitTest and
    // ensureVisible.
    int topIndex() const { return view_ ? view_->verticalScrollBar()->value() : 0; }
    int hscroll() const { return view_ ? view_->horizontalScrollBar()->value() : 0; }
    int perPage() const;
    int headerVisible() const;
    QSize smallIconSize() const;
    int stateImageWidth() const;
    bool hasFocus() const { return GetFocus() == hwnd; }

    UINT stateOf(int i) const;
    LPARAM paramOf(int i) const { return ownerData() || !valid(i) ? 0 : items_[size_t(i)].lParam; }
    std::wstring textOf(int i, int sub);
    int imageOf(int i, int sub);
    SubItem* subItem(int i, int sub, bool create);

    void createView();
    void recalcRowHeight();
    void syncColumns();
    void syncHeaderItem(int col);
    void updateRow(int i);
    void updateAll();

    // items
    int insertItem(const LVITEMW* it);
    bool deleteItem(int i);
    bool deleteAll();
    bool getItem(LVITEMW* it);
    bool setItem(const LVITEMW* it);
    bool setState(int i, UINT state, UINT mask);
    bool setStateAll(UINT state, UINT mask);
    int getItemText(int i, LVITEMW* it);
    int nextItem(int start, UINT flags);
    int findItem(int start, const LVFINDINFOW* fi);
    bool sortItems(PFNLVCOMPARE cmp, LPARAM lParamSort, bool byIndex);
    void setCount(int n, DWORD flags);

    // columns
    int insertColumn(int col, const LVCOLUMNW* c);
    bool deleteColumn(int col);
    bool getColumn(int col, LVCOLUMNW* c);
    bool setColumn(int col, const LVCOLUMNW* c);
    bool setColumnWidth(int col, int cx);
    int textWidth(const std::wstring& s) const;

    // geometry (client coordinates)
    int columnLeft(int col) const;
    RECT rowRect(int i) const;
    RECT subItemRect(int i, int sub, int area) const;
    int hitTest(LVHITTESTINFO* ht, bool subItems) const;
    bool ensureVisible(int i, bool partial);

    // input
    void selectOnly(int i);
    void selectRange(int from, int to, bool keepOthers);
    void setFocusItem(int i);
    void toggleCheck(int i);
    LRESULT notifyItem(UINT code, int i, int sub, POINT pt, UINT keyFlags = 0);
    void mouseDown(UINT msg, WPARAM keys, POINT pt);
    void keyDown(int vk);
    void typeAhead(wchar_t ch);
    bool overViewport(POINT pt) const;

    // custom draw
    LRESULT customDraw(DWORD stage, int item, int sub, RECT rc, UINT itemState, NMLVCUSTOMDRAW* cd);
    void prefill(const QRect& imageRect, QColor c);
    void composite(QPainter* p, const QRect& imageRect);
    QPoint imageOrigin() const { return QPoint(0, headerHeight_); }
    // Client to image coordinates: with a header 20 high, a row at client y 37 is at y 17 in the
    // image.
    QRect toImage(const RECT& rc) const
    {
        return QRect(rc.left, rc.top - headerHeight_, rc.right - rc.left, rc.bottom - rc.top);
    }
    void prepareDC(HDC hdc, COLORREF clrText, COLORREF clrTextBk);
};

// ---- model, delegate, view ------------------------------------------------------------------------------

int LvModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !lv_ ? 0 : lv_->count();
}

int LvModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !lv_ ? 0 : lv_->viewColumns();
}

void LvDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    if (lv_)
        lv_->paintCell(p, opt.rect, index.row(), index.column());
}

QSize LvDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The view uses uniform row heights, so the height given here holds for all rows; a changed
    // rowHeight_ takes effect once recalcRowHeight asks for a new layout.
    return lv_ ? QSize(lv_->columnWidth(index.column()), lv_->rowHeight()) : QSize(0, 0);
}

void LvView::paintEvent(QPaintEvent* e)
{
    if (!lv_) {
        QTreeView::paintEvent(e);
        return;
    }
    // The custom draw cycle encloses all rows: beginPaint sends CDDS_PREPAINT, Qt then calls
    // drawRow for the exposed rows, and endPaint sends CDDS_POSTPAINT.
    bool drawing = lv_->beginPaint(viewport()->size());
    QTreeView::paintEvent(e);
    // Opened only now because QTreeView::paintEvent has its own painter on the viewport, and two
    // may not be active on one widget. Grid lines come after the rows, or the cell backgrounds
    // would cover them.
    QPainter p(viewport());
    lv_->paintGrid(&p, viewport()->size());
    if (drawing)
        lv_->endPaint(&p);
}

void LvView::drawRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    if (lv_)
        lv_->paintRow(p, opt, index, this);
}

void LvView::updateGeometries()
{
    if (inGeometries_) {
        QTreeView::updateGeometries();
        return;
    }
    inGeometries_ = true;
    // Qt goes first so that the viewport size and scroll ranges are current when the header is
    // measured against them.
    QTreeView::updateGeometries();
    if (lv_)
        lv_->layoutHeader();
    inGeometries_ = false;
}

void LvView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // Only a sideways scroll moves the header; it stays put when rows scroll up and down.
    if (dx && lv_)
        lv_->layoutHeader();
}

// ---- ListView ------------------------------------------------------------------------------------------

ListView::~ListView()
{
    // The widgets can outlive the control, so they are cut off from it first. Otherwise a late
    // paint or layout would call through a dangling lv_.
    if (view_ && model_ && delegate_)
        view_->detach(model_, delegate_);
    if (!(Style() & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST& il : images_)
            if (il)
                ImageList_Destroy(il);
}

void ListView::createView()
{
    view_ = new LvView(this);
    // setModel and setItemDelegate do not take ownership, hence the explicit parents: model and
    // delegate are deleted with the view.
    model_ = new LvModel(this);
    view_->setModel(model_);
    model_->setParent(view_);
    delegate_ = new LvDelegate(this);
    delegate_->setParent(view_);
    view_->setItemDelegate(delegate_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setHeaderHidden(true);
    view_->setIndentation(0);
    // Selection and editing are switched off in Qt because selection, focus and checks live in the
    // item states. Qt keeping a second selection of its own would paint and move independently of
    // them.
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setFocusPolicy(Qt::StrongFocus);
    // The sections of Qt's hidden header must be exactly as wide as the columns, because Qt takes
    // the cell rectangles from them. Stretching the last one, or a minimum width, would put the
    // cells out of line with the header window; a width of 0 has to stay possible.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionsClickable(false);
    view_->header()->setSectionsMovable(false);
    view_->header()->setMinimumSectionSize(0);
    view_->setAutoFillBackground(true);
    if (Style() & LVS_NOSCROLL) {
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, QColorOf(bk_));
    view_->setPalette(pal);
    view_->setFont(QtFont());
    platform::core::SetHostedWidget(hwnd, view_);
}

int ListView::headerVisible() const
{
    return report() && !(Style() & LVS_NOCOLUMNHEADER);
}

QSize ListView::smallIconSize() const
{
    // Icon view takes its size from the normal image list, the other views from the small one. No
    // list means a size of 0 by 0, which the layout sums use as it is.
    HIMAGELIST il = report() || (Style() & LVS_TYPEMASK) != LVS_ICON ? images_[LVSIL_SMALL] : images_[LVSIL_NORMAL];
    return il ? ImageListIconSize(il) : QSize(0, 0);
}

int ListView::stateImageWidth() const
{
    // A state image list set by the program wins over the built-in check boxes. Without either the
    // width is 0, and the hit test has no state area.
    if (images_[LVSIL_STATE])
        return ImageListIconSize(images_[LVSIL_STATE]).width() + 2;
    return (exStyle_ & LVS_EX_CHECKBOXES) ? 16 : 0;
}

void ListView::recalcRowHeight()
{
    QFontMetrics fm(QtFont());
    // The tallest part decides. With a font 14 high the text needs 17, a 16 high icon also needs
    // 17 and a check box 16, so the row is 17 high; a 32 high small icon would make it 33.
    int h = fm.height() + 3;
    h = std::max(h, smallIconSize().height() + 1);
    if (exStyle_ & LVS_EX_CHECKBOXES)
        h = std::max(h, 16);
    if (images_[LVSIL_STATE])
        h = std::max(h, ImageListIconSize(images_[LVSIL_STATE]).height() + 1);
    // The parent may override the height. itemHeight goes in holding the computed value, so a
    // parent that does not answer leaves it unchanged, and an answer of 0 is ignored.
    if ((Style() & LVS_OWNERDRAWFIXED) && report()) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTVIEW;
        mis.CtlID = UINT(Id());
        mis.itemHeight = UINT(h);
        HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
        if (to)
            SendMessageW(to, WM_MEASUREITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight > 0)
            h = int(mis.itemHeight);
    }
    // Icon view stays one item to a row, with room for icon plus label: 32 for the icon, 14 for
    // the font and 6 spare make 52.
    if ((Style() & LVS_TYPEMASK) == LVS_ICON && images_[LVSIL_NORMAL])
        h = std::max(h, ImageListIconSize(images_[LVSIL_NORMAL]).height() + fm.height() + 6);
    rowHeight_ = h;
    if (view_) {
        view_->setFont(QtFont());
        // Qt caches row heights, so it has to be told to ask sizeHint again.
        view_->doItemsLayout();
    }
}

int ListView::columnWidth(int col) const
{
    // Outside report view there is one column as wide as the client area, whatever col is.
    if (!report()) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        return std::max<int>(rc.right, 1);
    }
    if (col < 0 || col >= int(columns_.size()))
        return 0;
    return columns_[size_t(col)].cx;
}

void ListView::syncColumns()
{
    if (!view_)
        return;
    // Copies the widths into Qt's hidden header, which positions the cells. Nothing is sent to our
    // header window from here, so a width change reported by that window can call this without
    // looping.
    int n = viewColumns();
    for (int c = 0; c < n; ++c)
        view_->header()->resizeSection(c, columnWidth(c));
    layoutHeader();
    view_->viewport()->update();
}

void ListView::syncHeaderItem(int col)
{
    if (!header_ || col < 0 || col >= int(columns_.size()))
        return;
    // The LVCFMT and HDF justification values are the same numbers, so these bits can be copied
    // across under their masks. An existing header item keeps its other format bits; a new one
    // starts from HDF_STRING.
    const Column& c = columns_[size_t(col)];
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    hdi.cxy = c.cx;
    hdi.pszText = const_cast<LPWSTR>(c.text.c_str());
    int keep = int(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0)) > col ? 0 : -1;
    if (keep == 0) {
        HDITEMW cur{};
        cur.mask = HDI_FORMAT;
        SendMessageW(header_, HDM_GETITEMW, WPARAM(col), reinterpret_cast<LPARAM>(&cur));
        // The program may have put sort arrows or images on the header itself.
        hdi.fmt = (cur.fmt & ~HDF_JUSTIFYMASK) | (c.fmt & LVCFMT_JUSTIFYMASK);
    } else {
        hdi.fmt = HDF_STRING | (c.fmt & LVCFMT_JUSTIFYMASK);
    }
    SendMessageW(header_, HDM_SETITEMW, WPARAM(col), reinterpret_cast<LPARAM>(&hdi));
}

void ListView::layoutHeader()
{
    if (!view_)
        return;
    int h = 0;
    if (header_) {
        bool show = headerVisible();
        if (show) {
            // The large rectangle is a dummy: only the height the header asks for, returned in
            // wp.cy, is used. Position and width are worked out below.
            RECT rc{0, 0, 10000, 10000};
            WINDOWPOS wp{};
            HDLAYOUT lay{&rc, &wp};
            SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay));
            h = wp.cy;
            // The header scrolls by being moved left and widened by the same amount. Scrolled by
            // 40 in a viewport 300 wide, it sits at x -40 with width 340, and its right end still
            // meets the viewport's edge.
            int width = view_->viewport()->width() + hscroll();
            RECT cur{};
            GetWindowRect(header_, &cur);
            POINT tl{cur.left, cur.top};
            ScreenToClient(hwnd, &tl);
            // Moved only when something differs, since this runs on every geometry pass and each
            // move would cost a repaint of the header.
            if (tl.x != -hscroll() || tl.y != 0 || cur.right - cur.left != width || cur.bottom - cur.top != h)
                SetWindowPos(header_, nullptr, -hscroll(), 0, width, h, SWP_NOZORDER | SWP_NOACTIVATE);
            if (!IsWindowVisible(header_))
                ShowWindow(header_, SW_SHOWNA);
            // Our header window covers the view's own (hidden under it) header.
            if (view_->parentWidget() && view_->parentWidget()->children().first() != view_)
                view_->lower();
        } else if (IsWindowVisible(header_)) {
            ShowWindow(header_, SW_HIDE);
        }
    }
    // With no header, or a hidden one, h is still 0 and the rows move up to the top of the client
    // area.
    headerHeight_ = h;
    view_->setTopMargin(h);
}

int ListView::perPage() const
{
    if (!view_ || rowHeight_ <= 0)
        return 0;
    // Whole rows only. A viewport 100 high with rows of 17 gives 5, and the sixth row, partly
    // visible, does not count; callers that want it add 1.
    return std::max(0, view_->viewport()->height() / rowHeight_);
}

void ListView::updateRow(int i)
{
    if (!view_ || !valid(i))
        return;
    RECT rc = rowRect(i);
    // rowRect is in client coordinates and the viewport begins below the header. The full viewport
    // width is repainted, not just the columns, because focus and owner drawing may reach across
    // it.
    view_->viewport()->update(QRect(0, rc.top - headerHeight_, view_->viewport()->width(), rc.bottom - rc.top));
}

void ListView::updateAll()
{
    if (view_)
        view_->viewport()->update();
}

UINT ListView::stateOf(int i) const
{
    if (!valid(i))
        return 0;
    if (ownerData())
        return size_t(i) < odState_.size() ? odState_[size_t(i)] : 0;
    return items_[size_t(i)].state;
}

// Null for virtual lists, bad indexes and, without create, sub-items never set. The pointer goes
// into a vector, so it must not be kept across anything that inserts, deletes or grows entries.
SubItem* ListView::subItem(int i, int sub, bool create)
{
    if (ownerData() || !valid(i) || sub < 0)
        return nullptr;
    Item& it = items_[size_t(i)];
    if (size_t(sub) >= it.subs.size()) {
        if (!create)
            return nullptr;
        it.subs.resize(size_t(sub) + 1);
    }
    return &it.subs[size_t(sub)];
}

std::wstring ListView::textOf(int i, int sub)
{
    if (!valid(i))
        return std::wstring();
    SubItem* s = subItem(i, sub, false);
    // Stored text is returned as it is. Virtual lists and callback cells fall through and ask the
    // parent, which makes this call a notification that can run arbitrary program code; callers
    // check valid(i) again afterwards.
    if (!ownerData() && (!s || !s->callback))
        return s ? s->text : std::wstring();
    NMLVDISPINFOW di{};
    WCHAR buf[520] = {};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    // The parent may fill this buffer, 520 characters with the terminator, or point pszText at a
    // string of its own. The pointer is therefore read back after the notification instead of
    // reading buf.
    di.item.pszText = buf;
    di.item.cchTextMax = 520;
    di.item.lParam = paramOf(i);
    Notify(LVN_GETDISPINFOW, &di.hdr);
    std::wstring text;
    if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKW)
        text = di.item.pszText;
    // LVIF_DI_SETITEM asks the list to keep the answer, so the cell becomes an ordinary one and is
    // not asked for again. For a virtual list s is null and nothing is kept.
    if ((di.item.mask & LVIF_DI_SETITEM) && s && valid(i)) {
        s->text = text;
        s->callback = false;
    }
    return text;
}

int ListView::imageOf(int i, int sub)
{
    if (!valid(i))
        return I_IMAGENONE;
    SubItem* s = subItem(i, sub, false);
    // A sub-item that was never set has no image. Values other than I_IMAGECALLBACK are final
    // here, including I_IMAGENONE.
    int img = s ? s->image : (sub == 0 && !ownerData() ? 0 : I_IMAGENONE);
    if (!ownerData() && img != I_IMAGECALLBACK)
        return img;
    // Virtual sub-items are not asked for images unless LVS_EX_SUBITEMIMAGES would show them,
    // which saves one notification per cell.
    if (ownerData() && sub > 0 && !(exStyle_ & LVS_EX_SUBITEMIMAGES))
        return I_IMAGENONE;
    NMLVDISPINFOW di{};
    di.item.mask = LVIF_IMAGE;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    // Filled in beforehand, so a parent that does not answer means no image and not image 0.
    di.item.iImage = I_IMAGENONE;
    di.item.lParam = paramOf(i);
    Notify(LVN_GETDISPINFOW, &di.hdr);
    if ((di.item.mask & LVIF_DI_SETITEM) && s)
        s->image = di.item.iImage;
    return di.item.iImage;
}

int ListView::textWidth(const std::wstring& s) const
{
    return QFontMetrics(QtFont()).horizontalAdvance(ToQ(s));
}

// ---- items ---------------------------------------------------------------------------------------------

int ListView::insertItem(const LVITEMW* lvi)
{
    // Items are created through sub-item 0; the others are filled in later through setItem. A
    // virtual list has no items to insert and grows by its count.
    if (!lvi || ownerData() || lvi->iSubItem != 0)
        return -1;
    Item it;
    it.subs.resize(1);
    if (lvi->mask & LVIF_TEXT) {
        it.subs[0].callback = IsCallbackText(lvi->pszText);
        if (!it.subs[0].callback && lvi->pszText)
            it.subs[0].text = lvi->pszText;
    }
    // An item inserted without LVIF_IMAGE gets image 0, unlike a sub-item, whose default is no
    // image.
    it.subs[0].image = (lvi->mask & LVIF_IMAGE) ? lvi->iImage : 0;
    if (lvi->mask & LVIF_PARAM)
        it.lParam = lvi->lParam;
    // Both masks count: the state bits must be named in the caller's stateMask and be among those
    // the control keeps.
    if (lvi->mask & LVIF_STATE)
        it.state = lvi->state & lvi->stateMask & kStateBits;
    // INDEXTOSTATEIMAGEMASK(1) is the unchecked box. An item that brings its own state image keeps
    // it.
    if ((exStyle_ & LVS_EX_CHECKBOXES) && !(it.state & LVIS_STATEIMAGEMASK))
        it.state |= INDEXTOSTATEIMAGEMASK(1);
    if (lvi->mask & LVIF_INDENT)
        it.indent = lvi->iIndent;
    int n = int(items_.size());
    // An index beyond the end appends and a negative one goes to the front. The sort styles below
    // replace this position.
    int pos = std::clamp(lvi->iItem, 0, n);
    DWORD style = Style();
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        bool desc = style & LVS_SORTDESCENDING;
        QString t = ToQ(it.subs[0].text);
        // Linear search for the first item that belongs after the new one, ignoring case. With "a"
        // and "c" present, ascending, "b" stops at "c" and goes to 1. Equal texts do not stop the
        // search, so a duplicate lands behind those already there.
        pos = 0;
        while (pos < n) {
            int c = QString::compare(ToQ(items_[size_t(pos)].subs.empty() ? std::wstring() : items_[size_t(pos)].subs[0].text),
                                     t, Qt::CaseInsensitive);
            if (desc ? c < 0 : c > 0)
                break;
            ++pos;
        }
    }
    // At most one item has the focus, so a new focused item takes it from the others. This changes
    // the bits directly, without LVN_ITEMCHANGED.
    if ((it.state & LVIS_FOCUSED))
        for (Item& other : items_)
            other.state &= ~LVIS_FOCUSED;
    if (model_)
        model_->insertRowsNow(pos, pos);
    items_.insert(items_.begin() + pos, std::move(it));
    if (model_)
        model_->insertedRows();
    // The item under the mark has moved down one place; the mark follows it.
    if (anchor_ >= pos)
        ++anchor_;
    NMLISTVIEW nm{};
    nm.iItem = pos;
    nm.lParam = items_[size_t(pos)].lParam;
    Notify(LVN_INSERTITEM, &nm.hdr);
    return pos;
}

bool ListView::deleteItem(int i)
{
    if (!valid(i))
        return false;
    // Virtual items have no data here, so deleting one only lowers the count, and the parent is
    // not sent LVN_DELETEITEM.
    if (ownerData()) {
        setCount(count() - 1, LVSICF_NOSCROLL);
        return true;
    }
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.lParam = items_[size_t(i)].lParam;
    // Sent while the item still exists, so the parent can look it up and free what lParam refers
    // to. The handler may change the list itself, hence the second check of i.
    Notify(LVN_DELETEITEM, &nm.hdr);
    if (!valid(i))
        return false;
    if (model_)
        model_->removeRowsNow(i, i);
    items_.erase(items_.begin() + i);
    if (model_)
        model_->removedRows();
    // The mark goes with its item: deleting row 4 turns a mark of 6 into 5 and a mark of 4 into
    // none.
    if (anchor_ == i)
        anchor_ = -1;
    else if (anchor_ > i)
        --anchor_;
    if (pressItem_ == i)
        pressItem_ = -1;
    return true;
}

bool ListView::deleteAll()
{
    NMLISTVIEW nm{};
    nm.iItem = -1;
    // A nonzero answer means the parent does not want one LVN_DELETEITEM per item. A virtual list
    // sends only this first notification.
    bool quiet = Notify(LVN_DELETEALLITEMS, &nm.hdr) != 0;
    if (!ownerData() && !quiet) {
        for (size_t i = 0; i < items_.size(); ++i) {
            NMLISTVIEW d{};
            d.iItem = int(i);
            d.lParam = items_[i].lParam;
            Notify(LVN_DELETEITEM, &d.hdr);
        }
    }
    // Everything the model counts from is cleared between resetting and reset, so Qt never sees
    // half a change.
    if (model_)
        model_->resetting();
    items_.clear();
    odState_.clear();
    odCount_ = 0;
    if (model_)
        model_->reset();
    anchor_ = pressItem_ = hotItem_ = -1;
    return true;
}

void ListView::setCount(int n, DWORD flags)
{
    n = std::max(0, n);
    // An ordinary list takes the number as a hint for memory; its count stays what was inserted.
    if (!ownerData()) {
        items_.reserve(size_t(n));
        return;
    }
    int old = odCount_;
    if (n == old)
        return;
    int top = topIndex();
    if (n > old) {
        // Only the difference is announced: 7 to 10 inserts rows 7 to 9, 10 to 7 removes the same
        // ones. odCount_ changes between begin and end, because rowCount reads it.
        model_->insertRowsNow(old, n - 1);
        odCount_ = n;
        // New virtual rows start unchecked when check boxes are on; existing rows keep their
        // state.
        odState_.resize(size_t(n), (exStyle_ & LVS_EX_CHECKBOXES) ? uint16_t(INDEXTOSTATEIMAGEMASK(1)) : 0);
        model_->insertedRows();
    } else {
        model_->removeRowsNow(n, old - 1);
        odCount_ = n;
        odState_.resize(size_t(n));
        model_->removedRows();
    }
    // Puts the old top row back if the change moved the view. The scroll bar clamps the value when
    // the list has become too short for it.
    if ((flags & LVSICF_NOSCROLL) && view_)
        view_->verticalScrollBar()->setValue(top);
    if (anchor_ >= n)
        anchor_ = -1;
    updateAll();
}

bool ListView::getItem(LVITEMW* it)
{
    if (!it || !valid(it->iItem))
        return false;
    int i = it->iItem, sub = it->iSubItem;
    if (it->mask & LVIF_TEXT) {
        // A callback cell answers with the LPSTR_TEXTCALLBACKW marker and does not ask the parent;
        // getItemText is the call that resolves it.
        SubItem* s = subItem(i, sub, false);
        if (s && s->callback && !ownerData())
            it->pszText = LPSTR_TEXTCALLBACKW;
        else
            CopyOut(textOf(i, sub), it->pszText, it->cchTextMax);
    }
    if (it->mask & LVIF_IMAGE)
        it->iImage = imageOf(i, sub);
    // Parameter, state and indent belong to the whole item, so for a sub-item these fields of the
    // caller's structure are left untouched.
    if (sub == 0) {
        if (it->mask & LVIF_PARAM)
            it->lParam = paramOf(i);
        if (it->mask & LVIF_STATE)
            it->state = stateOf(i) & it->stateMask;
        if (it->mask & LVIF_INDENT)
            it->iIndent = ownerData() ? 0 : items_[size_t(i)].indent;
    }
    return true;
}

bool ListView::setItem(const LVITEMW* lvi)
{
    if (!lvi || !valid(lvi->iItem) || lvi->iSubItem < 0)
        return false;
    int i = lvi->iItem, sub = lvi->iSubItem;
    // The state is handled apart from the rest, by setState at the end, with notifications of its
    // own. Sub-items have only text and image, so other bits are dropped for them.
    UINT changed = lvi->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (sub > 0)
        changed &= LVIF_TEXT | LVIF_IMAGE;
    if (changed && !ownerData()) {
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.iSubItem = sub;
        nm.uChanged = changed;
        nm.lParam = paramOf(i);
        // Sent before anything is stored: a nonzero answer refuses the change, and the handler may
        // have deleted the item. The sub-item pointer is fetched after this, since the handler can
        // move the storage.
        if (Notify(LVN_ITEMCHANGING, &nm.hdr))
            return false;
        if (!valid(i))
            return false;
        SubItem* s = subItem(i, sub, true);
        if (changed & LVIF_TEXT) {
            s->callback = IsCallbackText(lvi->pszText);
            s->text = (!s->callback && lvi->pszText) ? std::wstring(lvi->pszText) : std::wstring();
        }
        if (changed & LVIF_IMAGE)
            s->image = lvi->iImage;
        if (changed & LVIF_PARAM)
            items_[size_t(i)].lParam = lvi->lParam;
        if (changed & LVIF_INDENT)
            items_[size_t(i)].indent = lvi->iIndent;
        // Read again because LVIF_PARAM may just have changed it: the CHANGING notification
        // carried the old value, CHANGED carries the new one.
        nm.lParam = paramOf(i);
        Notify(LVN_ITEMCHANGED, &nm.hdr);
        updateRow(i);
    }
    if ((lvi->mask & LVIF_STATE) && sub == 0)
        return setState(i, lvi->state, lvi->stateMask);
    return true;
}

bool ListView::setState(int i, UINT state, UINT mask)
{
    mask &= kStateBits;
    if (!valid(i))
        return false;
    UINT old = stateOf(i);
    // Bits outside mask keep their value. Old state 0x2001, state 0x0002 and mask 0x0003 give
    // 0x2002: selected, no longer focused, check untouched. An unchanged result ends here without
    // a notification.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    // One focused item; one selected item in LVS_SINGLESEL lists.
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
        // The previous holder is cleared first through this same method, so the parent hears about
        // it before the new item gains the bit. The nested call only removes bits and does not
        // come back to this branch.
        int f = nextItem(-1, LVNI_FOCUSED);
        if (f >= 0 && f != i)
            setState(f, 0, LVIS_FOCUSED);
    }
    if ((Style() & LVS_SINGLESEL) && (now & LVIS_SELECTED) && !(old & LVIS_SELECTED)) {
        for (int s = nextItem(-1, LVNI_SELECTED); s >= 0; s = nextItem(s, LVNI_SELECTED))
            if (s != i)
                setState(s, 0, LVIS_SELECTED);
    }
    // Read again because the nested calls sent notifications, and a handler may have changed this
    // item meanwhile.
    old = stateOf(i);
    now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = paramOf(i);
    // The parent can refuse the change, and the state is stored only after that. Virtual lists get
    // no LVN_ITEMCHANGING and hear about the change afterwards.
    if (!ownerData() && Notify(LVN_ITEMCHANGING, &nm.hdr))
        return false;
    if (!valid(i))
        return false;
    if (ownerData()) {
        // Brought up to the item count before writing; stateOf reads entries beyond the end as 0.
        if (odState_.size() < size_t(count()))
            odState_.resize(size_t(count()));
        odState_[size_t(i)] = uint16_t(now);
    } else {
        items_[size_t(i)].state = now;
    }
    Notify(LVN_ITEMCHANGED, &nm.hdr);
    updateRow(i);
    return true;
}

bool ListView::setStateAll(UINT state, UINT mask)
{
    mask &= kStateBits;
    if (ownerData()) {
        // One notification for all items (iItem -1), as Windows does for virtual lists.
        bool any = false;
        for (int i = 0; i < count(); ++i) {
            UINT old = stateOf(i);
            UINT now = (old & ~mask) | (state & mask);
            if (now != old) {
                if (odState_.size() < size_t(count()))
                    odState_.resize(size_t(count()));
                odState_[size_t(i)] = uint16_t(now);
                any = true;
            }
        }
        if (any) {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            nm.uNewState = state & mask;
            nm.uOldState = 0;
            nm.uChanged = LVIF_STATE;
            Notify(LVN_ITEMCHANGED, &nm.hdr);
            updateAll();
        }
        return true;
    }
    // count() is read on each pass, because the notifications sent by setState may shorten the
    // list.
    for (int i = 0; i < count(); ++i)
        setState(i, state, mask);
    return true;
}

int ListView::getItemText(int i, LVITEMW* it)
{
    if (!it || !valid(i))
        return 0;
    return CopyOut(textOf(i, it->iSubItem), it->pszText, it->cchTextMax);
}

int ListView::nextItem(int start, UINT flags)
{
    int n = count();
    // The LVNI state flags have the same values as the LVIS bits, so they are compared with the
    // state directly. Without any of them each item matches, and the call just returns the
    // neighbour.
    UINT want = flags & LVNI_STATEMASK;
    bool back = flags & (LVNI_ABOVE | LVNI_TOLEFT | LVNI_PREVIOUS);
    bool dir = flags & LVNI_DIRECTIONMASK;
    // Above, below, left and right need an item to start from. LVNI_PREVIOUS is not among them, so
    // it can start from -1, meaning from the end.
    if (dir && start < 0)
        return -1;
    if (want & LVNI_FOCUSED) {
        // The focused item is unique: look it up directly.
        for (int i = 0; i < n; ++i)
            if (stateOf(i) & LVIS_FOCUSED) {
                // The other wanted bits must be set on the focused item as well. It counts only
                // when it lies on the asked side of start: with the focus on 5, a forward search
                // from 5 finds nothing and one from 4 finds it.
                if ((stateOf(i) & want) != want)
                    return -1;
                if (dir || back)
                    return (back ? i < start : i > start) ? i : -1;
                return i > start ? i : -1;
            }
        return -1;
    }
    if (back) {
        for (int i = (start < 0 ? n : start) - 1; i >= 0; --i)
            if ((stateOf(i) & want) == want)
                return i;
        return -1;
    }
    // Starts behind start, so passing each result back in walks through all matches, beginning
    // with -1. setState clears a selection this way.
    for (int i = start + 1; i < n; ++i)
        if ((stateOf(i) & want) == want)
            return i;
    return -1;
}

int ListView::findItem(int start, const LVFINDINFOW* fi)
{
    if (!fi)
        return -1;
    int n = count();
    if (ownerData()) {
        // The control has no texts of a virtual list to search, so the parent does it. An answer
        // outside the list counts as not found.
        NMLVFINDITEMW nm{};
        nm.iStart = start + 1;
        nm.lvfi = *fi;
        LRESULT r = Notify(LVN_ODFINDITEMW, &nm.hdr);
        return int(r) >= 0 && int(r) < n ? int(r) : -1;
    }
    int first = std::max(0, start + 1);
    QString want = fi->psz ? ToQ(fi->psz) : QString();
    // Starts behind start and, with LVFI_WRAP, goes on at the top. For 5 items and start 3 the
    // order is 4, 0, 1, 2, 3, so the starting item is looked at last.
    for (int k = 0; k < n; ++k) {
        int i = first + k;
        if (i >= n) {
            if (!(fi->flags & LVFI_WRAP))
                break;
            i -= n;
        }
        // A search by parameter takes precedence, and the text flags are then not looked at.
        if (fi->flags & LVFI_PARAM) {
            if (items_[size_t(i)].lParam == fi->lParam)
                return i;
            continue;
        }
        // Case is ignored. Partial matching compares the beginning of the text. textOf may ask the
        // parent for each callback item on the way.
        if (fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) {
            QString t = ToQ(textOf(i, 0));
            bool hit = (fi->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) ? t.startsWith(want, Qt::CaseInsensitive)
                                                                    : t.compare(want, Qt::CaseInsensitive) == 0;
            if (hit)
                return i;
        }
    }
    return -1;
}

bool ListView::sortItems(PFNLVCOMPARE cmp, LPARAM lParamSort, bool byIndex)
{
    if (!cmp || ownerData())
        return false;
    // Sorted as a permutation: the list stays as it was while the callback runs,
    // so callbacks that look items up (LVM_FINDITEM, LVM_GETITEMTEXT) see it whole.
    std::vector<int> perm(items_.size());
    for (size_t k = 0; k < perm.size(); ++k)
        perm[k] = int(k);
    std::vector<LPARAM> params(items_.size());
    for (size_t k = 0; k < items_.size(); ++k)
        params[k] = items_[k].lParam;
    size_t n = items_.size();
    // Stable, so items the callback calls equal keep their order. The callback gets either the
    // original positions, which remain valid because items_ is not touched during the sort, or the
    // parameters copied above.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        if (byIndex)
            return cmp(LPARAM(a), LPARAM(b), lParamSort) < 0;
        return cmp(params[size_t(a)], params[size_t(b)], lParamSort) < 0;
    });
    if (items_.size() != n)
        return false;  // the callback changed the list
    std::vector<Item> sorted;
    sorted.reserve(n);
    // perm[k] is the old index of the item that ends up at k. With perm 2, 0, 1 the old item 2
    // comes first, and a mark on old item 0 moves to 1, the place where 0 is found.
    for (int k : perm)
        sorted.push_back(std::move(items_[size_t(k)]));
    int anchorItem = anchor_;
    items_ = std::move(sorted);
    if (anchorItem >= 0)
        anchor_ = int(std::find(perm.begin(), perm.end(), anchorItem) - perm.begin());
    if (model_)
        model_->relayout();
    updateAll();
    return true;
}

// ---- columns -------------------------------------------------------------------------------------------

int ListView::insertColumn(int col, const LVCOLUMNW* c)
{
    if (!c || col < 0)
        return -1;
    col = std::min(col, int(columns_.size()));
    Column k;
    // The column shows the sub-item of its own position unless the caller names another one.
    k.subItem = col;
    if (c->mask & LVCF_FMT)
        k.fmt = c->fmt;
    if (c->mask & LVCF_TEXT)
        k.text = (c->pszText && !IsCallbackText(c->pszText)) ? std::wstring(c->pszText) : std::wstring();
    if (c->mask & LVCF_SUBITEM)
        k.subItem = c->iSubItem;
    if (c->mask & LVCF_IMAGE)
        k.image = c->iImage;
    if (c->mask & LVCF_MINWIDTH)
        k.cxMin = c->cxMin;
    // A missing width is taken from the title plus 12 pixels of padding. Negative widths become 0.
    k.cx = (c->mask & LVCF_WIDTH) ? std::max(0, c->cx) : textWidth(k.text) + 12;
    if (col == 0)
        k.fmt &= ~LVCFMT_JUSTIFYMASK;  // the item column is always left-aligned
    // Going from no column to one does not change the model's count, which is 1 in both cases, so
    // there is no reset. Later columns do change it and need one around the insertion.
    bool firstReal = columns_.empty();
    if (model_ && !firstReal)
        model_->resetting();
    columns_.insert(columns_.begin() + col, k);
    if (model_ && !firstReal)
        model_->reset();
    if (header_) {
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        hdi.cxy = k.cx;
        // Points at the stored title, which stays alive for the length of this call.
        hdi.pszText = const_cast<LPWSTR>(columns_[size_t(col)].text.c_str());
        hdi.fmt = HDF_STRING | (k.fmt & LVCFMT_JUSTIFYMASK);
        SendMessageW(header_, HDM_INSERTITEMW, WPARAM(col), reinterpret_cast<LPARAM>(&hdi));
    }
    syncColumns();
    return col;
}

bool ListView::deleteColumn(int col)
{
    if (col < 0 || col >= int(columns_.size()))
        return false;
    // A reset, not a column removal, because deleting the last column leaves the reported count at
    // 1.
    if (model_)
        model_->resetting();
    columns_.erase(columns_.begin() + col);
    if (model_)
        model_->reset();
    if (header_)
        SendMessageW(header_, HDM_DELETEITEM, WPARAM(col), 0);
    syncColumns();
    return true;
}

bool ListView::getColumn(int col, LVCOLUMNW* c)
{
    if (!c || col < 0 || col >= int(columns_.size()))
        return false;
    const Column& k = columns_[size_t(col)];
    if (c->mask & LVCF_FMT)
        c->fmt = k.fmt;
    if (c->mask & LVCF_WIDTH)
        c->cx = k.cx;
    if (c->mask & LVCF_TEXT)
        CopyOut(k.text, c->pszText, c->cchTextMax);
    if (c->mask & LVCF_SUBITEM)
        c->iSubItem = k.subItem;
    if (c->mask & LVCF_IMAGE)
        c->iImage = k.image;
    if (c->mask & LVCF_ORDER)
        c->iOrder = col;
    if (c->mask & LVCF_MINWIDTH)
        c->cxMin = k.cxMin;
    return true;
}

bool ListView::setColumn(int col, const LVCOLUMNW* c)
{
    if (!c || col < 0 || col >= int(columns_.size()))
        return false;
    Column& k = columns_[size_t(col)];
    // Column 0 keeps its left alignment here too; the other format bits are taken over.
    if (c->mask & LVCF_FMT)
        k.fmt = col == 0 ? (c->fmt & ~LVCFMT_JUSTIFYMASK) : c->fmt;
    if (c->mask & LVCF_WIDTH)
        k.cx = std::max(0, c->cx);
    if (c->mask & LVCF_TEXT)
        k.text = (c->pszText && !IsCallbackText(c->pszText)) ? std::wstring(c->pszText) : std::wstring();
    if (c->mask & LVCF_SUBITEM)
        k.subItem = c->iSubItem;
    if (c->mask & LVCF_IMAGE)
        k.image = c->iImage;
    if (c->mask & LVCF_MINWIDTH)
        k.cxMin = c->cxMin;
    // The header window first, then Qt's hidden header: both hold a copy of the width and have to
    // agree with cx.
    syncHeaderItem(col);
    syncColumns();
    return true;
}

bool ListView::setColumnWidth(int col, int cx)
{
    if (!report()) {
        updateAll();
        return col == 0;
    }
    if (col < 0 || col >= int(columns_.size()))
        return false;
    Column& k = columns_[size_t(col)];
    // Both values are negative markers, not widths. Any other negative width becomes 0 at the end.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int w = 0;
        // Matches the 6 pixels paintCell leaves on each side of a sub-item's text; less would
        // elide the longest text. Column 0 also needs room for its state image and icon: 16 and 16
        // plus 2 make 46 in all.
        int extra = 12;
        if (col == 0) {
            extra += stateImageWidth();
            if (images_[LVSIL_SMALL])
                extra += ImageListIconSize(images_[LVSIL_SMALL]).width() + 2;
        }
        // Reads the text of all rows, which asks the parent once per row in a virtual list and can
        // take long there.
        for (int i = 0; i < count(); ++i)
            w = std::max(w, textWidth(textOf(i, k.subItem)));
        w += extra;
        if (cx == LVSCW_AUTOSIZE_USEHEADER) {
            w = std::max(w, textWidth(k.text) + 12 + ((k.fmt & LVCFMT_IMAGE) ? 20 : 0));
            if (col == int(columns_.size()) - 1 && view_) {
                // Adding hscroll takes the scroll offset out again. The last column is widened to
                // fill the viewport: starting at 220 in one 300 wide, it gets at least 80.
                int left = columnLeft(col) + hscroll();
                w = std::max(w, view_->viewport()->width() - left);
            }
        }
        cx = w;
    }
    k.cx = std::max(0, cx);
    syncHeaderItem(col);
    syncColumns();
    return true;
}

// ---- geometry --------------------------------------------------------------------------------------------

int ListView::columnLeft(int col) const
{
    // Scrolled client position: with columns 100 and 50 wide and a scroll of 30, column 2 starts
    // at 120. A col at or past the column count gives the right end of the columns.
    int x = -hscroll();
    for (int c = 0; c < col && c < int(columns_.size()); ++c)
        x += columns_[size_t(c)].cx;
    return x;
}

RECT ListView::rowRect(int i) const
{
    // Computed from the top row, so rows above it get a position above the viewport: with top row
    // 10, a header 20 high and rows of 17, row 12 starts at 54 and row 9 at 3.
    int top = headerHeight_ + (i - topIndex()) * rowHeight_;
    int left = -hscroll(), right;
    if (report()) {
        right = columnLeft(int(columns_.size()));
    } else {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        right = rc.right;
        left = 0;
    }
    return RECT{left, top, right, top + rowHeight_};
}

RECT ListView::subItemRect(int i, int sub, int area) const
{
    RECT row = rowRect(i);
    RECT rc = row;
    // Sub-items have no label area of their own: apart from the icon, all codes give the whole
    // cell. Without LVS_EX_SUBITEMIMAGES the icon area is empty.
    if (report() && sub > 0) {
        if (sub < int(columns_.size())) {
            rc.left = columnLeft(sub);
            rc.right = rc.left + columns_[size_t(sub)].cx;
        }
        if (area == LVIR_ICON)
            rc.right = rc.left + ((exStyle_ & LVS_EX_SUBITEMIMAGES) ? smallIconSize().width() : 0);
        return rc;
    }
    int c0Right = report() && !columns_.empty() ? columnLeft(0) + columns_[0].cx : row.right;
    int iconLeft = row.left + stateImageWidth();
    // Each indent step is one small icon wide, or 1 pixel without an image list; paintCell uses
    // the same rule, so the reported and the painted icon agree.
    if (!ownerData() && valid(i) && report())
        iconLeft += items_[size_t(i)].indent * std::max(1, smallIconSize().width());
    int iconRight = iconLeft + smallIconSize().width();
    switch (area) {
    case LVIR_ICON:
        rc.left = iconLeft;
        rc.right = iconRight;
        break;
    case LVIR_LABEL:
        rc.left = iconRight;
        rc.right = c0Right;
        break;
    case LVIR_SELECTBOUNDS:
        rc.left = iconLeft;
        rc.right = (exStyle_ & LVS_EX_FULLROWSELECT) ? row.right : c0Right;
        break;
    default:  // LVIR_BOUNDS: the whole row in report view
        if (sub == 0 && !report())
            rc.right = c0Right;
        break;
    }
    return rc;
}

int ListView::hitTest(LVHITTESTINFO* ht, bool subItems) const
{
    ht->iItem = -1;
    ht->iSubItem = 0;
    ht->iGroup = 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT pt = ht->pt;
    UINT f = 0;
    // Points outside the rows are sorted out first. Several of these flags can be set at once,
    // such as above and to the left; the header's strip counts as above.
    if (pt.y < headerHeight_)
        f |= LVHT_ABOVE;
    if (pt.y >= client.bottom)
        f |= LVHT_BELOW;
    if (pt.x < 0)
        f |= LVHT_TOLEFT;
    if (pt.x >= client.right)
        f |= LVHT_TORIGHT;
    if (f) {
        ht->flags = f;
        return -1;
    }
    // Valid because the top row always starts right below the header. With a header 20 high, rows
    // of 17 and top row 10, y 60 gives 10 + 40 / 17 = 12.
    int row = topIndex() + (pt.y - headerHeight_) / std::max(1, rowHeight_);
    if (!valid(row)) {
        ht->flags = LVHT_NOWHERE;
        return -1;
    }
    RECT rr = rowRect(row);
    int sub = 0;
    if (report()) {
        // Stays -1 to the right of the last column, or when there are no columns, and the point
        // then hits nothing.
        sub = -1;
        for (int c = 0; c < int(columns_.size()); ++c) {
            int l = columnLeft(c);
            if (pt.x >= l && pt.x < l + columns_[size_t(c)].cx) {
                sub = c;
                break;
            }
        }
        if (sub < 0 || pt.x >= rr.right) {
            ht->flags = LVHT_NOWHERE;
            if (!subItems || sub < 0)
                return -1;
        }
    }
    if (sub > 0) {
        // Over another column the row is hit only if the caller asks for sub-items or the whole
        // row selects. With full-row select and no sub-items asked for, iSubItem is reported as 0.
        if (!subItems && !(exStyle_ & LVS_EX_FULLROWSELECT)) {
            ht->flags = LVHT_NOWHERE;
            return -1;
        }
        ht->flags = LVHT_ONITEMLABEL;
        ht->iItem = row;
        ht->iSubItem = subItems ? sub : 0;
        return row;
    }
    int stateW = stateImageWidth();
    RECT icon = subItemRect(row, 0, LVIR_ICON);
    if (stateW && pt.x >= rr.left && pt.x < rr.left + stateW)
        ht->flags = LVHT_ONITEMSTATEICON;
    else if (pt.x >= icon.left && pt.x < icon.right)
        ht->flags = LVHT_ONITEMICON;
    else
        ht->flags = LVHT_ONITEMLABEL;
    ht->iItem = row;
    return row;
}

bool ListView::ensureVisible(int i, bool partial)
{
    if (!valid(i) || !view_)
        return false;
    // A list just filled still has Qt's old scroll range; without this layout the new position
    // would be clamped to it.
    view_->layoutNow();
    int top = topIndex(), page = std::max(1, perPage());
    // Scrolls as little as needed. With top row 10 and 5 rows to a page, 10 to 14 are in full
    // view. Row 15 scrolls to 11, or stays where it is if partial is accepted; row 3 becomes the
    // top row.
    if (i < top)
        view_->verticalScrollBar()->setValue(i);
    else if (i >= top + page && !(partial && i == top + page))
        view_->verticalScrollBar()->setValue(i - page + 1);
    return true;
}

bool ListView::overViewport(POINT pt) const
{
    if (!view_)
        return false;
    QRect vp = view_->viewport()->geometry();
    return vp.contains(QPoint(pt.x, pt.y));
}

// ---- selection and input ----------------------------------------------------------------------------------

void ListView::setFocusItem(int i)
{
    if (valid(i))
        setState(i, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListView::selectOnly(int i)
{
    // Others lose selection and focus first (one notification each), then i gains both.
    int n = count();
    if (ownerData()) {
        bool others = false;
        // Looks first whether there is anything to clear, and stops at the first hit.
        for (int k = 0; k < n && !others; ++k)
            others = k != i && (stateOf(k) & (LVIS_SELECTED | LVIS_FOCUSED));
        if (others) {
            for (int k = 0; k < n; ++k)
                if (k != i && (stateOf(k) & (LVIS_SELECTED | LVIS_FOCUSED)))
                    setState(k, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
    } else {
        // The size is read on each pass, since setState notifies the parent, which may delete
        // items meanwhile.
        for (int k = 0; k < int(items_.size()); ++k)
            if (k != i && (items_[size_t(k)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
                setState(k, 0, LVIS_SELECTED | (LVIS_FOCUSED & (valid(i) ? LVIS_FOCUSED : 0)));
    }
    if (valid(i)) {
        // One call for both bits, so the parent gets a single LVN_ITEMCHANGED for the item. The
        // mark moves here, and the next Shift selection starts from it.
        setState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        anchor_ = i;
    }
}

void ListView::selectRange(int from, int to, bool keepOthers)
{
    if (from > to)
        std::swap(from, to);
    // Works in either direction, since the ends were swapped into order. Items already in the
    // wanted state cause no notification; anchor_ is left to the caller.
    for (int k = 0; k < count(); ++k) {
        bool in = k >= from && k <= to;
        if (in)
            setState(k, LVIS_SELECTED, LVIS_SELECTED);
        else if (!keepOthers && (stateOf(k) & LVIS_SELECTED))
            setState(k, 0, LVIS_SELECTED);
    }
}

void ListView::toggleCheck(int i)
{
    if (!valid(i))
        return;
    // The state image index sits in bits 12 to 15: 1 is unchecked, 2 checked. State 0x2000 gives 2
    // and turns into 0x1000; an item with no image yet, 0, becomes checked.
    UINT img = (stateOf(i) & LVIS_STATEIMAGEMASK) >> 12;
    UINT next = img == 2 ? 1 : 2;
    setState(i, INDEXTOSTATEIMAGEMASK(next), LVIS_STATEIMAGEMASK);
}

LRESULT ListView::notifyItem(UINT code, int i, int sub, POINT pt, UINT keyFlags)
{
    NMITEMACTIVATE nm{};
    nm.iItem = i;
    nm.iSubItem = sub;
    // i may be -1 for a click on empty space; state and parameter are then 0.
    nm.uNewState = valid(i) ? stateOf(i) : 0;
    nm.uOldState = nm.uNewState;
    nm.ptAction = pt;
    nm.lParam = paramOf(i);
    nm.uKeyFlags = keyFlags;
    return Notify(code, &nm.hdr);
}

UINT KeyFlagsNow()
{
    UINT f = 0;
    // The top bit of GetKeyState says that the key is down; the low bit is the toggle and is
    // masked out.
    if (GetKeyState(VK_MENU) & 0x8000)
        f |= LVKF_ALT;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        f |= LVKF_CONTROL;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        f |= LVKF_SHIFT;
    return f;
}

void ListView::mouseDown(UINT msg, WPARAM keys, POINT pt)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    LVHITTESTINFO ht{};
    ht.pt = pt;
    int item = hitTest(&ht, false);
    bool single = Style() & LVS_SINGLESEL;
    // In a single-selection list Ctrl and Shift have no effect, and the press is treated as a
    // plain one.
    bool ctrl = (keys & MK_CONTROL) && !single;
    bool shift = (keys & MK_SHIFT) && !single;
    bool right = msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK;
    // A press on the check box only toggles it; selection, focus and mark stay as they are.
    if (item >= 0 && (ht.flags & LVHT_ONITEMSTATEICON) && (exStyle_ & LVS_EX_CHECKBOXES) && !right) {
        toggleCheck(item);
        return;
    }
    if (item < 0) {
        // A press on empty space clears the selection unless a modifier says to keep it. The
        // focused item stays.
        if (!ctrl && !shift)
            setStateAll(0, LVIS_SELECTED);
        return;
    }
    if (right) {
        // A right press on a selected item keeps the whole selection, so that a context menu can
        // act on all of it. On an unselected item it selects that one alone.
        if (!(stateOf(item) & LVIS_SELECTED))
            selectOnly(item);
        else
            setFocusItem(item);
        return;
    }
    if (shift) {
        // The mark stays where it is, so further Shift clicks pivot on it: mark 3 and a click on 7
        // select 3 to 7, a second click on 1 then selects 1 to 3. Ctrl held as well keeps the
        // other selected items.
        int a = valid(anchor_) ? anchor_ : item;
        selectRange(a, item, ctrl);
        setFocusItem(item);
    } else if (ctrl) {
        setState(item, (stateOf(item) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        setFocusItem(item);
        anchor_ = item;
    } else {
        selectOnly(item);
    }
}

void ListView::keyDown(int vk)
{
    int n = count();
    if (n == 0)
        return;
    int focus = nextItem(-1, LVNI_FOCUSED);
    int target = focus;
    // One row less than a page, so a row of the old page stays in view: with 10 rows visible, Page
    // Down from row 3 goes to 12.
    int page = std::max(1, perPage() - 1);
    switch (vk) {
    case VK_UP: target = focus < 0 ? 0 : std::max(0, focus - 1); break;
    case VK_DOWN: target = focus < 0 ? 0 : std::min(n - 1, focus + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_PRIOR: target = focus < 0 ? 0 : std::max(0, focus - page); break;
    case VK_NEXT: target = focus < 0 ? 0 : std::min(n - 1, focus + page); break;
    case VK_SPACE:
        if (focus >= 0) {
            // With check boxes the space bar toggles the check of the focused item. Otherwise
            // Ctrl+Space toggles its selection and plain Space selects it without clearing others.
            if (exStyle_ & LVS_EX_CHECKBOXES) {
                toggleCheck(focus);
            } else if ((GetKeyState(VK_CONTROL) & 0x8000) && !(Style() & LVS_SINGLESEL)) {
                setState(focus, (stateOf(focus) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            } else {
                setState(focus, LVIS_SELECTED, LVIS_SELECTED);
            }
        }
        return;
    case VK_RETURN:
        NotifyCode(NM_RETURN);
        if (focus >= 0)
            notifyItem(LVN_ITEMACTIVATE, focus, 0, POINT{0, 0}, KeyFlagsNow());
        return;
    case 'A':
        if ((GetKeyState(VK_CONTROL) & 0x8000) && !(Style() & LVS_SINGLESEL))
            setStateAll(LVIS_SELECTED, LVIS_SELECTED);
        return;
    default:
        return;
    }
    if (!valid(target))
        return;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) && !(Style() & LVS_SINGLESEL);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) && !(Style() & LVS_SINGLESEL);
    // Shift stretches from the mark to the new row, Ctrl moves the focus alone, and a plain key
    // selects only the new row. Without a mark the range starts at the old focus, which is then
    // remembered as the mark for the following keys.
    if (shift) {
        int a = valid(anchor_) ? anchor_ : (focus >= 0 ? focus : target);
        selectRange(a, target, ctrl);
        setFocusItem(target);
        anchor_ = a;
    } else if (ctrl) {
        setFocusItem(target);
    } else {
        selectOnly(target);
    }
    ensureVisible(target, false);
}

void ListView::typeAhead(wchar_t ch)
{
    // Control characters such as Backspace or Escape do not become part of the search text.
    if (ch < 0x20)
        return;
    DWORD now = GetTickCount();
    // More than a second between keys starts a new search. The unsigned difference stays right
    // when the tick counter wraps.
    if (now - searchTime_ > 1000)
        search_.clear();
    searchTime_ = now;
    search_ += ch;
    LVFINDINFOW fi{};
    fi.flags = LVFI_PARTIAL | LVFI_WRAP;
    fi.psz = search_.c_str();
    int focus = nextItem(-1, LVNI_FOCUSED);
    // findItem starts behind the index it gets. The first letter therefore moves on from the
    // focused item, while further letters search from the focused item itself: after "a" found
    // "abc", a "b" stays there.
    int found = findItem(search_.size() == 1 ? focus : focus - 1, &fi);
    if (found >= 0) {
        selectOnly(found);
        ensureVisible(found, false);
    }
}

// ---- painting ---------------------------------------------------------------------------------------------

void ListView::prepareDC(HDC hdc, COLORREF clrText, COLORREF clrTextBk)
{
    // Gives the parent's handler a DC with the list's font and colours already set, so it can draw
    // text at once. CLR_DEFAULT stands for the list's own text colour; a background of CLR_DEFAULT
    // or CLR_NONE falls back to the list's, then to the window colour.
    SelectObject(hdc, FontHandle());
    SetTextColor(hdc, clrText == CLR_DEFAULT ? text_ : clrText);
    COLORREF bk = (clrTextBk == CLR_DEFAULT || clrTextBk == CLR_NONE) ? bk_ : clrTextBk;
    SetBkColor(hdc, bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk);
    SetBkMode(hdc, OPAQUE);
}

LRESULT ListView::customDraw(DWORD stage, int item, int sub, RECT rc, UINT itemState, NMLVCUSTOMDRAW* cd)
{
    cd->nmcd.dwDrawStage = stage;
    cd->nmcd.hdc = cdDC_;
    cd->nmcd.rc = rc;
    // Stages for the whole control pass item -1, which is reported as 0 with a parameter of 0.
    cd->nmcd.dwItemSpec = DWORD_PTR(item < 0 ? 0 : item);
    cd->nmcd.uItemState = itemState;
    cd->nmcd.lItemlParam = paramOf(item);
    cd->iSubItem = sub;
    cd->dwItemType = LVCDI_ITEM;
    cd->rcText = rc;
    if (cdDC_) {
        // Whatever the handler selects or sets on the DC is undone by the RestoreDC below, so one
        // item's font and colours do not reach the next. A font has to be picked up before that,
        // while it is still selected.
        int saved = SaveDC(cdDC_);
        prepareDC(cdDC_, cd->clrText, cd->clrTextBk);
        LRESULT r = Notify(NM_CUSTOMDRAW, &cd->nmcd.hdr);
        HFONT f = static_cast<HFONT>(GetCurrentObject(cdDC_, OBJ_FONT));
        // The handler announces a new font by this result bit; a font selected without it is
        // ignored. The font travels through row_ because the cells are painted later.
        if ((r & CDRF_NEWFONT) && f) {
            row_.font = platform::gdi::FontOf(f);
            row_.newFont = true;
        }
        RestoreDC(cdDC_, saved);
        platform::gdi::FlushImage(&cdImage_);
        return r;
    }
    return Notify(NM_CUSTOMDRAW, &cd->nmcd.hdr);
}

bool ListView::beginPaint(QSize viewportSize)
{
    if (ownerData() && count() > 0) {
        // Virtual lists hear which rows are about to be asked for.
        int from = topIndex(), to = std::min(count() - 1, from + perPage());
        if (from != cacheFrom_ || to != cacheTo_) {
            cacheFrom_ = from;
            cacheTo_ = to;
            NMLVCACHEHINT hint{};
            hint.iFrom = from;
            hint.iTo = to;
            Notify(LVN_ODCACHEHINT, &hint.hdr);
        }
    }
    // Set before the first notification, since a handler may already ask for a repaint there.
    painting_ = true;
    cdImage_ = QImage(viewportSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    cdImage_.fill(Qt::transparent);
    cdDC_ = platform::gdi::CreateImageDC(&cdImage_, QPoint(0, -headerHeight_), QRegion(), nullptr);
    NMLVCUSTOMDRAW cd{};
    cd.clrText = text_;
    cd.clrTextBk = textBk_;
    RECT client{};
    GetClientRect(hwnd, &client);
    // The answer is kept for the whole cycle: it decides whether paintRow notifies per item and
    // whether endPaint sends a closing stage.
    prepaint_ = customDraw(CDDS_PREPAINT, -1, 0, client, 0, &cd);
    return true;
}

void ListView::endPaint(QPainter* p)
{
    // The image is emptied first because it still holds the rows' drawing; only what the handler
    // adds now is laid over the finished rows.
    if (prepaint_ & CDRF_NOTIFYPOSTPAINT) {
        cdImage_.fill(Qt::transparent);
        NMLVCUSTOMDRAW cd{};
        cd.clrText = text_;
        cd.clrTextBk = textBk_;
        RECT client{};
        GetClientRect(hwnd, &client);
        customDraw(CDDS_POSTPAINT, -1, 0, client, 0, &cd);
        p->drawImage(0, 0, cdImage_);
    }
    // The DC goes before the image it draws on.
    if (cdDC_)
        platform::gdi::DestroyImageDC(cdDC_);
    cdDC_ = nullptr;
    cdImage_ = QImage();
    prepaint_ = CDRF_DODEFAULT;
    painting_ = false;
}

void ListView::prefill(const QRect& r, QColor c)
{
    // GDI drawing on the image is flushed before Qt touches it, so that the two do not overwrite
    // each other's pixels.
    platform::gdi::FlushImage(&cdImage_);
    QPainter p(&cdImage_);
    p.fillRect(r, c);
}

void ListView::composite(QPainter* p, const QRect& r)
{
    platform::gdi::FlushImage(&cdImage_);
    p->drawImage(r.topLeft(), cdImage_, r);
}

void ListView::paintRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index, const LvView* view)
{
    int row = index.row();
    const QRect& rowOpt = opt.rect;
    if (!valid(row))
        return;
    RECT rr = rowRect(row);
    // The row as the view lays it out (its y), spanning our columns.
    rr.top = rowOpt.top() + headerHeight_;
    rr.bottom = rr.top + rowHeight_;
    QRect rowImg = toImage(rr);
    UINT st = stateOf(row);
    bool focused = hasFocus();
    UINT itemState = ((st & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((st & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
    // Reset here for each row; customDraw and the lines below change it for the cells of this row.
    row_ = RowDraw();
    row_.clrText = text_;
    row_.clrTextBk = textBk_;
    row_.font = QtFont();

    if ((Style() & LVS_OWNERDRAWFIXED) && report() && cdDC_) {
        // Owner drawing replaces the entire row, custom draw and focus rectangle included. The
        // background is filled across the viewport, because the parent may leave parts of the row
        // undrawn.
        QRect full(0, rowImg.top(), view->viewport()->width(), rowImg.height());
        prefill(full, QColorOf(bk_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk_));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = UINT(Id());
        dis.itemID = UINT(row);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ((st & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((st & LVIS_FOCUSED) && focused ? ODS_FOCUS : 0);
        dis.hwndItem = hwnd;
        dis.hDC = cdDC_;
        dis.rcItem = rr;
        dis.itemData = ULONG_PTR(paramOf(row));
        int saved = SaveDC(cdDC_);
        // The DC arrives with the list's font and colours and is restored after the message,
        // whatever the parent leaves selected.
        prepareDC(cdDC_, CLR_DEFAULT, CLR_DEFAULT);
        HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
        if (to)
            SendMessageW(to, WM_DRAWITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&dis));
        RestoreDC(cdDC_, saved);
        composite(p, full);
        return;
    }

    if (prepaint_ & CDRF_NOTIFYITEMDRAW) {
        NMLVCUSTOMDRAW cd{};
        cd.clrText = text_;
        cd.clrTextBk = textBk_;
        // The image already has the row's background when the handler draws, so blended text edges
        // come out right. The result reaches the screen only if the handler answers
        // CDRF_SKIPDEFAULT; otherwise the default painting follows with the colours it returned.
        prefill(rowImg, QColorOf(bk_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk_));
        row_.itemResult = customDraw(CDDS_ITEMPREPAINT, row, 0, rr, itemState, &cd);
        // The handler may have deleted rows, and row then no longer refers to an item.
        if (!valid(row))
            return;
        if (row_.itemResult & CDRF_SKIPDEFAULT) {
            composite(p, rowImg);
            return;
        }
        row_.clrText = cd.clrText;
        row_.clrTextBk = cd.clrTextBk;
    }
    // Leads through QTreeView and LvDelegate to paintCell for each column, which picks up row_.
    view->baseDrawRow(p, opt, index);
    // Focus rectangle: the whole row with full-row select, else the label.
    if ((st & LVIS_FOCUSED) && focused) {
        RECT fr = (exStyle_ & LVS_EX_FULLROWSELECT) || !report() ? rr : subItemRect(row, 0, LVIR_LABEL);
        fr.top = rr.top;
        fr.bottom = rr.bottom;
        // drawRect puts its right and bottom lines one pixel beyond the given size, so the
        // rectangle is shrunk by one to stay inside the row.
        QRect f = toImage(fr).adjusted(0, 0, -1, -1);
        p->save();
        QPen pen(QColor(0, 0, 0));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(f);
        p->restore();
    }
    if (row_.itemResult & CDRF_NOTIFYPOSTPAINT) {
        platform::gdi::FlushImage(&cdImage_);
        {
            // Makes the row's area transparent again, so that compositing adds only what the
            // post-paint handler draws and leaves the finished cells visible. The inner block ends
            // the painter before the handler draws on the same image.
            QPainter clear(&cdImage_);
            clear.setCompositionMode(QPainter::CompositionMode_Clear);
            clear.fillRect(rowImg, Qt::transparent);
        }
        NMLVCUSTOMDRAW cd{};
        cd.clrText = row_.clrText;
        cd.clrTextBk = row_.clrTextBk;
        customDraw(CDDS_ITEMPOSTPAINT, row, 0, rr, itemState, &cd);
        composite(p, rowImg);
    }
}

void ListView::paintCell(QPainter* p, const QRect& cell, int row, int col)
{
    if (!valid(row))
        return;
    int sub = report() && col < int(columns_.size()) ? columns_[size_t(col)].subItem : 0;
    if (report() && col >= int(columns_.size()))
        return;
    UINT st = stateOf(row);
    bool focused = hasFocus();
    // QRect's right and bottom are inclusive, RECT's are not: a cell at 100 with width 50 has
    // right() 149 and a RECT right of 150. The header height turns viewport into client
    // coordinates.
    RECT rc{cell.left(), cell.top() + headerHeight_, cell.right() + 1, cell.bottom() + 1};
    COLORREF clrText = row_.clrText, clrTextBk = row_.clrTextBk;
    QFont font = row_.font;
    // Sent only if the handler asked for it in its answer to the item stage. The cell starts with
    // the row's colours, and a change made here applies to this cell alone.
    if ((row_.itemResult & CDRF_NOTIFYSUBITEMDRAW) && cdDC_ && report()) {
        NMLVCUSTOMDRAW cd{};
        cd.clrText = clrText;
        cd.clrTextBk = clrTextBk;
        UINT itemState = ((st & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((st & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
        prefill(cell, QColorOf(bk_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk_));
        bool hadFont = row_.newFont;
        LRESULT r = customDraw(CDDS_ITEMPREPAINT | CDDS_SUBITEM, row, sub, rc, itemState, &cd);
        if (!valid(row))
            return;
        if (r & CDRF_SKIPDEFAULT) {
            composite(p, cell);
            return;
        }
        clrText = cd.clrText;
        clrTextBk = cd.clrTextBk;
        // A font chosen for this cell is used once and taken back out of row_, so that the next
        // cell does not inherit it.
        if (row_.newFont && !hadFont) {
            font = row_.font;
            row_.newFont = false;
            row_.font = QtFont();
        }
    }

    // An unfocused list hides its selection unless LVS_SHOWSELALWAYS is set, and then shows it in
    // the button face colour instead of the highlight colour.
    bool showSel = (st & LVIS_SELECTED) && (focused || (Style() & LVS_SHOWSELALWAYS));
    bool fullRow = (exStyle_ & LVS_EX_FULLROWSELECT) || !report();
    QColor bk = QColorOf(bk_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk_);
    QColor cellBk = (clrTextBk == CLR_DEFAULT || clrTextBk == CLR_NONE) ? bk : QColorOf(clrTextBk);
    QColor fg = QColorOf(clrText == CLR_DEFAULT ? text_ : clrText);
    QColor selBk = focused ? SysQColor(COLOR_HIGHLIGHT) : SysQColor(COLOR_BTNFACE);
    QColor selFg = focused ? SysQColor(COLOR_HIGHLIGHTTEXT) : SysQColor(COLOR_WINDOWTEXT);

    p->save();
    p->setClipRect(cell);
    p->fillRect(cell, cellBk);
    int x = cell.left();
    QRect textRect = cell;
    // x moves right past each part of the item. With one indent step, a check box and an icon,
    // each 16 wide, in a cell starting at 0, the text area begins at 48 and the text itself at 50.
    if (sub == 0 && col == 0) {
        if (!ownerData() && report())
            x += items_[size_t(row)].indent * std::max(1, smallIconSize().width());
        // State image: the check box, or the program's state image list.
        int stateW = stateImageWidth();
        if (stateW) {
            UINT si = (st & LVIS_STATEIMAGEMASK) >> 12;
            QRect box(x, cell.top(), stateW, cell.height());
            if (images_[LVSIL_STATE]) {
                // State image 0 means none; the index counts from 1 while the image list counts
                // from 0. The width is still reserved, which keeps the labels aligned.
                if (si > 0) {
                    QSize s = ImageListIconSize(images_[LVSIL_STATE]);
                    PaintImage(*p, images_[LVSIL_STATE], int(si) - 1,
                               QPoint(x, cell.top() + (cell.height() - s.height()) / 2), ILD_TRANSPARENT);
                }
            } else if (si > 0) {
                PaintCheckBox(*p, box, si == 2, IsWindowEnabled(hwnd));
            }
            x += stateW;
        }
    }
    HIMAGELIST il = images_[(Style() & LVS_TYPEMASK) == LVS_ICON ? LVSIL_NORMAL : LVSIL_SMALL];
    if (il && (sub == 0 || (exStyle_ & LVS_EX_SUBITEMIMAGES))) {
        int img = imageOf(row, sub);
        QSize s = ImageListIconSize(il);
        if (img >= 0) {
            // The overlay index has the same bit position in the item state as in the image list
            // draw flags, so it can be passed on unchanged.
            UINT style = ILD_TRANSPARENT | (st & LVIS_OVERLAYMASK);
            if (showSel && sub == 0 && focused)
                style |= ILD_SELECTED;
            PaintImage(*p, il, img, QPoint(x, cell.top() + (cell.height() - s.height()) / 2), style);
        }
        // The item keeps the icon's space even without an image, so labels line up from row to
        // row. A sub-item without an image starts its text at the cell's edge.
        if (sub == 0 || img >= 0)
            x += s.width();
    }
    std::wstring text = textOf(row, sub);
    // Fetching image or text may have run the parent's code and removed the row. The painter's
    // state still has to be restored to match the save above.
    if (!valid(row)) {
        p->restore();
        return;
    }
    QString qt = ToQ(text);
    QFontMetrics fm(font);
    int fmt = report() && col < int(columns_.size()) ? columns_[size_t(col)].fmt : LVCFMT_LEFT;
    textRect = QRect(x, cell.top(), cell.right() + 1 - x, cell.height());
    QRect label = textRect.adjusted(sub == 0 ? 2 : 6, 0, -6, 0);
    QString shown = fm.elidedText(qt, Qt::ElideRight, std::max(0, label.width()));
    if (showSel && (fullRow || sub == 0)) {
        QRect selRect = textRect;
        // Without full-row select the highlight covers just the shown text plus 6 pixels, at most
        // the rest of the cell. In the other case the cells' highlights join up into one bar.
        if (!fullRow)
            selRect.setWidth(std::min(textRect.width(), fm.horizontalAdvance(shown) + 6));
        p->fillRect(selRect, selBk);
        fg = selFg;
    }
    int align = Qt::AlignVCenter;
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: align |= Qt::AlignRight; break;
    case LVCFMT_CENTER: align |= Qt::AlignHCenter; break;
    default: align |= Qt::AlignLeft; break;
    }
    p->setFont(font);
    p->setPen(fg);
    p->drawText(label, align, shown);
    p->restore();
}

void ListView::paintGrid(QPainter* p, QSize vp)
{
    if (!(exStyle_ & LVS_EX_GRIDLINES) || !report())
        return;
    p->save();
    // On a dark background the lines are a shade lighter than it, not the light face colour.
    const QColor bk = QColorOf(bk_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk_);
    // Each channel moves a fifth of the way to white, so a background of 32, 32, 32 gives lines of
    // (128 + 255) / 5 = 76.
    p->setPen(bk.lightness() < 128 ? QColor((bk.red() * 4 + 255) / 5, (bk.green() * 4 + 255) / 5,
                                            (bk.blue() * 4 + 255) / 5)
                                   : SysQColor(COLOR_BTNFACE).darker(108));
    int rows = count() - topIndex();
    int bottom = std::min(vp.height(), std::max(0, rows) * rowHeight_);
    // Rows always begin at the top of the viewport, because scrolling goes by whole rows. With
    // rows of 17 the lines are at 16, 33, 50 and so on, also below the last item.
    for (int y = rowHeight_ - 1; y < vp.height(); y += rowHeight_)
        p->drawLine(0, y, vp.width(), y);
    // Column lines sit on the last pixel of each column, shifted by the horizontal scroll like the
    // cells.
    int x = -hscroll();
    for (const Column& c : columns_) {
        x += c.cx;
        p->drawLine(x - 1, 0, x - 1, std::max(bottom, vp.height()));
    }
    p->restore();
}

// ---- the window procedure ------------------------------------------------------------------------------------

LRESULT ListView::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (msg == WM_SETFONT) {
        // The font has to be stored first, as the row height is measured with it. The header gets
        // the same font before layoutHeader asks it for its height.
        CommonMessage(msg, wParam, lParam, &common);
        if (header_)
            SendMessageW(header_, WM_SETFONT, wParam, lParam);
        recalcRowHeight();
        layoutHeader();
        updateAll();
        return 0;
    }
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE: {
        TakeScrollStyles();
        // The view has to exist before layoutHeader, which does nothing without it. The header
        // window is created hidden and without a size; layoutHeader places and shows it in report
        // view.
        createView();
        // LVS_NOSORTHEADER leaves out HDS_BUTTONS, so the header's items do not act as buttons.
        DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        header_ = CreateWindowExW(0, WC_HEADERW, L"", hs, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        recalcRowHeight();
        layoutHeader();
        return 0;
    }
    case WM_DESTROY:
        // The parent gets its chance to free item data here too, with the same protocol as in
        // deleteAll: a nonzero answer to the first notification skips the ones per item.
        if (!ownerData() && !items_.empty()) {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            if (!Notify(LVN_DELETEALLITEMS, &nm.hdr))
                for (size_t i = 0; i < items_.size(); ++i) {
                    NMLISTVIEW d{};
                    d.iItem = int(i);
                    d.lParam = items_[i].lParam;
                    Notify(LVN_DELETEITEM, &d.hdr);
                }
        }
        return 0;
    case WM_STYLECHANGED:
        if (view_) {
            // Virtual or not, report or not, both come from the style, so row and column counts
            // may have changed already. The model is reset to make Qt read them again, and widths
            // and row height follow.
            model_->resetting();
            model_->reset();
            syncColumns();
            recalcRowHeight();
        }
        return 0;
    case WM_SIZE:
        layoutHeader();
        return 0;
    case WM_PAINT: {
        // The rows are the hosted widget's: painted now, so that a repaint asked with
        // InvalidateRect and UpdateWindow runs its custom draw cycle before UpdateWindow returns,
        // as it does on Windows, not on Qt's next paint.
        PAINTSTRUCT ps;
        // Marks the window's update region as painted, or WM_PAINT would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        if (view_ && view_->isVisible() && !painting_)
            view_->viewport()->repaint();
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Selection colours and the focus rectangle depend on the keyboard focus, hence the
        // repaint.
        NotifyCode(msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        updateAll();
        return 0;
    case WM_ENABLE:
        updateAll();
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave arrows and characters to the list. Tab and Enter are not claimed,
        // so the dialog may use them for itself.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // The header was created without an id, so it is recognised by its window handle.
        if (!hdr || hdr->hwndFrom != header_)
            return 0;
        if (hdr->code == HDN_ITEMCHANGEDW) {
            auto* nm = reinterpret_cast<NMHEADERW*>(lParam);
            // The user dragged a divider, or syncHeaderItem set a width; in both cases the column
            // takes over the header's value and the cells follow.
            if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 && nm->iItem < int(columns_.size())) {
                columns_[size_t(nm->iItem)].cx = nm->pitem->cxy;
                syncColumns();
            }
        }
        // Header notifications go on to our parent (whose answer counts for the *ING ones).
        HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
        LRESULT r = to ? SendMessageW(to, WM_NOTIFY, wParam, lParam) : 0;
        // A header click is reported to the parent a second time in list view terms, with the
        // column in iSubItem and no item.
        if (hdr->code == HDN_ITEMCLICKW) {
            auto* nm = reinterpret_cast<NMHEADERW*>(lParam);
            NMLISTVIEW lv{};
            lv.iItem = -1;
            lv.iSubItem = nm->iItem;
            Notify(LVN_COLUMNCLICK, &lv.hdr);
        } else if (hdr->code == HDN_DIVIDERDBLCLICKW && !r) {
            // A double click on a divider fits the column to its contents, unless the parent's
            // nonzero answer says it dealt with it.
            auto* nm = reinterpret_cast<NMHEADERW*>(lParam);
            setColumnWidth(nm->iItem, LVSCW_AUTOSIZE_USEHEADER);
        }
        return r;
    }

    // ---- input
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Outside the viewport lie the scroll bars, which belong to the hosted widget. Once a
        // press has begun in the rows, further buttons stay with the list.
        if (!overViewport(pt) && !ourPress_) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        ourPress_ = true;
        mouseDown(msg, wParam, pt);
        LVHITTESTINFO ht{};
        ht.pt = pt;
        // Tested with sub-items, unlike in mouseDown, so the notifications can name the column
        // that was hit. It is done after the selection has changed, whose handlers may have
        // altered the list.
        pressItem_ = hitTest(&ht, true);
        pressPt_ = pt;
        dragStarted_ = false;
        afterDblClk_ = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
        if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK) {
            notifyItem(msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, pressItem_, ht.iSubItem, pt, KeyFlagsNow());
            // The NM_DBLCLK handler may have destroyed the window. Only a left double click on an
            // item activates it.
            if (msg == WM_LBUTTONDBLCLK && pressItem_ >= 0 && IsWindow(hwnd))
                notifyItem(LVN_ITEMACTIVATE, pressItem_, ht.iSubItem, pt, KeyFlagsNow());
            // A window the notification ran modally took the button's release: capturing now
            // would keep every later click of the dialog in this list.
            if (!ButtonStillDown(msg)) {
                ourPress_ = false;
                return 0;
            }
        }
        if (IsWindow(hwnd))
            SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!ourPress_) {
            if (!overViewport(pt))
                platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        // A press becomes a drag once the pointer is more than 4 pixels away in either direction:
        // 4 is still a click, 5 is a drag. It is announced once per press, with the place of the
        // press.
        if (!dragStarted_ && pressItem_ >= 0 && (wParam & (MK_LBUTTON | MK_RBUTTON)) &&
            (std::abs(pt.x - pressPt_.x) > 4 || std::abs(pt.y - pressPt_.y) > 4)) {
            dragStarted_ = true;
            NMLISTVIEW nm{};
            nm.iItem = pressItem_;
            nm.ptAction = pressPt_;
            nm.lParam = paramOf(pressItem_);
            Notify((wParam & MK_LBUTTON) ? LVN_BEGINDRAG : LVN_BEGINRDRAG, &nm.hdr);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!ourPress_) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this procedure.
        ourPress_ = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        // A finished drag is not a click, so no click notification follows.
        if (dragStarted_)
            return 0;
        LVHITTESTINFO ht{};
        // The click belongs to the item under the press, even if the pointer slid a few pixels on
        // to another one; the point reported is that of the release.
        ht.pt = pressPt_;
        int item = hitTest(&ht, true);
        if (msg == WM_LBUTTONUP) {
            if (!afterDblClk_) {
                notifyItem(NM_CLICK, item, ht.iSubItem, pt, KeyFlagsNow());
                if (item >= 0 && (exStyle_ & LVS_EX_ONECLICKACTIVATE) && IsWindow(hwnd))
                    notifyItem(LVN_ITEMACTIVATE, item, ht.iSubItem, pt, KeyFlagsNow());
            }
        } else {
            // A parent that answers NM_RCLICK with zero gets a context menu request as well, in
            // screen coordinates as WM_CONTEXTMENU expects.
            if (!notifyItem(NM_RCLICK, item, ht.iSubItem, pt, KeyFlagsNow()) && IsWindow(hwnd)) {
                POINT screen = pt;
                ClientToScreen(hwnd, &screen);
                SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
            }
        }
        afterDblClk_ = false;
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window has taken the mouse, so the release will not arrive here; the press is
        // given up.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            ourPress_ = false;
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
        return 0;
    case WM_KEYDOWN: {
        NMLVKEYDOWN kd{};
        kd.wVKey = WORD(wParam);
        kd.flags = 0;
        // The parent hears of the key before the list acts on it, and may destroy the list in
        // doing so.
        Notify(LVN_KEYDOWN, &kd.hdr);
        if (IsWindow(hwnd))
            keyDown(int(wParam));
        return 0;
    }
    case WM_CHAR:
        // Space is left out because keyDown already uses it to select or check.
        if (wParam != ' ' && wParam >= 0x20)
            typeAhead(wchar_t(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    // ---- LVM_*
    case LVM_GETBKCOLOR:
        return LRESULT(bk_);
    case LVM_SETBKCOLOR:
        bk_ = COLORREF(lParam);
        if (view_) {
            QPalette pal = view_->palette();
            // The view fills the area outside the rows from its palette, so the colour has to be
            // put there as well. CLR_NONE is not a real colour and is replaced by the window
            // colour.
            pal.setColor(QPalette::Base, QColorOf(bk_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk_));
            view_->setPalette(pal);
        }
        updateAll();
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return LRESULT(text_);
    case LVM_SETTEXTCOLOR:
        text_ = COLORREF(lParam);
        updateAll();
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return LRESULT(textBk_);
    case LVM_SETTEXTBKCOLOR:
        textBk_ = COLORREF(lParam);
        updateAll();
        return TRUE;
    case LVM_GETIMAGELIST:
        return int(wParam) >= 0 && int(wParam) < 4 ? reinterpret_cast<LRESULT>(images_[wParam]) : 0;
    case LVM_SETIMAGELIST: {
        if (int(wParam) < 0 || int(wParam) > 3)
            return 0;
        // The previous list is handed back to the caller and no longer destroyed by the control.
        // Row height depends on the image sizes and is measured again.
        HIMAGELIST old = images_[wParam];
        images_[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        recalcRowHeight();
        updateAll();
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT:
        return count();
    case LVM_SETITEMCOUNT:
        setCount(int(wParam), DWORD(lParam));
        return TRUE;
    case LVM_INSERTITEMW:
        return insertItem(reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
        return deleteItem(int(wParam));
    case LVM_DELETEALLITEMS:
        return deleteAll();
    case LVM_GETITEMW:
        return getItem(reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return setItem(reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMTEXTW:
        return getItemText(int(wParam), reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
        auto* it = reinterpret_cast<LVITEMW*>(lParam);
        if (!it || ownerData())
            return FALSE;
        // A fresh structure with only LVIF_TEXT set: the message uses just iSubItem and pszText,
        // so the caller's mask must not be acted upon.
        LVITEMW copy{};
        copy.mask = LVIF_TEXT;
        copy.iItem = int(wParam);
        copy.iSubItem = it->iSubItem;
        copy.pszText = it->pszText;
        return setItem(&copy);
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<LVITEMW*>(lParam);
        if (!it)
            return FALSE;
        // Index -1 addresses all items.
        if (int(wParam) == -1)
            return setStateAll(it->state, it->stateMask);
        return setState(int(wParam), it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE:
        return stateOf(int(wParam)) & UINT(lParam);
    case LVM_GETCALLBACKMASK:
        return callbackMask_;
    case LVM_SETCALLBACKMASK:
        callbackMask_ = UINT(wParam);
        return TRUE;
    case LVM_GETNEXTITEM:
        return nextItem(int(wParam), LOWORD(lParam));
    case LVM_FINDITEMW:
        return findItem(int(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        for (int i = 0; i < count(); ++i)
            if (stateOf(i) & LVIS_SELECTED)
                ++n;
        return n;
    }
    case LVM_GETSELECTIONMARK:
        return anchor_;
    case LVM_SETSELECTIONMARK: {
        int old = anchor_;
        anchor_ = int(lParam);
        return old;
    }
    case LVM_GETHOTITEM:
        return hotItem_;
    case LVM_SETHOTITEM: {
        int old = hotItem_;
        hotItem_ = int(wParam);
        return old;
    }
    case LVM_SORTITEMS:
        return sortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), false);
    case LVM_SORTITEMSEX:
        return sortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), true);
    case LVM_ENSUREVISIBLE:
        return ensureVisible(int(wParam), LOWORD(lParam) != 0);
    case LVM_SCROLL:
        if (view_) {
            if (wParam)
                view_->horizontalScrollBar()->setValue(hscroll() + int(wParam));
            // Vertical distance comes in pixels but scrolling goes by rows, so part of a row
            // counts as a whole one, away from zero: with rows of 17, 20 scrolls 2 rows down and
            // -5 scrolls one up.
            if (lParam)
                view_->verticalScrollBar()->setValue(
                    topIndex() + int(lParam) / std::max(1, rowHeight_) + (int(lParam) % std::max(1, rowHeight_) ? (int(lParam) > 0 ? 1 : -1) : 0));
        }
        return TRUE;
    case LVM_GETTOPINDEX:
        return report() || (Style() & LVS_TYPEMASK) == LVS_LIST ? topIndex() : 0;
    case LVM_GETCOUNTPERPAGE:
        return perPage();
    case LVM_GETORIGIN: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        if (pt) {
            pt->x = hscroll();
            pt->y = 0;
        }
        return report() ? FALSE : TRUE;
    }
    case LVM_GETITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        // On entry rc->left holds the code of the wanted area; it is read before the result
        // overwrites it.
        if (!rc || !valid(int(wParam)))
            return FALSE;
        *rc = subItemRect(int(wParam), 0, rc->left);
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc || !valid(int(wParam)) || rc->top < 0 || (report() && rc->top >= std::max(1, int(columns_.size()))))
            return FALSE;
        // The rectangle carries the input: top is the sub-item, left the area code. Both are
        // copied out before it is overwritten.
        int sub = rc->top, area = rc->left;
        *rc = subItemRect(int(wParam), sub, area);
        // As a sub-item, column 0 is bounded by its own column, whereas for LVM_GETITEMRECT the
        // same code gives the whole row.
        if (sub == 0 && area == LVIR_BOUNDS && report() && !columns_.empty()) {
            rc->left = columnLeft(0);
            rc->right = rc->left + columns_[0].cx;
        }
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        if (!pt || !valid(int(wParam)))
            return FALSE;
        RECT rc = subItemRect(int(wParam), 0, LVIR_BOUNDS);
        pt->x = rc.left;
        pt->y = rc.top;
        return TRUE;
    }
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32:
        return TRUE;
    case LVM_HITTEST: {
        auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
        return ht ? hitTest(ht, false) : -1;
    }
    case LVM_SUBITEMHITTEST: {
        auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
        return ht ? hitTest(ht, true) : -1;
    }
    case LVM_REDRAWITEMS:
        for (int i = int(wParam); i <= int(lParam) && i < count(); ++i)
            updateRow(i);
        return TRUE;
    case LVM_UPDATE:
        updateRow(int(wParam));
        return TRUE;
    case LVM_ARRANGE:
        return TRUE;
    case LVM_GETEDITCONTROL:
    case LVM_EDITLABELW:
    case LVM_CREATEDRAGIMAGE:
        return 0;
    case LVM_INSERTCOLUMNW:
        return insertColumn(int(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
        return deleteColumn(int(wParam));
    case LVM_GETCOLUMNW:
        return getColumn(int(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
        return setColumn(int(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH:
        if (!report())
            return columnWidth(0);
        return int(wParam) >= 0 && int(wParam) < int(columns_.size()) ? columns_[wParam].cx : 0;
    case LVM_SETCOLUMNWIDTH:
        // Taken as a signed 16-bit number, so that the negative autosize markers survive: 0xFFFF
        // becomes -1, LVSCW_AUTOSIZE.
        return setColumnWidth(int(wParam), short(LOWORD(lParam)));
    case LVM_GETCOLUMNORDERARRAY:
        return header_ ? SendMessageW(header_, HDM_GETORDERARRAY, wParam, lParam) : FALSE;
    case LVM_SETCOLUMNORDERARRAY:
        return header_ ? SendMessageW(header_, HDM_SETORDERARRAY, wParam, lParam) : FALSE;
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(header_);
    case LVM_GETVIEWRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc)
            return FALSE;
        // columnLeft includes the scroll offset, and adding hscroll back gives the full width of
        // all columns however far the list is scrolled.
        int w = report() ? columnLeft(int(columns_.size())) + hscroll() : columnWidth(0);
        *rc = RECT{0, 0, w, count() * rowHeight_};
        return TRUE;
    }
    case LVM_APPROXIMATEVIEWRECT: {
        // Count -1 means the items there are now. Width and height are packed into 16 bits each.
        int n = int(wParam) == -1 ? count() : int(wParam);
        int w = report() ? columnLeft(int(columns_.size())) + hscroll() : columnWidth(0);
        return MAKELONG(w, n * rowHeight_ + headerHeight_);
    }
    case LVM_GETSTRINGWIDTHW:
        return lParam ? textWidth(reinterpret_cast<LPCWSTR>(lParam)) : 0;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return exStyle_;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = exStyle_;
        // A mask of 0 means that all bits are replaced. With mask LVS_EX_GRIDLINES, only the grid
        // lines follow lParam and the other styles stay.
        DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
        exStyle_ = (exStyle_ & ~mask) | (DWORD(lParam) & mask);
        // Turning check boxes on gives items without a state image the unchecked one, directly and
        // without notifications. Items that already have a state image keep it.
        if ((exStyle_ & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
            for (Item& it : items_)
                if (!(it.state & LVIS_STATEIMAGEMASK))
                    it.state |= INDEXTOSTATEIMAGEMASK(1);
            for (uint16_t& s : odState_)
                if (!(s & LVIS_STATEIMAGEMASK))
                    s |= INDEXTOSTATEIMAGEMASK(1);
        } else if (!(exStyle_ & LVS_EX_CHECKBOXES) && (old & LVS_EX_CHECKBOXES) && !images_[LVSIL_STATE]) {
            // Reached only without a state image list; with one, the bits select the program's own
            // images and must stay.
            for (Item& it : items_)
                it.state &= ~LVIS_STATEIMAGEMASK;
        }
        recalcRowHeight();
        updateAll();
        return old;
    }
    case LVM_GETVIEW:
        return Style() & LVS_TYPEMASK;
    case LVM_SETVIEW:
        // LV_VIEW_ICON to LV_VIEW_LIST have the same values, 0 to 3, as the LVS type bits, so the
        // number goes straight into the style. Tile view lies above them and is refused. The style
        // change brings WM_STYLECHANGED, which rebuilds the view.
        if (wParam > LV_VIEW_LIST)
            return -1;
        SetWindowLongW(hwnd, GWL_STYLE, LONG((Style() & ~LVS_TYPEMASK) | DWORD(wParam)));
        return 1;
    case LVM_ISITEMVISIBLE: {
        int i = int(wParam);
        // The added 1 lets the partly visible bottom row count: with top row 10 and 5 whole rows,
        // 10 to 15 are visible.
        return valid(i) && i >= topIndex() && i < topIndex() + perPage() + 1;
    }
    case LVM_GETITEMSPACING:
        return MAKELONG(smallIconSize().width() + 4, rowHeight_);
    case LVM_SETICONSPACING:
        return MAKELONG(75, 75);
    case LVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltips_);
    case LVM_SETTOOLTIPS: {
        HWND old = tooltips_;
        tooltips_ = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETISEARCHSTRINGW:
        // Called with lParam 0 it just returns the length, without the terminator, so the caller
        // can provide a buffer one character longer.
        if (lParam)
            std::wcscpy(reinterpret_cast<LPWSTR>(lParam), search_.c_str());
        return LRESULT(search_.size());
    case LVM_SETSELECTEDCOLUMN:
        selectedColumn_ = int(wParam);
        updateAll();
        return 0;
    case LVM_GETSELECTEDCOLUMN:
        return selectedColumn_;
    case LVM_SETHOVERTIME:
    case LVM_GETHOVERTIME:
        return 0;
    default:
        // Mouse messages without a case above, such as those of the middle button, go to the
        // hosted widget.
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ListView>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
