// PPMessageBox: a window class of its own ("PPMessageBox") that keeps the dialog
// manager's behaviour (DefDlgProc as its default: focus, default button, Tab,
// Enter, Esc) and runs its own modal loop with the layer's modal hook, so tests
// and VEXA_AUTO_ANSWER_MODALS drive it as they drive message boxes.
#include "ppkit/PPMessageBox.h"

#include "pp_html.h"
#include "ppkit_internal.h"

#include "afx.h"
#include "gdi/gdi_internal.h"
#include "ui/dlg/dlg_internal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <set>

namespace ppkit::detail {

namespace {

// Builds and runs a modal window around laid-out HTML text and can remember its answer in the
// registry. PPMessageBox moves the call to the UI thread, returns a stored answer if there is one,
// and otherwise calls RunBox, which fills a Box on its stack, creates the window and pumps
// messages. Clicks, keys and the countdown meet in Finish, which records the result for the loop
// to pick up. The window reaches its Box through its user data, so it must be gone before RunBox
// returns.
const wchar_t kClassName[] = L"PPMessageBox";
const wchar_t kRememberSubkey[] = L"PPMessageBox";

constexpr int kPad = 20;            // around the icon and text
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kButtonHeight = 26;
constexpr int kButtonMinWidth = 84;
constexpr int kButtonGap = 8;
constexpr int kBandPad = 11;        // above and below the buttons
constexpr int kCheckGap = 12;
constexpr int kCheckHeight = 20;
constexpr int kDetailsHeight = 120;
constexpr int kMinClientWidth = 280;
constexpr int kCheckCtlId = 1000;   // PPMB_CHECKBOX does not fit a control id
constexpr int kDetailsCtlId = 1001;
constexpr UINT_PTR kCountdownTimer = 1;

const COLORREF kTextColor = RGB(30, 30, 30);
const COLORREF kLinkColor = RGB(0, 102, 204);

// Guards g_opener only. The set of open boxes below has no lock and must be used on the UI thread.
std::mutex g_openerMutex;
LinkOpener g_opener;
std::set<HWND> g_openBoxes;

// Unknown ids give an empty string rather than null, because ButtonText turns the result into a
// std::wstring.
LPCWSTR DefaultText(DWORD id)
{
    switch (id) {
    case IDOK: return L"确定";
    case IDCANCEL: return L"取消";
    case IDABORT: return L"中止";
    case IDRETRY: return L"重试";
    case IDIGNORE: return L"忽略";
    case IDYES: return L"是";
    case IDNO: return L"否";
    case IDCLOSE: return L"关闭";
    case IDHELP: return L"帮助";
    case IDTRYAGAIN: return L"重试";
    case IDCONTINUE: return L"继续";
    case PPMB_IDSKIP: return L"跳过";
    case PPMB_IDSKIPALL: return L"全部跳过";
    case PPMB_IDIGNOREALL: return L"全部忽略";
    case PPMB_IDYESTOALL: return L"全部是";
    case PPMB_IDNOTOALL: return L"全部否";
    case PPMB_IDREPORT: return L"报告";
    case PPMB_IDDETAILS_OPEN: return L"详细信息 >>";
    case PPMB_IDDETAILS_CLOSE: return L"<< 详细信息";
    case PPMB_CHECKBOX: return L"不再显示此消息";
    default: return L"";
    }
}

std::wstring ButtonText(const PPMSGBOXPARAMS* p, DWORD id)
{
    if (p && p->pLocalBtnText) {
        auto it = p->pLocalBtnText->find(id);
        if (it != p->pLocalBtnText->end() && !it->second.IsEmpty())
            return it->second.GetString();
    }
    return DefaultText(id);
}

// The order here is the left-to-right order on screen and the order MB_DEFBUTTON1..4 counts in.
// MB_YESNO with PPMB_YESTOALL gives Yes, Yes to all, No, so MB_DEFBUTTON2 selects Yes to all, not
// No. Report and Help come after the set, so the first entry is always a button that ends the box.
std::vector<int> ButtonIds(UINT style)
{
    std::vector<int> ids;
    auto yes = [&] {
        ids.push_back(IDYES);
        if (style & PPMB_YESTOALL)
            ids.push_back(PPMB_IDYESTOALL);
        ids.push_back(IDNO);
        if (style & PPMB_NOTOALL)
            ids.push_back(PPMB_IDNOTOALL);
    };
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: ids = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: yes(); ids.push_back(IDCANCEL); break;
    case MB_YESNO: yes(); break;
    case MB_RETRYCANCEL: ids = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    case PPMB_SKIPSKIPALLCANCEL: ids = {PPMB_IDSKIP, PPMB_IDSKIPALL, IDCANCEL}; break;
    case PPMB_IGNOREIGNOREALLCANCEL: ids = {IDIGNORE, PPMB_IDIGNOREALL, IDCANCEL}; break;
    default: ids = {IDOK}; break;
    }
    if (style & PPMB_REPORT)
        ids.push_back(PPMB_IDREPORT);
    if (style & MB_HELP)
        ids.push_back(IDHELP);
    return ids;
}

struct BoxButton {
    int id = 0;
    std::wstring text;
    int width = 0;
    HWND hwnd = nullptr;
};

// State of one open box. It lives on RunBox's stack and the window procedure, the layout code and
// the test hooks share it through the window's user data.
struct Box {
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    // True only while this box is the one that disabled the owner; an owner that was already
    // disabled stays so afterwards.
    bool ownerDisabled = false;
    UINT style = 0;
    std::wstring caption;
    HtmlText html;
    QRect textRect;
    HICON icon = nullptr;
    std::vector<BoxButton> buttons;
    int defaultId = IDOK;
    // Whether Esc and the close button may end the box; it also decides whether the window gets a
    // system menu.
    bool cancellable = false;
    // "Don't show again".
    bool checkBox = false;
    std::wstring checkText;
    HWND hCheck = nullptr;
    // Detail area.
    std::wstring details, openText, closeText;
    HWND hDetailsButton = nullptr, hDetails = nullptr;
    bool detailsOpen = false;
    // Countdown on the default button.
    int timeout = 0;
    // Tick count at which the default button answers; shownLeft holds the seconds now on its
    // label, so the text is rewritten only when they change.
    DWORD deadline = 0;
    int shownLeft = -1;
    // Geometry (client coordinates).
    int clientWidth = 0, whiteHeight = 0, collapsedHeight = 0;
    // Address under the last button press, compared on release.
    QString pressedLink;
};

Box* BoxOf(HWND h)
{
    return reinterpret_cast<Box*>(GetWindowLongPtrW(h, GWLP_USERDATA));
}

// The pointer refers into b.buttons, which must not grow while it is in use; RunBox fills the
// vector before the window exists.
BoxButton* FindButton(Box& b, int id)
{
    for (BoxButton& bt : b.buttons)
        if (bt.id == id)
            return &bt;
    return nullptr;
}

std::wstring CountdownText(const std::wstring& base, int left)
{
    return base + L" (" + std::to_wstring(left) + L")";
}

// Ends the box: the owner comes back first, so that it is activated when the box hides.
void Finish(Box& b, int id)
{
    if (b.ownerDisabled && IsWindow(b.owner)) {
        EnableWindow(b.owner, TRUE);
        b.ownerDisabled = false;
    }
    KillTimer(b.hwnd, kCountdownTimer);
    // The id stays in the low 16 bits and the tick goes above them: IDYES (6) with the box ticked
    // gives 0x01000006. The check box is read here, while its window still exists, and this
    // applies to a countdown answer as well as to a click.
    int result = id;
    if (b.hCheck && SendMessageW(b.hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED)
        result |= PPMB_CHECKBOX;
    EndDialog(b.hwnd, result);
}

// Help does not end the box, so it cannot serve as the answer when time runs out. With MB_OK,
// MB_HELP and MB_DEFBUTTON2 the default is Help and the countdown answers IDOK.
int TimeoutAnswer(const Box& b)
{
    return b.defaultId == IDHELP && !b.buttons.empty() ? b.buttons.front().id : b.defaultId;
}

// Resizes the window so that its client area has the given height. The first layout centres it on
// a visible, non-minimized owner, or on the work area; later calls keep the top-left corner, so
// opening the details does not make the box jump.
void SetClientHeight(Box& b, int clientHeight, bool centre)
{
    // The stored sizes are client sizes, so caption and frame are added before the window is
    // placed.
    RECT rc{0, 0, b.clientWidth, clientHeight};
    AdjustWindowRectEx(&rc, DWORD(GetWindowLongW(b.hwnd, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(b.hwnd, GWL_EXSTYLE)));
    int w = int(rc.right - rc.left), h = int(rc.bottom - rc.top);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(b.owner ? b.owner : b.hwnd, MONITOR_DEFAULTTOPRIMARY), &mi);
    RECT area = mi.rcWork;
    int x, y;
    if (centre) {
        if (b.owner && IsWindowVisible(b.owner) && !IsIconic(b.owner))
            GetWindowRect(b.owner, &area);
        x = int(area.left + (area.right - area.left - w) / 2);
        y = int(area.top + (area.bottom - area.top - h) / 2);
    } else {
        RECT wr;
        GetWindowRect(b.hwnd, &wr);
        x = int(wr.left);
        y = int(wr.top);
    }
    // The minimum pulls the box back from the right and bottom edges, and the outer maximum wins
    // if it is too large. In a work area from 0 to 1080, a box 300 high at y 900 moves to 780; one
    // 1200 high starts at 0, which keeps its caption in view.
    x = std::max(int(mi.rcWork.left), std::min(x, int(mi.rcWork.right) - w));
    y = std::max(int(mi.rcWork.top), std::min(y, int(mi.rcWork.bottom) - h));
    SetWindowPos(b.hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND MakeChild(Box& b, LPCWSTR cls, const std::wstring& text, DWORD style, int x, int y, int w, int h, int id)
{
    HWND c = CreateWindowExW(WS_EX_NOPARENTNOTIFY, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                             b.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (c) {
        // Tab order follows creation.
        SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(platform::ui::MessageFont()), FALSE);
    }
    return c;
}

int TextWidth(HDC dc, const std::wstring& s)
{
    SIZE sz{};
    GetTextExtentPoint32W(dc, s.c_str(), int(s.size()), &sz);
    return int(sz.cx);
}

// Opens or closes the detail area and resizes the box to match. The edit control is created on
// first opening and afterwards only shown or hidden, so its scroll position and selection are not
// rebuilt.
void ToggleDetails(Box& b)
{
    b.detailsOpen = !b.detailsOpen;
    if (b.detailsOpen && !b.hDetails) {
        std::wstring text;
        for (wchar_t c : b.details) {
            // The edit control needs CR LF pairs to break lines: a lone LF gets a CR in front,
            // while an existing pair passes unchanged.
            if (c == L'\n' && (text.empty() || text.back() != L'\r'))
                text += L'\r';
            text += c;
        }
        b.hDetails = MakeChild(b, L"Edit", text,
                               WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                               kBandPad, b.collapsedHeight, b.clientWidth - 2 * kBandPad, kDetailsHeight,
                               kDetailsCtlId);
    }
    if (b.hDetails)
        ShowWindow(b.hDetails, b.detailsOpen ? SW_SHOWNA : SW_HIDE);
    if (b.hDetailsButton)
        SetWindowTextW(b.hDetailsButton, b.detailsOpen ? b.closeText.c_str() : b.openText.c_str());
    // The edit starts at collapsedHeight, directly below the button band, so an open area adds 120
    // pixels for itself and 11 below it.
    SetClientHeight(b, b.collapsedHeight + (b.detailsOpen ? kDetailsHeight + kBandPad : 0), false);
    InvalidateRect(b.hwnd, nullptr, TRUE);
}

// Creates the children and sizes the box for its text.
void LayOut(Box& b, int maxTextWidth)
{
    HFONT font = platform::ui::MessageFont();
    SendMessageW(b.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HDC dc = GetDC(b.hwnd);
    HGDIOBJ oldFont = SelectObject(dc, font);
    int buttonsWidth = 0;
    // The default button is measured with the full countdown, such as (10), so its width suits the
    // starting label and stays fixed while the number falls.
    for (BoxButton& bt : b.buttons) {
        std::wstring label = bt.text;
        if (b.timeout > 0 && bt.id == b.defaultId)
            label = CountdownText(label, b.timeout);
        bt.width = std::max(kButtonMinWidth, TextWidth(dc, label) + 24);
        buttonsWidth += bt.width;
    }
    buttonsWidth += kButtonGap * std::max(int(b.buttons.size()) - 1, 0);
    int detailsWidth = 0;
    if (!b.details.empty())
        detailsWidth = std::max({kButtonMinWidth, TextWidth(dc, b.openText) + 24, TextWidth(dc, b.closeText) + 24});
    int checkWidth = b.checkBox ? TextWidth(dc, b.checkText) + 24 : 0;
    // The old font goes back into the device context before it is released.
    SelectObject(dc, oldFont);
    ReleaseDC(b.hwnd, dc);

    QSize ts = b.html.Size();
    int iconWidth = b.icon ? kIconSize + kIconGap : 0;
    int contentHeight = std::max(ts.height(), b.icon ? kIconSize : 0);
    // The detail button shares the row with the others, so its width and three gaps are added. Two
    // minimum-width buttons need 84 + 8 + 84 = 176, or 198 with the padding, and the box is then
    // held at the minimum of 280.
    int bandWidth = buttonsWidth + (detailsWidth ? detailsWidth + 3 * kButtonGap : 0) + 2 * kBandPad;
    b.clientWidth = std::max({kPad + iconWidth + ts.width() + kPad, kPad + iconWidth + checkWidth + kPad, bandWidth,
                              kMinClientWidth});
    // Text 40 high without icon or check box gives a white area of 20 + 40 + 20 = 80 and a
    // collapsed height of 80 + 26 + 22 = 128.
    b.whiteHeight = kPad + contentHeight + (b.checkBox ? kCheckGap + kCheckHeight : 0) + kPad;
    b.collapsedHeight = b.whiteHeight + kButtonHeight + 2 * kBandPad;
    // Text shorter than the icon is centred against it: a 16 pixel line starts at 20 + (32 - 16) /
    // 2 = 28. Taller text starts level with the icon.
    int textTop = kPad + (b.icon && ts.height() < kIconSize ? (kIconSize - ts.height()) / 2 : 0);
    b.textRect = QRect(kPad + iconWidth, textTop, ts.width(), ts.height());

    if (b.checkBox)
        b.hCheck = MakeChild(b, L"Button", b.checkText, WS_TABSTOP | BS_AUTOCHECKBOX, kPad + iconWidth,
                             kPad + contentHeight + kCheckGap, checkWidth, kCheckHeight, kCheckCtlId);
    int y = b.whiteHeight + kBandPad;
    // Right-aligned by default: in a 280 wide box, 176 pixels of buttons start at 280 - 11 - 176 =
    // 93. Centred buttons are pushed right when they would otherwise run into the detail button.
    int x = b.clientWidth - kBandPad - buttonsWidth;
    if (b.style & PPMB_CENTERBUTTONS)
        x = std::max((b.clientWidth - buttonsWidth) / 2, detailsWidth ? kBandPad + detailsWidth + kButtonGap : 0);
    for (size_t i = 0; i < b.buttons.size(); ++i) {
        BoxButton& bt = b.buttons[i];
        bool isDefault = bt.id == b.defaultId;
        std::wstring label = (b.timeout > 0 && isDefault) ? CountdownText(bt.text, b.timeout) : bt.text;
        bt.hwnd = MakeChild(b, L"Button", label,
                            WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0), x, y,
                            bt.width, kButtonHeight, bt.id);
        x += bt.width + kButtonGap;
    }
    // The button keeps PPMB_IDDETAILS_OPEN as its control id even when it shows the closing text;
    // OnCommand treats both detail ids as a toggle.
    if (detailsWidth)
        b.hDetailsButton = MakeChild(b, L"Button", b.openText, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kBandPad, y,
                                     detailsWidth, kButtonHeight, PPMB_IDDETAILS_OPEN);
    SetClientHeight(b, b.collapsedHeight, true);
    // The dialog manager uses this id for Enter, so it has to agree with the button created as
    // BS_DEFPUSHBUTTON.
    SendMessageW(b.hwnd, DM_SETDEFID, WPARAM(b.defaultId), 0);
    // Opening comes last because ToggleDetails needs the final client width, the collapsed height
    // and the detail button.
    if ((b.style & PPMB_DETAILS_OPEN) && !b.details.empty())
        ToggleDetails(b);
}

// Draws only the icon and the text; the background comes from EraseBackground, and the children
// paint themselves.
void Paint(Box& b)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(b.hwnd, &ps);
    if (b.icon)
        DrawIconEx(hdc, kPad, kPad, b.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    b.html.Draw(hdc, b.textRect.left(), b.textRect.top());
    EndPaint(b.hwnd, &ps);
}

void EraseBackground(Box& b, HDC hdc)
{
    // A white message area over a grey band with the buttons (and the detail area).
    RECT rc;
    GetClientRect(b.hwnd, &rc);
    RECT top = rc, band = rc;
    top.bottom = b.whiteHeight;
    band.top = b.whiteHeight;
    FillRect(hdc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(hdc, &band, GetSysColorBrush(COLOR_3DFACE));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(223, 223, 223));
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, int(band.left), int(band.top), nullptr);
    LineTo(hdc, int(band.right), int(band.top));
    // The pen must be out of the device context before it is deleted. The two brushes are stock
    // and system objects and are not deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

QString LinkAt(const Box& b, LPARAM lParam)
{
    QPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Points outside the text are rejected first; inside, the client position becomes one relative
    // to the text, as AnchorAt expects.
    if (!b.textRect.contains(pt))
        return QString();
    return b.html.AnchorAt(pt - b.textRect.topLeft());
}

// Common end point for clicks, keyboard commands and the close button. Details and Help leave the
// box open, a button of the box ends it, and other ids, such as that of the check box, are
// ignored.
void OnCommand(Box& b, int id)
{
    if (id == PPMB_IDDETAILS_OPEN || id == PPMB_IDDETAILS_CLOSE) {
        if (!b.details.empty())
            ToggleDetails(b);
        return;
    }
    if (id == IDHELP && FindButton(b, IDHELP)) {
        if (b.owner && IsWindow(b.owner))
            SendMessageW(b.owner, WM_HELP, 0, 0);
        return;
    }
    if (FindButton(b, id)) {
        Finish(b, id);
        return;
    }
    // Reached only when there is no Cancel button, or when the command matched none: for a lone
    // OK, Esc arrives as IDCANCEL and is answered with IDOK.
    if (id == IDCANCEL && b.cancellable)  // Esc or the close button
        Finish(b, FindButton(b, IDCANCEL) ? IDCANCEL : IDOK);
}

LRESULT CALLBACK BoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The Box pointer arrives with WM_NCCREATE. Messages before it, and after WM_NCDESTROY has
    // cleared the pointer, find no Box and go straight to DefDlgProcW.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        if (auto* b = static_cast<Box*>(cs->lpCreateParams))
            b->hwnd = h;
    }
    Box* b = BoxOf(h);
    if (!b)
        return DefDlgProcW(h, msg, wParam, lParam);
    switch (msg) {
    case WM_ERASEBKGND:
        EraseBackground(*b, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        Paint(*b);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        auto ctl = reinterpret_cast<HWND>(lParam);
        // The check box sits on the white area, so it needs a white background; a read-only edit
        // asks through WM_CTLCOLORSTATIC too. Other controls keep the default colours.
        if (ctl != b->hCheck && ctl != b->hDetails)
            break;
        auto hdc = reinterpret_cast<HDC>(wParam);
        SetBkColor(hdc, RGB(255, 255, 255));
        SetTextColor(hdc, kTextColor);
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_COMMAND:
        // The test lets clicks and commands without a control through, and drops notifications
        // from the detail edit, whose codes are not zero.
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0)
            OnCommand(*b, LOWORD(wParam));
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // the comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE && !b->cancellable)
            return 0;  // no way out but a button
        break;
    case WM_TIMER:
        if (wParam == kCountdownTimer && b->timeout > 0) {
            // Subtracting first and then reading the result as signed stays correct when the tick
            // count wraps to zero. Rounding up shows 3 for 2400 ms left and reaches 0 only at the
            // deadline.
            LONG left = LONG(b->deadline - GetTickCount());
            int seconds = left <= 0 ? 0 : int((left + 999) / 1000);
            if (seconds <= 0) {
                Finish(*b, TimeoutAnswer(*b));
            } else if (seconds != b->shownLeft) {
                b->shownLeft = seconds;
                if (BoxButton* bt = FindButton(*b, b->defaultId); bt && bt->hwnd)
                    SetWindowTextW(bt->hwnd, CountdownText(bt->text, seconds).c_str());
            }
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == h && LOWORD(lParam) == HTCLIENT) {
            // WM_SETCURSOR carries no position, so the cursor is asked for it. Returning TRUE
            // keeps the default handling from putting the arrow back.
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(h, &pt);
            if (!LinkAt(*b, MAKELPARAM(pt.x, pt.y)).isEmpty()) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN:
        b->pressedLink = LinkAt(*b, lParam);
        return 0;
    case WM_LBUTTONUP: {
        QString link = LinkAt(*b, lParam);
        // A link opens only if press and release hit the same address. Comparing addresses rather
        // than rectangles lets the two pieces of a wrapped link count as one.
        if (!link.isEmpty() && link == b->pressedLink)
            OpenLink(link.toStdWString());
        b->pressedLink.clear();
        return 0;
    }
    case WM_NCDESTROY:
        g_openBoxes.erase(h);
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefDlgProcW(h, msg, wParam, lParam);
}

// Registers the class once per process; the static also keeps a failure, in which case every later
// box returns 0.
bool EnsureClass()
{
    static const bool ok = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = BoxProc;
        // DefDlgProcW keeps its dialog state in these extra window bytes.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    return ok;
}

// A null pointer and an id whose string cannot be loaded both give empty text. Loaded strings are
// limited by the buffer to 4095 characters.
std::wstring ResolveText(LPCWSTR s, const PPMSGBOXPARAMS* p)
{
    if (!s)
        return std::wstring();
    if (!IS_INTRESOURCE(s))
        return s;
    wchar_t buf[4096] = {};
    int n = LoadStringW(p ? p->hInstanceStrings : nullptr, UINT(reinterpret_cast<ULONG_PTR>(s)), buf, 4096);
    return n > 0 ? std::wstring(buf, size_t(n)) : std::wstring();
}

HICON BoxIcon(UINT style, const PPMSGBOXPARAMS* p)
{
    UINT kind = style & MB_ICONMASK;
    if (!kind && p)
        kind = p->dwStyle & MB_ICONMASK;
    switch (kind) {
    case MB_ICONHAND: return LoadIconW(nullptr, IDI_HAND);
    case MB_ICONQUESTION: return LoadIconW(nullptr, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIconW(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIconW(nullptr, IDI_ASTERISK);
    case MB_USERICON:
        if (p && p->hIcon)
            return p->hIcon;
        if (p && p->lpszIcon)
            return LoadIconW(p->hInstanceIcons, p->lpszIcon);
        return nullptr;
    default: return nullptr;
    }
}

std::wstring ModuleName(const PPMSGBOXPARAMS* p)
{
    if (p && p->lpszModuleName && *p->lpszModuleName)
        return p->lpszModuleName;
    LPCWSTR app = AfxGetAppName();
    return app ? app : L"";
}

// Returns 0 when no answer is stored, which is unambiguous because no button has id 0. A value of
// another registry type is refused by RRF_RT_REG_DWORD and also counts as no answer.
DWORD RememberedAnswer(const PPMSGBOXPARAMS* p, const std::wstring& text, const std::wstring& caption)
{
    DWORD value = 0, size = sizeof(value);
    std::wstring key = RememberKey(p), name = RememberValueName(p, text, caption);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return 0;
    return value & 0xFFFF;
}

// The result of the write is ignored: if it fails, the message simply appears again next time.
void Remember(const PPMSGBOXPARAMS* p, const std::wstring& text, const std::wstring& caption, DWORD answer)
{
    std::wstring key = RememberKey(p), name = RememberValueName(p, text, caption);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &answer, sizeof(answer));
}

int RunBox(HWND hwnd, const std::wstring& text, const std::wstring& captionIn, UINT style, const PPMSGBOXPARAMS* p)
{
    if (!EnsureClass())
        return 0;
    Box b;
    b.style = style;
    b.caption = captionIn;
    // This fallback affects the title bar only. The remembered answer is named from the caption
    // the caller passed.
    if (b.caption.empty()) {
        std::wstring module = (p && p->lpszModuleName) ? p->lpszModuleName : L"";
        b.caption = module.empty() ? L"提示" : module;
    }
    for (int id : ButtonIds(style))
        b.buttons.push_back(BoxButton{id, ButtonText(p, DWORD(id))});
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1. An index beyond the last button falls
    // back to the first.
    size_t def = (style & MB_DEFMASK) >> 8;
    b.defaultId = b.buttons[def < b.buttons.size() ? def : 0].id;
    UINT set = style & MB_TYPEMASK;
    b.cancellable = FindButton(b, IDCANCEL) || set == MB_OK;
    b.icon = BoxIcon(style, p);
    b.checkBox = (style & PPMB_DONOTSHOWAGAIN) != 0;
    b.checkText = ButtonText(p, PPMB_CHECKBOX);
    if (p && p->lpszDetails && *p->lpszDetails) {
        b.details = p->lpszDetails;
        b.openText = ButtonText(p, PPMB_IDDETAILS_OPEN);
        b.closeText = ButtonText(p, PPMB_IDDETAILS_CLOSE);
    }
    b.timeout = p ? std::max(p->nTimeoutSeconds, 0) : 0;
    int maxWidth = p && p->nMaxTextWidth > 0 ? p->nMaxTextWidth : 520;
    b.html.SetContent(text, KitFont(L"微软雅黑", 9), platform::gdi::ToQColor(kTextColor),
                      platform::gdi::ToQColor(kLinkColor), maxWidth);

    // No owner: the active window; a pop-up is owned by a top-level window.
    HWND owner = hwnd ? hwnd : GetActiveWindow();
    while (owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    b.owner = owner;

    DWORD ws = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | (b.cancellable ? WS_SYSMENU : 0);
    DWORD ex = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT |
               ((style & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    // The size of 100 by 100 is provisional. The window is created hidden, and LayOut sizes it and
    // adds its children before ShowWindow, so no half-built box appears.
    HWND h = CreateWindowExW(ex, kClassName, b.caption.c_str(), ws, 0, 0, 100, 100, owner, nullptr, nullptr, &b);
    if (!h)
        return 0;
    g_openBoxes.insert(h);
    LayOut(b, maxWidth);
    // The owner is disabled only if it was enabled, so a box over an already disabled window does
    // not enable it on closing.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        b.ownerDisabled = true;
    }
    ShowWindow(h, SW_SHOWNORMAL);
    if (style & MB_SETFOREGROUND)
        SetForegroundWindow(h);
    UpdateWindow(h);
    // The focus moves through WM_NEXTDLGCTL rather than SetFocus, so that the dialog manager's
    // default button follows it.
    if (BoxButton* d = FindButton(b, b.defaultId); d && d->hwnd)
        SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d->hwnd), TRUE);
    if (b.timeout > 0) {
        b.deadline = GetTickCount() + DWORD(b.timeout) * 1000;
        b.shownLeft = b.timeout;
        SetTimer(h, kCountdownTimer, 1000, nullptr);
    }

    platform::core::ModalScope modal(h);
    platform::ui::ModalIdleState idle;
    INT_PTR result = 0;
    // Each turn first checks whether the box is gone or ended, then handles one message. The peek
    // leaves the message queued, so idle work runs only when nothing is waiting, and WaitMessage
    // sleeps once there is no more of it.
    for (;;) {
        if (!IsWindow(h))
            break;
        if (platform::ui::DialogEnded(h, &result))
            break;
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (platform::ui::ModalIdle(h, idle))
                continue;
            WaitMessage();
            continue;
        }
        // GetMessageW returns zero for WM_QUIT. It is posted again because taking it here would
        // hide it from the outer loop, and the box reports 0.
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));  // for the program's own loop
            result = 0;
            break;
        }
        if (!IsDialogMessageW(h, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Finish has normally done this already and cleared the flag. It still matters when the loop
    // ends through WM_QUIT or because the window was destroyed from outside.
    if (b.ownerDisabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner) && (GetActiveWindow() == h || !GetActiveWindow()))
        SetActiveWindow(owner);
    // The window must go before this function returns, since its user data points to the local
    // Box.
    if (IsWindow(h))
        DestroyWindow(h);
    return int(result);
}

// A 32-bit FNV-1a hash that feeds four bytes per character, lowest first, so L'A' contributes 41
// 00 00 00 whatever the width of wchar_t. Stored value names depend on it: a change here would
// orphan remembered answers.
uint32_t Fnv1a(const std::wstring& s)
{
    uint32_t hash = 2166136261u;
    for (wchar_t c : s) {
        uint32_t u = uint32_t(c);
        for (int i = 0; i < 4; ++i) {
            hash ^= (u >> (8 * i)) & 0xFF;
            hash *= 16777619u;
        }
    }
    return hash;
}

} // namespace

// Returns false for addresses it refuses. True means the address was passed on, not that a browser
// opened, since the result of ShellExecuteW is not examined.
bool OpenLink(const std::wstring& href)
{
    std::wstring url = href;
    while (!url.empty() && std::iswspace(wint_t(url.front())))
        url.erase(0, 1);
    while (!url.empty() && std::iswspace(wint_t(url.back())))
        url.pop_back();
    // The lower-case copy serves the prefix checks only; the address is opened with its original
    // letter case.
    std::wstring lower = url;
    for (wchar_t& c : lower)
        c = wchar_t(std::towlower(wint_t(c)));
    bool web = lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
    if (!web && lower.rfind(L"www.", 0) == 0) {
        url = L"http://" + url;
        web = true;
    }
    if (!web || url.find_first_of(L"\r\n") != std::wstring::npos)
        return false;
    // The opener is copied under the lock and called outside it, so it may call SetLinkOpener
    // itself without deadlocking.
    LinkOpener opener;
    {
        std::lock_guard<std::mutex> lock(g_openerMutex);
        opener = g_opener;
    }
    if (opener)
        opener(url);
    else
        ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
}

// Returns the previous opener so that a caller can put it back. An empty opener restores
// ShellExecuteW.
LinkOpener SetLinkOpener(LinkOpener opener)
{
    std::lock_guard<std::mutex> lock(g_openerMutex);
    LinkOpener old = std::move(g_opener);
    g_opener = std::move(opener);
    return old;
}

std::vector<std::pair<RECT, std::wstring>> BoxLinks(HWND box)
{
    std::vector<std::pair<RECT, std::wstring>> out;
    // Membership is checked before the user data is read, because another window's user data is no
    // Box.
    if (!g_openBoxes.count(box))
        return out;
    Box* b = BoxOf(box);
    if (!b)
        return out;
    for (const auto& [r, href] : b->html.Links()) {
        QRect q = r.translated(b->textRect.topLeft());
        // QRect::right() is the last pixel inside, while RECT ends one past it: left 20 and width
        // 50 must give 70, not 69.
        out.push_back({RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}, href.toStdWString()});
    }
    return out;
}

// Empty parts are left out, so no doubled backslash arises. The fixed last part matters to
// PPMessageBoxForget, which deletes this whole key and must not touch other settings of the
// module.
std::wstring RememberKey(const PPMSGBOXPARAMS* p)
{
    std::wstring key = L"Software";
    if (p && p->lpszCompanyName && *p->lpszCompanyName)
        key += std::wstring(L"\\") + p->lpszCompanyName;
    std::wstring module = ModuleName(p);
    if (!module.empty())
        key += L"\\" + module;
    return key + L"\\" + kRememberSubkey;
}

std::wstring RememberValueName(const PPMSGBOXPARAMS* p, const std::wstring& text, const std::wstring& caption)
{
    wchar_t buf[32];
    if (p && p->dwMessageId)
        swprintf(buf, 32, L"ID%u", unsigned(p->dwMessageId));
    else
        swprintf(buf, 32, L"H%08X", unsigned(Fnv1a(caption + L'\x1' + text)));
    return buf;
}

} // namespace ppkit::detail

