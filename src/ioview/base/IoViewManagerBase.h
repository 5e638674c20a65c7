// A view manager as the line-5 view library sees it: the operations keep the library's order.
// Command numbers are the program's (CIoViewManager::FindIoViewObjectByCommand). Every view
// manager answers it (CIoViewManager::GetManagerBase).
#pragma once

#include "afx.h"

class CIoViewBase;
class CManagerTopBarInfo;
struct T_IoViewObject;

class CIoViewManagerBase {
public:
    virtual ~CIoViewManagerBase() = default;

    // 1-3: views by command number
    virtual CIoViewBase* GetActiveIoView() const = 0;
    // The first view of the number's kind whose window exists; with bCreate one is made in
    // this manager when there is none.
    virtual CIoViewBase* GetIoViewById(UINT uCommand, bool bCreate) = 0;
    virtual CIoViewBase* FindIoViewById(UINT uCommand) const = 0;
    // 4-13: group and tabs
    virtual int GetGroupId() const = 0;
    virtual int SwitchTab(int iIndex) = 0;
    virtual void ShowCurTabIoView() = 0;
    virtual int GetTabCount() const = 0;
    virtual int GetCurTab() const = 0;
    virtual int ActivateTabByRuntimeClass(CRuntimeClass* pClass) = 0;
    virtual void ActivateTabByIndex(int iIndex) = 0;
    // The name in the simplified or traditional form of the interface's language.
    virtual void AddTab(const CString& StrName) = 0;
    // An index below 0 or past the last tab is ignored.
    virtual void DeleteTab(int iIndex) = 0;
    virtual void SetTabIcon(int iIndex, int iIcon) = 0;
    // 14-17: the view list
    virtual BOOL AddIoView(CIoViewBase* pView) = 0;
    virtual int GetIoViewCount() const = 0;
    virtual CIoViewBase* GetIoViewAt(int iIndex) const = 0;
    virtual void RemoveIoViewAt(int iIndex) = 0;
    // 18-20: group ids
    virtual void RestoreGroupId() = 0;
    virtual void ClearGroupId() = 0;
    virtual void SetGroupId(int iGroupId) = 0;
    // 21-22: the tab bar of buttons
    virtual bool HasTabBar() const = 0;
    virtual const CManagerTopBarInfo& GetTabBar() const = 0;
    // 23-28: the view-type table
    virtual const T_IoViewObject* FindIoViewObjectByXmlName(const CString& StrXmlName) const = 0;
    virtual const T_IoViewObject* FindIoViewObjectByIoView(const CIoViewBase* pView) const = 0;
    virtual CString GetIoViewStringById(UINT uCommand) const = 0;
    virtual CString GetIoViewString(const CIoViewBase* pView) const = 0;
    // The third display name of the entry of exactly the view's class; empty when none.
    virtual CString GetIoViewNameByClass(const CIoViewBase* pView) const = 0;
    virtual bool IsIoViewOfClassOnCurTab(const CRuntimeClass* pClass) const = 0;
};
