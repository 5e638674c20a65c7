// Message boxes: a modal "#32770" dialog of our own laid out for the text,
// AfxMessageBox, the framework's prompt texts and the test hook.
#include "dlg_internal.h"
#include "gdi/gdi_internal.h"

#include "afxres.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QStyle>
#include <QThread>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::ui {

namespace {

std::mutex g_msgBoxMutex;
MessageBoxHook g_msgBoxHook;

struct Button {
    int id;
    const wchar_t* text;
};

struct BoxParams {
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    std::vector<Button> buttons;
    int defaultIndex = 0;
    bool cancellable = false;
    HICON icon = nullptr;
};

std::vector<Button> ButtonsFor(UINT type)
{
    std::vector<Button> b;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: b = {{IDOK, L"确定"}, {IDCANCEL, L"取消"}}; break;
    case MB_ABORTRETRYIGNORE: b = {{IDABORT, L"中止(&A)"}, {IDRETRY, L"重试(&R)"}, {IDIGNORE, L"忽略(&I)"}}; break;
    case MB_YESNOCANCEL: b = {{IDYES, L"是(&Y)"}, {IDNO, L"否(&N)"}, {IDCANCEL, L"取消"}}; break;
    case MB_YESNO: b = {{IDYES, L"是(&Y)"}, {IDNO, L"否(&N)"}}; break;
    case MB_RETRYCANCEL: b = {{IDRETRY, L"重试(&R)"}, {IDCANCEL, L"取消"}}; break;
    case MB_CANCELTRYCONTINUE: b = {{IDCANCEL, L"取消"}, {IDTRYAGAIN, L"重试(&T)"}, {IDCONTINUE, L"继续(&C)"}}; break;
    default: b = {{IDOK, L"确定"}}; break;
    }
    if (type & MB_HELP)
        b.push_back({IDHELP, L"帮助"});
    return b;
}

// The standard icons, drawn by Qt's style.
HICON StandardIcon(UINT type)
{
    static std::map<UINT, HICON> icons;
    UINT kind = type & MB_ICONMASK;
    QStyle::StandardPixmap sp;
    switch (kind) {
    case MB_ICONHAND: sp = QStyle::SP_MessageBoxCritical; break;
    case MB_ICONQUESTION: sp = QStyle::SP_MessageBoxQuestion; break;
    case MB_ICONEXCLAMATION: sp = QStyle::SP_MessageBoxWarning; break;
    case MB_ICONASTERISK: sp = QStyle::SP_MessageBoxInformation; break;
    default: return nullptr;
    }
    auto it = icons.find(kind);
    if (it != icons.end())
        return it->second;
    HICON icon = nullptr;
    if (QApplication::style()) {
        QImage img = QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage();
        if (!img.isNull())
            icon = platform::gdi::IconFromImage(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    icons[kind] = icon;
    return icon;
}

constexpr int kPad = 20;          // around the icon and text
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonHeight = 25;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonGap = 8;
constexpr int kBandPad = 11;      // above and below the buttons in the bottom band
constexpr int kMaxTextWidth = 520;

int BandHeight()
{
    return kButtonHeight + 2 * kBandPad;
}

void LayOut(HWND hDlg, BoxParams* p)
{
    HFONT font = MessageFont();
    HDC dc = GetDC(hDlg);
    HGDIOBJ old = SelectObject(dc, font);
    RECT tr{0, 0, kMaxTextWidth, 0};
    std::wstring text = p->text.empty() ? std::wstring(L" ") : p->text;
    DrawTextW(dc, text.c_str(), int(text.size()), &tr,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    int textW = int(tr.right - tr.left) + 2, textH = int(tr.bottom - tr.top);
    std::vector<int> widths;
    int buttonsW = 0;
    for (const Button& b : p->buttons) {
        SIZE sz{};
        std::wstring label = b.text;
        GetTextExtentPoint32W(dc, label.c_str(), int(label.size()), &sz);
        int w = std::max(kButtonMinWidth, int(sz.cx) + 24);
        widths.push_back(w);
        buttonsW += w;
    }
    buttonsW += kButtonGap * int(std::max<size_t>(p->buttons.size(), 1) - 1);
    SelectObject(dc, old);
    ReleaseDC(hDlg, dc);

    int iconW = p->icon ? kIconSize + kIconGap : 0;
    int contentH = std::max(textH, p->icon ? kIconSize : 0);
    int clientW = std::max(kPad + iconW + textW + kPad, buttonsW + 2 * kBandPad);
    clientW = std::max(clientW, 200);
    int clientH = kPad + contentH + kPad + BandHeight();

    int textTop = kPad + (p->icon && textH < kIconSize ? (kIconSize - textH) / 2 : 0);
    HWND hText = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"Static", p->text.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
                                 kPad + iconW, textTop, textW, textH, hDlg,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MSGBOX_TEXT)), nullptr, nullptr);
    auto place = [](HWND h) {
        // Tab order follows creation, as in a template.
        SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    };
    if (hText) {
        place(hText);
        SendMessageW(hText, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    int x = clientW - kBandPad - buttonsW;
    int y = clientH - BandHeight() + kBandPad;
    HWND hDefault = nullptr;
    for (size_t i = 0; i < p->buttons.size(); ++i) {
        const Button& b = p->buttons[i];
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                      (int(i) == p->defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        HWND h = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"Button", b.text, style, x, y, widths[i], kButtonHeight, hDlg,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), nullptr, nullptr);
        if (h) {
            place(h);
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (int(i) == p->defaultIndex)
                hDefault = h;
        }
        x += widths[i] + kButtonGap;
    }

    // Size the window for the client area and centre it over its owner.
    RECT rc{0, 0, clientW, clientH};
    AdjustWindowRectEx(&rc, DWORD(GetWindowLongW(hDlg, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(hDlg, GWL_EXSTYLE)));
    int w = int(rc.right - rc.left), h = int(rc.bottom - rc.top);
    RECT area{};
    HWND owner = GetWindow(hDlg, GW_OWNER);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : hDlg, MONITOR_DEFAULTTOPRIMARY), &mi);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &area);
    else
        area = mi.rcWork;
    int px = int(area.left + (area.right - area.left - w) / 2);
    int py = int(area.top + (area.bottom - area.top - h) / 2);
    px = std::max(int(mi.rcWork.left), std::min(px, int(mi.rcWork.right) - w));
    py = std::max(int(mi.rcWork.top), std::min(py, int(mi.rcWork.bottom) - h));
    SetWindowPos(hDlg, nullptr, px, py, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

    int defId = p->buttons.empty() ? IDOK : p->buttons[size_t(p->defaultIndex)].id;
    SendMessageW(hDlg, DM_SETDEFID, WPARAM(defId), 0);
    if (hDefault)
        SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hDefault), TRUE);
}

