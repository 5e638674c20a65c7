// The options view's buttons and code box on the embedded market (clock at 17 December 2026):
// a month chosen in the option list becomes the chain, the strategy page gets the shown
// chain's code, the pain page gets the view, and Enter in the code box applies the code.
#include "ioview/options/IoViewOptionsReport.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "export/export_test_support.h"
#include "dialog/options/DlgOptList.h"
#include "dialog/options/DlgOptStrategy.h"
#include "ctrlpack/ButtonSTMain.h"
#include "dialog/options/DlgPainMap.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

using View = CIoViewOptionsReport;

// Strategy, list and pain pages are modal, so a click does not return until its dialog has ended.
// The tests therefore act on a dialog from inside a hook and copy out what they want to check
// afterwards.
class OptionsButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = GmtTimeFromMarketTime(2026, 12, 17, 14, 40).GetTime();
        const std::filesystem::path dir = TestFolder("options-buttons");
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        app.m_pDocument = new CPlexarDoc;
        // The document gets the same center as the view, so both have to drop it in TearDown
        // before it is released.
        app.m_pDocument->m_pAbsCenterManager = center;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr,
                                    nullptr));
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &parent, 1));
        pt::Pump();
    }
    void TearDown() override
    {
        // A hook refers to locals of the test that set it, so none may outlive the test, even one
        // left early by an exception.
        platform::ui::SetModalHook(nullptr);
        if (::IsWindow(view.m_hWnd))
            view.DestroyWindow();
        if (::IsWindow(parent.m_hWnd))
            parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        if (app.m_pDocument)
            app.m_pDocument->m_pAbsCenterManager = nullptr;
        if (center)
            center->Release();
    }
    // The command goes straight to the view and not through the button's window, so a disabled
    // button does not hold it back.
    void Click(UINT id) { view.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Runs the button's modal dialog through `drive`, which answers true when it ended the
    // dialog itself (else it is cancelled); the dialog seen.
    template <class Dlg>
    Dlg* ClickWith(UINT id, const std::function<bool(Dlg&)>& drive)
    {
        // The dialog has ended by the time this is returned, so callers use the pointer only to
        // learn whether a dialog of the wanted type appeared.
        Dlg* seen = nullptr;
        platform::ui::SetModalHook([&](HWND h) {
            seen = dynamic_cast<Dlg*>(CWnd::FromHandlePermanent(h));
            // A dialog of another type is cancelled as well, otherwise its modal loop would keep
            // the click from returning. The result then stays null and the caller's check fails.
            if (!seen || !drive(*seen))
                ::EndDialog(h, IDCANCEL);
            return false;
        });
        // The send lasts as long as the dialog does, which keeps the locals captured by reference
        // valid while the hook runs.
        Click(id);
        platform::ui::SetModalHook(nullptr);
        return seen;
    }
    std::wstring Code() const { return view.GetInputCodeText().GetString(); }

    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    View view;
};

TEST_F(OptionsButtons, AMonthChosenInTheListBecomesTheChain)
{
    COptionProductMap products;
    ASSERT_TRUE(center->GetOptionProducts(products));
    ASSERT_TRUE(products.count(L"HHI"));
    ASSERT_GE(products[L"HHI"].m_aMonths.size(), 2u);
    // The second listed month of HHI, so both the product and the code differ from the HSI chain
    // shown first.
    const CString code = L"HHI" + products[L"HHI"].m_aMonths[1].m_StrSuffix;
    view.SetInputCodeText(L"HSIZ6");
    ASSERT_TRUE(view.ApplyInputCode());
    // Cancel, and OK without a month chosen, keep the chain.
    EXPECT_TRUE(ClickWith<CDlgOptList>(View::kBtnOptListId, [](CDlgOptList&) { return false; }));
    EXPECT_TRUE(ClickWith<CDlgOptList>(View::kBtnOptListId, [](CDlgOptList& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        // True tells ClickWith that the dialog was ended here, so it does not cancel it on top.
        return true;
    }));
    EXPECT_EQ(Code(), L"HSIZ6");
    EXPECT_EQ(view.GetOptionChain().m_StrInputUsed, L"HSIZ6");
    // A month of another product.
    ASSERT_TRUE(ClickWith<CDlgOptList>(View::kBtnOptListId, [&](CDlgOptList& d) {
        CTreeCtrl& tree = d.GetTree();
        // With the brackets the whole code must match; a longer code that merely starts with the
        // same characters is passed over.
        const CString want = L"(" + code + L")";
        // Walks the tree depth first: an item, then its children, then its next sibling, and from
        // a last child up to the nearest parent that has one. For A with children a1 and a2,
        // followed by B, the order is A, a1, a2, B. Climbing past the root ends the walk with
        // nothing selected.
        for (HTREEITEM h = tree.GetRootItem(); h;) {
            if (tree.GetItemText(h).Find(want) >= 0) {
                tree.SelectItem(h);
                break;
            }
            HTREEITEM next = tree.GetChildItem(h);
            while (!next && h) {
                next = tree.GetNextSiblingItem(h);
                if (!next)
                    h = tree.GetParentItem(h);
            }
            h = next;
        }
        d.SendMessage(WM_COMMAND, IDOK);
        return true;
    }));
    EXPECT_EQ(Code(), std::wstring(code.GetString()));
    // The box text alone could change without a reload; the chain's used code shows that the chain
    // was built again.
    EXPECT_EQ(view.GetOptionChain().m_StrInputUsed, code);
    EXPECT_EQ(view.GetOptionChain().m_StrProductCode, L"HHI");
    EXPECT_GT(view.GetOptionLineCount(), 0);
}

