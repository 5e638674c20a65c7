// The Hong Kong quote views lock and unlock the redraw of their windows once per change of
// state, and only of the windows that exist.
#include "ioview/hk/HkBrokerQueue.h"

#include "platform_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CRedrawWnd : public CWnd {
public:
    std::vector<WPARAM> aRedraws;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETREDRAW)
            aRedraws.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST(HkRedraw, LockAndUnlockReachTheExistingWindowsOncePerChange)
{
    CRedrawWnd view, child, missing;
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"V", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), L"C", WS_CHILD, CRect(0, 0, 10, 10), &view, 1));
    const struct {
        bool lock;
        BOOL lockedAfter;
        std::vector<WPARAM> sent;  // to each existing window
    } steps[] = {
        {false, FALSE, {}},    // unlocked already
        {true, TRUE, {0}},
        {true, TRUE, {0}},     // locked already
        {false, FALSE, {0, 1}},
        {false, FALSE, {0, 1}},
    };
    BOOL bLocked = FALSE;
    for (const auto& s : steps) {
        HkLockRedraw(bLocked, s.lock, {&view, &child, &missing});
        EXPECT_EQ(bLocked, s.lockedAfter);
        EXPECT_EQ(view.aRedraws, s.sent);
        EXPECT_EQ(child.aRedraws, s.sent);
    }
    EXPECT_TRUE(missing.aRedraws.empty());
    child.DestroyWindow();
    view.DestroyWindow();
    platform::test::Pump();
}
