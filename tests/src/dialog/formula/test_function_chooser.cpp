// The function table (categories and their functions) and its chooser: every function
// listed twice, categories no choice, a double click or Enter choosing a function.
#include "dialog/formula/DialogEDITZBGSHS.h"
#include "dialog/formula/FormulaFuncTable.h"

#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Cuts a caption at the first "---": "CLOSE---收盘价" gives "CLOSE". A caption without the mark comes
// back whole, and a blank before the mark stays part of the name.
std::wstring NamePart(const wchar_t* caption)
{
    const std::wstring s = caption;
    const size_t i = s.find(L"---");
    return i == std::wstring::npos ? s : s.substr(0, i);
}

class FunctionChooser : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldSink;

    void SetUp() override
    {
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture is gone.
        oldSink = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldSink);
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // Runs the dialog modally and lets drive act on it from inside the modal hook. If drive has
    // not closed it, the dialog is cancelled, so a result of IDOK can come only from what drive
    // did.
    int Run(CDialogEDITZBGSHS& Dlg, const std::function<void(HWND)>& drive)
    {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // Messages still waiting from the opening are handled first, so drive meets a dialog
            // that has settled.
            pt::Pump();
            drive(h);
            // EndDialog hides the dialog, but the window lives until the modal loop ends. Testing
            // visibility keeps the IDCANCEL here from replacing an IDOK already given.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::EndDialog(h, IDCANCEL);
            return false;
        });
        const int r = int(Dlg.DoModal());
        platform::ui::SetModalHook(std::move(old));
        return r;
    }
    static HWND Tree(HWND h) { return ::GetDlgItem(h, CDialogEDITZBGSHS::IDC_TREE); }
    static std::wstring ItemText(HWND hTree, HTREEITEM hItem)
    {
        wchar_t buf[600] = {};
        TVITEMW it = {};
        it.mask = TVIF_TEXT;
        it.hItem = hItem;
        it.pszText = buf;
        // The buffer size is passed along, so a longer caption would be cut to fit instead of
        // running past the end.
        it.cchTextMax = 600;
        ::SendMessageW(hTree, TVM_GETITEMW, 0, LPARAM(&it));
        return buf;
    }
    // Lists the direct children in display order. A null parent asks for the first root instead,
    // and the walk then goes on through the siblings, so the same loop gives the root nodes.
    static std::vector<HTREEITEM> Children(HWND hTree, HTREEITEM hParent)
    {
        std::vector<HTREEITEM> out;
        HTREEITEM h = HTREEITEM(::SendMessageW(hTree, TVM_GETNEXTITEM, hParent ? TVGN_CHILD : TVGN_ROOT, LPARAM(hParent)));
        for (; h; h = HTREEITEM(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(h))))
            out.push_back(h);
        return out;
    }
    // The item of `text` under the root node `root`.
    static HTREEITEM Find(HWND hTree, const std::wstring& root, const std::wstring& namePart)
    {
        // The root has to be named because a function appears under two of them. The result is
        // null when either the root or the function is missing.
        for (HTREEITEM r : Children(hTree, nullptr))
            if (ItemText(hTree, r) == root)
                for (HTREEITEM c : Children(hTree, r))
                    if (NamePart(ItemText(hTree, c).c_str()) == namePart)
                        return c;
        return nullptr;
    }
    // Moving the caret makes the tree tell the dialog about the new selection, as a click would;
    // the help text and the OK button depend on that.
    static void Select(HWND hTree, HTREEITEM hItem) { ::SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, LPARAM(hItem)); }
    // Sends the dialog the notification the tree would send for a mouse action, so no cursor
    // position is needed.
    static void Notify(HWND h, UINT code)
    {
        NMHDR nm = {Tree(h), UINT_PTR(CDialogEDITZBGSHS::IDC_TREE), code};
        ::SendMessageW(h, WM_NOTIFY, nm.idFrom, LPARAM(&nm));
    }
};

}  // namespace

TEST_F(FunctionChooser, TheTableHasItsCategoriesInOrder)
{
    const dataFunc* p = GetDataFunc();
    const int n = GetDataFuncCount();
    // 171 entries are 13 category headings and 158 functions.
    ASSERT_EQ(n, 171);
    // A function before the first heading would make categories.back() below work on an empty
    // vector, so this stops the test first.
    ASSERT_EQ(p[0].kind, -1);
    std::vector<std::pair<std::wstring, int>> categories;
    std::map<std::wstring, std::wstring> helpOf;
    for (int i = 0; i < n; ++i) {
        if (p[i].kind == -1) {
            categories.push_back({p[i].caption, 0});
            EXPECT_EQ(std::wstring(p[i].help), L"");
            continue;
        }
        EXPECT_EQ(p[i].kind, 0);
        // A function belongs to the last heading before it; the table's order is the one thing
        // that ties them together.
        ++categories.back().second;
        // A name, three minus signs and an explanation; a help text.
        EXPECT_NE(std::wstring(p[i].caption).find(L"---"), std::wstring::npos) << p[i].caption;
        EXPECT_FALSE(std::wstring(p[i].help).empty()) << p[i].caption;
        helpOf[p[i].caption] = p[i].help;
    }
    const std::vector<std::pair<std::wstring, int>> expected = {
        {L"行情函数", 15}, {L"时间函数", 11}, {L"引用函数", 24}, {L"算术函数", 13}, {L"数学函数", 14},
        {L"逻辑函数", 5},  {L"统计函数", 9},  {L"指标函数", 15}, {L"大盘函数", 9},  {L"常数函数", 9},
        {L"绘图函数", 23}, {L"颜色函数", 8},  {L"分布展开函数", 3}};
    EXPECT_EQ(categories, expected);
    EXPECT_EQ(helpOf[L"MA(X,N)---计算X的N天移动平均值"],
              L"求简单移动平均.\r\n用法:\r\nMA(X,N),求X的N日移动平均值.算法：(X1+X2+X3+...+Xn)/N\r\n例如：MA(CLOSE,10)表示求10日均价");
    EXPECT_EQ(helpOf[L"CLOSE---收盘价"], L"取得该周期收盘价.\r\n用法:\r\nCLOSE\r\n");
    // The key has a blank before the dashes, as the caption does. A missing caption would be
    // created empty by operator[], so the check fails in that case too.
    EXPECT_EQ(helpOf[L"VALUEWHEN(COND,X) ---条件成立时的值"].empty(), false);
}

