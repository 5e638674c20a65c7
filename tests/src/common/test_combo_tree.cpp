// The combo tree: adding and finding items by path, the keys of the open and closed
// control, where the list opens, the parent hook that cancels, the item tips, taking
// the place of a dialog's combo box, and how it looks in both skins.
#include "common/ComboTree.h"

#include "afx.h"
#include "common/PopupText.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr UINT kTreeId = 1207;

// A top-level window that records the WM_COMMANDs its children send.
class CommandHost : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> commands;   // (id, code)
    std::vector<HWND> senders;
    std::function<void(UINT)> onCode;              // called with each code as it arrives

    BOOL Make(int x, int y, int cx, int cy)
    {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH))),
                        L"Host", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr);
    }
    std::vector<UINT> CodesFrom(UINT id) const
    {
        std::vector<UINT> v;
        for (auto [i, c] : commands)
            if (i == id)
                v.push_back(c);
        return v;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        senders.push_back(reinterpret_cast<HWND>(lParam));
        if (onCode)
            onCode(HIWORD(wParam));
        return TRUE;
    }
};

// The program's loop: PreTranslateMessage from the target window up, then dispatch.
void PumpThroughPreTranslate(HWND hTop)
{
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (!CWnd::WalkPreTranslateTree(hTop, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

void Press(HWND hTop, int vk, unsigned mods = 0)
{
    pt::KeyPress(vk, mods);
    PumpThroughPreTranslate(hTop);
}

struct ComboFixture : ::testing::Test {
    CommandHost host;
    ComboTree combo;

    void SetUp() override
    {
        pt::FreezeClock(true);
        ASSERT_TRUE(host.Make(300, 200, 360, 200));
        ASSERT_TRUE(combo.CreateTree(CRect(20, 20, 220, 44), 240, 160, &host, kTreeId));
        ::SetActiveWindow(host.GetSafeHwnd());
        pt::Pump();
    }
    void TearDown() override
    {
        if (::IsWindow(host.GetSafeHwnd()))
            host.DestroyWindow();
        pt::Pump();
        pt::FreezeClock(false);
    }
    // Past the guard that keeps a just opened list open.
    static void PastGuard() { pt::AdvanceClock(ComboTree::kCloseGuardMs + 1); }
    void Fill()
    {
        for (const wchar_t* p : {L"技术指标\n趋势\nMACD", L"技术指标\n趋势\nDMI", L"技术指标\n超买超卖\nKDJ",
                                 L"财务数据\n每股收益", L"财务数据\n净资产收益率"})
            ASSERT_TRUE(combo.AddPath(p)) << std::wstring(p);
    }
};

} // namespace

TEST_F(ComboFixture, AddPathCreatesMissingLevelsOnlyAndRefusesWhatCannotBeAdded)
{
    ComboTreeDropList& tree = combo.GetDropList();
    HTREEITEM b = combo.AddPath(L"A\nB");
    ASSERT_TRUE(b);
    EXPECT_EQ(tree.GetItemText(b), L"B");
    HTREEITEM a = tree.GetParentItem(b);
    ASSERT_TRUE(a);
    EXPECT_EQ(tree.GetItemText(a), L"A");
    EXPECT_EQ(tree.GetParentItem(a), nullptr);

    HTREEITEM c = combo.AddPath(L"A\nC");
    ASSERT_TRUE(c);
    EXPECT_EQ(tree.GetParentItem(c), a);   // under the existing A
    EXPECT_EQ(tree.GetNextSiblingItem(b), c);
    EXPECT_EQ(tree.GetItemPath(c), CString(L"A\nC"));

    HTREEITEM r = combo.AddPath(L"P\nQ\nR");
    ASSERT_TRUE(r);
    HTREEITEM s = combo.AddPath(L"P\nQ\nS");
    ASSERT_TRUE(s);
    EXPECT_EQ(tree.GetParentItem(s), tree.GetParentItem(r));
    EXPECT_EQ(tree.GetCount(), 7u);   // A B C P Q R S

    // Nothing is added for these.
    const wchar_t* refused[] = {L"A\nB", L"A", L"P\nQ", L"", nullptr, L"\nB", L"A\n\nB", L"A\nB\n\n"};
    for (const wchar_t* p : refused)
        EXPECT_EQ(combo.AddPath(p), nullptr) << (p ? std::wstring(p) : L"(null)");
    EXPECT_EQ(tree.GetCount(), 7u);
}

TEST_F(ComboFixture, FindsByExactPathFromTheStartItemAndItsLaterSiblings)
{
    Fill();
    ComboTreeDropList& tree = combo.GetDropList();
    HTREEITEM macd = tree.FindItemByPath(L"技术指标\n趋势\nMACD");
    ASSERT_TRUE(macd);
    HTREEITEM dmi = tree.GetNextSiblingItem(macd);
    struct Case {
        const wchar_t* path;
        HTREEITEM start;
        const wchar_t* found;   // null: nothing
    };
    const Case cases[] = {
        {L"技术指标\n超买超卖\nKDJ", nullptr, L"KDJ"},
        {L"财务数据", nullptr, L"财务数据"},
        {L"技术指标\n趋势", nullptr, L"趋势"},
        {L"技术指标\n趋势\nmacd", nullptr, nullptr},   // case counts
        {L"技术指标\nMACD", nullptr, nullptr},         // a level left out
        {L"技术指标\n趋势\nMACD\nX", nullptr, nullptr},
        {L"DMI", macd, L"DMI"},                          // later siblings of the start
        {L"MACD", dmi, nullptr},                         // not the earlier ones
        {L"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        HTREEITEM h = tree.FindItemByPath(c.path, c.start);
        if (c.found) {
            ASSERT_TRUE(h) << std::wstring(c.path);
            EXPECT_EQ(tree.GetItemText(h), c.found);
        } else {
            EXPECT_EQ(h, nullptr) << std::wstring(c.path);
        }
    }
    EXPECT_EQ(tree.GetItemPath(nullptr), CString());
}

TEST_F(ComboFixture, FindAndSelectShowsTheTextAndAlwaysSendsSelChange)
{
    Fill();
    HTREEITEM kdj = combo.FindAndSelectItem(L"技术指标\n超买超卖\nKDJ");
    ASSERT_TRUE(kdj);
    EXPECT_EQ(combo.GetSelectedItem(), kdj);
    EXPECT_EQ(combo.GetSelectedPath(), CString(L"技术指标\n超买超卖\nKDJ"));
    EXPECT_EQ(combo.GetEditText(), CString(L"KDJ"));
    EXPECT_EQ(host.CodesFrom(kTreeId), std::vector<UINT>{CBN_SELCHANGE});
    EXPECT_EQ(host.senders.back(), combo.GetSafeHwnd());

    EXPECT_EQ(combo.FindAndSelectItem(L"技术指标\n均线"), nullptr);
    EXPECT_EQ(combo.GetEditText(), CString());
    EXPECT_EQ(host.CodesFrom(kTreeId), (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE}));

    EXPECT_EQ(combo.SetItemData(kdj, 0x5150), 0);
    EXPECT_EQ(combo.GetDropList().GetItemData(kdj), DWORD_PTR(0x5150));
    EXPECT_EQ(combo.SetItemData(nullptr, 1), -1);
}

TEST_F(ComboFixture, KeysOpenMoveAcceptAndCancel)
{
    Fill();
    const HWND top = host.GetSafeHwnd();
    HTREEITEM macd = combo.FindAndSelectItem(L"技术指标\n趋势\nMACD");
    combo.GetEdit().SetFocus();
    host.commands.clear();

    Press(top, VK_F4);
    ASSERT_TRUE(combo.IsDropped());
    const HWND list = combo.GetDropList().GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(list));
    // The open list is the active and foreground window, and has the keys.
    EXPECT_EQ(::GetActiveWindow(), list);
    EXPECT_EQ(::GetForegroundWindow(), list);
    EXPECT_EQ(::GetFocus(), list);
    EXPECT_EQ(host.CodesFrom(kTreeId), std::vector<UINT>{CBN_DROPDOWN});

    // Down moves the tree's selection.
    Press(top, VK_DOWN);
    HTREEITEM dmi = combo.GetDropList().GetNextSiblingItem(macd);
    EXPECT_EQ(combo.GetSelectedItem(), dmi);
    EXPECT_EQ(host.CodesFrom(kTreeId).back(), UINT(CBN_SELCHANGE));

    // Escape within the guard: the selection goes back but the list stays.
    Press(top, VK_ESCAPE);
    EXPECT_EQ(combo.GetSelectedItem(), macd);
    EXPECT_TRUE(combo.IsDropped());

    // Past it: Escape reselects the item of the opening, cancels and closes.
    Press(top, VK_DOWN);
    EXPECT_EQ(combo.GetSelectedItem(), dmi);
    PastGuard();
    host.commands.clear();
    Press(top, VK_ESCAPE);
    EXPECT_FALSE(combo.IsDropped());
    EXPECT_FALSE(::IsWindowVisible(combo.GetDropList().GetSafeHwnd()));
    EXPECT_EQ(combo.GetSelectedItem(), macd);
    EXPECT_EQ(combo.GetEditText(), CString(L"MACD"));
    EXPECT_EQ(host.CodesFrom(kTreeId), std::vector<UINT>{CBN_SELENDCANCEL});
    // Closed: the host is active again and the field has the focus back.
    EXPECT_EQ(::GetActiveWindow(), top);
    EXPECT_EQ(::GetFocus(), combo.GetEdit().GetSafeHwnd());

    // Alt+Down opens; Enter shows the new selection and accepts.
    Press(top, VK_DOWN, pt::kAlt);
    ASSERT_TRUE(combo.IsDropped());
    Press(top, VK_DOWN);
    PastGuard();
    host.commands.clear();
    Press(top, VK_RETURN);
    EXPECT_FALSE(combo.IsDropped());
    EXPECT_EQ(combo.GetEditText(), CString(L"DMI"));
    EXPECT_EQ(combo.GetSelectedPath(), CString(L"技术指标\n趋势\nDMI"));
    ASSERT_FALSE(host.CodesFrom(kTreeId).empty());
    EXPECT_EQ(host.CodesFrom(kTreeId).front(), UINT(CBN_SELENDOK));
    EXPECT_TRUE(::IsWindow(top));   // Enter did not end the host

    // The host's procedure is its own again once the list closed.
    EXPECT_EQ(CSubclassWnd::LookupHook(top), nullptr);
}

TEST_F(ComboFixture, TheListOpensBelowOrAboveAndLeftOrRightAlignedByTheScreenEdges)
{
    const int cyScreen = ::GetSystemMetrics(SM_CYSCREEN), cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    struct Case {
        int hostX, hostY;   // the combo tree sits at (20, 20)-(220, 44) in the host
        bool above, rightAligned;
    };
    // Bottom 150 px above the screen's bottom edge with a 160 px list: opens upwards.
    const Case cases[] = {
        {300, 200, false, false},
        {300, cyScreen - 150 - 44, true, false},
        {cxScreen - 230, 200, false, true},
    };
    for (const Case& c : cases) {
        host.SetWindowPos(nullptr, c.hostX, c.hostY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        combo.ShowDropList();
        CRect rcCombo, rcList;
        combo.GetWindowRect(&rcCombo);
        combo.GetDropList().GetWindowRect(&rcList);
        EXPECT_EQ(rcList.Height(), 160);
        EXPECT_EQ(rcList.Width(), 240);
        EXPECT_EQ(rcList.top, c.above ? rcCombo.top - 160 : rcCombo.bottom) << c.hostY;
        EXPECT_EQ(rcList.left, c.rightAligned ? rcCombo.right - 240 : rcCombo.left) << c.hostX;
        PastGuard();
        combo.CancelDropList();
        ASSERT_FALSE(combo.IsDropped());
    }
}

TEST_F(ComboFixture, ParentEventsCancelTheOpenListOutsideTheGuardOnly)
{
    Fill();
    combo.FindAndSelectItem(L"财务数据\n每股收益");
    const HWND top = host.GetSafeHwnd();
    EXPECT_EQ(CSubclassWnd::LookupHook(top), nullptr);   // hooked only while open
    combo.ShowDropList();
    EXPECT_NE(CSubclassWnd::LookupHook(top), nullptr);
    combo.GetDropList().SelectItem(combo.GetDropList().FindItemByPath(L"财务数据\n净资产收益率"));

    // Its own notifications pass the hook.
    host.commands.clear();
    combo.SendParentComboMessage(CBN_SELCHANGE);
    PastGuard();
    combo.SendParentComboMessage(CBN_SELCHANGE);
    EXPECT_TRUE(combo.IsDropped());

    combo.CancelDropList();
    ASSERT_FALSE(combo.IsDropped());

    // A click on the host's background within the guard: told, but the list stays.
    combo.ShowDropList();
    host.commands.clear();
    pt::Click(top, 300, 150);
    pt::Pump();
    EXPECT_TRUE(combo.IsDropped());
    EXPECT_EQ(host.CodesFrom(kTreeId).front(), UINT(CBN_KILLFOCUS));
    combo.GetDropList().SelectItem(combo.GetDropList().FindItemByPath(L"财务数据\n净资产收益率"));
    PastGuard();
    host.commands.clear();
    pt::Click(top, 300, 150);
    pt::Pump();
    EXPECT_FALSE(combo.IsDropped());
    EXPECT_EQ(host.CodesFrom(kTreeId), (std::vector<UINT>{CBN_KILLFOCUS, CBN_SELENDCANCEL}));
    EXPECT_EQ(combo.GetSelectedPath(), CString(L"财务数据\n每股收益"));
    EXPECT_EQ(CSubclassWnd::LookupHook(top), nullptr);

    // A command of another control closes it too.
    combo.ShowDropList();
    PastGuard();
    host.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(combo.IsDropped());
}

TEST_F(ComboFixture, ClicksInTheListSelectAndADoubleClickAccepts)
{
    Fill();
    ComboTreeDropList& tree = combo.GetDropList();
    combo.ShowDropList();
    HTREEITEM fin = tree.FindItemByPath(L"财务数据");
    tree.Expand(fin, TVE_EXPAND);
    HTREEITEM eps = tree.FindItemByPath(L"财务数据\n每股收益");
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(eps, &rc, TRUE));
    HTREEITEM before = tree.FindItemByPath(L"财务数据");
    tree.SelectItem(before);
    host.commands.clear();
    // The parent hears of the change before the tree selects the clicked item.
    std::vector<HTREEITEM> selectedAtChange;
    host.onCode = [&](UINT code) {
        if (code == CBN_SELCHANGE)
            selectedAtChange.push_back(combo.GetSelectedItem());
    };
    pt::Click(tree.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    host.onCode = nullptr;
    EXPECT_EQ(combo.GetSelectedItem(), eps);
    EXPECT_EQ(host.CodesFrom(kTreeId), std::vector<UINT>{CBN_SELCHANGE});
    EXPECT_EQ(selectedAtChange, std::vector<HTREEITEM>{before});
    EXPECT_TRUE(combo.IsDropped());
    // A click on the item already selected tells nothing (past the double-click time).
    pt::AdvanceClock(1000);
    host.commands.clear();
    pt::Click(tree.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_TRUE(host.CodesFrom(kTreeId).empty());

    // Wherever the click left the focus, Escape still cancels and Enter accepts.
    PastGuard();
    Press(host.GetSafeHwnd(), VK_ESCAPE);
    EXPECT_FALSE(combo.IsDropped());
    combo.ShowDropList();
    tree.SelectItem(eps);
    pt::Click(tree.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    PastGuard();
    host.commands.clear();
    Press(host.GetSafeHwnd(), VK_RETURN);
    EXPECT_FALSE(combo.IsDropped());
    EXPECT_EQ(host.CodesFrom(kTreeId), std::vector<UINT>{CBN_SELENDOK});

    combo.ShowDropList();
    PastGuard();
    host.commands.clear();
    pt::DoubleClick(tree.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_FALSE(combo.IsDropped());
    EXPECT_EQ(combo.GetEditText(), CString(L"每股收益"));
    const std::vector<UINT> codes = host.CodesFrom(kTreeId);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], UINT(CBN_DBLCLK));
    EXPECT_EQ(codes.back(), UINT(CBN_SELENDOK));
}

TEST_F(ComboFixture, ALongItemShowsItsWholeTextInATipAfterTheMouseRests)
{
    combo.AddPath(L"短名");
    combo.AddPath(L"沪深300指数成分股近五日主力资金净流入排行");
    ComboTreeDropList& tree = combo.GetDropList();
    combo.ShowDropList();
    pt::Pump();
    CPopupText& tip = GetSharedPopupText();
    ASSERT_TRUE(::IsWindow(tip.GetSafeHwnd()));

    // The tip is placed over the item with the whole text as the mouse arrives and shown
    // only after the rest (its own timer); an item that fits leaves the tip alone.
    tip.SetWindowText(L"");
    struct Case {
        const wchar_t* path;
        bool tip;
    };
    for (const Case& c : {Case{L"短名", false}, Case{L"沪深300指数成分股近五日主力资金净流入排行", true}}) {
        HTREEITEM h = tree.FindItemByPath(c.path);
        CRect rc;
        ASSERT_TRUE(tree.GetItemRect(h, &rc, TRUE));
        pt::MouseMove(tree.GetSafeHwnd(), rc.left + 4, rc.CenterPoint().y);
        pt::Pump();
        EXPECT_EQ(combo.GetDropList().GetTip().GetLastItem(), h);
        EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd()));   // not before the rest
        CString text;
        tip.GetWindowText(text);
        EXPECT_EQ(text, c.tip ? CString(c.path) : CString()) << std::wstring(c.path);
        if (c.tip) {
            CRect rcTip, rcItem = rc;
            tip.GetWindowRect(&rcTip);
            tree.ClientToScreen(&rcItem);
            EXPECT_EQ(rcTip.left, rcItem.left - 3);
            EXPECT_EQ(rcTip.top, rcItem.top);
            EXPECT_GT(rcTip.right, rcItem.left + 240);   // wider than the list
        }
    }
    PastGuard();
    combo.CancelDropList();
    EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd()));
}

