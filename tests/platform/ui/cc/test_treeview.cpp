// The tree view: inserting, navigating, expanding and selecting with their
// notifications, by message and by simulated input; check boxes; deletion.
#include "cc_test_support.h"

using namespace cctest;

namespace {

constexpr UINT IDC_TREE = 1135;

// Keeps the two notifications as short strings in order of arrival, so a test can compare a whole
// sequence at once. The log grows until a test clears it.
class CTreeParent : public CParentWnd {
public:
    std::vector<std::string> log;
    // The item whose TVN_ITEMEXPANDING is answered with TRUE. The handler does not look at the
    // action, so a collapse of this item is refused as well. Null refuses nothing, since a real
    // item's handle is not null.
    HTREEITEM vetoExpand = nullptr;

protected:
    afx_msg void OnSelChanged(NMHDR* p, LRESULT* r)
    {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(p);
        // Create attached the fixture's tree object to this window, so GetDlgItem gives back that
        // very CTreeCtrl. The cast relies on it.
        CTreeCtrl* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE));
        // The new item is null when the selection goes to nothing, and that is logged as a dash.
        CString text = nm->itemNew.hItem ? tree->GetItemText(nm->itemNew.hItem) : CString(L"-");
        log.push_back("selchanged:" + std::string(CStringA(text).GetString()) + ":" + std::to_string(nm->action));
        *r = 0;
    }
    afx_msg void OnExpanding(NMHDR* p, LRESULT* r)
    {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(p);
        log.push_back(std::string("expanding:") + (nm->action == TVE_EXPAND ? "expand" : "collapse"));
        *r = nm->itemNew.hItem == vetoExpand ? TRUE : FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeParent, CParentWnd)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &ThisClass::OnSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, &ThisClass::OnExpanding)
END_MESSAGE_MAP()

class TreeViewTest : public ::testing::Test {
protected:
    // Declared before the tree, so the tree object is destructed first. By then TearDown has
    // already destroyed both windows.
    CTreeParent parent;
    CTreeCtrl tree;
    HTREEITEM shanghai = nullptr, shenzhen = nullptr, bank = nullptr, tech = nullptr, pufa = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS,
                                CRect(10, 10, 250, 300), &parent, IDC_TREE));
        // Inserted first but ends up second: the next line puts its item at the front with
        // TVI_FIRST. Root order therefore differs from creation order, which the navigation test
        // depends on.
        shenzhen = tree.InsertItem(L"深圳", TVI_ROOT, TVI_LAST);
        shanghai = tree.InsertItem(L"上海", TVI_ROOT, TVI_FIRST);
        // Without an insert-after argument an item goes last among its siblings, so this one stays
        // ahead of the item on the next line.
        bank = tree.InsertItem(L"银行", shanghai);
        tech = tree.InsertItem(L"科技", shanghai);
        pufa = tree.InsertItem(L"浦发银行", bank);
        // A value that is easy to recognise: the selection test expects it as the lParam of
        // TVN_SELCHANGED.
        tree.SetItemData(pufa, 600000);
        tree.InsertItem(L"招商银行", bank);
        tree.InsertItem(L"平安银行", shenzhen);
        pt::Pump();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        pt::Pump();
    }
    // Gives the middle of the item's text, where a click selects the item. An item under a
    // collapsed parent has no rectangle, so its ancestors must be expanded before the call.
    CPoint LabelPoint(HTREEITEM h)
    {
        CRect rc;
        EXPECT_TRUE(tree.GetItemRect(h, &rc, TRUE));
        return rc.CenterPoint();
    }
};

} // namespace

