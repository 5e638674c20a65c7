// The tree view (SysTreeView32). Items live here behind stable HTREEITEM table
// handles; a hosted QTreeView over a model of ours paints them (classic dotted
// lines and +/- buttons) and scrolls. Mouse and keys reach the window procedure
// first: expanding, selecting, check boxes and their notifications are ours.
#include "ui/cc/cc_internal.h"

#include "core/core_internal.h"
#include "gdi/gdi_internal.h"

#include <QPointer>
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::ui::cc {

namespace {

// The item state bits this control stores. insert() and setItem() mask incoming state with it, so
// bits outside the set are dropped and TVM_GETITEMSTATE won't return them.
constexpr UINT kTvStateBits = TVIS_SELECTED | TVIS_CUT | TVIS_DROPHILITED | TVIS_BOLD | TVIS_EXPANDED |
                              TVIS_EXPANDEDONCE | TVIS_EXPANDPARTIAL | TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;

// One tree item, or the invisible root. The parent and children pointers don't own anything: items
// are owned by TreeView::nodes_, while the root is a plain member with a null handle. Model
// indexes carry a Node* as internal pointer, so a Node must keep its address for as long as it
// lives.
struct Node {
    HTREEITEM handle = nullptr;
    Node* parent = nullptr;
    std::vector<Node*> children;
    std::wstring text;
    // When set, text is empty and textOf() asks the parent window for the text each time, until a
    // reply carries TVIF_DI_SETITEM.
    bool textCallback = false;
    int image = 0;
    int selImage = 0;
    UINT state = 0;
    LPARAM lParam = 0;
    int cChildren = I_CHILDRENAUTO;  // as set with TVIF_CHILDREN, else automatic
    // Row height in multiples of the item height. insert() and setItem() keep it at 1 or more.
    int integral = 1;
};

class TreeView;

// Presents the Node tree to QTreeView without copying it: rows are positions in Node::children,
// and the root node stands for the invalid index. Since nothing is cached, changes to a children
// vector have to be bracketed by beginInsert/endInsert or beginRemove/endRemove, or followed by
// reordered().
class TvModel : public QAbstractItemModel {
public:
    explicit TvModel(TreeView* tv) : tv_(tv) {}
    // The control is gone (the widgets outlive it a little): the model empties.
    void detach()
    {
        // The pointer is cleared between begin and end of the reset, so when the view reads the
        // model again it finds no rows and doesn't touch the nodes.
        beginResetModel();
        tv_ = nullptr;
        endResetModel();
    }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 1; }
    // Answers from hasButton(), so an item can claim children before a single one has been
    // inserted. That can send TVN_GETDISPINFOW to the parent window while Qt is merely querying
    // the model.
    bool hasChildren(const QModelIndex& parent) const override;
    // No role has data here: the delegate paints straight from the Node, asking the control for
    // text and images.
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    QModelIndex indexOf(const Node* n) const;
    // Must be called before the children vector changes, because indexOf(parent) and the row
    // describe the tree as it stands before the insertion.
    void beginInsert(const Node* parent, int row) { beginInsertRows(indexOf(parent), row, row); }
    void endInsert() { endInsertRows(); }
    void beginRemove(const Node* parent, int row) { beginRemoveRows(indexOf(parent), row, row); }
    void endRemove() { endRemoveRows(); }
    void resetting() { beginResetModel(); }
    void reset() { endResetModel(); }
    // Makes the view refresh one item, for instance when its button appears or goes. The root and
    // items no longer linked to a parent give an invalid index and are skipped.
    void changed(const Node* n)
    {
        QModelIndex i = indexOf(n);
        if (i.isValid())
            emit dataChanged(i, i);
    }
    // Children of nodes were reordered: keep QTreeView's persistent indexes on their nodes.
    void reordered();

private:
    TreeView* tv_;
};

// Passes painting and row height of an item on to the control. After detach() it paints nothing
// and reports an empty size.
class TvDelegate : public QAbstractItemDelegate {
public:
    explicit TvDelegate(TreeView* tv) : tv_(tv) {}
    void detach() { tv_ = nullptr; }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override;

private:
    TreeView* tv_;
};

// Wraps QTreeView's painting in the custom draw stages of the control. In one paintEvent the order
// is beginPaint, then for each row drawRowBegin, the branches and the item, drawRowEnd, and last
// endPaint.
class TvView : public QTreeView {
public:
    explicit TvView(TreeView* tv) : tv_(tv) {}
    void detach() { tv_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const override;
    void drawRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;

private:
    TreeView* tv_;
};

// Holds the items and all tree view behaviour, and answers the window's messages. Expansion and
// selection live in Node::state and caret_; the Qt view is told about expansion through
// setExpanded() and doesn't keep a selection of its own.
class TreeView : public Control {
public:
    TreeView(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    ~TreeView() override;
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- for the Qt side
    Node root;
    int itemHeight() const { return itemHeight_; }
    Node* nodeOf(const QModelIndex& i) const { return i.isValid() ? static_cast<Node*>(i.internalPointer()) : nullptr; }
    bool hasButton(Node* n);
    void paintItem(QPainter* p, const QRect& rect, Node* n);
    void paintBranches(QPainter* p, const QRect& rect, Node* n) const;
    bool drawRowBegin(QPainter* p, const QRect& rowRect, Node* n);
    void drawRowEnd(QPainter* p, const QRect& rowRect, Node* n);
    void beginPaint(QSize size);
    void endPaint(QPainter* p);

private:
    // Owns the items, keyed by handle value. The unique_ptr keeps a Node's address fixed when the
    // map rehashes, which the parent, children and model index pointers depend on.
    std::unordered_map<uintptr_t, std::unique_ptr<Node>> nodes_;
    // Value of the next handle, raised by 8 for each item: 0x40000, 0x40008, 0x40010. Handles of
    // deleted items aren't handed out again, so a stale one fails in find() instead of reaching
    // another item.
    uintptr_t nextHandle_ = 0x40000;
    // Guarded: the widgets go with the window's, which may be before the control.
    QPointer<TvView> view_;
    QPointer<TvModel> model_;
    QPointer<TvDelegate> delegate_;
    // The selected item, or null. select() moves TVIS_SELECTED along with it, and removeNode()
    // clears it when the item goes.
    Node* caret_ = nullptr;
    // The drop target item, or null. While it is set, paintItem() hides the highlight of a
    // selected item that isn't the target.
    Node* dropHilite_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
    int indent_ = 19;
    int itemHeight_ = 18;
    // Height set by TVM_SETITEMHEIGHT. Zero or a negative value means that recalcItemHeight()
    // works it out from font and images.
    int customItemHeight_ = -1;
    // CLR_DEFAULT means that the system colour is looked up at each use, so a changed system
    // colour shows at the next paint.
    COLORREF bk_ = CLR_DEFAULT, text_ = CLR_DEFAULT, line_ = CLR_DEFAULT;
    DWORD exStyle_ = 0;
    HWND tooltips_ = nullptr;
    // True from a button press that this control took for itself until its release or the loss of
    // capture. Moves and releases arriving while it is false belong to the hosted widget, for
    // example its scroll bars.
    bool ourPress_ = false;
    // Item under the last press, used to start a drag. removeNode() resets it, so a drag can't
    // begin on a deleted item.
    Node* pressNode_ = nullptr;
    POINT pressPt_{};
    bool dragStarted_ = false;
    std::wstring search_;
    DWORD searchTime_ = 0;
    // custom draw
    QImage cdImage_;
    // Device context drawing into cdImage_. Both exist just between beginPaint() and endPaint().
    HDC cdDC_ = nullptr;
    // The parent's answer to CDDS_PREPAINT for the whole control. It decides whether rows send
    // item notifications and whether endPaint() sends CDDS_POSTPAINT.
    LRESULT prepaint_ = CDRF_DODEFAULT;
    // The parent's answer to CDDS_ITEMPREPAINT for the row being painted, kept for drawRowEnd().
    LRESULT itemResult_ = CDRF_DODEFAULT;
    // Colours and font of the row being painted. drawRowBegin() sets them, the custom draw handler
    // may replace them, and paintItem() reads them.
    COLORREF rowText_ = CLR_DEFAULT, rowTextBk_ = CLR_DEFAULT;
    QFont rowFont_;

    Node* find(HTREEITEM h) const;
    Node* parentFor(HTREEITEM h) const;
    bool checkBoxes() const { return Style() & TVS_CHECKBOXES; }
    bool hasFocus() const { return GetFocus() == hwnd; }
    int level(const Node* n) const;
    COLORREF bkColor() const { return bk_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bk_; }
    COLORREF textColor() const { return text_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : text_; }
    std::wstring textOf(Node* n);
    int imageOf(Node* n, bool selected);
    int stateImageWidth() const;
    // Width the item image takes up including a gap of 3 pixels, so 16 pixel icons need 19.
    int imageWidth() const { return images_ ? ImageListIconSize(images_).width() + 3 : 0; }

    void createView();
    void recalcItemHeight();
    void fillItem(Node* n, TVITEMW* it, UINT mask) const;
    LRESULT notifyTree(UINT code, UINT action, Node* oldN, Node* newN, POINT pt = POINT{0, 0});

    Node* insert(const TVINSERTSTRUCTW* is);
    void removeNode(Node* n, bool notify);
    bool deleteItem(HTREEITEM h);
    bool getItem(TVITEMW* it);
    bool setItem(const TVITEMW* it);
    bool expand(Node* n, UINT code, bool byUser);
    bool select(Node* n, UINT action);
    bool selectItem(UINT code, HTREEITEM h, UINT action);
    bool ensureVisible(Node* n);
    void sortChildren(Node* parent, bool recurse, PFNTVCOMPARE cmp, LPARAM lParamSort);
    Node* nextItem(Node* n, UINT code);
    Node* below(Node* n) const;
    Node* above(Node* n) const;
    bool isVisible(const Node* n) const;
    QRect rowRectOf(Node* n) const;
    QRect labelRect(Node* n);
    HTREEITEM hitTest(TVHITTESTINFO* ht);
    void toggleCheck(Node* n);
    bool overViewport(POINT pt) const;
    void keyDown(int vk);
    void typeAhead(wchar_t ch);
    LRESULT customDraw(DWORD stage, Node* n, QRect rc, NMTVCUSTOMDRAW* cd);
    int visibleCount() const;
};

// ---- model --------------------------------------------------------------------------------------------------

QModelIndex TvModel::index(int row, int column, const QModelIndex& parent) const
{
    // Queries can still arrive after detach(), when there is no tree to look into.
    if (!tv_)
        return QModelIndex();
    Node* p = parent.isValid() ? static_cast<Node*>(parent.internalPointer()) : &tv_->root;
    if (row < 0 || column != 0 || row >= int(p->children.size()))
        return QModelIndex();
    // The Node pointer travels in the index. The other model methods and nodeOf() get the item
    // back from it without searching.
    return createIndex(row, 0, p->children[size_t(row)]);
}

QModelIndex TvModel::parent(const QModelIndex& child) const
{
    // Top-level items report an invalid parent, which is how Qt expects the hidden root to be
    // expressed.
    Node* n = child.isValid() && tv_ ? static_cast<Node*>(child.internalPointer()) : nullptr;
    if (!n || !n->parent || n->parent == &tv_->root)
        return QModelIndex();
    return indexOf(n->parent);
}

int TvModel::rowCount(const QModelIndex& parent) const
{
    if (!tv_)
        return 0;
    Node* p = parent.isValid() ? static_cast<Node*>(parent.internalPointer()) : &tv_->root;
    return int(p->children.size());
}

bool TvModel::hasChildren(const QModelIndex& parent) const
{
    if (!tv_)
        return false;
    // The root has no button or callback, so it answers from its children alone.
    if (!parent.isValid())
        return !tv_->root.children.empty();
    return tv_->hasButton(static_cast<Node*>(parent.internalPointer()));
}

QModelIndex TvModel::indexOf(const Node* n) const
{
    if (!tv_ || !n || n == &tv_->root || !n->parent)
        return QModelIndex();
    // Finds the row by searching the siblings, so the cost grows with their number. An item that
    // is no longer in its parent's list gives an invalid index.
    const auto& sib = n->parent->children;
    auto it = std::find(sib.begin(), sib.end(), n);
    if (it == sib.end())
        return QModelIndex();
    return createIndex(int(it - sib.begin()), 0, const_cast<Node*>(n));
}

void TvModel::reordered()
{
    emit layoutAboutToBeChanged();
    // Each persistent index still holds its Node pointer, so the new row is found by looking that
    // node up in the sorted list. For an item moved from row 0 to row 2, the index is rewritten to
    // row 2 and expansion stays with the item.
    QModelIndexList from = persistentIndexList(), to;
    for (const QModelIndex& i : from)
        to.push_back(indexOf(static_cast<Node*>(i.internalPointer())));
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// ---- delegate and view ----------------------------------------------------------------------------------------

void TvDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    if (tv_)
        tv_->paintItem(p, opt.rect, tv_->nodeOf(index));
}

QSize TvDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!tv_)
        return QSize(0, 0);
    Node* n = tv_->nodeOf(index);
    // With an item height of 18, an item of integral 2 gets a 36 pixel row. The width is nominal,
    // as the header stretches the single column.
    return QSize(100, tv_->itemHeight() * std::max(1, n ? n->integral : 1));
}

void TvView::paintEvent(QPaintEvent* e)
{
    if (!tv_) {
        QTreeView::paintEvent(e);
        return;
    }
    tv_->beginPaint(viewport()->size());
    QTreeView::paintEvent(e);
    // This painter is created after the base class has finished its own, because a widget can have
    // just one active painter at a time.
    QPainter p(viewport());
    tv_->endPaint(&p);
}

void TvView::drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const
{
    if (tv_)
        tv_->paintBranches(p, rect, tv_->nodeOf(index));
}

void TvView::drawRow(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    if (!tv_)
        return;
    Node* n = tv_->nodeOf(index);
    // Custom draw gets the full width of the viewport, whatever the column or the horizontal
    // scroll position is.
    QRect row(0, opt.rect.top(), viewport()->width(), opt.rect.height());
    // A false result means that the row is already painted by the parent window, or that its item
    // was deleted in the notification. In both cases the default drawing must not run.
    if (!tv_->drawRowBegin(p, row, n))
        return;
    QTreeView::drawRow(p, opt, index);
    tv_->drawRowEnd(p, row, n);
}

// ---- TreeView ---------------------------------------------------------------------------------------------------

TreeView::~TreeView()
{
    // If the window's widgets were destroyed first, the QPointers are null and there is nothing to
    // detach. Otherwise the model goes last: its reset makes the view react, and by then neither
    // view nor delegate calls back into this object.
    if (view_ && model_ && delegate_) {
        view_->detach();
        delegate_->detach();
        model_->detach();
    }
}

// Turns a handle into its item, or null for a null, unknown or deleted handle. Code that sends a
// notification keeps the handle and calls this again afterwards, since the parent window may
// delete the item while handling it.
Node* TreeView::find(HTREEITEM h) const
{
    if (!h)
        return nullptr;
    auto it = nodes_.find(reinterpret_cast<uintptr_t>(h));
    return it == nodes_.end() ? nullptr : it->second.get();
}

// Like find(), but null and TVI_ROOT mean the root node. The result is null just for a handle that
// doesn't exist.
Node* TreeView::parentFor(HTREEITEM h) const
{
    if (!h || h == TVI_ROOT)
        return const_cast<Node*>(&root);
    return find(h);
}

// Counts the ancestors below the root: 0 for a top-level item, 1 for its child.
int TreeView::level(const Node* n) const
{
    int l = 0;
    for (const Node* p = n ? n->parent : nullptr; p && p != &root; p = p->parent)
        ++l;
    return l;
}

// Tells whether the item can be expanded. Real children settle it; otherwise I_CHILDRENCALLBACK
// asks the parent window each time, and a count set by the program counts when positive.
// I_CHILDRENAUTO is negative and so means no button here.
bool TreeView::hasButton(Node* n)
{
    if (!n)
        return false;
    if (!n->children.empty())
        return true;
    if (n->cChildren == I_CHILDRENCALLBACK) {
        NMTVDISPINFOW di{};
        di.item.mask = TVIF_CHILDREN;
        di.item.hItem = n->handle;
        di.item.lParam = n->lParam;
        di.item.state = n->state;
        Notify(TVN_GETDISPINFOW, &di.hdr);
        return di.item.cChildren != 0;
    }
    return n->cChildren > 0;
}

std::wstring TreeView::textOf(Node* n)
{
    if (!n)
        return std::wstring();
    if (!n->textCallback)
        return n->text;
    NMTVDISPINFOW di{};
    WCHAR buf[520] = {};
    di.item.mask = TVIF_TEXT;
    di.item.hItem = n->handle;
    di.item.pszText = buf;
    di.item.cchTextMax = 520;
    di.item.lParam = n->lParam;
    di.item.state = n->state;
    HTREEITEM h = n->handle;
    Notify(TVN_GETDISPINFOW, &di.hdr);
    // The handler may fill the buffer or point pszText at a string of its own. The text is copied
    // at once, before anything else can change that memory.
    std::wstring t = di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKW ? std::wstring(di.item.pszText) : L"";
    // TVIF_DI_SETITEM asks the control to remember the answer. The item is looked up again first,
    // as the handler could have deleted it.
    if ((di.item.mask & TVIF_DI_SETITEM) && find(h)) {
        n->text = t;
        n->textCallback = false;
    }
    return t;
}

// Gives the normal or the selected image index, asking the parent window when I_IMAGECALLBACK is
// stored. Callers must check that the item still exists before using it again.
int TreeView::imageOf(Node* n, bool selected)
{
    int img = selected ? n->selImage : n->image;
    if (img != I_IMAGECALLBACK)
        return img;
    NMTVDISPINFOW di{};
    di.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    di.item.hItem = n->handle;
    di.item.lParam = n->lParam;
    di.item.state = n->state;
    Notify(TVN_GETDISPINFOW, &di.hdr);
    return selected ? di.item.iSelectedImage : di.item.iImage;
}

// Width of the state image column: the list's icons plus 2 pixels, 16 for check boxes drawn
// without a list, or 0. Painting, labelRect() and hitTest() share it so that clicks land on what
// is drawn.
int TreeView::stateImageWidth() const
{
    if (stateImages_)
        return ImageListIconSize(stateImages_).width() + 2;
    return checkBoxes() ? 16 : 0;
}

// Builds the Qt widgets and hands the view to the window. Model and delegate are children of the
// view, so they are deleted with it, and the QPointer members turn null at that point.
void TreeView::createView()
{
    view_ = new TvView(this);
    model_ = new TvModel(this);
    view_->setModel(model_);
    model_->setParent(view_);
    delegate_ = new TvDelegate(this);
    delegate_->setParent(view_);
    view_->setItemDelegate(delegate_);
    view_->setHeaderHidden(true);
    view_->setUniformRowHeights(false);
    // Qt's own expanding, selecting and editing are turned off. Otherwise a view could change its
    // state without the notifications that expand() and select() send.
    view_->setItemsExpandable(false);
    view_->setExpandsOnDoubleClick(false);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setIndentation(indent_);
    view_->setRootIsDecorated(Style() & TVS_LINESATROOT);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setAnimated(false);
    view_->header()->setStretchLastSection(true);
    view_->setFocusPolicy(Qt::StrongFocus);
    if (Style() & (TVS_NOSCROLL))
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (Style() & (TVS_NOSCROLL | TVS_NOHSCROLL))
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, QColorOf(bkColor()));
    view_->setPalette(pal);
    view_->setFont(QtFont());
    platform::core::SetHostedWidget(hwnd, view_);
}

