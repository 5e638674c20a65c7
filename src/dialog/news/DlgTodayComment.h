// The today-comment web dialog: one skinned, resizable dialog (template 573) in the process
// for daily commentary and similar pages, shown through ShowTodayCommentDialog. The object
// lives until the program ends; its window is made at the first show and again after every
// closing, and goes with the main window. Its caption is the caller's title translated; a
// skin change reloads the page (the address carries the theme). UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CDlgTodayComment : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgTodayComment)
public:
    enum { IDD = 573, kWndCefId = 7506, kInitWidth = 840, kInitHeight = 610 };
    enum { kDefaultWidth = 800, kDefaultHeight = 600, kBrowserReserve = 31 };

    // The dialog when it has a window; null otherwise.
    static CDlgTodayComment* GetInstance();
    // The single object (made on first use; never deleted by its window).
    static CDlgTodayComment& Single();

    CWndCef& GetWndCef() { return m_wndCef; }
    bool HasBrowser() const { return m_wndCef.GetSafeHwnd() != nullptr; }
    const CString& GetUrl() const { return m_StrUrl; }
    const CString& GetTitleKey() const { return m_StrTitleKey; }

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    CDlgTodayComment();
    ~CDlgTodayComment() override;
    friend BOOL ShowTodayCommentDialog(const CString&, const CString&, const CRect&, BOOL, COLORREF);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Closing is at once: a page shown right after a close gets a new window.
    afx_msg void OnClose();
    // The size a caller asked for stays possible on a smaller screen.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void RefreshTitle();

    CWndCef m_wndCef;
    CSize m_sizeWanted;
    CString m_StrUrl;
    CString m_StrTitle;     // shown
    CString m_StrTitleKey;  // as the caller gave it
};

// Shows the single today-comment dialog (made over the main window when it has no window)
// with the title, the address in a new browser window of the background colour, at the
// size of rect (left, top, right, bottom; 800 x 600 when empty), centred over the main
// window. With bClose it closes the dialog instead (when it has a window) and does nothing
// else. False when the dialog window cannot be made.
BOOL ShowTodayCommentDialog(const CString& StrTitle, const CString& StrUrl, const CRect& rect, BOOL bClose,
                            COLORREF clrBack);
