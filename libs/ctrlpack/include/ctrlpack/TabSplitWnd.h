// CTabSplitWnd: the content of a child frame as several tab pages. A static splitter
// of two rows and one column: row 0 is the tab strip (control id 0xE900, pane (0, 0)),
// pane (1, 0) (control id 0xE910) is the window of the current page. The window of
// every other page is a hidden child whose control id is its page index plus 1;
// switching pages exchanges control ids. Each page has a name (the tab's title) and a
// view-group number.
//
// Pages are switched by the tabs (TCN_SELCHANGE from the strip), by SetPage and by
// SetPageByIoView. The tabs' context menu renames, adds and deletes pages and picks
// the strip's look. The layout element is "TabSplitWnd" with one "TabItem" per page;
// the page windows are built by the child frame (UM_ChildFrameCreateViewXml /
// UM_ChildFrameCreateSplitXml, see BiSplitterWnd.h). UI thread only.
#pragma once

#include "afx.h"

#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/GuiTabWnd.h"

#include <memory>

class CTabSplitWnd : public CSplitterWnd, public CGuiTabWndCB {
    DECLARE_DYNAMIC(CTabSplitWnd)
public:
    enum { kIdTabStrip = AFX_IDW_PANE_FIRST, kIdPage = AFX_IDW_PANE_FIRST + 16 };
    enum { kCmdFirst = 33575, kCmdRename = 33576, kCmdAdd = 33577, kCmdDelete = 33578, kCmdStyle1 = 33579,
           kCmdStyle2 = 33580, kCmdStyle3 = 33581, kCmdLast = 33587 };
    // The command the add-page item sends to the frame's active view (the views'
    // "insert as tab page" command).
    enum { kCmdViewInsertTab = 32777 };

    CTabSplitWnd();
    ~CTabSplitWnd() override;

    // Creates the tab strip; call once after CreateStatic(parent, 2, 1, ...).
    BOOL CreateEmptyTabs();
    // Shows page nPage in pane (1, 0).
    void SetPage(int nPage);
    int GetCurPage() const { return m_nCurPage; }

    CString ToXml();
    // Fills the tabs from a "TabSplitWnd" element: 1 on success, 0 on failure.
    DWORD FromXml(TiXmlElement* pElement);
    static const char* GetXmlElementValue() { return "TabSplitWnd"; }

    // Per page, the view to activate when the page is shown. A page's layout appends the
    // view it marks active as it is read, so the list follows the pages' order.
    void SetActiveChildView(int nPage, CView* pView);
    void AddActiveChildView(CView* pView) { m_arrViews.Add(pView); }
    int GetActiveChildViewCount() const { return int(m_arrViews.GetSize()); }
    CView* GetChildView(int nPage) const;
    // The first view in the page's window.
    CView* GetPageView(int nPage);
    // The window of a page (pane (1, 0) for the current page).
    CWnd* GetPageWnd(int nPage);
    // Deletes the current page nPage; the last page dissolves the tabbed splitter.
    void DelTab(int nPage);
    void RecalcLayout() override;

    // Brings the page that contains pWnd to the front.
    void SetPageByIoView(CWnd* pWnd);
    // The page number plus 1 of the page that contains pWnd, -1 when none.
    long GetIoViewPage(CWnd* pWnd);

    void AddGroupID(long nID);
    void RemoveGroupID(int nPage);
    long GetGroupID() const { return m_nGroupID; }
    int GetGroupIDCount() const { return m_arrGroupIds.GetSize(); }
    long GetGroupIDAt(int nPage) const;
    DWORD GetDelAll() const { return m_dwDelAll; }
    void SetDelAll(DWORD dwDelAll) { m_dwDelAll = dwDelAll; }

    CGuiTabWnd& GetTabWnd() { return m_tabWnd; }

    // CGuiTabWndCB: the tab's context menu.
    void OnTabContextMenu(CPoint point, long iTab) override;

    // The tab strip (the child frame adds tabs to it directly).
    CGuiTabWnd m_tabWnd;

protected:
    int HitTest(CPoint pt) const override;
    void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) override;

    BOOL AddTabFromXml(TiXmlElement* pElement);
    CFrameWnd* GetChildFrame() const;
    CWnd* GetChildById(UINT nID) const;
    BOOL IsAncestorOf(CWnd* pAncestor, CWnd* pWnd) const;
    CString PageToXml(int nPage);
    BOOL RenamePage(int nPage);
    // The strip in the skin's colours (again after every skin change).
    void ApplySkin();

    afx_msg void OnSelChangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabMenuCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

    int m_nCurPage;
    DWORD m_dwDelAll;
    int m_bLoading;
    BOOL m_bAddingTabs;
    CArray<CView*, CView*> m_arrViews;
    CArray<long, long> m_arrGroupIds;
    long m_nGroupID;

    class CSkinWatcher;
    std::unique_ptr<CSkinWatcher> m_pSkinWatcher;
};