// Sets the row height and lays the view out again. It depends on font, image lists and style, so
// it runs after each of these changes.
void TreeView::recalcItemHeight()
{
    int h = customItemHeight_;
    if (h <= 0) {
        // A font 16 pixels high gives 19, rounded up to 20 unless TVS_NONEVENHEIGHT is set. A 32
        // pixel image raises it to 33, then 34.
        h = QFontMetrics(QtFont()).height() + 3;
        if (images_)
            h = std::max(h, ImageListIconSize(images_).height() + 1);
        if (stateImages_)
            h = std::max(h, ImageListIconSize(stateImages_).height() + 1);
        if (checkBoxes())
            h = std::max(h, 16);
        if (!(Style() & TVS_NONEVENHEIGHT) && (h & 1))
            ++h;
    }
    itemHeight_ = h;
    if (view_) {
        view_->setFont(QtFont());
        // Makes the view ask sizeHint() again; without it the rows would keep their old heights.
        view_->doItemsLayout();
    }
}

// Fills one item of a notification. A null item gives zeros and a null handle.
void TreeView::fillItem(Node* n, TVITEMW* it, UINT mask) const
{
    it->mask = mask;
    it->hItem = n ? n->handle : nullptr;
    it->state = n ? n->state : 0;
    it->stateMask = kTvStateBits;
    it->lParam = n ? n->lParam : 0;
    if (n && (mask & TVIF_TEXT)) {
        // Points into the node's own string without copying, so the pointer is good as long as the
        // item lives and its text isn't changed.
        it->pszText = n->textCallback ? LPSTR_TEXTCALLBACKW : const_cast<LPWSTR>(n->text.c_str());
        it->cchTextMax = int(n->text.size()) + 1;
    }
    if (n) {
        it->iImage = n->image;
        it->iSelectedImage = n->selImage;
        // An automatic count is reported as 0 or 1 from the real children; a count or callback
        // value set by the program is passed on unchanged.
        it->cChildren = n->cChildren == I_CHILDRENAUTO ? (n->children.empty() ? 0 : 1) : n->cChildren;
    }
}

