// A user block that exists for one test: made in the user-block manager with the given
// merchandise, and removed again at the end.
#pragma once

#include "centerhub/UserBlockManager.h"

#include <initializer_list>

class ScopedUserBlock {
public:
    ScopedUserBlock(const CString& StrName, std::initializer_list<CMerch*> aMerchs = {}) : m_StrName(StrName)
    {
        CUserBlockManager* pUser = CUserBlockManager::Instance();
        if (!pUser->GetBlock(StrName)) {
            m_bCreated = true;
            T_Block Block;
            Block.m_StrName = StrName;
            pUser->AddUserBlock(Block);
        }
        if (!m_bCreated)
            m_aBefore.Copy(Get()->m_aMerchs);
        CArray<CMerch*, CMerch*> a;
        for (CMerch* p : aMerchs)
            a.Add(p);
        Set(a);
    }
    ~ScopedUserBlock()
    {
        if (m_bCreated)
            CUserBlockManager::Instance()->DelUserBlock(m_StrName);
        else if (T_Block* p = Get())
            p->m_aMerchs.Copy(m_aBefore);
    }
    ScopedUserBlock(const ScopedUserBlock&) = delete;
    ScopedUserBlock& operator=(const ScopedUserBlock&) = delete;

    void Set(const CArray<CMerch*, CMerch*>& aMerchs)
    {
        T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(m_StrName);
        pBlock->m_aMerchs.Copy(aMerchs);
    }
    T_Block* Get() const { return CUserBlockManager::Instance()->GetBlock(m_StrName); }

private:
    CString m_StrName;
    bool m_bCreated = false;
    CArray<CMerch*, CMerch*> m_aBefore;
};

// A tab class of iCount fixed tabs installed under iId (the lists share the class map), so a
// list can hold that many tabs; the tabs' blocks are then set one by one.
#include "ioview/report/IoViewReport.h"

inline void InstallFixedTabClass(int iId, int iCount)
{
    T_TabClass Class;
    Class.m_iId = iId;
    for (int i = 0; i < iCount; ++i) {
        T_SimpleTabInfo Tab;
        Tab.m_iId = 1;
        Tab.m_iTabIndex = i;
        Tab.m_iTabType = 1;
        Tab.m_iBlockType = 0;
        Class.m_aTabs.push_back(Tab);
    }
    CIoViewReport::GetTabClassMap()[iId] = Class;
}

#include "ctrlpack/NewMenu.h"

#include <vector>

// A list whose menus, questions and dialogs are read and answered by the test.
class ProbedReport : public CIoViewReport {
public:
    struct T_Item {
        CString text;   // "popup/item" for items of a pop-up
        UINT id = 0;
        bool popup = false;
        bool checked = false;
    };
    std::vector<std::vector<T_Item>> menus;  // every menu tracked, flattened
    int clearAnswer = IDYES;
    CString periodAnswer;
    bool periodOk = true;
    int cleared = 0;

    void TrackListMenu(CNewMenu& Menu, UINT, CPoint, CWnd*) override
    {
        std::vector<T_Item> items;
        Flatten(Menu, CString(), items);
        menus.push_back(items);
    }
    int AskClearUserBlock(const CString&) override
    {
        ++cleared;
        return clearAnswer;
    }
    bool InputAutoPagePeriod(CString& StrPeriod) override
    {
        StrPeriod = periodAnswer;
        return periodOk;
    }
    static void Flatten(CNewMenu& Menu, const CString& StrPrefix, std::vector<T_Item>& out)
    {
        for (int i = 0; i < int(Menu.GetMenuItemCount()); ++i) {
            CNewMenuItemData* pData = Menu.FindMenuItem(UINT(i), MF_BYPOSITION);
            const CString StrText = StrPrefix + (pData ? pData->m_szMenuText : CString());
            if (CNewMenu* pSub = Menu.GetSubMenu(i)) {
                out.push_back({StrText, 0, true, false});
                Flatten(*pSub, StrText + L"/", out);
            } else {
                out.push_back({StrText, Menu.GetMenuItemID(i), false, (Menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0});
            }
        }
    }
    static const T_Item* FindId(const std::vector<T_Item>& items, UINT id)
    {
        for (const T_Item& it : items)
            if (!it.popup && it.id == id)
                return &it;
        return nullptr;
    }
    static const T_Item* FindText(const std::vector<T_Item>& items, const CString& text)
    {
        for (const T_Item& it : items)
            if (it.text == text)
                return &it;
        return nullptr;
    }
};
