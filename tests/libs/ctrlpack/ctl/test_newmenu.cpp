// CNewMenu: items are measured and drawn by the menu through the owner's
// WM_MEASUREITEM/WM_DRAWITEM (icons with their transparent colour dropped, the
// selection, disabled and checked items, separators, sub-menus), a plain menu
// taken over becomes owner-drawn, and items are found, changed and deleted.
#include "ctl_test_support.h"

#include "ctrlpack/NewMenu.h"

#include <memory>

using namespace ctltest;

namespace {

// Drives an owner-drawn menu through a real host window. The fixture clears the icons and colours
// that CNewMenu holds in static state, so no test sees another's. One test hands measure requests
// to the menu directly, one opens a real pop-up in both skins and samples its pixels, and one
// takes over a menu built with plain Win32 calls. The pop-up test runs off a timer, because
// TrackPopupMenu returns only once the menu is closed: the host's message callback moves the
// mouse, captures the window and ends the menu, and the checks follow after the call.
constexpr UINT WM_STEP = WM_APP + 7;

// A strip of 16 x 16 icons: a coloured 10 x 10 square on magenta.
HBITMAP MakeIconStrip(const std::vector<COLORREF>& colours)
{
    // The bitmap has to be made from the screen DC. A new memory DC holds a monochrome bitmap, so
    // one compatible with it would lose the colours.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 16 * int(colours.size()), 16);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    RECT all{0, 0, 16 * LONG(colours.size()), 16};
    HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(dc, &all, magenta);
    ::DeleteObject(magenta);
    for (size_t i = 0; i < colours.size(); ++i) {
        // Square i covers x from 16 * i + 3 up to, not including, 16 * i + 13. For i = 1 that is
        // 19..28, which leaves 3 magenta pixels on each side of the cell.
        RECT r{LONG(i) * 16 + 3, 3, LONG(i) * 16 + 13, 13};
        HBRUSH b = ::CreateSolidBrush(colours[i]);
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    // The caller owns the bitmap and must delete it.
    return bmp;
}

class NewMenuTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // Icons are static and outlive a menu object, so they are cleared here and again in
        // TearDown.
        CNewMenu::ClearIcons();
        CNewMenu::ResetMenuColors();
        CNewMenu::SetMenuDrawMode(2);
        host = std::make_unique<CHost>(500, 400);
        host->m_watched.push_back(WM_STEP);
        host->m_watched.push_back(WM_TIMER);
    }
    void TearDown() override
    {
        // The host window goes before the base fixture takes its own set-up down, the reverse of
        // the order in SetUp.
        host.reset();
        CNewMenu::ClearIcons();
        SkinTest::TearDown();
    }
    std::unique_ptr<CHost> host;
};

} // namespace

TEST_F(NewMenuTest, ItemsAreMeasuredFromTheirText)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.AppendODMenu(L"返回", 0, 34015));
    ASSERT_TRUE(menu.AppendODMenu(L"", MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendODMenu(L"添加到自选股并同步到云端\tCtrl+D", 0, 35146));
    MEASUREITEMSTRUCT mis[3]{};
    for (int i = 0; i < 3; ++i) {
        mis[i].CtlType = ODT_MENU;
        // The item's data pointer travels in itemData, as it does in a real WM_MEASUREITEM, and is
        // how MeasureItem learns which item is meant.
        mis[i].itemData = reinterpret_cast<ULONG_PTR>(menu.FindMenuItem(UINT(i), MF_BYPOSITION));
        ASSERT_NE(mis[i].itemData, 0u);
        menu.MeasureItem(&mis[i]);
    }
    EXPECT_EQ(mis[0].itemHeight, UINT(CNewMenu::ItemHeight()));
    EXPECT_EQ(mis[1].itemHeight, UINT(CNewMenu::SeparatorHeight()));
    // Text widths depend on the font, so the long item with its shortcut is only compared with the
    // short one.
    EXPECT_GT(mis[2].itemWidth, mis[0].itemWidth + 100);
}

