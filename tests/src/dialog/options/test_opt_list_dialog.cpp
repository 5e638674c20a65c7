// The option list over the option products of an offline session's market: the tree, the
// single choice, the check boxes and their pictures in both skins.
#include "app/session_support.h"
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptionProduct.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/options/DlgOptList.h"
#include "dialog/options/DlgOptMonitor.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// The CW2A buffer lives only until the end of the full expression, so the text is copied into a
// std::string before returning. Lists of narrow strings can then be compared, and gtest can print
// them when they differ.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// GoogleTest builds a new fixture for each test, so every test gets its own app, session and
// product table. No test changes products after SetUp, so pointers into it stay valid for the
// whole test body.
struct OptListDialog : ::testing::Test {
    CPlexarApp app;
    std::filesystem::path home;
    CAbsCenterManager* center = nullptr;
    COptionProductMap products;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "optlist", L"optlistuser", home, center));
        ASSERT_TRUE(center->GetOptionProducts(products));
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // products.begin() without checking for an empty map.
        ASSERT_GE(products.size(), 2u);
    }
    void TearDown() override { apptest::EndHomeSession(center, home); }

    // Runs the dialog; the script drives it once it is up, then it is cancelled if still open.
    static INT_PTR Run(CDlgOptList& dlg, const std::function<void(CDlgOptList&)>& script)
    {
        // DoModal blocks, so the script has to run from inside it through this hook. The hook also
        // sees other windows, and the handle comparison ignores all but the dialog under test.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (h != dlg.GetSafeHwnd())
                return false;
            pt::Pump();
            script(dlg);
            pt::Pump();
            // A dialog the script has already ended gets no cancel, which keeps the script's own
            // result. The cancel is posted rather than sent, so it is handled after the hook has
            // returned. An empty script therefore yields IDCANCEL.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        // The hook captures dlg and script by reference, so it must be taken out before this
        // function returns.
        platform::ui::SetModalHook(old);
        return result;
    }
    // Collects direct children only, in sibling order. The handles are copied out first, so a
    // caller can click and expand items while walking the result.
    static std::vector<HTREEITEM> Children(CTreeCtrl& tree, HTREEITEM h)
    {
        std::vector<HTREEITEM> out;
        for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c))
            out.push_back(c);
        return out;
    }
    // The first product's item and its month items, under the first group.
    static HTREEITEM FirstProduct(CTreeCtrl& tree)
    {
        return tree.GetChildItem(tree.GetChildItem(tree.GetRootItem()));
    }
    static void ClickBox(CTreeCtrl& tree, HTREEITEM h)
    {
        // The item has to be on screen first, because GetItemRect fails for an item that is not
        // visible.
        tree.EnsureVisible(h);
        pt::Pump();
        CRect rc;
        // TRUE asks for the rectangle of the text alone. The check box is drawn to the left of the
        // text, so a point 5 pixels left of that edge hits the box and not the label.
        ASSERT_TRUE(tree.GetItemRect(h, &rc, TRUE));
        pt::Click(tree.GetSafeHwnd(), rc.left - 5, rc.CenterPoint().y);
        pt::Pump();
    }
    // Aims at the middle of the label, so the double click lands on the item itself and not on its
    // expand button or check box.
    static void DoubleClickText(CTreeCtrl& tree, HTREEITEM h)
    {
        tree.EnsureVisible(h);
        pt::Pump();
        CRect rc;
        ASSERT_TRUE(tree.GetItemRect(h, &rc, TRUE));
        pt::DoubleClick(tree.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
        pt::Pump();
    }
};

TEST(OptListGroups, MarketsFallIntoTheirGroups)
{
    // Market ids without a group of their own, including the invalid id -1, fall into the last
    // group instead of giving an empty name.
    const struct {
        int market;
        const wchar_t* group;
    } cases[] = {{2002, L"股票期权"}, {2010, L"股票期权"}, {2005, L"指数期权"}, {2006, L"指数期权"},
                 {2007, L"其它期权"}, {2015, L"其它期权"}, {-1, L"其它期权"}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgOptList::GroupOfMarket(c.market), CString(c.group)) << c.market;
}

