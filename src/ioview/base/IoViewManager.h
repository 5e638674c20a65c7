// The view manager of one page cell: a control window that owns the cell's views, shows
// one of them at a time with a tab strip on any side (or none), links its views by a
// view-group id, answers the view title bar, and can carry a bar of buttons above its
// views that its layout defines. It saves and restores all that as the "IoViewManager"
// layout element. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/ControlBase.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ioview/base/ManagerTopBar.h"
#include "quotemodel/UiNotify.h"

#include <memory>
#include <vector>

class CIoViewBase;
class CIoViewManagerBase;
class CIoViewReport;
class CNewMenu;
class TiXmlElement;
struct T_IoViewObject;
struct T_BlockMenuInfo;
struct T_IoViewGroupObject;

namespace Gdiplus {
class Image;
}

// The view title bar to the manager of its view: wParam -1 previous tab, -2 next tab,
// -3 view-type menu, -4 close the current view, -5 zoom, other values a view's tab id.
enum : UINT { UM_IOVIEW_TITLE_COMMAND = 0x644 };
// The frame's commands to a view manager (line 5): wParam 1 closes its current view.
enum : UINT { UM_IOVIEW_CLOSE_CURRENT = 0x667 };

class CIoViewManager : public CControlBase, public CGuiTabWndCB, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CIoViewManager)
public:
    // Control id of the manager's window inside its default view, and of the views'
    // windows inside the manager.
    static constexpr UINT kControlId = 10204;
    static constexpr UINT kTabWndId = 39321;
    // Timer that redoes the splitter step once a closed view's sizes settled.
    enum { IDT_VIEWMANAGER_PANE = 1 };
    // First id of the tab-bar buttons (their position in the layout added).
    enum { kTopBtnFirstId = 33000 };

    CIoViewManager();
    ~CIoViewManager() override;

    // A child control window (the page's default view makes it with its own style).
    BOOL Create(DWORD dwStyle, CWnd* pParent, UINT nID);
    using CControlBase::Create;

    // ---- views and tabs (the tabs follow the order of the views) ----
    int GetIoViewCount() const { return int(m_IoViewPtrs.size()); }
    CIoViewBase* GetIoView(int i) const { return (i >= 0 && i < GetIoViewCount()) ? m_IoViewPtrs[size_t(i)] : nullptr; }
    // Takes ownership of the view: creates its window as a hidden child when it has none
    // yet, appends it with a tab of its tab name (else its type's names), makes it the
    // most recently brought forward and trims the manager to m_iMaxIoViewCount views.
    // FALSE (nothing done) for null, a view held already or a window that cannot be made.
    BOOL AddIoView(CIoViewBase* pView);
    // Above m_iMaxIoViewCount views: the first of indexes 0..2 that is not a K-line view
    // is removed with its tab, destroyed and deleted (1). Otherwise 0.
    int TrimIoViews();
    // Takes a view out of the array (neither destroyed nor deleted); its tab stays.
    void RemoveIoViewAt(int iIndex);
    // Destroys and deletes every view, deletes the tabs and posts WM_SIZE with the
    // parent's client size to the parent.
    void DeleteAllIoViews();

    void AddTab(const CString& StrTitle, const CString& StrText2 = CString(), const CString& StrText3 = CString());
    void RemoveTab(int iIndex);
    void SetTabIcon(int iIndex, int iIcon);
    int GetTabCount() const;
    int GetCurTab() const;
    // Selects a tab without showing its view (ShowCurTabIoView does that). FALSE out of range.
    BOOL SetCurTab(int iTab);
    // -1: the next tab (the first after the last); a tab index: that tab. 0, or the tab
    // count for an index at or beyond it (nothing changes then).
    int SwitchTab(int iIndex);
    void ActivateTabByIndex(int iIndex);
    int ActivateTabByRuntimeClass(CRuntimeClass* pClass);
    // Shows the current tab's view, hides the others and maximises or restores the
    // enclosing splitter pane as the view's type asks.
    void ShowCurTabIoView();
    // Shows the views whose tab name is the button's name and hides the others.
    void ShowIoViewByTabName(const T_ManagerTopBtn& Btn);

    // ---- current view ----
    CIoViewBase* GetActiveIoView() const;
    void ActivateCurrentIoView();
    void DeactivateCurrentIoView();
    void NotifyMainFrameActiveIoView(int iFlag);
    CIoViewBase* FindIoViewByType(UINT uCommandId) const;
    CIoViewBase* FindOrCreateIoViewByType(UINT uCommandId, BOOL bCreate);

    // ---- view groups ----
    int GetGroupId() const { return m_iGroupId; }
    void SetGroupId(int iGroupId);
    int NotifyIoViewsGroupIdChange(int iGroupId);
    void ApplyGroupMerch(int iGroupId, bool bMerchOnly);
    void RestoreGroupId();
    void ClearGroupId();
    // The page's lockGroupId flag as its frame told it: on restores the group id linking
    // was switched off from, off clears it.
    bool IsLockGroupId() const { return m_iGroupId != 0; }
    void SetLockGroupId(bool bLock);

    // ---- splitter, layout, commands ----
    void MaximizeIoViewInSplitter(CIoViewBase* pView);
    void UpdateSplitterPane(bool bMaximize, CIoViewBase* pView, bool bForce);
    void SetViewTab(int eViewTab);
    void RecalcLayout(const CRect& rect);
    LRESULT OnTitleBarCommand(WPARAM wParam, LPARAM lParam);
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL TestChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void ApplyTabColours();
    // The view-type menu of title-bar command -3 (filled, not shown).
    void BuildIoViewTypeMenu(CNewMenu& Menu, const CArray<T_BlockMenuInfo, const T_BlockMenuInfo&>& aBlockMenus);
    void DrawBorder();

    // ---- tab bar of buttons ----
    int ReadTopBar(TiXmlElement* pManagerElement);
    void CreateTopBarButtons();
    void ApplyTopBarColours();
    void LayoutTopBar(const CRect& rcView);
    void DrawTopBar(CDC* pDC);
    void SelectTopBarButton(int iId);
    int HitTestTopBar(CPoint point) const;
    const CManagerTopBarInfo& GetTopBarInfo() const { return m_TopBarInfo; }
    // A created button by id, null when none.
    CTabNcButton* FindTopBarButton(int iId);
    int GetSelTopBtnId() const { return m_iSelTopBtnId; }
    const CRect& GetTopBarRect() const { return m_RectTopBar; }

    // ---- the view-type table (IoViewManagerObjects.cpp) ----
    static int GetIoViewObjectCount();
    // The entry at 0..count-1 (not checked).
    static T_IoViewObject* GetIoViewObject(int iIndex);
    static T_IoViewObject* GetIoViewObjects();
    // By command id, the Hong Kong chart aliases 33388-33390 mapped; null when none.
    static const T_IoViewObject* FindIoViewObjectById(UINT uId);
    // The program's command number of an entry: the line-5 program numbers the view types as
    // its view library does (4001-4037 and 4041-4081 for 33351-33387 and 33395-33435).
    static UINT GetIoViewCommandId(const T_IoViewObject* pObject);
    // A view type by the program's command number: the chart aliases mapped first (line 5:
    // 4038-4040 for 4002, 4001, 4003), then the entries in order; null for an unknown number
    // (line 5 knows none of the first program's numbers).
    static const T_IoViewObject* FindIoViewObjectByCommand(UINT uCommand);
    // The first entry of exactly that XML name; null when none.
    static const T_IoViewObject* FindIoViewObjectByXmlName(const CString& StrXmlName);
    // An exact run-time class match first, then the first class the view is a kind of;
    // null when none or for null.
    static const T_IoViewObject* FindIoViewObjectByIoView(const CIoViewBase* pView);
    static const T_IoViewObject* FindIoViewObjectByRuntimeClass(const CRuntimeClass* pClass);
    static CString GetIoViewString(const CIoViewBase* pView);
    // By id without alias mapping; empty when none.
    static CString GetIoViewStringById(UINT uId);
    static CString GetIoViewNameById(UINT uId);
    // The display name of the view's exact class; empty when none.
    static CString GetIoViewShowName(const CIoViewBase* pView);
    static int GetIoViewGroupByIoView(const CIoViewBase* pView);
    static void GetIoViewIdsByGroup(int iGroupId, CArray<long, long>& aIds);
    static int GetIoViewGroupObjectCount();
    static T_IoViewGroupObject* GetIoViewGroupObject(int iIndex);
    static const T_IoViewGroupObject* FindIoViewGroupObjectByName(const CString& StrName);
    // Group names from the language object; display names in the interface's script.
    static void TranslateIoViewObjects();
    // A kind of view the table does not list, made from layout elements by its XML name
    // (found by the lookups above after the table's own entries).
    static void RegisterIoViewClass(const CString& StrXmlName, CRuntimeClass* pClass);

    // ---- layout element ----
    static const char* GetXmlElementValue() { return "IoViewManager"; }
    CString ToXml();
    // 1 when the element was read whole; 0 for a refused node or when some of it could not
    // be read (an unknown or unreadable view is left out, the others are kept).
    int FromXml(TiXmlElement* pElement);
    static CString GetDefaultXML(int iGroupId, BOOL bWithoutView, CIoViewReport* pReport);
    static CString GetDefaultXml(int iGroupId, int iFlag, CIoViewReport* pReport)
    {
        return GetDefaultXML(iGroupId, iFlag, pReport);
    }
    // The view-combination document: written to the path (when given) and returned.
    CString SaveXmlFile(LPCTSTR lpszPath);


    // ---- tab settings kept in the element ----
    int m_eViewTab = 0;  // 0 none, 1 left, 2 right, 3 top, 4 bottom
    int m_bAutoHide = 0;
    int m_iTabFixWidth = 0;
    int m_bTabFixWidth = 0;
    int m_iTabFixHeight = 22;
    int m_iTabSpaceWidth = 0;
    int m_bHasTopBarByLayout = 0;
    int m_bHasBottomBarByLayout = 0;
    int m_iMaxIoViewCount = 3;
    int m_bFromXml = 0;
    int m_bPaneHidden = 0;
    int m_bDelayPaneCheck = 0;
    int m_iPreGroupId = 1;

    CGuiTabWnd& GetTabWnd() { return m_GuiTabWnd; }
    const CRect& GetTabRect() const { return m_RectTab; }

    // What the line-5 view library asks of a view manager (IoViewManagerBase.cpp).
    CIoViewManagerBase* GetManagerBase();
    // Whether the first view of that run-time class is the current tab's; false without one.
    bool IsIoViewOfClassOnCurTab(const CRuntimeClass* pClass) const;
    // Set while a closed view's successor waits for its splitter step (timer 1).
    bool IsAfterClose() const { return m_bDelayPaneCheck != 0; }

