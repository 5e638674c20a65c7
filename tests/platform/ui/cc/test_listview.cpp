// The list view: items, columns, sorting with the program's callback, selection
// and its notifications from simulated clicks and keys, check boxes, custom draw,
// virtual (owner-data) lists.
#include "cc_test_support.h"

using namespace cctest;

namespace {

constexpr UINT IDC_LIST = 1048;

// A parent with message-map entries for the list, as dialogs have them.
class CListParent : public CParentWnd {
public:
    // Filled by the message-map handlers below, as short strings in order of arrival. It holds
    // only what those handlers let through, while parent.notes is used for the raw notifications.
    std::vector<std::string> log;
    // Custom draw: the row whose background is painted red, and the row drawn by the parent.
    int redRow = -1;
    // The three row numbers start at -1, which no item has, so custom draw changes nothing until a
    // test sets them.
    int ownDrawnRow = -1;
    int subItemRow = -1;
    // Counts paint cycles, since each starts with one CDDS_PREPAINT.
    int prepaints = 0;

protected:
    // A click outside the items has iItem -1 and is logged as "click:-1".
    afx_msg void OnClick(NMHDR* p, LRESULT* r)
    {
        log.push_back("click:" + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(p)->iItem));
        *r = 0;
    }
    afx_msg void OnDblClk(NMHDR* p, LRESULT* r)
    {
        log.push_back("dblclk:" + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(p)->iItem));
        *r = 0;
    }
    afx_msg void OnChanged(NMHDR* p, LRESULT* r)
    {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(p);
        // The exclusive or keeps only bits that differ, so a change of focus alone is not logged.
        // From 0 to selected and focused gives "sel:", and from selected to 0 gives "unsel:".
        if ((nm->uChanged & LVIF_STATE) && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED))
            log.push_back(std::string((nm->uNewState & LVIS_SELECTED) ? "sel:" : "unsel:") + std::to_string(nm->iItem));
        *r = 0;
    }
    afx_msg void OnColumnClick(NMHDR* p, LRESULT* r)
    {
        log.push_back("column:" + std::to_string(reinterpret_cast<NMLISTVIEW*>(p)->iSubItem));
        *r = 0;
    }
    // Custom draw works in stages, and each answer decides whether the next is sent. Without
    // CDRF_NOTIFYITEMDRAW no item stage would come, and without CDRF_NOTIFYSUBITEMDRAW no sub-item
    // stage.
    afx_msg void OnCustomDraw(NMHDR* p, LRESULT* r)
    {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(p);
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            ++prepaints;
            *r = CDRF_NOTIFYITEMDRAW;
            return;
        case CDDS_ITEMPREPAINT:
            // Only the colours in the structure change here. The list still draws the row and
            // takes them from there.
            if (int(cd->nmcd.dwItemSpec) == redRow) {
                cd->clrText = RGB(255, 255, 0);
                cd->clrTextBk = RGB(200, 0, 0);
            }
            // The row is filled here, and CDRF_SKIPDEFAULT keeps the list from drawing its own
            // content over it.
            if (int(cd->nmcd.dwItemSpec) == ownDrawnRow) {
                HBRUSH b = CreateSolidBrush(RGB(0, 0, 220));
                FillRect(cd->nmcd.hdc, &cd->nmcd.rc, b);
                DeleteObject(b);
                *r = CDRF_SKIPDEFAULT;
                return;
            }
            *r = int(cd->nmcd.dwItemSpec) == subItemRow ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
            return;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            // Colours the second column alone. This stage is reached just for subItemRow, which
            // asked for it above.
            if (cd->iSubItem == 1)
                cd->clrTextBk = RGB(0, 160, 0);
            *r = CDRF_DODEFAULT;
            return;
        }
        *r = CDRF_DODEFAULT;
    }
    DECLARE_MESSAGE_MAP()
};