TEST_F(OptListDialog, TreeListsGroupsThenProductsByLabelThenTheirMonths)
{
    // What the tree must show, from the center's table.
    std::map<std::wstring, std::vector<const T_OptionProduct*>> groups;
    // The map orders groups by the code units of their names, so 其它期权 comes before 指数期权, and 股票期权
    // is last. A group without products never gets an entry, so the tree must not show an empty
    // one.
    for (const auto& [key, p] : products)
        groups[CDlgOptList::GroupOfMarket(p.m_iMarketId).GetString()].push_back(&p);
    std::vector<std::string> expected;
    for (auto& [group, list] : groups) {
        // The stable sort keeps products with equal labels in the order of the center's table, and
        // the tree is expected to do the same.
        std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->m_StrLabel1 < b->m_StrLabel1; });
        expected.push_back("  " + U8(group.c_str()));
        for (const T_OptionProduct* p : list) {
            // The indent carries the depth: two spaces for a group, four for a product, six for a
            // month. One flat comparison thus checks nesting as well as text and order. A product
            // with labels A and B and code C gives "    (A) B - C".
            expected.push_back("    (" + U8(p->m_StrLabel1) + ") " + U8(p->m_StrLabel2) + " - " + U8(p->m_StrCode));
            for (const auto& m : p->m_aMonths)
                expected.push_back("      " + std::to_string(m.m_iMonth) + " (" + U8(p->m_StrCode + m.m_StrSuffix) + ")");
        }
    }
    ASSERT_GE(groups.size(), 2u);
    CDlgOptList dlg;
    Run(dlg, [&](CDlgOptList& d) {
        CTreeCtrl& tree = d.GetTree();
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(tree.GetItemText(root), CString(L"期权列表"));
        EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr);
        // The root is open: the groups show.
        EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
        std::vector<std::string> shown;
        int number = 0;
        for (HTREEITEM g : Children(tree, root)) {
            shown.push_back("  " + U8(tree.GetItemText(g)));
            // Groups and products carry item data 0 and months count from 1, so a nonzero value
            // marks a month. The count runs on across products: if the first has three months, the
            // next product starts at 4.
            EXPECT_EQ(tree.GetItemData(g), 0u);
            for (HTREEITEM p : Children(tree, g)) {
                shown.push_back("    " + U8(tree.GetItemText(p)));
                EXPECT_EQ(tree.GetItemData(p), 0u);
                for (HTREEITEM m : Children(tree, p)) {
                    shown.push_back("      " + U8(tree.GetItemText(m)));
                    EXPECT_EQ(int(tree.GetItemData(m)), ++number);  // numbered from 1 in tree order
                }
            }
        }
        EXPECT_EQ(shown, expected);
    });
}

