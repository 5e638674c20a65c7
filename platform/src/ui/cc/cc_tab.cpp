// The tab control (SysTabControl32), drawn with GDI in the classic look: tabs (or
// buttons with TCS_BUTTONS) above or below (TCS_BOTTOM) a raised panel, owner
// drawn with TCS_OWNERDRAWFIXED; scroll arrows when a single line overflows.
#include "ui/cc/cc_internal.h"

#include <QFontMetrics>

#include <vector>

namespace platform::ui::cc {

namespace {

// Keeps a list of tab records plus a few indices, and works out every tab position from them on
// demand. layout() is the one source of geometry: painting, hit testing, arrow clicks and the
// rectangle messages call it afresh, so a change of state needs just an InvalidateRect to show.
// Clicks and keys go through selectByUser(), which asks the parent first and tells it afterwards,
// while TCM_SETCURSEL moves the selection silently. cur_ and focus_ are -1 or valid indices into
// items_, so inserting and deleting tabs must renumber them.
struct TabItem {
    std::wstring text;
    // Index into images_; -1 means the tab has no icon and layout() reserves no room for one.
    int image = -1;
    // The program's own value: handed back by TCM_GETITEMW and passed as itemData when the parent
    // draws the tab.
    LPARAM lParam = 0;
    // TCIS_ bits. The selected button is not recorded here; TCM_GETITEMW adds TCIS_BUTTONPRESSED
    // for it when asked.
    DWORD state = 0;
};

// Holds the state of one tab window. Messages enter at Proc(), which changes the fields and leaves
// the drawing to the next WM_PAINT.
class Tab : public Control {
public:
    Tab(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<TabItem> items_;
    // Selected tab, -1 when there is none, as after the selected tab was deleted.
    int cur_ = -1;
    // Tab with the focus. With buttons it can differ from cur_; while it is -1, TCM_GETCURFOCUS
    // answers with cur_ instead.
    int focus_ = -1;
    int first_ = 0;  // first visible tab of an overflowing single line
    // Borrowed from the program: TCM_SETIMAGELIST hands the previous list back and nothing here
    // destroys either one.
    HIMAGELIST images_ = nullptr;
    HWND tooltips_ = nullptr;
    // Zero in a direction means that it is measured. The width counts only with TCS_FIXEDWIDTH or
    // TCS_OWNERDRAWFIXED, the height in any style.
    SIZE itemSize_{0, 0};
    // Space on each side of the label, horizontal then vertical, so it enters a tab's size twice.
    SIZE padding_{6, 3};
    // A negative value selects the default, which layout() takes as 42 pixels for tabs and 0 for
    // buttons.
    int minWidth_ = -1;
    DWORD exStyle_ = 0;
    // Button held down by the mouse, -1 for none. It is set only with TCS_BUTTONS and cleared on
    // button up or loss of capture.
    int pressed_ = -1;
    int arrowPressed_ = 0;  // -1 left, 1 right

    // A snapshot for the present items, styles, font and client size. Fetch a new one after
    // changing any of these, as rects is indexed in step with items_.
    struct Layout {
        std::vector<RECT> rects;  // per item, client coordinates
        int rows = 1;
        int tabHeight = 20;
        int bandTop = 0, bandBottom = 0;  // the strip holding the tabs
        // Stays false with TCS_MULTILINE, where tabs wrap instead of running off the edge.
        bool overflow = false;
        // Both scroll arrows side by side, 16 pixels each; left empty unless overflow is set.
        RECT arrows{0, 0, 0, 0};
    };

    bool buttons() const { return Style() & TCS_BUTTONS; }
    bool bottom() const { return Style() & TCS_BOTTOM; }
    Layout layout() const;
    RECT displayRect(const RECT& window, const Layout& l) const;
    int hitTest(POINT pt, UINT* flags) const;
    bool selectByUser(int i);
    void paint();
    void paintTab(HDC hdc, int i, RECT rc, bool selected, const Layout& l);
    LRESULT insert(int i, const TCITEMW* it);
};

// Works in three passes: a width for each tab, then a row and x for each, then the rectangles. The
// last pass has to wait, because with tabs on top the y of a row depends on how many rows there
// are in all.
Tab::Layout Tab::layout() const
{
    Layout l;
    RECT client{};
    GetClientRect(hwnd, &client);
    QFontMetrics fm(QtFont());
    QSize icon = images_ ? ImageListIconSize(images_) : QSize(0, 0);
    // Without a set height, the taller of text and icon decides. A 13 pixel font with no images
    // and padding 3 gives 13 + 6 + 1 = 20.
    l.tabHeight = itemSize_.cy > 0 ? itemSize_.cy : std::max(fm.height(), icon.height()) + 2 * padding_.cy + 1;
    int gap = buttons() ? 3 : 0;
    int avail = client.right - 4;
    int minW = minWidth_ >= 0 ? minWidth_ : (buttons() ? 0 : 42);
    std::vector<int> widths;
    for (const TabItem& it : items_) {
        int w;
        if ((Style() & TCS_FIXEDWIDTH) && itemSize_.cx > 0)
            w = itemSize_.cx;
        else {
            w = fm.horizontalAdvance(ToQ(it.text)) + 2 * padding_.cx;
            // The icon brings one more padding as the gap to the text. Text of 40 pixels, padding
            // 6 and a 16 pixel icon make 40 + 12 + 16 + 6 = 74.
            if (images_ && it.image >= 0)
                w += icon.width() + padding_.cx;
            if (itemSize_.cx > 0 && (Style() & TCS_OWNERDRAWFIXED))
                w = itemSize_.cx;
        }
        // The minimum also applies to fixed widths: a set width of 30 becomes 42 for tabs with the
        // default minimum.
        widths.push_back(std::max(w, minW));
    }
    bool multi = Style() & TCS_MULTILINE;
    // Positions along rows; row 0 is next to the panel.
    std::vector<int> rowOf(items_.size()), xOf(items_.size());
    int row = 0, x = 2;
    for (size_t i = 0; i < items_.size(); ++i) {
        // The test x > 2 keeps a tab wider than the control on the row it starts, instead of
        // leaving an empty row before it. With a client width of 200, avail is 196: of three 80
        // pixel tabs the first two start at 2 and 82, and the third would end at 242, so it opens
        // row 1.
        if (multi && x > 2 && x + widths[i] > avail) {
            ++row;
            x = 2;
        }
        rowOf[i] = row;
        xOf[i] = x;
        x += widths[i] + gap;
    }
    l.rows = row + 1;
    // x is now the end of the last tab, including the gap that follows a button.
    l.overflow = !multi && x > client.right;
    int shift = 0;
    // Scrolling moves the whole line left until tab first_ starts at 2. With 80 pixel tabs and
    // first_ = 2, that tab lies at 162, so shift is 160 and the tabs before it get negative
    // positions.
    if (l.overflow && first_ > 0 && size_t(first_) < items_.size())
        shift = xOf[size_t(first_)] - 2;
    int rowStep = l.tabHeight + (buttons() ? 3 : 0);
    int top = 2;
    l.bandTop = bottom() ? client.bottom - 2 - l.rows * rowStep : 0;
    l.bandBottom = bottom() ? client.bottom : top + l.rows * rowStep;
    for (size_t i = 0; i < items_.size(); ++i) {
        int rIndex = rowOf[i];
        // On top, rows count upwards from the panel: with two rows of 20, row 0 is at y = 22 and
        // row 1 at y = 2. At the bottom they count downwards from bandTop, so row 0 touches the
        // panel there too.
        int y = bottom() ? l.bandTop + rIndex * rowStep : top + (l.rows - 1 - rIndex) * rowStep;
        // Buttons have no panel to sit against, so their rows read from top to bottom in either
        // placement.
        if (buttons())
            y = bottom() ? l.bandTop + 2 + rIndex * rowStep : 2 + rIndex * rowStep;
        l.rects.push_back(RECT{xOf[i] - shift, y, xOf[i] - shift + widths[i], y + l.tabHeight});
    }
    if (l.overflow) {
        int ay = bottom() ? l.bandTop + 2 : 2;
        // paint() and the mouse handler both split this rectangle at left + 16, so a change of its
        // width must be made in all three places.
        l.arrows = RECT{client.right - 34, ay, client.right - 2, ay + std::min(l.tabHeight, 16)};
    }
    return l;
}

// Takes any rectangle, not just the client area, and moves its edges by amounts that depend on the
// layout alone. TCM_ADJUSTRECT needs exactly this to run the calculation backwards.
RECT Tab::displayRect(const RECT& r, const Layout& l) const
{
    RECT d = r;
    if (buttons()) {
        // Buttons have no frame, so just the band is cut off: one row of height 20 takes 23 + 2 =
        // 25 pixels.
        int band = l.rows * (l.tabHeight + 3) + 2;
        if (bottom())
            d.bottom -= band;
        else
            d.top += band;
        return d;
    }
    d.left += 4;
    d.right -= 4;
    if (bottom()) {
        d.top += 4;
        d.bottom = r.bottom - 2 - l.rows * l.tabHeight - 2;
    } else {
        // 2 pixels above the tabs, the rows, then 2 for the raised edge: one row of 20 puts the
        // display area 24 below the top. paint() starts the panel at 22, which must stay in step
        // with this.
        d.top = r.top + 2 + l.rows * l.tabHeight + 2;
        d.bottom -= 4;
    }
    return d;
}

// Returns the index of the tab under a client point, or -1. flags may be null when the caller
// needs just the index.
int Tab::hitTest(POINT pt, UINT* flags) const
{
    Layout l = layout();
    for (size_t i = 0; i < l.rects.size(); ++i) {
        const RECT& rc = l.rects[i];
        // The whole column from the arrows to the right edge belongs to no tab, matching the
        // clipping in paint(); otherwise a click there could select a tab that is not visible.
        if (l.overflow && pt.x >= l.arrows.left)
            break;
        // Right and bottom edges are excluded, so a point on the border of two touching tabs
        // belongs to one of them.
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom) {
            if (flags) {
                *flags = TCHT_ONITEMLABEL;
                // The icon zone runs from the tab's left edge to the icon's end: 22 pixels with
                // padding 6 and a 16 pixel icon.
                if (images_ && items_[i].image >= 0 && pt.x < rc.left + padding_.cx + ImageListIconSize(images_).width())
                    *flags = TCHT_ONITEMICON;
            }
            return int(i);
        }
    }
    if (flags)
        *flags = TCHT_NOWHERE;
    return -1;
}

// Selects a tab on behalf of the user, with both notifications. Choosing the tab that is already
// selected does nothing and notifies nobody; the key handler relies on that at either end of the
// strip.
bool Tab::selectByUser(int i)
{
    if (i < 0 || i >= int(items_.size()) || i == cur_)
        return false;
    // A nonzero answer from the parent vetoes the change, and the selection stays as it was.
    if (NotifyCode(TCN_SELCHANGING))
        return false;
    // The parent's handler may have deleted tabs during the notification, so the index is checked
    // again before it is stored.
    if (i >= int(items_.size()))
        return false;
    cur_ = i;
    focus_ = i;
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent after cur_ is updated, so that a handler asking for TCM_GETCURSEL gets the new tab.
    NotifyCode(TCN_SELCHANGE);
    return true;
}

// Returns the index the tab really got, or -1 for a null item or a negative index.
LRESULT Tab::insert(int i, const TCITEMW* it)
{
    if (!it || i < 0)
        return -1;
    // An index past the end appends: 99 in a list of five becomes 5.
    i = std::min(i, int(items_.size()));
    TabItem t;
    // Callback text is not stored as a pointer; such a tab keeps an empty label.
    if ((it->mask & TCIF_TEXT) && it->pszText && !IsCallbackText(it->pszText))
        t.text = it->pszText;
    if (it->mask & TCIF_IMAGE)
        t.image = it->iImage;
    if (it->mask & TCIF_PARAM)
        t.lParam = it->lParam;
    if (it->mask & TCIF_STATE)
        t.state = it->dwState & it->dwStateMask;
    items_.insert(items_.begin() + i, t);
    if (cur_ < 0)
        cur_ = 0;  // the first tab is the selected one
    else if (cur_ >= i && items_.size() > 1)
        ++cur_;
    // The same tab keeps the focus after the shift; with no focus (-1) the test fails, since i is
    // at least 0.
    if (focus_ >= i)
        ++focus_;
    InvalidateRect(hwnd, nullptr, TRUE);
    return i;
}

// Draws one tab into rc, which paint() may have enlarged beyond the layout's rectangle. rc is a
// copy because a pressed button shifts it for its contents.
void Tab::paintTab(HDC hdc, int i, RECT rc, bool selected, const Layout& l)
{
    const TabItem& it = items_[size_t(i)];
    if (Style() & TCS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_TAB;
        dis.CtlID = UINT(Id());
        dis.itemID = UINT(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = selected ? ODS_SELECTED : 0;
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = rc;
        // Keeps the parent's drawing off the tab's frame.
        InflateRect(&dis.rcItem, -2, -2);
        dis.itemData = ULONG_PTR(it.lParam);
        if (!buttons()) {
            // The frame of the tab is ours; the inside is the parent's.
            RECT f = rc;
            HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
            HGDIOBJ old = SelectObject(hdc, light);
            MoveToEx(hdc, f.left, bottom() ? f.top : f.bottom - 1, nullptr);
            LineTo(hdc, f.left, bottom() ? f.bottom - 2 : f.top + 2);
            LineTo(hdc, f.left + 2, bottom() ? f.bottom : f.top);
            if (!bottom())
                LineTo(hdc, f.right - 2, f.top);
            SelectObject(hdc, dark);
            MoveToEx(hdc, f.right - 1, bottom() ? f.top : f.top + 2, nullptr);
            LineTo(hdc, f.right - 1, bottom() ? f.bottom - 2 : f.bottom);
            // The old pen goes back first, because GDI objects must not be deleted while selected
            // into a device context.
            SelectObject(hdc, old);
            DeleteObject(light);
            DeleteObject(dark);
        }
        HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
        // The parent may change font, colours or clipping while it draws; restoring the context
        // keeps that from reaching the tabs painted next.
        int saved = SaveDC(hdc);
        if (to)
            SendMessageW(to, WM_DRAWITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&dis));
        RestoreDC(hdc, saved);
        return;
    }
    if (buttons()) {
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = rc;
        // A button looks pressed when it is selected, when the program set its state, or while the
        // mouse holds it.
        bool down = selected || (it.state & TCIS_BUTTONPRESSED) || pressed_ == i;
        if (Style() & TCS_FLATBUTTONS) {
            if (down)
                DrawEdge(hdc, &e, BDR_SUNKENOUTER, BF_RECT);
        } else {
            DrawEdge(hdc, &e, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
        }
        // Moves icon and text one pixel down and right with the pressed look; the edge has already
        // been drawn at the old place.
        if (down)
            OffsetRect(&rc, 1, 1);
    } else {
        // A classic tab: highlight on the left and top, shadow on the right, cut corners.
        RECT f = rc;
        HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
        FillRect(hdc, &f, face);
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        HGDIOBJ old = SelectObject(hdc, light);
        if (!bottom()) {
            // LineTo leaves out its end point but makes it the current position, so the segments
            // join into one outline without repeated MoveToEx calls.
            MoveToEx(hdc, f.left, f.bottom - 1, nullptr);
            LineTo(hdc, f.left, f.top + 2);
            LineTo(hdc, f.left + 2, f.top);
            LineTo(hdc, f.right - 2, f.top);
            SelectObject(hdc, dark);
            MoveToEx(hdc, f.right - 2, f.top + 1, nullptr);
            LineTo(hdc, f.right - 1, f.top + 2);
            LineTo(hdc, f.right - 1, f.bottom);
            SelectObject(hdc, shadow);
            MoveToEx(hdc, f.right - 2, f.top + 2, nullptr);
            LineTo(hdc, f.right - 2, f.bottom);
        } else {
            MoveToEx(hdc, f.left, f.top, nullptr);
            LineTo(hdc, f.left, f.bottom - 3);
            LineTo(hdc, f.left + 2, f.bottom - 1);
            SelectObject(hdc, dark);
            LineTo(hdc, f.right - 2, f.bottom - 1);
            LineTo(hdc, f.right - 1, f.bottom - 3);
            // Aims one pixel above the top so that the pixel at f.top is still drawn.
            LineTo(hdc, f.right - 1, f.top - 1);
            SelectObject(hdc, shadow);
            MoveToEx(hdc, f.left + 2, f.bottom - 2, nullptr);
            LineTo(hdc, f.right - 2, f.bottom - 2);
            MoveToEx(hdc, f.right - 2, f.top, nullptr);
            LineTo(hdc, f.right - 2, f.bottom - 2);
        }
        SelectObject(hdc, old);
        DeleteObject(light);
        DeleteObject(shadow);
        DeleteObject(dark);
    }
    RECT inner{rc.left + padding_.cx, rc.top, rc.right - padding_.cx, rc.bottom};
    if (images_ && it.image >= 0) {
        QSize s = ImageListIconSize(images_);
        ImageList_Draw(images_, it.image, hdc, inner.left, rc.top + (rc.bottom - rc.top - s.height()) / 2,
                       ILD_TRANSPARENT);
        // Uses half a padding where layout() reserved a full one, so the text has a few pixels to
        // spare.
        inner.left += s.width() + padding_.cx / 2;
    }
    SetTextColor(hdc, GetSysColor((it.state & TCIS_HIGHLIGHTED) ? COLOR_HIGHLIGHT : COLOR_BTNTEXT));
    UINT align = (Style() & TCS_FORCELABELLEFT) ? DT_LEFT : DT_CENTER;
    DrawTextW(hdc, it.text.c_str(), int(it.text.size()), &inner, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The focus rectangle marks the selected tab, not focus_, and shows only while this window has
    // the keyboard focus.
    if (selected && GetFocus() == hwnd && !(Style() & TCS_FOCUSNEVER)) {
        RECT fr{rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 2};
        DrawFocusRect(hdc, &fr);
    }
    (void)l;
}

// Paints from back to front: background, panel, unselected tabs, selected tab, arrows. The order
// matters, because the selected tab has to cover the panel's edge and parts of its neighbours.
void Tab::paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    Layout l = layout();
    HWND to = notifyWnd && IsWindow(notifyWnd) ? notifyWnd : GetParent(hwnd);
    // Lets the parent supply the brush behind the tabs, so that the strip blends with a coloured
    // dialog. The brush remains the parent's and is not deleted here.
    HBRUSH bg = to ? reinterpret_cast<HBRUSH>(SendMessageW(to, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc),
                                                           reinterpret_cast<LPARAM>(hwnd)))
                   : nullptr;
    FillRect(hdc, &client, bg ? bg : GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(hdc, FontHandle());
    SetBkMode(hdc, TRANSPARENT);
    if (!buttons()) {
        // The panel: a raised frame around the display area.
        RECT panel = client;
        if (bottom())
            panel.bottom = l.bandTop + 2;
        else
            panel.top = 2 + l.rows * l.tabHeight;
        RECT p = panel;
        FillRect(hdc, &p, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(hdc, &p, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    RECT clip = client;
    if (l.overflow)
        clip.right = l.arrows.left;
    // The clip must end before the arrows are drawn, since they lie just outside it.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (int(i) == cur_ && !buttons())
            continue;  // drawn last, over its neighbours
        paintTab(hdc, int(i), l.rects[i], int(i) == cur_, l);
    }
    if (cur_ >= 0 && cur_ < int(items_.size()) && !buttons()) {
        RECT rc = l.rects[size_t(cur_)];
        // The selected tab stands out: 2 pixels wider on each side and joined to the panel.
        rc.left -= 2;
        rc.right += 2;
        if (bottom()) {
            rc.top -= 2;
            rc.bottom += 2;
        } else {
            rc.top -= 2;
            // One extra pixel hides the panel's highlight below the tab. With one row of 20, the
            // tab's bottom goes from 22 to 23 and so covers the line at y = 22 where the panel
            // starts.
            rc.bottom += 1;
        }
        paintTab(hdc, cur_, rc, true, l);
    }
    RestoreDC(hdc, saved);
    if (l.overflow) {
        RECT left{l.arrows.left, l.arrows.top, l.arrows.left + 16, l.arrows.bottom};
        RECT right{l.arrows.left + 16, l.arrows.top, l.arrows.right, l.arrows.bottom};
        DrawFrameControl(hdc, &left, DFC_SCROLL, DFCS_SCROLLLEFT | (arrowPressed_ < 0 ? DFCS_PUSHED : 0));
        DrawFrameControl(hdc, &right, DFC_SCROLL, DFCS_SCROLLRIGHT | (arrowPressed_ > 0 ? DFCS_PUSHED : 0));
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

// CommonMessage() gets the first look, and what it handles never reaches the switch. TCM_ messages
// with an index outside the list return a failure value and change nothing.
LRESULT Tab::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    // paint() fills the whole client area itself, so a separate erase would only cause flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    // Without this, a dialog would use the arrow keys to move between its controls and WM_KEYDOWN
    // would not see them.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    // The second click of a fast pair arrives as a double click; treating it as a press keeps
    // quick clicks on an arrow from being lost.
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Layout l = layout();
        // Tested before the tabs, because the rectangles of overflowing tabs run on underneath the
        // arrows.
        if (l.overflow && pt.x >= l.arrows.left && pt.y >= l.arrows.top && pt.y < l.arrows.bottom) {
            bool leftArrow = pt.x < l.arrows.left + 16;
            arrowPressed_ = leftArrow ? -1 : 1;
            // Scrolling right ends once the last tab is clear of the arrows. Three 80 pixel tabs
            // in 200 pixels end at 242 with the arrows at 166, so first_ becomes 1; the last tab
            // then ends at 162 and a further click has no effect.
            if (leftArrow && first_ > 0)
                --first_;
            else if (!leftArrow && first_ + 1 < int(items_.size()) && l.rects.back().right > l.arrows.left)
                ++first_;
            // With the capture, the button up arrives here even if the mouse has left the window,
            // and the arrow is released.
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        UINT flags = 0;
        int i = hitTest(pt, &flags);
        if (i < 0)
            return 0;
        if ((Style() & TCS_FOCUSONBUTTONDOWN) && !(Style() & TCS_FOCUSNEVER))
            SetFocus(hwnd);
        if (buttons()) {
            pressed_ = i;
            SetCapture(hwnd);
        }
        selectByUser(i);
        return 0;
    }
    case WM_LBUTTONUP: {
        bool ours = pressed_ >= 0 || arrowPressed_;
        // Cleared before ReleaseCapture(), which sends WM_CAPTURECHANGED at once; that handler
        // then finds nothing left to undo.
        pressed_ = -1;
        arrowPressed_ = 0;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (ours)
            InvalidateRect(hwnd, nullptr, TRUE);
        NotifyCode(NM_CLICK);
        return 0;
    }
    case WM_RBUTTONUP:
        // If the parent does not claim the click, the default procedure goes on to produce
        // WM_CONTEXTMENU.
        if (!NotifyCode(NM_RCLICK))
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd && (pressed_ >= 0 || arrowPressed_)) {
            pressed_ = -1;
            arrowPressed_ = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN: {
        NMTCKEYDOWN kd{};
        kd.wVKey = WORD(wParam);
        kd.flags = UINT(HIWORD(lParam));
        Notify(TCN_KEYDOWN, &kd.hdr);
        // Counted after the notification, since the parent may add or remove tabs in its handler.
        int n = int(items_.size());
        if (n == 0)
            return 0;
        // With nothing selected, movement counts from tab 0: Right then goes to tab 1, if there is
        // one.
        int at = cur_ < 0 ? 0 : cur_;
        if (wParam == VK_LEFT || wParam == VK_UP)
            selectByUser(std::max(0, at - 1));
        else if (wParam == VK_RIGHT || wParam == VK_DOWN)
            selectByUser(std::min(n - 1, at + 1));
        else if (wParam == VK_HOME)
            selectByUser(0);
        else if (wParam == VK_END)
            selectByUser(n - 1);
        return 0;
    }

    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images_);
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = images_;
        images_ = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT:
        return LRESULT(items_.size());
    case TCM_INSERTITEMW:
        return insert(int(wParam), reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMW: {
        auto* it = reinterpret_cast<TCITEMW*>(lParam);
        int i = int(wParam);
        if (!it || i < 0 || i >= int(items_.size()))
            return FALSE;
        const TabItem& t = items_[size_t(i)];
        if (it->mask & TCIF_TEXT)
            CopyOut(t.text, it->pszText, it->cchTextMax);
        if (it->mask & TCIF_IMAGE)
            it->iImage = t.image;
        if (it->mask & TCIF_PARAM)
            it->lParam = t.lParam;
        if (it->mask & TCIF_STATE)
            it->dwState = (t.state | (i == cur_ && buttons() ? TCIS_BUTTONPRESSED : 0)) & it->dwStateMask;
        return TRUE;
    }
    case TCM_SETITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lParam);
        int i = int(wParam);
        if (!it || i < 0 || i >= int(items_.size()))
            return FALSE;
        TabItem& t = items_[size_t(i)];
        if (it->mask & TCIF_TEXT)
            t.text = it->pszText && !IsCallbackText(it->pszText) ? std::wstring(it->pszText) : std::wstring();
        if (it->mask & TCIF_IMAGE)
            t.image = it->iImage;
        if (it->mask & TCIF_PARAM)
            t.lParam = it->lParam;
        // Only bits named in the mask change; the others keep their value.
        if (it->mask & TCIF_STATE)
            t.state = (t.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEITEM: {
        int i = int(wParam);
        if (i < 0 || i >= int(items_.size()))
            return FALSE;
        items_.erase(items_.begin() + i);
        // Deleting the selected tab leaves none selected, and the parent is not notified. Deleting
        // an earlier one renumbers: with cur_ = 3, removing tab 1 makes it 2.
        if (cur_ == i)
            cur_ = -1;
        else if (cur_ > i)
            --cur_;
        if (focus_ == i)
            focus_ = -1;
        else if (focus_ > i)
            --focus_;
        // Keeps the scroll position on an existing tab, or at 0 for an empty list: going from four
        // tabs to three turns 3 into 2.
        first_ = std::min(first_, std::max(0, int(items_.size()) - 1));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        items_.clear();
        cur_ = focus_ = -1;
        first_ = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        int i = int(wParam);
        if (!rc || i < 0 || i >= int(items_.size()))
            return FALSE;
        *rc = layout().rects[size_t(i)];
        return TRUE;
    }
    case TCM_GETCURSEL:
        return cur_;
    // Returns the previous selection and sends no TCN_ notifications, unlike selectByUser().
    case TCM_SETCURSEL: {
        int i = int(wParam);
        if (i < 0 || i >= int(items_.size()))
            return -1;
        int old = cur_;
        cur_ = focus_ = i;
        Layout l = layout();
        // Scrolls when the tab lies before the first visible one or reaches under the arrows. The
        // layout still uses the old first_, which is what this test needs.
        if (l.overflow && (i < first_ || l.rects[size_t(i)].right > l.arrows.left))
            first_ = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETCURFOCUS:
        return focus_ >= 0 ? focus_ : cur_;
    case TCM_SETCURFOCUS: {
        int i = int(wParam);
        if (i < 0 || i >= int(items_.size()))
            return 0;
        // With buttons the focus moves alone; with tabs focus and selection go together, so the
        // parent is asked and may refuse.
        if (buttons()) {
            focus_ = i;
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            selectByUser(i);
        }
        return 0;
    }
    case TCM_HITTEST: {
        auto* ht = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return ht ? hitTest(ht->pt, &ht->flags) : -1;
    }
    case TCM_SETITEMEXTRA:
        return items_.empty();
    case TCM_ADJUSTRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc)
            return 0;
        Layout l = layout();
        if (!wParam) {
            *rc = displayRect(*rc, l);
        } else {
            // The window rectangle that has this display area.
            RECT probe{0, 0, 1000, 1000};
            // displayRect() only moves edges by fixed amounts, so the insets found on a sample
            // rectangle fit any other. One row of 20 on top gives {4, 24, 996, 996}, so the
            // caller's rectangle grows by 4, 24, 4 and 4.
            RECT d = displayRect(probe, l);
            rc->left -= d.left;
            rc->top -= d.top;
            rc->right += probe.right - d.right;
            rc->bottom += probe.bottom - d.bottom;
        }
        return 0;
    }
    case TCM_SETITEMSIZE: {
        // Measured before the change, because the reply is the former size: the first tab's width
        // in the low word, the height in the high word.
        Layout l = layout();
        LRESULT old = MAKELONG(l.rects.empty() ? 0 : l.rects[0].right - l.rects[0].left, l.tabHeight);
        itemSize_.cx = short(LOWORD(lParam));
        itemSize_.cy = short(HIWORD(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_SETPADDING:
        padding_.cx = short(LOWORD(lParam));
        padding_.cy = short(HIWORD(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TCM_GETROWCOUNT:
        return layout().rows;
    case TCM_SETMINTABWIDTH: {
        int old = minWidth_ >= 0 ? minWidth_ : 42;
        minWidth_ = int(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_REMOVEIMAGE: {
        int img = int(wParam);
        if (images_)
            ImageList_Remove(images_, img);
        for (TabItem& t : items_) {
            // Images after the removed one move down by one in the list, so the tabs must follow:
            // removing image 2 turns 2 into -1 and 5 into 4.
            if (t.image == img)
                t.image = -1;
            else if (t.image > img)
                --t.image;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case TCM_DESELECTALL:
        // Clears the stored pressed bits and leaves cur_ alone; a nonzero wParam spares the
        // selected tab.
        for (size_t i = 0; i < items_.size(); ++i)
            if (!(wParam && int(i) == cur_))
                items_[i].state &= ~TCIS_BUTTONPRESSED;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TCM_HIGHLIGHTITEM: {
        int i = int(wParam);
        if (i < 0 || i >= int(items_.size()))
            return FALSE;
        if (LOWORD(lParam))
            items_[size_t(i)].state |= TCIS_HIGHLIGHTED;
        else
            items_[size_t(i)].state &= ~TCIS_HIGHLIGHTED;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_GETEXTENDEDSTYLE:
        return exStyle_;
    case TCM_SETEXTENDEDSTYLE: {
        DWORD old = exStyle_;
        // A zero mask means that all bits are replaced.
        DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
        exStyle_ = (exStyle_ & ~mask) | (DWORD(lParam) & mask);
        return old;
    }
    case TCM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltips_);
    case TCM_SETTOOLTIPS:
        tooltips_ = reinterpret_cast<HWND>(wParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Tab>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
