// The classic controls ("Static", "Button", "Edit", "ComboBox", "ListBox",
// "ScrollBar"): what the rest of the layer calls, and what the controls share.
// Qt is allowed here (internal header).
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "winuser.h"
#include "wingdi.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <string>

class QWidget;

namespace platform::ui {

// Registers one of the classic control classes on first use; true when `name`
// is one of them (and it is registered now).
bool RegisterCtlClass(LPCWSTR name);

// Scroll bars of ordinary windows (WS_HSCROLL/WS_VSCROLL) for the core:
// PaintWindowScrollBars draws both bars (and the size box) into a window DC
// (whole-window coordinates), as the default WM_NCPAINT should;
// TrackWindowScrollBar starts tracking the mouse on a bar after a
// WM_NCLBUTTONDOWN (or double click) with HTHSCROLL/HTVSCROLL at `screenPt`,
// sending WM_HSCROLL/WM_VSCROLL to the window. True when tracking started.
void PaintWindowScrollBars(HWND hwnd, HDC hdc);
bool TrackWindowScrollBar(HWND hwnd, int hitTest, POINT screenPt);

namespace ctl {

// The window procedures of the classes.
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);

// ---- per-window data: the control's record lives in its first extra bytes ----------------
constexpr int kStateIndex = 0;
template <class T>
T* StateOf(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) ? reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, kStateIndex)) : nullptr;
}
inline void SetStateOf(HWND hwnd, void* state)
{
    SetWindowLongPtrW(hwnd, kStateIndex, reinterpret_cast<LONG_PTR>(state));
}

// ---- the parent ----------------------------------------------------------------------------
// WM_COMMAND MAKEWPARAM(id, code) with the control in lParam, to the parent.
void Notify(HWND hwnd, UINT code);
// Asks the parent for the colours (WM_CTLCOLOR*) with `hdc`; the parent's
// DefWindowProc answers when the parent does not.
HBRUSH AskCtlColor(HWND hwnd, UINT msg, HDC hdc);
// The colours the parent chose, read back from a scratch DC.
struct CtlColors {
    COLORREF text = 0;
    COLORREF back = 0;      // the brush colour (the background colour for pattern brushes)
    bool transparent = false;  // a hollow brush: the parent's background shows through
};
CtlColors QueryCtlColors(HWND hwnd, UINT msg);
// Copies the parent's pixels under the control into `hdc` (a transparent background).
void PaintParentBackground(HWND hwnd, HDC hdc);
// Fills the client area with what WM_CTLCOLOR* answered (or the parent's pixels for a hollow brush).
void FillCtlBackground(HWND hwnd, HDC hdc, HBRUSH brush, const RECT& rc);

// ---- fonts and text ------------------------------------------------------------------------------
HFONT DefaultFont();   // what controls draw with before WM_SETFONT
QFont QtFontOf(HFONT font);  // null: the default font
QString ToQ(const wchar_t* s, int len = -1);
std::wstring ToW(const QString& s);
// Copies `text` into a WM_GETTEXT-style buffer of `cch` characters; returns the count copied.
LRESULT CopyText(const std::wstring& text, LPWSTR buf, size_t cch);
// Case-insensitive ordering as the list controls sort (Chinese by pinyin).
int CompareItemText(const QString& a, const QString& b);

// ---- Qt widgets hosted as controls ------------------------------------------------------------
// The classic (Windows-style) look for a hosted widget and its children.
void ApplyClassicLook(QWidget* widget);
QPalette ClassicPalette();
// The palette of a text/list field for the parent's WM_CTLCOLOR* answer.
void ApplyFieldColors(QWidget* widget, const CtlColors& colors, bool grayText);
// Removes WS_HSCROLL/WS_VSCROLL from a hosted control (its Qt widget shows its own bars);
// returns the bits that were set.
DWORD TakeScrollStyles(HWND hwnd);

} // namespace ctl
} // namespace platform::ui
