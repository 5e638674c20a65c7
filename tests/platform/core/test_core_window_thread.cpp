// GetWindowThreadProcessId names the thread that made the window, whoever asks: a
// worker compares it with its own id to decide whether to post instead of calling.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <thread>

TEST(WindowThread, IsTheUiThreadFromAnyThread)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"WindowThreadProbe";
    ::RegisterClassW(&wc);
    HWND h = ::CreateWindowExW(0, L"WindowThreadProbe", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(::IsWindow(h));
    const DWORD ui = ::GetCurrentThreadId();
    DWORD pidUi = 0;
    EXPECT_EQ(::GetWindowThreadProcessId(h, &pidUi), ui);
    EXPECT_NE(pidUi, 0u);

    DWORD fromWorker = 0, worker = 0, pidWorker = 0;
    std::thread t([&] {
        worker = ::GetCurrentThreadId();
        fromWorker = ::GetWindowThreadProcessId(h, &pidWorker);
    });
    t.join();
    EXPECT_NE(worker, ui);
    EXPECT_EQ(fromWorker, ui);
    EXPECT_EQ(pidWorker, pidUi);

    ::DestroyWindow(h);
    EXPECT_EQ(::GetWindowThreadProcessId(h, nullptr), 0u);
}
