// The tab control that carries a window per tab: the windows laid over its display area (its
// own children directly, others in their parent's coordinates), the margins growing that area,
// and a selection showing only the selected tab's window.
#include "dialog/statistics/TabWndCtrl.h"

#include "afx.h"

#include "platform_test.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace pt = platform::test;

class TabWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr,
                                    nullptr));
        ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(20, 30, 420, 330), &parent, 100));
    }
    void TearDown() override
    {
        pages.clear();
        parent.DestroyWindow();
        pt::Pump();
    }
    // A page window: a child of the tab control or of the tab's parent; -1 adds a tab without one.
    void AddTab(int owner)
    {
        CWnd* pPage = nullptr;
        if (owner >= 0) {
            auto p = std::make_unique<CStatic>();
            p->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), owner == 0 ? static_cast<CWnd*>(&tab) : &parent);
            pPage = p.get();
            pages.push_back(std::move(p));
        } else {
            pages.push_back(nullptr);
        }
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        wchar_t text[] = L"页";
        item.pszText = text;
        item.lParam = LPARAM(pPage);
        tab.InsertItem(tab.GetItemCount(), &item);
    }
    // A rectangle in the tab control's client coordinates whose top is given from the bottom of
    // the tab row (the one figure the control's font decides).
    CRect BelowRow(int left, int top, int right, int bottom)
    {
        CRect item;
        tab.GetItemRect(0, &item);
        return CRect(left, item.bottom + top, right, bottom);
    }
    CRect PlacedInTab(CWnd* p)
    {
        CRect rc;
        p->GetWindowRect(&rc);
        tab.ScreenToClient(&rc);
        return rc;
    }
    void Select(int i)
    {
        tab.SetCurSel(i);
        NMHDR nm{tab.GetSafeHwnd(), 100, UINT(TCN_SELCHANGE)};
        parent.SendMessage(WM_NOTIFY, 100, LPARAM(&nm));
    }
    CWnd parent;
    CTabWndCtrl tab;
    std::vector<std::unique_ptr<CStatic>> pages;
};

TEST_F(TabWindows, WindowsArePlacedOverTheDisplayArea)
{
    // The control's client area is 400 x 300; the display area starts a pixel below the tab row
    // and each margin pushes its side outwards (a negative one inwards).
    struct Case {
        const char* what;
        std::vector<int> owners;  // 0 the tab control, 1 its parent
        CRect margins;
        CRect expected;  // top from the tab row's bottom
    } cases[] = {
        {"children of the tab control", {0, 0}, CRect(0, 0, 0, 0), CRect(0, 1, 400, 300)},
        {"children of the tab's parent", {1, 1}, CRect(0, 0, 0, 0), CRect(0, 1, 400, 300)},
        {"both, with margins", {0, 1, 0}, CRect(-1, 0, -3, -3), CRect(1, 1, 397, 297)},
        {"growing margins", {1}, CRect(4, 2, 6, 8), CRect(-4, -1, 406, 308)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tab.DeleteAllItems();
        pages.clear();
        for (int o : c.owners)
            AddTab(o);
        tab.LayoutTabWindows(c.margins);
        const CRect expected = BelowRow(c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
        for (auto& p : pages)
            EXPECT_EQ(PlacedInTab(p.get()), expected);
    }
    // A resize lays them out again without margins.
    tab.MoveWindow(10, 10, 300, 200);
    pt::Pump();
    for (auto& p : pages)
        EXPECT_EQ(PlacedInTab(p.get()), BelowRow(0, 1, 300, 200));
}

TEST_F(TabWindows, ASelectionShowsOnlyItsTabsWindow)
{
    AddTab(0);
    AddTab(1);
    AddTab(-1);  // a tab without a window
    struct Step {
        int select;
        std::vector<bool> visible;
    } steps[] = {
        {1, {false, true}},
        {0, {true, false}},
        {2, {false, false}},
        {1, {false, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.select);
        Select(s.select);
        for (size_t i = 0; i < s.visible.size(); ++i)
            EXPECT_EQ(pages[i]->IsWindowVisible() != FALSE, s.visible[i]) << i;
    }
}

TEST_F(TabWindows, WithoutTabsNothingIsPlaced)
{
    CStatic other;
    other.Create(L"", WS_CHILD | WS_VISIBLE, CRect(1, 2, 11, 12), &tab);
    tab.LayoutTabWindows(CRect(0, 0, 0, 0));
    tab.MoveWindow(0, 0, 200, 100);
    pt::Pump();
    EXPECT_EQ(PlacedInTab(&other), CRect(1, 2, 11, 12));
    EXPECT_TRUE(tab.IsKindOf(RUNTIME_CLASS(CTabWndCtrl)));
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CTabWndCtrl)->CreateObject());
    EXPECT_NE(dynamic_cast<CTabWndCtrl*>(made.get()), nullptr);
}

}  // namespace