// The entries match both the code and IDC_LIST, so a list created with another id would not reach
// these handlers.
BEGIN_MESSAGE_MAP(CListParent, CParentWnd)
    ON_NOTIFY(NM_CLICK, IDC_LIST, &ThisClass::OnClick)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &ThisClass::OnDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &ThisClass::OnChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, &ThisClass::OnColumnClick)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_LIST, &ThisClass::OnCustomDraw)
END_MESSAGE_MAP()

class ListViewTest : public ::testing::Test {
protected:
    CListParent parent;
    // Declared after the parent, so it is destructed before it.
    CListCtrl list;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        // Without LVS_SINGLESEL several rows can be selected. The test that needs a single
        // selection adds that style itself.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                                CRect(10, 10, 410, 250), &parent, IDC_LIST));
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        list.InsertColumn(0, L"代码", LVCFMT_LEFT, 80);
        list.InsertColumn(1, L"名称", LVCFMT_LEFT, 120);
        list.InsertColumn(2, L"最新", LVCFMT_RIGHT, 80);
        pt::Pump();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        pt::Pump();
    }
    // Adds three rows whose item data, 30, 10 and 20, gives an order different from that of
    // insertion, so a sort by data has a visible effect.
    void Fill()
    {
        const wchar_t* codes[] = {L"600000", L"000001", L"300750"};
        const wchar_t* names[] = {L"浦发银行", L"平安银行", L"宁德时代"};
        const wchar_t* prices[] = {L"7.85", L"11.02", L"180.50"};
        const LPARAM data[] = {30, 10, 20};
        for (int i = 0; i < 3; ++i) {
            int idx = list.InsertItem(i, codes[i]);
            // The list has no sorting style, so an item stays at the index it was inserted at.
            ASSERT_EQ(idx, i);
            list.SetItemText(idx, 1, names[i]);
            list.SetItemText(idx, 2, prices[i]);
            list.SetItemData(idx, DWORD_PTR(data[i]));
        }
    }
    // Gives the centre of a cell in client coordinates, as the simulated clicks take them. The
    // default of sub-item 1 keeps the point off the check box at the row's left edge.
    CPoint RowPoint(int i, int sub = 1)
    {
        CRect rc;
        EXPECT_TRUE(list.GetSubItemRect(i, sub, LVIR_BOUNDS, rc));
        return rc.CenterPoint();
    }
};

// Compares the item data of two rows, and a nonzero order reverses the result. With 30 and 10 it
// returns 20 for order 0, which puts 30 after 10. The values are small, so the cast to int loses
// nothing.
int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM order)
{
    return order ? int(b - a) : int(a - b);
}

// The callback below gets two indices and reads the texts through this pointer, so it has to be
// set before SortItemsEx is called.
CListCtrl* g_sortList = nullptr;
int CALLBACK ByNameOfIndex(LPARAM i1, LPARAM i2, LPARAM)
{
    return g_sortList->GetItemText(int(i1), 1).Compare(g_sortList->GetItemText(int(i2), 1));
}

// Collects one column from top to bottom, so a test can compare the order of all rows at once.
std::vector<std::wstring> Column(CListCtrl& list, int sub)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(std::wstring(list.GetItemText(i, sub).GetString()));
    return out;
}

} // namespace

