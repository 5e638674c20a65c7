// Dialogs: the user32 dialog manager (dialog templates, modal and modeless
// dialogs, keyboard navigation, message boxes) and MFC's CDialog,
// CDataExchange with the DDX_/DDV_ functions, and AfxMessageBox.
//
// Implemented in platform/src/ui/dlg. The dialog window class is "#32770"
// with DefDlgProcW as its procedure; the dialog procedure lives in
// DWLP_DLGPROC and answers through DWLP_MSGRESULT, as on Windows.
//
// Tab order is the order in which a dialog's controls were created (the order
// of the template).
#pragma once

#include "afxwin.h"

#include <functional>

// ---- dialog templates in memory (Windows' binary layout) ----------------------------------------------------------
// DLGTEMPLATE (or DLGTEMPLATEEX, recognised by dlgVer 1 / signature 0xFFFF) followed by
// the menu, class, caption and (DS_SETFONT) font as WORD-aligned UTF-16 strings or
// 0xFFFF + ordinal, then DWORD-aligned DLGITEMTEMPLATEs with class, text and
// creation-data size. Strings inside templates are UTF-16 (WCHAR is 32-bit here).
#pragma pack(push, 2)
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef LPDLGTEMPLATEW LPDLGTEMPLATE;
typedef LPCDLGTEMPLATEW LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATE;

// Extra window bytes of the dialog class (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER).
#ifndef DLGWINDOWEXTRA
#define DLGWINDOWEXTRA 30
#endif
// The id of a message box's text control.
#define IDC_MSGBOX_TEXT 0xFFFF

// ---- the dialog manager ---------------------------------------------------------------------------------------------
// Templates by resource id: MAKEINTRESOURCE(id) or "#id". hInstance is ignored (one module).
HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Modal: the owner is disabled while a nested loop runs until EndDialog; returns
// EndDialog's result, or -1 when the dialog could not be created.
INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define CreateDialogParam CreateDialogParamW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DialogBoxParam DialogBoxParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define CreateDialogW(hInst, name, parent, proc) CreateDialogParamW(hInst, name, parent, proc, 0L)
#define CreateDialog CreateDialogW
#define CreateDialogIndirectW(hInst, tmpl, parent, proc) CreateDialogIndirectParamW(hInst, tmpl, parent, proc, 0L)
#define CreateDialogIndirect CreateDialogIndirectW
#define DialogBoxW(hInst, name, parent, proc) DialogBoxParamW(hInst, name, parent, proc, 0L)
#define DialogBox DialogBoxW
#define DialogBoxIndirectW(hInst, tmpl, parent, proc) DialogBoxIndirectParamW(hInst, tmpl, parent, proc, 0L)
#define DialogBoxIndirect DialogBoxIndirectW

BOOL EndDialog(HWND hDlg, INT_PTR nResult);
LRESULT DefDlgProcW(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcW

// Keyboard navigation over WS_TABSTOP controls and WS_GROUP groups (visible, enabled).
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// Dialog units of the dialog's font (horizontal: average width of A..Za..z / 4,
// vertical: font height / 8); GetDialogBaseUnits for the system font.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
LONG GetDialogBaseUnits();

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam);
// Functions rather than macros: CWnd's members of the same names keep theirs.
inline UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax)
{
    return GetDlgItemTextW(hDlg, nIDDlgItem, lpString, cchMax);
}
inline BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    return SetDlgItemTextW(hDlg, nIDDlgItem, lpString);
}
inline LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendDlgItemMessageW(hDlg, nIDDlgItem, msg, wParam, lParam);
}

// ---- message boxes ------------------------------------------------------------------------------------------------
// A modal "#32770" dialog of our own: the text, a standard icon (MB_ICON*), the
// buttons of the MB_ type with Chinese texts ("确定", "取消", "是(&Y)", "否(&N)",
// "重试(&R)", "中止(&A)", "忽略(&I)"), MB_DEFBUTTON1-3. Returns IDOK, IDCANCEL, IDYES...
// Esc and the close box answer IDCANCEL when there is a Cancel button (IDOK for
// MB_OK alone) and are ignored otherwise. MB_TOPMOST, MB_SETFOREGROUND honoured.
int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId);
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);  // UTF-8
// Functions rather than macros, so that CWnd::MessageBox keeps its name.
inline int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    return MessageBoxW(hWnd, lpText, lpCaption, uType);
}
inline int MessageBoxEx(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId)
{
    return MessageBoxExW(hWnd, lpText, lpCaption, uType, wLanguageId);
}

