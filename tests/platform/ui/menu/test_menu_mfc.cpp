// CMenu: ownership and the handle maps, ON_UPDATE_COMMAND_UI reaching menu items
// through WM_INITMENUPOPUP before a pop-up shows, and owner-drawn items routed to
// the CMenu objects of their menus.
#include "afxmenu.h"
#include "platform_test.h"
#include "ui/menu/menu_internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt = platform::test;

namespace {

TEST(MfcMenu, ACMenuOwnsItsMenu)
{
    // Declared outside the inner scope so that the raw handle outlives the CMenu and can still be
    // tested with IsMenu after the destructor has run.
    HMENU h = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        h = menu.m_hMenu;
        EXPECT_EQ(static_cast<HMENU>(menu), h);
        EXPECT_TRUE(menu.AppendMenu(MF_STRING, 10, L"打开(&O)"));
        CBitmap bmp;
        bmp.CreateBitmap(16, 16, 1, 32, nullptr);
        EXPECT_TRUE(menu.AppendMenu(MF_STRING, 11, &bmp));
        // With MF_OWNERDRAW the last argument is item data, not text. The integer 0x77 only
        // travels in pointer form and must not be read as a string.
        EXPECT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 12, reinterpret_cast<LPCTSTR>(uintptr_t(0x77))));
        EXPECT_EQ(menu.GetMenuItemCount(), 3u);
        CString text;
        // The length counts the ampersand as well: two Chinese characters, two brackets, the
        // ampersand and the O make 6.
        EXPECT_EQ(menu.GetMenuString(10, text, MF_BYCOMMAND), 6);
        EXPECT_EQ(text, CString(L"打开(&O)"));
        EXPECT_TRUE(menu.GetMenuState(11, MF_BYCOMMAND) & MF_BITMAP);
        EXPECT_TRUE(menu.GetMenuState(12, MF_BYCOMMAND) & MF_OWNERDRAW);
        // CheckMenuItem and EnableMenuItem return the state from before the call, so a fresh item
        // reports unchecked here and enabled on the next line although both calls change it.
        EXPECT_EQ(menu.CheckMenuItem(10, MF_CHECKED), UINT(MF_UNCHECKED));
        EXPECT_EQ(menu.EnableMenuItem(10, MF_GRAYED), UINT(MF_ENABLED));
        EXPECT_TRUE(menu.SetDefaultItem(10));
        // Item 10 has just been grayed, and the default-item search passes over disabled items
        // unless GMDI_USEDISABLED is given.
        EXPECT_EQ(menu.GetDefaultItem(GMDI_USEDISABLED), 10u);
        EXPECT_EQ(CMenu::FromHandle(h), &menu);
        EXPECT_EQ(CMenu::FromHandlePermanent(h), &menu);
        EXPECT_TRUE(*CMenu::FromHandle(h) == menu);
    }
    EXPECT_FALSE(IsMenu(h));  // the destructor destroyed it
}

TEST(MfcMenu, UnattachedHandlesGetTemporaryObjects)
{
    // Made with the plain API, so no CMenu is attached. FromHandle has to supply a temporary
    // wrapper, while FromHandlePermanent looks up attached objects only and returns null.
    HMENU h = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(h, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");
    CMenu* temp = CMenu::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CMenu::FromHandle(h), temp);
    EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(temp->GetSubMenu(0)->m_hMenu, sub);
    EXPECT_EQ(temp->GetSubMenu(1), nullptr);
    // The hook CCmdUI and the message maps use finds the same objects.
    ASSERT_NE(AfxGetMenuHooks(), nullptr);
    EXPECT_EQ(AfxGetMenuHooks()->pfnFromHandle(h), temp);
    // Deletes the temporary wrappers, so temp must not be used from here on. The later checks go
    // through the handle h.
    CMenu::DeleteTempMap();
    EXPECT_TRUE(IsMenu(h));  // temporary objects never destroy their menus

    CMenu m;
    ASSERT_TRUE(m.Attach(h));
    EXPECT_EQ(CMenu::FromHandle(h), &m);
    // Detach gives the handle back and leaves m empty. DestroyMenu on m then fails and its
    // destructor has nothing to destroy, so the raw handle has to be released at the end of the
    // test, which also destroys the attached sub-menu.
    EXPECT_EQ(m.Detach(), h);
    EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
    EXPECT_FALSE(m.DestroyMenu());
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
    DestroyMenu(h);
}

