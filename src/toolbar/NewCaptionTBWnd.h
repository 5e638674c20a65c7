// The caption tab bar: one tab per open page frame, in the main frame's top band. A click
// on a tab activates its page, a click on its right end closes it; Back closes the active
// page, Home shows the home page, and More drops down the tabs that do not fit.
// Tabs belong to their frame, so two pages with one caption keep a tab each.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "quotemodel/UiNotify.h"
#include "toolbar/CfmPage.h"
#include "toolbar/DoFn.h"

#include <map>
#include <vector>

namespace Gdiplus {
class Image;
class Graphics;
}
class CDlgPullDown;

class CNewCaptionTBWnd : public CWnd, public ICfmPage, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CNewCaptionTBWnd)
public:
    enum {
        kBackId = 5001,
        kHomeId = 5002,
        kMoreId = 5003,
        kTabWidth = 110,
        kCloseAreaWidth = 20,
        kKeyBack = 1,
        kKeyHome = 2,
        kHiddenListId = 586,
    };

    CNewCaptionTBWnd();
    ~CNewCaptionTBWnd() override;
    // The live caption tab bar (as a window and as a page listener); null when none exists.
    static CNewCaptionTBWnd* GetInstance();
    static ICfmPage* GetPageInstance() { return GetInstance(); }
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // ---- ICfmPage ----
    bool OnCfmPageShown(HWND hFrame, const CString& StrCaption, const CString& StrPageName, bool bCheck) override;
    void OnPageClosed(HWND hFrame) override;
    void OnPageActivated(HWND hFrame, bool bActivate) override;

    // Captions compare in simplified characters, exactly.
    bool HasTabCaption(const CString& StrCaption) const;
    void CheckTabByCaption(const CString& StrCaption);
    // Checks the first tab of that caption and keeps it among the visible tabs.
    bool SelectTabByCaption(const CString& StrCaption);

    // ---- IUiNotifyMsg ----
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // The place of a page frame's tab, from the left (-1: it has none), kept over a restart.
    int TabIndexOfFrame(HWND hFrame) const { return FindTabByFrame(hFrame); }

    // ---- what the tests read ----
    const std::vector<CNCButton>& GetTabs() const { return m_vecTabs; }
    int GetOverflowIndex() const { return m_nOverflowIndex; }
    int GetTabsLeft() const { return m_nTabsLeft; }
    const CNCButton& GetMoreButton() const { return m_btnMore; }
    bool HasCallback(long lKey) const { return m_mapCallbacks.count(lKey) != 0; }
    size_t GetCallbackCount() const { return m_mapCallbacks.size(); }
    bool IsHiddenListVisible() const;
    CDlgPullDown* GetHiddenList() const { return m_pPullDown; }
    // The next control id a new tab takes.
    static int PeekNextTabId() { return s_nNextTabId + 1; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    struct T_Images;
    void LoadImages();
    void FreeImages();
    Gdiplus::Image* SkinImage(Gdiplus::Image* pBlack, Gdiplus::Image* pWhite) const;
    Gdiplus::Image* MoreImage() const;
    Gdiplus::Image* TabImage() const;
    bool HasWindow() const { return ::IsWindow(m_hWnd) != FALSE; }
    void RecalcLayout(bool bRedraw);
    int FindTabByFrame(HWND hFrame) const;
    int FindTabByCaption(const CString& StrCaption) const;
    int FindTabById(UINT nId) const;
    void AddTab(HWND hFrame, const CString& StrCaption, const CString& StrPageName, bool bCheck);
    bool SelectTab(int iIndex);
    void SyncToolBarCaption(const CString& StrCaption);
    void ToggleHiddenTabList();
    void HideHiddenTabList();
    void CloseTabPage(const CNCButton& Tab);
    void Repaint();
    void DrawTab(CNCButton& Tab, Gdiplus::Graphics* pGraphics);

    Gdiplus::Image* m_pMoreBlack = nullptr;
    Gdiplus::Image* m_pMoreWhite = nullptr;
    Gdiplus::Image* m_pItemBlack = nullptr;
    Gdiplus::Image* m_pItemWhite = nullptr;
    Gdiplus::Image* m_pBkBlack = nullptr;
    Gdiplus::Image* m_pBkWhite = nullptr;
    Gdiplus::Image* m_pTabBlack = nullptr;
    Gdiplus::Image* m_pTabWhite = nullptr;
    Gdiplus::Image* m_pHomeBlack = nullptr;
    Gdiplus::Image* m_pHomeWhite = nullptr;
    Gdiplus::Image* m_pBackBlack = nullptr;
    Gdiplus::Image* m_pBackWhite = nullptr;

    CNCButton m_btnHome, m_btnBack, m_btnMore;
    std::map<long, zvq_delegate::DoFn*> m_mapCallbacks;
    std::vector<CNCButton> m_vecTabs;
    int m_nTabsLeft = 0;
    int m_nHoverId = -1;
    int m_nOverflowIndex = -1;
    CDlgPullDown* m_pPullDown = nullptr;
    std::vector<CNCButton> m_vecListItems;
    CRect m_rcMargin;

    static int s_nNextTabId;
};
