// Owner-drawn pop-up menu items drawn by their owner on the pop-up's surface,
// whether the owner is a plain window or a CWnd that hands them to its CMenu.
#include "afxmenu.h"
#include "platform_test.h"
#include "ui/menu/menu_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// A copy of the fields of one DRAWITEMSTRUCT, because the structure itself can be used only while
// its message is being handled. The DC is reduced to whether there was one.
struct Drawn {
    UINT type, id, action, state;
    HMENU menu;
    bool dc;
    RECT rc;
    ULONG_PTR data;
};
// Shared by both drawing paths, newest entry last. RunPopup and the cascade test clear it,
// together with g_measured, before they track a menu.
std::vector<Drawn> g_drawn;
int g_measured = 0;

void Measure(MEASUREITEMSTRUCT* mis)
{
    ++g_measured;
    mis->itemWidth = 120;
    mis->itemHeight = 24;
}

// The order of the tests sets the priority: an item both selected and checked gets the selection
// red, and a grayed one that is checked gets gray. Blue is left for state 0.
COLORREF ColourOf(UINT state)
{
    if (state & ODS_SELECTED)
        return RGB(220, 40, 40);
    if (state & (ODS_GRAYED | ODS_DISABLED))
        return RGB(128, 128, 128);
    if (state & ODS_CHECKED)
        return RGB(40, 170, 60);
    return RGB(30, 60, 150);
}