// ---- command UI ---------------------------------------------------------------------------------------
enum : UINT {
    // The values count up from 101, so ID_RENAMED is 104 and ID_NO_HANDLER is 106. The sub-menu's
    // command sits apart at 201.
    ID_DISABLED = 101,
    ID_CHECKED,
    ID_RADIO,
    ID_RENAMED,
    ID_HANDLED,
    ID_NO_HANDLER,
    ID_SUB_FIRST = 201,
};

class COwnerWnd : public CWnd {
public:
    // Passed on to AfxUpdateMenuCommandUI. While TRUE, an item whose command has no handler is
    // grayed as its pop-up opens; FALSE leaves such an item as it was.
    BOOL m_bDisableIfNoHandler = TRUE;
    // Four commands share OnHandled, so the count shows that one of them ran but not which one.
    int m_nHandled = 0;
    int m_nInitPopups = 0;

protected:
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
    {
        ++m_nInitPopups;
        if (!bSysMenu)
            AfxUpdateMenuCommandUI(this, pPopupMenu, m_bDisableIfNoHandler);
    }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateRadio(CCmdUI* pCmdUI) { pCmdUI->SetRadio(TRUE); }
    afx_msg void OnUpdateRenamed(CCmdUI* pCmdUI) { pCmdUI->SetText(L"已改名"); }
    afx_msg void OnUpdateSubFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnHandled() { ++m_nHandled; }
    afx_msg void OnDisabled() { ADD_FAILURE() << "a disabled command ran"; }
    // Empty on purpose: with a command handler present, ID_SUB_FIRST can only be disabled by its
    // update handler, not by the rule for commands without a handler.
    afx_msg void OnSubFirst() {}
    DECLARE_MESSAGE_MAP()
};

// The entries set up three cases: ID_HANDLED has a command handler but no update handler,
// ID_NO_HANDLER has neither, and the other commands have both.
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_UPDATE_COMMAND_UI(ID_DISABLED, &COwnerWnd::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, &COwnerWnd::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_RADIO, &COwnerWnd::OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(ID_RENAMED, &COwnerWnd::OnUpdateRenamed)
    ON_UPDATE_COMMAND_UI(ID_SUB_FIRST, &COwnerWnd::OnUpdateSubFirst)
    ON_COMMAND(ID_HANDLED, &COwnerWnd::OnHandled)
    ON_COMMAND(ID_DISABLED, &COwnerWnd::OnDisabled)
    ON_COMMAND(ID_CHECKED, &COwnerWnd::OnHandled)
    ON_COMMAND(ID_RADIO, &COwnerWnd::OnHandled)
    ON_COMMAND(ID_RENAMED, &COwnerWnd::OnHandled)
    ON_COMMAND(ID_SUB_FIRST, &COwnerWnd::OnSubFirst)
END_MESSAGE_MAP()

class MfcMenuTrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400,
                                 300, nullptr, nullptr));
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, ID_DISABLED, L"禁用");
        menu.AppendMenu(MF_STRING, ID_CHECKED, L"选中");
        menu.AppendMenu(MF_STRING, ID_RADIO, L"单选");
        // Starts out checked so that a test can tell whether SetText replaces the text without
        // dropping the check mark.
        menu.AppendMenu(MF_STRING | MF_CHECKED, ID_RENAMED, L"原名");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_HANDLED, L"处理");
        menu.AppendMenu(MF_STRING, ID_NO_HANDLER, L"无处理");
        // Once appended, this raw sub-menu belongs to the parent menu, and menu.DestroyMenu() in
        // TearDown destroys it too.
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenuW(sub, MF_STRING, ID_SUB_FIRST, L"子项");
        // The separator counts as an item, so positions 0 to 6 are taken and the sub-menu lands at
        // 7, the position the update test looks up.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"子菜单");
    }
    void TearDown() override
    {
        // The hooks go first because their lambdas hold references to locals of a test body that
        // has already returned.
        platform::ui::SetMenuTrackHook({});
        platform::ui::SetMenuPopupHook({});
        menu.DestroyMenu();
        wnd.DestroyWindow();
        pt::Pump();
        CMenu::DeleteTempMap();
    }
    COwnerWnd wnd;
    CMenu menu;
};