TEST_F(ListViewTest, ItemsColumnsAndSortingByTheProgramsCallback)
{
    Fill();
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(1), 120);
    LVCOLUMN col{};
    WCHAR buf[32];
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = buf;
    // The size counts characters, not bytes, and includes the terminator.
    col.cchTextMax = 32;
    ASSERT_TRUE(list.GetColumn(2, &col));
    EXPECT_EQ(std::wstring(buf), L"最新");
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    EXPECT_EQ(col.cx, 80);
    // The header control holds the column titles.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 3);

    ASSERT_TRUE(list.SortItems(ByData, 0));
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"000001", L"300750", L"600000"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"平安银行", L"宁德时代", L"浦发银行"}));
    // The data has moved with its row: the smallest value, 10, is now at index 0.
    EXPECT_EQ(list.GetItemData(0), 10u);
    // In descending order the data runs 30, 20, 10, which puts the prices at 7.85, 180.50, 11.02.
    ASSERT_TRUE(list.SortItems(ByData, 1));
    EXPECT_EQ(Column(list, 2), (std::vector<std::wstring>{L"7.85", L"180.50", L"11.02"}));

    // LVM_SORTITEMSEX hands item indices; the callback reads the (unchanged) list.
    g_sortList = &list;
    ASSERT_TRUE(list.SortItemsEx(ByNameOfIndex, 0));
    std::vector<std::wstring> names = Column(list, 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    LVFINDINFO fi{};
    fi.flags = LVFI_PARAM;
    // 20 was given to 300750 in Fill. The search goes by data, so it finds the row wherever the
    // sorts have put it.
    fi.lParam = 20;
    int found = list.FindItem(&fi);
    ASSERT_GE(found, 0);
    EXPECT_EQ(list.GetItemText(found, 0), CString(L"300750"));
    // Now lParam is ignored and the text of the first column is compared. No match gives -1.
    fi.flags = LVFI_STRING;
    fi.psz = L"000001";
    EXPECT_EQ(list.GetItemText(list.FindItem(&fi), 1), CString(L"平安银行"));
    fi.psz = L"nothing";
    EXPECT_EQ(list.FindItem(&fi), -1);

    ASSERT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetItemCount(), 2);
    // One note for the one row deleted so far. Clearing the list afterwards is announced by its
    // own LVN_DELETEALLITEMS.
    EXPECT_EQ(parent.Count(LVN_DELETEITEM), 1);
    ASSERT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(parent.Count(LVN_DELETEALLITEMS), 1);
}