TEST_F(TreeViewTest, StructureAndNavigation)
{
    // Two roots, two items under the first, two under bank and one under shenzhen make 7.
    EXPECT_EQ(tree.GetCount(), 7u);
    EXPECT_EQ(tree.GetRootItem(), shanghai);
    EXPECT_EQ(tree.GetNextSiblingItem(shanghai), shenzhen);
    EXPECT_EQ(tree.GetPrevSiblingItem(shenzhen), shanghai);
    EXPECT_EQ(tree.GetChildItem(shanghai), bank);
    EXPECT_EQ(tree.GetNextSiblingItem(bank), tech);
    EXPECT_EQ(tree.GetParentItem(pufa), bank);
    EXPECT_EQ(tree.GetParentItem(shanghai), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(bank));
    EXPECT_FALSE(tree.ItemHasChildren(tech));
    EXPECT_EQ(tree.GetItemText(pufa), CString(L"浦发银行"));
    EXPECT_EQ(tree.GetItemData(pufa), 600000u);

    // TVI_SORT keeps siblings in order.
    HTREEITEM b = tree.InsertItem(L"B", tech, TVI_SORT);
    HTREEITEM a = tree.InsertItem(L"A", tech, TVI_SORT);
    HTREEITEM c = tree.InsertItem(L"C", tech, TVI_SORT);
    EXPECT_EQ(tree.GetChildItem(tech), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), c);

    // Visible order follows expansion.
    EXPECT_EQ(tree.GetNextVisibleItem(shanghai), shenzhen);
    tree.Expand(shanghai, TVE_EXPAND);
    EXPECT_EQ(tree.GetNextVisibleItem(shanghai), bank);
    EXPECT_EQ(tree.GetItemState(shanghai, TVIS_EXPANDED), UINT(TVIS_EXPANDED));

    // Sorting by the program's callback on item data.
    tree.SetItemData(a, 3);
    tree.SetItemData(b, 1);
    tree.SetItemData(c, 2);
    TVSORTCB sort{};
    sort.hParent = tech;
    // A lambda without captures converts to the plain function pointer the structure needs. For b
    // and c it returns 1 - 2 = -1, so b comes first; with data this small the difference cannot
    // overflow.
    sort.lpfnCompare = [](LPARAM x, LPARAM y, LPARAM) -> int { return int(x - y); };
    ASSERT_TRUE(tree.SortChildrenCB(&sort));
    EXPECT_EQ(tree.GetChildItem(tech), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), c);
    EXPECT_EQ(tree.GetNextSiblingItem(c), a);
}

