// The header control (SysHeader32): column buttons drawn with GDI in the classic
// look; clicks, divider dragging and double clicks notify the parent (HDN_*).
// The list view uses one as its column header.
#include "ui/cc/cc_internal.h"

#include "gdi/gdi_internal.h"

#include <QFontMetrics>
#include <QPainter>

#include <vector>

namespace platform::ui::cc {

namespace {

// Half-width in pixels of the zone around a column's right edge that counts as its divider. Both
// ends are inclusive, so an edge at x = 100 is hit from 96 to 104.
constexpr int kDividerZone = 4;

// One column. Its place in items_ is the index that messages and notifications use; where it
// appears on screen is kept separately in Header::order_.
struct HeaderItem {
    int cxy = 100;
    std::wstring text;
    // True when the caller passed the callback marker instead of a string. text is then empty and
    // paintItem asks the parent for the string on every paint.
    bool textCallback = false;
    // Only the handle is stored. Removing the column does not delete the bitmap, so it remains the
    // caller's to free.
    HBITMAP hbm = nullptr;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int iImage = I_IMAGENONE;
    UINT state = 0;
};

// Keeps columns in two parallel structures: items_ by index and order_ by screen position. order_
// must always be a permutation of 0..items_.size()-1, because painting and hit testing index
// items_ through it without checks, and removal and reordering assume the search in it succeeds.
// The mouse is either idle, pressing a button (pressed_) or dragging a divider (track_); both use
// -1 for none and hold the mouse capture while active.
class Header : public Control {
public:
    Header(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<HeaderItem> items_;
    // For example {2, 0, 1} shows item 2 leftmost, then item 0, then item 1.
    std::vector<int> order_;  // display position -> item index
    // Stored as given and handed back by HDM_SETIMAGELIST when replaced; the control never
    // destroys it.
    HIMAGELIST images_ = nullptr;
    // Pixels kept free at the left and right of a column's content, and also the gap between an
    // image and the text.
    int bitmapMargin_ = 6;
    int pressed_ = -1;
    // Whether the pointer is still over the pressed button. It decides if the button is drawn
    // sunken and if releasing the mouse counts as a click.
    bool pressedInside_ = false;
    int hot_ = -1;
    int track_ = -1;
    // Pointer x and column width when the drag began. Each move computes the width from these two,
    // so rounding to 0 or a refused step does not accumulate.
    int trackStartX_ = 0;
    int trackStartWidth_ = 0;

    // Height offered to the parent through HDM_LAYOUT: the font height plus 7 pixels for edges and
    // padding, so a 16 pixel font gives 23.
    int height() const { return QFontMetrics(QtFont()).height() + 7; }
    RECT itemRect(int index) const;
    int hitTest(POINT pt, UINT* flags) const;
    LRESULT notifyItem(UINT code, int item, int button, HDITEMW* pitem) const;
    int insert(int index, const HDITEMW* hdi);
    bool remove(int index);
    bool getItem(int index, HDITEMW* hdi) const;
    bool setItem(int index, const HDITEMW* hdi, bool notify);
    void apply(HeaderItem& it, const HDITEMW* hdi);
    void setWidth(int index, int width);
    void paint();
    void paintItem(HDC hdc, int index, RECT rc, bool pushed);
    void endCapture();
};

// Columns have no stored positions. The left edge is the sum of the widths of those shown before
// it, so a width or order change needs no further bookkeeping. An index that is not in order_
// yields an empty rectangle.
RECT Header::itemRect(int index) const
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    int x = 0;
    for (int idx : order_) {
        if (idx == index)
            return RECT{x, 0, x + items_[size_t(idx)].cxy, rc.bottom};
        x += items_[size_t(idx)].cxy;
    }
    return RECT{0, 0, 0, 0};
}

// Returns the item index, not the display position, or -1 with the reason in flags. The flags
// pointer is written on every path, so it must not be null.
int Header::hitTest(POINT pt, UINT* flags) const
{
    RECT client{};
    GetClientRect(hwnd, &client);
    UINT f = 0;
    if (pt.y < 0)
        f |= HDHT_ABOVE;
    if (pt.y >= client.bottom)
        f |= HDHT_BELOW;
    if (pt.x < 0)
        f |= HDHT_TOLEFT;
    if (pt.x >= client.right)
        f |= HDHT_TORIGHT;
    // Outside the client area the flags can combine, for example HDHT_ABOVE with HDHT_TOLEFT for a
    // point beyond the top left corner.
    if (f) {
        *flags = f;
        return -1;
    }
    // Dividers first (the zone straddles the edge), the rightmost matching one wins.
    int x = 0, divider = -1;
    // No early exit, so that later matches replace earlier ones. With widths 100 and 0 both edges
    // lie at x = 100 and the zero-width column wins, which lets the user drag a collapsed column
    // open again.
    for (int idx : order_) {
        x += items_[size_t(idx)].cxy;
        if (pt.x >= x - kDividerZone && pt.x <= x + kDividerZone)
            divider = idx;
    }
    if (divider >= 0) {
        *flags = HDHT_ONDIVIDER;
        return divider;
    }
    x = 0;
    for (int idx : order_) {
        int w = items_[size_t(idx)].cxy;
        if (pt.x >= x && pt.x < x + w) {
            *flags = HDHT_ONHEADER;
            return idx;
        }
        x += w;
    }
    *flags = HDHT_NOWHERE;
    return -1;
}

// Returns the parent's answer. Callers treat a nonzero result as a refusal for HDN_ITEMCHANGINGW,
// HDN_BEGINTRACKW and HDN_TRACKW, and ignore it for the other codes.
LRESULT Header::notifyItem(UINT code, int item, int button, HDITEMW* pitem) const
{
    NMHEADERW nm{};
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = pitem;
    return Notify(code, &nm.hdr);
}

// Copies just the fields selected by the mask, leaving the rest untouched. HDI_ORDER is not
// handled here because it changes order_ rather than the item; insert and setItem deal with it
// themselves.
void Header::apply(HeaderItem& it, const HDITEMW* hdi)
{
    if (hdi->mask & HDI_WIDTH)
        it.cxy = std::max(0, hdi->cxy);
    // A null pointer with HDI_TEXT set clears the text. Testing for the callback marker first
    // matters, since the marker is not a readable string.
    if (hdi->mask & HDI_TEXT) {
        it.textCallback = IsCallbackText(hdi->pszText);
        it.text = (!it.textCallback && hdi->pszText) ? std::wstring(hdi->pszText) : std::wstring();
    }
    if (hdi->mask & HDI_FORMAT)
        it.fmt = hdi->fmt;
    if (hdi->mask & HDI_LPARAM)
        it.lParam = hdi->lParam;
    if (hdi->mask & HDI_BITMAP)
        it.hbm = hdi->hbm;
    if (hdi->mask & HDI_IMAGE)
        it.iImage = hdi->iImage;
    if (hdi->mask & HDI_STATE)
        it.state = hdi->state;
}

// Returns the index actually used, or -1 for a null struct or a negative index. An index past the
// end appends.
int Header::insert(int index, const HDITEMW* hdi)
{
    if (!hdi || index < 0)
        return -1;
    index = std::min(index, int(items_.size()));
    HeaderItem it;
    apply(it, hdi);
    items_.insert(items_.begin() + index, it);
    // Items at or after the insertion point moved up by one, so their entries in order_ must
    // follow before the new index is added. With order_ {1, 0}, inserting at index 1 first gives
    // {2, 0}, then {2, 1, 0} at the default position.
    for (int& o : order_)
        if (o >= index)
            ++o;
    // Without HDI_ORDER the display position equals the index. A requested position is clamped,
    // and the current size is allowed, which means the far right.
    int pos = (hdi->mask & HDI_ORDER) ? std::clamp(hdi->iOrder, 0, int(order_.size())) : index;
    pos = std::min(pos, int(order_.size()));
    order_.insert(order_.begin() + pos, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

// Undoes what insert does: drops the item and its entry in order_, then closes the gap in the
// remaining indices. Removing item 0 from {2, 0, 1} leaves {2, 1}, which becomes {1, 0}.
bool Header::remove(int index)
{
    if (index < 0 || index >= int(items_.size()))
        return false;
    items_.erase(items_.begin() + index);
    order_.erase(std::find(order_.begin(), order_.end(), index));
    for (int& o : order_)
        if (o > index)
            --o;
    // The press or drag refers to a column that no longer exists, so it is abandoned without a
    // click or end-of-track notification.
    if (pressed_ == index || track_ == index)
        endCapture();
    hot_ = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

// Fills just the fields named in the caller's mask. For HDI_TEXT the caller supplies the buffer
// and its size in pszText and cchTextMax.
bool Header::getItem(int index, HDITEMW* hdi) const
{
    if (!hdi || index < 0 || index >= int(items_.size()))
        return false;
    const HeaderItem& it = items_[size_t(index)];
    if (hdi->mask & HDI_WIDTH)
        hdi->cxy = it.cxy;
    if (hdi->mask & HDI_TEXT) {
        // A callback column hands back the marker itself; the parent is not asked for the string
        // here.
        if (it.textCallback)
            hdi->pszText = LPSTR_TEXTCALLBACKW;
        else
            CopyOut(it.text, hdi->pszText, hdi->cchTextMax);
    }
    if (hdi->mask & HDI_FORMAT)
        hdi->fmt = it.fmt;
    if (hdi->mask & HDI_LPARAM)
        hdi->lParam = it.lParam;
    if (hdi->mask & HDI_BITMAP)
        hdi->hbm = it.hbm;
    if (hdi->mask & HDI_IMAGE)
        hdi->iImage = it.iImage;
    // The display position is found by searching order_, as the item does not store it.
    if (hdi->mask & HDI_ORDER)
        hdi->iOrder = int(std::find(order_.begin(), order_.end(), index) - order_.begin());
    if (hdi->mask & HDI_STATE)
        hdi->state = it.state;
    return true;
}

// Shared by HDM_SETITEMW and divider dragging. With notify set, the parent may refuse the change
// beforehand and is told about it afterwards.
bool Header::setItem(int index, const HDITEMW* hdi, bool notify)
{
    if (!hdi || index < 0 || index >= int(items_.size()))
        return false;
    // The parent sees a copy, so fields it alters there do not affect what is applied below.
    HDITEMW copy = *hdi;
    if (notify && notifyItem(HDN_ITEMCHANGINGW, index, 0, &copy))
        return false;
    // The index is tested a second time because the notification runs parent code that can send
    // HDM_DELETEITEM to this control.
    if (index >= int(items_.size()))
        return false;  // the handler removed it
    apply(items_[size_t(index)], hdi);
    // The target position counts after the item has been taken out: moving item 0 to position 2 in
    // {0, 1, 2} gives {1, 2} and then {1, 2, 0}. An out-of-range position is ignored here, whereas
    // insert clamps it.
    if ((hdi->mask & HDI_ORDER) && hdi->iOrder >= 0 && hdi->iOrder < int(order_.size())) {
        order_.erase(std::find(order_.begin(), order_.end(), index));
        order_.insert(order_.begin() + hdi->iOrder, index);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify)
        notifyItem(HDN_ITEMCHANGEDW, index, 0, &copy);
    return true;
}

// Goes through setItem with notifications on, so the parent can refuse each step of a drag.
void Header::setWidth(int index, int width)
{
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = std::max(0, width);
    setItem(index, &hdi, true);
}

// Ends any press or drag without notifying the parent. The state is cleared before ReleaseCapture
// because that call triggers WM_CAPTURECHANGED, whose handler must find nothing left to cancel.
void Header::endCapture()
{
    bool had = pressed_ >= 0 || track_ >= 0;
    pressed_ = -1;
    track_ = -1;
    pressedInside_ = false;
    if (had && GetCapture() == hwnd)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Draws one column into rc. Content is laid out by shrinking inner step by step: image or bitmap
// first, then room for the sort arrow, and the text gets what is left.
void Header::paintItem(HDC hdc, int index, RECT rc, bool pushed)
{
    const HeaderItem& it = items_[size_t(index)];
    if (it.fmt & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_HEADER;
        dis.CtlID = UINT(Id());
        dis.itemID = UINT(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = pushed ? ODS_SELECTED : 0;
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = rc;
        dis.itemData = ULONG_PTR(it.lParam);
        // Draw requests go to the notification window while it exists, otherwise to the parent.
        HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
        // Saving the DC keeps fonts, colours or clipping selected by the owner from leaking into
        // the columns painted after this one.
        int saved = SaveDC(hdc);
        SendMessageW(to, WM_DRAWITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&dis));
        RestoreDC(hdc, saved);
        return;
    }
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = rc;
    if (pushed)
        DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    else
        DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    RECT inner{rc.left + bitmapMargin_, rc.top + 1, rc.right - bitmapMargin_, rc.bottom - 1};
    // Moves the content one pixel right and down so that it appears to sink with the button.
    if (pushed)
        OffsetRect(&inner, 1, 1);
    // Image on the left (or right with HDF_BITMAP_ON_RIGHT), then the text, then the sort arrow.
    if ((it.fmt & HDF_IMAGE) && images_ && it.iImage >= 0) {
        QSize sz = ImageListIconSize(images_);
        int y = inner.top + (inner.bottom - inner.top - sz.height()) / 2;
        int x = (it.fmt & HDF_BITMAP_ON_RIGHT) ? inner.right - sz.width() : inner.left;
        ImageList_Draw(images_, it.iImage, hdc, x, y, ILD_TRANSPARENT);
        if (it.fmt & HDF_BITMAP_ON_RIGHT)
            inner.right -= sz.width() + bitmapMargin_;
        else
            inner.left += sz.width() + bitmapMargin_;
    } else if ((it.fmt & HDF_BITMAP) && it.hbm) {
        BITMAP bm{};
        GetObjectW(it.hbm, sizeof(bm), &bm);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, it.hbm);
        int y = inner.top + (inner.bottom - inner.top - bm.bmHeight) / 2;
        int x = (it.fmt & HDF_BITMAP_ON_RIGHT) ? inner.right - bm.bmWidth : inner.left;
        BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory DC before the DC is deleted, as it belongs to the
        // caller and can be selected into only one DC at a time.
        SelectObject(mem, old);
        DeleteDC(mem);
        if (it.fmt & HDF_BITMAP_ON_RIGHT)
            inner.right -= bm.bmWidth + bitmapMargin_;
        else
            inner.left += bm.bmWidth + bitmapMargin_;
    }
    bool arrow = it.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    // Reserves exactly what the triangle needs. If inner.right was 94 it becomes 82; text filling
    // the space ends at 82, the triangle is centred at 90 and spans 86 to 94.
    if (arrow)
        inner.right -= 12;
    std::wstring text = it.text;
    if (it.textCallback) {
        NMHDDISPINFOW di{};
        // The parent may fill this zeroed buffer or point pszText at its own string. If it does
        // neither, the text is empty.
        WCHAR buf[260] = {};
        di.iItem = index;
        di.mask = HDI_TEXT;
        di.pszText = buf;
        di.cchTextMax = 260;
        di.lParam = it.lParam;
        Notify(HDN_GETDISPINFOW, &di.hdr);
        text = di.pszText && di.pszText != LPSTR_TEXTCALLBACKW ? std::wstring(di.pszText) : std::wstring();
    }
    // HDF_JUSTIFYMASK isolates the alignment bits so that other format flags do not disturb the
    // comparison. Anything that is neither right nor centre is drawn left.
    UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                 : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                            : DT_LEFT;
    // DT_NOPREFIX shows an ampersand as typed, and DT_END_ELLIPSIS shortens text that does not
    // fit.
    if (!text.empty() && inner.right > inner.left)
        DrawTextW(hdc, text.c_str(), int(text.size()), &inner,
                  align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (arrow) {
        // A small triangle right of the text: pointing up for ascending, down for descending.
        SIZE ext{};
        GetTextExtentPoint32W(hdc, text.c_str(), int(text.size()), &ext);
        // Finds where the drawn text ends. For centred text that is the midpoint plus half the
        // text width: with inner from 6 to 82 and text 30 wide, (6 + 82 + 30) / 2 = 59. The limit
        // at inner.right covers text that was shortened.
        int textRight = align == DT_LEFT ? std::min<int>(inner.left + ext.cx, inner.right)
                        : align == DT_CENTER ? std::min<int>((inner.left + inner.right + ext.cx) / 2, inner.right)
                                             : inner.right;
        int cx = textRight + 8, cy = (rc.top + rc.bottom) / 2;
        bool up = it.fmt & HDF_SORTUP;
        POINT tri[3];
        if (up) {
            tri[0] = {cx - 4, cy + 2};
            tri[1] = {cx + 4, cy + 2};
            tri[2] = {cx, cy - 2};
        } else {
            tri[0] = {cx - 4, cy - 2};
            tri[1] = {cx + 4, cy - 2};
            tri[2] = {cx, cy + 2};
        }
        HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ ob = SelectObject(hdc, br), op = SelectObject(hdc, pen);
        Polygon(hdc, tri, 3);
        // The old brush and pen go back first, because GDI objects must not be deleted while
        // selected into a DC.
        SelectObject(hdc, ob);
        SelectObject(hdc, op);
        DeleteObject(br);
        DeleteObject(pen);
    }
}

// Paints columns from left to right in display order. The answer to the first custom draw
// notification decides whether the parent is also asked per column and after painting.
void Header::paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectObject(hdc, FontHandle());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));

    NMCUSTOMDRAW cd{};
    cd.dwDrawStage = CDDS_PREPAINT;
    cd.hdc = hdc;
    cd.rc = client;
    LRESULT pre = Notify(NM_CUSTOMDRAW, &cd.hdr);

    int x = 0;
    for (int idx : order_) {
        RECT rc{x, 0, x + items_[size_t(idx)].cxy, client.bottom};
        x = rc.right;
        // Collapsed columns are skipped: nothing is drawn and no custom draw notification is sent
        // for them.
        if (rc.right <= rc.left)
            continue;
        bool pushed = pressed_ == idx && pressedInside_;
        if (pre & CDRF_NOTIFYITEMDRAW) {
            NMCUSTOMDRAW icd{};
            icd.dwDrawStage = CDDS_ITEMPREPAINT;
            icd.hdc = hdc;
            icd.rc = rc;
            // The parent is given the item index, not the display position.
            icd.dwItemSpec = DWORD_PTR(idx);
            icd.uItemState = (pushed ? CDIS_SELECTED : 0) | (hot_ == idx ? CDIS_HOT : 0);
            icd.lItemlParam = items_[size_t(idx)].lParam;
            int saved = SaveDC(hdc);
            LRESULT r = Notify(NM_CUSTOMDRAW, &icd.hdr);
            RestoreDC(hdc, saved);
            if (r & CDRF_SKIPDEFAULT)
                continue;
            if (r & CDRF_NEWFONT)
                SelectObject(hdc, GetCurrentObject(hdc, OBJ_FONT));
        }
        paintItem(hdc, idx, rc, pushed);
    }
    // Fills the strip right of the last column so that it looks like one empty button. It must be
    // painted here since WM_ERASEBKGND erases nothing.
    if (x < client.right) {
        RECT rest{x, 0, client.right, client.bottom};
        FillRect(hdc, &rest, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    if (pre & CDRF_NOTIFYPOSTPAINT) {
        cd.dwDrawStage = CDDS_POSTPAINT;
        Notify(NM_CUSTOMDRAW, &cd.hdr);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT Header::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    // Shared handling comes first; the switch sees only messages that CommonMessage did not take.
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    // Reports the background as erased to avoid flicker, as paint draws its own.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case HDM_GETITEMCOUNT:
        return LRESULT(items_.size());
    case HDM_INSERTITEMW:
        return insert(int(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM:
        return remove(int(wParam));
    case HDM_GETITEMW:
        return getItem(int(wParam), reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW:
        return setItem(int(wParam), reinterpret_cast<const HDITEMW*>(lParam), true);
    // Only calculates; the caller must apply the WINDOWPOS itself. For a rectangle of 0,0,300,200
    // and a height of 23 it gives a header at 0,0 sized 300 by 23 and moves the rectangle's top to
    // 23, leaving the space for the list's content. HDS_HIDDEN gives height 0.
    case HDM_LAYOUT: {
        auto* lay = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!lay || !lay->prc || !lay->pwpos)
            return FALSE;
        int h = (Style() & HDS_HIDDEN) ? 0 : height();
        lay->pwpos->hwnd = hwnd;
        lay->pwpos->hwndInsertAfter = nullptr;
        lay->pwpos->x = lay->prc->left;
        lay->pwpos->y = lay->prc->top;
        lay->pwpos->cx = lay->prc->right - lay->prc->left;
        lay->pwpos->cy = h;
        lay->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
        lay->prc->top += h;
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* ht = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!ht)
            return -1;
        ht->iItem = hitTest(ht->pt, &ht->flags);
        return ht->iItem;
    }
    case HDM_GETITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc || int(wParam) < 0 || int(wParam) >= int(items_.size()))
            return FALSE;
        *rc = itemRect(int(wParam));
        return TRUE;
    }
    case HDM_SETIMAGELIST: {
        HIMAGELIST old = images_;
        images_ = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images_);
    case HDM_ORDERTOINDEX:
        // A position out of range is returned unchanged.
        return int(wParam) >= 0 && int(wParam) < int(order_.size()) ? order_[wParam] : int(wParam);
    case HDM_GETORDERARRAY: {
        auto* arr = reinterpret_cast<int*>(lParam);
        // The count must match exactly, as the copy writes order_.size() entries into the caller's
        // array.
        if (!arr || int(wParam) != int(order_.size()))
            return FALSE;
        std::copy(order_.begin(), order_.end(), arr);
        return TRUE;
    }
    case HDM_SETORDERARRAY: {
        auto* arr = reinterpret_cast<const int*>(lParam);
        if (!arr || int(wParam) != int(order_.size()))
            return FALSE;
        std::vector<int> o(arr, arr + wParam);
        // Accepts the array only if it is a permutation, which keeps the invariant of order_.
        // Sorted, it must read 0, 1, 2 and so on: {2, 0, 1} passes, while {0, 0, 2} fails at
        // position 1. On failure the old order stays.
        std::vector<int> sorted = o;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i] != int(i))
                return FALSE;
        order_ = o;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_SETBITMAPMARGIN: {
        int old = bitmapMargin_;
        bitmapMargin_ = int(wParam);
        return old;
    }
    case HDM_GETBITMAPMARGIN:
        return bitmapMargin_;
    case HDM_SETHOTDIVIDER:
        return 0;
    case WM_SETCURSOR: {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        UINT f = 0;
        int idx = hitTest(pt, &f);
        // During a drag the sizing cursor stays even when the pointer leaves the divider zone.
        if (track_ >= 0 || (f == HDHT_ONDIVIDER && idx >= 0 && !(Style() & HDS_NOSIZING))) {
            SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    // A hit on a divider either reports a double click or starts a drag; a hit on a column body
    // starts a button press. A double click arrives in place of the second button-down message, so
    // both share this code.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        UINT f = 0;
        int idx = hitTest(pt, &f);
        if (idx < 0)
            return 0;
        if (f == HDHT_ONDIVIDER) {
            if (msg == WM_LBUTTONDBLCLK) {
                notifyItem(HDN_DIVIDERDBLCLICKW, idx, 0, nullptr);
                return 0;
            }
            if ((Style() & HDS_NOSIZING) || (items_[size_t(idx)].fmt & HDF_FIXEDWIDTH))
                return 0;
            HDITEMW hdi{};
            hdi.mask = HDI_WIDTH;
            hdi.cxy = items_[size_t(idx)].cxy;
            // The parent can refuse the drag before any state is set or the mouse is captured.
            if (notifyItem(HDN_BEGINTRACKW, idx, 0, &hdi))
                return 0;
            track_ = idx;
            trackStartX_ = pt.x;
            trackStartWidth_ = items_[size_t(idx)].cxy;
            SetCapture(hwnd);
            return 0;
        }
        if (msg == WM_LBUTTONDBLCLK)
            notifyItem(HDN_ITEMDBLCLICKW, idx, 0, nullptr);
        // Only with HDS_BUTTONS is a press recorded, so without that style no HDN_ITEMCLICKW
        // follows. A double click on a column is recorded too, and its release sends a click as
        // well.
        if (Style() & HDS_BUTTONS) {
            pressed_ = idx;
            pressedInside_ = true;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (track_ >= 0) {
            // A drag begun at x = 200 on a column 100 wide gives 130 at x = 230. At x = 50 the
            // result would be -50 and is held at 0.
            int w = std::max(0, trackStartWidth_ + pt.x - trackStartX_);
            HDITEMW hdi{};
            hdi.mask = HDI_WIDTH;
            hdi.cxy = w;
            if (notifyItem(HDN_TRACKW, track_, 0, &hdi)) {
                endCapture();
                return 0;
            }
            // track_ is tested again because the HDN_TRACKW handler may have ended the drag, for
            // instance by deleting the column. Skipping equal widths avoids needless change
            // notifications.
            if (track_ >= 0 && items_[size_t(track_)].cxy != w)
                setWidth(track_, w);
            return 0;
        }
        if (pressed_ >= 0) {
            UINT f = 0;
            // The flag is compared as well as the index, since hitTest returns the same index for
            // the column's divider, which does not count as being on the button.
            bool inside = hitTest(pt, &f) == pressed_ && f == HDHT_ONHEADER;
            if (inside != pressedInside_) {
                pressedInside_ = inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        if (Style() & HDS_HOTTRACK) {
            UINT f = 0;
            int idx = hitTest(pt, &f);
            if (idx != hot_) {
                hot_ = idx;
                InvalidateRect(hwnd, nullptr, TRUE);
                // WM_MOUSELEAVE is sent only on request and once per request, so it is asked for
                // again whenever the hot column changes.
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&tme);
            }
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        if (hot_ >= 0) {
            hot_ = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (track_ >= 0) {
            int idx = track_;
            HDITEMW hdi{};
            hdi.mask = HDI_WIDTH;
            hdi.cxy = items_[size_t(idx)].cxy;
            // Cleared before the capture is released so that WM_CAPTURECHANGED does not treat this
            // as a cancelled drag. The column already has its final width from the mouse moves;
            // HDN_ENDTRACKW merely reports it.
            track_ = -1;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            notifyItem(HDN_ENDTRACKW, idx, 0, &hdi);
            return 0;
        }
        if (pressed_ >= 0) {
            // Both values are copied because endCapture resets them. The click is sent last, when
            // the control is idle again, so the handler is free to change or delete columns.
            int idx = pressed_;
            bool inside = pressedInside_;
            endCapture();
            if (inside)
                notifyItem(HDN_ITEMCLICKW, idx, 0, nullptr);
        }
        return 0;
    }
    case WM_RBUTTONUP:
        NotifyCode(NM_RCLICK);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the press or drag is dropped without a click or
        // HDN_ENDTRACKW. A width already changed by dragging is kept.
        if (reinterpret_cast<HWND>(lParam) != hwnd && (pressed_ >= 0 || track_ >= 0)) {
            pressed_ = track_ = -1;
            pressedInside_ = false;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Header>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