// Sends a NMTREEVIEWW notification and returns the parent window's answer. Text is offered for the
// new item and not for the old one. Both nodes may be gone when this returns.
LRESULT TreeView::notifyTree(UINT code, UINT action, Node* oldN, Node* newN, POINT pt)
{
    NMTREEVIEWW nm{};
    nm.action = action;
    UINT mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    fillItem(oldN, &nm.itemOld, oldN ? mask : 0);
    fillItem(newN, &nm.itemNew, newN ? mask | TVIF_TEXT : 0);
    nm.ptDrag = pt;
    return Notify(code, &nm.hdr);
}

// Creates an item, links it below its parent and tells the model. It returns null for null input
// or an unknown parent handle; an unknown insert-after handle isn't an error and appends the item.
Node* TreeView::insert(const TVINSERTSTRUCTW* is)
{
    if (!is)
        return nullptr;
    Node* parent = parentFor(is->hParent);
    if (!parent)
        return nullptr;
    const TVITEMEXW& it = is->itemex;
    auto owned = std::make_unique<Node>();
    Node* n = owned.get();
    n->handle = reinterpret_cast<HTREEITEM>(nextHandle_);
    nextHandle_ += 8;
    n->parent = parent;
    if (it.mask & TVIF_TEXT) {
        n->textCallback = IsCallbackText(it.pszText);
        if (!n->textCallback && it.pszText)
            n->text = it.pszText;
    }
    if (it.mask & TVIF_IMAGE)
        n->image = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE)
        n->selImage = it.iSelectedImage;
    if (it.mask & TVIF_PARAM)
        n->lParam = it.lParam;
    // Selected and expanded bits are dropped here, because they have to go through select() and
    // expand() to keep caret_ and the view in step.
    if (it.mask & TVIF_STATE)
        n->state = it.state & it.stateMask & kTvStateBits & ~(TVIS_SELECTED | TVIS_EXPANDED);
    if (it.mask & TVIF_CHILDREN)
        n->cChildren = it.cChildren;
    if (it.mask & TVIF_INTEGRAL)
        n->integral = std::max(1, it.iIntegral);
    // With check boxes an item starts with state image 1, the unchecked box, unless the program
    // gave it another one.
    if (checkBoxes() && !(n->state & TVIS_STATEIMAGEMASK))
        n->state |= INDEXTOSTATEIMAGEMASK(1);

    auto& sib = parent->children;
    size_t pos = sib.size();
    HTREEITEM after = is->hInsertAfter;
    if (after == TVI_FIRST) {
        pos = 0;
    } else if (after == TVI_SORT) {
        QString t = ToQ(n->text);
        pos = 0;
        // Skips siblings that sort before or equal to the new text. Inserting "b" into "a", "B",
        // "c" gives position 2, after its equal. The siblings are expected to be in order already.
        while (pos < sib.size() && QString::compare(ToQ(sib[pos]->text), t, Qt::CaseInsensitive) <= 0)
            ++pos;
    } else if (after != TVI_LAST && after) {
        auto itAfter = std::find_if(sib.begin(), sib.end(), [&](Node* s) { return s->handle == after; });
        if (itAfter != sib.end())
            pos = size_t(itAfter - sib.begin()) + 1;
    }
    // Remembered before the insertion, so that the parent is refreshed just when this child may
    // bring it its first button.
    bool hadButton = !parent->children.empty() || parent->cChildren > 0;
    if (model_)
        model_->beginInsert(parent, int(pos));
    // The pointer is linked and ownership moved into nodes_ before endInsert(), because the view
    // may read the new row as soon as that call is made.
    sib.insert(sib.begin() + long(pos), n);
    nodes_[reinterpret_cast<uintptr_t>(n->handle)] = std::move(owned);
    if (model_)
        model_->endInsert();
    if (!hadButton && model_ && parent != &root)
        model_->changed(parent);
    // An expanded parent shows its new child.
    if (view_ && parent != &root && (parent->state & TVIS_EXPANDED))
        view_->setExpanded(model_->indexOf(parent), true);
    return n;
}

// Removes an item with everything below it, deepest items first, so TVN_DELETEITEMW for a child
// comes before the one for its parent. It doesn't pick a new selection; deleteItem() and expand()
// take care of that beforehand.
void TreeView::removeNode(Node* n, bool notify)
{
    while (!n->children.empty())
        removeNode(n->children.back(), notify);
    if (notify) {
        NMTREEVIEWW nm{};
        // The handler gets handle and lParam while the item still exists, typically to free what
        // lParam refers to.
        nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        nm.itemOld.hItem = n->handle;
        nm.itemOld.lParam = n->lParam;
        Notify(TVN_DELETEITEMW, &nm.hdr);
    }
    Node* parent = n->parent;
    auto& sib = parent->children;
    auto it = std::find(sib.begin(), sib.end(), n);
    if (it == sib.end())
        return;
    int row = int(it - sib.begin());
    if (model_)
        model_->beginRemove(parent, row);
    sib.erase(sib.begin() + row);
    // The pointers kept by the control are cleared before the node is freed in nodes_.erase().
    // After that line n must not be used.
    if (caret_ == n)
        caret_ = nullptr;
    if (dropHilite_ == n)
        dropHilite_ = nullptr;
    if (pressNode_ == n)
        pressNode_ = nullptr;
    nodes_.erase(reinterpret_cast<uintptr_t>(n->handle));
    if (model_)
        model_->endRemove();
    // A parent that lost its last child loses its button, and with an automatic child count it is
    // also marked as collapsed. A parent with a count set by the program keeps its expanded state.
    if (parent != &root && parent->children.empty() && model_) {
        if (parent->cChildren == I_CHILDRENAUTO)
            parent->state &= ~TVIS_EXPANDED;
        model_->changed(parent);
    }
}

// Deletes one item with its subtree, or everything for null and TVI_ROOT. The result tells whether
// the item is gone.
bool TreeView::deleteItem(HTREEITEM h)
{
    if (!h || h == TVI_ROOT) {
        // When everything goes, the selection is dropped first without selection notifications,
        // instead of moving from item to item.
        if (caret_) {
            caret_->state &= ~TVIS_SELECTED;
            caret_ = nullptr;
        }
        while (!root.children.empty())
            removeNode(root.children.back(), true);
        return true;
    }
    Node* n = find(h);
    if (!n)
        return false;
    // Deleting the selected item (or its ancestor) moves the selection on, as Windows does.
    bool caretInside = false;
    // Walks from the selected item up to the root, so it catches the deleted item itself as well
    // as any ancestor of the selection.
    for (Node* c = caret_; c; c = c->parent)
        caretInside = caretInside || c == n;
    if (caretInside) {
        auto& sib = n->parent->children;
        auto it = std::find(sib.begin(), sib.end(), n);
        // The next sibling is preferred, then the previous one, then the parent. Deleting "b" from
        // "a", "b", "c" selects "c"; deleting "c" selects "b".
        Node* next = nullptr;
        if (it + 1 != sib.end())
            next = *(it + 1);
        else if (it != sib.begin())
            next = *(it - 1);
        else if (n->parent != &root)
            next = n->parent;
        // The parent window can refuse the new selection, and then the item stays and false is
        // returned. If it deleted the item itself during the notification, the work is done and
        // the result is true.
        if (!select(next, TVC_UNKNOWN) || !find(h))
            return find(h) == nullptr;
    }
    removeNode(n, true);
    return true;
}