// A double click whose notification ran a dialog modally: the dialog took the button's
// release, so the list must not capture the mouse afterwards (every later click of the
// window would go to it).
TEST_F(ListViewTest, ADoubleClickWhoseReleaseWentElsewhereLeavesNoCapture)
{
    Fill();
    pt::Pump();
    const CPoint p = RowPoint(1);
    // This is the precondition of the test: the message sent next says that the button is down,
    // while the key state says it is up.
    ASSERT_EQ(::GetKeyState(VK_LBUTTON) & 0x8000, 0);  // released, as after the modal dialog
    ::SendMessage(list.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    pt::Pump();
    EXPECT_EQ(parent.log.back(), "dblclk:1");
    // The ReleaseCapture that follows clears a capture left by a failure, so it cannot disturb
    // later tests.
    EXPECT_NE(::GetCapture(), list.m_hWnd);
    ::ReleaseCapture();
}

TEST_F(ListViewTest, ClicksSelectAndNotifyTheParentsMessageMap)
{
    Fill();
    pt::Pump();
    CPoint p1 = RowPoint(1);
    pt::Click(list.m_hWnd, p1.x, p1.y);
    pt::Pump();
    // The selection changes before the click is reported, so a click handler already sees the new
    // selection.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"sel:1", "click:1"}));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    const Note* changed = parent.Last(LVN_ITEMCHANGED);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->item, 1);
    EXPECT_EQ(changed->changed, UINT(LVIF_STATE));
    EXPECT_EQ(changed->oldState & LVIS_SELECTED, 0u);
    // Selection and focus arrive in a single change, so the last note carries both bits.
    EXPECT_EQ(changed->newState & (LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(changed->id, IDC_LIST);

    parent.log.clear();
    CPoint p2 = RowPoint(2, 2);
    pt::DoubleClick(list.m_hWnd, p2.x, p2.y);
    pt::Pump();
    // The first click moves the selection, and the old row is deselected before the new one is
    // selected. The second press gives only "dblclk:2", with no further "click:2".
    EXPECT_EQ(parent.log, (std::vector<std::string>{"unsel:1", "sel:2", "click:2", "dblclk:2"}));
    EXPECT_GE(parent.Count(LVN_ITEMACTIVATE), 1);

    // Ctrl+click adds to the selection; GetFirstSelectedItemPosition walks it.
    CPoint p0 = RowPoint(0);
    pt::KeyDown(VK_CONTROL);
    // Control is given both as a key held down and as a flag in the mouse message, so the two
    // sources agree.
    pt::Click(list.m_hWnd, p0.x, p0.y, 0, MK_CONTROL);
    pt::KeyUp(VK_CONTROL);
    pt::Pump();
    std::vector<int> selected;
    POSITION pos = list.GetFirstSelectedItemPosition();
    // GetNextSelectedItem moves pos on and sets it to null after the last row, which ends the
    // loop.
    while (pos)
        selected.push_back(list.GetNextSelectedItem(pos));
    // The rows come in index order, not in the order they were clicked: row 2 was selected first.
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));

    // Keys move the selection and come as LVN_KEYDOWN first.
    list.SetFocus();
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_GE(parent.Count(LVN_KEYDOWN), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // The Ctrl+click left the focus on row 0, so Down leads to row 1 and replaces the selection of
    // two rows.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    // A click on the empty area below the items clears the selection and reports item -1.
    parent.log.clear();
    // The three rows end well above y = 200, and the point is still inside the list's client area.
    pt::Click(list.m_hWnd, 200, 200);
    pt::Pump();
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log.back(), "click:-1");

    // A click on a column header comes as LVN_COLUMNCLICK with the column.
    parent.log.clear();
    CRect hr;
    list.GetHeaderCtrl()->GetItemRect(1, &hr);
    pt::Click(list.GetHeaderCtrl()->m_hWnd, hr.CenterPoint().x, hr.CenterPoint().y);
    pt::Pump();
    // The exact comparison also shows that a header click neither selects a row nor counts as a
    // click on the list.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"column:1"}));
    EXPECT_GE(parent.Count(HDN_ITEMCLICK), 1);  // the header's own notification is passed on
}

TEST_F(ListViewTest, DraggingAHeaderDividerResizesTheColumn)
{
    Fill();
    pt::Pump();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    CRect r0;
    ASSERT_TRUE(header->GetItemRect(0, &r0));
    HDHITTESTINFO ht{};
    // The divider belongs to the column on its left, so one pixel inside the right edge of column
    // 0 still reports item 0.
    ht.pt = CPoint(r0.right - 1, r0.CenterPoint().y);
    EXPECT_EQ(header->HitTest(&ht), 0);
    EXPECT_EQ(ht.flags, UINT(HDHT_ONDIVIDER));
    parent.notes.clear();
    pt::MouseDown(header->m_hWnd, r0.right - 1, r0.CenterPoint().y);
    // The pointer goes from right - 1 to right + 30, which is 31 pixels, so the width grows from
    // 80 to 111.
    pt::MouseMove(header->m_hWnd, r0.right + 30, r0.CenterPoint().y, MK_LBUTTON);
    pt::MouseUp(header->m_hWnd, r0.right + 30, r0.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(list.GetColumnWidth(0), 80 + 31);
    EXPECT_EQ(parent.Count(HDN_BEGINTRACK), 1);
    EXPECT_GE(parent.Count(HDN_TRACK), 1);
    EXPECT_EQ(parent.Count(HDN_ENDTRACK), 1);
    EXPECT_GE(parent.Count(HDN_ITEMCHANGED), 1);
    // The rows follow: column 1 starts where column 0 now ends.
    CRect sub;
    ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, sub));
    EXPECT_EQ(sub.left, 80 + 31);
    // A parent answering TRUE to HDN_BEGINTRACK keeps the width.
    parent.answer = [](NMHDR* h) -> LRESULT { return h->code == HDN_BEGINTRACK ? TRUE : 0; };
    // The divider has moved with the first drag, so its place has to be read again.
    header->GetItemRect(0, &r0);
    pt::MouseDown(header->m_hWnd, r0.right - 1, r0.CenterPoint().y);
    pt::MouseMove(header->m_hWnd, r0.right + 30, r0.CenterPoint().y, MK_LBUTTON);
    pt::MouseUp(header->m_hWnd, r0.right + 30, r0.CenterPoint().y);
    pt::Pump();
    parent.answer = nullptr;
    EXPECT_EQ(list.GetColumnWidth(0), 80 + 31);
}