TEST_F(OptionsButtons, StrategyPageGetsTheShownChainsCode)
{
    view.SetInputCodeText(L"HSIZ6");
    ASSERT_TRUE(view.ApplyInputCode());
    // No chain has -1 lines, so a drive that never ran cannot pass for an empty chain.
    int lines = -1;
    CString used;
    ASSERT_TRUE(ClickWith<CDlgOptStrategy>(View::kBtnOptStrategyId, [&](CDlgOptStrategy& d) {
        // Copied while the dialog is still open, since it must not be read after the click.
        used = d.GetChain().m_StrInputUsed;
        lines = int(d.GetChain().m_aLines.GetSize());
        return false;
    }));
    EXPECT_EQ(used, L"HSIZ6");
    EXPECT_EQ(lines, view.GetOptionLineCount());
}

// A chain that failed to load (a code that does not parse, or one without contracts) leaves
// nothing to build strategies on: the button is disabled and a click opens no strategy window.
TEST_F(OptionsButtons, StrategyNeedsALoadedChain)
{
    CButtonSTMain* button = view.GetButton(View::kBtnOptStrategyId);
    ASSERT_NE(button, nullptr);
    // The loadable code comes last, so the button also has to come back from being disabled.
    for (const wchar_t* code : {L"HSIQ6", L"ZZZZ", L"HSIZ6"}) {
        SCOPED_TRACE(std::string(CT2A(code, CP_UTF8)));
        view.SetInputCodeText(code);
        // The answer is not checked, because a failed load is part of the test; the line count
        // decides what to expect.
        view.ApplyInputCode();
        const bool loaded = view.GetOptionLineCount() > 0;
        EXPECT_EQ(button->IsWindowEnabled() != FALSE, loaded);
        bool opened = false;
        // When no window opens the hook is not called and opened stays false. Because the click
        // bypasses the button, this tests the command itself, apart from the button's enabled
        // state.
        ClickWith<CDlgOptStrategy>(View::kBtnOptStrategyId, [&](CDlgOptStrategy& d) {
            opened = true;
            EXPECT_FALSE(d.GetChain().m_StrInputUsed.IsEmpty());
            return false;
        });
        EXPECT_EQ(opened, loaded);
    }
}

TEST_F(OptionsButtons, PainPageShowsThisView)
{
    view.SetInputCodeText(L"HSIZ6");
    ASSERT_TRUE(view.ApplyInputCode());
    CIoViewOptionsReport* shown = nullptr;
    ASSERT_TRUE(ClickWith<CDlgPainMap>(View::kBtnPainMapId, [&](CDlgPainMap& d) {
        // Compared by address below: the page has to work on this very view, not on another one
        // with the same chain.
        shown = d.GetOptionsView();
        return false;
    }));
    EXPECT_EQ(shown, &view);
}

TEST_F(OptionsButtons, EnterInTheCodeBoxAppliesTheCompletedCode)
{
    CEdit& edit = view.GetEditCode();
    ASSERT_TRUE(::IsWindow(edit.GetSafeHwnd()));
    edit.SetWindowText(L"HHI");
    // The key press goes to the window with the focus, so the box needs it before Enter is sent.
    edit.SetFocus();
    pt::KeyPress(VK_RETURN);
    pt::Pump();
    EXPECT_EQ(Code(), L"HHIZ6");
    EXPECT_EQ(view.GetOptionChain().m_StrInputUsed, L"HHIZ6");
    EXPECT_GT(view.GetOptionLineCount(), 0);
    // Another key is the box's own.
    edit.SetWindowText(L"HSI");
    // The box now names HSI, but without Enter the chain must stay on HHIZ6.
    pt::KeyPress('A');
    pt::Pump();
    EXPECT_EQ(view.GetOptionChain().m_StrInputUsed, L"HHIZ6");
}

}  // namespace