TEST_F(TreeViewTest, ExpandAndSelectNotifyTheParent)
{
    // By message: the first expansion is announced, later ones are not.
    ASSERT_TRUE(tree.Expand(shanghai, TVE_EXPAND));
    EXPECT_EQ(parent.log, (std::vector<std::string>{"expanding:expand"}));
    EXPECT_EQ(parent.Count(TVN_ITEMEXPANDED), 1);
    tree.Expand(shanghai, TVE_COLLAPSE);
    tree.Expand(shanghai, TVE_EXPAND);
    // Still 1 after a collapse and a second expansion, so neither of those sent TVN_ITEMEXPANDING.
    // Windows remembers the first expansion of an item in TVIS_EXPANDEDONCE.
    EXPECT_EQ(parent.Count(TVN_ITEMEXPANDING), 1);

    // A vetoed expansion leaves the item collapsed.
    parent.vetoExpand = bank;
    parent.log.clear();
    pt::Pump();
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(bank, &rc, FALSE));
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(bank, &label, TRUE));
    UINT flags = 0;
    // The button sits one indentation step left of the label.
    CPoint button(label.left - int(tree.GetIndent()) / 2 - 1, label.CenterPoint().y);
    // The hit test confirms the computed point before it is clicked, so a wrong position shows up
    // here and not as a puzzling failure of the click.
    EXPECT_EQ(tree.HitTest(button, &flags), bank);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMBUTTON));
    pt::Click(tree.m_hWnd, button.x, button.y);
    pt::Pump();
    EXPECT_EQ(parent.log, (std::vector<std::string>{"expanding:expand"}));
    EXPECT_EQ(tree.GetItemState(bank, TVIS_EXPANDED), 0u);
    parent.vetoExpand = nullptr;
    pt::Click(tree.m_hWnd, button.x, button.y);
    pt::Pump();
    EXPECT_EQ(tree.GetItemState(bank, TVIS_EXPANDED), UINT(TVIS_EXPANDED));

    // A click on a label selects it: TVN_SELCHANGING, TVN_SELCHANGED (by mouse), NM_CLICK.
    parent.log.clear();
    // The log and the notes are separate records, and the checks below index the notes from 0, so
    // both have to start empty.
    parent.notes.clear();
    CPoint p = LabelPoint(pufa);
    pt::Click(tree.m_hWnd, p.x, p.y);
    pt::Pump();
    EXPECT_EQ(tree.GetSelectedItem(), pufa);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"selchanged:" + std::string(CStringA(L"浦发银行").GetString()) + ":" +
                                                   std::to_string(TVC_BYMOUSE)}));
    ASSERT_GE(parent.notes.size(), 3u);
    EXPECT_EQ(parent.notes[0].code, UINT(TVN_SELCHANGING));
    EXPECT_EQ(parent.notes[0].newItem, pufa);
    EXPECT_EQ(parent.notes[1].code, UINT(TVN_SELCHANGED));
    // Nothing was selected before this click, so there is no old item to report.
    EXPECT_EQ(parent.notes[1].oldItem, nullptr);
    EXPECT_EQ(parent.notes[1].lParam, 600000);
    // Looked up by code and not by index: the test fixes the places of the two selection
    // notifications and leaves that of NM_CLICK open.
    EXPECT_EQ(parent.Last(NM_CLICK)->id, IDC_TREE);
    EXPECT_EQ(tree.GetItemState(pufa, TVIS_SELECTED), UINT(TVIS_SELECTED));

    // Keys: down moves the selection, left goes up to the parent.
    tree.SetFocus();
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), CString(L"招商银行"));
    EXPECT_EQ(parent.Last(TVN_SELCHANGED)->action, UINT(TVC_BYKEYBOARD));
    EXPECT_GE(parent.Count(TVN_KEYDOWN), 1);
    pt::KeyPress(VK_LEFT);
    pt::Pump();
    // The selected item is a leaf with nothing to collapse, so the left key goes straight to its
    // parent.
    EXPECT_EQ(tree.GetSelectedItem(), bank);

    // Selecting a hidden item by message expands its parents.
    HTREEITEM pingan = tree.GetChildItem(shenzhen);
    ASSERT_TRUE(tree.SelectItem(pingan));
    EXPECT_EQ(tree.GetItemState(shenzhen, TVIS_EXPANDED), UINT(TVIS_EXPANDED));
    EXPECT_EQ(parent.Last(TVN_SELCHANGED)->action, UINT(TVC_UNKNOWN));
    // A parent answering TRUE to TVN_SELCHANGING keeps the selection.
    parent.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGING ? TRUE : 0; };
    EXPECT_FALSE(tree.SelectItem(tech));
    EXPECT_EQ(tree.GetSelectedItem(), pingan);
    parent.answer = nullptr;

    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("cc_treeview.png")));
}

