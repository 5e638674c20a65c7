// The text news view: two lists of news titles pushed during the day, the live commentary
// ("实时解盘", the center manager's live column) and the featured news ("精品资讯", column 3),
// switched by a tab strip at the top; behind them the economic calendar page. A click on a
// title asks for its content: text opens in the news dialog, a web link as a tab of the
// frame's news-detail window. No view-type entry names it. UI thread.
#pragma once

#include "cefclient/WndCef.h"
#include "ctrlpack/ListEx.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"

#include <deque>
#include <map>

class CIoViewTextNews : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTextNews)
public:
    enum : int {
        kFeaturedListId = 73,
        kLiveListId = 75,
        kFeaturedVScrollId = 10219,
        kFeaturedHScrollId = 10220,  // its own id: the vertical bar has 10219
        kLiveVScrollId = 10221,
        kLiveHScrollId = 10222,
        kWebId = 9880,
        kFeaturedColumn = 3,
        kTimerLoadMore = 100109,
        kTimerLoadMoreMs = 1000,
        kTimerUpdatePush = 100111,
        kTimerUpdatePushMs = 120000,
        kTabHeight = 25,
        kRefreshGapMs = 30000,
        kPageCount = 100,
        kMenuContext = 152,
        UM_ShowContent = 0xD4A,  // posted: the content waiting in m_PendingContent
    };
    static constexpr const wchar_t* kExpiredText = L"抱歉，您访问的页面已经失效。";

    CIoViewTextNews();
    ~CIoViewTextNews() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void LockRedraw() override;
    void UnLockRedraw() override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    void OnVDataNewsTitleUpdate(const CNewsInfoArray& aNews) override;
    void OnVDataNewsPushTitle(const T_NewsInfo& News) override;
    void OnVDataNewsContentUpdate(const T_NewsInfo& News) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    void RegisterNewsPush();
    void UpdateNewsPush();
    void LoadMore(int iPos, bool bUnconditional);
    void ApplyListFonts();
    void ApplyListColours();
    void LayoutColumns();
    // The time column's text of a news time: "%H:%M" for today (the whole date compared),
    // "%m-%d" for another day, other texts unchanged.
    static CString TimeText(const CString& StrTime, int iTodayYmd);
    // The address a content opens: http and https as they are, "www." as https; empty for
    // anything else.
    static CString LinkOf(const CString& StrContent);

    // The shared tab (0 live, 1 featured, 2 calendar), kept by the main tool bar.
    static int GetSharedTab();
    static void SetSharedTab(int iTab);
    static int GetLiveCount() { return s_iLiveCount; }

    // ---- for tests ----
    CListEx& GetFeaturedList() { return m_ListFeatured; }
    CListEx& GetLiveList() { return m_ListLive; }
    const std::deque<T_NewsInfo>& GetFeaturedStore() const { return m_aFeatured; }
    const std::deque<T_NewsInfo>& GetLiveStore() const { return m_aLive; }
    int GetLiveColumn() const { return m_iLiveColumn; }
    int GetLoadedCount() const { return m_iLoadedCount; }
    const T_NewsInfo& GetCurrentNews() const { return m_CurrentNews; }
    int GetShowTab() const { return m_iShowTab; }
    // Opens the content dialog (tests replace it).
    virtual void ShowNewsDialog(const CString& StrTitle, const CString& StrBody, const CString& StrTime);
    // Opens a link in the frame's news-detail window (tests replace it).
    virtual void ShowNewsLink(const CString& StrTitle, const CString& StrUrl);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnRowClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAskFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsg700(WPARAM, LPARAM) { return 1; }
    afx_msg LRESULT OnShowContent(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void RefillList(std::deque<T_NewsInfo>& aStore, CListEx& List);
    void FillNewsRow(const T_NewsInfo& News, int iRow, int iStoreIndex, CListEx& List);
    void MergeTitles(const CNewsInfoArray& aNews, int iColumn);
    void BuildTabs();
    void PaintTabs(CDC* pDC);
    void ShowContextMenu();
    void LayoutChildren();
    void SwitchTab(int iTab);
    int TodayYmd() const;
    const T_NewsInfo* EntryOfRow(const CListEx& List, int iRow) const;

    CListEx m_ListFeatured;
    CListEx m_ListLive;
    CXScrollBar m_aBars[4];
    std::deque<T_NewsInfo> m_aFeatured;  // a row keeps its entry's index here
    std::deque<T_NewsInfo> m_aLive;
    T_NewsInfo m_CurrentNews;
    int m_iCurrentList = kFeaturedListId;
    int m_iLiveColumn = -1;
    int m_iLoadedCount = 0;
    bool m_bAppendFeatured = false;
    bool m_bAppendLive = false;
    DWORD m_dwFeaturedTick = 0;
    DWORD m_dwLiveTick = 0;
    int m_iSelectedLiveRow = 0;
    int m_iShowTab = 1;
    std::map<int, CNCButton> m_mapTabs;
    int m_iHoverTab = -1;
    LOGFONT m_ListFont{};
    bool m_bRedrawLocked = false;
    CWndCef m_wndWeb;
    UINT_PTR m_uLoadTimer = 0;
    UINT_PTR m_uPushTimer = 0;
    int m_iScrollPos = 0;
    T_NewsInfo m_PendingContent;
    bool m_bContentPending = false;

    static int s_iLiveCount;
    static int s_iSharedTabFallback;
};
