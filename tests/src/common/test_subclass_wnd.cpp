// Window-procedure hooks: chain order, removal in any order, destruction, and the
// current message that CallDefault passes on.
#include "common/SubclassWnd.h"

#include "afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;
std::vector<MSG> g_ownMsgs;   // what the window's own procedure received

enum { WM_PROBE = WM_USER + 101, WM_EATEN = WM_USER + 102, WM_NESTED = WM_USER + 103 };

LRESULT CALLBACK OwnProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg >= WM_USER || msg == WM_NCDESTROY) {
        g_log.push_back("own");
        g_ownMsgs.push_back(MSG{h, msg, wp, lp, 0, {}});
    }
    if (msg == WM_PROBE)
        return 7;
    return ::DefWindowProcW(h, msg, wp, lp);
}

const wchar_t* OwnClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.lpszClassName = L"SubclassTestOwn";
        ::RegisterClassW(&wc);
        done = true;
    }
    return L"SubclassTestOwn";
}

HWND MakeWindow()
{
    return ::CreateWindowExW(0, OwnClass(), L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                             AfxGetInstanceHandle(), nullptr);
}

// Logs its name, eats WM_EATEN, and passes everything else on.
class CNamedHook : public CSubclassWnd {
public:
    explicit CNamedHook(const char* name) : m_name(name) {}
    LRESULT OnHookedMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg >= WM_USER)
            g_log.push_back(m_name);
        if (msg == WM_EATEN)
            return 42;
        return CSubclassWnd::OnHookedMessage(msg, wp, lp);
    }
    std::string m_name;
};

struct SubclassTest : ::testing::Test {
    void SetUp() override
    {
        g_log.clear();
        g_ownMsgs.clear();
        hwnd = MakeWindow();
        ASSERT_TRUE(hwnd);
    }
    void TearDown() override
    {
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
    LONG_PTR Proc() const { return ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC); }
    HWND hwnd = nullptr;
};

} // namespace

TEST_F(SubclassTest, NewestHookSeesFirstAndRemovalInEitherOrderKeepsTheChain)
{
    const LONG_PTR own = Proc();
    CNamedHook a("A"), b("B");
    a.SetHookedWindow(hwnd);
    b.SetHookedWindow(hwnd);
    EXPECT_EQ(CSubclassWnd::LookupHook(hwnd), &b);
    EXPECT_EQ(::SendMessageW(hwnd, WM_PROBE, 0, 0), 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B", "A", "own"}));

    g_log.clear();
    a.SetHookedWindow(nullptr);   // the older one leaves; the newer keeps working
    EXPECT_FALSE(a.IsHooked());
    EXPECT_EQ(::SendMessageW(hwnd, WM_PROBE, 0, 0), 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B", "own"}));
    EXPECT_NE(Proc(), own);

    g_log.clear();
    b.SetHookedWindow(nullptr);   // the last one puts the window's own procedure back
    EXPECT_EQ(Proc(), own);
    EXPECT_EQ(CSubclassWnd::LookupHook(hwnd), nullptr);
    ::SendMessageW(hwnd, WM_PROBE, 0, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"own"}));
}

