// MFC's common dialog classes: CFileDialog, CFolderPickerDialog, CColorDialog,
// CFontDialog over the comdlg32 functions of commdlg.h (Qt's dialogs run as
// modal loops of ours). DoModal returns IDOK or IDCANCEL. And the property
// sheets, CPropertySheet with its CPropertyPages.
#pragma once

#include "afxdialog.h"
#include "afxcoll.h"
#include "commdlg.h"
#include "prsht.h"

#include <vector>

class CTabCtrl;

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    void OnOK() override;
    void OnCancel() override;
    HWND OwnerWindow() const;
};

// ---- files ---------------------------------------------------------------------------------------------------------------
class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter in MFC's form: "Text (*.txt)|*.txt|All (*.*)|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = NULL,
                         CWnd* pParentWnd = NULL, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    INT_PTR DoModal() override;

    // The chosen path (the first one with OFN_ALLOWMULTISELECT).
    CString GetPathName() const;
    CString GetFileName() const;   // name with extension
    CString GetFileExt() const;    // without the dot
    CString GetFileTitle() const;  // name without extension
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // OFN_ALLOWMULTISELECT: iterate the chosen paths.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    void SetDefExt(LPCTSTR lpsz);

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

protected:
    CString m_strFilter;          // the filter with '|' turned into NULs
    CString m_strDefExt;
    wchar_t m_szFileTitle[64];
    wchar_t m_szFileName[MAX_PATH];
};

class CFolderPickerDialog : public CFileDialog {
    DECLARE_DYNAMIC(CFolderPickerDialog)
public:
    explicit CFolderPickerDialog(LPCTSTR lpszFolder = NULL, DWORD dwFlags = 0, CWnd* pParentWnd = NULL, DWORD dwSize = 0,
                                 BOOL fNonFileSystemFolders = FALSE);
    ~CFolderPickerDialog() override;

    INT_PTR DoModal() override;

protected:
    CString m_strFolder;
};

// ---- colour ----------------------------------------------------------------------------------------------------------------
class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = NULL);

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    // The 16 custom colours shared by every colour dialog of the program.
    static COLORREF* PASCAL GetSavedCustomColors();

    CHOOSECOLOR m_cc;
};

// ---- font --------------------------------------------------------------------------------------------------------------------
class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONT lplfInitial = NULL, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = NULL, CWnd* pParentWnd = NULL);

    INT_PTR DoModal() override;
    void GetCurrentFont(LPLOGFONT lplf);
    CString GetFaceName() const { return CString(m_cf.lpLogFont->lfFaceName); }
    CString GetStyleName() const { return CString(m_szStyleName); }
    int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return int(m_cf.lpLogFont->lfWeight); }
    BOOL IsStrikeOut() const { return m_cf.lpLogFont->lfStrikeOut ? TRUE : FALSE; }
    BOOL IsUnderline() const { return m_cf.lpLogFont->lfUnderline ? TRUE : FALSE; }
    BOOL IsBold() const { return m_cf.lpLogFont->lfWeight == FW_BOLD; }
    BOOL IsItalic() const { return m_cf.lpLogFont->lfItalic ? TRUE : FALSE; }

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

protected:
    wchar_t m_szStyleName[64];
};

