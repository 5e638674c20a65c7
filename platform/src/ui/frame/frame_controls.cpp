// The bar controls MFC's control bars wrap: "ToolbarWindow32", "msctls_statusbar32"
// and "ReBarWindow32", with Windows' messages and notifications, painted with GDI in
// a plain classic look. MFC draws nothing itself: CToolBar, CStatusBar and CReBar
// are these windows.
#include "ui/frame/frame_internal.h"
#include "gdi/gdi_internal.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::ui::frame {

namespace {

// ---- shared helpers ------------------------------------------------------------------------------------
HFONT BarFont()
{
    // Created on the first call and then shared by bars that were given no font of their own, so
    // callers must not delete it. The negative height asks for characters 12 pixels high rather
    // than a 12 pixel cell.
    static HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    return font;
}

// FillRect leaves out the right and bottom edge, and the one-pixel lines drawn with this helper
// rely on that: a rectangle from x to x + 1 paints exactly one column. The brush lives for this
// call only.
void FillSolid(HDC hdc, const RECT& rc, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &rc, b);
    DeleteObject(b);
}

// A one-pixel 3D frame: raised (light top-left) or sunken.
void Frame3D(HDC hdc, const RECT& rc, bool raised)
{
    // Swapping the two colours is all that separates a raised frame from a sunken one.
    COLORREF tl = GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    COLORREF br = GetSysColor(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    // The top and left lines stop one pixel short, so the bottom and right lines own the shared
    // corners. For a 10 by 10 rectangle at the origin the top line covers x 0 to 8, while the
    // right line covers x 9 over the full height.
    FillSolid(hdc, RECT{rc.left, rc.top, rc.right - 1, rc.top + 1}, tl);
    FillSolid(hdc, RECT{rc.left, rc.top, rc.left + 1, rc.bottom - 1}, tl);
    FillSolid(hdc, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, br);
    FillSolid(hdc, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, br);
}

// The pointer sits in the extra window bytes, so a window class using ControlProc must reserve at
// least the size of a pointer there. Windows zeroes these bytes, which is why a window without
// state reads as null.
template <class T>
T* StateOf(HWND h)
{
    return reinterpret_cast<T*>(GetWindowLongPtrW(h, 0));
}

// Window procedure shell: the state object lives in extra slot 0 from WM_NCCREATE
// to WM_NCDESTROY.
template <class T>
LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    T* s = StateOf<T>(h);
    if (!s) {
        // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE. There is no
        // state to handle them yet, so they get the default treatment.
        if (msg != WM_NCCREATE)
            return DefWindowProcW(h, msg, wParam, lParam);
        // For WM_NCCREATE lParam points to the creation data, which the constructor may read but
        // must not keep. The same message then goes on to the new object's Proc.
        s = new T(h, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(s));
    }
    LRESULT r = s->Proc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message of a window. The slot is cleared before the delete, so
        // a message sent while the destructor runs finds null and not a dying object. The result
        // was taken beforehand.
        SetWindowLongPtrW(h, 0, 0);
        delete s;
    }
    return r;
}

// Serves both WM_SETFONT and WM_GETFONT: it stores the font only for the first and returns the
// current one for both. The handle is borrowed and stays the application's to delete; null means
// the bar paints with BarFont.
HFONT FontMessage(HFONT& font, UINT msg, WPARAM wParam, HWND h, LPARAM lParam)
{
    if (msg == WM_SETFONT) {
        font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's request for a repaint.
        if (LOWORD(lParam))
            InvalidateRect(h, nullptr, TRUE);
    }
    return font;
}

// ---- tool bar -----------------------------------------------------------------------------------------------
struct ToolButton {
    // Kept as the application passed it. For a separator iBitmap is a width, not an image; iString
    // is an index into Toolbar::strings, or -1 when there is none.
    TBBUTTON b{};
    // The button's own copy of its label. When it is not empty it takes precedence over iString.
    std::wstring text;
};

// State of one tool bar window. Messages change the fields and ask for a repaint; painting, hit
// testing and size queries each compute the rectangles anew through Layout, so there is no cached
// geometry to keep in step.
struct Toolbar {
    HWND hwnd;
    // Receives the WM_COMMAND of a click. It starts as the creating parent and can be replaced
    // with TB_SETPARENT.
    HWND notify;
    std::vector<ToolButton> buttons;
    SIZE button{24, 22};
    SIZE bitmap{16, 15};
    // Until TB_SETBUTTONSIZE sets this, a new image size also sets the button size to the image
    // plus 7 each way, so 16 by 15 images give 23 by 22 buttons. Afterwards the explicit size
    // stays.
    bool buttonSizeSet = false;
    // The lists are borrowed: the destructor does not destroy them, and setting a new one hands
    // the old one back to the caller.
    HIMAGELIST images = nullptr, hotImages = nullptr, disabledImages = nullptr;
    // One added bitmap holding images side by side. Image indexes run on from strip to strip:
    // after strips of 3 and 4 images, index 5 is the third image of the second strip.
    struct Strip {
        HBITMAP bmp;
        int count;
        // True for a bitmap loaded here from a resource, which the destructor must delete; false
        // for a handle that the application passed in.
        bool owned;
    };
    std::vector<Strip> strips;
    std::vector<std::wstring> strings;
    DWORD exStyle = 0;
    // Indexes into buttons, -1 for none. Deleting a button shifts the indexes behind it, so
    // TB_DELETEBUTTON resets both.
    int hot = -1, pressed = -1;
    // Follows the pointer while a button is held: the button looks pressed, and its release counts
    // as a click, only while this is true.
    bool pressedInside = false;
    // Left start in pixels of the first row and of each row after a wrap.
    int indent = 0;
    HFONT font = nullptr;

    Toolbar(HWND h, const CREATESTRUCTW* cs) : hwnd(h), notify(cs->hwndParent) {}
    ~Toolbar()
    {
        for (auto& s : strips)
            if (s.owned)
                DeleteObject(s.bmp);
    }