TEST_F(ListViewTest, SingleSelectionAndVetoedChanges)
{
    list.ModifyStyle(0, LVS_SINGLESEL);
    Fill();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // With a single selection, selecting row 2 takes it away from row 0, so the count stays at 1.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), UINT(LVIS_SELECTED));
    // A parent answering TRUE to LVN_ITEMCHANGING keeps the state.
    parent.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING ? TRUE : 0; };
    // The refusal shows in the return value as well as in the unchanged state.
    EXPECT_FALSE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u);
    parent.answer = nullptr;
    // Text changes notify with LVIF_TEXT.
    parent.notes.clear();
    list.SetItemText(1, 2, L"12.00");
    const Note* n = parent.Last(LVN_ITEMCHANGED);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->changed, UINT(LVIF_TEXT));
    EXPECT_EQ(list.GetItemText(1, 2), CString(L"12.00"));
}

TEST_F(ListViewTest, CheckBoxesToggleByClickAndSpace)
{
    // This call replaces the whole set of extended styles, so full-row selection is named again
    // and the grid lines from SetUp go.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    Fill();
    pt::Pump();
    EXPECT_FALSE(list.GetCheck(0));
    // The check box is kept as a state image index in the item's state: 1 is unchecked and 2 is
    // checked, which makes the masked values 0x1000 and 0x2000.
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), UINT(INDEXTOSTATEIMAGEMASK(1)));
    CRect rc;
    list.GetItemRect(0, &rc, LVIR_BOUNDS);
    parent.notes.clear();
    // 8 pixels from the row's left edge is inside the check box.
    pt::Click(list.m_hWnd, rc.left + 8, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_TRUE(list.GetCheck(0));
    const Note* n = parent.Last(LVN_ITEMCHANGED);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->oldState & LVIS_STATEIMAGEMASK, UINT(INDEXTOSTATEIMAGEMASK(1)));
    EXPECT_EQ(n->newState & LVIS_STATEIMAGEMASK, UINT(INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_EQ(list.GetSelectedCount(), 0u);  // the box toggles without selecting

    pt::Click(list.m_hWnd, rc.left + 8, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_FALSE(list.GetCheck(0));

    // Space toggles the focused item.
    CPoint p = RowPoint(2);
    pt::Click(list.m_hWnd, p.x, p.y);
    // The click before gives row 2 the focus without touching its box. Had it toggled the box,
    // Space would have cleared it again.
    pt::KeyPress(VK_SPACE);
    pt::Pump();
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_TRUE(list.SetCheck(1, TRUE));
    EXPECT_TRUE(list.GetCheck(1));
    // The macro returns the state image index less one, so a checked row gives 1.
    EXPECT_EQ(ListView_GetCheckState(list.m_hWnd, 1), 1u);
}

TEST_F(ListViewTest, CustomDrawColoursAndParentDrawnRowsShowInTheRendering)
{
    Fill();
    // Each row takes a different path through OnCustomDraw: changed colours, drawing by the
    // parent, and colours for a single sub-item.
    parent.redRow = 1;
    parent.ownDrawnRow = 2;
    parent.subItemRow = 0;
    // The row numbers were set after the rows were filled in, so a repaint is needed for them to
    // show.
    list.Invalidate();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("cc_listview_customdraw.png")));
    EXPECT_GE(parent.prepaints, 1);
    pt::Capture cap = pt::CaptureWindow(list.m_hWnd);
    auto at = [&](int row, int sub, int dx) {
        CRect rc;
        list.GetSubItemRect(row, sub, LVIR_BOUNDS, rc);
        return cap.at(rc.left + dx, rc.top + rc.Height() / 2);
    };
    // The list has a border, so the captured window starts outside the client area. The difference
    // between the two origins has to be added to client coordinates.
    RECT win, client;
    ::GetWindowRect(list.m_hWnd, &win);
    ::GetClientRect(list.m_hWnd, &client);
    POINT org{0, 0};
    ::ClientToScreen(list.m_hWnd, &org);
    int bx = org.x - win.left, by = org.y - win.top;  // client origin inside the captured window
    // Reads the pixel dx to the right of a cell's left edge, at half the row's height.
    auto atClient = [&](int row, int sub, int dx) {
        CRect rc;
        list.GetSubItemRect(row, sub, LVIR_BOUNDS, rc);
        return cap.at(bx + rc.left + dx, by + rc.top + rc.Height() / 2);
    };
    (void)at;
    // 110 pixels into a column of 120 is past the short name, so the pixel shows the background
    // and not a letter.
    EXPECT_EQ(atClient(1, 1, 60 + 50), RGB(200, 0, 0));   // clrTextBk of the red row
    EXPECT_EQ(atClient(2, 1, 100), RGB(0, 0, 220));       // the parent's own drawing
    EXPECT_EQ(atClient(0, 1, 110), RGB(0, 160, 0));       // sub-item colour
    // Row 0 coloured only sub-item 1, so this cell keeps the window colour. Its text is aligned
    // right, which leaves the left end empty.
    EXPECT_EQ(atClient(0, 2, 10), GetSysColor(COLOR_WINDOW));
}