TEST_F(ComboFixture, ClosingTheHostWithTheListOpenLeavesNothingBehind)
{
    Fill();
    combo.ShowDropList();
    const HWND list = combo.GetDropList().GetSafeHwnd();
    ASSERT_EQ(::GetActiveWindow(), list);
    // The list belongs to the host's window: it goes with it.
    EXPECT_EQ(::GetWindow(list, GW_OWNER), host.GetSafeHwnd());
    host.DestroyWindow();
    pt::Pump();
    EXPECT_FALSE(combo.IsDropped());
    EXPECT_FALSE(::IsWindow(list));
    EXPECT_NE(::GetActiveWindow(), list);
}

TEST(ComboTree, TakesThePlaceOfADialogComboBox)
{
    CommandHost host;
    ASSERT_TRUE(host.Make(200, 200, 400, 200));
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(30, 40, 230, 240), &host, 1300));
    CRect rcBox, rcDropped;
    box.GetWindowRect(&rcBox);
    host.ScreenToClient(&rcBox);
    box.GetDroppedControlRect(&rcDropped);

    ComboTree combo;
    EXPECT_FALSE(combo.ReplaceComboControl(1399, &host));   // no such control
    ASSERT_TRUE(combo.ReplaceComboControl(1300, &host));
    EXPECT_EQ(::GetDlgItem(host.GetSafeHwnd(), 1300), combo.GetSafeHwnd());
    EXPECT_FALSE(::IsWindow(box.GetSafeHwnd()));
    CRect rc;
    combo.GetWindowRect(&rc);
    host.ScreenToClient(&rc);
    EXPECT_EQ(rc, rcBox);
    if (rcDropped.Width() > 0) {
        EXPECT_EQ(combo.GetDropWidth(), rcDropped.Width());
        EXPECT_EQ(combo.GetDropHeight(), rcDropped.Height());
    }
    // The check boxes can no longer change once the list exists; the same value is fine.
    EXPECT_TRUE(combo.SetHasCheckboxes(FALSE));
    EXPECT_FALSE(combo.SetHasCheckboxes(TRUE));

    ComboTree orphan;
    EXPECT_TRUE(orphan.SetHasCheckboxes(TRUE));
    EXPECT_TRUE(orphan.SetHasCheckboxes(FALSE));
    EXPECT_FALSE(orphan.CreateTree(CRect(0, 0, 100, 20), 100, 100, nullptr, 5));
    host.DestroyWindow();
    pt::Pump();
}