TEST_F(OptListDialog, SingleChoiceTakesTheSelectedMonthOnly)
{
    struct Case {
        const char* what;
        int depth;     // 0 nothing selected, 2 a product, 3 a month
        bool dblClick; // a double click instead of OK
        INT_PTR result;
    };
    // OK closes the dialog whatever is selected, so IDOK alone does not mean that a month was
    // chosen. A double click closes it only on a month; on a product it stays open, and the
    // IDCANCEL comes from Run.
    const Case cases[] = {{"OK on a month", 3, false, IDOK},
                          {"OK on a product", 2, false, IDOK},
                          {"OK with nothing selected", 0, false, IDOK},
                          {"double click on a month", 3, true, IDOK},
                          {"double click on a product", 2, true, IDCANCEL}};
    const T_OptionProduct* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgOptList dlg;
        dlg.SetMode(CDlgOptList::kModeSingle);
        // Starts with a text that is not empty, so the later check for an empty code passes only
        // if the selection was really read while the dialog was still open.
        CString monthCodeBeforeCancel = L"unset";
        const INT_PTR result = Run(dlg, [&](CDlgOptList& d) {
            CTreeCtrl& tree = d.GetTree();
            HTREEITEM product = FirstProduct(tree);
            ASSERT_NE(product, nullptr);
            HTREEITEM target = c.depth == 3 ? tree.GetChildItem(product) : c.depth == 2 ? product : nullptr;
            if (c.dblClick) {
                tree.Expand(product, TVE_EXPAND);
                DoubleClickText(tree, target);
                if (::IsWindow(d.GetSafeHwnd())) {
                    T_OptListSelection s;
                    d.GetSelection(s);
                    monthCodeBeforeCancel = s.m_StrMonthCode;
                }
                return;
            }
            if (target)
                tree.SelectItem(target);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        EXPECT_EQ(result, c.result);
        // Read after DoModal has returned, when the window is gone, so the answer has to come from
        // what the dialog object kept.
        T_OptListSelection s;
        dlg.GetSelection(s);
        if (c.depth == 3) {
            // The first product of the first group, by label, and its first month.
            if (!first) {
                std::vector<const T_OptionProduct*> all;
                for (const auto& [k, p] : products)
                    all.push_back(&p);
                std::sort(all.begin(), all.end(), [](auto* a, auto* b) {
                    const CString ga = CDlgOptList::GroupOfMarket(a->m_iMarketId), gb = CDlgOptList::GroupOfMarket(b->m_iMarketId);
                    return ga != gb ? ga < gb : a->m_StrLabel1 < b->m_StrLabel1;
                });
                first = all.front();
            }
            EXPECT_EQ(s.m_iMarketId, first->m_iMarketId);
            EXPECT_EQ(s.m_StrLabel, first->m_StrLabel1);
            EXPECT_EQ(s.m_StrMonthCode, first->m_StrCode + first->m_aMonths.front().m_StrSuffix);
        } else {
            // This is how a caller recognises "no month chosen": market -1 and both texts empty,
            // even when the result was IDOK.
            EXPECT_EQ(s.m_iMarketId, -1);
            EXPECT_TRUE(s.m_StrLabel.IsEmpty());
            EXPECT_TRUE(s.m_StrMonthCode.IsEmpty());
            if (c.dblClick) {
                EXPECT_TRUE(monthCodeBeforeCancel.IsEmpty());  // stayed open, month code emptied
            }
        }
    }
}

TEST_F(OptListDialog, CheckBoxesFollowProductsAndTheListFollowsTheTree)
{
    const T_OptionProduct* any = &products.begin()->second;
    // With two or more months, the last one differs from the first. The given month therefore
    // stays ticked when months[0] is unticked below, even if this product is also the first in the
    // tree.
    ASSERT_GE(any->m_aMonths.size(), 2u);
    CDlgOptList dlg;
    dlg.SetMode(CDlgOptList::kModeCheck);
    T_OptTreeCheckNode given;
    given.m_StrCode = any->m_StrCode;
    given.m_iMonth = any->m_aMonths.back().m_iMonth;
    T_OptTreeCheckNode nowhere;
    // A node that matches no product. It must neither tick anything nor come back in the result.
    nowhere.m_StrCode = L"NONE";
    nowhere.m_iMonth = 20991230;
    T_OptTreeCheckNode wrongCase = given;
    wrongCase.m_StrCode.MakeLower();
    dlg.SetCheckedNodes({nowhere, given, wrongCase});
    std::vector<T_OptTreeCheckNode> expectedOrder;
    const INT_PTR result = Run(dlg, [&](CDlgOptList& d) {
        CTreeCtrl& tree = d.GetTree();
        HTREEITEM root = tree.GetRootItem();
        // The root and the groups have no box.
        EXPECT_EQ(tree.GetItemState(root, TVIS_STATEIMAGEMASK), 0u);
        for (HTREEITEM g : Children(tree, root))
            EXPECT_EQ(tree.GetItemState(g, TVIS_STATEIMAGEMASK), 0u);
        // The given month is ticked and shown; nothing else is.
        int ticked = 0;
        HTREEITEM givenItem = nullptr;
        for (HTREEITEM g : Children(tree, root))
            for (HTREEITEM p : Children(tree, g))
                for (HTREEITEM m : Children(tree, p))
                    if (tree.GetCheck(m)) {
                        ++ticked;
                        givenItem = m;
                    }
        ASSERT_EQ(ticked, 1);
        HTREEITEM givenProduct = tree.GetParentItem(givenItem);
        EXPECT_TRUE(tree.GetItemState(givenProduct, TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_TRUE(tree.GetItemState(tree.GetParentItem(givenProduct), TVIS_EXPANDED) & TVIS_EXPANDED);

        // Ticking the first product ticks its months; unticking one month unticks the
        // product; ticking it again (the last one unticked) ticks the product.
        HTREEITEM product = FirstProduct(tree);
        tree.Expand(tree.GetParentItem(product), TVE_EXPAND);
        ClickBox(tree, product);
        const auto months = Children(tree, product);
        ASSERT_GE(months.size(), 2u);
        EXPECT_TRUE(tree.GetCheck(product));
        for (HTREEITEM m : months)
            EXPECT_TRUE(tree.GetCheck(m));
        tree.Expand(product, TVE_EXPAND);
        ClickBox(tree, months[1]);
        EXPECT_FALSE(tree.GetCheck(months[1]));
        EXPECT_FALSE(tree.GetCheck(product));
        ClickBox(tree, months[1]);
        EXPECT_TRUE(tree.GetCheck(product));
        // The product loses its tick with this, but its other months keep theirs, so the result
        // has to be gathered month by month and not from ticked products.
        ClickBox(tree, months[0]);  // leaves months 1.. of the first product, and the given month
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(result, IDOK);
    std::vector<T_OptTreeCheckNode> chosen;
    dlg.GetCheckedNodes(chosen);
    // Tree order, not the order of ticking: the first product's months from the second on,
    // then the given month (unless it is one of those).
    ASSERT_GE(chosen.size(), 2u);
    // Only neighbours with the same code are compared: within a product the months must rise,
    // while a change of code starts a new run.
    for (size_t i = 1; i < chosen.size(); ++i)
        if (chosen[i].m_StrCode == chosen[i - 1].m_StrCode) {
            EXPECT_LT(chosen[i - 1].m_iMonth, chosen[i].m_iMonth);
        }
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), given), chosen.end());
    EXPECT_EQ(std::find(chosen.begin(), chosen.end(), nowhere), chosen.end());

    // Cancel leaves the caller's list as it was given.
    CDlgOptList cancelled;
    cancelled.SetMode(CDlgOptList::kModeCheck);
    cancelled.SetCheckedNodes({given});
    EXPECT_EQ(Run(cancelled, [](CDlgOptList&) {}), IDCANCEL);
    // The vector still holds the nodes from the first dialog, so the expected size of 1 also shows
    // that GetCheckedNodes replaces the contents instead of appending.
    cancelled.GetCheckedNodes(chosen);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], given);
}

