// The scrolling-news bar at the frame's bottom edge.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"
#include "centerhub/IoViewListner.h"
#include "cefclient/WndCef.h"
#include "quotemodel/UiNotify.h"

namespace Gdiplus {
class Image;
}

// The scrolling-news bar at the frame's bottom edge: an embedded page ("alias://
// webnewsscroll", with the user's uid and token for the program's own hosts) below a
// 2-pixel strip painted with the skin's tab background. Follows language and skin
// changes, and reports news-content replies whose item no longer exists.
class CCommentStatusBar : public CStatusBar, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CCommentStatusBar)
public:
    enum { kBrowserId = 123456, kStripHeight = 2, kMinHeight = 30 };

    CCommentStatusBar() = default;
    ~CCommentStatusBar() override;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // A news-content reply of the center manager (message 0x622): an empty text means
    // the item is gone, which the user is told by a 2-second toast.
    void OnNewsContent(const T_NewsInfo& News);
    const T_NewsInfo& GetLatestNewsContent() const { return m_LatestNews; }
    int GetNewsContentCount() const { return m_iNewsContentCount; }

    // IUiNotifyMsg: a language change redraws; a skin change reloads the page and redraws.
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // The address the bar's page was started with (built at creation).
    const CString& GetStartUrl() const { return m_StrStartUrl; }
    // "alias://webnewsscroll" with uid and access_token (for the program's own hosts).
    static CString BuildStartUrl(int iUserId, const CString& StrAccessToken);
    CWndCef& GetBrowser() { return m_wndCef; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnIgnoredCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    void Redraw();

    CWndCef m_wndCef;
    CString m_StrStartUrl;
    Gdiplus::Image* m_pImageBlack = nullptr;
    Gdiplus::Image* m_pImageWhite = nullptr;
    T_NewsInfo m_LatestNews;
    int m_iNewsContentCount = 0;
};