// Copies the requested fields out. Callback text is fetched from the parent window, while image
// fields return the stored value even if that is the callback marker.
bool TreeView::getItem(TVITEMW* it)
{
    if (!it)
        return false;
    Node* n = find(it->hItem);
    if (!n)
        return false;
    if (it->mask & TVIF_TEXT) {
        if (n->textCallback)
            CopyOut(textOf(n), it->pszText, it->cchTextMax);
        else
            CopyOut(n->text, it->pszText, it->cchTextMax);
    }
    if (it->mask & TVIF_IMAGE)
        it->iImage = n->image;
    if (it->mask & TVIF_SELECTEDIMAGE)
        it->iSelectedImage = n->selImage;
    if (it->mask & TVIF_PARAM)
        it->lParam = n->lParam;
    if (it->mask & TVIF_STATE)
        it->state = n->state & it->stateMask;
    if (it->mask & TVIF_CHILDREN)
        it->cChildren = n->cChildren == I_CHILDRENAUTO ? (n->children.empty() ? 0 : 1) : n->cChildren;
    if (it->mask & TVIF_INTEGRAL)
        reinterpret_cast<TVITEMEXW*>(it)->iIntegral = n->integral;
    return true;
}

bool TreeView::setItem(const TVITEMW* it)
{
    if (!it)
        return false;
    Node* n = find(it->hItem);
    if (!n)
        return false;
    if (it->mask & TVIF_TEXT) {
        n->textCallback = IsCallbackText(it->pszText);
        // A null or callback text clears the stored string.
        n->text = (!n->textCallback && it->pszText) ? std::wstring(it->pszText) : std::wstring();
    }
    if (it->mask & TVIF_IMAGE)
        n->image = it->iImage;
    if (it->mask & TVIF_SELECTEDIMAGE)
        n->selImage = it->iSelectedImage;
    if (it->mask & TVIF_PARAM)
        n->lParam = it->lParam;
    if (it->mask & TVIF_CHILDREN) {
        n->cChildren = it->cChildren;
        if (model_)
            model_->changed(n);
    }
    if (it->mask & TVIF_INTEGRAL) {
        n->integral = std::max(1, reinterpret_cast<const TVITEMEXW*>(it)->iIntegral);
        // The row height depends on integral, so the rows have to be laid out again.
        if (view_)
            view_->doItemsLayout();
    }
    if (it->mask & TVIF_STATE) {
        UINT mask = it->stateMask & kTvStateBits;
        UINT old = n->state;
        // Bits outside the mask are kept. With state 0x1010, bold with image 1, mask 0xF000 and
        // new state 0x2000, the result is 0x2010: still bold, now image 2.
        UINT now = (old & ~mask) | (it->state & mask);
        if (now != old) {
            NMTVITEMCHANGE ic{};
            ic.uChanged = TVIF_STATE;
            ic.hItem = n->handle;
            ic.uStateOld = old;
            ic.uStateNew = now;
            ic.lParam = n->lParam;
            // A nonzero answer vetoes the state change. The handler may also have deleted the
            // item, hence the lookup before the node is written.
            if (Notify(TVN_ITEMCHANGINGW, &ic.hdr))
                return false;
            if (!find(ic.hItem))
                return false;
            n->state = now;
            if ((now ^ old) & TVIS_EXPANDED) {
                if (view_)
                    view_->setExpanded(model_->indexOf(n), now & TVIS_EXPANDED);
            }
            Notify(TVN_ITEMCHANGEDW, &ic.hdr);
        }
    }
    // Repaints everything visible, which covers text and images too, since the delegate reads them
    // from the node when painting.
    if (view_)
        view_->viewport()->update();
    return true;
}

// Expands, collapses or toggles an item. TVN_ITEMEXPANDINGW comes before the change and can stop
// it; TVN_ITEMEXPANDEDW follows it. byUser marks mouse and keyboard actions, which notify each
// time.
bool TreeView::expand(Node* n, UINT code, bool byUser)
{
    if (!n || n == &root)
        return false;
    // TVE_TOGGLE has both the collapse and the expand bit, so it doubles as the mask for the
    // action. For TVE_COLLAPSE | TVE_COLLAPSERESET this leaves TVE_COLLAPSE, and the reset bit is
    // tested on its own further down.
    UINT action = code & TVE_TOGGLE;
    if (action == TVE_TOGGLE)
        action = (n->state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
    bool expanding = action == TVE_EXPAND;
    if (action != TVE_EXPAND && action != TVE_COLLAPSE)
        return false;
    // An item without children neither expands nor becomes expanded; collapsing a
    // collapsed item does nothing either, and says so.
    if (expanding && !hasButton(n))
        return false;
    // TVE_COLLAPSERESET goes on even for a collapsed item, because its children still have to be
    // removed.
    if (expanding == bool(n->state & TVIS_EXPANDED) && !(code & TVE_COLLAPSERESET))
        return expanding;
    // Programs expanding by message hear about it only the first time; the user always.
    bool notify = byUser || (expanding && !(n->state & TVIS_EXPANDEDONCE));
    HTREEITEM h = n->handle;
    if (notify && notifyTree(TVN_ITEMEXPANDINGW, action, nullptr, n))
        return false;
    // The handler often inserts children at this point and may also delete the item, so it is
    // fetched again by its handle.
    n = find(h);
    if (!n)
        return false;
    if (expanding) {
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        n->state &= ~TVIS_EXPANDED;
        // Collapsing hides a selected descendant: the selection moves up to this item.
        for (Node* c = caret_; c; c = c->parent)
            if (c->parent == n) {
                select(n, byUser ? TVC_BYMOUSE : TVC_UNKNOWN);
                break;
            }
        if (code & TVE_COLLAPSERESET) {
            while (!n->children.empty())
                removeNode(n->children.back(), true);
            // Clearing this bit makes the next expansion by message notify again, so the program
            // gets the chance to refill the children.
            n->state &= ~TVIS_EXPANDEDONCE;
        }
    }
    if (view_)
        view_->setExpanded(model_->indexOf(n), expanding);
    if (notify)
        notifyTree(TVN_ITEMEXPANDEDW, action, nullptr, n);
    return true;
}

// Moves the selection to an item, or to none for null. TVN_SELCHANGINGW can veto it, and
// TVN_SELCHANGEDW reports the result. Selecting the current item again succeeds without
// notifications.
bool TreeView::select(Node* n, UINT action)
{
    if (n == caret_)
        return true;
    // Handles are kept instead of pointers, because the notification may delete the old item, the
    // new one or both.
    HTREEITEM hNew = n ? n->handle : nullptr;
    HTREEITEM hOld = caret_ ? caret_->handle : nullptr;
    if (notifyTree(TVN_SELCHANGINGW, action, caret_, n))
        return false;
    Node* old = find(hOld);
    n = find(hNew);
    if (hNew && !n)
        return false;
    if (old)
        old->state &= ~TVIS_SELECTED;
    caret_ = n;
    if (n) {
        n->state |= TVIS_SELECTED;
        ensureVisible(n);
        // Single expand applies to mouse and keyboard selection. Selection by message arrives with
        // TVC_UNKNOWN and leaves the expansion alone.
        if ((Style() & TVS_SINGLEEXPAND) && action != TVC_UNKNOWN) {
            if (old && old != n) {
                bool ancestor = false;
                // The previously selected item isn't collapsed when it is an ancestor of the new
                // one, as that would hide the item just selected.
                for (Node* p = n->parent; p; p = p->parent)
                    ancestor = ancestor || p == old;
                if (!ancestor && (old->state & TVIS_EXPANDED))
                    expand(old, TVE_COLLAPSE, true);
            }
            if (n && !(n->state & TVIS_EXPANDED) && hasButton(n))
                expand(n, TVE_EXPAND, true);
        }
    }
    if (view_)
        view_->viewport()->update();
    // Both are looked up again, since expanding above sends notifications that can delete items. A
    // deleted one is reported as a null item.
    notifyTree(TVN_SELCHANGEDW, action, find(hOld), find(hNew));
    return true;
}

bool TreeView::selectItem(UINT code, HTREEITEM h, UINT action)
{
    Node* n = h ? find(h) : nullptr;
    if (h && !n)
        return false;
    // The TVSI_NOSINGLEEXPAND flag shares the code argument and is removed before the comparison.
    switch (code & ~TVSI_NOSINGLEEXPAND) {
    case TVGN_CARET:
        return select(n, action);
    case TVGN_DROPHILITE:
        // The old mark is cleared before the new one is set, so naming the same item twice leaves
        // it marked. A null item just removes the mark.
        if (dropHilite_)
            dropHilite_->state &= ~TVIS_DROPHILITED;
        dropHilite_ = n;
        if (n)
            n->state |= TVIS_DROPHILITED;
        if (view_)
            view_->viewport()->update();
        return true;
    case TVGN_FIRSTVISIBLE:
        if (!n || !view_)
            return false;
        ensureVisible(n);
        view_->scrollTo(model_->indexOf(n), QAbstractItemView::PositionAtTop);
        return true;
    default:
        return false;
    }
}

// Opens the collapsed ancestors and scrolls the item into view. Ancestors opened here count as
// expanded by the program, so they notify the first time only.
bool TreeView::ensureVisible(Node* n)
{
    if (!n || !view_)
        return false;
    std::vector<Node*> chain;
    for (Node* p = n->parent; p && p != &root; p = p->parent)
        chain.push_back(p);
    HTREEITEM h = n->handle;
    // The chain was collected from the item upwards, so it is walked backwards to open the
    // outermost ancestor first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!((*it)->state & TVIS_EXPANDED))
            expand(*it, TVE_EXPAND, false);
    n = find(h);
    if (!n)
        return false;
    view_->scrollTo(model_->indexOf(n), QAbstractItemView::EnsureVisible);
    return true;
}

// Sorts the children of one node, and with recurse the levels below too. It changes just the
// vectors: the caller must call TvModel::reordered() afterwards so that the view's indexes follow
// their items.
void TreeView::sortChildren(Node* parent, bool recurse, PFNTVCOMPARE cmp, LPARAM lParamSort)
{
    if (!parent)
        return;
    auto& sib = parent->children;
    // A copy is sorted, so the live list stays intact while the comparison calls into the program.
    // Stable sorting keeps the order of items that compare as equal.
    std::vector<Node*> sorted = sib;
    if (cmp) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](Node* a, Node* b) { return cmp(a->lParam, b->lParam, lParamSort) < 0; });
    } else {
        std::stable_sort(sorted.begin(), sorted.end(), [&](Node* a, Node* b) {
            return QString::compare(ToQ(textOf(a)), ToQ(textOf(b)), Qt::CaseInsensitive) < 0;
        });
    }
    // A callback may have added or removed items meanwhile; when the sizes differ, the sorted copy
    // is discarded.
    if (sorted.size() == sib.size())
        sib = sorted;
    if (recurse)
        for (Node* c : sib)
            sortChildren(c, true, cmp, lParamSort);
}

