// The general web dialog: a skinned, resizable, modeless dialog (template 726) with one
// browser window, made with the first page shown. The main frame keeps one
// (CMainFrame::GetNewCommentDlg); the login dialogs make their own. The dialog deletes
// itself once its window is gone; only the frame's own dialog clears the frame's pointer.
// It follows language and skin changes (caption, page style). UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CDlgNewCommentIE : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgNewCommentIE)
public:
    enum { IDD = 726, kWndCefId = 7506, kInitWidth = 840, kInitHeight = 610 };
    enum { kDefaultWidth = 800, kDefaultHeight = 600 };

    explicit CDlgNewCommentIE(CWnd* pParent = nullptr);
    ~CDlgNewCommentIE() override;

    // Shows the address in the dialog. rect carries the place in left and top and the size
    // in right and bottom (800 x 600 when either is not positive). bClose closes the dialog
    // (when it has a window) and does nothing else. Without a window the dialog is made
    // over the main window. The caption is StrTitle in simplified Chinese, StrTitleTrad
    // otherwise. A minimised dialog is only restored; one placed at a positive left or top
    // goes there; otherwise it is centred over the main window when it is smaller than that,
    // and keeps its place and size when not; without a main window nothing is shown.
    // bNavigate is kept for the callers: an existing browser always goes to the address.
    // False when there is no dialog or its window cannot be made.
    static BOOL ShowUrl(CDlgNewCommentIE* pDlg, const CString& StrTitle, const CString& StrTitleTrad,
                        const CString& StrUrl, const CRect& rect, BOOL bClose, BOOL bNavigate);

    // Creates the (hidden) dialog window from its template.
    BOOL CreateDlg(CWnd* pParent);

    // The browser window; it has no window until the first page.
    CWndCef& GetWndCef() { return m_wndCef; }
    bool HasBrowser() const { return m_wndCef.GetSafeHwnd() != nullptr; }
    const CString& GetUrl() const { return m_StrUrl; }
    // False: the keyboard move and the sizing by the right, top, bottom and bottom-right
    // edges are refused (the login pages).
    void SetMovable(bool bMovable) { m_bMovable = bMovable; }
    bool IsMovable() const { return m_bMovable; }

    // Caption in the language now in force; the page gets the display style again.
    bool UiNotifyUpdate() override;
    // A skin change repaints the frame in the new skin and refreshes as above.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Closing is at once: a page shown right after a close gets a new window.
    afx_msg void OnClose();
    // The size a caller asked for stays possible on a smaller screen.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Refresh();
    void FitBrowser();
    CString CurrentTitle() const;

    CString m_StrUrl;
    CString m_StrTitle;      // simplified Chinese
    CString m_StrTitleTrad;  // every other language
    CWndCef m_wndCef;
    CSize m_sizeWanted;
    bool m_bMovable = true;
    bool m_bInDestructor = false;  // the window goes with the object, not the other way
};