TEST_F(FunctionChooser, EveryFunctionIsListedTwiceAndChosenFromEither)
{
    struct Case {
        const wchar_t* root;
        bool viaEnter;
    };
    for (const Case& k : {Case{L"所有函数", false}, Case{L"引用函数", false}, Case{L"所有函数", true}}) {
        CDialogEDITZBGSHS Dlg;
        std::vector<std::wstring> allNames;
        size_t roots = 0;
        std::wstring help;
        // Starts as TRUE, so the FALSE expected later must have been read from the dialog.
        BOOL okBefore = TRUE;
        const int r = Run(Dlg, [&](HWND h) {
            HWND hTree = Tree(h);
            roots = Children(hTree, nullptr).size();
            for (HTREEITEM c : Children(hTree, Children(hTree, nullptr)[0]))
                allNames.push_back(ItemText(hTree, c));
            okBefore = ::IsWindowEnabled(::GetDlgItem(h, IDOK));
            HTREEITEM hMa = Find(hTree, k.root, L"MA(X,N)");
            // An ASSERT inside the lambda leaves just the lambda. Run then cancels the dialog, and
            // the check for IDOK fails as well.
            ASSERT_NE(hMa, nullptr);
            Select(hTree, hMa);
            wchar_t buf[600] = {};
            ::GetDlgItemTextW(h, CDialogEDITZBGSHS::IDC_HELP_TEXT, buf, 600);
            help = buf;
            if (k.viaEnter) {
                ::SetFocus(hTree);
                // The key goes to the window with the focus, hence SetFocus on the tree before it;
                // the pump then delivers it.
                pt::KeyPress(VK_RETURN);
                pt::Pump();
            } else {
                Notify(h, NM_DBLCLK);
            }
        });
        EXPECT_EQ(r, IDOK) << k.root;
        EXPECT_EQ(std::wstring(Dlg.m_StrSelectedCaption.GetString()), L"MA(X,N)---计算X的N天移动平均值");
        EXPECT_EQ(roots, 14u);  // "所有函数" and the 13 categories
        EXPECT_EQ(allNames.size(), 158u);
        // The functions under the first root are sorted by character code across the categories,
        // not kept in table order.
        EXPECT_TRUE(std::is_sorted(allNames.begin(), allNames.end()));
        EXPECT_FALSE(okBefore);
        EXPECT_EQ(help.substr(0, 8), L"求简单移动平均.");
    }
}

TEST_F(FunctionChooser, ACategoryIsNoChoice)
{
    CDialogEDITZBGSHS Dlg;
    BOOL okEnabled = TRUE;
    bool stillOpen = false;
    const int r = Run(Dlg, [&](HWND h) {
        HWND hTree = Tree(h);
        // Root 0 holds all functions, so index 3 is the third category, 引用函数.
        Select(hTree, Children(hTree, nullptr)[3]);
        okEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDOK));
        Notify(h, NM_DBLCLK);
        ::SetFocus(hTree);
        pt::KeyPress(VK_RETURN);
        pt::Pump();
        // Read before Run cancels the dialog. IDCANCEL alone would not show that the double click
        // and Enter left it open.
        stillOpen = ::IsWindowVisible(h) != FALSE;
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(stillOpen);
}

TEST_F(FunctionChooser, WithoutATableTheTreeIsEmpty)
{
    // A function with no heading before it has no category to go under, and the chooser must treat
    // such a table like none at all.
    static const dataFunc kNoCategoryFirst[] = {{L"MA(X,N)---均线", 0, L"help"}};
    struct Case {
        const dataFunc* table;
        int count;
    };
    for (const Case& k : {Case{nullptr, 0}, Case{kNoCategoryFirst, 1}}) {
        CDialogEDITZBGSHS Dlg;
        Dlg.SetTable(k.table, k.count);
        // 99 and TRUE are values the checks reject, so the test cannot pass if the hook never ran.
        size_t roots = 99;
        BOOL okEnabled = TRUE;
        Run(Dlg, [&](HWND h) {
            roots = Children(Tree(h), nullptr).size();
            okEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDOK));
        });
        EXPECT_EQ(roots, 0u);
        EXPECT_FALSE(okEnabled);
    }
}