using namespace ppkit::detail;

int PPMessageBox(HWND hwnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nStyle, const PPMSGBOXPARAMS* pParams)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return 0;
    if (QThread::currentThread() != app->thread()) {
        // Windows belong to the UI thread: a worker's box is shown there while the worker waits.
        int result = 0;
        // The blocking call keeps the captured locals and the caller's pointers valid until the
        // box closes. The UI thread must be processing events and must not be waiting for this
        // worker, or both would hang.
        QMetaObject::invokeMethod(
            app, [&] { result = PPMessageBox(hwnd, lpszText, lpszCaption, nStyle, pParams); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    // The block's icon bits are left out because icon kinds are values, not flags: MB_ICONHAND
    // (0x10) with MB_ICONQUESTION (0x20) would read as MB_ICONEXCLAMATION (0x30). BoxIcon consults
    // the block when the argument names no icon.
    UINT style = nStyle | (pParams ? UINT(pParams->dwStyle & ~DWORD(MB_ICONMASK)) : 0);
    std::wstring text = ResolveText(lpszText, pParams);
    std::wstring caption = ResolveText(lpszCaption, pParams);
    bool offerCheck = (style & PPMB_DONOTSHOWAGAIN) != 0;
    if (offerCheck) {
        if (DWORD answer = RememberedAnswer(pParams, text, caption))
            return int(answer) | PPMB_CHECKBOX;
    }
    int result = RunBox(hwnd, text, caption, style, pParams);
    int id = result & 0xFFFF;
    // A cancelled box is no answer to remember.
    if (offerCheck && (result & PPMB_CHECKBOX) && id && id != IDCANCEL)
        Remember(pParams, text, caption, DWORD(id));
    return result;
}

namespace ppkit {

BOOL PPMessageBoxForget(const PPMSGBOXPARAMS* pParams, LPCWSTR lpszText, LPCWSTR lpszCaption)
{
    std::wstring key = RememberKey(pParams);
    // Without a message id or a text there is nothing to name one answer by, so the whole key
    // goes.
    if ((!pParams || !pParams->dwMessageId) && !lpszText)
        return RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS;
    // For a hashed name, text and caption must match those of the original call exactly; with a
    // message id they play no part.
    std::wstring name =
        RememberValueName(pParams, ResolveText(lpszText, pParams), ResolveText(lpszCaption, pParams));
    HKEY hk = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &hk) != ERROR_SUCCESS)
        return FALSE;
    LSTATUS st = RegDeleteValueW(hk, name.c_str());
    RegCloseKey(hk);
    return st == ERROR_SUCCESS;
}

bool IsPPMessageBox(HWND hwnd)
{
    return hwnd && g_openBoxes.count(hwnd) && IsWindow(hwnd);
}

bool PressPPMessageBoxButton(HWND box, int id)
{
    if (!IsPPMessageBox(box))
        return false;
    Box* b = BoxOf(box);
    if (!b)
        return false;
    HWND target = nullptr;
    if (id == PPMB_CHECKBOX)
        target = b->hCheck;
    else if (id == PPMB_IDDETAILS_OPEN || id == PPMB_IDDETAILS_CLOSE)
        target = b->hDetailsButton;
    else if (BoxButton* bt = FindButton(*b, id))
        target = bt->hwnd;
    // A control that a user could not click is refused, including one in a box not yet shown.
    if (!target || !IsWindowEnabled(target) || !IsWindowVisible(target))
        return false;
    // BM_CLICK sends the command through BoxProc as a real click does. The click may end the box,
    // so its state is not read afterwards.
    SendMessageW(target, BM_CLICK, 0, 0);
    return true;
}

} // namespace ppkit