TEST_F(OptListDialog, TheMonitorChoosesItsMonthsInTheCheckBoxList)
{
    CDlgOptMonitor::PFN_ChooseMonths choose = CDlgOptMonitor::GetMonthChooser();
    ASSERT_NE(choose, nullptr);
    const T_OptionProduct* any = &products.begin()->second;
    T_OptTreeCheckNode given;
    given.m_StrCode = any->m_StrCode;
    given.m_iMonth = any->m_aMonths.front().m_iMonth;
    // Both passes make the same edits in the tree and differ only in the closing command, so any
    // difference in nodes comes from OK or cancel.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "cancel");
        bool seen = false;
        // The chooser creates its own dialog, so Run cannot be used here. The hook recognises the
        // dialog by its type instead of by a known handle.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            auto* d = dynamic_cast<CDlgOptList*>(CWnd::FromHandle(h));
            if (!d)
                return false;
            seen = true;
            EXPECT_EQ(d->GetMode(), CDlgOptList::kModeCheck);
            // The monitor's choice is ticked; the user unticks it and ticks the next month.
            pt::Pump();
            HTREEITEM product = nullptr;
            for (HTREEITEM g = d->GetTree().GetChildItem(d->GetTree().GetRootItem()); g && !product;
                 g = d->GetTree().GetNextSiblingItem(g))
                for (HTREEITEM p = d->GetTree().GetChildItem(g); p; p = d->GetTree().GetNextSiblingItem(p))
                    if (d->GetTree().GetItemText(p).Right(any->m_StrCode.GetLength() + 3) == L" - " + any->m_StrCode)
                        product = p;
            // The hook returns bool, and a fatal gtest assertion needs a function returning void.
            // So this is an EXPECT, and the if below guards against the null item.
            EXPECT_NE(product, nullptr);
            if (product) {
                HTREEITEM first = d->GetTree().GetChildItem(product);
                EXPECT_TRUE(d->GetTree().GetCheck(first));
                d->GetTree().SetCheck(first, FALSE);
                d->GetTree().SetCheck(d->GetTree().GetNextSiblingItem(first), TRUE);
            }
            ::PostMessageW(h, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            return false;
        });
        std::vector<T_OptTreeCheckNode> nodes = {given};
        // The vector is both input and output: its nodes are ticked on opening, and it is
        // rewritten only on OK. The call returns once the posted command has closed the dialog.
        const bool answered = choose(nullptr, nodes);
        platform::ui::SetModalHook(old);
        EXPECT_TRUE(seen);
        EXPECT_EQ(answered, ok);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].m_StrCode, any->m_StrCode);
        EXPECT_EQ(nodes[0].m_iMonth, ok ? any->m_aMonths[1].m_iMonth : given.m_iMonth);
    }
}

TEST_F(OptListDialog, PicturesInBothSkins)
{
    const T_OptionProduct* any = &products.begin()->second;
    for (int skin : {0, 1}) {
        // The skin is switched before the dialog is constructed, so the whole window is built in
        // that skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        for (int mode : {CDlgOptList::kModeSingle, CDlgOptList::kModeCheck}) {
            CDlgOptList dlg;
            dlg.SetMode(mode);
            T_OptTreeCheckNode n;
            n.m_StrCode = any->m_StrCode;
            n.m_iMonth = any->m_aMonths.front().m_iMonth;
            dlg.SetCheckedNodes({n});
            Run(dlg, [&](CDlgOptList& d) {
                CTreeCtrl& tree = d.GetTree();
                HTREEITEM product = FirstProduct(tree);
                tree.Expand(product, TVE_EXPAND);
                if (mode == CDlgOptList::kModeSingle)
                    tree.SelectItem(tree.GetChildItem(product));
                pt::Pump();
                // The picture is taken inside the script because the window exists only while
                // DoModal runs. Mode and skin both go into the name, for example
                // "opt_list_check_white.png", so the four pictures do not overwrite each other.
                EXPECT_TRUE(picture::SavedWithItsTexts(d.GetSafeHwnd(), std::string("opt_list_") + (mode ? "check" : "single") + suffix));
            });
        }
    }
    // The skin manager is shared by the whole process, so skin 0 is put back for the tests that
    // run afterwards.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

} // namespace
