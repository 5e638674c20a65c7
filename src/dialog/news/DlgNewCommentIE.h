// The web dialog of the main menu: a skinned, modeless dialog (template 726) holding one
// browser window, shown over the main window with a title in the interface language.
// The main frame keeps one (CMainFrame::GetNewCommentDlg). UI thread only.
#pragma once

#include "dialog/news/WebDialog.h"

class CDlgNewCommentIE : public CWebDialog {
    DECLARE_DYNAMIC(CDlgNewCommentIE)
public:
    enum { IDD = 726, kWndCefId = 0x2002 };

    explicit CDlgNewCommentIE(CWnd* pParent = nullptr);
    ~CDlgNewCommentIE() override;

    // Creates the dialog window when it has none (parent: the main window), takes the title
    // of the interface language (StrTitle for simplified Chinese, StrTitleTrad otherwise),
    // sends its browser window to the address and shows it. rect holds the place in left
    // and top and the size in right and bottom: the size (800 x 600 when empty) with its
    // top-left corner at (left, top), or centred over the main window when the place is
    // (0, 0) or (-1, -1) (none given). With bClose the dialog closes instead. False when
    // there is no dialog or its window cannot be made.
    static BOOL ShowUrl(CDlgNewCommentIE* pDlg, const CString& StrTitle, const CString& StrTitleTrad,
                        const CString& StrUrl, const CRect& rect, BOOL bClose, BOOL bReserved);

    // Creates the (hidden) dialog window from its template.
    // (Closing destroys the window; the object stays with its owner for the next show.)
    BOOL CreateDlg(CWnd* pParent);
};
