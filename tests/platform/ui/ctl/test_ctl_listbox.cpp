// "ListBox": items and LB_ERR, user selection and double clicks reaching the
// parent's message map as LBN_SELCHANGE/LBN_DBLCLK (program changes stay quiet),
// multiple selection, geometry messages, integral height, owner draw.
#include "ctl_test_support.h"

#include "core/core_internal.h"

namespace {

using namespace ctltest;

// MakeList creates its lists with this ID, and the message map and OnDblClk look them up by it. A
// list made with another ID would leave the handlers below uncalled.
constexpr UINT IDC_LIST = 1091;

class CListParent : public CRecordingParent {
public:
    int selChanges = 0;
    int dblClicks = 0;
    // Starts at -2, which is neither an index nor LB_ERR (-1), so a handler that never ran can be
    // told from one that ran with nothing selected.
    int selAtDblClick = -2;

protected:
    afx_msg void OnSelChange() { ++selChanges; }
    afx_msg void OnDblClk()
    {
        ++dblClicks;
        // Read inside the handler on purpose: it records what the list says at the moment of the
        // notification, which shows that the selection has moved before the parent hears of the
        // double click.
        selAtDblClick = int(SendDlgItemMessage(IDC_LIST, LB_GETCURSEL));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListParent, CRecordingParent)
    ON_LBN_SELCHANGE(IDC_LIST, &CListParent::OnSelChange)
    ON_LBN_DBLCLK(IDC_LIST, &CListParent::OnDblClk)
END_MESSAGE_MAP()

class ListBoxTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        ASSERT_TRUE(parent.CreateParent());
    }
    void TearDown() override
    {
        // Takes the child lists down with it, which is why the tests leave the lists from MakeList
        // alone.
        parent.DestroyWindow();
        CtlTest::TearDown();
    }
    // Adds border and scroll bar to the given style. Without LBS_NOINTEGRALHEIGHT in the style the
    // list may end up shorter than the height asked for, so tests that depend on exact pixels must
    // pass it.
    HWND MakeList(DWORD style, int height = 120)
    {
        HWND l = Child(parent, L"ListBox", L"", style | WS_BORDER | WS_VSCROLL, 10, 10, 150, height, IDC_LIST);
        pt::Pump();
        return l;
    }
    // The numbers are zero-padded to two digits, so text order equals index order up to item 99.
    // One buffer serves all items because a list with strings keeps its own copy.
    static void Fill(HWND l, int n)
    {
        for (int i = 0; i < n; ++i) {
            wchar_t buf[32];
            swprintf(buf, 32, L"板块%02d", i);
            SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buf));
        }
    }
    // The centre of item i in client coordinates.
    static POINT ItemCentre(HWND l, int i)
    {
        RECT r{};
        // A bad index leaves r all zero, and the centre would then be (0, 0), a point on the first
        // item. The check reports that instead of letting a click land on the wrong row.
        EXPECT_NE(SendMessageW(l, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)), LB_ERR);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    CListParent parent;
};

} // namespace

