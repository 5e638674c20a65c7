// The today-comment web dialog: one modeless skinned dialog (template 573) in the
// process holding a browser window, centred over the main window. UI thread only.
#pragma once

#include "dialog/news/WebDialog.h"

class CDlgTodayComment : public CWebDialog {
    DECLARE_DYNAMIC(CDlgTodayComment)
public:
    enum { IDD = 573, kWndCefId = 0x2003 };

    // The dialog on screen, null when none. It deletes itself when its window goes.
    static CDlgTodayComment* GetInstance();

protected:
    CDlgTodayComment();
    ~CDlgTodayComment() override;
    friend BOOL ShowTodayCommentDialog(const CString&, const CString&, const CRect&, BOOL, COLORREF);

    void PostNcDestroy() override;
};

// Shows the single today-comment dialog (created when needed, parent: the main window)
// with the title, the address in its browser window, the background colour and the size
// of rect (800 x 600 when rect is empty), centred over the main window. With bClose it
// closes the dialog instead. False when the dialog cannot be made.
BOOL ShowTodayCommentDialog(const CString& StrTitle, const CString& StrUrl, const CRect& rect, BOOL bClose,
                            COLORREF clrBack);
