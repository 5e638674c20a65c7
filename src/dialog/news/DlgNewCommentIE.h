// The web dialog of the main menu: a skinned, modeless dialog (template 726) holding one
// browser window, shown over the main window with a title in the interface language.
// The main frame keeps one (CMainFrame::GetNewCommentDlg). UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/DialogEx.h"

class CDlgNewCommentIE : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNewCommentIE)
public:
    enum { IDD = 726, kWndCefId = 0x2002, kDefaultWidth = 800, kDefaultHeight = 600 };

    explicit CDlgNewCommentIE(CWnd* pParent = nullptr);
    ~CDlgNewCommentIE() override;

    // Creates the dialog window when it has none (parent: the main window), takes the title
    // of the interface language (StrTitle for simplified Chinese, StrTitleTrad otherwise),
    // sends its browser window to the address and sizes it to rect (800 x 600 when rect is
    // empty), centred over the main window, then shows it. With bClose the dialog closes
    // instead. False when there is no dialog or its window cannot be made.
    static BOOL ShowUrl(CDlgNewCommentIE* pDlg, const CString& StrTitle, const CString& StrTitleTrad,
                        const CString& StrUrl, const CRect& rect, BOOL bClose, BOOL bReserved);

    // Creates the (hidden) dialog window from its template.
    BOOL CreateDlg(CWnd* pParent);
    CWndCef& GetWndCef() { return m_wndCef; }

protected:
    BOOL OnInitDialog() override;
    // Closing destroys the window; the object stays with its owner for the next show.
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The size the dialog was asked for stays possible on a smaller screen.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()

private:
    CWndCef m_wndCef;
    CSize m_sizeWanted;
};
