// The tooltip control (tooltips_class32): a top-level, non-activating popup drawn
// with GDI (plain or TTS_BALLOON). Tools are rectangles of windows or whole
// windows (TTF_IDISHWND); the mouse over them reaches the control through
// TTM_RELAYEVENT (what CToolTipCtrl::RelayEvent sends from PreTranslateMessage)
// or by subclassing the tool window (TTF_SUBCLASS). Delays run on timers;
// tracking tips (TTF_TRACK) show where TTM_TRACKPOSITION puts them.
#include "ui/cc/cc_internal.h"

#include "gdi/gdi_internal.h"

#include <QFontMetrics>

#include <vector>

// From the resource area: a tool's text may be a string resource.
__attribute__((weak)) int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

namespace platform::ui::cc {

namespace {

// Shows the text of one tool at a time in a popup window. Mouse messages reach relay(), sent by
// the program or forwarded by SubclassProc(); it finds the tool and starts a timer, and WM_TIMER
// then calls show(), which gets the text, sizes and places the window and starts the timers that
// lead to hide(). Tracking tips skip relay() and the timers. current_, pending_ and hot_ are
// indices into tools_, so removing a tool must renumber them. show() and paint() use the same
// paddings and measure(), and have to agree.
constexpr UINT_PTR kInitialTimer = 1;
// Started by show(); when it fires, the tip goes away although the mouse is still on the tool.
constexpr UINT_PTR kAutoPopTimer = 2;
// Polls the cursor while a tip is up, because no mouse move is relayed once the mouse is over a
// window that does not relay.
constexpr UINT_PTR kLeaveTimer = 3;
// Properties on a subclassed window. SubclassProc() has no object to consult and finds the former
// procedure and the tip window through them.
const wchar_t kTipOrigProp[] = L"CcTipOrigProc";
const wchar_t kTipOwnerProp[] = L"CcTipOwner";

// One registered tool, identified by hwnd and id together. Its text comes from one of three
// sources: text, resource or callback.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    // A number chosen by the program or, with TTF_IDISHWND, the handle of the window that is the
    // tool.
    UINT_PTR id = 0;
    // In client coordinates of hwnd; not looked at for tools with TTF_IDISHWND.
    RECT rect{};
    HINSTANCE hinst = nullptr;
    std::wstring text;
    LPWSTR resource = nullptr;  // MAKEINTRESOURCE text
    // The owner is asked with TTN_GETDISPINFOW each time the text is needed, until it answers with
    // TTF_DI_SETITEM.
    bool callback = false;
    LPARAM lParam = 0;
};

// Declared ahead because subclass() and unsubclass() compare window procedures with its address.
LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The state of one tip window. Several fields guard against parents that change the tools while
// they handle a notification, so indices are checked again after such calls.
class ToolTip : public Control {
public:
    ToolTip(HWND h, const CREATESTRUCTW* cs) : Control(h, cs) {}
    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<Tool> tools_;
    bool active_ = true;
    int initial_ = -1, autopop_ = -1, reshow_ = -1;  // -1: from the double-click time
    // Zero or less means no wrapping, so that lines break just at line feeds.
    int maxWidth_ = -1;
    // CLR_DEFAULT is resolved when painting or when asked, so a change of the system colours is
    // picked up.
    COLORREF bk_ = CLR_DEFAULT, fg_ = CLR_DEFAULT;
    RECT margin_{0, 0, 0, 0};
    std::wstring title_;
    UINT titleIcon_ = TTI_NONE;
    int current_ = -1;    // tool being shown
    int pending_ = -1;    // tool waiting for the initial delay
    int hot_ = -1;        // tool under the mouse (relayed)
    bool suppressed_ = false;  // a click hides the tip until the mouse leaves the tool
    DWORD lastHide_ = 0;
    // True while a TTF_TRACK tip is switched on; relay() then ignores the mouse.
    bool tracking_ = false;
    POINT trackPos_{0, 0};
    // The text as fetched by show(), so that repainting does not ask the owner again.
    std::wstring shownText_;
    // The point the balloon refers to, relative to the window's corner.
    POINT stem_{0, 0};
    bool stemUp_ = true;  // balloon stem on the top edge