TEST_F(ListBoxTest, ItemsSortingDataAndErrors)
{
    // Sorting ignores case: Beta, alpha, Gamma go in, and alpha, Beta, Gamma come out. A
    // comparison by character code would put the capitals first.
    HWND l = MakeList(LBS_NOTIFY | LBS_SORT);
    CListBox w;
    w.Attach(l);
    for (const wchar_t* s : {L"Beta", L"alpha", L"Gamma"})
        w.AddString(s);
    CString t;
    w.GetText(0, t);
    EXPECT_EQ(t, CString(L"alpha"));
    w.GetText(2, t);
    EXPECT_EQ(t, CString(L"Gamma"));
    EXPECT_EQ(w.GetTextLen(1), 4);
    // Index -1 appends, so the new item gets index 3 after the three sorted ones. With the next
    // insert the list reads first, alpha, Beta, Gamma, zz, and the searches below count on that
    // order.
    EXPECT_EQ(w.InsertString(-1, L"zz"), 3);
    EXPECT_EQ(w.InsertString(0, L"first"), 0);  // inserts are not sorted
    EXPECT_EQ(w.GetCount(), 5);
    EXPECT_EQ(w.GetCurSel(), LB_ERR);
    // A prefix is enough here and case does not matter, so GA finds Gamma at 3. FindStringExact
    // also ignores case but wants the whole text: beta matches at 2, bet does not.
    EXPECT_EQ(w.FindString(-1, L"GA"), 3);
    EXPECT_EQ(w.FindStringExact(-1, L"beta"), 2);
    EXPECT_EQ(w.FindStringExact(-1, L"bet"), LB_ERR);
    EXPECT_EQ(w.SetItemData(2, 77), 0);
    EXPECT_EQ(w.GetItemData(2), DWORD_PTR(77));

    struct Bad {
        UINT msg;
        WPARAM w;
    };
    // Two reasons to fail are mixed here. Index 9 lies past the last of the five items, while
    // LB_GETSELCOUNT and LB_SETSEL are refused because this is a single-selection list; item 0,
    // which LB_SETSEL names through its zero lParam, does exist.
    const Bad bad[] = {{LB_GETTEXTLEN, 9}, {LB_GETITEMDATA, 9}, {LB_DELETESTRING, 9}, {LB_GETSEL, 9},
                       {LB_SETCURSEL, 9},  {LB_GETSELCOUNT, 0}, {LB_SETSEL, 0}};
    for (const Bad& b : bad)
        EXPECT_EQ(SendMessageW(l, b.msg, b.w, 0), LB_ERR) << std::hex << b.msg;

    EXPECT_EQ(w.SelectString(-1, L"ze"), LB_ERR);
    EXPECT_EQ(w.SelectString(-1, L"zz"), 4);
    EXPECT_EQ(w.GetCurSel(), 4);
    // Returns the number of items left, not an index. The selection stays with its item: zz was
    // selected at 4 and is found at 3 once the item before it has gone.
    EXPECT_EQ(w.DeleteString(0), 4);
    EXPECT_EQ(w.GetCurSel(), 3);
    // Clearing the selection returns LB_ERR even though it works, so only the GetCurSel that
    // follows can tell whether it did.
    EXPECT_EQ(w.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(w.GetCurSel(), LB_ERR);
    EXPECT_EQ(parent.selChanges, 0);  // the program's doing
    w.ResetContent();
    EXPECT_EQ(w.GetCount(), 0);
    // Hands the window back before w goes out of scope, so that the wrapper's destructor has no
    // window to destroy.
    w.Detach();
}

// The expected order follows the readings bao, gang, yin, zheng, with Latin text first. Plain code
// point order would put 证券 (U+8BC1) ahead of 钢铁 (U+94A2), so the test fails if the sort falls back
// to comparing code units.
TEST_F(ListBoxTest, ChineseItemsSortByPinyinAsOnAChineseWindows)
{
    HWND l = MakeList(LBS_SORT);
    for (const wchar_t* s : {L"证券", L"银行", L"保险", L"Alpha", L"钢铁"})
        SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    std::vector<std::wstring> got;
    for (int i = 0; i < 5; ++i) {
        // LB_GETTEXT is told no buffer size, so the array must hold the longest item. Clearing it
        // on each pass turns a failed read into an empty string, not the previous item's text.
        wchar_t buf[32] = {};
        SendMessageW(l, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
        got.push_back(buf);
    }
    EXPECT_EQ(got, (std::vector<std::wstring>{L"Alpha", L"保险", L"钢铁", L"银行", L"证券"}));
}

TEST_F(ListBoxTest, UserClicksAndDoubleClicksReachTheMessageMap)
{
    HWND l = MakeList(LBS_NOTIFY);
    Fill(l, 5);
    POINT p = ItemCentre(l, 2);
    pt::Click(l, p.x, p.y);
    pt::Pump();
    EXPECT_EQ(parent.selChanges, 1);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), l);
    EXPECT_EQ(parent.Count(IDC_LIST, LBN_SETFOCUS), 1);

    p = ItemCentre(l, 3);
    // The first press moves the selection from 2 to 3 and raises selChanges to 2. The second press
    // finds item 3 already selected, so it adds a double click but no further change.
    pt::DoubleClick(l, p.x, p.y);
    pt::Pump();
    EXPECT_EQ(parent.dblClicks, 1);
    EXPECT_EQ(parent.selAtDblClick, 3);
    EXPECT_EQ(parent.selChanges, 2);

    // No window is named, so the key depends on the focus the first click gave to the list. It
    // moves the selection from 3 to 4.
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(parent.selChanges, 3);
}

