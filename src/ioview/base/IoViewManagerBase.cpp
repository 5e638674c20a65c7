// The view manager's answers to the line-5 view library. The library's names for the
// view-type lookups are the manager's own static lookups, so the answers live in a small
// object the manager owns and hands out.
#include "ioview/base/IoViewManagerBase.h"

#include "ctrlpack/IoViewBase.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Language.h"

namespace {

// Passes the view library's calls on to one CIoViewManager or to its static lookups. The manager
// is held by reference, so this object keeps no view or tab state of its own and must not outlive
// it. Calls that look for a view by command number first turn the number into a table entry, then
// compare the entry's run-time class with the classes of the manager's views. A few calls adapt
// their arguments on the way, such as tab names and icon indexes. GetManagerBase makes the object
// at the first request and hands out the same one afterwards.
class CManagerAnswers : public CIoViewManagerBase {
public:
    explicit CManagerAnswers(CIoViewManager& Manager) : m_Manager(Manager) {}

    CIoViewBase* GetActiveIoView() const override { return m_Manager.GetActiveIoView(); }
    // An unknown number, or an entry without a class, gives null even when bCreate is set.
    // Creation passes on the entry's table id and not uCommand, because the two differ in the
    // line-5 program: 4002 comes in, 33352 goes on.
    CIoViewBase* GetIoViewById(UINT uCommand, bool bCreate) override
    {
        const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByCommand(uCommand);
        if (!pObject || !pObject->m_pRuntimeClass)
            return nullptr;
        for (int i = 0; i < m_Manager.GetIoViewCount(); ++i)
            if (CIoViewBase* p = m_Manager.GetIoView(i); p && p->m_hWnd && p->GetRuntimeClass() == pObject->m_pRuntimeClass)
                return p;
        // Made through the frame, which knows the first program's command of the kind.
        return bCreate ? m_Manager.FindOrCreateIoViewByType(pObject->m_uID, TRUE) : nullptr;
    }
    CIoViewBase* FindIoViewById(UINT uCommand) const override
    {
        const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByCommand(uCommand);
        if (!pObject || !pObject->m_pRuntimeClass)
            return nullptr;
        // The window is not tested here, so a view that is in the list but has no window yet is
        // found too, unlike in GetIoViewById.
        for (int i = 0; i < m_Manager.GetIoViewCount(); ++i)
            if (CIoViewBase* p = m_Manager.GetIoView(i); p && p->GetRuntimeClass() == pObject->m_pRuntimeClass)
                return p;
        return nullptr;
    }
    int GetGroupId() const override { return m_Manager.GetGroupId(); }
    int SwitchTab(int iIndex) override { return m_Manager.SwitchTab(iIndex); }
    void ShowCurTabIoView() override { m_Manager.ShowCurTabIoView(); }
    int GetTabCount() const override { return m_Manager.GetTabCount(); }
    int GetCurTab() const override { return m_Manager.GetCurTab(); }
    int ActivateTabByRuntimeClass(CRuntimeClass* pClass) override { return m_Manager.ActivateTabByRuntimeClass(pClass); }
    void ActivateTabByIndex(int iIndex) override { m_Manager.ActivateTabByIndex(iIndex); }
    void AddTab(const CString& StrName) override
    {
        // The flag is the reverse of bTraditional: a Hong Kong Chinese interface passes FALSE,
        // every other language passes TRUE.
        const bool bTraditional = CLanguage::GetInistance().isHKChinese();
        m_Manager.AddTab(CLanguage::ConvertTS(StrName, bTraditional ? FALSE : TRUE));
    }
    void DeleteTab(int iIndex) override { m_Manager.RemoveTab(iIndex); }
    void SetTabIcon(int iIndex, int iIcon) override
    {
        // With three tabs, indexes 0 to 2 go through and -1 or 3 is dropped.
        if (iIndex >= 0 && iIndex < m_Manager.GetTabCount())
            m_Manager.SetTabIcon(iIndex, iIcon);
    }
    BOOL AddIoView(CIoViewBase* pView) override { return m_Manager.AddIoView(pView); }
    int GetIoViewCount() const override { return m_Manager.GetIoViewCount(); }
    CIoViewBase* GetIoViewAt(int iIndex) const override { return m_Manager.GetIoView(iIndex); }
    void RemoveIoViewAt(int iIndex) override { m_Manager.RemoveIoViewAt(iIndex); }
    void RestoreGroupId() override { m_Manager.RestoreGroupId(); }
    void ClearGroupId() override { m_Manager.ClearGroupId(); }
    void SetGroupId(int iGroupId) override { m_Manager.SetGroupId(iGroupId); }
    bool HasTabBar() const override { return m_Manager.GetTopBarInfo().HasButtons(); }
    const CManagerTopBarInfo& GetTabBar() const override { return m_Manager.GetTopBarInfo(); }
    const T_IoViewObject* FindIoViewObjectByXmlName(const CString& StrXmlName) const override
    {
        return CIoViewManager::FindIoViewObjectByXmlName(StrXmlName);
    }
    const T_IoViewObject* FindIoViewObjectByIoView(const CIoViewBase* pView) const override
    {
        return CIoViewManager::FindIoViewObjectByIoView(pView);
    }
    CString GetIoViewStringById(UINT uCommand) const override
    {
        const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByCommand(uCommand);
        return pObject ? pObject->m_StrXmlName : CString();
    }
    CString GetIoViewString(const CIoViewBase* pView) const override { return CIoViewManager::GetIoViewString(pView); }
    CString GetIoViewNameByClass(const CIoViewBase* pView) const override
    {
        // Needs an entry of exactly the view's class, while GetIoViewString also accepts the entry
        // of a base class.
        return CIoViewManager::GetIoViewShowName(pView);
    }
    bool IsIoViewOfClassOnCurTab(const CRuntimeClass* pClass) const override
    {
        return m_Manager.IsIoViewOfClassOnCurTab(pClass);
    }

private:
    CIoViewManager& m_Manager;
};

} // namespace

CIoViewManagerBase* CIoViewManager::GetManagerBase()
{
    // The answers object refers back to this manager, so the returned pointer stays owned here and
    // callers must not delete it.
    if (!m_pManagerBase)
        m_pManagerBase = std::make_unique<CManagerAnswers>(*this);
    return m_pManagerBase.get();
}

bool CIoViewManager::IsIoViewOfClassOnCurTab(const CRuntimeClass* pClass) const
{
    // The view's position is compared with the tab index, which relies on view i belonging to tab
    // i. The first view of exactly this class decides: found at position 2, the answer is true
    // only while tab 2 is current.
    for (int i = 0; i < GetIoViewCount(); ++i)
        if (const CIoViewBase* p = GetIoView(i); p && p->GetRuntimeClass() == pClass)
            return i == GetCurTab();
    return false;
}