// A repaint asked with Invalidate and done at once with UpdateWindow, as views refresh their lists
// on a push, goes through the same paint cycle: the prepaint, each item's, and the parent's colours.
TEST_F(ListViewTest, UpdateWindowPaintsThroughCustomDraw)
{
    Fill();
    // One full paint is done first, so nothing is left over to add to the count taken below.
    list.Invalidate();
    pt::Pump();
    parent.redRow = 0;
    const int before = parent.prepaints;
    list.Invalidate();
    // Paints before it returns. There is no Pump before the count, so the one new prepaint comes
    // from this call, and the capture shows its colours.
    list.UpdateWindow();
    EXPECT_EQ(parent.prepaints, before + 1);
    RECT win{};
    ::GetWindowRect(list.m_hWnd, &win);
    POINT org{0, 0};
    ::ClientToScreen(list.m_hWnd, &org);
    CRect rc;
    list.GetSubItemRect(0, 1, LVIR_BOUNDS, rc);
    pt::Capture cap = pt::CaptureWindow(list.m_hWnd);
    EXPECT_EQ(cap.at(org.x - win.left + rc.left + 110, org.y - win.top + rc.top + rc.Height() / 2), RGB(200, 0, 0));
}

namespace {

// Supplies the texts of a virtual list on request. Each text is made from the row and column asked
// for, so a wrong index would show in the result.
class CVirtualParent : public CParentWnd {
public:
    int asked = 0;

protected:
    afx_msg void OnGetDispInfo(NMHDR* p, LRESULT* r)
    {
        auto* di = reinterpret_cast<NMLVDISPINFO*>(p);
        ++asked;
        // The list may ask for other things than text, and then pszText is not to be written.
        if (di->item.mask & LVIF_TEXT) {
            CString s;
            s.Format(L"%d-%d", di->item.iItem, di->item.iSubItem);
            // The buffer belongs to the list, and cchTextMax limits the copy. The longest text
            // here, such as "4999-1", has six characters.
            wcsncpy(di->item.pszText, s.GetString(), size_t(di->item.cchTextMax));
        }
        *r = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CVirtualParent, CParentWnd)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_LIST, &ThisClass::OnGetDispInfo)
END_MESSAGE_MAP()

} // namespace