    int delay(int which) const;
    bool matches(const Tool& t, const TOOLINFOW* ti) const;
    int find(const TOOLINFOW* ti) const;
    void fillInfo(const Tool& t, TOOLINFOW* ti) const;
    void apply(Tool& t, const TOOLINFOW* ti);
    int toolAt(HWND h, POINT clientPt) const;
    bool cursorInTool(int i) const;
    std::wstring textOf(int i);
    void subclass(HWND h);
    void unsubclass(HWND h);
    void relay(const MSG* m);
    void show(int i, bool track);
    void hide();
    SIZE measure(const std::wstring& text, HDC hdc, std::vector<std::wstring>* lines) const;
    void paint();
    bool balloon() const { return Style() & TTS_BALLOON; }
};

// Unset delays derive from the double-click time: at 500 ms a tip appears after 500, stays for
// 5000, and follows on from another tip after 100.
int ToolTip::delay(int which) const
{
    int base = int(GetDoubleClickTime());
    switch (which) {
    case TTDT_INITIAL: return initial_ >= 0 ? initial_ : base;
    case TTDT_AUTOPOP: return autopop_ >= 0 ? autopop_ : base * 10;
    case TTDT_RESHOW: return reshow_ >= 0 ? reshow_ : base / 5;
    default: return base;
    }
}

bool ToolTip::matches(const Tool& t, const TOOLINFOW* ti) const
{
    return t.hwnd == ti->hwnd && t.id == ti->uId;
}

// Returns -1 for a null ti as well as for an unknown tool, so callers may use ti once the index is
// not negative.
int ToolTip::find(const TOOLINFOW* ti) const
{
    if (!ti)
        return -1;
    for (size_t i = 0; i < tools_.size(); ++i)
        if (matches(tools_[i], ti))
            return int(i);
    return -1;
}

// Overwrites the whole record, clearing the text sources first so that an old string cannot
// survive next to a new resource or callback.
void ToolTip::apply(Tool& t, const TOOLINFOW* ti)
{
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    t.hinst = ti->hinst;
    // Older, shorter versions of the structure end before lParam, so the size the caller states
    // decides whether it may be read.
    t.lParam = ti->cbSize >= TTTOOLINFOW_V2_SIZE ? ti->lParam : 0;
    t.callback = IsCallbackText(ti->lpszText);
    t.resource = nullptr;
    t.text.clear();
    if (!t.callback && ti->lpszText) {
        // A small number in place of a pointer is a string resource id; it must be told apart
        // before the pointer is read as text.
        if (IS_INTRESOURCE(ti->lpszText))
            t.resource = ti->lpszText;
        else
            t.text = ti->lpszText;
    }
}

void ToolTip::fillInfo(const Tool& t, TOOLINFOW* ti) const
{
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.hinst;
    if (ti->cbSize >= TTTOOLINFOW_V2_SIZE)
        ti->lParam = t.lParam;
    // Callback and resource tools report their marker or id, not the text it leads to;
    // TTM_GETTEXTW resolves it.
    if (t.callback)
        ti->lpszText = LPSTR_TEXTCALLBACKW;
    else if (t.resource)
        ti->lpszText = t.resource;
    else if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && !IsCallbackText(ti->lpszText))
        std::wcscpy(ti->lpszText, t.text.c_str());
}

// The first match wins, so among overlapping rectangles the tool added earlier is found. Tracking
// tools are left out, as the mouse does not control them.
int ToolTip::toolAt(HWND h, POINT pt) const
{
    for (size_t i = 0; i < tools_.size(); ++i) {
        const Tool& t = tools_[i];
        if (t.flags & TTF_TRACK)
            continue;
        if (t.flags & TTF_IDISHWND) {
            // A tool that is a whole window matches on the handle alone; the point does not
            // matter.
            if (reinterpret_cast<HWND>(t.id) == h)
                return int(i);
        } else if (t.hwnd == h && PtInRect(&t.rect, pt)) {
            return int(i);
        }
    }
    return -1;
}

// Looks at where the cursor is now rather than at the last relayed message, so that the timers
// notice a mouse that left unseen. A tool whose window is gone counts as not hit.
bool ToolTip::cursorInTool(int i) const
{
    if (i < 0 || i >= int(tools_.size()))
        return false;
    const Tool& t = tools_[size_t(i)];
    POINT pt;
    GetCursorPos(&pt);
    HWND w = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
    if (!IsWindow(w))
        return false;
    RECT r{};
    if (t.flags & TTF_IDISHWND) {
        GetWindowRect(w, &r);
        return PtInRect(&r, pt);
    }
    // The rectangle is in client coordinates, so the cursor is converted; for whole windows above,
    // both are compared in screen coordinates.
    ScreenToClient(w, &pt);
    return PtInRect(&t.rect, pt);
}