// True when every ancestor is expanded. It says nothing about the scroll position: an item far
// outside the window can be visible in this sense.
bool TreeView::isVisible(const Node* n) const
{
    for (const Node* p = n ? n->parent : nullptr; p && p != &root; p = p->parent)
        if (!(p->state & TVIS_EXPANDED))
            return false;
    return n != nullptr;
}

// Next item in display order, or the first item of the tree for null. It goes into an expanded
// item's children, else to the next sibling, else to the next sibling of the nearest ancestor that
// has one.
Node* TreeView::below(Node* n) const
{
    if (!n)
        return root.children.empty() ? nullptr : root.children.front();
    if ((n->state & TVIS_EXPANDED) && !n->children.empty())
        return n->children.front();
    for (Node* c = n; c && c != &root; c = c->parent) {
        auto& sib = c->parent->children;
        auto it = std::find(sib.begin(), sib.end(), c);
        if (it != sib.end() && it + 1 != sib.end())
            return *(it + 1);
    }
    return nullptr;
}

// Previous item in display order, the reverse of below(). The first child leads to its parent;
// otherwise it is the deepest last open descendant of the previous sibling.
Node* TreeView::above(Node* n) const
{
    if (!n || !n->parent)
        return nullptr;
    auto& sib = n->parent->children;
    auto it = std::find(sib.begin(), sib.end(), n);
    if (it == sib.begin())
        return n->parent == &root ? nullptr : n->parent;
    Node* p = *(it - 1);
    while ((p->state & TVIS_EXPANDED) && !p->children.empty())
        p = p->children.back();
    return p;
}

// Answers the TVGN_ codes of TVM_GETNEXTITEM. A null item is fine for the codes that concern the
// whole tree, and TVGN_CHILD then gives the first top-level item.
Node* TreeView::nextItem(Node* n, UINT code)
{
    switch (code) {
    case TVGN_ROOT:
        return root.children.empty() ? nullptr : root.children.front();
    case TVGN_CARET:
        return caret_;
    case TVGN_DROPHILITE:
        return dropHilite_;
    case TVGN_CHILD: {
        Node* p = n ? n : &root;
        return p->children.empty() ? nullptr : p->children.front();
    }
    case TVGN_PARENT:
        return n && n->parent != &root ? n->parent : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!n)
            return nullptr;
        auto& sib = n->parent->children;
        auto it = std::find(sib.begin(), sib.end(), n);
        if (code == TVGN_NEXT)
            return it + 1 < sib.end() ? *(it + 1) : nullptr;
        return it != sib.begin() ? *(it - 1) : nullptr;
    }
    case TVGN_FIRSTVISIBLE:
        if (!view_)
            return nextItem(nullptr, TVGN_ROOT);
        return nodeOf(view_->indexAt(QPoint(1, 1)));
    case TVGN_NEXTVISIBLE:
        return n && isVisible(n) ? below(n) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return n && isVisible(n) ? above(n) : nullptr;
    // The last item reachable without expanding anything, even if it is scrolled out of sight. It
    // is found by walking the whole open tree.
    case TVGN_LASTVISIBLE: {
        Node* last = nullptr;
        for (Node* c = below(nullptr); c; c = below(c))
            last = c;
        return last;
    }
    case TVGN_NEXTSELECTED:
        // At most one item is selected, so the search starting from null finds it and the search
        // starting from an item finds nothing more.
        return n ? nullptr : caret_;
    default:
        return nullptr;
    }
}

// Rectangle of the item in viewport coordinates. It starts after the indentation, and it is empty
// when an ancestor is collapsed.
QRect TreeView::rowRectOf(Node* n) const
{
    if (!view_ || !n || !isVisible(n))
        return QRect();
    QRect r = view_->visualRect(model_->indexOf(n));
    return r;
}

QRect TreeView::labelRect(Node* n)
{
    QRect r = rowRectOf(n);
    if (r.isNull())
        return r;
    // Same layout as in paintItem(). With a row starting at 38, check boxes of 16 and 16 pixel
    // icons, the label starts at 38 + 16 + 19 = 73.
    int x = r.left() + stateImageWidth() + imageWidth();
    QFont f = QtFont();
    f.setBold(n->state & TVIS_BOLD);
    // The 4 extra pixels are the margin around the text, which paintItem() draws 2 pixels in from
    // the label's left edge.
    int w = QFontMetrics(f).horizontalAdvance(ToQ(textOf(n))) + 4;
    return QRect(x, r.top(), w, r.height());
}

int TreeView::visibleCount() const
{
    if (!view_ || itemHeight_ <= 0)
        return 0;
    // Whole rows of the basic height that fit: a viewport of 190 pixels with 18 pixel rows gives
    // 10.
    return view_->viewport()->height() / itemHeight_;
}

// Finds the item at a point in client coordinates and says which part was hit. Points outside the
// client area give direction flags, which can combine: (-5, -3) is both above and to the left.
HTREEITEM TreeView::hitTest(TVHITTESTINFO* ht)
{
    ht->hItem = nullptr;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT pt = ht->pt;
    UINT f = 0;
    if (pt.y < 0)
        f |= TVHT_ABOVE;
    if (pt.y >= client.bottom)
        f |= TVHT_BELOW;
    if (pt.x < 0)
        f |= TVHT_TOLEFT;
    if (pt.x >= client.right)
        f |= TVHT_TORIGHT;
    if (f || !view_) {
        ht->flags = f ? f : TVHT_NOWHERE;
        return nullptr;
    }
    QPoint vp(pt.x - view_->viewport()->x(), pt.y - view_->viewport()->y());
    // Column 0 spans the row, indentation included.
    Node* n = nodeOf(view_->indexAt(QPoint(0, vp.y())));
    if (!n) {
        ht->flags = TVHT_NOWHERE;
        return nullptr;
    }
    QRect r = rowRectOf(n);
    int x = vp.x();
    ht->hItem = n->handle;
    if (x < r.left()) {
        // The last indentation step holds the button.
        int bx = r.left() - indent_;
        // An item counts as hit on its button under the same conditions as the button is painted.
        // At an indent of 19, a child starting at 38 has its button in x 19 to 37; anything
        // further left is plain indentation.
        if (hasButton(n) && (Style() & TVS_HASBUTTONS) && x >= bx && (n->parent != &root || (Style() & TVS_LINESATROOT)))
            ht->flags = TVHT_ONITEMBUTTON;
        else
            ht->flags = TVHT_ONITEMINDENT;
        return n->handle;
    }
    int sx = stateImageWidth(), ix = imageWidth();
    QRect label = labelRect(n);
    if (x < r.left() + sx)
        ht->flags = TVHT_ONITEMSTATEICON;
    else if (x < r.left() + sx + ix)
        ht->flags = TVHT_ONITEMICON;
    else if (x < label.right() + 1)
        ht->flags = TVHT_ONITEMLABEL;
    else
        ht->flags = TVHT_ONITEMRIGHT;
    return n->handle;
}

// Switches between state image 1, unchecked, and 2, checked; any other image becomes 2. Going
// through setItem() gives the parent window its TVN_ITEMCHANGINGW and with it the chance to
// refuse.
void TreeView::toggleCheck(Node* n)
{
    if (!n)
        return;
    UINT img = (n->state & TVIS_STATEIMAGEMASK) >> 12;
    TVITEMW it{};
    it.mask = TVIF_STATE;
    it.hItem = n->handle;
    it.stateMask = TVIS_STATEIMAGEMASK;
    it.state = INDEXTOSTATEIMAGEMASK(img == 2 ? 1 : 2);
    setItem(&it);
}

