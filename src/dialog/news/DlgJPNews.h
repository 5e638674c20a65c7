// The news-detail window: web news pages in tabs, one browser window per page address,
// made the first time its tab is chosen. Its owner makes the window once (template 596),
// adds or selects tabs in its tab strip and lays them out; closing removes every tab,
// closes every page window (which deletes itself) and hides the window. A skin change
// tells every page the new web style. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GuiTabWnd.h"
#include "quotemodel/UiNotify.h"

#include <map>

class CWndJPNews;

class CDlgJPNews : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgJPNews)
public:
    enum { IDD = 596, kTabStripId = 1901, kFirstPageId = 15000, kTabWidth = 134 };

    explicit CDlgJPNews(CWnd* pParent = nullptr);
    ~CDlgJPNews() override;

    // The tab strip: a tab's value is its page's address.
    CGuiTabWnd& GetTabWnd() { return m_wndTabs; }
    // How many tabs the strip shows at once (from the client width; 0 before the first size).
    int GetVisibleTabCount() const { return m_iVisibleTabs; }
    // Scrolls the strip so that the current tab shows and shows its page.
    void LayoutTabs();
    // Shows the window (restored when it was minimised or maximised), or hides it.
    void ShowOrHide(BOOL bShow);
    // The browser window of a page address; null until its tab was chosen.
    CWndJPNews* GetPage(const CString& StrUrl) const;

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CRect PageRect() const;
    void ShowCurrentPage();
    void ApplySkin();

    // A page window deletes itself when destroyed: its handle tells whether it still lives.
    struct T_NewsPage {
        CWndJPNews* m_pWnd = nullptr;
        HWND m_hWnd = nullptr;
        bool IsAlive() const;
    };
    void ClosePages();

    CGuiTabWnd m_wndTabs;
    std::map<CString, T_NewsPage> m_mapPages;
    int m_iVisibleTabs = 0;
};
