// Items of the list controls: classic painting and owner draw (see ctl_items.h).
#include "ui/ctl/ctl_items.h"

#include "gdi/gdi_internal.h"

#include <QPainter>
#include <QStyle>

namespace platform::ui::ctl {

// Paints, measures, searches and sorts the items of list controls. The delegate is Qt's entry
// point: on paint it asks its ownerDraw callback, then either draws the classic row or has the
// parent window draw it into an off-screen image. The other functions work on handles, indexes and
// callbacks; those that consult the parent send it the Windows item messages synchronously.
ItemDelegate::ItemDelegate(HWND hwnd, UINT ctlType, QObject* parent)
    : QStyledItemDelegate(parent), hwnd_(hwnd), ctlType_(ctlType)
{
}

void PaintClassicItem(QPainter* p, const QRect& rect, const QString& text, bool selected, bool focus, bool enabled,
                      const QPalette& pal, const QFont& font)
{
    p->save();
    // Colours come from the Active group whatever the window's state, so a selected row keeps its
    // highlight when the window is inactive. A disabled row gets grey text even when selected.
    p->fillRect(rect, selected ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Active, QPalette::Base));
    QColor fg = !enabled ? platform::gdi::ToQColor(GetSysColor(COLOR_GRAYTEXT))
                : selected ? pal.color(QPalette::Active, QPalette::HighlightedText)
                           : pal.color(QPalette::Active, QPalette::Text);
    p->setPen(fg);
    p->setFont(font);
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QStringLiteral("    "));
    p->drawText(rect.adjusted(2, 0, -2, 0), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    if (focus) {
        // The dotted focus rectangle of the classic look.
        QPen pen(selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::black));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel further right and down, so the rectangle
        // is shrunk to stay inside the item.
        p->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

void OwnerDrawItem(QPainter* p, const QRect& rect, HWND hwnd, UINT ctlType, int itemID, UINT action, UINT state,
                   ULONG_PTR data, HFONT font)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    bool selected = (state & ODS_SELECTED) != 0;
    // The parent draws into an image of the item's size, so its coordinates start at 0,0: an item
    // at y 40 and 20 high gets rcItem 0 to 20, and drawImage places it at 40. The fill is what
    // shows if the parent draws nothing.
    QImage img(rect.size(), QImage::Format_RGB32);
    img.fill(platform::gdi::ToQColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
    HDC dc = platform::gdi::CreateImageDC(&img, QPoint(0, 0), QRegion(), nullptr);
    if (!dc)
        return;
    SelectObject(dc, font ? font : DefaultFont());
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemID = UINT(itemID);
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, rect.width(), rect.height()};
    dis.itemData = data;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    platform::gdi::DestroyImageDC(dc);
    p->drawImage(rect.topLeft(), img);
}

int MeasureItem(HWND hwnd, UINT ctlType, int itemID, ULONG_PTR data, int defaultHeight, int width)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ctlType;
    mis.CtlID = UINT(GetDlgCtrlID(hwnd));
    mis.itemID = UINT(itemID);
    mis.itemWidth = UINT(std::max(0, width));
    // The default height is filled in first, so it stands when the parent leaves the structure
    // alone. The answer is held within 1 to 255: 0 becomes 1 and 300 becomes 255.
    mis.itemHeight = UINT(std::max(1, defaultHeight));
    mis.itemData = data;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    return std::clamp(int(mis.itemHeight), 1, 255);
}

void DeleteItemNotify(HWND hwnd, UINT ctlType, int itemID, ULONG_PTR data)
{
    DELETEITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemID = UINT(itemID);
    dis.hwndItem = hwnd;
    dis.itemData = data;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

int CompareNewItem(HWND hwnd, UINT ctlType, ULONG_PTR data, int index, ULONG_PTR indexData)
{
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = ctlType;
    cis.CtlID = UINT(GetDlgCtrlID(hwnd));
    cis.hwndItem = hwnd;
    // The new item has no index yet, hence -1. A negative answer puts it before the item at index;
    // without a parent the result is 0, meaning equal.
    cis.itemID1 = UINT(-1);
    cis.itemData1 = data;
    cis.itemID2 = UINT(index);
    cis.itemData2 = indexData;
    cis.dwLocaleId = 0x0804;  // zh-CN
    HWND parent = GetParent(hwnd);
    return parent ? int(SendMessageW(parent, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis))) : 0;
}

// Binary search that needs the items already sorted by the same comparison. A new item goes behind
// its equals: for 2 into 1, 2, 2, 3 it tries index 2, then 3, and returns 3. An empty list gives
// 0.
int SortedPosition(int count, const std::function<int(int)>& compareNewWith)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (compareNewWith(mid) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int FindItem(int count, int start, bool exact, bool hasStrings, const QString& text, ULONG_PTR data,
             const std::function<QString(int)>& textAt, const std::function<ULONG_PTR(int)>& dataAt)
{
    if (count <= 0)
        return -1;
    // The search begins after start and wraps round, so start itself is tried last: with 5 items
    // and start 2 the order is 3, 4, 0, 1, 2. An out-of-range start begins at 0.
    int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        int i = (first + n) % count;
        if (!hasStrings) {
            if (dataAt(i) == data)
                return i;
            continue;
        }
        QString t = textAt(i);
        bool hit = exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive);
        if (hit)
            return i;
    }
    return -1;
}

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    bool selected = (option.state & QStyle::State_Selected) != 0;
    bool focus = (option.state & QStyle::State_HasFocus) != 0;
    bool enabled = (option.state & QStyle::State_Enabled) != 0;
    if (ownerDraw && ownerDraw()) {
        UINT state = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        ULONG_PTR data = ULONG_PTR(index.data(kDataRole).toULongLong());
        OwnerDrawItem(painter, option.rect, hwnd_, ctlType_, index.row(), ODA_DRAWENTIRE, state, data,
                      font ? font() : nullptr);
        return;
    }
    PaintClassicItem(painter, option.rect, index.data(Qt::DisplayRole).toString(), selected, focus, enabled,
                     option.palette, option.font);
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int h = height ? height(index) : option.fontMetrics.height();
    // The 4 matches the 2 pixels PaintClassicItem leaves on either side of the text.
    int w = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4;
    return QSize(w, h);
}

} // namespace platform::ui::ctl