// True for points over the item area. Scroll bars lie outside of it, and their mouse input is
// handed to the Qt widget.
bool TreeView::overViewport(POINT pt) const
{
    return view_ && view_->viewport()->geometry().contains(QPoint(pt.x, pt.y));
}

// Works out the item a key leads to and selects it at the end. Keys that expand, collapse or check
// leave target null, so the selection isn't moved here.
void TreeView::keyDown(int vk)
{
    Node* c = caret_;
    Node* target = nullptr;
    switch (vk) {
    case VK_UP: target = c ? above(c) : below(nullptr); break;
    case VK_DOWN: target = c ? below(c) : below(nullptr); break;
    case VK_HOME: target = below(nullptr); break;
    case VK_END: target = nextItem(nullptr, TVGN_LASTVISIBLE); break;
    case VK_PRIOR:
    case VK_NEXT: {
        target = c;
        // A page is one row less than fits, so one row stays as context: with 10 visible rows the
        // selection moves by 9. At either end of the tree it stops at the last item reached.
        for (int k = 0, page = std::max(1, visibleCount() - 1); k < page; ++k) {
            Node* t = vk == VK_NEXT ? below(target) : above(target);
            if (!t)
                break;
            target = t;
        }
        break;
    }
    case VK_LEFT:
        // Left first collapses an open item and on the next press goes to the parent.
        if (c && (c->state & TVIS_EXPANDED) && hasButton(c))
            expand(c, TVE_COLLAPSE, true);
        else if (c && c->parent != &root)
            target = c->parent;
        break;
    case VK_RIGHT:
        // Right mirrors this: it opens a closed item first and then goes to the first child.
        if (c && !(c->state & TVIS_EXPANDED) && hasButton(c))
            expand(c, TVE_EXPAND, true);
        else if (c && (c->state & TVIS_EXPANDED) && !c->children.empty())
            target = c->children.front();
        break;
    case VK_ADD:
        if (c)
            expand(c, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
        if (c)
            expand(c, TVE_COLLAPSE, true);
        break;
    case VK_SPACE:
        if (c && checkBoxes())
            toggleCheck(c);
        break;
    case VK_RETURN:
        NotifyCode(NM_RETURN);
        break;
    default:
        break;
    }
    if (target)
        select(target, TVC_BYKEYBOARD);
}

// Selects an item by its first letters. Characters typed within a second of each other build up
// one search string; the search goes down the open items and then wraps around to the top.
void TreeView::typeAhead(wchar_t ch)
{
    // Control characters aren't searched for, and the space bar belongs to the check boxes.
    if (ch < 0x20 || ch == ' ')
        return;
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 512 milliseconds.
    if (now - searchTime_ > 1000)
        search_.clear();
    searchTime_ = now;
    search_ += ch;
    QString want = ToQ(search_);
    // A new search starts below the selection, so the same letter typed again after a pause goes
    // to the next match. Further letters start at the selected item, which stays selected if it
    // still fits.
    Node* start = search_.size() == 1 ? below(caret_) : caret_;
    if (!start)
        start = below(nullptr);
    for (Node* c = start; c; c = below(c))
        if (ToQ(textOf(c)).startsWith(want, Qt::CaseInsensitive)) {
            select(c, TVC_BYKEYBOARD);
            return;
        }
    for (Node* c = below(nullptr); c && c != start; c = below(c))
        if (ToQ(textOf(c)).startsWith(want, Qt::CaseInsensitive)) {
            select(c, TVC_BYKEYBOARD);
            return;
        }
}

// ---- painting ---------------------------------------------------------------------------------------------------------

LRESULT TreeView::customDraw(DWORD stage, Node* n, QRect rc, NMTVCUSTOMDRAW* cd)
{
    cd->nmcd.dwDrawStage = stage;
    cd->nmcd.hdc = cdDC_;
    // QRect's right and bottom are the last pixels inside, while a RECT's lie one past the end,
    // hence the + 1.
    cd->nmcd.rc = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
    cd->nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(n ? n->handle : nullptr);
    UINT st = n ? n->state : 0;
    cd->nmcd.uItemState = ((st & TVIS_SELECTED) ? CDIS_SELECTED : 0) |
                          ((n && n == caret_ && hasFocus()) ? CDIS_FOCUS : 0);
    cd->nmcd.lItemlParam = n ? n->lParam : 0;
    cd->iLevel = n ? level(n) : 0;
    if (!cdDC_)
        return Notify(NM_CUSTOMDRAW, &cd->nmcd.hdr);
    // Font and colours are set up as the handler expects them. Restoring the context afterwards
    // keeps its selections from leaking into the next row.
    int saved = SaveDC(cdDC_);
    SelectObject(cdDC_, FontHandle());
    SetTextColor(cdDC_, cd->clrText == CLR_DEFAULT ? textColor() : cd->clrText);
    SetBkColor(cdDC_, cd->clrTextBk == CLR_DEFAULT ? bkColor() : cd->clrTextBk);
    LRESULT r = Notify(NM_CUSTOMDRAW, &cd->nmcd.hdr);
    if (r & CDRF_NEWFONT) {
        // The font must be read before RestoreDC(), which puts the previous one back.
        HFONT f = static_cast<HFONT>(GetCurrentObject(cdDC_, OBJ_FONT));
        if (f)
            rowFont_ = platform::gdi::FontOf(f);
    }
    RestoreDC(cdDC_, saved);
    platform::gdi::FlushImage(&cdImage_);
    return r;
}

// Prepares the offscreen image and its device context for one paint and sends CDDS_PREPAINT.
// endPaint() must follow to release them.
void TreeView::beginPaint(QSize size)
{
    // At least 1 by 1 pixel, because an empty image can't be painted on.
    cdImage_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    cdImage_.fill(Qt::transparent);
    cdDC_ = platform::gdi::CreateImageDC(&cdImage_, QPoint(0, 0), QRegion(), nullptr);
    NMTVCUSTOMDRAW cd{};
    cd.clrText = textColor();
    cd.clrTextBk = bkColor();
    prepaint_ = customDraw(CDDS_PREPAINT, nullptr, QRect(QPoint(0, 0), size), &cd);
}

void TreeView::endPaint(QPainter* p)
{
    if (prepaint_ & CDRF_NOTIFYPOSTPAINT) {
        // Cleared first, so that just what the handler draws in the post-paint stage is laid over
        // the finished tree.
        cdImage_.fill(Qt::transparent);
        NMTVCUSTOMDRAW cd{};
        cd.clrText = textColor();
        cd.clrTextBk = bkColor();
        customDraw(CDDS_POSTPAINT, nullptr, QRect(QPoint(0, 0), cdImage_.size()), &cd);
        platform::gdi::FlushImage(&cdImage_);
        p->drawImage(0, 0, cdImage_);
    }
    if (cdDC_)
        platform::gdi::DestroyImageDC(cdDC_);
    cdDC_ = nullptr;
    cdImage_ = QImage();
    prepaint_ = CDRF_DODEFAULT;
}

// Sets up colours and font for a row and, if the parent asked for it, sends CDDS_ITEMPREPAINT. It
// returns false when default drawing must be skipped.
bool TreeView::drawRowBegin(QPainter* p, const QRect& row, Node* n)
{
    itemResult_ = CDRF_DODEFAULT;
    rowText_ = textColor();
    rowTextBk_ = bkColor();
    rowFont_ = QtFont();
    // Bold is applied before the notification, so a font chosen by the handler replaces it
    // completely.
    if (n && (n->state & TVIS_BOLD))
        rowFont_.setBold(true);
    if (!n || !(prepaint_ & CDRF_NOTIFYITEMDRAW) || !cdDC_)
        return true;
    platform::gdi::FlushImage(&cdImage_);
    {
        // The row is filled with the background for the handler to draw on. The braces end this
        // painter before the device context uses the same image.
        QPainter ip(&cdImage_);
        ip.fillRect(row, QColorOf(bkColor()));
    }
    NMTVCUSTOMDRAW cd{};
    cd.clrText = rowText_;
    cd.clrTextBk = rowTextBk_;
    HTREEITEM h = n->handle;
    itemResult_ = customDraw(CDDS_ITEMPREPAINT, n, row, &cd);
    // The handler may have deleted the item; n must not be used from here on in that case.
    if (!find(h))
        return false;
    if (itemResult_ & CDRF_SKIPDEFAULT) {
        platform::gdi::FlushImage(&cdImage_);
        p->drawImage(row.topLeft(), cdImage_, row);
        return false;
    }
    rowText_ = cd.clrText;
    rowTextBk_ = cd.clrTextBk;
    return true;
}

// Sends CDDS_ITEMPOSTPAINT if the row asked for it and lays the result over the row. Clearing the
// row to transparent first keeps the default drawing visible wherever the handler draws nothing.
void TreeView::drawRowEnd(QPainter* p, const QRect& row, Node* n)
{
    if (!n || !(itemResult_ & CDRF_NOTIFYPOSTPAINT) || !cdDC_)
        return;
    platform::gdi::FlushImage(&cdImage_);
    {
        QPainter ip(&cdImage_);
        ip.setCompositionMode(QPainter::CompositionMode_Clear);
        ip.fillRect(row, Qt::transparent);
    }
    NMTVCUSTOMDRAW cd{};
    cd.clrText = rowText_;
    cd.clrTextBk = rowTextBk_;
    customDraw(CDDS_ITEMPOSTPAINT, n, row, &cd);
    platform::gdi::FlushImage(&cdImage_);
    p->drawImage(row.topLeft(), cdImage_, row);
}

// Paints the indentation of a row: the dotted lines, then the button over them.
void TreeView::paintBranches(QPainter* p, const QRect& rect, Node* n) const
{
    if (!n)
        return;
    p->save();
    p->fillRect(rect, QColorOf(bkColor()));
    DWORD style = Style();
    bool lines = style & TVS_HASLINES;
    bool buttons = style & TVS_HASBUTTONS;
    bool atRoot = style & TVS_LINESATROOT;
    QColor lineColor = QColorOf(line_ == CLR_DEFAULT ? GetSysColor(COLOR_GRAYTEXT) : line_);
    int cy = rect.top() + rect.height() / 2;
    // Column for depth d (0 = root level) starts at rect.right()+1 - (levels - d) * indent.
    int lv = level(n);
    int columns = lv + (atRoot ? 1 : 0);
    // Centre of column c. For a child with lines at the root, an indent of 19 and rect.right() + 1
    // = 38, there are 2 columns, centred at 38 - 38 + 9 = 9 and 38 - 19 + 9 = 28.
    auto colX = [&](int c) { return rect.right() + 1 - (columns - c) * indent_ + indent_ / 2; };
    auto hasNext = [&](const Node* x) {
        const auto& sib = x->parent->children;
        return !sib.empty() && sib.back() != x;
    };
    auto dotted = [&](int x1, int y1, int x2, int y2) {
        p->setPen(lineColor);
        if (x1 == x2) {
            // Dots are placed on even coordinates, whatever the start: from 5 the first dot is at
            // 6. So the pieces drawn by neighbouring rows join into one regular line.
            for (int y = y1 + ((y1 & 1) ? 1 : 0); y <= y2; y += 2)
                p->drawPoint(x1, y);
        } else {
            for (int x = x1 + ((x1 & 1) ? 1 : 0); x <= x2; x += 2)
                p->drawPoint(x, y1);
        }
    };
    if (lines) {
        // Vertical lines of the ancestors that have more siblings below.
        const Node* a = n->parent;
        // The parent's line lies one column left of the item's own, so column and ancestor move
        // outwards together. Ancestors that are last children leave their column blank.
        for (int c = columns - 2; c >= 0 && a && a != &root; --c, a = a->parent)
            if (hasNext(a))
                dotted(colX(c), rect.top(), colX(c), rect.bottom());
        if (columns > 0) {
            int x = colX(columns - 1);
            // The very first item has nothing above it, so its line starts at the middle. A last
            // sibling's line ends there, which gives the corner.
            bool first = n->parent == &root && n->parent->children.front() == n;
            dotted(x, first ? cy : rect.top(), x, hasNext(n) ? rect.bottom() : cy);
            dotted(x, cy, rect.right(), cy);
        }
    }
    // hasButton() may ask the parent window and therefore isn't const.
    if (buttons && columns > 0 && const_cast<TreeView*>(this)->hasButton(n)) {
        int x = colX(columns - 1);
        QRect box(x - 4, cy - 4, 8, 8);
        p->fillRect(box, QColorOf(GetSysColor(COLOR_WINDOW)));
        p->setPen(SysQColor(COLOR_BTNSHADOW));
        p->drawRect(box);
        p->setPen(SysQColor(COLOR_WINDOWTEXT));
        p->drawLine(x - 2, cy, x + 2, cy);
        // The horizontal stroke alone is a minus; a collapsed item gets the vertical one too,
        // making a plus.
        if (!(n->state & TVIS_EXPANDED))
            p->drawLine(x, cy - 2, x, cy + 2);
    }
    p->restore();
}

// Paints state image or check box, image and label from left to right, in the layout that
// labelRect() and hitTest() assume.
void TreeView::paintItem(QPainter* p, const QRect& rect, Node* n)
{
    if (!n)
        return;
    // Kept so that the item can be checked after each callback below, which may delete it.
    HTREEITEM h = n->handle;
    p->save();
    p->fillRect(rect, QColorOf(bkColor()));
    int x = rect.left();
    int sx = stateImageWidth();
    if (sx) {
        UINT si = (n->state & TVIS_STATEIMAGEMASK) >> 12;
        if (stateImages_) {
            if (si > 0) {
                QSize s = ImageListIconSize(stateImages_);
                // State images count from 1 and 0 means none, while the list counts from 0: state
                // image 2 is list entry 1.
                PaintImage(*p, stateImages_, int(si) - 1, QPoint(x, rect.top() + (rect.height() - s.height()) / 2),
                           ILD_TRANSPARENT);
            }
        } else if (si > 0) {
            PaintCheckBox(*p, QRect(x, rect.top(), sx, rect.height()), si == 2, IsWindowEnabled(hwnd));
        }
        x += sx;
    }
    bool selected = n->state & TVIS_SELECTED;
    if (images_) {
        int img = imageOf(n, selected);
        if (!find(h)) {
            p->restore();
            return;
        }
        QSize s = ImageListIconSize(images_);
        // A negative index draws nothing, but the space is still kept so that labels line up. The
        // overlay bits of the item state have the same position as those of the drawing flags and
        // are passed on directly.
        if (img >= 0)
            PaintImage(*p, images_, img, QPoint(x, rect.top() + (rect.height() - s.height()) / 2),
                       ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK));
        x += imageWidth();
    }
    std::wstring text = textOf(n);
    if (!find(h)) {
        p->restore();
        return;
    }
    QFontMetrics fm(rowFont_);
    QString qt = ToQ(text);
    QRect label(x, rect.top(), fm.horizontalAdvance(qt) + 4, rect.height());
    bool focused = hasFocus();
    bool drop = n->state & TVIS_DROPHILITED;
    // A selected item is highlighted when the tree has the focus or TVS_SHOWSELALWAYS is set,
    // unless another item is the drop target. The drop target is highlighted regardless of focus.
    bool showSel = (selected && (focused || (Style() & TVS_SHOWSELALWAYS)) && (!dropHilite_ || drop)) || drop;
    QColor fg = QColorOf(rowText_ == CLR_DEFAULT ? textColor() : rowText_);
    if (showSel) {
        QRect sel = (Style() & TVS_FULLROWSELECT) ? QRect(label.left(), rect.top(), rect.right() - label.left() + 1, rect.height()) : label;
        p->fillRect(sel, (focused || drop) ? SysQColor(COLOR_HIGHLIGHT) : SysQColor(COLOR_BTNFACE));
        // The highlight's text colour takes the place of a custom draw colour on highlighted rows.
        fg = (focused || drop) ? SysQColor(COLOR_HIGHLIGHTTEXT) : SysQColor(COLOR_WINDOWTEXT);
    } else if (rowTextBk_ != CLR_DEFAULT && rowTextBk_ != bkColor()) {
        p->fillRect(label, QColorOf(rowTextBk_));
    }
    p->setFont(rowFont_);
    p->setPen(fg);
    p->drawText(label.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, qt);
    if (n == caret_ && focused) {
        QPen pen(QColor(0, 0, 0));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // One pixel smaller, because drawRect() draws its right and bottom lines just outside the
        // given size.
        p->drawRect(label.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

// ---- the window procedure --------------------------------------------------------------------------------------

LRESULT TreeView::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (msg == WM_SETFONT) {
        // WM_SETFONT is passed on first, because recalcItemHeight() measures the font that
        // QtFont() returns.
        CommonMessage(msg, wParam, lParam, &common);
        recalcItemHeight();
        return 0;
    }
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE:
        TakeScrollStyles();
        createView();
        recalcItemHeight();
        return 0;
    case WM_DESTROY:
        // Each item still gets its TVN_DELETEITEMW, so the program can free its data before the
        // window is gone.
        while (!root.children.empty())
            removeNode(root.children.back(), true);
        return 0;
    case WM_STYLECHANGED:
        if (view_) {
            view_->setRootIsDecorated(Style() & TVS_LINESATROOT);
            // When check boxes are turned on later, items without a state image get the unchecked
            // box; others keep theirs.
            if (checkBoxes())
                for (auto& [h, n] : nodes_)
                    if (!(n->state & TVIS_STATEIMAGEMASK))
                        n->state |= INDEXTOSTATEIMAGEMASK(1);
            recalcItemHeight();
            view_->viewport()->update();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        NotifyCode(msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        if (view_)
            view_->viewport()->update();
        return 0;
    case WM_ENABLE:
        if (view_)
            view_->viewport()->update();
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from using arrow keys and characters for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A press on a scroll bar belongs to the Qt widget, unless another button is already held
        // in a press of ours.
        if (!overViewport(pt) && !ourPress_) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        ourPress_ = true;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        TVHITTESTINFO ht{};
        ht.pt = pt;
        hitTest(&ht);
        Node* n = find(ht.hItem);
        pressNode_ = n;
        pressPt_ = pt;
        dragStarted_ = false;
        bool left = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
        if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK) {
            LRESULT r = NotifyCode(msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK);
            // The double click handler may have deleted the item, so it is looked up again.
            n = find(ht.hItem);
            // A nonzero answer to NM_DBLCLK suppresses the default toggling. On a button or check
            // box the second click of a fast pair acts like a single click.
            if (!r && left && n && (ht.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)))
                expand(n, TVE_TOGGLE, true);
            else if (left && n && (ht.flags & TVHT_ONITEMBUTTON))
                expand(n, TVE_TOGGLE, true);
            else if (left && n && (ht.flags & TVHT_ONITEMSTATEICON) && checkBoxes())
                toggleCheck(n);
        } else if (left && n) {
            if (ht.flags & TVHT_ONITEMBUTTON)
                expand(n, TVE_TOGGLE, true);
            else if ((ht.flags & TVHT_ONITEMSTATEICON) && checkBoxes())
                toggleCheck(n);
            else if ((ht.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) || (Style() & TVS_FULLROWSELECT))
                select(n, TVC_BYMOUSE);
        }
        // A window the double click's notification ran modally took the button's release:
        // capturing now would keep every later click of the dialog in this tree.
        if ((msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK) && !ButtonStillDown(msg)) {
            ourPress_ = false;
            return 0;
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
        // A drag begins once per press, when the pointer is more than 4 pixels away in one
        // direction: from x = 10, 14 isn't enough and 15 is. The notification carries the press
        // position, not the current one.
        if (!dragStarted_ && pressNode_ && !(Style() & TVS_DISABLEDRAGDROP) && (wParam & (MK_LBUTTON | MK_RBUTTON)) &&
            (std::abs(pt.x - pressPt_.x) > 4 || std::abs(pt.y - pressPt_.y) > 4)) {
            dragStarted_ = true;
            notifyTree((wParam & MK_LBUTTON) ? TVN_BEGINDRAGW : TVN_BEGINRDRAGW, 0, nullptr, pressNode_, pressPt_);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (!ourPress_) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        // Reset before the capture is released, so the WM_CAPTURECHANGED sent by ReleaseCapture()
        // finds the press already finished.
        ourPress_ = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        // A press that turned into a drag isn't reported as a click.
        if (dragStarted_)
            return 0;
        if (msg == WM_LBUTTONUP) {
            NotifyCode(NM_CLICK);
        } else if (!NotifyCode(NM_RCLICK) && IsWindow(hwnd)) {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &screen);
            SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the release won't come here and the press is over.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            ourPress_ = false;
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
        return 0;
    case WM_KEYDOWN: {
        NMTVKEYDOWN kd{};
        kd.wVKey = WORD(wParam);
        // The program hears of the key first, and may destroy the window in response; the key is
        // acted on if the window still exists.
        Notify(TVN_KEYDOWN, &kd.hdr);
        if (IsWindow(hwnd))
            keyDown(int(wParam));
        return 0;
    }
    case WM_CHAR:
        typeAhead(wchar_t(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    // ---- TVM_*
    case TVM_INSERTITEMW: {
        Node* n = insert(reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
        return reinterpret_cast<LRESULT>(n ? n->handle : nullptr);
    }
    case TVM_DELETEITEM:
        return deleteItem(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
        return expand(find(reinterpret_cast<HTREEITEM>(lParam)), UINT(wParam), false);
    case TVM_GETITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc)
            return FALSE;
        // On input the caller's RECT holds the item handle in its first bytes. It must be read
        // before the rectangle is written to the same memory.
        Node* n = find(*reinterpret_cast<HTREEITEM*>(rc));
        if (!n || !isVisible(n) || !view_)
            return FALSE;
        QRect r = wParam ? labelRect(n) : rowRectOf(n);
        // Without the text-only flag the rectangle spans the full row, indentation included.
        if (!wParam)
            r = QRect(0, r.top(), view_->viewport()->width(), r.height());
        if (r.isNull())
            return FALSE;
        // Item rectangles are relative to the viewport, so its offset is added to get window
        // coordinates.
        QPoint off = view_->viewport()->pos();
        *rc = RECT{r.left() + off.x(), r.top() + off.y(), r.right() + 1 + off.x(), r.bottom() + 1 + off.y()};
        return TRUE;
    }
    case TVM_GETCOUNT:
        return LRESULT(nodes_.size());
    case TVM_GETINDENT:
        return indent_;
    case TVM_SETINDENT:
        // Steps below 8 pixels are raised to 8; hitTest() and paintBranches() use the same value
        // as the view.
        indent_ = std::max(int(wParam), 8);
        if (view_)
            view_->setIndentation(indent_);
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages_ : images_);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? stateImages_ : images_;
        HIMAGELIST old = slot;
        // The previous list goes back to the caller and isn't destroyed here.
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        recalcItemHeight();
        if (view_)
            view_->viewport()->update();
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: {
        Node* n = nextItem(find(reinterpret_cast<HTREEITEM>(lParam)), UINT(wParam));
        return reinterpret_cast<LRESULT>(n ? n->handle : nullptr);
    }
    case TVM_SELECTITEM:
        return selectItem(UINT(wParam), reinterpret_cast<HTREEITEM>(lParam), TVC_UNKNOWN);
    case TVM_GETITEMW:
        return getItem(reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW:
        return setItem(reinterpret_cast<const TVITEMW*>(lParam));
    case TVM_GETITEMSTATE: {
        Node* n = find(reinterpret_cast<HTREEITEM>(wParam));
        return n ? n->state & UINT(lParam) : 0;
    }
    case TVM_GETVISIBLECOUNT:
        return visibleCount();
    case TVM_HITTEST: {
        auto* ht = reinterpret_cast<TVHITTESTINFO*>(lParam);
        return ht ? reinterpret_cast<LRESULT>(hitTest(ht)) : 0;
    }
    case TVM_ENSUREVISIBLE:
        return ensureVisible(find(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SORTCHILDREN: {
        Node* p = parentFor(reinterpret_cast<HTREEITEM>(lParam));
        if (!p)
            return FALSE;
        sortChildren(p, wParam != 0, nullptr, 0);
        // Called once after the whole sort, recursion included, as it updates the indexes of all
        // levels.
        if (model_)
            model_->reordered();
        return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
        auto* sc = reinterpret_cast<TVSORTCB*>(lParam);
        if (!sc || !sc->lpfnCompare)
            return FALSE;
        Node* p = parentFor(sc->hParent);
        if (!p)
            return FALSE;
        sortChildren(p, wParam != 0, sc->lpfnCompare, sc->lParam);
        if (model_)
            model_->reordered();
        return TRUE;
    }
    case TVM_GETITEMHEIGHT:
        return itemHeight_;
    case TVM_SETITEMHEIGHT: {
        int old = itemHeight_;
        // The low word is read as signed, so -1 brings back the automatic height.
        customItemHeight_ = int(short(wParam));
        recalcItemHeight();
        return old;
    }
    case TVM_GETBKCOLOR:
        return LRESULT(bk_ == CLR_DEFAULT ? COLORREF(-1) : bk_);
    case TVM_SETBKCOLOR: {
        COLORREF old = bk_;
        // Callers use -1 for the system colour, which is kept as CLR_DEFAULT here and turned back
        // into -1 when reported.
        bk_ = COLORREF(lParam) == COLORREF(-1) ? CLR_DEFAULT : COLORREF(lParam);
        if (view_) {
            // The palette covers the area below the last item, which no row paints.
            QPalette pal = view_->palette();
            pal.setColor(QPalette::Base, QColorOf(bkColor()));
            view_->setPalette(pal);
            view_->viewport()->update();
        }
        return LRESULT(old == CLR_DEFAULT ? COLORREF(-1) : old);
    }
    case TVM_GETTEXTCOLOR:
        return LRESULT(text_ == CLR_DEFAULT ? COLORREF(-1) : text_);
    case TVM_SETTEXTCOLOR: {
        COLORREF old = text_;
        text_ = COLORREF(lParam) == COLORREF(-1) ? CLR_DEFAULT : COLORREF(lParam);
        if (view_)
            view_->viewport()->update();
        return LRESULT(old == CLR_DEFAULT ? COLORREF(-1) : old);
    }
    case TVM_GETLINECOLOR:
        return LRESULT(line_);
    case TVM_SETLINECOLOR: {
        COLORREF old = line_;
        line_ = COLORREF(lParam);
        if (view_)
            view_->viewport()->update();
        return LRESULT(old);
    }
    case TVM_GETEXTENDEDSTYLE:
        return exStyle_;
    case TVM_SETEXTENDEDSTYLE: {
        DWORD old = exStyle_;
        // A zero mask means that all bits are replaced. With style 5, mask 4 and value 0, just bit
        // 4 is cleared and 1 remains.
        DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
        exStyle_ = (exStyle_ & ~mask) | (DWORD(lParam) & mask);
        (void)old;
        return S_OK;
    }
    case TVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltips_);
    case TVM_SETTOOLTIPS: {
        HWND old = tooltips_;
        tooltips_ = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETSELECTEDCOUNT:
        return caret_ ? 1 : 0;
    case TVM_GETISEARCHSTRINGW:
        if (lParam)
            std::wcscpy(reinterpret_cast<LPWSTR>(lParam), search_.c_str());
        return LRESULT(search_.size());
    case TVM_SETINSERTMARK:
    case TVM_SETINSERTMARKCOLOR:
    case TVM_GETINSERTMARKCOLOR:
    case TVM_SETSCROLLTIME:
    case TVM_GETSCROLLTIME:
    case TVM_SETHOT:
    case TVM_SHOWINFOTIP:
    case TVM_EDITLABELW:
    case TVM_GETEDITCONTROL:
    case TVM_ENDEDITLABELNOW:
    case TVM_CREATEDRAGIMAGE:
        return 0;
    default:
        // Mouse messages without a case of their own, such as the middle button, go to the Qt
        // widget.
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
            platform::core::ForwardInputToHosted(hwnd, msg, wParam, lParam);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<TreeView>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