TEST_F(MfcMenuTrack, UpdateHandlersChangeItemsBeforeThePopupShows)
{
    bool inspected = false;
    // The hook takes the place of the user: it runs once the update handlers have changed the
    // items, and the value it returns counts as the picked command.
    platform::ui::SetMenuTrackHook([&](HMENU h, HWND) {
        inspected = true;
        EXPECT_EQ(GetMenuState(h, ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
        EXPECT_EQ(GetMenuState(h, ID_CHECKED, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
        UINT radio = GetMenuState(h, ID_RADIO, MF_BYCOMMAND);
        EXPECT_TRUE((radio & MF_CHECKED) && (radio & MFT_RADIOCHECK));
        CString text;
        menu.GetMenuString(ID_RENAMED, text, MF_BYCOMMAND);
        EXPECT_EQ(text, CString(L"已改名"));
        EXPECT_TRUE(GetMenuState(h, ID_RENAMED, MF_BYCOMMAND) & MF_CHECKED);  // SetText keeps the state
        EXPECT_EQ(GetMenuState(h, ID_HANDLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
        EXPECT_EQ(GetMenuState(h, ID_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
        // A sub-menu follows its first command's handler, but never gets disabled itself.
        EXPECT_EQ(GetMenuState(h, 7, MF_BYPOSITION) & MF_GRAYED, 0u);
        return UINT(ID_HANDLED);
    });
    // Without TPM_RETURNCMD the result only tells that tracking worked. The command itself is
    // posted, so m_nHandled goes up only after the Pump below.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 120, 120, &wnd));
    EXPECT_TRUE(inspected);
    EXPECT_EQ(wnd.m_nInitPopups, 1);
    pt::Pump();
    EXPECT_EQ(wnd.m_nHandled, 1);

    // Disabled by its update handler: the pick dismisses the menu.
    platform::ui::SetMenuTrackHook([&](HMENU, HWND) { return UINT(ID_DISABLED); });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 120, 120, &wnd), 0);

    // Without auto-disabling, a command nobody handles stays enabled.
    wnd.m_bDisableIfNoHandler = FALSE;
    // The first showing grayed this item. Turning auto-disable off does not undo that, so it is
    // enabled by hand before the next showing.
    menu.EnableMenuItem(ID_NO_HANDLER, MF_ENABLED);
    platform::ui::SetMenuTrackHook([&](HMENU, HWND) { return UINT(ID_NO_HANDLER); });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 120, 120, &wnd), BOOL(ID_NO_HANDLER));
}

TEST_F(MfcMenuTrack, ARealPopupShowsTheUpdatedItems)
{
    HWND popup = nullptr;
    platform::ui::SetMenuPopupHook([&](HWND p, HMENU h) {
        if (h != menu.m_hMenu)
            return;
        popup = p;
        EXPECT_TRUE(pt::RenderToPng(p, pt::OutputPath("menu_popup_cmdui.png")));
        RECT rc{};
        // Position 5 is ID_HANDLED, since the separator takes position 4. The rectangle is in
        // screen coordinates, which the screen mouse helpers expect.
        ASSERT_TRUE(GetMenuItemRect(nullptr, h, 5, &rc));
        POINT c{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        pt::MouseDownScreen(p, c.x, c.y);
        pt::MouseUpScreen(p, c.x, c.y);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 120, 120, &wnd), BOOL(ID_HANDLED));
    EXPECT_NE(popup, nullptr);
}

// ---- owner draw -------------------------------------------------------------------------------------
class CDrawnMenu : public CMenu {
public:
    std::vector<UINT> measured, drawn;
    // Logs the item and sets a size of 90 by 24. RunOwnerDrawn later compares the height of the
    // laid-out item with that 24.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemID);
        mis->itemWidth = 90;
        mis->itemHeight = 24;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        drawn.push_back(dis->itemID);
        CDC* pDC = CDC::FromHandle(dis->hDC);
        pDC->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(230, 230, 230) : RGB(30, 30, 30));
    }
};

// A window routing owner-drawn menu items as MFC's CWnd does.
class CRoutingWnd : public CWnd {
protected:
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT mis)
    {
        // A FALSE result means that no menu took the item, so the message falls back to the base
        // class; the draw handler follows the same pattern.
        if (!AfxMeasureMenuItem(this, mis))
            CWnd::OnMeasureItem(nIDCtl, mis);
    }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT dis)
    {
        if (!AfxDrawMenuItem(dis))
            CWnd::OnDrawItem(nIDCtl, dis);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingWnd, CWnd)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

template <class Owner>
void RunOwnerDrawn(Owner& wnd)
{
    // The owner-drawn items live in a sub-menu with a CMenu of its own; the root is plain.
    CMenu root;
    root.CreatePopupMenu();
    CDrawnMenu drawnSub;
    drawnSub.CreatePopupMenu();
    for (UINT i = 0; i < 3; ++i)
        drawnSub.AppendMenu(MF_OWNERDRAW, 600 + i, reinterpret_cast<LPCTSTR>(uintptr_t(i + 1)));
    root.AppendMenu(MF_STRING, 500, L"普通");
    root.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(drawnSub.m_hMenu), L"自绘");
    // Called once for each pop-up. On the root it hovers over position 1 to open the sub-menu; on
    // the sub-menu it checks that the three items were measured and drawn, then clicks position 2,
    // which is command 602.
    platform::ui::SetMenuPopupHook([&](HWND p, HMENU h) {
        RECT rc{};
        if (h == root.m_hMenu) {
            ASSERT_TRUE(GetMenuItemRect(nullptr, h, 1, &rc));
        } else {
            EXPECT_EQ(drawnSub.measured, (std::vector<UINT>{600, 601, 602}));
            EXPECT_EQ(drawnSub.drawn.size(), 3u);
            ASSERT_TRUE(GetMenuItemRect(nullptr, h, 2, &rc));
            EXPECT_EQ(rc.bottom - rc.top, 24);
        }
        POINT c{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        pt::MouseMoveScreen(p, c.x, c.y);
        if (h == drawnSub.m_hMenu) {
            pt::MouseDownScreen(p, c.x, c.y);
            pt::MouseUpScreen(p, c.x, c.y);
        }
    });
    EXPECT_EQ(root.TrackPopupMenu(TPM_RETURNCMD, 150, 150, &wnd), 602);
    EXPECT_GE(drawnSub.drawn.size(), 4u);  // the selection drew item 602 again
    platform::ui::SetMenuPopupHook({});
    // RemoveMenu detaches the sub-menu without destroying it, so root and drawnSub each destroy
    // only their own handle when they go out of scope.
    root.RemoveMenu(1, MF_BYPOSITION);
}

TEST(MfcMenuOwnerDraw, ItemsReachTheirMenusMeasureAndDrawItem)
{
    CRoutingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                             nullptr, nullptr));
    RunOwnerDrawn(wnd);
    wnd.DestroyWindow();
    pt::Pump();
}

// CWnd's own OnMeasureItem/OnDrawItem route through the menu hooks when the
// MFC layer offers hook entries for them.
template <class Hooks>
constexpr bool HasRoutingHooks()
{
    // True only if the type has both members. It needs nothing else from Hooks, so the test can
    // ask about a struct that may lack them.
    return requires(Hooks h) {
        h.pfnDrawItem;
        h.pfnMeasureItem;
    };
}

TEST(MfcMenuOwnerDraw, PlainCWndRoutesThroughTheHooks)
{
    // TEST bodies are not templates, so the branch not taken is still compiled and must stay valid
    // whichever way the condition goes.
    if constexpr (!HasRoutingHooks<AFX_MENU_HOOKS>()) {
        GTEST_SKIP() << "CWnd::OnMeasureItem/OnDrawItem do not route menu items yet";
    } else {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400,
                                 300, nullptr, nullptr));
        RunOwnerDrawn(wnd);
        wnd.DestroyWindow();
        pt::Pump();
    }
}

} // namespace
