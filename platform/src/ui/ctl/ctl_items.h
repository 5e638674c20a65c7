// Items of the list controls ("ListBox" and the list of "ComboBox"): how they
// look, how tall they are, and owner draw through WM_DRAWITEM/WM_MEASUREITEM/
// WM_COMPAREITEM/WM_DELETEITEM to the parent with a DC on an image.
#pragma once

#include "ui/ctl/ctl_internal.h"

#include <QStyledItemDelegate>

#include <functional>

namespace platform::ui::ctl {

constexpr int kDataRole = Qt::UserRole;        // the item data (ULONG_PTR)
constexpr int kHeightRole = Qt::UserRole + 1;  // the item's own height (variable owner draw)

class ItemDelegate : public QStyledItemDelegate {
public:
    ItemDelegate(HWND hwnd, UINT ctlType, QObject* parent);

    std::function<int(const QModelIndex&)> height;  // item height in pixels
    std::function<bool()> ownerDraw;
    std::function<HFONT()> font;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    HWND hwnd_;
    UINT ctlType_;
};

// Paints an item the classic way: highlight when selected, text, dotted focus rectangle.
void PaintClassicItem(QPainter* p, const QRect& rect, const QString& text, bool selected, bool focus, bool enabled,
                      const QPalette& pal, const QFont& font);
// Owner draw: the parent draws on a DC over an image that is then painted at `rect`.
void OwnerDrawItem(QPainter* p, const QRect& rect, HWND hwnd, UINT ctlType, int itemID, UINT action, UINT state,
                   ULONG_PTR data, HFONT font);
// WM_MEASUREITEM to the parent; the height it answers.
int MeasureItem(HWND hwnd, UINT ctlType, int itemID, ULONG_PTR data, int defaultHeight, int width);
// WM_DELETEITEM to the parent.
void DeleteItemNotify(HWND hwnd, UINT ctlType, int itemID, ULONG_PTR data);
// WM_COMPAREITEM: the new item (data) against item `index`; <0, 0, >0.
int CompareNewItem(HWND hwnd, UINT ctlType, ULONG_PTR data, int index, ULONG_PTR indexData);
// The insertion index of a sorted list: after the items that are not greater.
int SortedPosition(int count, const std::function<int(int)>& compareNewWith);

// Searches as LB_FINDSTRING/LB_FINDSTRINGEXACT do: from after `start`, wrapping around.
// With strings, a case-insensitive prefix (or whole) match; without, equal item data.
int FindItem(int count, int start, bool exact, bool hasStrings, const QString& text, ULONG_PTR data,
             const std::function<QString(int)>& textAt, const std::function<ULONG_PTR(int)>& dataAt);

} // namespace platform::ui::ctl