TEST_F(NewMenuTest, APopupDrawsIconsSelectionAndStatesInTheSkin)
{
    HBITMAP strip = MakeIconStrip({RGB(230, 60, 60), RGB(60, 160, 230), RGB(60, 200, 90)});
    const UINT ids[] = {34015, 34006, 34007};
    // Each id belongs to the strip cell at the same index. The strip is deleted straight after,
    // long before the icons are drawn, so the menu must not depend on the caller's bitmap.
    ASSERT_TRUE(CNewMenu::AddToolBarBitmap(strip, 16, 16, ids, 3, RGB(255, 0, 255)));
    ::DeleteObject(strip);
    // 34006 is the second id, hence index 1; this counts on SetUp having emptied the icon list.
    EXPECT_EQ(CNewMenu::FindIcon(34006), 1);

    CNewMenu menu;
    menu.AppendODMenu(L"返回", 0, 34015);
    menu.AppendODMenu(L"", MF_SEPARATOR);
    menu.AppendODMenu(L"字体放大\tCtrl+↑", 0, 34006);
    menu.AppendODMenu(L"字体缩小\tCtrl+↓", MF_GRAYED, 34007);
    menu.AppendODMenu(L"显示经纪名称", MF_CHECKED, 63046);
    CNewMenu* split = menu.AppendODPopupMenu(L"分割窗口");
    ASSERT_NE(split, nullptr);
    split->AppendODMenu(L"添加上视图", 0, 34008);
    split->AppendODMenu(L"添加下视图", 0, 34009);
    menu.AppendMenu(MF_STRING, 32779, L"版面布局");   // plain API, still skinned

    int step = 0;
    HWND popup = nullptr;
    pt::Capture cap;
    RECT item0{}, item2{}, item3{}, wr{};
    // Runs inside the menu's own message loop, which still dispatches the host's WM_TIMER. A
    // failed ASSERT leaves just this lambda, so the ticks go on and step 4 still closes the menu.
    host->m_onMsg = [&](UINT msg, WPARAM wParam, LPARAM) {
        if (msg != WM_TIMER || wParam != 77)
            return;
        ++step;
        if (step == 1) {
            // Open: the mouse goes to the first item, then to the third.
            ASSERT_TRUE(::GetMenuItemRect(nullptr, menu.m_hMenu, 0, &item0));
            ::GetMenuItemRect(nullptr, menu.m_hMenu, 2, &item2);
            ::GetMenuItemRect(nullptr, menu.m_hMenu, 3, &item3);
            // #32768 is the system's window class for pop-up menus. The item rectangles are in
            // screen coordinates, hence the screen version of the mouse move.
            popup = ::FindWindowW(L"#32768", nullptr);
            pt::MouseMoveScreen(popup, (item0.left + item0.right) / 2, (item0.top + item0.bottom) / 2);
            return;
        }
        if (step == 2) {
            pt::MouseMoveScreen(popup, (item2.left + item2.right) / 2, (item2.top + item2.bottom) / 2);
            return;
        }
        // Step 3 does nothing on purpose: the pop-up gets one more 40 ms tick to repaint the
        // hovered item before it is captured.
        if (step == 4) {
            ::GetWindowRect(popup, &wr);
            cap = pt::CaptureWindow(popup);
            EXPECT_TRUE(pt::RenderToPng(popup, pt::OutputPath(CSkinManager::GetSkinType() == 0
                                                                  ? "ctl_newmenu_black.png"
                                                                  : "ctl_newmenu_white.png")));
            // The timer stops first so that no fifth tick arrives; without EndMenu, TrackPopupMenu
            // would keep waiting for a choice.
            host->KillTimer(77);
            ::EndMenu();
        }
    };
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        UseSkin(skin);
        // The callback counts from 1 for each skin, and a null popup lets the ASSERT below notice
        // a menu that never opened.
        step = 0;
        popup = nullptr;
        host->SetTimer(77, 40, nullptr);
        // With TPM_RETURNCMD the result is the chosen command's id; EndMenu closes the menu
        // without a choice, which gives 0.
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 120, host.get()), 0);
        host->KillTimer(77);
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(cap.width, 0);
        // Turns screen coordinates into those of the capture, whose origin is the pop-up's top
        // left corner: with wr.left = 150, a screen x of 164 reads column 14.
        auto at = [&](int sx, int sy) { return cap.at(sx - wr.left, sy - wr.top); };
        // The icon of item 0, its magenta surroundings dropped for the icon column.
        int iconX = item0.left + 14, iconY = (item0.top + item0.bottom) / 2;
        EXPECT_EQ(at(iconX, iconY), RGB(230, 60, 60));
        COLORREF iconColumn = CSkinManager::Ins()->GetOneColor(ESOCMenuBitmapBk);
        // Six pixels up and left of the icon's centre is outside the 10 x 10 square, which reaches
        // 5 each way, but inside the 16 x 16 cell, which reaches 8. Magenta here would mean the
        // transparent colour was painted.
        EXPECT_EQ(at(iconX - 6, iconY - 6), iconColumn);
        // The hovered item is filled with the selection colour beyond its text.
        EXPECT_EQ(at(item2.right - 6, (item2.top + item2.bottom) / 2),
                  CSkinManager::Ins()->GetOneColor(ESOCMenuItemSel));
        // The pop-up's frame is flat: a border line, then the menu's background.
        EXPECT_EQ(cap.at(0, cap.height / 2), CSkinManager::Ins()->GetOneColor(ESOCMenuBorder));
        EXPECT_EQ(cap.at(1, cap.height / 2), CSkinManager::Ins()->GetOneColor(ESOCMenuBk));
        // A disabled item is not.
        EXPECT_EQ(at(item3.right - 6, (item3.top + item3.bottom) / 2),
                  CSkinManager::Ins()->GetOneColor(ESOCMenuBk));
    }
}

