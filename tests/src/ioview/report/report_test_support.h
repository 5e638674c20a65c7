// A user block that exists for one test: made in the user-block manager with the given
// merchandise, and removed again at the end.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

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

inline std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// A center manager on the manual clock at 2024-06-03 10:30 Beijing (a trading Monday), its users
// and accounts kept under pszFolder of the test home.
inline T_CenterConfig ReportCenterConfig(const char* pszFolder, uint64_t uSeed = 7)
{
    T_CenterConfig c;
    c.m_uSeed = uSeed;
    c.m_bManualClock = true;
    c.m_iStartTime = 1717381800;
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir = std::filesystem::path(home ? home : "/tmp/report-test-" + std::to_string(getpid())) / pszFolder;
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    return c;
}

// A list view inside a pop-up parent over its own center manager; the view lets go of the
// manager before the manager goes.
template <class TView>
class ReportViewTest : public ::testing::Test {
protected:
    void Start(const T_CenterConfig& Config, int iWidth, int iHeight, bool bShowTab = false)
    {
        center = CreateCenterManager(Config);
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr, nullptr));
        if (bShowTab)
            report.m_bShowTab = 1;
        ASSERT_TRUE(report.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, 1));
        report.SetCenterManager(center);
        platform::test::Pump();
    }

    void TearDown() override
    {
        report.DestroyWindow();
        parent.DestroyWindow();
        platform::test::Pump();
        report.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    TView report;
};
