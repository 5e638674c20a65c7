// The account panel: where it opens, its page, and when losing the focus hides it.
#include "afx.h"
#include "cefclient/WndCef.h"
#include "dialog/login/DlgAccount.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pt = platform::test;

namespace {

// Puts a settable point in place of the real mouse position, so what happens on losing the focus
// depends on the test alone.
class Panel : public CDlgAccount {
public:
    using CDlgAccount::CDlgAccount;
    CPoint cursor{-1, -1};
    CPoint CursorPos() const override { return cursor; }
};

// The application object is declared before the owner window, so it exists first and is destroyed
// last.
struct AccountPanel : ::testing::Test {
    CWinApp app{L"vexatest"};
    CWnd owner;
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(0, 0, 1200, 900), nullptr, 0));
    }
    void TearDown() override { owner.DestroyWindow(); }
};

} // namespace

TEST_F(AccountPanel, OpensHiddenThenShowsItsPageWhereAsked)
{
    Panel panel(&owner);
    panel.ShowPage(L"", L"https://example.test/user", CRect(), TRUE);  // no window yet: nothing
    ASSERT_TRUE(panel.Create(CDlgAccount::IDD, &owner));
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_TRUE(panel.GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(panel.HasBackground()) << "the shipped picture";
    CRect rc;
    panel.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), CDlgAccount::kHeight);
    EXPECT_GE(rc.Width(), std::min<int>(CDlgAccount::kWidth, ::GetSystemMetrics(SM_CXSCREEN)));  // the screen may be narrower

    // An empty request falls back to 800 x 600 at the origin. A real rectangle is taken as it is:
    // (100, 40) to (700, 500) stays 600 wide and 460 high.
    struct Case {
        CRect asked, placed;
    } cases[] = {
        {CRect(), CRect(0, 0, 800, 600)},
        {CRect(100, 40, 700, 500), CRect(100, 40, 700, 500)},
    };
    int round = 0;
    for (const Case& c : cases) {
        // The second round asks for another address, so a browser still holding the first page
        // would fail the check.
        const CString url = ++round == 1 ? L"https://example.test/user" : L"https://example.test/other";
        panel.ShowPage(L"账户", url, c.asked, FALSE);
        EXPECT_TRUE(panel.IsWindowVisible());
        panel.GetWindowRect(&rc);
        EXPECT_EQ(rc, c.placed) << rc.left << "," << rc.top << " " << rc.Width() << "x" << rc.Height();
        CString title;
        panel.GetWindowText(title);
        EXPECT_EQ(title, CString(L"账户"));
        CWndCef* browser = panel.GetBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->GetDlgCtrlID(), CDlgAccount::IDC_BROWSER);
        EXPECT_EQ(browser->GetUrl(), url) << "each opening starts its page afresh";
        EXPECT_EQ(panel.GetPageUrl(), url);
        CRect child;
        browser->GetWindowRect(&child);
        panel.ScreenToClient(&child);
        // In client coordinates the browser starts kBrowserTop below the panel's top edge and
        // spans its full width, 800 and then 600 pixels.
        EXPECT_EQ(child.TopLeft(), CPoint(0, CDlgAccount::kBrowserTop));
        EXPECT_EQ(child.Width(), c.placed.Width());
    }
    // TRUE as the last argument hides the panel, but its window must survive for the next opening.
    panel.ShowPage(L"", L"", CRect(), TRUE);
    pt::Pump();
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(panel.GetSafeHwnd())) << "hidden, kept for the next time";
    panel.DestroyWindow();
}

TEST_F(AccountPanel, LosingTheFocusHidesItUnlessTheCursorIsOverTheButton)
{
    Panel panel(&owner);
    ASSERT_TRUE(panel.Create(CDlgAccount::IDD, &owner));
    // A rectangle's right edge lies outside it: x = 959 would still be over the button, 960 is
    // not.
    const CRect button(900, 5, 960, 30);
    struct Case {
        CPoint cursor;
        bool stays;
    } cases[] = {
        {CPoint(930, 20), true},
        {CPoint(500, 500), false},
        {CPoint(960, 20), false},  // just right of the button
    };
    for (const Case& c : cases) {
        // Shown anew in each round, because the round before may have left it hidden.
        panel.ShowPage(L"", L"about:blank", CRect(100, 40, 940, 650), FALSE);
        panel.SetRect(button);
        panel.cursor = c.cursor;
        // The message goes straight to the handler, without a real change of focus. The pump then
        // lets posted work finish before visibility is read.
        panel.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
        pt::Pump();
        EXPECT_EQ(panel.IsWindowVisible() != FALSE, c.stays) << c.cursor.x;
        // Becoming active never hides it.
        panel.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        pt::Pump();
    }
    panel.DestroyWindow();
}