TEST(ListViewVirtual, OwnerDataAsksTheParentAndKeepsStates)
{
    CVirtualParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(0, 0, 300, 200), &parent,
                            IDC_LIST));
    list.InsertColumn(0, L"A", LVCFMT_LEFT, 100);
    list.InsertColumn(1, L"B", LVCFMT_LEFT, 100);
    // Sets the number of rows and stores no items. The contents are asked for when they are
    // needed.
    list.SetItemCount(5000);
    EXPECT_EQ(list.GetItemCount(), 5000);
    // Reading a text sends LVN_GETDISPINFO to the parent, which answers row 1234, column 1 with
    // "1234-1".
    EXPECT_EQ(list.GetItemText(1234, 1), CString(L"1234-1"));
    pt::Pump();
    EXPECT_GT(parent.asked, 1);  // painting asked too
    EXPECT_GE(parent.Count(LVN_ODCACHEHINT), 1);
    EXPECT_GT(list.GetCountPerPage(), 5);

    // Selection and focus are kept by the list itself, though the texts are not. The focus bit
    // also matters for the Down key below, which starts from the focused row.
    list.SetItemState(4000, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4000);
    list.EnsureVisible(4000, FALSE);
    int top = list.GetTopIndex();
    EXPECT_LE(top, 4000);
    // Together with the check above, this puts row 4000 inside the page that starts at top.
    EXPECT_GT(top + list.GetCountPerPage(), 4000);
    // The hit test finds the row drawn at a point.
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(4000, &rc, LVIR_BOUNDS));
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(CPoint(rc.left + 5, rc.CenterPoint().y), &flags), 4000);
    EXPECT_NE(flags & LVHT_ONITEM, 0u);

    list.SetFocus();
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4001);
    // Deselecting everything in a virtual list is one LVN_ITEMCHANGED for item -1.
    parent.notes.clear();
    // Index -1 addresses all items, and the mask limits the change to the selection bit.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    ASSERT_EQ(parent.Count(LVN_ITEMCHANGED), 1);
    EXPECT_EQ(parent.Last(LVN_ITEMCHANGED)->item, -1);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    parent.DestroyWindow();
    pt::Pump();
}

TEST(ListViewScroll, EnsureVisibleRightAfterFillingScrollsAtOnce)
{
    // As a dialog's OnInitDialog does it: make the list, fill it, show the chosen row,
    // all before the message loop runs.
    struct Case {
        const char* name;
        int target;
        BOOL partialOK;
        bool shownLater;  // a dialog's list: the window shows after its initialisation
    } cases[] = {
        {"far down", 150, FALSE, false},
        {"last row", 199, FALSE, false},
        {"partial allowed", 120, TRUE, false},
        {"in a window not shown yet", 150, FALSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParentWnd parent;
        ASSERT_TRUE(parent.CreateTop());
        // The list has WS_VISIBLE but its parent is hidden, so it has to scroll correctly before
        // it has been shown.
        if (c.shownLater)
            parent.ShowWindow(SW_HIDE);
        CListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 310, 210), &parent, IDC_LIST));
        list.InsertColumn(0, L"代码", LVCFMT_LEFT, 100);
        for (int i = 0; i < 200; ++i)
            list.InsertItem(i, std::to_wstring(600000 + i).c_str());
        EXPECT_TRUE(list.EnsureVisible(c.target, c.partialOK));
        if (c.shownLater)
            parent.ShowWindow(SW_SHOW);
        // Both are read before any Pump, so the scrolling must already have happened inside
        // EnsureVisible.
        int top = list.GetTopIndex(), page = list.GetCountPerPage();
        EXPECT_GT(page, 3);
        EXPECT_LE(top, c.target);
        // A row shown in full must be among the page's whole rows. With target 150 and a page of
        // 8, top must be at least 143. When a partial row is allowed, it may be the one cut off
        // just below them.
        EXPECT_GE(top + page, c.target + (c.partialOK ? 0 : 1));
        CRect rc;
        ASSERT_TRUE(list.GetItemRect(c.target, &rc, LVIR_BOUNDS));
        CRect client;
        list.GetClientRect(&client);
        // The row must also lie inside the client area in pixels, which catches a rectangle that
        // disagrees with the reported top index.
        EXPECT_GE(rc.top, 0);
        EXPECT_LT(rc.top, client.bottom);
        // The loop changes nothing afterwards.
        pt::Pump();
        // The same top index after pumping shows that no scroll was left pending and that the
        // first paint did not reset it.
        EXPECT_EQ(list.GetTopIndex(), top);
        parent.DestroyWindow();
        pt::Pump();
    }
}