void Draw(const DRAWITEMSTRUCT* dis)
{
    g_drawn.push_back({dis->CtlType, dis->itemID, dis->itemAction, dis->itemState,
                       reinterpret_cast<HMENU>(dis->hwndItem), dis->hDC != nullptr, dis->rcItem, dis->itemData});
    HBRUSH b = CreateSolidBrush(ColourOf(dis->itemState));
    FillRect(dis->hDC, &dis->rcItem, b);
    DeleteObject(b);
    SetBkMode(dis->hDC, TRANSPARENT);
    SetTextColor(dis->hDC, RGB(255, 255, 255));
    std::wstring text = L"行情 " + std::to_wstring(dis->itemData);
    RECT tr = dis->rcItem;
    // The text starts 8 pixels in and is short, so the lower right corner of the item keeps its
    // plain fill. The tests sample the colour there.
    tr.left += 8;
    DrawTextW(dis->hDC, text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CALLBACK PlainOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // TRUE tells the sender that the owner has handled the message. Anything else goes to
    // DefWindowProcW.
    if (m == WM_MEASUREITEM) {
        Measure(reinterpret_cast<MEASUREITEMSTRUCT*>(l));
        return TRUE;
    }
    if (m == WM_DRAWITEM) {
        Draw(reinterpret_cast<DRAWITEMSTRUCT*>(l));
        return TRUE;
    }
    return DefWindowProcW(h, m, w, l);
}

// MFC's way: the window passes the items to the CMenu of their menu.
class CQuoteMenu : public CMenu {
public:
    // Uses the same helpers as the plain window procedure, so one set of checks in RunPopup fits
    // both ways of routing.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { Measure(mis); }
    void DrawItem(LPDRAWITEMSTRUCT dis) override { Draw(dis); }
};

// Searches from the newest entry back, and returns null if the item was never drawn. The pointer
// goes into g_drawn, so another drawing or a clear can invalidate it.
const Drawn* LastDrawn(UINT id)
{
    for (auto it = g_drawn.rbegin(); it != g_drawn.rend(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

// Normal, checked, grayed and disabled items; the pointer goes to the first.
void RunPopup(CMenu& menu, HWND owner, const char* png)
{
    // The item data is the command minus 800, so 803 carries 3. The hook checks this relation, and
    // Draw prints the number.
    menu.AppendMenu(MF_OWNERDRAW, 801, reinterpret_cast<LPCTSTR>(uintptr_t(1)));
    menu.AppendMenu(MF_OWNERDRAW | MF_CHECKED, 802, reinterpret_cast<LPCTSTR>(uintptr_t(2)));
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 803, reinterpret_cast<LPCTSTR>(uintptr_t(3)));
    menu.AppendMenu(MF_OWNERDRAW | MF_DISABLED, 804, reinterpret_cast<LPCTSTR>(uintptr_t(4)));
    g_drawn.clear();
    g_measured = 0;
    // If the pointer already lay over an item, that item could be drawn selected at once, and the
    // check that 801 starts with state 0 would fail.
    pt::MoveMouseTo(nullptr, 1500, 900);  // away from where the items will be
    bool shown = false;
    platform::ui::SetMenuPopupHook([&](HWND popup, HMENU h) {
        shown = true;
        EXPECT_EQ(h, menu.m_hMenu);
        EXPECT_EQ(g_measured, 4);
        // Shown: every item drawn whole on the pop-up, in its state.
        for (UINT id = 801; id <= 804; ++id) {
            const Drawn* d = LastDrawn(id);
            ASSERT_TRUE(d) << id;
            EXPECT_EQ(d->type, UINT(ODT_MENU));
            EXPECT_EQ(d->action, UINT(ODA_DRAWENTIRE));
            EXPECT_EQ(d->menu, h);
            EXPECT_TRUE(d->dc);
            EXPECT_EQ(d->data, ULONG_PTR(id - 800));
            RECT onScreen{};
            ASSERT_TRUE(GetMenuItemRect(nullptr, h, id - 801, &onScreen));
            // rcItem is relative to the pop-up's client area while GetMenuItemRect answers in
            // screen coordinates. Adding the client origin makes the two comparable.
            POINT origin{0, 0};
            ClientToScreen(popup, &origin);
            EXPECT_EQ(d->rc.left + origin.x, onScreen.left);
            EXPECT_EQ(d->rc.top + origin.y, onScreen.top);
            EXPECT_EQ(d->rc.bottom - d->rc.top, 24);
        }
        EXPECT_EQ(LastDrawn(801)->state, 0u);
        EXPECT_TRUE(LastDrawn(802)->state & ODS_CHECKED);
        EXPECT_TRUE(LastDrawn(803)->state & ODS_GRAYED);
        EXPECT_TRUE(LastDrawn(804)->state & ODS_DISABLED);
        // The hot item is drawn again, selected.
        RECT first{};
        GetMenuItemRect(nullptr, h, 0, &first);
        pt::MoveMouseTo(nullptr, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
        pt::Pump();
        // Looked up afresh because the redraw added entries to g_drawn, which may have moved its
        // storage.
        const Drawn* hot = LastDrawn(801);
        ASSERT_TRUE(hot);
        EXPECT_EQ(hot->action, UINT(ODA_SELECT));
        EXPECT_TRUE(hot->state & ODS_SELECTED);
        EXPECT_TRUE(pt::RenderToPng(popup, pt::OutputPath(png)));
        pt::Capture cap = pt::CaptureWindow(popup);
        RECT wr;
        GetWindowRect(popup, &wr);
        // Item 0 is red because it is hot by now, item 1 is green for checked, and items 2 and 3
        // share gray because ColourOf treats grayed and disabled alike.
        struct Expect {
            int pos;
            COLORREF colour;
        } expect[] = {{0, RGB(220, 40, 40)}, {1, RGB(40, 170, 60)}, {2, RGB(128, 128, 128)}, {3, RGB(128, 128, 128)}};
        for (const Expect& e : expect) {
            RECT r{};
            GetMenuItemRect(nullptr, h, UINT(e.pos), &r);
            // The capture starts at the window's corner, so the window origin is subtracted from
            // the screen rectangle. With right at 290 and the window's left at 160, the sampled x
            // is 127.
            EXPECT_EQ(cap.at(r.right - wr.left - 3, r.bottom - wr.top - 3), e.colour) << e.pos;
        }
        pt::KeyPress(VK_ESCAPE);
    });
    menu.TrackPopupMenu(TPM_RETURNCMD, 160, 140, CWnd::FromHandle(owner));
    platform::ui::SetMenuPopupHook({});
    // The checks live inside the hook, so without this flag the test would pass even if no pop-up
    // had opened.
    EXPECT_TRUE(shown);
}

} // namespace

TEST(MenuOwnerDraw, PlainWindowDrawsThePopupItems)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainOwnerProc;
    wc.lpszClassName = L"MenuOwnerDrawPlain";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, L"MenuOwnerDrawPlain", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    pt::Pump();
    CMenu menu;  // no drawing of its own: the window draws
    menu.CreatePopupMenu();
    RunPopup(menu, owner, "menu_ownerdraw_plain.png");
    DestroyWindow(owner);
    pt::Pump();
    // RunPopup wrapped the plain window through CWnd::FromHandle, which leaves a temporary CWnd
    // behind for a window that is now destroyed.
    CWnd::DeleteTempMap();
}

TEST(MenuOwnerDraw, CWndHandsThePopupItemsToItsMenu)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                             nullptr, nullptr));
    pt::Pump();
    CQuoteMenu menu;
    menu.CreatePopupMenu();
    RunPopup(menu, wnd.GetSafeHwnd(), "menu_ownerdraw_cwnd.png");
    wnd.DestroyWindow();
    pt::Pump();
}