protected:
    // A right press on a tab opens nothing here.
    void OnTabContextMenu(CPoint point, long iTab) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnMsgTitleBarCommand(WPARAM wParam, LPARAM lParam);
    // Line 5: 0x667 with wParam 1 closes the current view.
    afx_msg LRESULT OnMsgCloseCurrentView(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // Shown by the title bar's -3; replaceable in tests (returns without tracking).
    virtual void TrackIoViewTypeMenu(CNewMenu& Menu, CPoint ptScreen);

private:
    void ShowViewAsCurrent(CIoViewBase* pView, bool bLayout);
    void HideViewAsOther(CIoViewBase* pView);
    void CheckSplitterForView(CIoViewBase* pView);
    void CloseCurrentView();
    void SelectTabAndShow(int iTab);
    bool IsFrameF9Max() const;
    void DrawEmptyHint(CDC* pDC, const CRect& rcClient);
    void DrawBorderOn(CDC* pDC);
    CIoViewBase* ReadIoView(TiXmlElement* pChild, bool& bReadAll);
    static void DestroyAndDeleteView(CIoViewBase* pView);
    void ShowTopBarBlock(const T_ManagerTopBtn& Btn);

    std::vector<CIoViewBase*> m_IoViewPtrs;
    std::unique_ptr<CIoViewManagerBase> m_pManagerBase;
    CGuiTabWnd m_GuiTabWnd;
    CRect m_RectTab{0, 0, 0, 0};
    int m_iGroupId = 1;
    CManagerTopBarInfo m_TopBarInfo;
    CRect m_RectTopBar{0, 0, 0, 0};
    int m_iSelTopBtnId = -1;
    COLORREF m_clrTabBk = 0;
    COLORREF m_clrTabBkNormal = 0, m_clrTabBkSel = 0;
    COLORREF m_clrTabTextNormal = 0, m_clrTabTextSel = 0;
    COLORREF m_clrBorder = 0;
    Gdiplus::Image* m_pImageLeftTabBlack = nullptr;
    Gdiplus::Image* m_pImageLeftTabWhite = nullptr;
};