// ---- property sheets ----------------------------------------------------------------------------------------
// A sheet is a dialog holding a tab control (AFX_IDC_TAB_CONTROL) with a tab
// per page and, below it, the buttons OK, Cancel, Apply (ID_APPLY_NOW,
// disabled until a page calls SetModified; none with PSH_NOAPPLYNOW) and Help
// (with PSH_HASHELP). It is as large as its largest page. Pages are child
// dialogs (DS_CONTROL) made from their templates the first time they are
// shown; their tab text is the caption given (nIDCaption, or m_psp.pszTitle
// with PSP_USETITLE) or the template's.
//
// The pages hear of the sheet as MFC maps comctl32's notifications:
// PSN_SETACTIVE -> OnSetActive (FALSE refuses the page), PSN_KILLACTIVE ->
// OnKillActive (FALSE keeps the page), PSN_APPLY -> OnApply (FALSE:
// PSNRET_INVALID_NOCHANGEPAGE, the sheet stays on that page), PSN_RESET ->
// OnReset, PSN_QUERYCANCEL -> OnQueryCancel (FALSE keeps the sheet open).
// - Changing tabs (a click, Ctrl+Tab, Ctrl+PageDown, SetActivePage): the
//   current page's OnKillActive, then the new page's OnSetActive.
// - OK: OnKillActive of the current page, OnApply of every page made so far;
//   then the sheet ends with IDOK. Apply: the same without ending; the button
//   is disabled again. Cancel (or the caption's close button): OnQueryCancel
//   of the current page, OnReset of every page made; the sheet ends with IDCANCEL.
// - A modeless sheet (Create) has no buttons, as in MFC; its pages apply
//   through PressButton or the sheet's own code.
// Texts are those of a Chinese desktop ("确定", "取消", "应用(&A)", "帮助").
class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
    ~CPropertyPage() override;
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    // Tells the sheet the page has changes to apply (enables Apply), or none.
    void SetModified(BOOL bChanged = TRUE);
    // The changes cannot be undone: Cancel is disabled and OK reads "关闭".
    void CancelToClose();
    // PSM_QUERYSIBLINGS through the sheet: the first page answering non-zero.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    virtual BOOL OnSetActive();    // first time TRUE; later UpdateData(FALSE) too
    virtual BOOL OnKillActive();   // UpdateData(TRUE)
    virtual BOOL OnApply();        // OnOK(), TRUE
    virtual void OnReset();        // OnCancel()
    virtual BOOL OnQueryCancel();  // TRUE
    void OnOK() override;          // nothing: the sheet ends, not the page
    void OnCancel() override;      // nothing
    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETPAGE m_psp;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CString m_strCaption;
    BOOL m_bFirstSetActive;

private:
    friend class CPropertySheet;
    CPropertySheet* ParentSheet() const;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);

    // IDOK or IDCANCEL (or EndDialog's value); -1 when the sheet could not be made.
    virtual INT_PTR DoModal();
    // Modeless; dwStyle (DWORD)-1 is WS_SYSMENU | WS_POPUP | WS_CAPTION |
    // DS_MODALFRAME | DS_CONTEXTHELP | WS_VISIBLE.
    virtual BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    CTabCtrl* GetTabControl() const;
    // nStyle PSH_PROPTITLE: "<text> 属性".
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    // PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_HELP (posted, as a click).
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);
    BOOL IsWizard() const { return FALSE; }

    // Called before the first page shows; the default shows it (and hides a
    // modeless sheet's buttons).
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int RunModalLoop(DWORD dwFlags = 0) override;

    PROPSHEETHEADER m_psh;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    CPtrArray m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    BOOL m_bModeless;
    HWND m_hWndTop;

private:
    friend class CPropertyPage;
    friend INT_PTR CALLBACK AfxPropSheetDlgProc(HWND, UINT, WPARAM, LPARAM);
    HWND CreateSheetWindow(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle);
    void LayoutSheet();
    BOOL SheetMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    LRESULT NotifyPage(int nPage, UINT code, LPARAM lParam = 0);
    BOOL MakePage(int nPage);
    BOOL SelectPage(int nPage, BOOL bAskCurrent);
    BOOL ApplyAll(BOOL bOK);
    void PressOK();
    void PressCancel(BOOL bCloseBox);
    void UpdateApply();
    void PlacePage(int nPage);

    int m_nCurPage;
    CTabCtrl* m_pTabCtrl = nullptr;  // the tab control's own object (GetTabControl answers it)
    CRect m_rcPage;                 // where pages go, in the sheet's client coordinates
    std::vector<HWND> m_modified;   // pages with changes to apply
    BOOL m_bDone;                   // a modeless sheet's OK or Cancel ran

    DECLARE_MESSAGE_MAP()
};

// The DLGPROC of property sheet windows (what comctl32's sheet does).
INT_PTR CALLBACK AfxPropSheetDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
