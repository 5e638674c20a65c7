// The menu API: handles (stale ones refused), items by position and by command
// through sub-menus, states, item information, resource menus, the system menu
// and menus of windows.
#include "winmenu.h"
#include "winerror.h"
#include "winuser.h"
#include "platform_test.h"
#include "ui/menu/menu_internal.h"
#include "ui/res/res_internal.h"
#include "ui/res/res_templates.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace {

// Reads an item's text whole, mnemonic and shortcut included; the flags decide whether item is a
// position or a command id. GetMenuStringW gives the count of characters copied without the
// terminator, so the result is cut to that count, and a failed lookup gives an empty string. The
// buffer limits texts to 127 characters.
std::wstring MenuText(HMENU h, UINT item, UINT flags)
{
    wchar_t buf[128];
    int n = GetMenuStringW(h, item, buf, 128, flags);
    return std::wstring(buf, size_t(n));
}

// File > (New, Save, separator, Recent > (One, Two)), Edit
struct SampleMenu {
    // Appending with MF_POPUP hands file to bar and recent to file, so bar ends up owning the
    // tree. The two sub-menu members stay as plain handles, which the tests use to address a level
    // directly or to check that it died with its owner.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    SampleMenu()
    {
        AppendMenuW(recent, MF_STRING, 301, L"One");
        AppendMenuW(recent, MF_STRING, 302, L"Two");
        // Tests address File by position: New is 0, Save 1, the separator 2 and Recent 3.
        AppendMenuW(file, MF_STRING, 101, L"&New\tCtrl+N");
        AppendMenuW(file, MF_STRING, 102, L"&Save\tCtrl+S");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"&Recent");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        AppendMenuW(bar, MF_STRING, 201, L"&Edit");
    }
    // Destroying the bar takes the attached sub-menus with it, so they must not be destroyed here
    // as well. A test that destroys the bar itself sets bar to null first.
    ~SampleMenu() { DestroyMenu(bar); }
};

TEST(MenuApi, DestroyIsRecursiveAndStaleHandlesAreRefused)
{
    SampleMenu s;
    ASSERT_TRUE(IsMenu(s.bar));
    HMENU bar = s.bar, file = s.file, recent = s.recent;
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));

    // A new menu may take the slot but never the old handle.
    HMENU fresh = CreatePopupMenu();
    EXPECT_NE(fresh, recent);
    EXPECT_NE(fresh, file);
    // Cleared first, so that the error read below can only come from the refused append and not
    // from an earlier call.
    SetLastError(0);
    EXPECT_FALSE(AppendMenuW(recent, MF_STRING, 1, L"x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    // Failure has its own value here, since 0 would mean a live but empty menu.
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_EQ(CheckMenuItem(file, 101, MF_CHECKED), DWORD(-1));
    EXPECT_FALSE(DestroyMenu(bar));
    // A number that was not obtained from a create call must be answered with FALSE, not followed
    // as a pointer.
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(uintptr_t(0x1234))));
    DestroyMenu(fresh);
    // The destructor of s still runs after this line; null keeps it from passing on the handle
    // destroyed above.
    s.bar = nullptr;
}

