// The announcement dialog: one skinned, resizable dialog (template 522) in the process that
// shows either a web page (its browser, child 9878) or a plain text whose addresses are links
// (the read-only rich edit 1167); a click on a link opens it on the desktop (http and https
// only). Shown through ShowAnnouncementDialog; Cancel destroys the window and the next show
// makes and centres it again. The object lives until the program ends; its window goes with
// the main window. UI thread only.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/OleRichEditCtrl.h"

class CDlgIE : public CDialogEx {
    DECLARE_DYNAMIC(CDlgIE)
public:
    enum { IDD = 522, IDC_TEXT = 1167, kWndCefId = 9878 };

    // The dialog when it has a window; null otherwise.
    static CDlgIE* GetInstance();
    // The single object (made on first use; never deleted by its window).
    static CDlgIE& Single();

    CWndCef& GetWndCef() { return m_wndCef; }
    COleRichEditCtrl& GetTextBox() { return m_editText; }
    const CString& GetTitle() const { return m_StrTitle; }
    const CString& GetUrl() const { return m_StrUrl; }
    const CString& GetText() const { return m_StrText; }
    // A link's text as a click opens it: http and https addresses only, else empty.
    static CString LinkToOpen(const CString& StrLink);

protected:
    CDlgIE();
    ~CDlgIE() override;
    friend BOOL ShowAnnouncementDialog(const CString&, const CString&, const CString&);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLinkNotify(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();

    CString m_StrTitle;
    CString m_StrUrl;
    CString m_StrText;
    CWndCef m_wndCef;
    COleRichEditCtrl m_editText;
};

// Shows the single announcement dialog (made over the main window and centred when it has no
// window) with the title as caption: the text in its link-aware box when the address is
// empty, else the page of the address. False when the window cannot be made.
BOOL ShowAnnouncementDialog(const CString& StrTitle, const CString& StrUrl, const CString& StrText);