TEST_F(NewMenuTest, APlainMenuTakenOverBecomesOwnerDrawn)
{
    // Built with the plain API throughout: bar, then file, then insert, so that the take-over has
    // to go through nested menus.
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, 35146, L"加入自选股");
    ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    HMENU insert = ::CreatePopupMenu();
    ::AppendMenuW(insert, MF_STRING, 34100, L"分时走势");
    ::AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(insert), L"插入内容");
    ::AppendMenuW(file, MF_STRING | MF_GRAYED, 34005, L"删除");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"系统(&S)");

    CNewMenu menu;
    menu.Attach(bar);
    CNewMenu* sys = menu.GetSubMenu(L"系统");   // mnemonic ignored
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys, menu.GetSubMenu(0));
    EXPECT_TRUE(::GetMenuState(sys->m_hMenu, 35146, MF_BYCOMMAND) & MF_OWNERDRAW);
    EXPECT_TRUE(::GetMenuState(sys->m_hMenu, 34005, MF_BYCOMMAND) & MF_GRAYED);   // state kept
    CNewMenu* ins = menu.GetSubMenu(L"插入内容");   // found below the first level
    ASSERT_NE(ins, nullptr);
    ASSERT_NE(ins->FindMenuItem(34100), nullptr);
    // Asked of the bar, two levels above the item: the search by command goes down into sub-menus.
    EXPECT_EQ(menu.FindMenuItem(34100)->GetString(), CString(L"分时走势"));

    // Text and icon by command, by text; the id changes through ModifyMenu.
    EXPECT_TRUE(menu.ModifyODMenu(L"分时图", 34100, -1));
    EXPECT_EQ(menu.FindMenuItem(34100)->GetString(), CString(L"分时图"));
    EXPECT_TRUE(menu.ModifyODMenu(nullptr, L"插入内容", 0));
    EXPECT_TRUE(menu.ModifyMenu(35146, MF_BYCOMMAND, 35147, L"删除自选股"));
    // The old id must be gone as well as the new one present, otherwise the item's data and the
    // Windows menu would disagree.
    EXPECT_EQ(menu.FindMenuItem(35146), nullptr);
    EXPECT_EQ(menu.FindMenuItem(35147)->GetString(), CString(L"删除自选股"));
    CString text;
    EXPECT_TRUE(menu.GetMenuText(35147, text));
    EXPECT_EQ(text, CString(L"删除自选股"));

    // Deleting by command removes the item and its data.
    int before = ::GetMenuItemCount(sys->m_hMenu);
    // The call is made on the bar while the item sits in its sub-menu, so the count is taken
    // there.
    EXPECT_TRUE(menu.DeleteMenu(34005, MF_BYCOMMAND));
    EXPECT_EQ(::GetMenuItemCount(sys->m_hMenu), before - 1);
    EXPECT_EQ(menu.FindMenuItem(34005), nullptr);
    // No item has this id any more, and a second delete must report failure.
    EXPECT_FALSE(menu.DeleteMenu(34005, MF_BYCOMMAND));

    // A title band goes first and goes away again.
    sys->SetMenuTitle(L"系统");
    ASSERT_NE(sys->FindMenuItem(0, MF_BYPOSITION), nullptr);
    // The title is an item of its own at position 0, so while it is shown the other positions are
    // one higher. An empty title removes it, and position 0 is an ordinary item again.
    EXPECT_TRUE(sys->FindMenuItem(0, MF_BYPOSITION)->m_bTitle);
    sys->SetMenuTitle(L"");
    EXPECT_FALSE(sys->FindMenuItem(0, MF_BYPOSITION)->m_bTitle);
}