TEST_F(TreeViewTest, DoubleClickTogglesAndCheckBoxesToggle)
{
    pt::Pump();
    CPoint p = LabelPoint(shanghai);
    pt::DoubleClick(tree.m_hWnd, p.x, p.y);
    pt::Pump();
    EXPECT_EQ(tree.GetItemState(shanghai, TVIS_EXPANDED), UINT(TVIS_EXPANDED));
    EXPECT_GE(parent.Count(NM_DBLCLK), 1);

    // The boxes are switched on after creation, when the items already exist. The double click
    // above has expanded the parent of tech, so tech has a rectangle to click on.
    tree.ModifyStyle(0, TVS_CHECKBOXES);
    pt::Pump();
    EXPECT_FALSE(tree.GetCheck(tech));
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(tech, &label, TRUE));
    TVHITTESTINFO ht{};
    // No image list is set, so the check box sits directly left of the text, and 8 pixels left of
    // the label falls inside it. The hit test below confirms this before the click.
    ht.pt = CPoint(label.left - 8, label.CenterPoint().y);
    EXPECT_EQ(tree.HitTest(&ht), tech);
    EXPECT_EQ(ht.flags, UINT(TVHT_ONITEMSTATEICON));
    pt::Click(tree.m_hWnd, ht.pt.x, ht.pt.y);
    pt::Pump();
    EXPECT_TRUE(tree.GetCheck(tech));
    EXPECT_TRUE(tree.SetCheck(tech, FALSE));
    EXPECT_FALSE(tree.GetCheck(tech));
}

TEST_F(TreeViewTest, DeletingNotifiesEachItemAndRetiresHandles)
{
    // Selects an item inside the branch about to be deleted, which forces the control to find a
    // new selection. The notifications this causes are cleared on the next line.
    tree.SelectItem(pufa);
    parent.notes.clear();
    ASSERT_TRUE(tree.DeleteItem(bank));
    // The deleted item and its two children are each reported.
    EXPECT_EQ(parent.Count(TVN_DELETEITEM), 3);
    // The selection moved off the deleted branch, to the next sibling.
    EXPECT_EQ(tree.GetSelectedItem(), tech);
    // Of the 7 items 3 are gone; both roots, tech and the child of shenzhen remain.
    EXPECT_EQ(tree.GetCount(), 4u);
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = pufa;
    EXPECT_FALSE(tree.GetItem(&item));  // the handle is gone, not reused
    // An insertion straight after a deletion is where a recycled handle would turn up.
    HTREEITEM fresh = tree.InsertItem(L"新", shanghai);
    EXPECT_NE(fresh, pufa);
    EXPECT_NE(fresh, bank);
    ASSERT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeViewTest, ExpandFailsWhereThereIsNothingToDo)
{
    // The rows run in order on one tree and build on each other: shenzhen is collapsed in the
    // third, opened in the fourth, still open in the fifth and closed in the last. Reordering them
    // changes the expected results.
    struct Case {
        const char* name;
        HTREEITEM* item;
        UINT code;
        BOOL result;
        UINT expandedAfter;
    } cases[] = {
        {"a leaf does not expand", &pufa, TVE_EXPAND, FALSE, 0},
        {"nor toggle", &tech, TVE_TOGGLE, FALSE, 0},
        {"collapsing a collapsed item", &shenzhen, TVE_COLLAPSE, FALSE, 0},
        {"expanding an item with children", &shenzhen, TVE_EXPAND, TRUE, TVIS_EXPANDED},
        {"expanding it again", &shenzhen, TVE_EXPAND, TRUE, TVIS_EXPANDED},
        {"collapsing it", &shenzhen, TVE_COLLAPSE, TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row so that the counts below belong to this one call.
        parent.notes.clear();
        EXPECT_EQ(tree.Expand(*c.item, c.code), c.result);
        EXPECT_EQ(tree.GetItemState(*c.item, TVIS_EXPANDED), c.expandedAfter);
        // Silence is required just of the calls that fail. A successful call may notify or not, as
        // a repeated expansion shows, so nothing is checked for those.
        if (!c.result) {
            EXPECT_EQ(parent.Count(TVN_ITEMEXPANDING), 0);
            EXPECT_EQ(parent.Count(TVN_ITEMEXPANDED), 0);
        }
    }
    // A leaf stays a leaf in the visible order.
    tree.Expand(pufa, TVE_EXPAND);
    EXPECT_EQ(tree.GetChildItem(pufa), nullptr);
    EXPECT_FALSE(tree.ItemHasChildren(pufa));
}
