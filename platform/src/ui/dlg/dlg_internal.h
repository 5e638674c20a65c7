// Internal interface of the dialog area (platform/src/ui/dlg): the "#32770"
// class, dialogs from parsed templates, IsDialogMessage's implementation and
// the helpers the dialog files share. Qt is allowed here.
#pragma once

#include "afxdialog.h"
#include "ui/res/res_templates.h"
#include "core/core_internal.h"  // ModalScope

#include <functional>
#include <vector>

class QDialog;

namespace platform::ui {

// Registers "#32770" (DefDlgProcW, DLGWINDOWEXTRA) when asked for it; true when
// `name` is the dialog class (registered now or before).
bool RegisterDlgClass(LPCWSTR name);

// A dialog from a parsed template (controls in dialog units). Modeless unless
// shown by DialogBoxFromTemplate; null when a control could not be created
// (unless DS_NOFAILCREATE) or the dialog was destroyed during WM_INITDIALOG.
HWND CreateDialogFromTemplate(const platform::res::DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param);
// The dialog window of an MFC object (CDialog, a property sheet or page) from a
// template, the object attached before the window's first message. Null when
// it could not be made; `neverMade` then says the window was not even created
// (the caller runs the object's PostNcDestroy, as for a window that ended).
HWND CreateDialogFor(CWnd* pWnd, const platform::res::DialogTemplate& t, HWND parent, DLGPROC proc, bool& neverMade);
// Modal: disables the owner, runs the loop until EndDialog, returns its result
// (-1 when the dialog could not be created).
INT_PTR DialogBoxFromTemplate(const platform::res::DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param);

// What IsDialogMessageW does: TRUE when `msg` was for hDlg or one of its
// descendants (it was then translated and dispatched, or acted on: Tab, arrows,
// Enter, Esc, mnemonics). The core's IsDialogMessageW forwards here.
BOOL DialogMessage(HWND hDlg, LPMSG msg);

// The program's template `id` (null without a resource loader or template).
const platform::res::DialogTemplate* FindDialogTemplate(UINT id);
// "#123" / MAKEINTRESOURCE(123) -> 123; 0 for names that are not numbers.
UINT TemplateIdFromName(LPCWSTR name);
// Windows' binary DLGTEMPLATE / DLGTEMPLATEEX into a template object.
bool ParseDialogTemplate(LPCDLGTEMPLATE tmpl, platform::res::DialogTemplate& out);

// ---- modal loops -----------------------------------------------------------------------------------------------
// Called by a modal loop whenever its queue is empty (the dialog is shown). Runs
// the modal hook and, with VEXA_AUTO_ANSWER_MODALS, answers the dialog. True when
// something was done (pump again before blocking), false to wait for input.
struct ModalIdleState {
    bool hookActive = true;
    int autoStep = 0;
};
bool ModalIdle(HWND dlg, ModalIdleState& state);
// What DoModal does around a modal window (CDialog's, CPropertySheet's): the
// owner disabled meanwhile, the window made by `create`, its RunModalLoop run
// (MLF_SHOWONIDLE), then the window hidden, the owner enabled and active again
// and the window destroyed. nFlags and nModalResult are the window's; the result is returned as it
// stood before the destruction, which may delete the window's object.
int RunModal(CWnd* pWnd, HWND hWndParent, const std::function<HWND()>& create, UINT& nFlags, int& nModalResult);
// The modal loop of CDialog::DoModal (and CPropertySheet's): pumps until the
// window's modal state ends (EndModalLoop or ::EndDialog), showing it at the
// first idle moment with MLF_SHOWONIDLE and running the modal hook. nFlags and
// nModalResult are the window's m_nFlags and m_nModalResult.
int RunDialogModalLoop(CWnd* pWnd, DWORD dwFlags, UINT& nFlags, int& nModalResult);
// EndDialog state of a dialog window (also for dialogs ended by ::EndDialog while
// CDialog::RunModalLoop runs).
bool DialogEnded(HWND dlg, INT_PTR* result);

// ---- shared helpers --------------------------------------------------------------------------------------------------
// Children in tab order (the order of creation) of `parent`.
HWND FirstChildInOrder(HWND parent);
HWND NextChildInOrder(HWND child);
HWND PrevChildInOrder(HWND child);
// The dialog's items in tab order, descending into WS_EX_CONTROLPARENT children.
std::vector<HWND> DialogItems(HWND hDlg);
// The dialog item containing `h` (a control's own child windows map to the control).
HWND DialogItemOf(HWND hDlg, HWND h);
// Visible and enabled (a candidate for the focus).
bool IsUsableItem(HWND h);
// Gives the default-button look to the focused push button, else to the dialog's
// default (DM_SETDEFID) button, and takes it from the others.
void UpdateDefaultButton(HWND hDlg, HWND hFocus);
inline LONG StyleOf(HWND h)
{
    return GetWindowLongW(h, GWL_STYLE);
}
inline bool IsPushButtonCode(UINT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}
// WM_GETDLGCODE of a control (0 for null).
UINT DlgCodeOf(HWND hCtl, const MSG* msg = nullptr);
// Horizontal and vertical base units of a font (pixels per 4 / 8 dialog units).
SIZE BaseUnitsOfFont(HFONT font);
// A font for a template's face, point size and weight (shared, never freed).
HFONT TemplateFont(const std::wstring& face, int pointSize, int weight, bool italic = false);
// The message font of message boxes and common dialogs ("微软雅黑" 9 pt).
HFONT MessageFont();

// Tests of the Qt common dialogs: called with the Qt dialog once it is shown
// (inside our modal loop); the hook may select, accept() or reject() it.
void SetQtDialogHook(std::function<void(QDialog*)> hook);

} // namespace platform::ui