TEST_F(SubclassTest, RemovingTheNewestFirstHandsTheWindowToTheOlder)
{
    const LONG_PTR own = Proc();
    CNamedHook a("A"), b("B"), c("C");
    a.SetHookedWindow(hwnd);
    b.SetHookedWindow(hwnd);
    c.SetHookedWindow(hwnd);
    b.SetHookedWindow(nullptr);   // from the middle
    c.SetHookedWindow(nullptr);   // the newest
    EXPECT_EQ(CSubclassWnd::LookupHook(hwnd), &a);
    ::SendMessageW(hwnd, WM_PROBE, 0, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A", "own"}));
    a.SetHookedWindow(nullptr);
    EXPECT_EQ(Proc(), own);
}

TEST_F(SubclassTest, AConsumedMessageGoesNoFurther)
{
    CNamedHook a("A"), b("B");
    a.SetHookedWindow(hwnd);
    b.SetHookedWindow(hwnd);
    EXPECT_EQ(::SendMessageW(hwnd, WM_EATEN, 0, 0), 42);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B"}));
}

TEST_F(SubclassTest, DestroyingTheWindowUnhooksEveryHookBeforeItsOwnProcedureSeesIt)
{
    CNamedHook a("A"), b("B");
    a.SetHookedWindow(hwnd);
    b.SetHookedWindow(hwnd);
    HWND h = hwnd;
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(a.IsHooked());
    EXPECT_FALSE(b.IsHooked());
    EXPECT_EQ(a.GetHookedWindow(), nullptr);
    EXPECT_EQ(CSubclassWnd::LookupHook(h), nullptr);
    ASSERT_FALSE(g_ownMsgs.empty());
    EXPECT_EQ(g_ownMsgs.back().message, UINT(WM_NCDESTROY));   // the own procedure still got it
}

TEST_F(SubclassTest, AHookDestroyedWhileHookedLeavesTheChain)
{
    const LONG_PTR own = Proc();
    CNamedHook a("A");
    a.SetHookedWindow(hwnd);
    {
        CNamedHook b("B");
        b.SetHookedWindow(hwnd);
    }
    ::SendMessageW(hwnd, WM_PROBE, 0, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A", "own"}));
    a.SetHookedWindow(nullptr);
    EXPECT_EQ(Proc(), own);
}

TEST_F(SubclassTest, HookingAnotherWindowLeavesTheFirst)
{
    HWND other = MakeWindow();
    const LONG_PTR own = Proc();
    CNamedHook a("A");
    a.SetHookedWindow(hwnd);
    a.SetHookedWindow(other);
    EXPECT_EQ(Proc(), own);
    EXPECT_EQ(CSubclassWnd::LookupHook(hwnd), nullptr);
    EXPECT_EQ(CSubclassWnd::LookupHook(other), &a);
    ::DestroyWindow(other);
    EXPECT_FALSE(a.IsHooked());
}

namespace {

// On WM_NESTED sends a message to another hooked window, then lets CallDefault pass
// on what it is handling: that must still be WM_NESTED with its own parameters.
class CNestingHook : public CSubclassWnd {
public:
    HWND m_other = nullptr;
    LRESULT OnHookedMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_NESTED) {
            ::SendMessageW(m_other, WM_PROBE, 11, 12);
            return CallDefault();
        }
        if (msg == WM_PROBE)
            return CallDefault() + 100;
        return CSubclassWnd::OnHookedMessage(msg, wp, lp);
    }
};

} // namespace

TEST_F(SubclassTest, CallDefaultPassesTheMessageBeingHandledAcrossNestedHooks)
{
    HWND other = MakeWindow();
    CNestingHook outer, inner;
    outer.m_other = other;
    outer.SetHookedWindow(hwnd);
    inner.SetHookedWindow(other);

    MSG before = *CWnd::GetCurrentMessage();
    ::SendMessageW(hwnd, WM_NESTED, 3, 4);
    ASSERT_EQ(g_ownMsgs.size(), 2u);
    EXPECT_EQ(g_ownMsgs[0].hwnd, other);
    EXPECT_EQ(g_ownMsgs[0].message, UINT(WM_PROBE));
    EXPECT_EQ(g_ownMsgs[0].wParam, WPARAM(11));
    EXPECT_EQ(g_ownMsgs[1].hwnd, hwnd);
    EXPECT_EQ(g_ownMsgs[1].message, UINT(WM_NESTED));
    EXPECT_EQ(g_ownMsgs[1].wParam, WPARAM(3));
    EXPECT_EQ(g_ownMsgs[1].lParam, LPARAM(4));
    EXPECT_EQ(::SendMessageW(other, WM_PROBE, 0, 0), 107);
    // The thread's record is back as it was.
    EXPECT_EQ(CWnd::GetCurrentMessage()->message, before.message);
    EXPECT_EQ(CWnd::GetCurrentMessage()->hwnd, before.hwnd);
    ::DestroyWindow(other);
}

TEST(SubclassWnd, HooksAnMfcWindowInFrontOfItsMessageMap)
{
    g_log.clear();
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    CNamedHook a("A");
    a.SetHookedWindow(wnd.GetSafeHwnd());
    EXPECT_EQ(::SendMessageW(wnd.GetSafeHwnd(), WM_EATEN, 0, 0), 42);
    ::SetWindowTextW(wnd.GetSafeHwnd(), L"经由钩子");   // passed on down to CWnd
    CString s;
    wnd.GetWindowText(s);
    EXPECT_EQ(s, CString(L"经由钩子"));
    wnd.DestroyWindow();
    EXPECT_FALSE(a.IsHooked());
}