// Resolves the tool's text from its source. For callback tools this runs the owner's code, which
// may change tools_, so callers have to check i again afterwards.
std::wstring ToolTip::textOf(int i)
{
    Tool& t = tools_[size_t(i)];
    if (t.resource) {
        WCHAR buf[1024] = {};
        // LoadStringW is a weak symbol whose address is null when nothing defines it; the text is
        // then empty.
        if (LoadStringW && LoadStringW(t.hinst, UINT(reinterpret_cast<ULONG_PTR>(t.resource)), buf, 1024) > 0)
            return buf;
        return std::wstring();
    }
    if (!t.callback)
        return t.text;
    NMTTDISPINFOW di{};
    // The owner may write into the small buffer or point lpszText at a string of its own; both are
    // read the same way below.
    di.lpszText = di.szText;
    di.hinst = nullptr;
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    di.hdr.hwndFrom = hwnd;
    di.hdr.idFrom = t.id;
    di.hdr.code = TTN_GETDISPINFOW;
    HWND to = t.hwnd;
    // Copied before the message goes out, because t may refer to a moved or deleted record once
    // the handler has run.
    UINT_PTR id = t.id;
    if (to && IsWindow(to))
        SendMessageW(to, WM_NOTIFY, WPARAM(id), reinterpret_cast<LPARAM>(&di));
    std::wstring text;
    // The owner may also answer with a resource id, which counts only together with a module in
    // hinst.
    if (di.lpszText && IS_INTRESOURCE(di.lpszText) && di.hinst) {
        WCHAR buf[1024] = {};
        if (LoadStringW && LoadStringW(di.hinst, UINT(reinterpret_cast<ULONG_PTR>(di.lpszText)), buf, 1024) > 0)
            text = buf;
    } else if (di.lpszText && !IS_INTRESOURCE(di.lpszText) && !IsCallbackText(di.lpszText)) {
        text = di.lpszText;
    }
    // The owner asks for the answer to be kept, so it becomes fixed text and no further request is
    // sent. Index and id are compared again in case the handler removed tools.
    if ((di.uFlags & TTF_DI_SETITEM) && i < int(tools_.size()) && tools_[size_t(i)].id == id) {
        tools_[size_t(i)].text = text;
        tools_[size_t(i)].callback = false;
    }
    return text;
}

// Puts SubclassProc() in front of the window's procedure, once per window however many tools it
// carries.
void ToolTip::subclass(HWND h)
{
    if (!h || !IsWindow(h))
        return;
    // A second installation would record SubclassProc() as its own predecessor, and each message
    // would then call it without end.
    if (GetWindowLongPtrW(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc))
        return;
    LONG_PTR orig = SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
    SetPropW(h, kTipOrigProp, reinterpret_cast<HANDLE>(orig));
    SetPropW(h, kTipOwnerProp, reinterpret_cast<HANDLE>(hwnd));
}

// Call this after the tool has left tools_: the loop keeps the subclassing while a listed tool
// still needs it, and would find the one being removed.
void ToolTip::unsubclass(HWND h)
{
    if (!h || !IsWindow(h))
        return;
    for (const Tool& t : tools_) {
        HWND w = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
        if ((t.flags & TTF_SUBCLASS) && w == h)
            return;  // still used by another tool
    }
    if (GetWindowLongPtrW(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc))
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(h, kTipOrigProp)));
    RemovePropW(h, kTipOrigProp);
    RemovePropW(h, kTipOwnerProp);
}

// Turns relayed mouse messages into a pending, shown or hidden tip. It does nothing while the
// control is inactive or a tracking tip is on.
void ToolTip::relay(const MSG* m)
{
    if (!m || !active_ || tracking_)
        return;
    switch (m->message) {
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
        int i = toolAt(m->hwnd, pt);
        // Moving to another tool, or off all of them, ends the suppression left by a click or a
        // timeout.
        if (i != hot_) {
            suppressed_ = false;
            hot_ = i;
        }
        if (i < 0) {
            if (current_ >= 0)
                hide();
            pending_ = -1;
            KillTimer(hwnd, kInitialTimer);
            return;
        }
        // Moves within the tool whose tip is up leave it alone and do not restart its timers.
        if (suppressed_ || i == current_)
            return;
        if (current_ >= 0) {
            // Moving between tools: the next tip follows after the shorter reshow delay.
            hide();
        }
        pending_ = i;
        // The unsigned difference stays right when the tick count wraps round. With 500 ms
        // defaults, a tip hidden 200 ms ago lets the next one come after 100 ms instead of 500.
        bool recent = GetTickCount() - lastHide_ < DWORD(delay(TTDT_INITIAL));
        // Setting a timer that is already running restarts it, so the tip waits until the mouse
        // has rested for the full delay.
        SetTimer(hwnd, kInitialTimer, UINT(recent ? delay(TTDT_RESHOW) : delay(TTDT_INITIAL)), nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        if (current_ >= 0 || pending_ >= 0) {
            hide();
            pending_ = -1;
            KillTimer(hwnd, kInitialTimer);
        }
        // Set even when no tip was up or pending, so that a click also prevents the tip that would
        // have followed.
        suppressed_ = true;
        return;
    default:
        return;
    }
}

// Splits and wraps the text and returns the size of the block. The caller must have selected the
// tip's font into hdc; lines may be null when the size is enough.
SIZE ToolTip::measure(const std::wstring& text, HDC hdc, std::vector<std::wstring>* lines) const
{
    // Lines split at '\n' (and "\r\n"); with a maximum width, words wrap.
    std::vector<std::wstring> out;
    std::wstring cur;
    auto flush = [&] {
        out.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            flush();
            continue;
        }
        if (c == L'&' && !(Style() & TTS_NOPREFIX)) {
            // Handles mnemonic marks: a doubled ampersand becomes one and a single one disappears,
            // so "Save && &exit" reads "Save & exit". TTS_NOPREFIX keeps them all.
            if (i + 1 < text.size() && text[i + 1] == L'&')
                cur += L'&', ++i;
            continue;
        }
        cur += c;
    }
    // The last line has no line feed after it and would otherwise be lost.
    flush();
    int limit = maxWidth_ > 0 ? maxWidth_ : 0;
    std::vector<std::wstring> wrapped;
    for (const std::wstring& line : out) {
        if (!limit) {
            wrapped.push_back(line);
            continue;
        }
        std::wstring rest = line;
        while (!rest.empty()) {
            SIZE sz{};
            int fit = 0;
            GetTextExtentExPointW(hdc, rest.c_str(), int(rest.size()), limit, &fit, nullptr, &sz);
            if (fit >= int(rest.size())) {
                wrapped.push_back(rest);
                break;
            }
            // Takes at least one character each round; with a limit narrower than a glyph the loop
            // would not end.
            fit = std::max(fit, 1);
            // Break at the last space within the fit, else anywhere (Chinese text has no spaces).
            size_t cut = rest.rfind(L' ', size_t(fit));
            // The search includes the character just past the fit, so a word that ends exactly at
            // the limit stays on the line. For "hello world foo", a fit of 11 gives "hello world"
            // and a fit of 8 gives "hello".
            size_t take = (cut != std::wstring::npos && cut > 0) ? cut : size_t(fit);
            wrapped.push_back(rest.substr(0, take));
            rest = rest.substr(take);
            // Drops the spaces at the break so that the next line starts with a word.
            while (!rest.empty() && rest[0] == L' ')
                rest.erase(0, 1);
        }
    }
    SIZE total{0, 0};
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc, &tm);
    for (const std::wstring& l : wrapped) {
        SIZE sz{};
        GetTextExtentPoint32W(hdc, l.c_str(), int(l.size()), &sz);
        // The widest line sets the width; the height grows by one font height per line.
        total.cx = std::max(total.cx, sz.cx);
        total.cy += tm.tmHeight;
    }
    if (lines)
        *lines = wrapped;
    return total;
}