TEST(MenuApi, CommandsAreFoundThroughSubMenus)
{
    SampleMenu s;
    // State changes by command reach the item deep in the tree and return the old state.
    EXPECT_EQ(CheckMenuItem(s.bar, 302, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    // The same call again now reports MF_CHECKED, which shows that the first one returned the
    // state from before its change.
    EXPECT_EQ(CheckMenuItem(s.bar, 302, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_CHECKED));
    // Command 302 is position 1 of Recent, so this reads the same item without the search from the
    // bar.
    EXPECT_EQ(GetMenuState(s.recent, 1, MF_BYPOSITION), UINT(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_GRAYED), BOOL(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
    // -1 marks a command found nowhere in the tree; it cannot be confused with MF_ENABLED, which
    // is 0 and a valid old state.
    EXPECT_EQ(EnableMenuItem(s.bar, 999, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(GetMenuState(s.bar, 999, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(MenuText(s.bar, 101, MF_BYCOMMAND), L"&New\tCtrl+N");

    // Pop-up items: GetMenuItemID says -1, the state's high byte is the item count.
    EXPECT_EQ(GetMenuItemID(s.file, 3), UINT(-1));
    EXPECT_EQ(GetSubMenu(s.file, 3), s.recent);
    EXPECT_EQ(GetSubMenu(s.file, 0), nullptr);
    UINT popupState = GetMenuState(s.file, 3, MF_BYPOSITION);
    EXPECT_EQ(HIBYTE(popupState), 2);
    EXPECT_TRUE(popupState & MF_POPUP);
    EXPECT_EQ(GetMenuState(s.file, 2, MF_BYPOSITION), UINT(MF_SEPARATOR));
    // A separator was appended with id 0 and reports it, unlike a pop-up item or a position past
    // the end, which both give -1.
    EXPECT_EQ(GetMenuItemID(s.file, 2), 0u);
    EXPECT_EQ(GetMenuItemID(s.file, 9), UINT(-1));

    // Length query and truncation.
    EXPECT_EQ(GetMenuStringW(s.file, 0, nullptr, 0, MF_BYPOSITION), 11);
    wchar_t small[5];
    // Five characters of room hold four of text and the terminator. The full text counts 11: four
    // for "&New", one for the tab and six for "Ctrl+N".
    EXPECT_EQ(GetMenuStringW(s.file, 0, small, 5, MF_BYPOSITION), 4);
    EXPECT_EQ(std::wstring(small), L"&New");
}

TEST(MenuApi, InsertModifyRemoveAndDelete)
{
    SampleMenu s;
    // Insert by command lands in the menu holding that command.
    ASSERT_TRUE(InsertMenuW(s.bar, 302, MF_BYCOMMAND | MF_STRING, 303, L"Between"));
    // Recent now holds One, Between, Two: the new item goes in front of command 302, which moves
    // from position 1 to 2.
    EXPECT_EQ(GetMenuItemCount(s.recent), 3);
    EXPECT_EQ(GetMenuItemID(s.recent, 1), 303u);
    ASSERT_TRUE(InsertMenuW(s.file, 0, MF_BYPOSITION | MF_STRING, 100, L"First"));
    // Position -1 means the end of the menu. File then reads First, New, Save, separator, Recent,
    // Last, so 199 sits at position 5.
    ASSERT_TRUE(InsertMenuW(s.file, UINT(-1), MF_BYPOSITION | MF_STRING, 199, L"Last"));
    EXPECT_EQ(GetMenuItemID(s.file, 0), 100u);
    EXPECT_EQ(GetMenuItemID(s.file, GetMenuItemCount(s.file) - 1), 199u);
    // An unknown command is a failure, unlike the position -1 above, which appends.
    EXPECT_FALSE(InsertMenuW(s.bar, 4242, MF_BYCOMMAND | MF_STRING, 1, L"nowhere"));

    // Modify keeps the position and replaces id and text; renaming a pop-up keeps its sub-menu.
    ASSERT_TRUE(ModifyMenuW(s.bar, 101, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 111, L"Renamed"));
    // Command 101 was at position 0 until First was inserted before it, so the changed item is
    // found at 1.
    EXPECT_EQ(GetMenuItemID(s.file, 1), 111u);
    EXPECT_EQ(MenuText(s.file, 1, MF_BYPOSITION), L"Renamed");
    EXPECT_EQ(GetMenuState(s.file, 1, MF_BYPOSITION), UINT(MF_CHECKED));
    ASSERT_TRUE(ModifyMenuW(s.bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(s.file), L"文件(&F)"));
    // The item was modified with the sub-menu it already had, so the old sub-menu must not be
    // destroyed as a replaced one.
    EXPECT_TRUE(IsMenu(s.file));
    EXPECT_EQ(MenuText(s.bar, 0, MF_BYPOSITION), L"文件(&F)");

    // Remove keeps the sub-menu alive, Delete destroys it.
    HMENU recent = s.recent;
    // First, Renamed, Save and the separator come before Recent, which puts it at 4.
    int recentPos = 4;
    ASSERT_EQ(GetSubMenu(s.file, recentPos), recent);
    ASSERT_TRUE(RemoveMenu(s.file, recentPos, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    // After RemoveMenu no menu owns recent. Appending it gives it an owner again, at the end
    // behind Last, so the deletion of the last item reaches it.
    ASSERT_TRUE(AppendMenuW(s.file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"Again"));
    ASSERT_TRUE(DeleteMenu(s.file, UINT(GetMenuItemCount(s.file) - 1), MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));

    // Replacing a pop-up item by a plain one destroys the old sub-menu.
    HMENU sub = CreatePopupMenu();
    AppendMenuW(s.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");
    // File is position 0 and Edit 1, so the pop-up just appended is 2.
    ASSERT_TRUE(ModifyMenuW(s.bar, 2, MF_BYPOSITION | MF_STRING, 5, L"Plain"));
    EXPECT_FALSE(IsMenu(sub));

    // A pop-up item must name a live menu.
    HMENU dead = CreatePopupMenu();
    DestroyMenu(dead);
    SetLastError(0);
    EXPECT_FALSE(AppendMenuW(s.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(dead), L"Dead"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
}

TEST(MenuApi, RadioGroupsAndDefaultItems)
{
    HMENU m = CreatePopupMenu();
    // Ids 10 to 14 land on positions 0 to 4, so an id less 10 is its position in the checks below.
    for (UINT id = 10; id < 15; ++id)
        AppendMenuW(m, MF_STRING, id, L"item");
    // An ordinary check just outside the radio range, there to show that moving the radio mark
    // clears nothing beyond its range.
    CheckMenuItem(m, 10, MF_CHECKED);
    ASSERT_TRUE(CheckMenuRadioItem(m, 11, 13, 12, MF_BYCOMMAND));
    EXPECT_TRUE(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(m, 12, MF_BYCOMMAND) & MFT_RADIOCHECK);
    // Positions 1 to 3 are ids 11 to 13, so the mark moves from 12 to 13.
    ASSERT_TRUE(CheckMenuRadioItem(m, 1, 3, 3, MF_BYPOSITION));
    EXPECT_FALSE(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(m, 13, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(m, 10, MF_BYCOMMAND) & MF_CHECKED);  // outside the range
    EXPECT_FALSE(CheckMenuRadioItem(m, 11, 13, 99, MF_BYCOMMAND));

    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), UINT(-1));
    ASSERT_TRUE(SetMenuDefaultItem(m, 11, FALSE));
    ASSERT_TRUE(SetMenuDefaultItem(m, 14, FALSE));  // one default at a time
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 14u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 4u);
    EXPECT_FALSE(GetMenuState(m, 11, MF_BYCOMMAND) & MF_DEFAULT);
    // A grayed default item is skipped by the plain lookup, though it keeps its default state, as
    // GMDI_USEDISABLED shows.
    EnableMenuItem(m, 14, MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), UINT(-1));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 14u);
    ASSERT_TRUE(SetMenuDefaultItem(m, UINT(-1), FALSE));
    // Asked with GMDI_USEDISABLED because item 14 is still grayed: a plain lookup would give -1
    // even if the default had not been cleared.
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), UINT(-1));
    DestroyMenu(m);
}

TEST(MenuApi, ItemInformationRoundTrips)
{
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    // The menu only refers to the bitmap. It must outlive the menu and is deleted by the test
    // after DestroyMenu, while sub goes with the menu it is inserted into.
    HBITMAP check = CreateBitmap(8, 8, 1, 32, nullptr);
    MENUITEMINFOW in{};
    in.cbSize = sizeof(in);
    // Only the fields named in the mask are read, so a field filled in below without its bit would
    // be ignored.
    in.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_CHECKMARKS | MIIM_BITMAP;
    in.fType = MFT_STRING | MFT_RADIOCHECK;
    in.fState = MFS_CHECKED | MFS_DEFAULT;
    in.wID = 77;
    in.dwItemData = 0xC0FFEE;
    in.hbmpChecked = check;
    in.hbmpItem = check;
    std::wstring text = L"行情(&Q)\tF5";
    in.dwTypeData = text.data();
    ASSERT_TRUE(InsertMenuItemW(m, 0, TRUE, &in));
    MENUITEMINFOW subInfo{};
    subInfo.cbSize = sizeof(subInfo);
    subInfo.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_ID;
    subInfo.hSubMenu = sub;
    subInfo.wID = 78;
    std::wstring subText = L"Sub";
    subInfo.dwTypeData = subText.data();
    ASSERT_TRUE(InsertMenuItemW(m, 1, TRUE, &subInfo));

    MENUITEMINFOW out{};
    out.cbSize = sizeof(out);
    out.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_CHECKMARKS | MIIM_BITMAP | MIIM_STRING;
    out.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(m, 77, FALSE, &out));
    EXPECT_EQ(out.cch, UINT(text.size()));  // a length query
    wchar_t buf[64];
    out.dwTypeData = buf;
    // cch goes in as the buffer's size and comes out as the text's length. The length query left 9
    // in it, which would have no room for the terminator and cut the text to 8 characters.
    out.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
    EXPECT_EQ(std::wstring(buf), text);
    EXPECT_EQ(out.cch, UINT(text.size()));
    EXPECT_EQ(out.wID, 77u);
    EXPECT_EQ(out.fType, UINT(MFT_STRING | MFT_RADIOCHECK));
    EXPECT_EQ(out.fState, UINT(MFS_CHECKED | MFS_DEFAULT));
    EXPECT_EQ(out.dwItemData, ULONG_PTR(0xC0FFEE));
    EXPECT_EQ(out.hbmpChecked, check);
    EXPECT_EQ(out.hbmpItem, check);

    // With no MIIM_STRING in the mask this call does not fetch the text, so cch needs no new size.
    out.fMask = MIIM_SUBMENU | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(m, 1, TRUE, &out));
    EXPECT_EQ(out.hSubMenu, sub);
    EXPECT_EQ(out.wID, 78u);
    EXPECT_EQ(GetSubMenu(m, 1), sub);

    // Owner-drawn: the AppendMenu value is the item data of MIIM_DATA.
    ASSERT_TRUE(AppendMenuW(m, MF_OWNERDRAW, 79, reinterpret_cast<LPCWSTR>(uintptr_t(0x5150))));
    out.fMask = MIIM_DATA | MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(m, 79, FALSE, &out));
    EXPECT_EQ(out.dwItemData, ULONG_PTR(0x5150));
    EXPECT_TRUE(out.fType & MFT_OWNERDRAW);

    // Set changes only what the mask names.
    MENUITEMINFOW set{};
    set.cbSize = sizeof(set);
    set.fMask = MIIM_STATE;
    set.fState = MFS_GRAYED;
    ASSERT_TRUE(SetMenuItemInfoW(m, 77, FALSE, &set));
    // MIIM_STATE replaces the state as a whole: the item was checked and default, and setting
    // MFS_GRAYED alone takes the check away.
    EXPECT_EQ(GetMenuState(m, 77, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED));
    EXPECT_EQ(MenuText(m, 77, MF_BYCOMMAND), text);

    MENUITEMINFOW bad{};
    // The structure's size is checked before anything is filled in, so a wrong cbSize fails even
    // though item 0 exists.
    bad.cbSize = 4;
    bad.fMask = MIIM_ID;
    SetLastError(0);
    EXPECT_FALSE(GetMenuItemInfoW(m, 0, TRUE, &bad));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    DestroyMenu(m);
    DeleteObject(check);
}

TEST(MenuApi, MenuInfoAppliesToSubMenus)
{
    SampleMenu s;
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_MENUDATA | MIM_STYLE | MIM_APPLYTOSUBMENUS;
    mi.dwMenuData = 42;
    mi.dwStyle = MNS_NOTIFYBYPOS;
    ASSERT_TRUE(SetMenuInfo(s.bar, &mi));
    MENUINFO got{};
    got.cbSize = sizeof(got);
    got.fMask = MIM_MENUDATA | MIM_STYLE;
    // Set on the bar and read two levels down, from Recent, so the setting must pass through File
    // and not stop at the first level.
    ASSERT_TRUE(GetMenuInfo(s.recent, &got));
    EXPECT_EQ(got.dwMenuData, ULONG_PTR(42));
    EXPECT_EQ(got.dwStyle, DWORD(MNS_NOTIFYBYPOS));
}

// ---- resources ---------------------------------------------------------------------------------------
class MenuResource : public ::testing::Test {
protected:
    // Writes a menu resource into a temporary directory and makes it the resource directory. The
    // file must be complete and the variable set before Reload, and TearDown goes the other way,
    // so that later tests do not look into the deleted directory.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("menus");
        QFile f(dir_.path() + "/menus/901.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In a raw string \t stays a backslash and a t, so the file holds two characters and the
        // loader has to turn them into the tab the tests expect. The &amp; is XML's escape for the
        // mnemonic's &.
        f.write(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<menu id="901">
  <popup text="系统(&amp;S)">
    <item id="40001" text="连接行情(&amp;C)\tCtrl+L" default="true"/>
    <item id="40002" text="断开" grayed="true"/>
    <separator/>
    <item id="40003" text="显示网格" checked="true"/>
    <item id="40004" text="日线" radio="true" checked="true"/>
    <popup text="工具">
      <item id="40010" text="计算器"/>
    </popup>
    <item id="40005" text="第二列" menubreak="true"/>
  </popup>
  <item id="40020" text="帮助(&amp;H)" help="true"/>
</menu>
)xml");
        // Closing flushes the buffered text to disk; a reload before that could read an incomplete
        // file.
        f.close();
        const char* old = std::getenv("VEXA_RESOURCE_DIR");
        // Kept as a copy, because the setenv below may invalidate the pointer from getenv, and
        // std::string must not be built from a null one.
        saved_ = old ? old : "";
        setenv("VEXA_RESOURCE_DIR", dir_.path().toUtf8().constData(), 1);
        platform::res::Reload();
    }
    void TearDown() override
    {
        if (saved_.empty())
            unsetenv("VEXA_RESOURCE_DIR");
        else
            setenv("VEXA_RESOURCE_DIR", saved_.c_str(), 1);
        platform::res::Reload();
    }
    // Removes the directory when the fixture is destroyed, which is after TearDown has switched
    // the resources back.
    QTemporaryDir dir_;
    std::string saved_;
};

TEST_F(MenuResource, LoadMenuBuildsTheTemplate)
{
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCE(901));
    ASSERT_NE(bar, nullptr);
    // "#901" is the text form of the numeric id 901, so it must find the same resource.
    HMENU byName = LoadMenuW(nullptr, L"#901");
    EXPECT_NE(byName, nullptr);
    EXPECT_NE(byName, bar);  // every load makes a new menu
    DestroyMenu(byName);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU sys = GetSubMenu(bar, 0);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), L"系统(&S)");
    // Four items, a separator, the 工具 pop-up and the item 40005. What is inside the pop-up is not
    // counted, and the pop-up itself is position 5.
    EXPECT_EQ(GetMenuItemCount(sys), 7);
    EXPECT_EQ(MenuText(sys, 40001, MF_BYCOMMAND), L"连接行情(&C)\tCtrl+L");
    EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), 40001u);
    EXPECT_TRUE(GetMenuState(sys, 40002, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(GetMenuState(sys, 2, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_TRUE(GetMenuState(sys, 40003, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(sys, 40004, MF_BYCOMMAND) & MFT_RADIOCHECK);
    EXPECT_TRUE(GetMenuState(sys, 40005, MF_BYCOMMAND) & MF_MENUBREAK);
    HMENU tools = GetSubMenu(sys, 5);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(GetMenuItemID(tools, 0), 40010u);
    EXPECT_TRUE(GetMenuState(bar, 40020, MF_BYCOMMAND) & MF_HELP);

    SetLastError(0);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCE(902)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    DestroyMenu(bar);
}

TEST_F(MenuResource, AResourceMenuShowsAsAPopup)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"MenuApiResourceOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, L"MenuApiResourceOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCE(901));
    HMENU sys = GetSubMenu(bar, 0);
    RECT first{}, broken{};
    // TrackPopupMenu does not return until the menu closes, so the hook does the work while the
    // pop-up is on screen: it notes the item rectangles, takes the picture and then presses
    // Escape. Without that key the call below would go on waiting.
    platform::ui::SetMenuPopupHook([&](HWND popup, HMENU h) {
        EXPECT_EQ(h, sys);
        GetMenuItemRect(nullptr, sys, 0, &first);
        GetMenuItemRect(nullptr, sys, 6, &broken);
        EXPECT_TRUE(platform::test::RenderToPng(popup, platform::test::OutputPath("menu_popup_resource.png")));
        platform::test::KeyPress(VK_ESCAPE);
    });
    // With TPM_RETURNCMD the result is the chosen command, and 0 means that the menu was
    // cancelled, here by the hook's Escape.
    EXPECT_EQ(TrackPopupMenu(sys, TPM_RETURNCMD, 120, 120, 0, owner, nullptr), 0);
    // The hook holds references to this test's locals, so it must be gone before they are.
    platform::ui::SetMenuPopupHook({});
    // The item with menubreak starts a second column at the top.
    EXPECT_EQ(broken.top, first.top);
    EXPECT_GE(broken.left, first.right);
    DestroyMenu(bar);
    DestroyWindow(owner);
}

TEST(MenuApi, MenuFromAHandMadeTemplate)
{
    platform::res::MenuTemplate tpl;
    platform::res::MenuItem popup;
    popup.text = L"&View";
    popup.flags = MF_POPUP;
    platform::res::MenuItem a;
    a.text = L"&Grid";
    a.id = 500;
    a.flags = MF_CHECKED;
    platform::res::MenuItem sep;
    sep.flags = MF_SEPARATOR;
    platform::res::MenuItem b;
    b.text = L"&Zoom";
    b.id = 501;
    b.flags = MF_GRAYED;
    // The braces copy the items, so they are filled in first: a, sep and b before they go into
    // popup, and popup before it goes into the template.
    popup.children = {a, sep, b};
    tpl.items = {popup};
    HMENU bar = platform::ui::CreateMenuFromTemplate(tpl);
    HMENU view = GetSubMenu(bar, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetMenuItemCount(view), 3);
    EXPECT_EQ(GetMenuState(view, 500, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(view, 501, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    DestroyMenu(bar);
}

// ---- windows -------------------------------------------------------------------------------------------
LPCWSTR PlainClass()
{
    // A class name can be registered only once in a process. The flag lets the tests that need the
    // class call this in whatever order they run, or alone.
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"MenuApiPlain";
        RegisterClassW(&wc);
        done = true;
    }
    return L"MenuApiPlain";
}

TEST(MenuApi, WindowsOwnTheirMenus)
{
    HWND top = CreateWindowExW(0, PlainClass(), L"top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = CreateWindowExW(0, PlainClass(), L"child", WS_CHILD, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 1, L"&One");
    EXPECT_EQ(GetMenu(top), nullptr);
    ASSERT_TRUE(SetMenu(top, bar));
    EXPECT_EQ(GetMenu(top), bar);
    // A WS_CHILD window has no menu bar, so the call fails and bar still belongs to top alone.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), nullptr);
    EXPECT_TRUE(DrawMenuBar(top));

    // CreateWindowEx's menu argument gives a top-level window its bar.
    HMENU bar2 = CreateMenu();
    HWND top2 = CreateWindowExW(0, PlainClass(), L"top2", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, bar2,
                                nullptr, nullptr);
    EXPECT_EQ(GetMenu(top2), bar2);

    // The system menu: one copy per window, the standard commands, dropped by bRevert.
    HMENU sys = GetSystemMenu(top, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(GetSystemMenu(top, FALSE), sys);
    EXPECT_NE(GetSystemMenu(top2, FALSE), sys);
    // Restore, Move, Size, Minimize, Maximize, a separator and Close.
    EXPECT_EQ(GetMenuItemCount(sys), 7);
    EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
    EXPECT_NE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), UINT(SC_CLOSE));
    // With bRevert the window's copy is dropped and null returned; a handle comes only from a call
    // with FALSE.
    EXPECT_EQ(GetSystemMenu(top2, TRUE), nullptr);

    // Destroying a window destroys its menu bar and system menu; a menu set to
    // NULL first stays with the program.
    ASSERT_TRUE(SetMenu(top2, nullptr));
    DestroyWindow(top2);
    DestroyWindow(top);
    // Both went with top, which still owned them. bar2 was detached from top2 before that window
    // was destroyed, so it lives on and the test has to destroy it.
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(sys));
    EXPECT_TRUE(IsMenu(bar2));
    DestroyMenu(bar2);
}

TEST(MenuApi, MenusOfADestroyedWindowSetInvalidWindowHandle)
{
    HWND dead = CreateWindowExW(0, PlainClass(), L"top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    DestroyWindow(dead);
    // A live menu, so that SetMenu and TrackPopupMenu can fail only because of the window.
    HMENU bar = CreateMenu();
    struct Call {
        const char* name;
        bool failed;
    };
    // The menu call runs while the argument is being built, so its last error is already set when
    // this body reads it.
    auto check = [](const Call& c) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.failed);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    };
    // Reset before every call: all of them leave the same code, and one that set no error would
    // otherwise pass on its predecessor's.
    SetLastError(0);
    check({"GetMenu", GetMenu(dead) == nullptr});
    SetLastError(0);
    check({"SetMenu", !SetMenu(dead, bar)});
    SetLastError(0);
    check({"DrawMenuBar", !DrawMenuBar(dead)});
    SetLastError(0);
    check({"GetSystemMenu", GetSystemMenu(dead, FALSE) == nullptr});
    SetLastError(0);
    check({"TrackPopupMenu", !TrackPopupMenu(bar, 0, 0, 0, 0, dead, nullptr)});
    // SetMenu failed, so no window took over the bar and the test still owns it.
    DestroyMenu(bar);
}

} // namespace
