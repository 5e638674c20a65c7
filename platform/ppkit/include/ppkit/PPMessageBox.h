// PPMessageBox: a modal message box whose text is HTML, with button texts taken
// from a table, the kit's extra buttons (skip, skip all, ignore all, yes/no to
// all, report), an optional detail area, a countdown that answers the default
// button, and a "don't show again" check box whose answer is remembered in the
// registry (HKEY_CURRENT_USER) and returned next time without showing anything.
//
//   PPMSGBOXPARAMS p;
//   p.lpszCompanyName = L"Korvane";
//   p.lpszModuleName = L"Tessaro";
//   p.pLocalBtnText = &texts;                     // {IDOK, L"确定"}, {IDCANCEL, L"取消"}...
//   int r = PPMessageBox(NULL, L"<b>保存</b>修改吗?", L"提示", MB_YESNO | MB_ICONQUESTION, &p);
//   int id = r & 0xFF;                            // IDYES / IDNO
//
// Text: HTML when it looks like markup (bold, italic, <font color size face>,
// <span style>, <br>, <hr>, tables, <a href>), plain text otherwise (its line
// breaks are kept). A link opens only http/https addresses, through ShellExecute.
// Text and caption may be MAKEINTRESOURCE ids of strings in hInstanceStrings.
#pragma once

#include "wintypes.h"
#include "winconst.h"
#include "afxstr.h"

#include <map>

// ---- button ids ------------------------------------------------------------------------------------------------
// Windows' ids 1..11 (IDOK ... IDCONTINUE) plus the kit's own.
#define PPMB_IDSKIP 14
#define PPMB_IDSKIPALL 15
#define PPMB_IDIGNOREALL 16
#define PPMB_IDYESTOALL 19
#define PPMB_IDNOTOALL 20
#define PPMB_IDREPORT 21
// The button that opens the detail area, and its text once the area is open.
#define PPMB_IDDETAILS_OPEN 30
#define PPMB_IDDETAILS_CLOSE 31
// The "don't show again" check box: its caption's id in the text table, the style
// flag that shows it, and the flag ORed into the result when it was ticked (or
// when the answer came from the registry).
#define PPMB_CHECKBOX 0x01000000

// ---- style --------------------------------------------------------------------------------------------------------
// The style argument takes Windows' MB_* flags: the button set (MB_OK ...
// MB_CANCELTRYCONTINUE), MB_HELP, the icon kind (MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION, MB_ICONASTERISK, MB_USERICON), MB_DEFBUTTON1..4, MB_TOPMOST /
// MB_SYSTEMMODAL (a topmost box), and these kit flags. PPMSGBOXPARAMS::dwStyle is
// ORed in; the icon kind of the style argument wins over the block's.
#define PPMB_SKIPSKIPALLCANCEL 0x00000007      // button set: Skip, Skip all, Cancel
#define PPMB_IGNOREIGNOREALLCANCEL 0x00000008  // button set: Ignore, Ignore all, Cancel
#define PPMB_DONOTSHOWAGAIN PPMB_CHECKBOX      // the "don't show again" check box
#define PPMB_YESTOALL 0x02000000               // "Yes to all" after Yes (MB_YESNO, MB_YESNOCANCEL)
#define PPMB_NOTOALL 0x04000000                // "No to all" after No
#define PPMB_REPORT 0x08000000                 // a Report button (ends the box with PPMB_IDREPORT)
#define PPMB_DETAILS_OPEN 0x10000000           // the detail area starts open
#define PPMB_CENTERBUTTONS 0x20000000          // buttons centred rather than right-aligned

// Map from button id (1..21, 30, 31, PPMB_CHECKBOX) to its text. Ids missing from
// the table (or with empty texts) keep the kit's own Chinese texts.
typedef std::map<DWORD, CString> PPMSGBOXBTNTEXT;

// The parameter block. A default-constructed block is valid; every field is optional.
struct PPMSGBOXPARAMS {
    DWORD dwStyle = 0;                          // kit flags and/or the icon kind, ORed with the style
    LPCWSTR lpszCompanyName = nullptr;          // registry key: Software\<company>\<module>\PPMessageBox
    LPCWSTR lpszModuleName = nullptr;           // (the application's name when null); also the default caption
    HINSTANCE hInstanceStrings = nullptr;       // strings for a MAKEINTRESOURCE text or caption
    HINSTANCE hInstanceIcons = nullptr;         // MB_USERICON: where lpszIcon is loaded from
    LPCWSTR lpszIcon = nullptr;                 // MB_USERICON: icon name or MAKEINTRESOURCE id
    HICON hIcon = nullptr;                      // MB_USERICON: an icon (wins over lpszIcon)
    const PPMSGBOXBTNTEXT* pLocalBtnText = nullptr;  // button texts (not copied: keep it alive)
    int nTimeoutSeconds = 0;                    // > 0: the default button answers when it runs out
    LPCWSTR lpszDetails = nullptr;              // plain text of the detail area (adds its button)
    DWORD dwMessageId = 0;                      // names the remembered answer (0: a hash of caption and text)
    int nMaxTextWidth = 520;                    // the text wraps at this width (pixels)
};

// Shows the box and returns the id of the button that ended it (IDOK, IDYES,
// PPMB_IDSKIP ...), with PPMB_CHECKBOX ORed in when the "don't show again" box was
// ticked; a remembered answer comes back at once with PPMB_CHECKBOX. Closing the
// box (Esc, the close button) answers IDCANCEL when there is a Cancel button, IDOK
// for a lone OK, and is refused otherwise. Without an owner the active window is
// the owner; the owner is disabled while the box is open. 0 when the box could not
// be shown. UI thread only. params may be null.
int PPMessageBox(HWND hwnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nStyle, const PPMSGBOXPARAMS* pParams);

namespace ppkit {

// Forgets the remembered answers of a company/module pair (every message when
// dwMessageId is 0 and text is null, else the one message); TRUE when something was removed.
BOOL PPMessageBoxForget(const PPMSGBOXPARAMS* pParams, LPCWSTR lpszText = nullptr, LPCWSTR lpszCaption = nullptr);

// ---- test and automation hooks (with platform::ui::SetModalHook, which every kit box calls) ----
// True while hwnd is an open kit message box.
bool IsPPMessageBox(HWND hwnd);
// Presses the box's button `id` as a click would (PPMB_CHECKBOX toggles the check
// box, PPMB_IDDETAILS_OPEN toggles the detail area); false when the box has no such
// enabled button.
bool PressPPMessageBoxButton(HWND box, int id);

} // namespace ppkit