INT_PTR CALLBACK MessageBoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* p = reinterpret_cast<BoxParams*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        p = reinterpret_cast<BoxParams*>(lParam);
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        LayOut(hDlg, p);
        if (p->type & (MB_TOPMOST | MB_SYSTEMMODAL))
            SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return FALSE;  // the default button has the focus
    case WM_ERASEBKGND: {
        // A white message area over a grey band with the buttons.
        auto hdc = reinterpret_cast<HDC>(wParam);
        RECT rc;
        GetClientRect(hDlg, &rc);
        RECT band = rc;
        band.top = rc.bottom - BandHeight();
        RECT top = rc;
        top.bottom = band.top;
        FillRect(hdc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(hdc, &band, GetSysColorBrush(COLOR_3DFACE));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(223, 223, 223));
        HGDIOBJ old = SelectObject(hdc, pen);
        MoveToEx(hdc, int(band.left), int(band.top), nullptr);
        LineTo(hdc, int(band.right), int(band.top));
        SelectObject(hdc, old);
        DeleteObject(pen);
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hDlg, &ps);
        if (p && p->icon)
            DrawIconEx(hdc, kPad, kPad, p->icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        EndPaint(hDlg, &ps);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        SetBkColor(hdc, RGB(255, 255, 255));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    case WM_COMMAND: {
        if (!p)
            return FALSE;
        int id = LOWORD(wParam);
        if (id == IDHELP) {
            if (HWND owner = GetWindow(hDlg, GW_OWNER))
                SendMessageW(owner, WM_HELP, 0, 0);
            return TRUE;
        }
        for (const Button& b : p->buttons) {
            if (b.id == id) {
                EndDialog(hDlg, id);
                return TRUE;
            }
        }
        if (id == IDCANCEL && p->cancellable)
            EndDialog(hDlg, p->buttons.size() == 1 ? p->buttons[0].id : IDCANCEL);
        return TRUE;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE && p && !p->cancellable) {
            SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
            return TRUE;  // no way out but a button
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int ShowMessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    BoxParams p;
    p.text = lpText ? lpText : L"";
    p.caption = lpCaption ? lpCaption : L"错误";
    p.type = uType;
    p.buttons = ButtonsFor(uType);
    int def = int((uType & MB_DEFMASK) >> 8);
    p.defaultIndex = def < int(p.buttons.size()) ? def : 0;
    for (const Button& b : p.buttons)
        if (b.id == IDCANCEL)
            p.cancellable = true;
    if ((uType & MB_TYPEMASK) == MB_OK)
        p.cancellable = true;
    p.icon = StandardIcon(uType);

    platform::res::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | (p.cancellable ? WS_SYSMENU : 0);
    t.exStyle = WS_EX_DLGMODALFRAME | ((uType & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    t.caption = p.caption;
    t.cx = 100;
    t.cy = 40;
    HWND owner = hWnd;
    while (owner && (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    if (uType & MB_SETFOREGROUND)
        t.style |= DS_SETFOREGROUND;
    INT_PTR r = DialogBoxFromTemplate(t, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&p));
    return r < 0 ? 0 : int(r);
}

} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard<std::mutex> lock(g_msgBoxMutex);
    MessageBoxHook old = std::move(g_msgBoxHook);
    g_msgBoxHook = std::move(hook);
    return old;
}

} // namespace platform::ui

using namespace platform::ui;

int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD)
{
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(platform::ui::g_msgBoxMutex);
        hook = platform::ui::g_msgBoxHook;
    }
    if (hook) {
        if (int r = hook(hWnd, lpText, lpCaption, uType))
            return r;
    }
    auto* app = QCoreApplication::instance();
    if (!app)
        return 0;
    if (QThread::currentThread() != app->thread()) {
        // Windows belong to the UI thread: a worker's box is shown there while the worker waits.
        int result = 0;
        std::wstring text = lpText ? lpText : L"", caption = lpCaption ? lpCaption : L"错误";
        QMetaObject::invokeMethod(
            app, [&] { result = platform::ui::ShowMessageBox(hWnd, text.c_str(), caption.c_str(), uType); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    return platform::ui::ShowMessageBox(hWnd, lpText, lpCaption, uType);
}

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    return MessageBoxExW(hWnd, lpText, lpCaption, uType, 0);
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    CString text(lpText), caption(lpCaption);
    return MessageBoxExW(hWnd, lpText ? text.GetString() : nullptr, lpCaption ? caption.GetString() : nullptr, uType,
                         0);
}

// ---- the framework's prompts ----------------------------------------------------------------------------------------
namespace {

LPCWSTR BuiltInPrompt(UINT nID)
{
    switch (nID) {
    case AFX_IDP_PARSE_INT: return L"请输入一个整数。";
    case AFX_IDP_PARSE_REAL: return L"请输入一个数字。";
    case AFX_IDP_PARSE_INT_RANGE: return L"请输入一个介于 %1 和 %2 之间的整数。";
    case AFX_IDP_PARSE_REAL_RANGE: return L"请输入一个介于 %1 和 %2 之间的数字。";
    case AFX_IDP_PARSE_STRING_SIZE: return L"请输入不超过 %1 个字符。";
    case AFX_IDP_PARSE_RADIO_BUTTON: return L"请选择一个按钮。";
    case AFX_IDP_PARSE_BYTE: return L"请输入一个介于 0 和 255 之间的整数。";
    case AFX_IDP_PARSE_UINT: return L"请输入一个正整数。";
    case AFX_IDP_PARSE_DATETIME: return L"请输入日期和/或时间。";
    case AFX_IDP_PARSE_CURRENCY: return L"请输入货币值。";
    case AFX_IDP_INTERNAL_FAILURE: return L"发生内部应用程序错误。";
    case AFX_IDP_COMMAND_FAILURE: return L"尝试执行命令失败。";
    case AFX_IDP_FAILED_MEMORY_ALLOC: return L"内存不足。";
    case AFX_IDP_NO_ERROR_AVAILABLE: return L"发生错误。";
    default: return nullptr;
    }
}

CString LoadPrompt(UINT nID)
{
    CString s;
    if (s.LoadString(nID))
        return s;
    if (LPCWSTR builtIn = BuiltInPrompt(nID))
        return CString(builtIn);
    return s;
}

HWND MessageBoxOwner()
{
    // The active window of ours (a modal dialog over the main window), else the main window.
    HWND hWnd = GetActiveWindow();
    if (hWnd && !IsWindowEnabled(hWnd))
        hWnd = nullptr;
    if (!hWnd)
        hWnd = CWnd::GetSafeOwner_(nullptr, nullptr);
    return hWnd;
}

int ReportExceptionError(CException* e, UINT nType, UINT nMessageID)
{
    wchar_t message[1024];
    if (e && e->GetErrorMessage(message, 1024) && message[0])
        return AfxMessageBox(message, nType);
    return AfxMessageBox(nMessageID ? nMessageID : UINT(AFX_IDP_NO_ERROR_AVAILABLE), nType);
}

const bool g_reportInstalled = [] {
    AfxSetReportErrorHandler(&ReportExceptionError);
    return true;
}();

} // namespace

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    LPCTSTR caption = AfxGetAppName();
    return MessageBoxW(MessageBoxOwner(), lpszText, caption ? caption : L"", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text = LoadPrompt(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}

void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString)
{
    rString.Empty();
    if (!lpszFormat)
        return;
    std::wstring out;
    for (const wchar_t* p = lpszFormat; *p; ++p) {
        if (p[0] == L'%' && p[1] >= L'1' && p[1] <= L'9') {
            int i = p[1] - L'1';
            if (i < nString && rglpsz && rglpsz[i])
                out += rglpsz[i];
            else
                out.append(p, 2);
            ++p;
            continue;
        }
        out.push_back(*p);
    }
    rString = out.c_str();
}

void AFXAPI AfxFormatStrings(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString)
{
    CString format = LoadPrompt(nIDS);
    AfxFormatStrings(rString, format.GetString(), rglpsz, nString);
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    AfxFormatStrings(rString, nIDS, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    LPCTSTR args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, nIDS, args, 2);
}