TEST_F(ComboFixture, TheFieldTakesNoTypingAndAllPartsWantEveryKey)
{
    Fill();
    combo.FindAndSelectItem(L"财务数据\n每股收益");
    ComboTreeEdit& edit = combo.GetEdit();
    edit.SendMessage(WM_CHAR, L'x', 1);
    EXPECT_EQ(edit.SendMessage(WM_PASTE, 0, 0), 0);
    EXPECT_EQ(edit.SendMessage(WM_CLEAR, 0, 0), 0);
    EXPECT_EQ(combo.GetEditText(), CString(L"每股收益"));
    for (HWND h : {combo.GetSafeHwnd(), edit.GetSafeHwnd(), combo.GetButton().GetSafeHwnd()})
        EXPECT_EQ(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & 0x85, 0x85);
    EXPECT_EQ(combo.GetDropList().SendMessage(WM_GETDLGCODE, 0, 0), 0x85);
    // The button opens the list and, open, accepts.
    combo.GetButton().SendMessage(BM_CLICK);
    pt::Pump();
    EXPECT_TRUE(combo.IsDropped());
    PastGuard();
    combo.GetButton().SendMessage(BM_CLICK);
    pt::Pump();
    EXPECT_FALSE(combo.IsDropped());
}

TEST(ComboTree, ScreenshotsInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const COLORREF bk = CSkinManager::Ins()->GetOneColor(ESOCClientBk);
        CommandHost host;
        // The skin's background behind the controls (the brush lives as long as its class).
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(bk)), L"Host",
                                  WS_POPUP | WS_VISIBLE, 200, 200, 300, 70, nullptr, nullptr));
        ComboTree combo, other;
        ASSERT_TRUE(combo.CreateTree(CRect(16, 8, 236, 30), 260, 180, &host, kTreeId));
        ASSERT_TRUE(other.CreateTree(CRect(16, 38, 236, 60), 260, 180, &host, kTreeId + 1));
        for (const wchar_t* p : {L"技术指标\n趋势\nMACD", L"技术指标\n趋势\nDMI", L"技术指标\n超买超卖\nKDJ",
                                 L"财务数据\n每股收益", L"财务数据\n沪深300指数成分股近五日主力资金净流入排行"})
            combo.AddPath(p);
        other.AddPath(L"基本面\n市盈率");
        other.FindAndSelectItem(L"基本面\n市盈率");
        combo.FindAndSelectItem(L"技术指标\n趋势\nDMI");
        combo.ShowDropList();   // the list has the focus
        combo.GetDropList().Expand(combo.GetDropList().FindItemByPath(L"财务数据"), TVE_EXPAND);
        pt::Pump();
        const std::string name = skin ? "white" : "black";
        EXPECT_TRUE(picture::SavedWithItsTexts(host.GetSafeHwnd(), "combo_tree_" + name + ".png"));
        EXPECT_TRUE(
            picture::SavedWithItsTexts(combo.GetDropList().GetSafeHwnd(), "combo_tree_list_" + name + ".png"));
        // Closed, the field has the focus back and is highlighted; the other one is not.
        pt::AdvanceClock(ComboTree::kCloseGuardMs + 1);
        combo.CancelDropList();
        pt::Pump();
        CRect rcField;
        combo.GetEdit().GetWindowRect(&rcField);
        host.ScreenToClient(&rcField);
        EXPECT_EQ(pt::RenderedPixel(host.GetSafeHwnd(), rcField.right - 4, rcField.CenterPoint().y),
                  ::GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(pt::RenderedPixel(host.GetSafeHwnd(), rcField.right - 4, rcField.CenterPoint().y + 30),
                  ::GetSysColor(COLOR_WINDOW));
        host.DestroyWindow();
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
