// The news and web pane: a view holding one browser window that shows news pages and
// other embedded pages of a page layout. For now it builds the news addresses and keeps
// its browser window at the address it was sent to; the pages themselves come with the
// embedded browser.
#pragma once

#include "cefclient/WndCef.h"
#include "ioview/base/IoViewBase.h"

class CIoViewNews : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewNews)
public:
    IOVIEW_PLAIN_OPERATIONS()

    enum { kWndCefId = 0x2001 };

    CIoViewNews() = default;
    ~CIoViewNews() override = default;

    // The news-information page ("alias://newsInfo") with the query ("treeid=3") added to
    // its configured address; empty when that page has no configured address.
    static CString BuildNewsInfoUrl(const CString& StrQuery);
    // Sends the browser window to the address. The same address again is sent only when
    // bForce; an empty one is ignored.
    void NavigateTo(const CString& StrUrl, BOOL bForce);
    // The address the view's browser window holds (the last one sent before it existed,
    // while it does not).
    CString GetUrl() const;
    CWndCef& GetWndCef() { return m_wndCef; }


protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CWndCef m_wndCef;
    CString m_StrPendingUrl;  // sent before the browser window existed
};