TEST_F(ListBoxTest, WithoutLbsNotifyThereAreNoSelectionNotifications)
{
    HWND l = MakeList(0);
    Fill(l, 3);
    POINT p = ItemCentre(l, 1);
    pt::DoubleClick(l, p.x, p.y);
    pt::Pump();
    // The style silences the notifications only; the selection itself still follows the mouse.
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(parent.selChanges, 0);
    EXPECT_EQ(parent.dblClicks, 0);
}

TEST_F(ListBoxTest, MultipleSelection)
{
    HWND l = MakeList(LBS_NOTIFY | LBS_EXTENDEDSEL);
    Fill(l, 6);
    CListBox w;
    w.Attach(l);
    EXPECT_EQ(w.SetSel(1), 0);
    EXPECT_EQ(w.SetSel(4), 0);
    // Fills the gap between the two single selections: 1 and 4, then 2 to 3, gives the four items
    // read back below.
    EXPECT_EQ(w.SelItemRange(TRUE, 2, 3), 0);
    EXPECT_EQ(w.GetSelCount(), 4);
    int items[8] = {};
    // Must be an ASSERT, since the next line takes four entries from the array as valid.
    ASSERT_EQ(w.GetSelItems(8, items), 4);
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w.GetSel(0), 0);
    EXPECT_GT(w.GetSel(2), 0);
    // Index -1 addresses every item, so one call clears the whole selection.
    EXPECT_EQ(w.SetSel(-1, FALSE), 0);
    EXPECT_EQ(w.GetSelCount(), 0);
    EXPECT_EQ(w.SetCurSel(1), LB_ERR);  // single selection only
    EXPECT_EQ(parent.selChanges, 0);
    // A Ctrl+click adds to the selection and is the user's change.
    POINT p = ItemCentre(l, 0);
    // A plain click selects item 0 alone and counts as one change. The Ctrl+click on 5 is the
    // second, leaving two items selected and the caret on the last one clicked.
    pt::Click(l, p.x, p.y);
    p = ItemCentre(l, 5);
    pt::Click(l, p.x, p.y, 0, MK_CONTROL);
    pt::Pump();
    EXPECT_EQ(w.GetSelCount(), 2);
    EXPECT_EQ(parent.selChanges, 2);
    EXPECT_EQ(w.GetCaretIndex(), 5);
    w.Detach();
}

