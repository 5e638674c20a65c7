// The redraw lock of the one-grid list views: both windows stop drawing, the rows are reloaded
// once on release, and a view hidden under the lock stays hidden.
#include "ioview/report/GridRedrawLock.h"

#include "platform_test.h"

#include <gtest/gtest.h>

namespace pt = platform::test;

namespace {

// Works LockGridRedraw and UnLockGridRedraw on real nested windows: a pop-up, a view inside it and
// a grid inside the view, all created visible. One T_GridRedrawLock goes through the lock and
// unlock calls and carries the state between them, while the reload callback merely counts its
// runs. Whether a window draws is read from WS_VISIBLE in its style.
class GridRedrawLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
        ASSERT_TRUE(grid.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &view, 2));
        pt::Pump();
    }
    void TearDown() override
    {
        // Destroyed from the innermost window outwards. Destroying the parent first would take the
        // children with it, and the later calls would find no window.
        grid.DestroyWindow();
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
    }

    CWnd parent, view, grid;
    T_GridRedrawLock locked;
    int reloads = 0;
};

} // namespace

TEST_F(GridRedrawLock, LocksBothWindowsAndReloadsOnceOnRelease)
{
    LockGridRedraw(view, &grid, locked);
    LockGridRedraw(view, &grid, locked);
    EXPECT_TRUE(locked.m_bLocked);
    EXPECT_FALSE(view.GetStyle() & WS_VISIBLE) << "a window that stops drawing reports itself hidden";
    EXPECT_FALSE(grid.GetStyle() & WS_VISIBLE);
    UnLockGridRedraw(view, &grid, locked, [this] { ++reloads; });
    UnLockGridRedraw(view, &grid, locked, [this] { ++reloads; });
    EXPECT_FALSE(locked.m_bLocked);
    EXPECT_EQ(reloads, 1) << "released once, reloaded once";
    EXPECT_TRUE(view.GetStyle() & WS_VISIBLE) << "a view shown before the lock is shown after it";
    EXPECT_TRUE(grid.GetStyle() & WS_VISIBLE);
}

TEST_F(GridRedrawLock, AHiddenViewStaysHiddenAndAMissingGridIsSkipped)
{
    view.ShowWindow(SW_HIDE);
    LockGridRedraw(view, nullptr, locked);
    // Without a grid the release still runs the reload callback, so a caller's callback must cope
    // with that case itself.
    UnLockGridRedraw(view, nullptr, locked, [this] { ++reloads; });
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(view.GetStyle() & WS_VISIBLE) << "lifting the lock does not show a hidden view";
    EXPECT_TRUE(grid.GetStyle() & WS_VISIBLE) << "a grid not handed over is left alone";
}
