// CDlgAccount: the borderless account panel under the title bar's user button. It shows one
// web page of the user's account over a background picture whose black pixels let the screen
// show through, and hides itself when the user clicks elsewhere (outside its keep-open
// rectangle, the button that toggles it). The main frame creates it once, hidden, and owns it.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

#include <memory>

class CWndCef;
namespace Gdiplus { class Image; }

class CDlgAccount : public CDialog {
    DECLARE_DYNAMIC(CDlgAccount)
public:
    enum { IDD = 699, IDC_BROWSER = 7506, kWidth = 840, kHeight = 610, kBrowserTop = 6 };

    explicit CDlgAccount(CWnd* pParent = nullptr);
    ~CDlgAccount() override;

    // While the cursor is inside rc (screen coordinates), losing activation keeps the panel open.
    void SetRect(const CRect& rc) { m_rcKeepOpen = rc; }
    const CRect& GetKeepOpenRect() const { return m_rcKeepOpen; }
    // bClose: closes the panel (when its window exists) and nothing else. Otherwise shows the
    // page at StrUrl in a new browser child, the panel placed at rc (0, 0, 800, 600 when empty).
    void ShowPage(const CString& StrTitle, const CString& StrUrl, CRect rc, BOOL bClose);
    const CString& GetPageUrl() const { return m_StrUrl; }
    const CString& GetPageTitle() const { return m_StrTitle; }
    CWndCef* GetBrowser() const { return m_pBrowser.get(); }
    bool HasBackground() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void SetPageText(const CString& StrTitle, const CString& StrUrl);
    void CreateBrowser(const CRect& rc);
    // The cursor position the deactivation check uses (tests set their own).
    virtual CPoint CursorPos() const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<CWndCef> m_pBrowser;
    CString m_StrUrl;
    CString m_StrTitle;
    CWnd* m_pParentWnd = nullptr;
    CRect m_rcKeepOpen;
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pBackground;
};