TEST_F(ListBoxTest, GeometryMessages)
{
    HWND l = MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
    Fill(l, 30);
    int h = int(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
    // The points below lie 2 pixels inside a row, so rows need some height. It also keeps the
    // scroll target reachable: rows of 9 pixels or more put at most 14 in the 118-pixel client, so
    // 10 can be the top index of 30 items.
    ASSERT_GT(h, 8);
    RECT r{};
    ASSERT_NE(SendMessageW(l, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    EXPECT_EQ(r.top, 3 * h);
    EXPECT_EQ(r.bottom - r.top, h);
    // The low word is the nearest item, the high word is 0 for a point inside the client area and
    // 1 outside it. At y = 5000 only the high word is compared.
    EXPECT_EQ(SendMessageW(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 3 * h + 2)), MAKELRESULT(3, 0));
    EXPECT_EQ(HIWORD(SendMessageW(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 5000))), 1);
    EXPECT_EQ(SendMessageW(l, LB_GETTOPINDEX, 0, 0), 0);
    SendMessageW(l, LB_SETTOPINDEX, 10, 0);
    EXPECT_EQ(SendMessageW(l, LB_GETTOPINDEX, 0, 0), 10);
    // Item rectangles move with the scrolling: item 10 now starts at 0, where item 0 was before.
    ASSERT_NE(SendMessageW(l, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    EXPECT_EQ(r.top, 0);
    SendMessageW(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
    EXPECT_EQ(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0), 20);
}

TEST_F(ListBoxTest, IntegralHeightShowsWholeItems)
{
    HWND whole = MakeList(0, 100);
    // Same outer height as the first list, so the style is what makes the difference. The borders
    // take 2 of the 100 pixels; with rows of 12, say, the first list would shrink to a client
    // height of 96 while this one keeps 98.
    HWND exact = Child(parent, L"ListBox", L"", LBS_NOINTEGRALHEIGHT | WS_BORDER, 200, 10, 100, 100, 2);
    int h = int(SendMessageW(whole, LB_GETITEMHEIGHT, 0, 0));
    RECT c1, c2;
    GetClientRect(whole, &c1);
    GetClientRect(exact, &c2);
    EXPECT_EQ(c1.bottom % h, 0);
    EXPECT_LE(c1.bottom, 98);
    EXPECT_EQ(c2.bottom, 98);
}

namespace {

// Owner-drawn list of items of different heights, no strings.
class CHeightList : public CListBox {
public:
    // Copies outlive the call, but the hDC inside them does not. Only the plain values, such as
    // item ID and state, may be examined later.
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<ULONG_PTR> deleted;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measures.push_back(*mis);
        // The item data is the height itself, so each item can ask for a different one without a
        // lookup table. The copy above is taken first and holds the request as it arrived.
        mis->itemHeight = UINT(mis->itemData);
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        draws.push_back(*dis);
        // Two colours, so that a single captured pixel tells whether the item was drawn as
        // selected.
        HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(0, 160, 0));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
    }
    void DeleteItem(LPDELETEITEMSTRUCT dis) override { deleted.push_back(dis->itemData); }
};

} // namespace

TEST_F(ListBoxTest, OwnerDrawVariableListMeasuresEachItemAndDrawsThroughTheWrapper)
{
    CHeightList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE,
                            CRect(10, 10, 160, 150), &parent, IDC_LIST));
    // Without LBS_HASSTRINGS an owner-drawn list does not read the pointer as text but stores its
    // value as the item data. That lets plain numbers pass through AddString.
    for (ULONG_PTR h : {20u, 30u, 25u})
        list.AddString(reinterpret_cast<LPCTSTR>(h));
    ASSERT_EQ(list.measures.size(), 3u);
    EXPECT_EQ(list.measures[1].CtlType, UINT(ODT_LISTBOX));
    EXPECT_EQ(list.measures[1].itemID, 1u);
    EXPECT_EQ(list.GetItemHeight(1), 30);
    CRect r;
    list.GetItemRect(2, &r);
    // The heights of the items before it add up: 20 + 30 = 50.
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.Height(), 25);

    list.SetCurSel(1);
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(list);
    // The window has a 1-pixel border; items start inside it.
    EXPECT_EQ(cap.at(20, 1 + 10), RGB(0, 160, 0));
    // Item 1 covers 20 to 50, so 35 is its middle, as 10 is the middle of item 0. The extra 1
    // steps over the border.
    EXPECT_EQ(cap.at(20, 1 + 35), RGB(0, 0, 128));
    bool sawSelected = false;
    for (const DRAWITEMSTRUCT& d : list.draws)
        sawSelected |= d.itemID == 1u && (d.itemState & ODS_SELECTED) && d.CtlType == ODT_LISTBOX;
    EXPECT_TRUE(sawSelected);

    list.DeleteString(0);
    ASSERT_EQ(list.deleted.size(), 1u);
    EXPECT_EQ(list.deleted[0], ULONG_PTR(20));
    // Destroyed explicitly while list is still a complete CHeightList, so the delete notifications
    // for the last two items reach its override and can be counted.
    list.DestroyWindow();
    EXPECT_EQ(list.deleted.size(), 3u);  // the rest go with the window
}