// Shows tool i, or refreshes it when its tip is already up. Runs the owner's code twice, for
// callback text and for TTN_SHOW. track selects the program's position and leaves out the timers.
void ToolTip::show(int i, bool track)
{
    if (i < 0 || i >= int(tools_.size()))
        return;
    current_ = i;
    pending_ = -1;
    shownText_ = textOf(i);
    // Checked again because fetching the text may have removed tools. A title alone is enough to
    // show a tip; with neither text nor title, nothing is current.
    if (i >= int(tools_.size()) || (shownText_.empty() && title_.empty())) {
        current_ = -1;
        return;
    }
    const Tool& t = tools_[size_t(i)];
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, FontHandle());
    SIZE text = measure(shownText_, hdc, nullptr);
    SIZE titleSize{0, 0};
    if (!title_.empty()) {
        // Measures with the same bold variant of the control's font that paint() uses for the
        // title.
        LOGFONTW lf = platform::gdi::LogFontOf(FontHandle());
        lf.lfWeight = FW_BOLD;
        HFONT bold = CreateFontIndirectW(&lf);
        SelectObject(hdc, bold);
        GetTextExtentPoint32W(hdc, title_.c_str(), int(title_.size()), &titleSize);
        SelectObject(hdc, FontHandle());
        DeleteObject(bold);
        if (titleIcon_ != TTI_NONE)
            titleSize.cx += 20;
        // Leaves room for the 16 pixel icon even with a small font, plus 4 below; paint() moves
        // down by the same amount.
        titleSize.cy = std::max<LONG>(titleSize.cy, 16) + 4;
    }
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    // paint() repeats these paddings and the 12 pixel stem; changing them here alone would put the
    // text off its place.
    int padX = balloon() ? 10 : 3, padY = balloon() ? 8 : 2;
    int stemH = balloon() ? 12 : 0;
    // The final 2 is the frame. For text of 100 by 13 without title or margins, a plain tip is 108
    // by 19 and a balloon 122 by 43, stem included.
    int w = std::max(text.cx, titleSize.cx) + 2 * padX + margin_.left + margin_.right + 2;
    int h = text.cy + titleSize.cy + 2 * padY + margin_.top + margin_.bottom + 2 + stemH;
    POINT at;
    if (track) {
        at = trackPos_;
    } else {
        GetCursorPos(&at);
        if (t.flags & TTF_CENTERTIP) {
            RECT r{};
            HWND tw = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
            if (t.flags & TTF_IDISHWND) {
                GetWindowRect(tw, &r);
            } else {
                r = t.rect;
                // Converts the rectangle to screen coordinates, treated as its two corner points.
                MapWindowPoints(tw, nullptr, reinterpret_cast<POINT*>(&r), 2);
            }
            at = POINT{(r.left + r.right) / 2, r.bottom};
        } else if (!balloon()) {
            // Puts the tip below the pointer so that it is not covered: a 32 pixel cursor moves it
            // down by 21.
            at.y += GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
        }
    }
    int x, y;
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (balloon()) {
        // The stem points at the position: the balloon hangs below it (above near the bottom).
        stemUp_ = at.y + h <= screen.bottom;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the tip is wider than the screen.
        x = std::clamp<int>(at.x - 24, screen.left, std::max<int>(screen.left, screen.right - w));
        y = stemUp_ ? at.y : at.y - h;
        // Records where the target lies after the clamping. On a 1920 pixel screen, a 122 wide
        // balloon for x = 1900 moves to 1798, so the stem's position becomes 102 instead of the
        // usual 24.
        stem_ = POINT{at.x - x, stemUp_ ? 0 : h - 1};
    } else {
        x = (t.flags & TTF_CENTERTIP) ? at.x - w / 2 : at.x;
        y = at.y;
        if (track && !(t.flags & TTF_ABSOLUTE)) {
            x = at.x;
            y = at.y;
        }
        x = std::clamp<int>(x, screen.left, std::max<int>(screen.left, screen.right - w));
        // A tip that would pass the lower edge goes above the position: height 19 at y = 1070 on a
        // 1080 pixel screen moves to 1049.
        if (y + h > screen.bottom)
            y = std::max<int>(screen.top, at.y - h - 2);
    }
    NMHDR nm{};
    nm.hwndFrom = hwnd;
    nm.idFrom = t.id;
    nm.code = TTN_SHOW;
    LRESULT moved = 0;
    // Sent before the window appears. A nonzero answer means that the owner has placed the tip
    // itself.
    if (t.hwnd && IsWindow(t.hwnd))
        moved = SendMessageW(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&nm));
    if (!IsWindow(hwnd))
        return;
    if (balloon()) {
        // Only the body and the stem are the window.
        int top = stemUp_ ? stemH : 0, bottom = stemUp_ ? h : h - stemH;
        HRGN rgn = CreateRoundRectRgn(0, top, w + 1, bottom + 1, 12, 12);
        int sx = std::clamp<int>(stem_.x, 14, w - 30);
        POINT tri[3] = {{sx, stemUp_ ? top + 1 : bottom - 1}, {sx, stemUp_ ? 0 : h}, {sx + 15, stemUp_ ? top + 1 : bottom - 1}};
        HRGN stem = CreatePolygonRgn(tri, 3, WINDING);
        CombineRgn(rgn, rgn, stem, RGN_OR);
        DeleteObject(stem);
        // The system owns the region from here on, so rgn is not deleted, unlike the stem's
        // region.
        SetWindowRgn(hwnd, rgn, TRUE);
    }
    if (moved) {
        // Applies just the size and keeps the position that the owner chose.
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, w, h, SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        SetWindowPos(hwnd, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    // A tracking tip has no timeout and ignores the cursor; it stays until the program switches it
    // off.
    if (!track) {
        SetTimer(hwnd, kAutoPopTimer, UINT(delay(TTDT_AUTOPOP)), nullptr);
        SetTimer(hwnd, kLeaveTimer, 100, nullptr);
    }
}

// Stops the timers and takes the tip down. When the window is not visible no TTN_POP is sent and
// lastHide_ stays, so calling it without a tip does not shorten the next delay.
void ToolTip::hide()
{
    KillTimer(hwnd, kAutoPopTimer);
    KillTimer(hwnd, kLeaveTimer);
    int was = current_;
    // Cleared before the notification, so that an owner asking for the current tool learns that
    // there is none.
    current_ = -1;
    if (IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_HIDE);
        lastHide_ = GetTickCount();
        if (was >= 0 && was < int(tools_.size())) {
            const Tool& t = tools_[size_t(was)];
            NMHDR nm{};
            nm.hwndFrom = hwnd;
            nm.idFrom = t.id;
            nm.code = TTN_POP;
            if (t.hwnd && IsWindow(t.hwnd))
                SendMessageW(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&nm));
        }
    }
}

