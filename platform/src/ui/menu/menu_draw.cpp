// Layout and drawing of pop-up menus and menu bars (a classic Windows look),
// with WM_MEASUREITEM/WM_DRAWITEM for owner-drawn items.
#include "menu_internal.h"

#include <algorithm>

namespace platform::ui::menu {

namespace {

// Computes item rectangles for pop-up menus and menu bars, then paints from them. Layout comes
// first: LayoutPopup and LayoutBar store rectangles and sizes in the Menu, and painting and ItemAt
// read them back; PaintBar runs its layout itself, PaintPopup does not. Measuring and drawing
// owner-drawn items send messages to the owner window, whose handler may change or destroy the
// menu, so code that carries on afterwards keeps the HMENU and calls Peek again instead of using
// the old Menu pointer. Text is measured on one shared memory DC with the same fonts that painting
// selects.
struct PopupMetrics {
    int itemHeight;
    int separatorHeight;
    int checkWidth;   // the check-mark column at the left
    int arrowWidth;   // the sub-menu arrow column at the right
    int tabGap;       // between the text and the shortcut text
};

// One memory DC, created on first use and kept, shared by FontHeight and TextSize. Each user must
// select the previous font back before returning.
HDC MeasureDC()
{
    static HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

int FontHeight()
{
    // The lambda runs once, on the first call; later calls return the cached height of the normal
    // font.
    static int h = [] {
        HDC dc = MeasureDC();
        HGDIOBJ old = SelectObject(dc, MenuFont());
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        return int(tm.tmHeight);
    }();
    return h;
}

PopupMetrics Metrics()
{
    PopupMetrics pm;
    // The six extra pixels pad the text, and the system menu height is the lower limit: a font 16
    // high with SM_CYMENU at 20 gives 22.
    pm.itemHeight = std::max(FontHeight() + 6, GetSystemMetrics(SM_CYMENU));
    pm.separatorHeight = 9;
    pm.checkWidth = GetSystemMetrics(SM_CXMENUCHECK) + 9;
    pm.arrowWidth = 16;
    pm.tabGap = 24;
    return pm;
}

// Text without the '&' of mnemonics ("&&" stays one '&').
std::wstring StripPrefix(const std::wstring& s)
{
    std::wstring out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Skipping the '&' and copying whatever follows handles both cases: "Save &As" gives "Save
        // As" and "A&&B" gives "A&B". A lone '&' at the very end has no follower and is kept.
        if (s[i] == L'&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

void SplitTab(const std::wstring& text, std::wstring* label, std::wstring* shortcut)
{
    // Only the first tab splits, so "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab, npos
    // makes substr return the whole text as the label.
    size_t tab = text.find(L'\t');
    *label = text.substr(0, tab);
    *shortcut = tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

SIZE TextSize(const std::wstring& s, bool bold)
{
    SIZE sz{0, 0};
    if (s.empty())
        return sz;
    HDC dc = MeasureDC();
    HGDIOBJ old = SelectObject(dc, MenuFont(bold));
    GetTextExtentPoint32W(dc, s.c_str(), int(s.size()), &sz);
    SelectObject(dc, old);
    return sz;
}

// Must pass before a handle goes to GetObjectW or SelectObject, since a menu item's bitmap field
// can hold a small predefined number instead of a GDI handle.
bool RealBitmap(HBITMAP b)
{
    auto v = reinterpret_cast<intptr_t>(b);
    return b && v != -1 && v > 11;  // HBMMENU_* values are not bitmaps
}

// Yields 0 by 0 for null, predefined or unreadable bitmaps, so layout code can take maxima over
// the result without checking first.
SIZE BitmapSize(HBITMAP b)
{
    BITMAP bm{};
    if (!RealBitmap(b) || !GetObjectW(b, sizeof(bm), &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
}

void DrawBitmapAt(HDC hdc, HBITMAP b, int x, int y)
{
    BITMAP bm{};
    if (!RealBitmap(b) || !GetObjectW(b, sizeof(bm), &bm))
        return;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, b);
    int w = bm.bmWidth, h = std::abs(bm.bmHeight);
    if (bm.bmBitsPixel == 32) {
        // AC_SRC_ALPHA takes per-pixel alpha and expects colours already multiplied by it; the
        // constant 255 adds no further transparency.
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(hdc, x, y, w, h, mem, 0, 0, w, h, bf);
    } else {
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
    }
    // The bitmap must leave the DC before the DC is deleted; it belongs to the menu item and is
    // not deleted here.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void FillSolid(HDC hdc, const RECT& r, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

void FillBack(HDC hdc, const RECT& r, const Menu* m)
{
    if (m->back)
        FillRect(hdc, &r, m->back);
    else
        FillSolid(hdc, r, GetSysColor(COLOR_MENU));
}

void PolygonIn(HDC hdc, const POINT* p, int n, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    // The pen has the fill colour because Polygon also draws an outline, which would otherwise use
    // whatever pen the DC holds.
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ ob = SelectObject(hdc, b), op = SelectObject(hdc, pen);
    Polygon(hdc, p, n);
    SelectObject(hdc, ob);
    SelectObject(hdc, op);
    DeleteObject(b);
    DeleteObject(pen);
}

void CheckGlyph(HDC hdc, const RECT& area, bool radio, COLORREF c)
{
    int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    if (radio) {
        HBRUSH b = CreateSolidBrush(c);
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HGDIOBJ ob = SelectObject(hdc, b), op = SelectObject(hdc, pen);
        Ellipse(hdc, cx - 3, cy - 3, cx + 3, cy + 3);
        SelectObject(hdc, ob);
        SelectObject(hdc, op);
        DeleteObject(b);
        DeleteObject(pen);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ op = SelectObject(hdc, pen);
    for (int d = 0; d < 3; ++d) {  // three pixels thick, as Windows' classic check mark
        // Each pass draws the same tick one pixel lower. For an area 24 by 20 at the origin the
        // centre is (12,10), so the first pass runs (9,9), (11,11), (16,6); LineTo leaves out its
        // end point, so the last pixel drawn is (15,7).
        MoveToEx(hdc, cx - 3, cy - 1 + d, nullptr);
        LineTo(hdc, cx - 1, cy + 1 + d);
        LineTo(hdc, cx + 4, cy - 4 + d);
    }
    SelectObject(hdc, op);
    DeleteObject(pen);
}

void ArrowGlyph(HDC hdc, const RECT& area, COLORREF c)
{
    int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    // A triangle pointing right, 4 wide and 8 high, around the centre of the area.
    POINT p[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
    PolygonIn(hdc, p, 3, c);
}

void DrawLabel(HDC hdc, const std::wstring& s, RECT r, UINT fmt, COLORREF color, bool embossed)
{
    if (s.empty())
        return;
    // DT_VCENTER works only together with DT_SINGLELINE. Unless the caller adds DT_NOPREFIX,
    // DrawTextW turns '&' into an underline, so labels are passed with their prefixes intact.
    fmt |= DT_SINGLELINE | DT_VCENTER;
    SetBkMode(hdc, TRANSPARENT);
    // The embossed look is a highlight copy shifted one pixel down and right, with the
    // shadow-coloured text over it. The order matters, and the colour passed in is ignored.
    if (embossed) {
        RECT o = r;
        OffsetRect(&o, 1, 1);
        SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(hdc, s.c_str(), int(s.size()), &o, fmt);
        color = GetSysColor(COLOR_BTNSHADOW);
    }
    SetTextColor(hdc, color);
    DrawTextW(hdc, s.c_str(), int(s.size()), &r, fmt);
}

UINT OwnerDrawState(const Item& it)
{
    UINT s = 0;
    if (it.state & MFS_HILITE)
        s |= ODS_SELECTED;
    // MF_GRAYED and MF_DISABLED are separate bits, while MFS_GRAYED holds both; an item with
    // MFS_GRAYED therefore reports ODS_GRAYED and ODS_DISABLED.
    if (it.state & MF_GRAYED)
        s |= ODS_GRAYED;
    if (it.state & MF_DISABLED)
        s |= ODS_DISABLED;
    if (it.state & MFS_CHECKED)
        s |= ODS_CHECKED;
    if (it.state & MFS_DEFAULT)
        s |= ODS_DEFAULT;
    return s;
}

// The menu whose owner is handling WM_MEASUREITEM right now, null otherwise. MEASUREITEMSTRUCT has
// no field for the menu, so MeasuringMenu() exposes it.
HMENU g_measuring = nullptr;

// Asks the owner for the size of each owner-drawn item not measured yet. The
// owner may change the menu meanwhile, so items are looked up again each time.
// Returns the menu (null when it went away).
Menu* MeasureOwnerDrawn(HMENU h, HWND owner, UINT defaultHeight)
{
    Menu* m = Peek(h);
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        Item& it = m->items[i];
        if (!it.ownerDraw() || it.measured)
            continue;
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemID = it.id;
        // The owner sees the default height and may leave it; the width starts at zero.
        mis.itemHeight = defaultHeight;
        mis.itemData = it.data;
        // Saved and put back instead of cleared, because the owner's handler may itself cause
        // another menu to be measured.
        HMENU saved = g_measuring;
        g_measuring = h;
        if (owner && IsWindow(owner))
            SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        g_measuring = saved;
        m = Peek(h);
        // The reference taken before the message may dangle by now, so the result is stored
        // through a fresh lookup, and dropped if the index no longer exists.
        if (m && i < m->items.size()) {
            m->items[i].odSize = SIZE{LONG(mis.itemWidth), LONG(mis.itemHeight)};
            m->items[i].measured = true;
        }
    }
    return m;
}

void SendDrawItem(HDC hdc, Menu* m, const Item& it, const RECT& rc, HWND owner, UINT action)
{
    if (!owner || !IsWindow(owner))
        return;
    bool selected = (it.state & MFS_HILITE) != 0;
    // The owner may select its own objects and colours into the DC; RestoreDC undoes these as well
    // as the defaults set below.
    int saved = SaveDC(hdc);
    SelectObject(hdc, MenuFont((it.state & MFS_DEFAULT) != 0));
    SetTextColor(hdc, GetSysColor(it.disabled() ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    SetBkColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = it.id;
    dis.itemAction = action;
    dis.itemState = OwnerDrawState(it);
    // For menus, hwndItem carries the menu handle instead of a window, hence the cast.
    dis.hwndItem = reinterpret_cast<HWND>(m->handle);
    dis.hDC = hdc;
    dis.rcItem = rc;
    dis.itemData = it.data;
    SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(hdc, saved);
}

} // namespace

// Both fonts are created once and shared by all callers, which must not delete them. The negative
// height asks for a character height of 12 instead of a cell height.
HFONT MenuFont(bool bold)
{
    static HFONT normal = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    static HFONT heavy = CreateFontW(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
    return bold ? heavy : normal;
}

int PopupBorder()
{
    return 3;
}

wchar_t Mnemonic(const std::wstring& text)
{
    // Testing i + 1 against the size keeps an empty text from underflowing and ignores a trailing
    // '&'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return text[i + 1];
        // Steps over the second '&' of a pair; otherwise "&&A" would report 'A' as its mnemonic.
        // "R&&D &x" gives 'x'.
        ++i;
    }
    return 0;
}

// Sizes the items and splits them into columns first, then places each column once its widest item
// is known. The owner is messaged on the way, so callers must look the menu up again before using
// their pointer.
void LayoutPopup(Menu* m, HWND owner)
{
    PopupMetrics pm = Metrics();
    m = MeasureOwnerDrawn(m->handle, owner, UINT(pm.itemHeight));
    if (!m)
        return;
    m->popupOwner = owner;
    m->barBreaks.clear();
    int screenH = GetSystemMetrics(SM_CYSCREEN) - 2 * PopupBorder();
    // A cyMax of zero means no limit but the screen; a larger one is cut to the screen height less
    // both borders.
    int maxH = m->cyMax ? std::min<int>(int(m->cyMax), screenH) : screenH;
    int checkW = pm.checkWidth;
    for (const Item& it : m->items) {
        SIZE a = BitmapSize(it.bmpChecked), b = BitmapSize(it.bmpUnchecked), c = BitmapSize(it.bmpItem);
        // One check column width serves the whole menu, so labels line up. A bitmap 32 wide needs
        // 38.
        checkW = std::max<int>(checkW, std::max<int>({a.cx, b.cx, c.cx}) + 6);
    }

    // Columns: an item with MF_MENUBREAK/MF_MENUBARBREAK starts one, as does running out of screen.
    struct Column {
        int first, last;  // item range [first, last)
        bool bar;
    };
    std::vector<Column> cols;
    std::vector<SIZE> sizes(m->items.size());
    int colH = 0;
    for (int i = 0; i < int(m->items.size()); ++i) {
        Item& it = m->items[size_t(i)];
        SIZE sz{0, 0};
        if (it.separator()) {
            sz.cy = pm.separatorHeight;
        } else if (it.ownerDraw()) {
            // The menu adds a check mark's width to what the owner measured, as Windows does.
            sz = SIZE{it.odSize.cx + GetSystemMetrics(SM_CXMENUCHECK) - 1, it.odSize.cy};
        } else if (it.bitmap()) {
            SIZE bs = BitmapSize(it.typeBitmap);
            sz = SIZE{checkW + bs.cx + pm.arrowWidth, std::max<LONG>(bs.cy, 1)};
        } else {
            sz.cy = pm.itemHeight;
        }
        sizes[size_t(i)] = sz;
        bool brk = (it.type & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
        // With maxH 100 and items 22 high, four fill 88 and the fifth would reach 110, so it
        // starts a new column. An item taller than maxH still gets placed, in a column of its own.
        if (cols.empty() || (brk && i > cols.back().first) || (colH + sz.cy > maxH && i > cols.back().first)) {
            // The emptiness test runs before the push, so the first column never gets a bar, even
            // if its first item asks for one.
            cols.push_back(Column{i, i, (it.type & MF_MENUBARBREAK) != 0 && !cols.empty()});
            colH = 0;
        }
        cols.back().last = i + 1;
        colH += sz.cy;
    }

    int x = 0, height = 0;
    for (const Column& col : cols) {
        if (col.bar) {
            // The bar takes 4 pixels: with x at 100, PaintPopup draws lines at 101 and 102, and
            // the next column starts at 104.
            m->barBreaks.push_back(x + 1);
            x += 4;
        }
        int labelW = 0, shortcutW = 0, width = 0;
        for (int i = col.first; i < col.last; ++i) {
            const Item& it = m->items[size_t(i)];
            // These kinds already have their full width in sizes. Labels and shortcuts are
            // maximised separately, so that shortcuts start at one position down the column.
            if (it.separator() || it.ownerDraw() || it.bitmap()) {
                width = std::max<int>(width, sizes[size_t(i)].cx);
                continue;
            }
            std::wstring label, shortcut;
            SplitTab(it.text, &label, &shortcut);
            bool bold = (it.state & MFS_DEFAULT) != 0;
            labelW = std::max<int>(labelW, TextSize(StripPrefix(label), bold).cx);
            shortcutW = std::max<int>(shortcutW, TextSize(shortcut, bold).cx);
        }
        // With a check column of 24, label 80 and shortcut 40 this is 24 + 80 + 24 + 40 + 16 =
        // 184, and tabX below becomes 128.
        int textW = checkW + labelW + (shortcutW ? pm.tabGap + shortcutW : 0) + pm.arrowWidth;
        width = std::max(width, textW);
        int y = 0;
        for (int i = col.first; i < col.last; ++i) {
            Item& it = m->items[size_t(i)];
            // Every item gets the full column width, so highlights and hit testing reach the
            // column's edges. Coordinates start at the popup's own top left.
            it.rect = RECT{x, y, x + width, y + sizes[size_t(i)].cy};
            it.tabX = checkW + labelW + pm.tabGap;
            y += sizes[size_t(i)].cy;
        }
        height = std::max(height, y);
        x += width;
    }
    // The minimum keeps a menu without items from having a zero size.
    m->size = SIZE{std::max(x, 16), std::max(height, 4)};
    m->checkWidth = checkW;
    m->layoutValid = true;
}

void PaintPopupItem(HDC hdc, Menu* m, int index, HWND owner, UINT action)
{
    if (index < 0 || size_t(index) >= m->items.size())
        return;
    const Item& it = m->items[size_t(index)];
    RECT r = it.rect;
    if (it.ownerDraw()) {
        SendDrawItem(hdc, m, it, r, owner, action);
        // Nothing may touch m or the item after the owner has drawn, since its handler could have
        // removed them.
        return;
    }
    FillBack(hdc, r, m);
    if (it.separator()) {
        // The two lines straddle the middle: a separator from 0 to 9 gets its shadow at 3 and its
        // highlight at 4.
        int y = (r.top + r.bottom) / 2 - 1;
        FillSolid(hdc, RECT{r.left + 1, y, r.right - 1, y + 1}, GetSysColor(COLOR_BTNSHADOW));
        FillSolid(hdc, RECT{r.left + 1, y + 1, r.right - 1, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    bool selected = (it.state & MFS_HILITE) != 0;
    bool disabled = it.disabled();
    if (selected)
        FillSolid(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF fore = GetSysColor(selected ? (disabled ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT);
    bool embossed = disabled && !selected;
    if (disabled && selected)
        fore = GetSysColor(COLOR_GRAYTEXT);
    PopupMetrics pm = Metrics();
    int checkW = m->checkWidth ? m->checkWidth : pm.checkWidth;
    // The check-mark column: a bitmap of the item's own, or the standard glyphs.
    RECT check{r.left, r.top, r.left + checkW, r.bottom};
    bool checked = (it.state & MFS_CHECKED) != 0;
    // The bitmap for the current check state wins, then the standard glyph if checked, and bmpItem
    // shows only if neither applies.
    HBITMAP mark = checked ? it.bmpChecked : it.bmpUnchecked;
    if (RealBitmap(mark)) {
        SIZE bs = BitmapSize(mark);
        DrawBitmapAt(hdc, mark, check.left + (checkW - bs.cx) / 2, r.top + (r.bottom - r.top - bs.cy) / 2);
    } else if (checked) {
        CheckGlyph(hdc, check, (it.type & MFT_RADIOCHECK) != 0, embossed ? GetSysColor(COLOR_BTNSHADOW) : fore);
    } else if (RealBitmap(it.bmpItem)) {
        SIZE bs = BitmapSize(it.bmpItem);
        DrawBitmapAt(hdc, it.bmpItem, check.left + (checkW - bs.cx) / 2, r.top + (r.bottom - r.top - bs.cy) / 2);
    }
    if (it.bitmap()) {
        SIZE bs = BitmapSize(it.typeBitmap);
        DrawBitmapAt(hdc, it.typeBitmap, r.left + checkW, r.top + (r.bottom - r.top - bs.cy) / 2);
    } else {
        std::wstring label, shortcut;
        SplitTab(it.text, &label, &shortcut);
        HGDIOBJ oldFont = SelectObject(hdc, MenuFont((it.state & MFS_DEFAULT) != 0));
        RECT lr{r.left + checkW, r.top, r.right - pm.arrowWidth, r.bottom};
        DrawLabel(hdc, label, lr, DT_LEFT, fore, embossed);
        if (!shortcut.empty()) {
            RECT sr{r.left + it.tabX, r.top, r.right - pm.arrowWidth, r.bottom};
            // Shortcuts were measured with any '&' included, so they are drawn without prefix
            // handling.
            DrawLabel(hdc, shortcut, sr, DT_LEFT | DT_NOPREFIX, fore, embossed);
        }
        SelectObject(hdc, oldFont);
    }
    if (it.sub) {
        RECT ar{r.right - pm.arrowWidth, r.top, r.right, r.bottom};
        ArrowGlyph(hdc, ar, embossed ? GetSysColor(COLOR_BTNSHADOW) : fore);
    }
}

void PaintPopup(HDC hdc, Menu* m, HWND owner)
{
    RECT all{0, 0, m->size.cx, m->size.cy};
    // Filling the whole area first covers what no item rectangle does: the bar gaps and the space
    // below shorter columns.
    FillBack(hdc, all, m);
    for (int x : m->barBreaks) {
        FillSolid(hdc, RECT{x, 0, x + 1, all.bottom}, GetSysColor(COLOR_BTNSHADOW));
        FillSolid(hdc, RECT{x + 1, 0, x + 2, all.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    HMENU h = m->handle;
    // Owner-drawn items send WM_DRAWITEM: the menu is looked up again after each.
    for (int i = 0; (m = Peek(h)) && i < int(m->items.size()); ++i)
        PaintPopupItem(hdc, m, i, owner, ODA_DRAWENTIRE);
}

// Edges are half-open, so touching items never both match. Separators and disabled items are
// returned too; gaps give -1. The point must be relative to the popup or bar, as the rectangles
// are.
int ItemAt(const Menu* m, POINT p)
{
    for (int i = 0; i < int(m->items.size()); ++i) {
        const RECT& r = m->items[size_t(i)].rect;
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return i;
    }
    return -1;
}

// ---- menu bars ------------------------------------------------------------------------------------
int LayoutBar(Menu* m, HWND hwnd, int width)
{
    // Reuses the last layout while the width is unchanged and nothing has cleared layoutValid.
    if (m->barWidth == width && m->layoutValid)
        return m->barHeight;
    int rowH = GetSystemMetrics(SM_CYMENU);
    HMENU h = m->handle;
    m = MeasureOwnerDrawn(h, hwnd, UINT(rowH));
    if (!m)
        return 0;
    const int padX = 7;
    int x = 0, y = 0;
    int rowStart = 0;       // first item of the current row
    int rightFrom = -1;     // first right-justified item of the row
    // Captures by reference, so it must run before x and rightFrom are reset for the next row.
    // With width 400 and a row ending at 250, everything from rightFrom on moves right by 150.
    auto finishRow = [&](int end) {
        if (rightFrom < 0 || rightFrom >= end)
            return;
        // Right-justified items move to the right edge together.
        int shift = width - x;
        if (shift > 0)
            for (int i = rightFrom; i < end; ++i)
                OffsetRect(&m->items[size_t(i)].rect, shift, 0);
    };
    for (int i = 0; i < int(m->items.size()); ++i) {
        Item& it = m->items[size_t(i)];
        int w;
        if (it.separator()) {
            w = 6;
        } else if (it.ownerDraw()) {
            w = it.odSize.cx;
        } else if (it.bitmap()) {
            w = BitmapSize(it.typeBitmap).cx + 2 * padX;
        } else {
            std::wstring label, shortcut;
            SplitTab(it.text, &label, &shortcut);
            // Bars paint with the normal font and without the shortcut, so only the label is
            // measured, never in bold.
            w = TextSize(StripPrefix(label), false).cx + 2 * padX;
        }
        bool brk = (it.type & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0 && i > rowStart;
        // An item wider than the bar stays at the start of its row, because wrapping needs x > 0;
        // a break flag on a row's first item likewise adds no empty row.
        if (brk || (x > 0 && x + w > width)) {
            finishRow(i);
            x = 0;
            y += rowH;
            rowStart = i;
            rightFrom = -1;
        }
        if ((it.type & MFT_RIGHTJUSTIFY) && rightFrom < 0)
            rightFrom = i;
        it.rect = RECT{x, y, x + w, y + rowH};
        x += w;
    }
    finishRow(int(m->items.size()));
    m->barWidth = width;
    // An empty bar still takes one row; with rows of 20, an item wrapped to the second row makes
    // the height 40.
    m->barHeight = m->items.empty() ? rowH : y + rowH;
    m->layoutValid = true;
    return m->barHeight;
}

void PaintBar(HDC hdc, Menu* m, HWND hwnd, const RECT& bar)
{
    int width = int(bar.right - bar.left);
    HMENU h = m->handle;
    LayoutBar(m, hwnd, width);
    if (!(m = Peek(h)))
        return;
    RECT all = bar;
    if (m->back)
        FillRect(hdc, &all, m->back);
    else
        FillSolid(hdc, all, GetSysColor(COLOR_MENUBAR));
    for (size_t i = 0; (m = Peek(h)) && i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        RECT r = it.rect;
        OffsetRect(&r, bar.left, bar.top);
        // Rows only go downwards, so the first item below the bar's bottom ends the loop.
        if (r.top >= bar.bottom)
            break;
        if (it.ownerDraw()) {
            SendDrawItem(hdc, m, it, r, hwnd, ODA_DRAWENTIRE);
            continue;
        }
        if (it.separator())
            continue;
        bool selected = (it.state & MFS_HILITE) != 0;
        if (selected)
            FillSolid(hdc, r, GetSysColor(COLOR_MENUHILIGHT));
        COLORREF fore = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if (it.bitmap()) {
            SIZE bs = BitmapSize(it.typeBitmap);
            DrawBitmapAt(hdc, it.typeBitmap, r.left + (r.right - r.left - bs.cx) / 2,
                         r.top + (r.bottom - r.top - bs.cy) / 2);
            continue;
        }
        std::wstring label, shortcut;
        SplitTab(it.text, &label, &shortcut);
        HGDIOBJ oldFont = SelectObject(hdc, MenuFont());
        DrawLabel(hdc, label, r, DT_CENTER, fore, it.disabled() && !selected);
        SelectObject(hdc, oldFont);
    }
}

} // namespace platform::ui::menu

namespace platform::ui {

HMENU MeasuringMenu()
{
    return menu::g_measuring;
}

} // namespace platform::ui
