// The selected-news window: web news pages in tabs, one browser window per page address,
// made the first time its tab is chosen. The strip row under the caption holds the logo,
// two scroll buttons (shown when there are more tabs than room) and the tab strip. Its
// owner makes the window once (template 596), adds or selects tabs in its tab strip and
// lays them out; closing removes every tab, closes every page window (which deletes
// itself) and hides the window. A skin change tells every page the new web style.
// UI thread only.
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
    // The scroll buttons' commands, the strip's tab-closing notification, the strip row.
    enum { kScrollLeftId = 100, kScrollRightId = 101, kTabCloseCode = CGuiTabWnd::kNotifyTabClose, kStripRowHeight = 28 };

    explicit CDlgJPNews(CWnd* pParent = nullptr);
    ~CDlgJPNews() override;

    // The tab strip: a tab's value is its page's address.
    CGuiTabWnd& GetTabWnd() { return m_wndTabs; }
    // How many tabs the window has room for (from the client width; 0 before the first size).
    int GetVisibleTabCount() const { return m_iVisibleTabs; }
    // Shows the strip at its place: every tab when they fit, else one less than there is
    // room for, from the current tab or as late as lets the last tabs fill it, with the
    // scroll buttons; then shows the current tab's page.
    void LayoutTabs();
    // Shows the window (restored when it was minimised or maximised), or hides it.
    void ShowOrHide(BOOL bShow);
    // The browser window of a page address; null until its tab was chosen.
    CWndJPNews* GetPage(const CString& StrUrl) const;

    // More tabs than room: the scroll buttons show and work.
    bool IsOverflow() const { return m_bOverflow; }
    bool IsScrollEnabled(UINT nId) const { return nId == kScrollLeftId ? m_bLeftEnabled : m_bRightEnabled; }
    // The scroll buttons in client coordinates (they show only with overflow).
    CRect GetScrollRect(UINT nId) const;
    int GetLogoWidth() const { return m_iLogoWidth; }

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CRect PageRect() const;
    void ShowCurrentPage();
    void UpdateScrollButtons();
    void ApplySkin();
    void ScrollTabs(UINT nId);
    void CloseCurrentTab();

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
    int m_iLogoWidth = 0;
    bool m_bOverflow = false;
    bool m_bLeftEnabled = false;
    bool m_bRightEnabled = false;
};
