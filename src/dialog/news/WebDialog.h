// A skinned modeless dialog whose client area is one browser window: the base of the
// program's web dialogs. Closing destroys the window. UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/DialogEx.h"

class CWebDialog : public CDialogEx {
    DECLARE_DYNAMIC(CWebDialog)
public:
    enum { kDefaultWidth = 800, kDefaultHeight = 600 };

    CWndCef& GetWndCef() { return m_wndCef; }

protected:
    CWebDialog(UINT nIDTemplate, CWnd* pParent, UINT nCefId);

    // Sets the title, sends the browser to the address and shows the dialog at the size of
    // rect (800 x 600 when rect is empty), centred over the main window (the work area
    // without one), or with its top-left corner at *pPlace when one is given.
    void ShowOverMainWindow(const CString& StrTitle, const CString& StrUrl, const CRect& rect,
                            const CPoint* pPlace = nullptr);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The size the dialog was asked for stays possible on a smaller screen.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()

    CWndCef m_wndCef;

private:
    UINT m_nCefId;
    CSize m_sizeWanted;
};