// MFC's: owned by the active window (else the main window), captioned with the
// application's name; MB_OK/MB_OKCANCEL get MB_ICONEXCLAMATION and MB_YESNO/
// MB_YESNOCANCEL get MB_ICONQUESTION when no icon is given.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// String resource nIDS with "%1" (and "%2") replaced; the framework's prompts
// (AFX_IDP_*) have built-in Chinese texts when the program has none.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
void AFXAPI AfxFormatStrings(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString);
void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);

// ---- test and automation hooks ------------------------------------------------------------------------------------
namespace platform::ui {

// Answers every MessageBoxW (and AfxMessageBox) without showing anything: the hook
// returns the button id (IDOK, IDYES...); 0 lets the box show as usual. Returns the
// previous hook; an empty function removes it. It runs on the calling thread (a
// worker's box too; without the hook a worker's box is shown by the UI thread).
using MessageBoxHook = std::function<int(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Called by every modal dialog loop (DialogBox*, CDialog::DoModal, message boxes)
// once the dialog is shown and WM_INITDIALOG is done, and again each time the loop
// has handled every waiting message, while the dialog is open. The hook drives the
// dialog (texts, input through platform::test, EndDialog...). Returning true asks
// to be called again at the next idle moment; false leaves this dialog alone (it
// is not called again for it). Nested modal dialogs (a message box over a dialog)
// call it with their own handle.
using ModalHook = std::function<bool(HWND dlg)>;
ModalHook SetModalHook(ModalHook hook);

// With the environment variable VEXA_AUTO_ANSWER_MODALS=1, a modal dialog that no
// hook took answers its default button (DM_GETDEFID, else IDOK) at once, then
// IDCANCEL if it is still open, then ends with IDCANCEL. The common dialogs answer
// OK with their initial values (colour, font) or cancel (file, folder).
bool AutoAnswerModals();

} // namespace platform::ui

// ---- CDialog -------------------------------------------------------------------------------------------------------
class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Modeless: created now; FALSE when the template is missing or creation failed.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);

    // Modal: a template from the constructor or InitModalIndirect; returns the
    // EndDialog code, -1 when the dialog could not be created.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);
    virtual INT_PTR DoModal();

    void EndDialog(int nResult);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    // Runs DoDataExchange; FALSE when validation failed (the user was told and the
    // focus is on the offending control).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Called from WM_INITDIALOG; the default exchanges data into the controls
    // (UpdateData(FALSE)) and returns TRUE (focus the first tab stop).
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    int RunModalLoop(DWORD dwFlags = 0) override;

    LPCTSTR m_lpszTemplateName;       // MAKEINTRESOURCE(id) or a name ("#id")
    HGLOBAL m_hDialogTemplate;        // an in-memory template handle (CreateIndirect)
    LPCDLGTEMPLATE m_lpDialogTemplate;
    void* m_lpDialogInit;
    CWnd* m_pParentWnd;
    HWND m_hWndTop;                   // the top-level window DoModal disabled
    UINT m_nIDHelp;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PreInitDialog();

    HWND PreModal();
    void PostModal();
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

private:
    BOOL CreateFromName(LPCTSTR lpszTemplateName, CWnd* pParentWnd);
    HWND CreateDialogWindow(CWnd* pParentWnd, bool modal);
    UINT TemplateId() const;

    DECLARE_MESSAGE_MAP()
};

// The DLGPROC of CDialog windows: WM_INITDIALOG calls OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs pWnd->DoDataExchange inside a CDataExchange (what CWnd::UpdateData does).
BOOL AFXAPI AfxUpdateWindowData(CWnd* pWnd, BOOL bSaveAndValidate);

// ---- dialog data exchange --------------------------------------------------------------------------------------------
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;  // TRUE: controls -> members (and validate)
    CWnd* m_pDlgWnd;

    // The control's handle; remembers it for Fail (edit controls get their text selected).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    HWND PrepareOleCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    // Validation failed (the message was shown): focus the last prepared control
    // and throw CUserException.
    [[noreturn]] void Fail();

    UINT m_idLastControl;
    BOOL m_bEditLastControl;
};

// Text of edits and other controls, with MFC's messages on bad input
// ("请输入一个整数。" ...): the value is left unchanged and Fail is called.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // also DWORD (the same type here)
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LONGLONG& value);  // also long (64-bit here)
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a WS_GROUP group; value is the index of the
// checked one (-1 for none).
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
// Subclasses the control into rControl (once).
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks of the value just exchanged (on save only).
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal);
void AFXAPI DDV_MinMaxULongLong(CDataExchange* pDX, ULONGLONG value, ULONGLONG minVal, ULONGLONG maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
// On load: limits the edit (EM_LIMITTEXT); on save: refuses longer text.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
