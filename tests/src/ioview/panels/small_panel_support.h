// The compact Hong Kong panel in a pop-up window over the embedded market on a manual clock
// (2024-06-03 10:30 Beijing, a trading Monday). The panel under test records the requests it
// sends (and sends them only when `live`) and the menus it would track.
#pragma once

#include "ioview/panels/IoViewSmLucky.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCellTick.h"
#include "ctrlpack/NewMenu.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/FavBrokerStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace smallpanel {

namespace pt = platform::test;

// The CW2A object and its buffer last only to the end of the return expression, so the text has to
// be copied into the std::string; a pointer from the conversion would dangle in the caller.
inline std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// One recorded request. SendViewRequest fills market and code for the kinds "price" and "ticks"
// alone; for the other kinds they stay at -1 and empty.
struct T_Sent {
    std::string kind;
    bool forced = false;
    int market = -1;
    CString code;
};

// One line of a menu after Flatten. An entry for a pop-up itself has id 0 and is not checked; its
// items follow it as entries of their own.
struct T_MenuItem {
    CString text;  // "popup/item" for items of a pop-up
    UINT id = 0;
    bool popup = false;
    bool checked = false;
};

class CTestSmLucky : public CIoViewSmLucky {
public:
    std::vector<T_Sent> sent;
    std::vector<std::vector<T_MenuItem>> menus;
    // Read at each send, so a test can change it between two requests. When false, the request is
    // still recorded but not passed on, and the sender gets 1 back.
    bool live = true;

    // Returns copies in the order of sending, so a result kept by a test does not change with
    // later requests. A kind that was not sent gives an empty vector.
    std::vector<T_Sent> Kind(const std::string& k) const
    {
        std::vector<T_Sent> a;
        for (const T_Sent& s : sent)
            if (s.kind == k)
                a.push_back(s);
        return a;
    }
    // Walks the menu depth first, each pop-up ahead of its items. A pop-up "A" holding "B" gives
    // "A" and then "A/B", because the text built so far becomes the prefix of the next level.
    static void Flatten(CNewMenu& Menu, const CString& StrPrefix, std::vector<T_MenuItem>& out)
    {
        for (int i = 0; i < int(Menu.GetMenuItemCount()); ++i) {
            // Entries are looked up by position, since a pop-up has no command id to find it by.
            // Without item data the text is just the prefix, and the entry is still listed.
            CNewMenuItemData* pData = Menu.FindMenuItem(UINT(i), MF_BYPOSITION);
            const CString StrText = StrPrefix + (pData ? pData->m_szMenuText : CString());
            if (CNewMenu* pSub = Menu.GetSubMenu(i)) {
                out.push_back({StrText, 0, true, false});
                Flatten(*pSub, StrText + L"/", out);
            } else {
                out.push_back({StrText, Menu.GetMenuItemID(i), false,
                               (Menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0});
            }
        }
    }
    // The pointer returned points into the given vector, so it is good only while that vector
    // lives unchanged. Pop-ups are skipped because their id of 0 is a placeholder.
    static const T_MenuItem* FindId(const std::vector<T_MenuItem>& items, UINT id)
    {
        for (const T_MenuItem& it : items)
            if (!it.popup && it.id == id)
                return &it;
        return nullptr;
    }

protected:
    // The first cast that fits names the kind, so a new request class derived from one tested here
    // must be tested before its base. Anything unknown becomes "other" and still counts as sent.
    DWORD SendViewRequest(CMmiCommBase& Req, bool bForce) override
    {
        T_Sent s;
        s.forced = bForce;
        if (auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req))
            s.kind = "price", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
        else if (auto* t = dynamic_cast<CMmiReqMerchTimeSales*>(&Req))
            s.kind = "ticks", s.market = t->m_iMarketId, s.code = t->m_StrMerchCode;
        else if (dynamic_cast<CMmiReqSpreatTable*>(&Req))
            s.kind = "spread";
        else if (dynamic_cast<CMmiReqPublicFile*>(&Req))
            s.kind = "finance";
        else if (dynamic_cast<CMmiReqBroker*>(&Req))
            s.kind = "broker";
        else if (dynamic_cast<CMmiReqRealtimeLevel2*>(&Req))
            s.kind = "level2";
        else if (dynamic_cast<CMmiReqLinkMerch*>(&Req))
            s.kind = "link";
        else
            s.kind = "other";
        // Recorded before the base class gets it, so requests that sending this one might set off
        // stand after it in the list.
        sent.push_back(s);
        return live ? CIoViewSmLucky::SendViewRequest(Req, bForce) : 1;
    }
    // Takes down the menu's entries and returns without showing it, so a test is not held up in a
    // menu's modal loop. Each call adds one list to menus.
    void TrackContextMenu(CNewMenu& Menu, CPoint, CWnd*) override
    {
        std::vector<T_MenuItem> items;
        Flatten(Menu, CString(), items);
        menus.push_back(items);
    }
};