// A cascade: the owner-drawn items of a sub-menu reach the CMenu of that sub-menu, not the one
// that was tracked, when the sub-menu opens from the keyboard.
TEST(MenuOwnerDraw, CWndHandsASubMenusItemsToTheSubMenu)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                             nullptr, nullptr));
    pt::Pump();
    CMenu top;  // plain: draws nothing itself
    top.CreatePopupMenu();
    CQuoteMenu sub;
    sub.CreatePopupMenu();
    // The data is chosen as the command minus 894, giving 7 and 8, so the values differ from those
    // in RunPopup.
    sub.AppendMenu(MF_OWNERDRAW, 901, reinterpret_cast<LPCTSTR>(uintptr_t(7)));
    sub.AppendMenu(MF_OWNERDRAW, 902, reinterpret_cast<LPCTSTR>(uintptr_t(8)));
    top.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.m_hMenu), L"行情");
    g_drawn.clear();
    g_measured = 0;
    pt::MoveMouseTo(nullptr, 1500, 900);
    bool subShown = false;
    platform::ui::SetMenuPopupHook([&](HWND popup, HMENU h) {
        if (h == top.m_hMenu) {
            EXPECT_EQ(g_measured, 0);  // a string item: nothing to measure
            // Down selects the only item of the top menu and Right opens its sub-menu, which calls
            // this hook a second time with the other handle.
            pt::KeyPress(VK_DOWN);
            pt::KeyPress(VK_RIGHT);
            return;
        }
        ASSERT_EQ(h, sub.m_hMenu);
        subShown = true;
        EXPECT_EQ(g_measured, 2);
        for (UINT id : {901u, 902u}) {
            const Drawn* d = LastDrawn(id);
            ASSERT_TRUE(d) << id;
            EXPECT_EQ(d->menu, sub.m_hMenu);
            EXPECT_EQ(d->data, ULONG_PTR(id - 894));
        }
        // What the sub-menu's CMenu drew is what the pop-up shows.
        pt::Capture cap = pt::CaptureWindow(popup);
        RECT wr, r{};
        GetWindowRect(popup, &wr);
        GetMenuItemRect(nullptr, h, 1, &r);
        // Opening from the keyboard selects the first item, so 902 at position 1 is still
        // unselected and shows the plain blue.
        EXPECT_EQ(cap.at(r.right - wr.left - 3, r.bottom - wr.top - 3), RGB(30, 60, 150));
        // One Escape closes the sub-menu and the other closes the top menu. With only the first,
        // tracking would go on.
        pt::KeyPress(VK_ESCAPE);
        pt::KeyPress(VK_ESCAPE);
    });
    top.TrackPopupMenu(TPM_RETURNCMD, 160, 140, &wnd);
    platform::ui::SetMenuPopupHook({});
    EXPECT_TRUE(subShown);
    wnd.DestroyWindow();
    pt::Pump();
}