// Draws from shownText_ and the geometry that show() left behind; it sends the owner nothing.
void ToolTip::paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    COLORREF bk = bk_ == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : bk_;
    COLORREF fg = fg_ == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : fg_;
    HBRUSH bkBrush = CreateSolidBrush(bk);
    RECT body = rc;
    if (balloon()) {
        // The balloon: a rounded body with a stem towards the tool.
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        // The 12 pixel strip on the stem's side stays outside the body, as in the window region.
        if (stemUp_)
            body.top += 12;
        else
            body.bottom -= 12;
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
        HGDIOBJ op = SelectObject(hdc, pen), ob = SelectObject(hdc, bkBrush);
        RoundRect(hdc, body.left, body.top, body.right, body.bottom, 12, 12);
        int sx = std::clamp<int>(stem_.x, 14, rc.right - 30);
        POINT tri[3];
        if (stemUp_) {
            tri[0] = {sx, body.top + 1};
            tri[1] = {sx, rc.top};
            tri[2] = {sx + 14, body.top + 1};
        } else {
            tri[0] = {sx, body.bottom - 2};
            tri[1] = {sx, rc.bottom - 1};
            tri[2] = {sx + 14, body.bottom - 2};
        }
        Polygon(hdc, tri, 3);
        // Cover the body's edge under the stem's base.
        HPEN bkPen = CreatePen(PS_SOLID, 1, bk);
        SelectObject(hdc, bkPen);
        // Redraws the part of the outline between body and stem in the background colour, so that
        // the two look like one shape.
        int by = stemUp_ ? body.top : body.bottom - 1;
        MoveToEx(hdc, sx + 1, by, nullptr);
        LineTo(hdc, sx + 14, by);
        SelectObject(hdc, op);
        SelectObject(hdc, ob);
        DeleteObject(pen);
        DeleteObject(bkPen);
    } else {
        FillRect(hdc, &rc, bkBrush);
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(hdc, &rc, frame);
        DeleteObject(frame);
    }
    DeleteObject(bkBrush);
    int padX = balloon() ? 10 : 3, padY = balloon() ? 8 : 2;
    // One pixel for the frame, then padding and margin, the same sum that show() added to the
    // size.
    int x = body.left + 1 + padX + margin_.left, y = body.top + 1 + padY + margin_.top;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, fg);
    if (!title_.empty()) {
        int tx = x;
        if (titleIcon_ != TTI_NONE) {
            COLORREF ic = titleIcon_ == TTI_ERROR || titleIcon_ == TTI_ERROR_LARGE ? RGB(200, 30, 30)
                          : titleIcon_ == TTI_WARNING || titleIcon_ == TTI_WARNING_LARGE ? RGB(230, 180, 0)
                                                                                          : RGB(40, 100, 200);
            HBRUSH ib = CreateSolidBrush(ic);
            HGDIOBJ ob = SelectObject(hdc, ib);
            // No outline around the coloured disc. The pen is a stock object and needs no
            // deleting.
            HGDIOBJ op = SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, tx, y, tx + 16, y + 16);
            SelectObject(hdc, ob);
            SelectObject(hdc, op);
            DeleteObject(ib);
            SetTextColor(hdc, RGB(255, 255, 255));
            const wchar_t* mark = titleIcon_ == TTI_INFO || titleIcon_ == TTI_INFO_LARGE ? L"i" : L"!";
            RECT mr{tx, y, tx + 16, y + 16};
            DrawTextW(hdc, mark, 1, &mr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SetTextColor(hdc, fg);
            tx += 20;
        }
        LOGFONTW lf = platform::gdi::LogFontOf(FontHandle());
        lf.lfWeight = FW_BOLD;
        HFONT bold = CreateFontIndirectW(&lf);
        HGDIOBJ of = SelectObject(hdc, bold);
        TextOutW(hdc, tx, y, title_.c_str(), int(title_.size()));
        SIZE ts{};
        GetTextExtentPoint32W(hdc, title_.c_str(), int(title_.size()), &ts);
        SelectObject(hdc, of);
        DeleteObject(bold);
        y += std::max<int>(ts.cy, 16) + 4;
    }
    HGDIOBJ oldFont = SelectObject(hdc, FontHandle());
    std::vector<std::wstring> lines;
    // Splits the text again with the font and limit used for sizing, so that the lines match the
    // window.
    measure(shownText_, hdc, &lines);
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc, &tm);
    for (const std::wstring& l : lines) {
        TextOutW(hdc, x, y, l.c_str(), int(l.size()));
        y += tm.tmHeight;
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT ToolTip::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    if (CommonMessage(msg, wParam, lParam, &common))
        return common;
    switch (msg) {
    case WM_CREATE: {
        // A tip never takes the activation and stays above the other windows.
        DWORD ex = ExStyle() | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
        SetWindowLongW(hwnd, GWL_EXSTYLE, LONG(ex));
        // paint() draws the frame itself, so the system's caption and borders are removed.
        SetWindowLongW(hwnd, GWL_STYLE, LONG((Style() & ~(WS_CAPTION | WS_THICKFRAME | WS_BORDER)) | WS_POPUP));
        return 0;
    }
    case WM_DESTROY: {
        std::vector<Tool> tools = tools_;
        // Emptied before the loop, because unsubclass() leaves a window alone while a tool in
        // tools_ still refers to it.
        tools_.clear();
        for (const Tool& t : tools)
            if (t.flags & TTF_SUBCLASS)
                unsubclass((t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A tip gives way when the mouse gets onto it, so that it does not block what lies below;
        // a tracking tip stays.
        if (!tracking_)
            hide();
        return 0;
    case WM_TIMER:
        if (wParam == kInitialTimer) {
            // Window timers repeat, so this one is stopped after its first tick.
            KillTimer(hwnd, kInitialTimer);
            // The mouse may have left during the delay without a relayed message, hence the look
            // at the real cursor.
            if (pending_ >= 0 && active_ && cursorInTool(pending_))
                show(pending_, false);
            pending_ = -1;
        } else if (wParam == kAutoPopTimer) {
            hide();
            // Keeps the tip from coming back at the next small movement over the same tool.
            suppressed_ = true;
        } else if (wParam == kLeaveTimer) {
            if (current_ >= 0 && !cursorInTool(current_)) {
                hide();
                // Forgets the tool, so that coming back to it counts as entering it anew.
                hot_ = -1;
            }
        }
        return 0;

    case TTM_ACTIVATE:
        active_ = wParam != 0;
        if (!active_ && !tracking_)
            hide();
        return 0;
    case TTM_ADDTOOLW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (!ti)
            return FALSE;
        // Adding a tool with a known hwnd and id updates that record instead of making a second
        // one.
        int i = find(ti);
        if (i < 0) {
            tools_.emplace_back();
            i = int(tools_.size()) - 1;
        }
        apply(tools_[size_t(i)], ti);
        if (ti->uFlags & TTF_SUBCLASS)
            subclass((ti->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti->uId) : ti->hwnd);
        return TRUE;
    }
    case TTM_DELTOOLW: {
        int i = find(reinterpret_cast<const TOOLINFOW*>(lParam));
        if (i < 0)
            return 0;
        // Hidden while the index is still valid, so that hide() can send TTN_POP to the right
        // owner.
        if (i == current_)
            hide();
        Tool t = tools_[size_t(i)];
        tools_.erase(tools_.begin() + i);
        // With tool 1 removed, an index of 3 becomes 2, one of 1 becomes -1 and 0 stays.
        for (int* k : {&current_, &pending_, &hot_})
            *k = *k == i ? -1 : (*k > i ? *k - 1 : *k);
        if (t.flags & TTF_SUBCLASS)
            unsubclass((t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd);
        return 0;
    }
    case TTM_NEWTOOLRECTW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i >= 0)
            tools_[size_t(i)].rect = ti->rect;
        return 0;
    }
    case TTM_GETTOOLINFOW: {
        auto* ti = reinterpret_cast<TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i < 0)
            return FALSE;
        fillInfo(tools_[size_t(i)], ti);
        return TRUE;
    }
    case TTM_SETTOOLINFOW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i >= 0)
            apply(tools_[size_t(i)], ti);
        return 0;
    }
    case TTM_UPDATETIPTEXTW: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i < 0)
            return 0;
        Tool& t = tools_[size_t(i)];
        t.callback = IsCallbackText(ti->lpszText);
        t.resource = nullptr;
        t.text.clear();
        t.hinst = ti->hinst;
        if (!t.callback && ti->lpszText) {
            if (IS_INTRESOURCE(ti->lpszText))
                t.resource = ti->lpszText;
            else
                t.text = ti->lpszText;
        }
        // Shows the tip again because new text may need another size.
        if (i == current_)
            show(i, tracking_);
        return 0;
    }
    case TTM_GETTEXTW: {
        auto* ti = reinterpret_cast<TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i < 0 || !ti->lpszText)
            return 0;
        std::wstring t = textOf(i);
        int cap = wParam ? int(wParam) : int(t.size()) + 1;
        return CopyOut(t, ti->lpszText, cap);
    }
    case TTM_GETTOOLCOUNT:
        return LRESULT(tools_.size());
    case TTM_ENUMTOOLSW: {
        auto* ti = reinterpret_cast<TOOLINFOW*>(lParam);
        if (!ti || wParam >= tools_.size())
            return FALSE;
        fillInfo(tools_[wParam], ti);
        return TRUE;
    }
    case TTM_GETCURRENTTOOLW: {
        if (current_ < 0)
            return FALSE;
        // lParam may be null when the caller just wants to know whether a tip is showing.
        if (auto* ti = reinterpret_cast<TOOLINFOW*>(lParam))
            fillInfo(tools_[size_t(current_)], ti);
        return TRUE;
    }
    case TTM_HITTESTW: {
        auto* ht = reinterpret_cast<TTHITTESTINFOW*>(lParam);
        if (!ht)
            return FALSE;
        int i = toolAt(ht->hwnd, ht->pt);
        if (i < 0)
            return FALSE;
        fillInfo(tools_[size_t(i)], &ht->ti);
        return TRUE;
    }
    case TTM_WINDOWFROMPOINT: {
        auto* pt = reinterpret_cast<const POINT*>(lParam);
        return pt ? reinterpret_cast<LRESULT>(WindowFromPoint(*pt)) : 0;
    }
    case TTM_RELAYEVENT:
        relay(reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_SETDELAYTIME: {
        // Read as a signed 16 bit value, so a negative time brings back the default in delay().
        int t = short(LOWORD(lParam));
        switch (wParam) {
        case TTDT_AUTOMATIC:
            // One value sets all three: 400 gives 400 for the first tip, 4000 for its duration and
            // 80 between tips.
            initial_ = t < 0 ? -1 : t;
            autopop_ = t < 0 ? -1 : t * 10;
            reshow_ = t < 0 ? -1 : t / 5;
            break;
        case TTDT_INITIAL: initial_ = t; break;
        case TTDT_AUTOPOP: autopop_ = t; break;
        case TTDT_RESHOW: reshow_ = t; break;
        default: break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        return delay(int(wParam));
    case TTM_SETMAXTIPWIDTH: {
        int old = maxWidth_;
        maxWidth_ = int(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return maxWidth_;
    case TTM_SETTIPBKCOLOR:
        bk_ = COLORREF(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        fg_ = COLORREF(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return LRESULT(bk_ == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : bk_);
    case TTM_GETTIPTEXTCOLOR:
        return LRESULT(fg_ == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : fg_);
    case TTM_SETMARGIN:
        if (auto* r = reinterpret_cast<const RECT*>(lParam))
            margin_ = *r;
        return 0;
    case TTM_GETMARGIN:
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = margin_;
        return 0;
    case TTM_SETTITLEW:
        titleIcon_ = UINT(wParam);
        // Copied, so the caller's string need not outlive the call. A visible tip takes the new
        // title's size at the next show().
        title_ = lParam ? std::wstring(reinterpret_cast<LPCWSTR>(lParam)) : std::wstring();
        return TRUE;
    case TTM_GETTITLE: {
        auto* gt = reinterpret_cast<TTGETTITLE*>(lParam);
        if (gt) {
            gt->uTitleBitmap = titleIcon_;
            CopyOut(title_, gt->pszTitle, int(gt->cch));
        }
        return 0;
    }
    case TTM_POP:
        hide();
        tracking_ = false;
        return 0;
    case TTM_POPUP: {
        // Without a tool under the mouse, the first registered one is shown.
        int i = hot_ >= 0 ? hot_ : (tools_.empty() ? -1 : 0);
        if (i >= 0)
            show(i, false);
        return 0;
    }
    case TTM_UPDATE:
        if (current_ >= 0)
            show(current_, tracking_);
        return 0;
    case TTM_TRACKACTIVATE: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (wParam) {
            int i = find(ti);
            if (i < 0)
                return 0;
            // Set before show() so that mouse messages relayed while the owner's code runs are
            // already ignored.
            tracking_ = true;
            show(i, true);
        } else {
            tracking_ = false;
            hide();
        }
        return 0;
    }
    case TTM_TRACKPOSITION:
        // Stored even when no tip is tracked, so a position given beforehand applies once tracking
        // starts. The signed macros keep negative coordinates intact.
        trackPos_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (tracking_ && current_ >= 0)
            show(current_, true);
        return 0;
    case TTM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r) {
            // Padding plus one pixel of frame: 10 + 1 and 8 + 1 for balloons, 3 + 1 and 2 + 1 for
            // plain tips. A nonzero wParam goes from text to window, zero the other way.
            int dx = balloon() ? 11 : 4, dy = balloon() ? 9 : 3;
            if (wParam)
                InflateRect(r, dx, dy);
            else
                InflateRect(r, -dx, -dy);
        }
        return TRUE;
    }
    case TTM_GETBUBBLESIZE: {
        auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        int i = find(ti);
        if (i < 0)
            return 0;
        HDC hdc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(hdc, FontHandle());
        SIZE s = measure(textOf(i), hdc, nullptr);
        SelectObject(hdc, old);
        ReleaseDC(hwnd, hdc);
        return MAKELONG(s.cx + 8, s.cy + 6);
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Stands in front of a tool window's own procedure. It passes a copy of the mouse messages to the
// tip, then lets the message take its normal course, so the tool behaves as before.
LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto orig = reinterpret_cast<WNDPROC>(GetPropW(h, kTipOrigProp));
    auto tip = reinterpret_cast<HWND>(GetPropW(h, kTipOwnerProp));
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN) {
        // The tip may have been destroyed before the tool window, so its handle is tested each
        // time.
        if (tip && IsWindow(tip)) {
            MSG m{};
            m.hwnd = h;
            m.message = msg;
            m.wParam = wParam;
            m.lParam = lParam;
            m.time = DWORD(GetMessageTime());
            GetCursorPos(&m.pt);
            // Sent, not posted, because m is on the stack and is gone after this function returns.
            SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
        }
    }
    return orig ? CallWindowProcW(orig, h, msg, wParam, lParam) : DefWindowProcW(h, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ToolTip>(h, msg, wParam, lParam);
}

} // namespace platform::ui::cc