inline T_CenterConfig PanelCenterConfig(const char* pszFolder)
{
    T_CenterConfig c;
    c.m_uSeed = 7;
    c.m_bManualClock = true;
    // The value is UTC seconds for 02:30; Beijing is eight hours ahead.
    c.m_iStartTime = 1717381800;  // 2024-06-03 10:30 Beijing
    // With the variable unset, the process id goes into the path, so test processes running side
    // by side do not share user files. With it set, only pszFolder keeps the folders apart.
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/smallpanel-test-" + std::to_string(getpid())) / pszFolder;
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    return c;
}

// One or more panels in pop-up parents over one center manager.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is a singleton that outlives a test, so it is cleared here and again in
        // TearDown.
        CFavBrokerStore::Instance()->Clear();
        center = CreateCenterManager(PanelCenterConfig("smallpanel"));
        ASSERT_NE(center, nullptr);
        // Bounded at 200 waits, so a market that does not get ready ends in the failed assertion
        // below and not in an endless loop.
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        ASSERT_TRUE(center->IsMarketReady());
    }
    void TearDown() override
    {
        // Child windows go before their parents, and the handle checks allow for windows that were
        // not created or are already gone.
        for (auto& p : panels) {
            if (p->view.m_hWnd)
                p->view.DestroyWindow();
            if (p->parent.m_hWnd)
                p->parent.DestroyWindow();
        }
        // Messages still queued are handled while the panel objects and the manager exist. Only
        // then are the views cut off from the manager, destroyed and the manager released.
        pt::Pump();
        for (auto& p : panels)
            p->view.SetCenterManager(nullptr);
        panels.clear();
        CFavBrokerStore::Instance()->Clear();
        // Null when SetUp failed to create it; gtest runs TearDown in that case too.
        if (center)
            center->Release();
    }

    // Members are destroyed in reverse order, so view goes before the parent it was created in.
    struct T_Panel {
        CWnd parent;
        CTestSmLucky view;
    };
    // A panel of the given size made and shown; its deferred start not yet run unless bPump.
    CTestSmLucky& Make(bool bLive = true, int cx = 330, int cy = 640, bool bPump = true)
    {
        // Each panel is allocated on its own, so references returned by earlier calls stay valid
        // when the vector grows.
        panels.push_back(std::make_unique<T_Panel>());
        T_Panel& p = *panels.back();
        // Set before the window is created, so that requests sent during creation already follow
        // it.
        p.view.live = bLive;
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this
        // method returns a reference.
        EXPECT_TRUE(p.parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 10, 10, cx, cy, nullptr,
                                      nullptr));
        p.view.SetCenterManager(center);
        EXPECT_TRUE(p.view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &p.parent, 1));
        if (bPump)
            pt::Pump();
        return p.view;
    }
    CTestSmLucky& View(size_t i = 0) { return panels[i]->view; }

    // Lets the worker answer and the UI thread take the answers.
    void Settle()
    {
        // Several rounds, because an answer handled by the UI thread may send a further request,
        // which gives the worker something to do again.
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    CMerch* Find(int iMarketId, const wchar_t* pszCode)
    {
        return center->GetMerchManager()->FindMerch(pszCode, iMarketId);
    }
    void Show(CIoViewSmLucky& v, CMerch* m) { v.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m); }

    static CString Text(CIoViewSmLucky& v, int r, int c)
    {
        CGridCellBase* cell = v.GetGrid().GetCell(r, c);
        // A missing cell gives a visible marker, so a wrong row or column shows up as a failed
        // comparison and not as a crash.
        if (!cell)
            return L"<none>";
        if (auto* sym = dynamic_cast<CGridCellSymbol*>(cell))
            return sym->GetShowText();
        return cell->GetText();
    }
    static CString Left(CIoViewSmLucky& v, int r)
    {
        auto* cell = dynamic_cast<CGridCellTick*>(v.GetGrid().GetCell(r, 2));
        return cell ? cell->GetLeftText() : CString(L"<none>");
    }
    static CString Right(CIoViewSmLucky& v, int r)
    {
        auto* cell = dynamic_cast<CGridCellTick*>(v.GetGrid().GetCell(r, 2));
        return cell ? cell->GetRightText() : CString(L"<none>");
    }
    static int TextColor(CIoViewSmLucky& v, int r, int c)
    {
        auto* cell = dynamic_cast<CGridCellSys*>(v.GetGrid().GetCell(r, c));
        return cell ? cell->GetDefaultTextColorIndex() : -100;
    }
    // The cell's own background, or CLR_DEFAULT when it takes face colour 0.
    static COLORREF Back(CIoViewSmLucky& v, int r, int c)
    {
        auto* cell = dynamic_cast<CGridCellSys*>(v.GetGrid().GetCell(r, c));
        // The top byte is not zero, which RGB() cannot produce, and the value differs from
        // CLR_DEFAULT, so this result cannot be mistaken for a cell's colour.
        return cell ? cell->GetBackClr() : COLORREF(0x12345678);
    }

    CAbsCenterManager* center = nullptr;
    std::vector<std::unique_ptr<T_Panel>> panels;
};

} // namespace smallpanel