    // Read from the window each time, so a style changed from outside takes effect without a copy
    // to update.
    DWORD Style() const { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }
    // Linear search for a command id; the first match wins, so a later button with the same id
    // can't be reached by id. Returns -1 when no button has it.
    int IndexOf(int id) const
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].b.idCommand == id)
                return int(i);
        return -1;
    }
    bool IsSep(const ToolButton& t) const { return (t.b.fsStyle & TBSTYLE_SEP) != 0; }

    // Button rectangles in client coordinates (empty for hidden buttons).
    std::vector<RECT> Layout() const
    {
        // One rectangle per button, hidden ones included, so that an index into the result is also
        // an index into buttons.
        std::vector<RECT> out(buttons.size());
        bool vert = (Style() & CCS_VERT) != 0;
        int x = indent, y = 0, rowH = button.cy;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const ToolButton& t = buttons[i];
            if (t.b.fsState & TBSTATE_HIDDEN) {
                // Zero width and height at the current position: nothing after it moves, and no
                // point can lie inside.
                out[i] = RECT{x, y, x, y};
                continue;
            }
            // A separator's width comes from iBitmap, with 8 when that is zero or negative. With
            // no indent, a 24 pixel button, a default separator and another button lie at 0 to 24,
            // 24 to 32 and 32 to 56.
            int w = IsSep(t) ? (t.b.iBitmap > 0 ? t.b.iBitmap : 8) : button.cx;
            // In a vertical bar the separator spans the column, and its width becomes a height.
            if (IsSep(t) && vert) {
                out[i] = RECT{x, y, x + button.cx, y + w};
                y += w;
            } else {
                out[i] = RECT{x, y, x + w, y + (IsSep(t) ? rowH : button.cy)};
                if (vert)
                    y += button.cy;
                else
                    x += w;
            }
            // Tested after the button is placed, so the button with the wrap flag is the last of
            // its row. In a vertical bar y has already moved on, so only x returns to the start.
            if (t.b.fsState & TBSTATE_WRAP) {
                x = indent;
                if (!vert)
                    y += rowH + (IsSep(t) ? 0 : 0);
            }
        }
        return out;
    }

    // The layout starts at the client origin, so the largest right and bottom edges are the size,
    // indent included. A bar without buttons gives 0 by 0.
    SIZE MaxSize() const
    {
        SIZE s{0, 0};
        for (const RECT& r : Layout()) {
            s.cx = std::max<LONG>(s.cx, r.right);
            s.cy = std::max<LONG>(s.cy, r.bottom);
        }
        return s;
    }

    // Also returns separators, so callers have to sort them out: the mouse handlers treat them as
    // no hit, TB_HITTEST reports them as negative numbers. PtInRect leaves out the right and
    // bottom edge, so neighbouring buttons never share a pixel.
    int HitTest(POINT pt) const
    {
        auto rects = Layout();
        for (size_t i = 0; i < rects.size(); ++i)
            if (PtInRect(&rects[i], pt) && !(buttons[i].b.fsState & TBSTATE_HIDDEN))
                return int(i);
        return -1;
    }

    // Only marks the window as dirty. Several changes in a row therefore lead to one WM_PAINT.
    void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }

    // The image of button image index i from the image list or the bitmap strips.
    void DrawImage(HDC hdc, int image, int x, int y, bool disabled)
    {
        // A negative index means a button without an image.
        if (image < 0)
            return;
        // An image list goes before the bitmap strips. Without a list for disabled buttons, a
        // disabled button shows its normal picture from the main list.
        HIMAGELIST list = disabled && disabledImages ? disabledImages : images;
        if (list) {
            ImageList_Draw(list, image, hdc, x, y, ILD_TRANSPARENT);
            return;
        }
        int base = 0;
        for (const Strip& s : strips) {
            // With strips of 3 and 4 images, index 5 fails 5 < 3, base becomes 3, and 5 < 7 holds.
            // The cell is then 5 - 3 = 2, which starts at x = 32 for 16 pixel images.
            if (image < base + s.count) {
                // The 32-bit format with alpha is needed so that pixels can be made transparent
                // below. The changes go to the copied cell, so the strip's bitmap keeps its
                // colours.
                QImage src = platform::gdi::ImageFromBitmap(s.bmp).convertToFormat(QImage::Format_ARGB32);
                QImage cell = src.copy((image - base) * bitmap.cx, 0, bitmap.cx, bitmap.cy);
                // The classic tool bar background colours are transparent.
                for (int yy = 0; yy < cell.height(); ++yy) {
                    auto* line = reinterpret_cast<QRgb*>(cell.scanLine(yy));
                    for (int xx = 0; xx < cell.width(); ++xx) {
                        // The mask drops the alpha byte, so the comparison depends on the colour
                        // alone.
                        QRgb p = line[xx] & 0xFFFFFF;
                        if (p == 0xC0C0C0 || p == 0xFF00FF)
                            line[xx] = 0;
                        else if (disabled) {
                            int g = qGray(line[xx]);
                            // Greys are squeezed into the upper half for a faded look: 0 becomes
                            // 128 and 255 becomes 255. The alpha value is kept.
                            g = 128 + g / 2;
                            line[xx] = qRgba(g, g, g, qAlpha(line[xx]));
                        }
                    }
                }
                // The cell is drawn with the painter itself and not through a GDI call, so the
                // touched area is reported by hand, moved by the DC's offset. Without a painter
                // for this DC nothing is drawn.
                if (QPainter* p = platform::gdi::ActivePainter(hdc)) {
                    p->drawImage(QPoint(x, y), cell);
                    platform::gdi::MarkDirty(hdc, QRect(x, y, cell.width(), cell.height())
                                                      .translated(platform::gdi::DCImageOffset(hdc)));
                }
                return;
            }
            // An index beyond the last strip leaves the loop without drawing.
            base += s.count;
        }
    }

    // Paints the background first and then each visible button: face, frame, image, label.
    // BeginPaint also validates the dirty area; without it Windows would keep sending WM_PAINT.
    void Paint()
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // A transparent bar leaves the background as it finds it, since WM_ERASEBKGND paints
        // nothing either.
        if (!(Style() & TBSTYLE_TRANSPARENT))
            FillSolid(hdc, rc, GetSysColor(COLOR_BTNFACE));
        bool flat = (Style() & TBSTYLE_FLAT) != 0;
        bool vert = (Style() & CCS_VERT) != 0;
        HGDIOBJ oldFont = SelectObject(hdc, font ? font : BarFont());
        SetBkMode(hdc, TRANSPARENT);
        auto rects = Layout();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const ToolButton& t = buttons[i];
            const RECT& r = rects[i];
            if ((t.b.fsState & TBSTATE_HIDDEN) || IsRectEmpty(&r))
                continue;
            if (IsSep(t)) {
                if (vert || (r.right - r.left) < (r.bottom - r.top) / 2) {
                    int cy = (r.top + r.bottom) / 2;
                    if (vert) {
                        FillSolid(hdc, RECT{r.left + 2, cy - 1, r.right - 2, cy}, GetSysColor(COLOR_BTNSHADOW));
                        FillSolid(hdc, RECT{r.left + 2, cy, r.right - 2, cy + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
                    }
                }
                if (!vert) {
                    // An etched line, a dark column beside a light one. A separator from x 24 to
                    // 32 gets its centre at 28, with the shadow in column 27 and the highlight in
                    // column 28.
                    int cx = (r.left + r.right) / 2;
                    FillSolid(hdc, RECT{cx - 1, r.top + 2, cx, r.bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
                    FillSolid(hdc, RECT{cx, r.top + 2, cx + 1, r.bottom - 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
                }
                continue;
            }
            bool enabled = (t.b.fsState & TBSTATE_ENABLED) != 0;
            // A button looks down either through its state bits or because the mouse is holding it
            // right now.
            bool down = (t.b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) ||
                        (int(i) == pressed && pressedInside);
            // A checked button gets a lighter face, which tells it apart from one being held. The
            // one pixel inset leaves room for the frame.
            if ((t.b.fsState & TBSTATE_CHECKED) && !(int(i) == pressed && pressedInside))
                FillSolid(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(0xF4, 0xF4, 0xF4));
            // In a flat bar a button that is up has a frame only while it is hot and enabled;
            // otherwise each button that is up has one.
            if (down)
                Frame3D(hdc, r, false);
            else if (!flat || (int(i) == hot && enabled))
                Frame3D(hdc, r, true);
            // Image and label move one pixel right and down together with the pressed look.
            int off = down ? 1 : 0;
            std::wstring text = t.text;
            // Without a label of its own the button takes its string from the pool. An index
            // outside the pool leaves it without a label, and the image is then centred
            // vertically.
            if (text.empty() && t.b.iString >= 0 && t.b.iString < INT_PTR(strings.size()))
                text = strings[size_t(t.b.iString)];
            int imgX = r.left + (r.right - r.left - bitmap.cx) / 2 + off;
            // With a label the image stays near the top and the text gets the space below it.
            // Without one, a 15 pixel image in a 22 pixel button starts at (22 - 15) / 2 = 3.
            int imgY = r.top + 3 + off;
            if (text.empty())
                imgY = r.top + (r.bottom - r.top - bitmap.cy) / 2 + off;
            DrawImage(hdc, t.b.iBitmap, imgX, imgY, !enabled);
            if (!text.empty()) {
                RECT tr{r.left + 1 + off, imgY + bitmap.cy, r.right - 1 + off, r.bottom - 1 + off};
                SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
                DrawTextW(hdc, text.c_str(), int(text.size()), &tr, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
            }
        }
        // The DC must get its own font back before it is released.
        SelectObject(hdc, oldFont);
        EndPaint(hwnd, &ps);
    }

    // Updates the check state first and sends the command afterwards, so a handler that asks for
    // the button's state sees the new one. The index must be valid, which WM_LBUTTONUP checks.
    void Click(int i)
    {
        ToolButton& t = buttons[size_t(i)];
        if (t.b.fsStyle & TBSTYLE_CHECK) {
            // A button of a check group stays checked when it is clicked again; a plain check
            // button toggles.
            if ((t.b.fsStyle & TBSTYLE_GROUP) == TBSTYLE_GROUP) {
                // A check group: the others of the run of group buttons pop out.
                size_t a = size_t(i), b = size_t(i);
                // The group reaches as far in both directions as neighbours carry both the check
                // and the group bit. If buttons 2 to 4 do and 1 and 5 don't, a click on 3 gives a
                // = 2 and b = 4. A separator between them splits the group.
                while (a > 0 && (buttons[a - 1].b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
                    --a;
                while (b + 1 < buttons.size() && (buttons[b + 1].b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
                    ++b;
                for (size_t k = a; k <= b; ++k)
                    buttons[k].b.fsState &= ~TBSTATE_CHECKED;
                t.b.fsState |= TBSTATE_CHECKED;
            } else {
                t.b.fsState ^= TBSTATE_CHECKED;
            }
        }
        // The id is copied and the send comes last because the handler may insert or delete
        // buttons, after which the reference t would no longer be valid.
        int id = t.b.idCommand;
        Redraw();
        SendMessageW(notify, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
    }

    // Writes only the fields named in dwMask. The style is stored before the size is looked at, so
    // one call can turn a button into a separator and set its width.
    void SetInfo(ToolButton& t, const TBBUTTONINFOW* bi)
    {
        if (bi->dwMask & TBIF_COMMAND)
            t.b.idCommand = bi->idCommand;
        if (bi->dwMask & TBIF_IMAGE)
            t.b.iBitmap = bi->iImage;
        if (bi->dwMask & TBIF_STATE)
            t.b.fsState = bi->fsState;
        if (bi->dwMask & TBIF_STYLE)
            t.b.fsStyle = bi->fsStyle;
        if (bi->dwMask & TBIF_LPARAM)
            t.b.dwData = bi->lParam;
        // The width applies to separators only, since they keep it in iBitmap; for other buttons
        // that would overwrite the image index.
        if ((bi->dwMask & TBIF_SIZE) && (t.b.fsStyle & TBSTYLE_SEP))
            t.b.iBitmap = bi->cx;
        if ((bi->dwMask & TBIF_TEXT) && bi->pszText)
            t.text = bi->pszText;
    }

    ToolButton FromTB(const TBBUTTON& b)
    {
        ToolButton t;
        t.b = b;
        // iString holds either a pool index or a text pointer. Values below 0x10000 stay as
        // indexes; -1 does too, because the comparison is signed. A pointer's text is copied, so
        // the caller may free it, and iString becomes -1 to keep the pool out of it.
        if (b.iString && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(b.iString)) && b.iString >= 0x10000) {
            t.text = reinterpret_cast<LPCWSTR>(b.iString);
            t.b.iString = -1;
        }
        return t;
    }

    // Answers the tool bar messages from the fields above and leaves the rest to DefWindowProcW.
    // Some messages name a button by command id and others by index, so check which one wParam is
    // before adding a case.
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // Claims that the background is erased. Paint fills it itself, and erasing it first
            // would make the bar flicker.
            return 1;
        case WM_SETFONT:
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(FontMessage(font, msg, wParam, hwnd, lParam));
        case WM_MOUSEMOVE: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int h = HitTest(pt);
            if (h >= 0 && IsSep(buttons[size_t(h)]))
                h = -1;
            // While a button is held the hot button stays as it is; only entering or leaving the
            // held button changes the picture. The capture makes moves outside the window arrive
            // here as well.
            if (pressed >= 0) {
                bool inside = h == pressed;
                if (inside != pressedInside) {
                    pressedInside = inside;
                    Redraw();
                }
            } else if (h != hot) {
                hot = h;
                Redraw();
                if (h >= 0) {
                    // Windows reports the mouse leaving only on request and only once per request,
                    // so each new hot button asks again. Without it the last button would stay
                    // highlighted after the pointer has left the bar.
                    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
                    TrackMouseEvent(&tme);
                }
            }
            return 0;
        }
        case WM_MOUSELEAVE:
            if (hot >= 0) {
                hot = -1;
                Redraw();
            }
            return 0;
        // The second press of a quick double click arrives as a double click message, so it is
        // handled as a normal press; otherwise every other fast click would be lost.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int h = HitTest(pt);
            if (h >= 0 && !IsSep(buttons[size_t(h)]) && (buttons[size_t(h)].b.fsState & TBSTATE_ENABLED)) {
                pressed = h;
                pressedInside = true;
                // With the capture the release reaches this window even when the pointer has moved
                // off it.
                SetCapture(hwnd);
                Redraw();
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (pressed < 0)
                return 0;
            int p = pressed;
            bool inside = pressedInside;
            // The press is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once.
            // That handler then finds no press in progress and has nothing to cancel.
            pressed = -1;
            pressedInside = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            Redraw();
            // The button is checked again because the application may have removed or disabled it
            // between press and release.
            if (inside && p < int(buttons.size()) && (buttons[size_t(p)].b.fsState & TBSTATE_ENABLED))
                Click(p);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the capture while a button was held, so the press is dropped
            // without a click.
            if (pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
                pressed = -1;
                Redraw();
            }
            return 0;
        case TB_BUTTONSTRUCTSIZE:
            // The size is not stored: button arrays are read with the TBBUTTON layout this code is
            // built with.
            return 0;
        case TB_SETPARENT: {
            HWND old = notify;
            notify = reinterpret_cast<HWND>(wParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_ADDBUTTONSW:
        case TB_INSERTBUTTONW: {
            auto* b = reinterpret_cast<const TBBUTTON*>(lParam);
            if (!b)
                return FALSE;
            if (msg == TB_ADDBUTTONSW) {
                for (WPARAM i = 0; i < wParam; ++i)
                    buttons.push_back(FromTB(b[i]));
            } else {
                // A negative index or one past the end appends: with 3 buttons, index 9 becomes 3.
                size_t at = std::min(size_t(int(wParam) < 0 ? buttons.size() : wParam), buttons.size());
                buttons.insert(buttons.begin() + long(at), FromTB(*b));
            }
            Redraw();
            return TRUE;
        }
        case TB_DELETEBUTTON:
            if (wParam >= buttons.size())
                return FALSE;
            buttons.erase(buttons.begin() + long(wParam));
            hot = pressed = -1;
            Redraw();
            return TRUE;
        case TB_BUTTONCOUNT:
            return LRESULT(buttons.size());
        case TB_GETBUTTON: {
            auto* b = reinterpret_cast<TBBUTTON*>(lParam);
            if (wParam >= buttons.size() || !b)
                return FALSE;
            *b = buttons[wParam].b;
            return TRUE;
        }
        case TB_COMMANDTOINDEX:
            return IndexOf(int(wParam));
        case TB_SETCMDID:
            if (wParam >= buttons.size())
                return FALSE;
            buttons[wParam].b.idCommand = int(lParam);
            return TRUE;
        case TB_ENABLEBUTTON:
        case TB_CHECKBUTTON:
        case TB_PRESSBUTTON:
        case TB_HIDEBUTTON:
        case TB_INDETERMINATE:
        case TB_MARKBUTTON: {
            int i = IndexOf(int(wParam));
            if (i < 0)
                return FALSE;
            // Six messages share one path: the message picks the state bit and the low word of
            // lParam switches it on or off.
            BYTE bit = msg == TB_ENABLEBUTTON ? TBSTATE_ENABLED
                     : msg == TB_CHECKBUTTON  ? TBSTATE_CHECKED
                     : msg == TB_PRESSBUTTON  ? TBSTATE_PRESSED
                     : msg == TB_HIDEBUTTON   ? TBSTATE_HIDDEN
                     : msg == TB_INDETERMINATE ? TBSTATE_INDETERMINATE
                                               : TBSTATE_MARKED;
            BYTE& st = buttons[size_t(i)].b.fsState;
            BYTE old = st;
            if (LOWORD(lParam))
                st |= bit;
            else
                st &= BYTE(~bit);
            // Setting a state that already holds causes no repaint, which matters for applications
            // that resend their button states often.
            if (st != old)
                Redraw();
            return TRUE;
        }
        case TB_ISBUTTONENABLED:
        case TB_ISBUTTONCHECKED:
        case TB_ISBUTTONPRESSED:
        case TB_ISBUTTONHIDDEN:
        case TB_ISBUTTONINDETERMINATE:
        case TB_ISBUTTONHIGHLIGHTED: {
            int i = IndexOf(int(wParam));
            if (i < 0)
                return -1;
            BYTE bit = msg == TB_ISBUTTONENABLED ? TBSTATE_ENABLED
                     : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                     : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                     : msg == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                     : msg == TB_ISBUTTONINDETERMINATE ? TBSTATE_INDETERMINATE
                                                       : TBSTATE_MARKED;
            // Returns the bit itself, not 1, so callers should test for non-zero. An unknown id
            // gives -1, which is also non-zero.
            return (buttons[size_t(i)].b.fsState & bit) ? bit : 0;
        }
        case TB_SETSTATE: {
            int i = IndexOf(int(wParam));
            if (i < 0)
                return FALSE;
            // Replaces all state bits at once: a value without TBSTATE_ENABLED disables the
            // button.
            buttons[size_t(i)].b.fsState = BYTE(LOWORD(lParam));
            Redraw();
            return TRUE;
        }
        case TB_GETSTATE: {
            int i = IndexOf(int(wParam));
            return i < 0 ? -1 : buttons[size_t(i)].b.fsState;
        }
        case TB_SETBUTTONSIZE:
            // Both sides are kept at 1 or more, and from now on image sizes no longer change the
            // button size.
            button = SIZE{std::max(1, int(LOWORD(lParam))), std::max(1, int(HIWORD(lParam)))};
            buttonSizeSet = true;
            Redraw();
            return TRUE;
        case TB_GETBUTTONSIZE:
            return MAKELONG(button.cx, button.cy);
        case TB_SETBITMAPSIZE:
            bitmap = SIZE{int(LOWORD(lParam)), int(HIWORD(lParam))};
            if (!buttonSizeSet)
                button = SIZE{bitmap.cx + 7, bitmap.cy + 7};
            return TRUE;
        case TB_SETBUTTONWIDTH:
            // Can only widen the buttons: with 24 pixel buttons, a request for 20 changes nothing.
            button.cx = std::max<LONG>(button.cx, LOWORD(lParam));
            return TRUE;
        case TB_AUTOSIZE:
            // Nothing to do, because the layout depends on the buttons and their wrap flags, not
            // on the window's size.
            return 0;
        // Takes a button index, while TB_GETRECT below takes a command id. A hidden button gives
        // an empty rectangle in both cases.
        case TB_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (wParam >= buttons.size() || !r)
                return FALSE;
            *r = Layout()[wParam];
            return TRUE;
        }
        case TB_GETRECT: {
            int i = IndexOf(int(wParam));
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (i < 0 || !r)
                return FALSE;
            *r = Layout()[size_t(i)];
            return TRUE;
        }
        case TB_GETMAXSIZE: {
            auto* s = reinterpret_cast<SIZE*>(lParam);
            if (!s)
                return FALSE;
            *s = MaxSize();
            return TRUE;
        }
        case TB_HITTEST: {
            auto* pt = reinterpret_cast<POINT*>(lParam);
            if (!pt)
                return -1;
            int h = HitTest(*pt);
            // A separator is reported as -index - 1 and a miss as one below the lowest such value.
            // With 5 buttons, a hit on button 2 gives 2, on a separator at 3 gives -4, and a miss
            // gives -6.
            if (h >= 0 && IsSep(buttons[size_t(h)]))
                return -h - 1;
            return h >= 0 ? h : -int(buttons.size()) - 1;
        }
        case TB_SETIMAGELIST:
        case TB_SETHOTIMAGELIST:
        case TB_SETDISABLEDIMAGELIST: {
            // The reference picks the list to replace; the previous one is returned because it
            // remains the caller's. Only the main list also sets the image size.
            HIMAGELIST& slot = msg == TB_SETIMAGELIST ? images : msg == TB_SETHOTIMAGELIST ? hotImages : disabledImages;
            HIMAGELIST old = slot;
            slot = reinterpret_cast<HIMAGELIST>(lParam);
            if (slot && msg == TB_SETIMAGELIST) {
                int cx = 0, cy = 0;
                if (ImageList_GetIconSize(slot, &cx, &cy)) {
                    bitmap = SIZE{cx, cy};
                    if (!buttonSizeSet)
                        button = SIZE{cx + 7, cy + 7};
                }
            }
            Redraw();
            return reinterpret_cast<LRESULT>(old);
        }
        case TB_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(images);
        case TB_GETHOTIMAGELIST:
            return reinterpret_cast<LRESULT>(hotImages);
        case TB_GETDISABLEDIMAGELIST:
            return reinterpret_cast<LRESULT>(disabledImages);
        case TB_ADDBITMAP: {
            auto* ab = reinterpret_cast<const TBADDBITMAP*>(lParam);
            if (!ab)
                return -1;
            HBITMAP bmp = nullptr;
            bool owned = false;
            // Without an instance nID is itself a bitmap handle, which the application keeps. With
            // one it is a resource id, and the loaded bitmap belongs to the bar.
            if (ab->hInst == nullptr) {
                bmp = reinterpret_cast<HBITMAP>(ab->nID);
            } else {
                bmp = static_cast<HBITMAP>(LoadImageW(ab->hInst, MAKEINTRESOURCEW(ab->nID), IMAGE_BITMAP, 0, 0, 0));
                owned = true;
            }
            if (!bmp)
                return -1;
            // The reply is the index of the first new image, which equals the number of images so
            // far: after strips of 3 and 4 it is 7. The new strip's count is taken from wParam.
            int first = 0;
            for (auto& s : strips)
                first += s.count;
            strips.push_back({bmp, int(wParam), owned});
            Redraw();
            return first;
        }
        case TB_ADDSTRINGW: {
            // Both forms of the message answer with the pool index of the first string they add,
            // for use in iString.
            int first = int(strings.size());
            auto* p = reinterpret_cast<LPCWSTR>(lParam);
            // With an instance in wParam, lParam is the id of one string resource, cut to 511
            // characters by the buffer. Without one it is a pointer to text.
            if (wParam) {
                wchar_t buf[512];
                int n = LoadStringW(reinterpret_cast<HINSTANCE>(wParam), UINT(lParam), buf, 512);
                if (n <= 0)
                    return -1;
                strings.emplace_back(buf, size_t(n));
                return first;
            }
            if (!p)
                return -1;
            while (*p) {  // double-null terminated list
                strings.emplace_back(p);
                p += wcslen(p) + 1;
            }
            return first;
        }
        case TB_SETBUTTONINFOW:
        case TB_GETBUTTONINFOW: {
            auto* bi = reinterpret_cast<TBBUTTONINFOW*>(lParam);
            if (!bi)
                return msg == TB_SETBUTTONINFOW ? FALSE : -1;
            // wParam is a command id unless TBIF_BYINDEX says it is an index. The range check
            // below is needed for that second case.
            int i = (bi->dwMask & TBIF_BYINDEX) ? int(wParam) : IndexOf(int(wParam));
            if (i < 0 || i >= int(buttons.size()))
                return msg == TB_SETBUTTONINFOW ? FALSE : -1;
            ToolButton& t = buttons[size_t(i)];
            if (msg == TB_SETBUTTONINFOW) {
                SetInfo(t, bi);
                Redraw();
                return TRUE;
            }
            if (bi->dwMask & TBIF_COMMAND)
                bi->idCommand = t.b.idCommand;
            if (bi->dwMask & TBIF_IMAGE)
                bi->iImage = t.b.iBitmap;
            if (bi->dwMask & TBIF_STATE)
                bi->fsState = t.b.fsState;
            if (bi->dwMask & TBIF_STYLE)
                bi->fsStyle = t.b.fsStyle;
            if (bi->dwMask & TBIF_LPARAM)
                bi->lParam = t.b.dwData;
            if (bi->dwMask & TBIF_SIZE) {
                // Reports the width on screen, so a hidden button gives 0.
                RECT r = Layout()[size_t(i)];
                bi->cx = WORD(r.right - r.left);
            }
            if ((bi->dwMask & TBIF_TEXT) && bi->pszText && bi->cchText > 0) {
                // The text is cut to leave room for the final null: a buffer of 10 takes at most 9
                // characters.
                size_t n = std::min(t.text.size(), size_t(bi->cchText - 1));
                wmemcpy(bi->pszText, t.text.c_str(), n);
                bi->pszText[n] = 0;
            }
            return i;
        }
        case TB_GETBUTTONTEXTW: {
            int i = IndexOf(int(wParam));
            if (i < 0)
                return -1;
            const std::wstring& t = buttons[size_t(i)].text;
            // The message carries no buffer size, so the buffer must hold the whole label and a
            // null. A null pointer asks for the length alone, which excludes the null.
            if (auto* buf = reinterpret_cast<LPWSTR>(lParam)) {
                wmemcpy(buf, t.c_str(), t.size());
                buf[t.size()] = 0;
            }
            return LRESULT(t.size());
        }
        case TB_SETSTYLE:
            // Replaces the complete window style, general bits such as WS_CHILD and WS_VISIBLE
            // included. Callers should change the value from TB_GETSTYLE and send that back.
            SetWindowLongW(hwnd, GWL_STYLE, LONG(lParam));
            Redraw();
            return 0;
        case TB_GETSTYLE:
            return Style();
        case TB_SETEXTENDEDSTYLE: {
            DWORD old = exStyle;
            exStyle = DWORD(lParam);
            return old;
        }
        case TB_GETEXTENDEDSTYLE:
            return exStyle;
        case TB_SETINDENT:
            indent = int(wParam);
            Redraw();
            return TRUE;
        case TB_GETHOTITEM:
            return hot;
        case TB_SETHOTITEM: {
            int old = hot;
            hot = int(wParam) < int(buttons.size()) ? int(wParam) : -1;
            Redraw();
            return old;
        }
        case TB_GETROWS: {
            // One row plus one for each wrap flag, except on the last button, where no row
            // follows. Flags on buttons 1 and 4 of five buttons give 2 rows.
            int rows = buttons.empty() ? 0 : 1;
            for (const auto& t : buttons)
                if ((t.b.fsState & TBSTATE_WRAP) && &t != &buttons.back())
                    ++rows;
            return rows;
        }
        case TB_GETTOOLTIPS:
        case TB_SETTOOLTIPS:
        case TB_SETROWS:
        case TB_SETMAXTEXTROWS:
        case TB_GETTEXTROWS:
        case TB_SETPADDING:
        case TB_GETPADDING:
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }
};

// ---- status bar ---------------------------------------------------------------------------------------------
struct StatusPart {
    // Right edge in client coordinates; a negative value means up to the right edge of the window.
    int right = -1;
    std::wstring text;
    UINT type = 0;  // SBT_*
    LPARAM data = 0;  // owner-draw data
    std::wstring tip;
    // Borrowed from the application and not destroyed here.
    HICON icon = nullptr;
};

// State of one status bar. It keeps two sets of content, the parts and a single simple text, and
// isSimple picks the one on show. Switching loses neither, and the simple text can be set while
// the parts are visible.
struct StatusBar {
    HWND hwnd;
    // Starts with one part that fills the bar. The list never becomes empty, because SB_SETPARTS
    // refuses a count of zero.
    std::vector<StatusPart> parts{StatusPart{}};
    StatusPart simple;
    bool isSimple = false;
    int minHeight = 0;
    COLORREF bk = CLR_DEFAULT;
    HFONT font = nullptr;

    StatusBar(HWND h, const CREATESTRUCTW*) : hwnd(h) {}

    // Space at the left, above the parts and between them. SB_GETBORDERS reports the same values
    // that PartRect uses.
    static constexpr int kBorderH = 0, kBorderV = 2, kGap = 2;

    // For right edges 100, 200 and -1 in a bar 300 wide, the parts lie at 0 to 100, 102 to 200 and
    // 202 to 300. In simple mode the index is ignored; otherwise it must be below the number of
    // parts.
    RECT PartRect(size_t i) const
    {
        RECT rc;
        GetClientRect(hwnd, &rc);
        if (isSimple)
            return RECT{rc.left, rc.top + kBorderV, rc.right, rc.bottom};
        int left = i == 0 ? kBorderH : parts[i - 1].right + kGap;
        int right = parts[i].right < 0 ? rc.right : parts[i].right;
        // An edge left of its predecessor gives an empty part instead of a negative width: after
        // 100, an edge at 90 gives 102 to 102, which Paint skips.
        return RECT{left, rc.top + kBorderV, std::max(left, right), rc.bottom};
    }

    void DrawPart(HDC hdc, const StatusPart& p, RECT r, UINT index)
    {
        if (!(p.type & SBT_NOBORDERS))
            Frame3D(hdc, r, (p.type & SBT_POPOUT) != 0);
        // The parent paints the content during this call, while the DC is valid. The rectangle is
        // inset by one pixel so the frame stays visible, and the text code below is not reached.
        if (p.type & SBT_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlID = UINT(GetDlgCtrlID(hwnd));
            dis.itemID = index;
            dis.hwndItem = hwnd;
            dis.hDC = hdc;
            dis.rcItem = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            dis.itemData = ULONG_PTR(p.data);
            SendMessageW(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            return;
        }
        RECT tr{r.left + 3, r.top + 1, r.right - 3, r.bottom - 1};
        if (p.icon) {
            // The icon is drawn at 16 by 16, centred in height, and the text starts 18 pixels
            // further right.
            DrawIconEx(hdc, tr.left, tr.top + (tr.bottom - tr.top - 16) / 2, p.icon, 16, 16, 0, nullptr, DI_NORMAL);
            tr.left += 18;
        }
        // "a\tb\tc": left, centred, right parts.
        std::wstring s = p.text;
        std::wstring seg[3];
        int k = 0;
        // The first two tabs move on to the next segment; later tabs stay in the right one as
        // characters. A text starting with two tabs is therefore aligned right. With
        // SBT_NOTABPARSING everything lands in the left segment.
        for (wchar_t c : s) {
            if (c == L'\t' && k < 2 && !(p.type & SBT_NOTABPARSING))
                ++k;
            else
                seg[k] += c;
        }
        const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
        // The three segments share one rectangle and differ only in alignment, each being
        // shortened with an ellipsis on its own. DT_NOPREFIX keeps an ampersand as a plain
        // character.
        for (int j = 0; j < 3; ++j)
            if (!seg[j].empty())
                DrawTextW(hdc, seg[j].c_str(), int(seg[j].size()), &tr,
                          align[j] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    void Paint()
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillSolid(hdc, rc, bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bk);
        HGDIOBJ oldFont = SelectObject(hdc, font ? font : BarFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        if (isSimple) {
            DrawPart(hdc, simple, PartRect(0), SB_SIMPLEID);
        } else {
            for (size_t i = 0; i < parts.size(); ++i) {
                RECT r = PartRect(i);
                if (r.right > r.left)
                    DrawPart(hdc, parts[i], r, UINT(i));
            }
        }
        // The grip comes after the parts, so it lies on top of the last one.
        if (GetWindowLongW(hwnd, GWL_STYLE) & SBARS_SIZEGRIP) {
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HGDIOBJ old = SelectObject(hdc, pen);
            // Draws three diagonals across the bottom right corner, with d at 3, 7 and 11.
            for (int d = 3; d <= 12; d += 4) {
                MoveToEx(hdc, rc.right - d, rc.bottom - 1, nullptr);
                LineTo(hdc, rc.right, rc.bottom - 1 - d);
            }
            // The pen has to leave the DC before it is deleted.
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
        SelectObject(hdc, oldFont);
        EndPaint(hwnd, &ps);
    }

    // Finds the content for an index: SB_SIMPLEID names the simple text in either mode, and an
    // unknown index gives null. The pointer goes into parts, so it must not be kept beyond a
    // change of their number.
    StatusPart* Part(UINT index)
    {
        if (index == SB_SIMPLEID || (isSimple && index == 0xFF))
            return &simple;
        return index < parts.size() ? &parts[index] : nullptr;
    }

    // Repaints one part where possible. In simple mode, or for an index that is not a part, the
    // whole bar is marked instead.
    void InvalidatePart(UINT index)
    {
        if (index < parts.size() && !isSimple) {
            RECT r = PartRect(index);
            InvalidateRect(hwnd, &r, TRUE);
        } else {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFONT:
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(FontMessage(font, msg, wParam, hwnd, lParam));
        case WM_SIZE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case SB_SETPARTS: {
            auto* rights = reinterpret_cast<const int*>(lParam);
            if (wParam == 0 || wParam > 256 || !rights)
                return FALSE;
            // Parts that remain keep their text, icon and type; added ones start empty. A refused
            // count changes nothing.
            parts.resize(wParam);
            for (WPARAM i = 0; i < wParam; ++i)
                parts[i].right = rights[i];
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case SB_GETPARTS: {
            auto* rights = reinterpret_cast<int*>(lParam);
            if (rights)
                for (size_t i = 0; i < parts.size() && i < wParam; ++i)
                    rights[i] = parts[i].right;
            // Returns the full number of parts even if the caller's array took fewer. A null array
            // asks for the number only.
            return LRESULT(parts.size());
        }
        case SB_SETTEXTW: {
            UINT index = LOBYTE(LOWORD(wParam));
            StatusPart* p = Part(index);
            if (!p)
                return FALSE;
            // The low byte of wParam is the part and the next byte its drawing type: 0x0201 sets
            // part 1 with type 0x0200, the raised look.
            p->type = UINT(wParam) & 0xFF00;
            if (p->type & SBT_OWNERDRAW) {
                // For an owner-drawn part lParam is an opaque value handed back to the parent when
                // drawing, so it must not be read as text.
                p->data = lParam;
                p->text.clear();
            } else {
                auto* t = reinterpret_cast<LPCWSTR>(lParam);
                p->text = t ? t : L"";
            }
            InvalidatePart(index);
            return TRUE;
        }
        case SB_GETTEXTW:
        case SB_GETTEXTLENGTHW: {
            StatusPart* p = Part(UINT(wParam));
            if (!p)
                return 0;
            // An owner-drawn part has no text: the text query returns the stored value and the
            // length query a length of 0 with the type.
            if (p->type & SBT_OWNERDRAW)
                return msg == SB_GETTEXTW ? p->data : MAKELONG(0, p->type);
            if (msg == SB_GETTEXTW)
                if (auto* buf = reinterpret_cast<LPWSTR>(lParam)) {
                    // There is no size to check against, so the caller's buffer must hold the text
                    // and a null; SB_GETTEXTLENGTHW tells how much that is. The reply has the
                    // length in the low word and the type in the high word.
                    wmemcpy(buf, p->text.c_str(), p->text.size());
                    buf[p->text.size()] = 0;
                }
            return MAKELONG(p->text.size(), p->type);
        }
        case SB_GETRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || (!isSimple && wParam >= parts.size()))
                return FALSE;
            *r = PartRect(isSimple ? 0 : wParam);
            return TRUE;
        }
        case SB_GETBORDERS: {
            if (auto* b = reinterpret_cast<int*>(lParam)) {
                b[0] = kBorderH;
                b[1] = kBorderV;
                b[2] = kGap;
            }
            return TRUE;
        }
        case SB_SETMINHEIGHT:
            minHeight = int(wParam);
            return 0;
        case SB_SIMPLE:
            isSimple = wParam != 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case SB_ISSIMPLE:
            return isSimple;
        case SB_SETBKCOLOR: {
            COLORREF old = bk;
            bk = COLORREF(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case SB_SETICON:
            if (StatusPart* p = Part(UINT(wParam))) {
                p->icon = reinterpret_cast<HICON>(lParam);
                InvalidatePart(UINT(wParam));
                return TRUE;
            }
            return FALSE;
        case SB_GETICON:
            if (StatusPart* p = Part(UINT(wParam)))
                return reinterpret_cast<LRESULT>(p->icon);
            return 0;
        case SB_SETTIPTEXTW:
            if (StatusPart* p = Part(UINT(wParam)))
                p->tip = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            return 0;
        case SB_GETTIPTEXTW:
            if (StatusPart* p = Part(LOWORD(wParam)))
                if (auto* buf = reinterpret_cast<LPWSTR>(lParam)) {
                    // The high word of wParam is the buffer size in characters, final null
                    // included: 10 allows 9 characters. A size of 0 counts as 1, so just the null
                    // is written.
                    size_t n = std::min(p->tip.size(), size_t(std::max(1, int(HIWORD(wParam)))) - 1);
                    wmemcpy(buf, p->tip.c_str(), n);
                    buf[n] = 0;
                }
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }
};

// ---- rebar --------------------------------------------------------------------------------------------------
struct Band {
    // Fields merged from the insert and set messages. Its fMask collects what has ever been given,
    // and its text pointer is not filled, as the title is copied into text.
    REBARBANDINFOW info{};
    std::wstring text;
    // Result of the last Layout in the bar's client coordinates, empty while the band is hidden.
    RECT rect{};
};

// State of one rebar. Messages that change bands update the list and then call Layout(true), which
// computes the rectangles, moves the child windows and reports a new height to the parent. Paint
// and the rectangle queries read what Layout stored.
struct ReBar {
    HWND hwnd;
    std::vector<Band> bands;
    COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
    REBARINFO barInfo{sizeof(REBARINFO), 0, nullptr};
    HFONT font = nullptr;
    // This and the two fields below are results of Layout; nothing else sets them.
    int height = 0;
    int rows = 0;
    std::vector<int> rowHeights;

    ReBar(HWND h, const CREATESTRUCTW*) : hwnd(h) {}

    // Width of the gripper area, and the space above and below the children of a row.
    static constexpr int kGripper = 8, kMargin = 2;

    bool Hidden(const Band& b) const { return (b.info.fStyle & RBBS_HIDDEN) != 0; }

    // Width to the left of the child. An explicit header size goes first, with out-of-range values
    // such as -1 counted as 0. Otherwise it is 8 with a gripper or 2 without, plus the title and
    // 4: a 30 pixel title with a gripper gives 42.
    int Header(const Band& b) const
    {
        if (b.info.fMask & RBBIM_HEADERSIZE)
            return int(b.info.cxHeader) >= 0 && b.info.cxHeader < 10000 ? int(b.info.cxHeader) : 0;
        bool gripper = (b.info.fStyle & RBBS_GRIPPERALWAYS) || !(b.info.fStyle & RBBS_NOGRIPPER);
        int w = gripper ? kGripper : 2;
        if (!b.text.empty() && !(b.info.fStyle & RBBS_HIDETITLE)) {
            // Measured with the font that Paint uses, so the space matches the title drawn into
            // it.
            HDC dc = GetDC(hwnd);
            HGDIOBJ old = SelectObject(dc, font ? font : BarFont());
            SIZE s{};
            GetTextExtentPoint32W(dc, b.text.c_str(), int(b.text.size()), &s);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
            w += s.cx + 4;
        }
        return w;
    }

    // The minimum height, unless a band of variable height asks for more: minimum 20 and child
    // height 26 give 26, but only with RBBS_VARIABLEHEIGHT.
    int ChildHeight(const Band& b) const
    {
        int h = int(b.info.cyMinChild);
        if ((b.info.fStyle & RBBS_VARIABLEHEIGHT) && b.info.cyChild > UINT(h))
            h = int(b.info.cyChild);
        return h;
    }

    // Rows of visible bands, each band as wide as asked, the last of a row takes the rest.
    void Layout(bool moveChildren)
    {
        RECT rc;
        GetClientRect(hwnd, &rc);
        int width = rc.right - rc.left;
        // Kept so that the end of the method can tell whether the height changed.
        int oldHeight = height;
        rowHeights.clear();
        std::vector<std::vector<size_t>> rowList;
        int x = 0;
        for (size_t i = 0; i < bands.size(); ++i) {
            Band& b = bands[i];
            if (Hidden(b))
                continue;
            int want = Header(b) + int(std::max(b.info.cx, b.info.cxMinChild));
            // In a bar 300 wide, bands wanting 200 and 150 land on two rows, as 350 exceeds 300.
            // The x > 0 test keeps a band that is too wide from leaving an empty row before it,
            // and a bar that has no width yet does not wrap at all.
            if (rowList.empty() || (b.info.fStyle & RBBS_BREAK) || (x > 0 && x + want > width && width > 0)) {
                rowList.emplace_back();
                x = 0;
            }
            rowList.back().push_back(i);
            x += want;
        }
        int y = 0;
        for (auto& row : rowList) {
            int h = 0;
            for (size_t i : row)
                h = std::max(h, ChildHeight(bands[i]));
            // Each row is as high as its tallest child plus both margins: children of 20 and 26
            // give 30.
            h += 2 * kMargin;
            int xx = 0;
            for (size_t k = 0; k < row.size(); ++k) {
                Band& b = bands[row[k]];
                int w = Header(b) + int(std::max(b.info.cx, b.info.cxMinChild));
                // The last band stretches to the edge but never shrinks below its own width: in a
                // bar 300 wide, after a band of 120, one that wants 100 gets 180.
                if (k + 1 == row.size())
                    w = std::max(w, width - xx);
                b.rect = RECT{xx, y, xx + w, y + h};
                xx += w;
            }
            rowHeights.push_back(h);
            y += h;
        }
        // Hidden bands were skipped above, so their old rectangles are cleared here to keep them
        // out of painting and queries.
        for (Band& b : bands)
            if (Hidden(b))
                b.rect = RECT{0, 0, 0, 0};
        rows = int(rowList.size());
        height = y;
        // The query messages pass false to refresh the numbers without moving windows, repainting
        // or notifying the parent.
        if (moveChildren) {
            for (Band& b : bands) {
                HWND child = b.info.hwndChild;
                // The band holds only a handle, and the application may have destroyed the child
                // since.
                if (!child || !IsWindow(child))
                    continue;
                if (Hidden(b)) {
                    ShowWindow(child, SW_HIDE);
                    continue;
                }
                int hdr = Header(b);
                int ch = ChildHeight(b);
                // Centres the child in the row: a child of 20 in a row of 30 starts 5 pixels down.
                int top = b.rect.top + (b.rect.bottom - b.rect.top - ch) / 2;
                // A header wider than the band gives the child a width of 0, not a negative one.
                // The flags leave the stacking order and the activation alone.
                SetWindowPos(child, nullptr, b.rect.left + hdr, top, std::max<int>(0, b.rect.right - b.rect.left - hdr),
                             ch, SWP_NOZORDER | SWP_NOACTIVATE);
                // Shown after it has been placed, so it doesn't flash at its old position, and
                // without being activated.
                if (!IsWindowVisible(child))
                    ShowWindow(child, SW_SHOWNA);
            }
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        // Tells the parent to make room. This is the last step because the parent may resize the
        // bar from its handler, which enters Layout again through WM_SIZE; by then height holds
        // the new value, so an unchanged result sends nothing more.
        if (oldHeight != height && moveChildren) {
            NMHDR nm{hwnd, UINT_PTR(GetDlgCtrlID(hwnd)), RBN_HEIGHTCHANGE};
            SendMessageW(GetParent(hwnd), WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
        }
    }

    // Paints the background, grippers, titles and dividers from the rectangles of the last Layout.
    // The child windows paint themselves.
    void Paint()
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Band colours are ignored, as with visual styles: the bar has the face colour.
        FillSolid(hdc, rc, bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : bk);
        HGDIOBJ oldFont = SelectObject(hdc, font ? font : BarFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, fg == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : fg);
        bool borders = (GetWindowLongW(hwnd, GWL_STYLE) & RBS_BANDBORDERS) != 0;
        for (const Band& b : bands) {
            if (Hidden(b) || IsRectEmpty(&b.rect))
                continue;
            // Must follow the same rules as Header, which reserves the space for the gripper and
            // the title. A band with an explicit header size gets no gripper.
            bool gripper = !(b.info.fMask & RBBIM_HEADERSIZE) &&
                           ((b.info.fStyle & RBBS_GRIPPERALWAYS) || !(b.info.fStyle & RBBS_NOGRIPPER));
            if (gripper)
                Frame3D(hdc, RECT{b.rect.left + 2, b.rect.top + 2, b.rect.left + 5, b.rect.bottom - 2}, true);
            if (!b.text.empty() && !(b.info.fStyle & RBBS_HIDETITLE)) {
                RECT tr{b.rect.left + (gripper ? kGripper : 2), b.rect.top, b.rect.right, b.rect.bottom};
                DrawTextW(hdc, b.text.c_str(), int(b.text.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            }
            // The divider belongs between bands, so a band that reaches the bar's right edge has
            // none.
            if (borders && b.rect.right < rc.right) {
                FillSolid(hdc, RECT{b.rect.right - 2, b.rect.top + 1, b.rect.right - 1, b.rect.bottom - 1},
                          GetSysColor(COLOR_BTNSHADOW));
                FillSolid(hdc, RECT{b.rect.right - 1, b.rect.top + 1, b.rect.right, b.rect.bottom - 1},
                          GetSysColor(COLOR_BTNHIGHLIGHT));
            }
        }
        SelectObject(hdc, oldFont);
        EndPaint(hwnd, &ps);
    }

    // Merges the fields named in the caller's mask into the band and leaves the others alone. It
    // does not lay out the bar; the caller does that once the band is in the list.
    void Set(Band& b, const REBARBANDINFOW* p)
    {
        UINT m = p->fMask;
        // The mask is added up, not replaced, because Header and Paint use it to see whether a
        // header size was ever given.
        b.info.fMask |= m;
        if (m & RBBIM_STYLE)
            b.info.fStyle = p->fStyle;
        if (m & RBBIM_COLORS) {
            b.info.clrFore = p->clrFore;
            b.info.clrBack = p->clrBack;
        }
        if (m & RBBIM_TEXT)
            b.text = p->lpText ? p->lpText : L"";
        if (m & RBBIM_IMAGE)
            b.info.iImage = p->iImage;
        if (m & RBBIM_CHILD) {
            HWND old = b.info.hwndChild;
            b.info.hwndChild = p->hwndChild;
            // The replaced child is hidden but not destroyed, since it still belongs to the
            // application.
            if (old && old != p->hwndChild && IsWindow(old))
                ShowWindow(old, SW_HIDE);
            // The child must be a child of the bar, because Layout places it in the bar's client
            // coordinates. Its notifications then arrive at the bar, and Proc passes them on.
            if (p->hwndChild && GetParent(p->hwndChild) != hwnd)
                SetParent(p->hwndChild, hwnd);
        }
        if (m & RBBIM_CHILDSIZE) {
            b.info.cxMinChild = p->cxMinChild;
            b.info.cyMinChild = p->cyMinChild;
            // Callers may pass an older, shorter structure. The last three fields are read only if
            // cbSize shows that the structure reaches through cyIntegral.
            if (p->cbSize >= offsetof(REBARBANDINFOW, cyIntegral) + sizeof(UINT)) {
                b.info.cyChild = p->cyChild;
                b.info.cyMaxChild = p->cyMaxChild;
                b.info.cyIntegral = p->cyIntegral;
            }
        }
        if (m & RBBIM_SIZE)
            b.info.cx = p->cx;
        if (m & RBBIM_BACKGROUND)
            b.info.hbmBack = p->hbmBack;
        if (m & RBBIM_ID)
            b.info.wID = p->wID;
        if (m & RBBIM_IDEALSIZE)
            b.info.cxIdeal = p->cxIdeal;
        if (m & RBBIM_LPARAM)
            b.info.lParam = p->lParam;
        if (m & RBBIM_HEADERSIZE)
            b.info.cxHeader = p->cxHeader;
    }

    // Fills in only the fields the caller's mask asks for. The width and the header size are the
    // effective values and may differ from what Set stored.
    void Get(const Band& b, REBARBANDINFOW* p) const
    {
        UINT m = p->fMask;
        if (m & RBBIM_STYLE)
            p->fStyle = b.info.fStyle;
        if (m & RBBIM_COLORS) {
            p->clrFore = b.info.clrFore;
            p->clrBack = b.info.clrBack;
        }
        // The text needs a buffer and its size; it is cut to leave room for the final null.
        if ((m & RBBIM_TEXT) && p->lpText && p->cch > 0) {
            size_t n = std::min(b.text.size(), size_t(p->cch) - 1);
            wmemcpy(p->lpText, b.text.c_str(), n);
            p->lpText[n] = 0;
        }
        if (m & RBBIM_IMAGE)
            p->iImage = b.info.iImage;
        if (m & RBBIM_CHILD)
            p->hwndChild = b.info.hwndChild;
        if (m & RBBIM_CHILDSIZE) {
            p->cxMinChild = b.info.cxMinChild;
            p->cyMinChild = b.info.cyMinChild;
            p->cyChild = b.info.cyChild;
            p->cyMaxChild = b.info.cyMaxChild;
            p->cyIntegral = b.info.cyIntegral;
        }
        // Gives the width from the last layout, and the requested width when the band has none,
        // for instance while hidden.
        if (m & RBBIM_SIZE)
            p->cx = UINT(b.rect.right - b.rect.left) ? UINT(b.rect.right - b.rect.left) : b.info.cx;
        if (m & RBBIM_BACKGROUND)
            p->hbmBack = b.info.hbmBack;
        if (m & RBBIM_ID)
            p->wID = b.info.wID;
        if (m & RBBIM_IDEALSIZE)
            p->cxIdeal = b.info.cxIdeal;
        if (m & RBBIM_LPARAM)
            p->lParam = b.info.lParam;
        if (m & RBBIM_HEADERSIZE)
            p->cxHeader = UINT(Header(b));
    }

    // Handles the rebar messages. Each case that adds, removes, moves or alters a band ends with
    // Layout(true); a new case of that kind needs it too, or children and rectangles would stay as
    // they were.
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFONT:
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(FontMessage(font, msg, wParam, hwnd, lParam));
        case WM_SIZE:
            Layout(true);
            return 0;
        case WM_NOTIFY:
        case WM_COMMAND:
            // Children of the bands talk to the bar's parent, as they would without the bar.
            return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
        case RB_INSERTBANDW: {
            auto* p = reinterpret_cast<const REBARBANDINFOW*>(lParam);
            if (!p)
                return FALSE;
            Band b;
            b.info.cbSize = sizeof(REBARBANDINFOW);
            Set(b, p);
            // An index of -1 or one past the end appends the band.
            size_t at = int(wParam) < 0 || wParam > bands.size() ? bands.size() : wParam;
            bands.insert(bands.begin() + long(at), std::move(b));
            Layout(true);
            return TRUE;
        }
        case RB_SETBANDINFOW: {
            auto* p = reinterpret_cast<const REBARBANDINFOW*>(lParam);
            if (!p || wParam >= bands.size())
                return FALSE;
            Set(bands[wParam], p);
            Layout(true);
            return TRUE;
        }
        case RB_GETBANDINFOW: {
            auto* p = reinterpret_cast<REBARBANDINFOW*>(lParam);
            if (!p || wParam >= bands.size())
                return FALSE;
            Get(bands[wParam], p);
            return TRUE;
        }
        case RB_DELETEBAND:
            if (wParam >= bands.size())
                return FALSE;
            // The band goes but its window stays alive, hidden and still a child of the bar, for
            // the application to reuse or destroy.
            if (HWND c = bands[wParam].info.hwndChild; c && IsWindow(c))
                ShowWindow(c, SW_HIDE);
            bands.erase(bands.begin() + long(wParam));
            Layout(true);
            return TRUE;
        case RB_SHOWBAND: {
            if (wParam >= bands.size())
                return FALSE;
            UINT& st = bands[wParam].info.fStyle;
            if (lParam)
                st &= ~UINT(RBBS_HIDDEN);
            else
                st |= RBBS_HIDDEN;
            bands[wParam].info.fMask |= RBBIM_STYLE;
            Layout(true);
            return TRUE;
        }
        case RB_MOVEBAND: {
            if (wParam >= bands.size() || size_t(lParam) >= bands.size())
                return FALSE;
            Band b = bands[wParam];
            // lParam is the position after the band was taken out: moving band 0 of A B C D to 2
            // leaves B C D, and inserting at 2 gives B C A D.
            bands.erase(bands.begin() + long(wParam));
            bands.insert(bands.begin() + long(lParam), b);
            Layout(true);
            return TRUE;
        }
        case RB_GETBANDCOUNT:
            return LRESULT(bands.size());
        case RB_GETROWCOUNT:
            Layout(false);
            return rows;
        case RB_GETROWHEIGHT: {
            // Lays out first so that the answer fits the current width. wParam is a band index,
            // and the band's own height serves as the row height because bands of a row share it.
            Layout(false);
            if (wParam >= bands.size() || Hidden(bands[wParam]))
                return 0;
            return bands[wParam].rect.bottom - bands[wParam].rect.top;
        }
        case RB_GETBARHEIGHT:
            Layout(false);
            return height;
        case RB_GETRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || wParam >= bands.size())
                return FALSE;
            Layout(false);
            *r = bands[wParam].rect;
            return TRUE;
        }
        case RB_GETBANDBORDERS: {
            // Left is the whole header; top and bottom are the margins that Layout adds around the
            // child.
            if (auto* r = reinterpret_cast<RECT*>(lParam); r && wParam < bands.size())
                *r = RECT{Header(bands[wParam]), kMargin, 0, kMargin};
            return 0;
        }
        case RB_IDTOINDEX:
            // The first band with the id wins; -1 means there is none.
            for (size_t i = 0; i < bands.size(); ++i)
                if (bands[i].info.wID == UINT(wParam))
                    return LRESULT(i);
            return -1;
        case RB_SETBKCOLOR: {
            COLORREF old = bk;
            bk = COLORREF(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case RB_GETBKCOLOR:
            return bk;
        case RB_SETTEXTCOLOR: {
            COLORREF old = fg;
            fg = COLORREF(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case RB_GETTEXTCOLOR:
            return fg;
        case RB_SETBARINFO:
            // Only the image list handle is taken over and handed back; the other fields of the
            // structure are not looked at.
            if (auto* p = reinterpret_cast<const REBARINFO*>(lParam))
                barInfo.himl = p->himl;
            return TRUE;
        case RB_GETBARINFO:
            if (auto* p = reinterpret_cast<REBARINFO*>(lParam))
                p->himl = barInfo.himl;
            return TRUE;
        case RB_SIZETORECT:
            Layout(true);
            return TRUE;
        case RB_MINIMIZEBAND:
        case RB_MAXIMIZEBAND:
        case RB_SETPARENT:
        case RB_GETTOOLTIPS:
        case RB_SETTOOLTIPS:
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    }
};

} // namespace

// Window procedure for the tool bar class. The three procedures differ only in the state type that
// ControlProc creates and calls.
LRESULT CALLBACK ToolbarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Toolbar>(h, msg, wParam, lParam);
}

LRESULT CALLBACK StatusBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<StatusBar>(h, msg, wParam, lParam);
}

LRESULT CALLBACK ReBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ReBar>(h, msg, wParam, lParam);
}

} // namespace platform::ui::frame
