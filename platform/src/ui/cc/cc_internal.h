// Internal interface of the common controls (list view, tree view, header, tab,
// up-down, progress, trackbar, date-time, month calendar, IP address, tooltips,
// rich edit) and the image lists. Qt is allowed here.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winuser.h"
#include "wingdi.h"
#include "commctrl.h"
#include "atltypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string>

class QPainter;
class QWidget;

namespace platform::ui {

// Registers the common-control window class `name` ("SysListView32",
// "RichEdit20W", ...) when it is one of this area's; true when it did.
bool RegisterCcClass(LPCWSTR name);

} // namespace platform::ui

namespace platform::ui::cc {

// ---- the control object behind each window -------------------------------------------------------
// Every control keeps its state in an object stored in the window's first extra
// slot; the object is created at WM_NCCREATE and freed after WM_NCDESTROY (later,
// when a notification handler destroyed the window while the control was busy).
class Control {
public:
    Control(HWND h, const CREATESTRUCTW* cs);
    virtual ~Control();
    virtual LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    HWND hwnd;
    HWND notifyWnd;      // the parent at creation (CCM_SETNOTIFYWINDOW changes it)
    HFONT font = nullptr;
    int busy = 0;
    bool dead = false;

    DWORD Style() const { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }
    DWORD ExStyle() const { return DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)); }
    int Id() const { return GetDlgCtrlID(hwnd); }
    // WM_NOTIFY to the notify window; fills hdr (hwndFrom, idFrom, code).
    LRESULT Notify(UINT code, NMHDR* hdr) const;
    LRESULT NotifyCode(UINT code) const;
    // WM_COMMAND to the notify window.
    void Command(WORD code) const;
    // The font set with WM_SETFONT (the default GUI font otherwise).
    QFont QtFont() const;
    HFONT FontHandle() const;
    // Takes WS_HSCROLL/WS_VSCROLL off the window (a hosted widget has scroll bars of
    // its own, the frame must not reserve room for Windows-style ones) and returns them.
    DWORD TakeScrollStyles();
    // Handles WM_SETFONT/WM_GETFONT/CCM_SETNOTIFYWINDOW; true when handled.
    bool CommonMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// The window procedure of control class T (constructed with (HWND, const CREATESTRUCTW*)).
template <class T>
LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* c = reinterpret_cast<Control*>(GetWindowLongPtrW(h, 0));
    if (!c) {
        if (msg != WM_NCCREATE)
            return DefWindowProcW(h, msg, wParam, lParam);
        c = new T(h, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(c));
    }
    ++c->busy;
    LRESULT r = c->Proc(msg, wParam, lParam);
    --c->busy;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(h, 0, 0);
        c->dead = true;
    }
    if (c->dead && c->busy == 0)
        delete c;
    return r;
}

// The live control object of a window, or null (windows of other classes too).
Control* AnyControlOf(HWND h);
template <class T>
T* ControlOf(HWND h)
{
    return dynamic_cast<T*>(AnyControlOf(h));
}

// The window procedures of the classes.
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DateTimeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MonthCalProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK IpAddressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ToolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RichEditProc(HWND, UINT, WPARAM, LPARAM);

// ---- text -----------------------------------------------------------------------------------------
inline QString ToQ(const std::wstring& s)
{
    return QString::fromWCharArray(s.data(), qsizetype(s.size()));
}
inline QString ToQ(LPCWSTR s, int len = -1)
{
    return s ? QString::fromWCharArray(s, len) : QString();
}
inline std::wstring FromQ(const QString& s)
{
    return s.toStdWString();
}
// A text argument that may be LPSTR_TEXTCALLBACK or null.
inline bool IsCallbackText(LPCWSTR s)
{
    return s == LPSTR_TEXTCALLBACKW;
}
// Copies into a caller's buffer of `cch` characters (terminated, truncated); returns the length copied.
int CopyOut(const std::wstring& src, LPWSTR dst, int cch);

// ---- colours --------------------------------------------------------------------------------------
QColor QColorOf(COLORREF c);
QColor SysQColor(int index);

// ---- image lists ------------------------------------------------------------------------------------
bool IsImageList(HIMAGELIST himl);
QSize ImageListIconSize(HIMAGELIST himl);
int ImageListCount(HIMAGELIST himl);
// Draws image i with ILD_* style (ILD_SELECTED/ILD_FOCUS blend with `blend`).
void PaintImage(QPainter& p, HIMAGELIST himl, int i, QPoint at, UINT style, QColor blend = QColor());

// ---- keys for a chosen Qt widget ----------------------------------------------------------------------------------
// Hands an input message to the hosted widget (ForwardInputToHosted), making sure
// first that Qt's focus is on `target` inside it: controls made of several
// widgets choose which of them takes the key.
bool ForwardKeyTo(HWND hwnd, QWidget* target, UINT msg, WPARAM wParam, LPARAM lParam);

// Whether the button of a press message (WM_LBUTTON*, WM_RBUTTON*) is still held: false
// once a window run modally from the press's notification took its release.
inline bool ButtonStillDown(UINT msg)
{
    const bool right = msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK;
    return (GetKeyState(right ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
}

// ---- painting helpers -------------------------------------------------------------------------------
// A classic check box (13x13) in r, checked or not.
void PaintCheckBox(QPainter& p, const QRect& r, bool checked, bool enabled = true);

} // namespace platform::ui::cc
