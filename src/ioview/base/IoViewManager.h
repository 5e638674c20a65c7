// The view manager of one page pane: a child window of the pane's default view that
// owns the pane's views, one per tab, shows the current one over its client area and
// writes/reads them as the "IoViewManager" layout element. The tab strip is not drawn
// yet: the views are laid over the whole client area.
#pragma once

#include "afx.h"

#include <vector>

class CIoViewBase;
class CIoViewReport;
class TiXmlElement;
struct T_IoViewObject;
struct T_IoViewGroupObject;

class CIoViewManager : public CWnd {
    DECLARE_DYNAMIC(CIoViewManager)
public:
    // Control id of the manager's window inside its default view.
    static constexpr UINT kControlId = 10204;

    CIoViewManager() = default;
    ~CIoViewManager() override;

    BOOL Create(DWORD dwStyle, CWnd* pParent, UINT nID);

    // ---- views ----
    int GetIoViewCount() const { return int(m_IoViews.size()); }
    CIoViewBase* GetIoView(int i) const { return (i >= 0 && i < GetIoViewCount()) ? m_IoViews[size_t(i)] : nullptr; }
    // Takes ownership of the view (its window, when not made yet, is created here as
    // a hidden child) and gives it a tab at the end. False for null or a view held already.
    BOOL AddIoView(CIoViewBase* pView);
    // The current tab's view, null when none.
    CIoViewBase* GetActiveIoView() const { return GetIoView(m_iCurTab); }
    int GetCurTab() const { return m_iCurTab; }
    // Selects a tab (no view is shown; ShowCurTabIoView does that). False out of range.
    BOOL SetCurTab(int iTab);
    // Shows the current tab's view over the client area and hides the others.
    void ShowCurTabIoView();
    // Activates the current view and repaints.
    void ActivateCurrentIoView();
    void DeactivateCurrentIoView();
    // Destroys and deletes every view, then posts WM_SIZE with the parent's client size
    // to the parent.
    void DeleteAllIoViews();

    int GetGroupId() const { return m_iGroupId; }
    void SetGroupId(int iId) { m_iGroupId = iId; }
    // The page's lockGroupId flag, as its frame last told the manager (on by default).
    bool IsLockGroupId() const { return m_bLockGroupId; }
    void SetLockGroupId(bool bLock) { m_bLockGroupId = bLock; }

    // ---- the view-type table (IoViewManagerObjects.cpp) ----
    static int GetIoViewObjectCount();
    // The entry at 0..count-1 (not checked).
    static T_IoViewObject* GetIoViewObject(int iIndex);
    static T_IoViewObject* GetIoViewObjects();
    // By command id, the Hong Kong chart aliases 33388-33390 mapped; null when none.
    static const T_IoViewObject* FindIoViewObjectById(UINT uId);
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

    // ---- layout element ----
    static const char* GetXmlElementValue() { return "IoViewManager"; }
    CString ToXml();
    // Replaces the views by those of the element. FALSE for another element.
    BOOL FromXml(TiXmlElement* pElement);
    // The element of a new, blank pane.
    static CString GetDefaultXml(int iGroupId, int iFlag, CIoViewReport* pReport);

    // Views made from layout elements: the class registered for an "IoViewType" name.
    // Unknown names are skipped when reading.
    static void RegisterIoViewClass(const CString& StrXmlName, CRuntimeClass* pClass);

    // ---- tab settings kept in the element ----
    int m_eViewTab = 0;  // 1 left, 2 right, 3 top, 4 bottom, other: no tabs
    int m_bAutoHide = 0;
    int m_iTabFixWidth = 0;
    int m_bTabFixWidth = 0;
    int m_iTabFixHeight = 22;
    int m_iTabSpaceWidth = 0;
    int m_bHasTopBarByLayout = 0;
    int m_bHasBottomBarByLayout = 0;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void LayoutViews();

    std::vector<CIoViewBase*> m_IoViews;
    int m_iCurTab = -1;
    int m_iGroupId = 0;
    bool m_bLockGroupId = true;
};
